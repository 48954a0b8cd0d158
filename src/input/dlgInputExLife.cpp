// How the record input dialog comes up, keeps its layout, asks before closing and goes away,
// and what its own controls do.
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>

#include "common/ErrorTrap.h"
#include "common/Twips.h"
#include "common/Vb.h"
#include "system/mdlShell.h"
#include "fields/mdlFormUtil.h"
#include "grid/GridDispCache.h"
#include "grid/dlgGridSet.h"
#include "grid/mdlGridRows.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "input/dlgInputEx.h"
#include "input/dlgInputExServices.h"
#include "system/mdlObjectPick.h"
#include "system/MainLink.h"
#include "system/mdlReg.h"

namespace {

const QString kLifeSource = QStringLiteral("dlgInputEx");

struct SelObjCaption {
  const char* table;
  const char* caption;
};

// The owner select button's caption by owner table (exact names).
constexpr SelObjCaption kSelObjCaptions[] = {
    {"HT_ZJB", "选择合同"},          {"HTB", "选择合同项目"},       {"HT_Group", "选择合同项目"},
    {"HT_SB", "选择合同项目"},       {"v_HTB", "选择合同项目"},     {"RS_EmpGroup", "选择人员"},
    {"RS_Employee", "选择人员"},     {"v_RS_Employee", "选择人员"}, {"EquipMent", "选择设备"},
    {"v_EquipMent", "选择设备"},     {"RS_DAB", "选择档案"},        {"Pub_Customer", "选择客户"},
    {"Pub_CustomerEx", "选择客户"},
};

// The RegPostion row of the left column's width and the page area's height.
QString dlgInputExElasticName(qint32 gridType) {
  return QStringLiteral("dlgInputExelcTop") + QString::number(gridType);
}

}  // namespace

void dlgInputEx::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (loaded_) return;
  loaded_ = true;
  Form_Load();
  if (unloaded_) return;
  elcMainLayout();
  elcTopLayout();
}

void dlgInputEx::ShowSelObjButton() {
  if (!(mlngObjID == -1 || mlngObjID == -2 || mlngObjID == -3 || mlngShowSelObj == 1)) return;
  cmdSelObj->hide();
  for (const SelObjCaption& c : kSelObjCaptions) {
    if (mstrTableMain != QString::fromLatin1(c.table)) continue;
    cmdSelObj->setText(QString::fromUtf8(c.caption));
    cmdSelObj->show();
    break;
  }
  if (IsViewOnly())
    if (QAction* ok = TopButton(QStringLiteral("OK"))) ok->setVisible(false);
}

void dlgInputEx::Form_Load() {
  ResumeNext([&] {
    for (QTextEdit* box : txtRemarkBoxes) box->hide();
    cmdReadCard->hide();
    cmdSelObj->hide();
    mbChanged = false;
    mbCancel = false;
    txtDetail->setPlainText(mstrObjDetail);
  });
  ResumeNext([&] { InitDynamicControl(); });
  // Enter in a field moves on; it must never press a button of the dialog or the panel.
  for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
  ResumeNext([&] { LoadRptFileList(); });
  ResumeNext([&] {
    mdlSystem::InitToolBarIcons(tbrTop);
    mdlSystem::InitToolBarIcons(tbrProp);
  });
  ResumeNext([&] { mdlReg::RestoreFormPositionEx(this, mstrTableName + QString::number(mlngGridType), false); });
  ResumeNext([&] { ShowSelObjButton(); });
  if (!IsHasStartFlow() && IsNewRecord(mlngOperType)) {
    // Unloads once the modal show is running, so that the show returns at once.
    unloaded_ = true;
    QMetaObject::invokeMethod(this, [this] { done(QDialog::Rejected); }, Qt::QueuedConnection);
    return;
  }
  if (!SerialControls(true, mlngOperType)) return;
  ResumeNext([&] { InitBarsAndOptions(); });
  ResumeNext([&] { SetControlState(); });
  mbChanged = false;
}

void dlgInputEx::elcMainLayout() {
  if (!mbElcInit) {
    if (mbShowNav) {
      qint32 state = 1;
      mdlControl::RegLoadSaveElasticPos(dlgInputExElasticName(mlngGridType), elcTopCols,
                                        mdlControl::kElasticColWidth, 0, state);
    } else {
      QList<int> sizes = elcTopCols->sizes();
      if (sizes.size() == 2) {
        sizes[1] += sizes[0];
        sizes[0] = 0;
        elcTopCols->setSizes(sizes);
      }
    }
  }
  optionsRow->setFixedHeight(twips::ToPixels(408));
  mbElcInit = true;
}

void dlgInputEx::elcTopLayout() {
  const bool approval = mlngAuthing > 0 || mlngNeedAuth == 1;
  if (mlngGridTypeC > 0 || approval) {
    elcProp->show();
    qint32 state = 1;
    mdlControl::RegLoadSaveElasticPos(dlgInputExElasticName(mlngGridType), elcTop, mdlControl::kElasticRowHeight, 1,
                                      state);
    // Before the window is first laid out the split has no sizes, so a page area without a
    // stored height came back with none and hid the approval fields: it takes its own height
    // then, and is never dragged shut.
    QList<int> sizes = elcTop->sizes();
    if (sizes.size() == 2 && sizes[1] < elcProp->minimumSizeHint().height()) {
      sizes[0] = qMax(sizes[0], elcTop->widget(0)->sizeHint().height());
      sizes[1] = qMax(elcProp->sizeHint().height(), elcProp->minimumSizeHint().height());
      elcTop->setSizes(sizes);
    }
    elcTop->setCollapsible(1, false);
    if (!approval) {
      TabProp->setTabEnabled(1, false);
      TabProp->setTabVisible(1, false);
      TabProp->setCurrentIndex(0);
    }
    if (mlngGridTypeC == 0) {
      TabProp->setTabEnabled(0, false);
      TabProp->setTabVisible(0, false);
      TabProp->setCurrentIndex(1);
    }
  } else {
    elcProp->hide();
  }
}

bool dlgInputEx::Form_QueryUnload() {
  if (mbChanged && !mbCancel) {
    raise();
    activateWindow();
    // Input changed after an earlier save in this dialog is asked about as well.
    if (MsgBox(QStringLiteral("单据已经改变，是否保存当前单据?"), vbYesNo | vbQuestion) == vbYes) {
      // A save that failed keeps the input marked as changed, so the next close asks again.
      if (ProcSave(true)) mbChanged = false;
      return false;
    }
    mbChanged = false;
  }
  return true;
}

void dlgInputEx::closeEvent(QCloseEvent* e) {
  if (!Form_QueryUnload()) {
    e->ignore();
    return;
  }
  // Not QDialog's own close, which would run reject() and ask again.
  e->accept();
  done(QDialog::Rejected);
}

// Escape closes the dialog as its close box does, with the question about unsaved input.
void dlgInputEx::reject() {
  if (Form_QueryUnload()) QDialog::reject();
}

void dlgInputEx::Form_Unload() {
  unloaded_ = true;
  const QString gt = QString::number(mlngGridType);
  auto step = [&](auto&& body) {
    ErrorTrap(kLifeSource, QStringLiteral("Form_Unload"), std::forward<decltype(body)>(body));
  };
  step([&] { mdlReg::SaveSettingValue(QStringLiteral("AddType") + gt, chkAddType->isChecked() ? 1 : 0); });
  step([&] { mdlReg::SaveFormPositionEx(this, mstrTableName + gt); });
  step([&] { mdlReg::SaveSettingValue(QStringLiteral("dlgInputExCheckCode") + gt, chkCheckCode->isChecked() ? 1 : 0); });
  if (mbShowNav)
    step([&] {
      mdlControl::RegSaveElasticPos(dlgInputExElasticName(mlngGridType), elcTopCols, mdlControl::kElasticColWidth, 0, 1);
    });
  if (mlngGridTypeC > 0 || mlngAuthing > 0 || mlngNeedAuth > 0)
    step([&] {
      mdlControl::RegSaveElasticPos(dlgInputExElasticName(mlngGridType), elcTop, mdlControl::kElasticRowHeight, 1, 1);
      if (mlngGridTypeC > 0) mdlGridEx::SaveGridColWidths(grdPage, mlngGridTypeC);
    });
  mdicParms.clear();
  ReleaseHeldCodes();
}

void dlgInputEx::CancelInput() {
  mRet = 2;
  mbCancel = true;
  done(QDialog::Rejected);
}

void dlgInputEx::tbrTop_ButtonClick(const QString& key) {
  if (key.compare(QStringLiteral("OK"), Qt::CaseInsensitive) == 0) {
    ProcSave(true);
  } else if (key.compare(QStringLiteral("Cancel"), Qt::CaseInsensitive) == 0) {
    CancelInput();
  } else if (mPages) {
    mPages->ButtonClick(*this, QStringLiteral("tbrTop"), key);
  }
}

void dlgInputEx::CmdBarsExecute(qint32 id) {
  auto gridSet = [&](FlexGrid* grid, qint32 gridType) {
    dlgGridSet dlg(frmMain::Widget());
    dlg.Init(grid, gridType, 0, nullptr);
    ShowModal(&dlg);
  };
  switch (id) {
    case 3:
      gridSet(grdPage, mlngGridTypeC);
      break;
    case 4:
      gridSet(grdAuth, 95);
      break;
    case 5:
      mdlGridEx::GridDelSelRows(GridMain(mintGridMainIndex));
      break;
    case 1124:
      InsertMtl(std::make_shared<clsMtl>(), true);
      break;
    case 1126:
      if (mPages) mPages->DelProp(*this);
      break;
    case -4:
      if (mPages) mPages->AutoEquipPD(*this);
      break;
    default:
      break;
  }
}

void dlgInputEx::chkCheckCode_Click() { mlngCheckCode = chkCheckCode->isChecked() ? 1 : 0; }

void dlgInputEx::cmbAuthResult_Click() {
  const QString decision = cmbAuthResult->currentText();
  if (decision == QStringLiteral("通过"))
    cmbAuthNote->setEditText(QStringLiteral("同意"));
  else if (decision == QStringLiteral("未通过"))
    cmbAuthNote->setEditText(QStringLiteral("不同意"));
}

void dlgInputEx::cmbFile_Click() { mstrRptFileName = cmbFile->currentText(); }

void dlgInputEx::cmbFlow_Click() {
  mlngFlowID = cmbFlow->currentData().toInt();
  LoadAuthStep(grdAuthStep);
}

void dlgInputEx::cmdAddLike_Click() {
  mlngOperType = RecordOperType::Add;
  setWindowTitle(mstrCaption + QStringLiteral("_增加类似"));
  SetAutoCode();
  if (mPages) mPages->ConfirmPropIO(*this);
  if (cmdAddLike->isVisibleTo(this))
    if (QAction* ok = TopButton(QStringLiteral("OK"))) ok->setEnabled(true);
}

void dlgInputEx::cmdReadCard_Click() {
  if (mCtrlItems) mCtrlItems->GetItem(QStringLiteral("Code"));
}

void dlgInputEx::cmdSelAuth_Click() { SelUsersInto(2); }

void dlgInputEx::SelUsersInto(qint32 mode) {
  // The mode goes back to 0 however the picker ends, so that a later pick elsewhere is not
  // taken for a user list.
  struct ModeReset {
    qint32& mode;
    ~ModeReset() { mode = 0; }
  } reset{mlngSelUserMode};
  mlngSelUserMode = mode;
  mdlDoc::SelUser(this, 1);
}

void dlgInputEx::cmdSelObj_Click() {
  ErrorTrap(kLifeSource, QStringLiteral("cmdSelObj_Click"), [&] {
    mstrSelField = QStringLiteral("objid");
    // The owner a picker hands back goes to the owner fields.
    mstrPickField = mstrSelField;
    const QString main = mstrTableMain.toLower();
    if (main == QLatin1String("equipment") || main == QLatin1String("v_equipment")) {
      mdlDoc::SelEquipment(this, 0, QString());
    } else if (main == QLatin1String("rs_dab") || main == QLatin1String("v_rs_dab") ||
               main == QLatin1String("ht_zjjk") || main == QLatin1String("ht_zjb")) {
      mdlDoc::SelObjByTblID(this, mlngGridTypeG, 0);
    } else if (main == QLatin1String("pub_customer") || main == QLatin1String("pub_customerex")) {
      mdlDoc::SelCustomer(this, 0, QString(), mlngGridTypeG);
    } else if (main == QLatin1String("rs_employee") || main == QLatin1String("v_rs_employee") ||
               main == QLatin1String("rs_empgroup")) {
      // The button offers to choose a person, so it opens the staff picker.
      mdlDoc::SelEmployee(this, 0);
    }
  });
}

void dlgInputEx::dtPickMain_Change() {
  if (!mCtrlItems || mstrSelField.isEmpty()) return;
  ControlItem* item = mCtrlItems->GetItem(mstrSelField);
  if (!item) return;
  const QString format = item->DateType == 1 ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("yyyy-MM-dd");
  item->SetText(dtPickMain->dateTime().toString(format));
}

void dlgInputEx::dtPickMain_KeyDown(int KeyCode, int Shift) {
  Q_UNUSED(Shift);
  if (KeyCode == 27 || KeyCode == 13) dtPickMain->hide();
}

void dlgInputEx::dtPickMain_LostFocus() { dtPickMain->hide(); }
