/*
 * Resolves the program folder, where a path set through SetPath wins over the executable's own
 * folder, and pins the process time zone.
 */
#include "common/AppInfo.h"

#include <QCoreApplication>
#include <QDir>

namespace AppInfo {
namespace {
QString& overridePath() {
  static QString p;
  return p;
}
}  // namespace

QString ExeName() { return QString::fromLatin1(kExeName); }

QString Path() {
  if (!overridePath().isEmpty()) return overridePath();
  QString dir = QCoreApplication::applicationDirPath();
  // Qt returns an empty folder while no QCoreApplication exists.
  if (dir.isEmpty()) dir = QDir::currentPath();
  return QDir::cleanPath(dir);
}

void SetPath(const QString& path) {
  overridePath() = path.isEmpty() ? QString() : QDir::cleanPath(path);
}

void PinLocalTimeZone() {
  if (qEnvironmentVariableIsEmpty("TZ")) qputenv("TZ", ":/etc/localtime");
}

}  // namespace AppInfo
