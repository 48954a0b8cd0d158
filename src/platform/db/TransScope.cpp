/*
 * Ties one DataLink transaction to the object's lifetime through active_, which holds the result
 * of the begin and decides whether the destructor rolls back.
 */
#include "platform/db/TransScope.h"

#include "common/ErrorTrap.h"
#include "platform/db/DataLink.h"

TransScope::TransScope(DataLink& db) : db_(db), active_(db.BeginTrans()) {}

TransScope::TransScope(DataLink& db, Snapshot) : db_(db), active_(db.BeginSnapshot()) {}

TransScope::~TransScope() {
  if (active_) db_.RollbackTrans();
}

bool TransScope::Commit() {
  if (!active_) return false;
  // Cleared before the commit, so a failed CommitTrans is not followed by a second rollback from
  // the destructor.
  active_ = false;
  return db_.CommitTrans();
}

void TransScope::RaiseIfNotActive(const QString& source) const {
  if (!active_) RaiseError(kFailed, db_.LastError(), source);
}

void TransScope::CommitOrRaise(const QString& source) {
  if (!active_) RaiseError(kFailed, db_.LastError(), source);
  if (!Commit()) RaiseError(kFailed, db_.LastError(), source);
}
