// The line grid's cell buttons as a clerk uses them in a sale delivery: the goods code's button
// opens the goods pop-up, whose goods go into the line; the price's button opens the price
// editor, whose price the line and the bill's total follow.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

#include "billwindow/dlgOrder.h"
#include "billwindow/dlgPrice.h"
#include "fields/ControlItems.h"
#include "grid/popParms.h"
#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "records/dlgCustomer.h"
#include "records/frmDocument.h"

using namespace journey;

namespace {

// Drives one new bill window per test and checks what its line grid shows. Each test logs in,
// inserts the customer and two goods, opens the customer's page and queues a handler for the bill
// window before clicking Add, since the window is worked inside that click. The handler copies
// grid texts into the test's locals and leaves without saving; the expectations run after Add
// returns. The helpers hold the shared steps, and each queues its answer before the click that
// needs it.
class BillGridKeysJourney : public JourneyTest {
 protected:
  frmDocument* customersDeliveryPage(const QString& customer) {
    return customerBillPage(mainWindow(), customer, QStringLiteral("销售出库单"));
  }
  // Only queues the answer, so it must run before the click that opens the pop-up. `title` may be
  // null when the caller has no use for it.
  void pickFromPopup(const QString& goodsName, QString* title) { answerGoodsPopup(modal, goodsName, title); }
  // A new delivery for the customer in the bill window: its first line from Insert, the goods
  // picked into it through the goods code's button.
  void startDelivery(dlgOrder* bill, const QString& goodsName, QString* popTitle) {
    if (QWidget* customer = headerField(bill, "Customer")) typeInto(customer, QStringLiteral("明达商行"));
    FlexGrid* grid = bill->grdPage();
    insertFirstLine(grid);
    // Must stay ahead of the cell button's click: the pop-up opens within that click and has to
    // find its answer waiting.
    pickFromPopup(goodsName, popTitle);
    clickCellButton(grid, grid->FixedRows(), QStringLiteral("商品编码"));
  }
  // Leaves the bill window without saving.
  void leaveUnsaved(QDialog* d) {
    // vbNo drops the edits, so the bill is not stored. The answer is queued first because Exit
    // raises the question.
    modal.answer(QStringLiteral("单据已经改变，是否保存当前单据?"), vbNo);
    clickWindowToolButton(d, QStringLiteral("Exit"));
  }
  void addCustomerAndGoods() {
    // Cost and sale price differ for both goods, so a line's sum tells which of them was used.
    execFile(dataFile(), {QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name) Values (1, 1, 'KH0001', '明达商行')"),
                          QStringLiteral("Insert Into Pub_CJB (ID, GroupID, Code, Name, Unit, CostPrice, SalePrice) Values "
                                         "(9001, 1, 'LS01', '螺丝', '个', 2, 3), (9002, 1, 'LM01', '螺母', '个', 1, 2)")});
  }
};

TEST_F(BillGridKeysJourney, GoodsPickedFromTheCodeButtonFillTheDeliveryLine) {
  ASSERT_TRUE(startAndLogin());
  addCustomerAndGoods();
  frmDocument* w = customersDeliveryPage(QStringLiteral("明达商行"));
  ASSERT_TRUE(w);
  QString popTitle;
  QStringList names, amounts, sums;
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    auto* bill = qobject_cast<dlgOrder*>(d);
    // Leaving early keeps the lists empty, and the expectations after Add then fail.
    if (!bill) return 0;
    startDelivery(bill, QStringLiteral("螺母"), &popTitle);
    FlexGrid* grid = bill->grdPage();
    names = gridColumn(grid, QStringLiteral("商品名称"));
    amounts = gridColumn(grid, QStringLiteral("数量"));
    sums = gridColumn(grid, QStringLiteral("金额"));
    leaveUnsaved(d);
    return 0;
  });
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Add")));
  EXPECT_EQ(popTitle, QStringLiteral("请选择商品"));
  EXPECT_EQ(names, (QStringList{QStringLiteral("螺母")}));
  EXPECT_EQ(amounts, (QStringList{QStringLiteral("1")}));
  // One nut at its sale price of 2; the cost price would give 1.
  EXPECT_EQ(sums, (QStringList{QStringLiteral("2")}));
  EXPECT_EQ(errorLog(), QString());
}

TEST_F(BillGridKeysJourney, APriceTypedInThePriceEditorReachesTheLineAndTheTotal) {
  ASSERT_TRUE(startAndLogin());
  addCustomerAndGoods();
  frmDocument* w = customersDeliveryPage(QStringLiteral("明达商行"));
  ASSERT_TRUE(w);
  QString shownName, total;
  QStringList prices, sums;
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    auto* bill = qobject_cast<dlgOrder*>(d);
    if (!bill) return 0;
    startDelivery(bill, QStringLiteral("螺丝"), nullptr);
    FlexGrid* grid = bill->grdPage();
    const int row = grid->FixedRows();
    // Five pieces.
    clickGridCell(grid, row, gridCol(grid, QStringLiteral("数量")));
    // focused() is asked again for the typing below, because F2 can move the focus from the grid
    // to the cell's editor.
    pressKey(focused(grid), Qt::Key_F2);
    typeInto(focused(grid), QStringLiteral("5"), true);
    modal.answerDialog(QStringLiteral("dlgPrice"), [&](QDialog* p) {
      auto* editor = static_cast<mdlJxc::dlgPrice*>(p);
      shownName = editor->txtName->text();
      // Enter confirms the editor.
      typeInto(editor->txtCJPrice, QStringLiteral("2.4"), true);
      return p->result();
    });
    clickCellButton(grid, row, QStringLiteral("单价"));
    prices = gridColumn(grid, QStringLiteral("单价"));
    sums = gridColumn(grid, QStringLiteral("金额"));
    if (ControlItem* it = bill->CtrlItems()->GetItem(QStringLiteral("TotalPrice"))) total = it->Text();
    leaveUnsaved(d);
    return 0;
  });
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Add")));
  EXPECT_EQ(shownName, QStringLiteral("螺丝"));
  EXPECT_EQ(prices, (QStringList{QStringLiteral("2.4")}));
  // 5 pieces at 2.4 make 12; the sale price of 3 left in place would give 15.
  EXPECT_EQ(sums, (QStringList{QStringLiteral("12")}));
  EXPECT_EQ(total, QStringLiteral("12"));
  EXPECT_EQ(errorLog(), QString());
}

}  // namespace
