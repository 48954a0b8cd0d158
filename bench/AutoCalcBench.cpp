// The daily age and service recalculation (RSAutoCalcAge) on 1,000,000 generated staff
// records, side by side with the same UPDATE statements run bare by the engine (sqlite3 with
// the file dialect's functions registered, in one transaction; libpq for the server), and the
// resident growth while it runs. Two cases, each side starting from the same data:
//   all     every record out of date (a data file never recalculated, or a year's jump)
//   daily   one record in 30 out of date, as after one day (months reached), median of runs
// Goal: the recalculation at most 2 x the bare statements.
//
// The data file of the paged-list benchmark is copied (bench-data/, QX_BENCH_ROWS rows,
// default 1,000,000; generated there when missing), so that the recalculation writes to a
// copy. The server figures need QX_PG_HOST/QX_PG_PORT/QX_PG_USER (scripts/pgtest.sh start);
// the server database is made anew and dropped at the end. The records are put out of date
// before each run, outside the time taken.
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "PersonnelGen.h"
#include "StaffBench.h"
#include "lists/mdlAutoCalc.h"
#include "lists/mdlDateRange.h"
#include "platform/db/AccessSql.h"
#include "platform/db/DataLink.h"
#include "platform/db/MsSql.h"
#include "system/SysGlobals.h"

namespace {

const int kRepeats = benchdata::Sized(5, 3);
constexpr double kGoal = 2.0;

struct Figures {
  double allOurs = 0, allBare = 0, dailyOurs = 0, dailyBare = 0;
  long growthKb = 0;
};

// Puts every n-th record out of date (n = 1: all of them).
using Staler = std::function<void(int n)>;

double TimedMs(const std::function<void()>& run) {
  QElapsedTimer t;
  t.start();
  run();
  return t.nsecsElapsed() / 1e6;
}

Figures Measure(const Staler& stale, const std::function<void()>& bare, const std::function<void()>& ours) {
  Figures f;
  stale(1);
  f.allBare = TimedMs(bare);
  stale(1);
  const long before = staffbench::ResidentKb();
  f.allOurs = TimedMs(ours);
  f.growthKb = staffbench::ResidentKb() - before;
  std::vector<double> b, o;
  for (int i = 0; i < kRepeats; ++i) {
    stale(30);
    b.push_back(TimedMs(bare));
    stale(30);
    o.push_back(TimedMs(ours));
  }
  std::sort(b.begin(), b.end());
  std::sort(o.begin(), o.end());
  f.dailyBare = b[b.size() / 2];
  f.dailyOurs = o[o.size() / 2];
  return f;
}

void Print(const char* where, long rows, const Figures& f) {
  std::printf("\n%s, %ld records (resident growth %.1f MB):\n", where, rows, f.growthKb / 1024.0);
  const QString w = QString::fromLatin1(where);
  benchdata::PrintComparison(w + QStringLiteral(": all"), "RSAutoCalcAge", f.allOurs, "bare statements", f.allBare, kGoal);
  benchdata::PrintComparison(w + QStringLiteral(": daily"), "RSAutoCalcAge", f.dailyOurs, "bare statements", f.dailyBare,
                             kGoal);
}

QByteArray StaleSql(int n) {
  return "UPDATE RS_Employee SET AgeMonths = -1, WorkMonths = -1 WHERE ID % " + QByteArray::number(n) + " = 0";
}

// The recalculation's statements for today, as the engine gets them.
QList<QByteArray> BareStatements(bool server) {
  QList<QByteArray> out;
  for (const QString& sql : mdlSystem::RSAutoCalcAgeSql(mdlSystem::DateRangeNow().date(), true, server)) {
    QString error;
    const QStringList translated = server ? MsSql::ToPostgres(sql, &error) : AccessSql::ToSqlite(sql, &error);
    if (translated.isEmpty()) benchdata::FailResult("bare", QStringLiteral("cannot translate: ") + error);
    for (const QString& t : translated) out << t.toUtf8();
  }
  return out;
}

bool Recalculate() {
  const bool ok = mdlSystem::RSAutoCalcAge();
  if (!ok) benchdata::FailResult("RSAutoCalcAge", QStringLiteral("the recalculation failed"));
  return ok;
}

void MeasureSqlite(const QString& staffFile, long rows) {
  const QString file = QStringLiteral(QX_BENCH_CACHE_DIR "/autocalc-%1.sys").arg(rows);
  QFile::remove(file);
  if (!QFile::copy(staffFile, file)) {
    benchdata::FailResult("SQLite", QStringLiteral("cannot copy ") + staffFile);
    return;
  }
  QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  sqlite3* bare = nullptr;
  sqlite3_open_v2(QFile::encodeName(file).constData(), &bare, SQLITE_OPEN_READWRITE, nullptr);
  AccessSql::RegisterFunctions(bare);
  const QList<QByteArray> statements = BareStatements(false);
  auto runBare = [&] {
    sqlite3_exec(bare, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (const QByteArray& sql : statements) {
      char* msg = nullptr;
      if (sqlite3_exec(bare, sql.constData(), nullptr, nullptr, &msg) != SQLITE_OK)
        benchdata::FailResult("bare", QString::fromUtf8(msg ? msg : "?"));
      sqlite3_free(msg);
    }
    sqlite3_exec(bare, "COMMIT", nullptr, nullptr, nullptr);
  };
  gSys.DB = std::make_shared<DataLink>();
  gSys.DB->DBSource = file;
  if (!gSys.DB->Open()) {
    benchdata::FailResult("SQLite", gSys.DB->LastError());
    return;
  }
  const Staler stale = [bare](int n) {
    sqlite3_exec(bare, StaleSql(n).constData(), nullptr, nullptr, nullptr);
  };
  const Figures f = Measure(stale, runBare, [] { Recalculate(); });
  gSys.DB.reset();
  sqlite3_close(bare);
  QFile::remove(file);
  Print("SQLite data file", rows, f);
}

void MeasurePg(long rows) {
  staffbench::PgServer pg;
  QString name;
  if (!staffbench::MakeStaffServerDbFromEnvironment("qx_autocalc_bench_", rows, &pg, &name)) return;
  PGconn* conn = PQconnectdb(pg.conninfo(name).constData());
  const QList<QByteArray> statements = BareStatements(true);
  auto run = [conn](const QByteArray& sql) {
    PGresult* r = PQexec(conn, sql.constData());
    if (PQresultStatus(r) != PGRES_COMMAND_OK) benchdata::FailResult("bare", QString::fromUtf8(PQresultErrorMessage(r)));
    PQclear(r);
  };
  auto runBare = [&] {
    run("BEGIN");
    for (const QByteArray& sql : statements) run(sql);
    run("COMMIT");
  };
  gSys.DBType = 1;
  gSys.DB = std::make_shared<DataLink>();
  pg.pointAt(*gSys.DB, name);
  if (gSys.DB->Open()) {
    benchdata::PinServerSessions(conn);
    // Vacuumed after, so that each run meets the table as lean as the one before.
    const Staler stale = [&](int n) {
      run(StaleSql(n));
      run("VACUUM RS_Employee");
    };
    Print("PostgreSQL over loopback", rows, Measure(stale, runBare, [] { Recalculate(); }));
  } else {
    benchdata::FailResult("PostgreSQL", gSys.DB->LastError());
  }
  gSys.DB.reset();
  PQfinish(conn);
  staffbench::DropStaffServerDb(pg, name);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Both sides rewrite every record: a smaller file in the quick setting (their ratios are the
  // full setting's within the noise).
  const long rows = staffbench::StaffRows(50000);
  const QString file = staffbench::CachedStaffFile(rows);
  if (!staffbench::EnsureStaffFile(file, rows)) return 1;
  // The month columns exist from data-file version 19 on, as in the shipped data file.
  gSys.DBVer = 19;
  MeasureSqlite(file, rows);
  MeasurePg(rows);
  return benchdata::ExitCode();
}
