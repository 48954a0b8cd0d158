/*
 * Runs DataLink against small SQLite files built in temporary folders, covering opening, errors,
 * texts of several statements, existence tests, transactions, schema changes and closing; the last
 * test compacts a file through DataFileLink. Tests on the DbTest fixture first call open() with a
 * schema, then work through the shared db and path and read results back with scalar(). LastError
 * belongs to the latest call, so each test reads it before running another statement on the same
 * link.
 */
#include <QFileInfo>

#include "DbFixture.h"

namespace {

// The counts in the tests start from these three rows, and the view is there so that table and
// view lookups can be told apart.
const char* kDataLinkSchema = R"(
  CREATE TABLE Emp (ID INTEGER PRIMARY KEY AUTOINCREMENT, Code VARCHAR(20), Name VARCHAR(50));
  INSERT INTO Emp (Code, Name) VALUES ('A1', 'Zhang'), ('A2', 'Li'), ('A3', 'Wang');
  CREATE VIEW vEmp AS SELECT ID, Name FROM Emp;
)";

}  // namespace

// Each case gets a fresh DataLink, so no state from one failure can explain the next. A failed
// Open must leave the link closed and name the cause in LastError.
TEST(DataLinkOpenTest, FailuresLeaveNoFileBehindAndSayWhy) {
  QTemporaryDir dir;
  const QString missing = dir.filePath("missing.sys");
  const QString text = dir.filePath("notes.sys");
  {
    // The inner scope closes the file, and so flushes the text to disk, before a link tries to
    // open it.
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is not a database, just some text that is long enough to have a header......");
  }
  struct Case {
    const char* what;
    // In the cases below 0 opens a data file by path, 1 connects to a server at host:port, and 7
    // is neither, so it must be refused before the source matters.
    int type;
    QString source;
    // A fragment that LastError must contain; the rest of the message is left free.
    const char* inError;
  };
  const Case cases[] = {
      {"missing file", 0, missing, "missing.sys"},
      {"not a database", 0, text, "not a database"},
      {"no file given", 0, QString(), "no data file"},
      {"a folder", 0, dir.path(), "not a data file"},
      {"no server listening", 1, QStringLiteral("127.0.0.1:1"), "cannot connect"},
      {"unknown type", 7, missing, "unknown database type"},
  };
  for (const Case& c : cases) {
    DataLink db;
    db.DBType = c.type;
    db.DBSource = c.source;
    EXPECT_FALSE(db.Open()) << c.what;
    EXPECT_FALSE(db.IsOpen()) << c.what;
    EXPECT_TRUE(db.LastError().contains(QLatin1String(c.inError))) << c.what << ": " << db.LastError().toStdString();
    // A link that did not open gives a null recordset. This comes after the LastError check
    // because a failing call may leave a message of its own.
    EXPECT_EQ(db.OpenRs("Select 1"), nullptr) << c.what;
  }
  EXPECT_FALSE(QFileInfo::exists(missing)) << "opening must never create the data file";
}

// Open on an open link with the same source simply succeeds. Once DBSource has changed, the same
// call must move to the new file, which shows in OnlyHere being found and Emp no longer.
TEST_F(DbTest, OpenAgainIsTrueAndAChangedSourceReconnects) {
  open(kDataLinkSchema);
  EXPECT_TRUE(db.Open());
  EXPECT_TRUE(db.Open());
  EXPECT_EQ(db.ConnectString(), "Provider=SQLite;Data Source=" + path);

  const QString other = dir.filePath("other.sys");
  ASSERT_TRUE(MakeDbFile(other, "CREATE TABLE OnlyHere (X INT);"));
  db.DBSource = other;
  ASSERT_TRUE(db.Open()) << db.LastError().toStdString();
  EXPECT_TRUE(db.IsExistTable("OnlyHere"));
  EXPECT_FALSE(db.IsExistTable("Emp"));

  db.Close();
  EXPECT_FALSE(db.IsOpen());
  // A closed link does not reopen itself for a statement: the call fails and leaves a message.
  EXPECT_FALSE(db.Execute("Delete From OnlyHere"));
  EXPECT_FALSE(db.LastError().isEmpty());
}

// A failure message carries both the engine's words and the statement in square brackets. The next
// success empties it, so callers can test LastError instead of a return value.
TEST_F(DbTest, FailedStatementsReportMessageAndStatementAndSuccessClearsIt) {
  open(kDataLinkSchema);
  EXPECT_EQ(db.OpenRs("Select * From Nowhere"), nullptr);
  EXPECT_TRUE(db.LastError().contains("no such table: Nowhere")) << db.LastError().toStdString();
  EXPECT_TRUE(db.LastError().contains("[Select * From Nowhere]")) << db.LastError().toStdString();

  auto rs = db.OpenRs("Select * From Emp");
  ASSERT_NE(rs, nullptr);
  EXPECT_TRUE(db.LastError().isEmpty());

  // The schema patches rely on this: a failed ALTER leaves LastError non-empty ...
  EXPECT_FALSE(db.Execute("Alter Table Emp Add Code Varchar(10)"));
  EXPECT_TRUE(db.LastError().contains("duplicate column")) << db.LastError().toStdString();
  // ... and a successful one leaves it empty.
  EXPECT_TRUE(db.Execute("Alter Table Emp Add Memo Varchar(10)"));
  EXPECT_TRUE(db.LastError().isEmpty());

  // A text of blanks counts as a failure, not as nothing to do.
  EXPECT_FALSE(db.Execute("   "));
  EXPECT_FALSE(db.LastError().isEmpty());
  EXPECT_EQ(db.OpenRs("Selec 1"), nullptr);
  EXPECT_TRUE(db.LastError().contains("syntax error")) << db.LastError().toStdString();
}

TEST_F(DbTest, SeveralStatementsInOneTextRunInOrder) {
  open(kDataLinkSchema);
  EXPECT_TRUE(db.Execute("Insert Into Emp (Code) Values ('B1'); Insert Into Emp (Code) Values ('B2');"));
  EXPECT_EQ(scalar("Select Count(*) From Emp").toInt(), 5);

  // The rows come from the last statement; the earlier ones have run.
  auto rs = db.OpenRs("Delete From Emp Where Code Like 'B%'; Select Count(*) AS N From Emp");
  ASSERT_NE(rs, nullptr) << db.LastError().toStdString();
  // Five rows less B1 and B2 leaves 3; a skipped Delete would give 5.
  EXPECT_EQ(rs->Value("N").toInt(), 3);

  // A failure part way stops there: the statements before it stay done, those after never run.
  EXPECT_FALSE(db.Execute("Insert Into Emp (Code) Values ('C1'); Insert Into Nowhere Values (1); "
                          "Insert Into Emp (Code) Values ('C2')"));
  // Only C1 is there: the text is not wrapped in a transaction, so the failure in the middle
  // undoes nothing before it.
  EXPECT_EQ(scalar("Select Count(*) From Emp Where Code Like 'C%'").toInt(), 1);

  // A statement that returns no rows gives an empty recordset, not a failure.
  auto none = db.OpenRs("Update Emp Set Name = Name");
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->RecordCount(), 0);
  EXPECT_EQ(none->FieldCount(), 0);
}

// A connection remembers how it translated a text; a text asked again, short or long, refused
// or split in several statements, runs as it ran the first time.
TEST_F(DbTest, TextsAskedAgainRunAsTheFirstTime) {
  open(kDataLinkSchema);
  // The parentheses balance, so the text is refused for its depth alone, and the message names
  // that depth, 300.
  const QString deep = QString(300, QLatin1Char('(')) + "1" + QString(300, QLatin1Char(')'));
  const QString tooDeep = "Select " + deep + " As N";
  // Long enough not to be remembered: it is translated each time.
  const QString longText = "Select IIf(Count(*) > 2, 'many', 'few') As N From Emp Where Name <> '" +
                           QString(5000, QLatin1Char('x')) + "'";
  // The second pass asks the same texts of the same connection, so a remembered translation, or a
  // remembered refusal, must behave like a fresh one.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    EXPECT_EQ(db.OpenRs(tooDeep), nullptr);
    EXPECT_TRUE(db.LastError().contains("nests 300 levels deep")) << db.LastError().toStdString();
    EXPECT_EQ(scalar("Select IIf(Count(*) > 2, 'many', 'few') From Emp").toString(), "many");
    EXPECT_EQ(scalar(longText).toString(), "many");
    // The Access "Add a, b" is two statements; asked again, both columns are refused as there.
    EXPECT_EQ(db.Execute("Alter Table Emp Add Memo1 Varchar(10), Memo2 Varchar(10)"), run == 0)
        << db.LastError().toStdString();
    // The first pass adds both columns; the second is refused and must leave the count at 2.
    EXPECT_EQ(scalar("Select Count(*) From pragma_table_info('Emp') Where name Like 'Memo%'").toInt(), 2);
    EXPECT_TRUE(db.Execute("Insert Into Emp (Code, Name) Values ('T', 'x')"));
  }
  // One row for each pass: a repeated text is executed again, not just recognised.
  EXPECT_EQ(scalar("Select Count(*) From Emp Where Code = 'T'").toInt(), 2);
}

// ExecuteEx takes a table name, with or without brackets, and removes the rows while the table
// itself stays.
TEST_F(DbTest, ExecuteExEmptiesTheTable) {
  open(kDataLinkSchema);
  EXPECT_TRUE(db.ExecuteEx("[Emp]"));
  EXPECT_EQ(scalar("Select Count(*) From Emp").toInt(), 0);
  EXPECT_TRUE(db.IsExistTable("Emp"));
  EXPECT_FALSE(db.ExecuteEx("Nowhere"));
  EXPECT_TRUE(db.LastError().contains("Nowhere")) << db.LastError().toStdString();
}

TEST_F(DbTest, ExistenceTestsIgnoreCase) {
  open(kDataLinkSchema);
  struct Case {
    const char* name;
    bool table, view;
  };
  // A name holding a quote is treated as a name that does not exist: the lookup answers false
  // instead of failing on broken SQL.
  const Case cases[] = {
      {"Emp", true, false},  {"EMP", true, false},    {"emp", true, false}, {"[Emp]", true, false},
      {"vEmp", false, true}, {"VEMP", false, true},   {"Nowhere", false, false},
      {"", false, false},    {"Emp'--", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(db.IsExistTable(c.name), c.table) << c.name;
    EXPECT_EQ(db.IsExistView(c.name), c.view) << c.name;
    // Starts as the opposite of the expected answer, so a call that never writes it is caught.
    bool exists = !c.table;
    // The return value says whether the question could be answered; the answer itself comes back
    // in the second argument.
    EXPECT_TRUE(db.IsExistTableEx(c.name, exists)) << c.name;
    EXPECT_EQ(exists, c.table) << c.name;
  }
  // The open file is known by its bare name, by its file name in another case and by its full
  // path.
  EXPECT_TRUE(db.IsExistDB("data"));
  EXPECT_TRUE(db.IsExistDB("DATA.sys"));
  EXPECT_TRUE(db.IsExistDB(path));
  EXPECT_FALSE(db.IsExistDB("qx_dbmng"));

  db.Close();
  bool exists = true;
  // With no connection the question cannot be answered: the call returns false and also resets
  // exists, which was true before.
  EXPECT_FALSE(db.IsExistTableEx("Emp", exists));
  EXPECT_FALSE(exists);
  EXPECT_FALSE(db.LastError().isEmpty());
}

TEST_F(DbTest, TransactionsRollBackAndNest) {
  open(kDataLinkSchema);
  const auto count = [&] { return scalar("Select Count(*) From Emp").toInt(); };

  ASSERT_TRUE(db.BeginTrans());
  ASSERT_TRUE(db.Execute("Insert Into Emp (Code) Values ('T1')"));
  EXPECT_EQ(count(), 4);
  ASSERT_TRUE(db.RollbackTrans());
  EXPECT_EQ(count(), 3);

  // Inner levels roll back on their own; the outer commit keeps the rest.
  ASSERT_TRUE(db.BeginTrans());
  ASSERT_TRUE(db.Execute("Insert Into Emp (Code) Values ('Outer')"));
  ASSERT_TRUE(db.BeginTrans());
  ASSERT_TRUE(db.Execute("Insert Into Emp (Code) Values ('Inner')"));
  // Ends the inner level only; the outer one is still open and its row survives to the commit.
  ASSERT_TRUE(db.RollbackTrans());
  ASSERT_TRUE(db.CommitTrans());
  EXPECT_EQ(scalar("Select Count(*) From Emp Where Code='Outer'").toInt(), 1);
  EXPECT_EQ(scalar("Select Count(*) From Emp Where Code='Inner'").toInt(), 0);

  // Recordset writes join the transaction.
  ASSERT_TRUE(db.BeginTrans());
  // The condition matches no row but still yields the columns, which gives an empty recordset to
  // add to.
  auto rs = db.OpenRs("Select * From Emp Where 1=2");
  ASSERT_NE(rs, nullptr);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(rs->AddNew());
    ASSERT_TRUE(rs->SetValue("Code", QString("R%1").arg(i)));
    ASSERT_TRUE(rs->Update()) << rs->LastError().toStdString();
  }
  ASSERT_TRUE(db.RollbackTrans());
  EXPECT_EQ(scalar("Select Count(*) From Emp Where Code Like 'R%'").toInt(), 0);

  // Every BeginTrans above has been matched by now, so there is nothing to commit or roll back and
  // both calls must fail.
  EXPECT_FALSE(db.CommitTrans());
  EXPECT_FALSE(db.RollbackTrans());
  EXPECT_FALSE(db.LastError().isEmpty());
}

TEST_F(DbTest, BeginTransTakesTheWriteLockAtOnce) {
  // A new ID read inside a transaction must stay unique until the row is written: no other
  // writer may start between BeginTrans and the insert.
  open(kDataLinkSchema);
  // A raw connection plays the other writer. It has no busy timeout, so a held lock is reported at
  // once instead of waited for.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &other, SQLITE_OPEN_READWRITE,
                            nullptr),
            SQLITE_OK);
  ASSERT_TRUE(db.BeginTrans());
  // Nothing has been written yet, so only a lock taken by BeginTrans itself can cause this. A
  // plain deferred BEGIN would take no lock before its first statement, and the other writer would
  // get in.
  EXPECT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_BUSY);
  ASSERT_TRUE(db.CommitTrans());
  // The commit has released the lock, so the same request now succeeds.
  EXPECT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
}

TEST_F(DbTest, RepeatedStatementsSeeSchemaChanges) {
  open("CREATE TABLE T (A INT); INSERT INTO T VALUES (1);");
  // More distinct statements than the cache holds, then the first again.
  for (int i = 0; i < 100; ++i) ASSERT_NE(db.OpenRs(QString("Select A + %1 From T").arg(i)), nullptr);
  // Reads the table while it has one column, so that anything remembered about this text is out of
  // date after the ALTER below.
  auto first = db.OpenRs("Select * From T");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->FieldCount(), 1);

  ASSERT_TRUE(db.Execute("Alter Table T Add B DateTime"));
  ASSERT_TRUE(db.Execute("Update T Set B = '2024-05-01 09:00:00'"));
  auto again = db.OpenRs("Select * From T");
  ASSERT_NE(again, nullptr);
  // A column list kept from the first run would still give 1 here.
  ASSERT_EQ(again->FieldCount(), 2);
  EXPECT_EQ(again->Fields(1)->Name(), "B");
  EXPECT_EQ(again->Fields(1)->Type(), 7);
  EXPECT_EQ(again->Value("B").toDateTime(), QDateTime(QDate(2024, 5, 1), QTime(9, 0)));
}

TEST_F(DbTest, RecordsetOutlivingItsConnectionFailsCleanly) {
  open(kDataLinkSchema);
  auto rs = db.OpenRs("Select * From Emp Order By ID");
  ASSERT_NE(rs, nullptr);
  db.Close();
  // Reading what was fetched still works; writing back cannot.
  EXPECT_EQ(rs->Value("Code").toString(), "A1");
  // SetValue only changes the pending row in memory; the connection is first needed by Update.
  ASSERT_TRUE(rs->SetValue("Name", "Zhao"));
  EXPECT_FALSE(rs->Update());
  EXPECT_TRUE(rs->LastError().contains("closed")) << rs->LastError().toStdString();
  // Dropping the pending edit brings back the value that was fetched, without asking the database.
  ASSERT_TRUE(rs->CancelUpdate());
  EXPECT_EQ(rs->Value("Name").toString(), "Zhang");

  // Connected again, perhaps to another file: the old recordset still refuses.
  ASSERT_TRUE(db.Open());
  // The recordset belongs to the connection it was opened on, not to whichever one the link holds
  // now, so it must not delete a row through the new one.
  EXPECT_FALSE(rs->Delete());
  EXPECT_EQ(scalar("Select Count(*) From Emp").toInt(), 3);

  RecordsetPtr orphan;
  {
    // Here the link object itself is destroyed, not just closed, so the recordset must not reach
    // back into it.
    DataLink shortLived;
    shortLived.DBSource = path;
    ASSERT_TRUE(shortLived.Open());
    orphan = shortLived.OpenRs("Select * From Emp");
    ASSERT_NE(orphan, nullptr);
  }
  // The chain may stop at any step; what matters is that it does not succeed as a whole and that
  // no row is added.
  EXPECT_FALSE(orphan->AddNew() && orphan->SetValue("Code", "Z") && orphan->Update());
  EXPECT_EQ(scalar("Select Count(*) From Emp").toInt(), 3);
}

TEST(DataFileLinkTest, CompactsAFileAndFailsCleanly) {
  QTemporaryDir dir;
  const QString path = dir.filePath("big.sys");
  ASSERT_TRUE(MakeDbFile(path,
                         "CREATE TABLE T (X TEXT);"
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<2000)"
                         " INSERT INTO T SELECT printf('%0500d', i) FROM n;"
                         "DELETE FROM T WHERE rowid > 10;"));
  // Taken after the delete: 2000 rows of 500 characters came to about 1 MB, and SQLite keeps the
  // freed pages in the file, so it is still that large.
  const qint64 before = QFileInfo(path).size();

  DataFileLink link;
  link.Kind = 0;
  link.Source = path;
  link.Password = "";
  ASSERT_TRUE(link.CompactDatabase(path, true)) << link.LastError().toStdString();
  EXPECT_TRUE(link.LastError().isEmpty());
  // The 10 rows left need about 5 KB, far below a tenth of the old size, so this holds only if the
  // free pages were really given back.
  EXPECT_LT(QFileInfo(path).size(), before / 10);

  // Reopens the compacted file through a fresh link to show that it is still a working database
  // with its 10 rows.
  DataLink db;
  db.DBSource = path;
  ASSERT_TRUE(db.Open());
  auto rs = db.OpenRs("Select Count(*) From T");
  ASSERT_NE(rs, nullptr);
  EXPECT_EQ(rs->Value(0).toInt(), 10);
  db.Close();

  const QString missing = dir.filePath("gone.sys");
  EXPECT_FALSE(link.CompactDatabase(missing, true));
  EXPECT_TRUE(link.LastError().contains("gone.sys")) << link.LastError().toStdString();
  EXPECT_FALSE(QFileInfo::exists(missing));

  const QString text = dir.filePath("text.sys");
  QFile f(text);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(4096, 'x'));
  // Writes out the buffered bytes first; otherwise the compaction could meet an empty file instead
  // of one that is not a database.
  f.close();
  EXPECT_FALSE(link.CompactDatabase(text, true));
  EXPECT_TRUE(link.LastError().contains("not a database")) << link.LastError().toStdString();
}
