/*
 * Runs the start-up connection code of mdlSystem on files in a temporary installation, and on a
 * PostgreSQL server when one is given. ShowWzdFile connects the manager database into gSys.DBMng
 * and then lets either the main window double or the manager window callback decide, while
 * DBAdoConnect puts the data file's link into gSys.DB. The tests pass their input through gSys,
 * gSet and the dialog callbacks, then check the return value or ProgramEnd, the boxes shown and
 * the links left behind. Box answers have to be registered with ModalDriver before the call that
 * shows the box.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <future>

#include "system/dlgInputDB.h"
#include "common/ErrorTrap.h"
#include "platform/db/DataLink.h"
#include "support/ModalDriver.h"
#include "system_connect/ConnectFixture.h"

namespace {
// Only the fixed start of the box text: the error details follow it after a blank line, so the
// tests match it with Contains.
const QString kServerError =
    QStringLiteral("连接服务器错误，请确定PostgreSQL服务器是否开启以及网络连接是否正确!");
// Asked right after kServerError. Yes continues in stand-alone mode within the same call, No ends
// in ProgramEnd.
const QString kSwitchQuestion = QStringLiteral(
    "系统可以自动切换到单机版模式下运行,您是否愿意将本次运行自动切换到单机版模式下运行? "
    "\n\n如果您想永久转化为单机版模式，可以在【工具】-【系统选项】-"
    "【版本设置】里面重新设置成为单机版！"
    "\n\n单击是自动转为单机版，单击否将退出程序");
}  // namespace

TEST_F(ConnectTest, StandAloneStartCopiesTheManagerFileOnceAndOpensTheDefaultFile) {
  const QString work = install.root() + "/work/Data/dbmng.sys";
  ASSERT_EQ(mdlSystem::DBMngWorkFile(), work);
  // The file must be absent here, otherwise its presence after the call would not prove that
  // ShowWzdFile made the copy.
  ASSERT_FALSE(QFileInfo::exists(work));

  EXPECT_TRUE(mdlSystem::ShowWzdFile(false));
  EXPECT_EQ(main.openFileCalls, QList<int>{0});
  EXPECT_EQ(main.progress.value(0), "正在连接数据库，请稍候...");
  EXPECT_FALSE(main.progressVisible);
  ASSERT_TRUE(QFileInfo::exists(work));
  ASSERT_TRUE(gSys.DBMng);
  EXPECT_TRUE(gSys.DBMng->IsOpen());
  EXPECT_EQ(gSys.DBMng->DBSource, work);

  // The user's list of data files lives in the working copy: a second start keeps it.
  ASSERT_TRUE(
      gSys.DBMng->Execute("Insert Into DBList (DBName, ChineseName, DBSource, IsDft) Values "
                          "('second', '第二帐套', 'second.sys', 0)"));
  // Closed so that the second start has to open the file from disk again; the added row can then
  // come only from the kept working copy.
  gSys.DBMng->Close();
  main.openFileResult = false;
  EXPECT_FALSE(mdlSystem::ShowWzdFile(false));  // OpenFile's answer is the answer
  // A fresh copy of the shipped file would hold qxrecordsData alone, so finding "second" as well
  // shows that the existing file was not overwritten.
  EXPECT_EQ(column(*gSys.DBMng, "Select DBName From DBList Order By DBName"),
            QStringList({"qxrecordsData", "second"}));
}

TEST_F(ConnectTest,
       ProgramRunFromASubFolderUsesItsOwnWorkingFileAndSaysWhenTheShippedOneIsMissing) {
  // RunInfo 1 changes both parts of the path: the parent of the program folder replaces the work
  // folder, and the file is named dbmngtest.sys.
  gSys.RunInfo =
      1;  // the data folder is beside the program folder, where this installation has none
  const QString work = QFileInfo(install.appPath()).absolutePath() + "/Data/dbmngtest.sys";
  ASSERT_EQ(mdlSystem::DBMngWorkFile(), work);
  ModalDriver modal;
  modal.answer(work + " 文件丢失，请修复或重新安装！", vbOK);

  EXPECT_FALSE(mdlSystem::ShowWzdFile(false));
  EXPECT_EQ(modal.shown().at(0).icon, vbCritical);
  // Without a manager file the start stops before OpenFile, and the progress display is still
  // switched off on this early way out.
  EXPECT_TRUE(main.openFileCalls.isEmpty());
  EXPECT_FALSE(main.progressVisible);
}

TEST_F(ConnectTest, UnreadableManagerFileIsToldAndTheDefaultFileStillOpens) {
  const QString work = install.root() + "/work/Data/dbmng.sys";
  // Nothing has created work/Data yet, and QFile::open does not create folders.
  QDir().mkpath(QFileInfo(work).absolutePath());
  QFile f(work);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The file exists, so it is kept as the working copy, but 4096 bytes of 'x' are no database and
  // opening it fails.
  f.write(QByteArray(4096, 'x'));
  f.close();
  ModalDriver modal;
  modal.answer("打开系统文件失败,请确认是否安装好！", vbOK, ModalDriver::Contains);

  // A failed manager file costs one message only; the result is still OpenFile's answer, which is
  // true here.
  EXPECT_TRUE(mdlSystem::ShowWzdFile(false));
  EXPECT_EQ(modal.shown().size(), 1u);
  EXPECT_EQ(main.openFileCalls, QList<int>{0});
}

TEST_F(ConnectTest, ManagerWindowDecidesWhenAskedForIt) {
  // Opened a data file and logged in: the module opens.
  int shown = 0;
  // The callback's number decides: 2 goes on to OpenFile, 1 ends the program.
  mdlSystem::SetWzdFileDialog([&] {
    ++shown;
    return 2;
  });
  EXPECT_TRUE(mdlSystem::ShowWzdFile(true));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(main.openFileCalls, QList<int>{0});

  // Closed without a data file: the program ends.
  mdlSystem::SetWzdFileDialog([] { return 1; });
  EXPECT_THROW(mdlSystem::ShowWzdFile(true), ProgramEnd);
  // Still the one call from the first half: ProgramEnd was thrown before OpenFile could be reached
  // again.
  EXPECT_EQ(main.openFileCalls.size(), 1);
}

// Without a data-file manager window the program cannot choose a data file; it says so before
// it ends.
TEST_F(ConnectTest, NoManagerWindowIsToldBeforeTheEnd) {
  // An empty function stands for a program without the manager window.
  mdlSystem::SetWzdFileDialog({});
  ModalDriver modal;
  modal.answer(QStringLiteral("帐套管理窗口不可用"), vbOK, ModalDriver::Contains);
  EXPECT_THROW(mdlSystem::ShowWzdFile(true), ProgramEnd);
  ASSERT_EQ(modal.shown().size(), 1u);
  EXPECT_EQ(modal.shown()[0].icon, vbCritical);
  EXPECT_TRUE(main.openFileCalls.isEmpty());
}

// The server edition on a real server: the manager database is connected, then the manager
// window chooses the data file; without one the user is told why the program ends.
TEST_F(ConnectTest, ServerEditionGoesOnToTheManagerWindow) {
  const QString host = qEnvironmentVariable("QX_PG_HOST");
  const QString port = qEnvironmentVariable("QX_PG_PORT");
  // One of the two variables is enough. Host "db" with port "5433" gives the source "db:5433", and
  // host "db" alone gives "db".
  if (host.isEmpty() && port.isEmpty()) GTEST_SKIP() << "no PostgreSQL server given (QX_PG_HOST/QX_PG_PORT)";
  DataLink admin;
  admin.DBType = 1;
  admin.DBSource = port.isEmpty() ? host : host + QLatin1Char(':') + port;
  admin.DBUser = qEnvironmentVariable("QX_PG_USER");
  admin.DBPwd = qEnvironmentVariable("QX_PG_PASSWORD");
  ASSERT_TRUE(admin.Open()) << admin.LastError().toStdString();
  // The process id in the name keeps test runs going on at the same time on one server from
  // dropping each other's database.
  const QString manager = QStringLiteral("qxt_mng_%1").arg(QCoreApplication::applicationPid());
  admin.Execute(QStringLiteral("DROP DATABASE IF EXISTS ") + manager);
  ASSERT_TRUE(admin.Execute(QStringLiteral("CREATE DATABASE ") + manager)) << admin.LastError().toStdString();

  gSys.DBType = 1;
  gSys.DBSource = admin.DBSource;
  gSys.DBUser = admin.DBUser;
  gSys.DBPwd = admin.DBPwd;
  // DBProj names the manager database to connect; the check of DBMng->DBName below relies on it.
  gSys.DBProj = manager;
  {
    // The block ends this driver before the second start, which is expected to show no box.
    ModalDriver modal;
    modal.answer(QStringLiteral("帐套管理窗口不可用"), vbOK, ModalDriver::Contains);
    EXPECT_THROW(mdlSystem::ShowWzdFile(false), ProgramEnd);
    EXPECT_EQ(modal.shown().size(), 1u);
  }
  // The connection is made before the window is needed, so it is still open after ProgramEnd.
  EXPECT_TRUE(gSys.DBMng && gSys.DBMng->IsOpen());
  EXPECT_EQ(gSys.DBMng->DBName, manager);

  mdlSystem::SetWzdFileDialog([] { return 2; });
  EXPECT_TRUE(mdlSystem::ShowWzdFile(false));
  EXPECT_EQ(main.openFileCalls, QList<int>{0});

  // PostgreSQL refuses to drop a database that has sessions, so the test's own link is closed
  // first; FORCE ends others that remain.
  if (gSys.DBMng) gSys.DBMng->Close();
  admin.Execute(QStringLiteral("DROP DATABASE IF EXISTS ") + manager + QStringLiteral(" WITH (FORCE)"));
}

TEST_F(ConnectTest, DBAdoConnectOpensTheDataFileFromItsPathOrBareName) {
  const QString path = copyShipped("qxrecordsData.sys", "qxrecordsData.sys");
  gSys.DBSource = path;
  // A value that must not reach the link: a data file is opened with kDataFilePwd, whatever
  // gSys.DBPwd holds.
  gSys.DBPwd = "server password";
  ASSERT_TRUE(mdlSystem::DBAdoConnect(gSys, 0));
  ASSERT_TRUE(gSys.DB);
  EXPECT_TRUE(gSys.DB->IsOpen());
  EXPECT_EQ(gSys.DB->DBPwd, mdlSystem::kDataFilePwd);
  // Holding the first link keeps its object alive, so the second cannot get the same address and
  // the comparison below is meaningful.
  auto first = gSys.DB;

  // A name from the manager's list lies in the work folder.
  QDir().mkpath(gSet.DftPathWork);
  ASSERT_TRUE(QFile::copy(path, gSet.DftPathWork + "/qxrecordsData.sys"));
  gSys.DBSource = "qxrecordsData.sys";
  ASSERT_TRUE(mdlSystem::DBAdoConnect(gSys));
  EXPECT_NE(gSys.DB, first);  // a new object every time
  EXPECT_EQ(gSys.DB->DBSource, gSet.DftPathWork + "/qxrecordsData.sys");
}

// A connection opened on another thread before the open was asked for is taken as it is, and
// only when it is open on what this open would connect.
TEST_F(ConnectTest, DBAdoConnectTakesALinkOpenedAheadOnlyForTheSameFile) {
  const QString path = copyShipped("qxrecordsData.sys", "qxrecordsData.sys");
  const QString other = copyShipped("qxrecordsData.sys", "other.sys");
  // get() waits for the worker to finish, so the link is fully opened before this thread touches
  // it. DataFileLink gives it the settings DBAdoConnect would use itself.
  auto openedOnAWorker = [](const QString& file) {
    std::shared_ptr<DataLink> link = mdlSystem::DataFileLink(file);
    std::async(std::launch::async, [link] { EXPECT_TRUE(link->Open()); }).get();
    return link;
  };
  struct Case {
    const char* what;
    std::shared_ptr<DataLink> ahead;
    bool taken;
  };
  const std::shared_ptr<DataLink> closed = mdlSystem::DataFileLink(path);
  std::shared_ptr<DataLink> otherName = openedOnAWorker(path);
  // Changed after the open, so the link is open on the right file and differs in this one setting
  // only.
  otherName->DBName = "another";
  const Case cases[] = {
      {"the same file", openedOnAWorker(path), true},
      {"another file", openedOnAWorker(other), false},
      {"the same file under other settings", otherName, false},
      {"not opened", closed, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gSys.DBSource = path;
    ASSERT_TRUE(mdlSystem::DBAdoConnect(gSys, 0, c.ahead));
    // Comparing the pointers tells a link taken over from a new one; in the refused cases
    // DBAdoConnect must still deliver an open link of its own.
    EXPECT_EQ(gSys.DB == c.ahead, c.taken);
    ASSERT_TRUE(gSys.DB->IsOpen());
    EXPECT_EQ(gSys.DB->DBSource, path);
    EXPECT_EQ(gSys.DB->DBPwd, mdlSystem::kDataFilePwd);
    // The connection taken reads and writes on this thread.
    EXPECT_TRUE(gSys.DB->Execute("Update Sys_Info Set Cont='1' Where Code='Mobile'"))
        << gSys.DB->LastError().toStdString();
  }
}

TEST_F(ConnectTest, DBAdoConnectFailureIsToldInStandAloneModeOnly) {
  const QString missing = install.root() + "/nowhere.sys";
  // Opening the same missing file directly yields the error text, so the expected message need not
  // repeat the driver's wording.
  DataLink probe;
  probe.DBSource = missing;
  ASSERT_FALSE(probe.Open());
  ASSERT_FALSE(probe.LastError().isEmpty());

  gSys.DBSource = missing;
  {
    ModalDriver modal;
    modal.answer("连接失败！" + probe.LastError(), vbOK);
    EXPECT_FALSE(mdlSystem::DBAdoConnect(gSys));
    EXPECT_EQ(modal.shown().size(), 1u);
    // Stand-alone failure leaves no link, whereas the server failure below leaves a closed one
    // that the caller can ask for its error.
    EXPECT_FALSE(gSys.DB);
  }
  // Server mode: the caller reports (a strict modal handler fails the test on any box).
  gSys.DBType = 1;
  // Port 1 on the local machine normally has no listener, so the connection fails without
  // depending on a network.
  gSys.DBSource = "127.0.0.1:1";
  gSys.DBName = "qx_data";
  gSys.DBPwd = "wrong";
  EXPECT_FALSE(mdlSystem::DBAdoConnect(gSys));
  ASSERT_TRUE(gSys.DB);
  EXPECT_EQ(gSys.DB->DBPwd, "wrong");
  EXPECT_FALSE(gSys.DB->IsOpen());
}

TEST_F(ConnectTest, UnreachableServerOffersStandAloneModeForThisRun) {
  gSys.DBType = 1;
  gSys.DBSource = "127.0.0.1:1";
  gSys.DBProj = "qxrecords_mgr";
  {
    ModalDriver modal;
    modal.answer(kServerError, vbOK, ModalDriver::Contains);
    modal.answer(kSwitchQuestion, vbYes);
    EXPECT_TRUE(mdlSystem::ShowWzdFile(false));
    EXPECT_EQ(modal.shown().at(0).icon, vbExclamation);
    EXPECT_TRUE(modal.shown().at(0).text.contains("\n\n错误信息："));
    EXPECT_EQ(modal.shown().at(1).icon, vbQuestion);
  }
  // The stand-alone branch ran in the same call with the same argument.
  EXPECT_EQ(gSys.DBType, 0);
  EXPECT_EQ(main.openFileCalls, QList<int>{0});
  // Entry 0 is the general caption; the remote one follows it only in server mode.
  EXPECT_EQ(main.progress.value(1), "正在连接远程数据库，请稍后！");
  EXPECT_TRUE(QFileInfo::exists(install.root() + "/work/Data/dbmng.sys"));

  // Declined: the program ends.
  gSys.DBType = 1;
  ModalDriver modal;
  modal.answer(kServerError, vbOK, ModalDriver::Contains);
  modal.answer(kSwitchQuestion, vbNo);
  EXPECT_THROW(mdlSystem::ShowWzdFile(false), ProgramEnd);
}

TEST_F(ConnectTest, ServerDialogSuppliesTheConnectionValues) {
  gSys.DBType = 1;
  // An existing link gives the dialog a server to start from; seenSource checks that the callback
  // receives it before any change.
  gSys.DBMng = std::make_shared<DataLink>();
  gSys.DBMng->DBType = 1;
  gSys.DBMng->DBSource = "old-server";
  QString seenSource;
  mdlSystem::SetLoginDBDialog([&](DataLink& link) {
    seenSource = link.DBSource;
    mdlSystem::LoginDBAnswer a;
    // Modal 1 means accepted. The default LoginDBAnswer used further down counts as cancelled.
    a.Modal = 1;
    a.txtServer = "  127.0.0.1:1 ";
    a.txtUserName = " sa ";
    a.txtPwd = " secret ";
    return a;
  });

  EXPECT_FALSE(mdlSystem::ConnectDBMng(true));  // no server answers there
  EXPECT_EQ(seenSource, "old-server");
  EXPECT_EQ(gSys.DBMng->DBSource, "127.0.0.1:1");
  EXPECT_EQ(gSys.DBMng->DBName, "master");
  EXPECT_EQ(gSys.DBSource, "127.0.0.1:1");
  EXPECT_EQ(gSys.DBUser, "sa");
  EXPECT_EQ(gSys.DBPwd, "secret");

  // Cancelled, and on a first run also without being asked.
  gSys.FirstRun = 1;
  mdlSystem::SetLoginDBDialog([](DataLink&) { return mdlSystem::LoginDBAnswer{}; });
  ModalDriver modal;
  modal.answer("系统检测到这是第一次运行本程序，需要完成一些基本的设置！", vbOK);
  EXPECT_FALSE(mdlSystem::ConnectDBMng(false));
  EXPECT_EQ(modal.shown().at(0).icon, vbInformation);
  // Cancelling keeps the server accepted in the first half.
  EXPECT_EQ(gSys.DBSource, "127.0.0.1:1");
}

TEST(dlgInputDBTest, NameIsRequiredAndBothTextsAreTrimmed) {
  dlgInputDB dlg;
  // The last argument is empty, which makes the first click on OK fail with the message registered
  // below.
  dlg.Init("创建项目库", "qx_mgr", "");
  ModalDriver modal;
  modal.answer("名称不能为空!", vbOK);
  // The handler runs while ShowModal is waiting, so both clicks and the refusal box between them
  // happen inside that one call.
  modal.answerDialog("dlgInputDB", [](QDialog* d) {
    auto* self = static_cast<dlgInputDB*>(d);
    self->cmdOK->click();  // refused: still open
    // Modal stays 2 until OK is accepted and then becomes 1.
    EXPECT_EQ(self->Modal, 2);
    self->txtCode->setText(" qx_new ");
    self->txtName->setText(" 新项目库 ");
    self->cmdOK->click();
    return d->result();
  });
  ShowModal(&dlg);
  EXPECT_EQ(dlg.windowTitle(), "创建项目库");
  EXPECT_EQ(dlg.Modal, 1);
  EXPECT_EQ(dlg.mstrCode, "qx_new");
  EXPECT_EQ(dlg.mstrName, "新项目库");
}
