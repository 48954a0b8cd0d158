// Enter in the bill window's header fields, typed into the real field controls of a window
// that is shown: the focus moves on to the next field, the discount field is guarded by the
// edit right, partners are looked up by name or picked by code, and the discount, money,
// quantity and goods fields change the lines and totals.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "billwindow/dlgOrder.h"
#include "bills_model/OrderModelFixture.h"
#include "common/Vb.h"
#include "dialogs/popBillCode.h"
#include "fields/mdlFieldEvents.h"
#include "platform/ui/FlexGrid.h"
#include "support/InstallDbs.h"
#include "support/TestRights.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"

namespace {

class BillHeaderKeysTest : public OrderModelTest {
 protected:
  BillHeaderKeysTest() : OrderModelTest(QStringLiteral("qx_hkeys")) {}

  void SetUp() override {
    OrderModelTest::SetUp();
    // The rights as found: a test refuses rights or logs another user in (which reloads them).
    savedRights_ = mdlRights::UserPermDict();
    savedPermUser_ = gSys.PermUserID;
    if (IsSkipped()) return;
    testdb::InitProgramRegKeys();
    // G2 takes no discount; BOM1 is made of two G1 and three G2.
    exec(QStringLiteral(
        "Insert Into Pub_CJB (ID, Code, Name, Unit, XHType, SalePrice, CostPrice, AgioFlag) Values "
        "(1, 'G1', '螺丝', '个', 'M4', 10, 5, 1), (2, 'G2', '螺母', '个', 'M4', 20, 12, 0), "
        "(3, 'BOM1', '组件', '套', 'K1', 100, 60, 1)"));
    exec(QStringLiteral("Insert Into SC_BOM (ID, ParentCode, Code, Amount, OrderNo) Values "
                        "(1, 'BOM1', 'G1', 2, 1), (2, 'BOM1', 'G2', 3, 2)"));
    exec(QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name) Values "
                        "(1, 1, 'KH001', '华北商行'), (2, 1, 'KH002', 'O''Neil 商店')"));
    exec(QStringLiteral("Insert Into Pub_Vender (ID, GroupID, Code, Name) Values (1, 1, 'GYS01', '华南五金')"));
  }
  void TearDown() override {
    win.reset();
    fieldxfer::gCustomerIsMember = 0;
    SetLoginDialog({});
    mdlRights::UserPermDict() = savedRights_;
    gSys.PermUserID = savedPermUser_;
    OrderModelTest::TearDown();
  }
  mdlRights::PermDict savedRights_;
  decltype(gSys.PermUserID) savedPermUser_{};

  // The kind's header: the fields given, one a row, each captioned by its code; a text box, or
  // a list for a name given as "name/1".
  static void layout(qint32 kind, const QStringList& fields) {
    testdb::Exec(*gDbSys, QStringLiteral("Delete From OrderField Where ObjID=%1").arg(kind));
    int row = 0;
    for (const QString& given : fields) {
      ++row;
      const QString f = given.section(QLatin1Char('/'), 0, 0);
      const int style = given.section(QLatin1Char('/'), 1).toInt();
      testdb::Exec(*gDbSys,
                   QStringLiteral("Insert Into OrderField (ID, ObjID, OrderType, GridType, Row, Col, Code, Field, "
                                  "Title, Style, RowCount, ColCount, HasButton, CmbStyle, IsLocked, \"notnull\", "
                                  "DataType, DataFormat) Values (%1, %2, %2, 0, %3, 2, '%4', '%4', '%4', %5, 1, 1, "
                                  "0, 0, 0, 0, 0, 0)")
                       .arg(90000 + kind * 50 + row)
                       .arg(kind)
                       .arg(row)
                       .arg(f)
                       .arg(style));
    }
  }

  // A new bill of the kind in a shown, active window.
  dlgOrder& openWindow(qint32 kind, qint32 msgId = 0) {
    win = std::make_unique<dlgOrder>();
    win->Init(nullptr, kind, 0, 0, QString());
    if (msgId) win->SetMsgID(msgId);
    win->show();
    QApplication::setActiveWindow(win.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(win.get()));
    return *win;
  }

  ControlItem* field(const char* name) const {
    ControlItem* it = win->CtrlItems() ? win->CtrlItems()->GetItem(QLatin1String(name)) : nullptr;
    EXPECT_TRUE(it && (it->txtBox || it->cmbBox)) << name;
    return it;
  }
  QString text(const char* name) const { return field(name)->Text(); }

  // The field takes the focus and the text (typed key by key when it is plain ASCII), and
  // Enter is pressed.
  void typeEnter(const char* name, const QString& typed) {
    ControlItem* it = field(name);
    QLineEdit* box = it->txtBox;
    box->setFocus();
    box->clear();
    bool ascii = true;
    for (QChar c : typed) ascii = ascii && c.unicode() < 128;
    if (ascii)
      QTest::keyClicks(box, typed);
    else
      box->insert(typed);
    QTest::keyClick(box, Qt::Key_Return);
    // The queued focus steps.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }
  // The field whose text box has the focus ("" when none has it).
  QString focusedField() const {
    QWidget* f = win->focusWidget();
    for (ControlItem* it : win->CtrlItems()->Items())
      if (it->mCtrl == f) return it->FieldName;
    return {};
  }

  // A goods line appended to the line grid, at full price.
  clsMtlPtr addLine(const QString& code, double amount, double price) {
    auto line = std::make_shared<clsMtl>();
    line->Code = code;
    line->Unit = QStringLiteral("个");
    line->SetAmount(amount);
    line->SetAgio(1);
    line->SetOriginPrice(price);
    FlexGrid* g = win->grdPage();
    const int row = g->Rows();
    g->SetRows(row + 1);
    mdlMtl::UpdateMtlToGrid(g, line, row, true);
    win->Model().CalcOrderMtlPrice();
    return line;
  }
  QStringList gridColumn(const char* key) const {
    QStringList out;
    FlexGrid* g = win->grdPage();
    for (int r = g->FixedRows(); r < g->Rows(); ++r) out << g->TextMatrix(r, g->ColIndex(QLatin1String(key)));
    return out;
  }

  // The pick list answered with the row of the code ("" closes it without a pick); the codes it
  // offered go to `offered`.
  void pickInList(const QString& code, QStringList* offered = nullptr) {
    modal.answerDialog(QStringLiteral("popBillCode"), [code, offered](QDialog* d) {
      auto* pop = static_cast<popBillCode*>(d);
      FlexGrid* g = pop->grdPage;
      const int col = g->ColIndex(QStringLiteral("Code"));
      for (int r = g->FixedRows(); r < g->Rows(); ++r) {
        if (offered) *offered << g->TextMatrix(r, col);
        if (g->TextMatrix(r, col) == code) g->SetRow(r);
      }
      pop->ModalResult = code.isEmpty() ? 0 : 1;
      return int(code.isEmpty() ? QDialog::Rejected : QDialog::Accepted);
    });
  }

  std::unique_ptr<dlgOrder> win;
};

// ---- the dispatcher ---------------------------------------------------------------------

TEST_P(BillHeaderKeysTest, EnterMovesOnAndMarksTheBillOnlyOnceTheWindowIsLoaded) {
  layout(41, {"Remark", "LinkMan", "OutCK/1"});
  dlgOrder& w = openWindow(41);
  EXPECT_FALSE(w.Model().mbChanged);
  // A field without a rule: on to the next field, the bill changed; other keys are typed.
  typeEnter("Remark", QStringLiteral("urgent"));
  EXPECT_EQ(text("Remark"), QStringLiteral("urgent"));
  EXPECT_EQ(focusedField(), QStringLiteral("LinkMan"));
  EXPECT_TRUE(w.Model().mbChanged);

  // A list field the panel reports as left has its list.
  ControlItem* ck = field("OutCK");
  ASSERT_FALSE(ck->IsLoadList);
  w.CtrlItems()->Notify_LostFocus(ck);
  EXPECT_TRUE(ck->IsLoadList);

  // While the window loads, Enter does nothing.
  w.Model().mbChanged = false;
  w.mbEventsOn = false;
  typeEnter("LinkMan", QStringLiteral("王五"));
  EXPECT_EQ(focusedField(), QStringLiteral("LinkMan"));
  EXPECT_FALSE(w.Model().mbChanged);
}

// A user without the edit right of the window's item types nothing into the discount field,
// whatever the letter case of its name; the question offers another login, and only a login
// of a user holding the right lets the key through.
TEST_P(BillHeaderKeysTest, TheDiscountFieldAsksARefusedUserForAnotherLogin) {
  layout(41, {"AGio", "Remark"});
  RefuseOper(1084, PermOper::Edit);
  dlgOrder& w = openWindow(41, 1084);
  const QString question = QStringLiteral("用户") + gSys.UserName +
                           QStringLiteral("没有对该操作的权限，执行该操作需要有结账修改的权限 ,请联系管理员为您开通权限！") +
                           QStringLiteral("\r\r是否以其他用户登录？");
  modal.answer(question, vbNo);
  QLineEdit* box = field("AGio")->txtBox;
  box->clear();
  box->setFocus();
  QTest::keyClick(box, Qt::Key_9);
  EXPECT_EQ(box->text(), QString());
  ASSERT_EQ(modal.shown().size(), 1u);
  EXPECT_EQ(modal.shown()[0].buttons, vbYesNo);
  EXPECT_EQ(modal.shown()[0].icon, vbExclamation);

  // Yes, and the login window closed without a login: still nothing typed.
  int logins = 0;
  SetLoginDialog([&] {
    ++logins;
    return false;
  });
  modal.answer(question, vbYes);
  QTest::keyClick(box, Qt::Key_9);
  EXPECT_EQ(logins, 1);
  EXPECT_EQ(box->text(), QString());

  // Yes, and a user who holds the right logs in: the key is typed.
  SetLoginDialog([&] {
    ++logins;
    return true;
  });
  modal.answer(question, vbYes);
  QTest::keyClick(box, Qt::Key_9);
  EXPECT_EQ(logins, 2);
  EXPECT_EQ(box->text(), QStringLiteral("9"));
  EXPECT_FALSE(w.Model().mbChanged);
}

// ---- partners ---------------------------------------------------------------------------

// A text that names no customer opens the code list; closing it changes nothing and keeps the
// focus, a pick shows the customer's name and moves the focus one field on.
TEST_P(BillHeaderKeysTest, ACustomerCodeIsPickedFromTheListAndShowsItsName) {
  layout(41, {"Customer", "LinkMan", "Remark"});
  dlgOrder& w = openWindow(41);
  QStringList offered;
  pickInList(QString(), &offered);
  typeEnter("Customer", QStringLiteral("KH00"));
  EXPECT_EQ(offered, (QStringList{"KH001", "KH002"}));
  EXPECT_EQ(text("Customer"), QStringLiteral("KH00"));
  EXPECT_EQ(focusedField(), QStringLiteral("Customer"));
  EXPECT_FALSE(w.Model().mbChanged);

  offered.clear();
  addLine(QStringLiteral("G1"), 2, 10);
  pickInList(QStringLiteral("KH002"), &offered);
  typeEnter("Customer", QStringLiteral("002"));
  // A customer has no member discount: the line keeps its price.
  EXPECT_EQ(gridColumn("Agio"), (QStringList{"1"}));
  EXPECT_DOUBLE_EQ(w.Model().mcOrder->TotalPrice, 20);
  EXPECT_EQ(offered, (QStringList{"KH002"}));
  EXPECT_EQ(text("Customer"), QStringLiteral("O'Neil 商店"));
  EXPECT_EQ(w.Model().mcOrder->Customer, QStringLiteral("O'Neil 商店"));
  EXPECT_EQ(focusedField(), QStringLiteral("LinkMan"));
  EXPECT_TRUE(w.Model().mbChanged);
}

// A customer's name typed whole is taken without a list (a quote in it included); being no
// code it fills nothing, and the focus moves two fields on.
TEST_P(BillHeaderKeysTest, ACustomerNameTypedWholeOpensNoList) {
  layout(41, {"Customer", "LinkMan", "Remark"});
  dlgOrder& w = openWindow(41);
  typeEnter("Customer", QStringLiteral("O'Neil 商店"));
  EXPECT_TRUE(modal.shown().empty());
  EXPECT_EQ(text("Customer"), QStringLiteral("O'Neil 商店"));
  EXPECT_EQ(focusedField(), QStringLiteral("Remark"));
  EXPECT_TRUE(w.Model().mbChanged);
  EXPECT_TRUE(errors.empty());
}

TEST_P(BillHeaderKeysTest, AVendorPickedByCodeBecomesTheBillsVendor) {
  layout(31, {"Vender", "Remark"});
  dlgOrder& w = openWindow(31);
  pickInList(QStringLiteral("GYS01"));
  typeEnter("Vender", QStringLiteral("GYS"));
  EXPECT_EQ(text("Vender"), QStringLiteral("华南五金"));
  EXPECT_EQ(w.Model().mcOrder->Vender, QStringLiteral("华南五金"));
  EXPECT_EQ(w.Model().mcOrder->CustomerCode, QStringLiteral("GYS01"));
  EXPECT_EQ(focusedField(), QStringLiteral("Remark"));
}

// An employee's code fills the employee's name; a code no one has changes nothing, and the
// focus moves on either way.
TEST_P(BillHeaderKeysTest, AnEmployeeCodeFillsTheEmployee) {
  exec(QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name) Values (71, 1, 'E07', '孙七')"));
  layout(41, {"EmpCode", "EmpMan", "Remark"});
  openWindow(41);
  typeEnter("EmpCode", QStringLiteral("E07"));
  EXPECT_EQ(text("EmpMan"), QStringLiteral("孙七"));
  EXPECT_EQ(focusedField(), QStringLiteral("EmpMan"));
  typeEnter("EmpCode", QStringLiteral("E99"));
  EXPECT_EQ(text("EmpMan"), QStringLiteral("孙七"));
  EXPECT_EQ(focusedField(), QStringLiteral("EmpMan"));
}

// A member's code brings the member and the member's discount; a code no member has is told,
// and the focus moves on either way.
TEST_P(BillHeaderKeysTest, AMemberCodeBringsTheMembersDiscount) {
  exec(QStringLiteral("Insert Into Member (ID, GroupID, Code, Name, YHAgio) Values (5, 1, 'HY05', '周五', '0.9')"));
  layout(41, {"CustomerCode", "Customer", "Remark"});
  dlgOrder& w = openWindow(41);
  addLine(QStringLiteral("G1"), 1, 10);
  typeEnter("CustomerCode", QStringLiteral("HY05"));
  EXPECT_EQ(w.Model().mcOrder->Customer, QStringLiteral("周五"));
  EXPECT_EQ(gridColumn("Agio"), (QStringList{"0.9"}));
  EXPECT_EQ(focusedField(), QStringLiteral("Customer"));
  modal.answer(QStringLiteral("编号HY99不存在，请重新输入!"), vbOK);
  typeEnter("CustomerCode", QStringLiteral("HY99"));
  EXPECT_EQ(w.Model().mcOrder->Customer, QStringLiteral("周五"));
  EXPECT_EQ(focusedField(), QStringLiteral("Customer"));
}

// ---- discount and money fields ----------------------------------------------------------

// The discount fields give every line that takes a discount the ratio; a money amount is no
// ratio: on a goods bill it changes neither the bill's discount nor the lines.
TEST_P(BillHeaderKeysTest, DiscountFieldsGiveTheLinesTheRatioAndMoneyIsNoRatio) {
  layout(41, {"Agio", "YHAgio", "YHMoney", "Price", "Remark"});
  dlgOrder& w = openWindow(41);
  addLine(QStringLiteral("G1"), 2, 10);
  addLine(QStringLiteral("G2"), 1, 20);
  struct Case {
    const char* field;
    const char* typed;
    double billAgio;
    QStringList lineAgio;
    const char* next;
  } cases[] = {
      {"Agio", "0.8", 0.8, {"0.8", "1"}, "YHAgio"},
      {"YHAgio", "0.5", 0.5, {"0.5", "1"}, "YHMoney"},
      {"YHMoney", "30", 0.5, {"0.5", "1"}, "Price"},
      {"Price", "99", 0.5, {"0.5", "1"}, "Remark"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    typeEnter(c.field, QString::fromLatin1(c.typed));
    EXPECT_DOUBLE_EQ(w.Model().mcOrder->Agio, c.billAgio);
    EXPECT_EQ(gridColumn("Agio"), c.lineAgio);
    EXPECT_EQ(focusedField(), QString::fromLatin1(c.next));
  }
  EXPECT_DOUBLE_EQ(w.Model().mcOrder->TotalPrice, 2 * 10 * 0.5 + 20);
}

// On a fee bill the money amount is taken off the amount to settle.
TEST_P(BillHeaderKeysTest, MoneyOnAFeeBillLowersTheTotal) {
  layout(81, {"YHMoney", "TotalPrice", "Remark"});
  dlgOrder& w = openWindow(81);
  FlexGrid* g = w.grdPage();
  const int row = g->Rows();
  g->SetRows(row + 1);
  g->SetTextMatrix(row, g->ColIndex(QStringLiteral("BCSFMoney")), QStringLiteral("100"));
  const double agio = w.Model().mcOrder->Agio;
  typeEnter("YHMoney", QStringLiteral("30"));
  EXPECT_DOUBLE_EQ(w.Model().mcOrder->TotalPrice, 70);
  EXPECT_EQ(text("TotalPrice"), QStringLiteral("70"));
  EXPECT_DOUBLE_EQ(w.Model().mcOrder->Agio, agio);
}

// ---- header quantity and goods ----------------------------------------------------------

TEST_P(BillHeaderKeysTest, TheHeaderQuantityScalesTheLinesFromAQuantityBefore) {
  layout(41, {"CLCode", "Amount", "Remark"});
  dlgOrder& w = openWindow(41);
  addLine(QStringLiteral("G1"), 2, 10);
  addLine(QStringLiteral("G2"), 3, 20);
  field("CLCode")->SetText(QStringLiteral("G1"));
  // Over no quantity before, the lines keep theirs.
  typeEnter("Amount", QStringLiteral("5"));
  EXPECT_EQ(gridColumn("Amount"), (QStringList{"2", "3"}));
  EXPECT_EQ(w.Model().mcHeadMtl->Code, QStringLiteral("G1"));
  typeEnter("Amount", QStringLiteral("10"));
  EXPECT_EQ(gridColumn("Amount"), (QStringList{"4", "6"}));
  EXPECT_DOUBLE_EQ(w.Model().mcOrder->TotalPrice, 4 * 10 + 6 * 20);
  EXPECT_EQ(focusedField(), QStringLiteral("Remark"));
}

// Without a goods field of the header the quantity has no goods item: the rule stops there.
TEST_P(BillHeaderKeysTest, AHeaderQuantityWithoutAGoodsFieldStops) {
  layout(41, {"Amount", "Remark"});
  dlgOrder& w = openWindow(41);
  addLine(QStringLiteral("G1"), 2, 10);
  typeEnter("Amount", QStringLiteral("4"));
  EXPECT_DOUBLE_EQ(w.Model().mcHeadMtl->Amount(), 4);
  EXPECT_EQ(gridColumn("Amount"), (QStringList{"2"}));
  EXPECT_EQ(focusedField(), QStringLiteral("Amount"));
  EXPECT_FALSE(w.Model().mbChanged);
}

// An assembly: the goods item fills the header and its components replace the lines, a new
// quantity expands them again, and the header price is the total over the quantity.
TEST_P(BillHeaderKeysTest, AnAssembledItemExpandsIntoItsComponents) {
  layout(58, {"CLCode", "CLName", "XHType", "Unit", "Amount", "TotalPrice", "Price", "Custom8"});
  dlgOrder& w = openWindow(58);
  addLine(QStringLiteral("G2"), 7, 20);
  typeEnter("CLCode", QStringLiteral("BOM1"));
  EXPECT_EQ(text("CLName"), QStringLiteral("组件"));
  EXPECT_EQ(text("XHType"), QStringLiteral("K1"));
  EXPECT_EQ(text("Unit"), QStringLiteral("套"));
  EXPECT_EQ(text("Custom8"), QStringLiteral("组件"));
  // No quantity in the goods data: one.
  EXPECT_EQ(text("Amount"), QStringLiteral("1"));
  EXPECT_EQ(gridColumn("CLCode"), (QStringList{"G1", "G2"}));
  EXPECT_EQ(gridColumn("Amount"), (QStringList{"2", "3"}));

  typeEnter("Amount", QStringLiteral("2"));
  EXPECT_EQ(gridColumn("Amount"), (QStringList{"4", "6"}));
  // Components at their cost: 4 x 5 + 6 x 12.
  EXPECT_EQ(text("TotalPrice"), QStringLiteral("92"));
  EXPECT_EQ(text("Price"), QStringLiteral("46"));
}

// A code that is no goods item offers the goods list; the pick goes into the field.
TEST_P(BillHeaderKeysTest, AnUnknownGoodsCodeIsPickedFromTheGoodsList) {
  layout(58, {"CLCode", "CLName", "Amount"});
  openWindow(58);
  QStringList offered;
  pickInList(QStringLiteral("BOM1"), &offered);
  typeEnter("CLCode", QStringLiteral("组"));
  EXPECT_EQ(offered, (QStringList{"BOM1"}));
  EXPECT_EQ(text("CLCode"), QStringLiteral("BOM1"));
  EXPECT_EQ(text("CLName"), QStringLiteral("组件"));
}

// ---- the header's layout ----------------------------------------------------------------

// The shipped layouts put a side button after its field: the date's "X" and the lookup's
// "..." lie inside the field's column and clear of the next field's label.
TEST_P(BillHeaderKeysTest, SideButtonsStayInsideTheirFieldsColumn) {
  for (qint32 kind : {41, 31}) {
    SCOPED_TRACE(kind);
    dlgOrder& w = openWindow(kind);
    const QList<QPushButton*> buttons = w.frameLine->findChildren<QPushButton*>();
    EXPECT_GE(buttons.size(), 2);
    for (QPushButton* b : buttons)
      for (QWidget* other : w.frameLine->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other == b || !other->isVisibleTo(&w)) continue;
        EXPECT_FALSE(b->geometry().intersects(other->geometry()))
            << b->objectName().toStdString() << " " << b->text().toStdString() << " over "
            << other->objectName().toStdString() << " "
            << (qobject_cast<QLabel*>(other) ? qobject_cast<QLabel*>(other)->text().toStdString() : "");
      }
    // The field keeps its start; it and its button end where the field ended.
    ControlItem* date = field("BillDate");
    ASSERT_TRUE(date);
    EXPECT_EQ(TwipsGeometry(date->txtBox).x() + TwipsGeometry(date->txtBox).width() + 250,
              TwipsGeometry(date->txtBox).x() + 1900);
    win.reset();
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, BillHeaderKeysTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
