// Server data files made from earlier builds' scripts, and a server manager database missing a
// column, upgraded to this build's scripts with every row kept.
#include <gtest/gtest.h>

#include "app/mdlUpgrade.h"
#include "support/UpgradeFixture.h"
#include "platform/db/DataLink.h"
#include "support/PgFixture.h"

using namespace upgradetest;
using mdlUpgrade::DbKind;
using mdlUpgrade::State;

namespace {

// Each test makes a scratch database of its own from the build named by the parameter, so the
// tests share no rows and can run in any order.
class UpgradeServerTest : public ::testing::TestWithParam<QString> {
 protected:
  void SetUp() override { QX_REQUIRE_PG_SERVER(); }
};

TEST_P(UpgradeServerTest, AnEarlierBuildsServerFileGetsTheShippedStructureAndKeepsItsRows) {
  PgScratchDb scratch(QStringLiteral("upgold"));
  ASSERT_EQ(scratch.error(), QString());
  // A connection apart from db: it fills the old file and later reads the results, so the checks
  // see only what the upgrade has committed, not what db's own session might still hold open.
  PgScratchConn conn(scratch.name());
  ASSERT_EQ(conn.exec(FixtureText(GetParam(), QStringLiteral("datafile.pg.sql"))), QString());
  // The structure script has to run first, because these inserts need its tables.
  ASSERT_EQ(conn.exec(FixtureText(GetParam(), QStringLiteral("userrows.sql"))), QString());
  // Taken before the upgrade and compared as text with the same query afterwards. Order By is
  // needed because PostgreSQL promises no row order without it, and updated rows may move.
  const QString before = conn.rows(QStringLiteral("Select ID, GroupID, Code, Name, Birthday From RS_Employee Order By ID"));

  DataLink db;
  PgServer::FromEnvironment().pointAt(db, scratch.name());
  ASSERT_TRUE(db.Open()) << db.LastError().toStdString();
  const QString shipped = ShippedFile(QStringLiteral("pg/datafile.sql"));
  // Makes sure the old script really lags behind; were the file Current already, the checks below
  // would prove nothing about the upgrade.
  ASSERT_EQ(mdlUpgrade::Compare(db, DbKind::DataFile, shipped).state, State::Older);
  mdlUpgrade::Result r;
  ASSERT_TRUE(mdlUpgrade::Upgrade(db, DbKind::DataFile, &r, shipped)) << r.failure.toStdString();

  EXPECT_EQ(conn.rows(QStringLiteral("Select ID, GroupID, Code, Name, Birthday From RS_Employee Order By ID")), before);
  // A fourth group would mean that the upgrade had added rows to the department tree the file
  // already had.
  EXPECT_EQ(conn.rows(QStringLiteral("Select Count(*) From RS_EmpGroup")), QStringLiteral("3"));
  EXPECT_EQ(conn.rows(QStringLiteral("Select Code From Pub_ParmSet Where ID=900")), QStringLiteral("UserOwnCode"));
  // The attachment, flow and approval rows are expected of this build only. rows() puts a comma
  // between columns and "|" between rows, so each text here is a single row.
  if (GetParam() == QLatin1String("middle")) {
    EXPECT_EQ(conn.rows(QStringLiteral("Select FileName, Cont From RS_EmpFJ")), QStringLiteral("合同.pdf,劳动合同"));
    EXPECT_EQ(conn.rows(QStringLiteral("Select Name, Remark From OA_FlowList Where ID=1")), QStringLiteral("员工转正,用户自设"));
    EXPECT_EQ(conn.rows(QStringLiteral("Select AuthStepName, BillMan From OA_FlowAuthList")), QStringLiteral("部门审批,Admin"));
    EXPECT_EQ(conn.rows(QStringLiteral("Select AuthResult From OA_AUTH")), QStringLiteral("同意"));
  }
  EXPECT_EQ(conn.rows(QStringLiteral("Select ID, ParentID, Name From Pub_CusGroup")), QStringLiteral("1,0,所有"));
  EXPECT_EQ(conn.rows(QStringLiteral("Select Name From Sys_Roles Where ID=5")), QStringLiteral("商品资料"));
  // A recorded release above this build's makes a file Newer and the upgrade refuse it, so the
  // number has to end exactly at the shipped one.
  EXPECT_EQ(conn.rows(QStringLiteral("Select Max(RelNo) From Sys_SchemaRel")), QString::number(ShippedRelease()));
  EXPECT_EQ(conn.rows(QStringLiteral("Select Count(*) From v_RS_DeptRoll Where ObjID=1")), QStringLiteral("2"));
  // The filter is the table's name alone, so a second list entry for JXC_CK would add another row
  // to the text and fail.
  EXPECT_EQ(conn.rows(QStringLiteral("Select Name, tblName, GridType From Pub_TypeList Where tblName='JXC_CK'")),
            QStringLiteral("仓库,JXC_CK,13"));

  EXPECT_EQ(mdlUpgrade::Compare(db, DbKind::DataFile, shipped).state, State::Current);
  // The same r is passed again on purpose: the first run's steps must not linger in it, and a run
  // with nothing to do still returns true.
  ASSERT_TRUE(mdlUpgrade::Upgrade(db, DbKind::DataFile, &r, shipped));
  EXPECT_TRUE(r.steps.isEmpty());
}

// A member card's state that an earlier build declared a whole number becomes a text: every
// number or nothing reads "可用", and a new card is usable.
TEST_P(UpgradeServerTest, MemberCardStatesBecomeTexts) {
  // The skip leaves the test before a scratch database is made.
  if (GetParam() != QLatin1String("middle")) GTEST_SKIP() << "the earliest build had no member table";
  PgScratchDb scratch(QStringLiteral("upgcard"));
  ASSERT_EQ(scratch.error(), QString());
  PgScratchConn conn(scratch.name());
  ASSERT_EQ(conn.exec(FixtureText(GetParam(), QStringLiteral("datafile.pg.sql"))), QString());
  // Covers zero, another number and nothing. A state written as text, which the SQLite test also
  // tries, cannot be stored in a whole-number column of PostgreSQL.
  ASSERT_EQ(conn.exec(QStringLiteral("Insert Into Member (ID, Code, UseFlag) Values (1, 'C1', 0), (2, 'C2', 1), (3, 'C3', NULL)")),
            QString());
  DataLink db;
  PgServer::FromEnvironment().pointAt(db, scratch.name());
  ASSERT_TRUE(db.Open()) << db.LastError().toStdString();
  const QString shipped = ShippedFile(QStringLiteral("pg/datafile.sql"));
  mdlUpgrade::Result r;
  ASSERT_TRUE(mdlUpgrade::Upgrade(db, DbKind::DataFile, &r, shipped)) << r.failure.toStdString();
  EXPECT_TRUE(r.steps.contains(QStringLiteral("会员卡状态改为文字 Member.UseFlag")));
  EXPECT_EQ(conn.rows(QStringLiteral("Select Code, UseFlag From Member Order By ID")).toStdString(), "C1,可用|C2,可用|C3,可用");
  // UseFlag is left out so that the converted column's default has to supply the state.
  ASSERT_EQ(conn.exec(QStringLiteral("Insert Into Member (ID, Code) Values (4, 'C4')")), QString());
  EXPECT_EQ(conn.rows(QStringLiteral("Select UseFlag From Member Where ID=4")), QStringLiteral("可用"));
  // PostgreSQL folds unquoted names to lower case, hence 'member' and 'useflag'. udt_name is asked
  // because data_type reads only USER-DEFINED for an extension's type such as citext.
  EXPECT_EQ(conn.rows(QStringLiteral("Select udt_name From information_schema.columns Where table_name='member' And "
                                     "column_name='useflag'")),
            QStringLiteral("citext"));
  // citext takes no length of its own, so a limit needs a separate check. The 51 characters must
  // be refused, which shows as a non-empty error text.
  EXPECT_NE(conn.exec(QStringLiteral("Update Member Set UseFlag=repeat('x', 51) Where ID=4")), QString()) << "the length check";
}

INSTANTIATE_TEST_SUITE_P(EarlierBuilds, UpgradeServerTest, ::testing::ValuesIn(Builds()),
                         [](const auto& info) { return info.param.toStdString(); });

TEST(UpgradeServerManagerTest, AManagerDatabaseGetsAColumnItLacks) {
  QX_REQUIRE_PG_SERVER();
  PgScratchDb scratch(QStringLiteral("upgmng"));
  ASSERT_EQ(scratch.error(), QString());
  PgScratchConn conn(scratch.name());
  ASSERT_EQ(conn.exec(PgReadText(ShippedFile(QStringLiteral("pg/dbmng.sql")))), QString());
  // The database starts from this build's own script, so the dropped column is its one difference.
  // The row goes in after the drop and therefore exists before the upgrade adds IsDft.
  ASSERT_EQ(conn.exec(QStringLiteral("Alter Table DBList Drop Column IsDft;"
                                     "Insert Into DBList (DBName, ChineseName) Values ('qx1', '一公司')")),
            QString());
  DataLink db;
  PgServer::FromEnvironment().pointAt(db, scratch.name());
  ASSERT_TRUE(db.Open());
  const QString shipped = ShippedFile(QStringLiteral("pg/dbmng.sql"));
  const mdlUpgrade::Result before = mdlUpgrade::Compare(db, DbKind::Manager, shipped);
  // Equality, not contains: any further entry would be a false difference in a database just made
  // from the shipped script.
  EXPECT_EQ(before.differences, QStringList{QStringLiteral("列 DBList.IsDft")});
  mdlUpgrade::Result r;
  ASSERT_TRUE(mdlUpgrade::Upgrade(db, DbKind::Manager, &r, shipped)) << r.failure.toStdString();
  // The row that was there before the column reads 0 in it, and its names are unchanged.
  EXPECT_EQ(conn.rows(QStringLiteral("Select DBName, ChineseName, IsDft From DBList")), QStringLiteral("qx1,一公司,0"));
  EXPECT_EQ(mdlUpgrade::Compare(db, DbKind::Manager, shipped).state, State::Current);
}

}  // namespace
