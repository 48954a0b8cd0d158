#pragma once
// Exports of the list windows: a grid (or the whole list behind it) to a workbook or a CSV
// file, one column laid out into a sheet, and the windows' tables to an exchange file
// (mdlIOTable.cpp). Errors are shown to the user and written to the error log; a file that
// could not be written completely is never left under the user's name.
#include <QString>
#include <QVariant>

#include "platform/files/WorkbookWriter.h"

class DataLink;
class FlexGrid;
class QWidget;
class Recordset;

namespace mdlIO {

// The columns and cell values an export writes: sysdlgexport::ExportColumns and GridCellValue
// (grid/mdlGridCsv.h).

// Writes the header row (the grid's caption row) and the rows: with rs, every record of rs
// from its first to its last (all pages of a paged list), each column filled from the field
// named by its column key; without rs, the grid's data rows. Columns the grid shows masked
// ("*********" in every loaded row) stay masked. Shows the progress display. False with *error.
bool WriteGridFile(FlexGrid* grid, Recordset* rs, const QString& path, qxfiles::SheetFileKind kind,
                   const QString& sheetName, QString* error);

// The export wizard, then the file of the chosen type (.xlsx, .csv or the exchange file).
void ProcExport(QWidget* frm, FlexGrid* grid, const QString& strCaption, Recordset* rs);
// Through a Save-as dialog straight to an .xlsx workbook.
void ProcExportExcel(QWidget* frm, FlexGrid* grid);
// One chosen column laid out several values to a sheet row (or the whole grid as CSV).
void ProcExportColumn(QWidget* frm, FlexGrid* grid, const QString& strCaption);
// The sheet rows of the column export: the grid rows' values of column `col`, from the first
// data row, every value followed by an empty column, a new sheet row after each grid row whose
// index is a multiple of perRow.
QList<QVariantList> ColumnLayout(FlexGrid* grid, int col, int perRow);
// Converts a workbook between ".xls" and ".xlsx" with LibreOffice when it is installed; true
// when the converted file is there. Only the file's own extension is replaced.
bool ConvertExcelFile(const QString& strFileName, const QString& strType);
// The converted file ConvertExcelFile expects.
QString ConvertedFileName(const QString& strFileName, const QString& strType);
void ProcNoOp(QWidget* frm, FlexGrid* grid);

// ---- table exchange ------------------------------------------------------------------------
struct CopyReport {
  qint64 rows = 0;        // rows written
  qint64 failed = 0;      // rows the target refused (a key already there, a constraint)
  QStringList problems;   // statements that failed and why (a missing table or column ...)
  // "导入 n 条记录" and what failed, for the closing message.
  QString Text() const;
};

// Copies `table` and the "|" list of detail tables from source to target. Mode -1: each target
// table is emptied first and rows keep their keys. Mode 1: keys are shifted past the target's
// largest ID as the rows are read (the source is never written): a detail row's ObjID follows
// its main row, a main row's GroupID follows the group table's shift (groupShift, when the
// group table was copied before), a group row's ParentID follows its own table's shift (0, the
// root, stays). *tableShift receives the main table's shift.
bool CopyTables(int mode, DataLink& source, DataLink& target, const QString& table, const QString& details,
                CopyReport* report, qint64 groupShift = 0, qint64* tableShift = nullptr);
// The same from an Access ".mdb" file read through mdbtools (import only).
bool CopyTablesFromAccess(const QString& mdbPath, DataLink& target, const QString& table, const QString& details,
                          CopyReport* report, qint64 groupShift = 0, qint64* tableShift = nullptr);

// The exchange file of a record window: a copy of the data-file template holding the window's
// group table, main table and property-tab tables. False with *error (no file is left then).
bool ExportTables(QWidget* frm, const QString& path, QString* error, CopyReport* report);
// Reads the tables back from a chosen exchange file (ours, or an Access .mdb) into the current
// data file, in one transaction, and reports what it did.
void ProcImportTable(const QString& strTableGroup, const QString& strTableName, const QString& strTableList);
// The import itself on a chosen file: false with *error when nothing was imported.
bool ImportTablesFrom(const QString& path, DataLink& target, const QString& groupTable, const QString& table,
                      const QString& tableList, CopyReport* report, QString* error);

// True when the file is an exchange file of ours or an Access database.
bool IsExchangeFile(const QString& path);

// Puts the export and import entries into the record window's services.
void InstallExchangeServices();

}  // namespace mdlIO
