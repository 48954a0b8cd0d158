#pragma once
// Checks the bill operations run before they change a stored bill: whether a later bill refers
// to it (then it may not be changed, deleted or voided), and whether stock bills were entered
// after it while cost prices are averaged (then the user is told the costs will be recomputed).
//
// They only read, inside or outside the caller's transaction.
#include <QString>

#include "bills/mdlJxcOrder.h"
#include "bills/mdlJxcTables.h"

class clsOrder;

namespace mdlJxc {

// Whether a later bill refers to the bill by its code: for kinds 31 and 41 a receipt or
// payment line settling it (sMsg names that bill, nothing more), for every kind a live stock
// line made from it (sMsg names the first such bill, a carriage return and the advice to
// delete it first). Failed when a query failed (written to the error log; sMsg says so): the
// bill counts as referenced, so the operation is refused rather than let through unchecked.
Stored IsHasYYEx(const clsOrder& cOrder, QString& sMsg);
// True when the bill is referenced or the check failed: the operation must stop.
bool IsHasYY(const clsOrder& cOrder, QString& sMsg);

// For saving an edited bill or deleting one (voiding true: voiding it): true when the bill may
// be changed; otherwise the refusal ("该单据已被引用，无法修改或删除！" or "…无法作废！", a
// carriage return and what IsHasYY found) goes to notify and the answer is false.
bool CheckOrderNotReferenced(const clsOrder& cOrder, bool voiding, const OrderNotify& notify);

// For a stock-in bill (InOutType 1, not kind 1) while GoodsPriceCalcType is above 0: true when
// JXC_IOCK holds a bill with a higher ID; sMsg then names the first one and says the cost
// prices will be recomputed. A failed query is logged and answers false: the warning is only
// information.
bool IsHasNextOrder(const clsOrder& cOrder, QString& sMsg);

}  // namespace mdlJxc
