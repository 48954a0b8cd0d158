// The venue analyses on both engines over the history of HotelAnlyFixture: guests by source and
// rooms by type with the figures for the print, the ranking of items and payment modes, the
// stays of a day and the year against the year before. The figures below are worked out by hand
// from the fixture's rows.
#include <algorithm>

#include "platform/db/DataLink.h"
#include "reports_anlyhotel/HotelAnlyFixture.h"
#include "system/mdlDbUtil.h"

using mdlRpt::AnlyArgs;

namespace {

const QStringList kHotelOccKeys = {"Name",   "MonFJS", "MonSJSR",     "MonPerPrice", "MonKFL",
                                   "DayFJS", "DaySJSR", "DayPerPrice", "DayKFL"};
const QStringList kHotelRankKeys = {"Name", "SumCount", "SumJZ", "SumYHMoney", "SumPrice"};

// Rows whose order the engines' collations decide, sorted; the rows from `fixed` on stay put.
QStringList HotelSortedHead(QStringList rows, int fixed) {
  std::sort(rows.begin(), rows.begin() + std::min<int>(fixed, rows.size()));
  return rows;
}

}  // namespace

class HotelAnlyTest : public HotelAnlyFixture {
 protected:
  HotelAnlyTest() : HotelAnlyFixture(QStringLiteral("qx_anlyhotel")) {}
};

// 10 March 2024, one day. Month to date: 1 to 10 March, so the month rates divide by rooms x 10.
// Ended stays of the month: ZD001 散客 400, ZD002 协议单位 600, ZD003 散客 200, ZD004 O'Neil旅行社
// 300, ZD007 散客 800 (ZD006 ended in February); of the day: ZD002, ZD003, ZD004, ZD007.
TEST_P(HotelAnlyTest, GuestsBySourceRoomsByTypeAndTheFiguresForThePrint) {
  writeHistory();
  FlexGrid* g = makeGrid(kHotelOccKeys, kHotelOccKeys.mid(1));
  AnlyArgs a = args(g);
  ASSERT_TRUE(mdlRpt::RunGoodsAnalysis(a)) << a.message.toStdString();

  // 5 rooms: 散客 3 stays this month -> 3 x 100 / (5 x 10) = 6 %; 2 today -> 2 x 100 / 5 = 40 %.
  // The source with a quote in its name gets its day's figures like any other.
  const QStringList guests = {"O'Neil旅行社|1|300|300|2|1|300|300|20", "协议单位|1|600|600|2|1|600|600|20",
                              "散客|3|1400|466.6667|6|2|1000|500|40", "合计|5|2300|460|10|4|1900|475|80"};
  EXPECT_EQ(HotelSortedHead(resultRows(kHotelOccKeys), 3), HotelSortedHead(guests, 3));
  EXPECT_EQ(shown().size(), 4);
  EXPECT_EQ(shown().last().section(QLatin1Char('|'), 0, 0), QStringLiteral("合计"));

  // Room types: 标准间 3 rooms, 豪华间 2, 套房 none (counts as one). A type's day rate divides by
  // its rooms and its name gets them. Hourly rooms and extra beds follow the total, outside it,
  // their rates over all 5 rooms.
  result.reset();
  const QString rooms = mdlSystem::WorkTableName(QLatin1String(mdlRpt::kHotelRoomTable), QString());
  result = gSys.DB->OpenRs(QStringLiteral("Select * From ") + rooms + QStringLiteral(" Order By RowNo"));
  const QStringList byType = {"套房(1)|1|800|800|10|1|800|800|100", "标准间(3)|2|600|300|6.6667|1|200|200|33.3333",
                              "豪华间(2)|2|900|450|10|2|900|450|100", "合计|5|2300|460|10|4|1900|475|80",
                              "加床费|1|50|50|2|1|50|50|20", "钟点房|2|180|90|4|1|100|100|20"};
  QStringList got = HotelSortedHead(resultRows(kHotelOccKeys), 3);
  std::sort(got.begin() + 4, got.end());
  EXPECT_EQ(got, HotelSortedHead(byType, 3));

  // The figures: rooms by state (the two free-room figures are the same count), reservations,
  // stays, guests by sex and party size billed that day, one area key for the one listed area
  // billed that day (火星 has none, 国内 was billed earlier: no key).
  const QVariantMap expected = {{"dxf", 1.0},  {"ksf", 2.0},  {"kzf", 2.0},    {"zfjs", 5},    {"ttyd", 1.0},
                                {"skyd", 1.0}, {"ydwd", 2.0}, {"qxyd", 1.0},   {"ydrz", 1.0},  {"skrz", 5.0},
                                {"lzrs", 2.0}, {"zzd", 2.0},  {"yuqld", 1.0},  {"tqld", 1.0},  {"yanqld", 0.0},
                                {"ldzs", 4.0}, {"nanbk", 2.0}, {"nvbk", 1.0},  {"onebk", 1.0}, {"twobk", 2.0},
                                {"threebk", 0.0}, {"dqom", 1.0}};
  EXPECT_EQ(extra.keys(), expected.keys());
  for (auto it = expected.begin(); it != expected.end(); ++it)
    EXPECT_EQ(extra.value(it.key()).toDouble(), it.value().toDouble()) << it.key().toStdString();
  EXPECT_EQ(extra.value(QStringLiteral("zfjs")).typeId(), QMetaType::Int);

  // The rows are the connection's own: the data file's table stays empty.
  EXPECT_EQ(num(QStringLiteral("Select Count(*) From Anly_Hotel_BKLY")), 0);
  EXPECT_EQ(num(QStringLiteral("Select Count(*) From Anly_Hotel_FJLX")), 0);
}

// The condition is lower-cased as a whole (quoted values too, matched without case) and joined
// after two blanks when it begins with "and", else after " and ". It also narrows the hourly
// rooms and extra beds, so it names columns the stays and their lines share.
TEST_P(HotelAnlyTest, TheConditionNarrowsTheGroups) {
  writeHistory();
  struct Case {
    const char* condition;
    QStringList rows;
  } cases[] = {
      {"  AND Customer='客人ZD004'", {"O'Neil旅行社|1|300|300|2|1|300|300|20", "合计|1|300|300|2|1|300|300|20"}},
      {"BillCode In ('zd002','Zd004')", {"协议单位|1|600|600|2|1|600|600|20", "O'Neil旅行社|1|300|300|2|1|300|300|20",
                              "合计|2|900|450|4|2|900|450|40"}},
  };
  for (const Case& c : cases) {
    FlexGrid* g = makeGrid(kHotelOccKeys, kHotelOccKeys.mid(1));
    AnlyArgs a = args(g);
    a.condition = QString::fromUtf8(c.condition);
    ASSERT_TRUE(mdlRpt::RunGoodsAnalysis(a)) << c.condition << ": " << a.message.toStdString();
    EXPECT_EQ(HotelSortedHead(resultRows(kHotelOccKeys), c.rows.size() - 1), HotelSortedHead(c.rows, c.rows.size() - 1))
        << c.condition;
  }
}

// A statement that cannot run stops the analysis: the window gets the message, no rows and no
// figures, never the rows written before the failure.
TEST_P(HotelAnlyTest, AFailedStatementStopsWithAMessageAndNoRows) {
  writeHistory();
  FlexGrid* g = makeGrid(kHotelOccKeys, kHotelOccKeys.mid(1));
  AnlyArgs a = args(g);
  ASSERT_TRUE(mdlRpt::RunGoodsAnalysis(a)) << a.message.toStdString();
  ASSERT_FALSE(shown().isEmpty());
  exec(QStringLiteral("Drop Table Hotel_YDGL"));
  extra.clear();
  a = args(g);
  EXPECT_FALSE(mdlRpt::RunGoodsAnalysis(a));
  EXPECT_TRUE(a.message.startsWith(QStringLiteral("统计失败"))) << a.message.toStdString();
  EXPECT_TRUE(shown().isEmpty()) << shown().join(',').toStdString();
  EXPECT_FALSE(result);
  EXPECT_TRUE(extra.isEmpty());

  // A date that is no date never reaches a statement.
  a = args(g, "2024-13-45");
  EXPECT_FALSE(mdlRpt::RunGoodsAnalysis(a));
  EXPECT_EQ(a.message, QStringLiteral("日期无效：2024-13-45"));
}

// No ended stay in the period: both tables hold only their total row, all zeros.
TEST_P(HotelAnlyTest, APeriodWithoutStaysGivesOnlyTheTotalRow) {
  writeHistory();
  FlexGrid* g = makeGrid(kHotelOccKeys, kHotelOccKeys.mid(1));
  AnlyArgs a = args(g, "2023-06-01 00:00:00", "2023-06-30 23:59:59");
  ASSERT_TRUE(mdlRpt::RunGoodsAnalysis(a)) << a.message.toStdString();
  EXPECT_EQ(resultRows(kHotelOccKeys), QStringList{"合计|0|0|0|0|0|0|0|0"});
}

// Items of the stays ended that day (ZD002, ZD003, ZD004, ZD007) and the payments of that day
// but the cancelled one, each ranked by the amount charged; the discount is list value minus
// amount charged. A payment without a settlement state counts.
TEST_P(HotelAnlyTest, ItemsAndPaymentModesAreRankedByTakings) {
  writeHistory();
  FlexGrid* g = makeGrid(kHotelRankKeys, kHotelRankKeys.mid(1));
  AnlyArgs a = args(g);
  a.gridType = 2147;
  ASSERT_TRUE(mdlRpt::RunGoodsAnalysis(a)) << a.message.toStdString();
  // 支票 780, 信用卡 600 + 100 (650 + 120 listed), 现金 236 (240 listed); 现金 100 cancelled.
  EXPECT_EQ(resultRows(kHotelRankKeys), (QStringList{"支票|1|800|20|780", "信用卡|2|770|70|700", "现金|1|240|4|236",
                                                     "合计|4|1810|94|1716"}));
  EXPECT_EQ(shown().size(), 4);

  // 房费 2 x 320 + 200 + 800 listed, 600 + 200 + 800 charged; 啤酒 4 x 10 listed, 36 charged.
  result = gSys.DB->OpenRs(QStringLiteral("Select * From ") +
                           mdlSystem::WorkTableName(QLatin1String(mdlRpt::kHotelItemTable), QString()) +
                           QStringLiteral(" Order By RowNo"));
  EXPECT_EQ(resultRows(kHotelRankKeys), (QStringList{"房费|3|1640|40|1600", "钟点房|1|100|0|100", "加床费|1|50|0|50",
                                                     "啤酒|1|40|4|36"}));

  // Nothing in the period: no items, and the payments' total row of zeros.
  a = args(g, "2023-06-01 00:00:00", "2023-06-30 23:59:59");
  a.gridType = 2147;
  ASSERT_TRUE(mdlRpt::RunGoodsAnalysis(a)) << a.message.toStdString();
  EXPECT_EQ(resultRows(kHotelRankKeys), QStringList{"合计|0|0|0|0"});
  EXPECT_EQ(num(QStringLiteral("Select Count(*) From ") +
                mdlSystem::WorkTableName(QLatin1String(mdlRpt::kHotelItemTable), QString())),
            0);
}

// The stays of a day: room fees of the stays opened that day (新开房) and of those opened before
// and not ended before the day began (续住房), and that day's goods per stay. A stay over
// midnight is counted on both days; one opened at the day's very start is new, listed once.
TEST_P(HotelAnlyTest, TheStaysOfADay) {
  writeHistory();
  const QStringList keys = {"Code", "BillCode", "MemoF", "KFAmount", "SumAmount", "SumPrice"};
  FlexGrid* g = makeGrid(keys, keys.mid(3));
  AnlyArgs a = args(g);
  a.gridType = 2156;
  a.showZJ = 1;
  ASSERT_TRUE(mdlRpt::RunGoodsAnalysis(a)) << a.message.toStdString();
  QStringList got = resultRows(keys, 3);
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (QStringList{"102|ZD003|商品消费|0|4|36", "102|ZD003|续住房|1|0|200", "102|ZD005|新开房|1|0|180",
                              "201|ZD002|续住房|1|0|600", "202|ZD004|新开房|1|0|100", "301|ZD007|续住房|1|0|800"}));
  // The grid sums them: 5 rooms, 1916.
  ASSERT_EQ(shown().size(), 7);
  EXPECT_EQ(shown().last(), QStringLiteral("合计：|||5|4|1916"));

  // The day before: ZD003, opened that evening, is new there.
  a = args(g, "2024-03-09 00:00:00", "2024-03-09 23:59:59");
  a.gridType = 2156;
  ASSERT_TRUE(mdlRpt::RunGoodsAnalysis(a)) << a.message.toStdString();
  got = resultRows(keys, 3);
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (QStringList{"102|ZD003|新开房|1|0|200", "201|ZD002|商品消费|0|1|50", "201|ZD002|续住房|1|0|600",
                              "301|ZD007|新开房|1|0|800"}));
}

// Each month of 2024 against 2023. March 2024: 7 room-fee rows (ZD001 2 nights 400 and an hour
// 80, ZD002 2 nights 600, ZD003 200, ZD004 an hour 100, ZD005 180, ZD007 800): 2360 over 9
// units, 262.2222 a unit, occupancy 7 / (5 rooms x 31 days); all consumption 2360 + 50 + 36.
TEST_P(HotelAnlyTest, TheYearAgainstTheYearBefore) {
  writeHistory();
  line("ZD009", "房费", 1, 3, 150, 450, "2023-03-15 12:00:00");
  line("ZD009", "矿泉水", 0, 2, 10, 20, "2023-12-31 23:00:00");
  line("ZD010", "房费", 1, 1, 100, 100, "2025-01-01 00:00:00");
  const QStringList keys = {"MonthEx", "SumFJS", "SumKFL", "SumFJFY", "PerPrice", "SumPrice",
                            "SumFJSPre", "SumKFLPre", "SumFJFYPre", "PerPricePre", "SumPricePre"};
  FlexGrid* g = makeGrid(keys, keys);
  AnlyArgs a = args(g);
  ASSERT_TRUE(mdlRpt::AnlyHotelYearOf(a, 2024)) << a.message.toStdString();
  QStringList expected;
  for (int m = 1; m <= 12; ++m) expected << QStringLiteral("%1|0|0|0|0|0|0|0|0|0|0").arg(m);
  expected[2] = QStringLiteral("3|7|0.0452|2360|262.2222|2446|1|0.0065|450|150|450");
  expected[11] = QStringLiteral("12|0|0|0|0|0|0|0|0|0|20");
  EXPECT_EQ(resultRows(keys), expected);
  EXPECT_EQ(shown().size(), 12);

  // Without rooms the occupancy divides by one room.
  exec(QStringLiteral("Delete From Hotel"));
  a = args(g);
  ASSERT_TRUE(mdlRpt::AnlyHotelYearOf(a, 2024)) << a.message.toStdString();
  EXPECT_EQ(resultRows(keys).value(2), QStringLiteral("3|7|0.2258|2360|262.2222|2446|1|0.0323|450|150|450"));
}

INSTANTIATE_TEST_SUITE_P(Engines, HotelAnlyTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

// The statistics window runs the four venue entries through the analyses' dispatch.
TEST(HotelAnlyDispatch, TheVenueGridTypesAreAnalyses) {
  for (qint32 t : {2146, 2147, 2150, 2156}) {
    EXPECT_TRUE(mdlRpt::IsGoodsAnalysis(t)) << t;
    EXPECT_NE(mdlRpt::HotelAnalysisFor(t), nullptr) << t;
  }
  EXPECT_EQ(mdlRpt::HotelAnalysisFor(2148), nullptr);
}
