// VB's Format: named formats, number patterns and date patterns.
//
// Numbers are rounded half away from zero on their 15-digit decimal form, as VB's Format does
// (Format(1.005, "0.00") is "1.01" although the double is slightly below 1.005). Locale-bound
// formats are written the way the system writes dates everywhere: ISO dates, 24-hour times.
#include <QRegularExpression>
#include <QVector>
#include <algorithm>
#include <cmath>

#include "common/Vb.h"
#include "common/VbInternal.h"

namespace vb {

using detail::KindOf;
using detail::VariantKind;

namespace {

// ---- shared -------------------------------------------------------------------------------

// What VB shows for the values a double can hold and a number cannot: infinities and NaN
// (which reach here from a division by zero in SQL, or from a text such as "1e999").
QString vbFmtNonFinite(double d) {
  // A comparison with zero is false for NaN whatever its sign, so the two NaN spellings are told
  // apart by the sign bit; the infinities on the next line can be compared as usual.
  if (std::isnan(d)) return std::signbit(d) ? QStringLiteral("-1.#IND") : QStringLiteral("1.#QNAN");
  return d > 0 ? QStringLiteral("1.#INF") : QStringLiteral("-1.#INF");
}

// CStr, but with VB's text for infinities and NaN.
QString vbFmtPlain(const QVariant& v) {
  if (KindOf(v) == VariantKind::Number) {
    const double d = v.toDouble();
    if (!std::isfinite(d)) return vbFmtNonFinite(d);
  }
  return CStr(v);
}

// Splits a pattern at ';' outside quotes and escapes.
QStringList vbFmtSections(const QString& p) {
  // Quotes and backslashes stay in the pieces, because the tokenizers read them again later. A ';'
  // inside quotes does not split, so 0;"a;b" gives two sections.
  QStringList out;
  QString cur;
  bool quoted = false;
  for (int i = 0; i < p.size(); ++i) {
    const QChar c = p[i];
    if (c == u'"') quoted = !quoted;
    // The escaped character is taken together with its backslash, so \; or \" neither ends the
    // section nor opens a quoted run.
    if (!quoted && c == u'\\' && i + 1 < p.size()) {
      cur += c;
      cur += p[++i];
      continue;
    }
    if (!quoted && c == u';') {
      out << cur;
      cur.clear();
      continue;
    }
    cur += c;
  }
  // The last piece is added even when it is empty, so the list has at least one entry and callers
  // may read sections[0] without a size check.
  out << cur;
  return out;
}

// A date pattern has date letters and no digit placeholders.
bool vbFmtIsDatePattern(const QString& p) {
  bool dateLetters = false;
  bool quoted = false;
  for (int i = 0; i < p.size(); ++i) {
    const QChar c = p[i];
    if (c == u'"') {
      quoted = !quoted;
      continue;
    }
    if (quoted) continue;
    if (c == u'\\') {
      ++i;
      continue;
    }
    // One digit placeholder outside quotes and escapes settles the matter, whatever letters came
    // before: "0d" is a number pattern, while "yyyy-mm-dd" is a date pattern.
    if (c == u'0' || c == u'#') return false;
    switch (c.toLower().unicode()) {
      case 'y': case 'm': case 'd': case 'h': case 'n': case 's': case 'w': case 'q':
      case 'c': case 't':
        dateLetters = true;
        break;
      default:
        break;
    }
  }
  return dateLetters;
}

// Reads a value as a number for the numeric formats. Text is tried as a number first and as a date
// second, in which case its OLE day number is used; vbFmtToDate tries them the other way round.
// Null is not among the listed kinds and gives false. The result may be infinite, so callers test
// it before taking digits from it.
bool vbFmtToNumber(const QVariant& v, double* out) {
  switch (KindOf(v)) {
    case VariantKind::Number:
    case VariantKind::Bool:
    case VariantKind::Date:
      *out = CDbl(v);
      return true;
    case VariantKind::Text: {
      if (detail::ParseNumericText(v.toString(), out)) return true;
      QDateTime dt;
      if (detail::ParseDateText(v.toString(), &dt)) {
        *out = ToOleDate(dt);
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}

// Reads a value as a date for the date formats. Text that parses as a date wins over its reading
// as a number; a plain number in text is taken as an OLE day count and is accepted if it gives a
// valid date.
bool vbFmtToDate(const QVariant& v, QDateTime* out) {
  bool ok = false;
  switch (KindOf(v)) {
    case VariantKind::Date:
    case VariantKind::Number:
    case VariantKind::Bool:
      *out = CDate(v, &ok);
      return ok;
    case VariantKind::Text: {
      if (detail::ParseDateText(v.toString(), out)) return true;
      double d = 0;
      if (detail::ParseNumericText(v.toString(), &d)) {
        *out = FromOleDate(d);
        return out->isValid();
      }
      return false;
    }
    default:
      return false;
  }
}

// ---- numbers ------------------------------------------------------------------------------

// |v| as decimal digits rounded half-up to `decimals` places, from its 15-digit form.
// intPart has no leading zeros (empty for zero); fracPart has exactly `decimals` digits.
void vbFmtDecimalDigits(double v, int decimals, QString* intPart, QString* fracPart) {
  v = std::fabs(v);
  // Rounding works on this text and not on the double. 1.005 becomes "1.00500000000000e+00", so
  // the digit after two decimals is a true 5 and the result is 1.01.
  const QString e = QString::number(v, 'e', 14);  // d.dddddddddddddde+XX
  const int ePos = int(e.indexOf(u'e'));
  const QString mant = e.left(1) + e.mid(2, ePos - 2);
  const int exp = e.mid(ePos + 1).toInt();
  // The number of digits before the decimal point. It is zero or negative for values below 1: 0.05
  // has exponent -2, so intLen is -1 and one zero goes in front of the mantissa digits, giving the
  // fraction "0500...".
  const int intLen = exp + 1;
  QString ip, fp;
  if (intLen > 0) {
    ip = mant.left(intLen);
    // Values of 1e15 and more have more integer digits than the 15 of the mantissa; the rest are
    // filled with zeros.
    if (ip.size() < intLen) ip += QString(intLen - ip.size(), u'0');
    fp = mant.mid(intLen);
  } else {
    fp = QString(-intLen, u'0') + mant;
  }
  // The first dropped digit decides alone. It must be read before fp is cut to length on the next
  // line.
  const bool roundUp = fp.size() > decimals && fp[decimals] >= u'5';
  fp = fp.left(decimals);
  if (fp.size() < decimals) fp += QString(decimals - fp.size(), u'0');
  if (roundUp) {
    // Integer and fraction digits are joined so that a carry can run across the decimal point.
    // 9.995 to two places starts as "999", turns to "000", gets a leading 1 and is split again
    // into "10" and "00".
    QString all = ip + fp;
    int i = int(all.size()) - 1;
    for (; i >= 0; --i) {
      if (all[i] == u'9') {
        all[i] = u'0';
      } else {
        all[i] = QChar(all[i].unicode() + 1);
        break;
      }
    }
    // The index passes the front when each digit was a 9, or when there were no digits: 0.5 to
    // zero places starts from an empty string and becomes "1".
    if (i < 0) all.prepend(u'1');
    ip = all.left(all.size() - decimals);
    fp = all.right(decimals);
  }
  int z = 0;
  while (z < ip.size() && ip[z] == u'0') ++z;
  *intPart = ip.mid(z);
  *fracPart = fp;
}

// One element of a number pattern. The text is filled for Literal tokens; the other kinds are
// fully described by their kind.
struct VbNumTok {
  enum Kind { Zero, Hash, Point, Comma, Percent, Literal } kind;
  QString text;
};

// Splits a number pattern into tokens. A quoted run becomes one literal, and a quote that is not
// closed runs to the end of the pattern. Other plain characters become one literal each, which
// vbFmtNumberSection relies on to find "E" and "+" as neighbouring tokens.
QVector<VbNumTok> vbFmtNumTokens(const QString& p) {
  QVector<VbNumTok> toks;
  for (int i = 0; i < p.size(); ++i) {
    const QChar c = p[i];
    if (c == u'"') {
      const int end = int(p.indexOf(u'"', i + 1));
      const int stop = end < 0 ? int(p.size()) : end;
      toks.push_back({VbNumTok::Literal, p.mid(i + 1, stop - i - 1)});
      // Leaves the index on the closing quote; the loop's own step then moves past it.
      i = stop;
    } else if (c == u'\\') {
      // A backslash at the very end of the pattern has nothing to escape and is dropped.
      if (i + 1 < p.size()) toks.push_back({VbNumTok::Literal, QString(p[++i])});
    } else if (c == u'0') {
      toks.push_back({VbNumTok::Zero, {}});
    } else if (c == u'#') {
      toks.push_back({VbNumTok::Hash, {}});
    } else if (c == u'.') {
      toks.push_back({VbNumTok::Point, {}});
    } else if (c == u',') {
      toks.push_back({VbNumTok::Comma, {}});
    } else if (c == u'%') {
      toks.push_back({VbNumTok::Percent, {}});
    } else {
      toks.push_back({VbNumTok::Literal, QString(c)});
    }
  }
  return toks;
}

bool vbFmtIsDigitTok(const VbNumTok& t) { return t.kind == VbNumTok::Zero || t.kind == VbNumTok::Hash; }

QString vbFmtGroup(const QString& digits) {
  QString out;
  const int n = int(digits.size());
  for (int i = 0; i < n; ++i) {
    // A comma goes in wherever the number of digits still to come is a multiple of three:
    // "1234567" gets one before the 2 and one before the 5.
    if (i > 0 && (n - i) % 3 == 0) out += u',';
    out += digits[i];
  }
  return out;
}

// Number tokens applied to |v| (no exponent); *allZero tells whether every printed digit is 0
// (then a minus sign is left off).
QString vbFmtNumberToks(double v, const QVector<VbNumTok>& toks, bool* allZero) {
  int point = -1;
  for (int i = 0; i < toks.size(); ++i)
    if (toks[i].kind == VbNumTok::Point) {
      // Just the first point divides integer from fraction; later points are printed as they
      // stand.
      point = i;
      break;
    }
  const int intEnd = point < 0 ? int(toks.size()) : point;

  // These positions cover the integer side, from the first to the last placeholder before the
  // point. Fraction placeholders are merely counted, and that count sets the number of decimals to
  // round to.
  int firstPh = -1, lastPh = -1, firstZero = -1, percents = 0, fracDigits = 0;
  for (int i = 0; i < toks.size(); ++i) {
    if (toks[i].kind == VbNumTok::Percent) ++percents;
    if (!vbFmtIsDigitTok(toks[i])) continue;
    if (i < intEnd) {
      if (firstPh < 0) firstPh = i;
      lastPh = i;
      if (firstZero < 0 && toks[i].kind == VbNumTok::Zero) firstZero = i;
    } else {
      ++fracDigits;
    }
  }
  // Commas between integer placeholders group thousands; commas right after the last one
  // scale by a thousand each.
  bool grouping = false, interleaved = false;
  // With "#,##0," the first comma lies between placeholders and turns grouping on, while the last
  // one follows them and scales once: 1234567 becomes 1234.567 and prints as "1,235".
  int scale = 0;
  for (int i = 0; i < intEnd; ++i) {
    if (toks[i].kind == VbNumTok::Comma) {
      if (firstPh >= 0 && i > firstPh && i < lastPh) grouping = true;
      else if (lastPh >= 0 && i > lastPh) ++scale;
    } else if (toks[i].kind == VbNumTok::Literal && i > firstPh && i < lastPh) {
      interleaved = true;
    }
  }

  // Scaling comes before rounding, so the decimals apply to the number as printed: 0.1234 with
  // "0.0%" becomes 12.34 and prints "12.3%". Each percent sign multiplies by 100.
  double x = std::fabs(v) * std::pow(100.0, percents) / std::pow(1000.0, scale);
  QString ip, fp;
  vbFmtDecimalDigits(x, fracDigits, &ip, &fp);
  *allZero = ip.isEmpty() && std::all_of(fp.cbegin(), fp.cend(), [](QChar c) { return c == u'0'; });

  // Integer digits, padded to the placeholders from the first '0' on.
  int minDigits = 0;
  // Once a '0' has been seen, later '#' count as well, so 5 with "0#" prints "05". With '#' alone
  // the minimum stays 0, and a zero value prints no integer digit.
  if (firstZero >= 0)
    for (int i = firstZero; i < intEnd; ++i)
      if (vbFmtIsDigitTok(toks[i])) ++minDigits;
  // Padding must come before grouping, so that the added zeros get their commas too: 12 with
  // "0,000" is padded to "0012" and prints "0,012".
  if (ip.size() < minDigits) ip = QString(minDigits - ip.size(), u'0') + ip;

  QString out;
  auto literalOf = [](const VbNumTok& t) -> QString {
    switch (t.kind) {
      case VbNumTok::Literal: return t.text;
      case VbNumTok::Percent: return QStringLiteral("%");
      default: return QString();
    }
  };

  if (firstPh < 0) {
    // No integer placeholders: the integer digits go where the point is (VB prints them).
    for (int i = 0; i < intEnd; ++i) out += literalOf(toks[i]);
    out += ip;
  } else if (!interleaved) {
    for (int i = 0; i < firstPh; ++i) out += literalOf(toks[i]);
    out += grouping ? vbFmtGroup(ip) : ip;
    for (int i = lastPh + 1; i < intEnd; ++i) out += literalOf(toks[i]);
  } else {
    // Placeholders with literals between them ("000-0000"): fill from the right.
    QString part;
    // Counts the digits not yet placed. Walking from the right, 5551234 with "000-0000" gives
    // "555-1234". Digits left over at the first placeholder are put there together, so 15551234
    // gives "1555-1234".
    int left = int(ip.size());
    for (int i = intEnd - 1; i >= 0; --i) {
      const VbNumTok& t = toks[i];
      if (vbFmtIsDigitTok(t)) {
        if (left > 0) part.prepend(ip[--left]);
        if (i == firstPh && left > 0) {
          part.prepend(ip.left(left));
          left = 0;
        }
      } else if (t.kind != VbNumTok::Comma) {
        part.prepend(literalOf(t));
      }
    }
    out += part;
  }

  if (point >= 0) {
    out += u'.';
    // '#' drops trailing zeros, '0' keeps them.
    int lastZeroPh = 0, n = 0;
    // n numbers the fraction placeholders from 1, so lastZeroPh ends as the count of decimals that
    // must be printed even when they are zero.
    for (int i = point + 1; i < toks.size(); ++i)
      if (vbFmtIsDigitTok(toks[i])) {
        ++n;
        if (toks[i].kind == VbNumTok::Zero) lastZeroPh = n;
      }
    // For 1.5 with "0.0#" the digits are "50" and lastZeroPh is 1, so keep drops from 2 to 1 and
    // the result is "1.5". The point itself has already been written, so 2 with "0.##" prints
    // "2.".
    int keep = int(fp.size());
    while (keep > lastZeroPh && fp[keep - 1] == u'0') --keep;
    int used = 0;
    for (int i = point + 1; i < toks.size(); ++i) {
      const VbNumTok& t = toks[i];
      if (vbFmtIsDigitTok(t)) {
        if (used < keep) out += fp[used];
        // Counted even when the digit is left out, so that each placeholder stays tied to its own
        // decimal place while literals between them are still printed.
        ++used;
      } else if (t.kind == VbNumTok::Point) {
        out += u'.';
      } else {
        out += literalOf(t);
      }
    }
  }
  return out;
}

// Scientific notation: "0.00E+00" and the like. The mantissa gets as many integer digits as
// the pattern has placeholders before the point; "E+" always writes the exponent's sign,
// "E-" only a minus.
QString vbFmtScientific(double v, const QVector<VbNumTok>& toks, int e, bool* allZero) {
  // The tokens before the "E" at index e form a number pattern of their own. The caller has
  // checked that a sign and a digit placeholder follow it, so e + 1 and e + 2 may be read.
  const QVector<VbNumTok> mantToks = toks.mid(0, e);
  int intPh = 0, fracPh = 0;
  bool afterPoint = false;
  for (const VbNumTok& t : mantToks) {
    if (t.kind == VbNumTok::Point) afterPoint = true;
    else if (vbFmtIsDigitTok(t)) ++(afterPoint ? fracPh : intPh);
  }
  const double a = std::fabs(v);
  int exp = 0;
  // Chooses the exponent that leaves intPh digits before the point. For 12345, "0.00E+00" gives
  // exponent 4 and mantissa 1.2345, whereas "00.0E+0" gives exponent 3 and mantissa 12.345. Zero
  // keeps exponent 0, since its logarithm is not finite.
  if (a != 0) exp = int(std::floor(std::log10(a))) - (intPh - 1);
  QString ip, fp;
  double mant = a / std::pow(10.0, exp);
  // A trial rounding, used just to see whether the mantissa gains a digit. 9.999 with "0.00E+00"
  // rounds to 10.00, so the exponent goes up by one, the mantissa becomes 0.9999, and the output
  // is "1.00E+01".
  vbFmtDecimalDigits(mant, fracPh, &ip, &fp);
  if (a != 0 && int(ip.size()) > std::max(intPh, 0)) {  // rounding reached the next power of ten
    ++exp;
    mant = a / std::pow(10.0, exp);
  }
  QString out = vbFmtNumberToks(mant, mantToks, allZero);
  out += toks[e].text;
  const bool plus = toks[e + 1].text == QLatin1String("+");
  if (exp < 0) out += u'-';
  else if (plus) out += u'+';
  int minDigits = 0;
  int i = e + 2;
  for (; i < toks.size() && vbFmtIsDigitTok(toks[i]); ++i)
    if (toks[i].kind == VbNumTok::Zero) ++minDigits;
  QString digits = QString::number(std::abs(exp));
  if (digits.size() < minDigits) digits = QString(minDigits - digits.size(), u'0') + digits;
  // If the exponent has '#' placeholders and no '0', an exponent of zero prints no digits, just as
  // a zero integer part does.
  if (exp == 0 && minDigits == 0) digits.clear();
  out += digits;
  for (; i < toks.size(); ++i)
    if (toks[i].kind == VbNumTok::Literal) out += toks[i].text;
  return out;
}

QString vbFmtNumberSection(double v, const QString& pattern, bool* allZero) {
  const QVector<VbNumTok> toks = vbFmtNumTokens(pattern);
  // Looks for an exponent mark: E or e, then a sign, then a digit placeholder. Without all three
  // in a row the letter is ordinary text and the plain number path is taken.
  for (int i = 0; i + 2 < toks.size(); ++i) {
    const VbNumTok& t = toks[i];
    if (t.kind == VbNumTok::Literal && (t.text == QLatin1String("E") || t.text == QLatin1String("e")) &&
        toks[i + 1].kind == VbNumTok::Literal &&
        (toks[i + 1].text == QLatin1String("+") || toks[i + 1].text == QLatin1String("-")) &&
        vbFmtIsDigitTok(toks[i + 2]))
      return vbFmtScientific(v, toks, i, allZero);
  }
  return vbFmtNumberToks(v, toks, allZero);
}

QString vbFmtNumber(double v, const QStringList& sections) {
  if (!std::isfinite(v)) return vbFmtNonFinite(v);
  bool allZero = false;
  // The digit routines work on |v|, so a negative value shown through its own section gets no
  // automatic minus; the section has to write its sign or brackets. An empty second or third
  // section falls back to the first.
  if (v < 0 && sections.size() >= 2 && !sections[1].isEmpty())
    return vbFmtNumberSection(v, sections[1], &allZero);
  if (v == 0 && sections.size() >= 3 && !sections[2].isEmpty())
    return vbFmtNumberSection(0, sections[2], &allZero);
  const QString s = vbFmtNumberSection(v, sections[0], &allZero);
  // The minus depends on the rounded digits, not on the value: -0.001 with "0.00" prints "0.00".
  return v < 0 && !allZero ? QStringLiteral("-") + s : s;
}

// ---- dates --------------------------------------------------------------------------------

const char16_t* const kVbMonthNames[] = {u"一月", u"二月", u"三月", u"四月", u"五月", u"六月",
                                         u"七月", u"八月", u"九月", u"十月", u"十一月", u"十二月"};
// Indexed with dayOfWeek() % 7, which turns Qt's Sunday, 7, into 0 and leaves Monday to Saturday
// as 1 to 6.
const char16_t* const kVbDayNames[] = {u"日", u"一", u"二", u"三", u"四", u"五", u"六"};

// One element of a date pattern. The count is the length of the letter run and selects the form,
// so "d", "dd" and "dddd" share a kind and differ in count.
struct VbDateTok {
  enum Kind { Literal, Year, Month, Minute, Day, Hour, Second, WeekdayTok, Quarter, General, LongTime, AmPm } kind;
  int count = 0;
  QString text;  // literal text, or the AM/PM spelling
};

QVector<VbDateTok> vbFmtDateTokens(const QString& p) {
  QVector<VbDateTok> toks;
  // Merges neighbouring literal pieces into one token.
  auto lit = [&toks](const QString& s) {
    if (!toks.isEmpty() && toks.back().kind == VbDateTok::Literal) toks.back().text += s;
    else toks.push_back({VbDateTok::Literal, 0, s});
  };
  for (int i = 0; i < p.size();) {
    const QChar c = p[i];
    if (c == u'"') {
      const int end = int(p.indexOf(u'"', i + 1));
      const int stop = end < 0 ? int(p.size()) : end;
      lit(p.mid(i + 1, stop - i - 1));
      i = stop + 1;
      continue;
    }
    if (c == u'\\') {
      if (i + 1 < p.size()) lit(QString(p[i + 1]));
      i += 2;
      continue;
    }
    const QStringView rest = QStringView(p).mid(i);
    // The AM/PM spellings are tested before single letters, otherwise their "m" would be read as a
    // month. The text is kept as written, so "am/pm" prints in lower case.
    if (rest.startsWith(u"AM/PM", Qt::CaseInsensitive) || rest.startsWith(u"A/P", Qt::CaseInsensitive)) {
      const int len = rest.startsWith(u"AM/PM", Qt::CaseInsensitive) ? 5 : 3;
      toks.push_back({VbDateTok::AmPm, 0, p.mid(i, len)});
      i += len;
      continue;
    }
    if (rest.startsWith(u"AMPM", Qt::CaseInsensitive)) {
      // Stored in capitals however it was typed, because vbFmtDate compares this text exactly.
      toks.push_back({VbDateTok::AmPm, 0, QStringLiteral("AMPM")});
      i += 4;
      continue;
    }
    const QChar lc = c.toLower();
    int n = 1;
    while (i + n < p.size() && p[i + n].toLower() == lc) ++n;
    VbDateTok::Kind kind = VbDateTok::Literal;
    switch (lc.unicode()) {
      case 'y': kind = VbDateTok::Year; break;
      case 'm': kind = VbDateTok::Month; break;
      case 'd': kind = VbDateTok::Day; break;
      case 'h': kind = VbDateTok::Hour; break;
      case 'n': kind = VbDateTok::Minute; break;
      case 's': kind = VbDateTok::Second; break;
      case 'w': kind = VbDateTok::WeekdayTok; break;
      case 'q': kind = VbDateTok::Quarter; break;
      case 'c': kind = VbDateTok::General; break;
      // Five or more t's mean the long time; a shorter run is printed as text.
      case 't': kind = n >= 5 ? VbDateTok::LongTime : VbDateTok::Literal; break;
      default: break;
    }
    if (kind == VbDateTok::Literal) {
      lit(p.mid(i, n));
    } else {
      toks.push_back({kind, n, {}});
    }
    i += n;
  }
  // "m" right after an hour, or right before a second, is minutes.
  int prev = -1;
  // Runs after the whole pattern is split, since the choice needs the neighbours on both sides,
  // with literals skipped. In "yyyy-mm-dd hh:mm" the first "mm" stands between year and day and
  // stays a month; the second follows the hour and becomes minutes. Runs of three or more stay
  // months.
  for (int i = 0; i < toks.size(); ++i) {
    if (toks[i].kind == VbDateTok::Literal) continue;
    if (toks[i].kind == VbDateTok::Month && toks[i].count <= 2) {
      int next = i + 1;
      while (next < toks.size() && toks[next].kind == VbDateTok::Literal) ++next;
      const bool afterHour = prev >= 0 && toks[prev].kind == VbDateTok::Hour;
      const bool beforeSecond = next < toks.size() && toks[next].kind == VbDateTok::Second;
      if (afterHour || beforeSecond) toks[i].kind = VbDateTok::Minute;
    }
    prev = i;
  }
  return toks;
}

QString vbFmtTwo(int n) { return QString::asprintf("%02d", n); }

QString vbFmtGeneralDate(const QDateTime& dt) {
  const bool hasTime = dt.time() != QTime(0, 0);
  // 30 December 1899 is day zero of OLE dates, so a value on that day with a time is a bare time
  // of day and is shown without a date. At midnight the date is printed instead.
  if (dt.date() == QDate(1899, 12, 30) && hasTime) return dt.time().toString(QStringLiteral("HH:mm:ss"));
  return hasTime ? FormatDateTimeYMDHMS(dt) : FormatDateYMD(dt);
}

QString vbFmtLongDate(const QDate& d) {
  return QStringLiteral("%1年%2月%3日").arg(d.year()).arg(d.month()).arg(d.day());
}

QString vbFmtDate(const QDateTime& dt, const QString& pattern) {
  const QVector<VbDateTok> toks = vbFmtDateTokens(pattern);
  // The pattern is searched for an AM/PM mark beforehand, because the mark commonly stands after
  // the hour whose form it changes.
  bool twelve = false;
  for (const VbDateTok& t : toks)
    if (t.kind == VbDateTok::AmPm) twelve = true;
  const QDate d = dt.date();
  const QTime tm = dt.time();
  const bool pm = tm.hour() >= 12;
  QString out;
  for (const VbDateTok& t : toks) {
    switch (t.kind) {
      case VbDateTok::Literal:
        out += t.text;
        break;
      case VbDateTok::Year:
        // A single "y" is the day of the year, not a short year; three or more print the
        // four-digit year.
        if (t.count == 1) out += QString::number(d.dayOfYear());
        else if (t.count == 2) out += vbFmtTwo(d.year() % 100);
        else out += QString::asprintf("%04d", d.year());
        break;
      case VbDateTok::Month:
        if (t.count == 1) out += QString::number(d.month());
        else if (t.count == 2) out += vbFmtTwo(d.month());
        else if (t.count == 3) out += QString::number(d.month()) + QStringLiteral("月");
        else out += QString::fromUtf16(kVbMonthNames[d.month() - 1]);
        break;
      case VbDateTok::Minute:
        out += t.count == 1 ? QString::number(tm.minute()) : vbFmtTwo(tm.minute());
        break;
      case VbDateTok::Day: {
        const int wd = d.dayOfWeek() % 7;
        if (t.count == 1) out += QString::number(d.day());
        else if (t.count == 2) out += vbFmtTwo(d.day());
        else if (t.count == 3) out += QStringLiteral("周") + QString::fromUtf16(kVbDayNames[wd]);
        else if (t.count == 4) out += QStringLiteral("星期") + QString::fromUtf16(kVbDayNames[wd]);
        else if (t.count == 5) out += FormatDateYMD(dt);
        else out += vbFmtLongDate(d);
        break;
      }
      case VbDateTok::Hour: {
        int h = tm.hour();
        if (twelve) {
          // On the 12-hour clock, 0 and 12 both print as 12, and 13 prints as 1.
          h %= 12;
          if (h == 0) h = 12;
        }
        out += t.count == 1 ? QString::number(h) : vbFmtTwo(h);
        break;
      }
      case VbDateTok::Second:
        out += t.count == 1 ? QString::number(tm.second()) : vbFmtTwo(tm.second());
        break;
      case VbDateTok::WeekdayTok:
        if (t.count == 1) {
          out += QString::number(Weekday(dt));
        } else {
          // Week of the year: the week holding 1 January is week 1, weeks begin on Sunday.
          const int jan1Offset = QDate(d.year(), 1, 1).dayOfWeek() % 7;
          // The offset counts the days of the first week that belong to the previous year. 1
          // January 2022 was a Saturday, offset 6, so that day gives 6 / 7 + 1 = 1 and Sunday 2
          // January gives 7 / 7 + 1 = 2.
          out += QString::number((d.dayOfYear() - 1 + jan1Offset) / 7 + 1);
        }
        break;
      case VbDateTok::Quarter:
        out += QString::number((d.month() - 1) / 3 + 1);
        break;
      case VbDateTok::General:
        out += vbFmtGeneralDate(dt);
        break;
      case VbDateTok::LongTime:
        out += tm.toString(QStringLiteral("HH:mm:ss"));
        break;
      case VbDateTok::AmPm:
        if (t.text == QLatin1String("AMPM")) out += pm ? QStringLiteral("下午") : QStringLiteral("上午");
        else if (t.text.size() == 5) out += pm ? t.text.mid(3, 2) : t.text.left(2);
        else out += pm ? t.text.mid(2, 1) : t.text.left(1);
        break;
    }
  }
  return out;
}

}  // namespace

// Tries the readings of a pattern in a fixed order: empty, named format, text placeholders, then
// date or number pattern. A value that cannot be read as the date or number its pattern asks for
// comes back as plain text, not as an error.
QString Format(const QVariant& value, const QString& pattern) {
  const VariantKind kind = KindOf(value);
  if (pattern.isEmpty()) return vbFmtPlain(value);

  // Named formats.
  const QString named = pattern.toLower();
  // Named number formats are passed on as a single section, so negative values take the automatic
  // minus.
  auto asNumber = [&](const QString& p) {
    double d = 0;
    return vbFmtToNumber(value, &d) ? vbFmtNumber(d, {p}) : vbFmtPlain(value);
  };
  auto asDate = [&](auto&& fn) {
    QDateTime dt;
    return vbFmtToDate(value, &dt) ? fn(dt) : vbFmtPlain(value);
  };
  auto asFlag = [&](const char* yes, const char* no) {
    double d = 0;
    if (!vbFmtToNumber(value, &d)) return vbFmtPlain(value);
    return QString::fromLatin1(d != 0 ? yes : no);
  };
  if (kind != VariantKind::Null) {
    // Named formats must be matched before the pattern tests: "standard" or "long date" contain
    // date letters and would otherwise be read as date patterns. Null skips this block and is
    // settled further down.
    if (named == QLatin1String("general number")) {
      double d = 0;
      if (!vbFmtToNumber(value, &d)) return vbFmtPlain(value);
      return std::isfinite(d) ? detail::NumberToText(d) : vbFmtNonFinite(d);
    }
    if (named == QLatin1String("fixed")) return asNumber(QStringLiteral("0.00"));
    if (named == QLatin1String("standard")) return asNumber(QStringLiteral("#,##0.00"));
    if (named == QLatin1String("percent")) return asNumber(QStringLiteral("0.00%"));
    if (named == QLatin1String("scientific")) return asNumber(QStringLiteral("0.00E+00"));
    if (named == QLatin1String("yes/no")) return asFlag("Yes", "No");
    if (named == QLatin1String("true/false")) return asFlag("True", "False");
    if (named == QLatin1String("on/off")) return asFlag("On", "Off");
    if (named == QLatin1String("general date")) return asDate(vbFmtGeneralDate);
    if (named == QLatin1String("long date"))
      return asDate([](const QDateTime& dt) { return vbFmtLongDate(dt.date()); });
    if (named == QLatin1String("short date")) return asDate(FormatDateYMD);
    if (named == QLatin1String("long time"))
      return asDate([](const QDateTime& dt) { return dt.time().toString(QStringLiteral("HH:mm:ss")); });
    if (named == QLatin1String("short time"))
      return asDate([](const QDateTime& dt) { return dt.time().toString(QStringLiteral("HH:mm")); });
  }

  // Text patterns made of "@" / "&" placeholders and the ">" "<" "!" flags.
  static const QRegularExpression textPattern(QStringLiteral("^[@&<>!]+$"));
  // A lone "!" does not count as a text pattern, as it neither holds a place nor changes case.
  if (textPattern.match(pattern).hasMatch() && (pattern.contains(u'@') || pattern.contains(u'&') ||
                                                pattern == QLatin1String(">") || pattern == QLatin1String("<"))) {
    QString t = vbFmtPlain(value);
    if (pattern.contains(u'>')) t = t.toUpper();
    else if (pattern.contains(u'<')) t = t.toLower();
    const int width = int(pattern.count(u'@'));  // "@" pads with blanks, "&" does not
    // "ab" with "@@@@" is filled with blanks on the left, and with "!@@@@" on the right. Text
    // longer than the placeholders is kept whole.
    if (t.size() < width) t = pattern.contains(u'!') ? t.leftJustified(width) : t.rightJustified(width);
    return t;
  }

  const QStringList sections = vbFmtSections(pattern);
  if (kind == VariantKind::Null) {
    // Only a fourth section says what Null looks like.
    if (sections.size() >= 4) {
      QString text;
      // Placeholders have no value to show for Null, so just the literal text of the section is
      // printed.
      for (const VbNumTok& t : vbFmtNumTokens(sections[3]))
        if (t.kind == VbNumTok::Literal) text += t.text;
      return text;
    }
    return QString();
  }
  // The first section alone decides between date and number, and a date uses no other section.
  // This test must come before the numeric path, which would turn a date value into its day
  // number.
  if (vbFmtIsDatePattern(sections[0])) {
    QDateTime dt;
    if (!vbFmtToDate(value, &dt)) return vbFmtPlain(value);
    return vbFmtDate(dt, sections[0]);
  }
  double d = 0;
  if (!vbFmtToNumber(value, &d)) return vbFmtPlain(value);
  return vbFmtNumber(d, sections);
}

}  // namespace vb
