// The record window's group and navigation trees: their levels are read as they are opened, a
// click restricts the list, the right button opens the tree's menu.
#include <QTreeWidget>

#include "common/ErrorTrap.h"
#include "rights/mdlGroupFilter.h"
#include "platform/db/DataLink.h"
#include "records/frmDocument.h"
#include "trees/mdlIndex.h"
#include "trees/mdlIndexNodes.h"

namespace {

const QString kDocTreeSource = QStringLiteral("frmDocument");

}  // namespace

void frmDocument::treeGroup_NodeClick(QTreeWidgetItem* node) {
  if (!node) return;
  qint32 id = 0;
  bool same = false;
  ResumeNext([&] {
    id = static_cast<qint32>(mdlIndex::NodeID(node));
    same = id == mCurGroupIndex;
  });
  // The same group again: the list already shows it.
  if (same) return;
  mCurGroupIndex = id;
  QStringList ids;
  // The list of a group shows the records of all its sub-groups, whether or not they were opened.
  ResumeNext([&] {
    ids = mDbAdo ? mdlIndex::GroupAndBelow(*mDbAdo, mstrTableGroup, mCurGroupIndex)
                 : QStringList{QString::number(mCurGroupIndex)};
  });
  // Without the table, the sub-groups the tree holds.
  if (ids.isEmpty()) ResumeNext([&] { ids = mdlIndex::GetNodeChildIndexS(node).split(QLatin1Char(',')); });
  mstrNodeIndexs = ids.join(QLatin1Char(','));
  ResumeNext([&] {
    // The single top node stands for every group: no restriction. Where there are several
    // top-level groups, each restricts the list to itself.
    if (node->parent()) return;
    for (int i = 0; i < treeGroup->topLevelItemCount(); ++i) {
      QTreeWidgetItem* other = treeGroup->topLevelItem(i);
      if (other != node && !other->text(0).isEmpty()) return;
    }
    mstrNodeIndexs.clear();
  });
  ResumeNext([&] { ApplyGroupGridType(mCurGroupIndex); });
  ResumeNext([&] { LoadMainRSToGrid(QString(), 0); });
}

void frmDocument::treeGroup_Expand(QTreeWidgetItem* node) {
  if (!node || !mDbAdo) return;
  ErrorTrap(kDocTreeSource, QStringLiteral("treeGroup_Expand"), [&] {
    const QString allowed =
        mdlSystem::GetGroupFilterSql(mstrTableGroup, QStringLiteral("ID"), 0, mlngMsgID, 1);
    mdlIndex::LoadIndex(treeGroup, *mDbAdo, node, 0, false, QString(), allowed);
  });
}

void frmDocument::treeGroup_MouseDown(int button) {
  if (button == 2) ShowPopupMenu(0);
}

void frmDocument::treeNavigate_Expand(QTreeWidgetItem* node) {
  if (!node || !mDbAdo) return;
  ErrorTrap(kDocTreeSource, QStringLiteral("treeNavigate_Expand"), [&] {
    const QString key = mdlIndex::NodeKey(node);
    if (node->childCount() > 0 && mdlIndex::NodeKey(node->child(0)) == mdlIndex::GetTempNodeKey(key))
      mdlIndex::LoadIndexChild(treeNavigate, *mDbAdo, QStringLiteral("Pub_TypeDetail"), QStringLiteral("ObjID"), node,
                               false, QStringLiteral("Name"));
    mdlIndex::LoadIndexEx(treeNavigate, *mDbAdo, node, 0, false);
  });
}

void frmDocument::treeNavigate_MouseDown(int button) {
  if (button == 2) ShowPopupMenu(8);
}
