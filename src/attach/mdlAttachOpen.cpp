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

RecordsetPtr openRowById(DataLink* db, const QString& table, qint32 id) {
  if (!db || !IsPlainSqlName(table)) return {};
  return db->OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=") + QString::number(id));
}

// Where a row's file lies: in the shared-folder mode the file's name in the shared folder of
// rel, otherwise its FilePath on this machine.
QString openRowPath(const QString& rel, const QString& filePath) {
  return openShareMode() ? PathJoin(SharedFolderPath(rel), FileNameOf(filePath)) : MapStoredPath(filePath);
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
  const QString folder = PathJoin(MapStoredPath(gParm.ServerSharePath), MapStoredPath(rel));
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
      // gone) is written into the picture folder under its own name.
      const QString store = PictureFolder();
      if (!path.startsWith(store + QLatin1Char('/'))) path = PathJoin(store, FileNameOf(path));
      QDir().mkpath(QFileInfo(path).absolutePath());
      if (!QFileInfo::exists(path)) SaveFieldToFile(rs.get(), QStringLiteral("ContB"), path);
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
    const QString local = openJoin(PictureFolder(), GridCell(grid, row, "RelPath"), name + QLatin1Char('.') + ext);
    if (QFileInfo::exists(local)) {
      OpenAttachPath(local);
      return;
    }
    RecordsetPtr rs = openRowById(gSys.DB.get(), table, id);
    if (rs && !rs->Eof()) OpenDBFile(*gSys.DB, rs.get());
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
    OpenDBFile(*gSys.DB, rs.get());
  });
}

void OpenDBFile(DataLink& db, Recordset* rs) {
  if (!rs) return;
  WaitCursor wait;
  QString fp;
  const bool ok = TrapAndTell(QStringLiteral("OpenDBFile"), fp, kOpenFailed, [&] {
    fp = MapStoredPath(openText(*rs, "FilePath"));
    const QString name = openText(*rs, "FileName");
    const QString ext = openText(*rs, "FileExt");
    openTrimPhotoSetting();
    const QString folder = PathJoin(PictureFolder(), MapStoredPath(openText(*rs, "RelPath")));
    if (db.DBType == 1 && !QFileInfo::exists(fp)) {
      if (!QDir().mkpath(folder))
        RaiseError(VbErr::PathFileAccess, QStringLiteral("无法创建文件夹：") + folder, kOpenSource);
      fp = PathJoin(folder, name + QLatin1Char('.') + ext);
      if (!QFileInfo::exists(fp)) SaveFieldToFile(rs, QStringLiteral("ContB"), fp);
    }
  });
  if (ok) OpenAttachPath(fp);
  openYield();
}

void SaveFieldToFile(Recordset* rs, const QString& column, const QString& path) {
  if (!rs) RaiseError(VbErr::AdoNoCurrentRecord, QStringLiteral("rs记录为空!"), kOpenSource);
  const QVariant v = rs->Value(column);
  if (v.isNull())
    RaiseError(VbErr::AdoFailed, QStringLiteral("数据库中没有保存该附件的内容：") + path, kOpenSource);
  const QByteArray bytes = v.toByteArray();
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
    RaiseError(VbErr::PathFileAccess, QStringLiteral("无法写入文件：") + path, kOpenSource);
  const bool ok = out.write(bytes) == bytes.size() && out.flush();
  out.close();
  if (!ok) {
    QFile::remove(path);
    RaiseError(VbErr::PathFileAccess, QStringLiteral("写入文件失败：") + path, kOpenSource);
  }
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
