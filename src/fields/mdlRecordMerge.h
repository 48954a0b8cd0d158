#pragma once
// A record written by a form while other users may write it too. The form keeps the record as
// it read it; its save reads the row again inside its transaction, with the row held until the
// transaction ends (FOR UPDATE on the server; the data file's write transaction holds the whole
// file), puts its values in, and then writes only what this form changed: another user's change
// to any other field stays, and a field both changed refuses the save.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>

#include "platform/db/Recordset.h"

class ControlItems;
class DataLink;

namespace mdlRecordMerge {

// The record as a form read it: the row's values by lowered column name, and the texts its
// panel showed for them (a field whose text is still the one shown was left alone, whatever
// the panel makes of an empty text when it writes). TakeRead keeps them as lists, taken for
// every record a form shows; the hashes are made from them when a save asks (Row, Shown).
struct ReadRecord {
  QHash<QString, QVariant> row;
  QHash<QString, QString> shown;
  QStringList rowNames;           // lowered, in the row's order
  QList<QVariant> rowValues;
  QList<std::pair<QString, QString>> shownTexts;  // field code and text, in the panel's order
  bool IsEmpty() const { return row.isEmpty() && rowValues.isEmpty(); }
  void Clear() { *this = ReadRecord(); }
  QHash<QString, QVariant> Row() const;
  QHash<QString, QString> Shown() const;
};

// The current row of rs, and the texts of the panel's fields (items may be null).
ReadRecord TakeRead(const Recordset& rs, ControlItems* items);

// Inside the caller's transaction: the row `id` of `table` (a plain table name), held until
// the transaction ends. nullptr with the link's LastError when a statement failed; a recordset
// without a row when the row is gone.
RecordsetPtr OpenHeld(DataLink& db, const QString& table, qint32 id);

// After the form's values went into rs's current row: each field the form left as it read it
// keeps the stored value. Empty when the write may go on; else the refusal to show, naming the
// fields both changed by the panel's captions (`items` may be null: the column names then).
QString KeepOthersChanges(Recordset& rs, const ReadRecord& read, ControlItems* items);

// The refusal of a save whose fields `captions` another user changed since the form read them.
QString ChangedByOthersText(const QStringList& captions);

}  // namespace mdlRecordMerge
