#pragma once
// The record window: the list window of one module. The same window serves every module; what
// it lists, how it groups, which rights item guards it and which property pages it shows come
// from configuration rows read when a caller configures it (Init by module number from
// SoftParm, InitEx by a definition row), before it is loaded.
//
// Calling order: create; SetSoftID (when configuring by module); Init or InitEx; the setters;
// then show it (the first show runs Form_Load: the set-up InitDisp and the first list load).
// Closing it runs Form_Unload, which writes the remembered options back.
//
// The window is split into files by concern: configuration (frmDocument.cpp), controls
// (frmDocumentUi.cpp), set-up and options (frmDocumentSetup.cpp), list query and paging
// (frmDocumentList.cpp), panes and context commands (frmDocumentPanes.cpp), commands,
// toolbars, reports and pick mode (frmDocumentCmd/Toolbar/Reports/Pick.cpp), search bar, list
// grid, navigation and dropping rows (frmDocumentSearch/Grid/Nav/Drop.cpp), the smaller
// record-level handlers (frmDocumentEvents.cpp), and records added in the list, the field page,
// bills and asset scrapping (frmDocumentRecord.cpp).
//
// Control arrays (tbrTop(0..3), dtpStart(0), elcLeft(0) ...) are kept as
// arrays here; each control carries the array's name as object name and its index in the
// property "Index".
#include <QHash>
#include <QList>
#include <functional>
#include <memory>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <QtGlobal>

#include "fields/dlgPropSet.h"
#include "fields/mdlRecordMerge.h"
#include "records/BillLink.h"
#include "platform/db/Recordset.h"
#include "records/IRecordWindow.h"
#include "objects/dlgTree.h"
#include "objects/mdlObjectAddEdit.h"

class ControlItems;
class DataLink;
namespace mdlRights {
class PermHold;
}
class FlexGrid;
class QAction;
class QCheckBox;
class QCloseEvent;
class QComboBox;
class QDateEdit;
class QDialog;
class QDragMoveEvent;
class QDropEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QShowEvent;
class QSplitter;
class QStackedWidget;
class QTabBar;
class QTabWidget;
class QTextEdit;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class clsMtl;
class clsProp;
class DTPicker;
struct CmdMenuItem;
class IWebView;

class frmDocument : public QWidget,
                    public IRecordWindow,
                    public IControlTextReceiver,
                    public IShowSelObjHolder,
                    public ITabPropHost,
                    public IBillOwner {
  Q_OBJECT

 public:
  explicit frmDocument(QWidget* parent = nullptr);
  ~frmDocument() override;

  // ---- public variables ------------------------------------------------------------------
  qint32 mCurGroupIndex = 0;      // ID of the selected group node, -1 when none
  QString mstrNodeIndexs;         // comma list of group IDs restricting the list; empty: none
  qint32 mcurPage = 0;            // read by the navigation pane; nothing writes it
  qint32 mcurPropPage = 0;        // index of the current property tab
  qint32 mcurPropType = 0;        // page kind of the current property tab
  clsProp* mcurProp = nullptr;    // the current property page (one of mColProp)
  QList<clsProp*> mColProp;       // the module's property pages (owned by the window)
  qint32 mlngElcState = 0;        // state of the property panel's sizer row
  RecordsetPtr mAdoRs;            // positioned on the current record of the list
  // The record as the field page showed it (mPropReadID's row, by lowered column name): the
  // page's save writes only the fields changed since and refuses one another user changed too.
  mdlRecordMerge::ReadRecord mPropReadRow;
  qint32 mPropReadID = 0;
  RecordsetPtr mAdoRsPage;        // the paged list recordset of the last load
  // The current record as last read by its own query in this list load: the shape a row of a
  // page just read from the database is given, so that the page's first row needs no query.
  RecordsetPtr mRecordShape;
  QString mRecordShapeSource;
  bool mbPageRowsFresh = false;   // mAdoRsPage's window was read from the database just now
  QString mstrPropIDList;         // comma list of DBTblList IDs of the property pages
  QString mstrTableGroup;         // group table of the module; empty without a group tree

  // ---- interface, in its order -----------------------------------------------------------
  void Init(qint32 lType, QWidget* frmP);
  // strTable is in-out: an empty name becomes "TypeList".
  void InitEx(qint32 lType, QString& strTable, QWidget* frmP);
  void SetCaption(const QString& caption);
  QVariant InitDBTbl();
  QString GetTableGroup() const;
  qint32 GetGridTye() const;
  QString GetTableName() const;
  QString GetTablePropList() const;
  void SetSqlCont(const QString& strCont);
  void SetGroupList(const QString& strGroupList);
  void SetAuthState(qint32 lAuthState);
  void SetAuthStateZH(qint32 lAuthStateZH);
  void SetAuthAuthBatch(qint32 lAuthBatch);
  void SetBrowState(qint32 lBrowState);
  void SetSelState(qint32 lSelState);
  void SetNeedAuth(qint32 lNeedAuth);
  void SetHideToolBar(qint32 lHideToolBarTop);
  void SetHideTreeGroup(qint32 lHideTreeGroup);
  void SetShowSelObj(qint32 lHideTreeGroup);
  qint32 GetShowSelObj() override;
  void SetPropID(qint32 lPropID);
  void SetShowToolBar(qint32 lShowToolBarTop);
  void SetMsgID(qint32 lMsgID);
  qint32 GetMsgID() override;
  qint32 GetAuthState() override;
  void SetShowProp(bool bShow);
  void SetShowNav(bool bShow);
  void SetShowTree(qint32 bShow);
  void SetParm(const QString& sCaption);
  void SetLoadAll(qint32 lLoadAll);
  void SetMulInsert(qint32 lngIsMulInsert);
  void WinCmdMsg(qint32 iMsgID, const QVariant& wParam = QVariant(),
                 const QVariant& lParam = QVariant()) override;
  void ProcAdvSearch(qint32 lType);
  void ProcAuthZH(qint32 eOper, FlexGrid* gridPage);
  QString GetDetailInfo();
  void SetSoftID(qint32 lSoftID);
  qint32 SoftID() const override;
  // False when the last Init or InitEx found no definition row (the user has been told); such
  // a window is not opened.
  bool IsDefined() const { return mbDefined; }
  void GridAuthSel(FlexGrid* grid, const QString& strKey, qint32 lAuthState, qint32 lRow);
  void PropPropCopy();
  void UpdateUI();
  FlexGrid* GetActiveGrid();
  void grdPage_KeyDownEx(FlexGrid* grid, int keyCode, int shift);
  void ShowPopupMenu(qint32 lType);
  void LoadOrderToGridByRow(const OrderRef& order, qint32 lMode) override;
  void InsertMtl(clsMtl* mtl);
  void InitTabProp(qint32 lType = 0);
  void InitTabPropEx(qint32 lObjID = 0) override;
  void SetControlText(const QString& key, const QString& text, qint32 id) override;

  // ---- load, list and panes --------------------------------------------------------------
  // The window's load and unload handlers (run by the first show and by the close).
  void Form_Load();
  void Form_Unload();
  // Places the window (or the dialog hosting it) where the user left it, before its first
  // show, so that it is laid out once, at that size; a window not placed so is placed by the
  // set-up. A host dialog calls it from its own show.
  void PlaceBeforeFirstShow();
  void setVisible(bool visible) override;
  // Builds, opens and shows the list (one page of it); see frmDocumentList.cpp.
  bool LoadMainRSToGrid(const QString& strCont, qint32 lTop);
  // The statement LoadMainRSToGrid runs for the condition and row limit (nothing is run).
  QString BuildListSql(const QString& strCont, qint32 lTop);
  // Shows page lPage (from 1) of the open list recordset.
  bool ShowListPage(qint32 lPage);
  // The statement as the server takes it: its date literals ("#2020-01-01#") become quoted
  // texts; a "#" inside a text value or a name stays.
  static QString ServerDateLiterals(const QString& sql);
  // Paging state of the list (pages from 1; 0 pages for an empty list).
  qint32 PageNo() const { return mlngPageNo; }
  qint32 PageCount() const { return mlngPageCount; }
  void ArrangePanes();
  void ArrangeLeftPane();
  void CommandBars_Execute(QAction* control);
  void CommandBars_Update(QAction* control);
  bool IsLoaded() const { return mbLoaded; }
  // A new number in the page-size box (Enter): the list is loaded again in pages of that size.
  void txtPageSize_KeyPress(int& keyAscii);

  // ---- record-level handlers -------------------------------------------------------------
  void ObjectAddDelEx(qint32 lMode, qint32 lChild);
  void SendEmail(qint32 lMode);
  void EquipBF();
  void ProcOpenOrder(qint32 eOper, qint32 lOrderType, FlexGrid* grid);

  // ---- property pages (prop-pages) ----
  // The page strips under the list (frmDocumentProp.cpp): group tabs of TabPropM rows and the
  // pages of the page table (or of the DBTblList rows of mstrPropIDList). Each page shows the
  // current record by its kind; the current page follows the list's current row.
  // Loads page lPage of the strip for the record lID (with bDisp its grids and toolbar are set
  // up first). lID may change: an attachment page of a payment row shows its contract's files.
  void LoadProp(qint32& lPage, qint32& lID, bool bDisp);
  void LoadPropDisp(clsProp& prop);
  // 2 add, 3 edit, 4 delete on the current page; value is the add mode of attachment pages.
  void ProcProp(qint32 lngOper, const QVariant& value = QVariant());
  // After a page changed rows: the record's grid formulas, the record read again into mAdoRs
  // and into the list's current row.
  void RefreshAfterProp(const QString& strTable);
  // After an import into the list's table: the list read again (its count, the group names of
  // the new rows) and the first imported record made current, with its pages.
  void RefreshAfterImport(qint32 firstNewId);
  // The current record into the field page's panel (when the window has one).
  void LoadPropControls();
  // The field page's panel saved into the current record; true when stored.
  bool SavePropControls();
  // The strips' switch handlers (the tab left and the tab chosen).
  void TabPropEx_Switch(qint32 oldTab, qint32 newTab);
  void TabPropM_Switch(qint32 oldTab, qint32 newTab);
  void tbrPropEx_ButtonClick(const QString& key);
  void tbrPropEx_ButtonMenuClick(const QString& key);
  void tbrProp_ButtonClick(const QString& key);
  // The list's current row moved to another row: the current page shows its record.
  void grdPage_PropRowChange(int oldRow, int newRow);
  // The current page shows the record of the list's row (a data row with an ID).
  void showRowInPages(int row);
  void grdProp_AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
  void grdProp_MouseMove(int button, int shift, double x, double y);
  void grdProp_Click();
  void grdProp_AfterSelChange(int newRowSel, int newColSel);
  void grdProp_AfterUserResize(int row, int col);
  // A cell of a contact-record page (CRM_RelInfo) written at once; a refused or failed write
  // keeps the old value and, when failed, says why.
  void grdProp_ValidateEdit(int row, int col, bool& cancel);
  void rtfProp_Validate();
  QList<clsProp*> mColPropM;      // the group tabs (owned by the window)
  qint32 mlngHasPropM = 0;        // 1 when the module has group tabs
  qint32 mcurPropGroupID = 0;     // attachment group of new attachments
  // page controls made with the pages (frmDocumentProp.cpp)
  QTextEdit* txtDetail = nullptr;    // detail text, first nineteen lines
  QTextEdit* txtDetailEx = nullptr;  // detail text, the rest
  QTextEdit* rtfProp = nullptr;      // the remark page
  QWidget* picPropPanel = nullptr;   // frame of the field page's panel
  QTabBar* TabPropPic = nullptr;     // attachment display mode: icons, web page, grid
  QWidget* WebBrowser1 = nullptr;    // the thumbnail page
  QLabel* picPhoto = nullptr;        // the record's picture
  QLabel* lblTip = nullptr;          // stock tooltip over grdProp

  // ---- record add/edit, bills, small handlers (ev-rec) ----
  // Adds an empty record (lMode 2) in the list itself, below the current row: its ID and group
  // are written at once, the row becomes current and the order numbers are stored. A failure
  // leaves neither the record nor the row.
  void ObjectAddDel(qint32 lMode);
  // The field page: true moves the current record (mAdoRs) into the panel, false the panel
  // into the record (a new record for lOperType 2) and writes it. True when done.
  bool SerialControls(bool bDirection, qint32& lOperType);
  // Fills the field page from the current record when the window has one.
  void ShowFieldPage();
  // The bill window for an operation (2 add, 3 edit, 5 approve, 8 copy-add) on a bill of the
  // kind: an edit or approval opens the bill of the grid's current row.
  void OpenBillWindow(qint32 eOper, qint32 lOrderType, FlexGrid* grid);
  // Shows a bill window the caller has prepared: 1 a bill was saved, 2 not, 0 the view right
  // of lMsgID was refused.
  qint32 ShowBillDialog(std::unique_ptr<IBillWindow> bill, qint32 lMsgID, FlexGrid* grid);
  // The stored bill deleted through its window's own delete, under the rights item lMsgID: the
  // window's checks and question, header and lines together, the stock given back; where bills
  // are not deleted (DelState 1) it is voided instead. objID the owner record (0 none). True
  // when the bill went (or was voided).
  bool DeleteBillInWindow(const OrderRef& order, qint32 objID, qint32 lMsgID);
  // After a bill of the current record was saved: the partner totals and after-save rules of
  // bill table strTable ("jxc_iock"), the record's formulas, its list row read again.
  void RefreshAfterBill(const QString& strTable, const OrderRef& order);
  // The page-size box changed: the next list query uses the number it begins with.
  void txtPageSize_Change();
  // The picture page's browser finished loading a page.
  void WebBrowser1_DocumentComplete(IWebView* browser);

  // ---- commands, toolbars, default reports, pick mode (doc-cmd) ----
  void tbrTop_ButtonClick(int index, QAction* button);
  void tbrTop_ButtonMenuClick(int index, QAction* menu);
  void tbrGroup_ButtonClick(QAction* button);
  void tbrPage_ButtonClick(QAction* button);
  void tbrTab_ButtonClick(QAction* button);
  void LoadDftRpt();
  void SetRptGridType(qint32 lMode);
  void ApplyGroupGridType(qint32 lGroupID);
  void cmbFile_Click();
  void ProcSelInsert(qint32 lType);
  bool CheckMemCardPwd();
  // False for a command whose part of the system is not in this build (its menu items and
  // buttons are shown disabled) and for a record command of a bill list without the bill
  // window.
  bool IsCmdAvailable(qint32 cmdId) const;
  // Enables the main toolbars' buttons and menu entries by what this build can run; the last
  // step of the set-up (LoadDftRpt).
  void ApplyCommandStates();

  // ---- grid and tree events, context menus (ev-menu) ----
  // Context menus (frmDocumentMenus.cpp), the list's events and date editor
  // (frmDocumentGridEvents.cpp), the group and navigation trees' events (frmDocumentTreeEvents.cpp).
  // The entries ShowPopupMenu offers for a menu kind, in order (0 group tree, 1 list, 2 page
  // grid, 4 open/about/exit, 5 pick list, 6 page tabs, 7 attachments, 8 navigation tree, 9 second
  // page grid, 10 picture grid, 11 pick this group; any other kind: none).
  QList<CmdMenuItem> PopupMenuItems(qint32 lType) const;
  // The group tree's click: the list shows the group with all its sub-groups; the single top
  // node lifts the restriction, the same group again reloads nothing.
  void treeGroup_NodeClick(QTreeWidgetItem* node);
  // Opening a group node loads its sub-groups (the groups the user may see).
  void treeGroup_Expand(QTreeWidgetItem* node);
  void treeGroup_MouseDown(int button);
  void treeNavigate_Expand(QTreeWidgetItem* node);
  void treeNavigate_MouseDown(int button);
  void grdPage_Click();
  void grdPage_MouseMove(int button, int shift, double x, double y);
  void grdPage_MouseDown(int button, int shift, double x, double y);
  void grdPage_StartEdit(int row, int col, bool& cancel);
  void grdPage_ValidateEdit(int row, int col, bool& cancel);
  void grdPage_BeforeUserResize(int row, int col, bool& cancel);
  void dtPick_Change();
  void dtPick_KeyDown(int keyCode, int shift);
  void dtPick_LostFocus();
  DTPicker* dtPick = nullptr;  // the date editor laid over a date cell of the list

  // ---- search bar, list grid, navigation tree, navigation pane, group drop (doc-search) ----
  void cmbField_Click();
  QString GetSqlContent();
  void cmbValue_KeyPress(int& keyAscii);
  void txtValue_KeyPress(int& keyAscii);
  // Lists the records whose value in the field occurs more than once among those the user may
  // see, through the list's paged load; read from `source` (the table when empty).
  void FindSameByField(const QString& strField, const QString& source = QString());
  void chkSelType_Click();
  void chkSqlUnion_Click();
  void chkShowSelGroup_Click();
  void chkShowSum_Click();
  void chkShowPropSum_Click();
  void cmdReadCard_Click();
  void grdPage_BeforeEdit(int row, int col, bool& cancel);
  void grdPage_AfterEdit(int row, int col);
  void grdPage_ComboCloseUp(int row, int col, bool& finishEdit);
  void grdPage_AfterUserResize(int row, int col);
  void grdPage_DblClick();
  void grdPage_KeyDown(int& keyCode, int shift);
  void grdPage_KeyUp(int& keyCode, int shift);
  void grdPage_OLEStartDrag();
  void LoadNavigate();
  void SetNavIndex();
  void ProcEquipSplit();
  void treeNavigate_NodeClick(QTreeWidgetItem* node);
  // The records waiting for the current user's decision, in the module's approval list (a
  // second record window in the approval view, opened once and brought back afterwards).
  void OpenApprovalList();
  void treeGroup_OLEDragOver(QDragMoveEvent* event);
  void treeGroup_OLEDragDrop(QDropEvent* event);
  // Enter in the search bar and the find button: searches with the bar's condition, or, when
  // the bar refuses what was typed (after saying why), leaves the list as it is.
  void QuickSearch();

  // ---- controls (built in frmDocumentUi.cpp) ---------------------------------------------
  // containers
  QWidget* picTop = nullptr;            // the top band (row 0 of the main container)
  QSplitter* elcMain = nullptr;         // column 0 the left pane, column 1 the working area
  QTabWidget* TabNav = nullptr;         // the left pane
  QSplitter* elcLeft[1] = {};           // group toolbar, group tree, navigation
  QSplitter* elcRight[1] = {};          // search bar, list, property panel
  QSplitter* elcGridEx = nullptr;       // list grid, totals grid
  QSplitter* elcGrid = nullptr;         // second property grid, property grid, its totals
  QSplitter* elcLstPic = nullptr;       // picture toolbar, picture list, picture grid
  QStackedWidget* picProp = nullptr;    // the property panel's pages
  QWidget* picPropFields = nullptr;     // host of the detail tab's field panel
  // grids
  FlexGrid* grdPage = nullptr;          // the list
  FlexGrid* grdSum = nullptr;           // totals under the list
  FlexGrid* grdProp = nullptr;          // rows of the current property tab
  FlexGrid* grdPropSum = nullptr;       // totals under grdProp
  FlexGrid* grdPropEx = nullptr;        // second property grid
  FlexGrid* grdPropPic = nullptr;       // the picture tab's file list
  QListWidget* lstProp = nullptr;       // the picture tab's list view
  // trees
  QTreeWidget* treeGroup = nullptr;
  QTreeWidget* treeNavigate = nullptr;
  // toolbars
  QToolBar* tbrTop[4] = {};
  QToolBar* tbrGroup = nullptr;
  QToolBar* tbrPropEx = nullptr;
  QToolBar* tbrProp = nullptr;
  QToolBar* tbrTab = nullptr;
  QToolBar* tbrPage = nullptr;
  // tabs
  QTabBar* TabProp = nullptr;
  QTabBar* TabPropEx = nullptr;
  QTabBar* TabPropM = nullptr;
  // search bar
  QLabel* lblField = nullptr;
  QComboBox* cmbField = nullptr;
  QGroupBox* FrameSql[2] = {};
  QLabel* lblStart[1] = {};
  QDateEdit* dtpStart[1] = {};
  QLabel* lblEnd[1] = {};
  QDateEdit* dtpEnd[1] = {};
  QLineEdit* txtValue = nullptr;
  QComboBox* cmbValue = nullptr;
  QCheckBox* chkSelType = nullptr;
  QCheckBox* chkSqlUnion = nullptr;
  QCheckBox* chkShowSelGroup = nullptr;
  QCheckBox* chkShowSum = nullptr;
  QCheckBox* chkShowPropSum = nullptr;
  QPushButton* cmdReadCard = nullptr;
  QComboBox* cmbFile = nullptr;
  // paging
  QLineEdit* txtPageSize = nullptr;
  QLabel* lblPageInfo = nullptr;
  // the window's context menu of the last ShowPopupMenu
  QPointer<QMenu> CommandBars;

  // The button of a toolbar with the key (case-insensitive); nullptr when none.
  static QAction* FindButton(QToolBar* bar, const QString& key);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // ---- configuration ---------------------------------------------------------------------
  qint32 mlngSoftID = 0;
  QPointer<QWidget> mfrmParent;
  qint32 mlngGridType = 0;
  qint32 mlngGridTypeDB = 0;
  qint32 mlngGridTypeG = 0;
  QString mstrCaption;
  QString mstrTableName;
  QString mstrViewName;
  QString mstrTabPropTable;
  QString mstrStrNavIndex;
  QString mstrParentKey;
  QString mstrTGField;
  QString mstrDefTable;
  qint32 mlngOrderType = 0;
  qint32 mlngMsgID = 0;
  // The rights item the window's records are checked against: its own, or the general record
  // item 1133 when the window has none.
  qint32 recordRightsItem() const { return mlngMsgID == 0 ? 1133 : mlngMsgID; }
  QString mstrRptFileName;
  bool mbShowNav = false;
  bool mbShowProp = false;
  QString mstrSqlCont;
  qint32 mlngHideToolBar = 0;
  qint32 mlngHideTreeGroup = 0;
  qint32 mlngShowToolBar = 0;
  qint32 mlngShowTree = 0;
  qint32 mlngLoadAll = 0;
  qint32 mlngPropID = 0;
  qint32 mlngShowSelObj = 0;
  qint32 mlngAuthState = 0;
  qint32 mlngAuthStateZH = 0;
  qint32 mlngAuthBatch = 0;
  qint32 mlngBrowState = 0;
  qint32 mlngSelState = 0;
  qint32 mlngNeedAuth = 0;
  qint32 mlngMulInsert = 0;
  QPointer<frmDocument> mApprovalList;
  QString mstrGroupList;

  bool mbDefined = true;  // false after an Init/InitEx whose definition row is missing

  void finishConfig(bool showNav);
  void clearDefinition();
  // A missing definition row: the window says so and lists nothing.
  void refuseDefinition(const QString& message);

  // ---- set-up and remembered options -----------------------------------------------------
  qint32 mlngShowSum = 0;
  qint32 mlngShowPropSum = 0;
  qint32 mlngSqlUnion = 0;
  qint32 mlngGridCollapsed = 0;
  qint32 mlngShowSelGroup = 0;
  qint32 mlngSelType = 1;
  // The protected columns ("fieldcrypt" + the grid type), read for a user without the right to
  // read them: at the set-up, or at the first list shown to such a user (another logged in).
  QString mstrCryptFields;
  bool mbCryptFieldsRead = false;
  void readCryptFields();
  // The protected fields of the window's record this user may not read (none with the right):
  // its field and detail pages mask them as the record's input dialog does.
  QStringList hiddenSecretFields();
  ControlItems* mCtrlItems = nullptr;
  bool mbSetupDone = false;
  bool mbPlaced = false;  // placed before the first show (PlaceBeforeFirstShow)
  bool mbEarlySetup = false;  // the set-up's first part ran before the first show
  bool mbUnloaded = false;
  // The rights rows the opening read, answered again until the window's first list is shown or
  // the program next waits for the user (holdOpeningRights), whichever comes first: the opening
  // and its first list are one action, which reads each rights row once.
  std::shared_ptr<mdlRights::PermHold> mOpeningRights;
  void holdOpeningRights();

  void InitDisp();
  // Runs the part of the set-up that needs no laid-out window (options, grids, toolbars, the
  // search bar, the page tabs, the display modes) when the window is shown by show() itself, so
  // that it is laid out once with all of it; the first show runs the rest (the group tree, the
  // place, the pane sizes). A window shown otherwise (with its frame, or in a host dialog) runs
  // the whole set-up in its first show.
  void SetUpBeforeFirstShow();
  void setUpBeforeLayout();  // InitDisp's part before the first layout (frmDocumentSetup.cpp)
  void setUpAfterLayout();   // and its part on the laid-out window
  void buildControls();     // frmDocumentUi.cpp
  void connectControls();   // frmDocumentUi.cpp
  void applyDisplayModes();
  void restoreOptions();
  void saveOptions();
  void loadGroupTree();
  // The name of a per-window option: the window's name, the number and the option word.
  QString optionName(const QString& word, qint32 number) const;
  QString positionSuffix() const;
  QString sizerName(const QString& container) const;
  // The left pane's sizer is stored per approval mode of the window.
  QString leftSizerName() const;
  // Sizer kinds of the stored pane sizes: a row's height, a column's width.
  static constexpr qint32 kSizerRowHeight = 4;
  static constexpr qint32 kSizerColWidth = 5;

  // ---- list ------------------------------------------------------------------------------
  DataLink* mDbAdo = nullptr;
  // The list's data file, the current one until the list has been loaded.
  DataLink* listDb() const;
  bool mbLoaded = false;
  qint32 mlngCurID = -1;
  qint32 mlngPageSize = 600;
  qint32 mlngPageNo = 1;
  qint32 mlngPageCount = 0;
  QString mstrTreeSql;
  QString mstrNavText;
  QString mstrLastListSql;
  QString mstrLastCont;     // the condition of the last load, for a new page size

  // Page mlngPageNo of the list recordset into the grid, as a tree or as rows; true when the
  // rows were loaded.
  bool loadPageRows();
  // Empties the list's grid and the record shown under it before a list loads.
  void clearListAndRecord();
  // After a record was added to or deleted from the list: the list is counted again (its rows
  // as shown stay), so that the page label, the totals and later pages follow the table.
  void RecountList();
  // ", (sub-query) As GroupName" for a list read from its own table filed under groups; empty
  // otherwise.
  QString listGroupNameColumn(const QString& source) const;
  // True when a user may edit the list's column with the key in place: a column of the table
  // (not the key), outside browsing and picking, with the edit right.
  bool listColumnEditable(const QString& key);
  // Whether this list's cells may be edited at all: its state and the user's edit right.
  bool listCellsEditable();
  // The table's columns into mEditableCols: read with each list load, so that opening a cell's
  // editor asks the file nothing.
  void readListColumns();
  // The message that refuses editing the row's record, from the record the list read for the
  // current row (empty for another row: its write decides).
  QString listedRecordRefusal(int row);
  QString mstrEditableTable;       // the table whose columns mEditableCols holds
  QHash<QString, int> mEditableCols;  // its column names in lower case, with their ADO types
  // The ADO type of the list's column of the key; 0 (text) for one the table does not hold.
  int listColumnType(const QString& key);
  // Adds a group beside (0) or under (1) the highlighted one and shows the new group's list.
  void addGroup(DataLink& db, qint32 lngAddType);
  // Runs a command that may add or delete records and recounts the list when its rows changed.
  void withRecount(const std::function<void()>& command);
  void fillListTotals();
  void maskCryptColumns();
  QString listRightsFilter();
  // The list LoadMainRSToGrid(strCont, 0) is about to load: its count starts on the data
  // file's second connection now (DataLink::CountListSoon).
  void countListSoon(const QString& strCont);

  // ---- private: property pages (prop-pages) ----
  bool mbPropBuilt = false;
  qint32 mlngPropTabShown = -1;     // the page tab the switch handler last saw
  qint32 mlngPropMTabShown = -1;
  qint32 mlngPicTabShown = -1;      // the display-mode tab last shown
  bool mbPicModeWanted = false;     // a page with a toolbar asked for the display mode
  // What LoadPropDisp last set up a field page for: the page's grids, buttons and stack are as
  // it left them while the same page shows record after record. Anything else that sets them
  // up (other pages, the strips made anew, a list load, the display modes) forgets it.
  struct PropDispShown {
    const clsProp* prop = nullptr;
    qint32 kind = -1, gridType = 0, gridChild = 0, gridChildWidth = 0, tabData = 0;
    bool toolBar = false;
    qint32 runInfo = 0, imgBrowMode = 0, imgSaveMode = 0;
    bool operator==(const PropDispShown&) const = default;
  };
  PropDispShown mPropDispShown;
  PropDispShown propDispKey(const clsProp& prop) const;
  // Shows the attachment control of a display-mode tab.
  void showPicPane(int tab);
  QPointer<QWidget> mPropPanelArea;
  QPointer<QObject> mPropRemarkFilter;  // saves the remark when the box loses the focus
  // Deletes the group tabs with the window, and stops the remark's saving before its box goes.
  struct PropGroupOwner {
    frmDocument* w;
    ~PropGroupOwner();
  };
  PropGroupOwner mPropGroupOwner{this};
  // The page controls and their events, made once, before the first strip is built.
  void ensurePropControls();
  void ensureDetailPage();
  // The search bar's date pair (dtpStart(0), dtpEnd(0) and their labels), made on first use.
  void ensureDateRange();
  void ensureRemarkPage();
  void ensureFilePage();
  void applyPicMode();  // the attachment display mode of the settings
  void clearPropPages(QList<clsProp*>& pages);
  // The field page's panel built from the window's entry layout; false when it has none.
  bool buildPropPanel();
  void rebuildPropPanel();
  // The record lID read from the module's view (or table) into mAdoRs.
  void readCurrentRecord(qint32 lID, bool fromView);
  void loadSubRows(int row);
  void loadAttachPage(const clsProp& prop, qint32 recordID);
  // The owner of the attachments a page shows and takes for the record (a payment row's are its
  // contract's).
  qint32 attachOwnerID(qint32 recordID) const;
  // May the user make a change of operation `oper` through a page (prop may be null)? Asks the
  // page's rights item, the record's edit right when the change edits the record itself (the
  // field and remark pages, the default pictures), and the current record's own locks
  // (approval, owner); a refusal has been shown.
  bool propChangeAllowed(const clsProp* prop, int oper, bool editsRecord);
  // After rows of the current record changed: its grid formulas, the record read again from
  // the table into mAdoRs and into the list's current row. Each step runs; what failed is
  // added to failures.
  // May the user edit the page grid's column in place (contact-record pages only)?
  bool propCellEditable(int col);
  void refreshCurrentRecord(QStringList& failures);
  // A bill page while the build has no bill window: it lists bills and changes none.
  bool propBillPageWaiting(const clsProp* prop) const;
  // Add (2) or edit (3) a bill of a bill page in the bill window.
  void procPropBill(const clsProp& prop, qint32 lngOper);
  // Tells the user (and the error log) which steps of a refresh failed; nothing when none did.
  void reportRefreshFailures(const QStringList& failures);
  // The page widget of a page kind.
  QWidget* propPageWidget(qint32 kind);

  // ---- private: record add/edit, bills, small handlers (ev-rec) ----
  bool mbBrowserReloading = false;  // the browser's next load is the reload it was asked for

  // ---- private: commands, toolbars, reports, pick mode (doc-cmd) ----
  // Members of the command, toolbar, report and pick-mode files go here.
  // (keep this line and the one above: they separate the helpers' insertions)
  // the command handler's rights and its groups of commands (frmDocumentCmd.cpp)
  bool cmdRightsAllow(qint32 cmdId);
  bool cmdRecords(qint32 cmdId);
  // 删除 in a bill list: the current row's bill through DeleteBillInWindow; its row leaves the
  // list, or shows the bill voided.
  void cmdDeleteListBill();
  bool cmdGroups(qint32 cmdId);
  bool cmdProps(qint32 cmdId, const QVariant& wParam);
  bool cmdGridSettings(qint32 cmdId);
  bool cmdSearchAndExchange(qint32 cmdId);
  bool cmdModule(qint32 cmdId);
  void cmdToggleTreeCollapse();
  void cmdTogglePropPane();
  void cmdOpenAttachment();
  void cmdShowGridSet(FlexGrid* grid, qint32 gridType, qint32 showSqlNo, bool modal);
  void cmdMemberCard(bool loss);
  // A dialog of the window's commands, shown modal over the main window.
  static int cmdShowModal(QDialog* dialog);
  QString cmdCaption() const;        // the caption as shown
  bool cmdHasDataRow() const;        // the list's current row is a data row
  qint32 cmdCurrentRowID() const;    // ID of the current row (mlngCurID without an ID column)
  // toolbars (frmDocumentToolbar.cpp)
  void tbrTopRun(const QString& key);
  void tbrDesign();
  bool tbrImportTableAllowed();
  bool tbrExportAllowed();
  // Prints the list as it stands through the report window's list template.
  void tbrPrintList();
  // default reports (frmDocumentReports.cpp)
  QString rptMemoryKey() const;
  QString rptGroupCondition(qint32 lMode) const;
  // pick mode (frmDocumentPick.cpp)
  void pickSingle();
  void pickRowsToCaller();
  void pickGroup();
  // The dialog the window is shown in (the partner window's), nullptr when it is not in one.
  QDialog* hostDialog() const;
  // Closes the window, or the dialog it is shown in.
  void closeWindow();

  // ---- private: grid and tree events, context menus (ev-menu) ----
  // Wires the list's events, the date editor and the trees' menus (called by connectControls).
  void connectGridTreeEvents();
  // Writes one edited cell of the list to its record (by the row's ID), in one transaction and
  // only while the record's column still holds what the list showed (`shown`), so that a
  // colleague's change since the list was read is never overwritten; no other column of the
  // record is written. literal is the SQL value (quoted text, number or Null).
  struct CellWrite {
    bool written = false;
    bool changed = false;  // refused: another user changed the column; `stored` is its text now
    bool locked = false;   // refused: the record is locked (under approval, another's); `why` says so
    QString why;           // why nothing was written
    QString stored;
  };
  CellWrite gridWriteCell(int row, int col, const QString& shown, const QString& literal);
  // The same for column `key` (captioned `caption`) of record `id` of `table`, for any list of
  // records; a failure is logged under `procedure`.
  // With recordLock the record's own lock (mdlDoc::EditDelRefusal on the held row) refuses too.
  CellWrite writeRecordCell(DataLink* db, const QString& table, qint64 id, const QString& key, const QString& caption,
                            const QString& shown, const QString& literal, const QString& procedure,
                            bool recordLock = false);
  // A text typed into a list cell of a column of ADO type adoType: the SQL literal that stores
  // it and the text the cell then shows. A number column takes only a number, in any form it is
  // written in ("1e1", "１２", " 12 "), stored and shown as its plain digits; an empty text
  // stores Null. A text that is no number, or a number the column does not keep, is refused
  // (false) and `refusal` is what the user is told, as the bill grids tell it. Other columns
  // store the text as typed.
  static bool typedCellValue(const QString& typed, int adoType, QString& literal, QString& shown, QString& refusal);
  // The ADO type of a contact record's column (CRM_RelInfo); 0 (text) for one it does not hold.
  int contactColumnType(const QString& key);
  // An operation cell's text is a link: over it the grid shows the hand and the cell's note (the
  // data after its second "#"); anyCase matches the operation columns' keys in any case.
  void trackOperLink(FlexGrid* grid, double x, bool anyCase);
  // A click on a link (the hand shown) runs the current record's plan, except the cost link;
  // true when it ran.
  bool runOperLink(FlexGrid* grid, bool anyCase);
  // A column the user resized in a grid gets the same width in the grid's totals below it.
  static void followColWidth(FlexGrid* grid, FlexGrid* totals, int col);
  // Puts the text the cell had back (the stored text where a colleague changed it) and says why
  // the edit was not kept.
  void gridRefuseEdit(int row, int col, const QString& oldText, const CellWrite& refused);
  int mlngEditOldRow = -1;   // the cell whose text was being validated, and that text
  int mlngEditOldCol = -1;
  QString mstrEditOldText;
  int mlngPickRow = -1;      // the cell the date editor edits; -1 while it is hidden
  int mlngPickCol = -1;
  QString mstrPickOldText;   // the cell's text before the date editor opened
  bool mbPickSaved = false;  // a picked date was written since it opened
  QString mstrPickShownText; // the text of the date last written (or shown) while it is open
  int mlngPickTopRow = 0;    // where the list stood when the editor opened
  int mlngPickLeftCol = 0;

  // ---- private: search bar, list grid, navigation, drop (doc-search) ----
  qint32 mlngSearchMode = 0;
  QString mstrNavCond;      // condition of the navigation node last clicked
  QString mstrSelField;     // the field for which the window last asked a pick
  // The search bar's condition; false (after the message) when what was typed is refused.
  bool searchBarCondition(QString* cond);
  // The record of the list's current row in the table (its ID 0 when there is none).
  RecordsetPtr currentRecordOf(const QString& table);
  // Opening the record of the current row for the double click.
  void openCurrentRecord();
  // Moving the list's selected rows to a group, in one transaction.
  void moveSelectedRowsToGroup(FlexGrid* source, QTreeWidgetItem* target);
  // Drag from the list to the group tree, and Enter in the value list (called by
  // connectControls).
  void wireGroupDrop();
  void wireValueEnter();
  void listMouseDown(int button, int shift, bool& cancel);
  void listMouseMove(int button, double x, double y);
  void listMouseUp();
  bool mbDragArmed = false;
  bool mbDragging = false;
  bool mbDragOrigin = false;  // the first move's position is kept in mdblDragX/Y
  int mlngDragRow = -1;
  double mdblDragX = 0;
  double mdblDragY = 0;
};
