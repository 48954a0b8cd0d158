#pragma once
// What the equipment rules need beyond the shared after-save helpers: the latest child row
// read the same way on both database kinds, whole numbers from a row, and dates copied into
// SQL in the stored form.
#include <QString>
#include <QVariant>
#include <QtGlobal>

class Recordset;

namespace mdlAfterSave::equip {

// A whole number from the leading number of a column's text, rounded.
qint64 RsWhole(Recordset* rs, const QString& column);

// A date as a quoted "yyyy-MM-dd HH:mm:ss" literal, the form dates are stored in; empty when the
// value is no date (the caller then leaves the target alone rather than write an empty date).
QString DateSql(const QVariant& value);

}  // namespace mdlAfterSave::equip
