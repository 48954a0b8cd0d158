#pragma once
// Two clerks on one server: this one saving through the bill model, the other on a connection
// of his own holding rows as another client's operation holds them; and the server's own count
// of deadlocks in the test's database.
#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "bills_save/OrderSaveFixture.h"
#include "common/ErrorTrap.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"

class TwoClerksTest : public OrderSaveTest {
 protected:
  // One statement as the server reads it (trigger bodies are no SQL Server dialect).
  void untranslated(const QString& sql) { ASSERT_TRUE(db().ExecuteBound(sql, {})) << db().LastError().toStdString(); }

  // Clerk B, on his own connection, holds the row `second` that this clerk's operation takes
  // after the row `first`; once the operation waits for it, B asks for `first` too, and the two
  // wait in a circle. This clerk's server looks first (B's waits long before it looks), so the
  // operation's try is given up and B goes on and commits. Gives what the operation gave.
  bool meetInADeadlock(const QString& first, const QString& second, const std::function<bool()>& operation) {
    std::shared_ptr<DataLink> b = file.secondLink();
    EXPECT_TRUE(b);
    if (!b) return false;
    untranslated("Set deadlock_timeout = 300");
    std::atomic<bool> held{false}, ended{false};
    bool bDone = false;
    QString bError;
    std::thread clerkB([&] {
      CaughtError err;
      bDone = TryRun([&] {
        auto run = [&](const QString& sql) {
          if (!b->ExecuteBound(sql, {})) RaiseError(AdoError::Failed, b->LastError());
        };
        if (!b->BeginTrans()) RaiseError(AdoError::Failed, b->LastError());
        run("Set Local deadlock_timeout = 20000");
        run(second);
        held = true;
        const QString waiting = QStringLiteral(
            "Select Count(*) From pg_stat_activity Where wait_event_type = 'Lock' And pid <> pg_backend_pid() "
            "And datname = current_database()");
        for (int polls = 0;; ++polls) {
          RecordsetPtr rs = b->OpenRs(waiting);
          if (!rs) RaiseError(AdoError::Failed, b->LastError());
          if (!rs->Eof() && rs->Value(0).toInt() > 0) break;
          if (polls > 500) RaiseError(AdoError::Failed, QStringLiteral("the operation never waited"));
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        run(first);
        if (!b->CommitTrans()) RaiseError(AdoError::Failed, b->LastError());
      }, &err);
      if (!bDone) {
        bError = err.description;
        b->RollbackTrans();
      }
      ended = true;
    });
    while (!held && !ended) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const bool done = operation();
    clerkB.join();
    untranslated("Reset deadlock_timeout");
    EXPECT_TRUE(bDone) << bError.toStdString();
    return done;
  }
  // The server's count of deadlocks in the test's database, its own statistics sent first.
  int deadlocks() {
    untranslated("Select pg_stat_force_next_flush()");
    untranslated("Select pg_stat_clear_snapshot()");
    return count("Select deadlocks From pg_stat_database Where datname = current_database()");
  }
  static QString rowLock(const QString& table, const QString& code) {
    return "Select FlagE From " + table + " Where Code = " + SqlStr(code) + " For Update";
  }

};
