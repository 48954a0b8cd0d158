#pragma once
// For code under an error trap: a failed query or statement raises AdoError::Failed (the
// engine refused) with the link's LastError, message and statement, as its description.
#include <QString>

#include "common/ErrorTrap.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"

inline RecordsetPtr OpenRsOrRaise(DataLink& db, const QString& sql) {
  RecordsetPtr rs = db.OpenRs(sql);
  if (!rs) RaiseError(AdoError::Failed, db.LastError());
  return rs;
}

inline void ExecuteOrRaise(DataLink& db, const QString& sql) {
  if (!db.Execute(sql)) RaiseError(AdoError::Failed, db.LastError());
}
