#pragma once
// The arithmetic evaluator behind the calculator: decimal numbers (with "E" exponents), the
// operators + - * / and ^ (power, right-associative, binding tighter than a sign: -2^2 is -4),
// parentheses and signs in front of any operand ("5--3", "2*-(1+1)"). Blanks, tabs and line
// breaks between tokens are ignored. Numbers are read without regard to the locale.
//
// Anything else fails: a name that was not replaced by its value, two operators that cannot
// follow each other ("2*/3"), an unclosed parenthesis, division by zero, a result that is not
// a finite number, or nesting deeper than kMaxDepth. The evaluator never throws and its work
// is linear in the length of the text.
#include <QString>

namespace CalcExpr {

inline constexpr int kMaxDepth = 200;

// True and the value in *result when the text is a valid expression; otherwise false and, when
// error is given, a short English reason for logs and tests.
bool Eval(const QString& text, double* result, QString* error = nullptr);

}  // namespace CalcExpr
