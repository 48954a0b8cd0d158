#pragma once
// One grid definition: the grid-wide settings of a grid type (its GridList row) and its
// columns in display order (its GridDisp rows), and the layout of a grid made from them.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>
#include <vector>

#include "grid/clsGridCol.h"

class DataLink;
class FlexGrid;
class QListWidget;
class QTreeWidget;
class Recordset;

class clsGridDisp {
 public:
  // Reads GridList and GridDisp of the grid type from gDbSys. True when the grid type has a
  // GridList row and at least one GridDisp row and all rows were read. Columns already in the
  // list stay; rows whose key is already there are left out.
  bool CreatePage(qint32 lGridType);
  // Reads only the columns of the grid type, from GridDisp of db.
  bool CreatePageEx(DataLink* db, qint32 lGridType);

  void SetFixRows(qint32 lFixRows) { mFixRows = lFixRows; }
  qint32 GetFixRows() const { return mFixRows; }
  qint32 GetFrozeCols() const { return mFrozeCols; }
  void SetFrozeCols(qint32 lFrozeCols) { mFrozeCols = lFrozeCols; }
  void SetFuncList(const QString& sFunc) { mFuncList = sFunc; }
  QString GetFuncList() const { return mFuncList; }
  // 0 stores 300.
  void SetRowHeightMin(qint32 lRowHeighMin) { mRowHeightMin = lRowHeighMin == 0 ? 300 : lRowHeighMin; }
  void SetFixColWidth(qint32 lFixColWidth) { mFixColWidth = lFixColWidth == 0 ? 300 : lFixColWidth; }
  // A stored value below 270 becomes 300 (and stays so).
  qint32 GetRowHeightMin();
  void SetWordWrap(qint32 lWordWrap) { mWordWrap = lWordWrap; }
  qint32 GetWordWrap() const { return mWordWrap; }

  // Lays the grid out from scratch: column 0 fixed, one grid column per definition column.
  // With bCaption the grid is cut to its header rows and the captions are written.
  void LoadToGrid(FlexGrid* GridIn, bool bCaption);
  // One entry "key|Caption" per column (the list is not cleared first).
  void LoadToListBox(QListWidget* lstBox);
  // Replaces the list view's column headers by one per column (key, caption, width).
  void LoadToListView(QTreeWidget* lstView);
  // Re-applies the column settings to grid columns 1..Count, taken to be in definition order.
  void UpdateGridDisp(FlexGrid* GridIn);
  // Re-applies the column settings by column key and moves the columns into definition order;
  // the definition takes the grid's header-row and frozen-column counts.
  void UpdateGridDispEx(FlexGrid* GridIn);

  // A free text slot; the grid engine keeps the grid type's sort-column list here (without
  // table prefix; BuildGridOrderBy puts each caller's prefix in).
  QString SearchSqlString;
  // True once the sort-column list was read into SearchSqlString, also when it is empty (a
  // grid type sorted on no column).
  bool SortListRead = false;
  // The keys of the grid type's colour columns (GridDisp rows with FlagC > 0) in their stored
  // order, once read by the row colouring.
  std::optional<QStringList> ColorKeys;

  // The column at a 1-based position (error 9 outside 1..Count) or with a key, compared
  // without case (error 5 when there is none).
  clsGridColPtr Item(int index) const;
  clsGridColPtr Item(const QString& key) const;
  qint32 Count() const { return qint32(mCols.size()); }
  // Empties the column list; the grid-wide values stay.
  void Clear();

  // The columns in display order.
  std::vector<clsGridColPtr>::const_iterator begin() const { return mCols.begin(); }
  std::vector<clsGridColPtr>::const_iterator end() const { return mCols.end(); }

 private:
  void LoadFromGrid(FlexGrid* GridIn);
  void AddColFromRs(Recordset& rs);
  void AddCol(const QString& key, const QString& Caption, qint32 Width, qint32 DataType,
              qint32 Alignment, const QString& Format, bool Hidden, qint32 SqlNo, qint32 SQLFlag,
              const QString& TotalFunc);
  // Appends a column under its key; error 457 when the key is already there.
  void append(const clsGridColPtr& col);
  // The column settings of one grid column (key, caption, width ... merge flag).
  void applyColumn(FlexGrid* grid, int gridCol, const clsGridCol& c, bool writeCaption) const;
  void applyHeaderRows(FlexGrid* grid) const;

  std::vector<clsGridColPtr> mCols;
  QHash<QString, int> mIndex;  // lower-case key -> position in mCols
  qint32 mFixRows = 0;
  qint32 mFrozeCols = 0;
  qint32 mRowHeightMin = 0;
  qint32 mWordWrap = 0;
  qint32 mFixColWidth = 0;
  QString mFuncList;
};
