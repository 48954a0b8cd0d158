// Bills continued from earlier ones, as a clerk does it: a customer's saved sales order opened
// from the customer's order page, a delivery made from it with 操作 ▸ 生成销售出库单, completed
// with its warehouse and saved in the delivery's window, and the order reopened showing that
// nothing of it is open any more.
#include <QAction>
#include <QApplication>
#include <QTabBar>

#include "bills/dlgOrder.h"
#include "fields/ControlItems.h"
#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"

using namespace journey;

namespace {

class BillRefsJourney : public JourneyTest {
 protected:
  static QWidget* headerField(dlgOrder* bill, const char* name) {
    ControlItem* it = bill->CtrlItems() ? bill->CtrlItems()->GetItem(QLatin1String(name)) : nullptr;
    return it ? it->mCtrl.data() : nullptr;
  }
  // The bill windows shown besides `except`.
  static dlgOrder* otherBillWindow(QWidget* except) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* bill = qobject_cast<dlgOrder*>(w); bill && bill != except && bill->isVisible()) return bill;
    return nullptr;
  }
  // Open quantities as the user works them out from the reopened order: 数量 - 已执行数量.
  static QStringList openAmounts(FlexGrid* grid) {
    const QStringList amounts = gridColumn(grid, QStringLiteral("数量"));
    const QStringList done = gridColumn(grid, QStringLiteral("已执行数量"));
    QStringList out;
    for (int i = 0; i < amounts.size(); ++i)
      out << QString::number(amounts[i].toDouble() - (i < done.size() ? done[i].toDouble() : 0));
    return out;
  }

  // The customer's sales-order page, its list showing the order.
  frmDocument* salesOrderPage() {
    frmDocument* w = choosePartner(mainWindow(), QStringLiteral("客户管理"), QStringLiteral("客户名称"),
                                   QStringLiteral("星光商贸"));
    return w && clickTab(w->TabPropEx, QStringLiteral("销售订单")) ? w : nullptr;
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
            QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice) Values "
                           "(9001, 'LS01', '螺丝', '个', 2, 3), (9002, 'LM01', '螺母', '个', 1, 2)"),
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
  frmDocument* w = salesOrderPage();
  ASSERT_TRUE(w);

  QStringList before, names;
  QString deliveryCode;
  openOrder(w, [&](dlgOrder* order) {
    before = openAmounts(order->grdPage());
    names = gridColumn(order->grdPage(), QStringLiteral("商品名称"));
    // The delivery is made from the order and opens in a window of its own.
    modal.on(QStringLiteral("follow-up message"),
             [](const ModalRequest& r) { return r.text.contains(QStringLiteral("销售出库单")); },
             [](const ModalRequest&) { return ModalAnswer{vbOK}; });
    ASSERT_TRUE(chooseFromButtonMenu(order->tbrTop[0], QStringLiteral("Oper"), QStringLiteral("生成销售出库单")));
    dlgOrder* delivery = otherBillWindow(order);
    ASSERT_TRUE(delivery);
    EXPECT_EQ(delivery->windowTitle(), QStringLiteral("销售出库单"));
    FlexGrid* grid = delivery->grdPage();
    EXPECT_EQ(gridColumn(grid, QStringLiteral("商品名称")), names);
    EXPECT_EQ(gridColumn(grid, QStringLiteral("数量")), (QStringList{QStringLiteral("5"), QStringLiteral("4")}));
    // Completed with the warehouse the goods leave.
    QWidget* ck = headerField(delivery, "OutCK");
    ASSERT_TRUE(ck);
    typeInto(ck, QStringLiteral("一号仓"));
    modal.on(QStringLiteral("saved"),
             [](const ModalRequest& r) { return r.text.contains(QStringLiteral("成功")); },
             [](const ModalRequest&) { return ModalAnswer{vbOK}; });
    ASSERT_TRUE(clickWindowToolButton(delivery, QStringLiteral("Save")));
    if (QWidget* code = headerField(delivery, "Code")) deliveryCode = code->property("text").toString();
    clickWindowToolButton(delivery, QStringLiteral("Exit"));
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

// The reference button of a new receipt asks for the vendor first and sends the user to it.
TEST_F(BillRefsJourney, AReceiptReferencesOrdersOnlyOnceItsVendorIsChosen) {
  ASSERT_TRUE(startAndLogin());
  execFile(dataFile(), {QStringLiteral("Insert Into Pub_Vender (ID, GroupID, Code, Name) Values (1, 1, 'GYS0001', '华南五金')")});
  frmDocument* w = choosePartner(mainWindow(), QStringLiteral("供应商管理"), QStringLiteral("供应商名称"),
                                 QStringLiteral("华南五金"));
  ASSERT_TRUE(w);
  ASSERT_TRUE(clickTab(w->TabPropEx, QStringLiteral("采购收货单")));
  QString caption;
  bool sentToVendor = false;
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    auto* bill = qobject_cast<dlgOrder*>(d);
    if (!bill) return 0;
    QAction* rel = dlgOrder::FindButton(bill->tbrRelOper, QStringLiteral("relorder"));
    caption = rel ? rel->text() : QString();
    QWidget* vender = headerField(bill, "Vender");
    modal.answer(QStringLiteral("请选择供应商！"), vbOK);
    clickToolButton(bill->tbrRelOper, QStringLiteral("relorder"));
    sentToVendor = vender && focused(bill) == vender;
    clickWindowToolButton(bill, QStringLiteral("Exit"));
    return 0;
  });
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Add")));
  EXPECT_EQ(caption, QStringLiteral("引用采购订单"));
  EXPECT_TRUE(messages().contains(QStringLiteral("请选择供应商！"))) << messages().join('|').toStdString();
  EXPECT_TRUE(sentToVendor);
  EXPECT_EQ(errorLog(), QString());
}

}  // namespace
