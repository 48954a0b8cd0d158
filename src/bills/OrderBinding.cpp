// The header field panel of the bill: the header shown in it and taken back from it.
#include "bills/OrderModel.h"
#include "bills/mdlJxcPanel.h"

namespace mdlJxc {

void OrderModel::LoadControls() {
  if (mcOrder) LoadOrderToControls(view_.CtrlItems(), mcOrder.get());
}

bool OrderModel::SaveControls(clsOrder& cOrder) {
  return SaveControlsToOrder(view_.CtrlItems(), &cOrder, [this](const QString& m) { Tell(m); });
}

}  // namespace mdlJxc
