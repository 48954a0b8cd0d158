#pragma once
// The attachment store's FTP side: the web attachment mode's files live on the FTP server of
// the data file's parameters ServerFTP ("host" or "host:port"), FtpUser and FtpPwd. A file of
// an owner lies at ownerId "/" remote name "/" FileName "." FileExt; folders are made as needed.
//
// Nothing half-written: a file goes up under a temporary name, is renamed to its own name, and
// only then gets its row; a failure on the way removes what reached the server and writes no
// row. A name that is already taken on the server gets "_" and a number, so an upload never
// replaces another row's file. Remote names are UTF-8.
#include <QString>

#include "attach/clsFTP.h"
#include "attach/mdlAttachWeb.h"

namespace mdlDraw {

class FtpAttachStore : public IFtpStore {
 public:
  bool AddFiles(FlexGrid* grid, DataLink& db, const QString& table, const QString& caption,
                const QString& ownerCol, qint32 ownerId, const QString& remoteName) override;
  bool Rename(const QString& from, const QString& to, QString* error) override;
  bool Remove(const QString& path, QString* error) override;
  bool Missing(const QString& path) override;

  // Stores one local file in the remote folder and writes its row (Cont := category); the new
  // row's ID, or 0 with *error set (nothing left on the server, no row).
  qint32 StoreFile(DataLink& db, const QString& table, const QString& ownerCol, qint32 ownerId,
                   const QString& folder, const QString& localPath, const QString& category,
                   QString* error);

  clsFTP& Client() { return mFtp; }

 private:
  bool ensureConnected(QString* error);
  bool upload(const QString& localPath, const QString& folder, const QString& remote, QString* error);
  QString freeName(const QString& folder, const QString& base, const QString& ext, QString* error);

  clsFTP mFtp;
  QString mServerKey;  // the parameters of the open connection
};

// Removes the ".part" files that cut uploads left in the remote folder (unchanged for
// material::kStalePartSeconds); a folder that cannot be listed is left alone.
void RemoveStaleFtpParts(clsFTP& ftp, const QString& folder);

// Connects ftp (disconnected first) to the data file's FTP server: ServerFTP as "host" or
// "host:port", FtpUser and FtpPwd. True when the server answered.
bool ConnectFtpServer(clsFTP& ftp);

// The store the attachment pages use; installed with the attachment services.
FtpAttachStore& AttachFtpStore();
void InstallFtpStore();

}  // namespace mdlDraw
