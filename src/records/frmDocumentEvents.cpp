// The record window's record-level handlers: the group tree's click, context menus, e-mail,
// approval selection, bill rows, picks handed back, property pages.
#include <QTreeWidget>

#include "common/ErrorTrap.h"
#include "fields/clsProp.h"
#include "records/frmDocument.h"
#include "records/mdlIndex.h"
#include "records/mdlIndexNodes.h"

void frmDocument::treeGroup_NodeClick(QTreeWidgetItem* node) {
  if (!node) return;
  mCurGroupIndex = static_cast<qint32>(mdlIndex::NodeID(node));
  // The group and every group below it; the root stands for no group filter.
  QStringList ids;
  if (node->parent()) {
    QList<QTreeWidgetItem*> pending{node};
    while (!pending.isEmpty()) {
      QTreeWidgetItem* nd = pending.takeFirst();
      const QString key = mdlIndex::NodeKey(nd);
      if (key.endsWith(QLatin1Char('K'))) ids << QString::number(mdlIndex::KeyID(key));
      for (int i = 0; i < nd->childCount(); ++i) pending << nd->child(i);
    }
  }
  mstrNodeIndexs = ids.join(QLatin1Char(','));
  ApplyGroupGridType(mCurGroupIndex);
  LoadMainRSToGrid(QString(), 0);
}

void frmDocument::UpdateUI() {}
void frmDocument::ShowPopupMenu(qint32 /*lType*/) {}
void frmDocument::SendEmail(qint32 /*lMode*/) {}
void frmDocument::EquipBF() {}
void frmDocument::ObjectAddDelEx(qint32 /*lMode*/, qint32 /*lChild*/) {}
void frmDocument::LoadOrderToGridByRow(QObject* /*order*/, qint32 /*lMode*/) {}
void frmDocument::GridAuthSel(FlexGrid* /*grid*/, const QString& /*strKey*/, qint32 /*lAuthState*/,
                              qint32 /*lRow*/) {}
void frmDocument::grdPage_KeyDownEx(FlexGrid* /*grid*/, int /*keyCode*/, int /*shift*/) {}
void frmDocument::ProcOpenOrder(qint32 /*eOper*/, qint32 /*lOrderType*/, FlexGrid* /*grid*/) {}
void frmDocument::SetControlText(const QString& /*key*/, const QString& /*text*/, qint32 /*id*/) {}
void frmDocument::PropPropCopy() {}
void frmDocument::InsertMtl(clsMtl* /*mtl*/) {}
void frmDocument::InitTabProp(qint32 /*lType*/) {}
void frmDocument::InitTabPropEx(qint32 /*lObjID*/) {}
