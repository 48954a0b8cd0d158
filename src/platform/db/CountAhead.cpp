#include "platform/db/CountAhead.h"

#include <sqlite3.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/db/PagedQuery.h"
#include "platform/db/SqliteBackend.h"

namespace qxdb {

class CountJob {
 public:
  enum class State { Queued, Running, Counted, Failed, Gone };
  QString sql;
  qlonglong mainChanges = 0;
  std::shared_ptr<CountAhead::Core> core;
  // Guarded by core->m.
  State state = State::Queued;
  long total = 0;
};

struct CountAhead::Core {
  ConnectParams params;
  std::mutex m;
  std::condition_variable changed;
  std::deque<std::shared_ptr<CountJob>> queue;
  bool stopping = false;
  // The worker's connection: opened and closed by the worker alone; others only interrupt it,
  // under m, while a job runs on it.
  sqlite3* db = nullptr;
  int opened = 0;
  std::thread thread;

  void run();
  // Runs one count on the worker's connection (opened first when needed); false on any failure.
  bool count(SqliteBackend& backend, const QString& sql, long* total);
};

namespace {

// A busy file fails the worker's statement at once: the link's connection then counts and
// waits for the lock as its statements do, with the window's busy display.
bool CaOpen(SqliteBackend& backend, const ConnectParams& params) {
  QString error;
  if (!backend.open(params, &error)) return false;
  sqlite3_busy_handler(backend.handle(), nullptr, nullptr);
  return true;
}

}  // namespace

bool CountAhead::Core::count(SqliteBackend& backend, const QString& sql, long* total) {
  sqlite3_stmt* st = nullptr;
  const QByteArray text = sql.toUtf8();
  if (sqlite3_prepare_v2(backend.handle(), text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    return false;
  }
  const bool ok = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_count(st) == 1;
  if (ok) *total = long(sqlite3_column_int64(st, 0));
  sqlite3_finalize(st);
  return ok;
}

void CountAhead::Core::run() {
  SqliteBackend backend;
  std::unique_lock lock(m);
  for (;;) {
    changed.wait(lock, [&] { return stopping || !queue.empty(); });
    if (stopping) break;
    std::shared_ptr<CountJob> job = std::move(queue.front());
    queue.pop_front();
    if (job->state != CountJob::State::Queued) continue;
    if (!backend.isOpen()) {
      // The job stays queued while the connection opens: its owner may take it back meanwhile.
      lock.unlock();
      const bool opened = CaOpen(backend, params);
      lock.lock();
      if (opened) {
        db = backend.handle();
        ++this->opened;
      }
      if (stopping) break;
      if (!opened) {
        if (job->state == CountJob::State::Queued) job->state = CountJob::State::Failed;
        changed.notify_all();
        continue;
      }
      if (job->state != CountJob::State::Queued) continue;
    }
    job->state = CountJob::State::Running;
    lock.unlock();
    long total = 0;
    const bool ok = count(backend, job->sql, &total);
    lock.lock();
    if (job->state == CountJob::State::Running) {
      job->total = total;
      job->state = ok ? CountJob::State::Counted : CountJob::State::Failed;
    }
    changed.notify_all();
  }
  db = nullptr;
  lock.unlock();
  backend.close();
}

CountAhead::CountAhead(const ConnectParams& params) : core_(std::make_shared<Core>()) {
  core_->params = params;
  core_->thread = std::thread([core = core_.get()] { core->run(); });
}

CountAhead::~CountAhead() {
  {
    std::lock_guard lock(core_->m);
    core_->stopping = true;
    for (auto& job : core_->queue)
      if (job->state == CountJob::State::Queued) job->state = CountJob::State::Failed;
    core_->queue.clear();
    if (core_->db) sqlite3_interrupt(core_->db);
  }
  core_->changed.notify_all();
  // A job still held by a recordset keeps the core: taken after this, it reads as failed.
  core_->thread.join();
}

std::shared_ptr<CountJob> CountAhead::Start(const QString& countSql, qlonglong mainChanges) {
  auto job = std::make_shared<CountJob>();
  job->sql = countSql;
  job->mainChanges = mainChanges;
  job->core = core_;
  {
    std::lock_guard lock(core_->m);
    core_->queue.push_back(job);
  }
  core_->changed.notify_all();
  return job;
}

int CountAhead::ConnectionsOpened() const {
  std::lock_guard lock(core_->m);
  return core_->opened;
}

bool CanCountAhead(Backend& main) {
  auto* sqlite = dynamic_cast<SqliteBackend*>(&main);
  if (!sqlite || !sqlite->handle()) return false;
  sqlite3* db = sqlite->handle();
  if (!sqlite3_get_autocommit(db)) return false;
  if (sqlite3_db_name(db, 2)) return false;  // a file attached besides main and temp
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT 1 FROM temp.sqlite_master LIMIT 1", -1, &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    return false;
  }
  const int rc = sqlite3_step(st);
  sqlite3_finalize(st);
  return rc == SQLITE_DONE;
}

bool TakeCount(Backend& main, const std::shared_ptr<CountJob>& job, long* total, QString* error) {
  bool counted = false;
  {
    CountAhead::Core& core = *job->core;
    std::unique_lock lock(core.m);
    if (job->state == CountJob::State::Queued) job->state = CountJob::State::Gone;
    core.changed.wait(lock, [&] { return job->state != CountJob::State::Running; });
    counted = job->state == CountJob::State::Counted;
    *total = job->total;
    job->state = CountJob::State::Gone;
  }
  auto* sqlite = dynamic_cast<SqliteBackend*>(&main);
  if (counted && sqlite && sqlite->totalChanges() == job->mainChanges) return true;
  std::vector<ColumnMeta> meta;
  RowValues values;
  long rows = 0;
  error->clear();
  if (!ReadResult(main, job->sql, &meta, &values, &rows, error) || rows != 1) {
    if (error->isEmpty()) *error = QStringLiteral("the rows could not be counted");
    *error = QStringLiteral("%1 [%2]").arg(*error, job->sql);
    return false;
  }
  *total = long(values.front().toLongLong());
  return true;
}

void DropCount(const std::shared_ptr<CountJob>& job) {
  CountAhead::Core& core = *job->core;
  std::lock_guard lock(core.m);
  if (job->state == CountJob::State::Running && core.db) sqlite3_interrupt(core.db);
  job->state = CountJob::State::Gone;
  core.changed.notify_all();
}

}  // namespace qxdb
