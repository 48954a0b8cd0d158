#pragma once
// A member's running totals after rows that make them up were written outside a record save
// (the import of member payments or member consumption bills): balance TotalJE, points TotalJF,
// consumption TotalXF, consumption from the stored-value card TotalXFCZK, then grade and
// discount by the points.
//
// The figures are those of the member rule that every save of a payment, a member bill or a
// venue payment runs (mdlAfterSave::Rule_Member), computed by that rule: whichever way a
// member's rows changed last, the member shows the same totals.
#include <QtGlobal>
#include <functional>

class QString;

namespace mdlJxc {

using MemberNotify = std::function<void(const QString& message)>;

// Recomputes the totals of member lMemberID when sTable (any letter case) is "mem_pay",
// "jxc_iock" or "hotel_sfb"; any other name changes nothing and answers true. Runs in the
// caller's transaction as a savepoint of its own (in one of its own without one): when a sum or
// an update fails, nothing of it is kept, so the totals stay as they were, and the failure is
// logged and told to notify (the bill notifier of grid/MtlNotifier.h when none is given). A
// member ID that no member has changes nothing. The progress display is switched off in any
// case.
bool UpdateMemTotal(const QString& sTable, qint32 lMemberID, const MemberNotify& notify = {});

// Makes UpdateMemTotal the member totals that the import of detail rows brings up to date.
void InstallMemberTotals();

}  // namespace mdlJxc
