/*
 * Writes through recordsets and checks what reaches the tables. SetValue or AddNew starts an edit
 * that stays pending in the recordset until Update, a move or a further AddNew saves it, or
 * CancelUpdate drops it. To save, the recordset must find its row again, by key where the table
 * has one and otherwise by the values last read or saved, so the order of edits matters in these
 * tests. Stored results are mostly read by separate queries, since the recordset's own copy would
 * not prove that anything was written.
 */
#include "DbFixture.h"
#include "support/TempInstall.h"

namespace {

// Qty's default of 7 shows whether an inserted row is read back, as the tests that insert never
// assign it. Code has both NOT NULL and a default, so leaving it out is accepted while setting it
// to Null is refused.
const char* kItemSchema = R"(
  CREATE TABLE Item (ID INTEGER PRIMARY KEY AUTOINCREMENT, Code VARCHAR(20) NOT NULL DEFAULT '',
                     Qty INT DEFAULT 7, Made DATETIME, Ok YESNO, Pic IMAGE);
  INSERT INTO Item (Code) VALUES ('first');
)";

// Keyless, like the parameter table: rows are told apart only by their values. Text columns
// ignore case, as in the shipped files.
const char* kParmSchema = R"(
  CREATE TABLE Pub_ParmSet (ParentID INT, ID INT, Code VARCHAR(50) COLLATE NOCASE,
                            Name VARCHAR(50) COLLATE NOCASE, OrderNo INT,
                            Value TEXT COLLATE NOCASE, IsSys INT);
  INSERT INTO Pub_ParmSet VALUES (0, 0, 'X', NULL, 1, NULL, 0);
  INSERT INTO Pub_ParmSet VALUES (0, 0, 'X', NULL, 1, NULL, 0);
  INSERT INTO Pub_ParmSet VALUES (0, 0, 'Y', 'y', 2, 'keep', 0);
  INSERT INTO Pub_ParmSet VALUES (0, 0, 'Z', 'abc', 3, NULL, 0);
  INSERT INTO Pub_ParmSet VALUES (0, 0, 'Z', 'ABC', 3, NULL, 0);
)";

// Both tables call their column Name, and the view renames the two, so an edit must be traced to
// the right table and column. The view does not return the department's key.
const char* kDeptSchema = R"(
  CREATE TABLE Dept (ID INTEGER PRIMARY KEY, Name VARCHAR(20));
  CREATE TABLE Emp (ID INTEGER PRIMARY KEY, DeptID INT, Name VARCHAR(20));
  INSERT INTO Dept VALUES (1, 'Sales'), (2, 'Works');
  INSERT INTO Emp VALUES (1, 1, 'Zhang'), (2, 2, 'Li');
  CREATE VIEW vEmp AS SELECT e.ID, e.Name AS EmpName, d.Name AS DeptName
                      FROM Emp e JOIN Dept d ON d.ID = e.DeptID;
)";

}  // namespace

// The query finds no row; it serves only to give the recordset its fields. The second round
// repeats the insert on a table that already holds the first one's row.
TEST_F(DbTest, AddNewOnAnEmptyQueryInsertsAndReadsTheRowBack) {
  open(kItemSchema);
  for (const char* sql : {"Select * From Item Where 1=2", "Select * From Item Where 1=-1"}) {
    auto rs = db.OpenRs(sql);
    ASSERT_NE(rs, nullptr);
    // Known from the table's definition, as there is no row yet to tell it from.
    EXPECT_TRUE(rs->Fields("ID")->IsAutoIncrement());
    EXPECT_FALSE(rs->Fields("Qty")->IsAutoIncrement());
    ASSERT_TRUE(rs->AddNew());
    // The new row counts and is current at once, before it is saved.
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_FALSE(rs->Eof());
    ASSERT_TRUE(rs->SetValue("code", "new"));
    ASSERT_TRUE(rs->Fields("Made")->SetValue(QDateTime(QDate(2024, 5, 1), QTime(9, 30, 15))));
    ASSERT_TRUE(rs->SetValue("Ok", true));
    ASSERT_TRUE(rs->Update()) << rs->LastError().toStdString();

    // AUTOINCREMENT hands out rising numbers, so the highest ID belongs to the row just saved: 2
    // in the first round, after 'first', and 3 in the second.
    const int newId = scalar("Select Max(ID) From Item").toInt();
    EXPECT_EQ(rs->Value("ID").toInt(), newId);
    EXPECT_EQ(rs->Value("Qty").toInt(), 7);  // the table's default, read back
    EXPECT_EQ(rs->Value("Made"), QVariant(QDateTime(QDate(2024, 5, 1), QTime(9, 30, 15))));
    EXPECT_EQ(rs->Value("Ok"), QVariant(true));
    // Stored as this system stores them: ISO text with the time, and VB's -1.
    auto raw = db.OpenRs(QString("Select typeof(Made) AS t, Made || '' AS m, Ok + 0 AS o "
                                 "From Item Where ID=%1").arg(newId));
    ASSERT_NE(raw, nullptr);
    // Joining with '' and adding 0 make expressions of the columns, which have no declared type,
    // so m and o show the stored text and -1 instead of a date and true.
    EXPECT_EQ(raw->Value("t").toString(), "text");
    EXPECT_EQ(raw->Value("m").toString(), "2024-05-01 09:30:15");
    EXPECT_EQ(raw->Value("o").toInt(), -1);
  }
}

TEST_F(DbTest, AddNewSavesThePendingRowAndCancelDropsIt) {
  open(kItemSchema);
  auto rs = db.OpenRs("Select ID, Code, Made From Item Where 1=2");
  ASSERT_NE(rs, nullptr);
  ASSERT_TRUE(rs->AddNew());
  ASSERT_TRUE(rs->SetValue("Code", "a"));
  ASSERT_TRUE(rs->SetValue("Made", "2024/5/1"));  // text meant as a date is stored as one
  ASSERT_TRUE(rs->AddNew());                      // saves "a"
  ASSERT_TRUE(rs->SetValue("Code", "b"));
  // Only the pending "b" is dropped. The row "a", saved by the AddNew before it, stays and becomes
  // current again.
  ASSERT_TRUE(rs->CancelUpdate());
  EXPECT_EQ(rs->RecordCount(), 1);
  EXPECT_EQ(rs->Value("Code").toString(), "a");
  // The slashes and the missing time are gone: 2024/5/1 is stored as the full ISO text at
  // midnight.
  EXPECT_EQ(scalar("Select Made || '' From Item Where Code='a'"), QVariant(QString("2024-05-01 00:00:00")));
  EXPECT_EQ(scalar("Select Count(*) From Item Where Code='b'").toInt(), 0);

  // Nothing assigned: a row of defaults.
  ASSERT_TRUE(rs->AddNew());
  // An insert without any assigned column must still work. The table then holds three rows:
  // 'first', 'a' and this one, whose Code is the default ''.
  ASSERT_TRUE(rs->Update()) << rs->LastError().toStdString();
  EXPECT_EQ(scalar("Select Count(*) From Item").toInt(), 3);
  EXPECT_EQ(rs->Value("Code").toString(), "");
}

// Rows 2 and 3 have the same Name, so only the key tells them apart. Row 1 lies outside the query
// and must stay as it is.
TEST_F(DbTest, InPlaceUpdateFindsTheRowByItsKey) {
  open(R"(
    CREATE TABLE T (ID INTEGER PRIMARY KEY, Name VARCHAR(20), Qty INT);
    INSERT INTO T VALUES (1, 'a', 1), (2, 'b', 2), (3, 'b', 3);
    CREATE TABLE K (Code VARCHAR(10) PRIMARY KEY, Name VARCHAR(20)) WITHOUT ROWID;
    INSERT INTO K VALUES ('k1', 'one'), ('k2', 'two');
  )");
  auto rs = db.OpenRs("Select * From T Where ID >= 2 Order By ID");
  ASSERT_NE(rs, nullptr);
  ASSERT_TRUE(rs->SetValue("Name", "B2"));
  ASSERT_TRUE(rs->Update()) << rs->LastError().toStdString();
  rs->MoveNext();
  ASSERT_TRUE(rs->SetValue("Qty", "30"));  // text for a number column: stored as the number
  ASSERT_TRUE(rs->Update()) << rs->LastError().toStdString();
  // The recordset too shows the number after the save, not the text that was assigned.
  EXPECT_EQ(rs->Value("Qty"), QVariant(30));
  // Edited again: the row's values as saved identify it now.
  rs->MoveFirst();
  ASSERT_TRUE(rs->SetValue("Qty", 20));
  ASSERT_TRUE(rs->Update()) << rs->LastError().toStdString();

  auto all = db.OpenRs("Select Name || ':' || Qty From T Order By ID");
  QStringList rows;
  for (; !all->Eof(); all->MoveNext()) rows << all->Value(0).toString();
  // Row 2 carries both of its edits, the name from the first save and the 20 from the second; row
  // 3 got its 30 in between.
  EXPECT_EQ(rows, QStringList({"a:1", "B2:20", "b:30"}));

  // A key that is not the rowid, changed itself and then edited again.
  auto k = db.OpenRs("Select * From K Where Code='k2'");
  ASSERT_NE(k, nullptr);
  // The save must look for the row under its old key k2 while writing k9. The next edit must then
  // look for k9, or it would find nothing.
  ASSERT_TRUE(k->SetValue("Code", "k9"));
  ASSERT_TRUE(k->Update()) << k->LastError().toStdString();
  ASSERT_TRUE(k->SetValue("Name", "nine"));
  ASSERT_TRUE(k->Update()) << k->LastError().toStdString();
  EXPECT_EQ(scalar("Select Name From K Where Code='k9'").toString(), "nine");
  // Still two rows: the change of key updated the row and did not insert another.
  EXPECT_EQ(scalar("Select Count(*) From K").toInt(), 2);

  // A moved-off edit is saved, as ADO does.
  auto again = db.OpenRs("Select * From T Where ID=1");
  ASSERT_TRUE(again->SetValue("Name", "moved"));
  // No Update is called here; leaving the row is what writes the pending name.
  again->MoveNext();
  EXPECT_EQ(scalar("Select Name From T Where ID=1").toString(), "moved");
}

// A form sets every field of its row; only what it changed is written, so a column another
// user changed meanwhile keeps that user's value. A save that changes nothing still finds out
// that the row is gone.
TEST_F(DbTest, AnUpdateWritesTheColumnsItChangesOnly) {
  open(R"(
    CREATE TABLE T (ID INTEGER PRIMARY KEY, Name VARCHAR(20), Qty INT, Made DATETIME);
    INSERT INTO T VALUES (1, 'a', 1, '2024-05-01 09:30:00');
  )");
  auto rs = db.OpenRs("Select * From T Where ID=1");
  ASSERT_NE(rs, nullptr);
  // Changes the row behind the recordset, which goes on holding Qty 1 and the May date it has
  // read.
  ASSERT_TRUE(db.Execute("Update T Set Qty=5, Made='2024-06-02 10:00:00' Where ID=1"));
  ASSERT_TRUE(rs->SetValue("Name", "b"));
  // Assigns the value the recordset already holds, so the column counts as unchanged. If it were
  // written, the 5 stored meanwhile would fall back to 1.
  ASSERT_TRUE(rs->SetValue("Qty", rs->Value("Qty")));
  ASSERT_TRUE(rs->SetValue("Made", rs->Value("Made")));
  ASSERT_TRUE(rs->Update()) << rs->LastError().toStdString();
  EXPECT_EQ(scalar("Select Name || ':' || Qty || ':' || Made From T").toString(), "b:5:2024-06-02 10:00:00");

  ASSERT_TRUE(db.Execute("Delete From T"));
  // The name is already "b" in the recordset, so there is no column to write; the save must still
  // look for the row and report that it is gone.
  ASSERT_TRUE(rs->SetValue("Name", "b"));
  EXPECT_FALSE(rs->Update());
  EXPECT_TRUE(rs->LastError().contains("no longer")) << rs->LastError().toStdString();
}

// Without a key, a row is matched on the values the recordset knows of it, and these must be
// renewed after each save or the next edit of the same row would miss it.
TEST_F(DbTest, KeylessRowsAreFoundByTheirValuesOneAtATime) {
  open(kParmSchema);
  auto rs = db.OpenRs("Select * From Pub_ParmSet Where Code='X'");
  ASSERT_NE(rs, nullptr);
  ASSERT_EQ(rs->RecordCount(), 2);
  // Two rows alike in every column: each edit changes exactly one of them.
  ASSERT_TRUE(rs->SetValue("Value", "a"));
  ASSERT_TRUE(rs->Update()) << rs->LastError().toStdString();
  // One row with Null is left, so the save touched one of the two twins and not both.
  EXPECT_EQ(scalar("Select Count(*) From Pub_ParmSet Where Code='X' And Value Is Null").toInt(), 1);
  rs->MoveNext();
  // The second row is still known with Value Null, which now fits only the untouched twin.
  ASSERT_TRUE(rs->SetValue("Value", "b"));
  ASSERT_TRUE(rs->Update()) << rs->LastError().toStdString();
  rs->MoveFirst();
  // The first row is known by the "a" saved before. Matched on its original Null it would not be
  // found, as neither twin has a Null left.
  ASSERT_TRUE(rs->SetValue("Value", "c"));
  ASSERT_TRUE(rs->Update()) << rs->LastError().toStdString();

  auto check = db.OpenRs("Select Code || '=' || Coalesce(Value, '-') From Pub_ParmSet "
                         "Where Code In ('X', 'Y') Order By rowid");
  QStringList rows;
  for (; !check->Eof(); check->MoveNext()) rows << check->Value(0).toString();
  EXPECT_EQ(rows, QStringList({"X=c", "X=b", "Y=keep"}));

  // Rows that differ only in case are different rows, though the column ignores case.
  auto cased = db.OpenRs("Select * From Pub_ParmSet Where Code='Z' Order By rowid");
  // The last row is 'ABC'. A match that followed the column's NOCASE rule would fit the 'abc' row
  // as well and could change the wrong one.
  ASSERT_TRUE(cased->MoveLast());
  ASSERT_EQ(cased->Value("Name").toString(), "ABC");
  ASSERT_TRUE(cased->SetValue("Value", "upper"));
  ASSERT_TRUE(cased->Update()) << cased->LastError().toStdString();
  EXPECT_EQ(scalar("Select Group_Concat(Name || '=' || Coalesce(Value, '-')) From Pub_ParmSet "
                   "Where Code='Z'").toString(),
            "abc=-,ABC=upper");

  // Only some columns in the result: matched on those.
  auto one = db.OpenRs("Select Value From Pub_ParmSet Where Code='Y'");
  ASSERT_TRUE(one->SetValue("Value", "changed"));
  ASSERT_TRUE(one->Update()) << one->LastError().toStdString();
  EXPECT_EQ(scalar("Select Value From Pub_ParmSet Where Code='Y'").toString(), "changed");

  // A row changed underneath since it was read is not found, and that is said.
  auto stale = db.OpenRs("Select * From Pub_ParmSet Where Code='Y'");
  // Value was read as 'keep' and is now 'other', so the values known to the recordset fit no row.
  ASSERT_TRUE(db.Execute("Update Pub_ParmSet Set Value='other' Where Code='Y'"));
  ASSERT_TRUE(stale->SetValue("Name", "lost"));
  EXPECT_FALSE(stale->Update());
  EXPECT_FALSE(stale->LastError().isEmpty());
  // The same message is available from the recordset and from the connection, so a caller may ask
  // either.
  EXPECT_EQ(stale->LastError(), db.LastError());
  EXPECT_EQ(scalar("Select Name From Pub_ParmSet Where Code='Y'").toString(), "y");
}

TEST_F(DbTest, EditsThroughViewsAndJoinsGoToTheBaseTable) {
  open(kDeptSchema);
  auto rs = db.OpenRs("Select * From vEmp Where ID=1");
  ASSERT_NE(rs, nullptr);
  EXPECT_EQ(rs->Fields("EmpName")->BaseTable(), "Emp");
  EXPECT_EQ(rs->Fields("EmpName")->BaseColumn(), "Name");
  EXPECT_EQ(rs->Fields("DeptName")->BaseTable(), "Dept");

  ASSERT_TRUE(rs->SetValue("EmpName", "Zhao"));
  ASSERT_TRUE(rs->Update()) << rs->LastError().toStdString();
  // Emp's Name changed and Dept's did not, though both columns have the same name in their tables.
  EXPECT_EQ(scalar("Select Name From Emp Where ID=1").toString(), "Zhao");
  EXPECT_EQ(scalar("Select Name From Dept Where ID=1").toString(), "Sales");

  ASSERT_TRUE(rs->SetValue("DeptName", "Sales East"));
  // Dept's row has to be found although its ID is not among the view's columns.
  ASSERT_TRUE(rs->Update()) << rs->LastError().toStdString();
  EXPECT_EQ(scalar("Select Name From Dept Where ID=1").toString(), "Sales East");

  // One edit may touch one table only; the refusal leaves both as they were.
  ASSERT_TRUE(rs->SetValue("EmpName", "x"));
  ASSERT_TRUE(rs->SetValue("DeptName", "y"));
  EXPECT_FALSE(rs->Update());
  EXPECT_TRUE(rs->LastError().contains("more than one table")) << rs->LastError().toStdString();
  // The refused edit is still pending; without the cancel it would take part in whatever is done
  // next.
  ASSERT_TRUE(rs->CancelUpdate());
  EXPECT_EQ(rs->Value("EmpName").toString(), "Zhao");
  EXPECT_FALSE(rs->Delete());  // which table's row? none is deleted
  EXPECT_EQ(scalar("Select Count(*) From Emp").toInt(), 2);

  // A join written directly; the second table's key is not in the result.
  auto join = db.OpenRs("Select e.*, d.Name AS DName From Emp e Left Join Dept d On d.ID = e.DeptID "
                        "Where e.ID = 2");
  ASSERT_NE(join, nullptr);
  // The result has Emp's ID and DeptID but not Dept's own ID, and the edit still has to reach
  // department 2.
  ASSERT_TRUE(join->SetValue("DName", "Works North"));
  ASSERT_TRUE(join->Update()) << join->LastError().toStdString();
  EXPECT_EQ(scalar("Select Name From Dept Where ID=2").toString(), "Works North");

  // An expression has no table to go to.
  auto expr = db.OpenRs("Select ID, Name || '!' AS Shout From Emp Where ID=1");
  // The assignment itself is accepted; the refusal comes with Update and names the field.
  ASSERT_TRUE(expr->SetValue("Shout", "no"));
  EXPECT_FALSE(expr->Update());
  EXPECT_TRUE(expr->LastError().contains("Shout")) << expr->LastError().toStdString();
}

// Goes through refusals by the table's own rule, by a row that has vanished and by an insert, and
// looks each time at what the recordset keeps afterwards.
TEST_F(DbTest, RefusedWritesAreReportedAndNothingChanges) {
  open(kItemSchema);
  auto rs = db.OpenRs("Select * From Item");
  ASSERT_NE(rs, nullptr);
  ASSERT_TRUE(rs->SetValue("Code", QVariant()));  // NOT NULL column
  EXPECT_FALSE(rs->Update());
  EXPECT_TRUE(rs->LastError().contains("NOT NULL")) << rs->LastError().toStdString();
  EXPECT_FALSE(db.LastError().isEmpty());
  // The edit stays pending until cancelled.
  EXPECT_TRUE(rs->Value("Code").isNull());
  ASSERT_TRUE(rs->CancelUpdate());
  EXPECT_EQ(rs->Value("Code").toString(), "first");

  // Removes the row while the recordset still shows it. Both the edit and the delete must then
  // fail rather than report success for zero rows.
  ASSERT_TRUE(db.Execute("Delete From Item"));
  ASSERT_TRUE(rs->SetValue("Qty", 1));
  EXPECT_FALSE(rs->Update());
  EXPECT_FALSE(rs->LastError().isEmpty());
  ASSERT_TRUE(rs->CancelUpdate());
  EXPECT_FALSE(rs->Delete());

  auto add = db.OpenRs("Select * From Item Where 1=2");
  ASSERT_TRUE(add->AddNew());
  // An assigned Null differs from no assignment: left alone, Code would take its default '' and
  // the insert would succeed.
  ASSERT_TRUE(add->SetValue("Code", QVariant()));
  EXPECT_FALSE(add->Update());
  EXPECT_EQ(scalar("Select Count(*) From Item").toInt(), 0);
  // A failed save on a move drops the edit and still moves, so a loop cannot stick.
  EXPECT_FALSE(add->MoveFirst());
  // The unsaved new row went with the dropped edit, so the recordset is empty again.
  EXPECT_EQ(add->RecordCount(), 0);
}

// Delete must not step ahead by itself. After row 2 is deleted, MoveNext has to land on row 3; if
// Delete had already gone there, the loop would see only 1, 2, 4 and 6.
TEST_F(DbTest, DeleteThenMoveNextVisitsEveryRow) {
  open(R"(
    CREATE TABLE T (ID INTEGER PRIMARY KEY, V INT);
    INSERT INTO T VALUES (1, 1), (2, 2), (3, 3), (4, 4), (5, 5), (6, 6);
  )");
  auto rs = db.OpenRs("Select * From T Order By ID");
  ASSERT_NE(rs, nullptr);
  int visited = 0;
  while (!rs->Eof()) {
    ++visited;
    if (rs->Value("V").toInt() % 2 == 0) {
      ASSERT_TRUE(rs->Delete()) << rs->LastError().toStdString();
    }
    rs->MoveNext();
  }
  EXPECT_EQ(visited, 6);
  EXPECT_EQ(rs->RecordCount(), 3);
  EXPECT_EQ(scalar("Select Group_Concat(ID) From T").toString(), "1,3,5");

  // All of them, the last included.
  rs->MoveFirst();
  // Once the last remaining row is deleted, MoveNext must reach the end, or this loop would not
  // stop.
  while (!rs->Eof()) {
    ASSERT_TRUE(rs->Delete());
    rs->MoveNext();
  }
  EXPECT_EQ(scalar("Select Count(*) From T").toInt(), 0);
  EXPECT_EQ(rs->RecordCount(), 0);

  // Duplicates in a keyless table: one row goes.
  ASSERT_TRUE(MakeDbFile(path, kParmSchema));
  auto parm = db.OpenRs("Select * From Pub_ParmSet Where Code='X'");
  ASSERT_TRUE(parm->Delete());
  // The two X rows are alike in every column, so a delete matched on values alone would take both.
  EXPECT_EQ(scalar("Select Count(*) From Pub_ParmSet Where Code='X'").toInt(), 1);
}

TEST_F(DbTest, AppendChunkBuildsABinaryValue) {
  open(kItemSchema);
  QByteArray file;
  // The cast keeps the low byte, so i = 37 gives 259 - 256 = 3. As 7 is odd, every byte value
  // occurs within 256 steps, zero included, which would cut the data short if it were handled as
  // text.
  for (int i = 0; i < 2600; ++i) file.append(static_cast<char>(i * 7));
  auto rs = db.OpenRs("Select * From Item Where Code='first'");
  ASSERT_NE(rs, nullptr);
  Field* pic = rs->Fields("Pic");
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->Type(), 205);
  // Starts from Null, so the first chunk begins the value instead of extending an old one.
  ASSERT_TRUE(pic->SetValue(QVariant()));
  // The 2600 bytes go in as 1024, 1024 and 552; mid() returns the shorter rest by itself.
  for (int at = 0; at < file.size(); at += 1024) ASSERT_TRUE(pic->AppendChunk(file.mid(at, 1024)));
  // The size already counts the pending chunks, before anything is saved.
  EXPECT_EQ(pic->ActualSize(), 2600);
  ASSERT_TRUE(rs->Update()) << rs->LastError().toStdString();
  EXPECT_EQ(scalar("Select Pic From Item Where Code='first'").toByteArray(), file);
  EXPECT_EQ(scalar("Select typeof(Pic) From Item").toString(), "blob");
}

// Works without the DbTest fixture, on a file below the temporary install's data path. As install
// is declared first, it is destroyed after db.
TEST(ShippedDataTest, ParameterRowIsAddedAndEditedInTheTemplateFile) {
  TempInstall install;
  DataLink db;
  db.DBSource = install.dataPath() + "/tmpqx.sys";
  db.DBPwd = "mqbrel_907188";
  ASSERT_TRUE(db.Open()) << db.LastError().toStdString();
  ASSERT_TRUE(db.IsExistTable("pub_parmset"));

  auto rs = db.OpenRs("Select * From Pub_ParmSet Where 1=2");
  ASSERT_NE(rs, nullptr) << db.LastError().toStdString();
  ASSERT_TRUE(rs->AddNew());
  ASSERT_TRUE(rs->SetValue("Code", "UnitTestParm"));
  ASSERT_TRUE(rs->SetValue("Value", "/home/user/路径"));
  ASSERT_TRUE(rs->Update()) << rs->LastError().toStdString();
  EXPECT_EQ(rs->Value("IsSys").toInt(), 0);  // the file's default, read back

  // The row was saved as UnitTestParm and is asked for in lower case, so finding it relies on the
  // column ignoring case in this file.
  auto edit = db.OpenRs("Select * From Pub_ParmSet Where Code='unittestparm'");
  ASSERT_NE(edit, nullptr);
  // Exactly one row must match, as the edit below changes whichever row is current.
  ASSERT_EQ(edit->RecordCount(), 1);
  ASSERT_TRUE(edit->SetValue("Value", "changed"));
  ASSERT_TRUE(edit->Update()) << edit->LastError().toStdString();
  auto check = db.OpenRs("Select Value From Pub_ParmSet Where Code='UnitTestParm'");
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(check->Value("Value").toString(), "changed");
}
