#include "platform/os/Shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace Shell {

namespace {

Launcher& testLauncher() {
  static Launcher l;
  return l;
}

// "http://...", "mailto:..." and the like are URLs; everything else is a path.
bool looksLikeUrl(const QString& s) {
  const int colon = int(s.indexOf(u':'));
  if (colon < 2) return false;  // "C:" and relative paths are not schemes
  for (int i = 0; i < colon; ++i) {
    const QChar c = s[i];
    if (!(c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.') || c.unicode() > 127) return false;
  }
  return true;
}

}  // namespace

void SetLauncherForTests(Launcher launcher) { testLauncher() = std::move(launcher); }

bool ShellOpen(const QString& fileOrUrl) {
  const QString what = fileOrUrl.trimmed();
  if (what.isEmpty()) return false;
  QUrl url;
  if (looksLikeUrl(what)) {
    url = QUrl(what, QUrl::TolerantMode);
  } else {
    QString path = what;
    path.replace(u'\\', u'/');
    path = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    if (!QFileInfo::exists(path)) return false;  // as the Windows call fails for a missing file
    url = QUrl::fromLocalFile(path);
  }
  if (!url.isValid()) return false;
  if (testLauncher()) return testLauncher()(url.toString(), {});
  return QDesktopServices::openUrl(url);
}

bool StartProcess(const QString& program, const QStringList& args, const QString& workDir) {
  if (program.isEmpty()) return false;
  if (testLauncher()) return testLauncher()(program, args);
  return QProcess::startDetached(program, args, workDir);
}

int RunProcess(const QString& program, const QStringList& args, int timeoutMs, QString* output) {
  if (output) output->clear();
  if (program.isEmpty()) return -1;
  if (testLauncher()) return testLauncher()(program, args) ? 0 : -1;
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  if (!p.waitForStarted(timeoutMs < 0 ? -1 : qMax(timeoutMs, 1000))) return -1;
  p.closeWriteChannel();
  const bool finished = p.waitForFinished(timeoutMs < 0 ? -1 : timeoutMs);
  if (output) *output = QString::fromLocal8Bit(p.readAll());
  if (!finished) {
    p.kill();
    p.waitForFinished(1000);
    return -1;
  }
  if (p.exitStatus() != QProcess::NormalExit) return -1;
  return p.exitCode();
}

}  // namespace Shell
