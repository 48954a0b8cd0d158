// The recount of stored stock (ReCalcCKKC over every goods item of every warehouse) on 100,000
// goods lines of 1,000 goods in 10 warehouses (5,000 bills of 20 lines), side by side with the
// same work done bare through the sqlite3 C API: in one transaction every stored row set from
// one grouped sum over the stock movements (the view v_cjkc: lines of bills of the stock kinds),
// then the stored rows read back. Before each run of either side the stored figures are put out
// of date, outside the time taken, so that every stored row is rewritten; after the runs each
// side's stored figures must equal the movements' sums, or the run fails. How it is measured:
// the two sides, each on a copy of the file of its own (so that neither side's writes make the
// other's connection read its pages again), run in alternating pairs, the pair's
// order turning and the first pair warming both alike; the figure is the median of the pairs'
// ratios (recount over bare, moments apart: the machine's load of the moment falls on both
// alike), not the ratio of two medians taken apart (benchdata::MeasurePairs), pairs being added
// until that median settles.
// Goal: the recount at most 1.5 x the bare work.
#include <sqlite3.h>

#include <QElapsedTimer>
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

// Some 2 x 0.2 s a pair: as many as the median of their ratios takes to settle.
const benchdata::PairPlan kPairs = benchdata::SettlingPairs(11, 61, benchdata::Sized(30000, 15000));

// One recount of every goods item of every warehouse through ReCalcCKKC on gSys.DB, the stored
// figures put out of date before it untimed; milliseconds.
double RecountOnce(const QList<QPair<QString, clsMtl*>>& all) {
  gSys.DB->Execute(QString::fromLatin1(kOutOfDate));
  QElapsedTimer t;
  t.start();
  const bool ok = mdlMtl::ReCalcCKKC(all, 44);
  const double ms = t.nsecsElapsed() / 1e6;
  if (!ok) benchdata::FailResult("ReCalcCKKC", QStringLiteral("the recount failed"));
  return ms;
}

// The same work bare: every stored row set from one grouped sum over the movements in one
// transaction, then the stored rows read back as the recount reads them for its lines; the
// stored figures put out of date before it untimed. Milliseconds.
double BareOnce(sqlite3* db) {
  Exec(db, kOutOfDate);
  QElapsedTimer t;
  t.start();
  const bool ok = Exec(db, "BEGIN IMMEDIATE") && Exec(db, "Update JXC_CKCJB Set GG = '1', Amount = 0") &&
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
  const double ms = t.nsecsElapsed() / 1e6;
  if (!ok || stock.size() != kGoods * kWarehouses)
    benchdata::FailResult("bare", ok ? QStringLiteral("%1 stored rows read").arg(stock.size())
                                     : QString::fromUtf8(sqlite3_errmsg(db)));
  return ms;
}

}  // namespace

int main() {
  QTemporaryDir dir;
  gFile = dir.filePath(QStringLiteral("stock.sys"));
  if (!dir.isValid() || !QFile::copy(QStringLiteral(QX_BENCH_DATA_DIR "/tmpqx.sys"), gFile) ||
      !QFile(gFile).setPermissions(QFile::ReadOwner | QFile::WriteOwner) || !FillFile()) {
    std::fprintf(stderr, "cannot make the stock data file\n");
    return 1;
  }
  const QString bareFile = dir.filePath(QStringLiteral("stock-bare.sys"));
  gSys.DB = std::make_shared<DataLink>();
  gSys.DB->DBSource = gFile;
  sqlite3* bare = nullptr;
  if (!QFile::copy(gFile, bareFile) || !gSys.DB->Open() ||
      sqlite3_open_v2(QFile::encodeName(bareFile).constData(), &bare, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    benchdata::FailResult("open", gSys.DB->LastError());
    return benchdata::ExitCode();
  }
  std::vector<std::unique_ptr<clsMtl>> lines;
  QList<QPair<QString, clsMtl*>> all;
  for (int p = 0; p < kGoods * kWarehouses; ++p) {
    lines.push_back(std::make_unique<clsMtl>());
    lines.back()->Code = GoodsCode(p % kGoods);
    all << qMakePair(WarehouseName(p / kGoods), lines.back().get());
  }
  const benchdata::PairedFigure figure = benchdata::MeasurePairs(
      kPairs, nullptr, [&](int) { return RecountOnce(all); }, [&](int) { return BareOnce(bare); });
  // Each side's stored figures are the movements' sums.
  CheckStored(bare, "bare");
  sqlite3_close(bare);
  gSys.DB.reset();
  sqlite3* ours = nullptr;
  sqlite3_open_v2(QFile::encodeName(gFile).constData(), &ours, SQLITE_OPEN_READONLY, nullptr);
  CheckStored(ours, "ReCalcCKKC");
  sqlite3_close(ours);
  benchdata::PrintPaired(QStringLiteral("%1 rows x 3 columns").arg(kLines), "ReCalcCKKC", "bare recount", figure, 1.5);
  return benchdata::ExitCode();
}
