#pragma once
// After-save rules of the equipment module: repairs, fuel, accidents, maintenance, issue and
// lending, transfers and their approval, running statistics, cost allocation, depreciation,
// summaries and handovers, and the cost booking they call. Each rule follows the frame of
// mdlAfterSave (first failure ends the run and is reported; the caller rolls its save back).
// A rule that finds nothing to work on (no child rows, a delete from a property page passing
// ID 0) changes nothing and succeeds.
#include <QString>
#include <QtGlobal>

class DataLink;

namespace mdlAfterSave {

class AfterSaveRun;

bool Rule_EQUIP_DBAUTH(AfterSaveRun& r);
bool Rule_EQUIP_WX(AfterSaveRun& r);
bool Rule_EQUIP_RY(AfterSaveRun& r);
bool Rule_EQUIP_SG(AfterSaveRun& r);
bool Rule_EQUIP_BY(AfterSaveRun& r);
bool Rule_EQUIP_IO(AfterSaveRun& r);
bool Rule_EQUIP_DBGL(AfterSaveRun& r);
bool Rule_EQUIP_DAYS(AfterSaveRun& r);
bool Rule_EQUIP_FYM(AfterSaveRun& r);
bool Rule_EQUIP_ZJDETAIL(AfterSaveRun& r);
bool Rule_EQUIP_LSM(AfterSaveRun& r);
bool Rule_EQUIP_ZCJJ(AfterSaveRun& r);

// The value EQUIP_LSM writes into CWFlag of the bills a summary lists.
inline constexpr int kSummarisedFlag = 1;

}  // namespace mdlAfterSave

namespace mdlControl {

// Books the cost carried by a saved equipment row into the equipment cost table Equip_FY. For a
// repair, fuel, daily-use, accident or depreciation row (table "EQUIP_WX", "EQUIP_RY",
// "EQUIP_DAYS", "EQUIP_SG", "EQUIP_ZJDETAIL" in any case) it adds or overwrites the one cost row
// that belongs to that row; for a cost allocation ("EQUIP_FYM") it spreads the allocation's
// amounts in equal shares over its cost rows (PID = id). Any other name, a missing source row
// or an allocation without cost rows books nothing. True when every step succeeded; otherwise
// false with the reason in *why (when given). The first form works on gSys.DB.
bool EquipADDFYMX(const QString& table, qint32 id, QString* why = nullptr);
bool EquipADDFYMX(DataLink& db, const QString& table, qint32 id, QString* why = nullptr);
// The same on a run of the after-save rules (its database, its first failure), for the rules
// that end in a cost booking.
bool EquipBookCost(mdlAfterSave::AfterSaveRun& r, const QString& table, qint32 id);

// After source rows were deleted (the rules are then called with ID 0): drops the cost rows of
// the item whose source row of that table no longer exists, and after depreciation rows
// recomputes the item's SumZJVal. Nothing for other tables.
bool EquipDropOrphanCosts(mdlAfterSave::AfterSaveRun& r, const QString& table, qint32 equipID);

// EquipMent.SumZJVal of the item: the sum of CurMonthZJVal of its Equip_ZJDetail rows.
bool UpdateEquipSumZJF(DataLink& db, qint32 equipID, QString* why = nullptr);

}  // namespace mdlControl
