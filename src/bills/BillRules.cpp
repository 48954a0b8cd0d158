#include "bills/BillRules.h"

#include "attach/mdlProp.h"
#include "bills/clsOrder.h"
#include "bills/mdlJxcOrder.h"
#include "bills/mdlJxcTables.h"
#include "common/ErrorTrap.h"
#include "common/VbErrors.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "system/SysGlobals.h"

namespace mdlJxc {

namespace {

// The bill's header loaded into o; raises when the header table cannot be read.
RecordsetPtr billRulesLoad(const OrderRef& bill, clsOrder& o) {
  o.SetOrderType(bill.OrderType);
  o.Code = bill.Code;
  RecordsetPtr rs;
  if (mdlJxc::GetOrderInfo(o, bill.OrderType, rs) == Stored::Failed)
    RaiseError(VbErr::AdoFailed, QStringLiteral("单据[%1]读取失败").arg(bill.Code), QStringLiteral("mdlJXC"));
  return rs && HasRow(rs.get()) ? rs : nullptr;
}

}  // namespace

RecordsetPtr BillRules::GetOrderInfo(const OrderRef& bill) {
  // The page's row of the bill: read as the page's own query reads it, so that its open
  // amount is the computed one at once.
  const QString table = GetOrderTable(bill.OrderType);
  if (table.isEmpty() || !IsPlainSqlName(table) || !gSys.DB) {
    clsOrder o;
    return billRulesLoad(bill, o);
  }
  RecordsetPtr rs = gSys.DB->OpenRs(mdlProp::BillRowsSelect(table) + QStringLiteral(" Where OrderType =") +
                                             QString::number(bill.OrderType) + QStringLiteral(" And Code =") + SqlStr(bill.Code));
  if (!rs)
    RaiseError(VbErr::AdoFailed, QStringLiteral("单据[%1]读取失败").arg(bill.Code), QStringLiteral("mdlJXC"));
  return HasRow(rs.get()) ? rs : nullptr;
}

void BillRules::UpdateCrmInfoByOrder(const OrderRef& bill) {
  clsOrder o;
  if (!billRulesLoad(bill, o)) return;
  QString message;
  // In a transaction of its own: the partner's row is held while its bills are summed.
  TransScope t(*gSys.DB);
  if (!t.Active() || !mdlJxc::UpdateCrmInfoByOrder(o, [&](const QString& m) { message = m; }) || !t.Commit())
    RaiseError(VbErr::AdoFailed, message.isEmpty() ? gSys.DB->LastError() : message, QStringLiteral("mdlJXC"));
}

void InstallBillRules() {
  mdlBillLink::SetBillRules(std::make_shared<BillRules>());
  // Bill codes are numbered in the header table of their kind.
  InstallOrderTables();
}

}  // namespace mdlJxc
