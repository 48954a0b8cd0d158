/*
 * Runs Access functions and operators on SQLite and compares what comes back, as text, with the
 * result Access gives. Most of the work is a table of statements and expected texts that one test
 * loops over. Two more tests cover what a fixed table cannot hold: the clock functions, whose
 * results change from run to run, and calls with a wrong number of arguments or no database
 * handle. Each test creates its own SqliteTestDb, so no test depends on another.
 */
#include <gtest/gtest.h>

#include "SqliteTestDb.h"

namespace {

// In `expected` the columns of the row are parted by "|", SQL Null is written NULL and empty text
// is written as nothing: "0||5" is 0, empty text, 5.
struct FunctionCase {
  const char* sql;       // Access dialect, translated before it runs
  const char* expected;  // "ERROR" when SQLite must report an error
};

// Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4, 0.125 gives 0.12 and 0.375 gives
// 0.38. DateDiff('m') from March back to January is 1 - 3 = -2, whatever the days. 2024-06-02 is a
// Sunday, so Weekday is 1, and 7 once the week starts on Monday.
const FunctionCase kFunctionCases[] = {
    // DateDiff counts boundaries crossed, not whole periods.
    {"Select DateDiff('yyyy','2023-12-31','2024-01-01')", "1"},
    {"Select DateDiff('m','2024-01-31','2024-02-01'), DateDiff('m','2024-03-01','2024-01-31')", "1|-2"},
    {"Select DateDiff('d','2024-03-01 23:59:59','2024-03-02 00:00:01')", "1"},
    {"Select DateDiff('ww','2024-06-01','2024-06-02'), DateDiff('h','2024-06-01 10:59:59','2024-06-01 "
     "11:00:00')",
     "1|1"},
    {"Select DateDiff('d', Null, '2024-01-01'), DateDiff('d', 'not a date', '2024-01-01')", "NULL|NULL"},
    {"Select DateDiff('fortnight', '2024-01-01', '2024-01-02')", "ERROR"},
    {"Select DateAdd('m', 1, '2024-01-31'), DateAdd('d', -1, '2024-03-01 10:00:00'), DateAdd('yyyy', 1, "
     "Null)",
     "2024-02-29 00:00:00|2024-02-29 10:00:00|NULL"},
    {"Select DateSerial(2024, 13, 1), DateSerial(2024, 3, 0)", "2025-01-01 00:00:00|2024-02-29 00:00:00"},
    {"Select Year('2024-05-06 07:08:09'), Month('2024-05-06 07:08:09'), Day('2024-05-06 07:08:09'), "
     "Hour('2024-05-06 07:08:09'), Minute('2024-05-06 07:08:09'), Second('2024-05-06 07:08:09')",
     "2024|5|6|7|8|9"},
    {"Select Year(Null), Month('garbage'), Day('2024-05-06')", "NULL|NULL|6"},
    // Impossible dates in the stored form are no dates; other forms are read as dates.
    {"Select Year('2023-02-29'), Day('2024-02-29 00:00:00'), Hour('2024-05-06 24:00:00'), Month('2024/5/6')",
     "NULL|29|NULL|5"},
    {"Select Weekday('2024-06-02'), Weekday('2024-06-02', 2)", "1|7"},
    {"Select CDate('2024-5-6'), CDate('2024年5月6日 9:05'), CDate('x')",
     "2024-05-06 00:00:00|2024-05-06 09:05:00|NULL"},

    // Format.
    {"Select Format(1234.5, '#,##0.00'), Format('2024-05-06 00:00:00', 'yyyy-mm-dd'), Format(0.5, 'Percent')",
     "1,234.50|2024-05-06|50.00%"},
    {"Select Format(Null), Format(Null, '0.00')", "NULL|NULL"},

    // IIf, Nz, IsNull.
    {"Select IIf(1>2,'a','b'), IIf(Null,'a','b'), IIf('True', 1, 2)", "b|b|1"},
    {"Select Nz(Null, 0), Nz(Null), Nz(5, 0)", "0||5"},
    {"Select IsNull(Null), IsNull('')", "-1|0"},

    // Conversions.
    {"Select Val('12abc'), Val('x'), Val(Null)", "12.0|0.0|NULL"},
    {"Select CStr(2.0), CStr(0.1), CStr(Null)", "2|0.1|NULL"},
    {"Select CLng(2.5), CLng(3.5), CLng('abc'), CInt('12'), CDbl('1.5')", "2|4|NULL|12|1.5"},
    {"Select CBool('True'), CBool(0), IsNumeric('12'), IsNumeric('x'), IsDate('2024-02-30'), "
     "IsDate('2024-02-29')",
     "-1|0|-1|0|0|-1"},
    {"Select Str(5), Str(-5), Str(Null)", " 5|-5|NULL"},

    // Strings, 1-based as in VB.
    {"Select Mid('abcdef', 2, 3), Mid('abc', 5), Mid(Null, 1), Mid('中文字', 2)", "bcd||NULL|文字"},
    {"Select Mid('abc', 0)", "ERROR"},
    {"Select Left('abc', 5), Right('abc', 2), Left(Null, 1)", "abc|bc|NULL"},
    {"Select Right('abc', -1)", "ERROR"},
    {"Select Len('中文'), Len(Null), Len(12.5)", "2|NULL|4"},
    {"Select InStr('abcABC', 'C'), InStr(4, 'abcabc', 'b'), InStr('abc', 'z'), InStr(Null, 'a'), "
     "InStr(1, 'abcABC', 'C', 0)",
     "3|5|0|NULL|6"},
    {"Select '[' & Trim('  a b  ') & ']', LTrim('  a'), RTrim(2024), UCase('abc'), LCase('ABC')",
     "[a b]|a|2024|ABC|abc"},
    {"Select '[' & Space(3) & ']'", "[   ]"},

    // Numbers.
    {"Select Int(-2.5), Fix(-2.5), Int('3.7'), Int(Null)", "-3|-2|3|NULL"},
    {"Select Abs(-2.5), Abs(-7), Sgn(-3), Sgn(0)", "2.5|7|-1|0"},
    {"Select Round(2.5), Round(3.5), Round(-2.5), Round(0.125, 2), Round(0.375, 2), Round(7)",
     "2|4|-2|0.12|0.38|7"},
    // Rounded on the decimal value: 2.675 and 1.015 are halves, though their doubles lie below.
    {"Select Round(2.675, 2), Round(1.015, 2), Round(-1.015, 2)", "2.68|1.02|-1.02"},

    // The operators routed to functions.
    {"Select Null & Null, Null & 'a', 1.5 & 'x', 2.0 & ''", "NULL|a|1.5x|2"},
    {"Select 'a' + 'b', '1' + 1, Null + 'a'", "ab|2|NULL"},
    {"Select 'a' + 1", "ERROR"},
};

}  // namespace

TEST(AccessSqlFunctionsTest, FunctionsBehaveAsInAccess) {
  // One database serves the whole table, because the rows only select and leave nothing behind for
  // the next one.
  SqliteTestDb db;
  ASSERT_TRUE(db.registered());
  for (const FunctionCase& c : kFunctionCases) {
    const QString result = db.access(QString::fromUtf8(c.sql));
    // QByteArray makes this a comparison of contents; two `const char*` would compare addresses.
    // Only the start of the result is tested, so the wording of the error message may vary.
    if (QByteArray(c.expected) == "ERROR")
      EXPECT_TRUE(result.startsWith(QLatin1String("ERROR"))) << c.sql << " gave " << result.toStdString();
    else
      EXPECT_EQ(result, QString::fromUtf8(c.expected)) << c.sql;
  }
}

// The expected time cannot be written down, so the clock is read before and after the queries and
// the answers must fall between.
TEST(AccessSqlFunctionsTest, NowIsLocalTimeAndDateIsMidnight) {
  SqliteTestDb db;
  const QDateTime before = QDateTime::currentDateTime();
  const QString now = db.access(QStringLiteral("Select Now()"));
  const QString today = db.access(QStringLiteral("Select Date()"));
  const QDateTime after = QDateTime::currentDateTime();
  // Parsing with the exact pattern also proves the stored text form; any other form gives an
  // invalid QDateTime.
  const QDateTime parsed = QDateTime::fromString(now, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  ASSERT_TRUE(parsed.isValid()) << now.toStdString();
  EXPECT_GE(parsed.secsTo(after), 0);
  // Now() carries no fractions of a second, so it can seem up to a second older than `before`:
  // 10:00:05.900 is reported as 10:00:05.
  EXPECT_LE(parsed.secsTo(before), 1);
  // Both days are accepted because midnight may pass between the two clock readings.
  EXPECT_TRUE(today == before.date().toString(QStringLiteral("yyyy-MM-dd 00:00:00")) ||
              today == after.date().toString(QStringLiteral("yyyy-MM-dd 00:00:00")));
}

// IIf with two arguments and DateDiff with one must fail as SQL errors and not yield Null or a
// default value.
TEST(AccessSqlFunctionsTest, WrongArgumentCountsAreSqliteErrors) {
  SqliteTestDb db;
  EXPECT_TRUE(db.query(QStringLiteral("Select IIf(1, 2)")).startsWith(QLatin1String("ERROR")));
  EXPECT_TRUE(db.query(QStringLiteral("Select DateDiff('d')")).startsWith(QLatin1String("ERROR")));
  // Without a database handle, registration has to report failure through its return value.
  EXPECT_FALSE(AccessSql::RegisterFunctions(nullptr));
}
