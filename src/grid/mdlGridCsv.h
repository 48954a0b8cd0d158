#pragma once
#include <QString>

class FlexGrid;

// Grids written to a CSV file (UTF-8 with a byte-order mark, so spreadsheet programs read the
// Chinese text): the header row and the data rows of the visible columns, row numbers left out.
namespace sysdlgexport {
QString GridCsvText(FlexGrid* grid);
// Asks for the file through the save dialog (titled strTitle) and writes it. False when the
// user cancelled or the file could not be written (which is reported).
bool ExportGridCsv(FlexGrid* grid, const QString& strTitle);
}  // namespace sysdlgexport
