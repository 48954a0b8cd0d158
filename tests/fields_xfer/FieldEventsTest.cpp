// Lists loaded on a field's first focus, and the lookups run by Enter.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "XferFixture.h"
#include "dialogs/popBillCode.h"
#include "fields/mdlFieldEvents.h"
#include "rights/mdlGroupFilter.h"
#include "platform/ui/FlexGrid.h"

using mdlControl::CtrlItems_GotFocus;
using mdlControl::CtrlItems_KeyPress;

namespace {

// Each test adds fields to the panel, sets their text, calls the focus or key handler directly and
// checks what the fields then hold. The expected counts rest on the rows seeded here: employees
// E01 and E02 in group 1 and E03 in group 2, vendors V01 to V03 in groups 3, 4 and 5. Changing a
// seeded name or group shifts the results of several tests.
class FieldEventsTest : public FieldPanelTest {
 protected:
  // GoogleTest builds a new fixture object per test, so these rows are written again before each
  // body and a test may delete or add rows freely.
  FieldEventsTest() {
    // Clears the table first, because tests expect exactly three employees and the fixed IDs must
    // not collide.
    exec(QStringLiteral("Delete From RS_Employee"));
    exec(QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name) Values "
                        "(1, 1, 'E01', '张三'), (2, 1, 'E02', '张四'), (3, 2, 'E03', '李五')"));
    exec(QStringLiteral("Drop Table If Exists Pub_Vender"));
    exec(QStringLiteral("Create Table Pub_Vender (ID INT PRIMARY KEY, GroupID INT, Code VARCHAR(50), "
                        "Name VARCHAR(100), CorpBankNumber VARCHAR(50), CorpBankName VARCHAR(100))"));
    exec(QStringLiteral("Insert Into Pub_Vender Values "
                        "(1, 3, 'V01', '华东机电', '6222-01', '工商银行'), "
                        "(2, 4, 'V02', '华南机电', '6222-02', '建设银行'), "
                        "(3, 5, 'V03', '西北五金', '6222-03', '农业银行')"));
    // The vendors' code list (grid type 1001).
    defineGridType(1001, QStringLiteral("Pub_Vender"), QStringLiteral("供应商"),
                   QStringLiteral("(1001, 'Code', '编号', 1200, 1), (1001, 'Name', '名称', 2000, 2)"));
  }

  // Runs the first-focus handler and returns the number of items afterwards. A field without a
  // combo box gives -1, which keeps it apart from a combo box whose list is empty (0).
  int focus(ControlItem* item, qint32 parm = 0) {
    CtrlItems_GotFocus(panel.get(), item, parm);
    return item->cmbBox ? item->cmbBox->count() : -1;
  }
  // 13 is the carriage return code. The handler is called without a real key event, so a change of
  // text or focus comes from the handler and not from Qt's own key processing.
  void enter(ControlItem* item, int key = 13) { CtrlItems_KeyPress(panel.get(), item, key); }

  // Lets the user see only these groups of the table's data-group rights (module 17).
  void allowGroups(int base, const QString& list) {
    // The role ID is the base plus gSoftID, so the base decides which table the rights apply to:
    // here 110000 is used for vendors, 120000 for customers and 170000 for employees. Group IDs
    // are wrapped in bars, as in "|3|5|". The row is inserted, not replaced, so call this once per
    // base in a test.
    exec(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (%1, %2, '%3')")
             .arg(gSys.PermUserID)
             .arg(base + gSoftID)
             .arg(list));
  }

  // Chooses the pick-list row whose Code is code; records the codes offered.
  void pick(ModalDriver& modal, const QString& codeToChoose, QStringList* offered) {
    // This just registers the answer, so it must come before enter(). The lambda copies the code
    // but holds the offered list by pointer, so that list has to outlive the lookup.
    modal.answerDialog(QStringLiteral("popBillCode"), [=](QDialog* d) {
      auto* pop = static_cast<popBillCode*>(d);
      FlexGrid* g = pop->grdPage;
      // Starts below the fixed header rows. If no row has the wanted code, the current row is left
      // as it was and the dialog is still accepted.
      for (int r = g->FixedRows(); r < g->Rows(); ++r) {
        offered->append(g->TextMatrix(r, g->ColIndex(QStringLiteral("Code"))));
        if (g->TextMatrix(r, g->ColIndex(QStringLiteral("Code"))) == codeToChoose) g->SetRow(r);
      }
      pop->ModalResult = 1;
      return int(QDialog::Accepted);
    });
  }
};

// ---- lists on first focus ---------------------------------------------------------------

TEST_F(FieldEventsTest, ListIsLoadedOnceAndTheTextComesBack) {
  ControlItem* req = add(CtrlComboBox, "ReqMan");  // list key "empman"
  // This name belongs to no seeded employee, so it can come back only if the handler keeps text
  // that is not in the list.
  req->SetText(QStringLiteral("原来的人"));
  EXPECT_EQ(focus(req), 3);
  EXPECT_TRUE(req->IsLoadList);
  EXPECT_EQ(req->Text(), QStringLiteral("原来的人"));
  EXPECT_EQ(req->cmbBox->itemText(2), QStringLiteral("李五"));
  // The item data carries the employee's ID, here 3 for the third row.
  EXPECT_EQ(req->cmbBox->itemData(2).toInt(), 3);

  // The second focus reads nothing and leaves the choice alone.
  exec(QStringLiteral("Delete From RS_Employee"));
  // With the table now empty, a reload would give 0 items, so a count of 3 and an unchanged index
  // show that the loaded list is kept.
  req->cmbBox->setCurrentIndex(1);
  EXPECT_EQ(focus(req), 3);
  EXPECT_EQ(req->cmbBox->currentIndex(), 1);
}

TEST_F(FieldEventsTest, ListsByFieldKey) {
  // TestKind has no list of its own, so its field name is looked up as a Code in Pub_TypeList. The
  // detail rows belong to it through ObjID 9901 and supply the two items.
  exec(QStringLiteral("Insert Into Pub_TypeList (ID, Code, Name) Values (9901, 'TestKind', '测试')"));
  exec(QStringLiteral("Insert Into Pub_TypeDetail (ID, ObjID, OrderNo, Name) Values "
                      "(99011, 9901, 1, '甲'), (99012, 9901, 2, '乙')"));
  ControlItem* kind = add(CtrlComboBox, "TestKind");
  kind->SetText(QStringLiteral("乙"));
  EXPECT_EQ(focus(kind), 2);
  EXPECT_EQ(kind->Text(), QStringLiteral("乙"));

  // The handler neither fills this list nor marks it as loaded.
  ControlItem* city = add(CtrlComboBox, "CorpCity");  // follows the province elsewhere
  EXPECT_EQ(focus(city), 0);
  EXPECT_FALSE(city->IsLoadList);

  // Vendor lists hold the groups the user may see (and group 0) only.
  ControlItem* factory = add(CtrlComboBox, "Factory");  // list key "vender"
  // Rights must be set before the first focus, since the list is read once. Groups 3 and 5 let V01
  // and V03 through and drop V02 of group 4.
  allowGroups(110000, QStringLiteral("|3|5|"));
  EXPECT_EQ(focus(factory), 2);
  EXPECT_EQ(factory->cmbBox->itemText(0), QStringLiteral("华东机电"));
  EXPECT_EQ(factory->cmbBox->itemText(1), QStringLiteral("西北五金"));

  // A check box or text field has no list.
  ControlItem* text = add(CtrlTextBox, "Nation");
  focus(text);
  EXPECT_FALSE(text->IsLoadList);
}

// Unlike the customer and vendor lists, the employee list is not limited by data groups.
TEST_F(FieldEventsTest, EmployeeListIsNotLimitedByGroups) {
  // The same rights hide this employee from the Enter lookup, as
  // EmployeesOfHiddenGroupsAreNotFound checks, so list and lookup differ on purpose in these
  // tests.
  allowGroups(170000, QStringLiteral("|1|"));
  ControlItem* req = add(CtrlComboBox, "ReqMan");
  EXPECT_EQ(focus(req), 3);
  EXPECT_EQ(req->cmbBox->itemText(2), QStringLiteral("李五"));
}

// The chosen card type decides which Mem_YHType rows are offered and whether the list and password
// fields are enabled. With the rows below, the first type offers none, the second offers types 1
// and 2, and the third offers type 3.
TEST_F(FieldEventsTest, CardKindFollowsTheMemberCardType) {
  exec(QStringLiteral("Delete From Mem_YHType"));
  exec(QStringLiteral("Insert Into Mem_YHType (ID, OrderNo, YHType, Name) Values (1, 1, 1, '金卡'), "
                      "(2, 2, 2, '银卡'), (3, 3, 3, '十次卡')"));
  ControlItem* card = add(CtrlComboBox, "MemCardType");
  for (const char* k : {"折扣卡", "储值卡", "计次卡"}) card->cmbBox->addItem(QString::fromUtf8(k));
  ControlItem* yh = add(CtrlComboBox, "YHType");
  ControlItem* pwd = add(CtrlTextBox, "Pwd");
  ControlItem* pwdex = add(CtrlTextBox, "PwdEx");
  // A stale item, so that the count of 0 below proves the old list was cleared.
  yh->cmbBox->addItem(QStringLiteral("旧"));

  card->cmbBox->setCurrentIndex(0);
  focus(yh);
  EXPECT_EQ(yh->cmbBox->count(), 0);
  EXPECT_FALSE(yh->cmbBox->isEnabled());
  EXPECT_FALSE(pwd->Enabled());
  EXPECT_FALSE(pwdex->Enabled());

  // Moving on from the first type also checks that the fields it disabled are enabled again.
  card->cmbBox->setCurrentIndex(1);
  focus(yh);
  ASSERT_EQ(yh->cmbBox->count(), 2);
  EXPECT_EQ(yh->cmbBox->itemText(1), QStringLiteral("银卡"));
  EXPECT_TRUE(yh->cmbBox->isEnabled());
  EXPECT_TRUE(pwd->Enabled());

  card->cmbBox->setCurrentIndex(2);
  focus(yh);  // reloaded every time
  // Going from two items to one shows that the reload replaces the list instead of adding to it.
  ASSERT_EQ(yh->cmbBox->count(), 1);
  EXPECT_EQ(yh->cmbBox->itemText(0), QStringLiteral("十次卡"));
}

// ---- lookups on Enter -------------------------------------------------------------------

TEST_F(FieldEventsTest, EmployeeCodeFoundStaysInTheField) {
  ControlItem* emp = add(CtrlComboBox, "EmpMan");
  ControlItem* next = add(CtrlTextBox, "Remark");
  host->show();
  emp->cmbBox->setFocus();
  emp->SetText(QStringLiteral("E02"));
  ModalDriver modal;  // an exact code needs no pick list
  enter(emp);
  EXPECT_EQ(emp->Text(), QStringLiteral("E02"));
  // focusWidget() gives the child of the host that last received focus, so the check does not
  // depend on the window being active.
  EXPECT_NE(host->focusWidget(), next->txtBox.data());
  EXPECT_TRUE(modal.shown().empty());
}

// The pick list is the table's code list: the columns of its grid type, and a chosen code that
// is gone meanwhile opens the list again.
TEST_F(FieldEventsTest, PickListIsTheTablesCodeList) {
  // The first list offers E01 and E02, and the last row, E02, is chosen after its employee is
  // deleted. The lookup of that code then fails and the list opens again with E01 alone, which is
  // taken. That gives two openings, three recorded codes and the name of E01.
  ControlItem* emp = add(CtrlComboBox, "EmpMan");
  emp->SetText(QStringLiteral("张"));
  ModalDriver modal;
  int shown = 0;
  QString nameCaption;
  QStringList offered;
  modal
      .answerDialog(QStringLiteral("popBillCode"),
                    [&](QDialog* d) {
                      auto* pop = static_cast<popBillCode*>(d);
                      FlexGrid* g = pop->grdPage;
                      ++shown;
                      const int code = g->ColIndex(QStringLiteral("Code"));
                      nameCaption = g->TextMatrix(0, g->ColIndex(QStringLiteral("Name")));
                      for (int r = g->FixedRows(); r < g->Rows(); ++r)
                        offered << g->TextMatrix(r, code);
                      g->SetRow(g->Rows() - 1);
                      // Deletes the row while the dialog is still open, so the grid shows a code
                      // that the table no longer has.
                      if (shown == 1) exec(QStringLiteral("Delete From RS_Employee Where Code='E02'"));
                      pop->ModalResult = 1;
                      return int(QDialog::Accepted);
                    })
      .reusable();
  enter(emp);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(offered, (QStringList{"E01", "E02", "E01"}));
  EXPECT_EQ(nameCaption, QStringLiteral("姓名"));  // the employee list's own caption
  EXPECT_EQ(emp->Text(), QStringLiteral("张三"));
}

// A part of a name matches both employees of group 1. The chosen row puts the name into the field,
// whereas an exactly typed code stays as typed.
TEST_F(FieldEventsTest, EmployeePartOfANameOffersThePickList) {
  ControlItem* emp = add(CtrlComboBox, "EmpMan");
  emp->SetText(QStringLiteral("张"));
  ModalDriver modal;
  QStringList offered;
  pick(modal, QStringLiteral("E02"), &offered);
  enter(emp);
  EXPECT_EQ(offered, (QStringList{"E01", "E02"}));
  EXPECT_EQ(emp->Text(), QStringLiteral("张四"));

  // Nothing matches: no list, the text stays.
  emp->SetText(QStringLiteral("王"));
  enter(emp);
  EXPECT_EQ(emp->Text(), QStringLiteral("王"));
  // The single entry comes from the first Enter, so the second one opened nothing.
  EXPECT_EQ(modal.shown().size(), 1u);
}

TEST_F(FieldEventsTest, EmployeesOfHiddenGroupsAreNotFound) {
  allowGroups(170000, QStringLiteral("|1|"));
  ControlItem* emp = add(CtrlComboBox, "EmpMan");
  emp->SetText(QStringLiteral("李"));  // only in group 2
  ModalDriver modal;
  enter(emp);
  EXPECT_TRUE(modal.shown().empty());
  EXPECT_EQ(emp->Text(), QStringLiteral("李"));
}

// A full name that matches one vendor needs no list. The account number goes to SKCode, the bank
// name goes to both SKBankName and CusText1, and focus moves on to SKCode, unlike after an
// employee code.
TEST_F(FieldEventsTest, VendorFoundByNameFillsItsBankData) {
  ControlItem* ven = add(CtrlTextBox, "Vender");
  ControlItem* skCode = add(CtrlTextBox, "SKCode");
  ControlItem* skBank = add(CtrlTextBox, "SKBankName");
  ControlItem* cus = add(CtrlTextBox, "CusText1");
  host->show();
  ven->txtBox->setFocus();
  ven->SetText(QStringLiteral("华南机电"));
  ModalDriver modal;
  enter(ven);
  EXPECT_TRUE(modal.shown().empty());
  EXPECT_EQ(skCode->Text(), QStringLiteral("6222-02"));
  EXPECT_EQ(skBank->Text(), QStringLiteral("建设银行"));
  EXPECT_EQ(cus->Text(), QStringLiteral("建设银行"));
  EXPECT_EQ(host->focusWidget(), skCode->txtBox.data());
}

TEST_F(FieldEventsTest, VendorPickedFromTheListFillsItsBankData) {
  ControlItem* ven = add(CtrlTextBox, "SKCorp");  // a text box gets the list too
  ControlItem* skCode = add(CtrlTextBox, "SKCode");
  // Part of two vendor names: V01 and V02 contain it, V03 does not. The field ends up with the
  // full name, and the bank name fields missing from this panel do no harm.
  ven->SetText(QStringLiteral("机电"));
  ModalDriver modal;
  QStringList offered;
  pick(modal, QStringLiteral("V01"), &offered);
  enter(ven);
  EXPECT_EQ(offered, (QStringList{"V01", "V02"}));
  EXPECT_EQ(ven->Text(), QStringLiteral("华东机电"));
  EXPECT_EQ(skCode->Text(), QStringLiteral("6222-01"));
}

TEST_F(FieldEventsTest, TypedQuotesAreOnlyText) {
  ControlItem* ven = add(CtrlTextBox, "Vender");
  // Pasted into the SQL as it stands, this text would make the condition true for every row and
  // open a list of vendors.
  ven->SetText(QStringLiteral("x' Or '1'='1"));
  ModalDriver modal;  // nothing matches: no list, no error
  enter(ven);
  EXPECT_EQ(ven->Text(), QStringLiteral("x' Or '1'='1"));
  EXPECT_TRUE(errors.empty());
  // The doubled quote is SQL escaping, so the stored name has one quote and must match the typed
  // text exactly.
  exec(QStringLiteral("Insert Into Pub_Vender Values (4, 3, 'V04', 'O''Neil', '1', 'B')"));
  ControlItem* skCode = add(CtrlTextBox, "SKCode");
  ven->SetText(QStringLiteral("O'Neil"));
  enter(ven);
  EXPECT_EQ(skCode->Text(), QStringLiteral("1"));
}

// The control type matters as well as the field name: an employee text box gets no list, while a
// vendor text box does.
TEST_F(FieldEventsTest, PlainTextEmployeeFieldGetsNoPickList) {
  ControlItem* emp = add(CtrlTextBox, "EmpMan");
  emp->SetText(QStringLiteral("张"));
  ModalDriver modal;
  enter(emp);
  EXPECT_TRUE(modal.shown().empty());
  EXPECT_EQ(emp->Text(), QStringLiteral("张"));
}

// The total is net × (1 + rate / 100), so 100 at 13 gives 113. Enter in either the net or the rate
// field recalculates it, and without a rate field the net amount is taken over unchanged.
TEST_F(FieldEventsTest, TotalPriceFromNetAmountAndTaxRate) {
  ControlItem* net = add(CtrlTextBox, "SumNoTax");
  ControlItem* total = add(CtrlTextBox, "TotalPrice");
  net->SetText(QStringLiteral("100"));
  enter(net);
  EXPECT_EQ(total->Text(), QStringLiteral("100"));  // no tax-rate field
  ControlItem* cess = add(CtrlTextBox, "Cess");
  cess->SetText(QStringLiteral("13"));
  enter(cess);
  EXPECT_EQ(total->Text(), QStringLiteral("113"));
  cess->SetText(QStringLiteral("17"));
  // A recalculation at 17 would give 117, so the old 113 shows that this key was ignored.
  enter(cess, 'a');  // only Enter counts
  EXPECT_EQ(total->Text(), QStringLiteral("113"));
  net->SetText(QStringLiteral("0.1"));
  // The rate may carry a percent sign: 0.1 at 20% gives 0.12. The text is compared exactly, so no
  // rounding tail may appear.
  cess->SetText(QStringLiteral("20%"));
  enter(net);
  EXPECT_EQ(total->Text(), QStringLiteral("0.12"));
}

// Uses a field name that does have a lookup, so that the control type alone stops it.
TEST_F(FieldEventsTest, EnterInACheckBoxDoesNothing) {
  ControlItem* chk = add(CtrlCheckBox, "EmpMan");
  ModalDriver modal;
  enter(chk);
  EXPECT_TRUE(modal.shown().empty());
}

// Field names match in any letter case. ReqMan shares the list key of EmpMan but has no lookup
// button, so the button depends on the field's own name and not on its list key.
TEST(FieldCodes, LookupButtonsAndStandardKeys) {
  for (const char* c : {"GroupID", "Department", "empman", "VENDER", "userlistsee", "filepath"})
    EXPECT_EQ(mdlControl::HasLookupButton(QString::fromLatin1(c)), 1) << c;
  for (const char* c : {"remark", "reqman", "", "Code"})
    EXPECT_EQ(mdlControl::HasLookupButton(QString::fromLatin1(c)), 0) << c;

  // Several field names share one list key. Names without a mapping, such as Remark and DBID, come
  // back unchanged with their letter case kept.
  const std::pair<const char*, const char*> keys[] = {
      {"ReqMan", "empman"},       {"LinkMan", "bgman"},        {"SYAddress", "address"},
      {"OldTeam", "useteam"},     {"Y_CorpName", "vender"},    {"Factory", "vender"},
      {"UseDepartment", "department"}, {"NewProjName", "projname"}, {"KPCorp", "customer"},
      {"NewGWType", "gwtype"},    {"JYKnowledge", "knowledge"}, {"EmpMan", "empman"},
      {"Remark", "Remark"},       {"DBID", "DBID"}};
  for (const auto& [code, key] : keys)
    EXPECT_EQ(fieldxfer::GetStdFieldName(QString::fromLatin1(code)), QString::fromLatin1(key)) << code;
}

TEST_F(FieldEventsTest, GroupFilterFollowsTheDataGroupRights) {
  auto filter = [](const char* table) {
    return mdlSystem::GetGroupFilterSql(QString::fromLatin1(table), QStringLiteral("GroupID"), 0, 0, 0);
  };
  // Must run before rights are added: with no rights row the filter is empty and nothing is
  // restricted.
  EXPECT_EQ(filter("Pub_VenGroup"), QString());
  EXPECT_EQ(filter("NoGroups"), QString());
  allowGroups(110000, QStringLiteral("|3|7|"));
  // Group 0 is added to the ticked groups, so rows with GroupID 0 stay visible.
  EXPECT_EQ(filter("Pub_VenGroup"), QStringLiteral("GroupID In (3,7,0)"));
  // No group ticked leaves the table unrestricted, as "all" does.
  allowGroups(120000, QStringLiteral("|"));
  EXPECT_EQ(filter("pub_cusgroup"), QString());
}

}  // namespace
