#pragma once
// VB-semantics helpers: the conversions, string and date functions that the rest of the
// system relies on behaving exactly as the original runtime did. Written once, used everywhere
// (also by the Access functions registered in SQLite).
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vb {

// VB error numbers that callers test for.
enum ErrNumber {
  ErrTypeMismatch = 13,
  ErrOverflow = 6,
  ErrInvalidProcCall = 5,
  ErrSubscriptOutOfRange = 9,
  ErrInvalidPropertyArrayIndex = 381,
  ErrItemNotFound = 3265,  // "Item cannot be found in the collection" (missing field)
};

// ---- conversions -------------------------------------------------------------------------
// Val: the leading number of a text (blanks skipped, sign, digits, one '.', exponent,
// "&H"/"&O" prefixes); 0 when there is none. Never fails.
double Val(const QString& s);
// True when the leading number Val reads is beyond any number ("1e400"; VB's Val raises
// "Overflow" there, where Val here gives 0): a typed text like it is refused, not read as 0 or
// as its first digits.
bool ValOverflows(const QString& s);
double Val(const QVariant& v);
// A text that is nothing but a plain decimal number: an optional '-', digits, and a point with
// digits after it ("12", "-3.25", "0.5"), read without allocating. The value is the one every
// full reading of the text gives (Val, a whole-text number reading), exactly: the digits fit a
// double's mantissa and are divided by an exact power of ten. False, *out untouched, for any
// other text (blanks, separators, an exponent, full-width forms, more digits than that), which
// the caller reads the general way. Grid cells and stored figures are nearly all of this form,
// so sums over many of them stay cheap.
bool ReadPlainNumber(QStringView s, double* out);

// IsNumeric / IsDate as VB answers them for texts and variants (Null is not numeric).
bool IsNumeric(const QVariant& v);
bool IsDate(const QVariant& v);

// CLng / CInt: round half to even; ok=false (VB error 13 or 6) when the value is not a number
// or out of range. Null gives ok=false (error 94 in VB; callers treat it as a failure).
qint32 CLng(const QVariant& v, bool* ok = nullptr);
qint16 CInt(const QVariant& v, bool* ok = nullptr);
double CDbl(const QVariant& v, bool* ok = nullptr);
// CBool: numbers (0 false), "True"/"False" texts, "-1"/"0".
bool CBool(const QVariant& v, bool* ok = nullptr);
// CDate: dates, numbers as OLE dates, and texts "yyyy-M-d", "yyyy/M/d", "yyyy.M.d" or
// "yyyy年M月d日", each optionally followed by a time "H:m[:s[.fff]]" (with AM/PM or 上午/下午),
// and a time alone (on 1899-12-30). "yyyyMMdd" is not a date: it is a number.
QDateTime CDate(const QVariant& v, bool* ok = nullptr);

// CStr: numbers as VB writes them (up to 15 significant digits, no trailing zeros, "1E+20"
// style exponents for large numbers), booleans "True"/"False", dates as
// "yyyy-MM-dd" when there is no time part, "yyyy-MM-dd HH:mm:ss" otherwise; Null gives "".
QString CStr(const QVariant& v);

// Nz-style: a null variant gives the fallback.
QVariant Nz(const QVariant& v, const QVariant& fallback = QString());

// OLE automation dates (days since 1899-12-30, fraction = time of day).
double ToOleDate(const QDateTime& dt);
QDateTime FromOleDate(double d);

// ---- strings (1-based like VB) -----------------------------------------------------------
// Where VB raises error 5 (a start below 1, a negative length), these clamp instead.
QString Mid(const QString& s, int start, int length = -1);
QString Left(const QString& s, int length);
QString Right(const QString& s, int length);
// InStr([start,] s1, s2): 1-based position, 0 when missing; compare 1 = text (no case).
int InStr(const QString& s1, const QString& s2, int compare = 0);
int InStr(int start, const QString& s1, const QString& s2, int compare = 0);
int InStrRev(const QString& s1, const QString& s2, int start = -1, int compare = 0);
// Trim/LTrim/RTrim remove blanks (spaces) only, as VB does.
QString Trim(const QString& s);
QString LTrim(const QString& s);
QString RTrim(const QString& s);
QString Replace(const QString& s, const QString& find, const QString& with, int compare = 0);
// Split: an empty text gives an empty list (VB's UBound -1); no delimiter match gives one item.
QStringList Split(const QString& s, const QString& delimiter = QStringLiteral(" "));
QString UCase(const QString& s);
QString LCase(const QString& s);
QString Space(int n);
QString String(int n, QChar c);

// ---- dates -------------------------------------------------------------------------------
// Interval codes as VB takes them: "yyyy", "q", "m", "y", "d", "w", "ww", "h", "n", "s".
// DateAdd clamps the day to the month's end ("m", "q", "yyyy") and cuts a fractional number
// to a whole one. ok=false on a bad interval or a result outside the years 100-9999.
QDateTime DateAdd(const QString& interval, double number, const QDateTime& date, bool* ok = nullptr);
// DateDiff counts boundaries crossed (Access semantics: "yyyy" counts year changes, "m" month
// changes, "d" midnights, "ww" Sundays, "h"/"n"/"s" truncated boundaries).
qint64 DateDiff(const QString& interval, const QDateTime& d1, const QDateTime& d2, bool* ok = nullptr);
// DateSerial normalises months and days out of range (month 13 = January next year, day 0 =
// last day of the previous month).
QDateTime DateSerial(int year, int month, int day);
QDateTime TimeSerial(int hour, int minute, int second);
// Weekday with vbSunday = 1 as first day.
int Weekday(const QDateTime& d, int firstDayOfWeek = 1);

// ---- Format ------------------------------------------------------------------------------
// Format(value, pattern) for the patterns the system uses: named ("General Number", "Fixed",
// "Standard", "Percent", "Scientific", "Short Date", "Long Date", "Short Time", "Long Time",
// "General Date", "Yes/No", "True/False", "On/Off"), number patterns with 0 # , . % E+ E-,
// quoted or "\"-escaped literal text and up to four ";" sections (positive;negative;zero;Null),
// and date/time patterns with yyyy yy mm m dd d hh h nn n ss s (mm after h or before s is
// minutes), AM/PM, "/" ":" "-". Numbers round half away from zero on their 15-digit form, as
// VB's Format does. Dates are ISO ("Short Date" is "yyyy-MM-dd"; "Long Date" "2024年1月5日").
// Text patterns of "@" (padded with blanks, "!" pads on the right), "&", ">" (upper case) and
// "<" (lower case) format the value's text. An empty pattern gives CStr. Text values that are
// numbers or dates are formatted as such; other texts come back unchanged.
QString Format(const QVariant& value, const QString& pattern = QString());

// ---- the two system date formats ---------------------------------------------------------
QString FormatDateYMD(const QDateTime& d);         // "yyyy-MM-dd"
QString FormatDateTimeYMDHMS(const QDateTime& d);  // "yyyy-MM-dd HH:mm:ss", 24-hour clock
QString NowYMDHMS();  // the local time now, as FormatDateTimeYMDHMS gives it
QString TodayYMD();   // today, as FormatDateYMD gives it

// The empty dates of the system: records 1901-01-01, search panels 1900-01-01.
QDateTime EmptyRecordDate();
QDateTime EmptySearchDate();

}  // namespace vb
