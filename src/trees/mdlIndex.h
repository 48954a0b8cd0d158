#pragma once
// New record IDs and counters, and the group tables (ID, ParentID, Code, Name, OrderNo, RelKey,
// IsHide) shown as trees: loading them level by level, finding nodes, the data-group rights
// rows, and editing and moving groups.
//
// Tree conventions: the tree's Tag (ControlTag) names the group table; a group's node is keyed
// "<ID>K"; a node whose children are not read yet carries one placeholder child keyed
// "<key>\rT"; a node's ID is the leading number of its key. Node keys, tags and images are kept
// on the items (see mdlIndexNodes.h); "positions 1 to count" walk the nodes in tree order.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include "platform/db/Recordset.h"
#include "system/mdlNewID.h"

class DataLink;
class ImageCombo;
class QTreeWidget;
class QTreeWidgetItem;

// The control a drag started from (the record windows' list grids set it); null when none.
extern QPointer<QWidget> gDragSource;

namespace mdlIndex {

// ---- tree utilities ---------------------------------------------------------------------
QString GetTempNodeKey(const QString& strKey);
// Exact (case-sensitive) key comparison over every node.
bool IsExistNodeKey(const QString& strKey, QTreeWidget* tvIndex);
void ExpandNode(QTreeWidget* tvIndex);
void ExpandNodeAll(QTreeWidget* tvIndex);
void ColapseNode(QTreeWidget* tvIndex);
void ClearIndex(QTreeWidget* tvIndex);
// IDs of the checked nodes joined by ","; "" when none.
QString GetSelectNodeIndex(QTreeWidget* tvIndex);
// Checks the nodes whose ID is in the comma list; never unchecks one.
void SetSelectNodeIndex(QTreeWidget* tvIndex, const QString& strIDList);

// ---- loaders ----------------------------------------------------------------------------
// One level of the tree's table: the top level (ndParent null) or the children of ndParent
// when it still carries its placeholder. Node tags are depths (1 at the top). strWhere is an
// extra condition (trimmed in place); bShowCode is turned off when the table has no Code.
void LoadIndex(QTreeWidget* tvIndex, DataLink& db, QTreeWidgetItem* ndParent, qint64 lngParentID,
               bool& bShowCode, const QString& strIDList, QString& strWhere);
void LoadIndex(QTreeWidget* tvIndex, DataLink& db, QTreeWidgetItem* ndParent, qint64 lngParentID,
               bool bShowCode = false, const QString& strIDList = {}, const QString& strWhere = {});
// The top level and the level below each of its nodes, read in one statement and shown as
// LoadIndex of the top followed by ExpandNode would show them (strWhere applies to both levels).
// lngAlsoID, when not 0, is looked for in the same statement at any depth: *pAlsoFound (when
// given) is false only when the statement found no such row within strWhere.
void LoadIndexOpened(QTreeWidget* tvIndex, DataLink& db, bool bShowCode = false, const QString& strWhere = {},
                     qint64 lngAlsoID = 0, bool* pAlsoFound = nullptr);
// As LoadIndex, with tags 0 at the top and the row's ID below, and "CodeName" texts.
void LoadIndexEx(QTreeWidget* tvIndex, DataLink& db, QTreeWidgetItem* ndParent, qint64 lngParentID,
                 bool bShowCode = false, const QString& strIDList = {});
// The whole subtree at once (codes on the first level only); every node ends expanded.
void LoadIndexAll(QTreeWidget* tvIndex, DataLink& db, QTreeWidgetItem* ndParent, qint64 lngParentID,
                  bool bShowCode = false, const QString& strIDList = {});
// Rows of another table under one node, keyed parent key + ID + "C", tag = Code.
void LoadIndexChild(QTreeWidget* tvIndex, DataLink& db, const QString& strSource,
                    const QString& strParentField, QTreeWidgetItem* ndParent, bool bShowCode,
                    const QString& strNameField, const QString& vExtField = {});

// Fills the tree drop-down with the group table named by its tag, from the children of
// lngParentID downwards, depth first, one query per node ("... Where ParentID = n Order By
// OrderNo"; with strWhere "... Where <strWhere> And ParentID = n  Order By ParentID, OrderNo"
// at the first level). Entries are keyed "<ID>K", show Name (Code directly followed by Name at
// the first level with bShowCode) and are indented by depth (lngLevel 1 = indentation 0). Rows
// below the first level are read without the condition and without codes. A row already listed
// is not walked again, so a row filed under itself cannot recurse forever. A query that fails
// raises VbError with the engine's message.
void LoadIndexAllEx(ImageCombo* cmbIndex, DataLink& db, qint32 lngLevel, qint64 lngParentID,
                    const QString& strWhere = {}, bool bShowCode = false);

// ---- node lookups and ancestors ---------------------------------------------------------
// The row's ParentID, 0 when not found (strName then unchanged); strName gets its Name.
qint64 GetParentID(DataLink& db, qint64 lngID, const QString& strTable, QString& strName);
// Ancestor IDs from the nearest parent outwards ("5,1"); "" for a top-level or missing row.
// A chain that returns to a row it passed stops there.
QString GetParentIDList(DataLink& db, qint64 lngID, const QString& strTable);
QString GetParentName(DataLink& db, qint64 lngID, const QString& strTable);
// The group and every group below it, however deep, as the table holds them now, read by one
// statement: the group first, then each level down in ID order. A table whose parents loop
// stops where the loop returns. Raises when the table cannot be read.
QStringList GroupAndBelow(DataLink& db, const QString& strTable, qint64 lngID);
// The group named after the user's department when UseDftDept is 1; else 0.
qint64 GetDftDeptID(const QString& strTable);
// The node "<ID>K", selected; null when the tree has none (the selection is left alone).
QTreeWidgetItem* FindNode(QTreeWidget* tvIndex, qint64 lngID);
// Opens the ancestors of the row top-most first (lngMode 1: LoadIndexEx, else LoadIndex with
// strWhere), then finds the row's node.
QTreeWidgetItem* FindNodeByDB(DataLink& db, QTreeWidget* tvIndex, qint64 lngID,
                              const QString& strWhere = {}, qint32 lngMode = 0);
void LoadParentNodes(DataLink& db, QTreeWidget* tvIndex, qint64 lngID, const QString& strWhere = {},
                     qint32 lngMode = 0);

// ---- data-group rights rows -------------------------------------------------------------
// The "|"-framed list of the checked groups ("|3|12|", "|" for none).
QString GroupPermString(QTreeWidget* tvGroup);
void LoadUserGroupPerm(QTreeWidget* tvUser, QTreeWidget* tvGroup, qint32 lngRoleID, qint32 lngUserID);
void SaveUserGroupPerm(QTreeWidget* tvUser, QTreeWidget* tvGroup, qint32 lngRoleID, qint32 lngUserID);
void SelectTree(QTreeWidget* tvIndex, const QString& strAction);

// ---- group editing ----------------------------------------------------------------------
// The rights item of group management and its operations.
inline constexpr qint32 kGroupMsgID = 1034;
void IndexAdd(QTreeWidget* tvIndex, DataLink& db, qint32 lngAddType);
void IndexAddEx(QTreeWidget* tvIndex, DataLink& db, qint32 lngAddType);
void AddRootIndex(QTreeWidget* tvIndex, DataLink& db);
// Renumbers ndNode and its siblings in tree order (0.. under a parent, 1.. on the top level).
void SetOrderNo(QTreeWidget* tvIndex, QTreeWidgetItem* ndNode, DataLink& db);
void IndexDel(QTreeWidget* tvIndex, DataLink& db, const QString& strMemberTable, bool bAllowDelete,
              bool bAllowRoot);
void IndexHide(QTreeWidget* tvIndex, DataLink& db, const QString& strMemberTable, qint32 lngHide);
void IndexReName(QTreeWidget* tvIndex, DataLink& db, const QString& strMemberTable);
void IndexReNameEx(QTreeWidget* tvIndex, DataLink& db, const QString& strMemberTable);

// ---- moves and drag ---------------------------------------------------------------------
void IndexMove(QTreeWidget* tvIndex, DataLink& db, qint32 lngDirection);
void IndexMoveTo(QTreeWidget* tvIndex, DataLink& db, qint32 lngDirection);
void IndexResetParent(QTreeWidget* tvIndex, DataLink& db, qint64& lngObjID);
void ResetNodeKey(QTreeWidgetItem* ndNode);
void CopyNode(QTreeWidgetItem* ndSource, QTreeWidgetItem* ndNewParent, QTreeWidget* tvIndex);
// Drop feedback while list rows are dragged over the tree: 2 = move, 0 = none.
void IndexDragOver(QTreeWidget* tvIndex, int x, int y, qint32& lngEffect);
// The node's ID and its loaded descendants' IDs, post-order ("11,12,7,8,5").
QString GetNodeChildIndexS(QTreeWidgetItem* ndNode);
// The selected drop-down entry's ID and the IDs of the entries indented below it, pre-order.
QString GetChildIndex(ImageCombo* cmbIndex);

}  // namespace mdlIndex
