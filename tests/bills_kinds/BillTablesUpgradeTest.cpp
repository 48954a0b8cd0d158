// Data files of earlier builds, on both engines, upgraded: they get the bill tables, the bill
// columns of JXC_IOCK, one bill per code and the movement views that join lines by code.
#include <gtest/gtest.h>

#include <QFile>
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

// What an upgraded file must offer the bill rules, whichever engine holds it.
void ExpectBillStructure(DataLink& db) {
  // The trace names the missing table, since one expectation serves the whole list.
  for (const char* t : {"JXC_Order", "JXC_OrderCJB", "JXC_SFB", "JXC_SFDetail", "JXC_SQD", "JXC_SQDetail", "JXC_OrderAuth",
                        "Pub_SFType", "TP_OrderCode", "CW_Cert", "CW_CertDetail", "CW_SubjectNew", "SC_JHD", "SC_JGD",
                        "SC_JGDetail", "SC_FYD", "SC_FYDetail", "SC_YSD", "SC_YSDetail", "SC_BOM", "Pub_VenGroup"})
    EXPECT_TRUE(db.IsExistTable(QLatin1String(t))) << t;
  for (const char* v : {"v_cjio", "v_cjkc", "v_cjdd", "v_JXC_SQDetail"}) EXPECT_TRUE(db.IsExistView(QLatin1String(v))) << v;
  // The statement names the bill columns, so a file that lacks one of them cannot take the row.
  // The line and view checks below build on this header.
  testdb::Exec(db, QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, Code, OrderCaption, TotalSumHK, YHMoney, FlagE, "
                                  "FlagF, ZZCXType, AuthStatus) Values (901, 31, 'UP-1', '采购入库', 10, 1, 0, 0, 0, '')"));
  // ID and OrderType differ from the first bill and the code differs only in case, yet the insert
  // must fail: a code is unique across the kinds and without regard to case.
  EXPECT_FALSE(db.ExecuteBound(QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, Code) Values (902, 41, 'up-1')"), {}));
  // ObjID is 0 while the header's ID is 901, so BillCode is the one value that ties this line to
  // its bill. A view that still joined by ID would show nothing for it.
  testdb::Exec(db, QStringLiteral("Insert Into JXC_IOCKCJB (ID, ObjID, BillCode, CKName, CLCode, Amount, IOType, EditFlag) "
                                  "Values (901, 0, 'UP-1', '总仓', 'A01', 4, 1, 0)"));
  // The caption was stored in the header alone, the goods code and amount in the line alone, so
  // this row proves the join.
  EXPECT_EQ(testdb::Rows(db, QStringLiteral("Select Code, OrderCaption, CLCode, Amount From v_cjio Where Code='UP-1'")),
            QStringList{QStringLiteral("UP-1|采购入库|A01|4")});
  // One receipt of 4 with IOType 1 gives 4 * 1 = 4. The sum has no filter on the bill, so the
  // earlier file must hold no movement of A01 of its own.
  EXPECT_EQ(testdb::Rows(db, QStringLiteral("Select Sum(Amount*IOType) From v_cjkc Where CLCode='A01'")), QStringList{"4"});
  // The whole table is compared: the upgrade must bring this one row and no second one.
  EXPECT_EQ(testdb::Rows(db, QStringLiteral("Select Name From Pub_VenGroup")), QStringList{QStringLiteral("所有")});
  EXPECT_EQ(testdb::Rows(db, QStringLiteral("Select Count(*) From Pub_SFType Where SKType=0 And FKType=0 And TKType=0")),
            QStringList{"1"});
}

// The parameter is the name of the earlier build whose data file is made and upgraded.
class BillTablesUpgradeTest : public ::testing::TestWithParam<QString> {};

TEST_P(BillTablesUpgradeTest, AnEarlierDataFileGetsTheBillTablesAndViews) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("old.sys"));
  // MakeOldFile answers with an error text, and an empty one means the file was made. The
  // assertion stops here because the rest needs that file.
  ASSERT_EQ(MakeOldFile(path, GetParam(), QStringLiteral("datafile"), true), QString());
  DataLink db;
  db.DBSource = path;
  ASSERT_TRUE(db.Open()) << db.LastError().toStdString();
  // The shipped file is both the model for the upgrade and the measure for the comparison at the
  // end.
  const QString shipped = ShippedFile(QStringLiteral("tmpqx.sys"));
  mdlUpgrade::Result r;
  ASSERT_TRUE(mdlUpgrade::Upgrade(db, DbKind::DataFile, &r, shipped)) << r.failure.toStdString();
  // The step list shows that this run created the table. Its mere presence, checked next, would
  // not tell that.
  EXPECT_TRUE(r.steps.contains(QStringLiteral("新表 JXC_Order"))) << r.steps.join(", ").toStdString();
  ExpectBillStructure(db);
  // The comparison comes after the test rows were written, so added data must not make a file
  // count as out of date.
  EXPECT_EQ(mdlUpgrade::Compare(db, DbKind::DataFile, shipped).state, State::Current);
}

TEST_P(BillTablesUpgradeTest, AnEarlierServerDataFileGetsTheBillTablesAndViews) {
  QX_REQUIRE_PG_SERVER();
  PgScratchDb scratch(QStringLiteral("upgbills"));
  ASSERT_EQ(scratch.error(), QString());
  DataLink db;
  // The link is passed in unopened and comes back connected to the scratch database, filled as the
  // given build left it.
  ASSERT_EQ(OpenOldServerDataFile(scratch.name(), GetParam(), db), QString());
  const QString shipped = ShippedFile(QStringLiteral("pg/datafile.sql"));
  // The views changed, so the file is offered the upgrade even where its tables would do.
  ASSERT_EQ(mdlUpgrade::Compare(db, DbKind::DataFile, shipped).state, State::Older);
  mdlUpgrade::Result r;
  ASSERT_TRUE(mdlUpgrade::Upgrade(db, DbKind::DataFile, &r, shipped)) << r.failure.toStdString();
  ExpectBillStructure(db);
  EXPECT_EQ(mdlUpgrade::Compare(db, DbKind::DataFile, shipped).state, State::Current);
}

// A configuration of the build before the bill kinds (this one without them, at the release
// before) gets them, and the user's own kind row stays as the user made it.
TEST(BillKindsUpgradeTest, AnEarlierConfigurationGetsTheBillKinds) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("qxcfg.sys"));
  // The test works on a copy, because the shipped file is needed unchanged as the model below.
  ASSERT_TRUE(QFile::copy(ShippedFile(QStringLiteral("qxcfg.ship")), path));
  // QFile::copy carries the permissions over, so a copy of a read-only file could not be written
  // without this.
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  // All kinds are removed and the release number goes back by one, 5 becoming 4 for instance. Then
  // one kind is put back with a caption and prefix that differ from the shipped ones, to stand for
  // the user's row.
  ASSERT_EQ(ExecOnFile(path, QStringLiteral("Delete From OrderList; Update Sys_SchemaRel Set RelNo = RelNo - 1; "
                                            "Insert Into OrderList (ID, OrderType, Caption, PreCode) "
                                            "Values (31, 31, '我的入库单', 'RK')")),
            QString());
  DataLink db;
  db.DBSource = path;
  ASSERT_TRUE(db.Open()) << db.LastError().toStdString();
  const QString shipped = ShippedFile(QStringLiteral("qxcfg.ship"));
  // This must be checked before the upgrade, which ends that state.
  ASSERT_EQ(mdlUpgrade::Compare(db, DbKind::Config, shipped).state, State::Older);
  mdlUpgrade::Result r;
  ASSERT_TRUE(mdlUpgrade::Upgrade(db, DbKind::Config, &r, shipped)) << r.failure.toStdString();
  // Row 31 keeps the user's caption and prefix, while row 41, which was deleted, comes back with
  // the shipped values. An upgrade that replaced the table would fail on the first, one that
  // skipped a filled table on the second.
  EXPECT_EQ(testdb::Rows(db, QStringLiteral("Select Caption, PreCode From OrderList Where ID In (31, 41) Order By ID")),
            (QStringList{QStringLiteral("我的入库单|RK"), QStringLiteral("销售出库单|XSCK")}));
  // The two counts agree only if no row has an ID that differs from its kind or a kind that is
  // null.
  EXPECT_EQ(testdb::Scalar(db, QStringLiteral("Select Count(*) From OrderList")).toInt(),
            testdb::Scalar(db, QStringLiteral("Select Count(*) From OrderList Where ID = OrderType")).toInt());
  EXPECT_EQ(mdlUpgrade::Compare(db, DbKind::Config, shipped).state, State::Current);
}

// The build name becomes part of the test name, so it may hold only letters, digits and
// underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(EarlierBuilds, BillTablesUpgradeTest, ::testing::ValuesIn(Builds()),
                         [](const auto& info) { return info.param.toStdString(); });

}  // namespace
