#pragma once
// Numbers as the bill window reads them from what a user typed or a cell shows: the one reader
// of typed numbers lives with the line rules.
#include "bills/OrderLineCalc.h"
