// The header fields' Enter lookups and the goods, amount and money fields of the header.
#include "bills/dlgOrder.h"

void dlgOrder::HeaderKeysSetUp() {}
