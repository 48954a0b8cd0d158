/*
 * Keeps one process-wide callback for recomputing a member's totals; setting another replaces it,
 * and without one updates succeed.
 */
#include "exchange/mdlImpLinks.h"

namespace mdlImp {

namespace {
MemberTotalsFn& ImpMemberTotals() {
  static MemberTotalsFn fn;
  return fn;
}
}  // namespace

void SetMemberTotalsHook(MemberTotalsFn fn) { ImpMemberTotals() = std::move(fn); }

bool UpdateMemberTotals(qint32 memberID) { return !ImpMemberTotals() || ImpMemberTotals()(memberID); }

}  // namespace mdlImp
