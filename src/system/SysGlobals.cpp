/*
 * Defines the process-wide globals and returns them to their start values, calling the reset
 * functions of the start-up, parameter, registration and grid parts for the state kept there.
 */
#include "system/SysGlobals.h"

#include <QFileInfo>

#include "common/AppInfo.h"
#include "common/Paths.h"
#include "platform/db/DataLink.h"
#include "system/GridDispLink.h"
#include "system/clsIniFile.h"
#include "system/mdlParm.h"
#include "system/mdlReg.h"
#include "system/mdlSystem.h"

SysContext gSys;
qint32 gSoftID = 0;
QString gBrandCorp;
AuditWords gAuditWord;
std::shared_ptr<DataLink> gDbSys;
std::shared_ptr<DataLink> gDbLan;
std::shared_ptr<DataLink> gDbTemp;
std::shared_ptr<clsIniFile> gSysIni;
std::shared_ptr<clsIniFile> gSettingIni;

qint32 gMinorVersion = 0;

void ResetSysGlobals() {
  gSys = SysContext{};
  gSoftID = 0;
  gBrandCorp.clear();
  gAuditWord = AuditWords{};
  // Lets go of this reference only; a connection shared elsewhere stays alive until its last
  // holder drops it.
  gDbSys.reset();
  gDbLan.reset();
  gDbTemp.reset();
  gSysIni.reset();
  gSettingIni.reset();
  ResetSystemStartupState();
  ResetParmGlobals();
  mdlReg::ResetRegState();
  if (mdlSystem::GridDisp().reset) mdlSystem::GridDisp().reset();
}

QString SysDataFile(const QString& fileName) {
  QString base = AppInfo::Path();
  // absolutePath drops the last part of the path: "/opt/app/bin" becomes "/opt/app", so the file
  // is looked for in "/opt/app/Data".
  if (gSys.RunInfo == 1) base = QFileInfo(base).absolutePath();
  return PathJoin({base, QStringLiteral("Data"), fileName});
}
