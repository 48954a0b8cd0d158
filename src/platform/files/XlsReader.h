#pragma once
// Reading .xls workbooks from their records: Excel 97-2003 (BIFF8, the compound file's stream
// "Workbook", texts in UTF-16 or Latin-1 and shared in one table) and Excel 5.0/95 (BIFF5,
// stream "Book", texts 8-bit in the file's code page). Each cell comes as the sheet shows its
// value: numbers in a date format (by the cell's format record, the rule of
// IsDateNumberFormat) as dates in the workbook's date system, texts, truth values, errors as
// their text ("#N/A"), formulas as the result the file keeps with them. Empty texts are empty
// cells. Nothing throws: false with *error for a file that is no workbook, a damaged one, one
// protected by a password, or one of Excel 2.1-4.0 (which asks to be saved again in Excel).
#include <QByteArray>
#include <QString>

namespace qxfiles {

struct WorkbookData;

// Which sheets' rows ReadXlsBook reads: a sheet number (from 0), every sheet, or none (the
// sheets come with their names only).
constexpr int kXlsAllSheets = -1;
constexpr int kXlsNoRows = -2;

// The worksheets of the workbook in its order (chart sheets and modules hold no cells and are
// left out).
bool ReadXlsBook(const QString& path, int rowsOf, WorkbookData* book, QString* error);

// Whether the first bytes of a file are a workbook of Excel 2.1 to 4.0 (a bare record stream
// rather than a compound file); ReadXlsBook refuses those with its message.
bool IsOldExcelStream(const QByteArray& head);

}  // namespace qxfiles
