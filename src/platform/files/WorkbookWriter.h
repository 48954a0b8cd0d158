#pragma once
// Writing a table of values to a file users open in a spreadsheet: ".xlsx" (libxlsxwriter; in
// constant-memory mode every row goes to disk as it is written, so a million rows cost what
// one costs) or ".csv" (UTF-8 with a byte-order mark, so that Excel on a Chinese desktop reads
// it right). A file is written under a temporary name beside the target and renamed over the
// target only when it is complete: a failure (a folder that cannot be written, a full disk)
// leaves no half-written file under the user's name, and an existing file stays as it was.
//
// Values: numbers as numbers, QDate/QDateTime as dates (a date format in .xlsx, the text
// "yyyy-MM-dd[ HH:mm:ss]" in .csv), bool as a truth value, everything else as text; text is
// never a formula (in .csv a text starting with "=", "+", "-", "@" or "'" gets a leading "'").
// In .csv a text that a spreadsheet would turn into a number, date or time ("0001", "1e3",
// "-5", "1/2": see IsCsvNumberText) is written as ="0001", which spreadsheets show as the text
// itself; CsvFieldText reads both forms back to the text written. In .xlsx a date before
// 1900-01-01, which has no serial, is written as its text ("1850-06-15"); a time of day (QTime)
// as a time.
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace qxfiles {

enum class SheetFileKind { Xlsx, Csv };

class SheetWriter {
 public:
  virtual ~SheetWriter() = default;
  // Starts the file; false with LastError when the temporary file cannot be made.
  virtual bool Open(const QString& path) = 0;
  // One row after the other, from the first; a header row is just the first row.
  virtual bool WriteRow(const QVariantList& cells) = 0;
  // Finishes the file and puts it under the target name; false with LastError (the target
  // then is unchanged). A writer dropped without Commit removes its temporary file.
  virtual bool Commit() = 0;
  QString LastError() const { return error_; }
  qint64 RowsWritten() const { return rows_; }

 protected:
  QString error_;
  qint64 rows_ = 0;
};

// sheetName: the sheet of an .xlsx (ignored for .csv). headerRows: rows repeated at the top of
// the next sheet when an .xlsx sheet is full (1,048,576 rows).
std::unique_ptr<SheetWriter> NewSheetWriter(SheetFileKind kind, const QString& sheetName = QStringLiteral("Sheet1"),
                                            int headerRows = 1);

// One CSV field: quoted when it holds a comma, a quote or a line break; a text that a
// spreadsheet would run as a formula (or that starts with "'") gets a leading "'", and a text
// it would turn into a number (IsCsvNumberText) the form ="0001".
QString CsvField(const QString& text, bool guardFormula = true);
// A value as CSV writes it (see above).
QString CsvValue(const QVariant& value);

// A temporary path beside `target` for writing it (the file is created, empty); "" with
// *error when the folder cannot be written.
QString TempPathBeside(const QString& target, QString* error);
// Moves a finished temporary file over the target (replacing it in one step); false with
// *error, the temporary file removed.
bool ReplaceWithTemp(const QString& temp, const QString& target, QString* error);
// What PlaceNewFile did with a finished file.
enum class NewFilePlaced {
  Made,   // it has the target's name now
  Taken,  // another file had that name (made meanwhile by another process): it stays as it is
  Failed  // nothing has the name; *error says why
};
// Gives a finished temporary file the target's name only where no file has it, in one step
// that never replaces (so a process that opened the file there keeps the file that has the
// name); the temporary file is gone afterwards whatever the outcome.
NewFilePlaced PlaceNewFile(const QString& temp, const QString& target, QString* error);
// The two calls PlaceNewFile gives a name with, each answering 0 or -1 with errno: the rename
// that never replaces (renameat2 with RENAME_NOREPLACE) and, where the file system lacks it, a
// hard link (link). Where it has neither, a plain rename while the name is free.
struct NewFilePlacers {
  std::function<int(const char* from, const char* to)> renameNoReplace;
  std::function<int(const char* from, const char* to)> link;
};
// Tests play a file system without them; a call left empty is the system's. Returns the calls
// replaced, to put back.
NewFilePlacers SetNewFilePlacersForTests(NewFilePlacers placers);
// A file written under a temporary name beside its target, then put in the target's place in one
// rename that keeps the mode of the file it replaces. Dropped before Replace, it removes the
// temporary file; a process killed before that leaves it, and a later write into the folder
// removes it once that process has gone.
class TempBeside {
 public:
  explicit TempBeside(const QString& target) : target_(target), path_(TempPathBeside(target, &error_)) {}
  ~TempBeside();
  TempBeside(const TempBeside&) = delete;
  TempBeside& operator=(const TempBeside&) = delete;
  // False (with Error) when the temporary file could not be made.
  bool Ok() const { return !path_.isEmpty(); }
  const QString& Path() const { return path_; }
  const QString& Error() const { return error_; }
  // The finished file over the target; false with Error (the target then is unchanged).
  bool Replace();
  // The finished file under the target's name where no file has it (PlaceNewFile).
  NewFilePlaced PlaceNew();

 private:
  QString target_, error_, path_;
};

// The text of a write failure: the path and the system's reason.
QString WriteFailureText(const QString& path, const QString& reason);

}  // namespace qxfiles
