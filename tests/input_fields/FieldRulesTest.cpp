// What a load shows, what a save completes and what a new record starts with.
#include "InputFieldsFixture.h"

#include <QDateTime>
#include <QLineEdit>

#include "common/mdlString.h"
#include "platform/ui/ModalSeam.h"
#include "input/mdlInputFields.h"

namespace {

using namespace mdlInputFields;

class FieldRulesTest : public InputFieldsTest {
 protected:
  FieldRulesTest() {
    exec("Create Table T_Acc (ID INT PRIMARY KEY, Code VARCHAR(50), Name VARCHAR(50), "
         "SName VARCHAR(50), Pwd VARCHAR(200), BillMan VARCHAR(50), BillDate DATETIME, "
         "EndDate DATETIME, AuthStatus VARCHAR(50), GroupID INT, ObjID INT, ParentID INT)");
    gSys.UserName = "张三";
    gSys.DeptName = "人事部";
  }
  // The record as the save path holds it: re-read, a new row added for an add.
  RecordsetPtr newRow() {
    RecordsetPtr rs = open("Select * From T_Acc Where ID=-1");
    rs->AddNew();
    rs->SetValue("ID", 1);
    return rs;
  }
  RecordsetPtr row(int id) { return open(QString("Select * From T_Acc Where ID=%1").arg(id)); }
  static SaveRuleContext editing() {
    SaveRuleContext ctx;
    ctx.OperType = 3;
    return ctx;
  }
};

TEST_F(FieldRulesTest, PasswordIsScrambledOnceHoweverOftenTheRecordIsOpenedAndSaved) {
  addText({"Code", "Name", "Pwd", "PwdEx"});
  panel->GetItem("Pwd")->SetText("s'ecret密");
  RecordsetPtr rs = newRow();
  SaveSerialControl(rs.get(), panel.get(), SaveRuleContext{});
  ASSERT_TRUE(rs->Update());

  // Opened again for edit, approval or copy: the fields show the password, hidden, and the
  // next save stores it scrambled once more from the clear text.
  for (int round = 0; round < 3; ++round) {
    panel->GetItem("Pwd")->SetText(mdlString::EncodePwd("wrong"));  // what a plain copy shows
    RecordsetPtr loaded = row(1);
    LoadPwdControl(panel.get(), loaded.get());
    EXPECT_EQ(text("Pwd"), "s'ecret密");
    EXPECT_EQ(text("PwdEx"), "s'ecret密");
    EXPECT_EQ(panel->GetItem("Pwd")->txtBox->echoMode(), QLineEdit::Password);
    EXPECT_EQ(panel->GetItem("PwdEx")->txtBox->echoMode(), QLineEdit::Password);
    SaveSerialControl(loaded.get(), panel.get(), editing());
    ASSERT_TRUE(loaded->Update());
  }
  const QString stored = ColText(row(1).get(), "Pwd");
  EXPECT_NE(stored, "s'ecret密");
  EXPECT_EQ(mdlString::DecodePwd(stored), "s'ecret密");
}

TEST_F(FieldRulesTest, DatesLeftOffTheFormAreNullExceptTheEntryStamps) {
  addText({"Code", "Name"});
  RecordsetPtr rs = newRow();
  const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
  SaveSerialControl(rs.get(), panel.get(), SaveRuleContext{});
  ASSERT_TRUE(rs->Update());
  RecordsetPtr back = row(1);
  EXPECT_TRUE(back->Value("EndDate").isNull());
  EXPECT_GE(back->Value("BillDate").toDateTime(), before);

  // A stored date stays as it is; a date on the form is the form's business.
  exec("Update T_Acc Set EndDate='2020-02-03 00:00:00'");
  back = row(1);
  SaveSerialControl(back.get(), panel.get(), editing());
  ASSERT_TRUE(back->Update());
  EXPECT_EQ(ColText(row(1).get(), "EndDate"), "2020-02-03");
}

TEST_F(FieldRulesTest, SaveCompletesOwnerGroupShortNameAndApprovalState) {
  addText({"Code", "Name"});
  panel->GetItem("Name")->SetText("王五a");
  SaveRuleContext ctx;
  ctx.ObjID = 7;
  ctx.PID = 3;
  ctx.OperType = 2;
  RecordsetPtr rs = newRow();
  rs->SetValue("Name", "王五a");
  SaveSerialControl(rs.get(), panel.get(), ctx);
  ASSERT_TRUE(rs->Update());
  RecordsetPtr back = row(1);
  EXPECT_EQ(ColText(back.get(), "ObjID"), "7");
  EXPECT_EQ(ColText(back.get(), "GroupID"), "7");  // no group field: the owner's group
  EXPECT_EQ(ColText(back.get(), "ParentID"), "3");
  EXPECT_EQ(ColText(back.get(), "SName"), "WWa");
  EXPECT_EQ(ColText(back.get(), "BillMan"), "张三");
  EXPECT_EQ(ColText(back.get(), "AuthStatus"), "未提交/未通过");

  // Editing: a group field's choice stands, ParentID and a set approval state are kept.
  add(1, "GroupID");
  exec("Update T_Acc Set GroupID=2, AuthStatus='已通过', BillMan='李四'");
  ctx.OperType = 3;
  ctx.PID = 9;
  back = row(1);
  SaveSerialControl(back.get(), panel.get(), ctx);
  ASSERT_TRUE(back->Update());
  back = row(1);
  EXPECT_EQ(ColText(back.get(), "GroupID"), "2");
  EXPECT_EQ(ColText(back.get(), "ParentID"), "3");
  EXPECT_EQ(ColText(back.get(), "AuthStatus"), "已通过");
  EXPECT_EQ(ColText(back.get(), "BillMan"), "李四");
}

TEST_F(FieldRulesTest, NewRecordStartsWithTheUserHisDepartmentAndGroup) {
  exec("Delete From RS_EmpGroup");
  exec("Insert Into RS_EmpGroup (ID, ParentID, OrderNo, Code, Name) Values (4, 0, 1, '01', '财务部')");
  exec("Insert Into RS_EmpGroup (ID, ParentID, OrderNo, Code, Name) Values (5, 0, 2, '02', '人事部')");
  gSys.UseDftDept = 1;
  addText({"BillMan", "EmpMan", "DepartMent", "ObjID", "AuthMan", "AuthDate", "Code"});
  ControlItem* group = add(1, "GroupID");
  LoadGroupList(group, GroupListContext{"RS_Employee", "RS_EmpGroup", 7001, 0, nullptr});
  ASSERT_EQ(group->cmbBox->count(), 2);

  qint32 objID = 0;
  int codes = 0;
  NewRecordContext ctx;
  ctx.GridType = 7001;
  ctx.OperType = 2;
  ctx.TableName = "RS_Employee";
  ctx.TableGroup = "RS_EmpGroup";
  ctx.ObjID = &objID;
  ctx.FillNextCodes = [&] {
    ++codes;
    panel->GetItem("Code")->SetText("YG001");
  };
  EXPECT_EQ(PreLoadSerialControl(panel.get(), ctx), PreLoadResult::Go);
  EXPECT_EQ(text("BillMan"), "张三");
  EXPECT_EQ(text("EmpMan"), "张三");
  EXPECT_EQ(text("AuthMan"), "张三");
  EXPECT_EQ(text("DepartMent"), "人事部");
  EXPECT_EQ(objID, 5);
  EXPECT_EQ(text("GroupID"), "人事部");
  EXPECT_EQ(text("ObjID"), "5");
  EXPECT_EQ(text("Code"), "YG001");
  EXPECT_EQ(codes, 1);
  EXPECT_TRUE(text("AuthDate").startsWith(QDate::currentDate().toString("yyyy-MM-dd")));

  // Without the default-department option no group is preselected.
  gSys.UseDftDept = 0;
  objID = 0;
  group->cmbBox->setCurrentIndex(-1);
  EXPECT_EQ(PreLoadSerialControl(panel.get(), ctx), PreLoadResult::Go);
  EXPECT_EQ(text("ObjID"), "0");
  EXPECT_EQ(group->cmbBox->currentIndex(), -1);
}

TEST_F(FieldRulesTest, KindDefaultsThatFindNothingToReadStillLeaveTheApprover) {
  addText({"CQPrice1", "OldDepartMent", "AuthMan"});
  RecordsetPtr empty = open("Select * From T_Acc Where ID=-1");
  for (qint32 kind : {4162, 7002, 5008}) {
    panel->GetItem("AuthMan")->SetText("");
    qint32 objID = 0;
    NewRecordContext ctx;
    ctx.GridType = kind;
    ctx.OperType = 2;
    ctx.AdoRs = empty.get();
    ctx.ObjID = &objID;
    EXPECT_EQ(PreLoadSerialControl(panel.get(), ctx), PreLoadResult::Go) << kind;
    EXPECT_EQ(text("AuthMan"), "张三") << kind;
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(FieldRulesTest, ApprovalStepRecordsStartAtTheNextStepOrAreRefusedWhenDone) {
  exec("Create Table T_Flow (ID INT PRIMARY KEY, ObjID INT, FlowCurNo INT, AuthResult VARCHAR(50))");
  exec("Create Table OA_FLowDetail (ID INT PRIMARY KEY, ObjID INT, OrderNo INT, Name VARCHAR(50))");
  exec("Insert Into OA_FLowDetail Values (1, 6085, 1, '部门审核')");
  exec("Insert Into OA_FLowDetail Values (2, 6085, 2, '经理审核')");
  exec("Insert Into T_Flow Values (1, 3, 2, '通过')");
  exec("Insert Into T_Flow Values (2, 4, 1, '通过')");
  addText({"FlowCurNo", "FlowCurStep", "AuthMan"});
  qint32 objID = 4;
  NewRecordContext ctx;
  ctx.GridType = 6085;
  ctx.OperType = 2;
  ctx.TableName = "T_Flow";
  ctx.ObjID = &objID;
  EXPECT_EQ(PreLoadSerialControl(panel.get(), ctx), PreLoadResult::Go);
  EXPECT_EQ(text("FlowCurNo"), "2");
  EXPECT_EQ(text("FlowCurStep"), "经理审核");

  panel->GetItem("AuthMan")->SetText("");
  objID = 3;
  ModalDriver modal;
  modal.answer("已经审核完毕，无需再审核！", vbOK);
  EXPECT_EQ(PreLoadSerialControl(panel.get(), ctx), PreLoadResult::Refused);
  EXPECT_EQ(text("AuthMan"), "");  // nothing further is set
}

TEST_F(FieldRulesTest, GroupListIsFilledOncePerField) {
  exec("Delete From RS_EmpGroup");
  exec("Insert Into RS_EmpGroup (ID, ParentID, OrderNo, Code, Name) Values (4, 0, 2, '01', 'B')");
  exec("Insert Into RS_EmpGroup (ID, ParentID, OrderNo, Code, Name) Values (5, 0, 1, '02', 'A')");
  ControlItem* group = add(1, "GroupID");
  const GroupListContext ctx{"RS_Employee", "RS_EmpGroup", 7001, 0, nullptr};
  LoadGroupList(group, ctx);
  LoadGroupList(group, ctx);
  EXPECT_EQ(itemsOf(group->cmbBox), (QStringList{"A", "B"}));
  EXPECT_EQ(group->cmbBox->itemData(0).toInt(), 5);

  // rs_ddgl lists the user groups when departments and groups are merged.
  gSys.MergeDeptGroup = 1;
  EXPECT_EQ(GroupListTable(GroupListContext{"RS_DDGL", "RS_EmpGroup", 0, 0, nullptr}), "sys_ugroup");
  gSys.MergeDeptGroup = 0;
  EXPECT_EQ(GroupListTable(GroupListContext{"rs_ddgl", "X", 0, 0, nullptr}), "rs_empgroup");
}

TEST(InputFieldsList, NamesJoinAUserListAsWholeEntries) {
  struct Case {
    const char* list;
    const char* name;
    const char* result;
  } const cases[] = {
      {"", "王五", "王五"},
      {"王五", "王", "王五,王"},  // part of another name is still a name of its own
      {"王五,李四", "李四", "王五,李四"},
      {"王五", "李四", "王五,李四"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AddNameToList(QString::fromUtf8(c.list), QString::fromUtf8(c.name)),
              QString::fromUtf8(c.result))
        << c.list << " + " << c.name;
}

}  // namespace
