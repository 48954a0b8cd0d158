#pragma once
// One designer edit as one transaction: the body returns false when a statement was refused
// (the link's LastError then says why) or raises; either way nothing of it stays, and the
// result carries the reason.
#include "common/ErrorTrap.h"
#include "design/mdlLayoutStore.h"
#include "platform/db/DataLink.h"
#include "platform/db/TransScope.h"

namespace mdlDesign {

template <class Body>
StoreResult StoreInTrans(DataLink& db, Body&& body) {
  TransScope trans(db);
  if (!trans.Active()) return StoreResult{false, db.LastError(), 0};
  StoreResult r;
  CaughtError err;
  bool ok = false;
  if (!TryRun([&] { ok = body(r); }, &err)) return StoreResult{false, err.description, 0};
  if (!ok) return StoreResult{false, db.LastError(), 0};
  if (!trans.Commit()) return StoreResult{false, db.LastError(), 0};
  return r;
}

}  // namespace mdlDesign
