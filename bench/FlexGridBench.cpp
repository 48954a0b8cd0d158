// Loading 100,000 rows x 20 columns into a FlexGrid, the way the loaders do it (cell by cell,
// and in bulk), reading the last row back, and the one view refresh of a shown grid.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QList>
#include <QStringList>

#include "BenchSupport.h"
#include "platform/ui/FlexGrid.h"

namespace {

constexpr int kGridRows = 100000;
constexpr int kGridCols = 20;

const QList<QStringList>& BenchRows() {
  static const QList<QStringList> rows = [] {
    QList<QStringList> out;
    out.reserve(kGridRows);
    for (int r = 0; r < kGridRows; ++r) {
      QStringList cells;
      cells.reserve(kGridCols);
      cells << QString::number(r + 1);
      for (int c = 1; c < kGridCols; ++c) cells << QStringLiteral("R%1C%2 名称").arg(r).arg(c);
      out << cells;
    }
    return out;
  }();
  return rows;
}

void PrepareShape(FlexGrid& g) {
  g.SetCols(kGridCols);
  g.SetRows(1);
  g.SetFixedRows(1);
  for (int c = 1; c < kGridCols; ++c) g.SetColKey(c, QStringLiteral("F%1").arg(c));
}

QString ReadLastRow(FlexGrid& g) {
  const int last = g.Rows() - 1;
  g.ShowCell(last, kGridCols - 1);
  QString all;
  for (int c = 0; c < kGridCols; ++c) all += g.TextMatrix(last, c);
  return all;
}

// Rows = n, then TextMatrix per cell: the plain loader's way.
void BM_LoadCellByCell(benchmark::State& state) {
  const auto& rows = BenchRows();
  for (auto _ : state) {
    FlexGrid g;
    PrepareShape(g);
    g.SetRedraw(false);
    g.SetRows(kGridRows + 1);
    for (int r = 0; r < kGridRows; ++r) {
      const QStringList& cells = rows[r];
      for (int c = 0; c < kGridCols; ++c) g.SetTextMatrix(r + 1, c, cells[c]);
    }
    g.SetRedraw(true);
    benchmark::DoNotOptimize(ReadLastRow(g));
  }
  state.SetItemsProcessed(state.iterations() * kGridRows * kGridCols);
}
BENCHMARK(BM_LoadCellByCell)->Unit(benchmark::kMillisecond);

// AddRows: the bulk append.
void BM_LoadBulk(benchmark::State& state) {
  const auto& rows = BenchRows();
  for (auto _ : state) {
    FlexGrid g;
    PrepareShape(g);
    g.AddRows(rows);
    benchmark::DoNotOptimize(ReadLastRow(g));
  }
  state.SetItemsProcessed(state.iterations() * kGridRows * kGridCols);
}
BENCHMARK(BM_LoadBulk)->Unit(benchmark::kMillisecond);

// A shown grid: the load, then the one refresh of the views, scrolling to the end.
void BM_LoadBulkShown(benchmark::State& state) {
  const auto& rows = BenchRows();
  for (auto _ : state) {
    FlexGrid g;
    g.resize(800, 600);
    g.show();
    QApplication::processEvents();
    PrepareShape(g);
    g.SetRedraw(false);
    g.AddRows(rows);
    g.SetRedraw(true);
    benchmark::DoNotOptimize(ReadLastRow(g));
    QApplication::processEvents();
  }
}
BENCHMARK(BM_LoadBulkShown)->Unit(benchmark::kMillisecond);

// A shown tree of one node over 100,000 rows: collapsing and expanding it, each followed by
// the view refresh that hides or shows the rows.
void BM_CollapseShown(benchmark::State& state) {
  FlexGrid g;
  g.resize(800, 600);
  g.show();
  PrepareShape(g);
  g.AddRows(BenchRows());
  g.SetOutlineCol(1);
  g.SetOutlineBar(flexOutlineBarCompleteLeaf);
  g.SetIsSubtotal(1, true);
  QApplication::processEvents();
  for (auto _ : state) {
    g.SetIsCollapsed(1, flexOutlineCollapsed);
    QApplication::processEvents();
    g.SetIsCollapsed(1, flexOutlineExpanded);
    QApplication::processEvents();
  }
}
BENCHMARK(BM_CollapseShown)->Unit(benchmark::kMillisecond);

// Reading the last row of a loaded grid.
void BM_ReadLastRow(benchmark::State& state) {
  FlexGrid g;
  PrepareShape(g);
  g.AddRows(BenchRows());
  for (auto _ : state) benchmark::DoNotOptimize(ReadLastRow(g));
}
BENCHMARK(BM_ReadLastRow)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  BenchRows();  // the texts are made once, outside the timings
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  {
    benchdata::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
  }
  benchmark::Shutdown();
  return benchdata::ExitCode();
}
