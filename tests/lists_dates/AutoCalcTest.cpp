/*
 * Tests the recalculation of employees' age and length of service, and the letting state of rental
 * units, on a fixed date. The engine fixture runs the same updates on each database engine and
 * compares the stored figures; the other fixture covers when the daily run happens, what a failure
 * leaves behind and the rental units. Both install Today() as the clock and start at 2024-06-15
 * 09:00, and a test moves to another day by changing gToday. Employees are inserted with -1 and
 * 'old' in the calculated columns, so a value the update did not write stays recognisable.
 */
#include <gtest/gtest.h>

#include "lists/mdlAutoCalc.h"
#include "lists/mdlDateRange.h"
#include "platform/db/DataLink.h"
#include "support/EngineDb.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "support/TempInstall.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"
#include "system/mdlParm.h"

using namespace mdlSystem;

namespace {

// Kept at file level because the clock is handed over as the plain function Today, which has no
// object to hold the date.
QDateTime gToday;
QDateTime Today() { return gToday; }

// A null birthday or joining date is stored as SQL NULL, not as an empty text. The placeholder %1
// occurs twice, so id 3 gives ID 3 and the name E3.
void AddEmployee(int id, const char* birthday, const char* joined, const char* state) {
  testdb::Exec(*gSys.DB,
               QStringLiteral("Insert Into RS_Employee (ID,Name,Birthday,RZDate,ZZState,Age,WorkYears,"
                              "WorkMonths,AgeMonths,WorkYearMonth,AgeYearMonth) Values (%1,'E%1',%2,%3,'%4',"
                              "-1,-1,-1,-1,'old','old')")
                   .arg(id)
                   .arg(birthday ? QStringLiteral("'%1 00:00:00'").arg(birthday) : QStringLiteral("NULL"))
                   .arg(joined ? QStringLiteral("'%1 00:00:00'").arg(joined) : QStringLiteral("NULL"))
                   .arg(QString::fromUtf8(state)));
}

// What the recalculation shows on the main window's progress display.
class AutoCalcProgressRecorder : public IMainWindow {
 public:
  bool OpenFile(int) override { return false; }
  void SetProgressOn(const QString& caption) override { shown << QStringLiteral("on ") + caption; }
  void SetProgressValue(int value) override { shown << QString::number(value); }
  void SetProgressStep(int) override {}
  void SetProgressOff(const QString&) override { shown << QStringLiteral("off"); }
  QWidget* Widget() override { return nullptr; }
  // The calls in the order they came, as text: "on " with the caption, the bare number for a
  // value, and "off". Steps and the caption passed when switching off are not recorded.
  QStringList shown;
};

}  // namespace

// Outside the anonymous namespace: the test classes derive from it in a unity build.
class AutoCalcTest : public TempInstallTest {
 protected:
  // The globals are reset before the data file is opened and DBVer is set, so the reset cannot
  // undo either.
  void SetUp() override {
    ResetSysGlobals();
    ResetParmGlobals();
    testdb::OpenDataDb(install);
    // From this version the month columns are calculated too; with 18 only the years are, as the
    // older data file test shows.
    gSys.DBVer = 19;
    SetDateRangeClock(&Today);
    gToday = QDateTime(QDate(2024, 6, 15), QTime(9, 0));
    // Several checks select without a Where, so only the test's own employees may be in the table.
    exec("Delete From RS_Employee");
  }
  void TearDown() override {
    // The clock outlives the fixture object; left installed, it would give later tests this file's
    // date.
    SetDateRangeClock(nullptr);
    ResetParmGlobals();
    ResetSysGlobals();
  }
  void exec(const QString& sql) { testdb::Exec(*gSys.DB, sql); }
  QStringList rows(const QString& sql) { return testdb::Rows(*gSys.DB, sql); }
  void addEmployee(int id, const char* birthday, const char* joined, const char* state) {
    AddEmployee(id, birthday, joined, state);
  }
};

// Months are the calendar difference, less one while the day of the month is not reached. From
// 1990-06-16 that is 408 - 1 = 407, hence 33 years; from 2020-02-29 it is 52 - 1 = 51, hence 4
// years.
TEST(CompletedYearsTest, BirthdayBeforeOnAndAfterToday) {
  const QDate today(2024, 6, 15);
  struct Case {
    QDate from;
    int years;
    int months;
  } cases[] = {
      {QDate(1990, 6, 14), 34, 408},  // birthday yesterday
      {QDate(1990, 6, 15), 34, 408},  // today
      {QDate(1990, 6, 16), 33, 407},  // tomorrow
      {QDate(2023, 12, 31), 0, 5},    // year boundary crossed, no year completed
      {QDate(2024, 6, 15), 0, 0},
      {QDate(2020, 2, 29), 4, 51},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompletedYears(c.from, today), c.years) << c.from.toString().toStdString();
    EXPECT_EQ(CompletedMonths(c.from, today), c.months) << c.from.toString().toStdString();
  }
  // A birthday on February 29 is not reached on February 28 of a common year, so the third year is
  // still incomplete.
  EXPECT_EQ(CompletedYears(QDate(2020, 2, 29), QDate(2023, 2, 28)), 2);
  // 41 months are 3 x 12 + 5.
  EXPECT_EQ(YearMonthText(41), "3年:5月");
}

// The recalculation is done by the engine, in each dialect: the same counts as
// CompletedYears/CompletedMonths.
class AutoCalcEngineTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    ResetSysGlobals();
    QX_OPEN_ENGINE_DATA_FILE(file, GetParam(), QStringLiteral("qx_autocalc"));
    gSys.DBVer = 19;
    SetDateRangeClock(&Today);
    gToday = QDateTime(QDate(2024, 6, 15), QTime(9, 0));
    testdb::Exec(*gSys.DB, QStringLiteral("Delete From RS_Employee"));
  }
  void TearDown() override {
    SetDateRangeClock(nullptr);
    ResetSysGlobals();
  }
  QStringList rows(const QString& sql) { return testdb::Rows(*gSys.DB, sql); }

  // A member, so the file is destroyed only after TearDown has reset the globals that were used
  // with it.
  EngineDataFile file;
};

TEST_P(AutoCalcEngineTest, AgesAndServiceInCompletedYears) {
  AddEmployee(1, "1990-06-14", "2023-12-31", "在职");
  AddEmployee(2, "1990-06-16", "2020-06-15", "在职");
  AddEmployee(3, "1990-06-15", "2000-01-01", "离职");  // service values kept
  AddEmployee(4, "2024-06-15", nullptr, "在职");       // no age months yet: text kept
  AddEmployee(5, "2025-07-01", "2025-06-01", "在职");  // dates after today count backwards
  AddEmployee(6, "1984-02-29", "2024-05-16", "在职");
  ASSERT_TRUE(RSAutoCalcAge());
  // NULL reads back as an empty field: employee 4 has no joining date, so the two service numbers
  // become NULL while the text stays. Employee 5 is -13 months from the birthday, which gives -1
  // year because the division cuts towards zero. Zero months are treated differently in the two
  // texts: the age text of employee 4 is kept, but the service text of employee 6 becomes 0年:0月.
  EXPECT_EQ(rows("Select ID,Age,AgeMonths,AgeYearMonth,WorkYears,WorkMonths,WorkYearMonth "
                 "From RS_Employee Order By ID"),
            (QStringList{"1|34|408|34年:0月|0|5|0年:5月", "2|33|407|33年:11月|4|48|4年:0月",
                         "3|34|408|34年:0月|-1|-1|old", "4|0|0|old|||old",
                         "5|-1|-13|old|-1|-12|-1年:0月", "6|40|483|40年:3月|0|0|0年:0月"}));
}

// A saved or imported record's figures come from one statement over its scope: the same values
// as the daily run inside it (service kept when not in service or without a state), nothing
// outside it.
TEST_P(AutoCalcEngineTest, ScopedRunGivesTheDailyFiguresInsideItsScopeOnly) {
  AddEmployee(1, "1990-06-14", "2023-12-31", "在职");
  AddEmployee(2, "1990-06-16", "2020-06-15", "在职");
  AddEmployee(3, "1990-06-15", "2000-01-01", "离职");
  AddEmployee(4, "2024-06-15", nullptr, "在职");
  AddEmployee(5, "2025-07-01", "2025-06-01", "在职");
  AddEmployee(6, "1984-02-29", "2024-05-16", "在职");
  AddEmployee(7, "1990-06-15", "2000-01-01", "在职");
  // Set afterwards because AddEmployee puts the state in quotes and so cannot store NULL.
  testdb::Exec(*gSys.DB, QStringLiteral("Update RS_Employee Set ZZState=NULL Where ID=7"));
  QString why;
  // The scope is a condition text containing an Or, and it leaves out employee 6, whose row must
  // still show -1 and old in every figure.
  ASSERT_TRUE(RSAutoCalcAgeOf(*gSys.DB, QStringLiteral("ID Between 1 And 5 Or ID=7"), &why)) << why.toStdString();
  EXPECT_EQ(rows("Select ID,Age,AgeMonths,AgeYearMonth,WorkYears,WorkMonths,WorkYearMonth "
                 "From RS_Employee Order By ID"),
            (QStringList{"1|34|408|34年:0月|0|5|0年:5月", "2|33|407|33年:11月|4|48|4年:0月",
                         "3|34|408|34年:0月|-1|-1|old", "4|0|0|old|||old",
                         "5|-1|-13|old|-1|-12|-1年:0月", "6|-1|-1|old|-1|-1|old", "7|34|408|34年:0月|-1|-1|old"}));
  // Run again with nothing to change, the figures stay.
  ASSERT_TRUE(RSAutoCalcAgeOf(*gSys.DB, QStringLiteral("ID Between 1 And 7"), &why)) << why.toStdString();
  // This scope takes in employee 6 for the first time, so those figures appear now. Employees 3
  // and 7 still have -1 for service, since neither has the in-service state.
  EXPECT_EQ(rows("Select Age,WorkYears,WorkYearMonth From RS_Employee Where ID In (3,6,7) Order By ID"),
            (QStringList{"34|-1|old", "40|0|0年:0月", "34|-1|old"}));
}

TEST_P(AutoCalcEngineTest, OneStatementPerDurationUnderTheProgressDisplay) {
  AddEmployee(1, "1990-06-14", "2023-12-31", "在职");
  AutoCalcProgressRecorder main;
  SetMainWindow(&main);
  // The result is held until the main window is unset. ASSERT_TRUE leaves the test at once when it
  // fails, and the global would then point to a destroyed local object.
  const bool ok = RSAutoCalcAge();
  SetMainWindow(nullptr);
  ASSERT_TRUE(ok);
  // One progress value for each of the two statements: 50 after age, 100 after service.
  EXPECT_EQ(main.shown, (QStringList{"on 正在计算年龄和工龄", "50", "100", "off"}));
  EXPECT_EQ(RSAutoCalcAgeSql(QDate(2024, 6, 15), true, GetParam() == Engine::Server).size(), 2);
}

TEST_P(AutoCalcEngineTest, OlderDataFileGetsYearsOnly) {
  // The month columns exist in this table all the same; it is the version number that decides
  // whether they are written.
  gSys.DBVer = 18;
  AddEmployee(1, "1990-06-16", "2020-06-15", "在职");
  ASSERT_TRUE(RSAutoCalcAge());
  EXPECT_EQ(rows("Select Age,AgeMonths,AgeYearMonth,WorkYears,WorkMonths From RS_Employee"),
            QStringList{"33|-1|old|4|-1"});
}

// Each TEST_P above runs once per engine, with EngineName supplying the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Engines, AutoCalcEngineTest, ::testing::Values(Engine::File, Engine::Server),
                         EngineName);

TEST_F(AutoCalcTest, OncePerDayUnlessForcedAndNotStoredWhenFailed) {
  addEmployee(1, "1990-06-14", "2023-12-31", "在职");
  // A new data file: the first check stores today and does not recalculate.
  ProcAutoCalc("RS_Employee", false);
  // The parameter holds the day of the last run as text; the check on a later day compares against
  // it.
  EXPECT_EQ(GetParmValue("RSAutoCalcAge"), "2024-06-15");
  EXPECT_EQ(rows("Select Age From RS_Employee"), QStringList{"-1"});

  gToday = gToday.addDays(1);
  // The table name matches regardless of case: the run takes place and stores the new day.
  ProcAutoCalc("rs_employee", false);
  EXPECT_EQ(rows("Select Age From RS_Employee"), QStringList{"34"});
  EXPECT_EQ(GetParmValue("RSAutoCalcAge"), "2024-06-16");
  // Putting Age back to -1 makes the next run, or its absence, visible.
  exec("Update RS_Employee Set Age=-1");
  ProcAutoCalc("RS_Employee", false);  // same day again: nothing
  EXPECT_EQ(rows("Select Age From RS_Employee"), QStringList{"-1"});

  {
    // Limited to this block so that its reusable answer is gone before the failure case below,
    // which must show no message.
    ModalDriver modal;
    modal.answer("重算成功，请重新加载！\n注意：系统会每天自动计算一次，所以不必每次点击这个自动重算按钮！",
                 vbOK)
        .reusable();
    // The forced run ignores that this day is already stored.
    ProcAutoCalc("RS_Employee", true);
    EXPECT_EQ(rows("Select Age From RS_Employee"), QStringList{"34"});
    ProcAutoCalc("Pub_Customer", true);  // no recalculation there, the message all the same
    EXPECT_EQ(modal.shown().size(), 2u);
  }

  // A failing recalculation: logged, nothing written, the day not recorded, no success message.
  gToday = gToday.addDays(1);
  exec("Update RS_Employee Set Age=-1");
  // The update names a table that no longer exists and fails, while the employee data stays under
  // the other name.
  exec("Alter Table RS_Employee Rename To RS_Employee_x");
  std::vector<ErrorRecord> errors;
  ErrorRecorder rec(errors);
  ModalDriver modal;
  ProcAutoCalc("RS_Employee", true);
  EXPECT_TRUE(modal.shown().empty());
  // One record although a full run has two statements: the first failure ends it.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].procedure, "RSAutoCalcAge");
  EXPECT_TRUE(errors[0].context.startsWith("Update RS_Employee")) << errors[0].context.toStdString();
  // Still the day of the last successful run, although the clock stands at the 17th, so the next
  // check will try again.
  EXPECT_EQ(GetParmValue("RSAutoCalcAge"), "2024-06-16");
}

// At 09:00 on June 15, A has a running contract. The contract of B is running but has htsftype 2,
// which does not count; that of C ended at midnight; that of D'x began an hour ago. E has none and
// falls back to 未租. The quote in D'x shows that codes containing one are still matched.
TEST_F(AutoCalcTest, RentalUnitsFollowRunningLettingContracts) {
  exec("Create Table HT_ZWB (Code VARCHAR(50), ZLState VARCHAR(50))");
  exec("Create Table v_htzlb (code VARCHAR(50), zlcode VARCHAR(50), begindate DATETIME, "
       "enddate DATETIME, htsftype INT)");
  exec("Insert Into HT_ZWB Values ('A','未租'),('B','承租'),('C','出租'),('D''x','未租'),('E','出租')");
  exec("Insert Into v_htzlb Values "
       "('H1','A','2024-01-01 00:00:00','2025-01-01 00:00:00',1),"
       "('H2','B','2024-01-01 00:00:00','2025-01-01 00:00:00',2),"
       "('H3','C','2023-01-01 00:00:00','2024-06-15 00:00:00',1),"  // ended at midnight today
       "('H4','D''x','2024-06-15 08:00:00','2024-06-16 00:00:00',1)");
  ASSERT_TRUE(HTZWAutoCalc());
  EXPECT_EQ(rows("Select Code,ZLState From HT_ZWB Order By Code"),
            (QStringList{"A|出租", "B|未租", "C|未租", "D'x|出租", "E|未租"}));
}
