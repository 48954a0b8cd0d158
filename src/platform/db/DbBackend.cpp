#include "platform/db/DbBackend.h"

namespace qxdb {

std::unique_ptr<Statement> PrepareBound(Backend& backend, const QString& sql,
                                        const QVariantList& params, QString* error) {
  QString rest;
  auto st = backend.prepare(sql, &rest, error);
  if (!st) {
    if (error->isEmpty()) *error = QStringLiteral("empty statement");
    return nullptr;
  }
  for (int i = 0; i < params.size(); ++i) {
    if (!st->bind(i + 1, params[i])) {
      *error = st->errorMessage();
      return nullptr;
    }
  }
  return st;
}

bool RunStatement(Backend& backend, const QString& sql, const QVariantList& params,
                  QString* error) {
  auto st = PrepareBound(backend, sql, params, error);
  if (!st) return false;
  StepResult r;
  while ((r = st->step()) == StepResult::Row) {
  }
  if (r == StepResult::Error) {
    *error = st->errorMessage();
    return false;
  }
  return true;
}

bool RunStatement(Session& session, const QString& sql, const QVariantList& params,
                  QString* error) {
  if (!session.refuseInFailedTrans(error)) return false;
  if (RunStatement(*session.backend, sql, params, error)) return true;
  session.noteFailure(*error);
  return false;
}

QString Session::failedTransText() const {
  return QStringLiteral("the transaction failed and is rolled back (%1); nothing of it is "
                        "saved, and nothing more runs in it")
      .arg(transFailure);
}

bool Session::refuseInFailedTrans(QString* error) const {
  if (!transFailed) return true;
  *error = failedTransText();
  return false;
}

void Session::noteFailure(const QString& error) {
  if (transDepth < 1 || transFailed || !backend || !backend->transactionLost()) return;
  transFailed = true;
  transFailure = error;
}

}  // namespace qxdb
