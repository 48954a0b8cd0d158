// A user who may only view sales orders and deliveries opens a customer's sales order and
// chooses 操作 ▸ 生成销售出库单: the rights message, no delivery, no window, the order's lines and
// the stock as they were. Admin makes the delivery, which opens over the order window and takes
// his clicks at once. An order a colleague deleted while Admin had it open makes no delivery.
#include <QApplication>

#include "admin/dlgPerm.h"
#include "billwindow/dlgOrder.h"
#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"

using namespace journey;

namespace {

class BillFollowRightsJourney : public JourneyTest {
 protected:
  // 星光商贸 with a saved sales order XSDD0001 of 5 screws, and 一号仓 holding 40 of them (a
  // receipt of 50, a delivery of 10).
  void customerWithAnOrder() {
    QStringList statements = customerWithADelivery();
    statements << QStringLiteral("Insert Into JXC_Order (ID, OrderType, ObjID, Code, OrderCaption, Customer, "
                                 "CustomerCode, OutCK, InOutType, FlagE, CheckFlag, TotalPrice, BillMan, BillDate) "
                                 "Values (1, 2, 1, 'XSDD0001', '销售订单', '星光商贸', 'KH0001', '一号仓', -1, 0, 0, "
                                 "15, 'Admin', '2024-05-03 00:00:00')")
               << QStringLiteral("Insert Into JXC_OrderCJB (ID, BillCode, CLCode, CLName, Unit, Amount, AmountExec, "
                                 "OriginPrice, CJPrice, Price, Agio, SumP, OrderNo, IOType) Values "
                                 "(1, 'XSDD0001', 'LS01', '螺丝', '个', 5, 0, 3, 3, 3, 1, 15, 1, -1)");
    execFile(dataFile(), statements);
  }

  // What the user's work may not change: the bills, their lines and the stock.
  QStringList stored() const {
    QStringList all = fileRows(dataFile(), QStringLiteral("Select Code, OrderType, OldCode From JXC_IOCK Order By ID"));
    all << fileRows(dataFile(), QStringLiteral("Select BillCode, CLCode, Amount, CKName From JXC_IOCKCJB Order By ID"));
    all << fileRows(dataFile(), QStringLiteral("Select BillCode, Amount, AmountExec From JXC_OrderCJB Order By ID"));
    all << fileRows(dataFile(), QStringLiteral("Select Code, FlagF From JXC_Order Order By ID"));
    all << fileRows(dataFile(), QStringLiteral("Select CKName, CLCode, Amount From JXC_CKCJB Order By ID"));
    return all;
  }

  // The order XSDD0001 opened with 修改 from the customer's order page; `work` runs in its window,
  // which is left with 退出.
  void inOrder(const std::function<void(dlgOrder*)>& work) {
    frmDocument* w = customerBillPage(mainWindow(), QStringLiteral("星光商贸"), QStringLiteral("销售订单"));
    ASSERT_TRUE(w);
    const int row = gridRow(w->grdProp, QStringLiteral("单据编号"), QStringLiteral("XSDD0001"));
    ASSERT_GE(row, w->grdProp->FixedRows());
    bool opened = false;
    modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
      if (dlgOrder* order = billWindow(d)) {
        opened = true;
        work(order);
      }
      if (d->isVisible()) clickWindowToolButton(d, QStringLiteral("Exit"));
      return 0;
    });
    clickGridCell(w->grdProp, row, gridCol(w->grdProp, QStringLiteral("单据编号")));
    ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Edit")));
    EXPECT_TRUE(opened);
    w->window()->close();
  }

  static int shownBillWindows() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<dlgOrder*>(w) && w->isVisible()) ++n;
    return n;
  }
};

TEST_F(BillFollowRightsJourney, AViewerMakesNoDeliveryFromAnOrderAndAdminDoes) {
  ASSERT_TRUE(startAndLogin());
  customerWithAnOrder();
  modal.answerDialog(QStringLiteral("dlgPerm"), [this](QDialog* d) {
    const QList<int> rows = addUserWithItemRights(modal, static_cast<dlgPerm*>(d), QStringLiteral("小李"),
                                                  {{QStringLiteral("1192"), {QStringLiteral("R1")}},
                                                   {QStringLiteral("1213"), {QStringLiteral("R1")}},
                                                   {QStringLiteral("1083"), {QStringLiteral("R1")}},
                                                   {QStringLiteral("1084"), {QStringLiteral("R1")}}});
    EXPECT_EQ(rows.count(-1), 0);
    return d->result();
  });
  ASSERT_TRUE(chooseMenu(mainWindow(), {QStringLiteral("文件"), QStringLiteral("用户设置")}));
  const QStringList before = stored();

  // 小李: the rights message, and the order window is the only bill window.
  switchUser(modal, mainWindow(), QStringLiteral("小李"));
  const QString denial = rightsDenial(QStringLiteral("小李"));
  int windowsAfter = -1;
  inOrder([&](dlgOrder* order) {
    modal.answer(denial, vbOK);
    EXPECT_TRUE(chooseFromButtonMenu(order->tbrTop[0], QStringLiteral("Oper"), QStringLiteral("生成销售出库单")));
    windowsAfter = shownBillWindows();
  });
  EXPECT_EQ(windowsAfter, 1);
  EXPECT_EQ(messages().filter(QStringLiteral("没有对该操作的权限")), QStringList{denial});
  EXPECT_FALSE(messages().join('|').contains(QStringLiteral("已经成功生成"))) << messages().join('|').toStdString();
  EXPECT_EQ(stored(), before);

  // Admin: the delivery is made and opens over the order window, where he completes it.
  switchUser(modal, mainWindow(), QStringLiteral("Admin"));
  QString caption, deliveryCode;
  QStringList amounts;
  bool tookClick = false;
  inOrder([&](dlgOrder* order) {
    modal.answer(QStringLiteral("已经成功生成[销售出库单]，还有部分信息未完善，请继续完善并保存"), vbOK);
    modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
      dlgOrder* delivery = billWindow(d);
      if (!delivery) return 0;
      caption = delivery->windowTitle();
      amounts = gridColumn(delivery->grdPage(), QStringLiteral("数量"));
      if (QWidget* code = headerField(delivery, "Code")) deliveryCode = code->property("text").toString();
      // Its remark typed and saved: the window takes keys and clicks while the order is open.
      typeInto(headerField(delivery, "Remark"), QStringLiteral("先发5个"));
      modal.answer(QStringLiteral("保存或修改单据成功！"), vbOK);
      tookClick = clickWindowToolButton(d, QStringLiteral("Save"));
      clickWindowToolButton(d, QStringLiteral("Exit"));
      return 0;
    });
    EXPECT_TRUE(chooseFromButtonMenu(order->tbrTop[0], QStringLiteral("Oper"), QStringLiteral("生成销售出库单")));
  });
  EXPECT_EQ(caption, QStringLiteral("销售出库单"));
  EXPECT_EQ(amounts, QStringList{QStringLiteral("5")});
  EXPECT_TRUE(tookClick);
  ASSERT_TRUE(deliveryCode.startsWith(QStringLiteral("XSCK"))) << deliveryCode.toStdString();
  EXPECT_EQ(fileRows(dataFile(), QStringLiteral("Select OldCode, Remark From JXC_IOCK Where Code='") + deliveryCode +
                                     QStringLiteral("'")),
            QStringList{QStringLiteral("XSDD0001|先发5个")});
  EXPECT_EQ(fileValue(QStringLiteral("Select Amount From JXC_CKCJB Where CKName='一号仓' And CLCode='LS01'")).toDouble(),
            35);
  EXPECT_EQ(fileValue(QStringLiteral("Select AmountExec From JXC_OrderCJB Where BillCode='XSDD0001'")).toDouble(), 5);
  EXPECT_EQ(errorLog(), QString());
}

// Admin has the order open when a colleague deletes it; 生成销售出库单 then tells him the order is
// gone and stores nothing: the delivery he is shown is unsaved, and the stock is as it was.
TEST_F(BillFollowRightsJourney, ADeliveryFromAnOrderAColleagueDeletedIsRefused) {
  ASSERT_TRUE(startAndLogin());
  customerWithAnOrder();
  const QString stockBills = QStringLiteral("Select Code From JXC_IOCK Order By ID");
  const QString stockLines = QStringLiteral("Select BillCode, CLCode, Amount From JXC_IOCKCJB Order By ID");
  const QString stock = QStringLiteral("Select CKName, CLCode, Amount From JXC_CKCJB Order By ID");
  const QStringList before = fileRows(dataFile(), stockBills) + fileRows(dataFile(), stockLines) + fileRows(dataFile(), stock);
  const QString refusal = QStringLiteral("没有生成[销售出库单]：源单据[XSDD0001]已不存在，可能已被删除，不能保存！\r"
                                         "请在打开的单据中完善后保存。");
  QString caption;
  inOrder([&](dlgOrder* order) {
    execFile(dataFile(), {QStringLiteral("Delete From JXC_OrderCJB Where BillCode='XSDD0001'"),
                          QStringLiteral("Delete From JXC_Order Where Code='XSDD0001'")});
    modal.answer(refusal, vbOK);
    modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
      if (dlgOrder* delivery = billWindow(d)) caption = delivery->windowTitle();
      clickWindowToolButton(d, QStringLiteral("Exit"));
      return 0;
    });
    EXPECT_TRUE(chooseFromButtonMenu(order->tbrTop[0], QStringLiteral("Oper"), QStringLiteral("生成销售出库单")));
  });
  EXPECT_EQ(messages().filter(QStringLiteral("销售出库单")), QStringList{refusal});
  EXPECT_EQ(caption, QStringLiteral("销售出库单"));
  EXPECT_EQ(fileRows(dataFile(), stockBills) + fileRows(dataFile(), stockLines) + fileRows(dataFile(), stock), before);
  EXPECT_EQ(errorLog(), QString());
}

}  // namespace
