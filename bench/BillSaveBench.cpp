// Saving a 500-line purchase receipt (kind 31) through the bill operation (the header, the
// line writer SaveMtls, the stock postings under their locks, the weighted-average cost), side
// by side with the same work written straight on the engine's API, prepared, in one
// transaction, as a careful hand writes it: the header's new ID, the check that its number is
// free, the header insert and the vendor's last receipt date, the check that every goods code
// exists, the lines' new IDs and their inserts (one multi-row insert on the server), the recount
// of the goods' stored stock, their cost and the bill's lines' cost, each in one statement. Fixture: 5,000
// goods, 100,000 earlier movements of 5,000 bills, GoodsPriceCalcType 1. Each iteration saves a
// new receipt on a fresh connection (no statement prepared before), and its rows are removed
// outside the time taken. How it is measured: the two sides run in alternating pairs, the
// pair's order turning and the first pair warming both alike; the figure is the median of the
// pairs' ratios (benchdata::MeasurePairs: the two saves of a pair are moments apart and share the
// machine's and the server's state of that moment), pairs added until that median settles.
// SQLite always; PostgreSQL when QX_PG_HOST/QX_PG_PORT name a server
// (`eval "$(scripts/pgtest.sh start)"`). Goal: the operation at most 1.2 x the bare statements,
// and on the server at most 40 round trips for the save (DataLink::RoundTrips, exact), counted
// on a connection that saved a receipt before; the timed connection's count, which includes
// what a session reads once (the tables' columns and names), is printed for information. And the
// save through a relay on loopback (DelayRelay.h) that makes every round trip 10 ms, as a server
// in another room does: at most 1.5 s. QX_BENCH_PROFILE=file|server runs the two sides in turns
// on that engine alone and prints the medians of their wall time, client CPU and server CPU
// (see Profile below).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "BareDb.h"
#include "BenchSupport.h"
#include "DelayRelay.h"
#include "bills/clsOrder.h"
#include "bills/mdlJxcLines.h"
#include "bills/mdlJxcOrder.h"
#include "grid/MtlNotifier.h"
#include "grid/clsMtl.h"
#include "platform/db/DataLink.h"
#include "platform/db/TransScope.h"
#include "system/SysGlobals.h"
#include "system/mdlParm.h"

namespace {

constexpr int kGoods = 5000;
constexpr int kMovements = 100000;
constexpr int kReceipt = 500;
constexpr double kGoal = 1.2;
// The pairs of each engine: as many as the median of their ratios takes to settle, fewer in the
// quick setting.
const benchdata::PairPlan kFilePairs = benchdata::SettlingPairs(benchdata::Sized(15, 9), 41, benchdata::Sized(20000, 10000));
const benchdata::PairPlan kServerPairs = benchdata::SettlingPairs(benchdata::Sized(15, 9), 41, benchdata::Sized(25000, 12000));
// Round trips of the save on the server, whatever the number of its lines.
constexpr quint64 kTripsGoal = 40;
// The save through a relay that makes every round trip 10 ms: at most 1.5 s.
constexpr double kDelayedRoundTripMs = 10;
constexpr double kDelayedGoalS = 1.5;
const QString kWarehouse = QStringLiteral("主仓");

using SaveEngine = benchdata::BillBenchData::Engine;
benchdata::BillBenchData* gData = nullptr;
int gSaveRun = 0;
quint64 gSaveTrips = 0;  // the server round trips of the operation's last save timed
// The profile's figures of the last save, the CPU of this thread and of the server's processes
// over the time taken; null outside the profile.
struct Spent {
  double client = 0, server = 0;
};
Spent* gSpent = nullptr;
double ThreadCpuMs();
QHash<QString, double> ServerCpuByProcess();
QHash<QString, double> gServerAt;
// Starts (at) or ends (!at) the profile's count around the time taken.
void CountSpent(bool at, bool server) {
  if (!gSpent) return;
  gSpent->client += (at ? -1 : 1) * ThreadCpuMs();
  if (!server) return;
  if (at) {
    gServerAt = ServerCpuByProcess();
    return;
  }
  const QHash<QString, double> now = ServerCpuByProcess();
  for (auto it = now.cbegin(); it != now.cend(); ++it) gSpent->server += it.value() - gServerAt.value(it.key(), 0);
}

std::shared_ptr<DataLink> SaveLink(SaveEngine engine) { return gData->link(engine); }

// The goods, the earlier bills and their lines, and stored stock equal to the movements: SQL
// both engines take.
bool FillData(DataLink& db) {
  const QString n = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
  const QStringList steps = {
      n.arg(kGoods) + QStringLiteral("INSERT INTO Pub_CJB (ID, Code, Name, Unit, CostPrice) "
                                     "SELECT i, 'G' || i, 'Goods ' || i, 'pc', 1 FROM n"),
      n.arg(kMovements / 20) +
          QStringLiteral("INSERT INTO JXC_IOCK (ID, Code, OrderType, InOutType, InCK, OutCK, FlagE) "
                         "SELECT i, 'H' || i, CASE WHEN i % 3 = 0 THEN 41 ELSE 31 END, "
                         "CASE WHEN i % 3 = 0 THEN -1 ELSE 1 END, '主仓', '主仓', 0 FROM n"),
      n.arg(kMovements) +
          QStringLiteral("INSERT INTO JXC_IOCKCJB (ID, BillCode, OrderNo, CLCode, CLName, CKName, Amount, IOType, "
                         "CJPrice, Price, SumP, EditFlag) SELECT i, 'H' || ((i - 1) / 20 + 1), (i - 1) % 20 + 1, "
                         "'G' || ((i * 7) % 5000 + 1), 'Goods', '主仓', 1 + (i % 37) * 0.25, "
                         "CASE WHEN ((i - 1) / 20 + 1) % 3 = 0 THEN -1 ELSE 1 END, 2.5, 2.5, "
                         "(1 + (i % 37) * 0.25) * 2.5, 0 FROM n"),
      QStringLiteral("INSERT INTO JXC_CKCJB (ID, CKName, CLCode, Amount, GG) SELECT ROW_NUMBER() OVER (ORDER BY CLCode), "
                     "CKName, CLCode, Sum(Amount*IOType), '1' FROM v_cjkc GROUP BY CKName, CLCode"),
  };
  for (const QString& sql : steps)
    if (!db.ExecuteBound(sql, {})) {
      std::fprintf(stderr, "BillSaveBench: %s\n", db.LastError().toUtf8().constData());
      return false;
    }
  if (benchdata::SettleAfterLoad(db)) return true;
  std::fprintf(stderr, "BillSaveBench: %s\n", db.LastError().toUtf8().constData());
  return false;
}

// The receipt: 500 goods spread over the catalogue, prices with tax.
QList<clsMtlPtr> ReceiptLines() {
  QList<clsMtlPtr> lines;
  for (int k = 0; k < kReceipt; ++k) {
    auto line = std::make_shared<clsMtl>();
    line->ID = -1;
    line->Code = QStringLiteral("G%1").arg(k * (kGoods / kReceipt) + 1);
    line->name = QStringLiteral("Goods");
    line->Unit = QStringLiteral("pc");
    line->SetAmount(1 + k % 9);
    line->SetOriginPrice(3.25);
    line->SetCJPrice(3.25);
    line->Cess = 13;
    lines << line;
  }
  return lines;
}

// Removes what the iteration saved (outside the time taken).
void RemoveReceipt(DataLink& db, const QString& code) {
  db.ExecuteBound(QStringLiteral("Delete From JXC_IOCKCJB Where BillCode = ?"), {code});
  db.ExecuteBound(QStringLiteral("Delete From JXC_IOCK Where Code = ?"), {code});
  db.ExecuteBound(QStringLiteral("Delete From Sys_Log Where BillCode = ?"), {code});
}

// A receipt's header under the code.
clsOrder Receipt(const QString& code) {
  clsOrder bill;
  bill.SetOrderType(31);
  bill.Code = code;
  bill.InCK = kWarehouse;
  bill.InOutType = 1;
  bill.BillDate = QStringLiteral("2024-06-01");
  return bill;
}

// The save of one receipt through the operation, in its transaction.
bool SaveReceipt(clsOrder& bill, const QList<clsMtlPtr>& lines) {
  mdlMtl::MtlMessages messages;
  TransScope t(*gSys.DB);
  qint32 newId = 0;
  const bool ok = t.Active() && mdlJxc::AddOrder(bill) &&
                  mdlJxc::SaveMtlLines(*gSys.DB, bill, lines, 1, kWarehouse, newId) && t.Commit();
  if (!ok) std::fprintf(stderr, "BillSaveBench: %s\n", messages.Joined().toUtf8().constData());
  return ok;
}

// The round trips of a save on the server on a connection that saved a receipt before: what a
// clerk's session reads once (the tables' columns and names) is left out, as it is from every
// save but a session's first. 0 when a save failed.
quint64 WarmSaveTrips() {
  gSys.DB = SaveLink(SaveEngine::Server);
  quint64 trips = 0;
  for (int pass = 0; gSys.DB && pass < 2; ++pass) {
    clsOrder bill = Receipt(QStringLiteral("WARM%1-%2").arg(gSaveRun).arg(pass));
    const quint64 before = gSys.DB->RoundTrips();
    if (!SaveReceipt(bill, ReceiptLines())) {
      trips = 0;
      break;
    }
    trips = gSys.DB->RoundTrips() - before;
    RemoveReceipt(*gSys.DB, bill.Code);
  }
  gSys.DB.reset();
  if (trips == 0) benchdata::FailResult("save", QStringLiteral("the save failed"));
  return trips;
}

// The save on a connection through a relay on loopback that delays every exchange by 10 ms:
// the seconds a server in another room makes of it, the median of three saves on a connection
// that saved a receipt before.
void PrintDelayedSave() {
  qxbench::DelayRelay relay(gData->serverPort(), kDelayedRoundTripMs);
  gSys.DB = relay.port() ? gData->linkThrough(relay.port()) : nullptr;
  std::vector<double> seconds;
  for (int pass = 0; gSys.DB && pass < 4; ++pass) {
    clsOrder bill = Receipt(QStringLiteral("DELAY%1-%2").arg(gSaveRun).arg(pass));
    const QList<clsMtlPtr> lines = ReceiptLines();
    QElapsedTimer t;
    t.start();
    const bool ok = SaveReceipt(bill, lines);
    const double s = t.nsecsElapsed() / 1e9;
    RemoveReceipt(*gSys.DB, bill.Code);
    if (!ok) break;
    if (pass > 0) seconds.push_back(s);
  }
  gSys.DB.reset();
  if (seconds.size() < 3) {
    benchdata::FailResult("delayed", QStringLiteral("the save through the relay failed"));
    return;
  }
  std::sort(seconds.begin(), seconds.end());
  benchdata::PrintLimit(QStringLiteral("PostgreSQL, %1 ms round trips: the save of a %2-line receipt")
                            .arg(kDelayedRoundTripMs)
                            .arg(kReceipt),
                        seconds[1], kDelayedGoalS, "s");
}

// One save through the operation on a fresh connection: the milliseconds of the save alone,
// the receipt removed after it (outside the time taken); 0 after a wrong result.
double SaveOnce(SaveEngine engine) {
  gSys.DB = SaveLink(engine);
  if (!gSys.DB) {
    benchdata::FailResult("operation", QStringLiteral("cannot connect"));
    return 0;
  }
  clsOrder bill = Receipt(QStringLiteral("OP%1").arg(++gSaveRun));
  const QList<clsMtlPtr> lines = ReceiptLines();
  const quint64 tripsBefore = gSys.DB->RoundTrips();
  CountSpent(true, engine == SaveEngine::Server);
  QElapsedTimer t;
  t.start();
  const bool ok = SaveReceipt(bill, lines);
  const double ms = t.nsecsElapsed() / 1e6;
  CountSpent(false, engine == SaveEngine::Server);
  if (engine == SaveEngine::Server) gSaveTrips = gSys.DB->RoundTrips() - tripsBefore;
  RemoveReceipt(*gSys.DB, bill.Code);
  gSys.DB.reset();
  if (ok) return ms;
  benchdata::FailResult("operation", QStringLiteral("the save failed"));
  return 0;
}

// ---- the bare statements ------------------------------------------------------------------

// The columns the writer stores and each line's values for them, computed before the time.
struct BareLines {
  QStringList columns;
  std::vector<QVariantList> values;
};

BareLines PrepareBareLines(DataLink& db, const QList<clsMtlPtr>& lines) {
  BareLines bare;
  RecordsetPtr shape = db.OpenRs(QStringLiteral("Select * From JXC_IOCKCJB Where 1=0"));
  clsMtl probe;
  for (int i = 0; shape && i < shape->FieldCount(); ++i) {
    QVariant v;
    if (probe.StoreValue(shape->Fields(i)->Name(), &v)) bare.columns << shape->Fields(i)->Name();
  }
  for (const clsMtlPtr& line : lines) {
    line->IOType = 1;
    line->CKName = kWarehouse;
    line->CostPrice = line->Price();
    QVariantList row;
    for (const QString& c : std::as_const(bare.columns)) {
      QVariant v;
      line->StoreValue(c, &v);
      row << v;
    }
    bare.values.push_back(row);
  }
  return bare;
}

enum BareStatement { kMaxHeader, kCodeFree, kInsertHeader, kVendorDate, kGoodsKnown, kMaxLine, kInsertLine, kRecount, kCost, kLinesCost };

// What a careful hand sends: set-based statements over the receipt's goods (the check that
// they exist, the recount of their stock, their new cost and the lines' cost), and the lines
// in one multi-row insert on the server, where every statement waits a round trip; on a data
// file, which answers at once, one prepared insert run per line.
bool RunBare(benchdata::BareDb& db, const BareLines& lines, const QList<clsMtlPtr>& goods, const QString& code, bool server) {
  QStringList codeMarks;
  QVariantList codes;
  for (const clsMtlPtr& line : goods) {
    codeMarks << QStringLiteral("?");
    codes << line->Code;
  }
  const QString inCodes = QStringLiteral(" In (") + codeMarks.join(QLatin1Char(',')) + QLatin1Char(')');
  QStringList marks;
  for (int i = 0; i < lines.columns.size(); ++i) marks << QStringLiteral("?");
  const QString rowMarks = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
  const size_t rowsPerInsert = server ? lines.values.size() : 1;
  QStringList insertRows;
  for (size_t i = 0; i < rowsPerInsert; ++i) insertRows << rowMarks;
  const QString costOf = QStringLiteral("(Select CLCode, Sum(Amount*IOType) As Total, Sum(SumP*IOType) As Money From v_cjio "
                                        "Where OrderType In (31,33,35,36,53) And CLCode") +
                         inCodes + QStringLiteral(" Group By CLCode) As C");
  bool ok = db.exec(server ? "BEGIN" : "BEGIN IMMEDIATE") &&
            db.prepare(kMaxHeader, QStringLiteral("Select Max(ID) From JXC_IOCK")) &&
            db.prepare(kCodeFree, QStringLiteral("Select ID From JXC_IOCK Where OrderType = 31 And Code = ?")) &&
            db.prepare(kInsertHeader, QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, InOutType, InCK, FlagE) "
                                                     "Values (?, ?, 31, 1, ?, 0)")) &&
            db.prepare(kVendorDate, QStringLiteral("Update Pub_Vender Set LastRKDate = ? Where Name = ? And (LastRKDate Is "
                                                   "Null Or LastRKDate < ?)")) &&
            db.prepare(kGoodsKnown, QStringLiteral("Select Count(*) From Pub_CJB Where Code") + inCodes) &&
            db.prepare(kMaxLine, QStringLiteral("Select Max(ID) From JXC_IOCKCJB")) &&
            db.prepare(kInsertLine, QStringLiteral("Insert Into JXC_IOCKCJB (") + lines.columns.join(QLatin1Char(',')) +
                                        QStringLiteral(") Values ") + insertRows.join(QLatin1Char(','))) &&
            db.prepare(kRecount, QStringLiteral("Update JXC_CKCJB Set GG = '1', Amount = Coalesce((Select Sum(V.Amount*V.IOType) "
                                                "From v_cjkc V Where V.CKName = JXC_CKCJB.CKName And V.CLCode = "
                                                "JXC_CKCJB.CLCode), 0) Where CKName = ? And CLCode") +
                                     inCodes) &&
            db.prepare(kCost, QStringLiteral("Update Pub_CJB Set CostPrice = C.Money / C.Total From ") + costOf +
                                  QStringLiteral(" Where Pub_CJB.Code = C.CLCode And C.Total > 0")) &&
            db.prepare(kLinesCost, QStringLiteral("Update JXC_IOCKCJB Set CostPrice = P.CostPrice From Pub_CJB As P "
                                                  "Where P.Code = JXC_IOCKCJB.CLCode And JXC_IOCKCJB.BillCode = ?"));
  std::vector<double> row;
  ok = ok && db.run(kMaxHeader, {}, &row);
  const int headerId = row.empty() ? 1 : int(row[0]) + 1;
  ok = ok && db.run(kCodeFree, {code}, &row) && row.empty() && db.run(kInsertHeader, {headerId, code, kWarehouse}) &&
       db.run(kVendorDate, {QStringLiteral("2024-06-01 00:00:00"), QString(), QStringLiteral("2024-06-01 00:00:00")});
  ok = ok && db.run(kGoodsKnown, codes, &row) && !row.empty() && int(row[0]) == goods.size();
  ok = ok && db.run(kMaxLine, {}, &row);
  int id = row.empty() ? 1 : int(row[0]) + 1;
  int idColumn = -1, codeColumn = -1;
  for (int c = 0; c < lines.columns.size(); ++c) {
    if (lines.columns[c].compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0) idColumn = c;
    if (lines.columns[c].compare(QStringLiteral("BillCode"), Qt::CaseInsensitive) == 0) codeColumn = c;
  }
  QVariantList values;
  for (size_t i = 0; ok && i < lines.values.size(); ++i) {
    QVariantList one = lines.values[i];
    one[idColumn] = id++;
    one[codeColumn] = code;
    values += one;
    if ((i + 1) % rowsPerInsert != 0) continue;
    ok = db.run(kInsertLine, values);
    values.clear();
  }
  return ok && db.run(kRecount, QVariantList{kWarehouse} + codes) && db.run(kCost, codes) && db.run(kLinesCost, {code}) &&
         db.exec("COMMIT");
}

// One save through the bare statements on a fresh connection: the milliseconds of the
// statements alone, the receipt removed after them; 0 after a wrong result.
double BareOnce(SaveEngine engine, DataLink& link, const BareLines& lines, const QList<clsMtlPtr>& goods) {
  std::unique_ptr<benchdata::BareDb> db = gData->bare(engine);
  const QString code = QStringLiteral("BARE%1").arg(++gSaveRun);
  CountSpent(true, engine == SaveEngine::Server);
  QElapsedTimer t;
  t.start();
  const bool ok = db && RunBare(*db, lines, goods, code, engine == SaveEngine::Server);
  const double ms = t.nsecsElapsed() / 1e6;
  CountSpent(false, engine == SaveEngine::Server);
  db.reset();
  RemoveReceipt(link, code);
  if (ok) return ms;
  benchdata::FailResult("bare", QStringLiteral("the bare statements failed"));
  return 0;
}

// "<engine>: a 500-line receipt ...: operation t ms, bare statements t ms, n pairs (...), ratio r
// (goal <= 1.2) OK": the two sides in alternating pairs, each save on a fresh connection.
void MeasureSave(SaveEngine engine, const benchdata::PairPlan& plan) {
  std::shared_ptr<DataLink> link = SaveLink(engine);
  if (!link) {
    benchdata::FailResult("bare", QStringLiteral("cannot connect"));
    return;
  }
  const QList<clsMtlPtr> goods = ReceiptLines();
  const BareLines lines = PrepareBareLines(*link, goods);
  const benchdata::PairedFigure figure = benchdata::MeasurePairs(
      plan, nullptr, [&](int) { return SaveOnce(engine); }, [&](int) { return BareOnce(engine, *link, lines, goods); });
  benchdata::PrintPaired(QStringLiteral("%1: a %2-line receipt over %3 goods and %4 movements")
                             .arg(QLatin1String(engine == SaveEngine::Server ? "PostgreSQL" : "SQLite"))
                             .arg(kReceipt)
                             .arg(kGoods)
                             .arg(kMovements),
                         "operation", "bare statements", figure, kGoal);
}

// QX_BENCH_PROFILE=file|server: the operation's and the bare statements' saves in turns,
// QX_BENCH_PROFILE_RUNS (20) of each on that engine alone, and only their medians printed: the
// wall time, the CPU of this thread (the client) and, on the server, the CPU its processes
// spent meanwhile (what /proc tells of the throwaway server's processes). A run to compare the two
// sides' client and server work, or to record under a profiler.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The CPU time of the server's processes (the one whose folder QX_PG_DIR names, the throwaway
// server, and its children), by process: a backend that ends meanwhile (the last save's
// connection) is no work of this one.
QHash<QString, double> ServerCpuByProcess() {
  QHash<QString, double> ms;
  QFile pidFile(qEnvironmentVariable("QX_PG_DIR") + QStringLiteral("/data/postmaster.pid"));
  if (!pidFile.open(QIODevice::ReadOnly)) return ms;
  const QByteArray server = pidFile.readLine().trimmed();
  const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& pid : pids) {
    if (!pid.front().isDigit()) continue;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) continue;
    // "pid (name) state ppid ...": the parent is the second field after the name.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> after = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (pid.toLatin1() != server && after.value(1) != server) continue;
    QFile sched(QStringLiteral("/proc/%1/schedstat").arg(pid));
    if (sched.open(QIODevice::ReadOnly)) ms.insert(pid, sched.readAll().split(' ').value(0).toDouble() / 1e6);
  }
  return ms;
}

bool Profile(SaveEngine engine) {
  const QString what = qEnvironmentVariable("QX_BENCH_PROFILE");
  if (what != QLatin1String(engine == SaveEngine::Server ? "server" : "file")) return false;
  const int runs = qEnvironmentVariableIsEmpty("QX_BENCH_PROFILE_RUNS") ? 20 : qEnvironmentVariableIntValue("QX_BENCH_PROFILE_RUNS");
  std::shared_ptr<DataLink> link = SaveLink(engine);
  if (!link) return true;
  const QList<clsMtlPtr> goods = ReceiptLines();
  const BareLines lines = PrepareBareLines(*link, goods);
  std::vector<double> figures[2][3];  // side, then wall, client CPU, server CPU
  for (int run = 0; run <= runs; ++run)
    for (int turn = 0; turn < 2; ++turn) {
      // Each side goes first in every other pair: a save runs after the other's removal.
      const int side = (turn + run) % 2;
      Spent spent;
      gSpent = &spent;
      const double wall = side == 0 ? SaveOnce(engine) : BareOnce(engine, *link, lines, goods);
      gSpent = nullptr;
      if (run == 0) continue;
      figures[side][0].push_back(wall);
      figures[side][1].push_back(spent.client);
      figures[side][2].push_back(spent.server);
    }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  for (int side = 0; side < 2; ++side) {
    const QString server = engine == SaveEngine::Server ? QStringLiteral(", server CPU %1 ms").arg(median(figures[side][2]), 0, 'f', 1)
                                                        : QString();
    std::printf("%s %s: wall %.1f ms, client CPU %.1f ms%s (medians of %d)\n",
                engine == SaveEngine::Server ? "PostgreSQL" : "SQLite", side == 0 ? "operation" : "bare",
                median(figures[side][0]), median(figures[side][1]), server.toUtf8().constData(), runs);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  gParm.MoneyLen = 2;
  gParm.AllowZeroKC = 1;
  gParm.GoodsPriceCalcType = 1;
  benchdata::BillBenchData data;
  gData = &data;
  if (!data.makeFile("BillSaveBench")) return 1;
  std::shared_ptr<DataLink> file = SaveLink(SaveEngine::File);
  if (!file || !FillData(*file)) return 1;
  file.reset();
  if (Profile(SaveEngine::File)) return 0;
  if (qEnvironmentVariable("QX_BENCH_PROFILE") != QLatin1String("server")) MeasureSave(SaveEngine::File, kFilePairs);
  bool server = data.makeServer("BillSaveBench");
  if (server) {
    std::shared_ptr<DataLink> link = SaveLink(SaveEngine::Server);
    server = link && FillData(*link);
  }
  if (server && Profile(SaveEngine::Server)) return 0;
  if (server) {
    MeasureSave(SaveEngine::Server, kServerPairs);
    benchdata::PrintRoundTrips(QStringLiteral("PostgreSQL: the save of a %1-line receipt").arg(kReceipt), WarmSaveTrips(),
                               kTripsGoal);
    std::printf("PostgreSQL: round trips of the save as timed, on a connection made for it: %llu (for information, "
                "no goal)\n",
                static_cast<unsigned long long>(gSaveTrips));
    PrintDelayedSave();
  }
  return benchdata::ExitCode();
}
