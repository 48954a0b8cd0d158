#include "grid/mdlGridNav.h"

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "grid/clsMtl.h"
#include "grid/mdlGridPop.h"
#include "grid/mdlGridRows.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"

namespace gridnav_detail {

// Makes the column with the key current in the current row and opens its editor; nothing
// without such a column (column 0 does not count).
void GoToKeyedCol(FlexGrid* grid, const QString& key) {
  const int col = grid->ColIndex(key);
  if (col <= 0) return;
  grid->SetCol(col);
  grid->ShowCell(grid->Row(), col);
  grid->EditCell();
}

// Down to the next line (a new line with a new goods line when this is the last), into its
// goods code.
void GoToNextLine(FlexGrid* grid) {
  if (grid->Row() == grid->Rows() - 1) {
    grid->SetRows(grid->Rows() + 1);
    grid->SetRowData(grid->Rows() - 1, mdlMtl::NewMtlRowData());
  }
  grid->SetRow(grid->Row() + 1);
  GoToKeyedCol(grid, QStringLiteral("CLCode"));
}

// The record ID of a row: the ID of its goods line, or the whole number in its "ID" cell.
bool MarkRecordId(FlexGrid* grid, int row, qint64* id) {
  if (clsMtlPtr mtl = mdlMtl::MtlOfRowData(grid->RowData(row))) {
    *id = mtl->ID;
    return true;
  }
  const int colId = grid->ColIndex(QStringLiteral("ID"));
  if (colId < 0) return false;
  bool ok = false;
  const QString text = grid->TextMatrix(row, colId).trimmed();
  const qint64 v = text.toLongLong(&ok);
  if (!ok) return false;  // no record: no other record's mark may change
  *id = v;
  return true;
}

bool HasDataRows(FlexGrid* grid) { return grid->Rows() > grid->FixedRows(); }

}  // namespace gridnav_detail

namespace mdlGridEx {

void GridKeyEnter(FlexGrid* grid, qint32 lMode) {
  if (!grid) return;
  namespace d = gridnav_detail;
  ErrorTrap(QStringLiteral("mdlGridEx"), QStringLiteral("GridKeyEnter"), [&] {
    switch (lMode) {
      case 0:
      case 1: {
        bool visibleRight = false;
        for (int c = grid->Col() + 1; c < grid->Cols(); ++c)
          if (!grid->ColHidden(c)) {
            visibleRight = true;
            break;
          }
        if (!visibleRight) {
          grid->SendNavigationKey(Qt::Key_Home);
          if (grid->Row() != grid->Rows() - 1) grid->SendNavigationKey(Qt::Key_Down);
          return;
        }
        const QString key = grid->ColKey(grid->Col());
        if (key == QLatin1String("CLCode"))
          d::GoToKeyedCol(grid, QStringLiteral("Amount"));
        else if (key == QLatin1String("Amount")) {
          if (lMode == 1)
            d::GoToKeyedCol(grid, QStringLiteral("CJPrice"));
          else
            d::GoToNextLine(grid);
        } else if (key == QLatin1String("CJPrice"))
          d::GoToNextLine(grid);
        else
          grid->SendNavigationKey(Qt::Key_Right);
        return;
      }
      case 2:
        grid->SendNavigationKey(Qt::Key_Right);
        return;
      default:
        return;
    }
  });
}

bool GridRowHasMark(FlexGrid* grid, qint32 lRow) {
  if (!grid) return false;
  QVariant pic;
  if (!ResumeNext([&] { pic = grid->Cell(flexcpPicture, lRow, 0); })) return false;
  return pic.isValid() && !pic.isNull();
}

void GridMarkRow(FlexGrid* grid, DataLink* db, const QString& strTable) {
  if (!grid || !db) return;
  namespace d = gridnav_detail;
  const QString table = strTable.isEmpty() ? grid->Tag() : strTable;
  if (!IsPlainSqlName(table) || !d::HasDataRows(grid)) return;
  QList<int> rows;
  ResumeNext([&] {
    for (int i = 0; i < grid->SelectedRows(); ++i) rows << grid->SelectedRow(i);
  });
  for (int row : rows) {
    if (row < grid->FixedRows()) return;
    qint64 id = 0;
    if (!d::MarkRecordId(grid, row, &id)) continue;
    RecordsetPtr rs = db->OpenRs(QStringLiteral("Select * From ") + table +
                                 QStringLiteral(" Where ID=") + QString::number(id));
    if (!rs) continue;
    if (!rs->HasField(QStringLiteral("MarkF"))) return;  // this table cannot be marked
    if (rs->RecordCount() > 0 && !rs->Eof()) {
      const QVariant now = rs->Value(QStringLiteral("MarkF"));
      const int mark = vb::Val(now.isNull() ? QString() : now.toString()) == 1 ? 0 : 1;
      // The picture follows the stored mark only: a failed write leaves the row as it was.
      if (rs->SetValue(QStringLiteral("MarkF"), mark) && rs->Update())
        SetGridRowMark(grid, row, mark);
      else
        ResumeNext([&] { rs->CancelUpdate(); });
    }
    rs->Close();
  }
}

void GridClearMarks(FlexGrid* grid, DataLink* db, const QString& strTable) {
  if (!grid) return;
  namespace d = gridnav_detail;
  if (!d::HasDataRows(grid)) return;
  const QString table = strTable.isEmpty() ? grid->Tag() : strTable;
  if (!db || !IsPlainSqlName(table)) return;
  // The pictures go only when the table lost its marks too; otherwise the grid would hide marks
  // the records still carry.
  const QString sql = QStringLiteral("Update ") + table + QStringLiteral(" set MarkF =0");
  if (!db->Execute(sql)) {
    LogTrappedError(QStringLiteral("mdlGridEx"), QStringLiteral("GridClearMarks"), sql,
                    VbErr::AdoFailed, db->LastError());
    return;
  }
  for (int row = grid->FixedRows(); row < grid->Rows(); ++row)
    if (GridRowHasMark(grid, row)) SetGridRowMark(grid, row, 0);
}

void GridGotoMark(FlexGrid* grid, qint32 lDirection) {
  if (!grid || !gridnav_detail::HasDataRows(grid)) return;
  int found = -1;
  if (lDirection == 1) {
    for (int row = grid->Row() - 1; row >= grid->FixedRows(); --row)
      if (GridRowHasMark(grid, row)) {
        found = row;
        break;
      }
  } else if (lDirection == 2) {
    if (grid->Row() < grid->FixedRows()) return;
    for (int row = grid->Row() + 1; row < grid->Rows(); ++row)
      if (GridRowHasMark(grid, row)) {
        found = row;
        break;
      }
  }
  if (found < 0) return;
  ResumeNext([&] {
    grid->SetRow(found);
    grid->ShowCell(found, grid->Col());
  });
}

}  // namespace mdlGridEx
