#pragma once
// The grouped item editor: a two-level list of a data file, groups (rows of a group table) and
// for the chosen group its items (rows of an item table whose ObjID is the group's ID). One
// TypeList row of the configuration database names the tables, the grid types and the caption,
// so the same window serves the salary account sets with their salary columns (list "ZTSZ")
// and lists whose items carry a state.
//
// Groups show as a flat grid (show type 0) or as a group tree (any other show type). Every
// cell edit is written to its table at once; the window has no save step. An edit the table
// cannot take (a text that is no number, a text too long for its column, a statement the
// database refuses) is not kept: the cell shows the stored value again and the user is told.
//
//   dlgTypeSetEx dlg(owner);
//   dlg.Init(261, nullptr, 0);   // TypeList row, database (none: gSys.DB), show type
//   dlg.SetParm(1);              // optional: group-tree mode
//   ShowModal(&dlg);             // or show() for a window beside the main window
#include <QDialog>
#include <QMenu>
#include <QHash>
#include <QPointer>
#include <QVariant>
#include <memory>

#include "lists/mdlDict.h"

class DataLink;
class FlexGrid;
class QLabel;
class QSplitter;
class QStackedWidget;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

class dlgTypeSetEx : public QDialog {
  Q_OBJECT

 public:
  explicit dlgTypeSetEx(QWidget* parent = nullptr);
  ~dlgTypeSetEx() override;

  // Reads TypeList row lTypeID. Without such a row nothing is set: the window then has no
  // tables and no database and stays empty.
  void Init(qint32 lTypeID, std::shared_ptr<DataLink> db, const QVariant& lShowType);
  // Loading the window replaces the rights item by 1246.
  void SetMsgID(qint32 lMsgID);
  // A non-zero show type selects group-tree mode.
  void SetParm(qint32 lShowType);

  // Loads the window (done when it is first shown). False when the view right is refused;
  // the window then closes.
  bool Load();

  // ---- commands (the toolbars, the context menus and the grid events call these) --------
  void tbrTop_ButtonClick(const QString& key);
  void tbrGroup_ButtonClick(const QString& key);
  // lMenu 1 the group menu, 0 the item menu; the menu is built anew and shown at the cursor.
  void ShowPopupMenu(qint32 lMenu);
  QMenu* PopupMenu() const { return popup_; }  // the last menu shown
  void CmdBars_Execute(qint32 lMenu, qint32 lCmdID);
  // A group chosen in the group tree (by its node).
  void treeGroup_NodeClick(QTreeWidgetItem* node);
  // Loads the items of group lID into the active item page.
  void LoadGridInfo(qint32 lID);
  // Regenerates the salary columns of the current account set from the salary grid
  // definition, after asking. All rows or none: a failure leaves the old columns.
  void AutoFillGrid();

  // The active item grid and its toolbar.
  FlexGrid* ActivePage() const;
  QToolBar* ActiveToolbar() const;

  // ---- state -------------------------------------------------------------------------------
  qint32 mlngCurTypeID = 0;
  qint32 mlngMsgID = 0;
  QString mstrCode;
  QString mstrName;
  QString mstrTableName;
  QString mstrTableGroup;
  qint32 mlngGridType = 0;
  qint32 mlngGridTypeG = 0;
  qint32 mlngGridTypeCmb = 0;
  // Item pick entries from the GridTypeCmb definition: under each column's Key (key Key,
  // name Caption) and under each Caption (key and name Caption).
  OrderedDict<clsCalcParm> mdicPick;
  QString mstrPickList;  // the drop-down list of the item column CodeName
  qint32 mlngShowType = 0;
  qint32 mlngPageIndex = 0;

  // ---- controls ----------------------------------------------------------------------------
  QSplitter* elcMain = nullptr;
  QWidget* elcBottom = nullptr;
  FlexGrid* grdLeft = nullptr;
  QTreeWidget* treeGroup = nullptr;
  QToolBar* tbrGroup = nullptr;
  FlexGrid* grdPage[2] = {nullptr, nullptr};
  QToolBar* tbrTop[2] = {nullptr, nullptr};
  QLabel* lblMsg = nullptr;

  // The note under the item grid for the salary account sets.
  static QString SalaryNote();

 protected:
  void setVisible(bool visible) override;
  void done(int r) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // dlgTypeSetExUi.cpp
  void BuildControls();
  void ArrangePanes();
  // dlgTypeSetEx.cpp
  void LoadGroupTree();
  void LoadGroupGrid();
  void grdLeft_AfterRowColChange(int newRow);
  void grdLeft_AfterCollapse(int row, int state);
  void treeGroup_Expand(QTreeWidgetItem* node);
  bool ItemDeleteCheck(FlexGrid* grid);
  void ItemAddSame(FlexGrid* grid);
  // May the user change cells (the edit right of the editor's item)?
  bool mayEditCells() const;
  void Unload();
  // Where the splitter's size is remembered: the tree's width (group-tree mode) or the item
  // pane's height (group-grid mode).
  struct PaneSize {
    QString key;
    qint32 kind;
    qint32 index;
  };
  PaneSize paneSize() const;
  DataLink* Db() const { return db_.get(); }
  // dlgTypeSetExEdit.cpp
  void AssignItemColumnLists();
  void BuildPickDict();
  void grdLeft_ValidateEdit(int row, int col, bool& cancel);
  void grdPage_ValidateEdit(FlexGrid* grid, int row, int col, bool& cancel);
  // dlgTypeSetExSalary.cpp
  bool SalaryColumnProtected(FlexGrid* grid, int row);

  // The window as its trapped errors name it.
  static QString Source() { return QStringLiteral("dlgTypeSetEx"); }

  std::shared_ptr<DataLink> db_;
  bool loaded_ = false;
  bool refused_ = false;
  bool unloaded_ = false;
  QPointer<QMenu> popup_;
  QStackedWidget* groupStack_ = nullptr;
  QStackedWidget* pageStack_ = nullptr;
};
