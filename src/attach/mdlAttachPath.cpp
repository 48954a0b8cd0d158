// Paths of stored attachments, list item conventions and the staging of stored copies that a
// delete removes.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QRegularExpression>

#include "common/ErrorTrap.h"
#include "common/Paths.h"
#include "common/VbErrors.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "attach/mdlAttach.h"
#include "attach/mdlPicture.h"
#include "objects/mdlObjectDel.h"
#include "system/SysSetting.h"
#include "system/mdlFile.h"
#include "system/mdlParm.h"
#include "system/mdlReg.h"

namespace mdlDraw {

namespace {

// Translates the paths stored in attachment rows into local ones, checks that joined paths stay
// inside a given folder, and sets files aside while their rows are being deleted. MapStoredPath is
// the base for the picture folder, the search for a missing file and the staging; on first use it
// loads the folder map into one state shared by the program. AttachFileTrash only renames files at
// first: Commit then removes them for good, while Restore, which the destructor also runs, puts
// back what was not committed.
const QString kPathSource = QStringLiteral("mdlDraw");

struct PathMapState {
  PathMap map;
  bool loaded = false;
  bool fixed = false;  // set by tests: the options are not read
};

PathMapState& pathState() {
  static PathMapState s;
  return s;
}

QString pathSlashes(QString p) {
  p.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return p;
}

QString pathNoTrailing(QString p) {
  while (p.size() > 1 && p.endsWith(QLatin1Char('/'))) p.chop(1);
  return p;
}

// Case-insensitive "p lies at or below prefix" for "/" separated texts.
bool pathUnder(const QString& p, const QString& prefix) {
  // An empty prefix matches nothing. Otherwise the character after the prefix decides:
  // "//srv/docs/a" lies under "//srv/docs", "//srv/docs2" does not.
  if (prefix.isEmpty()) return false;
  if (!p.startsWith(prefix, Qt::CaseInsensitive)) return false;
  return p.size() == prefix.size() || p.at(prefix.size()) == QLatin1Char('/');
}

}  // namespace

// ---- list items ----------------------------------------------------------------------------

QString ListTag(const QListWidget* lst) { return lst ? lst->property("Tag").toString() : QString(); }
QString ItemKey(const QListWidgetItem* item) { return item ? item->data(kItemKeyRole).toString() : QString(); }
QString ItemTag(const QListWidgetItem* item) { return item ? item->data(kItemTagRole).toString() : QString(); }

// Reads the digits in front of the "K" that MakeItemKey writes: "12Kphoto" gives 12. A key without
// leading digits, or with a number too large for an int, gives 0.
qint32 RowIdOfKey(const QString& key) {
  int n = 0;
  while (n < key.size() && key.at(n).isDigit()) ++n;
  return key.left(n).toInt();
}

QString MakeItemKey(qint32 id, const QString& listTag) {
  return QString::number(id) + QLatin1Char('K') + listTag;
}

QListWidgetItem* SelectedItem(const QListWidget* lst) {
  if (!lst) return nullptr;
  const QList<QListWidgetItem*> sel = lst->selectedItems();
  return sel.isEmpty() ? nullptr : sel.first();
}

QListWidgetItem* AddListItem(QListWidget* lst, const QString& key, const QString& text,
                             const QString& tag) {
  auto* item = new QListWidgetItem(imgListViewPic().Icon(key), text, lst);
  item->setData(kItemKeyRole, key);
  item->setData(kItemTagRole, tag);
  item->setToolTip(text);
  return item;
}

// The item's tag wins over the database; only an empty tag leads to a query for the row's
// FilePath. The result is empty when the table name is not plain or the row is gone.
QString ItemStoredPath(DataLink& db, const QString& table, const QListWidgetItem* item) {
  const QString tag = ItemTag(item);
  if (!tag.isEmpty() || !IsPlainSqlName(table)) return tag;
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select FilePath From ") + table + QStringLiteral(" Where ID=") +
                              QString::number(RowIdOfKey(ItemKey(item))));
  return rs && !rs->Eof() ? rs->Value(0).toString() : tag;
}

QString GridCell(FlexGrid* grid, int row, const char* key) {
  const int col = grid->ColIndex(QString::fromLatin1(key));
  return col < 0 ? QString() : grid->TextMatrix(row, col);
}

// ---- paths ---------------------------------------------------------------------------------

PathMap& gAttachPathMap() { return pathState().map; }

void LoadAttachPathMap() {
  PathMapState& s = pathState();
  if (s.fixed) return;
  s.loaded = true;
  s.map.shareFolder = mdlReg::GetSettingValue(QStringLiteral("AttachShareFolder"), QString()).toString().trimmed();
  s.map.ownShareFolder =
      mdlReg::GetSettingValue(QStringLiteral("AttachOwnShareFolder"), QString()).toString().trimmed();
  s.map.driveFolder = mdlReg::GetSettingValue(QStringLiteral("AttachDriveFolder"), QString()).toString().trimmed();
}

void SetAttachPathMapForTests(const PathMap& map) {
  PathMapState& s = pathState();
  s.map = map;
  s.loaded = true;
  s.fixed = true;
}

// With ServerSharePath "\\srv\docs" and ownShareFolder "/mnt/own", "\\srv\docs\a.pdf" becomes
// "/mnt/own/a.pdf". Without ownShareFolder but with shareFolder "/mnt/sh" it becomes
// "/mnt/sh/srv/docs/a.pdf". With driveFolder "/mnt/drv", "D:\pics\a.jpg" becomes
// "/mnt/drv/d/pics/a.jpg". A path with no matching folder set is only trimmed and given forward
// slashes.
QString MapStoredPath(const QString& stored) {
  QString p = pathSlashes(stored.trimmed());
  if (p.isEmpty()) return p;
  PathMapState& s = pathState();
  if (!s.loaded) LoadAttachPathMap();
  const PathMap& m = s.map;
  if (p.startsWith(QLatin1String("//"))) {
    // The installation's own share first: it may be mounted on a folder of its own.
    const QString own = pathNoTrailing(pathSlashes(gParm.ServerSharePath.trimmed()));
    if (!m.ownShareFolder.isEmpty() && own.startsWith(QLatin1String("//")) && pathUnder(p, own))
      return PathJoin(m.ownShareFolder, p.mid(own.size()));
    if (!m.shareFolder.isEmpty()) return PathJoin(m.shareFolder, p.mid(2));
    return p;
  }
  static const QRegularExpression drive(QStringLiteral("^([A-Za-z]):(/|$)"));
  const QRegularExpressionMatch dm = drive.match(p);
  if (dm.hasMatch() && !m.driveFolder.isEmpty())
    return PathJoin({m.driveFolder, dm.captured(1).toLower(), p.mid(2)});
  return p;
}

// Falls back to a file of the same name in the picture folder, but only for drive or share paths,
// whose place may not exist on this machine. The returned path can still be missing, so
// OpenAttachPath tests it again.
QString LocateStoredFile(const QString& stored) {
  const QString local = MapStoredPath(stored);
  if (local.isEmpty() || QFileInfo::exists(local)) return local;
  const QString p = pathSlashes(stored.trimmed());
  static const QRegularExpression windows(QStringLiteral("^([A-Za-z]:|//)"));
  if (!windows.match(p).hasMatch()) return local;
  const QString inStore = PathJoin(PictureFolder(), FileNameOf(p));
  return QFileInfo(inStore).isFile() ? inStore : local;
}

QString PictureFolder() { return pathNoTrailing(MapStoredPath(gSet.DftPathPhoto)); }

const QString kBadNameMsg = QStringLiteral("文件名不能包含“/”、“\\”或“..”：");

bool IsSafeFileName(const QString& name) {
  return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
         !name.contains(QLatin1String("..")) && !name.contains(QChar(0));
}

// Compares whole parts, so "a/..b" gives false, while "a/../b" and "a/ .. /b" give true.
bool HasParentPart(const QString& path) {
  const QStringList parts = pathSlashes(path).split(QLatin1Char('/'));
  for (const QString& part : parts)
    if (part.trimmed() == QLatin1String("..")) return true;
  return false;
}

bool RelPathClimbs(const QString& rel) {
  const QString p = pathSlashes(rel.trimmed());
  static const QRegularExpression rooted(QStringLiteral("^(/|[A-Za-z]:)"));
  return rooted.match(p).hasMatch() || p.contains(QChar(0)) || HasParentPart(p);
}

namespace {
// The path with its longest existing leading part resolved through symbolic links.
QString pathResolved(const QString& absClean) {
  // canonicalFilePath is empty for a path that does not exist, so missing parts move to tail until
  // head exists. If only "/pics" exists and links to "/data", "/pics/new/a.jpg" is split into
  // "/pics" and "/new/a.jpg" and gives "/data/new/a.jpg".
  QString head = absClean, tail;
  while (!head.isEmpty() && !QFileInfo::exists(head)) {
    const int slash = head.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return absClean;
    tail = head.mid(slash) + tail;
    head = head.left(slash);
  }
  const QString canon = QFileInfo(head.isEmpty() ? QStringLiteral("/") : head).canonicalFilePath();
  return canon.isEmpty() ? absClean : QDir::cleanPath(canon + tail);
}

// The slash is added before comparing so that "/pics2/a" does not count as under "/pics"; the size
// test rules out the folder itself.
bool pathStrictlyUnder(const QString& p, const QString& folder) {
  const QString f = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
  return p.startsWith(f) && p.size() > f.size();
}
}  // namespace

// cleanPath folds ".." before the comparison: for folder "/pics", "/pics/../etc/x" becomes
// "/etc/x" and is refused. Returns the clean absolute path, or an empty text when refused.
QString PathInside(const QString& folder, const QString& path) {
  if (folder.isEmpty() || path.isEmpty() || path.contains(QChar(0))) return {};
  const QString f = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  const QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  if (!pathStrictlyUnder(p, f)) return {};
  // A link inside the folder may still lead out of it.
  if (!pathStrictlyUnder(pathResolved(p), pathResolved(f))) return {};
  return p;
}

// Callers need not test for an empty result, since a refused path raises. Empty parts that leave
// just the folder raise too, because a folder does not lie inside itself.
QString JoinInsideOrRaise(const QString& folder, const QStringList& parts) {
  QString joined = folder;
  for (const QString& part : parts) joined = PathJoin(joined, pathSlashes(part));
  const QString inside = PathInside(folder, joined);
  if (inside.isEmpty())
    RaiseError(VbErr::PathFileAccess, QStringLiteral("附件路径超出了它的文件夹，已拒绝：") + joined, kPathSource);
  return inside;
}

QString FileNameOf(const QString& path) {
  const QString p = pathSlashes(path);
  return p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
}

QString BaseNameOf(const QString& path) {
  const QString name = FileNameOf(path);
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? name : name.left(dot);
}

QString ExtensionOf(const QString& path) {
  const QString name = FileNameOf(path);
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : name.mid(dot + 1);
}

// Several files come as one text split by zero characters, the folder first: "dir", "a" and "b"
// give a and b, each joined to dir. A single file has no separator and is returned as it stands.
QStringList SplitChosenFiles(const QString& chosen) {
  if (chosen.isEmpty()) return {};
  const QStringList parts = chosen.split(QChar(0));
  if (parts.size() == 1) return parts;
  QStringList paths;
  for (int i = 1; i < parts.size(); ++i)
    if (!parts[i].isEmpty()) paths << mdlFile::JoinPath(parts[0], parts[i]);
  return paths;
}

// ---- staging stored copies -----------------------------------------------------------------

AttachFileTrash::~AttachFileTrash() { Restore(); }

// Has to run before the rows matching where are deleted, since it reads their paths. Paths are
// collected once each, those found in use by other rows or tables are dropped, and StageFile moves
// the rest.
void AttachFileTrash::StageRows(DataLink& db, const QString& table, const QString& where) {
  if (!IsPlainSqlName(table)) return;
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select ID, FilePath From ") + table + QStringLiteral(" Where ") + where);
  // A table without stored paths has no copies to remove.
  if (!rs) return;
  QStringList ids;
  QStringList paths;
  for (; !rs->Eof(); rs->MoveNext()) {
    ids << QString::number(rs->Value(0).toInt());
    const QString p = rs->Value(1).toString();
    if (!p.isEmpty() && !paths.contains(p)) paths << p;
  }
  // On the server a body may live in a large object outside its row: it goes with the row
  // (in the delete's transaction, so a rollback keeps it).
  if (db.DBType == 1 && !ids.isEmpty()) {
    RecordsetPtr shape = db.OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=-1"));
    if (shape && shape->HasField(QStringLiteral("ContB")))
      for (const QString& id : ids)
        if (!db.DropBody(table, QStringLiteral("ContB"), QStringLiteral("ID"), id.toLongLong()))
          RaiseError(VbErr::AdoFailed, db.LastError(), kPathSource);
  }
  // Comes after the body step, because a row without a path may still have a body. From here on
  // ids is not empty either, so the In lists below have at least one entry.
  if (paths.isEmpty()) return;
  // A copy another row still names stays where it is. One query finds them all; the database
  // compares the paths, so its collation decides as it does for the rows themselves.
  const QString idList = ids.join(QLatin1Char(','));
  // Takes the path from a, the row to be deleted, so the text matches its entry in paths exactly.
  // If rows 3 and 4 go and row 9 names the same file as row 3, that file is shared and stays.
  RecordsetPtr others = db.OpenRs(QStringLiteral("Select a.FilePath From ") + table + QStringLiteral(" a, ") + table +
                                  QStringLiteral(" b Where a.ID In (") + idList +
                                  QStringLiteral(") And b.FilePath = a.FilePath And b.ID Not In (") + idList +
                                  QLatin1Char(')'));
  QSet<QString> shared;
  for (; others && !others->Eof(); others->MoveNext()) shared.insert(others->Value(0).toString());
  QStringList left;
  for (const QString& p : paths)
    if (!shared.contains(p)) left << p;
  if (left.isEmpty()) return;
  // The same copy may be named by another attachment table (a file of the picture folder added
  // to two pages is recorded where it lies) or be a record's default picture (ImgUrl).
  QStringList quoted;
  for (const QString& p : left) quoted << SqlStr(p);
  const QString inList = QLatin1Char('(') + quoted.join(QLatin1Char(',')) + QLatin1Char(')');
  for (const QString& column : {QStringLiteral("FilePath"), QStringLiteral("ImgUrl")}) {
    QStringList tables;
    if (!db.TablesWithColumn(column, &tables)) {
      // When the question cannot be asked the copies stay: a file too many beats one lost.
      LogTrappedError(kPathSource, QStringLiteral("AttachFileTrash.StageRows"), column, VbErr::AdoFailed,
                      db.LastError());
      return;
    }
    for (const QString& other : tables) {
      // The table's own FilePath was answered above, where the rows to be deleted are left out;
      // asked again here, they would count as users of their own files. Its ImgUrl column is still
      // asked.
      if (!IsPlainSqlName(other) || (column == QLatin1String("FilePath") && other.compare(table, Qt::CaseInsensitive) == 0))
        continue;
      RecordsetPtr named = db.OpenRs(QStringLiteral("Select ") + column + QStringLiteral(" From ") + other +
                                     QStringLiteral(" Where ") + column + QStringLiteral(" In ") + inList);
      // None of these rows' files has been moved yet, so returning here leaves them all in place.
      if (!named) {
        LogTrappedError(kPathSource, QStringLiteral("AttachFileTrash.StageRows"), other, VbErr::AdoFailed,
                        db.LastError());
        return;
      }
      for (; !named->Eof(); named->MoveNext()) shared.insert(named->Value(0).toString());
    }
  }
  for (const QString& p : left)
    if (!shared.contains(p)) StageFile(p);
}

void AttachFileTrash::StageFile(const QString& path) {
  const QString local = MapStoredPath(path);
  const QString store = PictureFolder();
  if (local.isEmpty() || store.isEmpty()) return;
  const QFileInfo fi(local);
  // Only the store's own copies are ours to remove; files elsewhere belong to their owners.
  const QString storeAbs = QDir::cleanPath(QFileInfo(store).absoluteFilePath());
  const QString fileAbs = QDir::cleanPath(fi.absoluteFilePath());
  if (!fileAbs.startsWith(storeAbs + QLatin1Char('/'))) return;
  if (!fi.isFile()) return;
  for (const Moved& m : moved_)
    if (m.original == fileAbs) return;
  QString aside;
  // The aside name lies in the file's own folder, so the rename does not carry the file elsewhere;
  // the number goes up until a name is free.
  for (int n = 0;; ++n) {
    // A short name of its own: the file's own name may already be as long as names get.
    aside = fi.absolutePath() + QStringLiteral("/.qxdel") + QString::number(n);
    if (!QFileInfo::exists(aside)) break;
  }
  if (!QFile::rename(fileAbs, aside))
    RaiseError(VbErr::PathFileAccess, QStringLiteral("附件文件无法删除（被占用或无权限）：") + fileAbs, kPathSource);
  // Recorded only after the rename, so Restore deals with files that were really moved. When a
  // rename raises, the files staged earlier are still listed and can be put back.
  moved_.append({fileAbs, aside});
}

// Belongs after the row delete has gone through, since the files cannot be put back afterwards. A
// file that cannot be removed is logged and stays under its aside name.
void AttachFileTrash::Commit() {
  for (const Moved& m : moved_)
    if (!QFile::remove(m.aside))
      LogTrappedError(kPathSource, QStringLiteral("AttachFileTrash.Commit"), m.aside, VbErr::PathFileAccess,
                      QStringLiteral("无法删除附件文件"));
  moved_.clear();
}

// Undoes the moves in reverse order. QFile::rename does not overwrite, so a new file at the
// original place makes it fail; the copy then stays under its aside name and is logged. After
// Commit the list is empty, so the destructor's call does nothing.
void AttachFileTrash::Restore() {
  for (int i = moved_.size() - 1; i >= 0; --i) {
    const Moved& m = moved_[i];
    if (!QFile::rename(m.aside, m.original))
      LogTrappedError(kPathSource, QStringLiteral("AttachFileTrash.Restore"), m.aside, VbErr::PathFileAccess,
                      QStringLiteral("无法恢复附件文件：") + m.original);
  }
  moved_.clear();
}

namespace {

// The record delete's view of the trash: only attachment pages stage their copies.
class RecordFileTrash : public mdlDoc::IRecordFileTrash {
 public:
  void StagePage(DataLink& db, int controlType, const QString& table, const QString& where) override {
    if (controlType == kAttachPageKind) trash_.StageRows(db, table, where);
  }
  void Commit() override { trash_.Commit(); }

 private:
  // Destroyed with this object, which restores the staged files when Commit was not called.
  AttachFileTrash trash_;
};

}  // namespace

// Each call of the factory makes its own trash, so record deletes do not share a list of moved
// files.
void InstallRecordFileTrash() {
  mdlDoc::SetRecordFileTrashFactory([] { return std::make_unique<RecordFileTrash>(); });
}

}  // namespace mdlDraw
