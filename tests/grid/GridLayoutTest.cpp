// Laying a grid out from a definition.
#include <QListWidget>
#include <QTreeWidget>

#include "support/GridFixture.h"
#include "platform/ui/FlexGrid.h"

namespace {

// Lays out FlexGrid controls, a list box and a tree view from a clsGridDisp and checks what
// arrives there. makeDefinition stores grid type 12 and reads it back with CreatePage; the test
// then hands the result to LoadToGrid, which can rebuild the rows, to UpdateGridDisp, which writes
// by position, or to UpdateGridDispEx, which first moves columns into place by key. Grid column 0
// is the fixed column, so item n of the definition belongs in grid column n.
class GridLayoutTest : public GridTest {
 protected:
  // Grid type 12: Code (800, left, hidden), Name (1500, centre, text), Amount (1200, right,
  // number, "#,##0.00").
  clsGridDisp makeDefinition(int fixRows, const QString& nameCaption = "姓名") {
    addList(12, 0, fixRows, /*frozen*/ 1);
    addCol(12, {.key = "Code", .caption = "编码", .width = "800", .dataType = "0",
                .alignment = "1", .isHidden = "-1", .orderNo = 1});
    addCol(12, {.key = "Name", .caption = nameCaption, .width = "1500", .dataType = "8",
                .alignment = "4", .orderNo = 2});
    addCol(12, {.key = "Amount", .caption = "金额", .width = "1200", .dataType = "5",
                .alignment = "7", .format = "'#,##0.00'", .orderNo = 3});
    clsGridDisp d;
    // EXPECT and not ASSERT, because an ASSERT returns without a value and so cannot stand in a
    // function that returns one.
    EXPECT_TRUE(d.CreatePage(12));
    return d;
  }

  static void expectColumnSettings(const FlexGrid& g, int col, const QString& key, int width,
                                   int type, int align, bool hidden, const QString& format) {
    SCOPED_TRACE(key.toStdString());
    EXPECT_EQ(g.ColKey(col), key);
    EXPECT_EQ(g.ColWidth(col), width);
    EXPECT_EQ(g.ColDataType(col), type);
    EXPECT_EQ(g.ColAlignment(col), align);
    EXPECT_EQ(g.ColHidden(col), hidden);
    EXPECT_EQ(g.ColFormat(col), format);
    EXPECT_EQ(g.ColComboList(col), "");
    // The header is centred whatever the alignment of the column's cells, and any old combo list
    // must be gone.
    EXPECT_EQ(g.FixedAlignment(col), flexAlignCenterCenter);
    EXPECT_TRUE(g.MergeCol(col));
  }

  static void expectDefinedColumns(const FlexGrid& g) {
    expectColumnSettings(g, 1, "Code", 800, 0, 1, true, "");
    expectColumnSettings(g, 2, "Name", 1500, 8, 4, false, "");
    expectColumnSettings(g, 3, "Amount", 1200, 5, 7, false, "#,##0.00");
  }
};

TEST_F(GridLayoutTest, LoadToGridWithCaptionsOneHeaderRow) {
  clsGridDisp d = makeDefinition(1);
  d.SetWordWrap(1);
  d.SetRowHeightMin(320);
  FlexGrid g;
  g.SetColComboList(2, "a|b");  // an old list goes
  // Text in a later row, so that the single row counted below shows the old rows were dropped.
  g.SetTextMatrix(5, 1, "old row");

  d.LoadToGrid(&g, true);
  EXPECT_EQ(g.Cols(), 4);
  EXPECT_EQ(g.Rows(), 1);
  EXPECT_EQ(g.FixedRows(), 1);
  EXPECT_EQ(g.FixedCols(), 1);
  EXPECT_EQ(g.FrozenCols(), 1);
  EXPECT_EQ(g.ColWidth(0), 250);  // no fixed-column width set
  EXPECT_TRUE(g.WordWrap());
  EXPECT_EQ(g.RowHeightMin(), 320);
  // A single header row is 350 high; with two header rows each gets 250, as the merge test shows.
  EXPECT_EQ(g.RowHeight(0), 350);
  EXPECT_TRUE(g.MergeRow(0));
  EXPECT_EQ(g.MergeCells(), flexMergeFixedOnly);
  EXPECT_TRUE(g.Redraw());
  EXPECT_EQ(g.TextMatrix(0, 1), "编码");
  EXPECT_EQ(g.TextMatrix(0, 2), "姓名");
  EXPECT_EQ(g.TextMatrix(0, 3), "金额");
  expectDefinedColumns(g);
  EXPECT_EQ(g.ColIndex("amount"), 3);
}

TEST_F(GridLayoutTest, FixedColumnWidth) {
  clsGridDisp d = makeDefinition(1);
  FlexGrid g;
  // Setting 0 is not the same as setting nothing: it gives 300, while an untouched definition
  // gives 250. Other values have 250 as their lower limit, so 100 becomes 250 and 251 passes. The
  // first pair names the type for the rest of the list.
  for (auto [set, expect] : {std::pair{0, 300}, {251, 251}, {250, 250}, {100, 250}, {600, 600}}) {
    d.SetFixColWidth(set);
    d.LoadToGrid(&g, true);
    EXPECT_EQ(g.ColWidth(0), expect) << set;
  }
}

TEST_F(GridLayoutTest, TwoHeaderRowsMergeEqualCaptions) {
  clsGridDisp d = makeDefinition(2, "编码");  // Name shares its caption with Code
  d.Item("Code")->Hidden = false;
  d.SetFrozeCols(0);  // a frozen column does not merge with a scrolling one
  FlexGrid g;
  d.LoadToGrid(&g, true);
  EXPECT_EQ(g.Rows(), 2);
  EXPECT_EQ(g.FixedRows(), 2);
  for (int r = 0; r < 2; ++r) {
    EXPECT_EQ(g.RowHeight(r), 250);
    // The caption is repeated in both header rows; equal text in neighbouring cells is what lets
    // them merge.
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(g.TextMatrix(r, c), d.Item(c)->Caption);
  }
  int r1, c1, r2, c2;
  // Amount's caption spans both header rows.
  ASSERT_TRUE(g.GetMergedRange(0, 3, r1, c1, r2, c2));
  EXPECT_EQ(QRect(QPoint(c1, r1), QPoint(c2, r2)), QRect(QPoint(3, 0), QPoint(3, 1)));
  // Code and Name read the same and form one cell over both rows.
  ASSERT_TRUE(g.GetMergedRange(1, 2, r1, c1, r2, c2));
  // Asked from row 1, column 2, the range still starts at row 0, column 1. QRect holds columns as
  // x and rows as y.
  EXPECT_EQ(QRect(QPoint(c1, r1), QPoint(c2, r2)), QRect(QPoint(1, 0), QPoint(2, 1)));
}

TEST_F(GridLayoutTest, LoadToGridWithoutCaptionsKeepsRowsAndHeaders) {
  clsGridDisp d = makeDefinition(1);
  FlexGrid g;
  g.SetCols(4);
  g.SetRows(4);
  // Differs from the definition's one header row, so the 2 read later proves that the grid's own
  // rows were left alone.
  g.SetFixedRows(2);
  g.SetTextMatrix(0, 1, "my header");
  g.SetTextMatrix(3, 2, "data");
  g.SetRowHeight(0, 500);

  d.LoadToGrid(&g, false);
  EXPECT_EQ(g.Rows(), 4);
  EXPECT_EQ(g.FixedRows(), 2);
  EXPECT_EQ(g.TextMatrix(0, 1), "my header");
  EXPECT_EQ(g.TextMatrix(3, 2), "data");
  EXPECT_EQ(g.RowHeight(0), 500);
  expectDefinedColumns(g);
}

TEST_F(GridLayoutTest, StoredRowHeightZeroIsWrittenAsZero) {
  clsGridDisp d = makeDefinition(1);  // CreatePage never sets the row height: 0
  FlexGrid g;
  g.SetRowHeightMin(400);
  d.LoadToGrid(&g, true);
  EXPECT_EQ(g.RowHeightMin(), 0);
  // Must come after LoadToGrid: the getter turns 0 into 300 and keeps it, so an earlier call would
  // make the grid receive 300.
  EXPECT_EQ(d.GetRowHeightMin(), 300);
}

TEST_F(GridLayoutTest, NoHeaderRowsWritesNoCaptions) {
  clsGridDisp d = makeDefinition(0);
  FlexGrid g;
  d.LoadToGrid(&g, true);
  EXPECT_EQ(g.Rows(), 0);
  EXPECT_EQ(g.Cols(), 4);
  expectDefinedColumns(g);
}

TEST_F(GridLayoutTest, UpdateGridDispExReordersByKey) {
  clsGridDisp d = makeDefinition(1);
  FlexGrid g;
  g.SetRows(3);
  g.SetCols(5);
  g.SetFixedRows(1);
  g.SetFrozenCols(2);
  const QStringList keys = {"", "Amount", "Code", "Extra", "Name"};
  for (int c = 0; c < 5; ++c) {
    g.SetColKey(c, keys[c]);
    g.SetTextMatrix(1, c, "v" + keys[c]);
    // Marks every column with a width no definition uses; afterwards just Extra, which the
    // definition lacks, still has it.
    g.SetColWidth(c, 111);
  }

  d.UpdateGridDispEx(&g);
  EXPECT_EQ(d.GetFixRows(), 1);
  // The direction is reversed here: the definition takes over the grid's 2 frozen columns in place
  // of its own 1.
  EXPECT_EQ(d.GetFrozeCols(), 2);
  for (int c = 1; c < 5; ++c)
    EXPECT_EQ(g.ColKey(c), QStringList({"", "Code", "Name", "Amount", "Extra"})[c]);
  EXPECT_EQ(g.TextMatrix(1, 1), "vCode");  // cells move with their column
  EXPECT_EQ(g.TextMatrix(0, 3), "金额");
  EXPECT_EQ(g.ColWidth(4), 111);
  EXPECT_EQ(g.RowHeight(0), 350);
  EXPECT_EQ(g.MergeCells(), flexMergeFixedOnly);
  EXPECT_TRUE(g.Redraw());
  expectDefinedColumns(g);
}

TEST_F(GridLayoutTest, UpdateGridDispExStopsAtAColumnTheGridLacks) {
  clsGridDisp d = makeDefinition(1);
  FlexGrid g;
  g.SetRows(1);
  g.SetCols(3);
  g.SetColKey(1, "Amount");
  g.SetColKey(2, "Code");  // no "Name"
  g.SetMergeCells(flexMergeNever);
  const int amountWidth = g.ColWidth(1);

  d.UpdateGridDispEx(&g);
  EXPECT_EQ(g.ColKey(1), "Code");  // placed before the missing "Name" ended the work
  EXPECT_EQ(g.ColKey(2), "Amount");
  // Moving comes before formatting. Code went from column 2 to 1 and pushed Amount to 2, then the
  // search for Name failed, so no width, format or merge setting was written.
  EXPECT_EQ(g.ColWidth(2), amountWidth);  // after it: settings untouched
  EXPECT_EQ(g.ColFormat(2), "");
  EXPECT_EQ(g.MergeCells(), flexMergeNever);
  // Drawing must be on again after the early end too, or the grid would stay frozen on screen.
  EXPECT_TRUE(g.Redraw());
  EXPECT_TRUE(errors.empty());
}

TEST_F(GridLayoutTest, UpdateGridDispExWithoutGridChangesNothing) {
  clsGridDisp d = makeDefinition(2);
  d.UpdateGridDispEx(nullptr);
  EXPECT_EQ(d.GetFixRows(), 2);
  EXPECT_EQ(d.GetFrozeCols(), 1);
}

TEST_F(GridLayoutTest, UpdateGridDispWritesByPosition) {
  clsGridDisp d = makeDefinition(1);
  // No column keys are set, so a match by key would find nothing; the definition's keys are
  // written along with the other settings.
  FlexGrid g;
  g.SetRows(3);
  g.SetCols(4);
  g.SetTextMatrix(2, 1, "data");
  d.UpdateGridDisp(&g);
  EXPECT_EQ(g.Rows(), 3);
  EXPECT_EQ(g.TextMatrix(0, 2), "姓名");
  EXPECT_EQ(g.TextMatrix(2, 1), "data");
  EXPECT_EQ(g.RowHeight(0), 350);
  expectDefinedColumns(g);
}

TEST_F(GridLayoutTest, ListBoxAndListView) {
  clsGridDisp d = makeDefinition(1);
  QListWidget list;
  list.addItem("kept");
  d.LoadToListBox(&list);
  ASSERT_EQ(list.count(), 4);
  EXPECT_EQ(list.item(0)->text(), "kept");
  EXPECT_EQ(list.item(1)->text(), "Code|编码");
  EXPECT_EQ(list.item(3)->text(), "Amount|金额");

  QTreeWidget view;
  view.setHeaderLabels({"a", "b", "c", "d", "e"});
  d.LoadToListView(&view);
  ASSERT_EQ(view.columnCount(), 3);
  // The tree view has no fixed column, so positions start at 0 and index 1 is Name, the second
  // item. The key travels in the header's user data.
  EXPECT_EQ(view.headerItem()->text(1), "姓名");
  EXPECT_EQ(view.headerItem()->data(2, Qt::UserRole).toString(), "Amount");
  EXPECT_EQ(view.columnWidth(1), FlexGrid::TwipsToPixels(1500));
}

}  // namespace
