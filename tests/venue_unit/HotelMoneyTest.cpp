// The venue unit's money rules: the amount to collect at checkout over every settlement state,
// the change, the discount both ways, the deal price and the rounding of derived amounts.
#include <gtest/gtest.h>

#include "venue/clsHotel.h"
#include "venue_unit/HotelClock.h"

namespace {

// The rows of kCollectCases fill this aggregate by position, so a field added or moved here means
// changing each row. Inputs come first, the three expected results last.
struct CollectCase {
  // Streamed into each expectation, because the generated test names carry only the row's index.
  const char* what;
  const char* jsState;
  const char* skMode;
  // In the table this flag matters only on account: with 500 total, 300 deposit and 100 on
  // account, 0 collects 100 and 1 collects 400. The cash row with the flag set still subtracts the
  // deposit.
  qint32 tyj;
  double total, yj, qd, djq, gz, handed;
  double collect;    // SSMoney(), rounded
  double unrounded;  // mSSMoney afterwards
  double change;     // GetZLMoney()
};

// The fullest row on account works out as 500 - 100 - 50 - 20 - 100 = 230, and 300 handed over
// gives 70 back. The settled row gives 500 - 300 - 10 - 40 = 150. An amount on account is
// subtracted only in the on-account state, and there a zero amount means nothing is collected. The
// half-cent rows use 10.125 and 0.375, which binary doubles hold exactly, so they are true ties.
const CollectCase kCollectCases[] = {
    {"returned bill", "退单", "现金", 0, 500, 300, 0, 0, 0, 0, 0, 0, 0},
    {"free bill", "免费", "现金", 1, 500, 300, 0, 0, 100, 50, 0, 0, 50},
    {"all on account", "挂账", "现金", 0, 500, 300, 0, 0, 0, 0, 0, 0, 0},
    {"part on account", "挂账", "现金", 0, 500, 300, 0, 0, 100, 0, 100, 100, -100},
    {"part on account, deposit refunded", "挂账", "现金", 1, 500, 300, 0, 0, 100, 400, 400, 400, 0},
    {"on account with signed and vouchers", "挂账", "现金", 0, 500, 100, 50, 20, 100, 300, 230, 230, 70},
    {"on account ignores the free way of payment", "挂账", "免费", 1, 500, 0, 0, 0, 100, 0, 400, 400, -400},
    {"cash, refund ticked still subtracts the deposit", "", "现金", 1, 500, 300, 0, 0, 100, 250, 200, 200, 50},
    {"free way of payment", "", "免费", 0, 500, 300, 0, 0, 0, 0, 0, 0, 0},
    {"deposit above the bill hands money back", "", "现金", 0, 100, 300, 0, 0, 0, 0, -200, -200, 200},
    {"settled bill counts like cash", "已结账", "现金", 0, 500, 300, 10, 40, 0, 150, 150, 150, 0},
    {"a half cent goes to the even cent", "", "现金", 0, 10.125, 0, 0, 0, 0, 20, 10.12, 10.125, 9.88},
    {"a half cent goes up to the even cent", "", "现金", 0, 0.375, 0, 0, 0, 0, 0, 0.38, 0.375, -0.38},
};

class HotelCollectTest : public ::testing::TestWithParam<CollectCase> {};

TEST_P(HotelCollectTest, AmountToCollectAndChange) {
  const CollectCase& c = GetParam();
  clsHotel h;
  h.JSState = QString::fromUtf8(c.jsState);
  h.SKMode = QString::fromUtf8(c.skMode);
  h.mbTYJ = c.tyj;
  h.TotalPrice = c.total;
  h.YJMoney = c.yj;
  h.QDMoney = c.qd;
  h.DJQMoney = c.djq;
  h.GZMoney = c.gz;
  h.BKZFMoney = c.handed;
  EXPECT_DOUBLE_EQ(h.SSMoney(), c.collect) << c.what;
  // Read after SSMoney(), which returns the rounded amount but leaves the unrounded one in this
  // field.
  EXPECT_DOUBLE_EQ(h.mSSMoney, c.unrounded) << c.what;
  // A stale value that no row expects, so the last check passes only if GetZLMoney() computes the
  // amount again itself.
  h.mSSMoney = 12345;
  EXPECT_DOUBLE_EQ(h.GetZLMoney(), c.change) << c.what;
  EXPECT_DOUBLE_EQ(h.mSSMoney, c.unrounded) << c.what << ": the change refreshes the amount to collect";
}

INSTANTIATE_TEST_SUITE_P(Cases, HotelCollectTest, ::testing::ValuesIn(kCollectCases));

TEST(HotelMoneyTest, DiscountReadsTheRoundedDifferenceAndWritesTheNetTotal) {
  clsHotel h;
  h.TotalSumHK = 150;
  h.TotalPrice = 130;
  h.mYHMoney = 5;
  EXPECT_DOUBLE_EQ(h.YHMoney(), 20) << "the stored discount is not consulted";
  h.TotalPrice = 180;
  EXPECT_DOUBLE_EQ(h.YHMoney(), 30) << "a total above the list total still reads positive";
  // The difference is exactly 0.125, a tie that goes down to the even cent, 0.12.
  h.TotalSumHK = 100.125;
  h.TotalPrice = 100;
  EXPECT_DOUBLE_EQ(h.YHMoney(), 0.12);

  h.TotalSumHK = 150;
  // The setter derives the total from TotalSumHK, 150 - 20 = 130, so the list total has to be in
  // place before the call.
  h.SetYHMoney(20);
  EXPECT_DOUBLE_EQ(h.TotalPrice, 130);
  EXPECT_DOUBLE_EQ(h.mYHMoney, 20);
  EXPECT_DOUBLE_EQ(h.YHMoney(), 20);
  h.SetYHMoney(0.125);
  EXPECT_DOUBLE_EQ(h.TotalPrice, 149.875) << "the net total is not rounded";
}

TEST(HotelMoneyTest, DealPriceIsTheStandardPriceTimesTheRatioUnrounded) {
  struct {
    qint32 hourJF;
    double day, hour, agio, origin, price;
  } cases[] = {
      {0, 288, 50, 0, 288, 288},        // a ratio of 0 counts as 1
      {0, 288, 50, 0.8, 288, 230.4},
      {1, 288, 50, 0.85, 50, 42.5},     // charged by the hour
      {0, 10.01, 0, 0.5, 10.01, 5.005}, // not rounded to cents
      {0, 288, 50, 1, 288, 288},
  };
  for (const auto& c : cases) {
    clsHotel h;
    h.HourJF = c.hourJF;
    h.PriceDay = c.day;
    h.PriceHour = c.hour;
    h.Agio = c.agio;
    h.UpdatePrice();
    EXPECT_DOUBLE_EQ(h.OriginPrice, c.origin) << c.agio;
    EXPECT_DOUBLE_EQ(h.Price, c.price) << c.agio;
    EXPECT_DOUBLE_EQ(h.Agio, c.agio) << "the ratio itself stays";
  }
  // Without UpdatePrice() first, GetOriginPrice() picks the hourly price itself, and both returns
  // and stores it.
  clsHotel h;
  h.HourJF = 1;
  h.PriceHour = 66;
  EXPECT_DOUBLE_EQ(h.GetOriginPrice(), 66);
  EXPECT_DOUBLE_EQ(h.OriginPrice, 66);
}

TEST(HotelMoneyTest, NewUnitDefaultsAndStateTexts) {
  clsHotel h;
  EXPECT_EQ(h.YZDays, 1);
  EXPECT_EQ(h.CusCount, 1);
  EXPECT_DOUBLE_EQ(h.Agio, 1);
  EXPECT_EQ(h.State, 0);
  EXPECT_FALSE(h.IsKTV);
  const char* texts[] = {"可供", "开单", "预订", "清洁", "维修", "保留", "停用"};
  // The array index is the state number, so the order of the texts is part of the check.
  for (qint32 s = 0; s < 7; ++s) {
    h.State = s;
    EXPECT_EQ(h.GetStrState(), QString::fromUtf8(texts[s]));
  }
  // Values just outside 0 to 6, and one far outside, give an empty text.
  for (qint32 s : {-1, 7, 100}) {
    h.State = s;
    EXPECT_TRUE(h.GetStrState().isEmpty()) << s;
  }
}

TEST(HotelMoneyTest, NewBillCodeIsTheUnitCodeAndTheClockToTheSecond) {
  // Must stand before the code is generated, since the digits come from this clock: 8101, then
  // 240501 for the date with a two-digit year, then 210507 for the time.
  HotelClockScope clock(QStringLiteral("2024-05-01 21:05:07"));
  clsHotel h;
  h.Code = QStringLiteral("8101");
  EXPECT_EQ(h.GenNewBillCode(), QStringLiteral("8101240501210507"));
  EXPECT_EQ(h.BillCode, QStringLiteral("8101240501210507"));
}

}  // namespace
