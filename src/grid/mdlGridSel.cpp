// Grid selection, sums, key clearing and row copies shared by many windows.
#include "grid/mdlGridSel.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextEdit>

#include "common/Decimal.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "common/VbErrors.h"
#include "grid/clsMtl.h"
#include "grid/mdlGridEx.h"
#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysGlobals.h"
#include "system/mdlNewID.h"

namespace mdlGridEx {

namespace gridsel_detail {

// The copies log under the module name the error log has always shown for them.
const QString kGridSelCopySource = QStringLiteral("mdlgGridEx");

bool GridSelIsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Sums the data rows of one column; a null grid or an unknown key gives 0, so callers need not
// check that the column exists.
double GridSelColSum(FlexGrid* grid, const QString& key, bool withSubtotals) {
  if (!grid) return 0;
  const int col = grid->ColIndex(key);
  if (col < 0) return 0;
  double sum = 0;
  for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
    if (!withSubtotals && grid->IsSubtotal(r)) continue;
    // Read in place when plain: the bill's totals add a column after every line's change.
    double v = 0;
    // A cell that is not a plain number goes through CellNumber, which takes the leading number
    // and counts unreadable text as 0, so one bad cell does not stop the sum.
    if (!vb::ReadPlainNumber(grid->TextView(r, col), &v)) v = CellNumber(grid->TextMatrix(r, col));
    sum += v;
  }
  return sum;
}

// The source's data columns whose key the destination has (column 0 of the destination is the
// row number, never a target).
QList<int> GridSelSharedCols(FlexGrid* src, FlexGrid* dst) {
  // The result holds source column indexes. A key the destination lacks gives a negative index
  // there and fails the same test that excludes column 0.
  QList<int> cols;
  for (int c = src->FixedCols(); c < src->Cols(); ++c) {
    const QString key = src->ColKey(c);
    if (!key.isEmpty() && dst->ColIndex(key) > 0) cols << c;
  }
  return cols;
}

// Matches columns by key, so the two grids may order them differently. The list must come from
// GridSelSharedCols for the same pair of grids, otherwise a key may have no target column.
void GridSelCopyCells(FlexGrid* src, int srcRow, FlexGrid* dst, int dstRow, const QList<int>& cols) {
  for (int c : cols) dst->SetTextMatrix(dstRow, dst->ColIndex(src->ColKey(c)), src->TextMatrix(srcRow, c));
}

// Takes a snapshot of the row indexes in selection order. Callers deselect, hide or remove rows
// while they loop, which would change what SelectedRow(i) returns.
QList<int> GridSelSelectedRows(FlexGrid* grid) {
  QList<int> rows;
  for (int i = 0; i < grid->SelectedRows(); ++i) rows << grid->SelectedRow(i);
  return rows;
}

// The new row's index is the old row count: with 5 rows, the count becomes 6 and 5 is returned.
int GridSelAppendRow(FlexGrid* grid) {
  grid->SetRows(grid->Rows() + 1);
  return grid->Rows() - 1;
}

// The text of the source cell of the key when the source has that column as a data column.
bool GridSelSrcText(FlexGrid* src, int row, const char* key, QString& text) {
  // On false the text is left untouched, so a caller reusing one string must test the result
  // before using it.
  const int col = src->ColIndex(QLatin1String(key));
  if (col <= 0) return false;
  text = src->TextMatrix(row, col);
  return true;
}

// A goods line from the master by code, with what the import row says of quantity, price and
// the free texts.
clsMtlPtr GridSelGoodsLine(FlexGrid* src, int row, const QString& code) {
  const GridCopyGoodsLinks& goods = GridCopyGoods();
  // Without an installed lookup, or when it finds nothing, a blank line object is used, so the
  // result is never null. Fields whose column the import grid lacks keep the value they had from
  // the master.
  clsMtlPtr line = goods.GetMtlByCode ? goods.GetMtlByCode(code) : nullptr;
  if (!line) line = std::make_shared<clsMtl>();
  QString text;
  if (GridSelSrcText(src, row, "Amount", text)) line->SetAmount(vb::Val(text));
  if (GridSelSrcText(src, row, "Price", text)) line->UpdatePrice(vb::Val(text));
  if (GridSelSrcText(src, row, "Remark", text)) line->Remark = text;
  if (GridSelSrcText(src, row, "Memos", text)) line->Memos = text;
  if (GridSelSrcText(src, row, "XQDate", text)) line->XQDate = text;
  if (GridSelSrcText(src, row, "CusText1", text)) line->CusText1 = text;
  if (GridSelSrcText(src, row, "CusText2", text)) line->CusText2 = text;
  return line;
}

// Level 0 rows never count, even without children. Below that, an ordinary row is a leaf, and a
// subtotal row is one only when its node has no children.
bool GridSelIsLeafBelowTop(FlexGrid* grid, int row) {
  if (grid->RowOutlineLevel(row) == 0) return false;
  if (!grid->IsSubtotal(row)) return true;
  const FlexNode node = grid->GetNode(row);
  return node.IsNull() || node.Children() == 0;
}

}  // namespace gridsel_detail

using namespace gridsel_detail;

double CellNumber(const QString& text) {
  // A text that is wholly a number (the grid's own texts, a typed number in any of its forms)
  // reads whole: an exponent is part of it.
  double whole = 0;
  if (Decimal::ReadWhole(text, &whole) == Decimal::Typed::Number) return whole;
  // Scans the longest leading number out of mixed text. "1,234.5kg" collects "1234.5" and stops at
  // the k, giving 1234.5; "1.2.3" stops at the second point and gives 1.2.
  QString clean;
  int i = 0;
  const int n = text.size();
  while (i < n && text.at(i).isSpace()) ++i;
  // A sign counts only as the first character after leading spaces, directly before the number; "-
  // 5" collects just the sign and ends as 0.
  if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) clean += text.at(i++);
  bool point = false;
  bool digits = false;
  for (; i < n; ++i) {
    const QChar c = text.at(i);
    if (GridSelIsDigit(c)) {
      clean += c;
      digits = true;
    } else if (c == QLatin1Char('.') && !point) {
      clean += c;
      point = true;
    } else if (c == QLatin1Char(',') && digits && !point && i + 1 < n && GridSelIsDigit(text.at(i + 1))) {
      // A comma is skipped only between digits before the decimal point. In "12,x" or "1.5,3" it
      // ends the number, leaving 12 and 1.5. Group length is not checked.
      continue;
    } else {
      break;
    }
  }
  bool ok = false;
  const double v = clean.toDouble(&ok);
  // Conversion fails when nothing usable was collected, such as empty text, a lone sign or a lone
  // point; these count as 0.
  return ok ? v : 0;
}

// True means the text was refused and the user has already been told, so the caller only has to
// keep the old value or stay in the field. Empty text is accepted.
bool RefuseOutOfRangeNumber(const QString& text, Decimal::Column column) {
  double v = 0;
  const Decimal::Typed read = Decimal::ReadTyped(text, column, &v);
  if (read == Decimal::Typed::Number || read == Decimal::Typed::Empty) return false;
  MsgBox(TypedNumberRefusal(text, read), vbOKOnly | vbExclamation);
  return true;
}

// Every reading other than NotNumber gets the out-of-range text, so call this only for readings
// that were refused. The quoted input is cut to 50 characters to keep the message short.
QString TypedNumberRefusal(const QString& text, Decimal::Typed read) {
  const QString shown = vb::Trim(text).left(50);
  if (read == Decimal::Typed::NotNumber) return QStringLiteral("[%1]不是数字，请重新输入！").arg(shown);
  return QStringLiteral("数字[%1]超出范围，请重新输入！").arg(shown);
}

void GridSelectAll(QWidget* control) {
  ResumeNext([&] {
    if (auto* grid = qobject_cast<FlexGrid*>(control)) {
      if (!grid->AllowSelection()) return;
      // Without data rows or columns the range would end before it starts: with one fixed row and
      // one row in all, it would run from row 1 to row 0.
      if (grid->Rows() <= grid->FixedRows() || grid->Cols() <= grid->FixedCols()) return;
      grid->Select(grid->FixedRows(), grid->FixedCols(), grid->Rows() - 1, grid->Cols() - 1);
      // A list-box grid counts only its selected flags as its selection.
      if (grid->SelectionMode() == flexSelectionListBox)
        for (int r = grid->FixedRows(); r < grid->Rows(); ++r) grid->SetIsSelected(r, true);
    } else if (auto* line = qobject_cast<QLineEdit*>(control)) {
      line->selectAll();
    } else if (auto* text = qobject_cast<QTextEdit*>(control)) {
      text->selectAll();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
      plain->selectAll();
    }
  });
}

void GridSelChildRows(FlexGrid* grid, bool bSel) {
  if (!grid) return;
  QList<int> rows;
  ResumeNext([&] { rows = GridSelSelectedRows(grid); });
  // Works from the snapshot because each call changes selection flags; rows selected along the way
  // are not visited again as starting points.
  for (int row : rows) GridSelNodeChildren(grid, row, bSel);
}

// Sets the flag on every descendant by recursion, but not on lRow itself. Rows that are not
// subtotals, and nodes without children, end the descent.
void GridSelNodeChildren(FlexGrid* grid, qint32 lRow, bool bSel) {
  if (!grid) return;
  ResumeNext([&] {
    if (!grid->IsSubtotal(lRow)) return;
    const FlexNode node = grid->GetNode(lRow);
    if (node.IsNull() || node.Children() < 1) return;
    for (FlexNode child = node.GetNode(flexNTFirstChild); !child.IsNull();
         child = child.GetNode(flexNTNextSibling)) {
      grid->SetIsSelected(child.Row(), bSel);
      GridSelNodeChildren(grid, child.Row(), bSel);
    }
  });
}

void SelectGridByCol(FlexGrid* grid, const QString& strCmd, const QString& strKey) {
  if (!grid) return;
  ErrorTrap(QStringLiteral("mdlGridEx"), QStringLiteral("SelectGridByCol"), [&] {
    const int col = grid->ColIndex(strKey);
    // Raised before the loop, so an unknown key leaves every cell as it was.
    if (col < 0) RaiseError(VbErr::BadIndex, QStringLiteral("Subscript out of range: ") + strKey);
    // Commands are compared in lower case; one that matches no branch changes nothing.
    const QString cmd = strCmd.toLower();
    const QString yes = vb::CStr(QVariant(true));
    const QString no = vb::CStr(QVariant(false));
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
      if (cmd == QLatin1String("selall")) {
        grid->SetTextMatrix(r, col, yes);
      } else if (cmd == QLatin1String("unselall")) {
        grid->SetTextMatrix(r, col, no);
      } else if (cmd == QLatin1String("unsel")) {
        bool ok = true;
        const bool v = vb::CBool(QVariant(grid->TextMatrix(r, col)), &ok);
        // "unsel" inverts each cell, so its present text must convert to a Boolean. A cell that
        // does not ends the pass, and the rows above it stay inverted.
        if (!ok) RaiseError(VbErr::TypeMismatch, QStringLiteral("Type mismatch"));
        grid->SetTextMatrix(r, col, v ? no : yes);
      }
    }
  });
}

// Leaves subtotal rows out, so they are not added on top of their own lines: lines of 10 and 20
// with a subtotal of 30 give 30.
double GetGridColSum(FlexGrid* grid, const QString& strKey) { return GridSelColSum(grid, strKey, false); }

// Counts subtotal rows like any other; the same 10, 20 and 30 give 60 here. Use it only where
// subtotal rows carry values of their own.
double GetGridColSumAll(FlexGrid* grid, const QString& strKey) { return GridSelColSum(grid, strKey, true); }

void GridKeyPressClear(QWidget* control, qint32 keyCode, qint32 shift) {
  auto* grid = qobject_cast<FlexGrid*>(control);
  if (!grid) return;
  // Backspace (8) works with any shift state, Delete (46) only without a modifier; other keys pass
  // untouched.
  if (keyCode != 8 && !(keyCode == 46 && shift == 0)) return;
  ResumeNext([&] {
    if (grid->EditCell()) grid->SetEditText(QString());
  });
}

GridCopyGoodsLinks& GridCopyGoods() {
  // One shared set for the whole program, returned by reference so that the functions can be
  // installed through it. Entries may be empty, so each is tested before it is called.
  static GridCopyGoodsLinks links;
  return links;
}

void GridCopySrcToDst(FlexGrid* grdSrc, FlexGrid* grdDst, bool bMtlMode, const QString& strIDTable,
                      qint32 lObjID, qint32 lInsertMode, bool bCheckDup) {
  if (!grdSrc || !grdDst) return;
  ErrorTrap(kGridSelCopySource, QStringLiteral("GridCopySrcToDst"), [&] {
    const QList<int> cols = GridSelSharedCols(grdSrc, grdDst);
    if (grdSrc->SelectedRows() <= 0) return;
    // Fixed before the loop, because refused rows are deselected inside it.
    const QList<int> rows = GridSelSelectedRows(grdSrc);

    qint32 nextID = -1;
    if (!strIDTable.isEmpty()) {
      if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("没有数据库连接"));
      // New IDs start below both zero and the table's smallest ID and count down: a minimum of 5
      // gives -1, -2 and so on, a minimum of -3 gives -4. They therefore cannot equal a stored ID.
      nextID = qMin(mdlIndex::GetMinID(*gSys.DB, strIDTable), 0) - 1;
    }

    const GridCopyGoodsLinks& goods = GridCopyGoods();
    int codeCol = grdSrc->ColIndex(QStringLiteral("CLCode"));
    if (codeCol < 0) codeCol = grdSrc->ColIndex(QStringLiteral("Code"));
    const int dstCodeCol = grdDst->ColIndex(QStringLiteral("Code"));
    QStringList missing, duplicates;
    int imported = 0;
    for (int s : rows) {
      QString code;
      // When the source has neither code column, code stays empty and both the existence and the
      // duplicate check are skipped.
      if (codeCol > 0) {
        code = grdSrc->TextMatrix(s, codeCol).trimmed();
        code.remove(QLatin1Char('\r'));
        code.remove(QLatin1Char('\n'));
        // With no existence check installed, every row that comes here is treated as unknown and
        // not imported.
        if (!goods.IsExistMtlCode || !goods.IsExistMtlCode(code)) {
          grdSrc->SetIsSelected(s, false);
          grdSrc->SetCell(flexcpBackColor, s, grdSrc->Col(), 255);
          missing << code;
          continue;
        }
        // Searches the destination as it stands now, so rows added earlier in this run count as
        // well. Unlike an unknown code, a duplicate leaves the source row's selection and colour
        // alone.
        if (bCheckDup && dstCodeCol >= 0 && grdDst->FindRow(code, -1, dstCodeCol, false) >= 0) {
          duplicates << code;
          continue;
        }
      }

      // The row is created only after both checks, so a refused source row leaves no empty row
      // behind.
      const int row = lInsertMode < 1 ? GridSelAppendRow(grdDst) : NewGridRow(grdDst, false);
      clsMtlPtr line;
      if (bMtlMode) {
        line = GridSelGoodsLine(grdSrc, s, code);
        if (goods.UpdateMtlToGrid) goods.UpdateMtlToGrid(grdDst, line, row);
      } else {
        line = std::make_shared<clsMtl>();
        // The cells must be copied before the ID is written, since a shared ID column would
        // otherwise overwrite the new ID with the source's. The line object is filled from the row
        // last, when the row is complete.
        GridSelCopyCells(grdSrc, s, grdDst, row, cols);
        if (!strIDTable.isEmpty()) {
          line->ObjID = lObjID;
          line->ID = nextID--;
        } else {
          line->ID = -1;
        }
        if (const int idCol = grdDst->ColIndex(QStringLiteral("ID")); idCol >= 0)
          grdDst->SetTextMatrix(row, idCol, QString::number(line->ID));
        if (goods.UpdateGridRowToMtl) goods.UpdateGridRowToMtl(grdDst, row, line.get());
      }
      // The row data holds the shared pointer, which keeps the line object alive after this loop
      // pass ends.
      grdDst->SetRowData(row, QVariant::fromValue(line));
      ++imported;
    }

    // The summary appears even when nothing was imported, with the refused codes listed by reason.
    QString msg = QStringLiteral("成功导入") + QString::number(imported) + QStringLiteral("条记录!");
    if (!missing.isEmpty())
      msg += QChar(13) + QStringLiteral("以下编码 ") + missing.join(QLatin1Char(',')) +
             QStringLiteral(" 在系统中的基本商品资料不存在，无法导入!");
    if (!duplicates.isEmpty())
      msg += QChar(13) + QStringLiteral("以下编码 ") + duplicates.join(QLatin1Char(',')) +
             QStringLiteral(" 已经存在，不能重复导入!");
    MsgBox(msg, vbInformation);
  });
}

void GridSelSrcToDst(FlexGrid* grdSrc, FlexGrid* grdDst, bool bAll, bool bRemove) {
  if (!grdSrc || !grdDst) return;
  ErrorTrap(kGridSelCopySource, QStringLiteral("GridSelSrcToDst"), [&] {
    const QList<int> cols = GridSelSharedCols(grdSrc, grdDst);
    if (grdSrc->SelectedRows() <= 0) return;
    const QList<int> rows = GridSelSelectedRows(grdSrc);
    const int srcCodeCol = grdSrc->ColIndex(QStringLiteral("Code"));
    // The source must have a Code column, as it is the key for finding rows already taken over;
    // the destination may lack one, and then no row counts as present.
    if (srcCodeCol < 0) RaiseError(VbErr::BadIndex, QStringLiteral("Subscript out of range: Code"));
    const int dstCodeCol = grdDst->ColIndex(QStringLiteral("Code"));
    // Runs from the last selected row to the first so that RemoveItem does not shift indexes still
    // to come. With rows 3 and 5, removing 3 first would turn 5 into 4.
    for (int i = rows.size() - 1; i >= 0; --i) {
      const int s = rows.at(i);
      const QString code = grdSrc->TextMatrix(s, srcCodeCol);
      const int found = dstCodeCol < 0 ? -1 : grdDst->FindRow(code, -1, dstCodeCol, false);
      // A code already in the destination is shown again instead of being added twice. This comes
      // before the leaf test, so it applies whatever bAll says.
      if (found >= 0) {
        grdDst->SetRowHidden(found, false);
        if (bRemove) grdSrc->RemoveItem(s);
        continue;
      }
      // Without bAll, top-level rows and nodes with children are passed over, so only the lowest
      // entries are taken.
      if (!bAll && !GridSelIsLeafBelowTop(grdSrc, s)) continue;
      const int row = GridSelAppendRow(grdDst);
      GridSelCopyCells(grdSrc, s, grdDst, row, cols);
      // Remembers the source row's index as cell data of column 1, which the two-grid
      // GridSelSrcToDst uses to show that row again.
      grdDst->SetCell(flexcpData, row, 1, s);
      // Hiding instead of removing keeps the source's row indexes unchanged, which the remembered
      // index depends on; do not sort or delete rows there while it is in use.
      if (bRemove)
        grdSrc->RemoveItem(s);
      else
        grdSrc->SetRowHidden(s, true);
    }
  });
}

}  // namespace mdlGridEx
