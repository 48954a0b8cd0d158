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

TEST_F(PgPagedTest, EditsAndDeletesAreWrittenBackByKey) {
  DataLink other;
  connect(other);
  ExpectPagedWriteBackByKey(db, other);
}

TEST_F(PgPagedTest, QueriesThatCannotBePagedFailLikeOpenRs) { ExpectPagedFailures(db); }

TEST_F(PgPagedTest, TotalsEqualTheSumsOfAllRows) { ExpectListTotals(db); }
