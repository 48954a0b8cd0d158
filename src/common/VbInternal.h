#pragma once
// Shared pieces of the VB helpers (Vb*.cpp); not for use outside common/.
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace vb::detail {

enum class VariantKind { Null, Bool, Number, Text, Date, Other };

// What kind of VB value a QVariant stands for. Invalid and null variants are Null.
VariantKind KindOf(const QVariant& v);

// A numeric text as VB's conversions accept it: surrounding blanks, a sign, digits with
// thousands commas, one '.', an exponent (E or D), or "&H"/"&O" numbers.
bool ParseNumericText(const QString& s, double* out);

// Date texts: ISO and the common Chinese forms (see CDate). out may be null: only whether
// the text is a date.
bool ParseDateText(const QString& s, QDateTime* out);

// Dates as a count of milliseconds on a plain calendar (no time zone, no daylight saving),
// so that date arithmetic never shifts by an hour.
qint64 NaiveMsecs(const QDateTime& dt);
QDateTime FromNaiveMsecs(qint64 ms);

// Years the OLE date range covers.
inline bool YearInRange(int y) { return y >= 100 && y <= 9999; }

// Integer division rounding towards minus infinity.
inline qint64 FloorDiv(qint64 a, qint64 b) {
  qint64 q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// The number text CStr gives (15 significant digits, "1E+20" exponents).
QString NumberToText(double d, int significant = 15);

}  // namespace vb::detail
