#pragma once
// Preparing grids for a grid type, loading rows into them, sub-totals and totals.
// Row model: column 0 is the only fixed column and holds row numbers from 1 at the first data
// row; data columns are found by their key (GridDisp.Key); cells hold text; the grid's Tag
// holds its grid type.
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include "platform/db/Recordset.h"

class DataLink;
class FlexGrid;
class QLabel;

namespace mdlGridEx {

// ---- preparing -----------------------------------------------------------------------------

// Lays the grid out for the grid type (the cached definition, completed from the
// configuration file on first use), sets its Tag to the grid type and hides the cost and
// secret columns the user may not see. With bCaption the grid is cut to its header rows and
// the captions are written; without, its rows stay. Grid type 0 does nothing.
void PrepareGrid(FlexGrid* grid, qint32 lGridType, bool bCaption, qint32 lMsgID);

// Hides the column with the key and the column "SumCost" when the user is refused cost
// prices (operation 6 of rights item 1245).
void HideCostColumns(FlexGrid* grid, const QString& strKey);

// Hides the columns listed in the data-file parameter "fieldcrypt<grid type>" ("Key|Key|")
// when the user is refused secret fields (operation 11 of the rights item).
void HideCryptColumns(FlexGrid* grid, qint32 lGridType, qint32 lMsgID);

// Sets the built-in drop-down lists of well-known column keys ("sex", "checkflag" ...); with
// bEditItem the lists end in an "编辑..." entry. The second argument is not used.
void InitGridComboList(FlexGrid* grid, const QVariant& unused, bool bEditItem);

// Forgets the lookup lists' drop-down texts (they are read again from the current data file on
// the next InitGridComboList); for the code that opens a data file or edits the lists.
void ResetGridComboLists();
// False when the current data file has no lookup list (Pub_TypeList) of that code, in any case
// of its letters, as read with the lookup lists above (once per data file, again after
// ResetGridComboLists); true when it has one, or when the lists could not be read.
bool MayHaveTypeList(const QString& code);

// The look of a grid that is a field of a field panel: editable in place, word wrap, rows at
// least 300 twips high.
void InitGridStyle(FlexGrid* grid);

// ---- loading rows --------------------------------------------------------------------------

// Opens the query on db and loads its rows (LoadGridByRs). A query that fails is logged with
// "[数据库应该升级]" and the SQL; with bClear the old rows are removed all the same, so they
// are not taken for the query's result. False when the query or the load failed: the caller
// tells the user, since an empty grid would look like an empty result.
bool LoadGridBySQL(FlexGrid* grid, DataLink* db, const QString& strSQL, bool bClear = true,
                   qint32 lLevel = 0, bool bNode = false);

// Loads the recordset's rows (from its first record, or from the page when lPageSize is not
// 0) into the columns whose keys are fields of it. lInsertPos above 0 inserts the rows below
// the grid's current row instead of appending them. The recordset is left at its end. False
// when the rows could not be loaded.
bool LoadGridByRs(FlexGrid* grid, Recordset* rs, bool bClear = true, qint32 lLevel = 0,
                  bool bNode = false, qint32 lInsertPos = 0, qint32 lPage = 0,
                  qint32 lPageSize = 0);

// One row per distinct value of the first data column's field, from the recordset's current
// position; the recordset is moved back to its first record at the end.
void LoadGridByRsEx(FlexGrid* grid, Recordset* rs, bool bClear = true);

// Inserts an empty row at the current row (after it with bBelow), makes it current and returns
// its index; 0 without a grid.
qint32 NewGridRow(FlexGrid* grid, bool bBelow);

// Writes the row numbers of all data rows into column 0.
void NumberGridRows(FlexGrid* grid);

// Column 0 is 125 twips per digit of the row count plus 125.
void FitRowNumberColumn(FlexGrid* grid);

// Computes the page count into lPageCount and writes "当前页[n]共[m]页：共[k]条记录" into the
// label (when one is given). lPageSize must be above 0.
void ShowPageInfo(Recordset* rs, qint32 lPageSize, qint32& lPageCount, qint32 lCurPage,
                  QLabel* label);
// The label text alone.
QString PageInfoText(qint32 lCurPage, qint32 lPageCount, long lRecordCount);

// ---- sub-totals and totals -----------------------------------------------------------------

// Loads the recordset (or one page of it) with optional "小计：" rows after each run of equal
// first-column values and an optional "合计：" row. True when rows were loaded and the load ran
// to its end; false after an error that ended it; an empty variant when nothing was loaded.
QVariant LoadGridByRsSum(FlexGrid* grid, Recordset* rs, bool bSubTotal, bool bTotal,
                         bool bClear, qint32 lMergeMode, qint32 lPage, qint32 lPageSize);

// Appends a "合计：" row summing the summable columns of the rows above (only the sub-total
// rows when bGroup). The recordset plays no part in the sums.
void AddGridTotalRowByRs(FlexGrid* grid, Recordset* rs, bool bGroup);

// As AddGridTotalRowByRs without the price columns; bNewRow false reuses the last row, which
// must then already be the total row.
void AddGridTotalRowEx(FlexGrid* grid, bool bGroup, bool bNewRow);

// Recomputes the grid's "合计：" row (appending one when the last row is not it).
void RefreshGridTotalRow(FlexGrid* grid);

// Writes the totals of the list grid's level-0 rows into row 0 of the totals grid (prepared
// for the same grid type), weighted by the StockIO column when there is one.
void AddGridTotalRow(FlexGrid* grdList, FlexGrid* grdTotal);

// The lowest non-fixed column that is not hidden; 0 when all are hidden.
qint32 FirstVisibleCol(FlexGrid* grid);

}  // namespace mdlGridEx
