#include "app/mdlMainInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/AppInfo.h"

namespace {
const QString kInstanceLockName = QStringLiteral("instance.lock");
const QString kRaiseRequestName = QStringLiteral("raise-login");
}  // namespace

AppInstanceGuard::AppInstanceGuard(const QString& key, QObject* parent)
    : QObject(parent), key_(key.isEmpty() ? DefaultKey() : key) {}

AppInstanceGuard::~AppInstanceGuard() {
  if (lockFd_ < 0) return;
  // Removed while still held: a copy starting now either locks the file before it goes (and
  // finds it gone, see TryAcquire) or makes a new one.
  ::unlink(QFile::encodeName(lockPath_).constData());
  ::close(lockFd_);
  QDir().rmdir(QFileInfo(lockPath_).absolutePath());  // only when nothing is left in it
}

QString AppInstanceGuard::DefaultKey() {
  return AppInfo::ExeName() + QStringLiteral("-") + QString::number(getuid());
}

QString AppInstanceGuard::Folder() const {
  // In the home folder, not in the session's runtime folder: two logins of one user have a
  // runtime folder each, but share the home and the work folder in it, whose data file one
  // copy at a time may make and write. Without a usable home, the temporary folder.
  QString dir = QDir::homePath();
  if (dir.isEmpty() || dir == QDir::rootPath() || !QDir(dir).exists()) dir = QDir::tempPath();
  else dir += QStringLiteral("/.cache");
  return dir + QStringLiteral("/") + key_;
}

bool AppInstanceGuard::TryAcquire() {
  if (primary_) return true;
  const QString dir = Folder();
  QDir().mkpath(dir);
  QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  // An flock rather than a lock file with the holder's process number: it is let go when the
  // holder ends, so a copy that was killed leaves nothing to clear, and taking it writes
  // nothing to the disk.
  const QString path = dir + QStringLiteral("/") + kInstanceLockName;
  const QByteArray name = QFile::encodeName(path);
  int fd = -1;
  for (int attempt = 0; attempt < 5 && fd < 0; ++attempt) {
    fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // A folder that cannot be written must not keep the only copy from running.
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const bool held = errno == EWOULDBLOCK;
      ::close(fd);
      // Only a lock held by a running copy refuses the start.
      return !held;
    }
    // The copy that held it may have removed the file as it ended: the lock counts only on
    // the file that is still there.
    struct stat locked {}, current {};
    if (::fstat(fd, &locked) != 0 || ::stat(name.constData(), &current) != 0 ||
        locked.st_ino != current.st_ino || locked.st_dev != current.st_dev) {
      ::close(fd);
      fd = -1;
    }
  }
  if (fd < 0) return true;
  lockFd_ = fd;
  lockPath_ = path;
  primary_ = true;
  // A request left over from an earlier run is not for this copy.
  QFile::remove(dir + QStringLiteral("/") + kRaiseRequestName);
  watcher_ = new QFileSystemWatcher(this);
  watcher_->addPath(dir);
  connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { onFolderChanged(); });
  return true;
}

void AppInstanceGuard::onFolderChanged() {
  const QString request = QFileInfo(lockPath_).absolutePath() + QStringLiteral("/") + kRaiseRequestName;
  if (!QFile::exists(request)) return;
  QFile::remove(request);
  if (onRaise_) onRaise_();
}

bool AppInstanceGuard::NotifyRunningCopy() {
  QFile request(Folder() + QStringLiteral("/") + kRaiseRequestName);
  if (!request.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  request.write("1");
  return true;
}
