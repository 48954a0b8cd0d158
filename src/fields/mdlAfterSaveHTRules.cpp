/*
 * Finds the rule for a saved contract table and carries out those for projects, seal use,
 * contracts, settlements, receipt plans and costs. RunContractRule matches the upper-cased table
 * name against a list that also holds the money and progress rules, then hands the HtSaved on.
 * Most rules reread stored rows and rewrite summary columns of HTB, so the row must be in the
 * database before they run. The htsql helpers raise an error on a failed statement, which ends the
 * rule with its earlier statements already issued; undoing them is left to the caller.
 */
#include "fields/mdlAfterSaveHTRules.h"

#include <QStringList>
#include <functional>
#include <initializer_list>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "fields/mdlAfterSaveHTSql.h"
#include "fields/mdlAfterSaveHTTotals.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"

namespace mdlAfterSaveHT {

using namespace htsql;

namespace {

QString HtId(qint32 id) { return QString::number(id); }
QString HtWhereID(qint32 id) { return QStringLiteral(" Where ID=") + HtId(id); }

// The text of a panel field; empty when the panel or the field is missing.
QString HtPanelText(ControlItems* panel, const QString& field) {
  if (!panel) return QString();
  ControlItem* item = panel->GetItem(field);
  return item ? item->Text() : QString();
}

bool HtPanelHas(ControlItems* panel, const QString& field) { return panel && panel->GetItem(field); }

// Several table names may share one rule; a rule that must tell them apart looks at the table in
// HtSaved, as RuleCost does.
struct HtRuleEntry {
  std::initializer_list<const char*> names;
  void (*rule)(const HtSaved&);
};

// Names are compared exactly with an upper-cased name, so they must be written in capitals here.
// No name occurs twice, so the order of the entries has no effect.
const HtRuleEntry kHtRules[] = {
    {{"HT_XMB"}, RuleProject},
    {{"HT_FJ_YZSP"}, RuleSealUse},
    {{"HTB"}, RuleContract},
    {{"HT_YJS"}, RuleSettlement},
    {{"HT_SFJH"}, RuleReceiptPlan},
    {{"HT_COST", "HT_PRODUCT"}, RuleCost},
    {{"HT_FPGL"}, RuleInvoice},
    {{"HT_SFB"}, RuleReceipt},
    {{"HT_SKB", "HT_FKB"}, RuleMoney},
    {{"HT_FKMX"}, RulePaymentDetail},
    {{"HT_CLGY"}, RuleSupply},
    {{"HT_JSGL"}, RuleSettlementSheet},
    {{"HT_CBF"}, RuleCostItems},
    {{"HT_JDGL", "HT_FJ_GZZB"}, RuleProgress},
    {{"HT_XMJS"}, RuleProjectApproval},
    {{"HT_SBJS"}, RuleEquipSettlement},
};

}  // namespace

// True means that a rule was found and ran to its end, not that it changed something. A failed
// statement leaves as a raised error instead of as false, which is kept for unknown names.
bool RunContractRule(const QString& upperName, const HtSaved& saved) {
  for (const HtRuleEntry& entry : kHtRules)
    for (const char* name : entry.names)
      if (upperName == QLatin1String(name)) {
        entry.rule(saved);
        return true;
      }
  return false;
}

// ---- contracts and projects ---------------------------------------------------------------

void RuleProject(const HtSaved& s) {
  DataLink& db = Db();
  RecordsetPtr rs = Open(db, QStringLiteral("Select * From HT_XMB") + HtWhereID(s.id));
  // A project that is gone (or a page delete, ID 0) leaves its contracts' copies alone.
  if (rs->Eof()) return;
  // Contracts refer to their project by XMID, so one statement refreshes the copies in all
  // contracts of the project.
  const QString where = QStringLiteral(" Where XMID=") + HtId(s.id);
  Exec(db, QStringLiteral("Update HTB Set XMName=") + SqlStr(ColText(*rs, QStringLiteral("Name"))) + where);
  QStringList sets;
  // The columns have the same names in both tables: HTCust1 to HTCust5 are copied as quoted text,
  // XMVal1 to XMVal5 below as numbers.
  for (int n = 1; n <= 5; ++n)
    sets << QStringLiteral("HTCust%1=").arg(n) + SqlStr(ColText(*rs, QStringLiteral("HTCust%1").arg(n)));
  for (int n = 1; n <= 5; ++n)
    sets << QStringLiteral("XMVal%1=").arg(n) + Num(ColNum(*rs, QStringLiteral("XMVal%1").arg(n)));
  Exec(db, QStringLiteral("Update HTB Set ") + sets.join(QLatin1Char(',')) + where);
  mdlControl::UpdateHTXMB(s.id);
}

// Takes its values from the panel's fields and reads nothing back from the database. The seal is
// found by its code, not by an ID.
void RuleSealUse(const HtSaved& s) {
  const QString io = HtPanelText(s.panel, QStringLiteral("ZCIOType"));
  const QString seal = HtPanelText(s.panel, QStringLiteral("YZCode"));
  // Without a panel (a page delete) or a seal code there is no seal to lend or return.
  if (seal.isEmpty()) return;
  DataLink& db = Db();
  const QString where = QStringLiteral(" Where Code=") + SqlStr(seal);
  // An issue marks the seal as lent only once its JCState is the completed one; until then the
  // rule leaves the seal untouched.
  if (io == QStringLiteral("出库")) {
    const QString state = HtPanelHas(s.panel, QStringLiteral("JCState")) ? HtPanelText(s.panel, QStringLiteral("JCState"))
                                                                        : QString();
    if (state != QStringLiteral("已完成")) return;
    Exec(db, QStringLiteral("Update HT_YZB Set DepartMent=") + SqlStr(HtPanelText(s.panel, QStringLiteral("DepartMent"))) +
                 QStringLiteral(",JCDate=") + DateLit(HtPanelText(s.panel, QStringLiteral("JCDate"))) +
                 QStringLiteral(",LYMan=") + SqlStr(HtPanelText(s.panel, QStringLiteral("LYMan"))) +
                 QStringLiteral(",YZState='借出',ProjName=") + SqlStr(HtPanelText(s.panel, QStringLiteral("projname"))) +
                 where);
    return;
  }
  // Reached for every direction other than an issue, an empty one included. It frees the seal by
  // resetting its state and emptying project and department.
  Exec(db, QStringLiteral("Update HT_YZB Set YZState='正常',ProjName='',DepartMent=''") + where);
}

// The settlement-state text of the contract's latest settlement row; `found` false when it
// has none.
static QString HtLatestSettlementState(DataLink& db, const QString& table, qint32 contract, bool* found) {
  RecordsetPtr rs = FirstChild(db, table, contract, QStringLiteral("JSDate"), true);
  *found = !rs->Eof();
  // Without a row the text is empty, just as for a row with an empty state; callers that must tell
  // the two apart need the found flag.
  return ColText(*rs, QStringLiteral("GCJSQK"));
}

// Here the saved row is the contract itself, so s.id is the owner in the sums, where the detail
// rules use s.objID.
void RuleContract(const HtSaved& s) {
  DataLink& db = Db();
  const double settled = SumByObjID(db, QStringLiteral("HT_YJS"), s.id, QStringLiteral("JSMoney"));
  RecordsetPtr rs = Open(db, QStringLiteral("Select * From HTB") + HtWhereID(s.id));
  if (rs->Eof()) return;  // a page delete passes 0: no contract to recompute
  const double total = ColNum(*rs, QStringLiteral("TotalPrice"));
  const double auth = ColNum(*rs, QStringLiteral("AuthMoney"));
  const qint32 parent = qRound(ColNum(*rs, QStringLiteral("ParentID")));
  // The authorised amount takes the place of the total price once it reaches 0.1. With TotalPrice
  // 1000 and 300 settled, AuthMoney 800 leaves 500, while AuthMoney 0 leaves 700. RuleSettlement
  // uses the same formula, and the two must stay alike because they write the same columns.
  const double unsettled = (auth < 0.1 ? total : auth) - settled;

  // The settlement state follows the latest settlement row; a contract without one keeps the
  // state it was given.
  bool hasSettlement = false;
  const QString state = HtLatestSettlementState(db, QStringLiteral("HT_YJS"), s.id, &hasSettlement);
  QString sql = QStringLiteral("Update HTB Set SumJSMoney=") + Num(settled) + QStringLiteral(",SumWJSMoney=") + Num(unsettled);
  if (hasSettlement) sql += QStringLiteral(",GCJSQK=") + SqlStr(state);
  Exec(db, sql + HtWhereID(s.id));

  // The empty table name and the 0 say that no detail row caused this call.
  mdlControl::UpdateHTLR(QStringLiteral("HTB"), s.id, QString(), 0);
  // Only ever sets the flag on the parent; a contract moved away or deleted does not clear it
  // here.
  if (parent > 0) Exec(db, QStringLiteral("Update HTB Set HasChild=1") + HtWhereID(parent));
  mdlControl::UpdateJDFK(QStringLiteral("HTB"), s.id);
}

// The counterpart of RuleContract for a change in a settlement row, with the contract given by
// s.objID. The state is written even when no settlement is left, so deleting the last one empties
// GCJSQK.
void RuleSettlement(const HtSaved& s) {
  DataLink& db = Db();
  bool found = false;
  const QString state = HtLatestSettlementState(db, s.table, s.objID, &found);
  const double settled = SumByObjID(db, s.table, s.objID, QStringLiteral("JSMoney"));
  RecordsetPtr rs = Open(db, QStringLiteral("Select TotalPrice,AuthMoney From HTB") + HtWhereID(s.objID));
  if (rs->Eof()) return;
  const double total = ColNum(*rs, QStringLiteral("TotalPrice"));
  const double auth = ColNum(*rs, QStringLiteral("AuthMoney"));
  const double unsettled = (auth < 0.1 ? total : auth) - settled;
  Exec(db, QStringLiteral("Update HTB Set SumJSMoney=") + Num(settled) + QStringLiteral(",SumWJSMoney=") + Num(unsettled) +
               QStringLiteral(",GCJSQK=") + SqlStr(state) + HtWhereID(s.objID));
}

// Carries the planned amount over to the receipts of the same item and contract. Item name and
// amount exist only in the panel here, so a page delete, which has none, changes nothing.
void RuleReceiptPlan(const HtSaved& s) {
  if (!s.panel) return;
  const QString name = HtPanelText(s.panel, QStringLiteral("SFKName"));
  const double amount = vb::Val(HtPanelText(s.panel, QStringLiteral("YSMoney")));
  Exec(Db(), QStringLiteral("Update HT_SFB Set YSMoney=") + Num(amount) + QStringLiteral(" Where SFKName=") + SqlStr(name) +
                 QStringLiteral(" And ObjID=") + HtId(s.objID));
}

void RuleCost(const HtSaved& s) {
  DataLink& db = Db();
  // The table name arrives in the caller's spelling, so it is upper-cased before the comparison.
  const bool products = s.table.toUpper() == QStringLiteral("HT_PRODUCT");
  const double cost = products ? SumByObjID(db, QStringLiteral("HT_PRODUCT"), s.objID, QStringLiteral("SumP"))
                               : SumByObjID(db, QStringLiteral("HT_COST"), s.objID, QStringLiteral("CBMoney"));
  // The two sources are not added together: a change in HT_PRODUCT sets SumCost to the sum of
  // SumP, one in HT_COST to the sum of CBMoney.
  Exec(db, QStringLiteral("Update HTB Set SumCost=") + Num(cost) + HtWhereID(s.objID));
  mdlControl::UpdateHTLR(QStringLiteral("HTB"), s.objID, s.table, s.id);
}

}  // namespace mdlAfterSaveHT
