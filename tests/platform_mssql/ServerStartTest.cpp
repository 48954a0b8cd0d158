// The server edition from start-up to the data file's parameters, and the server's backup and
// restore, on a real server through the program's own DataLink.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "system/dlgInputDB.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "support/PgFixture.h"
#include "support/ModalDriver.h"
#include "support/TempInstall.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlBackup.h"
#include "system/mdlConnect.h"
#include "system/mdlParm.h"
#include "system/mdlSystem.h"

namespace {

class ServerMainWindow : public IMainWindow {
 public:
  bool OpenFile(int softId) override {
    openFileCalls << softId;
    return true;
  }
  void SetProgressOn(const QString&) override {}
  void SetProgressValue(int) override {}
  void SetProgressStep(int) override {}
  void SetProgressOff(const QString&) override {}
  QWidget* Widget() override { return nullptr; }
  QList<int> openFileCalls;
};

// The rows of a table of a shipped stand-alone file.
int SqliteCount(const QString& path, const char* table) {
  sqlite3* db = nullptr;
  // Stays -1 when the file cannot be opened or the query fails, which no real count can be.
  int n = -1;
  if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    // The table name is joined into the text because SQLite cannot bind an identifier as a
    // parameter.
    const QByteArray sql = QByteArray("SELECT count(*) FROM ") + table;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      n = sqlite3_column_int(st, 0);
    // Finalized before the close, since sqlite3_close refuses a connection with open statements.
    // Both calls accept null, so the failure paths may pass through here.
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return n;
}

// Points gSys at the real server and gives each test two database names of its own, one for the
// manager and one for a data file. Neither database exists when a test body begins; each test
// creates what it needs.
class ServerStartTest : public TempInstallTest {
 protected:
  void SetUp() override {
    // The skip returns from SetUp at once, leaving dataName_ empty, but gtest still runs TearDown.
    QX_REQUIRE_PG_SERVER();
    ResetSysGlobals();
    ResetParmGlobals();
    ResetSystemStartupState();
    const PgServer env = PgServer::FromEnvironment();
    gSys.RunInfo = 0;
    gSys.DBType = 1;
    gSys.DBSource = env.source();
    gSys.DBUser = env.user;
    gSys.DBPwd = env.password;
    // The process id keeps parallel runs apart. Tests within one process share the names, so both
    // databases are dropped below before each test.
    const QString run = QString::number(QCoreApplication::applicationPid());
    gSys.DBProj = QStringLiteral("qx_mssql_mgr_") + run;
    dataName_ = QStringLiteral("qx_mssql_data_") + run;
    gSet.DftPathWork = install.root() + QStringLiteral("/work");
    SetMainWindow(&main_);
    PgDropDatabase(gSys.DBProj);
    PgDropDatabase(dataName_);
  }
  void TearDown() override {
    SetMainWindow(nullptr);
    // Drops the callback, which may hold references to locals of the finished test.
    mdlSystem::SetWzdFileDialog({});
    // Copied before the reset, because the drop below still needs the name.
    const QString manager = gSys.DBProj;
    ResetSysGlobals();  // every connection closed before the databases go
    ResetParmGlobals();
    // Empty when SetUp skipped the test: there is no server to clean up then.
    if (!dataName_.isEmpty()) {
      PgDropDatabase(manager);
      PgDropDatabase(dataName_);
      PgDropDatabase(dataName_ + QStringLiteral("_copy"));
    }
  }

  // Opens a link of the test's own with the credentials in gSys. A failed open is reported but
  // does not stop the test, and the link is returned all the same.
  std::shared_ptr<DataLink> connect(const QString& database) {
    auto link = std::make_shared<DataLink>();
    link->DBType = 1;
    link->DBSource = gSys.DBSource;
    link->DBUser = gSys.DBUser;
    link->DBPwd = gSys.DBPwd;
    link->DBName = database;
    EXPECT_TRUE(link->Open()) << link->LastError().toStdString();
    return link;
  }

  // First column of the first row as text. An error and an empty result get markers of their own,
  // so a comparison fails with a readable reason; the restore test relies on the "<error" prefix.
  static QString scalar(DataLink& db, const QString& sql) {
    RecordsetPtr rs = db.OpenRs(sql);
    if (!rs) return QStringLiteral("<error: %1>").arg(db.LastError());
    return rs->Eof() ? QStringLiteral("<none>") : rs->Value(0).toString();
  }

  ServerMainWindow main_;
  QString dataName_;
};

// Follows one start on a server without a manager database: the question, the dialog for the new
// database, the success message, then the data file window, whose callback does what a user would
// do there.
TEST_F(ServerStartTest, FirstStartCreatesTheManagerDatabaseAndOpensADataFile) {
  ModalDriver modal;
  modal.answer(QStringLiteral("已经连接上远程PostgreSQL服务器，但是未创建项目库,单击确定创建项目库!"), vbOK);
  modal.answerDialog(QStringLiteral("dlgInputDB"), [&](QDialog* d) {
    auto* input = static_cast<dlgInputDB*>(d);
    // The dialog must propose the configured manager name; only the display name is typed in.
    EXPECT_EQ(input->txtCode->text(), gSys.DBProj);
    input->txtName->setText(QStringLiteral("项目库"));
    input->cmdOK->click();
    return QDialog::Accepted;
  });
  modal.answer(QStringLiteral("已经成功创建项目库！"), vbOK);

  // The data-file manager window, as it creates a data file from the template, lists it and
  // opens it.
  int windowShown = 0;
  // Returns 2 once the data file is connected and 0 otherwise, so a failure in here also shows in
  // the result of ShowWzdFile.
  mdlSystem::SetWzdFileDialog([&] {
    ++windowShown;
    DataLink& mng = *gSys.DBMng;
    EXPECT_TRUE(mng.IsOpen());
    EXPECT_EQ(mng.DBName, gSys.DBProj);
    EXPECT_EQ(scalar(mng, QStringLiteral("Select count(*) From DBList")), "0");
    // An empty string from DBRestoreDatabase means success; otherwise it is the message.
    EXPECT_EQ(mdlSystem::DBRestoreDatabase(SysDataFile(QStringLiteral("pg/datafile.sql")), dataName_, QString(),
                                           1, false),
              QString());
    // SqlEsc only prepares text for the quotes already written here, while SqlStr brings the whole
    // literal with its quotes; exchanging them would break the statement.
    EXPECT_TRUE(mng.Execute(QStringLiteral("Insert Into DBList (DBName, ChineseName, DBSource, CreateTime, IsDft) "
                                           "Values (N'%1', N'测试帐套', %2, getdate(), 1)")
                                .arg(SqlEsc(dataName_), SqlStr(gSys.DBSource))))
        << mng.LastError().toStdString();
    // The name is read back from the list, so the connection depends on the row just stored and
    // not on dataName_.
    RecordsetPtr rs = mng.OpenRs(QStringLiteral("Select * From DBList Where IsDft = 1"));
    if (!rs || rs->Eof()) return 0;
    gSys.DBName = rs->Value(QStringLiteral("DBName")).toString();
    return mdlSystem::DBAdoConnect(gSys) ? 2 : 0;
  });

  EXPECT_TRUE(mdlSystem::ShowWzdFile(false));
  EXPECT_EQ(windowShown, 1);  // shown at start-up too in server mode
  // Exactly one call, with 0.
  EXPECT_EQ(main_.openFileCalls, QList<int>{0});
  ASSERT_TRUE(gSys.DB && gSys.DB->IsOpen());
  EXPECT_EQ(gSys.DB->DBName, dataName_);

  // The data file's parameters, read the way a login reads them.
  RecordsetPtr parms = gSys.DB->OpenRs(QStringLiteral("Select * From Pub_ParmSet"));
  ASSERT_TRUE(parms) << gSys.DB->LastError().toStdString();
  // The stand-alone file gives the expected number of parameters, so the test needs no fixed
  // count. The assertion after it stops on -1 or 0, where comparing the counts would prove
  // nothing.
  const int shipped = SqliteCount(install.dataPath() + QStringLiteral("/tmpqx.sys"), "Pub_ParmSet");
  ASSERT_GT(shipped, 0);
  EXPECT_EQ(parms->RecordCount(), shipped);
  mdlSystem::LoadParmSet();
  int rows = 0;
  for (parms->MoveFirst(); !parms->Eof(); parms->MoveNext(), ++rows) {
    const QString code = parms->Value(QStringLiteral("Code")).toString();
    // Rows without a code are counted but not looked up.
    if (!code.isEmpty()) {
      EXPECT_TRUE(gParmDict.contains(code)) << code.toStdString();
    }
  }
  EXPECT_EQ(rows, shipped);
}

TEST_F(ServerStartTest, LaterStartsFindTheManagerDatabase) {
  // Puts the manager database in place from its script, so that the start has one to find.
  ASSERT_EQ(mdlSystem::DBRestoreDatabase(SysDataFile(QStringLiteral("pg/dbmng.sql")), gSys.DBProj, QString(), 1,
                                         false),
            QString());
  // Answers 2 without connecting a data file; only the manager connection is checked here.
  mdlSystem::SetWzdFileDialog([] { return 2; });
  EXPECT_TRUE(mdlSystem::ShowWzdFile(false));  // no question: the strict handler fails on any box
  EXPECT_EQ(gSys.DBMng->DBName, gSys.DBProj);
  EXPECT_TRUE(gSys.DBMng->IsOpen());
}

// Row 1001 tells the states apart: it holds "备份前" when the backup is made and "备份后" afterwards, so
// its text shows whether the database was replaced.
TEST_F(ServerStartTest, BackupAndRestoreReplaceTheDatabaseOnlyWhenTheyWork) {
  using mdlSystem::DBBackupDatabase;
  using mdlSystem::DBRestoreDatabase;
  const QString script = SysDataFile(QStringLiteral("pg/datafile.sql"));
  ASSERT_EQ(DBRestoreDatabase(script, dataName_, QString(), 1, false), QString());
  // Without replace an existing database is left alone.
  EXPECT_EQ(DBRestoreDatabase(script, dataName_, QString(), 1, false), "数据库已经存在!");

  auto db = connect(dataName_);
  ASSERT_TRUE(db->Execute(QStringLiteral("Insert Into Sys_Info (ID, Code, Name) Values (1001, 'k', N'备份前')")));
  // The blank, the apostrophe and the Chinese characters check that the path survives quoting on
  // its way to the backup and back.
  const QString file = install.root() + QStringLiteral("/备份 it's.bak");
  EXPECT_EQ(DBBackupDatabase(file, dataName_, *db, false), QString());
  QFile archive(file);
  ASSERT_TRUE(archive.open(QIODevice::ReadOnly));
  // "PGDMP" is the signature at the start of a pg_dump custom-format archive.
  EXPECT_EQ(archive.read(5), "PGDMP");
  archive.close();
  EXPECT_FALSE(QFile::exists(file + QStringLiteral(".part")));

  ASSERT_TRUE(db->Execute(QStringLiteral("Update Sys_Info Set Name = N'备份后' Where ID = 1001")));
  // A file that is no backup: refused, and the database stays as it was.
  const QString garbage = install.root() + QStringLiteral("/garbage.bak");
  {
    QFile f(garbage);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Starts with the proper signature, so a check of the first five bytes alone would let it
    // through.
    f.write("PGDMP this is not an archive");
  }
  EXPECT_NE(DBRestoreDatabase(garbage, dataName_, QString(), 1, true), QString());
  EXPECT_EQ(scalar(*db, QStringLiteral("Select Name From Sys_Info Where ID = 1001")), "备份后");
  // The failed restore must not leave a database with this suffix behind.
  EXPECT_FALSE(PgDatabaseExists(dataName_ + QStringLiteral("_qxrestore")));
  EXPECT_NE(DBRestoreDatabase(install.root() + QStringLiteral("/missing.bak"), dataName_, QString(), 1, true),
            QString());

  // The restore ends the other sessions of the database (db is one) and replaces it.
  EXPECT_EQ(DBRestoreDatabase(file, dataName_, QString(), 1, true), QString());
  // The old link's session ended with the replaced database, so its query must fail; reading the
  // restored row takes a new connection.
  EXPECT_TRUE(scalar(*db, QStringLiteral("Select Name From Sys_Info Where ID = 1001")).startsWith(QLatin1String("<error")));
  auto again = connect(dataName_);
  EXPECT_EQ(scalar(*again, QStringLiteral("Select Name From Sys_Info Where ID = 1001")), "备份前");

  // The same backup under another name.
  EXPECT_EQ(DBRestoreDatabase(file, dataName_ + QStringLiteral("_copy"), QString(), 1, false), QString());
  // TearDown drops this third database as well.
  auto copy = connect(dataName_ + QStringLiteral("_copy"));
  EXPECT_EQ(scalar(*copy, QStringLiteral("Select Name From Sys_Info Where ID = 1001")), "备份前");
}

}  // namespace
