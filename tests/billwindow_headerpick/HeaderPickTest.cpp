// The bill window's header pickers and events: a picked partner, member, employee or source
// record fills the header; the lists of the header (payment kind, invoice kind, discount type,
// member grade, customer) act on the bill and its lines; clear buttons, the date field's picker,
// and the partner of the page that opened a new bill.
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "billwindow/dlgOrder.h"
#include "bills_model/OrderModelFixture.h"
#include "fields_click/ClickFixture.h"
#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "fields/ControlTypes.h"
#include "goods/mdlMtl.h"
#include "lists/mdlCmbList.h"
#include "lists/mdlDict.h"
#include "system/SysGlobals.h"
#include "system/mdlObjectPick.h"
#include "rights/mdlRights.h"

namespace {

// One row for addFields. The code string is written to the Code, Field and Title columns alike, so
// the test later finds the field by the same name it passed in.
struct HpField {
  const char* code;
  int style;      // 0 text, 1 list, 2 date
  int hasButton;  // 0 none, 1 "...", 2 spin
};

// Each test follows the same path: addFields writes layout rows to gDbSys, openWindow builds a
// window from them with one goods line, then pick, entries or a direct SetControlText changes a
// header field and the test reads back the header text, the order model and the line. Layout
// changes must come before openWindow, since a window that is already open was built without them.
class BillHeaderPickTest : public OrderModelTest {
 protected:
  BillHeaderPickTest() : OrderModelTest(QStringLiteral("qx_hpick")) {}

  void SetUp() override {
    OrderModelTest::SetUp();
    if (IsSkipped()) return;
    testdb::InitProgramRegKeys();
    softID = gSoftID;
    // Both globals are saved before a test can change them: tests assign gSoftID to switch
    // modules, and the money type is shared by the whole program. Without this a later test would
    // start from an earlier one's settings.
    moneyType_ = mdlSystem::gMoneyType();
    // The contact columns reach header fields under other names: Phone shows in LinkCall,
    // CorpAddress in JHAddress, CrmCust1 and CrmCust2 in Custom1 and Custom2, BillMan in EmpMan.
    // The doubled quotes are SQL escapes, so the second customer is stored as O'Brien商行 with the
    // contact O'Neil.
    exec(QStringLiteral(
        "Insert Into Pub_Customer (ID, Code, Name, CorpAddress, LinkMan, Phone, CrmCust1, CrmCust2, BillMan, CorpFax) "
        "Values (1, 'KH001', '华南商贸', '广州天河路1号', '李四', '020-1234', 'A级', '月结', '王五', '020-9999'), "
        "(2, 'KH002', 'O''Brien商行', '上海南京路2号', 'O''Neil', '021-5678', 'B级', '现结', '赵六', '021-0000')"));
    // CorpTel is the column that shows in the header's LinkCall, where a customer's number comes
    // from Phone instead.
    exec(QStringLiteral("Insert Into Pub_Vender (ID, Code, Name, LinkMan, CorpTel, HeadShip, CorpFax, CorpAddress) "
                        "Values (1, 'GYS001', '华北五金', '钱七', '010-555', '经理', '010-556', '北京长安街3号')"));
    // The second member's discount is NULL rather than 1, so the tests can tell a missing discount
    // from a stored one; it has to act as full price.
    exec(QStringLiteral("Insert Into Member (ID, Code, Name, HomeAddress, YHAgio) Values "
                        "(1, 'M001', '会员甲', '深圳1号', 0.8), (2, 'M002', '会员乙', '深圳2号', NULL)"));
    exec(QStringLiteral("Insert Into RS_Employee (ID, Code, Name, Tel) Values (1, 'E1', '孙七', '13800000001')"));
    exec(QStringLiteral("Insert Into Mem_Grade (ID, Name, Agio) Values (5, '金卡', 0.85)"));
    // ID 5 is also a list entry: a member grade must not take its discount.
    exec(QStringLiteral("Insert Into Pub_TypeDetail (ID, ObjID, Name, Agio, Remark) Values "
                        "(5, 0, '不相干', 0.5, ''), (901, 0, '九折', 0.9, '九折优惠')"));
    exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit, SalePrice, AgioFlag) Values (1, 'G1', '螺丝', '个', 10, 1)"));
    // The lambda captures this fixture, and pickers write how they were opened into its pickerLog.
    // TearDown therefore has to remove the factory before the fixture is destroyed.
    mdlDoc::SetRecordPickerFactory([this] { return std::make_unique<ClickRecordPicker>(pickerLog); });
  }
  void TearDown() override {
    // The window is destroyed first, while the globals and the base fixture it was opened under
    // are still in place.
    win.reset();
    mdlDoc::SetRecordPickerFactory({});
    gSoftID = softID;
    // Opening the picker in the member module raises this flag and it stays raised afterwards, so
    // it is lowered here for the next test.
    fieldxfer::gCustomerIsMember = 0;
    // After a skip SetUp never reached the line that saves the money type, and restoring it would
    // write an empty string over the real value.
    if (!IsSkipped()) mdlSystem::gMoneyType() = moneyType_;
    OrderModelTest::TearDown();
  }
  QString moneyType_;

  // Header fields added to the kind's shipped layout, on rows below it.
  void addFields(qint32 kind, std::initializer_list<HpField> fields) {
    // IDs start at 90000 plus 100 per kind, so kind 2 gets 90200, 90201 and so on, and kinds do
    // not collide while one call adds at most 100 fields. A second call for the same kind in one
    // test would reuse the IDs.
    int id = 90000, col = 2, row = 10;
    for (const HpField& f : fields) {
      // QString::arg replaces every occurrence of the lowest marker left, so one kind fills both
      // %2 places and one code fills all three %5 places. The order of the arg calls must follow
      // the marker numbers.
      testdb::Exec(*gDbSys,
                   QStringLiteral("Insert Into OrderField (ID, ObjID, OrderType, GridType, Row, Col, Code, Field, Title, "
                                  "Style, RowCount, ColCount, HasButton, CmbStyle, IsLocked, \"notnull\", DataType, "
                                  "DataFormat) Values (%1, %2, %2, 0, %3, %4, '%5', '%5', '%5', %6, 1, 1, %7, 0, 0, 0, 0, 0)")
                       .arg(id++ + kind * 100)
                       .arg(kind)
                       .arg(row)
                       .arg(col)
                       .arg(QString::fromLatin1(f.code))
                       .arg(f.style)
                       .arg(f.hasButton));
      col += 2;
      // Columns run 2, 4, 6 and then wrap, so the first three fields stand on row 10 and the
      // fourth on row 11, column 2.
      if (col > 6) col = 2, ++row;
    }
  }

  // A new bill of the kind in the window (opened from the owner record when given), with a line
  // grid of goods columns and one line of 2 × G1 at 10.
  dlgOrder& openWindow(qint32 kind, qint32 owner = 0, const QString& ownerTable = {}) {
    // Assigning here destroys the window of an earlier call, so a dlgOrder reference returned
    // before is dead once openWindow runs again. Tests that open several windows take the
    // reference anew each time.
    win = std::make_unique<dlgOrder>();
    win->Init(nullptr, kind, 1, owner, QString());
    // The owner's table has to be known before Form_Load, because the partner's name is already in
    // the header when loading is done.
    if (!ownerTable.isEmpty()) win->SetOwnerTable(ownerTable);
    win->Form_Load();
    FlexGrid* g = win->grdPage();
    // These are the columns the tests read or the line writes, found by key and not by position.
    // Column 0 is the fixed one and has no key.
    const QStringList keys{"",     "CLCode",  "Unit",     "Amount",  "OriginPrice", "Agio",     "CJPrice",
                           "Cess", "SumP",    "YSFMoney", "YTMoney", "WSFMoney",    "MoneyType"};
    g->SetCols(int(keys.size()));
    g->SetFixedCols(1);
    g->SetFixedRows(1);
    g->SetRows(1);
    for (int c = 0; c < keys.size(); ++c) g->SetColKey(c, keys[c]);
    // The fixture, the grid row and the order's calculations share this one object. That is why
    // tests can read line->Agio() or line->Cess directly to see what a header change did to the
    // line.
    line = std::make_shared<clsMtl>();
    line->Code = QStringLiteral("G1");
    line->Unit = QStringLiteral("个");
    line->SetAmount(2);
    line->SetAgio(1);
    line->SetOriginPrice(10);
    g->SetRows(2);
    mdlMtl::UpdateMtlToGrid(g, line, 1, true);
    // Brings the order's total to 2 × 10 = 20, the figure the discount tests start from. The
    // changed flag is cleared afterwards so that a later true comes from the test's own action.
    win->Model().CalcOrderMtlPrice();
    win->Model().mbChanged = false;
    return *win;
  }

  ControlItem* field(const char* code) const { return win->CtrlItems()->GetItem(QString::fromLatin1(code)); }
  QString text(const char* code) const {
    ControlItem* it = field(code);
    return it ? it->Text() : QStringLiteral("<none>");
  }
  QPushButton* button(const char* code) const {
    // A button is a control item of its own that carries the same field name as its text box, so
    // the search goes by control type as well as name. The result is null when the field has no
    // button.
    for (ControlItem* it : win->CtrlItems()->Items())
      if (it->ControlType == CtrlCommandButton && it->FieldName.compare(QLatin1String(code), Qt::CaseInsensitive) == 0)
        return it->cmdButton;
    return nullptr;
  }
  // The list's entries (text, value) in place of what the list shows, none chosen.
  QComboBox* entries(const char* code, std::initializer_list<std::pair<const char*, qint32>> list) {
    ControlItem* it = field(code);
    // The check only records a failure and goes on, since ASSERT cannot be used in a function that
    // returns a value. The field must therefore exist with style 1 before this is called.
    EXPECT_TRUE(it && it->cmbBox) << code;
    auto* cmb = qobject_cast<FieldComboBox*>(it->cmbBox.data());
    cmb->clear();
    for (const auto& [t, v] : list) cmb->AddItem(QString::fromUtf8(t), v);
    it->IsLoadList = true;
    return cmb;
  }
  // A click on the field's "..." button, the picker answered with the record as a picker
  // hands it over (the journeys pick through the partner window itself).
  void pick(const char* code, const QString& recCode, const QString& name, qint32 id) {
    // Emptied per pick, so that pickerLog.first() tells how this picker was opened and not an
    // earlier one.
    pickerLog.clear();
    // The answer must be registered before the click, because the click runs the dialog and
    // returns only when it is closed. The fill is done by SetControlText inside the answer, on the
    // field whose button was pressed.
    modal.answerDialog(QStringLiteral("frmPicker"), [&](QDialog*) {
      win->SetControlText(recCode, name, id);
      return 0;
    });
    QPushButton* b = button(code);
    // ASSERT leaves only this helper and not the calling test, which goes on with the header
    // unfilled.
    ASSERT_TRUE(b) << code;
    b->click();
  }
  double lineTotal() const { return win->Model().mcOrder->TotalPrice; }

  std::unique_ptr<dlgOrder> win;
  clsMtlPtr line;
  qint32 softID = 0;
  // How the pickers opened were set up ("Init 2": the customers' module).
  QStringList pickerLog;
};

// ---- The header filled from a picked record ----------------------------------------------------

TEST_P(BillHeaderPickTest, APickedVendorGivesItsCodeAndContacts) {
  // Only these four are added; Vender, LinkMan and LinkCall are read below without being added, as
  // the kind's shipped layout has them.
  addFields(1, {{"HeadShip", 0, 0}, {"CorpFax", 0, 0}, {"CorpAddress", 0, 0}, {"CustomerCode", 0, 0}});
  dlgOrder& w = openWindow(1);
  pick("Vender", "GYS001", QStringLiteral("华北五金"), 1);
  EXPECT_EQ(pickerLog.first(), "Init 1");
  EXPECT_EQ(text("Vender"), QStringLiteral("华北五金"));
  EXPECT_EQ(w.Model().mcOrder->Vender, QStringLiteral("华北五金"));
  // SetControlText is handed both code and name: the name goes to the visible field, while the
  // code is kept in CustomerCode, for a vendor as well.
  EXPECT_EQ(w.Model().mcOrder->CustomerCode, "GYS001");
  const std::pair<const char*, const char*> filled[] = {{"LinkMan", "钱七"},       {"LinkCall", "010-555"},
                                                        {"HeadShip", "经理"},      {"CorpFax", "010-556"},
                                                        {"CorpAddress", "北京长安街3号"}, {"CustomerCode", "GYS001"}};
  for (const auto& [f, v] : filled) EXPECT_EQ(text(f), QString::fromUtf8(v)) << f;
  EXPECT_TRUE(w.Model().mbChanged);
  EXPECT_TRUE(errors.empty());
}

TEST_P(BillHeaderPickTest, APickedCustomerGivesItsContactsWhateverItsNameHolds) {
  addFields(2, {{"JHAddress", 0, 0}, {"Custom1", 0, 0}, {"Custom2", 0, 0}, {"CorpFax", 0, 0}, {"CustomerCode", 0, 0}});
  struct Case {
    const char* code;
    const char* name;
    std::vector<std::pair<const char*, const char*>> filled;
  } cases[] = {
      {"KH001", "华南商贸",
       {{"LinkMan", "李四"}, {"LinkCall", "020-1234"}, {"JHAddress", "广州天河路1号"}, {"Custom1", "A级"},
        {"Custom2", "月结"}, {"EmpMan", "王五"}, {"CorpFax", "020-9999"}, {"CustomerCode", "KH001"}}},
      // A quote in the name is looked up as it is, not cut short.
      {"KH002", "O'Brien商行", {{"LinkMan", "O'Neil"}, {"JHAddress", "上海南京路2号"}, {"CustomerCode", "KH002"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dlgOrder& w = openWindow(2);
    // The ID passed is 1 for both customers although KH002 has ID 2. The contacts expected for the
    // second case show that the fill does not go by this ID.
    pick("Customer", QString::fromLatin1(c.code), QString::fromUtf8(c.name), 1);
    EXPECT_EQ(pickerLog.first(), "Init 2");
    EXPECT_EQ(text("Customer"), QString::fromUtf8(c.name));
    EXPECT_EQ(w.Model().mcOrder->CustomerCode, QString::fromLatin1(c.code));
    for (const auto& [f, v] : c.filled) EXPECT_EQ(text(f), QString::fromUtf8(v)) << f;
  }
  EXPECT_TRUE(errors.empty());
}

TEST_P(BillHeaderPickTest, TheMemberModuleNamesTheCustomerOnlyAndLaterBillsFillAgain) {
  // The member module: the picker lists members, the bill takes the name and member code only.
  gSoftID = 22;
  dlgOrder& w = openWindow(2);
  pick("Customer", "M001", QStringLiteral("会员甲"), 1);
  EXPECT_EQ(pickerLog.first(), "Init 3");
  // The flag is checked here because the second half of the test depends on it having been raised.
  EXPECT_EQ(fieldxfer::gCustomerIsMember, 1);
  EXPECT_EQ(w.Model().mcOrder->CustomerCode, "M001");
  EXPECT_EQ(text("LinkMan"), "");
  // Another module afterwards: the lasting member flag does not stop a customer's fill.
  gSoftID = 17;
  dlgOrder& w2 = openWindow(2);
  // msCurField names the field that SetControlText fills. The pick helper leaves that to the
  // button click; without a click the test has to set it itself.
  w2.msCurField = QStringLiteral("Customer");
  w2.SetControlText(QStringLiteral("KH001"), QStringLiteral("华南商贸"), 1);
  EXPECT_EQ(text("LinkMan"), QStringLiteral("李四"));
  EXPECT_EQ(text("LinkCall"), QStringLiteral("020-1234"));
  EXPECT_EQ(w2.Model().mcOrder->CustomerCode, "KH001");
}

TEST_P(BillHeaderPickTest, EmployeeProjectAndSourceRecordPicks) {
  exec(QStringLiteral("Insert Into HTB (ID, Code, Name, Custom1, Custom2, Custom3) Values (7, 'HT07', '仓储合同', 'c1', 'c2', 'c3')"));
  addFields(2, {{"HTCode", 0, 0}, {"ProjName", 0, 0}, {"Custom1", 0, 0}, {"Custom3", 0, 0}, {"OldCode", 0, 0}});
  dlgOrder& w = openWindow(2);
  pick("EmpMan", "E1", QStringLiteral("孙七"), 1);
  EXPECT_EQ(pickerLog.first(), "Init 7");
  EXPECT_EQ(text("EmpMan"), QStringLiteral("孙七"));
  // An employee's telephone number lands in Custom3. The project pick below overwrites it with c3,
  // so this check has to come before that pick.
  EXPECT_EQ(text("Custom3"), "13800000001");

  // Written in lower case on purpose of the check: the field is ProjName in the layout, and the
  // match must not depend on case.
  w.msCurField = QStringLiteral("projname");
  w.SetControlText(QStringLiteral("HT07"), QStringLiteral("仓储合同"), 7);
  // One pick fills two fields here, the record's code into HTCode and its name into ProjName, and
  // brings the record's custom fields along.
  EXPECT_EQ(w.Model().mcOrder->HTCode, "HT07");
  EXPECT_EQ(text("HTCode"), "HT07");
  EXPECT_EQ(text("ProjName"), QStringLiteral("仓储合同"));
  EXPECT_EQ(text("Custom1"), "c1");
  EXPECT_EQ(text("Custom3"), "c3");

  // The source record's code, not its name.
  w.msCurField = QStringLiteral("OldCode");
  w.SetControlText(QStringLiteral("HT07"), QStringLiteral("仓储合同"), 7);
  EXPECT_EQ(text("OldCode"), "HT07");
  EXPECT_EQ(w.Model().mcOrder->OldCode, "HT07");
}

TEST_P(BillHeaderPickTest, AMemberCodeFillsTheBillAndItsDiscount) {
  addFields(2, {{"JHAddress", 0, 0}, {"Agio", 0, 0}});
  struct Case {
    const char* code;
    const char* name;
    double agio;
    double total;
  } cases[] = {
      {"M001", "会员甲", 0.8, 16},
      // No discount of the member's own: full prices, never a bill at nothing.
      {"M002", "会员乙", 1, 20},
  };
  // The line is 2 × 10, so a discount of 0.8 gives 16 and the NULL discount, taken as 1, leaves
  // 20. Were NULL read as 0, the total would be 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    dlgOrder& w = openWindow(2);
    EXPECT_TRUE(w.UpdateByCustomerCode(QString::fromLatin1(c.code)));
    EXPECT_EQ(w.Model().mcOrder->Customer, QString::fromUtf8(c.name));
    EXPECT_EQ(w.Model().mcOrder->CustomerCode, QString::fromLatin1(c.code));
    EXPECT_DOUBLE_EQ(w.Model().mcOrder->Agio, c.agio);
    EXPECT_EQ(text("Agio"), vb::CStr(c.agio));
    // The discount must reach the line too, not just the header, since the total is made up from
    // the lines.
    EXPECT_DOUBLE_EQ(line->Agio(), c.agio);
    EXPECT_DOUBLE_EQ(lineTotal(), c.total);
    EXPECT_TRUE(w.Model().mbChanged);
  }
}

TEST_P(BillHeaderPickTest, AnUnknownMemberCodeIsToldAndChangesNothing) {
  addFields(2, {{"Agio", 0, 0}});
  dlgOrder& w = openWindow(2);
  const QString agio = text("Agio");
  // The code holds a quote, so the lookup has to cope with it, and the message must show the code
  // just as it was typed.
  modal.answer(QStringLiteral("编号M'9不存在，请重新输入!"), vbOK);
  EXPECT_FALSE(w.UpdateByCustomerCode(QStringLiteral("M'9")));
  EXPECT_EQ(w.Model().mcOrder->Customer, "");
  EXPECT_DOUBLE_EQ(lineTotal(), 20);
  EXPECT_FALSE(w.Model().mbChanged);
  // An empty recordset changes nothing either.
  RecordsetPtr none = db().OpenRs(QStringLiteral("Select * From Member Where ID=-1"));
  ASSERT_TRUE(none);
  // UpdateCtrlByRs gets a plain pointer, so the recordset stays owned by the local variable and
  // must outlive the call.
  w.UpdateCtrlByRs(none.get());
  EXPECT_FALSE(w.Model().mbChanged);
  EXPECT_EQ(text("Agio"), agio);
}

TEST_P(BillHeaderPickTest, ANewBillFromAPartnersPageNamesThatPartner) {
  struct Case {
    qint32 kind;
    const char* table;
    qint32 owner;
    const char* field;
    const char* name;
  } cases[] = {
      {2, "Pub_Customer", 1, "Customer", "华南商贸"},
      {41, "Pub_Customer", 2, "Customer", "O'Brien商行"},
      {31, "Pub_Vender", 1, "Vender", "华北五金"},
      // Not a partner's page, or no such record: the field stays empty.
      {41, "HTB", 1, "Customer", ""},
      {41, "Pub_Customer", 99, "Customer", ""},
  };
  // The window is opened anew for each case, as the owner is only taken over while a new bill
  // loads.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    SCOPED_TRACE(c.table);
    dlgOrder& w = openWindow(c.kind, c.owner, QString::fromLatin1(c.table));
    EXPECT_EQ(text(c.field), QString::fromUtf8(c.name));
    EXPECT_FALSE(w.Model().mbChanged);
  }
  // The customer's contacts come with the name.
  dlgOrder& w = openWindow(2, 1, QStringLiteral("Pub_Customer"));
  EXPECT_EQ(text("LinkMan"), QStringLiteral("李四"));
  EXPECT_EQ(text("LinkCall"), QStringLiteral("020-1234"));
  EXPECT_EQ(w.Model().mcOrder->CustomerCode, "KH001");
  EXPECT_TRUE(errors.empty());
}

// ---- The header lists and buttons ------------------------------------------------------------

TEST_P(BillHeaderPickTest, PaymentKindInvoiceKindAndDiscountTypeActOnTheLines) {
  addFields(2, {{"SKType", 1, 0}, {"InvoiceType", 1, 0}, {"AgioType", 1, 0}, {"Cess", 0, 0}, {"Agio", 0, 0}});
  dlgOrder& w = openWindow(2);
  FlexGrid* g = w.grdPage();
  QComboBox* sk = entries("SKType", {{"应收款", 0}, {"预收款", 1}, {"预收冲应收", 2}});
  // The hiding entry is chosen first, so that choosing entry 0 afterwards has to bring the three
  // columns back and is a real change of index.
  sk->setCurrentIndex(1);
  for (const char* col : {"YSFMoney", "YTMoney", "WSFMoney"}) EXPECT_TRUE(g->ColHidden(g->ColIndex(col))) << col;
  sk->setCurrentIndex(0);
  for (const char* col : {"YSFMoney", "YTMoney", "WSFMoney"}) EXPECT_FALSE(g->ColHidden(g->ColIndex(col))) << col;
  EXPECT_TRUE(w.Model().mbChanged);

  QComboBox* inv = entries("InvoiceType", {{"收据", 0}, {"普通发票", 1}, {"增值税发票", 2}});
  inv->setCurrentIndex(2);
  // The entry with value 2 sets a rate of 17 in three places: the field's text, the order and the
  // line. Entry 1 takes it back to 0.
  EXPECT_EQ(text("Cess"), "17");
  EXPECT_DOUBLE_EQ(w.Model().mcOrder->Cess, 17);
  EXPECT_DOUBLE_EQ(line->Cess, 17);
  inv->setCurrentIndex(1);
  EXPECT_EQ(text("Cess"), "0");
  EXPECT_DOUBLE_EQ(line->Cess, 0);

  // Value 901 has a row in Pub_TypeDetail, while 777 has none and stands for a discount type
  // deleted since. Both the blank entry and the missing row fall back to a discount of 1.
  QComboBox* agio = entries("AgioType", {{" ", -1}, {"九折", 901}, {"已删除", 777}});
  const struct {
    int index;
    double agio;
    double total;
  } steps[] = {{1, 0.9, 18}, {0, 1, 20}, {2, 1, 20}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.index);
    agio->setCurrentIndex(s.index);
    EXPECT_DOUBLE_EQ(w.Model().mcOrder->Agio, s.agio);
    EXPECT_EQ(text("Agio"), vb::CStr(s.agio));
    EXPECT_DOUBLE_EQ(line->Agio(), s.agio);
    EXPECT_DOUBLE_EQ(lineTotal(), s.total);
  }
  // The remark came with the first choice and is still there after the two later ones, which have
  // no remark to give.
  EXPECT_EQ(w.Model().mcOrder->Remark, QStringLiteral("九折优惠"));
  EXPECT_TRUE(errors.empty());
}

TEST_P(BillHeaderPickTest, ADiscountTypeOnAFeeBillRecomputesItsTotal) {
  addFields(81, {{"AgioType", 1, 0}});
  // Opened without openWindow, which would put a goods line into the grid; a fee bill is totalled
  // from its BCSFMoney column.
  win = std::make_unique<dlgOrder>();
  win->Init(nullptr, 81, 1, 0, QString());
  win->Form_Load();
  FlexGrid* g = win->grdPage();
  g->SetCols(2);
  g->SetFixedCols(1);
  g->SetFixedRows(1);
  g->SetRows(2);
  g->SetColKey(1, QStringLiteral("BCSFMoney"));
  g->SetTextMatrix(1, 1, QStringLiteral("100"));
  entries("AgioType", {{"九折", 901}})->setCurrentIndex(0);
  EXPECT_DOUBLE_EQ(win->Model().mcOrder->Agio, 0.9);
  // The sum before discount stays at 100 and only TotalPrice drops to 100 × 0.9 = 90. The cell
  // keeps 100 as well, so another choice would again start from the full amount.
  EXPECT_DOUBLE_EQ(win->Model().mcOrder->TotalSumHK, 100);
  EXPECT_DOUBLE_EQ(win->Model().mcOrder->TotalPrice, 90);
  EXPECT_EQ(g->TextMatrix(1, 1), "100");
}

TEST_P(BillHeaderPickTest, AMemberGradeGivesTheGradesOwnDiscount) {
  addFields(2, {{"MemGrade", 1, 0}, {"Agio", 0, 0}});
  dlgOrder& w = openWindow(2);
  entries("MemGrade", {{"金卡", 5}})->setCurrentIndex(0);
  EXPECT_DOUBLE_EQ(w.Model().mcOrder->Agio, 0.85);
  EXPECT_EQ(text("Agio"), "0.85");
  // 20 × 0.85 = 17. Taking the discount of the list entry that also has ID 5 would give 20 × 0.5 =
  // 10.
  EXPECT_DOUBLE_EQ(lineTotal(), 17);
}

TEST_P(BillHeaderPickTest, ChangingTheCustomerOfABillWithSourceLinesAsksFirst) {
  const QString question = QStringLiteral("更换客户将删除引用的明细，是否继续？");
  // The customer picked through its button, then chosen from a list.
  for (const bool byList : {false, true}) {
    SCOPED_TRACE(byList ? "list" : "picker");
    if (byList) testdb::Exec(*gDbSys, QStringLiteral("Update OrderField Set Style=1 Where ObjID=2 And Code='Customer'"));
    dlgOrder& w = openWindow(2);
    FlexGrid* g = w.grdPage();
    QComboBox* list = byList ? entries("Customer", {{"华南商贸", 1}, {"O'Brien商行", 2}}) : nullptr;
    clsOrder& order = *w.Model().mcOrder;
    order.Customer = QStringLiteral("华南商贸");
    // This flag is what marks the bill as having lines taken from another bill, and so what makes
    // a change of customer ask.
    order.HasRelOrder = true;
    // With events on, filling in the starting customer would itself count as a change and ask the
    // question. They are switched on again only when model, list and field agree.
    w.mbEventsOn = false;
    if (list) list->setCurrentIndex(0);
    field("Customer")->SetText(order.Customer);
    w.mbEventsOn = true;
    auto change = [&](const QString& name) {
      if (list) {
        list->setCurrentIndex(list->findText(name));
      } else {
        w.msCurField = QStringLiteral("Customer");
        // Code and ID are left empty here, so the name alone has to lead to the customer's
        // contacts, as it does with a list choice.
        w.SetControlText(QString(), name, 0);
      }
    };
    modal.answer(question, vbNo);
    change(QStringLiteral("O'Brien商行"));
    // Answering no has to undo the choice in the visible field as well as leave the model alone;
    // otherwise the header would show a customer the order does not have.
    EXPECT_EQ(text("Customer"), QStringLiteral("华南商贸"));
    EXPECT_EQ(order.Customer, QStringLiteral("华南商贸"));
    EXPECT_EQ(g->Rows(), 2);
    EXPECT_FALSE(w.Model().mbChanged);
    // The same customer again: no question, the lines stay.
    change(QStringLiteral("华南商贸"));
    EXPECT_EQ(g->Rows(), 2);

    modal.answer(question, vbYes);
    change(QStringLiteral("O'Brien商行"));
    EXPECT_EQ(order.Customer, QStringLiteral("O'Brien商行"));
    EXPECT_EQ(text("LinkMan"), QStringLiteral("O'Neil"));
    // Only the title row is left, and the total goes to 0 with the lines.
    EXPECT_EQ(g->Rows(), g->FixedRows());
    EXPECT_DOUBLE_EQ(order.TotalPrice, 0);
    // The removed line is kept in the model's list as the same object the fixture holds, and is
    // not just dropped from the grid.
    EXPECT_TRUE(w.Model().mRemovedLines.contains(line));
    EXPECT_FALSE(order.HasRelOrder);
  }
}

TEST_P(BillHeaderPickTest, AClearButtonEmptiesItsFieldAndOpensNoPicker) {
  // The customer field with a clear button in place of the picker's.
  testdb::Exec(*gDbSys, QStringLiteral("Update OrderField Set HasButton=3 Where ObjID=2 And Code='Customer'"));
  addFields(2, {{"MoneyType", 1, 0}});
  dlgOrder& w = openWindow(2);
  field("Customer")->SetText(QStringLiteral("华南商贸"));
  // Setting the text can itself mark the bill as changed, so the flag is lowered to let the check
  // after the click speak for the click alone.
  w.Model().mbChanged = false;
  QPushButton* clear = button("Customer");
  ASSERT_TRUE(clear);
  EXPECT_EQ(clear->text(), "X");
  clear->click();
  EXPECT_EQ(text("Customer"), "");
  EXPECT_TRUE(pickerLog.isEmpty());
  EXPECT_FALSE(w.Model().mbChanged);

  // A list entry "...置空" empties the field before the field's rule (money type) runs.
  QComboBox* money = entries("MoneyType", {{"...置空", 0}, {"美元", 1}});
  // A money type chosen in the header is written to the line object and to its grid cell, which
  // are checked separately.
  money->setCurrentIndex(1);
  EXPECT_EQ(line->MoneyType, QStringLiteral("美元"));
  EXPECT_EQ(w.grdPage()->TextMatrix(1, w.grdPage()->ColIndex("MoneyType")), QStringLiteral("美元"));
  // A line added afterwards takes the chosen type as well.
  EXPECT_EQ(mdlMtl::GetMtlFromDBByCode(QStringLiteral("G1"), 2, QString(), QStringLiteral("Code"))->MoneyType,
            QStringLiteral("美元"));
  money->setCurrentIndex(0);
  EXPECT_EQ(text("MoneyType"), "");
  EXPECT_EQ(line->MoneyType, "");
}

TEST_P(BillHeaderPickTest, ListButtonsOpenTheDictionaryWithTheirRightsAndSpinFieldsStep) {
  addFields(2, {{"Custom5", 0, 1}, {"Custom6", 0, 1}, {"JHQX", 0, 2}});
  QStringList log;
  DictAnswer answer;
  // The factory captures two local variables by reference, so it has to be removed at the end of
  // the test, before they go out of scope.
  mdlDoc::SetDictPickerFactory([&] { return std::make_unique<ClickDictPicker>(log, answer); });
  // The user may not edit the lists 41 and 42.
  const qint32 user = gSys.PermUserID;
  gSys.PermUserID = 7;
  clsPerm perm;
  perm.UserID = 7;
  perm.MsgID = 1246;
  perm.PermString = QStringLiteral("XAAAAAAAAAA");
  // The permission goes into a dictionary shared by the whole program, under user 7. The entry and
  // the current user are both put back below, or later tests would run with these rights.
  mdlRights::UserPermDict().insert(perm.key(), perm);
  dlgOrder& w = openWindow(2);
  // The tag tells the button which dictionary list to open: 12 comes back in the picker's log as
  // "Dict 12K". The rights check goes by it too, which is why one button is refused and the other
  // is not.
  field("Custom5")->SetTag(41);
  field("Custom6")->SetTag(12);
  modal.answer(QStringLiteral("没有对该操作的权限"), vbOK, ModalDriver::Contains);
  button("Custom5")->click();
  EXPECT_TRUE(log.isEmpty());
  EXPECT_FALSE(w.Model().mbChanged);
  // The answer 1 closes the dialog as accepted, and only then is the bill marked as changed; the
  // refused button above leaves it as it was.
  modal.answerDialog(QStringLiteral("dlgTypeSet"), [](QDialog*) { return 1; });
  button("Custom6")->click();
  EXPECT_EQ(log.value(0), "Dict 12K Pub_TypeDetail");
  EXPECT_TRUE(w.Model().mbChanged);

  // The spin control steps its field's number.
  ControlItem* spin = nullptr;
  // The spin control is an item of its own, so it is found by control type. JHQX is the field this
  // test gives one to.
  for (ControlItem* it : w.CtrlItems()->Items())
    if (it->ControlType == CtrlUpDown) spin = it;
  ASSERT_TRUE(spin && spin->updDown);
  field("JHQX")->SetText(QStringLiteral("3"));
  spin->updDown->stepBy(1);
  EXPECT_EQ(text("JHQX"), "4");
  // One step up and two down take the value from 3 to 4 and then to 2, so each step must start
  // from the number now in the field.
  spin->updDown->stepBy(-1);
  spin->updDown->stepBy(-1);
  EXPECT_EQ(text("JHQX"), "2");

  mdlRights::UserPermDict().remove(perm.key());
  gSys.PermUserID = user;
  mdlDoc::SetDictPickerFactory({});
}

TEST_P(BillHeaderPickTest, AWarehouseChosenOnAStoredBillMarksItsStockForRecount) {
  storeBill(41, QStringLiteral("CK1"), QStringLiteral("张三"), {}, QStringLiteral("一号仓"));
  for (const bool stored : {false, true}) {
    SCOPED_TRACE(stored);
    win = std::make_unique<dlgOrder>();
    OrderRef ref{QStringLiteral("CK1"), 41, 3};
    win->Init(stored ? &ref : nullptr, 41, 1, 0, QString());
    win->Form_Load();
    // The stored bill has 一号仓, so entry 1 is a different warehouse. For the new bill the same
    // choice marks it as changed but leaves mbCKEdited false, as it has no stored stock to
    // recount.
    entries("OutCK", {{"一号仓", 1}, {"二号仓", 2}})->setCurrentIndex(1);
    EXPECT_EQ(win->Model().mbCKEdited, stored);
    EXPECT_TRUE(win->Model().mbChanged);
  }
}

TEST_P(BillHeaderPickTest, EventsWhileTheWindowLoadsAreIgnored) {
  addFields(2, {{"InvoiceType", 1, 0}, {"Cess", 0, 0}});
  dlgOrder& w = openWindow(2);
  const QString cess = text("Cess");
  // Stands in for the loading phase: with this flag down neither a list choice nor a button click
  // may act, though both controls are there and usable.
  w.mbEventsOn = false;
  entries("InvoiceType", {{"增值税发票", 2}})->setCurrentIndex(0);
  EXPECT_EQ(text("Cess"), cess);
  EXPECT_DOUBLE_EQ(line->Cess, 0);
  EXPECT_FALSE(w.Model().mbChanged);
  QPushButton* b = button("Customer");
  ASSERT_TRUE(b);
  b->click();
  EXPECT_TRUE(pickerLog.isEmpty());
}

TEST_P(BillHeaderPickTest, ADateFieldShownAsTextIsPickedInTheSharedPicker) {
  dlgOrder& w = openWindow(2);
  w.show();
  w.activateWindow();
  // The picker opens when the text box gets the focus, and Qt gives focus only inside an active
  // window, so the test cannot go on before that.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  ControlItem* date = field("JHDate");
  ASSERT_TRUE(date);
  ASSERT_EQ(date->ControlTypeEx, kCtrlExDateAsText);
  DTPicker* picker = w.CtrlItems()->GetDtpickMain();
  ASSERT_TRUE(picker);
  // The empty date opens on today; a date opens on itself.
  for (const auto& [shown, opens] : {std::pair{QStringLiteral("1901-01-01"), QDate::currentDate()},
                                     std::pair{QStringLiteral("2024-03-05"), QDate(2024, 3, 5)}}) {
    SCOPED_TRACE(shown.toStdString());
    // Hidden at the start of each round, so that finding it visible shows this round's focus
    // opened it.
    picker->hide();
    date->SetText(shown);
    date->txtBox->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->date(), opens);
    EXPECT_EQ(date->Text(), shown);  // opening writes nothing
  }
  // A date set in the picker goes straight into the field it was opened for, without any
  // confirming step.
  picker->setDate(QDate(2024, 4, 1));
  EXPECT_EQ(date->Text(), "2024-04-01");
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(picker, &esc);
  EXPECT_FALSE(picker->isVisible());
  // Escape closes the picker but does not take back the date already written.
  EXPECT_EQ(date->Text(), "2024-04-01");
  w.hide();
}

// A member's consumption bill added from the member's page names the member by card number and
// name; the member's discount comes with it only in the members' own module (3). A member
// without a discount buys at full price there.
TEST_P(BillHeaderPickTest, AMembersBillFromTheMembersPageTakesTheDiscountOnlyInTheMembersModule) {
  const struct {
    qint32 module;
    qint32 member;
    const char* code;
    const char* name;
    const char* agio;
  } cases[] = {{17, 1, "M001", "会员甲", "0"}, {3, 1, "M001", "会员甲", "0.8"}, {3, 2, "M002", "会员乙", "1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("module %1, member %2").arg(c.module).arg(c.member).toStdString());
    // The module has to be set before the window opens, since the member is taken over during
    // loading. TearDown puts the old one back.
    gSoftID = c.module;
    dlgOrder& w = openWindow(46, c.member, QStringLiteral("Member"));
    EXPECT_EQ(text("CustomerCode"), QString::fromUtf8(c.code));
    EXPECT_EQ(text("Customer"), QString::fromUtf8(c.name));
    EXPECT_EQ(w.Model().mcOrder->CustomerCode, QString::fromUtf8(c.code));
    EXPECT_EQ(w.Model().mcOrder->Customer, QString::fromUtf8(c.name));
    // Module 17 leaves the field at 0 although the member has 0.8 stored. In module 3 the same
    // member gives 0.8, and the NULL discount of the second member gives 1.
    EXPECT_EQ(text("Agio"), QString::fromUtf8(c.agio));
  }
  EXPECT_TRUE(errors.empty());
}

// Runs every test above once on each of the two database engines, with the engine as part of the
// test's name.
INSTANTIATE_TEST_SUITE_P(Engines, BillHeaderPickTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
