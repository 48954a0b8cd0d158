// Row insertion and deletion with their records; order numbers and row moves.
#include "grid/mdlGridRows.h"

#include <QApplication>
#include <QCursor>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <optional>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "grid/clsMtl.h"
#include "grid/mdlGridEx.h"
#include "common/VbErrors.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "system/mdlNewID.h"
#include "system/ProgressScope.h"
#include "system/SysGlobals.h"
#include "system/mdlWriteFault.h"

namespace mdlGridEx {

namespace gridrows_detail {

const QString kRowsSource = QStringLiteral("mdlGridEx");
const QChar kRowsCR = QChar(13);

// Table names come from the calling window's code, never from user text.
QString RowsTableName(const QString& name) { return name; }

// Row height rule of a new row: that of the current row when it is a data row.
int RowsNotedHeight(FlexGrid* grid) {
  // Callers read this before they insert, since the insertion can change the current row; they
  // apply a height only above 0, so -1 leaves the new row at its default.
  int row = grid->Row();
  if (row >= grid->FixedRows() && row < grid->Rows()) return grid->RowHeight(row);
  return -1;
}

// IsSys text read as a flag; an empty or unreadable text is not a system row.
bool RowsIsSysRow(FlexGrid* grid, int row, int colSys) {
  if (colSys <= 0) return false;
  QString text = vb::Trim(grid->TextMatrix(row, colSys));
  if (text.isEmpty()) return false;
  bool ok = true;
  bool sys = vb::CBool(text, &ok);
  return ok && sys;
}

QPixmap RowsMarkPicture() {
  static QPixmap pix = [] {
    QPixmap p(12, 12);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0, 0, 160));
    painter.setPen(Qt::NoPen);
    const QPointF tri[3] = {{2, 1}, {10, 6}, {2, 11}};
    painter.drawPolygon(tri, 3);
    return p;
  }();
  return pix;
}

// Target row of a position word; the current row for an unknown word.
int RowsTargetRow(FlexGrid* grid, const QString& pos) {
  // The result stays among the data rows while the current row is one: with one fixed row and Rows
  // 6, up from row 1 stays at max(1, 0) = 1 and down from row 5 at min(5, 6) = 5.
  const QString w = pos.toLower();
  const int first = grid->FixedRows();
  const int last = grid->Rows() - 1;
  const int cur = grid->Row();
  if (w == QLatin1String("first") || w == QLatin1String("top")) return first;
  if (w == QLatin1String("pre") || w == QLatin1String("up")) return std::max(first, cur - 1);
  if (w == QLatin1String("next") || w == QLatin1String("down")) return std::min(last, cur + 1);
  if (w == QLatin1String("last") || w == QLatin1String("bottom")) return last;
  return cur;
}

// Moves the current row to the row of the position word; returns that row.
int RowsMoveToPos(FlexGrid* grid, const QString& pos) {
  const int target = RowsTargetRow(grid, pos);
  const int cur = grid->Row();
  if (cur < grid->FixedRows()) RaiseError(VbErr::BadIndex, QStringLiteral("Invalid row"), kRowsSource);
  if (target != cur) grid->SetRowPosition(cur, target);
  grid->SetRow(target);
  grid->ShowCell(target, std::max(grid->Col(), 0));
  if (target >= grid->BottomRow()) grid->SetTopRow(target);
  return target;
}

// Whole-number record ID of a text; ok false when the text is not a number.
qint32 RowsIdOfText(const QString& text, bool* ok) {
  // Stricter than vb::Val: callers put the result into a Where clause, so a text that is no number
  // has to be reported and not read as 0.
  QString t = vb::Trim(text);
  if (t.isEmpty() || !vb::IsNumeric(t)) {
    *ok = false;
    return 0;
  }
  return vb::CLng(t, ok);
}

// Runs the statement and raises when it failed, so the enclosing transaction rolls back.
void RowsExecOrRaise(DataLink* db, const QString& sql) {
  if (!db->Execute(sql)) RaiseError(VbErr::AdoBadArgument, db->LastError(), kRowsSource);
}

// Tells the user that a new row order could not be stored and the grid shows the old one.
void RowsTellOrderNotStored(const QString& why) {
  MsgBox(QStringLiteral("新的排序没有保存，表格已恢复原来的顺序：") + QStringLiteral("\r\n") + mdlSystem::WriteFailureReason(why),
         vbExclamation);
}

// RefreshOrderNo with the reason of a failure in *why (when given). Every row is written in one
// transaction; on failure the grid's numbers and the rows' line objects are put back as well, so
// grid and table still agree.
bool RowsRefreshOrderNo(FlexGrid* grid, qint32& lStart, qint32& lEnd, bool bSave, DataLink* db,
                        QString& strTable, QString* why) {
  if (!grid) return false;
  QStringList oldNumbers;
  QList<QPair<clsMtlPtr, qint32>> oldLineOrders;
  CaughtError err;
  const bool ok = TryRun([&] {
    ProgressScope progress(QStringLiteral("正在更新 序号"));
    // The table name, start and end are references: what is filled in here goes back to the
    // caller, and the restore below needs the start.
    if (strTable.isEmpty()) strTable = grid->Cell(flexcpData, 1, 1).toString();
    // 0 stands for the first data row here and for the last row in lEnd, so 0 and 0 renumber the
    // whole grid.
    if (lStart == 0) lStart = grid->FixedRows();
    if (lEnd == 0) lEnd = grid->Rows() - 1;
    for (int row = lStart; row <= lEnd; ++row) oldNumbers << grid->TextMatrix(row, 0);
    // Empty when nothing is to be saved. It lives inside the trapped block, so an error before the
    // commit ends the transaction as the block is left.
    std::optional<TransScope> trans;
    if (bSave) {
      if (!db) RaiseError(VbErr::ObjectNotSet, QStringLiteral("No database"), kRowsSource);
      trans.emplace(db);
      trans->RaiseIfNotActive(kRowsSource);
    }
    const int colId = grid->ColIndex(QStringLiteral("ID"));
    // The display counts the rows against end - start, as the order dialogs always have.
    progress.SetTotal(lEnd == lStart ? 1 : (lEnd - lStart));
    for (int row = lStart; row <= lEnd; ++row) {
      // The number is the row index itself, fixed rows counted: with one fixed row the first data
      // row gets 1, with two it gets 2.
      grid->SetTextMatrix(row, 0, QString::number(row));
      if (bSave) {
        qint32 id = 0;
        // A bill line keeps its order in its line object too, which is what the bill stores later.
        if (clsMtlPtr mtl = mdlMtl::MtlOfRowData(grid->RowData(row))) {
          oldLineOrders << qMakePair(mtl, mtl->OrderNo);
          mtl->OrderNo = row;
          id = mtl->ID;
        } else {
          // Rows without a line object hold the record ID as row data, or else in the ID column;
          // GridAddToDBFields fills both.
          id = vb::CLng(vb::Val(grid->RowData(row)));
          if (id == 0 && colId > 0) id = vb::CLng(vb::Val(grid->TextMatrix(row, colId)));
        }
        // Sub-total and total rows carry no record.
        if (id != 0)
          RowsExecOrRaise(db, QStringLiteral("Update ") + RowsTableName(strTable) + QStringLiteral(" Set OrderNo=") +
                              QString::number(row) + QStringLiteral(" where id=") + QString::number(id));
      }
      progress.Step();
    }
    if (trans) trans->CommitOrRaise(kRowsSource);
  }, &err);
  if (ok) return true;
  LogTrappedError(kRowsSource, QStringLiteral("RefreshOrderNo"), strTable, err.number, err.description);
  // oldNumbers[0] belongs to row lStart: with lStart 3, entry 2 goes back to row 5. The list is
  // empty when the error came before the numbers were read.
  for (int i = 0; i < oldNumbers.size(); ++i) ResumeNext([&] { grid->SetTextMatrix(lStart + i, 0, oldNumbers[i]); });
  for (const auto& line : oldLineOrders) line.first->OrderNo = line.second;
  if (why) *why = err.description;
  return false;
}

}  // namespace gridrows_detail

using namespace gridrows_detail;

// Adds an outline node in the relation lRelation to lRow and returns its row, or 0 when nothing
// was added. An lRow of 0 means the current row.
qint32 AddGridTreeRow(FlexGrid* grid, qint32 lRelation, qint32 lRow) {
  if (!grid) return 0;
  const int fixed = grid->FixedRows();
  int newRow = 0;
  ResumeNext([&] { if (grid->Row() < 0 && grid->Rows() > fixed) grid->SetRow(fixed); });
  if (lRow == 0) lRow = grid->Row();
  const int height = RowsNotedHeight(grid);
  bool done = false;
  if (grid->Rows() > fixed && grid->Row() >= fixed) {
    // ResumeNext tells whether the block ran through; a row that is no node, or a failed AddNode,
    // leads to the plain insert below.
    done = ResumeNext([&] {
      FlexNode node = grid->GetNode(lRow);
      if (node.IsNull()) RaiseError(VbErr::ObjectNotSet, QStringLiteral("No node"), kRowsSource);
      newRow = node.AddNode(lRelation).Row();
    });
  }
  if (!done) {
    ResumeNext([&] {
      const int cur = grid->Row();
      grid->AddItem(QString(), fixed);
      newRow = fixed;
      grid->SetIsSubtotal(newRow, true);
      grid->SetRowOutlineLevel(newRow, 0);
      // The insert above pushes the former current row down by one, so it is followed: row 3 is
      // now row 4.
      if (cur >= fixed) grid->SetRow(cur + 1);
    });
  }
  if (height > 0 && newRow > 0) ResumeNext([&] { grid->SetRowHeight(newRow, height); });
  return newRow;
}

// The one-field form of GridAddToDBFields; an empty strField stores a record with only ID and
// OrderNo set.
qint32 GridAddToDB(FlexGrid* grid, qint32 lRelation, DataLink* db, const QString& strTable,
                   const QString& strField, const QVariant& vValue, qint32 lRow) {
  QList<QPair<QString, QVariant>> fields;
  if (!strField.isEmpty()) fields << qMakePair(strField, vValue);
  return GridAddToDBFields(grid, lRelation, db, strTable, fields, lRow);
}

// Returns the new grid row, not the record ID; 0 means that grid or db is null or that the record
// was not stored, and the grid is unchanged then.
qint32 GridAddToDBFields(FlexGrid* grid, qint32 lRelation, DataLink* db, const QString& strTable,
                         const QList<QPair<QString, QVariant>>& fields, qint32 lRow) {
  if (!grid || !db) return 0;
  if (lRow == 0) lRow = grid->Row();
  qint32 newId = 0;
  RecordsetPtr rs;
  // The record is stored first; when that fails no row is made, so the grid never shows a
  // record that is not in the table.
  const bool stored = ErrorTrap(kRowsSource, QStringLiteral("GridAddToDB"), [&] {
    TransScope trans(db);
    trans.RaiseIfNotActive(kRowsSource);
    // The ID is drawn in the same transaction as the insert, so both are committed together.
    newId = mdlIndex::GetNewID(*db, strTable);
    // The condition is never true: the recordset has no rows but all fields, which is enough for
    // AddNew and for the field check below.
    rs = db->OpenRs(QStringLiteral("Select * From ") + RowsTableName(strTable) +
                    QStringLiteral(" Where 1=-1"));
    if (!rs) RaiseError(VbErr::AdoBadArgument, db->LastError(), kRowsSource);
    rs->AddNew();
    rs->SetValue(QStringLiteral("ID"), newId);
    // The place right after lRow: a new row under row 4 gets 5. Records further down are not
    // renumbered here.
    rs->SetValue(QStringLiteral("OrderNo"), lRow + 1);
    for (const auto& [field, value] : fields) {
      if (!rs->Fields(field))
        RaiseError(VbErr::ItemNotFound, QStringLiteral("Item not found: ") + field, kRowsSource);
      rs->SetValue(field, value);
    }
    if (!rs->Update()) RaiseError(VbErr::AdoBadArgument, db->LastError(), kRowsSource);
    trans.CommitOrRaise(kRowsSource);
  }, QStringLiteral("strTablName:=") + strTable);
  if (!stored) return 0;

  const int fixed = grid->FixedRows();
  const int height = RowsNotedHeight(grid);
  const int cur = grid->Row();
  int newRow = 0;
  // Without a data row or a current one there is no node to relate to, so the row becomes a
  // top-level node at the start.
  if (grid->Rows() <= fixed || cur < fixed) {
    ResumeNext([&] {
      grid->AddItem(QString(), fixed);
      newRow = fixed;
      grid->SetIsSubtotal(newRow, true);
      grid->SetRowOutlineLevel(newRow, 0);
      if (cur >= fixed) grid->SetRow(cur + 1);
    });
  } else {
    ResumeNext([&] { newRow = grid->GetNode(lRow).AddNode(lRelation).Row(); });
    // newRow is still 0 when AddNode failed. The record exists by now, so it gets a plain row at
    // the end.
    if (newRow < 1) {
      grid->AddItem(QString());
      newRow = grid->Rows() - 1;
    }
  }
  if (height > 0) ResumeNext([&] { grid->SetRowHeight(newRow, height); });
  for (int c = grid->FixedCols(); c < grid->Cols(); ++c)
    if (grid->ColDataType(c) == flexDTBoolean) grid->SetTextMatrix(newRow, c, QStringLiteral("False"));
  // The record is read back so that the row shows what the table holds. A failed read still leaves
  // the row with its ID and number.
  RecordsetPtr saved = db->OpenRs(QStringLiteral("Select * From ") + RowsTableName(strTable) +
                                  QStringLiteral(" Where ID=") + QString::number(newId));
  if (saved) RefreshGridRowByRs(grid, saved.get(), newRow);
  // RowsRefreshOrderNo finds the record through this value first and turns to the ID column only
  // when it is 0.
  grid->SetRowData(newRow, newId);
  grid->SetTextMatrix(newRow, 0, QString::number(newRow));
  const int colId = grid->ColIndex(QStringLiteral("ID"));
  if (colId > 0) grid->SetTextMatrix(newRow, colId, QString::number(newId));
  return newRow;
}

// strTitle goes both ways: in as the heading of the question, out as the text of the listed rows,
// also after a No. lstRows is changed only by a Yes.
bool ShowDelMsg(FlexGrid* grid, QString& strTitle, QList<qint32>& lstRows) {
  if (!grid) return false;
  bool answer = false;
  ErrorTrap(kRowsSource, QStringLiteral("ShowDelMsg"), [&] {
    const int count = grid->SelectedRows();
    if (count <= 0) return;
    if (grid->Rows() <= grid->FixedRows()) {
      MsgBox(QStringLiteral("没有选中行，无法删除!"), vbExclamation);
      return;
    }
    QString list;
    // The list shows the visible columns up to index 10 and the first eight rows; lstRows takes
    // the whole selection.
    const int lastCol = std::min(10, grid->Cols() - 1);
    for (int i = 0; i < count && i < 8; ++i) {
      const int row = grid->SelectedRow(i);
      for (int c = grid->FixedCols(); c <= lastCol; ++c)
        if (!grid->ColHidden(c)) list += QLatin1Char(' ') + grid->TextMatrix(row, c);
      list += kRowsCR;
    }
    QString msg = strTitle.isEmpty()
                      ? QStringLiteral("是否删除下列行？删除后数据将不可恢复：") + QString(25, QLatin1Char(' '))
                      : strTitle + QString(9, QLatin1Char(' '));
    msg += QString(2, kRowsCR) + list;
    strTitle = list;
    if (MsgBox(msg, vbYesNo | vbQuestion) == vbYes) {
      lstRows.clear();
      for (int i = 0; i < count; ++i) lstRows << grid->SelectedRow(i);
      answer = true;
    }
  });
  return answer;
}

// Removes rows from the grid alone; no table is touched. The return value tells whether the user
// said yes.
bool GridDelSelRows(FlexGrid* grid, const QString& strTitle, qint32 lCol) {
  if (!grid || grid->Editable() == flexEDNone) return false;
  const int count = grid->SelectedRows();
  if (count <= 0) return false;
  if (grid->Row() < grid->FixedRows()) {
    MsgBox(QStringLiteral("请选定要删除的行！"), vbExclamation);
    return false;
  }
  QList<int> rows;
  QString list;
  for (int i = 0; i < count; ++i) {
    const int row = grid->SelectedRow(i);
    rows << row;
    if (i < 8) {
      if (lCol != 0) {
        list += grid->TextMatrix(row, lCol);
      } else {
        ResumeNext([&] { list += grid->Cell(flexcpText, row, 1, row, grid->Cols() - 1).toString(); });
      }
      list += kRowsCR;
    } else if (i == 8) {
      // Reached once: for 12 selected rows the first eight are listed, the ninth adds the dots and
      // the rest add nothing.
      list += QStringLiteral("...") + kRowsCR;
    }
  }
  QString msg = strTitle.isEmpty() ? QStringLiteral("删除下列行：") + QString(25, QLatin1Char(' '))
                                   : strTitle + QString(9, QLatin1Char(' '));
  msg += QString(2, kRowsCR) + list;
  // The children of a selected node go with it.
  QList<int> all;
  for (int row : rows) {
    if (!all.contains(row)) all << row;
    ResumeNext([&] {
      if (!grid->IsSubtotal(row)) return;
      // The subtree ends at the next node with the same or a smaller level number. For a level 1
      // node at row 3 and the next one at row 6, rows 4 and 5 go along.
      const int level = grid->RowOutlineLevel(row);
      for (int r = row + 1; r < grid->Rows(); ++r) {
        if (grid->IsSubtotal(r) && grid->RowOutlineLevel(r) <= level) break;
        // A child may be selected together with its parent; listed twice, its index would be
        // removed twice and hit another row.
        if (!all.contains(r)) all << r;
      }
    });
  }
  // Ascending order lets the removal run from the highest index down, so the indexes still to come
  // stay valid.
  std::sort(all.begin(), all.end());
  const bool yes = MsgBox(msg, vbYesNo | vbQuestion) == vbYes;
  if (yes)
    for (int i = all.size() - 1; i >= 0; --i) ResumeNext([&] { grid->RemoveItem(all[i]); });
  ResumeNext([&] {
    const int cur = std::min(grid->Row(), grid->Rows() - 1);
    if (cur >= 0) grid->Select(cur, std::max(grid->Col(), 0));
    grid->setFocus();
  });
  return yes;
}

namespace gridrows_detail {

// The common loop of the two deletions. deleteOne runs the statements of one record inside its
// own transaction and raises on failure; the row is removed only after the commit. A refused
// system row stops the loop there: rows handled before stay deleted, nothing is renumbered.
template <class F>
void RowsDeleteConfirmed(FlexGrid* grid, DataLink* db, const QString& strTable, bool bDelSys,
                         const QString& proc, F&& deleteOne, bool bRefreshTotal) {
  QString title;
  QList<qint32> rows;
  if (!ShowDelMsg(grid, title, rows)) return;
  const int colSys = grid->ColIndex(QStringLiteral("IsSys"));
  const int colId = grid->ColIndex(QStringLiteral("ID"));
  bool refused = false;
  const bool ran = ErrorTrap(kRowsSource, proc, [&] {
    if (colId < 0) RaiseError(VbErr::ItemNotFound, QStringLiteral("Item not found: ID"), kRowsSource);
    // Runs from the end of the list; with the selection in ascending order, say 3, 5, 8, removing
    // 8 first leaves 3 and 5 pointing at their rows.
    for (int i = rows.size() - 1; i >= 0; --i) {
      const int row = rows[i];
      if (!bDelSys && RowsIsSysRow(grid, row, colSys)) {
        refused = true;
        return;
      }
      // One transaction for each record: an error at a later one undoes that record alone, and
      // those done before are gone from table and grid alike.
      TransScope trans(db);
      trans.RaiseIfNotActive(kRowsSource);
      deleteOne(row, colId);
      trans.CommitOrRaise(kRowsSource);
      grid->RemoveItem(row);
    }
  }, QStringLiteral("strTablName:=") + strTable);
  // A refusal leaves the block normally, so ran is true as well and refused has to be asked first.
  if (refused) {
    MsgBox(QStringLiteral("不能删除系统初始化数据！"), vbExclamation);
    return;
  }
  if (!ran) return;
  if (bRefreshTotal) ResumeNext([&] { RefreshGridTotalRow(grid); });
  // Two zeros let RefreshOrderNo take the whole grid. It takes the table name by reference, hence
  // the copy.
  qint32 start = 0, end = 0;
  QString table = strTable;
  // A table without order numbers (the operation log) only has its grid rows renumbered.
  bool hasOrderNo = true;
  // The query returns no rows and serves only to see the fields. A table whose probe fails, or
  // whose name is not plain, is treated as having OrderNo.
  if (db && IsPlainSqlName(table)) {
    RecordsetPtr probe = db->OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=0"));
    if (probe) hasOrderNo = probe->HasField(QStringLiteral("OrderNo"));
  }
  RefreshOrderNo(grid, start, end, hasOrderNo, db, table);
}

QHash<qint32, RowDeletedFn>& RowsDeletedFns() {
  static QHash<qint32, RowDeletedFn> fns;
  return fns;
}

}  // namespace gridrows_detail

// One function per grid type: a second registration replaces the first, and an empty one takes it
// out.
void SetRowDeletedFn(qint32 lGridType, RowDeletedFn fn) {
  if (fn)
    RowsDeletedFns().insert(lGridType, std::move(fn));
  else
    RowsDeletedFns().remove(lGridType);
}

void GridDelFromDB(FlexGrid* grid, DataLink* db, const QString& strTable, bool bDelSys,
                   bool bRefreshTotal, qint32 lGridType) {
  if (!grid || !db) return;
  RowsDeleteConfirmed(grid, db, strTable, bDelSys, QStringLiteral("GridDelFromDB"),
                      [&](int row, int colId) {
                        const qint32 id = vb::CLng(vb::Val(grid->TextMatrix(row, colId)));
                        RowsExecOrRaise(db, QStringLiteral("Delete From ") + RowsTableName(strTable) +
                                            QStringLiteral(" Where ID =") + QString::number(id));
                        // The registered function runs inside the record's transaction and before
                        // the row is removed, so it can still read the row, and an error it raises
                        // undoes the delete.
                        if (lGridType != 0) {
                          const auto after = RowsDeletedFns().constFind(lGridType);
                          if (after != RowsDeletedFns().constEnd() && *after) (*after)(grid, row);
                        }
                      },
                      bRefreshTotal);
}

void GridDelFromDBEx(FlexGrid* grid, DataLink* db, const QString& strTable,
                     const QString& strChildTable, bool bDelSys) {
  if (!grid || !db) return;
  RowsDeleteConfirmed(grid, db, strTable, bDelSys, QStringLiteral("GridDelFromDBEx"),
                      [&](int row, int colId) {
                        bool ok = true;
                        const qint32 id = RowsIdOfText(grid->TextMatrix(row, colId), &ok);
                        if (!ok) RaiseError(VbErr::TypeMismatch, QStringLiteral("Type mismatch"), kRowsSource);
                        // The record and its child rows, tied to it by ObjID, go in one
                        // transaction, so a failure at the second statement brings the record
                        // back.
                        RowsExecOrRaise(db, QStringLiteral("Delete From ") + RowsTableName(strTable) +
                                            QStringLiteral(" Where ID =") + QString::number(id));
                        RowsExecOrRaise(db, QStringLiteral("Delete From ") + RowsTableName(strChildTable) +
                                            QStringLiteral(" Where ObjID =") + QString::number(id));
                      },
                      false);
}

// Gives picked rows back: each row selected in grdLine is removed there and its source row in
// grdPick is shown again. The cell data in column 1 of grdLine holds the grdPick row index, so
// grdPick must not gain or lose rows above it in the meantime.
void GridSelSrcToDst(FlexGrid* grdLine, FlexGrid* grdPick) {
  if (!grdLine || !grdPick) return;
  ErrorTrap(QStringLiteral("mdlgGridEx"), QStringLiteral("GridSelSrcToDst"), [&] {
    QList<int> rows;
    // Copied first because RemoveItem changes the selection that SelectedRow reads.
    for (int i = 0; i < grdLine->SelectedRows(); ++i) rows << grdLine->SelectedRow(i);
    for (int i = rows.size() - 1; i >= 0; --i) {
      const int pickRow = vb::CLng(grdLine->Cell(flexcpData, rows[i], 1));
      grdPick->SetRowHidden(pickRow, false);
      grdLine->RemoveItem(rows[i]);
    }
  });
}

void GridHideCol(FlexGrid* grid, const QString& strKey, bool bHidden) {
  if (!grid) return;
  const int col = grid->ColIndex(strKey);
  if (col > 0) ResumeNext([&] { grid->SetColHidden(col, bHidden); });
}

void SetGridRowMark(FlexGrid* grid, qint32 lRow, qint32 lFlag) {
  if (!grid) return;
  ResumeNext([&] {
    // A flag other than 1 sets an empty value, which takes the mark away.
    grid->SetCell(flexcpPicture, lRow, 0, lFlag == 1 ? QVariant(RowsMarkPicture()) : QVariant());
  });
}

// ---- refresh, order numbers and moves ------------------------------------------------------

void RefreshGridRowByRs(FlexGrid* grid, Recordset* rs, qint32 lRow) {
  if (!grid || !rs) return;
  ErrorTrap(kRowsSource, QStringLiteral("RefreshGridRowByRs"), [&] {
    // Columns whose key names a field are gathered first; the others, and all of them when there
    // is no current record, keep their text.
    QList<int> cols;
    for (int c = grid->FixedCols(); c < grid->Cols(); ++c) {
      const QString key = grid->ColKey(c);
      if (key.isEmpty()) continue;
      ResumeNext(SkipErrors{VbErr::BadIndex, VbErr::ItemNotFound}, [&] { if (rs->Fields(key)) cols << c; });
    }
    if (rs->RecordCount() == 0 || rs->Eof() || rs->Bof()) return;
    for (int c : cols) {
      ResumeNext(SkipErrors{VbErr::BadIndex, VbErr::ItemNotFound}, [&] {
        const QVariant v = rs->Value(grid->ColKey(c));
        QString text;
        // Boolean cells get number text: Null becomes 0 and -1 stays -1. Other cells show Null as
        // empty text.
        if (grid->ColDataType(c) == flexDTBoolean)
          text = QString::number(static_cast<qint64>(vb::Val(v.isNull() ? QString() : v.toString())));
        else
          text = v.isNull() ? QString() : vb::CStr(v);
        grid->SetTextMatrix(lRow, c, text);
      });
    }
  });
}

// Numbers the records shown in the grid 1, 2, 3 in the order of strField and leaves the grid as it
// is. Without a db argument the program's own connection is used. False means that nothing was
// stored.
bool UpdateOrderByField(FlexGrid* grid, const QString& strTable, const QString& strField, DataLink* db) {
  if (!db) db = gSys.DB.get();
  if (!grid || grid->Rows() <= grid->FixedRows() || !db) return false;
  bool result = false;
  ErrorTrap(kRowsSource, QStringLiteral("UpdateOrderByField"), [&] {
    const int colId = grid->ColIndex(QStringLiteral("ID"));
    if (colId < 0) RaiseError(VbErr::ItemNotFound, QStringLiteral("Item not found: ID"), kRowsSource);
    // All IDs are read before anything is written, so one bad text stops the whole run. The list
    // is never empty, since a grid without data rows was turned away above.
    QStringList ids;
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
      bool ok = true;
      const qint32 id = RowsIdOfText(grid->TextMatrix(r, colId), &ok);
      if (!ok) RaiseError(VbErr::TypeMismatch, QStringLiteral("Type mismatch"), kRowsSource);
      ids << QString::number(id);
    }
    RecordsetPtr rs = db->OpenRs(QStringLiteral("Select * From ") + RowsTableName(strTable) +
                                 QStringLiteral(" Where ID In (") + ids.join(QLatin1Char(',')) +
                                 QStringLiteral(")  Order By ") + strField);
    if (!rs) RaiseError(VbErr::AdoBadArgument, db->LastError(), kRowsSource);
    TransScope trans(db);
    trans.RaiseIfNotActive(kRowsSource);
    // For IDs 7, 3, 9 sorted by the field as 9, 7, 3, record 9 gets 1, record 7 gets 2 and record
    // 3 gets 3.
    qint32 counter = 0;
    while (!rs->Eof()) {
      ++counter;
      RowsExecOrRaise(db, QStringLiteral("Update ") + RowsTableName(strTable) + QStringLiteral(" Set OrderNo= ") +
                          QString::number(counter) + QStringLiteral(" Where ID=") +
                          QString::number(vb::CLng(vb::Val(rs->Value(QStringLiteral("ID"))))));
      rs->MoveNext();
    }
    trans.CommitOrRaise(kRowsSource);
    result = true;
  });
  return result;
}

// Top and First mean the same, as do Bottom and Last. A key that is none of the words gives 0.
qint32 GridMoveTypeOfKey(const QString& key, Qt::CaseSensitivity cs) {
  const auto is = [&](const char* k) { return key.compare(QLatin1String(k), cs) == 0; };
  if (is("Top") || is("First")) return 4;
  if (is("Up")) return 2;
  if (is("Down")) return 3;
  if (is("Bottom") || is("Last")) return 5;
  return 0;
}

// Moves the current node with its subtree and renumbers the rows it passed. An lMoveType outside
// flexNMUp to flexNMLast moves nothing.
void ProcGridMove(FlexGrid* grid, qint32 lMoveType, bool bSave, DataLink* db,
                  const QString& strTable) {
  if (!grid) return;
  // Pointer and drawing are switched back after the trapped block, so an error inside it does not
  // leave them changed.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  grid->SetRedraw(false);
  bool storeFailed = false;
  QString storeError;
  ErrorTrap(kRowsSource, QStringLiteral("ProcGridMove"), [&] {
    const int first = grid->FixedRows();
    const int r = grid->Row();
    int from = 0, to = 0;
    bool moved = false;
    if (lMoveType >= flexNMUp && lMoveType <= flexNMLast) {
      FlexNode node = grid->GetNode(r);
      if (node.IsNull()) RaiseError(VbErr::ObjectNotSet, QStringLiteral("The row is not a node"), kRowsSource);
      // Rows the node carries along: those below it up to the next node of its level or above.
      int size = 1;
      // For a level 1 node at row 4 with the next level 1 node at row 7, size is 3.
      while (r + size < grid->Rows() &&
             !(grid->IsSubtotal(r + size) && grid->RowOutlineLevel(r + size) <= node.Level()))
        ++size;
      switch (lMoveType) {
        case flexNMUp:
          if (r == first) break;
          moved = node.Move(flexNMUp);
          from = r - 1; to = r;
          break;
        case flexNMDown:
          moved = node.Move(flexNMDown);
          from = r; to = r + 1;
          break;
        case flexNMFirst:
          node.Move(flexNMFirst);
          moved = true;
          from = first; to = r;
          break;
        case flexNMLast:
          node.Move(flexNMLast);
          moved = true;
          from = r; to = grid->Rows() - 1;
          break;
      }
      // A moved node takes its subtree along; renumber everything it passed over.
      if (moved) {
        // Worked for a move up: a node at row 6 with size 3 passes a sibling of two rows at row 4.
        // to grows from 6 to max(6, 4) + 3 - 1 = 8 and from shrinks from 5 to 4, so rows 4 to 8
        // are renumbered.
        to = std::max(to, std::max(r, node.Row()) + size - 1);
        from = std::min(from, node.Row());
        QString table = strTable;
        if (!RowsRefreshOrderNo(grid, from, to, bSave, db, table, &storeError)) {
          storeFailed = bSave;
          // The table keeps the old order, so the grid goes back to it: the node returns to
          // its place among its siblings.
          while (node.Row() < r && node.Move(flexNMDown)) {}
          // The loop for the opposite direction. Either one ends when the node is back at r or
          // Move can go no further.
          while (node.Row() > r && node.Move(flexNMUp)) {}
          grid->Select(r, std::max(grid->Col(), 0));
        }
      }
    }
    if (grid->SelectedRows() > 0) grid->SetRow(grid->SelectedRow(0));
  }, QStringLiteral("MoveType = ") + QString::number(lMoveType));
  grid->SetRedraw(true);
  QApplication::restoreOverrideCursor();
  // Shown last, when the wait cursor is gone and the grid draws its old order again.
  if (storeFailed) RowsTellOrderNotStored(storeError);
}

bool RefreshOrderNo(FlexGrid* grid, qint32& lStart, qint32& lEnd, bool bSave, DataLink* db,
                    QString& strTable) {
  return RowsRefreshOrderNo(grid, lStart, lEnd, bSave, db, strTable, nullptr);
}

bool GridGotoPos(FlexGrid* grid, const QString& strPos, DataLink* db, const QString& strTable) {
  if (!grid || !db) return false;
  // -1 means not moved: if RowsMoveToPos raises, the way back below is skipped.
  int movedFrom = -1, movedTo = -1;
  CaughtError err;
  const bool ok = TryRun([&] {
    const int colId = grid->ColIndex(QStringLiteral("ID"));
    const int colOrder = grid->ColIndex(QStringLiteral("OrderNo"));
    if (colId < 0 || colOrder < 0) RaiseError(VbErr::ItemNotFound, QStringLiteral("Item not found"), kRowsSource);
    movedFrom = grid->Row();
    movedTo = RowsMoveToPos(grid, strPos);
    ProgressScope progress(QStringLiteral("正在进行新的排序，请稍后！"));
    TransScope trans(db);
    trans.RaiseIfNotActive(kRowsSource);
    for (int i = grid->FixedRows(); i < grid->Rows(); ++i) {
      bool idOk = true;
      const qint32 id = RowsIdOfText(grid->TextMatrix(i, colId), &idOk);
      if (!idOk) RaiseError(VbErr::TypeMismatch, QStringLiteral("Type mismatch"), kRowsSource);
      RowsExecOrRaise(db, QStringLiteral("Update ") + RowsTableName(strTable) + QStringLiteral(" Set OrderNo=") +
                          QString::number(i) + QStringLiteral(" Where ID=") + QString::number(id) +
                          QLatin1Char(' '));
    }
    trans.CommitOrRaise(kRowsSource);
    // Stored: the OrderNo cells now show what the table holds.
    for (int i = grid->FixedRows(); i < grid->Rows(); ++i) grid->SetTextMatrix(i, colOrder, QString::number(i));
  }, &err);
  if (ok) return true;
  LogTrappedError(kRowsSource, QStringLiteral("GridGotoPos"), QString(), err.number, err.description);
  // The table kept its order: the row goes back to where it was.
  if (movedTo >= 0) {
    ResumeNext([&] {
      // Moving from 5 to 2 pushed the old rows 2 to 4 down by one; moving 2 back to 5 pulls them
      // up again.
      if (movedTo != movedFrom) grid->SetRowPosition(movedTo, movedFrom);
      grid->SetRow(movedFrom);
      grid->ShowCell(movedFrom, std::max(grid->Col(), 0));
    });
  }
  RowsTellOrderNotStored(err.description);
  return false;
}

// The same move for an order that is not stored: no table is written, and NumberGridRows runs
// after the move.
bool GridGotoPosLocal(FlexGrid* grid, const QString& strPos) {
  if (!grid) return false;
  return ErrorTrap(kRowsSource, QStringLiteral("GridGotoPos"), [&] {
    RowsMoveToPos(grid, strPos);
    NumberGridRows(grid);
  });
}

}  // namespace mdlGridEx
