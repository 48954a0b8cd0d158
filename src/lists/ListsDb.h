#pragma once
// Queries of the list services: a failed query raises the engine's message (with the statement)
// as AdoError::Failed, for the error trap of the calling procedure to log.
#include <QString>

#include "common/ErrorTrap.h"
#include "platform/db/DataLink.h"
#include "platform/db/DbRaise.h"
#include "platform/db/Recordset.h"
#include "system/SysDbRaise.h"

namespace mdlSystem::lists_detail {

inline RecordsetPtr OpenOrRaise(DataLink& db, const QString& sql) { return OpenRsOrRaise(db, sql); }

// On the current data file (gSys.DB).
inline RecordsetPtr OpenOrRaise(const QString& sql) { return OpenCurrentOrRaise(sql); }

inline void ExecOrRaise(DataLink& db, const QString& sql) { ExecuteOrRaise(db, sql); }

}  // namespace mdlSystem::lists_detail
