#pragma once
// The approval flow of records: flows and their steps, the approvers of a step, where a record
// stands in its flow, and the two guards the windows ask before a submission or a decision.
//
// A record takes part under the pair (document type DBID, record ID). Its flow state lives in
// its own approval columns, in one OA_AuthStep row per step taken and in one OA_FlowAuthList
// row. Everything here reads the current data file (gSys.DB) and keeps no state.
//
// Comma lists of user names (UserListPerm, AuthManList, NextAuthMan, AuthEdManList) are tested
// by whole names: "王五" is not a member of "王五一,". A substring test would let one user sign
// for another whose name merely contains his.
#include <QString>
#include <QtGlobal>

namespace mdlDoc {

// ---- the words of the flow ---------------------------------------------------------------
// The record's state (AuthStatus of the record and of its approval-list row).
namespace FlowAuthStatus {
inline const QString Rejected = QStringLiteral("未提交/未通过");
inline const QString Waiting = QStringLiteral("等待办理");
inline const QString Completed = QStringLiteral("办理审结");
}  // namespace FlowAuthStatus

// The decision (AuthResult of the record and of a history row). The empty text asks for a
// submission and is never stored.
namespace FlowAuthResult {
inline const QString Submit = QStringLiteral("");
inline const QString Restart = QStringLiteral("提交");
inline const QString Pass = QStringLiteral("通过");
inline const QString Reject = QStringLiteral("未通过");
}  // namespace FlowAuthResult

// The kind of a history row (OA_AuthStep.AuthStatus).
namespace FlowRowStatus {
inline const QString Submitted = QStringLiteral("提交");
inline const QString Passed = QStringLiteral("审结");
inline const QString Rejected = QStringLiteral("未通过");
}  // namespace FlowRowStatus

// The step name of a history row that puts a record at step 0 by a submission.
inline const QString kFlowStartStepName = QStringLiteral("发起申请");
// Marks a flow every user may start.
inline const QString kFlowEveryone = QStringLiteral("[所有人]");
// Placeholders of a step's approver list: the leaders of the submitter's group, and of the
// group above it.
inline const QString kOwnLeaders = QStringLiteral("[本级领导]");
inline const QString kUpperLeaders = QStringLiteral("[上级领导]");

// ---- comma lists of user names -----------------------------------------------------------
// True when one of the list's comma-separated items is the name (blanks around items ignored,
// letter case ignored). An empty name is never a member.
bool AuthListHas(const QString& list, const QString& name);
// The list followed by every item of `more` that is not yet a member, joined by ","; one
// leading "," removed. Empty items of `more` are not added.
QString AuthListMerge(const QString& list, const QString& more);

// ---- flows and steps -----------------------------------------------------------------------
// The flow a user starts for the document type: the first by StepS of the flows whose
// UserListPerm names the user or holds "[所有人]"; 0 when none or when the query fails.
qint32 GetUserFlowID(const QString& userName, qint32 DBID);
// True when a flow's UserListPerm lets the user start it.
bool FlowOpenToUser(const QString& userListPerm, const QString& userName);
// The number of the flow's last step; 0 for a flow without steps. A failing query raises.
qint32 GetMaxFlowStep(qint32 flowID);
// The step's Name; empty when the step does not exist or the query fails.
QString GetFlowStepName(qint32 flowID, qint32 stepNo);
// The approvers of a step with the leader placeholders resolved for the submitter; stepName
// receives the step's Name when the step exists. A submitter who is not a user leaves the
// placeholders as they are.
QString GetFlowStepAuthMan(qint32 flowID, qint32 stepNo, const QString& submitter, QString& stepName);
// The step the record stands at: the StepNo of its last history row in the flow, with that
// row's StepName and NextAuthMan. Without history: 0, with step 1's Name and its approver list
// as stored (out arguments untouched when there is no step 1). A failing query raises.
qint32 GetCurFlowStep(qint32 objID, qint32 DBID, qint32 flowID, QString& stepName, QString& nextAuthMan);
// The users who signed the record's history rows (every flow of the document type), oldest
// first, each once, joined by ","; empty when none or when the query fails.
QString GetAuthEdManList(qint32 objID, qint32 DBID);

// ---- guards --------------------------------------------------------------------------------
// False, after a warning, when the record's approval-list row stands at step 2 or later: a
// flow under way or completed is not started again by hand. A failing query raises.
bool CheckFlowReStart(qint32 objID, qint32 DBID);
// False, after a warning, when the list is not empty and does not name the current user.
bool CheckAuthManPerm(const QString& authManList);
// The warning CheckAuthManPerm shows for a user.
QString AuthManRefusedText(const QString& userName);

}  // namespace mdlDoc
