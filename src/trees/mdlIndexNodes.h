#pragma once
// What a group-tree node keeps beside its text: its key, its Tag and its image numbers, as the
// tree loaders and the group editing set and read them; and the tree's nodes in tree order.
#include <QList>
#include <QString>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QVariant>

namespace mdlIndex {

enum NodeRole { kKeyRole = Qt::UserRole + 40, kTagRole, kImageRole, kSelImageRole };

inline QString NodeKey(const QTreeWidgetItem* nd) { return nd ? nd->data(0, kKeyRole).toString() : QString(); }
inline QVariant NodeTag(const QTreeWidgetItem* nd) { return nd ? nd->data(0, kTagRole) : QVariant(); }
inline void SetNodeTag(QTreeWidgetItem* nd, const QVariant& tag) { nd->setData(0, kTagRole, tag); }
inline int NodeImage(const QTreeWidgetItem* nd) { return nd->data(0, kImageRole).toInt(); }
inline int NodeSelImage(const QTreeWidgetItem* nd) { return nd->data(0, kSelImageRole).toInt(); }
// The group ID of a node: the leading number of its key.
qint64 NodeID(const QTreeWidgetItem* nd);
qint64 KeyID(const QString& key);
// The Tag read as a number (VB's Val).
qint32 NodeTagNum(const QTreeWidgetItem* nd);

// A new node: under parent (null: top level) at position `index` among its siblings (-1: last).
QTreeWidgetItem* AddNode(QTreeWidget* tv, QTreeWidgetItem* parent, const QString& key,
                         const QString& text, int image, int selImage = 0, int index = -1);
void SetNodeKey(QTreeWidgetItem* nd, const QString& key);
// Every node, in tree order (positions 1 to count are indexes 0 to count - 1).
QList<QTreeWidgetItem*> AllNodes(QTreeWidget* tv);
QTreeWidgetItem* NodeByKey(QTreeWidget* tv, const QString& key);
// Removes the node and its subtree.
void RemoveNode(QTreeWidgetItem* nd);
// The sibling before/after the node (top-level nodes are siblings of each other).
QTreeWidgetItem* PrevSibling(QTreeWidgetItem* nd);
QTreeWidgetItem* NextSibling(QTreeWidgetItem* nd);
int SiblingIndex(QTreeWidgetItem* nd);
// The tree's drop highlight (the target a drop handler reads).
QTreeWidgetItem* DropHighlight(QTreeWidget* tv);
void SetDropHighlight(QTreeWidget* tv, QTreeWidgetItem* nd);

}  // namespace mdlIndex
