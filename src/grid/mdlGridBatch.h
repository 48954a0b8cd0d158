#pragma once
// Batch edit: one column of all selected rows of a list grid set to one value, chosen in the
// general input dialog, in the grid and in the rows' table (one UPDATE per row); and its
// variant for a bill's line grid, which changes the rows' goods lines instead of a table.
#include <QString>
#include <QtGlobal>

class DataLink;
class FlexGrid;

namespace mdlGridEx {

// Offers the grid's columns and a value list in dlgInput and sets the chosen column of every
// selected row to the chosen value. A value that does not fit the field (a number field, a date
// field, a yes/no field) is refused with a message before any row changes; a row whose UPDATE
// fails gets its old text back, and the user is told how many rows were not saved.
// strGroupTable lists the group names when "GroupID" is chosen. The rows are written to db
// (none: gSys.DB), the database the grid's rows come from.
void GridBatchEdit(FlexGrid* grid, const QString& strTable, const QString& strGroupTable, DataLink* db = nullptr);

// The bill-line variant: the chosen value goes into the cells of the selected rows and from
// there into each row's goods line; nothing is written to the database here.
void GridBatchEditMtl(FlexGrid* grid, qint32 lGridType);

}  // namespace mdlGridEx
