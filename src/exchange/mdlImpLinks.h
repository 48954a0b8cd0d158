#pragma once
// What the import of detail rows asks of the layers above it once its rows are in: the running
// totals of a member who received payments or consumption bills (the bill rules install it).
// Until one is installed nothing is recomputed.
#include <QtGlobal>
#include <functional>

namespace mdlImp {

// Recomputes one member's totals; false when that failed (the hook has told the user).
using MemberTotalsFn = std::function<bool(qint32 memberID)>;

// An empty function removes the installed one.
void SetMemberTotalsHook(MemberTotalsFn fn);
// Runs the installed hook; true when none is installed.
bool UpdateMemberTotals(qint32 memberID);

}  // namespace mdlImp
