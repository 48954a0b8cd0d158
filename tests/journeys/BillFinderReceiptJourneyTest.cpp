// A receipt that settles a customer's deliveries, as a cashier does it: in a new receipt of the
// customer (客户管理 ▸ the customer ▸ 收款单 ▸ 增加), 引用 lists the customer's two unpaid
// deliveries (and not another customer's); both picked and 确定 bring them as fee lines, the
// amounts received typed in; once the receipt is saved, 引用 lists neither, and the deliveries
// read as paid.
#include <QApplication>
#include <QTest>

#include "billwindow/dlgOrder.h"
#include "finder/dlgRelOrder.h"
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
  const QDate day = QDate::currentDate().addDays(-3);
  execFile(dataFile(), customersWithDeliveries(day, day, day));
  frmDocument* w = customerBillPage(mainWindow(), QStringLiteral("星光商贸"), QStringLiteral("收款单"));
  ASSERT_TRUE(w);

  const ReceiptSeen first = addReceipt(modal, w, {{"XSCK0001", "100"}, {"XSCK0002", "40"}});
  QStringList listedAfter;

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

  EXPECT_EQ(first.listed, (QStringList{QStringLiteral("XSCK0001"), QStringLiteral("XSCK0002")}));
  EXPECT_EQ(first.feeBills, (QStringList{QStringLiteral("XSCK0001"), QStringLiteral("XSCK0002")}));
  EXPECT_EQ(first.feeAmounts, (QStringList{QStringLiteral("100"), QStringLiteral("40")}));
  EXPECT_TRUE(first.saved);
  EXPECT_TRUE(messages().contains(QStringLiteral("已经成功保存到数据库中!"))) << messages().join('|').toStdString();
  EXPECT_EQ(listedAfter, QStringList{});
  EXPECT_EQ(fileRows(dataFile(), QStringLiteral("Select Code, YSFMoney From JXC_IOCK Order By Code")),
            (QStringList{QStringLiteral("XSCK0001|100"), QStringLiteral("XSCK0002|40"), QStringLiteral("XSCK0003|0")}));
  EXPECT_EQ(fileRows(dataFile(), QStringLiteral("Select CustomerCode, TotalPrice From JXC_SFB Where OrderType=81")),
            QStringList{QStringLiteral("KH0001|140")});
  EXPECT_EQ(errorLog(), QString());
}

}  // namespace
