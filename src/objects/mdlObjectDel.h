#pragma once
// Deleting records of any configured table from a list grid: the delete right, the per-record
// test, the user's confirmation, then per record (last selected first) the row itself, its
// operation-log row, the rows related to it through SysTblRelD, its approval history, the rows
// of the window's property tabs with their bill lines and the rows of a sub-table.
//
// The statements of one record run in one transaction: they all stand or none does, and the
// grid row goes only after the commit. A related table (or one of its key columns) that does
// not exist is passed over; any other failure rolls the record back, tells the user and ends
// the walk (records deleted before stay deleted).
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class DataLink;
class FlexGrid;
class Recordset;
class clsProp;

namespace mdlDoc {

// Runs inside each record's transaction once its rows are deleted (an owner's after-save
// rule): false, with the reason in why, fails that record like any other statement.
using AfterRecordDelFn = std::function<bool(QString& why)>;

void ObjectDel(qint32 lngGridType, qint32 lMsgID, FlexGrid* grid, const QString& strTable,
               bool bDelProp, const QList<clsProp*>* colProp, const QString& strTableSub,
               const AfterRecordDelFn& afterEach = {});

// True when every selected row may be deleted; false with no row selected (no message).
bool CanModifySelRows(qint32 lMsgID, FlexGrid* grid, const QString& strTable);

// May the record be changed or deleted by the logged-in user? A refusal has been shown.
bool IsCanEditDelRs(qint32 lMsgID, qint32 lID, const QString& strTable);
// The same test on the record as already read (rs on its row): the message that refuses it,
// empty when the user may change it.
QString EditDelRefusal(qint32 lMsgID, Recordset& rs, const QString& strTable);

// The related rows and the approval history of one record, in one transaction (a savepoint
// under an open one). True when all of it was deleted.
bool DelRelRows(qint32 lngGridType, const QString& strTable, qint32 lID);

// The bill lines under the rows of one property tab that belong to the record (tabs that list
// bills only). Always false, as callers do not read it; failures raise under a transaction.
bool DelPropChildRows(const clsProp& prop, qint32 lID);

// Deletes (after asking) every record whose grid text in strKeyField is empty, removes its row
// and renumbers the rest (OrderNo written), all in one transaction. A grid without that column
// does nothing.
void ObjectDelNull(FlexGrid* grid, const QString& strTable, const QString& strKeyField);

// The line table of a bill kind; installed by the bill layer ("" for none: no lines deleted).
using OrderDetailTableFn = std::function<QString(qint32 orderType)>;
void SetOrderDetailTableFn(OrderDetailTableFn fn);

// The stored copies of the attachment rows a record delete removes: each page's rows are staged
// (moved aside) before they go, the copies removed after the commit and put back when the
// trash is dropped uncommitted. The attachment module installs it; without one no copies are
// touched.
class IRecordFileTrash {
 public:
  virtual ~IRecordFileTrash() = default;
  // The rows of table that `where` selects, when controlType is an attachment page's.
  virtual void StagePage(DataLink& db, int controlType, const QString& table, const QString& where) = 0;
  virtual void Commit() = 0;
};
using RecordFileTrashFactory = std::function<std::unique_ptr<IRecordFileTrash>()>;
void SetRecordFileTrashFactory(RecordFileTrashFactory factory);

}  // namespace mdlDoc
