// The venue unit's share of the bill's goods totals: what the guest hands over and the change,
// as the bill window recomputes its totals after every line edit.
#include <gtest/gtest.h>

#include "bills_model/OrderModelFixture.h"
#include "venue/clsHotel.h"
#include "venue/mdlHotel.h"

namespace {

class HotelBillTotalsTest : public OrderModelTest {
 protected:
  void SetUp() override {
    OrderModelTest::SetUp();
    if (IsSkipped()) return;
    saved_ = mdlJxc::OrderModel::HotelTotals();
    mdlHotel::InstallBillTotals();
  }
  void TearDown() override {
    mdlJxc::OrderModel::HotelTotals() = saved_;
    OrderModelTest::TearDown();
  }
  mdlJxc::OrderModel::HotelTotalsFn saved_;
};

TEST_P(HotelBillTotalsTest, TheUnitTakesTheTotalAndWorksOutWhatIsHandedOverAndTheChange) {
  struct Case {
    const char* what;
    double deposit;
    double handed, change;
  };
  const Case cases[] = {
      {"the deposit covers part of the bill", 300, 200, 0},
      {"nothing is owed", 500, 0, 0},
      {"the deposit is above the bill: the guest gets the rest back", 600, 0, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mdlJxc::OrderModel& m = open(31, nullptr, false);
    m.mcOrder = std::make_shared<clsOrder>();
    m.mbHotelMode = true;
    auto hotel = std::make_shared<clsHotel>();
    hotel->YJMoney = c.deposit;
    m.mcHotel = hotel;
    addLine("G1", 2, 200);
    addLine("G2", 1, 100);
    m.CalcOrderMtlPrice();
    EXPECT_DOUBLE_EQ(hotel->TotalPrice, 500);
    // The bill falls back to its total for a missing list total; the unit's list total is the
    // lines' quantities at their list prices.
    EXPECT_DOUBLE_EQ(m.mcOrder->TotalSumHK, 500);
    EXPECT_DOUBLE_EQ(hotel->TotalSumHK, 500);
    EXPECT_DOUBLE_EQ(hotel->BKZFMoney, c.handed);
    EXPECT_DOUBLE_EQ(hotel->ZLMoney, c.change);
  }
}

TEST_P(HotelBillTotalsTest, AnOrdinaryBillLeavesItsUnitAlone) {
  mdlJxc::OrderModel& m = open(31, nullptr, false);
  m.mcOrder = std::make_shared<clsOrder>();
  auto hotel = std::make_shared<clsHotel>();
  m.mcHotel = hotel;
  addLine("G1", 2, 200);
  m.CalcOrderMtlPrice();
  EXPECT_DOUBLE_EQ(m.mcOrder->TotalPrice, 400);
  EXPECT_DOUBLE_EQ(hotel->TotalPrice, 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, HotelBillTotalsTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
