// The FTP session over libcurl. One easy handle stands for the connection: libcurl keeps its
// control connection open between calls and opens a new one when the old one was lost, so a
// call after a dropped connection reconnects by itself. Commands without a transfer (MKD, RNFR,
// DELE ...) go as quote commands on a body-less request. Every remote path is sent absolute and
// without CWD, so what earlier calls did to the server's current folder never matters.
#include "attach/clsFTP.h"

#include <curl/curl.h>

#include <cctype>

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

#include "common/ErrorTrap.h"
#include "common/VbErrors.h"
#include "platform/ui/WaitCursor.h"

namespace {

const QString kFtpConnectedText = QStringLiteral("Cannot change property while connected to FTP server");
const QString kFtpNoConnectionText = QStringLiteral("无法正确连接FTP服务器");

CURL* ftpCurl(void* p) { return static_cast<CURL*>(p); }

// The server's replies arrive through the header callback; the last complete one is kept.
size_t ftpCollectReply(char* data, size_t size, size_t n, void* user) {
  // libcurl hands over one reply line per call. "230-Welcome" has a "-" after its code, so more
  // lines follow and it is skipped; "230 Logged in" ends the reply and is kept.
  auto* last = static_cast<QByteArray*>(user);
  const QByteArray line = QByteArray(data, qsizetype(size * n)).trimmed();
  if (line.size() >= 3 && std::isdigit(uchar(line[0])) && std::isdigit(uchar(line[1])) &&
      std::isdigit(uchar(line[2])) && (line.size() == 3 || line[3] == ' '))
    *last = line;
  // Any other count would make libcurl abort the request.
  return size * n;
}

// Claims the data as consumed. Without a write callback libcurl would print a body to standard
// output.
size_t ftpDiscard(char*, size_t size, size_t n, void*) { return size * n; }

// Texts for the codes this client leaves in LastDllError.
QString ftpCodeText(qint32 code) {
  static const QHash<qint32, QString> texts = {
      {clsFTP::kErrTimeout, QStringLiteral("操作超时")},
      {clsFTP::kErrServerReply, QStringLiteral("服务器返回了错误信息")},
      {clsFTP::kErrBadName, QStringLiteral("名称中含有无法传送的字符")},
      {clsFTP::kErrNameNotResolved, QStringLiteral("无法解析服务器名称或地址")},
      {clsFTP::kErrLogin, QStringLiteral("用户名或密码不正确")},
      {clsFTP::kErrCannotConnect, QStringLiteral("无法与服务器建立连接")},
      {clsFTP::kErrConnectionAborted, QStringLiteral("与服务器的连接已中断")},
      {clsFTP::kErrShortTransfer, QStringLiteral("传送的字节数与文件长度不符")},
  };
  // An unlisted code, 0 included, gives an empty text.
  return texts.value(code);
}

}  // namespace

// The outcome of one request, copied out of the handle and the reply buffer so that it stays valid
// after the handle is reset or freed.
struct clsFTP::Reply {
  CURLcode code = CURLE_OK;
  long response = 0;
  QString serverText;
  bool ok() const { return code == CURLE_OK; }
  // The system-style code for a failure.
  qint32 dllError() const {
    switch (code) {
      case CURLE_OK:
        return 0;
      case CURLE_OPERATION_TIMEDOUT:
        return kErrTimeout;
      case CURLE_COULDNT_RESOLVE_HOST:
        return kErrNameNotResolved;
      case CURLE_LOGIN_DENIED:
        return kErrLogin;
      case CURLE_COULDNT_CONNECT:
        return kErrCannotConnect;
      case CURLE_URL_MALFORMAT:
        return kErrBadName;
      case CURLE_QUOTE_ERROR:
      case CURLE_UPLOAD_FAILED:
      case CURLE_REMOTE_ACCESS_DENIED:
      case CURLE_REMOTE_FILE_NOT_FOUND:
      case CURLE_FTP_COULDNT_RETR_FILE:
      case CURLE_REMOTE_DISK_FULL:
      case CURLE_REMOTE_FILE_EXISTS:
        // This group means the server answered and refused. The distinction matters twice:
        // failFrom shows the server's own words for this code only, and QueryFTPDirectory keeps
        // the connection for it.
        return kErrServerReply;
      default:
        // Whatever is not listed counts as a broken connection, so a new libcurl code that is
        // really a refusal must be added to the group above.
        return kErrConnectionAborted;
    }
  }
};

clsFTP::clsFTP(QObject* parent) : QObject(parent) {}

clsFTP::~clsFTP() {
  if (mConn) curl_easy_cleanup(ftpCurl(mConn));
  mConn = nullptr;
}

// ---- properties ----

void clsFTP::refuseWhileConnected(const char* property) const {
  // prepare reads host, port and login afresh for each request, so a change in mid-session would
  // mix two servers or users. The setters call this before they assign.
  if (connected())
    RaiseError(ErrConnected, kFtpConnectedText,
               QStringLiteral("clsFTP:") + QLatin1String(property) + QStringLiteral(" [Let]"));
}

void clsFTP::SetHost(const QString& HostAddr) {
  refuseWhileConnected("Host");
  mHost = HostAddr;
}
void clsFTP::SetPort(qint32 HostPort) {
  refuseWhileConnected("Port");
  mPort = HostPort;
}
void clsFTP::SetUser(const QString& value) {
  refuseWhileConnected("User");
  mUser = value;
}
void clsFTP::SetPassword(const QString& value) {
  refuseWhileConnected("Password");
  mPassword = value;
}

QString clsFTP::Directory() {
  QString dir;
  // The query can fail because a transfer is running as well as because the connection is gone;
  // both give "<Unknown>".
  return QueryFTPDirectory(dir) == 1 ? dir : QStringLiteral("<Unknown>");
}

void clsFTP::SetDirectory(const QString& Folder) {
  if (!connected()) RaiseError(ErrNotConnected, kFtpNoConnectionText, QStringLiteral("clsFTP:Directory [Let]"));
  ChangeDir(Folder);
}

bool clsFTP::IsConnected() {
  QString dir;
  // Makes a real request instead of looking at the handle. It also answers false while a transfer
  // runs, and when the server cannot be reached the query releases the handle.
  return QueryFTPDirectory(dir) == 1;
}

QString clsFTP::GetCurrentDirectory() {
  if (!connected()) RaiseError(ErrNotConnected, kFtpNoConnectionText, QStringLiteral("clsFTP:ChangeDir"));
  QString dir;
  // A failed query leaves dir empty, and that empty text is what the caller gets.
  QueryFTPDirectory(dir);
  return dir;
}

// ---- requests ----

QString clsFTP::resolve(const QString& path) const {
  // With mCwd "/data", "a\b" becomes "/data/a/b", while "/x//y" ignores mCwd and becomes "/x/y".
  // Segments such as ".." are passed on unchanged.
  QString p = path;
  p.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (!p.startsWith(QLatin1Char('/'))) {
    // A copy, because AddRemFtpSlash edits its argument and mCwd is kept without a trailing slash.
    QString base = mCwd.isEmpty() ? QStringLiteral("/") : mCwd;
    AddRemFtpSlash(base, true);
    p = base + p;
  }
  static const QRegularExpression repeated(QStringLiteral("/{2,}"));
  p.replace(repeated, QStringLiteral("/"));
  return p;
}

QString clsFTP::urlFor(const QString& absPath) const {
  // A bare IPv6 address needs brackets in a URL: "::1" becomes "[::1]". The port is not part of
  // the URL; prepare sets it as an option.
  QString host = mHost.trimmed();
  if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('['))) host = QLatin1Char('[') + host + QLatin1Char(']');
  // "%2F" keeps the path absolute: curl sends it to the server as it is, without CWD.
  const QByteArray rest = QUrl::toPercentEncoding(absPath.mid(1), "/");
  // Expects a path from resolve: its leading "/" was cut off above and returns here as "%2F".
  // "/data/a b" ends as "/%2Fdata/a%20b", with the inner slashes left as separators.
  return QStringLiteral("ftp://") + host + QStringLiteral("/%2F") + QString::fromLatin1(rest);
}

namespace {
// prepare empties it and perform copies it into the Reply, so it is meaningful only between those
// two calls.
QByteArray gFtpLastReply;  // written by the header callback of the request running now
}

void clsFTP::prepare() {
  CURL* h = ftpCurl(mConn);
  // The reset also drops every option of the previous request, such as its quote list, body-less
  // mode or write callback. Callers must therefore set their own options after prepare, never
  // before it.
  curl_easy_reset(h);  // keeps the open connection
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  // libcurl copies string options, so the temporary byte arrays may die at the end of the
  // statement.
  curl_easy_setopt(h, CURLOPT_USERNAME, mUser.toUtf8().constData());
  curl_easy_setopt(h, CURLOPT_PASSWORD, mPassword.toUtf8().constData());
  if (mPort > 0) curl_easy_setopt(h, CURLOPT_PORT, long(mPort));
  // Passive data connections: in active mode the server must reach back into the user's
  // computer, which firewalls and NAT routers stop, and transfers running side by side were
  // seen to hang waiting for the server's call.
  curl_easy_setopt(h, CURLOPT_FTP_USE_EPSV, 0L);
  // ChangeDir replaces this setting for its one request.
  curl_easy_setopt(h, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 20L);
  curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, 60L);
  curl_easy_setopt(h, CURLOPT_ACCEPTTIMEOUT_MS, 30000L);
  // A stalled transfer ends instead of hanging the window.
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  // Less than 1 byte per second over 60 seconds ends the request as a timeout, which dllError
  // turns into kErrTimeout.
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, 60L);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, ftpCollectReply);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &gFtpLastReply);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, ftpDiscard);
  // Otherwise a request that fails before any reply would carry the previous request's text.
  gFtpLastReply.clear();
}

void clsFTP::prepareNoBody(const QString& absPath) {
  prepare();
  curl_easy_setopt(ftpCurl(mConn), CURLOPT_URL, urlFor(absPath).toUtf8().constData());
  // Nothing is listed or downloaded: the request logs in if needed, sends its quote commands and
  // asks at most for facts about the path.
  curl_easy_setopt(ftpCurl(mConn), CURLOPT_NOBODY, 1L);
}

clsFTP::Reply clsFTP::perform() {
  Reply r;
  // The upload's read callback lets events run inside curl_easy_perform, and code started from
  // there must not use the same handle. The flag is what the other methods test to stay away.
  mBusy = true;
  r.code = curl_easy_perform(ftpCurl(mConn));
  mBusy = false;
  curl_easy_getinfo(ftpCurl(mConn), CURLINFO_RESPONSE_CODE, &r.response);
  r.serverText = QString::fromUtf8(gFtpLastReply);
  return r;
}

clsFTP::Reply clsFTP::command(const QStringList& commands) {
  Reply r;
  if (!connected()) {
    // Stands in for a request that was never made, so callers handle it like any failed
    // connection.
    r.code = CURLE_COULDNT_CONNECT;
    return r;
  }
  for (const QString& c : commands) {
    // A line break inside a name would end the command early and send the rest as another one; a
    // null character would cut it short. All commands are checked before the first is sent, so
    // RNFR never goes out when its RNTO is unusable.
    if (c.contains(QLatin1Char('\r')) || c.contains(QLatin1Char('\n')) || c.contains(QChar(0))) {
      r.code = CURLE_URL_MALFORMAT;
      return r;
    }
  }
  prepareNoBody(QStringLiteral("/"));
  // Stays null for an empty command list, which turns the request into a plain test of the
  // connection.
  curl_slist* list = nullptr;
  // The list keeps its own copy of each string.
  for (const QString& c : commands) list = curl_slist_append(list, c.toUtf8().constData());
  // libcurl sends the commands in order and stops at the first one the server refuses.
  curl_easy_setopt(ftpCurl(mConn), CURLOPT_QUOTE, list);
  r = perform();
  // The handle stores only a pointer to the list, so it must live until perform has returned. The
  // reset in the next prepare drops that pointer.
  curl_slist_free_all(list);
  return r;
}

bool clsFTP::commandOk(const QStringList& commands, const QString& context, bool setDllError) {
  const Reply r = command(commands);
  // Success leaves LastDllError and the message as the last failure set them, so they mean
  // something only after a false result.
  if (r.ok()) return true;
  failFrom(r, context, setDllError);
  return false;
}

clsFTP::Reply clsFTP::send(const QString& remote, qint64 size, bool ascii,
                           size_t (*read)(char*, size_t, size_t, void*), void* data) {
  prepare();
  CURL* h = ftpCurl(mConn);
  // The remote name is resolved here, so callers pass it as they received it.
  curl_easy_setopt(h, CURLOPT_URL, urlFor(resolve(remote)).toUtf8().constData());
  curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(h, CURLOPT_TRANSFERTEXT, ascii ? 1L : 0L);
  // The size is announced in advance as a 64-bit value, so files over 2 GB keep their true length.
  curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(size));
  curl_easy_setopt(h, CURLOPT_READFUNCTION, read);
  // Used by the read callback during perform; the caller's object must outlive this call.
  curl_easy_setopt(h, CURLOPT_READDATA, data);
  return perform();
}

void clsFTP::failFrom(const Reply& r, const QString& context, bool setDllError) {
  const qint32 code = r.dllError();
  if (setDllError) LastDllError = code;
  // For other codes the last reply may belong to an earlier, successful step such as the login, so
  // it is withheld and the code's own text is shown.
  SetLastErrMsg(code, context, code == kErrServerReply ? r.serverText : QString());
}

// ---- status operations ----

qint32 clsFTP::Connect(const QString& Host, qint32 Port, const QString& User, const QString& Password) {
  if (!mSession) {
    // Done on the first Connect and again after a Disconnect, which clears the flag.
    mSession = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!mSession) return ErrSession;
  }
  if (connected()) return ErrConnected;
  // An empty text or a port of 0 means "keep what the property holds", so a caller may set the
  // properties first and connect without arguments.
  if (!Host.isEmpty()) mHost = Host;
  if (Port != 0) mPort = Port;
  if (!User.isEmpty()) mUser = User;
  if (!Password.isEmpty()) mPassword = Password;
  // Checked before a handle exists, so an invalid port leaves the object disconnected. Port 0
  // passes, and prepare then leaves the choice to libcurl's default.
  if (mPort < 0 || mPort > 65535) return VbErr::Overflow;
  mConn = curl_easy_init();
  if (!mConn) return ErrConnect;
  // curl_easy_init opens nothing yet. This first request is what resolves the host, logs in and
  // shows whether the settings work.
  prepareNoBody(QStringLiteral("/"));
  const Reply r = perform();
  if (!r.ok()) {
    // The caller shows the reason beside its own message: it must be this failure's.
    failFrom(r, QStringLiteral("InternetConnect"), true);
    // Without a handle the properties can be changed again for another try.
    curl_easy_cleanup(ftpCurl(mConn));
    mConn = nullptr;
    return ErrConnect;
  }
  char* entry = nullptr;
  // The folder the server reported at login. The text belongs to the handle, so it is copied at
  // once.
  curl_easy_getinfo(ftpCurl(mConn), CURLINFO_FTP_ENTRY_PATH, &entry);
  mEntryPath = entry ? QString::fromUtf8(entry) : QString();
  // resolve puts mCwd in front of relative names and needs it absolute.
  if (!mEntryPath.startsWith(QLatin1Char('/'))) mEntryPath = QStringLiteral("/");
  mCwd = mEntryPath;
  return 1;
}

qint32 clsFTP::Disconnect() {
  if (mConn) curl_easy_cleanup(ftpCurl(mConn));
  mConn = nullptr;
  mSession = false;
  // Unlike the loss of a connection noticed by QueryFTPDirectory, an explicit disconnect forgets
  // host and login, so the next Connect needs them again. The port stays.
  mHost.clear();
  mUser.clear();
  mPassword.clear();
  mDirectory.clear();
  mCwd.clear();
  mEntryPath.clear();
  return 1;
}

namespace {
size_t ftpWriteLocal(char* data, size_t size, size_t n, void* user) {
  const qint64 len = qint64(size * n);
  // Returning 0 for a short write, as on a full disk, makes libcurl end the transfer with an
  // error, and GetFile then discards the partial file.
  return static_cast<QSaveFile*>(user)->write(data, len) == len ? size_t(len) : 0;
}
}  // namespace

qint32 clsFTP::GetFile(const QString& HostFile, const QString& ToLocalFile, qint32 flags) {
  if (!connected()) return ErrNotConnected;
  // The download goes to a temporary file beside the target, which replaces the target only
  // when every byte arrived.
  QSaveFile out(ToLocalFile);
  if (!out.open(QIODevice::WriteOnly)) return ErrGet;
  prepare();
  CURL* h = ftpCurl(mConn);
  curl_easy_setopt(h, CURLOPT_URL, urlFor(resolve(HostFile)).toUtf8().constData());
  // Only the two lowest bits choose the mode: flags 1 and 5 give a text transfer, 0 and 2 a binary
  // one.
  curl_easy_setopt(h, CURLOPT_TRANSFERTEXT, (flags & 3) == 1 ? 1L : 0L);
  // Must follow prepare, which has just installed the discarding callback.
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, ftpWriteLocal);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &out);
  const Reply r = perform();
  if (!r.ok()) {
    // The temporary file is dropped and an existing target keeps its old content.
    out.cancelWriting();
    failFrom(r, QStringLiteral("FtpGetFile"), false);
    return ErrGet;
  }
  // The rename over the target happens here and can still fail, for example when the target cannot
  // be replaced.
  return out.commit() ? 1 : ErrGet;
}

qint32 clsFTP::PutFile(const QString& LocalFile, const QString& ToHostFile, qint32 flags) {
  if (!connected()) return ErrNotConnected;
  QFile in(LocalFile);
  if (!in.open(QIODevice::ReadOnly)) {
    LastDllError = kErrBadName;
    return ErrPutRename;
  }
  const Reply r = send(ToHostFile, in.size(), (flags & 3) == 1,
                       +[](char* buf, size_t size, size_t n, void* user) -> size_t {
                         // 0 bytes mean the end of the file; a negative result is a read error and
                         // aborts the upload instead of passing for the end.
                         const qint64 got = static_cast<QFile*>(user)->read(buf, qint64(size * n));
                         return got < 0 ? CURL_READFUNC_ABORT : size_t(got);
                       },
                       &in);
  if (!r.ok()) {
    // Sets the code only; the message text keeps its earlier value.
    LastDllError = r.dllError();
    return ErrPutRename;
  }
  return 1;
}

qint32 clsFTP::GetDirListing(QStringList& FileNames, QVector<qint32>& FileSizes, const QString& SubDir) {
  WaitCursor wait;
  // The sub-folder is joined with a "/": the cached folder is kept without a trailing one.
  QString path = mDirectory;
  if (!SubDir.isEmpty()) {
    // mDirectory is what QueryFTPDirectory stored last. While it is empty the sub-folder is
    // resolved against mCwd, and without a sub-folder the path becomes "/".
    if (!path.isEmpty()) AddRemFtpSlash(path, true);
    path += SubDir;
  }
  // The trailing slash tells libcurl to list a folder; without it the last name would be fetched
  // as a file.
  AddRemFtpSlash(path, true);
  if (!connected()) return ErrNotConnected;
  QByteArray listing;
  prepare();
  CURL* h = ftpCurl(mConn);
  curl_easy_setopt(h, CURLOPT_URL, urlFor(resolve(path)).toUtf8().constData());
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t n, void* user) -> size_t {
    static_cast<QByteArray*>(user)->append(data, qsizetype(size * n));
    return size * n;
  });
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &listing);
  const Reply r = perform();
  // Any failure is reported with this one code, a folder the server refuses included, and the
  // caller's lists stay untouched.
  if (!r.ok()) return ErrNotConnected;
  // Unix "ls -l" lines (type and rights, links, owner, group, size, three date fields, name)
  // and DOS lines (date, time, <DIR> or size, name).
  static const QRegularExpression unixLine(
      QStringLiteral(R"(^([\-dlbcps])\S*\s+\S+\s+\S+\s+\S+\s+(\d+)\s+\S+\s+\S+\s+\S+\s(.+)$)"));
  static const QRegularExpression dosLine(QStringLiteral(R"(^\S+\s+\S+\s+(<DIR>|\d+)\s+(.+)$)"));
  QStringList names;
  QVector<qint32> sizes;
  for (const QByteArray& raw : listing.split('\n')) {
    // Trimming also removes the carriage return that ends each line on the wire.
    const QString line = QString::fromUtf8(raw).trimmed();
    if (line.isEmpty() || line.startsWith(QStringLiteral("total "))) continue;
    QString name;
    qint64 size = 0;
    bool dir = false;
    // "-rw-r--r-- 1 ftp ftp 1024 Jan 5 12:30 a b.txt" gives type "-", size 1024 and the name "a
    // b.txt": the name is the rest of the line, so its spaces survive.
    if (const auto m = unixLine.match(line); m.hasMatch()) {
      dir = m.captured(1) == QLatin1String("d");
      size = m.captured(2).toLongLong();
      name = m.captured(3);
      // A link is shown as "cur -> v2"; only "cur" is its name.
      if (m.captured(1) == QLatin1String("l")) name = name.section(QStringLiteral(" -> "), 0, 0);
    } else if (const auto d = dosLine.match(line); d.hasMatch()) {
      // "<DIR>" in front of "docs" makes a folder, which ends up in the list as "docs/" with size
      // 0.
      dir = d.captured(1) == QLatin1String("<DIR>");
      size = dir ? 0 : d.captured(1).toLongLong();
      name = d.captured(2);
    } else {
      // Lines of neither form are passed over without an error.
      continue;
    }
    if (name == QLatin1String(".") || name == QLatin1String("..")) continue;
    // The 32768th entry ends the call before the results are handed over, so no partial list gets
    // out.
    if (names.size() >= 32767) return VbErr::Overflow;
    names << (dir ? name + QLatin1Char('/') : name);
    // Only the low 32 bits are kept. 3000000000 is stored as -1294967296, and reading it as
    // unsigned restores the size below 4 GB.
    sizes << (dir ? 0 : qint32(quint32(size & 0xFFFFFFFF)));
  }
  // An empty folder also returns 1 but leaves both lists as they came in, so a caller that reuses
  // lists must clear them first.
  if (!names.isEmpty()) {
    FileNames = names;
    FileSizes = sizes;
  }
  return 1;
}

qint32 clsFTP::RenameFile(const QString& FileNameOld, const QString& FileNameNew) {
  if (!connected()) return ErrNotConnected;
  // RNTO is valid only directly after RNFR, hence one command list. Unlike RenameFTPFile this
  // reports by return code alone and leaves the error message as it was.
  const Reply r = command({QStringLiteral("RNFR ") + resolve(FileNameOld), QStringLiteral("RNTO ") + resolve(FileNameNew)});
  return r.ok() ? 1 : ErrPutRename;
}

qint32 clsFTP::DeleteFile(const QString& FileToDelete) {
  if (!connected()) return ErrNotConnected;
  return command({QStringLiteral("DELE ") + resolve(FileToDelete)}).ok() ? 1 : ErrDelete;
}

qint32 clsFTP::ChangeDir(const QString& HostDir) {
  QString dir = HostDir;
  dir.replace(QLatin1Char('\\'), QLatin1Char('/'));
  AddRemFtpSlash(dir, true);
  if (!connected()) return ErrNotConnected;
  const QString target = resolve(dir);
  // The folder is entered once to make sure it is there; later paths are resolved against it.
  prepareNoBody(target);
  // Set after prepareNoBody, which chose the mode without CWD. Here the server must really enter
  // the folder, in a single CWD for the whole path.
  curl_easy_setopt(ftpCurl(mConn), CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
  const Reply r = perform();
  // mCwd is still the old folder, so later relative paths resolve as before.
  if (!r.ok()) return ErrChangeDir;
  mCwd = target;
  AddRemFtpSlash(mCwd, false);
  // "/data/" is stored as "/data", but the root "/" has just become empty and is put back.
  if (mCwd.isEmpty()) mCwd = QStringLiteral("/");
  return 1;
}

qint32 clsFTP::QueryFTPDirectory(QString& dir) {
  dir.clear();
  mDirectory.clear();
  // During a transfer the answer is 0 although the connection is alive, because the handle is in
  // use.
  if (!connected() || mBusy) return 0;
  // Tests the connection only. The folder reported below is the one kept in mCwd, not one asked
  // from the server.
  const Reply r = command({});
  if (!r.ok()) {
    // The server cannot be reached: the object counts as disconnected, so the caller may set
    // the properties again and reconnect. Host, user and password stay.
    if (r.dllError() != kErrServerReply) {
      curl_easy_cleanup(ftpCurl(mConn));
      mConn = nullptr;
    }
    return 0;
  }
  // A snapshot for GetDirListing; a later ChangeDir moves mCwd but not this copy.
  mDirectory = mCwd;
  dir = mDirectory;
  return 1;
}

// ---- true/false operations ----

bool clsFTP::FTPUploadFile(QString& sLocal, QString& sRemote) {
  // Both names are references, so the caller sees them trimmed.
  sLocal = sLocal.trimmed();
  sRemote = sRemote.trimmed();
  // A blank name counts as nothing to do and succeeds, even without a connection.
  if (sLocal.isEmpty() || sRemote.isEmpty()) return true;
  if (!connected()) {
    LastDllError = kErrCannotConnect;
    SetLastErrMsg(LastDllError, QStringLiteral("FtpOpenFile:PutFile"));
    return false;
  }
  // A timer run by the upload's own event processing can land here while the first upload is still
  // inside libcurl.
  if (mBusy) {
    LastDllError = kErrConnectionAborted;
    SetLastErrMsg(LastDllError, QStringLiteral("FtpOpenFile:PutFile"));
    return false;
  }
  QFile in(sLocal);
  // Trouble with the local file is raised as an error, while trouble with the server is returned
  // as false with LastDllError and the message set.
  if (!in.open(QIODevice::ReadOnly)) RaiseError(VbErr::PathFileAccess, QStringLiteral("无法读取文件：") + sLocal, QStringLiteral("clsFTP"));

  // libcurl takes a plain function pointer, so the callback cannot capture anything; its state
  // travels through this struct.
  struct Source {
    QFile* file;
    clsFTP* owner;
    double total;
    double sent = 0;
    bool readFailed = false;
  } src{&in, this, double(in.size())};

  const auto readBlock = +[](char* buf, size_t size, size_t n, void* user) -> size_t {
    auto* s = static_cast<Source*>(user);
    const qint64 want = qMin<qint64>(qint64(size * n), kBlockSize);
    const qint64 got = s->file->read(buf, want);
    if (got < 0) {
      // Only noted here, because an error must not be raised through libcurl's own stack frames.
      // It is raised once perform has returned.
      s->readFailed = true;
      return CURL_READFUNC_ABORT;
    }
    s->sent += double(got);
    // User input stays queued while events run, so a click cannot start another action in the
    // middle of the upload.
    if (got == kBlockSize) {
      // A full block: paint and timers may run, and the caller hears how far the upload is.
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      emit s->owner->FileTransferProgress(s->sent, s->total);
    }
    return size_t(got);
  };
  const Reply r = send(sRemote, in.size(), false, readBlock, &src);
  // Tested before the reply: the aborted read also makes the request fail, and the server would be
  // blamed for a local error.
  if (src.readFailed) RaiseError(VbErr::PathFileAccess, QStringLiteral("无法读取文件：") + sLocal, QStringLiteral("clsFTP"));
  if (!r.ok()) {
    // Before any byte went out the server refused the file itself (a missing folder, a name it
    // will not take); afterwards the transfer broke off.
    failFrom(r, src.sent > 0 ? QStringLiteral("InternetWriteFile") : QStringLiteral("FtpOpenFile:PutFile"), true);
    return false;
  }
  curl_off_t uploaded = 0;
  curl_easy_getinfo(ftpCurl(mConn), CURLINFO_SIZE_UPLOAD_T, &uploaded);
  // The request can succeed although fewer bytes went out than the file held at the start, so the
  // counts are compared as well.
  if (double(uploaded) != src.total) {
    LastDllError = kErrShortTransfer;
    SetLastErrMsg(LastDllError, QStringLiteral("InternetWriteFile2"));
    return false;
  }
  // Closes the progress at 100 percent, since a last partial block reports nothing by itself. An
  // empty file reports 0 of 0.
  emit FileTransferProgress(src.sent, src.sent);
  return true;
}

bool clsFTP::CreateFTPDirectory(const QString& sDirectory) {
  // Creates one level; the parent folder has to exist already.
  return commandOk({QStringLiteral("MKD ") + resolve(sDirectory)}, QStringLiteral("CreateFTPDirectory"), true);
}

bool clsFTP::RemoveFTPDirectory(const QString& sDirectory) {
  return commandOk({QStringLiteral("RMD ") + resolve(sDirectory)}, QStringLiteral("RemoveFTPDirectory"), true);
}

bool clsFTP::RenameFTPFile(const QString& sExisting, const QString& sNewName) {
  return commandOk({QStringLiteral("RNFR ") + resolve(sExisting), QStringLiteral("RNTO ") + resolve(sNewName)},
                   QStringLiteral("RenameFTPFile"), false);
}

bool clsFTP::DeleteFTPFile(const QString& sRemote) {
  return commandOk({QStringLiteral("DELE ") + resolve(sRemote)}, QStringLiteral("DeleteFTPFile"), false);
}

bool clsFTP::FTPFileMissing(const QString& sRemote) {
  if (!connected() || mBusy) return false;
  const QString path = resolve(sRemote);
  // This path travels in the URL and not through command, so its check for line breaks is repeated
  // here.
  if (path.contains(QLatin1Char('\r')) || path.contains(QLatin1Char('\n'))) return false;
  prepareNoBody(path);
  // True only when the server said the file is not there. A timeout, a lost connection or a busy
  // handle gives false, so false does not prove that the file exists.
  return perform().code == CURLE_REMOTE_FILE_NOT_FOUND;
}

QDateTime clsFTP::FTPFileTime(const QString& sRemote) {
  if (!connected() || mBusy) return {};
  const QString path = resolve(sRemote);
  if (path.contains(QLatin1Char('\r')) || path.contains(QLatin1Char('\n'))) return {};
  prepareNoBody(path);
  curl_easy_setopt(ftpCurl(mConn), CURLOPT_FILETIME, 1L);
  if (!perform().ok()) return {};
  curl_off_t when = -1;
  // A negative time means the server gave none. The caller then gets an invalid QDateTime, as
  // after any other failure here.
  if (curl_easy_getinfo(ftpCurl(mConn), CURLINFO_FILETIME_T, &when) != CURLE_OK || when < 0) return {};
  return QDateTime::fromSecsSinceEpoch(qint64(when));
}

// ---- helpers ----

qint32 clsFTP::AddRemSlash(QString& PathName, bool IsSlash) {
  if (IsSlash) {
    // At most one backslash is added or removed, and an empty path with IsSlash true becomes a
    // lone backslash.
    if (!PathName.endsWith(QLatin1Char('\\'))) PathName += QLatin1Char('\\');
  } else if (PathName.endsWith(QLatin1Char('\\'))) {
    PathName.chop(1);
  }
  return 1;
}

qint32 clsFTP::AddRemFtpSlash(QString& PathName, bool IsSlash) {
  if (IsSlash) {
    // An empty path becomes "/", the server's root, and not the current folder.
    if (!PathName.endsWith(QLatin1Char('/'))) PathName += QLatin1Char('/');
  } else if (PathName.endsWith(QLatin1Char('/'))) {
    PathName.chop(1);
  }
  return 1;
}

QString clsFTP::StripNull(const QString& text) {
  const int nul = text.indexOf(QChar(0));
  // A text without a null character gives an empty result: "abc" followed by a null yields "abc",
  // plain "abc" yields "".
  return nul < 0 ? QString() : text.left(nul);
}

void clsFTP::SetLastErrMsg(qint32 code, const QString& context, const QString& serverText) {
  // The server's words replace the whole message, without context or code.
  if (code == kErrServerReply && !serverText.isEmpty()) {
    szErrorMessage = serverText;
    return;
  }
  // Reads like "InternetConnect error code: N Message: ..." and ends after "Message: " for a code
  // without a text.
  szErrorMessage = context + QStringLiteral(" error code: ") + QString::number(code) + QStringLiteral(" Message: ") +
                   ftpCodeText(code);
}
