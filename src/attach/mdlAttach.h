#pragma once
// The attachment store (mdlDraw): files attached to records of any configured table. Each file
// is one row of an attachment table (ID, ObjID, FileName, FilePath, FileExt, FileLength,
// GroupID, RelPath, ContB ...) plus a copy in the picture folder (gSet.DftPathPhoto); on the
// server edition (DBType 1) the file's bytes are also kept in the row's body column.
//
// Rules kept everywhere in this module:
// - Adding a file is one transaction: the stored copy is made first and removed again when the
//   row cannot be written, so a row never points nowhere and no copy is left without a row.
//   A file that cannot be read is refused with a message before anything is written.
// - Deleting rows removes their stored copies too, or neither: the copies are moved aside
//   first (AttachFileTrash), the rows deleted in a transaction, then the copies removed or put
//   back. A copy still named by another row, or lying outside the picture folder, is kept.
// - Paths read from rows may be Windows paths ("C:\scan\x.pdf", "\\server\share\x.pdf");
//   MapStoredPath is the one place that turns them into paths of this machine.
// - A path put together from a row's texts (FileName, RelPath, FilePath) or from typed text
//   must stay inside its folder (PathInside, JoinInsideOrRaise): nothing is written, created or
//   opened outside it. Names with "/", "\" or ".." are refused where they are given.
// - On the server the body column is written and read in blocks (DataLink::WriteBody and
//   ReadBody), never held whole.
//
// The attachment list view is a QListWidget in icon mode: each item's key ("<ID>K<list Tag>")
// is kept under Qt::UserRole, the path of its stored copy (its Tag) under Qt::UserRole + 1;
// the list's own Tag text is its dynamic property "Tag".
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class DataLink;
class Field;
class FlexGrid;
class QLabel;
class QListWidget;
class QListWidgetItem;
class Recordset;

namespace mdlDraw {

inline constexpr int kItemKeyRole = 0x0100;      // Qt::UserRole
inline constexpr int kItemTagRole = 0x0100 + 1;  // Qt::UserRole + 1

// ---- list items --------------------------------------------------------------------------
QString ListTag(const QListWidget* lst);
QString ItemKey(const QListWidgetItem* item);
QString ItemTag(const QListWidgetItem* item);
// The row ID a key stands for: the value of its leading digits ("37KP" gives 37).
qint32 RowIdOfKey(const QString& key);
// "<id>K<tag>".
QString MakeItemKey(qint32 id, const QString& listTag);
// The selected item of the list, or null.
QListWidgetItem* SelectedItem(const QListWidget* lst);
// Adds an item with key, text and Tag, its icon the cached thumbnail under key.
QListWidgetItem* AddListItem(QListWidget* lst, const QString& key, const QString& text,
                             const QString& tag);
// The item's stored path: its Tag, else the FilePath of its row in table.
QString ItemStoredPath(DataLink& db, const QString& table, const QListWidgetItem* item);
// The grid's text at row in the column keyed key; "" without that column.
QString GridCell(FlexGrid* grid, int row, const char* key);

// ---- paths -------------------------------------------------------------------------------
// Where Windows paths of stored rows lie on this machine. shareFolder: the folder holding the
// mounted shares, one sub-folder per "server/share" ("\\srv\files\a.pdf" is
// <shareFolder>/srv/files/a.pdf); the installation's own share (gParm.ServerSharePath) maps
// onto shareFolder itself when ownShareFolder is set. driveFolder: the folder holding one
// sub-folder per drive letter, in lower case ("D:\scan\a.pdf" is <driveFolder>/d/scan/a.pdf).
// Empty entries leave such paths unmapped. Read from the user options "AttachShareFolder",
// "AttachOwnShareFolder" and "AttachDriveFolder" when first needed.
struct PathMap {
  QString shareFolder;
  QString ownShareFolder;
  QString driveFolder;
};
PathMap& gAttachPathMap();
// Reads the map from the user options again (also done once by the first MapStoredPath).
void LoadAttachPathMap();
// Tests: use this map and stop reading the options.
void SetAttachPathMapForTests(const PathMap& map);

// A stored path as a path of this machine: "\" becomes "/", UNC shares and drive letters are
// mapped by gAttachPathMap(); anything else is kept as it is (separators apart). "" stays "".
QString MapStoredPath(const QString& stored);
// The file a stored path names on this machine: MapStoredPath's result when it exists; else,
// for a Windows path (drive or share) whose place is not reachable here, the file of the same
// name in the picture folder when there is one (a store moved over from another machine keeps
// its names); else MapStoredPath's result.
QString LocateStoredFile(const QString& stored);
// The picture folder (gSet.DftPathPhoto) as a path of this machine, without a trailing "/".
QString PictureFolder();
// Windows' file-name parts, "\" and "/" both separating: "a.b.pdf" gives base "a.b", ext "pdf".
QString FileNameOf(const QString& path);
QString BaseNameOf(const QString& path);
QString ExtensionOf(const QString& path);

// A name given to a stored file (typed, or a source file's name): refused when it holds "/",
// "\\", ".." or a NUL, which would place the file outside its folder. kBadNameMsg says so.
bool IsSafeFileName(const QString& name);
extern const QString kBadNameMsg;
// True when a "/" or "\\" separated path has a ".." part.
bool HasParentPart(const QString& path);
// True when a "/" or "\\" separated relative path has a ".." part or starts at a root: such a
// path, joined to a folder, leaves it.
bool RelPathClimbs(const QString& rel);
// The path, absolute and without "." and "..", when it lies inside folder (symbolic links of
// its existing part resolved); "" when it leaves the folder or is the folder itself.
QString PathInside(const QString& folder, const QString& path);
// folder joined with the parts; raises when the result leaves the folder.
QString JoinInsideOrRaise(const QString& folder, const QStringList& parts);

// ---- adding ------------------------------------------------------------------------------
// Chosen files: a single full path, or (multi-selection) the folder followed by each file name,
// separated by NUL characters. Gives the full paths in the order given.
QStringList SplitChosenFiles(const QString& chosen);

// Owner ID 0 or less: message "无主项目或者主属性，无法增加图片". Mode 1 adds nothing. Otherwise
// the file dialog ("picex", multi-selection) and ListViewAddPicEx with the answer.
void ListViewAddPic(QListWidget* lst, DataLink& db, const QString& table, const QString& bodyCol,
                    const QString& ownerCol, qint32 ownerId, const QString& subFolder,
                    qint32 groupId, qint32 mode);
// Adds each chosen file by AddPic; sets GroupID of each new row when groupId > 0; contract
// picture tables (HT_IMG, HT_IMG2) mark the contract archived when at least one file was added.
void ListViewAddPicEx(QListWidget* lst, const QString& chosen, DataLink& db, const QString& table,
                      const QString& bodyCol, const QString& ownerCol, qint32 ownerId,
                      const QString& subFolder, qint32 groupId);
// One file: stored copy, row (and body on the server edition) in one transaction, thumbnail
// and list item. The new row's ID, or -1 when nothing was added: every failure (an unreadable
// file, a name holding a separator or "..", the copy, the row, the disk) is told to the user and
// leaves nothing behind, and an add asked for while another runs is refused with a message.
// Large files are copied in blocks with the progress display on and the window kept responsive.
qint32 AddPic(const QString& source, QListWidget* lst, DataLink& db, const QString& table,
              const QString& bodyCol, const QString& ownerCol, qint32 ownerId,
              const QString& subFolder);
// Replaces the record's picture row(s) in table by a newly chosen picture ("pic" dialog), drawn
// stretched over box. Only for attachment-shaped tables: any other table is refused with a
// message and left untouched. The rows replaced lose their stored copies as a delete does.
void SavePicFile(QLabel* box, DataLink& db, const QString& table, const QString& bodyCol,
                 const QString& ownerCol, qint32 ownerId);

// A new attachment row: ID, FileName, FilePath, FileExt, FileLength (exact, past 2 GB too) and
// the owner column when one is named.
struct NewAttachRow {
  qint32 id = 0;
  QString fileName;
  QString filePath;
  QString fileExt;
  qint64 length = 0;
  QString ownerCol;
  qint32 ownerId = 0;
};
// Writes the row into table; `more` sets the table's further columns first. Raises when the
// row cannot be written, or when a name or path is longer than its column is declared.
void AddAttachRow(DataLink& db, const QString& table, const NewAttachRow& row,
                  const std::function<void(Recordset&)>& more = {});

// Puts the file's bytes into the body column of the row with that ID, in blocks with the
// progress display on for large files (an empty file leaves the column as it is). Raises when
// the file cannot be read or the body cannot be written.
void WriteFileToBody(DataLink& db, const QString& table, const QString& column, qint32 id, const QString& path);

// Runs work; a failure is logged under procedure with the context (read after work ran) and
// told to the user as lead followed by its description. True when work ran through.
bool TrapAndTell(const QString& procedure, const QString& context, const QString& lead,
                 const std::function<void()>& work);

// True while an add is copying. The window keeps painting meanwhile (user input waits), and
// an add asked for during it is refused.
bool AddInProgress();

// ---- list commands -----------------------------------------------------------------------
// After the question "确实要删除选定的图片信息？": the row and its stored copy, or neither; the
// item goes only when the row went.
void ListViewDelPic(QListWidget* lst, DataLink& db, const QString& table);
// Input box "请输入图片名称"; a name holding a separator or ".." is refused with a message. The
// item's text changes only when the row was updated.
void ListViewReNamePic(QListWidget* lst, DataLink& db, const QString& table);
// The selected attachment's path becomes the owner record's ImgUrl.
void SetDftPic(QListWidget* lst, DataLink& db, const QString& attachTable, qint32 ownerId,
               const QString& ownerTable);

// Process-wide keys issued by AddPic during the run (never removed).
QSet<QString>& gAttachKeys();

// ---- deleting stored copies together with rows -------------------------------------------
// Stored copies of rows a delete is about to remove. Stage before the rows are deleted (in
// the delete's transaction); Commit after the transaction committed removes the copies; going
// out of scope without Commit puts them back where they were.
class AttachFileTrash {
 public:
  AttachFileTrash() = default;
  ~AttachFileTrash();
  AttachFileTrash(const AttachFileTrash&) = delete;
  AttachFileTrash& operator=(const AttachFileTrash&) = delete;

  // The stored copies of the rows of table that `where` selects ("ObjID=5", "ID=7"). A table
  // without FilePath has none. A copy that another row still names (in this table or any other
  // table's FilePath, or a record's ImgUrl) stays. Raises VbError when a copy cannot be moved
  // aside.
  void StageRows(DataLink& db, const QString& table, const QString& where);
  // One file, when it lies in the picture folder and exists. Raises when it cannot be moved.
  void StageFile(const QString& path);
  // Removes the staged copies (a copy that cannot be removed is logged and stays aside).
  void Commit();
  // Puts the staged copies back.
  void Restore();
  int Count() const { return int(moved_.size()); }

 private:
  struct Moved {
    QString original;
    QString aside;
  };
  QList<Moved> moved_;
};

// Attachment pages are property pages of kind 6; their tables are the ones a record delete
// stages copies for.
inline constexpr int kAttachPageKind = 6;

// Hands the record delete (objects/mdlObjectDel.h) an AttachFileTrash for the attachment pages
// of every record it removes; the program does it once at start-up.
void InstallRecordFileTrash();

}  // namespace mdlDraw
