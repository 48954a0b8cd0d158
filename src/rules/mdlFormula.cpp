#include "rules/mdlFormula.h"

#include <QRegularExpression>
#include <cmath>
#include <QStringList>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "rules/CalcExpr.h"
#include "rules/clsCalc.h"
#include "rules/mdlAfterSave.h"
#include "grid/mdlGridFunc.h"
#include "platform/db/AdoTypes.h"
#include "platform/db/Recordset.h"
#include "input/mdlInputRules.h"

namespace mdlFormula {

namespace {

// One item of the list, read from its text.
struct FormulaItem {
  QString target;
  QString expression;  // blanks removed
  bool conditioned = false;
  QString condField;
  QString condValue;
};

// False when the item cannot be read: the evaluation of the list ends there.
bool FormulaParseItem(QString text, FormulaItem* out) {
  text.remove(QChar(13));
  text.remove(QChar(10));
  const int eq = text.indexOf(QLatin1Char('='));
  if (eq < 0) return false;
  out->target = text.left(eq).trimmed().toLower();
  QString expr = text.mid(eq + 1);
  // "where" as a word of its own: a field named Somewhere is part of the expression.
  static const QRegularExpression kWhere(QStringLiteral("(?<![\\w])where(?![\\w])"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::UseUnicodePropertiesOption);
  const int where = int(expr.indexOf(kWhere));
  if (where >= 0) {
    // Up to the closing apostrophe, which is taken to be the item's last character.
    QString cond = expr.mid(where + 5, expr.size() - (where + 5) - 1);
    expr = expr.left(where);
    cond.remove(QLatin1Char('['));
    cond.remove(QLatin1Char(']'));
    const int ceq = cond.indexOf(QLatin1Char('='));
    if (ceq < 0) return false;
    out->conditioned = true;
    out->condField = cond.left(ceq).trimmed();
    // The value keeps the case it was written in: a field showing "Cash" matches 'Cash'.
    out->condValue = cond.mid(ceq + 1).remove(QLatin1Char('\''));
  }
  out->expression = expr.trimmed().toLower().remove(QLatin1Char(' '));
  return true;
}

// Every panel field whose column is numeric, valued by the leading number of its text.
void FormulaLoadParms(ControlItems* ctrls, Recordset* rs, clsCalc& calc) {
  if (!rs) return;
  for (qint32 i = 1; i <= ctrls->Count(); ++i) {
    const ControlItem* item = ctrls->Item(i);
    if (!item || item->FieldName.isEmpty() || !rs->HasField(item->FieldName)) continue;
    const Field* f = rs->Fields(item->FieldName);
    // Integer and decimal columns count too: a quantity held as a whole number must not make
    // amount = qty * price come out as 0.
    if (!f || !adotypes::IsNumFieldType(f->Type())) continue;
    calc.Add(item->FieldName, vb::Val(item->Text()));
  }
}

void FormulaRun(ControlItems* ctrls, Recordset* rs, const QString& funcList) {
  clsCalc calc;
  FormulaLoadParms(ctrls, rs, calc);
  const QStringList items = funcList.split(QLatin1Char(';'));
  for (qsizetype i = 0; i + 1 < items.size(); ++i) {
    FormulaItem f;
    if (!FormulaParseItem(items[i], &f)) return;
    if (f.conditioned) {
      const ControlItem* condItem = ctrls->GetItem(f.condField);
      if (!condItem) return;
      if (condItem->Text() != f.condValue) continue;
    }
    const double value = calc.Value(f.expression);
    calc.Add(f.target, value);
    if (ControlItem* target = ctrls->GetItem(f.target)) target->SetText(clsCalc::FormatNumber(value));
  }
}

bool gFormulaRunning = false;

// The after-save rules of the saved table and the grid formulas of its grid type.
class FormulaAfterSave : public IRecordAfterSave {
 public:
  // A failing rule rolls the save back: the reason is in why.
  bool ProcAfterSave(const AfterSaveArgs& a, QString& why) override { return mdlAfterSave::ProcAfterSave(a, why); }
  // Runs inside the save's transaction: a refused relation formula (the owner's totals would
  // go wrong) fails the save, and its message reaches the user through why, once the save has
  // been rolled back; nothing waits on the user with the transaction open. Refused plain
  // formulas are logged.
  bool UpdateGridFunc(const AfterSaveArgs& a, qint32& objID, QString& why) override {
    QString failures;
    mdlGridFunc::UpdateGridFunc(a.table, a.id, a.gridType, a.tableGroup, objID, &failures);
    if (failures.isEmpty()) return true;
    why = failures;
    return false;
  }
};

}  // namespace

void CalcFuncList(ControlItems* ctrls, Recordset* rs, const QString& fieldName, const QString& funcList) {
  Q_UNUSED(fieldName);
  if (!ctrls || funcList.isEmpty() || gFormulaRunning) return;
  gFormulaRunning = true;
  // A failure ends the list silently; the fields written before it keep their results.
  ResumeNext([&] { FormulaRun(ctrls, rs, funcList); });
  gFormulaRunning = false;
}

QString CheckFuncList(const QString& funcList, const QStringList& fieldNames) {
  // Every field stands for a number of its own, so that a check does not divide by a
  // difference of two fields that happen to hold the same value.
  clsCalc calc;
  for (qsizetype i = 0; i < fieldNames.size(); ++i) calc.Add(fieldNames[i], std::sqrt(2.0 + double(i)));
  const QStringList items = funcList.split(QLatin1Char(';'));
  const auto fault = [](qsizetype n, const QString& item, const QString& why) {
    return QStringLiteral("第") + QString::number(n + 1) + QStringLiteral("个公式[") + item.trimmed() +
           QStringLiteral("]") + why;
  };
  for (qsizetype i = 0; i < items.size(); ++i) {
    if (items[i].trimmed().isEmpty()) continue;
    // The evaluator never reads the text after the last ";".
    if (i + 1 == items.size()) return fault(i, items[i], QStringLiteral("没有以;结束"));
    FormulaItem f;
    if (!FormulaParseItem(items[i], &f)) return fault(i, items[i], QStringLiteral("缺少="));
    if (f.target.isEmpty()) return fault(i, items[i], QStringLiteral("缺少计算字段"));
    if (f.conditioned && !fieldNames.contains(f.condField, Qt::CaseInsensitive))
      return fault(i, items[i], QStringLiteral("的条件字段[") + f.condField + QStringLiteral("]不存在"));
    double value = 0;
    QString why;
    // A one-letter operand is read as its field (the calculator gives such a text 0).
    const QString prepared = calc.Exist(f.expression) ? clsCalc::FormatNumber(calc.Item(f.expression).Value)
                                                      : calc.Prepare(f.expression);
    if (f.expression.isEmpty() || !CalcExpr::Eval(prepared, &value, &why))
      return fault(i, items[i], QStringLiteral("无法计算，请检查字段名和运算符"));
    calc.Add(f.target, value);
  }
  return QString();
}

void RegisterFormulas() {
  inputrules::Services().CalcFuncList = &CalcFuncList;
  if (!mdlDoc::RecordAfterSave()) mdlDoc::SetRecordAfterSave(std::make_shared<FormulaAfterSave>());
}

}  // namespace mdlFormula
