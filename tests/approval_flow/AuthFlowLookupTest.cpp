// Flows, steps and approvers looked up for a record, and the two guards of the windows.
#include <gtest/gtest.h>

#include "approval/mdlAuthFlow.h"
#include "approval_flow/AuthFlowSqliteFixture.h"

using namespace mdlDoc;
using namespace authtest;

namespace {

// Entries are compared whole, without surrounding spaces and in any letter case. An empty name is
// no member, even of the list "," with its empty entries.
TEST(AuthListTest, MembersAreWholeNames) {
  struct Case {
    const char* list;
    const char* name;
    bool has;
  } cases[] = {
      {"张三,李四,", "李四", true},  {"王五一,", "王五", false}, {"王五,", "王五一", false},
      {" 张三 , 李四", "张三", true}, {"admin,", "Admin", true},  {",", "", false},
      {"", "张三", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AuthListHas(QString::fromUtf8(c.list), QString::fromUtf8(c.name)), c.has) << c.list << " / " << c.name;

  // The merge keeps the order of the first list, appends only names it lacks, and drops empty
  // entries: "" with "王五,,王五" gives one "王五".
  struct Merge {
    const char* list;
    const char* more;
    const char* want;
  } merges[] = {
      {"张三,李四", "李四,王五", "张三,李四,王五"},
      {"王五一", "王五", "王五一,王五"},  // a name inside a longer one is still added
      {"", "王五,,王五", "王五"},
      {",王五", "", "王五"},
      {"张三", "", "张三"},
  };
  for (const Merge& m : merges)
    EXPECT_EQ(AuthListMerge(QString::fromUtf8(m.list), QString::fromUtf8(m.more)), QString::fromUtf8(m.want))
        << m.list << " + " << m.more;
}

TEST_F(AuthFlowSqliteTest, StepsAndTheirNames) {
  // Flow 1 is seeded with StepS 2 but has three step rows, so the 3 shows that the highest step is
  // taken from the rows.
  EXPECT_EQ(GetMaxFlowStep(kThreeSteps), 3);
  EXPECT_EQ(GetMaxFlowStep(99), 0);
  EXPECT_EQ(GetFlowStepName(kThreeSteps, 2), QStringLiteral("复审"));
  EXPECT_EQ(GetFlowStepName(kThreeSteps, 4), QString());
}

// Uses a flow 9 of its own, with one step mixing a placeholder and a fixed name and one holding
// only a placeholder. A placeholder without leaders becomes empty text and its comma stays, which
// gives ",王五".
TEST_F(AuthFlowSqliteTest, LeaderPlaceholdersResolveForTheSubmitter) {
  testdb::Exec(db(), "Insert Into OA_FlowStep (ID, ObjID, StepNo, Name, AuthManList) Values (20, 9, 1, '会签', "
                     "'[本级领导],王五')");
  testdb::Exec(db(), "Insert Into OA_FlowStep (ID, ObjID, StepNo, Name, AuthManList) Values (21, 9, 2, '上报', "
                     "'[上级领导]')");
  testdb::Exec(db(), "Insert Into Sys_Users (ID, Name, GroupID, AuthGrade) Values (107, '钱七', 9, 0)");
  struct Case {
    int step;
    const char* submitter;
    const char* want;
  } cases[] = {
      {1, "赵六", "张三,李四,王五"},        // leaders of 财务部, in the order read
      {1, "王五一", ",王五"},                // 工程部 has no leader
      {2, "赵六", "孙总"},                  // the leaders of 总部, above 财务部
      {2, "孙总", ""},                      // 总部 is at the top: users of group 0 leading, none
      {2, "钱七", ""},                      // a group that has no row
      {1, "无名氏", "[本级领导],王五"},      // not a user: left as written
  };
  for (const Case& c : cases) {
    // Filled beforehand so that the test can tell a name that was set from one left alone; a step
    // that does not exist must not touch it.
    QString name = QStringLiteral("unchanged");
    EXPECT_EQ(GetFlowStepAuthMan(9, c.step, QString::fromUtf8(c.submitter), name), QString::fromUtf8(c.want))
        << c.step << " " << c.submitter;
    EXPECT_EQ(name, c.step == 1 ? QStringLiteral("会签") : QStringLiteral("上报"));
  }
  QString name = QStringLiteral("unchanged");
  EXPECT_EQ(GetFlowStepAuthMan(9, 5, QStringLiteral("赵六"), name), QString());
  EXPECT_EQ(name, QStringLiteral("unchanged"));
}

TEST_F(AuthFlowSqliteTest, CurrentStepComesFromTheLastHistoryRow) {
  QString name, next;
  // Without history the step number is 0, but the name and approvers are already those of step 1,
  // the step to be signed first.
  EXPECT_EQ(GetCurFlowStep(1, kDoc, kThreeSteps, name, next), 0);
  EXPECT_EQ(name, QStringLiteral("初审"));
  EXPECT_EQ(next, QStringLiteral("王五"));

  testdb::Exec(db(), "Insert Into OA_AuthStep (DBID, FlowID, ObjID, StepNo, StepName, AuthMan, NextAuthMan) "
                     "Values (9201, 1, 1, 1, '初审', '王五一', '[本级领导],')");
  testdb::Exec(db(), "Insert Into OA_AuthStep (DBID, FlowID, ObjID, StepNo, StepName, AuthMan, NextAuthMan) "
                     "Values (9201, 1, 1, 2, '复审', '王五', '孙总,')");
  // Inserted last on purpose: a lookup that ignored the flow would return step 1 and 经办 instead of
  // step 2 and 复审.
  testdb::Exec(db(), "Insert Into OA_AuthStep (DBID, FlowID, ObjID, StepNo, StepName, AuthMan, NextAuthMan) "
                     "Values (9201, 2, 1, 1, '经办', '张三', 'x,')");  // another flow
  EXPECT_EQ(GetCurFlowStep(1, kDoc, kThreeSteps, name, next), 2);
  EXPECT_EQ(name, QStringLiteral("复审"));
  // With history, the approvers come from the row as stored, trailing comma included, and not from
  // the flow's step.
  EXPECT_EQ(next, QStringLiteral("孙总,"));
  // Every flow's signers, each once, even when one name holds another.
  EXPECT_EQ(GetAuthEdManList(1, kDoc), QStringLiteral("王五一,王五,张三"));
  EXPECT_EQ(GetAuthEdManList(2, kDoc), QString());
}

TEST_F(AuthFlowSqliteTest, AUserStartsTheFirstFlowOpenToHim) {
  EXPECT_EQ(GetUserFlowID(QStringLiteral("赵六"), kDoc), kRaceFlow);   // named, sorts first
  EXPECT_EQ(GetUserFlowID(QStringLiteral("张三"), kDoc), kThreeSteps);  // everyone's flow
  EXPECT_EQ(GetUserFlowID(QStringLiteral("赵"), kDoc), kThreeSteps);    // part of a name is no name
  EXPECT_EQ(GetUserFlowID(QStringLiteral("赵六"), 9999), 0);
  // Flow 1 is now open to 王五 alone. Flow 2 names 王五一, which must not count as 王五, and 张三 is left
  // with no flow, so 0.
  testdb::Exec(db(), "Update OA_FlowList Set UserListPerm='王五' Where ID=1");
  EXPECT_EQ(GetUserFlowID(QStringLiteral("王五"), kDoc), kThreeSteps);
  EXPECT_EQ(GetUserFlowID(QStringLiteral("张三"), kDoc), 0);
}

// An empty list lets the user pass, but "," is not empty and holds no name, so it refuses.
TEST_F(AuthFlowSqliteTest, ApproverGuardNamesTheRefusedUser) {
  gSys.UserName = QStringLiteral("王五");
  EXPECT_TRUE(CheckAuthManPerm(QStringLiteral("张三,王五,")));
  EXPECT_TRUE(CheckAuthManPerm(QString()));
  // The answer has to be set up before the call that opens the message box.
  modal.answer(QStringLiteral("王五无审批该流程权限,请联系管理员开通此审批流程权限！"), vbOK);
  EXPECT_FALSE(CheckAuthManPerm(QStringLiteral("王五一,")));
  modal.answer(QStringLiteral("王五无审批该流程权限,请联系管理员开通此审批流程权限！"), vbOK);
  EXPECT_FALSE(CheckAuthManPerm(QStringLiteral(",")));
  // Two boxes for four calls: the accepted ones must show nothing.
  ASSERT_EQ(modal.shown().size(), 2u);
  EXPECT_EQ(modal.shown()[0].icon, vbExclamation);
}

// A record without a list row, or at step 1, may restart; step 2 refuses with a message. The last
// call asks for the same record ID under another document type, which has no row and so passes.
TEST_F(AuthFlowSqliteTest, RestartGuardRefusesFromStepTwoOn) {
  testdb::Exec(db(), "CREATE TABLE IF NOT EXISTS OA_FlowAuthList (ID int PRIMARY KEY, ObjID int, DBID int, "
                     "FlowID int, AuthStepNo int)");
  EXPECT_TRUE(CheckFlowReStart(1, kDoc));  // no list row
  testdb::Exec(db(), "Insert Into OA_FlowAuthList (ID, ObjID, DBID, FlowID, AuthStepNo) Values (1, 1, 9201, 1, 1)");
  EXPECT_TRUE(CheckFlowReStart(1, kDoc));
  testdb::Exec(db(), "Update OA_FlowAuthList Set AuthStepNo=2 Where ID=1");
  modal.answer(QStringLiteral("当前单据已经通过流程审核，除非下一流程有不通过才能重新发起申请，所有审核流程重新开始！"), vbOK);
  EXPECT_FALSE(CheckFlowReStart(1, kDoc));
  EXPECT_TRUE(CheckFlowReStart(1, 9999));
}

}  // namespace
