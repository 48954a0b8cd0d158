#pragma once
// What the staff-list benchmarks share: the generated staff data (a SQLite data file kept in
// the build folder between runs, or a server database made for the run), the server named by
// the environment, the median of a few timed runs and the resident memory.
// Includers define QX_BENCH_DATA_DIR (the build's Data folder) and QX_BENCH_CACHE_DIR (where
// the generated data file is kept).
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "PersonnelGen.h"
#include "platform/db/DataLink.h"
#include "platform/db/PgBackend.h"
#include "platform/db/SqliteBackend.h"
#include "system/SysGlobals.h"
#include "system/mdlReg.h"

namespace staffbench {

// A bare statement's condition as its Where clause: none for a whole list, which a list window
// reads without one.
inline QString BareWhere(const QString& where) {
  return where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where;
}

// The bare loops: every row of one statement read, each value touched.
inline void SqliteReadAll(sqlite3* db, const QByteArray& sql, long* sink) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "bare: %s\n", sqlite3_errmsg(db));
    return;
  }
  while (sqlite3_step(st) == SQLITE_ROW)
    for (int c = 0; c < sqlite3_column_count(st); ++c)
      *sink += sqlite3_column_bytes(st, c) + (sqlite3_column_text(st, c) ? 1 : 0);
  sqlite3_finalize(st);
}

inline void PgReadAll(PGconn* conn, const QByteArray& sql, long* sink) {
  PGresult* r = PQexec(conn, sql.constData());
  if (PQresultStatus(r) != PGRES_TUPLES_OK) std::fprintf(stderr, "bare: %s", PQresultErrorMessage(r));
  const int n = PQntuples(r), cols = PQnfields(r);
  for (int i = 0; i < n; ++i)
    for (int c = 0; c < cols; ++c) *sink += PQgetlength(r, i, c) + (PQgetvalue(r, i, c)[0] != 0);
  PQclear(r);
}

inline long ResidentKb() {
  QFile f(QStringLiteral("/proc/self/statm"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> parts = f.readAll().split(' ');
  return parts.size() > 1 ? parts[1].toLong() * 4 : 0;
}

// The median of `repeats` runs after one that warms the caches, in milliseconds. Run i gets its
// number (0 the warming run); setup(i), when given, comes before it untimed.
inline double MedianMs(int repeats, const std::function<void(int)>& setup, const std::function<void(int)>& run) {
  std::vector<double> ms;
  for (int i = 0; i <= repeats; ++i) {
    if (setup) setup(i);
    QElapsedTimer t;
    t.start();
    run(i);
    if (i > 0) ms.push_back(t.nsecsElapsed() / 1e6);
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

inline double MedianMs(int repeats, const std::function<void()>& run) {
  return MedianMs(repeats, nullptr, [&run](int) { run(); });
}

// Two sides of the same work measured side by side, in alternating pairs (benchdata::MeasurePairs):
// pair i runs window(i) and bare(i), the pair's order alternating, for i = 0 .. pairs (pair 0
// warms the caches and is not kept). Each side times its own run and returns milliseconds (setup
// it does untimed stays outside). Run a side's repeats seconds after the other's and the
// machine's and the server's state alone moves the ratio: on a loaded machine by half.
struct PairedMs {
  double window = 0, bare = 0;   // the sides' medians
  benchdata::PairedFigure paired;  // with the median of the pairs' ratios, the figure to print
};

inline double Median(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return ms.empty() ? 0 : ms[ms.size() / 2];
}

// setup(i), when given, runs untimed before pair i's first side, whichever it is: a side that
// always followed heavy setup work (a list of a million rows counted anew) would pay for the
// server and the machine still busy with it, and the other side never.
inline PairedMs PairedMediansMs(const benchdata::PairPlan& plan, const std::function<void(int)>& setup,
                                const std::function<double(int)>& window,
                                const std::function<double(int)>& bare) {
  const benchdata::PairedFigure f = benchdata::MeasurePairs(plan, setup, window, bare);
  return {f.ours, f.bare, f};
}

// A fixed number of pairs.
inline PairedMs PairedMediansMs(int pairs, const std::function<void(int)>& setup,
                                const std::function<double(int)>& window,
                                const std::function<double(int)>& bare) {
  benchdata::PairPlan plan;
  plan.minPairs = plan.maxPairs = pairs;
  return PairedMediansMs(plan, setup, window, bare);
}

inline PairedMs PairedMediansMs(int pairs, const std::function<double(int)>& window,
                                const std::function<double(int)>& bare) {
  return PairedMediansMs(pairs, nullptr, window, bare);
}

inline PairedMs PairedMediansMs(const benchdata::PairPlan& plan, const std::function<double(int)>& window,
                                const std::function<double(int)>& bare) {
  return PairedMediansMs(plan, nullptr, window, bare);
}

// How long run() takes, in milliseconds.
inline double TimedMs(const std::function<void()>& run) {
  QElapsedTimer t;
  t.start();
  run();
  return t.nsecsElapsed() / 1e6;
}

// A writable copy of the shipped template beside `file` (its name and ".part"), to be filled and
// then renamed to `file`; the copy's path.
inline QString CopyTemplate(const QString& file) {
  const QString part = file + QStringLiteral(".part");
  QFile::remove(part);
  QFile::copy(QStringLiteral(QX_BENCH_DATA_DIR "/tmpqx.sys"), part);
  QFile(part).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  return part;
}

// True when a kept data file is there and was made from the shipped template as it is now (a
// rebuilt template, with an index more, is newer): a stale one is removed, to be made again.
inline bool KeptFileIsCurrent(const QString& file) {
  const QFileInfo kept(file);
  if (!kept.exists()) return false;
  if (kept.lastModified() >= QFileInfo(QStringLiteral(QX_BENCH_DATA_DIR "/tmpqx.sys")).lastModified()) return true;
  QFile::remove(file);
  return false;
}

// A data file made from the shipped template by the statements, when it is not there yet; `what`
// names it in the line that tells how long it took. False (said on stderr) when it cannot be
// made.
inline bool GenerateSqliteFile(const QString& file, const QStringList& statements, const char* what) {
  if (KeptFileIsCurrent(file)) return true;
  QElapsedTimer t;
  t.start();
  const QString part = CopyTemplate(file);
  DataLink db;
  db.DBSource = part;
  bool ok = db.Open();
  for (const QString& sql : statements) ok = ok && db.Execute(sql);
  if (!ok) {
    std::fprintf(stderr, "cannot generate %s: %s\n", what, qPrintable(db.LastError()));
    return false;
  }
  db.Close();
  QFile::rename(part, file);
  std::printf("SQLite: %s generated in %.1f s\n", what, t.elapsed() / 1000.0);
  return true;
}

// Options and window places of the run go to a throwaway home, not the user's, and windows to
// the offscreen platform unless another is asked for. Call before the application is made.
inline void UseThrowawayHome(const QString& home) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("HOME", QFile::encodeName(home));
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(home));
}

// The shipped configuration copied into `home` (so that the windows' sizer rows stay out of
// it), it and the data file opened as gDbSys and gSys.DB, the settings keys of the program and
// Admin logged in to module 17. False (said on stderr) when a database does not open.
inline bool OpenSession(const QString& home, const QString& dataFile) {
  const QString cfg = QDir(home).filePath(QStringLiteral("qxcfg.sys"));
  QFile::copy(QStringLiteral(QX_BENCH_DATA_DIR "/qxcfg.sys"), cfg);
  QFile(cfg).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  gDbSys = std::make_shared<DataLink>();
  gDbSys->DBSource = cfg;
  gSys.DB = std::make_shared<DataLink>();
  gSys.DB->DBSource = dataFile;
  if (!gDbSys->Open() || !gSys.DB->Open()) {
    std::fprintf(stderr, "cannot open the databases\n");
    return false;
  }
  mdlReg::InitRegKeys(QStringLiteral("SOFTWARE\\Tavrix\\qxrecords"), QStringLiteral("Postion"),
                      QStringLiteral("Setting"), QStringLiteral("WzdFile"), QStringLiteral("RecentFile"));
  gSoftID = 17;
  gSys.CfgVer = 7;
  gSys.UserID = 1;
  gSys.PermUserID = 1;
  gSys.UserName = QStringLiteral("Admin");
  return true;
}

// True when the staff of a kept data file are filed under departments of the personnel
// module's group tree (RS_EmpGroup), as the generator files them now: a file made before that
// counts every record under one department, where the server's count shows each.
inline bool StaffFiledUnderDepartments(const QString& file) {
  sqlite3* db = nullptr;
  sqlite3_stmt* st = nullptr;
  bool filed = false;
  if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM RS_EmpGroup WHERE ID = (SELECT GroupID FROM RS_Employee LIMIT 1)",
                         -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    filed = sqlite3_column_int(st, 0) > 0;
  sqlite3_finalize(st);
  sqlite3_close(db);
  return filed;
}

// The data file of `rows` generated staff records, made from the shipped template when it is
// not there yet (or was made before its staff were filed under the module's departments).
// False (said on stderr) when it cannot be made.
inline bool EnsureStaffFile(const QString& file, long rows) {
  if (KeptFileIsCurrent(file)) {
    if (StaffFiledUnderDepartments(file)) return true;
    QFile::remove(file);
  }
  QElapsedTimer t;
  t.start();
  const QString part = CopyTemplate(file);
  qxdb::SqliteBackend backend;
  qxdb::ConnectParams params;
  params.source = part;
  qxgen::PersonnelOptions o;
  o.rows = rows;
  QString error;
  if (!backend.open(params, &error) || !qxgen::GeneratePersonnel(backend, o, &error) ||
      !qxdb::RunStatement(backend, QStringLiteral("ANALYZE"), {}, &error)) {
    std::fprintf(stderr, "cannot generate the data file: %s\n", qPrintable(error));
    return false;
  }
  backend.close();
  QFile::rename(part, file);
  std::printf("SQLite: %ld records generated in %.1f s\n", rows, t.elapsed() / 1000.0);
  return true;
}

// The number of staff records of the run: QX_BENCH_ROWS, by default 1,000,000 (`quick` in the
// quick setting, for the benchmarks whose work grows with the file on both sides alike).
inline long StaffRows(long quick = 1000000) {
  if (!qEnvironmentVariableIsEmpty("QX_BENCH_ROWS")) return qEnvironmentVariable("QX_BENCH_ROWS").toLong();
  return benchdata::Quick() ? quick : 1000000;
}

// The path of the kept data file of `rows` staff records (its folder made).
inline QString CachedStaffFile(long rows) {
  QDir().mkpath(QStringLiteral(QX_BENCH_CACHE_DIR));
  return QStringLiteral(QX_BENCH_CACHE_DIR "/staff-%1.sys").arg(rows);
}

// The kept data file of the run's staff records (QX_BENCH_ROWS), generated when missing; empty
// when it could not be made. *rows receives the number of records.
inline QString PreparedStaffFile(long* rows) {
  *rows = StaffRows();
  const QString file = CachedStaffFile(*rows);
  return EnsureStaffFile(file, *rows) ? file : QString();
}

// The shipped configuration database of the build, open; nullptr (the reason printed) when it
// cannot be opened.
inline std::shared_ptr<DataLink> OpenShippedConfig() {
  auto link = std::make_shared<DataLink>();
  link->DBSource = QStringLiteral(QX_BENCH_DATA_DIR "/qxcfg.sys");
  if (link->Open()) return link;
  std::fprintf(stderr, "qxcfg.sys: %s\n", qPrintable(link->LastError()));
  return nullptr;
}

// The server of QX_PG_HOST, QX_PG_PORT, QX_PG_USER and QX_PG_PASSWORD.
struct PgServer {
  QString host, port, user, password;
  static PgServer FromEnvironment() {
    return {qEnvironmentVariable("QX_PG_HOST"), qEnvironmentVariable("QX_PG_PORT"),
            qEnvironmentVariable("QX_PG_USER"), qEnvironmentVariable("QX_PG_PASSWORD")};
  }
  bool given() const { return !host.isEmpty() || !port.isEmpty(); }
  QString source() const { return port.isEmpty() ? host : host + QLatin1Char(':') + port; }
  // Sets the link to the database on this server (before Open).
  void pointAt(DataLink& link, const QString& database) const {
    link.DBType = 1;
    link.DBSource = source();
    link.DBName = database;
    link.DBUser = user;
    link.DBPwd = password;
  }
  QByteArray conninfo(const QString& database) const {
    return QStringLiteral("host=%1 %2 user=%3 dbname=%4 %5")
        .arg(host.isEmpty() ? QStringLiteral("localhost") : host,
             port.isEmpty() ? QString() : QStringLiteral("port=") + port, user, database,
             password.isEmpty() ? QString() : QStringLiteral("password=") + password)
        .toUtf8();
  }
};

// A libpq connection to `database` for a bare side, with the session settings of the program's
// own connections (the memory a pass may take before it spills to disk, no statement compiled to
// machine code): a bare side with the server's defaults would measure other plans.
inline PGconn* BarePgConnect(const PgServer& pg, const QString& database) {
  PGconn* conn = PQconnectdb(pg.conninfo(database).constData());
  if (PQstatus(conn) == CONNECTION_OK) PQclear(PQexec(conn, qxdb::PgBackend::kSessionSettings));
  return conn;
}

// After a database is filled: its dirty pages written out by a checkpoint now, so that the
// checkpoint the fill's writes call for does not fall in the middle of a timed run, on whichever
// side runs then. A server user who may not ask for one leaves it to the server (the figures
// are then only less steady).
inline void SettleServer(PGconn* conn) { PQclear(PQexec(conn, "CHECKPOINT")); }

// Runs `measure` with the program's data file on the server (gSys.DB the link, DBType 1), then
// puts the file's link back.
inline void OnServerLink(const std::shared_ptr<DataLink>& link, const std::function<void()>& measure) {
  std::shared_ptr<DataLink> fileLink = gSys.DB;
  gSys.DB = link;
  gSys.DBType = 1;
  measure();
  gSys.DB = fileLink;
  gSys.DBType = 0;
}

// Drops the staff database again (a failure is of no consequence to the figures).
inline void DropStaffServerDb(const PgServer& pg, const QString& name) {
  QString ignored;
  qxgen::DropPgDatabase(pg.source(), pg.user, pg.password, name, &ignored);
}

// Runs one statement on a libpq connection; false with *error.
inline bool PgRunOn(PGconn* conn, const QByteArray& sql, QString* error) {
  PGresult* r = PQexec(conn, sql.constData());
  const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
  if (!ok) *error = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
  PQclear(r);
  return ok;
}

// Fills a server table by `fill` with its indexes (its key's aside) dropped, then makes them
// again: built from the whole table at once, they take a fraction of the time they take row by
// row. `table` is the table's name as the server keeps it (lower case). False with *error.
inline bool FillWithoutIndexes(PGconn* conn, const char* table, const std::function<bool(QString*)>& fill,
                               QString* error) {
  const QByteArray t = QByteArray(table);
  PGresult* r = PQexec(conn, ("SELECT indexname, indexdef FROM pg_indexes WHERE schemaname = current_schema() AND "
                              "tablename = '" + t + "' AND indexname NOT IN (SELECT conname FROM pg_constraint "
                              "WHERE conrelid = '" + t + "'::regclass)").constData());
  bool ok = PQresultStatus(r) == PGRES_TUPLES_OK;
  if (!ok) *error = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
  QList<QByteArray> indexes;
  for (int i = 0; ok && i < PQntuples(r); ++i) {
    indexes << PQgetvalue(r, i, 1);
    ok = PgRunOn(conn, QByteArray("DROP INDEX \"") + PQgetvalue(r, i, 0) + "\"", error);
  }
  PQclear(r);
  ok = ok && fill(error) && PgRunOn(conn, "SET maintenance_work_mem = '256MB'", error);
  for (const QByteArray& index : indexes) ok = ok && PgRunOn(conn, index, error);
  return ok;
}

// The staff columns the generator writes, in the order the server's copy takes them.
inline const char* StaffCopyColumns() {
  return "ID, GroupID, OrderNo, Code, Name, DepartMent, NewDepartMent, Sex, Birthday, RZDate, Age, "
         "WorkYears, Tel, MobileTel, IDCard, ZZState, Nation, Education, Email";
}

// The generated staff rows of the kept data file `file` streamed into the server's RS_Employee
// by one COPY: the same rows the generator wrote there, some twenty times faster than writing
// them anew statement by statement. False with *error.
inline bool CopyStaffRows(PGconn* conn, const QString& file, QString* error) {
  sqlite3* src = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(file).constData(), &src, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    *error = QStringLiteral("cannot open %1").arg(file);
    sqlite3_close(src);
    return false;
  }
  sqlite3_stmt* st = nullptr;
  const QByteArray select = QByteArray("SELECT ") + StaffCopyColumns() + " FROM RS_Employee ORDER BY ID";
  bool ok = sqlite3_prepare_v2(src, select.constData(), -1, &st, nullptr) == SQLITE_OK;
  if (!ok) *error = QString::fromUtf8(sqlite3_errmsg(src));
  if (ok) {
    PGresult* r = PQexec(conn, (QByteArray("COPY RS_Employee (") + StaffCopyColumns() + ") FROM STDIN").constData());
    ok = PQresultStatus(r) == PGRES_COPY_IN;
    if (!ok) *error = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
    PQclear(r);
  }
  if (ok) {
    // COPY's text form: tab between values, \N for Null, backslash, tab and line ends escaped.
    QByteArray buffer;
    buffer.reserve(1 << 20);
    const int cols = sqlite3_column_count(st);
    while (ok && sqlite3_step(st) == SQLITE_ROW) {
      for (int c = 0; c < cols; ++c) {
        if (c) buffer += '\t';
        const char* v = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        if (!v) {
          buffer += "\\N";
          continue;
        }
        for (; *v; ++v) {
          switch (*v) {
            case '\\': buffer += "\\\\"; break;
            case '\t': buffer += "\\t"; break;
            case '\n': buffer += "\\n"; break;
            case '\r': buffer += "\\r"; break;
            default: buffer += *v;
          }
        }
      }
      buffer += '\n';
      if (buffer.size() >= (1 << 20)) {
        ok = PQputCopyData(conn, buffer.constData(), int(buffer.size())) == 1;
        buffer.clear();
      }
    }
    if (ok && !buffer.isEmpty()) ok = PQputCopyData(conn, buffer.constData(), int(buffer.size())) == 1;
    ok = PQputCopyEnd(conn, ok ? nullptr : "the rows could not be sent") == 1 && ok;
    for (PGresult* r = PQgetResult(conn); r; r = PQgetResult(conn)) {
      if (PQresultStatus(r) != PGRES_COMMAND_OK) {
        ok = false;
        *error = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
      }
      PQclear(r);
    }
    if (!ok && error->isEmpty()) *error = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
  }
  sqlite3_finalize(st);
  sqlite3_close(src);
  return ok;
}

// A server database of `rows` generated staff records, made anew: the generator's group tree,
// then the staff rows of the kept data file of as many rows (made first when missing), the
// same rows the generator gives. Dropped again when the filling fails. False with *error.
inline bool MakeStaffServerDb(const PgServer& s, const QString& name, long rows, QString* error) {
  QElapsedTimer t;
  t.start();
  const QString file = CachedStaffFile(rows);
  if (!EnsureStaffFile(file, rows)) {
    *error = QStringLiteral("the data file of %1 records could not be made").arg(rows);
    return false;
  }
  if (!qxgen::MakePgDataDatabase(s.source(), s.user, s.password, name,
                                 QStringLiteral(QX_BENCH_DATA_DIR "/pg/datafile.sql"), error))
    return false;
  qxdb::PgBackend backend;
  qxdb::ConnectParams params;
  params.type = 1;
  params.source = s.source();
  params.name = name;
  params.user = s.user;
  params.password = s.password;
  qxgen::PersonnelOptions o;
  o.rows = 0;  // the group tree alone
  bool ok = backend.open(params, error) && qxgen::GeneratePersonnel(backend, o, error);
  backend.close();
  PGconn* conn = ok ? PQconnectdb(s.conninfo(name).constData()) : nullptr;
  if (conn && PQstatus(conn) != CONNECTION_OK) {
    *error = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    ok = false;
  }
  ok = ok && FillWithoutIndexes(conn, "rs_employee", [&](QString* e) { return CopyStaffRows(conn, file, e); }, error);
  ok = ok && PgRunOn(conn, "VACUUM ANALYZE", error);
  if (ok) SettleServer(conn);
  if (conn) PQfinish(conn);
  if (!ok) {
    DropStaffServerDb(s, name);
    return false;
  }
  std::printf("\nPostgreSQL: %ld records generated in %.1f s\n", rows, t.elapsed() / 1000.0);
  return true;
}

// The server the environment names, with a new database of `rows` staff records called
// `prefix` and the process id. False, said on the output, when no server is given or the
// database cannot be made.
inline bool MakeStaffServerDbFromEnvironment(const char* prefix, long rows, PgServer* pg, QString* name) {
  *pg = PgServer::FromEnvironment();
  if (!pg->given()) {
    benchdata::Skipped(QStringLiteral("PostgreSQL: no server given (QX_PG_HOST/QX_PG_PORT)"));
    return false;
  }
  *name = QString::fromLatin1(prefix) + QString::number(QCoreApplication::applicationPid());
  QString error;
  if (MakeStaffServerDb(*pg, *name, rows, &error)) return true;
  benchdata::FailResult("PostgreSQL", error);
  return false;
}

}  // namespace staffbench
