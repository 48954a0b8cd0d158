// Fill-ins from a picked project, contract, seal or department.
#include "common/Vb.h"
#include "fields/mdlFieldPick.h"
#include "fields_click/ClickFixture.h"
#include "input/dlgInputEx.h"

using mdlControl::UpdateCtrlByContract;
using mdlControl::UpdateCtrlByXMB;
using mdlControl::UpdateCtrlCodeByName;

namespace {

// Exercises the functions that copy a picked project, contract, seal or department into the fields
// of a panel. The fixture replaces four tables with small ones, so that absent columns, Null
// values, repeated names and unusable seals are under the test's control. Project and contract
// functions take an ID by reference: they search by ID when the name is blank, and hand the ID
// back when they search by name. The code lookup instead returns whether the pick is accepted.
class PickFillTest : public FieldClickTest {
 protected:
  PickFillTest() {
    exec(QStringLiteral("Drop Table HT_XMB"));  // the shipped table, made again as this test needs it
    exec(QStringLiteral("Create Table HT_XMB (ID INT PRIMARY KEY, Name VARCHAR(50), HTCust1 VARCHAR(20), "
                        "HTCust2 VARCHAR(20), XMVal1 DOUBLE)"));
    exec(QStringLiteral("Insert Into HT_XMB Values (5, '滨江项目', '甲', NULL, 12.5)"));
    exec(QStringLiteral("Drop Table HTB"));  // the shipped table, made again as this test needs it
    exec(QStringLiteral("Create Table HTB (ID INT PRIMARY KEY, Code VARCHAR(20), Name VARCHAR(50), "
                        "Custom1 VARCHAR(20), BQPrice DOUBLE)"));
    // Rows 4 and 6 share a name to show which one a search by name takes. BQPrice is filled here
    // too, so an empty price field later means the rule skipped it, not that there was no value.
    exec(QStringLiteral("Insert Into HTB Values (3, 'HT-003', 'O''Hare工程', 'c1', 9), (4, 'HT-004', '同名', 'c4', 9), "
                        "(6, 'HT-006', '同名', 'c6', 9)"));
    exec(QStringLiteral("Drop Table HT_SB"));  // the shipped table, made again as this test needs it
    exec(QStringLiteral("Create Table HT_SB (ID INT PRIMARY KEY, Code VARCHAR(20), Name VARCHAR(50), "
                        "BQPrice DOUBLE, CQPrice1 DOUBLE)"));
    exec(QStringLiteral("Insert Into HT_SB Values (8, 'SB-8', '设备合同', 100, 90)"));
    exec(QStringLiteral("Drop Table HT_YZB"));  // the shipped table, made again as this test needs it
    exec(QStringLiteral("Create Table HT_YZB (ID INT PRIMARY KEY, Code VARCHAR(20), YZState VARCHAR(20), "
                        "ProjName VARCHAR(50))"));
    // Seal 1 can be used, seal 2 has no normal state, and seal 3 is in the normal state but
    // already lent to a project.
    exec(QStringLiteral("Insert Into HT_YZB Values (1, 'YZ-1', '正常', ''), (2, 'YZ-2', '', ''), "
                        "(3, 'YZ-3', '正常', '滨江项目')"));
    exec(QStringLiteral("Delete From Pub_TypeDetail"));
    exec(QStringLiteral("Insert Into Pub_TypeDetail (ID, ObjID, Code, Name) Values (7, 1, 'D07', '财务处')"));
  }
};

TEST_F(PickFillTest, ProjectByIDFillsTheFieldsThePanelHas) {
  ControlItem* name = add(CtrlTextBox, QStringLiteral("XMName"));
  add(CtrlTextBox, QStringLiteral("htcust1"));
  add(CtrlTextBox, QStringLiteral("HTCust2"))->SetText(QStringLiteral("旧值"));
  add(CtrlTextBox, QStringLiteral("XMVal1"));
  add(CtrlTextBox, QStringLiteral("XMVal2"))->SetText(QStringLiteral("留下"));  // no such column
  qint32 id = 5;
  // XMVal2 is on the panel but not in the table, and keeps its text; Null in HTCust2 does
  // overwrite the old value.
  UpdateCtrlByXMB(panel.get(), QString(), id);
  EXPECT_EQ(name->Text(), QStringLiteral("滨江项目"));
  // The project's ID is kept in the Tag of the name field.
  EXPECT_EQ(vb::CStr(name->Tag()), QStringLiteral("5"));
  EXPECT_EQ(text(QStringLiteral("HTCust1")), QStringLiteral("甲"));
  EXPECT_EQ(text(QStringLiteral("HTCust2")), QString());  // Null empties the field
  EXPECT_EQ(text(QStringLiteral("XMVal1")), QStringLiteral("12.5"));
  EXPECT_EQ(text(QStringLiteral("XMVal2")), QStringLiteral("留下"));

  // By name the ID comes back; an unknown name changes nothing.
  id = 0;
  UpdateCtrlByXMB(panel.get(), QStringLiteral("滨江项目"), id);
  EXPECT_EQ(id, 5);
  id = 0;
  name->SetText(QStringLiteral("手填"));
  UpdateCtrlByXMB(panel.get(), QStringLiteral("无此项目"), id);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(name->Text(), QStringLiteral("手填"));
}

TEST_F(PickFillTest, ContractByNameByIDAndThePricesOfEquipmentContracts) {
  add(CtrlTextBox, QStringLiteral("htcode"));
  add(CtrlTextBox, QStringLiteral("ProjName"));
  add(CtrlTextBox, QStringLiteral("Custom1"));
  add(CtrlTextBox, QStringLiteral("BQPrice"));
  add(CtrlTextBox, QStringLiteral("CQPrice1"));

  // A name with an apostrophe is found as typed.
  qint32 id = 0;
  UpdateCtrlByContract(QStringLiteral("HTB"), panel.get(), QStringLiteral("O'Hare工程"), id);
  EXPECT_EQ(id, 3);
  EXPECT_EQ(text(QStringLiteral("htcode")), QStringLiteral("HT-003"));
  EXPECT_EQ(text(QStringLiteral("Custom1")), QStringLiteral("c1"));
  EXPECT_EQ(text(QStringLiteral("BQPrice")), QString());  // prices only from HT_SB

  id = 0;
  UpdateCtrlByContract(QStringLiteral("HTB"), panel.get(), QStringLiteral("同名"), id);
  EXPECT_EQ(id, 4);  // the first of two of that name
  id = 0;
  // An unknown name leaves both the ID and the fields of the previous contract, HT-004, as they
  // were.
  UpdateCtrlByContract(QStringLiteral("HTB"), panel.get(), QStringLiteral("没有"), id);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(text(QStringLiteral("htcode")), QStringLiteral("HT-004"));

  id = 8;
  // The table name is passed in lower case and still counts as the one with prices.
  UpdateCtrlByContract(QStringLiteral("ht_sb"), panel.get(), QString(), id);
  EXPECT_EQ(text(QStringLiteral("ProjName")), QStringLiteral("设备合同"));
  EXPECT_EQ(text(QStringLiteral("BQPrice")), QStringLiteral("100"));
  EXPECT_EQ(text(QStringLiteral("CQPrice1")), QStringLiteral("90"));
  EXPECT_TRUE(errors.empty());
}

TEST_F(PickFillTest, AContractPickedInTheInputDialogOwnsTheRecord) {
  dlgInputEx dlg;
  // Starts from a value that is no contract ID, so the 6 below must come from the pick.
  dlg.mlngObjID = -1;
  panel = std::make_unique<ControlItems>();
  // The form set here is how the contract function reaches the dialog whose mlngObjID it changes.
  panel->SetForm(&dlg);
  add(CtrlTextBox, QStringLiteral("htcode"));
  qint32 id = 6;
  UpdateCtrlByContract(QStringLiteral("HTB"), panel.get(), QString(), id);
  EXPECT_EQ(dlg.mlngObjID, 6);
  // A contract that is not there leaves the owner alone.
  id = 99;
  UpdateCtrlByContract(QStringLiteral("HTB"), panel.get(), QString(), id);
  EXPECT_EQ(dlg.mlngObjID, 6);
  // The panel is a fixture member and would outlive the local dialog it refers to, so it is
  // released first.
  panel.reset();
}

TEST_F(PickFillTest, SealsMustBeUsableAndDepartmentsFillTheirCode) {
  ControlItem* code = add(CtrlTextBox, QStringLiteral("yzcode"));
  code->SetText(QStringLiteral("原"));
  // The answer must be registered before the call that shows the message, and its text has to
  // match, seal code included.
  modal.answer(QStringLiteral("印章【YZ-2】不是正常状态,请选择正常状态印章！"), vbOK);
  EXPECT_FALSE(UpdateCtrlCodeByName(panel.get(), QStringLiteral("YZName"), 2));
  modal.answer(QStringLiteral("印章【YZ-3】已经借出工程【滨江项目】了,请选择还未使用的工程！"), vbOK);
  EXPECT_FALSE(UpdateCtrlCodeByName(panel.get(), QStringLiteral("yzname"), 3));
  EXPECT_EQ(code->Text(), QStringLiteral("原"));
  // No answer is registered here: a seal that is not found is refused without a message.
  EXPECT_FALSE(UpdateCtrlCodeByName(panel.get(), QStringLiteral("yzname"), 42));  // no such seal
  EXPECT_TRUE(UpdateCtrlCodeByName(panel.get(), QStringLiteral("yzname"), 1));
  EXPECT_EQ(code->Text(), QStringLiteral("YZ-1"));
  EXPECT_EQ(modal.shown()[0].icon, vbExclamation);

  // Without deptcode the department is still accepted.
  EXPECT_TRUE(UpdateCtrlCodeByName(panel.get(), QStringLiteral("Department"), 7));
  add(CtrlTextBox, QStringLiteral("DeptCode"));
  EXPECT_TRUE(UpdateCtrlCodeByName(panel.get(), QStringLiteral("department"), 7));
  EXPECT_EQ(text(QStringLiteral("deptcode")), QStringLiteral("D07"));
  // Department 8 has no row, so the pick is refused, though a missing deptcode field was accepted
  // above.
  EXPECT_FALSE(UpdateCtrlCodeByName(panel.get(), QStringLiteral("department"), 8));
  // A field without a lookup rule is accepted whatever the ID.
  EXPECT_TRUE(UpdateCtrlCodeByName(panel.get(), QStringLiteral("Remark"), 8));
  EXPECT_TRUE(errors.empty());

  // A failing lookup refuses the pick without a message and is logged.
  exec(QStringLiteral("Drop Table HT_YZB"));
  EXPECT_FALSE(UpdateCtrlCodeByName(panel.get(), QStringLiteral("YZName"), 1));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].procedure, QStringLiteral("UpdateCtrlCodeByName"));
  // The context keeps the field name as the caller wrote it, not in lower case.
  EXPECT_EQ(errors[0].context, QStringLiteral("YZName"));
}

}  // namespace
