#pragma once
// The sources the import window reads: a sheet of a workbook (.xlsx, .xls), a table of an
// Access database (.mdb, read through mdbtools; an exchange file of ours is a SQLite file under
// that extension and is read as one), or a CSV file (UTF-8 with or without a byte-order mark,
// GBK/GB18030). Whatever the source, the preview grid ends in one layout:
//   row 0      the source's column titles, from its first row with more than blanks (fixed); at
//              import time it decides each column's target
//   row 1      the match row: the titles again, where the user picks a target caption
//   rows 2..   one row per filled source row, in source order, cells trimmed
//   column 0   the row's number in the source, counted from 1 below the title row (fixed)
// Empty source rows are left out; their numbers are skipped, so a number always names the
// same row a spreadsheet shows (the sheet's own row number less that of the title row).
#include <QString>
#include <QStringList>
#include <functional>

class FlexGrid;

namespace mdlImp {

enum SourceKind { kSourceExcel = 0, kSourceAccess = 1, kSourceCsv = 2 };

// The most source rows one import takes: a sheet holds up to 1,048,576 rows, and a preview of
// all of them would hold gigabytes of text.
inline constexpr int kMaxSourceRows = 300000;

// The colour of the match row (the system's tooltip background).
inline constexpr int kMatchRowColor = int(0x80000018);

// The sheets of a workbook (one for a CSV file, named after the file) or the user tables of an
// Access database, in the source's order. False with *error (a message for the user).
bool ListSheets(const QString& path, int kind, QStringList* names, QString* error);

// Reads one sheet (by its 0-based index among ListSheets) or table into the preview grid in the
// layout above. False with *error, the grid then emptied to its two rows: a missing or damaged
// file, a sheet without a title row, a source of more than maxRows rows. True with a
// non-empty *error when the user should know how the file was read (a CSV file whose lines
// are not all UTF-8: the lines and how they were decoded).
// `step`, when given, hears the number of rows read now and then (every 2,000 rows), so that
// a window can repaint while a large sheet is read.
bool FillPreview(FlexGrid* grid, const QString& path, int kind, int sheet, QString* error,
                 int maxRows = kMaxSourceRows, const std::function<void(int rows)>& step = {});

// The preview's shape without rows: two rows (titles, match row), the number column.
void ResetPreview(FlexGrid* grid);

}  // namespace mdlImp
