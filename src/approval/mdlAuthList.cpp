/*
 * Copies a record's state into its summary row in one of two approval-list tables. Both writers
 * take the same path: check the recordset and the data file, begin a transaction, find or add the
 * row by its key, copy column by column, then update and commit. The helpers raise on failure, and
 * each writer catches at its outer edge, logs and returns false. The OA_FlowAuthList writer must
 * run after the record's approval columns are saved, because it copies them from the recordset.
 */
#include "approval/mdlAuthList.h"

#include <QDateTime>

#include "approval/mdlAuthFlowData.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "input/dlgInputExServices.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/TransScope.h"
#include "trees/mdlIndex.h"
#include "system/SysGlobals.h"

namespace mdlDoc {

namespace {

using authflow::kAuthSource;
using authflow::NowToSecond;

// Writes one column of the list row; a column the list table lacks is passed over, any other
// refusal ends the procedure.
void AuthListPut(Recordset& row, const QString& column, const QVariant& value) {
  if (row.SetValue(column, value)) return;
  if (row.LastErrorNumber() == AdoError::ItemNotFound) return;
  RaiseError(row.LastErrorNumber(), row.LastError(), kAuthSource);
}

// The record's column as text ("" for Null).
QString AuthListText(const Recordset& rs, const QString& column) { return vb::CStr(rs.Value(column)); }

// A date column as stored: Null for an empty value, so that no empty text lands in a date.
QVariant AuthListDate(const Recordset& rs, const QString& column) {
  // Null and empty text both come out of CStr as "", so both are stored as Null; any other value
  // passes with its type unchanged.
  const QVariant v = rs.Value(column);
  return vb::CStr(v).isEmpty() ? QVariant() : v;
}

// The record's ID as a whole number; a recordset without a current row is an error.
qint32 AuthListRecordID(const Recordset& rs) {
  // Checked before the ID is read, because that ID becomes the search key of the list row. Both
  // ends are tested, so a recordset before its first row is refused too.
  if (rs.Eof() || rs.Bof())
    RaiseError(AdoError::NoCurrentRecord, QStringLiteral("BOF 或 EOF 中有一个是“真”，或者当前记录已被删除"),
               kAuthSource);
  return static_cast<qint32>(vb::Val(rs.Value(QStringLiteral("ID"))));
}

// The list's row of the record, read for writing; a new row (AddNew) when the query finds none.
RecordsetPtr AuthListOpenRow(DataLink& db, const QString& sql, bool* added) {
  RecordsetPtr row = db.OpenRs(sql);
  // A failed query gives no recordset, so the message has to come from the connection.
  if (!row) RaiseError(AdoError::Failed, db.LastError(), kAuthSource);
  *added = row->RecordCount() < 1;
  // AddNew only begins a row; the caller must fill in its ID and key columns before the update.
  if (*added && !row->AddNew()) RaiseError(row->LastErrorNumber(), row->LastError(), kAuthSource);
  return row;
}

// Last step of both writers: the row is stored first, then the transaction is committed, and a
// failure of either raises.
void AuthListSave(DataLink& db, Recordset& row, TransScope& trans) {
  if (!row.Update()) {
    // The message is copied before CancelUpdate, which may replace the recordset's last error.
    const QString why = row.LastError();
    row.CancelUpdate();
    RaiseError(AdoError::Failed, why, kAuthSource);
  }
  if (!trans.Commit()) RaiseError(TransScope::kFailed, db.LastError(), kAuthSource);
}

}  // namespace

bool AddEditOAAuth(Recordset* rs, const QString& orderCaption, qint32 dbid, qint32 flowID,
                   const QString& authEdManList) {
  DataLink* db = gSys.DB.get();
  return ErrorTrap(kAuthSource, QStringLiteral("AddEditOAAuth"), [&] {
    // Tested inside the trap, so a missing recordset or data file is logged and gives false like
    // any other failure.
    if (!rs || !db) RaiseError(AdoError::ObjectClosed, QStringLiteral("对象已关闭"), kAuthSource);
    const qint32 objID = AuthListRecordID(*rs);
    TransScope trans(*db);
    trans.RaiseIfNotActive(kAuthSource);
    bool added = false;
    RecordsetPtr row = AuthListOpenRow(
        *db,
        QStringLiteral("Select * From OA_FlowAuthList Where ObjID=") + QString::number(objID) +
            QStringLiteral("  And DBID=") + QString::number(dbid) + QStringLiteral("  And FlowID=") +
            QString::number(flowID),
        &added);
    // Read once, so a row created for an already completed record gets the same start and end
    // time.
    const QDateTime now = NowToSecond();
    if (added) {
      AuthListPut(*row, QStringLiteral("ID"), mdlIndex::GetNewID(*db, QStringLiteral("OA_FlowAuthList")));
      AuthListPut(*row, QStringLiteral("ObjID"), objID);
      AuthListPut(*row, QStringLiteral("DBID"), dbid);
      AuthListPut(*row, QStringLiteral("FlowID"), flowID);
      AuthListPut(*row, QStringLiteral("FlowSDate"), now);
    }
    // A bill code names the record better than a plain code, a title better than a name.
    for (const char* column : {"Code", "BillCode"})
      if (rs->HasField(QLatin1String(column)))
        AuthListPut(*row, QStringLiteral("Code"), AuthListText(*rs, QLatin1String(column)));
    // Both names write the same target and the later one wins, so their order in the list matters.
    for (const char* column : {"Name", "Title"})
      if (rs->HasField(QLatin1String(column)))
        AuthListPut(*row, QStringLiteral("Name"), AuthListText(*rs, QLatin1String(column)));
    AuthListPut(*row, QStringLiteral("OrderCaption"), orderCaption);
    for (const char* column : {"AuthStepName", "AuthMan", "AuthResult", "AuthStatus", "NextAuthMan"})
      if (rs->HasField(QLatin1String(column)))
        AuthListPut(*row, QLatin1String(column), AuthListText(*rs, QLatin1String(column)));
    // Kept out of the text loop because it is stored as a number; an empty text becomes 0.
    if (rs->HasField(QStringLiteral("AuthStepNo")))
      AuthListPut(*row, QStringLiteral("AuthStepNo"),
                  static_cast<qint32>(vb::Val(AuthListText(*rs, QStringLiteral("AuthStepNo")))));
    // Passed on as the raw value, not through AuthListText, which would turn Null into an empty
    // text.
    if (rs->HasField(QStringLiteral("BillMan")))
      AuthListPut(*row, QStringLiteral("BillMan"), rs->Value(QStringLiteral("BillMan")));
    for (const char* column : {"BillDate", "AuthTime"})
      if (rs->HasField(QLatin1String(column)))
        AuthListPut(*row, QLatin1String(column), AuthListDate(*rs, QLatin1String(column)));
    // Comes from the caller, not from the record. The approval step passes the signers with a
    // closing comma, such as "A,B," for two.
    AuthListPut(*row, QStringLiteral("AuthEdManList"), authEdManList);
    // Must stay the same text as FlowAuthStatus::Completed, which the approval step writes to the
    // record.
    const bool done = AuthListText(*rs, QStringLiteral("AuthStatus")) == QStringLiteral("办理审结");
    // Any other status writes Null, so a flow started again loses its earlier end time.
    AuthListPut(*row, QStringLiteral("FlowEDate"), done ? QVariant(now) : QVariant());
    AuthListSave(*db, *row, trans);
  });
}

bool AddEditAuthList(qint32 orderType, const QString& orderCaption, const QString& tableName,
                     Recordset* rs, QString* why) {
  DataLink* db = gSys.DB.get();
  QString column;  // the record column being copied, for the error log
  CaughtError err;
  // TryRun hands the error back, so that it can be logged with the column name and its text
  // returned through why.
  const bool saved = TryRun(
      [&] {
        if (!rs || !db) RaiseError(AdoError::ObjectClosed, QStringLiteral("对象已关闭"), kAuthSource);
        const qint32 orderID = AuthListRecordID(*rs);
        TransScope trans(*db);
        trans.RaiseIfNotActive(kAuthSource);
        bool added = false;
        RecordsetPtr row = AuthListOpenRow(*db,
                                           QStringLiteral("Select * From HT_Auth Where  OrderID=") +
                                               QString::number(orderID) + QStringLiteral(" And OrderType=") +
                                               QString::number(orderType),
                                           &added);
        // The row's ID is its key: given once, when the row is made.
        if (added) AuthListPut(*row, QStringLiteral("ID"), mdlIndex::GetNewID(*db, QStringLiteral("HT_Auth")));
        AuthListPut(*row, QStringLiteral("OrderType"), orderType);
        AuthListPut(*row, QStringLiteral("OrderCaption"), orderCaption);
        AuthListPut(*row, QStringLiteral("TableName"), tableName);
        // Goes by the record's own fields, so a column it lacks is never asked for. Names are
        // compared in lower case, and fields outside the branches are ignored.
        for (int i = 0; i < rs->FieldCount(); ++i) {
          Field* f = rs->Fields(i);
          column = f->Name().toLower();
          const QVariant value = f->Value();
          const QString text = vb::CStr(value);
          if (column == QLatin1String("cont") || column == QLatin1String("billman") ||
              column == QLatin1String("htcode") || column == QLatin1String("projname") ||
              column == QLatin1String("billcode") || column == QLatin1String("filename") ||
              column == QLatin1String("relpath") || column == QLatin1String("filepath") ||
              column == QLatin1String("fileext")) {
            AuthListPut(*row, f->Name(), text);
          } else if (column == QLatin1String("billdate")) {
            // A record without a bill date gets the time of this write.
            AuthListPut(*row, QStringLiteral("BillDate"), text.isEmpty() ? QVariant(NowToSecond()) : value);
          } else if (column == QLatin1String("id")) {
            // The record's ID goes to OrderID, never to the row's own ID, which is its key. It is
            // the value the query searched for, so the next save finds this row again.
            AuthListPut(*row, QStringLiteral("OrderID"), orderID);
          } else if (column == QLatin1String("objid") || column == QLatin1String("filelength")) {
            // Stored as numbers; an empty text gives 0.
            AuthListPut(*row, f->Name(), vb::Val(text));
          }
        }
        // Cleared so that a failing save is not logged against the last field copied.
        column.clear();
        AuthListSave(*db, *row, trans);
      },
      &err);
  if (saved) return true;
  // The column is empty when the failure lay outside the copy loop.
  LogTrappedError(kAuthSource, QStringLiteral("AddEditAuthList"), column, err.number, err.description);
  if (why) *why = err.description;
  return false;
}

// The adapter passes the dialog's grid type as orderType and returns both the result and the error
// text.
void InstallAuthListWriter() {
  SetAuthListWriter([](qint32 gridType, const QString& caption, const QString& table, Recordset* rs, QString* why) {
    return AddEditAuthList(gridType, caption, table, rs, why);
  });
}

}  // namespace mdlDoc
