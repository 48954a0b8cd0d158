// The record window's record-level handlers: the group tree's click, context menus, e-mail,
// approval selection, bill rows, picks handed back.
#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QRegularExpression>
#include <QToolBar>
#include <QTabBar>
#include <QTreeWidget>

#include "common/Vb.h"
#include "fields/ControlItems.h"
#include "grid/mdlGridAuth.h"
#include "platform/os/Shell.h"
#include "platform/ui/CmdMenu.h"
#include "platform/ui/FlexGrid.h"
#include "rights/mdlRights.h"
#include "lists/mdlGroupFilter.h"
#include "common/VbErrors.h"
#include "platform/db/DataLink.h"
#include "system/SysGlobals.h"
#include "system/mdlReg.h"

#include "common/ErrorTrap.h"
#include "fields/clsProp.h"
#include "records/frmDocument.h"
#include "records/mdlIndex.h"
#include "records/mdlIndexNodes.h"
#include "records/mdlObjectUtil.h"
#include "fields/mdlFieldEvents.h"

namespace {

// The group and every group below it, read level by level from the group table (the tree
// loads its levels only as they are opened).
QStringList DocEventsGroupAndBelow(DataLink* db, const QString& table, qint64 id) {
  QStringList all{QString::number(id)};
  QStringList level = all;
  static const QRegularExpression kPlainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  if (!db || !kPlainName.match(table).hasMatch()) return all;
  // A damaged table whose parents loop must not keep the loop going.
  for (int depth = 0; depth < 64 && !level.isEmpty(); ++depth) {
    RecordsetPtr rs = db->OpenRs(QStringLiteral("Select ID From ") + table +
                                 QStringLiteral(" Where ParentID In (") + level.join(QLatin1Char(',')) +
                                 QStringLiteral(")"));
    if (!rs) RaiseError(VbErr::AdoConnectionFailed, db->LastError());
    level.clear();
    for (; !rs->Eof(); rs->MoveNext()) {
      const QString child = QString::number(vb::CLng(rs->Value(0)));
      if (all.contains(child)) continue;
      all << child;
      level << child;
    }
  }
  return all;
}

}  // namespace

void frmDocument::treeGroup_NodeClick(QTreeWidgetItem* node) {
  if (!node) return;
  mCurGroupIndex = static_cast<qint32>(mdlIndex::NodeID(node));
  // The root stands for every group: no group filter.
  QStringList ids;
  if (node->parent()) {
    ResumeNext([&] { ids = DocEventsGroupAndBelow(mDbAdo, mstrTableGroup, mCurGroupIndex); });
    if (ids.isEmpty()) ids << QString::number(mCurGroupIndex);
  }
  mstrNodeIndexs = ids.join(QLatin1Char(','));
  ApplyGroupGridType(mCurGroupIndex);
  LoadMainRSToGrid(QString(), 0);
}

// Opening a group node reads its sub-groups (the groups the user may see).
void frmDocument::treeGroup_Expand(QTreeWidgetItem* node) {
  if (!node || !mDbAdo) return;
  ErrorTrap(objectName(), QStringLiteral("treeGroup_Expand"), [&] {
    const QString allowed =
        mdlSystem::GetGroupFilterSql(mstrTableGroup, QStringLiteral("ID"), 0, mlngMsgID, 1);
    mdlIndex::LoadIndex(treeGroup, *mDbAdo, node, 0, false, QString(), allowed);
  });
}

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

// The window's context menus: the list (0), the group tree (1) and the property grid (2).
// A chosen entry runs through the command-bar execute event.
void frmDocument::ShowPopupMenu(qint32 lType) {
  QList<std::pair<int, QString>> entries;
  int separatorBefore = 0;
  switch (lType) {
    case 1:
      entries = {{1035, QStringLiteral("增加分组")},   {1036, QStringLiteral("增加子分组")},
                 {1038, QStringLiteral("重命名分组")}, {1037, QStringLiteral("删除分组")},
                 {1041, QStringLiteral("分组上移")},   {1042, QStringLiteral("分组下移")},
                 {1034, QStringLiteral("查看权限设置")}};
      separatorBefore = 1041;
      break;
    case 2:
      entries = {{1124, QStringLiteral("增加")},
                 {1126, QStringLiteral("删除")},
                 {1129, QStringLiteral("导出")},
                 {1150, QStringLiteral("属性页显示设置")},
                 {1158, QStringLiteral("显示隐藏属性")}};
      separatorBefore = 1150;
      break;
    default:
      entries = {{1134, QStringLiteral("增加")},         {1135, QStringLiteral("复制增加")},
                 {1136, QStringLiteral("修改")},         {1137, QStringLiteral("删除")},
                 {1146, QStringLiteral("名称相同")},     {1152, QStringLiteral("编码相同")},
                 {1075, QStringLiteral("导出")},         {1142, QStringLiteral("显示隐藏列")},
                 {1155, QStringLiteral("自定义排列顺序")}, {1158, QStringLiteral("显示隐藏属性")}};
      separatorBefore = 1146;
      break;
  }
  if (CommandBars) CommandBars->deleteLater();
  QPointer<frmDocument> self(this);
  CommandBars = MakeCmdMenu(this, entries, separatorBefore, [self](int id) {
    if (!self) return;
    for (QAction* a : self->CommandBars ? self->CommandBars->actions() : QList<QAction*>())
      if (a->property("CmdID").toInt() == id) return self->CommandBars_Execute(a);
    self->WinCmdMsg(id);
  });
  for (QAction* a : CommandBars->actions())
    if (!a->isSeparator()) CommandBars_Update(a);
  CommandBars->popup(QCursor::pos());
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
    const qint32 msgId = mlngMsgID == 0 ? 1133 : mlngMsgID;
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
  });
}

// After an approval check cell changed: a change in the first data row goes to every row; pass
// and refusal exclude each other in a row.
void frmDocument::GridAuthSel(FlexGrid* grid, const QString& strKey, qint32 /*lAuthState*/,
                              qint32 lRow) {
  if (!grid) return;
  const int col = grid->ColIndex(strKey);
  if (col < 0) return;
  const int pass = grid->ColIndex(QStringLiteral("@AuthPass"));
  const int noPass = grid->ColIndex(QStringLiteral("@AuthNoPass"));
  const bool all = lRow == grid->FixedRows();
  const QString value = grid->TextMatrix(lRow, col);
  const bool checked = vb::CBool(QVariant(value));
  const int first = all ? grid->FixedRows() : lRow;
  const int last = all ? grid->Rows() - 1 : lRow;
  for (int r = first; r <= last; ++r) {
    if (all) grid->SetTextMatrix(r, col, value);
    if (!checked) continue;
    if (col == pass && noPass >= 0) grid->SetTextMatrix(r, noPass, QStringLiteral("0"));
    if (col == noPass && pass >= 0) grid->SetTextMatrix(r, pass, QStringLiteral("0"));
  }
}

void frmDocument::grdPage_KeyDownEx(FlexGrid* /*grid*/, int /*keyCode*/, int /*shift*/) {}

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
