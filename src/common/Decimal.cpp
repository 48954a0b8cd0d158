#include "common/Decimal.h"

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

}  // namespace

Decimal Decimal::FromDouble(double value) {
  Decimal d;
  if (!std::isfinite(value) || value == 0) return d;
  // d.dddddddddddddde+XX: the 15 significant digits VB and the grid write.
  const QString e = QString::number(std::fabs(value), 'e', 14);
  const int at = e.indexOf(QLatin1Char('e'));
  d.digits_ = e.left(at).remove(QLatin1Char('.')).toLongLong();
  d.exp_ = e.mid(at + 1).toInt() - 14;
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
