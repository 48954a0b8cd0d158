// After-save rules of member and customer-stock totals.
#include "fields/mdlAfterSave.h"

namespace mdlAfterSave {

bool Rule_Member(AfterSaveRun&) { return true; }
bool Rule_CRM_STOCK(AfterSaveRun&) { return true; }

}  // namespace mdlAfterSave
