// The grid definition object: reading GridList/GridDisp, its column list and settings.
#include <QFile>

#include "support/GridFixture.h"

namespace {

// Checks how a clsGridDisp fills itself from the configuration tables: a GridList row gives the
// header values, the GridDisp rows of the same grid type give the columns. A test writes rows,
// runs CreatePage or CreatePageEx, then compares columns, header values and the entries collected
// in errors. CreatePage reads values leniently from the shared configuration database;
// CreatePageEx is handed a database, leaves the header alone and stops at a yes/no it cannot
// convert. gSys.CfgVer must be set before the read, since CreatePage takes TotalFunc by it.
class GridDispObjectTest : public GridTest {};

TEST_F(GridDispObjectTest, CreatePageReadsHeaderAndColumnsInOrder) {
  // Version 6 is needed for the Sum expected below; under version 5 TotalFunc stays empty even
  // when the row holds it.
  gSys.CfgVer = 6;
  addList(12, 0, /*fixRows*/ 2, /*frozen*/ 1, /*wordWrap*/ 1, /*rowHeight*/ 400, "a=b;c=d");
  // Written out of display order: OrderNo decides.
  addCol(12, {.key = "Name", .caption = "姓名", .width = "1500", .dataType = "8",
              .alignment = "4", .format = "''", .isHidden = "0", .orderNo = 2, .sqlNo = 1,
              .totalFunc = "''", .sqlFlag = 1});
  addCol(12, {.key = "Code", .caption = "编码", .width = "800", .dataType = "0",
              .alignment = "1", .format = "''", .isHidden = "-1", .orderNo = 1});
  addCol(12, {.key = "Amount", .caption = "金额", .width = "1200", .dataType = "5",
              .alignment = "7", .format = "'#,##0.00'", .isHidden = "0", .orderNo = 3,
              .totalFunc = "'Sum'"});
  addCol(13, {.key = "Other", .caption = "x", .orderNo = 1});

  clsGridDisp d;
  ASSERT_TRUE(d.CreatePage(12));
  EXPECT_EQ(d.GetFuncList(), "a=b;c=d");
  EXPECT_EQ(d.GetFixRows(), 2);
  EXPECT_EQ(d.GetFrozeCols(), 1);
  // Word wrap and row height belong to the cache loader, not to CreatePage.
  EXPECT_EQ(d.GetWordWrap(), 0);

  ASSERT_EQ(keysOf(d), QStringList({"Code", "Name", "Amount"}));
  const clsGridColPtr code = d.Item(1);
  EXPECT_EQ(code->Caption, "编码");
  EXPECT_EQ(code->Width, 800);
  EXPECT_TRUE(code->Hidden);
  EXPECT_EQ(code->Alignment, 1);
  const clsGridColPtr name = d.Item(2);
  EXPECT_EQ(name->DataType, 8);
  EXPECT_EQ(name->Alignment, 4);
  EXPECT_FALSE(name->Hidden);
  EXPECT_EQ(name->SqlNo, 1);
  EXPECT_EQ(name->SQLFlag, 1);
  const clsGridColPtr amount = d.Item(3);
  EXPECT_EQ(amount->Format, "#,##0.00");
  EXPECT_EQ(amount->DataType, 5);
  EXPECT_EQ(amount->TotalFunc, "Sum");
  // Members no row fills.
  EXPECT_TRUE(amount->name.isEmpty());
  // The row has OrderNo 3, yet the member stays 0: the number sorts the rows and is not copied
  // into the column.
  EXPECT_EQ(amount->OrderNo, 0);
  EXPECT_EQ(amount->FlagC, 0);
  EXPECT_TRUE(errors.empty());
}

TEST_F(GridDispObjectTest, TotalFuncOnlyFromNewerConfigurationFiles) {
  addList(12);
  addCol(12, {.key = "Amount", .caption = "金额", .orderNo = 1, .totalFunc = "'Avg'"});
  gSys.CfgVer = 5;
  // Two objects are needed: a second CreatePage on the same one skips keys it already holds, so
  // Amount would keep its empty TotalFunc.
  clsGridDisp older;
  ASSERT_TRUE(older.CreatePage(12));
  EXPECT_EQ(older.Item(1)->TotalFunc, "");
  gSys.CfgVer = 6;
  clsGridDisp newer;
  ASSERT_TRUE(newer.CreatePage(12));
  EXPECT_EQ(newer.Item(1)->TotalFunc, "Avg");
}

TEST_F(GridDispObjectTest, MissingRowsGiveFalse) {
  addList(12, 0, 3, 2, 0, 0, "f");
  addList(14);
  addCol(14, {.key = "A", .caption = "a", .orderNo = 1});

  clsGridDisp d;
  ASSERT_TRUE(d.CreatePage(14));
  // No GridList row: nothing changes.
  EXPECT_FALSE(d.CreatePage(99));
  EXPECT_EQ(keysOf(d), QStringList({"A"}));
  EXPECT_EQ(d.GetFixRows(), 1);

  // A GridList row without columns: false, but the header values are taken.
  EXPECT_FALSE(d.CreatePage(12));
  // A false result is no rollback: the header now comes from type 12 while the column list is
  // still that of type 14.
  EXPECT_EQ(d.GetFixRows(), 3);
  EXPECT_EQ(d.GetFrozeCols(), 2);
  EXPECT_EQ(d.GetFuncList(), "f");
  EXPECT_EQ(keysOf(d), QStringList({"A"}));
  EXPECT_TRUE(errors.empty());
}

TEST_F(GridDispObjectTest, DuplicateKeyKeepsTheFirstColumnSilently) {
  addList(12);
  addCol(12, {.key = "code", .caption = "second", .orderNo = 2});
  // Inserted second but first by OrderNo, so Code wins over code. Keys are compared without case,
  // and the loser leaves no log entry, unlike in CreatePageEx.
  addCol(12, {.key = "Code", .caption = "first", .orderNo = 1});
  addCol(12, {.key = "Name", .caption = "n", .orderNo = 3});
  clsGridDisp d;
  ASSERT_TRUE(d.CreatePage(12));
  EXPECT_EQ(keysOf(d), QStringList({"Code", "Name"}));
  EXPECT_EQ(d.Item("CODE")->Caption, "first");
  EXPECT_TRUE(errors.empty());
}

TEST_F(GridDispObjectTest, CreatePageAgainAppendsOnlyNewKeys) {
  addList(12);
  addCol(12, {.key = "B", .caption = "b", .orderNo = 2});
  addCol(12, {.key = "C", .caption = "c", .orderNo = 3});
  clsGridDisp d;
  ASSERT_TRUE(d.CreatePage(12));
  // OrderNo 1 would sort this row before B and C, but a repeated CreatePage neither clears nor
  // sorts what the list already holds.
  addCol(12, {.key = "A", .caption = "a", .orderNo = 1});
  ASSERT_TRUE(d.CreatePage(12));
  // The new row goes to the end whatever its OrderNo; nothing is doubled.
  EXPECT_EQ(keysOf(d), QStringList({"B", "C", "A"}));
}

TEST_F(GridDispObjectTest, NumbersAndFlagsAreReadThroughTheirText) {
  // An older file with text columns and without TotalFunc or SQLFlag.
  exec("Drop Table GridDisp");
  exec("Create Table GridDisp (ID INTEGER PRIMARY KEY, GridType TEXT, [Key] TEXT, Caption TEXT, "
       "Width TEXT, DataType TEXT, Alignment TEXT, Format TEXT, IsHidden TEXT, OrderNo INT, "
       "SqlNo TEXT)");
  addList(12);
  struct Case {
    const char* width;
    const char* isHidden;
    int expectWidth;
    bool expectHidden;
  };
  // Width takes the leading number of the text and rounds halves to the even neighbour: 250.5
  // gives 250, 251.5 gives 252, ' 12px' gives 12, and Null or text without a number gives 0. For
  // IsHidden, True and 1 count as true; yes, false, empty text and Null count as false.
  const Case cases[] = {
      {"'250.5'", "'True'", 250, true},   {"'251.5'", "'false'", 252, false},
      {"'abc'", "''", 0, false},          {"' 12px'", "'yes'", 12, false},
      {"NULL", "NULL", 0, false},         {"'1e3'", "'1'", 1000, true},
  };
  int order = 0;
  for (const Case& c : cases) {
    ++order;
    // The first arg replaces both places marked %1, so case 1 becomes key K1 with OrderNo 1 and
    // the columns come back in the order of the array.
    exec(QStringLiteral("Insert Into GridDisp (GridType, [Key], Caption, Width, IsHidden, OrderNo, "
                        "SqlNo) Values ('12', 'K%1', 'c', %2, %3, %1, '')")
             .arg(order)
             .arg(c.width, c.isHidden));
  }
  // With version 6 TotalFunc is wanted although this table lacks it, so the check covers a missing
  // column and not just an old version.
  gSys.CfgVer = 6;
  clsGridDisp d;
  ASSERT_TRUE(d.CreatePage(12));
  ASSERT_EQ(d.Count(), int(std::size(cases)));
  for (int i = 0; i < d.Count(); ++i) {
    SCOPED_TRACE(cases[i].width);
    EXPECT_EQ(d.Item(i + 1)->Width, cases[i].expectWidth);
    EXPECT_EQ(d.Item(i + 1)->Hidden, cases[i].expectHidden);
    EXPECT_EQ(d.Item(i + 1)->SQLFlag, 0);
    EXPECT_EQ(d.Item(i + 1)->TotalFunc, "");
  }
  // Missing columns of a column row pass silently.
  EXPECT_TRUE(errors.empty());
}

TEST_F(GridDispObjectTest, MissingGridListFieldIsLoggedAndSkipped) {
  exec("Drop Table GridList");
  exec("Create Table GridList (GridType INT, SoftID INT, FixRows INT)");
  exec("Insert Into GridList (GridType, SoftID, FixRows) Values (12, 0, 2)");
  addCol(12, {.key = "A", .caption = "a", .orderNo = 1});
  clsGridDisp d;
  // A value no row contains, to show that the missing FrozenCols leaves the old setting instead of
  // resetting it to 0.
  d.SetFrozeCols(3);
  ASSERT_TRUE(d.CreatePage(12));
  EXPECT_EQ(d.GetFixRows(), 2);
  EXPECT_EQ(d.GetFrozeCols(), 3);
  EXPECT_EQ(d.Count(), 1);
  ASSERT_EQ(errors.size(), 2u);  // FuncList and FrozenCols
  // One entry per missing header field, while FixRows and the columns are still taken. A field
  // missing from GridDisp, by contrast, is not logged.
  for (const ErrorRecord& e : errors) {
    EXPECT_EQ(e.source, "clsGridDisp");
    EXPECT_EQ(e.procedure, "CreatePage");
    EXPECT_EQ(e.number, 3265);
  }
}

TEST_F(GridDispObjectTest, UnreadableConfigurationGivesFalseAndALogEntry) {
  exec("Drop Table GridDisp");
  addList(12);
  clsGridDisp d;
  EXPECT_FALSE(d.CreatePage(12));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].procedure, "CreatePage");
  EXPECT_TRUE(errors[0].description.contains("GridDisp")) << errors[0].description.toStdString();

  // Now there is no configuration database at all; the log is emptied before the call so that the
  // entry counted belongs to it.
  gDbSys.reset();
  errors.clear();
  EXPECT_FALSE(d.CreatePage(12));
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(GridDispObjectTest, CreatePageExReadsOnlyColumnsAndStopsOnBadValues) {
  // A second database whose GridDisp has text columns.
  const QString path = install.root() + "/other.sys";
  QFile::copy(install.dataPath() + "/qxcfg.sys", path);
  DataLink db;
  db.DBSource = path;
  ASSERT_TRUE(db.Open());
  ASSERT_TRUE(db.Execute("Drop Table GridDisp"));
  ASSERT_TRUE(db.Execute(
      "Create Table GridDisp (ID INTEGER PRIMARY KEY, GridType INT, [Key] TEXT, Caption TEXT, "
      "Width TEXT, DataType TEXT, Alignment TEXT, Format TEXT, IsHidden TEXT, OrderNo INT, "
      "SqlNo TEXT, SQLFlag TEXT, TotalFunc TEXT)"));
  // Placeholders are filled from the lowest number up: grid goes to %1, key and hidden to %2 and
  // %3, order to %4.
  auto row = [&](int grid, const QString& key, int order, const QString& hidden) {
    ASSERT_TRUE(db.Execute(QStringLiteral("Insert Into GridDisp (GridType, [Key], Caption, Width, "
                                          "DataType, Alignment, Format, IsHidden, OrderNo, SqlNo, "
                                          "SQLFlag, TotalFunc) Values (%1, '%2', 'c', '700', '5', "
                                          "'7', 'f', '%3', %4, '2', '1', 'Sum')")
                               .arg(grid)
                               .arg(key, hidden)
                               .arg(order)));
  };
  row(20, "A", 1, "True");
  row(20, "a", 2, "False");  // duplicate key: logged, left out
  row(20, "B", 3, "0");
  row(21, "X", 1, "0");
  row(21, "Y", 2, "maybe");  // not a yes/no: logged, the read stops
  row(21, "Z", 3, "0");

  gSys.CfgVer = 6;
  clsGridDisp d;
  d.SetFixRows(4);
  ASSERT_TRUE(d.CreatePageEx(&db, 20));
  EXPECT_EQ(keysOf(d), QStringList({"A", "B"}));
  EXPECT_EQ(d.GetFixRows(), 4);  // GridList is not read
  EXPECT_EQ(d.Item("a")->Width, 700);
  EXPECT_EQ(d.Item("a")->SqlNo, 2);
  // The row holds Sum and the version is 6, but CreatePageEx does not fill TotalFunc.
  EXPECT_EQ(d.Item("a")->TotalFunc, "");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].procedure, "CreatePageEx");
  EXPECT_EQ(errors[0].number, 457);

  errors.clear();
  clsGridDisp e;
  // The bad IsHidden in Y ends the read before Z, and X stays in the list although the result is
  // false. CreatePage takes a text such as yes as false and goes on.
  EXPECT_FALSE(e.CreatePageEx(&db, 21));
  EXPECT_EQ(keysOf(e), QStringList({"X"}));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].number, 13);

  EXPECT_FALSE(e.CreatePageEx(&db, 22));  // no rows
}

TEST_F(GridDispObjectTest, ItemByPositionAndKeyAndClear) {
  addList(12, 0, 2);
  addCol(12, {.key = "key", .caption = "k", .width = "900", .orderNo = 1});
  addCol(12, {.key = "Name", .caption = "n", .orderNo = 2});
  clsGridDisp d;
  ASSERT_TRUE(d.CreatePage(12));
  // Item hands out the column itself, not a copy.
  EXPECT_EQ(d.Item("KEY"), d.Item(1));
  d.Item("name")->Caption = "changed";
  EXPECT_EQ(d.Item(2)->Caption, "changed");

  // Positions run from 1 to Count, here 2, so both neighbours of that range must throw.
  for (int bad : {0, 3, -1}) EXPECT_THROW(d.Item(bad), VbError) << bad;
  EXPECT_THROW(d.Item(QStringLiteral("none")), VbError);

  const clsGridColPtr kept = d.Item(1);
  d.Clear();
  EXPECT_EQ(d.Count(), 0);
  // Clear drops the columns and leaves the header values as they were.
  EXPECT_EQ(d.GetFixRows(), 2);
  EXPECT_EQ(kept->Width, 900);  // a column someone holds outlives the list
  EXPECT_THROW(d.Item(1), VbError);
}

TEST_F(GridDispObjectTest, RowHeightAndFixedColumnWidthDefaults) {
  clsGridDisp d;
  EXPECT_EQ(d.Count(), 0);
  EXPECT_EQ(d.GetFixRows(), 0);
  EXPECT_TRUE(d.SearchSqlString.isEmpty());

  // The lower limit works when the height is read: 0 and 200 lie below 270 and come back as 300,
  // 280 passes. The read also stores the corrected value, so it can change what LoadToGrid writes
  // later.
  d.SetRowHeightMin(0);
  EXPECT_EQ(d.GetRowHeightMin(), 300);
  d.SetRowHeightMin(280);
  EXPECT_EQ(d.GetRowHeightMin(), 280);
  d.SetRowHeightMin(200);
  EXPECT_EQ(d.GetRowHeightMin(), 300);  // below 270: 300, and kept
  EXPECT_EQ(d.GetRowHeightMin(), 300);
}

}  // namespace
