#pragma once
// A statement on the stand-alone data file that finds the file held by another copy of the
// program's write waits for it (SqliteBackend::kBusyTimeoutMs at most). The engine's wait runs
// on the thread of the windows; without more, they would neither repaint nor take a click for
// that long. The program installs a hook at start-up (the platform knows no window) that the
// wait calls between its short sleeps: it keeps the windows painted, tells the person after a
// moment that the save waits for another user, and lets him stop waiting.
//
// The hook is called only on the application's main thread, and only for the program's own
// connections (DataLink's). While the hook runs, the waiting connection refuses new statements
// as busy: what the hook's event processing sets off (a timer's query) must not run on a
// connection that is in the middle of one.

namespace qxdb {

class BusyWaitHook {
 public:
  virtual ~BusyWaitHook() = default;
  // Between the wait's sleeps, with the milliseconds waited so far for this lock. False stops
  // the wait: the statement fails as "database is locked" and nothing of it is written.
  virtual bool Waiting(int waitedMs) = 0;
  // The statement that waited returned, with the lock or without it.
  virtual void WaitEnded() = 0;
};

// Installs the hook (nullptr: none) and returns the one it replaces.
BusyWaitHook* SetBusyWaitHook(BusyWaitHook* hook);

}  // namespace qxdb
