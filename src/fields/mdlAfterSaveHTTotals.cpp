/*
 * Recomputes stored totals by summing detail rows and writing the results back with Update
 * statements. UpdateJDFK sums a contract's progress, receipts and invoices by period, then calls
 * UpdateHTXMB, which adds up the contract columns just written; the contract therefore has to be
 * updated before its project. UpdateHTLR first refreshes the contract's own row and then the row
 * of its parent, and UpdateHTFKMX refreshes ten value columns of one item. Later statements often
 * read columns that earlier ones set, so the order of the Exec calls is part of the calculation.
 * Nothing is kept in memory between calls.
 */
#include "fields/mdlAfterSaveHTTotals.h"

#include <QStringList>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/mdlAfterSaveHTSql.h"
#include "platform/db/DataLink.h"
#include "system/SysGlobals.h"

namespace mdlControl {

using namespace htsql;

namespace {

// In-all, this-year and this-month sums of one amount column of a contract's rows.
struct HtPeriodSums {
  double all = 0, year = 0, month = 0;
};

// The bounds are finished SQL literals, built once per run, so all sums of one UpdateJDFK call are
// cut off at the same moment.
struct HtPeriod {
  QString now, yearStart, monthStart;  // date bounds in the link's dialect
};

// The year starts at midnight of January 1, so that a row dated on the first day (stored
// with the time 00:00:00) counts in the year as it does in the month.
HtPeriod HtPeriodOf(const DataLink& db, const QDateTime& now) {
  // For a now of 2024-05-17 10:30 the bounds are 2024-05-17 10:30, 2024-01-01 00:00 and 2024-05-01
  // 00:00.
  const QDate today = now.date();
  return {DateBound(db, now), DateBound(db, QDateTime(QDate(today.year(), 1, 1), QTime(0, 0))),
          DateBound(db, QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0)))};
}

// Runs three queries over the same rows. Only the year and month sums carry a date condition; the
// in-all sum also takes rows without a date or dated after now, so it can be larger than the dated
// rows up to now add up to.
HtPeriodSums HtSumsByPeriod(DataLink& db, const HtPeriod& p, const QString& table, qint32 contract,
                            const QString& amount, const QString& dateCol) {
  // The range is half open: a row stamped exactly at the start counts, a row stamped exactly at
  // now does not.
  auto since = [&](const QString& start) {
    return dateCol + QStringLiteral(" >=") + start + QStringLiteral(" And ") + dateCol + QStringLiteral(" <") + p.now;
  };
  HtPeriodSums s;
  s.year = SumByObjID(db, table, contract, amount, since(p.yearStart));
  s.month = SumByObjID(db, table, contract, amount, since(p.monthStart));
  s.all = SumByObjID(db, table, contract, amount);
  return s;
}

// The leading space lets the clause follow a Set list or table name directly, and callers may
// append further " And ..." conditions to it.
QString HtWhereID(qint32 id) { return QStringLiteral(" Where ID=") + QString::number(id); }

void HtJdfkProgress(DataLink& db, const HtPeriod& p, qint32 id) {
  const HtPeriodSums s = HtSumsByPeriod(db, p, QStringLiteral("HT_JDGL"), id, QStringLiteral("CurExec"),
                                        QStringLiteral("JDDate"));
  Exec(db, QStringLiteral("Update HTB Set SumExec=") + Num(s.all) + QStringLiteral(",CurMonExec=") + Num(s.month) +
               QStringLiteral(",CurYearExec=") + Num(s.year) + HtWhereID(id));
}

void HtJdfkReceipts(DataLink& db, const HtPeriod& p, qint32 id, double total, double auth) {
  const HtPeriodSums s = HtSumsByPeriod(db, p, QStringLiteral("HT_SFB"), id, QStringLiteral("SSMoney"),
                                        QStringLiteral("SSDate"));
  double outstanding = 0, percent = 0;
  if (auth >= 0.1) {
    outstanding = auth - s.all;
    percent = s.all * 100 / auth;
  } else {
    outstanding = total - s.all;
    // A total of 0 would divide by zero, so the percentage is 0 then; the outstanding amount still
    // becomes minus the receipts.
    percent = total > 0 ? s.all * 100 / total : 0;
  }
  Exec(db, QStringLiteral("Update HTB Set SumYSFMoney=") + Num(s.all) + QStringLiteral(",SumWSFMoney=") +
               Num(outstanding) + HtWhereID(id));
  Exec(db, QStringLiteral("Update HTB Set CurMonYSF=") + Num(s.month) + QStringLiteral(",CurYearYSF=") + Num(s.year) +
               HtWhereID(id));
  Exec(db, QStringLiteral("Update HTB Set PerYSF=") + Num(percent) + HtWhereID(id));
}

// Works partly from columns in the database: SumYSFMoney has to be current when this runs, and
// HtJdfkReceipts is what writes it.
void HtJdfkInvoices(DataLink& db, const HtPeriod& p, qint32 id) {
  const HtPeriodSums s = HtSumsByPeriod(db, p, InvoiceTable(), id, QStringLiteral("KPMoney"), QStringLiteral("KPDate"));
  const QString where = HtWhereID(id);
  // Written on its own first, because the percentages and differences below read SumKPMoney back
  // from the row.
  Exec(db, QStringLiteral("Update HTB Set SumKPMoney=") + Num(s.all) + where);
  // 100.0: amounts stored as whole numbers would otherwise divide as integers.
  Exec(db, QStringLiteral("Update HTB Set PerKP=100.0*SumKPMoney/TotalPrice Where TotalPrice>0 And ID=") +
               QString::number(id));
  // Overwrites the percentage just taken from TotalPrice when AuthMoney is set: 50 invoiced of
  // TotalPrice 400 gives 12.5, then of AuthMoney 200 gives 25.
  Exec(db, QStringLiteral("Update HTB Set PerKP=100.0*SumKPMoney/AuthMoney Where AuthMoney>0 And ID=") +
               QString::number(id));
  // Goes negative when more was received than invoiced: 50 invoiced and 80 received gives -30.
  Exec(db, QStringLiteral("Update HTB Set SumKPWSFMoney=SumKPMoney-SumYSFMoney") + where);
  Exec(db, QStringLiteral("Update HTB Set SumWKPMoney=TotalPrice-SumKPMoney") + where);
  Exec(db, QStringLiteral("Update HTB Set CurMonKP=") + Num(s.month) + where);
  Exec(db, QStringLiteral("Update HTB Set CurYearKP=") + Num(s.year) + where);
}

}  // namespace

// In version 13 receipts and invoices are rows of the same table, told apart here only by their
// amount and date columns (SSMoney and SSDate, KPMoney and KPDate).
QString InvoiceTable() { return gSys.DBVer == 13 ? QStringLiteral("HT_SFB") : QStringLiteral("HT_FPGL"); }

void UpdateJDFK(const QString& strTable, qint32 lID, const QDateTime& now) {
  DataLink& db = Db();
  const QString table = strTable.toUpper();
  RecordsetPtr rs = Open(db, QStringLiteral("Select XMID, TotalPrice,AuthMoney From HTB Where ID=") + QString::number(lID));
  if (rs->Eof()) return;  // no such contract (a page delete passes 0): nothing to recompute
  const double total = ColNum(*rs, QStringLiteral("TotalPrice"));
  const double auth = ColNum(*rs, QStringLiteral("AuthMoney"));
  // A contract without a project reads as 0 here, and the project step at the end is skipped.
  const qint32 project = qRound(ColNum(*rs, QStringLiteral("XMID")));
  const HtPeriod period = HtPeriodOf(db, now.isValid() ? now : QDateTime::currentDateTime());

  const bool isContract = table == QStringLiteral("HTB");
  if (isContract || table == QStringLiteral("HT_JDGL")) HtJdfkProgress(db, period, lID);
  // Has to stay ahead of the invoice step, which subtracts the SumYSFMoney written here.
  if (isContract || table == QStringLiteral("HT_SFB")) HtJdfkReceipts(db, period, lID, total, auth);
  // Saved receipts refresh the invoice figures too, since SumKPWSFMoney depends on both sums.
  if (isContract || table == QStringLiteral("HT_SFB") || table == QStringLiteral("HT_FPGL"))
    HtJdfkInvoices(db, period, lID);
  // Last, because the project sums the contract columns written above.
  if (project > 0) UpdateHTXMB(project);
}

// Adds up stored contract columns, not detail rows, so it is only as current as the last run over
// each contract. A Sum without grouping returns a row even when no contract matches; its Nulls
// read as 0 and the project's totals are set to 0.
void UpdateHTXMB(qint32 lXMID) {
  DataLink& db = Db();
  const QString id = QString::number(lXMID);
  RecordsetPtr rs = Open(db, QStringLiteral("Select Sum(SumExec) As SumExecEx,Sum(SumYSFMoney) As SumYSF,"
                                            "Sum(CurMonExec) As MonthExec,Sum(CurMonYSF) As MonthYSF,"
                                            "Sum(CurYearYSF) As YearSJTZ,Sum(CurYearExec) As YearSJExec "
                                            "From HTB Where XMID=") + id);
  if (rs->Eof()) return;
  // The project keeps its totals in ten thousands.
  auto wan = [&](const char* column) { return Num(ColNum(*rs, QString::fromLatin1(column)) / 10000); };
  // Contract sums of 1250000 are stored as 125 here.
  Exec(db, QStringLiteral("Update HT_XMB Set SumExec=") + wan("SumExecEx") + QStringLiteral(",MonthExec=") +
               wan("MonthExec") + QStringLiteral(",MonthYSF=") + wan("MonthYSF") + QStringLiteral(",YearSJExec=") +
               wan("YearSJExec") + QStringLiteral(",YearSJTZ=") + wan("YearSJTZ") + QStringLiteral(",SumYSF=") +
               wan("SumYSF") + HtWhereID(lXMID));
  // Reads the YearSJExec written just above: 100 against a YearJHExec of 400 gives 25. The
  // condition keeps a zero divisor out.
  Exec(db, QStringLiteral("Update HT_XMB Set PerYearExec=100.0*YearSJExec/YearJHExec Where YearJHExec<>0 And ID=") + id);
  Exec(db, QStringLiteral("Update HT_XMB Set PerYearTZ=100.0*YearSJTZ/YearJHTZ Where YearJHTZ<>0 And ID=") + id);
}

// Only lObjID matters; the unnamed parameters are ignored. One query reads all ten sums and one
// Update writes them, with the aliases SumCusVal1 to SumCusVal10 tying the two loops together.
void UpdateHTFKMX(const QString& /*strTable*/, qint32 lObjID, const QString& /*strSubTable*/, qint32 /*lSubID*/) {
  DataLink& db = Db();
  QStringList sums, sets;
  for (int n = 1; n <= 10; ++n)
    sums << QStringLiteral("Sum(CusVal%1) As SumCusVal%1").arg(n);
  RecordsetPtr rs = Open(db, QStringLiteral("Select ") + sums.join(QLatin1Char(',')) +
                                 QStringLiteral(" From HT_FKMX Where ObjID=") + QString::number(lObjID));
  if (rs->Eof()) return;
  // A column empty in every detail row (or no detail row left) sums to 0, not to nothing.
  for (int n = 1; n <= 10; ++n)
    sets << QStringLiteral("CusVal%1=").arg(n) + Num(ColNum(*rs, QStringLiteral("SumCusVal%1").arg(n)));
  Exec(db, QStringLiteral("Update HT_GCB Set ") + sets.join(QLatin1Char(',')) + HtWhereID(lObjID));
}

// Works in two halves: the contract's own row in the given table, then the parent's row, which is
// in HTB whatever table was passed.
void UpdateHTLR(const QString& strTable, qint32 lID, const QString& /*strSubTable*/, qint32 /*lSubID*/) {
  DataLink& db = Db();
  // The name is joined into the statements unquoted, so it has to pass TableName before the first
  // query.
  const QString t = TableName(strTable);
  RecordsetPtr rs = Open(db, QStringLiteral("Select * From ") + t + HtWhereID(lID));
  if (rs->Eof()) return;  // no such contract: nothing to recompute
  const double total = ColNum(*rs, QStringLiteral("TotalPrice"));
  const double auth = ColNum(*rs, QStringLiteral("AuthMoney"));
  const qint32 parentID = qRound(ColNum(*rs, QStringLiteral("ParentID")));
  // A contract with no ParentID is its own parent, so the second half then updates the figures of
  // lID itself.
  const qint32 parent = parentID > 0 ? parentID : lID;

  const QString fkb = QStringLiteral("HT_FKB");
  const double received = SumByObjID(db, QStringLiteral("HT_SKB"), lID, QStringLiteral("SSMoney"));
  // The FKFBF and FKCLF sums take only rows with FlagE=1, while the FKMoneySQ and FKMoneySJ sums
  // below take every payment row of the contract.
  const double execFBF = SumByObjID(db, fkb, lID, QStringLiteral("FKFBF"), QStringLiteral("FlagE=1"));
  const double execCLF = SumByObjID(db, fkb, lID, QStringLiteral("FKCLF"), QStringLiteral("FlagE=1"));
  const double applied = SumByObjID(db, fkb, lID, QStringLiteral("FKMoneySQ"));
  const double paid = SumByObjID(db, fkb, lID, QStringLiteral("FKMoneySJ"));
  const double price = auth > 0 ? auth : total;

  const QString where = HtWhereID(lID);
  const QString upd = QStringLiteral("Update ") + t + QStringLiteral(" Set ");
  Exec(db, upd + QStringLiteral("SumYSMoney=") + Num(received) + QStringLiteral(",SumWSMoney=") + Num(price - received) + where);
  Exec(db, upd + QStringLiteral("SumFKMoneySQ=") + Num(applied) + QStringLiteral(",SumFKMoneySJ=") + Num(paid) + where);
  Exec(db, upd + QStringLiteral("SumYFFBF=") + Num(execFBF) + QStringLiteral(",SumYFCLF=") + Num(execCLF) + where);
  // Subtracts the sums stored by the statement above, so it cannot move ahead of it.
  Exec(db, upd + QStringLiteral("SumWFFBF=FBF-SumYFFBF,SumWFCLF=CLF-SumYFCLF") + where);
  Exec(db, upd + QStringLiteral("PerYFFBF=100.0*SumYFFBF/FBF") + where + QStringLiteral(" And FBF<>0"));
  Exec(db, upd + QStringLiteral("PerYFCLF=100.0*SumYFCLF/CLF") + where + QStringLiteral(" And CLF<>0"));

  // The parent counts the executed shares of every payment filed under it.
  RecordsetPtr ps = Open(db, QStringLiteral("Select Sum(FKFBF*FlagE) As SumFKFBF,Sum(FKCLF*FlagE) As SumFBCLF,"
                                            "Sum(FKMoneySQ) As SumFKMoneySQ From v_HT_FKB Where HTParentID=") +
                                 QString::number(parent));
  const double parentApplied = ColNum(*ps, QStringLiteral("SumFKMoneySQ"));
  // FlagE works as a factor in the query: a row with FKFBF 100 and FKCLF 50 adds 150 when FlagE is
  // 1 and nothing when it is 0.
  const double parentPaid = ColNum(*ps, QStringLiteral("SumFKFBF")) + ColNum(*ps, QStringLiteral("SumFBCLF"));
  const QString p = QString::number(parent);
  const QString whereP = HtWhereID(parent);
  Exec(db, QStringLiteral("Update HTB Set SumFKMoneySQ=") + Num(parentApplied) + QStringLiteral(",SumFKMoneySJ=") +
               Num(parentPaid) + whereP);
  Exec(db, QStringLiteral("Update HTB Set SumYFMoney=") + Num(parentPaid) + whereP);
  // TotalPrice comes first and AuthMoney overrides it where set. With TotalPrice 1000, AuthMoney
  // 800 and 300 paid, SumWFMoney is 700, then 500; PerYF below is 30, then 37.5.
  Exec(db, QStringLiteral("Update HTB Set SumWFMoney=TotalPrice-SumYFMoney") + whereP);
  Exec(db, QStringLiteral("Update HTB Set SumWFMoney=AuthMoney-SumYFMoney Where AuthMoney>0 And ID=") + p);
  Exec(db, QStringLiteral("Update HTB Set PerYF=100.0*SumFKMoneySJ/TotalPrice Where TotalPrice>0 And ID=") + p);
  Exec(db, QStringLiteral("Update HTB Set PerYF=100.0*SumFKMoneySJ/AuthMoney Where AuthMoney>0 And ID=") + p);
  // Counts only direct children by their TotalPrice. Without children the cost is 0 and the whole
  // price becomes LR.
  const double cost = ScalarNum(db, QStringLiteral("Select Sum(TotalPrice) As SumCostReal From HTB Where ParentID=") + p);
  Exec(db, QStringLiteral("Update HTB Set SumCostReal=") + Num(cost) + whereP);
  Exec(db, QStringLiteral("Update HTB Set LR=TotalPrice-SumCostReal") + whereP);
  Exec(db, QStringLiteral("Update HTB Set LR=AuthMoney-SumCostReal Where AuthMoney>0 And ID=") + p);
  // LR is final by now, whichever price it came from. With TotalPrice 1000, AuthMoney 800 and cost
  // 600, LR is 200, so LRL is first 20 and then 25.
  Exec(db, QStringLiteral("Update HTB Set LRL=100.0*LR/TotalPrice Where TotalPrice>0 And ID=") + p);
  Exec(db, QStringLiteral("Update HTB Set LRL=100.0*LR/AuthMoney Where AuthMoney>0 And ID=") + p);
}

void InstallContractTotalsUpdater() {}

}  // namespace mdlControl
