// The bill kinds reached from the partners' bill pages: vendors (module 1) open purchase orders,
// receipts, returns and payments, customers (module 2) sales orders, deliveries, returns and
// receipts. Their header fields, line grids, list grids, print templates and rights are shipped
// in every configuration and data file, and earlier files get them through the upgrade.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/mdlUpgrade.h"
#include "bills/mdlJxcTables.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "rights/mdlGroupFilter.h"
#include "support/EngineDataFileTest.h"
#include "support/InstallDbs.h"
#include "support/UpgradeFixture.h"

namespace {

using namespace upgradetest;

// kind, module whose bill page opens it, line grid, partner field, template
struct Kind {
  int id;
  int module;
  int lineGrid;
  const char* partner;
  const char* report;
};
const Kind kKinds[] = {{1, 1, 120, "Vender", "采购单据"},   {31, 1, 121, "Vender", "采购单据"},
                       {33, 1, 121, "Vender", "采购单据"},  {71, 1, 122, "Vender", "采购单据"},
                       {2, 2, 120, "Customer", "销售单据"}, {41, 2, 121, "Customer", "销售单据"},
                       {42, 2, 121, "Customer", "销售单据"}, {81, 2, 122, "Customer", "销售单据"}};

std::unique_ptr<DataLink> ShippedConfig() {
  auto cfg = std::make_unique<DataLink>();
  cfg->DBSource = ShippedFile(QStringLiteral("qxcfg.ship"));
  EXPECT_TRUE(cfg->Open()) << cfg->LastError().toStdString();
  return cfg;
}

// True when every name is a column of the table on the data file's engine.
void ExpectColumns(DataLink& data, const QString& table, const QStringList& names) {
  for (const QString& n : names) {
    RecordsetPtr rs = data.OpenRs(QStringLiteral("Select %1 From %2 Where 1=0").arg(n, table));
    EXPECT_TRUE(rs) << table.toStdString() << "." << n.toStdString() << ": " << data.LastError().toStdString();
  }
}

class BillPagesConfigTest : public EngineDataFileTest {
 protected:
  BillPagesConfigTest() : EngineDataFileTest(QStringLiteral("billpages")) {}
};

// Each kind lays its header out from fields of its header table, shows the partner with a picker,
// and its lines in a grid whose columns the goods-line, fee-line or code writers fill.
TEST_P(BillPagesConfigTest, EveryKindHasItsHeaderFieldsLinesAndTemplate) {
  auto cfg = ShippedConfig();
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.id);
    EXPECT_EQ(testdb::Rows(*cfg, QStringLiteral("Select ChildGridType, Rows, Cols, ParentPath, RptFileName From OrderList "
                                                "Where ID=%1").arg(k.id)),
              QStringList{QStringLiteral("%1|3|6|单据|%2").arg(k.lineGrid).arg(QString::fromUtf8(k.report))});
    const QStringList fields = testdb::Column(
        *cfg, QStringLiteral("Select Field From OrderListField Where ObjID=%1 And lblWidth > 0 Order By Row, Col").arg(k.id));
    ASSERT_GE(fields.size(), 6);
    EXPECT_EQ(fields.mid(0, 3), (QStringList{QStringLiteral("Code"), QStringLiteral("BillDate"), QLatin1String(k.partner)}));
    ExpectColumns(*gSys.DB, mdlJxc::GetOrderTable(k.id), fields);
    EXPECT_EQ(testdb::Rows(*cfg, QStringLiteral("Select HasButton, \"NotNull\" From OrderField Where ObjID=%1 And Field='%2'")
                                     .arg(k.id).arg(QLatin1String(k.partner))),
              QStringList{QStringLiteral("1|1")});
    EXPECT_EQ(testdb::Rows(*cfg, QStringLiteral("Select FileName, GridType From OrderDftRpt Where ObjID=%1").arg(k.id)),
              QStringList{QStringLiteral("%1|%2").arg(QString::fromUtf8(k.report)).arg(k.lineGrid)});
    EXPECT_TRUE(QFile::exists(QStringLiteral(QX_BUILD_DATA_DIR "/../Report/单据/") + QString::fromUtf8(k.report) +
                              QStringLiteral(".tab")));
  }
  // The line grids: goods lines with the columns the cell rules address, each stored in the
  // kind's line table; fee lines in theirs; the scanned codes and the review opinions under the
  // lines.
  for (int grid : {120, 121}) {
    SCOPED_TRACE(grid);
    const QStringList keys = testdb::Column(*cfg, QStringLiteral("Select Key From GridDisp Where GridType=%1 "
                                                                "Order By OrderNo").arg(grid));
    for (const char* k : {"ID", "CLCode", "CLName", "Unit", "Amount", "Agio", "Price", "SumP"})
      EXPECT_TRUE(keys.contains(QLatin1String(k))) << k;
    ExpectColumns(*gSys.DB, grid == 120 ? QStringLiteral("JXC_OrderCJB") : QStringLiteral("JXC_IOCKCJB"), keys);
    EXPECT_EQ(testdb::Column(*cfg, QStringLiteral("Select Key From GridDisp Where GridType=%1 And TotalFunc='Sum' "
                                                 "Order By OrderNo").arg(grid)),
              (QStringList{QStringLiteral("Amount"), QStringLiteral("SumP")}));
  }
  const struct {
    int grid;
    const char* table;
    const char* sumKey;
  } others[] = {{122, "JXC_SFDetail", "BCSFMoney"}, {90, "JXC_IOCKCJBAnti", "Amount"}};
  for (const auto& o : others) {
    SCOPED_TRACE(o.grid);
    ExpectColumns(*gSys.DB, QLatin1String(o.table),
                  testdb::Column(*cfg, QStringLiteral("Select Key From GridDisp Where GridType=%1").arg(o.grid)));
    EXPECT_EQ(testdb::Rows(*cfg, QStringLiteral("Select TotalFunc From GridDisp Where GridType=%1 And Key='%2'")
                                     .arg(o.grid).arg(QLatin1String(o.sumKey))),
              QStringList{QStringLiteral("Sum")});
  }
  for (const char* k : {"AuthMan", "AuthTime", "AuthCont", "AuthResult"})
    EXPECT_EQ(testdb::Scalar(*cfg, QStringLiteral("Select Count(*) From GridDisp Where GridType=92 And Key='%1'")
                                       .arg(QLatin1String(k))).toInt(),
              1)
        << k;
}

// Vendors are a module of their own over Pub_Vender; both partner modules show one bill page a
// kind, listing the partner's bills of that kind from the kind's header table.
TEST_P(BillPagesConfigTest, VendorsAndCustomersHaveTheirBillPages) {
  auto cfg = ShippedConfig();
  EXPECT_EQ(testdb::Rows(*cfg, QStringLiteral("Select Caption, GridType, TableGroup, TableName, ParentKey From SoftParm "
                                              "Where SoftID=1")),
            QStringList{QStringLiteral("供应商管理|1001|Pub_VenGroup|Pub_Vender|GroupID")});
  ExpectColumns(*gSys.DB, QStringLiteral("Pub_Vender"),
                testdb::Column(*cfg, QStringLiteral("Select Key From GridDisp Where GridType=1001")));
  ExpectColumns(*gSys.DB, QStringLiteral("Pub_Vender"),
                testdb::Column(*cfg, QStringLiteral("Select Field From DBTblField Where ObjID=1001")));
  EXPECT_EQ(rows(QStringLiteral("Select Name From Pub_VenGroup Where ParentID=0")), QStringList{QStringLiteral("所有")});
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.id);
    const QString table = mdlJxc::GetOrderTable(k.id);
    const QStringList page = testdb::Rows(
        *cfg, QStringLiteral("Select SoftID, ControlType, TableName, GridType, TabCaption From TabPropInfo "
                             "Where OrderType=%1").arg(k.id));
    const QString caption = testdb::Scalar(*cfg, QStringLiteral("Select Caption From OrderList Where ID=%1").arg(k.id)).toString();
    const int listGrid = k.module == 1 ? 132 : 131;
    EXPECT_EQ(page, QStringList{QStringLiteral("%1|5|%2|%3|%4").arg(k.module).arg(table).arg(listGrid).arg(caption)});
    ExpectColumns(*gSys.DB, table,
                  testdb::Column(*cfg, QStringLiteral("Select Key From GridDisp Where GridType=%1").arg(listGrid)));
  }
}

// The default administrator holds every operation of the kinds' rights items, the items the
// bill window asks for each kind.
TEST_P(BillPagesConfigTest, TheAdministratorHoldsTheKindsRights) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.id);
    const qint32 item = mdlSystem::GetOrderTypeMsgID(k.id);
    EXPECT_EQ(rows(QStringLiteral("Select P.PermString From Sys_Roles R Inner Join Sys_Permission P On P.RoleID = R.ID "
                                  "And P.UserID = 1 Where R.Code = '%1'").arg(item)),
              QStringList{QStringLiteral("AAAAAAAXAAAXXXX")});
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, BillPagesConfigTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

// A configuration of the build before the bill pages gets the vendors' module, the pages, grids
// and header fields, and the kinds' layout and template, while a kind the user renamed keeps its
// caption.
TEST(BillPagesUpgradeTest, AnEarlierConfigurationGetsTheBillPages) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("qxcfg.sys"));
  ASSERT_TRUE(QFile::copy(ShippedFile(QStringLiteral("qxcfg.ship")), path));
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  ASSERT_EQ(ExecOnFile(path, QStringLiteral("Delete From SoftParm Where SoftID=1; "
                                            "Delete From TabPropInfo Where SoftID=1 Or OrderType<>0; "
                                            "Delete From GridDisp Where GridType In (90, 92, 120, 121, 122, 131, 132, 1001); "
                                            "Delete From GridList Where GridType In (90, 92, 120, 121, 122, 131, 132, 1001); "
                                            "Delete From DBTblList Where ID=1001; Delete From DBTblField Where ObjID=1001; "
                                            "Delete From OrderField Where ObjID In (1, 2, 31, 33, 41, 42, 71, 81); "
                                            "Delete From OrderDftRpt; "
                                            "Update OrderList Set Rows=Null, Cols=Null, RowHeight=Null, ColWidth=Null, "
                                            "lblWidth=Null, SpaceColWidth=Null, SpaceRowHeight=Null, RptFileName='', "
                                            "ParentPath='' Where ID In (1, 2, 31, 33, 41, 42, 71, 81); "
                                            "Update OrderList Set Caption='我的收货单' Where ID=31; "
                                            "Update Sys_SchemaRel Set RelNo = RelNo - 1")),
            QString());
  DataLink db;
  db.DBSource = path;
  ASSERT_TRUE(db.Open()) << db.LastError().toStdString();
  const QString shipped = ShippedFile(QStringLiteral("qxcfg.ship"));
  ASSERT_EQ(mdlUpgrade::Compare(db, mdlUpgrade::DbKind::Config, shipped).state, mdlUpgrade::State::Older);
  mdlUpgrade::Result r;
  ASSERT_TRUE(mdlUpgrade::Upgrade(db, mdlUpgrade::DbKind::Config, &r, shipped)) << r.failure.toStdString();
  EXPECT_EQ(testdb::Rows(db, QStringLiteral("Select Caption, Rows, Cols, lblWidth, RptFileName From OrderList Where ID=31")),
            QStringList{QStringLiteral("我的收货单|3|6|1000|采购单据")});
  EXPECT_EQ(testdb::Rows(db, QStringLiteral("Select Caption, TableName From SoftParm Where SoftID=1")),
            QStringList{QStringLiteral("供应商管理|Pub_Vender")});
  EXPECT_EQ(testdb::Column(db, QStringLiteral("Select OrderType From TabPropInfo Where SoftID=1 And ControlType=5 "
                                              "Order By OrderNo")),
            (QStringList{"1", "31", "33", "71", "4", "5", "9"}));
  EXPECT_EQ(testdb::Scalar(db, QStringLiteral("Select Count(*) From OrderListField Where ObjID=41 And lblWidth=1000")).toInt(),
            testdb::Scalar(db, QStringLiteral("Select Count(*) From OrderField Where ObjID=41")).toInt());
  for (int grid : {90, 92, 120, 121, 122, 131, 132, 1001})
    EXPECT_GT(testdb::Scalar(db, QStringLiteral("Select Count(*) From GridDisp Where GridType=%1").arg(grid)).toInt(), 4)
        << grid;
  EXPECT_EQ(testdb::Scalar(db, QStringLiteral("Select Count(*) From OrderDftRpt")).toInt(), 18);
  EXPECT_EQ(mdlUpgrade::Compare(db, mdlUpgrade::DbKind::Config, shipped).state, mdlUpgrade::State::Current);
}

// A data file of an earlier build gets the kinds' rights, held by the administrator.
TEST(BillPagesUpgradeTest, AnEarlierDataFileGetsTheKindsRights) {
  for (const QString& build : Builds()) {
    SCOPED_TRACE(build.toStdString());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.sys"));
    DataLink db;
    ASSERT_EQ(UpgradedOldDataFile(path, build, db), QString());
    EXPECT_EQ(testdb::Column(db, QStringLiteral("Select R.Code From Sys_Roles R Inner Join Sys_Permission P On P.RoleID = R.ID "
                                                "And P.UserID = 1 Where R.ParentID = 6 Order By R.OrderNo")),
              (QStringList{"1221", "1381", "1080", "1082", "1083", "1084", "1086", "1085", "1605", "1611", "1089", "1088",
                           "1090", "1382", "1094"}));
    EXPECT_EQ(testdb::Column(db, QStringLiteral("Select Name From Pub_VenGroup Where ID=1")), QStringList{"所有"});
  }
}

}  // namespace
