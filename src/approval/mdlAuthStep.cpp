#include "approval/mdlAuthStep.h"

#include <QDateTime>
#include <QStringList>

#include "approval/mdlAuthAfter.h"
#include "approval/mdlAuthCheck.h"
#include "approval/mdlAuthFlow.h"
#include "approval/mdlAuthFlowData.h"
#include "approval/mdlAuthList.h"
#include "common/ErrorTrap.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/TransScope.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysGlobals.h"

namespace mdlDoc {

namespace {

using authflow::kAuthSource;

std::function<void()>& AuthStepHook() {
  static std::function<void()> hook;
  return hook;
}

// What the step has worked out before it writes.
struct AuthStepPlan {
  qint32 step = 0;
  QString stepName;
  QString decision;
  QString note;
  QString recordStatus = FlowAuthStatus::Waiting;
  QString rowStatus;
  QString signer;
  QString nextAuthMan;
  bool restart = false;  // a completed flow starts afresh: its history goes first
};

// The record's flow state as far as another step would change it: its approval columns and
// the ID of its last history row in the flow.
QString AuthStepState(const Recordset& rs, const authflow::LastStep& last) {
  QStringList parts;
  for (const char* column : {"FlowID", "AuthStepNo", "AuthStatus", "AuthResult", "AuthMan", "AuthTime", "NextAuthMan"})
    parts << authflow::Text(rs, column);
  parts << (last.found ? QString::number(last.id) : QString());
  return parts.join(QChar(0x1f));
}

QString AuthStepHistoryWhere(qint32 DBID, qint32 flowID, qint32 objID) {
  return QStringLiteral(" Where DBID=") + QString::number(DBID) + QStringLiteral(" And FLowID=") +
         QString::number(flowID) + QStringLiteral("   And ObjID =") + QString::number(objID) + QStringLiteral(" ");
}

void AuthStepDeleteHistory(DataLink& db, qint32 DBID, qint32 flowID, qint32 objID) {
  ExecuteOrRaise(db, QStringLiteral("Delete From OA_AuthStep") + AuthStepHistoryWhere(DBID, flowID, objID));
}

// A restarting submission nobody acted on is not kept twice.
void AuthStepDropIdleRestart(DataLink& db, qint32 DBID, qint32 flowID, qint32 objID) {
  RecordsetPtr rs = OpenRsOrRaise(db, QStringLiteral("Select top 1 * From OA_AuthStep") +
                                          AuthStepHistoryWhere(DBID, flowID, objID) +
                                          QStringLiteral(" Order By AuthTime Desc, ID Desc"));
  if (rs->Eof()) return;
  if (authflow::Num(*rs, "StepNo") == 0 && authflow::Text(*rs, "AuthResult") == FlowAuthResult::Restart)
    AuthStepDeleteHistory(db, DBID, flowID, objID);
}

void AuthStepSet(Recordset& rs, const char* column, const QVariant& value) {
  const QString name = QString::fromLatin1(column);
  if (!rs.HasField(name)) return;  // tables may lack any approval column
  if (!rs.SetValue(name, value)) RaiseError(rs.LastErrorNumber(), rs.LastError());
}

void AuthStepAppendHistory(DataLink& db, const AuthStepPlan& p, qint32 DBID, qint32 flowID, qint32 objID,
                           const QDateTime& time) {
  RecordsetPtr rs = OpenRsOrRaise(db, QStringLiteral("Select * From OA_AuthStep Where 1=-1"));
  if (!rs->AddNew()) RaiseError(rs->LastErrorNumber(), rs->LastError());
  AuthStepSet(*rs, "DBID", DBID);
  AuthStepSet(*rs, "FlowID", flowID);
  AuthStepSet(*rs, "ObjID", objID);
  AuthStepSet(*rs, "StepName", p.stepName);
  AuthStepSet(*rs, "StepNo", p.step);
  AuthStepSet(*rs, "AuthTime", time);
  AuthStepSet(*rs, "AuthMan", p.signer);
  AuthStepSet(*rs, "AuthResult", p.decision);
  AuthStepSet(*rs, "AuthNote", p.note);
  AuthStepSet(*rs, "NextAuthMan", p.nextAuthMan);
  AuthStepSet(*rs, "AuthStatus", p.rowStatus);
  if (!rs->Update()) RaiseError(rs->LastErrorNumber(), rs->LastError());
}

void AuthStepWriteRecord(Recordset& rs, const AuthStepPlan& p, qint32 flowID, const QDateTime& time,
                         const QString& signers) {
  const QDateTime now = QDateTime::currentDateTime();
  AuthStepSet(rs, "AuthStepName", p.stepName);
  AuthStepSet(rs, "AuthStepNo", p.step);
  AuthStepSet(rs, "AuthTime", time);
  AuthStepSet(rs, "AuthMan", gSys.UserName);
  AuthStepSet(rs, "AuthResult", p.decision);
  AuthStepSet(rs, "AuthNote", p.note);
  AuthStepSet(rs, "AuthStatus", p.recordStatus);
  AuthStepSet(rs, "NextAuthMan", p.nextAuthMan);
  AuthStepSet(rs, "AuthEdManList", signers);
  AuthStepSet(rs, "FlowID", flowID);
  if (p.step == 1) AuthStepSet(rs, "FlowSDate", now);
  AuthStepSet(rs, "FlowEDate", p.recordStatus == FlowAuthStatus::Completed ? QVariant(now) : QVariant());
  if (!rs.Update()) RaiseError(rs.LastErrorNumber(), rs.LastError());
}

enum class AuthStepVerdict { Go, Refused };

// What the plan of a step starts from.
struct AuthStepBasis {
  Recordset& rs;  // the record
  qint32 flowID;
  qint32 DBID;
  qint32 lastStep;
  QString submitter;
};

AuthStepVerdict AuthStepPlanPass(const AuthStepBasis& b, AuthStepPlan* p) {
  QString unusedName;
  p->step += 1;
  p->stepName = GetFlowStepName(b.flowID, p->step);
  p->rowStatus = FlowRowStatus::Passed;
  if (p->step >= b.lastStep) {
    p->recordStatus = FlowAuthStatus::Completed;
    p->nextAuthMan.clear();
    if (!IsValidAuthFields(b.DBID, &b.rs)) return AuthStepVerdict::Refused;
  } else {
    p->nextAuthMan = GetFlowStepAuthMan(b.flowID, p->step + 1, b.submitter, unusedName);
  }
  p->signer = gSys.UserName;
  p->note = QStringLiteral("同意");
  return AuthStepVerdict::Go;
}

void AuthStepPlanReject(const AuthStepBasis& b, AuthStepPlan* p) {
  p->stepName = GetFlowStepName(b.flowID, p->step + 1);  // the step that was refused
  p->signer = gSys.UserName;
  p->step = 0;
  p->recordStatus = FlowAuthStatus::Rejected;
  p->rowStatus = FlowRowStatus::Rejected;
  p->nextAuthMan = b.submitter + QLatin1Char(',');
  if (p->note.isEmpty()) p->note = QStringLiteral("不同意");
}

AuthStepVerdict AuthStepPlanSubmit(const AuthStepBasis& b, AuthStepPlan* p) {
  if (!IsValidSubmitData(b.DBID, &b.rs)) return AuthStepVerdict::Refused;
  if (p->step >= 1 && p->step >= b.lastStep) {
    // The flow was completed: it starts again from its first step. A one-step flow too, so
    // that its first step names its approvers again.
    p->restart = true;
    p->decision = FlowAuthResult::Restart;
    p->signer.clear();
    p->step = 0;
  } else if (p->step > 1) {
    return AuthStepVerdict::Refused;  // a flow under way is not submitted again
  } else {
    p->decision = FlowAuthResult::Pass;
    p->signer = gSys.UserName;
    p->note = QStringLiteral("同意");
    p->rowStatus = FlowRowStatus::Submitted;
  }
  QString unusedName;
  p->stepName = p->step == 0 ? kFlowStartStepName : GetFlowStepName(b.flowID, p->step);
  p->nextAuthMan = GetFlowStepAuthMan(b.flowID, p->step + 1, b.submitter, unusedName);
  return AuthStepVerdict::Go;
}

// Works out the step from the record and its last history row as read. Refusals with a
// message put it into *refusal; the content checks show their own.
AuthStepVerdict AuthStepMakePlan(DataLink& db, Recordset& rs, const authflow::LastStep& last, qint32 flowID,
                                 qint32 DBID, qint32 lastStep, const QString& decision, const QString& note,
                                 const QString& extra, qint32 shownStep, AuthStepPlan* p, QString* refusal) {
  const AuthStepBasis basis{rs, flowID, DBID, lastStep, authflow::Text(rs, "BillMan")};
  const QString recordNext = authflow::Text(rs, "NextAuthMan");
  QString unusedNext;
  p->step = authflow::CurFlowStep(db, last, flowID, p->stepName, unusedNext);
  p->decision = decision;
  p->note = note;
  p->nextAuthMan = recordNext;

  AuthStepVerdict verdict = AuthStepVerdict::Go;
  if (decision == FlowAuthResult::Pass || decision == FlowAuthResult::Reject) {
    // A decision is about the step the user was shown; the record has moved on when another
    // approver decided that step since.
    if (shownStep >= 0 && shownStep != p->step + 1) {
      *refusal = AuthRecordChangedText();
      return AuthStepVerdict::Refused;
    }
    // A decision belongs to a record that waits for one, and to the users it waits for.
    if (rs.HasField(QStringLiteral("AuthStatus")) && authflow::Text(rs, "AuthStatus") != FlowAuthStatus::Waiting) {
      *refusal = AuthNotWaitingText();
      return AuthStepVerdict::Refused;
    }
    if (!recordNext.trimmed().isEmpty() && !AuthListHas(recordNext, gSys.UserName)) {
      *refusal = AuthManRefusedText(gSys.UserName);
      return AuthStepVerdict::Refused;
    }
    if (decision == FlowAuthResult::Pass)
      verdict = AuthStepPlanPass(basis, p);
    else
      AuthStepPlanReject(basis, p);
  } else if (decision.isEmpty()) {
    verdict = AuthStepPlanSubmit(basis, p);
  }
  // Any other decision goes on with the record's own step and approvers.
  if (verdict == AuthStepVerdict::Go && p->decision != FlowAuthResult::Reject)
    p->nextAuthMan = AuthListMerge(p->nextAuthMan, extra) + QLatin1Char(',');
  return verdict;
}

enum class AuthStepResult { Written, Refused, Failed };

AuthStepResult AuthStepRun(const QString& caption, qint32 flowID, qint32 DBID, const QString& table, qint32 objID,
                           const QString& decision, const QString& note, const QString& extra, qint32 shownStep,
                           QString* refusal) {
  DataLink& db = authflow::Db();
  if (!IsPlainSqlName(table)) RaiseError(AdoError::BadArgument, QStringLiteral("Invalid table name: ") + table);
  const qint32 lastStep = GetMaxFlowStep(flowID);
  RecordsetPtr rs = authflow::OpenRecord(db, table, objID);
  const QDateTime time = authflow::NowToSecond();
  // The last history row is read once for both the state to compare and the plan.
  const authflow::LastStep last = authflow::ReadLastStep(db, objID, DBID, flowID);
  const QString before = AuthStepState(*rs, last);

  AuthStepPlan plan;
  if (AuthStepMakePlan(db, *rs, last, flowID, DBID, lastStep, decision, note, extra, shownStep, &plan, refusal) ==
      AuthStepVerdict::Refused)
    return AuthStepResult::Refused;

  if (const std::function<void()> hook = AuthStepHook()) hook();  // a copy: the hook may replace itself

  TransScope trans(db);
  trans.RaiseIfNotActive(kAuthSource);
  // Locks the record's row until the step ends, then checks that nobody moved it on since the
  // plan was made from it.
  ExecuteOrRaise(db, QStringLiteral("Update ") + table + QStringLiteral(" Set ID=ID Where ID=") + QString::number(objID));
  RecordsetPtr record = authflow::OpenRecord(db, table, objID);
  if (AuthStepState(*record, authflow::ReadLastStep(db, objID, DBID, flowID)) != before) {
    *refusal = AuthRecordChangedText();
    return AuthStepResult::Refused;
  }

  if (plan.restart) AuthStepDeleteHistory(db, DBID, flowID, objID);
  if (plan.step == 0 && plan.decision == FlowAuthResult::Restart) AuthStepDropIdleRestart(db, DBID, flowID, objID);
  AuthStepAppendHistory(db, plan, DBID, flowID, objID, time);
  const QString signers = GetAuthEdManList(objID, DBID) + QLatin1Char(',');
  AuthStepWriteRecord(*record, plan, flowID, time, signers);
  // The list row and the business updates log their own failures; the step then keeps
  // nothing of itself either.
  if (!AddEditOAAuth(record.get(), caption, DBID, flowID, signers)) return AuthStepResult::Failed;
  if (plan.recordStatus == FlowAuthStatus::Completed && !SaveAuthInfoOneAfter(DBID, table, objID))
    return AuthStepResult::Failed;
  trans.CommitOrRaise(kAuthSource);
  return AuthStepResult::Written;
}

}  // namespace

QString AuthNotWaitingText() { return QStringLiteral("该记录当前不在等待审批状态，不能审批！"); }

QString AuthStepFailedText() { return QStringLiteral("审批没有保存，记录保持原状，详细原因已写入错误日志！"); }

QString AuthRecordChangedText() {
  return QStringLiteral("该记录已被其他用户审批或修改，本次审批没有保存，请重新打开记录后再审批！");
}

void SetAuthStepBeforeLockHook(std::function<void()> hook) { AuthStepHook() = std::move(hook); }

bool SaveAuthInfoOne(const QString& caption, qint32 flowID, qint32 DBID, const QString& table, qint32 objID,
                     const QString& decision, const QString& note, const QString& extraAuthMan,
                     qint32 shownStep) {
  if (flowID < 1) return false;
  AuthStepResult result = AuthStepResult::Failed;
  QString refusal;
  ErrorTrap(kAuthSource, QStringLiteral("SaveAuthInfoOne"), [&] {
    result = AuthStepRun(caption, flowID, DBID, table, objID, decision, note, extraAuthMan, shownStep, &refusal);
  });
  // Shown only now, with the transaction closed: nothing waits on the user's answer.
  if (result == AuthStepResult::Failed) refusal = AuthStepFailedText();
  if (!refusal.isEmpty()) MsgBox(refusal, vbExclamation);
  return result == AuthStepResult::Written;
}

}  // namespace mdlDoc
