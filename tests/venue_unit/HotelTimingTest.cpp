// The venue unit's timing and display texts on a fixed clock, under the hotel module (17) and
// the hotel-and-rooms module (21): minutes used counted as minute boundaries passed, the warning
// before booked hours run out, the room-map cell and the detail texts.
#include <gtest/gtest.h>

#include "common/ErrorTrap.h"
#include "venue/clsHotel.h"
#include "venue_unit/HotelClock.h"

namespace {

// The texts break their lines with a lone carriage return, without a line feed.
const QChar kCr = QChar(13);

// Joins the pieces into one expected text; a null pointer among them stands for a line break.
QString lines(std::initializer_list<const char*> parts) {
  QString s;
  for (const char* p : parts) s += p ? QString::fromUtf8(p) : QString(kCr);
  return s;
}

// The parameter is the module number handed to HotelClockScope. The expected results do not depend
// on it, so each test must pass in the same way under both modules.
class HotelTimingTest : public ::testing::TestWithParam<qint32> {};

TEST_P(HotelTimingTest, TimeUsedCountsMinuteBoundariesPassed) {
  struct {
    const char* begin;
    const char* now;
    // The kind passed to GetYYTime: 21 splits off the days, 22 and 0 leave them in the hours. From
    // 08:30:00 to 10:45:10 the next day 1575 minute marks pass, which is 1 day 2 hours 15 minutes,
    // or 26 hours 15 minutes.
    qint32 type;
    const char* used;
  } cases[] = {
      {"2024-05-01 08:30:00", "2024-05-02 10:45:10", 21, "1天2小时15分"},
      {"2024-05-01 08:30:00", "2024-05-02 10:45:10", 22, "26小时15分"},
      {"2024-05-01 08:30:00", "2024-05-02 10:45:10", 0, "26小时15分"},
      {"2024-05-01 10:00:59", "2024-05-01 10:01:00", 21, "0天0小时1分"},
      {"2024-05-01 10:00:59", "2024-05-01 10:01:00", 22, "0小时1分"},
      {"2024-05-01 10:00:00", "2024-05-01 10:00:59", 21, ""},
      {"2024-05-01 10:00:30", "2024-05-01 10:00:00", 21, ""},   // a start after now
      {"2024-05-01 23:59:59", "2024-05-03 00:00:00", 21, "1天0小时1分"},
      {"2024-05-01 10:00:00", "2024-05-01 10:05:00", 21, "0天0小时5分"},
      {"2024-05-01 10:00", "2024-05-01 11:00:00", 22, "1小时0分"},  // a start typed without seconds
  };
  // The single second from 10:00:59 to 10:01:00 passes a minute mark and counts as 1 minute. The
  // 59 seconds after 10:00:00 pass none and give an empty text, not a zero.
  for (const auto& c : cases) {
    HotelClockScope clock(QString::fromUtf8(c.now), GetParam());
    clsHotel h;
    h.BeginDate = QString::fromUtf8(c.begin);
    EXPECT_EQ(h.GetYYTime(c.type), QString::fromUtf8(c.used)) << c.begin << " to " << c.now;
  }
}

TEST_P(HotelTimingTest, AnEmptyStartBecomesNowAndAStartThatIsNoDateFails) {
  HotelClockScope clock(QStringLiteral("2024-05-01 10:20:30"), GetParam());
  clsHotel h;
  // The text is empty because no minute has passed, but the call changes the unit: asking for the
  // time used fixes a missing start at the present moment.
  EXPECT_EQ(h.GetYYTime(21), QString());
  EXPECT_EQ(h.BeginDate, QStringLiteral("2024-05-01 10:20:30"));
  h.BeginDate = QStringLiteral("明天");
  EXPECT_THROW(h.GetYYTime(21), VbError);
  EXPECT_THROW(h.HasXHSJ(), VbError);
  h.BeginDate = QStringLiteral("2024-05-01 09:10:00");
  // HasXHSJ counts to the second and puts the days in front when there are some: 09:10:00 to
  // 10:20:30 is 01:10:30, and a start two days earlier gives 2 01:10:30.
  EXPECT_EQ(h.HasXHSJ(), QStringLiteral("01:10:30"));
  h.BeginDate = QStringLiteral("2024-04-29 09:10:00");
  EXPECT_EQ(h.HasXHSJ(), QStringLiteral("2 01:10:30"));
}

TEST_P(HotelTimingTest, OverTimeComesOnTwentyMinutesBeforeTheBookedHoursEnd) {
  HotelClockScope clock(QStringLiteral("2024-05-01 10:00:00"), GetParam());
  clsHotel h;
  h.IsKTV = true;
  h.State = RoomOpen;
  // For a timed room YZDays holds hours, so 2 means that the booked time ends at 12:00.
  h.YZDays = 2;
  h.BeginDate = QStringLiteral("2024-05-01 10:00:00");
  struct {
    const char* now;
    bool over;
  } times[] = {{"2024-05-01 10:00:00", false},
               {"2024-05-01 11:40:59", false},
               {"2024-05-01 11:41:00", true},
               {"2024-05-01 12:30:00", true}};
  // The warning needs fewer than 20 minutes left, counted in minute marks: at 11:40:59, 100 of the
  // 120 are used and 20 are left; at 11:41:00, 101 are used and 19 are left. It stays on after the
  // end.
  for (const auto& t : times) {
    clock.at(QString::fromUtf8(t.now));
    EXPECT_EQ(h.IsOverTime(), t.over) << t.now;
  }
  // Past the booked time, but not a timed room with an open bill and booked hours.
  clock.at(QStringLiteral("2024-05-01 13:00:00"));
  // Each of the three copies breaks one condition and keeps the others, so every condition is
  // shown to be needed by itself.
  clsHotel notTimed = h;
  notTimed.IsKTV = false;
  // This text is no date, so the check also shows that a unit that is not timed is turned away
  // without its start being parsed.
  notTimed.BeginDate = QStringLiteral("not read");
  EXPECT_FALSE(notTimed.IsOverTime());
  clsHotel reserved = h;
  reserved.State = RoomReserved;
  EXPECT_FALSE(reserved.IsOverTime());
  clsHotel noHours = h;
  noHours.YZDays = 0;
  EXPECT_FALSE(noHours.IsOverTime());
}

TEST_P(HotelTimingTest, OnlyUnitsOfTheEntertainmentRoomsAreTimedByHours) {
  EXPECT_FALSE(clsHotel::TimedByHours(GetParam(), 0)) << "hand tokens and rooms count days";
  EXPECT_FALSE(clsHotel::TimedByHours(GetParam(), 1));
  EXPECT_TRUE(clsHotel::TimedByHours(24, 0));
  EXPECT_FALSE(clsHotel::TimedByHours(24, 1));
}

TEST_P(HotelTimingTest, RoomMapCell) {
  HotelClockScope clock(QStringLiteral("2024-05-01 10:00:00"), GetParam());
  clsHotel h;
  h.Code = QStringLiteral("8101");
  h.GroupName = QStringLiteral("标准间");
  // Argument 0 leaves out the group name although it is set; argument 1 adds the state and the
  // group, and for an open room also its kind.
  EXPECT_EQ(h.GetCellText(0), QStringLiteral("8101"));
  EXPECT_EQ(h.GetCellText(1), lines({"8101", nullptr, "可供", nullptr, "标准间"}));
  h.ParentCode = QStringLiteral("8102");
  EXPECT_EQ(h.GetCellText(0), lines({"8101", nullptr, "主:8102"}));
  h.ParentCode.clear();
  h.State = RoomOpen;
  h.Customer = QStringLiteral("张三");
  EXPECT_EQ(h.GetCellText(1), lines({"8101", nullptr, "开单", nullptr, "标准间", nullptr, "张三", nullptr, "全天房"}));
  // HourJF chooses the last line: 0 gave the full-day text above, 1 gives the hourly one. The
  // remark goes between guest and kind, and when it is empty no blank line is left for it.
  h.HourJF = 1;
  h.Remark = QStringLiteral("加床");
  EXPECT_EQ(h.GetCellText(1),
            lines({"8101", nullptr, "开单", nullptr, "标准间", nullptr, "张三", nullptr, "加床", nullptr, "钟点房"}));
  EXPECT_EQ(h.GetCellText(0), lines({"8101", nullptr, "张三", nullptr, "加床"})) << "no room kind without the state";
}

TEST_P(HotelTimingTest, DetailTextsOfRoomsAndTables) {
  HotelClockScope clock(QStringLiteral("2024-05-02 10:45:10"), GetParam());
  clsHotel h;
  h.Code = QStringLiteral("8101");
  h.Customer = QStringLiteral("张三");
  h.PriceDay = 288;
  h.PriceHour = 50;
  h.Price = 230.4;
  h.RoomTel = QStringLiteral("801");
  h.Address = QStringLiteral("八楼");
  h.BeginDate = QStringLiteral("2024-05-01 08:30:00");
  h.YJMoney = 300;
  h.TotalPrice = 518.5;
  h.State = RoomOpen;
  const char* cr = nullptr;
  EXPECT_EQ(h.GetDetailText(21),
            lines({"房间编号:8101", cr, cr, "宾客姓名:张三", cr, "标准单价:288", cr, "折后单价:230.4", cr, cr,
                   "房间电话:801", cr, "所在区域:八楼", cr, cr, "进店时间:2024-05-01 08:30:00", cr,
                   "已用时间:1天2小时15分", cr, cr, "已交押金:300", cr, "应收金额:518.5", cr, cr,
                   "全天房:518.5", cr, cr, "子房间号:", cr}))
      << "without a data file there are no merged units";
  // The test never sets this member: building the text of an open room stores the standard price,
  // here PriceDay, in OriginPrice.
  EXPECT_DOUBLE_EQ(h.OriginPrice, 288);
  // With both flags set the standard price comes from PriceHour, 50 instead of 288. The discounted
  // price is shown as stored, 230.4, and is not worked out anew.
  h.CanHourJF = 1;
  h.HourJF = 1;
  EXPECT_TRUE(h.GetDetailText(0).contains(lines({"标准单价:50", cr, "折后单价:230.4"})));
  EXPECT_TRUE(h.GetDetailText(0).contains(lines({"已用时间:26小时15分", cr, cr})));
  EXPECT_TRUE(h.GetDetailText(0).contains(lines({cr, "钟点计费:518.5", cr, cr})));

  h.State = RoomReserved;
  h.Tel = QStringLiteral("139");
  h.EndDate = QStringLiteral("2024-05-03 12:00:00");
  // An empty hold time still gets its label, with nothing behind it.
  h.RemainTimes.clear();
  EXPECT_EQ(h.GetDetailText(21),
            lines({"房间编号:8101", cr, cr, "预定宾客:张三", cr, cr, "宾客电话:139", cr, cr, "房间电话:801", cr, cr,
                   "所在区域:八楼", cr, cr, "预抵时间:2024-05-01 08:30:00", cr, cr, "预离时间:2024-05-03 12:00:00", cr,
                   cr, "保留时间:", cr, cr}));
  // The guest and the dates are still in the unit, but this state leaves them out. The price is 50
  // because the hourly flags are still set.
  h.State = RoomCleaning;
  EXPECT_EQ(h.GetDetailText(21),
            lines({"房间编号:8101", cr, cr, "标准单价:50", cr, cr, "房间电话:801", cr, cr, "所在区域:八楼", cr, cr}));

  clsHotel t;
  t.Code = QStringLiteral("A01");
  t.MinConsume = 300;
  t.Address = QStringLiteral("大厅");
  t.BeginDate = QStringLiteral("2024-05-02 09:00:00");
  t.TotalPrice = 126.5;
  t.State = RoomOpen;
  // Kind 22 shows the minimum spending in place of the room prices and gives the time used in
  // hours: 09:00:00 to 10:45:10 passes 105 minute marks, 1 hour 45 minutes.
  EXPECT_EQ(t.GetDetailText(22),
            lines({"餐桌编号:A01", cr, cr, "最低消费:300", cr, cr, "所在区域:大厅", cr, cr,
                   "进店时间:2024-05-02 09:00:00", cr, cr, "已用时间:1小时45分", cr, cr, "应收金额:126.5", cr, cr}));
  t.State = RoomReserved;
  t.Customer = QStringLiteral("李四");
  t.Tel = QStringLiteral("138");
  t.RemainTimes = QStringLiteral("2024-05-02 09:30:00");
  EXPECT_EQ(t.GetDetailText(22),
            lines({"餐桌编号:A01", cr, cr, "预定宾客:李四", cr, cr, "宾客电话:138", cr, cr,
                   "预抵时间:2024-05-02 09:00:00", cr, cr, "保留时间:2024-05-02 09:30:00", cr, cr, "最低消费:300", cr,
                   cr, "所在区域:大厅", cr, cr}));
  // The guest, telephone and dates set above remain in the unit; the free state alone keeps them
  // out of the text.
  t.State = RoomFree;
  EXPECT_EQ(t.GetDetailText(22), lines({"餐桌编号:A01", cr, cr, "最低消费:300", cr, cr, "所在区域:大厅", cr, cr}));
}

// Names the runs Module17 and Module21 instead of numbering them, so a failure shows its module.
INSTANTIATE_TEST_SUITE_P(Modules, HotelTimingTest, ::testing::Values(17, 21),
                         [](const ::testing::TestParamInfo<qint32>& i) { return "Module" + std::to_string(i.param); });

}  // namespace
