// The line grid's pickers, its keys and its row events.
#include "bills/dlgOrder.h"

#include "bills/OrderModel.h"
#include "common/ErrorTrap.h"
#include "platform/ui/FlexGrid.h"
#include "system/SysGlobals.h"

void dlgOrder::GridKeysSetUp() {}

void dlgOrder::grdPage_KeyDownEx(FlexGrid* grid, int keyCode, int /*shift*/) {
  ErrorTrap(QStringLiteral("dlgOrder"), QStringLiteral("grdPage_KeyDownEx"), [&] {
    if (!grid) return;
    // 45 Insert, 40 the down arrow.
    const bool add =
        keyCode == 45 || (keyCode == 40 && grid->Row() == grid->Rows() - 1 && gSet.KeyDownAppend == 1);
    if (!add) return;
    // The fee kinds add a fee line; the production kinds (47xx) hold goods lines, so they add a
    // goods line although their number is above the fee kinds'.
    if (model_->mlngOrderType >= 60 && model_->mlngPropType != mdlJxc::kPropGoods)
      model_->ProcAddDelFee(2);
    else
      model_->ProcAddDelMtl(2);
  });
}
