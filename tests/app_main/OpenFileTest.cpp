// Opening the data file with the user's login, on the shipped stand-alone data.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QMdiArea>
#include <QThread>
#include <QTimer>

#include "app_main/MainFixture.h"
#include "grid/mdlColor.h"
#include "system/SoftParm.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"

namespace {

const char* const kLoginRows =
    "Select LoginUserName, Operation, Resultion, FlagL, FlagO From Sys_Log "
    "Where Action='Login' Order By ID";

}  // namespace

TEST_F(MainWindowTest, FirstOpenMakesTheDataFileAsksTheLoginAndFillsTheStatusBar) {
  ASSERT_FALSE(QFileInfo::exists(dataFile()));
  main();
  EXPECT_EQ(main().PanelText(5), "当前用户：");

  ModalDriver modal;
  modal.answerDialog("frmLogin", [](QDialog* d) {
    auto* login = static_cast<frmLogin*>(d);
    login->cmbUserID->setEditText("Admin");
    login->txtPwd->setText("wrong");
    login->cmdOK->click();  // refused, the dialog stays
    login->txtPwd->clear();
    login->cmdOK->click();
    return login->result();
  });
  modal.answer("用户Admin不存在或者密码错误，输入错误，请重新输入", vbOK);

  ASSERT_TRUE(main().OpenFile(0));
  ASSERT_EQ(modal.shown().size(), 2u);
  EXPECT_EQ(modal.shown()[1].icon, vbExclamation);

  // The data file was made from the template in the work folder and is the connected one;
  // nothing of its making is left beside it.
  EXPECT_TRUE(QFileInfo::exists(dataFile()));
  EXPECT_EQ(QDir(QFileInfo(dataFile()).absolutePath()).entryList({"*.part*"}, QDir::Files), QStringList());
  ASSERT_TRUE(gSys.DB);
  EXPECT_EQ(gSys.DB->DBSource, dataFile());
  EXPECT_EQ(gSys.UserName, "Admin");
  EXPECT_EQ(gSys.UserID, 1);
  EXPECT_TRUE(main().IsLoggedIn());

  EXPECT_EQ(main().PanelText(3), "单机版");
  EXPECT_EQ(main().PanelText(4), dataFile());
  EXPECT_EQ(main().PanelText(5), "当前用户：Admin");
  EXPECT_EQ(main().windowTitle(), AppTitle() + gSys.DBCaption);
  EXPECT_TRUE(main().timUpdate->isActive());

  // One login row for this run, active, with the login flags.
  const QStringList logins = rows(QString::fromLatin1(kLoginRows));
  EXPECT_EQ(logins, QStringList{"Admin|登陆|1|1|1"});
  EXPECT_EQ(rows("Select BillCode, ComputerName From Sys_Log"),
            QStringList{gSys.StartTime + "|" + gSys.ComputerName});
  EXPECT_TRUE(errors.empty()) << errors.front().procedure.toStdString() << ": "
                              << errors.front().description.toStdString();
}

// A first start cut short while copying the template left a part; the template holds a
// company mobile number. The next start copies the template whole, prepares it and takes it.
TEST_F(MainWindowTest, FirstOpenAfterACutCopyMakesTheDataFileWholeAndPrepared) {
  const QString templ = install.dataPath() + QStringLiteral("/tmpqx.sys");
  {
    DataLink db;
    db.DBSource = templ;
    ASSERT_TRUE(db.Open()) << db.LastError().toStdString();
    ASSERT_TRUE(db.Execute("Update Sys_Info Set Cont='13900000000' Where Code='Mobile'"));
    ASSERT_TRUE(db.Execute("Update Sys_Info Set Cont='010-1234' Where Code='Tel'"));
    db.Close();
  }
  QFile whole(templ);
  ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
  const QByteArray bytes = whole.readAll();
  QDir().mkpath(QFileInfo(dataFile()).absolutePath());
  QFile part(dataFile() + QStringLiteral(".part"));
  ASSERT_TRUE(part.open(QIODevice::WriteOnly));
  part.write(bytes.left(bytes.size() / 2));
  part.close();
  ASSERT_FALSE(QFileInfo::exists(dataFile()));

  logIn();

  EXPECT_EQ(QFileInfo(dataFile()).size(), bytes.size());
  // The cut copy's part is not the file's: a start makes its own and never takes or removes
  // another's.
  EXPECT_EQ(QFileInfo(dataFile() + QStringLiteral(".part")).size(), bytes.size() / 2);
  EXPECT_EQ(rows("PRAGMA integrity_check"), QStringList{"ok"});
  EXPECT_EQ(rows("Select Code, Cont From Sys_Info Where Code In ('Mobile', 'Tel') Order By Code"),
            (QStringList{"Mobile|", "Tel|010-1234"}));
  // Opened again (logging in anew connects the file again), the file keeps what the user set.
  ASSERT_TRUE(gSys.DB->Execute("Update Sys_Info Set Cont='13700000000' Where Code='Mobile'"));
  {
    ModalDriver modal;
    answerLogin(modal, "Admin", "");
    main().CmdBarsExecute(1078);
  }
  EXPECT_EQ(rows("Select Cont From Sys_Info Where Code='Mobile'"), QStringList{"13700000000"});
  EXPECT_TRUE(errors.empty()) << errors.front().procedure.toStdString() << ": "
                              << errors.front().description.toStdString();
}

namespace {

// Runs statements on the installation's data template.
void changeTemplate(const QString& templ, const QStringList& statements) {
  DataLink db;
  db.DBSource = templ;
  ASSERT_TRUE(db.Open()) << db.LastError().toStdString();
  for (const QString& sql : statements) ASSERT_TRUE(db.Execute(sql)) << sql.toStdString();
  db.Close();
}

}  // namespace

// A first start makes its data file on a worker thread while the window is built: the first
// open takes that file, set up, as it would have made it itself.
TEST_F(MainWindowTest, TheDataFileMadeAheadIsTheOneTheFirstOpenTakesSetUp) {
  const QString templ = install.dataPath() + QStringLiteral("/tmpqx.sys");
  changeTemplate(templ, {"Update Sys_Info Set Cont='13900000000' Where Code='Mobile'",
                         "Update Sys_Info Set Cont='010-1234' Where Code='Tel'"});
  main();
  ASSERT_FALSE(QFileInfo::exists(dataFile()));
  frmMainWindow::OpenDefaultDataFileAhead();
  // Made without the open: nothing else runs meanwhile.
  QDeadlineTimer deadline(10000);
  while (!QFileInfo::exists(dataFile()) && !deadline.hasExpired()) QThread::msleep(5);
  ASSERT_TRUE(QFileInfo::exists(dataFile()));
  logIn();
  EXPECT_FALSE(QFileInfo::exists(dataFile() + QStringLiteral(".part")));
  EXPECT_EQ(rows("PRAGMA integrity_check"), QStringList{"ok"});
  EXPECT_EQ(rows("Select Code, Cont From Sys_Info Where Code In ('Mobile', 'Tel') Order By Code"),
            (QStringList{"Mobile|", "Tel|010-1234"}));
  EXPECT_TRUE(errors.empty()) << errors.front().procedure.toStdString() << ": "
                              << errors.front().description.toStdString();
}

// Where the worker could not set the file up, it leaves none: the first open makes the file and
// says why, once, as without the worker.
TEST_F(MainWindowTest, ADataFileTheWorkerCouldNotSetUpIsMadeByTheOpenAndTold) {
  // A template whose information table takes no update.
  changeTemplate(install.dataPath() + QStringLiteral("/tmpqx.sys"),
                 {"Alter Table Sys_Info Rename To Sys_InfoRows",
                  "Create View Sys_Info As Select * From Sys_InfoRows"});
  main();
  frmMainWindow::OpenDefaultDataFileAhead();
  logIn();
  EXPECT_TRUE(QFileInfo::exists(dataFile()));
  EXPECT_FALSE(QFileInfo::exists(dataFile() + QStringLiteral(".part")));
  int told = 0;
  for (const ErrorRecord& e : errors) told += e.procedure == "DBInitMtl";
  EXPECT_EQ(told, 1);
}

TEST_F(MainWindowTest, LaterOpensReloadWithoutAskingAndWriteALoginRowEach) {
  logIn();
  // A module without a record window; then the running module again. No login dialog is
  // answered here, so asking again would fail the test.
  EXPECT_TRUE(main().OpenFile(22));
  EXPECT_TRUE(main().OpenFile(17));
  EXPECT_EQ(rows(QString::fromLatin1(kLoginRows)),
            (QStringList{"Admin|登陆|1|1|1", "Admin|登陆|1|1|1", "Admin|登陆|1|1|1"}));
  EXPECT_EQ(main().PanelText(5), "当前用户：Admin");
}

TEST_F(MainWindowTest, LoginLoadsTheModulesStateColours) {
  prepareDataFile({"Create Table T_StateColor (ID INT, ObjID INT, OrderNo INT, Name VARCHAR(50), "
                   "Name1 VARCHAR(50), RowOutlineLevel INT, ForeColor INT, BackColor INT)",
                   "Insert Into T_StateColor Values (5, 3, 1, '审核', '审核', 0, 51, 52)"});
  main();
  gSoft.TableColor = "T_StateColor";
  gSoft.ColorObjID = 3;
  mdlColor::ResetStateColors();
  logIn();
  // What the settings dialog shows and writes back is the data file's colour, not zero.
  EXPECT_EQ(mdlColor::StateForeColors(5), 51);
  EXPECT_EQ(mdlColor::StateBackColors(5), 52);
}

TEST_F(MainWindowTest, LoginRowIsWrittenWhenTheDialogLeftNone) {
  logIn();
  ASSERT_TRUE(gSys.DB->Execute("Delete From Sys_Log"));
  EXPECT_TRUE(main().OpenFile(0));
  EXPECT_EQ(rows(QString::fromLatin1(kLoginRows)), QStringList{"Admin|登陆|1|1|1"});

  // With the operation log switched off nothing is written.
  ASSERT_TRUE(gSys.DB->Execute("Delete From Sys_Log"));
  gSet.AutoLog = 0;
  EXPECT_TRUE(main().OpenFile(0));
  EXPECT_TRUE(rows(QString::fromLatin1(kLoginRows)).isEmpty());
}

TEST_F(MainWindowTest, CancelledFirstLoginEndsTheProgram) {
  ModalDriver modal;
  modal.answerDialog("frmLogin", [](QDialog* d) {
    static_cast<frmLogin*>(d)->cmdCancel->click();
    return int(QDialog::Rejected);
  });
  EXPECT_THROW(main().OpenFile(0), ProgramEnd);
  EXPECT_FALSE(main().IsLoggedIn());
  EXPECT_TRUE(rows(QString::fromLatin1(kLoginRows)).isEmpty());
}

TEST_F(MainWindowTest, FailedConnectionLeavesTheProgramWithoutUserAndTriesAgainLater) {
  // A folder where the data file belongs cannot be opened as one.
  ASSERT_TRUE(QDir().mkpath(dataFile()));
  ModalDriver modal;
  modal.answer("连接失败！", vbOK, ModalDriver::Contains);
  EXPECT_FALSE(main().OpenFile(0));
  EXPECT_FALSE(main().IsLoggedIn());
  EXPECT_EQ(main().PanelText(3), "");
  EXPECT_EQ(main().PanelText(5), "当前用户：");
  EXPECT_FALSE(main().timUpdate->isActive());

  // Once the file is there, the login command connects and asks.
  ASSERT_TRUE(QDir(dataFile()).removeRecursively());
  answerLogin(modal, "Admin", "");
  main().CmdBarsExecute(1078);
  EXPECT_TRUE(main().IsLoggedIn());
  EXPECT_EQ(main().PanelText(5), "当前用户：Admin");
}

TEST_F(MainWindowTest, ServerModeTakesTheManagersConnectionAndShowsTheServer) {
  // The data-file manager has connected the database and logged the user in.
  prepareDataFile({});
  gSys.DB = std::make_shared<DataLink>();
  gSys.DB->DBSource = dataFile();
  ASSERT_TRUE(gSys.DB->Open());
  gSys.DB->DBType = 1;  // read back for the status bar only
  gSys.DB->DBSource = "db.example:5432";
  gSys.DB->DBName = "qx_acme";
  gSys.DBType = 1;
  gSys.UserName = "Admin";
  gSys.UserID = 1;
  EXPECT_TRUE(main().OpenFile(0));
  EXPECT_EQ(main().PanelText(3), "网络版");
  EXPECT_EQ(main().PanelText(4), "数据库服务器:db.example:5432数据库:qx_acme");
}

TEST_F(MainWindowTest, RunningFromASubFolderBringsTheOpenRecordWindowForward) {
  logIn();
  FakeRecordWindow* doc = openRecordWindow(17);
  openRecordWindow(3);
  gSys.RunInfo = 1;
  EXPECT_FALSE(main().OpenFile(17));
  EXPECT_EQ(main().ActiveChild(), doc);
  // Another module has no window yet: the open goes through.
  EXPECT_TRUE(main().OpenFile(22));
}

TEST_F(MainWindowTest, LoggingInAgainWithoutAChildWindowAsksAgain) {
  prepareDataFile({"Insert Into Sys_Users (ID, ParentID, Code, Name, Pwd) Values (7, 1, 'ZS', '张三', '')"});
  logIn();
  {
    ModalDriver modal;
    answerLogin(modal, "张三", "");
    main().CmdBarsExecute(1078);
  }
  EXPECT_EQ(gSys.UserName, "张三");
  EXPECT_EQ(gSys.UserID, 7);
  EXPECT_EQ(main().PanelText(5), "当前用户：张三");
}

TEST_F(MainWindowTest, SwitchingUserOverAChildWindowReloadsTheRights) {
  prepareDataFile({"Insert Into Sys_Users (ID, ParentID, Code, Name, Pwd) Values (7, 1, 'ZS', '张三', '')"});
  logIn("张三");
  openRecordWindow();
  {
    ModalDriver modal;
    modal.answer(denialFor("张三"), vbOK);
    main().CmdBarsExecute(1186);  // backup: administrators only
  }
  {
    ModalDriver modal;
    answerLogin(modal, "Admin", "");
    main().CmdBarsExecute(1078);
  }
  EXPECT_EQ(gSys.UserName, "Admin");
  EXPECT_EQ(gSys.UserID, 1);
  EXPECT_EQ(main().PanelText(5), "当前用户：Admin");
  // The administrator passes the gate now: the backup window opens.
  ModalDriver modal;
  main().CmdBarsExecute(1186);
  EXPECT_TRUE(modal.shown().empty());
  QWidget* backup = main().GetActiveFormByName("dlgBackRestore");
  ASSERT_TRUE(backup);
  EXPECT_TRUE(backup->isVisible());
  delete backup;
}

TEST_F(MainWindowTest, TheLoginOpensTheModulesRecordWindowOnce) {
  ModalDriver modal;
  answerLogin(modal, QStringLiteral("Admin"), QString());
  ASSERT_TRUE(main().OpenFile(0));
  QWidget* doc = main().GetActiveDoc();
  ASSERT_NE(doc, nullptr);
  auto* window = dynamic_cast<IRecordWindow*>(doc);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->SoftID(), 17);
  EXPECT_EQ(main().GetActiveDocEx(17, 0, 0), doc);
  // Opening the module again leaves its window as it is.
  EXPECT_TRUE(main().OpenFile(17));
  EXPECT_EQ(main().MdiArea()->subWindowList().size(), 1);
}
