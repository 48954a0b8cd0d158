// Loading rows: column matching by key, row numbers, the row-number column's width, paging,
// insert mode, node rows, progress, failed queries, de-duplicated loads, new rows, page label.
#include <QLabel>

#include "support/GridLoadFixture.h"

namespace {

// Gives each test its own grid laid out for grid type 12 before the test body runs, because
// loading puts a field into the column whose key has the same name. The recordsets, the progress
// log and the error list that the tests use come from the base fixture.
class LoadGridTest : public GridLoadTest {
 protected:
  void SetUp() override {
    // The definition must be stored before PrepareGrid runs, since that is where the keyed columns
    // come from; a type without one gets just column 0 and every load would then find nothing to
    // fill.
    defineListGrid();
    mdlGridEx::PrepareGrid(&grid, 12, true, 0);
  }
  FlexGrid grid;
};

TEST_F(LoadGridTest, LoadsMatchingFieldsWithRowNumbers) {
  addRecords(12);
  // Row 3 alone gets a Null, so the test can tell a Null that becomes an empty text from a field
  // that was not loaded.
  dataExec("Update T_Load Set Name=Null Where ID=3");
  mdlGridEx::LoadGridBySQL(&grid, gSys.DB.get(),
                           "Select id, code As code, Name, Amount, Qty, Price From T_Load Order By ID");
  ASSERT_EQ(grid.Rows(), 13);
  QStringList numbers;
  for (int i = 1; i <= 12; ++i) numbers << QString::number(i);
  EXPECT_EQ(column0(grid), numbers);
  EXPECT_EQ(grid.ColWidth(0), 375);
  EXPECT_EQ(grid.TextMatrix(1, grid.ColIndex("Code")), "C1");  // field "code" fills key "Code"
  EXPECT_EQ(grid.TextMatrix(2, grid.ColIndex("ID")), "2");
  EXPECT_EQ(grid.TextMatrix(3, grid.ColIndex("Name")), "");  // Null
  // The cell holds the plain number text: 3 and 1.5, not 3.00 and 1.50, although type 12 gives
  // this column the format 0.00.
  EXPECT_EQ(grid.TextMatrix(2, grid.ColIndex("Amount")), "3");
  EXPECT_EQ(grid.TextMatrix(1, grid.ColIndex("Amount")), "1.5");
  EXPECT_EQ(column(grid, "Remark"), QStringList(12, QString()));  // no such field
  EXPECT_EQ(grid.RowData(1).toInt(), 0);
  EXPECT_FALSE(grid.IsSubtotal(1));
  EXPECT_EQ(progress.calls.first(), "on:开始加载数据");
  EXPECT_EQ(progress.calls.last(), "off");
  EXPECT_TRUE(progress.calls.contains("value:100"));
  EXPECT_TRUE(errors.empty());
}

TEST_F(LoadGridTest, RowNumberColumnWidthFollowsTheRowCount) {
  struct Case {
    int records;
    int width;
  };
  // The width follows the digits of Rows(), header included: 8 records give 9 rows and 250, 9
  // records give 10 rows and 375, 99 records give 100 rows and 500. So 9 and 99 are the first
  // counts at which the next width is due.
  for (const Case c : {Case{8, 250}, Case{9, 375}, Case{99, 500}}) {
    dataExec("Delete From T_Load");
    addRecords(c.records);
    mdlGridEx::LoadGridBySQL(&grid, gSys.DB.get(), "Select * From T_Load");
    EXPECT_EQ(grid.Rows(), c.records + 1);
    EXPECT_EQ(grid.ColWidth(0), c.width) << c.records;
  }
}

TEST_F(LoadGridTest, EmptyResultClearsAndKeepsTheColumnWidth) {
  addRecords(3);
  mdlGridEx::LoadGridBySQL(&grid, gSys.DB.get(), "Select * From T_Load");
  // 777 is not a width the row count would lead to, so finding it afterwards shows that an empty
  // result skips the width step.
  grid.SetColWidth(0, 777);
  // Drops the calls of the first load, so that the list compared below belongs to the empty load
  // alone: on and off with no value in between.
  progress.calls.clear();
  mdlGridEx::LoadGridBySQL(&grid, gSys.DB.get(), "Select * From T_Load Where ID>100");
  EXPECT_EQ(grid.Rows(), 1);
  EXPECT_EQ(grid.ColWidth(0), 777);
  EXPECT_FALSE(progress.on);
  EXPECT_EQ(progress.calls, QStringList({"on:开始加载数据", "off"}));
}

TEST_F(LoadGridTest, LoadingWithoutClearAppendsAndNumbersOn) {
  addRecords(3);
  mdlGridEx::LoadGridBySQL(&grid, gSys.DB.get(), "Select * From T_Load Order By ID");
  // The false turns clearing off. Numbering continues from the rows already there, so the second
  // three records become 4 to 6.
  mdlGridEx::LoadGridBySQL(&grid, gSys.DB.get(), "Select * From T_Load Order By ID", false);
  EXPECT_EQ(column0(grid), QStringList({"1", "2", "3", "4", "5", "6"}));
  EXPECT_EQ(column(grid, "Code"), QStringList({"C1", "C2", "C3", "C1", "C2", "C3"}));
}

TEST_F(LoadGridTest, NodeRowsAreOutlineNodesWithoutProgress) {
  addRecords(3);
  // The last argument asks for node rows, and the 1 before it is expected back as the outline
  // level of each row.
  mdlGridEx::LoadGridBySQL(&grid, gSys.DB.get(), "Select * From T_Load", true, 1, true);
  ASSERT_EQ(grid.Rows(), 4);
  for (int r = 1; r < 4; ++r) {
    EXPECT_TRUE(grid.IsSubtotal(r));
    EXPECT_EQ(grid.RowOutlineLevel(r), 1);
  }
  EXPECT_TRUE(progress.calls.isEmpty());
}

TEST_F(LoadGridTest, PageLoadsFromTheFirstRecordOfThePageToTheEnd) {
  addRecords(12);
  RecordsetPtr rs = open("Select * From T_Load Order By ID");
  // Page 2 with 5 records a page starts at record (2-1)*5+1 = 6. The page size sets just the
  // starting point here: reading goes on through record 12 and leaves the recordset at its end.
  EXPECT_TRUE(mdlGridEx::LoadGridByRs(&grid, rs.get(), true, 0, false, 0, 2, 5));
  EXPECT_EQ(column(grid, "ID"), QStringList({"6", "7", "8", "9", "10", "11", "12"}));
  EXPECT_TRUE(rs->Eof());
  EXPECT_TRUE(errors.empty());
}

// A page that does not exist must not load the whole recordset as if it were that page.
TEST_F(LoadGridTest, UnreachablePageFailsAndLoadsNothing) {
  addRecords(12);
  // 12 records at 5 a page make 3 pages, so 4 is the first page past the end, while 0 and -1 lie
  // before the first.
  for (const int page : {0, 4, -1}) {
    errors.clear();
    progress.calls.clear();
    RecordsetPtr rs = open("Select * From T_Load Order By ID");
    EXPECT_FALSE(mdlGridEx::LoadGridByRs(&grid, rs.get(), true, 0, false, 0, page, 5)) << page;
    EXPECT_EQ(grid.Rows(), 1) << page;
    ASSERT_EQ(errors.size(), 1u) << page;
    EXPECT_EQ(errors[0].procedure, "LoadGridByRs");
    // Progress has to be switched off on the failing path too, or the display would stay on after
    // the error.
    EXPECT_EQ(progress.calls.last(), "off");
  }
}

TEST_F(LoadGridTest, InsertModePutsRowsBelowTheCurrentRow) {
  addRecords(3);
  mdlGridEx::LoadGridBySQL(&grid, gSys.DB.get(), "Select * From T_Load Order By ID");
  // Refills the table with IDs 10 and 11 while the grid still shows 1 to 3, so inserted and old
  // rows can be told apart.
  dataExec("Delete From T_Load");
  addRecords(2, 10);
  grid.SetRow(1);
  RecordsetPtr rs = open("Select * From T_Load Order By ID");
  // Without clearing, a row number above 0 selects insertion below that row. From row 1, IDs 10
  // and 11 land in rows 2 and 3, and the old IDs 2 and 3 move down to rows 4 and 5.
  mdlGridEx::LoadGridByRs(&grid, rs.get(), false, 0, false, grid.Row());
  EXPECT_EQ(column(grid, "ID"), QStringList({"1", "10", "11", "2", "3"}));
  // The current row ends on the last inserted one, so a further insertion at grid.Row() would
  // continue below it.
  EXPECT_EQ(grid.Row(), 3);
  // Insertion shifts existing rows, so the numbers are rewritten from top to bottom once the rows
  // are in place.
  mdlGridEx::NumberGridRows(&grid);
  EXPECT_EQ(column0(grid), QStringList({"1", "2", "3", "4", "5"}));
}

TEST_F(LoadGridTest, FailedQueryIsLoggedAndLeavesNoStaleRows) {
  addRecords(3);
  mdlGridEx::LoadGridBySQL(&grid, gSys.DB.get(), "Select * From T_Load");
  ASSERT_EQ(grid.Rows(), 4);

  // Appending: nothing to append, the rows stay.
  mdlGridEx::LoadGridBySQL(&grid, gSys.DB.get(), "Select NoField From T_Load", false);
  EXPECT_EQ(grid.Rows(), 4);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].source, "mdlGridEx");
  EXPECT_EQ(errors[0].procedure, "LoadGridBySQL");
  EXPECT_EQ(errors[0].context, "[数据库应该升级]Select NoField From T_Load");
  EXPECT_FALSE(errors[0].description.isEmpty());

  // Replacing: the old rows must not pass for the result of the failed query.
  mdlGridEx::LoadGridBySQL(&grid, gSys.DB.get(), "Select * From NoTable");
  EXPECT_EQ(grid.Rows(), 1);
  EXPECT_EQ(grid.Cols(), 7);  // columns and headers stay
  EXPECT_EQ(grid.TextMatrix(0, 2), "编号");
  // The list was not cleared in between: one entry from the appending query and one from this one.
  EXPECT_EQ(errors.size(), 2u);
}

TEST_F(LoadGridTest, DistinctLoadKeepsOneRowPerFirstColumnValue) {
  FlexGrid g;
  g.SetCols(3);
  g.SetFixedRows(1);
  g.SetColKey(1, "Grp");
  g.SetColKey(2, "Code");
  dataExec("Insert Into T_Load (ID, Code, Grp) Values (1, 'x', 'A')");
  dataExec("Insert Into T_Load (ID, Code, Grp) Values (2, 'y', 'B')");
  // Repeats group A from ID 1. The first record of a group wins, so this row is dropped and its
  // Code z does not replace x.
  dataExec("Insert Into T_Load (ID, Code, Grp) Values (3, 'z', 'A')");
  RecordsetPtr rs = open("Select * From T_Load Order By ID");
  mdlGridEx::LoadGridByRsEx(&g, rs.get(), true);
  ASSERT_EQ(g.Rows(), 3);
  EXPECT_EQ(column(g, "Grp"), QStringList({"A", "B"}));
  EXPECT_EQ(column(g, "Code"), QStringList({"x", "y"}));
  EXPECT_EQ(column0(g), QStringList({"1", "2"}));  // the row index itself
  // The recordset is back on its first record after the load, so a caller can read it again
  // without moving it.
  EXPECT_FALSE(rs->Eof());
  EXPECT_EQ(rs->Value("ID").toInt(), 1);
}

TEST_F(LoadGridTest, NewGridRowPositions) {
  FlexGrid g;
  g.SetCols(3);
  g.SetFixedRows(1);
  g.SetRows(1);
  EXPECT_EQ(mdlGridEx::NewGridRow(nullptr, true), 0);

  // No data rows: the first data row.
  EXPECT_EQ(mdlGridEx::NewGridRow(&g, true), 1);
  g.SetTextMatrix(1, 1, "a");
  EXPECT_EQ(mdlGridEx::NewGridRow(&g, true), 2);  // below the last: appended
  g.SetTextMatrix(2, 1, "b");
  g.SetRow(2);
  // With false the new row takes index 2 itself and the old row 2, holding b, moves to 3.
  EXPECT_EQ(mdlGridEx::NewGridRow(&g, false), 2);  // above the current row
  EXPECT_EQ(g.TextMatrix(3, 1), "b");
  EXPECT_EQ(g.Row(), 2);

  // Current row in the header and a marked leading row: the new row goes below it.
  g.SetCell(flexcpBackColor, 1, 1, flexSysColorInfoBackground);
  g.SetRow(0);
  // Row 1 carries the info background colour, so the new row goes to 2 and not to the first data
  // row. The grid now holds the header, a, two blank rows and b, which makes 5 rows.
  EXPECT_EQ(mdlGridEx::NewGridRow(&g, true), 2);
  EXPECT_EQ(g.TextMatrix(1, 1), "a");
  EXPECT_EQ(g.Rows(), 5);
}

TEST_F(LoadGridTest, NewGridRowTakesTheCurrentRowsHeight) {
  FlexGrid g;
  g.SetCols(2);
  g.SetRows(3);
  g.SetFixedRows(1);
  g.SetRowHeight(1, 600);
  g.SetRow(1);
  const int r = mdlGridEx::NewGridRow(&g, true);
  EXPECT_EQ(g.RowHeight(r), 600);
}

TEST_F(LoadGridTest, PageInfo) {
  struct Case {
    int records, pageSize, page, pageCount;
    QString text;
  };
  // The page count rounds up: 95 records at 20 a page give 5, 21 at 10 give 3, and exactly 100 at
  // 20 give 5 with no extra page. No records give 0 pages, while the page shown stays the one
  // passed in.
  const Case cases[] = {
      {95, 20, 2, 5, "当前页[2]共[5]页：共[95]条记录"},
      {100, 20, 1, 5, "当前页[1]共[5]页：共[100]条记录"},
      {0, 20, 1, 0, "当前页[1]共[0]页：共[0]条记录"},
      {21, 10, 3, 3, "当前页[3]共[3]页：共[21]条记录"},
  };
  for (const Case& c : cases) {
    dataExec("Delete From T_Load");
    addRecords(c.records);
    RecordsetPtr rs = open("Select * From T_Load");
    QLabel label;
    // No case expects -7, so a count left unwritten would be noticed, also for the empty table
    // where 0 is expected.
    qint32 pageCount = -7;
    mdlGridEx::ShowPageInfo(rs.get(), c.pageSize, pageCount, c.page, &label);
    EXPECT_EQ(pageCount, c.pageCount) << c.records;
    EXPECT_EQ(label.text(), c.text);
  }
}

}  // namespace
