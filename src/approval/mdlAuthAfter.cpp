/*
 * Runs the SQL updates that follow a completed approval, chosen by document type and then,
 * whatever the type, by table name. SaveAuthInfoOneAfter hands the work to AuthAfterRun inside
 * ErrorTrap, so a raise in a helper stops the remaining updates, and the statements already
 * executed are left to the caller's transaction. The movement cases read the record first, turn
 * its detail list into a Where clause and pass that clause on to the updates. Two updater
 * functions are held in shared statics: a payment's approval calls one, and ContractExecUpdaterFn
 * hands out the other.
 */
#include "approval/mdlAuthAfter.h"

#include <QStringList>

#include "approval/mdlAuthFlowData.h"
#include "common/ErrorTrap.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "system/SysGlobals.h"

namespace mdlDoc {

namespace {

// A static inside a function is built on first use, so an updater can be installed regardless of
// the order in which source files initialise.
ContractTotalsUpdater& AuthAfterContractUpdater() {
  static ContractTotalsUpdater updater;
  return updater;
}

ContractExecUpdater& AuthAfterExecUpdater() {
  static ContractExecUpdater updater;
  return updater;
}

void AuthAfterAssetAmount(DataLink& db, qint32 asset) {
  ExecuteOrRaise(db, QStringLiteral("Update   EquipMent  Set SumP=Amount*Price Where ID=") + QString::number(asset));
}

// The approved record's row; raises when it cannot be read any more, before anything moves.
RecordsetPtr AuthAfterRecord(DataLink& db, const QString& table, qint32 id) {
  // The name is joined into the SQL text as it stands, so it must pass as a plain name before a
  // query is built from it.
  if (!IsPlainSqlName(table)) RaiseError(AdoError::BadArgument, QStringLiteral("Invalid table name: ") + table);
  return authflow::OpenRecord(db, table, id);
}

// The detail rows a movement record names: its owner (ObjID) and its MXList, as the condition
// "Where ObjID=.. And ID In (..)"; empty when the list names no row.
QString AuthAfterDetailWhere(const Recordset& rec) {
  const qint32 owner = authflow::Num(rec, "ObjID");
  QList<qint64> ids;
  const QString list = authflow::Text(rec, "MXList");
  if (!ParseIDList(list, &ids))
    RaiseError(VbErr::TypeMismatch, QStringLiteral("MXList holds an item that is not a row number: ") + list);
  // An empty list ends here because "In ()" is not valid SQL. Callers must stop on the empty
  // result: an Update without this clause would change every row of Equip_MX.
  if (ids.isEmpty()) return QString();
  QStringList parts;
  for (qint64 id : ids) parts << QString::number(id);
  // Owner 7 with the list ",12,15" gives "  Where ObjID=7  And ID In (12,15)". The leading blanks
  // separate the clause from the Set list it is appended to, and the ObjID test keeps a listed ID
  // from reaching another owner's row.
  return QStringLiteral("  Where ObjID=") + QString::number(owner) + QStringLiteral("  And ID In (") +
         parts.join(QLatin1Char(',')) + QStringLiteral(")");
}

// "Update Equip_MX Set <column>=<the record's text>" for each column the record has.
void AuthAfterMoveDetails(DataLink& db, const Recordset& rec, const QString& where,
                          std::initializer_list<std::pair<const char*, const char*>> columns) {
  QStringList sets;
  for (const auto& [target, source] : columns) {
    if (!rec.HasField(QString::fromLatin1(source))) continue;  // a column the record lacks moves nothing
    sets << QString::fromLatin1(target) + QLatin1Char('=') + SqlStr(authflow::Text(rec, source));
  }
  // Without an assignment the statement would read "Set" followed directly by "Where", which the
  // database rejects.
  if (sets.isEmpty()) return;
  ExecuteOrRaise(db, QStringLiteral("Update   Equip_MX  Set  ") + sets.join(QStringLiteral(" ,")) + where);
}

void AuthAfterRun(qint32 DBID, const QString& table, qint32 id) {
  DataLink& db = authflow::Db();
  const QString idText = QString::number(id);
  switch (DBID) {
    case AuthDocType::AssetRecord:
      ExecuteOrRaise(db, QStringLiteral("Update   EquipMent  Set AmountDJ=Amount  Where ID=") + idText);
      break;
    case AuthDocType::AssetValueChange: {
      if (!IsPlainSqlName(table)) RaiseError(AdoError::BadArgument, QStringLiteral("Invalid table name: ") + table);
      RecordsetPtr rec = OpenRsOrRaise(db, QStringLiteral("Select * From ") + table + QStringLiteral(" where ID=") + idText);
      // A record that is gone is passed over here, whereas the movement cases below raise through
      // AuthAfterRecord.
      if (!rec->Eof()) AuthAfterAssetAmount(db, authflow::Num(*rec, "ObjID"));
      break;
    }
    case AuthDocType::AssetAttachments: {
      RecordsetPtr rs = OpenRsOrRaise(db, QStringLiteral("Select * From Equip_FS Where PID=") + idText);
      for (; !rs->Eof(); rs->MoveNext()) AuthAfterAssetAmount(db, authflow::Num(*rs, "ObjID"));
      break;
    }
    case AuthDocType::AssetRegistration:
      ExecuteOrRaise(db, QStringLiteral("Update   Equip_MX  Set  DBState='完成' ,LYType='入库'  Where ObjID=") + idText);
      break;
    case AuthDocType::AssetTransfer: {
      RecordsetPtr rec = AuthAfterRecord(db, table, id);
      const QString where = AuthAfterDetailWhere(*rec);
      // This leaves only the switch, so the stock table test after it still runs.
      if (where.isEmpty()) break;
      if (rec->HasField(QStringLiteral("InCK")) && rec->HasField(QStringLiteral("Address")))
        AuthAfterMoveDetails(db, *rec, where, {{"CKName", "InCK"}, {"Address", "Address"}});
      break;
    }
    case AuthDocType::AssetIssue: {
      RecordsetPtr rec = AuthAfterRecord(db, table, id);
      const QString where = AuthAfterDetailWhere(*rec);
      if (where.isEmpty()) break;
      AuthAfterMoveDetails(db, *rec, where, {{"CKName", "InCK"}, {"Address", "Address"}, {"LYType", "LYType"}});
      // The state is set by its own statement, so it changes even when the record has none of the
      // columns copied above.
      ExecuteOrRaise(db, QStringLiteral("Update   Equip_MX  Set  DBState='完成'") + where);
      break;
    }
    case AuthDocType::ContractPayment: {
      RecordsetPtr rs = OpenRsOrRaise(db, QStringLiteral("Select * From HT_FKB Where ID=") + idText);
      const qint32 contract = rs->Eof() ? 0 : authflow::Num(*rs, "ObjID");
      // With no updater installed the condition is false and the approval goes on; only an
      // installed updater that returns false raises. A missing payment row still calls it, with
      // contract 0.
      if (const ContractTotalsUpdater& update = AuthAfterContractUpdater();
          update && !update(QStringLiteral("HTB"), contract, QStringLiteral("HT_FKB"), id))
        RaiseError(AdoError::Failed, QStringLiteral("The contract totals were not recomputed (HTB ID=") +
                                         QString::number(contract) + QStringLiteral(")"));
      break;
    }
    default:
      break;
  }
  // Stock orders and stock bills count as audited once approved; table names compare without
  // case, as everywhere else.
  if (table.compare(QStringLiteral("JXC_Order"), Qt::CaseInsensitive) == 0 ||
      table.compare(QStringLiteral("JXC_IOCK"), Qt::CaseInsensitive) == 0)
    ExecuteOrRaise(db, QStringLiteral("Update   ") + table + QStringLiteral("  Set  CheckFlag=1  Where ID=") + idText +
                             QStringLiteral(" "));
}

}  // namespace

// The result is valid only when true is returned: "12,x,15" stops at "x" and leaves 12 in ids. A
// number too large for 64 bits fails the same way.
bool ParseIDList(const QString& list, QList<qint64>* ids) {
  ids->clear();
  const QStringList items = list.split(QLatin1Char(','));
  for (const QString& item : items) {
    const QString text = item.trimmed();
    if (text.isEmpty()) continue;
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    if (!ok) return false;
    ids->append(id);
  }
  return true;
}

void SetContractTotalsUpdater(ContractTotalsUpdater updater) { AuthAfterContractUpdater() = std::move(updater); }

void SetContractExecUpdater(ContractExecUpdater updater) { AuthAfterExecUpdater() = std::move(updater); }
// The reference is to the shared static itself, so a caller that keeps it sees a later
// installation too.
const ContractExecUpdater& ContractExecUpdaterFn() { return AuthAfterExecUpdater(); }

bool SaveAuthInfoOneAfter(qint32 DBID, const QString& TableName, qint32 ID) {
  return ErrorTrap(authflow::kAuthSource, QStringLiteral("SaveAuthInfoOneAfter"),
                   [&] { AuthAfterRun(DBID, TableName, ID); });
}

}  // namespace mdlDoc
