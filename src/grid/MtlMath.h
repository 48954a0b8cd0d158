#pragma once
// Decimal rounding of goods-line amounts and prices.
//
// Amounts are doubles, as the line's members are. Rounding works on the value's decimal text of
// 15 significant digits (the text the grid and SQL see), cut as whole numbers of the smallest
// unit, so 1.005 rounds to 1.01 and 3 x 0.335 to 1.01 even though the binary doubles lie just
// below the half. A half goes away from zero ("half up" for positive amounts); the result is
// the double nearest to the rounded decimal, the same on every engine that stores it.
#include <QString>
#include <QtGlobal>

namespace mtlmath {

double RoundHalfUp(double value, int places);
// The general decimal text: at most 15 significant digits, no grouping, no trailing zeros.
QString NumText(double value);
// The value rounded to `places` and written as general decimal text (2.50 gives "2.5").
QString RoundedText(double value, int places);
// The value as a whole number of the smallest unit of `places` decimals (cents for 2).
qint64 ToMinorUnits(double value, int places);

}  // namespace mtlmath
