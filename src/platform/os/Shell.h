#pragma once
// Opening documents and starting other programs. Programs are always started with an argument
// list, never through a shell command line.
#include <QString>
#include <QStringList>
#include <functional>

namespace Shell {

// Opens a document, folder or URL with the desktop's handler. Local paths (absolute or
// relative to the current folder, "\" allowed) are turned into file URLs. False when the
// file does not exist or nothing could open it.
bool ShellOpen(const QString& fileOrUrl);

// Starts a program and does not wait for it. False when it could not be started.
bool StartProcess(const QString& program, const QStringList& args, const QString& workDir = {});

// Runs a program and waits up to timeoutMs (negative: no limit) for it to end. Returns its
// exit code; -1 when it could not start, crashed or timed out (then it is killed). output, when
// given, receives what it wrote to standard output and standard error.
int RunProcess(const QString& program, const QStringList& args, int timeoutMs, QString* output = nullptr);

// For tests: while set, every ShellOpen, StartProcess and RunProcess goes to the launcher
// instead of the desktop (what = the URL text or program; args = the arguments) and its
// result is returned (RunProcess gives 0 for true, -1 for false). An empty function restores
// the real behaviour.
using Launcher = std::function<bool(const QString& what, const QStringList& args)>;
void SetLauncherForTests(Launcher launcher);

}  // namespace Shell
