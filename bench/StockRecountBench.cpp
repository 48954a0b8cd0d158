// The recount of stored stock (ReCalcCKKC over every goods item of every warehouse) on 100,000
// goods lines of 1,000 goods in 10 warehouses (5,000 bills of 20 lines), side by side with the
// same work done bare through the sqlite3 C API: in one transaction every stored row set from
// one grouped sum over the stock movements (the view v_cjkc: lines of bills of the stock kinds),
// then the stored rows read back. Before each run of either side the stored figures are put out
// of date, outside the time taken, so that every stored row is rewritten; after the runs each
// side's stored figures must equal the movements' sums, or the run fails.
// Goal: the recount at most 1.5 x the bare work.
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

constexpr int kLinesPerBill = 20;

// Lines spread evenly: 10 movements per goods item and warehouse, in and out; one stored row
// per pair. Each bill's header is a stock kind (purchase, sale), so that its lines are
// movements.
bool FillFile() {
  sqlite3* db = nullptr;
  if (sqlite3_open(QFile::encodeName(gFile).constData(), &db) != SQLITE_OK) return false;
  bool ok = Exec(db, "BEGIN");
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "Insert Into JXC_IOCK (ID, OrderType, Code, BillDate, FlagE) Values (?, ?, ?, "
                         "'2024-01-01 00:00:00', 0)", -1, &st, nullptr);
  for (int b = 0; ok && b < kLines / kLinesPerBill; ++b) {
    const QByteArray bill = QStringLiteral("B%1").arg(b).toUtf8();
    sqlite3_bind_int(st, 1, b + 1);
    sqlite3_bind_int(st, 2, b % 2 ? 41 : 31);
    sqlite3_bind_text(st, 3, bill.constData(), -1, SQLITE_TRANSIENT);
    ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  sqlite3_prepare_v2(db, "Insert Into JXC_IOCKCJB (ID, ObjID, BillCode, CKName, CLCode, Amount, IOType, EditFlag) "
                         "Values (?, ?, ?, ?, ?, ?, ?, 0)", -1, &st, nullptr);
  for (int i = 0; ok && i < kLines; ++i) {
    const QByteArray ck = WarehouseName((i / kGoods) % kWarehouses).toUtf8();
    const QByteArray code = GoodsCode(i % kGoods).toUtf8();
    const QByteArray bill = QStringLiteral("B%1").arg(i / kLinesPerBill).toUtf8();
    sqlite3_bind_int(st, 1, i + 1);
    sqlite3_bind_int(st, 2, i / kLinesPerBill + 1);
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

// The stored figures out of date: every stored row is rewritten by the next run.
const char* const kOutOfDate = "Update JXC_CKCJB Set Amount = -1, GG = ''";

// The stored rows whose figure is not the sum of their movements (a pair without movements
// holds 0); -1 when the count fails.
long StoredRowsWrong(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  long wrong = -1;
  if (sqlite3_prepare_v2(db,
                         "Select Count(*) From JXC_CKCJB S Where S.Amount <> Coalesce((Select Sum(V.Amount*V.IOType) "
                         "From v_cjkc V Where V.CKName = S.CKName And V.CLCode = S.CLCode), 0)",
                         -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    wrong = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  return wrong;
}

// Fails the run when a side left stored rows that differ from the movements, or moved nothing.
void CheckStored(sqlite3* db, const char* side) {
  const long wrong = StoredRowsWrong(db);
  if (wrong != 0) benchdata::FailResult(side, QStringLiteral("%1 stored rows differ from the movements").arg(wrong));
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "Select Count(*) From JXC_CKCJB Where Amount <> 0", -1, &st, nullptr);
  const long moved = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
  sqlite3_finalize(st);
  if (moved != kGoods * kWarehouses)
    benchdata::FailResult(side, QStringLiteral("%1 stored rows of %2 hold stock").arg(moved).arg(kGoods * kWarehouses));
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
    gSys.DB->Execute(QString::fromLatin1(kOutOfDate));
    state.ResumeTiming();
    if (!mdlMtl::ReCalcCKKC(all, 44)) {
      benchdata::FailResult("ReCalcCKKC", QStringLiteral("the recount failed"));
      state.SkipWithError("recount failed");
      break;
    }
  }
  gSys.DB.reset();
  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(gFile).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  CheckStored(db, "ReCalcCKKC");
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * kLines);
}

// The same work bare: every stored row set from one grouped sum over the movements in one
// transaction, then the stored rows read back as the recount reads them for its lines.
void BM_BareRecount(benchmark::State& state) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(gFile).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    benchdata::FailResult("bare", QStringLiteral("cannot open the data file"));
    state.SkipWithError("cannot open");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    Exec(db, kOutOfDate);
    state.ResumeTiming();
    const bool ok = Exec(db, "BEGIN IMMEDIATE") &&
                    Exec(db, "Update JXC_CKCJB Set GG = '1', Amount = 0") &&
                    Exec(db, "Update JXC_CKCJB Set Amount = S.Moved From (Select CKName As CK, CLCode As Code, "
                             "Sum(Amount*IOType) As Moved From v_cjkc Group By CKName, CLCode) As S "
                             "Where JXC_CKCJB.CKName = S.CK And JXC_CKCJB.CLCode = S.Code") &&
                    Exec(db, "COMMIT");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "Select CKName, CLCode, Amount, UpAmount, DownAmount From JXC_CKCJB", -1, &st, nullptr);
    QHash<QString, double> stock;
    while (sqlite3_step(st) == SQLITE_ROW)
      stock.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + QChar(0x1F) +
                       QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))),
                   sqlite3_column_double(st, 2));
    sqlite3_finalize(st);
    if (!ok || stock.size() != kGoods * kWarehouses) {
      benchdata::FailResult("bare", ok ? QStringLiteral("%1 stored rows read").arg(stock.size())
                                       : QString::fromUtf8(sqlite3_errmsg(db)));
      state.SkipWithError("wrong result");
      break;
    }
    benchmark::DoNotOptimize(stock);
  }
  CheckStored(db, "bare");
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * kLines);
}

BENCHMARK(BM_ReCalcCKKC)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(benchdata::Quick() ? 1.0 : 2.0);
BENCHMARK(BM_BareRecount)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(benchdata::Quick() ? 1.0 : 2.0);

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
  reporter.PrintRatio("BM_ReCalcCKKC", "ReCalcCKKC", "BM_BareRecount", "bare recount", 1.5, kLines, 3, false);
  return benchdata::ExitCode();
}
