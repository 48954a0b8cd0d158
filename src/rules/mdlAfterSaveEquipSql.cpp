/*
 * Rounds a column's number half away from zero, so 2.5 gives 3, and turns a value into a date
 * literal, parsing with vb::CDate whatever is not already a QDateTime.
 */
#include "rules/mdlAfterSaveEquipSql.h"

#include <QDateTime>
#include <cmath>

#include "common/Vb.h"
#include "rules/mdlAfterSave.h"
#include "platform/db/SqlQuote.h"

namespace mdlAfterSave::equip {

qint64 RsWhole(Recordset* rs, const QString& column) { return qint64(std::llround(RsNum(rs, column))); }

QString DateSql(const QVariant& value) {
  if (value.isNull()) return {};
  bool ok = false;
  const QDateTime d = value.metaType().id() == QMetaType::QDateTime ? value.toDateTime() : vb::CDate(value, &ok);
  if (!d.isValid()) return {};
  return SqlStr(vb::FormatDateTimeYMDHMS(d));
}

}  // namespace mdlAfterSave::equip
