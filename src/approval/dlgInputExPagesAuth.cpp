// The approval page of the input dialog: the flow, its steps and history, the step to sign and
// the decision.
//
// Two modes: an approver (mlngAuthMode 1) signs the step after the record's current one; a
// submitter (mode 0) edits the record and submits it to the chosen flow. The page is filled
// once when the dialog comes up; a decision saves the record, records the step and ends the
// dialog.
#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

#include "approval/dlgInputExPages.h"
#include "approval/mdlInputPagesCells.h"
#include "approval/mdlAuthFlow.h"
#include "approval/mdlAuthFlowData.h"
#include "approval/mdlAuthStep.h"
#include "common/ErrorTrap.h"
#include "common/Twips.h"
#include "fields/ControlItems.h"
#include "grid/mdlGridEx.h"
#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "input/dlgInputEx.h"
#include "system/SysGlobals.h"

namespace {

using inputpages::kInputPagesSource;
constexpr qint32 kAuthPageStepsGrid = 8165;
// Child rows of this kind may still be printed from the page toolbar of a finished record.
constexpr qint32 kAuthPagePrintableChildGrid = 6094;

// A column of a record as the page reads it (Null as the empty text); a column the table lacks
// raises the missing-field error.
QString AuthPageColumn(Recordset& rs, const char* name) {
  const QString column = QString::fromLatin1(name);
  if (!rs.HasField(column))
    RaiseError(VbErr::ItemNotFound, QStringLiteral("Item cannot be found in the collection corresponding to the "
                                                   "requested name or ordinal. (") +
                                        column + QLatin1Char(')'));
  return mdlDoc::authflow::Text(rs.Value(column));
}

bool AuthPageHasRow(const RecordsetPtr& rs) {
  if (!rs || rs->RecordCount() < 1) return false;
  rs->MoveFirst();
  return !rs->Eof();
}

// One step of filling the page: a missing column or control index is logged and the filling
// goes on with the next step; any other error ends the filling (the caller's trap logs it).
template <class F>
void AuthPageStep(F&& body) {
  try {
    body();
  } catch (const VbError& e) {
    if (!IsErr(e, {VbErr::ItemNotFound, VbErr::BadIndex})) throw;
    LogTrappedError(kInputPagesSource, QStringLiteral("LoadAuthInfo"), QString(), e.Number,
                    QString::number(e.Number) + e.Description);
  }
}

void AuthPageCaption(QAction* a, const QString& caption) {
  if (a) a->setText(caption);
}
void AuthPageShow(QAction* a, bool visible) {
  if (a) a->setVisible(visible);
}
void AuthPageEnable(QAction* a, bool enabled) {
  if (a) a->setEnabled(enabled);
}

void AuthPageHide(std::initializer_list<QWidget*> widgets) {
  for (QWidget* w : widgets)
    if (w) w->hide();
}

// The flow box holds the flows the submitter may start; the record's own flow is selected.
void AuthPageLoadFlows(dlgInputEx& d, const mdlDoc::authflow::UserFlows& flows) {
  QComboBox* cmb = d.cmbFlow;
  {
    // Filling selects nothing by itself: only the record's own flow is selected below.
    const QSignalBlocker quiet(cmb);
    cmb->clear();
    if (flows.failed) RaiseError(VbErr::AdoFailed, flows.why, kInputPagesSource);
    for (const auto& [name, id] : flows.open) cmb->addItem(name, id);
    cmb->setCurrentIndex(-1);
  }
  const int own = cmb->findData(d.mlngFlowID);
  if (own < 0) return;
  cmb->setCurrentIndex(own);
  d.cmbFlow_Click();
}

// A record that ran its flow to the end: its state is shown and nothing more can be decided.
void AuthPageShowFinished(dlgInputEx& d, qint32 curStep) {
  d.lblStepNo->setText(QStringLiteral("审批状态提示："));
  d.lblAuthing->setText(QStringLiteral("已经审核通过,请点击取消或者关闭按钮退出审核界面"));
  for (QLabel* label : {d.lblAuthStatus, d.lblStepNo}) {
    label->setFixedHeight(twips::ToPixels(500));
    QFont font = label->font();
    font.setPointSize(15);
    label->setFont(font);
  }
  d.lblStepNo->setProperty("Tag", curStep);
  if (d.mCtrlItems) d.mCtrlItems->EnalbleByField(d.mstrFieldStrict, false);
  AuthPageShow(d.TopButton(QStringLiteral("Print")), true);
  AuthPageShow(d.TopButton(QStringLiteral("BatchSubmit")), false);
  d.tbrProp->setEnabled(false);
  d.frameAuth->show();
  AuthPageHide({d.lblAuthResult, d.lblAuthManList, d.lblAuthManListNext, d.cmdSelAuth, d.cmbAuthNote, d.lblAuthsug,
                d.cmbAuthResult, d.txtNextAuthManList});
  if (d.mlngGridTypeC == kAuthPagePrintableChildGrid) {
    d.tbrProp->setEnabled(true);
    AuthPageShow(d.PropButton(QStringLiteral("Print")), true);
    AuthPageEnable(d.PropButton(QStringLiteral("Sel")), false);
    AuthPageEnable(d.PropButton(QStringLiteral("Delete")), false);
  }
}

// A record on its way through the flow: the step to sign now (the approver's) or the step it
// stands at (the submitter's), its approvers and those of the step after it.
void AuthPageShowInProgress(dlgInputEx& d, qint32 curStep, qint32 lastStep, const QString& authStatus,
                            const QString& approvers, const QString& submitter) {
  const bool approver = d.mlngAuthMode == 1;
  const qint32 step = approver ? curStep + 1 : curStep;
  AuthPageStep([&] {
    d.lblStepNo->setText(mdlDoc::GetFlowStepName(d.mlngFlowID, step));
    d.txtAuthManList->setText(approvers);
    d.lblAuthManList->setText(QStringLiteral("本阶段审核人:") + approvers);
    d.lblStepNo->setProperty("Tag", step);
  });
  AuthPageStep([&] {
    if (step == lastStep) {
      AuthPageHide({d.txtNextAuthManList, d.cmdSelAuth});
      d.lblAuthManListNext->setText(QStringLiteral("终审"));
      if (approver) AuthPageCaption(d.TopButton(QStringLiteral("BatchSubmit")), QStringLiteral("审核"));
    } else {
      QString stepName;
      d.txtNextAuthManList->setText(mdlDoc::GetFlowStepAuthMan(d.mlngFlowID, step + 1, submitter, stepName));
    }
  });
  if (!approver)
    AuthPageEnable(d.TopButton(QStringLiteral("BatchSubmit")),
                   authStatus.isEmpty() || authStatus == mdlDoc::FlowAuthStatus::Rejected);
  if (step > 1) AuthPageEnable(d.TopButton(QStringLiteral("OK")), false);
  if (step != 0) d.tbrProp->setEnabled(false);
  if (step == 0 && !approver) {
    // Still being filled in: it is saved as it stands and its flow can still be chosen.
    AuthPageHide({d.txtNextAuthManList, d.cmdSelAuth, d.lblAuthManListNext});
    d.lblStepNo->setText(QStringLiteral("完善数据"));
    d.tbrProp->setEnabled(true);
    AuthPageCaption(d.TopButton(QStringLiteral("OK")), QStringLiteral("保存"));
    d.cmbFlow->setEnabled(true);
  }
}

}  // namespace

void dlgInputExPages::LoadAuthInfo(dlgInputEx& d) {
  ErrorTrap(kInputPagesSource, QStringLiteral("LoadAuthInfo"), [&] {
    const bool approver = d.mlngAuthMode == 1;
    QAction* submit = d.TopButton(QStringLiteral("BatchSubmit"));
    if (!approver) AuthPageCaption(submit, QStringLiteral("提交"));

    QString authResult, authStatus, approvers, submitter;
    if (AuthPageHasRow(d.mAdoRs) && d.mlngOperType != RecordOperType::CopyAdd) {
      Recordset& rs = *d.mAdoRs;
      AuthPageStep([&] { d.mlngRecordID = mdlDoc::authflow::Num(AuthPageColumn(rs, "ID")); });
      AuthPageStep([&] { d.mlngFlowID = mdlDoc::authflow::Num(AuthPageColumn(rs, "FlowID")); });
      AuthPageStep([&] { authResult = AuthPageColumn(rs, "AuthResult"); });
      AuthPageStep([&] { authStatus = AuthPageColumn(rs, "AuthStatus"); });
      AuthPageStep([&] { approvers = AuthPageColumn(rs, "NextAuthMan"); });
      AuthPageStep([&] { submitter = AuthPageColumn(rs, "BillMan"); });
      d.lblAuthStatus->setText(authStatus);
      d.txtAuthManList->setText(approvers);
    } else {
      d.lblAuthStatus->clear();
      d.mlngRecordID = 0;
      submitter = gSys.UserName;
    }

    // Read once: the default flow is the first the submitter may start; the flow box lists them.
    const mdlDoc::authflow::UserFlows flows =
        mdlDoc::authflow::ReadUserFlows(gSys.DB.get(), d.mlngGridType, submitter);
    if (d.mlngFlowID == 0) d.mlngFlowID = flows.open.isEmpty() ? 0 : flows.open.first().second;
    const qint32 lastStep = mdlDoc::GetMaxFlowStep(d.mlngFlowID);
    d.mstrAuthResult = authResult;

    if (approver) {
      AuthPageEnable(d.TopButton(QStringLiteral("OK")), false);
    } else {
      AuthPageHide({d.lblAuthed, d.lblAuthManList, d.lblAuthResult, d.cmbAuthNote, d.lblAuthsug, d.cmbAuthResult});
      d.txtAuthManList->setText(approvers);
    }
    AuthPageShow(submit, true);

    QString stepName;
    const qint32 curStep = mdlDoc::GetCurFlowStep(d.mlngRecordID, d.mlngGridType, d.mlngFlowID, stepName, approvers);
    if (d.mlngRecordID > 0)
      AuthPageStep([&] {
        mdlGridEx::LoadGridBySQL(d.grdAuth, gSys.DB.get(),
                                 QStringLiteral("select * from OA_AuthStep Where  DBID=") +
                                     QString::number(d.mlngGridType) + QStringLiteral(" And FlowID=") +
                                     QString::number(d.mlngFlowID) + QStringLiteral(" and ObjID=") +
                                     QString::number(d.mlngRecordID) + QStringLiteral(" order by ID"));
      });
    AuthPageStep([&] { AuthPageLoadFlows(d, flows); });
    LoadAuthStep(d, d.grdAuthStep);
    d.cmbFlow->setEnabled(false);

    // Without a flow that has steps nothing has been approved: such a record is shown as one
    // still to be filled in, never as finished.
    const bool finished =
        authStatus == mdlDoc::FlowAuthStatus::Completed || (lastStep > 0 && curStep >= lastStep);
    if (finished)
      AuthPageShowFinished(d, curStep);
    else
      AuthPageShowInProgress(d, curStep, lastStep, authStatus, approvers, submitter);
  });
}

void dlgInputExPages::LoadAuthStep(dlgInputEx& d, FlexGrid* grid) {
  ErrorTrap(kInputPagesSource, QStringLiteral("LoadAuthStep"), [&] {
    if (d.mlngAuthMode == 0) d.txtNextAuthManList->clear();
    if (!grid) return;
    mdlGridEx::PrepareGrid(grid, kAuthPageStepsGrid, true, 0);
    mdlGridEx::LoadGridBySQL(grid, gSys.DB.get(),
                             QStringLiteral("Select * from OA_FlowStep Where   ObjID=") + QString::number(d.mlngFlowID) +
                                 QStringLiteral("  order by StepNo"));
  });
}

void dlgInputExPages::SaveAuthInfo(dlgInputEx& d) {
  ErrorTrap(kInputPagesSource, QStringLiteral("SaveAuthInfo"), [&] {
    const bool approver = d.mlngAuthMode == 1;
    if (approver) {
      if (d.cmbAuthResult->currentText().isEmpty()) {
        MsgBox(QStringLiteral("请选择审核意见！"), vbExclamation);
        d.cmbAuthResult->setFocus();
        return;
      }
      if (!mdlDoc::CheckAuthManPerm(d.txtAuthManList->text())) return;
    } else {
      if (d.mlngNeedAuth == 1) {
        if (!mdlDoc::CheckFlowReStart(d.mlngRecordID, d.mlngGridType)) return;
        if (!IsValidSubmitMain(d)) return;
      }
      d.mlngFlowID = d.cmbFlow->currentIndex() >= 0 ? d.cmbFlow->currentData().toInt() : 0;
      if (d.mlngFlowID < 1) {
        MsgBox(QStringLiteral("还未选定流程!"), vbOKOnly);
        return;
      }
    }

    if (!d.ProcSave(true)) return;

    // The submitter's decision box is hidden: whatever it holds, a submission is asked for.
    const QString decision = approver ? d.cmbAuthResult->currentText() : mdlDoc::FlowAuthResult::Submit;
    const QString note = d.cmbAuthNote->currentText();
    const QString nextAuthMan = d.txtNextAuthManList->text();
    // A record added in this dialog has its ID only now.
    ResumeNext(SkipErrors{VbErr::ItemNotFound}, [&] {
      if (AuthPageHasRow(d.mAdoRs)) d.mlngRecordID = mdlDoc::authflow::Num(AuthPageColumn(*d.mAdoRs, "ID"));
    });
    // An approver decides on the step the page showed him (the step label's Tag): the step
    // refuses it when another approver has decided that step since the page was loaded.
    const QVariant shown = d.lblStepNo->property("Tag");
    const qint32 shownStep = approver && shown.isValid() ? shown.toInt() : -1;
    mdlDoc::SaveAuthInfoOne(d.mstrCaption, d.mlngFlowID, d.mlngGridType, d.mstrTableName, d.mlngRecordID, decision,
                            note, nextAuthMan, shownStep);

    qint32 row = d.mGrid ? d.mGrid->Row() : 0;
    d.SaveData(row);
    d.done(QDialog::Accepted);
  });
}

qint32 dlgInputExPages::GetUserFlowID(const QString& userName, qint32 gridType) {
  return mdlDoc::GetUserFlowID(userName, gridType);
}

bool dlgInputExPages::IsValidSubmitMain(dlgInputEx& d) {
  bool valid = true;
  ResumeNext([&] {
    const QString table = d.mstrTableName.toUpper();
    if (table != QLatin1String("HT_FKB") && table != QLatin1String("HT_SKB")) return;
    if (d.mstrTableGroup.isEmpty() || d.mlngObjID <= 0 || !d.mrsParent) return;
    if (!AuthPageHasRow(d.mrsParent)) return;
    if (AuthPageColumn(*d.mrsParent, "AuthStatus") == mdlDoc::FlowAuthStatus::Completed) return;
    valid = false;
    MsgBox(QStringLiteral("主表内容还未办理审结，【") + d.windowTitle() + QStringLiteral("】不能提交申请"), vbExclamation);
  });
  return valid;
}
