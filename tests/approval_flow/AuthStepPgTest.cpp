// The approval step on the server edition (runs when QX_PG_HOST/QX_PG_PORT name a PostgreSQL
// server): the flow from submission to final approval on the shipped server schema, and two
// approvers on two connections deciding on one record at once.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "approval/mdlAuthStep.h"
#include "approval_flow/AuthFlowFixture.h"
#include "approval_flow/AuthStepScenario.h"
#include "common/ErrorTrap.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "support/PgFixture.h"
#include "system/SysGlobals.h"

namespace {

class AuthStepPgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QX_REQUIRE_PG_SERVER();
    ASSERT_TRUE(scratch.error().isEmpty()) << scratch.error().toStdString();
    PgScratchConn conn(scratch.name());
    ASSERT_TRUE(conn.ok()) << conn.error().toStdString();
    ASSERT_EQ(conn.exec(PgReadText(QStringLiteral(QX_BUILD_DATA_DIR "/pg/datafile.sql"))), QString());
    ASSERT_EQ(conn.exec(authtest::RecordTableDdl(authtest::kTable, QStringLiteral("timestamp"))), QString());
    ResetSysGlobals();
    gSys.DBType = 1;
    gSys.DB = open();
    ASSERT_TRUE(gSys.DB->IsOpen());
    authtest::SeedFlowWorld(*gSys.DB);
    authtest::AddRecords(*gSys.DB);
  }
  void TearDown() override {
    mdlDoc::SetAuthStepBeforeLockHook({});
    ResetSysGlobals();
  }

  std::shared_ptr<DataLink> open() {
    auto link = std::make_shared<DataLink>();
    PgServer::FromEnvironment().pointAt(*link, scratch.name());
    EXPECT_TRUE(link->Open()) << link->LastError().toStdString();
    return link;
  }

  PgScratchDb scratch{QStringLiteral("qx_auth"), PgScratchDb::ServerTypes};
  ModalDriver modal;
  std::vector<ErrorRecord> errors;
  ErrorRecorder recorder{errors};
};

TEST_F(AuthStepPgTest, ThreeStepFlowThroughRejectionToFinalApprovalAndRestart) {
  authtest::RunThreeStepFlow(*gSys.DB, modal);
  EXPECT_TRUE(errors.empty());
}

TEST_F(AuthStepPgTest, TwoApproversAtOnceRecordOneStep) {
  std::shared_ptr<DataLink> second = open();
  authtest::RunRace(*gSys.DB, *second, second, modal);
  EXPECT_TRUE(errors.empty());
}

}  // namespace
