/*
 * Defines the Query step, which the constructor runs right after buildWidgets.
 */
#include "bills/dlgFindOrder.h"

void dlgFindOrder::QuerySetUp() {}
