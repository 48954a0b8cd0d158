// A data file of the build before the venue analyses (no venue work tables, release 5) gets
// them through the upgrade and the analyses run on it, on both engines.
#include <gtest/gtest.h>

#include "app/mdlUpgrade.h"
#include "platform/db/DataLink.h"
#include "reports_anlyhotel/HotelAnlyFixture.h"
#include "support/UpgradeFixture.h"


namespace {

class HotelAnlyUpgradeTest : public HotelAnlyFixture {
 protected:
  HotelAnlyUpgradeTest() : HotelAnlyFixture(QStringLiteral("qx_upghotel")) {}
};

TEST_P(HotelAnlyUpgradeTest, AFileWithoutTheVenueWorkTablesGetsThem) {
  DataLink& db = *gSys.DB;
  for (const char* table : {"Anly_Hotel_BKLY", "Anly_Hotel_FJLX", "Anly_Hotel_PHB_I", "Anly_Hotel_PHB_O", "Anly_Hotel_Year"})
    exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(table)));
  exec(QStringLiteral("UPDATE Sys_SchemaRel SET RelNo = 5"));

  ASSERT_NO_FATAL_FAILURE(upgradetest::UpgradeDataFileToShipped(db, file.server()));

  writeHistory();
  FlexGrid* g = makeGrid({"Name", "DaySJSR"}, {"DaySJSR"});
  mdlRpt::AnlyArgs a = args(g);
  ASSERT_TRUE(mdlRpt::RunGoodsAnalysis(a)) << a.message.toStdString();
  EXPECT_EQ(resultRows({"Name", "DaySJSR"}).last(), QStringLiteral("合计|1900"));
  a = args(g);
  ASSERT_TRUE(mdlRpt::AnlyHotelYearOf(a, 2024)) << a.message.toStdString();
  EXPECT_EQ(resultRows({"MonthEx", "SumFJFY"}).value(2), QStringLiteral("3|2360"));
}

INSTANTIATE_TEST_SUITE_P(Engines, HotelAnlyUpgradeTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
