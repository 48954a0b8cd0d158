// A customer renamed in 客户管理 keeps his bills: his deliveries made under the former name stay on
// his 销售出库单 page, 引用 in a new receipt of his lists the open ones (the settled and the voided
// ones not), the receipt settles them, and his receivable is what his bills add up to. On the
// page a voided delivery reads 作废 and owes nothing.
#include <QLineEdit>
#include <QTabBar>

#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "input/dlgInputEx.h"
#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"

using namespace journey;

namespace {

class RenamedCustomerJourney : public JourneyTest {
 protected:
  // What the page's cell reads (its format applied), row by the bill's code.
  static QString shownCell(FlexGrid* grid, const QString& code, const QString& caption) {
    const int row = gridRow(grid, QStringLiteral("单据编号"), code);
    const int col = gridCol(grid, caption);
    if (row < 0 || col < 0) return QStringLiteral("<none>");
    return grid->Cell(flexcpTextDisplay, row, col).toString();
  }
};

TEST_F(RenamedCustomerJourney, TheRenamedCustomersOpenDeliveriesAreListedAndSettled) {
  ASSERT_TRUE(startAndLogin());
  const QDate day = QDate::currentDate().addDays(-3);
  const QString when = day.toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
  QStringList data = customersWithDeliveries(day, day, day);
  // Besides his two open deliveries, one he has paid (with its receipt) and one that was voided.
  data << QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, ObjID, Code, OrderCaption, Customer, CustomerCode, "
                         "InOutType, FlagE, FlagF, CheckFlag, TotalPrice, YSFMoney, YTMoney, YUSFK, BillMan, BillDate) "
                         "Values (4, 41, 1, 'XSCK0004', '销售出库单', '星光商贸', 'KH0001', -1, 0, 0, 1, 60, 60, 0, 0, "
                         "'Admin', '%1'), (5, 41, 1, 'XSCK0005', '销售出库单', '星光商贸', 'KH0001', -1, -1, 0, 1, "
                         "38.3, 0, 0, 0, 'Admin', '%1')")
              .arg(when)
       << QStringLiteral("Insert Into JXC_SFB (ID, OrderType, ObjID, Code, OrderCaption, Customer, CustomerCode, FlagE, "
                         "FlagF, CheckFlag, TotalPrice, BillMan, BillDate) Values (1, 81, 1, 'SK0001', '收款单', "
                         "'星光商贸', 'KH0001', 0, 0, 1, 60, 'Admin', '%1')")
              .arg(when);
  execFile(dataFile(), data);

  // The customer renamed with 修改.
  frmDocument* w = customerBillPage(mainWindow(), QStringLiteral("星光商贸"), QStringLiteral("销售出库单"));
  ASSERT_TRUE(w);
  QString nameShown;
  modal.answerDialog(QStringLiteral("dlgInputEx"), [&](QDialog* d) {
    auto* dlg = static_cast<dlgInputEx*>(d);
    QLineEdit* box = dlg->mCtrlItems->GetItem(QStringLiteral("Name"))->txtBox;
    nameShown = box->text();
    typeInto(box, QStringLiteral("星光集团"));
    clickToolButton(dlg->tbrTop, QStringLiteral("OK"));
    return d->result();
  });
  ASSERT_TRUE(clickToolButton(w->tbrTop[1], QStringLiteral("修改")));
  EXPECT_EQ(nameShown, QStringLiteral("星光商贸"));
  EXPECT_EQ(fileValue("Select Name From Pub_Customer Where Code='KH0001'").toString(), QStringLiteral("星光集团"));
  const int nameCol = gridCol(w->grdPage, QStringLiteral("客户名称"));
  const int row = gridRow(w->grdPage, QStringLiteral("客户名称"), QStringLiteral("星光集团"));
  ASSERT_GE(row, 1);
  clickGridCell(w->grdPage, row, nameCol);

  // His deliveries, the voided one read as such, with nothing open.
  ASSERT_TRUE(clickTab(w->TabPropEx, QStringLiteral("销售出库单")));
  EXPECT_EQ(gridColumn(w->grdProp, QStringLiteral("单据编号")),
            (QStringList{QStringLiteral("XSCK0001"), QStringLiteral("XSCK0002"), QStringLiteral("XSCK0004"),
                         QStringLiteral("XSCK0005")}));
  EXPECT_EQ(shownCell(w->grdProp, QStringLiteral("XSCK0005"), QStringLiteral("执行")), QStringLiteral("作废"));
  EXPECT_EQ(shownCell(w->grdProp, QStringLiteral("XSCK0005"), QStringLiteral("未结金额")), QStringLiteral("0.00"));
  EXPECT_EQ(shownCell(w->grdProp, QStringLiteral("XSCK0001"), QStringLiteral("执行")), QStringLiteral("未执行"));
  EXPECT_EQ(shownCell(w->grdProp, QStringLiteral("XSCK0001"), QStringLiteral("未结金额")), QStringLiteral("100.00"));
  EXPECT_EQ(shownCell(w->grdProp, QStringLiteral("XSCK0004"), QStringLiteral("未结金额")), QStringLiteral("0.00"));

  // A receipt of his: 引用 lists his two open deliveries, made under his former name.
  ASSERT_TRUE(clickTab(w->TabPropEx, QStringLiteral("收款单")));
  const ReceiptSeen seen = addReceipt(modal, w, {{"XSCK0001", "100"}, {"XSCK0002", "40"}});
  EXPECT_EQ(seen.listed, (QStringList{QStringLiteral("XSCK0001"), QStringLiteral("XSCK0002")}));
  EXPECT_EQ(seen.feeBills, (QStringList{QStringLiteral("XSCK0001"), QStringLiteral("XSCK0002")}));
  EXPECT_TRUE(seen.saved);
  EXPECT_EQ(fileRows(dataFile(), QStringLiteral("Select Code, YSFMoney From JXC_IOCK Where CustomerCode='KH0001' "
                                                "And FlagE>-1 Order By Code")),
            (QStringList{QStringLiteral("XSCK0001|100"), QStringLiteral("XSCK0002|40"), QStringLiteral("XSCK0004|60")}));
  EXPECT_EQ(fileRows(dataFile(), QStringLiteral("Select Customer, TotalPrice From JXC_SFB Where Code<>'SK0001'")),
            QStringList{QStringLiteral("星光集团|140")});

  // His receivable is what his live bills add up to, under both names: 200 delivered, 200 paid.
  const double delivered =
      fileValue("Select Sum(TotalPrice) From JXC_IOCK Where CustomerCode='KH0001' And FlagE>-1").toDouble();
  const double paid = fileValue("Select Sum(TotalPrice) From JXC_SFB Where CustomerCode='KH0001' And FlagE>-1").toDouble();
  EXPECT_EQ(delivered, 200);
  EXPECT_EQ(paid, 200);
  EXPECT_EQ(fileRows(dataFile(), QStringLiteral("Select TotalJE, TotalYSFMoney, TotalWSFMoney From Pub_Customer "
                                                "Where Code='KH0001'")),
            QStringList{QStringLiteral("200|200|0")});
  EXPECT_EQ(errorLog(), QString());
}

}  // namespace
