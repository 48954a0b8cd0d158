// The daily age and service recalculation (RSAutoCalcAge) on 1,000,000 generated staff
// records, side by side with the same UPDATE statements run bare by the engine (sqlite3 with
// the file dialect's functions registered, in one transaction; libpq for the server), and the
// resident growth while it runs.
// Goal: the recalculation at most 2 x the bare statements.
//
// The data file of the paged-list benchmark is copied (bench-data/, QX_BENCH_ROWS rows,
// default 1,000,000; generated there when missing), so that the recalculation writes to a
// copy. The server figures need QX_PG_HOST/QX_PG_PORT/QX_PG_USER (scripts/pgtest.sh start);
// the server database is made anew and dropped at the end. Runs of the two sides alternate,
// so that a table growing with each rewrite slows both alike; the first pair warms up.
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

constexpr int kRepeats = 3;
constexpr double kGoal = 2.0;

struct Figures {
  double ours = 0, bare = 0;
  long growthKb = 0;
};

// Median of each side over kRepeats alternating runs after one warm-up pair; the resident
// growth of the recalculation's runs.
Figures Alternate(const std::function<void()>& bare, const std::function<void()>& ours) {
  std::vector<double> b, o;
  Figures f;
  for (int i = 0; i <= kRepeats; ++i) {
    QElapsedTimer t;
    t.start();
    bare();
    const double bareMs = t.nsecsElapsed() / 1e6;
    const long before = staffbench::ResidentKb();
    t.restart();
    ours();
    const double oursMs = t.nsecsElapsed() / 1e6;
    f.growthKb = std::max(f.growthKb, staffbench::ResidentKb() - before);
    if (i == 0) continue;
    b.push_back(bareMs);
    o.push_back(oursMs);
  }
  std::sort(b.begin(), b.end());
  std::sort(o.begin(), o.end());
  f.bare = b[b.size() / 2];
  f.ours = o[o.size() / 2];
  return f;
}

void Print(const char* where, long rows, const Figures& f) {
  const double ratio = f.bare > 0 ? f.ours / f.bare : 0;
  std::printf("\n%s, %ld records: RSAutoCalcAge %.0f ms, bare statements %.0f ms, ratio %.2f (goal <= %.1f) %s; "
              "resident growth %.1f MB\n",
              where, rows, f.ours, f.bare, ratio, kGoal, ratio <= kGoal ? "OK" : "TOO SLOW", f.growthKb / 1024.0);
}

// The recalculation's statements for today, as the engine gets them.
QList<QByteArray> BareStatements(bool server) {
  QList<QByteArray> out;
  for (const QString& sql : mdlSystem::RSAutoCalcAgeSql(mdlSystem::DateRangeNow().date(), true, server)) {
    QString error;
    const QStringList translated = server ? MsSql::ToPostgres(sql, &error) : AccessSql::ToSqlite(sql, &error);
    if (translated.isEmpty()) std::fprintf(stderr, "cannot translate: %s\n", qPrintable(error));
    for (const QString& t : translated) out << t.toUtf8();
  }
  return out;
}

bool Recalculate() {
  const bool ok = mdlSystem::RSAutoCalcAge();
  if (!ok) std::fprintf(stderr, "RSAutoCalcAge failed\n");
  return ok;
}

void MeasureSqlite(const QString& staffFile, long rows) {
  const QString file = QStringLiteral(QX_BENCH_CACHE_DIR "/autocalc-%1.sys").arg(rows);
  QFile::remove(file);
  if (!QFile::copy(staffFile, file)) {
    std::fprintf(stderr, "cannot copy %s\n", qPrintable(staffFile));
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
        std::fprintf(stderr, "bare: %s\n", msg ? msg : "?");
      sqlite3_free(msg);
    }
    sqlite3_exec(bare, "COMMIT", nullptr, nullptr, nullptr);
  };
  gSys.DB = std::make_shared<DataLink>();
  gSys.DB->DBSource = file;
  if (!gSys.DB->Open()) {
    std::fprintf(stderr, "SQLite: %s\n", qPrintable(gSys.DB->LastError()));
    return;
  }
  const Figures f = Alternate(runBare, [] { Recalculate(); });
  gSys.DB.reset();
  sqlite3_close(bare);
  QFile::remove(file);
  Print("SQLite data file", rows, f);
}

void MeasurePg(long rows) {
  const staffbench::PgServer pg = staffbench::PgServer::FromEnvironment();
  if (!pg.given()) {
    std::printf("\nPostgreSQL: no server given (QX_PG_HOST/QX_PG_PORT); skipped\n");
    return;
  }
  const QString name = QStringLiteral("qx_autocalc_bench_%1").arg(QCoreApplication::applicationPid());
  QString error;
  if (!staffbench::MakeStaffServerDb(pg, name, rows, &error)) {
    std::fprintf(stderr, "PostgreSQL: %s\n", qPrintable(error));
    return;
  }
  PGconn* conn = PQconnectdb(pg.conninfo(name).constData());
  const QList<QByteArray> statements = BareStatements(true);
  auto run = [conn](const QByteArray& sql) {
    PGresult* r = PQexec(conn, sql.constData());
    if (PQresultStatus(r) != PGRES_COMMAND_OK) std::fprintf(stderr, "bare: %s", PQresultErrorMessage(r));
    PQclear(r);
  };
  auto runBare = [&] {
    run("BEGIN");
    for (const QByteArray& sql : statements) run(sql);
    run("COMMIT");
  };
  gSys.DBType = 1;
  gSys.DB = std::make_shared<DataLink>();
  gSys.DB->DBType = 1;
  gSys.DB->DBSource = pg.source();
  gSys.DB->DBName = name;
  gSys.DB->DBUser = pg.user;
  gSys.DB->DBPwd = pg.password;
  if (gSys.DB->Open()) {
    Print("PostgreSQL over loopback", rows, Alternate(runBare, [] { Recalculate(); }));
  } else {
    std::fprintf(stderr, "PostgreSQL: %s\n", qPrintable(gSys.DB->LastError()));
  }
  gSys.DB.reset();
  PQfinish(conn);
  qxgen::DropPgDatabase(pg.source(), pg.user, pg.password, name, &error);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const long rows = staffbench::StaffRows();
  const QString file = staffbench::CachedStaffFile(rows);
  if (!staffbench::EnsureStaffFile(file, rows)) return 1;
  // The month columns exist from data-file version 19 on, as in the shipped data file.
  gSys.DBVer = 19;
  MeasureSqlite(file, rows);
  MeasurePg(rows);
  return 0;
}
