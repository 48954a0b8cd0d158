// The calculator and the formula rewriting on arbitrary text: an expression, and after the
// first line feed a formula item.
#include <cmath>
#include <cstdlib>

#include "FuzzInput.h"
#include "rules/CalcExpr.h"
#include "rules/clsCalc.h"
#include "grid/mdlGridFunc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QString expr, item;
  FuzzSplit(FuzzText(data, size), &expr, &item);
  clsCalc calc;
  calc.Add(QStringLiteral("Qty"), 3);
  calc.Add(QStringLiteral("A"), -1e300);
  calc.Add(QStringLiteral("AB"), 1e-300);
  if (!std::isfinite(calc.Value(expr))) std::abort();
  double v = 0;
  if (CalcExpr::Eval(expr, &v) && !std::isfinite(v)) std::abort();
  mdlGridFunc::TranslateFormula(item, 0);
  mdlGridFunc::TranslateFormula(item, 1);
  mdlGridFunc::PlainItemSql(QStringLiteral("T"), item, 1);
  return 0;
}
