// The record window's navigation tree: lists of values that filter the list.
#include <QTreeWidget>

#include "approval/mdlAuthFlow.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "rights/mdlGroupFilter.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/WaitCursor.h"
#include "records/frmDocument.h"
#include "records/mdlDocNav.h"
#include "records/mdlDocSearch.h"
#include "trees/mdlIndex.h"
#include "trees/mdlIndexNodes.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"

namespace {

const QString kDocNavSource = QStringLiteral("frmDocument");

// Where the values of a navigation list come from: its own entries, or the rows of the table
// (with its own condition) that the list names.
QString DocNavValueSql(const QString& tblName) {
  if (tblName == QLatin1String("HTB Where SBIOType<>1")) {
    const QString groups = mdlSystem::GetGroupFilterSql(QStringLiteral("HTB"), QStringLiteral("GroupID"), 82, 0, 0);
    return QStringLiteral("Select * from ") + tblName + (groups.isEmpty() ? QString() : QStringLiteral(" and ") + groups);
  }
  if (tblName == QLatin1String("Equip_TypeX"))
    return QStringLiteral("Select * from ") + tblName + QStringLiteral(" Where Data<>1 order by OrderNo");
  return QStringLiteral("Select * from ") + tblName;
}

// The column a navigation list filters: the department lists of assets and staff stand for the
// department the record is in now.
QString DocNavColumn(const QString& tag, const QString& table) {
  if (tag.toLower() != QLatin1String("department")) return tag;
  const QString t = table.toLower();
  if (t == QLatin1String("equipment")) return QStringLiteral("UseDepartMent");
  if (t == QLatin1String("rs_employee")) return QStringLiteral("NewDepartMent");
  return tag;
}

// The approval states a record of an approval module stands in, offered first in the
// navigation tree: a list node (no Pub_TypeList row has ID 0) filtering the AuthStatus column.
const QString kDocNavAuthKey = QStringLiteral("0K");

void DocNavAddApprovalStates(QTreeWidget* tree) {
  QTreeWidgetItem* list = mdlIndex::AddNode(tree, nullptr, kDocNavAuthKey, QStringLiteral("审批状态"), 1);
  mdlIndex::SetNodeTag(list, QStringLiteral("AuthStatus"));
  int n = 0;
  for (const QString& state : {mdlDoc::FlowAuthStatus::Waiting, mdlDoc::FlowAuthStatus::Rejected,
                               mdlDoc::FlowAuthStatus::Completed})
    mdlIndex::AddNode(tree, list, kDocNavAuthKey + QString::number(++n) + QLatin1Char('C'), state, 1, 2);
}

// One entry of a list (qx_id, qx_name, qx_code) as LoadIndexChild shows a row of Pub_TypeDetail
// under the list's node.
void DocNavAddEntry(QTreeWidget* tree, QTreeWidgetItem* list, const Recordset& rs) {
  const QString key = mdlIndex::NodeKey(list) + vb::CStr(rs.Value(QStringLiteral("qx_id"))) + QLatin1Char('C');
  if (mdlIndex::IsExistNodeKey(key, tree)) return;
  QTreeWidgetItem* nd = mdlIndex::AddNode(tree, list, key, vb::CStr(rs.Value(QStringLiteral("qx_name"))), 1, 2);
  mdlIndex::SetNodeTag(nd, vb::CStr(rs.Value(QStringLiteral("qx_code"))));
}

}  // namespace

void frmDocument::LoadNavigate() {
  ErrorTrap(kDocNavSource, QStringLiteral("LoadNavigate"), [&] {
    // The approval list itself is not filtered by state again.
    const bool approvalStates = mlngNeedAuth == 1 && mlngAuthState != 1;
    if (mstrStrNavIndex.isEmpty() && !approvalStates) return;
    // The setting is shared configuration text: only a list of IDs may enter the query.
    if (!mstrStrNavIndex.isEmpty() && !mdlDocNav::IsIdList(mstrStrNavIndex))
      RaiseError(VbErr::TypeMismatch, QStringLiteral("导航设置不是编号列表：") + mstrStrNavIndex);
    DataLink* db = listDb();
    if (!gSys.DB || !db) return;
    RecordsetPtr rs;
    if (!mstrStrNavIndex.isEmpty()) {
      // The lists with the entries of their own, in one statement: one query per list cost a
      // round trip each over a network, at every opening.
      rs = gSys.DB->OpenRs(
          QStringLiteral("Select L.*, D.ID As qx_id, D.Name As qx_name, D.Code As qx_code From Pub_TypeList L "
                         "Left Join Pub_TypeDetail D On D.ObjID = L.ID Where L.ID In (") +
          mstrStrNavIndex + QStringLiteral(")  Order By L.ParentID, L.OrderNo, L.ID, D.OrderNo"));
      if (!rs) return;
    }
    treeNavigate->clear();
    if (approvalStates) DocNavAddApprovalStates(treeNavigate);
    QTreeWidgetItem* node = nullptr;
    QString nodeId;
    for (; rs && !rs->Eof(); rs->MoveNext()) {
      const QString id = vb::CStr(rs->Value(QStringLiteral("ID")));
      const QString tbl = vb::CStr(rs->Value(QStringLiteral("tblName"))).trimmed();
      if (!node || id != nodeId) {
        nodeId = id;
        node = mdlIndex::AddNode(treeNavigate, nullptr, id + QLatin1Char('K'),
                                 vb::CStr(rs->Value(QStringLiteral("Name"))), 1);
        if (!tbl.isEmpty())
          mdlIndex::LoadIndexChild(treeNavigate, *db, DocNavValueSql(tbl), QString(), node, false,
                                   QStringLiteral("Name"));
        mdlIndex::SetNodeTag(node, vb::CStr(rs->Value(QStringLiteral("Code"))));
      }
      if (tbl.isEmpty() && !rs->Value(QStringLiteral("qx_id")).isNull()) DocNavAddEntry(treeNavigate, node, *rs);
    }
    mdlIndex::ExpandNode(treeNavigate);
  });
}

void frmDocument::SetNavIndex() {
  ErrorTrap(kDocNavSource, QStringLiteral("LoadNavigate"), [&] {
    std::unique_ptr<INavListChooser> chooser = NewNavListChooser();
    chooser->Init(mstrStrNavIndex);
    ShowModal(chooser->Dialog());
    if (chooser->Ret() != 1) return;
    const QString list = chooser->NavIndex();
    if (!list.isEmpty() && !mdlDocNav::IsIdList(list)) return;
    if (!gDbSys) return;
    // The setting is kept only when every row that carries it was written.
    QString failure;
    {
      TransScope t(*gDbSys);
      if (!t.Active()) {
        failure = gDbSys->LastError();
      } else {
        QStringList sql;
        if (gSys.CfgVer <= 1)
          sql << QStringLiteral("Update SoftParm Set StrNavIndex=") + SqlStr(list) + QStringLiteral("  Where SoftID=") +
                     QString::number(mlngSoftID);
        else
          sql << QStringLiteral("Update DBTblList Set StrNavIndex=") + SqlStr(list) +
                     QStringLiteral("  Where GridType=") + QString::number(mlngGridType);
        if (mstrDefTable == QLatin1String("OrderList"))
          sql << QStringLiteral("Update OrderList Set StrNavIndex=") + SqlStr(list) +
                     QStringLiteral("  Where OrderType=") + QString::number(mlngOrderType);
        for (const QString& s : sql) {
          if (!gDbSys->Execute(s, 600)) {
            failure = gDbSys->LastError();
            break;
          }
        }
        if (failure.isEmpty() && !t.Commit()) failure = gDbSys->LastError();
      }
    }
    if (!failure.isEmpty()) {
      LogTrappedError(kDocNavSource, QStringLiteral("LoadNavigate"), QString(), 0, failure);
      MsgBox(QStringLiteral("导航显示设置保存失败：") + failure, vbExclamation);
      return;
    }
    mstrStrNavIndex = list;
    LoadNavigate();
  });
}

// Splitting an asset is done in the asset records themselves; the command changes no data.
void frmDocument::ProcEquipSplit() {}

void frmDocument::treeNavigate_NodeClick(QTreeWidgetItem* node) {
  if (!node) return;
  ErrorTrap(kDocNavSource, QStringLiteral("treeNavigate_NodeClick"), [&] {
    const QString key = mdlIndex::NodeKey(node);
    // Records waiting for a decision are decided in the approval list, not in this one.
    if (mlngNeedAuth == 1 && mlngAuthState != 1 && node->parent() &&
        mdlIndex::NodeKey(node->parent()) == kDocNavAuthKey && node->text(0) == mdlDoc::FlowAuthStatus::Waiting) {
      OpenApprovalList();
      return;
    }
    QString cond = QStringLiteral("1=1");
    if (key.endsWith(QLatin1Char('C')) && node->parent()) {
      const QString column = DocNavColumn(mdlIndex::NodeTag(node->parent()).toString(), mstrTableName);
      // A list without a column of the table cannot filter: it shows nothing rather than all.
      cond = IsPlainSqlName(column) ? column + QStringLiteral(" =") + SqlStr(node->text(0)) : QStringLiteral("1=0");
    }
    if (mlngSqlUnion == 1) {
      const QString groups = mdlDocSearch::GroupPart(mstrParentKey, mstrNodeIndexs);
      if (!groups.isEmpty()) cond += QStringLiteral("  And ") + groups.mid(QStringLiteral(" and  ").size());
    }
    mstrNavCond = cond;
    mstrNavText = node->text(0);
    UpdateUI();
    WaitCursor wait;
    LoadMainRSToGrid(cond, 0);
  });
}

void frmDocument::OpenApprovalList() {
  ErrorTrap(kDocNavSource, QStringLiteral("OpenApprovalList"), [&] {
    // The approvers a record waits for are a comma list ending with ","; the user is looked for
    // by his whole name, as the flow itself tests it.
    const QString cond = QStringLiteral("AuthStatus=") + SqlStr(mdlDoc::FlowAuthStatus::Waiting) +
                         QStringLiteral(" And ") +
                         LikeContains(QStringLiteral("(',' || NextAuthMan)"),
                                                    QLatin1Char(',') + gSys.UserName + QLatin1Char(','));
    if (mApprovalList) {
      mApprovalList->SetSqlCont(cond);
      mApprovalList->LoadMainRSToGrid(QString(), 0);
      frmMain::ShowChildWindow(mApprovalList);
      return;
    }
    auto* list = new frmDocument;
    list->SetSoftID(mlngSoftID);
    list->Init(mlngSoftID, nullptr);
    list->SetNeedAuth(1);
    list->SetAuthState(1);
    list->SetAuthAuthBatch(1);
    // Without the group tree the list loads at once, over every group, and is loaded again
    // after each decision.
    list->SetShowNav(false);
    list->SetSqlCont(cond);
    mApprovalList = list;
    frmMain::ShowChildWindow(list);
  });
}
