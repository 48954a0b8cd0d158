// Two users of one server database asking for the next code before either has saved a record.
#include <gtest/gtest.h>

#include <memory>

#include "lists/mdlCode.h"
#include "platform/db/DataLink.h"
#include "support/PgFixture.h"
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

}  // namespace
