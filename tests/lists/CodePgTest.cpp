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

}  // namespace
