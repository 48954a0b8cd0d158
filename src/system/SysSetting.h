#pragma once
// The user's options (gSet), read through the settings layer by mdlSystem::LoadSysSetting, and
// the installation options that mdlSystem::InitIniInfo reads from "SysInfo.ini".
#include <QString>
#include <array>
#include <functional>

// A printer option that, when none is stored, names the system's default printer. Finding that
// printer loads the print support and asks the print server, which costs the start-up a good
// part of its time; so the default is asked the first time the option is read, not when it is
// loaded.
class PrinterOption {
 public:
  PrinterOption() = default;
  PrinterOption& operator=(const QString& name) {
    name_ = name;
    pending_ = false;
    return *this;
  }
  // No name stored: the system's default printer, asked when the option is first read.
  void SetSystemDefault() {
    name_.clear();
    pending_ = true;
  }
  const QString& Name() const;
  operator const QString&() const { return Name(); }

  // How the system's default printer is found (tests count the lookups); returns the one before.
  using Lookup = std::function<QString()>;
  static Lookup SetDefaultLookup(Lookup lookup);

 private:
  mutable QString name_;
  mutable bool pending_ = false;
};

struct SysSettings {
  // Reminders of the main window's update timer (options named with the module number).
  qint32 RemindMinutes = 0;
  qint32 ShowRemind = 0;
  qint32 ShowRemindMinutesFlag = 0;
  qint32 ShowSysIcon = 0;
  qint32 KeyDownAppend = 0;  // arrow down on the last grid row appends a row
  qint32 KeyEnter = 0;       // mode of the Enter key in entry grids
  // Skins and command bars.
  qint32 SkinType = 0;
  qint32 SkinFile = 0;
  QString SkinColor;
  QString SkinFontSize;
  QString SysFontSize;  // "NormalSize", "MiddleSize" or "LargeSize"
  qint32 SkinSaveToolBar = 0;
  qint32 VisualTheme = 0;
  qint32 ShowIconSize = 0;  // toolbar icons: 0 = 16, 1 = 24, 2 = 32 pixels
  // Default folders, without a trailing separator.
  QString DftPathWork;
  QString DftPathPhoto;
  QString DftPathMtl;
  QString DftPathOutput;
  QString DftPathBackup;
  QString DftPathLog;
  QString DftPathRpt;
  // Printing.
  qint32 PrintByType = 0;
  qint32 PrintAfter = 0;
  PrinterOption PrinterDftNamePre;
  PrinterOption PrinterDftNameAfter;
  // Business defaults.
  qint32 AutoLog = 0;  // 1 = the operation log writes rows
  QString DftCK;       // default warehouse
  QString CurDept;     // default department
  qint32 AutoCKTip = 0;
  qint32 AutoCalcCMtlAmount = 0;
  qint32 DftPriceType = 0;
  qint32 UseFZUnit = 0;
  qint32 ImgBrowMode = 0;  // how attachments are shown in record and partner windows
  // From "SysInfo.ini" [SysInfo].
  qint32 HTProjName = 0;    // 1: the lookup list of "projname" comes from the contract table
  qint32 AnitCodeMode = 0;  // entry mode of the bill window's code box
  // Command lines of the five external programs, 1-based as the keys "ExternExe1" to
  // "ExternExe5" (entry 0 is unused).
  std::array<QString, 6> ExternExe;
};

extern SysSettings gSet;

// Back to the process-start state (tests).
void ResetSysSettings();
