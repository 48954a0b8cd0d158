// VB conversions: Val, IsNumeric, IsDate, CLng/CInt/CDbl/CBool/CDate/CStr, OLE dates.
#include <QRegularExpression>
#include <QTime>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "common/Decimal.h"
#include "common/Vb.h"
#include "common/VbWholeText.h"
#include "common/VbInternal.h"

namespace vb {
namespace detail {

// Sorts a variant into the few kinds on which the conversions below switch. An invalid date, time
// or date-time counts as Null, so it is handled like a missing value: CStr gives an empty text,
// CDate an invalid date.
VariantKind KindOf(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return VariantKind::Null;
  switch (v.typeId()) {
    case QMetaType::Bool:
      return VariantKind::Bool;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
      return VariantKind::Number;
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar:
      return VariantKind::Text;
    case QMetaType::QDate:
      return v.toDate().isValid() ? VariantKind::Date : VariantKind::Null;
    case QMetaType::QDateTime:
      return v.toDateTime().isValid() ? VariantKind::Date : VariantKind::Null;
    case QMetaType::QTime:
      return v.toTime().isValid() ? VariantKind::Date : VariantKind::Null;
    default:
      return VariantKind::Other;
  }
}

namespace {

bool vbIsBlank(QChar c) { return c == u' ' || c == u'\t'; }

QString vbTrimBlanks(const QString& s) {
  int b = 0, e = s.size();
  while (b < e && vbIsBlank(s[b])) ++b;
  while (e > b && vbIsBlank(s[e - 1])) --e;
  return s.mid(b, e - b);
}

// "&H..." / "&O..." as 32-bit patterns (VB reads "&HFFFFFFFF" as -1).
bool vbParseRadixText(const QString& t, double* out) {
  // The prefix needs at least one digit after it, hence three characters.
  if (t.size() < 3 || t[0] != u'&') return false;
  const QChar kind = t[1].toUpper();
  const int base = kind == u'H' ? 16 : kind == u'O' ? 8 : 0;
  if (!base) return false;
  bool ok = false;
  const qulonglong u = t.mid(2).toULongLong(&ok, base);
  // The digits are read as 64 bits so that a value beyond 32 bits is noticed and refused. From
  // &H80000000 up the pattern stands for a negative Long, so 2^32 is taken off: 2147483648 becomes
  // -2147483648.
  if (!ok || u > 0xFFFFFFFFull) return false;
  *out = u > 0x7FFFFFFFull ? double(qint64(u) - 0x100000000ll) : double(u);
  return true;
}

QDateTime vbDateOnly(const QDate& d) { return QDateTime(d, QTime(0, 0)); }

QDate vbOleBase() { return QDate(1899, 12, 30); }

}  // namespace

bool ParseNumericText(const QString& s, double* out) {
  const QString t = vbTrimBlanks(s);
  if (t.isEmpty()) return false;
  if (t[0] == u'&') return vbParseRadixText(t, out);
  QString clean;
  clean.reserve(t.size());
  int i = 0;
  const int n = t.size();
  if (t[i] == u'+' || t[i] == u'-') clean += t[i++];
  int digits = 0;
  while (i < n && (t[i].isDigit() || t[i] == u',')) {
    const QChar c = t[i];
    if (c.unicode() > 127) return false;  // no full-width or other script digits
    // A comma must follow some digit but is otherwise dropped without checking groups of three, so
    // "1,2,3" reads as 123.
    if (c == u',') {
      if (digits == 0) return false;
    } else {
      clean += c;
      ++digits;
    }
    ++i;
  }
  if (i < n && t[i] == u'.') {
    clean += u'.';
    ++i;
    while (i < n && t[i].unicode() < 128 && t[i].isDigit()) {
      clean += t[i++];
      ++digits;
    }
  }
  // Digits on both sides of the point are counted together: ".5" gets past this test, a lone "."
  // or a lone sign does not.
  if (digits == 0) return false;
  if (i < n && (t[i] == u'e' || t[i] == u'E' || t[i] == u'd' || t[i] == u'D')) {
    clean += u'e';
    ++i;
    if (i < n && (t[i] == u'+' || t[i] == u'-')) clean += t[i++];
    int expDigits = 0;
    while (i < n && t[i].unicode() < 128 && t[i].isDigit()) {
      clean += t[i++];
      ++expDigits;
    }
    // An exponent letter without digits spoils the whole text here: "12e" is refused, whereas
    // vbValRead ignores the letter and gives 12.
    if (expDigits == 0) return false;
  }
  if (i != n) return false;
  bool ok = false;
  const double d = clean.toDouble(&ok);
  if (!ok || !std::isfinite(d)) return false;
  *out = d;
  return true;
}

namespace {
// The number of `count` ASCII digits at `at`, -1 when one of them is no digit.
int VbDigitsAt(const QString& s, int at, int count) {
  // The caller must make sure that all `count` positions exist in the text. A real result is 0 or
  // more, so -1 cannot be mistaken for one.
  int n = 0;
  for (int i = at; i < at + count; ++i) {
    const char16_t c = s[i].unicode();
    if (c < u'0' || c > u'9') return -1;
    n = n * 10 + (c - u'0');
  }
  return n;
}

// The form every stored date takes, "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss", read without the
// general patterns: a page of records shows one in each date field. False for any other text,
// which the patterns then read.
bool VbParseStoredDate(const QString& t, QDate* date, QTime* time) {
  // The length is tested first because the fixed positions read after it exist only in texts of
  // these two sizes.
  if ((t.size() != 10 && t.size() != 19) || t[4] != u'-' || t[7] != u'-') return false;
  const int y = VbDigitsAt(t, 0, 4), mo = VbDigitsAt(t, 5, 2), d = VbDigitsAt(t, 8, 2);
  if (y < 0 || mo < 0 || d < 0) return false;
  int h = 0, mi = 0, se = 0;
  if (t.size() == 19) {
    if (t[10] != u' ' || t[13] != u':' || t[16] != u':') return false;
    h = VbDigitsAt(t, 11, 2);
    mi = VbDigitsAt(t, 14, 2);
    se = VbDigitsAt(t, 17, 2);
    if (h < 0 || mi < 0 || se < 0) return false;
  }
  *date = QDate(y, mo, d);
  *time = QTime(h, mi, se);
  return true;
}
}  // namespace

// Tries the stored form first, then three patterns: date with "-", "/" or ".", date with Chinese
// unit characters, and time alone. `out` may be null when only the verdict matters, and on failure
// it is left untouched.
bool ParseDateText(const QString& s, QDateTime* out) {
  {
    QDate date;
    QTime time;
    if (VbParseStoredDate(s, &date, &time)) {
      // A text in the stored shape is settled here: 2024-02-30 has the right form but is no date,
      // and is refused without trying the patterns. The text is not trimmed yet, so one with
      // blanks around it goes on to the patterns.
      if (!date.isValid() || !YearInRange(date.year()) || !time.isValid()) return false;
      if (out) *out = QDateTime(date, time);
      return true;
    }
  }
  // Time: optional AM/PM (or 上午/下午) before or after, H:m[:s[.fff]].
  static const QString kTime = QStringLiteral(
      R"((?:(AM|PM|上午|下午)\s*)?(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:\.(\d{1,3})\d*)?)?(?:\s*(AM|PM|上午|下午))?)");
  // The \2 demands the same separator twice: "2024-1-5" matches, "2024-1/5" does not. A time must
  // be set off by blanks or a "T".
  static const QRegularExpression reIso(
      QStringLiteral(R"(^(\d{4})([-/.])(\d{1,2})\2(\d{1,2})(?:(?:\s+|T))") + kTime +
          QStringLiteral(")?$"),
      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression reHan(
      QStringLiteral(R"(^(\d{4})年(\d{1,2})月(\d{1,2})日?(?:\s*)") + kTime + QStringLiteral(")?$"),
      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression reTime(QStringLiteral("^") + kTime + QStringLiteral("$"),
                                         QRegularExpression::CaseInsensitiveOption);

  const QString t = vbTrimBlanks(s);
  if (t.isEmpty()) return false;

  // The defaults are day 0 of OLE dates, so a time alone lands there and its OLE value is just the
  // fraction of the day.
  int y = 1899, mo = 12, d = 30;
  // Number of the first capture group that kTime contributes. Its six groups are marker before,
  // hour, minute, second, fraction, marker after, reached below as timeGroup + 0 to + 5. A group
  // added to a date pattern moves them, and the number set for that pattern must follow.
  int timeGroup = -1;
  QRegularExpressionMatch m = reIso.match(t);
  if (m.hasMatch()) {
    y = m.captured(1).toInt();
    mo = m.captured(3).toInt();
    d = m.captured(4).toInt();
    timeGroup = 5;
  } else if ((m = reHan.match(t)).hasMatch()) {
    y = m.captured(1).toInt();
    mo = m.captured(2).toInt();
    d = m.captured(3).toInt();
    timeGroup = 4;
  } else if ((m = reTime.match(t)).hasMatch()) {
    timeGroup = 1;
  } else {
    return false;
  }
  const QDate date(y, mo, d);
  if (!date.isValid() || !YearInRange(y)) return false;

  QTime time(0, 0);
  // No captured hour means the text had no time part, and the time stays midnight.
  if (!m.captured(timeGroup + 1).isEmpty()) {
    const QString pre = m.captured(timeGroup).toUpper();
    const QString post = m.captured(timeGroup + 5).toUpper();
    if (!pre.isEmpty() && !post.isEmpty()) return false;
    const QString ampm = pre.isEmpty() ? post : pre;
    int h = m.captured(timeGroup + 1).toInt();
    const int mi = m.captured(timeGroup + 2).toInt();
    const int se = m.captured(timeGroup + 3).isEmpty() ? 0 : m.captured(timeGroup + 3).toInt();
    QString frac = m.captured(timeGroup + 4);
    int ms = 0;
    // The fraction is filled up with zeros on the right before it is read as milliseconds: ".5"
    // becomes "500", ".05" becomes "050". The pattern captures three digits and skips further
    // ones.
    if (!frac.isEmpty()) ms = frac.leftJustified(3, u'0').toInt();
    if (!ampm.isEmpty()) {
      if (h > 12) return false;
      const bool pm = ampm == QLatin1String("PM") || ampm == QStringLiteral("下午");
      // 12 has to become 0 before the PM shift: 12 AM gives 0, 12 PM gives 12 and 3 PM gives 15.
      if (h == 12) h = 0;
      if (pm) h += 12;
    }
    time = QTime(h, mi, se, ms);
    if (!time.isValid()) return false;
  }
  // Building the date and time in the local zone is the costly part: a caller asking only
  // whether the text is a date passes no out.
  if (out) *out = QDateTime(date, time);
  return true;
}

// Milliseconds on a plain day count, taken from the date and clock time alone. The time zone plays
// no part, so every day is 86400000 long, even one on which the clocks change. FromNaiveMsecs is
// the way back.
qint64 NaiveMsecs(const QDateTime& dt) {
  return dt.date().toJulianDay() * 86400000ll + dt.time().msecsSinceStartOfDay();
}

QDateTime FromNaiveMsecs(qint64 ms) {
  // The remainder has to be a time of day, 0 to 86399999, for negative counts too: -1 must split
  // into day -1 and 86399999.
  const qint64 day = FloorDiv(ms, 86400000ll);
  const qint64 rem = ms - day * 86400000ll;
  return QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(int(rem)));
}

QString NumberToText(double d, int significant) {
  if (d == 0) return QStringLiteral("0");  // also -0
  // The "G" form rounds to the given number of significant digits, leaves out trailing zeros and
  // goes over to an exponent for very large or small numbers: with 15 digits, 0.1 + 0.2 gives
  // "0.3" and 1e20 gives "1E+20".
  return QString::number(d, 'G', significant);
}

}  // namespace detail

using detail::KindOf;
using detail::VariantKind;

// ---- Val ---------------------------------------------------------------------------------

namespace {

// Val's reading of a text; *overflow is set when its leading number is beyond what VB's
// Double (or, for "&H"/"&O", its Long) holds, where VB raises "Overflow".
double vbValRead(const QString& s, bool* overflow) {
  *overflow = false;
  // VB drops blanks, tabs and line feeds anywhere before reading the number.
  QString t;
  t.reserve(s.size());
  // Blanks between digits vanish as well, so "1 2 3" is read as 123.
  for (QChar c : s)
    if (c != u' ' && c != u'\t' && c != u'\n') t += c;
  const int n = t.size();
  int i = 0;
  if (n >= 2 && t[0] == u'&' && (t[1].toUpper() == u'H' || t[1].toUpper() == u'O')) {
    const int base = t[1].toUpper() == u'H' ? 16 : 8;
    i = 2;
    qulonglong u = 0;
    while (i < n) {
      // Setting bit 0x20 turns "A" to "F" into "a" to "f" and leaves digits alone, whose codes
      // already have it. Characters outside ASCII become 0 and end the number.
      const char c = t[i].unicode() < 128 ? char(t[i].toLatin1() | 0x20) : 0;  // lower case
      int digit = -1;
      if (c >= '0' && c <= '9') digit = c - '0';
      else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      if (digit < 0 || digit >= base) break;
      u = u * base + qulonglong(digit);
      // Tested after each digit, so u never gets far past 32 bits and cannot wrap around, however
      // long the text is.
      if (u > 0xFFFFFFFFull) {
        *overflow = true;
        return 0;
      }
      ++i;
    }
    // Values that fit 16 bits are Integers, the rest Longs: "&HFFFF" is -1.
    if (u <= 0xFFFF) return u > 0x7FFF ? double(qint64(u) - 0x10000) : double(u);
    return u > 0x7FFFFFFFull ? double(qint64(u) - 0x100000000ll) : double(u);
  }
  QString num;
  if (i < n && (t[i] == u'+' || t[i] == u'-')) num += t[i++];
  bool any = false, dot = false;
  while (i < n && t[i].unicode() < 128) {
    if (t[i].isDigit()) {
      num += t[i];
      any = true;
    } else if (t[i] == u'.' && !dot) {
      num += t[i];
      dot = true;
    } else {
      break;
    }
    ++i;
  }
  // A text without digits, such as "abc", "-" or ".", is 0 and no overflow.
  if (!any) return 0;
  // The exponent is collected apart, with j looking ahead, and joined only if digits follow its
  // letter. "12 days" has become "12days": the "d" looks like an exponent, but "a" follows, so the
  // result is 12.
  if (i < n && (t[i] == u'e' || t[i] == u'E' || t[i] == u'd' || t[i] == u'D')) {
    int j = i + 1;
    QString e = QStringLiteral("e");
    if (j < n && (t[j] == u'+' || t[j] == u'-')) e += t[j++];
    bool expDigits = false;
    while (j < n && t[j].unicode() < 128 && t[j].isDigit()) {
      e += t[j++];
      expDigits = true;
    }
    if (expDigits) num += e;
  }
  bool ok = false;
  const double d = num.toDouble(&ok);
  if (ok && std::isfinite(d)) return d;
  *overflow = true;
  return 0;
}

}  // namespace

bool ReadPlainNumber(QStringView s, double* out) {
  // 10^0 .. 10^22 are exact doubles: a mantissa below 2^53 divided by one of them is the
  // correctly rounded value of the decimal, as any correct reading of the text gives.
  static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const qsizetype n = s.size();
  qsizetype i = 0;
  const bool negative = n > 0 && s[0] == u'-';
  if (negative) ++i;
  quint64 mantissa = 0;
  int digits = 0, fraction = 0;
  bool point = false;
  bool digitBeforePoint = false;
  for (; i < n; ++i) {
    const char16_t c = s[i].unicode();
    if (c >= u'0' && c <= u'9') {
      // Leading zeros add nothing to the mantissa: only the digits from the first other one count.
      if ((mantissa != 0 || c != u'0') && ++digits > 19) return false;
      // At most 19 counted digits get here, so the mantissa stays below 10^19 and fits 64 bits.
      // Whether it is also exact as a double is tested after the loop.
      mantissa = mantissa * 10 + quint64(c - u'0');
      if (point) ++fraction;
      else digitBeforePoint = true;
    } else if (c == u'.' && !point && digitBeforePoint) {
      point = true;
    } else {
      return false;
    }
  }
  // An empty text, a lone "-" and a point with nothing after it ("5.") are left to the general
  // reading.
  if (!digitBeforePoint || (point && fraction == 0)) return false;
  // The fraction needs its own limit, as zeros after the point count as places but not as digits;
  // it also keeps the index inside kPow10. "-3.25" has mantissa 325 and fraction 2: 325 / 100,
  // then negated.
  if (mantissa > (quint64(1) << 53) || fraction > 22) return false;
  const double v = double(mantissa) / kPow10[fraction];
  *out = negative ? -v : v;
  return true;
}

// The quick reading takes plain decimals, and vbValRead the rest. An overflow shows only as 0
// here; a caller that must tell it from a real 0 asks ValOverflows.
double Val(const QString& s) {
  double plain = 0;
  if (ReadPlainNumber(s, &plain)) return plain;
  bool overflow = false;
  return vbValRead(s, &overflow);
}

bool ValOverflows(const QString& s) {
  bool overflow = false;
  vbValRead(s, &overflow);
  return overflow;
}

double Val(const QVariant& v) {
  switch (KindOf(v)) {
    case VariantKind::Null:
      return 0;
    case VariantKind::Number:
      return v.toDouble();
    // A date yields the leading number of its text, which is the year: 2024-01-05 gives 2024.
    default:
      // Booleans and dates go through their text, as in VB: Val(True) is 0.
      return Val(CStr(v));
  }
}

// ---- IsNumeric / IsDate --------------------------------------------------------------------

bool IsNumeric(const QVariant& v) {
  double d;
  switch (KindOf(v)) {
    case VariantKind::Number:
    case VariantKind::Bool:
      return true;
    case VariantKind::Text:
      return detail::ParseNumericText(v.toString(), &d);
    // A date is not numeric, although CDbl converts it.
    default:
      return false;
  }
}

bool IsDate(const QVariant& v) {
  switch (KindOf(v)) {
    case VariantKind::Date:
      return true;
    case VariantKind::Text:
      return detail::ParseDateText(v.toString(), nullptr);
    // A number is not a date here, although CDate converts it.
    default:
      return false;
  }
}

// ---- numeric conversions ----------------------------------------------------------------------

double CDbl(const QVariant& v, bool* ok) {
  bool good = true;
  double d = 0;
  switch (KindOf(v)) {
    case VariantKind::Number:
      d = v.toDouble();
      break;
    case VariantKind::Bool:
      // True is -1 in VB, not 1. CLng, CInt and CDate get their Booleans through here and so
      // follow the same rule.
      d = v.toBool() ? -1 : 0;
      break;
    case VariantKind::Date:
      d = ToOleDate(CDate(v));
      break;
    case VariantKind::Text:
      good = detail::ParseNumericText(v.toString(), &d);
      if (!good) d = 0;
      break;
    default:
      // Null and kinds without a number fail and leave d at 0, so a caller that passes no `ok`
      // cannot tell them from a real 0.
      good = false;
  }
  if (ok) *ok = good;
  return d;
}

namespace {
// Round half to even on the decimal value and check the range, as CLng/CInt do.
bool vbRoundToRange(const QVariant& v, double lo, double hi, double* out) {
  bool good = false;
  const double d = CDbl(v, &good);
  if (!good) return false;
  return Decimal::Whole(d, lo, hi, out);
}
}  // namespace

qint32 CLng(const QVariant& v, bool* ok) {
  double r = 0;
  const bool good = vbRoundToRange(v, -2147483648.0, 2147483647.0, &r);
  if (ok) *ok = good;
  // The cast may only run after the range check: converting a double that does not fit the integer
  // type is undefined in C++.
  return good ? qint32(r) : 0;
}

qint16 CInt(const QVariant& v, bool* ok) {
  double r = 0;
  // Same path as CLng with the 16-bit range: 40000 succeeds there and fails here, giving 0.
  const bool good = vbRoundToRange(v, -32768.0, 32767.0, &r);
  if (ok) *ok = good;
  return good ? qint16(r) : 0;
}

bool CBool(const QVariant& v, bool* ok) {
  bool good = true, result = false;
  switch (KindOf(v)) {
    case VariantKind::Bool:
      result = v.toBool();
      break;
    case VariantKind::Number:
      result = v.toDouble() != 0;
      break;
    case VariantKind::Text: {
      // Words are tried before numbers. "0.5" is true because it is not zero, and "Yes" fails with
      // the result false.
      const QString t = v.toString().trimmed();
      double d = 0;
      if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) result = true;
      else if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) result = false;
      else if (detail::ParseNumericText(t, &d)) result = d != 0;
      else good = false;
      break;
    }
    case VariantKind::Date:
      // Only midnight of the base day, 1899-12-30, has the OLE value 0 and counts as false.
      result = ToOleDate(CDate(v)) != 0;
      break;
    default:
      good = false;
  }
  if (ok) *ok = good;
  return result;
}

QDateTime CDate(const QVariant& v, bool* ok) {
  // The result starts out invalid and stays so unless a case fills it; that is also how failure is
  // reported at the end.
  QDateTime result;
  switch (KindOf(v)) {
    case VariantKind::Date:
      if (v.typeId() == QMetaType::QDate) result = detail::vbDateOnly(v.toDate());
      else if (v.typeId() == QMetaType::QTime) result = QDateTime(detail::vbOleBase(), v.toTime());
      else result = v.toDateTime();
      break;
    case VariantKind::Number:
    case VariantKind::Bool:
      // Booleans go the way of numbers: True is -1, which gives 1899-12-29.
      result = FromOleDate(CDbl(v));
      break;
    case VariantKind::Text:
      if (!detail::ParseDateText(v.toString(), &result)) result = QDateTime();
      break;
    default:
      break;
  }
  if (ok) *ok = result.isValid();
  return result;
}

QString WholeText(qlonglong n) {
  static constexpr int kShared = 4096;
  // Small whole numbers come from a table of ready strings, and handing one out only shares its
  // data. Negative and larger ones are built anew.
  if (n < 0 || n >= kShared) {
    // Written by hand: QString::number goes through the locale's digits.
    char buf[24];
    // 24 characters are enough: the longest value, -9223372036854775808, takes 20. to_chars writes
    // no end mark, so the length comes from res.ptr.
    const auto res = std::to_chars(buf, buf + sizeof buf, n);
    QString text(qsizetype(res.ptr - buf), Qt::Uninitialized);
    std::transform(buf, res.ptr, text.data(), [](char c) { return QChar(char16_t(c)); });
    return text;
  }
  // Made at the first call (safely on several threads at once), kept for the run: 4096 short
  // strings, some 200 KB.
  static const std::vector<QString> shared = [] {
    std::vector<QString> texts;
    texts.reserve(kShared);
    for (int i = 0; i < kShared; ++i) texts.push_back(QString::number(i));
    return texts;
  }();
  return shared[size_t(n)];
}

QString CStr(const QVariant& v) {
  switch (KindOf(v)) {
    case VariantKind::Null:
      return QString();
    case VariantKind::Bool:
      return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case VariantKind::Number:
      switch (v.typeId()) {
        case QMetaType::Double:
          return detail::NumberToText(v.toDouble());
        case QMetaType::Float:
          // A float is good for about 7 digits. With 15, the float nearest 0.1 would show as
          // 0.100000001490116.
          return detail::NumberToText(double(v.toFloat()), 7);
        case QMetaType::ULongLong:
          // Kept apart from the signed types because values above 9223372036854775807 do not fit
          // toLongLong.
          return QString::number(v.toULongLong());
        default:
          return WholeText(v.toLongLong());
      }
    case VariantKind::Date: {
      // A bare time is written without the base day that CDate would add.
      if (v.typeId() == QMetaType::QTime) return v.toTime().toString(QStringLiteral("HH:mm:ss"));
      const QDateTime dt = CDate(v);
      // Exact midnight counts as having no time part, so a date-time of 2024-01-05 00:00:00 gives
      // just "2024-01-05".
      return dt.time() == QTime(0, 0) ? FormatDateYMD(dt) : FormatDateTimeYMDHMS(dt);
    }
    case VariantKind::Text:
      if (v.typeId() == QMetaType::QByteArray) return QString::fromUtf8(v.toByteArray());
      return v.toString();
    default:
      return v.toString();
  }
}

QVariant Nz(const QVariant& v, const QVariant& fallback) {
  // KindOf decides, so an invalid date gets the fallback as well.
  return KindOf(v) == VariantKind::Null ? fallback : v;
}

// ---- OLE dates ------------------------------------------------------------------------------

double ToOleDate(const QDateTime& dt) {
  // An invalid date gives 0, the same value as midnight of the base day; callers that care must
  // test validity first.
  if (!dt.isValid()) return 0;
  // Whole days and time of day are worked out separately: 1900-01-01 06:00 is day 2 plus 0.25, so
  // 2.25.
  const qint64 days = detail::vbOleBase().daysTo(dt.date());
  const double frac = dt.time().msecsSinceStartOfDay() / 86400000.0;
  // Before the base day the fraction still counts forward from midnight: -1.25 is
  // 1899-12-29 06:00.
  return days >= 0 ? double(days) + frac : double(days) - frac;
}

QDateTime FromOleDate(double d) {
  // Infinite values, NaN and days outside the years 100 to 9999 leave here, before the conversions
  // to integers, which are undefined for values that do not fit.
  if (!std::isfinite(d) || d < -657434.0 || d >= 2958466.0) return QDateTime();
  const double whole = std::trunc(d);
  qint64 ms = qint64(std::llround(std::fabs(d - whole) * 86400000.0));
  qint64 days = qint64(whole);
  if (ms >= 86400000ll) {  // rounding reached the next midnight
    ms -= 86400000ll;
    days += d < 0 ? -1 : 1;
  }
  return QDateTime(detail::vbOleBase().addDays(days), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

// ---- the system date formats -----------------------------------------------------------------

namespace {
// Writes n as `width` digits at out (n within 0 .. 10^width - 1).
void vbPutDigits(QChar* out, int n, int width) {
  // Goes from the last place to the first, so unused places on the left become zeros: 7 with width
  // 2 gives "07".
  for (int i = width - 1; i >= 0; --i, n /= 10) out[i] = QChar(u'0' + n % 10);
}

// "yyyy-MM-dd" (and " HH:mm:ss" when withTime), digit by digit: record panels and savers
// write these for every date they show; a year outside 0..9999 goes through printf's padding.
QString vbDateText(const QDateTime& d, bool withTime) {
  const QDate x = d.date();
  const QTime t = d.time();
  // The digit writer has exactly four places for the year, so other years must not reach it.
  if (x.year() < 0 || x.year() > 9999)
    return withTime ? QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", x.year(), x.month(), x.day(), t.hour(),
                                        t.minute(), t.second())
                    : QString::asprintf("%04d-%02d-%02d", x.year(), x.month(), x.day());
  // The text starts uninitialised at its exact length, so each position must be written below: 0
  // to 9 for the date, 10 to 18 for the time. Milliseconds are dropped.
  QString s(withTime ? 19 : 10, Qt::Uninitialized);
  QChar* p = s.data();
  vbPutDigits(p, x.year(), 4);
  p[4] = QLatin1Char('-');
  vbPutDigits(p + 5, x.month(), 2);
  p[7] = QLatin1Char('-');
  vbPutDigits(p + 8, x.day(), 2);
  if (withTime) {
    p[10] = QLatin1Char(' ');
    vbPutDigits(p + 11, t.hour(), 2);
    p[13] = QLatin1Char(':');
    vbPutDigits(p + 14, t.minute(), 2);
    p[16] = QLatin1Char(':');
    vbPutDigits(p + 17, t.second(), 2);
  }
  return s;
}
}  // namespace

QString FormatDateYMD(const QDateTime& d) {
  if (!d.isValid()) return QString();
  return vbDateText(d, false);
}

QString FormatDateTimeYMDHMS(const QDateTime& d) {
  if (!d.isValid()) return QString();
  return vbDateText(d, true);
}

// Lines made or stored by the dozen ask for the time again and again; turning the clock into
// local time is the costly part, so the texts of the current second are kept.
QString NowYMDHMS() {
  // One copy for each thread, so no lock is needed.
  thread_local qint64 second = -1;
  thread_local QString text;
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  // Tested for inequality, not for a later time, so a clock that is set back refreshes the text
  // too.
  if (now != second) {
    text = FormatDateTimeYMDHMS(QDateTime::fromSecsSinceEpoch(now));
    second = now;
  }
  return text;
}

// The first ten characters are the date part, so the day changes together with the cached time.
QString TodayYMD() { return NowYMDHMS().left(10); }

QDateTime EmptyRecordDate() { return QDateTime(QDate(1901, 1, 1), QTime(0, 0)); }
QDateTime EmptySearchDate() { return QDateTime(QDate(1900, 1, 1), QTime(0, 0)); }

}  // namespace vb
