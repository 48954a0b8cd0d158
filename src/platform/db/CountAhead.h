#pragma once
// The count of a paged list on a data file, taken by a thread of its own on a second
// connection to the same file while the window's thread reads the list's first rows and shows
// them: a list of a million rows then costs the longer of the two instead of their sum.
//
// The worker is only ever a help. Whatever keeps it from answering (the second connection will
// not open, the statement fails, another program holds a lock, the count has not started when
// the answer is wanted) sends the caller back to counting on its own connection, as it would
// have without the worker.
#include <QString>
#include <memory>

#include "platform/db/DbBackend.h"

namespace qxdb {

class CountJob;

// One per data link, made on its first paged list. The second connection is opened by the
// worker on its first job, as the link's own connection is opened (the same file, pragmas and
// registered functions), and closed with this object.
class CountAhead {
 public:
  explicit CountAhead(const ConnectParams& params);
  // Stops the worker: a count under way is interrupted and the thread joined, so nothing of it
  // outlives the link's connection.
  ~CountAhead();
  CountAhead(const CountAhead&) = delete;
  CountAhead& operator=(const CountAhead&) = delete;

  // Queues the count (one statement giving one number); `mainChanges` is the link's
  // connection's total of changed rows now, to tell at the answer whether it wrote since.
  std::shared_ptr<CountJob> Start(const QString& countSql, qlonglong mainChanges);
  // How many times the worker opened its connection (for tests).
  int ConnectionsOpened() const;

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

// True when a count on `main` (the link's SQLite connection) may be handed to the worker: no
// transaction or savepoint is open, so the worker reads what the link would read, and nothing
// of the connection's own is visible to the statement that another connection lacks (TEMP
// tables, attached files).
bool CanCountAhead(Backend& main);

// The total of a list whose count was handed to the worker: its answer when it gave one and
// `main` wrote nothing since the job started; otherwise counted on `main` now, taking a job
// not yet started back rather than waiting for it. False with *error when that count fails.
bool TakeCount(Backend& main, const std::shared_ptr<CountJob>& job, long* total, QString* error);
// The answer is no longer wanted: a job not yet started is skipped, a running one interrupted.
// Never waits.
void DropCount(const std::shared_ptr<CountJob>& job);

}  // namespace qxdb
