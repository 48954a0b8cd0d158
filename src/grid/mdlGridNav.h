#pragma once
// Enter-key navigation in editable grids and row marks.
//
// Enter follows the user option KeyEnter: 0 goods code -> quantity -> next line, 1 goods code
// -> quantity -> unit price -> next line, 2 one cell to the right, 3 nowhere. Bill-line columns
// are known by their keys CLCode, Amount and CJPrice (exact case).
//
// A mark is the record's MarkF field (1 marked) shown as the mark picture in column 0 of its
// row; moving between marks looks only at the pictures.
#include <QString>
#include <QtGlobal>

class DataLink;
class FlexGrid;

namespace mdlGridEx {

// Moves the cursor as the Enter key does in the given mode (0 to 3; other values do nothing).
void GridKeyEnter(FlexGrid* grid, qint32 lMode);

// Turns the mark of every selected row over, in the table (MarkF) and in the grid. An empty
// table name stands for the grid's Tag. A table without MarkF is never changed.
void GridMarkRow(FlexGrid* grid, DataLink* db, const QString& strTable);

// Clears every mark of the table (also of records the grid does not show) and then every mark
// picture of the grid. An empty grid leaves the table alone; when the table cannot be updated
// (logged) the pictures stay.
void GridClearMarks(FlexGrid* grid, DataLink* db, const QString& strTable);

// Makes the nearest marked row above (1) or below (2) the current row current.
void GridGotoMark(FlexGrid* grid, qint32 lDirection);

// True when column 0 of the row shows a picture (the row mark).
bool GridRowHasMark(FlexGrid* grid, qint32 lRow);

}  // namespace mdlGridEx
