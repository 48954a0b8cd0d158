// What a clerk changes in a bill window is never dropped unasked, and the money shown is the
// money stored: a line deleted from a stored receipt is saved when the clerk answers the close's
// question; a 金额 of 0 typed by mistake changes nothing; a free line (折扣 0) stays free through
// the price editor.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "billwindow/dlgOrder.h"
#include "billwindow/dlgPrice.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"

using namespace journey;

namespace {

class BillUnsavedEditsJourney : public JourneyTest {
 protected:
  static QString totalOf(dlgOrder* bill) {
    ControlItem* it = bill->CtrlItems() ? bill->CtrlItems()->GetItem(QStringLiteral("TotalPrice")) : nullptr;
    return it ? it->Text() : QString();
  }
  // A cell of the row typed as a clerk does: a click, F2, the text and Enter.
  static void typeCell(FlexGrid* grid, int row, const QString& caption, const QString& text) {
    clickGridCell(grid, row, gridCol(grid, caption));
    pressKey(focused(grid), Qt::Key_F2);
    typeInto(focused(grid), text, true);
  }
};

TEST_F(BillUnsavedEditsJourney, ALineDeletedFromAStoredReceiptIsSavedWhenTheCloseAsks) {
  ASSERT_TRUE(startAndLogin());
  const auto [w, listRow] = openStoredReceipt(mainWindow(), dataFile());
  ASSERT_TRUE(w);

  QStringList left, asked;
  QString total;
  bool openAfterSave = false;
  modal.answer(QStringLiteral("删除下列行："), vbYes, ModalDriver::Contains);
  collectMessages(modal, QStringLiteral("保存或修改单据成功"), &asked);
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    dlgOrder* bill = billWindow(d);
    if (!bill) return 0;
    FlexGrid* grid = bill->grdPage();
    const int nut = gridRow(grid, QStringLiteral("商品名称"), QStringLiteral("螺母"));
    if (nut < grid->FixedRows()) return 0;
    clickGridCell(grid, nut, gridCol(grid, QStringLiteral("商品名称")));
    clickToolButton(bill->tbrProp, QStringLiteral("删除"));
    left = gridColumn(grid, QStringLiteral("商品名称"));
    total = totalOf(bill);
    // Leaving: the close asks, the clerk keeps the change; the window stays with the saved bill.
    modal.on(QStringLiteral("the save question"),
             [](const ModalRequest& r) { return r.text == QStringLiteral("单据已经改变，是否保存当前单据?"); },
             [&](const ModalRequest& r) {
               asked << r.text;
               ModalAnswer yes;
               yes.result = vbYes;
               return yes;
             });
    clickWindowToolButton(d, QStringLiteral("Exit"));
    openAfterSave = d->isVisible();
    clickWindowToolButton(d, QStringLiteral("Exit"));
    return 0;
  });
  clickGridCell(w->grdProp, listRow, gridCol(w->grdProp, QStringLiteral("单据编号")));
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Edit")));
  EXPECT_EQ(left, QStringList{QStringLiteral("螺丝")});
  EXPECT_EQ(total, QStringLiteral("20"));
  EXPECT_EQ(asked.value(0), QStringLiteral("单据已经改变，是否保存当前单据?"));
  EXPECT_TRUE(openAfterSave);
  EXPECT_EQ(fileRows(dataFile(), QStringLiteral("Select CLCode From JXC_IOCKCJB Where BillCode='CGSH0001'")),
            QStringList{QStringLiteral("LS01")});
  EXPECT_DOUBLE_EQ(fileValue(QStringLiteral("Select Sum(Amount) From JXC_CKCJB Where CLCode='LM01'")).toDouble(), 0);
  EXPECT_DOUBLE_EQ(fileValue(QStringLiteral("Select TotalPrice From JXC_IOCK Where Code='CGSH0001'")).toDouble(), 20);
  EXPECT_EQ(errorLog(), QString());
}

TEST_F(BillUnsavedEditsJourney, AZeroAmountChangesNothingAndAFreeLineStaysFreeThroughThePriceEditor) {
  ASSERT_TRUE(startAndLogin());
  execFile(dataFile(), {QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name) Values (1, 1, 'KH0001', '明达商行')"),
                        screwAndNutGoods()});
  frmDocument* w = customerBillPage(mainWindow(), QStringLiteral("明达商行"), QStringLiteral("销售出库单"));
  ASSERT_TRUE(w);
  QStringList sumsBefore, sumsAfterZero, sumsAfterFree, sumsAfterEditor;
  QString totalAfterZero, totalAfterEditor, editorSum;
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    dlgOrder* bill = billWindow(d);
    if (!bill) return 0;
    FlexGrid* grid = startDelivery(bill, QStringLiteral("明达商行"), QStringLiteral("一号仓"));
    if (!grid) return 0;
    const int row = grid->FixedRows();
    typeCells(grid, row, {{"商品编码", "LS01"}, {"数量", "5"}, {"折扣", "1"}, {"单价", "3"}});
    sumsBefore = gridColumn(grid, QStringLiteral("金额"));
    // 0 typed into 金额 by mistake: the line keeps its amount and the cell shows it.
    typeCell(grid, row, QStringLiteral("金额"), QStringLiteral("0"));
    sumsAfterZero = gridColumn(grid, QStringLiteral("金额"));
    totalAfterZero = totalOf(bill);
    // 折扣 0 makes the line free; the price editor confirmed without an edit keeps it free.
    typeCell(grid, row, QStringLiteral("折扣"), QStringLiteral("0"));
    sumsAfterFree = gridColumn(grid, QStringLiteral("金额"));
    modal.answerDialog(QStringLiteral("dlgPrice"), [&](QDialog* p) {
      auto* editor = static_cast<mdlJxc::dlgPrice*>(p);
      editorSum = editor->txtSumP->text();
      click(editor->cmdOK);
      return p->result();
    });
    clickCellButton(grid, row, QStringLiteral("单价"));
    sumsAfterEditor = gridColumn(grid, QStringLiteral("金额"));
    totalAfterEditor = totalOf(bill);
    modal.answer(QStringLiteral("单据已经改变，是否保存当前单据?"), vbNo);
    clickWindowToolButton(d, QStringLiteral("Exit"));
    return 0;
  });
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Add")));
  EXPECT_EQ(sumsBefore, QStringList{QStringLiteral("15")});
  EXPECT_EQ(sumsAfterZero, QStringList{QStringLiteral("15")});
  EXPECT_EQ(totalAfterZero, QStringLiteral("15"));
  EXPECT_EQ(sumsAfterFree, QStringList{QStringLiteral("0")});
  EXPECT_EQ(editorSum.toDouble(), 0);
  EXPECT_EQ(sumsAfterEditor, QStringList{QStringLiteral("0")});
  EXPECT_EQ(totalAfterEditor, QStringLiteral("0"));
  EXPECT_EQ(errorLog(), QString());
}

}  // namespace
