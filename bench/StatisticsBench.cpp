// Statistics entries on 1,000,000 generated staff records, through the statistics window's own
// run path (statement built from the entry, result read, grid, total and chart filled), side by
// side with the same statements read by a bare engine loop (sqlite3 with the same registered
// functions; libpq for the server):
//   staff by department   Name, SumCount grouped by the group the staff are filed under
//   staff by age band     Name, SumCount grouped by an IIf over the stored age
// How it is measured: each entry runs in pairs with its bare loop, the pair's order alternating
// and the first pair warming both sides alike; its figure is the median of the pairs' ratios
// (window over bare, moments apart, so that the machine's and the server's state of the moment
// falls on both alike), not the ratio of two medians taken apart (benchdata::MeasurePairs).
// Pairs are added until that median settles.
// Goal: each at most 1.5 x the bare loop's time. Both engines hold the same generated records,
// so each entry lists as many rows on both; the departments are more than one.
//
// The data file is a kept one of bench-data/ (QX_BENCH_ROWS rows, by default 1,000,000, 100,000
// in the quick setting: the work of both sides grows with the file alike), made here when
// missing. The server figures need QX_PG_HOST/QX_PG_PORT/QX_PG_USER (scripts/pgtest.sh start);
// the server database is made anew and dropped at the end.
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QApplication>
#include <cstdio>
#include <map>

#include "StaffBench.h"
#include "platform/db/AccessSql.h"
#include "platform/db/DataLink.h"
#include "platform/db/MsSql.h"
#include "platform/ui/FlexGrid.h"
#include "reports/frmReport.h"
#include "reports/mdlAnlySql.h"
#include "rights/clsPerm.h"
#include "rights/mdlRights.h"
#include "system/SysGlobals.h"

namespace {

// Pairs of runs, window and bare loop in turns, until the median of their ratios settles: the
// quick setting's shorter runs move more with the machine's load, so it starts with more.
const benchdata::PairPlan kPairs = benchdata::SettlingPairs(benchdata::Sized(7, 11), 41, 8000);
constexpr double kGoal = 1.5;

struct Entry {
  int id;
  const char* what;
};
const Entry kEntries[] = {{7101, "staff by department"}, {7103, "staff by age band"}};

void AllowReports() {
  gSoftID = 17;
  gSys.PermUserID = 1;
  clsPerm rpt;
  rpt.UserID = 1;
  rpt.MsgID = 100017;
  rpt.PermString = QStringLiteral("|7101|7103|");
  mdlRights::UserPermDict().insert(QStringLiteral("1K100017"), rpt);
}

// The rows each entry listed on the engine measured first: the other must list as many.
std::map<int, long>& RowsListed() {
  static std::map<int, long> rows;
  return rows;
}

void Line(const Entry& e, const char* engine, const staffbench::PairedMs& ms, long rows) {
  benchdata::PrintPaired(QString::fromUtf8(e.what), "window", "bare", ms.paired, kGoal);
  std::printf("    [%ld result rows]\n", rows);
  const auto first = RowsListed().find(e.id);
  if (first == RowsListed().end())
    RowsListed()[e.id] = rows;
  else if (first->second != rows)
    benchdata::FailResult(engine, QStringLiteral("%1: %2 result rows, the other engine %3 on the same records")
                                      .arg(QString::fromUtf8(e.what)).arg(rows).arg(first->second));
  if (e.id == 7101 && rows < 2)
    benchdata::FailResult(engine, QStringLiteral("staff by department: %1 result rows, the staff are filed under "
                                                 "several departments").arg(rows));
}

// The window set up on the entry, its statement for the bare loop in *statement.
std::unique_ptr<frmReport> WindowOn(int id, QString* statement) {
  auto w = std::make_unique<frmReport>();
  w->Init(-1, QStringLiteral("AnlyList"), QString(), true);
  w->Form_Load();
  w->InitAnlyInfo(id, true);
  *statement = w->BuildAnlySql().sql;
  return w;
}

// The window's runs of the entry and the bare loop's runs of its statement, in turns; the rows
// the window listed in *resultRows.
staffbench::PairedMs Measure(const Entry& e, const std::function<void(const QByteArray&)>& bareRead,
                             const std::function<QStringList(const QString&)>& translate, long* resultRows) {
  QString sql;
  std::unique_ptr<frmReport> w = WindowOn(e.id, &sql);
  const QByteArray translated = translate(sql).join(QStringLiteral(";")).toUtf8();
  const staffbench::PairedMs ms = staffbench::PairedMediansMs(
      kPairs, [&](int) { return staffbench::TimedMs([&] { w->LoadRsToGrid(e.id); }); },
      [&](int) { return staffbench::TimedMs([&] { bareRead(translated); }); });
  *resultRows = w->mAdoRsResult ? w->mAdoRsResult->RecordCount() : -1;
  if (w->grdPage->Rows() <= w->grdPage->FixedRows())
    benchdata::FailResult("window", QStringLiteral("entry %1: no rows shown").arg(e.id));
  return ms;
}

void MeasureSqlite(const QString& file, long rows) {
  gSys.DB = std::make_shared<DataLink>();
  gSys.DB->DBSource = file;
  gSys.DBType = 0;
  if (!gSys.DB->Open()) {
    std::fprintf(stderr, "%s\n", qPrintable(gSys.DB->LastError()));
    return;
  }
  sqlite3* bare = nullptr;
  sqlite3_open_v2(QFile::encodeName(file).constData(), &bare, SQLITE_OPEN_READONLY, nullptr);
  AccessSql::RegisterFunctions(bare);
  std::printf("\nSQLite data file, %ld staff records:\n", rows);
  long sink = 0;
  for (const Entry& e : kEntries) {
    long resultRows = 0;
    const staffbench::PairedMs ms = Measure(
        e, [&](const QByteArray& sql) { staffbench::SqliteReadAll(bare, sql, &sink); },
        [](const QString& sql) { return AccessSql::ToSqlite(sql); }, &resultRows);
    Line(e, "SQLite", ms, resultRows);
  }
  sqlite3_close(bare);
  gSys.DB.reset();
}

void MeasurePg(long rows) {
  staffbench::PgServer pg;
  QString name;
  if (!staffbench::MakeStaffServerDbFromEnvironment("qx_stats_bench_", rows, &pg, &name)) return;
  gSys.DB = std::make_shared<DataLink>();
  pg.pointAt(*gSys.DB, name);
  gSys.DBType = 1;
  if (gSys.DB->Open()) {
    PGconn* conn = PQconnectdb(pg.conninfo(name).constData());
    benchdata::PinServerSessions(conn);
    std::printf("\nPostgreSQL over loopback, %ld staff records:\n", rows);
    long sink = 0;
    for (const Entry& e : kEntries) {
      long resultRows = 0;
      const staffbench::PairedMs ms = Measure(
          e, [&](const QByteArray& sql) { staffbench::PgReadAll(conn, sql, &sink); },
          [](const QString& sql) { return MsSql::ToPostgres(sql); }, &resultRows);
      Line(e, "PostgreSQL", ms, resultRows);
    }
    PQfinish(conn);
  } else {
    benchdata::FailResult("PostgreSQL", gSys.DB->LastError());
  }
  gSys.DB.reset();
  staffbench::DropStaffServerDb(pg, name);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const long rows = staffbench::StaffRows(100000);
  const QString file = staffbench::CachedStaffFile(rows);
  gDbSys = staffbench::OpenShippedConfig();
  if (!staffbench::EnsureStaffFile(file, rows) || !gDbSys) return 1;
  AllowReports();
  MeasureSqlite(file, rows);
  MeasurePg(rows);
  return benchdata::ExitCode();
}
