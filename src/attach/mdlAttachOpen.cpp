// Finding the file of an attachment row and opening it with the desktop's opener.
#include "attach/mdlAttachOpen.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>

#include "common/AppInfo.h"
#include "common/ErrorTrap.h"
#include "common/Paths.h"
#include "common/Vb.h"
#include "common/VbErrors.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/os/Shell.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/WaitCursor.h"
#include "attach/mdlAttach.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlFile.h"
#include "system/mdlParm.h"

namespace mdlDraw {

namespace {

const QString kOpenSource = QStringLiteral("mdlDraw");
// A failing opener (no body kept in the row, a copy that cannot be written) opens nothing.
const QString kOpenFailed = QStringLiteral("无法打开附件：");

bool openShareMode() { return vb::Val(gParm.UseServerShare) == 1; }

void openYield() { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

// "/a/b" for "a", "b"; an empty part adds nothing (no doubled separator).
QString openJoin(const QString& folder, const QString& rel, const QString& name) {
  return PathJoin({folder, MapStoredPath(rel), name});
}

QString openText(const Recordset& rs, const char* name) {
  return rs.Value(QString::fromLatin1(name)).toString();
}

// The picture folder setting loses one trailing separator for good, as the openers always did.
void openTrimPhotoSetting() {
  if (gSet.DftPathPhoto.endsWith(QLatin1Char('\\')) || gSet.DftPathPhoto.endsWith(QLatin1Char('/')))
    gSet.DftPathPhoto.chop(1);
}

const QString kBodyColumn = QStringLiteral("ContB");

// The row without its body column: a body is read in blocks when it is written out, never
// whole into a recordset.
RecordsetPtr openRowById(DataLink* db, const QString& table, qint32 id) {
  if (!db || !IsPlainSqlName(table)) return {};
  RecordsetPtr shape = db->OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=-1"));
  if (!shape) return {};
  QStringList columns;
  for (int i = 0; i < shape->FieldCount(); ++i) {
    const QString name = shape->Fields(i)->Name();
    if (name.compare(kBodyColumn, Qt::CaseInsensitive) != 0 && IsPlainSqlName(name)) columns << name;
  }
  if (columns.isEmpty()) return {};
  return db->OpenRs(QStringLiteral("Select ") + columns.join(QLatin1Char(',')) + QStringLiteral(" From ") + table +
                    QStringLiteral(" Where ID=") + QString::number(id));
}

// Where a row's file lies: in the shared-folder mode the file's name in the shared folder of
// rel, otherwise its FilePath on this machine.
QString openRowPath(const QString& rel, const QString& filePath) {
  return openShareMode() ? JoinInsideOrRaise(SharedFolderPath(rel), {FileNameOf(filePath)}) : MapStoredPath(filePath);
}

}  // namespace

bool OpenAttachPath(const QString& path) {
  const QString local = LocateStoredFile(path);
  if (local.isEmpty() || !QFileInfo::exists(local)) {
    MsgBox(QStringLiteral("找不到附件文件：") + (local.isEmpty() ? path : local), vbExclamation);
    return false;
  }
  if (!Shell::ShellOpen(local)) {
    MsgBox(QStringLiteral("无法打开附件文件：") + local, vbExclamation);
    return false;
  }
  return true;
}

QString SharedFolderPath(const QString& rel) {
  const QString share = MapStoredPath(gParm.ServerSharePath);
  const QString mapped = MapStoredPath(rel);
  // A row's RelPath never leads out of the share (nor makes folders there).
  const QString folder = mapped.isEmpty() ? share : JoinInsideOrRaise(share, {mapped});
  QDir().mkpath(folder);
  return folder;
}

void ListViewViewPic(QListWidget* lst, DataLink& db, const QString& table) {
  QListWidgetItem* item = SelectedItem(lst);
  if (!item) {
    openYield();
    return;
  }
  QString path;
  const bool ok = TrapAndTell(QStringLiteral("ListViewViewPic"), path, kOpenFailed, [&] {
    path = MapStoredPath(ItemStoredPath(db, table, item));
    if (db.DBType == 1 && !QFileInfo::exists(path)) {
      RecordsetPtr rs = openRowById(&db, table, RowIdOfKey(ItemKey(item)));
      if (!rs || rs->Eof()) return;
      path = MapStoredPath(openText(*rs, "FilePath"));
      // A copy recorded outside the picture folder (another machine's drive, a folder that is
      // gone, a path climbing out with "..") is written into the picture folder under its own
      // name; nothing is ever written outside it.
      const QString store = PictureFolder();
      const QString inside = PathInside(store, path);
      path = inside.isEmpty() ? JoinInsideOrRaise(store, {FileNameOf(path)}) : inside;
      QDir().mkpath(QFileInfo(path).absolutePath());
      if (!QFileInfo::exists(path)) SaveBodyToFile(db, table, kBodyColumn, RowIdOfKey(ItemKey(item)), path);
    }
  });
  if (ok) OpenAttachPath(path);
  openYield();
}

void OpenFileByGrid(FlexGrid* grid, const QString& dftRelPath, const QString& table) {
  if (!grid) return;
  const int row = grid->Row();
  if (row < grid->FixedRows() || row >= grid->Rows()) return;
  QString path;
  ResumeNext([&] {
    QString rel = GridCell(grid, row, "RelPath");
    if (rel.isEmpty()) rel = dftRelPath;
    path = openRowPath(rel, GridCell(grid, row, "FilePath"));
  });
  if ((!path.isEmpty() && QFileInfo::exists(path)) || gParm.FileSaveToDB != 1) {
    OpenAttachPath(path);
    return;
  }
  ResumeNext([&] {
    const qint32 id = qint32(vb::Val(GridCell(grid, row, "ID")));
    const QString name = GridCell(grid, row, "FileName");
    const QString ext = GridCell(grid, row, "FileExt");
    openTrimPhotoSetting();
    const QString local = PathInside(PictureFolder(), openJoin(PictureFolder(), GridCell(grid, row, "RelPath"),
                                                               name + QLatin1Char('.') + ext));
    if (!local.isEmpty() && QFileInfo::exists(local)) {
      OpenAttachPath(local);
      return;
    }
    RecordsetPtr rs = openRowById(gSys.DB.get(), table, id);
    if (rs && !rs->Eof()) OpenDBFile(*gSys.DB, rs.get(), table);
  });
}

void OpenFileByRs(RecordsetPtr& rs, const QString& table) {
  if (!rs || rs->Eof() || rs->Bof()) return;
  QString path;
  ResumeNext([&] { path = openRowPath(openText(*rs, "RelPath"), openText(*rs, "FilePath")); });
  if ((!path.isEmpty() && QFileInfo::exists(path)) || gParm.FileSaveToDB != 1) {
    OpenAttachPath(path);
    return;
  }
  ResumeNext([&] {
    RecordsetPtr fresh = openRowById(gSys.DB.get(), table, rs->Value(QStringLiteral("ID")).toInt());
    if (!fresh || fresh->Eof()) return;
    rs = fresh;
    OpenDBFile(*gSys.DB, rs.get(), table);
  });
}

void OpenDBFile(DataLink& db, Recordset* rs, const QString& table) {
  if (!rs) return;
  WaitCursor wait;
  QString fp;
  const bool ok = TrapAndTell(QStringLiteral("OpenDBFile"), fp, kOpenFailed, [&] {
    fp = MapStoredPath(openText(*rs, "FilePath"));
    const QString name = openText(*rs, "FileName");
    const QString ext = openText(*rs, "FileExt");
    openTrimPhotoSetting();
    if (db.DBType == 1 && !QFileInfo::exists(fp)) {
      // RelPath and FileName are row text: the copy written out must stay in the picture folder.
      fp = JoinInsideOrRaise(PictureFolder(), {MapStoredPath(openText(*rs, "RelPath")), name + QLatin1Char('.') + ext});
      const QString folder = QFileInfo(fp).absolutePath();
      if (!QDir().mkpath(folder))
        RaiseError(VbErr::PathFileAccess, QStringLiteral("无法创建文件夹：") + folder, kOpenSource);
      if (!QFileInfo::exists(fp))
        SaveBodyToFile(db, table, kBodyColumn, rs->Value(QStringLiteral("ID")).toInt(), fp);
    }
  });
  if (ok) OpenAttachPath(fp);
  openYield();
}

void SaveBodyToFile(DataLink& db, const QString& table, const QString& column, qint32 id, const QString& path) {
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
    RaiseError(VbErr::PathFileAccess, QStringLiteral("无法写入文件：") + path, kOpenSource);
  bool isNull = false;
  bool written = true;
  const bool read = db.ReadBody(table, column, QStringLiteral("ID"), id,
                                [&](const char* data, qint64 n) {
                                  written = out.write(data, n) == n;
                                  if (written) openYield();
                                  return written;
                                },
                                &isNull);
  const bool ok = read && written && !isNull && out.flush();
  out.close();
  if (ok) return;
  QFile::remove(path);
  if (isNull) RaiseError(VbErr::AdoFailed, QStringLiteral("数据库中没有保存该附件的内容：") + path, kOpenSource);
  RaiseError(VbErr::PathFileAccess,
             QStringLiteral("写入文件失败：") + path + (read ? QString() : QLatin1Char('\r') + db.LastError()),
             kOpenSource);
}

QString TempFileName(const QString& name) {
  const QString base = BaseNameOf(name);
  const QString ext = ExtensionOf(name);
  const QString folder = AppFile(QStringLiteral("Temp"));
  QString candidate = PathJoin(folder, base + QLatin1Char('.') + ext);
  for (int n = 1; QFileInfo::exists(candidate); ++n)
    candidate = PathJoin(folder, base + QString::number(n) + QLatin1Char('.') + ext);
  return candidate;
}

}  // namespace mdlDraw
