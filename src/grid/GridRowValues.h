#pragma once
// Reading recordset rows for the grid engine.
//  - GridList/GridDisp rows: every value goes through its text, so Null and empty give 0
//    (numbers) or "" (texts), and an older configuration file's missing column is error 3265.
//  - The row loop that every loader of rows into a grid shares (RecordRows, ForEachRecord).
#include <QList>
#include <QScopeGuard>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <string>
#include <vector>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "common/VbWholeText.h"
#include "common/VbErrors.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FlexGridModel.h"

namespace gridrow {

// The field's value as text (Null gives ""); error 3265 when the row has no such field.
inline QString FieldText(const Recordset& rs, const QString& name) {
  if (!rs.HasField(name))
    RaiseError(VbErr::ItemNotFound,
               QStringLiteral("Item cannot be found in the collection corresponding to the "
                              "requested name or ordinal: %1")
                   .arg(name));
  return vb::CStr(rs.Value(name));
}

// The leading number of the text (0 when there is none), halves to even; error 6 when it
// does not fit 32 bits.
inline qint32 TextNumber(const QString& text) {
  bool ok = false;
  const qint32 n = vb::CLng(vb::Val(text), &ok);
  if (!ok) RaiseError(VbErr::Overflow, QStringLiteral("Overflow"));
  return n;
}

inline qint32 FieldNumber(const Recordset& rs, const QString& name) {
  return TextNumber(FieldText(rs, name));
}

// "True"/"False" in any case, or a number (nonzero is true); any other text, the empty text
// too, is error 13.
inline bool TextBool(const QString& text) {
  bool ok = false;
  const bool b = vb::CBool(text, &ok);
  if (!ok) RaiseError(VbErr::TypeMismatch, QStringLiteral("Type mismatch"));
  return b;
}

[[noreturn]] inline void RaiseNoObject() {
  RaiseError(VbErr::ObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
}

// A query that gave no recordset: the engine's message with the statement.
[[noreturn]] inline void RaiseQueryFailed(const DataLink& db) {
  RaiseError(AdoError::Failed, db.LastError());
}

// ---- the row loop of the loaders -----------------------------------------------------------

// The records of a recordset as rows of a grid. The grid's columns are matched to the fields
// once (a column whose key, without regard to case, names a field is filled from the first such
// field); rows are then built from the current record and appended in batches, one grid
// operation per batch rather than per row.
class RecordRows {
 public:
  RecordRows(FlexGrid* grid, Recordset* rs) : grid_(grid), rs_(rs) {
    fieldOf_.assign(size_t(qMax(grid->Cols(), 0)), -1);
    // The recordset's own lookup by name (without regard to case, the first of two alike); a
    // key with blanks about it names no field.
    for (int c = grid->FixedCols(); c < grid->Cols(); ++c) {
      const QString key = grid->ColKey(c);
      if (!key.isEmpty() && !key.front().isSpace() && !key.back().isSpace())
        fieldOf_[size_t(c)] = rs->FieldIndex(key);
    }
    next_ = grid->Rows();
    pending_.reserve(kBatch);
  }

  // The field that fills the column, -1 when none does.
  int FieldOf(int col) const {
    return col >= 0 && col < int(fieldOf_.size()) ? fieldOf_[size_t(col)] : -1;
  }
  bool Filled(int col) const { return FieldOf(col) >= 0; }

  // The row texts of the current record: `number` in column 0, each filled column its field's
  // value as text (Null gives ""), the other columns empty.
  QStringList Texts(const QString& number) const {
    QStringList texts;
    texts.reserve(int(fieldOf_.size()));
    texts << number;
    rs_->AppendValueTexts(fieldOf_, 1, &texts);
    return texts;
  }

  // The same texts for stored row `row` of the recordset (0 is the first), wherever the cursor
  // is, packed as AppendRecord packs them; *units, *ends and *pool are the caller's, reused row
  // after row. Only reads the recordset, so several threads may build rows at once, each with
  // its own pool.
  FlexRowTexts StoredPacked(long row, QStringView number, std::u16string* units, std::vector<quint32>* ends,
                            FlexRowPool* pool) const {
    units->assign(number.utf16(), size_t(number.size()));
    ends->assign(1, quint32(units->size()));
    rs_->AppendStoredValueUnits(row, fieldOf_, 1, units, ends);
    return FlexRowTexts::Packed(*units, *ends, pool);
  }

  // The current record's value in a filled column as a number: numbers as they are, anything
  // else by its leading number (Null, an empty text and a text without a number give 0).
  double Number(int col) const {
    const int f = FieldOf(col);
    if (f < 0) return 0;
    const QVariant v = rs_->Value(f);
    const int t = v.typeId();
    if (t == QMetaType::Double || t == QMetaType::LongLong || t == QMetaType::Int)
      return v.toDouble();
    return vb::Val(rs_->ValueText(f));
  }

  // Queues a row at the end of the grid and returns the index it gets.
  int Append(QStringList texts) { return queue(FlexRowTexts(texts)); }
  int Append(FlexRowTexts&& texts) { return queue(std::move(texts)); }
  // Queues the texts Texts(number) gives as a row, packed: the grid keeps each row's texts in
  // one piece instead of a string per cell, which a page of a list builds and later frees
  // several thousand of; the pieces are parts of a few blocks the rows share.
  int AppendRecord(QStringView number) {
    if (FlexRowTexts* row = prebuiltRow(number)) return queue(std::move(*row));
    units_.assign(number.utf16(), size_t(number.size()));
    ends_.assign(1, quint32(units_.size()));
    rs_->AppendValueUnits(fieldOf_, 1, &units_, &ends_);
    return queue(FlexRowTexts::Packed(units_, ends_, &pool_));
  }
  // Builds the rows AppendRecord gives records first .. first + count - 1 (0 is the first
  // record), numbered from firstNumber on, while the move the caller makes next reads the
  // window that holds them: a page read from a server is turned into the grid's texts while
  // the server is still sending the rows after them, instead of after its last row. The
  // returned guard, kept over that move, ends it; AppendRecord then takes such a row for its
  // record when the window read is the one they were built from and the number is the same.
  [[nodiscard]] auto PrebuildWhileRead(long first, long count, qlonglong firstNumber) {
    prebuilt_.assign(size_t(qMax(count, 0L)), FlexRowTexts());
    prebuiltFirst_ = first;
    prebuiltWindow_ = rs_->WindowsRead() + 1;
    rs_->SetWindowRowHook([this, firstNumber](long pos, const QVariant* values) {
      if (!values) {  // a read starts over: the rows built before are not the window's
        std::fill(prebuilt_.begin(), prebuilt_.end(), FlexRowTexts());
        return;
      }
      const long k = pos - prebuiltFirst_;
      if (k < 0 || k >= long(prebuilt_.size())) return;
      const QString text = vb::WholeText(firstNumber + k);
      const QStringView number(text);
      units_.assign(number.utf16(), size_t(number.size()));
      ends_.assign(1, quint32(units_.size()));
      rs_->AppendRowValueUnits(values, fieldOf_, 1, &units_, &ends_);
      prebuilt_[size_t(k)] = FlexRowTexts::Packed(units_, ends_, &pool_);
    });
    return qScopeGuard([this] { rs_->SetWindowRowHook(nullptr); });
  }
  // The index the next appended row gets.
  int NextRow() const { return next_; }
  // Puts the queued rows into the grid; needed before the grid is read or changed otherwise,
  // and after rows were added to it otherwise (the next row index follows the grid again).
  void Flush() {
    if (!pending_.empty()) {
      grid_->AddPackedRows(std::move(pending_));
      pending_.clear();
    }
    next_ = grid_->Rows();
  }

 private:
  static constexpr int kBatch = 2000;

  // The row built while the window was read for the current record, if it has `number`.
  FlexRowTexts* prebuiltRow(QStringView number) {
    if (prebuilt_.empty() || rs_->WindowsRead() != prebuiltWindow_) return nullptr;
    const long k = rs_->AbsolutePosition() - 1 - prebuiltFirst_;
    if (k < 0 || k >= long(prebuilt_.size())) return nullptr;
    FlexRowTexts& row = prebuilt_[size_t(k)];
    return row.packed() && row.view(0) == number ? &row : nullptr;
  }

  int queue(FlexRowTexts&& texts) {
    const int row = next_++;
    pending_.push_back(std::move(texts));
    if (pending_.size() >= size_t(kBatch)) Flush();
    return row;
  }

  FlexGrid* grid_;
  Recordset* rs_;
  std::vector<int> fieldOf_;
  std::vector<FlexRowTexts> pending_;  // rows as texts or packed
  std::u16string units_;               // AppendRecord's texts, reused row after row
  std::vector<quint32> ends_;
  FlexRowPool pool_;                   // where AppendRecord's rows are packed
  std::vector<FlexRowTexts> prebuilt_;  // PrebuildWhileRead's rows, by record from prebuiltFirst_
  long prebuiltFirst_ = 0;
  long prebuiltWindow_ = 0;  // the WindowsRead count of the read they come from
  int next_ = 0;
};

// The one row loop: runs `step` on every record from the current one to the end of the
// recordset, moving on after each; a `step` that returns false ends the loop after moving on,
// or, on a paged recordset, on its own record (moving on would fetch the window after the page
// only to leave it unread).
// The rows queued in `rows` reach the grid also when a step throws: rows read before an error
// stay in the grid.
template <class Step>
void ForEachRecord(Recordset* rs, RecordRows& rows, Step&& step) {
  try {
    while (!rs->Eof()) {
      const bool more = step();
      if (!more && rs->IsPaged()) break;
      rs->MoveNext();
      if (!more) break;
    }
  } catch (...) {
    ResumeNext([&] { rows.Flush(); });
    throw;
  }
  rows.Flush();
}

}  // namespace gridrow
