// The record input dialog's transfer rules, pickers and page rows, driven through the dialog.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTabWidget>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTextEdit>

#include "InputFieldsFixture.h"
#include "common/Vb.h"
#include "common/mdlString.h"
#include "fields/ControlItem.h"
#include "platform/ui/ModalSeam.h"
#include "input/dlgInputEx.h"
#include "objects/mdlObjectAddEdit.h"
#include "input/mdlInputFields.h"
#include "support/TestRights.h"

namespace {

class TransferDialogTest : public InputFieldsTest {
 protected:
  TransferDialogTest() {
    gSys.UserName = "张三";
    gSys.DeptName = "人事部";
    exec("Delete From RS_EmpGroup");
    exec("Insert Into RS_EmpGroup (ID, ParentID, OrderNo, Code, Name) Values (4, 0, 1, '01', '财务部')");
    exec("Insert Into RS_EmpGroup (ID, ParentID, OrderNo, Code, Name) Values (5, 0, 2, '02', '人事部')");
  }

  // Opens the dialog for the layout and shows it (which loads the record into the panel).
  std::unique_ptr<dlgInputEx> open(qint32 oper, qint32 layout, const QString& table, qint32 id,
                                   qint32 parentID = 0, const QString& group = {},
                                   qint32 msgID = 0, FlexGrid* caller = nullptr) {
    auto dlg = std::make_unique<dlgInputEx>();
    RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From %1 Where ID=%2 Order By ID")
                                          .arg(table)
                                          .arg(oper == RecordOperType::Add ? -1 : id));
    EXPECT_TRUE(rs) << gSys.DB->LastError().toStdString();
    dlg->Init(oper, layout, parentID, caller, rs, QString(), nullptr, group, msgID);
    dlg->show();
    QApplication::processEvents();
    EXPECT_TRUE(dlg->mCtrlItems);
    return dlg;
  }
  static QString field(dlgInputEx& d, const QString& name) {
    ControlItem* item = d.mCtrlItems ? d.mCtrlItems->GetItem(name) : nullptr;
    return item ? item->Text() : QStringLiteral("<none>");
  }
  static void setField(dlgInputEx& d, const QString& name, const QString& text) {
    ControlItem* item = d.mCtrlItems->GetItem(name);
    ASSERT_TRUE(item) << name.toStdString();
    item->SetText(text);
  }
  RecordsetPtr employee(const QString& code) {
    return InputFieldsTest::open("Select * From RS_Employee Where Code=" + QString("'%1'").arg(code));
  }
  // A layout of the data file's table with one field per code (style 0 text, 1 combo ...).
  void layout(qint32 id, const QString& table, const QList<QPair<QString, int>>& fields,
              const QString& tableGroup = {}) {
    DialogTest::exec(*gDbSys, QString("Delete From DBTblList Where ID=%1").arg(id));
    DialogTest::exec(*gDbSys, QString("Delete From DBTblField Where ObjID=%1").arg(id));
    DialogTest::exec(*gDbSys,
                     QString("Insert Into DBTblList (ID, GridType, ParentID, SoftID, Name, tblName, "
                             "Caption, TableGroup, Rows, Cols, RowHeight, ColWidth, lblWidth, "
                             "SpaceColWidth, SpaceRowHeight, AutoCode, MsgID, NeedAuth, OrderNo) "
                             "Values (%1, %1, 0, 17, '%2', '%2', '%2', '%3', %4, 1, 330, 2200, "
                             "1000, 100, 60, 0, 0, 0, 1)")
                         .arg(id)
                         .arg(table, tableGroup)
                         .arg(fields.size() + 1));
    int row = 1;
    for (const auto& [code, style] : fields) {
      DialogTest::exec(*gDbSys,
                       QString("Insert Into DBTblField (ID, ObjID, GridType, Row, Col, Code, Field, "
                               "Title, Style, RowCount, ColCount, HasButton, CmbStyle, IsLocked, "
                               "\"notnull\", DataType, DataFormat) Values (%1, %2, %2, %3, 2, "
                               "'%4', '%4', '%4', %5, 1, 1, 0, 0, 0, 0, 0, 0)")
                           .arg(id * 100 + row)
                           .arg(id)
                           .arg(row)
                           .arg(code)
                           .arg(style));
      ++row;
    }
  }
};

TEST_F(TransferDialogTest, NewStaffRecordStartsWithTheUserAndLandsInTheChosenGroup) {
  auto dlg = open(RecordOperType::Add, 7001, "RS_Employee", 0, 5, "RS_EmpGroup");
  EXPECT_EQ(field(*dlg, "EmpMan"), "张三");
  EXPECT_EQ(field(*dlg, "DepartMent"), "人事部");

  setField(*dlg, "Code", "YG001");
  setField(*dlg, "Name", "李四");
  setField(*dlg, "RZDate", "2024-03-01");
  setField(*dlg, "ZZState", "在职");
  ModalDriver modal;
  ASSERT_TRUE(dlg->ProcSave(false));
  RecordsetPtr rs = employee("YG001");
  ASSERT_EQ(rs->RecordCount(), 1);
  EXPECT_EQ(mdlInputFields::ColText(rs.get(), "GroupID"), "5");  // the group it was opened under
  EXPECT_EQ(mdlInputFields::ColText(rs.get(), "EmpMan"), "张三");
  EXPECT_TRUE(rs->Value("Birthday").isNull());  // an empty date is no date, not today
}

TEST_F(TransferDialogTest, GroupPickedFromTheTreeLandsInTheRecord) {
  layout(9701, "RS_Employee", {{"Code", 0}, {"Name", 0}, {"GroupID", 1}, {"DepartMent", 0}},
         "RS_EmpGroup");
  FlexGrid list;  // the record window's list the saved row goes back into
  list.SetCols(3);
  list.SetRows(1);
  list.SetColKey(1, "Code");
  list.SetColKey(2, "GroupName");
  auto dlg = open(RecordOperType::Add, 9701, "RS_Employee", 0, 0, "RS_EmpGroup", 0, &list);
  ControlItem* group = dlg->mCtrlItems->GetItem("GroupID");
  ASSERT_EQ(itemsOf(group->cmbBox), (QStringList{"财务部", "人事部"}));

  setField(*dlg, "Code", "YG002");
  setField(*dlg, "Name", "王五");
  // The group picker hands the node back with an empty code; the record window in group-pick
  // mode through SetSelGroup.
  dlg->mstrPickField = "GroupID";
  dlg->SetControlText(QString(), "财务部", 4);
  EXPECT_EQ(group->cmbBox->currentIndex(), 0);
  dlg->mstrPickField = "DepartMent";
  dlg->SetSelGroup(5, "人事部", "RS_EmpGroup");
  EXPECT_EQ(field(*dlg, "DepartMent"), "人事部");

  ModalDriver modal;
  ASSERT_TRUE(dlg->ProcSave(false));
  RecordsetPtr rs = employee("YG002");
  EXPECT_EQ(mdlInputFields::ColText(rs.get(), "GroupID"), "4");
  EXPECT_EQ(mdlInputFields::ColText(rs.get(), "DepartMent"), "人事部");
  ASSERT_EQ(list.Rows(), 2);
  EXPECT_EQ(list.TextMatrix(1, 1), "YG002");
  EXPECT_EQ(list.TextMatrix(1, 2), "财务部");  // the group's name, not its number
}

TEST_F(TransferDialogTest, LoadedRecordTellsTheDialogItsIdOwnerAuthorAndAuditFlag) {
  exec("Create Table T_Rec (ID INT PRIMARY KEY, Code VARCHAR(50), Name VARCHAR(50), ObjID INT, "
       "GroupID INT, BillMan VARCHAR(50), AuthMan VARCHAR(50), CheckFlag INT)");
  exec("Insert Into T_Rec Values (7, 'R7', '记录', 0, 4, '李四', '王五', 1)");
  layout(9704, "T_Rec", {{"Code", 0}, {"Name", 0}});
  auto dlg = open(RecordOperType::Edit, 9704, "T_Rec", 7, 12);  // opened under owner 12
  EXPECT_EQ(dlg->mlngID, 7);
  EXPECT_EQ(dlg->mlngObjID, 0);  // the record's own owner, also when it has none
  EXPECT_EQ(dlg->mlngGroupID, 12);  // kept: the opener gave one
  EXPECT_EQ(dlg->mstrBillMan, "李四");
  EXPECT_EQ(dlg->mstrAuthMan, "王五");
  EXPECT_EQ(dlg->mlngCheckFlag, 1);
  EXPECT_EQ(field(*dlg, "Name"), "记录");
}

TEST_F(TransferDialogTest, PickedOwnerFillsItsFieldsTheDetailBoxAndTheSavedObjID) {
  exec("Insert Into RS_Employee (ID, Code, Name, NewDepartMent) Values (31, 'E31', '孙七', '工程部')");
  exec("Create Table T_Rec (ID INT PRIMARY KEY, Code VARCHAR(50), ObjID INT, ObjName VARCHAR(50))");
  layout(9705, "T_Rec", {{"Code", 0}, {"ObjID", 0}, {"ObjName", 0}});
  auto dlg = open(RecordOperType::Add, 9705, "T_Rec", 0);
  dlg->mlngGridTypeG = 7001;  // records owned by staff members
  dlg->mstrPickField = "ObjName";
  dlg->SetControlText("E31", "孙七", 31);
  EXPECT_EQ(dlg->mlngObjID, 31);
  EXPECT_EQ(field(*dlg, "ObjID"), "31");
  EXPECT_EQ(field(*dlg, "ObjName"), "孙七");
  EXPECT_EQ(ControlTag(dlg->txtDetail), "31");
  EXPECT_TRUE(dlg->txtDetail->toPlainText().contains("E31"));

  setField(*dlg, "Code", "R1");
  ModalDriver modal;
  ASSERT_TRUE(dlg->ProcSave(false));
  RecordsetPtr rs = InputFieldsTest::open("Select * From T_Rec Where Code='R1'");
  EXPECT_EQ(mdlInputFields::ColText(rs.get(), "ObjID"), "31");
}

TEST_F(TransferDialogTest, EditedRecordNamesItsOwnerAndKeepsTheOwnerRowOfTheMainTable) {
  exec("Insert Into RS_Employee (ID, Code, Name, NewDepartMent) Values (31, 'E31', '孙七', '工程部')");
  exec("Create Table T_Rec (ID INT PRIMARY KEY, Code VARCHAR(50), ObjID INT, ObjName VARCHAR(50))");
  exec("Insert Into T_Rec Values (7, 'R7', 31, '')");
  exec("Insert Into T_Rec Values (8, 'R8', 4, '')");
  layout(9707, "T_Rec", {{"Code", 0}, {"ObjName", 0}}, "RS_Employee");
  auto dlg = open(RecordOperType::Edit, 9707, "T_Rec", 7);
  EXPECT_EQ(field(*dlg, "ObjName"), "孙七");
  EXPECT_EQ(dlg->mlngObjID, 31);
  EXPECT_EQ(mdlInputFields::ColText(dlg->mrsParent.get(), "Code"), "E31");
  dlg.reset();

  // A main table of its own: the name still comes from the group table, the owner row from the
  // main table.
  const qint32 cfgVer = gSys.CfgVer;
  gSys.CfgVer = 7;
  DialogTest::exec(*gDbSys, "Update DBTblList Set TableGroup='RS_EmpGroup', TableMain='RS_Employee' Where ID=9707");
  exec("Insert Into RS_Employee (ID, Code, Name, NewDepartMent) Values (4, 'E04', '周八', '财务部')");
  dlg = open(RecordOperType::Edit, 9707, "T_Rec", 8);
  gSys.CfgVer = cfgVer;
  EXPECT_EQ(field(*dlg, "ObjName"), "财务部");
  EXPECT_EQ(mdlInputFields::ColText(dlg->mrsParent.get(), "Code"), "E04");
}

TEST_F(TransferDialogTest, PickedContractOrProjectFillsItsFields) {
  exec("Drop Table HTB");  // the shipped tables, made again as this test needs them
  exec("Create Table HTB (ID INT PRIMARY KEY, Code VARCHAR(20), Name VARCHAR(50), Custom1 VARCHAR(20))");
  exec("Insert Into HTB Values (3, 'HT-003', '滨江合同', 'c1')");
  exec("Drop Table HT_XMB");
  exec("Create Table HT_XMB (ID INT PRIMARY KEY, Name VARCHAR(50), HTCust1 VARCHAR(20), XMVal1 DOUBLE)");
  exec("Insert Into HT_XMB Values (5, '滨江项目', '甲', 12.5)");
  exec("Create Table T_Rec (ID INT PRIMARY KEY, ObjID INT, ObjName VARCHAR(50), htcode VARCHAR(20), "
       "projname VARCHAR(50), Custom1 VARCHAR(20), xmname VARCHAR(50), HTCust1 VARCHAR(20), XMVal1 DOUBLE)");
  layout(9706, "T_Rec",
         {{"ObjName", 0}, {"htcode", 0}, {"projname", 0}, {"Custom1", 0}, {"xmname", 0}, {"HTCust1", 0},
          {"XMVal1", 0}});
  auto dlg = open(RecordOperType::Add, 9706, "T_Rec", 0);
  const auto contractFields = [&] {
    return QStringList{field(*dlg, "htcode"), field(*dlg, "projname"), field(*dlg, "Custom1")};
  };

  // As the owner of a record of the contract range.
  dlg->mlngGridTypeG = 4002;
  dlg->mstrPickField = "ObjName";
  dlg->SetControlText("HT-003", "滨江合同", 3);
  EXPECT_EQ(contractFields(), (QStringList{"HT-003", "滨江合同", "c1"}));
  EXPECT_EQ(field(*dlg, "ObjName"), "滨江合同");
  EXPECT_EQ(dlg->mlngObjID, 3);
  EXPECT_EQ(ControlTag(dlg->txtDetail), "3");

  // Through the contract's own field; a contract that is not there changes nothing.
  for (const char* f : {"htcode", "projname", "Custom1"}) setField(*dlg, f, QString());
  dlg->mlngObjID = 0;
  dlg->mstrPickField = "htcode";
  dlg->SetControlText("HT-099", "无此合同", 99);
  EXPECT_EQ(contractFields(), (QStringList{"", "", ""}));
  EXPECT_EQ(dlg->mlngObjID, 0);
  dlg->SetControlText("HT-003", "滨江合同", 3);
  EXPECT_EQ(contractFields(), (QStringList{"HT-003", "滨江合同", "c1"}));
  EXPECT_EQ(dlg->mlngObjID, 3);

  // A project: its name and ID into xmname, its columns into their fields.
  dlg->mstrPickField = "xmname";
  dlg->SetControlText(QString(), "滨江项目", 5);
  EXPECT_EQ(field(*dlg, "xmname"), "滨江项目");
  EXPECT_EQ(vb::CStr(dlg->mCtrlItems->GetItem(QStringLiteral("xmname"))->Tag()), "5");
  EXPECT_EQ(field(*dlg, "HTCust1"), "甲");
  EXPECT_EQ(field(*dlg, "XMVal1"), "12.5");
}

TEST_F(TransferDialogTest, StoredPasswordIsShownHiddenAndStoredOnceOnCopyAndEdit) {
  layout(9702, "Sys_Users", {{"Code", 0}, {"Name", 0}, {"Pwd", 0}, {"PwdEx", 0}});
  exec("Delete From Sys_Users Where ID>=900");
  exec("Insert Into Sys_Users (ID, Code, Name, Pwd) Values (900, 'U900', '赵六', '" +
       mdlString::EncodePwd("ab'c") + "')");
  for (const qint32 oper : {RecordOperType::CopyAdd, RecordOperType::Edit}) {
    auto dlg = open(oper, 9702, "Sys_Users", 900);
    for (const char* f : {"Pwd", "PwdEx"}) {
      ControlItem* item = dlg->mCtrlItems->GetItem(f);
      EXPECT_EQ(item->Text(), "ab'c") << f << " " << oper;
      EXPECT_EQ(item->txtBox->echoMode(), QLineEdit::Password) << f;
    }
    if (oper == RecordOperType::CopyAdd) setField(*dlg, "Code", "U901");
    ModalDriver modal;
    ASSERT_TRUE(dlg->ProcSave(false)) << oper;
  }
  RecordsetPtr rs = InputFieldsTest::open("Select Code, Pwd From Sys_Users Where ID>=900 Order By ID");
  ASSERT_EQ(rs->RecordCount(), 2);
  for (; !rs->Eof(); rs->MoveNext())
    EXPECT_EQ(mdlString::DecodePwd(mdlInputFields::ColText(rs.get(), "Pwd")), "ab'c")
        << mdlInputFields::ColText(rs.get(), "Code").toStdString();
}

TEST_F(TransferDialogTest, PickWithoutTargetFieldAddsAPageRowOnceAndTotalsIt) {
  exec("Drop Table If Exists EquipMent");
  exec("Create Table EquipMent (ID INT PRIMARY KEY, Code VARCHAR(50), Name VARCHAR(50), "
       "Amount FLOAT)");
  exec("Insert Into EquipMent Values (1, 'SB001', '发电机', 5)");
  exec("Insert Into EquipMent Values (2, 'SB002', '水泵', 2)");
  layout(9703, "RS_Employee", {{"Code", 0}, {"TotalAmountEx", 0}});
  auto dlg = open(RecordOperType::Add, 9703, "RS_Employee", 0);
  dlg->mstrTableRel = "EquipMent";
  FlexGrid* grid = dlg->grdPage;
  grid->SetFixedRows(1);
  grid->SetRows(1);
  grid->SetFixedCols(0);
  grid->SetCols(3);
  grid->SetColKey(0, "Code");
  grid->SetColKey(1, "Name");
  grid->SetColKey(2, "AmountEx");
  dlg->mstrPickField.clear();
  dlg->SetControlText("SB001", "发电机", 1);
  dlg->SetControlText("SB001", "发电机", 1);
  dlg->SetControlText("SB002", "水泵", 2);
  ASSERT_EQ(grid->Rows(), 3);
  EXPECT_EQ(grid->TextMatrix(1, 1), "发电机");
  EXPECT_EQ(field(*dlg, "TotalAmountEx"), "7");
}

TEST_F(TransferDialogTest, ScrollBarMovesThePanelByTheChange) {
  auto dlg = open(RecordOperType::Add, 7001, "RS_Employee", 0, 5, "RS_EmpGroup");
  QWidget* name = dlg->mCtrlItems->GetItem("Name")->mCtrl;
  const int top = TwipsGeometry(name).top();
  dlg->VScrollFrame->setMaximum(1000);
  dlg->VScrollFrame->setValue(500);
  EXPECT_EQ(TwipsGeometry(name).top(), top - 500);
  dlg->VScrollFrame->setValue(200);
  EXPECT_EQ(TwipsGeometry(name).top(), top - 200);
}

TEST_F(TransferDialogTest, PageDateEditorWritesTheCellAndEscPutsItBack) {
  auto dlg = open(RecordOperType::Add, 7001, "RS_Employee", 0, 5, "RS_EmpGroup");
  dlg->mlngPropType = 1;
  FlexGrid* grid = dlg->grdPage;
  grid->SetFixedRows(1);
  grid->SetRows(2);
  grid->SetFixedCols(0);
  grid->SetCols(2);
  grid->SetColKey(0, "Code");
  grid->SetColKey(1, "JHDate");
  grid->SetTextMatrix(1, 1, "2024-01-02");
  grid->SetRowData(1, mdlMtl::NewMtlRowData());
  const clsMtlPtr line = mdlMtl::MtlOfRowData(grid->RowData(1));

  // The page area is shown for layouts with a child-row page.
  dlg->elcProp->show();
  dlg->TabProp->setTabVisible(0, true);
  dlg->TabProp->setCurrentIndex(0);
  dlg->StartPageDateEdit(1, 1);
  ASSERT_TRUE(dlg->dtPick->isVisible());
  EXPECT_EQ(grid->TextMatrix(1, 1), "2024-01-02");  // placing the editor changes nothing
  dlg->dtPick->setDate(QDate(2024, 5, 6));
  EXPECT_EQ(grid->TextMatrix(1, 1), "2024-05-06");
  EXPECT_EQ(line->Field("JHDate"), "2024-05-06");

  key(dlg->dtPick, Qt::Key_Escape);
  EXPECT_FALSE(dlg->dtPick->isVisible());
  EXPECT_EQ(grid->TextMatrix(1, 1), "2024-01-02");
  EXPECT_EQ(line->Field("JHDate"), "2024-01-02");  // the line is not left with the cancelled date

  dlg->StartPageDateEdit(1, 1);
  dlg->dtPick->setDate(QDate(2024, 7, 8));
  key(dlg->dtPick, Qt::Key_Return);
  EXPECT_FALSE(dlg->dtPick->isVisible());
  EXPECT_EQ(grid->TextMatrix(1, 1), "2024-07-08");
}

TEST_F(TransferDialogTest, RemarksRefusePastingToAUserWithoutTheEditRight) {
  QApplication::clipboard()->setText("粘贴的内容");
  const auto remarkOf = [](dlgInputEx& d) { return d.mCtrlItems->GetItem("Remark")->txtBoxMul; };
  const auto send = [](QTextEdit* box, int qtKey, Qt::KeyboardModifiers mods, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
    QApplication::sendEvent(box, &press);
  };

  RefuseOper(1192, 3);
  auto dlg = open(RecordOperType::Add, 7001, "RS_Employee", 0, 5, "RS_EmpGroup", 1192);
  QTextEdit* box = remarkOf(*dlg);
  ASSERT_TRUE(box);
  send(box, Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
  send(box, Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(box->toPlainText(), "");
  send(box, Qt::Key_A, Qt::NoModifier, "a");
  EXPECT_EQ(box->toPlainText(), "a");  // typing is not refused here
  EXPECT_EQ(box->contextMenuPolicy(), Qt::CustomContextMenu);
  EXPECT_FALSE(box->viewport()->acceptDrops());
  send(box, Qt::Key_Menu, Qt::NoModifier);
  EXPECT_TRUE(dlg->mnuEdit->isVisible());  // the restricted menu instead of the box's own
  dlg->mnuEdit->hide();
  {
    ModalDriver modal;
    modal.answer("您没有该操作的权限，请联系管理员授予相应修改的权限！", vbOK);
    dlg->mnuEditCopy->trigger();
  }

  // With the right the box pastes as any text box does.
  mdlRights::ResetRights();
  auto allowed = open(RecordOperType::Add, 7001, "RS_Employee", 0, 5, "RS_EmpGroup", 1192);
  QTextEdit* free = remarkOf(*allowed);
  send(free, Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
  EXPECT_EQ(free->toPlainText(), "粘贴的内容");
  EXPECT_EQ(free->contextMenuPolicy(), Qt::DefaultContextMenu);
}

}  // namespace
