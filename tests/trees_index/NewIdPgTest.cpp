// Users adding rows to one server table at the same time never draw the same ID, nor wait for
// each other to draw one.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "common/ErrorTrap.h"
#include "platform/db/DataLink.h"
#include "platform/db/TransScope.h"
#include "trees/mdlIndex.h"
#include "support/PgFixture.h"

namespace {

class NewIdPgTest : public PgTest {};

// The advisory locks held in the run's database: other programs' tests on the same server hold
// theirs in databases of their own.
QString NidLocksLeft() {
  return PgFixtureScalar(QStringLiteral(
      "Select count(*) From pg_locks Where locktype = 'advisory' "
      "And database = (Select oid From pg_database Where datname = current_database())"));
}

// Adds n blocks of rows (`low` to `high` rows each, in turn), each block's IDs taken inside the
// inserting transaction; counts failures and keeps the first message.
struct Adder {
  int n, low, high;
  std::atomic<int>& failures;
  std::atomic<int>& rows;
  QString& firstError;
  std::mutex& errorLock;
  void operator()(DataLink& link) const {
    for (int i = 0; i < n; ++i) {
      QString why;
      try {
        TransScope t(link);
        t.RaiseIfNotActive();
        const int count = low + i % (high - low + 1);
        const qint32 first = mdlIndex::GetNewIDs(link, QStringLiteral("IdRace"), count);
        if (link.Execute(QStringLiteral("Insert Into IdRace (ID, Name) Select g, 'x' From generate_series(%1, %2) g")
                             .arg(first)
                             .arg(first + count - 1))) {
          t.CommitOrRaise();
          rows += count;
          continue;
        }
        why = link.LastError();
      } catch (const VbError& e) {
        why = e.Description;
      }
      ++failures;
      std::lock_guard<std::mutex> hold(errorLock);
      if (firstError.isEmpty()) firstError = why;
    }
  }
};

// Clerks saving into one table at once, a few small blocks or many large ones: every block is
// drawn (none given up because others drew in between), no ID twice, and no lock of the draw is
// left behind on any connection.
TEST_F(NewIdPgTest, ConnectionsAddingAtOnceGetDistinctIds) {
  struct Case {
    int connections, blocks, low, high;
  };
  for (const Case& c : {Case{2, 300, 1, 3}, Case{8, 60, 10, 40}, Case{20, 40, 20, 80}}) {
    SCOPED_TRACE(c.connections);
    ASSERT_TRUE(PgFixtureExec(QStringLiteral("Drop Table If Exists IdRace; Create Table IdRace (ID int primary key, Name text)")));
    std::vector<std::unique_ptr<DataLink>> links;
    for (int i = 0; i < c.connections; ++i) {
      links.push_back(std::make_unique<DataLink>());
      connect(*links.back());
    }
    std::atomic<int> failures{0}, rows{0};
    QString firstError;
    std::mutex errorLock;
    const Adder add{c.blocks, c.low, c.high, failures, rows, firstError, errorLock};
    std::vector<std::thread> clerks;
    for (auto& link : links) clerks.emplace_back([&add, l = link.get()] { add(*l); });
    for (std::thread& t : clerks) t.join();
    EXPECT_EQ(failures.load(), 0) << firstError.toStdString();
    EXPECT_EQ(PgFixtureScalar(QStringLiteral("Select count(*) From IdRace")), QString::number(rows.load()));
    EXPECT_EQ(NidLocksLeft(), QStringLiteral("0"));
    links.clear();
    PgFixtureExec(QStringLiteral("Drop Table IdRace"));
  }
}

// A login with rights on a table but none on its counter (made by the table's owner) still gets
// new IDs, by the table's largest value, and the draw it may not make leaves no lock behind that
// would stop everyone else's.
TEST_F(NewIdPgTest, ALoginThatMayNotDrawFromTheCounterStillGetsIds) {
  const PgScratchRole login(QStringLiteral("qx_idclerk"), PgTestDatabase());
  ASSERT_TRUE(login.error().isEmpty()) << login.error().toStdString();
  ASSERT_TRUE(PgFixtureExec(QStringLiteral(
      "Drop Table If Exists IdRights; Create Table IdRights (ID int primary key); Insert Into IdRights Values (3); "
      "Grant Select, Insert On IdRights To %1").arg(login.name())));
  EXPECT_EQ(mdlIndex::GetNewID(db, QStringLiteral("IdRights")), 4);  // the owner's draw makes the counter
  {
    DataLink clerk;
    server.pointAt(clerk, PgTestDatabase());
    clerk.DBUser = login.name();
    ASSERT_TRUE(clerk.Open()) << clerk.LastError().toStdString();
    TransScope t(clerk);
    ASSERT_TRUE(t.Active());
    qint32 first = 0;
    ASSERT_NO_THROW(first = mdlIndex::GetNewIDs(clerk, QStringLiteral("IdRights"), 2));
    EXPECT_EQ(first, 4);
    EXPECT_TRUE(clerk.Execute(QStringLiteral("Insert Into IdRights Values (4), (5)"))) << clerk.LastError().toStdString();
    EXPECT_TRUE(t.Commit()) << clerk.LastError().toStdString();
    EXPECT_EQ(NidLocksLeft(), QStringLiteral("0"));
  }
  EXPECT_EQ(mdlIndex::GetNewID(db, QStringLiteral("IdRights")), 6);
  PgFixtureExec(QStringLiteral("Drop Table IdRights"));
}

// A transaction holding IDs of a table keeps no one else from the table's IDs: another
// connection draws the next block at once (a wait would run into the lock timeout), while
// where nothing else writes the table the new ID is still its largest plus 1.
TEST_F(NewIdPgTest, OpenTransactionsDrawDistinctBlocksWithoutWaiting) {
  ASSERT_TRUE(PgFixtureExec(QStringLiteral("Drop Table If Exists IdLock; Create Table IdLock (ID int primary key); "
                                           "Insert Into IdLock Values (4)")));
  auto insert = [](DataLink& link, qint32 id) {
    return link.Execute(QStringLiteral("Insert Into IdLock Values (%1)").arg(id));
  };
  EXPECT_EQ(mdlIndex::GetNewID(db, QStringLiteral("IdLock")), 5);  // outside a transaction too
  ASSERT_TRUE(insert(db, 5));
  ASSERT_TRUE(db.Execute(QStringLiteral("SET lock_timeout = '200ms'"))) << db.LastError().toStdString();
  {
    // Another writer drew a block of the table and wrote it, and has not committed.
    DataLink other;
    connect(other);
    TransScope held(other);
    ASSERT_TRUE(held.Active());
    ASSERT_EQ(mdlIndex::GetNewIDs(other, QStringLiteral("IdLock"), 3), 6);
    for (qint32 id : {6, 7, 8}) ASSERT_TRUE(insert(other, id)) << other.LastError().toStdString();
    TransScope t(db);
    ASSERT_TRUE(t.Active());
    qint32 first = 0;
    ASSERT_NO_THROW(first = mdlIndex::GetNewIDs(db, QStringLiteral("IdLock"), 2));
    EXPECT_EQ(first, 9);
    for (qint32 id : {first, first + 1}) EXPECT_TRUE(insert(db, id)) << db.LastError().toStdString();
    EXPECT_TRUE(t.Commit()) << db.LastError().toStdString();
    EXPECT_TRUE(held.Commit()) << other.LastError().toStdString();
  }
  ASSERT_TRUE(db.Execute(QStringLiteral("SET lock_timeout = 0")));
  EXPECT_EQ(PgFixtureScalar(QStringLiteral("Select count(*) From IdLock")), QStringLiteral("7"));
  // Rows stored with IDs of their own, a little and far past the IDs drawn so far: the next ID
  // is past them.
  ASSERT_TRUE(insert(db, 40));
  EXPECT_EQ(mdlIndex::GetNewID(db, QStringLiteral("IdLock")), 41);
  ASSERT_TRUE(insert(db, 900000));
  EXPECT_EQ(mdlIndex::GetNewIDs(db, QStringLiteral("IdLock"), 2), 900001);
  // A table made again under the same name counts from its own rows.
  ASSERT_TRUE(PgFixtureExec(QStringLiteral("Drop Table IdLock; Create Table IdLock (ID int primary key)")));
  EXPECT_EQ(mdlIndex::GetNewID(db, QStringLiteral("IdLock")), 1);
  PgFixtureExec(QStringLiteral("Drop Table IdLock"));
}

}  // namespace
