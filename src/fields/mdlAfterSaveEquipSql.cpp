/*
 * Builds SQL text for the equipment rules and reads whole numbers from recordset columns.
 */
#include "fields/mdlAfterSaveEquipSql.h"

#include <QDateTime>
#include <cmath>

#include "common/Vb.h"
#include "fields/mdlAfterSave.h"
#include "platform/db/SqlQuote.h"

namespace mdlAfterSave::equip {

// Table and column names go into the text unchanged, so callers must pass plain names.
QString LatestChildSql(const QString& table, const QString& dateColumn, qint64 owner) {
  return QStringLiteral("Select Top 1 * From ") + table + QStringLiteral(" Where ObjID=") +
         QString::number(owner) + QStringLiteral(" Order By Case When ") + dateColumn +
         QStringLiteral(" Is Null Then 1 Else 0 End, ") + dateColumn + QStringLiteral(" Desc, ID Desc");
}

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
qint64 RsWhole(Recordset* rs, const QString& column) { return qint64(std::llround(RsNum(rs, column))); }

QString DateSql(const QVariant& value) {
  if (value.isNull()) return {};
  bool ok = false;
  const QDateTime d = value.metaType().id() == QMetaType::QDateTime ? value.toDateTime() : vb::CDate(value, &ok);
  if (!d.isValid()) return {};
  return SqlStr(vb::FormatDateTimeYMDHMS(d));
}

}  // namespace mdlAfterSave::equip
