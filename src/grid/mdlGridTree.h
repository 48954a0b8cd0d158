#pragma once
// Tree grids: category tables (rows linked by ID and ParentID) and lists whose rows have
// parents, shown as outline trees inside an ordinary prepared grid. Every row added here is an
// outline node carrying its record's ID as row data.
//
// Category levels are read lazily: every loaded category gets a placeholder child (a 2-twip
// node row with no text) whose row data says what expanding it must load:
//   -2  sub-categories exist (LoadGridIndex loads them),
//   -1  none exist (the owning window may load the category's items with LoadGridChild).
// The owning window handles the grid's AfterCollapse signal and calls the loader for the node
// that was opened; the loader removes the placeholder and adds the rows. A node without a
// placeholder is fully loaded: loading it again does nothing.
//
// A tree load already running on a grid (it lets timers run between records) makes another
// tree load on the same grid return at once.
#include <QIcon>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include "platform/ui/FlexGrid.h"

class DataLink;
class Recordset;

namespace mdlGridEx {

// Row data of the placeholder rows.
inline constexpr qint32 kTreeNoSubLevel = -1;   // leaf category: items may be loaded
inline constexpr qint32 kTreeHasSubLevel = -2;  // sub-categories to load

// Loads one level of the category table: with a null node its top level ("ParentID= 0",
// each row inserted at the first data row, above any rows the grid holds, so in reverse order
// of the query), otherwise the children of the node (in query order). Each loaded row starts collapsed with its placeholder. The tree is drawn in
// column 1.
void LoadGridIndex(FlexGrid* grid, DataLink* db, const QString& strTable,
                   const FlexNode& node = FlexNode());

// Loads the rows of the item table whose parent-key column equals the node's row data, in
// OrderNo order, as leaf children of the node, in place of its -1 placeholder. strWhere, when
// not empty, is a further SQL condition written by the calling code. With a null node, or
// when the node's first child is not a -1 placeholder, nothing is loaded.
void LoadGridChild(FlexGrid* grid, DataLink* db, const QString& strTable, const FlexNode& node,
                   const QString& strParentKey, const QString& strWhere);

// Rebuilds the grid from the recordset (page lPage of lPageSize records when lPageSize is
// above 0, pages counted from 1) as a two-level outline: records without parent at level 0,
// records with a parent at level 1 directly below the parent's row, so a parent's children
// show in reverse order of the recordset (a parent that is not among the rows is read from
// strTable of the current data file and shown at level 0, its child then left where it is), the children of records flagged HasChild = 1 appended as loaded with strSQL
// narrowed to "<strParentKey> = <the record's strKey value>". vCollapsed 1 leaves the
// top-level nodes collapsed, any other value expanded. The tree is drawn in the column keyed
// "Code". strSQL is not changed.
void LoadGridIndexEx(const QVariant& vCollapsed, const QString& strTable, FlexGrid* grid,
                     DataLink* db, Recordset* rs, const QString& strSQL,
                     const QString& strParentKey, const QString& strKey, qint32 lPage,
                     qint32 lPageSize);

// Opens strSQL on db and loads it with LoadGridIndexEx (expanded, no paging); children of
// HasChild records come from strChildSQL. A query that cannot be opened is logged and leaves
// the grid without data rows.
void LoadGridIndexBySQL(const QString& strTable, FlexGrid* grid, DataLink* db,
                        const QString& strSQL, const QString& strChildSQL,
                        const QString& strParentKey, const QString& strKey);

// The child query of LoadGridIndexEx: strSQL with "<strParentKey> = <strKeyLiteral>" added to
// its WHERE clause (or as one), before its ORDER BY. Keywords are found as SQL words outside
// literals, names and parentheses, without regard to case; the rest of the text is kept as
// written. strKeyLiteral must already be an SQL literal (a number, or a quoted text).
QString BuildTreeChildSql(const QString& strSQL, const QString& strParentKey,
                          const QString& strKeyLiteral);

// strSQL with the condition strCond added to its WHERE clause (or as one), before its ORDER BY,
// by the same rules; strCond is written as given.
QString AddSqlCondition(const QString& strSQL, const QString& strCond);

// Collapses (vCollapsed 1) or expands (any other value) every top-level node.
void GridExpandCollapsedGrid(const QVariant& vCollapsed, FlexGrid* grid);

// Removes the top-level nodes that have no children, then writes each data row's index into
// column 0.
void GridDelNoChild(FlexGrid* grid);

// The shared tree icons of the list grids: a folder for top-level rows, a document below.
QIcon GridTreeIcon(bool topLevel);

}  // namespace mdlGridEx
