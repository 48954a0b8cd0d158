/*
 * Defines the Build step, which the constructor runs after PanelSetUp.
 */
#include "bills/dlgFindOrder.h"

void dlgFindOrder::BuildSetUp() {}
