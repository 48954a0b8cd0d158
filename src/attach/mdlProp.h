#pragma once
// What the property pages of a record window need besides the window: the query texts of a
// page by its kind, the copy of child rows to other records, and the entries of the
// attachment side of the pages (file list, thumbnails, picture folder), which that part of
// the program installs.
#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>

class DataLink;
class FlexGrid;
class QListWidget;
class QWidget;
class Recordset;
class clsProp;

namespace mdlProp {

// Page kinds (clsProp::ControlType). 1 to 3 act as the field panel, 9 as the detail text.
inline constexpr qint32 kPropFields = 0;
inline constexpr qint32 kPropDetail = 4;
inline constexpr qint32 kPropRows = 5;
inline constexpr qint32 kPropFiles = 6;
inline constexpr qint32 kPropRemark = 7;
// The grid type of the attachment grid, also the sort order of attachment pages without one.
inline constexpr qint32 kAttachGridType = 1002;

// "Select ... From table" of a page's bill rows: a stock bill's open amount (WSFMoney) is
// computed where it is read, as the stored column is never written. The table must be a plain
// name. The bill window's row written back after a save reads the same.
QString BillRowsSelect(const QString& table);

// How a bill page shows a bill's state (its FlagE column) in words: a voided bill (-1) reads
// 作废, an executed one (1) 已执行, any other 未执行. A grid combo list of stored values.
QString BillStateList();
// Gives a grid of bills' rows that has a FlagE column those words (BillStateList).
void ShowBillStates(FlexGrid* grid);

// The query of a child-row page for the record `id` (its Code and Name as the list has them),
// without the order clause. The record's code and name are quoted. A page of bill kind 0
// selects fieldList (the caller fills it on first use) from the page's view or table. The
// table and view names must be plain names: anything else raises (nothing is queried).
QString ChildRowsSql(const clsProp& page, qint32 id, const QString& code, const QString& name,
                     qint32 windowGridType, const QString& fieldList);

// The query of an attachment page (table `table`, owner `id`) for the display mode; memoF
// selects the column list of tables whose remark column is MemoF.
QString AttachRowsSql(const QString& table, qint32 id, qint32 browMode, bool memoF);

// Copies the rows sourceIds of `table` to every owner of `owners` except currentId: each copy
// keeps the source row's values (Null stays Null), gets the owner as ObjID and the next free
// ID. All copies are written in one transaction: on a failure none is kept, *why says why and
// false is returned. progress(i) follows each owner (i from 0). Empty lists write nothing
// and succeed; *written counts the rows written.
bool CopyRowsToOwners(DataLink& db, const QString& table, const QList<qint32>& sourceIds,
                      const QList<qint32>& owners, qint32 currentId,
                      const std::function<void(int)>& progress, int* written, QString* why);

// The attachment side of the pages. The record window calls these entries where an attachment
// page lists, adds, renames, deletes or opens its files; an entry that is not installed does
// nothing.
struct PropAttachServices {
  // The attachment rows of rs as icons (display mode 0).
  std::function<void(QListWidget* list, Recordset* rs)> LoadListViewPic;
  // The rows of rs as a thumbnail page in `browser` and as rows of `grid` (web mode).
  std::function<void(QWidget* browser, FlexGrid* grid, Recordset* rs)> LoadHttpPic;
  // The user chooses files that become attachments of the owner (mode 1 adds nothing).
  std::function<void(QListWidget* list, DataLink* db, const QString& table, const QString& bodyColumn,
                     const QString& ownerColumn, qint32 ownerId, const QString& subFolder,
                     qint32 groupId, qint32 mode)>
      ListViewAddPic;
  std::function<void(QListWidget* list, DataLink* db, const QString& table)> ListViewReNamePic;
  std::function<void(QListWidget* list, DataLink* db, const QString& table)> ListViewDelPic;
  std::function<void(QListWidget* list, DataLink* db, const QString& table)> ListViewViewPic;
  // The picture of the record (its body column and owner) replaced by a file the user picks.
  std::function<void(QWidget* picture, DataLink* db, const QString& table, const QString& bodyColumn,
                     const QString& ownerColumn, qint32 ownerId)>
      SavePicFile;
  // The name of a file stored on the file server, and the web-mode file commands.
  std::function<QString(const QString& name, const QString& name2, const QString& caption, qint32 mode)>
      GetFtpFileName;
  std::function<void(FlexGrid* grid, DataLink* db, const QString& table, const QString& caption,
                     const QString& ownerColumn, qint32 ownerId, const QString& name)>
      FtpAddFile;
  std::function<void(FlexGrid* grid, DataLink* db, const QString& table, const QString& caption,
                     const QString& ownerColumn, qint32 ownerId, const QString& name)>
      FtpEditFile;
  std::function<void(FlexGrid* grid, DataLink* db, const QString& table)> FtpDelFile;
};

// The program's one set of attachment entries.
PropAttachServices& PropAttach();

}  // namespace mdlProp
