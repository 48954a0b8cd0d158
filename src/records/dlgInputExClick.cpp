// Field click rules of the record input dialog.
#include "records/dlgInputEx.h"

void dlgInputEx::mCtrlItems_Click(ControlItem* item) { Q_UNUSED(item); }
