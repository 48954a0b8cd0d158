// Purchases and sales by month and the partners' balances over the shared stock history:
// returns count against their kind, voided bills nowhere, each figure worked out below from the
// history's bills.
#include "reports_anlytrade/AnlyTradeFixture.h"
#include "support/AnlyHistoryFixture.h"

namespace {

class AnlyTradeHistoryTest : public AnlyTradeFixture {
 protected:
  AnlyTradeHistoryTest() : AnlyTradeFixture(QStringLiteral("qx_anlytradeh")) {}

  void SetUp() override {
    AnlyTradeFixture::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    anlyhistory::WriteHistory(*gSys.DB);
  }
};

}  // namespace

TEST_P(AnlyTradeHistoryTest, JanuaryPurchasesAndSalesPerItem) {
  const QStringList keys = {"CLCode", "Unit", "Amount1", "Sum1", "Amount", "TotalPrice"};
  mdlRpt::AnlyArgs a = args(makeGrid(keys, keys.mid(2)));
  a.year = QStringLiteral("2024");
  // Sales: C03 4 for 20; D04 6 for 12 less the return of 1 for 2; F06 5 pieces for 15; the
  // voided sale of A01 nowhere.
  a.gridType = 62;
  ASSERT_TRUE(mdlRpt::RunGoodsAnalysis(a)) << a.message.toStdString();
  EXPECT_EQ(sortedRows(), QStringList({"C03|瓶|4|20|4|20", "D04|个|5|10|5|10", "F06|个|5|15|5|15",
                                       "合计：||14|45|14|45"}));
  // Purchases: B02 5 for 15, F06 2 cartons for 48, D04's return of 2 for 2 to its supplier; the
  // opening bought in December belongs to another year.
  a.gridType = 52;
  ASSERT_TRUE(mdlRpt::RunGoodsAnalysis(a)) << a.message.toStdString();
  EXPECT_EQ(sortedRows(), QStringList({"B02|包|5|15|5|15", "D04|个|-2|-2|-2|-2", "F06|箱|2|48|2|48",
                                       "合计：||5|61|5|61"}));
}

TEST_P(AnlyTradeHistoryTest, JanuaryBalancesOfCustomersAndSuppliers) {
  const QStringList keys = {"Customer", "Vender", "QCMoney", "BQMoney", "BQSFMoney", "QMMoney"};
  mdlRpt::AnlyArgs a = args(makeGrid(keys, keys.mid(2)));
  a.beginDate = QStringLiteral("2024-01-01 00:00:00");
  a.endDate = QStringLiteral("2024-01-31 23:59:59");
  // 丙客户 bought for 32 and returned 2; 丁客户 bought for 15; the voided sale counts nowhere.
  a.gridType = 83;
  ASSERT_TRUE(mdlRpt::RunGoodsAnalysis(a)) << a.message.toStdString();
  EXPECT_EQ(sortedRows(), QStringList({"丁客户||0|15|0|15", "丙客户||0|30|0|30", "合计：||0|45|0|45"}));
  // 甲供应商: 60 in December, then 15 less a return of 2; 乙供应商: 48.
  a.gridType = 84;
  ASSERT_TRUE(mdlRpt::RunGoodsAnalysis(a)) << a.message.toStdString();
  EXPECT_EQ(sortedRows(), QStringList({"|乙供应商|0|48|0|48", "|甲供应商|60|13|0|73", "合计：||60|61|0|121"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, AnlyTradeHistoryTest, ::testing::Values(Engine::File, Engine::Server),
                         EngineName);
