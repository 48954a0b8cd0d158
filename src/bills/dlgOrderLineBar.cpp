// The line toolbar, the bill's attachments and the goods picture.
#include "bills/dlgOrder.h"

void dlgOrder::LineBarSetUp() {}
