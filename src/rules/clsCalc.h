#pragma once
// clsCalc: named numeric parameters and the value of an arithmetic expression in which the
// parameter names stand for their values. The form formulas load a panel's numeric fields into
// one, evaluate formula after formula and add each result as a further parameter.
//
// Names are matched without regard to case and only as whole operands: with A and AB defined,
// "AB+A" reads both. Each name is stored as it was given; at most one parameter per name, and
// adding a name again replaces the old entry and moves it to the end of the order. A parameter
// whose name holds a blank or an operator character is never substituted.
//
// Value never fails: an expression that cannot be computed (a name that is no parameter, two
// operators in a row, division by zero, an open parenthesis ...) is 0.
#include <QString>
#include <QtGlobal>
#include <vector>

// A parameter is the shared name-and-value record; the calculator uses its name (as the caller
// gave it) and Value only.
#include "lists/mdlDict.h"

class clsCalc {
 public:
  // Adds the parameter, replacing one of the same name (any case).
  void Add(const QString& name, double value);
  // The parameter of that name (any case); raises error 5 when there is none.
  const clsCalcParm& Item(const QString& name) const;
  qint32 Count() const { return qint32(mParms.size()); }
  // Removes the parameter at a position from 1; raises error 9 when there is none.
  void Remove(qint32 index1);
  // Removes the parameter under its raw key: the upper-cased name followed by "K" ("QTYK").
  // Raises error 5 when there is none.
  void Remove(const QString& key);
  // The parameters in order.
  std::vector<clsCalcParm>::const_iterator begin() const { return mParms.begin(); }
  std::vector<clsCalcParm>::const_iterator end() const { return mParms.end(); }
  bool Exist(const QString& name) const;
  void Clear() { mParms.clear(); }
  clsCalc Clone() const;

  // The value of the expression; 0 when it cannot be computed. The result reads back exactly as
  // FormatNumber writes it, so a formula that uses an earlier result sees the number shown.
  double Value(const QString& expression) const;
  // The expression as it reaches the evaluator: upper-cased, blanks removed, names replaced.
  // Empty for an expression of one character that is no digit (its value is 0).
  QString Prepare(const QString& expression) const;

  // How numbers are written into fields and into expressions: plain decimal text, "." as the
  // decimal point whatever the locale, at most 15 significant digits ("7.5", "-3",
  // "0.333333333333333", "1E+20").
  static QString FormatNumber(double value);

 private:
  int IndexOf(const QString& name) const;  // -1 when absent
  std::vector<clsCalcParm> mParms;
};
