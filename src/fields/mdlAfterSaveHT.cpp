// After-save rules of the contract module.
#include "fields/mdlAfterSaveHT.h"

#include "fields/mdlAfterSave.h"

namespace mdlAfterSave {

// Each rule here returns true without looking at the run, so a save of these tables passes this
// stage unchanged and without a failure to report.
bool Rule_HT_XMB(AfterSaveRun&) { return true; }
bool Rule_HT_FJ_YZSP(AfterSaveRun&) { return true; }
bool Rule_HTB(AfterSaveRun&) { return true; }
bool Rule_HT_YJS(AfterSaveRun&) { return true; }
bool Rule_HT_SFJH(AfterSaveRun&) { return true; }
bool Rule_HT_COST(AfterSaveRun&) { return true; }
bool Rule_HT_PRODUCT(AfterSaveRun&) { return true; }

bool Rule_HT_FPGL(AfterSaveRun&) { return true; }
bool Rule_HT_SFB(AfterSaveRun&) { return true; }
bool Rule_HT_SKB_FKB(AfterSaveRun&) { return true; }
bool Rule_HT_FKMX(AfterSaveRun&) { return true; }
bool Rule_HT_CLGY(AfterSaveRun&) { return true; }
bool Rule_HT_JSGL(AfterSaveRun&) { return true; }
bool Rule_HT_CBF(AfterSaveRun&) { return true; }
bool Rule_HT_JDGL(AfterSaveRun&) { return true; }
bool Rule_HT_XMJS(AfterSaveRun&) { return true; }
bool Rule_HT_SBJS(AfterSaveRun&) { return true; }

}  // namespace mdlAfterSave

namespace mdlControl {

// These four return true and ignore their arguments. The contract rules call them as statements
// and drop the result, so a false returned from here would not stop a rule; only a raised error
// would.
bool UpdateJDFK(const QString&, qint32, QString*) { return true; }
bool UpdateHTXMB(qint32, QString*) { return true; }
bool UpdateHTFKMX(const QString&, qint32, const QString&, qint32, QString*) { return true; }
bool UpdateHTLR(const QString&, qint32, const QString&, qint32, QString*) { return true; }

}  // namespace mdlControl
