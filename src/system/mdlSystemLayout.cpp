#include "system/mdlSystemLayout.h"

namespace mdlSystem {
void DBSysInit() {}
}  // namespace mdlSystem
