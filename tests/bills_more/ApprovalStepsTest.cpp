// The approval steps of a bill, as the approval flow writes them, listed in the bill window's
// step grid: only the bill's own flow and document type, in the order taken.
#include "BillsMoreFixture.h"
#include "approval/mdlAuthFlow.h"
#include "approval/mdlAuthStep.h"
#include "bills/mdlJxcAuth.h"
#include "support/ModalDriver.h"

namespace {

using ApprovalStepsTest = BillsMoreTest;

// The document type the bill window passes for purchase requests.
constexpr qint32 kRequestDoc = 9109;

void SeedBillFlow() {
  for (const char* sql : {
           "Delete From OA_FlowStep",
           "Delete From OA_FlowList",
           "Insert Into Sys_UGroup (ID, ParentID, Name) Values (2, 0, '采购部')",
           "Insert Into Sys_Users (ID, Name, GroupID, AuthGrade) Values (104, '王五', 2, 0)",
           "Insert Into Sys_Users (ID, Name, GroupID, AuthGrade) Values (105, '赵六', 2, 0)",
           "Insert Into OA_FlowList (ID, DBID, Name, UserListPerm, StepS) Values (3, 9109, '两级审批', '[所有人]', 1)",
           "Insert Into OA_FlowStep (ID, ObjID, StepNo, Name, AuthManList) Values (6, 3, 1, '初审', '王五')",
           "Insert Into OA_FlowStep (ID, ObjID, StepNo, Name, AuthManList) Values (7, 3, 2, '复审', '赵六')",
           "Insert Into JXC_Order (ID, OrderType, Code, FlowID, BillMan) Values (5, 9, 'CGSQ-5', 3, '赵六')",
       })
    testdb::Exec(*gSys.DB, QString::fromUtf8(sql));
}

bool StepAs(const QString& user, const QString& decision, const QString& note) {
  gSys.UserName = user;
  return mdlDoc::SaveAuthInfoOne(QString(), 3, kRequestDoc, QStringLiteral("JXC_Order"), 5, decision, note, QString());
}

// Cells but the time, which the flow stamps.
QStringList WithoutTime(const FlexGrid& grid, int timeCol) {
  QStringList out;
  for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
    QStringList cells;
    for (int c = 0; c < grid.Cols(); ++c)
      if (c != timeCol) cells << grid.TextMatrix(r, c);
    out << cells.join(QLatin1Char('|'));
  }
  return out;
}

TEST_P(ApprovalStepsTest, StepsTakenThroughTheFlowAreListed) {
  ModalDriver modal;
  SeedBillFlow();
  clsOrder bill = order(9, QStringLiteral("CGSQ-5"), 5);
  bill.FlowID = 3;
  FlexGrid grid;
  keyed(grid, {"BillCode", "AuthMan", "AuthTime", "AuthCont", "AuthResult"});
  ASSERT_TRUE(mdlJxc::LoadOrderAuth(&grid, kRequestDoc, bill));
  EXPECT_EQ(grid.Rows(), 1);

  ASSERT_TRUE(StepAs(QStringLiteral("赵六"), mdlDoc::FlowAuthResult::Submit, QString()));
  // A pass records the flow's own opinion.
  ASSERT_TRUE(StepAs(QStringLiteral("王五"), mdlDoc::FlowAuthResult::Pass, QString()));
  ASSERT_TRUE(StepAs(QStringLiteral("赵六"), mdlDoc::FlowAuthResult::Reject, QStringLiteral("数量过多")));
  // Steps of the same record under another flow or another document type are not its own.
  exec("Insert Into OA_AuthStep (DBID, FlowID, ObjID, AuthMan, AuthResult) Values (9109, 4, 5, '别的流程', '通过'), "
       "(9110, 3, 5, '别的单据', '通过')");

  ASSERT_TRUE(mdlJxc::LoadOrderAuth(&grid, kRequestDoc, bill));
  const QStringList listed = WithoutTime(grid, 2);
  ASSERT_EQ(listed.size(), 3);
  EXPECT_EQ(listed[1], QStringLiteral("CGSQ-5|王五|同意|通过"));
  EXPECT_EQ(listed[2], QStringLiteral("CGSQ-5|赵六|数量过多|未通过"));
  EXPECT_TRUE(listed[0].startsWith(QStringLiteral("CGSQ-5|赵六|")));
  for (int r = 1; r < grid.Rows(); ++r) EXPECT_FALSE(grid.TextMatrix(r, 2).isEmpty());
  EXPECT_TRUE(errors.empty());
}

// Null values show empty; opinion and decision only where their keys stand after the first
// column; a key the grid lacks leaves its value out.
TEST_P(ApprovalStepsTest, GridsOfOtherShapes) {
  exec("Insert Into OA_AuthStep (DBID, FlowID, ObjID, AuthMan, AuthNote, AuthResult) Values "
       "(9109, 3, 5, Null, Null, '通过'), (9109, 3, 5, '王五', '好', '通过')");
  clsOrder withFlow = order(9, QStringLiteral("CGSQ-5"), 5);
  withFlow.FlowID = 3;
  FlexGrid opinionFirst;
  keyed(opinionFirst, {"AuthCont", "AuthMan", "AuthResult"});
  ASSERT_TRUE(mdlJxc::LoadOrderAuth(&opinionFirst, kRequestDoc, withFlow));
  EXPECT_EQ(gridRows(opinionFirst), (QStringList{"||通过", "|王五|通过"}));
  FlexGrid noDecision;
  keyed(noDecision, {"BillCode", "AuthMan", "AuthCont"});
  ASSERT_TRUE(mdlJxc::LoadOrderAuth(&noDecision, kRequestDoc, withFlow));
  EXPECT_EQ(gridRows(noDecision), (QStringList{"CGSQ-5||", "CGSQ-5|王五|好"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, ApprovalStepsTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
