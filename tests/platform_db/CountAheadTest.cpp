// Lists of a data file counted ahead on a second connection: the totals equal a count on the
// link's own connection in every state that connection can be in, the second connection lives
// and dies with the link, and a count nobody waits for any more never holds anything up.
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include "platform_db/DbFixture.h"
#include "platform_db/PagedChecks.h"

namespace {

constexpr auto kAhead = DataLink::PagedCount::Ahead;

// How many descriptors of this process have the file open.
int OpenDescriptors(const QString& path) {
  const QString target = QFileInfo(path).canonicalFilePath();
  int n = 0;
  for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files))
    if (fd.symLinkTarget() == target) ++n;
  return n;
}

// A list of 237^3 rows in key order: long enough to count that a count is still under way
// when the test moves on.
const QString kLongList = QStringLiteral("Select a.ID As A, b.ID As B, c.ID As C From p a, p b, p c Order By a.ID, b.ID, c.ID");
constexpr long kLongListRows = 237L * 237L * 237L;

}  // namespace

class CountAheadTest : public DbTest {
 protected:
  void SetUp() override { open(kPagedSqliteFixture); }

  // `letWorkerStart`: the count is taken only once the worker has its connection (it opens it
  // on its first job, which the link would otherwise take back if the worker had not begun).
  long countedAhead(const QString& sql, bool letWorkerStart = false) {
    auto rs = db.OpenRsPaged(sql, 10, kAhead);
    if (!rs) {
      ADD_FAILURE() << db.LastError().toStdString();
      return -1;
    }
    if (letWorkerStart) workerConnections();
    EXPECT_TRUE(rs->FinishCount()) << rs->LastError().toStdString();
    return rs->RecordCount();
  }
  int workerConnections() {
    for (int i = 0; i < 200 && db.CountAheadConnections() == 0; ++i) QThread::msleep(10);
    return db.CountAheadConnections();
  }
  // The same list counted on the link's connection, without paging.
  long counted(const QString& sql) { return scalar("Select Count(*) From (" + sql + ")").toLongLong(); }
};

// Walking a list from its first row to Eof, the count is taken where the rows read run out:
// every row comes once and Eof comes after the last.
TEST_F(CountAheadTest, AWalkPastTheFirstWindowMeetsEveryRowOnce) {
  auto whole = db.OpenRs("Select * From p Order By Code");
  ASSERT_NE(whole, nullptr);
  auto rs = db.OpenRsPaged("Select * From p Order By Code", 7, kAhead);
  ASSERT_NE(rs, nullptr) << db.LastError().toStdString();
  long n = 0;
  for (; !rs->Eof(); rs->MoveNext(), whole->MoveNext(), ++n) {
    ASSERT_FALSE(whole->Eof()) << n;
    ASSERT_EQ(PagedRow(*rs), PagedRow(*whole)) << n;
  }
  EXPECT_TRUE(whole->Eof());
  EXPECT_EQ(n, 237);
  EXPECT_EQ(rs->RecordCount(), 237);
  EXPECT_EQ(rs->PageCount(), 34);
}

// The second connection is opened once, on the first list counted ahead, and goes with the
// link: closed, opened on another file, or closed for a compaction of the file.
TEST_F(CountAheadTest, TheSecondConnectionLivesAndDiesWithTheLink) {
  EXPECT_EQ(OpenDescriptors(path), 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(countedAhead("Select * From p Where Grp <> 1", true), 189);
  EXPECT_EQ(workerConnections(), 1);
  EXPECT_EQ(OpenDescriptors(path), 2);

  const QString other = dir.filePath("other.sys");
  ASSERT_TRUE(MakeDbFile(other, "CREATE TABLE p (ID INTEGER PRIMARY KEY, Grp INTEGER);"
                                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150)"
                                "INSERT INTO p SELECT i, i % 2 FROM n;"));
  db.DBSource = other;
  ASSERT_TRUE(db.Open()) << db.LastError().toStdString();
  EXPECT_EQ(OpenDescriptors(path), 0);
  EXPECT_EQ(db.CountAheadConnections(), 0);
  EXPECT_EQ(countedAhead("Select * From p Where ID > 10", true), 140);
  EXPECT_EQ(workerConnections(), 1);
  EXPECT_EQ(OpenDescriptors(other), 2);

  db.Close();
  EXPECT_EQ(OpenDescriptors(other), 0);
  DataFileLink compact;
  ASSERT_TRUE(compact.CompactDatabase(other, true)) << compact.LastError().toStdString();
  ASSERT_TRUE(db.Open());
  EXPECT_EQ(countedAhead("Select * From p", true), 150);
  EXPECT_EQ(workerConnections(), 1);
  EXPECT_EQ(OpenDescriptors(other), 2);
}

// What the link's own connection sees and another connection does not (its open transaction,
// its TEMP tables) is counted; so are its writes made after the count began.
TEST_F(CountAheadTest, TheCountIsWhatTheLinksConnectionSees) {
  const QString list = QStringLiteral("Select * From p Where Grp <> 9");
  ASSERT_EQ(countedAhead(list), 237);

  ASSERT_TRUE(db.BeginTrans());
  ASSERT_TRUE(db.Execute("Insert Into p (ID, Grp) Select ID + 1000, Grp From p"));
  EXPECT_EQ(countedAhead(list), 474);
  ASSERT_TRUE(db.BeginTrans());  // a savepoint
  ASSERT_TRUE(db.Execute("Delete From p Where ID >= 1100"));
  const long left = counted(list);
  EXPECT_LT(left, 474);
  EXPECT_EQ(countedAhead(list), left);
  ASSERT_TRUE(db.RollbackTrans());
  ASSERT_TRUE(db.RollbackTrans());
  EXPECT_EQ(countedAhead(list), 237);

  // A TEMP table of the same name hides the file's table on this connection only.
  ASSERT_TRUE(db.Execute("Create Temp Table p As Select * From main.p Where Grp = 0"));
  EXPECT_EQ(countedAhead(list), 47);
  ASSERT_TRUE(db.Execute("Create Temp Table t (ID Integer Primary Key)"));
  ASSERT_TRUE(db.Execute("Insert Into t Select ID From main.p"));
  EXPECT_EQ(countedAhead("Select * From t"), 237);
  ASSERT_TRUE(db.Execute("Drop Table temp.p"));
  ASSERT_TRUE(db.Execute("Drop Table temp.t"));

  // Written after the list was opened: the total is the list as it is now.
  auto rs = db.OpenRsPaged(list, 10, kAhead);
  ASSERT_NE(rs, nullptr);
  ASSERT_TRUE(db.Execute("Delete From p Where Grp = 0"));
  EXPECT_TRUE(rs->FinishCount());
  EXPECT_EQ(rs->RecordCount(), 190);
}

// Whatever keeps the second connection from counting (here the file is gone from its folder,
// so only the link's open connection can read it), the link counts itself.
TEST_F(CountAheadTest, AFileTheWorkerCannotOpenIsCountedByTheLink) {
  ASSERT_TRUE(QFile::remove(path));
  EXPECT_EQ(countedAhead("Select * From p Where Grp <> 1"), 189);
  EXPECT_EQ(countedAhead("Select * From p"), 237);
  EXPECT_EQ(db.CountAheadConnections(), 0);
}

// A count that fails fails the recordset's FinishCount with the engine's words, as it failed
// the opening of the list before; the rows read stay readable.
TEST_F(CountAheadTest, ACountThatFailsSaysWhy) {
  // A text that is no JSON document is an error, met only by rows past the first window.
  auto rs = db.OpenRsPaged("Select ID From p Where json(Case When ID > 900 Then 'x' Else '1' End) = '1' Order By ID",
                           10, kAhead);
  ASSERT_NE(rs, nullptr) << db.LastError().toStdString();
  EXPECT_FALSE(rs->FinishCount());
  EXPECT_NE(rs->LastError().indexOf("malformed JSON"), -1) << rs->LastError().toStdString();
  EXPECT_EQ(rs->AbsolutePosition(), 1);
  EXPECT_FALSE(rs->Value(0).isNull());
}

// A list dropped, or a link closed, while its count runs: nothing waits for the count, and the
// next list is counted right.
TEST_F(CountAheadTest, ACountNobodyWaitsForHoldsNothingUp) {
  for (int i = 0; i < 3; ++i) {
    auto rs = db.OpenRsPaged(kLongList, 10, kAhead);
    ASSERT_NE(rs, nullptr) << db.LastError().toStdString();
    rs.reset();
  }
  EXPECT_EQ(countedAhead("Select * From p Where Grp <> 1"), 189);

  auto running = db.OpenRsPaged(kLongList, 10, kAhead);
  ASSERT_NE(running, nullptr);
  db.Close();
  EXPECT_FALSE(running->FinishCount());
  EXPECT_EQ(running->RecordCount(), 100);  // the rows read
  ASSERT_TRUE(db.Open());
  auto again = db.OpenRsPaged(kLongList, 10, kAhead);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->FinishCount());
  EXPECT_EQ(again->RecordCount(), kLongListRows);
}

// A count started before its list is opened (a window still being built) serves the list that
// pages the very statement, as the link's connection sees it then; any other list, a write in
// between, a transaction or a link closed meanwhile leave every total as a count made at the
// opening would give it, and a statement that cannot be counted says nothing.
TEST_F(CountAheadTest, ACountStartedEarlyServesOnlyItsOwnListAsItIsWhenOpened) {
  const QString list = QStringLiteral("Select * From p Where Grp <> 1 Order By Code");
  db.CountListSoon(list);
  EXPECT_EQ(workerConnections(), 1);  // the count began before the list was opened
  EXPECT_EQ(countedAhead(list), 189);

  db.CountListSoon(list);
  EXPECT_EQ(countedAhead("Select * From p Where Grp > 2"), counted("Select * From p Where Grp > 2"));

  db.CountListSoon(list);
  workerConnections();
  QThread::msleep(50);  // counted by now
  ASSERT_TRUE(db.Execute("Delete From p Where Grp = 3"));
  EXPECT_EQ(countedAhead(list), counted("Select * From p Where Grp <> 1"));

  db.CountListSoon(list);
  auto first = db.OpenRsPaged(list, 10, DataLink::PagedCount::First);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->RecordCount(), counted("Select * From p Where Grp <> 1"));

  ASSERT_TRUE(db.BeginTrans());
  ASSERT_TRUE(db.Execute("Insert Into p (ID, Grp) Select ID + 1000, Grp From p"));
  db.CountListSoon(list);
  const long inTransaction = counted("Select * From p Where Grp <> 1");
  EXPECT_EQ(countedAhead(list), inTransaction);
  ASSERT_TRUE(db.RollbackTrans());

  db.CountListSoon(QStringLiteral("Select * From NoSuchTable"));
  EXPECT_TRUE(db.LastError().isEmpty()) << db.LastError().toStdString();
  EXPECT_EQ(countedAhead(list), counted("Select * From p Where Grp <> 1"));

  db.CountListSoon(kLongList);
  db.Close();
  ASSERT_TRUE(db.Open());
  db.CountListSoon(kLongList);
  EXPECT_EQ(countedAhead(list), counted("Select * From p Where Grp <> 1"));
}
