// The statistics window's bill commands on entries of the sales statistics, which this build's
// configuration does not ship (the window offers them by entry ID): recomputing an order's
// executed quantities from its deliveries, and a requisition from goods usage.
#include <QMenu>
#include <tuple>
#include <QTreeWidget>

#include "bills/mdlJxcFollow.h"
#include "bills_follow/FollowFixture.h"
#include "reports/frmReport.h"
#include "rights/clsPerm.h"
#include "rights/mdlRights.h"
#include "system/SysGlobals.h"
#include "system/mdlParm.h"
#include "support/GridRows.h"
#include "trees/mdlIndexNodes.h"

namespace {


}  // namespace

// Runs the real report window over entries that SetUp writes into the system database. A test
// picks an entry with run, reads or triggers the grid's menu commands with commands and choose,
// then checks the grid, the tables or the fake bill window inherited from FollowTest.
class FollowStatsTest : public FollowTest {
 protected:
  void SetUp() override {
    FollowTest::SetUp();
    // A fatal failure or a skip in the base SetUp only returns from that function. Without this
    // check the code below would go on to use databases that may not be open.
    if (HasFatalFailure() || IsSkipped()) return;
    mdlRights::ResetRights();
    gSoftID = 17;
    gSys.PermUserID = 1;
    clsPerm rpt;
    rpt.UserID = 1;
    rpt.MsgID = 100017;
    // Lists the group node 200 and the three entries by ID. The dictionary key joins the user and
    // the item, so 1K100017 has to agree with UserID 1 and MsgID 100017.
    rpt.PermString = QStringLiteral("|200|201|202|2417|");
    mdlRights::UserPermDict().insert(QStringLiteral("1K100017"), rpt);
    const QString cols = QStringLiteral(
        "INSERT INTO AnlyList (ID, ParentID, OrderNo, SoftID, Code, Name, GridType, BuildType, SqlConType, IsTip, "
        "TipDays, ShowXJ, ShowZJ, RsCount, tblType, ShowPhoto, IsHide, ChartType, DateCode, RptFileName, GroupCode, "
        "TblName, SqlQuery) VALUES ");
    // Entries 201 and 202 share the same query and grid type, so a command offered on just one of
    // them must depend on the entry ID. Entry 2417 gives each of the goods the constants 3 and
    // 2.5, which the requisition test expects to find again in the stored lines.
    testdb::Exec(*gDbSys, cols + QStringLiteral(
        "(200, 0, 9, 17, '200', '销售统计', 0, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '', '', '', ''), "
        "(201, 200, 1, 17, '201', '销售订单明细', 9202, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '', '', 'JXC_OrderCJB', "
        "'Select BillCode, CLCode, Amount, AmountExec From JXC_OrderCJB Order By BillCode, OrderNo'), "
        "(202, 200, 2, 17, '202', '销售订单执行情况', 9202, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '', '', 'JXC_OrderCJB', "
        "'Select BillCode, CLCode, Amount, AmountExec From JXC_OrderCJB Order By BillCode, OrderNo'), "
        "(2417, 200, 3, 17, '2417', '货品领用统计', 9417, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '', '', 'Pub_CJB', "
        "'Select Code, Name, Unit, 3 As SumAmount, 2.5 As AvgPrice From Pub_CJB Order By Code')"));
    // The two grid types are the ones named in the GridType column of the entries above, and the
    // columns below refer to them too.
    testdb::Exec(*gDbSys, QStringLiteral(
        "INSERT INTO GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, RowHeight, FuncList) "
        "VALUES (9202, 'JXC_OrderCJB', '订单执行', 17, 1, 1, 0, 300, ''), (9417, 'Pub_CJB', '货品领用', 17, 1, 1, 0, 300, '')"));
    const QString grid = QStringLiteral(
        "INSERT INTO GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, IsShow, "
        "OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) VALUES ");
    // The number runs on across both grids: 1 to 4 for 9202 and 5 to 9 for 9417. Only the order
    // within a grid matters, so the second need not restart at 1.
    int no = 0;
    // Each key has to match a column name of the entry's query. The caption fills both places
    // marked %3, and the number comes last because arg replaces the lowest marker still left.
    for (const auto& [type, key, caption] : {std::tuple{9202, "BillCode", "订单号"}, std::tuple{9202, "CLCode", "编码"},
                                             std::tuple{9202, "Amount", "数量"}, std::tuple{9202, "AmountExec", "已执行"},
                                             std::tuple{9417, "Code", "编码"}, std::tuple{9417, "Name", "名称"},
                                             std::tuple{9417, "Unit", "单位"}, std::tuple{9417, "SumAmount", "领用量"},
                                             std::tuple{9417, "AvgPrice", "平均价"}})
      testdb::Exec(*gDbSys, grid + QStringLiteral("(%1, '%2', '%3', '%3', 900, 8, 1, '', 0, 0, %4, 0, 0, '', '', 'tpRead', 0, 0, 0)")
                                       .arg(type)
                                       .arg(QString::fromUtf8(key), QString::fromUtf8(caption))
                                       .arg(++no));
    // The window is made last, once the rights, entries and grid columns it loads from are in
    // place.
    window = new frmReport();
    window->Init(-1, QStringLiteral("AnlyList"), QString(), true);
    window->Form_Load();
  }
  void TearDown() override {
    // The window goes before the base class resets the globals it works with. If SetUp returned
    // early the pointer is still null, and deleting null does nothing.
    delete window;
    mdlRights::ResetRights();
    FollowTest::TearDown();
  }
  // Picks the entry as a click on its node does and runs it.
  void run(int id) {
    // Node keys are the entry ID followed by K, so entry 202 is looked up as 202K.
    QTreeWidgetItem* nd = mdlIndex::NodeByKey(window->treeGroup, QString::number(id) + QLatin1Char('K'));
    // A failed ASSERT leaves only run; the calling test carries on with whatever the grid held
    // before.
    ASSERT_NE(nd, nullptr) << id;
    window->treeGroup->setCurrentItem(nd);
    window->treeGroup_NodeClick(nd);
    // Confirms that the click selected the entry before its rows are loaded.
    ASSERT_EQ(window->mlngAnlyType, id);
    window->LoadRsToGrid(id);
  }
  // The grid's context menu: its commands by caption.
  QStringList commands() {
    QStringList out;
    // The caller owns the menu that is built, and the captions are copied out before it is
    // deleted.
    std::unique_ptr<QMenu> menu(window->BuildPopupMenu(0));
    for (QAction* a : menu->actions())
      if (!a->isSeparator()) out << a->text();
    return out;
  }
  void choose(const QString& caption) {
    std::unique_ptr<QMenu> menu(window->BuildPopupMenu(0));
    for (QAction* a : menu->actions())
      if (a->text() == caption) {
        // Returning after the first match triggers one command at most, and the failure below is
        // reached only if no caption matched.
        a->trigger();
        return;
      }
    ADD_FAILURE() << "no command " << caption.toStdString();
  }

  frmReport* window = nullptr;
};

// The order's executed quantities went astray; the recalculation brings them back from its
// delivery and shows the entry again.
TEST_P(FollowStatsTest, RecalculatingExecutedQuantitiesOfTheListedOrders) {
  const clsOrder order = salesOrder();
  FlexGrid grid;
  fillGrid(grid, storedLines(QStringLiteral("JXC_OrderCJB"), QStringLiteral("XSDD1")));
  ASSERT_TRUE(mdlJxc::BuildRelOrder(order, 41, &grid, QStringLiteral("2024-05-02"), [](const QString&) {}).Saved);
  // The delivery had set the executed amounts to 10 and 5. Zeroing them and the order's flag means
  // the values expected later can only come from the recalculation.
  exec(QStringLiteral("Update JXC_OrderCJB Set AmountExec = 0"));
  exec(QStringLiteral("Update JXC_Order Set FlagF = 0"));

  run(201);
  EXPECT_FALSE(commands().contains(QStringLiteral("重新计算已经执行量")));
  run(202);
  EXPECT_EQ(commands().mid(0, 2), (QStringList{QStringLiteral("显示隐藏列"), QStringLiteral("重新计算已经执行量")}));
  // Each row reads order, goods, amount and executed amount, so the zeros written above are what
  // the entry shows at first.
  EXPECT_EQ(testgrid::ShownRows(window->grdPage), (QStringList{"XSDD1|G1|10|0", "XSDD1|G2|5|0"}));
  choose(QStringLiteral("重新计算已经执行量"));
  // The entry is not run again here, so the new figures also show that the command reloaded the
  // grid.
  EXPECT_EQ(testgrid::ShownRows(window->grdPage), (QStringList{"XSDD1|G1|10|10", "XSDD1|G2|5|5"}));
  EXPECT_EQ(scalar(QStringLiteral("Select FlagF From JXC_Order Where Code = 'XSDD1'")), QStringLiteral("1"));
}

// With nothing listed nothing is recomputed, and the entry runs again.
TEST_P(FollowStatsTest, RecalculatingAnEmptyResultRunsTheEntryAgain) {
  run(202);
  EXPECT_TRUE(testgrid::ShownRows(window->grdPage).isEmpty());
  // The order is saved after the empty result was listed. Its two lines can appear only if the
  // command runs the entry again, and their executed amounts stay 0 because nothing was delivered.
  salesOrder();
  choose(QStringLiteral("重新计算已经执行量"));
  EXPECT_EQ(testgrid::ShownRows(window->grdPage), (QStringList{"XSDD1|G1|10|0", "XSDD1|G2|5|0"}));
  EXPECT_TRUE(modal.shown().empty());
}

// The goods usage becomes a requisition, opened in the bill window on the requisition entry.
TEST_P(FollowStatsTest, ARequisitionFromTheListedGoodsUsage) {
  gParm.AllowZeroKC = 1;
  run(2417);
  // Only the first two commands are compared, so further ones may follow them in the menu.
  EXPECT_EQ(commands().mid(0, 2), (QStringList{QStringLiteral("显示隐藏列"), QStringLiteral("生成领用单")}));
  choose(QStringLiteral("生成领用单"));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].entry, 2451);
  // The goods were stored with a cost price of 0, so 2.5 must have come from the listed AvgPrice,
  // just as 3 comes from SumAmount.
  EXPECT_EQ(rows(QStringLiteral("Select CLCode, Amount, CostPrice From JXC_IOCKCJB Where BillCode = '") + opened[0].code +
                 QStringLiteral("' Order By OrderNo")),
            (QStringList{"G1|3|2.5", "G2|3|2.5"}));
}

// Runs the tests of this suite once per engine. Those written for FollowTest are not repeated,
// since they belong to the suite of that name.
INSTANTIATE_TEST_SUITE_P(Engines, FollowStatsTest, ::testing::Values(Engine::File, Engine::Server), EngineName);
