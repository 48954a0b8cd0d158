/*
 * Builds bills and lines in memory, stores them through the mdlJxc line writer and checks the
 * resulting stock against the movements. Save wraps SaveIn in a transaction; SaveIn remembers the
 * stored header and lines, replaces the lines and then has the stock of the old ones updated. Void
 * and Delete share stockEnd, which keeps the same order: read, change, update stock, commit.
 * StockDrift sums the movements in its own SQL, so it does not lean on the stock code under test.
 * The StockBillTest helpers read through gSys.DB.
 */
#include "bills_stock/StockFixture.h"

#include "bills/mdlJxcLines.h"
#include "bills/mdlJxcOrder.h"
#include "bills/mdlJxcStock.h"
#include "lists/mdlDict.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlParm.h"

namespace stocktest {

clsMtlPtr Line(const QString& code, double amount, double price, const QString& batch) {
  auto line = std::make_shared<clsMtl>();
  line->ID = -1;
  line->Code = code;
  line->name = QStringLiteral("品") + code;
  line->Unit = QStringLiteral("个");
  line->SetAmount(amount);
  line->SetOriginPrice(price);
  line->SetCJPrice(price);
  line->PiHao = batch;
  return line;
}

clsOrder Bill(qint32 kind, const QString& code, const QString& inCK, const QString& outCK, qint32 inOut, qint32 zzcx) {
  clsOrder bill;
  bill.SetOrderType(kind);
  bill.Code = code;
  bill.InCK = inCK;
  bill.OutCK = outCK;
  bill.InOutType = inOut;
  bill.ZZCXType = zzcx;
  return bill;
}

namespace {

// The stored lines of the bill, as the bill window holds them after loading it.
QList<clsMtlPtr> stockStoredLines(DataLink& db, const QString& code) {
  QList<clsMtlPtr> lines;
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select * From JXC_IOCKCJB Where BillCode = ") + SqlStr(code) +
                              QStringLiteral(" Order By OrderNo, ID"));
  // A failed query is recorded as a test failure, but the caller still gets an empty list and goes
  // on.
  if (!rs) {
    ADD_FAILURE() << db.LastError().toStdString();
    return lines;
  }
  for (; !rs->Eof(); rs->MoveNext()) {
    auto line = std::make_shared<clsMtl>();
    line->Serial(true, rs.get());
    lines << line;
  }
  return lines;
}

// The header of a stored bill.
clsOrder stockStoredBill(DataLink& db, const QString& code) {
  clsOrder bill;
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select * From JXC_IOCK Where Code = ") + SqlStr(code));
  // With no such row, or a failed query, the caller gets a default-constructed bill and no failure
  // is recorded.
  if (rs && !rs->Eof()) bill.Serial(true, rs.get());
  return bill;
}

// The pointers are borrowed: the shared pointers in lines must outlive every use of the result.
QList<clsMtl*> stockRaw(const QList<clsMtlPtr>& lines) {
  QList<clsMtl*> raw;
  for (const clsMtlPtr& l : lines) raw << l.get();
  return raw;
}

}  // namespace

bool Save(DataLink& db, clsOrder& bill, const QList<clsMtlPtr>& lines, int headerId) {
  TransScope t(db);
  // The chain stops at the first false, so nothing is written without an active transaction and
  // Commit is reached only after every step succeeded.
  return t.Active() && SaveIn(db, bill, lines, headerId) && t.Commit();
}

bool SaveIn(DataLink& db, clsOrder& bill, const QList<clsMtlPtr>& lines, int headerId) {
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select ID From JXC_IOCK Where Code = ") + SqlStr(bill.Code));
  if (!rs) return false;
  // A header already stored is left untouched, so saving again replaces only the lines; a caller
  // has to pass the kind the bill was first stored with.
  if (rs->Eof()) {
    RecordsetPtr max = db.OpenRs(QStringLiteral("Select Max(ID) From JXC_IOCK"));
    if (!max) return false;
    // A given headerId wins. Otherwise the ID is the highest one plus 1: 8 after 7, and 1 for an
    // empty table.
    const int id = headerId > 0 ? headerId : max->Eof() ? 1 : max->Value(0).toInt() + 1;
    if (!db.ExecuteBound(QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, InOutType, InCK, OutCK, ZZCXType, "
                                        "FlagE, BillDate) Values (?, ?, ?, ?, ?, ?, ?, 0, '2024-05-01 00:00:00')"),
                         {id, bill.Code, bill.OrderType(), bill.InOutType, bill.InCK, bill.OutCK, bill.ZZCXType}))
      return false;
  }
  // Both reads must come before the delete below, since afterwards nothing tells which warehouses
  // and goods the bill used to move. For a new bill the old lines are simply empty.
  const clsOrder old = stockStoredBill(db, bill.Code);
  const QList<clsMtlPtr> oldLines = stockStoredLines(db, bill.Code);
  if (!db.ExecuteBound(QStringLiteral("Delete From JXC_IOCKCJB Where BillCode = ?"), {bill.Code})) return false;
  qint32 newId = 0;
  const qint32 kind = bill.OrderType();
  bool ok = true;
  if (kind == 57) {
    // The same lines once out of the issuing and once into the receiving warehouse.
    QList<clsMtlPtr> in;
    // Cloned so that the two writes work on separate line objects; the ID of -1 set below makes
    // each clone a new line rather than a second copy of a stored one.
    for (const clsMtlPtr& l : lines) in << l->Clone();
    for (int i = 0; i < in.size(); ++i) in[i]->ID = -1;
    ok = mdlJxc::SaveMtlLines(db, bill, lines, -1, bill.OutCK, newId);
    newId = 1;
    // The receiving half is written only if the issuing half succeeded.
    ok = ok && mdlJxc::SaveMtlLines(db, bill, in, 1, bill.InCK, newId);
  } else {
    // Kind 56 always counts as incoming, so the sign of the quantity decides: -2 lowers stock by
    // 2. Kind 58 goes by ZZCXType, where 0 takes out and anything else puts in. Every other kind
    // uses the InOutType of the bill.
    const qint32 dir = kind == 56 ? 1 : kind == 58 ? (bill.ZZCXType != 0 ? 1 : -1) : bill.InOutType;
    // Kinds 56 and 58 use InCK even when the direction is -1: a kind 58 bill of 7 with ZZCXType 0
    // leaves -7 in its InCK.
    const QString ck = (kind == 56 || kind == 58 || dir == 1) ? bill.InCK : bill.OutCK;
    ok = mdlJxc::SaveMtlLines(db, bill, lines, dir, ck, newId);
  }
  // The warehouses and goods the old lines moved are recounted too.
  return ok && mdlJxc::UpdateStockByLines(db, old, stockRaw(oldLines));
}

namespace {

bool stockEnd(DataLink& db, const QString& code, bool remove) {
  TransScope t(db);
  if (!t.Active()) return false;
  // Read before the change, because a delete removes the very rows that name the stock to update.
  clsOrder old = stockStoredBill(db, code);
  const QList<clsMtlPtr> oldLines = stockStoredLines(db, code);
  // The bill rules' delete and void work on the current data file; another client's link
  // deletes and voids as they do.
  const bool ok =
      &db == gSys.DB.get() ? (remove ? mdlJxc::DelOrder(old) : mdlJxc::VoidOrder(old)) :
      remove ? db.ExecuteBound(QStringLiteral("Delete From JXC_IOCKCJB Where BillCode = ?"), {code}) &&
                   db.ExecuteBound(QStringLiteral("Delete From JXC_IOCK Where Code = ?"), {code})
             : db.ExecuteBound(QStringLiteral("Update JXC_IOCK Set FlagE = -1 Where Code = ?"), {code}) &&
                   db.ExecuteBound(QStringLiteral("Update JXC_IOCKCJB Set EditFlag = -1 Where BillCode = ?"), {code});
  // The stock update has to follow the delete or void so that it no longer sees the bill as live.
  // If any part fails, Commit is skipped and the scope ends without it.
  return ok && mdlJxc::UpdateStockByLines(db, old, stockRaw(oldLines)) && t.Commit();
}

}  // namespace

bool Void(DataLink& db, const QString& code) { return stockEnd(db, code, false); }
bool Delete(DataLink& db, const QString& code) { return stockEnd(db, code, true); }

QStringList StockDrift(DataLink& db) {
  // Shared tail of three queries below. It ends inside the Where clause, so each can append its
  // own And conditions. A line counts when neither it nor its header is flagged -1 and the kind
  // lies within 21 to 59; its movement is Amount * IOType, so 10 in and 4 out give 6.
  const QString live = QStringLiteral(
      "From JXC_IOCKCJB L Inner Join JXC_IOCK H On H.Code = L.BillCode "
      "Where L.EditFlag > -1 And H.FlagE > -1 And H.OrderType Between 21 And 59");
  QStringList drift;
  for (const QString& row : testdb::Rows(
           db, QStringLiteral("Select S.CKName, S.CLCode, S.Amount, Coalesce((Select Sum(L.Amount*L.IOType) ") + live +
                   QStringLiteral(" And L.CKName = S.CKName And L.CLCode = S.CLCode), 0) From JXC_CKCJB S"))) {
    const QStringList f = row.split(QLatin1Char('|'));
    // Compared as numbers, so that a different text form of the same amount is no drift. The
    // comparison is exact, without tolerance, which suits whole quantities and quarters because a
    // double holds them exactly.
    if (f[2].toDouble() != f[3].toDouble()) drift << f[0] + QLatin1Char('|') + f[1] + QStringLiteral(": ") + f[2] + QStringLiteral(" vs ") + f[3];
  }
  // The same comparison per batch, which finds a quantity booked to the wrong batch even when the
  // total of the goods is right.
  for (const QString& row : testdb::Rows(
           db, QStringLiteral("Select S.CKName, S.CLCode, S.PiHao, S.Amount, Coalesce((Select Sum(L.Amount*L.IOType) ") +
                   live + QStringLiteral(" And L.CKName = S.CKName And L.CLCode = S.CLCode And L.PiHao = S.PiHao), 0) "
                                         "From JXC_CKCJBPH S"))) {
    const QStringList f = row.split(QLatin1Char('|'));
    if (f[3].toDouble() != f[4].toDouble())
      drift << f[0] + QLatin1Char('|') + f[1] + QLatin1Char('|') + f[2] + QStringLiteral(": ") + f[3] + QStringLiteral(" vs ") + f[4];
  }
  // Two rows that each hold the right sum would pass the first check, so duplicates need a query
  // of their own.
  for (const QString& row :
       testdb::Rows(db, QStringLiteral("Select CKName, CLCode From JXC_CKCJB Group By CKName, CLCode Having Count(*) > 1")))
    drift << row + QStringLiteral(": stored twice");
  // The checks above start from stored rows and cannot notice a missing one. A pair whose
  // movements cancel out to 0 is not reported.
  for (const QString& row : testdb::Rows(
           db, QStringLiteral("Select L.CKName, L.CLCode ") + live +
                   QStringLiteral(" And Not Exists (Select 1 From JXC_CKCJB S Where S.CKName = L.CKName And S.CLCode = "
                                  "L.CLCode) Group By L.CKName, L.CLCode Having Sum(L.Amount*L.IOType) <> 0")))
    drift << row + QStringLiteral(": moved, never stored");
  return drift;
}

}  // namespace stocktest

void StockBillTest::SetUp() {
  ResetSysGlobals();
  ResetParmGlobals();
  ResetSysSettings();
  QX_OPEN_ENGINE_DATA_FILE(file, GetParam(), QStringLiteral("qx_stock"));
  // Set after the resets above, which would otherwise undo them. Negative stock is refused by
  // default; a test that needs it sets AllowZeroKC to 1 itself.
  gParm.MoneyLen = 2;
  gParm.AllowZeroKC = 0;
  gParm.GoodsPriceCalcType = 1;
  // The doubled quote stores the code A'01, which makes the tests pass a quote through the SQL
  // text built from codes.
  exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice) Values (1, 'G1', '螺丝', '个', 0), "
                      "(2, 'G2', '螺母', '个', 0), (3, 'G3', '垫片', '个', 0), (4, 'G4', '弹簧', '个', 0), "
                      "(5, 'A''01', '引号', '个', 0)"));
}

void StockBillTest::TearDown() {
  ResetSysSettings();
  ResetParmGlobals();
  ResetSysGlobals();
}

void StockBillTest::exec(const QString& sql) { testdb::Exec(*gSys.DB, sql); }
QStringList StockBillTest::rows(const QString& sql) { return testdb::Rows(*gSys.DB, sql); }

QString StockBillTest::stock(const QString& ck, const QString& code) {
  const QStringList r = testdb::Column(*gSys.DB, QStringLiteral("Select Amount From JXC_CKCJB Where CKName = ") + SqlStr(ck) +
                                                     QStringLiteral(" And CLCode = ") + SqlStr(code));
  // Several rows for one pair are joined, for example "4,4", so a duplicate fails the comparison
  // instead of hiding behind its first row.
  return r.isEmpty() ? QString() : r.join(QLatin1Char(','));
}
