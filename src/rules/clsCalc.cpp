#include "rules/clsCalc.h"

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "rules/CalcExpr.h"

namespace {

const QString kCalcSource = QStringLiteral("clsCalc");

}  // namespace

int clsCalc::IndexOf(const QString& name) const {
  for (size_t i = 0; i < mParms.size(); ++i)
    if (mParms[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

void clsCalc::Add(const QString& name, double value) {
  const int i = IndexOf(name);
  if (i >= 0) mParms.erase(mParms.begin() + i);
  clsCalcParm p;
  p.name = name;
  p.Value = value;
  mParms.push_back(p);
}

const clsCalcParm& clsCalc::Item(const QString& name) const {
  const int i = IndexOf(name);
  if (i < 0) RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("No parameter ") + name, kCalcSource);
  return mParms[size_t(i)];
}

void clsCalc::Remove(qint32 index1) {
  if (index1 < 1 || index1 > Count())
    RaiseError(VbErr::SubscriptOutOfRange, QStringLiteral("Subscript out of range"), kCalcSource);
  mParms.erase(mParms.begin() + (index1 - 1));
}

void clsCalc::Remove(const QString& key) {
  for (size_t i = 0; i < mParms.size(); ++i) {
    if ((mParms[i].name.toUpper() + QLatin1Char('K')).compare(key, Qt::CaseInsensitive) == 0) {
      mParms.erase(mParms.begin() + qsizetype(i));
      return;
    }
  }
  RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("No parameter key ") + key, kCalcSource);
}

bool clsCalc::Exist(const QString& name) const { return IndexOf(name) >= 0; }

clsCalc clsCalc::Clone() const {
  clsCalc copy;
  for (const clsCalcParm& p : mParms) copy.Add(p.name, p.Value);
  return copy;
}

QString clsCalc::FormatNumber(double value) { return vb::CStr(QVariant(value)); }

QString clsCalc::Prepare(const QString& expression) const {
  // One character that is no digit is a letter or an operator on its own: nothing to compute.
  if (expression.size() == 1 &&
      !(expression[0] >= QLatin1Char('0') && expression[0] <= QLatin1Char('9')))
    return {};
  const QChar cr(13);
  QString work = expression.toUpper();
  work.remove(QLatin1Char(' '));
  // Every operand becomes a token framed by carriage returns, so that a name is replaced only
  // where it stands alone and never inside a longer name.
  for (const QChar op : {QLatin1Char('+'), QLatin1Char('-'), QLatin1Char('*'), QLatin1Char('/'),
                         QLatin1Char('('), QLatin1Char(')'), QLatin1Char('^')})
    work.replace(op, QString(cr) + op + cr);
  work = cr + work + cr;
  for (const clsCalcParm& p : mParms) {
    // An empty name would match between two operators ("5--3") and insert a number there.
    if (p.name.isEmpty()) continue;
    // The text is upper-cased already, so the upper-cased name finds the name in any case.
    work.replace(cr + p.name.toUpper() + cr, FormatNumber(p.Value));
  }
  work.remove(cr);
  work.remove(QChar(10));
  return work;
}

double clsCalc::Value(const QString& expression) const {
  const QString text = Prepare(expression);
  if (text.trimmed().isEmpty()) return 0;
  double v = 0;
  if (!CalcExpr::Eval(text, &v)) return 0;
  // Through the text form, as the value is shown in the field it is written to.
  return vb::Val(FormatNumber(v));
}
