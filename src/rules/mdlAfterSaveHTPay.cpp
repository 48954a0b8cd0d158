// After-save rules of a contract's money, supply, settlement, cost and progress rows, and of
// the equipment settlement rows of an HT_SB sheet.
#include <QStringList>
#include <utility>

#include "rules/mdlAfterSave.h"
#include "rules/mdlAfterSaveHT.h"
#include "platform/db/SqlQuote.h"

namespace mdlAfterSave {

namespace {

// Each plan item's received and outstanding amounts from the receipts of that item.
bool HtPayPlanItems(AfterSaveRun& r, qint32 contract) {
  const QString owner = QString::number(contract);
  RecordsetPtr plan = r.Open(QStringLiteral("Select SFKName From HT_SFJH Where ObjID=") + owner);
  if (!plan) return false;
  // Each name is gathered once, because the update below matches on SFKName and ObjID and so
  // covers every plan row of that name in one statement.
  QStringList items;
  for (; !plan->Eof(); plan->MoveNext()) {
    const QString item = RsText(plan.get(), QStringLiteral("SFKName"));
    if (!items.contains(item)) items << item;
  }
  for (const QString& item : items) {
    // Receipts of 300 and 200 for an item planned at 800 give YiShouMoney 500 and WSFMoney 300.
    // The outstanding amount is worked out in SQL from each plan row's own YSMoney.
    double got = 0;
    if (!r.SumByObjID(QStringLiteral("HT_SFB"), contract, QStringLiteral("SSMoney"),
                      QStringLiteral("And SFKName=") + SqlStr(item), &got) ||
        !r.Exec(QStringLiteral("Update HT_SFJH Set YiShouMoney=") + Num(got) + QStringLiteral(",WSFMoney=YSMoney-") +
                Num(got) + QStringLiteral(" Where SFKName=") + SqlStr(item) + QStringLiteral(" And ObjID=") + owner))
      return false;
  }
  return true;
}

// Closing balances: opening plus the current period, an empty current value counting as 0.
QString HtPayClosing() {
  // Each pair holds a closing column and its "opening+current" sum. The loop splits the sum at the
  // plus sign and uses two parts, so a third term added here would be dropped.
  const std::pair<const char*, const char*> pairs[] = {
      {"QMAmount", "SQAmount+BQAmount"}, {"QMSumP", "SQSumP+BQSumP"},     {"QMAmount1", "SQAmount1+CQAmount1"},
      {"QMSumP1", "SQSumP1+CQJE1"},      {"QMAmount2", "SQAmount2+CQAmount2"}, {"QMSumP2", "SQSumP2+CQJE2"},
      {"QMJCF", "SQJCF+JCF"},            {"QMSYKK", "SQSYKK+SYKK"},       {"QMSumJS", "SQSumJS+SumJS"}};
  QStringList sets;
  for (const auto& [target, sum] : pairs) {
    // The first pair becomes QMAmount=SQAmount+Coalesce(BQAmount,0). The opening half goes without
    // Coalesce because Rule_HT_SBJS writes a number into all nine opening columns before it runs
    // this assignment.
    const QStringList parts = QString::fromLatin1(sum).split(QLatin1Char('+'));
    sets << QString::fromLatin1(target) + QLatin1Char('=') + parts[0] + QStringLiteral("+Coalesce(") + parts[1] +
                QStringLiteral(",0)");
  }
  return sets.join(QLatin1Char(','));
}

}  // namespace

// The table name selects the totals to rebuild: for HT_FPGL, HtUpdateJDFK runs the invoice step
// alone and then the project's totals.
bool Rule_HT_FPGL(AfterSaveRun& r) { return HtUpdateJDFK(r, r.UpperTable(), r.ObjID()); }

bool Rule_HT_SFB(AfterSaveRun& r) {
  const qint32 contract = r.ObjID();
  RecordsetPtr latest = r.Latest(r.Table(), contract, QStringLiteral("SSDate"));
  if (!latest) return false;
  // GCJSState follows the receipt with the latest SSDate; when no receipt is left the contract
  // keeps its last state, while the sums below are still recomputed.
  if (HasRow(latest.get()) &&
      !r.Exec(QStringLiteral("Update HTB Set GCJSState=") + SqlStr(RsText(latest.get(), QStringLiteral("GCJSState"))) +
              WhereID(contract)))
    return false;
  // The name HT_SFB makes HtUpdateJDFK renew the receipt totals and then the invoice totals, which
  // subtract the receipts.
  return HtPayPlanItems(r, contract) && HtUpdateJDFK(r, QStringLiteral("HT_SFB"), contract);
}

// One rule serves both tables because HtUpdateHTLR reads HT_SKB and HT_FKB together, whichever of
// them was saved.
bool Rule_HT_SKB_FKB(AfterSaveRun& r) { return HtUpdateHTLR(r, QStringLiteral("HTB"), r.ObjID()); }

// ObjID is here the ID of the HT_GCB row that owns the details, not that of a contract.
bool Rule_HT_FKMX(AfterSaveRun& r) { return HtUpdateHTFKMX(r, r.ObjID()); }

bool Rule_HT_CLGY(AfterSaveRun& r) {
  const qint32 contract = r.ObjID();
  RecordsetPtr latest = r.Latest(r.Table(), contract, QStringLiteral("CLDate"));
  if (!latest) return false;
  // The supplier stays that of the last supply when none is left; the amount is a sum and goes
  // to 0 with the last row.
  if (HasRow(latest.get()) &&
      !r.Exec(QStringLiteral("Update HTB Set CLGY=") + SqlStr(RsText(latest.get(), QStringLiteral("CLGY"))) +
              WhereID(contract)))
    return false;
  double sum = 0;
  return r.SumByObjID(r.Table(), contract, QStringLiteral("SumP"), QString(), &sum) &&
         r.Exec(QStringLiteral("Update HTB Set SumCLCB=") + Num(sum) + WhereID(contract));
}

bool Rule_HT_JSGL(AfterSaveRun& r) {
  RecordsetPtr latest = r.Latest(r.Table(), r.ObjID(), QStringLiteral("BookinDate"));
  if (!latest) return false;
  // With no row left, CusVal1 and CusVal2 keep the values of the last one; they are copies of one
  // row, not sums.
  if (!HasRow(latest.get())) return true;
  return r.Exec(QStringLiteral("Update HTB Set CusVal1=") + Num(RsNum(latest.get(), QStringLiteral("CusVal1"))) +
                QStringLiteral(",CusVal2=") + Num(RsNum(latest.get(), QStringLiteral("CusVal2"))) +
                WhereID(r.ObjID()));
}

bool Rule_HT_CBF(AfterSaveRun& r) {
  // The table name goes into the query below as bare text, so it has to pass the name check first.
  if (!r.CheckName(r.Table())) return false;
  RecordsetPtr rs = r.Open(QStringLiteral("Select Sum(RGF) As SumRGF,Sum(CLF) As SumCLF,Sum(FBF) As SumFBF From ") +
                           r.Table() + QStringLiteral(" Where ObjID=") + QString::number(r.ObjID()));
  if (!rs) return false;
  // An aggregate without grouping returns one row even when nothing matches, and its empty sums
  // read as 0. Deleting the last cost row therefore brings the contract's costs back to 0.
  const double labour = RsNum(rs.get(), QStringLiteral("SumRGF"));
  const double material = RsNum(rs.get(), QStringLiteral("SumCLF"));
  const double subcontract = RsNum(rs.get(), QStringLiteral("SumFBF"));
  // SumCost is the sum of the three parts: 100 labour, 50 material and 25 subcontract store 175.
  return r.Exec(QStringLiteral("Update HTB Set SumRGF=") + Num(labour) + QStringLiteral(",SumCLF=") + Num(material) +
                QStringLiteral(",SumFBF=") + Num(subcontract) + QStringLiteral(",SumCost=") +
                Num(labour + material + subcontract) + WhereID(r.ObjID())) &&
         HtUpdateHTLR(r, QStringLiteral("HTB"), r.ObjID());
}

bool Rule_HT_JDGL(AfterSaveRun& r) {
  const qint32 contract = r.ObjID();
  const QString where = WhereID(contract);
  // The state columns follow the latest report and stay as they were when none is left.
  RecordsetPtr latest = r.Latest(r.Table(), contract, QStringLiteral("JDDate"));
  if (!latest) return false;
  if (HasRow(latest.get())) {
    Recordset* rs = latest.get();
    const QString state = RsText(rs, QStringLiteral("GCState"));
    // SumCont is copied from the latest report's own LJCont and is not added up here, unlike
    // SumExec, which HtTotProgress sums over all reports.
    if (!r.Exec(QStringLiteral("Update HTB Set PerExec=") + Num(RsNum(rs, QStringLiteral("PerExec"))) +
                QStringLiteral(",GCState=") + SqlStr(state) + QStringLiteral(",CurCont=") +
                Num(RsNum(rs, QStringLiteral("CurCont"))) + QStringLiteral(",CurExec=") +
                Num(RsNum(rs, QStringLiteral("CurExec"))) + QStringLiteral(",SumCont=") +
                Num(RsNum(rs, QStringLiteral("LJCont"))) + where))
      return false;
    // A report without the date leaves the contract's date as it was.
    const bool hasEnd = !RsText(rs, QStringLiteral("EDate")).isEmpty();
    // WGDate is written only while the latest report's state is 竣工. A later report with another
    // state changes GCState but does not clear the date.
    if (state == QStringLiteral("竣工") && hasEnd &&
        !r.Exec(QStringLiteral("Update HTB Set WGDate=") + RsLiteral(rs, QStringLiteral("EDate")) + where))
      return false;
    // The start date and the memo come from the report that started first.
    RecordsetPtr first = r.Latest(r.Table(), contract, QStringLiteral("SDate"), false);
    if (!first) return false;
    QString sets = QStringLiteral("JDMemo=") + SqlStr(RsText(first.get(), QStringLiteral("JDMemo")));
    // The memo is replaced even by an empty one, but an empty SDate leaves KGDate as it was.
    if (!RsText(first.get(), QStringLiteral("SDate")).isEmpty())
      sets += QStringLiteral(",KGDate=") + RsLiteral(first.get(), QStringLiteral("SDate"));
    if (!r.Exec(QStringLiteral("Update HTB Set ") + sets + where)) return false;
  }
  // The executed amounts are sums and follow every change, the last delete included.
  return HtUpdateJDFK(r, r.UpperTable(), contract);
}

bool Rule_HT_XMJS(AfterSaveRun& r) {
  RecordsetPtr rs = r.Open(QStringLiteral("Select Count(*) As N From HT_XMJS Where AuthResult='通过' And ObjID=") +
                           QString::number(r.ObjID()));
  if (!rs) return false;
  // Seven passed approvals finish the project's settlement.
  const QString state = RsNum(rs.get(), QStringLiteral("N")) >= 7 ? QStringLiteral("'完工'") : QStringLiteral("''");
  // The quotes are already part of state, so it is appended without SqlStr. The count is taken
  // afresh each time: 7 passed rows store 完工, and a fall to 6 empties WGState again.
  return r.Exec(QStringLiteral("Update HTB Set WGState=") + state + WhereID(r.ObjID()));
}

bool Rule_HT_SBJS(AfterSaveRun& r) {
  // After a page delete the ID is 0, so the two updates of this row match nothing, yet the sheet's
  // TotalPrice is still renewed from the rows that remain.
  const QString row = WhereID(r.ID());
  // Opening balances: the sums over the sheet's earlier rows.
  RecordsetPtr rs = r.Open(QStringLiteral("Select Sum(BQSumP) As SQSumP,Sum(BQAmount) As SQAmount,"
                                          "Sum(CQJE1) As SQSumP1,Sum(CQAmount1) As SQAmount1,"
                                          "Sum(CQJE2) As SQSumP2,Sum(CQAmount2) As SQAmount2,"
                                          "Sum(JCF) As SQJCF,Sum(SYKK) As SQSYKK,Sum(SumJS) As SQSumJS "
                                          "From v_HT_SBJS Where ObjID=") +
                           QString::number(r.ObjID()) + QStringLiteral(" And ID<") + QString::number(r.ID()));
  if (!rs) return false;
  // Each alias in the query is also the name of the column to fill, so one list serves for reading
  // and writing. The first row of a sheet has no earlier rows and opens at 0.
  QStringList sets;
  for (const char* col : {"SQAmount", "SQSumP", "SQSumP1", "SQAmount1", "SQSumP2", "SQAmount2", "SQJCF", "SQSYKK", "SQSumJS"})
    sets << QString::fromLatin1(col) + QLatin1Char('=') + Num(RsNum(rs.get(), QString::fromLatin1(col)));
  double total = 0;
  // The order matters: the closing balances read the opening columns back from the row, so these
  // must be stored first. With BQSumP 100 and 150 in earlier rows and 40 in this one, SQSumP
  // becomes 250 and QMSumP 290. The sheet's total comes last, over all its rows.
  return r.Exec(QStringLiteral("Update HT_SBJS Set ") + sets.join(QLatin1Char(',')) + row) &&
         r.Exec(QStringLiteral("Update HT_SBJS Set ") + HtPayClosing() + row) &&
         r.SumByObjID(QStringLiteral("HT_SBJS"), r.ObjID(), QStringLiteral("SumJS"), QString(), &total) &&
         r.Exec(QStringLiteral("Update HT_SB Set TotalPrice=") + Num(total) + WhereID(r.ObjID()));
}

}  // namespace mdlAfterSave
