#pragma once
// Writing the chosen rows of the import preview into a table: new records of a record table
// (or, in merge mode, updates of the records with the same code), or new rows of a detail
// table under their owners. The questions are asked and the cells checked first; then the
// import is one transaction, all or nothing, whose new IDs are taken inside it, and in merge
// mode the codes are looked up inside it under the table's write lock. Rows go in batches,
// each a savepoint: a batch that meets a row the database refuses is rolled back and written
// again without that row, so every row is either saved or named with its reason. An error
// that is not about one row (the link lost, a commit refused) stops the import and nothing of
// it is saved; the report says so. Staff records get their ages in the same transaction.
//
// Cell texts reach the database only as bound values. Conversions by the column's type:
// numbers as the input dialog reads them ("1,234" is 1234; a text that is not a number as a
// whole, or a fraction for a whole-number column, refuses the row), an empty cell Null; dates
// must read as a date ("yyyy-M-d", "yyyy/M/d", "yyyy年M月d日", optionally with a time), anything
// else refuses the row, an empty cell is Null (today with the date option); truth values by
// StrToBool; other text as it stands, refused when longer than its column or holding a NUL.
// A refused row is named with the field, never stored altered.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

class DataLink;
class FlexGrid;

namespace mdlImp {

// The options of the import window that the insertions read.
struct ImpOptions {
  bool allRows = true;      // optRang 0: every source row; else the selected rows
  bool autoGroup = false;   // chkAutoGroup: each record's group by its GroupName column
  bool checkCode = false;   // chkCheck: ask before a code the table holds already
  bool checkName = false;   // chkCheckName: ask before a name the table holds already
  bool dftDate = false;     // chkDftDate: an empty date cell gives today
  bool mergeByCode = false; // chkImpCol: a row whose code exists updates that record
  // Rows per batch (a savepoint within the import's transaction). A batch's values are held
  // until it is written: 500 rows keep them in the processor's cache and the heap small.
  int batchRows = 500;
};

enum class RowOutcome { Imported, Merged, Skipped, Refused, NotRun };

struct RowResult {
  int number = 0;  // the row's number in the source (column 0 of the preview)
  RowOutcome outcome = RowOutcome::NotRun;
  qint32 id = 0;   // the record written (new or merged)
  QString reason;  // why a row was skipped, refused or not run
};

// What one import did with every row.
struct ImpReport {
  QList<RowResult> rows;  // in the order the rows were handled
  qint64 imported = 0, merged = 0, skipped = 0, refused = 0, notRun = 0;
  bool stopped = false;   // an error ended the import early
  QString stopReason;
  int stopRow = 0;        // the source row where it stopped
  QList<QPair<qint32, qint32>> newIds;  // the new records' IDs, as ranges first..last
  // A message ended the import before any row (a missing column ...): shown, nothing written.
  bool refusedWhole = false;
  // The titles of the source columns matched to no target column: nothing of them was stored.
  QStringList leftOut;

  // The closing message: the rows written (new and merged), the counts, the reason of the
  // stop, the columns left out and the first rows not imported.
  QString Summary() const;
  // Every row and what became of it, as CSV text (header "行号,结果,ID,原因").
  QString ListCsv() const;
  static QString OutcomeText(RowOutcome outcome);
};

// Asks Yes/No through the modal seam; tests and the window pass MsgBox.
using ImpAsk = std::function<bool(const QString& prompt)>;
// Shows one message (warning) that ends the import before it starts.
using ImpTell = std::function<void(const QString& text, int icon)>;
// Called after every handled row with the rows handled so far.
using ImpStep = std::function<void(qint64 handled)>;

struct ImpHooks {
  ImpAsk ask;
  ImpTell tell;
  ImpStep step;
};

// The rows of the preview the import takes: every row from 2 on, or the selected rows without
// the match row; in the grid's order.
QList<int> ImportRows(FlexGrid* grdTbl, bool allRows);

// The record table (mode 0). groupValue: the chosen group (ObjID, GroupID); groupTable: the
// group table whose names the GroupName column gives with autoGroup.
struct RecordTarget {
  DataLink* db = nullptr;
  QString table;
  QString groupTable;
  qint32 groupValue = 0;
};
ImpReport InsertRecords(FlexGrid* grdTbl, const RecordTarget& target, const ImpOptions& options,
                        const ImpHooks& hooks);

// The detail table (mode 2): each row's owner is the ownerTable record whose Code is in the
// column keyed ObjCode; without such a column every row belongs to parentID. An owner code
// that finds no record (or an empty one) refuses the row.
struct DetailTarget {
  DataLink* db = nullptr;
  QString table;
  QString ownerTable;
  qint32 parentID = 0;
  qint32 groupValue = 0;
};
ImpReport InsertDetails(FlexGrid* grdTbl, const DetailTarget& target, const ImpOptions& options,
                        const ImpHooks& hooks, QList<qint32>* owners = nullptr);

// Conversions of one cell by the column's ADO type: a number must be the whole text as the
// input dialog takes it ("1,234" is 1234; "12abc", "NaN" or "７" are none), a whole-number
// column takes no fraction and nothing beyond its type's range; dates as above. False with
// *why (naming the text) when the cell cannot be stored as it reads.
bool ConvertCell(QStringView text, int adoType, bool dftDate, QVariant* value, QString* why);
// A text for a text column: no NUL character (the server would cut the text there) and no
// more characters than the column's declared size (0: no limit). False with *why, which never
// repeats the text.
bool CheckText(QStringView text, long size, QString* why);
// A text of a file as a message names it: past 30 characters cut short ("…"), a NUL shown as
// "\0", so that a crafted cell can neither fill the message nor end it early.
QString ShownText(const QString& text);
// Column titles as a message names them: each in 【】 (cut short as ShownText does), the first
// ten of them and the count of all when there are more.
QString NamedColumns(const QStringList& titles);
// "1,234.5" to "1234.5": commas between digit groups dropped; other texts unchanged.
QString DropThousands(const QString& text);

}  // namespace mdlImp
