#pragma once
// The layout tables of the system configuration file: the one-time copy at start-up and the
// recordset copy helpers.
namespace mdlSystem {
void DBSysInit();
}  // namespace mdlSystem
