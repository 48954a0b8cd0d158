// After-save rules of contract approval, review, change, archive and document lists.
#include "fields/mdlAfterSave.h"

namespace mdlAfterSave {

bool Rule_OA_AUTH(AfterSaveRun&) { return true; }
bool Rule_HT_SCS(AfterSaveRun&) { return true; }
bool Rule_HT_CBG(AfterSaveRun&) { return true; }
bool Rule_HT_GD(AfterSaveRun&) { return true; }
bool Rule_HT_ZLZW(AfterSaveRun&) { return true; }
bool Rule_HT_SBZL(AfterSaveRun&) { return true; }

}  // namespace mdlAfterSave
