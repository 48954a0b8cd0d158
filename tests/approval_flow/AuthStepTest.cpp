// One approval step on the stand-alone data file: the flow run from submission to final
// approval and back, the refusals, tables lacking approval columns, and the step's writes
// kept together.
#include <gtest/gtest.h>

#include "approval/mdlAuthAfter.h"
#include "approval/mdlAuthFlow.h"
#include "approval/mdlAuthStep.h"
#include "approval_flow/AuthFlowSqliteFixture.h"
#include "approval_flow/AuthStepScenario.h"

using namespace mdlDoc;
using namespace authtest;

namespace {

TEST_F(AuthFlowSqliteTest, ThreeStepFlowThroughRejectionToFinalApprovalAndRestart) {
  RunThreeStepFlow(db(), modal);
  EXPECT_TRUE(errors.empty());
}

TEST_F(AuthFlowSqliteTest, TwoApproversAtOnceRecordOneStep) {
  // A second connection to the same data file, so the two approvers do not share one link. It is
  // passed twice: by reference to read the history, and as the shared pointer that the hook puts
  // into gSys.DB.
  std::shared_ptr<DataLink> second = testdb::OpenInstallFile(install, QStringLiteral("qxrecordsData.sys"));
  RunRace(db(), *second, second, modal);
}

TEST_F(AuthFlowSqliteTest, DecisionsOnlyForRecordsWaitingForOne) {
  EXPECT_FALSE(StepAs("王五", FlowAuthResult::Pass, QString(), 1, 0));  // no flow: nothing read
  // Answers are queued before the call that shows the box; none is queued for flow 0 above, which
  // must fail silently.
  modal.answer(AuthNotWaitingText(), vbOK);
  EXPECT_FALSE(StepAs("王五", FlowAuthResult::Pass));  // never submitted
  ASSERT_TRUE(StepAs("赵六", QString()));
  ASSERT_TRUE(StepAs("王五", FlowAuthResult::Reject, "金额不对"));
  // A rejection sets the step number to 0 but keeps the name of the step that refused, and a given
  // note replaces the 不同意 written when there is none.
  EXPECT_EQ(History(db(), 1).last(), "0|初审|未通过|未通过|王五|金额不对|赵六,");
  modal.answer(AuthNotWaitingText(), vbOK);
  EXPECT_FALSE(StepAs("王五", FlowAuthResult::Reject));  // already sent back
  // The submission and the one rejection; neither refused call left a row.
  EXPECT_EQ(History(db(), 1).size(), 2);
  EXPECT_TRUE(errors.empty());
}

TEST_F(AuthFlowSqliteTest, MissingRecordWritesNothingAndIsLogged) {
  modal.answer(QStringLiteral("审批没有保存"), vbOK, ModalDriver::Contains);
  EXPECT_FALSE(StepAs("赵六", QString(), QString(), 77));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].source, QStringLiteral("mdlDoc"));
  EXPECT_EQ(errors[0].procedure, QStringLiteral("SaveAuthInfoOne"));
  EXPECT_EQ(testdb::Scalar(db(), "Select Count(*) From OA_AuthStep").toInt(), 0);
}

TEST_F(AuthFlowSqliteTest, OneStepFlowSubmittedAgainNamesItsApproverAgain) {
  // Record 3 runs the one-step flow under its own document type.
  auto step = [&](const char* user, const QString& decision) {
    // StepAs is bound to kDoc, so this test sets the user and calls SaveAuthInfoOne itself with
    // document type 9202.
    gSys.UserName = QString::fromUtf8(user);
    return SaveAuthInfoOne(QString(), kOneStep, 9202, kTable, 3, decision, QString(), QString());
  };
  ASSERT_TRUE(step("赵六", QString()));
  ASSERT_TRUE(step("王五", FlowAuthResult::Pass));
  // One pass ends the flow, leaving a next-approver list of just a comma: nobody is awaited.
  EXPECT_EQ(RecordState(db(), 3), "1|核准|办理审结|通过|王五|,");
  ASSERT_TRUE(step("赵六", QString()));
  // The restart goes back to step 0 and names 王五 anew; its result reads 提交, where a first
  // submission reads 通过.
  EXPECT_EQ(RecordState(db(), 3), "0|发起申请|等待办理|提交|赵六|王五,");
  // Nobody but the named approver may now approve it.
  modal.answer(AuthManRefusedText(QStringLiteral("李四")), vbOK);
  EXPECT_FALSE(step("李四", FlowAuthResult::Pass));
  EXPECT_TRUE(step("王五", FlowAuthResult::Pass));
}

TEST_F(AuthFlowSqliteTest, ExtraApproversAreAddedByWholeName) {
  // 王五 is already the approver of step 1 and is not listed twice, while 王五一 is added although his
  // name begins with 王五.
  ASSERT_TRUE(StepAs("赵六", QString(), QString(), 1, kThreeSteps, QStringLiteral("王五,王五一,孙总")));
  EXPECT_EQ(RecordState(db(), 1), "0|发起申请|等待办理|通过|赵六|王五,王五一,孙总,");
  // A rejection sends the record back to its submitter alone.
  ASSERT_TRUE(StepAs("王五一", FlowAuthResult::Reject, QString(), 1, kThreeSteps, QStringLiteral("孙总")));
  // 王五一 was only an extra approver, yet his decision counts for step 1; the 孙总 sent along with it
  // is not added.
  EXPECT_EQ(RecordState(db(), 1), "0|初审|未提交/未通过|未通过|王五一|赵六,");
}

TEST_F(AuthFlowSqliteTest, TableWithoutOptionalApprovalColumns) {
  testdb::Exec(db(), RecordTableDdl(QStringLiteral("T_AuthLean"), QStringLiteral("DATETIME"), false));
  AddRecords(db(), QStringLiteral("T_AuthLean"));
  gSys.UserName = QStringLiteral("赵六");
  ASSERT_TRUE(SaveAuthInfoOne(QString(), kThreeSteps, kDoc, QStringLiteral("T_AuthLean"), 1, QString(), QString(), QString()));
  gSys.UserName = QStringLiteral("王五");
  ASSERT_TRUE(SaveAuthInfoOne(QString(), kThreeSteps, kDoc, QStringLiteral("T_AuthLean"), 1, FlowAuthResult::Pass,
                              QString(), QString()));
  // The state matches the one RunThreeStepFlow expects after the same two steps on the full table.
  EXPECT_EQ(RecordState(db(), 1, QStringLiteral("T_AuthLean")), "1|初审|等待办理|通过|王五|张三,李四,");
  EXPECT_TRUE(errors.empty());
}

// A final approval whose business update fails keeps nothing of the step: no history row, the
// record still waiting at its step.
TEST_F(AuthFlowSqliteTest, FailedUpdateAfterFinalApprovalKeepsNothing) {
  testdb::Exec(db(), "CREATE TABLE T_Issue (ID int PRIMARY KEY, ObjID int, MXList varchar(50), InCK varchar(50), "
                     "OutCK varchar(50), Address varchar(50), LYType varchar(50), AmountEx double, BillMan varchar(50), "
                     "FlowID int, AuthStepNo int, AuthStepName varchar(50), AuthStatus varchar(50), "
                     "AuthResult varchar(50), AuthNote varchar(50), AuthMan varchar(50), AuthTime DATETIME, "
                     "NextAuthMan varchar(255), FlowEDate DATETIME)");
  testdb::Exec(db(), "Insert Into T_Issue (ID, ObjID, MXList, InCK, OutCK, LYType, AmountEx, BillMan) "
                     "Values (1, 9, '4,坏', '二号库', '一号库', '出库', 1, '赵六')");
  // With a single step, the pass by 王五 is the final approval, which is what sets off the business
  // update.
  testdb::Exec(db(), "Insert Into OA_FlowList (ID, DBID, Name, UserListPerm, StepS) Values (5, 5303, '出库', '[所有人]', 1)");
  testdb::Exec(db(), "Insert Into OA_FlowStep (ID, ObjID, StepNo, Name, AuthManList) Values (50, 5, 1, '核准', '王五')");
  gSys.UserName = QStringLiteral("赵六");
  ASSERT_TRUE(SaveAuthInfoOne(QString(), 5, 5303, QStringLiteral("T_Issue"), 1, QString(), QString(), QString()));
  // Taken after the submission, so it holds the record waiting at step 0; comparing whole rows
  // later shows a change in any column.
  const QStringList before = testdb::Rows(db(), "Select * From T_Issue");
  gSys.UserName = QStringLiteral("王五");
  modal.answer(QStringLiteral("审批没有保存"), vbOK, ModalDriver::Contains);
  EXPECT_FALSE(SaveAuthInfoOne(QString(), 5, 5303, QStringLiteral("T_Issue"), 1, FlowAuthResult::Pass, QString(), QString()));
  EXPECT_EQ(testdb::Rows(db(), "Select * From T_Issue"), before);
  EXPECT_EQ(testdb::Scalar(db(), "Select Count(*) From OA_AuthStep Where ObjID=1 And DBID=5303").toInt(), 1);
  EXPECT_EQ(testdb::Rows(db(), "Select AuthStepNo, AuthStatus From OA_FlowAuthList Where ObjID=1 And DBID=5303"),
            QStringList{"0|等待办理"});
  ASSERT_EQ(errors.size(), 1u);
  // The failure is logged by the follow-up procedure, not by SaveAuthInfoOne, and once only.
  EXPECT_EQ(errors[0].procedure, QStringLiteral("SaveAuthInfoOneAfter"));
}

}  // namespace
