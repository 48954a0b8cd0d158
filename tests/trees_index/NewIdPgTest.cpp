// Two users adding rows to one server table at the same time never draw the same ID.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "common/ErrorTrap.h"
#include "platform/db/DataLink.h"
#include "platform/db/TransScope.h"
#include "trees/mdlIndex.h"
#include "support/PgFixture.h"

namespace {

class NewIdPgTest : public PgTest {};

// Adds n rows, each with its ID taken inside the inserting transaction; counts failures.
void AddRows(DataLink& link, int n, std::atomic<int>& failures) {
  for (int i = 0; i < n; ++i) {
    try {
      TransScope t(link);
      t.RaiseIfNotActive();
      const qint32 id = mdlIndex::GetNewID(link, QStringLiteral("IdRace"));
      if (!link.Execute(QStringLiteral("Insert Into IdRace (ID, Name) Values (%1, 'x')").arg(id))) ++failures;
      else t.CommitOrRaise();
    } catch (const VbError&) {
      ++failures;
    }
  }
}

TEST_F(NewIdPgTest, TwoConnectionsAddingAtOnceGetDistinctIds) {
  ASSERT_TRUE(PgFixtureExec(QStringLiteral("Drop Table If Exists IdRace; Create Table IdRace (ID int primary key, Name text)")));
  DataLink a, b;
  connect(a);
  connect(b);
  std::atomic<int> failures{0};
  std::thread ta([&] { AddRows(a, 300, failures); });
  std::thread tb([&] { AddRows(b, 300, failures); });
  ta.join();
  tb.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(PgFixtureScalar(QStringLiteral("Select count(*) From IdRace")), QStringLiteral("600"));
  EXPECT_EQ(PgFixtureScalar(QStringLiteral("Select count(distinct ID) From IdRace")), QStringLiteral("600"));
  PgFixtureExec(QStringLiteral("Drop Table IdRace"));
}

// Another writer's row changes do not hold up a new ID (a table lock would, and two such writers
// would wait for each other in a circle); another transaction drawing an ID of the same table
// does, until it ends, and a wait that fails fails the save rather than read unlocked.
TEST_F(NewIdPgTest, ALockThatFailsFailsTheSave) {
  ASSERT_TRUE(PgFixtureExec(QStringLiteral("Drop Table If Exists IdLock; Create Table IdLock (ID int primary key); "
                                           "Insert Into IdLock Values (4)")));
  // Outside a transaction the ID is still given (there is nothing to hold the lock for).
  EXPECT_EQ(mdlIndex::GetNewID(db, QStringLiteral("IdLock")), 5);
  ASSERT_TRUE(db.Execute(QStringLiteral("SET lock_timeout = '200ms'"))) << db.LastError().toStdString();
  {
    // Another writer has changed rows of the table and not committed.
    PgScratchConn other(PgTestDatabase());
    ASSERT_EQ(other.exec(QStringLiteral("BEGIN")), QString());
    ASSERT_EQ(other.exec(QStringLiteral("Update IdLock Set ID = 4 Where ID = 4")), QString());
    TransScope t(db);
    ASSERT_TRUE(t.Active());
    EXPECT_EQ(mdlIndex::GetNewID(db, QStringLiteral("IdLock")), 5);
  }
  {
    // Another writer drew an ID of the table in its open transaction.
    DataLink other;
    connect(other);
    TransScope held(other);
    ASSERT_TRUE(held.Active());
    EXPECT_EQ(mdlIndex::GetNewID(other, QStringLiteral("IdLock")), 5);
    TransScope t(db);
    ASSERT_TRUE(t.Active());
    EXPECT_THROW(mdlIndex::GetNewID(db, QStringLiteral("IdLock")), VbError);
  }
  ASSERT_TRUE(db.Execute(QStringLiteral("SET lock_timeout = 0")));
  TransScope t(db);
  EXPECT_EQ(mdlIndex::GetNewID(db, QStringLiteral("IdLock")), 5);
  EXPECT_TRUE(t.Commit());
  PgFixtureExec(QStringLiteral("Drop Table IdLock"));
}

}  // namespace
