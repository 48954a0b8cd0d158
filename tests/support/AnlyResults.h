#pragma once
// What the analyses' tests read: a result grid keyed by the result's columns, and the result's
// rows as texts.
#include <QDateTime>
#include <QStringList>
#include <QVariant>

#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"

namespace anlytest {

// A grid with a heading row and one column per key; the keys named in `numbers` hold numbers.
inline void KeyedGrid(FlexGrid& g, const QStringList& keys, const QStringList& numbers) {
  g.SetCols(int(keys.size()) + 1);
  g.SetRows(1);
  g.SetFixedRows(1);
  g.SetFixedCols(1);
  for (int i = 0; i < keys.size(); ++i) {
    g.SetColKey(i + 1, keys[i]);
    g.SetColDataType(i + 1, numbers.contains(keys[i]) ? flexDTDouble : flexDTString);
  }
}

// The result's rows as "a|b|..." of the columns, in the result's order: numbers as plain
// numbers, a date without a time of day as yyyy-MM-dd, texts as they are.
inline QStringList ResultRows(const RecordsetPtr& result, const QStringList& columns) {
  QStringList out;
  if (!result) return out;
  for (result->MoveFirst(); !result->Eof(); result->MoveNext()) {
    QStringList cells;
    for (const QString& c : columns) {
      const QVariant v = result->Value(c);
      bool isNumber = false;
      const double d = v.toDouble(&isNumber);
      if (v.typeId() == QMetaType::QDateTime && v.toDateTime().time() == QTime(0, 0))
        cells << v.toDateTime().date().toString(Qt::ISODate);
      else
        cells << (isNumber && v.typeId() != QMetaType::QString ? QString::number(d) : v.toString());
    }
    out << cells.join('|');
  }
  return out;
}

}  // namespace anlytest
