// The equipment, asset and user procedures on both engines: plan dates at month ends, the use
// state, running-time plans, usage roll-ups, cost sums, asset summaries and balances, two
// connections' work tables, the placeholder log rows.
#include <gtest/gtest.h>

#include "common/Vb.h"
#include "lists/mdlDateRange.h"
#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "reports/mdlEquip.h"
#include "reports/mdlEquipCost.h"
#include "support/EngineDb.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "support/TempInstall.h"
#include "system/SysGlobals.h"

namespace {

// The time that EquipNow reports. A test assigns it and then installs EquipNow as the clock, so
// results that depend on today stay the same on any day the test runs.
QDateTime gEquipNow;
QDateTime EquipNow() { return gEquipNow; }

}  // namespace

// Fixture for tests that run once on the file engine and once on the server engine. Each test gets
// a temporary installation and an engine data file, and reaches the data through gSys.DB, as the
// procedures under test do.
class EquipProcTest : public ::testing::TestWithParam<Engine> {
 protected:
  // The order counts: the globals are cleared first, then the system database and the engine's
  // data file are opened, and only then can exec insert rows, because it works on gSys.DB.
  void SetUp() override {
    ResetSysGlobals();
    testdb::OpenSysDb(install);
    QX_OPEN_ENGINE_DATA_FILE(file, GetParam(), QStringLiteral("qx_equip"));
    gSoftID = 17;
    gSys.UserName = QStringLiteral("Admin");
    gSys.UserID = 1;
    // Items 1 to 3 all start as 完好. Several tests build on exactly these three, such as the
    // December run that expects three month rows.
    for (int id : {1, 2, 3})
      exec(QStringLiteral("Insert Into EquipMent (ID, Code, Name, XHType, UseState) Values (%1, 'E%1', 'Item%1', 'X', '完好')").arg(id));
  }
  // The clock is set outside the fixture and would outlast the test, so it is put back here for
  // every test, including those that never replaced it.
  void TearDown() override {
    mdlSystem::SetDateRangeClock(nullptr);
    ResetSysGlobals();
  }
  void exec(const QString& sql) { testdb::Exec(*gSys.DB, sql); }
  // Returns the first column of the first row. A query that cannot be opened is recorded as a
  // failure but does not stop the test; the result is then a null variant, the same as for a query
  // without rows.
  QVariant value(const QString& sql) {
    RecordsetPtr rs = gSys.DB->OpenRs(sql);
    EXPECT_TRUE(rs) << gSys.DB->LastError().toStdString();
    return rs && !rs->Eof() ? rs->Value(0) : QVariant();
  }
  // A null value and a missing row both come back as 0.
  double num(const QString& sql) { return value(sql).toDouble(); }
  // Drops the time of day so dates compare as text; a null date gives an empty string.
  QString day(const QString& sql) { return value(sql).toDateTime().toString(QStringLiteral("yyyy-MM-dd")); }

  TempInstall install;
  EngineDataFile file;
};

// UpdatJHAllByID stores the done date in DateL, adds the period to it for DateN, and sets JHState
// from where DateN lies against the clock. With the clock at 30 November 2020, a next date in the
// past gives 2, one five days ahead gives 5 and one three months ahead gives 6.
TEST_P(EquipProcTest, ExecutedPlansMoveOnByCalendarMonthsAndYears) {
  gEquipNow = QDateTime(QDate(2020, 11, 30), QTime(9, 0));
  mdlSystem::SetDateRangeClock(&EquipNow);
  struct Case {
    int id;
    double period;
    const char* unit;
    const char* done;
    const char* next;
    int state;
  } cases[] = {
      {1, 3, "月", "2020-11-30", "2021-02-28", 6},  // 31 Jan + 1 month style clamping
      {2, 1, "月", "2020-01-31", "2020-02-29", 2},
      {3, 1, "年", "2020-02-29", "2021-02-28", 6},
      {4, 10, "日", "2020-11-25", "2020-12-05", 5},
  };
  // The rows go in without DateL and DateN, so the dates checked below can only come from the
  // call. Adding three months to 30 November would give 30 February and is cut back to the 28th;
  // 29 February plus a year also lands on the 28th, and 25 November plus ten days crosses into 5
  // December.
  for (const Case& c : cases)
    exec(QStringLiteral("Insert Into Equip_WXJH (ID, ObjID, JHType, JHState, Period, PeriodUnit) Values (%1, 1, 0, 1, %2, '%3')")
             .arg(c.id).arg(c.period).arg(QString::fromUtf8(c.unit)));
  for (const Case& c : cases) {
    ASSERT_TRUE(mdlRpt::UpdatJHAllByID(QStringLiteral("Equip_WXJH"), QLatin1String(c.done), c.id));
    EXPECT_EQ(day(QStringLiteral("Select DateN From Equip_WXJH Where ID=%1").arg(c.id)), QLatin1String(c.next)) << c.id;
    EXPECT_EQ(day(QStringLiteral("Select DateL From Equip_WXJH Where ID=%1").arg(c.id)), QLatin1String(c.done)) << c.id;
    EXPECT_EQ(num(QStringLiteral("Select JHState From Equip_WXJH Where ID=%1").arg(c.id)), c.state) << c.id;
  }
  // An ended plan stays as it is; a unit without dates is refused, and said so.
  exec(QStringLiteral("Insert Into Equip_WXJH (ID, ObjID, JHType, JHState, Period, PeriodUnit, DateN) Values (5, 1, 0, 0, 1, '月', '2020-01-01 00:00:00')"));
  // Plan 6 counts in kilometres, from which no calendar date can be worked out.
  exec(QStringLiteral("Insert Into Equip_WXJH (ID, ObjID, JHType, JHState, Period, PeriodUnit) Values (6, 1, 0, 1, 500, '公里')"));
  ModalDriver modal;
  // The answer must be in place before the call, because the refusal comes up as a modal box
  // inside it.
  modal.answer(QStringLiteral("公里"), vbOK, ModalDriver::Contains);
  // An ended plan (JHState 0) counts as success although nothing is written, in contrast to the
  // refused unit below, which returns false.
  EXPECT_TRUE(mdlRpt::UpdatJHAllByID(QStringLiteral("Equip_WXJH"), QStringLiteral("2020-11-30"), 5));
  EXPECT_EQ(day(QStringLiteral("Select DateN From Equip_WXJH Where ID=5")), QStringLiteral("2020-01-01"));
  EXPECT_FALSE(mdlRpt::UpdatJHAllByID(QStringLiteral("Equip_WXJH"), QStringLiteral("2020-11-30"), 6));
  // The refusal must leave the row without a next date rather than with a made-up one.
  EXPECT_TRUE(value(QStringLiteral("Select DateN From Equip_WXJH Where ID=6")).isNull());
}

// For plans of JHType 1, UndateJHState weighs the running hours since the last repair against the
// period. Item 1 ran 520 hours after its repair ended on 2 June, which is over 500, so its plan
// goes from 1 to 7. Item 2 has 480 hours and goes back from 7 to 1, so the state is worked out
// anew and not merely raised. Plan 3 is ended and keeps 0 despite the 520 hours.
TEST_P(EquipProcTest, RunningTimePlansFollowTheHoursAndStayEndedOnceEnded) {
  exec(QStringLiteral("Insert Into Equip_WX (ID, ObjID, WXType, WXDate, WXEndDate) Values (1, 1, '大修', '2020-06-01 00:00:00', '2020-06-02 00:00:00')"));
  exec(QStringLiteral("Insert Into Equip_YX (ID, ObjID, DateL, DateN, Period) Values (1, 1, '2020-05-01 00:00:00', '2020-05-02 00:00:00', 900)"));
  exec(QStringLiteral("Insert Into Equip_YX (ID, ObjID, DateL, DateN, Period) Values (2, 1, '2020-07-01 00:00:00', '2020-07-02 00:00:00', 520)"));
  exec(QStringLiteral("Insert Into Equip_YX (ID, ObjID, DateL, DateN, Period) Values (3, 2, '2020-07-01 00:00:00', '2020-07-02 00:00:00', 480)"));
  struct Case {
    int id, obj, state, expected;
  } cases[] = {{1, 1, 1, 7}, {2, 2, 7, 1}, {3, 1, 0, 0}};  // item 2 never repaired: from 1900
  for (const Case& c : cases)
    exec(QStringLiteral("Insert Into Equip_WXJH (ID, ObjID, JHType, JHState, Period, PeriodUnit) Values (%1, %2, 1, %3, 500, '小时')")
             .arg(c.id).arg(c.obj).arg(c.state));
  for (const Case& c : cases) {
    ASSERT_TRUE(mdlRpt::UndateJHState(QStringLiteral("Equip_WXJH"), c.id));
    EXPECT_EQ(num(QStringLiteral("Select JHState From Equip_WXJH Where ID=%1").arg(c.id)), c.expected) << c.id;
  }
  // Hours that cannot be read are a failure, never 0 hours ("有效").
  exec(QStringLiteral("Drop Table Equip_YX"));
  ModalDriver modal;
  modal.answer(QStringLiteral("计划状态更新没有完成"), vbOK, ModalDriver::Contains);
  EXPECT_FALSE(mdlRpt::UndateJHState(QStringLiteral("Equip_WXJH"), 1));
  // 7 is what the loop above stored. Taking the unreadable hours as 0 would have given 1, as for
  // item 2 with its 480 hours.
  EXPECT_EQ(num(QStringLiteral("Select JHState From Equip_WXJH Where ID=1")), 7);
}

// Covers the use state first, then the maintenance marks on running records. 在修 is stored as
// 正在维修或检验 and 修复 as 完好, so the words passed in are not the words kept in the table.
TEST_P(EquipProcTest, RepairsChangeOnlyEquipmentInOrderOrUnderRepair) {
  exec(QStringLiteral("Update EquipMent Set UseState='已报废' Where ID=2"));
  ASSERT_TRUE(mdlRpt::UpdateEquipMentState(QStringLiteral("在修"), 1));
  // A scrapped item is passed over without an error: the call returns true and the row stays as it
  // is.
  ASSERT_TRUE(mdlRpt::UpdateEquipMentState(QStringLiteral("在修"), 2));
  EXPECT_EQ(value(QStringLiteral("Select UseState From EquipMent Where ID=1")).toString(), QStringLiteral("正在维修或检验"));
  ASSERT_TRUE(mdlRpt::UpdateEquipMentState(QStringLiteral("修复"), 1));
  ASSERT_TRUE(mdlRpt::UpdateEquipMentState(QStringLiteral("修复"), 2));
  EXPECT_EQ(value(QStringLiteral("Select UseState From EquipMent Where ID=1")).toString(), QStringLiteral("完好"));
  EXPECT_EQ(value(QStringLiteral("Select UseState From EquipMent Where ID=2")).toString(), QStringLiteral("已报废"));

  // A first-level maintenance marks the running records of its day, after clearing old marks.
  exec(QStringLiteral("Insert Into Equip_WX (ID, ObjID, BillCode, BYType, WXType, WXDate, WXEndDate) Values (5, 1, 'WX001', '一保', '保养', '2020-12-17 10:00:00', '2020-12-17 12:00:00')"));
  // Record 1 lies on the maintenance day without a mark. Record 2 lies a day earlier but carries
  // the bill code WX001, a leftover that the call has to clear.
  exec(QStringLiteral("Insert Into Equip_YX (ID, ObjID, DateL, BY1, BY2) Values (1, 1, '2020-12-17 08:00:00', '', ''), (2, 1, '2020-12-16 08:00:00', 'WX001', '')"));
  QString level;
  // The procedure hands the maintenance level back through the level argument. Level 一保 chooses
  // column BY1, and the mark written there is the bill code of the maintenance record.
  ASSERT_TRUE(mdlRpt::UpdateEquipMentBYMark(1, 1, QString(), level, QStringLiteral("2020-12-17")));
  EXPECT_EQ(level, QStringLiteral("一保"));
  EXPECT_EQ(value(QStringLiteral("Select BY1 From Equip_YX Where ID=1")).toString(), QStringLiteral("WX001"));
  EXPECT_EQ(value(QStringLiteral("Select BY1 From Equip_YX Where ID=2")).toString(), QString());
}

// Follows single measures from the month table Equip_TJD into the quarter table Equip_TJS and the
// year table Equip_TJY. The digit after a column name is the part within the row: WHDays2 in a
// quarter row is its second month, YZHours1 in a year row is the first quarter.
TEST_P(EquipProcTest, UsageRollsUpIntoMonthsQuartersAndYears) {
  // A repair over a month end, usage records that overlap, running hours of 2.5.
  exec(QStringLiteral("Insert Into Equip_WX (ID, ObjID, WXType, WXDate, WXEndDate) Values (1, 1, '大修', '2021-01-25 00:00:00', '2021-02-05 00:00:00')"));
  // 1 to 31 March is 31 repair days, more than the 22 days a month starts from, so the result has
  // to stop at 0.
  exec(QStringLiteral("Insert Into Equip_WX (ID, ObjID, WXType, WXDate, WXEndDate) Values (2, 2, '大修', '2021-03-01 00:00:00', '2021-03-31 00:00:00')"));
  exec(QStringLiteral("Insert Into Equip_SYD (ID, ObjID, SYBeginDate, SYEndDate) Values (1, 1, '2021-01-01 00:00:00', '2021-01-10 00:00:00'), (2, 1, '2021-01-05 00:00:00', '2021-01-15 00:00:00')"));
  exec(QStringLiteral("Insert Into Equip_YX (ID, ObjID, DateL, DateN, Period) Values (1, 1, '2021-02-10 00:00:00', '2021-02-10 08:00:00', 2.5)"));
  // Out on 10 January and back on the 20th makes 11 days, since both end days count.
  exec(QStringLiteral("Insert Into Equip_IO (ID, ObjID, ZCIOType, JCDate) Values (1, 1, '出库', '2021-01-10 00:00:00'), (2, 1, '入库', '2021-01-20 00:00:00')"));
  struct Case {
    const char* measure;
    int obj, month;
    double expected;
  } cases[] = {
      {"WHDays", 1, 1, 22 - 7}, {"WHDays", 1, 2, 22 - 5}, {"WHDays", 2, 3, 0},  // 31 repair days: none left, not -9
      {"SYDays", 1, 1, 15},  // 1-15 once, not 10 + 11
      {"CKDays", 1, 1, 11},  {"YZHours", 1, 2, 2.5},      {"XCLYDays", 1, 2, 1},
  };
  // The January repair days are 25 to 31, which is 7, and the February ones 1 to 5, which is 5;
  // this leaves 15 and 17 days of 22. The flag ok tells a real 0, as for item 2 in March, from a
  // calculation that failed.
  for (const Case& c : cases) {
    bool ok = false;
    EXPECT_DOUBLE_EQ(mdlRpt::CalcEquipTJ(QLatin1String(c.measure), c.obj, 2021, c.month, 0, &ok), c.expected) << c.measure << c.month;
    EXPECT_TRUE(ok);
    // The returned figure must also be the stored one, because the month row is what later reports
    // can read.
    EXPECT_DOUBLE_EQ(num(QStringLiteral("Select %1 From Equip_TJD Where ObjID=%2 And TJYear=2021 And TJMonth=%3")
                             .arg(QLatin1String(c.measure)).arg(c.obj).arg(c.month)),
                     c.expected);
  }
  // No separate roll-up is called: the CalcEquipTJ calls above have already brought the quarter
  // and year rows up to date.
  const QString q1 = QStringLiteral(" From Equip_TJS Where ObjID=1 And TJYear=2021 And TJSeason=1");
  EXPECT_DOUBLE_EQ(num(QStringLiteral("Select WHDays2") + q1), 17);
  // January's 15 and February's 17 days together. March was not calculated for item 1, so it adds
  // nothing.
  EXPECT_DOUBLE_EQ(num(QStringLiteral("Select WHDays") + q1), 32);
  EXPECT_DOUBLE_EQ(num(QStringLiteral("Select LYDays1") + q1), 26);  // 11 out + 15 in use
  EXPECT_DOUBLE_EQ(num(QStringLiteral("Select YZHours") + q1), 2.5);
  // The year total is whole, a half to the even neighbour; its quarter column keeps the fraction.
  EXPECT_DOUBLE_EQ(num(QStringLiteral("Select YZHours From Equip_TJY Where ObjID=1 And TJYear=2021")), 2);
  EXPECT_DOUBLE_EQ(num(QStringLiteral("Select YZHours1 From Equip_TJY Where ObjID=1 And TJYear=2021")), 2.5);
  EXPECT_DOUBLE_EQ(mdlRpt::CalcEquipTJ(QStringLiteral("LJYZHours"), 1, 2021, 2, 1), 0);

  // All equipment for December: a row each, once; the fourth quarter's row from 1 October.
  ModalDriver modal;
  // Month 13 must be refused with a message that names the wrong value.
  modal.answer(QStringLiteral("月份[13]不在1到12之间"), vbOK, ModalDriver::Contains);
  EXPECT_FALSE(mdlRpt::CalcEquipTJAll(2021, 13, QString()));
  ASSERT_TRUE(mdlRpt::CalcEquipTJAll(2021, 12, QString()));
  // The second, identical run is deliberate. It must update the rows of the first; adding new ones
  // would make the count below 6 instead of 3.
  ASSERT_TRUE(mdlRpt::CalcEquipTJAll(2021, 12, QString()));
  EXPECT_EQ(num(QStringLiteral("Select Count(*) From Equip_TJD Where TJYear=2021 And TJMonth=12")), 3);
  // December is the third month of the fourth quarter, hence WHDays3 in the quarter row and
  // WHDays4 in the year row. Item 3 has no repairs and keeps the full 22 days.
  EXPECT_DOUBLE_EQ(num(QStringLiteral("Select WHDays3 From Equip_TJS Where ObjID=3 And TJYear=2021 And TJSeason=4")), 22);
  EXPECT_DOUBLE_EQ(num(QStringLiteral("Select WHDays4 From Equip_TJY Where ObjID=3 And TJYear=2021")), 22);
  EXPECT_EQ(day(QStringLiteral("Select TJDate From Equip_TJS Where ObjID=3 And TJYear=2021 And TJSeason=4")), QStringLiteral("2021-10-01"));
}

// AnlySBTJ writes its sums into the EquipMent rows and also returns them as a recordset, so the
// test looks at both. The steps build on each other: the second run must clear the figures of the
// first, and the failing run is compared with what the second one left.
TEST_P(EquipProcTest, CostSumsCountBothEndDaysAndStartFromEmptyFigures) {
  // The income of item 1 sits on the first and the last day of January, 400 and 600. Losing either
  // end day would break the expected 1000.
  exec(QStringLiteral("Insert Into Equip_Days (ID, ObjID, MonthN, YZMoney, LJYZHours) Values "
                      "(1, 1, '2021-01-01 00:00:00', 400, 10), (2, 1, '2021-01-31 00:00:00', 600, 5), (3, 2, '2021-01-15 00:00:00', 50, 1)"));
  exec(QStringLiteral("Insert Into Equip_FY (ID, ObjID, TJDate, ZJF, WXF) Values (1, 1, '2021-01-31 00:00:00', 1000, 200), (2, 3, '2021-01-10 00:00:00', 70, 0)"));
  FlexGrid grid;
  RecordsetPtr rs;
  ASSERT_TRUE(mdlRpt::AnlySBTJ(rs, &grid, QStringLiteral("2021-01-01"), QStringLiteral("2021-01-31"), QString()));
  ASSERT_TRUE(rs);
  ASSERT_EQ(rs->RecordCount(), 2);  // item 3 has costs but no income
  rs->MoveFirst();
  EXPECT_DOUBLE_EQ(vb::Val(rs->Value(QStringLiteral("InMoney"))), 1000);
  EXPECT_DOUBLE_EQ(vb::Val(rs->Value(QStringLiteral("OutMoney"))), 1200);
  // Income 1000 less costs 1200 gives -200, and that divided by the income gives the rate of -0.2.
  EXPECT_DOUBLE_EQ(vb::Val(rs->Value(QStringLiteral("YKMoney"))), -200);
  EXPECT_DOUBLE_EQ(vb::Val(rs->Value(QStringLiteral("PerYK"))), -0.2);
  // Item 3 is left out of the result, but its costs are still stored on the equipment row.
  EXPECT_DOUBLE_EQ(num(QStringLiteral("Select OutMoney From EquipMent Where ID=3")), 70);
  // A shorter period leaves nothing of the first run on items without rows in it.
  ASSERT_TRUE(mdlRpt::AnlySBTJ(rs, &grid, QStringLiteral("2021-01-14"), QStringLiteral("2021-01-20"), QStringLiteral("ObjID=2")));
  // The filter names only item 2, yet item 1 must be back at 0: the old figures are cleared for
  // items outside the filter too.
  EXPECT_DOUBLE_EQ(num(QStringLiteral("Select InMoney From EquipMent Where ID=1")), 0);
  EXPECT_DOUBLE_EQ(num(QStringLiteral("Select OutMoney From EquipMent Where ID=3")), 0);
  EXPECT_DOUBLE_EQ(num(QStringLiteral("Select InMoney From EquipMent Where ID=2")), 50);
  // A failing step keeps nothing of the run and shows no result.
  exec(QStringLiteral("Drop Table Equip_FY"));
  ModalDriver modal;
  modal.answer(QStringLiteral("设备统计没有完成"), vbOK, ModalDriver::Contains);
  EXPECT_FALSE(mdlRpt::AnlySBTJ(rs, &grid, QStringLiteral("2021-01-01"), QStringLiteral("2021-01-31"), QString()));
  // rs still held the previous result before this call, so a null pointer shows that the procedure
  // dropped it. The grid is likewise cut down to its heading rows.
  EXPECT_FALSE(rs);
  EXPECT_EQ(grid.Rows(), grid.FixedRows());
  // 50 is the figure the run for 14 to 20 January stored.
  EXPECT_DOUBLE_EQ(num(QStringLiteral("Select InMoney From EquipMent Where ID=2")), 50);

  exec(QStringLiteral("Insert Into Equip_ZJDetail (ID, ObjID, CurMonthZJVal) Values (1, 1, 10.5), (2, 1, 20)"));
  ASSERT_TRUE(mdlRpt::UpdateEquipSumZJF(1));
  // Item 2 has no detail rows. A sum over no rows is null in SQL, and the stored figure has to be
  // 0.
  ASSERT_TRUE(mdlRpt::UpdateEquipSumZJF(2));
  EXPECT_DOUBLE_EQ(num(QStringLiteral("Select SumZJVal From EquipMent Where ID=1")), 30.5);
  EXPECT_DOUBLE_EQ(num(QStringLiteral("Select SumZJVal From EquipMent Where ID=2")), 0);
}

TEST_P(EquipProcTest, AssetSummaryCarriesItsOwnCodeAndSplitsBySource) {
  // Both bills share source and departments, so their sums, 500 + 700 and 1 + 2, must all land in
  // the columns for that one source.
  exec(QStringLiteral("Insert Into Equip_ZCBG (ID, ObjID, EquipAddType, LYType, DepartMent, OldDepartMent, OldUseDepartMent, AmountEx, SumP) Values "
                      "(1, 1, '上级调拨', '供应部队', '一科', '二科', '三科', 1, 500), (2, 2, '上级调拨', '供应部队', '一科', '二科', '三科', 2, 700)"));
  // With row 7 already present the new summary takes ID 8, and that ID as text is also its code.
  exec(QStringLiteral("Insert Into Equip_LSM (ID, BillMan) Values (7, 'X')"));  // an earlier summary
  // Bills 1 and 2 are summed into one row of Equip_LSM. The code returned is stored in that row
  // and in both bills, which ties them together.
  const QString code = mdlRpt::SummarizeAssetBills(5107, QStringLiteral("v_Equip_ZCBG"), QStringLiteral("Equip_ZCBG"), QStringLiteral("1,2"));
  EXPECT_EQ(code, QStringLiteral("8"));
  const QString row = QStringLiteral(" From Equip_LSM Where ID=8");
  EXPECT_EQ(value(QStringLiteral("Select CWCode") + row).toString(), code);
  EXPECT_DOUBLE_EQ(num(QStringLiteral("Select TotalPrice") + row), 1200);
  EXPECT_DOUBLE_EQ(num(QStringLiteral("Select TotalAmount") + row), 3);
  EXPECT_DOUBLE_EQ(num(QStringLiteral("Select TotalPrice1") + row), 1200);
  EXPECT_DOUBLE_EQ(num(QStringLiteral("Select TotalPrice11") + row), 1200);
  // The columns for the other sources are added up in one query; 0 means that no amount was
  // counted a second time under them.
  EXPECT_DOUBLE_EQ(num(QStringLiteral("Select TotalPrice2+TotalPrice12+TotalPrice21+TotalPrice22") + row), 0);
  EXPECT_EQ(value(QStringLiteral("Select OldUseDepartMent") + row).toString(), QStringLiteral("三科"));
  EXPECT_EQ(num(QStringLiteral("Select Count(*) From Equip_ZCBG Where CWCode='8'")), 2);
  // Nothing to sum: no summary row is left behind.
  EXPECT_EQ(mdlRpt::SummarizeAssetBills(5107, QStringLiteral("v_Equip_ZCBG"), QStringLiteral("Equip_ZCBG"), QStringLiteral("99")), QString());
  // The two rows are the earlier summary 7 and the new 8. The run for bill 99 returned an empty
  // code and added no row.
  EXPECT_EQ(num(QStringLiteral("Select Count(*) From Equip_LSM")), 2);
}

// AnlyEquipIO builds a register with a running balance in the work table Anly_EquipIO. The test
// runs it on one connection, then on a second, and finally reads the first connection's table
// again to see that it was not overwritten.
TEST_P(EquipProcTest, RegisterBalancesRunPerItemOrOverAllAndStayPerConnection) {
  // Item1 and Item2 movements, completed; one not completed.
  const char* rows[] = {
      "(1, 1, '库存物资', '办理审结', '2021-01-02 00:00:00', 10, 100, 0, 0)",
      "(2, 1, '库存物资', '办理审结', '2021-01-05 00:00:00', 0, 0, 4, 40)",
      "(3, 2, '库存物资', '办理审结', '2021-01-03 00:00:00', 5, 50, 0, 0)",
      "(4, 2, '库存物资', '办理审结', '2021-01-06 00:00:00', 0, 0, 1, 10)",
      "(5, 2, '库存物资', '未审', '2021-01-07 00:00:00', 0, 0, 1, 10)",
  };
  // Amount1 and SumP1 raise the balance, Amount2 and SumP2 lower it. Row 5 is 未审 and must not
  // appear in any register.
  for (const char* r : rows)
    exec(QStringLiteral("Insert Into Equip_ZCIO (ID, ObjID, EquipType, AuthStatus, BillDate, Amount1, SumP1, Amount2, SumP2) Values ") +
         QString::fromUtf8(r));
  // Turns a register into name:amount/sum texts in recordset order, so one comparison checks the
  // sorting along with the balances. It moves to the first row itself and does not depend on where
  // the cursor was.
  auto balances = [](const RecordsetPtr& rs) {
    QStringList out;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
      out << QStringLiteral("%1:%2/%3").arg(rs->Value(QStringLiteral("NameX")).toString()).arg(vb::Val(rs->Value(QStringLiteral("Amount3")))).arg(vb::Val(rs->Value(QStringLiteral("SumP3"))));
    return out;
  };
  FlexGrid grid;
  RecordsetPtr rs;
  ASSERT_TRUE(mdlRpt::AnlyEquipIO(rs, &grid, QStringLiteral("2021-01-01"), QStringLiteral("2021-01-31"), QStringLiteral("库存物资"),
                                  QString(), false, false));
  // The balance starts again for each item: 10 - 4 = 6 for the first, then 5 and 5 - 1 = 4 for the
  // second.
  EXPECT_EQ(balances(rs), (QStringList{"Item1_X:10/100", "Item1_X:6/60", "Item2_X:5/50", "Item2_X:4/40"}));

  // A second connection (another user) runs its own register; the first one's rows stay.
  DataLink second;
  // The same settings as the open link lead to the same data over a connection of its own.
  second.DBType = gSys.DB->DBType;
  second.DBSource = gSys.DB->DBSource;
  second.DBName = gSys.DB->DBName;
  second.DBUser = gSys.DB->DBUser;
  second.DBPwd = gSys.DB->DBPwd;
  ASSERT_TRUE(second.Open()) << second.LastError().toStdString();
  // Runs on the first connection, before the switch, so the second one finds the movements under
  // 固定资产.
  exec(QStringLiteral("Update Equip_ZCIO Set EquipType='固定资产'"));
  // Keeps a reference to the first link while gSys.DB points to the second. Its connection, and
  // the work table that belongs to it, must live until the check at the end.
  std::shared_ptr<DataLink> first = gSys.DB;
  // The empty deleter is required: second is a local variable, and the default one would call
  // delete on it.
  gSys.DB = std::shared_ptr<DataLink>(&second, [](DataLink*) {});
  RecordsetPtr fixed;
  ASSERT_TRUE(mdlRpt::AnlyEquipIO(fixed, &grid, QStringLiteral("2021-01-01"), QStringLiteral("2021-01-31"), QStringLiteral("固定资产"),
                                  QStringLiteral("and Code<>'none'"), false, false));
  // Here the balance carries on across the items: item 2 starts from the 6 left by item 1, so 6 +
  // 5 = 11 and then 10.
  EXPECT_EQ(balances(fixed), (QStringList{"Item1_X:10/100", "Item1_X:6/60", "Item2_X:11/110", "Item2_X:10/100"}));
  // Must come before the test ends, as second is destroyed then and TearDown still works with the
  // globals.
  gSys.DB = first;
  // Had both connections shared the table, item 2 would show 11/110 and 10/100 here.
  RecordsetPtr mine = gSys.DB->OpenRs(QStringLiteral("Select * From Anly_EquipIO Order By NameX, BillDate, ID"));
  ASSERT_TRUE(mine);
  EXPECT_EQ(balances(mine), (QStringList{"Item1_X:10/100", "Item1_X:6/60", "Item2_X:5/50", "Item2_X:4/40"}));
}

// InitUserOper gives every user without a log row in the month one placeholder. Admin already has
// a row for March; Li has one only for April and so still needs one, like Wang.
TEST_P(EquipProcTest, UsersWithoutLogRowsGetOnePlaceholderPerMonth) {
  exec(QStringLiteral("Delete From Sys_Users"));
  exec(QStringLiteral("Insert Into Sys_Users (ID, Name) Values (1, 'Admin'), (2, 'Li'), (3, 'Wang')"));
  exec(QStringLiteral("Insert Into Sys_Log (LoginUserName, TJYear, TJMonth, FlagL) Values ('Admin', 2021, 3, 1), ('Li', 2021, 4, 1)"));
  ModalDriver modal;
  // Reusable because both refused months, one below and one above the range, bring up the same
  // message.
  modal.answer(QStringLiteral("不在1到12之间"), vbOK, ModalDriver::Contains).reusable();
  EXPECT_FALSE(mdlRpt::InitUserOper(2021, 0));
  EXPECT_FALSE(mdlRpt::InitUserOper(2021, 13));
  ASSERT_TRUE(mdlRpt::InitUserOper(2021, 3));
  // On the second run the placeholders themselves count as log rows, so the total stays at the 2
  // given rows plus 2 new ones.
  ASSERT_TRUE(mdlRpt::InitUserOper(2021, 3));
  EXPECT_EQ(num(QStringLiteral("Select Count(*) From Sys_Log")), 4);
  EXPECT_EQ(num(QStringLiteral("Select Count(*) From Sys_Log Where TJYear=2021 And TJMonth=3 And LoginUserName In ('Li','Wang')")), 2);
  // A placeholder carries no real log-in time and is dated to the first of its month.
  EXPECT_EQ(day(QStringLiteral("Select OccurTime From Sys_Log Where LoginUserName='Wang'")), QStringLiteral("2021-03-01"));
}

INSTANTIATE_TEST_SUITE_P(Engines, EquipProcTest, ::testing::Values(Engine::File, Engine::Server), EngineName);
