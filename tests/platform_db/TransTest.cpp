// Transactions that the database gives up on, and the TransScope guard callers use.
#include "DbFixture.h"
#include "common/ErrorTrap.h"
#include "platform/db/TransScope.h"

namespace {

const char* kTransSchema = R"(
  CREATE TABLE Note (ID INTEGER PRIMARY KEY, Body TEXT);
  CREATE TABLE Parent (ID INTEGER PRIMARY KEY);
  CREATE TABLE Child (ID INTEGER PRIMARY KEY,
                      ParentID INTEGER REFERENCES Parent(ID) DEFERRABLE INITIALLY DEFERRED);
)";

}  // namespace

// Outside the anonymous namespace: the test classes derive from it, and a unity build makes
// this file an included one.
class TransTest : public DbTest {
 protected:
  void SetUp() override { open(kTransSchema); }

  int notes() { return scalar("Select Count(*) From Note").toInt(); }

  // Caps the file a few pages above its size, then inserts large rows until the file is full.
  // Returns the error of the failing insert.
  QString fillUntilFull() {
    const int pages = scalar("PRAGMA page_count").toInt();
    if (!db.Execute(QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 3))) {
      ADD_FAILURE() << db.LastError().toStdString();
      return {};
    }
    for (int i = 0; i < 100; ++i)
      if (!db.Execute("Insert Into Note (Body) Values (hex(randomblob(3000)))")) return db.LastError();
    ADD_FAILURE() << "the file never filled up";
    return {};
  }

  void uncap() { ASSERT_TRUE(db.Execute("PRAGMA max_page_count = 1073741823")); }
};

namespace {

bool Refused(const DataLink& db) { return db.LastError().contains("transaction failed"); }

}  // namespace

TEST_F(TransTest, ADiskFullErrorFailsTheWholeTransaction) {
  ASSERT_TRUE(db.BeginTrans());
  ASSERT_TRUE(db.Execute("Insert Into Note (Body) Values ('before')"));
  EXPECT_TRUE(fillUntilFull().contains("full"));

  // Nothing more goes in, neither one by one outside the transaction nor through a recordset.
  EXPECT_FALSE(db.Execute("Insert Into Note (Body) Values ('after')"));
  EXPECT_TRUE(Refused(db)) << db.LastError().toStdString();
  EXPECT_EQ(db.OpenRs("Select * From Note"), nullptr);
  EXPECT_TRUE(Refused(db));
  EXPECT_FALSE(db.BeginTrans());

  EXPECT_FALSE(db.CommitTrans());
  EXPECT_TRUE(Refused(db)) << db.LastError().toStdString();
  uncap();
  EXPECT_EQ(notes(), 0);

  // The link works again, in autocommit.
  ASSERT_TRUE(db.Execute("Insert Into Note (Body) Values ('later')")) << db.LastError().toStdString();
  EXPECT_EQ(notes(), 1);
  EXPECT_FALSE(db.CommitTrans());  // none open
}

TEST_F(TransTest, EveryLevelOfAFailedTransactionClosesAndNothingIsKept) {
  ASSERT_TRUE(db.BeginTrans());
  ASSERT_TRUE(db.Execute("Insert Into Note (Body) Values ('outer')"));
  ASSERT_TRUE(db.BeginTrans());
  auto rs = db.OpenRs("Select * From Note Where 1=2");
  ASSERT_NE(rs, nullptr);
  fillUntilFull();

  ASSERT_TRUE(rs->AddNew());
  ASSERT_TRUE(rs->SetValue("Body", "through the recordset"));
  EXPECT_FALSE(rs->Update());
  EXPECT_TRUE(rs->LastError().contains("transaction failed")) << rs->LastError().toStdString();
  ASSERT_TRUE(rs->CancelUpdate());

  EXPECT_FALSE(db.CommitTrans());  // the inner level
  EXPECT_FALSE(db.Execute("Insert Into Note (Body) Values ('between')"));
  EXPECT_TRUE(db.RollbackTrans());  // the outer level ends the failure
  uncap();
  EXPECT_EQ(notes(), 0);
  ASSERT_TRUE(db.Execute("Insert Into Note (Body) Values ('later')")) << db.LastError().toStdString();
  EXPECT_EQ(notes(), 1);
}

TEST_F(TransTest, ScopeCommitsAndRollsBackWhatLeavesEarly) {
  {
    TransScope t(db);
    ASSERT_TRUE(t.Active());
    ASSERT_TRUE(db.Execute("Insert Into Note (Body) Values ('kept')"));
    EXPECT_TRUE(t.Commit());
    EXPECT_FALSE(t.Active());
    EXPECT_FALSE(t.Commit());  // once only
  }
  const auto leaveEarly = [&] {
    TransScope t(db);
    if (!db.Execute("Insert Into Note (Body) Values ('dropped')")) return;
    if (!db.Execute("Insert Into Missing Values (1)")) return;
    t.Commit();
  };
  leaveEarly();
  EXPECT_EQ(notes(), 1);

  // An exception leaves the block the same way.
  EXPECT_THROW(
      {
        TransScope t(db);
        db.Execute("Insert Into Note (Body) Values ('dropped')");
        RaiseError(VbErr::ObjectNotSet, "gone");
      },
      VbError);
  EXPECT_EQ(notes(), 1);
  EXPECT_TRUE(db.Execute("Insert Into Note (Body) Values ('no transaction left open')"));
  EXPECT_FALSE(db.RollbackTrans());
  EXPECT_EQ(notes(), 2);
}

TEST_F(TransTest, InnerScopesAreSavepoints) {
  {
    TransScope outer(db);
    ASSERT_TRUE(db.Execute("Insert Into Note (Body) Values ('outer')"));
    {
      TransScope inner(db);
      ASSERT_TRUE(inner.Active());
      ASSERT_TRUE(db.Execute("Insert Into Note (Body) Values ('inner, rolled back')"));
    }
    {
      TransScope inner(db);
      ASSERT_TRUE(db.Execute("Insert Into Note (Body) Values ('inner, committed')"));
      ASSERT_TRUE(inner.Commit());
    }
    ASSERT_TRUE(outer.Commit()) << db.LastError().toStdString();
  }
  EXPECT_EQ(scalar("Select Group_Concat(Body, '|') From Note").toString(),
            "outer|inner, committed");
}

TEST_F(TransTest, AFailedCommitRaisesOneErrorNumber) {
  ASSERT_TRUE(db.Execute("PRAGMA foreign_keys = ON"));
  // A deferred key is checked at the commit, which fails and rolls everything back.
  try {
    TransScope t(db);
    t.RaiseIfNotActive("test");
    ASSERT_TRUE(db.Execute("Insert Into Note (Body) Values ('with the orphan')"));
    ASSERT_TRUE(db.Execute("Insert Into Child (ParentID) Values (99)"));
    t.CommitOrRaise("test");
    ADD_FAILURE() << "the commit did not raise";
  } catch (const VbError& e) {
    EXPECT_EQ(e.Number, TransScope::kFailed);
    EXPECT_EQ(e.Source, "test");
    EXPECT_TRUE(e.Description.contains("FOREIGN KEY")) << e.Description.toStdString();
  }
  EXPECT_EQ(notes(), 0);

  // A scope over a transaction the database gave up on raises at its commit the same way.
  try {
    TransScope t(db);
    fillUntilFull();
    t.CommitOrRaise("test");
    ADD_FAILURE() << "the commit did not raise";
  } catch (const VbError& e) {
    EXPECT_EQ(e.Number, TransScope::kFailed);
    EXPECT_TRUE(e.Description.contains("transaction failed")) << e.Description.toStdString();
  }
  uncap();
  EXPECT_EQ(notes(), 0);

  // A scope that cannot begin raises too (the link is closed).
  db.Close();
  try {
    TransScope t(db);
    EXPECT_FALSE(t.Active());
    t.RaiseIfNotActive("test");
    ADD_FAILURE() << "no raise";
  } catch (const VbError& e) {
    EXPECT_EQ(e.Number, TransScope::kFailed);
  }
}
