#pragma once
// The layout tables as the layout designer reads and changes them: one layout list table
// (DBTblList or OrderList), its placed-field table (DBTblField or OrderField) and its report
// table (DBTblDftRpt or OrderDftRpt), always on the configuration database.
//
// Rules kept by every writer here:
// - Each designer edit is one transaction: it is stored whole or not at all, and a refusal
//   comes back as a false result with the engine's words, so that the window can put its grid
//   back and say so.
// - Titles, settings and formulas enter SQL only as quoted literals; numbers only as numbers;
//   a column name chosen at run time only when it is one of the known layout columns.
// - A new field row gets the largest ID of the whole field table plus 1, taken inside the
//   transaction that inserts it, and a height and width of one raster cell, so that the form
//   shows it.
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <vector>

class DataLink;

namespace mdlDesign {

// The three tables of the designer's mode.
struct LayoutTables {
  QString list = QStringLiteral("DBTblList");
  QString field = QStringLiteral("DBTblField");
  QString report = QStringLiteral("DBTblDftRpt");
  bool Bill() const { return list.compare(QLatin1String("OrderList"), Qt::CaseInsensitive) == 0; }
  static LayoutTables ForTables(const QString& report = QStringLiteral("DBTblDftRpt"));
  static LayoutTables ForBills(const QString& report = QStringLiteral("OrderDftRpt"));
};

// The outcome of one stored edit. id: the field row written, or the new layout number.
struct [[nodiscard]] StoreResult {
  bool ok = true;
  QString error;  // the engine's words when !ok
  qint32 id = 0;
};

// ---- the raster --------------------------------------------------------------------------
struct RasterField {
  qint32 id = 0;
  qint32 row = 0;
  qint32 col = 0;
  QString title;
  QString field;
  QString code;
};
struct RasterLayout {
  bool found = false;  // false: no list row of that number
  qint32 rows = 0;
  qint32 cols = 0;
  qint32 gridType = 0;
  QString tblName;
  qint32 maxRow = 0;  // highest stored Row, 0 without fields
  std::vector<RasterField> fields;  // by Row, Col
};
RasterLayout ReadRaster(DataLink& db, const LayoutTables& t, qint32 layoutId);

// One placeable field: a column of the layout's grid type, or the remark line (id -1).
struct FieldEntry {
  qint32 id = 0;
  QString code;
  QString caption;
  bool Remark() const { return id == -1; }
  QString Text() const { return QStringLiteral("@") + caption; }
};
inline constexpr const char* kRemarkCaption = "备注说明行";
// The grid type's columns in OrderNo order, then the remark line.
std::vector<FieldEntry> ReadFieldEntries(DataLink& db, qint32 gridType);

// Places the entry in the cell: the row fieldId (0 for none) is rewritten in place (its style,
// spans and flags stay), or a new row is added; the remark line first clears every row of the
// layout at that cell and always gets a new row of Style 8. id: the row written.
StoreResult PlaceField(DataLink& db, const LayoutTables& t, qint32 layoutId, qint32 fieldId, qint32 row,
                       qint32 col, const FieldEntry& entry, const QString& title);
StoreResult DeleteFieldRow(DataLink& db, const LayoutTables& t, qint32 fieldId);
StoreResult SetFieldTitle(DataLink& db, const LayoutTables& t, qint32 fieldId, const QString& title);
// Makes room for a new raster row below afterRow.
StoreResult InsertRasterRow(DataLink& db, const LayoutTables& t, qint32 layoutId, qint32 afterRow);
// Deletes the raster rows (any order) and moves the rows below them up, all in one transaction.
StoreResult DeleteRasterRows(DataLink& db, const LayoutTables& t, qint32 layoutId, std::vector<qint32> rows);
// Deletes what stands in the cell.
StoreResult DeleteCellField(DataLink& db, const LayoutTables& t, qint32 layoutId, qint32 row, qint32 col);

// ---- duplicate check and automatic layout ------------------------------------------------
// One line " 在第[r行，第c列]字段[CodeTitle] ！\r\n" per copy of a field code placed more than
// once; remark lines never count. "" when there are none.
QString DuplicateReport(DataLink& db, const LayoutTables& t, qint32 layoutId);

// A column of the grid type as the automatic layout reads it.
struct GridColumn {
  QString key;  // as stored (untrimmed)
  QString caption;
  qint32 dataType = 0;
};
// A field row the automatic layout makes.
struct AutoField {
  QString code;
  QString caption;
  qint32 row = 0;
  qint32 col = 0;
  qint32 style = 0;
  qint32 hasButton = 0;
  qint32 dataType = 0;
  qint32 rowCount = 1;
  qint32 colCount = 1;
};
// Lays the columns out on a raster of `cols` grid columns: as many fields to a row as the
// raster has whole column pairs (an odd last column stays empty), wide text fields on a row of
// their own across all pairs. hasList tells whether a lookup name has a list.
std::vector<AutoField> PlanAutoFill(const std::vector<GridColumn>& columns, qint32 cols,
                                    const std::function<bool(const QString&)>& hasList);
// Replaces the layout's fields by the plan for its grid type, in one transaction.
StoreResult AutoFillLayout(DataLink& db, const LayoutTables& t, qint32 layoutId, qint32 gridType);

// ---- derived layouts ---------------------------------------------------------------------
// The number of the next layout derived from source ("7001" -> 700101, 700102 ...; "115" ->
// 115001): the list row, the GridList row and the GridDisp rows of the source copied under it,
// all in one transaction. 0 with the reason in error when no number can be made (a source of
// more than four digits) or the copy failed; nothing is stored then.
qint32 GenNewType(DataLink& db, const QString& listTable, const QString& source, QString* error = nullptr);
// Removes the layouts with their placed fields, grid definitions and report rows, all in one
// transaction.
StoreResult RemoveLayouts(DataLink& db, const LayoutTables& t, const std::vector<qint32>& ids);

// ---- property sheets ---------------------------------------------------------------------
// Writes one layout setting from the list's edit text. Text settings are quoted; AutoCode is
// True for 1 and False otherwise; other settings must be numbers. ID, ParentID, GridType and
// Name are never written. A refused text (not a number) fails before anything runs.
StoreResult UpdateLayoutSetting(DataLink& db, const LayoutTables& t, qint32 layoutId, const QString& key,
                                const QString& text);
// The report table's file name of a report row.
StoreResult UpdateReportFile(DataLink& db, const LayoutTables& t, qint32 reportId, const QString& fileName);
// Writes one setting of the field sheet: "title" as text; "style", "dataformat", "hasbutton",
// "datatype", "islocked", "notnull", "rowcount", "colcount", "cmbstyle" as the number; any
// other code writes nothing (ok, id 0).
StoreResult UpdateFieldSetting(DataLink& db, const LayoutTables& t, qint32 fieldId, const QString& code,
                               const QString& text, double number);

// ---- formulas ----------------------------------------------------------------------------
struct Formulas {
  bool found = false;
  QString funcList;
  QString fieldListCalc;
};
Formulas ReadFormulas(DataLink& db, const LayoutTables& t, qint32 layoutId);
// Both texts in one transaction.
StoreResult SaveFormulas(DataLink& db, const LayoutTables& t, qint32 layoutId, const QString& funcList,
                         const QString& fieldListCalc);
// The field codes a formula of the layout may name: its placed fields' codes and the columns
// of its grid type.
QStringList FormulaFieldNames(DataLink& db, const LayoutTables& t, qint32 layoutId);

}  // namespace mdlDesign
