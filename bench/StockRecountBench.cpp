// The recount of stored stock (ReCalcCKKC over every goods item of every warehouse) on 100,000
// goods lines of 1,000 goods in 10 warehouses, side by side with one bare GROUP BY statement
// that computes the same figures (the sqlite3 C API, the figures kept in a hash). Before each
// recount the stored figures are put out of date, outside the time taken, so that every stored
// row is rewritten. Goal: the recount at most 2 x the bare statement.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "goods/mdlMtl.h"
#include "platform/db/DataLink.h"
#include "system/SysGlobals.h"

namespace {

constexpr int kLines = 100000;
constexpr int kGoods = 1000;
constexpr int kWarehouses = 10;
QString gFile;

QString WarehouseName(int w) { return QStringLiteral("仓库%1").arg(w); }
QString GoodsCode(int g) { return QStringLiteral("G%1").arg(g, 4, 10, QLatin1Char('0')); }

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Lines spread evenly: 10 movements per goods item and warehouse, in and out; one stored row
// per pair.
bool FillFile() {
  sqlite3* db = nullptr;
  if (sqlite3_open(QFile::encodeName(gFile).constData(), &db) != SQLITE_OK) return false;
  bool ok = Exec(db, "BEGIN");
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "Insert Into JXC_IOCKCJB (ID, ObjID, BillCode, CKName, CLCode, Amount, IOType, EditFlag) "
                         "Values (?, ?, ?, ?, ?, ?, ?, 0)", -1, &st, nullptr);
  for (int i = 0; ok && i < kLines; ++i) {
    const QByteArray ck = WarehouseName((i / kGoods) % kWarehouses).toUtf8();
    const QByteArray code = GoodsCode(i % kGoods).toUtf8();
    const QByteArray bill = QStringLiteral("B%1").arg(i / 20).toUtf8();
    sqlite3_bind_int(st, 1, i + 1);
    sqlite3_bind_int(st, 2, i / 20 + 1);
    sqlite3_bind_text(st, 3, bill.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 4, ck.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 5, code.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(st, 6, 1 + (i % 37) * 0.25);
    sqlite3_bind_int(st, 7, i % 3 == 0 ? -1 : 1);
    ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  sqlite3_prepare_v2(db, "Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount) Values (?, ?, ?, 0)", -1, &st, nullptr);
  for (int p = 0; ok && p < kGoods * kWarehouses; ++p) {
    const QByteArray ck = WarehouseName(p / kGoods).toUtf8();
    const QByteArray code = GoodsCode(p % kGoods).toUtf8();
    sqlite3_bind_int(st, 1, p + 1);
    sqlite3_bind_text(st, 2, ck.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 3, code.constData(), -1, SQLITE_TRANSIENT);
    ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  ok = ok && Exec(db, "COMMIT") && Exec(db, "ANALYZE");
  sqlite3_close(db);
  return ok;
}

void BM_ReCalcCKKC(benchmark::State& state) {
  gSys.DB = std::make_shared<DataLink>();
  gSys.DB->DBSource = gFile;
  if (!gSys.DB->Open()) {
    state.SkipWithError(gSys.DB->LastError().toUtf8().constData());
    return;
  }
  std::vector<std::unique_ptr<clsMtl>> lines;
  QList<QPair<QString, clsMtl*>> all;
  for (int p = 0; p < kGoods * kWarehouses; ++p) {
    lines.push_back(std::make_unique<clsMtl>());
    lines.back()->Code = GoodsCode(p % kGoods);
    all << qMakePair(WarehouseName(p / kGoods), lines.back().get());
  }
  for (auto _ : state) {
    state.PauseTiming();
    gSys.DB->Execute(QStringLiteral("Update JXC_CKCJB Set Amount = -1, GG = ''"));
    state.ResumeTiming();
    if (!mdlMtl::ReCalcCKKC(all, 44)) {
      state.SkipWithError("recount failed");
      break;
    }
  }
  // The recount must agree with the movements.
  RecordsetPtr rs = gSys.DB->OpenRs(
      QStringLiteral("Select Count(*) From JXC_CKCJB S Where S.Amount <> (Select Sum(V.Amount*V.IOType) From v_cjkc V "
                     "Where V.CKName = S.CKName And V.CLCode = S.CLCode)"));
  if (!rs || rs->Value(0).toInt() != 0) state.SkipWithError("stored stock differs from the movements");
  gSys.DB.reset();
  state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_BareGroupBy(benchmark::State& state) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(gFile).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    state.SkipWithError("cannot open");
    return;
  }
  for (auto _ : state) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "Select CKName, CLCode, Sum(Amount*IOType) From v_cjkc Group By CKName, CLCode", -1, &st,
                       nullptr);
    QHash<QString, double> stock;
    while (sqlite3_step(st) == SQLITE_ROW)
      stock.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + QChar(0x1F) +
                       QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))),
                   sqlite3_column_double(st, 2));
    sqlite3_finalize(st);
    if (stock.size() != kGoods * kWarehouses) {
      state.SkipWithError("wrong result");
      break;
    }
    benchmark::DoNotOptimize(stock);
  }
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * kLines);
}

BENCHMARK(BM_ReCalcCKKC)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_BareGroupBy)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  QTemporaryDir dir;
  gFile = dir.filePath(QStringLiteral("stock.sys"));
  if (!dir.isValid() || !QFile::copy(QStringLiteral(QX_BENCH_DATA_DIR "/tmpqx.sys"), gFile) ||
      !QFile(gFile).setPermissions(QFile::ReadOwner | QFile::WriteOwner) || !FillFile()) {
    std::fprintf(stderr, "cannot make the stock data file\n");
    return 1;
  }
  benchdata::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  reporter.PrintRatio("BM_ReCalcCKKC", "ReCalcCKKC", "BM_BareGroupBy", "bare GROUP BY", 2.0, kLines, 3, false);
  return 0;
}
