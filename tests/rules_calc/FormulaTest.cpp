// Form formulas on a field panel: parameters from the numeric columns, the order of items,
// conditions, and what ends a list; then the record input dialog computing a total as the user
// types and saving it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <memory>

#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "rules/mdlFormula.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "input/dlgInputEx.h"
#include "input/dlgInputExServices.h"
#include "input/mdlInputRules.h"
#include "rights/mdlRights.h"
#include "rules_calc/CalcFormSupport.h"
#include "support/DialogFixture.h"

namespace {

// A record of T_Calc: Qty is a whole number, Price/Amount/Tax are doubles, PayType and Note
// are texts.
const char* const kCalcTable =
    "Create Table T_Calc (ID INT PRIMARY KEY, GroupID INT DEFAULT 0, Code VARCHAR(20), Qty INT, "
    "Price DOUBLE, Amount DOUBLE, Tax DOUBLE, PayType VARCHAR(20), Note VARCHAR(50))";

class FormulaPanelTest : public DialogTest {
 protected:
  FormulaPanelTest() {
    exec(*gSys.DB, QString::fromLatin1(kCalcTable));
    rs = gSys.DB->OpenRs(QStringLiteral("Select * From T_Calc Where 1=-1"));
    panel.SetForm(&host);
    for (const char* name : {"Qty", "Price", "Amount", "Tax", "PayType", "Note"}) {
      auto* box = new QLineEdit(&host);
      box->setObjectName(QString::fromLatin1(name));
      panel.Add(box, QString(), QString::fromLatin1(name));
    }
  }
  void set(const char* name, const QString& text) { panel.GetItem(QString::fromLatin1(name))->SetText(text); }
  QString get(const char* name) { return panel.GetItem(QString::fromLatin1(name))->Text(); }

  QWidget host;
  ControlItems panel;
  RecordsetPtr rs;
};

TEST_F(FormulaPanelTest, ListsOnAPanelTable) {
  const struct {
    const char* list;
    const char* qty;
    const char* price;
    const char* payType;
    const char* amount;  // expected texts afterwards ("-" untouched)
    const char* tax;
    const char* note;
  } cases[] = {
      {"amount = qty * price;", "3", "2.5", "", "7.5", "-", "-"},
      {"amount = qty * price", "3", "2.5", "", "-", "-", "-"},  // no ";": nothing is an item
      {"Amount=QTY*Price;", "3", "2.5", "", "7.5", "-", "-"},
      {"amount =\r\n  qty*price;\r\n", "2", "4", "", "8", "-", "-"},
      // a result is a parameter of the later items even without a field of its name
      {"total = qty + price; tax = total * 0.1;", "3", "2.5", "", "-", "0.55", "-"},
      {"amount = qty / 3;", "1", "", "", "0.333333333333333", "-", "-"},
      {"amount = price*2;", "", "1,250.00", "", "2", "-", "-"},  // leading number only
      {"note = qty * 2;", "21", "", "", "-", "-", "42"},         // a text field gets the number
      // failures give 0 in the target
      {"amount = qty * missing;", "3", "2", "", "0", "-", "-"},
      {"amount = qty / (price - 2);", "3", "2", "", "0", "-", "-"},
      {"amount = 2*/3;", "3", "2", "", "0", "-", "-"},
      // conditions: the value as written, compared exactly
      {"amount = qty*price where [paytype]='Cash';", "2", "3", "Cash", "6", "-", "-"},
      {"amount = qty*price where [paytype]='Cash';", "2", "3", "cash", "-", "-", "-"},
      {"amount = qty*price where [paytype]= 'Cash';", "2", "3", "Cash", "-", "-", "-"},
      {"amount = qty*price where [paytype]='现金'; tax = 1;", "2", "3", "现金", "6", "1", "-"},
      // what ends the list: an empty item, an item or condition without "=", a missing field
      {"amount = qty*price;;tax = 1;", "2", "3", "", "6", "-", "-"},
      {"amount = 1; tax; note = 2;", "2", "3", "", "1", "-", "-"},
      {"amount = 1 where [paytype]; tax = 2;", "2", "3", "", "-", "-", "-"},
      {"tax = 5; amount = 1 where [nofield]='x'; note = 2;", "2", "3", "", "-", "5", "-"},
      // "where" inside a name is no condition
      {"amount = 1 + nowhere; tax = 2;", "2", "3", "", "0", "2", "-"},
      {"amount = qty*price where[paytype]='x'; tax = 2;", "2", "3", "x", "6", "2", "-"},
  };
  for (const auto& c : cases) {
    set("Qty", QString::fromUtf8(c.qty));
    set("Price", QString::fromUtf8(c.price));
    set("PayType", QString::fromUtf8(c.payType));
    for (const char* out : {"Amount", "Tax", "Note"}) set(out, QStringLiteral("-"));
    mdlFormula::CalcFuncList(&panel, rs.get(), QStringLiteral("qty"), QString::fromUtf8(c.list));
    EXPECT_EQ(get("Amount"), QString::fromUtf8(c.amount)) << c.list;
    EXPECT_EQ(get("Tax"), QString::fromUtf8(c.tax)) << c.list;
    EXPECT_EQ(get("Note"), QString::fromUtf8(c.note)) << c.list;
  }
}

TEST_F(FormulaPanelTest, OnlyNumericColumnsAreParameters) {
  // PayType is a text column: its name reaches the calculator unresolved.
  set("PayType", QStringLiteral("7"));
  set("Qty", QStringLiteral("2"));
  mdlFormula::CalcFuncList(&panel, rs.get(), QString(), QStringLiteral("amount = paytype + 1; tax = qty + 1;"));
  EXPECT_EQ(get("Amount"), QStringLiteral("0"));
  EXPECT_EQ(get("Tax"), QStringLiteral("3"));
  // Without the record's columns no field is a parameter.
  mdlFormula::CalcFuncList(&panel, nullptr, QString(), QStringLiteral("tax = qty + 1;"));
  EXPECT_EQ(get("Tax"), QStringLiteral("0"));
}

// The record input dialog on a small form whose table definition carries the formulas.
class FormulaDialogTest : public DialogTest {
 protected:
  static constexpr qint32 kGridType = 7991;

  FormulaDialogTest() {
    gSys.CfgVer = 7;
    gSys.UserName = QStringLiteral("admin");
    mdlRights::ResetRights();
    mdlFormula::RegisterFormulas();
    exec(*gSys.DB, QString::fromLatin1(kCalcTable));
    DefineCalcForm(kGridType, QStringLiteral("T_Calc"), QStringLiteral("计算"),
                   {{"Code", false}, {"Qty", true}, {"Price", true}, {"Amount", true}, {"Tax", true},
                    {"PayType", false, 1}},
                   QStringLiteral("Qty,Price,PayType"),
                   QStringLiteral("Amount=Qty*Price;Amount=Amount*0.9 where [PayType]='转账';Tax=Amount*0.1;"));
  }
  ~FormulaDialogTest() override {
    dialog.reset();
    inputrules::Services().CalcFuncList = {};
    mdlDoc::SetRecordAfterSave(nullptr);
    mdlRights::ResetRights();
  }

  QLineEdit* box(const char* key) const {
    ControlItem* item = dialog->mCtrlItems->GetItem(QString::fromLatin1(key));
    return item ? item->txtBox.data() : nullptr;
  }
  QString text(const char* key) const { return dialog->mCtrlItems->GetItem(QString::fromLatin1(key))->Text(); }
  // Types the text into the field and presses Enter, as a user does.
  void typeInto(const char* key, const QString& s) {
    QLineEdit* b = box(key);
    ASSERT_TRUE(b) << key;
    dialog->activateWindow();
    QApplication::setActiveWindow(dialog.get());
    b->setFocus(Qt::MouseFocusReason);
    b->selectAll();
    QApplication::processEvents();
    for (QChar c : s) send(b, 0, QString(c));
    send(b, Qt::Key_Return, QStringLiteral("\r"));
    QApplication::processEvents();
  }
  static void send(QWidget* w, int qtKey, const QString& t) {
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, t);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, t);
    QApplication::sendEvent(w, &release);
  }

  ModalDriver modal;
  std::unique_ptr<dlgInputEx> dialog;
};

TEST_F(FormulaDialogTest, TotalsFollowTheTypedFieldsAndAreSaved) {
  RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From T_Calc Where ID=0"));
  ASSERT_TRUE(rs);
  dialog = std::make_unique<dlgInputEx>();
  dialog->Init(2, kGridType, 0, nullptr, rs, QString(), nullptr, QStringLiteral("RS_EmpGroup"), 0);
  dialog->show();
  QApplication::processEvents();
  ASSERT_TRUE(dialog->mCtrlItems);

  typeInto("Code", QStringLiteral("C1"));
  typeInto("Qty", QStringLiteral("4"));
  EXPECT_EQ(text("Amount"), QStringLiteral("0"));  // no price yet
  typeInto("Price", QStringLiteral("2.5"));
  EXPECT_EQ(text("Amount"), QStringLiteral("10"));
  EXPECT_EQ(text("Tax"), QStringLiteral("1"));
  // Enter in a field that is not listed runs nothing: the total stays as computed.
  typeInto("Amount", QStringLiteral("99"));
  EXPECT_EQ(text("Amount"), QStringLiteral("99"));
  typeInto("Qty", QStringLiteral("3"));
  EXPECT_EQ(text("Amount"), QStringLiteral("7.5"));
  EXPECT_EQ(text("Tax"), QStringLiteral("0.75"));

  // Choosing a payment type in its drop-down list runs the formulas too.
  ControlItem* payType = dialog->mCtrlItems->GetItem(QStringLiteral("PayType"));
  ASSERT_TRUE(payType && payType->cmbBox);
  payType->cmbBox->clear();
  payType->cmbBox->addItems({QStringLiteral("现金"), QStringLiteral("转账")});
  payType->cmbBox->setCurrentIndex(1);
  QApplication::processEvents();
  EXPECT_EQ(text("Amount"), QStringLiteral("6.75"));
  EXPECT_EQ(text("Tax"), QStringLiteral("0.675"));

  ASSERT_TRUE(dialog->ProcSave(false));
  const QStringList saved =
      testdb::Rows(*gSys.DB, QStringLiteral("Select Qty, Price, Amount, Tax, PayType From T_Calc"));
  EXPECT_EQ(saved, QStringList{QStringLiteral("3|2.5|6.75|0.675|转账")});
}

}  // namespace
