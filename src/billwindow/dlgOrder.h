#pragma once
// The bill window: a header panel, the line grid with its totals row, the lower grid, the
// toolbars and the per-kind options, over one OrderModel that holds the bill and does every
// operation on it. The window keeps only what a window needs (widgets, options, the edit cycle
// of the line grid); the bill, its changed flag and the operation type are the model's.
//
// Three engineers' files define its members: the set-up, closing, view interface and commands
// (dlgOrder.cpp, dlgOrderCommands.cpp), the line cell rules (dlgOrderCells.cpp) and the
// totals, fee and voucher lines and tools (dlgOrderTools.cpp). Each adds members only in its
// own section below.
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QtGlobal>
#include <array>
#include <map>
#include <memory>

#include "bills/IOrderView.h"
#include "bills/IVenueMode.h"
#include "bills/OrderLineCalc.h"
#include "bills/OrderModel.h"
#include "bills/OrderScan.h"
#include "fields/ControlItems.h"
#include "goods/IGoodsReceiver.h"
#include "grid/IRelOrderTarget.h"
#include "objects/dlgTree.h"
#include "records/BillLink.h"
#include "records/frmDocumentCmdPick.h"

class FlexGrid;
class QAction;
class QCheckBox;
class QComboBox;
class QDate;
class QDateTimeEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTextEdit;
class QToolBar;
class QWidget;
class Recordset;

namespace mdlJxc {

// Window-wide: the size columns of the reference toolbar are shown (1) or not.
extern qint32 gGCLInPutType;

// The follow-up operations of the kind into the "Oper" menu (a kind without any hides the
// button); 4701 clears the menu first.
void InitOperMenu(IOrderView& view, qint32 orderType);
// "Oper" is shown only for the production kinds 4701-4704; for 4702 the generating entries
// follow the bill's finish flag.
void UpdateOperMenuState(IOrderView& view, qint32 orderType, qint32 flagFinish);

// Which buttons the window shows and enables, by how it was opened (the rules of the command
// state, in order), as plain data so it can be checked without a window.
struct OrderCommandInputs {
  bool billPresent = false;
  qint32 modal = 0;
  qint32 seeMode = 0;
  bool hotel = false;
  qint32 delState = 0;
  bool jzVisible = false;  // the checkout button of the venue mode is shown
  bool relatedLines = false;  // the kind's earlier bills have goods lines the finder lists
};
struct OrderCommandState {
  // tbrTop(0) buttons by key; only the keys the rules touch.
  std::map<QString, OrderButtonState> top;
  bool top1Visible = true;       // tbrTop(1)
  bool printWordVisible = true;  // "PrintWord" of tbrTop(2)
  bool preOrderVisible = true;   // "preorder" of tbrRelOper's "relorder"
};
// Applies the rules to `current` (the buttons as they are) and hands back the result.
OrderCommandState ComputeCommandState(const OrderCommandInputs& in, OrderCommandState current);

}  // namespace mdlJxc

class dlgOrder : public QDialog, public IFieldPanelHost, public mdlJxc::IOrderView, public IBillWindow,
                 public IGoodsReceiver, public IControlTextReceiver, public IRelOrderTarget,
                 public ITechnicianPickReceiver, public IRoomPickReceiver {
  Q_OBJECT
 public:
  explicit dlgOrder(QWidget* parent = nullptr);
  ~dlgOrder() override;

  mdlJxc::OrderModel& Model() { return *model_; }

  // ---- IBillWindow -------------------------------------------------------------------------
  QDialog* Dialog() override { return this; }
  void Init(const OrderRef* bill, qint32 orderType, qint32 modal, qint32 objID, const QString& msg) override;
  void SetNeedAuth(qint32 lNeedAuth) override;
  void SetMsgID(qint32 lMsgID) override;
  qint32 Ret() const override;
  // The bill header itself (a follow-up bill not yet saved, a bill made by a caller).
  void InitOrder(clsOrderPtr bill, qint32 lngID, qint32 modal, qint32 objID, const QString& msg);
  void SetSeeMode(qint32 lSeeMode);
  void SetModal();
  void SetParentForm(IBillOwner* owner);

  // ---- Set-up and closing ------------------------------------------------------------------
  // Runs once, the first time the window is shown (tests may call it before showing).
  void Form_Load();
  void LoadOrder();
  void ArrangeLayout();
  // The goods picker for the current line.
  void ShowGoodsPicker();
  // The close: the save prompt, positions, widths, options. True when the close was cancelled.
  bool Form_Unload();
  // The option key of this kind ("dlgOrder" + name + OrderList ID).
  QString OptionKey(const QString& name) const;

  // ---- IGoodsReceiver: goods chosen in the goods window ------------------------------------
  void SetMtl(const clsMtlPtr& mtl) override;
  void InsertMtl(const clsMtlPtr& mtl) override;
  void ReplaceMtl(const clsMtlPtr& mtl) override;
  FlexGrid* GoodsLineGrid() override { return grdPage_; }
  QString ReceiverName() const override { return QStringLiteral("dlgOrder"); }

  // ---- IFieldPanelHost ---------------------------------------------------------------------
  QTextEdit* txtRemark(int index) override;
  FlexGrid* GridMain(int) override { return nullptr; }

  // ---- IOrderView --------------------------------------------------------------------------
  FlexGrid* grdPage() override { return grdPage_; }
  FlexGrid* grdSum() override { return grdSum_; }
  FlexGrid* grdDetail() override { return grdDetail_; }
  FlexGrid* grdLeft() override { return grdLeft_; }
  ControlItems* CtrlItems() override { return items_.get(); }
  ControlItems* NewCtrlItems() override;
  void SetFrameLineEnabled(bool enabled) override;
  QString Text(mdlJxc::OrderText box) const override;
  void SetText(mdlJxc::OrderText box, const QString& text) override;
  QString DateValue() const override;
  void SetDateValue(const QString& value) override;
  mdlJxc::OrderLabelState Label(mdlJxc::OrderLabel label) const override;
  void SetLabel(mdlJxc::OrderLabel label, const mdlJxc::OrderLabelState& state) override;
  bool Checked(mdlJxc::OrderCheck box) const override;
  void SetChecked(mdlJxc::OrderCheck box, bool checked) override;
  mdlJxc::OrderButtonState Button(mdlJxc::OrderToolbar bar, const QString& key) const override;
  void SetButton(mdlJxc::OrderToolbar bar, const QString& key, const mdlJxc::OrderButtonState& state) override;
  void ClearOperMenu() override;
  void AddOperMenu(const QString& key, const QString& caption) override;
  void SetOperMenuEnabled(const QString& key, bool enabled) override;
  QStringList OperMenuKeys() const override;
  void UpdateToolbarState() override;
  void FocusBarCode() override;
  void EditCell(int row, int col) override;
  void ProgressStart(const QString& caption) override;
  void ProgressValue(int percent) override;
  void ProgressEnd() override;
  void CloseWindow() override;

  // ---- Commands ----------------------------------------------------------------------------
  void tbrTop_ButtonClick(int index, QAction* button);
  // A drop-down entry of a tbrTop button.
  void tbrTop_ButtonMenuClick(QAction* item);
  // Prints (0) or exports (2) the bill through its template.
  void ProcPrintPreview(qint32 printType, qint32 direct, qint32 mergeCode, qint32 flag);
  // Saves, hands the bill back to the owner and hides the window.
  void RefreshOwnerList();
  // A keyed button or drop-down entry of a toolbar (nullptr when there is none).
  static QAction* FindButton(QToolBar* bar, const QString& key);
  QAction* FindMenuItem(QToolBar* bar, const QString& buttonKey, const QString& itemKey) const;

  // ---- The line grid's edit cycle ----------------------------------------------------------
  // Connected to grdPage's events. The validate step runs the rules with the typed text (they
  // may rewrite it or cancel); it never runs inside itself, so a question asked in the middle
  // of a commit does not commit the cell twice. A typed edit needs no putting back: Esc cancels
  // it in the grid before any rule ran, and the rules work on a copy of the line.
  void grdPage_BeforeEdit(int row, int col, bool& cancel);
  void grdPage_ValidateEdit(int row, int col, bool& cancel);
  void grdPage_AfterEdit(int row, int col);
  void grdPage_CellButtonClick(int row, int col);
  // The date picker writes into its cell and line at each move; Esc in it puts back the row's
  // cells and its line object as they were when the picker opened (KeepEditedLine).
  void KeepEditedLine(int row, int col);
  void RestoreEditedLine();
  // The line keys: Insert adds the line the bill takes (OrderModel::TakesFeeLines,
  // TakesGoodsLines); the down arrow on the last row adds one too when the user asked for that
  // (KeyDownAppend).
  void grdPage_KeyDownEx(FlexGrid* grid, int keyCode, int shift);
  // Adds a goods line (OrderModel::ProcAddDelMtl) for the Insert key, the line toolbar's and the
  // line menu's 增加, and leaves the cursor in the new line's goods code cell, the line grid
  // holding the keyboard, so that the code is typed at once.
  void AddGoodsLineAtCode();

  // ---- Widgets (object names as the user and the tests know them) --------------------------
  std::array<QToolBar*, 3> tbrTop{};
  QToolBar* tbrRelOper = nullptr;
  QToolBar* tbrProp = nullptr;
  QToolBar* tbrPropEx = nullptr;
  QSplitter* elcMain = nullptr;    // rows: 0 header, 1 lines, 2 lower area
  QSplitter* elcTop = nullptr;     // columns: 0 header fields, 1 payment kinds
  QSplitter* elcGridRows = nullptr;  // rows of the line area: 0 quick entry, 1 elcGrid
  QSplitter* elcGrid = nullptr;    // columns: 0 left list, 1 lines, 2 tip, 3 detail, 4 codes
  QSplitter* elcBottom = nullptr;  // columns: 0 left, 1 remarks
  QWidget* frameLine = nullptr;
  QWidget* frameInput = nullptr;
  QWidget* frameFkType = nullptr;
  QWidget* frameQD = nullptr;
  QLabel* lblOrderName = nullptr;
  QLabel* lblFlag = nullptr;
  QLabel* lblFlagF = nullptr;
  QLabel* lblSFK = nullptr;
  QLabel* lblAuthMan = nullptr;
  QLabel* lblAuthDate = nullptr;
  QLabel* lblTip = nullptr;
  QLineEdit* txtCode = nullptr;
  QLineEdit* txtBillMan = nullptr;
  QLineEdit* txtBillDate = nullptr;
  QLineEdit* txtAuthMan = nullptr;
  QLineEdit* txtAuthDate = nullptr;
  QTextEdit* txtBarCode = nullptr;
  QLineEdit* txtCLCode = nullptr;
  QLineEdit* txtCLName = nullptr;
  QComboBox* cmbUnit = nullptr;
  std::array<QTextEdit*, 3> txtRemarkBox{};
  QDateTimeEdit* dtpDate = nullptr;
  QCheckBox* chkShowFZInPut = nullptr;
  QCheckBox* chkPriintDirect = nullptr;
  QCheckBox* chkMergeCode = nullptr;
  QCheckBox* chkBarCodeMode = nullptr;
  QCheckBox* chkPrintGroup = nullptr;
  QCheckBox* chkBCard = nullptr;
  QCheckBox* chkShowCode = nullptr;
  QCheckBox* chkPrintOrder = nullptr;
  QCheckBox* chkGCLInPutType = nullptr;
  QCheckBox* chkFZUnit = nullptr;
  QCheckBox* chkRelOper = nullptr;
  std::array<QRadioButton*, 2> optInputMode{};
  QComboBox* cmbSep = nullptr;
  QComboBox* cmbFile = nullptr;
  FlexGrid* grdDetailSum = nullptr;

  // ---- Window state (what the model does not hold) -----------------------------------------
  qint32 mlGridTypeD = 0;  // the lower grid's type: 92, 90, or 0 without a line grid
  QString msCryptFields;
  bool mbEventsOn = false;
  bool mbLoaded = false;
  qint32 mlPrintDirect = 0;
  qint32 mlPrintMergeCode = 0;
  qint32 mlInputMode = 0;
  qint32 mlPrintGroup = 0;
  qint32 mlBCard = 0;
  qint32 mlShowCode = 1;
  qint32 mlPrintOrder = 0;
  QString msBarCodeSep = QStringLiteral("Tab键");

  // ---- Line cell rules (cells: dlgOrderCells.cpp) -------------------------------------------
  // Called once the grids are prepared by the set-up.
  void CellsSetUp();
  // The rules of the edit cycle by page type. text is the typed text (the rules may rewrite
  // it); cancel keeps the editor open with the old value in place.
  void CellsBeforeEdit(int row, int col, bool& cancel);
  void CellsValidateEdit(int row, int col, QString& text, bool& cancel);
  void CellsAfterEdit(int row, int col);
  // (helpers of this section below this line)
  // Every goods line takes the value for the column (Cess, Agio, Amount as a factor); the rows
  // and the totals follow. The header field rules call it.
  void CalcMtlRow(const QString& key, double value);
  std::unique_ptr<mdlJxc::OrderLineCalc> cells_;
  QDateTimeEdit* dtPick = nullptr;  // over the line-grid date cell being edited
  qint32 mlEditRow = -1;
  qint32 mlEditCol = -1;
  QString dtPickTag_;  // the cell's text before the picker wrote into it
  bool dtpDateHooked_ = false;
  void CellsOpenDatePicker(int row, int col);
  void CellsDatePicked(const QDate& date);
  void CellsRestoreDate();
  void CellsReadRowToLine(int row);

  // ---- Totals, fee and voucher lines, tools (tools: dlgOrderTools.cpp) ---------------------
  // Called once the grids are prepared by the set-up.
  void ToolsSetUp();
  void ShowOrderTotals() override;
  // A "..." cell button of the line grid (voucher pickers).
  void ToolsCellButtonClick(int row, int col);
  // (helpers of this section below this line)

  // ---- Line-grid pickers, keys and row events (linekeys: dlgOrderGridKeys.cpp) --------------
  // Called once the grids are prepared by the set-up.
  void GridKeysSetUp();
  // (helpers of this section below this line)
  // A press on the line grid: the goods pop-up of a CLCode cell's button, the price editor of
  // a Price or CJPrice cell's button (left button, data rows only).
  void grdPage_BeforeMouseDown(int button, int shift, double x, double y, bool& cancel);
  // Backspace, or Delete without a shift key, starts editing the current cell with no text.
  void grdPage_KeyDown(int& keyCode, int shift);
  // Enter moves on by the user's KeyEnter option.
  void grdPage_KeyUp(int& keyCode, int shift);
  // In the consumption window (1164) the line toolbar follows the current line.
  void grdPage_AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
  // The tip over the grid: a goods line's stock on CLName, a remark's whole text on Remark.
  void grdPage_AfterSelChange(int oldRowSel, int oldColSel, int newRowSel, int newColSel);
  // While the date picker or the tip is open, the grid neither scrolls nor lets the user
  // resize; a resized column gives grdSum its width.
  void grdPage_AfterScroll(int oldTopRow, int oldLeftCol, int newTopRow, int newLeftCol);
  void grdPage_BeforeUserResize(int row, int col, bool& cancel);
  void grdPage_AfterUserResize(int row, int col);
  // Asks for the colour of a goods line from its colour group (mdlSystem::ColorDict); a
  // confirmed choice sets Color and ColorID.
  void CheckMtlColor(clsMtl& cMtl);
  // The cell button's pictures (QPixmap): up on the current cell of a picker column and while
  // its cell is pressed, down while the price editor's result is taken; the down picture's
  // width is the button area at the right end of the cell.
  QVariant imgBtnUp;
  QVariant imgBtnDn;
  bool gridKeysReverting_ = false;
  // The row's goods line, made from its cells (and kept as its data) when it has none.
  clsMtlPtr gridKeysRowLine(int row);
  void gridKeysSetPicture(int row, int col, const QVariant& picture);
  // Draws the up picture and tells whether x (twips) lies on the button at the cell's right end.
  bool gridKeysButtonHit(int row, int col, double x);
  // The pickers; true when the press was on the button and the picker ran.
  bool gridKeysGoodsPicker(int row, int col, double x);
  bool gridKeysPricePicker(int row, int col, double x);
  // Shows the tip at the left edge given (pixels), under the cell or ending at its bottom.
  void gridKeysPlaceTip(int row, int col, int left);

  // ---- Header Enter lookups, goods, amount and money fields (headerkeys: dlgOrderHeaderKeys.cpp) ---
  // Called once the grids are prepared by the set-up.
  void HeaderKeysSetUp();
  // (helpers of this section below this line)
  // Connects a header panel's key and focus events to the handlers below (each panel the
  // layout builds).
  void HeaderKeysConnect(ControlItems* items);
  // A key typed in a header field: the discount field's rights guard for every key, then on
  // Enter the field's rule, and the focus on to the next field with the bill marked changed.
  void mCtrlItems_KeyPress(ControlItem* item, FieldKeyPressArgs& args);
  // A field other than a text box loses the focus: a combo box gets its list once.
  void mCtrlItems_LostFocus(ControlItem* item);
  // True when the discount field refuses the key: the user lacks the edit right and logged in
  // as nobody who has it.
  bool HeaderAgioRefused();
  // The rule of the field (name in lower case); false when it stopped (no focus move).
  bool HeaderEnterRule(ControlItem* item, const QString& name, int& keyAscii);
  // A customer or vendor by its name, else picked from the code list; then its row by code
  // (none: the focus moves on one field more). False when the lookup stopped.
  bool HeaderPartnerLookup(ControlItem* item, const QString& name, std::shared_ptr<Recordset>& byCode);
  // The header quantity (amount, jgamount, custom9) and the header goods (clcode, custom10).
  bool HeaderQuantityRule(ControlItem* item);
  void HeaderGoodsRule(ControlItem* item);
  // The focus moves to the next field once the key's handling has ended.
  void HeaderQueueTab();
  // The header's side buttons ("...", "X", the arrows) inside their field's width: the layout
  // puts them after the field, over the next field's label when the columns are narrow.
  void HeaderFitSideButtons();

  // ---- Header field pickers and events, fill from a picked record (headerpick: dlgOrderHeaderPick.cpp) ---
  // (its events are connected with each new header panel: HeaderPickConnect)
  // A record picked for the header field msCurField (code, name, ID of the chosen row): the
  // field shows it and the bill takes what follows from it (partner code and contacts, the
  // employee's telephone, the project's fields, the source record's code).
  void SetControlText(const QString& sCode, const QString& sText, qint32 lID) override;
  // The member with the code into the bill; a code no member has is told. True when found.
  bool UpdateByCustomerCode(const QString& sCusCode);
  // The member (or customer) on rs's current row into the bill: partner, address, discount.
  void UpdateCtrlByRs(Recordset* rs);
  // The contact fields of the bill's customer / vendor from the partner tables.
  void FillCustomerFields();
  void FillVenderFields(ControlItems* items);
  void SetOwnerTable(const QString& table) override { msOwnerTable = table; }
  bool DeleteBill() override;
  void NewBillShown() override;
  // A new bill from a member's page names the member; the member's discount comes with it only
  // in the members' own module.
  void NewMemberBillShown();
  // The header panel's events (connected for each new panel).
  void HeaderPickConnect();
  void mCtrlItems_Click(ControlItem* item);
  void mCtrlItems_GotFocus(ControlItem* item);
  void mCtrlItems_Spin(ControlItem* item, int direction);
  QString msCurField;    // the header field a picker or the header date picker serves
  QString msOwnerTable;  // the table of the record whose page opened the window
  bool headerComboClick(ControlItem* item);
  bool headerButtonClick(ControlItem* item);
  void headerDiscountStep(ControlItem* item, const QString& table);
  // False when the user keeps the customer of a bill that takes lines from source bills;
  // otherwise those lines are gone.
  bool customerChangeAllowed(const QString& name);
  void openHeaderDatePicker(ControlItem* item);
  void headerDatePicked(const QDate& date);
  // The panel's 日期 (field BillDate) is the bill date: a date it takes goes to the date box
  // at the top, whose change numbers a new bill anew, and a date picked at the top shows in it.
  void headerBillDateChanged(ControlItem* item);
  void showBillDateInPanel(const QDate& date);

  // ---- Line toolbar, attachments, goods picture (linebar: dlgOrderLineBar.cpp) --------------
  // Called once the grids are prepared by the set-up.
  void LineBarSetUp();
  // (helpers of this section below this line)
  // A button or drop-down entry of the line toolbar, by key (without case).
  void tbrProp_ButtonClick(const QString& key);
  void tbrProp_ButtonMenuClick(const QString& key);
  // A button of the attachment toolbar, always on the bill's attachment list.
  void tbrPropEx_ButtonClick(const QString& key);
  // Shows the pictures of the goods of every line (mode 1) or of the current line (others).
  void ProcSeeImg(qint32 mode);
  // The goods items ProcSeeImg shows: their IDs in line order, each once.
  QList<qint32> SeeImgIds(qint32 mode) const;
  // The bill's attachment table ("<header table>FJ"); "" when the data file has none.
  QString AttachTable() const;
  // Lists the attachments of the bill shown (empty for a bill not saved yet).
  void LineBarShowAttachments();
  class QListWidget* lstProp = nullptr;
  qint32 mlAttGroupID = 0;     // the bill whose attachments are listed and added to
  QObject* lineImport_ = nullptr;  // takes the goods lines of the import window

  // ---- Reference commands and batch numbers (refs: dlgOrderRefs.cpp) ------------------------
  // Called once the grids are prepared by the set-up.
  void RefsSetUp();
  // (helpers of this section below this line)
  // True for the kinds that take lines from source bills (the reference picker asks it too).
  bool IsExistRelOrder() const;
  // Opens the reference picker on source bills of relType (0: the kind's default source) once
  // the header's partner fields are filled; relType comes back as the type the picker got.
  void ProcRelOrder(qint32& relType);
  // A button or drop-down entry of tbrRelOper, by its key.
  void tbrRelOper_ButtonClick(QAction* button);
  void tbrRelOper_ButtonMenuClick(QAction* item);
  // The reference picker's insert operations: the source bills of its selected rows (cells
  // "Code", "OrderType"), or one source bill (one line of it with sCLCode and lID), into this
  // bill, which is changed when lines came; the fee lines of the application lines of a source
  // bill. A reference refused with a message (taken twice) counts as handed over.
  bool InsertRelOrderInfo(FlexGrid* grdSrc) override;
  bool InsertMtlByRelOrder(const QString& sCode, qint32 orderType, const QString& sCLCode = {},
                           qint32 lID = 0) override;
  bool InsertFeeBySQD(const QString& sCode, qint32 orderType) override;
  // Numbers every goods line with the kind's next batch numbers ("自动生成唯一码"); the save
  // takes the numbers again in its transaction.
  void ProcAutoPiHao();
  void refsLinesChanged(int rowsBefore);

  // ---- Menu and command-bar commands, line-grid context menu (menus: dlgOrderMenus.cpp) -----
  // Called once the grids are prepared by the set-up.
  void MenusSetUp();
  // (helpers of this section below this line)
  // Command numbers the context menus, the pop-up bar and the keys raise. The fee-line menus'
  // "增加" has a number of its own: 11 is the return of a consumption row.
  enum MenuCmd : int {
    kCmdFeeAdd = 16,
    kCmdReturnXF = 11,
    kCmdDelMtl = 1062,
  };
  // One item of a context menu: its command, caption, a separator above it, shown or hidden.
  struct PopupItem {
    int id = 0;
    QString caption;
    bool beginGroup = false;
    bool visible = true;
  };
  // The menu kind a right click in the line grid opens, by the rights item the window was
  // opened with, the line grid type, the page type and the bill kind.
  static qint32 LinePopupKind(qint32 msgID, qint32 gridTypeC, qint32 propType, qint32 orderType);
  // The items of a menu kind. Kind 6 reads the current row (`hasLine` false: the cursor is
  // above the first line, and no menu is shown: `show` false) and its goods line (may be null).
  static QList<PopupItem> PopupItems(qint32 kind, qint32 propType, qint32 orderType, bool noBOM, bool hasLine,
                                     const clsMtl* line, bool* show);
  // Builds the menu of the kind, lets the update step hide its items, and shows it at the
  // mouse; the menu shown (the one before it is closed), or nullptr when none.
  QMenu* ShowPopupMenu(qint32 kind);
  // Hides an item that does not apply to the current line (return of a consumption row,
  // deletion of a saved consumption row).
  void CmdBarsUpdate(QAction* item);
  // Carries out a command of a menu, the pop-up bar or a key; caption: the chosen item's.
  void CmdBarsExecute(int cmdId, const QString& caption = {});
  // A drop-down entry of a main toolbar button, by its key in any case.
  void MenusButtonMenuClick(const QString& key);
  // The quantity of the current line, asked for and applied to the line, its row and totals.
  void ProcChangeAmount();
  // The administrator chooses the line grid's secret columns.
  void SetCryptFields();
  QPointer<QMenu> mPopup;
  qint32 mlNoBOM = 1;  // this build hides the bill-of-materials item
 private:
  void menusGridSettings(FlexGrid* grid, qint32 gridType, FlexGrid* sum);
  void menusStockCount(int cmdId);
  void menusPrintAfterSave();
  void menusSortByCode();
  clsMtlPtr menusCurrentLine(int* row = nullptr) const;
 public:

  // ---- Quick entry and scanning (scan: dlgOrderScan.cpp) -------------------------------------
  // Called once the grids are prepared by the set-up.
  void ScanSetUp();
  // (helpers of this section below this line)
  // The panel's two pages, one shown at a time: 0 bar codes, 1 manual entry (object name
  // "frameInput", index in the property "Index"); the manual page's own boxes and button.
  std::array<QGroupBox*, 2> frameInputPage{};
  QLineEdit* txtAmount = nullptr;
  QLineEdit* txtPrice = nullptr;
  QPushButton* cmdBrow = nullptr;
  // The scanning rules of this window (mMtl, the location label, the entries).
  std::unique_ptr<mdlJxc::OrderScan> mScan;
  void optInputMode_Click(int index);
  void cmbSep_Click();
  void cmbUnit_GotFocus();
  void cmdBrow_Click();
  // Enter in the panel's boxes.
  void txtBarCode_Enter();
  void txtCLCode_Enter();
  void txtAmount_Enter();
  void txtPrice_Enter();
  // One line from the manual boxes; the code box is emptied and focused after it.
  void InsertMtlByInput();
  // "导入卡号": the import window for a file of scanned bar codes, which hands its rows back to
  // GridImpMtlByBarCode. While the rows go in the window takes no input.
  void ProcImpBarCodeList();
  void GridImpMtlByBarCode(FlexGrid* source);
  bool mbScanImporting = false;
  QObject* scanImport_ = nullptr;  // the import window's target for scanned codes
  QObject* scanKeys_ = nullptr;    // the key filter of the bar-code box and the unit list

  // ---- Bill printing (print: dlgOrderPrint.cpp) ---------------------------------------------
  // Called once the grids are prepared by the set-up.
  void PrintSetUp();
  // (helpers of this section below this line)
  // "打印尺码": the trade and stock bills print their lines with the size quantities.
  QCheckBox* chkPrintCM = nullptr;
  // The report parameters of the last print.
  QVariantMap mParmDict;
  // The template chosen in cmbFile is the one printed; a choice of the user is remembered for
  // the kind.
  void cmbFile_Click();
  // The bill's lines with the quantities of the line grid's size columns as M1, M2, ...; null
  // when they could not be built (written to the error log).
  std::shared_ptr<Recordset> GetSubRsEx();
  // After a print: FlagE = 1 on the stored bill, then in the window; a failed update leaves
  // both as they were and tells the user.
  void printMarkExecuted();

  // ---- Venue mode (the venue layer's controller, src/venue/VenueMode*.cpp) ------------------
  // Puts the window in venue mode for the unit and the venue bill kind (before it is shown):
  // the mode made by mdlJxc::VenueModeFactory() takes the window's venue paths.
  void InitEx(const std::shared_ptr<clsHotel>& hotel, qint32 orderType, qint32 modal, qint32 objID,
              const QString& msg);
  void SetKDModal(qint32 lType);
  bool IsCanJZ();
  void InsertMtlEx(const QString& code, const QString& name, const QVariant& param);
  // A technician (with his place in the rota) or a room the record window picked for this window.
  void InsertMtlEx(const QString& code, const QString& name, const QString& orderNo) override;
  void InsertMtlEx(const QString& code, const QString& name) override;
  void HotelAddYJ(const QString& billCode);
  // The venue mode of a window opened with InitEx (null otherwise).
  mdlJxc::IVenueMode* Venue() const { return venue_.get(); }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void buildWidgets();
  void readOptions();
  void saveOptions();
  // What a close keeps for the next window: position, column widths, splitters, options.
  void saveWindowState();
  QString positionSuffix() const;
  QLineEdit* textBox(mdlJxc::OrderText box) const;
  QLabel* labelOf(mdlJxc::OrderLabel label) const;
  QToolBar* barOf(mdlJxc::OrderToolbar bar) const;
  void runCommand(int cmdId);
  // The window the bill goes back to: the one given, else the nearest owner window.
  IBillOwner* ownerWindow() const;
  void chkFZUnit_Click();
  void chkShowFZInPut_Click();
  // The entry bar's row of the line area: its height while 辅助输入 is ticked, taken from the
  // lines' room, and the line grid's least height for several lines then; none otherwise.
  void FitEntryBar();

  std::unique_ptr<mdlJxc::OrderModel> model_;
  std::unique_ptr<ControlItems> items_;
  std::unique_ptr<mdlJxc::IVenueMode> venue_;
  FlexGrid* grdPage_ = nullptr;
  FlexGrid* grdSum_ = nullptr;
  FlexGrid* grdDetail_ = nullptr;
  FlexGrid* grdLeft_ = nullptr;
  QWidget* progress_ = nullptr;
  QElapsedTimer progressPainted_;  // when the progress bar last painted a step
  std::map<mdlJxc::OrderLabel, int> labelColor_;
  // The edit cycle: inside the validate step; the row and line as they were when the date
  // picker opened.
  bool inValidate_ = false;
  int editRow_ = -1;
  int editCol_ = -1;
  QVariant editOldLine_;
  QList<QString> editOldRow_;
};
