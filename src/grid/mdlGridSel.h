#pragma once
// Selection, sums, key clearing and row copies that work on any data grid: select everything,
// carry a selection down an outline, tick a check column, sum a column, clear a cell from the
// keyboard, copy chosen goods rows into a bill's lines, move chosen rows of an outline list
// into another grid. Cells are addressed by column key; fixed rows and columns are never data.
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

#include "common/Decimal.h"

class FlexGrid;
class QWidget;
class clsMtl;
using clsMtlPtr = std::shared_ptr<clsMtl>;

namespace mdlGridEx {

// The number a cell's text stands for: a text that is wholly a number reads whole
// (Decimal::ReadWhole: exponent, separators, full-width forms); any other text its leading
// number, thousands separators between digits of the whole part left out; 0 when the text
// starts with no number.
double CellNumber(const QString& text);
// A number a person typed into a number cell or field, before anything takes it: a text that is
// not wholly a number ("NaN", "12abc") or one the cell's column does not keep
// ("12345678901234567890" in a figure, "1e400" anywhere) is refused with a message and nothing
// is taken; an empty text is 0 and passes. True when it was refused. What passes, CellNumber
// reads as typed. The message (TypedNumberRefusal) tells a text that is no number from a number
// out of range.
bool RefuseOutOfRangeNumber(const QString& text, Decimal::Column column = Decimal::Column::Figure);
// What the user is told of a typed text ReadTyped did not take: "[12abc]不是数字，请重新输入！"
// for one that is no number at all, "数字[1e400]超出范围，请重新输入！" for a number the column
// does not keep. The text is shown trimmed, its first 50 characters.
QString TypedNumberRefusal(const QString& text, Decimal::Typed read);

// A grid that allows selection and has data rows: every data cell selected (in list-box
// selection mode every data row's selected flag set as well). A text box: its whole text. Any
// other control: nothing.
void GridSelectAll(QWidget* control);

// Every descendant of each selected outline node row takes the selected flag bSel.
void GridSelChildRows(FlexGrid* grid, bool bSel);
// Every descendant of the outline node row lRow takes the selected flag bSel; nothing for a row
// that is no node or has no children.
void GridSelNodeChildren(FlexGrid* grid, qint32 lRow, bool bSel);

// The check column of the key on every data row: "selall" ticks, "unselall" clears, "unsel"
// turns each cell round (command compared in lower case; others change nothing). A cell that
// holds no Boolean ends the walk and is logged.
void SelectGridByCol(FlexGrid* grid, const QString& strCmd, const QString& strKey);

// Sum of the column of the key over the data rows, outline node (subtotal) rows left out; 0
// when the grid has no such column.
double GetGridColSum(FlexGrid* grid, const QString& strKey);
// As GetGridColSum with the subtotal rows counted.
double GetGridColSumAll(FlexGrid* grid, const QString& strKey);

// From a grid's key-down: Backspace (8), or Delete (46) without Shift, Ctrl or Alt (shift 0),
// opens the current cell's editor with an empty text. Other keys and controls: nothing.
void GridKeyPressClear(QWidget* control, qint32 keyCode, qint32 shift);

// The goods services GridCopySrcToDst needs of the folders above the grid engine, registered
// at start-up by the goods module.
struct GridCopyGoodsLinks {
  std::function<bool(const QString& code)> IsExistMtlCode;
  // A goods line read by its code; null when there is none.
  std::function<clsMtlPtr(const QString& code)> GetMtlByCode;
  std::function<void(FlexGrid* grid, const clsMtlPtr& mtl, qint32 row)> UpdateMtlToGrid;
  std::function<void(FlexGrid* grid, qint32 row, clsMtl* mtl)> UpdateGridRowToMtl;
};
GridCopyGoodsLinks& GridCopyGoods();

// Copies the selected rows of an import grid into a bill's line grid, each as a goods line:
// with bMtlMode read from the goods master by code (quantity, price, remark ... from the
// source's columns of those keys), otherwise copied column by column by key with temporary
// IDs (below the smallest ID of strIDTable, ObjID lObjID; -1 without a table). Codes without a
// goods master row are refused (the source row unselected and painted red), and with
// bCheckDup codes already on the lines. lInsertMode above 0 inserts at the current row instead
// of appending. Ends with a message of the count and the refused codes.
void GridCopySrcToDst(FlexGrid* grdSrc, FlexGrid* grdDst, bool bMtlMode, const QString& strIDTable,
                      qint32 lObjID, qint32 lInsertMode, bool bCheckDup);

// Moves the selected rows of an outline list (from the last selected to the first) into
// another grid by column key: a row whose "Code" the destination lacks is appended when it is
// a leaf below the top level, or any row with bAll; the new row's cell data in column 1 keeps
// the source row. The source row is then removed (bRemove) or hidden. A code already there
// shows its destination row again (and with bRemove removes the source row).
void GridSelSrcToDst(FlexGrid* grdSrc, FlexGrid* grdDst, bool bAll, bool bRemove);

}  // namespace mdlGridEx
