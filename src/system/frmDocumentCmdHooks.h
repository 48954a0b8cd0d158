#pragma once
// The windows and operations a record window hands work to that live in other parts of the
// system (export and import, statistics, the layout designer, property tabs and attachments,
// batch approval). Each installs its entry here when it is
// built into the program; until then the record window's commands that need it are shown
// disabled and do nothing when they arrive anyway. Tests install stand-ins.
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <functional>
#include <memory>

class FlexGrid;
class QDialog;
class QWidget;
class Recordset;
class frmDocument;

// The layout designer, as the record window drives it: the default reports of a grid type, and
// in group mode the choice of a layout for one group.
class ILayoutDesigner {
 public:
  virtual ~ILayoutDesigner() = default;
  virtual QDialog* Dialog() = 0;
  virtual void InitEx(qint32 lGridType, qint32 lSoftID, const QString& strDftRptTable) = 0;
  // Group mode: the module's own grid type, the group's current layout and its name.
  virtual void SetGroupType(qint32 lGridTypeDB, qint32 lCurGridType, const QString& groupName) = 0;
  // 1 when the user confirmed.
  virtual qint32 Ret() const = 0;
  // The grid type of the chosen layout.
  virtual qint32 GetSelObj() const = 0;
};

// The entries a record window calls. An empty entry means the part behind it is not in this
// build.
struct DocCommandServices {
  // Export of a grid (ProcExport) and of one of its columns (ProcExportColumn). rs: the list's
  // paged recordset when the grid shows a list (every record of it is written), else null.
  std::function<void(QWidget* window, FlexGrid* grid, const QString& caption, Recordset* rs)>
      Export;
  std::function<void(QWidget* window, FlexGrid* grid, const QString& caption)> ExportColumn;
  // The import dialog for the window's table, and the import of a whole exported file.
  std::function<void(QWidget* window, qint32 groupId, qint32 gridType, const QString& groupTable,
                     const QString& table, FlexGrid* grid, const QString& caption)>
      Import;
  std::function<void(const QString& groupTable, const QString& table, const QString& propTables)>
      ImportTable;
  // The import dialog for the rows of a property page's table under the record ownerId.
  std::function<void(QWidget* window, qint32 ownerId, qint32 gridType, const QString& ownerTable,
                     const QString& table, FlexGrid* grid, const QString& caption)>
      ImportProp;
  // The statistics window (lAnlyType -1: no entry chosen).
  std::function<void(qint32 lAnlyType, bool bShowNav)> ShowReport;
  // A fresh layout designer.
  std::function<std::unique_ptr<ILayoutDesigner>()> LayoutDesigner;
  // Property-tab commands on the window's current tab: 2 add, 3 rename, 4 delete (ProcProp);
  // the child rows copied to the selected records (PropPropCopy); the default photo taken from
  // the picture list (SetDftPic); a file of a grid row opened (OpenFileByGrid).
  std::function<void(frmDocument& doc, qint32 oper, const QVariant& value)> ProcProp;
  std::function<void(frmDocument& doc)> PropPropCopy;
  std::function<void(frmDocument& doc)> SetDftPic;
  std::function<void(FlexGrid* grid, const QString& folder, const QString& table)> OpenFileByGrid;
  // Batch approval of the rows ticked in the approval columns.
  std::function<void(qint32 authState, const QString& caption, FlexGrid* grid, qint32 gridType,
                     const QString& table)>
      SaveAuthInfoAll;
};

// The one set of entries of the program.
DocCommandServices& DocServices();
