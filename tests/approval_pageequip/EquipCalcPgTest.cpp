// The equipment register's own statements on the server edition (runs when QX_PG_HOST/QX_PG_PORT
// name a PostgreSQL server): the same rules as on the data file, over the shipped server schema.
#include <memory>
#include <vector>

#include "approval_pageequip/EquipCalcScene.h"
#include "common/ErrorTrap.h"
#include "support/PgFixture.h"

namespace {

class EquipCalcPgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QX_REQUIRE_PG_SERVER();
    ASSERT_TRUE(scratch.error().isEmpty()) << scratch.error().toStdString();
    ResetSysGlobals();
    gSys.DBType = 1;
    gSys.DB = std::make_shared<DataLink>();
    PgServer::FromEnvironment().pointAt(*gSys.DB, scratch.name());
    ASSERT_TRUE(gSys.DB->Open()) << gSys.DB->LastError().toStdString();
  }
  void TearDown() override { ResetSysGlobals(); }

  PgScratchDb scratch{QStringLiteral("qx_equip"), PgScratchDb::ShippedDataFile};
  ModalDriver modal;
  std::vector<ErrorRecord> errors;
  ErrorRecorder recorder{errors};
};

TEST_F(EquipCalcPgTest, ReturnTransferAndInspectionWrites) {
  equiptest::ExpectReturnAtBase(*gSys.DB);
  equiptest::ExpectTransfers(*gSys.DB);
  equiptest::ExpectInspectionWrites(*gSys.DB);
}

TEST_F(EquipCalcPgTest, DisposalMarksAndRemoves) {
  equiptest::ExpectDisposalMarks(*gSys.DB);
  equiptest::ExpectDisposalRemoval(*gSys.DB, modal);
}

// A failing statement inside the save's transaction must not leave the server's transaction
// aborted: the rest of the rule and the commit go through.
TEST_F(EquipCalcPgTest, FailingStatementsArePassedOverInsideTheSave) {
  equiptest::ExpectFailingStatementsPassedOverInTransaction(*gSys.DB, modal);
}

}  // namespace
