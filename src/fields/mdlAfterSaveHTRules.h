#pragma once
// The after-save rules of the contract tables: what a saved (or deleted) contract, project or
// contract detail row changes in its owner's summary columns.
//
// A rule raises a VbError when a statement fails, so that the save around it is rolled back
// and the user told why; an owner that does not exist is left alone.
#include <QString>
#include <QtGlobal>

class ControlItems;

namespace mdlAfterSaveHT {

// The arguments of an after-save rule: the saving panel (none from a page delete), the saved
// table as the caller names it, the owner's ID and the saved row's ID (0 when none).
struct HtSaved {
  ControlItems* panel = nullptr;
  QString table;
  qint32 objID = 0;
  qint32 id = 0;
};

// Runs the contract rule registered for the upper-cased table name; false when the name is not
// one of the contract tables (nothing was done).
bool RunContractRule(const QString& upperName, const HtSaved& saved);

// The rules one by one.
void RuleProject(const HtSaved& s);        // HT_XMB
void RuleSealUse(const HtSaved& s);        // HT_FJ_YZSP
void RuleContract(const HtSaved& s);       // HTB
void RuleSettlement(const HtSaved& s);     // HT_YJS
void RuleReceiptPlan(const HtSaved& s);    // HT_SFJH
void RuleCost(const HtSaved& s);           // HT_COST, HT_PRODUCT
void RuleInvoice(const HtSaved& s);        // HT_FPGL
void RuleReceipt(const HtSaved& s);        // HT_SFB
void RuleMoney(const HtSaved& s);          // HT_SKB, HT_FKB
void RulePaymentDetail(const HtSaved& s);  // HT_FKMX
void RuleSupply(const HtSaved& s);         // HT_CLGY
void RuleSettlementSheet(const HtSaved& s);  // HT_JSGL
void RuleCostItems(const HtSaved& s);      // HT_CBF
void RuleProgress(const HtSaved& s);       // HT_JDGL, HT_FJ_GZZB
void RuleProjectApproval(const HtSaved& s);  // HT_XMJS
void RuleEquipSettlement(const HtSaved& s);  // HT_SBJS

}  // namespace mdlAfterSaveHT
