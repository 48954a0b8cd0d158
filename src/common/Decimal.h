#pragma once
// The one decimal value type of amounts, prices and whole-number conversions.
//
// A figure is the decimal value its double stands for: the double's 15 significant digits, the
// text the grid, VB and SQL show. Rounding works on those digits, never on the binary double's
// drift, so 1.005 is a half (its double lies just below it) and 3 x 0.335 is 1.005 as well.
//
// The rounding rule, the only one: a half goes to the even neighbour (0.125 to 2 places is 0.12,
// 0.375 is 0.38, 2.5 to a whole number is 2, 3.5 is 4, -2.5 is -2). Quantities are never rounded;
// money is rounded where its figure is set, to MoneyLen places.
#include <QString>
#include <QtGlobal>

class Decimal {
 public:
  Decimal() = default;
  // The double's decimal value; a value that is not finite gives 0 (callers check first).
  static Decimal FromDouble(double value);

  // Rounded to `places` decimals (0 and up), a half to the even neighbour.
  Decimal Round(int places) const;
  // The nearest double, the same whatever engine stores it.
  double ToDouble() const;
  // The general decimal text: at most 15 significant digits, no grouping, no trailing zeros.
  QString Text() const;
  // Whole units of `places` decimals (cents for 2), rounded as above; false beyond 64 bits.
  bool ToMinorUnits(int places, qint64* out) const;

  bool operator==(const Decimal& other) const { return digits_ == other.digits_ && exp_ == other.exp_; }

  // Shorthands on doubles. Round keeps a value that is not finite as it is.
  static double Round(double value, int places) { return FinitelyRounded(value, places); }
  static QString RoundedText(double value, int places);
  // The general decimal text of a double (2.50 gives "2.5", 0.1 + 0.2 gives "0.3").
  static QString NumText(double value);
  static qint64 MinorUnits(double value, int places);
  // A whole number, a half to the even neighbour; false when not finite or outside [low, high].
  static bool Whole(double value, double low, double high, double* out);
  // The plain decimal text of a double: its 15 significant digits written out in full, never an
  // exponent (1e20 gives "100000000000000000000", 1e-7 "0.0000001"), so that whatever shows it
  // is read back as the same number by any reader of numbers.
  static QString PlainText(double value);

  // How a number typed by a person reads (ReadTyped).
  enum class Typed { Number, Empty, NotNumber, OutOfRange };
  // What a stored number column keeps: a DOUBLE figure keeps a whole part of at most 15 digits
  // as typed (the 15 significant digits every reader of it writes back: a longer whole part
  // would be stored as some other number); an INT column a whole number of 32 bits.
  enum class Column { Figure, Whole };
  // The whole text read as one number: blanks around it, a sign, digits with or without
  // thousands separators (1,234,567), a point, an exponent (1e5, 1E-2); full-width digits,
  // signs, point, separators and blanks read as their ASCII forms. Empty (or blank) text gives
  // Empty and 0; anything else that is not wholly such a number (NaN, inf, "12abc") NotNumber;
  // a number the column does not keep OutOfRange. A Whole column's number is rounded to a whole
  // number (a half to the even neighbour). *out is set only for Number and Empty.
  static Typed ReadTyped(const QString& text, Column column, double* out);
  // As ReadTyped with no column's limit: Number for any finite number written wholly.
  static Typed ReadWhole(const QString& text, double* out);

 private:
  static double FinitelyRounded(double value, int places);
  void Normalise();

  qint64 digits_ = 0;  // signed; at most 15 significant digits
  int exp_ = 0;        // value = digits_ x 10^exp_
};
