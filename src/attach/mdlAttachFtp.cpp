// The FTP store of the web attachment mode: uploads with their rows, renames and deletes on the
// server for the attachment pages.
#include "attach/mdlAttachFtp.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRandomGenerator>

#include "common/ErrorTrap.h"
#include "grid/mdlGridEx.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/WaitCursor.h"
#include "attach/dlgFtpUpLoadStore.h"
#include "attach/mdlAttach.h"
#include "trees/mdlIndex.h"
#include "objects/mdlObjectUtil.h"
#include "system/mdlFile.h"
#include "system/mdlParm.h"

namespace mdlDraw {

namespace {

// Puts local files on the FTP server together with their database rows, and renames, deletes and
// looks for files there. AddFiles asks for the files and hands them one by one to StoreFile, which
// uploads under a temporary name, renames to a free one and then writes the row, removing the
// uploaded file when a later step fails. The store's methods share one client, and ensureConnected
// has to succeed before they use it. Errors travel back as text through the error pointers, and
// AddFiles shows them.
const QString kFtpSource = QStringLiteral("mdlDraw");
const QString kFtpNoServerMsg = QStringLiteral("尚未设置FTP附件服务器，网页附件模式下无法增加附件！");

QString ftpJoin(const QString& folder, const QString& name) {
  return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}

// The server parameter as host and port: "host:port" names a server that does not listen on
// the FTP port (0 when no port is given or the text after the colon is no number).
void ftpServerAddress(const QString& server, QString* host, qint32* port) {
  *host = server;
  *port = 0;
  // "host:2121" gives host "host" and port 2121. A text that starts with its colon, has more than
  // one colon or has no number after it stays whole as the host, with port 0.
  const int colon = server.lastIndexOf(QLatin1Char(':'));
  if (colon <= 0 || server.count(QLatin1Char(':')) != 1) return;
  bool ok = false;
  const qint32 p = server.mid(colon + 1).toInt(&ok);
  if (!ok) return;
  *port = p;
  *host = server.left(colon);
}

}  // namespace

void RemoveStaleFtpParts(clsFTP& ftp, const QString& folder) {
  QStringList names;
  QVector<qint32> sizes;
  if (ftp.GetDirListing(names, sizes, folder) != 1) return;
  const QDateTime before = QDateTime::currentDateTime().addSecs(-material::kStalePartSeconds);
  for (const QString& name : names) {
    if (!material::IsPartName(name)) continue;
    const QString path = ftpJoin(folder, name);
    const QDateTime when = ftp.FTPFileTime(path);
    // A part whose time cannot be read is kept, since it may belong to an upload still running. A
    // failed delete is not reported; the next upload to the folder tries again.
    if (when.isValid() && when < before) ftp.DeleteFTPFile(path);
  }
}

bool ConnectFtpServer(clsFTP& ftp) {
  QString host;
  qint32 port = 0;
  ftpServerAddress(gParm.ServerFTP.trimmed(), &host, &port);
  // The old session is closed before host, port and login change, so the new settings count from
  // the Connect below. Port 0 is passed on when the parameter names none.
  ftp.Disconnect();
  ftp.SetHost(host);
  ftp.SetPort(port);
  ftp.SetUser(gParm.FtpUser);
  ftp.SetPassword(gParm.FtpPwd);
  return ftp.Connect() == 1;
}

bool FtpAttachStore::ensureConnected(QString* error) {
  const QString server = gParm.ServerFTP.trimmed();
  if (server.isEmpty()) {
    *error = kFtpNoServerMsg;
    return false;
  }
  // A change of the parameters (another data file, the settings dialog) means another server.
  const QString key = server + QChar(1) + gParm.FtpUser + QChar(1) + gParm.FtpPwd;
  // Character 1 between the three parameters keeps user "ab" with password "c" apart from user "a"
  // with password "bc". A matching key alone is not enough: a dropped connection is opened again.
  if (key == mServerKey && mFtp.IsConnected()) return true;
  if (ConnectFtpServer(mFtp)) {
    mServerKey = key;
    return true;
  }
  *error = QStringLiteral("无法正确连接FTP服务器，请确认FTP服务器是否开启？") + mFtp.GetLastErrMsg();
  return false;
}

bool FtpAttachStore::upload(const QString& localPath, const QString& folder, const QString& remote, QString* error) {
  bool sent = false;
  CaughtError readError;
  const bool ran = TryRun([&] {
    // PutCreatingFolder gets two callbacks: one sends the file and reports through folderMissing
    // whether a missing folder may be the cause, the other creates a folder on the server. An
    // error raised inside ends in readError.
    sent = material::PutCreatingFolder(
        folder,
        [&](bool* folderMissing) {
          QString local = localPath, target = remote;
          if (mFtp.FTPUploadFile(local, target)) return true;
          // The server refused the file: most often its folder is missing.
          *folderMissing = mFtp.LastDllError == clsFTP::kErrServerReply;
          return false;
        },
        [&](const QString& path) { return mFtp.CreateFTPDirectory(path); });
  }, &readError);
  if (!ran) {
    *error = QStringLiteral("上传错误：") + readError.description;
    return false;
  }
  if (sent) return true;
  *error = QStringLiteral("上传错误：") + mFtp.GetLastErrMsg();
  return false;
}

// Returns the name without its extension. With base "plan" and ext "pdf" it tests plan.pdf, then
// plan_1.pdf, plan_2.pdf and so on up to plan_9998.pdf; when none is found free, *error is set and
// the result is empty.
QString FtpAttachStore::freeName(const QString& folder, const QString& base, const QString& ext, QString* error) {
  QString name = base;
  for (int n = 1; n < 10000; ++n) {
    if (mFtp.FTPFileMissing(ftpJoin(folder, name + QLatin1Char('.') + ext))) return name;
    // A false answer may also come from a lost connection, and trying further numbers would then
    // tell nothing.
    if (!mFtp.IsConnected()) break;
    name = base + QLatin1Char('_') + QString::number(n);
  }
  *error = QStringLiteral("上传错误：") + mFtp.GetLastErrMsg();
  return {};
}

qint32 FtpAttachStore::StoreFile(DataLink& db, const QString& table, const QString& ownerCol, qint32 ownerId,
                                 const QString& folder, const QString& localPath, const QString& category,
                                 QString* error) {
  const QFileInfo info(localPath);
  if (localPath.trimmed().isEmpty()) {
    *error = QStringLiteral("请选择要增加的材料文件！");
    return 0;
  }
  if (!info.isFile()) {
    *error = QStringLiteral("文件不存在，请重新选择！");
    return 0;
  }
  if (info.size() == 0) {
    *error = QStringLiteral("文件长度为0，非法文件！");
    return 0;
  }
  // Checked before anything goes to the server. AddFiles later puts table unquoted into its own
  // SQL text and relies on a stored row having passed this test.
  if (!IsPlainSqlName(table) || (!ownerCol.isEmpty() && !IsPlainSqlName(ownerCol))) {
    *error = QStringLiteral("附件表名无效：") + table;
    return 0;
  }
  if (!ensureConnected(error)) return 0;

  const QString base = info.completeBaseName();
  const QString ext = info.suffix();
  RemoveStaleFtpParts(mFtp, folder);
  // The temporary name lies in the target folder, so the later rename stays within it; the 64
  // random bits keep parallel uploads from sharing a name.
  const QString temp = ftpJoin(folder, QStringLiteral(".qxup") + QString::number(QRandomGenerator::global()->generate64(), 36) +
                                           QStringLiteral(".part"));
  if (!upload(localPath, folder, temp, error)) {
    mFtp.DeleteFTPFile(temp);  // a partial file, when the server still answers
    return 0;
  }
  // Picked after the transfer rather than before it, which keeps the time between testing a name
  // and taking it short.
  const QString name = freeName(folder, base, ext, error);
  const QString remote = ftpJoin(folder, name + QLatin1Char('.') + ext);
  if (name.isEmpty() || !mFtp.RenameFTPFile(temp, remote)) {
    // With an empty name freeName has already set *error; only a refused rename needs its message
    // here.
    if (!name.isEmpty()) *error = QStringLiteral("上传错误：") + mFtp.GetLastErrMsg();
    mFtp.DeleteFTPFile(temp);
    return 0;
  }

  // Stays 0 until the commit has gone through, so the test below catches an error raised at any
  // step of the transaction.
  qint32 id = 0;
  CaughtError dbError;
  TryRun([&] {
    TransScope t(db);
    t.RaiseIfNotActive(kFtpSource);
    const qint32 newId = mdlIndex::GetNewID(db, table);
    AddAttachRow(db, table, {newId, name, folder, ext, info.size(), ownerCol, ownerId}, [&](Recordset& rs) {
      rs.SetValue(QStringLiteral("FileDate"), QDateTime::currentDateTime());
      rs.SetValue(QStringLiteral("Cont"), category);
    });
    t.CommitOrRaise(kFtpSource);
    id = newId;
  }, &dbError);
  if (id <= 0) {
    // No row: the file must not stay behind without one.
    if (!mFtp.DeleteFTPFile(remote))
      LogTrappedError(kFtpSource, QStringLiteral("AddFtpFile"), remote, VbErr::AdoFailed,
                      QStringLiteral("无法删除服务器上没有记录的文件：") + mFtp.GetLastErrMsg());
    LogTrappedError(kFtpSource, QStringLiteral("AddFtpFile"), localPath, dbError.number, dbError.description);
    *error = QStringLiteral("上传错误:AddFtpFile:") + dbError.description + QLatin1Char('[') +
             QString::number(dbError.number) + QLatin1Char(']');
    return 0;
  }
  ResumeNext([&] { mdlDoc::AddLogInfoEx(db, name, QStringLiteral("材料上传"), QStringLiteral("增加"), false); });
  return id;
}

bool FtpAttachStore::AddFiles(FlexGrid* grid, DataLink& db, const QString& table, const QString& caption,
                              const QString& ownerCol, qint32 ownerId, const QString& remoteName) {
  if (gParm.ServerFTP.trimmed().isEmpty()) {
    MsgBox(kFtpNoServerMsg, vbExclamation);
    return false;
  }
  if (ownerId <= 0) {
    MsgBox(QStringLiteral("请先选择或保存当前记录！"), vbExclamation);
    return false;
  }
  // The remote folder is made of record texts: it must not climb out of the owner's folder.
  if (HasParentPart(remoteName)) {
    MsgBox(kBadNameMsg + remoteName, vbExclamation);
    return false;
  }
  const QString chosen = mdlFile::ShowOpenDialog(QString(), QStringLiteral("picex"), true);
  const QStringList paths = SplitChosenFiles(chosen);
  if (paths.isEmpty()) return false;
  QString error;
  {
    WaitCursor wait;
    // Connecting once before the loop tells of a dead server in one message instead of one per
    // file.
    if (!ensureConnected(&error)) {
      MsgBox(error + QStringLiteral("无法增加文件"), vbExclamation);
      return false;
    }
  }
  const QString folder = remoteName.isEmpty() ? QString::number(ownerId) : QString::number(ownerId) + QLatin1Char('/') + remoteName;
  QString failures;
  QList<qint32> ids;
  {
    WaitCursor wait;
    for (const QString& path : paths) {
      const qint32 id = StoreFile(db, table, ownerCol, ownerId, folder, path, caption, &error);
      if (id > 0) ids << id;
      else failures += path + QStringLiteral("：") + error + QLatin1Char('\r');
    }
  }
  if (grid && !ids.isEmpty()) {
    QString list;
    for (qint32 id : ids) list += (list.isEmpty() ? QString() : QStringLiteral(",")) + QString::number(id);
    RecordsetPtr rs = db.OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID In (") + list +
                                QStringLiteral(") Order By ID"));
    if (rs) mdlGridEx::LoadGridByRs(grid, rs.get(), false);
  }
  if (!failures.isEmpty())
    MsgBox(QStringLiteral("以下文件未上传：\r") + failures, vbExclamation);
  else
    MsgBox(QStringLiteral("已经成功上传并保存到数据库中！"), vbInformation);
  // One stored file is enough for true, even when others were reported as failed.
  return !ids.isEmpty();
}

bool FtpAttachStore::Rename(const QString& from, const QString& to, QString* error) {
  if (!ensureConnected(error)) return false;
  if (mFtp.RenameFTPFile(from, to)) return true;
  *error = mFtp.GetLastErrMsg();
  return false;
}

bool FtpAttachStore::Remove(const QString& path, QString* error) {
  if (!ensureConnected(error)) return false;
  if (mFtp.DeleteFTPFile(path)) return true;
  *error = mFtp.GetLastErrMsg();
  return false;
}

// True tells the caller that no file is there. A failed connection gives false, so a file that
// could not be looked for is not taken for missing.
bool FtpAttachStore::Missing(const QString& path) {
  // Without a server set up the rows never had a file there: they may go on their own.
  if (gParm.ServerFTP.trimmed().isEmpty()) return true;
  QString ignored;
  return ensureConnected(&ignored) && mFtp.FTPFileMissing(path);
}

FtpAttachStore& AttachFtpStore() {
  static FtpAttachStore store;
  return store;
}

void InstallFtpStore() { SetFtpStore(&AttachFtpStore()); }

}  // namespace mdlDraw
