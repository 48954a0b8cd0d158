#pragma once
// Reading the workbooks users bring: ".xlsx" (the zip of XML parts), ".xls" (values only, from
// Excel 5.0 to 2003: XlsReader.h) and ".csv" (UTF-8 or UTF-16 with a byte-order mark, UTF-8
// without one, or the Chinese code pages GBK/GB18030).
// The result is plain: the sheets in their order, each a name and rows of cell values. Numbers
// come as doubles, cells formatted as dates as QDate (QDateTime when they carry a time), cells
// formatted as a time of day as QTime, text
// as QString, truth values as bool, empty cells as a null QVariant. CellText gives each value
// as a user sees it in the sheet. Nothing throws: false with *error.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace qxfiles {

struct SheetData {
  QString name;
  // Rows from the sheet's first row; each row as long as its last filled cell.
  QList<QVariantList> rows;
  // Page margins in points, in the order header, footer, top, bottom, left, right; empty
  // when the file does not say (.xls, .csv, a sheet without margins).
  QList<double> margins;
  int ColumnCount() const;
  // The cell at a 0-based row and column; null outside the filled part.
  QVariant Cell(int row, int col) const;
};

struct WorkbookData {
  QList<SheetData> sheets;
  QStringList SheetNames() const;
};

// By the file's content (a zip is .xlsx, an OLE compound file .xls), else by its extension
// (".csv" and ".txt" as comma-separated text). A missing file, an unknown kind, a damaged
// file, a workbook protected by a password or one of Excel 2.1-4.0 gives false with *error.
bool ReadWorkbook(const QString& path, WorkbookData* book, QString* error);
bool ReadXlsx(const QString& path, WorkbookData* book, QString* error);
bool ReadXls(const QString& path, WorkbookData* book, QString* error);
// One sheet named after the file's base name.
bool ReadCsv(const QString& path, WorkbookData* book, QString* error);

// Comma-separated text to rows of texts: quoted fields may hold commas, quotes ("" for one)
// and line breaks; rows end with CRLF or LF.
QList<QStringList> ParseCsvText(const QString& text);
// The same, telling whether the text ended inside a quoted field (a stray quote): then false,
// with the line where that quote opened in *openLine; the rows read up to there are kept.
bool ParseCsvChecked(const QString& text, QList<QStringList>* rows, int* openLine);
// Bytes of a text file to text. A byte-order mark decides first (UTF-8, UTF-16LE, UTF-16BE).
// Without one the encoding is decided for the whole file: valid UTF-8 is UTF-8 unless it reads
// better as GBK (the GBK bytes of 郑伟 or 卢 are valid UTF-8); a file whose lines are mostly
// UTF-8 text (or that has a UTF-8 mark) stays UTF-8 and reads its other lines as GB18030 (a GBK
// line pasted in); any other file is GB18030 (which holds GBK) throughout, with code page 936's
// euro sign (a lone 0x80) read as "€". Bytes no encoding fits become U+FFFD: none is dropped.
// *notice, when given, receives a message for the user naming the lines read as GB18030 in a
// UTF-8 file and those with unreadable bytes, or "" when the whole file read cleanly. A file
// read as GB18030 that it cannot read whole, that reads with characters of the private-use area
// (U+E000-U+F8FF, where Big5 byte pairs land), or that reads clearly better in Big5, Shift-JIS,
// EUC-JP, EUC-KR or Windows-1252 (TextEncoding.h) is in some other encoding: *foreign, when
// given, is set, and *notice tells the user to save the file as UTF-8.
QString DecodeTextBytes(const QByteArray& bytes, QString* notice = nullptr, bool* foreign = nullptr);

// A text that a spreadsheet opening a CSV file would turn into a number, a date or a time, and
// so show otherwise: digits with a leading 0 ("0001") or more than 15 of them (an ID card
// number), a number with a sign, a point, an exponent, thousands commas, a currency or percent
// sign or in parentheses ("00123.50", "1e3", "-5", "12%"), a date, time or fraction ("1/2",
// "2024-03-05", "10:10"), and any of these with spaces around it. A whole number as a
// spreadsheet shows it (1 to 15 digits, no leading 0) is not: it comes back as written.
bool IsCsvNumberText(const QString& text);
// A CSV field back to the text our CSV export wrote (see CsvField): the "'" put before a text
// that starts with "=", "+", "-", "@" or "'" comes off, and ="0001" gives the text 0001 (for
// every text IsCsvNumberText guards).
// Any other field is returned as it is. The CSV readers here apply it to every field.
QString CsvFieldText(const QString& field);

// A value as the sheet shows it: whole numbers without ".0", other numbers with up to 15
// significant digits, dates "yyyy-MM-dd", date-times "yyyy-MM-dd HH:mm:ss", times "HH:mm:ss", truth values
// "TRUE"/"FALSE", empty cells "".
QString CellText(const QVariant& value);
// A sheet's rows as texts (CellText of every cell).
QList<QStringList> SheetTexts(const SheetData& sheet);

// One sheet (0-based) of a workbook or CSV file, row by row, for readers that keep only texts
// (imports): each row that has a filled cell is handed to `sink` with its 0-based row number
// and its cells as CellText gives them; empty rows are left out. Cells keep their column
// positions, except in an .xlsx sheet whose few filled columns lie far apart (cells out in
// column XFD): there the columns that are empty in every row are left out. An .xlsx sheet is streamed
// from the file, so its size costs only what the sink keeps; a sheet whose rows would be mostly
// gaps (each row's cell in a column of its own) is refused. An .xlsx formula the file holds no
// result for comes as its formula text ("=1/0"), as a CSV file gives one. *sheetNames receives the names of
// the workbook's sheets. False with *error for a missing or damaged file (a truncated zip, a
// workbook that would inflate past 1 GB, a row past the sheet's 1,048,576, a workbook protected
// by a password, a CSV with a quote that never closes, a text file whose title line has more
// tabs than commas, a text file in an encoding other than UTF-8, UTF-16 or GBK), a missing
// sheet, and with an empty *error when the sink returned false. Text files are those named
// ".csv", ".txt" or ".tsv".
// A sheet below 0 only lists the names (the sink hears nothing).
// *notice, when given, receives what the user should know about a file that was read (a CSV
// file whose lines are not all UTF-8, see DecodeTextBytes), else "".
using SheetRowSink = std::function<bool(int row, QStringList&& cells)>;
bool ReadSheetRows(const QString& path, int sheet, QStringList* sheetNames, const SheetRowSink& sink,
                   QString* error, QString* notice = nullptr);

// What a number format shows a number as: a date (the built-in dates, the East-Asian 27-31,
// 36, 50-54 and 57-58 among them, and custom codes with a year or a day, or a month alone), a
// time of day (the built-in times and codes with hours or seconds but no year or day: "h:mm",
// "mm:ss"), else the number. The East-Asian 32-35 and 55-56 are times in a Chinese workbook and
// dates in a Japanese or Korean one (TimeOrDate: a value of a day or more is a date, one under
// a day a time of day). An elapsed time ("[h]:mm", "[mm]:ss", the built-in 46) is a duration and
// stays a number. Letters in quotes, brackets and escapes do not count.
enum class NumberShown { Number, Date, Time, TimeOrDate };
NumberShown NumberFormatShows(int id, const QString& code);
// Whether a number format shows a date or a time (NumberFormatShows is not Number).
bool IsDateNumberFormat(int id, const QString& code);
// A cell's number as its format shows it: a date (DateFromSerial, with serials of the 1904
// date system counted from 1904-01-01), a time of day (TimeFromSerial), either as the value
// has a whole day or not (TimeOrDate), or the number.
QVariant NumberAsShown(double value, NumberShown shown, bool date1904);

// Spreadsheet date serials (days since 1899-12-30, fractions are the time of day, with the
// 1900-02-29 of the first spreadsheets counted: serial 1 is 1900-01-01, 61 is 1900-03-01); a
// serial that is no date (negative, past 9999-12-31, not finite) stays the number.
QVariant DateFromSerial(double serial);
// The time of day of a serial (its fraction) as a QTime; a serial that is no date stays the
// number.
QVariant TimeFromSerial(double serial);
double SerialFromDate(const QDateTime& when);

// A text as an .xlsx cell must hold it for the readers to give it back: a "_xHHHH_" of the
// text's own is written "_x005F_xHHHH_", else it would read as the character it names.
QString XlsxLiteralText(const QString& text);

// Column letters of a 1-based column number (1 A, 26 Z, 27 AA); "" for numbers below 1.
QString ColumnLetters(int col);
// The 1-based column number of letters ("AA" 27); 0 when they are no column.
int ColumnNumber(const QString& letters);

}  // namespace qxfiles
