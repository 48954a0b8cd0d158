#pragma once
// A client-side recordset in the manner of ADO: the whole result is read when the query runs,
// so RecordCount is exact and moves are free. A paged recordset (DataLink::OpenRsPaged) has
// the same interface over a row count taken apart from the rows: it holds one window of rows
// (and a few recent ones), and a move outside them fetches the window that holds the target. Edits are written back to the base table of the
// edited columns. Nothing throws: failures are false or null results with LastError set, and
// VB's error number in LastErrorNumber (3265 no such field, 3021 no current row).
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/VbErrors.h"

class DataLink;
class Recordset;
using RecordsetPtr = std::shared_ptr<Recordset>;

namespace qxdb {
class CountJob;
struct ColumnMeta;
struct Session;
struct TableMeta;
}  // namespace qxdb

// ADO type codes the recordset reports.
namespace AdoType {
constexpr int SmallInt = 2;
constexpr int Integer = 3;
constexpr int Single = 4;
constexpr int Double = 5;
constexpr int Currency = 6;
constexpr int Date = 7;
constexpr int Boolean = 11;
constexpr int TinyInt = 17;
constexpr int BigInt = 20;
constexpr int Numeric = 131;
constexpr int VarWChar = 202;
constexpr int LongVarWChar = 203;
constexpr int LongVarBinary = 205;
}  // namespace AdoType

// VB error numbers the recordset records.
namespace AdoError {
constexpr int BadArgument = VbErr::AdoBadArgument;
constexpr int NoCurrentRecord = VbErr::AdoNoCurrentRecord;
constexpr int ItemNotFound = VbErr::ItemNotFound;
constexpr int ObjectClosed = VbErr::AdoObjectClosed;
constexpr int Failed = VbErr::AdoFailed;  // the engine refused, the row is gone ...
}  // namespace AdoError

class Field {
 public:
  QString Name() const;
  int Type() const;
  long DefinedSize() const;
  // The current row's value: integers int/qlonglong, reals double, text QString, blobs
  // QByteArray, Null a null QVariant; date fields give QDateTime, boolean fields bool.
  QVariant Value() const;
  // Sets the current row's value (starting an edit when none is in progress). Written to the
  // database by Recordset::Update.
  bool SetValue(const QVariant& value);
  // Appends bytes to a binary value (a Null value becomes the bytes).
  bool AppendChunk(const QByteArray& data);
  long ActualSize() const;
  // The engine numbers this column itself (an auto-increment or rowid key).
  bool IsAutoIncrement() const;
  QString BaseTable() const;
  QString BaseColumn() const;

 private:
  friend class Recordset;
  Field(Recordset* rs, int index) : rs_(rs), index_(index) {}
  Recordset* rs_;
  int index_;
};

class Recordset {
 public:
  ~Recordset();
  Recordset(const Recordset&) = delete;
  Recordset& operator=(const Recordset&) = delete;

  // --- rows and moves ---------------------------------------------------------------------
  long RecordCount() const;
  bool Eof() const;
  bool Bof() const;
  // Moves save a pending edit first, as ADO does. False when there is nowhere to go (MoveNext
  // at Eof, MovePrevious at Bof), when the recordset is closed, or when the pending edit could
  // not be saved (the edit is then dropped and the move still happens, so loops end).
  bool MoveFirst();
  bool MoveLast();
  bool MoveNext();
  bool MovePrevious();
  // Relative to the current row; beyond the last row gives Eof, before the first Bof.
  bool Move(long n);
  // 1-based; -1 unknown (empty), -2 at Bof, -3 at Eof, as ADO.
  long AbsolutePosition() const;
  bool SetAbsolutePosition(long position);
  long PageSize() const { return pageSize_; }
  void SetPageSize(long size);
  long PageCount() const;
  // The current row's page (1-based); -1/-2/-3 as AbsolutePosition. Setting it moves to the
  // first row of that page.
  long AbsolutePage() const;
  bool SetAbsolutePage(long page);

  // --- fields -----------------------------------------------------------------------------
  int FieldCount() const;
  // nullptr when there is no such field (LastErrorNumber 3265); names compare without case.
  Field* Fields(int index);
  Field* Fields(const QString& name);
  bool HasField(const QString& name) const;
  // The position of the field HasField finds by that name, -1 when there is none.
  int FieldIndex(const QString& name) const { return indexOf(name); }
  // The field's value on the current row; a null QVariant for Null, for a missing field
  // (LastErrorNumber 3265) and when there is no current row (3021).
  QVariant Value(const QString& name) const;
  QVariant Value(int index) const;
  // The field's value on the current row as text, exactly as vb::CStr(Value(index)) gives it,
  // but without building a QDateTime for a stored date: loaders that read every cell use it.
  QString ValueText(int index) const;
  // ValueText of each field of `fields` from position `from` on (-1: an empty text), appended
  // to out: loaders that read every cell of a row ask for the row at once.
  void AppendValueTexts(const std::vector<int>& fields, size_t from, QStringList* out) const;
  // The same texts written one after another at the end of *units, the end of each (the size
  // of *units after it) appended to *ends: a loader that copies the texts at once (a page of a
  // list into its grid) takes them without a string per cell.
  void AppendValueUnits(const std::vector<int>& fields, size_t from, std::u16string* units,
                        std::vector<quint32>* ends) const;
  // The text of a field in stored row `row` (0 is the first row), as ValueText gives it on that
  // row when no edit is pending; empty for a row or field out of range, and in a paged
  // recordset for a row outside the window of the current row. It only reads: several
  // threads may call it at once while nothing moves, edits or closes the recordset.
  QString StoredValueText(long row, int index) const;
  // StoredValueText of each field of `fields` from position `from` on in stored row `row` (-1
  // and a field out of range: an empty text), written one after another as AppendValueUnits
  // writes them. It only reads, as StoredValueText does.
  void AppendStoredValueUnits(long row, const std::vector<int>& fields, size_t from, std::u16string* units,
                              std::vector<quint32>* ends) const;
  bool SetValue(const QString& name, const QVariant& value);

  // --- editing ----------------------------------------------------------------------------
  // Adds an empty row at the end and makes it current; Update inserts it. A pending edit is
  // saved first.
  bool AddNew();
  // Writes the pending insert or edit to the base table; true when there is nothing to write.
  // On failure the edit stays pending (CancelUpdate drops it).
  bool Update();
  bool CancelUpdate();
  // Deletes the current row from its base table. The row leaves the recordset; the cursor
  // stays between its neighbours until the next move, so "Delete, MoveNext" visits every row.
  bool Delete();

  // --- one row edited by a form while other users may change it --------------------------
  // The current row's values as stored (a pending edit's values where it set them), by field
  // name in lower case: what a form read, to be compared with the row when it writes.
  QHash<QString, QVariant> RowAsRead() const;
  // The same as two lists: the lowered names (one list shared by every row of the shape) and
  // the values in their order; both empty without a current row. A form that takes the row of
  // every record it shows keeps these and makes the hash only when it writes.
  void RowAsReadLists(QStringList* names, QList<QVariant>* values) const;
  // For a pending edit of a row read afresh: a column the form left as it read it (`asRead`;
  // `leftAlone`, given the lowered name, may know it better than the values do) while the
  // stored value differs from it, another user having changed it since, keeps the stored
  // value; a column that both changed, to different values, is named in *both. Columns
  // `asRead` lacks keep what the edit set. Values compare as stored: a null and an empty text
  // alike, numbers by their value.
  void KeepOthersChanges(const QHash<QString, QVariant>& asRead,
                         const std::function<bool(const QString&)>& leftAlone, QStringList* both);

  // A copy of the rows with its own cursor; it writes back through the same connection.
  RecordsetPtr Clone() const;
  // The row of the rows held (a paged recordset's window) whose field `keyField` holds `key`,
  // as a recordset of that one row shaped as `shape`: shape's fields, in its order and with
  // its descriptions, each taken from the field of the same name that shows the same base
  // column. It edits and writes back as a row `shape`'s query read. Null when no row or more
  // than one holds the key, when a field of shape is missing here, shows another column or is
  // an expression, or when an edit is pending.
  RecordsetPtr RowShapedAs(const Recordset& shape, const QString& keyField, qlonglong key) const;
  // How many windows a paged recordset has read from the database, its first included: a
  // move that found its window among those kept reads none.
  long WindowsRead() const { return windowsRead_; }
  // A paged recordset hands each row of a window it reads to `hook` as the row arrives: its
  // place in the list (0 is the first row) and its stored values by field position, valid
  // during the call. Before each read of a window the hook is called with (-1, nullptr): the
  // rows given before are then not the window's. A loader that turns rows into texts does so
  // while a server is still sending the rows after them. One hook at a time; an empty one
  // removes it. Not kept by copies.
  using WindowRowHook = std::function<void(long pos, const QVariant* values)>;
  void SetWindowRowHook(WindowRowHook hook);
  // AppendStoredValueUnits for a row's stored values given directly (as a WindowRowHook gets
  // them).
  void AppendRowValueUnits(const QVariant* values, const std::vector<int>& fields, size_t from,
                           std::u16string* units, std::vector<quint32>* ends) const;
  void Close();
  bool IsOpen() const { return open_; }
  // True for a recordset opened by DataLink::OpenRsPaged.
  bool IsPaged() const { return pager_ != nullptr; }
  // A paged recordset whose rows are counted ahead (DataLink::PagedCount::Ahead) waits here for
  // its count, which RecordCount and every move past its first window would wait for too.
  // False, with LastError, when the rows could not be counted: RecordCount is then the rows of
  // the first window. True at once for any other recordset.
  bool FinishCount();
  // A paged recordset's statements as the engine runs them, before the LIMIT and OFFSET of a
  // window: the list in its order, and the same list from its end (empty when it cannot be
  // read backwards). Empty when not paged.
  QString PageSql() const;
  QString ReverseSql() const;
  // Every row from the first to the last, in the recordset's order, handed to `row` with its
  // values as Value gives them (by field position); `row` returns false to stop. The cursor
  // does not move. A paged recordset on a file database runs its ordered query once and steps
  // through it, so a whole list (an export) costs one pass instead of a window fetch for every
  // few thousand rows; on a server it reads window by window. False with LastError when a
  // fetch fails.
  bool ForEachRow(const std::function<bool(const QVariantList& values)>& row);
  QString LastError() const { return lastError_; }
  int LastErrorNumber() const { return lastErrorNumber_; }

 private:
  friend class DataLink;
  friend class Field;
  struct Column;
  struct Pager;
  enum class Edit { None, Change, Add };

  Recordset();
  // Builds a recordset from a result read by DataLink.
  static RecordsetPtr FromResult(std::weak_ptr<qxdb::Session> session,
                                 const std::vector<qxdb::ColumnMeta>& meta,
                                 QList<QVariant>&& values, long rows);
  // A paged recordset: its first window, the count of all rows and the ordered query.
  static RecordsetPtr FromPage(std::weak_ptr<qxdb::Session> session,
                               const std::vector<qxdb::ColumnMeta>& meta,
                               QList<QVariant>&& values, long windowRows, long totalRows,
                               const QString& pageSql, const QString& reverseSql, long pageSize);

  int indexOf(const QString& name) const;
  // Takes the count of a recordset counted ahead (rows_ holds the rows of its first window
  // till then): true when the total is known. Whatever needs the total calls it first.
  bool knowRows() const;
  bool hasCurrentRow() const;
  // The walk of AppendValueTexts and AppendValueUnits: stored(cell, type) for a field of the
  // current row, text(QString) for any other (no current row, a field past the end with its
  // error, -1 as an empty text).
  template <typename Stored, typename Text>
  void eachValueText(const std::vector<int>& fields, size_t from, Stored&& stored, Text&& text) const;
  const QVariant& rawValue(int col) const;
  QVariant valueOut(int col) const;
  bool setRaw(int col, const QVariant& stored);
  bool beginEdit();
  bool leaveRow();  // saves a pending edit before a move
  bool setPosition(long pos);
  // Index into values_ of the first value of row `pos`, which must be in the window.
  qsizetype slot(long pos) const;
  bool inWindow(long pos) const;
  // Paged: makes the window hold row `pos`, from the kept windows or the database.
  bool loadWindow(long pos);
  void dropKeptWindows();

  bool writeInsert(qxdb::Session& s, const QString& tableKey, const std::vector<int>& cols);
  bool writeUpdate(qxdb::Session& s, const QString& tableKey, const std::vector<int>& cols);
  bool locateRow(qxdb::Session& s, const qxdb::TableMeta& tm, const QString& tableKey,
                 QVariant* rowId, QStringList* keyNames, QVariantList* keyValues);
  bool reread(qxdb::Session& s, const qxdb::TableMeta& tm, const QString& tableKey,
              const QVariant& rowId);
  // The table's columns shown in the result, each with the result columns that show it.
  void shownColumns(const QString& tableKey, QStringList* names,
                    std::vector<std::vector<int>>* targets) const;
  // Runs an INSERT or UPDATE with "RETURNING" the shown columns and keeps the row it gives.
  bool writeReturning(qxdb::Session& s, const qxdb::TableMeta& tm, const QString& tableKey,
                      QString sql, const QVariantList& params);
  const qxdb::TableMeta* tableMeta(qxdb::Session& s, const QString& tableKey);
  QString qualifiedTable(qxdb::Session& s, const qxdb::TableMeta& tm) const;
  qxdb::Session* liveSession(std::shared_ptr<qxdb::Session>* keep);

  bool fail(int number, const QString& message) const;
  void clearError() const;

  std::weak_ptr<qxdb::Session> session_;
  std::shared_ptr<const std::vector<Column>> cols_;  // shared with clones: never changes
  std::shared_ptr<const QHash<QString, int>> byName_;
  QList<QVariant> values_;  // the window's rows × columns, row after row
  // A paged recordset counted ahead: the worker's job until the count is taken.
  mutable std::shared_ptr<qxdb::CountJob> countAhead_;
  mutable long rows_ = 0;
  // Paged: values_ holds rows winFirst_ .. winFirst_ + winRows_ - 1. Not paged: every row.
  long winFirst_ = 0;
  long winRows_ = 0;
  long windowsRead_ = 0;
  std::unique_ptr<Pager> pager_;
  std::vector<std::unique_ptr<Field>> fields_;
  long pos_ = 0;  // -1 Bof, rows_ Eof
  bool afterDelete_ = false;
  long pageSize_ = 10;
  bool open_ = false;
  int yes_ = -1;  // how the engine stores a yes

  Edit edit_ = Edit::None;
  std::vector<QVariant> editBuf_;
  std::vector<char> dirty_;
  long posBeforeAdd_ = 0;

  std::shared_ptr<QHash<QString, qxdb::TableMeta>> tables_;  // write-back targets, looked up once

  mutable QString lastError_;
  mutable int lastErrorNumber_ = 0;
};

// True when rs is open on a current row (neither before the first row nor after the last).
inline bool HasRow(const Recordset* rs) { return rs && !rs->Eof() && !rs->Bof(); }
