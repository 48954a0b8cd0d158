/*
 * Pins down, mostly table by table, how the vb functions follow Visual Basic in conversions,
 * string calls, date arithmetic and Format, and how Decimal reads typed numbers and writes them
 * back. A typical test holds a local table of inputs and expected results, loops over it and
 * prints the input when a row fails. Conversions that can fail report through an ok flag, and the
 * tables mark failure either with a bool or with an invalid date. The last test reads the system
 * clock, so it repeats its readings until they fall within one second.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include <QDateTime>
#include <QThread>
#include <QVariant>

#include "common/Decimal.h"
#include "common/Vb.h"

namespace {

// Without a time the result is midnight, which matters to the text functions: CStr and General
// Date leave a midnight time out.
QDateTime Dt(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// An invalid QVariant plays the part of VB's Null: Val reads it as 0, while the checked
// conversions refuse it.
QVariant Null() { return QVariant(); }

}  // namespace

TEST(Vb, ValReadsTheLeadingNumber) {
  // Reading stops at the first character that cannot continue the number: ".5.5" ends at the
  // second point and gives 0.5, "1,000" ends at the comma and gives 1, and "1e" drops the
  // unfinished exponent and gives 1. D works as an exponent letter, so "2D2" is 200. Hex of up to
  // four digits is a signed 16-bit value, so &HFFFF is -1, while &H10000 needs more bits and is
  // 65536.
  struct Case {
    const char* text;
    double expected;
  } cases[] = {
      {"123abc", 123},
      {"  12.5kg", 12.5},
      {" 1615 198th Street", 1615198},  // blanks inside are dropped, as VB does
      {"-3.5", -3.5},
      {"+7", 7},
      {".5.5", 0.5},
      {"1,000", 1},
      {"1e3", 1000},
      {"2D2", 200},
      {"1e", 1},
      {"&HFF", 255},
      {"&hff", 255},
      {"&HFFFF", -1},
      {"&H10000", 65536},
      {"&O17", 15},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {"--5", 0},
      {"１２", 0},  // full-width digits are not digits to VB
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(vb::Val(QString::fromUtf8(c.text)), c.expected) << c.text;

  // A variant holding a number gives that number, while a bool goes through its text and so ends
  // at 0.
  EXPECT_DOUBLE_EQ(vb::Val(QVariant(42)), 42);
  EXPECT_DOUBLE_EQ(vb::Val(QVariant(2.25)), 2.25);
  EXPECT_DOUBLE_EQ(vb::Val(Null()), 0);
  EXPECT_DOUBLE_EQ(vb::Val(QVariant(true)), 0);  // "True" has no leading number
  EXPECT_DOUBLE_EQ(vb::Val(QVariant(QStringLiteral("3 个"))), 3);
}

TEST(Vb, IsNumericAndIsDate) {
  // Unlike Val, IsNumeric wants the whole text to be a number: "12abc" fails although Val reads 12
  // from it. A point needs a digit on at least one side, and a comma may not come first.
  // "20240105" counts as a number and not as a date, since a date text needs its separators.
  // "2024-02-30" has the right shape but names no real day, so it is refused.
  struct Case {
    QVariant value;
    bool numeric;
    bool date;
  } cases[] = {
      {QStringLiteral(" 12 "), true, false},
      {QStringLiteral("1,234.5"), true, false},
      {QStringLiteral("-1.5e3"), true, false},
      {QStringLiteral("&H1F"), true, false},
      {QStringLiteral(".5"), true, false},
      {QStringLiteral("5."), true, false},
      {QStringLiteral("."), false, false},
      {QStringLiteral(""), false, false},
      {QStringLiteral("12abc"), false, false},
      {QStringLiteral(",1"), false, false},
      {QStringLiteral("1e"), false, false},
      {QStringLiteral("2024-01-05"), false, true},
      {QStringLiteral("2024/1/5"), false, true},
      {QStringLiteral("2024-02-30"), false, false},
      {QStringLiteral("20240105"), true, false},
      {QStringLiteral("10:30"), false, true},
      {QStringLiteral("2024年1月5日"), false, true},
      {QVariant(3), true, false},
      {QVariant(true), true, false},
      {QVariant(Dt(2024, 1, 5)), false, true},
      {QVariant(QDate(2024, 1, 5)), false, true},
      {QVariant(45000), true, false},  // numbers are not dates
      {Null(), false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vb::IsNumeric(c.value), c.numeric) << c.value.toString().toStdString();
    EXPECT_EQ(vb::IsDate(c.value), c.date) << c.value.toString().toStdString();
  }
}

TEST(Vb, IntegerConversionsRoundHalfToEven) {
  // A tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4, while 2.51 is no tie and gives
  // 3. Rounding comes before the range check, so 2147483647.5 first becomes 2147483648 and then
  // overflows. True converts to -1, as in VB. The lowest value is written as a subtraction because
  // 2147483648 does not fit an int literal.
  struct Case {
    QVariant value;
    bool ok;
    // A conversion that fails returns 0, so only the flag tells it from a real 0.
    qint32 lng;
  } cases[] = {
      {QVariant(2.5), true, 2},
      {QVariant(3.5), true, 4},
      {QVariant(-2.5), true, -2},
      {QVariant(2.51), true, 3},
      {QStringLiteral("12.5"), true, 12},
      // The decimal value decides, not the double's last bit: both are halves.
      {QVariant(2.5000000000000004), true, 2},
      {QVariant(3.4999999999999996), true, 4},
      {QVariant(-2.5), true, -2},
      {QStringLiteral(" 1,234 "), true, 1234},
      {QStringLiteral("&H10"), true, 16},
      {QVariant(true), true, -1},
      {QVariant(false), true, 0},
      {QVariant(Dt(2023, 3, 15, 18)), true, 45001},  // 45000.75 rounds up
      {QVariant(2147483647.0), true, 2147483647},
      {QVariant(2147483647.5), false, 0},  // rounds to 2^31: overflow
      {QVariant(-2147483648.0), true, qint32(-2147483647 - 1)},
      {QStringLiteral("abc"), false, 0},
      {QStringLiteral(""), false, 0},
      {Null(), false, 0},
  };
  for (const Case& c : cases) {
    // The flag starts as the opposite of what is expected, so a conversion that forgets to set it
    // fails the row.
    bool ok = !c.ok;
    EXPECT_EQ(vb::CLng(c.value, &ok), c.lng) << c.value.toString().toStdString();
    EXPECT_EQ(ok, c.ok) << c.value.toString().toStdString();
  }

  bool ok = false;
  // The limit of 16 bits applies after rounding: 32767.4 becomes 32767 and fits, while 32767.5 is
  // a tie that goes to the even 32768 and overflows.
  EXPECT_EQ(vb::CInt(QVariant(32767.4), &ok), 32767);
  EXPECT_TRUE(ok);
  vb::CInt(QVariant(32767.5), &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(vb::CInt(QVariant(-32768), &ok), -32768);
  EXPECT_TRUE(ok);
  // Halves given as text follow the same rule: 0.5 goes down to 0 and 1.5 goes up to 2.
  EXPECT_EQ(vb::CInt(QStringLiteral("0.5"), &ok), 0);
  EXPECT_EQ(vb::CInt(QStringLiteral("1.5"), &ok), 2);
}

TEST(Vb, CDblAndCBool) {
  bool ok = false;
  EXPECT_DOUBLE_EQ(vb::CDbl(QStringLiteral("1,234.5"), &ok), 1234.5);
  EXPECT_TRUE(ok);
  EXPECT_DOUBLE_EQ(vb::CDbl(QStringLiteral("1e3"), &ok), 1000);
  // Day 0 is 1899-12-30, so 1900-01-01 is day 2, and noon adds 0.5.
  EXPECT_DOUBLE_EQ(vb::CDbl(QVariant(Dt(1900, 1, 1, 12)), &ok), 2.5);
  // The whole text has to be a number here. Trailing letters make it fail with 0 instead of giving
  // 12.
  EXPECT_DOUBLE_EQ(vb::CDbl(QStringLiteral("12kg"), &ok), 0);
  EXPECT_FALSE(ok);
  vb::CDbl(Null(), &ok);
  EXPECT_FALSE(ok);

  // Any value other than zero is true, and nothing is rounded first, so 0.1 is true. Of the words,
  // True and False are accepted in differing case, but "yes" is refused.
  struct Case {
    QVariant value;
    bool ok;
    bool result;
  } cases[] = {
      {QVariant(0), true, false},     {QVariant(-1), true, true},
      {QVariant(0.1), true, true},    {QStringLiteral("True"), true, true},
      {QStringLiteral("false"), true, false}, {QStringLiteral("-1"), true, true},
      {QStringLiteral("0"), true, false},     {QStringLiteral("yes"), false, false},
      {Null(), false, false},
  };
  for (const Case& c : cases) {
    // Starts at the wrong answer, so an untouched flag is noticed.
    bool good = !c.ok;
    EXPECT_EQ(vb::CBool(c.value, &good), c.result) << c.value.toString().toStdString();
    EXPECT_EQ(good, c.ok) << c.value.toString().toStdString();
  }
}

TEST(Vb, CDateParsesTextsAndOleNumbers) {
  // One separator has to serve the whole date, so "2024-01/05" fails, as does a run of digits
  // without any. Single-digit parts are accepted. 12:00:00 AM is hour 0, and 下午 03 is hour 15. A
  // time alone falls on 1899-12-30, the zero day. Hour 24, second 60 and days missing from the
  // calendar are refused, not carried over. Numbers do convert, although IsDate denies them:
  // 45000.5 is noon on 2023-03-15.
  struct Case {
    // In a negative number the fraction still counts forward from midnight: -1.25 is day -1,
    // 1899-12-29, plus a quarter of a day, so 06:00.
    QVariant value;
    QDateTime expected;  // invalid: conversion fails
  } cases[] = {
      {QStringLiteral("2024-01-05"), Dt(2024, 1, 5)},
      {QStringLiteral("2024-01-05 13:04:05"), Dt(2024, 1, 5, 13, 4, 5)},
      {QStringLiteral("2024-01-05T13:04:05"), Dt(2024, 1, 5, 13, 4, 5)},
      {QStringLiteral("2024/1/5"), Dt(2024, 1, 5)},
      {QStringLiteral("2024-1-5 9:7"), Dt(2024, 1, 5, 9, 7)},
      {QStringLiteral("2024.1.5"), Dt(2024, 1, 5)},
      {QStringLiteral(" 2024-01-05 "), Dt(2024, 1, 5)},
      {QStringLiteral("2024年1月5日"), Dt(2024, 1, 5)},
      {QStringLiteral("2024/1/5 下午 03:04:05"), Dt(2024, 1, 5, 15, 4, 5)},
      {QStringLiteral("2024/1/5 12:00:00 AM"), Dt(2024, 1, 5, 0, 0, 0)},
      {QStringLiteral("13:30"), Dt(1899, 12, 30, 13, 30)},
      {QStringLiteral("2024-01-05 13:04:05.250"),
       QDateTime(QDate(2024, 1, 5), QTime(13, 4, 5, 250))},
      {QStringLiteral("2024-02-29 00:00:00"), Dt(2024, 2, 29)},
      {QStringLiteral("2024-13-01"), QDateTime()},
      {QStringLiteral("2023-02-29"), QDateTime()},
      {QStringLiteral("2024-02-30 00:00:00"), QDateTime()},
      {QStringLiteral("2024-01-05 13:04:60"), QDateTime()},
      {QStringLiteral("2024-01-05 25:00:00"), QDateTime()},
      {QStringLiteral("0099-01-05 00:00:00"), QDateTime()},
      {QStringLiteral("2024-1a-05 00:00:00"), QDateTime()},
      {QStringLiteral("2024-01-05 24:00"), QDateTime()},
      {QStringLiteral("2024-01/05"), QDateTime()},
      {QStringLiteral("20240105"), QDateTime()},
      {QStringLiteral("abc"), QDateTime()},
      {QVariant(QDate(2024, 1, 5)), Dt(2024, 1, 5)},
      {QVariant(45000.5), Dt(2023, 3, 15, 12)},
      {QVariant(0), Dt(1899, 12, 30)},
      {QVariant(-1.25), Dt(1899, 12, 29, 6)},
      {Null(), QDateTime()},
  };
  for (const Case& c : cases) {
    bool ok = false;
    // The flag and the validity of the expected date must agree; the value is compared only where
    // a date is expected.
    const QDateTime got = vb::CDate(c.value, &ok);
    EXPECT_EQ(ok, c.expected.isValid()) << c.value.toString().toStdString();
    if (c.expected.isValid()) {
      EXPECT_EQ(got, c.expected) << c.value.toString().toStdString();
    }
  }
}

TEST(Vb, OleDatesRoundTrip) {
  // The samples cover the zero day, a time before it, a leap day, and years 100 and 9999 at the
  // far ends.
  const QDateTime samples[] = {Dt(1899, 12, 30), Dt(1899, 12, 29, 6), Dt(1900, 1, 1, 23, 59, 59),
                               Dt(2024, 2, 29, 12, 30), Dt(100, 1, 1), Dt(9999, 12, 31, 23, 59, 59)};
  for (const QDateTime& d : samples) EXPECT_EQ(vb::FromOleDate(vb::ToOleDate(d)), d) << d.toString().toStdString();
  // Minus 1 for the day and a quarter for 06:00 are put side by side, not summed; a plain sum
  // would give -0.75.
  EXPECT_DOUBLE_EQ(vb::ToOleDate(Dt(1899, 12, 29, 6)), -1.25);
  // A billion days lies far beyond year 9999, so no date comes back.
  EXPECT_FALSE(vb::FromOleDate(1e9).isValid());
  // A value a hair below midnight comes out as the next day, not 23:59:59.9999.
  EXPECT_EQ(vb::FromOleDate(45000.9999999999), Dt(2023, 3, 16));
}

// Where VB's Val raises "Overflow", a typed text is refused rather than read as 0.
TEST(Vb, ValOverflowsWhereTheLeadingNumberIsBeyondAnyNumber) {
  // Only the leading number matters, so the text after 1E400 changes nothing. &H1FFFFFFFF needs 33
  // bits and overflows. "1e" is read as 1, and a text with no number at all is read as 0, neither
  // of which is an overflow.
  const std::pair<const char*, bool> cases[] = {
      {"1e400", true},  {"-1E400 元", true}, {"9.9D999", true}, {"&H1FFFFFFFF", true},
      {"1e300", false}, {"1e", false},       {"12abc", false},  {"abc", false}, {"", false},
  };
  for (const auto& [text, overflows] : cases) EXPECT_EQ(vb::ValOverflows(QString::fromUtf8(text)), overflows) << text;
}

// The in-place reading of plain decimals takes only what it reads exactly, and gives the very
// double the general reading gives: sums over grid cells must not move by one unit in the last
// place depending on which reading took a cell.
TEST(Vb, PlainNumberIsExactlyTheGeneralReading) {
  // Both limits lie where doubles stop being exact: 9007199254740992 is 2 to the 53rd, after which
  // whole numbers begin to be skipped, and ten to the 22nd is the largest power of ten a double
  // holds exactly. Signs other than a minus, blanks, commas, exponents and a point without digits
  // on both sides are left to the general reading.
  const std::pair<const char*, bool> cases[] = {
      {"0", true},          {"-0", true},          {"12", true},           {"-3.25", true},
      {"0.1", true},        {"2.675", true},       {"9007199254740992", true}, {"0.0000000000000000000001", true},
      {"9007199254740993", false},  // beyond an exact mantissa
      {"0.00000000000000000000001", false},  // 23 digits after the point
      {"007.50", true},
      {"", false},   {"-", false},   {" 1", false},   {"1 ", false},  {"+1", false},  {".5", false},
      {"5.", false}, {"1e5", false}, {"1,234", false}, {"1.2.3", false}, {"１２", false}, {"12abc", false},
  };
  for (const auto& [text, plain] : cases) {
    const QString t = QString::fromUtf8(text);
    // A refused text must leave the output alone, and 42 makes a stray write visible.
    double v = 42;
    ASSERT_EQ(vb::ReadPlainNumber(t, &v), plain) << text;
    if (!plain) {
      EXPECT_EQ(v, 42) << text;
      continue;
    }
    const double general = t.toDouble();
    // The bytes are compared because == treats -0 and 0 as equal.
    EXPECT_EQ(std::memcmp(&v, &general, sizeof v), 0) << text;  // -0 stays -0
    EXPECT_EQ(vb::Val(t), general) << text;
  }
  // Digits of every length and place of the point, against the library's correctly rounded
  // reading, bit for bit.
  quint64 seed = 12345;
  // A fixed seed gives the same texts in every run. Unsigned overflow wraps by definition, and the
  // shift by 33 keeps the upper 31 bits, as the low bits of such a generator repeat quickly.
  auto next = [&seed] { return (seed = seed * 6364136223846793005ULL + 1442695040888963407ULL) >> 33; };
  for (int k = 0; k < 20000; ++k) {
    QString t = next() % 2 ? QStringLiteral("-") : QString();
    // One to 12 digits before the point and 0 to 11 after it, so up to 23 in all. That is enough
    // to go past the exact mantissa now and then.
    const int whole = 1 + int(next() % 12), fraction = int(next() % 12);
    for (int i = 0; i < whole; ++i) t += QChar(u'0' + char16_t(next() % 10));
    if (fraction > 0) t += QLatin1Char('.');
    for (int i = 0; i < fraction; ++i) t += QChar(u'0' + char16_t(next() % 10));
    double v = 0;
    // A refusal is legitimate for the longer texts, so they are passed over; the accepted ones
    // must match to the last bit.
    if (!vb::ReadPlainNumber(t, &v)) continue;
    const double general = t.toDouble();
    ASSERT_EQ(std::memcmp(&v, &general, sizeof v), 0) << qPrintable(t);
    // The strict reader has to reach the same number for each text the fast one took. Here == is
    // used, so the sign of a zero is not compared.
    double readWhole = 0;
    ASSERT_EQ(Decimal::ReadWhole(t, &readWhole), Decimal::Typed::Number) << qPrintable(t);
    ASSERT_EQ(readWhole, general) << qPrintable(t);
  }
}

// A number a person types into a number cell is read whole: the exponent is part of it, full-width
// forms are their ASCII forms, and what is not wholly a number or what the column does not keep
// is told apart from a number (a cell refuses it rather than keep its first digits or 0).
TEST(TypedNumber, ReadsTheWholeTextOrRefusesIt) {
  using T = Decimal::Typed;
  using C = Decimal::Column;
  // Commas are accepted only between proper groups of three before the point: "1,234,567.25"
  // reads, while "1,2", "12,34" and "1.5,000" do not. A Figure column stops short of 1e15 in
  // magnitude, so 999999999999999 passes and 1e15 is out of range. Unlike Val, the reader refuses
  // &H10, an unfinished exponent and blanks inside the number, though blanks around it are fine.
  struct Case {
    const char* text;
    C column;
    // OutOfRange is kept apart from NotNumber: "1e400" is properly written but too large, while
    // "NaN" and "inf" do not count as numbers at all.
    T read;
    // Compared only when the text reads as a number or is empty; an empty text sets 0.
    double value;
  } cases[] = {
      {"1e5", C::Figure, T::Number, 100000},
      {"1E-2", C::Figure, T::Number, 0.01},
      {"-5", C::Figure, T::Number, -5},
      {"+3", C::Figure, T::Number, 3},
      {" 7 ", C::Figure, T::Number, 7},
      {"1,234", C::Figure, T::Number, 1234},
      {"1,234,567.25", C::Figure, T::Number, 1234567.25},
      {"1,2", C::Figure, T::NotNumber, 0},
      {"12,34", C::Figure, T::NotNumber, 0},
      {"1.5,000", C::Figure, T::NotNumber, 0},
      {"１２", C::Figure, T::Number, 12},  // full-width forms
      {"－３", C::Figure, T::Number, -3},
      {"．５", C::Figure, T::Number, 0.5},
      {"　１ｅ３", C::Figure, T::Number, 1000},
      {"5.", C::Figure, T::Number, 5},
      {"-.5", C::Figure, T::Number, -0.5},
      {"999999999999999", C::Figure, T::Number, 999999999999999},
      {"-999999999999999.5", C::Figure, T::Number, -999999999999999.5},
      {"12345678901234567890", C::Figure, T::OutOfRange, 0},
      {"1e15", C::Figure, T::OutOfRange, 0},
      {"1e400", C::Figure, T::OutOfRange, 0},
      {"-1E999", C::Figure, T::OutOfRange, 0},
      {"NaN", C::Figure, T::NotNumber, 0},
      {"inf", C::Figure, T::NotNumber, 0},
      {"-Infinity", C::Figure, T::NotNumber, 0},
      {"12abc", C::Figure, T::NotNumber, 0},
      {"1e", C::Figure, T::NotNumber, 0},
      {"e5", C::Figure, T::NotNumber, 0},
      {"1 000", C::Figure, T::NotNumber, 0},
      {"&H10", C::Figure, T::NotNumber, 0},
      {"١٢", C::Figure, T::NotNumber, 0},  // digits of another script
      {"", C::Figure, T::Empty, 0},
      {"   ", C::Figure, T::Empty, 0},
      // A whole-number column keeps 32 bits, a half going to the even neighbour.
      {"2147483647", C::Whole, T::Number, 2147483647},
      {"-2147483648", C::Whole, T::Number, -2147483648.0},
      {"2147483648", C::Whole, T::OutOfRange, 0},
      {"2.5", C::Whole, T::Number, 2},
      {"1e3", C::Whole, T::Number, 1000},
      {"1e15", C::Whole, T::OutOfRange, 0},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    // No row expects -42, so finding it afterwards proves that nothing was written.
    double v = -42;
    EXPECT_EQ(Decimal::ReadTyped(text, c.column, &v), c.read) << c.text;
    if (c.read == T::Number || c.read == T::Empty) {
      EXPECT_EQ(v, c.value) << c.text;
    } else {
      EXPECT_EQ(v, -42) << c.text << ": a refused text sets nothing";
    }
  }
  // With no column's limit, any finite number written wholly reads.
  double v = 0;
  // This value lies above the limit of a Figure column, which would answer OutOfRange.
  EXPECT_EQ(Decimal::ReadWhole(QStringLiteral("1.23456789012346E+19"), &v), Decimal::Typed::Number);
  EXPECT_EQ(v, 1.23456789012346e19);
}

// Plain digits read back as the same number by the reader (and by Val), where an exponent form
// would be read by a leading-number reader as its first digits.
TEST(TypedNumber, PlainTextHasNoExponentAndReadsBack) {
  // At most 15 significant digits are written: 0.1 + 0.2 is really 0.30000000000000004 and shows
  // as 0.3, and a third shows fifteen 3s. Places beyond those digits are filled with zeros, as in
  // 12345678901234600000.
  const std::pair<double, const char*> cases[] = {
      {0, "0"},
      {100000, "100000"},
      {-2.5, "-2.5"},
      {0.1 + 0.2, "0.3"},
      {1e20, "100000000000000000000"},
      {1.23456789012346e19, "12345678901234600000"},
      {1e-7, "0.0000001"},
      {-1.5e-5, "-0.000015"},
      {123456.789, "123456.789"},
      {1.0 / 3, "0.333333333333333"},
  };
  for (const auto& [value, text] : cases) {
    const QString shown = Decimal::PlainText(value);
    EXPECT_EQ(shown, QString::fromLatin1(text)) << value;
    double back = 0;
    EXPECT_EQ(Decimal::ReadWhole(shown, &back), Decimal::Typed::Number) << text;
    // The texts are compared, not the doubles: a third cut to 15 digits reads back as a slightly
    // different double, but both have the same number text.
    EXPECT_EQ(Decimal::NumText(back), Decimal::NumText(value)) << text;
    EXPECT_EQ(Decimal::NumText(vb::Val(shown)), Decimal::NumText(value)) << text;
  }
}

TEST(Vb, CStrWritesValuesAsVb) {
  // Fifteen significant digits are kept, so 0.1 + 0.2 is 0.3. A 15-digit whole number stays plain
  // and 1E+15 is the first power of ten with an exponent, which has at least two digits: 1.5E-05.
  // A float is written at its own precision, so 0.1f is 0.1 without the extra digits a double
  // would show. Negative zero loses its sign. A midnight time is left out of a date, and Null and
  // an invalid date both give an empty text.
  struct Case {
    QVariant value;
    const char* expected;
  } cases[] = {
      {QVariant(0.1 + 0.2), "0.3"},
      {QVariant(1.0 / 3), "0.333333333333333"},
      {QVariant(2.50), "2.5"},
      {QVariant(-0.0), "0"},
      {QVariant(123456789012345.0), "123456789012345"},
      {QVariant(1e15), "1E+15"},
      {QVariant(1e20), "1E+20"},
      {QVariant(1.5e-5), "1.5E-05"},
      {QVariant(0.0001), "0.0001"},
      {QVariant(float(0.1f)), "0.1"},
      {QVariant(42), "42"},
      {QVariant(0), "0"},
      {QVariant(-1), "-1"},
      {QVariant(4095), "4095"},
      {QVariant(4096), "4096"},
      {QVariant(qlonglong(-9000000000)), "-9000000000"},
      {QVariant(std::numeric_limits<qlonglong>::min()), "-9223372036854775808"},
      {QVariant(true), "True"},
      {QVariant(false), "False"},
      {QVariant(Dt(2024, 1, 5)), "2024-01-05"},
      {QVariant(Dt(2024, 1, 5, 13, 4, 5)), "2024-01-05 13:04:05"},
      {QVariant(QDate(2024, 1, 5)), "2024-01-05"},
      {QVariant(QStringLiteral("文本")), "文本"},
      {Null(), ""},
      {QVariant(QDateTime()), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(vb::CStr(c.value), QString::fromUtf8(c.expected)) << c.expected;
  // The substitute is used for Null only, so 5 comes back as 5. With no substitute given, Null
  // becomes an empty string.
  EXPECT_EQ(vb::Nz(Null(), 0), QVariant(0));
  EXPECT_EQ(vb::Nz(QVariant(5), 0), QVariant(5));
  EXPECT_EQ(vb::Nz(Null()), QVariant(QString()));
}

TEST(Vb, StringFunctionsAreOneBased) {
  // Eight characters, counted from 1, with each Chinese character as one: the two Chinese ones are
  // 1 and 2, abc is 3 to 5 and ABC is 6 to 8.
  const QString s = QStringLiteral("中文abcABC");
  EXPECT_EQ(vb::Mid(s, 1, 2), QStringLiteral("中文"));
  EXPECT_EQ(vb::Mid(s, 3), QStringLiteral("abcABC"));
  // A length past the end is cut: positions 7 and 8 are all that is left of the ten asked for.
  EXPECT_EQ(vb::Mid(s, 7, 10), QStringLiteral("BC"));
  // Position 9 is just past the last character, which gives an empty text and no error.
  EXPECT_EQ(vb::Mid(s, 9), QString());
  EXPECT_EQ(vb::Mid(s, 20, 2), QString());
  EXPECT_EQ(vb::Mid(s, 0, 1), QStringLiteral("中"));  // clamped, not an error
  EXPECT_EQ(vb::Left(s, 3), QStringLiteral("中文a"));
  EXPECT_EQ(vb::Left(s, 99), s);
  EXPECT_EQ(vb::Left(s, 0), QString());
  EXPECT_EQ(vb::Right(s, 2), QStringLiteral("BC"));
  EXPECT_EQ(vb::Right(s, -1), QString());

  // The result counts from the start of the text, not from the start of the search: looking from 3
  // without regard to case passes the b at 2 and returns 5 for the B. An empty search text is
  // found right at the start position, but in an empty text the answer is 0. A start beyond the
  // end also gives 0.
  struct InStrCase {
    int start;
    const char* s1;
    const char* s2;
    // 0 compares exactly and 1 ignores case.
    int compare;
    int expected;
  } instr[] = {
      {1, "abcABC", "b", 0, 2},  {1, "abcABC", "B", 0, 5}, {1, "abcABC", "B", 1, 2},
      {3, "abcABC", "b", 1, 5},  {1, "abc", "x", 0, 0},    {1, "abc", "", 0, 1},
      {3, "abc", "", 0, 3},      {4, "abc", "a", 0, 0},    {1, "", "", 0, 0},
      {1, "中文字", "字", 0, 3},
  };
  for (const InStrCase& c : instr)
    EXPECT_EQ(vb::InStr(c.start, QString::fromUtf8(c.s1), QString::fromUtf8(c.s2), c.compare), c.expected)
        << c.s1 << " / " << c.s2 << " from " << c.start;
  EXPECT_EQ(vb::InStr(QStringLiteral("a,b,c"), QStringLiteral(",")), 2);

  // A match has to end at or before start. In "abcabc" with start 5 the second abc would end at 6,
  // so the first one, at 1, is the answer; with start 6 it is 4. A start of -1 means the end of
  // the text, and a start longer than the text gives 0.
  struct RevCase {
    const char* s1;
    const char* s2;
    int start;
    int expected;
  } rev[] = {
      {"abcabc", "abc", -1, 4}, {"abcabc", "abc", 5, 1}, {"abcabc", "abc", 6, 4},
      {"abcabc", "x", -1, 0},   {"abcabc", "", -1, 6},   {"abc", "a", 7, 0},
      {"", "a", -1, 0},         {"a\\b\\c.txt", "\\", -1, 4},
  };
  for (const RevCase& c : rev)
    EXPECT_EQ(vb::InStrRev(QString::fromUtf8(c.s1), QString::fromUtf8(c.s2), c.start), c.expected)
        << c.s1 << " / " << c.s2 << " from " << c.start;
  EXPECT_EQ(vb::InStrRev(QStringLiteral("aXbx"), QStringLiteral("x"), -1, 1), 4);

  EXPECT_EQ(vb::Trim(QStringLiteral("  a b \t ")), QStringLiteral("a b \t"));  // spaces only
  // The full-width blank U+3000 is not a space here and stays.
  EXPECT_EQ(vb::Trim(QStringLiteral("\u3000a ")), QStringLiteral("\u3000a"));
  EXPECT_EQ(vb::LTrim(QStringLiteral("  a  ")), QStringLiteral("a  "));
  EXPECT_EQ(vb::RTrim(QStringLiteral("  a  ")), QStringLiteral("  a"));

  // Exact comparison is the default and leaves the capital A alone; the trailing 1 makes case not
  // matter.
  EXPECT_EQ(vb::Replace(QStringLiteral("aAbA"), QStringLiteral("a"), QStringLiteral("x")), QStringLiteral("xAbA"));
  EXPECT_EQ(vb::Replace(QStringLiteral("aAbA"), QStringLiteral("a"), QStringLiteral("x"), 1), QStringLiteral("xxbx"));
  // An empty search text leaves the input as it is.
  EXPECT_EQ(vb::Replace(QStringLiteral("abc"), QString(), QStringLiteral("x")), QStringLiteral("abc"));

  // An empty text gives an empty list, not a list with one empty piece, so callers can't count on
  // a first element.
  EXPECT_EQ(vb::Split(QString(), QStringLiteral(",")), QStringList());
  EXPECT_EQ(vb::Split(QStringLiteral("a"), QStringLiteral(",")), QStringList{QStringLiteral("a")});
  // Empty pieces are kept, the one after the final comma included: two letters and three commas
  // make four pieces.
  EXPECT_EQ(vb::Split(QStringLiteral("a,,b,"), QStringLiteral(",")),
            (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b"), QString()}));
  // With no separator given, the text is split at spaces.
  EXPECT_EQ(vb::Split(QStringLiteral("a b")), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
  EXPECT_EQ(vb::Split(QStringLiteral("a||b"), QStringLiteral("||")), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));

  EXPECT_EQ(vb::Space(3), QStringLiteral("   "));
  // A negative count is treated as zero.
  EXPECT_EQ(vb::Space(-1), QString());
  EXPECT_EQ(vb::String(2, u'*'), QStringLiteral("**"));
  EXPECT_EQ(vb::UCase(QStringLiteral("aB中")), QStringLiteral("AB中"));
}

TEST(Vb, DateAddClampsToTheMonthEnd) {
  // Months, quarters and years move the calendar and then cut the day to the length of the new
  // month: November 30 plus one quarter would be February 30, so it becomes February 28, 2025.
  // Here "y" and "w" add days just like "d", and only "ww" adds weeks. "n" stands for minutes,
  // since "m" is taken by months. Case does not matter.
  struct Case {
    const char* interval;
    // May be negative. Only the whole part counts, so 1.9 days move the date by one.
    double number;
    QDateTime date;
    // Failure comes from an unknown interval, an invalid date, or a result past year 9999, as with
    // 9000 years added to 2024.
    QDateTime expected;  // invalid: fails
  } cases[] = {
      {"m", 1, Dt(2024, 1, 31), Dt(2024, 2, 29)},
      {"m", 1, Dt(2023, 1, 31), Dt(2023, 2, 28)},
      {"m", -1, Dt(2024, 3, 31, 8, 30), Dt(2024, 2, 29, 8, 30)},
      {"m", 13, Dt(2024, 12, 15), Dt(2026, 1, 15)},
      {"M", -12, Dt(2024, 1, 15), Dt(2023, 1, 15)},
      {"q", 1, Dt(2024, 11, 30), Dt(2025, 2, 28)},
      {"yyyy", 1, Dt(2024, 2, 29), Dt(2025, 2, 28)},
      {"d", 1, Dt(2024, 12, 31, 23, 59), Dt(2025, 1, 1, 23, 59)},
      {"d", -31, Dt(2024, 3, 1), Dt(2024, 1, 30)},
      {"d", 1.9, Dt(2024, 1, 1), Dt(2024, 1, 2)},  // fractions cut off
      {"y", 1, Dt(2024, 1, 1), Dt(2024, 1, 2)},
      {"w", 1, Dt(2024, 1, 1), Dt(2024, 1, 2)},
      {"ww", 2, Dt(2024, 1, 1), Dt(2024, 1, 15)},
      {"h", 25, Dt(2024, 1, 1, 1), Dt(2024, 1, 2, 2)},
      {"n", -90, Dt(2024, 1, 1, 1), Dt(2023, 12, 31, 23, 30)},
      {"s", 86400, Dt(2024, 1, 1), Dt(2024, 1, 2)},
      {"x", 1, Dt(2024, 1, 1), QDateTime()},
      {"d", 1, QDateTime(), QDateTime()},
      {"yyyy", 9000, Dt(2024, 1, 1), QDateTime()},
  };
  for (const Case& c : cases) {
    bool ok = false;
    const QDateTime got = vb::DateAdd(QString::fromLatin1(c.interval), c.number, c.date, &ok);
    EXPECT_EQ(ok, c.expected.isValid()) << c.interval << " " << c.number;
    if (c.expected.isValid()) {
      EXPECT_EQ(got, c.expected) << c.interval << " " << c.number;
    }
  }
}

TEST(Vb, DateDiffCountsBoundaries) {
  // What counts is the number of boundaries crossed, not the time that passed: one second from
  // 10:59:59 to 11:00:00 is one hour, while 10:00:00 to 10:59:59 is none. "w" counts full spans of
  // seven days, so 13 days give 1 and 14 give 2. "ww" counts Sundays reached, so Saturday to
  // Sunday gives 1 and Sunday to the next Saturday gives 0.
  struct Case {
    const char* interval;
    QDateTime d1, d2;
    // Negative when the second date is the earlier one.
    qint64 expected;
  } cases[] = {
      {"yyyy", Dt(2023, 12, 31), Dt(2024, 1, 1), 1},
      {"yyyy", Dt(2024, 1, 1), Dt(2024, 12, 31), 0},
      {"yyyy", Dt(2024, 1, 1), Dt(2020, 12, 31), -4},
      {"q", Dt(2024, 3, 31), Dt(2024, 4, 1), 1},
      {"q", Dt(2023, 11, 1), Dt(2024, 1, 1), 1},
      {"m", Dt(2024, 1, 31), Dt(2024, 2, 1), 1},
      {"m", Dt(2024, 1, 1), Dt(2024, 1, 31), 0},
      {"m", Dt(2024, 3, 15), Dt(2023, 12, 1), -3},
      {"d", Dt(2024, 1, 1, 23, 59), Dt(2024, 1, 2, 0, 1), 1},
      {"d", Dt(2024, 1, 1, 0, 0), Dt(2024, 1, 1, 23, 59), 0},
      {"y", Dt(2024, 1, 1), Dt(2025, 1, 1), 366},
      {"d", Dt(2024, 3, 1), Dt(2024, 2, 1), -29},
      {"w", Dt(2024, 1, 1), Dt(2024, 1, 14), 1},   // Monday to the next Sunday but one
      {"w", Dt(2024, 1, 1), Dt(2024, 1, 15), 2},
      {"w", Dt(2024, 1, 15), Dt(2024, 1, 1), -2},
      {"ww", Dt(2024, 1, 6), Dt(2024, 1, 7), 1},  // Saturday to Sunday
      {"ww", Dt(2024, 1, 7), Dt(2024, 1, 13), 0},
      {"ww", Dt(2024, 1, 13), Dt(2024, 1, 1), -1},
      {"h", Dt(2024, 1, 1, 10, 59, 59), Dt(2024, 1, 1, 11, 0, 0), 1},
      {"h", Dt(2024, 1, 1, 10, 0, 0), Dt(2024, 1, 1, 10, 59, 59), 0},
      {"n", Dt(2024, 1, 1, 10, 0, 59), Dt(2024, 1, 1, 10, 1, 0), 1},
      {"n", Dt(2024, 1, 2), Dt(2024, 1, 1), -1440},
      {"s", Dt(2024, 1, 1), Dt(2024, 1, 1, 0, 1, 1), 61},
  };
  for (const Case& c : cases) {
    bool ok = false;
    EXPECT_EQ(vb::DateDiff(QString::fromLatin1(c.interval), c.d1, c.d2, &ok), c.expected)
        << c.interval << " " << c.d1.toString().toStdString() << " -> " << c.d2.toString().toStdString();
    EXPECT_TRUE(ok);
  }
  // Starts true, so the unknown interval has to clear it.
  bool ok = true;
  vb::DateDiff(QStringLiteral("fortnight"), Dt(2024, 1, 1), Dt(2024, 2, 1), &ok);
  EXPECT_FALSE(ok);
}

TEST(Vb, DateSerialNormalisesAndWeekday) {
  // Parts out of range carry over instead of failing. Month 25 of 2024 is January 2026, month 0 is
  // the December before, day 0 is the last day of the month before, and February 30, 2024 runs on
  // to March 1. Two-digit years get a century: 24 is 2024 and 99 is 1999. Year 10000 can't be
  // held, so the date is invalid.
  struct Case {
    int y, m, d;
    QDateTime expected;
  } cases[] = {
      {2024, 13, 1, Dt(2025, 1, 1)},    {2024, 3, 0, Dt(2024, 2, 29)},
      {2024, 1, 0, Dt(2023, 12, 31)},   {2024, 0, 1, Dt(2023, 12, 1)},
      {2024, -1, 1, Dt(2023, 11, 1)},   {2024, 2, 30, Dt(2024, 3, 1)},
      {2024, 1, -1, Dt(2023, 12, 30)},  {2024, 25, 1, Dt(2026, 1, 1)},
      {24, 1, 5, Dt(2024, 1, 5)},       {99, 1, 5, Dt(1999, 1, 5)},
      {10000, 1, 1, QDateTime()},
  };
  for (const Case& c : cases) EXPECT_EQ(vb::DateSerial(c.y, c.m, c.d), c.expected) << c.y << "-" << c.m << "-" << c.d;

  // The time starts from the zero day 1899-12-30, so hour 25 ends up at 01:00 on the following day
  // and minute -1 on the day before.
  EXPECT_EQ(vb::TimeSerial(25, 0, 0), Dt(1899, 12, 31, 1));
  EXPECT_EQ(vb::TimeSerial(0, -1, 0), Dt(1899, 12, 29, 23, 59));
  // 90 minutes after 10:00 is 11:30, and 61 seconds more make 11:31:01.
  EXPECT_EQ(vb::TimeSerial(10, 90, 61), Dt(1899, 12, 30, 11, 31, 1));

  // 2024-01-07 is a Sunday.
  EXPECT_EQ(vb::Weekday(Dt(2024, 1, 7)), 1);
  EXPECT_EQ(vb::Weekday(Dt(2024, 1, 13)), 7);
  // The second argument names the day that counts as 1. With 2 that is Monday, and Sunday becomes
  // 7 instead of 1.
  EXPECT_EQ(vb::Weekday(Dt(2024, 1, 8), 2), 1);  // Monday first
  EXPECT_EQ(vb::Weekday(Dt(2024, 1, 7), 2), 7);
}

TEST(Vb, FormatNumbers) {
  // Rounding works on the decimal value: 1.005 is stored slightly lower in binary, yet gives 1.01.
  // A 0 always shows a digit, while # drops one that is not needed, though the point stays: 1 with
  // "0.##" is "1.". A comma after the last digit place divides by a thousand, so 1234 shows as 1.
  // Digits fill a pattern from the right and pass over literals, which turns 5551234 into
  // 555-1234.
  struct Case {
    // Text that reads as a number is formatted like one, and other text comes back unchanged. True
    // counts as -1.
    QVariant value;
    // Sections apply in the order positive, negative, zero, Null. A negative section replaces the
    // minus sign, so -5 with "0;(0)" is (5); if it is left empty, the first section is used with
    // the sign. In text patterns @ shows a blank where no character is left and & shows nothing;
    // filling runs from the right unless ! turns it round.
    const char* pattern;
    // A minus sign goes in front of a literal prefix, and a value that rounds to zero has none. In
    // exponent form 9.999 rounds up to 10.00 and is shifted to 1.00E+01. E- shows a sign for
    // negative exponents only, so -123.456 ends in E2.
    const char* expected;
  } cases[] = {
      {QVariant(3.14159), "0.00", "3.14"},
      {QVariant(2.5), "0", "3"},  // half away from zero, unlike CLng
      {QVariant(-2.5), "0", "-3"},
      {QVariant(1.005), "0.00", "1.01"},
      {QVariant(19.955), "#.00", "19.96"},
      {QVariant(0.5), "0.00", "0.50"},
      {QVariant(1234567.891), "#,##0.00", "1,234,567.89"},
      {QVariant(-1234.5), "#,##0.00", "-1,234.50"},
      {QVariant(0), "#,##0.00", "0.00"},
      {QVariant(999.999), "#,##0.00", "1,000.00"},
      {QVariant(12), "#,##0", "12"},
      {QVariant(0.256), "0%", "26%"},
      {QVariant(0.5), "0.0%", "50.0%"},
      {QVariant(1.5), "0.##", "1.5"},
      {QVariant(1), "0.##", "1."},
      {QVariant(0.5), "#.##", ".5"},
      {QVariant(1.5), "0.0#", "1.5"},
      {QVariant(7), "000", "007"},
      {QVariant(1234), "00", "1234"},
      {QVariant(1234), "0,", "1"},
      {QVariant(5551234), "000-0000", "555-1234"},
      {QVariant(12.5), "¥#,##0.00", "¥12.50"},
      {QVariant(-12.5), "¥#,##0.00", "-¥12.50"},
      {QVariant(12.5), "0.00元", "12.50元"},
      {QVariant(12.5), "0.00\" kg\"", "12.50 kg"},
      {QVariant(-0.001), "0.00", "0.00"},
      {QVariant(-5), "0;(0)", "(5)"},
      {QVariant(0), "0.0;-0.0;\"零\"", "零"},
      {QVariant(-5), "0;;\"零\"", "-5"},
      {QVariant(1e20), "0", "100000000000000000000"},
      {QVariant(0.000001), "0.000000", "0.000001"},
      {QStringLiteral("1234.5"), "#,##0.00", "1,234.50"},
      {QStringLiteral("abc"), "0.00", "abc"},
      {QVariant(true), "0", "-1"},
      {QVariant(1234.5), "Standard", "1,234.50"},
      {QVariant(1234.5), "Fixed", "1234.50"},
      {QVariant(0.125), "Percent", "12.50%"},
      {QVariant(1234.5), "General Number", "1234.5"},
      {QVariant(123.456), "0.00E+00", "1.23E+02"},
      {QVariant(9.999), "0.00E+00", "1.00E+01"},
      {QVariant(0.000123), "Scientific", "1.23E-04"},
      {QVariant(-123.456), "0.0E-0", "-1.2E2"},
      {QVariant(2), "Yes/No", "Yes"},
      {QVariant(0), "True/False", "False"},
      {QVariant(1.5), "", "1.5"},
      {QVariant(5), "@@@", "  5"},
      {QStringLiteral("abc"), ">", "ABC"},
      {QStringLiteral("ab"), "!@@@&", "ab "},
      {QVariant(), "0.00", ""},
      {QVariant(), "0;0;0;\"无\"", "无"},
  };
  // The pattern is decoded as UTF-8, since the currency sign and several literals are not ASCII.
  for (const Case& c : cases)
    EXPECT_EQ(vb::Format(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
        << c.value.toString().toStdString() << " with " << c.pattern;
}

TEST(Vb, FormatInfinityAndNaN) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Infinity gives one fixed text for number and date patterns alike, but Yes/No asks only whether
  // the value is zero and answers Yes. The sign bit picks between the two NaN texts. The text
  // "1e999" is beyond a double and comes back as typed, not as infinity.
  struct Case {
    QVariant value;
    const char* pattern;
    const char* expected;
  } cases[] = {
      {QVariant(inf), "0.00", "1.#INF"},        {QVariant(-inf), "#,##0.00", "-1.#INF"},
      {QVariant(inf), "0.0%", "1.#INF"},        {QVariant(-inf), "0;(0)", "-1.#INF"},
      {QVariant(inf), "0.00E+00", "1.#INF"},    {QVariant(inf), "Standard", "1.#INF"},
      {QVariant(-inf), "General Number", "-1.#INF"}, {QVariant(inf), "", "1.#INF"},
      {QVariant(inf), "yyyy-MM-dd", "1.#INF"},  {QVariant(nan), "0.00", "1.#QNAN"},
      {QVariant(-nan), "Percent", "-1.#IND"},   {QStringLiteral("1e999"), "0.00", "1e999"},
      {QVariant(inf), "Yes/No", "Yes"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(vb::Format(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
        << c.value.toString().toStdString() << " with " << c.pattern;
}

TEST(Vb, FormatDates) {
  // A Tuesday in the afternoon whose month, day, hour, minute and second all differ, so a mixed-up
  // field shows in the result.
  const QDateTime d = Dt(2024, 3, 5, 14, 7, 9);
  // "m" is the month unless it follows an hour or comes before seconds, where it is the minute: in
  // "yyyymmddhhmmss" the first mm gives 03 and the second 07, and "mm:ss" gives 07:09. "n" is the
  // minute wherever it stands. With an AM/PM mark the hour runs from 1 to 12, so 14 is 2 and 0 is
  // 12.
  struct Case {
    // Numbers and date texts are turned into dates when the pattern is a date pattern, and other
    // text comes back unchanged. The other way round, a date under "0.00" is shown as its day
    // number, 45356.59.
    QVariant value;
    const char* pattern;
    // "y" is the day of the year: 31 + 29 + 5 = 65. "w" counts Sunday as 1, so Tuesday is 3. "ww"
    // starts a new week on Sunday, which puts January 7, 2024 in week 2.
    const char* expected;
  } cases[] = {
      {QVariant(d), "yyyy-mm-dd", "2024-03-05"},
      {QVariant(d), "yyyy-mm-dd hh:mm:ss", "2024-03-05 14:07:09"},
      {QVariant(d), "yyyy-mm-dd hh:nn:ss", "2024-03-05 14:07:09"},
      {QVariant(d), "YYYY-MM-DD HH:MM:SS", "2024-03-05 14:07:09"},
      {QVariant(d), "yyyymmdd", "20240305"},
      {QVariant(d), "yyyymmddhhmmss", "20240305140709"},
      {QVariant(d), "yyyymmddhhnnss", "20240305140709"},
      {QVariant(d), "yyyy年mm月dd日", "2024年03月05日"},
      {QVariant(d), "yyyy年m月d日", "2024年3月5日"},
      {QVariant(d), "hh:mm", "14:07"},
      {QVariant(d), "h:n:s", "14:7:9"},
      {QVariant(d), "mm:ss", "07:09"},
      {QVariant(d), "yy/m/d", "24/3/5"},
      {QVariant(d), "hh:mm AM/PM", "02:07 PM"},
      {QVariant(d), "h:mm am/pm", "2:07 pm"},
      {QVariant(Dt(2024, 3, 5, 0, 30)), "h:mm AMPM", "12:30 上午"},
      {QVariant(d), "dddd", "星期二"},
      {QVariant(d), "ddd", "周二"},
      {QVariant(d), "mmmm", "三月"},
      {QVariant(d), "q", "1"},
      {QVariant(d), "y", "65"},
      {QVariant(d), "w", "3"},
      {QVariant(Dt(2024, 1, 7)), "ww", "2"},
      {QVariant(d), "yyyy\"年\"", "2024年"},
      {QVariant(d), "\\d\\a\\y d", "day 5"},
      {QVariant(d), "Short Date", "2024-03-05"},
      {QVariant(d), "Long Date", "2024年3月5日"},
      {QVariant(d), "Long Time", "14:07:09"},
      {QVariant(d), "Short Time", "14:07"},
      {QVariant(d), "General Date", "2024-03-05 14:07:09"},
      {QVariant(Dt(2024, 3, 5)), "General Date", "2024-03-05"},
      {QVariant(Dt(1899, 12, 30)), "yyyy-mm-dd hh:mm:ss", "1899-12-30 00:00:00"},
      {QStringLiteral("2024-03-05 14:07:09"), "yyyymmdd", "20240305"},
      {QVariant(45000), "yyyy-mm-dd", "2023-03-15"},
      {QVariant(d), "0.00", "45356.59"},
      {QStringLiteral("abc"), "yyyy-mm-dd", "abc"},
      {QVariant(), "yyyy-mm-dd", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(vb::Format(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
        << c.value.toString().toStdString() << " with " << c.pattern;
}

TEST(Vb, SystemDateFormatsAndEmptyDates) {
  // The year is padded to four digits, so 999 becomes 0999. Milliseconds are cut off, not rounded:
  // 23:59:59.999 stays on the same day and second. An invalid date gives an empty text in both
  // forms.
  struct Case {
    QDateTime d;
    const char* ymd;
    const char* ymdhms;
  } cases[] = {
      {Dt(1899, 12, 30), "1899-12-30", "1899-12-30 00:00:00"},
      {Dt(2024, 1, 5, 15, 4, 5), "2024-01-05", "2024-01-05 15:04:05"},
      {Dt(999, 2, 3, 0, 0, 1), "0999-02-03", "0999-02-03 00:00:01"},
      {QDateTime(QDate(2024, 1, 5), QTime(23, 59, 59, 999)), "2024-01-05", "2024-01-05 23:59:59"},
      {QDateTime(), "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vb::FormatDateYMD(c.d), QString::fromLatin1(c.ymd));
    EXPECT_EQ(vb::FormatDateTimeYMDHMS(c.d), QString::fromLatin1(c.ymdhms));
  }
  // Records and searches use different dates for "empty", a year apart, so neither can stand in
  // for the other in a comparison.
  EXPECT_EQ(vb::EmptyRecordDate(), Dt(1901, 1, 1));
  EXPECT_EQ(vb::EmptySearchDate(), Dt(1900, 1, 1));
}

// The time texts are kept for the second they were made in: the next second reads the next
// text, and each is the local time as the formatter writes it.
TEST(Vb, TheTextsOfNowFollowTheClock) {
  // Reads the clock before and after the two texts. If the second changed in between, the pair
  // can't be trusted to match and everything is read again; otherwise the returned text names the
  // very second both were made in.
  auto readNow = [](QString* text, QString* today) {
    QString before, after;
    do {  // taken within one second, so the clock is known to the second
      before = vb::FormatDateTimeYMDHMS(QDateTime::currentDateTime());
      *text = vb::NowYMDHMS();
      *today = vb::TodayYMD();
      after = vb::FormatDateTimeYMDHMS(QDateTime::currentDateTime());
    } while (before != after);
    return after;
  };
  QString first, firstDay;
  const QString clock = readNow(&first, &firstDay);
  EXPECT_EQ(first, clock);
  // The first ten characters are the date part, as in 2024-01-05.
  EXPECT_EQ(firstDay, clock.left(10));
  QString second, secondDay;
  QString later;
  // Waits in steps of 20 ms until the second has changed, about a second at the longest. Only then
  // would a text kept from the first reading be out of date and show up in the checks below.
  do {
    QThread::msleep(20);
    later = readNow(&second, &secondDay);
  } while (later == clock);
  EXPECT_EQ(second, later);
  EXPECT_EQ(secondDay, later.left(10));
}
