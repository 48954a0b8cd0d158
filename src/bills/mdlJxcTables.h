#pragma once
// Bill kinds and their tables: the kind (OrderType) alone decides which header table holds a
// bill (one row per bill, named by Code) and which line table holds its lines (by BillCode).
#include <QString>

namespace mdlJxc {

// The header table of a bill kind: JXC_Order below 20, JXC_IOCK from 21 to 59, the production,
// requisition and voucher tables for their kinds, JXC_SFB for every other kind above 60; empty
// for 20 and 60, which have none.
QString GetOrderTable(qint32 orderType);
// The line table of a bill kind; empty for 20, 60 and 4701 (production plans have no lines).
QString GetOrderDetailTable(qint32 orderType);

}  // namespace mdlJxc
