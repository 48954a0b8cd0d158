/*
 * Answers who may start a flow, which step a record has reached and who may approve it, from the
 * flow, step and user tables. Names travel as comma lists, and AuthListHas is the shared test for
 * membership, used by the merge, the flow permission and the approver check. Functions that go
 * through authflow::Db and OpenRsOrRaise raise on a failed query, while those that use gSys.DB
 * directly return an empty result, so callers must know which kind they call.
 */
#include "approval/mdlAuthFlow.h"

#include <QStringList>

#include "approval/mdlAuthFlowData.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/ModalSeam.h"
#include "trees/mdlIndex.h"
#include "system/SysGlobals.h"

namespace mdlDoc {

// ---- comma lists ---------------------------------------------------------------------------

bool AuthListHas(const QString& list, const QString& name) {
  const QString wanted = name.trimmed();
  // A blank name must match nothing; otherwise it would equal the empty item in a list such as
  // ",A".
  if (wanted.isEmpty()) return false;
  const QStringList items = list.split(QLatin1Char(','));
  for (const QString& item : items)
    if (item.trimmed().compare(wanted, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Each name is tested against the growing result, so repeats inside more are dropped as well:
// "A,B" merged with "b, C,c" gives "A,B,C".
QString AuthListMerge(const QString& list, const QString& more) {
  QString result = list;
  const QStringList items = more.split(QLatin1Char(','));
  for (const QString& item : items) {
    const QString name = item.trimmed();
    if (name.isEmpty() || AuthListHas(result, name)) continue;
    result += QLatin1Char(',') + name;
  }
  // Merging into an empty list puts a comma before the first name, which is removed here.
  if (result.startsWith(QLatin1Char(','))) result.remove(0, 1);
  return result;
}

// ---- flows and steps -----------------------------------------------------------------------

bool FlowOpenToUser(const QString& userListPerm, const QString& userName) {
  // The everyone marker is found anywhere in the text, but a user name has to match a whole item.
  return userListPerm.contains(kFlowEveryone) || AuthListHas(userListPerm, userName);
}

authflow::UserFlows authflow::ReadUserFlows(DataLink* db, qint32 DBID, const QString& userName) {
  UserFlows flows;
  if (!db) return flows;
  // The membership test is made here on whole names rather than with LIKE: LIKE would match
  // part of a longer name, and its brackets and wildcards differ between the engines.
  RecordsetPtr rs = db->OpenRs(QStringLiteral("select  * from v_OA_FlowList  where  DBID=") +
                               QString::number(DBID) + QStringLiteral(" Order By StepS, ID "));
  // A failed read is flagged with its reason, so that the caller can tell it from a user who has
  // no open flow.
  if (!rs) {
    flows.failed = true;
    flows.why = db->LastError();
    return flows;
  }
  for (; !rs->Eof(); rs->MoveNext())
    if (FlowOpenToUser(Text(*rs, "UserListPerm"), userName)) flows.open.append({Text(*rs, "Name"), Num(*rs, "ID")});
  return flows;
}

qint32 GetUserFlowID(const QString& userName, qint32 DBID) {
  const authflow::UserFlows flows = authflow::ReadUserFlows(gSys.DB.get(), DBID, userName);
  // The first flow in StepS, ID order wins. 0 means none, and it also covers a failed read,
  // because the failed flag is not looked at here.
  return flows.open.isEmpty() ? 0 : flows.open.first().second;
}

qint32 GetMaxFlowStep(qint32 flowID) {
  DataLink& db = authflow::Db();
  RecordsetPtr rs = OpenRsOrRaise(db, QStringLiteral("Select Max(StepNo) From OA_FlowStep  where ObjID=") +
                                          QString::number(flowID) + QStringLiteral(" "));
  // Max over no rows still returns one row, holding Null, so a flow without steps gets past this
  // test and its result is whatever Num makes of that Null.
  if (rs->Eof()) return 0;
  return authflow::Num(rs->Value(0));
}

namespace {

RecordsetPtr AuthFlowStepRow(DataLink& db, qint32 flowID, qint32 stepNo) {
  return db.OpenRs(QStringLiteral("select * from OA_FlowStep  where StepNo=") + QString::number(stepNo) +
                   QStringLiteral(" And ObjID=") + QString::number(flowID) + QStringLiteral(" "));
}

// The leaders (AuthGrade above 0) of a user group, joined by ",".
QString AuthFlowGroupLeaders(DataLink& db, qint64 groupID) {
  QStringList names;
  RecordsetPtr rs = db.OpenRs(QStringLiteral("Select * From Sys_Users Where GroupID=") + QString::number(groupID) +
                              QStringLiteral(" And AuthGrade>0 Order By ID"));
  if (!rs) return QString();
  for (; !rs->Eof(); rs->MoveNext()) names << authflow::Text(*rs, "Name");
  return names.join(QLatin1Char(','));
}

}  // namespace

QString GetFlowStepName(qint32 flowID, qint32 stepNo) {
  DataLink* db = gSys.DB.get();
  if (!db) return QString();
  RecordsetPtr rs = AuthFlowStepRow(*db, flowID, stepNo);
  if (!rs || rs->Eof()) return QString();
  return authflow::Text(*rs, "Name");
}

// Reads the step's approver list and replaces its two leader markers with names taken from the
// submitter's group and that group's parent. stepName keeps the caller's value when the step does
// not exist.
QString GetFlowStepAuthMan(qint32 flowID, qint32 stepNo, const QString& submitter, QString& stepName) {
  DataLink* db = gSys.DB.get();
  if (!db) return QString();
  QString list;
  if (RecordsetPtr rs = AuthFlowStepRow(*db, flowID, stepNo); rs && !rs->Eof()) {
    list = authflow::Text(*rs, "AuthManList");
    stepName = authflow::Text(*rs, "Name");
  }
  RecordsetPtr user = db->OpenRs(QStringLiteral("Select * From Sys_Users Where Name=") + SqlStr(submitter));
  // Without the submitter's row there is no group to look up, so the list goes back with its
  // markers still in it.
  if (!user || user->Eof()) return list;
  const qint64 group = authflow::Num(*user, "GroupID");
  // A group without leaders puts an empty text in the marker's place, so "A,marker,B" becomes
  // "A,,B"; AuthListHas copes with the empty item.
  if (list.contains(kOwnLeaders)) list.replace(kOwnLeaders, AuthFlowGroupLeaders(*db, group));
  if (list.contains(kUpperLeaders)) {
    QString groupName;
    qint64 parent = 0;
    // If the lookup raises, parent stays 0 and the leaders are then read for group 0.
    ResumeNext([&] { parent = mdlIndex::GetParentID(*db, group, QStringLiteral("Sys_UGroup"), groupName); });
    list.replace(kUpperLeaders, AuthFlowGroupLeaders(*db, parent));
  }
  return list;
}

qint32 authflow::CurFlowStep(DataLink& db, const LastStep& last, qint32 flowID, QString& stepName,
                             QString& nextAuthMan) {
  // The last recorded step decides when there is one. Otherwise the answer is 0, meaning no step
  // taken yet, together with the name and approvers of step 1, whose list is returned as stored,
  // without the marker replacement of GetFlowStepAuthMan.
  if (last.found) {
    stepName = last.stepName;
    nextAuthMan = last.nextAuthMan;
    return last.stepNo;
  }
  RecordsetPtr rs = OpenRsOrRaise(db, QStringLiteral("select * from OA_FlowStep Where ObjID=") +
                                          QString::number(flowID) + QStringLiteral(" And StepNo=1 "));
  if (!rs->Eof()) {
    stepName = authflow::Text(*rs, "Name");
    nextAuthMan = authflow::Text(*rs, "AuthManList");
  }
  return 0;
}

qint32 GetCurFlowStep(qint32 objID, qint32 DBID, qint32 flowID, QString& stepName, QString& nextAuthMan) {
  DataLink& db = authflow::Db();
  return authflow::CurFlowStep(db, authflow::ReadLastStep(db, objID, DBID, flowID), flowID, stepName, nextAuthMan);
}

QString GetAuthEdManList(qint32 objID, qint32 DBID) {
  DataLink* db = gSys.DB.get();
  if (!db) return QString();
  RecordsetPtr rs = db->OpenRs(QStringLiteral("select  * from OA_AuthStep  where ObjID=") + QString::number(objID) +
                               QStringLiteral(" and DBID=") + QString::number(DBID) + QStringLiteral(" Order By ID "));
  if (!rs) return QString();
  QString list;
  for (; !rs->Eof(); rs->MoveNext()) {
    const QString man = authflow::Text(*rs, "AuthMan");
    // Someone who acted in several steps is listed once, at the place of the first: rows by A, B
    // and a give "A,B".
    if (man.isEmpty() || AuthListHas(list, man)) continue;
    list += QLatin1Char(',') + man;
  }
  list = list.trimmed();
  if (list.startsWith(QLatin1Char(','))) list.remove(0, 1);
  return list;
}

// ---- guards --------------------------------------------------------------------------------

bool CheckFlowReStart(qint32 objID, qint32 DBID) {
  DataLink& db = authflow::Db();
  RecordsetPtr rs = OpenRsOrRaise(db, QStringLiteral("Select * From OA_FlowAuthList Where ObjID=") +
                                          QString::number(objID) + QStringLiteral(" And DBID=") + QString::number(DBID));
  // A record with no entry, or one whose step number is 0 or 1, may start again; from step 2 on
  // the restart is refused with a message.
  if (rs->Eof() || authflow::Num(*rs, "AuthStepNo") < 2) return true;
  MsgBox(QStringLiteral("当前单据已经通过流程审核，除非下一流程有不通过才能重新发起申请，所有审核流程重新开始！"),
         vbExclamation);
  return false;
}

// The batch uses this same text as a row's reason in its summary, so it has to read well outside a
// message box too.
QString AuthManRefusedText(const QString& userName) {
  return userName + QStringLiteral("无审批该流程权限,请联系管理员开通此审批流程权限！");
}

bool CheckAuthManPerm(const QString& authManList) {
  // Only an empty list is open to everyone; a list of bare commas names nobody.
  if (authManList.trimmed().isEmpty() || AuthListHas(authManList, gSys.UserName)) return true;
  MsgBox(AuthManRefusedText(gSys.UserName), vbExclamation);
  return false;
}

}  // namespace mdlDoc
