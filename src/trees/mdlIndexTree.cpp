// Group tables read into tree views, a level at a time, and the lookups that open a tree along a
// group's chain of parents.
#include <QCoreApplication>
#include <QSet>
#include <QStringList>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/ui/ControlTag.h"
#include "grid/GridDispCache.h"
#include "platform/db/DbRaise.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "trees/mdlIndex.h"
#include "trees/mdlIndexNodes.h"
#include "system/SysGlobals.h"

namespace mdlIndex {

namespace {

// Fills trees from group tables whose rows point to their parent by ParentID, and finds groups in
// them. A group's node has the key ID + "K"; a placeholder child marks a level still to be read.
// LoadIndex and LoadIndexEx take that placeholder out, read one level and expand the node, while
// LoadIndexAll goes down the whole branch at once. To reach a group not yet in the tree,
// FindNodeByDB has LoadParentNodes climb its parents in the table and load their levels from the
// top down.
const QString kIndexSource = QStringLiteral("mdlIndex");

// The table name is read from the tree's control tag, so the tag must be set before any load.
QString TreeTable(QTreeWidget* tv) { return ControlTag(tv); }

// Removes the parent's placeholder; false when it has none (the level is read already).
bool IndexTakePlaceholder(QTreeWidgetItem* ndParent) {
  // The placeholder's key is derived from the parent's key, which tells it apart from real
  // children that group editing may have added beside it.
  const QString temp = GetTempNodeKey(NodeKey(ndParent));
  for (int i = 0; i < ndParent->childCount(); ++i) {
    if (NodeKey(ndParent->child(i)) == temp) {
      // takeChild hands the item over to the caller, so it has to be deleted here.
      delete ndParent->takeChild(i);
      return true;
    }
  }
  return false;
}

// The empty child lets the node be expanded before its level is read. The node's key must be set
// first, as the placeholder's key is made from it.
void IndexAddPlaceholder(QTreeWidget* tv, QTreeWidgetItem* nd) {
  AddNode(tv, nd, GetTempNodeKey(NodeKey(nd)), QString(), 0);
}

QString IndexRowText(const Recordset& rs, bool& showCode, const QString& codeSep) {
  const QString name = vb::CStr(rs.Value(QStringLiteral("Name")));
  // A table without a Code column switches showCode off through the reference, for the rows that
  // follow and for the caller too. With the column, code 01 and name Sales give "01|Sales" when
  // codeSep is "|".
  if (showCode && !rs.HasField(QStringLiteral("Code"))) showCode = false;
  if (!showCode) return name;
  return vb::CStr(rs.Value(QStringLiteral("Code"))) + codeSep + name;
}

// One row of a LoadIndex level as a node under ndParent (the top when null); null when the
// node is there already (added by group editing before the level was read).
QTreeWidgetItem* IndexAddLevelRow(QTreeWidget* tv, const Recordset& rs, QTreeWidgetItem* ndParent, bool& showCode) {
  const qint64 id = qint64(vb::Val(rs.Value(QStringLiteral("ID"))));
  const QString key = QString::number(id) + QLatin1Char('K');
  if (NodeByKey(tv, key)) return nullptr;
  const QString text = IndexRowText(rs, showCode, QStringLiteral("|"));
  QTreeWidgetItem* nd = AddNode(tv, ndParent, key, text, 1, ndParent ? 2 : 0);
  // In this manner the Tag is the depth: 1 at the top, 2 below it, and so on. LoadIndexEx and
  // LoadIndexAll store other values, so code reading Tags must know which loader filled the tree.
  SetNodeTag(nd, ndParent ? NodeTagNum(ndParent) + 1 : 1);
  if (vb::Val(rs.Value(QStringLiteral("qx_below"))) != 0) IndexAddPlaceholder(tv, nd);
  return nd;
}

// Each row says whether any group lies below it (shown to the user or not), in the same read.
QString IndexLevelFrom(const QString& table) {
  // The alias qx_c separates the inner table from the outer one of the same name; without it,
  // %1.ID would mean the inner row and not the group being listed.
  return QStringLiteral("Select *, Case When Exists (Select 1 From %1 qx_c Where qx_c.ParentID = "
                        "%1.ID) Then 1 Else 0 End As qx_below From %1")
      .arg(table);
}

QString IndexLevelSql(const QString& table, QTreeWidgetItem* ndParent, qint64 lngParentID,
                      const QString& strIDList) {
  // Each form ends inside its Where clause, so callers can append " And ..." and then the order.
  // With ndParent set, lngParentID is ignored. Without it, a nonzero lngParentID fetches that
  // group itself as the top node, not its children, and strIDList is not used.
  const QString from = IndexLevelFrom(table);
  if (!ndParent) {
    if (lngParentID != 0) return from + QStringLiteral(" Where ID = ") + QString::number(lngParentID) + QLatin1Char(' ');
    if (strIDList.isEmpty()) return from + QStringLiteral(" Where ParentID = ") + QString::number(lngParentID);
    return from + QStringLiteral(" Where ParentID = ") + QString::number(lngParentID) + QStringLiteral(" And ID In (") +
           strIDList + QStringLiteral(") ");
  }
  if (strIDList.isEmpty()) return from + QStringLiteral(" Where ParentID =") + QString::number(NodeID(ndParent));
  return from + QStringLiteral(" Where ParentID = ") + QString::number(NodeID(ndParent)) + QStringLiteral(" And ID In (") +
         strIDList + QStringLiteral(") ");
}

QString IndexExSql(const QString& table, QTreeWidgetItem* ndParent, qint64 lngParentID, const QString& strIDList) {
  // Unlike IndexLevelSql, the order is already included, so nothing can be appended. Under an
  // ndParent strIDList is not applied: it restricts the top level alone.
  const QString from = QStringLiteral("Select * From ") + table;
  if (ndParent)
    return from + QStringLiteral(" Where ParentID =") + QString::number(NodeID(ndParent)) + QStringLiteral(" Order By OrderNo ");
  if (lngParentID != 0) return from + QStringLiteral(" Where ID = ") + QString::number(lngParentID) + QStringLiteral(" Order By OrderNo");
  if (strIDList.isEmpty())
    return from + QStringLiteral(" Where ParentID = ") + QString::number(lngParentID) + QStringLiteral(" Order By OrderNo");
  return from + QStringLiteral(" Where ParentID = ") + QString::number(lngParentID) + QStringLiteral(" And ID In (") +
         strIDList + QStringLiteral(")  Order By OrderNo");
}

// One level in the LoadIndexEx / LoadIndexAll manner (tags 0 at the top, the row's ID below).
void IndexLoadExLevel(QTreeWidget* tv, DataLink& db, QTreeWidgetItem* ndParent, qint64 lngParentID,
                      bool showCode, const QString& strIDList, bool whole, QSet<qint64>& seen) {
  const QString table = TreeTable(tv);
  RecordsetPtr rs = OpenRsOrRaise(db, IndexExSql(table, ndParent, lngParentID, strIDList));
  for (; !rs->Eof(); rs->MoveNext()) {
    const qint64 id = qint64(vb::Val(rs->Value(QStringLiteral("ID"))));
    const QString key = QString::number(id) + QLatin1Char('K');
    // Skipping a known group also skips its branch, which ends a loop of parents: with 5 below 7
    // and 7 below 5, the read under 7 meets 5 again and goes no deeper.
    if (NodeByKey(tv, key) || (whole && seen.contains(id))) continue;
    seen.insert(id);
    QString text = vb::CStr(rs->Value(QStringLiteral("Name")));
    // No separator here: code 01 and name Sales give "01Sales", where LoadIndex shows "01|Sales".
    if (showCode) text = vb::CStr(rs->Value(QStringLiteral("Code"))) + text;
    QTreeWidgetItem* nd = AddNode(tv, ndParent, key, text, 1, ndParent ? 2 : 0);
    SetNodeTag(nd, ndParent ? QVariant(id) : QVariant(0));
    if (whole) {
      // Codes and strIDList apply to the first level; the levels below are read without either.
      // The 0 has no effect, since nd is given as the parent.
      IndexLoadExLevel(tv, db, nd, 0, false, QString(), true, seen);
      // Lets the window respond during a long load. Other handlers can therefore run while the
      // tree is half filled.
      QCoreApplication::processEvents();
    } else {
      // This manner offers every node to be opened; opening one without groups below ends it.
      IndexAddPlaceholder(tv, nd);
    }
  }
  rs->Close();
  if (ndParent) ndParent->setExpanded(true);
}

}  // namespace

// Both references may change for the caller: bShowCode goes false when the table has no Code
// column, and strWhere comes back trimmed.
void LoadIndex(QTreeWidget* tvIndex, DataLink& db, QTreeWidgetItem* ndParent, qint64 lngParentID,
               bool& bShowCode, const QString& strIDList, QString& strWhere) {
  if (!tvIndex) return;
  const QString table = TreeTable(tvIndex);
  QString sql;
  ErrorTrap(kIndexSource, QStringLiteral("LoadIndex"), [&] {
    // A parent without a placeholder has been read already, so expanding it again costs no
    // statement.
    if (ndParent && !IndexTakePlaceholder(ndParent)) return;
    sql = IndexLevelSql(table, ndParent, lngParentID, strIDList);
    strWhere = strWhere.trimmed();
    if (!strWhere.isEmpty()) {
      // The condition may come with or without its leading word: "And X=1" and "X=1" both end up
      // as " And X=1".
      if (strWhere.left(3).toLower() == QLatin1String("and")) sql += QLatin1Char(' ') + strWhere;
      else sql += QStringLiteral(" And ") + strWhere;
    }
    sql += QStringLiteral(" Order By OrderNo");
    RecordsetPtr rs = OpenRsOrRaise(db, sql);
    for (; !rs->Eof(); rs->MoveNext()) IndexAddLevelRow(tvIndex, *rs, ndParent, bShowCode);
    rs->Close();
    if (ndParent) ndParent->setExpanded(true);
  }, QStringLiteral("ndParent strTableName=") + table + QStringLiteral("strSql: ") + sql);
}

void LoadIndexOpened(QTreeWidget* tvIndex, DataLink& db, bool bShowCode, const QString& strWhere,
                     qint64 lngAlsoID, bool* pAlsoFound) {
  if (pAlsoFound) *pAlsoFound = true;  // unknown unless the statement answers
  if (!tvIndex) return;
  const QString table = TreeTable(tvIndex);
  QString sql;
  ErrorTrap(kIndexSource, QStringLiteral("LoadIndex"), [&] {
    // The top level and the one below it in one statement: over a network, a tree opened a
    // level at a time pays a round trip for each node of the top level.
    const QString also = lngAlsoID != 0 ? QStringLiteral(" Or ID = ") + QString::number(lngAlsoID) : QString();
    // The outer parentheses hold the alternatives together, so a condition appended below applies
    // to all of them. With lngAlsoID 42 they end in "Or ID = 42", which asks in the same read
    // whether group 42 passes that condition.
    sql = IndexLevelFrom(table) +
          QStringLiteral(" Where (ParentID = 0 Or ParentID In (Select qx_t.ID From %1 qx_t Where qx_t.ParentID = 0)%2)")
              .arg(table, also);
    const QString where = strWhere.trimmed();
    if (!where.isEmpty()) {
      if (where.left(3).toLower() == QLatin1String("and")) sql += QLatin1Char(' ') + where;
      else sql += QStringLiteral(" And ") + where;
    }
    sql += QStringLiteral(" Order By OrderNo");
    RecordsetPtr rs = OpenRsOrRaise(db, sql);
    // The top level first, in its order; each of its nodes is then read, placeholder gone, and
    // gets the rows below it in theirs.
    QList<QTreeWidgetItem*> top;
    bool alsoFound = false;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
      if (lngAlsoID != 0 && qint64(vb::Val(rs->Value(QStringLiteral("ID")))) == lngAlsoID) alsoFound = true;
      // A top node that was in the tree before gives null and stays out of the list: it keeps its
      // placeholder, and the second pass adds nothing below it.
      if (vb::Val(rs->Value(QStringLiteral("ParentID"))) == 0)
        if (QTreeWidgetItem* nd = IndexAddLevelRow(tvIndex, *rs, nullptr, bShowCode)) top << nd;
    }
    if (pAlsoFound) *pAlsoFound = alsoFound;
    // The rows below these nodes are in the same recordset. Left in place, the placeholder would
    // make a later LoadIndex read the level again.
    for (QTreeWidgetItem* nd : top) IndexTakePlaceholder(nd);
    // The first pass ended at Eof, so the second must start again from the first row.
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
      const qint64 parentId = qint64(vb::Val(rs->Value(QStringLiteral("ParentID"))));
      if (parentId == 0) continue;
      QTreeWidgetItem* parent = NodeByKey(tvIndex, QString::number(parentId) + QLatin1Char('K'));
      // A row deeper down (lngAlsoID) waits for its level.
      if (parent && top.contains(parent)) IndexAddLevelRow(tvIndex, *rs, parent, bShowCode);
    }
    rs->Close();
    for (QTreeWidgetItem* nd : top) nd->setExpanded(true);
  }, QStringLiteral("strTableName=") + table + QStringLiteral("strSql: ") + sql);
}

void LoadIndex(QTreeWidget* tvIndex, DataLink& db, QTreeWidgetItem* ndParent, qint64 lngParentID,
               bool bShowCode, const QString& strIDList, const QString& strWhere) {
  // This copy must stay a non-const QString: that makes the call below choose the overload taking
  // references. With a const one it would call this function again without end.
  QString where = strWhere;
  LoadIndex(tvIndex, db, ndParent, lngParentID, bShowCode, strIDList, where);
}

// Reads one level. lngParentID and strIDList count just for the top; under an ndParent the rows
// come from its own ID, and a parent without a placeholder is left as it is.
void LoadIndexEx(QTreeWidget* tvIndex, DataLink& db, QTreeWidgetItem* ndParent, qint64 lngParentID,
                 bool bShowCode, const QString& strIDList) {
  if (!tvIndex) return;
  ErrorTrap(kIndexSource, QStringLiteral("LoadIndexEx"), [&] {
    if (ndParent && !IndexTakePlaceholder(ndParent)) return;
    QSet<qint64> seen;
    IndexLoadExLevel(tvIndex, db, ndParent, lngParentID, bShowCode, strIDList, false, seen);
  }, QStringLiteral("ndParent"));
}

// Runs one statement for each node added, including those with nothing below, so the time grows
// with the number of groups. No placeholders are added, as no level is left to open.
void LoadIndexAll(QTreeWidget* tvIndex, DataLink& db, QTreeWidgetItem* ndParent, qint64 lngParentID,
                  bool bShowCode, const QString& strIDList) {
  if (!tvIndex) return;
  ErrorTrap(kIndexSource, QStringLiteral("LoadIndexAll"), [&] {
    QSet<qint64> seen;
    IndexLoadExLevel(tvIndex, db, ndParent, lngParentID, bShowCode, strIDList, true, seen);
  }, QStringLiteral("ndParent"));
}

void LoadIndexChild(QTreeWidget* tvIndex, DataLink& db, const QString& strSource, const QString& strParentField,
                    QTreeWidgetItem* ndParent, bool bShowCode, const QString& strNameField,
                    const QString& vExtField) {
  if (!tvIndex || !ndParent) return;
  ErrorTrap(kIndexSource, QStringLiteral("LoadIndexChild"), [&] {
    const QString lower = strSource.toLower();
    QString sql;
    // strSource is either a whole statement or a table name. Text containing both words, in any
    // case, runs unchanged, and then strParentField, the parent's ID and the order are not added
    // to it.
    if (lower.contains(QLatin1String("from")) && lower.contains(QLatin1String("select"))) {
      sql = strSource;
    } else {
      sql = QStringLiteral("Select * From ") + strSource + QStringLiteral(" Where ") + strParentField +
            QStringLiteral(" =") + QString::number(NodeID(ndParent)) + QStringLiteral("  ");
      sql += lower == QLatin1String("pub_cjb") ? mdlGridEx::BuildGridOrderBy(4, true) : QStringLiteral("  Order By OrderNo");
    }
    RecordsetPtr rs = OpenRsOrRaise(db, sql);
    for (; !rs->Eof(); rs->MoveNext()) {
      // With bShowCode the Code and Name columns are used and strNameField is ignored. A vExtField
      // value follows in brackets, as in "01|Sales[x]".
      QString text = bShowCode ? vb::CStr(rs->Value(QStringLiteral("Code"))) + QLatin1Char('|') +
                                     vb::CStr(rs->Value(QStringLiteral("Name")))
                               : vb::CStr(rs->Value(strNameField));
      if (!vExtField.isEmpty()) text += QLatin1Char('[') + vb::CStr(rs->Value(vExtField)) + QLatin1Char(']');
      // Row 5 under parent "12K" gets the key "12K5C". The parent's key in front lets the same row
      // appear under several parents, and since NodeID reads the leading number, it returns 12 for
      // this child and not 5.
      const QString key = NodeKey(ndParent) + vb::CStr(rs->Value(QStringLiteral("ID"))) + QLatin1Char('C');
      if (IsExistNodeKey(key, tvIndex)) continue;
      QTreeWidgetItem* nd = AddNode(tvIndex, ndParent, key, text, 1, 2);
      // The Tag holds the row's code as text, not a depth or an ID as on group nodes.
      SetNodeTag(nd, vb::CStr(rs->Value(QStringLiteral("Code"))));
    }
    rs->Close();
  }, QStringLiteral("ndParent"));
}

// ---- lookups ----------------------------------------------------------------------------

qint64 GetParentID(DataLink& db, qint64 lngID, const QString& strTable, QString& strName) {
  // strName receives the name of lngID itself, not of its parent. A result of 0 means a top-level
  // group as well as a failed read or a missing row; in the last two cases strName is left
  // unchanged.
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select ParentID,Name From ") + strTable + QStringLiteral(" Where ID=") +
                              QString::number(lngID));
  if (!rs || rs->RecordCount() < 1) return 0;
  const qint64 parent = qint64(vb::Val(rs->Value(0)));
  strName = vb::CStr(rs->Value(1));
  rs->Close();
  return parent;
}

// Lists the nearest parent first and leaves out lngID itself: for 9 below 4 below 1 the result is
// "4,1", and for a top-level group it is empty. Each step up is one statement.
QString GetParentIDList(DataLink& db, qint64 lngID, const QString& strTable) {
  QStringList ids;
  QSet<qint64> passed{lngID};
  QString name;
  for (qint64 id = GetParentID(db, lngID, strTable, name); id != 0; id = GetParentID(db, id, strTable, name)) {
    if (passed.contains(id)) break;  // a chain that loops back: stop at the row it passed
    passed.insert(id);
    ids << QString::number(id);
  }
  return ids.join(QLatin1Char(','));
}

QStringList GroupAndBelow(DataLink& db, const QString& strTable, qint64 lngID) {
  QStringList all{QString::number(lngID)};
  // A table name cannot be a bound value and goes into the text, so any other name gives back the
  // group alone.
  if (!IsPlainSqlName(strTable)) return all;
  // Each group with the depth it was first reached at; the depth bound ends a loop of parents.
  // The group is a bound value, so every click runs one statement the server keeps prepared.
  const QString sql =
      QStringLiteral("With Recursive qx_below (ID, Depth) As (Select Cast(? As Integer), 0 Union All "
                     "Select G.ID, B.Depth + 1 From %1 G Inner Join qx_below B On G.ParentID = B.ID "
                     "Where B.Depth < 64) "
                     "Select ID, Min(Depth) From qx_below Group By ID Order By Min(Depth), ID")
          .arg(strTable);
  RecordsetPtr rs = db.OpenRsBound(sql, {lngID});
  if (!rs) RaiseError(AdoError::Failed, db.LastError());
  for (; !rs->Eof(); rs->MoveNext()) {
    const qint64 id = qint64(vb::Val(rs->Value(0)));
    // The statement also returns the starting group, at depth 0, and it is in the list already.
    if (id != lngID) all << QString::number(id);
  }
  rs->Close();
  return all;
}

QString GetParentName(DataLink& db, qint64 lngID, const QString& strTable) {
  QString name;
  // The name filled in here is the group's own and is not used; the parent's name needs the second
  // read. For a top-level group that read looks for ID 0 and gives an empty string if there is no
  // such row.
  const qint64 parent = GetParentID(db, lngID, strTable, name);
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select Name From ") + strTable + QStringLiteral(" Where ID=") + QString::number(parent));
  if (!rs || rs->RecordCount() < 1) return {};
  return vb::CStr(rs->Value(0));
}

// Gives 0 when the setting is not 1, no data file is open or no row has the name. A failed read
// raises an error instead, so callers must be ready for one.
qint64 GetDftDeptID(const QString& strTable) {
  if (gSys.UseDftDept != 1 || !gSys.DB) return 0;
  RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From ") + strTable + QStringLiteral(" Where Name=") + SqlStr(gSys.DeptName));
  if (!rs) RaiseError(AdoError::Failed, gSys.DB->LastError());
  if (rs->RecordCount() > 0) return qint64(vb::Val(rs->Value(QStringLiteral("ID"))));
  return 0;
}

// Looks among the nodes already loaded and makes the one found the current item, so even a plain
// lookup moves the selection.
QTreeWidgetItem* FindNode(QTreeWidget* tvIndex, qint64 lngID) {
  QTreeWidgetItem* nd = NodeByKey(tvIndex, QString::number(lngID) + QLatin1Char('K'));
  if (nd) tvIndex->setCurrentItem(nd);
  return nd;
}

void LoadParentNodes(DataLink& db, QTreeWidget* tvIndex, qint64 lngID, const QString& strWhere, qint32 lngMode) {
  ErrorTrap(kIndexSource, QStringLiteral("LoadParentNodes"), [&] {
    const QStringList ids = GetParentIDList(db, lngID, TreeTable(tvIndex)).split(QLatin1Char(','), Qt::SkipEmptyParts);
    // The list runs from the nearest parent up, so it is walked backwards: for "4,1", group 1 is
    // opened first, which brings in 4, which is opened next. Levels already read return at once.
    for (auto it = ids.crbegin(); it != ids.crend(); ++it) {
      QTreeWidgetItem* nd = FindNode(tvIndex, it->toLongLong());
      // A parent that is not in the tree, for instance because strWhere left it out, is passed
      // over and the rest are still tried.
      if (!nd) continue;
      // lngMode should match the way the tree was first filled, since the two loaders set
      // different Tags. strWhere is not applied in mode 1.
      if (lngMode == 1) LoadIndexEx(tvIndex, db, nd, 0, false, QString());
      else LoadIndex(tvIndex, db, nd, 0, false, QString(), strWhere);
    }
  });
}

QTreeWidgetItem* FindNodeByDB(DataLink& db, QTreeWidget* tvIndex, qint64 lngID, const QString& strWhere, qint32 lngMode) {
  QTreeWidgetItem* nd = nullptr;
  ErrorTrap(kIndexSource, QStringLiteral("FindNodeByDB"), [&] {
    nd = FindNode(tvIndex, lngID);
    // The table is read just when the node is not loaded yet. The result stays null if the group
    // is still missing after its parents were opened.
    if (!nd) {
      LoadParentNodes(db, tvIndex, lngID, strWhere, lngMode);
      nd = FindNode(tvIndex, lngID);
    }
    if (nd) tvIndex->setCurrentItem(nd);
  });
  return nd;
}

}  // namespace mdlIndex
