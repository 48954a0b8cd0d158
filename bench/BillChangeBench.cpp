// An edit and a delete of a stored 10-line delivery (kind 41) on a data file of 1,000,000
// movement lines, through the bill operations, side by side with the same work written straight
// on the engine's API.
//
// The operation runs the steps of the bill window's edit-save and delete, through the functions
// the window's model calls, in its order:
//   edit    before the transaction: its number its own and the bill stored (which make the save
//           an edit); in it: the number, the held row (held and read in one statement on the
//           server), the reference check (fee rows and lines naming it) and the state check,
//           each made once, the bill's own rows compared with those
//           the window read (another user's save refuses the edit), the header rewritten, the stored lines
//           read and deleted, the 10 new lines written by the line writer (stock locked,
//           recounted and checked for stock going below zero), the old lines' stock recounted,
//           the customer's totals summed again, the bill's rows read as the window's next
//           point of comparison
//   delete  before its question: the bill stored in a state that allows it (one query), the
//           reference check; in it: the held row and the checks again, the stored lines read, header, lines and
//           approval rows deleted, the lines' stock recounted, the customer's totals
// The bare side runs the same statements, prepared, on sqlite3 or libpq, in one transaction:
// each check's query, the bill's header and lines read before and after the writes (the
// comparison with the window's), the header update (or delete), the lines read, deleted and inserted, one
// recount and stored-stock update per goods item, the stock check of the items going out, and
// the customer's two sums and update.
//
// Fixture: 5,000 goods, 100 customers, 50,000 bills of 20 lines, a quarter of the lines taken
// from orders (RelBillCode set), stored stock equal to the movements. Each iteration runs on a
// fresh connection (nothing prepared before) on which, outside the time taken, both sides
// first read the bill as a clerk has it before the change: its header and lines, as the bill
// window shows them, before an edit; its header, as a list row, before a delete. The edit
// alternates two sets of quantities, the delete's bill is saved again outside the time taken.
// How it is measured: each figure runs the operation and its bare statements in alternating
// pairs, the pair's order turning and the first pair warming both alike; the figure is the
// median of the pairs' ratios (benchdata::MeasurePairs: the two changes of a pair are moments
// apart and share the machine's and the server's state of that moment), pairs added until that
// median settles. SQLite always; PostgreSQL when QX_PG_HOST/QX_PG_PORT name a server
// (`eval "$(scripts/pgtest.sh start)"`).
// On the server much of either side's time is the new connection's: a new server process pays
// for the first touch of every shared page and catalogue entry it reads, and the program's
// side also reads the catalogue once per table for the columns' types, lengths and keys. The
// server is therefore also measured on a connection that has read nothing before the change;
// those figures are printed for information, without a goal.
// Goal: each operation at most 1.5 x its bare statements; the times are printed too. On the
// server each operation's round trips are counted as well (DataLink::RoundTrips, exact), on a
// connection that made the same change before, the bill read again in between: at most 22 for
// the edit and 20 for the delete. What a session reads once (the tables' columns and names) is
// then left out; the timed connections' counts, which include it, are printed for information.
// And the edit through a relay on loopback (DelayRelay.h) that makes every round trip 10 ms, as
// a server in another room does: at most 0.4 s.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "BareDb.h"
#include "BenchSupport.h"
#include "DelayRelay.h"
#include "common/AppInfo.h"
#include "bills/clsOrder.h"
#include "bills/mdlJxcCheck.h"
#include "bills/mdlJxcLines.h"
#include "bills/mdlJxcOrder.h"
#include "bills/mdlJxcStock.h"
#include "bills/mdlJxcTables.h"
#include "grid/MtlNotifier.h"
#include "grid/clsMtl.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/TransScope.h"
#include "system/SysGlobals.h"
#include "system/mdlParm.h"

namespace {

// The quick setting keeps the whole data: on a fifth of it (as many movements per goods item
// and bills per customer) the edit's ratio came out higher than on the whole.
constexpr int kGoods = 5000;
constexpr int kCustomers = 100;
constexpr int kBills = 50000;
constexpr int kLinesPerBill = 20;
constexpr int kMovements = kBills * kLinesPerBill;
constexpr int kDelivery = 10;
constexpr double kGoal = 1.5;
// Round trips on the server of the edit and of the delete, on a connection that read the bill.
constexpr quint64 kEditTripsGoal = 22;
constexpr quint64 kDeleteTripsGoal = 20;
// The edit through a relay that makes every round trip 10 ms: at most 0.4 s.
constexpr double kDelayedRoundTripMs = 10;
constexpr double kDelayedEditGoalS = 0.4;
// The pairs of each figure: as many as the median of their ratios takes to settle. Changes of
// a few milliseconds on a data file, where a busy moment of the machine moves one pair of many;
// the server's slower ones vary by a fifth from one to the next. Fewer in the quick setting.
const benchdata::PairPlan kFilePairs = benchdata::SettlingPairs(benchdata::Sized(41, 25), 151, benchdata::Sized(20000, 10000));
const benchdata::PairPlan kServerPairs = benchdata::SettlingPairs(benchdata::Sized(21, 13), 81, benchdata::Sized(20000, 10000));
const QString kWarehouse = QStringLiteral("主仓");
const QString kCustomerCode = QStringLiteral("C7");
const QString kCustomer = QStringLiteral("客户7");
const QString kCode = QStringLiteral("XSCHG");

using ChangeEngine = benchdata::BillBenchData::Engine;
benchdata::BillBenchData* gData = nullptr;
// The server round trips of the last edit and delete through the operations timed, on a
// connection made for it that read the bill before ([0]) and on one that read nothing ([1]).
quint64 gEditTrips[2] = {0, 0};
quint64 gDeleteTrips[2] = {0, 0};

std::shared_ptr<DataLink> ChangeLink(ChangeEngine engine) { return gData->link(engine); }

// The goods, customers, bills, lines and stored stock: SQL both engines take.
bool FillData(DataLink& db) {
  const QString n = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
  const QStringList steps = {
      n.arg(kGoods) + QStringLiteral("INSERT INTO Pub_CJB (ID, Code, Name, Unit, CostPrice) "
                                     "SELECT i, 'G' || i, 'Goods ' || i, 'pc', 1 FROM n"),
      n.arg(kCustomers) + QStringLiteral("INSERT INTO Pub_Customer (ID, Code, Name) SELECT i, 'C' || i, '客户' || i FROM n"),
      n.arg(kBills) + QStringLiteral("INSERT INTO JXC_IOCK (ID, Code, OrderType, OrderCaption, InOutType, InCK, OutCK, "
                                     "CustomerCode, Customer, Vender, TotalPrice, FlagE, CheckFlag) SELECT i, 'H' || i, "
                                     "CASE WHEN i % 2 = 0 THEN 41 ELSE 31 END, CASE WHEN i % 2 = 0 THEN '销售出库单' "
                                     "ELSE '采购收货单' END, CASE WHEN i % 2 = 0 THEN -1 ELSE 1 END, '主仓', '主仓', "
                                     "'C' || (i % %1 + 1), '客户' || (i % %1 + 1), '客户' || (i % %1 + 1), 50, 0, 0 "
                                     "FROM n").arg(kCustomers),
      n.arg(kMovements) +
          QStringLiteral("INSERT INTO JXC_IOCKCJB (ID, BillCode, OrderNo, CLCode, CLName, CKName, Amount, IOType, "
                         "CJPrice, Price, SumP, EditFlag, RelBillCode, RelOrderType) SELECT i, 'H' || ((i - 1) / 20 + 1), "
                         "(i - 1) % 20 + 1, 'G' || ((i * 7) % %1 + 1), 'Goods', '主仓', 1 + (i % 9), "
                         "CASE WHEN ((i - 1) / 20 + 1) % 2 = 0 THEN -1 ELSE 1 END, 2.5, 2.5, (1 + (i % 9)) * 2.5, 0, "
                         "CASE WHEN i % 4 = 0 THEN 'DD' || (i / 80) END, CASE WHEN i % 4 = 0 THEN 1 ELSE 0 END FROM n")
              .arg(kGoods),
      QStringLiteral("INSERT INTO JXC_CKCJB (ID, CKName, CLCode, Amount, GG) SELECT ROW_NUMBER() OVER (ORDER BY CLCode), "
                     "CKName, CLCode, Sum(Amount*IOType), '1' FROM v_cjkc GROUP BY CKName, CLCode"),
  };
  for (const QString& sql : steps)
    if (!db.ExecuteBound(sql, {})) {
      std::fprintf(stderr, "BillChangeBench: %s\n", db.LastError().toUtf8().constData());
      return false;
    }
  if (benchdata::SettleAfterLoad(db)) return true;
  std::fprintf(stderr, "BillChangeBench: %s\n", db.LastError().toUtf8().constData());
  return false;
}

// The delivery's header as the window holds it.
clsOrder Delivery() {
  clsOrder bill;
  bill.SetOrderType(41);
  bill.Code = kCode;
  bill.OrderCaption = QStringLiteral("销售出库单");
  bill.OutCK = kWarehouse;
  bill.InOutType = -1;
  bill.CustomerCode = kCustomerCode;
  bill.Customer = kCustomer;
  bill.BillDate = QStringLiteral("2024-06-01");
  return bill;
}

// Its lines: 10 goods, the quantities of the given round.
QList<clsMtlPtr> DeliveryLines(int round) {
  QList<clsMtlPtr> lines;
  for (int k = 0; k < kDelivery; ++k) {
    auto line = std::make_shared<clsMtl>();
    line->ID = -1;
    line->Code = QStringLiteral("G%1").arg(k * (kGoods / kDelivery) + 3);
    line->name = QStringLiteral("Goods");
    line->Unit = QStringLiteral("pc");
    line->SetAmount(1 + (k + round) % 3);
    line->SetOriginPrice(4.8);
    line->SetCJPrice(4.8);
    line->SetAgio(1);
    lines << line;
  }
  return lines;
}

double LinesTotal(const QList<clsMtlPtr>& lines) {
  double total = 0;
  for (const clsMtlPtr& l : lines) total += l->SumP();
  return total;
}

// Stores the delivery as a new bill through the operation (outside the time taken).
bool StoreDelivery(DataLink& db, int round) {
  clsOrder bill = Delivery();
  const QList<clsMtlPtr> lines = DeliveryLines(round);
  bill.TotalPrice = LinesTotal(lines);
  mdlMtl::MtlMessages messages;
  TransScope t(db);
  qint32 newId = 0;
  return t.Active() && mdlJxc::AddOrder(bill) && mdlJxc::SaveMtlLines(db, bill, lines, -1, kWarehouse, newId) &&
         mdlJxc::UpdateCrmInfoByOrder(bill) && t.Commit();
}

// The lines stored for the bill, as the operations read them before they go.
bool StoredLines(DataLink& db, QList<clsMtlPtr>* lines) {
  RecordsetPtr rs = db.OpenRsBound(QStringLiteral("Select * From JXC_IOCKCJB Where BillCode = ?"), {kCode});
  if (!rs) return false;
  for (; !rs->Eof(); rs->MoveNext()) {
    auto line = std::make_shared<clsMtl>();
    line->Serial(true, rs.get());
    lines->append(line);
  }
  return true;
}

QList<clsMtl*> Raw(const QList<clsMtlPtr>& lines) {
  QList<clsMtl*> raw;
  for (const clsMtlPtr& l : lines) raw << l.get();
  return raw;
}

// The operations' messages, which a benchmark run only shows.
void Tell(const QString& m) { std::fprintf(stderr, "BillChangeBench: %s\n", qPrintable(m)); }

// The checks before the transaction. An edit: its number its own and the bill stored, which
// make the save an edit. A delete, before its question: the bill stored in a state that allows
// it (one question) and not referenced.
bool ChecksBefore(clsOrder& work, mdlJxc::OrderChange op) {
  if (op == mdlJxc::OrderChange::Edit)
    return mdlJxc::IsCodeTaken(work.OrderType(), work.Code, work.ID) == mdlJxc::Stored::No &&
           mdlJxc::IsExistOrder(work) == mdlJxc::Stored::Yes;
  clsOrder stored;
  stored.SetOrderType(work.OrderType());
  stored.Code = work.Code;
  return mdlJxc::GetOrderState(stored, work.OrderType()) == mdlJxc::Stored::Yes &&
         mdlJxc::CheckOrderNotReferenced(work, false, Tell) &&
         mdlJxc::OrderStateRefusal(stored.CheckFlag, stored.FlagE, op).isEmpty();
}

// The bill's own rows as the window read them when it showed the bill (outside the time taken).
std::optional<QString> gShownRows;

bool EditOperation(DataLink& db, int id, int round) {
  clsOrder work = Delivery();
  work.ID = id;
  const QList<clsMtlPtr> lines = DeliveryLines(round);
  work.TotalPrice = LinesTotal(lines);
  work.OperType = 3;
  if (!ChecksBefore(work, mdlJxc::OrderChange::Edit)) return false;
  mdlMtl::MtlMessages messages;
  TransScope t(db);
  if (!t.Active()) return false;
  clsOrder stored;
  // The comparison takes the header row the hold read, and reads the stored lines the edit then
  // counts as the old ones; the header is rewritten through that row.
  RecordsetPtr heldRow;
  std::optional<QList<clsMtlPtr>> old;
  if (mdlJxc::IsCodeTaken(work.OrderType(), work.Code, work.ID) != mdlJxc::Stored::No ||
      !mdlJxc::HoldOrderForChange(db, work, mdlJxc::OrderChange::Edit, &stored, Tell, &heldRow) ||
      !mdlJxc::BillRowsUnchanged(db, work, gShownRows, Tell, &old, heldRow.get()) || !old ||
      !mdlJxc::EditOrder(work, Tell, heldRow.get()))
    return false;
  // The old lines count under the header as the hold read it, before the edit.
  const clsOrder& oldHeader = stored;
  if (!db.ExecuteBound(QStringLiteral("Delete From JXC_IOCKCJB Where BillCode = ?"), {kCode})) return false;
  qint32 newId = 0;
  std::optional<QString> written;
  return mdlJxc::SaveMtlLines(db, work, lines, -1, kWarehouse, newId) &&
         mdlJxc::UpdateStockByOldLines(db, work, Raw(lines), oldHeader, Raw(*old)) && mdlJxc::UpdateCrmInfoByOrders({&work, &stored}, Tell) &&
         mdlJxc::BillRowsWritten(db, work, &written) && t.Commit();
}

bool DeleteOperation(DataLink& db) {
  clsOrder work = Delivery();
  work.OperType = 4;
  if (!ChecksBefore(work, mdlJxc::OrderChange::Delete)) return false;
  mdlMtl::MtlMessages messages;
  TransScope t(db);
  if (!t.Active()) return false;
  clsOrder asStored;
  QList<clsMtlPtr> stored;
  return mdlJxc::HoldOrderForChange(db, work, mdlJxc::OrderChange::Delete, &asStored, Tell) && StoredLines(db, &stored) &&
         mdlJxc::DelOrder(work, Tell, asStored.ID) && mdlJxc::UpdateStockByLines(db, work, Raw(stored)) &&
         mdlJxc::UpdateCrmInfoByOrder(asStored, Tell) && t.Commit();
}

// ---- the bare statements ------------------------------------------------------------------

enum BareStatement {
  kExists,
  kOwnNumber,
  kFeeRefs,
  kLineRefs,
  kState,
  kHeaderEdit,
  kReadLines,
  kDeleteLines,
  kMaxLine,
  kInsertLine,
  kRecount,
  kStore,
  kStockCheck,
  kSalesSum,
  kPaidSum,
  kPartner,
  kDeleteHeader,
  kDeleteAuth,
  kOwnHeader,
  kOwnLines,
};

bool PrepareBare(benchdata::BareDb& db) {
  const QString live = gSys.DBVer > 10 ? QStringLiteral(" And FlagE>-1") : QString();
  return db.prepare(kExists, QStringLiteral("Select ID From JXC_IOCK Where OrderType = 41 And Code = ?")) &&
         db.prepare(kOwnNumber, QStringLiteral("Select ID From JXC_IOCK Where OrderType = 41 And Code = ? And ID <> ?")) &&
         db.prepare(kFeeRefs, QStringLiteral("Select S.OrderCaption, S.Code From JXC_SFB S Inner Join JXC_SFDetail D On "
                                             "S.Code = D.BillCode Where D.RelBillCode = ? Order By S.ID")) &&
         db.prepare(kLineRefs, QStringLiteral("Select OrderCaption, Code From v_cjio Where RelBillCode = ? Order By ID")) &&
         db.prepare(kState, QStringLiteral("Select ID, CheckFlag, FlagE From JXC_IOCK Where OrderType = 41 And Code = ?")) &&
         db.prepare(kHeaderEdit, QStringLiteral("Update JXC_IOCK Set TotalPrice = ?, OutCK = ?, CustomerCode = ?, "
                                                "Customer = ? Where ID = ?")) &&
         db.prepare(kReadLines, QStringLiteral("Select * From JXC_IOCKCJB Where BillCode = ?")) &&
         db.prepare(kDeleteLines, QStringLiteral("Delete From JXC_IOCKCJB Where BillCode = ?")) &&
         db.prepare(kMaxLine, QStringLiteral("Select Max(ID) From JXC_IOCKCJB")) &&
         db.prepare(kInsertLine, QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, OrderNo, CLCode, CLName, Unit, "
                                                "CKName, Amount, IOType, OriginPrice, CJPrice, Price, Agio, SumP, "
                                                "EditFlag) Values (?, ?, ?, ?, ?, ?, ?, ?, -1, ?, ?, ?, ?, ?, 0)")) &&
         db.prepare(kRecount, QStringLiteral("Select Sum(Amount*IOType) From v_cjkc Where CKName = ? And CLCode = ?")) &&
         db.prepare(kStore, QStringLiteral("Update JXC_CKCJB Set GG = '1', Amount = ? Where CKName = ? And CLCode = ?")) &&
         db.prepare(kStockCheck, QStringLiteral("Select Amount, UpAmount, DownAmount From JXC_CKCJB Where CKName = ? And "
                                                "CLCode = ?")) &&
         db.prepare(kSalesSum, QStringLiteral("Select Sum(TotalPrice*InOutType) From JXC_IOCK Where (OrderType = 41 Or "
                                              "OrderType = 48 Or OrderType = 42) And CustomerCode = ? And Customer = ?") +
                                   live) &&
         db.prepare(kPaidSum, QStringLiteral("Select Sum(TotalPrice) From JXC_SFB Where OrderType = 81 And CustomerCode = ? "
                                             "And Customer = ?") +
                                  live) &&
         db.prepare(kPartner, QStringLiteral("Update Pub_Customer Set TotalJE = ?, TotalYSFMoney = ?, TotalWSFMoney = ? "
                                             "Where Code = ? And Name = ?")) &&
         db.prepare(kDeleteHeader, QStringLiteral("Delete From JXC_IOCK Where ID = ?")) &&
         db.prepare(kDeleteAuth, QStringLiteral("Delete From JXC_OrderAuth Where BillCode = ?")) &&
         db.prepare(kOwnHeader, QStringLiteral("Select * From JXC_IOCK Where Code = ?")) &&
         db.prepare(kOwnLines, QStringLiteral("Select * From JXC_IOCKCJB Where BillCode = ? Order By ID"));
}

// The bill stored, not referenced, its state read: the checks made in the transaction (the
// state read with the bill's ID, and before an edit its number). The bill's ID, or 0.
int BareChecks(benchdata::BareDb& db, bool edit) {
  std::vector<double> row;
  if (!db.run(kState, {kCode}, &row) || row.size() < 3 || row[1] == 1 || row[2] > 0) return 0;
  const int id = int(row[0]);
  if (edit && (!db.run(kOwnNumber, {kCode, id}, &row) || !row.empty())) return 0;
  if (!db.run(kFeeRefs, {kCode}, &row) || !row.empty() || !db.run(kLineRefs, {kCode}, &row) || !row.empty()) return 0;
  return id;
}

// The checks before the transaction: an edit's number and the bill stored; a delete's bill
// stored in its state and not referenced.
bool BareChecksBefore(benchdata::BareDb& db, bool edit) {
  std::vector<double> row;
  if (edit) return db.run(kExists, {kCode}, &row) && !row.empty() && db.run(kOwnNumber, {kCode, int(row[0])}, &row) && row.empty();
  return db.run(kState, {kCode}, &row) && row.size() >= 3 && row[1] != 1 && !(row[2] > 0) && db.run(kFeeRefs, {kCode}, &row) &&
         row.empty() && db.run(kLineRefs, {kCode}, &row) && row.empty();
}

// One recount and stored-stock update per goods item; then the stock check of each.
bool BareRecount(benchdata::BareDb& db, const QList<clsMtlPtr>& goods, bool check) {
  std::vector<double> row;
  for (const clsMtlPtr& line : goods) {
    if (!db.run(kRecount, {kWarehouse, line->Code}, &row) ||
        !db.run(kStore, {row.empty() ? 0.0 : row[0], kWarehouse, line->Code}))
      return false;
    if (check && !db.run(kStockCheck, {kWarehouse, line->Code}, &row)) return false;
  }
  return true;
}

bool BarePartner(benchdata::BareDb& db) {
  std::vector<double> sales, paid;
  if (!db.run(kSalesSum, {kCustomerCode, kCustomer}, &sales) || !db.run(kPaidSum, {kCustomerCode, kCustomer}, &paid))
    return false;
  const double total = -(sales.empty() ? 0 : sales[0]);
  const double settled = paid.empty() ? 0 : paid[0];
  return db.run(kPartner, {total, settled, total - settled, kCustomerCode, kCustomer});
}

bool BareEdit(benchdata::BareDb& db, bool server, int round) {
  const QList<clsMtlPtr> lines = DeliveryLines(round);
  std::vector<double> row;
  if (!PrepareBare(db) || !BareChecksBefore(db, true) || !db.exec(server ? "BEGIN" : "BEGIN IMMEDIATE")) return false;
  const int id = BareChecks(db, true);
  // The bill's own rows, before the writes (its lines the old ones) and after them.
  auto ownRows = [&] { return db.run(kOwnHeader, {kCode}, &row) && db.run(kOwnLines, {kCode}, &row); };
  bool ok = id > 0 && ownRows() && db.run(kHeaderEdit, {LinesTotal(lines), kWarehouse, kCustomerCode, kCustomer, id}) &&
            db.run(kDeleteLines, {kCode}) && db.run(kMaxLine, {}, &row);
  int next = row.empty() ? 1 : int(row[0]) + 1;
  for (int i = 0; ok && i < lines.size(); ++i) {
    clsMtl& l = *lines[i];
    ok = db.run(kInsertLine, {next++, kCode, i + 1, l.Code, l.name, l.Unit, kWarehouse, l.Amount(), l.OriginPrice(),
                              l.CJPrice(), l.Price(), l.Agio(), l.SumP()});
  }
  return ok && BareRecount(db, lines, true) && BarePartner(db) && ownRows() && db.exec("COMMIT");
}

bool BareDelete(benchdata::BareDb& db, bool server) {
  const QList<clsMtlPtr> goods = DeliveryLines(0);
  std::vector<double> row;
  if (!PrepareBare(db) || !BareChecksBefore(db, false) || !db.exec(server ? "BEGIN" : "BEGIN IMMEDIATE")) return false;
  const int id = BareChecks(db, false);
  return id > 0 && db.run(kReadLines, {kCode}, &row) && db.run(kDeleteHeader, {id}) && db.run(kDeleteLines, {kCode}) &&
         db.run(kDeleteAuth, {kCode}) && BareRecount(db, goods, false) && BarePartner(db) && db.exec("COMMIT");
}

// ---- the runs -----------------------------------------------------------------------------

enum class Change { Edit, Delete };

// The bill's ID, the delivery stored first when it is not (outside the time taken); 0 when it
// cannot be.
int StoredDeliveryId(DataLink& db) {
  for (int tries = 0; tries < 2; ++tries) {
    RecordsetPtr rs = db.OpenRsBound(QStringLiteral("Select ID From JXC_IOCK Where Code = ?"), {kCode});
    if (rs && !rs->Eof()) return rs->Value(0).toInt();
    if (!StoreDelivery(db, 0)) return 0;
  }
  return 0;
}

// What a clerk has read on the connection before the change: nothing (a connection just
// made), or the bill (its header and lines in the bill window before an edit; its header as a
// list row before a delete).
enum class Before { Nothing, Bill };
enum BareOpenStatement { kOpenHeader = 100, kOpenLines };

bool OpenBill(DataLink* link, benchdata::BareDb* bare, Change change) {
  const QString header = QStringLiteral("Select * From JXC_IOCK Where OrderType = 41 And Code = ?");
  const QString lines = QStringLiteral("Select * From JXC_IOCKCJB Where BillCode = ?");
  std::vector<double> row;
  if (bare)
    return bare->prepare(kOpenHeader, header) && bare->run(kOpenHeader, {kCode}, &row) &&
           (change == Change::Delete || (bare->prepare(kOpenLines, lines) && bare->run(kOpenLines, {kCode}, &row)));
  if (!link || !link->OpenRsBound(header, {kCode}) || (change == Change::Edit && !link->OpenRsBound(lines, {kCode})))
    return false;
  // The window keeps the bill's own rows as it read them, to tell another user's save.
  QString shown;
  if (change == Change::Edit && mdlJxc::BillOwnRows(*link, 41, kCode, &shown) != mdlJxc::Stored::Yes) return false;
  gShownRows = shown;
  return true;
}

// One change on a fresh connection: the milliseconds of the change alone, 0 after a wrong
// result. Each edit changes the quantities; each delete finds the bill stored again.
double ChangeOnce(ChangeEngine engine, Change change, bool bare, Before before) {
  static int round = 0;
  const bool server = engine == ChangeEngine::Server;
  const char* side = bare ? "bare" : "operation";
  int id = 0;
  {
    std::shared_ptr<DataLink> setup = ChangeLink(engine);
    gSys.DB = setup;
    id = setup ? StoredDeliveryId(*setup) : 0;
    // A clerk edits a bill his window has read: on a connection that read nothing yet, the
    // rows the window would hold are read on the set-up connection, leaving the timed one cold.
    QString shown;
    if (id != 0 && !bare && change == Change::Edit && before == Before::Nothing &&
        mdlJxc::BillOwnRows(*setup, 41, kCode, &shown) == mdlJxc::Stored::Yes)
      gShownRows = shown;
    gSys.DB.reset();
  }
  if (id == 0) {
    benchdata::FailResult(side, QStringLiteral("the delivery could not be stored"));
    return 0;
  }
  // Cold: a new connection, nothing prepared on it.
  std::shared_ptr<DataLink> link = bare ? nullptr : ChangeLink(engine);
  std::unique_ptr<benchdata::BareDb> db = bare ? gData->bare(engine) : nullptr;
  gSys.DB = link;
  ++round;
  if (before == Before::Bill && !OpenBill(link.get(), db.get(), change)) {
    gSys.DB.reset();
    benchdata::FailResult(side, QStringLiteral("the bill could not be read"));
    return 0;
  }
  const quint64 tripsBefore = link ? link->RoundTrips() : 0;
  QElapsedTimer t;
  t.start();
  bool ok = false;
  if (bare)
    ok = db && (change == Change::Edit ? BareEdit(*db, server, round) : BareDelete(*db, server));
  else
    ok = link && (change == Change::Edit ? EditOperation(*link, id, round) : DeleteOperation(*link));
  const double ms = t.nsecsElapsed() / 1e6;
  if (link && server)
    (change == Change::Edit ? gEditTrips : gDeleteTrips)[before == Before::Nothing ? 1 : 0] = link->RoundTrips() - tripsBefore;
  db.reset();
  gSys.DB.reset();
  if (ok) return ms;
  benchdata::FailResult(side, QStringLiteral("the change failed"));
  return 0;
}

// The operation and its bare statements in alternating pairs: the median of the pairs' ratios.
benchdata::PairedFigure MeasureChange(ChangeEngine engine, Change change, Before before = Before::Bill) {
  return benchdata::MeasurePairs(
      engine == ChangeEngine::Server ? kServerPairs : kFilePairs, nullptr,
      [&](int) { return ChangeOnce(engine, change, false, before); },
      [&](int) { return ChangeOnce(engine, change, true, before); });
}

// A change made `passes` times on the link, the bill read again before each as the window reads
// it: the round trips and seconds of each pass but the first, whose connection reads what a
// clerk's session reads once (the tables' columns and names). False (after a message) when a
// change failed.
struct ChangeCost {
  quint64 trips = 0;             // the last pass's
  std::vector<double> seconds;  // each pass's but the first
};
bool RepeatChange(const std::shared_ptr<DataLink>& link, Change change, int passes, ChangeCost* cost) {
  gSys.DB = link;
  bool ok = link != nullptr;
  for (int pass = 0; ok && pass < passes; ++pass) {
    const int id = StoredDeliveryId(*link);
    ok = id != 0 && OpenBill(link.get(), nullptr, change);
    const quint64 before = link ? link->RoundTrips() : 0;
    QElapsedTimer t;
    t.start();
    ok = ok && (change == Change::Edit ? EditOperation(*link, id, 1000 + pass) : DeleteOperation(*link));
    if (ok && pass > 0) {
      cost->seconds.push_back(t.nsecsElapsed() / 1e9);
      cost->trips = link->RoundTrips() - before;
    }
  }
  gSys.DB.reset();
  if (!ok) benchdata::FailResult(change == Change::Edit ? "edit" : "delete", QStringLiteral("the change failed"));
  return ok;
}

// The round trips of a change on the server on a connection that made the same change before:
// what a clerk's session reads once is left out, as it is from every change but a session's
// first.
quint64 WarmTrips(Change change) {
  ChangeCost cost;
  return RepeatChange(ChangeLink(ChangeEngine::Server), change, 2, &cost) ? cost.trips : 0;
}

// The edit on a connection through a relay on loopback that delays every exchange by 10 ms: the
// seconds a server in another room makes of it, the median of three edits after a first.
void PrintDelayedEdit() {
  qxbench::DelayRelay relay(gData->serverPort(), kDelayedRoundTripMs);
  ChangeCost cost;
  if (!RepeatChange(relay.port() ? gData->linkThrough(relay.port()) : nullptr, Change::Edit, 4, &cost)) return;
  std::sort(cost.seconds.begin(), cost.seconds.end());
  benchdata::PrintLimit(QStringLiteral("PostgreSQL, %1 ms round trips: the edit of a %2-line delivery")
                            .arg(kDelayedRoundTripMs)
                            .arg(kDelivery),
                        cost.seconds[cost.seconds.size() / 2], kDelayedEditGoalS, "s");
}

// "<engine>: edit of a 10-line delivery over 1000000 movement lines: operation t ms, bare
// statements t ms, n pairs (...), ratio r (goal <= 1.50) OK"; the new-connection figures
// without a goal.
void PrintChange(ChangeEngine engine, Change change, Before before = Before::Bill) {
  const char* engineName = engine == ChangeEngine::Server ? "PostgreSQL" : "SQLite";
  const char* what = change == Change::Edit ? "Edit" : "Delete";
  const benchdata::PairedFigure f = MeasureChange(engine, change, before);
  if (before == Before::Nothing) {
    std::printf("%s: %s of a %d-line delivery over %d movement lines, on a connection that read nothing before: "
                "operation %.2f ms, bare statements %.2f ms, %d pairs (for information: the ratio %.2f has no goal)\n",
                engineName, what, kDelivery, kMovements, f.ours, f.bare, f.pairs, f.ratio);
    return;
  }
  benchdata::PrintPaired(QStringLiteral("%1: %2 of a %3-line delivery over %4 movement lines")
                             .arg(QLatin1String(engineName), QLatin1String(what))
                             .arg(kDelivery)
                             .arg(kMovements),
                         "operation", "bare statements", f, kGoal);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  AppInfo::PinLocalTimeZone();  // as the program does
  gParm.MoneyLen = 2;
  gParm.AllowZeroKC = 1;
  benchdata::BillBenchData data;
  gData = &data;
  if (!data.makeFile("BillChangeBench")) return 1;
  std::shared_ptr<DataLink> file = ChangeLink(ChangeEngine::File);
  if (!file || !FillData(*file)) return 1;
  file.reset();
  for (const Change change : {Change::Edit, Change::Delete}) PrintChange(ChangeEngine::File, change);
  bool server = data.makeServer("BillChangeBench");
  if (server) {
    std::shared_ptr<DataLink> link = ChangeLink(ChangeEngine::Server);
    server = link && FillData(*link);
  }
  if (server) {
    for (const Change change : {Change::Edit, Change::Delete}) PrintChange(ChangeEngine::Server, change);
    for (const Change change : {Change::Edit, Change::Delete}) PrintChange(ChangeEngine::Server, change, Before::Nothing);
  }
  if (server) {
    benchdata::PrintRoundTrips(QStringLiteral("PostgreSQL: the edit of a %1-line delivery").arg(kDelivery),
                               WarmTrips(Change::Edit), kEditTripsGoal);
    benchdata::PrintRoundTrips(QStringLiteral("PostgreSQL: the delete of a %1-line delivery").arg(kDelivery),
                               WarmTrips(Change::Delete), kDeleteTripsGoal);
    std::printf("PostgreSQL: round trips as timed, on a connection made for the change (for information, no goal): "
                "the edit %llu (%llu when the connection read nothing before), the delete %llu (%llu)\n",
                static_cast<unsigned long long>(gEditTrips[0]), static_cast<unsigned long long>(gEditTrips[1]),
                static_cast<unsigned long long>(gDeleteTrips[0]), static_cast<unsigned long long>(gDeleteTrips[1]));
    PrintDelayedEdit();
  }
  return benchdata::ExitCode();
}
