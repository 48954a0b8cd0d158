// Lines taken from earlier bills through the bill finder, as a clerk does it: in a new delivery
// of a customer, 引用 ▸ 引用出入库商品 opens the related-bills list; the start date typed as
// yesterday, the filter panel opened and the customer picked with its "..." button, 查找 lists
// the goods lines of that customer's deliveries since yesterday; 查看 opens the bill of a line,
// and a double click on a line adds it to the new delivery, which the close then asks to save.
#include <QApplication>
#include <QDateTimeEdit>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "finder/dlgFindOrder.h"
#include "billwindow/dlgOrder.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "records/dlgCustomer.h"
#include "records/frmDocument.h"

using namespace journey;

namespace {

class BillFinderJourney : public JourneyTest {
 protected:
  static QString day(int daysAgo, const char* time) {
    return QDate::currentDate().addDays(-daysAgo).toString(QStringLiteral("yyyy-MM-dd ")) + QLatin1String(time);
  }
  // The "..." button of the finder's filter field.
  static QPushButton* panelButton(dlgFindOrder* finder, const QString& field) {
    if (!finder->mCtrlItems) return nullptr;
    for (ControlItem* it : finder->mCtrlItems->Items())
      if (it->ControlType == CtrlCommandButton && it->FieldName == field && it->cmdButton) return it->cmdButton;
    return nullptr;
  }
  // A date typed into the picker key by key: the year marked from its start, then the digits,
  // each full section passing on to the next.
  static void typeDate(QDateTimeEdit* edit, const QDate& date) {
    click(edit);
    QTest::keyClick(edit, Qt::Key_Home);
    for (int i = 0; i < 4; ++i) QTest::keyClick(edit, Qt::Key_Right, Qt::ShiftModifier);
    typeKeys(edit, date.toString(QStringLiteral("yyyyMMdd")));
    settle();
  }
  // The bill window shown besides `except`.
  static dlgOrder* otherBillWindow(QWidget* except) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* bill = qobject_cast<dlgOrder*>(w); bill && bill != except && bill->isVisible()) return bill;
    return nullptr;
  }
};

TEST_F(BillFinderJourney, ADeliveryTakesALineOfTheCustomersEarlierDelivery) {
  ASSERT_TRUE(startAndLogin());
  execFile(dataFile(),
           {QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name) Values (1, 1, 'KH0001', '星光商贸'), "
                           "(2, 1, 'KH0002', '东风百货')"),
            screwAndNutGoods(),
            // Deliveries: the customer's of yesterday and of a week ago, and another customer's.
            QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, OrderCaption, InOutType, OutCK, Customer, "
                           "CustomerCode, FlagE, CheckFlag, TotalPrice, BillMan, BillDate) Values "
                           "(1, 'XSCK0001', 41, '销售出库单', -1, '一号仓', '星光商贸', 'KH0001', 0, 0, 18, 'Admin', '") +
                day(1, "10:00:00") +
                QStringLiteral("'), (2, 'XSCK0002', 41, '销售出库单', -1, '一号仓', '东风百货', 'KH0002', 0, 0, 6, 'Admin', '") +
                day(1, "11:00:00") +
                QStringLiteral("'), (3, 'XSCK0003', 41, '销售出库单', -1, '一号仓', '星光商贸', 'KH0001', 0, 0, 4, 'Admin', '") +
                day(7, "09:00:00") + QStringLiteral("')"),
            QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Unit, Amount, IOType, CKName, OrderNo, "
                           "Price, SumP, EditFlag) Values (1, 'XSCK0001', 'LS01', '螺丝', '个', 6, -1, '一号仓', 1, 3, 18, 0), "
                           "(2, 'XSCK0002', 'LM01', '螺母', '个', 3, -1, '一号仓', 1, 2, 6, 0), "
                           "(3, 'XSCK0003', 'LM01', '螺母', '个', 2, -1, '一号仓', 1, 2, 4, 0)")});
  frmDocument* w = customerBillPage(mainWindow(), QStringLiteral("星光商贸"), QStringLiteral("销售出库单"));
  ASSERT_TRUE(w);

  QStringList codes, goods, taken;
  QDate shownStart;
  QString picked, seenCode;
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    dlgOrder* bill = billWindow(d);
    if (!bill) return 0;
    if (!chooseFromButtonMenu(bill->tbrRelOper, QStringLiteral("relorder"), QStringLiteral("引用出入库商品"))) return 0;
    auto* finder = qobject_cast<dlgFindOrder*>(topLevel(QStringLiteral("dlgFindOrder")));
    EXPECT_TRUE(finder);
    if (!finder) return 0;
    typeDate(finder->dtpStart, QDate::currentDate().addDays(-1));
    shownStart = finder->dtpStart->date();
    click(finder->cmdSql);
    modal.answerDialog(QStringLiteral("dlgCustomer"), [&](QDialog* p) {
      frmDocument* list = static_cast<dlgCustomer*>(p)->Doc();
      clickTreeItem(list->treeGroup, QStringLiteral("所有"));
      const int row = gridRow(list->grdPage, QStringLiteral("客户名称"), QStringLiteral("星光商贸"));
      EXPECT_GE(row, list->grdPage->FixedRows());
      if (row >= list->grdPage->FixedRows())
        doubleClickGridCell(list->grdPage, row, gridCol(list->grdPage, QStringLiteral("客户名称")));
      return p->result();
    });
    QPushButton* customer = panelButton(finder, QStringLiteral("Customer"));
    EXPECT_TRUE(customer);
    if (customer) click(customer);
    if (ControlItem* f = finder->mCtrlItems ? finder->mCtrlItems->GetItem(QStringLiteral("Customer")) : nullptr)
      picked = f->Text();
    clickToolButton(finder->tbrTop, QStringLiteral("FindOrder"));
    codes = gridColumn(finder->grdPage, QStringLiteral("单据编号"));
    goods = gridColumn(finder->grdPage, QStringLiteral("商品名称"));

    // 查看 from the line's menu opens its bill; the user reads its code and closes it.
    const int first = finder->grdPage->FixedRows();
    if (finder->grdPage->Rows() > first) {
      clickGridCell(finder->grdPage, first, gridCol(finder->grdPage, QStringLiteral("商品名称")));
      EXPECT_TRUE(chooseFromCellMenu(finder, finder->grdPage, first, gridCol(finder->grdPage, QStringLiteral("商品名称")),
                                     QStringLiteral("查看")));
      if (dlgOrder* seen = otherBillWindow(bill)) {
        if (QWidget* code = headerField(seen, "Code")) seenCode = code->property("text").toString();
        clickWindowToolButton(seen, QStringLiteral("Exit"));
        settle();
      }
    }

    // A double click on the line adds it to the new delivery.
    const int row = gridRow(finder->grdPage, QStringLiteral("商品名称"), QStringLiteral("螺丝"));
    EXPECT_GE(row, finder->grdPage->FixedRows());
    if (row >= finder->grdPage->FixedRows())
      doubleClickGridCell(finder->grdPage, row, gridCol(finder->grdPage, QStringLiteral("商品名称")));
    taken = gridColumn(bill->grdPage(), QStringLiteral("商品名称"));
    // 退出 may delete the finder: it is looked at again only while it is there.
    const QPointer<dlgFindOrder> open(finder);
    clickToolButton(finder->tbrTop, QStringLiteral("Exit"));
    if (open && open->isVisible()) open->close();

    // The line taken is an edit of the delivery: leaving asks before it is dropped.
    modal.answer(QStringLiteral("单据已经改变，是否保存当前单据?"), vbNo);
    clickWindowToolButton(d, QStringLiteral("Exit"));
    return 0;
  });
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Add")));
  EXPECT_EQ(shownStart, QDate::currentDate().addDays(-1));
  EXPECT_EQ(picked, QStringLiteral("星光商贸"));
  EXPECT_EQ(codes, QStringList{QStringLiteral("XSCK0001")});
  EXPECT_EQ(goods, QStringList{QStringLiteral("螺丝")});
  EXPECT_EQ(seenCode, QStringLiteral("XSCK0001"));
  EXPECT_EQ(taken, QStringList{QStringLiteral("螺丝")});
  EXPECT_EQ(errorLog(), QString());
}

}  // namespace
