#pragma once
// Queries on the current data file (gSys.DB) for procedures with an error trap: no data file
// or a failed query raises, and the trap logs the engine's message with the statement.
#include <QString>

#include "common/ErrorTrap.h"
#include "platform/db/DataLink.h"
#include "platform/db/DbRaise.h"
#include "platform/db/Recordset.h"
#include "system/SysGlobals.h"

inline RecordsetPtr OpenCurrentOrRaise(const QString& sql) {
  if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("对象变量或 With 块变量未设置"));
  return OpenRsOrRaise(*gSys.DB, sql);
}
