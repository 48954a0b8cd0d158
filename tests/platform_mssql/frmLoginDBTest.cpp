// The server connection dialog: what it stores in "SysInfo.ini" [DBSet], what it reports when
// it tests the entries, and its use by the manager connection.

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "app/frmLoginDB.h"
#include "common/AppInfo.h"
#include "common/mdlString.h"
#include "platform/os/IniProfile.h"
#include "support/PgFixture.h"
#include "support/ModalDriver.h"
#include "support/TempInstall.h"
#include "system/SysGlobals.h"
#include "system/mdlConnect.h"

namespace {

// Gives each test a temporary installation and a fresh system context. Results are checked in two
// places, the ini file and gSys, because the dialog writes the one and the other is loaded again
// from it.
class frmLoginDBTest : public TempInstallTest {
 protected:
  void SetUp() override { ResetSysGlobals(); }
  void TearDown() override {
    // Takes back the registration made by the manager connection test, so it does not reach later
    // tests.
    mdlSystem::SetLoginDBDialog({});
    ResetSysGlobals();
  }

  QString ini() const { return install.file(QStringLiteral("SysInfo.ini")); }
  QString stored(const char* key) const {
    return IniProfile::ReadString(ini(), QStringLiteral("DBSet"), QLatin1String(key), QStringLiteral("<none>"), 1024);
  }
  // A missing file reads as no bytes, so a before-and-after comparison also notices a file that
  // was newly made.
  QByteArray iniBytes() const {
    QFile f(ini());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // Shows the dialog modally; `fill` works on it while it is shown.
  static void show(frmLoginDB& dlg, std::function<void(frmLoginDB*)> fill) {
    // Lives for this one showing only, so the same dialog can be shown again with other actions.
    ModalDriver modal;
    modal.answerDialog(QStringLiteral("frmLoginDB"), [&](QDialog* d) {
      fill(static_cast<frmLoginDB*>(d));
      // Read after `fill`, so it passes on the outcome of the button that was clicked.
      return d->result();
    });
    ShowModal(&dlg);
  }
};

TEST_F(frmLoginDBTest, OkStoresTheTrimmedEntriesAndReadsThemBack) {
  frmLoginDB dlg;
  // Every entry has blanks around it. The password also has one inside, which must stay: " pw 1 "
  // is stored as "pw 1".
  dlg.InitEx(QStringLiteral(" db1:5433 "), QStringLiteral(" qxuser "), QStringLiteral(" pw 1 "),
             QStringLiteral(" qx_mgr "));
  show(dlg, [](frmLoginDB* f) {
    EXPECT_EQ(f->txtServer->text(), " db1:5433 ");  // loaded as given
    EXPECT_EQ(f->txtPwd->echoMode(), QLineEdit::Password);
    f->cmdOK->click();
  });
  // Modal tells the caller how the dialog ended: 1 after OK, 2 after Cancel, 0 after the close
  // box.
  EXPECT_EQ(dlg.Modal, 1);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.txtUserName->text(), " qxuser ");  // hidden, still readable by the caller
  EXPECT_EQ(stored("DBSource"), "db1:5433");
  EXPECT_EQ(stored("DBUser"), "qxuser");
  EXPECT_EQ(stored("DBProj"), "qx_mgr");
  const QString scrambled = stored("DBPwd");
  // The password must not stand in the file as plain text. The scrambled text itself is not
  // compared with a fixed value, only what DecodePwd makes of it.
  EXPECT_NE(scrambled, "pw 1");
  EXPECT_EQ(mdlString::DecodePwd(scrambled), "pw 1");
  // Read back into the system context.
  EXPECT_EQ(gSys.DBSource, "db1:5433");
  EXPECT_EQ(gSys.DBUser, "qxuser");
  EXPECT_EQ(gSys.DBPwd, "pw 1");
  EXPECT_EQ(gSys.DBProj, "qx_mgr");

  // Again with the entries unchanged: the same values, the password scrambled afresh.
  show(dlg, [](frmLoginDB* f) { f->cmdOK->click(); });
  EXPECT_EQ(dlg.Modal, 1);
  EXPECT_EQ(stored("DBSource"), "db1:5433");
  EXPECT_EQ(mdlString::DecodePwd(stored("DBPwd")), "pw 1");
}

// Apply stores at once and leaves the dialog open; a later Cancel neither undoes that nor stores
// what was typed since. So "db1" stays and "db2" is lost.
TEST_F(frmLoginDBTest, CancelAndTheCloseBoxStoreNothingBeyondAnApply) {
  frmLoginDB dlg;
  dlg.InitEx(QStringLiteral("db1"), QStringLiteral("u1"), QStringLiteral("p1"), QStringLiteral("m1"));
  show(dlg, [](frmLoginDB* f) {
    f->cmdApply->click();
    f->txtServer->setText(QStringLiteral("db2"));  // changed after the apply, then cancelled
    f->cmdCancel->click();
  });
  EXPECT_EQ(dlg.Modal, 2);
  EXPECT_EQ(stored("DBSource"), "db1");
  EXPECT_EQ(gSys.DBSource, "db1");

  const QByteArray before = iniBytes();
  frmLoginDB other;
  other.InitEx(QStringLiteral("db3"), QString(), QString(), QString());
  show(other, [](frmLoginDB* f) {
    // OK has the focus, yet closing the window must not count as pressing it.
    f->cmdOK->setFocus();
    f->close();  // the close box
  });
  EXPECT_EQ(other.Modal, 0);
  // Comparing the whole file would also show a change to a key that this test does not name.
  EXPECT_EQ(iniBytes(), before);
}

TEST_F(frmLoginDBTest, EmptyEntriesAreStoredEmptyAndReadBackAsTheDefaults) {
  frmLoginDB dlg;
  dlg.InitEx(QString(), QString(), QString(), QString());
  show(dlg, [](frmLoginDB* f) { f->cmdOK->click(); });
  EXPECT_EQ(stored("DBSource"), "");
  EXPECT_EQ(stored("DBProj"), "");
  EXPECT_EQ(gSys.DBSource, "127.0.0.1");
  EXPECT_EQ(gSys.DBProj, AppInfo::ExeName() + "_mgr");
  EXPECT_EQ(gSys.DBPwd, "");
}

TEST_F(frmLoginDBTest, TestingAnUnreachableServerSaysSoAndStoresNothing) {
  const QByteArray before = iniBytes();
  frmLoginDB dlg;
  // Port 1 on the local machine stands for a server that does not answer, so this test needs no
  // PostgreSQL.
  dlg.InitEx(QStringLiteral("127.0.0.1:1"), QStringLiteral("postgres"), QString(), QStringLiteral("qx_mgr"));
  ModalDriver modal;
  // Matched by part of the text, because the reason that follows depends on the system.
  modal.answer(QStringLiteral("连接服务器错误，请确定PostgreSQL服务器是否开启以及网络连接是否正确!错误信息："), vbOK,
               ModalDriver::Contains);
  modal.answerDialog(QStringLiteral("frmLoginDB"), [](QDialog* d) {
    // The message box opens inside this click, while the dialog is still shown; the cancel comes
    // after the box is answered.
    static_cast<frmLoginDB*>(d)->cmdTest->click();
    static_cast<frmLoginDB*>(d)->cmdCancel->click();
    return QDialog::Rejected;
  });
  ShowModal(&dlg);
  // Entry 0 is the dialog itself and entry 1 the message box. The assertion guards the index.
  ASSERT_GE(modal.shown().size(), 2u);
  const ModalRequest& box = modal.shown()[1];
  EXPECT_EQ(box.icon, vbExclamation);
  // The server's own reason follows the fixed text.
  EXPECT_GT(box.text.size(), QStringLiteral("连接服务器错误，请确定PostgreSQL服务器是否开启以及网络连接是否正确!错误信息：").size());
  EXPECT_EQ(iniBytes(), before);
}

TEST_F(frmLoginDBTest, TestingAReachableServerNamesTheMissingDatabaseAsTyped) {
  QX_REQUIRE_PG_SERVER();
  const PgServer env = PgServer::FromEnvironment();
  frmLoginDB dlg;
  dlg.InitEx(env.source(), env.user, env.password, QStringLiteral(" qx_no_such_db "));
  ModalDriver modal;
  // The expected text has one blank on each side of the name, as the entry does.
  modal.answer(QStringLiteral("连接服务器成功，但是数据库 qx_no_such_db 并不存在，建议先创建数据库！"), vbOK);
  modal.answer(QStringLiteral("连接服务器和数据库成功!"), vbOK);
  modal.answerDialog(QStringLiteral("frmLoginDB"), [](QDialog* d) {
    auto* f = static_cast<frmLoginDB*>(d);
    f->cmdTest->click();
    // The second test in the same dialog must use the changed entry; "postgres" is the database
    // that the scratch helpers connect to as well.
    f->txtDBName->setText(QStringLiteral("postgres"));
    f->cmdTest->click();
    f->cmdCancel->click();
    return QDialog::Rejected;
  });
  ShowModal(&dlg);
  // The dialog and one box for each of the two tests.
  ASSERT_EQ(modal.shown().size(), 3u);
  EXPECT_EQ(modal.shown()[1].icon, vbInformation);
  EXPECT_EQ(modal.shown()[2].icon, vbInformation);
  EXPECT_EQ(dlg.Modal, 2);
}

TEST_F(frmLoginDBTest, ManagerConnectionShowsTheRegisteredDialog) {
  const PgServer env = PgServer::FromEnvironment();
  const bool serverGiven = env.given();
  RegisterLoginDBDialog();
  gSys.DBMng = std::make_shared<DataLink>();
  gSys.DBMng->DBType = 1;
  gSys.DBMng->DBSource = QStringLiteral("old-server");
  ModalDriver modal;
  modal.answerDialog(QStringLiteral("frmLoginDB"), [&](QDialog* d) {
    auto* f = static_cast<frmLoginDB*>(d);
    EXPECT_EQ(f->txtServer->text(), "old-server");  // Init with the manager's object
    // The blank in front must be gone from gSys.DBSource afterwards.
    f->txtServer->setText(QStringLiteral(" ") + (serverGiven ? env.source() : QStringLiteral("127.0.0.1:1")));
    f->txtUserName->setText(env.user);
    f->txtPwd->setText(env.password);
    f->cmdOK->click();
    return QDialog::Accepted;
  });
  EXPECT_EQ(mdlSystem::ConnectDBMng(true), serverGiven);
  EXPECT_EQ(gSys.DBSource, serverGiven ? env.source() : QStringLiteral("127.0.0.1:1"));
  // Holds for both outcomes: the manager object is left on "master", not on a project database.
  EXPECT_EQ(gSys.DBMng->DBName, "master");
  EXPECT_EQ(stored("DBSource"), gSys.DBSource);
}

}  // namespace
