// The record window as a chooser for other windows (the chosen rows or group handed to the
// caller), the member card's password, and the combined approval list's rows opened in the
// record dialog.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTreeWidget>
#include <algorithm>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "dialogs/dlgInput.h"
#include "fields/ControlItem.h"
#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "records/frmDocument.h"
#include "system/frmDocumentCmdHooks.h"
#include "records/frmDocumentCmdPick.h"
#include "records/frmDocumentCmdRecord.h"
#include "trees/mdlIndex.h"
#include "trees/mdlIndexNodes.h"
#include "objects/mdlObjectAddEdit.h"
#include "system/SysGlobals.h"

namespace {

// Module numbers with pick rules of their own.
constexpr qint32 kPickTechnicians = 262;
constexpr qint32 kPickRooms = 264;
constexpr qint32 kPickMembers = 3;

QString PickCell(FlexGrid* grid, int row, const char* key) {
  const int col = grid->ColIndex(QString::fromLatin1(key));
  return col >= 0 ? grid->TextMatrix(row, col) : QString();
}

// The open window that takes a picked group (the record input dialog), when there is one.
IGroupPickReceiver* PickOpenGroupReceiver() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible()) continue;
    if (auto* receiver = dynamic_cast<IGroupPickReceiver*>(w)) return receiver;
  }
  return nullptr;
}

}  // namespace

void frmDocument::ProcSelInsert(qint32 lType) {
  // Each step on its own: a failing one is passed over and the next runs.
  if (mlngSelState == 1) {
    pickSingle();
    return;
  }
  if (!mfrmParent) return;
  if (lType == 1) {
    ResumeNext([&] { pickGroup(); });
    return;
  }
  if (!cmdHasDataRow()) return;
  const int row = grdPage->Row();
  if (mlngSoftID == kPickTechnicians) {
    if (PickCell(grdPage, row, "JSState") != QStringLiteral("闲")) {
      MsgBox(QStringLiteral("只有处于闲状态的技师才能够上钟！"), vbExclamation);
      return;
    }
    if (auto* r = dynamic_cast<ITechnicianPickReceiver*>(mfrmParent.data()))
      ResumeNext([&] {
        r->InsertMtlEx(PickCell(grdPage, row, "Code"), PickCell(grdPage, row, "Name"),
                       PickCell(grdPage, row, "OrderNo"));
      });
  } else if (mlngSoftID == kPickRooms) {
    if (vb::Val(PickCell(grdPage, row, "State")) != 0) {
      MsgBox(QStringLiteral("该房间已经处于占用状态，非可供状态，不能选用！"), vbExclamation);
      return;
    }
    if (auto* r = dynamic_cast<IRoomPickReceiver*>(mfrmParent.data()))
      ResumeNext([&] { r->InsertMtlEx(PickCell(grdPage, row, "Code"), PickCell(grdPage, row, "Name")); });
  } else {
    pickRowsToCaller();
  }
  if (mlngMulInsert == 0) closeWindow();
}

void frmDocument::closeWindow() {
  // A window hosted in a dialog (the partner window) closes that dialog.
  if (QDialog* dlg = hostDialog())
    dlg->close();
  else
    close();
}

QDialog* frmDocument::hostDialog() const {
  auto* dlg = qobject_cast<QDialog*>(window());
  return dlg && dlg != static_cast<const QWidget*>(this) ? dlg : nullptr;
}

// Single pick: the record of the current row into mAdoRs, read from the table; the window
// hides and its caller, which showed it modally, reads mAdoRs.
void frmDocument::pickSingle() {
  if (!cmdHasDataRow()) {
    MsgBox(QStringLiteral("还未选择项目，请先选中然后双击确认！"), vbExclamation);
    return;
  }
  ResumeNext([&] { mAdoRs = DocCmd::GetRsByID(cmdCurrentRowID(), nullptr, mstrTableName); });
  // A chooser shown inside a dialog ends that dialog's modal loop by hiding it.
  if (QDialog* dlg = hostDialog())
    dlg->hide();
  else
    hide();
}

// Every selected row to the caller's SetControlText in selection order, then the rows handed
// over leave the list so that none is handed over twice.
void frmDocument::pickRowsToCaller() {
  auto* receiver = dynamic_cast<IControlTextReceiver*>(mfrmParent.data());
  QList<int> rows;
  ResumeNext([&] {
    for (int i = 0; i < grdPage->SelectedRows(); ++i) rows << grdPage->SelectedRow(i);
  });
  if (rows.isEmpty()) rows << grdPage->Row();
  QList<int> handed;
  for (int row : rows) {
    if (row < grdPage->FixedRows() || row >= grdPage->Rows()) continue;
    handed << row;
    if (!receiver) continue;
    ResumeNext([&] {
      receiver->SetControlText(PickCell(grdPage, row, "Code"), PickCell(grdPage, row, "Name"),
                               vb::CLng(vb::Val(PickCell(grdPage, row, "ID"))));
    });
  }
  // From the bottom up, whatever the selection order, so that each removal leaves the indexes
  // of the rows still to go alone.
  std::sort(handed.begin(), handed.end(), std::greater<int>());
  handed.erase(std::unique(handed.begin(), handed.end()), handed.end());
  for (int row : handed) ResumeNext([&] { grdPage->RemoveItem(row); });
}

// The group tree's selected node to the open record input dialog; the window stays open.
void frmDocument::pickGroup() {
  QTreeWidgetItem* node = treeGroup ? treeGroup->currentItem() : nullptr;
  if (!node) return;
  IGroupPickReceiver* receiver = PickOpenGroupReceiver();
  if (!receiver) return;
  const qint32 id = static_cast<qint32>(mdlIndex::KeyID(mdlIndex::NodeKey(node)));
  receiver->SetSelGroup(id, node->text(0), ControlTag(treeGroup));
}

bool frmDocument::CheckMemCardPwd() {
  if (mlngSoftID != kPickMembers || !mAdoRs || mAdoRs->RecordCount() < 1 || mAdoRs->Eof())
    return false;
  const QString code = vb::CStr(mAdoRs->Value(QStringLiteral("Code")));
  const QString name = vb::CStr(mAdoRs->Value(QStringLiteral("Name")));
  const QString prompt = QStringLiteral("会员卡号:") + code + QStringLiteral("  会员姓名：") + name +
                         QStringLiteral("\r\n\r\n") +
                         QStringLiteral("注意密码为空则默认是当前登陆操作员的密码");
  dlgInput* dlg = dlgInput::Default();
  dlg->Init(2, prompt);
  cmdShowModal(dlg);
  const bool confirmed = dlg->mRet == 1;
  const QString entry = dlg->txtEdit ? dlg->txtEdit->text() : QString();
  dlg->Unload();
  if (!confirmed) return false;
  // A card without a password of its own is opened with the operator's password, as the
  // prompt tells the user; an empty entry is no password at all.
  const QString stored = vb::CStr(mAdoRs->Value(QStringLiteral("pwd")));
  const QString expected = stored.isEmpty() ? gSys.UserPwd : stored;
  if (entry == expected) return true;
  MsgBox(QStringLiteral("密码错误，请重新输入！"), vbExclamation);
  return false;
}

void frmDocument::ProcAuthZH(qint32 eOper, FlexGrid* gridPage) {
  Q_UNUSED(gridPage);
  if (!cmdHasDataRow()) return;
  const int row = grdPage->Row();
  const qint32 objId = vb::CLng(vb::Val(PickCell(grdPage, row, "ObjID")));
  const qint32 dbId = vb::CLng(vb::Val(PickCell(grdPage, row, "DBID")));
  QString table, groupTable;
  qint32 msgId = 0;
  if (gDbSys) {
    RecordsetPtr rs =
        gDbSys->OpenRs(QStringLiteral("select *  From DBTblList where GridType= ") + QString::number(dbId));
    if (rs && rs->RecordCount() > 0) {
      table = vb::CStr(rs->Value(QStringLiteral("tblName")));
      groupTable = vb::CStr(rs->Value(QStringLiteral("TableGroup")));
      msgId = vb::CLng(vb::Val(rs->Value(QStringLiteral("MsgID"))));
    }
  }
  if (mstrDefTable == QLatin1String("OrderList")) {
    OpenBillWindow(eOper, mlngOrderType, grdPage);
    return;
  }
  mdlDoc::ObjectAddEditArgs a;
  a.lngOperType = eOper;
  a.lParentID = -1;
  a.grid = grdPage;
  a.lngGridType = dbId;
  a.strTable = table;
  a.TableGroup = groupTable;
  // The record's own table decides who may open it, as it does in that table's own window.
  a.lMsgID = msgId;
  a.db = gSys.DB.get();
  a.lngObjID = objId;
  mdlDoc::ObjectAddEdit(a);
}
