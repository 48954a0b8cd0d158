// The user options (gSet) and the default folders of the installation.
#include <QDir>

#include "common/AppInfo.h"
#include "common/ErrorTrap.h"
#include "common/Paths.h"
#include "common/Vb.h"
#include "platform/ui/ModalSeam.h"
#include "system/SoftParm.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlReg.h"
#include "system/mdlSystem.h"
#include "system/mdlSystemInternal.h"

namespace mdlSystem {

namespace {

using startup_detail::FolderExists;

// Every option read stands alone: one that fails (a text where a number belongs, a store
// that cannot be read) keeps the member as it was and the next one is read.
bool ReadWholeOption(const QString& name, const QVariant& deflt, qint32& member) {
  return ResumeNext([&] {
    bool ok = false;
    const qint32 v = vb::CLng(mdlReg::GetSettingValue(name, deflt), &ok);
    if (!ok) RaiseError(vb::ErrTypeMismatch, QStringLiteral("Type mismatch"));
    member = v;
  });
}

// The value of the leading number, rounded half to even; 0 when there is none.
bool ReadNumericOption(const QString& name, const QVariant& deflt, qint32& member) {
  return ResumeNext([&] {
    bool ok = false;
    const qint32 v = vb::CLng(QVariant(vb::Val(mdlReg::GetSettingValue(name, deflt))), &ok);
    if (!ok) RaiseError(vb::ErrOverflow, QStringLiteral("Overflow"));
    member = v;
  });
}

bool ReadTextOption(const QString& name, const QVariant& deflt, QString& member) {
  return ResumeNext([&] { member = mdlReg::GetSettingValue(name, deflt).toString(); });
}

// One level only: a folder whose parent is missing is not made. A relative path (a work
// folder that could not be read) would land in the current folder and is not made either.
void MakeOneFolderLevel(const QString& path) {
  if (QDir::isAbsolutePath(path) && !FolderExists(path)) QDir().mkdir(path);
}

// A printer option as stored; without one (or, in "Config.ini", an empty one), the system's
// default printer, asked only when the option is read.
bool ReadPrinterOption(const QString& name, PrinterOption& member) {
  // No printer name holds this character: it marks an option that is not stored.
  static const QString notStored = QStringLiteral("\u0001");
  return ResumeNext([&] {
    const QString stored = mdlReg::GetSettingValue(name, notStored).toString();
    if (stored == notStored)
      member.SetSystemDefault();
    else
      member = stored;
  });
}

}  // namespace

void LoadSysSetting(int /*nFlag*/) {
  const QString n = QString::number(gSoftID);
  // 1.
  ReadWholeOption(QStringLiteral("RemindMinutes") + n, 10, gSet.RemindMinutes);
  ReadWholeOption(QStringLiteral("ShowRemind") + n, 0, gSet.ShowRemind);
  ReadWholeOption(QStringLiteral("ShowRemindMinutesFlag") + n, 0, gSet.ShowRemindMinutesFlag);
  ReadWholeOption(QStringLiteral("ShowSysIcon"), 1, gSet.ShowSysIcon);
  ReadWholeOption(QStringLiteral("KeyDownAppend"), 0, gSet.KeyDownAppend);
  ReadWholeOption(QStringLiteral("KeyEnter"), 0, gSet.KeyEnter);
  ReadWholeOption(QStringLiteral("SkinType"), IsWow64() ? 2 : 0, gSet.SkinType);
  ReadWholeOption(QStringLiteral("SkinFile"), 0, gSet.SkinFile);
  ReadTextOption(QStringLiteral("SkinColor"), QStringLiteral("Blue"), gSet.SkinColor);
  ReadTextOption(QStringLiteral("SkinFontSize"), QStringLiteral("NormalSize"), gSet.SkinFontSize);
  ReadTextOption(QStringLiteral("SysFontSize"), QStringLiteral("NormalSize"), gSet.SysFontSize);
  ReadWholeOption(QStringLiteral("SkinSaveToolBar"), QStringLiteral("0"), gSet.SkinSaveToolBar);
  ReadWholeOption(QStringLiteral("VisualTheme"), 2, gSet.VisualTheme);
  ReadWholeOption(QStringLiteral("ShowIconSize"), 1, gSet.ShowIconSize);

  // The "drive" of the default folders: the user's home folder takes the place of the
  // installation drive of the Windows program.
  const QString drive = QDir::homePath();
  const QString brandFolder = PathJoin(drive, gBrandFolder);

  // 2. The corporate folder; when it had to be made on a reload, the work folder in use is
  // kept as the option.
  ResumeNext([&] {
    const QString corp = mdlReg::GetSettingValue(QStringLiteral("DftPathCorp"), brandFolder).toString();
    if (!FolderExists(corp)) {
      MakeOneFolderLevel(corp);
      if (FolderExists(gSet.DftPathWork))
        mdlReg::SaveSettingValue(QStringLiteral("DftPathWork"), gSet.DftPathWork);
    }
  });
  // 3. The brand folder.
  ResumeNext([&] { MakeOneFolderLevel(brandFolder); });
  // 4, 5. The work folder and its "Data".
  ResumeNext([&] {
    // The work folder is named after the title. A user of a build with the former title keeps
    // the folder that holds the data file rather than starting on a new, empty one.
    QString work = PathJoin(brandFolder, AppTitle());
    const QString former = PathJoin(brandFolder, mdlSoftParm::FormerAppTitle());
    if (!FolderExists(work) && FolderExists(former)) work = former;
    ReadTextOption(QStringLiteral("DftPathWork"), work, gSet.DftPathWork);
    MakeOneFolderLevel(gSet.DftPathWork);
  });
  ResumeNext([&] { MakeOneFolderLevel(PathJoin(gSet.DftPathWork, QStringLiteral("Data"))); });
  // 6. The work folder's subfolders.
  const struct {
    const char* option;
    const char* sub;
    QString* member;
  } subFolders[] = {{"DftPathPhoto", "Image", &gSet.DftPathPhoto},
                    {"DftPathMtl", "Price", &gSet.DftPathMtl},
                    {"DftPathOutput", "Output", &gSet.DftPathOutput},
                    {"DftPathBackup", "Backup", &gSet.DftPathBackup}};
  for (const auto& f : subFolders) {
    ReadTextOption(QString::fromLatin1(f.option), PathJoin(gSet.DftPathWork, QString::fromLatin1(f.sub)),
               *f.member);
    ResumeNext([&] { MakeOneFolderLevel(*f.member); });
  }
  // 7. The installation's "Log" (a configured other log folder is not made).
  const QString logFolder = AppFile(QStringLiteral("Log"));
  ResumeNext([&] { MakeOneFolderLevel(logFolder); });
  ReadTextOption(QStringLiteral("DftPathLog"), logFolder, gSet.DftPathLog);
  // 8. Report templates (not made).
  ReadTextOption(QStringLiteral("DftPathRpt"), AppFile(QStringLiteral("Report")), gSet.DftPathRpt);

  // 9.
  ReadWholeOption(QStringLiteral("PrintByType"), 0, gSet.PrintByType);
  ReadWholeOption(QStringLiteral("PrintAfter"), 0, gSet.PrintAfter);
  ReadPrinterOption(QStringLiteral("PrinterDftNamePre"), gSet.PrinterDftNamePre);
  ReadPrinterOption(QStringLiteral("PrinterDftNameAfter"), gSet.PrinterDftNameAfter);
  ReadNumericOption(QStringLiteral("AutoLog"), 1, gSet.AutoLog);
  ReadTextOption(QStringLiteral("DftCK"), QString(), gSet.DftCK);
  ReadTextOption(QStringLiteral("CurDept"), QString(), gSet.CurDept);
  ReadWholeOption(QStringLiteral("AutoCKTip"), 1, gSet.AutoCKTip);
  ReadNumericOption(QStringLiteral("AutoCalcCMtlAmount"), 0, gSet.AutoCalcCMtlAmount);
  ReadNumericOption(QStringLiteral("DftPriceType"), 0, gSet.DftPriceType);
  // 10. Only a failure of the last read is still pending here, and it is logged.
  if (!ReadNumericOption(QStringLiteral("UseFZUnit"), 0, gSet.UseFZUnit))
    LogTrappedError(QStringLiteral("mdlMain."), QStringLiteral("LoadSysSetting"), QString(),
                    vb::ErrOverflow, QStringLiteral("Overflow"));
  // 11.
  ReadWholeOption(QStringLiteral("ImgBrowMode"), QStringLiteral("1"), gSet.ImgBrowMode);
}

}  // namespace mdlSystem
