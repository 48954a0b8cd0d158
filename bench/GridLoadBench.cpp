// Loading a large query into a grid (LoadGridBySQL: query, column matching, cell texts, row
// numbers) against opening the same query as a recordset. The ratio is the cost of putting
// the rows into the grid (goal: at most 2). How it is measured: the two sides run in
// alternating pairs on one connection, the pair's order turning and the first pair warming
// both alike (the file's pages, the statement, the allocator). Each side's result is dropped
// right after its time is taken, untimed: the grid's rows and the recordset, so that each side
// starts from the memory the other found (a side run beside 100,000 rows the other left took
// half as long again for its allocations alone), and each load goes into an empty grid. The figure
// is the median of the pairs' ratios (LoadGridBySQL over OpenRs, moments apart: the machine's
// load of the moment falls on both alike), not the ratio of two medians taken apart
// (benchdata::MeasurePairs), pairs being added until that median settles. The time of reading
// the last row's texts after a load (google benchmark) is printed beside it.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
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
const QStringList kKeys = {"ID", "I1", "I2", "I3", "I4", "D1", "D2", "D3", "D4", "D5",
                           "S1", "S2", "S3", "S4", "S5", "T1", "T2", "T3", "T4", "T5"};
// Some 2 x 0.4 s a pair: as many as the median of their ratios takes to settle.
const benchdata::PairPlan kPairs = benchdata::SettlingPairs(15, 61, benchdata::Sized(40000, 25000));

// A grid of a row-number column and the table's columns, keyed as the table's.
void SetUpGrid(FlexGrid* grid, const QStringList& keys) {
  grid->SetCols(int(keys.size()) + 1);
  grid->SetFixedCols(1);
  grid->SetRows(1);
  grid->SetFixedRows(1);
  for (int c = 0; c < keys.size(); ++c) grid->SetColKey(c + 1, keys[c]);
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
  QStringList keys = {QStringLiteral("ID")};
  for (int c = 2; c <= kBenchCols; ++c) keys << QStringLiteral("S%1").arg((c % 5) + 1);
  FlexGrid grid;
  SetUpGrid(&grid, keys);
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

  DataLink db;
  db.DBSource = gBenchFile;
  if (!db.Open()) {
    benchdata::FailResult("open", db.LastError());
    return benchdata::ExitCode();
  }
  FlexGrid grid;
  SetUpGrid(&grid, kKeys);
  grid.SetRedraw(false);
  const benchdata::PairedFigure figure = benchdata::MeasurePairs(
      kPairs, nullptr,
      [&](int) {
        QElapsedTimer t;
        t.start();
        mdlGridEx::LoadGridBySQL(&grid, &db, kBenchSql);
        const double ms = t.nsecsElapsed() / 1e6;
        if (grid.Rows() != kBenchRows + 1) benchdata::FailResult("LoadGridBySQL", QStringLiteral("%1 rows").arg(grid.Rows()));
        grid.SetRows(grid.FixedRows());
        return ms;
      },
      [&](int) {
        QElapsedTimer t;
        t.start();
        RecordsetPtr rs = db.OpenRs(kBenchSql);
        const long count = rs ? rs->RecordCount() : -1;
        const double ms = t.nsecsElapsed() / 1e6;
        rs.reset();
        if (count != kBenchRows) benchdata::FailResult("OpenRs", QStringLiteral("%1 rows").arg(count));
        return ms;
      });
  std::printf("\n");
  benchdata::PrintPaired(QStringLiteral("%1 rows x %2 columns").arg(kBenchRows).arg(kBenchCols), "LoadGridBySQL", "OpenRs",
                         figure, 2.0);
  const auto lastRow = reporter.times.find("BM_LastRowTextMatrix");
  if (lastRow != reporter.times.end())
    std::printf("Scroll to the last row and read its %d texts: %.1f us\n", kBenchCols + 1,
                lastRow->second);
  return benchdata::ExitCode();
}
