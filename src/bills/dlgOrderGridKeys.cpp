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
    if (model_->TakesFeeLines())
      model_->ProcAddDelFee(2);
    else if (model_->TakesGoodsLines())
      model_->ProcAddDelMtl(2);
  });
}
