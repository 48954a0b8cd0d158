#pragma once
// Backup, restore and compaction of data files: the window that does them (ShowBackRestore),
// the server's backup and restore statements, the file copies of stand-alone data files and the
// compaction of a stand-alone data file.
#include <QDateTime>
#include <QString>

class DataLink;
struct SysContext;

namespace mdlSystem {


// Backs the server database sDBName up into sFile, on the server db names (DBType 1): an
// archive of the server's dump program, written on this machine; a file holds one backup, so
// bNoInit changes nothing there. Any other db gets the original server's "backup database"
// statement. Empty on success, otherwise the error.
QString DBBackupDatabase(const QString& sFile, const QString& sDBName, DataLink& db, bool bNoInit);

// Makes the server database sDBName from sFile, on a connection of its own made from gSys
// (DBSource, DBUser, DBPwd): sFile is a backup archive (DBBackupDatabase) or one of the
// program's SQL scripts that create a database (Data/pg/*.sql). The server keeps the files
// itself, so sDataFolder and lFileNo (one backup per file) change nothing. Without bReplace an
// existing database is left alone ("数据库已经存在!"); with it, the database's sessions are
// ended and it is replaced. The restore runs into a new database that takes the name only when
// it worked, so a failed restore leaves the existing one as it was.
// Empty on success, otherwise the error.
QString DBRestoreDatabase(const QString& sFile, const QString& sDBName, const QString& sDataFolder,
                          qint32 lFileNo, bool bReplace);

// Compacts the stand-alone data file of sys.DB. The connection is closed and sys.DB cleared
// first (the data file stays closed until it is opened again). Shows "已经成功压缩数据库了！"
// when it worked, otherwise the failure with its reason. True when compacted.
bool CompactDataFile(SysContext& sys);

// ---- stand-alone data files --------------------------------------------------------------
// The backup file name of a data file or server database: the entry's file name (with its
// extension), the time "yyyyMMddHHmmss" (24-hour clock) and ".bak" ("Acme.sys20201217153045.bak").
QString BackupFileName(const QString& sDBEntry, const QDateTime& at = QDateTime::currentDateTime());

// Copies the data file sSource to sTarget (replacing it) through the database engine: under the
// file's lock, with a transaction that a crash cut off rolled back first, so the copy is always
// a sound data file. It is written beside the target under a temporary name, checked, and then
// renamed, so a failed copy never leaves a partial file. Empty on success, otherwise the reason
// (a full disk says so).
QString BackupDataFile(const QString& sSource, const QString& sTarget);

// Writes the backup sBackup over the data file sDataFile. The backup must be a data file that
// passes the engine's integrity check (a damaged one is refused with the finding); it is copied beside the data file first and then put in its place in one step, so a
// failed restore leaves the data file as it was. Nothing may hold the data file open.
// Empty on success, otherwise the reason.
QString RestoreDataFile(const QString& sBackup, const QString& sDataFile);

}  // namespace mdlSystem
