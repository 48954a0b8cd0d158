// The header field panel of the bill: the header shown in it and taken back from it.
#include <QComboBox>

#include "bills/OrderModel.h"
#include "bills/mdlJxcPanel.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "fields/mdlFieldEvents.h"
#include "system/SysSetting.h"

namespace mdlJxc {

void OrderModel::LoadControls() {
  if (mcOrder) LoadOrderToControls(view_.CtrlItems(), mcOrder.get());
}

void OrderModel::ShowDefaultWarehouse() {
  ControlItems* items = view_.CtrlItems();
  if (!items || gSet.DftCK.isEmpty()) return;
  for (const char* name : {"InCK", "OutCK"}) {
    ControlItem* item = items->GetItem(QLatin1String(name));
    if (!item || !item->cmbBox || !item->Text().isEmpty()) continue;
    // The list is filled first, as the field's first focus fills it: a pick-only list shown
    // with a text it has not loaded yet loses that text, and a warehouse the user may not use
    // is not in the list at all.
    qint32 parm = 0;
    mdlControl::CtrlItems_GotFocus(items, item, parm);
    if (item->cmbBox->findText(gSet.DftCK) >= 0) item->SetText(gSet.DftCK);
  }
}

bool OrderModel::SaveControls(clsOrder& cOrder) {
  return SaveControlsToOrder(view_.CtrlItems(), &cOrder, [this](const QString& m) { Tell(m); });
}

}  // namespace mdlJxc
