// The statistics conditions: the seven date kinds, anniversaries and the statement splice, run
// on both engines against a small staff table.
#include <gtest/gtest.h>

#include "platform/db/DataLink.h"
#include "reports/mdlAnlySql.h"
#include "support/EngineDb.h"
#include "support/InstallDbs.h"
#include "system/SysGlobals.h"

using namespace mdlAnlySql;

namespace {

QDateTime At(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

}  // namespace

// A condition joins the statement's own Where, or opens one ahead of Group By and Order By. If the
// statement has no Where and the condition begins with "and", "1=1" is put in front to keep the
// SQL valid. A given order replaces the statement's Order By, and an empty one leaves it alone.
TEST(AnlySpliceTest, ConditionsGoAtTheStatementsOwnLevel) {
  struct Case {
    const char* sql;
    const char* cond;
    const char* order;
    const char* expected;
  } cases[] = {
      // where, group and order parts keep their places; panel conditions begin with "and"
      {"Select A From T Where B=1 Group By A Order By A", " and C='x'", "",
       "Select A From T Where B=1 and C='x' Group By A Order By A"},
      {"Select A From T Order By A", " D>= #2020-01-01 00:00:00# ", "",
       "Select A From T Where  D>= #2020-01-01 00:00:00# Order By A"},
      {"Select A From T", " and C='x'", "", "Select A From T Where 1=1 and C='x'"},
      {"Select A From T Order By A", "", " Order By B Desc", "Select A From T Order By B Desc"},
      // a sub-query's own where, a word containing "from", and a quoted "where" are not the
      // statement's
      {"Select (Select Max(X) From U Where U.K=T.K) As M, Fromage From T Where Note<>'where' Order By M",
       " and C=1", "",
       "Select (Select Max(X) From U Where U.K=T.K) As M, Fromage From T Where Note<>'where' and C=1 Order By M"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Splice(QString::fromUtf8(c.sql), QString::fromUtf8(c.cond), QString::fromUtf8(c.order)),
              QString::fromUtf8(c.expected))
        << c.sql;
  // The main table is the one after the outer From, without its alias; the From inside the
  // sub-query must not be taken for it. Square brackets round the name are dropped.
  EXPECT_EQ(SplitStatement(QStringLiteral("select (select 1 from a) x from RS_Employee e where 1=1")).mainTable,
            QStringLiteral("RS_Employee"));
  EXPECT_EQ(SplitStatement(QStringLiteral("Select * From [RS_Employee]")).mainTable, QStringLiteral("RS_Employee"));
}

TEST(AnlySpliceTest, ServerFormTouchesDatesAndDateCallsOnly) {
  // Engine type 1 is the server form: # round a date becomes a quote and both Now() and date ()
  // become GetDate(). Words that merely begin with "Now" and text inside quotes stay as they are.
  // Type 0 returns the statement unchanged.
  EXPECT_EQ(ForEngine(QStringLiteral("Select Now(), date (), Nowhere From T Where D>=#2020-01-01# And N='#2020-01-01# now()'"), 1),
            QStringLiteral("Select GetDate(), GetDate (), Nowhere From T Where D>='2020-01-01' And N='#2020-01-01# now()'"));
  const QString fileForm = QStringLiteral("Select Now() From T Where D>=#2020-01-01#");
  EXPECT_EQ(ForEngine(fileForm, 0), fileForm);
  // The view name is matched as a whole word outside quotes. Otherwise v_rs_employeeex, which
  // begins with the same letters, would get its ending twice.
  EXPECT_EQ(MergedDeptView(QStringLiteral("select * from v_rs_employee, v_rs_employeeex where 'v_rs_employee'=x")),
            QStringLiteral("select * from v_rs_employeeex, v_rs_employeeex where 'v_rs_employee'=x"));
}

// The Top clause goes after Select, or after Distinct if there is one. An empty result means that
// no limit can be added, because the statement has its own Top or is not a Select.
TEST(AnlySpliceTest, FirstRowsOfAStatement) {
  EXPECT_EQ(WithTop(QStringLiteral("Select A From T"), 5), QStringLiteral("Select Top 5 A From T"));
  EXPECT_EQ(WithTop(QStringLiteral(" select distinct A From T"), 5), QStringLiteral(" select distinct Top 5 A From T"));
  EXPECT_EQ(WithTop(QStringLiteral("Select Top 3 A From T"), 5), QString());
  EXPECT_EQ(WithTop(QStringLiteral("Update T Set A=1"), 5), QString());
}

TEST(AnlyDateConditionTest, DueDatesBadYearsAndMissingPeriods) {
  DateInput in;
  // Kind 2 without the reminder flag has an upper bound alone: the end date plus tipDays, here 31
  // December + 10 days = 10 January of the next year. The start date plays no part.
  in.sqlConType = 2;
  in.dateCode = QStringLiteral("EndDate");
  in.tipDays = 10;
  in.start = At("2020-12-01 00:00:00");
  in.end = At("2020-12-31 00:00:00");
  EXPECT_EQ(DateCondition(in).sql, QStringLiteral(" EndDate<= #2021-01-10 00:00:00# "));
  in.sqlConType = 4;
  in.dateCode.clear();
  EXPECT_EQ(DateCondition(in).sql, QString());
  // A picker without a time of day counts from the shift start.
  in.sqlConType = 0;
  in.dateCode = QStringLiteral("RZDate");
  // Both ends take the shift start as their time, so the range closes at 08:00 on 31 December.
  // tipDays is still 10 from above but does not widen a range of kind 0.
  in.pickerHasTime = false;
  in.dayTimeStart = QStringLiteral("08:00:00");
  EXPECT_EQ(DateCondition(in).sql,
            QStringLiteral(" RZDate>= #2020-12-01 08:00:00# And RZDate<=#2020-12-31 08:00:00# "));
  // These three kinds take their year from typed text. A year that is not a number has to fail
  // with a message quoting it, not yield a condition.
  for (int kind : {1, 5, 6}) {
    DateInput y;
    y.sqlConType = kind;
    y.dateCode = QStringLiteral("Year(RZDate)");
    y.yearText = QStringLiteral("20x0");
    y.period = 1;
    const Built b = DateCondition(y);
    EXPECT_FALSE(b.ok) << kind;
    EXPECT_TRUE(b.message.contains(QStringLiteral("20x0"))) << kind;
  }
  DateInput q;
  q.sqlConType = 6;
  q.dateCode = QStringLiteral("RZDate");
  q.yearText = QStringLiteral("2020");
  // No quarter is set, so it comes from today's month: May lies in quarter 2. The year still comes
  // from yearText, which gives April to June 2020 rather than 2021, and the quarter used is handed
  // back through the second argument.
  q.today = QDate(2021, 5, 10);
  qint32 chosen = 0;
  EXPECT_EQ(DateCondition(q, &chosen).sql,
            QStringLiteral(" RZDate>= #2020-04-01 00:00:00# And RZDate<=#2020-06-30 23:59:59# "));
  EXPECT_EQ(chosen, 2);
}

// Runs the built conditions as real queries on both engines. SetUp leaves seven known staff rows,
// so a test can name the IDs it expects.
class AnlyConditionEngineTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    ResetSysGlobals();
    QX_OPEN_ENGINE_DATA_FILE(file, GetParam(), QStringLiteral("qx_anly_cond"));
    // Rows already in the data file would otherwise turn up in the ID lists.
    testdb::Exec(*gSys.DB, QStringLiteral("Delete From RS_Employee"));
    // The dates sit on the edges that matter: the evening of a month's last day, the first instant
    // of the next month, the last evening of a quarter and a date in the following year.
    const char* joined[] = {"2020-01-01 00:00:00", "2020-01-31 18:30:00", "2020-02-01 00:00:00",
                            "2020-03-15 10:00:00", "2020-06-30 23:00:00", "2021-01-10 00:00:00"};
    for (int i = 0; i < 6; ++i)
      testdb::Exec(*gSys.DB, QStringLiteral("Insert Into RS_Employee (ID, Name, RZDate) Values (%1, 'E%1', '%2')")
                                 .arg(i + 1)
                                 .arg(QString::fromLatin1(joined[i])));
    // Row 7 has no date, so a comparison on RZDate drops it. It appears in a result just when no
    // date condition was applied.
    testdb::Exec(*gSys.DB, QStringLiteral("Insert Into RS_Employee (ID, Name) Values (7, 'E7')"));
  }
  void TearDown() override { ResetSysGlobals(); }

  // Takes the path of a real query: splice the condition in, translate the statement for the open
  // engine, run it. The IDs come back in order, joined by commas.
  QString ids(const QString& condition) {
    const QString sql = ForEngine(Splice(QStringLiteral("Select ID From RS_Employee Order By ID"), condition, {}),
                                  gSys.DB->DBType);
    return testdb::Column(*gSys.DB, sql).join(QLatin1Char(','));
  }
  DateInput input(int kind, const char* x) const {
    DateInput in;
    in.sqlConType = kind;
    in.dateCode = QString::fromLatin1(x);
    in.dbType = gSys.DB->DBType;
    return in;
  }

  EngineDataFile file;
};

TEST_P(AnlyConditionEngineTest, EachDateKindSelectsItsRows) {
  struct Case {
    const char* what;
    DateInput in;
    const char* ids;
  };
  DateInput range = input(0, "RZDate");
  range.start = At("2020-01-01 00:00:00");
  range.end = At("2020-01-31 23:59:59");
  // The flag and the 10 days move the end from 31 January to 10 February, which brings in row 3 of
  // 1 February. Row 1 still lies before the range.
  DateInput tip = input(2, "RZDate");
  tip.isTip = 1;
  tip.tipDays = 10;
  tip.start = At("2020-01-25 00:00:00");
  tip.end = At("2020-01-31 23:59:59");
  DateInput month = input(1, "RZDate");
  month.yearText = QStringLiteral("2020");
  month.period = 1;
  DateInput noMonth = month;
  noMonth.period = 0;
  // Whole months are compared as numbers, year * 100 + month. Row 5 of 30 June gives 202006 and so
  // belongs to the range, although the end date is 1 June.
  DateInput months = input(3, "(Year(RZDate)*100+Month(RZDate))");
  months.start = At("2020-02-01 00:00:00");
  months.end = At("2020-06-01 00:00:00");
  DateInput year = input(5, "Year(RZDate)");
  year.yearText = QStringLiteral("2021");
  DateInput quarter = input(6, "RZDate");
  quarter.yearText = QStringLiteral("2020");
  quarter.period = 1;
  // Kind -1 means no date layout: the condition is empty and even the undated row 7 is listed.
  DateInput none = input(-1, "RZDate");
  const Case cases[] = {
      {"range", range, "1,2"},
      {"reminder range widened by its days", tip, "2,3"},
      {"month: its last day counts whole", month, "1,2"},
      {"no month chosen: no date condition", noMonth, "1,2,3,4,5,6,7"},
      {"month range on a year-month number", months, "3,4,5"},
      {"year", year, "6"},
      {"quarter", quarter, "1,2,3,4"},
      {"no layout", none, "1,2,3,4,5,6,7"},
  };
  for (const Case& c : cases) {
    const Built b = DateCondition(c.in);
    // An unbuilt condition stops the test here, before its SQL could be run as if there were no
    // condition at all.
    ASSERT_TRUE(b.ok) << c.what << ": " << b.message.toStdString();
    EXPECT_EQ(ids(b.sql), QString::fromLatin1(c.ids)) << c.what << ": " << b.sql.toStdString();
  }
}

TEST_P(AnlyConditionEngineTest, AnniversariesAcrossTheYearEndAndOn29February) {
  const QDate today = QDate::currentDate();
  // The expected day is worked out from the real current date: this year's anniversary if it is
  // still ahead or today, else next year's. On 30 December, 2 January is found in the next year, 3
  // days away.
  auto next = [&](int month, int day) {
    for (int y = today.year(); y <= today.year() + 1; ++y) {
      QDate d(y, month, day);
      if (!d.isValid()) d = QDate(y, month, 28);  // 29 February in a year without it
      if (d >= today) return d;
    }
    return QDate();
  };
  testdb::Exec(*gSys.DB, QStringLiteral("Update RS_Employee Set Birthday = Null"));
  testdb::Exec(*gSys.DB, QStringLiteral("Update RS_Employee Set Birthday = '1990-01-02 00:00:00' Where ID = 1"));
  testdb::Exec(*gSys.DB, QStringLiteral("Update RS_Employee Set Birthday = '2000-02-29 00:00:00' Where ID = 2"));
  // One birthday is placed 3 days from today, so a near anniversary is tested on whatever day the
  // suite runs. Its 08:00 must not shift the day count.
  const QDate today3 = today.addDays(3);
  testdb::Exec(*gSys.DB, QStringLiteral("Update RS_Employee Set Birthday = '1985-%1 08:00:00' Where ID = 3")
                             .arg(today3.toString(QStringLiteral("MM-dd"))));
  struct Case {
    int id;
    QDate anniversary;
  } cases[] = {{1, next(1, 2)}, {2, next(2, 29)}, {3, next(today3.month(), today3.day())}};
  for (const Case& c : cases) {
    const int days = int(today.daysTo(c.anniversary));
    // The limit is inclusive: a birthday exactly this many days ahead must be found. Other rows
    // may fall within the same days, so the test looks for the ID in the list instead of comparing
    // the whole list.
    const QString found = ids(AnniversaryCondition(QStringLiteral("Birthday"), days, gSys.DB->DBType));
    EXPECT_TRUE(found.split(QLatin1Char(',')).contains(QString::number(c.id)))
        << c.id << " within " << days << " days: " << found.toStdString();
    // One day less must miss the row, which together with the check above pins the anniversary to
    // a single day. An anniversary today has no shorter span to try.
    if (days > 0) {
      const QString short_ = ids(AnniversaryCondition(QStringLiteral("Birthday"), days - 1, gSys.DB->DBType));
      EXPECT_FALSE(short_.split(QLatin1Char(',')).contains(QString::number(c.id)))
          << c.id << " within " << days - 1 << " days: " << short_.toStdString();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, AnlyConditionEngineTest, ::testing::Values(Engine::File, Engine::Server),
                         EngineName);
