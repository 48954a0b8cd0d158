// Row insertion/deletion with their records, order numbers and moves, on a small table in the
// temporary installation's data file.
#include <gtest/gtest.h>

#include <QStringList>
#include <memory>
#include <vector>

#include "common/ErrorTrap.h"
#include "grid/clsMtl.h"
#include "grid/mdlGridRows.h"
#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "support/ModalDriver.h"
#include "support/InstallDbs.h"
#include "support/TempInstall.h"
#include "system/SysGlobals.h"

using namespace mdlGridEx;

namespace {

// Runs the grid row functions against a real SQLite table and checks after each call that the grid
// and the table agree, or differ just where they should. The constructor creates the tables and
// the column keys, load() fills table and grid with the same rows, and names() and stored() read
// the two sides back independently. Questions and messages are modal, so a test queues its answer
// in modal before the call that shows them. Failures inside the grid functions reach errors
// through recorder_. The tests with a trigger make SQLite refuse one particular record, to show
// what is undone and what stays.
class GridRowsTest : public ::testing::Test {
 protected:
  GridRowsTest() {
    ResetSysGlobals();
    // The globals are reset first, so that the database opened here is the one gSys holds while
    // the test runs.
    testdb::OpenDataDb(install);
    // A borrowed pointer: gSys keeps ownership, so db is of use just as long as gSys.DB holds this
    // connection.
    db = gSys.DB.get();
    exec("Create Table T_Row (ID INT, OrderNo INT, Name VARCHAR(50), IsSys VARCHAR(10))");
    exec("Create Table T_Child (ID INT, ObjID INT)");
    // The single row is the header, row 0; the first data row is therefore row 1, and a returned
    // row of 0 can mean failure.
    grid.SetRows(1);
    grid.SetCols(5);
    const char* keys[] = {"", "ID", "Name", "IsSys", "OrderNo"};
    // The loop starts at 1 because column 0 shows the row number and stays without a key; keys[0]
    // is a placeholder that keeps the indexes equal to the column numbers.
    for (int c = 1; c < 5; ++c) grid.SetColKey(c, QString::fromLatin1(keys[c]));
  }
  // The body of a destructor runs before the members are destroyed, so the globals are reset while
  // install and its data file still exist.
  ~GridRowsTest() override { ResetSysGlobals(); }

  void exec(const QString& sql) { testdb::Exec(*db, sql); }

  // Records and grid rows (as level-0 nodes) for the names, IDs 1.., OrderNo in list order.
  void load(const QStringList& names, const QStringList& isSys = {}) {
    // IDs start at 1 on every call, so a second call in one test would repeat them. Names are put
    // straight into the SQL text and must not contain an apostrophe.
    for (int i = 0; i < names.size(); ++i) {
      // A name without an entry in isSys gets an empty text in the table, not Null.
      const QString sys = i < isSys.size() ? isSys[i] : QString();
      exec(QStringLiteral("Insert Into T_Row (ID, OrderNo, Name, IsSys) Values (%1, %1, '%2', '%3')")
               .arg(i + 1).arg(names[i], sys));
      // The tabs fill columns 0 to 4: row number, ID, Name, IsSys, OrderNo. The second name "b"
      // without an IsSys gives "2", "2", "b", "", "2".
      grid.AddItem(QStringLiteral("%1\t%1\t%2\t%3\t%1").arg(i + 1).arg(names[i], sys));
      const int r = grid.Rows() - 1;
      // Being a node at level 0 makes each row a sibling of the others; tests that need children
      // raise the level of some rows afterwards.
      grid.SetIsSubtotal(r, true);
      grid.SetRowOutlineLevel(r, 0);
    }
  }
  QStringList names() const {
    QStringList out;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) out << grid.TextMatrix(r, 2);
    return out;
  }
  // "Name:OrderNo" of the table by ID.
  QStringList stored(const QString& table = QStringLiteral("T_Row")) {
    QStringList out;
    // Sorting by ID and not by OrderNo keeps each record at a fixed place in the list, so a move
    // shows as changed numbers: c moved before b gives "a:1", "b:3", "c:2".
    RecordsetPtr rs = db->OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Order By ID"));
    EXPECT_TRUE(rs);
    // EXPECT_TRUE does not end the function, so the loop itself has to check for a null recordset.
    for (; rs && !rs->Eof(); rs->MoveNext())
      out << rs->Value(QStringLiteral("Name")).toString() + QLatin1Char(':') +
                 rs->Value(QStringLiteral("OrderNo")).toString();
    return out;
  }
  int count(const QString& sql) {
    RecordsetPtr rs = db->OpenRs(sql);
    // A query that cannot be opened gives -1, which no expected count can match, not even 0.
    return rs ? rs->RecordCount() : -1;
  }
  void selectRows(std::initializer_list<int> rows) {
    // The list must not be empty, as its first entry is read here to become the current row. Rows
    // that were already selected are not cleared.
    grid.SetRow(*rows.begin());
    for (int r : rows) grid.SetIsSelected(r, true);
  }

  TempInstall install;
  DataLink* db = nullptr;
  FlexGrid grid;
  // Must be declared before recorder_, which is built with a reference to it: members are
  // constructed in order of declaration and destroyed in reverse.
  std::vector<ErrorRecord> errors;
  ModalDriver modal;
  ErrorRecorder recorder_{errors};
};

// ---- insertion ---------------------------------------------------------------------------

TEST_F(GridRowsTest, AddToDbStoresRecordThenRowWithNewId) {
  // Empty grid: the record is stored with OrderNo = row + 1 and the row becomes a level-0 node.
  const int row = GridAddToDB(&grid, flexNTNextSibling, db, "T_Row", "Name", "first", 0);
  ASSERT_EQ(row, 1);
  EXPECT_TRUE(grid.IsSubtotal(1));
  EXPECT_EQ(grid.TextMatrix(1, 1), "1");
  EXPECT_EQ(grid.TextMatrix(1, 2), "first");
  // The new ID is kept in the row data as well as in the ID column.
  EXPECT_EQ(grid.RowData(1).toInt(), 1);
  EXPECT_EQ(count("Select * From T_Row Where ID=1 And Name='first'"), 1);

  // A second record takes the largest ID + 1 and is inserted as the next sibling.
  grid.SetRow(1);
  const int row2 = GridAddToDB(&grid, flexNTNextSibling, db, "T_Row", "Name", "second", 0);
  EXPECT_EQ(row2, 2);
  EXPECT_EQ(grid.TextMatrix(2, 1), "2");
  EXPECT_EQ(grid.Row(), 1) << "the current row stays";
  EXPECT_EQ(count("Select * From T_Row Where ID=2 And Name='second' And OrderNo=2"), 1);
}

TEST_F(GridRowsTest, AddToDbFailureLeavesNoRow) {
  load({"a"});
  const int rowsBefore = grid.Rows();
  // No such field: the record cannot be stored, so no row may appear.
  EXPECT_EQ(GridAddToDB(&grid, flexNTNextSibling, db, "T_Row", "NoSuchField", "x", 1), 0);
  EXPECT_EQ(grid.Rows(), rowsBefore);
  EXPECT_EQ(count("Select * From T_Row"), 1);
  // No such table.
  EXPECT_EQ(GridAddToDB(&grid, flexNTNextSibling, db, "T_Missing", "", {}, 1), 0);
  EXPECT_EQ(grid.Rows(), rowsBefore);
  // The return value of 0 tells the caller; the reason goes to the error trap, which recorder_
  // writes here.
  EXPECT_FALSE(errors.empty());
}

TEST_F(GridRowsTest, AddTreeRowInsertsChildOrFirstNode) {
  // A last child is asked for, but the grid has no node to hang it on, so the row becomes a node
  // at level 0.
  EXPECT_EQ(AddGridTreeRow(&grid, flexNTLastChild, 0), 1);
  EXPECT_TRUE(grid.IsSubtotal(1));
  EXPECT_EQ(grid.RowOutlineLevel(1), 0);
  grid.SetRow(1);
  // Now row 1 is current, and the same call puts the new row below it, one level deeper.
  const int child = AddGridTreeRow(&grid, flexNTLastChild, 0);
  EXPECT_EQ(child, 2);
  EXPECT_EQ(grid.RowOutlineLevel(2), 1);
  EXPECT_EQ(grid.Row(), 1);
}

// ---- the delete question and grid-only deletion ------------------------------------------

TEST_F(GridRowsTest, DelMsgListsEightRowsAndVisibleColumns) {
  QStringList many;
  for (int i = 0; i < 10; ++i) many << QStringLiteral("n%1").arg(i + 1);
  load(many);
  grid.SetColHidden(1, true);
  grid.Select(1, 1, 10, 1);
  QString title;
  QList<qint32> rows;
  modal.answer("是否删除下列行", vbYes, ModalDriver::Contains);
  ASSERT_TRUE(ShowDelMsg(&grid, title, rows));
  // One carriage return ends each listed row, so ten selected rows give eight lines, while the row
  // list below still holds all ten.
  EXPECT_EQ(title.count(QChar(13)), 8);
  EXPECT_TRUE(title.startsWith(" n1  1\r"));  // ID hidden; empty IsSys listed as a blank
  EXPECT_EQ(rows.size(), 10);

  // No: the row list is not touched.
  QList<qint32> untouched{42};
  QString t2;
  modal.answer("是否删除下列行", vbNo, ModalDriver::Contains);
  EXPECT_FALSE(ShowDelMsg(&grid, t2, untouched));
  EXPECT_EQ(untouched, QList<qint32>{42});
}

TEST_F(GridRowsTest, DelSelRowsRemovesSelectionWithMarkerAndChildren) {
  QStringList many;
  for (int i = 0; i < 10; ++i) many << QStringLiteral("n%1").arg(i + 1);
  load(many);
  // Deletion needs an editable grid; the last check of this test turns editing off and gets a
  // refusal.
  grid.SetEditable(flexEDKbdMouse);
  grid.Select(1, 1, 9, 1);
  modal.answer("删除下列行", vbYes, ModalDriver::Contains);
  EXPECT_TRUE(GridDelSelRows(&grid, {}, 2));
  // Nine rows are selected: eight are named from column 2, and the dots stand for the ninth.
  EXPECT_TRUE(modal.shown()[0].text.endsWith(QStringLiteral("n8\r...\r")));
  EXPECT_EQ(names(), QStringList({"n10"}));
  EXPECT_EQ(count("Select * From T_Row"), 10) << "grid only";

  // Read-only grid or no rows: nothing, no question.
  grid.SetEditable(flexEDNone);
  // Row n10 is still there, so the refusal comes from the edit mode. No answer is queued because
  // no question may appear.
  EXPECT_FALSE(GridDelSelRows(&grid, {}, 2));
}

// ---- deletion from table and grid --------------------------------------------------------

TEST_F(GridRowsTest, DelFromDbDeletesAndRenumbersInTable) {
  load({"a", "b", "c", "d"});
  selectRows({2, 3});
  modal.answer("是否删除下列行", vbYes, ModalDriver::Contains);
  GridDelFromDB(&grid, db, "T_Row");
  EXPECT_EQ(names(), QStringList({"a", "d"}));
  // Record d had number 4 and now takes 2, the grid row it moved up to.
  EXPECT_EQ(stored(), QStringList({"a:1", "d:2"}));
  EXPECT_EQ(grid.TextMatrix(2, 0), "2");
}

TEST_F(GridRowsTest, DelFromDbOnATableWithoutOrderNumbersRenumbersTheGridOnly) {
  exec("Create Table T_Log (ID INT, Name VARCHAR(50))");
  exec("Insert Into T_Log Values (1, 'a'), (2, 'b'), (3, 'c')");
  // Fills just the number, ID and Name columns, as T_Log has no others to show.
  for (int i = 1; i <= 3; ++i) grid.AddItem(QStringLiteral("%1\t%1\t%2").arg(i).arg(QChar('a' + i - 1)));
  selectRows({2});
  modal.answer("是否删除下列行", vbYes, ModalDriver::Contains);
  GridDelFromDB(&grid, db, "T_Log");
  EXPECT_EQ(names(), QStringList({"a", "c"}));
  EXPECT_EQ(count("Select * From T_Log"), 2);
  EXPECT_EQ(grid.TextMatrix(2, 0), "2");
  // The missing OrderNo column must be noticed beforehand, not found out through a failed update,
  // which would be recorded here.
  EXPECT_TRUE(errors.empty());
}

TEST_F(GridRowsTest, DelFromDbStopsAtASystemRowWithoutRenumbering) {
  // IsSys texts: true, empty (must not raise), false. Rows go from the last selected up.
  load({"sys", "a", "b", "c"}, {"True", "", "0", ""});
  // Going upwards, b ("0") and a (empty) are deleted, then sys ("True") is refused; c lies outside
  // the selection.
  grid.Select(1, 1, 3, 1);
  modal.answer("是否删除下列行", vbYes, ModalDriver::Contains);
  // The second modal, shown after the question has been answered with yes and two rows are already
  // gone.
  modal.answer("不能删除系统初始化数据！", vbOK);
  GridDelFromDB(&grid, db, "T_Row");
  EXPECT_EQ(names(), QStringList({"sys", "c"}));
  EXPECT_EQ(stored(), QStringList({"sys:1", "c:4"}));
  // Row c now stands in grid row 2 but still shows 4, in step with its stored OrderNo, because the
  // stop skips the renumbering.
  EXPECT_EQ(grid.TextMatrix(2, 0), "4");
  EXPECT_TRUE(errors.empty());

  // With system rows allowed nothing is refused.
  grid.Select(1, 1, 1, 1);
  modal.answer("是否删除下列行", vbYes, ModalDriver::Contains);
  GridDelFromDB(&grid, db, "T_Row", true);
  EXPECT_EQ(names(), QStringList({"c"}));
  // This run reaches its end, so c is finally renumbered from 4 to 1.
  EXPECT_EQ(stored(), QStringList({"c:1"}));
}

TEST_F(GridRowsTest, FailedDeleteKeepsRowAndStopsWithoutRenumbering) {
  load({"a", "b", "c"});
  // Raise(Abort) fails the delete of record 2 alone; the delete of record 3 made before it stands.
  exec("Create Trigger trNoDel Before Delete On T_Row When old.ID = 2 "
       "Begin Select Raise(Abort, 'locked'); End");
  grid.Select(1, 1, 3, 1);
  modal.answer("是否删除下列行", vbYes, ModalDriver::Contains);
  GridDelFromDB(&grid, db, "T_Row");
  // Row 3 went (handled first), row 2 failed and stays, row 1 was not reached.
  EXPECT_EQ(names(), QStringList({"a", "b"}));
  EXPECT_EQ(stored(), QStringList({"a:1", "b:2"}));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].procedure, "GridDelFromDB");
  EXPECT_EQ(errors[0].context, "strTablName:=T_Row");
}

TEST_F(GridRowsTest, DelFromDbExDeletesChildRows) {
  load({"a", "b"});
  exec("Insert Into T_Child (ID, ObjID) Values (1, 1)");
  exec("Insert Into T_Child (ID, ObjID) Values (2, 2)");
  exec("Insert Into T_Child (ID, ObjID) Values (3, 2)");
  selectRows({2});
  modal.answer("是否删除下列行", vbYes, ModalDriver::Contains);
  GridDelFromDBEx(&grid, db, "T_Row", "T_Child");
  EXPECT_EQ(names(), QStringList({"a"}));
  // Child rows 2 and 3 point to the deleted record 2 through ObjID; child row 1 belongs to record
  // 1 and stays.
  EXPECT_EQ(count("Select * From T_Child"), 1);
  EXPECT_EQ(count("Select * From T_Child Where ObjID=1"), 1);

  // A non-numeric ID is an error: nothing is deleted.
  grid.SetTextMatrix(1, 1, "x");
  selectRows({1});
  modal.answer("是否删除下列行", vbYes, ModalDriver::Contains);
  GridDelFromDBEx(&grid, db, "T_Row", "T_Child");
  EXPECT_EQ(names(), QStringList({"a"}));
  EXPECT_EQ(count("Select * From T_Row"), 1);
}

TEST_F(GridRowsTest, HideColAndRowMark) {
  GridHideCol(&grid, "Name", true);
  EXPECT_TRUE(grid.ColHidden(2));
  // A key that no column has is passed over without harm to the other columns.
  GridHideCol(&grid, "Nothing", true);
  GridHideCol(&grid, "", true);  // column 0 has no key; it is never hidden
  EXPECT_FALSE(grid.ColHidden(0));
  load({"a"});
  SetGridRowMark(&grid, 1, 1);
  // The mark is a picture in the row number column; a mark of 0 takes it away, leaving an invalid
  // QVariant.
  EXPECT_TRUE(grid.Cell(flexcpPicture, 1, 0).isValid());
  SetGridRowMark(&grid, 1, 0);
  EXPECT_FALSE(grid.Cell(flexcpPicture, 1, 0).isValid());
}

TEST_F(GridRowsTest, SelSrcToDstShowsPickingRowsAgain) {
  FlexGrid pick;
  pick.SetRows(4);
  pick.SetRowHidden(2, true);
  pick.SetRowHidden(3, true);
  load({"from2", "from3", "stays"});
  // The data of the cell in column 1 holds the row of the picking grid that this row came from:
  // "from2" came from row 2, "from3" from row 3.
  grid.SetCell(flexcpData, 1, 1, 2);
  grid.SetCell(flexcpData, 2, 1, 3);
  grid.Select(1, 1, 2, 1);
  GridSelSrcToDst(&grid, &pick);
  EXPECT_EQ(names(), QStringList({"stays"}));
  EXPECT_FALSE(pick.RowHidden(2));
  EXPECT_FALSE(pick.RowHidden(3));
}

// ---- refresh and order numbers -----------------------------------------------------------

TEST_F(GridRowsTest, RefreshRowByRsWritesMatchedColumnsOnly) {
  load({"a"});
  // The column type decides how the text is written: "yes" is no number and so becomes "0".
  grid.SetColDataType(3, flexDTBoolean);
  grid.SetCols(6);
  // No field of T_Row has this name, so the cell's text must survive the refresh.
  grid.SetColKey(5, "Unmatched");
  grid.SetTextMatrix(1, 5, "keep");
  exec("Update T_Row Set Name='new', IsSys='yes' Where ID=1");
  RecordsetPtr rs = db->OpenRs("Select * From T_Row");
  RefreshGridRowByRs(&grid, rs.get(), 1);
  EXPECT_EQ(grid.TextMatrix(1, 2), "new");
  EXPECT_EQ(grid.TextMatrix(1, 3), "0") << "boolean column from a non-numeric text";
  EXPECT_EQ(grid.TextMatrix(1, 5), "keep");
}

TEST_F(GridRowsTest, UpdateOrderByFieldRenumbersByField) {
  load({"c", "a", "b"});
  EXPECT_TRUE(UpdateOrderByField(&grid, "T_Row", "Name"));
  // Sorted by name the order is a, b, c, numbered 1, 2, 3; listed by ID (c, a, b) that reads 3, 1,
  // 2.
  EXPECT_EQ(stored(), QStringList({"c:3", "a:1", "b:2"}));
  EXPECT_EQ(names(), QStringList({"c", "a", "b"})) << "the grid is not reordered";
  grid.AddItem("\t\t小计：");  // a sub-total row has no ID
  EXPECT_FALSE(UpdateOrderByField(&grid, "T_Row", "Name"));
}

TEST_F(GridRowsTest, RefreshOrderNoDefaultsSkipsSubtotalsAndIsAtomic) {
  load({"a", "b", "c"});
  grid.SetRowPosition(3, 1);  // c a b
  grid.AddItem("\t\t合计：");
  // Clearing the stored numbers makes sure that those found later were written by the call under
  // test.
  exec("Update T_Row Set OrderNo = 0");
  // Both bounds go in and come back: 0 asks for the default, which turns into the first data row,
  // 1, and the last row, 4.
  qint32 start = 0, end = 0;
  QString table = "T_Row";
  EXPECT_TRUE(RefreshOrderNo(&grid, start, end, true, db, table));
  EXPECT_EQ(start, 1);
  EXPECT_EQ(end, 4);
  EXPECT_EQ(stored(), QStringList({"a:2", "b:3", "c:1"}));
  // The total row has no record to store, yet it is counted and numbered in column 0.
  EXPECT_EQ(grid.TextMatrix(4, 0), "4");

  // A failure half-way leaves the stored order as it was.
  grid.SetRowPosition(1, 3);  // a b c
  // With the order a, b, c the numbers 1 and 2 would be accepted and c's 3 refused, so the updates
  // of a and b have to be rolled back too.
  exec("Create Trigger trNoUpd Before Update On T_Row When new.OrderNo = 3 "
       "Begin Select Raise(Abort, 'locked'); End");
  // The earlier call left 1 and 4 in these variables; zeros ask for the default range again.
  start = end = 0;
  EXPECT_FALSE(RefreshOrderNo(&grid, start, end, true, db, table));
  EXPECT_EQ(stored(), QStringList({"a:2", "b:3", "c:1"}));

  // Without saving only column 0 changes.
  grid.SetTextMatrix(1, 0, "x");
  start = end = 0;
  EXPECT_TRUE(RefreshOrderNo(&grid, start, end, false, db, table));
  EXPECT_EQ(grid.TextMatrix(1, 0), "1");
}

TEST_F(GridRowsTest, RefreshOrderNoNumbersBillLineObjects) {
  load({"a", "b"});
  // Bill lines: the line object names the record; the ID column is not what is stored.
  std::vector<clsMtlPtr> lines;
  for (int r = 1; r <= 2; ++r) {
    const QVariant data = mdlMtl::NewMtlRowData();
    // Keeps a handle on the line object inside the row data, so that the number written to it can
    // be read after the call.
    lines.push_back(mdlMtl::MtlOfRowData(data));
    ASSERT_TRUE(lines.back());
    lines.back()->ID = 3 - r;  // row 1 holds record 2, row 2 record 1
    grid.SetRowData(r, data);
  }
  exec("Update T_Row Set OrderNo = 0");
  qint32 start = 0, end = 0;
  QString table = "T_Row";
  EXPECT_TRUE(RefreshOrderNo(&grid, start, end, true, db, table));
  EXPECT_EQ(lines[0]->OrderNo, 1);
  EXPECT_EQ(lines[1]->OrderNo, 2);
  // Row 1 carries record 2, so b gets 1 and a gets 2; numbering by the ID column would have given
  // a:1 and b:2.
  EXPECT_EQ(stored(), QStringList({"a:2", "b:1"}));
}

// ---- moves -------------------------------------------------------------------------------

TEST_F(GridRowsTest, ProcGridMoveStoresNewOrder) {
  load({"a", "b", "c", "d"});
  struct Case {
    int row, move;
    QStringList grid, table;
  };
  // The cases run one after another on the same grid, each starting from the order the previous
  // one left. Case two undoes case one, and the last two change nothing because the row is already
  // at the edge.
  const std::vector<Case> cases = {
      {3, flexNMUp, {"a", "c", "b", "d"}, {"a:1", "b:3", "c:2", "d:4"}},
      {2, flexNMDown, {"a", "b", "c", "d"}, {"a:1", "b:2", "c:3", "d:4"}},
      {3, flexNMFirst, {"c", "a", "b", "d"}, {"a:2", "b:3", "c:1", "d:4"}},
      {1, flexNMLast, {"a", "b", "d", "c"}, {"a:1", "b:2", "c:4", "d:3"}},
      {1, flexNMUp, {"a", "b", "d", "c"}, {"a:1", "b:2", "c:4", "d:3"}},    // first row up
      {4, flexNMDown, {"a", "b", "d", "c"}, {"a:1", "b:2", "c:4", "d:3"}},  // last row down
  };
  for (const Case& c : cases) {
    grid.SetRow(c.row);
    ProcGridMove(&grid, c.move, true, db, "T_Row");
    EXPECT_EQ(names(), c.grid) << "row " << c.row << " move " << c.move;
    EXPECT_EQ(stored(), c.table) << "row " << c.row << " move " << c.move;
    // Redrawing must be switched on again after each move, also when nothing moved.
    EXPECT_TRUE(grid.Redraw());
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(GridRowsTest, ProcGridMoveRenumbersTheRowsANodeCarries) {
  load({"a", "a1", "b", "b1"});
  // Makes a1 a child of a, and b1 a child of b, so a move of b has to take b1 along and pass both
  // a and a1.
  grid.SetRowOutlineLevel(2, 1);
  grid.SetRowOutlineLevel(4, 1);
  grid.SetRow(3);
  ProcGridMove(&grid, flexNMUp, true, db, "T_Row");
  EXPECT_EQ(names(), QStringList({"b", "b1", "a", "a1"}));
  // All four numbers change although one node was moved by one step.
  EXPECT_EQ(stored(), QStringList({"a:3", "a1:4", "b:1", "b1:2"}));

  grid.SetRow(1);
  ProcGridMove(&grid, flexNMDown, true, db, "T_Row");
  EXPECT_EQ(names(), QStringList({"a", "a1", "b", "b1"}));
  EXPECT_EQ(stored(), QStringList({"a:1", "a1:2", "b:3", "b1:4"}));
  EXPECT_TRUE(errors.empty());
}

// A table that refuses the new order: the grid goes back to the order the table holds, and the
// user is told.
TEST_F(GridRowsTest, MovesThatCannotBeStoredPutTheRowsBack) {
  load({"a", "b", "c", "d"});
  // Refuses any update that sets OrderNo for record 2, even to the value it already has.
  exec("Create Trigger trNoOrder Before Update Of OrderNo On T_Row When new.ID = 2 "
       "Begin Select Raise(Abort, 'locked'); End");
  struct Case {
    int row, move;
  };
  // Every move below passes row "b" (ID 2), whose store fails.
  for (const Case& c : std::vector<Case>{{3, flexNMUp}, {2, flexNMDown}, {4, flexNMFirst}, {1, flexNMLast}}) {
    grid.SetRow(c.row);
    modal.answer("新的排序没有保存，表格已恢复原来的顺序", vbOK, ModalDriver::Contains);
    ProcGridMove(&grid, c.move, true, db, "T_Row");
    EXPECT_EQ(names(), QStringList({"a", "b", "c", "d"})) << "row " << c.row << " move " << c.move;
    EXPECT_EQ(stored(), QStringList({"a:1", "b:2", "c:3", "d:4"}));
    // The current row returns as well: it points to the same record as before the attempt.
    EXPECT_EQ(grid.Row(), c.row);
    EXPECT_EQ(grid.TextMatrix(c.row, 0), QString::number(c.row));
    EXPECT_TRUE(grid.Redraw());
  }
  // One recorded error for each of the four moves.
  EXPECT_EQ(errors.size(), 4u);

  grid.SetRow(4);
  modal.answer("新的排序没有保存，表格已恢复原来的顺序", vbOK, ModalDriver::Contains);
  EXPECT_FALSE(GridGotoPos(&grid, "first", db, "T_Row"));
  EXPECT_EQ(names(), QStringList({"a", "b", "c", "d"}));
  EXPECT_EQ(stored(), QStringList({"a:1", "b:2", "c:3", "d:4"}));
  EXPECT_EQ(grid.Row(), 4);
  EXPECT_EQ(grid.TextMatrix(4, 4), "4");  // the OrderNo cells keep what the table holds

  // A move that does not touch row "b" is stored as usual.
  grid.SetRow(4);
  // Exchanges c and d and writes rows 3 and 4. The trigger would also fire for an unchanged
  // number, so this succeeds just because b's record is not updated at all.
  ProcGridMove(&grid, flexNMUp, true, db, "T_Row");
  EXPECT_EQ(names(), QStringList({"a", "b", "d", "c"}));
  EXPECT_EQ(stored(), QStringList({"a:1", "b:2", "c:4", "d:3"}));
}

TEST_F(GridRowsTest, GotoPosStoresAllRowsAndLocalOnlyNumbers) {
  load({"a", "b", "c"});
  grid.SetRow(3);
  // The position word is accepted in capitals.
  EXPECT_TRUE(GridGotoPos(&grid, "TOP", db, "T_Row"));
  EXPECT_EQ(names(), QStringList({"c", "a", "b"}));
  // The current row follows the moved row from 3 to 1.
  EXPECT_EQ(grid.Row(), 1);
  EXPECT_EQ(stored(), QStringList({"a:2", "b:3", "c:1"}));
  EXPECT_EQ(grid.TextMatrix(1, 4), "1");

  // "pre" on the first row stays but stores; an unknown word moves nothing.
  exec("Update T_Row Set OrderNo = 0");
  EXPECT_TRUE(GridGotoPos(&grid, "pre", db, "T_Row"));
  // All three zeros are replaced although no row moved, so the whole grid is stored and not just a
  // changed range.
  EXPECT_EQ(stored(), QStringList({"a:2", "b:3", "c:1"}));

  // A row without an ID fails the whole store: nothing half-written, and the user is told.
  exec("Update T_Row Set OrderNo = 0");
  grid.AddItem("\t\t合计：");
  modal.answer("新的排序没有保存", vbOK, ModalDriver::Contains);
  EXPECT_FALSE(GridGotoPos(&grid, "xyz", db, "T_Row"));
  // The unknown word leaves the rows in place, but the store is still tried and the total row
  // makes it fail; a, b and c keep their zeros.
  EXPECT_EQ(stored(), QStringList({"a:0", "b:0", "c:0"}));
  grid.RemoveItem(4);
  errors.clear();

  grid.SetRow(1);
  // The local form takes no database: c goes from row 1 to the end and column 0 is renumbered,
  // while the stored numbers remain 0.
  EXPECT_TRUE(GridGotoPosLocal(&grid, "bottom"));
  EXPECT_EQ(names(), QStringList({"a", "b", "c"}));
  EXPECT_EQ(grid.TextMatrix(3, 0), "3");
  EXPECT_EQ(stored(), QStringList({"a:0", "b:0", "c:0"}));
}

}  // namespace
