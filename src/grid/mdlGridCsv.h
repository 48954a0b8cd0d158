#pragma once
#include <QList>
#include <QString>
#include <QVariant>

class FlexGrid;

// Grids written to files: the header row (the last fixed row) and the data rows of the visible
// columns after the fixed ones (row numbers left out). Cells go out as values: numbers in
// number columns as numbers, dates in date columns as dates, the rest as text.
namespace sysdlgexport {
QList<int> ExportColumns(FlexGrid* grid);
// A cell as a value (an empty cell is Null).
QVariant GridCellValue(FlexGrid* grid, int row, int col);
// The grid as CSV text (see qxfiles::CsvValue), rows ending in CRLF.
QString GridCsvText(FlexGrid* grid);
// Asks for the file through the save dialog (titled strTitle) and writes it (UTF-8 with a
// byte-order mark, through a temporary file). False when the user cancelled or the file could
// not be written (which is reported).
bool ExportGridCsv(FlexGrid* grid, const QString& strTitle);
}  // namespace sysdlgexport
