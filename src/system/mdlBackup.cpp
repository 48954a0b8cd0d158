#include "system/mdlBackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QWidget>
#include <QtGlobal>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sqlite3.h>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/db/MsSql.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/SqlTok.h"
#include "platform/os/Shell.h"
#include "platform/ui/ModalSeam.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"

namespace {

const QString kBackupCrLf = QStringLiteral("\r\n");

// A server object name between brackets, a closing bracket inside it doubled.
QString BackupBracket(const QString& name) {
  QString s = name;
  s.replace(QLatin1Char(']'), QLatin1String("]]"));
  return QLatin1Char('[') + s + QLatin1Char(']');
}

// The last piece of a path written with "\" or "/".
QString BackupLastPiece(const QString& path) {
  const int at = qMax(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
  return path.mid(at + 1);
}

// Copies `from` to `to` through a temporary file beside `to`, renamed into place at the end.
// A failed write reports the device's own reason (a full disk says so), read before the
// write is cancelled: cancelling replaces it with a reason of its own.
QString BackupCopyFile(const QString& from, const QString& to) {
  QFile in(from);
  if (!in.open(QIODevice::ReadOnly)) return QStringLiteral("%1: %2").arg(from, in.errorString());
  QSaveFile out(to);
  if (!out.open(QIODevice::WriteOnly)) return QStringLiteral("%1: %2").arg(to, out.errorString());
  constexpr qint64 kBlock = 1 << 20;
  while (!in.atEnd()) {
    const QByteArray block = in.read(kBlock);
    if (block.isEmpty() && in.error() != QFileDevice::NoError) {
      const QString reason = in.errorString();
      out.cancelWriting();
      return QStringLiteral("%1: %2").arg(from, reason);
    }
    if (out.write(block) != block.size()) {
      const QString reason = out.errorString();
      out.cancelWriting();
      return QStringLiteral("%1: %2").arg(to, reason);
    }
  }
  if (!out.commit()) return QStringLiteral("%1: %2").arg(to, out.errorString());
  return {};
}

// ---- stand-alone data files through the engine ---------------------------------------------
// A data file is copied by the engine itself, never byte by byte: it takes the file's lock, so
// a writer in another program cannot change it halfway through, and it reads the file as its
// journal says it is, so a transaction cut off by a crash is rolled back first instead of
// being copied half done.

// One engine connection, closed when it goes.
class BackupSqlite {
 public:
  BackupSqlite() = default;
  ~BackupSqlite() { sqlite3_close(db_); }
  BackupSqlite(const BackupSqlite&) = delete;
  BackupSqlite& operator=(const BackupSqlite&) = delete;

  // A handle is made even when the open fails (it carries the message); a second Open
  // replaces it.
  bool Open(const QString& path, int flags) {
    sqlite3_close(db_);
    db_ = nullptr;
    return sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, nullptr) == SQLITE_OK;
  }
  sqlite3* Db() const { return db_; }
  // The engine's message, with the system's reason when it has one ("disk I/O error (No
  // space left on device)").
  QString Error(const QString& path) const {
    QString message = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
    const int sysErr = db_ ? sqlite3_system_errno(db_) : 0;
    if (sysErr != 0) message += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(sysErr)));
    return QStringLiteral("%1: %2").arg(path, message);
  }

 private:
  sqlite3* db_ = nullptr;
};

// Empty when the engine finds the open file sound, otherwise its first finding.
QString BackupIntegrityCheck(BackupSqlite& file, const QString& path) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(file.Db(), "PRAGMA integrity_check", -1, &stmt, nullptr) != SQLITE_OK)
    return file.Error(path);
  QString finding;
  const int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    const QString first = QString::fromUtf8(text ? text : "");
    if (first != QLatin1String("ok"))
      finding = QStringLiteral("%1: the file is damaged: %2").arg(path, first);
  } else {
    finding = file.Error(path);
  }
  sqlite3_finalize(stmt);
  return finding;
}

// Empty when sPath is a sound data file; it is only read.
QString BackupCheckDataFile(const QString& path) {
  BackupSqlite file;
  if (!file.Open(path, SQLITE_OPEN_READONLY)) return file.Error(path);
  sqlite3_busy_timeout(file.Db(), 5000);
  return BackupIntegrityCheck(file, path);
}

// Puts `from` in the place of `to` in one step.
QString BackupReplaceFile(const QString& from, const QString& to) {
  if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
    return QStringLiteral("%1: %2").arg(to, QString::fromLocal8Bit(std::strerror(errno)));
  return {};
}

const QString kBackupPartSuffix = QStringLiteral(".qxpart");

// A backup holds the lock of its part file while it writes it. The lock counts as held only
// while its process runs, so a part file whose backup was cut off (the program killed) is
// found stale, whatever its age.
std::unique_ptr<QLockFile> BackupLockPart(const QString& part) {
  auto lock = std::make_unique<QLockFile>(part + QStringLiteral(".lock"));
  lock->setStaleLockTime(0);
  if (!lock->tryLock(0)) return nullptr;
  return lock;
}

void BackupRemovePart(const QString& part) {
  QFile::remove(part);
  QFile::remove(part + QStringLiteral("-journal"));
}

// Part files that cut-off backups left in the folder: backups are named by the time, so no
// later backup would ever reuse (and so remove) them.
void BackupRemoveStaleParts(const QString& folder) {
  const QFileInfoList parts =
      QDir(folder).entryInfoList({QStringLiteral("*") + kBackupPartSuffix}, QDir::Files | QDir::Hidden);
  for (const QFileInfo& fi : parts) {
    const std::unique_ptr<QLockFile> lock = BackupLockPart(fi.filePath());
    if (lock) BackupRemovePart(fi.filePath());
  }
}

// The engine's online copy of the data file `from` into a new file beside `to`, checked and
// then renamed onto `to`.
QString BackupCopyDataFile(const QString& from, const QString& to) {
  const QString part = to + kBackupPartSuffix;
  BackupRemoveStaleParts(QFileInfo(to).absolutePath());
  const std::unique_ptr<QLockFile> partLock = BackupLockPart(part);
  if (!partLock) return QStringLiteral("%1: another backup is writing this file").arg(to);
  BackupRemovePart(part);
  QString error;
  {
    // Read and write, so that a journal left by a cut-off transaction can be rolled back.
    BackupSqlite source;
    if (!source.Open(from, SQLITE_OPEN_READWRITE) && !source.Open(from, SQLITE_OPEN_READONLY))
      return source.Error(from);
    sqlite3_busy_timeout(source.Db(), 5000);
    BackupSqlite target;
    if (!target.Open(part, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) {
      error = target.Error(to);
    } else if (sqlite3_backup* copy = sqlite3_backup_init(target.Db(), "main", source.Db(), "main")) {
      int rc = SQLITE_OK;
      // A writer elsewhere holds the file: wait for it a while, then give up.
      for (int tries = 0; tries < 100; ++tries) {
        rc = sqlite3_backup_step(copy, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) break;
        sqlite3_sleep(100);
      }
      sqlite3_backup_finish(copy);
      if (rc != SQLITE_DONE) {
        // Writing failed (a full disk ...): the copy's connection knows the system's reason.
        // Anything else is the source's: not a data file, locked by a writer.
        const int primary = rc & 0xff;
        const bool writing = primary == SQLITE_FULL || primary == SQLITE_IOERR ||
                             primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN;
        error = writing ? target.Error(to)
                        : QStringLiteral("%1: %2").arg(from, QString::fromUtf8(sqlite3_errstr(rc)));
      }
    } else {
      error = target.Error(to);
    }
    if (error.isEmpty()) error = BackupIntegrityCheck(target, to);
  }
  // A journal left beside the file being replaced belongs to that file; the engine would
  // otherwise play it back into the new copy.
  if (error.isEmpty() && QFileInfo::exists(to + QStringLiteral("-journal")) &&
      !QFile::remove(to + QStringLiteral("-journal")))
    error = QStringLiteral("%1-journal: the file cannot be removed").arg(to);
  if (error.isEmpty()) error = BackupReplaceFile(part, to);
  if (!error.isEmpty()) BackupRemovePart(part);
  return error;
}

// ---- the database server (PostgreSQL) ------------------------------------------------------
// Backups are archives of the server's dump program (custom format) written on this machine;
// a restore reads such an archive, or one of the program's SQL scripts (Data/pg/*.sql) that
// make a database from nothing.

// The password of the server login for the server's programs, for as long as this object
// lives; whatever the environment held before comes back afterwards.
class BackupPgEnvironment {
 public:
  explicit BackupPgEnvironment(const QString& password)
      : hadPassword_(qEnvironmentVariableIsSet("PGPASSWORD")),
        oldPassword_(qgetenv("PGPASSWORD")),
        hadTimeout_(qEnvironmentVariableIsSet("PGCONNECT_TIMEOUT")),
        oldTimeout_(qgetenv("PGCONNECT_TIMEOUT")) {
    if (!password.isEmpty()) qputenv("PGPASSWORD", password.toUtf8());
    qputenv("PGCONNECT_TIMEOUT", "10");
  }
  ~BackupPgEnvironment() {
    if (hadPassword_) qputenv("PGPASSWORD", oldPassword_);
    else qunsetenv("PGPASSWORD");
    if (hadTimeout_) qputenv("PGCONNECT_TIMEOUT", oldTimeout_);
    else qunsetenv("PGCONNECT_TIMEOUT");
  }
  BackupPgEnvironment(const BackupPgEnvironment&) = delete;
  BackupPgEnvironment& operator=(const BackupPgEnvironment&) = delete;

 private:
  bool hadPassword_;
  QByteArray oldPassword_;
  bool hadTimeout_;
  QByteArray oldTimeout_;
};

// The connection arguments of the server's programs.
QStringList BackupPgArgs(const QString& source, const QString& user, const QString& database) {
  QString host;
  int port = 0;
  QString error;
  // A bad port must not quietly become the default one: another server could answer there.
  if (!MsSql::SplitServer(source, &host, &port, &error))
    RaiseError(VbErr::InvalidProcedureCall, error);
  QStringList args{QStringLiteral("-h"), host, QStringLiteral("-p"), QString::number(port)};
  if (!user.isEmpty()) args << QStringLiteral("-U") << user;
  args << QStringLiteral("-d") << database;
  return args;
}

// Runs one of the server's programs; empty when it worked, else what it said.
QString BackupPgRun(const QString& program, const QStringList& args, const QString& password) {
  BackupPgEnvironment env(password);
  QString output;
  const int rc = Shell::RunProcess(program, args, -1, &output);
  if (rc == 0) return {};
  output = output.trimmed();
  if (output.isEmpty())
    output = rc < 0 ? QStringLiteral("%1 could not run").arg(program)
                    : QStringLiteral("%1 ended with code %2").arg(program).arg(rc);
  return output;
}

// A dump archive begins with "PGDMP"; anything else is taken for an SQL script.
bool BackupIsPgArchive(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) && f.read(5) == "PGDMP";
}

// A database name with a suffix, within the server's 63 bytes.
QString BackupPgWorkName(const QString& name, const QString& suffix) {
  QString base = name;
  while (base.toUtf8().size() + suffix.toUtf8().size() > 63) base.chop(1);
  return base + suffix;
}

}  // namespace

namespace {

// The server's backup: the dump program writes the database into sFile (one backup per file,
// so bNoInit changes nothing). It writes beside the file first and puts the archive in its
// place only when the dump is complete, so a failed backup never spoils an earlier one.
QString DBBackupDatabasePg(const QString& sFile, const QString& sDBName, const DataLink& db) {
  QString result;
  QStringList args;
  const bool ran = ErrorTrap(
      QStringLiteral("mdlSystem"), QStringLiteral("DBBackupDatabase"),
      [&] {
        if (sFile.trimmed().isEmpty()) {
          result = QStringLiteral("no backup file given");
          return;
        }
        const QString part = sFile + QStringLiteral(".part");
        QFile::remove(part);
        args = QStringList{QStringLiteral("--format=custom"), QStringLiteral("--file=") + part} +
               BackupPgArgs(db.DBSource, db.DBUser, sDBName);
        result = BackupPgRun(QStringLiteral("pg_dump"), args, db.DBPwd);
        if (!result.isEmpty()) {
          QFile::remove(part);
          return;
        }
        if (QFileInfo::exists(sFile) && !QFile::remove(sFile)) {
          QFile::remove(part);
          result = QStringLiteral("%1: the file cannot be replaced").arg(sFile);
          return;
        }
        if (!QFile::rename(part, sFile)) {
          QFile::remove(part);
          result = QStringLiteral("%1: the file cannot be written").arg(sFile);
        }
      },
      args.join(QLatin1Char(' ')));
  if (!ran && result.isEmpty()) result = QStringLiteral("backup database failed");
  return result;
}

}  // namespace

namespace mdlSystem {

QString DBBackupDatabase(const QString& sFile, const QString& sDBName, DataLink& db, bool bNoInit) {
  if (db.DBType == 1) return DBBackupDatabasePg(sFile, sDBName, db);
  QString result;
  const QDateTime now = QDateTime::currentDateTime();
  QString sql = QStringLiteral("backup database ") + BackupBracket(sDBName) + kBackupCrLf +
                QStringLiteral("to disk='") + SqlEsc(sFile) + QStringLiteral("'") + kBackupCrLf +
                QStringLiteral("with description='") + QStringLiteral("qx-backup at:") +
                vb::FormatDateYMD(now) + QStringLiteral("(") + now.toString(QStringLiteral("HH:mm:ss")) +
                QStringLiteral(")'");
  if (!bNoInit) sql += kBackupCrLf + QStringLiteral(",init");
  const bool ran = ErrorTrap(
      QStringLiteral("mdlSystem"), QStringLiteral("DBBackupDatabase"),
      [&] {
        if (!db.Execute(sql, 600)) {
          result = db.LastError();
          if (result.isEmpty()) result = QStringLiteral("backup database failed");
        }
      },
      sql);
  if (!ran && result.isEmpty()) result = QStringLiteral("backup database failed");
  return result;
}

QString DBRestoreDatabase(const QString& sFile, const QString& sDBName, const QString& sDataFolder,
                          qint32 lFileNo, bool bReplace) {
  // The server keeps its databases' files itself (sDataFolder names none of them), and an
  // archive holds one backup (lFileNo is 1).
  Q_UNUSED(sDataFolder);
  Q_UNUSED(lFileNo);
  QString result;
  QString sql;
  // A failed step: its message is the result, and it is logged with the statement being built.
  auto failWith = [&](const QString& message) {
    result = message.isEmpty() ? QStringLiteral("restore database failed") : message;
    RaiseError(AdoError::Failed, result);
  };
  const bool ran = ErrorTrap(
      QStringLiteral("mdlSystem"), QStringLiteral("DBRestoreDatabase"),
      [&] {
        DataLink cn;
        cn.DBType = 1;
        cn.DBSource = gSys.DBSource;
        cn.DBUser = gSys.DBUser;
        cn.DBPwd = gSys.DBPwd;
        cn.DBName = QStringLiteral("master");
        if (!cn.Open()) failWith(cn.LastError());
        if (sDBName.trimmed().isEmpty()) failWith(QStringLiteral("no database name given"));
        if (!QFileInfo(sFile).isFile()) failWith(QStringLiteral("%1: no such file").arg(sFile));

        sql = QStringLiteral("select 1 from pg_database where datname=") + SqlStr(sDBName);
        RecordsetPtr rs = cn.OpenRs(sql);
        if (!rs) failWith(cn.LastError());
        const bool exists = !rs->Eof();
        if (!bReplace && exists) {
          result = QStringLiteral("数据库已经存在!");
          return;
        }

        // The backup goes into a new database first; the one it replaces is dropped only when
        // the restore has worked, so a failed restore leaves it as it was.
        const QString work = BackupPgWorkName(sDBName, QStringLiteral("_qxrestore"));
        const QString workName = sqltok::QuoteName(work);
        sql = QStringLiteral("drop database if exists ") + workName + QStringLiteral(" with (force)");
        if (!cn.Execute(sql)) failWith(cn.LastError());
        sql = QStringLiteral("create database ") + workName + QStringLiteral(" template template0 encoding 'UTF8'");
        if (!cn.Execute(sql)) failWith(cn.LastError());
        const bool archive = BackupIsPgArchive(sFile);
        QStringList args = BackupPgArgs(gSys.DBSource, gSys.DBUser, work);
        if (archive)
          args << QStringLiteral("--no-owner") << QStringLiteral("--no-privileges") << QStringLiteral("--no-comments")
               << QStringLiteral("--exit-on-error") << QStringLiteral("--single-transaction") << sFile;
        else
          args << QStringLiteral("-X") << QStringLiteral("-q") << QStringLiteral("-v") << QStringLiteral("ON_ERROR_STOP=1")
               << QStringLiteral("--single-transaction") << QStringLiteral("-f") << sFile;
        sql = (archive ? QStringLiteral("pg_restore ") : QStringLiteral("psql ")) + args.join(QLatin1Char(' '));
        const QString failure = BackupPgRun(archive ? QStringLiteral("pg_restore") : QStringLiteral("psql"), args, gSys.DBPwd);
        if (!failure.isEmpty()) {
          cn.Execute(QStringLiteral("drop database if exists ") + workName + QStringLiteral(" with (force)"));
          failWith(failure);
        }

        // End every other session of the target, then put the restored database in its place.
        const QString target = sqltok::QuoteName(sDBName);
        if (exists) {
          sql = QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity where datname=") +
                SqlStr(sDBName) + QStringLiteral(" and pid<>pg_backend_pid()");
          if (!cn.OpenRs(sql)) failWith(cn.LastError());
          sql = QStringLiteral("drop database if exists ") + target + QStringLiteral(" with (force)");
          if (!cn.Execute(sql)) {
            const QString error = cn.LastError();
            cn.Execute(QStringLiteral("drop database if exists ") + workName + QStringLiteral(" with (force)"));
            failWith(error);
          }
        }
        sql = QStringLiteral("alter database ") + workName + QStringLiteral(" rename to ") + target;
        if (!cn.Execute(sql)) failWith(cn.LastError());
      },
      sql);
  if (!ran && result.isEmpty()) result = QStringLiteral("restore database failed");
  return result;
}

bool CompactDataFile(SysContext& sys) {
  DataFileLink link;
  link.Kind = 0;
  link.Source = sys.DB ? sys.DB->DBSource : QString();
  link.Password = QString();
  if (sys.DB) sys.DB->Close();
  sys.DB.reset();
  QString error;
  bool ok = false;
  if (link.Source.isEmpty()) {
    error = QStringLiteral("没有打开的数据库文件");
  } else {
    ok = link.CompactDatabase(link.Source, true);
    if (!ok) error = link.LastError();
  }
  if (ok) {
    MsgBox(QStringLiteral("已经成功压缩数据库了！"), vbInformation);
  } else {
    LogTrappedError(QStringLiteral("mdlSystem"), QStringLiteral("CompactDataFile"), link.Source,
                    AdoError::Failed, error);
    MsgBox(QStringLiteral("压缩数据库失败！") + QStringLiteral("\n\n") + error, vbExclamation);
  }
  return ok;
}

QString BackupFileName(const QString& sDBEntry, const QDateTime& at) {
  return BackupLastPiece(sDBEntry) + at.toString(QStringLiteral("yyyyMMddHHmmss")) +
         QStringLiteral(".bak");
}

QString BackupDataFile(const QString& sSource, const QString& sTarget) {
  if (!QFileInfo(sSource).isFile()) return QStringLiteral("%1: no such file").arg(sSource);
  if (sTarget.trimmed().isEmpty()) return QStringLiteral("no backup file given");
  if (QFileInfo(sSource).canonicalFilePath() == QFileInfo(sTarget).canonicalFilePath())
    return QStringLiteral("%1: a file cannot be its own backup").arg(sTarget);
  return BackupCopyDataFile(sSource, sTarget);
}

QString RestoreDataFile(const QString& sBackup, const QString& sDataFile) {
  if (!QFileInfo(sBackup).isFile()) return QStringLiteral("%1: no such file").arg(sBackup);
  if (sDataFile.trimmed().isEmpty()) return QStringLiteral("no data file given");
  if (QFileInfo(sBackup).canonicalFilePath() == QFileInfo(sDataFile).canonicalFilePath())
    return QStringLiteral("%1 is the data file itself").arg(sBackup);
  // Only a sound data file may take the data file's place.
  if (const QString damage = BackupCheckDataFile(sBackup); !damage.isEmpty()) return damage;
  // A journal beside the data file means a transaction is open on it (or was cut off): the
  // engine would apply it to whatever file it finds under that name.
  if (QFileInfo::exists(sDataFile + QStringLiteral("-journal")))
    return QStringLiteral("%1 is in use").arg(sDataFile);
  return BackupCopyFile(sBackup, sDataFile);
}

}  // namespace mdlSystem
