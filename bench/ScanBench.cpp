// Scanning into the bill window: 1,000 bar codes entered one by one into a sale delivery (kind
// 41) whose line grid already holds 1,000 lines. Each code is looked up among the goods and
// becomes a new line, or is counted into the line that has it (every other code), and the
// bill's totals and totals row are brought up to date after each. The window is a real bill
// window (not shown) with its FlexGrid line grid.
// Goal: at most 5 ms a code: "ratio R (goal <= 1)" with R = time per code / 5 ms.
//
// SQLite: a copy of the shipped data file with 2,000 goods. PostgreSQL too when QX_PG_HOST /
// QX_PG_PORT name a server (`eval "$(scripts/pgtest.sh start)"`): a new database from the
// shipped server schema with the same goods.
#include <libpq-fe.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "StaffBench.h"
#include "bills/OrderModel.h"
#include "bills/OrderScan.h"
#include "billwindow/dlgOrder.h"
#include "bills/mdlJxcTables.h"
#include "grid/clsMtl.h"
#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "system/SysGlobals.h"
#include "system/mdlParm.h"

namespace {

constexpr int kLines = 1000;
constexpr int kCodes = 1000;
constexpr int kRepeats = 3;
constexpr double kGoalMs = 5;

QString BarCode(int i) { return QStringLiteral("B%1").arg(1000000 + i); }

bool FillGoods(DataLink& db) {
  const bool ok = db.ExecuteBound(
      QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                     "INSERT INTO Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice, BarCode) "
                     "SELECT i, 'G' || i, '商品' || i, '个', 1, 2.5, 'B' || (1000000 + i) FROM n")
          .arg(kLines + kCodes),
      {});
  if (!ok) std::fprintf(stderr, "ScanBench: %s\n", qPrintable(db.LastError()));
  return ok;
}

struct Run {
  double perCodeMs = 0;
  int lines = 0;
  double total = 0, cells = 0;
};

// One window: 1,000 lines scanned in (not timed), then 1,000 codes timed, half of them the
// codes of lines already there.
Run ScanOnce() {
  Run r;
  auto w = std::make_unique<dlgOrder>();
  w->Init(nullptr, 41, 0, 0, QString());
  w->Form_Load();
  mdlJxc::OrderScan& scan = *w->mScan;
  const QString sep = QStringLiteral("Tab键");
  for (int i = 1; i <= kLines; ++i) scan.InsertMtlByCode(BarCode(i), sep);
  QElapsedTimer t;
  t.start();
  for (int k = 0; k < kCodes; ++k) scan.InsertMtlByCode(k % 2 == 0 ? BarCode(1 + k) : BarCode(kLines + 1 + k), sep);
  r.perCodeMs = double(t.nsecsElapsed()) / 1e6 / kCodes;
  FlexGrid* g = w->grdPage();
  r.lines = g->Rows() - g->FixedRows();
  r.total = w->Model().mcOrder->TotalPrice;
  for (int row = g->FixedRows(); row < g->Rows(); ++row)
    if (const clsMtlPtr l = mdlMtl::MtlOfRowData(g->RowData(row))) r.cells += l->SumP();
  w->Model().mbChanged = false;
  return r;
}

// The median of the runs; false when a run's lines or totals were not what the scans make.
bool Measure(const char* engine) {
  std::vector<Run> runs;
  for (int i = 0; i < kRepeats; ++i) runs.push_back(ScanOnce());
  std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.perCodeMs < b.perCodeMs; });
  const Run& m = runs[runs.size() / 2];
  // Every new code a line, every other code one more on a line: 1,500 lines, 2,000 units.
  const int expectLines = kLines + kCodes / 2;
  const double expectTotal = (kLines + kCodes) * 2.5;
  if (m.lines != expectLines || std::fabs(m.total - expectTotal) > 0.005 || std::fabs(m.cells - expectTotal) > 0.005) {
    benchdata::FailResult(engine, QString::asprintf("%d lines, total %.2f, lines' sum %.2f; expected %d lines and %.2f",
                                                    m.lines, m.total, m.cells, expectLines, expectTotal));
    return false;
  }
  benchdata::PrintLimit(QStringLiteral("%1: %2 codes scanned into a bill of %3 lines (median of %4 runs), a code")
                            .arg(QLatin1String(engine))
                            .arg(kCodes)
                            .arg(kLines)
                            .arg(kRepeats),
                        m.perCodeMs, kGoalMs, "ms");
  return true;
}

std::shared_ptr<DataLink> ServerLink(const QString& database) {
  const QString host = qEnvironmentVariable("QX_PG_HOST"), port = qEnvironmentVariable("QX_PG_PORT");
  auto link = std::make_shared<DataLink>();
  link->DBType = 1;
  link->DBSource = port.isEmpty() ? host : host + QLatin1Char(':') + port;
  link->DBName = database;
  link->DBUser = qEnvironmentVariable("QX_PG_USER");
  link->DBPwd = qEnvironmentVariable("QX_PG_PASSWORD");
  if (!link->Open()) {
    std::fprintf(stderr, "ScanBench: %s\n", qPrintable(link->LastError()));
    return nullptr;
  }
  return link;
}

// A new server database with the shipped schema; "" when it cannot be made.
QString MakeServerDatabase() {
  const QString name = QStringLiteral("qxscanbench_%1").arg(QCoreApplication::applicationPid());
  std::shared_ptr<DataLink> admin = ServerLink(QStringLiteral("postgres"));
  if (!admin || !admin->ExecuteBound(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(name), {}))
    return {};
  QFile script(QStringLiteral(QX_BENCH_DATA_DIR "/pg/datafile.sql"));
  if (!script.open(QIODevice::ReadOnly)) return {};
  PGconn* conn = benchdata::PgConnect(qEnvironmentVariable("QX_PG_HOST"), qEnvironmentVariable("QX_PG_PORT"),
                                      qEnvironmentVariable("QX_PG_USER"), qEnvironmentVariable("QX_PG_PASSWORD"), name);
  PGresult* res = PQexec(conn, script.readAll().constData());
  const bool ok = PQresultStatus(res) == PGRES_COMMAND_OK || PQresultStatus(res) == PGRES_TUPLES_OK;
  if (!ok) std::fprintf(stderr, "ScanBench: %s\n", PQresultErrorMessage(res));
  PQclear(res);
  PQfinish(conn);
  return ok ? name : QString();
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir home;
  staffbench::UseThrowawayHome(home.path());
  QApplication app(argc, argv);
  const QString file = QDir(home.path()).filePath(QStringLiteral("scan.sys"));
  if (!QFile::copy(QStringLiteral(QX_BENCH_DATA_DIR "/tmpqx.sys"), file) ||
      !QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner) || !staffbench::OpenSession(home.path(), file))
    return 1;
  mdlJxc::InstallOrderTables();
  gParm.MoneyLen = 2;
  if (!FillGoods(*gSys.DB) || !Measure("SQLite")) return 1;

  if (qEnvironmentVariable("QX_PG_HOST").isEmpty() && qEnvironmentVariable("QX_PG_PORT").isEmpty()) {
    benchdata::Skipped(QStringLiteral("PostgreSQL: no server given (QX_PG_HOST/QX_PG_PORT)"));
    return benchdata::ExitCode();
  }
  const QString database = MakeServerDatabase();
  std::shared_ptr<DataLink> server = database.isEmpty() ? nullptr : ServerLink(database);
  if (!server) {
    std::fprintf(stderr, "ScanBench: the server data file could not be made\n");
    return 1;
  }
  gSys.DB = server;
  mdlJxc::InstallOrderTables();
  const bool ok = FillGoods(*gSys.DB) && Measure("PostgreSQL");
  gSys.DB.reset();
  server.reset();
  if (std::shared_ptr<DataLink> admin = ServerLink(QStringLiteral("postgres")))
    admin->ExecuteBound(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database), {});
  return ok ? 0 : 1;
}
