// The record window's default reports (the DBTblDftRpt rows of its grid type in cmbFile) and
// the layout a group of the module is given through the layout designer.
#include <QAction>
#include <QComboBox>
#include <QToolBar>
#include <QTreeWidget>

#include "common/CmdIds.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "lists/mdlComboFill.h"
#include "lists/mdlServices.h"
#include "platform/db/DataLink.h"
#include "platform/db/DbRaise.h"
#include "platform/ui/ModalSeam.h"
#include "records/frmDocument.h"
#include "system/frmDocumentCmdHooks.h"
#include "rights/mdlRights.h"
#include "system/SysGlobals.h"

namespace {

// The one grid type whose print button stays, as an export.
constexpr qint32 kRptExportGridType = 4247;

}  // namespace

void frmDocument::LoadDftRpt() {
  // Each step is passed over when it fails.
  ResumeNext([&] {
    if (cmbFile->isEditable()) cmbFile->setEditText(mstrRptFileName);
  });
  ResumeNext([&] {
    mdlControl::LoadComboListBySql(
        cmbFile, gDbSys.get(),
        QStringLiteral("Select * From DBTblDftRpt Where ObjID= ") + QString::number(mlngGridType) +
            QStringLiteral("  Order By OrderNo"),
        QStringLiteral("FileName"), rptMemoryKey(), true);
  });
  // Without reports a list that takes no text keeps the configured file name.
  ResumeNext([&] {
    if (cmbFile->count() > 0 || cmbFile->isEditable()) mstrRptFileName = cmbFile->currentText();
  });
  ResumeNext([&] {
    QAction* print = FindButton(tbrTop[0], QStringLiteral("PrintPreview"));
    if (mlngGridType == kRptExportGridType) {
      if (print) print->setText(QStringLiteral("导出Excel"));
    } else {
      if (print) print->setVisible(false);
      cmbFile->setVisible(false);
    }
  });
  // The last step of the set-up: the buttons whose work is not in this build go grey.
  ResumeNext([&] { ApplyCommandStates(); });
}

// The option under which the report chosen last is remembered (written when the window closes).
QString frmDocument::rptMemoryKey() const {
  return objectName() + QStringLiteral("cmbFile") + QString::number(mlngGridType);
}

void frmDocument::cmbFile_Click() { mstrRptFileName = cmbFile->currentText(); }

void frmDocument::SetRptGridType(qint32 lMode) {
  if (!DocServices().LayoutDesigner) return;
  // A failing step shows its error and the command goes on; the designer always goes.
  auto step = [](auto&& body) {
    CaughtError err;
    if (!TryRun(body, &err)) MsgBox(err.description, vbExclamation);
  };
  QString groupName;
  qint32 currentLayout = 0;
  step([&] {
    if (QTreeWidgetItem* node = treeGroup->currentItem()) groupName = node->text(0);
  });
  step([&] {
    currentLayout = vb::CLng(vb::Val(mdlSystem::GetGridTypeByID(mstrTableGroup, mCurGroupIndex)));
  });
  if (mdlRights::IsNotValidOper(1073, 1) || mdlRights::IsNotValidOper(1249, 1)) {
    MsgBox(mdlRights::DenialText(), vbExclamation);
    return;
  }
  std::unique_ptr<ILayoutDesigner> designer = DocServices().LayoutDesigner();
  if (!designer) return;
  step([&] {
    designer->InitEx(mlngGridType, mlngSoftID, QStringLiteral("DBTblDftRpt"));
    designer->SetGroupType(mlngGridTypeDB, currentLayout, groupName);
    cmdShowModal(designer->Dialog());
  });
  if (designer->Ret() != 1) return;
  step([&] {
    const QString where = rptGroupCondition(lMode);
    if (where.isNull()) return;
    if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
    ExecuteOrRaise(*gSys.DB, QStringLiteral("Update ") + mstrTableGroup + QStringLiteral(" set GridType =") +
                                 QString::number(designer->GetSelObj()) + where);
  });
}

// The groups a chosen layout goes to: the selected group (mode 0), or it and its sub-groups
// (mode 1), where the root stands for every group. A null text when no group is selected: the
// whole table is then left alone.
QString frmDocument::rptGroupCondition(qint32 lMode) const {
  if (lMode != 1) return QStringLiteral("  Where ID=") + QString::number(mCurGroupIndex) + QStringLiteral(" ");
  if (!mstrNodeIndexs.isEmpty())
    return QStringLiteral("  Where  ID In (") + mstrNodeIndexs + QStringLiteral(" )");
  if (mCurGroupIndex == 0) return QStringLiteral("  ");
  return QString();
}

void frmDocument::ApplyGroupGridType(qint32 lGroupID) {
  // A group's layout is offered again when the designer opens for the group; the list keeps
  // the module's grid type.
  Q_UNUSED(lGroupID);
}
