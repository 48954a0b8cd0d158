// Reference commands (lines taken from other bills) and automatic batch numbers.
#include "bills/dlgOrder.h"

void dlgOrder::RefsSetUp() {}
