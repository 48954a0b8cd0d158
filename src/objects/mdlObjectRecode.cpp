/*
 * Gives the records of a grid new codes. ObjectReCode gets its options from a dialog function
 * installed beforehand, works out a value per row from the grid's text and sends one update per
 * row inside a single transaction. The changes are gathered in a list meanwhile and reach the grid
 * only after the commit. For an export, a temporary column of old codes is put in front of Code,
 * filled, handed to the installed export function and taken out again.
 */
#include "objects/mdlObjectRecode.h"

#include <QApplication>
#include <QList>
#include <QPair>
#include <cmath>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "grid/mdlGridSel.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/WaitCursor.h"
#include "system/SysGlobals.h"

namespace mdlDoc {

namespace {

const QString kRecodeSource = QStringLiteral("mdlDoc");
const QString kRecodeOldKey = QStringLiteral("OldCode_1_1_1");

// Returned by reference so that the setter can assign to it; it stays empty until then, and
// ObjectReCode returns at once while it is empty.
ReCodeDialogFn& RecodeDialogFn() {
  static ReCodeDialogFn fn;
  return fn;
}
ExportGridFn& RecodeExportFn() {
  static ExportGridFn fn;
  return fn;
}

// The raised error ends the TryRun body in ObjectReCode, so a column found missing halfway also
// abandons the updates already sent.
int RecodeColOrRaise(FlexGrid* grid, const QString& key) {
  const int col = grid->ColIndex(key);
  if (col < 0) RaiseError(VbErr::BadIndex, QStringLiteral("Subscript out of range: ") + key, kRecodeSource);
  return col;
}

// The rows in the order they are recoded.
QList<int> RecodeRows(FlexGrid* grid, qint32 range) {
  QList<int> rows;
  if (range == 0) {
    mdlGridEx::GridSelectAll(grid);
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r) rows << r;
  } else {
    for (int i = 0; i < grid->SelectedRows(); ++i) rows << grid->SelectedRow(i);
  }
  return rows;
}

// One planned change: the row, the grid column (-1: none) and the new value.
struct RecodeChange {
  int row = 0;
  int col = -1;
  QString value;
};

}  // namespace

void SetReCodeDialogFn(ReCodeDialogFn fn) { RecodeDialogFn() = std::move(fn); }
void SetExportGridFn(ExportGridFn fn) { RecodeExportFn() = std::move(fn); }

void ObjectReCode(FlexGrid* grid, const QString& strTable, DataLink* db) {
  if (!db) db = gSys.DB.get();
  if (!grid || !db || !RecodeDialogFn()) return;
  ReCodeOptions o;
  if (!RecodeDialogFn()(o)) return;
  // Stays -1 until the extra column exists; the clean-up below relies on this to know whether
  // there is a column to remove.
  int oldCol = -1;
  CaughtError err;
  {
    // The inner block ends the wait cursor before the failure message is shown.
    WaitCursor wait;
    TryRun([&] {
      // The name goes into the statement unquoted, unlike the value, which passes through SqlStr.
      if (!IsPlainSqlName(strTable))
        RaiseError(VbErr::AdoBadArgument, QStringLiteral("Invalid table name: ") + strTable, kRecodeSource);
      RecodeColOrRaise(grid, QStringLiteral("ID"));  // without one nothing is changed
      const QString field = o.field == 0 ? QStringLiteral("Code") : QStringLiteral("BarCode");
      if (o.exportList) {
        const int codePos = RecodeColOrRaise(grid, QStringLiteral("Code"));
        grid->SetCols(grid->Cols() + 1);
        // Set before the column is filled or moved, so a failure in the next steps still removes
        // it. With 10 columns and Code at 3, the new column starts at 10 and moves to 3, and Code
        // becomes 4.
        oldCol = grid->Cols() - 1;
        grid->SetTextMatrix(0, oldCol, QStringLiteral("旧编码"));
        grid->SetColKey(oldCol, kRecodeOldKey);
        grid->SetColPosition(oldCol, codePos);
        oldCol = codePos;
      }
      // Read after the old-code column went in: it moved every column right of Code one on.
      const int colId = RecodeColOrRaise(grid, QStringLiteral("ID"));
      qint64 number = o.useStartNo ? static_cast<qint64>(std::nearbyint(o.startNo)) : 1;
      const int filterCol = grid->ColIndex(field);
      QList<RecodeChange> changes;
      TransScope trans(db);
      trans.RaiseIfNotActive(kRecodeSource);
      for (int row : RecodeRows(grid, o.range)) {
        const qint32 id = static_cast<qint32>(vb::Val(grid->TextMatrix(row, colId)));
        // Only rows whose code is still empty get one.
        if (o.onlyEmpty && filterCol > 0 && !grid->TextMatrix(row, filterCol).isEmpty()) continue;
        RecodeChange c;
        c.row = row;
        QString column;
        if (o.rule == 0) {
          QString digits = QString::number(number);
          // codeLen counts the digits without the prefix: prefix "A", length 6 and number 12 give
          // "A000012". A longer number is not cut, so 1234567 gives "A1234567".
          if (digits.size() < o.codeLen) digits = QString(o.codeLen - digits.size(), QLatin1Char('0')) + digits;
          c.value = o.prefix + digits;
          column = field;
          // With -1 the database is still updated, but no cell is changed.
          c.col = filterCol >= 1 ? filterCol : -1;
        } else if (o.rule == 1) {
          c.value = grid->TextMatrix(row, RecodeColOrRaise(grid, QStringLiteral("CodeEx")));
          if (o.addIdRule2) c.value += QLatin1Char('_') + QString::number(id);
          column = QStringLiteral("Code");
          c.col = RecodeColOrRaise(grid, QStringLiteral("Code"));
        } else {
          c.value = grid->TextMatrix(row, RecodeColOrRaise(grid, QStringLiteral("Code")));
          if (o.addIdRule3) c.value += QLatin1Char('_') + QString::number(id);
          column = QStringLiteral("CodeEx");
          c.col = RecodeColOrRaise(grid, QStringLiteral("CodeEx"));
        }
        if (!db->Execute(QStringLiteral("Update ") + strTable + QStringLiteral(" Set ") + column +
                             QLatin1Char('=') + SqlStr(c.value) + QStringLiteral(" Where ID=") +
                             QString::number(id),
                         600))
          RaiseError(VbErr::AdoBadArgument, db->LastError(), kRecodeSource);
        changes << c;
        // Reached only by rows that were written, so skipped rows leave no gap in the numbers.
        ++number;
      }
      trans.CommitOrRaise(kRecodeSource);
      const int codeCol = grid->ColIndex(QStringLiteral("Code"));
      for (const RecodeChange& c : changes) {
        // The old code must be copied first, because the next line may overwrite that same cell.
        if (oldCol >= 0 && codeCol >= 0) grid->SetTextMatrix(c.row, oldCol, grid->TextMatrix(c.row, codeCol));
        if (c.col >= 0) grid->SetTextMatrix(c.row, c.col, c.value);
      }
      if (oldCol >= 0 && RecodeExportFn()) RecodeExportFn()(grid->window(), grid);
    }, &err);
  }
  // The old-code column lives only during the run, also after a failure.
  if (oldCol >= 0) {
    // Lowering the column count drops the last column, so the extra one goes there first, which
    // also puts the others back in their places.
    grid->SetColPosition(oldCol, grid->Cols() - 1);
    grid->SetCols(grid->Cols() - 1);
  }
  if (err.number == 0) return;
  LogTrappedError(kRecodeSource, QStringLiteral("ObjectReCode"), strTable, err.number, err.description);
  MsgBox(QStringLiteral("重新编码失败，编码均未改变：") + err.description, vbExclamation);
}

}  // namespace mdlDoc
