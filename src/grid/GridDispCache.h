#pragma once
// Grid definitions (GridList/GridDisp) and their process-wide cache.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>

class clsGridDisp;
class FlexGrid;

using clsGridDispPtr = std::shared_ptr<clsGridDisp>;

// A dictionary from text keys to definitions. The key of a grid type is GridDispKey(type):
// its decimal number followed by "K" ("12K").
class GridDispDictionary {
 public:
  bool Exists(const QString& key) const { return mItems.contains(key); }
  // The definition under the key; nullptr when there is none.
  clsGridDispPtr Item(const QString& key) const { return mItems.value(key); }
  // Error 457 when the key is already there.
  void Add(const QString& key, const clsGridDispPtr& item);
  // Error 32811 when the key is not there.
  void Remove(const QString& key);
  void RemoveAll() { mItems.clear(); }
  qint32 Count() const { return qint32(mItems.size()); }
  QStringList Keys() const { return mItems.keys(); }

 private:
  QHash<QString, clsGridDispPtr> mItems;
};

// The one cache of grid definitions, filled at start-up and completed as grids are prepared.
extern GridDispDictionary GridDispCache;

// "12K" for grid type 12: the form every reader and writer of the cache uses.
QString GridDispKey(qint32 lGridType);

namespace mdlGridEx {

// Start-up: one definition per GridList row of the running module's grid lists (or of every
// module when gSoftID is 0) with its grid-wide settings; the columns are read when a grid of
// the type is first prepared.
void InitGridDispFromDB();

// Rebuilds the cached definition of a grid type from gDbSys and lays the grid out again by it.
// Grid type 0 does nothing.
void ReloadGridDisp(FlexGrid* grid, qint32 lGridType, qint32 lMsgID);

// Writes the widths of the grid's columns to GridDisp of the grid type, then reloads the
// definition. Grid type 0 or no grid does nothing.
void SaveGridColWidths(FlexGrid* grid, qint32 lGridType);

// " Order By " and the grid type's sorted columns (GridDisp.SqlNo > 0, in SqlNo order, each
// with its SortMode), each preceded by strPrefix and "." when a prefix is given. Without
// sorted columns: " Order By ID" (or strPrefix + ".ID") when bDftByID, else "".
QString BuildGridOrderBy(qint32 lGridType, bool bDftByID, const QString& strPrefix = {});

// Empties the cache (tests start from a clean process state with it).
void ResetGridDispCache();

// The module list of StrGridListIndex ("0,17") as it goes into "In (...)": only the entries
// that are numbers, so the configuration text cannot change the statement.
QString GridListModulesForSql(const QString& strIndex);

// Hands the cache's load and reset and the layout copy (mdlGridStyle.h) to system start-up,
// reset and the default-layout import (system/GridDispLink.h); the program does it once at
// start-up.
void InstallGridDispLink();

}  // namespace mdlGridEx
