// Sub-total and total rows: grouped loads, paging, ratio columns, the totals grid under a
// list, and refreshing a total row.
#include "support/GridLoadFixture.h"
#include "support/PgFixture.h"

namespace {

// A page of a paged list shows what the same page of the whole list shows, row numbers
// included, whether its window is read forwards, from the list's end (on a server) or found
// kept; visited from the last page to the first and back, with pages as small as a few rows.
void ExpectPagesShowWhatTheWholeListShows(DataLink& db) {
  // The result of this drop is ignored because the table may not exist yet. It is needed all the
  // same: a failed assertion leaves the function before the drop at the end, and the table would
  // still be there for the next run.
  db.Execute(QStringLiteral("Drop Table T_Page"));
  ASSERT_TRUE(db.Execute(QStringLiteral("Create Table T_Page (ID INT, Name VARCHAR(50), Amount FLOAT, Qty INT)")))
      << db.LastError().toStdString();
  // Every seventh record has a null Name and Amount, and the names repeat after 40 records, so 3,
  // 43 and 83 are all N3.
  for (int id = 1; id <= 250; ++id) {
    const QString sql = id % 7 == 0 ? QStringLiteral("Insert Into T_Page (ID, Qty) Values (%1, %1)").arg(id)
                                    : QStringLiteral("Insert Into T_Page (ID, Name, Amount, Qty) "
                                                     "Values (%1, 'N%2', %3, %1)")
                                          .arg(id)
                                          .arg(id % 40)
                                          .arg(id * 1.5);
    ASSERT_TRUE(db.Execute(sql)) << db.LastError().toStdString();
  }
  // The ID at the end of the order settles ties between equal or null names. Without it two
  // queries could return tied records in a different order, and the pages would not be comparable.
  const QString sql = QStringLiteral("Select * From T_Page Order By Name Desc, ID");
  auto gridOf = [](Recordset* rs, int page, int size) {
    FlexGrid g;
    g.SetCols(5);
    g.SetFixedRows(1);
    g.SetColKey(1, "ID");
    g.SetColKey(2, "Name");
    g.SetColKey(3, "Amount");
    g.SetColKey(4, "Qty");
    // EXPECT is used here since an ASSERT returns without a value, which does not compile in a
    // lambda that returns rows.
    EXPECT_EQ(mdlGridEx::LoadGridByRsSum(&g, rs, false, false, true, 0, page, size), QVariant(true));
    QList<QStringList> rows;
    for (int r = 0; r < g.Rows(); ++r) rows << g.RowTexts(r);
    return rows;
  };
  for (const int size : {7, 100}) {
    RecordsetPtr paged = db.OpenRsPaged(sql, size);
    ASSERT_TRUE(paged) << db.LastError().toStdString();
    // Rounded up so that the short last page counts: 250 records give 36 pages of 7, the last
    // holding 5, or 3 pages of 100, the last holding 50.
    const int pages = (250 + size - 1) / size;
    for (int k = 1; k <= 2 * pages; ++k) {
      // The first half of k counts down and the second up: with 3 pages the visits are 3, 2, 1, 1,
      // 2, 3. The paged recordset stays open throughout, so later visits may meet windows already
      // read, while the whole list is opened anew for each page.
      const int page = k <= pages ? pages + 1 - k : k - pages;
      RecordsetPtr whole = db.OpenRs(sql);
      ASSERT_TRUE(whole) << db.LastError().toStdString();
      ASSERT_EQ(gridOf(paged.get(), page, size), gridOf(whole.get(), page, size)) << size << "/" << page;
    }
  }
  db.Execute(QStringLiteral("Drop Table T_Page"));
}


class GridTotalsTest : public GridLoadTest {
 protected:
  // Grid type 20: Grp, Name, Amount (double), Qty (long), Price (double), Extra (double, no
  // field of T_Load).
  void SetUp() override {
    addList(20);
    addCol(20, {.key = "Grp", .caption = "g", .orderNo = 1});
    addCol(20, {.key = "Name", .caption = "n", .orderNo = 2});
    addCol(20, {.key = "Amount", .caption = "a", .dataType = "5", .orderNo = 3});
    addCol(20, {.key = "Qty", .caption = "q", .dataType = "3", .orderNo = 4});
    addCol(20, {.key = "Price", .caption = "p", .dataType = "5", .orderNo = 5});
    addCol(20, {.key = "Extra", .caption = "e", .dataType = "5", .orderNo = 6});
  }
  void prepare(FlexGrid& g, int type = 20) { mdlGridEx::PrepareGrid(&g, type, true, 0); }
  // IDs start at 1 on every call and the amounts follow from them: the third group name gives ID
  // 3, Name N3, Amount 30, Qty 3 and Price 10.
  void addGrouped(const QStringList& groups) {
    int id = 1;
    for (const QString& grp : groups) {
      dataExec(QStringLiteral("Insert Into T_Load (ID, Grp, Name, Amount, Qty, Price) Values "
                              "(%1, '%2', 'N%1', %3, %1, 10)")
                   .arg(id)
                   .arg(grp)
                   .arg(id * 10));
      ++id;
    }
  }
};

TEST_F(GridTotalsTest, SubTotalsAfterEachGroupAndTotalOfSubTotals) {
  addGrouped({"A", "A", "B"});
  FlexGrid g;
  prepare(g);
  RecordsetPtr rs = open("Select * From T_Load Order By ID");
  const QVariant r = mdlGridEx::LoadGridByRsSum(&g, rs.get(), true, true, true, 0, 0, 0);
  EXPECT_EQ(r, QVariant(true));
  // The seven rows are the header, three records, two sub-totals and the total. In column 0 the
  // first sub-total takes number 3 and B goes on with 4, while the closing sub-total and the total
  // stay blank.
  ASSERT_EQ(g.Rows(), 7);
  EXPECT_EQ(column0(g), QStringList({"1", "2", "3", "4", "", ""}));
  EXPECT_EQ(column(g, "Grp"), QStringList({"A", "A", "小计：", "B", "小计：", "合计："}));
  // The total of 60 is the records' 10 + 20 + 30; adding the sub-total rows as well would give
  // 120.
  EXPECT_EQ(column(g, "Amount"), QStringList({"10", "20", "30", "30", "30", "60"}));
  EXPECT_EQ(column(g, "Qty"), QStringList({"1", "2", "3", "3", "3", "6"}));
  EXPECT_EQ(column(g, "Extra"), QStringList(6, QString()));  // summable but no field
  EXPECT_EQ(g.RowData(3).toInt(), 1);
  EXPECT_EQ(g.RowData(5).toInt(), 1);
  EXPECT_EQ(g.RowData(4).toInt(), 0);
  EXPECT_EQ(g.MergeCells(), flexMergeFixedOnly);
}

TEST_F(GridTotalsTest, GroupsFollowTheRecordOrder) {
  addGrouped({"A", "B", "A"});
  FlexGrid g;
  prepare(g);
  RecordsetPtr rs = open("Select * From T_Load Order By ID");
  mdlGridEx::LoadGridByRsSum(&g, rs.get(), true, false, true, 1, 0, 0);
  // A group ends when the value changes from one record to the next, so A, B, A makes three groups
  // and the second A is not joined to the first. A caller that wants one sub-total per value has
  // to sort the recordset by it.
  EXPECT_EQ(column(g, "Grp"), QStringList({"A", "小计：", "B", "小计：", "A", "小计："}));
  EXPECT_EQ(g.MergeCells(), flexMergeRestrictColumns);
}

TEST_F(GridTotalsTest, TotalWithoutSubTotalsAndEmptyLoads) {
  addGrouped({"A", "B"});
  FlexGrid g;
  prepare(g);
  RecordsetPtr rs = open("Select * From T_Load Order By ID");
  EXPECT_EQ(mdlGridEx::LoadGridByRsSum(&g, rs.get(), false, true, true, 0, 0, 0), QVariant(true));
  EXPECT_EQ(column(g, "Grp"), QStringList({"A", "B", "合计："}));
  EXPECT_EQ(column(g, "Amount"), QStringList({"10", "20", "30"}));
  EXPECT_EQ(g.TextMatrix(3, 0), "");

  RecordsetPtr empty = open("Select * From T_Load Where ID>99");
  // The grid still holds four rows from the first load. With clearing on, an empty recordset takes
  // them down to the header, adds neither sub-total nor total though both are asked for, and
  // returns an invalid QVariant instead of true.
  const QVariant r = mdlGridEx::LoadGridByRsSum(&g, empty.get(), true, true, true, 0, 0, 0);
  EXPECT_FALSE(r.isValid());
  EXPECT_EQ(g.Rows(), 1);
}

TEST_F(GridTotalsTest, PagingLoadsOnePage) {
  for (int i = 1; i <= 35; ++i)
    dataExec(QStringLiteral("Insert Into T_Load (ID, Grp) Values (%1, 'G')").arg(i));
  struct Case {
    int page, size, first, last;
  };
  // Page 3 of 10 starts after 20 records, page 4 holds just the remaining 5, and a size of 1 skips
  // two records and then loads all the rest, 3 to 35.
  for (const Case c : {Case{3, 10, 21, 30}, Case{4, 10, 31, 35}, Case{3, 1, 3, 35}}) {
    FlexGrid g;
    g.SetCols(2);
    g.SetFixedRows(1);
    g.SetColKey(1, "ID");
    RecordsetPtr rs = open("Select * From T_Load Order By ID");
    mdlGridEx::LoadGridByRsSum(&g, rs.get(), false, false, true, 0, c.page, c.size);
    EXPECT_EQ(g.Rows() - 1, c.last - c.first + 1) << c.page << "/" << c.size;
    EXPECT_EQ(g.TextMatrix(1, 1), QString::number(c.first));
    EXPECT_EQ(g.TextMatrix(g.Rows() - 1, 1), QString::number(c.last));
  }
}

// A cell written after a page came belongs to its row alone (the page's rows share their
// storage), and the next page shows its own texts, not the edit.
TEST_F(GridTotalsTest, AnEditedCellStaysInItsRowAcrossPages) {
  for (int i = 1; i <= 700; ++i)
    dataExec(QStringLiteral("Insert Into T_Load (ID, Grp, Name) Values (%1, 'G', '%2')")
                 .arg(i)
                 .arg(QStringLiteral("名%1").arg(i).leftJustified(40, QChar('x'))));
  FlexGrid g;
  g.SetCols(3);
  g.SetFixedRows(1);
  g.SetColKey(1, "ID");
  g.SetColKey(2, "Name");
  auto name = [](int id) { return QStringLiteral("名%1").arg(id).leftJustified(40, QChar('x')); };
  // Page 1 comes round again at the end to show that the edit made on the first visit is gone
  // after a reload.
  for (const int page : {1, 2, 3, 1}) {
    RecordsetPtr rs = open("Select * From T_Load Order By ID");
    mdlGridEx::LoadGridByRsSum(&g, rs.get(), false, false, true, 0, page, 300);
    const int first = (page - 1) * 300 + 1, count = page == 3 ? 100 : 300;
    ASSERT_EQ(g.Rows() - 1, count) << page;
    g.SetTextMatrix(2, 2, "edited");
    for (int r = 1; r <= count; ++r) {
      const int id = first + r - 1;
      // Column 0 restarts at 1 on each page while the ID runs on, so row 1 of page 2 reads 1 and
      // 301. Page 3 starts at ID 601 and has 100 rows.
      ASSERT_EQ(g.RowTexts(r), (QStringList{QString::number(r), QString::number(id), r == 2 ? "edited" : name(id)}))
          << page << "," << r;
    }
  }
}

// A page of a paged list is read from the window that holds it: nothing after the page is
// fetched (here the table is gone, so any further fetch would fail and be recorded).
TEST_F(GridTotalsTest, PageOfAPagedListFetchesNothingBeyondIt) {
  for (int i = 1; i <= 250; ++i)
    dataExec(QStringLiteral("Insert Into T_Load (ID, Grp) Values (%1, 'G')").arg(i));
  for (const int page : {1, 2}) {
    RecordsetPtr rs = gSys.DB->OpenRsPaged(QStringLiteral("Select * From T_Load Order By ID"), 100);
    ASSERT_TRUE(rs) << gSys.DB->LastError().toStdString();
    if (page == 2) ASSERT_TRUE(rs->SetAbsolutePage(2));  // its window read while the table is there
    dataExec(QStringLiteral("Create Table T_Keep As Select * From T_Load"));
    dataExec(QStringLiteral("Drop Table T_Load"));
    FlexGrid g;
    g.SetCols(2);
    g.SetFixedRows(1);
    g.SetColKey(1, "ID");
    EXPECT_EQ(mdlGridEx::LoadGridByRsSum(&g, rs.get(), false, false, true, 0, page, 100), QVariant(true));
    ASSERT_EQ(g.Rows() - 1, 100) << page;
    EXPECT_EQ(g.TextMatrix(1, 1), QString::number(page * 100 - 99));
    EXPECT_EQ(g.TextMatrix(100, 1), QString::number(page * 100));
    // The right rows alone would not rule out a failed fetch past the page, so the recordset's
    // error number is checked too.
    EXPECT_EQ(rs->LastErrorNumber(), 0) << rs->LastError().toStdString();
    // The second pass opens T_Load again, so the table is rebuilt from the copy, and T_Keep is
    // dropped so that its name is free for the next Create.
    dataExec(QStringLiteral("Create Table T_Load As Select * From T_Keep"));
    dataExec(QStringLiteral("Drop Table T_Keep"));
  }
}

TEST_F(GridTotalsTest, PagesOfAPagedListShowWhatTheWholeListShows) {
  ExpectPagesShowWhatTheWholeListShows(*gSys.DB);
}

class GridPagesPgTest : public PgTest {};

TEST_F(GridPagesPgTest, PagesOfAPagedListShowWhatTheWholeListShows) { ExpectPagesShowWhatTheWholeListShows(db); }

TEST_F(GridTotalsTest, RatioColumnsRecomputedFromTheTotals) {
  dataExec("Create Table T_Ratio (Name VARCHAR(10), PreAmount FLOAT, IncAmount FLOAT, "
           "PerAmount FLOAT, SumLR FLOAT, SumRealPrice FLOAT, PerSumLR FLOAT)");
  addList(21);
  int order = 1;
  // Members of a braced initializer are evaluated from left to right, so the dataType test sees
  // order before order++ raises it: Name gets type 8 and the other keys type 5.
  for (const char* k : {"Name", "PreAmount", "IncAmount", "PerAmount", "SumLR", "SumRealPrice", "PerSumLR"})
    addCol(21, {.key = k, .caption = k, .dataType = order == 1 ? "8" : "5", .orderNo = order++});
  struct Case {
    QString rowA, rowB;  // PreAmount, IncAmount, PerAmount, SumLR, SumRealPrice, PerSumLR
    QString perAmount, perSumLR;
  };
  // The first case totals 50 of 200, or 25 percent, and 10 of 100, or 10 percent; the stored
  // ratios, which add up to 3 and 15, are not used. With divisors of 0, PerAmount becomes 100,
  // whereas PerSumLR keeps its plain sum of 7 + 8 = 15.
  const Case cases[] = {
      {"100, 20, 1, 5, 50, 7", "100, 30, 2, 5, 50, 8", "25", "10"},
      {"0, 20, 1, 5, 0, 7", "0, 30, 2, 5, 0, 8", "100", "15"},  // divisors 0
  };
  for (const Case& c : cases) {
    dataExec("Delete From T_Ratio");
    const QString insert = "Insert Into T_Ratio (Name, PreAmount, IncAmount, PerAmount, SumLR, "
                           "SumRealPrice, PerSumLR) Values ";
    dataExec(insert + "('a', " + c.rowA + ")");
    dataExec(insert + "('b', " + c.rowB + ")");
    FlexGrid g;
    prepare(g, 21);
    RecordsetPtr rs = open("Select * From T_Ratio Order By Name");
    EXPECT_EQ(mdlGridEx::LoadGridByRsSum(&g, rs.get(), false, true, true, 0, 0, 0), QVariant(true));
    EXPECT_EQ(g.TextMatrix(3, g.ColIndex("PerAmount")), c.perAmount);
    EXPECT_EQ(g.TextMatrix(3, g.ColIndex("PerSumLR")), c.perSumLR);
  }
}

TEST_F(GridTotalsTest, SubTotalRowsHoldPlainSumsOfRatioColumns) {
  dataExec("Create Table T_Ratio (Name VARCHAR(10), PreAmount FLOAT, IncAmount FLOAT, "
           "PerAmount FLOAT)");
  addList(22);
  int order = 1;
  for (const char* k : {"Name", "PreAmount", "IncAmount", "PerAmount"})
    addCol(22, {.key = k, .caption = k, .dataType = order == 1 ? "8" : "5", .orderNo = order++});
  dataExec("Insert Into T_Ratio Values ('a', 100, 10, 10)");
  dataExec("Insert Into T_Ratio Values ('a', 100, 30, 30)");
  dataExec("Insert Into T_Ratio Values ('b', 0, 5, 100)");
  FlexGrid g;
  prepare(g, 22);
  RecordsetPtr rs = open("Select * From T_Ratio Order By Name, IncAmount");
  // For group a the sub-total shows 10 + 30 = 40, although 40 of 200 would be 20 percent.
  mdlGridEx::LoadGridByRsSum(&g, rs.get(), true, true, true, 0, 0, 0);
  EXPECT_EQ(column(g, "Name"), QStringList({"a", "a", "小计：", "b", "小计：", "合计："}));
  // Only the total row is recomputed: 45 of 200 is 22.5 percent.
  EXPECT_EQ(column(g, "PerAmount"), QStringList({"10", "30", "40", "100", "100", "22.5"}));
}

TEST_F(GridTotalsTest, TotalFuncIsNotConsultedEveryTotalIsASum) {
  gSys.CfgVer = 6;  // older configuration files carry no TotalFunc
  exec("Update GridDisp Set TotalFunc='Avg' Where GridType=20 And [Key] In ('Price', 'Qty')");
  addGrouped({"A", "A", "B"});
  dataExec("Update T_Load Set Price = ID * 4");
  FlexGrid g;
  prepare(g);
  RecordsetPtr rs = open("Select * From T_Load Order By ID");
  mdlGridEx::LoadGridByRsSum(&g, rs.get(), true, true, true, 0, 0, 0);
  // Sums and averages differ for these records: Price 4, 8, 12 adds up to 24 but averages 8, and
  // Qty adds up to 6 but averages 2. The totals 24 and 6 therefore show that 'Avg' had no effect.
  EXPECT_EQ(column(g, "Price"), QStringList({"4", "8", "12", "12", "12", "24"}));
  EXPECT_EQ(column(g, "Qty"), QStringList({"1", "2", "3", "3", "3", "6"}));

  FlexGrid list, totals;
  prepare(list);
  mdlGridEx::PrepareGrid(&totals, 20, false, 0);
  RecordsetPtr again = open("Select * From T_Load Order By ID");
  ASSERT_TRUE(mdlGridEx::LoadGridByRs(&list, again.get()));
  // The list must be loaded before this call, because the totals are taken from its cells. Price
  // gets 0 here, though LoadGridByRsSum totals it at 24.
  mdlGridEx::AddGridTotalRow(&list, &totals);
  EXPECT_EQ(totals.TextMatrix(0, totals.ColIndex("Qty")), "6");
  EXPECT_EQ(totals.TextMatrix(0, totals.ColIndex("Price")), "0");  // a price key: no total
}

// Sums of fractions, and rows already in the grid (no clearing) counting in the first group
// and in the total.
TEST_F(GridTotalsTest, SumsComeFromTheRecordValuesAndEarlierRows) {
  addGrouped({"A", "A"});
  dataExec("Update T_Load Set Amount = 0.1 Where ID = 1");
  dataExec("Update T_Load Set Amount = 0.2 Where ID = 2");
  FlexGrid g;
  prepare(g);
  g.SetRows(2);
  g.SetTextMatrix(1, g.ColIndex("Grp"), "A");
  g.SetTextMatrix(1, g.ColIndex("Amount"), "5");
  g.SetTextMatrix(1, g.ColIndex("Qty"), "7");
  RecordsetPtr rs = open("Select * From T_Load Order By ID");
  // The fifth argument is false, so the hand-written row stays as row 1. Its Grp equals that of
  // the first record, so no sub-total comes between them and it counts once in each sum: 5 + 0.1 +
  // 0.2 = 5.3.
  EXPECT_EQ(mdlGridEx::LoadGridByRsSum(&g, rs.get(), true, true, false, 0, 0, 0), QVariant(true));
  EXPECT_EQ(column(g, "Grp"), QStringList({"A", "A", "A", "小计：", "合计："}));
  EXPECT_EQ(column(g, "Amount"), QStringList({"5", "0.1", "0.2", "5.3", "5.3"}));
  EXPECT_EQ(column(g, "Qty"), QStringList({"7", "1", "2", "10", "10"}));
}

// A list grid of the shape the record windows use, filled by hand.
class TotalRowTest : public GridTotalsTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first because it registers grid type 20, and StockIO has to be
    // added before the grids are prepared, since their columns are set up from that list.
    GridTotalsTest::SetUp();
    addCol(20, {.key = "StockIO", .caption = "io", .dataType = "3", .orderNo = 7});
    prepare(list);
    mdlGridEx::PrepareGrid(&totals, 20, false, 0);
  }
  void addRow(const QString& grp, const QString& amount, const QString& price, const QString& io,
              int level = 0) {
    const int r = list.Rows();
    list.SetRows(r + 1);
    list.SetTextMatrix(r, list.ColIndex("Grp"), grp);
    list.SetTextMatrix(r, list.ColIndex("Amount"), amount);
    list.SetTextMatrix(r, list.ColIndex("Price"), price);
    list.SetTextMatrix(r, list.ColIndex("StockIO"), io);
    list.SetRowOutlineLevel(r, level);
  }
  FlexGrid list, totals;
};

TEST_F(TotalRowTest, TotalsGridWeighsStockDirectionAndSkipsPricesAndChildRows) {
  addRow("a", "100", "5", "1");
  addRow("b", "30", "5", "-1");
  addRow("c", "999", "5", "1", 1);
  // StockIO acts as the sign of the amount: 100 - 30 = 70. The third row has outline level 1, so
  // its 999 is left out. Price and Name get no total and read 0.
  mdlGridEx::AddGridTotalRow(&list, &totals);
  EXPECT_EQ(totals.TextMatrix(0, totals.ColIndex("Grp")), "合计：");
  EXPECT_EQ(totals.TextMatrix(0, totals.ColIndex("Amount")), "70");
  EXPECT_EQ(totals.TextMatrix(0, totals.ColIndex("Price")), "0");
  EXPECT_EQ(totals.TextMatrix(0, totals.ColIndex("Name")), "0");
  EXPECT_EQ(totals.ColWidth(0), list.ColWidth(0));
  mdlGridEx::AddGridTotalRow(&list, &totals);  // again: the same totals
  EXPECT_EQ(totals.TextMatrix(0, totals.ColIndex("Amount")), "70");
}

TEST_F(TotalRowTest, RefreshRewritesTheExistingTotalRow) {
  mdlGridEx::RefreshGridTotalRow(&list);  // only header rows: nothing
  EXPECT_EQ(list.Rows(), 1);
  addRow("a", "1", "5", "");
  addRow("b", "2", "5", "");
  mdlGridEx::RefreshGridTotalRow(&list);
  ASSERT_EQ(list.Rows(), 4);
  EXPECT_EQ(column(list, "Amount").last(), "3");
  EXPECT_EQ(column(list, "Price").last(), "");  // price columns get no total
  // Only 1 and 10 may count: had the old total of 3 been summed as a data row, the result would be
  // 14 instead of 11.
  list.SetTextMatrix(2, list.ColIndex("Amount"), "10");
  mdlGridEx::RefreshGridTotalRow(&list);
  EXPECT_EQ(list.Rows(), 4);
  EXPECT_EQ(column(list, "Amount").last(), "11");
  EXPECT_EQ(column(list, "Grp").last(), "合计：");
  EXPECT_TRUE(list.IsSubtotal(3));
}

TEST_F(TotalRowTest, TotalRowExNeverOverwritesADataRow) {
  addRow("a", "1", "5", "");
  addRow("b", "2", "5", "");
  mdlGridEx::AddGridTotalRowEx(&list, false, false);
  ASSERT_EQ(list.Rows(), 4);
  EXPECT_EQ(column(list, "Grp"), QStringList({"a", "b", "合计："}));
  EXPECT_EQ(column(list, "Amount"), QStringList({"1", "2", "3"}));
  // Extra has no text in either data row, and its total reads 0 rather than blank.
  EXPECT_EQ(column(list, "Extra").last(), "0");
  mdlGridEx::AddGridTotalRowEx(&list, false, false);  // the total row is reused
  EXPECT_EQ(list.Rows(), 4);
  EXPECT_EQ(column(list, "Amount").last(), "3");

  // Unlike the call above, this one adds a row after the existing total, which makes five, and it
  // accepts a null recordset. Its Price of 10 is 5 + 5 from the two data rows.
  mdlGridEx::AddGridTotalRowByRs(&list, nullptr, false);
  EXPECT_EQ(list.Rows(), 5);
  EXPECT_EQ(column(list, "Price").last(), "10");  // this one sums prices too
}

}  // namespace
