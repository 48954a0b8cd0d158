#pragma once
// The start of the program: refusal of a network folder, one running copy, brand and module
// number, the splash window while the system initialises, the main window, the command line
// and the automatic connection of the data file.
#include <QString>
#include <QStringList>

namespace mdlMain {

// The program's entry: builds the application object, runs Main and then the event loop for
// as long as the main window lives. Returns the process's exit code.
int Run(int argc, char* argv[]);

// Everything Run does between the application object and the event loop: the application's
// name and Qt's texts, the services the lower layers reach through their hooks, the command
// line (the program's arguments) and Main. Needs a QApplication.
void Start(const QStringList& arguments);

// Qt's own texts (the standard buttons "确定", "取消", "是", "否", the file dialogs, the text
// boxes' context menus) in Chinese, from Qt's translations installed with the system (or a
// "translations" folder beside the program). Needs a QApplication; loads once. False when no
// translation was found: those texts then stay in English. Also sets the Chinese locale as the
// default, for the calendars' month and day names and the dates of file dialogs.
bool InstallQtTranslations();

// Hands the recode dialog (dlgReCode) to the record operations, which sit below the shell.
void RegisterReCodeDialog();

// The start-up sequence. Needs a QApplication.
void Main();

// The command-line argument: the raw command line trimmed, cut at its first tab and at its
// first "/", double quotes removed, trimmed again.
QString GetCommandLineArg();
QString GetCommandLineArg(const QString& rawCommandLine);
// The raw command line: the program's arguments joined by blanks, as the platform hands them.
void SetRawCommandLine(const QString& raw);
QString RawCommandLine();

// Tests: the single-instance guard's key (empty: the program's own) for the next Main.
void SetInstanceKeyForTests(const QString& key);

// True when the program folder lies on a network share: a UNC name ("\\server\share",
// "//server/share") or a folder on a network file system (NFS, SMB/CIFS, AFS, Coda, NCP),
// where a data file's locking is not reliable.
bool IsNetworkPath(const QString& folder);
// "系统检测到软件实在局域网" + folder + "运行，为了数据安全，不允许在局域网上运行，请在本机运行！"
QString NetworkPathMessage(const QString& folder);
// "程序" + executable name + " 已经运行！"
QString AlreadyRunningMessage();

// Before the application object: when no D-Bus session bus can be reached (no address in the
// environment, no bus in the user's runtime folder, no dbus-launch to find or start one on the
// display), sets an address that fails at once, so that the screen-reader bridge learns there
// is none without forking the process to look. Where a bus can be reached nothing changes and
// screen readers work as before. True when it set the address. `launchers` are the places
// dbus-launch is looked for besides the PATH.
bool SkipSessionBusSearch(const QStringList& launchers = {QStringLiteral("/usr/bin/dbus-launch")});
// Takes the address set above away again (the bridge has asked by then), so that programs the
// user opens from here look for a bus themselves.
void EndSessionBusSkip();

}  // namespace mdlMain
