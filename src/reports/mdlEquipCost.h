#pragma once
// The equipment cost analysis, the depreciation sum, the asset bill summary, the asset
// register and the placeholder rows of the user operation statistics.
#include <QString>
#include <QtGlobal>

#include "platform/db/Recordset.h"

class FlexGrid;

namespace mdlRpt {

// Running hours, income and costs of every equipment for the period (both days included),
// written into EquipMent (every equipment starts from 0) and the equipment with an income
// shown with balance and balance rate. On failure nothing is kept, rs is empty and the user
// is told. True when it ran.
bool AnlySBTJ(RecordsetPtr& rs, FlexGrid* grid, const QString& sStart, const QString& sEnd, const QString& sCondition);
// EquipMent.SumZJVal = the equipment's depreciation so far.
bool UpdateEquipSumZJF(qint32 lObjID);

// One Equip_LSM summary row for the selected bills, written with its sums, and its own ID as
// the serial code given to the row and the bills. Empty when nothing was summed or it failed.
QString SummarizeAssetBills(qint32 lGridType, const QString& sSource, const QString& sBillTable, const QString& sIDList);

// The register of fixed assets ("固定资产") or stock materials: completed movements of the
// period with running balances (one over all rows for fixed assets, per item otherwise), in
// the connection's own work table. True when it ran; on failure rs is empty.
bool AnlyEquipIO(RecordsetPtr& rs, FlexGrid* grid, const QString& sStart, const QString& sEnd, const QString& sKind,
                 const QString& sCondition, bool bSubTotal, bool bTotal);

// One placeholder log row for every user without a log row in the month. Months outside 1 to
// 12 are refused.
bool InitUserOper(qint32 lYear, qint32 lMonth, const QString& unused = {});
void ProcDocReportNoOp(const QString&, const QString&);

// The condition of the panel as a further "and" part of a WHERE clause ("" when empty).
QString AndCondition(const QString& sCondition);

}  // namespace mdlRpt
