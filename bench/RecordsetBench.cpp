// Reading a large result into a Recordset against the least any reader must do: step through
// the rows with the SQLite C API and keep every value in a QVariant. The ratio of the two is
// the cost of the recordset layer (goal: at most 1.5).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/db/DataLink.h"

#include "BenchSupport.h"

namespace {

using benchdata::kBenchCols;
using benchdata::kBenchRows;
using benchdata::MakeBenchFile;
QString gBenchFile;

void BM_RecordsetOpenRs(benchmark::State& state) {
  DataLink db;
  db.DBSource = gBenchFile;
  if (!db.Open()) {
    state.SkipWithError(db.LastError().toUtf8().constData());
    return;
  }
  for (auto _ : state) {
    RecordsetPtr rs = db.OpenRs("Select * From T");
    if (!rs || rs->RecordCount() != kBenchRows || rs->FieldCount() != kBenchCols) {
      state.SkipWithError("wrong result");
      break;
    }
    benchmark::DoNotOptimize(rs.get());
  }
  state.SetItemsProcessed(state.iterations() * kBenchRows);
}

void BM_BareSqliteLoop(benchmark::State& state) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(gBenchFile).constData(), &db, SQLITE_OPEN_READWRITE,
                      nullptr) != SQLITE_OK) {
    state.SkipWithError("cannot open");
    return;
  }
  for (auto _ : state) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "Select * From T", -1, &st, nullptr);
    const int n = sqlite3_column_count(st);
    QList<QVariant> values;  // the recordset's own container, so only the layer is measured
    long rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int c = 0; c < n; ++c) {
        switch (sqlite3_column_type(st, c)) {
          case SQLITE_INTEGER:
            values.emplace_back(static_cast<qlonglong>(sqlite3_column_int64(st, c)));
            break;
          case SQLITE_FLOAT:
            values.emplace_back(sqlite3_column_double(st, c));
            break;
          case SQLITE_TEXT:
            values.emplace_back(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                  sqlite3_column_bytes(st, c)));
            break;
          case SQLITE_BLOB:
            values.emplace_back(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, c)),
                                           sqlite3_column_bytes(st, c)));
            break;
          default:
            values.emplace_back();
            break;
        }
      }
      ++rows;
    }
    sqlite3_finalize(st);
    if (rows != kBenchRows) {
      state.SkipWithError("wrong result");
      break;
    }
    benchmark::DoNotOptimize(values.data());
  }
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * kBenchRows);
}

BENCHMARK(BM_RecordsetOpenRs)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(benchdata::Quick() ? 1.0 : 2.0);
BENCHMARK(BM_BareSqliteLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(benchdata::Quick() ? 1.0 : 2.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  QTemporaryDir dir;
  gBenchFile = dir.filePath("bench.sys");
  if (!dir.isValid() || !MakeBenchFile(gBenchFile)) return 1;

  benchdata::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  reporter.PrintRatio("BM_RecordsetOpenRs", "Recordset", "BM_BareSqliteLoop", "bare SQLite loop",
                      1.5, kBenchRows, kBenchCols, false);
  return benchdata::ExitCode();
}
