/*
 * Defines the Cmds step, which the constructor runs after BuildSetUp.
 */
#include "bills/dlgFindOrder.h"

void dlgFindOrder::CmdsSetUp() {}
