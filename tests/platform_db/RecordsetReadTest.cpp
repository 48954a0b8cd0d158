/*
 * Checks what a recordset shows of a query's result: cursor moves, pages, field descriptions,
 * values and clones. The tests build their tables through open(), query them with OpenRs and
 * compare the recordset with fixed expectations; the last two leave the reading to shared checks.
 * A recordset has one current row, and Value reads from it, so each expectation depends on the
 * moves made before it. Positions, type numbers and error numbers follow ADO.
 */
#include "DbFixture.h"
#include "platform_db/PagedChecks.h"

namespace {

// 25 rows numbered 1..25.
const char* kNumbersSchema = R"(
  CREATE TABLE N (ID INTEGER PRIMARY KEY, V INT);
  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<25)
  INSERT INTO N SELECT i, i * 10 FROM n;
)";

}  // namespace

// Rows have positions 1 to 25; past the end reads as -3 and before the start as -2. Leaving the
// rows is no crash: reads there give Null and set the error number.
TEST_F(DbTest, MovesFollowVbRules) {
  open(kNumbersSchema);
  auto rs = db.OpenRs("Select * From N Order By ID");
  ASSERT_NE(rs, nullptr);
  EXPECT_EQ(rs->RecordCount(), 25);
  EXPECT_FALSE(rs->Eof());
  EXPECT_FALSE(rs->Bof());
  EXPECT_EQ(rs->AbsolutePosition(), 1);

  long seen = 0;
  // The loop ends with the cursor past the last row, and the checks down to MovePrevious rely on
  // it standing there.
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) ++seen;
  EXPECT_EQ(seen, 25);
  EXPECT_EQ(rs->AbsolutePosition(), -3);
  EXPECT_FALSE(rs->MoveNext());  // already past the end
  EXPECT_EQ(rs->LastErrorNumber(), 3021);
  EXPECT_TRUE(rs->Value("ID").isNull());
  EXPECT_EQ(rs->LastErrorNumber(), 3021);

  ASSERT_TRUE(rs->MovePrevious());  // from Eof back onto the last row
  EXPECT_EQ(rs->Value("ID").toInt(), 25);

  struct Step {
    long start, move;
    long position;  // AbsolutePosition afterwards
  };
  // A move that overshoots stops just outside the rows, however far it was meant to go: 20 + 100
  // ends at -3 like 25 + 1, and 3 - 100 ends at -2 like 3 - 3. Landing on a border row is still a
  // row: 3 - 2 = 1 and 24 + 1 = 25.
  const Step steps[] = {
      {1, 0, 1},    {1, 5, 6},     {10, -3, 7},  {25, 1, -3},  {20, 100, -3},
      {3, -2, 1},   {3, -3, -2},   {3, -100, -2}, {24, 1, 25},
  };
  for (const Step& s : steps) {
    // Setting the position brings the cursor back from either end, so a step does not depend on
    // where the one before it stopped.
    ASSERT_TRUE(rs->SetAbsolutePosition(s.start));
    rs->Move(s.move);
    EXPECT_EQ(rs->AbsolutePosition(), s.position) << "from " << s.start << " by " << s.move;
    EXPECT_EQ(rs->Eof(), s.position == -3);
    EXPECT_EQ(rs->Bof(), s.position == -2);
  }
  // Positions count from 1, so 0 and 26 are the nearest values outside the 25 rows; both are
  // refused.
  EXPECT_FALSE(rs->SetAbsolutePosition(26));
  EXPECT_FALSE(rs->SetAbsolutePosition(0));

  ASSERT_TRUE(rs->MoveLast());
  EXPECT_EQ(rs->Value("V").toInt(), 250);
}

// With no rows both end flags are set at once and the position is -1, which differs from the -3
// and -2 of a cursor that ran off existing rows.
TEST_F(DbTest, EmptyResultIsBothEofAndBof) {
  open(kNumbersSchema);
  for (const char* sql : {"Select * From N Where 1=2", "Select * From N Where 1=-1"}) {
    auto rs = db.OpenRs(sql);
    ASSERT_NE(rs, nullptr) << sql;
    EXPECT_EQ(rs->RecordCount(), 0);
    EXPECT_TRUE(rs->Eof());
    EXPECT_TRUE(rs->Bof());
    EXPECT_EQ(rs->FieldCount(), 2);  // the fields are known without rows
    EXPECT_EQ(rs->AbsolutePosition(), -1);
    EXPECT_EQ(rs->PageCount(), 0);
    // Moving to the first row finds none and leaves the cursor at the end, so a loop of the usual
    // form runs zero times.
    rs->MoveFirst();
    EXPECT_TRUE(rs->Eof());
    EXPECT_FALSE(rs->MoveNext());
    EXPECT_TRUE(rs->Value(0).isNull());
  }
}

// The 25 rows at 10 a page make 3 pages, the last one holding 5 rows. Page 3 starts at row (3 - 1)
// * 10 + 1 = 21.
TEST_F(DbTest, PagesOfTheResult) {
  open(kNumbersSchema);
  auto rs = db.OpenRs("Select * From N Order By ID");
  ASSERT_NE(rs, nullptr);
  EXPECT_EQ(rs->PageSize(), 10);
  EXPECT_EQ(rs->PageCount(), 3);
  ASSERT_TRUE(rs->SetAbsolutePage(3));
  EXPECT_EQ(rs->Value("ID").toInt(), 21);
  EXPECT_EQ(rs->AbsolutePage(), 3);
  // The page follows the cursor: row 15 lies among rows 11 to 20, so the current page is 2 without
  // a page having been set.
  ASSERT_TRUE(rs->SetAbsolutePosition(15));
  EXPECT_EQ(rs->AbsolutePage(), 2);
  EXPECT_FALSE(rs->SetAbsolutePage(4));
  EXPECT_FALSE(rs->SetAbsolutePage(0));

  // A new size regroups the same rows: 25 / 5 is exactly 5 pages, with no empty sixth, and page 2
  // now starts at row 6.
  rs->SetPageSize(5);
  EXPECT_EQ(rs->PageCount(), 5);
  ASSERT_TRUE(rs->SetAbsolutePage(2));
  EXPECT_EQ(rs->Value("ID").toInt(), 6);
  // The way the list windows read one page: from its first row, PageSize rows or to the end.
  ASSERT_TRUE(rs->SetAbsolutePage(5));
  int n = 0;
  // Page 5 covers rows 21 to 25, so the end of the rows and the page size stop the loop after the
  // same row.
  for (; !rs->Eof() && n < rs->PageSize(); rs->MoveNext()) ++n;
  EXPECT_EQ(n, 5);
  rs->SetPageSize(0);  // refused: the size stays
  EXPECT_EQ(rs->PageSize(), 5);
}

// Type and size are derived from the words in CREATE TABLE, whatever the table holds; here it
// holds no rows at all.
TEST_F(DbTest, FieldTypesComeFromTheDeclaredTypes) {
  open(R"(
    CREATE TABLE T (
      a INT, b INTEGER, c LONG, d COUNTER, e SMALLINT, f TINYINT, g BYTE, h BIGINT,
      i DOUBLE, j FLOAT, k REAL, l SINGLE, m CURRENCY, n MONEY,
      o DATETIME, p DATE, q TIME, r TIMESTAMP,
      s BOOLEAN, t BIT, u YESNO, v LOGICAL, w DECIMAL(18,2), x NUMERIC,
      y VARCHAR(50), z NVARCHAR(250), aa CHAR(10), ab TEXT(30), ac varchar,
      ad TEXT, ae MEMO, af LONGTEXT, ag NTEXT, ah CLOB,
      ai BLOB, aj IMAGE, ak LONGBINARY, al VARBINARY(16), am "unsigned big int", an WEIRD
    );
    CREATE VIEW vT AS SELECT * FROM T;
  )");
  struct Case {
    const char* field;
    int type;
    long size;
  };
  // The entries must stay in the column order of T, because the loop pairs them by index. A length
  // in brackets becomes the size, as with VARCHAR(50), while a bare varchar gets 255.
  // DECIMAL(18,2) reports 19, not its precision, and an unknown word such as WEIRD is taken as
  // text of 255.
  const Case cases[] = {
      {"a", 3, 4},   {"b", 3, 4},   {"c", 3, 4},   {"d", 3, 4},   {"e", 2, 2},
      {"f", 17, 1},  {"g", 17, 1},  {"h", 20, 8},  {"i", 5, 8},   {"j", 5, 8},
      {"k", 5, 8},   {"l", 4, 4},   {"m", 6, 8},   {"n", 6, 8},   {"o", 7, 8},
      {"p", 7, 8},   {"q", 7, 8},   {"r", 7, 8},   {"s", 11, 2},  {"t", 11, 2},
      {"u", 11, 2},  {"v", 11, 2},  {"w", 131, 19}, {"x", 131, 19},
      {"y", 202, 50}, {"z", 202, 250}, {"aa", 202, 10}, {"ab", 202, 30}, {"ac", 202, 255},
      {"ad", 203, 536870910}, {"ae", 203, 536870910}, {"af", 203, 536870910},
      {"ag", 203, 536870910}, {"ah", 203, 536870910},
      {"ai", 205, 2147483647}, {"aj", 205, 2147483647}, {"ak", 205, 2147483647},
      {"al", 205, 16}, {"am", 3, 4}, {"an", 202, 255},
  };
  // Straight from the table and seen through a view: the same answers.
  for (const char* sql : {"Select * From T", "Select * From vT Where 1=2"}) {
    auto rs = db.OpenRs(sql);
    ASSERT_NE(rs, nullptr) << db.LastError().toStdString();
    // Asserted rather than expected: with more fields than entries the loop would read beyond the
    // array.
    ASSERT_EQ(rs->FieldCount(), static_cast<int>(std::size(cases)));
    for (int i = 0; i < rs->FieldCount(); ++i) {
      Field* f = rs->Fields(i);
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(f->Name(), cases[i].field);
      EXPECT_EQ(f->Type(), cases[i].type) << cases[i].field;
      EXPECT_EQ(f->DefinedSize(), cases[i].size) << cases[i].field;
      // The view is looked through: the field names T, where the column is stored, and not vT.
      EXPECT_EQ(f->BaseTable(), "T");
    }
  }
}

// A computed column has no declared type in SQLite, so its type is taken from the value it yields,
// and Null counts as text (202). Max(D) is 202 as well, not the date type 7: the aggregate loses
// the declaration of D and leaves plain text.
TEST_F(DbTest, ExpressionTypesComeFromTheirValues) {
  open("CREATE TABLE T (ID INTEGER PRIMARY KEY, D DATETIME);"
       "INSERT INTO T VALUES (1, '2024-01-02 03:04:05'), (2, NULL);");
  auto rs = db.OpenRs(
      "Select Count(*) AS n, Max(ID) + 0.5 AS r, 'x' || ID AS s, x'0102' AS b, NULL AS z, "
      "(Select Null From T Where ID = 2) AS z2, Max(D) AS md From T");
  ASSERT_NE(rs, nullptr) << db.LastError().toStdString();
  // In the order of the select list: count, fraction, text, blob, Null, Null from a subquery, date
  // text.
  const int types[] = {3, 5, 202, 205, 202, 202, 202};
  for (int i = 0; i < rs->FieldCount(); ++i) {
    EXPECT_EQ(rs->Fields(i)->Type(), types[i]) << rs->Fields(i)->Name().toStdString();
    EXPECT_TRUE(rs->Fields(i)->BaseTable().isEmpty());
  }
  EXPECT_EQ(rs->Value("n").toInt(), 2);
  // Max(ID) is 2, and 2 + 0.5 gives 2.5. The text column s is checked by type only, as SQLite may
  // take its bare ID from either row.
  EXPECT_EQ(rs->Value("r").toDouble(), 2.5);
  EXPECT_EQ(rs->Value("b").toByteArray(), QByteArray("\x01\x02", 2));
}

TEST_F(DbTest, FieldsAreFoundByNameWithoutRegardToCaseOrSurroundingBlanks) {
  // At 70 letters, a lookup that compared only a shorter fixed part of a name would confuse it
  // with the 71-letter name asked for below, which must not be found.
  const QString longName = QString(70, QLatin1Char('l'));
  open(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, Name VARCHAR(20), 名称 VARCHAR(20), "
                      "Ünït VARCHAR(20), %1 VARCHAR(20));"
                      "INSERT INTO T VALUES (1, 'a', 'b', 'c', 'd');")
           .arg(longName)
           .toUtf8()
           .constData());
  auto rs = db.OpenRs("Select * From T");
  ASSERT_NE(rs, nullptr) << db.LastError().toStdString();
  // Case is ignored beyond ASCII too, and tabs and line breaks count as surrounding blanks. A
  // blank inside a name, a mere beginning of a name and an empty name match nothing.
  const struct {
    QString asked;
    QString value;  // empty: no such field
  } cases[] = {
      {"name", "a"},        {"NAME", "a"},      {" Name\t", "a"},   {"\r\nnAmE  ", "a"},
      {"名称", "b"},        {" 名称 ", "b"},    {"ÜNÏT", "c"},       {" ünït", "c"},
      {longName.toUpper(), "d"},                {" " + longName + " ", "d"},
      {"Nam", ""},          {"Name_", ""},      {"N ame", ""},       {"", ""},
      {"   ", ""},          {QString(), ""},    {longName + "l", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rs->HasField(c.asked), !c.value.isEmpty()) << c.asked.toStdString();
    if (!c.value.isEmpty()) {
      EXPECT_EQ(rs->Value(c.asked).toString(), c.value) << c.asked.toStdString();
    }
  }
}

// Value gives Null both for a field that does not exist and for one that holds Null. Callers tell
// them apart by the error number, 3265 against 0, or by asking HasField.
TEST_F(DbTest, MissingFieldIsDistinctFromNull) {
  open("CREATE TABLE T (ID INTEGER PRIMARY KEY, Name VARCHAR(20), Note VARCHAR(20));"
       "INSERT INTO T VALUES (1, 'a', NULL);");
  auto rs = db.OpenRs("Select * From T");
  ASSERT_NE(rs, nullptr);

  EXPECT_EQ(rs->Fields("Nope"), nullptr);
  EXPECT_EQ(rs->LastErrorNumber(), 3265);
  EXPECT_TRUE(rs->Value("Nope").isNull());
  EXPECT_EQ(rs->LastErrorNumber(), 3265);
  EXPECT_FALSE(rs->HasField("Nope"));
  EXPECT_FALSE(rs->SetValue("Nope", 1));
  EXPECT_EQ(rs->LastErrorNumber(), 3265);
  // The three fields have indexes 0 to 2, so 3 and -1 lie just outside; the answer is a null
  // pointer that callers must test.
  EXPECT_EQ(rs->Fields(3), nullptr);
  EXPECT_EQ(rs->Fields(-1), nullptr);

  // A Null value of an existing field: null, and no error.
  ASSERT_NE(rs->Fields("NOTE"), nullptr);
  // The failed calls above had left 3265 behind; a lookup that succeeds sets the number back to 0.
  EXPECT_EQ(rs->LastErrorNumber(), 0);
  EXPECT_TRUE(rs->Value("note").isNull());
  EXPECT_EQ(rs->LastErrorNumber(), 0);
  EXPECT_TRUE(rs->HasField("nAmE"));
  EXPECT_EQ(rs->Fields("name")->Name(), "Name");
  // Empty text is not Null.
  ASSERT_TRUE(db.Execute("Update T Set Note = ''"));
  // Opened anew to read the row as the statement has just left it.
  auto again = db.OpenRs("Select Note From T");
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->Value("Note").isNull());
  EXPECT_EQ(again->Value("Note").toString(), "");
}

// Each row stores its values in another spelling, and the recordset must bring them to one form by
// the column's declared type. The MoveNext calls walk the rows in ID order.
TEST_F(DbTest, ValuesComeBackAsCallersExpect) {
  open(R"(
    CREATE TABLE T (ID INTEGER PRIMARY KEY, I INT, BI BIGINT, D DOUBLE, S VARCHAR(20),
                    B BLOB, Dt DATETIME, Yn YESNO, Txt TEXT);
    INSERT INTO T VALUES (1, 42, 7, 1.25, '中文', x'00ff', '2024-05-01 09:30:00', -1, 'x');
    INSERT INTO T VALUES (2, 5000000000, 8, 2, 'b', NULL, '2024-5-1', 0, NULL);
    INSERT INTO T VALUES (3, NULL, NULL, NULL, NULL, NULL, '2024/05/01T08:00', 1, NULL);
    INSERT INTO T VALUES (4, NULL, NULL, NULL, NULL, NULL, 'not a date', 'True', NULL);
  )");
  auto rs = db.OpenRs("Select * From T Order By ID");
  ASSERT_NE(rs, nullptr);
  EXPECT_EQ(rs->Value("I"), QVariant(42));
  EXPECT_EQ(rs->Value("BI"), QVariant(qlonglong(7)));
  EXPECT_EQ(rs->Value("D"), QVariant(1.25));
  EXPECT_EQ(rs->Value("S"), QVariant(QString("中文")));
  // The length is passed because the first byte is zero, where a plain C string would end.
  EXPECT_EQ(rs->Value("B"), QVariant(QByteArray("\x00\xff", 2)));
  EXPECT_EQ(rs->Fields("B")->ActualSize(), 2);
  EXPECT_EQ(rs->Value("Dt"), QVariant(QDateTime(QDate(2024, 5, 1), QTime(9, 30))));
  EXPECT_EQ(rs->Value("Yn"), QVariant(true));
  rs->MoveNext();
  // SQLite keeps 5000000000 in an INT column although it exceeds the 32-bit limit of 2147483647,
  // so the value has to come back as 64 bits.
  EXPECT_EQ(rs->Value("I"), QVariant(qlonglong(5000000000)));
  // Single-digit months and days are read, and a date without a time means midnight.
  EXPECT_EQ(rs->Value("Dt"), QVariant(QDateTime(QDate(2024, 5, 1), QTime(0, 0))));
  EXPECT_EQ(rs->Value("Yn"), QVariant(false));
  rs->MoveNext();
  EXPECT_TRUE(rs->Value("I").isNull());
  EXPECT_EQ(rs->Value("Dt"), QVariant(QDateTime(QDate(2024, 5, 1), QTime(8, 0))));
  // Yes/no columns read as true for 1 and for the text 'True' as well as for -1; only the row with
  // 0 gave false.
  EXPECT_EQ(rs->Value("Yn"), QVariant(true));
  rs->MoveNext();
  EXPECT_EQ(rs->Value("Dt"), QVariant(QString("not a date")));  // left as it is, not lost
  EXPECT_EQ(rs->Value("Yn"), QVariant(true));
}

TEST_F(DbTest, CloneHasItsOwnCursorAndRows) {
  open(kNumbersSchema);
  auto rs = db.OpenRs("Select * From N Order By ID");
  ASSERT_NE(rs, nullptr);
  rs->MoveLast();
  auto copy = rs->Clone();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->RecordCount(), 25);
  // The clone starts on its first row although the original stands on its last.
  EXPECT_EQ(copy->Value("ID").toInt(), 1);
  EXPECT_EQ(rs->Value("ID").toInt(), 25);

  ASSERT_TRUE(copy->SetValue("V", 999));
  ASSERT_TRUE(copy->Update()) << copy->LastError().toStdString();
  // The clone's save went to the table, yet the original still shows 10 in row 1: it keeps the
  // rows it read and is not refreshed.
  rs->MoveFirst();
  EXPECT_EQ(rs->Value("V").toInt(), 10);
  EXPECT_EQ(scalar("Select V From N Where ID=1").toInt(), 999);

  // A closed recordset answers like an empty one without fields, while the clone keeps its rows,
  // the edit included.
  rs->Close();
  EXPECT_FALSE(rs->IsOpen());
  EXPECT_EQ(rs->RecordCount(), 0);
  EXPECT_TRUE(rs->Eof());
  EXPECT_EQ(rs->Fields("ID"), nullptr);
  EXPECT_EQ(copy->Value("V").toInt(), 999);
}

// Results are described once per column layout and reused: each result must still read its own
// spelling, its own tables' types and the types of its own expression values.
TEST_F(DbTest, ResultsOfAlikeColumnsKeepTheirOwnNamesAndTypes) {
  // A and B have the same column names but differ in the type of Code, so a description reused by
  // names alone would report 202 where 5 is due.
  open("CREATE TABLE A (ID INTEGER PRIMARY KEY, Code VARCHAR(12), V INT);"
       "CREATE TABLE B (ID INTEGER PRIMARY KEY, Code DOUBLE, V INT);"
       "INSERT INTO A VALUES (1, 'a1', 10); INSERT INTO B VALUES (1, 2.5, 20);");
  struct Case {
    const char* sql;
    const char* name;  // the second field's name as the result spells it
    int type;          // and its type
    long size;
    QVariant value;
  };
  // Top changes type with its value: 10 gives 3, 10.5 gives 5, and Null, when no V exceeds 99,
  // gives 202. The first Top statement is repeated after these to show that it gets its 3 back.
  const Case cases[] = {
      {"Select ID, Code From A", "Code", 202, 12, QVariant(QString("a1"))},
      {"Select ID, Code From A Where 1=1", "Code", 202, 12, QVariant(QString("a1"))},
      {"Select ID, Code AS code From A", "code", 202, 12, QVariant(QString("a1"))},
      {"Select ID, Code AS CODE From B", "CODE", 5, 8, QVariant(2.5)},
      {"Select ID, Max(V) AS Top From A", "Top", 3, 4, QVariant(10)},
      {"Select ID, Max(V) + 0.5 AS Top From A", "Top", 5, 8, QVariant(10.5)},
      {"Select ID, Max(V) AS Top From A Where V > 99", "Top", 202, 255, QVariant()},
      {"Select ID, Max(V) AS Top From A", "Top", 3, 4, QVariant(10)},
  };
  // In the second round each statement runs again after all the others have been described.
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      auto rs = db.OpenRs(c.sql);
      ASSERT_NE(rs, nullptr) << c.sql << ": " << db.LastError().toStdString();
      ASSERT_EQ(rs->FieldCount(), 2) << c.sql;
      EXPECT_EQ(rs->Fields(1)->Name(), c.name) << c.sql;
      EXPECT_EQ(rs->Fields(1)->Type(), c.type) << c.sql;
      EXPECT_EQ(rs->Fields(1)->DefinedSize(), c.size) << c.sql;
      EXPECT_EQ(rs->Value(QString(c.name).toLower()), c.value) << c.sql;
      // A lookup in another case must return the very same Field object, not an equal copy.
      EXPECT_EQ(rs->Fields(QString(c.name).toUpper()), rs->Fields(1)) << c.sql;
      EXPECT_EQ(rs->FieldIndex(" id "), 0) << c.sql;
    }
  }

  // The same statement whose expression gives another kind of value this time.
  ASSERT_TRUE(db.Execute("Update A Set V = 'many'"));
  // SQLite stores 'many' in the INT column as text because it cannot be turned into a number, so
  // the same expression now yields type 202.
  auto text = db.OpenRs("Select ID, Max(V) AS Top From A");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Fields("top")->Type(), 202);
  EXPECT_EQ(text->Value("TOP"), QVariant(QString("many")));

  // Fields and values outlive the connection, in the recordset and in a clone of it.
  auto rs = db.OpenRs("Select ID, Code AS code From A");
  ASSERT_NE(rs, nullptr);
  auto copy = rs->Clone();
  // Closed only after both recordsets exist; from here on they can answer only from what they hold
  // in memory.
  db.Close();
  for (const RecordsetPtr& r : {rs, copy}) {
    ASSERT_NE(r->Fields("CODE"), nullptr);
    EXPECT_EQ(r->Fields("CODE")->Name(), "code");
    EXPECT_EQ(r->Fields("Code")->Value(), QVariant(QString("a1")));
    EXPECT_EQ(r->Fields(0)->Value(), QVariant(1));
  }
}

TEST_F(DbTest, TextsRepeatedDownAColumnReadBackRowByRow) {
  // The check receives just the connection, so the fixture's tables must be in place before it
  // runs.
  open(kRepeatedTextsSqliteFixture);
  ExpectRepeatedTextsReadBack(db);
}

TEST_F(DbTest, EveryKindOfValueReadsAlikeByPageAndWhole) {
  open(kTypedRowsSqliteFixture);
  ExpectTypedRowsReadAlikePagedAndWhole(db);
}
