// The bill window reached as a clerk reaches it: the vendors' list from the menu, a vendor, the
// purchase-receipt page under the list, and its add button opening the bill window on that kind
// with the kind's header fields and line columns.
#include <QAbstractButton>
#include <QLabel>
#include <QTabBar>
#include <QTest>
#include <QToolBar>

#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "billwindow/dlgOrder.h"
#include "fields/ControlItems.h"
#include "records/dlgCustomer.h"
#include "records/frmDocument.h"
#include "system/SysSetting.h"
#include "system/mdlParm.h"

using namespace journey;

namespace {

class BillWindowJourney : public JourneyTest {
 protected:
  static QStringList headers(FlexGrid* grid) {
    QStringList out;
    for (int c = grid->FixedCols(); c < grid->Cols(); ++c)
      if (!grid->ColHidden(c)) out << grid->TextMatrix(0, c);
    return out;
  }
};

TEST_F(BillWindowJourney, AVendorsReceiptPageOpensTheBillWindowOnItsKind) {
  ASSERT_TRUE(startAndLogin());
  execFile(dataFile(), {QStringLiteral("Insert Into Pub_Vender (ID, GroupID, Code, Name) Values "
                                       "(1, 1, 'GYS0001', '华南五金'), (2, 1, 'GYS0002', '东方建材')")});
  ASSERT_TRUE(chooseMenu(mainWindow(), {QStringLiteral("操作"), QStringLiteral("供应商管理")}));
  auto* vendors = qobject_cast<dlgCustomer*>(topLevel(QStringLiteral("dlgCustomer")));
  ASSERT_TRUE(vendors);
  frmDocument* w = vendors->Doc();
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  EXPECT_EQ(gridColumn(w->grdPage, QStringLiteral("供应商名称")),
            (QStringList{QStringLiteral("华南五金"), QStringLiteral("东方建材")}));
  clickGridCell(w->grdPage, gridRow(w->grdPage, QStringLiteral("供应商名称"), QStringLiteral("东方建材")),
                gridCol(w->grdPage, QStringLiteral("供应商名称")));

  // The vendor's pages: the form, the detail, the remark, then one page a purchase kind.
  QStringList tabs;
  for (int i = 0; i < w->TabPropEx->count(); ++i) tabs << w->TabPropEx->tabText(i);
  EXPECT_EQ(tabs, (QStringList{QStringLiteral("基本信息"), QStringLiteral("详细资料"), QStringLiteral("备注"),
                               QStringLiteral("采购订单"), QStringLiteral("采购收货单"), QStringLiteral("采购退货单"),
                               QStringLiteral("付款单"), QStringLiteral("采购计划单"), QStringLiteral("物资需求单"),
                               QStringLiteral("采购申请单")}));
  ASSERT_TRUE(clickTab(w->TabPropEx, QStringLiteral("采购收货单")));
  const QStringList listCols = headers(w->grdProp);
  for (const char* c : {"单据编号", "日期", "供应商", "金额"})
    EXPECT_TRUE(listCols.contains(QString::fromUtf8(c))) << c;

  // Its add button opens the bill window on a new receipt.
  QString caption;
  QStringList labels, lineCols;
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    if (auto* name = find<QLabel>(d, QStringLiteral("lblOrderName"))) caption = name->text();
    for (QLabel* l : d->findChildren<QLabel*>())
      if (l->isVisible()) labels << l->text();
    if (auto* grid = find<FlexGrid>(d, QStringLiteral("grdPage"))) lineCols = headers(grid);
    return 0;
  });
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Add")));
  EXPECT_EQ(caption, QStringLiteral("采购收货单"));
  // Required fields are marked with a star.
  for (const char* l : {"单据编号*", "日期", "供应商*", "收货仓库", "业务员", "合计金额"})
    EXPECT_TRUE(labels.contains(QString::fromUtf8(l))) << l << " in " << labels.join(QLatin1Char(',')).toStdString();
  for (const char* c : {"商品编码", "商品名称", "单位", "数量", "折扣", "单价", "金额"})
    EXPECT_TRUE(lineCols.contains(QString::fromUtf8(c))) << c << " in " << lineCols.join(QLatin1Char(',')).toStdString();
  EXPECT_EQ(errorLog(), QString());
}

// A receipt entered in the bill window: two goods lines added from the keyboard (Insert, then
// the down arrow on the last row), their codes, quantities, prices and a discount typed into the
// line grid, the total shown, the save storing the bill and raising the stock, and the bill
// reopened from the vendor's receipt page as it was saved, then deleted from that page.
TEST_F(BillWindowJourney, AReceiptEnteredInTheWindowIsStoredAndRaisesTheStock) {
  ASSERT_TRUE(startAndLogin());
  execFile(dataFile(), {QStringLiteral("Insert Into Pub_Vender (ID, GroupID, Code, Name) Values (1, 1, 'GYS0001', '华南五金')"),
                        screwAndNutGoods(), warehouses()});
  // The user's option: the down arrow on the last line adds a line.
  const qint32 keyDownAppend = gSet.KeyDownAppend;
  gSet.KeyDownAppend = 1;
  frmDocument* w = openVendorPage(mainWindow(), QStringLiteral("华南五金"), QStringLiteral("采购收货单"));
  ASSERT_TRUE(w);
  QString total;
  QStringList names, sums;
  int dataRows = -1;
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    dlgOrder* bill = billWindow(d);
    if (!bill) return 0;
    if (QWidget* vender = headerField(bill, "Vender")) typeInto(vender, QStringLiteral("华南五金"));
    if (QWidget* ck = headerField(bill, "InCK")) chooseWarehouse(ck, QStringLiteral("一号仓"));
    FlexGrid* grid = bill->grdPage();
    if (!insertFirstLine(grid)) return 0;
    const struct {
      const char* code;
      const char* amount;
    } lines[] = {{"LS01", "10"}, {"LM01", "20"}};
    int row = grid->FixedRows();
    for (const auto& l : lines) {
      if (row > grid->FixedRows()) {
        // The next line: the down arrow on the last line.
        clickGridCell(grid, row - 1, gridCol(grid, QStringLiteral("商品编码")));
        pressKey(focused(grid), Qt::Key_Down);
      }
      typeCells(grid, row, {{"商品编码", l.code}, {"数量", l.amount}, {"原价", "2"}, {"折扣", "0.5"}});
      ++row;
    }
    dataRows = grid->Rows() - grid->FixedRows();
    names = gridColumn(grid, QStringLiteral("商品名称"));
    sums = gridColumn(grid, QStringLiteral("金额"));
    if (QWidget* sum = headerField(bill, "TotalPrice")) total = sum->property("text").toString();
    clickWindowToolButton(d, QStringLiteral("OK"));
    // What exec would give back: the window ended itself with the save's outcome.
    return d->result();
  });
  modal.answer(QStringLiteral("已经成功保存到数据库中!"), vbOK);
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Add")));
  EXPECT_EQ(dataRows, 2);
  EXPECT_EQ(names, (QStringList{QStringLiteral("螺丝"), QStringLiteral("螺母")}));
  EXPECT_EQ(sums, (QStringList{QStringLiteral("10"), QStringLiteral("20")}));
  EXPECT_EQ(total, QStringLiteral("30"));
  EXPECT_EQ(fileValue(QStringLiteral("Select Count(*) From JXC_IOCKCJB")).toInt(), 2);
  EXPECT_DOUBLE_EQ(fileValue(QStringLiteral("Select Amount From JXC_CKCJB Where CLCode='LS01'")).toDouble(), 10);
  EXPECT_DOUBLE_EQ(fileValue(QStringLiteral("Select Amount From JXC_CKCJB Where CLCode='LM01'")).toDouble(), 20);

  // The receipt page lists the bill; its 修改 opens it as it was saved.
  const QString code = fileValue(QStringLiteral("Select Code From JXC_IOCK Where OrderType=31")).toString();
  ASSERT_FALSE(code.isEmpty());
  const int listRow = gridRow(w->grdProp, QStringLiteral("单据编号"), code);
  ASSERT_GE(listRow, w->grdProp->FixedRows());
  QString reopenedTotal;
  QStringList reopenedNames, reopenedAmounts, reopenedSums;
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    dlgOrder* bill = billWindow(d);
    if (!bill) return 0;
    FlexGrid* grid = bill->grdPage();
    reopenedNames = gridColumn(grid, QStringLiteral("商品名称"));
    reopenedAmounts = gridColumn(grid, QStringLiteral("数量"));
    reopenedSums = gridColumn(grid, QStringLiteral("金额"));
    if (ControlItem* it = bill->CtrlItems()->GetItem(QStringLiteral("TotalPrice"))) reopenedTotal = it->Text();
    clickWindowToolButton(d, QStringLiteral("Exit"));
    return 0;
  });
  clickGridCell(w->grdProp, listRow, gridCol(w->grdProp, QStringLiteral("单据编号")));
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Edit")));
  EXPECT_EQ(reopenedNames, names);
  EXPECT_EQ(reopenedAmounts, (QStringList{QStringLiteral("10"), QStringLiteral("20")}));
  EXPECT_EQ(reopenedSums, sums);
  EXPECT_EQ(reopenedTotal, QStringLiteral("30"));

  // The page's 删除 asks as the bill window does and takes the bill away with its lines and
  // the stock it brought in.
  modal.answer(QStringLiteral("确实要删除单据【编号=") + code + QStringLiteral("】的单据吗？"), vbYes);
  clickGridCell(w->grdProp, listRow, gridCol(w->grdProp, QStringLiteral("单据编号")));
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Delete")));
  EXPECT_EQ(gridColumn(w->grdProp, QStringLiteral("单据编号")), QStringList{});
  EXPECT_EQ(fileValue(QStringLiteral("Select Count(*) From JXC_IOCK")).toInt(), 0);
  EXPECT_EQ(fileValue(QStringLiteral("Select Count(*) From JXC_IOCKCJB")).toInt(), 0);
  EXPECT_DOUBLE_EQ(fileValue(QStringLiteral("Select Sum(Amount) From JXC_CKCJB")).toDouble(), 0);
  gSet.KeyDownAppend = keyDownAppend;
}

// With negative stock refused, a delivery of goods not in stock is refused at save with the stock
// message, nothing is written, and the window keeps what the user typed.
TEST_F(BillWindowJourney, ADeliveryOverTheStockIsRefusedAtSaveAndKeepsItsEdits) {
  ASSERT_TRUE(startAndLogin());
  execFile(dataFile(), {QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name) Values (1, 1, 'KH0001', '明达商行')"),
                        QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice) Values "
                                       "(9001, 'LS01', '螺丝', '个', 2, 3)"),
                        warehouses()});
  // The data file's option: no delivery may take the stock below zero.
  const qint32 allowZero = gParm.AllowZeroKC;
  gParm.AllowZeroKC = 0;
  frmDocument* w = customerBillPage(mainWindow(), QStringLiteral("明达商行"), QStringLiteral("销售出库单"));
  ASSERT_TRUE(w);
  QString refusal;
  modal.on(QStringLiteral("the stock refusal"),
           [](const ModalRequest& r) { return r.text.contains(QStringLiteral("将出现负库存")); },
           [&](const ModalRequest& r) {
             refusal = r.text;
             return ModalAnswer{vbOK};
           });
  QStringList kept;
  bool stillOpen = false;
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    dlgOrder* bill = billWindow(d);
    if (!bill) return 0;
    FlexGrid* grid = startDelivery(bill, QStringLiteral("明达商行"), QStringLiteral("一号仓"));
    if (!grid) return 0;
    typeCells(grid, grid->FixedRows(), {{"商品编码", "LS01"}, {"数量", "8"}});
    clickWindowToolButton(d, QStringLiteral("OK"));
    stillOpen = d->isVisible();
    kept = gridColumn(grid, QStringLiteral("数量"));
    // Leaving it: the close asks to save, and the user says no.
    modal.answer(QStringLiteral("单据已经改变，是否保存当前单据?"), vbNo);
    clickWindowToolButton(d, QStringLiteral("Exit"));
    return 0;
  });
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Add")));
  EXPECT_TRUE(refusal.contains(QStringLiteral("商品[LS01  螺丝]在仓库 [一号仓]中当前库存为 [ 0],将出现负库存-8小于零!")))
      << refusal.toStdString();
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(kept, (QStringList{QStringLiteral("8")}));
  EXPECT_EQ(fileValue(QStringLiteral("Select Count(*) From JXC_IOCK")).toInt(), 0);
  EXPECT_EQ(fileValue(QStringLiteral("Select Count(*) From JXC_IOCKCJB")).toInt(), 0);
  EXPECT_EQ(fileValue(QStringLiteral("Select Count(*) From JXC_CKCJB Where Amount <> 0")).toInt(), 0);
  gParm.AllowZeroKC = allowZero;
}

}  // namespace
