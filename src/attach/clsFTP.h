#pragma once
// One FTP session to one server (libcurl underneath). It keeps host, port, user and password,
// a "connection" (one curl handle whose control connection libcurl keeps open between calls and
// reopens after it was lost) and the remote current directory, and offers downloads, uploads
// (whole, or in blocks of 4096 bytes with a progress signal after every block), remote directory
// and file operations, a directory listing and the text of the last failure.
//
// Two families of operations report failure differently:
// - status operations return 1 on success, otherwise a failure code (the Err* constants, or 6
//   for an overflow); they stop at the failing step;
// - true/false operations return false on failure and leave the reason in szErrorMessage, for
//   some also a system-style code in LastDllError. A server that answered a command with an
//   error (a missing folder, a refused name, a full disk) gives the code 12003
//   (kErrServerReply) and the server's own reply as the text: callers use that code to decide
//   to create a missing folder and try again.
// Refused property writes raise a VbError to the caller.
//
// Remote names travel as UTF-8 (Chinese folder and file names included). Names holding a line
// break or a NUL are refused: they would end the FTP command early.
//
// The class knows nothing of attachments or tables; it shows a busy pointer during a listing
// and lets pending paint and timer events run between upload blocks.
#include <QObject>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

class clsFTP : public QObject {
  Q_OBJECT

 public:
  // Failure codes of the status operations.
  static constexpr qint32 kErrBase = qint32(0x80040000);
  static constexpr qint32 ErrConnect = kErrBase + 2001;        // no connection to the server
  static constexpr qint32 ErrPutRename = kErrBase + 2003;      // upload or rename refused
  static constexpr qint32 ErrDelete = kErrBase + 2004;         // delete refused
  static constexpr qint32 ErrNotConnected = kErrBase + 2005;   // needs a connection
  static constexpr qint32 ErrGet = kErrBase + 2006;            // download refused
  static constexpr qint32 ErrConnected = kErrBase + 2007;      // already connected
  static constexpr qint32 ErrSession = kErrBase + 2008;        // no session
  static constexpr qint32 ErrChangeDir = kErrBase + 2009;      // folder change refused
  // System-style codes left in LastDllError.
  static constexpr qint32 kErrServerReply = 12003;   // the server answered with an error
  static constexpr qint32 kErrTimeout = 12002;
  static constexpr qint32 kErrNameNotResolved = 12007;
  static constexpr qint32 kErrLogin = 12014;
  static constexpr qint32 kErrCannotConnect = 12029;
  static constexpr qint32 kErrConnectionAborted = 12030;
  static constexpr qint32 kErrShortTransfer = 12152;  // fewer bytes arrived than were sent
  static constexpr qint32 kErrBadName = 12006;        // a name the FTP protocol cannot carry
  static constexpr int kBlockSize = 4096;

  explicit clsFTP(QObject* parent = nullptr);
  ~clsFTP() override;
  clsFTP(const clsFTP&) = delete;
  clsFTP& operator=(const clsFTP&) = delete;

  qint32 LastDllError = 0;
  QString szErrorMessage;

  // Properties. The setters raise ErrConnected ("Cannot change property while connected to FTP
  // server") while connected and change nothing then.
  QString Host() const { return mHost; }
  void SetHost(const QString& HostAddr);
  qint32 Port() const { return mPort; }
  void SetPort(qint32 HostPort);
  QString User() const { return mUser; }
  void SetUser(const QString& value);
  QString Password() const { return mPassword; }
  void SetPassword(const QString& value);
  // The remote current directory as the server names it, or "<Unknown>" without a connection.
  QString Directory();
  // Changes the remote current directory; raises ErrNotConnected without a connection.
  void SetDirectory(const QString& Folder);
  // Asks the server; true when it answered (also refreshes the cached directory).
  bool IsConnected();

  // Status operations.
  qint32 Connect(const QString& Host = {}, qint32 Port = 0, const QString& User = {},
                 const QString& Password = {});
  qint32 Disconnect();
  // Transfer flags: 1 ASCII, anything else binary. A failed download leaves no partial local
  // file (the previous one, if any, stays).
  qint32 GetFile(const QString& HostFile, const QString& ToLocalFile, qint32 flags = 0);
  qint32 PutFile(const QString& LocalFile, const QString& ToHostFile, qint32 flags = 0);
  // Lists cached directory + SubDir: names (folders end in "/", size 0) and sizes, from index 0.
  // With no entry the arrays keep what the caller passed.
  qint32 GetDirListing(QStringList& FileNames, QVector<qint32>& FileSizes, const QString& SubDir = {});
  qint32 RenameFile(const QString& FileNameOld, const QString& FileNameNew);
  qint32 DeleteFile(const QString& FileToDelete);
  qint32 ChangeDir(const QString& HostDir);
  // Adds (IsSlash) or removes one trailing "\"; result 1.
  static qint32 AddRemSlash(QString& PathName, bool IsSlash);

  // True/false operations. FTPUploadFile trims both names in place; an empty one is a success
  // that transfers nothing.
  bool FTPUploadFile(QString& sLocal, QString& sRemote);
  bool CreateFTPDirectory(const QString& sDirectory);
  bool RemoveFTPDirectory(const QString& sDirectory);
  bool RenameFTPFile(const QString& sExisting, const QString& sNewName);
  bool DeleteFTPFile(const QString& sRemote);
  // True when the server answered that the file is not there (false also when it could not be
  // asked).
  bool FTPFileMissing(const QString& sRemote);
  // The file's last change as the server reports it (MDTM); invalid when it could not be asked.
  QDateTime FTPFileTime(const QString& sRemote);

  QString GetLastErrMsg() const { return szErrorMessage; }
  // The remote current directory; raises ErrNotConnected without a connection.
  QString GetCurrentDirectory();

  // The part of a text before its first NUL; empty when it holds none.
  static QString StripNull(const QString& text);

 signals:
  // After every block of an upload (bytes sent so far, file length); the last signal carries
  // the byte count twice.
  void FileTransferProgress(double lCurrentBytes, double lTotalBytes);

 private:
  struct Reply;
  bool connected() const { return mConn != nullptr; }
  void refuseWhileConnected(const char* property) const;
  QString resolve(const QString& path) const;
  QString urlFor(const QString& absPath) const;
  Reply command(const QStringList& commands);
  // command, leaving the reason of a failure under the context's name.
  bool commandOk(const QStringList& commands, const QString& context, bool setDllError);
  // Sends size bytes that read (curl's read callback over data) gives to the remote path.
  Reply send(const QString& remote, qint64 size, bool ascii, size_t (*read)(char*, size_t, size_t, void*),
             void* data);
  Reply perform();
  void prepare();
  // prepare for a request without a transfer at the absolute path.
  void prepareNoBody(const QString& absPath);
  qint32 QueryFTPDirectory(QString& dir);
  static qint32 AddRemFtpSlash(QString& PathName, bool IsSlash);
  void SetLastErrMsg(qint32 code, const QString& context, const QString& serverText = {});
  void failFrom(const Reply& r, const QString& context, bool setDllError);

  bool mSession = false;
  void* mConn = nullptr;  // the curl handle; non-null exactly while connected
  QString mHost;
  qint32 mPort = 0;
  QString mUser;
  QString mPassword;
  QString mDirectory;    // cached directory, as last read
  QString mEntryPath;    // the login folder the server reported
  QString mCwd;          // the current directory this object keeps, absolute
  bool mBusy = false;    // a transfer is running (events run between blocks)
};
