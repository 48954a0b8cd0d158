// The start-up initialisation: everything the program needs before a data file is opened.
#include <QDateTime>

#include "common/AppInfo.h"
#include "common/ErrorTrap.h"
#include "common/Paths.h"
#include "common/Vb.h"
#include "platform/os/mdlMachine.h"
#include "system/GridDispLink.h"
#include "system/SoftParm.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlReg.h"
#include "system/mdlSystem.h"
#include "system/mdlSystemLayout.h"

namespace mdlSystem {

void InitSysInfo(const std::function<void()>& settingsRead) {
  ErrorTrap(QStringLiteral("mdlSystem"), QStringLiteral("InitSysInfo"), [&] {
    // 1. Step 4 may replace them by the English words.
    gAuditWord = AuditWords{QStringLiteral("审核"), QStringLiteral("反审")};
    // 2, 3. The settings layer: its key paths, then every option into "Config.ini".
    mdlReg::InitRegKeys(QStringLiteral("SOFTWARE\\Tavrix\\") + AppInfo::ExeName(),
                        QStringLiteral("Postion"), QStringLiteral("Setting"),
                        QStringLiteral("WzdFile"), QStringLiteral("RecentFile"));
    mdlReg::SetSettingIni(AppFile(QStringLiteral("Config.ini")));
    // 4-6. The installation's INI files and the user options.
    InitIniInfo();
    InitDBSetIni();
    LoadSysSetting(0);
    if (settingsRead) settingsRead();
    // 7, 8. The system databases; window positions go to the configuration file from here on.
    InitDbSys();
    mdlReg::SetPostionDB(gDbSys);
    // 9-11. The module's row, its layout tables and the grid definitions.
    mdlSoftParm::InitSoftParm();
    DBSysInit();
    if (GridDisp().load) GridDisp().load();
    // 12-15. Who and where this run is, and when it started.
    gSys.ComputerIP = mdlMachine::GetHostIP(QString());
    gSys.ComputerName = mdlMachine::GetLocalComputerName();
    gSys.ComputerUser = mdlMachine::GetLoginUserName();
    gSys.StartTime = vb::FormatDateTimeYMDHMS(QDateTime::currentDateTime());
  });
}

}  // namespace mdlSystem

void ResetSystemStartupState() {
  ResetSysSettings();
  mdlSoftParm::ResetSoftParmState();
}
