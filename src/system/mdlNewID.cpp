#include "system/mdlNewID.h"

#include <optional>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "common/VbErrors.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/TransScope.h"
#include "system/SysGlobals.h"

namespace mdlIndex {

qint32 gAccYear = 0;
qint32 gAccMonth = 0;

namespace {

QString IndexColumn(const QString& strField) {
  return strField.isEmpty() ? QStringLiteral("ID") : strField;
}

// The first column of the first row read as a number; `none` when there is no recordset, no
// row or a NULL.
qint64 IndexScalar(DataLink& db, const QString& sql, qint64 none) {
  RecordsetPtr rs = db.OpenRs(sql);
  if (!rs) return none;
  qint64 value = none;
  if (rs->RecordCount() >= 1 && !rs->Eof() && !rs->Value(0).isNull()) value = qint64(vb::Val(rs->Value(0)));
  rs->Close();
  return value;
}

}  // namespace

bool LockTableForWriters(DataLink& db, const QString& table) {
  return db.Execute(QStringLiteral("LOCK TABLE ") + table + QStringLiteral(" IN SHARE ROW EXCLUSIVE MODE"));
}

qint32 GetNewID(DataLink& db, const QString& table, const QString& strField) {
  // On the server the max + 1 of two writers would meet: the lock (held to the end of the
  // caller's transaction) makes the second writer wait until the first row is committed. It
  // is taken in a level of its own (outside a transaction the server refuses a LOCK), and a
  // lock that fails (a deadlock, a timeout) fails the caller's save rather than read unlocked.
  std::optional<TransScope> lockLevel;
  if (db.OnServer()) {
    lockLevel.emplace(db);
    if (!lockLevel->Active() || !LockTableForWriters(db, table))
      RaiseError(AdoError::Failed, db.LastError());
  }
  RecordsetPtr rs = db.OpenRs(QStringLiteral("select max(") + IndexColumn(strField) + QStringLiteral(") from ") + table + QLatin1Char(' '));
  if (!rs) RaiseError(AdoError::Failed, db.LastError());
  qint32 maxId = 0;
  if (!rs->Eof()) maxId = vb::CLng(vb::Val(rs->Value(0)));
  rs->Close();
  if (lockLevel) lockLevel->CommitOrRaise();
  return maxId + 1;
}

qint32 GetMaxID(DataLink& db, const QString& table, const QString& strField) {
  return qint32(IndexScalar(db, QStringLiteral("select max(") + IndexColumn(strField) + QStringLiteral(") from ") + table + QLatin1Char(' '), 0));
}

qint32 GetMinID(DataLink& db, const QString& table, const QString& strField) {
  return qint32(IndexScalar(db, QStringLiteral("select Min(") + IndexColumn(strField) + QStringLiteral(") from ") + table + QLatin1Char(' '), 0));
}

qint32 GetNewMonthNo(DataLink& db, const QString& table, const QString& strField) {
  const QString sql = QStringLiteral("Select max(") + IndexColumn(strField) + QStringLiteral(") from ") + table +
                      QStringLiteral(" Where Year(BillDate)=") + QString::number(gAccYear) +
                      QStringLiteral(" And Month(BillDate)=") + QString::number(gAccMonth);
  return qint32(IndexScalar(db, sql, 0) + 1);
}

bool IsExistID(const QString& table, qint32 lngID) {
  bool found = false;
  ErrorTrap(QStringLiteral("mdlIndex"), QStringLiteral("IsExistID"), [&] {
    if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("no data file"));
    RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select ID From ") + table + QStringLiteral(" Where ID =") + QString::number(lngID));
    if (!rs) RaiseError(AdoError::Failed, gSys.DB->LastError());
    found = rs->RecordCount() > 0;
    rs->Close();
  }, QString::number(lngID));
  return found;
}

bool IsExistRsField(const Recordset* rs, const QString& strField) {
  if (!rs) return false;
  return rs->HasField(strField);
}

}  // namespace mdlIndex
