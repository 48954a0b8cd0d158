// A delivery that takes over a customer's sales order through the reference picker, as a clerk
// does it: in a new delivery of the customer, 引用 lists the customer's open order (and not
// another customer's); the order picked and 确定 brings its open quantities as lines; 确定
// once more is refused as a second reference of the same order, and so is one of its lines
// double-clicked in the picker's line list, and the order again through the list's menu.
#include <QApplication>

#include "billwindow/dlgOrder.h"
#include "finder/dlgRelOrder.h"
#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"

using namespace journey;

namespace {

class BillRelOrderJourney : public JourneyTest {};

TEST_F(BillRelOrderJourney, ADeliveryTakesTheOpenQuantitiesOfThePickedSalesOrderOnce) {
  ASSERT_TRUE(startAndLogin());
  execFile(dataFile(),
           {QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name) Values (1, 1, 'KH0001', '星光商贸'), "
                           "(2, 1, 'KH0002', '远东贸易')"),
            screwAndNutGoods(),
            // The customer's order: 5 screws of which 2 went already, 4 nuts.
            QStringLiteral("Insert Into JXC_Order (ID, OrderType, ObjID, Code, OrderCaption, Customer, CustomerCode, "
                           "InOutType, FlagE, FlagF, CheckFlag, TotalPrice, BillMan, BillDate) Values "
                           "(1, 2, 1, 'XSDD0001', '销售订单', '星光商贸', 'KH0001', -1, 0, 0, 0, 23, 'Admin', "
                           "'2024-05-02 00:00:00'), "
                           "(2, 2, 2, 'XSDD0002', '销售订单', '远东贸易', 'KH0002', -1, 0, 0, 0, 9, 'Admin', "
                           "'2024-05-03 00:00:00')"),
            QStringLiteral("Insert Into JXC_OrderCJB (ID, BillCode, CLCode, CLName, Unit, Amount, AmountExec, "
                           "OriginPrice, CJPrice, Price, Agio, SumP, OrderNo, IOType) Values "
                           "(1, 'XSDD0001', 'LS01', '螺丝', '个', 5, 2, 3, 3, 3, 1, 15, 1, -1), "
                           "(2, 'XSDD0001', 'LM01', '螺母', '个', 4, 0, 2, 2, 2, 1, 8, 2, -1), "
                           "(3, 'XSDD0002', 'LS01', '螺丝', '个', 3, 0, 3, 3, 3, 1, 9, 1, -1)")});
  frmDocument* w = customerBillPage(mainWindow(), QStringLiteral("星光商贸"), QStringLiteral("销售出库单"));
  ASSERT_TRUE(w);

  QStringList listed, orderLines, names, amounts, title;
  bool menuEntered = false;
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    dlgOrder* bill = billWindow(d);
    if (!bill) return 0;
    modal.answerDialog(QStringLiteral("dlgRelOrder"), [&](QDialog* p) {
      auto* picker = qobject_cast<dlgRelOrder*>(p);
      if (!picker) return 0;
      title << picker->windowTitle();
      listed = gridColumn(picker->grdPage, QStringLiteral("单据编号"));
      const int row = gridRow(picker->grdPage, QStringLiteral("单据编号"), QStringLiteral("XSDD0001"));
      if (row < picker->grdPage->FixedRows()) return 0;
      clickGridCell(picker->grdPage, row, gridCol(picker->grdPage, QStringLiteral("单据编号")));
      orderLines = gridColumn(picker->grdProp, QStringLiteral("商品名称"));
      clickToolButton(picker->tbrPropEx, QStringLiteral("Insert"));
      // The same order a second time.
      modal.answer(QStringLiteral("不能重复引用单据！"), vbOK);
      clickToolButton(picker->tbrPropEx, QStringLiteral("Insert"));
      // One line of it, double-clicked in the line list, is refused too.
      modal.answer(QStringLiteral("不能重复引用商品资料！"), vbOK);
      const int nut = gridRow(picker->grdProp, QStringLiteral("商品名称"), QStringLiteral("螺母"));
      if (nut >= picker->grdProp->FixedRows())
        doubleClickGridCell(picker->grdProp, nut, gridCol(picker->grdProp, QStringLiteral("商品名称")));
      // And the order once more through the list's menu entry 插入订单.
      modal.answer(QStringLiteral("不能重复引用单据！"), vbOK);
      menuEntered = chooseFromCellMenu(picker, picker->grdPage, row, gridCol(picker->grdPage, QStringLiteral("单据编号")),
                                       QStringLiteral("插入订单"));
      clickToolButton(picker->tbrPropEx, QStringLiteral("Close"));
      return 0;
    });
    clickToolButton(bill->tbrRelOper, QStringLiteral("relorder"));
    names = gridColumn(bill->grdPage(), QStringLiteral("商品名称"));
    amounts = gridColumn(bill->grdPage(), QStringLiteral("数量"));
    modal.answer(QStringLiteral("单据已经改变，是否保存当前单据?"), vbNo);
    clickWindowToolButton(bill, QStringLiteral("Exit"));
    return 0;
  });
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Add")));

  EXPECT_EQ(title, QStringList{QStringLiteral("相关订单")});
  EXPECT_EQ(listed, QStringList{QStringLiteral("XSDD0001")});
  EXPECT_EQ(orderLines, (QStringList{QStringLiteral("螺丝"), QStringLiteral("螺母")}));
  EXPECT_EQ(names, (QStringList{QStringLiteral("螺丝"), QStringLiteral("螺母")}));
  EXPECT_EQ(amounts, (QStringList{QStringLiteral("3"), QStringLiteral("4")}));
  EXPECT_TRUE(menuEntered);
  EXPECT_EQ(messages().count(QStringLiteral("不能重复引用单据！")), 2) << messages().join('|').toStdString();
  EXPECT_EQ(messages().count(QStringLiteral("不能重复引用商品资料！")), 1) << messages().join('|').toStdString();
  EXPECT_EQ(errorLog(), QString());
}

}  // namespace
