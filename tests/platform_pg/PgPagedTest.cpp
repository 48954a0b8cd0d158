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

// The server counts with the first window whichever way is asked for.
TEST_F(PgPagedTest, ListsCountedAheadEqualTheWholeRead) { ExpectPagedOrderChecks(db, DataLink::PagedCount::Ahead); }

TEST_F(PgPagedTest, FarPagesEqualTheWholeRead) { ExpectFarPagesEqualTheWholeRead(db); }

TEST_F(PgPagedTest, AWindowHandsEachRowToTheRowHookAsItIsRead) { ExpectWindowRowHookGivesEachRowOfTheWindow(db); }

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

namespace {

// 300 rows (id 1..300) and a check that refuses a row with the server state its row in
// w_refused names: 'lost' ends the session instead.
const char* kCheckedRowsFixture = R"(
  DROP TABLE IF EXISTS w; DROP TABLE IF EXISTS w_refused;
  CREATE TABLE w (id integer PRIMARY KEY, name varchar(20));
  INSERT INTO w SELECT i, '名' || i FROM generate_series(1, 300) AS i;
  CREATE TABLE w_refused (id integer, state text);
  CREATE OR REPLACE FUNCTION w_checked(i integer) RETURNS integer LANGUAGE plpgsql STABLE AS $$
  DECLARE s text;
  BEGIN
    SELECT state INTO s FROM w_refused WHERE w_refused.id = i;
    IF s = 'lost' THEN PERFORM pg_terminate_backend(pg_backend_pid()); PERFORM pg_sleep(5); END IF;
    IF s IS NOT NULL THEN RAISE EXCEPTION 'row % refused', i USING ERRCODE = s; END IF;
    RETURN i;
  END $$;
)";

QList<int> PagedIds(Recordset& rs, long page) {
  QList<int> ids;
  if (!rs.SetAbsolutePage(page)) return ids;
  for (long k = 0; k < rs.PageSize() && !rs.Eof(); ++k, rs.MoveNext()) ids << rs.Value(0).toInt();
  return ids;
}

QList<int> Ids(int from, int to) {
  QList<int> ids;
  for (int i = from; i <= to; ++i) ids << i;
  return ids;
}

}  // namespace

// A window's rows are taken as the server sends them: a row that fails part of the way through
// (the 51st of the last page, read from the list's end) fails that window's read alone, with
// the server's state, in a transaction or not; the rows before it are not shown, and the link,
// the transaction and the recordset's other pages go on. Read again once the row passes (a
// conflict retried), the window holds all its rows.
TEST_F(PgPagedTest, AWindowThatFailsPartWayFailsAloneAndTheLinkGoesOn) {
  ASSERT_TRUE(PgFixtureExec(kCheckedRowsFixture));
  const QString divided = QStringLiteral("Select id, name, 1000 / (id - 250) As q From w Order By id");
  const QString checked = QStringLiteral("Select id, name, w_checked(id) As q From w Order By id");
  struct Case {
    QString list;
    const char* refused;  // the state w_checked raises at row 250
    const char* state;
  } cases[] = {{divided, nullptr, "22012"}, {checked, "40001", "40001"}, {checked, "40P01", "40P01"}};
  for (const Case& c : cases) {
    for (bool inTransaction : {false, true}) {
      SCOPED_TRACE(std::string(c.state) + (inTransaction ? " in a transaction" : ""));
      ASSERT_TRUE(PgFixtureExec(QStringLiteral("DELETE FROM w_refused; INSERT INTO w_refused VALUES (250, '%1')")
                                    .arg(QLatin1String(c.refused ? c.refused : "none"))));
      auto rs = db.OpenRsPaged(c.list, 100);
      ASSERT_NE(rs, nullptr) << db.LastError().toStdString();
      if (inTransaction) ASSERT_TRUE(db.BeginTrans()) << db.LastError().toStdString();
      EXPECT_FALSE(rs->SetAbsolutePage(3));
      EXPECT_EQ(rs->LastErrorNumber(), AdoError::Failed);
      EXPECT_EQ(qxdb::EngineState(rs->LastError()), QLatin1String(c.state)) << rs->LastError().toStdString();
      EXPECT_FALSE(rs->Value(0).isValid());
      EXPECT_EQ(PagedIds(*rs, 2), Ids(101, 200));
      EXPECT_EQ(PagedIds(*rs, 1), Ids(1, 100));
      ASSERT_TRUE(db.Execute("Update w Set name = 'changed' Where id = 1")) << db.LastError().toStdString();
      if (inTransaction) ASSERT_TRUE(db.CommitTrans()) << db.LastError().toStdString();
      EXPECT_EQ(PgFixtureScalar("SELECT name FROM w WHERE id = 1"), "changed");
      ASSERT_TRUE(PgFixtureExec("UPDATE w SET name = '名1' WHERE id = 1"));
      if (!c.refused) continue;
      ASSERT_TRUE(PgFixtureExec("DELETE FROM w_refused"));
      EXPECT_EQ(PagedIds(*rs, 3), Ids(201, 300));
    }
  }
}

// The session ends while a window's rows are on their way: the read fails, nothing hangs, and
// the link connects again.
TEST_F(PgPagedTest, AWindowWhoseSessionEndsPartWayFailsCleanly) {
  ASSERT_TRUE(PgFixtureExec(kCheckedRowsFixture));
  ASSERT_TRUE(PgFixtureExec("INSERT INTO w_refused VALUES (250, 'lost')"));
  auto rs = db.OpenRsPaged("Select id, name, w_checked(id) As q From w Order By id", 100);
  ASSERT_NE(rs, nullptr) << db.LastError().toStdString();
  EXPECT_FALSE(rs->SetAbsolutePage(3));
  EXPECT_EQ(rs->LastErrorNumber(), AdoError::Failed);
  EXPECT_FALSE(rs->Value(0).isValid());
  EXPECT_FALSE(db.IsOpen());
  ASSERT_TRUE(db.Open()) << db.LastError().toStdString();
  EXPECT_EQ(PgFixtureScalar("SELECT count(*) FROM w"), "300");
  ASSERT_TRUE(PgFixtureExec("DELETE FROM w_refused"));
  rs = db.OpenRsPaged("Select id, name, w_checked(id) As q From w Order By id", 100);
  ASSERT_NE(rs, nullptr) << db.LastError().toStdString();
  EXPECT_EQ(PagedIds(*rs, 3), Ids(201, 300));
}

// Every kind of server value read in a window past the first (each a result row of its own)
// reads as the whole result reads it; a window that finds no rows (deleted since the list was
// counted) shows no row rather than failing.
TEST_F(PgPagedTest, LaterWindowsReadEveryKindOfValueAsTheWholeReadDoes) {
  ASSERT_TRUE(PgFixtureExec(R"(
    DROP TABLE IF EXISTS kinds;
    CREATE TABLE kinds (id integer PRIMARY KEY, i2 smallint, i8 bigint, f4 real, f8 double precision,
      num numeric(12,2), whole numeric, cur currency, mon money, ts timestamp(0), tz timestamptz,
      dt date, ok yesno, b boolean, vc varchar(30), code citext, txt text, pic bytea);
    INSERT INTO kinds SELECT i,
      CASE WHEN i % 9 = 0 THEN NULL ELSE i - 150 END,
      CASE WHEN i % 9 = 0 THEN NULL ELSE 9000000000 * i END,
      CASE WHEN i % 9 = 0 THEN NULL ELSE i / 8.0 END,
      CASE WHEN i % 9 = 0 THEN NULL ELSE i / 10.0 END,
      CASE WHEN i % 9 = 0 THEN NULL ELSE i * 12.25 - 300 END,
      CASE WHEN i % 9 = 0 THEN NULL ELSE i * 1000000 END,
      CASE WHEN i % 9 = 0 THEN NULL ELSE i * 1.0001 END,
      CASE WHEN i % 9 = 0 THEN NULL ELSE (i - 100) * 1.5 END,
      CASE WHEN i % 9 = 0 THEN NULL ELSE timestamp '2024-02-01 09:30:00' + i * interval '1 hour' END,
      CASE WHEN i % 9 = 0 THEN NULL ELSE timestamptz '2024-02-01 09:30:00.25+08' + i * interval '1 day' END,
      CASE WHEN i % 9 = 0 THEN NULL ELSE date '2000-01-01' + i END,
      CASE WHEN i % 9 = 0 THEN NULL ELSE i % 2 END,
      CASE WHEN i % 9 = 0 THEN NULL ELSE i % 3 = 0 END,
      CASE WHEN i % 9 = 0 THEN NULL WHEN i % 5 = 0 THEN '' ELSE substr('张王李赵', i % 4 + 1, 1) || '三 ' || i END,
      CASE WHEN i % 9 = 0 THEN NULL ELSE substr('男女', i % 2 + 1, 1) END,
      CASE WHEN i % 9 = 0 THEN NULL ELSE repeat('长', 100 + i) END,
      CASE WHEN i % 9 = 0 THEN NULL WHEN i % 2 = 1 THEN '\x00ff41'::bytea ELSE ''::bytea END
    FROM generate_series(1, 250) AS i;
  )"));
  const QString sql = QStringLiteral("Select * From kinds Order By id");
  auto whole = db.OpenRs(sql);
  ASSERT_NE(whole, nullptr) << db.LastError().toStdString();
  std::vector<QStringList> want;
  for (; !whole->Eof(); whole->MoveNext()) want.push_back(TypedRowReadings(*whole));
  ASSERT_EQ(want.size(), 250u);
  auto paged = db.OpenRsPaged(sql, 100);
  ASSERT_NE(paged, nullptr) << db.LastError().toStdString();
  // The last page from the list's end, then the middle one from its start.
  for (long page : {3L, 2L}) {
    ASSERT_TRUE(paged->SetAbsolutePage(page)) << paged->LastError().toStdString();
    for (long at = paged->AbsolutePosition(); !paged->Eof() && at <= page * 100; paged->MoveNext(), ++at)
      ASSERT_EQ(TypedRowReadings(*paged), want[size_t(at - 1)]) << "row " << at;
  }

  paged = db.OpenRsPaged(sql, 100);
  ASSERT_NE(paged, nullptr) << db.LastError().toStdString();
  ASSERT_TRUE(PgFixtureExec("DELETE FROM kinds WHERE id > 100"));
  paged->SetAbsolutePage(2);
  EXPECT_FALSE(paged->Value(0).isValid());
  EXPECT_EQ(paged->LastErrorNumber(), AdoError::NoCurrentRecord);
  EXPECT_EQ(PagedIds(*paged, 1), Ids(1, 100));
}

// A window's statement prepared on the server before its table changed type is prepared again,
// and the window read with the new values.
TEST_F(PgPagedTest, AWindowPreparedBeforeItsTableChangedIsReadAgain) {
  ASSERT_TRUE(PgFixtureExec(kCheckedRowsFixture));
  const QString list = QStringLiteral("Select id, name From w Order By id");
  for (int i = 0; i < 3; ++i) {
    auto rs = db.OpenRsPaged(list, 100);
    ASSERT_NE(rs, nullptr) << db.LastError().toStdString();
    ASSERT_EQ(PagedIds(*rs, 2), Ids(101, 200));
  }
  ASSERT_TRUE(PgFixtureExec("ALTER TABLE w ALTER COLUMN name TYPE text; UPDATE w SET name = 'n' || id"));
  auto rs = db.OpenRsPaged(list, 100);
  ASSERT_NE(rs, nullptr) << db.LastError().toStdString();
  ASSERT_EQ(PagedIds(*rs, 2), Ids(101, 200)) << rs->LastError().toStdString();
  ASSERT_TRUE(rs->SetAbsolutePage(2));
  EXPECT_EQ(rs->Value(QStringLiteral("name")).toString(), "n101");
}
