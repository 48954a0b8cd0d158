// Moving groups in the tree (rebuilt under temporary "M" keys), flattening a dictionary list,
// drop feedback and the ID lists of a group branch.
#include <QSet>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/ui/ControlTag.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "trees/mdlIndex.h"
#include "trees/mdlIndexNodes.h"
#include "rights/mdlRights.h"
#include "system/SysGlobals.h"

// A QPointer turns null when the widget is destroyed, so a drag source that has closed is not
// used.
QPointer<QWidget> gDragSource;

namespace mdlIndex {

namespace {

const QString kMoveSource = QStringLiteral("mdlIndex");

// Asks for operation 3, the number that renaming a group also needs. True means the move must stop
// and the user has been told why.
bool MoveRefused() {
  if (!mdlRights::IsNotValidOper(kGroupMsgID, 3)) return false;
  MsgBox(QStringLiteral("用户") + gSys.UserName +
             QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限,需要有分组管理修改权限！\r\r"
                            "您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！"),
         vbExclamation);
  return true;
}

// Copies nd with its branch while the original still stands. The added "M" keeps the copy's keys
// apart from the original's until MoveRebuild resets them.
QTreeWidgetItem* MoveCopyOf(QTreeWidget* tv, QTreeWidgetItem* nd, QTreeWidgetItem* parent, int index) {
  QTreeWidgetItem* copy = AddNode(tv, parent, NodeKey(nd) + QLatin1Char('M'), nd->text(0), NodeImage(nd), NodeSelImage(nd), index);
  SetNodeTag(copy, NodeTag(nd));
  copy->setCheckState(0, nd->checkState(0));
  // checkState reads as unchecked for a node without a check box, and setting that would give the
  // copy a box. Clearing the role removes it again.
  if (nd->data(0, Qt::CheckStateRole).isNull()) copy->setData(0, Qt::CheckStateRole, QVariant());
  for (int i = 0; i < nd->childCount(); ++i) CopyNode(nd->child(i), copy, tv);
  return copy;
}

// Rebuilds nd at the new place, drops the old node and gives the copies their keys back.
QTreeWidgetItem* MoveRebuild(QTreeWidget* tv, QTreeWidgetItem* nd, QTreeWidgetItem* parent, int index) {
  // Read now because nd is deleted two steps further on.
  const bool expanded = nd->isExpanded();
  QTreeWidgetItem* copy = MoveCopyOf(tv, nd, parent, index);
  // The old branch must go before the keys are reset, or two nodes would share a key. nd is
  // invalid from here on; callers go on with the returned copy.
  RemoveNode(nd);
  ResetNodeKey(copy);
  // Expanded after the reset, so that a handler run by the expansion meets the final keys. Only
  // the moved node gets its state back, not the nodes below it.
  copy->setExpanded(expanded);
  return copy;
}

}  // namespace

// Adds the copy under the new parent and recurses. Tags are counted from the parent, so below a
// copy tagged 2 they run 3, 4 and so on.
void CopyNode(QTreeWidgetItem* ndSource, QTreeWidgetItem* ndNewParent, QTreeWidget* tvIndex) {
  ErrorTrap(kMoveSource, QStringLiteral("IndexReName"), [&] {
    QTreeWidgetItem* copy = AddNode(tvIndex, ndNewParent, NodeKey(ndSource) + QLatin1Char('M'), ndSource->text(0), NodeImage(ndSource), 0);
    SetNodeTag(copy, NodeTagNum(ndNewParent) + 1);
    for (int i = 0; i < ndSource->childCount(); ++i) CopyNode(ndSource->child(i), copy, tvIndex);
  });
}

// Undoes the "M" keys over the whole branch: "12KM" becomes "12K", and "12K\rTM" loses its last
// character. Rebuilding the latter from its number would give "12K", the parent's own key.
void ResetNodeKey(QTreeWidgetItem* ndNode) {
  if (!ndNode) return;
  ErrorTrap(kMoveSource, QStringLiteral("IndexReName"), [&] {
    const QString key = NodeKey(ndNode);
    // A placeholder keeps its form "<ID>K\rT".
    if (key.endsWith(QStringLiteral("\rTM"))) SetNodeKey(ndNode, key.left(key.size() - 1));
    else SetNodeKey(ndNode, QString::number(KeyID(key)) + QLatin1Char('K'));
    for (int i = 0; i < ndNode->childCount(); ++i) ResetNodeKey(ndNode->child(i));
  });
}

// Moves the selected group one place among its siblings. The tree changes first because SetOrderNo
// numbers the level from the tree.
void IndexMove(QTreeWidget* tvIndex, DataLink& db, qint32 lngDirection) {
  if (!tvIndex) return;
  ErrorTrap(kMoveSource, QStringLiteral("IndexMove"), [&] {
    if (MoveRefused()) return;
    QTreeWidgetItem* nd = tvIndex->currentItem();
    if (!nd || NodeKey(nd) == QLatin1String("0K")) return;
    // A direction below 1 means up, others down. In A, B, C, moving C up inserts the copy at B's
    // index 1 (A, C, B); moving A down inserts it at 1 + 1 = 2, and once the old A is gone the
    // order is B, A, C.
    const bool up = lngDirection < 1;
    QTreeWidgetItem* neighbour = up ? PrevSibling(nd) : NextSibling(nd);
    if (!neighbour) return;
    QTreeWidgetItem* parent = nd->parent();
    // The copy goes in while the old node is still there: before the upper neighbour, or after
    // the lower one.
    QTreeWidgetItem* copy = MoveRebuild(tvIndex, nd, parent, SiblingIndex(neighbour) + (up ? 0 : 1));
    try {
      // The scope is inside the try block, so it has ended before the handler puts the node back.
      TransScope t(db);
      t.RaiseIfNotActive(kMoveSource);
      SetOrderNo(tvIndex, copy, db);
      t.CommitOrRaise(kMoveSource);
    } catch (...) {
      // The numbers were not written: the node goes back to its place.
      MoveRebuild(tvIndex, copy, parent, SiblingIndex(neighbour) + (up ? 1 : 0));
      throw;
    }
    tvIndex->setCurrentItem(copy);
  });
}

// Below 1 the group becomes the last child of its previous sibling; otherwise it moves out, to
// stand right after its old parent. The group "0K" stays where it is.
void IndexMoveTo(QTreeWidget* tvIndex, DataLink& db, qint32 lngDirection) {
  if (!tvIndex) return;
  ErrorTrap(kMoveSource, QStringLiteral("IndexMove"), [&] {
    if (MoveRefused()) return;
    QTreeWidgetItem* nd = tvIndex->currentItem();
    if (!nd || NodeKey(nd) == QLatin1String("0K")) return;
    const QString table = ControlTag(tvIndex);
    const qint64 id = NodeID(nd);
    QTreeWidgetItem* newParentNode = nullptr;
    int index = -1;
    qint64 newParentId = 0;
    if (lngDirection < 1) {
      newParentNode = PrevSibling(nd);
      if (!newParentNode) return;
      newParentId = NodeID(newParentNode);
      // A group never goes under itself or one of its own sub-groups.
      const QString chain = QLatin1Char(',') + GetParentIDList(db, newParentId, table) + QLatin1Char(',');
      // The IDs are framed by commas so that 1 does not match inside 12: a chain "8,3" becomes
      // ",8,3,".
      if (newParentId == id || chain.contains(QLatin1Char(',') + QString::number(id) + QLatin1Char(','))) return;
    } else {
      QTreeWidgetItem* oldParent = nd->parent();
      if (!oldParent) return;
      newParentNode = oldParent->parent();
      // A grandparent that does not exist means the top level, stored as ParentID 0.
      newParentId = newParentNode ? NodeID(newParentNode) : 0;
      index = SiblingIndex(oldParent) + 1;
    }
    // The table is written before the tree, so a failure raises with the node still in its old
    // place.
    if (!db.Execute(QStringLiteral("Update ") + table + QStringLiteral(" Set ParentID=") + QString::number(newParentId) +
                    QStringLiteral(" Where ID =") + QString::number(id)))
      RaiseError(AdoError::Failed, db.LastError());
    // An unread new parent reads its level (this group included) when it is expanded.
    QTreeWidgetItem* copy = MoveRebuild(tvIndex, nd, newParentNode, index);
    tvIndex->setCurrentItem(copy);
  });
}

// Puts the entries of one list on the top level and reloads the tree. lngObjID is also an output:
// for a table other than the one tested below it comes back as 0 and nothing is written.
void IndexResetParent(QTreeWidget* tvIndex, DataLink& db, qint64& lngObjID) {
  if (!tvIndex) return;
  ErrorTrap(kMoveSource, QStringLiteral("IndexMove"), [&] {
    if (MoveRefused()) return;
    const QString table = ControlTag(tvIndex);
    if (!gSys.DB) return;
    // Only whether the query runs matters here; its rows are not read.
    RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select ID From ") + table + QStringLiteral("  Where ObjID=") +
                                      QString::number(lngObjID));
    // Without the check nothing is flattened: an unconditioned update would flatten every list.
    if (!rs) RaiseError(AdoError::Failed, gSys.DB->LastError());
    if (table.toLower() != QLatin1String("pub_typedetail")) {
      lngObjID = 0;
      return;
    }
    const QString sql = lngObjID < 1 ? QStringLiteral("Update ") + table + QStringLiteral(" Set ParentID=0 ")
                                     : QStringLiteral("Update ") + table + QStringLiteral(" Set ParentID=0 Where ObjID=") +
                                           QString::number(lngObjID);
    if (!db.Execute(sql)) RaiseError(AdoError::Failed, db.LastError());
    // Reloaded from the table, as the update may have changed the parent of many nodes at once.
    ClearIndex(tvIndex);
    LoadIndex(tvIndex, db, nullptr, 0, false, QString(), QStringLiteral("objid=") + QString::number(lngObjID));
  });
}

// Without a drag source it returns early over a node, leaving lngEffect and the highlight as they
// were. Otherwise a move is allowed only from a grid whose current row lies below the fixed rows,
// onto a node that is neither selected nor "0K".
void IndexDragOver(QTreeWidget* tvIndex, int x, int y, qint32& lngEffect) {
  if (!tvIndex) return;
  ErrorTrap(kMoveSource, QStringLiteral("IndexDragOver"), [&] {
    QTreeWidgetItem* nd = tvIndex->itemAt(x, y);
    bool allow = false;
    if (nd) {
      if (!gDragSource) return;
      QTreeWidgetItem* sel = tvIndex->currentItem();
      const bool onSelected = sel && NodeKey(sel) == NodeKey(nd);
      if (auto* grid = qobject_cast<FlexGrid*>(gDragSource.data()))
        allow = !onSelected && NodeKey(nd) != QLatin1String("0K") && grid->Row() >= grid->FixedRows();
    }
    lngEffect = allow ? 2 : 0;
    SetDropHighlight(tvIndex, allow ? nd : nullptr);
  });
}

// Children come before their parent: 5 with children 7 (holding 11 and 12) and 8 builds
// "11,12,7,", then "8,", then "5". A placeholder repeats its parent's ID, so an unread 5 gives
// "5,5". The result is "0" for a null node, or when the walk fails before out is set.
QString GetNodeChildIndexS(QTreeWidgetItem* ndNode) {
  QString out = QStringLiteral("0");
  if (!ndNode) return out;
  ErrorTrap(kMoveSource, QStringLiteral("GetNodeChildIndexS"), [&] {
    QString list;
    for (int i = 0; i < ndNode->childCount(); ++i) list += GetNodeChildIndexS(ndNode->child(i)) + QLatin1Char(',');
    out = list + QString::number(NodeID(ndNode));
  });
  return out;
}

}  // namespace mdlIndex
