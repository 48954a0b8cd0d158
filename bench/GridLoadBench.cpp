// Loading a large query into a grid (LoadGridBySQL: query, column matching, cell texts, row
// numbers) against opening the same query as a recordset. The ratio is the cost of putting
// the rows into the grid (goal: at most 2).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "common/AppInfo.h"
#include "grid/mdlGridEx.h"
#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"

namespace {

constexpr int kBenchRows = 100000;
constexpr int kBenchCols = 20;
QString gBenchFile;

// ID, 4 INTEGER, 5 DOUBLE, 5 VARCHAR(50), 5 DATETIME: 20 columns.
bool MakeBenchFile(const QString& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    return false;
  const char* sql = R"(
    CREATE TABLE T (ID INTEGER PRIMARY KEY,
      I1 INTEGER, I2 INTEGER, I3 INTEGER, I4 INTEGER,
      D1 DOUBLE, D2 DOUBLE, D3 DOUBLE, D4 DOUBLE, D5 DOUBLE,
      S1 VARCHAR(50), S2 VARCHAR(50), S3 VARCHAR(50), S4 VARCHAR(50), S5 VARCHAR(50),
      T1 DATETIME, T2 DATETIME, T3 DATETIME, T4 DATETIME, T5 DATETIME);
    BEGIN;
    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)
    INSERT INTO T SELECT i, i, i * 2, i % 97, -i, i * 0.5, i / 3.0, i * 1.25, 1.0 / i, i % 13 + 0.1,
      printf('CODE%06d', i), printf('名称%d', i), printf('备注 %d 行', i % 1000), 'fixed text',
      printf('%x', i * 7919),
      strftime('%Y-%m-%d %H:%M:%S', '2020-01-01', '+' || i || ' minutes'),
      strftime('%Y-%m-%d %H:%M:%S', '2021-06-01', '+' || i || ' seconds'),
      '1901-01-01 00:00:00',
      strftime('%Y-%m-%d %H:%M:%S', '2024-01-01', '+' || (i % 365) || ' days'),
      strftime('%Y-%m-%d %H:%M:%S', '2000-02-29', '+' || i || ' hours')
    FROM n;
    COMMIT;
  )";
  char* msg = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
  if (rc != SQLITE_OK) std::fprintf(stderr, "cannot build the bench file: %s\n", msg ? msg : "?");
  sqlite3_free(msg);
  sqlite3_close(db);
  return rc == SQLITE_OK;
}

const char* const kBenchSql = "Select * From T Order By ID";

void BM_OpenRsOnly(benchmark::State& state) {
  DataLink db;
  db.DBSource = gBenchFile;
  if (!db.Open()) {
    state.SkipWithError(db.LastError().toUtf8().constData());
    return;
  }
  for (auto _ : state) {
    RecordsetPtr rs = db.OpenRs(kBenchSql);
    if (!rs || rs->RecordCount() != kBenchRows) {
      state.SkipWithError("wrong result");
      break;
    }
    benchmark::DoNotOptimize(rs.get());
  }
}

void BM_LoadGridBySQL(benchmark::State& state) {
  DataLink db;
  db.DBSource = gBenchFile;
  if (!db.Open()) {
    state.SkipWithError(db.LastError().toUtf8().constData());
    return;
  }
  const QStringList keys = {"ID", "I1", "I2", "I3", "I4", "D1", "D2", "D3", "D4", "D5",
                            "S1", "S2", "S3", "S4", "S5", "T1", "T2", "T3", "T4", "T5"};
  FlexGrid grid;
  grid.SetCols(kBenchCols + 1);
  grid.SetFixedCols(1);
  grid.SetRows(1);
  grid.SetFixedRows(1);
  for (int c = 0; c < keys.size(); ++c) grid.SetColKey(c + 1, keys[c]);
  grid.SetRedraw(false);
  for (auto _ : state) {
    mdlGridEx::LoadGridBySQL(&grid, &db, kBenchSql);
    if (grid.Rows() != kBenchRows + 1) {
      state.SkipWithError("wrong row count");
      break;
    }
  }
}

BENCHMARK(BM_OpenRsOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadGridBySQL)->Unit(benchmark::kMillisecond)->Iterations(3);

class GridLoadRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && !r.error_occurred)
        times[r.run_name.function_name] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  AppInfo::PinLocalTimeZone();  // as the program does
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  QTemporaryDir dir;
  gBenchFile = dir.filePath("bench.sys");
  if (!dir.isValid() || !MakeBenchFile(gBenchFile)) return 1;

  GridLoadRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const auto load = reporter.times.find("BM_LoadGridBySQL");
  const auto rs = reporter.times.find("BM_OpenRsOnly");
  if (load != reporter.times.end() && rs != reporter.times.end() && rs->second > 0) {
    const double ratio = load->second / rs->second;
    std::printf("\n%d rows x %d columns: LoadGridBySQL %.1f ms, OpenRs %.1f ms, ratio %.2f "
                "(goal <= 2.00) %s\n",
                kBenchRows, kBenchCols, load->second, rs->second, ratio,
                ratio <= 2.0 ? "OK" : "TOO SLOW");
  }
  return 0;
}
