#include "bills/mdlJxcTables.h"

#include "reports/mdlBillPrint.h"

namespace mdlJxc {

// The map is the one the bill prints use, which sit below the bill rules.
QString GetOrderTable(qint32 orderType) { return mdlRpt::GetOrderTable(orderType); }

QString GetOrderDetailTable(qint32 orderType) { return mdlRpt::GetOrderDetailTable(orderType); }

}  // namespace mdlJxc
