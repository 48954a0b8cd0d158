#pragma once
// Grid definitions (GridList/GridDisp) and their process-wide cache.
namespace mdlGridEx {
void InitGridDispFromDB();
}  // namespace mdlGridEx
