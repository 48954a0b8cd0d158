// Reading a large result into a Recordset against the least any reader must do: step through
// the rows with the SQLite C API and keep every value in a QVariant. The ratio of the two is
// the cost of the recordset layer (goal: at most 1.5). How it is measured: the two sides run in
// alternating pairs, the pair's order turning and the first pair warming both alike (the file's
// pages, the statement, the allocator), each side dropping what it read within its own time;
// the figure is the median of the pairs' ratios (Recordset over bare, moments apart: the
// machine's load of the moment falls on both alike), not the ratio of two medians taken apart
// (benchdata::MeasurePairs), pairs being added until that median settles.
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <cstdio>

#include "platform/db/DataLink.h"

#include "BenchSupport.h"

namespace {

using benchdata::kBenchCols;
using benchdata::kBenchRows;
using benchdata::MakeBenchFile;
QString gBenchFile;

// Some 2 x 0.2 s a pair: as many as the median of their ratios takes to settle.
const benchdata::PairPlan kPairs = benchdata::SettlingPairs(15, 81, benchdata::Sized(30000, 15000));

// One read of the table into a Recordset, in milliseconds; a wrong result fails the run.
double RecordsetOnce(DataLink& db) {
  QElapsedTimer t;
  t.start();
  {
    RecordsetPtr rs = db.OpenRs("Select * From T");
    if (!rs || rs->RecordCount() != kBenchRows || rs->FieldCount() != kBenchCols)
      benchdata::FailResult("Recordset", QStringLiteral("wrong result"));
  }
  return t.nsecsElapsed() / 1e6;
}

// The same read as a bare sqlite3 loop keeping every value in a QVariant, in milliseconds.
double BareOnce(sqlite3* db) {
  QElapsedTimer t;
  t.start();
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "Select * From T", -1, &st, nullptr);
  const int n = sqlite3_column_count(st);
  long rows = 0;
  {
    QList<QVariant> values;  // the recordset's own container, so only the layer is measured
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
  }
  const double ms = t.nsecsElapsed() / 1e6;
  if (rows != kBenchRows) benchdata::FailResult("bare", QStringLiteral("%1 rows").arg(rows));
  return ms;
}

}  // namespace

int main() {
  QTemporaryDir dir;
  gBenchFile = dir.filePath("bench.sys");
  if (!dir.isValid() || !MakeBenchFile(gBenchFile)) return 1;

  DataLink db;
  db.DBSource = gBenchFile;
  if (!db.Open()) {
    benchdata::FailResult("open", db.LastError());
    return benchdata::ExitCode();
  }
  sqlite3* bare = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(gBenchFile).constData(), &bare, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    benchdata::FailResult("bare", QStringLiteral("cannot open"));
    return benchdata::ExitCode();
  }
  const benchdata::PairedFigure figure = benchdata::MeasurePairs(
      kPairs, nullptr, [&](int) { return RecordsetOnce(db); }, [&](int) { return BareOnce(bare); });
  sqlite3_close(bare);
  benchdata::PrintPaired(QStringLiteral("%1 rows x %2 columns").arg(kBenchRows).arg(kBenchCols), "Recordset",
                         "bare SQLite loop", figure, 1.5);
  return benchdata::ExitCode();
}
