// A receipt that settles a customer's deliveries, as a cashier does it: in a new receipt of the
// customer (客户管理 ▸ the customer ▸ 收款单 ▸ 增加), 引用 lists the customer's two unpaid
// deliveries (and not another customer's); both picked and 确定 bring them as fee lines, the
// amounts received typed in; once the receipt is saved, 引用 lists neither, and the deliveries
// read as paid.
#include <QApplication>
#include <QTest>

#include "bills/dlgOrder.h"
#include "bills/dlgRelOrder.h"
#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "records/frmDocument.h"

using namespace journey;

namespace {

class BillFinderReceiptJourney : public JourneyTest {};

TEST_F(BillFinderReceiptJourney, AReceiptSettlesBothUnpaidDeliveriesAndTheyAreNoLongerOffered) {
  ASSERT_TRUE(startAndLogin());
  const QString day = QDate::currentDate().addDays(-3).toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
  execFile(dataFile(),
           {QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name) Values (1, 1, 'KH0001', '星光商贸'), "
                           "(2, 1, 'KH0002', '远东贸易')"),
            QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, ObjID, Code, OrderCaption, Customer, CustomerCode, "
                           "InOutType, FlagE, FlagF, CheckFlag, TotalPrice, YSFMoney, YTMoney, YUSFK, BillMan, BillDate) "
                           "Values (1, 41, 1, 'XSCK0001', '销售出库单', '星光商贸', 'KH0001', -1, 0, 0, 1, 100, 0, 0, 0, "
                           "'Admin', '%1'), "
                           "(2, 41, 1, 'XSCK0002', '销售出库单', '星光商贸', 'KH0001', -1, 0, 0, 1, 40, 0, 0, 0, "
                           "'Admin', '%1'), "
                           "(3, 41, 2, 'XSCK0003', '销售出库单', '远东贸易', 'KH0002', -1, 0, 0, 1, 80, 0, 0, 0, "
                           "'Admin', '%1')")
                .arg(day)});
  frmDocument* w = customerBillPage(mainWindow(), QStringLiteral("星光商贸"), QStringLiteral("收款单"));
  ASSERT_TRUE(w);

  QStringList listedBefore, listedAfter, feeBills, feeAmounts;
  bool saved = false;
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    dlgOrder* bill = billWindow(d);
    if (!bill) return 0;
    // First reference: both unpaid deliveries picked, 确定, then closed.
    modal.answerDialog(QStringLiteral("dlgRelOrder"), [&](QDialog* p) {
      auto* picker = qobject_cast<dlgRelOrder*>(p);
      if (!picker) return 0;
      listedBefore = gridColumn(picker->grdPage, QStringLiteral("单据编号"));
      const int col = gridCol(picker->grdPage, QStringLiteral("单据编号"));
      const int first = gridRow(picker->grdPage, QStringLiteral("单据编号"), QStringLiteral("XSCK0001"));
      const int second = gridRow(picker->grdPage, QStringLiteral("单据编号"), QStringLiteral("XSCK0002"));
      if (first < 0 || second < 0) return 0;
      clickGridCell(picker->grdPage, first, col);
      const GridSpot spot = gridCell(picker->grdPage, second, col);
      QTest::mouseClick(spot.widget, Qt::LeftButton, Qt::ControlModifier, spot.pos);
      settle();
      clickToolButton(picker->tbrPropEx, QStringLiteral("确定"));
      clickToolButton(picker->tbrPropEx, QStringLiteral("取消"));
      return 0;
    });
    clickToolButton(bill->tbrRelOper, QStringLiteral("relorder"));
    feeBills = gridColumn(bill->grdPage(), QStringLiteral("源单编号"));
    // The amount received now is the cashier's to enter: all that is open on each.
    FlexGrid* fees = bill->grdPage();
    typeCells(fees, gridRow(fees, QStringLiteral("源单编号"), QStringLiteral("XSCK0001")), {{"本次结算", "100"}});
    typeCells(fees, gridRow(fees, QStringLiteral("源单编号"), QStringLiteral("XSCK0002")), {{"本次结算", "40"}});
    feeAmounts = gridColumn(fees, QStringLiteral("本次结算"));

    // The bill window of a partner's page saves with 确定 and hands the receipt to the page.
    modal.answer(QStringLiteral("已经成功保存到数据库中!"), vbOK);
    saved = clickWindowToolButton(bill, QStringLiteral("确定"));
    return 0;
  });
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Add")));

  // A second new receipt: nothing of the customer is left to settle.
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    dlgOrder* bill = billWindow(d);
    if (!bill) return 0;
    modal.answerDialog(QStringLiteral("dlgRelOrder"), [&](QDialog* p) {
      auto* picker = qobject_cast<dlgRelOrder*>(p);
      if (!picker) return 0;
      listedAfter = gridColumn(picker->grdPage, QStringLiteral("单据编号"));
      clickToolButton(picker->tbrPropEx, QStringLiteral("取消"));
      return 0;
    });
    clickToolButton(bill->tbrRelOper, QStringLiteral("relorder"));
    clickWindowToolButton(bill, QStringLiteral("Exit"));
    return 0;
  });
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Add")));

  EXPECT_EQ(listedBefore, (QStringList{QStringLiteral("XSCK0001"), QStringLiteral("XSCK0002")}));
  EXPECT_EQ(feeBills, (QStringList{QStringLiteral("XSCK0001"), QStringLiteral("XSCK0002")}));
  EXPECT_EQ(feeAmounts, (QStringList{QStringLiteral("100"), QStringLiteral("40")}));
  EXPECT_TRUE(saved);
  EXPECT_TRUE(messages().contains(QStringLiteral("已经成功保存到数据库中!"))) << messages().join('|').toStdString();
  EXPECT_EQ(listedAfter, QStringList{});
  EXPECT_EQ(fileRows(dataFile(), QStringLiteral("Select Code, YSFMoney From JXC_IOCK Order By Code")),
            (QStringList{QStringLiteral("XSCK0001|100"), QStringLiteral("XSCK0002|40"), QStringLiteral("XSCK0003|0")}));
  EXPECT_EQ(fileRows(dataFile(), QStringLiteral("Select CustomerCode, TotalPrice From JXC_SFB Where OrderType=81")),
            QStringList{QStringLiteral("KH0001|140")});
  EXPECT_EQ(errorLog(), QString());
}

}  // namespace
