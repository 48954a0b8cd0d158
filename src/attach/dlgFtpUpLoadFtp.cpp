// The material store on the attachment store's FTP server (data-file parameters ServerFTP,
// "host" or "host:port", FtpUser and FtpPwd). Remote names are UTF-8.
#include "attach/clsFTP.h"
#include "attach/dlgFtpUpLoadStore.h"
#include "attach/mdlAttachFtp.h"

namespace material {

namespace {

class ClsFtpStore : public IMaterialStore {
 public:
  ClsFtpStore() {
    QObject::connect(&ftp_, &clsFTP::FileTransferProgress, [this](double cur, double total) {
      if (progress_) progress_(cur, total);
    });
  }
  bool IsConnected() const override { return connected_; }
  void SetProgress(std::function<void(double, double)> progress) override {
    progress_ = std::move(progress);
  }

  bool Connect(QString* error) override {
    connected_ = mdlDraw::ConnectFtpServer(ftp_);
    if (!connected_ && error) *error = ftp_.GetLastErrMsg();
    return connected_;
  }

  bool Put(const QString& local, const QString& remote, bool* folderMissing,
           QString* error) override {
    if (folderMissing) *folderMissing = false;
    const int slash = remote.lastIndexOf(QLatin1Char('/'));
    const QString folder = remote.left(qMax(slash, 0));
    const QString part = remote.left(slash + 1) + QLatin1Char('.') + remote.mid(slash + 1) +
                         QStringLiteral(".part");
    mdlDraw::RemoveStaleFtpParts(ftp_, folder);
    QString l = local, r = part;
    if (!ftp_.FTPUploadFile(l, r)) {
      if (folderMissing) *folderMissing = ftp_.LastDllError == clsFTP::kErrServerReply;
      if (error) *error = ftp_.GetLastErrMsg();
      ftp_.DeleteFTPFile(part);
      return false;
    }
    // Only a complete upload takes the file's own name. An old file of that name is moved aside
    // (not deleted) until the new one is in, and put back when the new one cannot be.
    QString aside;
    if (!ftp_.FTPFileMissing(remote)) {
      aside = remote.left(slash + 1) + QLatin1Char('.') + remote.mid(slash + 1) + QStringLiteral(".qxold");
      if (!ftp_.FTPFileMissing(aside)) ftp_.DeleteFTPFile(aside);
      if (!ftp_.RenameFTPFile(remote, aside)) {
        if (error) *error = ftp_.GetLastErrMsg();
        ftp_.DeleteFTPFile(part);
        return false;
      }
    }
    if (!ftp_.RenameFTPFile(part, remote)) {
      if (error) *error = ftp_.GetLastErrMsg();
      if (!aside.isEmpty()) ftp_.RenameFTPFile(aside, remote);
      ftp_.DeleteFTPFile(part);
      return false;
    }
    if (!aside.isEmpty()) ftp_.DeleteFTPFile(aside);
    return true;
  }

  bool MakeDir(const QString& path) override { return ftp_.CreateFTPDirectory(path); }

  bool Rename(const QString& from, const QString& to, QString* error) override {
    // Many servers replace an existing target on RNTO: another row's file would be lost.
    if (Exists(to)) {
      if (error) *error = QStringLiteral("服务器上已存在同名文件：") + to;
      return false;
    }
    if (ftp_.RenameFTPFile(from, to)) return true;
    if (error) *error = ftp_.GetLastErrMsg();
    return false;
  }

  bool Remove(const QString& path, QString* error) override {
    if (ftp_.DeleteFTPFile(path)) return true;
    if (error) *error = ftp_.GetLastErrMsg();
    return false;
  }

  // A file the server could not be asked about counts as present: nothing is overwritten or
  // forgotten on a guess.
  bool Exists(const QString& path) override { return !ftp_.FTPFileMissing(path); }

 private:
  clsFTP ftp_;
  bool connected_ = false;
  std::function<void(double, double)> progress_;
};

}  // namespace

std::unique_ptr<IMaterialStore> NewClsFtpStore() { return std::make_unique<ClsFtpStore>(); }

}  // namespace material
