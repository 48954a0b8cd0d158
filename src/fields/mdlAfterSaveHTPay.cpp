// The after-save rules of a contract's money, supply, settlement, cost and progress rows, and
// of the equipment settlement rows of an HT_SB sheet.
#include <QStringList>

#include "common/Vb.h"
#include "fields/mdlAfterSaveHTRules.h"
#include "fields/mdlAfterSaveHTSql.h"
#include "fields/mdlAfterSaveHTTotals.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"

namespace mdlAfterSaveHT {

using namespace htsql;

namespace {

// Starts with a space so that it can follow a Set list directly. The ID is written as digits and
// needs no quoting.
QString HtPayWhereID(qint32 id) { return QStringLiteral(" Where ID=") + QString::number(id); }

}  // namespace

// Passes the owner's ID rather than the row's, so the call is the same whether the invoice row was
// saved or deleted.
void RuleInvoice(const HtSaved& s) { mdlControl::UpdateJDFK(s.table.toUpper(), s.objID); }

// Works from the stored receipts, not from the panel: the newest one gives the contract its state,
// then the amounts of the plan items are summed afresh. Because totals are recomputed and not
// adjusted by a difference, running the rule twice gives the same result.
void RuleReceipt(const HtSaved& s) {
  DataLink& db = Db();
  const QString owner = QString::number(s.objID);
  RecordsetPtr latest = FirstChild(db, s.table, s.objID, QStringLiteral("SSDate"), true);
  if (!latest->Eof())
    Exec(db, QStringLiteral("Update HTB Set GCJSState=") + SqlStr(ColText(*latest, QStringLiteral("GCJSState"))) +
                 HtPayWhereID(s.objID));

  // Each plan item's received and outstanding amounts from the receipts of that item.
  RecordsetPtr plan = Open(db, QStringLiteral("Select * From HT_SFJH Where ObjID=") + owner);
  // Distinct item names only: the update below reaches all plan rows of a name at once, so a
  // repeated name would just issue the same statement again.
  QStringList items;
  for (; !plan->Eof(); plan->MoveNext()) {
    const QString item = ColText(*plan, QStringLiteral("SFKName"));
    if (!items.contains(item)) items << item;
  }
  for (const QString& item : items) {
    // The item name is user text and has to pass through SqlStr, here and in the update below, or
    // a quote in it would break the statement.
    const double got = SumByObjID(db, QStringLiteral("HT_SFB"), s.objID, QStringLiteral("SSMoney"),
                                  QStringLiteral("SFKName=") + SqlStr(item));
    // With YSMoney 1000 and receipts of 300 and 200, got is 500, so YiShouMoney becomes 500 and
    // WSFMoney 500. An item without receipts is still written, which resets its amounts after the
    // last receipt is deleted.
    Exec(db, QStringLiteral("Update HT_SFJH Set YiShouMoney=") + Num(got) + QStringLiteral(",WSFMoney=YSMoney-") + Num(got) +
                 QStringLiteral(" Where SFKName=") + SqlStr(item) + QStringLiteral(" And ObjID=") + owner);
  }
  mdlControl::UpdateJDFK(QStringLiteral("HT_SFB"), s.objID);
}

// Both the contract and the detail row are named in the call: HTB with the owner's ID, then the
// saved table with the row's ID.
void RuleMoney(const HtSaved& s) { mdlControl::UpdateHTLR(QStringLiteral("HTB"), s.objID, s.table, s.id); }

void RulePaymentDetail(const HtSaved& s) { mdlControl::UpdateHTFKMX(QStringLiteral("HTB"), s.objID, s.table, s.id); }

void RuleSupply(const HtSaved& s) {
  DataLink& db = Db();
  // Newest by CLDate; of several supplies on the same date the one with the larger ID counts.
  RecordsetPtr latest = FirstChild(db, s.table, s.objID, QStringLiteral("CLDate"), true);
  // The supplier stays that of the last supply when none is left; the amount is a sum and
  // goes to 0 with the last row.
  if (!latest->Eof())
    Exec(db, QStringLiteral("Update HTB Set CLGY=") + SqlStr(ColText(*latest, QStringLiteral("CLGY"))) + HtPayWhereID(s.objID));
  const double sum = SumByObjID(db, s.table, s.objID, QStringLiteral("SumP"));
  Exec(db, QStringLiteral("Update HTB Set SumCLCB=") + Num(sum) + HtPayWhereID(s.objID));
}

// Copies two values of the newest sheet to the contract. They are copies and not sums, so when no
// sheet is left the contract keeps the last ones.
void RuleSettlementSheet(const HtSaved& s) {
  DataLink& db = Db();
  RecordsetPtr latest = FirstChild(db, s.table, s.objID, QStringLiteral("BookinDate"), true);
  if (latest->Eof()) return;
  Exec(db, QStringLiteral("Update HTB Set CusVal1=") + Num(ColNum(*latest, QStringLiteral("CusVal1"))) +
               QStringLiteral(",CusVal2=") + Num(ColNum(*latest, QStringLiteral("CusVal2"))) + HtPayWhereID(s.objID));
}

// Sums the three cost columns in one query. An aggregate without Group By yields one row even when
// the contract has no cost items left, so the update below runs in that case too.
void RuleCostItems(const HtSaved& s) {
  DataLink& db = Db();
  RecordsetPtr rs = Open(db, QStringLiteral("Select Sum(RGF) As SumRGF,Sum(CLF) As SumCLF,Sum(FBF) As SumFBF From ") +
                                 TableName(s.table) + QStringLiteral(" Where ObjID=") + QString::number(s.objID));
  const double r = ColNum(*rs, QStringLiteral("SumRGF"));
  const double c = ColNum(*rs, QStringLiteral("SumCLF"));
  const double f = ColNum(*rs, QStringLiteral("SumFBF"));
  // SumCost is built from the same three numbers written beside it, so the parts and the total
  // agree: 100, 50 and 25 give 175.
  Exec(db, QStringLiteral("Update HTB Set SumRGF=") + Num(r) + QStringLiteral(",SumCLF=") + Num(c) + QStringLiteral(",SumFBF=") +
               Num(f) + QStringLiteral(",SumCost=") + Num(r + c + f) + HtPayWhereID(s.objID));
  mdlControl::UpdateHTLR(QStringLiteral("HTB"), s.objID, s.table, s.id);
}

// Two different reports feed the contract: the newest by JDDate supplies state and percentages,
// the earliest by SDate supplies start date and memo. Both may be the same row.
void RuleProgress(const HtSaved& s) {
  DataLink& db = Db();
  const QString where = HtPayWhereID(s.objID);
  // The state columns follow the latest report and stay as they were when none is left.
  RecordsetPtr latest = FirstChild(db, s.table, s.objID, QStringLiteral("JDDate"), true);
  if (!latest->Eof()) {
    const QString state = ColText(*latest, QStringLiteral("GCState"));
    Exec(db, QStringLiteral("Update HTB Set PerExec=") + Num(ColNum(*latest, QStringLiteral("PerExec"))) +
                 QStringLiteral(",GCState=") + SqlStr(state) + QStringLiteral(",CurCont=") +
                 Num(ColNum(*latest, QStringLiteral("CurCont"))) + QStringLiteral(",CurExec=") +
                 Num(ColNum(*latest, QStringLiteral("CurExec"))) + QStringLiteral(",SumCont=") +
                 Num(ColNum(*latest, QStringLiteral("LJCont"))) + where);
    // The finish date is written only while the newest report has this state; a newest report with
    // another state leaves an earlier WGDate in place.
    if (state == QStringLiteral("竣工"))
      Exec(db, QStringLiteral("Update HTB Set WGDate=") + DateLit(latest->Value(QStringLiteral("EDate"))) + where);
    // The start date and the memo come from the report that started first.
    RecordsetPtr first = FirstChild(db, s.table, s.objID, QStringLiteral("SDate"), false);
    // No end check is needed on first, since latest has just shown that the contract has a report.
    // Reports without a start date sort last, so one is used only if none has a date, and DateLit
    // then writes NULL.
    Exec(db, QStringLiteral("Update HTB Set KGDate=") + DateLit(first->Value(QStringLiteral("SDate"))) +
                 QStringLiteral(",JDMemo=") + SqlStr(ColText(*first, QStringLiteral("JDMemo"))) + where);
  }
  // The executed amounts are sums and follow every change, the last delete included.
  mdlControl::UpdateJDFK(s.table.toUpper(), s.objID);
}

// Counts the stored approvals anew on each run, so it needs neither the panel nor the saved row's
// ID.
void RuleProjectApproval(const HtSaved& s) {
  DataLink& db = Db();
  const double passed = ScalarNum(db, QStringLiteral("Select Count(*) From HT_XMJS Where AuthResult='通过' And ObjID=") +
                                          QString::number(s.objID));
  // Seven passed approvals finish the project's settlement.
  const QString state = passed >= 7 ? QStringLiteral("'完工'") : QStringLiteral("''");
  // Written in both cases: if a deleted or changed approval takes the count from seven to six, the
  // state is emptied again.
  Exec(db, QStringLiteral("Update HTB Set WGState=") + state + HtPayWhereID(s.objID));
}

// Runs in three steps whose order matters: store the row's opening balances, derive its closing
// balances from them, then total the sheet. "Earlier" means a smaller ID on the same sheet, not an
// earlier date.
void RuleEquipSettlement(const HtSaved& s) {
  DataLink& db = Db();
  const QString row = HtPayWhereID(s.id);
  // Opening balances: the sums over the sheet's earlier rows.
  RecordsetPtr rs = Open(db, QStringLiteral("Select Sum(BQSumP) As SQSumP,Sum(BQAmount) As SQAmount,"
                                            "Sum(CQJE1) As SQSumP1,Sum(CQAmount1) As SQAmount1,"
                                            "Sum(CQJE2) As SQSumP2,Sum(CQAmount2) As SQAmount2,"
                                            "Sum(JCF) As SQJCF,Sum(SYKK) As SQSYKK,Sum(SumJS) As SQSumJS "
                                            "From v_HT_SBJS Where ObjID=") +
                                 QString::number(s.objID) + QStringLiteral(" And ID<") + QString::number(s.id));
  QStringList sets;
  // The query's aliases are also the target column names, so one list serves for reading and
  // writing. A further balance needs an alias in the query, an entry here and a term in the
  // closing update.
  for (const char* col : {"SQAmount", "SQSumP", "SQSumP1", "SQAmount1", "SQSumP2", "SQAmount2", "SQJCF", "SQSYKK", "SQSumJS"})
    sets << QString::fromLatin1(col) + QLatin1Char('=') + Num(ColNum(*rs, QString::fromLatin1(col)));
  // Must come before the closing update, which reads the SQ columns back from the row. With
  // earlier BQAmount values 10 and 15 and a current 5, SQAmount is stored as 25 and QMAmount then
  // becomes 30.
  Exec(db, QStringLiteral("Update HT_SBJS Set ") + sets.join(QLatin1Char(',')) + row);
  // Closing balances: opening plus the current period.
  Exec(db, QStringLiteral("Update HT_SBJS Set QMAmount=SQAmount+BQAmount,QMSumP=SQSumP+BQSumP,"
                          "QMAmount1=SQAmount1+CQAmount1,QMSumP1=SQSumP1+CQJE1,"
                          "QMAmount2=SQAmount2+CQAmount2,QMSumP2=SQSumP2+CQJE2,"
                          "QMJCF=SQJCF+JCF,QMSYKK=SQSYKK+SYKK,QMSumJS=SQSumJS+SumJS") +
               row);
  // Covers all rows of the sheet and depends on the owner alone, so the sheet's price also follows
  // a deleted row.
  const double total = SumByObjID(db, QStringLiteral("HT_SBJS"), s.objID, QStringLiteral("SumJS"));
  Exec(db, QStringLiteral("Update HT_SB Set TotalPrice=") + Num(total) + HtPayWhereID(s.objID));
}

}  // namespace mdlAfterSaveHT
