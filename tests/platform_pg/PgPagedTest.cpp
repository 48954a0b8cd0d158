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
