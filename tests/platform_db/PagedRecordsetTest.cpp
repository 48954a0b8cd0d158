// Paged recordsets on data files: pages equal to the whole read, write-back by key, failures,
// totals from one aggregate query.
#include "platform_db/DbFixture.h"
#include "platform_db/PagedChecks.h"

class PagedTest : public DbTest {
 protected:
  void SetUp() override { open(kPagedSqliteFixture); }
};

TEST_F(PagedTest, PagesEqualTheWholeReadInEveryOrder) { ExpectPagedOrderChecks(db); }

TEST_F(PagedTest, OrdersWithTiesPageEveryRowOnce) { ExpectTiedOrdersPageEveryRowOnce(db); }

TEST_F(PagedTest, EditsAndDeletesAreWrittenBackByKey) {
  DataLink other;
  other.DBSource = path;
  ASSERT_TRUE(other.Open());
  ExpectPagedWriteBackByKey(db, other);
}

TEST_F(PagedTest, QueriesThatCannotBePagedFailLikeOpenRs) { ExpectPagedFailures(db); }

TEST_F(PagedTest, TotalsEqualTheSumsOfAllRows) { ExpectListTotals(db); }

TEST_F(PagedTest, TheFullReadStaysTheDefault) {
  auto rs = db.OpenRs("Select * From p");
  ASSERT_NE(rs, nullptr);
  EXPECT_FALSE(rs->IsPaged());
  EXPECT_EQ(rs->StoredValueText(236, 2).isEmpty(), false);
  // A paged recordset keeps only windows: a row far from the current one is not held.
  auto paged = db.OpenRsPaged("Select * From p Order By ID", 10);
  ASSERT_NE(paged, nullptr);
  EXPECT_FALSE(paged->StoredValueText(5, 2).isEmpty());
  EXPECT_TRUE(paged->StoredValueText(236, 2).isEmpty());
}

TEST_F(PagedTest, FarPagesEqualTheWholeRead) { ExpectFarPagesEqualTheWholeRead(db); }

TEST_F(PagedTest, AWindowHandsEachRowToTheRowHookAsItIsRead) { ExpectWindowRowHookGivesEachRowOfTheWindow(db); }

TEST_F(PagedTest, ARowOfAPageStandsForTheRecordQuery) { ExpectRowShapedAsTheRecordQuery(db); }

TEST_F(PagedTest, ListsCountedAheadEqualTheWholeRead) { ExpectPagedOrderChecks(db, DataLink::PagedCount::Ahead); }
