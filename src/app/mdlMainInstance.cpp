#include "app/mdlMainInstance.h"

#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QLockFile>
#include <unistd.h>

#include "common/AppInfo.h"

namespace {
const QString kInstanceLockName = QStringLiteral("instance.lock");
const QString kRaiseRequestName = QStringLiteral("raise-login");
}  // namespace

AppInstanceGuard::AppInstanceGuard(const QString& key, QObject* parent)
    : QObject(parent), key_(key.isEmpty() ? DefaultKey() : key) {}

AppInstanceGuard::~AppInstanceGuard() {
  if (!lock_) return;
  lock_->unlock();
  QDir().rmdir(folder());  // only when nothing is left in it
}

QString AppInstanceGuard::DefaultKey() {
  return AppInfo::ExeName() + QStringLiteral("-") + QString::number(getuid());
}

QString AppInstanceGuard::folder() const {
  // The session's runtime folder when there is one, else the temporary folder.
  QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (dir.isEmpty() || !QDir(dir).exists()) dir = QDir::tempPath();
  return dir + QStringLiteral("/") + key_;
}

bool AppInstanceGuard::TryAcquire() {
  if (primary_) return true;
  const QString dir = folder();
  QDir().mkpath(dir);
  QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  auto lock = std::make_unique<QLockFile>(dir + QStringLiteral("/") + kInstanceLockName);
  // A lock left by a copy that died is taken over; a live holder keeps it.
  if (!lock->tryLock(0)) {
    // Only a lock held by a running copy refuses the start; a folder that cannot be written
    // must not keep the only copy from running.
    return lock->error() != QLockFile::LockFailedError;
  }
  lock_ = std::move(lock);
  primary_ = true;
  // A request left over from an earlier run is not for this copy.
  QFile::remove(dir + QStringLiteral("/") + kRaiseRequestName);
  watcher_ = new QFileSystemWatcher(this);
  watcher_->addPath(dir);
  connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { onFolderChanged(); });
  return true;
}

void AppInstanceGuard::onFolderChanged() {
  const QString request = folder() + QStringLiteral("/") + kRaiseRequestName;
  if (!QFile::exists(request)) return;
  QFile::remove(request);
  if (onRaise_) onRaise_();
}

bool AppInstanceGuard::NotifyRunningCopy() {
  QFile request(folder() + QStringLiteral("/") + kRaiseRequestName);
  if (!request.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  request.write("1");
  return true;
}
