// The header of a new bill opened from a customer's bill page: the customer is named at once,
// and another customer picked through the field's "..." button brings the name and contacts.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include "billwindow/dlgOrder.h"
#include "fields/ControlItems.h"
#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "records/dlgCustomer.h"
#include "records/frmDocument.h"

using namespace journey;

namespace {

// Opens a new bill from a customer's page and reads the header back through the labels a user
// sees. customerPage() walks from the navigation pane to the customer's bill tab, and the test
// then queues a handler for the bill window and clicks Add. Inside the handler shownBy() reads
// fields by caption; the second test also presses the button found by pickerButton(), with a
// nested handler queued for the customers' list. The values land in locals that are checked once
// Add has returned.
class BillHeaderPickJourney : public JourneyTest {
 protected:
  // What the header field shows, by the caption of its label ("客户*", "联系人").
  static QString shownBy(dlgOrder* bill, const QString& caption) {
    // Goes from the caption to the label item, and by its FieldName to the field. The comparison
    // is exact, so a required field needs its "*" in the caption.
    for (ControlItem* label : bill->CtrlItems()->LabelItems()) {
      auto* l = qobject_cast<QLabel*>(label->mCtrl.data());
      if (!l || l->text() != caption) continue;
      ControlItem* field = bill->CtrlItems()->GetItem(label->FieldName);
      // A label without a field gives an empty string and no failure of its own; only a missing
      // label is reported, below.
      return field ? field->Text() : QString();
    }
    ADD_FAILURE() << "no header label " << caption.toStdString();
    return {};
  }
  // The "..." button beside the header field of the label.
  static QPushButton* pickerButton(dlgOrder* bill, const QString& fieldCode) {
    // The FieldName alone is not enough to tell the button from the field's other items, hence the
    // tests on control type and text as well.
    for (ControlItem* it : bill->CtrlItems()->Items())
      if (it->ControlType == CtrlCommandButton && it->FieldName == fieldCode && it->cmdButton &&
          it->cmdButton->text() == QLatin1String("..."))
        return it->cmdButton;
    return nullptr;
  }
  // The customers' list, the customer chosen, its page of the bill kind.
  frmDocument* customerPage(const QString& customer, const QString& page) {
    // 客户管理 is a line of the navigation pane.
    QWidget* pane = findByName(mainWindow(), QStringLiteral("paneDoc"));
    // Each step that finds nothing ends in nullptr, which the tests catch with ASSERT_TRUE on the
    // returned page.
    QAbstractButton* module = pane ? buttonByText(pane, QStringLiteral("客户管理")) : nullptr;
    if (!module) return nullptr;
    click(module);
    // Here the list is an ordinary window fetched from the top-level ones, not a dialog answered
    // through `modal` as in the picker test.
    auto* partners = qobject_cast<dlgCustomer*>(topLevel(QStringLiteral("dlgCustomer")));
    if (!partners) return nullptr;
    frmDocument* w = partners->Doc();
    if (!clickTreeItem(w->treeGroup, QStringLiteral("所有"))) return nullptr;
    const int row = gridRow(w->grdPage, QStringLiteral("客户名称"), customer);
    // A row under FixedRows() is a header or a failed search, not a customer line.
    if (row < w->grdPage->FixedRows()) return nullptr;
    clickGridCell(w->grdPage, row, gridCol(w->grdPage, QStringLiteral("客户名称")));
    return clickTab(w->TabPropEx, page) ? w : nullptr;
  }
  void addCustomers() {
    // Name, contact and phone all differ between the two customers, so a field left over from the
    // first one shows up after the pick.
    execFile(dataFile(),
             {QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name, LinkMan, Phone, CorpAddress) Values "
                             "(1, 1, 'KH0001', '华南商贸', '李四', '020-1234', '广州天河路1号'), "
                             "(2, 1, 'KH0002', '东方物流', '周八', '021-5678', '上海南京路2号')")});
  }
};

TEST_F(BillHeaderPickJourney, ADeliveryAddedFromACustomersPageNamesTheCustomer) {
  ASSERT_TRUE(startAndLogin());
  addCustomers();
  // The second customer is used, so a header that merely took the first record would fail.
  frmDocument* w = customerPage(QStringLiteral("东方物流"), QStringLiteral("销售出库单"));
  ASSERT_TRUE(w);
  QString customer, caption;
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    auto* bill = qobject_cast<dlgOrder*>(d);
    if (!bill || !bill->CtrlItems()) return 0;
    if (auto* name = find<QLabel>(d, QStringLiteral("lblOrderName"))) caption = name->text();
    customer = shownBy(bill, QStringLiteral("客户*"));
    // No answer to the save question is queued, unlike in the next test: this bill is only read,
    // not edited.
    clickWindowToolButton(d, QStringLiteral("Exit"));
    return 0;
  });
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Add")));
  EXPECT_EQ(caption, QStringLiteral("销售出库单"));
  EXPECT_EQ(customer, QStringLiteral("东方物流"));
  EXPECT_EQ(errorLog(), QString());
}

TEST_F(BillHeaderPickJourney, AnotherCustomerPickedThroughTheFieldButtonBringsItsContacts) {
  ASSERT_TRUE(startAndLogin());
  addCustomers();
  frmDocument* w = customerPage(QStringLiteral("华南商贸"), QStringLiteral("销售订单"));
  ASSERT_TRUE(w);
  QStringList before, after;
  QString pickerTitle;
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    auto* bill = qobject_cast<dlgOrder*>(d);
    if (!bill || !bill->CtrlItems()) return 0;
    // Read before the picker opens, to show that the first customer's contacts were there to be
    // replaced.
    before = {shownBy(bill, QStringLiteral("客户*")), shownBy(bill, QStringLiteral("联系人")),
              shownBy(bill, QStringLiteral("电话"))};
    // The customers' list as a picker: a double click on a customer picks it.
    modal.answerDialog(QStringLiteral("dlgCustomer"), [&](QDialog* p) {
      auto* picker = static_cast<dlgCustomer*>(p);
      // Taken while the picker is still open; the double click below ends it.
      pickerTitle = picker->windowTitle();
      frmDocument* list = picker->Doc();
      clickTreeItem(list->treeGroup, QStringLiteral("所有"));
      const int row = gridRow(list->grdPage, QStringLiteral("客户名称"), QStringLiteral("东方物流"));
      // An ASSERT macro returns void and cannot be used in this lambda, which returns int, so the
      // row is checked again before the double click.
      EXPECT_GE(row, list->grdPage->FixedRows());
      if (row >= list->grdPage->FixedRows())
        doubleClickGridCell(list->grdPage, row, gridCol(list->grdPage, QStringLiteral("客户名称")));
      return p->result();
    });
    QPushButton* button = pickerButton(bill, QStringLiteral("Customer"));
    EXPECT_TRUE(button);
    // The picker is handled within this click, so the header can be read again straight after it.
    if (button) click(button);
    after = {shownBy(bill, QStringLiteral("客户*")), shownBy(bill, QStringLiteral("联系人")),
             shownBy(bill, QStringLiteral("电话"))};
    modal.answer(QStringLiteral("单据已经改变，是否保存当前单据?"), vbNo);
    clickWindowToolButton(d, QStringLiteral("Exit"));
    return 0;
  });
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Add")));
  EXPECT_EQ(before, (QStringList{QStringLiteral("华南商贸"), QStringLiteral("李四"), QStringLiteral("020-1234")}));
  EXPECT_EQ(pickerTitle, QStringLiteral("客户管理"));
  EXPECT_EQ(after, (QStringList{QStringLiteral("东方物流"), QStringLiteral("周八"), QStringLiteral("021-5678")}));
  EXPECT_EQ(errorLog(), QString());
}

}  // namespace
