#pragma once
// After-save rules of the equipment module: repairs, fuel, accidents, maintenance, issue and
// lending, transfers and their approval, running statistics, cost allocation, depreciation,
// summaries and handovers, and the cost booking they call. Each rule follows the frame of
// mdlAfterSave (first failure ends the run and is reported; the caller rolls its save back).
#include <QString>
#include <QtGlobal>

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

}  // namespace mdlAfterSave

namespace mdlControl {

// Books the cost carried by a saved equipment row into the equipment cost table. True when
// every step succeeded; otherwise false with the reason in *why (when given).
bool EquipADDFYMX(const QString& table, qint32 id, QString* why = nullptr);

}  // namespace mdlControl
