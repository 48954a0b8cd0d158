#include "exchange/mdlImpRows.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/mdlFieldXfer.h"
#include "lists/mdlAutoCalc.h"
#include "lists/mdlDateRange.h"
#include "objects/mdlObjectInfo.h"
#include "platform/db/AdoTypes.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "system/mdlNewID.h"

namespace {

using mdlImp::ImpReport;
using mdlImp::RowOutcome;
using mdlImp::RowResult;

// Where one written column takes its value from.
struct ImpRowsSource {
  enum Kind { NewId, Const, Owner, GroupOfCell, Cell } kind = Cell;
  QString field;       // the column's name as the table gives it
  QVariant constant;   // Const
  int col = -1;        // Cell, GroupOfCell: the preview column
  int adoType = 0;     // Cell: the column's type
  int typeClass = 0;   // Cell: the type's class (0 text, 1 number, 2 date, 3 truth value)
  long size = 0;       // Cell: the most characters a text column takes (0: no limit)
  bool raw = false;    // Cell: Name and Code are written as typed, not trimmed
};

// One row ready to be written: its values in the order of the insert (or update) columns.
struct ImpRowsPrepared {
  int number = 0;
  int row = -1;  // the preview row, read again for the values when they were not kept

  bool update = false;
  bool figured = false;  // the values hold the staff figures (the figured insert)
  qint32 updateId = 0;
  qint32 owner = 0;
  QVariantList values;
  // Merge mode: the row's key and its values for an update, in case the table holds the key
  // once the import's transaction reads it.
  QString mergeKey;
  QVariantList updateValues;
};

// A checked row of a record import before its batch: where it is and its merge key.
struct ImpRowsWaiting {
  int number = 0;
  int row = -1;
  QString mergeKey;
};

// The table's columns: names as the database gives them and their ADO types.
struct ImpRowsTable {
  QStringList names;
  QList<int> types;
  QList<long> sizes;  // declared lengths of text columns
  int Find(const QString& name) const {
    for (int i = 0; i < names.size(); ++i)
      if (names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
  }
};

bool ImpRowsReadTable(DataLink& db, const QString& table, ImpRowsTable* out, QString* error) {
  if (!IsPlainSqlName(table)) {
    *error = QStringLiteral("表名【%1】无效").arg(table);
    return false;
  }
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=-1 "));
  if (!rs) {
    *error = db.LastError();
    return false;
  }
  for (int i = 0; i < rs->FieldCount(); ++i) {
    out->names << rs->Fields(i)->Name();
    out->types << rs->Fields(i)->Type();
    out->sizes << long(rs->Fields(i)->DefinedSize());
  }
  return true;
}

// The engine's message without the statement it quotes and without the detail lines, which
// repeat the row's values (an ID card number, a phone) into the summary and the saved list.
QString ImpRowsShort(const QString& message) {
  QString m = message;
  for (const QString& cut : {QStringLiteral(" ["), QStringLiteral("\n"), QStringLiteral("DETAIL:")}) {
    const int at = int(m.indexOf(cut));
    if (at > 0) m = m.left(at);
  }
  // The server's detail follows its message in brackets ("... (Key (idcard)=(110) already
  // exists.)").
  m = m.trimmed();
  if (m.endsWith(QLatin1Char(')'))) {
    const int at = int(m.indexOf(QStringLiteral(" (")));
    if (at > 0) m = m.left(at);
  }
  return m.trimmed();
}

// A refusal of one row's values (a key or constraint, a value the column cannot take), as
// opposed to a failure of the link or the transaction, which stops the import.
bool ImpRowsIsRowRefusal(const QString& message) {
  const QString m = message.toLower();
  for (const char* word : {"constraint", "violates", "value too long", "invalid input", "out of range", "mismatch",
                           "null value", "not-null", "too big"})
    if (m.contains(QLatin1String(word))) return true;
  return false;
}

QString ImpRowsLower(const QString& s) { return s.trimmed().toLower(); }

// The part of an import the two insertions share: the preview, the report, the batches.
class ImpRowsRun {
 public:
  ImpRowsRun(FlexGrid* grid, DataLink& db, const QString& table, const mdlImp::ImpOptions& options,
             const mdlImp::ImpHooks& hooks)
      : grid_(grid), db_(db), table_(table), options_(options), hooks_(hooks) {}

  // The preview column whose key is the field (without case); -1 when none.
  int ColOf(const QString& field) const {
    for (int c = grid_->FixedCols(); c < grid_->Cols(); ++c)
      if (grid_->ColKey(c).compare(field, Qt::CaseInsensitive) == 0) return c;
    return -1;
  }
  QString Cell(int row, int col) const { return col >= 0 ? grid_->TextMatrix(row, col) : QString(); }
  // The cell's text where the preview keeps it (see TextView).
  QStringView CellView(int row, int col) const { return col >= 0 ? grid_->TextView(row, col) : QStringView(); }
  int Number(int row) const {
    bool ok = false;
    const int n = grid_->TextView(row, 0).toInt(&ok);
    return ok ? n : row - 1;
  }
  QString Caption(int col) const {
    const QString t = grid_->TextMatrix(0, col);
    return t.isEmpty() ? grid_->ColKey(col) : t;
  }

  void Add(ImpRowsPrepared&& row) {
    if (batch_.empty()) batch_.reserve(size_t(std::max(options_.batchRows, 1)));  // a batch is not moved as it grows
    batch_.push_back(std::move(row));
  }
  // Ends the import without saving anything (see Stop).
  bool Fail(const QString& why) { return Stop({}, 0, why); }
  // Prepared rows never handed to a batch because the import stopped.
  template <typename Row>
  void NotRunFrom(const std::vector<Row>& ready, size_t from) {
    for (size_t i = from; i < ready.size(); ++i)
      Note(ready[i].number, RowOutcome::NotRun, 0, QStringLiteral("导入中断，未保存"));
  }
  // The record a merge key was first written as by this import; 0 when none.
  qint32 InsertedId(const QString& mergeKey) const { return inserted_.value(mergeKey, 0); }
  void Skip(int number, const QString& reason) { Note(number, RowOutcome::Skipped, 0, reason); }
  void Refuse(int number, const QString& reason) { Note(number, RowOutcome::Refused, 0, reason); }
  bool Stopped() const { return report_.stopped; }
  void Step(qint64 handled) {
    if (hooks_.step) hooks_.step(handled);
  }
  size_t Pending() const { return batch_.size(); }

  // The import's one transaction: every row goes in with it or none does, so that a kill or a
  // lost link half way leaves the table as it was and running the import again adds nothing
  // twice. The batches inside it are savepoints, so a row the database refuses costs only its
  // batch's redo. lockTable: the table is locked for writers at once (on the server; a file's
  // transaction holds the write lock from its start), so that two imports merging by code
  // look their codes up one after the other.
  bool Open(bool lockTable) {
    whole_.emplace(db_);
    if (!whole_->Active()) return Stop({}, 0, ImpRowsShort(db_.LastError()));
    if (lockTable && db_.OnServer() && !mdlIndex::LockTableForWriters(db_, table_))
      return Stop({}, 0, ImpRowsShort(db_.LastError()));
    return true;
  }
  // Commits the import; false (everything undone) when the commit fails.
  bool Close() {
    if (!whole_) return !report_.stopped;
    const bool ok = whole_->Commit();
    whole_.reset();
    if (!ok) return Stop({}, 0, QStringLiteral("提交失败：") + ImpRowsShort(db_.LastError()));
    return true;
  }

  // Writes the collected rows; false when the import stopped. figuredSql: the insert of the
  // rows whose values hold their staff figures.
  bool Flush(const QString& insertSql, int idSlot, int orderNoSlot, const QString& updateSql,
             const QString& figuredSql = QString()) {
    std::vector<ImpRowsPrepared> b;
    b.swap(batch_);
    size_t start = 0, end = b.size();
    long refuseAt = -1;
    QString refuseWhy;
    while (start < b.size()) {
      TransScope t(db_);
      if (!t.Active()) return Stop(b, start, ImpRowsShort(db_.LastError()));
      qint32 newRows = 0;
      for (size_t i = start; i < end; ++i) newRows += b[i].update ? 0 : 1;
      qint32 next = 0;
      if (newRows > 0) {
        try {
          next = mdlIndex::GetNewIDs(db_, table_, newRows);
        } catch (const VbError& e) {
          return Stop(b, start, ImpRowsShort(e.Description));
        }
      }
      long failed = -1;
      QString why;
      std::vector<qint32> ids(end - start, 0);
      for (size_t i = start; i < end; ++i) {
        ImpRowsPrepared& r = b[i];
        bool ok;
        if (r.update) {
          // A merged row with no matched column to change leaves its record as it is.
          QVariantList params = r.values;
          params << r.updateId;
          ok = updateSql.isEmpty() || db_.ExecuteBound(updateSql, params);
          ids[i - start] = r.updateId;
        } else {
          r.values[idSlot] = next;
          if (orderNoSlot >= 0) r.values[orderNoSlot] = next;
          ok = db_.ExecuteBound(r.figured ? figuredSql : insertSql, r.values);
          ids[i - start] = next++;
        }
        if (!ok) {
          failed = long(i);
          why = db_.LastError();
          break;
        }
      }
      if (failed < 0) {
        if (!t.Commit()) return Stop(b, start, QStringLiteral("提交失败：") + ImpRowsShort(db_.LastError()));
        for (size_t i = start; i < end; ++i) {
          const RowOutcome o = b[i].update ? RowOutcome::Merged : RowOutcome::Imported;
          Note(b[i].number, o, ids[i - start], QString());
          if (!b[i].figured) unfigured_ << ids[i - start];
          if (o == RowOutcome::Imported && !b[i].mergeKey.isEmpty() && !inserted_.contains(b[i].mergeKey))
            inserted_.insert(b[i].mergeKey, ids[i - start]);
          if (o == RowOutcome::Imported) NoteNewId(ids[i - start]);
          if (o == RowOutcome::Imported && b[i].owner) owners_ << b[i].owner;
        }
        if (refuseAt >= 0) {
          Refuse(b[size_t(refuseAt)].number, refuseWhy);
          start = size_t(refuseAt) + 1;
          refuseAt = -1;
        } else {
          start = end;
        }
        end = b.size();
        continue;
      }
      if (!ImpRowsIsRowRefusal(why)) return Stop(b, start, ImpRowsShort(why), b[size_t(failed)].number);
      // The rows before the refused one are written again without it, in a new transaction
      // (the engine may have given this one up).
      if (size_t(failed) == start) {
        Refuse(b[start].number, QStringLiteral("数据库拒绝：") + ImpRowsShort(why));
        ++start;
        end = b.size();
        refuseAt = -1;
      } else {
        end = size_t(failed);
        refuseAt = failed;
        refuseWhy = QStringLiteral("数据库拒绝：") + ImpRowsShort(why);
      }
    }
    return true;
  }

  // The table's columns and the rows to import; false (the user told when the table cannot
  // be read) when there is nothing to do.
  bool Begin(ImpRowsTable* tbl, QList<int>* rows) {
    QString error;
    if (!ImpRowsReadTable(db_, table_, tbl, &error)) {
      if (hooks_.tell) hooks_.tell(QStringLiteral("发生错误：") + ImpRowsShort(error), vbInformation);
      report_.refusedWhole = true;
      return false;
    }
    *rows = mdlImp::ImportRows(grid_, options_.allRows);
    report_.rows.reserve(rows->size());  // one result a row: the list is not copied as it grows
    return !rows->isEmpty();
  }

  ImpReport& Report() { return report_; }
  // The report's rows in source order (refusals are noted as met, saved rows at their commit).
  ImpReport& Finish() {
    const auto before = [](const RowResult& a, const RowResult& b) { return a.number < b.number; };
    // Mostly in order already (no row refused): then the list is not sorted through a copy.
    if (!std::is_sorted(report_.rows.cbegin(), report_.rows.cend(), before))
      std::stable_sort(report_.rows.begin(), report_.rows.end(), before);
    return report_;
  }
  const QList<qint32>& Owners() const { return owners_; }
  const QList<qint32>& Unfigured() const { return unfigured_; }

 private:
  void Note(int number, RowOutcome outcome, qint32 id, const QString& reason) {
    RowResult r;
    r.number = number;
    r.outcome = outcome;
    r.id = id;
    r.reason = reason;
    report_.rows << std::move(r);
    switch (outcome) {
      case RowOutcome::Imported: ++report_.imported; break;
      case RowOutcome::Merged: ++report_.merged; break;
      case RowOutcome::Skipped: ++report_.skipped; break;
      case RowOutcome::Refused: ++report_.refused; break;
      case RowOutcome::NotRun: ++report_.notRun; break;
    }
  }
  void NoteNewId(qint32 id) {
    auto& ranges = report_.newIds;
    if (!ranges.isEmpty() && ranges.last().second + 1 == id) ranges.last().second = id;
    else ranges << qMakePair(id, id);
  }
  // The import ends without saving anything: its transaction is rolled back, and the rows
  // written in it so far are reported as not imported with the rows from `from` on. atRow is
  // the row that met the error (0: the first of them).
  bool Stop(const std::vector<ImpRowsPrepared>& b, size_t from, const QString& why, int atRow = 0) {
    whole_.reset();
    report_.stopped = true;
    report_.stopReason = why;
    report_.stopRow = atRow ? atRow : from < b.size() ? b[from].number : 0;
    const QString undone = QStringLiteral("导入中断，未保存");
    for (RowResult& r : report_.rows) {
      if (r.outcome != RowOutcome::Imported && r.outcome != RowOutcome::Merged) continue;
      r.outcome = RowOutcome::NotRun;
      r.id = 0;
      r.reason = undone;
      ++report_.notRun;
    }
    report_.imported = report_.merged = 0;
    report_.newIds.clear();
    owners_.clear();
    unfigured_.clear();
    inserted_.clear();
    for (size_t i = from; i < b.size(); ++i) Note(b[i].number, RowOutcome::NotRun, 0, undone);
    for (const ImpRowsPrepared& p : batch_) Note(p.number, RowOutcome::NotRun, 0, undone);
    batch_.clear();
    return false;
  }

  FlexGrid* grid_;
  DataLink& db_;
  QString table_;
  const mdlImp::ImpOptions& options_;
  const mdlImp::ImpHooks& hooks_;
  std::vector<ImpRowsPrepared> batch_;
  ImpReport report_;
  QList<qint32> owners_;
  QList<qint32> unfigured_;  // the records written without their staff figures (merged ones too)
  QHash<QString, qint32> inserted_;  // merge key -> the record this import added for it
  std::optional<TransScope> whole_;
};

// A text of the preview as a value, without a copy: the preview is not changed while an import
// runs (the window refuses edits and other imports then), and the values of a batch are
// written before the import returns, so the characters outlive the value.
QVariant ImpRowsPreviewText(QStringView text) {
  if (text.isEmpty()) return QString();
  return QString::fromRawData(reinterpret_cast<const QChar*>(text.data()), text.size());
}

// Evaluates one Cell source; false with *why when the text is not of the column's type.
bool ImpRowsCellValue(const ImpRowsRun& run, int row, const ImpRowsSource& s, bool dftDate, QVariant* value,
                      QString* why) {
  const QStringView text = run.CellView(row, s.col);
  QString reason;
  if (s.raw) {
    if (mdlImp::CheckText(text, s.size, &reason)) {
      *value = ImpRowsPreviewText(text);
      return true;
    }
  } else if (s.typeClass == 0) {
    // A text column's value is the trimmed text itself: checked as it is, not read back.
    const QStringView trimmed = text.trimmed();
    if (mdlImp::CheckText(trimmed, s.size, &reason)) {
      *value = ImpRowsPreviewText(trimmed);
      return true;
    }
  } else if (mdlImp::ConvertCell(text.trimmed(), s.adoType, dftDate, value, &reason)) {
    return true;
  }
  *why = QStringLiteral("【%1】%2").arg(run.Caption(s.col), reason);
  return false;
}

// The insert statement of the sources, with the slot of ID and OrderNo.
QString ImpRowsInsertSql(const QString& table, const QList<ImpRowsSource>& sources) {
  QStringList names, marks;
  for (const ImpRowsSource& s : sources) {
    names << s.field;
    marks << QStringLiteral("?");
  }
  return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
}

QString ImpRowsUpdateSql(const QString& table, const QList<ImpRowsSource>& sources) {
  QStringList sets;
  for (const ImpRowsSource& s : sources) sets << s.field + QStringLiteral("=?");
  return QStringLiteral("UPDATE %1 SET %2 WHERE ID=?").arg(table, sets.join(QLatin1Char(',')));
}

// Existing values of one column, lower-cased, with the first ID holding each.
bool ImpRowsIndex(DataLink& db, const QString& table, const QStringList& fields, QHash<QString, qint32>* out,
                  QString* error) {
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select ID, ") + fields.join(QLatin1Char(',')) + QStringLiteral(" From ") +
                              table + QStringLiteral(" Order By ID"));
  if (!rs) {
    *error = db.LastError();
    return false;
  }
  for (; !rs->Eof(); rs->MoveNext()) {
    QStringList parts;
    for (int i = 1; i <= fields.size(); ++i) parts << ImpRowsLower(rs->ValueText(i));
    const QString key = parts.join(QChar(0x1f));
    if (!out->contains(key)) out->insert(key, qint32(rs->Value(0).toLongLong()));
  }
  return true;
}

// Conditions selecting the records of `ids` as ranges of consecutive IDs ("ID Between 8 And
// 517 Or ID=600"), a few hundred ranges to a statement.
QStringList ImpRowsIdScopes(QList<qint32> ids) {
  std::sort(ids.begin(), ids.end());
  QStringList scopes, ranges;
  for (int i = 0; i < ids.size();) {
    int j = i;
    while (j + 1 < ids.size() && ids[j + 1] <= ids[j] + 1) ++j;
    ranges << (ids[i] == ids[j] ? QStringLiteral("ID=%1").arg(ids[i])
                                : QStringLiteral("ID Between %1 And %2").arg(ids[i]).arg(ids[j]));
    if (ranges.size() == 300) {
      scopes << ranges.join(QStringLiteral(" Or "));
      ranges.clear();
    }
    i = j + 1;
  }
  if (!ranges.isEmpty()) scopes << ranges.join(QStringLiteral(" Or "));
  return scopes;
}

void ImpRowsTell(const mdlImp::ImpHooks& hooks, const QString& text, int icon) {
  if (hooks.tell) hooks.tell(text, icon);
}

// The sources of the matched columns that are fields of the table, except the names given.
QList<ImpRowsSource> ImpRowsMatched(const ImpRowsRun& run, FlexGrid* grid, const ImpRowsTable& tbl,
                                    const QStringList& except) {
  QList<ImpRowsSource> out;
  QSet<QString> seen;
  for (int c = grid->FixedCols(); c < grid->Cols(); ++c) {
    const QString key = grid->ColKey(c);
    const int f = key.isEmpty() ? -1 : tbl.Find(key);
    if (f < 0 || seen.contains(tbl.names[f].toLower())) continue;
    bool skip = false;
    for (const QString& e : except) skip = skip || tbl.names[f].compare(e, Qt::CaseInsensitive) == 0;
    if (skip) continue;
    seen.insert(tbl.names[f].toLower());
    ImpRowsSource s;
    s.kind = ImpRowsSource::Cell;
    s.field = tbl.names[f];
    s.col = c;
    s.adoType = tbl.types[f];
    s.typeClass = adotypes::GetFieldTypeClass(s.adoType);
    s.size = tbl.sizes.value(f);
    s.raw = s.typeClass == 0 && (s.field.compare(QStringLiteral("Name"), Qt::CaseInsensitive) == 0 ||
                                 s.field.compare(QStringLiteral("Code"), Qt::CaseInsensitive) == 0);
    out << s;
  }
  Q_UNUSED(run);
  return out;
}

// One of the two questions ("名称相同时弹出提示", "编码相同时弹出提示"): the values the table
// holds (and this run has written), lower-cased.
struct ImpRowsCheck {
  bool on = false;
  int col = -1;
  QString what;  // 名称 or 编码
  QHash<QString, qint32> known;

  void Load(DataLink& db, const QString& table, const ImpRowsTable& tbl, const QString& field, bool asked) {
    on = asked && col >= 0 && tbl.Find(field) >= 0;
    QString error;
    if (on) ImpRowsIndex(db, table, {field}, &known, &error);
  }
  // True when the row is to be skipped: its value is known and the user answered No. The
  // record import puts the value in brackets.
  bool Declined(ImpRowsRun& run, const mdlImp::ImpHooks& hooks, int row, int number, bool brackets) {
    if (!on) return false;
    QString value = run.Cell(row, col);
    if (brackets && what == QLatin1String("编码")) value = value.trimmed().remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    if (value.isEmpty() || !known.contains(ImpRowsLower(value))) return false;
    const QString prompt = brackets ? QStringLiteral("已经存在记录[") + value + QStringLiteral("]是否继续导入！")
                                    : QStringLiteral("已经存在记录") + value + QStringLiteral("是否继续导入！");
    if (hooks.ask && hooks.ask(prompt)) return false;
    run.Skip(number, QStringLiteral("%1【%2】已存在，选择了不导入").arg(what, value));
    return true;
  }
  // Only a question asked reads what the file has given so far.
  void Note(ImpRowsRun& run, int row) {
    if (on) known.insert(ImpRowsLower(run.Cell(row, col)), 0);
  }
};

// The ages and years of service of new staff records, as the age statement gives them, taken
// into each record's insert: a record whose figures all follow from its own cells needs no
// second write. The others (a record that keeps a column's default, a merged record, a date
// the statement might read otherwise) go through the statement after their batch as before.
struct ImpRowsFigures {
  bool on = false;
  QString sql;  // the insert with the figure columns the file does not give
  int birthday = -1, rzDate = -1, state = -1;  // their given in the insert's values
  QList<int> given;  // per figure column: its slot when the file gives it, else -1
  bool withMonths = false;
  QDate today;
  // One row's figures; kept between rows so that each row does not make the lists anew.
  QVariantList figures;
  QList<bool> kept;

  // Only when the file gives the three columns the figures follow from.
  void Prepare(const QString& table, const ImpRowsTable& tbl, const QList<ImpRowsSource>& ins) {
    const auto slotOf = [&](const QString& field) {
      for (int i = 0; i < ins.size(); ++i)
        if (ins[i].kind == ImpRowsSource::Cell && ins[i].field.compare(field, Qt::CaseInsensitive) == 0) return i;
      return -1;
    };
    birthday = slotOf(QStringLiteral("Birthday"));
    rzDate = slotOf(QStringLiteral("RZDate"));
    state = slotOf(QStringLiteral("ZZState"));
    if (birthday < 0 || rzDate < 0 || state < 0) return;
    withMonths = mdlSystem::RSAgeWithMonths();
    QList<ImpRowsSource> all = ins;
    for (const QString& column : mdlSystem::RSAgeColumns(withMonths)) {
      const int f = tbl.Find(column);
      if (f < 0) return;
      given << slotOf(column);
      if (given.last() >= 0) continue;
      ImpRowsSource s;
      s.kind = ImpRowsSource::Const;
      s.field = tbl.names[f];
      all << s;
    }
    sql = ImpRowsInsertSql(table, all);
    today = mdlSystem::DateRangeNow().date();
    on = true;
  }
  // True when the values now hold the figures, for the figured insert; false (the values as
  // they were) when the statement is to give them.
  bool Apply(QVariantList* values) {
    if (!on) return false;
    if (!mdlSystem::RSAgeFigures(values->at(birthday), values->at(rzDate), values->at(state), today, withMonths,
                                 &figures, &kept))
      return false;
    for (int i = 0; i < given.size(); ++i)
      if (kept[i] && given[i] < 0) return false;  // the column's default stays: only the statement knows it
    for (int i = 0; i < given.size(); ++i) {
      if (given[i] < 0) *values << figures[i];
      else if (!kept[i]) (*values)[given[i]] = figures[i];
    }
    return true;
  }
};

}  // namespace

namespace mdlImp {

QString DropThousands(const QString& text) {
  static const QRegularExpression grouped(QStringLiteral("^\\s*[-+]?\\d{1,3}(,\\d{3})+(\\.\\d*)?"));
  const QRegularExpressionMatch m = grouped.match(text);
  if (!m.hasMatch()) return text;
  QString head = m.captured(0);
  head.remove(QLatin1Char(','));
  return head + text.mid(m.capturedEnd(0));
}

QString ShownText(const QString& text) {
  QString shown = text.size() > 30 ? text.left(30) + QStringLiteral("…") : text;
  return shown.replace(QChar(0), QStringLiteral("\\0"));
}

QString NamedColumns(const QStringList& titles) {
  // A sheet of a hundred stray columns gives a message a user can read: the first ten named.
  constexpr int kNamed = 10;
  QStringList shown;
  for (int i = 0; i < titles.size() && i < kNamed; ++i) shown << QStringLiteral("【") + ShownText(titles[i]) + QStringLiteral("】");
  QString text = shown.join(QString());
  if (titles.size() > kNamed) text += QStringLiteral(" 等%1列").arg(titles.size());
  return text;
}

bool CheckText(QStringView text, long size, QString* why) {
  // A plain scan: a cell is a few characters, and it is read for every cell of an import.
  if (std::find(text.begin(), text.end(), QChar(0)) != text.end()) {
    *why = QStringLiteral("含有不能保存的空字符(NUL)");
    return false;
  }
  if (size > 0 && text.size() > size) {
    *why = QStringLiteral("的内容有%1个字，超过了最多%2个字的限制").arg(text.size()).arg(size);
    return false;
  }
  return true;
}

bool ConvertCell(QStringView text, int adoType, bool dftDate, QVariant* value, QString* why) {
  switch (adotypes::GetFieldTypeClass(adoType)) {
    case 1: {
      if (text.isEmpty()) {
        *value = QVariant();
        return true;
      }
      // As the input dialog reads a typed number: the whole text or nothing.
      double d = 0;
      if (!fieldxfer::NumberFromText(text.toString(), &d) || !std::isfinite(d)) {
        *why = QStringLiteral("不是数字：%1").arg(text);
        return false;
      }
      if (!adotypes::IsWholeFieldType(adoType)) {
        *value = d;
        return true;
      }
      if (d != std::trunc(d)) {
        *why = QStringLiteral("不是整数：%1").arg(text);
        return false;
      }
      // The range of the column's own type, the same on both engines.
      double low = -2147483648.0, high = 2147483647.0;
      if (adoType == 2) low = -32768.0, high = 32767.0;
      else if (adoType == 16) low = -128.0, high = 127.0;
      else if (adoType == 17) low = 0.0, high = 255.0;
      else if (adoType == 18) low = 0.0, high = 65535.0;
      else if (adoType == 19) low = 0.0, high = 4294967295.0;
      else if (adoType == 20) low = -9.2e18, high = 9.2e18;
      else if (adoType == 21) low = 0.0, high = 1.8e19;
      if (d < low || d > high) {
        *why = QStringLiteral("超出范围：%1").arg(text);
        return false;
      }
      *value = qint64(d);
      return true;
    }
    case 2: {
      if (text.isEmpty()) {
        *value = dftDate ? QVariant(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00"))) : QVariant();
        return true;
      }
      // The common form first ("yyyy-MM-dd", as workbooks' date cells read): its digits read in
      // place, no parser and no pieces of text.
      if (text.size() == 10 && text[4] == QLatin1Char('-') && text[7] == QLatin1Char('-')) {
        const auto number = [&text](int from, int count) {
          int n = 0;
          for (int i = from; i < from + count; ++i) {
            const int digit = text[i].unicode() - '0';
            if (digit < 0 || digit > 9) return -1;
            n = n * 10 + digit;
          }
          return n;
        };
        const QDate d(number(0, 4), number(5, 2), number(8, 2));
        if (d.isValid() && d.year() >= 1753) {
          *value = text.toString() + QStringLiteral(" 00:00:00");
          return true;
        }
      }
      bool ok = false;
      const QDateTime dt = vb::CDate(QVariant(text.toString()), &ok);
      if (!ok || !dt.isValid() || dt.date().year() < 1753) {
        *why = QStringLiteral("不是日期：%1").arg(text);
        return false;
      }
      *value = dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
      return true;
    }
    case 3: *value = mdlDoc::StrToBool(text.toString()); return true;
    default: *value = text.toString(); return true;
  }
}

QList<int> ImportRows(FlexGrid* grdTbl, bool allRows) {
  QList<int> rows;
  if (allRows) {
    for (int r = 2; r < grdTbl->Rows(); ++r) rows << r;
    return rows;
  }
  for (int i = 0; i < grdTbl->SelectedRows(); ++i) {
    const int r = grdTbl->SelectedRow(i);
    if (r >= 2) rows << r;
  }
  if (rows.isEmpty() && grdTbl->Row() >= 2) {
    // A plain range selection (no row list): the rows from Row to RowSel.
    const int a = qMin(grdTbl->Row(), grdTbl->RowSel()), b = qMax(grdTbl->Row(), grdTbl->RowSel());
    for (int r = qMax(a, 2); r <= b; ++r) rows << r;
  }
  return rows;
}

QString ImpReport::OutcomeText(RowOutcome outcome) {
  switch (outcome) {
    case RowOutcome::Imported: return QStringLiteral("已导入");
    case RowOutcome::Merged: return QStringLiteral("已合并");
    case RowOutcome::Skipped: return QStringLiteral("已跳过");
    case RowOutcome::Refused: return QStringLiteral("被拒绝");
    case RowOutcome::NotRun: return QStringLiteral("未导入");
  }
  return QString();
}

QString ImpReport::Summary() const {
  QString text;
  if (stopped) {
    text = stopRow > 0 ? QStringLiteral("导入在第%1行中断：%2").arg(stopRow).arg(stopReason)
                       : QStringLiteral("导入中断：%1").arg(stopReason);
    text += QStringLiteral("\r导入已全部撤销，没有保存任何记录。");
  } else {
    // A merged row is written as much as a new one: the headline counts both.
    text = QStringLiteral("已成功导入") + QString::number(imported + merged) + QStringLiteral("记录！");
  }
  text += QStringLiteral("\r新增%1条，合并%2条，跳过%3条，拒绝%4条").arg(imported).arg(merged).arg(skipped).arg(refused);
  if (stopped) text += QStringLiteral("，未导入%1条").arg(notRun);
  text += QStringLiteral("。");
  if (!leftOut.isEmpty()) text += QStringLiteral("\r未匹配的列没有导入：") + NamedColumns(leftOut);
  int shown = 0;
  for (const RowResult& r : rows) {
    if (r.outcome != RowOutcome::Skipped && r.outcome != RowOutcome::Refused) continue;
    if (shown == 0) text += QStringLiteral("\r");
    if (++shown > 15) {
      text += QStringLiteral("\r……");
      break;
    }
    text += QStringLiteral("\r行号：%1 %2 %3").arg(r.number).arg(OutcomeText(r.outcome), r.reason);
  }
  return text;
}

QString ImpReport::ListCsv() const {
  QString out = QStringLiteral("行号,结果,ID,原因\r\n");
  for (const RowResult& r : rows) {
    QString reason = r.reason;
    if (reason.contains(QLatin1Char(',')) || reason.contains(QLatin1Char('"')) || reason.contains(QLatin1Char('\n'))) {
      reason.replace(QLatin1Char('"'), QStringLiteral("\"\""));
      reason = QLatin1Char('"') + reason + QLatin1Char('"');
    }
    out += QStringLiteral("%1,%2,%3,%4\r\n")
               .arg(r.number)
               .arg(OutcomeText(r.outcome), r.id ? QString::number(r.id) : QString(), reason);
  }
  return out;
}

ImpReport InsertRecords(FlexGrid* grdTbl, const RecordTarget& target, const ImpOptions& options,
                        const ImpHooks& hooks) {
  DataLink& db = *target.db;
  ImpRowsRun run(grdTbl, db, target.table, options, hooks);
  ImpReport& report = run.Report();
  ImpRowsTable tbl;
  QList<int> rows;
  QString error;
  if (!run.Begin(&tbl, &rows)) return report;

  const bool stock = target.table.compare(QStringLiteral("jxc_ckcjb"), Qt::CaseInsensitive) == 0;
  const int colName = run.ColOf(QStringLiteral("Name")), colCode = run.ColOf(QStringLiteral("Code"));
  const int colGroupName = run.ColOf(QStringLiteral("GroupName"));
  // Checks that refuse the whole import before anything is written.
  if (options.autoGroup && colGroupName < 0) {
    ImpRowsTell(hooks,
                QStringLiteral("还未设置分组列，请设置对应的分组，请使用GroupName对应的中文字段！\r"
                               "当勾选了【自动匹配分组】选项时候，必须设置分组列,如果没有勾选，请取消【自动匹配分组】的勾选！"),
                vbInformation);
    report.refusedWhole = true;
    return report;
  }
  QStringList mergeFields;
  if (stock) {
    if (run.ColOf(QStringLiteral("CLCode")) < 0) {
      ImpRowsTell(hooks, QStringLiteral("还未选定主标识列 CLCode列，请在第一行下拉地方选择哪一列作为商品编码列！"), vbExclamation);
      report.refusedWhole = true;
      return report;
    }
    if (run.ColOf(QStringLiteral("CKName")) < 0) {
      ImpRowsTell(hooks, QStringLiteral("还未选定主标识列 CKName列，请在第一行下拉地方选择哪一列作为仓库类别！"), vbExclamation);
      report.refusedWhole = true;
      return report;
    }
    mergeFields << QStringLiteral("CLCode") << QStringLiteral("CKName");
  } else if (options.mergeByCode) {
    if (colCode < 0) {
      ImpRowsTell(hooks, QStringLiteral("还未选定主标识列 Code列，请在第一行下拉地方选择哪一列作为主标志列！"), vbExclamation);
      report.refusedWhole = true;
      return report;
    }
    mergeFields << QStringLiteral("Code");
  }

  // Groups by name, first in OrderNo order.
  QHash<QString, qint32> groups;
  if (options.autoGroup && IsPlainSqlName(target.groupTable)) {
    if (RecordsetPtr g = db.OpenRs(QStringLiteral("Select ID, Name From ") + target.groupTable +
                                   QStringLiteral(" Order By OrderNo, ID"))) {
      for (; !g->Eof(); g->MoveNext())
        if (!groups.contains(g->ValueText(1))) groups.insert(g->ValueText(1), qint32(g->Value(0).toLongLong()));
    }
  }
  // What the table holds already, for the questions.
  ImpRowsCheck nameCheck, codeCheck;
  nameCheck.col = colName;
  nameCheck.what = QStringLiteral("名称");
  nameCheck.Load(db, target.table, tbl, QStringLiteral("Name"), options.checkName);
  codeCheck.col = colCode;
  codeCheck.what = QStringLiteral("编码");
  codeCheck.Load(db, target.table, tbl, QStringLiteral("Code"), options.checkCode);

  // The columns written: ID, ObjID, GroupID by the rules, then the matched fields.
  QList<ImpRowsSource> ins;
  ImpRowsSource id;
  id.kind = ImpRowsSource::NewId;
  id.field = tbl.names.value(tbl.Find(QStringLiteral("ID")), QStringLiteral("ID"));
  ins << id;
  if (tbl.Find(QStringLiteral("ObjID")) >= 0) {
    ImpRowsSource s;
    s.kind = ImpRowsSource::Const;
    s.field = tbl.names[tbl.Find(QStringLiteral("ObjID"))];
    s.constant = target.groupValue;
    ins << s;
  }
  const int groupField = tbl.Find(QStringLiteral("GroupID"));
  ImpRowsSource group;
  if (groupField >= 0) {
    group.field = tbl.names[groupField];
    group.kind = options.autoGroup ? ImpRowsSource::GroupOfCell : ImpRowsSource::Const;
    group.col = colGroupName;
    group.constant = target.groupValue;
    ins << group;
  }
  const QList<ImpRowsSource> matched =
      ImpRowsMatched(run, grdTbl, tbl, {QStringLiteral("ID"), QStringLiteral("ObjID"), QStringLiteral("GroupID"),
                                        QStringLiteral("GroupName")});
  ins << matched;
  // A merged record keeps its ID, owner and (unless the groups come from the rows) its group.
  QList<ImpRowsSource> upd = matched;
  if (groupField >= 0 && options.autoGroup) upd << group;
  const QString insertSql = ImpRowsInsertSql(tbl.names.isEmpty() ? target.table : target.table, ins);
  const QString updateSql = upd.isEmpty() ? QString() : ImpRowsUpdateSql(target.table, upd);

  const bool staff = target.table.compare(QStringLiteral("RS_Employee"), Qt::CaseInsensitive) == 0;
  ImpRowsFigures figures;
  if (staff) figures.Prepare(target.table, tbl, ins);
  const auto evaluate = [&](int row, const QList<ImpRowsSource>& sources, QVariantList* values, QString* why) {
    values->clear();
    values->reserve(sources.size() + figures.given.size());  // room for the figures an insert adds
    for (const ImpRowsSource& s : sources) {
      QVariant v;
      switch (s.kind) {
        case ImpRowsSource::NewId: v = 0; break;
        case ImpRowsSource::Const: v = s.constant; break;
        case ImpRowsSource::Owner: break;
        case ImpRowsSource::GroupOfCell: v = groups.value(run.Cell(row, s.col), 0); break;
        case ImpRowsSource::Cell:
          if (!ImpRowsCellValue(run, row, s, options.dftDate, &v, why)) return false;
          break;
      }
      *values << v;
    }
    return true;
  };

  // First the questions and the checks of every row: nothing is written, and no lock is held
  // while the user answers. Without questions a row's cells are checked once, as it is written
  // (a refused row is refused there alike); with them here, so that a refused row's name or
  // code does not count as one the file holds.
  const bool asks = nameCheck.on || codeCheck.on;
  // The values are read again when the row's batch is written: holding every row's values
  // until then would double the memory the preview takes. A row waits with its place only.
  std::vector<ImpRowsWaiting> ready;
  ready.reserve(size_t(rows.size()));
  QVariantList checked, checkedUpdate;
  for (int i = 0; i < rows.size(); ++i) {
    const int row = rows[i];
    ImpRowsWaiting p;
    p.number = run.Number(row);
    p.row = row;
    if (!mergeFields.isEmpty()) {
      QStringList parts;
      for (const QString& f : mergeFields)
        parts << ImpRowsLower(run.Cell(row, run.ColOf(f)).remove(QLatin1Char('\r')).remove(QLatin1Char('\n')));
      p.mergeKey = parts.join(QChar(0x1f));
    }
    if (nameCheck.Declined(run, hooks, row, p.number, true) || codeCheck.Declined(run, hooks, row, p.number, true))
      continue;
    QString why;
    if (asks && (!evaluate(row, ins, &checked, &why) ||
                 (!p.mergeKey.isEmpty() && !evaluate(row, upd, &checkedUpdate, &why)))) {
      run.Refuse(p.number, why);
      continue;
    }
    nameCheck.Note(run, row);
    codeCheck.Note(run, row);
    ready.push_back(std::move(p));
  }
  if (ready.empty()) return run.Finish();

  // Then the writes, in one transaction. Merging reads the codes inside it, under the lock, so
  // that a code another import has just written is merged into rather than added twice.
  if (!run.Open(!mergeFields.isEmpty())) {
    run.NotRunFrom(ready, 0);
    return run.Finish();
  }
  // Staff ages and years of service as the daily recalculation gives them, for the records of
  // each batch as it is written (their pages are still in the engine's cache).
  qsizetype aged = 0;
  const auto flush = [&] {
    if (!run.Flush(insertSql, 0, -1, updateSql, figures.sql)) return false;
    if (!staff) return true;
    QString why;
    const QList<qint32> fresh = run.Unfigured().mid(aged);
    aged = run.Unfigured().size();
    for (const QString& scope : ImpRowsIdScopes(fresh))
      if (!mdlSystem::RSAutoCalcAgeOf(db, scope, &why))
        return run.Fail(QStringLiteral("计算年龄和工龄失败：") + ImpRowsShort(why));
    return true;
  };
  QHash<QString, qint32> byKey;
  if (!mergeFields.isEmpty() && !ImpRowsIndex(db, target.table, mergeFields, &byKey, &error)) {
    run.Fail(ImpRowsShort(error));
    run.NotRunFrom(ready, 0);
    return run.Finish();
  }
  for (size_t i = 0; i < ready.size(); ++i) {
    ImpRowsPrepared p;
    p.number = ready[i].number;
    p.row = ready[i].row;
    p.mergeKey = std::move(ready[i].mergeKey);
    QString why;
    if (!evaluate(p.row, ins, &p.values, &why) || (!p.mergeKey.isEmpty() && !evaluate(p.row, upd, &p.updateValues, &why))) {
      run.Refuse(p.number, why);
      continue;
    }
    if (!p.mergeKey.isEmpty()) {
      qint32 id = byKey.value(p.mergeKey, 0);
      if (id < 0) {
        // The same code twice in the file: the second row waits for the first one's ID.
        if (!flush()) {
          run.NotRunFrom(ready, i);
          return run.Finish();
        }
        id = run.InsertedId(p.mergeKey);
        byKey.insert(p.mergeKey, id);
      }
      if (id > 0) {
        p.update = true;
        p.updateId = id;
        p.values = std::move(p.updateValues);
      } else {
        byKey.insert(p.mergeKey, -1);  // merged into once written
      }
    }
    if (!p.update) p.figured = figures.Apply(&p.values);
    run.Add(std::move(p));
    run.Step(qint64(i) + 1);
    if (int(run.Pending()) >= options.batchRows && !flush()) {
      run.NotRunFrom(ready, i + 1);
      return run.Finish();
    }
  }
  if (!flush()) return run.Finish();
  run.Close();
  return run.Finish();
}

ImpReport InsertDetails(FlexGrid* grdTbl, const DetailTarget& target, const ImpOptions& options,
                        const ImpHooks& hooks, QList<qint32>* owners) {
  DataLink& db = *target.db;
  ImpRowsRun run(grdTbl, db, target.table, options, hooks);
  ImpReport& report = run.Report();
  ImpRowsTable tbl;
  QList<int> rows;
  QString error;
  if (!run.Begin(&tbl, &rows)) return report;
  const bool consumption = target.table == QLatin1String("JXC_IOCK");
  const int colOwnerCode = run.ColOf(QStringLiteral("ObjCode")), colOwnerName = run.ColOf(QStringLiteral("ObjName"));
  const int colName = run.ColOf(QStringLiteral("Name")), colCode = run.ColOf(QStringLiteral("Code"));

  // Owners by code; without a Code column in the owner table no code can be found.
  QHash<QString, qint32> ownerByCode;
  QString ownerProblem;
  if (colOwnerCode >= 0) {
    if (!IsPlainSqlName(target.ownerTable) ||
        !ImpRowsIndex(db, target.ownerTable, {QStringLiteral("Code")}, &ownerByCode, &error))
      ownerProblem = QStringLiteral("所属表【%1】无法按编码查找").arg(target.ownerTable);
  }
  ImpRowsCheck nameCheck, codeCheck;
  nameCheck.col = colName;
  nameCheck.what = QStringLiteral("名称");
  nameCheck.Load(db, target.table, tbl, QStringLiteral("Name"), options.checkName);
  codeCheck.col = colCode;
  codeCheck.what = QStringLiteral("编码");
  codeCheck.Load(db, target.table, tbl, QStringLiteral("Code"), options.checkCode);

  // The columns: ID, OrderNo, ObjID, GroupID, the consumption bill's own, then the matched
  // fields, which win over any of these they name.
  const QList<ImpRowsSource> matched = ImpRowsMatched(run, grdTbl, tbl, {QStringLiteral("ID")});
  QSet<QString> matchedNames;
  for (const ImpRowsSource& s : matched) matchedNames.insert(s.field.toLower());
  QList<ImpRowsSource> ins;
  const auto add = [&](const QString& field, ImpRowsSource::Kind kind, const QVariant& constant, int col = -1) {
    const int f = tbl.Find(field);
    if (f < 0 || matchedNames.contains(tbl.names[f].toLower())) return;
    ImpRowsSource s;
    s.kind = kind;
    s.field = tbl.names[f];
    s.constant = constant;
    s.col = col;
    s.raw = true;
    ins << s;
  };
  add(QStringLiteral("ID"), ImpRowsSource::NewId, 0);
  int orderNoSlot = -1;
  if (!consumption && tbl.Find(QStringLiteral("OrderNo")) >= 0 && !matchedNames.contains(QStringLiteral("orderno"))) {
    orderNoSlot = int(ins.size());
    add(QStringLiteral("OrderNo"), ImpRowsSource::Const, 0);
  }
  add(QStringLiteral("ObjID"), ImpRowsSource::Owner, 0);
  add(QStringLiteral("GroupID"), ImpRowsSource::Const, target.groupValue);
  if (consumption) {
    add(QStringLiteral("CustomerCode"), ImpRowsSource::Cell, 0, colOwnerCode);
    add(QStringLiteral("Customer"), ImpRowsSource::Cell, 0, colOwnerName);
    add(QStringLiteral("InOutType"), ImpRowsSource::Const, -1);
    add(QStringLiteral("OrderCaption"), ImpRowsSource::Const, QStringLiteral("会员消费"));
    add(QStringLiteral("OrderType"), ImpRowsSource::Const, 46);
  }
  ins << matched;
  const QString insertSql = ImpRowsInsertSql(target.table, ins);

  // The questions and the checks of every row first, then the writes in one transaction.
  std::vector<ImpRowsPrepared> ready;
  for (int i = 0; i < rows.size(); ++i) {
    const int row = rows[i];
    const int number = run.Number(row);
    qint32 owner = target.parentID;
    if (colOwnerCode >= 0) {
      const QString code = run.Cell(row, colOwnerCode).trimmed();
      if (!ownerProblem.isEmpty()) {
        run.Refuse(number, ownerProblem);
        continue;
      }
      if (code.isEmpty()) {
        run.Refuse(number, QStringLiteral("所属编码为空"));
        continue;
      }
      owner = ownerByCode.value(ImpRowsLower(code), 0);
      if (owner < 1) {
        run.Refuse(number, QStringLiteral("所属编码【%1】找不到对应的记录").arg(code));
        continue;
      }
    }
    if (nameCheck.Declined(run, hooks, row, number, false) || codeCheck.Declined(run, hooks, row, number, false)) continue;
    ImpRowsPrepared p;
    p.number = number;
    p.owner = owner;
    QString why;
    bool ok = true;
    for (const ImpRowsSource& s : ins) {
      QVariant v;
      switch (s.kind) {
        case ImpRowsSource::NewId: v = 0; break;
        case ImpRowsSource::Const: v = s.constant; break;
        case ImpRowsSource::Owner: v = owner; break;
        case ImpRowsSource::GroupOfCell: break;
        case ImpRowsSource::Cell:
          // Empty dates stay empty here: the date option belongs to the record import.
          ok = ImpRowsCellValue(run, row, s, false, &v, &why);
          break;
      }
      if (!ok) break;
      p.values << v;
    }
    if (!ok) {
      run.Refuse(number, why);
      continue;
    }
    nameCheck.Note(run, row);
    codeCheck.Note(run, row);
    ready.push_back(std::move(p));
  }
  if (!ready.empty() && !run.Open(false)) run.NotRunFrom(ready, 0);
  for (size_t i = 0; i < ready.size() && !run.Stopped(); ++i) {
    run.Add(std::move(ready[i]));
    run.Step(qint64(i) + 1);
    if (int(run.Pending()) >= options.batchRows && !run.Flush(insertSql, 0, orderNoSlot, QString()))
      run.NotRunFrom(ready, i + 1);
  }
  if (!run.Stopped() && run.Flush(insertSql, 0, orderNoSlot, QString())) run.Close();
  if (owners) {
    owners->clear();
    for (qint32 o : run.Owners())
      if (!owners->contains(o)) *owners << o;
  }
  return run.Finish();
}

}  // namespace mdlImp
