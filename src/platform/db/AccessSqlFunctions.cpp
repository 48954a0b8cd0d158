// The Access functions that translated statements call, registered as SQLite functions. They
// follow VB (common/Vb.h); dates travel as "yyyy-MM-dd HH:mm:ss" text. Null in gives Null out
// where Access does; a value that cannot be converted gives Null (Access shows #Error in that
// cell and goes on), a wrong constant argument (an unknown interval, a start below 1) an error.
#include <sqlite3.h>

#include <QDateTime>
#include <cfenv>
#include <cmath>
#include <limits>

#include "common/Decimal.h"
#include "common/Vb.h"
#include "platform/db/AccessSql.h"

namespace AccessSql {
namespace sqlfn {

using Ctx = sqlite3_context;
using Val = sqlite3_value;

// Messages for the two kinds of argument error. The functions that raise them pass -1 as the
// length, so SQLite reads each text up to its terminating zero.
const char* const kInvalidCall = "Invalid procedure call or argument";
const char* const kTypeMismatch = "Type mismatch";

// Tests the storage class without converting the value, so a later type check on the same argument
// still sees the original type.
bool IsNull(Val* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

// The text must be fetched before its byte count: sqlite3_value_text may convert the value, and
// sqlite3_value_bytes then gives the length of the UTF-8 form. Null has no text pointer and comes
// out as an empty string, so callers that must tell Null from "" test IsNull first.
QString TextOf(Val* v) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
  return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

// Each storage class is read with its own accessor, which keeps integers exact and avoids
// converting the argument in place. Null becomes an invalid QVariant, which is how the vb
// functions are handed a Null.
QVariant VariantOf(Val* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT: return QVariant(TextOf(v));
    case SQLITE_BLOB:
      return QVariant(QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default: return QVariant();
  }
}

// SQLITE_TRANSIENT makes SQLite copy the bytes during the call. That is required because the UTF-8
// buffer is a local that is gone when this returns.
void SetText(Ctx* c, const QString& s) {
  const QByteArray u = s.toUtf8();
  sqlite3_result_text(c, u.constData(), u.size(), SQLITE_TRANSIENT);
}

void SetDate(Ctx* c, const QDateTime& d) { SetText(c, vb::FormatDateTimeYMDHMS(d)); }

// True is -1 as in Access, not SQLite's 1, so a comparison such as IsNumeric(x) = -1 holds.
void SetBool(Ctx* c, bool b) { sqlite3_result_int(c, b ? -1 : 0); }

// Whole numbers as integers (so that they read and print as such), others as doubles.
void SetNumber(Ctx* c, double d) {
  // Below 9.0e15 (just under 2^53) a double holds each whole number exactly, so the cast loses
  // nothing. 3.0 is returned as the integer 3, while 2.5 and 1e16 stay doubles. The isfinite test
  // comes first because casting an infinity or NaN to an integer is undefined.
  if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15)
    sqlite3_result_int64(c, qint64(d));
  else
    sqlite3_result_double(c, d);
}

// A number from an argument: numbers as they are, numeric texts converted.
bool NumberOf(Val* v, double* out) {
  // Null and blobs count as failures, so each caller decides whether that means a Null result or
  // an error.
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: *out = double(sqlite3_value_int64(v)); return true;
    case SQLITE_FLOAT: *out = sqlite3_value_double(v); return true;
    case SQLITE_TEXT: {
      const QVariant t(TextOf(v));
      // Text is tested before it is converted, so a text that is no number is refused here and
      // *out is not written.
      if (!vb::IsNumeric(t)) return false;
      bool ok = false;
      *out = vb::CDbl(t, &ok);
      return ok;
    }
    default: return false;
  }
}

// Reads an argument where VB expects a whole number: 2.5 and '2.5' give 2, 3.5 gives 4. Null,
// blobs, non-numeric text and non-finite values fail and leave *out as it was, so a default set by
// the caller survives.
bool IntOf(Val* v, qint64* out) {
  double d;
  // The 9.0e18 limit lies inside the qint64 range (about 9.22e18), so the cast below cannot
  // overflow.
  if (!NumberOf(v, &d) || !std::isfinite(d) || std::fabs(d) > 9.0e18) return false;
  *out = qint64(Decimal::Round(d, 0));  // VB rounds half to even when it needs a whole number
  return true;
}

// The parts of a date in the stored text form ("yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss"): year,
// month, day, hour, minute, second. False for any other value or an impossible date.
bool StoredDateParts(Val* v, int parts[6]) {
  // Numbers are turned away before sqlite3_value_text is called, because that call could convert
  // the argument and spoil the type checks DateOf makes afterwards.
  if (sqlite3_value_type(v) != SQLITE_TEXT) return false;
  const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
  const int n = sqlite3_value_bytes(v);
  auto digits = [&](int at, int len) {
    int r = 0;
    for (int i = at; i < at + len; ++i) {
      if (p[i] < '0' || p[i] > '9') return -1;
      r = r * 10 + (p[i] - '0');
    }
    return r;
  };
  // The length is tested first, so the positions indexed after it lie within the text. 10 bytes is
  // a bare date, 19 bytes a date with a time; the separators must stand exactly where the stored
  // form has them.
  if (!((n == 10 || n == 19) && p[4] == '-' && p[7] == '-' &&
        (n == 10 || (p[10] == ' ' && p[13] == ':' && p[16] == ':'))))
    return false;
  parts[0] = digits(0, 4);
  parts[1] = digits(5, 2);
  parts[2] = digits(8, 2);
  // A bare date counts as midnight, so '2024-03-05' gives 2024, 3, 5, 0, 0, 0.
  parts[3] = n == 19 ? digits(11, 2) : 0;
  parts[4] = n == 19 ? digits(14, 2) : 0;
  parts[5] = n == 19 ? digits(17, 2) : 0;
  // QDate knows month lengths and leap years: 2024-02-29 passes, 2023-02-29 does not. Hours stop
  // at 23, minutes and seconds at 59.
  return QDate::isValid(parts[0], parts[1], parts[2]) && parts[3] >= 0 && parts[3] < 24 &&
         parts[4] >= 0 && parts[4] < 60 && parts[5] >= 0 && parts[5] < 60;
}

// A date from an argument: the stored text form (fast), other date texts, or an OLE number.
bool DateOf(Val* v, QDateTime* out) {
  // The fixed layout is tried first because it needs no general date parsing; whatever it does not
  // accept goes on to vb::CDate.
  int parts[6];
  if (StoredDateParts(v, parts)) {
    const QDateTime dt(QDate(parts[0], parts[1], parts[2]), QTime(parts[3], parts[4], parts[5]));
    if (dt.isValid()) {
      *out = dt;
      return true;
    }
  }
  // Null is refused here, so vb::CDate is never asked to convert it.
  if (IsNull(v)) return false;
  bool ok = false;
  *out = vb::CDate(VariantOf(v), &ok);
  return ok && out->isValid();
}

// The condition test behind IIf. A nonzero number is true, so both -1 and 1 count; Null, blobs and
// text that vb::CBool cannot convert are false, which sends IIf to its third argument instead of
// making the result Null.
bool Truth(Val* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return sqlite3_value_int64(v) != 0;
    case SQLITE_FLOAT: return sqlite3_value_double(v) != 0;
    case SQLITE_TEXT: {
      bool ok = false;
      const bool b = vb::CBool(QVariant(TextOf(v)), &ok);
      return ok && b;
    }
    default: return false;
  }
}

// ---- logic and Null ------------------------------------------------------------------------

void FnIIf(Ctx* c, int, Val** a) { sqlite3_result_value(c, Truth(a[0]) ? a[1] : a[2]); }

// The chosen argument is passed through unchanged and keeps its storage class, so Nz(5, 0) stays
// an integer. Empty text is not Null and is returned as it is.
void FnNz(Ctx* c, int n, Val** a) {
  if (!IsNull(a[0]))
    sqlite3_result_value(c, a[0]);
  else if (n > 1)
    sqlite3_result_value(c, a[1]);
  else
    sqlite3_result_text(c, "", 0, SQLITE_STATIC);  // Nz(Null) in a query is ""
}

void FnIsNull(Ctx* c, int, Val** a) { SetBool(c, IsNull(a[0])); }

// ---- dates ---------------------------------------------------------------------------------

void FnNow(Ctx* c, int, Val**) {
  // The clock is read once, so date and time belong to the same moment even around midnight.
  // Rebuilding the time from hour, minute and second drops the milliseconds.
  const QDateTime now = QDateTime::currentDateTime();
  SetDate(c, QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second())));
}

// Today at midnight, in the same date and time form as qx_now, so the two compare correctly as
// text.
void FnDate(Ctx* c, int, Val**) { SetDate(c, QDateTime(QDate::currentDate(), QTime(0, 0))); }

void FnTime(Ctx* c, int, Val**) {
  const QTime t = QTime::currentTime();
  // 1899-12-30 is day zero of OLE dates, the day Access gives to a value that is a time alone.
  SetDate(c, QDateTime(QDate(1899, 12, 30), QTime(t.hour(), t.minute(), t.second())));
}

void FnDateDiff(Ctx* c, int, Val** a) {
  // The interval is checked for Null first, and an unknown one is found by vb::DateDiff itself. A
  // row whose date is Null or unreadable therefore returns Null before an unknown interval can
  // raise an error.
  if (IsNull(a[0])) return sqlite3_result_error(c, kInvalidCall, -1);
  QDateTime d1, d2;
  if (!DateOf(a[1], &d1) || !DateOf(a[2], &d2)) return sqlite3_result_null(c);
  bool ok = false;
  const qint64 r = vb::DateDiff(TextOf(a[0]), d1, d2, &ok);
  if (!ok) return sqlite3_result_error(c, kInvalidCall, -1);
  sqlite3_result_int64(c, r);
}

void FnDateAdd(Ctx* c, int, Val** a) {
  if (IsNull(a[0])) return sqlite3_result_error(c, kInvalidCall, -1);
  double n;
  QDateTime d;
  // A Null or unreadable count or date makes this cell Null. The count stays a double here;
  // vb::DateAdd receives it unrounded.
  if (!NumberOf(a[1], &n) || !DateOf(a[2], &d)) return sqlite3_result_null(c);
  bool ok = false;
  const QDateTime r = vb::DateAdd(TextOf(a[0]), n, d, &ok);
  // Besides an unknown interval, a sum that is no valid date is also an error, so no invalid date
  // reaches SetDate.
  if (!ok || !r.isValid()) return sqlite3_result_error(c, kInvalidCall, -1);
  SetDate(c, r);
}

void FnDateSerial(Ctx* c, int, Val** a) {
  qint64 y, m, d;
  // Parts go through IntOf, so numeric text is accepted and fractions round half to even. One Null
  // or non-numeric part makes the result Null.
  if (!IntOf(a[0], &y) || !IntOf(a[1], &m) || !IntOf(a[2], &d)) return sqlite3_result_null(c);
  const QDateTime r = vb::DateSerial(int(y), int(m), int(d));
  if (!r.isValid()) return sqlite3_result_null(c);
  SetDate(c, r);
}

// One body serves Year to Second: Part is the index into the array StoredDateParts fills, 0 for
// the year up to 5 for the second. The switch below must keep the same numbering.
template <int Part>
void FnDatePart(Ctx* c, int, Val** a) {
  // The stored form is read as it stands: whole-table statements call this for every row.
  int parts[6];
  if (StoredDateParts(a[0], parts)) return sqlite3_result_int(c, parts[Part]);
  QDateTime d;
  // Reached by other date texts and OLE numbers, which need the full conversion before a part can
  // be read.
  if (!DateOf(a[0], &d)) return sqlite3_result_null(c);
  int r = 0;
  switch (Part) {
    case 0: r = d.date().year(); break;
    case 1: r = d.date().month(); break;
    case 2: r = d.date().day(); break;
    case 3: r = d.time().hour(); break;
    case 4: r = d.time().minute(); break;
    default: r = d.time().second(); break;
  }
  sqlite3_result_int(c, r);
}

void FnWeekday(Ctx* c, int n, Val** a) {
  QDateTime d;
  if (!DateOf(a[0], &d)) return sqlite3_result_null(c);
  qint64 first = 1;
  // A second argument that is missing or Null leaves the default of 1, which is Sunday in VB. One
  // that is given must round to 0 through 7.
  if (n > 1 && !IsNull(a[1]) && (!IntOf(a[1], &first) || first < 0 || first > 7))
    return sqlite3_result_error(c, kInvalidCall, -1);
  // 0 is VB's value for the system setting; here it is counted as 1, so the result does not depend
  // on the machine's locale.
  sqlite3_result_int(c, vb::Weekday(d, first == 0 ? 1 : int(first)));
}

void FnFormat(Ctx* c, int n, Val** a) {
  // A missing pattern and a Null pattern are both passed on as an empty one.
  const QString pattern = n > 1 && !IsNull(a[1]) ? TextOf(a[1]) : QString();
  if (IsNull(a[0])) {
    // Null stays Null unless the pattern has a section for it.
    const QString s = vb::Format(QVariant(), pattern);
    // An empty result for a Null value is taken to mean that the pattern has nothing to say about
    // Null.
    if (s.isEmpty()) return sqlite3_result_null(c);
    return SetText(c, s);
  }
  SetText(c, vb::Format(VariantOf(a[0]), pattern));
}

// ---- conversions ---------------------------------------------------------------------------

void FnVal(Ctx* c, int, Val** a) {
  // vb::Val has no failure flag, so Null has to be caught here; anything else returns a double,
  // even when it is whole.
  if (IsNull(a[0])) return sqlite3_result_null(c);
  sqlite3_result_double(c, vb::Val(VariantOf(a[0])));
}

void FnCStr(Ctx* c, int, Val** a) {
  if (IsNull(a[0])) return sqlite3_result_null(c);
  SetText(c, vb::CStr(VariantOf(a[0])));
}

void FnCLng(Ctx* c, int, Val** a) {
  if (IsNull(a[0])) return sqlite3_result_null(c);
  bool ok = false;
  // ok separates a real 0 from a failed conversion. Without that test a bad value would show as 0
  // rather than Null.
  const qint32 r = vb::CLng(VariantOf(a[0]), &ok);
  if (!ok) return sqlite3_result_null(c);
  sqlite3_result_int(c, r);
}

void FnCInt(Ctx* c, int, Val** a) {
  if (IsNull(a[0])) return sqlite3_result_null(c);
  bool ok = false;
  const qint16 r = vb::CInt(VariantOf(a[0]), &ok);
  if (!ok) return sqlite3_result_null(c);
  sqlite3_result_int(c, r);
}

void FnCDbl(Ctx* c, int, Val** a) {
  if (IsNull(a[0])) return sqlite3_result_null(c);
  bool ok = false;
  const double r = vb::CDbl(VariantOf(a[0]), &ok);
  if (!ok) return sqlite3_result_null(c);
  sqlite3_result_double(c, r);
}

void FnCDate(Ctx* c, int, Val** a) {
  // Brings each accepted date into the stored form: '2024-03-05' becomes '2024-03-05 00:00:00'.
  // Null needs no test of its own because DateOf refuses it.
  QDateTime d;
  if (!DateOf(a[0], &d)) return sqlite3_result_null(c);
  SetDate(c, d);
}

void FnCBool(Ctx* c, int, Val** a) {
  if (IsNull(a[0])) return sqlite3_result_null(c);
  bool ok = false;
  const bool r = vb::CBool(VariantOf(a[0]), &ok);
  if (!ok) return sqlite3_result_null(c);
  SetBool(c, r);
}

// Null is not filtered out as in the conversions: the answer is -1 or 0, never Null. FnIsDate
// works the same way.
void FnIsNumeric(Ctx* c, int, Val** a) { SetBool(c, vb::IsNumeric(VariantOf(a[0]))); }

void FnIsDate(Ctx* c, int, Val** a) { SetBool(c, vb::IsDate(VariantOf(a[0]))); }

// Str: numbers with a leading blank where the sign would be.
void FnStr(Ctx* c, int, Val** a) {
  double d;
  if (!NumberOf(a[0], &d)) return sqlite3_result_null(c);
  // An integer is handed on as an integer, since the double in d could lose digits above 2^53.
  // Numeric text continues as the double.
  const QVariant v = sqlite3_value_type(a[0]) == SQLITE_INTEGER
                         ? QVariant(qlonglong(sqlite3_value_int64(a[0])))
                         : QVariant(d);
  const QString s = vb::CStr(v);
  // 5 gives " 5" and -5 gives "-5"; zero counts as positive and gets the blank too.
  SetText(c, d >= 0 ? QLatin1Char(' ') + s : s);
}

// ---- strings -------------------------------------------------------------------------------

QString StrArg(Val* v) { return sqlite3_value_type(v) == SQLITE_TEXT ? TextOf(v) : vb::CStr(VariantOf(v)); }

void FnMid(Ctx* c, int n, Val** a) {
  if (IsNull(a[0])) return sqlite3_result_null(c);
  qint64 start, len = -1;
  // A Null length is treated like a missing one. A Null or non-numeric start fails in IntOf and is
  // a type mismatch.
  if (!IntOf(a[1], &start) || (n > 2 && !IsNull(a[2]) && !IntOf(a[2], &len)))
    return sqlite3_result_error(c, kTypeMismatch, -1);
  // Positions count from 1, so Mid('abc', 0) is an error. len is tested when the caller gave one,
  // because its preset -1 means "to the end" and must not be refused.
  if (start < 1 || (n > 2 && !IsNull(a[2]) && len < 0)) return sqlite3_result_error(c, kInvalidCall, -1);
  // Values are capped at INT_MAX before narrowing; a plain cast of a larger one could turn
  // negative.
  SetText(c, vb::Mid(StrArg(a[0]), int(std::min<qint64>(start, INT_MAX)),
                     n > 2 && !IsNull(a[2]) ? int(std::min<qint64>(len, INT_MAX)) : -1));
}

template <bool FromLeft>
void FnLeftRight(Ctx* c, int, Val** a) {
  if (IsNull(a[0])) return sqlite3_result_null(c);
  qint64 len;
  // Null text gives Null, but a Null length is a type mismatch, because IntOf does not accept
  // Null.
  if (!IntOf(a[1], &len)) return sqlite3_result_error(c, kTypeMismatch, -1);
  if (len < 0) return sqlite3_result_error(c, kInvalidCall, -1);
  const int l = int(std::min<qint64>(len, INT_MAX));
  SetText(c, FromLeft ? vb::Left(StrArg(a[0]), l) : vb::Right(StrArg(a[0]), l));
}

void FnLen(Ctx* c, int, Val** a) {
  if (IsNull(a[0])) return sqlite3_result_null(c);
  // QString counts UTF-16 units, so a character outside the basic plane counts as 2 where SQLite's
  // length() gives 1. A number is measured on its CStr text.
  sqlite3_result_int(c, StrArg(a[0]).size());
}

// InStr([start,] s1, s2 [, compare]). In a query Access compares as text (no case) unless told.
void FnInStr(Ctx* c, int n, Val** a) {
  // compare 1 is VB's text comparison, 0 the binary one. i is the index of s1 and moves to 1 when
  // a start argument comes first.
  qint64 start = 1, compare = 1;
  int i = 0;
  // With three arguments the first is the start, never the last a compare mode. InStr(3, 'abcabc',
  // 'B') searches from position 3 without regard to case and gives 5.
  if (n >= 3) {
    if (IsNull(a[0])) return sqlite3_result_null(c);
    if (!IntOf(a[0], &start)) return sqlite3_result_error(c, kTypeMismatch, -1);
    if (start < 1) return sqlite3_result_error(c, kInvalidCall, -1);
    i = 1;
  }
  if (n == 4 && !IsNull(a[3]) && !IntOf(a[3], &compare)) return sqlite3_result_error(c, kTypeMismatch, -1);
  // Tested after start and compare, so a bad start is an error even when one of the texts is Null.
  if (IsNull(a[i]) || IsNull(a[i + 1])) return sqlite3_result_null(c);
  sqlite3_result_int(
      c, vb::InStr(int(std::min<qint64>(start, INT_MAX)), StrArg(a[i]), StrArg(a[i + 1]), int(compare)));
}

// Side 0 trims both ends, a negative value the left and a positive one the right; the table below
// registers 0, -1 and 1.
template <int Side>
void FnTrim(Ctx* c, int, Val** a) {
  if (IsNull(a[0])) return sqlite3_result_null(c);
  const QString s = StrArg(a[0]);
  SetText(c, Side == 0 ? vb::Trim(s) : Side < 0 ? vb::LTrim(s) : vb::RTrim(s));
}

template <bool Upper>
void FnCase(Ctx* c, int, Val** a) {
  if (IsNull(a[0])) return sqlite3_result_null(c);
  SetText(c, Upper ? vb::UCase(StrArg(a[0])) : vb::LCase(StrArg(a[0])));
}

void FnSpace(Ctx* c, int, Val** a) {
  qint64 n;
  if (IsNull(a[0])) return sqlite3_result_null(c);
  if (!IntOf(a[0], &n)) return sqlite3_result_error(c, kTypeMismatch, -1);
  // The upper limit keeps a single call from requesting enormous amounts of memory, and it makes
  // the cast to int below lossless.
  if (n < 0 || n > 100000000) return sqlite3_result_error(c, kInvalidCall, -1);
  SetText(c, vb::Space(int(n)));
}

// Replace in a query compares as text, like the other string comparisons of the engine.
void FnReplace(Ctx* c, int, Val** a) {
  if (IsNull(a[0]) || IsNull(a[1]) || IsNull(a[2])) return sqlite3_result_null(c);
  const QString find = StrArg(a[1]);
  const QString s = StrArg(a[0]);
  // An empty search text returns the source unchanged without calling vb::Replace. The final 1
  // selects the same text comparison that FnInStr uses by default.
  SetText(c, find.isEmpty() ? s : vb::Replace(s, find, StrArg(a[2]), 1));
}

// ---- numbers -------------------------------------------------------------------------------

template <bool Floor>
void FnIntFix(Ctx* c, int, Val** a) {
  double d;
  if (!NumberOf(a[0], &d)) return sqlite3_result_null(c);
  SetNumber(c, Floor ? std::floor(d) : std::trunc(d));
}

void FnAbs(Ctx* c, int, Val** a) {
  if (sqlite3_value_type(a[0]) == SQLITE_INTEGER) {
    const qint64 v = sqlite3_value_int64(a[0]);
    // The smallest 64-bit integer has no positive counterpart, and negating it would overflow, so
    // its absolute value is returned as a double.
    if (v == std::numeric_limits<qint64>::min()) return sqlite3_result_double(c, -double(v));
    return sqlite3_result_int64(c, v < 0 ? -v : v);
  }
  double d;
  if (!NumberOf(a[0], &d)) return sqlite3_result_null(c);
  sqlite3_result_double(c, std::fabs(d));
}

// A divisor as a real number, so that whole numbers divide as decimals; 0 is an error, as on
// the server, where the file engine would give Null.
void FnDivisor(Ctx* c, int, Val** a) {
  // Null is passed on, so a division by Null stays Null; the error is kept for a real zero. As an
  // example, 7 / 2 on integers is 3 in SQLite, but with the divisor as 2.0 it is 3.5.
  if (IsNull(a[0])) return sqlite3_result_null(c);
  double d;
  if (!NumberOf(a[0], &d)) return sqlite3_result_error(c, kTypeMismatch, -1);
  if (d == 0) return sqlite3_result_error(c, "division by zero", -1);
  sqlite3_result_double(c, d);
}

// VB's Round: half to even ("banker's rounding"), on the decimal value the double stands for.
void FnRound(Ctx* c, int n, Val** a) {
  double d;
  if (!NumberOf(a[0], &d)) return sqlite3_result_null(c);
  qint64 places = 0;
  if (n > 1 && !IsNull(a[1]) && !IntOf(a[1], &places)) return sqlite3_result_error(c, kTypeMismatch, -1);
  // Checked before the integer shortcut below, so a negative number of places is an error whatever
  // the type of the value.
  if (places < 0 || places > 22) return sqlite3_result_error(c, kInvalidCall, -1);
  // An integer has no decimals to round; returning the argument itself also keeps large values
  // exact, which d may not.
  if (sqlite3_value_type(a[0]) == SQLITE_INTEGER) return sqlite3_result_value(c, a[0]);
  const double r = Decimal::Round(d, int(places));
  // Rounding to no places gives a whole number, so Round(2.5) returns the integer 2. With places
  // given the result stays a double, even if it happens to be whole.
  if (places == 0)
    SetNumber(c, r);
  else
    sqlite3_result_double(c, r);
}

void FnSgn(Ctx* c, int, Val** a) {
  double d;
  if (!NumberOf(a[0], &d)) return sqlite3_result_null(c);
  sqlite3_result_int(c, d > 0 ? 1 : d < 0 ? -1 : 0);
}

// ---- the operators the translator routes here ---------------------------------------------

// Access's "&": Null is empty text; the result is Null only when every operand is.
void FnCat(Ctx* c, int n, Val** a) {
  QString s;
  // Separates "all operands were Null" from "the joined text is empty": '' & Null gives "", Null &
  // Null gives Null.
  bool any = false;
  for (int i = 0; i < n; ++i) {
    if (IsNull(a[i])) continue;
    any = true;
    s += StrArg(a[i]);
  }
  if (!any) return sqlite3_result_null(c);
  SetText(c, s);
}

// Access's "+", left to right: two texts are joined, otherwise the operands are added (a text
// that is no number is a type mismatch); Null makes the whole Null.
void FnAdd(Ctx* c, int n, Val** a) {
  // The function is registered for any number of arguments, none included, and a[0] is read below.
  if (n == 0) return sqlite3_result_null(c);
  // All operands are checked before any work, so a Null anywhere wins over a type mismatch: 'a' +
  // 1 + Null is Null, not an error.
  for (int i = 0; i < n; ++i)
    if (IsNull(a[i])) return sqlite3_result_null(c);
  // The running result is either text (in text) or a number (in num), and isText says which of the
  // two is valid. It can change from text to number but not back.
  bool isText = sqlite3_value_type(a[0]) == SQLITE_TEXT;
  QString text = isText ? TextOf(a[0]) : QString();
  double num = 0;
  if (!isText && !NumberOf(a[0], &num)) return sqlite3_result_error(c, kTypeMismatch, -1);
  for (int i = 1; i < n; ++i) {
    const bool argText = sqlite3_value_type(a[i]) == SQLITE_TEXT;
    if (isText && argText) {
      text += TextOf(a[i]);
      continue;
    }
    // The first operand that is not text turns what was joined so far into a number: '1' + '2' + 3
    // joins to "12", then adds to 15. After that, texts are added as numbers too, so 1 + '2' is 3.
    if (isText) {
      const QVariant t(text);
      if (!vb::IsNumeric(t)) return sqlite3_result_error(c, kTypeMismatch, -1);
      num = vb::CDbl(t);
      isText = false;
    }
    double v;
    if (!NumberOf(a[i], &v)) return sqlite3_result_error(c, kTypeMismatch, -1);
    num += v;
  }
  if (isText) return SetText(c, text);
  SetNumber(c, num);
}

// ---- registration ---------------------------------------------------------------------------

using Fn = void (*)(Ctx*, int, Val**);

// A function that throws (it should not) becomes an SQLite error, never a crash.
template <Fn F>
void Guarded(Ctx* c, int n, Val** a) {
  try {
    F(c, n, a);
  } catch (...) {
    sqlite3_result_error(c, "Access function failed", -1);
  }
}

// One row of the registration table. A negative minArgs, as in qx_cat, marks a function that takes
// any number of arguments.
struct Entry {
  const char* name;
  int minArgs, maxArgs;  // maxArgs -1: any number
  // True promises the same result for the same arguments, which lets SQLite reuse a result within
  // a statement. The clock functions therefore have false.
  bool deterministic;
  Fn fn;
};

// The names are part of the contract with the translator: renaming one here breaks translated
// statements that call it. Functions sharing a template appear once per instantiation.
const Entry kFunctions[] = {
    {"IIf", 3, 3, true, Guarded<FnIIf>},
    {"Nz", 1, 2, true, Guarded<FnNz>},
    {"qx_isnull", 1, 1, true, Guarded<FnIsNull>},
    {"qx_now", 0, 0, false, Guarded<FnNow>},
    {"qx_date", 0, 0, false, Guarded<FnDate>},
    {"qx_time", 0, 0, false, Guarded<FnTime>},
    {"DateDiff", 3, 5, true, Guarded<FnDateDiff>},
    {"DateAdd", 3, 3, true, Guarded<FnDateAdd>},
    {"DateSerial", 3, 3, true, Guarded<FnDateSerial>},
    {"Year", 1, 1, true, Guarded<FnDatePart<0>>},
    {"Month", 1, 1, true, Guarded<FnDatePart<1>>},
    {"Day", 1, 1, true, Guarded<FnDatePart<2>>},
    {"Hour", 1, 1, true, Guarded<FnDatePart<3>>},
    {"Minute", 1, 1, true, Guarded<FnDatePart<4>>},
    {"Second", 1, 1, true, Guarded<FnDatePart<5>>},
    {"Weekday", 1, 2, true, Guarded<FnWeekday>},
    {"qx_format", 1, 2, true, Guarded<FnFormat>},
    {"Val", 1, 1, true, Guarded<FnVal>},
    {"CStr", 1, 1, true, Guarded<FnCStr>},
    {"CInt", 1, 1, true, Guarded<FnCInt>},
    {"CLng", 1, 1, true, Guarded<FnCLng>},
    {"CDbl", 1, 1, true, Guarded<FnCDbl>},
    {"CDate", 1, 1, true, Guarded<FnCDate>},
    {"CBool", 1, 1, true, Guarded<FnCBool>},
    {"IsNumeric", 1, 1, true, Guarded<FnIsNumeric>},
    {"IsDate", 1, 1, true, Guarded<FnIsDate>},
    {"Str", 1, 1, true, Guarded<FnStr>},
    {"Mid", 2, 3, true, Guarded<FnMid>},
    {"qx_left", 2, 2, true, Guarded<FnLeftRight<true>>},
    {"qx_right", 2, 2, true, Guarded<FnLeftRight<false>>},
    {"Len", 1, 1, true, Guarded<FnLen>},
    {"qx_instr", 2, 4, true, Guarded<FnInStr>},
    {"qx_trim", 1, 1, true, Guarded<FnTrim<0>>},
    {"qx_ltrim", 1, 1, true, Guarded<FnTrim<-1>>},
    {"qx_rtrim", 1, 1, true, Guarded<FnTrim<1>>},
    {"UCase", 1, 1, true, Guarded<FnCase<true>>},
    {"LCase", 1, 1, true, Guarded<FnCase<false>>},
    {"Space", 1, 1, true, Guarded<FnSpace>},
    {"qx_replace", 3, 3, true, Guarded<FnReplace>},
    {"Int", 1, 1, true, Guarded<FnIntFix<true>>},
    {"Fix", 1, 1, true, Guarded<FnIntFix<false>>},
    {"qx_abs", 1, 1, true, Guarded<FnAbs>},
    {"qx_divisor", 1, 1, true, Guarded<FnDivisor>},
    {"qx_round", 1, 2, true, Guarded<FnRound>},
    {"Sgn", 1, 1, true, Guarded<FnSgn>},
    {"qx_cat", -1, -1, true, Guarded<FnCat>},
    {"qx_add", -1, -1, true, Guarded<FnAdd>},
};

}  // namespace sqlfn

// Call it once per connection, before translated statements are prepared there. A refusal does not
// stop the loop: the remaining functions are still registered and the result is false.
bool RegisterFunctions(sqlite3* db) {
  if (!db) return false;
  bool ok = true;
  for (const sqlfn::Entry& e : sqlfn::kFunctions) {
    // Pure functions are marked innocuous so that views and defaults may use them.
    const int flags = SQLITE_UTF8 | (e.deterministic ? SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS : 0);
    // -1 as the argument count tells SQLite to accept any number, so one registration is enough.
    if (e.minArgs < 0) {
      ok &= sqlite3_create_function_v2(db, e.name, -1, flags, nullptr, e.fn, nullptr, nullptr, nullptr) ==
            SQLITE_OK;
      continue;
    }
    // SQLite tells functions apart by name and argument count, so each allowed count is registered
    // separately. Mid gets 2 and 3; a call with one argument then fails when the statement is
    // prepared, and the functions can rely on n being in range.
    for (int n = e.minArgs; n <= e.maxArgs; ++n)
      ok &= sqlite3_create_function_v2(db, e.name, n, flags, nullptr, e.fn, nullptr, nullptr, nullptr) ==
            SQLITE_OK;
  }
  return ok;
}

}  // namespace AccessSql
