/*
 * Checks two lookups against small tables that SetUp builds afresh for each test: the next step of
 * an approval flow, and the grid type stored on a row. The globals are reset before the data file
 * is opened, because the tables are created through gSys.DB. Both tests also cover bad input,
 * where the result is an empty name or an invalid value.
 */
#include <gtest/gtest.h>

#include "lists/mdlServices.h"
#include "platform/db/DataLink.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "support/TempInstall.h"
#include "system/SysGlobals.h"

using namespace mdlSystem;

namespace {

class ServicesTest : public TempInstallTest {
 protected:
  void SetUp() override {
    ResetSysGlobals();
    testdb::OpenDataDb(install);
    exec("Create Table OA_FLowDetail (ObjID INT, OrderNo INT, Name VARCHAR(50))");
    exec("Insert Into OA_FLowDetail Values (5001,1,'填报'),(5001,2,'部门审核'),(5001,3,'总经理审批')");
    exec("Create Table T_Flow (ObjID INT, FlowCurNo INT, AuthResult VARCHAR(50))");
    exec("Insert Into T_Flow Values (10,1,'通过'),(10,2,'通过'),(11,1,'通过'),(11,2,'未通过'),"
         "(12,3,'通过')");
  }
  void TearDown() override { ResetSysGlobals(); }
  void exec(const QString& sql) { testdb::Exec(*gSys.DB, sql); }
};

}  // namespace

TEST_F(ServicesTest, NextFlowStep) {
  // Record 12 has its single row at step 3, passed, so the step is 3 + 1 = 4; the flow has no
  // order 4, hence the empty name.
  struct Case {
    int record;
    int step;
    const char* name;
  } cases[] = {
      {9, 1, "填报"},          // no flow rows yet
      {10, 3, "总经理审批"},   // last step 2 passed
      {11, 2, "部门审核"},     // last step 2 refused: stays
      {12, 4, ""},             // beyond the last step: flow complete
  };
  for (const Case& c : cases) {
    // No case expects -1, so a call that leaves step unset fails the check.
    qint32 step = -1;
    EXPECT_EQ(GetNextFlowStep(5001, c.record, "T_Flow", step), c.name) << c.record;
    EXPECT_EQ(step, c.step) << c.record;
  }
  std::vector<ErrorRecord> errors;
  ErrorRecorder rec(errors);
  qint32 step = 0;
  EXPECT_EQ(GetNextFlowStep(5001, 10, "T_Flow Where 1=1;--", step), "");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].procedure, "GetNextFlowStep");
}

TEST_F(ServicesTest, GridTypeOfARow) {
  exec("Create Table T_Rec (ID INT, GridType INT)");
  exec("Insert Into T_Rec Values (1,5036)");
  EXPECT_EQ(GetGridTypeByID("T_Rec", 1), QVariant(5036));
  // A missing row gives a valid 0, while the missing table below gives an invalid value and one
  // message box.
  EXPECT_EQ(GetGridTypeByID("T_Rec", 2), QVariant(0));
  ModalDriver modal;
  modal.on("any box", [](const ModalRequest&) { return true; },
           [](const ModalRequest&) {
             ModalAnswer a;
             a.result = vbOK;
             return a;
           });
  EXPECT_FALSE(GetGridTypeByID("T_Missing", 1).isValid());
  ASSERT_EQ(modal.shown().size(), 1u);
  EXPECT_EQ(modal.shown()[0].icon, vbExclamation);
}
