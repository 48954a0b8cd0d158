/*
 * Checks how range names and report menu keys become a start and an end moment, and how the combo
 * box, panel fields and menu buttons apply them. The period functions are given the current moment
 * as an argument, while the interface calls read it from the clock that the fixture installs, so
 * those tests set gFixedNow first. The accounting ranges also depend on gAccountYear and
 * gAccountPeriod; teardown returns them to 0, where the calendar is used. The last test covers two
 * helpers that need no clock.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include "fields/ControlItems.h"
#include "fields/mdlFieldDateRange.h"
#include "lists/mdlDateRange.h"
#include "support/InstallDbs.h"
#include "support/TempInstall.h"
#include "system/mdlReg.h"

using namespace mdlSystem;

namespace {

QDateTime gFixedNow;
QDateTime FixedNow() { return gFixedNow; }

// The default time is neither midnight nor a full minute, so a result shows whether the time of
// day was dropped or kept.
QDateTime At(int y, int m, int d, int hh = 10, int mm = 30, int ss = 15) {
  return QDateTime(QDate(y, m, d), QTime(hh, mm, ss));
}

class DateRangeTest : public ::testing::Test {
 protected:
  void SetUp() override { SetDateRangeClock(&FixedNow); }
  void TearDown() override {
    SetDateRangeClock(nullptr);
    gAccountYear = gAccountPeriod = 0;
  }
};

}  // namespace

// The last quarter seen from February 2021 lies in the year before. The ranges 所有 and 自定义 end one
// second before the given moment, so 10:30:15 becomes 10:30:14 and midnight falls back to the
// previous day; their start has no time part.
TEST_F(DateRangeTest, RangeNamesAtFixedMoments) {
  struct Case {
    const char* name;
    QDateTime now;
    const char* from;
    const char* end;
  } cases[] = {
      {"上季", At(2021, 2, 10), "2020-10-01 00:00:00", "2020-12-31 23:59:59"},
      {"上季", At(2021, 8, 31), "2021-04-01 00:00:00", "2021-06-30 23:59:59"},
      {"上年", At(2021, 1, 1), "2020-01-01 00:00:00", "2020-12-31 23:59:59"},
      // 2024-06-03 is a Monday, 2024-06-09 a Sunday.
      {"本周至今", At(2024, 6, 3), "2024-06-03 00:00:00", "2024-06-03 23:59:59"},
      {"本周至今", At(2024, 6, 9), "2024-06-03 00:00:00", "2024-06-09 23:59:59"},
      {"本月至今", At(2024, 2, 29), "2024-02-01 00:00:00", "2024-02-29 23:59:59"},
      {"本年至今", At(2023, 12, 31), "2023-01-01 00:00:00", "2023-12-31 23:59:59"},
      {"所有", At(2024, 5, 6, 0, 0, 0), "1900-01-01", "2024-05-05 23:59:59"},
      {"自定义", At(2024, 5, 6), "1900-01-01", "2024-05-06 10:30:14"},
      // No accounting period set: the calendar month and year stand in.
      {"会计本期", At(2024, 12, 5), "2024-12-01 00:00:00", "2024-12-31 23:59:59"},
      {"会计上期", At(2024, 1, 5), "2023-12-01 00:00:00", "2023-12-31 23:59:59"},
      {"会计本季", At(2024, 11, 5), "2024-10-01 00:00:00", "2024-12-31 23:59:59"},
      {"会计上季", At(2024, 2, 5), "2023-10-01 00:00:00", "2023-12-31 23:59:59"},
      {"会计本年", At(2024, 2, 5), "2024-01-01 00:00:00", "2024-12-31 23:59:59"},
      {"会计上年", At(2024, 2, 5), "2023-01-01 00:00:00", "2023-12-31 23:59:59"},
  };
  for (const Case& c : cases) {
    const DatePeriod p = DateRangePeriod(QString::fromUtf8(c.name), c.now);
    EXPECT_EQ(p.from, c.from) << c.name << " " << c.now.toString().toStdString();
    EXPECT_EQ(p.end, c.end) << c.name << " " << c.now.toString().toStdString();
  }
}

TEST_F(DateRangeTest, AccountingRangesFollowASetPeriod) {
  gAccountYear = 2019;
  // Period 12 of 2019 decides the result although the moment passed in is in March 2024.
  gAccountPeriod = 12;
  EXPECT_EQ(DateRangePeriod("会计本期", At(2024, 3, 3)).end, "2019-12-31 23:59:59");
  // The quarter ranges take today's calendar year with the period's quarter.
  EXPECT_EQ(DateRangePeriod("会计本季", At(2024, 3, 3)).from, "2024-10-01 00:00:00");
  // The period before the first one is December of the previous year: 2019 and 1 lead to 2018-12.
  gAccountPeriod = 1;
  EXPECT_EQ(DateRangePeriod("会计上期", At(2024, 3, 3)).from, "2018-12-01 00:00:00");
}

TEST_F(DateRangeTest, UnknownRangeRaisesBeforeAnyFieldIsWritten) {
  EXPECT_THROW(DateRangePeriod("明年", At(2024, 1, 1)), VbError);
  // The trailing space alone makes this an unknown name.
  EXPECT_THROW(DateRangePeriod("本年至今 ", At(2024, 1, 1)), VbError);  // compared exactly
}

TEST_F(DateRangeTest, ComboFillAndPanelFields) {
  gFixedNow = At(2024, 3, 15);
  QWidget host;
  ControlItems panel;
  panel.SetForm(&host);
  auto* start = new QLineEdit(&host);
  start->setObjectName("billdatestart");
  auto* end = new QLineEdit(&host);
  end->setObjectName("billdateend");
  panel.Add(start, {}, "billdatestart");
  panel.Add(end, {}, "billdateend");

  QComboBox cmb;
  // An entry that is there beforehand shows that filling appends: one old entry and four ranges
  // make five.
  cmb.addItem("old");
  FillDateRangeCombo(&cmb);
  ASSERT_EQ(cmb.count(), 5);  // not cleared
  EXPECT_EQ(cmb.itemText(1), "所有");
  EXPECT_EQ(cmb.itemData(3).toInt(), 2);
  EXPECT_EQ(cmb.itemText(4), "自定义");
  // The custom range carries no item data, unlike the entry for the current month at index 3.
  EXPECT_FALSE(cmb.itemData(4).isValid());

  cmb.setCurrentIndex(3);  // 本月至今
  SetDateRange(&panel, &cmb, "billdatestart", "billdateend");
  EXPECT_EQ(start->text(), "2024-03-01 00:00:00");
  EXPECT_EQ(end->text(), "2024-03-15 23:59:59");

  cmb.setCurrentIndex(0);  // not a range name: raises, fields keep their text
  // Entry 0 is the text "old". The period has to be worked out before either field is written, or
  // one could change without the other.
  EXPECT_THROW(SetDateRange(&panel, &cmb, "billdatestart", "billdateend"), VbError);
  EXPECT_EQ(start->text(), "2024-03-01 00:00:00");
}

// A day starting at 08:00 runs to 07:59:59 on the next date, which moves both ends of daycur and
// DayPre. With thisweek only the end moves, and with lastweek neither does. The key week means the
// seven days up to today, January 4 to 10, while thisweek begins on Monday the 8th. Keys match
// regardless of case, as DayPre shows.
TEST_F(DateRangeTest, ReportMenuPeriods) {
  const QDateTime wed = At(2024, 1, 10);  // a Wednesday in January
  struct Case {
    const char* key;
    const char* dayStart;
    const char* from;
    const char* end;
  } cases[] = {
      {"daycur", "08:00:00", "2024-01-10 08:00:00", "2024-01-11 07:59:59"},
      {"DayPre", "08:00:00", "2024-01-09 08:00:00", "2024-01-10 07:59:59"},
      {"dayprepre", "00:00:00", "2024-01-08 00:00:00", "2024-01-08 23:59:59"},
      {"daythree", "00:00:00", "2024-01-08 00:00:00", "2024-01-10 23:59:59"},
      {"thisweek", "08:00:00", "2024-01-08 00:00:00", "2024-01-11 07:59:59"},
      {"lastweek", "08:00:00", "2024-01-01 00:00:00", "2024-01-07 23:59:59"},
      {"week", "00:00:00", "2024-01-04 00:00:00", "2024-01-10 23:59:59"},
      {"monthcur", "00:00:00", "2024-01-01 00:00:00", "2024-01-10 23:59:59"},
      {"monthone", "00:00:00", "2023-12-01 00:00:00", "2023-12-31 23:59:59"},
      {"halfyear", "00:00:00", "2024-01-01 00:00:00", "2024-06-30 23:59:59"},
      {"halfyearnext", "00:00:00", "2024-07-01 00:00:00", "2024-12-31 23:59:59"},
      {"halfyearnext", "08:00:00", "2024-07-01 08:00:00", "2025-01-01 07:59:59"},
      {"year", "00:00:00", "2024-01-01 00:00:00", "2024-01-10 23:59:59"},
      {"alldate", "00:00:00", "2000-01-01 00:00:00", "2024-01-10 23:59:59"},
  };
  for (const Case& c : cases) {
    const DatePeriod p = ReportMenuPeriod(c.key, wed, c.dayStart);
    EXPECT_EQ(p.from, c.from) << c.key << " " << c.dayStart;
    EXPECT_EQ(p.end, c.end) << c.key << " " << c.dayStart;
  }
  // Here an unknown key raises; the click handler in the next test logs it instead.
  EXPECT_THROW(ReportMenuPeriod("onemonth", wed, "00:00:00"), VbError);
}

TEST_F(DateRangeTest, MenuClickReadsDayStartAndLogsUnknownKeys) {
  TempInstall install;
  testdb::InitProgramRegKeys();
  gFixedNow = At(2024, 1, 10);
  // The click handler is not given the start of the day; it reads this saved setting, so it must
  // be stored before the click.
  ASSERT_TRUE(mdlReg::SaveSettingValue("DayTimeStart", "08:00:00"));
  QToolButton button;
  InitReportDateMenu(&button, kReportMenuDate);
  QDateTimeEdit from, to;
  TbrButtonMenuClick(button.menu()->actions().at(0), &from, &to);  // daycur
  EXPECT_EQ(from.dateTime(), At(2024, 1, 10, 8, 0, 0));
  EXPECT_EQ(to.dateTime(), At(2024, 1, 11, 7, 59, 59));

  std::vector<ErrorRecord> errors;
  ErrorRecorder rec(errors);
  QAction other("x");
  // The object name of the action is the key, not its visible text.
  other.setObjectName("onemonth");
  TbrButtonMenuClick(&other, &from, &to);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].source, "mdlSystem");
  EXPECT_EQ(errors[0].procedure, "TbrButtonMenuClick");
  // Both pickers were filled by the first click, and the unknown key must not disturb them.
  EXPECT_EQ(from.dateTime(), At(2024, 1, 10, 8, 0, 0));  // kept
}

TEST_F(DateRangeTest, MenuIsBuiltOncePerKindAndPlanMenuAlways) {
  QToolButton button;
  InitReportDateMenu(&button, kReportMenuDate);
  ASSERT_NE(button.menu(), nullptr);
  QMenu* menu = button.menu();
  ASSERT_EQ(menu->actions().size(), 13);
  EXPECT_EQ(menu->actions().at(12)->objectName(), "alldate");
  EXPECT_EQ(menu->actions().at(12)->text(), "建账至今");
  // The Tag property records which menu the button holds: 1 for the date menu, 2 for the plan
  // menu.
  EXPECT_EQ(button.property("Tag").toInt(), 1);
  // Kept to compare by address: a rebuilt menu would have new action objects even if the texts
  // were equal.
  QAction* first = menu->actions().at(0);
  // The other date kind shares the date menu, so nothing is built again.
  InitReportDateMenu(&button, kReportMenuDateOther);
  EXPECT_EQ(button.menu()->actions().at(0), first);  // not rebuilt

  InitReportDateMenu(&button, kReportMenuPlan);
  ASSERT_EQ(button.menu()->actions().size(), 4);
  EXPECT_EQ(button.menu()->actions().at(3)->text(), "一年内付款计划");
  EXPECT_EQ(button.property("Tag").toInt(), 2);
  InitReportDateMenu(&button, kReportMenuDate);  // back to the date menu
  EXPECT_EQ(button.menu()->actions().size(), 13);

  // A kind that is neither date nor plan removes the menu and returns the button to the delayed
  // popup mode.
  InitReportDateMenu(&button, 7);
  EXPECT_EQ(button.menu(), nullptr);
  EXPECT_EQ(button.popupMode(), QToolButton::DelayedPopup);
}

TEST(DateRangeHelpersTest, QuarterFirstMonthAndServerSql) {
  // Indexed by month: 1 to 12 give the first month of their quarter, and 0 and 13 at the ends are
  // out of range and give 0.
  const int expected[] = {0, 1, 1, 1, 4, 4, 4, 7, 7, 7, 10, 10, 10, 0};
  for (int m = 0; m <= 13; ++m) EXPECT_EQ(GetQuarterFirstMonth(m), expected[m]) << m;
  EXPECT_EQ(GetQuarterFirstMonth(-1), 0);

  // A replaced "now()" is not taken apart again by the "date()" rule; a "getdate()" already
  // there stays as it is.
  QString sql = "Select * From T Where d>#2024-01-02# And e<now() And f<Now() And g=date()+time() "
                "And h<getdate() And i=mydate()";
  // Names are compared exactly and as whole words, so Now() with a capital and mydate() stay,
  // while date() and time() both become getdate(). Date literals change from # to single quotes.
  const QString out = ToServerDateSql(sql);
  EXPECT_EQ(out, "Select * From T Where d>'2024-01-02' And e<getdate() And f<Now() And "
                 "g=getdate()+getdate() And h<getdate() And i=mydate()");
  // The argument is rewritten in place as well as returned.
  EXPECT_EQ(sql, out);
}
