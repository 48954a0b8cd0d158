// Adding, deleting, renaming and promoting attachments from an attachment list.
#include "attach/mdlAttach.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <functional>

#include "common/ErrorTrap.h"
#include "common/VbErrors.h"
#include "common/mdlString.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/ModalSeam.h"
#include "trees/mdlIndex.h"
#include "attach/mdlPicture.h"
#include "system/ProgressScope.h"
#include "system/mdlFile.h"

namespace mdlDraw {

namespace {

const QString kDrawSource = QStringLiteral("mdlDraw");
const QString kNoOwnerMsg = QStringLiteral("无主项目或者主属性，无法增加图片");
// Copies and body reads go in blocks of this size, with the window repainted between blocks.
constexpr qint64 kCopyBlock = 1 << 20;
// Smaller files are done before a progress display would be seen.
constexpr qint64 kProgressFrom = 4 * kCopyBlock;

bool& addBusy() {
  static bool busy = false;
  return busy;
}

void attachYield() { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

void attachCheckTable(const QString& table) {
  if (!IsPlainSqlName(table))
    RaiseError(VbErr::AdoBadArgument, QStringLiteral("附件表名无效：") + table, kDrawSource);
}

void attachExecOrRaise(DataLink& db, const QString& sql) {
  if (!db.Execute(sql)) RaiseError(VbErr::AdoFailed, db.LastError(), kDrawSource);
}

bool attachSameFile(const QString& a, const QString& b) {
  const QFileInfo fa(a), fb(b);
  if (fa.exists() && fb.exists()) return fa.canonicalFilePath() == fb.canonicalFilePath();
  return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

// base_n.ext, the base shortened as far as needed for the name to stay within the 255 bytes a
// file name may have (a source whose own name is that long still gets its numbered copy).
QString attachNumberedName(QString base, const QString& ext, int n) {
  const QString tail = QLatin1Char('_') + QString::number(n) + (ext.isEmpty() ? QString() : QLatin1Char('.') + ext);
  constexpr int kMaxNameBytes = 255;
  while (!base.isEmpty() && (base + tail).toUtf8().size() > kMaxNameBytes) base.chop(1);
  return base + tail;
}

// The first free name for the file in the folder: its own name, else base_1.ext, base_2.ext ...
QString attachFreeTarget(const QString& folder, const QString& source) {
  const QString base = BaseNameOf(source);
  const QString ext = ExtensionOf(source);
  QString target = mdlFile::JoinPath(folder, FileNameOf(source));
  for (int n = 1; QFileInfo::exists(target); ++n)
    target = mdlFile::JoinPath(folder, attachNumberedName(base, ext, n));
  return target;
}

// Hands the open file's bytes to sink block by block, with the progress display on and the
// window kept painting for large files. False when a read or the sink failed.
bool attachReadBlocks(QFile& in, const QString& path, const std::function<bool(const char*, qint64)>& sink) {
  const qint64 total = in.size();
  const bool large = total >= kProgressFrom;
  ProgressScope progress(QStringLiteral("正在保存附件 ") + FileNameOf(path), total, large);
  QByteArray block(int(kCopyBlock), Qt::Uninitialized);
  for (;;) {
    const qint64 n = in.read(block.data(), block.size());
    if (n == 0) return true;
    if (n < 0 || !sink(block.constData(), n)) return false;
    progress.Step(n);
    if (large) attachYield();
  }
}

// Copies in blocks with the progress display on for large files. The target must not exist:
// it is created here, so that no other file is ever overwritten. A partial copy is removed.
void attachCopyFile(const QString& from, const QString& to) {
  QFile in(from);
  if (!in.open(QIODevice::ReadOnly))
    RaiseError(VbErr::FileNotFound, QStringLiteral("无法读取文件：") + from, kDrawSource);
  QFile out(to);
  if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
    RaiseError(VbErr::PathFileAccess, QStringLiteral("无法写入文件：") + to, kDrawSource);
  bool ok = attachReadBlocks(in, from, [&](const char* data, qint64 n) { return out.write(data, n) == n; });
  if (ok) ok = out.flush();
  out.close();
  if (!ok || out.error() != QFileDevice::NoError) {
    QFile::remove(to);
    RaiseError(VbErr::PathFileAccess, QStringLiteral("复制文件失败：") + from + QStringLiteral(" -> ") + to,
               kDrawSource);
  }
}

// The target folder of an add: the picture folder, or the sub-folder of it (created).
QString attachTargetFolder(const QString& subFolder) {
  QString folder = PictureFolder();
  if (!subFolder.isEmpty()) folder = JoinInsideOrRaise(folder, {mdlString::RemoveLineBreaks(subFolder)});
  if (!QDir().mkpath(folder))
    RaiseError(VbErr::PathFileAccess, QStringLiteral("无法创建文件夹：") + folder, kDrawSource);
  return folder;
}

bool attachReadable(const QString& path) {
  QFile f(path);
  return QFileInfo(path).isFile() && f.open(QIODevice::ReadOnly);
}

// Deletes the rows `where` selects and their stored copies, or neither; `more` runs in the
// same transaction after the delete.
void attachDeleteRowsOrRaise(DataLink& db, const QString& table, const QString& where,
                             const std::function<void()>& more = {}) {
  AttachFileTrash trash;
  TransScope t(db);
  t.RaiseIfNotActive(kDrawSource);
  trash.StageRows(db, table, where);
  attachExecOrRaise(db, QStringLiteral("Delete From ") + table + QStringLiteral(" Where ") + where);
  if (more) more();
  t.CommitOrRaise(kDrawSource);
  trash.Commit();
}

// Sets the body column of a row just written from the file, on the server edition.
void attachStoreBody(DataLink& db, const QString& table, const QString& bodyCol, qint32 id, const QString& path) {
  if (db.DBType == 1 && !bodyCol.isEmpty()) WriteFileToBody(db, table, bodyCol, id, path);
}

}  // namespace

QSet<QString>& gAttachKeys() {
  static QSet<QString> keys;
  return keys;
}

bool AddInProgress() { return addBusy(); }

bool TrapAndTell(const QString& procedure, const QString& context, const QString& lead,
                 const std::function<void()>& work) {
  CaughtError err;
  if (TryRun(work, &err)) return true;
  LogTrappedError(kDrawSource, procedure, context, err.number, err.description);
  MsgBox(lead + err.description, vbExclamation);
  return false;
}

// ---- adding --------------------------------------------------------------------------------

void ListViewAddPic(QListWidget* lst, DataLink& db, const QString& table, const QString& bodyCol,
                    const QString& ownerCol, qint32 ownerId, const QString& subFolder,
                    qint32 groupId, qint32 mode) {
  ErrorTrap(kDrawSource, QStringLiteral("ListViewAddPic"), [&] {
    if (ownerId <= 0) {
      MsgBox(kNoOwnerMsg, vbOKOnly);
      return;
    }
    if (mode == 1) return;
    const QString chosen = mdlFile::ShowOpenDialog(QString(), QStringLiteral("picex"), true);
    if (chosen.isEmpty()) return;
    ListViewAddPicEx(lst, chosen, db, table, bodyCol, ownerCol, ownerId, subFolder, groupId);
    attachYield();
  });
}

void ListViewAddPicEx(QListWidget* lst, const QString& chosen, DataLink& db, const QString& table,
                      const QString& bodyCol, const QString& ownerCol, qint32 ownerId,
                      const QString& subFolder, qint32 groupId) {
  ErrorTrap(kDrawSource, QStringLiteral("ListViewAddPicEx"), [&] {
    if (ownerId <= 0) {
      MsgBox(kNoOwnerMsg, vbOKOnly);
      return;
    }
    const QStringList paths = SplitChosenFiles(chosen);
    if (paths.isEmpty()) return;
    int added = 0;
    for (const QString& path : paths) {
      const qint32 id = AddPic(path, lst, db, table, bodyCol, ownerCol, ownerId, subFolder);
      if (id <= 0) continue;
      ++added;
      if (groupId > 0)
        ResumeNext([&] {
          attachExecOrRaise(db, QStringLiteral("Update ") + table + QStringLiteral(" Set GroupID=") +
                                    QString::number(groupId) + QStringLiteral(" Where ID=") + QString::number(id));
        });
    }
    // A contract is archived by the files it received, not by an attempt that stored none.
    const QString upper = table.toUpper();
    if (added > 0 && (upper == QLatin1String("HT_IMG") || upper == QLatin1String("HT_IMG2"))) {
      ResumeNext([&] {
        attachExecOrRaise(db, QStringLiteral("Update HTB Set GDFlag=1 Where ID=") + QString::number(ownerId));
      });
      ResumeNext([&] {
        attachExecOrRaise(db, QStringLiteral("Update HTB Set GDState='已归档' Where ID=") + QString::number(ownerId));
      });
    }
    attachYield();
  });
}

qint32 AddPic(const QString& source, QListWidget* lst, DataLink& db, const QString& table,
              const QString& bodyCol, const QString& ownerCol, qint32 ownerId,
              const QString& subFolder) {
  const QString src = MapStoredPath(source);
  if (!attachReadable(src)) {
    MsgBox(QStringLiteral("无法读取文件，附件未增加：\r") + source, vbExclamation);
    return -1;
  }
  if (addBusy()) {
    MsgBox(QStringLiteral("另一个附件正在增加，请等它完成后再增加：\r") + source, vbExclamation);
    return -1;
  }
  addBusy() = true;
  qint32 result = -1;
  QString madeCopy;  // the copy this call made: removed again unless its row was saved
  TrapAndTell(QStringLiteral("AddPic"), source, QStringLiteral("附件未增加：") + source + QLatin1Char('\r'), [&] {
    attachCheckTable(table);
    const QString ext = ExtensionOf(src);
    const QString base = BaseNameOf(src);
    if (!IsSafeFileName(FileNameOf(src)))
      RaiseError(VbErr::AdoBadArgument, kBadNameMsg + FileNameOf(src), kDrawSource);
    const QString folder = attachTargetFolder(subFolder);
    QString target = mdlFile::JoinPath(folder, FileNameOf(src));
    // A file that already lies in the store under its own name is recorded where it is.
    if (!attachSameFile(target, src)) {
      target = attachFreeTarget(folder, src);
      attachCopyFile(src, target);
      madeCopy = target;
    }
    const qint64 length = QFileInfo(src).size();
    TransScope t(db);
    t.RaiseIfNotActive(kDrawSource);
    qint32 id = mdlIndex::GetNewID(db, table);
    QString key = MakeItemKey(id, ListTag(lst));
    while (gAttachKeys().contains(key)) key = MakeItemKey(++id, ListTag(lst));
    AddAttachRow(db, table, {id, base, target, ext, length, ownerCol, ownerId});
    attachStoreBody(db, table, bodyCol, id, src);
    t.CommitOrRaise(kDrawSource);
    madeCopy.clear();
    gAttachKeys().insert(key);
    result = id;
    // A key left by a deleted row gets the new file's thumbnail.
    imgListViewPic().Replace(key, target);
    if (lst) {
      lst->setIconSize(QSize(kThumbSize, kThumbSize));
      AddListItem(lst, key, base, target);
    }
    attachYield();
  });
  if (!madeCopy.isEmpty()) QFile::remove(madeCopy);
  addBusy() = false;
  return result;
}

void AddAttachRow(DataLink& db, const QString& table, const NewAttachRow& row,
                  const std::function<void(Recordset&)>& more) {
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=-1"));
  if (!rs) RaiseError(VbErr::AdoFailed, db.LastError(), kDrawSource);
  rs->AddNew();
  rs->SetValue(QStringLiteral("ID"), row.id);
  rs->SetValue(QStringLiteral("FileName"), row.fileName);
  rs->SetValue(QStringLiteral("FilePath"), row.filePath);
  rs->SetValue(QStringLiteral("FileExt"), row.fileExt);
  rs->SetValue(QStringLiteral("FileLength"), row.length);
  if (!row.ownerCol.isEmpty()) rs->SetValue(row.ownerCol, row.ownerId);
  if (more) more(*rs);
  // A data file does not hold its texts to their declared length: a path longer than its column
  // is refused here on both engines rather than stored in one and refused by the other.
  for (const char* col : {"FileName", "FilePath", "FileExt"}) {
    Field* f = rs->Fields(QString::fromLatin1(col));
    if (!f || f->Type() != AdoType::VarWChar || f->DefinedSize() <= 0) continue;
    const QString text = f->Value().toString();
    if (text.size() > f->DefinedSize())
      RaiseError(VbErr::AdoBadArgument,
                 QString::fromLatin1(col) + QStringLiteral("有") + QString::number(text.size()) +
                     QStringLiteral("个字，超过了该列最多") + QString::number(f->DefinedSize()) +
                     QStringLiteral("个字的限制：") + text,
                 kDrawSource);
  }
  if (!rs->Update()) RaiseError(VbErr::AdoFailed, rs->LastError(), kDrawSource);
}

void WriteFileToBody(DataLink& db, const QString& table, const QString& column, qint32 id, const QString& path) {
  QFile in(path);
  if (!in.open(QIODevice::ReadOnly))
    RaiseError(VbErr::FileNotFound, QStringLiteral("无法读取文件：") + path, kDrawSource);
  const qint64 total = in.size();
  if (total == 0) return;
  const bool large = total >= kProgressFrom;
  ProgressScope progress(QStringLiteral("正在保存附件 ") + FileNameOf(path), total, large);
  const bool ok = db.WriteBody(table, column, QStringLiteral("ID"), id, total, [&](char* buffer, qint64 max) {
    const qint64 n = in.read(buffer, max);
    if (n > 0) {
      progress.Step(n);
      if (large) attachYield();
    }
    return n;
  });
  if (!ok) RaiseError(VbErr::AdoFailed, QStringLiteral("无法写入附件内容：") + db.LastError(), kDrawSource);
}

void SavePicFile(QLabel* box, DataLink& db, const QString& table, const QString& bodyCol,
                 const QString& ownerCol, qint32 ownerId) {
  const QString chosen = mdlFile::ShowOpenDialog(QString(), QStringLiteral("pic"), false);
  if (chosen.isEmpty()) return;
  const QString src = MapStoredPath(chosen);
  if (!attachReadable(src)) {
    MsgBox(QStringLiteral("无法读取文件，照片未保存：\r") + chosen, vbExclamation);
    return;
  }
  // The statements below delete every row of the owner: only an attachment table may take them.
  RecordsetPtr shape = IsPlainSqlName(table)
      ? db.OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=-1"))
      : RecordsetPtr();
  const bool attachShaped = shape && shape->HasField(QStringLiteral("FilePath")) &&
                            shape->HasField(QStringLiteral("FileExt")) &&
                            (ownerCol.isEmpty() || shape->HasField(ownerCol));
  if (!attachShaped) {
    MsgBox(QStringLiteral("该表不是附件表，无法保存照片：") + table, vbExclamation);
    return;
  }
  QString madeCopy;
  CaughtError err;
  TryRun([&] {
    const QString folder = attachTargetFolder(QString());
    const QString target = attachFreeTarget(folder, src);
    attachCopyFile(src, target);
    madeCopy = target;
    const QString where = (ownerCol.isEmpty() ? QStringLiteral("ObjID") : ownerCol) + QLatin1Char('=') +
                          QString::number(ownerId);
    attachDeleteRowsOrRaise(db, table, where, [&] {
      const qint32 id = mdlIndex::GetNewID(db, table);
      AddAttachRow(db, table,
                   {id, BaseNameOf(target), target, ExtensionOf(src), QFileInfo(src).size(), ownerCol, ownerId});
      attachStoreBody(db, table, bodyCol, id, src);
    });
    madeCopy.clear();
    if (box) {
      DrawPicFile(box, target, box->width(), box->height());
      box->setProperty("Tag", chosen);
    }
  }, &err);
  if (!madeCopy.isEmpty()) QFile::remove(madeCopy);
  if (err.number != 0) {
    LogTrappedError(kDrawSource, QStringLiteral("SavePicFile"), table, err.number, err.description);
    MsgBox(QStringLiteral("照片保存失败，原有照片未改变：\r") + err.description, vbExclamation);
  }
}

// ---- list commands -------------------------------------------------------------------------

void ListViewDelPic(QListWidget* lst, DataLink& db, const QString& table) {
  QListWidgetItem* item = SelectedItem(lst);
  if (!item) return;
  bool deleted = false;
  const QString lead = QStringLiteral("删除失败，附件及其文件均未删除：\r");
  if (!TrapAndTell(QStringLiteral("ListViewDelPic"), table, lead, [&] {
        if (MsgBox(QStringLiteral("确实要删除选定的图片信息？"), vbYesNo | vbQuestion) != vbYes) return;
        attachCheckTable(table);
        attachDeleteRowsOrRaise(db, table, QStringLiteral("ID=") + QString::number(RowIdOfKey(ItemKey(item))));
        deleted = true;
      }))
    return;
  if (deleted) delete item;
  attachYield();
}

void ListViewReNamePic(QListWidget* lst, DataLink& db, const QString& table) {
  QListWidgetItem* item = SelectedItem(lst);
  if (!item) return;
  ErrorTrap(kDrawSource, QStringLiteral("ListViewReNamePic"), [&] {
    const QString name = InputBox(QStringLiteral("请输入图片名称"), AppTitle(), item->text());
    if (name.isEmpty()) return;
    // The name becomes part of a path when the file is written out of the row.
    if (!IsSafeFileName(name)) {
      MsgBox(kBadNameMsg + name, vbExclamation);
      return;
    }
    attachCheckTable(table);
    attachExecOrRaise(db, QStringLiteral("Update  ") + table + QStringLiteral("  Set FileName =") + SqlStr(name) +
                              QStringLiteral(" Where ID=") + QString::number(RowIdOfKey(ItemKey(item))));
    item->setText(name);
    item->setToolTip(name);
    attachYield();
  });
}

void SetDftPic(QListWidget* lst, DataLink& db, const QString& attachTable, qint32 ownerId,
               const QString& ownerTable) {
  QListWidgetItem* item = SelectedItem(lst);
  if (!item) return;
  ErrorTrap(kDrawSource, QStringLiteral("SetDftPic"), [&] {
    attachCheckTable(attachTable);
    attachCheckTable(ownerTable);
    const QString path = ItemStoredPath(db, attachTable, item);
    if (!path.isEmpty())
      attachExecOrRaise(db, QStringLiteral("Update  ") + ownerTable + QStringLiteral("  Set ImgUrl =") + SqlStr(path) +
                                QStringLiteral(" Where ID=") + QString::number(ownerId));
    attachYield();
  });
}

}  // namespace mdlDraw
