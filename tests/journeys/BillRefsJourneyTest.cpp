// Bills continued from earlier ones, as a clerk does it: a customer's saved sales order opened
// from the customer's order page, a delivery made from it with 操作 ▸ 生成销售出库单, completed
// with its warehouse and saved in the delivery's window, and the order reopened showing that
// nothing of it is open any more.
#include <QAction>
#include <QTabBar>

#include "billwindow/dlgOrder.h"
#include "fields/ControlItems.h"
#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"
#include "system/SysSetting.h"

using namespace journey;

namespace {

class BillRefsJourney : public JourneyTest {
 protected:
  // Open quantities as the user works them out from the reopened order: 数量 - 已执行数量.
  static QStringList openAmounts(FlexGrid* grid) {
    const QStringList amounts = gridColumn(grid, QStringLiteral("数量"));
    const QStringList done = gridColumn(grid, QStringLiteral("已执行数量"));
    QStringList out;
    for (int i = 0; i < amounts.size(); ++i)
      out << QString::number(amounts[i].toDouble() - (i < done.size() ? done[i].toDouble() : 0));
    return out;
  }

  // The order's row chosen in the list and opened with 修改; `work` runs in its window.
  void openOrder(frmDocument* w, const std::function<void(dlgOrder*)>& work) {
    const int row = gridRow(w->grdProp, QStringLiteral("单据编号"), QStringLiteral("XSDD0001"));
    ASSERT_GE(row, w->grdProp->FixedRows());
    modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
      auto* bill = qobject_cast<dlgOrder*>(d);
      if (bill) work(bill);
      if (bill && bill->isVisible()) clickWindowToolButton(bill, QStringLiteral("Exit"));
      return 0;
    });
    clickGridCell(w->grdProp, row, gridCol(w->grdProp, QStringLiteral("单据编号")));
    ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Edit")));
  }
};

TEST_F(BillRefsJourney, ADeliveryMadeFromASalesOrderTakesItsOpenQuantities) {
  ASSERT_TRUE(startAndLogin());
  execFile(dataFile(),
           {QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name) Values (1, 1, 'KH0001', '星光商贸')"),
            screwAndNutGoods(), warehouses(),
            // Goods in stock in 一号仓, from a receipt.
            QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, OrderCaption, InOutType, InCK, FlagE, CheckFlag, "
                           "BillDate) Values (1, 'CGSH0001', 31, '采购收货单', 1, '一号仓', 0, 0, '2024-05-01 00:00:00')"),
            QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Unit, Amount, IOType, CKName, "
                           "OrderNo, Price, SumP, EditFlag) Values (1, 'CGSH0001', 'LS01', '螺丝', '个', 50, 1, '一号仓', "
                           "1, 2, 100, 0), (2, 'CGSH0001', 'LM01', '螺母', '个', 50, 1, '一号仓', 2, 1, 50, 0)"),
            QStringLiteral("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount) Values (1, '一号仓', 'LS01', 50), "
                           "(2, '一号仓', 'LM01', 50)"),
            // The customer's saved sales order: 5 screws and 4 nuts, nothing delivered yet.
            QStringLiteral("Insert Into JXC_Order (ID, OrderType, ObjID, Code, OrderCaption, Customer, CustomerCode, "
                           "InOutType, FlagE, CheckFlag, TotalPrice, BillMan, BillDate) Values (1, 2, 1, 'XSDD0001', "
                           "'销售订单', '星光商贸', 'KH0001', -1, 0, 0, 23, 'Admin', '2024-05-02 00:00:00')"),
            QStringLiteral("Insert Into JXC_OrderCJB (ID, BillCode, CLCode, CLName, Unit, Amount, AmountExec, "
                           "OriginPrice, CJPrice, Price, Agio, SumP, OrderNo, IOType) Values "
                           "(1, 'XSDD0001', 'LS01', '螺丝', '个', 5, 0, 3, 3, 3, 1, 15, 1, -1), "
                           "(2, 'XSDD0001', 'LM01', '螺母', '个', 4, 0, 2, 2, 2, 1, 8, 2, -1)")});
  frmDocument* w = customerBillPage(mainWindow(), QStringLiteral("星光商贸"), QStringLiteral("销售订单"));
  ASSERT_TRUE(w);

  QStringList before, names;
  QString deliveryCode;
  openOrder(w, [&](dlgOrder* order) {
    before = openAmounts(order->grdPage());
    names = gridColumn(order->grdPage(), QStringLiteral("商品名称"));
    // The delivery is made from the order and opens in a window of its own, over the order's.
    modal.on(QStringLiteral("follow-up message"),
             [](const ModalRequest& r) { return r.text.contains(QStringLiteral("销售出库单")); },
             [](const ModalRequest&) { return ModalAnswer{vbOK}; });
    bool opened = false;
    modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
      auto* delivery = qobject_cast<dlgOrder*>(d);
      if (!delivery || delivery == order) return 0;
      opened = true;
      EXPECT_EQ(delivery->windowTitle(), QStringLiteral("销售出库单"));
      FlexGrid* grid = delivery->grdPage();
      EXPECT_EQ(gridColumn(grid, QStringLiteral("商品名称")), names);
      EXPECT_EQ(gridColumn(grid, QStringLiteral("数量")), (QStringList{QStringLiteral("5"), QStringLiteral("4")}));
      // Completed with the warehouse the goods leave.
      QWidget* ck = headerField(delivery, "OutCK");
      if (!ck) return 0;
      chooseWarehouse(ck, QStringLiteral("一号仓"));
      modal.on(QStringLiteral("saved"),
               [](const ModalRequest& r) { return r.text.contains(QStringLiteral("成功")); },
               [](const ModalRequest&) { return ModalAnswer{vbOK}; });
      EXPECT_TRUE(clickWindowToolButton(delivery, QStringLiteral("Save")));
      if (QWidget* code = headerField(delivery, "Code")) deliveryCode = code->property("text").toString();
      clickWindowToolButton(delivery, QStringLiteral("Exit"));
      return 0;
    });
    ASSERT_TRUE(chooseFromButtonMenu(order->tbrTop[0], QStringLiteral("Oper"), QStringLiteral("生成销售出库单")));
    EXPECT_TRUE(opened);
  });
  EXPECT_EQ(names, (QStringList{QStringLiteral("螺丝"), QStringLiteral("螺母")}));
  EXPECT_EQ(before, (QStringList{QStringLiteral("5"), QStringLiteral("4")}));
  ASSERT_FALSE(deliveryCode.isEmpty());
  EXPECT_TRUE(messages().contains(QStringLiteral("已经成功生成[销售出库单]，还有部分信息未完善，请继续完善并保存")))
      << messages().join('|').toStdString();
  EXPECT_TRUE(messages().contains(QStringLiteral("保存或修改单据成功！"))) << messages().join('|').toStdString();
  EXPECT_EQ(fileValue(QStringLiteral("Select OutCK From JXC_IOCK Where Code='") + deliveryCode + QStringLiteral("'")),
            QStringLiteral("一号仓"));
  EXPECT_EQ(fileValue(QStringLiteral("Select Amount From JXC_CKCJB Where CKName='一号仓' And CLCode='LS01'")).toDouble(),
            45);
  EXPECT_EQ(fileValue(QStringLiteral("Select Amount From JXC_CKCJB Where CKName='一号仓' And CLCode='LM01'")).toDouble(),
            46);

  // The order reopened: nothing is open any more.
  QStringList after;
  openOrder(w, [&](dlgOrder* order) { after = openAmounts(order->grdPage()); });
  EXPECT_EQ(after, (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
  EXPECT_EQ(errorLog(), QString());
}

// The reference button of a new receipt whose vendor field is empty asks for the vendor and
// sends the user to it.
TEST_F(BillRefsJourney, AReceiptReferencesOrdersOnlyOnceItsVendorIsChosen) {
  ASSERT_TRUE(startAndLogin());
  execFile(dataFile(), {QStringLiteral("Insert Into Pub_Vender (ID, GroupID, Code, Name) Values (1, 1, 'GYS0001', '华南五金')")});
  frmDocument* w = openVendorPage(mainWindow(), QStringLiteral("华南五金"), QStringLiteral("采购收货单"));
  ASSERT_TRUE(w);
  QString caption;
  bool sentToVendor = false;
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    auto* bill = qobject_cast<dlgOrder*>(d);
    if (!bill) return 0;
    QAction* rel = dlgOrder::FindButton(bill->tbrRelOper, QStringLiteral("relorder"));
    caption = rel ? rel->text() : QString();
    // The page named the vendor; once the user empties the field the reference asks for one.
    QWidget* vender = headerField(bill, "Vender");
    if (!vender) return 0;
    typeInto(vender, QString());
    modal.answer(QStringLiteral("请选择供应商！"), vbOK);
    clickToolButton(bill->tbrRelOper, QStringLiteral("relorder"));
    sentToVendor = focused(bill) == vender;
    clickWindowToolButton(bill, QStringLiteral("Exit"));
    return 0;
  });
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Add")));
  EXPECT_EQ(caption, QStringLiteral("引用采购订单"));
  EXPECT_TRUE(messages().contains(QStringLiteral("请选择供应商！"))) << messages().join('|').toStdString();
  EXPECT_TRUE(sentToVendor);
  EXPECT_EQ(errorLog(), QString());
}

// 自动生成唯一码 from the line grid's menu: the receipt's lines take the batch numbers after the
// greatest one of the earlier receipts, shown in the 批号 column and stored with the save.
TEST_F(BillRefsJourney, ReceiptLinesNumberedAfterTheEarlierReceiptsBatches) {
  ASSERT_TRUE(startAndLogin());
  execFile(dataFile(),
           {QStringLiteral("Insert Into Pub_Vender (ID, GroupID, Code, Name) Values (1, 1, 'GYS0001', '华南五金')"),
            screwAndNutGoods(), warehouses(),
            QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, OrderCaption, InOutType, InCK, FlagE, CheckFlag, "
                           "BillDate) Values (1, 'CGSH0001', 31, '采购收货单', 1, '一号仓', 0, 0, '2024-05-01 00:00:00')"),
            QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Unit, Amount, IOType, CKName, OrderNo, "
                           "PiHao, EditFlag) Values (1, 'CGSH0001', 'LS01', '螺丝', '个', 5, 1, '一号仓', 1, '00000041', 0)")});
  const qint32 keyDownAppend = gSet.KeyDownAppend;
  gSet.KeyDownAppend = 1;
  frmDocument* w = openVendorPage(mainWindow(), QStringLiteral("华南五金"), QStringLiteral("采购收货单"));
  ASSERT_TRUE(w);
  bool chosen = false;
  QStringList shown;
  modal.answer(QStringLiteral("已经成功保存到数据库中!"), vbOK);
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    auto* bill = qobject_cast<dlgOrder*>(d);
    if (!bill) return 0;
    if (QWidget* vender = headerField(bill, "Vender")) typeInto(vender, QStringLiteral("华南五金"));
    if (QWidget* ck = headerField(bill, "InCK")) chooseWarehouse(ck, QStringLiteral("一号仓"));
    FlexGrid* grid = bill->grdPage();
    if (!insertFirstLine(grid)) return 0;
    const int first = grid->FixedRows();
    typeCells(grid, first, {{"商品编码", "LS01"}, {"数量", "10"}});
    clickGridCell(grid, first, gridCol(grid, QStringLiteral("商品编码")));
    pressKey(focused(grid), Qt::Key_Down);
    typeCells(grid, first + 1, {{"商品编码", "LM01"}, {"数量", "20"}});
    const int nameCol = gridCol(grid, QStringLiteral("商品名称"));
    chosen = chooseFromCellMenu(d, grid, first, nameCol, QStringLiteral("自动生成唯一码"));
    shown = gridColumn(grid, QStringLiteral("批号"));
    pressKey(focused(grid), Qt::Key_F9);
    clickWindowToolButton(d, QStringLiteral("Exit"));
    return 0;
  });
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Add")));
  gSet.KeyDownAppend = keyDownAppend;
  EXPECT_TRUE(chosen) << "no 自动生成唯一码 in the line grid's menu";
  EXPECT_EQ(shown, (QStringList{QStringLiteral("00000042"), QStringLiteral("00000043")}));
  EXPECT_EQ(fileRows(dataFile(), QStringLiteral("Select CLCode, PiHao From JXC_IOCKCJB Where BillCode<>'CGSH0001' "
                                                "Order By OrderNo")),
            (QStringList{QStringLiteral("LS01|00000042"), QStringLiteral("LM01|00000043")}));
  EXPECT_EQ(errorLog(), QString());
}

}  // namespace
