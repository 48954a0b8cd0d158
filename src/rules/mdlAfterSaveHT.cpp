// After-save rules of contracts and projects: a project's columns copied into its contracts,
// seals lent and returned, a contract's settled amounts and parent flag, receipt plan amounts,
// and a contract's cost.
#include "rules/mdlAfterSaveHT.h"

#include <QStringList>

#include "common/Vb.h"
#include "rules/mdlAfterSave.h"
#include "platform/db/SqlQuote.h"

namespace mdlAfterSave {

namespace {

// The settlement state of the contract's latest settlement row; *found false without one.
bool HtLatestSettlementState(AfterSaveRun& r, const QString& table, qint32 contract, QString* state, bool* found) {
  RecordsetPtr rs = r.Latest(table, contract, QStringLiteral("JSDate"));
  if (!rs) return false;
  *found = HasRow(rs.get());
  *state = RsText(rs.get(), QStringLiteral("GCJSQK"));
  return true;
}

// The part of an amount not yet settled: an approved amount from 0.1 up is the base, else the
// contract's price.
double HtUnsettled(double total, double auth, double settled) { return (auth < 0.1 ? total : auth) - settled; }

bool HtCost(AfterSaveRun& r, const QString& table, const QString& amount) {
  double cost = 0;
  return r.SumByObjID(table, r.ObjID(), amount, QString(), &cost) &&
         r.Exec(QStringLiteral("Update HTB Set SumCost=") + Num(cost) + WhereID(r.ObjID())) &&
         HtUpdateHTLR(r, QStringLiteral("HTB"), r.ObjID());
}

}  // namespace

bool Rule_HT_XMB(AfterSaveRun& r) {
  const qint32 project = r.ID();
  RecordsetPtr rs = r.RsByID(project, QStringLiteral("HT_XMB"));
  if (!rs) return false;
  // A project that is gone (or a page delete, ID 0) leaves its contracts' copies alone.
  if (!HasRow(rs.get())) return true;
  const QString where = QStringLiteral(" Where XMID=") + QString::number(project);
  QStringList sets;
  for (int n = 1; n <= 5; ++n)
    sets << QStringLiteral("HTCust%1=").arg(n) + SqlStr(RsText(rs.get(), QStringLiteral("HTCust%1").arg(n)));
  for (int n = 1; n <= 5; ++n)
    sets << QStringLiteral("XMVal%1=").arg(n) + Num(RsNum(rs.get(), QStringLiteral("XMVal%1").arg(n)));
  return r.Exec(QStringLiteral("Update HTB Set XMName=") + SqlStr(RsText(rs.get(), QStringLiteral("Name"))) + where) &&
         r.Exec(QStringLiteral("Update HTB Set ") + sets.join(QLatin1Char(',')) + where) && HtUpdateHTXMB(r, project);
}

bool Rule_HT_FJ_YZSP(AfterSaveRun& r) {
  const QString io = r.PanelText(QStringLiteral("ZCIOType"));
  const QString seal = r.PanelText(QStringLiteral("YZCode"));
  // Without a panel (a page delete) or a seal code there is no seal to lend or return.
  if (seal.isEmpty()) return true;
  const QString where = QStringLiteral(" Where Code=") + SqlStr(seal);
  if (io != QStringLiteral("出库"))
    return r.Exec(QStringLiteral("Update HT_YZB Set YZState='正常',ProjName='',DepartMent=''") + where);
  // A request still under way lends nothing yet.
  if (r.PanelText(QStringLiteral("JCState")) != QStringLiteral("已完成")) return true;
  // The lending date as the data file stores dates; a date the panel leaves empty is none.
  const QString typed = r.PanelText(QStringLiteral("JCDate")).trimmed();
  bool isDate = false;
  const QDateTime when = vb::CDate(typed, &isDate);
  const QString date = isDate ? vb::FormatDateTimeYMDHMS(when) : typed;
  return r.Exec(QStringLiteral("Update HT_YZB Set DepartMent=") + SqlStr(r.PanelText(QStringLiteral("DepartMent"))) +
                QStringLiteral(",JCDate=") + (date.isEmpty() ? QStringLiteral("NULL") : SqlStr(date)) +
                QStringLiteral(",LYMan=") + SqlStr(r.PanelText(QStringLiteral("LYMan"))) +
                QStringLiteral(",YZState='借出',ProjName=") + SqlStr(r.PanelText(QStringLiteral("projname"))) + where);
}

bool Rule_HTB(AfterSaveRun& r) {
  const qint32 contract = r.ID();
  double settled = 0;
  if (!r.SumByObjID(QStringLiteral("HT_YJS"), contract, QStringLiteral("JSMoney"), QString(), &settled)) return false;
  RecordsetPtr rs = r.RsByID(contract, QStringLiteral("HTB"));
  if (!rs) return false;
  if (!HasRow(rs.get())) return true;  // a page delete passes 0: no contract to recompute
  // The totals below change none of the columns read here, so the row is read once for all.
  const HtContract c = HtContractOf(rs.get());
  const double unsettled = HtUnsettled(c.total, c.auth, settled);

  // The settlement state follows the latest settlement row; a contract without one keeps the
  // state it was given.
  QString state;
  bool hasSettlement = false;
  if (!HtLatestSettlementState(r, QStringLiteral("HT_YJS"), contract, &state, &hasSettlement)) return false;
  QString sql = QStringLiteral("Update HTB Set SumJSMoney=") + Num(settled) + QStringLiteral(",SumWJSMoney=") + Num(unsettled);
  if (hasSettlement) sql += QStringLiteral(",GCJSQK=") + SqlStr(state);
  if (!r.Exec(sql + WhereID(contract))) return false;

  if (!HtUpdateHTLR(r, QStringLiteral("HTB"), contract, c)) return false;
  if (c.parent > 0 && !r.Exec(QStringLiteral("Update HTB Set HasChild=1") + WhereID(c.parent))) return false;
  return HtUpdateJDFK(r, QStringLiteral("HTB"), contract, c);
}

bool Rule_HT_YJS(AfterSaveRun& r) {
  const qint32 contract = r.ObjID();
  QString state;
  bool found = false;
  double settled = 0;
  if (!HtLatestSettlementState(r, r.Table(), contract, &state, &found) ||
      !r.SumByObjID(r.Table(), contract, QStringLiteral("JSMoney"), QString(), &settled))
    return false;
  RecordsetPtr rs = r.Open(QStringLiteral("Select TotalPrice,AuthMoney From HTB") + WhereID(contract));
  if (!rs) return false;
  if (!HasRow(rs.get())) return true;
  const double unsettled =
      HtUnsettled(RsNum(rs.get(), QStringLiteral("TotalPrice")), RsNum(rs.get(), QStringLiteral("AuthMoney")), settled);
  return r.Exec(QStringLiteral("Update HTB Set SumJSMoney=") + Num(settled) + QStringLiteral(",SumWJSMoney=") +
                Num(unsettled) + QStringLiteral(",GCJSQK=") + SqlStr(state) + WhereID(contract));
}

bool Rule_HT_SFJH(AfterSaveRun& r) {
  if (!r.Args().ctrls) return true;  // a page delete: no plan row to carry over
  const double amount = vb::Val(r.PanelText(QStringLiteral("YSMoney")));
  return r.Exec(QStringLiteral("Update HT_SFB Set YSMoney=") + Num(amount) + QStringLiteral(" Where SFKName=") +
                SqlStr(r.PanelText(QStringLiteral("SFKName"))) + QStringLiteral(" And ObjID=") +
                QString::number(r.ObjID()));
}

bool Rule_HT_COST(AfterSaveRun& r) { return HtCost(r, QStringLiteral("HT_COST"), QStringLiteral("CBMoney")); }

bool Rule_HT_PRODUCT(AfterSaveRun& r) { return HtCost(r, QStringLiteral("HT_PRODUCT"), QStringLiteral("SumP")); }

}  // namespace mdlAfterSave
