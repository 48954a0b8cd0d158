// The header fields' pickers and change events, and the header filled from a picked record.
#include "bills/dlgOrder.h"

void dlgOrder::HeaderPickSetUp() {}
