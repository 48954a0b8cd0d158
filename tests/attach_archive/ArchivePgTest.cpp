// The folder import and the archive search on the server edition (runs when QX_PG_HOST/QX_PG_PORT
// name a PostgreSQL server; skipped otherwise).
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include "common/ErrorTrap.h"
#include "platform/db/SqlQuote.h"
#include "attach/dlgDAFind.h"
#include "attach/dlgDAImp.h"
#include "attach_archive/ArchiveSupport.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "support/PgFixture.h"
#include "support/TempInstall.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlParm.h"

namespace {

// Checks on a PostgreSQL server that a quote and a percent sign in file names survive the folder
// import and are then found as plain text. SetUp rebuilds the employee and archive tables for each
// test, and TearDown drops them and resets the globals. The test imports two look-alike names
// through the dialog, then queries the stored rows with the condition that the search dialog
// builds.
class ArchivePgTest : public PgTest {
 protected:
  void SetUp() override {
    PgTest::SetUp();
    // The base SetUp can skip or fail without leaving this function, so the check keeps the table
    // work from running then.
    if (IsSkipped() || HasFatalFailure()) return;
    resetProgramState();
    connectProgramDb();
    ASSERT_TRUE(PgFixtureExec(QStringLiteral(
        "DROP TABLE IF EXISTS T_PgDA; DROP TABLE IF EXISTS RS_Employee; "
        "CREATE TABLE RS_Employee (ID integer PRIMARY KEY, Code varchar(20), GZBankNumber varchar(20)); "
        "INSERT INTO RS_Employee VALUES (37, '20230001', '62220000001'); "
        "CREATE TABLE T_PgDA (ID integer PRIMARY KEY, ObjID integer, Cont varchar(50), FilePath text, "
        "FileName varchar(255), FileExt varchar(50), NoteF text);")));
  }
  void TearDown() override {
    // TearDown also runs after a skipped SetUp, when there may be no connection to drop the tables
    // through.
    if (gSys.DB) PgFixtureExec(QStringLiteral("DROP TABLE IF EXISTS T_PgDA; DROP TABLE IF EXISTS RS_Employee"));
    ResetSysGlobals();
    ResetParmGlobals();
    PgTest::TearDown();
  }

  TempInstall install;
  std::vector<ErrorRecord> errors;
  ErrorRecorder recorder_{errors};
  ModalDriver modal;
};

TEST_F(ArchivePgTest, ImportsAQuotedNameAndFindsItLiterally) {
  const QString src = install.root() + QStringLiteral("/scan"), dst = install.root() + QStringLiteral("/store");
  QDir().mkpath(src);
  QDir().mkpath(dst);
  // The second name has 0 where the first has its percent sign, so 100% taken as a pattern would
  // match both.
  for (const char* name : {"20230001_O'Brien 100%.pdf", "20230001_OXBrien 1000.pdf"}) {
    QFile f(src + QLatin1Char('/') + QString::fromUtf8(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
  }
  dlgDAImp imp;
  RunFolderImport(imp, QStringLiteral("T_PgDA"), src, dst, modal);
  EXPECT_EQ(PgFixtureScalar(QStringLiteral("SELECT count(*) FROM T_PgDA WHERE ObjID=37")), QStringLiteral("2"));

  // string_agg joins the matching names with a bar, so an unwanted second match changes the
  // result.
  for (const QString& text : {QStringLiteral("O'Brien"), QStringLiteral("100%")})
    EXPECT_EQ(PgFixtureScalar(QStringLiteral("SELECT string_agg(FileName, '|') FROM T_PgDA WHERE ") +
                              dlgDAFind::BuildFindCondition(text)),
              QStringLiteral("20230001_O'Brien 100%"))
        << text.toStdString();
}

}  // namespace
