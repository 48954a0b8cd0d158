#pragma once
// The goods window: goods items of the data file by group, with search, prices, bills of
// materials, stock rows per warehouse, pictures, audit, the goods library file and labels.
//
// Two modes, chosen by Init: 0 the master-data window (the main window's command 1175) and 1
// the goods picker, which hands the chosen goods lines to its caller (IGoodsReceiver). The main
// window and the shared pickers use one window object (Shared); single picks make their own.
//
// Calling order: Init, then SetMsgID / SetEditTextBox, then show. The set-up runs when the
// window is first shown after it was created or closed; Init on a shown window only changes
// mode, caller and goods line.
//
// Rights: every operation that changes goods asks the rights item of the window. A window
// that was given none (a picker) checks against the goods item 1175, so that a picker never
// lets a user do what the master-data window refuses him.
#include <QDialog>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <memory>

#include "goods/IGoodsReceiver.h"
#include "grid/clsMtl.h"
#include "system/mdlObjectPick.h"
#include "platform/db/Recordset.h"

class DataLink;
class FlexGrid;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QSplitter;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class frmGoods : public QDialog, public IGoodsReceiver, public IGoodsPicker {
  Q_OBJECT
 public:
  // The goods item of the main window's command.
  static constexpr qint32 kGoodsMsgID = 1175;
  // Rows in one page of the list.
  static constexpr qint32 kPageSize = 200;

  explicit frmGoods(QWidget* parent = nullptr);
  ~frmGoods() override;

  // The one goods window the main window and the shared pickers use, created on first use.
  static frmGoods* Shared();
  // Command 1175: the shared window as the master-data window, modeless; nothing when the
  // user may not view goods (he has been told).
  static void OpenMaster();
  // Installs the window as the goods picker of the record operations (at start-up).
  static void RegisterGoodsPicker();

  // ---- public interface ----
  void Init(qint32 lngType, QWidget* frmParent, const clsMtlPtr& cMtl);
  void SetMsgID(qint32 lMsgID);
  void SetSCBOM();
  void SetEditTextBox() override;
  // The goods library file; an empty path asks for one.
  void ProcOpenDBFile(const QString& path = {});
  void ProcSaveDBFile(const QString& path = {});
  void ProcImpMtlFile(const QString& path = {});
  bool FindPos(const clsMtlPtr& cMtl, const QString& sColKey, bool bShowFindMsg);
  void ProcEditMtl();
  void InsertMtl(const clsMtlPtr& cMtl) override;
  bool InsertMtlResult(const clsMtlPtr& cMtl);
  bool InsertMtlBom(const clsMtlPtr& cMtl) override;
  bool UpdateMtlIO(FlexGrid* grid, const QString& field);
  // Writes the goods item's row. With asShown (the item as the window showed it) only the
  // members changed since are written: another user's change to the others stays, and one both
  // changed refuses the write with a message.
  bool UpdateMtl(clsMtl& cMtl, const clsMtl* asShown = nullptr);

  // ---- IGoodsPicker ----
  QDialog* Dialog() override { return this; }
  void Init(qint32 lType, QWidget* caller, void* line) override;
  // ---- IGoodsReceiver ----
  FlexGrid* GoodsLineGrid() override;
  QString ReceiverName() const override { return QStringLiteral("frmGoods"); }

  // ---- list, search ----
  bool LoadMainRSToGrid(QString& W);
  QString GetSqlContent() const;
  void ProcAdvSearch();
  bool LocateRow(FlexGrid* grid, const QString& key, const QString& value);
  void ShowListPage(qint32 page);
  // ---- tabs ----
  void LoadProp(qint32 lngTab, const clsMtlPtr& cMtl);
  void TabProp_Switch(qint32 oldTab, qint32 newTab);
  bool SaveBOM(FlexGrid* grid, const clsMtlPtr& cMtl);
  void ProcAddDelBOM(FlexGrid* grid, qint32 type);
  void ProcAddDelMtl(FlexGrid* grid, qint32 type);
  void ReCalcPiHao();
  void ProcAudit(qint32 audit);
  void UpdateCostSalePrice();
  void FindSameByField(const QString& field, FlexGrid* grid, const QString& view);
  void ProcDelMtlInfo();
  void ProcInsertMtl();
  void ProcReplaceMtl();
  void ProcSelMtl(FlexGrid* grid);
  // ---- commands ----
  void tbrTop_ButtonClick(const QString& key);
  void tbrTop_ButtonMenuClick(const QString& key);
  void tbrGroup_ButtonClick(const QString& key);
  void tbrProp_ButtonClick(const QString& key);
  void tbrPropEx_ButtonClick(const QString& key);
  void ExecPopupCmd(qint32 cmd);
  // The items of a context menu (GoodsPopupKind 0 to 5): command number, caption, separator
  // above.
  struct PopupItem {
    qint32 cmd;
    QString caption;
    bool beginGroup;
  };
  static QList<PopupItem> PopupItems(qint32 kind);
  void ShowPopupMenu(qint32 kind);
  // ---- printing ----
  void ProcPrintPreview(qint32 mode, qint32 direct);
  void ProcPrintMain(qint32 mode, qint32 direct);
  void LoadDftRpt();
  // ---- tree ----
  void treeGroup_NodeClick(QTreeWidgetItem* node);
  void treeGroup_Expand(QTreeWidgetItem* node);
  // The data format of goods rows dragged from the list.
  static QString RowsMimeFormat();
  // Moves the goods of the given list rows into the group of the node.
  void DropRowsOnGroup(const QList<qint32>& rows, QTreeWidgetItem* node);

  // ---- state (names as the window's design) ----
  qint32 mlngType = 0;
  QPointer<QWidget> mfrmParent;
  clsMtlPtr mcMtl;
  QString mstrTableName = QStringLiteral("Pub_CJB");
  QString mstrTableGroup = QStringLiteral("Pub_CJGroup");
  QString mstrViewName = QStringLiteral("v_Pub_CJB");
  DataLink* mDB = nullptr;
  qint32 mbEditTextBox = 0;
  qint32 mbSCBOM = 0;
  qint32 mlngMsgID = 0;
  qint32 mlngGridType = 4;
  qint64 mCurGroupIndex = 0;
  QString mstrNodeIndexs;
  qint32 mbShowCode = 1;
  qint32 mbExpandAll = 0;
  QString mstrPermGroupList;
  qint32 mbShowCK = 0;
  qint32 mbShowPiHao = 0;
  qint32 mlngCurTab = 0;
  RecordsetPtr mAdoRsCur;
  qint32 mlngSearchKind = 1;
  clsMtlPtr mcPropMtl;
  qint32 mlngPropID = 0;
  QString mstrPropTitle;
  qint32 mlngPropGridType = 0;
  QString mstrRptFile;
  QString mstrParentPath;
  QHash<QString, QString> mdicParms;
  // The library file opened in the window; mDB points at it while it is open.
  std::shared_ptr<DataLink> mLibDB;
  // The list's paged recordset and page.
  RecordsetPtr mAdoRsPage;
  qint32 mlngPageNo = 1;
  qint32 mlngPageCount = 0;
  bool mLoaded = false;

  // ---- controls ----
  QSplitter* elcMain = nullptr;
  QSplitter* elcRight = nullptr;
  QTreeWidget* treeGroup = nullptr;
  QToolBar* tbrGroup = nullptr;
  QToolBar* tbrTop0 = nullptr;
  QToolBar* tbrTop2 = nullptr;
  QFrame* frameSql0 = nullptr;
  QFrame* frameSql1 = nullptr;
  QDateEdit* dtpStart = nullptr;
  QDateEdit* dtpEnd = nullptr;
  QComboBox* cmbValue = nullptr;
  QLineEdit* txtValue = nullptr;
  QComboBox* cmbField = nullptr;
  QCheckBox* chkShowCK = nullptr;
  QCheckBox* chkShowPiHao = nullptr;
  FlexGrid* grdPage = nullptr;
  QLabel* lblPageInfo = nullptr;
  QToolButton* cmdPrevPage = nullptr;
  QToolButton* cmdNextPage = nullptr;
  QTabWidget* TabProp = nullptr;
  FlexGrid* grdProp[3] = {nullptr, nullptr, nullptr};
  QToolBar* tbrProp[2] = {nullptr, nullptr};
  QListWidget* lstProp = nullptr;
  QToolBar* tbrPropEx = nullptr;
  QFrame* frameStatus = nullptr;
  QLabel* lblFlag = nullptr;
  QLineEdit* txtBillMan = nullptr;
  QLineEdit* txtBillDate = nullptr;
  QLineEdit* txtAuthMan = nullptr;
  QLineEdit* txtAuthDate = nullptr;
  QComboBox* cmbFile = nullptr;

  // ---- events ----
  void cmbField_Click();
  void txtValue_KeyPress(int keyAscii);
  void grdPage_AfterRowColChange(int oldRow, int newRow);
  void grdPage_DblClick();
  void grdProp_BeforeEdit(int index, int row, int col, bool& cancel);
  void grdProp_ValidateEdit(int index, int row, int col, bool& cancel);
  void grdProp_BeforeMouseDown(int index, int button, double x, double y, bool& cancel);
  // The component chooser's button, raised and pressed.
  QPixmap imgBtnUp;
  QPixmap imgBtnDn;
  void lstProp_DblClick();
  void startDateEdit(int index, int row, int col);
  void dtPick_Change(int index);
  // After an edit was saved: the item's new code and descriptions carried into the bills of
  // materials, bill lines and stock rows that name its old code, in one transaction.
  bool CarryEdit(const QString& oldCode, const clsMtl& line, bool usedInBills);

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int r) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildUi();
  void buildTopBars(QWidget* host);
  void buildPropTabs(QWidget* host);
  void connectEvents();
  void connectDrag();
  // The group tree's side of a drag of list rows; true when the event was one.
  bool treeDragEvent(QEvent* event);
  void FormLoad();
  void FormUnload();
  void setAuditPanel(const clsMtl& mtl);
  // The goods line a row keeps, or one read from its cells (kept with the row when bStore).
  clsMtlPtr rowMtl(FlexGrid* grid, qint32 row, bool bStore);
  bool hasListRow() const;
  // True when the list's current row is the goods item the pages show (mcPropMtl).
  bool shownGoodsIsPropGoods();
  // The window's rights item; a window given none checks the goods item.
  qint32 rightsItem() const;
  bool refusedMsg(int oper) const;
  void recordAdd(qint32 mode);
  QString templatePath(const QString& name) const;
  bool printStart();
  void loadTreeTop();
  void trimEmptyCodes();
  bool loadListPage();
  // The pop-up goods chooser of a bill-of-materials row's Code cell.
  void chooseComponent(FlexGrid* g, int row, int col);
  void recountList();
  QDateEdit* dtPick[3] = {nullptr, nullptr, nullptr};
  QString mLastListSql;
  bool mDragArmed = false;
  double mDragX = 0;
  double mDragY = 0;
};
