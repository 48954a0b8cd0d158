#pragma once
// The dictionary editor: the lookup lists (Pub_TypeList, or the list table of a TypeList row)
// on the left, the entries of the chosen list on the right, in an entry grid edited cell by
// cell or, for a tree-shaped list, in an entry tree. The same window maintains every list,
// chooses navigation categories with check boxes, and picks one entry for a field.
//
// Rules kept throughout: every cell edit is checked against its column before it is written
// (a refused edit keeps the old value and the user is told why); texts enter SQL only through
// SqlStr; the ID column is never edited; each write that changes entries drops the cached
// drop-down texts, so combos opened afterwards offer the new entries.
#include <QDialog>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "platform/db/Recordset.h"
#include "platform/ui/CmdMenu.h"
#include "system/mdlObjectPick.h"

class ControlItem;
class DataLink;
class FlexGrid;
class QAction;
class QMenu;
class QSplitter;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

// What adding an entry to a tree-shaped list asks of the record input dialog: opened for an
// add under a parent, with the calling tree and the parent's row; after a save (Ret() 1) the
// saved row is readable through SavedRecord().
class ITreeEntryDialog {
 public:
  virtual ~ITreeEntryDialog() = default;
  virtual QDialog* Dialog() = 0;
  virtual void InitEx(qint32 lngOperType, qint32 lngGridType, qint32 lParentID, QTreeWidget* trvView,
                      RecordsetPtr rs, qint32 lMsgID) = 0;
  virtual qint32 Ret() const = 0;
  virtual Recordset* SavedRecord() = 0;
};

class dlgTypeSet : public QDialog, public IDictPicker {
  Q_OBJECT
 public:
  explicit dlgTypeSet(QWidget* parent = nullptr);
  ~dlgTypeSet() override;

  // The rights item of the dictionary maintenance and of its tree operations.
  static constexpr qint32 kMsgID = 1182;

  // ---- openers -------------------------------------------------------------------------
  // The maintenance window over the main window, modeless; nothing opens when the user is
  // refused it (he has been told).
  static dlgTypeSet* ShowMaintenance(QWidget* owner);
  // Makes this window the dictionary picker of the field buttons and the chooser of a record
  // window's navigation lists.
  static void RegisterDictPicker();
  // The dialog that adds entries to a tree-shaped list: the record input dialog unless
  // another is installed (tests); an empty factory goes back to the record input dialog.
  static void SetTreeEntryDialogFactory(std::function<std::unique_ptr<ITreeEntryDialog>()> factory);

  // ---- configuration (before the window is shown) ---------------------------------------
  void Init(const QString& strKey, DataLink* db, const QString& strTableName, bool bShowNav) override;
  void InitEx(qint32 lTypeID, const QString& strCu);
  void SetMsgID(qint32 lMsgID) { mlngMsgID = lMsgID; }
  void SetParm(bool bShowCheck, const QString& strNavIndex);
  void SetParentInfo(QWidget* frmParent, ControlItem* contItem) override;

  // ---- IDictPicker ---------------------------------------------------------------------
  QDialog* Dialog() override { return this; }
  qint32 ModalResult() const override { return mModalResult; }
  // The chosen entry's name: the "Name" cell of the grid's current row, or in tree
  // presentation the selected node's name.
  QString CurrentName() const override;
  void SetReadMode() override { mlngReadMode = 1; }
  // Kept for the callers; the caller reads several chosen rows from the grid itself.
  void SetMulInsert(qint32 lngIsMulInsert) override { mlngMulInsert = lngIsMulInsert; }
  void SetGridShowTree(qint32 lGridShowTree) override { mlngGridShowTree = lGridShowTree; }
  qint32 GetGridShowTree() const override { return mlngGridShowTree; }
  // The text of the selected node of the entry tree; false when none is selected.
  bool SelectedTreeText(QString* text) const override;
  // The entry grid.
  FlexGrid* grdPage() override { return grdPage_; }

  // ---- life ----------------------------------------------------------------------------
  // Runs once (also from the first show). False when a right is refused: the window closes.
  bool Form_Load();
  void Form_Unload();

  // ---- commands ------------------------------------------------------------------------
  void tbrTop_ButtonClick(const QString& key);
  void tbrTop_ButtonMenuClick(const QString& key);
  void WinCmdMsg(qint32 iMsgID);
  void ProcSetTree(qint32 lIsTree);

  // ---- the list side -------------------------------------------------------------------
  void treeNavigate_NodeClick(QTreeWidgetItem* nd);
  void treeNavigate_Expand(QTreeWidgetItem* nd);
  void LoadTypeInfo(qint32 lTypeID);
  void SetTreeMode(qint32 lTypeID);
  void ProcType(qint32 lOperType);
  // True when the entry of the grid's current row may not be deleted: a custodian (list 86)
  // who still holds assets (the user is told).
  bool IsNotCanDel(FlexGrid* grid, qint32 lCurTypeID);
  // 0 the entry grid's menu, 2 the list tree's, 3 the entry tree's; shown at the mouse.
  void ShowPopupMenu(qint32 lMenuType);
  // The entries of that menu: command ID, caption, a separator before it.
  QList<CmdMenuItem> PopupEntries(qint32 lMenuType) const;

  // ---- entry grid cells ----------------------------------------------------------------
  void grdPage_BeforeEdit(int row, int col, bool& cancel);
  void grdPage_ValidateEdit(int row, int col, bool& cancel);
  void grdPage_CellButtonClick(int row, int col);
  void grdPage_AfterUserResize(int row, int col);

  // ---- entry tree ----------------------------------------------------------------------
  void treeRight_Expand(QTreeWidgetItem* nd);
  void treeRight_DblClick();
  void IndexAddDlg(QTreeWidget* treeIndex, DataLink* db, qint32 lAddType);
  void IndexEdit(QTreeWidget* treeIndex, DataLink* db, const QString& sTblChild);
  void ProcTypeIndex(qint32 lOperType, qint32 lAddType);

  // ---- controls ------------------------------------------------------------------------
  QAction* ToolButton(const QString& key) const;
  QAction* AddMenuEntry(const QString& key) const;

  QToolBar* tbrTop = nullptr;
  QSplitter* elcMain = nullptr;
  QTreeWidget* treeNavigate = nullptr;
  QTreeWidget* treeRight = nullptr;
  QPointer<QMenu> mPopup;  // the context menu shown last

  // ---- public state --------------------------------------------------------------------
  qint32 mModalResult = 2;
  DataLink* mDbAdo = nullptr;
  QString mstrNavIndex;
  qint32 mlngMsgID = 0;

  // Read-only views of the private state (callers and tests).
  const QString& Key() const { return mstrKey; }
  const QString& TableName() const { return mstrTableName; }
  qint32 GridType() const { return mlngGridType; }
  qint32 ShowCode() const { return mlngShowCode; }
  bool ShowsNav() const { return mbShowNav; }

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  FlexGrid* grdPage_ = nullptr;  // the entry grid (grdPage)
  // Pub_TypeDetail, in any case: the table whose rows carry their list in ObjID.
  static bool IsDetailTable(const QString& table) {
    return table.compare(QLatin1String("pub_typedetail"), Qt::CaseInsensitive) == 0;
  }
  // The list (or row) ID of a node key such as "12K".
  static qint32 KeyID(const QString& key);
  // The entry name of an entry-tree node: nodes added here show "Code|Name", loaded ones the
  // name alone.
  static QString NodeEntryName(const QTreeWidgetItem* nd);
  void buildUi();
  void restorePane();
  void wireEvents();
  void setToolbarForTree(bool tree);
  void loadEntries();
  void applySpecialColumns();
  void confirm();
  void execCmd(qint32 iMsgID);
  bool refuseDictRight(qint32 oper) const;
  // May the user change entries in the grid (the dictionary's and the opener's edit right)?
  bool canEditEntries() const;
  bool copySysTypeLists();
  void onListsChanged();
  QString elasticName() const;
  // Cell edits
  bool writeCell(int row, int col, const QString& text, QString& why);
  bool writeColorCell(int row, int col);
  bool writeFileCell(int row, int col);
  qint32 rowID(int row) const;
  // "Update <list table> Set <col> = <value> Where ID=<id>"; value is SQL text already.
  QString rowUpdateSql(const QString& col, const QString& value, qint32 id) const;
  // The form fields whose combo box shows the list (named after it, or reached under another
  // name as zzmm shows Visage) keep its entries in their tables: each such table that exists,
  // with its form's caption, the column, and whether the column is a number column (it keeps
  // the entry's key, else its name). None for other lists.
  struct EntryUser {
    QString table, caption, column;
    bool numeric = false;
  };
  using EntryUsers = QList<EntryUser>;
  EntryUsers entryUsers() const;
  // True (the user told) when records of one of those forms still keep the entry, by its name
  // or, in a number column, by its key; also when that cannot be checked.
  bool refuseEntryInUse(const QString& name, const QString& key, const EntryUsers& users);
  // The grid column of the key number columns keep for an entry (the list's DataField, else
  // ID); -1 when the grid has no such column (the row's ID serves then).
  int entryKeyCol() const;
  // The entry tree
  void deleteTreeNode();

  QString mstrTableName;
  QString mstrTableGroup;
  qint32 mlngGridType = 0;
  QString mstrName;
  QString mstrCode;
  QString mstrKey;
  bool mbShowNav = false;
  bool mbColWidthChanged = false;
  qint32 mlngInitEx = 0;
  qint32 mlngRptIndex = 0;
  bool mbShowCheck = false;
  QPointer<QWidget> mfrmParent;
  ControlItem* mContItem = nullptr;
  qint32 mlngHasParent = 0;
  qint32 mlngGridShowTree = 0;
  qint32 mlngShowCode = 1;
  qint32 mlngReadMode = 0;
  qint32 mlngMulInsert = 0;
  bool mLoaded = false;
  bool mUnloaded = false;
  bool mListsChanged = false;
  bool mPaneRestored = false;
};
