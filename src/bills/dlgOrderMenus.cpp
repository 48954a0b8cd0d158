// The window's menu and command-bar commands and the line grid's context menu.
#include "bills/dlgOrder.h"

void dlgOrder::MenusSetUp() {}
