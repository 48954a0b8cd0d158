/*
 * Defines the Panel step, which the constructor runs after QuerySetUp.
 */
#include "bills/dlgFindOrder.h"

void dlgFindOrder::PanelSetUp() {}
