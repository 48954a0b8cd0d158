// Statistics entries on 1,000,000 generated staff records, through the statistics window's own
// run path (statement built from the entry, result read, grid, total and chart filled), side by
// side with the same statements read by a bare engine loop (sqlite3 with the same registered
// functions; libpq for the server):
//   staff by department   Name, SumCount grouped by DepartMent
//   staff by age band     Name, SumCount grouped by an IIf over Year(Date())-Year(Birthday)
// Goal: each at most 1.5 x the bare loop's time.
//
// The data file is the one the paged-list benchmark generates (bench-data/, QX_BENCH_ROWS rows,
// default 1,000,000), made here when missing. The server figures need QX_PG_HOST/QX_PG_PORT/
// QX_PG_USER (scripts/pgtest.sh start); the server database is made anew and dropped at the end.
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QApplication>
#include <cstdio>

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

const int kRepeats = benchdata::Sized(5, 3);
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

void Line(const char* what, double window, double bare, long rows) {
  benchdata::PrintComparison(QString::fromUtf8(what), "window", window, "bare", bare, kGoal);
  std::printf("    [%ld result rows]\n", rows);
}

// The window's run of the entry; its statement for the bare loop in *statement.
double MeasureWindow(int id, QString* statement, long* resultRows) {
  frmReport w;
  w.Init(-1, QStringLiteral("AnlyList"), QString(), true);
  w.Form_Load();
  w.InitAnlyInfo(id, true);
  const mdlAnlySql::Built built = w.BuildAnlySql();
  *statement = built.sql;
  const double ms = staffbench::MedianMs(kRepeats, [&] { w.LoadRsToGrid(id); });
  *resultRows = w.mAdoRsResult ? w.mAdoRsResult->RecordCount() : -1;
  if (w.grdPage->Rows() <= w.grdPage->FixedRows()) benchdata::FailResult("window", QStringLiteral("entry %1: no rows shown").arg(id));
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
  for (const Entry& e : kEntries) {
    QString sql;
    long resultRows = 0;
    const double window = MeasureWindow(e.id, &sql, &resultRows);
    const QByteArray translated = AccessSql::ToSqlite(sql).join(QStringLiteral(";")).toUtf8();
    long sink = 0;
    const double bareMs = staffbench::MedianMs(kRepeats, [&] { staffbench::SqliteReadAll(bare, translated, &sink); });
    Line(e.what, window, bareMs, resultRows);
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
    std::printf("\nPostgreSQL over loopback, %ld staff records:\n", rows);
    for (const Entry& e : kEntries) {
      QString sql;
      long resultRows = 0;
      const double window = MeasureWindow(e.id, &sql, &resultRows);
      const QByteArray translated = MsSql::ToPostgres(sql).join(QStringLiteral(";")).toUtf8();
      long sink = 0;
      const double bareMs = staffbench::MedianMs(kRepeats, [&] { staffbench::PgReadAll(conn, translated, &sink); });
      Line(e.what, window, bareMs, resultRows);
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
  long rows = 0;
  const QString file = staffbench::PreparedStaffFile(&rows);
  gDbSys = staffbench::OpenShippedConfig();
  if (file.isEmpty() || !gDbSys) return 1;
  AllowReports();
  MeasureSqlite(file, rows);
  MeasurePg(rows);
  return benchdata::ExitCode();
}
