#pragma once
// The after-save rules of the equipment tables: after a repair, maintenance, fuel, accident,
// lending, transfer, approval, running-statistics, cost, bill-summary or handover row has been
// written, the equipment item, its cost ledger (Equip_FY) or the related records are brought up
// to date from the current contents of the database.
//
// The rules run inside the transaction of the save that called them. A statement that fails
// ends the rule with false and the reason in `why`, so that the caller rolls the save back; no
// rule shows anything. A rule that finds nothing to work on (no child rows, a delete from a
// property page passing ID 0) changes nothing and succeeds.
#include <QString>
#include <QtGlobal>

class ControlItems;
class DataLink;

namespace mdlAfterSaveEquip {

// What a rule is given: the field panel of the input dialog (none after a property-page
// delete), the table name as the caller has it, the owner id (the item or bill the saved row
// belongs to) and the saved row's ID (0 when the caller has none).
struct EquipSaveArgs {
  ControlItems* ctrls = nullptr;
  QString table;
  qint32 objID = 0;
  qint32 id = 0;
};

// The value EQUIP_LSM writes into CWFlag of the bills a summary lists.
inline constexpr int kSummarisedFlag = 1;

// True for the upper-cased table names that have an equipment rule.
bool IsEquipTrigger(const QString& upperTable);

// Runs the equipment rule of a.table (compared upper-cased). True when it ran through or the
// name has no equipment rule; false, with the reason in why, when a statement failed.
bool ProcEquipAfterSave(DataLink& db, const EquipSaveArgs& a, QString& why);

// The single rules, for the dispatcher's registry.
bool EquipDbAuth(DataLink& db, const EquipSaveArgs& a, QString& why);
bool EquipWX(DataLink& db, const EquipSaveArgs& a, QString& why);
bool EquipRY(DataLink& db, const EquipSaveArgs& a, QString& why);
bool EquipSG(DataLink& db, const EquipSaveArgs& a, QString& why);
bool EquipBY(DataLink& db, const EquipSaveArgs& a, QString& why);
bool EquipIO(DataLink& db, const EquipSaveArgs& a, QString& why);
bool EquipDBGL(DataLink& db, const EquipSaveArgs& a, QString& why);
bool EquipDays(DataLink& db, const EquipSaveArgs& a, QString& why);
bool EquipFYM(DataLink& db, const EquipSaveArgs& a, QString& why);
bool EquipZJDetail(DataLink& db, const EquipSaveArgs& a, QString& why);
bool EquipLSM(DataLink& db, const EquipSaveArgs& a, QString& why);
bool EquipZCJJ(DataLink& db, const EquipSaveArgs& a, QString& why);

// The equipment cost ledger. For a saved repair, fuel, daily-use, accident or depreciation row
// (strTable "EQUIP_WX", "EQUIP_RY", "EQUIP_DAYS", "EQUIP_SG", "EQUIP_ZJDETAIL" in any case)
// adds or overwrites the one Equip_FY row that belongs to it; for a cost allocation
// ("EQUIP_FYM") spreads its amounts in equal shares over its Equip_FY rows (PID = lID). Any
// other name, a missing source row or an allocation without cost rows books nothing. False,
// with why, when a statement failed.
bool EquipADDFYMX(DataLink& db, const QString& strTable, qint32 lID, QString& why);

// After source rows were deleted (the rules are then called with ID 0): drops the cost rows of
// the item whose source row of that table no longer exists, and for depreciation recomputes
// the item's SumZJVal. Nothing for other tables.
bool EquipDropOrphanCosts(DataLink& db, const QString& strTable, qint32 equipID, QString& why);

// EquipMent.SumZJVal of the item: the sum of CurMonthZJVal of its Equip_ZJDetail rows.
bool UpdateEquipSumZJF(DataLink& db, qint32 equipID, QString& why);

}  // namespace mdlAfterSaveEquip
