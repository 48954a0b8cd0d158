/*
 * Keeps the process-wide dictionary of grid definitions current and turns a grid type's sort
 * columns into an Order By clause. The start-up fill reads GridList alone, so its entries hold
 * grid-wide settings without columns. A reload builds a new definition with columns, lays the grid
 * out by it and puts it in place of the cached one; saving column widths writes GridDisp first and
 * then goes through that reload. The sort list is read on first use and remembered on the cached
 * entry. Definitions are shared pointers, so a caller holding one keeps it alive after the cache
 * has replaced it.
 */
#include "grid/GridDispCache.h"

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "grid/GridRowValues.h"
#include "grid/clsGridDisp.h"
#include "grid/mdlGridEx.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "common/VbErrors.h"
#include "platform/ui/FlexGrid.h"
#include "system/SoftParm.h"
#include "system/SysGlobals.h"
#include "grid/mdlGridStyle.h"
#include "system/GridDispLink.h"

GridDispDictionary GridDispCache;

void GridDispDictionary::Add(const QString& key, const clsGridDispPtr& item) {
  // Checked first because QHash::insert would silently replace the value. InitGridDispFromDB
  // relies on this error to keep the first of two rows with the same grid type.
  if (mItems.contains(key))
    RaiseError(VbErr::KeyInUse, QStringLiteral("This key is already associated with an element of this "
                                   "collection"));
  mItems.insert(key, item);
}

void GridDispDictionary::Remove(const QString& key) {
  // QHash::remove tells whether the key was there. ReloadGridDisp passes over the error, so a type
  // that is not cached yet can be reloaded too.
  if (!mItems.remove(key))
    RaiseError(VbErr::DictionaryRemoveFailed, QStringLiteral("Method 'Remove' of object 'IDictionary' failed"));
}

QString GridDispKey(qint32 lGridType) { return QString::number(lGridType) + QLatin1Char('K'); }

namespace {

const QString kGridExSource = QStringLiteral("mdlGridEx");

// The grid type's sorted columns, without a table prefix: "Code Desc,Name," (each item
// followed by ","), or "" when none is sorted. False (and "") when the query fails.
bool ReadGridSortList(qint32 lGridType, QString* out) {
  QString list;
  bool read = false;
  ResumeNext([&] {
    if (!gDbSys) gridrow::RaiseNoObject();
    RecordsetPtr rs = gDbSys->OpenRs(QStringLiteral("Select * From GridDisp Where GridType=") +
                                     QString::number(lGridType) +
                                     QStringLiteral("  And SqlNo >0 Order By SqlNo"));
    // Leaves read false, so the caller does not mark the list as read and a later call queries
    // again.
    if (!rs) return;
    for (; !rs->Eof(); rs->MoveNext()) {
      QString item;
      // The continue still runs MoveNext in the loop header, so a row without a readable Key is
      // left out and the loop goes on.
      if (!ResumeNext([&] { item = gridrow::FieldText(*rs, QStringLiteral("Key")); })) continue;
      // A step of its own: without a SortMode the item stays the bare column name, which SQL sorts
      // ascending.
      ResumeNext([&] {
        const QString mode = gridrow::FieldText(*rs, QStringLiteral("SortMode"));
        if (!mode.isEmpty()) item += QLatin1Char(' ') + mode;
      });
      list += item + QLatin1Char(',');
    }
    rs->Close();
    // Set only once the whole loop has ended, so an error on the way is not taken for a complete
    // list.
    read = true;
  });
  *out = list;
  return read;
}

// The sort list with the table prefix put before every item.
QString PrefixGridSortList(const QString& list, const QString& prefix) {
  if (prefix.isEmpty()) return list;
  QString out;
  // With prefix "a", "Code Desc,Name," becomes "a.Code Desc,a.Name,". Skipping empty parts drops
  // the piece after the last comma, which would otherwise give a stray "a.,".
  for (const QString& item : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
    out += prefix + QLatin1Char('.') + item + QLatin1Char(',');
  return out;
}

}  // namespace

namespace mdlGridEx {

QString GridListModulesForSql(const QString& strIndex) {
  QStringList numbers;
  for (const QString& piece : strIndex.split(QLatin1Char(','))) {
    const QString t = piece.trimmed();
    bool ok = false;
    // The number is written back from the parsed integer, so no character of the configuration
    // text itself reaches the statement: "3,x,17" gives "3,17".
    const qint32 n = vb::IsNumeric(t) ? vb::CLng(t, &ok) : 0;
    if (ok) numbers << QString::number(n);
  }
  return numbers.join(QLatin1Char(','));
}

void InitGridDispFromDB() {
  const QString proc = QStringLiteral("InitGridDispFromDB");
  const SkipErrors skip{VbErr::BadIndex, VbErr::ItemNotFound};
  ErrorTrap(kGridExSource, proc, [&] {
    QString sql;
    if (gSoftID != 0)
      sql = QStringLiteral("Select * From GridList Where SoftID In (") +
            GridListModulesForSql(gSoft.StrGridListIndex) + QStringLiteral(") Order By GridType");
    else
      sql = QStringLiteral("Select * From GridList   Order By GridType");
    if (!gDbSys) gridrow::RaiseNoObject();
    RecordsetPtr rs = gDbSys->OpenRs(sql);
    // Turns a failed query into an error carrying the engine's message for the trap, before the
    // loop would use a null recordset.
    if (!rs) gridrow::RaiseQueryFailed(*gDbSys);
    for (; !rs->Eof(); rs->MoveNext()) {
      auto disp = std::make_shared<clsGridDisp>();
      ResumeNext(skip, [&] { disp->SetFixRows(gridrow::FieldNumber(*rs, QStringLiteral("FixRows"))); });
      ResumeNext(skip, [&] { disp->SetFrozeCols(gridrow::FieldNumber(*rs, QStringLiteral("FrozenCols"))); });
      ResumeNext(skip, [&] { disp->SetWordWrap(gridrow::FieldNumber(*rs, QStringLiteral("WordWrap"))); });
      ResumeNext(skip, [&] { disp->SetRowHeightMin(gridrow::FieldNumber(*rs, QStringLiteral("RowHeight"))); });
      if (gSys.CfgVer > 4)
        ResumeNext(skip, [&] { disp->SetFuncList(gridrow::FieldText(*rs, QStringLiteral("FuncList"))); });
      // An empty GridType counts as 0 and is stored under "0K".
      ResumeNext(skip, [&] {
        const qint32 gridType = gridrow::FieldNumber(*rs, QStringLiteral("GridType"));
        try {
          GridDispCache.Add(GridDispKey(gridType), disp);
        } catch (const VbError& e) {
          // A second row of the same grid type: the first one stays, the fill goes on.
          if (e.Number != VbErr::KeyInUse) throw;
          LogTrappedError(kGridExSource, proc, sql, e.Number,
                          e.Description + QStringLiteral(" [GridType=%1]").arg(gridType));
        }
      });
    }
    rs->Close();
  });
}

void ReloadGridDisp(FlexGrid* grid, qint32 lGridType, qint32 lMsgID) {
  if (lGridType == 0) return;
  const QString key = GridDispKey(lGridType);
  // Has to come before the Add below, which refuses a key that is still in use.
  ResumeNext([&] { GridDispCache.Remove(key); });
  auto disp = std::make_shared<clsGridDisp>();
  ResumeNext([&] { disp->CreatePage(lGridType); });
  // CreatePage reads neither the row height nor the word wrap. Both are taken from the grid here,
  // because UpdateGridDispEx writes the definition's values back to it.
  ResumeNext([&] {
    if (!grid) gridrow::RaiseNoObject();
    disp->SetRowHeightMin(grid->RowHeightMin());
  });
  ResumeNext([&] {
    if (!grid) gridrow::RaiseNoObject();
    disp->SetWordWrap(grid->WordWrap() ? 1 : 0);
  });
  ResumeNext([&] { disp->UpdateGridDispEx(grid); });
  ResumeNext([&] { GridDispCache.Add(key, disp); });
  // With the text empty and the flag off, the next BuildGridOrderBy reads the sort columns from
  // GridDisp again.
  disp->SearchSqlString.clear();
  disp->SortListRead = false;
  // Laying the grid out again took every column's hidden state from the definition: the
  // columns this user may not see are hidden again, as after preparing.
  ResumeNext([&] { mdlGridEx::HideCostColumns(grid, QStringLiteral("CostPrice")); });
  ResumeNext([&] { mdlGridEx::HideCryptColumns(grid, lGridType, lMsgID); });
}

void SaveGridColWidths(FlexGrid* grid, qint32 lGridType) {
  if (lGridType == 0 || !grid) return;
  ResumeNext([&] {
    if (!gDbSys) gridrow::RaiseNoObject();
    // One transaction for the whole grid; a statement that fails leaves its width as it was.
    TransScope trans(*gDbSys);
    // The fixed columns are row heads without a GridDisp row, so the loop starts after them.
    for (int col = grid->FixedCols(); col < grid->Cols(); ++col) {
      ResumeNext([&] {
        gDbSys->Execute(QStringLiteral("Update GridDisp Set Width =") +
                            QString::number(grid->ColWidth(col)) +
                            QStringLiteral(" Where Key =") + SqlStr(grid->ColKey(col)) +
                            QStringLiteral(" And GridType =") + QString::number(lGridType),
                        600);
      });
    }
    // Reached even when single updates failed, since their errors end in the inner ResumeNext.
    trans.Commit();
  });
  // Only the widths changed: the sort-column list read before still holds for the next list.
  const clsGridDispPtr before = GridDispCache.Item(GridDispKey(lGridType));
  ReloadGridDisp(grid, lGridType, 0);
  const clsGridDispPtr after = GridDispCache.Item(GridDispKey(lGridType));
  // The reload took the old entry out of the cache, but this pointer keeps it alive long enough to
  // carry its sort list over.
  if (before && after && before != after) {
    after->SearchSqlString = before->SearchSqlString;
    after->SortListRead = before->SortListRead;
  }
}

QString BuildGridOrderBy(qint32 lGridType, bool bDftByID, const QString& strPrefix) {
  // The entry keeps the list without a prefix, so that every caller gets its own prefix from
  // the one list read per grid type.
  QString list;
  ResumeNext([&] {
    const clsGridDispPtr disp = GridDispCache.Item(GridDispKey(lGridType));
    // SortListRead tells "read, nothing sorted" from "not read yet". Without it a grid type
    // without sort columns would be queried on every call.
    if (disp && (disp->SortListRead || !disp->SearchSqlString.isEmpty())) {
      list = disp->SearchSqlString;
    } else {
      // Without a cached entry there is nowhere to remember the list, so it is read on each call.
      const bool read = ReadGridSortList(lGridType, &list);
      if (disp) {
        disp->SearchSqlString = list;
        disp->SortListRead = read;
      }
    }
  });
  list = PrefixGridSortList(list, strPrefix);

  QString result;
  if (!list.isEmpty())
    result = QStringLiteral(" Order By ") + list;
  else if (bDftByID)
    result = strPrefix.isEmpty() ? QStringLiteral(" Order By ID")
                                 : QStringLiteral(" Order By ") + strPrefix + QStringLiteral(".ID");
  // The sort list ends in a comma, which SQL does not accept there; " Order By ID" has none and
  // stays whole.
  if (result.endsWith(QLatin1Char(','))) result.chop(1);
  return result;
}

// Drops just the cache's own references; a definition held elsewhere lives on.
void ResetGridDispCache() { GridDispCache.RemoveAll(); }

void InstallGridDispLink() {
  // The lambdas capture nothing and reach the cache when they are called, so they can be installed
  // before it is filled.
  mdlSystem::SetGridDispLink({[] { InitGridDispFromDB(); }, [] { ResetGridDispCache(); },
                              [](int iDirection, qint32 lKey, const QString& strListTable,
                                 const QString& strDetailTable, const QString& strKeyField, DataLink& other) {
                                return GridDispImpExpSingle(iDirection, lKey, strListTable, strDetailTable,
                                                            strKeyField, other);
                              }});
}

}  // namespace mdlGridEx
