/*
 * Builds and searches trees whose items carry their key, tag and images as item data, and turns
 * group tables into indented drop-down entries. Lookups go by key: a key is scanned for from the
 * top of the tree and its leading number is the record ID, so callers can hold a key where an item
 * pointer might go stale. Tree walks that change nodes work from a list taken first. The drop-down
 * loader reads the table recursively with one query per listed row, and the branch lookup later
 * recovers the hierarchy from indentation alone.
 */
#include "trees/mdlIndex.h"

#include <QSet>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/ui/ControlTag.h"
#include "platform/ui/ImageCombo.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "trees/mdlIndexNodes.h"
#include "system/SysGlobals.h"

namespace mdlIndex {

// ---- nodes ------------------------------------------------------------------------------

qint64 KeyID(const QString& key) { return qint64(vb::Val(key)); }
// A placeholder keyed "12K\rT" also gives 12, its parent's ID, so code that writes by ID has to
// skip placeholders.
qint64 NodeID(const QTreeWidgetItem* nd) { return KeyID(NodeKey(nd)); }
qint32 NodeTagNum(const QTreeWidgetItem* nd) { return qint32(vb::Val(NodeTag(nd))); }

// An index that is negative or past the end appends; an index equal to the count goes through
// insertChild and lands last as well.
QTreeWidgetItem* AddNode(QTreeWidget* tv, QTreeWidgetItem* parent, const QString& key, const QString& text,
                         int image, int selImage, int index) {
  auto* nd = new QTreeWidgetItem;
  nd->setText(0, text);
  nd->setData(0, kKeyRole, key);
  nd->setData(0, kImageRole, image);
  nd->setData(0, kSelImageRole, selImage);
  if (parent) {
    if (index < 0 || index > parent->childCount()) parent->addChild(nd);
    else parent->insertChild(index, nd);
  } else {
    if (index < 0 || index > tv->topLevelItemCount()) tv->addTopLevelItem(nd);
    else tv->insertTopLevelItem(index, nd);
  }
  return nd;
}

void SetNodeKey(QTreeWidgetItem* nd, const QString& key) { nd->setData(0, kKeyRole, key); }

// A snapshot in tree order, collapsed branches included. The pointers stay valid only until a node
// is removed.
QList<QTreeWidgetItem*> AllNodes(QTreeWidget* tv) {
  QList<QTreeWidgetItem*> out;
  if (!tv) return out;
  for (QTreeWidgetItemIterator it(tv); *it; ++it) out.append(*it);
  return out;
}

// A linear scan that returns the first match in tree order, so keys must be unique for the right
// node to be found.
QTreeWidgetItem* NodeByKey(QTreeWidget* tv, const QString& key) {
  if (!tv) return nullptr;
  for (QTreeWidgetItemIterator it(tv); *it; ++it)
    if (NodeKey(*it) == key) return *it;
  return nullptr;
}

// Deleting the item detaches it from its tree and deletes its children too; pointers to nodes of
// the branch are invalid afterwards.
void RemoveNode(QTreeWidgetItem* nd) { delete nd; }

int SiblingIndex(QTreeWidgetItem* nd) {
  if (QTreeWidgetItem* p = nd->parent()) return p->indexOfChild(nd);
  return nd->treeWidget() ? nd->treeWidget()->indexOfTopLevelItem(nd) : -1;
}

namespace {
// Out-of-range positions give null, so the first node has no previous sibling (0 - 1 = -1) and the
// last has no next one.
QTreeWidgetItem* IndexSiblingAt(QTreeWidgetItem* nd, int index) {
  if (index < 0) return nullptr;
  if (QTreeWidgetItem* p = nd->parent()) return index < p->childCount() ? p->child(index) : nullptr;
  QTreeWidget* tv = nd->treeWidget();
  return tv && index < tv->topLevelItemCount() ? tv->topLevelItem(index) : nullptr;
}
}  // namespace

QTreeWidgetItem* PrevSibling(QTreeWidgetItem* nd) { return IndexSiblingAt(nd, SiblingIndex(nd) - 1); }
QTreeWidgetItem* NextSibling(QTreeWidgetItem* nd) { return IndexSiblingAt(nd, SiblingIndex(nd) + 1); }

namespace {
// The highlighted node is remembered on the tree by key, not by pointer, so a node removed
// meanwhile is just not found.
const char* const kDropProperty = "qxDropHighlightKey";
}

QTreeWidgetItem* DropHighlight(QTreeWidget* tv) {
  const QString key = tv->property(kDropProperty).toString();
  return key.isEmpty() ? nullptr : NodeByKey(tv, key);
}

// The old highlight is looked up through the property, so it must be cleared before the property
// is overwritten.
void SetDropHighlight(QTreeWidget* tv, QTreeWidgetItem* nd) {
  if (QTreeWidgetItem* old = DropHighlight(tv)) old->setBackground(0, QBrush());
  tv->setProperty(kDropProperty, NodeKey(nd));
  if (nd) nd->setBackground(0, tv->palette().highlight());
}

// ---- tree utilities ---------------------------------------------------------------------

QString GetTempNodeKey(const QString& strKey) { return strKey + QLatin1Char('\r') + QLatin1Char('T'); }

bool IsExistNodeKey(const QString& strKey, QTreeWidget* tvIndex) {
  if (!tvIndex) return true;  // a tree that cannot be read gets nothing added
  return NodeByKey(tvIndex, strKey) != nullptr;
}

void ExpandNode(QTreeWidget* tvIndex) {
  // The nodes present at the start; an expand handler may add and remove nodes meanwhile.
  const QList<QTreeWidgetItem*> start = AllNodes(tvIndex);
  // Keys are kept rather than pointers because a handler may delete a listed node. Nodes that a
  // handler adds are not in the set and stay as they are.
  QSet<QString> keys;
  for (QTreeWidgetItem* nd : start) keys.insert(NodeKey(nd));
  for (const QString& key : keys)
    if (QTreeWidgetItem* nd = NodeByKey(tvIndex, key)) nd->setExpanded(true);
}

void ExpandNodeAll(QTreeWidget* tvIndex) { ExpandNode(tvIndex); }

void ColapseNode(QTreeWidget* tvIndex) {
  for (QTreeWidgetItem* nd : AllNodes(tvIndex)) nd->setExpanded(false);
}

void ClearIndex(QTreeWidget* tvIndex) {
  if (tvIndex) tvIndex->clear();
}

QString GetSelectNodeIndex(QTreeWidget* tvIndex) {
  QStringList ids;
  for (QTreeWidgetItem* nd : AllNodes(tvIndex))
    if (nd->checkState(0) == Qt::Checked) ids << QString::number(NodeID(nd));
  return ids.join(QLatin1Char(','));
}

void SetSelectNodeIndex(QTreeWidget* tvIndex, const QString& strIDList) {
  // Framing both sides with commas keeps 2 from matching inside "1,12": ",2," does not occur in
  // ",1,12,".
  const QString framed = QLatin1Char(',') + strIDList + QLatin1Char(',');
  for (QTreeWidgetItem* nd : AllNodes(tvIndex))
    if (framed.contains(QLatin1Char(',') + QString::number(NodeID(nd)) + QLatin1Char(',')))
      nd->setCheckState(0, Qt::Checked);
}

// ---- image combo ------------------------------------------------------------------------

namespace {

void IndexAddTreeLevel(ImageCombo* cmb, DataLink& db, const QString& table, qint32 level,
                       qint64 parentId, const QString& strWhere, bool showCode, QSet<qint64>& seen) {
  QString sql = QStringLiteral("Select * From ") + table;
  if (strWhere.isEmpty())
    sql += QStringLiteral(" Where ParentID = ") + QString::number(parentId) + QStringLiteral(" Order By OrderNo");
  else
    sql += QStringLiteral(" Where ") + strWhere + QStringLiteral(" And ParentID = ") + QString::number(parentId) +
           QStringLiteral("  Order By ParentID, OrderNo");
  RecordsetPtr rs = db.OpenRs(sql);
  if (!rs) RaiseError(AdoError::Failed, db.LastError());
  for (; !rs->Eof(); rs->MoveNext()) {
    const qint64 id = qint64(vb::Val(rs->Value(QStringLiteral("ID"))));
    // A row met before is skipped together with its branch, which ends the recursion when parents
    // form a loop.
    if (seen.contains(id)) continue;
    seen.insert(id);
    QString text = vb::CStr(rs->Value(QStringLiteral("Name")));
    if (showCode) text = vb::CStr(rs->Value(QStringLiteral("Code"))) + text;
    // Level 1 gives indentation 0; GetChildIndex relies on these depths and on children directly
    // following their parent.
    cmb->AddItem(QString::number(id) + QLatin1Char('K'), text, level - 1);
    IndexAddTreeLevel(cmb, db, table, level + 1, id, QString(), false, seen);
  }
  rs->Close();
}

}  // namespace

void LoadIndexAllEx(ImageCombo* cmbIndex, DataLink& db, qint32 lngLevel, qint64 lngParentID,
                    const QString& strWhere, bool bShowCode) {
  if (!cmbIndex) return;
  QSet<qint64> seen;
  IndexAddTreeLevel(cmbIndex, db, ControlTag(cmbIndex), lngLevel, lngParentID, strWhere, bShowCode, seen);
}

// Positions start at 1. With indentations 0, 1, 2, 1 and the second entry selected, the loop takes
// the third (2 > 1) and stops at the fourth (1 > 1 fails).
QString GetChildIndex(ImageCombo* cmbIndex) {
  if (!cmbIndex) return {};
  const int sel = cmbIndex->SelectedIndex();
  if (sel < 1) return {};
  QString out = QString::number(KeyID(cmbIndex->ItemKey(sel)));
  const int indent = cmbIndex->ItemIndentation(sel);
  for (int i = sel + 1; i <= cmbIndex->ItemCount() && cmbIndex->ItemIndentation(i) > indent; ++i)
    out += QLatin1Char(',') + QString::number(KeyID(cmbIndex->ItemKey(i)));
  return out;
}

}  // namespace mdlIndex
