/*
 * Fills a bill window's reference command by a switch on the bill kind, and moves header values
 * between panel and clsOrder through TryRun, whose caught errors are dropped here.
 */
#include "bills/mdlJxcPanel.h"

#include "bills/clsOrder.h"
#include "common/ErrorTrap.h"

namespace mdlJxc {

bool GetRelOperCaption(qint32 orderType, QString& caption) {
  switch (orderType) {
    // A caption does not imply an offer: kind 1 gets its text yet answers false.
    case 1: caption = QStringLiteral("引用相关订单"); return false;
    case 2:
    case 48: caption = QStringLiteral("引用销售报价单"); return true;
    case 4:
    case 5: caption = QStringLiteral("引用物资需求单"); return false;
    case 7: caption = QStringLiteral("引用以往物资需求单"); return false;
    case 31: caption = QStringLiteral("引用采购订单"); return true;
    case 33:
    case 71:
    case 101: caption = QStringLiteral("引用采购收货单"); return true;
    case 41: caption = QStringLiteral("引用销售订单"); return true;
    case 42:
    case 81: caption = QStringLiteral("引用销售出库单"); return true;
    case 45: caption = QStringLiteral("引用代销单"); return true;
    // Answers true without writing, so the caller's caption stays.
    case 51: return true;
    default: return false;
  }
}

void LoadOrderToControls(ControlItems* items, clsOrder* cOrder) {
  if (!items || !cOrder) return;
  CaughtError ignored;
  TryRun([&] { cOrder->SerilaControl(true, items); }, &ignored);
}

bool SaveControlsToOrder(ControlItems* items, clsOrder* cOrder, const std::function<void(const QString&)>& notify) {
  if (!items || !cOrder) return false;
  // Remains false if SaveControls raises, so a caught error looks like a refusal to the caller.
  bool ok = false;
  CaughtError ignored;
  TryRun([&] { ok = cOrder->SaveControls(items, notify); }, &ignored);
  return ok;
}

}  // namespace mdlJxc
