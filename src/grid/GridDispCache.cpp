#include "grid/GridDispCache.h"

namespace mdlGridEx {
void InitGridDispFromDB() {}
}  // namespace mdlGridEx
