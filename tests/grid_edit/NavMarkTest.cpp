// The Enter key in editable grids, and row marks kept in MarkF.
#include <QPixmap>

#include "support/GridEditFixture.h"
#include "grid/clsMtl.h"
#include "grid/mdlGridNav.h"
#include "grid/mdlGridRows.h"

namespace {

// ---- Enter ------------------------------------------------------------------------------------

// A bill-line grid: CLCode, Name, Amount, CJPrice, Remark (columns 1 to 5), three lines.
void ShapeLineGrid(FlexGrid& g,
                   const QStringList& keys = {"CLCode", "Name", "Amount", "CJPrice", "Remark"}) {
  g.SetRows(4);
  g.SetCols(keys.size() + 1);
  g.SetFixedRows(1);
  g.SetFixedCols(1);
  for (int c = 0; c < keys.size(); ++c) g.SetColKey(c + 1, keys[c]);
  g.SetEditable(flexEDKbdMouse);
  // Each line gets a row data object of its own, so the append test can tell a new line's object
  // from that of row 3.
  for (int r = 1; r < 4; ++r) g.SetRowData(r, mdlMtl::NewMtlRowData());
}

TEST(GridKeyEnterTest, MovesAsTheModeSays) {
  struct Case {
    const char* what;
    int mode;
    int row;
    QString key;  // the current column's key
    int expRow;
    QString expKey;
    bool editing;  // the editor is open on the new cell
    // No case below sets this, so every move in the table must leave the grid at four rows.
    int expRows = 4;
  };
  // From Amount in row 1, mode 0 leaves for CLCode of row 2, while mode 1 first stops at CJPrice
  // in the same row. Moves between the entry columns open the editor, whereas a plain step right,
  // a stay or a jump home leaves it closed.
  const std::vector<Case> cases = {
      {"code to quantity", 0, 1, "CLCode", 1, "Amount", true},
      {"quantity to next line", 0, 1, "Amount", 2, "CLCode", true},
      {"quantity to unit price", 1, 1, "Amount", 1, "CJPrice", true},
      {"unit price to next line", 1, 2, "CJPrice", 3, "CLCode", true},
      {"unit price to next line in mode 0", 0, 2, "CJPrice", 3, "CLCode", true},
      {"other column: right", 0, 1, "Name", 1, "Amount", false},
      {"mode 2: right", 2, 2, "CLCode", 2, "Name", false},
      {"mode 3: stays", 3, 2, "CLCode", 2, "CLCode", false},
      {"unknown mode: stays", 7, 2, "Amount", 2, "Amount", false},
      {"last visible column: home and down", 0, 1, "Remark", 2, "CLCode", false},
      {"last visible column of the last row: home only", 1, 3, "Remark", 3, "CLCode", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FlexGrid g;
    ShapeLineGrid(g);
    g.Select(c.row, g.ColIndex(c.key));
    mdlGridEx::GridKeyEnter(&g, c.mode);
    EXPECT_EQ(g.Row(), c.expRow);
    EXPECT_EQ(g.ColKey(g.Col()), c.expKey);
    EXPECT_EQ(g.IsEditing(), c.editing);
    EXPECT_EQ(g.Rows(), c.expRows);
  }
}

// Row 3 is the last line, so mode 0 has no next line to go to from Amount. The grid must grow from
// four rows to five and open the editor on CLCode of the new row 4.
TEST(GridKeyEnterTest, QuantityOfTheLastLineAppendsANewLine) {
  FlexGrid g;
  ShapeLineGrid(g);
  g.Select(3, g.ColIndex("Amount"));
  mdlGridEx::GridKeyEnter(&g, 0);
  ASSERT_EQ(g.Rows(), 5);
  EXPECT_EQ(g.Row(), 4);
  EXPECT_EQ(g.ColKey(g.Col()), "CLCode");
  EXPECT_TRUE(g.IsEditing());
  const clsMtlPtr line = mdlMtl::MtlOfRowData(g.RowData(4));
  ASSERT_TRUE(line);
  EXPECT_EQ(line->ID, 0);
  EXPECT_NE(line, mdlMtl::MtlOfRowData(g.RowData(3)));
}

// Amount is column 3, and with columns 4 and 5 hidden it is the last visible one. Mode 1 would
// otherwise go to CJPrice; here the last-column rule wins, so the cursor goes to column 1 of row 2
// with the editor closed.
TEST(GridKeyEnterTest, HiddenColumnsToTheRightCountAsNone) {
  FlexGrid g;
  ShapeLineGrid(g);
  g.SetColHidden(g.ColIndex("CJPrice"), true);
  g.SetColHidden(g.ColIndex("Remark"), true);
  g.Select(1, g.ColIndex("Amount"));
  mdlGridEx::GridKeyEnter(&g, 1);
  EXPECT_EQ(g.Row(), 2);
  EXPECT_EQ(g.Col(), 1);
  EXPECT_FALSE(g.IsEditing());
}

TEST(GridKeyEnterTest, KeysAreComparedExactlyAndMissingTargetsStay) {
  {
    FlexGrid g;
    ShapeLineGrid(g, {"CLCode", "amount", "CJPrice", "Remark"});
    g.Select(1, 2);
    mdlGridEx::GridKeyEnter(&g, 0);  // "amount" is any column: Right
    // Had "amount" been taken for Amount, mode 0 would have moved to CLCode of row 2. Staying in
    // row 1 and stepping from column 2 to 3 shows that case counts.
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 3);
    EXPECT_EQ(g.Rows(), 4);
  }
  {
    FlexGrid g;
    ShapeLineGrid(g, {"CLCode", "Name", "Remark"});
    g.Select(1, 1);
    mdlGridEx::GridKeyEnter(&g, 0);  // no Amount column: the cursor stays
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 1);
    EXPECT_FALSE(g.IsEditing());
  }
}

// ---- marks ------------------------------------------------------------------------------------

class GridMarkTest : public GridEditTest {
 protected:
  GridMarkTest() {
    dataExec("Create Table T_Mark (ID INT PRIMARY KEY, Name VARCHAR(20), MarkF INT)");
    dataExec("Create Table T_NoMark (ID INT PRIMARY KEY, Name VARCHAR(20))");
    shapeGrid(grid, {"ID", "Name"});
    // Records 1..4 (MarkF 0, 1, 0, 1); the grid shows 1..3, loaded afresh without pictures.
    for (int id = 1; id <= 4; ++id) {
      dataExec(QStringLiteral("Insert Into T_Mark Values (%1, 'N%1', %2)")
                   .arg(id)
                   .arg(id % 2 == 0 ? 1 : 0));
      dataExec(QStringLiteral("Insert Into T_NoMark Values (%1, 'N%1')").arg(id));
      // Tabs split the item into columns 0 to 2, with the ID in column 0 and again in column 1.
      // Record 4 stays out of the grid, so a change to it shows that the whole table was updated.
      if (id <= 3) grid.AddItem(QStringLiteral("%1\t%1\tN%1").arg(id));
    }
    grid.SetTag("T_Mark");
  }
  QList<bool> pictures() {
    QList<bool> out;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) out << mdlGridEx::GridRowHasMark(&grid, r);
    return out;
  }
  // The list must not be empty, as its first element is read unconditionally to set the current
  // row. Flags are added and none removed, so a later, narrower selection has to clear the other
  // rows itself.
  void selectRows(std::initializer_list<int> rows) {
    grid.SetRow(*rows.begin());
    for (int r : rows) grid.SetIsSelected(r, true);
  }
  FlexGrid grid;
};

TEST_F(GridMarkTest, MarkingTurnsEachSelectedRowOver) {
  selectRows({1, 2, 3});
  // Row 2 shows no picture although record 2 is stored as marked, so turning it over stores 0 and
  // its picture stays off. Record 4 is not in the selection and keeps its 1.
  mdlGridEx::GridMarkRow(&grid, gSys.DB.get(), "");  // the Tag names the table
  EXPECT_EQ(storedColumn("T_Mark", "MarkF"), QStringList({"1", "0", "1", "1"}));
  EXPECT_EQ(pictures(), QList<bool>({true, false, true}));

  mdlGridEx::SetGridRowMark(&grid, 2, 1);  // a stale picture: the stored mark decides
  // Rows 1 and 3 must be deselected, or this second call would turn their marks back to 0.
  grid.SetIsSelected(1, false);
  grid.SetIsSelected(3, false);
  grid.SetRow(2);
  mdlGridEx::GridMarkRow(&grid, gSys.DB.get(), "T_Mark");
  EXPECT_EQ(storedColumn("T_Mark", "MarkF"), QStringList({"1", "1", "1", "1"}));
  EXPECT_EQ(pictures(), QList<bool>({true, true, true}));
  EXPECT_TRUE(errors.empty());
}

TEST_F(GridMarkTest, TableWithoutMarkFieldOrRowWithoutRecordIsLeftAlone) {
  selectRows({1, 2});
  mdlGridEx::GridMarkRow(&grid, gSys.DB.get(), "T_NoMark");
  EXPECT_EQ(pictures(), QList<bool>({false, false, false}));

  grid.SetTextMatrix(1, 1, "1 or 1=1");  // not a record ID: no record's mark changes
  grid.SetIsSelected(2, false);
  grid.SetRow(1);
  mdlGridEx::GridMarkRow(&grid, gSys.DB.get(), "T_Mark");
  // All four records are compared, not just record 1, since a condition built from that text would
  // hold for each of them.
  EXPECT_EQ(storedColumn("T_Mark", "MarkF"), QStringList({"0", "1", "0", "1"}));
  EXPECT_EQ(pictures(), QList<bool>({false, false, false}));
}

TEST_F(GridMarkTest, ClearingUnmarksTheWholeTableButNotFromAnEmptyGrid) {
  FlexGrid empty;
  shapeGrid(empty, {"ID", "Name"});
  mdlGridEx::GridClearMarks(&empty, gSys.DB.get(), "T_Mark");
  EXPECT_EQ(storedColumn("T_Mark", "MarkF"), QStringList({"0", "1", "0", "1"}));

  mdlGridEx::SetGridRowMark(&grid, 2, 1);
  mdlGridEx::GridClearMarks(&grid, gSys.DB.get(), "");
  EXPECT_EQ(storedColumn("T_Mark", "MarkF"), QStringList({"0", "0", "0", "0"}));  // record 4 too
  EXPECT_EQ(pictures(), QList<bool>({false, false, false}));

  // A table that refuses the update keeps its marks, and the grid keeps showing them.
  dataExec("Update T_Mark Set MarkF = 1 Where ID = 2");
  // Record 2 is marked again before this trigger exists, because the trigger would refuse that
  // update as well. Raise(Abort) makes the clearing statement fail and undoes it, so the stored
  // marks stay at 0, 1, 0, 0.
  dataExec("Create Trigger trNoClear Before Update On T_Mark Begin Select Raise(Abort, 'locked'); End");
  mdlGridEx::SetGridRowMark(&grid, 2, 1);
  mdlGridEx::GridClearMarks(&grid, gSys.DB.get(), "T_Mark");
  EXPECT_EQ(storedColumn("T_Mark", "MarkF"), QStringList({"0", "1", "0", "0"}));
  EXPECT_EQ(pictures(), QList<bool>({false, true, false}));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].procedure, "GridClearMarks");
}

TEST_F(GridMarkTest, GoingToMarksLooksAtThePictures) {
  for (int id = 4; id <= 6; ++id) grid.AddItem(QStringLiteral("%1\t%1\tN%1").arg(id));
  // Record 4 is stored as marked but row 4 has no picture, so going up from row 5 must pass it and
  // stop at row 2.
  mdlGridEx::SetGridRowMark(&grid, 2, 1);
  mdlGridEx::SetGridRowMark(&grid, 5, 1);
  struct Case {
    int from, direction, expected;
  };
  const std::vector<Case> cases = {
      {4, 1, 2}, {4, 2, 5}, {2, 2, 5}, {5, 1, 2}, {1, 1, 1},  // no mark above the first data row
      {6, 2, 6},                                              // nothing below the last row
      {2, 1, 2},  // the current row itself does not count
      {3, 3, 3},  // other directions do nothing
  };
  for (const Case& c : cases) {
    grid.SetRow(c.from);
    mdlGridEx::GridGotoMark(&grid, c.direction);
    EXPECT_EQ(grid.Row(), c.expected) << "from " << c.from << " direction " << c.direction;
  }
}

}  // namespace
