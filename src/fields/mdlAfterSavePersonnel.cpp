// After-save rules of personnel, customer and vendor summaries.
#include "fields/mdlAfterSave.h"

namespace mdlAfterSave {

bool Rule_RS_DDGL(AfterSaveRun&) { return true; }
bool Rule_RS_KQB(AfterSaveRun&) { return true; }
bool Rule_RS_DAIO(AfterSaveRun&) { return true; }
bool Rule_CRM_NOTE(AfterSaveRun&) { return true; }
bool Rule_CRM_SALEBY(AfterSaveRun&) { return true; }
bool Rule_CRM_SALEBY2(AfterSaveRun&) { return true; }
bool Rule_VEN_GRADE(AfterSaveRun&) { return true; }

}  // namespace mdlAfterSave
