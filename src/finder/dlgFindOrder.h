#pragma once
// The bill finder: the one window that lists bills. It serves the general bill list, the
// receivables and payables lists, the repair and maintenance lists, the related-bills list a
// bill window opens to take lines from earlier bills, and the approvals list of a project. The
// caller picks the use with one set-up call (Init, InitEx, InitJH, InitAuth) and SetMsgID.
//
// Several files define its members, one concern each; each adds members only in its own
// section below and connects its events in its own set-up step, called once by the constructor.
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QtGlobal>
#include <array>
#include <initializer_list>
#include <memory>

#include "finder/FinderQuery.h"
#include "bills/OrderRefs.h"
#include "fields/ControlItems.h"
#include "goods/IGoodsReceiver.h"
#include "objects/dlgTree.h"
#include "platform/db/Recordset.h"

class FlexGrid;
class QAction;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTextEdit;
class QToolBar;
class QWidget;
class ReportSheet;
class clsOrder;
class dlgOrder;

class dlgFindOrder : public QDialog,
                     public mdlJxc::IOrderFinder,
                     public IControlTextReceiver,
                     public IGoodsReceiver {
  Q_OBJECT
 public:
  explicit dlgFindOrder(QWidget* parent = nullptr);
  ~dlgFindOrder() override;

  // ---- IOrderFinder -------------------------------------------------------------------------
  QDialog* Dialog() override { return this; }
  void InitEx(dlgOrder* frmP, qint32 lngOrderType) override;

  // ---- Set-up (finder: dlgFindOrder.cpp) ----------------------------------------------------
  void Init(std::shared_ptr<clsOrder> cOrder, qint32 lngOrderType);
  void InitJH(QWidget* frmP, qint32 lngOrderType, const QString& strTable, qint32 lGridType);
  void InitAuth();
  void SetMsgID(qint32 lMsgID);
  // IControlTextReceiver: a picker hands back its choice (the filter panel's pickers).
  void SetControlText(const QString& sCode, const QString& sText, qint32 lID) override;

  // ---- Widgets (object names as the user and the tests know them) --------------------------
  QToolBar* tbrTop = nullptr;
  QToolBar* tbrPropEx = nullptr;
  QGroupBox* FrameSql = nullptr;
  QDateTimeEdit* dtpStart = nullptr;
  QDateTimeEdit* dtpEnd = nullptr;
  QWidget* Frame2 = nullptr;
  QLabel* lblType = nullptr;
  QComboBox* cmbType = nullptr;
  QLabel* lblAuditStatut = nullptr;
  QComboBox* cmbAutdit = nullptr;
  QLabel* Label3 = nullptr;
  QComboBox* cmbUserID = nullptr;
  QLabel* lblCode = nullptr;
  QLineEdit* txtCode = nullptr;
  QCheckBox* chkShowWSF = nullptr;
  QCheckBox* chkShowDel = nullptr;
  QPushButton* cmdSql = nullptr;
  QWidget* frameLine = nullptr;
  std::array<QTextEdit*, 3> txtRemark{};
  QGroupBox* frameHT = nullptr;
  QPushButton* cmdSelHT = nullptr;
  QPushButton* cmdAuthTemp = nullptr;
  QPushButton* cmdAudid = nullptr;
  QLabel* lblGCType = nullptr;
  FlexGrid* grdPage = nullptr;
  FlexGrid* grdSum = nullptr;
  FlexGrid* grdProp = nullptr;
  QComboBox* cmbFile = nullptr;

  // ---- Window state ---------------------------------------------------------------------------
  std::shared_ptr<clsOrder> mOrder;
  qint32 mlngOrderType = 0;
  qint32 mlngGridType = 0;
  QString mstrTable;
  QString mstrSql;
  QString mstrRptFile;
  QString mstrParentPath;
  bool mbShowSql = false;
  qint32 mlngObjID = 0;
  QString mstrCurKey;
  qint32 mlngMsgID = 0;
  qint32 mlngModal = 0;
  QPointer<QWidget> mfrmParent;
  QPointer<dlgOrder> mOwnerOrder;  // the owner bill window of the related-bills list (InitEx)
  qint32 mlngPropGridType = 0;
  qint32 mlngAuthMode = 0;
  qint32 mlngHTID = 0;
  QString mstrHTCode, mstrProjName, mstrGCType;
  std::unique_ptr<ControlItems> mCtrlItems;  // the filter field panel; empty until first built

  // ---- Load, modes, kinds, rows, close (finder: dlgFindOrder.cpp) ----------------------------
  // (helpers of this section below this line)
  void LoadSetUp();
  void Form_Load();
  void LoadMode();  // the mode by the rights item, the owner or the general list
  void ApplyAuthOverlay();
  // The one kind of a mode: a single entry, selected (running the kind set-up), then hidden.
  void SetHiddenKindEntry(qint32 kind);
  void ShowToolButtons(std::initializer_list<const char*> keys, bool visible);
  // The kind's list grid type (31 for a kind without an OrderList row); its report folder and
  // template into mstrParentPath and mstrRptFile.
  qint32 InitOrderKind(qint32 lngOrderType);
  void LoadOrderList();
  void cmbType_Click();  // the kind set-up
  void cmbFile_Click();
  void grdPage_AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
  void Form_Unload();
  RecordsetPtr GetRsByID(qint32 lID);
  QString mstrPosSuffix;  // the window position's record, fixed at load
  bool mbUnloaded = false;
 signals:
  // The current list row's bill changed (its ID, above 0): the attachments follow it.
  void CurrentBillChanged(qint32 lID);
  // A rights-item list (receivables, payables, repair, maintenance) was just loaded, before its
  // totals are written: the settlement columns are computed here.
  void RightsListLoaded(FlexGrid* grid);

 public:

  // ---- The list query and the toolbar's drop-down entries (finder: dlgFindOrderQuery.cpp) ----
  void QuerySetUp();
  // (helpers of this section below this line)
  void LoadRsOrderToGrid();
  // The conditions of the fixed filters and the shown panel (each beginning with " And "); empty
  // when a panel value is refused (FinderFilterSql gives the reason).
  QString GetOrderFilterSql();
  mdlJxc::FinderFilter CurrentFilter() const;
  // The period of a toolbar drop-down entry into the date pickers; false for a key without one.
  bool ApplyDateRangeKey(const QString& key, const QDate& today);
  void tbrTop_ButtonMenuClick(QAction* item);
  void ProcSetOrderList();

  // ---- The filter field panel and its pickers (finder: dlgFindOrderPanel.cpp) ----------------
  void PanelSetUp();
  // (helpers of this section below this line)
  void InitDynamicControl();
  void cmdSql_Click();
  void cmdSelHT_Click();
  void mCtrlItems_Click(ControlItem* item);
  int PanelHeight() const;
  // IGoodsReceiver: the goods picker of the "clcode" field hands its choice back here.
  void InsertMtl(const clsMtlPtr& mtl) override;
  QString ReceiverName() const override { return QStringLiteral("dlgFindOrder"); }

  // ---- Receipts and payments, approvals and settlement (findbuild: dlgFindOrderBuild.cpp) ----
  void BuildSetUp();
  // (helpers of this section below this line)
  // The unpaid amounts of a list grid, its receipt flags cleared (lType is not used).
  void UpdateWSFMoney(FlexGrid* grd, qint32 lType);
  // Receipt (1404) or payment (1405) bills from the amounts set in the list, one per partner.
  void ProcBuildOrder(qint32 lngMsgID);
  // A decision on the approval list's current row.
  void ProcAuthRows(FlexGrid* grd);
  // Project settlement and the opinion templates of the approval list.
  void cmdAudid_Click();
  void cmdAuthTemp_Click();
  void buildBeforeEdit(int row, int col, bool& cancel);
  void buildValidateEdit(int row, int col, bool& cancel);
  void buildOpenBill(const QString& code, qint32 orderType);

  // ---- Commands, menus and attachments (findcmds: dlgFindOrderCmds.cpp) ---------------------
  void CmdsSetUp();
  // (helpers of this section below this line)
  // The window's commands by ID (9 approve, 1124 add, 1125 edit, 1126 delete and 1131 open an
  // attachment); other IDs and both parameters are ignored.
  void WinCmdMsg(qint32 iMsgID, qint32 wParam = 0, qint32 lParam = 0);
  // The right-click menu of the list (kind 0) or of the attachments (kind 3), shown at the mouse.
  QMenu* ShowPopupMenu(qint32 kind);
  void CmdBarsExecute(qint32 id);
  void tbrTop_ButtonClick(const QString& key);
  void tbrPropEx_ButtonClick(const QString& key);
  void grdPage_DblClick();
  // Opens the first selected row's bill for viewing (the approved record in the approval list).
  void ProcSeeOrder();
  // Hands the selected lines of the related-bills list to the owner bill window.
  void ProcInsertLines();
  void ProcShowProp();
  void LoadProp(qint32 lngID);
  RecordsetPtr mAdoRs;  // the current bill's record, read by the attachment commands
  QPointer<QMenu> mPopup;

  // ---- Printing (findcmds: dlgFindOrderPrint.cpp) --------------------------------------------
  void PrintSetUp();
  // (helpers of this section below this line)
  // The list report of the rows listed (lViewType 0 preview, 1 template design).
  void ProcPrintPreview(qint32 lViewType);
  // One report of the goods lines of the grid's selected bills (lSelAll 1: every row first
  // selected); lMode 1 opens the template in the designer instead.
  void PrintOrderList(FlexGrid* grid, qint32 lSelAll, qint32 lMode);
  // Each selected bill printed at once with the template, without preview.
  void PrintOrderListEx(FlexGrid* grid, qint32 lSelAll);
  QString PrintTemplatePath() const;
  // The report window over the main window, shown modeless and gone when closed.
  void ShowReportWindow(QDialog* dlg);
  RecordsetPtr mRsParm;  // the list report's parameter row, held until the next list report
  ReportSheet* ChinaExcel1 = nullptr;  // the hidden report control of the template checks and prints

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void done(int r) override;

 private:
  void buildWidgets();
  bool mbLoaded = false;
};
