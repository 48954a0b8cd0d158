#include "reports/mdlRptAnly.h"
