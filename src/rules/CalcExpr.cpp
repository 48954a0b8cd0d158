/*
 * Computes the value of an arithmetic text in one pass from left to right, without a token list or
 * syntax tree. Each grammar level is a method that calls the next tighter level and hands its
 * number back through an out pointer. Eval creates one CalcParser per text and runs it once. The
 * methods share the read position, the nesting depth and the first error, and a false from one of
 * them ends the whole parse.
 */
#include "rules/CalcExpr.h"

#include <QLocale>
#include <cmath>

namespace CalcExpr {

namespace {

// Recursive descent over the grammar
//   sum     := product (("+" | "-") product)*
//   product := signed (("*" | "/") signed)*
//   signed  := ("+" | "-") signed | power
//   power   := primary ("^" signed)?
//   primary := number | "(" sum ")"
// Every level that can recurse counts its depth, so hostile input ends in a failure instead of
// exhausting the stack.
class CalcParser {
 public:
  explicit CalcParser(const QString& text) : s_(text) {}

  bool Run(double* result) {
    double v = 0;
    if (!Sum(&v)) return false;
    SkipBlank();
    // Sum stops at the first character it cannot use, so leftovers have to be caught here: "2 3"
    // reads 2, then fails with "unexpected '3' at 3".
    if (pos_ < s_.size()) return Fail(QStringLiteral("unexpected '%1'").arg(s_[pos_]));
    *result = v;
    return true;
  }
  QString error;

 private:
  bool Fail(const QString& why) {
    // The first reason wins; the position counts from 1.
    if (error.isEmpty()) error = why + QStringLiteral(" at %1").arg(pos_ + 1);
    return false;
  }
  bool Finite(double v) { return std::isfinite(v) || Fail(QStringLiteral("result out of range")); }

  void SkipBlank() {
    while (pos_ < s_.size()) {
      const QChar c = s_[pos_];
      if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\r') && c != QLatin1Char('\n'))
        break;
      ++pos_;
    }
  }
  // The next character after blanks, or a null character at the end.
  QChar Peek() {
    SkipBlank();
    return pos_ < s_.size() ? s_[pos_] : QChar();
  }

  bool Sum(double* out) {
    double v = 0;
    if (!Product(&v)) return false;
    for (;;) {
      const QChar op = Peek();
      if (op != QLatin1Char('+') && op != QLatin1Char('-')) break;
      ++pos_;
      double r = 0;
      if (!Product(&r)) return false;
      // Folding into v at once makes the operators left-associative: 8-3-2 is (8-3)-2 = 3.
      v = op == QLatin1Char('+') ? v + r : v - r;
      if (!Finite(v)) return false;
    }
    *out = v;
    return true;
  }

  bool Product(double* out) {
    double v = 0;
    if (!Signed(&v)) return false;
    for (;;) {
      const QChar op = Peek();
      if (op != QLatin1Char('*') && op != QLatin1Char('/')) break;
      ++pos_;
      double r = 0;
      if (!Signed(&r)) return false;
      if (op == QLatin1Char('/')) {
        // Tested before dividing, so that this case gets its own message instead of "result out of
        // range" from Finite.
        if (r == 0) return Fail(QStringLiteral("division by zero"));
        v /= r;
      } else {
        v *= r;
      }
      if (!Finite(v)) return false;
    }
    *out = v;
    return true;
  }

  bool Signed(double* out) {
    const QChar c = Peek();
    if (c != QLatin1Char('+') && c != QLatin1Char('-')) return Power(out);
    // Each sign costs one recursion, so "---1" uses three levels.
    if (++depth_ > kMaxDepth) return Fail(QStringLiteral("nested too deeply"));
    ++pos_;
    double v = 0;
    const bool ok = Signed(&v);
    --depth_;
    if (!ok) return false;
    *out = c == QLatin1Char('-') ? -v : v;
    return true;
  }

  bool Power(double* out) {
    double base = 0;
    if (!Primary(&base)) return false;
    if (Peek() != QLatin1Char('^')) {
      *out = base;
      return true;
    }
    ++pos_;
    if (++depth_ > kMaxDepth) return Fail(QStringLiteral("nested too deeply"));
    double exponent = 0;
    // Reading the exponent with Signed allows a sign, so 2^-1 is 0.5, and makes the power
    // right-associative: 2^3^2 is 2^9 = 512.
    const bool ok = Signed(&exponent);
    --depth_;
    if (!ok) return false;
    const double v = std::pow(base, exponent);
    // pow gives NaN for (-8)^0.5 and infinity for 0^-1; both end here.
    if (!Finite(v)) return false;
    *out = v;
    return true;
  }

  bool Primary(double* out) {
    const QChar c = Peek();
    if (c == QLatin1Char('(')) {
      if (++depth_ > kMaxDepth) return Fail(QStringLiteral("nested too deeply"));
      ++pos_;
      const bool ok = Sum(out);
      // Giving the level back makes depth_ measure nesting, not the number of parentheses:
      // "(1)+(1)" reaches depth 1.
      --depth_;
      if (!ok) return false;
      if (Peek() != QLatin1Char(')')) return Fail(QStringLiteral("missing ')'"));
      ++pos_;
      return true;
    }
    return Number(out);
  }

  static bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

  // digits ["." digits] | "." digits, then an optional exponent "E" [sign] digits.
  bool Number(double* out) {
    const int start = pos_;
    int digits = 0;
    while (pos_ < s_.size() && IsDigit(s_[pos_])) ++pos_, ++digits;
    if (pos_ < s_.size() && s_[pos_] == QLatin1Char('.')) {
      ++pos_;
      while (pos_ < s_.size() && IsDigit(s_[pos_])) ++pos_, ++digits;
    }
    if (digits == 0) {
      // Back to the start, so that the message names the first character of the failed operand,
      // such as the point in a lone ".".
      pos_ = start;
      if (pos_ >= s_.size()) return Fail(QStringLiteral("operand missing"));
      return Fail(QStringLiteral("unexpected '%1'").arg(s_[pos_]));
    }
    if (pos_ < s_.size() && (s_[pos_] == QLatin1Char('E') || s_[pos_] == QLatin1Char('e'))) {
      int p = pos_ + 1;
      if (p < s_.size() && (s_[p] == QLatin1Char('+') || s_[p] == QLatin1Char('-'))) ++p;
      const int expStart = p;
      while (p < s_.size() && IsDigit(s_[p])) ++p;
      // An "E" after a number must lead to digits: "2E+3" is 2000, "2E" fails.
      if (p == expStart) return Fail(QStringLiteral("exponent without digits"));
      pos_ = p;
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(QStringView(s_).mid(start, pos_ - start), &ok);
    if (!ok || !std::isfinite(v)) return Fail(QStringLiteral("number out of range"));
    *out = v;
    return true;
  }

  // A reference, so the text must outlive the parser.
  const QString& s_;
  int pos_ = 0;
  int depth_ = 0;
};

}  // namespace

// On failure *result keeps its old value. Both pointers may be null.
bool Eval(const QString& text, double* result, QString* error) {
  CalcParser p(text);
  double v = 0;
  const bool ok = p.Run(&v);
  if (ok && result) *result = v;
  if (!ok && error) *error = p.error;
  return ok;
}

}  // namespace CalcExpr
