/*
 * Carries a form's record from reading to a guarded save. TakeRead snapshots the row and the
 * panel's texts; later, within a transaction, OpenHeld reopens the row, the caller puts its values
 * in, and KeepOthersChanges compares the result with that snapshot, returning a refusal text or an
 * empty string.
 */
#include "fields/mdlRecordMerge.h"

#include <QStringList>

#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "platform/db/DataLink.h"

namespace mdlRecordMerge {

ReadRecord TakeRead(const Recordset& rs, ControlItems* items) {
  ReadRecord read;
  rs.RowAsReadLists(&read.rowNames, &read.rowValues);
  if (items) {
    read.shownTexts.reserve(items->Count());
    // Items are numbered from 1, so the last index is Count() itself.
    for (qint32 i = 1; i <= items->Count(); ++i)
      if (const ControlItem* item = items->Item(i); item && !item->FieldName.isEmpty())
        read.shownTexts.append({item->FieldName, item->Text()});
  }
  return read;
}

QHash<QString, QVariant> ReadRecord::Row() const {
  QHash<QString, QVariant> made = row;
  // List values overwrite same-named entries of the hash; rowNames must be at least as long as
  // rowValues.
  for (qsizetype i = 0; i < rowValues.size(); ++i) made.insert(rowNames.at(i), rowValues.at(i));
  return made;
}

QHash<QString, QString> ReadRecord::Shown() const {
  QHash<QString, QString> made = shown;
  for (const auto& [field, text] : shownTexts) made.insert(field.toLower(), text);
  return made;
}

RecordsetPtr OpenHeld(DataLink& db, const QString& table, qint32 id) {
  // This select only takes the row lock, so it must succeed before the row is read below.
  if (db.OnServer() &&
      !db.ExecuteBound(QStringLiteral("Select ID From ") + table + QStringLiteral(" Where ID=? For Update"), {id}))
    return nullptr;
  return db.OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=") + QString::number(id), 2, 3,
                   3, 300);
}

QString KeepOthersChanges(Recordset& rs, const ReadRecord& read, ControlItems* items) {
  QStringList both;
  const QHash<QString, QString> shownTexts = read.Shown();
  rs.KeepOthersChanges(
      read.Row(),
      [&](const QString& column) {
        // True only for a column with a panel field whose text is unchanged: shown "5" and still
        // "5" gives true, "6" false.
        const auto shown = shownTexts.constFind(column);
        const ControlItem* item = items && shown != shownTexts.cend() ? items->GetItem(column) : nullptr;
        return item && item->Text() == *shown;
      },
      &both);
  if (both.isEmpty()) return QString();
  QStringList named;
  for (const QString& column : std::as_const(both)) {
    const ControlItem* item = items ? items->GetItem(column) : nullptr;
    // A blank caption falls back to the column name.
    named << (item && !item->Caption.trimmed().isEmpty() ? item->Caption.trimmed() : column);
  }
  return ChangedByOthersText(named);
}

QString ChangedByOthersText(const QStringList& captions) {
  return QStringLiteral("这条记录在打开后已被其他用户修改，[%1]也被您修改了，本次没有保存！请重新打开记录后再修改。")
      .arg(captions.join(QStringLiteral("、")));
}

}  // namespace mdlRecordMerge
