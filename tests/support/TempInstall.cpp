/*
 * Redirects the whole process into a temporary folder while the object lives. The constructor
 * saves the two environment variables and fills the folder before it switches them and the program
 * path over; the destructor puts the variables back and clears the path. As this state is shared
 * by the process, only one instance should live at a time.
 */
#include "support/TempInstall.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "common/AppInfo.h"

TempInstall::TempInstall(bool withData) {
  oldHome_ = qgetenv("HOME");
  oldXdg_ = qgetenv("XDG_CONFIG_HOME");
  QDir r(dir_.path());
  r.mkpath("app");
  r.mkpath("config");
  r.mkpath("home");
  if (withData) {
    // ADD_FAILURE does not stop the constructor, so the switch below still takes place.
    if (!copyTree(QStringLiteral(QX_BUILD_DATA_DIR), dataPath()))
      ADD_FAILURE() << "cannot copy the build's Data folder from " << QX_BUILD_DATA_DIR;
    const QString buildBin = QFileInfo(QStringLiteral(QX_BUILD_DATA_DIR)).absolutePath();
    // Only the shipped installation file: a run of the built program may have left its own
    // "Config.ini" or "web.ini" beside it, and tests must not start from those.
    const QString sysInfo = QStringLiteral("SysInfo.ini");
    QFile::copy(buildBin + "/" + sysInfo, appPath() + "/" + sysInfo);
    QFile(appPath() + "/" + sysInfo).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  }
  qputenv("HOME", homePath().toUtf8());
  qputenv("XDG_CONFIG_HOME", configPath().toUtf8());
  AppInfo::SetPath(appPath());
}

TempInstall::~TempInstall() {
  AppInfo::SetPath(QString());
  qputenv("HOME", oldHome_);
  // qgetenv gives an empty value for an unset variable too, so empty is restored as unset.
  if (oldXdg_.isEmpty()) qunsetenv("XDG_CONFIG_HOME");
  else qputenv("XDG_CONFIG_HOME", oldXdg_);
}

QString TempInstall::root() const { return dir_.path(); }
QString TempInstall::appPath() const { return dir_.path() + "/app"; }
QString TempInstall::dataPath() const { return appPath() + "/Data"; }
QString TempInstall::configPath() const { return dir_.path() + "/config"; }
QString TempInstall::homePath() const { return dir_.path() + "/home"; }
QString TempInstall::file(const QString& relative) const { return appPath() + "/" + relative; }

bool TempInstall::copyTree(const QString& from, const QString& to) {
  QDir src(from);
  if (!src.exists()) return false;
  if (!QDir().mkpath(to)) return false;
  // Folders are listed as entries of their own, so empty ones are copied too.
  QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString target = to + "/" + src.relativeFilePath(path);
    if (it.fileInfo().isDir()) {
      if (!QDir().mkpath(target)) return false;
    } else {
      // QFile::copy does not overwrite an existing file.
      QFile::remove(target);
      if (!QFile::copy(path, target)) return false;
      // The copy takes over the source's permissions; a read-only source would otherwise give a
      // file that tests cannot write.
      QFile(target).setPermissions(QFile(target).permissions() | QFile::WriteOwner);
    }
  }
  return true;
}
