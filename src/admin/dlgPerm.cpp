// The rights window: loading, trees, context menus, commands and the two toolbars. The grid is
// in dlgPermGrid.cpp, the user and template operations in dlgPermUsers.cpp, the controls in
// dlgPermUi.cpp.
#include "admin/dlgPerm.h"

#include "rights/dlgAddUser.h"
#include "rights/dlgPwd.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QTreeWidget>

#include "common/ErrorTrap.h"
#include "platform/ui/ControlTag.h"
#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "trees/mdlIndex.h"
#include "trees/mdlIndexNodes.h"
#include "admin/dlgPermInternal.h"
#include "rights/mdlRights.h"
#include "system/SoftParm.h"
#include "system/SysGlobals.h"
#include "system/mdlLanguage.h"
#include "system/mdlParm.h"
#include "system/mdlReg.h"

using namespace mdlIndex;

// Runs the life cycle of the rights window and turns user input into calls on its trees and grid.
// showEvent starts Form_Load, which fills the three trees; a click on a user node then loads that
// user's rights, and done passes through Form_Unload before the dialog closes. Two switches steer
// the branches: mGroupSet exchanges report rights for data-group rights and has to be set before
// the window is shown, and gSys.UsePermGroup decides whether the left tree holds users or
// permission groups. Because one instance is reused, Form_Unload resets what the next opening must
// not inherit.
dlgPerm::dlgPerm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgPerm"));
  setWindowTitle(QStringLiteral("用户权限设置"));
  BuildControls();
  // The program's own dialogs; tests put stand-ins in their place.
  AddUserDialog = [this](qint32 parentId) {
    dlgAddUser dlg(this);
    dlg.Init(parentId);
    ShowModal(&dlg);
    // The result is copied out here because the dialog lives on the stack and is gone when the
    // lambda returns.
    AddedUser added;
    added.ok = dlg.ModalResult == 1;
    added.id = dlg.mlngUserID;
    added.name = dlg.mstrUserName;
    return added;
  };
  PasswordDialog = [this](const QString& userName) {
    dlgPwd dlg(this);
    dlg.Init(gSys.DB, userName, 1);  // the administrator sets it without the old password
    ShowModal(&dlg);
  };
}

dlgPerm::~dlgPerm() = default;

// The QPointer turns null when the dialog is destroyed, for instance together with its parent
// window, so the next call builds a new one instead of returning a dangling pointer.
dlgPerm* dlgPerm::Default() {
  static QPointer<dlgPerm> instance;
  if (!instance) instance = new dlgPerm(QApplication::activeWindow());
  return instance;
}

// Puts the window back into report mode, so SetGroupSet has to come after Init, not before it.
void dlgPerm::Init(const QString& key, DataLink* db) {
  mTypeCode = mdlReg::GetSettingValue(QStringLiteral("TypeCode"), key).toString();
  mDb = db;
  mGroupTable = QStringLiteral("Anly_");
  mGroupSet = 0;
}

// Switches the next opening to data-group rights. Form_Unload clears the switch again, so it must
// be called before each opening that needs this mode.
void dlgPerm::SetGroupSet(const QString& strGroupName) {
  mGroupTable = strGroupName;
  mGroupMsgID = mdlRights::GetGroupPermMsgID(strGroupName);
  mGroupSet = 1;
}

// A hidden window that is shown again without having gone through done keeps its trees and unsaved
// ticks, because mLoaded is still set.
void dlgPerm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!mLoaded) Form_Load();
}

// close() on a visible QDialog ends here too, by way of reject, so the unload work runs however
// the window is closed.
void dlgPerm::done(int r) {
  if (mLoaded) Form_Unload();
  QDialog::done(r);
}

void dlgPerm::SetToolButtonVisible(QToolBar* bar, const QString& key, bool visible) {
  for (QAction* a : bar->actions())
    if (a->objectName().compare(key, Qt::CaseInsensitive) == 0) a->setVisible(visible);
}

void dlgPerm::Form_Load() {
  // Set before the steps run, so that done still unloads the window when one of them has failed.
  mLoaded = true;
  QString lastError;
  // Each step is trapped on its own, so a failing one, such as a tree that cannot be read, does
  // not keep the later ones from running. Only the last error text survives for the log entry at
  // the end.
  const auto step = [&](auto&& body) {
    CaughtError err;
    if (!TryRun(body, &err)) lastError = err.description;
  };
  step([&] {
    mdlReg::RestoreFormPosition(this, false);
    // With this start value a click on the role node whose ID equals gSoftID is taken as a repeat
    // and ignored until another role node has been clicked.
    mCurRoleID = gSoftID;
  });
  step([&] { chkUserPermGorup->setChecked(gSys.UsePermGroup == 1); });
  step([&] {
    const bool permGroups = gSys.UsePermGroup == 1;
    // The tag carries the table name. LoadIndex is handed none, so the tag has to be set before
    // the tree is filled.
    SetControlTag(treeUser, permGroups ? QStringLiteral("Sys_PermGroup") : QStringLiteral("Sys_Users"));
    SetToolButtonVisible(tbrTop, QStringLiteral("AddPerm"), permGroups);
    SetToolButtonVisible(tbrTop, QStringLiteral("DelPerm"), permGroups);
    SetToolButtonVisible(tbrTop, QStringLiteral("UserSet"), permGroups);
    // These three buttons are the counterpart of the three above: each mode shows its own set and
    // hides the other.
    SetToolButtonVisible(tbrTop, QStringLiteral("AddUser"), !permGroups);
    SetToolButtonVisible(tbrTop, QStringLiteral("DelUser"), !permGroups);
    SetToolButtonVisible(tbrTop, QStringLiteral("EditPwd"), !permGroups);
    treeUser->clear();
    LoadIndex(treeUser, *gSys.DB, nullptr, 0);
    ExpandNodeAll(treeUser);
  });
  step([&] {
    SetControlTag(treeRole, QStringLiteral("Sys_Roles"));
    treeRole->clear();
    LoadIndex(treeRole, *gSys.DB, nullptr, 0, false, gSoft.RoleStrIndex);
    ExpandNodeAll(treeRole);
  });
  step([&] {
    treeRpt->clear();
    if (mGroupSet == 1) {
      Label1->setText(QStringLiteral("分组权限设置，如果一个分组都没没有选中则代表有所有分组查看的权限"));
      SetControlTag(treeRpt, mGroupTable);
      QApplication::setOverrideCursor(Qt::WaitCursor);
      LoadIndexAll(treeRpt, *gSys.DB, nullptr, 0);
      QApplication::restoreOverrideCursor();
      perm_detail::ShrinkForGroupSet(this, true);
    } else {
      Label1->setText(QStringLiteral("报表查询权限设置"));
      perm_detail::ShrinkForGroupSet(this, false);
      SetControlTag(treeRpt, QStringLiteral("AnlyList"));
      // Without a system database the report tree simply stays empty; this is not treated as an
      // error.
      if (gDbSys) {
        LoadIndexAll(treeRpt, *gDbSys, nullptr, 0, false, gSoft.RptStrIndex);
        ExpandNodeAll(treeRpt);
      }
    }
    perm_detail::MakeCheckable(treeRpt);
  });
  // Forgets the user of the previous opening. Otherwise treeUser_NodeClick would take a click on
  // that same user as a repeat and leave the rights unloaded.
  mCurUserID = -1;
  step([&] {
    for (int c = 0; c < grdPage->Cols(); ++c)
      if (grdPage->ColKey(c).startsWith(QLatin1Char('R'))) grdPage->SetColDataType(c, flexDTBoolean);
    // Hiding affects the display only: loading, SelectPerm and saving go by column key and still
    // handle R5 and R6.
    const bool hideAuditExec = gSoftID == 21 || gSoftID == 22;
    grdPage->SetColHidden(grdPage->ColIndex(QStringLiteral("R5")), hideAuditExec);
    grdPage->SetColHidden(grdPage->ColIndex(QStringLiteral("R6")), hideAuditExec);
  });
  step([&] {
    mdlReg::ApplyFormLanguage(tbrTop, QStringLiteral("ToolBar"), {});
    mdlReg::ApplyFormLanguage(tblSel, QStringLiteral("ToolBar"), {});
    mdlReg::ApplyFormLanguage(treeRpt, QStringLiteral("AnlyList"), QStringLiteral("报表"));
  });
  if (!lastError.isEmpty())
    LogTrappedError(objectName(), QStringLiteral("Form_Load"), {}, VbErr::InternalError, lastError);
}

// Clearing mLoaded makes the next showEvent run Form_Load again, and clearing mGroupSet returns
// the window to report mode.
void dlgPerm::Form_Unload() {
  mLoaded = false;
  ResumeNext([&] { mdlReg::SaveFormPosition(this); });
  mGroupSet = 0;
  ResumeNext([&] { mdlSystem::SetParmValue(QStringLiteral("UsePermGroup"), gSys.UsePermGroup); });
}

// Changes the setting in memory only; Form_Unload stores it as a parameter.
void dlgPerm::chkUserPermGorup_Click() { gSys.UsePermGroup = chkUserPermGorup->isChecked() ? 1 : 0; }

void dlgPerm::treeUser_NodeClick(QTreeWidgetItem* node) {
  ErrorTrap(objectName(), QStringLiteral("treeUser_NodeClick"), [&] {
    if (!node) return;
    const qint32 id = static_cast<qint32>(NodeID(node));
    // A repeated click on the same user must not reload, as that would discard ticks not yet
    // saved.
    if (id == mCurUserID) return;
    // LoadPerm finds its user through the tree's current item, not through mCurUserID, so both are
    // set before it is called.
    treeUser->setCurrentItem(node);
    mCurUserID = id;
    mCurUserName = node->text(0);
    // The title is written anew before loading because LoadPerm appends the template's name and
    // mark to whatever stands there.
    setWindowTitle(QStringLiteral("权限管理[") + mCurUserName + QStringLiteral("]"));
    if (mGroupSet == 1) {
      LoadUserGroupPerm(treeUser, treeRpt, mGroupMsgID, mCurUserID);
    } else {
      // LoadPerm only appends rows, so without this the previous user's items would remain above
      // the new ones.
      ClearGrid();
      LoadPerm();
    }
  });
}

void dlgPerm::treeRole_NodeClick(QTreeWidgetItem* node) {
  ErrorTrap(objectName(), QStringLiteral("treeRole_NodeClick"), [&] {
    if (!node) return;
    const qint32 id = static_cast<qint32>(NodeID(node));
    if (id == mCurRoleID) return;
    mCurRoleID = id;
    ClearGrid();
    LoadPerm();
  });
}

void dlgPerm::treeRpt_NodeCheck(QTreeWidgetItem* node) {
  // Children follow the node; a ticked node ticks every ancestor, a cleared one leaves them.
  const Qt::CheckState state = node->checkState(0);
  // With the tree's signals blocked, the ticks set below raise no itemChanged and so cannot lead
  // back into this handler. The change stays with the direct children and the ancestors.
  const QSignalBlocker block(treeRpt);
  for (int i = 0; i < node->childCount(); ++i) node->child(i)->setCheckState(0, state);
  if (state == Qt::Checked)
    for (QTreeWidgetItem* p = node->parent(); p; p = p->parent()) p->setCheckState(0, Qt::Checked);
}

// The numbers are the command IDs that OnCommand switches on, so an entry added here needs a case
// there.
QList<QPair<QString, int>> dlgPerm::PopupEntries(int kind) const {
  if (kind == 1)
    return {{QStringLiteral("全选"), 5}, {QStringLiteral("全清"), 6},
            {QStringLiteral("选中选定行"), 7}, {QStringLiteral("全清选定行"), 8}};
  QList<QPair<QString, int>> entries = {
      {QStringLiteral("增加分组"), 1035},
      {gSys.UsePermGroup == 1 ? QStringLiteral("增加角色组") : QStringLiteral("增加用户"), 1036},
      {QStringLiteral("删除"), 1037}, {QStringLiteral("重命名"), 1038},
      {QStringLiteral("上移"), 1041}, {QStringLiteral("下移"), 1042}};
  // The template and copy commands have no entries of their own elsewhere; the save refusal
  // sends the administrator to this menu to choose a template.
  if (gSys.UsePermGroup != 1)
    entries += {{QStringLiteral("设为权限模板"), 12}, {QStringLiteral("取消权限模板"), 13},
                {QStringLiteral("选择权限模板"), 14}, {QStringLiteral("复制分组权限"), 11},
                {QStringLiteral("标记分组"), 9}};
  return entries;
}

void dlgPerm::ShowPopupMenu(int kind) {
  ErrorTrap(objectName(), QStringLiteral("ShowPopupMenu"), [&] {
    QMenu menu(QStringLiteral("Popup"), this);
    for (const auto& [caption, id] : PopupEntries(kind)) {
      QAction* a = menu.addAction(caption);
      // The init-capture copies the ID: C++17 does not let a lambda capture a structured binding
      // directly, and a reference would end with the loop pass.
      connect(a, &QAction::triggered, this, [this, id = id] { OnCommand(id); });
    }
    menu.exec(QCursor::pos());
  });
}

void dlgPerm::OnCommand(int id) {
  const bool permGroups = gSys.UsePermGroup == 1;
  ResumeNext([&] {
    switch (id) {
      case 5: SelectPerm(QStringLiteral("selall")); break;
      case 6: SelectPerm(QStringLiteral("unselall")); break;
      case 7: SelectPerm(QStringLiteral("selrow")); break;
      case 8: SelectPerm(QStringLiteral("unselrow")); break;
      // The last arguments run in opposite directions. For "增加分组" IndexAdd gets 0 but ProcUserAdd
      // gets 1; for command 1036 below it is 1 and 0.
      case 1035:
        if (permGroups) IndexAdd(treeUser, *gSys.DB, 0);
        else ProcUserAdd(treeUser, 1);
        break;
      case 1036:
        if (permGroups) IndexAdd(treeUser, *gSys.DB, 1);
        else ProcUserAdd(treeUser, 0);
        break;
      case 1037: UserDel(treeUser, *gSys.DB, {}, true); break;
      case 1038: IndexReName(treeUser, *gSys.DB, {}); break;
      case 1041: IndexMove(treeUser, *gSys.DB, 0); break;
      case 1042: IndexMove(treeUser, *gSys.DB, 1); break;
      case 9: MarkUserGroups(treeUser); break;
      case 11: ProcPermCopyPaste(); break;
      // The first argument sets (1) or clears (0) the template mark while the second is 0. With 1
      // as the second argument, as in command 14, a template is chosen for the user instead.
      case 12: ProcPermTemplate(1, 0); break;
      case 13: ProcPermTemplate(0, 0); break;
      case 14: ProcPermTemplate(0, 1); break;
      default: break;
    }
  });
}

void dlgPerm::tbrTop_ButtonClick(const QString& key) {
  ErrorTrap(objectName(), QStringLiteral("tbrTop_ButtonClick"), [&] {
    // Keys are compared in lower case, so a new branch must spell its key in lower case to be
    // reached.
    const QString k = key.toLower();
    if (k == QLatin1String("adduser")) {
      ProcUserAdd(treeUser, 0);
    } else if (k == QLatin1String("addperm")) {
      IndexAdd(treeUser, *gSys.DB, 0);
    } else if (k == QLatin1String("delperm") || k == QLatin1String("deluser")) {
      // A permission group goes as a user does: with its rights rows, its members freed, and
      // never the last administrator's rights.
      UserDel(treeUser, *gSys.DB, {}, true);
    } else if (k == QLatin1String("editpwd")) {
      QTreeWidgetItem* node = treeUser->currentItem();
      if (!node) {
        MsgBox(QStringLiteral("请选择用户 ！"), vbExclamation);
        return;
      }
      if (PasswordDialog) PasswordDialog(node->text(0));
    } else if (k == QLatin1String("userset")) {
      // Calling an empty std::function throws, hence the test; the constructor gives UserSetDialog
      // no default.
      if (UserSetDialog) UserSetDialog();
    }
  });
}

void dlgPerm::tblSel_ButtonClick(const QString& key) {
  ErrorTrap(objectName(), QStringLiteral("tblSel_ButtonClick"), [&] {
    const QString k = key.toLower();
    if (k == QLatin1String("exit")) {
      close();
      return;
    }
    // In data-group mode the rights live in the right-hand tree alone and have their own save, so
    // the grid commands below must not be reached.
    if (mGroupSet == 1) {
      if (k == QLatin1String("selall")) SelectTree(treeRpt, QStringLiteral("selall"));
      else if (k == QLatin1String("unselall")) SelectTree(treeRpt, QStringLiteral("unselall"));
      else if (k == QLatin1String("unsel")) SelectTree(treeRpt, QStringLiteral("unsel"));
      else if (k == QLatin1String("save")) SaveUserGroupPerm(treeUser, treeRpt, mGroupMsgID, mCurUserID);
      return;
    }
    if (k == QLatin1String("save")) SavePermission();
    else if (k == QLatin1String("selall") || k == QLatin1String("unselall") || k == QLatin1String("unsel"))
      SelectPerm(k);
  });
}

namespace mdlPerm {
bool ShowPermWindow(QWidget* owner) {
  // Tested before Default(), so a refused user does not even cause the window to be created.
  if (!mdlRights::AdminCheck()) {
    MsgBox(mdlRights::DenialText(), vbExclamation);
    return false;
  }
  dlgPerm* dlg = dlgPerm::Default();
  // The instance may still belong to the window that was active when it was created. The flags are
  // passed along because setParent without them would turn the dialog into an embedded child
  // widget.
  if (owner && dlg->parentWidget() != owner) dlg->setParent(owner, dlg->windowFlags());
  ShowModal(dlg);
  return true;
}
}  // namespace mdlPerm
