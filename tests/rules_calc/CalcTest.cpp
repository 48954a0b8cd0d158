// The expression calculator: the evaluator's grammar and failures, name substitution, the
// parameter collection, and random input that must neither crash nor hang.
#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>
#include <random>

#include "common/ErrorTrap.h"
#include "rules/CalcExpr.h"
#include "rules/clsCalc.h"

namespace {

// Tests the calculator in two layers: CalcExpr::Eval, which parses plain arithmetic text and
// reports failure with a reason, and clsCalc, which holds named numbers, puts them into the text
// and hands it on. Eval tells success by its return value, whereas clsCalc::Value answers 0 for an
// expression it can't compute. Further tests cover the number text that links the two layers, the
// parameter collection with its exceptions, and a fuzz loop that drives both layers with the same
// input.
struct EvalCase {
  const char* text;
  bool ok;
  double value;
};

TEST(CalcExprTest, EvaluatesAndRefusesTable) {
  // The accepted rows fix precedence and grouping. Powers group from the right, so 2^3^2 is 2^9 =
  // 512 and not 8^2 = 64, and they bind tighter than a leading minus, so -2^2 is -4. Equal
  // operators otherwise group from the left: 8/2/2 is 2. In the refused rows the value is not
  // compared.
  const EvalCase cases[] = {
      {"1+2*3", true, 7},
      {"(1+2)*3", true, 9},
      {"10/4", true, 2.5},
      {"7-2-1", true, 4},
      {"8/2/2", true, 2},
      {"5--3", true, 8},
      {"2*-3", true, -6},
      {"-(2+3)", true, -5},
      {"---3", true, -3},
      {"+4", true, 4},
      {"2^3", true, 8},
      {"2^3^2", true, 512},
      {"-2^2", true, -4},
      {"2^-1", true, 0.5},
      {"1.5E+3", true, 1500},
      {"1E-05*2", true, 0.00002},
      {"2.5e2", true, 250},
      {".5+5.", true, 5.5},
      {" 1 +\t2\r\n", true, 3},
      {"((((1))))", true, 1},
      // refused
      {"", false, 0},
      {"   ", false, 0},
      {"1/0", false, 0},
      {"1/(2-2)", false, 0},
      {"2*/3", false, 0},
      {"1+", false, 0},
      {"*1", false, 0},
      {"(1+2", false, 0},
      {"1+2)", false, 0},
      {"()", false, 0},
      {"A+1", false, 0},
      {"1,5", false, 0},
      {"1e", false, 0},
      {"1e+", false, 0},
      {"1..2", false, 0},
      {"1e999", false, 0},
      {"1e308*10", false, 0},
      {"(-8)^(1/3)", false, 0},
      {"0^-1", false, 0},
      {"2 3", false, 0},
  };
  for (const EvalCase& c : cases) {
    // Starting from -999 exposes a call that reports success without storing a result.
    double v = -999;
    QString why;
    const bool ok = CalcExpr::Eval(QString::fromLatin1(c.text), &v, &why);
    EXPECT_EQ(ok, c.ok) << c.text << " " << why.toStdString();
    if (ok && c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
    if (!ok) {
      EXPECT_FALSE(why.isEmpty()) << c.text;
    }
  }
}

TEST(CalcExprTest, DeepNestingIsRefusedNotOverflowed) {
  // A few levels below the limit must still compute, so the limit can't be met by refusing
  // ordinary nesting.
  const int ok = CalcExpr::kMaxDepth - 5;
  double v = 0;
  EXPECT_TRUE(CalcExpr::Eval(QString(ok, QLatin1Char('(')) + QStringLiteral("2") + QString(ok, QLatin1Char(')')), &v));
  EXPECT_EQ(v, 2);
  // Parentheses, signs and chained powers are three separate ways to nest, and each needs its own
  // limit: a recursive parser that counted just the parentheses would exhaust the stack on the
  // others.
  const int deep = 100000;
  EXPECT_FALSE(CalcExpr::Eval(QString(deep, QLatin1Char('(')) + QStringLiteral("2") + QString(deep, QLatin1Char(')')), &v));
  EXPECT_FALSE(CalcExpr::Eval(QString(deep, QLatin1Char('-')) + QStringLiteral("2"), &v));
  QString powers = QStringLiteral("1");
  for (int i = 0; i < deep; ++i) powers += QStringLiteral("^1");
  EXPECT_FALSE(CalcExpr::Eval(powers, &v));
}

class CalcValueTest : public ::testing::Test {
 protected:
  // The names are picked to collide: A and B are both parts of AB, and the spellings mix upper and
  // lower case. B is negative to produce a double minus, and Third has no finite decimal text.
  CalcValueTest() {
    calc.Add(QStringLiteral("Qty"), 2);
    calc.Add(QStringLiteral("price"), 1.5);
    calc.Add(QStringLiteral("A"), 1);
    calc.Add(QStringLiteral("AB"), 10);
    calc.Add(QStringLiteral("B"), -3);
    calc.Add(QStringLiteral("unit price"), 4);
    calc.Add(QStringLiteral("Third"), 1.0 / 3);
  }
  clsCalc calc;
};

TEST_F(CalcValueTest, SubstitutesWholeNamesInAnyCase) {
  // A 0 in the value column mostly means that the expression was refused, since Value has no other
  // way to say so.
  const struct {
    const char* expr;
    double value;
  } cases[] = {
      {"", 0},
      {"   ", 0},
      {"a", 0},  // one letter is never computed, even with a parameter A
      {"5", 5},
      {"qty * PRICE", 3},
      {"AB+A", 11},  // A is not replaced inside AB
      {"A+AB", 11},
      {"A-B", 4},  // a negative value reaches the evaluator as "1--3"
      {"(qty+a)*ab", 30},
      {"qty^2", 4},
      {"Third*3", 0.999999999999999},  // the value as it is shown, 15 digits
      {"unit price*2", 0},             // blanks are removed from the text, not from names
      {"x+1", 0},                      // not a parameter
      {"2*/3", 0},
      {"qty/(a-1)", 0},
      {"1/3", 0.333333333333333},
  };
  // For 1/3 the expected number stops after 15 digits. It lies about 3.3e-16 from the exact
  // quotient, some 6 steps of a double, while EXPECT_DOUBLE_EQ allows 4. The result is thus
  // rounded to 15 digits too, not just the parameters.
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(calc.Value(QString::fromUtf8(c.expr)), c.value) << c.expr;
  EXPECT_EQ(calc.Prepare(QStringLiteral("A-B")), QStringLiteral("1--3"));
  // Prepare drops the blanks and turns the text to upper case; a name without a parameter stays in
  // place and is left for the evaluator to refuse.
  EXPECT_EQ(calc.Prepare(QStringLiteral("ab + x")), QStringLiteral("10+X"));
}

TEST_F(CalcValueTest, AnEmptyNameNeverFillsTheGapBetweenOperators) {
  // If the empty name matched between the two minus signs, the text would become 5-7-3 and give -5
  // instead of 8.
  calc.Add(QString(), 7);
  EXPECT_DOUBLE_EQ(calc.Value(QStringLiteral("5--3")), 8);
}

TEST(CalcNumberTextTest, PlainDecimalTextWhateverTheLocale) {
  const QLocale keep;
  // German writes a decimal comma, and the evaluator refuses "1,5". Number text that followed the
  // default locale would therefore turn every fractional parameter into a failed expression.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(clsCalc::FormatNumber(7.5), QStringLiteral("7.5"));
  EXPECT_EQ(clsCalc::FormatNumber(-3), QStringLiteral("-3"));
  EXPECT_EQ(clsCalc::FormatNumber(1234567.25), QStringLiteral("1234567.25"));
  EXPECT_EQ(clsCalc::FormatNumber(1.0 / 3), QStringLiteral("0.333333333333333"));
  clsCalc calc;
  calc.Add(QStringLiteral("x"), 2.5);
  EXPECT_DOUBLE_EQ(calc.Value(QStringLiteral("x*2")), 5);
  // Large and small values go through the exponent form and back.
  calc.Add(QStringLiteral("big"), 1e20);
  calc.Add(QStringLiteral("small"), -1e-7);
  EXPECT_DOUBLE_EQ(calc.Value(QStringLiteral("big/big")), 1);
  EXPECT_DOUBLE_EQ(calc.Value(QStringLiteral("small*10")), -1e-6);
  // The default locale belongs to the whole process. The checks above are EXPECTs, which go on
  // after a failure, so this line is still reached.
  QLocale::setDefault(keep);
}

TEST(CalcParmsTest, AddingANameAgainReplacesItAtTheEnd) {
  clsCalc calc;
  calc.Add(QStringLiteral("Qty"), 2);
  calc.Add(QStringLiteral("Price"), 3);
  // Names compare without case, so this replaces Qty. The entry moves behind Price and takes the
  // new spelling.
  calc.Add(QStringLiteral("QTY"), 5);
  ASSERT_EQ(calc.Count(), 2);
  EXPECT_EQ(calc.begin()->name, QStringLiteral("Price"));
  EXPECT_EQ((calc.begin() + 1)->name, QStringLiteral("QTY"));
  EXPECT_EQ(calc.Item(QStringLiteral("qty")).Value, 5);
  EXPECT_TRUE(calc.Exist(QStringLiteral("qTy")));
  EXPECT_FALSE(calc.Exist(QStringLiteral("Qt")));

  const clsCalc copy = calc.Clone();
  // Removal by text takes the key, which is the name in upper case with a K added, not the name
  // itself.
  calc.Remove(QStringLiteral("QTYK"));
  EXPECT_EQ(calc.Count(), 1);
  EXPECT_EQ(copy.Count(), 2);
  // Positions count from 1, so this removes the one entry left.
  calc.Remove(1);
  EXPECT_EQ(calc.Count(), 0);
  // The clone kept its own entries, 5 * 3 = 15, although the source is empty by now.
  EXPECT_DOUBLE_EQ(copy.Value(QStringLiteral("qty*price")), 15);

  // Unlike Value, which answers an unknown name with 0, direct access to a missing entry throws.
  EXPECT_THROW(calc.Item(QStringLiteral("nothing")), VbError);
  EXPECT_THROW(calc.Remove(1), VbError);
  EXPECT_THROW(calc.Remove(QStringLiteral("NOTHINGK")), VbError);
  calc.Add(QStringLiteral("a"), 1);
  calc.Clear();
  EXPECT_EQ(calc.Count(), 0);
}

// Random and mutated expressions: the calculator answers every one with a finite number and
// returns. The seed is fixed, so a failure can be replayed.
TEST(CalcFuzzTest, RandomAndMutatedExpressionsNeverCrashOrHang) {
  std::mt19937 rng(20261212);
  const QString alphabet = QStringLiteral("0123456789..+-*/^()()EeAB Qx\t,_");
  const QStringList seeds = {QStringLiteral("qty*price"),      QStringLiteral("(A+B)*2-AB/4"),
                             QStringLiteral("5--3"),           QStringLiteral("2^-1.5E+2"),
                             QStringLiteral("((1+2)*(3-4))/5"), QStringLiteral("-A^-B")};
  clsCalc calc;
  calc.Add(QStringLiteral("Qty"), 3);
  calc.Add(QStringLiteral("price"), -2.5);
  // The extreme values push ordinary operators over the edge: A*A would be 1e600, beyond a double,
  // and dividing by AB divides by zero.
  calc.Add(QStringLiteral("A"), 1e300);
  calc.Add(QStringLiteral("B"), -1e-300);
  calc.Add(QStringLiteral("AB"), 0);
  // The standard fixes the sequence of mt19937 but not how a distribution maps it, so the plain
  // remainder gives the same numbers with every library. The argument must not be 0.
  auto pick = [&](int n) { return int(rng() % unsigned(n)); };
  for (int round = 0; round < 20000; ++round) {
    QString text;
    // Even rounds build 0 to 39 random characters; odd rounds damage a valid expression with 1 to
    // 6 edits, which gets deeper into the parser than noise does.
    if (round % 2 == 0) {
      const int len = pick(40);
      for (int i = 0; i < len; ++i) text += alphabet[pick(int(alphabet.size()))];
    } else {
      text = seeds[pick(int(seeds.size()))];
      const int edits = 1 + pick(6);
      for (int e = 0; e < edits; ++e) {
        // Removals can empty the text, and pick(0) would divide by zero.
        const int at = text.isEmpty() ? 0 : pick(int(text.size()));
        switch (pick(4)) {
          case 0: text.insert(at, alphabet[pick(int(alphabet.size()))]); break;
          case 1: text.remove(at, 1); break;
          case 2: if (!text.isEmpty()) text[at] = alphabet[pick(int(alphabet.size()))]; break;
          // Repeats a slice of up to 8 characters up to 50 times, which adds at most 400
          // characters per edit and makes long runs of signs, parentheses or powers.
          default: text.insert(at, text.mid(at, 1 + pick(8)).repeated(1 + pick(50))); break;
        }
      }
    }
    const double v = calc.Value(text);
    ASSERT_TRUE(std::isfinite(v)) << text.toStdString();
    double raw = 0;
    // The same text goes to the evaluator without substitution. Refusal is fine here, but a
    // reported success must come with a finite number.
    if (CalcExpr::Eval(text, &raw)) {
      ASSERT_TRUE(std::isfinite(raw)) << text.toStdString();
    }
  }
}

}  // namespace
