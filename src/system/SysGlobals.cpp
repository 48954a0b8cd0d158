#include "system/SysGlobals.h"

#include "platform/db/DataLink.h"
#include "system/clsIniFile.h"

SysContext gSys;
qint32 gSoftID = 0;
QString gBrandCorp;
AuditWords gAuditWord;
std::shared_ptr<DataLink> gDbSys;
std::shared_ptr<DataLink> gDbLan;
std::shared_ptr<DataLink> gDbTemp;
std::shared_ptr<clsIniFile> gSysIni;
std::shared_ptr<clsIniFile> gSettingIni;

void ResetSysGlobals() {
  gSys = SysContext{};
  gSoftID = 0;
  gBrandCorp.clear();
  gAuditWord = AuditWords{};
  gDbSys.reset();
  gDbLan.reset();
  gDbTemp.reset();
  gSysIni.reset();
  gSettingIni.reset();
}
