#include "system/SysSetting.h"

SysSettings gSet;

void ResetSysSettings() { gSet = SysSettings{}; }
