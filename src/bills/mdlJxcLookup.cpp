#include "bills/mdlJxcLookup.h"

#include <QRegularExpression>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"

namespace mdlJxc {

namespace {

// A failure of a lookup: reported through ok when the caller asked so, raised otherwise.
void LookupFailed(bool* ok, const QString& description) {
  if (ok) {
    *ok = false;
    return;
  }
  RaiseError(VbErr::AdoFailed, description);
}

}  // namespace

bool IsPlainColumnExpr(const QString& text) {
  static const QRegularExpression number(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
  const QStringList parts = text.split(QRegularExpression(QStringLiteral("[-+*/]")));
  for (const QString& p : parts)
    if (!IsPlainSqlName(p.trimmed()) && !number.match(p.trimmed()).hasMatch()) return false;
  return true;
}

double GetSumByWhere(DataLink& db, const QString& table, const QString& column, const QString& where, bool* ok) {
  if (ok) *ok = true;
  if (!IsPlainSqlName(table) || !IsPlainColumnExpr(column)) {
    LookupFailed(ok, QStringLiteral("不是有效的表名或列名：%1.%2").arg(table, column));
    return 0;
  }
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select Sum(") + column + QStringLiteral(") From ") + table +
                              QStringLiteral(" Where ") + where);
  if (!rs) {
    LookupFailed(ok, db.LastError());
    return 0;
  }
  return rs->Eof() ? 0.0 : vb::Val(rs->Value(0));
}

}  // namespace mdlJxc
