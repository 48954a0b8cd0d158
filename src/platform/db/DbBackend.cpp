#include "platform/db/DbBackend.h"

namespace qxdb {

bool RunStatement(Backend& backend, const QString& sql, const QVariantList& params,
                  QString* error) {
  QString rest;
  auto st = backend.prepare(sql, &rest, error);
  if (!st) {
    if (error->isEmpty()) *error = QStringLiteral("empty statement");
    return false;
  }
  for (int i = 0; i < params.size(); ++i) {
    if (!st->bind(i + 1, params[i])) {
      *error = st->errorMessage();
      return false;
    }
  }
  StepResult r;
  while ((r = st->step()) == StepResult::Row) {
  }
  if (r == StepResult::Error) {
    *error = st->errorMessage();
    return false;
  }
  return true;
}

}  // namespace qxdb
