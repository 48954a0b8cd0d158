// After-save rules of the equipment module.
#include "fields/mdlAfterSaveEquip.h"

#include "fields/mdlAfterSave.h"

namespace mdlAfterSave {

// These rules report success at once: the run they are handed is neither read nor changed and no
// statement is issued, so none of them stops an equipment save.
bool Rule_EQUIP_DBAUTH(AfterSaveRun&) { return true; }
bool Rule_EQUIP_WX(AfterSaveRun&) { return true; }
bool Rule_EQUIP_RY(AfterSaveRun&) { return true; }
bool Rule_EQUIP_SG(AfterSaveRun&) { return true; }
bool Rule_EQUIP_BY(AfterSaveRun&) { return true; }
bool Rule_EQUIP_IO(AfterSaveRun&) { return true; }
bool Rule_EQUIP_DBGL(AfterSaveRun&) { return true; }
bool Rule_EQUIP_DAYS(AfterSaveRun&) { return true; }
bool Rule_EQUIP_FYM(AfterSaveRun&) { return true; }
bool Rule_EQUIP_ZJDETAIL(AfterSaveRun&) { return true; }
bool Rule_EQUIP_LSM(AfterSaveRun&) { return true; }
bool Rule_EQUIP_ZCJJ(AfterSaveRun&) { return true; }

}  // namespace mdlAfterSave

namespace mdlControl {

// Returns true without reading its arguments and leaves the caller's reason text as it was.
bool EquipADDFYMX(const QString&, qint32, QString*) { return true; }

}  // namespace mdlControl
