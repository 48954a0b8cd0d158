// The user tree's operations in the rights window: adding and deleting users and user groups,
// rights templates, copying a group's rights to a user and marking groups.
#include <QTreeWidget>

#include "common/ErrorTrap.h"
#include "platform/ui/ControlTag.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "system/mdlWriteFault.h"
#include "trees/mdlIndexNodes.h"
#include "admin/dlgPerm.h"
#include "admin/dlgPermInternal.h"
#include "rights/mdlRights.h"
#include "system/SysGlobals.h"

using namespace mdlIndex;

namespace perm_detail {

// A null recordset is how the engine reports failure, so callers may use the result without
// testing it. A query without rows is no failure: it comes back already at Eof.
RecordsetPtr OpenOrRaise(DataLink& db, const QString& sql) {
  RecordsetPtr rs = db.OpenRs(sql);
  if (!rs) RaiseError(VbErr::InternalError, db.LastError());
  return rs;
}

// Inside a change given to CommitKeepingAnAdministrator, the raise leaves before the commit, so
// one failed statement undoes those before it.
void ExecOrRaise(DataLink& db, const QString& sql) {
  if (!db.Execute(sql)) RaiseError(VbErr::InternalError, db.LastError());
}

QString TextOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// May be run again after more nodes are loaded: a node that already has a check state keeps it.
void MakeCheckable(QTreeWidget* tv) {
  // Setting flags or a check state emits itemChanged, which for treeRpt would run the node-check
  // handler once for each node touched.
  const QSignalBlocker block(tv);
  for (QTreeWidgetItem* nd : AllNodes(tv)) {
    nd->setFlags(nd->flags() | Qt::ItemIsUserCheckable);
    if (nd->data(0, Qt::CheckStateRole).isNull()) nd->setCheckState(0, Qt::Unchecked);
  }
}

// Both rights are needed; a user who holds only one of them does not count.
bool IsAdministrator(qint32 userId) {
  return mdlRights::IsUserValidOper(userId, 1073, 1) && mdlRights::IsUserValidOper(userId, 1249, 1);
}

QString LastAdministratorText() {
  return QStringLiteral("至少要保留一个可以进入用户权限设置的管理员！");
}

// Stops at the first administrator found, so the whole table is walked only when there is none or
// the only one comes last.
bool AnyAdministrator(DataLink& db) {
  RecordsetPtr rs = OpenOrRaise(db, QStringLiteral("Select ID From Sys_Users"));
  for (; !rs->Eof(); rs->MoveNext())
    if (IsAdministrator(rs->Value(QStringLiteral("ID")).toInt())) return true;
  return false;
}

// There are three ways out: true when committed, false when refused with the message already
// shown, and a raised error when the change or the commit fails. Callers therefore need an error
// trap around it and should add no message of their own on false.
bool CommitKeepingAnAdministrator(DataLink& db, const QString& source, const std::function<void()>& change) {
  // Asked before and after the change, in the change's own transaction: whatever the change
  // touches (rows, bindings, owners), its effect on who may open this window is what the
  // tables then say.
  const bool hadOne = AnyAdministrator(db);
  {
    TransScope t(db);
    // Must come before the change: without an active transaction a refusal could not take the
    // statements back.
    t.RaiseIfNotActive(source);
    change();
    // When there was no administrator to begin with, the second test is skipped and the change is
    // committed, so such a database can still be edited.
    if (!hadOne || AnyAdministrator(db)) {
      t.CommitOrRaise(source);
      return true;
    }
  }  // rolled back before the message, which holds no lock open
  MsgBox(LastAdministratorText(), vbExclamation);
  return false;
}

}  // namespace perm_detail

// To be called once the write is over, so that the rights and the grid are built from the changed
// tables.
void dlgPerm::ReloadAfterOwnerChange() {
  mdlRights::LoadUserPermission(0);
  ClearGrid();
  LoadPerm();
}

// Kind 0 adds under the selected node and hands its ID to the dialog; other kinds add at the top
// level and hand over 0. A node must be selected in both cases, because its tag is used below.
// AddUserDialog supplies the ID and name, and only the tree is changed here.
void dlgPerm::ProcUserAdd(QTreeWidget* tv, qint32 kind) {
  ErrorTrap(objectName(), QStringLiteral("ProcUserAdd"), [&] {
    QTreeWidgetItem* node = tv->currentItem();
    if (!node) {
      MsgBox(QStringLiteral("请选定要增加的节点！"), vbExclamation);
      return;
    }
    if (!AddUserDialog) return;
    const AddedUser added = AddUserDialog(kind == 0 ? static_cast<qint32>(NodeID(node)) : 0);
    if (!added.ok) return;
    // The node's key is the ID followed by K, so ID 57 gives 57K.
    QTreeWidgetItem* nd = AddNode(tv, kind == 0 ? node : nullptr, QString::number(added.id) + QLatin1Char('K'),
                                  added.name, 1, 2);
    // One level below the selected node: under a node tagged 0 the new one gets 1, which also lets
    // UserDel accept it, as that refuses tag 0.
    SetNodeTag(nd, NodeTagNum(node) + 1);
  });
}

// Serves more than one tree: the tree's control tag names the table to delete from. The refusals
// come first, then the question, then all the statements in one transaction, and the node leaves
// the tree only after the commit.
void dlgPerm::UserDel(QTreeWidget* tv, DataLink& db, const QString& strRelTblName, bool bAllow) {
  QTreeWidgetItem* node = tv->currentItem();
  if (!node) return;
  if (node->childCount() > 0 || NodeTagNum(node) == 0 || !bAllow) {
    MsgBox(QStringLiteral("不能删除管理员分组,请先删除该分组的用户!") + QStringLiteral("\r\n\r\n"), vbExclamation);
    return;
  }
  if (node->text(0) == QLatin1String("Admin")) {
    MsgBox(QStringLiteral("系统管理员不能删除!") + QStringLiteral("\r\n\r\n"), vbExclamation);
    return;
  }
  const qint32 id = static_cast<qint32>(NodeID(node));
  // The name check above guards one spelling only; a renamed administrator is kept by rights.
  if (ControlTag(tv).compare(QLatin1String("Sys_Users"), Qt::CaseInsensitive) == 0 && perm_detail::IsAdministrator(id)) {
    // Looks for an administrator other than the one being deleted, so a hopeless deletion is
    // refused before the user is asked to confirm. CommitKeepingAnAdministrator tests again on the
    // tables as the deletion leaves them.
    bool another = false;
    RecordsetPtr rs = perm_detail::OpenOrRaise(db, QStringLiteral("Select ID From Sys_Users Where ID<>") + QString::number(id));
    for (; !rs->Eof() && !another; rs->MoveNext()) another = perm_detail::IsAdministrator(rs->Value(QStringLiteral("ID")).toInt());
    if (!another) {
      MsgBox(perm_detail::LastAdministratorText(), vbExclamation);
      return;
    }
  }
  if (MsgBox(QStringLiteral("确实要删除用户：") + QStringLiteral("\r\n\r\n") + node->text(0), vbQuestion | vbOKCancel) ==
      vbCancel)
    return;
  const QString table = ControlTag(tv);
  const QString idText = QString::number(id);
  CaughtError err;
  bool deleted = false;
  // The error is caught here rather than passed on, so that it can be logged with the table's name
  // and shown with a reason.
  TryRun([&] {
    deleted = perm_detail::CommitKeepingAnAdministrator(db, objectName(), [&] {
      perm_detail::ExecOrRaise(db, QStringLiteral("Delete From ") + table + QStringLiteral(" Where ID =") + idText);
      // The rights rows go with their owner, so that nobody given this ID later finds them.
      perm_detail::ExecOrRaise(db, QStringLiteral("Delete From Sys_Permission Where UserID=") + idText);
      // The members of a deleted permission group own their rights again, rather than waiting
      // for the next group that is given this ID.
      if (table.compare(QLatin1String("Sys_PermGroup"), Qt::CaseInsensitive) == 0)
        perm_detail::ExecOrRaise(db, QStringLiteral("Update Sys_Users Set PermID=0 Where PermID=") + idText);
      // Rows of the related table move to group 1: deleting group 12 turns GroupID 12 into 1. An
      // empty table name skips the step.
      if (!strRelTblName.isEmpty())
        perm_detail::ExecOrRaise(db, QStringLiteral("Update ") + strRelTblName +
                                         QStringLiteral(" set GroupID=1 where GroupID=") + idText);
    });
  }, &err);
  // No error with deleted still false means the guard refused and has told the user, so the node
  // stays and nothing more is shown.
  if (err.number != 0) {
    LogTrappedError(objectName(), QStringLiteral("UserDel"), table, err.number, err.description);
    MsgBox(QStringLiteral("删除失败：") + mdlSystem::WriteFailureReason(err.description), vbExclamation);
    return;
  }
  if (deleted) RemoveNode(node);
}

// Accepts only a node that has a parent and no children. Callers rely on this: ProcPermCopyPaste
// uses node->parent() without testing it. The node is set even when the result is false.
bool dlgPerm::TemplateChecks(QTreeWidgetItem*& node) {
  node = treeUser->currentItem();
  if (!node) {
    MsgBox(QStringLiteral("请选定要保存的用户！"), vbExclamation);
    return false;
  }
  if (node->childCount() > 0) {
    MsgBox(QStringLiteral("请选定要授权的用户"), vbExclamation);
    return false;
  }
  if (!node->parent()) {
    MsgBox(QStringLiteral("该选择没有组"), vbExclamation);
    return false;
  }
  return true;
}

// Mode 1 binds the user to a template through UserAuthID; other modes set or clear the user's own
// IsTemp mark. The record written is that of mCurUserID, while the selected node only has to pass
// the checks.
void dlgPerm::ProcPermTemplate(qint32 isTemp, qint32 mode) {
  ErrorTrap(objectName(), QStringLiteral("ProcPermTemplate"), [&] {
    QTreeWidgetItem* node = nullptr;
    if (!TemplateChecks(node)) return;
    DataLink& db = *gSys.DB;
    if (mode == 1) {
      qint32 templateId = 0;
      if (!ChooseTemplateDialog || !ChooseTemplateDialog(templateId)) return;
      // The binding decides the user's rights: it may not take away the last administrator.
      if (!perm_detail::CommitKeepingAnAdministrator(db, objectName(), [&] {
            perm_detail::ExecOrRaise(db, QStringLiteral("Update  Sys_Users Set  UserAuthID=") +
                                             QString::number(templateId) + QStringLiteral(" Where ID=") +
                                             QString::number(mCurUserID));
          }))
        return;
    } else if (!db.Execute(QStringLiteral("Update  Sys_Users Set  IsTemp=") + QString::number(isTemp) +
                           QStringLiteral(" Where ID=") + QString::number(mCurUserID))) {
      // A failed update is taken to mean that the table lacks the columns. They are added and the
      // user is asked to repeat the setting, since the mark is not stored in this pass. The
      // results are not tested, so a column that exists already does not keep the other from being
      // added.
      db.Execute(QStringLiteral("alter table Sys_Users add UserAuthID int default 0"));
      db.Execute(QStringLiteral("alter table Sys_Users add IsTemp int default 0 "));
      MsgBox(QStringLiteral("系统检测到您，目前使用的是旧版本的数据库，已经自动升级为支持设置模板权限，请重新设置一次！"),
             vbExclamation);
    } else {
      MsgBox(isTemp == 1 ? QStringLiteral("已经成功设置权限模板,其他用户可以选择该用户作为权限模板！")
                         : QStringLiteral("已经取消设置权限模板,其他用户将不能再选择该用户作为权限模板！"),
             vbInformation);
    }
    ReloadAfterOwnerChange();
  });
}

// Replaces the user's rights with those of the parent node; nothing is merged. For user 8 under
// group 3, the rows of 8 are deleted and each row of 3 is inserted again with UserID 8. A group
// without rows leaves the user without any, unless the guard refuses.
void dlgPerm::ProcPermCopyPaste() {
  ErrorTrap(objectName(), QStringLiteral("ProcPermCopyPaste"), [&] {
    QTreeWidgetItem* node = nullptr;
    if (!TemplateChecks(node)) return;
    const QString group = QString::number(NodeID(node->parent()));
    const QString user = QString::number(NodeID(node));
    DataLink& db = *gSys.DB;
    RecordsetPtr rs = perm_detail::OpenOrRaise(db, QStringLiteral("Select * From Sys_Permission Where UserID=") + group);
    // The group's rows are read into memory first, so the transaction holds only the delete and
    // the inserts.
    QList<QPair<QString, QString>> rows;
    for (; !rs->Eof(); rs->MoveNext())
      rows << qMakePair(perm_detail::TextOf(rs->Value(QStringLiteral("RoleID"))),
                        perm_detail::TextOf(rs->Value(QStringLiteral("PermString"))));
    // Delete and copy together: a failure half-way must not leave the user without rights, and
    // a group without the administrator's rights may not strip the last administrator.
    if (!perm_detail::CommitKeepingAnAdministrator(db, objectName(), [&] {
          perm_detail::ExecOrRaise(db, QStringLiteral("Delete From Sys_Permission Where UserID=") + user);
          for (const auto& [roleId, perm] : rows)
            perm_detail::ExecOrRaise(db,
                                     QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (") +
                                         user + QStringLiteral(", ") + SqlStr(roleId) + QStringLiteral(", ") +
                                         SqlStr(perm) + QStringLiteral(")"));
        }))
      return;
    MsgBox(QStringLiteral("已经成功复制了权限！"), vbInformation);
    ReloadAfterOwnerChange();
  });
}

// Sets the mark on nodes that have children in the tree and leaves the others untouched, so a mark
// set earlier is not cleared here. A failed update does not stop the remaining ones.
void dlgPerm::MarkUserGroups(QTreeWidget* tv) {
  ErrorTrap(objectName(), QStringLiteral("MarkUserGroups"), [&] {
    for (QTreeWidgetItem* nd : AllNodes(tv))
      if (nd->childCount() >= 1)
        gSys.DB->Execute(QStringLiteral("Update Sys_Users Set ISGroup=1 Where ID=") + QString::number(NodeID(nd)));
  });
}
