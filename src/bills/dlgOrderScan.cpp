/*
 * Defines the ScanSetUp step of dlgOrder, which takes no arguments.
 */
#include "bills/dlgOrder.h"

void dlgOrder::ScanSetUp() {}
