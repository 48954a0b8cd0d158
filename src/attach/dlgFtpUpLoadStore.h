#pragma once
// Where the material dialogs put files: a folder on this machine (an import run on the server
// itself, or an installation without FTP) or the FTP server of the attachment store. Paths are
// relative to the store's root and "/" separated.
//
// Put stores a file whole or not at all: the bytes go to a temporary ".part" name first and are
// renamed into place only once complete, so that no row is ever written for a partial file. A
// file already under the target name stays until the new one is in. ".part" files that a cut
// upload left in the folder (untouched for kStalePartSeconds) are removed by the next upload
// there.
#include <QString>
#include <functional>
#include <memory>

namespace material {

// A ".part" file not written to for this long belongs to no running upload.
inline constexpr int kStalePartSeconds = 3600;
// True for the temporary names uploads use (".<name>.part", ".qxup<n>.part").
bool IsPartName(const QString& fileName);

class IMaterialStore {
 public:
  virtual ~IMaterialStore() = default;
  virtual bool IsConnected() const = 0;
  // Connects with the data file's FTP parameters (a folder store is always connected).
  virtual bool Connect(QString* error) = 0;
  // folderMissing is set when the refusal came from a missing remote folder (the caller then
  // creates the folder path and tries again).
  virtual bool Put(const QString& local, const QString& remote, bool* folderMissing,
                   QString* error) = 0;
  virtual bool MakeDir(const QString& path) = 0;
  virtual bool Rename(const QString& from, const QString& to, QString* error) = 0;
  virtual bool Remove(const QString& path, QString* error) = 0;
  virtual bool Exists(const QString& path) = 0;
  // Called during an upload with the bytes sent so far and the file's length.
  virtual void SetProgress(std::function<void(double, double)> progress) { (void)progress; }
};

// A store in a local folder.
class FolderStore : public IMaterialStore {
 public:
  explicit FolderStore(QString root) : root_(std::move(root)) {}
  bool IsConnected() const override { return true; }
  bool Connect(QString*) override { return true; }
  bool Put(const QString& local, const QString& remote, bool* folderMissing,
           QString* error) override;
  bool MakeDir(const QString& path) override;
  bool Rename(const QString& from, const QString& to, QString* error) override;
  bool Remove(const QString& path, QString* error) override;
  bool Exists(const QString& path) override;
  // The path below the root; "" when it would lead out of the root.
  QString Local(const QString& path) const;

 private:
  QString root_;
};

// The FTP store: a clsFTP session on the data file's FTP parameters, unless another factory
// is installed (tests).
using StoreFactory = std::function<std::unique_ptr<IMaterialStore>()>;
void SetFtpStoreFactory(StoreFactory factory);
// A new, unconnected FTP store.
std::unique_ptr<IMaterialStore> NewFtpStore();

// Makes one folder of a store; true when the store took it.
using MakeDirFn = std::function<bool(const QString& path)>;
// Creates the whole folder path with makeDir: the path, then every prefix before a "/", then
// the path again (servers refuse a folder whose parent is missing); the last result.
bool CreateFolderPath(const QString& path, const MakeDirFn& makeDir);
// Runs put until it succeeds; after a refusal for a missing folder (put sets *folderMissing)
// creates the folder path and tries again, at most three times (four attempts in all).
bool PutCreatingFolder(const QString& folder, const std::function<bool(bool* folderMissing)>& put,
                       const MakeDirFn& makeDir);
// PutCreatingFolder with the store's Put and MakeDir.
bool PutWithRetry(IMaterialStore& store, const QString& local, const QString& remoteFolder,
                  const QString& remoteFile, QString* error);

}  // namespace material
