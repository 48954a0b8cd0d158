#pragma once
// The record input dialog: adds, edits, copy-adds, approves or shows one record of any table
// that has a DBTblList row, through a field panel laid out from that table's DBTblField rows.
//
// An opener creates it, optionally calls SetDbAdo, then Init (or InitEx for a tree of type
// lists) and the setters, shows it modally and reads mRet (1 a record was saved, 2 cancelled or
// nothing saved) before destroying it. The dialog builds itself when it is first shown
// (Form_Load). While it is open, pickers call back into it (SetControlText, SetSelGroup ...).
//
// The dialog's procedures are spread over several files by concern; the state below is shared
// by all of them under the names the record procedures use. Pages of the dialog that belong to
// other subsystems (child rows, approval) and the after-save rules are reached through
// dlgInputExServices.h; until they are installed they do nothing.
#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <array>
#include <memory>

#include "fields/ControlItems.h"
#include "fields/mdlFieldClick.h"
#include "fields/mdlRecordMerge.h"
#include "grid/IRelOrderTarget.h"
#include "grid/clsMtl.h"
#include "platform/db/Recordset.h"
#include "objects/dlgTree.h"
#include "objects/mdlObjectAddEdit.h"

class DataLink;
class DTPicker;
class FlexGrid;
class IRecordPages;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;
class QSplitter;
class QTabWidget;
class QTextEdit;
class QToolBar;
class QTreeWidget;

// A record window in pick mode hands a picked group back through it.
class ISelGroupReceiver {
 public:
  virtual ~ISelGroupReceiver() = default;
  virtual void SetSelGroup(qint32 lID, const QString& sText, const QString& strTalbe) = 0;
};

class dlgInputEx : public QDialog,
                   public IRecordDialog,
                   public IFieldPanelHost,
                   public IFieldRecordHost,
                   public IControlTextReceiver,
                   public ISelGroupReceiver,
                   public IRelOrderTarget {
  Q_OBJECT

 public:
  explicit dlgInputEx(QWidget* parent = nullptr);
  ~dlgInputEx() override;

  // ======================================================================================
  // Public variables (the opener and the pickers read and write them).
  // ======================================================================================
  qint32 mRet = 2;  // 1 a record was saved; 2 cancelled or nothing saved
  QString mstrChineseName;
  QString mstrDBName;
  qint32 mlngGridTypeG = 0;  // grid type handed to the owner-object pickers
  qint32 mlngGridType = 0;   // the DBTblList row that describes the form
  qint32 mlngGridTypeC = 0;  // grid type of the child-row page; 0 = none
  QString mstrTableSub;
  QString mstrTableSubView;
  QString mstrTableRel;  // relation table of the child rows
  RecordsetPtr mAdoRs;   // the record being edited (a copy of the opener's recordset)
  // The stored record as this dialog read it (or last wrote it), by lowered column name: a save
  // writes only the fields changed since, and refuses a field another user changed as well.
  mdlRecordMerge::ReadRecord mReadRow;
  RecordsetPtr mAdoRsSub;
  qint32 mlngSoftID = 0;
  QString mstrFileName;  // file chosen for an upload field, saved with the record

  // ======================================================================================
  // Members in interface order.
  // ======================================================================================
  void Init(qint32 lngOperType, qint32 lngGridType, qint32 lParentID, FlexGrid* Grid, RecordsetPtr rs,
            const QString& strObjDetail, Recordset* rsParent, const QString& strTableGroup,
            qint32 lMsgID) override;
  void SetAddToState(qint32 lNeedAuth);
  void SetNeedAuth(qint32 lNeedAuth) override;
  void SetShowSelObj(qint32 lShowSelObj) override;
  void SetSub(Recordset* rsSub, const QString& strTalbeSub, qint32 lGridTypeC, const QString& strTableRel,
              const QString& strDateCode, qint32 lngShowNav);
  void SetPID(qint32 lParentID) override;
  void SetRelID(qint32 lngRelID) override;
  void SetObjID(qint32 lngObjID) override;
  qint32 GetMsgID() const override { return mlngMsgID; }
  // The record's attachment folder: mstrParentPath, "\" and the owner row's Code; the folder
  // alone without an owner row.
  QString GetRelPath() const override;
  QString& UploadFileName() override { return mstrFileName; }
  // A goods item picked in the goods window into the panel's goods fields.
  void SetMtl(const clsMtl& tMtl);
  void InitEx(qint32 lngOperType, qint32 lngGridType, qint32 lParentID, QTreeWidget* trvView, RecordsetPtr rs,
              qint32 lMsgID);
  void SetDbAdo(DataLink* db) override;
  void SetCaptionFlag(const QVariant& strCaptionFlag);
  // False (with a warning) when the record needs an approval flow the user may not start.
  bool IsHasStartFlow();
  // (16 IsValidHTFK, 17 IsValidCrm: checks section below.)
  // Recomputations of the equipment rows after page edits (the page service).
  void CalcProp(FlexGrid* grdPage, ControlItems* ctrls);
  // (19 GridCalcField: checks section; 20 SetControlText, 21 SetSelGroup, 22 UpdateObjectState:
  // transfer section.)
  void InsertMtl(const clsMtlPtr& tMtl, bool bAddRow);
  RecordsetPtr GetSubRs2(Recordset* rsMain);
  // The rows picked in the related-record picker become child rows of the page grid.
  bool InsertRelOrderInfo(FlexGrid* grdSrc) override;
  void InsertSBBarCodeEx(const QString& sBarCode, double dAmount);
  void LoadAuthStep(FlexGrid* Grid);
  // Recomputes one asset-movement row of a page grid (the page service).
  void CalcEquipAmount(FlexGrid* grid, int row);
  // The approval page's decision (the page service).
  void SaveAuthInfo();
  // A record dialog of the page's child table (the page service).
  void ProcProp(qint32 operType);

  // IRecordDialog
  QDialog* Dialog() override { return this; }
  qint32 Ret() const override { return mRet; }
  // IFieldPanelHost
  QTextEdit* txtRemark(int index) override;
  FlexGrid* GridMain(int index) override;

  // ---- checks and field rules (inp-rules) ----
  // Contract payment checks before a save.
  QVariant IsValidHTFK();
  // The duplicate check over mstrFieldList; lForce 1 refuses duplicates, other values ask.
  bool IsValidCrm(ControlItems* ctrls, const QString& strTableName, qint32 lForce);
  // Commission fields from the page grid's TCField / TCType / TCJE columns.
  void GridCalcField(ControlItems* ctrls, FlexGrid* Grid);


  // ---- record transfer rules, page rows, picker callbacks (inp-fields) ----
  // A picker hands a picked record (Code, Name, ID) back to the dialog.
  void SetControlText(const QString& key, const QString& sText, qint32 lID) override;
  // A record window in pick mode hands back a picked group or user.
  void SetSelGroup(qint32 lID, const QString& sText, const QString& strTalbe) override;
  QVariant UpdateObjectState(const QString& TableName, qint32 lID, RecordsetPtr& rs);
  // The page's date editor over a date cell: placed on the cell, set to its date, the cell's
  // text kept for Esc, shown and focused. The page grid's start-edit handler calls it.
  void StartPageDateEdit(qint32 row, qint32 col);
  // The page totals into the panel's total fields.
  void CalcPageTotals();
  // One page row from a record of the related table (on stock-taking pages counted `amount`).
  void InsertSBFromRs(Recordset* rs, QVariant& amount);
  // The goods line of the page's current row follows its cells.
  void RefreshPageLine();
  // A picked user appended to the user-list cell of the page (mode 1), the next approvers (2)
  // or the approver cell of the approval-step grid (3).
  void AddUserToList(qint32 mode, const QString& code, const QString& name);
  // The user picker, several picks allowed, each picked user going to AddUserToList(mode).
  void SelUsersInto(qint32 mode);
  // The page cell the floating date picker edits (-1: none).
  qint32 mlngEditRow = 0;
  qint32 mlngEditCol = 0;
  qint32& mlngDateRow = mlngEditRow;
  qint32& mlngDateCol = mlngEditCol;


  // ---- the dialog's own procedures and events ----
  // The save path: checks, codes, the record written with its later steps in one transaction,
  // the caller's grid refreshed. hide: hide the dialog after a completed save. True when the
  // record was saved (or needed no save).
  bool ProcSave(bool hide);
  // Fills the code fields of a new record; answers the new BillCode ("" when none).
  QString SetAutoCode();
  // Re-reads the saved row (by mlngID) into mAdoRs and the caller's grid row (0: its current row).
  void SaveData(qint32& row);
  // Both names are used by the record procedures for the same step.
  QString FillNextCodes() { return SetAutoCode(); }
  // The panel to the record (bLoad false) or the record to the panel (true).
  bool SerialControls(bool bLoad, qint32 lngOperType);
  void CancelInput();

  void Form_Load();
  void Form_Unload();
  // The close question; true lets the close go on.
  bool Form_QueryUnload();
  void elcMainLayout();
  void elcTopLayout();
  void CmdBarsExecute(qint32 id);
  void tbrTop_ButtonClick(const QString& key);
  void tbrTop_ButtonMenuClick(const QString& key);
  void chkCheckCode_Click();
  void cmbAuthResult_Click();
  void cmbFile_Click();
  void cmbFlow_Click();
  void cmdAddLike_Click();
  void cmdReadCard_Click();
  void cmdSelAuth_Click();
  void cmdSelObj_Click();
  void dtPickMain_Change();
  void dtPickMain_KeyDown(int KeyCode, int Shift);
  void dtPickMain_LostFocus();
  // A double click on a picture field chooses the photo or picture the record keeps.
  void ChoosePicture(ControlItem* item);

  // The action of a tbrTop / tbrProp button by key (nullptr when none).
  QAction* TopButton(const QString& key) const;
  QAction* PropButton(const QString& key) const;
  // The record is shown for reading only.
  bool IsViewOnly() const { return mlngObjID == -3; }

  // ======================================================================================
  // State shared by the dialog's procedures, its pages and its tests.
  // ======================================================================================
  qint32 mlngOperType = 0;  // RecordOperType
  QPointer<FlexGrid> mGrid;  // the caller's list grid
  QPointer<FlexGrid>& mgrdCaller = mGrid;
  QPointer<QTreeWidget> mtrvView;
  bool mbTreeView = false;  // opened through InitEx: no caller grid row is written
  qint32 mlngObjID = 0;     // owner record; -3 view only, -1/-2 no owner chosen yet
  qint32 mlngGroupID = 0;
  QString mstrObjDetail;
  RecordsetPtr mrsParent;  // the owner record
  QString mstrTableGroup;
  qint32 mlngMsgID = 0;
  qint32 mlngNeedAuth = 0;
  qint32 mlngAuthing = 0;  // 1: an approver signs the record's next step
  qint32& mlngAuthMode = mlngAuthing;
  qint32 mlngRecordID = 0;   // the record's ID on the approval page; 0 until stored
  QString mstrAuthResult;    // the record's AuthResult as loaded
  qint32 mlngNoFlowRight = 0;
  qint32 mlngFlowID = 0;
  qint32 mlngPID = 0;
  qint32 mlngRelID = 0;
  qint32 mlngShowSelObjArg = 0;
  qint32 mlngShowSelObj = 0;
  // The field the floating date picker serves, or that the owner pick fills ("objid").
  QString mstrSelField;
  // The field a picker's choice goes to (set when a field's button is pressed); empty: a pick
  // becomes a page row.
  QString mstrPickField;
  QString mstrCaptionFlag;
  DataLink* mDbAdo = nullptr;
  qint32 mlngAddToState = 0;
  // The key of the field or page column a picker's answer goes to (lower case for page cells).
  QString& mstrCurField = mstrPickField;
  // Where a picked user goes: 3 the approval-step grid's approver cell, 2 the next-approver
  // list, 1 a user-list cell, 0 the field.
  qint32 mlngSelUserMode = 0;
  qint32& mlngUserListMode = mlngSelUserMode;
  qint16 mintGridMainIndex = 0;
  bool mbElcInit = false;  // field rules run only once the layout has come up
  bool mbShowNav = true;
  bool mbSaving = false;   // saved without continuous adding: a second save writes nothing
  bool mbChanged = false;
  bool mbCancel = false;
  qint32 mlngID = 0;  // ID of the record shown
  QString mstrBillMan;
  QString mstrAuthMan;
  qint32 mlngJYDone = 0;  // the inspection state has changed away from "在检"
  qint32 mlngCheckFlag = 0;
  qint32 mlngFlagE = 0;
  QVariantMap mdicParms;

  // From the DBTblList row.
  QString mstrTableName;
  QString mstrCaption;
  QString mstrParentPath;
  QString mstrRptFileName;
  bool mbAutoCode = false;
  bool& mblnAutoCode = mbAutoCode;
  QString mstrPreCode;
  QString mstrDateField;
  QString mstrFormat;
  QString& mstrCodeFormat = mstrFormat;
  QString mstrTableView;
  QString mstrDateCode;
  QString mstrTGField;
  QString mstrRelField = QStringLiteral("PID");
  qint32 mlngPropType = 0;
  qint32 mlngShowExec = 0;
  QString mstrTableMain;
  QString mstrFieldListCalc;
  QString mstrFuncList;
  // Options and field lists.
  qint32 mlngCheckCode = 1;
  QString mstrFieldList;
  QString mstrFieldCrypt;
  QString mstrFieldStrict;

  // The field panel; none when the table has no layout.
  ControlItems* mCtrlItems = nullptr;
  // Pages and approval of other subsystems (a do-nothing service until one is installed).
  std::unique_ptr<IRecordPages> mPages;

  // ======================================================================================
  // Controls.
  // ======================================================================================
  QToolBar* tbrTop = nullptr;
  QComboBox* cmbFile = nullptr;
  QLabel* lblFlag = nullptr;
  QLabel* lblExec = nullptr;
  QCheckBox* chkAddType = nullptr;
  QCheckBox* chkCheckCode = nullptr;
  QPushButton* cmdAddLike = nullptr;
  QPushButton* cmdSelObj = nullptr;
  QPushButton* cmdReadCard = nullptr;
  QTextEdit* txtDetail = nullptr;
  QWidget* FrameParent = nullptr;  // holds the field panel's controls
  QScrollBar* VScrollFrame = nullptr;
  std::array<QTextEdit*, 3> txtRemarkBoxes{};
  std::array<FlexGrid*, 3> GridMainGrids{};
  DTPicker* dtPickMain = nullptr;  // floats over a date field shown as text
  DTPicker* dtPick = nullptr;      // edits a date cell of the page grid
  QTabWidget* TabProp = nullptr;
  // Page 0 "相关属性".
  QToolBar* tbrProp = nullptr;
  QLabel* lblTXM = nullptr;
  QLineEdit* txtBarCode = nullptr;
  FlexGrid* grdPage = nullptr;
  // Page 1 "审批流程".
  QLabel* lblFlow = nullptr;
  QComboBox* cmbFlow = nullptr;
  QLabel* lblFlowInfo = nullptr;
  FlexGrid* grdAuthStep = nullptr;
  QLabel* lblAuthed = nullptr;
  FlexGrid* grdAuth = nullptr;
  QFrame* frameAuth = nullptr;
  QLabel* lblAuthResult = nullptr;
  QComboBox* cmbAuthResult = nullptr;
  QLabel* lblAuthsug = nullptr;
  QComboBox* cmbAuthNote = nullptr;
  QLabel* lblAuthManList = nullptr;
  QLineEdit* txtAuthManList = nullptr;
  QLabel* lblAuthManListNext = nullptr;
  QLineEdit* txtNextAuthManList = nullptr;
  QPushButton* cmdSelAuth = nullptr;
  QLabel* lblAuthing = nullptr;
  QLabel* lblAuthStatus = nullptr;
  QLabel* lblStepNo = nullptr;
  // Menus.
  QMenu* mnuEdit = nullptr;
  QAction* mnuEditCut = nullptr;
  QAction* mnuEditCopy = nullptr;
  QAction* mnuEditPaste = nullptr;
  // Layout: the whole dialog; the top area over the page area; the left column beside the
  // field area; the flow-choice row; the page area.
  QWidget* elcMain = nullptr;
  QSplitter* elcTop = nullptr;
  QSplitter* elcTopCols = nullptr;
  QWidget* elcRight = nullptr;
  QWidget* elcProp = nullptr;
  QWidget* optionsRow = nullptr;  // the options and buttons row under the toolbar

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void InitCommon(qint32 lngOperType, qint32 lngGridType, qint32 lParentID, const RecordsetPtr& rs, qint32 lMsgID);

  // ---- building (Ui) ----
  void BuildUi();
  void BuildToolbars();
  void BuildPages();
  void ConnectUi();
  void ConnectPageGrids();

  // ---- building from the configuration ----
  void InitDynamicControl();
  void LoadRptFileList();
  void InitBarsAndOptions();
  void SetControlState();
  // Reads the DBTblList columns into the state; false when the row is missing.
  bool ReadTableDefinition();
  void ApplyCaption();
  void ApplyScrollBar();
  void ShowSelObjButton();

  // ---- saving ----
  bool SaveChecks();
  void ReplaceTakenCodes(bool& stop);
  bool ClaimCodes(DataLink* db, QStringList& notices, QString& why);
  bool WriteRecord(QString& why, QStringList& notices);
  bool WriteLaterSteps(QString& why);
  void SaveCompleted(bool hide);
  // Panel texts longer than their columns: the first such field's message, "" when none fit.
  QString OverlongFieldText() const;
  QString NewCode(const QString& field, const QString& format) const;
  bool IsNewRecord(qint32 oper) const {
    return oper == RecordOperType::Add || oper == RecordOperType::CopyAdd;
  }
  void ConnectPanel();
  DataLink* RecordDb() const;

  QString mstrSaveError;  // why the record could not be written
  // Codes the numbering handed to this dialog (field, code): on the server each is held for
  // the dialog until it closes, then let go so that an unused one is handed out again.
  mutable QList<QPair<QString, QString>> heldCodes_;
  void ReleaseHeldCodes();
  QHash<QString, QString> picFiles_;  // picture field -> chosen file, saved with the record
  bool loaded_ = false;
  bool unloaded_ = false;

  // ---- private: checks and field rules (inp-rules) ----
  bool CheckEditRight();
  bool CheckSaveRules();
  void mCtrlItems_Change(ControlItem* item);
  void mCtrlItems_Click(ControlItem* item);
  void mCtrlItems_KeyPress(ControlItem* item, FieldKeyPressArgs& args);
  void mCtrlItems_Validate(ControlItem* item, FieldCancelArgs& args);
  void mCtrlItems_GotFocus(ControlItem* item);
  void mCtrlItems_KeyUp(ControlItem* item, FieldKeyArgs& args);
  // Click rules by control type; true when the click changed the record.
  bool ClickComboRule(ControlItem* item, const QString& key);
  bool ClickCheckRule(ControlItem* item, const QString& key);
  bool ClickButtonRule(ControlItem* item, const QString& key);
  bool ClickTreeRule(ControlItem* item, const QString& key);
  // Enter in a field: its rule, the move to the next field and the form formulas.
  void EnterRules(ControlItem* item, const QString& key, FieldKeyPressArgs& args);
  // The floating date picker over a date field shown as text, showing its date.
  void ShowDatePickerOver(ControlItem* item, const QString& key);
  // A sub-contract stays within the cost budget of its category.
  bool IsValidSubContract();

  // ---- private: transfer rules, page rows, pickers (inp-fields) ----
  void InitSerialControl(Recordset* rs);
  void LoadGroupList(ControlItem* item);
  void LoadPwdControl(Recordset* rs);
  void SaveSerialControl(Recordset* rs);
  bool PreLoadSerialControl();
  void AddPageRowByID(const QString& key, const QString& sText, qint32 lID);
  qint32 RefreshCallerGridRow(qint32 lngOperType, FlexGrid* grid);
  void PrepareNextCodes(qint32 lngOperType);
  void dtPick_Change();
  void dtPick_KeyDown(int KeyCode, int Shift);
  void dtPick_LostFocus();
  void txtRemark_KeyDown(int Index, int& KeyCode, int Shift);
  void txtRemark_KeyPress(int Index, int& KeyAscii);
  void txtRemark_MouseDown(int Index, int Button, int Shift, int X, int Y);
  void mnuEditCopy_Click();
  void VScrollFrame_Change();
  qint32 mlngScrollValue = 0;
  // A picked owner record and the fields it fills.
  void PickOwner(qint32 lID);
  // Remark boxes of a user without the edit right take nothing from the clipboard or a drop.
  bool RemarkLocked() const;
  void GuardRemarkBoxes();
  void ShowRemarkMenu(QWidget* box, int x, int y);


  // ---- private: end of shared sections ----
};

namespace mdlDoc {
// Makes the record operations (ObjectAddEdit and the rest) open this dialog.
void RegisterRecordInputDialog();
}  // namespace mdlDoc
