#pragma once
// One approval step on one record of any table: a submission, a pass or a rejection.
//
// The step works out where the record moves and who must act next, appends the history row
// (OA_AuthStep), writes the record's approval columns, brings its approval-list row up to date
// and, after the final pass, runs the business updates of its document type. All of these are
// one transaction: a failure anywhere leaves the record, its history and its list row as
// they were.
//
// Two users acting on one record at once: the step reads the record's flow state first, then
// locks the record's row and reads it again. When another step was recorded in between, it
// writes nothing and tells the user the record changed; so exactly one of them is recorded.
// Messages are shown only after the transaction has ended.
#include <QString>
#include <QtGlobal>
#include <functional>

namespace mdlDoc {

// decision: "" submits, "通过" passes, "未通过" rejects. extraAuthMan: names the caller adds to
// the next approvers. True when the step has been written.
//
// Besides the content checks of the document type, the step refuses (with a warning):
//   - a pass or a rejection of a record that is not waiting for a decision;
//   - a pass or a rejection by a user whom the record's next-approver list does not name;
//   - any step on a record another user has moved on since the step read it;
//   - a pass or a rejection of a step other than shownStep, the step the caller showed the
//     user (its window was opened before another approver acted); -1: not checked.
// A submission in the middle of a flow is refused without a message. A step that fails (a
// database error, a list row or business update that could not be written) keeps nothing and
// says so with AuthStepFailedText; the error log holds the reason.
bool SaveAuthInfoOne(const QString& caption, qint32 flowID, qint32 DBID, const QString& table, qint32 objID,
                     const QString& decision, const QString& note, const QString& extraAuthMan,
                     qint32 shownStep = -1);

// The warnings of the refusals above.
QString AuthNotWaitingText();
QString AuthRecordChangedText();
QString AuthStepFailedText();

// Tests: run once by every step after it has read the record and before it locks it, so that
// a test can let another approver act in between. Empty: nothing runs.
void SetAuthStepBeforeLockHook(std::function<void()> hook);

}  // namespace mdlDoc
