// Paged recordsets on the server: the same checks as on data files.
#include "platform_db/PagedChecks.h"
#include "support/PgFixture.h"

class PgPagedTest : public PgTest {
 protected:
  void SetUp() override {
    PgTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(PgFixtureExec(kPagedPgFixture));
  }
};

TEST_F(PgPagedTest, PagesEqualTheWholeReadInEveryOrder) { ExpectPagedOrderChecks(db); }

TEST_F(PgPagedTest, FarPagesEqualTheWholeRead) { ExpectFarPagesEqualTheWholeRead(db); }

TEST_F(PgPagedTest, ARowOfAPageStandsForTheRecordQuery) { ExpectRowShapedAsTheRecordQuery(db); }

TEST_F(PgPagedTest, OrdersWithTiesPageEveryRowOnce) { ExpectTiedOrdersPageEveryRowOnce(db); }

// A list with a computed column (here a value the server cannot order) is kept in a stable
// order by its key alone: ordered by every column it could not be paged at all, and a far page
// of a long list sorted the whole list instead of walking the index of its own order.
TEST_F(PgPagedTest, AComputedColumnIsNotPartOfTheStableOrder) {
  const QString sql = QStringLiteral("Select *, point(ID, Grp) As At From p Order By Grp");
  auto paged = db.OpenRsPaged(sql, 7);
  ASSERT_NE(paged, nullptr) << db.LastError().toStdString();
  auto whole = db.OpenRs(QStringLiteral("Select ID From p Order By Grp, ID"));
  ASSERT_NE(whole, nullptr) << db.LastError().toStdString();
  QStringList expected, seen;
  for (; !whole->Eof(); whole->MoveNext()) expected << whole->Value(0).toString();
  for (long page = 1; page <= paged->PageCount(); ++page) {
    ASSERT_TRUE(paged->SetAbsolutePage(page));
    for (long k = 0; k < 7 && !paged->Eof(); ++k, paged->MoveNext()) seen << paged->Value(QStringLiteral("ID")).toString();
  }
  EXPECT_EQ(seen, expected);
}

TEST_F(PgPagedTest, EditsAndDeletesAreWrittenBackByKey) {
  DataLink other;
  connect(other);
  ExpectPagedWriteBackByKey(db, other);
}

TEST_F(PgPagedTest, QueriesThatCannotBePagedFailLikeOpenRs) { ExpectPagedFailures(db); }

TEST_F(PgPagedTest, TotalsEqualTheSumsOfAllRows) { ExpectListTotals(db); }

// What closes a list's order is worked out once per connection and kept for the list, whatever
// its condition; it follows the tables as this link changes them. Here the list pages by the
// key, which sits first in one layout of the table and second in the other, while the names
// run against the keys: an order kept from the other layout would follow the names.
TEST_F(PgPagedTest, AKeptPagingOrderFollowsTheTablesThroughThisLink) {
  const QString rows = QStringLiteral(
      "Insert Into k (ID, Name) Select i, 'n' || (1000 - i) From generate_series(1, 30) As i");
  auto pagedIds = [&](const QString& list) {
    QStringList ids;
    auto rs = db.OpenRsPaged(list, 7);
    if (!rs) {
      ADD_FAILURE() << db.LastError().toStdString();
      return ids;
    }
    for (long page = 1; page <= rs->PageCount(); ++page) {
      rs->SetAbsolutePage(page);
      for (long k = 0; k < 7 && !rs->Eof(); ++k, rs->MoveNext()) ids << rs->Value(QStringLiteral("ID")).toString();
    }
    return ids;
  };
  QStringList all, some;
  for (int i = 1; i <= 30; ++i) all << QString::number(i);
  for (int i = 11; i <= 30; ++i) some << QString::number(i);
  auto expectByKey = [&](const QString& list, const char* when) {
    EXPECT_EQ(pagedIds(list), all) << when;
    EXPECT_EQ(pagedIds(list + QStringLiteral(" Where ID > 10")), some) << when;
  };
  const QString list = QStringLiteral("Select * From k");

  ASSERT_TRUE(db.Execute("Drop Table If Exists k"));
  ASSERT_TRUE(db.Execute("Create Table k (ID integer Primary Key, Name varchar(10))"));
  ASSERT_TRUE(db.Execute(rows));
  expectByKey(list, "key first");

  ASSERT_TRUE(db.Execute("Drop Table k"));
  ASSERT_TRUE(db.Execute("Create Table k (Name varchar(10), ID integer Primary Key)"));
  ASSERT_TRUE(db.Execute(rows));
  expectByKey(list, "made again with the key second");

  // Changed inside a transaction, then rolled back: the key is second again. (A list text of
  // its own, read first inside the transaction, so that nothing else makes the link look at
  // the tables again.)
  const QString other = QStringLiteral("Select k.* From k");
  ASSERT_TRUE(db.BeginTrans());
  ASSERT_TRUE(db.Execute("Drop Table k"));
  ASSERT_TRUE(db.Execute("Create Table k (ID integer Primary Key, Name varchar(10))"));
  ASSERT_TRUE(db.Execute(rows));
  expectByKey(other, "key first inside the transaction");
  ASSERT_TRUE(db.RollbackTrans());
  expectByKey(other, "key second after the rollback");
  ASSERT_TRUE(db.Execute("Drop Table k"));
}
