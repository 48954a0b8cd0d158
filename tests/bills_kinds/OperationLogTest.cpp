// The operation-log rows of bills and of the login, on both engines.
#include <gtest/gtest.h>

#include <QDate>

#include "bills/clsOrder.h"
#include "bills/mdlJxcLog.h"
#include "common/ErrorTrap.h"
#include "platform/db/DataLink.h"
#include "platform/db/TransScope.h"
#include "support/EngineDb.h"
#include "support/InstallDbs.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"

namespace {

// Each test starts with an empty Sys_Log, logging switched on and a bill of kind 31, and runs once
// per engine. The log functions take user, computer and start time from the globals set here, and
// the recorder collects the errors they trap.
class OperationLogTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    ResetSysGlobals();
    QX_OPEN_ENGINE_DATA_FILE(file, GetParam(), QStringLiteral("qx_oper_log"));
    testdb::Exec(*gSys.DB, "Delete From Sys_Log");
    gSys.UserName = "Admin";
    gSys.ComputerName = "PC1";
    gSys.StartTime = "2024-03-05 08:00:00";
    gSet.AutoLog = 1;
    order.SetOrderType(31);
    // The apostrophe would end a text literal early if the code went into a statement unescaped.
    order.Code = "CG'001";
    order.OrderCaption = "采购收货单";
  }
  void TearDown() override {
    // gSet is shared by the whole process, so the option must not stay on for later tests.
    gSet.AutoLog = 0;
    ResetSysGlobals();
  }
  QStringList rows(const QString& sql) { return testdb::Rows(*gSys.DB, sql); }

  EngineDataFile file;
  clsOrder order;
  std::vector<ErrorRecord> errors;
  // It refers to errors and must stay declared after it, since members are built in this order.
  ErrorRecorder recorder{errors};
};

TEST_P(OperationLogTest, BillAndLoginRowsCarryTheirFlags) {
  const QDate today = QDate::currentDate();
  EXPECT_TRUE(mdlJxc::AddLogInfo(order, "增加操作"));
  // The argument leaves no trace in the row: BillCode gets the start time and LoginUserName the
  // global user.
  EXPECT_TRUE(mdlJxc::AddLoginLog("ignored"));
  EXPECT_TRUE(mdlJxc::AddLogInfoOf("LoginOut", "退出登陆", "退出"));
  EXPECT_TRUE(mdlJxc::AddLogInfoOf("x", "y", "login"));
  // The last two columns are FlagL and FlagO. The bill gives 0 and 1, the login 1 and 0, and
  // leaving 0 and 0. The lower-case "login" of the last call counts as an ordinary operation, 0
  // and 1.
  EXPECT_EQ(rows("Select BillCode, Operation, Action, LoginUserName, ComputerName, FlagL, FlagO From Sys_Log Order By ID"),
            (QStringList{"CG'001|采购收货单|增加操作|Admin|PC1|0|1", "2024-03-05 08:00:00|登陆|Login|Admin|PC1|1|0",
                         "LoginOut|退出登陆|退出|Admin|PC1|0|0", "x|y|login|Admin|PC1|0|1"}));
  // A single distinct pair means that all four rows carry the current year and month.
  EXPECT_EQ(rows("Select Distinct TJYear, TJMonth From Sys_Log"),
            QStringList{QStringLiteral("%1|%2").arg(today.year()).arg(today.month())});
  EXPECT_EQ(rows("Select Count(*) From Sys_Log Where OccurTime Is Null Or ID Is Null"), QStringList{"0"});
  EXPECT_TRUE(errors.empty());
}

TEST_P(OperationLogTest, WithTheOptionOffNothingIsWrittenAndNothingFails) {
  gSet.AutoLog = 0;
  // True here means that nothing went wrong, not that a row was written, so callers go on with
  // their operation.
  EXPECT_TRUE(mdlJxc::AddLogInfo(order, "删除操作"));
  EXPECT_TRUE(mdlJxc::AddLoginLog("Admin"));
  EXPECT_EQ(rows("Select Count(*) From Sys_Log"), QStringList{"0"});
}

// The row belongs to the operation: it goes when the operation is rolled back, and a row that
// cannot be written fails the operation instead of passing unseen.
TEST_P(OperationLogTest, TheRowIsPartOfTheOperation) {
  {
    // The scope ends without a commit, which takes the row back although AddLogInfo had reported
    // success.
    TransScope t(*gSys.DB);
    ASSERT_TRUE(t.Active());
    EXPECT_TRUE(mdlJxc::AddLogInfo(order, "作废操作"));
  }
  EXPECT_EQ(rows("Select Count(*) From Sys_Log"), QStringList{"0"});
  // Without its table the next row cannot be written, which forces the failure.
  testdb::Exec(*gSys.DB, "Drop Table Sys_Log");
  EXPECT_FALSE(mdlJxc::AddLogInfo(order, "修改操作"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].procedure, "AddLogInfo");
  EXPECT_EQ(errors[0].context, "CG'001");
}

INSTANTIATE_TEST_SUITE_P(Engines, OperationLogTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
