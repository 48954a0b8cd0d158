// The click rules of the record dialog: list entries, check boxes and lookup buttons.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>

#include "input/mdlInputRules.h"
#include "platform/ui/FlexGrid.h"
#include "system/mdlObjectPick.h"
#include "input_rules/InputDialogSupport.h"
#include "support/InstallDbs.h"

namespace {

// A record picker that only notes how it was set up.
class NotingPicker : public IRecordPicker {
 public:
  // The object name is what the test's answerDialog() waits for. The log is kept by reference, so
  // the list must outlive the picker.
  explicit NotingPicker(QStringList& log) : log_(log) { dialog_.setObjectName(QStringLiteral("dlgCustomer")); }
  QDialog* Dialog() override { return &dialog_; }
  void Init(qint32 lType, QWidget*) override { log_ << QStringLiteral("Init %1").arg(lType); }
  void InitEx(qint32 lID, const QString& strTable, QWidget*) override {
    log_ << QStringLiteral("InitEx %1 %2").arg(lID).arg(strTable);
  }
  // A bool is written as 1 or 0, which is how the expected lists spell it.
  void SetShowNav(bool b) override { log_ << QStringLiteral("ShowNav %1").arg(b); }
  void SetShowProp(bool b) override { log_ << QStringLiteral("ShowProp %1").arg(b); }
  void SetHideToolBar(qint32 v) override { log_ << QStringLiteral("HideToolBar %1").arg(v); }
  // This setter and the other empty ones leave no entry, so calling them does not disturb the
  // exact comparison of the log.
  void SetMulInsert(qint32) override {}
  void SetSqlCont(const QString&) override {}
  void SetParm(const QString&) override {}
  void SetSelState(qint32) override {}
  void SetBrowState(qint32) override {}
  void SetShowTree(qint32) override {}
  // Null stands for no chosen record, in line with the Rejected result the test gives the dialog.
  Recordset* SelectedRs() override { return nullptr; }

 private:
  QStringList& log_;
  QDialog dialog_;
};

}  // namespace

class InputClickTest : public InputDialogTest {
 protected:
  // Services() outlives the test, and a hook set there may hold references to a test's local
  // variables, so the hooks are cleared after each test.
  ~InputClickTest() override { inputrules::Services() = {}; }

  QComboBox* combo(const char* key, const QStringList& entries) {
    QComboBox* cmb = field(QString::fromLatin1(key))->cmbBox;
    for (const QString& e : entries) cmb->addItem(e);
    return cmb;
  }
  QCheckBox* check(const char* key) { return field(QString::fromLatin1(key))->chkBox; }
  // Walks the items by control type, because a field's button is wanted here and not another
  // control with the same field name. Case is ignored, and null means the field has no button.
  QPushButton* button(const QString& key) {
    for (ControlItem* item : dialog->mCtrlItems->Items())
      if (item->ControlType == CtrlCommandButton && item->FieldName.compare(key, Qt::CaseInsensitive) == 0)
        return item->cmdButton;
    return nullptr;
  }
};

TEST_F(InputClickTest, ListedFieldsRunTheFormFormulasByWholeName) {
  // The name price is contained in unitprice, so a plain substring search in the formula list
  // would wrongly run the formula for it.
  layout({{"price", 1}, {"unitprice", 1}, {"jystate", 1}, {"Qty", 0, 1}});
  // The list mixes a comma with a blank and a semicolon, so both separators have to split it and
  // blanks must be trimmed.
  exec(*gDbSys, QStringLiteral("UPDATE DBTblList SET FieldListCalc='unitprice, jystate;Qty', FuncList='sum=1' "
                               "WHERE ID=%1").arg(kGridType));
  gSys.CfgVer = 7;
  QStringList ran;
  // Notes the field and formula in place of calculating, so the test can compare which fields
  // triggered and in what order.
  inputrules::Services().CalcFuncList = [&ran](ControlItems*, Recordset*, const QString& key, const QString& f) {
    ran << key + QLatin1Char(':') + f;
  };
  dlgInputEx& d = open(RecordOperType::Add);
  combo("price", {QStringLiteral("1")})->setCurrentIndex(0);
  combo("unitprice", {QStringLiteral("2")})->setCurrentIndex(0);
  QComboBox* state = combo("jystate", {QStringLiteral("在检"), QStringLiteral("合格")});
  // Choosing 合格 marks the inspection as done, and going back to 在检 clears the mark again.
  state->setCurrentIndex(1);
  EXPECT_EQ(d.mlngJYDone, 1);
  state->setCurrentIndex(0);
  EXPECT_EQ(d.mlngJYDone, 0);
  // A text field runs its formula on Enter, and the key has to reach the box while it has the
  // focus.
  focus(box(QStringLiteral("Qty")));
  enter(box(QStringLiteral("Qty")));
  // There is no entry for price, jystate appears once for each of its two changes, and Qty arrives
  // in lower case.
  EXPECT_EQ(ran, (QStringList{"unitprice:sum=1", "jystate:sum=1", "jystate:sum=1", "qty:sum=1"}));
  EXPECT_TRUE(d.mbChanged);
}

TEST_F(InputClickTest, FinanceFlagsNeedTheExecuteRight) {
  layout({{"cwflag", 3}, {"flage", 3}});
  exec(*gSys.DB, QStringLiteral("INSERT INTO T_InputRules (ID, Code, cwflag, flage) VALUES (1, 'A', '1', '0')"));
  // Refused before open(), so the dialog works without the right from the start.
  RefuseOper(kMsgID, PermOper::Execute);
  open(RecordOperType::Edit, 1);
  QCheckBox* written = check("cwflag");
  ASSERT_TRUE(written->isChecked());
  modal.answer(QStringLiteral("需要取得财务核销执行权限，才能反核销操作!"), vbOK);
  // click() flips the box before the dialog can object, so the refusal has to put the tick back.
  written->click();
  EXPECT_TRUE(written->isChecked());

  QCheckBox* paid = check("flage");
  modal.answer(QStringLiteral("需要取得财务付款执行权限，才能执行付款执行操作!"), vbOK);
  paid->click();
  EXPECT_FALSE(paid->isChecked());
  // The payment box is also disabled after the refusal, so it cannot be tried again in this
  // dialog.
  EXPECT_FALSE(paid->isEnabled());

  // With the right the boxes follow the user.
  mdlRights::ResetRights();
  // Opens a new dialog, which destroys the old one with its boxes. They are therefore fetched
  // again through check() and not through the earlier pointers.
  open(RecordOperType::Edit, 1);
  check("cwflag")->click();
  EXPECT_FALSE(check("cwflag")->isChecked());
  check("flage")->click();
  EXPECT_TRUE(check("flage")->isChecked());
}

TEST_F(InputClickTest, EndingATemporaryTransferAsksFirst) {
  layout({{"GroupID", 1}, {"dbtype1", 3}, {"olddepartment"}, {"newdepartment"}});
  dlgInputEx& d = open(RecordOperType::Add);
  field(QStringLiteral("olddepartment"))->SetText(QStringLiteral("一车间"));
  field(QStringLiteral("newdepartment"))->SetText(QStringLiteral("二车间"));
  QCheckBox* temporary = check("dbtype1");
  // Ticking asks nothing, but it locks the GroupID field. Only taking the tick away brings up the
  // question.
  temporary->click();
  EXPECT_FALSE(field(QStringLiteral("GroupID"))->Enabled());

  const QString question = QStringLiteral("是否取消临时调拨，取消后，调入单位自动变成为调拨来源了");
  // No undoes the click: the tick returns and the receiving department stays 二车间.
  modal.answer(question, vbNo);
  temporary->click();
  EXPECT_TRUE(temporary->isChecked());
  EXPECT_EQ(text(QStringLiteral("newdepartment")), QStringLiteral("二车间"));
  EXPECT_EQ(modal.shown().back().icon, vbQuestion);

  modal.answer(question, vbYes);
  temporary->click();
  EXPECT_FALSE(temporary->isChecked());
  // With Yes the receiving department takes over the value of olddepartment, so 二车间 becomes 一车间.
  EXPECT_EQ(text(QStringLiteral("newdepartment")), QStringLiteral("一车间"));
  EXPECT_TRUE(d.mbChanged);
}

TEST_F(InputClickTest, OwnerButtonOpensThePickerOfTheRecordsModule) {
  QStringList log;
  // The factory captures the local log by reference, which is why it is removed again at the end
  // of the test.
  mdlDoc::SetRecordPickerFactory([&log] { return std::make_unique<NotingPicker>(log); });
  // Closing the picker without a choice is enough, as only its setup is compared. The answer is
  // reusable because the loop opens several pickers.
  modal.answerDialog(QStringLiteral("dlgCustomer"), [](QDialog*) { return int(QDialog::Rejected); }).reusable();
  // The grid type of the record selects the setup: some use Init with a module number, two use
  // InitEx with a list and display options, and 7999 sets up no picker.
  const struct {
    qint32 gridType;
    QStringList setUp;
  } cases[] = {
      {2500, {"Init 2"}},
      {3001, {"Init 3"}},
      {4999, {"InitEx 4247 DBTblList", "ShowNav 1", "ShowProp 0", "HideToolBar 1"}},
      {5001, {"InitEx 5011 DBTblList", "ShowNav 1", "ShowProp 0", "HideToolBar 1"}},
      {7998, {"Init 7"}},
      {7999, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gridType);
    const QString table = QStringLiteral("T_Owner%1").arg(c.gridType);
    // The last value asks for a lookup button. Form row IDs derive from the grid type, so the
    // rounds do not collide and need no cleanup.
    layout({{"objid", 0, 0, 0, 1}}, QString(), table, c.gridType);
    dlgInputEx& d = open(RecordOperType::Add, 0, c.gridType, table, QString());
    QPushButton* pick = button(QStringLiteral("objid"));
    ASSERT_NE(pick, nullptr);
    // Drops whatever opening the dialog may have noted, so that only the click is compared.
    log.clear();
    pick->click();
    EXPECT_EQ(log, c.setUp);
    // The field is remembered even for 7999, where the picker log stays empty.
    EXPECT_EQ(d.mstrSelField, QStringLiteral("objid"));
  }
  mdlDoc::SetRecordPickerFactory({});
}

TEST_F(InputClickTest, AGroupFromTheTreeNamesTheFirstAndSecondGroup) {
  layout({{"groupid", 11}, {"GroupFirst"}, {"GroupSecond"}, {"Department"}});
  // A single chain of four levels: 901 at the top, then 902, 903 and 904.
  exec(*gSys.DB, QStringLiteral("INSERT INTO RS_EmpGroup (ID, ParentID, OrderNo, Code, Name) VALUES "
                                "(901, 0, 1, 'T', '全部单位'), (902, 901, 0, 'T1', '总部'), (903, 902, 0, 'T11', '财务科'), "
                                "(904, 903, 0, 'T111', '出纳组')"));
  gSys.MergeDeptGroup = 1;
  dlgInputEx& d = open(RecordOperType::Add);
  ImageCombo* tree = field(QStringLiteral("groupid"))->cmbTree;
  ASSERT_NE(tree, nullptr);
  // Replaces the loaded entries with known ones, so that positions 1 to 4 stand for the groups 901
  // to 904. Each key is the group ID followed by K.
  tree->ClearItems();
  tree->AddItem(QStringLiteral("901K"), QStringLiteral("全部单位"), 0);
  tree->AddItem(QStringLiteral("902K"), QStringLiteral("总部"), 1);
  tree->AddItem(QStringLiteral("903K"), QStringLiteral("财务科"), 2);
  tree->AddItem(QStringLiteral("904K"), QStringLiteral("出纳组"), 3);
  // Group 903 fills both fields, with its parent 总部 first and itself second. Groups 902 and 901
  // fill only the first, and 904 on the fourth level fills neither. The order also proves
  // clearing: 902 follows a filled second field, and 904 a filled first one.
  const struct {
    int entry;
    qint32 group;
    const char* first;
    const char* second;
  } cases[] = {
      {3, 903, "总部", "财务科"}, {2, 902, "总部", ""}, {1, 901, "全部单位", ""}, {4, 904, "", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    tree->SetSelectedIndex(c.entry);
    EXPECT_EQ(d.mlngGroupID, c.group);
    EXPECT_EQ(text(QStringLiteral("GroupFirst")), QString::fromUtf8(c.first));
    EXPECT_EQ(text(QStringLiteral("GroupSecond")), QString::fromUtf8(c.second));
    // Department takes the chosen entry's own text at every level, even where both group fields
    // stay empty.
    EXPECT_EQ(text(QStringLiteral("Department")), tree->ItemText(c.entry));
  }
}

TEST_F(InputClickTest, TransfersAndScrappingFollowThePageRows) {
  layout({{"dbtype", 3}, {"delflag", 3}});
  dlgInputEx& d = open(RecordOperType::Add);
  FlexGrid* page = d.grdPage;
  page->SetCols(2);
  // The column is given the key UseState, under which the scrapping rule finds it.
  page->SetColKey(1, QStringLiteral("UseState"));
  page->SetRows(page->FixedRows() + 1);
  check("dbtype")->click();
  EXPECT_TRUE(check("dbtype")->isChecked());  // a single machine may move between departments
  // Unticks the box, so that the next click is again an attempt to tick it.
  check("dbtype")->click();

  // A second data row makes it more than one machine, and the same click is now refused and
  // undone.
  page->SetRows(page->FixedRows() + 2);
  modal.answer(QStringLiteral("多台设备不能做部门级之间调拨！"), vbOK);
  check("dbtype")->click();
  EXPECT_FALSE(check("dbtype")->isChecked());

  // Ticking writes 已报废 into every data row of the page.
  check("delflag")->click();
  for (int r = page->FixedRows(); r < page->Rows(); ++r) EXPECT_EQ(page->TextMatrix(r, 1), QStringLiteral("已报废"));
  // One row is given another state, so a rule that also ran on unticking would show by overwriting
  // it.
  page->SetTextMatrix(page->FixedRows(), 1, QStringLiteral("在用"));
  check("delflag")->click();  // clearing the box leaves the rows as they are
  EXPECT_EQ(page->TextMatrix(page->FixedRows(), 1), QStringLiteral("在用"));
}

TEST_F(InputClickTest, GoingOutOfStoreSavesAtOnceComingBackNeedsTheConfirmButton) {
  layout({{"zciotype", 1}}, QString(), QStringLiteral("T_IO"), 6027);
  dlgInputEx& d = open(RecordOperType::Add, 0, 6027, QStringLiteral("T_IO"), QString());
  QComboBox* kind = combo("zciotype", {QStringLiteral("出库"), QStringLiteral("入库")});
  // Starts with 入库, so that going back to 出库 below is a real change of the selection.
  kind->setCurrentIndex(1);
  // isHidden() reports the button's own state, whether or not its parent is on screen. While 入库 is
  // chosen this button takes the place of OK, which is disabled.
  EXPECT_FALSE(d.cmdAddLike->isHidden());
  EXPECT_FALSE(d.TopButton(QStringLiteral("OK"))->isEnabled());
  kind->setCurrentIndex(0);
  EXPECT_TRUE(d.cmdAddLike->isHidden());
  EXPECT_TRUE(d.TopButton(QStringLiteral("OK"))->isEnabled());
}
