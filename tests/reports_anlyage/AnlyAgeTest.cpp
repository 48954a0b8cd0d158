// Receivable and payable ageing: the open amount of every bill in the bucket of its days past
// due, as of a fixed today (2024-06-30); each bill's date is written out from its age by hand.
#include <QDateTime>
#include <algorithm>

#include "lists/mdlDateRange.h"
#include "reports/mdlRptAnlyAge.h"
#include "reports_anlytrade/AnlyTradeFixture.h"

namespace {

QDateTime AnlyAgeToday() { return QDateTime(QDate(2024, 6, 30), QTime(15, 30)); }

const QStringList kAgeBuckets = {"Days1", "Days2", "Days3", "Days4", "Days5", "Days6", "Days7", "Days8", "Days9"};

class AnlyAgeTest : public AnlyTradeFixture {
 protected:
  AnlyAgeTest() : AnlyTradeFixture(QStringLiteral("qx_anlyage")) {}
  void SetUp() override {
    AnlyTradeFixture::SetUp();
    mdlSystem::SetDateRangeClock(&AnlyAgeToday);
  }
  void TearDown() override {
    mdlSystem::SetDateRangeClock(nullptr);
    AnlyTradeFixture::TearDown();
  }
  void bill(int kind, const QString& code, const QString& partner, const QString& date, int term, double total,
            double paid, int flagE = 0) {
    const bool sale = kind == 41;
    exec(QStringLiteral("INSERT INTO JXC_IOCK (ID, OrderType, Code, Customer, Vender, BillDate, SFKTimeLimit, TotalPrice, "
                        "YSFMoney, FlagE) VALUES (%1, %2, '%3', '%4', '%5', '%6', %7, %8, %9, %10)")
             .arg(++id_).arg(kind).arg(code, sale ? partner : QString(), sale ? QString() : partner, date)
             .arg(term).arg(total).arg(paid).arg(flagE));
  }
  // Runs the ageing of the side into a grid of the partner column and the nine buckets.
  bool run(qint32 gridType) {
    const QString side = gridType == 82 ? QStringLiteral("Vender") : QStringLiteral("Customer");
    mdlRpt::AnlyArgs a = args(makeGrid(QStringList{side} + kAgeBuckets, kAgeBuckets));
    a.gridType = gridType;
    // The window's range has no effect.
    a.beginDate = QStringLiteral("2030-01-01 00:00:00");
    a.endDate = QStringLiteral("2030-01-31 23:59:59");
    const bool ok = mdlRpt::RunGoodsAnalysis(a);
    message = a.message;
    return ok;
  }
  // The partner's row of the grid: its name and the nine bucket cells.
  QString rowOf(const QString& partner) const {
    for (const QString& r : shown())
      if (r.section(QLatin1Char('|'), 0, 0) == partner) return r;
    return QString();
  }

  QString message;

 private:
  int id_ = 100;
};

TEST_P(AnlyAgeTest, EachAgeFallsIntoItsBucketAndABorderIntoTheYoungerOne) {
  struct Case {
    const char* partner;
    const char* billDate;
    int term;
    int bucket;  // 1 .. 9
  } cases[] = {
      {"未到期", "2024-06-25 09:00:00", 10, 1},  // due 07-05: 5 days before due
      {"当天", "2024-06-30 18:00:00", 0, 1},     // age 0, the time of day not counted
      {"30天", "2024-05-31 09:00:00", 0, 1},
      {"31天", "2024-05-30 09:00:00", 0, 2},
      {"39天", "2024-05-22 09:00:00", 0, 2},
      {"40天", "2024-05-11 09:00:00", 10, 3},    // due 05-21
      {"41天", "2024-05-20 09:00:00", 0, 4},
      {"90天", "2024-04-01 09:00:00", 0, 4},
      {"91天", "2024-03-31 09:00:00", 0, 5},
      {"180天", "2024-01-02 09:00:00", 0, 5},
      {"181天", "2024-01-01 09:00:00", 0, 6},
      {"270天", "2023-10-04 09:00:00", 0, 6},
      {"271天", "2023-10-03 09:00:00", 0, 7},
      {"365天", "2023-07-01 09:00:00", 0, 7},
      {"366天", "2023-06-30 09:00:00", 0, 8},
      {"731天", "2022-06-30 09:00:00", 0, 8},
      {"732天", "2022-06-29 09:00:00", 0, 9},
  };
  int n = 0;
  for (const Case& c : cases) bill(41, QStringLiteral("XS%1").arg(++n), QString::fromUtf8(c.partner), c.billDate, c.term, 100, 25);
  ASSERT_TRUE(run(81)) << message.toStdString();
  for (const Case& c : cases) {
    QStringList expected{QString::fromUtf8(c.partner)};
    for (int b = 1; b <= 9; ++b) expected << (b == c.bucket ? QStringLiteral("75") : QString());
    EXPECT_EQ(rowOf(QString::fromUtf8(c.partner)), expected.join(QLatin1Char('|'))) << c.partner;
  }
  EXPECT_EQ(shown().size(), n);
}

TEST_P(AnlyAgeTest, APartnersBillsAreSummedPerBucketAndOnlyItsSidesLiveBillsCount) {
  bill(41, QStringLiteral("XS1"), QStringLiteral("甲客户"), QStringLiteral("2024-06-20 09:00:00"), 0, 100, 40);  // 60, 10 days
  bill(41, QStringLiteral("XS2"), QStringLiteral("甲客户"), QStringLiteral("2024-06-01 09:00:00"), 0, 50, 0);    // 50, 29 days
  bill(41, QStringLiteral("XS3"), QStringLiteral("甲客户"), QStringLiteral("2024-03-01 09:00:00"), 0, 80, 100);  // -20, 121 days
  bill(41, QStringLiteral("XS4"), QStringLiteral("乙客户"), QStringLiteral("2024-06-01 09:00:00"), 0, 30, 30);   // settled: 0
  bill(41, QStringLiteral("XS5"), QStringLiteral("甲客户"), QStringLiteral("2024-06-01 09:00:00"), 0, 999, 0, -1);  // voided
  bill(42, QStringLiteral("XT1"), QStringLiteral("甲客户"), QStringLiteral("2024-06-01 09:00:00"), 0, 7, 0);     // a return
  bill(31, QStringLiteral("CG1"), QStringLiteral("丙供应商"), QStringLiteral("2024-05-01 09:00:00"), 0, 200, 50);  // 150, 60 days
  bill(31, QStringLiteral("CG2"), QStringLiteral("丙供应商"), QStringLiteral("2021-01-01 09:00:00"), 0, 10, 0);  // 10, > 731 days

  ASSERT_TRUE(run(81)) << message.toStdString();
  QStringList rows = shown();
  std::sort(rows.begin(), rows.end());  // partners come in each engine's collation
  QStringList expected{"甲客户|110||||-20||||", "乙客户|0||||||||"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(rows, expected);
  // What is printed and exported is what the grid shows.
  ASSERT_TRUE(result);
  EXPECT_EQ(result->RecordCount(), 2);
  for (result->MoveFirst(); !result->Eof(); result->MoveNext()) {
    if (result->Value(QStringLiteral("Customer")).toString() != QStringLiteral("甲客户")) continue;
    EXPECT_DOUBLE_EQ(result->Value(QStringLiteral("Days1")).toDouble(), 110);
    EXPECT_TRUE(result->Value(QStringLiteral("Days2")).isNull());
    EXPECT_DOUBLE_EQ(result->Value(QStringLiteral("Days5")).toDouble(), -20);
  }

  ASSERT_TRUE(run(82)) << message.toStdString();
  EXPECT_EQ(shown(), (QStringList{"丙供应商||||150|||||10"}));
}

// A customer renamed since keeps his code: his bills under the former name age under the name
// he has now, in one row; a bill without a code keeps the name it carries.
TEST_P(AnlyAgeTest, ARenamedPartnersBillsAgeUnderHisPresentName) {
  exec(QStringLiteral("INSERT INTO Pub_Customer (ID, Code, Name) VALUES (1, 'K1', '新名')"));
  exec(QStringLiteral("INSERT INTO Pub_Vender (ID, Code, Name) VALUES (1, 'K1', '某供应商')"));
  bill(41, QStringLiteral("XS1"), QStringLiteral("旧名"), QStringLiteral("2024-06-20 09:00:00"), 0, 100, 40);  // 60
  bill(41, QStringLiteral("XS2"), QStringLiteral("新名"), QStringLiteral("2024-06-21 09:00:00"), 0, 50, 0);    // 50
  bill(41, QStringLiteral("XS3"), QStringLiteral("旧名"), QStringLiteral("2024-06-22 09:00:00"), 0, 7, 0);     // no code
  exec(QStringLiteral("UPDATE JXC_IOCK SET CustomerCode='K1' WHERE Code IN ('XS1', 'XS2')"));
  ASSERT_TRUE(run(81)) << message.toStdString();
  QStringList rows = shown();
  std::sort(rows.begin(), rows.end());
  QStringList expected{"新名|110||||||||", "旧名|7||||||||"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(rows, expected);
}

TEST_P(AnlyAgeTest, WithoutBillsTheGridIsEmptiedNotLeftWithTheRowsOfTheRunBefore) {
  bill(41, QStringLiteral("XS1"), QStringLiteral("甲客户"), QStringLiteral("2024-06-20 09:00:00"), 0, 100, 40);
  ASSERT_TRUE(run(81));
  ASSERT_EQ(shown().size(), 1);
  mdlRpt::AnlyArgs a = args(grid_.get());
  a.gridType = 81;
  exec(QStringLiteral("DELETE FROM JXC_IOCK"));
  ASSERT_TRUE(mdlRpt::RunGoodsAnalysis(a)) << a.message.toStdString();
  EXPECT_EQ(shown(), QStringList{});
  ASSERT_TRUE(result);
  EXPECT_EQ(result->RecordCount(), 0);
}

TEST_P(AnlyAgeTest, ABillWithoutADateStopsTheRunWithItsCode) {
  exec(QStringLiteral("INSERT INTO JXC_IOCK (ID, OrderType, Code, Customer, TotalPrice, YSFMoney) "
                      "VALUES (1, 41, 'XS9', '甲客户', 10, 0)"));
  EXPECT_FALSE(run(81));
  EXPECT_TRUE(message.contains(QStringLiteral("XS9"))) << message.toStdString();
  EXPECT_EQ(shown(), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Engines, AnlyAgeTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
