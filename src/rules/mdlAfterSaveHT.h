#pragma once
// After-save rules of the contract module: projects, seals, settlements, receipt plans, costs,
// invoices, receipts and payments, progress reports, and the contract total procedures they
// call. Each rule follows the frame of mdlAfterSave (first failure ends the run and is
// reported; the caller rolls its save back).
#include <QDateTime>
#include <QString>
#include <QtGlobal>

class Recordset;

namespace mdlAfterSave {

class AfterSaveRun;

// The columns of a contract row (HTB) its totals are computed from.
struct HtContract {
  double total = 0;    // TotalPrice
  double auth = 0;     // AuthMoney
  qint32 parent = 0;   // ParentID
  qint32 project = 0;  // XMID
};
// The contract columns of the current row (a column the row lacks reads as 0).
HtContract HtContractOf(Recordset* rs);

// The contract total procedures on a run of the rules (its database, its first failure); the
// mdlControl procedures below run them on the current data file. A contract or project that
// does not exist is left alone. `now` ends the periods of UpdateJDFK (empty: the current time).
bool HtUpdateJDFK(AfterSaveRun& r, const QString& table, qint32 contractID, const QDateTime& now = {});
bool HtUpdateHTXMB(AfterSaveRun& r, qint32 projectID);
bool HtUpdateHTFKMX(AfterSaveRun& r, qint32 ownerID);
bool HtUpdateHTLR(AfterSaveRun& r, const QString& parentTable, qint32 contractID);
// The same on a contract row the caller has read already, so that the rule of a saved contract
// reads it once for all its totals.
bool HtUpdateJDFK(AfterSaveRun& r, const QString& table, qint32 contractID, const HtContract& c,
                  const QDateTime& now = {});
bool HtUpdateHTLR(AfterSaveRun& r, const QString& parentTable, qint32 contractID, const HtContract& c);

// The invoice table: HT_SFB in data files of structure version 13, else HT_FPGL.
QString HtInvoiceTable();

// Contract and project rules.
bool Rule_HT_XMB(AfterSaveRun& r);
bool Rule_HT_FJ_YZSP(AfterSaveRun& r);
bool Rule_HTB(AfterSaveRun& r);
bool Rule_HT_YJS(AfterSaveRun& r);
bool Rule_HT_SFJH(AfterSaveRun& r);
bool Rule_HT_COST(AfterSaveRun& r);
bool Rule_HT_PRODUCT(AfterSaveRun& r);

// Contract payment and settlement rules.
bool Rule_HT_FPGL(AfterSaveRun& r);
bool Rule_HT_SFB(AfterSaveRun& r);
bool Rule_HT_SKB_FKB(AfterSaveRun& r);  // HT_SKB, HT_FKB
bool Rule_HT_FKMX(AfterSaveRun& r);
bool Rule_HT_CLGY(AfterSaveRun& r);
bool Rule_HT_JSGL(AfterSaveRun& r);
bool Rule_HT_CBF(AfterSaveRun& r);
bool Rule_HT_JDGL(AfterSaveRun& r);  // HT_JDGL, HT_FJ_GZZB
bool Rule_HT_XMJS(AfterSaveRun& r);
bool Rule_HT_SBJS(AfterSaveRun& r);

}  // namespace mdlAfterSave

namespace mdlControl {

// Contract progress, receipt and invoice totals, then the contract's project. True when every
// step succeeded; otherwise false with the reason in *why (when given).
bool UpdateJDFK(const QString& table, qint32 contractID, QString* why = nullptr);
// A project's totals and yearly percentages from its contracts.
bool UpdateHTXMB(qint32 projectID, QString* why = nullptr);
// The ten free value columns of a project item from its payment details.
bool UpdateHTFKMX(const QString& parentTable, qint32 ownerID, const QString& childTable, qint32 childID,
                  QString* why = nullptr);
// Receipts and payments of a contract, then payments, cost and profit of its parent contract.
bool UpdateHTLR(const QString& parentTable, qint32 contractID, const QString& childTable, qint32 childID,
                QString* why = nullptr);

// Hands UpdateHTLR to the final approval of contract payments (the program does it at start).
void InstallContractTotalsUpdater();
// Hands UpdateHTLR to the input dialog's 执行 of a contract payment (the program does it at start).
void InstallContractExecUpdater();

}  // namespace mdlControl
