// The record window's smaller record-level handlers: the approval buttons' state, e-mail to the
// listed records, records added or edited through the record dialog, picks handed back.
#include <QAction>
#include <QRegularExpression>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "common/VbErrors.h"
#include "fields/ControlItems.h"
#include "fields/mdlFieldEvents.h"
#include "grid/mdlGridAuth.h"
#include "platform/db/DataLink.h"
#include "platform/os/Shell.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "records/frmDocument.h"
#include "objects/mdlObjectUtil.h"
#include "rights/mdlRights.h"
#include "system/SysGlobals.h"

void frmDocument::UpdateUI() {
  if (mlngNeedAuth != 1) return;
  QAction* submit = FindButton(tbrTop[0], QStringLiteral("BatchSubmit"));
  if (mstrNavText == QStringLiteral("未提交/未通过")) {
    if (submit) submit->setVisible(true);
    mdlGridEx::GridHideAuthSubmit(grdPage, false);
  } else if (mstrNavText == QStringLiteral("等待办理") || mstrNavText == QStringLiteral("办理审结")) {
    if (submit) submit->setVisible(false);
    mdlGridEx::GridHideAuthSubmit(grdPage, true);
  } else {
    mdlGridEx::GridHideAuthSubmit(grdPage, true);
  }
}

// The Email addresses of the selected group's records (0) or of the selected list rows (1),
// handed to the mail program.
void frmDocument::SendEmail(qint32 lMode) {
  ErrorTrap(objectName(), QStringLiteral("SendEmail"), [&] {
    QStringList mails;
    if (lMode == 0) {
      if (!mDbAdo || mstrNodeIndexs.isEmpty()) return;
      static const QRegularExpression kIds(QStringLiteral("^\\d+(,\\d+)*$"));
      if (!kIds.match(mstrNodeIndexs).hasMatch()) return;
      RecordsetPtr rs = mDbAdo->OpenRs(QStringLiteral("Select Email From ") + mstrTableName +
                                       QStringLiteral(" Where ") + mstrParentKey + QStringLiteral(" In (") +
                                       mstrNodeIndexs + QStringLiteral(")"));
      if (!rs) RaiseError(VbErr::AdoConnectionFailed, mDbAdo->LastError());
      for (; !rs->Eof(); rs->MoveNext()) mails << vb::CStr(rs->Value(0)).trimmed();
      mails.removeAll(QString());
    } else {
      // The selected rows in selection order; empty texts before the first address are left
      // out, later ones keep their place in the list.
      const int col = grdPage->ColIndex(QStringLiteral("Email"));
      if (col < 0) RaiseError(VbErr::ItemNotFound, QStringLiteral("Item not found: Email"));
      for (int i = 0; i < grdPage->SelectedRows(); ++i) {
        const QString mail = grdPage->TextMatrix(grdPage->SelectedRow(i), col);
        if (mails.isEmpty() && mail.isEmpty()) continue;
        mails << mail;
      }
    }
    if (mails.isEmpty()) {
      if (lMode == 1) MsgBox(QStringLiteral("在选定的用户中没有Email，请重新选择！"), vbExclamation);
      return;
    }
    Shell::ShellOpen(QStringLiteral("mailto:") + mails.join(QLatin1Char(';')));
  });
}

// Adds (2), copy-adds (8) or edits (3) a record of the window's table after the window's own
// rights check; with lChild 1 the new record becomes a child of the current row. A bill list
// opens the bill window instead.
void frmDocument::ObjectAddDelEx(qint32 lMode, qint32 lChild) {
  ErrorTrap(objectName(), QStringLiteral("ObjectAddDelEx"), [&] {
    const qint32 msgId = recordRightsItem();
    if (mdlRights::IsNotValidOperMsg(msgId, lMode == RecordOperType::Edit ? 3 : 2)) return;
    if (mCurGroupIndex == -1) mCurGroupIndex = 0;
    if (mstrDefTable == QLatin1String("OrderList")) {
      OpenBillWindow(lMode, mlngOrderType, grdPage);
      return;
    }
    mdlDoc::ObjectAddEditArgs a;
    a.lngOperType = lMode;
    a.lParentID = mCurGroupIndex;
    a.grid = grdPage;
    a.lngGridType = mlngGridType;
    a.strTable = mstrTableName;
    a.TableGroup = mstrTableGroup;
    a.lMsgID = mlngMsgID;
    a.lAddChild = lMode == RecordOperType::Edit ? 0 : lChild;
    // The dialog writes the saved row into the list itself.
    mdlDoc::ObjectAddEdit(a);
    // It makes a new row current before the row holds the record: the pages under the list
    // show the record the dialog left current, as saved.
    ResumeNext([&] { showRowInPages(grdPage->Row()); });
  });
}

void frmDocument::ProcOpenOrder(qint32 eOper, qint32 lOrderType, FlexGrid* grid) {
  OpenBillWindow(eOper, lOrderType, grid);
}

// A value picked for the field whose picker the window opened: a project lists the equipment
// issued to it; a department goes into the field page's field.
void frmDocument::SetControlText(const QString& /*key*/, const QString& text, qint32 /*id*/) {
  const QString field = fieldxfer::GetStdFieldName(mstrSelField).toLower();
  if (field == QLatin1String("htcode") || field == QLatin1String("projname")) {
    QString ids;
    ResumeNext([&] { ids = mdlDoc::GetProjEquipIDs(text); });
    // A project without equipment lists nothing rather than failing on an empty list.
    if (ids.isEmpty()) ids = QStringLiteral("0");
    LoadMainRSToGrid(QStringLiteral("ID In (") + ids + QStringLiteral(" )"), 0);
  } else if (field == QLatin1String("department") && mCtrlItems) {
    if (ControlItem* item = mCtrlItems->GetItem(mstrSelField)) ResumeNext([&] { item->SetText(text); });
  }
}
