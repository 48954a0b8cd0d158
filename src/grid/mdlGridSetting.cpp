#include "grid/mdlGridSetting.h"

#include <QStringList>
#include <cmath>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/TransScope.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysGlobals.h"
#include "system/mdlFile.h"

namespace mdlGridSetting {

namespace {

const QString kFuncSource = QStringLiteral("mdlControl");
const QString kFuncProc = QStringLiteral("CheckGridFunc");

// "UpdateRel(<owner>):<assignments>": the references of the assignments resolved against the
// first row of the table ("[col]" its value, "Sum[col]" 0). A column the row lacks is noted in
// `missing` and its reference left in place, so the statement fails and is listed as well.
QString ResolveRelationItem(const QString& item, Recordset* first, QString& ownerTable,
                            QString& missing) {
  const int open = item.indexOf(QLatin1Char('('));
  const int close = item.indexOf(QLatin1Char(')'));
  const int colon = item.indexOf(QLatin1Char(':'));
  if (open < 0 || close < open || colon < 0)
    RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("UpdateRel without (table): ") + item, kFuncSource);
  ownerTable = item.mid(open + 1, close - open - 1);
  QString set = item.mid(colon + 1);
  int pos = 0;
  while (true) {
    const int lb = set.indexOf(QLatin1Char('['), pos);
    if (lb < 0) break;
    const int rb = set.indexOf(QLatin1Char(']'), lb);
    if (rb < 0) RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("'[' without ']': ") + item, kFuncSource);
    const QString col = set.mid(lb + 1, rb - lb - 1);
    const bool isSum = lb >= 3 && set.mid(lb - 3, 3) == QLatin1String("Sum");
    QString value;
    if (isSum) {
      value = QStringLiteral("0");
    } else if (first && first->HasField(col) && !first->Eof()) {
      value = vb::CStr(first->Value(col));
    } else {
      missing += QStringLiteral("字段") + col + QStringLiteral("没有指定");
      pos = lb + 1;
      continue;
    }
    const int from = isSum ? lb - 3 : lb;
    set.replace(from, rb + 1 - from, value);
    pos = from + value.size();
  }
  return set;
}

}  // namespace

QString CheckGridFunc(const QString& strTable, bool bReport, qint32 lGridType,
                      const QString& strFunc, qint32 lID) {
  Q_UNUSED(lGridType);
  QString failures;
  DataLink* db = gSys.DB.get();
  const bool ranThrough = ErrorTrap(kFuncSource, kFuncProc, [&] {
    if (strFunc.isEmpty()) return;
    if (!db) RaiseError(VbErr::ObjectNotSet, QStringLiteral("No data file is open"), kFuncSource);
    const QStringList items = strFunc.split(QLatin1Char(';'));
    RecordsetPtr firstRow;
    for (int i = 0; i + 1 < items.size(); ++i) {
      const QString& item = items[i];
      QString sql;
      if (item.startsWith(QLatin1String("UpdateRel"))) {
        if (!firstRow) firstRow = db->OpenRs(QStringLiteral("Select top 1 * From ") + strTable + QLatin1Char(' '));
        QString owner;
        const QString set = ResolveRelationItem(item, firstRow.get(), owner, failures);
        sql = QStringLiteral("Update ") + owner + QStringLiteral("  Set ") + set +
              QStringLiteral(" Where ID=0");
      } else {
        const QString lower = item.toLower();
        sql = QStringLiteral("Update ") + strTable + QStringLiteral(" Set ") + lower +
              (lower.contains(QLatin1String("where")) ? QStringLiteral("   And ID=")
                                                      : QStringLiteral(" Where ID=")) +
              QString::number(lID);
      }
      // A test run: whatever the statement would change is rolled back.
      bool ok = false;
      QString err;
      {
        TransScope trial(*db);  // never committed
        ok = db->Execute(sql, 600);
        err = db->LastError();
      }
      if (!ok) {
        mdlFile::WriteErrorLog(kFuncSource, kFuncProc, sql, err);
        failures += QStringLiteral("\r\n") + sql + err;
      }
    }
  }, strTable);
  if (!ranThrough) return failures.isEmpty() ? QStringLiteral("?") : failures;
  if (bReport) {
    if (!failures.isEmpty())
      MsgBox(QStringLiteral("公式有错误：请仔细检查") + failures, vbExclamation);
    else
      MsgBox(QStringLiteral("公式完全正确"), vbInformation);
  }
  return failures;
}

QString QuoteIdentifier(const QString& name) {
  QString n = name;
  n.replace(QLatin1Char(']'), QLatin1String("]]"));
  return QLatin1Char('[') + n + QLatin1Char(']');
}

QString SqlNumber(double value) {
  if (!std::isfinite(value)) return QStringLiteral("0");
  if (value == std::floor(value) && std::fabs(value) < 1e15)
    return QString::number(static_cast<qint64>(value));
  return QString::number(value, 'g', 15);
}

double NumberOfText(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty() || !vb::IsNumeric(t)) return 0;
  bool ok = false;
  const double v = vb::CDbl(t, &ok);
  return ok ? v : 0;
}

}  // namespace mdlGridSetting
