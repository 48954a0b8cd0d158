// The system databases: the configuration file, the language file and the template data file.
#include <QFileInfo>

#include "common/AppInfo.h"
#include "common/ErrorTrap.h"
#include "common/Paths.h"
#include "platform/db/DataLink.h"
#include "platform/os/Shell.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysGlobals.h"
#include "system/mdlSystem.h"
#include "system/mdlSystemInternal.h"
#include "system/mdlSystemVersion.h"

namespace mdlSystem {

namespace {

// Fixed passwords of the system files; the file databases accept them and do not use them.
const QString kStartupSysFilePwd = QStringLiteral("wp804");
const QString kStartupTemplatePwd = QStringLiteral("mqbrel_907188");
const QString kStartupDbSource = QStringLiteral("mdlSystem");

[[noreturn]] void EndOnMissingSystemFile(const QString& path) {
  MsgBox(QStringLiteral("系统文件丢失【") + path + QStringLiteral("】，请重新安装软件！"),
         vbExclamation, AppTitle());
  EndProgram();
}

bool OpenStartupSystemFile(DataLink& db, const QString& path, const QString& pwd) {
  startup_detail::SetNormalAttributes(path);
  db.DBType = 0;
  db.DBSource = path;
  db.DBPwd = pwd;
  return db.Open();
}

// The GridDisp patch of structure version 1: does the table now carry the column?
bool CfgGridDispHasName() {
  RecordsetPtr rs = gDbSys->OpenRs(QStringLiteral("Select * From GridDisp Where 1=2"));
  return rs && rs->HasField(QStringLiteral("Name"));
}

}  // namespace

bool OpenDbSys() {
  gDbSys = std::make_shared<DataLink>();
  const QString path = SysDataFile(QStringLiteral("qxcfg.sys"));
  bool result = false;
  const bool ran = ErrorTrap(kStartupDbSource, QStringLiteral("OpenDbSys"), [&] {
    if (!QFileInfo::exists(path)) EndOnMissingSystemFile(path);
    result = OpenStartupSystemFile(*gDbSys, path, kStartupSysFilePwd);
    OpenDbLan();
  }, path);
  if (!ran) {
    RegisterControls(false);
    const QString readMe = AppFile(QStringLiteral("说明.txt"));
    if (QFileInfo::exists(readMe)) Shell::ShellOpen(readMe);
    EndProgram();
  }
  return result;
}

bool OpenDbLan() {
  gDbLan = std::make_shared<DataLink>();
  const QString path = SysDataFile(QStringLiteral("qxLan.sys"));
  if (gSys.LanMul.toDouble() != 1) return false;
  bool result = false;
  ErrorTrap(kStartupDbSource, QStringLiteral("OpenDbLan"), [&] {
    if (QFileInfo::exists(path)) result = OpenStartupSystemFile(*gDbLan, path, kStartupSysFilePwd);
  }, path);
  return result;
}

bool OpenDbTemp() {
  gDbTemp = std::make_shared<DataLink>();
  const QString path = SysDataFile(QStringLiteral("tmpqx.sys"));
  bool result = false;
  const bool ran = ErrorTrap(kStartupDbSource, QStringLiteral("OpenDbTemp"), [&] {
    if (!QFileInfo::exists(path)) EndOnMissingSystemFile(path);
    result = OpenStartupSystemFile(*gDbTemp, path, kStartupTemplatePwd);
  }, path);
  if (!ran) EndProgram();
  return result;
}

void InitDbSys() {
  const bool ran = ErrorTrap(kStartupDbSource, QStringLiteral("InitDbSys"), [] {
    if (!OpenDbSys()) {
      MsgBox(QStringLiteral("初始化系统文件失败，请修复系统!可以到软件的安装目录点击强制绿化！"),
             vbInformation);
      Shell::ShellOpen(AppInfo::Path());
      EndProgram();
    }
    gSys.CfgSysVer = GetCfgSysVer(gDbSys);
    gSys.CfgVer = GetCfgVer(gDbSys);

    switch (gSys.CfgSysVer) {
      case 0:
        // Retried at every start: the structure version is not raised by this step.
        gDbSys->Execute(QStringLiteral("Alter Table AnlyList Add IsHide int "), 600);
        break;
      case 1:
        gDbSys->Execute(QStringLiteral("Alter Table GridDisp Add Name Varchar(250) "), 600);
        // Whether the column was added now or existed already, the captions are copied and
        // the file moves to version 2; a GridDisp that still lacks the column stays at 1.
        if (CfgGridDispHasName()) {
          gDbSys->Execute(QStringLiteral("Update GridDisp Set Name=Caption"), 600);
          if (gDbSys->Execute(QStringLiteral("Update DBInfo Set DBSysVer=2 Where DBVer=(select Max(DBVer) From DBInfo)"),
                              600))
            gSys.CfgSysVer = 2;
        }
        break;
      default:
        break;
    }
    gDbSys->Execute(QStringLiteral("Update AnlyList Set IsHide=0 Where IsHide Is Null"), 600);
  }, AppInfo::Path());
  if (!ran) EndProgram();
}

}  // namespace mdlSystem
