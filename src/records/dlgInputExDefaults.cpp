// Defaults of a new record in the record input dialog.
#include "records/dlgInputEx.h"

bool dlgInputEx::PreLoadSerialControl() { return true; }
