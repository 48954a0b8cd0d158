#include "system/mdlNewID.h"

#include <QCryptographicHash>
#include <QMap>
#include <QSet>
#include <algorithm>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "common/VbErrors.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "system/SysGlobals.h"

namespace mdlIndex {

qint32 gAccYear = 0;
qint32 gAccMonth = 0;

namespace {

// The first number of the server's two-number locks that stand for a table's new IDs.
constexpr int kNewIdLockClass = 7301;
// The same for the moment a client draws a block of a table's counter. Other locks of two
// numbers take first numbers of their own (the code holds take 7303).
constexpr int kNewIdCounterLockClass = 7302;

QString IndexColumn(const QString& strField) {
  return strField.isEmpty() ? QStringLiteral("ID") : strField;
}

// The first column of the first row read as a number; `none` when there is no recordset, no
// row or a NULL.
qint64 IndexScalar(DataLink& db, const QString& sql, qint64 none) {
  RecordsetPtr rs = db.OpenRs(sql);
  if (!rs) return none;
  qint64 value = none;
  if (rs->RecordCount() >= 1 && !rs->Eof() && !rs->Value(0).isNull()) value = qint64(vb::Val(rs->Value(0)));
  rs->Close();
  return value;
}

}  // namespace

bool LockTableForWriters(DataLink& db, const QString& table) {
  return db.Execute(QStringLiteral("LOCK TABLE ") + table + QStringLiteral(" IN SHARE ROW EXCLUSIVE MODE"));
}

namespace {

// Values left behind the table's largest ID by rows written with IDs of their own: a gap up to
// this many is stepped over by drawing them, a larger one by setting the counter forward.
constexpr qint64 kCounterSkipByDrawing = 100000;
// Draws before a block is given up: one, and one more for each time the counter was made or set
// forward past rows stored with IDs of their own, which others may do in between too.
constexpr int kCounterTries = 8;

// The server's counter of the table's column: plain names only, in lower case as the server
// keeps names that are not quoted. Empty for other names, which keep the lock held to commit.
QString CounterName(const QString& table, const QString& field) {
  if (!IsPlainSqlName(table) || !IsPlainSqlName(field)) return {};
  const QString tail = table.toLower() + QLatin1Char('_') + field.toLower();
  const QString name = QStringLiteral("qx_newid_") + tail;
  if (name.size() <= 63) return name;  // the server's longest name
  return QStringLiteral("qx_newid_") +
         QString::fromLatin1(QCryptographicHash::hash(tail.toUtf8(), QCryptographicHash::Md5).toHex().left(24));
}

// SQL that is true when a login that may add rows to the table may not draw from its counter
// (the table and the counter named by the two text expressions).
QString BarredSql(const QString& table, const QString& counter) {
  return QStringLiteral("exists (select 1 from pg_roles r where r.rolcanlogin and has_table_privilege(r.oid, to_regclass(%1), "
                        "'INSERT') and not has_sequence_privilege(r.oid, to_regclass(%2), 'USAGE, UPDATE'))")
      .arg(table, counter);
}

struct CounterDraw {
  qint64 low = 0, high = 0, drawn = 0;  // drawn 0: the counter does not exist
  qint64 largest = 0;                   // the table's largest value, 0 for an empty table
  bool barred = false;                  // a login that may write the table may not draw from the counter
};

// Draws k values of the counter in one statement and reads the table's largest value with them.
// The values of one draw follow each other: the draw holds a lock of the counter on the server
// while it takes them, so that no other client's draw takes one in between (a draw that ran beside
// others' would be broken up, and under many clerks at once drawn again and again until given
// up). The lock is the session's and is given back by the same statement, once the values are
// drawn: held to the end of the caller's transaction, it would make every saver of the table wait
// for the one before. Each step needs the one before it (the counter named only once the lock
// is held, the lock given back only once the count is known), so the server cannot run them in
// another order. Nothing that can fail runs while the lock is held, as a failed statement would
// leave it held for the session: the table's largest value is read before it, and a counter this
// login may not draw from counts as none (drawn 0; the caller then does without it).
// Every login that may add rows to the table takes its IDs one way: the counter's draws and the
// largest value read under a lock do not see each other's rows before they are committed, so a
// login on one way and a login on the other would take the same ID. While one login that may
// write the table may not draw from its counter (rights granted on the table and not on the
// counter), no login draws from it (barred; the caller then does without it).
CounterDraw DrawCounter(DataLink& db, const QString& counter, const QString& table, const QString& field, qint64 k) {
  RecordsetPtr rs = db.OpenRsBound(
      QStringLiteral("with m as materialized (select (select max(%1) from %2) as largest, hashtext(?) as h, "
                     "%4 as barred), "
                     "l as materialized (select largest, h, barred, case when pg_advisory_lock(%3, h) is null or barred or "
                     "not has_sequence_privilege(to_regclass(?), 'USAGE, UPDATE') then null "
                     "else to_regclass(?) end as counter from m), "
                     "d as materialized (select min(v) as low, max(v) as high, count(v) as drawn from "
                     "(select nextval(l.counter) as v from l, generate_series(1, ?::bigint)) as q) "
                     "select d.low, d.high, d.drawn, l.largest, "
                     "pg_advisory_unlock(%3, case when d.drawn >= 0 then l.h end), l.barred::int from d, l")
          .arg(field, table)
          .arg(kNewIdCounterLockClass)
          .arg(BarredSql(QStringLiteral("?"), QStringLiteral("?"))),
      {counter, table, counter, counter, counter, k});
  if (!rs) RaiseError(AdoError::Failed, db.LastError());
  CounterDraw d;
  if (!rs->Eof()) {
    auto number = [&](int i) { return rs->Value(i).isNull() ? 0 : qint64(vb::Val(rs->Value(i))); };
    d.low = number(0);
    d.high = number(1);
    d.drawn = number(2);
    d.largest = number(3);
    d.barred = number(5) != 0;
  }
  rs->Close();
  return d;
}

// Makes the table's counter, starting past `largest`, tied to the table's column (it goes when
// the table goes). False when it cannot be made: this login may not (no right to create in the
// schema, or the table belongs to another login; remembered for the connection's database and
// login, as it holds for every client of that login), or the table is not committed yet. The
// caller then keeps the lock held to commit. It is made on a connection of its own and committed at once:
// made inside the caller's transaction, it would keep every other client from the table's IDs
// until that transaction ended. Two clients making it at the same moment: the second one's
// statement fails and it finds the first one's.
bool MakeCounter(DataLink& db, const QString& counter, const QString& table, const QString& field, qint64 largest) {
  static QSet<QString> refused;  // database, login and counter
  const QString key = db.DBSource + QLatin1Char('/') + db.DBName + QLatin1Char('/') + db.DBUser + QLatin1Char('/') + counter;
  if (refused.contains(key)) return false;
  DataLink side;
  side.DBType = db.DBType;
  side.DBSource = db.DBSource;
  side.DBName = db.DBName;
  side.DBUser = db.DBUser;
  side.DBPwd = db.DBPwd;
  if (!side.Open()) RaiseError(AdoError::Failed, side.LastError());
  RecordsetPtr rs = side.OpenRs(
      QStringLiteral("select count(*), count(*) filter (where has_schema_privilege(current_schema(), 'CREATE') "
                     "and c.relowner = (select oid from pg_roles where rolname = current_user) "
                     "and c.relnamespace = (select oid from pg_namespace where nspname = current_schema())) "
                     "from pg_class c join pg_attribute a on a.attrelid = c.oid where c.oid = to_regclass('%1') and a.attname = '%2'")
          .arg(table.toLower(), field.toLower()));
  if (!rs) RaiseError(AdoError::Failed, side.LastError());
  const bool seen = !rs->Eof() && vb::Val(rs->Value(0)) > 0;
  const bool may = seen && vb::Val(rs->Value(1)) > 0;
  rs->Close();
  if (seen && !may) refused.insert(key);
  if (may)
    side.Execute(QStringLiteral("create sequence if not exists %1 minvalue 0 start with %2 owned by %3.%4")
                     .arg(counter)
                     .arg(largest + 1)
                     .arg(table.toLower(), field.toLower()));
  return may;
}

// The first of `count` new IDs on the server, all past `above`, from the table's counter; 0 when
// the counter cannot be made or drawn from here. The values of a draw follow each other (see
// DrawCounter); a block that does not (a client that draws without the lock) is drawn again,
// the values drawn left unused. A counter behind the table's largest value (rows stored with
// IDs of their own) is moved past it first.
qint64 CounterBlock(DataLink& db, const QString& table, const QString& field, qint64 count, qint64 above) {
  const QString counter = CounterName(table, field);
  if (counter.isEmpty()) return 0;
  qint64 skip = 0;
  for (int tried = 0; tried < kCounterTries; ++tried) {
    const CounterDraw d = DrawCounter(db, counter, table, field, count + skip);
    const qint64 largest = std::max(d.largest, above);
    if (d.barred) return 0;
    if (d.drawn == 0) {
      if (!MakeCounter(db, counter, table, field, largest)) return 0;
      skip = 0;
      continue;
    }
    const qint64 first = d.high - count + 1;
    if (d.high - d.low + 1 == d.drawn && first > largest) return first;
    skip = std::max<qint64>(0, largest - d.high);
    if (skip > kCounterSkipByDrawing) {
      // Far behind: set forward. A client drawing in the same instant would have to draw more
      // values than the gap before it could meet the block drawn next.
      if (!db.Execute(QStringLiteral("select setval(to_regclass('%1'), %2) where (select last_value from %1) < %2")
                          .arg(counter)
                          .arg(largest)))
        RaiseError(AdoError::Failed, db.LastError());
      skip = 0;
    }
  }
  RaiseError(AdoError::Failed, QStringLiteral("no block of %1 new IDs could be drawn for %2").arg(count).arg(table));
}

// The column's largest value plus 1, read under a lock of the transaction named for the table
// on the server (held to the end of the caller's transaction: a second writer waits until the
// first one's rows are committed). The file database's transaction holds the file already.
qint64 LockedMaxPlusOne(DataLink& db, const QString& table, const QString& field) {
  if (db.OnServer() &&
      !db.ExecuteBound(QStringLiteral("Select pg_advisory_xact_lock(%1, hashtext(?))").arg(kNewIdLockClass),
                       {table.toLower()}))
    RaiseError(AdoError::Failed, db.LastError());
  RecordsetPtr rs = db.OpenRs(QStringLiteral("select max(") + field + QStringLiteral(") from ") + table + QLatin1Char(' '));
  if (!rs) RaiseError(AdoError::Failed, db.LastError());
  qint64 maxId = 0;
  if (!rs->Eof()) maxId = vb::CLng(vb::Val(rs->Value(0)));
  rs->Close();
  return maxId + 1;
}

}  // namespace

bool HoldNewIdLocks(DataLink& db, const QStringList& tables) {
  if (!db.OnServer()) return true;
  // Each table once, by its name in lower case as the lock names it.
  QMap<QString, QString> asked;  // table -> its counter (empty: the name is not plain, no counter)
  for (const QString& table : tables)
    if (!table.isEmpty() && !asked.contains(table.toLower()))
      asked.insert(table.toLower(), CounterName(table, QStringLiteral("ID")));
  if (asked.isEmpty()) return true;
  QStringList rows;
  QVariantList values;
  for (auto it = asked.cbegin(); it != asked.cend(); ++it) {
    rows << QStringLiteral("(?::text, ?::text)");
    values << it.key() << it.value();
  }
  // The ID lock of each table the counter does not serve, in one statement (asked each time:
  // a login barred from a counter since the last transaction counts at once), the locks in the
  // order of their numbers, that of every caller, named as LockedMaxPlusOne names them.
  RecordsetPtr rs = db.OpenRsBound(
      QStringLiteral("with t(n, c) as (values %1), "
                     "m as materialized (select n, hashtext(n) as h, case when c = '' then false else "
                     "coalesce(to_regclass(c) is not null and has_sequence_privilege(to_regclass(c), 'USAGE, UPDATE') "
                     "and not %2, false) end as served from t), "
                     "l as materialized (select count(pg_advisory_xact_lock(%3, h)) as taken from "
                     "(select distinct h from m where not served order by h) as s) "
                     "select taken from l")
          .arg(rows.join(QLatin1Char(',')), BarredSql(QStringLiteral("n"), QStringLiteral("c")))
          .arg(kNewIdLockClass),
      values);
  if (!rs) return false;
  rs->Close();
  return true;
}

qint32 GetNewIDs(DataLink& db, const QString& table, qint32 count, qint32 above, const QString& strField) {
  const QString field = IndexColumn(strField);
  const qint64 n = std::max<qint32>(count, 1);
  // On the server the block comes from the table's own counter, which hands every value out
  // once, whoever asks, with no lock held: two clerks saving into one table never wait for each
  // other here, nor in a circle with the rows each has written. A lock held to commit (the
  // largest value read under it) would make every saver of the table wait for the one before.
  qint64 first = db.OnServer() ? CounterBlock(db, table, field, n, above) : 0;
  if (first == 0) first = std::max<qint64>(LockedMaxPlusOne(db, table, field), qint64(above) + 1);
  if (first + n - 1 > 2147483647) RaiseError(VbErr::Overflow, QStringLiteral("溢出"));
  return qint32(first);
}

qint32 GetNewID(DataLink& db, const QString& table, const QString& strField) {
  return GetNewIDs(db, table, 1, 0, strField);
}

qint32 GetMaxID(DataLink& db, const QString& table, const QString& strField) {
  return qint32(IndexScalar(db, QStringLiteral("select max(") + IndexColumn(strField) + QStringLiteral(") from ") + table + QLatin1Char(' '), 0));
}

qint32 GetMinID(DataLink& db, const QString& table, const QString& strField) {
  return qint32(IndexScalar(db, QStringLiteral("select Min(") + IndexColumn(strField) + QStringLiteral(") from ") + table + QLatin1Char(' '), 0));
}

qint32 GetNewMonthNo(DataLink& db, const QString& table, const QString& strField) {
  const QString sql = QStringLiteral("Select max(") + IndexColumn(strField) + QStringLiteral(") from ") + table +
                      QStringLiteral(" Where Year(BillDate)=") + QString::number(gAccYear) +
                      QStringLiteral(" And Month(BillDate)=") + QString::number(gAccMonth);
  return qint32(IndexScalar(db, sql, 0) + 1);
}

bool IsExistID(const QString& table, qint32 lngID) {
  bool found = false;
  ErrorTrap(QStringLiteral("mdlIndex"), QStringLiteral("IsExistID"), [&] {
    if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("no data file"));
    RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select ID From ") + table + QStringLiteral(" Where ID =") + QString::number(lngID));
    if (!rs) RaiseError(AdoError::Failed, gSys.DB->LastError());
    found = rs->RecordCount() > 0;
    rs->Close();
  }, QString::number(lngID));
  return found;
}

bool IsExistRsField(const Recordset* rs, const QString& strField) {
  if (!rs) return false;
  return rs->HasField(strField);
}

}  // namespace mdlIndex
