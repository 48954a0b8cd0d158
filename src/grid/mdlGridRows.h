#pragma once
// Adding and removing rows of a prepared grid together with their records, and keeping the
// grid's order and the table's OrderNo in step. Row model as in mdlGridEx.h: column 0 holds row
// numbers, data columns are found by key, the record ID stands in the column keyed "ID".
#include <QList>
#include <QPair>
#include <QVariant>
#include <QString>
#include <QtGlobal>
#include <functional>

#include "platform/db/Recordset.h"

class DataLink;
class FlexGrid;

namespace mdlGridEx {

// ---- insertion and deletion ----------------------------------------------------------------

// Inserts an empty outline row in the given node relation to the node of lRow (0: the current
// row), or a level-0 node row at the first data row of an empty grid. Returns its index.
qint32 AddGridTreeRow(FlexGrid* grid, qint32 lRelation, qint32 lRow = 0);

// Stores a new record (ID = largest ID + 1, OrderNo = row + 1, optional field = value) and then
// inserts its grid row. Returns the new row's index, or 0 when the record could not be stored
// (then no row is added).
qint32 GridAddToDB(FlexGrid* grid, qint32 lRelation, DataLink* db, const QString& strTable,
                   const QString& strField, const QVariant& vValue, qint32 lRow = 0);
// As GridAddToDB with any number of (field, value) pairs set on the new record.
qint32 GridAddToDBFields(FlexGrid* grid, qint32 lRelation, DataLink* db, const QString& strTable,
                         const QList<QPair<QString, QVariant>>& fields, qint32 lRow = 0);

// The shared delete question. strTitle in: heading (empty: the standard one); out: the listed
// rows. True on Yes; lstRows then holds the selected rows in selection order.
bool ShowDelMsg(FlexGrid* grid, QString& strTitle, QList<qint32>& lstRows);

// Removes the selected rows (with their outline children) from the grid only, after asking.
bool GridDelSelRows(FlexGrid* grid, const QString& strTitle = {}, qint32 lCol = 0);

// Deletes the selected rows' records and rows after asking (from the last selected to the
// first), then renumbers the order. A row whose DELETE fails stays in the grid and ends the
// deletion; a system row (unless bDelSys) ends it with a warning. Either way rows handled before
// stay deleted and nothing is renumbered.
void GridDelFromDB(FlexGrid* grid, DataLink* db, const QString& strTable, bool bDelSys = false,
                   bool bRefreshTotal = false, qint32 lGridType = 0);

// What deleting a record of one grid type brings with it, run by GridDelFromDB inside the
// record's transaction with the row still in the grid (an asset movement recomputes its
// asset's quantities); installed by the modules that own the records. Raising fails the delete.
using RowDeletedFn = std::function<void(FlexGrid* grid, int row)>;
void SetRowDeletedFn(qint32 lGridType, RowDeletedFn fn);

// As GridDelFromDB, also deleting the child table's rows whose ObjID is the record's ID; the
// record and its children go in one transaction.
void GridDelFromDBEx(FlexGrid* grid, DataLink* db, const QString& strTable,
                     const QString& strChildTable, bool bDelSys = false);

// Gives the line grid's selected rows back to the picking grid: the picking row whose index
// column 1 of the line row holds as its cell data is shown again, and the line row removed.
void GridSelSrcToDst(FlexGrid* grdLine, FlexGrid* grdPick);

// Hides or shows the column with the key; a missing key and column 0 are left alone.
void GridHideCol(FlexGrid* grid, const QString& strKey, bool bHidden);

// lFlag 1 shows the row mark in column 0 of the row; any other value clears it.
void SetGridRowMark(FlexGrid* grid, qint32 lRow, qint32 lFlag);

// ---- refresh, order numbers and moves ------------------------------------------------------

// Rewrites the cells of the row whose keys are fields of the recordset from its current record.
void RefreshGridRowByRs(FlexGrid* grid, Recordset* rs, qint32 lRow);

// Sets OrderNo 1, 2, 3 ... on the records listed in the grid's ID column, in the order of the
// field. True only when all were renumbered (in one transaction on db; none: gSys.DB).
bool UpdateOrderByField(FlexGrid* grid, const QString& strTable, const QString& strField, DataLink* db = nullptr);

// Moves the current row's node: 2 up, 3 down, 4 top, 5 bottom; renumbers the rows that moved
// (with bSave also their OrderNo). When the new order cannot be stored the node goes back to its
// place and the user is told.
void ProcGridMove(FlexGrid* grid, qint32 lMoveType, bool bSave, DataLink* db,
                  const QString& strTable);
// ProcGridMove's move type for a toolbar key: "Top" or "First" 4, "Up" 2, "Down" 3, "Bottom" or
// "Last" 5; 0 for any other key.
qint32 GridMoveTypeOfKey(const QString& key, Qt::CaseSensitivity cs = Qt::CaseInsensitive);

// Writes each row's index into column 0 and, with bSave, into OrderNo of its record. 0 rows and
// an empty table name take the defaults, which are written back. Rows without a record ID
// (sub-total and total rows) are numbered but not written. All rows are written in one
// transaction: a failure (logged) leaves the stored order, column 0 and the rows' line objects
// as they were. True when it ran through.
bool RefreshOrderNo(FlexGrid* grid, qint32& lStart, qint32& lEnd, bool bSave, DataLink* db,
                    QString& strTable);

// Moves the current row to "first"/"top", "pre"/"up", "next"/"down", "last"/"bottom" and stores
// the order of every data row (one transaction). True after the order was stored; otherwise the
// row goes back to its place and the user is told.
bool GridGotoPos(FlexGrid* grid, const QString& strPos, DataLink* db, const QString& strTable);

// As GridGotoPos without storing; column 0 is renumbered.
bool GridGotoPosLocal(FlexGrid* grid, const QString& strPos);

}  // namespace mdlGridEx
