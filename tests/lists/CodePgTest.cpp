// Two users of one server database asking for the next code before either has saved a record.
#include <gtest/gtest.h>

#include <memory>

#include "lists/mdlCode.h"
#include "platform/db/DataLink.h"
#include "platform/db/TransScope.h"
#include "support/PgFixture.h"
#include "system/mdlNewID.h"
#include "system/SysGlobals.h"

namespace {

class CodePgTest : public PgTest {
 protected:
  ~CodePgTest() override { ResetSysGlobals(); }
};

TEST_F(CodePgTest, TwoUsersAskingBeforeEitherSavesGetDifferentCodes) {
  ASSERT_TRUE(PgFixtureExec(QStringLiteral(
      "Drop Table If Exists CodeRace; Drop Table If Exists Sys_CodeReserve;"
      "Create Table CodeRace (ID int primary key, Code varchar(50));"
      "Insert Into CodeRace Values (1, 'A0001');"
      "Create Table Sys_CodeReserve (ID serial primary key, TableName varchar(64) not null,"
      " FieldName varchar(64) not null, Code varchar(255) not null,"
      " ReserveTime timestamp default current_timestamp);"
      "Create Unique Index IX_CodeRace_Reserve On Sys_CodeReserve (TableName, FieldName, Code)")));
  auto first = std::make_shared<DataLink>();
  auto second = std::make_shared<DataLink>();
  connect(*first);
  connect(*second);
  QString date;
  gSys.DB = first;
  const QString a = mdlSystem::GetOrderCode("Code", "CodeRace", "", 0, "A", "0000", date);
  gSys.DB = second;
  const QString b = mdlSystem::GetOrderCode("Code", "CodeRace", "", 0, "A", "0000", date);
  EXPECT_FALSE(a.isEmpty());
  EXPECT_FALSE(b.isEmpty());
  EXPECT_NE(a, b) << a.toStdString();
  EXPECT_EQ(PgFixtureScalar(QStringLiteral("Select count(*) From Sys_CodeReserve")), QStringLiteral("2"));
  PgFixtureExec(QStringLiteral("Drop Table CodeRace; Drop Table Sys_CodeReserve"));
}

// Codes past the largest stored one that are stored already (written with fewer digits, they
// sort below it; a column that ignores case counts "a0033" as "A0033") or held by bills still
// being written, more of them than one look weighs: the
// walk steps over all of them and holds the first free code, in a few looks.
TEST_F(CodePgTest, AskingStepsOverEveryStoredAndHeldCode) {
  ASSERT_TRUE(PgFixtureExec(QStringLiteral(
      "Drop Table If Exists CodeRace; Drop Table If Exists Sys_CodeReserve;"
      "Create Table CodeRace (ID int primary key, Code citext);"
      "Create Index IX_CodeRace_Code On CodeRace (Code);"
      "Insert Into CodeRace Values (1, 'A9'), (2, 'A0010'), (3, 'a0033');"
      "Create Table Sys_CodeReserve (ID serial primary key, TableName citext not null,"
      " FieldName citext not null, Code citext not null,"
      " ReserveTime timestamp default current_timestamp);"
      "Create Unique Index IX_CodeRace_Reserve On Sys_CodeReserve (TableName, FieldName, Code);"
      "Insert Into Sys_CodeReserve (TableName, FieldName, Code)"
      " Select 'CodeRace', 'Code', 'A' || lpad(i::text, 4, '0') From generate_series(11, 32) i;"
      "Insert Into Sys_CodeReserve (TableName, FieldName, Code) Values ('CodeRace', 'Code', 'A0034'),"
      " ('Other', 'Code', 'A0035')")));
  auto link = std::make_shared<DataLink>();
  connect(*link);
  gSys.DB = link;
  QString date;
  EXPECT_EQ(mdlSystem::GetOrderCode("Code", "CodeRace", "", 0, "A", "0000", date), QStringLiteral("A0035"));
  // Asked again (the session knows the tables now): not two round trips for each of the 26
  // codes stepped over. With twenty clerks numbering at once, those were most of a new bill's
  // exchanges with the server.
  const quint64 before = link->RoundTrips();
  EXPECT_EQ(mdlSystem::GetOrderCode("Code", "CodeRace", "", 0, "A", "0000", date), QStringLiteral("A0036"));
  EXPECT_LE(link->RoundTrips() - before, 8u);
  EXPECT_EQ(PgFixtureScalar(QStringLiteral("Select count(*) From Sys_CodeReserve Where Code = 'A0035'")),
            QStringLiteral("2"));
  PgFixtureExec(QStringLiteral("Drop Table CodeRace; Drop Table Sys_CodeReserve"));
}

// A code held by a bill still being written (its lock held to the end of that bill's
// transaction) and a draw of new IDs from a table's counter (its lock held for the moment of the
// draw) whose names hash to the same number: the two locks are of different kinds, so the draw
// goes on at once and the code stays held. The table and the code are chosen for their names'
// equal hashes.
TEST_F(CodePgTest, ADrawOfIdsDoesNotWaitForACodeHeldUnderTheSameHash) {
  const QString codeKey = QStringLiteral("codehold.code.k1424780001");
  const QString counter = QStringLiteral("qx_newid_hc69509_id");
  if (PgFixtureScalar(QStringLiteral("Select (hashtext('%1') = hashtext('%2'))::int").arg(codeKey, counter)) != QStringLiteral("1"))
    GTEST_SKIP() << "this server hashes the two names apart";
  ASSERT_TRUE(PgFixtureExec(QStringLiteral(
      "Drop Table If Exists CodeHold; Drop Table If Exists HC69509; Drop Table If Exists Sys_CodeReserve;"
      "Create Table CodeHold (ID int primary key, Code varchar(50)); Create Table HC69509 (ID int primary key);"
      "Create Table Sys_CodeReserve (ID serial primary key, TableName varchar(64) not null,"
      " FieldName varchar(64) not null, Code varchar(255) not null,"
      " ReserveTime timestamp default current_timestamp);"
      "Create Unique Index IX_CodeHold_Reserve On Sys_CodeReserve (TableName, FieldName, Code)")));
  auto holder = std::make_shared<DataLink>();
  connect(*holder);
  DataLink drawer;
  connect(drawer);
  ASSERT_TRUE(drawer.Execute(QStringLiteral("Set lock_timeout = '500ms'")));
  ASSERT_EQ(mdlIndex::GetNewID(drawer, QStringLiteral("HC69509")), 1);  // the counter is made
  {
    TransScope t(*holder);
    ASSERT_TRUE(t.Active());
    gSys.DB = holder;
    QString date;
    ASSERT_EQ(mdlSystem::GetOrderCode("Code", "CodeHold", "", 0, "K142478", "0000", date), QStringLiteral("K1424780001"));
    qint32 id = 0;
    EXPECT_NO_THROW(id = mdlIndex::GetNewID(drawer, QStringLiteral("HC69509")));
    EXPECT_EQ(id, 2);
  }
  gSys.DB.reset();
  PgFixtureExec(QStringLiteral("Drop Table CodeHold; Drop Table HC69509; Drop Table Sys_CodeReserve"));
}

}  // namespace
