// The web attachment mode: the grid and page of thumbnails, and the page commands.
#include "attach/mdlAttachWeb.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "common/AppInfo.h"
#include "common/ErrorTrap.h"
#include "common/Paths.h"
#include "common/Vb.h"
#include "common/VbErrors.h"
#include "grid/mdlGridEx.h"
#include "grid/mdlGridRows.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/WaitCursor.h"
#include "attach/mdlAttach.h"
#include "objects/mdlObjectUtil.h"
#include "attach/wndThumbPage.h"
#include "system/SysGlobals.h"
#include "system/mdlParm.h"

namespace mdlDraw {

namespace {

// Passed as the source name to the error traps, raised errors and log records below.
const QString kWebSource = QStringLiteral("mdlDraw");

// Holds the one store pointer shared by the whole mode. It comes back as a reference to the
// pointer, so SetFtpStore can assign through it while the page commands read it. Nothing here
// deletes the store, so the installer must keep it alive until it is replaced or set to null.
IFtpStore*& webStore() {
  static IFtpStore* store = nullptr;
  return store;
}

enum class WebKind { Picture, Video, Document };

// Compares exactly, so the caller must pass the extension in lower case and without a dot.
// Whatever is in neither list counts as Document, an empty extension included. Both lists are
// built once, on the first call.
WebKind webKindOf(const QString& extLower) {
  static const QStringList pictures = {"jpg", "gif", "bmp", "ico", "png", "jpeg"};
  static const QStringList videos = {"avi", "dat", "mkv", "vob", "flv", "mp4", "m4v",
                                     "swf", "wmv", "asf", "asx", "mpg", "mpeg", "mpe"};
  if (pictures.contains(extLower)) return WebKind::Picture;
  if (videos.contains(extLower)) return WebKind::Video;
  return WebKind::Document;
}

// Builds the path the store is asked for, relative to the server root: folder "a\b", name "x" and
// extension "jpg" give "a/b/x.jpg". Without a FileName the result is empty, which makes
// webDeleteRow leave the server alone and delete just the row.
QString webRemotePath(FlexGrid* grid, int row) {
  const QString name = GridCell(grid, row, "FileName");
  if (name.isEmpty()) return {};
  QString folder = GridCell(grid, row, "FilePath");
  folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QString file = name + QLatin1Char('.') + GridCell(grid, row, "FileExt");
  return folder.isEmpty() ? file : folder + QLatin1Char('/') + file;
}

// Deletes one row and its file on the server, or neither: the file is renamed aside first,
// put back when the row cannot be deleted, and removed after the delete committed. A file the
// server no longer has does not hold the row back. Without an FTP store only the row goes. The delete statement, or "" when nothing was deleted (*why says
// why).
QString webDeleteRow(DataLink& db, const QString& table, qint32 id, const QString& remote, QString* why) {
  IFtpStore* store = webStore();
  QString aside;
  // A row whose texts climb with ".." names no file of its own: only the row goes.
  if (store && !remote.isEmpty() && !HasParentPart(remote)) {
    // The new name stays in the same folder and carries the row's ID, so different rows do not
    // collide: "a/b/x.jpg" with ID 12 becomes "a/b/.qxdel12". Without a slash lastIndexOf gives
    // -1, left(0) is empty, and the name lands in the root.
    const int slash = remote.lastIndexOf(QLatin1Char('/'));
    aside = remote.left(slash + 1) + QStringLiteral(".qxdel") + QString::number(id);
    if (!store->Rename(remote, aside, why)) {
      // A failed rename stops the delete, with the store's reason in *why, unless the server
      // confirms that the file is gone. Clearing aside then tells the steps below that there is no
      // file to put back or remove.
      if (!store->Missing(remote)) return {};
      aside.clear();
    }
  }
  const QString sql = QStringLiteral("Delete From ") + table + QStringLiteral(" Where ID =") + QString::number(id);
  bool deleted = false;
  {
    // The inner block ends the transaction object's life before any file is put back. The flag
    // becomes true only when the transaction started, the statement ran and the commit succeeded,
    // in that order.
    TransScope t(db);
    deleted = t.Active() && db.Execute(sql) && t.Commit();
  }
  if (!deleted) {
    *why = db.LastError();
    // The rename back gets its own error text, so that *why keeps the database error that caused
    // the failure.
    QString ignored;
    if (!aside.isEmpty() && !store->Rename(aside, remote, &ignored))
      LogTrappedError(kWebSource, QStringLiteral("FtpDelRows"), aside, VbErr::AdoFailed,
                      QStringLiteral("无法恢复服务器文件：") + ignored);
    return {};
  }
  // The row is already committed here, so a failed removal is only logged and the call still
  // counts as a success. The renamed file then stays on the server.
  QString error;
  if (!aside.isEmpty() && !store->Remove(aside, &error))
    LogTrappedError(kWebSource, QStringLiteral("FtpDelRows"), aside, VbErr::AdoFailed, error);
  return sql;
}

}  // namespace

void SetFtpStore(IFtpStore* store) { webStore() = store; }
IFtpStore* FtpStore() { return webStore(); }

// Only the first four characters are tested, so an address that starts with "https" also keeps its
// own scheme.
QString HttpBase(const QString& serverHttp) {
  QString base = serverHttp.left(4) == QLatin1String("http") ? serverHttp : QStringLiteral("http://") + serverHttp;
  if (base.endsWith(QLatin1Char('/'))) base.chop(1);
  return base;
}

// Collects the two table rows side by side: each record adds one cell to pics and one to names,
// which keeps every name under its thumbnail. A null or empty recordset gives a page with two
// empty table rows.
QString BuildThumbPageHtml(Recordset* rs) {
  QString pics, names;
  const QString base = HttpBase(gParm.ServerHTTP);
  // The recordset may stand at its end after filling the grid, so it is rewound; an empty one has
  // no first row to move to.
  if (rs && rs->RecordCount() > 0) rs->MoveFirst();
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    const QString ext = rs->Value(QStringLiteral("FileExt")).toString();
    const QString name = rs->Value(QStringLiteral("FileName")).toString() + QLatin1Char('.') + ext;
    const QString url = base + QLatin1Char('/') + rs->Value(QStringLiteral("FilePath")).toString() +
                        QLatin1Char('/') + name;
    // The link leads to the file itself in every case. The thumbnail is that same file only for a
    // picture: for "x.mp4" the cell shows the server's video.jpg and for "x.pdf" its word.jpg.
    QString src = url, alt = QStringLiteral("点击查看大图");
    switch (webKindOf(ext.toLower())) {
      case WebKind::Picture:
        break;
      case WebKind::Video:
        src = base + QStringLiteral("/video.jpg");
        alt = QStringLiteral("点击查看视频");
        break;
      case WebKind::Document:
        src = base + QStringLiteral("/word.jpg");
        alt = QStringLiteral("点击查看相应文档");
        break;
    }
    pics += QStringLiteral("<td><a href=\"") + url.toHtmlEscaped() +
            QStringLiteral("\" target=_blank><img width=100 height=100 src=\"") + src.toHtmlEscaped() +
            QStringLiteral("\" border=0 alt=\"") + alt + QStringLiteral("\"></a></td>");
    names += QStringLiteral("<td>") + name.toHtmlEscaped() + QStringLiteral(" </td>");
    // Lets windows repaint during a long list, while clicks and keys wait, so the user cannot
    // start another command in the middle of the loop.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  return QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body><table><tr>") + pics +
         QStringLiteral("</tr><tr>") + names + QStringLiteral("</tr></table></body></html>");
}

// The generic cache folder is shared between programs, hence the subfolder named after this one.
// The file name is fixed, so each new page takes the place of the one before.
QString ThumbPageFile() {
  const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
  return PathJoin({cache, AppInfo::ExeName(), QStringLiteral("index.html")});
}

void LoadHttpPic(QWidget* browser, FlexGrid* grid, Recordset* rs) {
  if (!rs) return;
  WaitCursor wait;
  ErrorTrap(kWebSource, QStringLiteral("LoadHttpPic"), [&] {
    // Runs before the page is built and reads the same recordset; BuildThumbPageHtml goes back to
    // the first row by itself.
    if (grid) mdlGridEx::LoadGridByRs(grid, rs);
    const QString page = BuildThumbPageHtml(rs);
    const QString file = ThumbPageFile();
    QDir().mkpath(QFileInfo(file).absolutePath());
    if (QFileInfo::exists(file) && !QFile::remove(file))
      RaiseError(VbErr::PathFileAccess, QStringLiteral("无法删除文件：") + file, kWebSource);
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(page.toUtf8()) < 0)
      RaiseError(VbErr::PathFileAccess, QStringLiteral("无法写入文件：") + file, kWebSource);
    // Closing flushes the page to disk before the browser reads it.
    out.close();
    // The special page is tried first, because the second cast takes whatever is a QTextBrowser.
    // With a browser of another kind, or null, the file is written but not shown.
    if (auto* page = qobject_cast<wndThumbPage*>(browser)) {
      page->Navigate(file);
    } else if (auto* text = qobject_cast<QTextBrowser*>(browser)) {
      text->setSource(QUrl::fromLocalFile(file));
      // The path is the same on every call, so the reload makes the browser read the new content.
      text->reload();
    }
  });
}

bool FtpAddFile(FlexGrid* grid, DataLink& db, const QString& table, const QString& caption,
                const QString& ownerCol, qint32 ownerId, const QString& remoteName) {
  if (IFtpStore* store = webStore()) {
    // The store's own result is dropped: the command gives false even when rows were added.
    ErrorTrap(kWebSource, QStringLiteral("FtpAddFile"),
              [&] { store->AddFiles(grid, db, table, caption, ownerCol, ownerId, remoteName); });
    return false;
  }
  MsgBox(QStringLiteral("尚未设置FTP附件服务器，网页附件模式下无法增加附件！"), vbExclamation);
  return false;
}

bool FtpEditFile(FlexGrid* grid, DataLink&, const QString&, const QString&, const QString&, qint32,
                 const QString&) {
  // The page command changes nothing: the upload dialog changes attachments of this mode.
  if (!grid || grid->Row() < grid->FixedRows()) MsgBox(QStringLiteral("请选定要修改的行！"), vbExclamation);
  return false;
}

// Sorts out the selection and leaves the work to FtpDelRows. With fewer than two rows selected,
// the current row must lie below the fixed heading rows, or the user is asked to pick one.
bool FtpDelFile(FlexGrid* grid, DataLink& db, const QString& table) {
  if (!grid) return false;
  if (grid->SelectedRows() >= 2) return FtpDelRows(grid, db, table);
  if (grid->Row() < grid->FixedRows()) {
    MsgBox(QStringLiteral("请选定要删除的行！"), vbExclamation);
    return false;
  }
  // One row goes the same way as several: after the question, row and server file together.
  return FtpDelRows(grid, db, table);
}

bool FtpDelRows(FlexGrid* grid, DataLink& db, const QString& table) {
  // The table name is joined into the delete statement, so a name that is not plain ends the
  // command before any question or change.
  if (!grid || !IsPlainSqlName(table)) return false;
  QString title;
  QList<qint32> rows;
  bool asked = false;
  // ShowDelMsg asks the user and fills rows with the grid rows to delete. If it fails, asked stays
  // false and nothing is deleted.
  ResumeNext([&] { asked = mdlGridEx::ShowDelMsg(grid, title, rows); });
  if (!asked) return false;
  QString ids, lastSql, failures;
  {
    WaitCursor wait;
    // Goes from the last entry to the first: with ascending row numbers, removing row 7 leaves
    // rows 3 and 5 where they were, so the numbers still to come remain valid.
    for (int i = rows.size() - 1; i >= 0; --i) {
      const int row = rows[i];
      QString why;
      QString sql;
      qint32 id = 0;
      // Each row has its own guard. If something in it fails, sql stays empty, so the row is
      // listed as not deleted and the loop goes on with the next.
      ResumeNext([&] {
        id = qint32(vb::Val(GridCell(grid, row, "ID")));
        sql = webDeleteRow(db, table, id, webRemotePath(grid, row), &why);
      });
      if (sql.isEmpty()) {
        failures += QString::number(id) + QLatin1Char(' ') + why + QLatin1Char('\r');
        continue;
      }
      lastSql = sql;
      ids += QLatin1Char(',') + QString::number(id);
      // The record is already gone from the database, so a grid error here must not stop the
      // remaining rows.
      ResumeNext([&] { grid->RemoveItem(row); });
    }
  }
  // One log entry covers the whole run: it holds the last delete statement and the IDs joined as
  // ",9,5,3", cut to 100 characters. Nothing is logged when no row was deleted.
  if (!ids.isEmpty())
    ResumeNext([&] {
      mdlDoc::AddLogInfoEx(db, lastSql, QStringLiteral("删除"), QStringLiteral("删除") + ids.left(100), true);
    });
  if (!failures.isEmpty()) MsgBox(QStringLiteral("以下附件未删除：\r") + failures, vbExclamation);
  return false;
}

// For "a", "b" and "x.jpg", mode 0 gives "x.jpg", mode 1 "a/x.jpg" and mode 2 "a_b", which leaves
// out the name and with it the extension.
QString GetFtpFileName(const QString& first, const QString& second, const QString& name, const QVariant& mode) {
  switch (qint32(vb::Val(mode))) {
    case 0:
      return name;
    case 1:
      return first + QLatin1Char('/') + name;
    case 2:
      return first + QLatin1Char('_') + second;
    default:
      return {};
  }
}

// For "a" and "b", mode 0 gives "a/b" and mode 1 "b/a".
QString JoinFtpPath(const QString& first, const QString& second, qint32 mode) {
  if (mode == 0) return first + QLatin1Char('/') + second;
  if (mode == 1) return second + QLatin1Char('/') + first;
  return {};
}

void ProcNone() {}

}  // namespace mdlDraw
