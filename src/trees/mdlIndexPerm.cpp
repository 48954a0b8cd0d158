// The data-group rights rows of Sys_Permission ("|3|7|12|") from and to a check-box tree.
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ModalSeam.h"
#include "trees/mdlIndex.h"
#include "trees/mdlIndexNodes.h"
#include "rights/mdlRights.h"
#include "system/SysGlobals.h"

namespace mdlIndex {

namespace {

// Turns the checked boxes of a group tree into the PermString text of one user and role, and back.
// Loading clears the boxes, reads the row PermSql selects and checks the groups it names; saving
// builds the text with GroupPermString, updates or adds that same row and then calls mdlRights.
// Both work on the current item of the user tree and need one without children.
const QString kPermSource = QStringLiteral("mdlIndex");

// The role is stored as lngRoleID + gSoftID: role 2 with a gSoftID of 100 is the row with RoleID
// 102. SaveUserGroupPerm writes the same sum, and the two must stay alike or a saved row is not
// found again.
QString PermSql(qint64 owner, qint32 lngRoleID) {
  return QStringLiteral("Select * From Sys_Permission Where UserID=") + QString::number(owner) +
         QStringLiteral(" And RoleID=") + QString::number(lngRoleID + gSoftID);
}

// An lngUserID of 1 or more is used as it is; 0 or less means the ID in the selected user node's
// key.
qint64 PermOwner(QTreeWidgetItem* userNode, qint32 lngUserID) {
  return lngUserID < 1 ? NodeID(userNode) : lngUserID;
}

}  // namespace

QString GroupPermString(QTreeWidget* tvGroup) {
  QString list;
  for (QTreeWidgetItem* nd : AllNodes(tvGroup))
    if (nd->checkState(0) == Qt::Checked) list += QLatin1Char('|') + QString::number(NodeID(nd));
  // "|" alone would restrict nothing; with no group checked the user is given no group: the
  // list names only "no group" (0).
  if (list.isEmpty()) return QStringLiteral("|0|");
  return list + QLatin1Char('|');
}

void LoadUserGroupPerm(QTreeWidget* tvUser, QTreeWidget* tvGroup, qint32 lngRoleID, qint32 lngUserID) {
  QTreeWidgetItem* user = tvUser ? tvUser->currentItem() : nullptr;
  if (!user || user->childCount() > 0 || !tvGroup) return;
  const qint64 owner = PermOwner(user, lngUserID);
  ErrorTrap(kPermSource, QStringLiteral("LoadUserGroupPerm"), [&] {
    const QList<QTreeWidgetItem*> nodes = AllNodes(tvGroup);
    // Cleared before the read, so a user without a row shows no checked group instead of those of
    // the user selected before.
    for (QTreeWidgetItem* nd : nodes) nd->setCheckState(0, Qt::Unchecked);
    if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("no data file"));
    RecordsetPtr rs = gSys.DB->OpenRs(PermSql(owner, lngRoleID));
    if (!rs) RaiseError(AdoError::Failed, gSys.DB->LastError());
    if (rs->RecordCount() < 1) return;
    const QString perm = vb::CStr(rs->Value(QStringLiteral("PermString")));
    rs->Close();
    // The bars on both sides keep IDs whole: in "|13|7|" a node with ID 3 looks for "|3|" and
    // finds nothing.
    for (QTreeWidgetItem* nd : nodes)
      if (perm.contains(QLatin1Char('|') + QString::number(NodeID(nd)) + QLatin1Char('|'))) nd->setCheckState(0, Qt::Checked);
  });
}

void SaveUserGroupPerm(QTreeWidget* tvUser, QTreeWidget* tvGroup, qint32 lngRoleID, qint32 lngUserID) {
  QTreeWidgetItem* user = tvUser ? tvUser->currentItem() : nullptr;
  if (!user) {
    MsgBox(QStringLiteral("请选定要保存的用户！"), vbExclamation);
    return;
  }
  if (user->childCount() > 0) {
    MsgBox(QStringLiteral("请选定要授权的用户"), vbExclamation);
    return;
  }
  const qint64 owner = PermOwner(user, lngUserID);
  const bool saved = ErrorTrap(kPermSource, QStringLiteral("SaveUserGroupPerm"), [&] {
    const QString list = GroupPermString(tvGroup);
    if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("no data file"));
    RecordsetPtr rs = gSys.DB->OpenRs(PermSql(owner, lngRoleID));
    if (!rs) RaiseError(AdoError::Failed, gSys.DB->LastError());
    // A first save for this user and role must fill both key columns; an existing row just has its
    // PermString replaced.
    if (rs->RecordCount() < 1) {
      if (!rs->AddNew()) RaiseError(AdoError::Failed, rs->LastError());
      rs->SetValue(QStringLiteral("UserID"), owner);
      rs->SetValue(QStringLiteral("RoleID"), lngRoleID + gSoftID);
    }
    rs->SetValue(QStringLiteral("PermString"), list);
    if (!rs->Update()) RaiseError(AdoError::Failed, rs->LastError());
    mdlRights::RightsChanged();
    rs->Close();
  });
  if (!saved) return;
  MsgBox(QStringLiteral("已经成功保存！"), vbInformation);
  mdlRights::InitUserRptPerm(lngRoleID, qint32(owner));
}

// Case does not matter in the action, and an unknown word leaves the boxes alone. For "unsel" a
// partly checked box becomes checked.
void SelectTree(QTreeWidget* tvIndex, const QString& strAction) {
  const QString action = strAction.toLower();
  for (QTreeWidgetItem* nd : AllNodes(tvIndex)) {
    if (action == QLatin1String("selall")) nd->setCheckState(0, Qt::Checked);
    else if (action == QLatin1String("unselall")) nd->setCheckState(0, Qt::Unchecked);
    else if (action == QLatin1String("unsel"))
      nd->setCheckState(0, nd->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  }
}

}  // namespace mdlIndex
