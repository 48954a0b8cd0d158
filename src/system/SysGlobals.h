#pragma once
// The process-wide system context and its companion globals. Start-up, data-file connection,
// login and a few dialogs write them; every module reads them.
#include <QString>
#include <QVariant>
#include <memory>

class DataLink;
class clsIniFile;

// The system context record (gSys).
struct SysContext {
  std::shared_ptr<DataLink> DB;     // the current data file; unset until one is connected
  std::shared_ptr<DataLink> DBMng;  // the data-file manager database
  qint32 DBVer = 0;                 // structure version of the current data file
  QVariant LanMul;                  // "SysInfo.ini" LanMul (a number after start-up)
  QVariant LanDebug;
  QVariant LanKind;
  qint32 DBType = 0;  // 0 stand-alone data files, 1 database server
  QString DBSource;   // server, or in stand-alone mode the current data file's path
  QString DBName;
  QString DBProj;  // the server database of the data-file manager
  QString DBUser;
  QString DBPwd;  // in clear (stored scrambled)
  QString DBCaption;
  qint32 CfgSysVer = 0;  // structure version of the system configuration file
  qint32 CfgVer = 0;     // content version of the system configuration file
  qint32 UserID = 0;
  qint32 PermUserID = 0;
  QString UserName;
  QString UserPwd;
  QString LoginDeptName;
  qint32 UserGroupID = 0;
  QString DeptCode;
  QString DeptName;
  QString ParentDeptName;
  QString DeptManager;
  qint32 MergeDeptGroup = 0;
  qint32 UseSysUGruopDept = 0;
  qint32 UseDftDept = 0;
  qint32 OnlySeeDept = 0;
  qint32 OnlyOperMe = 0;
  qint32 UseGroup = 0;
  qint32 UsePermGroup = 0;
  QString ComputerName;
  QString ComputerIP;
  QString ComputerUser;
  QString StartTime;  // "yyyy-MM-dd HH:mm:ss"; the BillCode of this run's login row
  QString TelePhone;
  QString Email;  // always begins with "mailto:"
  QString Url;
  QString UrlHelp;
  QString UrlAdv;
  QString QQ;
  QString MSN;
  QString Mobile;
  qint32 RunInfo = 0;
  qint32 ShowDebug = 0;
  qint32 FirstRun = 0;
};

// The words for approve and reverse approve.
struct AuditWords {
  QString Audit;
  QString UnAudit;
};

extern SysContext gSys;
extern qint32 gSoftID;  // the running build's module number (17)
extern QString gBrandCorp;
extern AuditWords gAuditWord;
extern std::shared_ptr<DataLink> gDbSys;   // "qxcfg.sys"
extern std::shared_ptr<DataLink> gDbLan;   // "qxLan.sys"
extern std::shared_ptr<DataLink> gDbTemp;  // "tmpqx.sys"
extern std::shared_ptr<clsIniFile> gSysIni;      // on "SysInfo.ini"
extern std::shared_ptr<clsIniFile> gSettingIni;  // the settings layer's file, "Config.ini"

// The data file's minor version number, shown in the about box (6 after a login).
extern qint32 gMinorVersion;

// Puts the system's global state back to its process-start state: this header's globals and
// those of the settings layer, start-up (gSet, gSoft), the data-file parameters (gParm) and the
// grid-definition cache. Tests start each case from a clean state with it.
void ResetSysGlobals();

// The path of a file of the system's data folder: "Data" under the parent folder of the
// program folder when gSys.RunInfo is 1, otherwise "Data" under the program folder.
QString SysDataFile(const QString& fileName);
