#pragma once
// Version numbers of the system configuration file.
#include <QtGlobal>
#include <memory>

class DataLink;

namespace mdlSystem {
// The highest DBInfo.DBSysVer (structure version); 0 when it cannot be read.
qint32 GetCfgSysVer(const std::shared_ptr<DataLink>& db);
// The highest SysVer.ValueF (content version); 0 when it cannot be read.
qint32 GetCfgVer(const std::shared_ptr<DataLink>& db);
}  // namespace mdlSystem
