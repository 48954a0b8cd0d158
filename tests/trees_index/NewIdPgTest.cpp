// Users adding rows to one server table at the same time never draw the same ID, nor wait for
// each other to draw one.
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

// Adds n blocks of rows (1 to 3 rows each), each block's IDs taken inside the inserting
// transaction; counts failures.
void AddRows(DataLink& link, int n, std::atomic<int>& failures) {
  for (int i = 0; i < n; ++i) {
    try {
      TransScope t(link);
      t.RaiseIfNotActive();
      const int rows = i % 3 + 1;
      const qint32 first = mdlIndex::GetNewIDs(link, QStringLiteral("IdRace"), rows);
      bool ok = true;
      for (int k = 0; k < rows && ok; ++k)
        ok = link.Execute(QStringLiteral("Insert Into IdRace (ID, Name) Values (%1, 'x')").arg(first + k));
      if (!ok) ++failures;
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
  EXPECT_EQ(PgFixtureScalar(QStringLiteral("Select count(*) From IdRace")), QStringLiteral("1200"));
  PgFixtureExec(QStringLiteral("Drop Table IdRace"));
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
