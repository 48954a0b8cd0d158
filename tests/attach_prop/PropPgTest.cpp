// Child rows copied to other records on the server edition (runs when QX_PG_HOST/QX_PG_PORT
// name a PostgreSQL server; skipped otherwise): empty dates and numbers stay empty, and a copy
// the server refuses for one record writes nothing for any.
#include <gtest/gtest.h>

#include "attach/mdlProp.h"
#include "support/PgFixture.h"

namespace {

// Each test starts from a fresh table of three rows: owner 1 has a full row and one whose date,
// number and text are Null, owner 2 has one row. The tests call CopyRowsToOwners on the fixture's
// link and read the table back as text.
class PropPgTest : public PgTest {
 protected:
  void SetUp() override {
    PgTest::SetUp();
    // A skip or fatal failure inside the base SetUp returns only from the base, so it is checked
    // here before any statement is sent.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(PgFixtureExec(QStringLiteral(
        "DROP TABLE IF EXISTS T_PgPropRow; CREATE TABLE T_PgPropRow (ID integer PRIMARY KEY, ObjID integer, "
        "DDDate timestamp, Days numeric(10,2), Reason varchar(50));"
        "INSERT INTO T_PgPropRow VALUES (1, 1, '2021-06-01', 2.5, 'O''Neil'), (2, 1, NULL, NULL, NULL), "
        "(3, 2, '2020-01-01', 1, 'x');")));
  }
  // TearDown runs for a skipped test too, hence the question for a server first. Dropping the
  // table also drops the trigger a test put on it.
  void TearDown() override {
    if (PgServerGiven()) PgFixtureExec(QStringLiteral("DROP TABLE IF EXISTS T_PgPropRow CASCADE"));
  }
  // concat_ws leaves out Null arguments, so empty columns are turned into '-' first; otherwise row
  // 2 would read "2,1" and not show which values are missing.
  static QString rows(const char* where) {
    return PgFixtureScalar(QStringLiteral("SELECT string_agg(concat_ws(',', ID, ObjID, coalesce(to_char(DDDate, "
                                          "'YYYY-MM-DD'), '-'), coalesce(Days::text, '-'), coalesce(Reason, '-')), "
                                          "'|' ORDER BY ID) FROM T_PgPropRow WHERE ") +
                           QString::fromLatin1(where));
  }
};

TEST_F(PropPgTest, CopiesKeepEmptyValuesAndNextIds) {
  int written = 0;
  QString why;
  QList<int> progress;
  ASSERT_TRUE(mdlProp::CopyRowsToOwners(db, QStringLiteral("T_PgPropRow"), {1, 2}, {1, 2, 3}, 1,
                                        [&](int i) { progress << i; }, &written, &why))
      << why.toStdString();
  // Two rows for owners 2 and 3 make 4. Owner 1, also given as the single owner argument, gets no
  // copies, yet its index 0 is still reported as progress.
  EXPECT_EQ(written, 4);
  EXPECT_EQ(progress, (QList<int>{0, 1, 2}));
  EXPECT_EQ(rows("ID > 3"), QStringLiteral("4,2,2021-06-01,2.50,O'Neil|5,2,-,-,-|6,3,2021-06-01,2.50,O'Neil|7,3,-,-,-"));
}

TEST_F(PropPgTest, ARefusedCopyWritesNothing) {
  ASSERT_TRUE(PgFixtureExec(QStringLiteral(
      "CREATE OR REPLACE FUNCTION t_pgproprow_refuse() RETURNS trigger AS $$ BEGIN "
      "IF NEW.ObjID = 3 THEN RAISE EXCEPTION '不允许'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql;"
      "CREATE TRIGGER t_pgproprow_refuse BEFORE INSERT ON T_PgPropRow FOR EACH ROW "
      "EXECUTE FUNCTION t_pgproprow_refuse();")));
  int written = 0;
  QString why;
  EXPECT_FALSE(mdlProp::CopyRowsToOwners(db, QStringLiteral("T_PgPropRow"), {1}, {2, 3}, 1, {}, &written, &why));
  EXPECT_TRUE(why.contains(QStringLiteral("不允许"))) << why.toStdString();
  EXPECT_EQ(written, 0);
  // Owner 2 comes before the refused owner 3, so a count still at 3 shows that no copy for owner 2
  // stayed behind.
  EXPECT_EQ(PgFixtureScalar(QStringLiteral("SELECT count(*) FROM T_PgPropRow")), QStringLiteral("3"));
  // The link works on after the refusal.
  EXPECT_TRUE(mdlProp::CopyRowsToOwners(db, QStringLiteral("T_PgPropRow"), {1}, {2}, 1, {}, &written, &why));
  // PostgreSQL rejects further statements in a failed transaction until it is rolled back, so this
  // copy succeeds only if the refusal ended it.
  EXPECT_EQ(written, 1);
}

}  // namespace
