// Save-side field rules of the record input dialog.
#include "records/dlgInputEx.h"

void dlgInputEx::SaveSerialControl(Recordset* rs) { Q_UNUSED(rs); }
