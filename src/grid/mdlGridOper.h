#pragma once
// Operation columns (clickable links and row buttons that are not data) and the JSON text in
// which small grids keep their rows. Operation cells carry the cell data "oper", which is how
// the JSON writer tells them from data.
#include <QString>

class FlexGrid;

namespace mdlGridEx {

// The cell data that marks an operation cell (and the column data of an added operation
// column).
inline const QString kOperMark = QStringLiteral("oper");

// "通过" / "不通过" links in columns "operpass" and "opernopass" at the front of the data
// columns. Adds nothing when the grid has "operpass" or "operexec" already; paints every data
// row either way.
void GridAddOperAuthCol(FlexGrid* grid);
// An "执行" link in column "operexec".
void GridAddOperExecCol(FlexGrid* grid);
// A "成本情况" link in column "opergcjd", headed "成本查看" in every fixed row.
void GridAddOperCostCol(FlexGrid* grid);
// Delete / move-up / move-down buttons in columns "delete", "moveup" and "movedown".
void GridAddOperMoveCol(FlexGrid* grid);

// Appends the rows of a JSON array of objects (members named by column key) to a prepared
// grid; each new row is an outline node. Empty or unparsable text adds nothing.
void LoadGridByJson(FlexGrid* grid, const QString& strJson);

// The data rows as a JSON array of objects, one member per data column (by key, first column
// wins on a repeated key), operation cells left out; "[]" without data rows.
QString GetGridJson(FlexGrid* grid);

}  // namespace mdlGridEx
