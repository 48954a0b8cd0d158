#include "fields/mdlAfterSaveEquipSql.h"

#include <QDateTime>
#include <cmath>

#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"

namespace mdlAfterSaveEquip::sql {

bool Runner::Exec(const QString& sql) {
  if (db_.Execute(sql)) return true;
  return Fail(db_.LastError());
}

RecordsetPtr Runner::Open(const QString& sql) {
  RecordsetPtr rs = db_.OpenRs(sql);
  if (!rs) Fail(db_.LastError());
  return rs;
}

bool Runner::Number(const QString& sql, double* value) {
  *value = 0;
  RecordsetPtr rs = Open(sql);
  if (!rs) return false;
  if (HasRow(rs.get())) *value = vb::Val(vb::CStr(rs->Value(0)));
  return true;
}

bool Runner::Fail(const QString& message) {
  if (why_.isEmpty()) why_ = message;
  return false;
}

bool Runner::IsServer() const { return db_.DBType == 1; }

QString LatestChildSql(const QString& table, const QString& dateColumn, qint64 owner) {
  return QStringLiteral("Select Top 1 * From ") + table + QStringLiteral(" Where ObjID=") +
         QString::number(owner) + QStringLiteral(" Order By Case When ") + dateColumn +
         QStringLiteral(" Is Null Then 1 Else 0 End, ") + dateColumn +
         QStringLiteral(" Desc, ID Desc");
}

bool HasRow(Recordset* rs) { return rs && rs->IsOpen() && rs->RecordCount() > 0 && !rs->Eof() && !rs->Bof(); }

QString Text(Recordset* rs, const QString& column) {
  if (!HasRow(rs) || !rs->HasField(column)) return {};
  return vb::CStr(rs->Value(column));
}

double Num(Recordset* rs, const QString& column) { return vb::Val(Text(rs, column)); }

qint64 Whole(Recordset* rs, const QString& column) { return qint64(std::llround(Num(rs, column))); }

QString NumSql(double value) {
  if (value == 0 || !std::isfinite(value)) return QStringLiteral("0");
  return vb::CStr(QVariant(value));
}

QString DateSql(const QVariant& value) {
  if (value.isNull()) return {};
  bool ok = false;
  const QDateTime d = value.metaType().id() == QMetaType::QDateTime ? value.toDateTime()
                                                                     : vb::CDate(value, &ok);
  if (!d.isValid()) return {};
  return SqlStr(vb::FormatDateTimeYMDHMS(d));
}

}  // namespace mdlAfterSaveEquip::sql
