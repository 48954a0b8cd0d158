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

#include "BenchSupport.h"

namespace {

using benchdata::kBenchCols;
using benchdata::kBenchRows;
using benchdata::MakeBenchFile;
QString gBenchFile;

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

// After a load: scrolling to the last row and reading its texts (what a user does on pressing
// Ctrl+End) must not depend on the number of rows.
void BM_LastRowTextMatrix(benchmark::State& state) {
  DataLink db;
  db.DBSource = gBenchFile;
  if (!db.Open()) {
    state.SkipWithError(db.LastError().toUtf8().constData());
    return;
  }
  FlexGrid grid;
  grid.SetCols(kBenchCols + 1);
  grid.SetFixedCols(1);
  grid.SetRows(1);
  grid.SetFixedRows(1);
  grid.SetColKey(1, QStringLiteral("ID"));
  for (int c = 2; c <= kBenchCols; ++c) grid.SetColKey(c, QStringLiteral("S%1").arg((c % 5) + 1));
  mdlGridEx::LoadGridBySQL(&grid, &db, kBenchSql);
  if (grid.Rows() != kBenchRows + 1) {
    state.SkipWithError("wrong row count");
    return;
  }
  QString last;
  for (auto _ : state) {
    const int r = grid.Rows() - 1;
    grid.ShowCell(r, 1);
    for (int c = 0; c < grid.Cols(); ++c) last = grid.TextMatrix(r, c);
    benchmark::DoNotOptimize(last);
  }
  if (grid.TextMatrix(grid.Rows() - 1, 1) != QString::number(kBenchRows))
    state.SkipWithError("wrong last row");
}

BENCHMARK(BM_OpenRsOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadGridBySQL)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LastRowTextMatrix)->Unit(benchmark::kMicrosecond);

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

  benchdata::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  reporter.PrintRatio("BM_LoadGridBySQL", "LoadGridBySQL", "BM_OpenRsOnly", "OpenRs", 2.0,
                      kBenchRows, kBenchCols, true);
  const auto lastRow = reporter.times.find("BM_LastRowTextMatrix");
  if (lastRow != reporter.times.end())
    std::printf("Scroll to the last row and read its %d texts: %.1f us\n", kBenchCols + 1,
                lastRow->second);
  return benchdata::ExitCode();
}
