/*
 * Implements the folder store and the store-independent upload helpers, and chooses which FTP
 * store the dialogs receive. FolderStore turns each given path into a local one through Local,
 * whose empty result means refusal, so every operation has to test for it. PutWithRetry links a
 * store's Put and MakeDir: Put reports a missing folder, CreateFolderPath builds it, and Put runs
 * again.
 */
#include "attach/dlgFtpUpLoadStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "attach/mdlAttach.h"

namespace material {

namespace {
// The static inside the function is built at first use, so a factory can be installed from other
// start-up code in any order.
StoreFactory& Factory() {
  static StoreFactory f;
  return f;
}
}  // namespace

void SetFtpStoreFactory(StoreFactory factory) { Factory() = std::move(factory); }

// Defined in the FTP store's source file; declared here so that this file does not depend on the
// FTP class. Keep the two signatures the same.
std::unique_ptr<IMaterialStore> NewClsFtpStore();

std::unique_ptr<IMaterialStore> NewFtpStore() {
  // The factory is consulted for each new store, so installing one does not affect stores already
  // handed out.
  return Factory() ? Factory()() : NewClsFtpStore();
}

// Both ends must match: ".a.jpg.part" is a temporary name, "a.jpg.part" is an ordinary file.
bool IsPartName(const QString& fileName) {
  return fileName.startsWith(QLatin1Char('.')) && fileName.endsWith(QLatin1String(".part"));
}

// Leading slashes are dropped because QDir::filePath returns an absolute path unchanged, which
// would bypass the root. "\57\a.jpg" becomes "57/a.jpg" below the root.
QString FolderStore::Local(const QString& path) const {
  QString rel = path;
  rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
  while (rel.startsWith(QLatin1Char('/'))) rel.remove(0, 1);
  if (mdlDraw::RelPathClimbs(rel)) return {};
  return mdlDraw::PathInside(root_, QDir(root_).filePath(rel));
}

namespace {
QString outsideRoot(const QString& path) { return QStringLiteral("路径超出了存放文件夹：") + path; }

// Removes the ".part" files of cut uploads from the folder.
void removeStaleParts(const QString& folder) {
  // Only files older than the limit go, since a younger one may belong to an upload still running.
  // At 10:00 one last written at 08:50 is removed and one from 09:10 stays.
  const QDateTime before = QDateTime::currentDateTime().addSecs(-kStalePartSeconds);
  // Names starting with a dot are hidden on Unix and would not be listed without the Hidden flag.
  const QFileInfoList parts = QDir(folder).entryInfoList({QStringLiteral(".*.part")}, QDir::Files | QDir::Hidden);
  for (const QFileInfo& part : parts)
    if (IsPartName(part.fileName()) && part.lastModified() < before) QFile::remove(part.absoluteFilePath());
}
}  // namespace

bool FolderStore::Put(const QString& local, const QString& remote, bool* folderMissing,
                      QString* error) {
  if (folderMissing) *folderMissing = false;
  const QString dest = Local(remote);
  if (dest.isEmpty()) {
    if (error) *error = outsideRoot(remote);
    return false;
  }
  const QFileInfo fi(dest);
  if (!fi.dir().exists()) {
    if (folderMissing) *folderMissing = true;
    if (error) *error = QStringLiteral("目标文件夹不存在：") + fi.path();
    return false;
  }
  removeStaleParts(fi.path());
  // The temporary file sits in the target folder, so the final rename stays within one file
  // system.
  const QString part = fi.path() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".part");
  // QFile::copy refuses an existing target, so a recent leftover has to go first.
  QFile::remove(part);
  if (!QFile::copy(local, part)) {
    QFile::remove(part);
    if (error) *error = QStringLiteral("无法复制文件：") + local;
    return false;
  }
  if (QFileInfo(part).size() != QFileInfo(local).size()) {
    QFile::remove(part);
    if (error) *error = QStringLiteral("文件复制不完整：") + local;
    return false;
  }
  // rename(2) replaces the old file in one step: there is always one of the two under the name.
  if (::rename(QFile::encodeName(part).constData(), QFile::encodeName(dest).constData()) != 0) {
    QFile::remove(part);
    if (error) *error = QStringLiteral("无法写入文件：") + dest;
    return false;
  }
  return true;
}

// Makes one level only and fails if the parent is missing. An existing folder counts as success,
// because CreateFolderPath asks for the same path more than once.
bool FolderStore::MakeDir(const QString& path) {
  const QString dir = Local(path);
  return !dir.isEmpty() && (QDir(dir).exists() || QDir().mkdir(dir));
}

bool FolderStore::Rename(const QString& from, const QString& to, QString* error) {
  const QString a = Local(from), b = Local(to);
  if (a.isEmpty() || b.isEmpty()) {
    if (error) *error = outsideRoot(a.isEmpty() ? from : to);
    return false;
  }
  // An existing target is refused rather than replaced, as in the FTP store.
  if (!QFileInfo::exists(a) || QFileInfo::exists(b) || !QFile::rename(a, b)) {
    if (error) *error = QStringLiteral("无法重命名文件：") + from;
    return false;
  }
  return true;
}

bool FolderStore::Remove(const QString& path, QString* error) {
  const QString file = Local(path);
  if (file.isEmpty() || !QFile::remove(file)) {
    if (error) *error = QStringLiteral("无法删除文件：") + path;
    return false;
  }
  return true;
}

// A path outside the root counts as taken: nothing is written there.
bool FolderStore::Exists(const QString& path) {
  const QString file = Local(path);
  return file.isEmpty() || QFileInfo::exists(file);
}

// For "57/a/b" the calls are "57/a/b", "57", "57/a", "57/a/b". Earlier results are ignored and the
// last one decides. The i > 0 test skips the empty prefix of a path that starts with a slash.
bool CreateFolderPath(const QString& path, const MakeDirFn& makeDir) {
  makeDir(path);
  for (int i = path.indexOf(QLatin1Char('/')); i >= 0; i = path.indexOf(QLatin1Char('/'), i + 1))
    if (i > 0) makeDir(path.left(i));
  return makeDir(path);
}

bool PutCreatingFolder(const QString& folder, const std::function<bool(bool* folderMissing)>& put,
                       const MakeDirFn& makeDir) {
  for (int attempt = 0;; ++attempt) {
    bool folderMissing = false;
    if (put(&folderMissing)) return true;
    // Other refusals would not be cured by making folders, so they end at once. A folder that
    // stays missing gives four puts and three creations.
    if (!folderMissing || attempt >= 3) return false;
    CreateFolderPath(folder, makeDir);
  }
}

// remoteFolder must be the folder part of remoteFile, or the retry creates the wrong one. Read
// error only after a false result: a first refused attempt may leave its text there even when a
// later one succeeds.
bool PutWithRetry(IMaterialStore& store, const QString& local, const QString& remoteFolder,
                  const QString& remoteFile, QString* error) {
  return PutCreatingFolder(
      remoteFolder, [&](bool* folderMissing) { return store.Put(local, remoteFile, folderMissing, error); },
      [&](const QString& path) { return store.MakeDir(path); });
}

}  // namespace material
