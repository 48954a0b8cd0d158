/*
 * Gives the contract rules their database access and SQL text. Exec and Open turn a failed
 * statement into a raised error, so rules need no result checks and can use the recordset
 * directly; the sum and child-row queries are built on Open.
 */
#include "fields/mdlAfterSaveHTSql.h"

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "system/SysGlobals.h"

namespace htsql {

DataLink& Db() {
  if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("No data file is open"));
  return *gSys.DB;
}

void Exec(DataLink& db, const QString& sql) {
  if (!db.Execute(sql, 600)) RaiseError(AdoError::Failed, db.LastError());
}

RecordsetPtr Open(DataLink& db, const QString& sql) {
  RecordsetPtr rs = db.OpenRs(sql, 2, 3, 3, 300);
  if (!rs) RaiseError(AdoError::Failed, db.LastError());
  return rs;
}

// A name cannot be quoted like a value, so it is checked before it is joined into a statement.
QString TableName(const QString& table) {
  if (!IsPlainSqlName(table)) RaiseError(AdoError::BadArgument, QStringLiteral("Invalid table name: ") + table);
  return table;
}

QString Num(double value) { return vb::CStr(QVariant(value)); }

double ColNum(const Recordset& rs, const QString& column) {
  if (rs.Eof() || rs.Bof()) return 0;
  return vb::Val(vb::CStr(rs.Value(column)));
}

QString ColText(const Recordset& rs, const QString& column) {
  if (rs.Eof() || rs.Bof()) return QString();
  return vb::CStr(rs.Value(column));
}

// Missing or blank gives an unquoted NULL, which clears the column; text that is no date is passed
// on quoted as it stands.
QString DateLit(const QVariant& value) {
  if (value.isNull() || vb::CStr(value).trimmed().isEmpty()) return QStringLiteral("NULL");
  bool ok = false;
  const QDateTime at = vb::CDate(value, &ok);
  if (!ok) return SqlStr(vb::CStr(value));
  return SqlStr(vb::FormatDateTimeYMDHMS(at));
}

// The expression and condition go in unchanged, so callers must quote values themselves.
double SumByObjID(DataLink& db, const QString& table, qint32 owner, const QString& expr,
                  const QString& cond) {
  QString sql = QStringLiteral("Select Sum(") + expr + QStringLiteral(") From ") + TableName(table) +
                QStringLiteral(" Where ObjID=") + QString::number(owner);
  if (!cond.isEmpty()) sql += QStringLiteral(" And ") + cond;
  return ScalarNum(db, sql);
}

RecordsetPtr FirstChild(DataLink& db, const QString& table, qint32 owner, const QString& dateCol, bool latest) {
  const QString missing = latest ? QStringLiteral("'1900-01-01 00:00:00'") : QStringLiteral("'9999-12-31 00:00:00'");
  const QString dir = latest ? QStringLiteral(" Desc") : QString();
  return Open(db, QStringLiteral("Select Top 1 * From ") + TableName(table) + QStringLiteral(" Where ObjID=") +
                      QString::number(owner) + QStringLiteral(" Order By Coalesce(") + dateCol + QLatin1Char(',') +
                      missing + QLatin1Char(')') + dir + QStringLiteral(",ID") + dir);
}

double ScalarNum(DataLink& db, const QString& sql) {
  RecordsetPtr rs = Open(db, sql);
  if (rs->Eof()) return 0;
  return vb::Val(vb::CStr(rs->Value(0)));
}

// The delimiter depends on the database kind: apostrophes for DBType 1, otherwise number signs.
QString DateBound(const DataLink& db, const QDateTime& at) {
  const QChar quote = db.DBType == 1 ? QLatin1Char('\'') : QLatin1Char('#');
  return quote + vb::FormatDateTimeYMDHMS(at) + quote;
}

}  // namespace htsql
