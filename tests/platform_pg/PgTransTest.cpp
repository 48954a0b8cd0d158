// Transactions: statements that fail inside one are undone alone, the rest commits or rolls
// back whole, and a commit that fails says so.
#include "support/PgFixture.h"
#include <functional>

namespace {

const char* kLogTable = R"(
  DROP TABLE IF EXISTS tlog;
  CREATE TABLE tlog (id int PRIMARY KEY, note citext);
)";

QString Ids() { return PgFixtureScalar("SELECT string_agg(id::text, ',' ORDER BY id) FROM tlog"); }

}  // namespace

TEST_F(PgTest, AFailingStatementInsideATransactionIsUndoneAlone) {
  ASSERT_TRUE(PgFixtureExec(kLogTable));
  ASSERT_TRUE(db.BeginTrans());
  EXPECT_TRUE(db.Execute("Insert Into tlog Values (1, 'a')"));
  EXPECT_FALSE(db.Execute("Insert Into tlog Values (1, 'duplicate')"));
  EXPECT_TRUE(db.LastError().contains("duplicate key")) << db.LastError().toStdString();
  EXPECT_EQ(db.OpenRs("Select * From no_such_table"), nullptr);
  EXPECT_FALSE(db.Execute("Insert Into tlog Values (2, 'b'); Select 1/0"));
  // The transaction goes on: what succeeded stays, reads and writes still work.
  auto rs = db.OpenRs("Select * From tlog");
  ASSERT_NE(rs, nullptr) << db.LastError().toStdString();
  EXPECT_EQ(rs->RecordCount(), 2);
  ASSERT_TRUE(rs->AddNew());
  ASSERT_TRUE(rs->SetValue("id", 3));
  ASSERT_TRUE(rs->Update()) << rs->LastError().toStdString();
  ASSERT_TRUE(rs->AddNew());
  ASSERT_TRUE(rs->SetValue("id", 1));  // refused by the key, inside the transaction
  EXPECT_FALSE(rs->Update());
  ASSERT_TRUE(rs->CancelUpdate());
  EXPECT_EQ(Ids(), QString());  // nothing is visible outside before the commit
  ASSERT_TRUE(db.CommitTrans()) << db.LastError().toStdString();
  EXPECT_EQ(Ids(), "1,2,3");
  // Back in autocommit.
  EXPECT_TRUE(db.Execute("Insert Into tlog Values (4, 'd')"));
  EXPECT_EQ(Ids(), "1,2,3,4");
}

TEST_F(PgTest, RollbackUndoesTheTransactionAndInnerLevelsNest) {
  ASSERT_TRUE(PgFixtureExec(kLogTable));
  ASSERT_TRUE(db.BeginTrans());
  ASSERT_TRUE(db.Execute("Insert Into tlog Values (1, 'a')"));
  ASSERT_TRUE(db.RollbackTrans());
  EXPECT_EQ(Ids(), QString());

  ASSERT_TRUE(db.BeginTrans());
  ASSERT_TRUE(db.Execute("Insert Into tlog Values (1, 'outer')"));
  ASSERT_TRUE(db.BeginTrans());
  ASSERT_TRUE(db.Execute("Insert Into tlog Values (2, 'inner, undone')"));
  EXPECT_FALSE(db.Execute("Insert Into tlog Values (2, 'fails')"));
  ASSERT_TRUE(db.RollbackTrans());
  ASSERT_TRUE(db.BeginTrans());
  ASSERT_TRUE(db.Execute("Insert Into tlog Values (3, 'inner, kept')"));
  ASSERT_TRUE(db.CommitTrans());
  ASSERT_TRUE(db.CommitTrans()) << db.LastError().toStdString();
  EXPECT_EQ(Ids(), "1,3");
  EXPECT_FALSE(db.CommitTrans());  // none open
  EXPECT_FALSE(db.LastError().isEmpty());
}

TEST_F(PgTest, ACommitThatFailsIsReportedAndRolledBack) {
  ASSERT_TRUE(PgFixtureExec(R"(
    DROP TABLE IF EXISTS tdef;
    CREATE TABLE tdef (id int, CONSTRAINT tdef_once UNIQUE (id) DEFERRABLE INITIALLY DEFERRED);
  )"));
  ASSERT_TRUE(db.BeginTrans());
  ASSERT_TRUE(db.Execute("Insert Into tdef Values (1)"));
  ASSERT_TRUE(db.Execute("Insert Into tdef Values (1)"));  // checked only at the commit
  EXPECT_FALSE(db.CommitTrans());
  EXPECT_TRUE(db.LastError().contains("rolled back")) << db.LastError().toStdString();
  EXPECT_EQ(PgFixtureScalar("SELECT count(*) FROM tdef"), "0");
  // The link is usable again, in autocommit.
  EXPECT_TRUE(db.Execute("Insert Into tdef Values (2)"));
  EXPECT_EQ(PgFixtureScalar("SELECT count(*) FROM tdef"), "1");

  // A transaction the server has given up on (here: aborted by a statement the link did not
  // guard) is never reported as committed.
  ASSERT_TRUE(db.BeginTrans());
  ASSERT_TRUE(db.Execute("Insert Into tdef Values (3)"));
  ASSERT_TRUE(db.Execute("SAVEPOINT manual"));
  EXPECT_FALSE(db.Execute("RELEASE SAVEPOINT no_such_savepoint"));
  // Refused by the link as on a data file, until the transaction is closed.
  EXPECT_FALSE(db.Execute("Insert Into tdef Values (5)"));
  EXPECT_TRUE(db.LastError().contains("transaction failed")) << db.LastError().toStdString();
  EXPECT_FALSE(db.CommitTrans());
  EXPECT_FALSE(db.LastError().isEmpty());
  EXPECT_EQ(PgFixtureScalar("SELECT count(*) FROM tdef WHERE id = 3"), "0");
  EXPECT_TRUE(db.Execute("Insert Into tdef Values (4)"));
}

// A transaction's BEGIN travels with its first statement: a transaction of one statement costs
// that statement and the commit, and the first statement failing is still undone alone.
TEST_F(PgTest, ATransactionBeginsWithItsFirstStatementInItsRoundTrip) {
  ASSERT_TRUE(PgFixtureExec(kLogTable));
  ASSERT_TRUE(db.Execute("Insert Into tlog Values (9, 'warm')"));  // the statement prepared once
  const auto trips = [&](const std::function<void()>& work) {
    const quint64 start = db.RoundTrips();
    work();
    return db.RoundTrips() - start;
  };
  EXPECT_EQ(trips([&] {
              ASSERT_TRUE(db.BeginTrans());
              ASSERT_TRUE(db.Execute("Insert Into tlog Values (1, 'a')"));
              ASSERT_TRUE(db.CommitTrans()) << db.LastError().toStdString();
            }),
            2u);
  // The first statement refused: the transaction is open, goes on and commits what followed.
  ASSERT_TRUE(db.BeginTrans());
  EXPECT_FALSE(db.Execute("Insert Into tlog Values (1, 'duplicate')"));
  EXPECT_TRUE(db.InTransaction());
  EXPECT_TRUE(db.Execute("Insert Into tlog Values (2, 'b')")) << db.LastError().toStdString();
  EXPECT_EQ(Ids(), "1,9");  // not visible outside before the commit
  ASSERT_TRUE(db.CommitTrans()) << db.LastError().toStdString();
  EXPECT_EQ(Ids(), "1,2,9");
  // Begun and ended with nothing in between, rolled back or committed, and a nested level as
  // the first thing in it: the link goes on as before.
  ASSERT_TRUE(db.BeginTrans());
  ASSERT_TRUE(db.RollbackTrans()) << db.LastError().toStdString();
  ASSERT_TRUE(db.BeginTrans());
  ASSERT_TRUE(db.CommitTrans()) << db.LastError().toStdString();
  ASSERT_TRUE(db.BeginTrans());
  ASSERT_TRUE(db.BeginTrans());
  ASSERT_TRUE(db.Execute("Insert Into tlog Values (3, 'c')"));
  ASSERT_TRUE(db.RollbackTrans());
  ASSERT_TRUE(db.Execute("Insert Into tlog Values (4, 'd')"));
  ASSERT_TRUE(db.CommitTrans()) << db.LastError().toStdString();
  EXPECT_EQ(Ids(), "1,2,4,9");
  EXPECT_FALSE(db.InTransaction());
  EXPECT_TRUE(db.Execute("Insert Into tlog Values (5, 'e')"));
  EXPECT_EQ(Ids(), "1,2,4,5,9");
}
