#include "system/mdlBackup.h"

#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSaveFile>
#include <QWidget>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/ModalSeam.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"
#include "system/mdlBackupDialog.h"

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

// The extension of a path, with its dot; empty when the name has none.
QString BackupExtension(const QString& path) {
  const QString name = BackupLastPiece(path);
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : name.mid(dot);
}

// Copies `from` to `to` through a temporary file beside `to`, renamed into place at the end.
QString BackupCopyFile(const QString& from, const QString& to) {
  QFile in(from);
  if (!in.open(QIODevice::ReadOnly)) return QStringLiteral("%1: %2").arg(from, in.errorString());
  QSaveFile out(to);
  if (!out.open(QIODevice::WriteOnly)) return QStringLiteral("%1: %2").arg(to, out.errorString());
  constexpr qint64 kBlock = 1 << 20;
  while (!in.atEnd()) {
    const QByteArray block = in.read(kBlock);
    if (block.isEmpty() && in.error() != QFileDevice::NoError) {
      out.cancelWriting();
      return QStringLiteral("%1: %2").arg(from, in.errorString());
    }
    if (out.write(block) != block.size()) {
      out.cancelWriting();
      return QStringLiteral("%1: %2").arg(to, out.errorString());
    }
  }
  if (!out.commit()) return QStringLiteral("%1: %2").arg(to, out.errorString());
  return {};
}

// Closes the active record window of the main window (its active child window).
void BackupCloseActiveChild() {
  QWidget* main = frmMain::Widget();
  if (!main) return;
  if (auto* area = main->findChild<QMdiArea*>()) {
    if (QMdiSubWindow* child = area->activeSubWindow()) child->close();
  }
}

}  // namespace

namespace mdlSystem {

void ShowBackRestore(bool bRestore, int lShowMode) {
  ResumeNext([&] {
    auto* dlg = new dlgBackRestore(frmMain::Widget());
    dlg->Init(gSys.DB, bRestore ? 1 : 0);
    if (bRestore) {
      if (MsgBox(QStringLiteral("恢复必须关掉当前窗口,是否继续恢复？"), vbYesNo | vbQuestion) != vbYes) {
        delete dlg;
        return;
      }
      if (gSys.DB) gSys.DB->Close();
      BackupCloseActiveChild();
    }
    if (lShowMode == 1) {
      ShowModal(dlg);
      delete dlg;
    } else {
      dlg->setAttribute(Qt::WA_DeleteOnClose);
      dlg->show();
    }
  });
}

QString DBBackupDatabase(const QString& sFile, const QString& sDBName, DataLink& db, bool bNoInit) {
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

        QString folder = sDataFolder;
        if (folder.isEmpty()) {
          sql = QStringLiteral("select filename from master..sysfiles");
          RecordsetPtr rs = cn.OpenRs(sql);
          if (!rs) failWith(cn.LastError());
          const QString master = rs->Eof() ? QString() : rs->Value(0).toString().trimmed();
          const int at =
              qMax(master.lastIndexOf(QLatin1Char('\\')), master.lastIndexOf(QLatin1Char('/')));
          folder = master.left(at + 1);
        }

        if (!bReplace) {
          sql = QStringLiteral("select 1 from master..sysdatabases  where name='") + SqlEsc(sDBName) +
                QStringLiteral("'");
          RecordsetPtr rs = cn.OpenRs(sql);
          if (!rs) failWith(cn.LastError());
          if (!rs->Eof()) {
            result = QStringLiteral("数据库已经存在!");
            return;
          }
        }

        sql = QStringLiteral("select spid from master..sysprocesses where dbid=db_id('") +
              SqlEsc(sDBName) + QStringLiteral("')");
        RecordsetPtr sessions = cn.OpenRs(sql);
        if (!sessions) failWith(cn.LastError());
        for (; !sessions->Eof(); sessions->MoveNext()) {
          bool ok = false;
          const qint32 spid = vb::CLng(sessions->Value(0), &ok);
          if (!ok) continue;
          sql = QStringLiteral("kill ") + QString::number(spid);
          if (!cn.Execute(sql)) failWith(cn.LastError());
        }

        sql = QStringLiteral("restore filelistonly from disk='") + SqlEsc(sFile) + QStringLiteral("'") +
              kBackupCrLf + QStringLiteral("with file=") + QString::number(lFileNo);
        RecordsetPtr files = cn.OpenRs(sql);
        if (!files) failWith(cn.LastError());

        sql = QStringLiteral("restore database ") + BackupBracket(sDBName) + kBackupCrLf +
              QStringLiteral("from disk='") + SqlEsc(sFile) + QStringLiteral("'") + kBackupCrLf +
              QStringLiteral("with file=") + QString::number(lFileNo) + kBackupCrLf;
        QStringList used;
        for (int n = 1; !files->Eof(); files->MoveNext(), ++n) {
          const QString ext = BackupExtension(files->Value(QStringLiteral("PhysicalName")).toString());
          QString target = folder + sDBName + ext;
          // Two files of one extension (a second data file) would be moved onto one path, which
          // the server refuses: the later ones get the file's position in the list.
          if (used.contains(target, Qt::CaseInsensitive))
            target = folder + sDBName + QStringLiteral("_") + QString::number(n) + ext;
          used << target;
          sql += QStringLiteral(",move '") + SqlEsc(files->Value(QStringLiteral("LogicalName")).toString()) +
                 QStringLiteral("' to '") + SqlEsc(target) + QStringLiteral("'") + kBackupCrLf;
        }
        if (bReplace) sql += QStringLiteral(",replace");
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
  return BackupCopyFile(sSource, sTarget);
}

QString RestoreDataFile(const QString& sBackup, const QString& sDataFile) {
  if (!QFileInfo(sBackup).isFile()) return QStringLiteral("%1: no such file").arg(sBackup);
  if (sDataFile.trimmed().isEmpty()) return QStringLiteral("no data file given");
  if (QFileInfo(sBackup).canonicalFilePath() == QFileInfo(sDataFile).canonicalFilePath())
    return QStringLiteral("%1 is the data file itself").arg(sBackup);
  {
    // Only a file that opens as a data file may take the data file's place.
    DataLink check;
    check.DBType = 0;
    check.DBSource = sBackup;
    if (!check.Open()) return check.LastError();
    check.Close();
  }
  // A journal beside the data file means a transaction is open on it (or was cut off): the
  // engine would apply it to whatever file it finds under that name.
  if (QFileInfo::exists(sDataFile + QStringLiteral("-journal")))
    return QStringLiteral("%1 is in use").arg(sDataFile);
  return BackupCopyFile(sBackup, sDataFile);
}

}  // namespace mdlSystem
