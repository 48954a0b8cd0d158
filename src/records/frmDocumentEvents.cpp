// The record window's record-level handlers: the group tree's click, context menus, e-mail,
// approval selection, bill rows, picks handed back, property pages.
#include <QRegularExpression>
#include <QTabBar>
#include <QTreeWidget>

#include "common/Vb.h"
#include "lists/mdlGroupFilter.h"
#include "common/VbErrors.h"
#include "platform/db/DataLink.h"
#include "system/SysGlobals.h"
#include "system/mdlReg.h"

#include "common/ErrorTrap.h"
#include "fields/clsProp.h"
#include "records/frmDocument.h"
#include "records/mdlIndex.h"
#include "records/mdlIndexNodes.h"

namespace {

// The group and every group below it, read level by level from the group table (the tree
// loads its levels only as they are opened).
QStringList DocEventsGroupAndBelow(DataLink* db, const QString& table, qint64 id) {
  QStringList all{QString::number(id)};
  QStringList level = all;
  static const QRegularExpression kPlainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  if (!db || !kPlainName.match(table).hasMatch()) return all;
  // A damaged table whose parents loop must not keep the loop going.
  for (int depth = 0; depth < 64 && !level.isEmpty(); ++depth) {
    RecordsetPtr rs = db->OpenRs(QStringLiteral("Select ID From ") + table +
                                 QStringLiteral(" Where ParentID In (") + level.join(QLatin1Char(',')) +
                                 QStringLiteral(")"));
    if (!rs) RaiseError(VbErr::AdoConnectionFailed, db->LastError());
    level.clear();
    for (; !rs->Eof(); rs->MoveNext()) {
      const QString child = QString::number(vb::CLng(rs->Value(0)));
      if (all.contains(child)) continue;
      all << child;
      level << child;
    }
  }
  return all;
}

}  // namespace

void frmDocument::treeGroup_NodeClick(QTreeWidgetItem* node) {
  if (!node) return;
  mCurGroupIndex = static_cast<qint32>(mdlIndex::NodeID(node));
  // The root stands for every group: no group filter.
  QStringList ids;
  if (node->parent()) {
    ResumeNext([&] { ids = DocEventsGroupAndBelow(mDbAdo, mstrTableGroup, mCurGroupIndex); });
    if (ids.isEmpty()) ids << QString::number(mCurGroupIndex);
  }
  mstrNodeIndexs = ids.join(QLatin1Char(','));
  ApplyGroupGridType(mCurGroupIndex);
  LoadMainRSToGrid(QString(), 0);
}

// Opening a group node reads its sub-groups (the groups the user may see).
void frmDocument::treeGroup_Expand(QTreeWidgetItem* node) {
  if (!node || !mDbAdo) return;
  ErrorTrap(objectName(), QStringLiteral("treeGroup_Expand"), [&] {
    const QString allowed =
        mdlSystem::GetGroupFilterSql(mstrTableGroup, QStringLiteral("ID"), 0, mlngMsgID, 1);
    mdlIndex::LoadIndex(treeGroup, *mDbAdo, node, 0, false, QString(), allowed);
  });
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
// The property pages: one tab per page row, shown under the list.
namespace {

// Fills the window's pages and the tab strip from the rows of the query; the page remembered
// under the option is selected.
void DocEventsLoadPages(QList<clsProp*>& pages, clsProp*& current, QTabBar* tabs,
                        const QString& sql, bool fromTblList, const QString& option) {
  current = nullptr;
  qDeleteAll(pages);
  pages.clear();
  while (tabs->count() > 0) tabs->removeTab(0);
  if (!gDbSys) return;
  RecordsetPtr rs = gDbSys->OpenRs(sql, 2, 3, 3, 300);
  if (!rs) RaiseError(VbErr::AdoConnectionFailed, gDbSys->LastError());
  for (qint32 index = 0; !rs->Eof(); rs->MoveNext(), ++index) {
    auto* page = new clsProp(fromTblList ? clsProp::FromTblListRow(*rs, index)
                                         : clsProp::FromPageRow(*rs, index));
    pages << page;
    const int tab = tabs->addTab(page->TabCaption);
    tabs->setTabData(tab, page->TabData);
    tabs->setTabVisible(tab, page->TabVisible);
  }
  const qint32 remembered =
      vb::CLng(QVariant(vb::Val(mdlReg::GetSettingValue(option, QStringLiteral("0")))));
  if (remembered >= 0 && remembered < tabs->count()) tabs->setCurrentIndex(remembered);
  if (!pages.isEmpty()) current = pages.value(qMax(0, tabs->currentIndex()));
}

}  // namespace

void frmDocument::InitTabProp(qint32 /*lType*/) {
  DocEventsLoadPages(mColProp, mcurProp, TabPropM,
                     QStringLiteral("Select * From TabPropM  Where SoftID= ") +
                         QString::number(mlngSoftID) + QStringLiteral(" Order By  OrderNo"),
                     false, QStringLiteral("CurTabPropM") + QString::number(mlngSoftID));
  TabPropM->setVisible(TabPropM->count() > 0);
  if (mColProp.isEmpty()) InitTabPropEx();
}

void frmDocument::InitTabPropEx(qint32 lObjID) {
  const QString sid = QString::number(mlngSoftID);
  QString sql;
  bool fromTblList = false;
  if (mlngSoftID == -1) {
    // The pages of a definition row: its DBTblList rows, listed by ID (numbers only).
    static const QRegularExpression kIds(QStringLiteral("^\\s*\\d+(\\s*,\\s*\\d+)*\\s*$"));
    if (!kIds.match(mstrPropIDList).hasMatch()) return;
    sql = QStringLiteral("Select * From DBTblList  Where ID IN ( ") + mstrPropIDList +
          QStringLiteral(") Order By  ID");
    fromTblList = true;
  } else if (lObjID < 1) {
    sql = QStringLiteral("Select * From ") + mstrTabPropTable + QStringLiteral("  Where SoftID= ") + sid +
          QStringLiteral(" Order By  OrderNo");
  } else {
    sql = QStringLiteral("Select * From ") + mstrTabPropTable + QStringLiteral("  Where ObjID=") +
          QString::number(lObjID) + QStringLiteral(" And  SoftID= ") + sid +
          QStringLiteral(" Order By  OrderNo");
  }
  DocEventsLoadPages(mColProp, mcurProp, TabPropEx, sql, fromTblList,
                     QStringLiteral("CurTabPropEx") + sid);
  TabPropEx->setVisible(TabPropEx->count() > 0);
}
