/*
 * Rounds doubles by their decimal text instead of by binary arithmetic. The value is split into 15
 * digits and an exponent, cut as a whole number and read back as a double; the text and minor-unit
 * forms build on that result.
 */
#include "grid/MtlMath.h"

#include <cmath>

#include "common/Vb.h"

namespace mtlmath {

namespace {

// The value as 15 significant decimal digits and the power of ten of the first one.
bool mtlDigits(double value, QString* digits, int* exponent) {
  if (!std::isfinite(value) || value == 0) return false;
  // The sign is dropped here and put back by the caller. 1234.5 gives the digits "123450000000000"
  // and the exponent 3.
  const QString e = QString::number(std::fabs(value), 'e', 14);  // d.dddddddddddddde+XX
  const int at = e.indexOf(QLatin1Char('e'));
  *digits = e.left(at).remove(QLatin1Char('.'));
  *exponent = e.mid(at + 1).toInt();
  return true;
}

}  // namespace

double RoundHalfUp(double value, int places) {
  QString digits;
  int exponent = 0;
  if (!mtlDigits(value, &digits, &exponent)) return std::isfinite(value) ? 0.0 : value;
  const int keep = exponent + places + 1;  // digits before the cut
  if (keep >= digits.size()) return QString(digits.left(1) + QLatin1Char('.') + digits.mid(1) +
                                            QLatin1Char('e') + QString::number(exponent))
                                        .toDouble() * (value < 0 ? -1 : 1);
  if (keep < 0) return 0.0;
  qint64 kept = keep == 0 ? 0 : digits.left(keep).toLongLong();
  // 1.005 to 2 places keeps 100, and the next digit 5 makes it 101, read back as "101e-2". With
  // 0.005 nothing is kept and the 5 gives 1, so 0.01.
  if (digits.at(keep).digitValue() >= 5) ++kept;
  const double rounded = QString(QString::number(kept) + QLatin1String("e") + QString::number(-places)).toDouble();
  return value < 0 ? -rounded : rounded;
}

QString NumText(double value) { return vb::CStr(QVariant(value)); }

QString RoundedText(double value, int places) { return NumText(RoundHalfUp(value, places)); }

qint64 ToMinorUnits(double value, int places) {
  return std::llround(RoundHalfUp(value, places) * std::pow(10.0, places));
}

}  // namespace mtlmath
