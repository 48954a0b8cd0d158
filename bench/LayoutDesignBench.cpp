// The layout designer's stores on a large form: a grid type of 300 columns laid out by the
// automatic layout (the old fields deleted and 300 new rows written in one transaction), the
// raster read back, and one raster edit (a field placed in a cell, its own transaction).
// Goal: each well under 100 ms, the time after which an administrator notices a pause.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "design/mdlLayoutStore.h"
#include "platform/db/DataLink.h"

namespace {

constexpr int kColumns = 300;
constexpr int kLayout = 900;
constexpr double kGoalMs = 100;
QString gConfigFile;

bool Run(DataLink& db, const QString& sql) {
  if (db.Execute(sql)) return true;
  std::fprintf(stderr, "%s\n", db.LastError().toUtf8().constData());
  return false;
}

// A configuration file with the layout tables the designer touches and one wide layout.
bool MakeConfig(const QString& path) {
  // The link opens existing files only: the engine makes the empty one.
  sqlite3* raw = nullptr;
  const bool made = sqlite3_open(path.toUtf8().constData(), &raw) == SQLITE_OK;
  sqlite3_close(raw);
  if (!made) return false;
  DataLink db;
  db.DBSource = path;
  if (!db.Open()) return false;
  bool ok = Run(db, QStringLiteral("Create Table GridDisp (ID INTEGER PRIMARY KEY AUTOINCREMENT, GridType INT, Key "
                                   "VARCHAR(255), Caption VARCHAR(255), DataType INT, IsHidden INT DEFAULT 0, OrderNo INT)")) &&
            Run(db, QStringLiteral("Create Table DBTblList (ID INT PRIMARY KEY, GridType INT, tblName VARCHAR(255), "
                                   "Rows INT, Cols INT, FuncList TEXT, FieldListCalc TEXT, OrderNo INT)")) &&
            Run(db, QStringLiteral("Create Table DBTblField (ID INT PRIMARY KEY, ObjID INT, GridType INT, OrderType INT, "
                                   "Row INT, Col INT, Code VARCHAR(255), Field VARCHAR(255), Title VARCHAR(255), Style "
                                   "INT, RowCount INT, ColCount INT, HasButton INT, DataType INT)")) &&
            Run(db, QStringLiteral("Create Index IX_F On DBTblField (ObjID)")) &&
            Run(db, QStringLiteral("Insert Into DBTblList (ID, GridType, tblName, Rows, Cols) Values (%1, %1, 'T', 20, 6)")
                        .arg(kLayout));
  ok = ok && db.BeginTrans();
  for (int i = 1; ok && i <= kColumns; ++i)
    ok = Run(db, QStringLiteral("Insert Into GridDisp (GridType, Key, Caption, DataType, OrderNo) Values (%1, 'F%2', "
                                "'字段%2', %3, %2)")
                     .arg(kLayout)
                     .arg(i)
                     .arg(i % 10 == 0 ? 7 : 8));
  return ok && db.CommitTrans();
}

void BM_AutoFillLayout(benchmark::State& state) {
  DataLink db;
  db.DBSource = gConfigFile;
  if (!db.Open()) {
    state.SkipWithError("cannot open");
    return;
  }
  const mdlDesign::LayoutTables t;
  for (auto _ : state) {
    const mdlDesign::StoreResult r = mdlDesign::AutoFillLayout(db, t, kLayout, kLayout);
    if (!r.ok || r.id != kColumns) {
      state.SkipWithError(r.error.toUtf8().constData());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kColumns);
}

void BM_ReadRaster(benchmark::State& state) {
  DataLink db;
  db.DBSource = gConfigFile;
  if (!db.Open() || !mdlDesign::AutoFillLayout(db, mdlDesign::LayoutTables(), kLayout, kLayout).ok) {
    state.SkipWithError("cannot lay out");
    return;
  }
  for (auto _ : state) {
    const mdlDesign::RasterLayout l = mdlDesign::ReadRaster(db, mdlDesign::LayoutTables(), kLayout);
    if (int(l.fields.size()) != kColumns) {
      state.SkipWithError("wrong raster");
      break;
    }
    benchmark::DoNotOptimize(l.maxRow);
  }
  state.SetItemsProcessed(state.iterations() * kColumns);
}

void BM_PlaceField(benchmark::State& state) {
  DataLink db;
  db.DBSource = gConfigFile;
  if (!db.Open() || !mdlDesign::AutoFillLayout(db, mdlDesign::LayoutTables(), kLayout, kLayout).ok) {
    state.SkipWithError("cannot lay out");
    return;
  }
  const mdlDesign::FieldEntry entry{1, QStringLiteral("F1"), QStringLiteral("字段1")};
  int n = 0;
  for (auto _ : state) {
    // A field into an empty cell below the layout: a new row each time.
    const mdlDesign::StoreResult r =
        mdlDesign::PlaceField(db, mdlDesign::LayoutTables(), kLayout, 0, 1000 + n++, 2, entry, entry.caption);
    if (!r.ok) {
      state.SkipWithError(r.error.toUtf8().constData());
      break;
    }
  }
}

}  // namespace

BENCHMARK(BM_AutoFillLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRaster)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaceField)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  gConfigFile = dir.filePath(QStringLiteral("qxcfg.sys"));
  if (!MakeConfig(gConfigFile)) return 1;
  benchmark::Initialize(&argc, argv);
  {
    benchdata::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    for (const char* name : {"BM_AutoFillLayout", "BM_ReadRaster", "BM_PlaceField"}) {
      const auto t = reporter.times.find(name);
      if (t == reporter.times.end()) benchdata::FailResult(name, QStringLiteral("no time"));
      else benchdata::PrintLimit(QString::fromLatin1(name), t->second, kGoalMs, "ms");
    }
  }
  benchmark::Shutdown();
  return benchdata::ExitCode();
}
