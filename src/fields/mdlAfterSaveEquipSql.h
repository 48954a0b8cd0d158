#pragma once
// The small SQL toolkit the equipment after-save rules share: statements that report their
// failure into the rule's `why`, the latest child row read the same way on both database kinds,
// and values turned into SQL text.
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <memory>

class DataLink;
class Recordset;
using RecordsetPtr = std::shared_ptr<Recordset>;

namespace mdlAfterSaveEquip::sql {

// Runs statements and queries on one link; the first failure is kept in `why` (the engine's
// message with the statement), so a rule can stop and hand it to its caller.
class Runner {
 public:
  Runner(DataLink& db, QString& why) : db_(db), why_(why) {}
  bool Exec(const QString& sql);
  // nullptr (and `why`) when the query fails; a query without rows is no failure.
  RecordsetPtr Open(const QString& sql);
  // The first column of the first row as a number; 0 without rows or for Null. False when the
  // query fails.
  bool Number(const QString& sql, double* value);
  bool Fail(const QString& message);
  DataLink& Db() { return db_; }
  bool IsServer() const;

 private:
  DataLink& db_;
  QString& why_;
};

// The owner's most recent child row by dateColumn. Rows without a date count as oldest and the
// larger ID wins a tie, so both database kinds pick the same row (the server would put Null
// dates first in a descending order).
QString LatestChildSql(const QString& table, const QString& dateColumn, qint64 owner);

// True when the recordset stands on a row.
bool HasRow(Recordset* rs);
// The column of the current row as text ("" for Null, a missing column or no row).
QString Text(Recordset* rs, const QString& column);
// The leading number of that text (0 when there is none).
double Num(Recordset* rs, const QString& column);
// A whole number from the leading number of that text, rounded.
qint64 Whole(Recordset* rs, const QString& column);

// A number in SQL text: decimal point, no grouping, up to 15 significant digits.
QString NumSql(double value);
// A date column's value as a quoted "yyyy-MM-dd HH:mm:ss" literal; empty when the value is no
// date (the caller then leaves the target alone rather than write an empty date).
QString DateSql(const QVariant& value);

}  // namespace mdlAfterSaveEquip::sql
