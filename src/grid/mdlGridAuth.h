#pragma once
// Columns added at run time to prepared grids: the approval columns of a record list (keyed
// with a leading "@") and the size columns of a goods-line grid.
#include <QList>
#include <QMap>
#include <QString>
#include <QtGlobal>

class FlexGrid;

// One size of a size group: key = the size's ID followed by "K" ("12K"), code and name.
struct SizeGroupItem {
  QString Key;
  QString Code;
  QString Name;
};

// The size groups of the goods, keyed by the group's ID followed by "K", each with its sizes
// in the group's order. Filled after login by the code that reads the size groups.
extern QMap<QString, QList<SizeGroupItem>> SizeGroupDict;

namespace mdlGridEx {

// Adds the approval columns directly after the fixed column: with lAuthState 1 "@IsLock"
// (hidden), "@AuthPass", "@AuthNoPass", "@AuthNote"; otherwise "@IsLock", "@AuthSubmit".
// Does not look for columns already there. Errors end it and go to the error log.
void GridAddAuthCols(FlexGrid* grid, qint32 lAuthState);

// Shows or hides "@AuthSubmit" when the grid has it; otherwise nothing.
void GridHideAuthSubmit(FlexGrid* grid, bool bHidden);

// Hides the size columns shown so far and shows (adding the missing ones directly before
// "SizeEx", in the group's order) those of the size group. A group SizeGroupDict does not
// hold changes nothing. bNoCaption: the total grid, whose row 0 holds totals.
void GridUpdateSizeColList(qint32 lSizeGroupID, FlexGrid* grid, bool bNoCaption);

}  // namespace mdlGridEx
