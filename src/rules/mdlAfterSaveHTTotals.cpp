// The summary columns of contracts (HTB), projects (HT_XMB) and project items (HT_GCB),
// recomputed in full from their detail rows, so any order of saves gives the same totals.
#include <QStringList>

#include "approval/mdlAuthAfter.h"
#include "common/ErrorTrap.h"
#include "rules/mdlAfterSave.h"
#include "rules/mdlAfterSaveHT.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "system/SysGlobals.h"

namespace mdlAfterSave {

namespace {

// In-all, this-year and this-month sums of one amount column of a contract's rows.
struct HtTotSums {
  double all = 0, year = 0, month = 0;
};

// HtUpdateJDFK builds the bounds once and hands them to every step, so progress, receipts and
// invoices of one run are cut off at the same moment.
struct HtTotPeriod {
  QString now, yearStart, monthStart;  // date bounds in the dialect of the data file
};

QString HtTotBound(const AfterSaveRun& r, const QDateTime& at) {
  // A server database takes a date as a quoted string, an Access file between number signs.
  const QChar quote = r.IsServer() ? QLatin1Char('\'') : QLatin1Char('#');
  return quote + at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + quote;
}

// The year starts at midnight of January 1, so that a row dated on the first day (stored with
// the time 00:00:00) counts in the year as it does in the month.
HtTotPeriod HtTotPeriodOf(const AfterSaveRun& r, const QDateTime& now) {
  // For 15 March at 10:30 the year starts on 1 January and the month on 1 March, both at 00:00:00,
  // while now keeps its time of day.
  const QDate today = now.date();
  return {HtTotBound(r, now), HtTotBound(r, QDateTime(QDate(today.year(), 1, 1), QTime(0, 0))),
          HtTotBound(r, QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0)))};
}

bool HtTotSumsOf(AfterSaveRun& r, const HtTotPeriod& p, const QString& table, qint32 contract, const QString& amount,
                 const QString& dateCol, HtTotSums* s) {
  // The period includes its start and excludes now, so a row dated later than now is left out of
  // the year and month sums but still counts in the overall one.
  auto since = [&](const QString& start) {
    return SumIf(
        dateCol + QStringLiteral(" >=") + start + QStringLiteral(" And ") + dateCol + QStringLiteral(" <") + p.now,
        amount);
  };
  // One query yields all three sums. With 50 this month, 200 earlier this year and 1000 in past
  // years, month is 50, year 250 and all 1250.
  return r.Sums(table, QStringLiteral("ObjID=") + QString::number(contract),
                {{since(p.yearStart), &s->year}, {since(p.monthStart), &s->month}, {amount, &s->all}});
}

bool HtTotProgress(AfterSaveRun& r, const HtTotPeriod& p, qint32 id) {
  HtTotSums s;
  if (!HtTotSumsOf(r, p, QStringLiteral("HT_JDGL"), id, QStringLiteral("CurExec"), QStringLiteral("JDDate"), &s))
    return false;
  // The columns are overwritten with fresh sums, never added to, so running this twice does no
  // harm to the figures.
  return r.Exec(QStringLiteral("Update HTB Set SumExec=") + Num(s.all) + QStringLiteral(",CurMonExec=") + Num(s.month) +
                QStringLiteral(",CurYearExec=") + Num(s.year) + WhereID(id));
}

bool HtTotReceipts(AfterSaveRun& r, const HtTotPeriod& p, qint32 id, double total, double auth) {
  HtTotSums s;
  if (!HtTotSumsOf(r, p, QStringLiteral("HT_SFB"), id, QStringLiteral("SSMoney"), QStringLiteral("SSDate"), &s))
    return false;
  // The receipts count against an approved amount from 0.1 up, else against the price.
  const double base = auth >= 0.1 ? auth : total;
  // With a price of 1000, an approved amount of 800 and receipts of 200, the base is 800, the
  // outstanding amount 600 and the percentage 25. Receipts above the base make the outstanding
  // amount negative; a base of 0 stores 0 percent instead of dividing.
  const double outstanding = base - s.all;
  const double percent = base > 0 ? s.all * 100 / base : 0;
  // SumYSFMoney has to be stored before HtTotInvoices runs, because that step reads it back from
  // the contract row.
  return r.Exec(QStringLiteral("Update HTB Set SumYSFMoney=") + Num(s.all) + QStringLiteral(",SumWSFMoney=") +
                Num(outstanding) + WhereID(id)) &&
         r.Exec(QStringLiteral("Update HTB Set CurMonYSF=") + Num(s.month) + QStringLiteral(",CurYearYSF=") + Num(s.year) +
                WhereID(id)) &&
         r.Exec(QStringLiteral("Update HTB Set PerYSF=") + Num(percent) + WhereID(id));
}

// Sets a contract column from its price, then from its approved amount where it has one; "%1"
// in the assignment stands for the base. A percentage leaves a contract whose base is 0 alone.
// 100.0 in a percentage: amounts stored as whole numbers would otherwise divide as integers.
bool HtTotByBase(AfterSaveRun& r, qint32 id, const QString& assignment, bool percentage) {
  const QString set = QStringLiteral("Update HTB Set ");
  const QString andId = QStringLiteral(" And ID=") + QString::number(id);
  // The second update overwrites the first where AuthMoney is above 0. With a price of 1000, an
  // approved amount of 800 and 200 paid, a percentage is first set to 20 and then to 25. Any
  // amount above 0 counts here, not only one from 0.1 up as in HtTotReceipts.
  return r.Exec(set + assignment.arg(QStringLiteral("TotalPrice")) +
                (percentage ? QStringLiteral(" Where TotalPrice>0") + andId : WhereID(id))) &&
         r.Exec(set + assignment.arg(QStringLiteral("AuthMoney")) + QStringLiteral(" Where AuthMoney>0") + andId);
}

bool HtTotInvoices(AfterSaveRun& r, const HtTotPeriod& p, qint32 id) {
  HtTotSums s;
  if (!HtTotSumsOf(r, p, HtInvoiceTable(), id, QStringLiteral("KPMoney"), QStringLiteral("KPDate"), &s)) return false;
  const QString where = WhereID(id);
  // SumKPMoney goes first because the next three statements read it from the row. With a price of
  // 1000 and no approved amount, 600 invoiced and 450 received, PerKP is 60, SumKPWSFMoney 150 and
  // SumWKPMoney 400. The amount still to invoice is measured against TotalPrice even when there is
  // an approved amount.
  return r.Exec(QStringLiteral("Update HTB Set SumKPMoney=") + Num(s.all) + where) &&
         HtTotByBase(r, id, QStringLiteral("PerKP=100.0*SumKPMoney/%1"), true) &&
         r.Exec(QStringLiteral("Update HTB Set SumKPWSFMoney=SumKPMoney-SumYSFMoney") + where) &&
         r.Exec(QStringLiteral("Update HTB Set SumWKPMoney=TotalPrice-SumKPMoney") + where) &&
         r.Exec(QStringLiteral("Update HTB Set CurMonKP=") + Num(s.month) + where) &&
         r.Exec(QStringLiteral("Update HTB Set CurYearKP=") + Num(s.year) + where);
}

// The contract's own receipts and payments.
bool HtTotContractMoney(AfterSaveRun& r, const QString& t, qint32 id, double price) {
  // Only the FKFBF and FKCLF shares are limited to executed payments; FKMoneySQ and FKMoneySJ are
  // summed over every payment row of the contract.
  const QString executed = QStringLiteral("FlagE=1");
  double received = 0, execFBF = 0, execCLF = 0, applied = 0, paid = 0;
  if (!r.SumByObjID(QStringLiteral("HT_SKB"), id, QStringLiteral("SSMoney"), QString(), &received) ||
      !r.Sums(QStringLiteral("HT_FKB"), QStringLiteral("ObjID=") + QString::number(id),
              {{SumIf(executed, QStringLiteral("FKFBF")), &execFBF},
               {SumIf(executed, QStringLiteral("FKCLF")), &execCLF},
               {QStringLiteral("FKMoneySQ"), &applied},
               {QStringLiteral("FKMoneySJ"), &paid}}))
    return false;
  const QString where = WhereID(id);
  // The table name is joined in as bare text; HtUpdateHTLR has checked it before calling.
  const QString upd = QStringLiteral("Update ") + t + QStringLiteral(" Set ");
  // SumYFFBF and SumYFCLF must be stored before the last three statements, which compute the
  // remainders and percentages from them. With FBF 500 and 200 executed, SumWFFBF is 300 and
  // PerYFFBF 40. A row whose FBF or CLF is 0 is skipped to avoid dividing by 0 and keeps its old
  // percentage.
  return r.Exec(upd + QStringLiteral("SumYSMoney=") + Num(received) + QStringLiteral(",SumWSMoney=") +
                Num(price - received) + where) &&
         r.Exec(upd + QStringLiteral("SumFKMoneySQ=") + Num(applied) + QStringLiteral(",SumFKMoneySJ=") + Num(paid) + where) &&
         r.Exec(upd + QStringLiteral("SumYFFBF=") + Num(execFBF) + QStringLiteral(",SumYFCLF=") + Num(execCLF) + where) &&
         r.Exec(upd + QStringLiteral("SumWFFBF=FBF-SumYFFBF,SumWFCLF=CLF-SumYFCLF") + where) &&
         r.Exec(upd + QStringLiteral("PerYFFBF=100.0*SumYFFBF/FBF") + where + QStringLiteral(" And FBF<>0")) &&
         r.Exec(upd + QStringLiteral("PerYFCLF=100.0*SumYFCLF/CLF") + where + QStringLiteral(" And CLF<>0"));
}

// The parent's payments (the executed shares of every payment filed under it), real cost (its
// children's prices) and profit.
bool HtTotParentMoney(AfterSaveRun& r, qint32 parent) {
  const QString p = QString::number(parent);
  double fbf = 0, clf = 0, applied = 0, costReal = 0;
  // Multiplying by FlagE drops the shares of payments whose flag is 0, whereas the applied amounts
  // are summed regardless of it.
  if (!r.Sums(QStringLiteral("v_HT_FKB"), QStringLiteral("HTParentID=") + p,
              {{QStringLiteral("FKFBF*FlagE"), &fbf},
               {QStringLiteral("FKCLF*FlagE"), &clf},
               {QStringLiteral("FKMoneySQ"), &applied}}))
    return false;
  // The paid amount is built from the executed shares here, not from FKMoneySJ as in
  // HtTotContractMoney.
  const double paid = fbf + clf;
  const QString where = WhereID(parent);
  // SumYFMoney and SumFKMoneySJ are stored first because the two HtTotByBase calls take the unpaid
  // rest and the percentage from them.
  if (!r.Exec(QStringLiteral("Update HTB Set SumFKMoneySQ=") + Num(applied) + QStringLiteral(",SumFKMoneySJ=") + Num(paid) +
              where) ||
      !r.Exec(QStringLiteral("Update HTB Set SumYFMoney=") + Num(paid) + where) ||
      !HtTotByBase(r, parent, QStringLiteral("SumWFMoney=%1-SumYFMoney"), false) ||
      !HtTotByBase(r, parent, QStringLiteral("PerYF=100.0*SumFKMoneySJ/%1"), true) ||
      !r.SumByWhere(QStringLiteral("HTB"), QStringLiteral("TotalPrice"), QStringLiteral("ParentID=") + p, &costReal))
    return false;
  // Each statement feeds the next: the cost gives LR, and LR gives LRL. A parent priced at 1000
  // without an approved amount, with children of 300 and 400, gets SumCostReal 700, LR 300 and LRL
  // 30.
  return r.Exec(QStringLiteral("Update HTB Set SumCostReal=") + Num(costReal) + where) &&
         HtTotByBase(r, parent, QStringLiteral("LR=%1-SumCostReal"), false) &&
         HtTotByBase(r, parent, QStringLiteral("LRL=100.0*LR/%1"), true);
}

}  // namespace

QString HtInvoiceTable() { return gSys.DBVer == 13 ? QStringLiteral("HT_SFB") : QStringLiteral("HT_FPGL"); }

HtContract HtContractOf(Recordset* rs) {
  HtContract c;
  c.total = RsNum(rs, QStringLiteral("TotalPrice"));
  c.auth = RsNum(rs, QStringLiteral("AuthMoney"));
  // RsNum returns a double, so the IDs are rounded rather than cut off when they become integers.
  c.parent = qRound(RsNum(rs, QStringLiteral("ParentID")));
  c.project = qRound(RsNum(rs, QStringLiteral("XMID")));
  return c;
}

bool HtUpdateJDFK(AfterSaveRun& r, const QString& table, qint32 contractID, const QDateTime& now) {
  // ParentID is not selected, so parent is of no use in the resulting HtContract; the progress,
  // receipt and invoice totals need only the project, the price and the approved amount.
  RecordsetPtr rs = r.Open(QStringLiteral("Select XMID,TotalPrice,AuthMoney From HTB") + WhereID(contractID));
  if (!rs) return false;
  if (!HasRow(rs.get())) return true;  // no such contract (a page delete passes 0)
  return HtUpdateJDFK(r, table, contractID, HtContractOf(rs.get()), now);
}

bool HtUpdateJDFK(AfterSaveRun& r, const QString& table, qint32 contractID, const HtContract& c, const QDateTime& now) {
  // An invalid now, which is also the default, stands for the current time.
  const HtTotPeriod period = HtTotPeriodOf(r, now.isValid() ? now : QDateTime::currentDateTime());

  // HTB rebuilds all three groups of totals, a detail table only those it feeds. The comparison
  // ignores case, and a name that matches none of them still renews the project.
  const QString upper = table.toUpper();
  const bool contract = upper == QStringLiteral("HTB");
  if ((contract || upper == QStringLiteral("HT_JDGL")) && !HtTotProgress(r, period, contractID)) return false;
  if ((contract || upper == QStringLiteral("HT_SFB")) && !HtTotReceipts(r, period, contractID, c.total, c.auth))
    return false;
  // HT_SFB always brings the invoice step along: it holds the invoices when HtInvoiceTable says
  // so, and in either case new receipts change SumKPWSFMoney.
  if ((contract || upper == QStringLiteral("HT_SFB") || upper == QStringLiteral("HT_FPGL")) &&
      !HtTotInvoices(r, period, contractID))
    return false;
  // The project comes last because it adds up the contract columns written just above. An XMID of
  // 0 or less means that the contract has no project.
  return c.project <= 0 || HtUpdateHTXMB(r, c.project);
}

bool HtUpdateHTXMB(AfterSaveRun& r, qint32 projectID) {
  const QString id = QString::number(projectID);
  // The sums are taken from the stored totals of the contracts, not from their detail rows, so
  // these totals must be up to date before this runs. A project without contracts gets 0
  // throughout.
  RecordsetPtr rs = r.Open(QStringLiteral("Select Sum(SumExec) As SumExecEx,Sum(SumYSFMoney) As SumYSF,"
                                          "Sum(CurMonExec) As MonthExec,Sum(CurMonYSF) As MonthYSF,"
                                          "Sum(CurYearYSF) As YearSJTZ,Sum(CurYearExec) As YearSJExec "
                                          "From HTB Where XMID=") + id);
  if (!rs) return false;
  // The project keeps its totals in ten thousands.
  auto wan = [&](const char* column) { return Num(RsNum(rs.get(), QString::fromLatin1(column)) / 10000); };
  // Contracts that add up to 2500000 executed store 250. The percentages follow in separate
  // statements because they read YearSJExec and YearSJTZ back; where the planned figure is 0 the
  // old percentage stays.
  return r.Exec(QStringLiteral("Update HT_XMB Set SumExec=") + wan("SumExecEx") + QStringLiteral(",MonthExec=") +
                wan("MonthExec") + QStringLiteral(",MonthYSF=") + wan("MonthYSF") + QStringLiteral(",YearSJExec=") +
                wan("YearSJExec") + QStringLiteral(",YearSJTZ=") + wan("YearSJTZ") + QStringLiteral(",SumYSF=") +
                wan("SumYSF") + WhereID(projectID)) &&
         r.Exec(QStringLiteral("Update HT_XMB Set PerYearExec=100.0*YearSJExec/YearJHExec Where YearJHExec<>0 And ID=") + id) &&
         r.Exec(QStringLiteral("Update HT_XMB Set PerYearTZ=100.0*YearSJTZ/YearJHTZ Where YearJHTZ<>0 And ID=") + id);
}

bool HtUpdateHTFKMX(AfterSaveRun& r, qint32 ownerID) {
  QStringList sums, sets;
  // QString::arg replaces both places of %1, so n = 3 gives Sum(CusVal3) As SumCusVal3.
  for (int n = 1; n <= 10; ++n) sums << QStringLiteral("Sum(CusVal%1) As SumCusVal%1").arg(n);
  RecordsetPtr rs = r.Open(QStringLiteral("Select ") + sums.join(QLatin1Char(',')) +
                           QStringLiteral(" From HT_FKMX Where ObjID=") + QString::number(ownerID));
  if (!rs) return false;
  // A column empty in every detail row (or no detail row left) sums to 0, not to nothing.
  for (int n = 1; n <= 10; ++n)
    sets << QStringLiteral("CusVal%1=").arg(n) + Num(RsNum(rs.get(), QStringLiteral("SumCusVal%1").arg(n)));
  return r.Exec(QStringLiteral("Update HT_GCB Set ") + sets.join(QLatin1Char(',')) + WhereID(ownerID));
}

bool HtUpdateHTLR(AfterSaveRun& r, const QString& parentTable, qint32 contractID) {
  // The name is checked before RsByID uses it for the query.
  if (!r.CheckName(parentTable)) return false;
  RecordsetPtr rs = r.RsByID(contractID, parentTable);
  if (!rs) return false;
  if (!HasRow(rs.get())) return true;  // no such contract: nothing to recompute
  return HtUpdateHTLR(r, parentTable, contractID, HtContractOf(rs.get()));
}

bool HtUpdateHTLR(AfterSaveRun& r, const QString& parentTable, qint32 contractID, const HtContract& c) {
  // Checked here as well, since Rule_HTB comes straight to this overload with a row it has read
  // itself.
  if (!r.CheckName(parentTable)) return false;
  // A contract at the top of the tree is its own parent.
  const qint32 parent = c.parent > 0 ? c.parent : contractID;
  // The contract's own money goes to parentTable, the parent's to HTB. For a top contract in HTB
  // both steps write SumFKMoneySQ and SumFKMoneySJ of the same row, so the order decides: the
  // values of HtTotParentMoney stand.
  return HtTotContractMoney(r, parentTable, contractID, c.auth > 0 ? c.auth : c.total) && HtTotParentMoney(r, parent);
}

}  // namespace mdlAfterSave

namespace mdlControl {

namespace {

// Runs one total procedure on the current data file, as the rules' frame runs a rule.
template <class F>
bool HtTotRun(QString* why, F&& body) {
  // gSys.DB is looked up on every call, so the updaters can be installed before a data file is
  // open; a call made without one fails with a reason.
  if (!gSys.DB) {
    if (why) *why = QStringLiteral("No data file is open");
    return false;
  }
  // The arguments stay empty: the procedures run here take their IDs as parameters and read
  // neither the saved row nor a panel from the run.
  const AfterSaveArgs args;
  return mdlAfterSave::RunScoped(*gSys.DB, args, body, why);
}

}  // namespace

bool UpdateJDFK(const QString& table, qint32 contractID, QString* why) {
  return HtTotRun(why, [&](mdlAfterSave::AfterSaveRun& r) { return mdlAfterSave::HtUpdateJDFK(r, table, contractID); });
}

bool UpdateHTXMB(qint32 projectID, QString* why) {
  return HtTotRun(why, [&](mdlAfterSave::AfterSaveRun& r) { return mdlAfterSave::HtUpdateHTXMB(r, projectID); });
}

// The unnamed parameters are ignored: the details always come from HT_FKMX and the result always
// goes to HT_GCB.
bool UpdateHTFKMX(const QString&, qint32 ownerID, const QString&, qint32, QString* why) {
  return HtTotRun(why, [&](mdlAfterSave::AfterSaveRun& r) { return mdlAfterSave::HtUpdateHTFKMX(r, ownerID); });
}

// The child table and ID are ignored, because the totals are summed again from all rows and it
// does not matter which payment set this off.
bool UpdateHTLR(const QString& parentTable, qint32 contractID, const QString&, qint32, QString* why) {
  return HtTotRun(why,
                  [&](mdlAfterSave::AfterSaveRun& r) { return mdlAfterSave::HtUpdateHTLR(r, parentTable, contractID); });
}

void InstallContractTotalsUpdater() {
  mdlDoc::SetContractTotalsUpdater([](const QString& parent, qint32 contract, const QString& table, qint32 id) {
    QString why;
    if (UpdateHTLR(parent, contract, table, id, &why)) return true;
    // The approval says that the totals failed; the log keeps the engine's reason.
    LogTrappedError(QStringLiteral("mdlControl"), QStringLiteral("UpdateHTLR"), QString(), AdoError::Failed, why);
    return false;
  });
}

void InstallContractExecUpdater() {
  // Unlike the approval's updater, this one hands the reason back through why and leaves the
  // reporting to its caller, so nothing is logged here.
  mdlDoc::SetContractExecUpdater([](const QString& parent, qint32 contract, const QString& table, qint32 id,
                                    QString* why) { return UpdateHTLR(parent, contract, table, id, why); });
}

}  // namespace mdlControl
