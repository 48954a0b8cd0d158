#pragma once
// VB's "On Error GoTo handler" for C++.
//
// Code raises errors as VbError (RaiseError); a procedure that has an error trap runs its body
// through ErrorTrap, which catches whatever is thrown, hands one ErrorRecord to the error sink
// (the system's error log installs itself there) and returns false. Every slot of a window
// that can fail runs its work through ErrorTrap: no exception may reach the Qt event loop.
// "On Error Resume Next" around single statements is ResumeNext, optionally only for given
// error numbers (3265 missing field, 381 bad index ...).
#include <QByteArray>
#include <QString>
#include <exception>
#include <functional>
#include <initializer_list>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include "common/VbErrors.h"

struct VbError : std::exception {
  VbError(int number, const QString& description, const QString& source = {});
  const char* what() const noexcept override { return what_.constData(); }

  int Number = 0;
  QString Description;
  QString Source;

 private:
  QByteArray what_;
};

[[noreturn]] void RaiseError(int number, const QString& description, const QString& source = {});

// VB's End: the program stops here. In the program the process exits at once (after the
// registered clean-up); tests install a hook instead, and EndProgram then throws ProgramEnd,
// which no error trap swallows, so a test sees where and with what code the program ended.
struct ProgramEnd {
  int exitCode = 0;
};
[[noreturn]] void EndProgram(int exitCode = 0);
// Tests: true makes EndProgram throw ProgramEnd instead of exiting.
void SetEndProgramThrows(bool throws);
// Work to do before the process exits (flushing logs ...).
void AddEndProgramCleanup(std::function<void()> cleanup);

// One trapped error as the error log writes it.
struct ErrorRecord {
  QString source;     // the module or window
  QString procedure;  // the procedure that trapped it
  QString context;    // what it was doing (an SQL statement, a file name ...), may be empty
  int number = 0;
  QString description;
};

using ErrorSink = std::function<void(const ErrorRecord&)>;

// Installs the sink that receives trapped errors and returns the one it replaces. An empty
// sink restores the default, which writes one line through qWarning.
ErrorSink SetErrorSink(ErrorSink sink);

// Holds back what is logged on this thread while it lives, for one try of an operation that runs
// again whole when the server gave it up for another client's sake: that try's failures were no
// fault of the data, and the try that settles the operation is the one the log keeps. Drop()
// forgets what was held; otherwise it is passed on (to an enclosing hold, or the sink) when the
// hold ends.
class ErrorLogHold {
 public:
  ErrorLogHold();
  ~ErrorLogHold();
  ErrorLogHold(const ErrorLogHold&) = delete;
  ErrorLogHold& operator=(const ErrorLogHold&) = delete;

  void Drop() { held_.clear(); }
  // Keeps the record in this thread's innermost hold; false when none is open.
  static bool Keep(const ErrorRecord& r);

 private:
  std::vector<ErrorRecord> held_;
  ErrorLogHold* outer_ = nullptr;
};

// Reports an error found without an exception (a failed call that returned false).
void LogTrappedError(const QString& source, const QString& procedure, const QString& context,
                     int number, const QString& description);

// The error numbers a statement may pass over.
struct SkipErrors {
  SkipErrors(std::initializer_list<int> numbers) : numbers(numbers) {}
  bool contains(int number) const {
    for (int n : numbers)
      if (n == number) return true;
    return false;
  }
  std::vector<int> numbers;
};

// True when the error's number is one of `numbers`.
inline bool IsErr(const VbError& e, std::initializer_list<int> numbers) {
  for (int n : numbers)
    if (n == e.Number) return true;
  return false;
}

namespace errortrap_detail {
// Numbers given to errors that did not come from RaiseError.
inline constexpr int kOutOfMemory = VbErr::OutOfMemory;
inline constexpr int kSubscriptOutOfRange = VbErr::SubscriptOutOfRange;
inline constexpr int kInvalidProcedureCall = VbErr::InvalidProcedureCall;
inline constexpr int kInternalError = VbErr::InternalError;

void Report(const QString& source, const QString& procedure, const QString& context, int number,
            const QString& description);
}  // namespace errortrap_detail

// An error caught at a trap: its VB number and description.
struct CaughtError {
  int number = 0;
  QString description;
};

// Runs body; true when it ran through. Anything thrown but ProgramEnd is caught and described
// in *err with the numbers the traps give it (errors that did not come from RaiseError get
// VB's numbers for their kind). For traps that handle the error themselves (a message, a log
// record of their own).
template <class F>
bool TryRun(F&& body, CaughtError* err) {
  using namespace errortrap_detail;
  try {
    std::forward<F>(body)();
    return true;
  } catch (const ProgramEnd&) {
    throw;
  } catch (const VbError& e) {
    *err = {e.Number, e.Description};
  } catch (const std::bad_alloc& e) {
    *err = {kOutOfMemory, QString::fromLocal8Bit(e.what())};
  } catch (const std::out_of_range& e) {
    *err = {kSubscriptOutOfRange, QString::fromLocal8Bit(e.what())};
  } catch (const std::exception& e) {
    *err = {kInvalidProcedureCall, QString::fromLocal8Bit(e.what())};
  } catch (...) {
    *err = {kInternalError, QStringLiteral("unknown error")};
  }
  return false;
}

// Runs body; true when it ran through. Anything thrown is caught, reported to the sink once
// and turned into false.
template <class F>
bool ErrorTrap(const QString& source, const QString& procedure, F&& body, const QString& context = {}) {
  CaughtError err;
  if (TryRun(std::forward<F>(body), &err)) return true;
  errortrap_detail::Report(source, procedure, context, err.number, err.description);
  return false;
}

// "On Error Resume Next" for one statement: an error ends the statement only, nothing is
// reported, and the caller goes on. True when the statement ran through.
template <class F>
bool ResumeNext(F&& step) {
  try {
    std::forward<F>(step)();
    return true;
  } catch (const ProgramEnd&) {
    throw;
  } catch (...) {
    return false;
  }
}

// As above, but only the listed VB error numbers are passed over; any other error goes on to
// the enclosing ErrorTrap.
template <class F>
bool ResumeNext(const SkipErrors& skip, F&& step) {
  try {
    std::forward<F>(step)();
    return true;
  } catch (const VbError& e) {
    if (!skip.contains(e.Number)) throw;
    return false;
  }
}
