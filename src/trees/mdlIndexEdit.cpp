// Group editing on a tree: add, root, renumber, delete, hide, rename. Each writes its
// statements in one transaction and changes the tree only after they are committed, so the
// tree never shows what the table does not hold.
#include <QWidget>

#include "system/dlgInputDB.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/ui/ControlTag.h"
#include "platform/db/DbRaise.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/ModalSeam.h"
#include "trees/mdlIndex.h"
#include "trees/mdlIndexNodes.h"
#include "rights/mdlRights.h"
#include "system/SysGlobals.h"

namespace mdlIndex {

namespace {

// The source name given to the error traps and transactions here.
const QString kEditSource = QStringLiteral("mdlIndex");
// Operation numbers checked against kGroupMsgID in the rights test before a group is added,
// renamed or deleted.
constexpr int kOperAdd = 2;
constexpr int kOperRename = 3;
constexpr int kOperDelete = 4;

void EditWarn(const QString& text) { MsgBox(text, vbExclamation); }
// Only OK counts as consent; any other result of the box means no.
bool EditAsk(const QString& text) { return MsgBox(text, vbOKCancel | vbQuestion) == vbOK; }

QString IdText(qint64 id) { return QString::number(id); }

// The window that owns the name dialog: the tree's own window when it stands by itself (a
// dialog), else the main window.
QWidget* EditDialogOwner(QTreeWidget* tv) {
  QWidget* w = tv ? tv->window() : nullptr;
  if (w && w->isWindow() && qobject_cast<QDialog*>(w)) return w;
  return nullptr;
}

// Runs the name dialog; false when not confirmed.
bool EditAskName(QTreeWidget* tv, const QString& code, const QString& name, QString& newCode, QString& newName) {
  // newCode and newName are written only after the dialog was confirmed (Modal is 1), so on false
  // the caller's strings are unchanged.
  dlgInputDB dlg(EditDialogOwner(tv));
  dlg.Init(QStringLiteral("分组维护"), code, name);
  ShowModal(&dlg);
  if (dlg.Modal != 1) return false;
  newCode = dlg.mstrCode;
  newName = dlg.mstrName;
  return true;
}

// True when another group under the same parent already has the name.
bool EditSiblingNameTaken(DataLink& db, const QString& table, qint64 id, const QString& name) {
  // The parent is read from the table, not taken from the tree. Leaving out the group's own ID
  // lets a rename that keeps the same name pass. A group that no longer has a row reports no
  // clash.
  RecordsetPtr rs = OpenRsOrRaise(db, QStringLiteral("Select ParentID From ") + table + QStringLiteral(" Where ID=") + IdText(id));
  if (rs->Eof()) return false;
  const qint64 parent = qint64(vb::Val(rs->Value(0)));
  RecordsetPtr same = OpenRsOrRaise(db, QStringLiteral("Select ID From ") + table + QStringLiteral(" Where ParentID=") +
                                       IdText(parent) + QStringLiteral(" And ID<>") + IdText(id) +
                                       QStringLiteral(" And Name=") + SqlStr(name));
  return !same->Eof();
}

// Shared body of both add entry points. It settles the parent, asks for code and name, checks the
// name, then writes the row and the sibling order in one transaction. Errors leave as exceptions
// for the trap in the caller.
void AddGroup(QTreeWidget* tvIndex, DataLink& db, qint32 lngAddType) {
  if (mdlRights::IsNotValidOperMsg(kGroupMsgID, kOperAdd)) return;
  // An empty tree has no group to add under, so this call makes the root and ends without asking
  // for a name.
  if (AllNodes(tvIndex).isEmpty()) {
    AddRootIndex(tvIndex, db);
    return;
  }
  QTreeWidgetItem* sel = tvIndex->currentItem();
  QTreeWidgetItem* parent = nullptr;
  if (lngAddType == 1) {
    // Type 1 adds a child; with nothing selected it goes under the first top-level node. Other
    // types add beside the selected group, that is, under its parent.
    parent = sel ? sel : tvIndex->topLevelItem(0);
  } else {
    // A sibling needs a group to stand beside; say so rather than do nothing.
    if (!sel) {
      EditWarn(QStringLiteral("请先选择一个分组，再增加同级分组！"));
      return;
    }
    parent = sel->parent();
    if (!parent) {
      EditWarn(QStringLiteral("该节点为根节点，不能增加同级节点！"));
      return;
    }
  }
  const QString table = ControlTag(tvIndex);
  const qint64 parentId = NodeID(parent);
  // The parent's row supplies RelKey for the new path and Code as the dialog's starting value. If
  // the row is gone the add ends here, before anything is asked.
  RecordsetPtr rs = OpenRsOrRaise(db, QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=") + IdText(parentId));
  if (rs->Eof()) return;
  const QString parentRelKey = vb::CStr(rs->Value(QStringLiteral("RelKey")));
  const QString parentCode = vb::CStr(rs->Value(QStringLiteral("Code")));
  rs->Close();

  QString code, name;
  if (!EditAskName(tvIndex, parentCode, QString(), code, name)) return;
  if (name.isEmpty()) {
    EditWarn(QStringLiteral("分组名称不能为空！"));
    return;
  }
  // The name is looked for in the whole table, under whichever parent; a rename compares only with
  // groups under the same parent.
  RecordsetPtr same = OpenRsOrRaise(db, QStringLiteral("Select * From ") + table + QStringLiteral(" Where Name=") + SqlStr(name));
  if (!same->Eof()) {
    EditWarn(QStringLiteral("分组[") + name + QStringLiteral("]已经存在，请重新输入！"));
    return;
  }

  // The transaction starts after the last dialog, so none is held open while the user types.
  TransScope t(db);
  t.RaiseIfNotActive(kEditSource);
  const qint32 id = GetNewID(db, table, QStringLiteral("ID"));
  // RelKey is the parent's path plus the new ID: a parent with "1,5" and new ID 9 give "1,5,9".
  // OrderNo is left out here because SetOrderNo writes it below, in the same transaction.
  ExecuteOrRaise(db, QStringLiteral("Insert Into ") + table + QStringLiteral(" (ID, ParentID, Code, Name, RelKey) Values (") +
                   IdText(id) + QStringLiteral(", ") + IdText(parentId) + QStringLiteral(", ") + SqlStr(code) +
                   QStringLiteral(", ") + SqlStr(name) + QStringLiteral(", ") +
                   SqlStr(parentRelKey + QLatin1Char(',') + IdText(id)) + QStringLiteral(")"));
  // The node goes in first so that SetOrderNo numbers the siblings with it; a failed commit
  // takes it out again.
  QTreeWidgetItem* nd = AddNode(tvIndex, parent, IdText(id) + QLatin1Char('K'), name, 1, 2);
  // The tag is the depth, one more than the parent's; delete, hide and rename decide by it.
  SetNodeTag(nd, NodeTagNum(parent) + 1);
  try {
    SetOrderNo(tvIndex, nd, db);
    t.CommitOrRaise(kEditSource);
  } catch (...) {
    // Removed before rethrowing, so the tree does not keep a group whose insert or numbering was
    // not committed.
    RemoveNode(nd);
    throw;
  }
  // Selected only after the commit, when the node is certain to stay.
  tvIndex->setCurrentItem(nd);
}

}  // namespace

// Does the same as IndexAddEx; the two differ only in the procedure name given to the trap.
void IndexAdd(QTreeWidget* tvIndex, DataLink& db, qint32 lngAddType) {
  if (!tvIndex) return;
  ErrorTrap(kEditSource, QStringLiteral("IndexAdd"), [&] { AddGroup(tvIndex, db, lngAddType); });
}

void IndexAddEx(QTreeWidget* tvIndex, DataLink& db, qint32 lngAddType) {
  if (!tvIndex) return;
  ErrorTrap(kEditSource, QStringLiteral("IndexAddEx"), [&] { AddGroup(tvIndex, db, lngAddType); });
}

// Writes a group with ParentID 0 and a fixed name, then shows it. It has no trap of its own: a
// failure passes to the caller, and the node is not added.
void AddRootIndex(QTreeWidget* tvIndex, DataLink& db) {
  const QString table = ControlTag(tvIndex);
  qint32 id = 0;
  {
    // The inner block ends the transaction before the tree is touched; id is declared outside it
    // because the node's key needs it.
    TransScope t(db);
    t.RaiseIfNotActive(kEditSource);
    id = GetNewID(db, table, QStringLiteral("ID"));
    ExecuteOrRaise(db, QStringLiteral("Insert Into ") + table + QStringLiteral(" (ID, ParentID, Code, Name) Values (") +
                     IdText(id) + QStringLiteral(", 0, '', '所有')"));
    t.CommitOrRaise(kEditSource);
  }
  QTreeWidgetItem* nd = AddNode(tvIndex, nullptr, IdText(id) + QLatin1Char('K'), QStringLiteral("所有"), 1, 2, 0);
  // With tag 0 the delete, hide and rename functions here turn this node away, and a group added
  // under it gets tag 1.
  SetNodeTag(nd, 0);
}

// Sends one Update per sibling and opens no transaction itself. Callers wrap it in theirs, so that
// a failure halfway does not leave the level partly renumbered. The order written is the one the
// tree shows at the time of the call, so nodes must be in place first.
void SetOrderNo(QTreeWidget* tvIndex, QTreeWidgetItem* ndNode, DataLink& db) {
  if (!tvIndex || !ndNode) return;
  const QString table = ControlTag(tvIndex);
  QList<QTreeWidgetItem*> siblings;
  int first = 0;
  if (QTreeWidgetItem* p = ndNode->parent()) {
    for (int i = 0; i < p->childCount(); ++i) siblings << p->child(i);
  } else {
    for (int i = 0; i < tvIndex->topLevelItemCount(); ++i) siblings << tvIndex->topLevelItem(i);
    first = 1;
  }
  int no = first;
  for (QTreeWidgetItem* nd : siblings) {
    // A placeholder's ID reads as its parent's, so "5K\rT" would overwrite the order of group 5.
    // It is skipped without using up a number: 7K, 5K\rT, 9K give 7 the number 0 and 9 the number
    // 1.
    if (NodeKey(nd).endsWith(QStringLiteral("\rT"))) continue;
    ExecuteOrRaise(db, QStringLiteral("Update ") + table + QStringLiteral(" Set OrderNo =") + QString::number(no++) +
                     QStringLiteral(" Where ID =") + IdText(NodeID(nd)));
  }
}

namespace {

// Whether any row of the group table names the group as its parent; raises when it cannot tell.
bool EditHasSubGroups(DataLink& db, const QString& table, qint64 id) {
  // Counts rows with this ParentID whether or not they are hidden, so it finds sub-groups that the
  // tree leaves out.
  RecordsetPtr rs =
      OpenRsOrRaise(db, QStringLiteral("Select Count(*) From ") + table + QStringLiteral(" Where ParentID =") + IdText(id));
  return !rs->Eof() && vb::Val(rs->Value(0)) > 0;
}

}  // namespace

// Deletes the selected group after checks on the tree and on the table, and moves its member
// records to GroupID 0. Database errors pass to the caller, since no trap is set here; the node is
// then still in the tree.
void IndexDel(QTreeWidget* tvIndex, DataLink& db, const QString& strMemberTable, bool bAllowDelete, bool bAllowRoot) {
  if (!tvIndex || mdlRights::IsNotValidOperMsg(kGroupMsgID, kOperDelete)) return;
  QTreeWidgetItem* nd = tvIndex->currentItem();
  if (!nd) return;
  // Tag 1 marks a top-level group as LoadIndex numbers them; deleting one needs bAllowRoot.
  if (NodeTagNum(nd) == 1 && !bAllowRoot) {
    EditWarn(QStringLiteral("根目录不能删除！"));
    return;
  }
  const QString refused = QStringLiteral("不能删除此目录,请先删除该目录的子目录!\r\r");
  const QString table = ControlTag(tvIndex);
  const qint64 id = NodeID(nd);
  // The tree may leave sub-groups out (data-group rights, hidden groups): ask the table too.
  if (NodeTagNum(nd) == 0 || nd->childCount() > 0 || !bAllowDelete || EditHasSubGroups(db, table, id)) {
    EditWarn(refused);
    return;
  }
  if (!EditAsk(QStringLiteral("确实要删除分组：\r\r") + nd->text(0) +
               QStringLiteral("吗？删除后该分组所属的信息将会转移到所有分组下！")))
    return;
  // Carries the second check's answer out of the block, so that the warning box opens after the
  // transaction has ended rather than inside it.
  bool grown = false;
  {
    TransScope t(db);
    t.RaiseIfNotActive(kEditSource);
    // Again inside the transaction: a sub-group added meanwhile must not lose its parent.
    grown = EditHasSubGroups(db, table, id);
    if (!grown) {
      // The group's row and its members' GroupID change together, so no member is left pointing at
      // a deleted group. An empty strMemberTable means there are no member records to move.
      ExecuteOrRaise(db, QStringLiteral("Delete From ") + table + QStringLiteral(" Where ID =") + IdText(id));
      if (!strMemberTable.isEmpty())
        ExecuteOrRaise(db, QStringLiteral("Update ") + strMemberTable + QStringLiteral(" Set GroupID=0 where GroupID=") +
                               IdText(id));
      t.CommitOrRaise(kEditSource);
    }
  }
  // Nothing was deleted or committed on this path, so the node stays and the user gets the same
  // refusal as before.
  if (grown) {
    EditWarn(refused);
    return;
  }
  RemoveNode(nd);
}

// lngHide goes into IsHide as given. Tags 0 and 1 and nodes with children are refused, a
// placeholder counting as a child. The member table is not used, as the records keep their group.
void IndexHide(QTreeWidget* tvIndex, DataLink& db, const QString& /*strMemberTable*/, qint32 lngHide) {
  if (!tvIndex) return;
  QTreeWidgetItem* nd = tvIndex->currentItem();
  if (!nd) return;
  if (NodeTagNum(nd) == 1) {
    EditWarn(QStringLiteral("根目录不能隐藏！"));
    return;
  }
  if (NodeTagNum(nd) == 0 || nd->childCount() > 0) {
    EditWarn(QStringLiteral("不能隐藏此目录,请先删隐藏该目录的子目录!\r\r"));
    return;
  }
  // Hiding moves nothing: the group's records keep it, the group is only left out of the trees.
  if (!EditAsk(QStringLiteral("确实要隐藏分组：\r\r") + nd->text(0) +
               QStringLiteral("吗？隐藏后该分组将不再显示，该分组所属的信息仍保留在该分组下！")))
    return;
  // Raises on failure, so the node below is removed only once the table holds the new value.
  ExecuteOrRaise(db, QStringLiteral("Update  ") + ControlTag(tvIndex) + QStringLiteral(" Set IsHide=") +
                   QString::number(lngHide) + QStringLiteral(" Where ID =") + IdText(NodeID(nd)));
  // Only the value 1 takes the node out; with other values it stays in view.
  if (lngHide == 1) RemoveNode(nd);
}

namespace {

// The statements of a rename in one transaction; false (logged by the caller's trap) when one
// failed, and then nothing is changed.
void RenameWrite(DataLink& db, const QString& table, qint64 id, const QString& newName, const QString* newCode,
                 const QString& strMemberTable, const QString& oldName) {
  // Returns nothing: a failure leaves as an exception, so the callers do not reach the line that
  // changes the node's text. Member records are updated only where both GroupID and the old
  // GroupName match; a record of this group carrying another name keeps it.
  TransScope t(db);
  t.RaiseIfNotActive(kEditSource);
  ExecuteOrRaise(db, QStringLiteral("Update ") + table + QStringLiteral(" Set Name =") + SqlStr(newName) +
                   QStringLiteral(" Where ID =") + IdText(id));
  // A null newCode means the code is not being edited and stays as stored; a pointer to an empty
  // string would clear it.
  if (newCode)
    ExecuteOrRaise(db, QStringLiteral("Update ") + table + QStringLiteral(" Set Code =") + SqlStr(*newCode) +
                     QStringLiteral(" Where ID =") + IdText(id));
  // Only the renamed group's records: another group may carry the same name.
  if (!strMemberTable.isEmpty())
    ExecuteOrRaise(db, QStringLiteral("Update ") + strMemberTable + QStringLiteral(" Set GroupName =") + SqlStr(newName) +
                     QStringLiteral(" Where GroupName =") + SqlStr(oldName) + QStringLiteral(" And GroupID =") + IdText(id));
  t.CommitOrRaise(kEditSource);
}

// True means stop: the name is taken by a sibling and the user has already been told.
bool RenameRefused(DataLink& db, const QString& table, qint64 id, const QString& name) {
  if (!EditSiblingNameTaken(db, table, id, name)) return false;
  EditWarn(QStringLiteral("分组[") + name + QStringLiteral("]已经存在，请重新输入！"));
  return true;
}

}  // namespace

// Renames with the code and name dialog. The old values come from the table rather than the node,
// whose text may also hold the code.
void IndexReName(QTreeWidget* tvIndex, DataLink& db, const QString& strMemberTable) {
  if (!tvIndex) return;
  ErrorTrap(kEditSource, QStringLiteral("IndexReName"), [&] {
    if (mdlRights::IsNotValidOperMsg(kGroupMsgID, kOperRename)) return;
    QTreeWidgetItem* nd = tvIndex->currentItem();
    if (!nd || NodeTagNum(nd) == 0) return;
    const QString table = ControlTag(tvIndex);
    const qint64 id = NodeID(nd);
    RecordsetPtr rs = OpenRsOrRaise(db, QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=") + IdText(id));
    if (rs->Eof()) return;
    const QString oldCode = vb::CStr(rs->Value(QStringLiteral("Code")));
    const QString oldName = vb::CStr(rs->Value(QStringLiteral("Name")));
    rs->Close();
    QString code, name;
    // A cancelled dialog or an empty name ends the rename without a message.
    if (!EditAskName(tvIndex, oldCode, oldName, code, name) || name.isEmpty()) return;
    if (RenameRefused(db, table, id, name)) return;
    RenameWrite(db, table, id, name, &code, strMemberTable, oldName);
    // The old text shows which form the tree uses: "01|A" renamed to code 02 and name B becomes
    // "02|B", while a plain "A" becomes "B".
    nd->setText(0, nd->text(0).contains(QLatin1Char('|')) ? code + QLatin1Char('|') + name : name);
  });
}

// Renames through a single input box, changing the name but not the code. It works from the node's
// text instead of reading the row.
void IndexReNameEx(QTreeWidget* tvIndex, DataLink& db, const QString& strMemberTable) {
  if (!tvIndex) return;
  ErrorTrap(kEditSource, QStringLiteral("IndexReNameEx"), [&] {
    if (mdlRights::IsNotValidOperMsg(kGroupMsgID, kOperRename)) return;
    QTreeWidgetItem* nd = tvIndex->currentItem();
    if (!nd || NodeTagNum(nd) == 0) return;
    const QString text = nd->text(0);
    // Splits at the first dot: "01.A" has it at 2, giving prefix "01." and old name "A". Without a
    // dot the prefix is empty and the whole text is the name.
    const int dot = text.indexOf(QLatin1Char('.'));
    const QString prefix = dot < 0 ? QString() : text.left(dot + 1);
    const QString oldName = text.mid(prefix.size());
    const QString name = InputBox(QStringLiteral("请输入目录 [") + oldName + QStringLiteral("] 的新名称："), AppTitle(), oldName);
    if (name.isEmpty()) return;
    const QString table = ControlTag(tvIndex);
    const qint64 id = NodeID(nd);
    if (RenameRefused(db, table, id, name)) return;
    // oldName must equal the stored GroupName for member records to follow, since RenameWrite
    // matches on it. The null pointer leaves Code alone.
    RenameWrite(db, table, id, name, nullptr, strMemberTable, oldName);
    // The prefix goes back in front, so "01.A" renamed to B reads "01.B".
    nd->setText(0, prefix + name);
  });
}

}  // namespace mdlIndex
