/*
 * Routes trapped errors to one process-wide sink and ends the program. A report goes first to the
 * innermost ErrorLogHold of its own thread; with no hold open it reaches the installed sink, or
 * the qWarning default when that is empty. EndProgram either runs the registered clean-ups and
 * exits, or throws ProgramEnd when the switch for it is on.
 */
#include "common/ErrorTrap.h"

#include <QDebug>
#include <QtGlobal>

#include <cstdlib>
#include <vector>

VbError::VbError(int number, const QString& description, const QString& source)
    : Number(number), Description(description), Source(source) {
  // what() hands out a pointer into these bytes, so they live in the object. The description is
  // filled in last, which leaves a "%1" inside it as written.
  what_ = QStringLiteral("%1: %2").arg(number).arg(description).toUtf8();
}

void RaiseError(int number, const QString& description, const QString& source) {
  throw VbError(number, description, source);
}

namespace {

void defaultErrorSink(const ErrorRecord& r) {
  qWarning().noquote() << QStringLiteral("%1.%2 error %3: %4%5")
                              .arg(r.source, r.procedure)
                              .arg(r.number)
                              .arg(r.description,
                                   r.context.isEmpty() ? QString() : QStringLiteral(" [%1]").arg(r.context));
}

ErrorSink& currentErrorSink() {
  static ErrorSink sink;
  return sink;
}

}  // namespace

ErrorSink SetErrorSink(ErrorSink sink) {
  ErrorSink old = std::move(currentErrorSink());
  currentErrorSink() = std::move(sink);
  return old;
}

namespace {
// Per thread: a second connection's work on a thread of its own logs as it goes.
thread_local ErrorLogHold* tInnermostHold = nullptr;
}  // namespace

// Holds form a stack through outer_, so they must end in reverse order on the thread that opened
// them.
ErrorLogHold::ErrorLogHold() : outer_(tInnermostHold) { tInnermostHold = this; }

ErrorLogHold::~ErrorLogHold() {
  // Unlinking comes first: Report then reaches the enclosing hold or the sink, where otherwise
  // Keep would append to held_ during the loop over it.
  tInnermostHold = outer_;
  for (const ErrorRecord& r : held_) errortrap_detail::Report(r.source, r.procedure, r.context, r.number, r.description);
}

bool ErrorLogHold::Keep(const ErrorRecord& r) {
  if (!tInnermostHold) return false;
  tInnermostHold->held_.push_back(r);
  return true;
}

void LogTrappedError(const QString& source, const QString& procedure, const QString& context,
                     int number, const QString& description) {
  errortrap_detail::Report(source, procedure, context, number, description);
}

namespace errortrap_detail {

void Report(const QString& source, const QString& procedure, const QString& context, int number,
            const QString& description) {
  const ErrorRecord r{source, procedure, context, number, description};
  if (ErrorLogHold::Keep(r)) return;
  // A failing sink must not turn a trapped error into an escaping one.
  try {
    if (currentErrorSink()) currentErrorSink()(r);
    else defaultErrorSink(r);
  } catch (...) {
    defaultErrorSink(r);
  }
}

}  // namespace errortrap_detail

namespace {
bool& endProgramThrows() {
  static bool throws = false;
  return throws;
}
std::vector<std::function<void()>>& endProgramCleanups() {
  static std::vector<std::function<void()>> list;
  return list;
}
}  // namespace

void SetEndProgramThrows(bool throws) { endProgramThrows() = throws; }

void AddEndProgramCleanup(std::function<void()> cleanup) {
  endProgramCleanups().push_back(std::move(cleanup));
}

void EndProgram(int exitCode) {
  // Throwing skips the clean-ups; they run only on the way to a real exit.
  if (endProgramThrows()) throw ProgramEnd{exitCode};
  for (auto& cleanup : endProgramCleanups()) {
    try {
      // A clean-up that throws does not keep the later ones from running.
      cleanup();
    } catch (...) {
    }
  }
  std::exit(exitCode);
}
