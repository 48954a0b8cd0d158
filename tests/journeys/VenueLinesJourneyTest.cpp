// The cashier adds consumption to the stay open on room 101: in the window for adding
// consumption she opens the drinks in the goods tree, double-clicks the mineral water and the
// beer, types 3 as the water's quantity and reads the amount the stay now comes to.
#include <QLineEdit>
#include <QPointer>
#include <QTreeWidget>

#include "billwindow/dlgOrder.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "support/VenueSample.h"
#include "venue/VenueMode.h"
#include "venue/mdlHotel.h"

using namespace journey;

namespace {

class VenueLinesJourney : public JourneyTest {
 protected:
  void TearDown() override {
    if (window) delete window.data();
    JourneyTest::TearDown();
  }
  // Logged in, the example venue in the data file (its rooms, goods and technicians), room 101
  // with a stay whose stored lines are given, and the window for adding consumption to it.
  void openConsumption(const QStringList& storedLines) {
    ASSERT_TRUE(startAndLogin());
    if (fileValue(QStringLiteral("Select Count(*) From Hotel")).toInt() == 0)
      execFile(dataFile(), testdb::ShippedVenueRows());
    execFile(dataFile(), QStringList{QStringLiteral("Update Hotel Set State=1, BillCode='KD1' Where Code='101'"),
                                     QStringLiteral("Insert Into Hotel_BKKD (ID,BillCode,Code,RZState,YJMoney,TotalPrice,"
                                                    "TotalSumHK) Values (1,'KD1','101','正在消费',200,0,0)")} +
                             storedLines);
    mdlHotel::HotelPtr room =
        mdlHotel::GetHotelByCode(QStringLiteral("101"), QStringLiteral("Hotel"), QStringLiteral("Code"));
    ASSERT_TRUE(room);
    window = mdlHotel::OpenVenueWindow(1164, room);
    ASSERT_TRUE(window);
    settle();
  }
  QPointer<dlgOrder> window;
};

TEST_F(VenueLinesJourney, TwoGoodsFromTheTreeAndATypedQuantityMakeTheStaysAmount) {
  ASSERT_NO_FATAL_FAILURE(openConsumption({}));
  auto* tree = find<QTreeWidget>(window, QStringLiteral("treeNavigate"));
  ASSERT_TRUE(tree && tree->isVisible());

  // The goods groups are listed under 所有; the drinks open with their prices.
  ASSERT_TRUE(treeItem(tree, QStringLiteral("酒水")));
  ASSERT_TRUE(expandTreeItem(tree, QStringLiteral("酒水")));
  const QString water = window->chkShowCode->isChecked() ? QStringLiteral("JD01|矿泉水[5]") : QStringLiteral("矿泉水[5]");
  const QString beer = window->chkShowCode->isChecked() ? QStringLiteral("JD02|啤酒[12]") : QStringLiteral("啤酒[12]");
  for (const QString& goods : {water, beer}) {
    QTreeWidgetItem* item = treeItem(tree, goods);
    ASSERT_TRUE(item) << goods.toStdString();
    doubleClickAt(tree->viewport(), treeItemPoint(tree, item));
  }
  FlexGrid* grid = window->grdPage();
  EXPECT_EQ(gridColumn(grid, QStringLiteral("名称")), (QStringList{QStringLiteral("矿泉水"), QStringLiteral("啤酒")}));
  EXPECT_EQ(gridColumn(grid, QStringLiteral("金额")), (QStringList{QStringLiteral("5"), QStringLiteral("12")}));

  const int waterRow = gridRow(grid, QStringLiteral("名称"), QStringLiteral("矿泉水"));
  ASSERT_GE(waterRow, 0);
  typeCells(grid, waterRow, {{"数量", "3"}});
  EXPECT_EQ(gridColumn(grid, QStringLiteral("金额")), (QStringList{QStringLiteral("15"), QStringLiteral("12")}));
  FlexGrid* sum = window->grdSum();
  EXPECT_EQ(sum->TextMatrix(0, gridCol(grid, QStringLiteral("金额"))).toDouble(), 27);
  ControlItem* total = window->CtrlItems()->GetItem(QStringLiteral("TotalPrice"));
  ASSERT_TRUE(total);
  EXPECT_EQ(total->Text().toDouble(), 27);
}

}  // namespace

// A beer sold at a discount of its own is returned from the line's menu: a line of -2 at the same
// price follows it and the amount drops by what the beers were charged.
TEST_F(VenueLinesJourney, ASavedLineReturnedFromItsMenuTakesItsChargeBack) {
  ASSERT_NO_FATAL_FAILURE(openConsumption(
      {QStringLiteral("Insert Into Hotel_XFMX (ID,BillCode,CLCode,CLName,Amount,OriginPrice,CJPrice,Price,Agio,SumP,"
                      "MtlType,OrderNo) Values (1,'KD1','JD02','啤酒',2,12,9.6,9.6,0.8,19.2,0,1)"),
       QStringLiteral("Insert Into Hotel_XFMX (ID,BillCode,CLCode,CLName,Amount,OriginPrice,CJPrice,Price,Agio,SumP,"
                      "MtlType,OrderNo) Values (2,'KD1','JD01','矿泉水',1,5,5,5,1,5,0,2)")}));
  FlexGrid* grid = window->grdPage();
  ASSERT_EQ(gridColumn(grid, QStringLiteral("金额")), (QStringList{QStringLiteral("19.2"), QStringLiteral("5")}));
  const int beer = gridRow(grid, QStringLiteral("名称"), QStringLiteral("啤酒"));
  ASSERT_GE(beer, 0);
  clickGridCell(grid, beer, gridCol(grid, QStringLiteral("名称")));
  ASSERT_TRUE(chooseFromCellMenu(window, grid, beer, gridCol(grid, QStringLiteral("名称")), QStringLiteral("消费退单")));
  EXPECT_EQ(gridColumn(grid, QStringLiteral("名称")),
            (QStringList{QStringLiteral("啤酒"), QStringLiteral("啤酒"), QStringLiteral("矿泉水")}));
  EXPECT_EQ(gridColumn(grid, QStringLiteral("数量")), (QStringList{QStringLiteral("2"), QStringLiteral("-2"), QStringLiteral("1")}));
  EXPECT_EQ(gridColumn(grid, QStringLiteral("金额")),
            (QStringList{QStringLiteral("19.2"), QStringLiteral("-19.2"), QStringLiteral("5")}));
  EXPECT_EQ(gridColumn(grid, QStringLiteral("备注")), (QStringList{QStringLiteral("已退单"), QStringLiteral("退单"), QString()}));
  FlexGrid* sum = window->grdSum();
  EXPECT_EQ(sum->TextMatrix(0, gridCol(grid, QStringLiteral("金额"))).toDouble(), 5);

  // The returned beer is not offered for a return again.
  clickGridCell(grid, beer, gridCol(grid, QStringLiteral("名称")));
  EXPECT_FALSE(chooseFromCellMenu(window, grid, beer, gridCol(grid, QStringLiteral("名称")), QStringLiteral("消费退单")));
}

// The room's charge is timed: the cashier stops its timing from the line's menu, confirms, and
// the menu then offers to start it again, which she does.
TEST_F(VenueLinesJourney, TheRoomsTimingIsStoppedAndStartedAgainFromItsMenu) {
  ASSERT_NO_FATAL_FAILURE(openConsumption(
      {QStringLiteral("Insert Into Hotel_XFMX (ID,BillCode,CLCode,CLName,Amount,OriginPrice,CJPrice,Price,Agio,SumP,"
                      "MtlType,IsRoom,StopJS,OrderNo) Values (1,'KD1','101','主房间费',1,288,288,288,1,288,6,1,0,1)")}));
  FlexGrid* grid = window->grdPage();
  const int room = gridRow(grid, QStringLiteral("名称"), QStringLiteral("主房间费"));
  ASSERT_GE(room, 0);
  const int col = gridCol(grid, QStringLiteral("名称"));
  const QString done = QStringLiteral("信息修改成功!");

  clickGridCell(grid, room, col);
  modal.answer(QStringLiteral("停止计时后，将不再自动计算消费时间，确定要停止吗？"), vbOK);
  modal.answer(done, vbOK);
  ASSERT_TRUE(chooseFromCellMenu(window, grid, room, col, QStringLiteral("停止计时")));
  settle();
  EXPECT_EQ(fileValue(QStringLiteral("Select StopJS From Hotel_XFMX Where ID=1")).toInt(), 1);

  clickGridCell(grid, room, col);
  EXPECT_FALSE(chooseFromCellMenu(window, grid, room, col, QStringLiteral("停止计时")));
  modal.answer(QStringLiteral("重新计时后，30秒后将会计算消费时间，确定要重新计时吗？"), vbOK);
  modal.answer(done, vbOK);
  clickGridCell(grid, room, col);
  ASSERT_TRUE(chooseFromCellMenu(window, grid, room, col, QStringLiteral("重新计时")));
  settle();
  EXPECT_EQ(fileValue(QStringLiteral("Select StopJS From Hotel_XFMX Where ID=1")).toInt(), 0);
}
