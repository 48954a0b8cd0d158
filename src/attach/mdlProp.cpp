/*
 * Builds the SELECT statements that list the rows belonging to one owner record, and copies chosen
 * rows to further owners. ChildRowsSql picks its filter by the page's OrderType and starts most
 * bill queries from BillRowsSelect, while AttachRowsSql does the same job for attachment tables.
 * CopyRowsToOwners is the only function here that writes, and it does so in a single transaction.
 * Table and view names pass through PropPlainName before they are joined into SQL, and an
 * unsuitable one raises an error. The select builders only return text; running it is left to the
 * caller.
 */
#include "attach/mdlProp.h"

#include <QStringList>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/clsProp.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"
#include "system/PartnerBills.h"
#include "trees/mdlIndex.h"

namespace mdlProp {

namespace {

const QString kPropSource = QStringLiteral("mdlProp");

// A table or view name from a page definition, joined into SQL only when it is a plain name.
const QString& PropPlainName(const QString& name) {
  // Gives back its own argument, so the check can stand in the middle of a string expression.
  if (!IsPlainSqlName(name))
    RaiseError(VbErr::AdoBadArgument, QStringLiteral("Invalid table name: ") + name, kPropSource);
  return name;
}

// IDs 3, 5 and 9 give "3,5,9". An empty list would leave "In ()" in the statement, which is why
// CopyRowsToOwners returns early for one.
QString PropIdList(const QList<qint32>& ids) {
  QStringList parts;
  parts.reserve(ids.size());
  for (qint32 id : ids) parts << QString::number(id);
  return parts.join(QLatin1Char(','));
}

}  // namespace

// Only JXC_IOCK gets the computed column. A TotalPrice of 100 with YSFMoney 30, YTMoney 0 and
// YUSFK 20 gives WSFMoney 50, and the same bill with FlagE -1 gives 0.
QString BillRowsSelect(const QString& table) {
  // The computed column stands before "*": the first of two same-named columns is the one read.
  // A voided bill owes nothing (the partner's totals leave it out too).
  return table.compare(QLatin1String("JXC_IOCK"), Qt::CaseInsensitive) == 0
             ? QStringLiteral("Select (Case When FlagE=-1 Then 0 Else TotalPrice-YSFMoney-YTMoney-YUSFK End) As "
                              "WSFMoney, * From ") +
                   PropPlainName(table)
             : QStringLiteral("Select * From ") + PropPlainName(table);
}

QString BillStateList() { return QStringLiteral("#-1;作废|#0;未执行|#1;已执行"); }

// Makes the FlagE column show labels in place of its stored -1, 0 and 1. Without a grid or without
// that column nothing happens.
void ShowBillStates(FlexGrid* grid) {
  const int state = grid ? grid->ColIndex(QStringLiteral("FlagE")) : -1;
  if (state >= 0) grid->SetColComboList(state, BillStateList());
}

// Every branch ends inside a Where clause, which the last step relies on. The table name is
// checked first, whichever branch follows, and fieldList counts only when OrderType is 0.
QString ChildRowsSql(const clsProp& page, qint32 id, const QString& code, const QString& name,
                     qint32 windowGridType, const QString& fieldList) {
  const QString table = PropPlainName(page.TableName);
  const QString sid = QString::number(id);
  const qint32 ot = page.OrderType;
  const QString selectFrom = BillRowsSelect(table);
  // Bills of a customer or vendor are found by owner, or as the partner's: by his code where the
  // bill keeps one (a partner renamed since keeps his code and the bills made under his former
  // name), by his name where it keeps none.
  auto byPartner = [&](const char* nameColumn, const QString& kinds) {
    // Both groups need their brackets: And binds tighter than Or, so without them "OrderType=48 Or
    // OrderType=41" would let in the type 41 bills of every partner.
    return selectFrom + QStringLiteral(" Where (ObjID=") + sid + QStringLiteral(" Or ") +
           mdlPartner::BillsOf(QLatin1String(nameColumn), code, name) + QStringLiteral(") And ( ") + kinds +
           QStringLiteral(" ) ");
  };
  QString sql;
  if (ot == 3) {
    sql = byPartner("Customer", QStringLiteral("OrderType=3"));
  } else if (ot == 5 || ot == 31) {
    sql = byPartner("Vender", QStringLiteral("OrderType=") + QString::number(ot));
  } else if (ot == 48) {
    // A page of type 48 lists the bills of types 41 and 44 as well.
    sql = byPartner("Customer", QStringLiteral("OrderType=48  Or OrderType=41  Or OrderType=44"));
  } else if (ot == 51 || ot == 3651) {
    // Both page types list bills of type 51, found by owner or by the code kept in OldCode.
    sql = selectFrom + QStringLiteral(" Where (ObjID=") + sid + QStringLiteral(" Or  OldCode='") + SqlEsc(code) + QStringLiteral("') And ( OrderType=51) ");
  } else if (ot != 0) {
    sql = selectFrom + QStringLiteral(" Where ObjID=") + sid +
          QStringLiteral(" And OrderType=") + QString::number(ot);
  }
  if (ot != 0 && table == QLatin1String("Hotel_SFB"))
    sql = QStringLiteral("Select * From ") + table + QStringLiteral(" Where CustomerCode='") + SqlEsc(code) +
          QStringLiteral("'");
  // Type 0 means rows without a bill type, so the owner alone selects them. They are read from the
  // view when the page names one, otherwise from the table.
  if (ot == 0) {
    const QString source = page.ViewName.isEmpty() ? table : PropPlainName(page.ViewName);
    const QString fields = fieldList.isEmpty() ? QStringLiteral("*") : fieldList;
    sql = QStringLiteral("Select ") + fields + QStringLiteral(" From ") + source + QStringLiteral(" Where ObjID=") +
          sid + QStringLiteral(" ");
  }
  if (table.compare(QLatin1String("OA_AUTHSTEP"), Qt::CaseInsensitive) == 0)
    sql += QStringLiteral(" And DBID=") + QString::number(windowGridType);
  return sql;
}

// memoF is tested first and so wins over browMode; its list has MemoF where the others have
// Remark. Mode 2 adds FileDate and NoteF to the ordinary columns.
QString AttachRowsSql(const QString& table, qint32 id, qint32 browMode, bool memoF) {
  const QString t = PropPlainName(table);
  const QString owner = QStringLiteral(" Where ObjID=") + QString::number(id) + QStringLiteral(" ");
  if (memoF)
    return QStringLiteral("Select ID , ObjID, OrderNo, FileName, FilePath, FileExt, FileLength, Cont,  EmpMan, MemoF From ") +
           t + owner;
  if (browMode == 2)
    return QStringLiteral("Select ID , ObjID, OrderNo, FileName, FilePath,FileDate, FileExt, FileLength, Cont,NoteF, EmpMan, Remark From ") +
           t + owner;
  return QStringLiteral("Select ID , ObjID, OrderNo, FileName, FilePath, FileExt, FileLength, Cont,  EmpMan, Remark From ") +
         t + owner;
}

// Copies all the source rows to each owner except currentId, which already has them. An owner
// listed twice gets two sets. Nothing to copy counts as success; on failure the result is false,
// *why holds the error text and *written stays 0.
bool CopyRowsToOwners(DataLink& db, const QString& table, const QList<qint32>& sourceIds,
                      const QList<qint32>& owners, qint32 currentId,
                      const std::function<void(int)>& progress, int* written, QString* why) {
  int count = 0;
  if (written) *written = 0;
  if (sourceIds.isEmpty() || owners.isEmpty()) return true;
  CaughtError err;
  const bool ok = TryRun(
      [&] {
        const QString t = PropPlainName(table);
        RecordsetPtr source = db.OpenRs(QStringLiteral("Select * From ") + t + QStringLiteral(" Where ID In (") +
                                        PropIdList(sourceIds) + QStringLiteral(") Order By ID"));
        if (!source) RaiseError(VbErr::AdoFailed, db.LastError(), kPropSource);
        TransScope trans(db);
        trans.RaiseIfNotActive(kPropSource);
        // One block of IDs for every copy: a row of each source record for each other owner.
        const qint32 copies = qint32(owners.size() - owners.count(currentId)) * qint32(source->RecordCount());
        // With owners 7, 8 and 9, current owner 8 and two source rows, (3 - 1) * 2 = 4 IDs are
        // taken. If the first is 101, owner 7 gets 101 and 102, owner 9 gets 103 and 104.
        qint32 nextId = mdlIndex::GetNewIDs(db, t, copies);
        // The condition is never true, so this opens the table's columns without any rows, just
        // for adding.
        RecordsetPtr target = db.OpenRs(QStringLiteral("Select * From ") + t + QStringLiteral(" Where 1=-1"));
        if (!target) RaiseError(VbErr::AdoFailed, db.LastError(), kPropSource);
        for (int i = 0; i < owners.size(); ++i) {
          const qint32 owner = owners[i];
          if (owner != currentId) {
            // The same recordset serves every owner, so it is rewound each time.
            for (source->MoveFirst(); !source->Eof(); source->MoveNext()) {
              if (!target->AddNew()) RaiseError(VbErr::AdoFailed, target->LastError(), kPropSource);
              for (int c = 0; c < source->FieldCount(); ++c) {
                const QString column = source->Fields(c)->Name();
                if (!target->HasField(column)) continue;
                if (!target->SetValue(column, source->Value(c)))
                  RaiseError(VbErr::AdoFailed, target->LastError(), kPropSource);
              }
              // Must come after the column loop, which has just copied the source row's own ObjID
              // and ID into the new row.
              target->SetValue(QStringLiteral("ObjID"), owner);
              target->SetValue(QStringLiteral("ID"), nextId);
              if (!target->Update()) RaiseError(VbErr::AdoFailed, target->LastError(), kPropSource);
              ++nextId;
              ++count;
            }
          }
          // Called for each position in owners, the skipped current owner included, and before the
          // commit, so full progress does not yet mean that the rows are stored.
          if (progress) progress(i);
        }
        trans.CommitOrRaise(kPropSource);
      },
      &err);
  if (!ok) {
    if (why) *why = err.description;
    return false;
  }
  // The count is handed out only now, after the commit, so it never reports rows that were not
  // kept.
  if (written) *written = count;
  return true;
}

// One shared object for the whole run, created on first use. Callers get a reference, so what one
// sets the others see.
PropAttachServices& PropAttach() {
  static PropAttachServices services;
  return services;
}

}  // namespace mdlProp
