// The further bill kinds of the partners' pages: each page is captioned as its kind and lists the
// partner's bills from the kind's header table; each kind lays its header out from columns of
// that table, lists in the finder's grid of its table and prints through a shipped template; the
// kinds with a rights item of their own are held by the administrator. Checked on both engines.
#include <gtest/gtest.h>

#include <QFile>

#include "bills/mdlJxcTables.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "rights/mdlGroupFilter.h"
#include "support/EngineDataFileTest.h"
#include "support/InstallDbs.h"
#include "support/UpgradeFixture.h"

namespace {

using namespace upgradetest;

// kind, module whose page opens it (0: none, a follow-up bill), line grid, list grid, template
struct FurtherKind {
  int id;
  int module;
  int lineGrid;
  int listGrid;
  const char* report;
};
const FurtherKind kFurtherKinds[] = {{3, 2, 120, 141, "销售单据"},  {4, 1, 120, 141, "采购单据"},
                                     {5, 1, 120, 141, "采购单据"},  {6, 2, 120, 141, "销售单据"},
                                     {9, 1, 120, 141, "采购单据"},  {44, 2, 121, 142, "销售单据"},
                                     {45, 2, 121, 142, "销售单据"}, {46, 3, 121, 142, "销售单据"},
                                     {48, 2, 121, 142, "销售单据"}, {51, 0, 121, 142, "销售单据"}};

class BillKindsConfigTest : public EngineDataFileTest {
 protected:
  BillKindsConfigTest() : EngineDataFileTest(QStringLiteral("billkinds")) {}

  void expectColumns(const QString& table, const QStringList& names) {
    for (const QString& n : names) {
      RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select %1 From %2 Where 1=0").arg(n, table));
      EXPECT_TRUE(rs) << table.toStdString() << "." << n.toStdString() << ": " << gSys.DB->LastError().toStdString();
    }
  }
};

TEST_P(BillKindsConfigTest, EveryKindHasItsPageHeaderListGridTemplateAndRights) {
  DataLink cfg;
  cfg.DBSource = ShippedFile(QStringLiteral("qxcfg.ship"));
  ASSERT_TRUE(cfg.Open()) << cfg.LastError().toStdString();
  for (const FurtherKind& k : kFurtherKinds) {
    SCOPED_TRACE(k.id);
    const QString table = mdlJxc::GetOrderTable(k.id);
    const QString caption =
        testdb::Scalar(cfg, QStringLiteral("Select Caption From OrderList Where ID=%1").arg(k.id)).toString();
    EXPECT_EQ(
        testdb::Rows(cfg, QStringLiteral("Select GridType, ChildGridType, Rows, Cols, ParentPath, RptFileName From "
                                         "OrderList Where ID=%1")
                              .arg(k.id)),
        QStringList{
            QStringLiteral("%1|%2|3|6|单据|%3").arg(k.listGrid).arg(k.lineGrid).arg(QString::fromUtf8(k.report))});
    const QStringList fields = testdb::Column(
        cfg,
        QStringLiteral("Select Field From OrderListField Where ObjID=%1 And lblWidth > 0 Order By Row, Col").arg(k.id));
    ASSERT_GE(fields.size(), 6);
    EXPECT_EQ(fields.mid(0, 2), (QStringList{QStringLiteral("Code"), QStringLiteral("BillDate")}));
    expectColumns(table, fields);
    EXPECT_EQ(testdb::Rows(cfg, QStringLiteral("Select FileName, GridType From OrderDftRpt Where ObjID=%1").arg(k.id)),
              QStringList{QStringLiteral("%1|%2").arg(QString::fromUtf8(k.report)).arg(k.lineGrid)});
    EXPECT_TRUE(QFile::exists(QStringLiteral(QX_BUILD_DATA_DIR "/../Report/单据/") + QString::fromUtf8(k.report) +
                              QStringLiteral(".tab")));
    if (k.module != 0) {
      const int pageGrid = k.module == 1 ? 132 : 131;
      EXPECT_EQ(testdb::Rows(cfg, QStringLiteral("Select SoftID, ControlType, TableName, GridType, TabCaption From "
                                                 "TabPropInfo Where OrderType=%1")
                                      .arg(k.id)),
                QStringList{QStringLiteral("%1|5|%2|%3|%4").arg(k.module).arg(table).arg(pageGrid).arg(caption)});
    }
    const qint32 item = mdlSystem::GetOrderTypeMsgID(k.id);
    if (item != 0)
      EXPECT_EQ(
          rows(QStringLiteral("Select P.PermString From Sys_Roles R Inner Join Sys_Permission P On P.RoleID = R.ID "
                              "And P.UserID = 1 Where R.Code = '%1'")
                   .arg(item)),
          QStringList{QStringLiteral("AAAAAAAXAAAXXXX")});
  }
  // The line dates edited with the date picker are date columns of the line tables.
  EXPECT_EQ(testdb::Rows(cfg, QStringLiteral("Select GridType, Key, DataType From GridDisp Where Key In ('XQDate', "
                                             "'ExpDate') And GridType In (120, 121) Order By GridType")),
            (QStringList{QStringLiteral("120|XQDate|7"), QStringLiteral("121|ExpDate|7")}));
  expectColumns(QStringLiteral("JXC_OrderCJB"), {QStringLiteral("XQDate")});
  expectColumns(QStringLiteral("JXC_IOCKCJB"), {QStringLiteral("ExpDate")});
  // The members' payments: their page, grid and form over Mem_Pay.
  expectColumns(QStringLiteral("Mem_Pay"),
                testdb::Column(cfg, QStringLiteral("Select Key From GridDisp Where GridType=3020")));
  expectColumns(QStringLiteral("Mem_Pay"),
                testdb::Column(cfg, QStringLiteral("Select Field From DBTblField Where ObjID=3020")));
  // Purchase requests run through the flow of their document type.
  EXPECT_EQ(rows(QStringLiteral("Select L.Name, S.Name, S.AuthManList From OA_FlowList L Inner Join OA_FlowStep S On "
                                "S.ObjID=L.ID Where L.DBID=141")),
            QStringList{QStringLiteral("采购申请审批|审批|Admin")});
}

INSTANTIATE_TEST_SUITE_P(Engines, BillKindsConfigTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
