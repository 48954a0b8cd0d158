#pragma once
// One running copy of the program per user and home folder. The first copy holds a lock on a
// file in a folder of its own (an flock, which the system lets go when the copy ends, however
// it ends) and watches that folder; a later copy finds the lock held, leaves a raise request
// there (the first copy then brings its login dialog to the front) and ends.
#include <QObject>
#include <QString>
#include <functional>

class QFileSystemWatcher;

class AppInstanceGuard : public QObject {
  Q_OBJECT

 public:
  // key names the lock and the socket; empty means the program's own key (executable name
  // and user ID).
  explicit AppInstanceGuard(const QString& key = QString(), QObject* parent = nullptr);
  ~AppInstanceGuard() override;

  // True when this is the first running copy (the lock is now held and requests are watched),
  // and also when the lock cannot be made at all (the copy then runs unguarded). False when
  // another running copy holds it.
  bool TryAcquire();
  bool IsPrimary() const { return primary_; }

  // A later copy: asks the running copy to bring its login dialog to the front. True when the
  // request was left for it.
  bool NotifyRunningCopy();

  // What the first copy does when a later copy asks (the program: raise the open login dialog).
  void SetOnRaiseRequest(std::function<void()> handler) { onRaise_ = std::move(handler); }

  static QString DefaultKey();
  // The folder of the lock and the requests: one per home folder and key.
  QString Folder() const;

 private:
  void onFolderChanged();

  QString key_;
  QString lockPath_;
  int lockFd_ = -1;
  QFileSystemWatcher* watcher_ = nullptr;
  bool primary_ = false;
  std::function<void()> onRaise_;
};
