// The record input dialog's calling contract: Init / InitEx and the setters store what the
// opener passes (the dialog builds itself when it loads), the owner and goods callbacks, the
// approval-flow test, and the wiring of its controls to their handlers.
#include "input/dlgInputEx.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "input/dlgInputExServices.h"
#include "input/mdlInputFields.h"
#include "system/SysGlobals.h"

namespace {

const QString kInputExSource = QStringLiteral("dlgInputEx");

// The child page that some grid types bring with them before the table's row is read.
struct InputExPreset {
  qint32 gridType;
  qint32 propType;  // -1: unchanged
  // Null means the grid type has no preset child table: Init then makes no SetSub call and the
  // three columns after this one are not read.
  const char* tableSub;
  qint32 gridTypeC;
  const char* relTable;
  const char* dateCode;
};

// Init scans the whole table, and the grid types are distinct, so at most one row applies. A grid
// type without a row gets property type 0 and no child table.
constexpr InputExPreset kInputExPresets[] = {
    {4051, 6, nullptr, 0, nullptr, nullptr},
    {4082, 6, nullptr, 0, nullptr, nullptr},
    {4054, 7, nullptr, 0, nullptr, nullptr},
    {6003, 6, nullptr, 0, nullptr, nullptr},
    {6028, 6, nullptr, 0, nullptr, nullptr},
    {6022, -1, "Equip_JYJLD", 6023, "v_Equip_JYJH", "DateN"},
    {6026, 6, "Equip_SYD", 6028, "v_EquipMent", "BookInDate"},
    {6027, 6, "Equip_IOD", 6028, "v_EquipMent", "BookInDate"},
    {6073, 6, "Equip_IOD", 6028, "v_EquipMent", "BookInDate"},
    {6053, 6, "Equip_DBD", 6028, "v_EquipMent", "BookInDate"},
};

// Gives the dialog a cursor of its own, placed on the first row, so that moving it does not
// disturb the opener's position. Null gives null, and an empty recordset is returned without a
// MoveFirst.
RecordsetPtr InputExCopy(Recordset* rs) {
  if (!rs) return nullptr;
  RecordsetPtr copy = rs->Clone();
  if (copy && copy->RecordCount() > 0) copy->MoveFirst();
  return copy;
}

}  // namespace

dlgInputEx::dlgInputEx(QWidget* parent) : QDialog(parent) {
  // The widgets must exist before ConnectUi, which dereferences them. The page service may come
  // last because the handlers look at mPages when an event arrives, not when they are connected.
  BuildUi();
  ConnectUi();
  mPages = mdlDoc::NewRecordPages();
}

dlgInputEx::~dlgInputEx() {
  // A dialog that was never loaded has nothing to unload, and one already unloaded must not run
  // its unload steps twice.
  if (loaded_ && !unloaded_) Form_Unload();
  // The panel's controls live in FrameParent; let the panel go first so it never outlives them.
  delete mCtrlItems;
  mCtrlItems = nullptr;
}

void dlgInputEx::Init(qint32 lngOperType, qint32 lngGridType, qint32 lParentID, FlexGrid* Grid,
                      RecordsetPtr rs, const QString& strObjDetail, Recordset* rsParent,
                      const QString& strTableGroup, qint32 lMsgID) {
  // Has to come first: it replaces mAdoRs, which the RelID and approval tests below read, and sets
  // mbShowNav, which a preset may then change. For the same reason the opener calls the setters
  // after Init.
  InitCommon(lngOperType, lngGridType, lParentID, rs, lMsgID);
  mstrObjDetail = strObjDetail;
  mrsParent = InputExCopy(rsParent);
  mGrid = Grid;
  mstrTableGroup = strTableGroup;
  // The starting value for grid types without a preset, and for a preset row whose propType is -1.
  // Grid type 6022, for example, gets its child table but keeps 0 here.
  mlngPropType = 0;

  for (const InputExPreset& p : kInputExPresets) {
    if (p.gridType != lngGridType) continue;
    if (p.propType >= 0) mlngPropType = p.propType;
    // The last argument, 0, switches off the mbShowNav that InitCommon has just set. For 6026 the
    // result is table Equip_SYD, view v_Equip_SYD, child grid type 6028, relation table
    // v_EquipMent and date column BookInDate.
    if (p.tableSub)
      SetSub(nullptr, QString::fromLatin1(p.tableSub), p.gridTypeC, QString::fromLatin1(p.relTable),
             QString::fromLatin1(p.dateCode), 0);
  }
  // For these two grid types an edited record brings its own relation ID. In other cases mlngRelID
  // is left as it was, and a later SetRelID overrides either.
  if ((lngGridType == 6003 || lngGridType == 6028) && lngOperType == RecordOperType::Edit &&
      mdlInputFields::HasRow(mAdoRs.get()))
    mlngRelID = static_cast<qint32>(vb::Val(mAdoRs->Value(QStringLiteral("RelID"))));

  // Decides whether the user is signing a step or still has to start the flow. With 0,
  // IsHasStartFlow goes on to check the right to start one; with 1 it passes at once. Other
  // operation types do not touch mlngAuthing.
  if (lngOperType == RecordOperType::Approve) {
    mlngAuthing = 1;
    // An unreadable status counts as not yet submitted.
    if (!mdlInputFields::HasRow(mAdoRs.get()) || !mAdoRs->HasField(QStringLiteral("AuthStatus")) ||
        vb::CStr(mAdoRs->Value(QStringLiteral("AuthStatus"))) == QStringLiteral("未提交/未通过"))
      mlngAuthing = 0;
  }
}

// The argument plays no part: the call itself turns the flag on, even when 0 is passed.
void dlgInputEx::SetAddToState(qint32 lNeedAuth) {
  Q_UNUSED(lNeedAuth);
  mlngAddToState = 1;
}

void dlgInputEx::SetNeedAuth(qint32 lNeedAuth) { mlngNeedAuth = lNeedAuth; }

void dlgInputEx::SetShowSelObj(qint32 lShowSelObj) { mlngShowSelObjArg = lShowSelObj; }

// Describes the child-row page by names only; the recordset argument is not used. Init calls this
// for preset grid types, so an opener's own call after Init replaces all of these values together.
void dlgInputEx::SetSub(Recordset* rsSub, const QString& strTalbeSub, qint32 lGridTypeC,
                        const QString& strTableRel, const QString& strDateCode, qint32 lngShowNav) {
  Q_UNUSED(rsSub);
  mbShowNav = lngShowNav != 0;
  mlngGridTypeC = lGridTypeC;
  mstrTableSub = strTalbeSub;
  // The view name is always derived, so Equip_IOD gives v_Equip_IOD. An empty table name still
  // gives "v_", so test mstrTableSub, not the view, to learn whether there is a child table.
  mstrTableSubView = QStringLiteral("v_") + strTalbeSub;
  mstrTableRel = strTableRel;
  mstrDateCode = strDateCode;
}

// Call it after Init. Called earlier, mlngPID keeps the number, but the ParentID written into the
// record is skipped or lost, because InitCommon replaces mAdoRs.
void dlgInputEx::SetPID(qint32 lParentID) {
  mlngPID = lParentID;
  if (mdlInputFields::HasRow(mAdoRs.get())) mAdoRs->SetValue(QStringLiteral("ParentID"), lParentID);
}

void dlgInputEx::SetRelID(qint32 lngRelID) { mlngRelID = lngRelID; }

// Replaces the owner that InitCommon took from lParentID, while mlngGroupID keeps that first
// value. Passing -3 makes IsViewOnly true.
void dlgInputEx::SetObjID(qint32 lngObjID) { mlngObjID = lngObjID; }

QString dlgInputEx::GetRelPath() const {
  // Without an owner row no separator is added. With the folder Docs and an owner Code of A1 the
  // answer is Docs\A1.
  if (!mdlInputFields::HasRow(mrsParent.get())) return mstrParentPath;
  return mstrParentPath + QStringLiteral("\\") + vb::CStr(mrsParent->Value(QStringLiteral("Code")));
}

void dlgInputEx::SetMtl(const clsMtl& tMtl) {
  // The field panel is built after the constructor and some tables have no layout, so a pick
  // without a panel changes nothing.
  if (!mCtrlItems) return;
  // Pairs of panel field and goods key. Both JGAmount and Amount take the goods item's Amount, so
  // a panel holding both shows the same figure twice.
  const QPair<const char*, const char*> fields[] = {
      {"CLCode", "Code"}, {"CLName", "Name"},     {"Unit", "Unit"},
      {"XHType", "XHType"}, {"JGAmount", "Amount"}, {"Amount", "Amount"},
      {"ProductArea", "ProductArea"}, {"CostPrice", "CostPrice"},
  };
  for (const auto& [field, key] : fields) {
    // Each field is copied in a block of its own, and one that the panel does not contain is
    // passed over.
    ResumeNext([&] {
      if (ControlItem* item = mCtrlItems->GetItem(QString::fromLatin1(field)))
        item->SetText(tMtl.Field(QString::fromLatin1(key)));
    });
  }
}

void dlgInputEx::InitEx(qint32 lngOperType, qint32 lngGridType, qint32 lParentID, QTreeWidget* trvView,
                        RecordsetPtr rs, qint32 lMsgID) {
  // Unlike Init, a missing recordset is an error here, raised before any state has changed.
  if (!rs) RaiseError(VbErr::ObjectNotSet, QStringLiteral("Object variable not set"), kInputExSource);
  InitCommon(lngOperType, lngGridType, lParentID, rs, lMsgID);
  // The presets, the owner record and the caller's grid belong to Init and are not set on this
  // path; mbTreeView tells the save code that there is no caller grid row to write.
  mtrvView = trvView;
  mbTreeView = true;
}

// What Init and InitEx both keep and reset before the dialog loads.
void dlgInputEx::InitCommon(qint32 lngOperType, qint32 lngGridType, qint32 lParentID, const RecordsetPtr& rs,
                            qint32 lMsgID) {
  mlngOperType = lngOperType;
  mlngGridType = lngGridType;
  // The owner and the group start out equal; SetObjID can later move the owner alone.
  mlngObjID = lParentID;
  mlngGroupID = lParentID;
  mlngMsgID = lMsgID;
  // A null recordset leaves mAdoRs null, which is why readers ask HasRow before touching a column.
  mAdoRs = InputExCopy(rs.get());
  // Starts as cancelled, so an opener that reads mRet after a plain close sees that nothing was
  // saved.
  mRet = 2;
  // Stays false until the layout is up, so that filling the controls is not taken for a user's
  // change: the grid and picture handlers set mbChanged only when this is true.
  mbElcInit = false;
  mbSaving = false;
  mbShowNav = true;
  mlngSoftID = gSoftID;
}

// Only the pointer is stored, so the connection has to stay valid for as long as the dialog uses
// it.
void dlgInputEx::SetDbAdo(DataLink* db) { mDbAdo = db; }

void dlgInputEx::SetCaptionFlag(const QVariant& strCaptionFlag) { mstrCaptionFlag = vb::CStr(strCaptionFlag); }

bool dlgInputEx::IsHasStartFlow() {
  // A record that needs no approval, or whose next step is being signed, starts no flow, so
  // neither mlngFlowID nor the user's rights are looked at.
  if (mlngNeedAuth != 1 || mlngAuthing != 0) return true;
  // No page service counts as no flow. A result of 0 leads to the warning and a false answer, and
  // mlngNoFlowRight keeps the refusal for other procedures.
  mlngFlowID = mPages ? mPages->GetUserFlowID(gSys.UserName, mlngGridType) : 0;
  if (mlngFlowID != 0) return true;
  mlngNoFlowRight = 1;
  MsgBox(QStringLiteral("用户") + gSys.UserName + QStringLiteral("无发起流程权限，请联系管理员开通"), vbExclamation);
  return false;
}

void dlgInputEx::CalcProp(FlexGrid* page, ControlItems* ctrls) {
  QString why;
  // The service gets the dialog itself and works on its shared state. The same pattern serves the
  // forwarding methods below, which do nothing without a service.
  if (mPages) mPages->CalcProp(*this, page, ctrls, why);
}

void dlgInputEx::InsertMtl(const clsMtlPtr& tMtl, bool bAddRow) {
  if (mPages) mPages->InsertMtl(*this, tMtl, bAddRow);
}

// Callers must be ready for null, which is the answer when there is no service.
RecordsetPtr dlgInputEx::GetSubRs2(Recordset* rsMain) { return mPages ? mPages->GetSubRs2(*this, rsMain) : nullptr; }

bool dlgInputEx::InsertRelOrderInfo(FlexGrid* grdSrc) {
  return mPages ? mPages->InsertRelOrderInfo(*this, grdSrc) : false;
}

void dlgInputEx::InsertSBBarCodeEx(const QString& sBarCode, double dAmount) {
  if (mPages) mPages->InsertSBBarCodeEx(*this, sBarCode, dAmount);
}

void dlgInputEx::LoadAuthStep(FlexGrid* Grid) {
  if (mPages) mPages->LoadAuthStep(*this, Grid);
}

void dlgInputEx::CalcEquipAmount(FlexGrid* grid, int row) {
  if (mPages) mPages->CalcEquipAmount(*this, grid, row);
}

void dlgInputEx::SaveAuthInfo() {
  if (mPages) mPages->SaveAuthInfo(*this);
}

void dlgInputEx::ProcProp(qint32 operType) {
  if (mPages) mPages->ProcProp(*this, operType);
}

void dlgInputEx::tbrTop_ButtonMenuClick(const QString& key) {
  if (mPages) mPages->ButtonMenuClick(*this, key);
}

// ---- wiring ---------------------------------------------------------------------------------

void dlgInputEx::ConnectUi() {
  // The object name is the button's key, read when the button is pressed. Only actions present now
  // are wired, and a second call of ConnectUi would make each press run its handler twice.
  for (QAction* a : tbrTop->actions())
    connect(a, &QAction::triggered, this, [this, a] { tbrTop_ButtonClick(a->objectName()); });
  for (QAction* a : tbrProp->actions())
    connect(a, &QAction::triggered, this, [this, a] {
      if (mPages) mPages->ButtonClick(*this, QStringLiteral("tbrProp"), a->objectName());
    });
  // An entry of a drop-down menu has its own triggered signal, separate from its button's. One
  // menu level is followed; a submenu's entries would not be connected.
  for (QAction* a : tbrTop->actions())
    if (a->menu())
      for (QAction* m : a->menu()->actions())
        connect(m, &QAction::triggered, this, [this, m] { tbrTop_ButtonMenuClick(m->objectName()); });
  ConnectPageGrids();
  // The signals clicked here and activated below come from user action only. Setting the check box
  // or the combo boxes from code, as when a record is loaded, does not run these handlers.
  connect(chkCheckCode, &QCheckBox::clicked, this, [this] { chkCheckCode_Click(); });
  connect(cmbAuthResult, qOverload<int>(&QComboBox::activated), this, [this] { cmbAuthResult_Click(); });
  connect(cmbFile, qOverload<int>(&QComboBox::activated), this, [this] { cmbFile_Click(); });
  connect(cmbFlow, qOverload<int>(&QComboBox::activated), this, [this] { cmbFlow_Click(); });
  connect(cmdAddLike, &QPushButton::clicked, this, [this] { cmdAddLike_Click(); });
  connect(cmdReadCard, &QPushButton::clicked, this, [this] { cmdReadCard_Click(); });
  connect(cmdSelAuth, &QPushButton::clicked, this, [this] { cmdSelAuth_Click(); });
  connect(cmdSelObj, &QPushButton::clicked, this, [this] { cmdSelObj_Click(); });
  // Only a date the user picks reaches the field; placing the picker over a field writes none.
  connect(dtPickMain, &QDateTimeEdit::dateTimeChanged, this, [this] {
    // An open calendar popup takes the focus from the picker, so hasFocus alone would lose a date
    // chosen there. The calendar widget can be null when the popup is not enabled.
    const bool calendarOpen = dtPickMain->calendarWidget() && dtPickMain->calendarWidget()->isVisible();
    if (dtPickMain->isVisible() && (dtPickMain->hasFocus() || calendarOpen)) dtPickMain_Change();
  });
  // A typed date reaches the field also when the typing ends by leaving the picker.
  connect(dtPickMain, &DTPicker::DateTyped, this, [this] { dtPickMain_Change(); });
  connect(dtPick, &QDateTimeEdit::dateTimeChanged, this, [this] {
    // A hidden picker writes nothing, so code that moves it to another cell should set the date
    // before showing it; otherwise the new cell would get a write that the user did not make.
    if (dtPick->isVisible()) dtPick_Change();
  });
  connect(VScrollFrame, &QScrollBar::valueChanged, this, [this] { VScrollFrame_Change(); });
  connect(mnuEditCopy, &QAction::triggered, this, [this] { mnuEditCopy_Click(); });
  // eventFilter handles only objects registered with it: the two pickers and the remark boxes
  // here, and the picture fields in ConnectPanel.
  dtPickMain->installEventFilter(this);
  dtPick->installEventFilter(this);
  for (QTextEdit* box : txtRemarkBoxes) box->installEventFilter(this);
}

// The grids' events go to the page service, which owns what they do.
void dlgInputEx::ConnectPageGrids() {
  // The grid reads cancel after emitting, so the service's answer must arrive through the
  // reference. This needs a direct connection, the default within one thread. Without a service
  // cancel keeps the grid's own value.
  connect(grdPage, &FlexGrid::BeforeEdit, this, [this](int r, int c, bool& cancel) {
    if (mPages) mPages->PageBeforeEdit(*this, r, c, cancel);
  });
  connect(grdPage, &FlexGrid::StartEdit, this, [this](int r, int c, bool& cancel) {
    if (mPages) mPages->PageStartEdit(*this, r, c, cancel);
  });
  connect(grdPage, &FlexGrid::ValidateEdit, this, [this](int r, int c, bool& cancel) {
    if (mPages) mPages->PageValidateEdit(*this, r, c, cancel);
  });
  // An edited page cell is a change of the record, saved with it and asked about on closing.
  connect(grdPage, &FlexGrid::AfterEdit, this, [this] {
    if (mbElcInit) mbChanged = true;
  });
  connect(grdPage, &FlexGrid::BeforeUserResize, this, [this](int r, int c, bool& cancel) {
    if (mPages) mPages->PageBeforeUserResize(*this, r, c, cancel);
  });
  connect(grdPage, &FlexGrid::BeforeMouseDown, this,
          [this](int button, int shift, double x, double y, bool& cancel) {
            if (mPages) mPages->PageBeforeMouseDown(*this, button, shift, x, y, cancel);
          });
  connect(grdPage, &FlexGrid::MouseDown, this, [this](int button, int shift, double x, double y) {
    if (mPages) mPages->PageMouseDown(*this, button, shift, x, y);
  });
  connect(grdAuth, &FlexGrid::BeforeEdit, this, [this](int r, int c, bool& cancel) {
    if (mPages) mPages->AuthBeforeEdit(*this, r, c, cancel);
  });
  connect(grdAuth, &FlexGrid::CellButtonClick, this, [this](int r, int c) {
    if (mPages) mPages->AuthCellButtonClick(*this, r, c);
  });
  connect(grdAuth, &FlexGrid::MouseDown, this, [this](int button, int shift, double x, double y) {
    if (mPages) mPages->AuthMouseDown(*this, button, shift, x, y);
  });
  for (int i = 0; i < 3; ++i) {
    FlexGrid* g = GridMainGrids[size_t(i)];
    // The index is captured by value because the loop variable is gone when the event arrives; it
    // tells the service which of the three grids was used.
    connect(g, &FlexGrid::BeforeMouseDown, this,
            [this, i](int button, int shift, double x, double y, bool& cancel) {
              if (mPages) mPages->GridMainBeforeMouseDown(*this, i, button, shift, x, y, cancel);
            });
    connect(g, &FlexGrid::MouseDown, this, [this, i](int button, int shift, double x, double y) {
      if (mPages) mPages->GridMainMouseDown(*this, i, button, shift, x, y);
    });
  }
  connect(txtBarCode, &QLineEdit::returnPressed, this, [this] {
    if (mPages) mPages->InsertBarCode(*this);
  });
}

void dlgInputEx::ConnectPanel() {
  // Kept apart from ConnectUi because the panel does not exist yet when the constructor runs. Call
  // it once for each panel built; deleting the panel drops its connections.
  if (!mCtrlItems) return;
  connect(mCtrlItems, &ControlItems::Change, this, [this](ControlItem* item) { mCtrlItems_Change(item); });
  connect(mCtrlItems, &ControlItems::Click, this, [this](ControlItem* item) { mCtrlItems_Click(item); });
  connect(mCtrlItems, &ControlItems::KeyPress, this,
          [this](ControlItem* item, FieldKeyPressArgs& a) { mCtrlItems_KeyPress(item, a); });
  connect(mCtrlItems, &ControlItems::Validate, this,
          [this](ControlItem* item, FieldCancelArgs& a) { mCtrlItems_Validate(item, a); });
  connect(mCtrlItems, &ControlItems::GotFocus, this, [this](ControlItem* item) { mCtrlItems_GotFocus(item); });
  connect(mCtrlItems, &ControlItems::KeyUp, this,
          [this](ControlItem* item, FieldKeyArgs& a) { mCtrlItems_KeyUp(item, a); });
  for (ControlItem* item : mCtrlItems->Items())
    if (item && item->picBox) item->picBox->installEventFilter(this);
}

void dlgInputEx::ChoosePicture(ControlItem* item) {
  // A disabled picture field is read-only, so the double click opens no file dialog.
  if (!item || !item->picBox || !item->picBox->isEnabled()) return;
  const QString file = GetOpenFileName(QStringLiteral("选择图片"),
                                       QStringLiteral("图片文件(*.jpg;*.jpeg;*.png;*.bmp;*.gif)|*.jpg;*.jpeg;*.png;*.bmp;*.gif"));
  if (file.isEmpty()) return;
  // The picture is shown before its path is kept. A file that cannot be read therefore leaves an
  // earlier choice for this field in place and does not mark the record as changed.
  if (!item->picBox->LoadPicture(file)) {
    MsgBox(QStringLiteral("无法读取图片文件：") + file, vbExclamation);
    return;
  }
  // One entry per field: choosing again replaces the path, so the save sees only the last file.
  picFiles_.insert(item->FieldName, file);
  if (mbElcInit) mbChanged = true;
}

bool dlgInputEx::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type t = event->type();
  if (watched == dtPickMain || watched == dtPick) {
    const bool main = watched == dtPickMain;
    if (t == QEvent::KeyPress) {
      auto* ke = static_cast<QKeyEvent*>(event);
      // The handlers compare against 27 for Esc and 13 for Enter, whereas Qt uses other values, so
      // these are translated and the keypad Enter also becomes 13. Other keys keep their Qt code.
      const int code = ke->key() == Qt::Key_Escape ? 27
                       : (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) ? 13
                                                                                       : ke->key();
      // Modifier bits are 1 for Shift, 2 for Ctrl and 4 for Alt, so Ctrl+Shift arrives as 3.
      const int shift = (ke->modifiers() & Qt::ShiftModifier ? 1 : 0) | (ke->modifiers() & Qt::ControlModifier ? 2 : 0) |
                        (ke->modifiers() & Qt::AltModifier ? 4 : 0);
      if (main)
        dtPickMain_KeyDown(code, shift);
      else
        dtPick_KeyDown(code, shift);
      // Swallowed after the handler has run; passed on, Esc would close the whole dialog and Enter
      // could press its default button.
      if (code == 27 || code == 13) return true;
    } else if (t == QEvent::FocusOut) {
      // Opening the calendar moves the focus off the picker. Treating that as leaving it would end
      // the edit before a date could be chosen.
      const bool calendarOpen = static_cast<QDateTimeEdit*>(watched)->calendarWidget() &&
                                static_cast<QDateTimeEdit*>(watched)->calendarWidget()->isVisible();
      if (!calendarOpen) {
        if (main)
          dtPickMain_LostFocus();
        else
          dtPick_LostFocus();
      }
    }
    return QDialog::eventFilter(watched, event);
  }
  if (t == QEvent::MouseButtonDblClick && mCtrlItems) {
    for (ControlItem* item : mCtrlItems->Items())
      if (item && item->picBox == watched) {
        // The double click counts as handled even when the field is disabled or the user cancels
        // the file choice.
        ChoosePicture(item);
        return true;
      }
  }
  for (int i = 0; i < 3; ++i) {
    if (watched != txtRemarkBoxes[size_t(i)]) continue;
    if (t == QEvent::KeyPress) {
      auto* ke = static_cast<QKeyEvent*>(event);
      // Not const because the handler takes it by reference and sets it to 0 to swallow the key. A
      // swallowed key skips the KeyPress step as well.
      int code = ke->key();
      const int shift = (ke->modifiers() & Qt::ShiftModifier ? 1 : 0) | (ke->modifiers() & Qt::ControlModifier ? 2 : 0);
      txtRemark_KeyDown(i, code, shift);
      if (code == 0) return true;
      // Keys that produce no text, such as the arrows, have no KeyPress step. Of the handler's
      // answer only 0 matters: it drops the key, while any other value lets the box process the
      // original event.
      if (!ke->text().isEmpty()) {
        int ascii = ke->text().at(0).unicode();
        txtRemark_KeyPress(i, ascii);
        if (ascii == 0) return true;
      }
    } else if (t == QEvent::MouseButtonPress) {
      auto* me = static_cast<QMouseEvent*>(event);
      // Button values are 1 for left, 2 for right and 4 for middle; other buttons count as left.
      // The handler is told of no modifier keys, and the box still gets the press.
      const int button = me->button() == Qt::RightButton ? 2 : me->button() == Qt::MiddleButton ? 4 : 1;
      txtRemark_MouseDown(i, button, 0, int(me->position().x()), int(me->position().y()));
    }
  }
  return QDialog::eventFilter(watched, event);
}

namespace mdlDoc {

void RegisterRecordInputDialog() {
  // Each request makes a new dialog without a parent, so the returned pointer is its only owner.
  // Register before the first record operation that needs a dialog.
  SetRecordDialogFactory([] { return std::unique_ptr<IRecordDialog>(new dlgInputEx()); });
}

}  // namespace mdlDoc
