/*
 * Defines the Print step, the last one the constructor runs.
 */
#include "bills/dlgFindOrder.h"

void dlgFindOrder::PrintSetUp() {}
