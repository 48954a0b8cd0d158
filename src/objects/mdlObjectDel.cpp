/*
 * Deletes records together with the rows that depend on them, and decides whether a record may be
 * changed at all. A delete first asks the rights, then the state of each selected record, then the
 * user. After that each record gets its own transaction, which covers the main row, the log row,
 * configured related rows, page rows and sub-table rows. The helpers ending in OrRaise report
 * failure by raising, so a failed statement leaves the transaction before its commit. Stored
 * attachment files and grid rows follow only after the commit, which keeps them in step with the
 * database.
 */
#include "objects/mdlObjectDel.h"

#include <QApplication>
#include <QStringList>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/clsProp.h"
#include "grid/mdlGridRows.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/WaitCursor.h"
#include "objects/mdlObjectUtil.h"
#include "rights/mdlRights.h"
#include "system/SysGlobals.h"
#include "system/mdlWriteFault.h"

namespace mdlDoc {

namespace {

const QString kObjDelSource = QStringLiteral("mdlDoc");

// Holds the hook that names the line table of a bill kind. While it is empty, no bill lines are
// deleted.
OrderDetailTableFn& ObjDelDetailTableFn() {
  static OrderDetailTableFn fn;
  return fn;
}

// Holds the hook that creates the helper for stored attachment files. While it is empty, rows are
// deleted without touching files.
RecordFileTrashFactory& ObjDelTrashFactory() {
  static RecordFileTrashFactory factory;
  return factory;
}

qint32 ObjDelIdOf(const QString& text) { return static_cast<qint32>(vb::Val(text)); }

// Gives an empty string when the column is missing or stands at index 0, so an ID read this way
// becomes 0.
QString ObjDelCell(FlexGrid* grid, int row, const QString& key) {
  const int col = grid->ColIndex(key);
  return col > 0 ? grid->TextMatrix(row, col) : QString();
}

// Table and column names come from the caller and from SysTblRelD: only plain names are
// joined into statements.
void ObjDelCheckName(const QString& name) {
  if (!IsPlainSqlName(name))
    RaiseError(VbErr::AdoBadArgument, QStringLiteral("Invalid table or column name: ") + name, kObjDelSource);
}

// Turns a false return into a raised error carrying the database's own text, so the steps after
// it, the commit included, are not reached.
void ObjDelExec(DataLink& db, const QString& sql) {
  if (!db.Execute(sql, 600)) RaiseError(VbErr::AdoBadArgument, db.LastError(), kObjDelSource);
}

// A related table that is not there, or lacks one of the key columns, holds nothing to delete
// (the configuration may name tables of modules this data file does not have). Asked of the
// catalogue first, so that no failing statement breaks the open transaction.
bool ObjDelTableHas(DataLink& db, const QString& table, const QStringList& columns) {
  if (!IsPlainSqlName(table)) return false;
  if (!db.IsExistTable(table)) return false;
  // The condition 1=0 returns no rows but still delivers the field list, which is what the column
  // check needs.
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=0"));
  if (!rs) return false;
  // Empty names are skipped, so a caller can pass an optional second key without testing it first.
  for (const QString& c : columns)
    if (!c.isEmpty() && !rs->HasField(c)) return false;
  return true;
}

// The related rows and the approval history; raises on a failed statement.
void ObjDelRelRowsOrRaise(DataLink& db, qint32 lngGridType, const QString& strTable, qint32 lID) {
  // The configuration of related tables is read from gDbSys, while the deletes run on db.
  if (!gDbSys) return;
  RecordsetPtr rel = gDbSys->OpenRs(QStringLiteral("Select * From SysTblRelD Where  TableName =") +
                                    SqlStr(strTable));
  if (!rel || rel->RecordCount() == 0) return;
  // The delete syntax depends on the database type: type 1 gets "Delete From", other types "Delete
  // * From".
  const QString del = db.DBType == 1 ? QStringLiteral("Delete From ") : QStringLiteral("Delete * From ");
  for (; !rel->Eof(); rel->MoveNext()) {
    const QString relKey = vb::CStr(rel->Value(QStringLiteral("RelKey"))).trimmed();
    const QString relKey2 = vb::CStr(rel->Value(QStringLiteral("RelKey2"))).trimmed();
    ObjDelCheckName(relKey);
    if (!relKey2.isEmpty()) ObjDelCheckName(relKey2);
    // One configuration row can list several tables that share the same keys: "T1|T2" gives two
    // deletes. An empty part is not a plain name and is skipped.
    for (const QString& raw : vb::CStr(rel->Value(QStringLiteral("TableRel"))).split(QLatin1Char('|'))) {
      const QString table = raw.trimmed();
      if (!ObjDelTableHas(db, table, {relKey, relKey2})) continue;
      QString sql = del + table + QStringLiteral(" Where  ") + relKey + QStringLiteral(" =") +
                    QString::number(lID) + QLatin1Char(' ');
      // With a second key only the rows of this grid type go, so rows of another type with the
      // same ID number stay.
      if (!relKey2.isEmpty())
        sql += QStringLiteral(" And ") + relKey2 + QStringLiteral(" = ") + QString::number(lngGridType);
      ObjDelExec(db, sql);
    }
  }
  // The empty column list reduces the check to whether the table exists.
  if (ObjDelTableHas(db, QStringLiteral("OA_AuthStep"), {}))
    ObjDelExec(db, QStringLiteral("Delete From OA_AuthStep Where DBID=") + QString::number(lngGridType) +
                       QStringLiteral("   And ObjID =") + QString::number(lID) + QLatin1Char(' '));
}

// Bill lines hang on the bill's Code and not on the record's ID. The bills are therefore read from
// the page table by ObjID, and the lines of each are deleted by BillCode. This has to run while
// the page rows still exist, because afterwards their codes could not be read.
void ObjDelPropChildRowsOrRaise(DataLink& db, const clsProp& prop, qint32 lID) {
  // Order type 0 marks a page that holds no bills; ObjDelTabChildRowsOrRaise handles its child
  // rows.
  if (prop.OrderType == 0) return;
  const QString lineTable = ObjDelDetailTableFn() ? ObjDelDetailTableFn()(prop.OrderType) : QString();
  // A bill kind without a line table has no lines to delete.
  if (lineTable.isEmpty() || !ObjDelTableHas(db, prop.TableName, {QStringLiteral("ObjID")}) ||
      !ObjDelTableHas(db, lineTable, {QStringLiteral("BillCode")}))
    return;
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select *  From ") + prop.TableName +
                              QStringLiteral(" Where ObjID =") + QString::number(lID));
  if (!rs) RaiseError(VbErr::AdoBadArgument, db.LastError(), kObjDelSource);
  for (; !rs->Eof(); rs->MoveNext())
    ObjDelExec(db, QStringLiteral("Delete From ") + lineTable + QStringLiteral(" Where BillCode =") +
                       SqlStr(vb::CStr(rs->Value(QStringLiteral("Code")))));
}

// The child rows of a plain page's rows (keyed by PID, as a page-row delete removes them),
// before those rows go.
void ObjDelTabChildRowsOrRaise(DataLink& db, const clsProp& prop, qint32 lID) {
  // A child table equal to the page's own table is left out. The subselect finds parents through
  // the page rows, so running it after their deletion would match nothing and leave the child rows
  // behind.
  const QString child = prop.ChildTableName.trimmed();
  if (prop.OrderType != 0 || child.isEmpty() || child.compare(prop.TableName, Qt::CaseInsensitive) == 0 ||
      !ObjDelTableHas(db, child, {QStringLiteral("PID")}) ||
      !ObjDelTableHas(db, prop.TableName, {QStringLiteral("ID"), QStringLiteral("ObjID")}))
    return;
  ObjDelExec(db, QStringLiteral("Delete From ") + child + QStringLiteral(" Where PID In (Select ID From ") +
                     prop.TableName + QStringLiteral(" Where ObjID =") + QString::number(lID) +
                     QStringLiteral(")"));
}

// Every statement of one record; raises on the first failure.
void ObjDelOneRecordOrRaise(DataLink& db, FlexGrid* grid, int row, qint32 lngGridType,
                            const QString& strTable, bool bDelProp, const QList<clsProp*>* colProp,
                            const QString& strTableSub, IRecordFileTrash* attachFiles) {
  // The values come from the grid, so the row has to stay there until the record is finished.
  const qint32 id = ObjDelIdOf(ObjDelCell(grid, row, QStringLiteral("ID")));
  const QString code = ObjDelCell(grid, row, QStringLiteral("Code"));
  const QString name = ObjDelCell(grid, row, QStringLiteral("Name"));
  ObjDelExec(db, QStringLiteral("Delete From ") + strTable + QStringLiteral(" Where ID =") + QString::number(id));
  // The log row is written in the same transaction: a delete that cannot be logged fails, and a
  // delete that is rolled back leaves no log entry.
  if (!AddLogInfoEx(db, code, QStringLiteral("删除"), QStringLiteral("删除") + code + name, true))
    RaiseError(VbErr::AdoBadArgument, db.LastError(), kObjDelSource);
  ObjDelRelRowsOrRaise(db, lngGridType, strTable, id);
  if (!bDelProp) return;
  if (colProp) {
    for (const clsProp* prop : *colProp) {
      if (!prop) continue;
      ObjDelPropChildRowsOrRaise(db, *prop, id);
      // A page that shares the main table is skipped, since its record was already deleted by ID
      // above.
      if (prop->TableName.toLower() != strTable.toLower() &&
          ObjDelTableHas(db, prop->TableName, {QStringLiteral("ObjID")})) {
        // Attachment rows take their stored copies with them (moved aside until the commit).
        if (attachFiles)
          attachFiles->StagePage(db, prop->ControlType, prop->TableName, QStringLiteral("ObjID=") + QString::number(id));
        ObjDelTabChildRowsOrRaise(db, *prop, id);
        ObjDelExec(db, QStringLiteral("Delete From ") + prop->TableName + QStringLiteral(" Where ObjID =") +
                           QString::number(id));
      }
    }
  }
  // The sub-table can refer to the record by code, by ID or by both. Each delete runs only when
  // the grid has the column and the sub-table has the matching key.
  if (!strTableSub.isEmpty()) {
    if (grid->ColIndex(QStringLiteral("Code")) > 0 &&
        ObjDelTableHas(db, strTableSub, {QStringLiteral("BillCode")}))
      ObjDelExec(db, QStringLiteral("Delete From ") + strTableSub + QStringLiteral(" Where BillCode =") +
                         SqlStr(code));
    if (grid->ColIndex(QStringLiteral("ID")) > 0 && ObjDelTableHas(db, strTableSub, {QStringLiteral("PID")}))
      ObjDelExec(db, QStringLiteral("Delete From ") + strTableSub + QStringLiteral(" Where PID =") +
                         QString::number(id));
  }
}

}  // namespace

void SetOrderDetailTableFn(OrderDetailTableFn fn) { ObjDelDetailTableFn() = std::move(fn); }

void SetRecordFileTrashFactory(RecordFileTrashFactory factory) { ObjDelTrashFactory() = std::move(factory); }

// Works record by record: when the third of five fails, the two already committed stay deleted,
// the third is kept whole and the other two are not tried.
void ObjectDel(qint32 lngGridType, qint32 lMsgID, FlexGrid* grid, const QString& strTable,
               bool bDelProp, const QList<clsProp*>* colProp, const QString& strTableSub,
               const AfterRecordDelFn& afterEach) {
  DataLink* db = gSys.DB.get();
  if (!grid || !db) return;
  if (lMsgID != 0 && mdlRights::IsNotValidOperMsg(lMsgID, PermOper::Delete)) return;
  // Checked for the whole selection before the user is asked, so one refused record stops the
  // delete before anything is changed.
  if (!CanModifySelRows(lMsgID, grid, strTable)) return;
  QString title;
  QList<qint32> rows;
  if (!mdlGridEx::ShowDelMsg(grid, title, rows)) return;
  QString failedCode;
  CaughtError err;
  {
    // The block ends the wait cursor before an error message can open.
    WaitCursor wait;
    TryRun([&] {
      ObjDelCheckName(strTable);
      // Runs from the end so that removing a grid row does not shift those still to come. With
      // rows 3, 5 and 8, removing 8 leaves 3 and 5 in place; this relies on the list being in
      // ascending order.
      for (int i = rows.size() - 1; i >= 0; --i) {
        const int row = rows[i];
        // Remembers the record in work, so the message after a failure can name it.
        failedCode = ObjDelCell(grid, row, QStringLiteral("Code"));
        // Created anew for each record and declared before the transaction. When an error unwinds
        // the loop body, the transaction is therefore ended first and the file helper is destroyed
        // after it.
        std::unique_ptr<IRecordFileTrash> attachFiles =
            ObjDelTrashFactory() ? ObjDelTrashFactory()() : nullptr;
        TransScope trans(db);
        trans.RaiseIfNotActive(kObjDelSource);
        ObjDelOneRecordOrRaise(*db, grid, row, lngGridType, strTable, bDelProp, colProp, strTableSub,
                               attachFiles.get());
        // The caller's own step runs inside the transaction; returning false undoes the whole
        // record, and its reason becomes the error text.
        if (QString why; afterEach && !afterEach(why)) RaiseError(AdoError::Failed, why, kObjDelSource);
        trans.CommitOrRaise(kObjDelSource);
        // The files become final only after the database commit, since a rolled-back record still
        // needs its attachments.
        if (attachFiles) attachFiles->Commit();
        grid->RemoveItem(row);
      }
      failedCode.clear();
    }, &err);
  }
  if (err.number == 0) return;
  LogTrappedError(kObjDelSource, QStringLiteral("ObjectDel"), strTable, err.number, err.description);
  MsgBox(QStringLiteral("删除失败，该记录及其相关数据均未删除：") + failedCode + QStringLiteral("\r") +
             mdlSystem::WriteFailureReason(err.description),
         vbExclamation);
}

// Stops at the first refused row, for which IsCanEditDelRs has already shown the reason. An empty
// selection counts as not modifiable.
bool CanModifySelRows(qint32 lMsgID, FlexGrid* grid, const QString& strTable) {
  if (!grid || grid->SelectedRows() <= 0) return false;
  for (int i = 0; i < grid->SelectedRows(); ++i) {
    const qint32 id = ObjDelIdOf(ObjDelCell(grid, grid->SelectedRow(i), QStringLiteral("ID")));
    if (!IsCanEditDelRs(lMsgID, id, strTable)) return false;
  }
  return true;
}

// Only a record that was found can be refused; the user sees the reason here, so callers need no
// message of their own.
bool IsCanEditDelRs(qint32 lMsgID, qint32 lID, const QString& strTable) {
  DataLink* db = gSys.DB.get();
  if (!db || !IsPlainSqlName(strTable)) return true;
  RecordsetPtr rs = db->OpenRs(QStringLiteral("Select * From ") + strTable + QStringLiteral(" Where ID=") +
                               QString::number(lID));
  if (!rs || rs->RecordCount() == 0) return true;
  const QString refusal = EditDelRefusal(lMsgID, *rs, strTable);
  if (refusal.isEmpty()) return true;
  MsgBox(refusal, vbExclamation);
  return false;
}

// Returns the reason for a refusal, or an empty string when the change is allowed, and shows
// nothing itself. The recordset must stand on the record in question.
QString EditDelRefusal(qint32 lMsgID, Recordset& rs, const QString& strTable) {
  if (rs.Eof() || rs.Bof()) return QString();
  auto text = [&](const QString& field) {
    return rs.HasField(field) ? vb::CStr(rs.Value(field)) : QString();
  };
  const QString name = rs.HasField(QStringLiteral("Title")) ? text(QStringLiteral("Title"))
                                                             : text(QStringLiteral("Name"));
  const QString owner = text(QStringLiteral("BillMan"));
  // Tested before the audit right, so this account is protected from holders of that right as
  // well.
  if (strTable.toLower() == QLatin1String("sys_users") && name.toLower() == QLatin1String("admin"))
    return QStringLiteral("用户Admin为系统管理员不能删除，请勿修改或删除！");
  // Users with the audit right skip the two remaining tests, which concern submitted records and
  // records of other users.
  if (!mdlRights::IsNotValidOper(lMsgID, PermOper::Audit)) return QString();
  if (rs.HasField(QStringLiteral("AuthStatus"))) {
    const QString result = text(QStringLiteral("AuthResult"));
    // An empty result or "未通过" leaves the record open for changes. Another result, such as "通过",
    // locks it.
    if (!result.isEmpty() && result != QStringLiteral("未通过"))
      return name + QStringLiteral("已提交审核，不能修改或删除！\r如果想要删除该记录，除非取得相应的审核权限\r"
                                   "或请下阶段审核不通过退回，修改后重新提交！");
  }
  // Applies only while OnlyOperMe is 1. A record without a BillMan has no owner to compare and
  // passes.
  if (gSys.OnlyOperMe == 1 && !owner.isEmpty() && owner != gSys.UserName)
    return QStringLiteral("该单据由[") + owner +
           QStringLiteral("]制作，只有具有审核权限能够修改其他人的信息，无审核权限只能修改自己的信息！");
  return QString();
}

bool DelRelRows(qint32 lngGridType, const QString& strTable, qint32 lID) {
  DataLink* db = gSys.DB.get();
  if (!db) return false;
  return ErrorTrap(kObjDelSource, QStringLiteral("DelRelRows"), [&] {
    // Opens a transaction of its own, so the related rows go together or not at all. ObjectDel
    // calls the inner helper directly, because it already has one open.
    TransScope trans(db);
    trans.RaiseIfNotActive(kObjDelSource);
    ObjDelRelRowsOrRaise(*db, lngGridType, strTable, lID);
    trans.CommitOrRaise(kObjDelSource);
  });
}

bool DelPropChildRows(const clsProp& prop, qint32 lID) {
  // Opens no transaction and traps no error: both are left to the caller.
  if (DataLink* db = gSys.DB.get()) ObjDelPropChildRowsOrRaise(*db, prop, lID);
  return false;
}

void ObjectDelNull(FlexGrid* grid, const QString& strTable, const QString& strKeyField) {
  DataLink* db = gSys.DB.get();
  if (!grid || !db) return;
  ErrorTrap(kObjDelSource, QStringLiteral("ObjectDelNull"), [&] {
    const int colKey = grid->ColIndex(strKeyField);
    const int colId = grid->ColIndex(QStringLiteral("ID"));
    // Both columns are needed: the key column to find empty rows, the ID column to delete and
    // renumber them.
    if (colKey < 0 || colId < 0) return;
    ObjDelCheckName(strTable);
    QList<int> empty;
    // Collected from the bottom up, so the later removal from the grid can use the stored row
    // numbers unchanged.
    for (int r = grid->Rows() - 1; r >= grid->FixedRows(); --r)
      if (grid->TextMatrix(r, colKey).isEmpty()) empty << r;
    // The question is asked only when there is something to delete. Without empty rows the
    // procedure goes on and just renumbers.
    if (!empty.isEmpty() &&
        MsgBox(QStringLiteral("是否删除[") + strKeyField + QStringLiteral("]为空的") +
                   QString::number(empty.size()) + QStringLiteral("条记录？删除后数据将不可恢复！"),
               vbYesNo | vbQuestion) != vbYes)
      return;
    // Asked before the transaction begins, so a failure of this query cannot disturb it. Tables
    // without an OrderNo field are not renumbered.
    RecordsetPtr probe = db->OpenRs(QStringLiteral("Select * From ") + strTable + QStringLiteral(" Where 1=0"));
    const bool hasOrderNo = probe && probe->HasField(QStringLiteral("OrderNo"));
    TransScope trans(db);
    trans.RaiseIfNotActive(kObjDelSource);
    for (int r : empty)
      ObjDelExec(*db, QStringLiteral("Delete From ") + strTable + QStringLiteral(" Where ID=") +
                          QString::number(ObjDelIdOf(grid->TextMatrix(r, colId))));
    // The rows that stay are numbered as they will stand in the grid.
    int number = 0;
    // With rows 1 to 5 and rows 2 and 4 empty, rows 1, 3 and 5 get the numbers 1, 2 and 3. The
    // grid still holds all its rows here, so the empty ones are skipped by number.
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
      if (empty.contains(r)) continue;
      ++number;
      if (hasOrderNo)
        ObjDelExec(*db, QStringLiteral("Update ") + strTable + QStringLiteral(" Set OrderNo=") +
                            QString::number(number) + QStringLiteral(" Where ID=") +
                            QString::number(ObjDelIdOf(grid->TextMatrix(r, colId))));
    }
    trans.CommitOrRaise(kObjDelSource);
    // The grid changes only after the commit; a failed statement leaves it as it was.
    for (int r : empty) grid->RemoveItem(r);
    // Column 0 shows the running number, which starts at 1 on the first row below the fixed ones.
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
      grid->SetTextMatrix(r, 0, QString::number(r - grid->FixedRows() + 1));
  }, strTable);
}

}  // namespace mdlDoc
