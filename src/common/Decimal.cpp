#include "common/Decimal.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

#include "common/Vb.h"

namespace {

constexpr qint64 kDecPow10[] = {1LL,
                                10LL,
                                100LL,
                                1000LL,
                                10000LL,
                                100000LL,
                                1000000LL,
                                10000000LL,
                                100000000LL,
                                1000000000LL,
                                10000000000LL,
                                100000000000LL,
                                1000000000000LL,
                                10000000000000LL,
                                100000000000000LL,
                                1000000000000000LL,
                                10000000000000000LL,
                                100000000000000000LL,
                                1000000000000000000LL};

// The powers of ten a double holds exactly.
constexpr double kDecPow10Double[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace

Decimal Decimal::FromDouble(double value) {
  Decimal d;
  if (!std::isfinite(value) || value == 0) return d;
  // d.dddddddddddddde+XX: the 15 significant digits VB and the grid write.
  // Read in place: the digits before the 'e' without the point, then the exponent.
  const QString e = QString::number(std::fabs(value), 'e', 14);
  qsizetype i = 0;
  for (; i < e.size() && e[i] != QLatin1Char('e'); ++i)
    if (e[i].isDigit()) d.digits_ = d.digits_ * 10 + e[i].digitValue();
  int exponent = 0;
  bool negative = false;
  for (++i; i < e.size(); ++i) {
    if (e[i] == QLatin1Char('-')) negative = true;
    else if (e[i].isDigit()) exponent = exponent * 10 + e[i].digitValue();
  }
  d.exp_ = (negative ? -exponent : exponent) - 14;
  if (value < 0) d.digits_ = -d.digits_;
  d.Normalise();
  return d;
}

void Decimal::Normalise() {
  if (digits_ == 0) {
    exp_ = 0;
    return;
  }
  while (digits_ % 10 == 0) {
    digits_ /= 10;
    ++exp_;
  }
}

Decimal Decimal::Round(int places) const {
  if (exp_ >= -places) return *this;
  const int drop = -places - exp_;
  Decimal r;
  // At most 15 digits: from 17 digits dropped on, the rest is below a half.
  if (drop >= 17) return r;
  const qint64 p = kDecPow10[drop];
  const qint64 a = digits_ < 0 ? -digits_ : digits_;
  qint64 q = a / p;
  const qint64 rest = a % p;
  if (2 * rest > p || (2 * rest == p && (q & 1))) ++q;
  r.digits_ = digits_ < 0 ? -q : q;
  r.exp_ = -places;
  r.Normalise();
  return r;
}

double Decimal::ToDouble() const {
  if (digits_ == 0) return 0.0;
  // The digits (15 at most, within a double's 53 bits) and a power of ten up to 1e22 are both
  // exact doubles, so one multiplication or division rounds the exact value once, to the
  // nearest double: the very double the text below reads, without the text.
  constexpr qint64 kExact = qint64(1) << 53;
  if (digits_ > -kExact && digits_ < kExact) {
    if (exp_ >= 0 && exp_ <= 22) return double(digits_) * kDecPow10Double[exp_];
    if (exp_ < 0 && exp_ >= -22) return double(digits_) / kDecPow10Double[-exp_];
  }
  return QString(QString::number(digits_) + QLatin1Char('e') + QString::number(exp_)).toDouble();
}

QString Decimal::Text() const { return NumText(ToDouble()); }

bool Decimal::ToMinorUnits(int places, qint64* out) const {
  const Decimal r = Round(places);
  const int shift = r.exp_ + places;  // 0 and up after rounding
  if (shift < 0 || shift > 18) return false;
  const qint64 p = kDecPow10[shift];
  const qint64 a = r.digits_ < 0 ? -r.digits_ : r.digits_;
  if (a > std::numeric_limits<qint64>::max() / p) return false;
  *out = r.digits_ * p;
  return true;
}

double Decimal::FinitelyRounded(double value, int places) {
  if (!std::isfinite(value)) return value;
  if (places == 0) {
    // Whole numbers are asked for often (every CLng): away from a half the double's own
    // nearest whole number is the decimal value's, with no text in between.
    const double fraction = std::fabs(value - std::trunc(value));
    if (fraction == 0) return value;
    if (std::fabs(fraction - 0.5) > std::fabs(value) * 1e-13) return std::round(value);
  }
  return FromDouble(value).Round(places).ToDouble();
}

QString Decimal::RoundedText(double value, int places) { return NumText(Round(value, places)); }

QString Decimal::NumText(double value) { return vb::CStr(QVariant(value)); }

qint64 Decimal::MinorUnits(double value, int places) {
  qint64 units = 0;
  if (!FromDouble(value).ToMinorUnits(places, &units))
    return std::llround(Round(value, places) * std::pow(10.0, places));
  return units;
}

bool Decimal::Whole(double value, double low, double high, double* out) {
  if (!std::isfinite(value)) return false;
  const double r = Round(value, 0);
  if (!(r >= low && r <= high)) return false;
  *out = r;
  return true;
}

QString Decimal::PlainText(double value) {
  if (!std::isfinite(value)) return NumText(value);
  const Decimal d = FromDouble(value);
  if (d.digits_ == 0) return QStringLiteral("0");
  QString digits = QString::number(d.digits_ < 0 ? -d.digits_ : d.digits_);
  if (d.exp_ >= 0) {
    digits += QString(d.exp_, QLatin1Char('0'));
  } else {
    const int point = digits.size() + d.exp_;  // digits before the point
    if (point <= 0) {
      digits = QStringLiteral("0.") + QString(-point, QLatin1Char('0')) + digits;
    } else {
      digits.insert(point, QLatin1Char('.'));
    }
  }
  return d.digits_ < 0 ? QLatin1Char('-') + digits : digits;
}

namespace {

// Full-width forms (U+FF01..U+FF5E) and the ideographic space as the ASCII a person meant.
QString decAsciiForms(const QString& text) {
  QString t = text;
  for (QChar& c : t) {
    const char16_t u = c.unicode();
    if (u >= 0xFF01 && u <= 0xFF5E) c = QChar(char16_t(u - 0xFEE0));
    else if (u == 0x3000) c = QLatin1Char(' ');
  }
  return t;
}

}  // namespace

Decimal::Typed Decimal::ReadWhole(const QString& text, double* out) {
  // The grid's own texts are plain decimals: no ASCII folding or pattern needed for them.
  if (vb::ReadPlainNumber(text, out)) return Typed::Number;
  const QString t = decAsciiForms(text).trimmed();
  if (t.isEmpty()) {
    *out = 0;
    return Typed::Empty;
  }
  // Separators only between groups of three digits of the whole part: "1,2" is no number.
  static const QRegularExpression number(QStringLiteral(
      "^[+-]?(?:(?:[0-9]{1,3}(?:,[0-9]{3})+|[0-9]+)(?:\\.[0-9]*)?|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?$"));
  if (!number.match(t).hasMatch()) return Typed::NotNumber;
  bool ok = false;
  const double v = QString(t).remove(QLatin1Char(',')).toDouble(&ok);
  // Beyond any double ("1e400") is beyond every column.
  if (!ok || !std::isfinite(v)) return Typed::OutOfRange;
  *out = v;
  return Typed::Number;
}

Decimal::Typed Decimal::ReadTyped(const QString& text, Column column, double* out) {
  double v = 0;
  const Typed read = ReadWhole(text, &v);
  if (read != Typed::Number) {
    if (read == Typed::Empty) *out = 0;
    return read;
  }
  if (column == Column::Whole) {
    double whole = 0;
    if (!Whole(v, double(std::numeric_limits<qint32>::min()), double(std::numeric_limits<qint32>::max()), &whole))
      return Typed::OutOfRange;
    v = whole;
  } else if (!(std::fabs(v) < 1e15)) {
    return Typed::OutOfRange;
  }
  *out = v;
  return Typed::Number;
}
