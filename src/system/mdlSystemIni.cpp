// "SysInfo.ini", "web.ini", the first-run reset and the repair of the installation.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "common/AppInfo.h"
#include "common/ErrorTrap.h"
#include "common/VbErrors.h"
#include "common/Paths.h"
#include "common/Vb.h"
#include "common/mdlString.h"
#include "platform/os/Shell.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/clsIniFile.h"
#include "system/mdlReg.h"
#include "system/mdlSystem.h"
#include "system/mdlSystemInternal.h"

namespace mdlSystem {

namespace startup_detail {

// Adds owner read and write to the permissions the file already has and leaves the other bits
// alone. A refusal is not reported to the caller.
void SetNormalAttributes(const QString& path) {
  QFile f(path);
  f.setPermissions(f.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Opening with WriteOnly empties a file that is already there, so callers must check first that
// the path does not exist.
bool CreateEmptyFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.close();
  return true;
}

bool FolderExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

}  // namespace startup_detail

namespace {

using namespace startup_detail;

const QString kIniSecSysInfo = QStringLiteral("SysInfo");
const QString kIniSecDBSet = QStringLiteral("DBSet");

// The shared object on "SysInfo.ini"; start-up points it there, a caller that comes earlier
// gets it pointed there too.
clsIniFile& SharedSysInfoIni() {
  if (!gSysIni) {
    gSysIni = std::make_shared<clsIniFile>();
    gSysIni->SpecifyIni(AppFile(QStringLiteral("SysInfo.ini")), true);
  }
  return *gSysIni;
}

QString SysInfoText(const QString& section, const QString& key, const QVariant& deflt) {
  return SharedSysInfoIni().ReadStringEx(section, key, deflt);
}

// The value of the text's leading number, rounded half to even. A number beyond the 32-bit
// range is an overflow, as the conversion of the original raised it.
qint32 SysInfoWhole(const QString& key, const QString& deflt) {
  // Val takes the leading number and CLng rounds it: "2.5x" becomes 2.5 and then 2, while "3.5"
  // becomes 4. In InitIniInfo the overflow error lands in the catch-all, so one oversized number
  // in the file leads to the repair.
  bool ok = false;
  const qint32 n = vb::CLng(QVariant(vb::Val(SysInfoText(kIniSecSysInfo, key, deflt))), &ok);
  if (!ok) RaiseError(vb::ErrOverflow, QStringLiteral("Overflow"));
  return n;
}

// The read-me and the repair scripts the installation may ship.
void StartRepairScript(const QString& name) {
  const QString path = AppFile(name);
  // Nothing to start where the installation ships no such script.
  if (QFileInfo::exists(path)) Shell::StartProcess(path, {}, AppInfo::Path());
}

}  // namespace

// Because this is constant, RegisterControls picks the script without "64" in its name.
bool IsWow64() { return false; }

// The steps depend on their order: the file must exist and be writable before the shared object is
// pointed at it, and the values must be read before the approve words and the first-run test use
// them. An error on the way leaves the values read so far in gSys and gSet.
void InitIniInfo() {
  try {
    // 1-3. The file, writable, and the shared object on it.
    const QString path = AppFile(QStringLiteral("SysInfo.ini"));
    // A missing file is not fatal: after the message an empty one takes its place and the reads
    // below fall back on their defaults, among them FirstRun 0, so no reset follows. Only a
    // failure to create it raises an error.
    if (!QFileInfo::exists(path)) {
      MsgBox(QStringLiteral("系统文件 SysInfo.ini 丢失,程序将不能正常运行!"), vbExclamation);
      if (!CreateEmptyFile(path))
        RaiseError(VbErr::PathFileAccess, QStringLiteral("Path/File access error"), path);
    }
    // Write access is needed because FirstRun and RegTimes are written back to this file.
    SetNormalAttributes(path);
    // Keeps an object that SharedSysInfoIni made for an earlier caller and only points it at the
    // file again.
    if (!gSysIni) gSysIni = std::make_shared<clsIniFile>();
    gSysIni->SpecifyIni(path, true);

    // 4. Section "SysInfo", in this order.
    gSys.TelePhone = SysInfoText(kIniSecSysInfo, QStringLiteral("TelePhone"), QString::fromLatin1(kDftTelePhone));
    gSys.Mobile = SysInfoText(kIniSecSysInfo, QStringLiteral("Mobile"), QString::fromLatin1(kDftMobile));
    gSys.QQ = SysInfoText(kIniSecSysInfo, QStringLiteral("QQ"), QString::fromLatin1(kDftQQ));
    gSys.MSN = SysInfoText(kIniSecSysInfo, QStringLiteral("MSN"), QString());
    // The prefix is added whatever the key holds, so this text is never empty; a test for a
    // missing address has to look behind "mailto:".
    gSys.Email = QStringLiteral("mailto:") +
                 SysInfoText(kIniSecSysInfo, QStringLiteral("Email"), QString::fromLatin1(kDftEmail));
    gSys.Url = SysInfoText(kIniSecSysInfo, QStringLiteral("URL"), QString::fromLatin1(kDftUrl));
    gSys.UrlHelp = SysInfoText(kIniSecSysInfo, QStringLiteral("URLHelp"), QString::fromLatin1(kDftUrl));
    gSys.UrlAdv = SysInfoText(kIniSecSysInfo, QStringLiteral("URLAdv"), QString::fromLatin1(kDftUrlAdv));
    gSys.RunInfo = SysInfoWhole(QStringLiteral("RunInfo"), QStringLiteral("1"));
    gSys.ShowDebug = SysInfoWhole(QStringLiteral("ShowDebug"), QStringLiteral("1"));
    gSys.FirstRun = SysInfoWhole(QStringLiteral("FirstRun"), QStringLiteral("0"));
    gSet.HTProjName = SysInfoWhole(QStringLiteral("HTProjName"), QStringLiteral("0"));
    gSet.AnitCodeMode = SysInfoWhole(QStringLiteral("AnitCodeMode"), QStringLiteral("0"));
    // Slots start at 1 to match the key names and RunExternExe: command ExternalProgramBase + 3
    // reads slot 3, filled from "ExternExe3".
    for (int i = 1; i <= 5; ++i)
      gSet.ExternExe[i] = SysInfoText(kIniSecSysInfo, QStringLiteral("ExternExe%1").arg(i), QString());
    // These three skip the rounding of SysInfoWhole. A LanMul of 1.4 stays 1.4 and fails the tests
    // for exactly 1 below and in OpenDbLan, where rounding would have let it pass.
    gSys.LanMul = vb::Val(SysInfoText(kIniSecSysInfo, QStringLiteral("LanMul"), QStringLiteral("0")));
    gSys.LanDebug = vb::Val(SysInfoText(kIniSecSysInfo, QStringLiteral("LanDebug"), QStringLiteral("0")));
    gSys.LanKind = vb::Val(SysInfoText(kIniSecSysInfo, QStringLiteral("LanKind"), QStringLiteral("0")));

    // 5. English approve words only with English captions switched on.
    if (gSys.LanMul.toDouble() == 1 && gSys.LanKind.toDouble() == 1)
      gAuditWord = AuditWords{QStringLiteral("Audit"), QStringLiteral("UnAudit")};

    // 6. The first-run reset.
    if (gSys.FirstRun == 1) {
      mdlReg::DeleteSettingKey();
      mdlReg::DeletePostionKey();
      // Cleared before RegisterControls runs, since that call can end the program itself; with the
      // flag still 1, the next start would delete the settings again.
      gSysIni->WriteString(kIniSecSysInfo, QStringLiteral("FirstRun"), QStringLiteral("0"));
      RegisterControls(true);
      QThread::msleep(1000);
      MsgBox(QStringLiteral("系统检测到您这是第一次运行系统，将做一些初始化的操作，请稍后重新启动程序！"),
             vbInformation);
      // The run stops here, so "web.ini" is left to the next start.
      EndProgram();
    }

    // 7. "web.ini".
    const QString web = AppFile(QStringLiteral("web.ini"));
    if (!QFileInfo::exists(web) && !CreateEmptyFile(web))
      RaiseError(VbErr::PathFileAccess, QStringLiteral("Path/File access error"), web);
    SetNormalAttributes(web);
  } catch (const ProgramEnd&) {
    // An intended end, such as the one after the first-run reset, has to pass through; the
    // catch-all below would answer it with the repair.
    throw;
  } catch (...) {
    // RegisterControls returns when the attempt count is still 1, so the program has to be ended
    // separately afterwards.
    RegisterControls(false);
    EndProgram();
  }
}

// Reads through SharedSysInfoIni, so it also works when InitIniInfo has not pointed gSysIni at the
// file yet.
void InitDBSetIni() {
  gSys.DBSource = SysInfoText(kIniSecDBSet, QStringLiteral("DBSource"), QStringLiteral("127.0.0.1"));
  const QString type = SysInfoText(kIniSecDBSet, QStringLiteral("DBType"), 0);
  bool ok = false;
  // The whole text is converted, without the Val step of SysInfoWhole that would cut "1x" down to
  // 1, so a damaged entry shows up in ok.
  const qint32 dbType = vb::CLng(type, &ok);
  // A damaged DBType must not stop the start half-way (the system databases would stay
  // unopened behind a main window): it is logged and the mode stays as it was.
  if (ok) gSys.DBType = dbType;
  else
    LogTrappedError(QStringLiteral("mdlSystem"), QStringLiteral("InitDBSetIni"),
                    QStringLiteral("SysInfo.ini [DBSet] DBType=") + type, vb::ErrTypeMismatch,
                    QStringLiteral("Type mismatch"));
  gSys.DBUser = SysInfoText(kIniSecDBSet, QStringLiteral("DBUser"), QStringLiteral("postgres"));
  gSys.DBPwd = mdlString::DecodePwd(SysInfoText(kIniSecDBSet, QStringLiteral("DBPwd"), QString()));
  // The default follows the program's name: an ExeName of "abc" gives "abc_mgr", so renaming the
  // program changes it for installations that set no DBProj.
  gSys.DBProj = SysInfoText(kIniSecDBSet, QStringLiteral("DBProj"), AppInfo::ExeName() + QStringLiteral("_mgr"));
}

// Each step runs in its own ResumeNext, so a folder that will not open or a script that will not
// start does not keep the later steps from running.
void RegisterControls(bool /*bFirst*/) {
  ResumeNext([] {
    const QStringList notice{
        QStringLiteral("系统正在初始化配置控件，请在配置完后再重新启动程序，在第一次运行程序时会出现该提示，以后将不会出现！"),
        QStringLiteral(" 如果反复出现该提示，建议您仔细阅读查看一下 说明.txt，Windows Vista Win7 ,win10及以上系统需要设置相应的权限才能安装！ "),
        QStringLiteral(" 对于Windows XP(SP2)补丁及以下系统，可能会提示某些控件版本过旧，这个时候需暂时关闭杀毒软件再点击【强制绿化.bat】如果是64位操作系统点击【强制绿化-64.bat】操作。"),
        QStringLiteral(" 我们软件已经全部通过360安全认证和卡巴斯基，瑞星，金山毒霸等主流杀毒软件查杀无毒为绿色软件。"),
        QStringLiteral(" 请确认是否关闭了杀毒软件，确认关闭后再单击确定即可正确修复绿化，确保我们的软件能用之后，请立即重新开启相关杀毒软件！")};
    MsgBox(notice.join(QChar('\r')), vbInformation);
  });
  ResumeNext([] { Shell::ShellOpen(AppInfo::Path()); });
  ResumeNext([] {
    const QString readMe = AppFile(QStringLiteral("说明.txt"));
    if (QFileInfo::exists(readMe)) Shell::ShellOpen(readMe);
  });
  ResumeNext([] { StartRepairScript(QStringLiteral("绿化.bat")); });
  ResumeNext([] {
    StartRepairScript(IsWow64() ? QStringLiteral("强制绿化-64位.bat") : QStringLiteral("强制绿化.bat"));
  });
  qint32 times = 0;
  ResumeNext([&] {
    // The count is kept in "SysInfo.ini" so that it survives the restart. It is assigned before it
    // is written: if the write fails, the test below still sees the new count, and if the read
    // fails, it stays 0 and the caller goes on.
    times = SharedSysInfoIni().ReadInt(kIniSecSysInfo, QStringLiteral("RegTimes")) + 1;
    SharedSysInfoIni().WriteString(kIniSecSysInfo, QStringLiteral("RegTimes"), QString::number(times));
  });
  // With RegTimes at 0 the count becomes 1 and control returns to the caller; with 1 stored it
  // becomes 2, and the second hint is shown before the program ends. Code after a call to
  // RegisterControls therefore cannot count on being reached.
  if (times > 1) {
    MsgBox(QStringLiteral("如果您用的是WIN7、WIN8、WIN10操作系统，请鼠标左键选中【强制绿化.bat_64位】，再点击右键【以管理员身份运行】即可!"),
           vbOKOnly);
    EndProgram();
  }
}

}  // namespace mdlSystem
