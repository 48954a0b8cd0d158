// Tree grids: lazily loaded category levels, item children, the paged two-level outline.
#include "grid/mdlGridTree.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QIcon>
#include <QPointer>
#include <QSet>
#include <QStyle>
#include <cmath>
#include <limits>
#include <vector>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "common/VbWholeText.h"
#include "grid/GridRowValues.h"
#include "grid/mdlGridEx.h"
#include "grid/mdlGridRows.h"
#include "platform/db/AdoTypes.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/SqlTok.h"
#include "system/MainLink.h"
#include "system/ProgressScope.h"
#include "common/VbErrors.h"
#include "system/SysGlobals.h"

namespace mdlGridEx {

namespace gridtree_detail {

const QString kTreeSource = QStringLiteral("mdlGridEx");
const QString kTreeLoadCaption = QStringLiteral("开始加载数据");
const char* const kTreeBusyProperty = "qxGridTreeLoading";

// The statement-level "skip 381 and 3265 and go on" of the tree loaders.
template <class F>
void TreeStep(F&& f) {
  ResumeNext(SkipErrors{VbErr::BadIndex, VbErr::ItemNotFound}, std::forward<F>(f));
}

// One tree load at a time per grid: the paged loader lets timers run between records, and a
// second load on the same grid would work on rows the first one is still building.
bool TreeLoadBusy(const FlexGrid* grid) {
  return grid && grid->property(kTreeBusyProperty).toBool();
}

class TreeLoadGuard {
 public:
  explicit TreeLoadGuard(FlexGrid* grid) : grid_(grid) {
    if (grid_) grid_->setProperty(kTreeBusyProperty, true);
  }
  ~TreeLoadGuard() {
    if (grid_) grid_->setProperty(kTreeBusyProperty, false);
  }
  TreeLoadGuard(const TreeLoadGuard&) = delete;
  TreeLoadGuard& operator=(const TreeLoadGuard&) = delete;

 private:
  QPointer<FlexGrid> grid_;
};

// Variant flags as the callers pass them (an option read as text or as a number).
bool TreeFlagIsOne(const QVariant& v) {
  return v.isValid() && !v.isNull() && vb::IsNumeric(v) && vb::CDbl(v) == 1.0;
}

// Row data of a record: its ID as a number (a whole number when it is one).
QVariant TreeIdData(const QVariant& id) {
  const double d = vb::Val(vb::CStr(id));
  if (d == std::floor(d) && std::fabs(d) <= double(std::numeric_limits<qint32>::max()))
    return QVariant(qint32(d));
  return QVariant(d);
}

// A row data value that marks a placeholder row (-1 or -2); only these are placeholders.
bool TreeIsPlaceholder(const QVariant& data, bool subLevelToo) {
  if (!data.isValid() || data.isNull() || !vb::IsNumeric(data)) return false;
  const double d = vb::CDbl(data);
  return d == double(kTreeNoSubLevel) || (subLevelToo && d == double(kTreeHasSubLevel));
}

// The record ID a node row carries, for the SQL of its children: always a number.
qint32 TreeRowId(FlexGrid* grid, int row) {
  bool ok = false;
  const qint32 id = vb::CLng(grid->RowData(row), &ok);
  if (!ok) RaiseError(VbErr::TypeMismatch, QStringLiteral("Type mismatch"), kTreeSource);
  return id;
}

// Writes the filled cells of a row from the current record.
void TreeFillRow(FlexGrid* grid, int row, const gridrow::RecordRows& rows, Recordset* rs) {
  for (int c = grid->FixedCols(); c < grid->Cols(); ++c) {
    const int f = rows.FieldOf(c);
    if (f >= 0) TreeStep([&] { grid->SetTextMatrix(row, c, rs->ValueText(f)); });
  }
}

// The shared tree icons: a folder for top-level rows, a document for the rest.
QIcon TreeIcon(bool topLevel) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return QIcon();
  return QApplication::style()->standardIcon(topLevel ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
}

// The record's key value as an SQL literal: numbers as numbers, texts quoted, Null as Null.
QString TreeKeyLiteral(Recordset* rs, const QString& keyField) {
  Field* fld = rs->Fields(keyField);
  if (!fld) return QStringLiteral("Null");
  const QVariant v = fld->Value();
  if (v.isNull() || !v.isValid()) return QStringLiteral("Null");
  const int t = v.typeId();
  const bool numberValue = t == QMetaType::Int || t == QMetaType::LongLong ||
                           t == QMetaType::UInt || t == QMetaType::ULongLong ||
                           t == QMetaType::Double;
  if ((adotypes::IsNumFieldType(fld->Type()) || numberValue) && vb::IsNumeric(v)) return vb::CStr(v);
  return SqlStr(vb::CStr(v));
}

// Which record IDs the grid already shows, so that the paged loader looks rows up with the
// grid's find-row operation only when the row is there (the lookups would otherwise cost a
// scan of the grid per record). Keys follow the find-row comparison: the ID column's text
// without regard to case, or, with no ID column, the rows' row data as numbers.
class TreeRowIndex {
 public:
  TreeRowIndex(FlexGrid* grid, int colId) : grid_(grid), colId_(colId) {}

  // The item to look up for an ID value.
  QVariant Item(const QVariant& id) const {
    if (colId_ >= 0) return vb::CStr(id);
    return vb::Val(vb::CStr(id));
  }
  // The first data row holding the ID, -1 when none.
  int Find(const QVariant& item) const {
    if (!keys_.contains(KeyOf(item))) return -1;
    return grid_->FindRow(item, -1, colId_);
  }
  void AddRow(int row) {
    if (colId_ >= 0) {
      keys_.insert(grid_->TextMatrix(row, colId_).toCaseFolded());
      return;
    }
    const QVariant d = grid_->RowData(row);
    if (d.isValid() && !d.isNull() && vb::IsNumeric(d)) keys_.insert(KeyOf(vb::CDbl(d)));
  }

 private:
  QString KeyOf(const QVariant& item) const {
    if (colId_ >= 0) return item.toString().toCaseFolded();
    return QString::number(vb::CDbl(item), 'g', 17);
  }
  FlexGrid* grid_;
  int colId_;
  QSet<QString> keys_;
};

}  // namespace gridtree_detail

using namespace gridtree_detail;

QIcon GridTreeIcon(bool topLevel) { return TreeIcon(topLevel); }

// ---- lazily loaded category levels -------------------------------------------------------------

void LoadGridIndex(FlexGrid* grid, DataLink* db, const QString& strTable, const FlexNode& node) {
  if (TreeLoadBusy(grid)) return;
  ProgressScope progress(kTreeLoadCaption);
  TreeLoadGuard guard(grid);
  ErrorTrap(kTreeSource, QStringLiteral("LoadGridIndex"), [&] {
    if (!grid || !db) gridrow::RaiseNoObject();
    TreeStep([&] { grid->SetOutlineCol(1); });
    TreeStep([&] { grid->SetOutlineBar(flexOutlineBarCompleteLeaf); });

    const bool topLevel = node.IsNull();
    QString sql;
    int level = 0;
    if (topLevel) {
      sql = QStringLiteral("Select * From ") + strTable + QStringLiteral(" Where ParentID= 0 ");
    } else {
      if (node.Children() > 0) {
        const FlexNode first = node.GetNode(flexNTFirstChild);
        if (!TreeIsPlaceholder(first.Data(), true)) return;  // loaded already
        grid->RemoveItem(first.Row());
      }
      level = node.Level() + 1;
      sql = QStringLiteral("Select * From ") + strTable + QStringLiteral(" Where ParentID=") +
            QString::number(TreeRowId(grid, node.Row()));
    }

    RecordsetPtr rs = db->OpenRs(sql);
    if (!rs) {
      LogTrappedError(kTreeSource, QStringLiteral("LoadGridIndex"), sql, AdoError::Failed,
                      db->LastError());
      return;
    }
    if (rs->RecordCount() < 1) return;
    rs->MoveFirst();
    gridrow::RecordRows rows(grid, rs.get());

    // Each top-level row goes in at the first data row, so the top level shows in reverse
    // order of the query; children go after the node's last descendant, in query order.
    const int anchor = topLevel ? grid->FixedRows() - 1 : node.Row();
    gridrow::ForEachRecord(rs.get(), rows, [&] {
      TreeStep([&] { grid->SetRow(anchor); });
      const int newRow = AddGridTreeRow(grid, flexNTLastChild);
      if (newRow < grid->FixedRows()) return true;  // no row could be added for it

      TreeStep([&] { grid->SetRowOutlineLevel(newRow, level); });
      TreeStep([&] { grid->SetTextMatrix(newRow, 0, QString::number(newRow)); });
      TreeFillRow(grid, newRow, rows, rs.get());
      const bool hasId = rs->HasField(QStringLiteral("ID"));
      const QVariant id = hasId ? TreeIdData(rs->Value(QStringLiteral("ID"))) : QVariant();
      if (hasId) TreeStep([&] { grid->SetRowData(newRow, id); });
      TreeStep([&] { grid->SetIsSubtotal(newRow, true); });
      TreeStep([&] { grid->SetIsCollapsed(newRow, flexOutlineCollapsed); });
      TreeStep([&] { grid->SetRow(newRow); });
      if (!hasId) return true;  // no record ID, nothing to hang below it

      // The placeholder tells the expansion whether sub-categories exist.
      RecordsetPtr sub = db->OpenRs(QStringLiteral("Select * From ") + strTable +
                                    QStringLiteral(" Where ParentID =") + vb::CStr(id) +
                                    QStringLiteral(" Order By OrderNo "));
      if (sub) {
        const int holder = AddGridTreeRow(grid, flexNTFirstChild);
        if (holder >= grid->FixedRows()) {
          TreeStep([&] { grid->SetRowHeight(holder, 2); });
          TreeStep([&] {
            grid->SetRowData(holder, sub->RecordCount() > 0 ? kTreeHasSubLevel : kTreeNoSubLevel);
          });
        }
      }
      return true;
    });
  });
}

void LoadGridChild(FlexGrid* grid, DataLink* db, const QString& strTable, const FlexNode& node,
                   const QString& strParentKey, const QString& strWhere) {
  if (TreeLoadBusy(grid)) return;
  ProgressScope progress(kTreeLoadCaption);
  TreeLoadGuard guard(grid);
  ErrorTrap(kTreeSource, QStringLiteral("LoadGridChild"), [&] {
    if (node.IsNull()) return;
    if (!grid || !db) gridrow::RaiseNoObject();
    if (node.Children() > 0) {
      const FlexNode first = node.GetNode(flexNTFirstChild);
      // Items already loaded, or the node holds sub-categories.
      if (!TreeIsPlaceholder(first.Data(), false)) return;
      grid->RemoveItem(first.Row());
    }
    const int level = node.Level() + 1;
    QString sql = QStringLiteral("Select * From ") + strTable + QStringLiteral(" Where ") +
                  strParentKey + QLatin1Char('=') + QString::number(TreeRowId(grid, node.Row()));
    if (!strWhere.isEmpty()) sql += QStringLiteral(" And ") + strWhere;
    sql += QStringLiteral(" Order By OrderNo");

    RecordsetPtr rs = db->OpenRs(sql);
    if (!rs) {
      LogTrappedError(kTreeSource, QStringLiteral("LoadGridChild"), sql, AdoError::Failed,
                      db->LastError());
      return;
    }
    if (rs->RecordCount() < 1) return;
    rs->MoveFirst();
    gridrow::RecordRows rows(grid, rs.get());
    gridrow::ForEachRecord(rs.get(), rows, [&] {
      TreeStep([&] { grid->SetRow(node.Row()); });
      const int newRow = AddGridTreeRow(grid, flexNTLastChild);
      if (newRow < grid->FixedRows()) return true;
      TreeStep([&] { grid->SetRowOutlineLevel(newRow, level); });
      TreeStep([&] { grid->SetTextMatrix(newRow, 0, QString::number(newRow)); });
      TreeFillRow(grid, newRow, rows, rs.get());
      if (rs->HasField(QStringLiteral("ID")))
        TreeStep([&] { grid->SetRowData(newRow, TreeIdData(rs->Value(QStringLiteral("ID")))); });
      TreeStep([&] { grid->SetIsSubtotal(newRow, true); });
      return true;
    });
  });
}

// ---- the paged two-level outline ---------------------------------------------------------------

QString BuildTreeChildSql(const QString& strSQL, const QString& strParentKey,
                          const QString& strKeyLiteral) {
  return AddSqlCondition(strSQL, strParentKey + QStringLiteral(" = ") + strKeyLiteral +
                                     QStringLiteral(" "));
}

QString AddSqlCondition(const QString& strSQL, const QString& strCond) {
  using namespace sqltok;
  Nodes nodes = Nest(Tokenize(strSQL));
  // A trailing ";" would end the statement before the added condition.
  int end = int(nodes.size());
  const int lastSig = PrevSig(nodes, end);
  if (lastSig >= 0 && nodes[lastSig].isPunct(QLatin1Char(';'))) end = lastSig;

  // The statement's own ORDER BY: top level, outside literals, names and subqueries.
  int orderAt = -1;
  for (int i = 0; i < end && orderAt < 0; ++i) {
    if (!nodes[i].isWord("order")) continue;
    const int by = NextSig(nodes, i);
    if (by >= 0 && by < end && nodes[by].isWord("by")) orderAt = i;
  }
  const int headEnd = orderAt >= 0 ? orderAt : end;
  const int whereAt = FindWord(nodes, 0, headEnd, {"where"});

  QString head;
  if (whereAt >= 0 && FindWord(nodes, whereAt + 1, headEnd, {"or"}) >= 0) {
    // "a Or b And key = n" would read as "a Or (b And key = n)": the existing condition is
    // bracketed so that the key narrows all of it.
    int condLast = headEnd - 1;
    while (condLast > whereAt && nodes[condLast].isBlank()) --condLast;
    head = Render(nodes, 0, whereAt, LineComments::AsBlock) + QStringLiteral(" (") +
           Render(nodes, whereAt + 1, condLast, LineComments::AsBlock).trimmed() +
           QLatin1Char(')') + Render(nodes, condLast + 1, headEnd - 1, LineComments::AsBlock);
  } else {
    head = Render(nodes, 0, headEnd - 1, LineComments::AsBlock);
  }
  const QString tail =
      orderAt >= 0 ? QStringLiteral(" ") + Render(nodes, orderAt, end - 1) : QString();
  return head + (whereAt >= 0 ? QStringLiteral(" And ") : QStringLiteral(" Where ")) + strCond +
         tail;
}

void LoadGridIndexEx(const QVariant& vCollapsed, const QString& strTable, FlexGrid* grid,
                     DataLink* db, Recordset* rs, const QString& strSQL,
                     const QString& strParentKey, const QString& strKey, qint32 lPage,
                     qint32 lPageSize) {
  if (TreeLoadBusy(grid)) return;
  ProgressScope progress(kTreeLoadCaption);
  QPointer<FlexGrid> live(grid);
  TreeLoadGuard guard(grid);
  const bool collapse = TreeFlagIsOne(vCollapsed);
  const QString kID = QStringLiteral("ID");
  ErrorTrap(kTreeSource, QStringLiteral("LoadGridIndexEx"), [&] {
    if (!grid) gridrow::RaiseNoObject();
    TreeStep([&] { grid->SetOutlineBar(flexOutlineBarCompleteLeaf); });
    TreeStep([&] { grid->SetRows(grid->FixedRows()); });
    TreeStep([&] { grid->SetRedraw(false); });
    if (!rs) gridrow::RaiseNoObject();
    const long total = rs->RecordCount();
    if (total < 1) return;
    progress.SetTotal(total);
    gridrow::RecordRows rows(grid, rs);
    const int fixed = grid->FixedRows();
    const int colId = grid->ColIndex(kID);
    TreeRowIndex shown(grid, colId);
    const bool hasParentKey = rs->HasField(strParentKey);
    const bool hasHasChild = rs->HasField(QStringLiteral("HasChild"));
    const bool hasId = rs->HasField(kID);
    const bool paged = lPageSize > 0;

    rs->MoveFirst();
    if (paged) rs->Move(long(std::max(lPage, 1) - 1) * long(lPageSize));
    long counter = 0;
    gridrow::ForEachRecord(rs, rows, [&] {
      int level = 0;
      const double parentId =
          hasParentKey ? vb::Val(vb::CStr(rs->Value(strParentKey))) : 0.0;
      double hasChild = 0;
      if (hasHasChild) {
        const QVariant v = rs->Value(QStringLiteral("HasChild"));
        hasChild = v.typeId() == QMetaType::Bool ? (v.toBool() ? 1 : 0) : vb::Val(vb::CStr(v));
      }

      int parentRow = -1;
      if (parentId > 0) {
        level = 1;
        parentRow = shown.Find(shown.Item(parentId));
        if (parentRow <= 0) {
          parentRow = -1;
          // The parent is on another page or not in the list: shown from its own record.
          DataLink* pdb = gSys.DB ? gSys.DB.get() : db;
          const QString psql = QStringLiteral("Select * From ") + strTable +
                               QStringLiteral(" Where ID=") + vb::CStr(parentId);
          RecordsetPtr prs = pdb ? pdb->OpenRs(psql) : nullptr;
          if (!prs) {
            LogTrappedError(kTreeSource, QStringLiteral("LoadGridIndexEx"), psql,
                            AdoError::Failed, pdb ? pdb->LastError() : QString());
          } else if (!prs->Eof()) {
            const int r = grid->Rows();
            QStringList texts;
            texts << QString::number(r - fixed + 1);
            for (int c = 1; c < grid->Cols(); ++c) {
              const bool mapped = rows.Filled(c);
              const QString key = grid->ColKey(c);
              texts << (mapped && prs->HasField(key) ? vb::CStr(prs->Value(key)) : QString());
            }
            grid->AddRows({texts});
            TreeStep([&] { grid->SetIsSubtotal(r, true); });
            TreeStep([&] { grid->SetRowOutlineLevel(r, 0); });
            TreeStep([&] { grid->SetRowData(r, TreeIdData(parentId)); });
            shown.AddRow(r);
          }
        }
      }

      const QVariant id = hasId ? rs->Value(kID) : QVariant();
      const bool already = hasId && shown.Find(shown.Item(id)) > 0;
      if (!already) {
        rows.Flush();  // in step with rows added beside the loop (parents, children)
        const int r = rows.Append(rows.Texts(vb::WholeText(rows.NextRow())));
        rows.Flush();
        TreeStep([&] { grid->SetIsSubtotal(r, true); });
        TreeStep([&] { grid->SetRowOutlineLevel(r, level); });
        if (hasId) TreeStep([&] { grid->SetRowData(r, TreeIdData(id)); });
        shown.AddRow(r);
        if (parentId > 0 && parentRow > 0 && parentRow + 1 < r) {
          // Directly below the parent: its children show in reverse order of the list.
          TreeStep([&] { grid->SetRowPosition(r, parentRow + 1); });
        }

        if (hasChild == 1) {
          const QString childSql =
              BuildTreeChildSql(strSQL, strParentKey, TreeKeyLiteral(rs, strKey));
          const int before = grid->Rows();
          LoadGridBySQL(grid, db, childSql, false, 1, true);
          for (int cr = before; cr < grid->Rows(); ++cr) shown.AddRow(cr);
          // Timers and repaints may run; user input waits for the end of the load.
          QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
          if (!live) return false;
        }
      }

      progress.SetPos(counter);
      ++counter;
      // A page of one is one record too.
      return !(paged && counter >= lPageSize);
    });
    if (!live) return;

    const int codeCol = grid->ColIndex(QStringLiteral("Code"));
    TreeStep([&] { grid->SetOutlineCol(codeCol); });
    const QIcon topIcon = TreeIcon(true);
    const QIcon subIcon = TreeIcon(false);
    for (int r = fixed; r < grid->Rows(); ++r) {
      if (grid->RowOutlineLevel(r) == 0) {
        TreeStep([&] { grid->SetCell(flexcpPicture, r, codeCol, topIcon); });
        TreeStep([&] {
          grid->SetIsCollapsed(r, collapse ? flexOutlineCollapsed : flexOutlineExpanded);
        });
      } else {
        TreeStep([&] { grid->SetCell(flexcpPicture, r, codeCol, subIcon); });
      }
    }
  }, strSQL);
  if (live) ResumeNext([&] { live->SetRedraw(true); });
}

void LoadGridIndexBySQL(const QString& strTable, FlexGrid* grid, DataLink* db,
                        const QString& strSQL, const QString& strChildSQL,
                        const QString& strParentKey, const QString& strKey) {
  RecordsetPtr rs = db ? db->OpenRs(strSQL) : nullptr;
  if (!rs) {
    LogTrappedError(kTreeSource, QStringLiteral("LoadGridIndexBySQL"), strSQL, AdoError::Failed,
                    db ? db->LastError() : QStringLiteral("no database"));
    // The rows of an earlier load are not the answer to this query.
    if (grid) ResumeNext([&] { grid->SetRows(grid->FixedRows()); });
    return;
  }
  LoadGridIndexEx(0, strTable, grid, db, rs.get(), strChildSQL, strParentKey, strKey, 0, 0);
}

// ---- whole-tree operations ---------------------------------------------------------------------

void GridExpandCollapsedGrid(const QVariant& vCollapsed, FlexGrid* grid) {
  const bool collapse = TreeFlagIsOne(vCollapsed);
  ErrorTrap(kTreeSource, QStringLiteral("GridExpandCollapsedGrid"), [&] {
    if (!grid) gridrow::RaiseNoObject();
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
      TreeStep([&] {
        if (grid->RowOutlineLevel(r) == 0)
          grid->SetIsCollapsed(r, collapse ? flexOutlineCollapsed : flexOutlineExpanded);
      });
    }
  });
  if (grid) ResumeNext([&] { grid->SetRedraw(true); });
  frmMain::SetProgressOff();
}

void GridDelNoChild(FlexGrid* grid) {
  ErrorTrap(kTreeSource, QStringLiteral("GridDelNoChild"), [&] {
    if (!grid) gridrow::RaiseNoObject();
    const int fixed = grid->FixedRows();
    for (int r = grid->Rows() - 1; r >= fixed; --r) {
      if (grid->RowOutlineLevel(r) != 0) continue;
      const FlexNode node = grid->GetNode(r);
      if (node.IsNull())
        RaiseError(VbErr::ObjectNotSet, QStringLiteral("Object variable or With block variable not set"),
                   kTreeSource);
      if (node.Children() == 0) grid->RemoveItem(r);
    }
    for (int r = fixed; r < grid->Rows(); ++r) grid->SetTextMatrix(r, 0, QString::number(r));
  });
}

}  // namespace mdlGridEx
