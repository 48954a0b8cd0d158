// A data file of the build before the ageing and contract plans (no ageing table, no plan
// work table, no contract views, no accrued column, the administrator's report rights of that
// build: release 5) gets them through the upgrade, on both engines, and the analyses run on it.
#include <gtest/gtest.h>

#include "app/mdlUpgrade.h"
#include "platform/db/DataLink.h"
#include "reports/mdlRptAnlyAge.h"
#include "support/EngineDataFileTest.h"
#include "support/UpgradeFixture.h"

namespace {

class AnlyAgeUpgradeTest : public EngineDataFileTest {
 protected:
  AnlyAgeUpgradeTest() : EngineDataFileTest(QStringLiteral("qx_upgage")) {}
};

TEST_P(AnlyAgeUpgradeTest, AFileWithoutTheAgeingAndPlanDataGetsIt) {
  DataLink& db = *gSys.DB;
  const bool server = file.server();
  for (const char* view : {"v_HTB", "v_HT_SFJH", "v_HTSFB"}) exec(QStringLiteral("DROP VIEW %1").arg(QLatin1String(view)));
  for (const char* table : {"Anly_SFB", "HT_SFJHEx"}) exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(table)));
  exec("ALTER TABLE HTB DROP COLUMN LJYSFMoney");
  const QString earlierRights =
      "|7100|7101|7102|7103|7104|5119|7105|7106|7107|7108|7109|5313|7200|7201|7202|7203|38|6032|6036|7300|6065|6122|"
      "5117|6097|7310|519|7400|73|74|76|420|423|65|405|413|71|72|505|51|61|83|84|52|62|53|63|64|";
  exec("UPDATE Sys_Permission SET PermString = '" + earlierRights + "' WHERE UserID = 1 AND RoleID = 100017");
  exec("UPDATE Sys_SchemaRel SET RelNo = 5");

  ASSERT_NO_FATAL_FAILURE(upgradetest::UpgradeDataFileToShipped(db, server));

  const QString rights = text("Select PermString From Sys_Permission Where UserID = 1 And RoleID = 100017");
  for (const char* id : {"|81|", "|82|", "|7430|", "|4172|", "|4140|", "|4146|"})
    EXPECT_TRUE(rights.contains(QLatin1String(id))) << id;

  // The contract views carry the accrued column and the plans and receipts their contracts'
  // columns; the analyses run on the upgraded file.
  exec("INSERT INTO HTB (ID, Code, XMName, BeginDate, EndDate, Price) VALUES "
       "(1, 'HT01', 'A项目', '2024-03-01 00:00:00', '2024-03-11 00:00:00', 2)");
  exec("INSERT INTO HT_SFJH (ID, ObjID, YSDate, YSMoney) VALUES (1, 1, '2024-03-05 00:00:00', 9)");
  exec("INSERT INTO HT_SFB (ID, ObjID, SSDate, SSMoney) VALUES (1, 1, '2024-03-06 00:00:00', 4)");
  EXPECT_EQ(rows("Select XMName, YSMoney From v_HT_SFJH"), QStringList{"A项目|9"});
  EXPECT_EQ(rows("Select Code, SSMoney From v_HTSFB"), QStringList{"HT01|4"});
  gSys.UserID = 1;
  RecordsetPtr result;
  mdlRpt::AnlyArgs a;
  a.result = &result;
  a.gridType = 4172;
  a.beginDate = "2024-03-01 00:00:00";
  a.endDate = "2024-03-31 23:59:59";
  ASSERT_TRUE(mdlRpt::RunGoodsAnalysis(a)) << a.message.toStdString();
  EXPECT_EQ(rows("Select Amount, LJYSFMoney From v_HTB"), QStringList{"10|20"});
  a.gridType = 4140;
  ASSERT_TRUE(mdlRpt::RunGoodsAnalysis(a)) << a.message.toStdString();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->RecordCount(), 1);
  a.gridType = 81;
  EXPECT_TRUE(mdlRpt::RunGoodsAnalysis(a)) << a.message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, AnlyAgeUpgradeTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
