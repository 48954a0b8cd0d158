// Field key, validation and focus rules of the record input dialog.
#include "fields/mdlFieldEvents.h"
#include "records/dlgInputEx.h"

void dlgInputEx::mCtrlItems_KeyPress(ControlItem* item, FieldKeyPressArgs& args) {
  Q_UNUSED(item);
  Q_UNUSED(args);
}

void dlgInputEx::mCtrlItems_Validate(ControlItem* item, FieldCancelArgs& args) {
  Q_UNUSED(item);
  Q_UNUSED(args);
}

// Hands the focus change to the shared field code together with the dialog's whole control
// collection; parm starts at 0 on each call and is not read afterwards.
void dlgInputEx::mCtrlItems_GotFocus(ControlItem* item) {
  qint32 parm = 0;
  mdlControl::CtrlItems_GotFocus(mCtrlItems, item, parm);
}

void dlgInputEx::mCtrlItems_KeyUp(ControlItem* item, FieldKeyArgs& args) {
  Q_UNUSED(item);
  Q_UNUSED(args);
}
