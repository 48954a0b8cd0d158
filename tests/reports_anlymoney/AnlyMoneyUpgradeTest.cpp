// A data file of the build before the money-type summary and the service due dates (release 6,
// without their work table and views) gets them through the upgrade, on both engines.
#include <gtest/gtest.h>

#include "app/mdlUpgrade.h"
#include "platform/db/DataLink.h"
#include "support/EngineDataFileTest.h"
#include "support/UpgradeFixture.h"


namespace {

class AnlyMoneyUpgradeTest : public EngineDataFileTest {
 protected:
  AnlyMoneyUpgradeTest() : EngineDataFileTest(QStringLiteral("qx_upgmoney")) {}
};

TEST_P(AnlyMoneyUpgradeTest, AFileWithoutTheMoneyAndServiceDataGetsIt) {
  DataLink& db = *gSys.DB;
  for (const char* view : {"v_cjMoneyType", "v_Crm_SaleSvc"}) exec(QStringLiteral("DROP VIEW %1").arg(QLatin1String(view)));
  exec("DROP TABLE Anly_IO_MoneyType");
  exec("UPDATE Sys_SchemaRel SET RelNo = 6");

  ASSERT_NO_FATAL_FAILURE(upgradetest::UpgradeDataFileToShipped(db, file.server()));

  // A sale's line in 美元 reads with its partner and signed money; an item's unset interval
  // reads empty; the work table takes its defaults.
  exec("INSERT INTO JXC_IOCK (ID, OrderType, Code, BillDate, CustomerCode, Customer, MoneyType, FlagE) "
       "VALUES (1, 42, 'XT1', '2024-03-04 09:00:00', 'C01', '丙客户', '美元', 0)");
  exec("INSERT INTO JXC_IOCKCJB (ID, BillCode, Amount, IOType, CJPrice, CostPrice, SumCess, SumP, EditFlag) "
       "VALUES (1, 'XT1', 2, 1, 5, 3, 1, 11, 0)");
  EXPECT_EQ(rows("Select CorpCode, Customer, MoneyType, SumCostReal, SumHKReal, SumCessReal, SumPReal From v_cjMoneyType"),
            QStringList({"C01|丙客户|美元|-6|-10|-1|-11"}));
  exec("INSERT INTO Crm_SaleSvc (ID, Code, BYPeriod1) VALUES (1, 'S01', 6)");
  EXPECT_EQ(rows("Select Code, BYPeriod1, BYPeriod2 From v_Crm_SaleSvc"), QStringList({"S01|6|"}));
  exec("INSERT INTO Anly_IO_MoneyType (CorpCode) VALUES ('x')");
  EXPECT_EQ(rows("Select Vender, SumPrice From Anly_IO_MoneyType"), QStringList({"|0"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, AnlyMoneyUpgradeTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
