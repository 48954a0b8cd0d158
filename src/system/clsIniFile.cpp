#include "system/clsIniFile.h"
// Implemented with the settings layer.
