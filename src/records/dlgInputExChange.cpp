// Field change rules of the record input dialog.
#include "records/dlgInputEx.h"

void dlgInputEx::mCtrlItems_Change(ControlItem* item) {
  Q_UNUSED(item);
  if (!mbElcInit) return;
  mbChanged = true;
}

void dlgInputEx::GridCalcField(ControlItems* ctrls, FlexGrid* Grid) {
  Q_UNUSED(ctrls);
  Q_UNUSED(Grid);
}
