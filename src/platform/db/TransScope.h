#pragma once
// One transaction around a block of writes.
//
//   TransScope t(db);
//   if (!t.Active()) return ...;        // or t.RaiseIfNotActive(source) under an error trap
//   ... writes ...
//   if (!t.Commit()) return ...;        // or t.CommitOrRaise(source)
//
// Whatever leaves the block before Commit (an early return, an exception) rolls the
// transaction back in the destructor, so nothing is half saved. Scopes nest as the link's
// transactions do (an inner scope is a savepoint). A failed begin or commit raises one error
// number, kFailed, with the link's LastError as its description.
#include <QString>

#include "platform/db/Recordset.h"

class DataLink;

class TransScope {
 public:
  static constexpr int kFailed = AdoError::Failed;

  explicit TransScope(DataLink& db);
  explicit TransScope(DataLink* db) : TransScope(*db) {}
  // A scope over one state of the data (DataLink::BeginSnapshot), for reads that must agree.
  struct Snapshot {};
  TransScope(DataLink& db, Snapshot);
  ~TransScope();
  TransScope(const TransScope&) = delete;
  TransScope& operator=(const TransScope&) = delete;

  // True from a successful begin until Commit.
  bool Active() const { return active_; }
  // False when the scope is not active or the commit failed (the link then has rolled the
  // whole transaction back; LastError says why). Nothing is open afterwards either way.
  bool Commit();

  // For code under an error trap.
  void RaiseIfNotActive(const QString& source = {}) const;
  void CommitOrRaise(const QString& source = {});

 private:
  DataLink& db_;
  bool active_ = false;
};
