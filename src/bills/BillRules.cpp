#include "bills/BillRules.h"

#include "bills/clsOrder.h"
#include "bills/mdlJxcOrder.h"
#include "bills/mdlJxcTables.h"
#include "common/ErrorTrap.h"
#include "common/VbErrors.h"
#include "lists/mdlCode.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "system/SysGlobals.h"

namespace mdlJxc {

namespace {

// The bill's header loaded into o; raises when the header table cannot be read.
RecordsetPtr billRulesLoad(const OrderRef& bill, clsOrder& o) {
  o.SetOrderType(bill.OrderType);
  o.Code = bill.Code;
  // TODO(kinds): mdlJxc::GetOrderInfo replaces this once it is in mdlJxc.
  const QString table = GetOrderTable(bill.OrderType);
  if (table.isEmpty() || !gSys.DB) return nullptr;
  RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" where OrderType =") +
                                    QString::number(bill.OrderType) + QStringLiteral(" And Code =") + SqlStr(bill.Code));
  if (!rs) RaiseError(VbErr::AdoFailed, gSys.DB->LastError(), QStringLiteral("mdlJXC"));
  if (!HasRow(rs.get())) return nullptr;
  o.Serial(true, rs.get());
  return rs;
}

}  // namespace

RecordsetPtr BillRules::GetOrderInfo(const OrderRef& bill) {
  clsOrder o;
  return billRulesLoad(bill, o);
}

void BillRules::UpdateCrmInfoByOrder(const OrderRef& bill) {
  clsOrder o;
  if (!billRulesLoad(bill, o)) return;
  QString message;
  if (!mdlJxc::UpdateCrmInfoByOrder(o, [&](const QString& m) { message = m; }))
    RaiseError(VbErr::AdoFailed, message, QStringLiteral("mdlJXC"));
}

void InstallBillRules() {
  mdlBillLink::SetBillRules(std::make_shared<BillRules>());
  // Bill codes are numbered in the header table of their kind.
  mdlSystem::OrderTableResolver() = [](qint32 kind) { return GetOrderTable(kind); };
}

}  // namespace mdlJxc
