#pragma once
// Start-up of the system: the installation's INI files, the user options and default folders,
// the system databases, and the start-up sequence that ties them together.
#include <QString>
#include <functional>

namespace mdlSystem {

// ---- "SysInfo.ini" and "web.ini" ---------------------------------------------------------
// Makes sure "SysInfo.ini" exists, points gSysIni at it, reads section "SysInfo" into gSys and
// gSet, picks the approve words, runs the first-run reset when FirstRun is 1 (which ends the
// program) and makes sure "web.ini" exists. Any other failure repairs (RegisterControls) and
// ends the program.
void InitIniInfo();
// Section "DBSet" of "SysInfo.ini" into gSys.DBSource, DBType, DBUser, DBPwd (decoded), DBProj.
// A DBType that is not a whole number is written to the error log and leaves gSys.DBType as it
// was (stand-alone at start-up).
void InitDBSetIni();
// The repair: tells the user, shows the installation folder and its read-me, starts the
// repair scripts that exist, counts the attempt (RegTimes) and ends the program from the
// second attempt on. The flag is ignored.
void RegisterControls(bool bFirst);
// A 32-bit process on a 64-bit system: never on this platform.
bool IsWow64();

// ---- system databases ---------------------------------------------------------------------
// "qxcfg.sys" into gDbSys (then OpenDbLan). Ends the program when the file is missing.
bool OpenDbSys();
// "qxLan.sys" into gDbLan when gSys.LanMul is 1; false otherwise (gDbLan is then a new,
// unopened object).
bool OpenDbLan();
// "tmpqx.sys" into gDbTemp. Ends the program when the file is missing.
bool OpenDbTemp();
// Opens the system configuration file, reads gSys.CfgSysVer and gSys.CfgVer and brings its
// schema up to date. Ends the program when the file cannot be opened.
void InitDbSys();

// ---- user options -------------------------------------------------------------------------
// The user options into gSet and the default folders created. The argument is ignored.
void LoadSysSetting(int nFlag = 0);

// ---- start-up -----------------------------------------------------------------------------
// Everything the program needs before a data file is opened, in a fixed order; called once by
// the start procedure after mdlSoftParm::InitBrand. A failure is written to the error log and
// the remaining steps are skipped; some steps end the program themselves. `settingsRead`, when
// given, runs as soon as the settings are read (gSys and gSet hold the installation's and the
// user's values), before the system databases are opened.
void InitSysInfo(const std::function<void()>& settingsRead = {});

// Defaults of the support contacts in "SysInfo.ini" [SysInfo]: none. An office that has a
// support contact sets it there; a made-up number would only send users to a stranger.
inline constexpr const char* kDftTelePhone = "";
inline constexpr const char* kDftMobile = "";
inline constexpr const char* kDftQQ = "";
inline constexpr const char* kDftEmail = "";
// No web page by default: the daily page and the notice page open only once an administrator
// has set "URL" / "URLAdv" in "SysInfo.ini".
inline constexpr const char* kDftUrl = "";
inline constexpr const char* kDftUrlAdv = "";

}  // namespace mdlSystem

// Puts gSet, gSoft and the brand texts back to their process-start state (tests). The settings
// layer (mdlReg::ResetRegState) and ResetSysGlobals() are reset separately.
void ResetSystemStartupState();
