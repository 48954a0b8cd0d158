#include "system/mdlNewID.h"

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "common/VbErrors.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "system/SysGlobals.h"

namespace mdlIndex {

qint32 gAccYear = 0;
qint32 gAccMonth = 0;

namespace {

// The first number of the server's two-number locks that stand for a table's new IDs.
constexpr int kNewIdLockClass = 7301;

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
  // On the server the max + 1 of two writers would meet: a lock of the transaction named for
  // the table (held to the end of the caller's transaction) makes the second writer wait until
  // the first one's rows are committed, and its max then reads them. It is no lock of the table
  // itself: a table lock asked for in a transaction that has already written the table (or
  // while another has) would wait for the other writers' row changes, and two such savers
  // would each wait for the other. The key space (two numbers) is apart from the stock's locks.
  // A lock that fails (a deadlock, a timeout) fails the caller's save rather than read unlocked;
  // outside a transaction it is let go at once, as a server's lock of one statement is.
  if (db.OnServer() &&
      !db.ExecuteBound(QStringLiteral("Select pg_advisory_xact_lock(%1, hashtext(?))").arg(kNewIdLockClass),
                       {table.toLower()}))
    RaiseError(AdoError::Failed, db.LastError());
  RecordsetPtr rs = db.OpenRs(QStringLiteral("select max(") + IndexColumn(strField) + QStringLiteral(") from ") + table + QLatin1Char(' '));
  if (!rs) RaiseError(AdoError::Failed, db.LastError());
  qint32 maxId = 0;
  if (!rs->Eof()) maxId = vb::CLng(vb::Val(rs->Value(0)));
  rs->Close();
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
