// A data file of the build before the goods analyses (no work tables, no sales and money views,
// the narrower movement view, release 4) gets them through the upgrade, on both engines.
#include <gtest/gtest.h>

#include "app/mdlUpgrade.h"
#include "platform/db/DataLink.h"
#include "support/AnlyHistoryFixture.h"
#include "support/EngineDataFileTest.h"
#include "support/UpgradeFixture.h"

using mdlUpgrade::DbKind;
using mdlUpgrade::State;

namespace {

class UpgradeAnlyDataTest : public EngineDataFileTest {
 protected:
  UpgradeAnlyDataTest() : EngineDataFileTest(QStringLiteral("qx_upganly")) {}
};

TEST_P(UpgradeAnlyDataTest, AFileWithoutTheAnalysesDataGetsIt) {
  DataLink& db = *gSys.DB;
  const bool server = file.server();
  for (const char* view : {"v_ysfb", "v_sfbUnion", "v_cjSale", "v_cjStock", "v_Pub_CJB", "v_cjkc"})
    exec(QStringLiteral("DROP VIEW %1").arg(QLatin1String(view)));
  for (const char* table : {"Anly_CKCJB", "Anly_CJMX", "Anly_YSF", "Anly_BankSumByPeriod", "Anly_IOAmountByPeriod",
                            "Anly_SaleInYear"})
    exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(table)));
  // The movement view as it was: goods columns as stored, no custom values.
  exec("CREATE VIEW v_cjkc AS SELECT H.OrderType, H.Code, H.BillDate, H.FlagE, L.BillCode, L.CKName, L.CLCode, "
       "L.CLName, L.Unit, L.XHType, L.Amount, L.IOType, L.SumP FROM JXC_IOCKCJB L INNER JOIN JXC_IOCK H ON "
       "H.Code = L.BillCode WHERE H.OrderType >= 21 AND H.OrderType <= 59 AND L.EditFlag > -1 AND H.FlagE > -1");
  exec("UPDATE Sys_SchemaRel SET RelNo = 4");

  const QString shipped = upgradetest::ShippedFile(server ? QStringLiteral("pg/datafile.sql") : QStringLiteral("tmpqx.sys"));
  ASSERT_EQ(mdlUpgrade::Compare(db, DbKind::DataFile, shipped).state, State::Older);
  mdlUpgrade::Result r;
  ASSERT_TRUE(mdlUpgrade::Upgrade(db, DbKind::DataFile, &r, shipped)) << r.failure.toStdString();
  EXPECT_EQ(mdlUpgrade::Compare(db, DbKind::DataFile, shipped).state, State::Current);

  // The bills read through the new views: a line without a model reads '' and the custom
  // value is there; sales and purchases apart, partners' balances, the work tables' defaults.
  anlyhistory::WriteHistory(db);
  EXPECT_EQ(rows("Select XHType, CusVal1 From v_cjkc Where CLCode='B02'"), QStringList({"A4|0.5"}));
  EXPECT_EQ(num("Select Count(*) From v_cjkc Where CLCode='A01' And XHType=''"), 1);
  EXPECT_EQ(num("Select Sum(AmountReal) From v_cjSale Where CLCode='D04'"), 5);
  EXPECT_EQ(num("Select Sum(Amount*IOType) From v_cjStock Where CLCode='D04'"), 18);
  EXPECT_EQ(rows("Select Customer, Sum(TotalPriceIn) From v_ysfb Where Customer<>'' Group By Customer Order By Customer"),
            QStringList({"丁客户|15", "丙客户|30"}));
  EXPECT_EQ(text("Select GroupName From v_Pub_CJB Where Code='D04'"), "文具");
  exec("INSERT INTO Anly_CKCJB (CLCode) VALUES ('x')");
  EXPECT_EQ(rows("Select Unit, QMAmount From Anly_CKCJB"), QStringList({"|0"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, UpgradeAnlyDataTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
