#pragma once
// A member's running totals after a venue checkout: stored value paid in, money spent, money
// spent from the stored-value card, the balance, the points, and the grade and discount that
// follow the points. Every figure is recomputed from all of the member's payments and bills,
// so the operation may run any number of times.
#include <QString>

#include "bills/mdlJxcOrder.h"

namespace mdlHotel {

// Recomputes the totals of the member with code sMemberCode (the first of that code) when
// sTable is "mem_pay", "jxc_iock" or "hotel_sfb" in any letter case; any other name, or a code
// no member has, changes nothing and answers true. Goods bills and top-ups count by the
// member's ID, venue payments by its code. Runs in the caller's transaction as a savepoint of
// its own and never commits: when a sum or an update fails nothing of it is kept, the totals
// stay as they were, the failure is logged and told to `notify`, and the answer is false.
bool SaveMemTotal(const QString& sTable, const QString& sMemberCode, const mdlJxc::OrderNotify& notify = {});

}  // namespace mdlHotel
