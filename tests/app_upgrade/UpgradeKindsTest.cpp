// The further bill kinds of the partners' pages reach files of earlier builds through the
// upgrade: the pages, the kinds' list grids, header layouts and templates in the configuration,
// the purchase requests' approval flow in the data file (both engines).
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/mdlUpgrade.h"
#include "platform/db/DataLink.h"
#include "support/InstallDbs.h"
#include "support/PgFixture.h"
#include "support/UpgradeFixture.h"

using namespace upgradetest;
using mdlUpgrade::DbKind;
using mdlUpgrade::State;

namespace {

// The kinds' rows as the builds before these pages shipped them: no list grid, layout or
// template. Kind 46's template was then changed by the user.
const char* kEarlierKinds =
    "Insert Into OrderList (ID, OrderType, Name, Caption, GridType, ChildGridType, BusinessType, InOutType, "
    "RelGridType, SoftID, ParentID, IsHide, OrderNo, PreCode, Format, RptFileName, ParentPath) Values "
    "(44, 44, '零售单', '零售单', 0, 121, 2, -1, 0, 0, 0, 0, 13, 'LSD', 'yyyymmdd', '', ''),"
    "(46, 46, '会员消费单', '会员消费单', 0, 121, 2, -1, 0, 0, 0, 0, 15, 'HYXF', 'yyyymmdd', '会员小票', '');";

// The parameter is an earlier build's name, handed to MakeOldFile. The fixture holds no state, so
// each run makes its own file in a temporary folder.
class UpgradeKindsConfigTest : public ::testing::TestWithParam<QString> {};

TEST_P(UpgradeKindsConfigTest, ThePagesAndTheKindsLayoutsReachTheFileAndTheUsersTemplateStays) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("qxcfg.sys"));
  // MakeOldFile and ExecOnFile hand back an error text that is empty on success, hence the
  // comparison with QString(). The kinds' rows go in before db opens the file, so the upgrade
  // meets them as rows that were already there.
  ASSERT_EQ(MakeOldFile(path, GetParam(), QStringLiteral("qxcfg"), false), QString());
  ASSERT_EQ(ExecOnFile(path, QString::fromUtf8(kEarlierKinds)), QString());
  DataLink db;
  db.DBSource = path;
  ASSERT_TRUE(db.Open());
  const QString shipped = ShippedFile(QStringLiteral("qxcfg.ship"));
  mdlUpgrade::Result r;
  ASSERT_TRUE(mdlUpgrade::Upgrade(db, DbKind::Config, &r, shipped)) << r.failure.toStdString();

  // QLatin1String reads the bytes as Latin-1, so the SQL passed here must stay plain ASCII;
  // Chinese text belongs in the expected lists only.
  const auto column = [&](const char* sql) { return testdb::Column(db, QLatin1String(sql)); };
  EXPECT_EQ(column("Select TabCaption From TabPropInfo Where SoftID=3 Order By OrderNo"),
            (QStringList{"基本信息", "会员消费单", "缴费记录", "备注"}));
  // The order is by ID, not by the order of the In list: 108 to 110 come first (采购计划单 to 采购申请单),
  // then 208 to 212 (销售报价单 to 生产订单).
  EXPECT_EQ(column("Select TabCaption || '|' || OrderType From TabPropInfo Where ID In (208, 209, 210, 211, 212, 108, "
                   "109, 110) Order By ID"),
            (QStringList{"采购计划单|4", "物资需求单|5", "采购申请单|9", "销售报价单|3", "零售单|44", "代销单|45",
                         "销售单|48", "生产订单|6"}));
  // The earlier row of kind 44 takes the shipped list grid, layout and template; kind 46 keeps
  // the user's template and takes the rest.
  EXPECT_EQ(column("Select ID || '|' || GridType || '|' || Rows || '|' || Cols || '|' || RptFileName || '|' || "
                   "ParentPath From OrderList Where ID In (3, 9, 44, 46, 51) Order By ID"),
            (QStringList{"3|141|3|6|销售单据|单据", "9|141|3|6|采购单据|单据", "44|142|3|6|销售单据|单据",
                         "46|142|3|6|会员小票|单据", "51|142|3|6|销售单据|单据"}));
  // The whole list is compared, so a second kept value fails the test. Kind 44's template goes
  // from '' to 销售单据 and GridType from 0 to 142 without being listed; only kind 46's 会员小票 is
  // reported.
  EXPECT_EQ(r.kept, QStringList{QStringLiteral("OrderList [ID=46] RptFileName")});
  EXPECT_EQ(
      column("Select Title From OrderField Where ObjID=46 Order By ID"),
      (QStringList{"单据编号", "日期", "会员卡号", "会员姓名", "出货仓库", "业务员", "折扣", "合计金额", "备注"}));
  EXPECT_EQ(column("Select FileName From OrderDftRpt Where ObjID In (4, 48) Order By ObjID"),
            (QStringList{"采购单据", "销售单据"}));
  // Two keys and two grids could match four rows. Two are expected, one in each grid, so a date
  // column that turns up in the other grid as well fails here.
  EXPECT_EQ(column("Select GridType || '|' || Caption || '|' || DataType From GridDisp Where Key In ('XQDate', "
                   "'ExpDate') And GridType In (120, 121) Order By GridType"),
            (QStringList{"120|需求日期|7", "121|有效期|7"}));
  EXPECT_EQ(column("Select Field From DBTblField Where GridType=3020 Order By ID"),
            (QStringList{"JFDate", "JFValue", "JF", "EmpMan", "Remark"}));
  // The kept template of kind 46 still differs from the shipped one, yet the file must count as
  // Current: a value the user changed does not leave the file due for another upgrade.
  EXPECT_EQ(mdlUpgrade::Compare(db, DbKind::Config, shipped).state, State::Current);
}

// The build's name becomes the test's suffix, so it must be unique and hold only letters, digits
// and underscores, as gtest demands.
INSTANTIATE_TEST_SUITE_P(EarlierBuilds, UpgradeKindsConfigTest, ::testing::ValuesIn(Builds()),
                         [](const auto& info) { return info.param.toStdString(); });

// The flow rows of the data file, as "name|document type|step|signer".
const char* kFlowSql =
    "Select L.Name || '|' || L.DBID || '|' || S.Name || '|' || S.AuthManList From OA_FlowList L Inner Join "
    "OA_FlowStep S On S.ObjID=L.ID Where L.DBID=141 Order By S.StepNo";

class UpgradeKindsDataFileTest : public ::testing::TestWithParam<QString> {};

TEST_P(UpgradeKindsDataFileTest, TheRequestsApprovalFlowReachesAStandAloneFile) {
  QTemporaryDir dir;
  // Declared after dir and so destroyed before it: the link is gone when QTemporaryDir deletes the
  // folder with the file.
  DataLink db;
  ASSERT_EQ(UpgradedOldDataFile(dir.filePath(QStringLiteral("old.sys")), GetParam(), db), QString());
  // The inner join gives one row for each step, so a flow that arrived without its step would
  // yield nothing, and a doubled flow or step would yield a second row.
  EXPECT_EQ(testdb::Column(db, QLatin1String(kFlowSql)), QStringList{QStringLiteral("采购申请审批|141|审批|Admin")});
  // Flow 1 is expected for this build only. It must still be the staff one, which shows that the
  // purchase requests' flow did not take over its row.
  if (GetParam() == QLatin1String("middle"))
    EXPECT_EQ(testdb::Column(db, QStringLiteral("Select Name From OA_FlowList Where ID=1")),
              QStringList{QStringLiteral("员工转正")});
}

INSTANTIATE_TEST_SUITE_P(EarlierBuilds, UpgradeKindsDataFileTest, ::testing::ValuesIn(Builds()),
                         [](const auto& info) { return info.param.toStdString(); });

class UpgradeKindsServerTest : public ::testing::TestWithParam<QString> {
 protected:
  // gtest does not run a test's body after a skip or fatal failure in SetUp, so the server check
  // stands here once for the suite.
  void SetUp() override { QX_REQUIRE_PG_SERVER(); }
};

TEST_P(UpgradeKindsServerTest, TheRequestsApprovalFlowReachesAServerFile) {
  // Must outlive db, so it is declared first: PostgreSQL does not drop a database while a
  // connection to it is open.
  PgScratchDb scratch(QStringLiteral("upgkinds"));
  ASSERT_EQ(scratch.error(), QString());
  DataLink db;
  ASSERT_EQ(OpenOldServerDataFile(scratch.name(), GetParam(), db), QString());
  const QString shipped = ShippedFile(QStringLiteral("pg/datafile.sql"));
  mdlUpgrade::Result r;
  ASSERT_TRUE(mdlUpgrade::Upgrade(db, DbKind::DataFile, &r, shipped)) << r.failure.toStdString();
  // The same query serves both engines: PostgreSQL's || needs text on at least one side, which the
  // '|' between the columns provides for DBID.
  EXPECT_EQ(testdb::Column(db, QLatin1String(kFlowSql)), QStringList{QStringLiteral("采购申请审批|141|审批|Admin")});
}

INSTANTIATE_TEST_SUITE_P(EarlierBuilds, UpgradeKindsServerTest, ::testing::ValuesIn(Builds()),
                         [](const auto& info) { return info.param.toStdString(); });

}  // namespace
