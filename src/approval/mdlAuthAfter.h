#pragma once
// What a final approval sets going in the tables that depend on the approved record, by its
// document type: asset quantities and amounts, asset detail rows moved to their new state,
// warehouse and place, the payment totals of a contract; stock orders and stock bills are
// marked audited. Runs inside the approval step's transaction and shows nothing.
#include <QString>
#include <QtGlobal>
#include <functional>

namespace mdlDoc {

// Document types with content checks (mdlAuthCheck.h) or updates of their own.
namespace AuthDocType {
inline constexpr qint32 AssetRecord = 5101;
inline constexpr qint32 AssetValueChange = 5105;
inline constexpr qint32 AssetAttachments = 5106;
inline constexpr qint32 AssetRegistration = 5301;
inline constexpr qint32 AssetTransfer = 5302;
inline constexpr qint32 AssetIssue = 5303;
inline constexpr qint32 ContractPayment = 4249;
}  // namespace AuthDocType

// True when every update ran; false after a logged error (the caller then keeps nothing).
bool SaveAuthInfoOneAfter(qint32 DBID, const QString& TableName, qint32 ID);

// The contract totals after a payment (parent table, contract ID, payment table, payment ID);
// true when they were recomputed. The contract rules install it; without one, a payment's
// approval changes no totals.
using ContractTotalsUpdater = std::function<bool(const QString&, qint32, const QString&, qint32)>;
void SetContractTotalsUpdater(ContractTotalsUpdater updater);

// The contract totals an executed payment (the input dialog's 执行 on HT_FKB) recomputes, with
// the engine's reason in *why on failure. The contract rules install it at start-up; without
// one nothing is recomputed.
using ContractExecUpdater = std::function<bool(const QString& parentTable, qint32 contractID,
                                               const QString& childTable, qint32 childID, QString* why)>;
void SetContractExecUpdater(ContractExecUpdater updater);
const ContractExecUpdater& ContractExecUpdaterFn();

// The IDs of a comma list of detail rows ("12,15", ",12,15"): empty items are passed over;
// false when an item is not a whole number.
bool ParseIDList(const QString& list, QList<qint64>* ids);

}  // namespace mdlDoc
