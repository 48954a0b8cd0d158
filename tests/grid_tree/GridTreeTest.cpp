// Tree grids on a small category table, an item table and a document list in the temporary
// installation's data file.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <vector>

#include "common/ErrorTrap.h"
#include "grid/mdlGridTree.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "support/InstallDbs.h"
#include "support/TempInstall.h"
#include "system/SysGlobals.h"

using namespace mdlGridEx;

namespace {

class GridTreeTest : public ::testing::Test {
 protected:
  GridTreeTest() {
    ResetSysGlobals();
    testdb::OpenDataDb(install);
    db = gSys.DB.get();
  }
  ~GridTreeTest() override { ResetSysGlobals(); }

  void exec(const QString& sql) { testdb::Exec(*db, sql); }

  // Grid with one fixed row and the given column keys from column 1.
  void shape(const QStringList& keys) {
    grid.SetRows(1);
    grid.SetFixedRows(1);
    grid.SetCols(int(keys.size()) + 1);
    for (int c = 0; c < keys.size(); ++c) grid.SetColKey(c + 1, keys[c]);
  }

  // Categories (rowid order B before A, so that the query's order is not the ID order) and
  // their items:
  //   B(2)            items i2 (OrderNo 1), i1 (OrderNo 2)
  //   A(1) - A1(3) - A1x(5)
  //        - A2(4)    item iA2
  void categories() {
    exec("Create Table T_Cat (ID INT, ParentID INT, OrderNo INT, Name VARCHAR(50))");
    exec("Create Table T_Item (ID INT, GroupID INT, OrderNo INT, Name VARCHAR(50))");
    exec("Insert Into T_Cat Values (2, 0, 2, 'B')");
    exec("Insert Into T_Cat Values (1, 0, 1, 'A')");
    exec("Insert Into T_Cat Values (3, 1, 2, 'A1')");
    exec("Insert Into T_Cat Values (4, 1, 1, 'A2')");
    exec("Insert Into T_Cat Values (5, 3, 1, 'A1x')");
    exec("Insert Into T_Item Values (10, 2, 2, 'i1')");
    exec("Insert Into T_Item Values (11, 2, 1, 'i2')");
    exec("Insert Into T_Item Values (12, 4, 1, 'iA2')");
    shape({"Name", "ID"});
  }

  // What the bill window does on an expansion: -1 loads the items, -2 the sub-categories.
  void connectExpansion() {
    QObject::connect(&grid, &FlexGrid::AfterCollapse, [this](int row, int state) {
      if (row < grid.FixedRows() || state != flexOutlineExpanded) return;
      const FlexNode node = grid.GetNode(row);
      const FlexNode first = node.GetNode(flexNTFirstChild);
      if (first.IsNull()) return;
      const int kind = first.Data().toInt();
      if (kind == kTreeNoSubLevel)
        LoadGridChild(&grid, db, QStringLiteral("T_Item"), node, QStringLiteral("GroupID"),
                      QString());
      else if (kind == kTreeHasSubLevel)
        LoadGridIndex(&grid, db, QStringLiteral("T_Cat"), node);
    });
  }

  // "Name@level" of every data row; placeholders as "-1@level" / "-2@level".
  QStringList tree() const {
    QStringList out;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
      const QString name = grid.TextMatrix(r, 1);
      const QString what = name.isEmpty() ? grid.RowData(r).toString() : name;
      out << what + QLatin1Char('@') + QString::number(grid.RowOutlineLevel(r));
    }
    return out;
  }
  int rowOf(const QString& name) const { return grid.FindRow(name, -1, 1); }
  void expand(const QString& name) {
    const int r = rowOf(name);
    ASSERT_GT(r, 0) << name.toStdString();
    ASSERT_EQ(grid.IsCollapsed(r), flexOutlineCollapsed);
    grid.ToggleCollapsed(r);
  }
  QStringList errorProcs() const {
    QStringList out;
    for (const ErrorRecord& e : errors) out << e.procedure;
    return out;
  }

  TempInstall install;
  DataLink* db = nullptr;
  FlexGrid grid;
  std::vector<ErrorRecord> errors;
  ErrorRecorder recorder_{errors};
};

// ---- lazily loaded category levels -----------------------------------------------------------

TEST_F(GridTreeTest, TopLevelLoadReversesQueryOrderEachWithPlaceholder) {
  categories();
  LoadGridIndex(&grid, db, QStringLiteral("T_Cat"));
  // Each top-level row goes in at the first data row: the query's B, A show as A, B.
  // B has no sub-categories (-1), A has (-2); both collapsed, so the placeholders are hidden.
  EXPECT_EQ(tree(), QStringList({"A@0", "-2@1", "B@0", "-1@1"}));
  const int b = rowOf("B"), a = rowOf("A");
  EXPECT_EQ(grid.RowData(b).toInt(), 2);
  EXPECT_EQ(grid.RowData(a).toInt(), 1);
  for (int r : {b, a}) {
    EXPECT_TRUE(grid.IsSubtotal(r));
    EXPECT_EQ(grid.IsCollapsed(r), flexOutlineCollapsed);
    EXPECT_EQ(grid.TextMatrix(r, 0), "1");  // the index it was added at
    EXPECT_EQ(grid.TextMatrix(r, 2), grid.RowData(r).toString());  // the ID column
    EXPECT_TRUE(grid.IsSubtotal(r + 1));
    EXPECT_EQ(grid.RowHeight(r + 1), 2);
    EXPECT_TRUE(grid.RowHidden(r + 1));
    EXPECT_TRUE(grid.TextMatrix(r + 1, 1).isEmpty());
  }
  EXPECT_EQ(grid.OutlineCol(), 1);
  EXPECT_EQ(grid.Row(), a);  // left on the last row loaded
  EXPECT_TRUE(errors.empty());
}

TEST_F(GridTreeTest, TopLevelLoadGoesAboveRowsAlreadyThere) {
  categories();
  grid.AddItem(QStringLiteral("1\told"));
  grid.SetIsSubtotal(1, true);
  LoadGridIndex(&grid, db, QStringLiteral("T_Cat"));
  EXPECT_EQ(tree(), QStringList({"A@0", "-2@1", "B@0", "-1@1", "old@0"}));
}

TEST_F(GridTreeTest, ExpandingReplacesPlaceholdersLevelByLevelAndOnlyOnce) {
  categories();
  connectExpansion();
  LoadGridIndex(&grid, db, QStringLiteral("T_Cat"));

  expand("A");  // -2: sub-categories, each with its own placeholder, after A in query order
  EXPECT_EQ(tree(), QStringList({"A@0", "A1@1", "-2@2", "A2@1", "-1@2", "B@0", "-1@1"}));
  EXPECT_FALSE(grid.RowHidden(rowOf("A1")));
  EXPECT_EQ(grid.RowData(rowOf("A1")).toInt(), 3);

  expand("A1");
  EXPECT_EQ(tree(), QStringList({"A@0", "A1@1", "A1x@2", "-1@3", "A2@1", "-1@2", "B@0", "-1@1"}));

  // Closing and opening A again loads nothing: its first child is no placeholder.
  const QStringList before = tree();
  grid.ToggleCollapsed(rowOf("A"));
  grid.ToggleCollapsed(rowOf("A"));
  EXPECT_EQ(tree(), before);
  LoadGridIndex(&grid, db, QStringLiteral("T_Cat"), grid.GetNode(rowOf("A")));
  EXPECT_EQ(tree(), before);
  EXPECT_TRUE(errors.empty());
}

TEST_F(GridTreeTest, LeafCategoryLoadsItsItemsAsLeaves) {
  categories();
  connectExpansion();
  LoadGridIndex(&grid, db, QStringLiteral("T_Cat"));
  expand("B");  // -1: items by GroupID in OrderNo order
  EXPECT_EQ(tree(), QStringList({"A@0", "-2@1", "B@0", "i2@1", "i1@1"}));
  const int i2 = rowOf("i2");
  EXPECT_EQ(grid.RowData(i2).toInt(), 11);
  EXPECT_TRUE(grid.IsSubtotal(i2));
  EXPECT_EQ(grid.GetNode(i2).Children(), 0);
  EXPECT_EQ(grid.TextMatrix(i2, 0), QString::number(i2));
  EXPECT_EQ(grid.Row(), rowOf("B"));  // the node's row stays current

  // Loading the items again adds nothing.
  LoadGridChild(&grid, db, QStringLiteral("T_Item"), grid.GetNode(rowOf("B")),
                QStringLiteral("GroupID"), QString());
  EXPECT_EQ(tree(), QStringList({"A@0", "-2@1", "B@0", "i2@1", "i1@1"}));
}

TEST_F(GridTreeTest, ItemsLoadOnlyInPlaceOfTheLeafPlaceholder) {
  categories();
  exec("Insert Into T_Item Values (13, 1, 1, 'iA')");  // A holds sub-categories and an item
  LoadGridIndex(&grid, db, QStringLiteral("T_Cat"));
  const FlexNode a = grid.GetNode(rowOf("A"));
  LoadGridChild(&grid, db, QStringLiteral("T_Item"), a, QStringLiteral("GroupID"), QString());
  EXPECT_EQ(tree(), QStringList({"A@0", "-2@1", "B@0", "-1@1"}));
  // No node, nothing loaded.
  LoadGridChild(&grid, db, QStringLiteral("T_Item"), FlexNode(), QStringLiteral("GroupID"),
                QString());
  EXPECT_EQ(grid.Rows(), 5);

  // A leaf category without items: the placeholder goes and nothing comes.
  exec("Insert Into T_Cat Values (6, 0, 3, 'C')");
  grid.SetRows(1);
  LoadGridIndex(&grid, db, QStringLiteral("T_Cat"));
  LoadGridChild(&grid, db, QStringLiteral("T_Item"), grid.GetNode(rowOf("C")),
                QStringLiteral("GroupID"), QStringLiteral("Name<>'x'"));
  EXPECT_EQ(grid.GetNode(rowOf("C")).Children(), 0);
  EXPECT_TRUE(errors.empty());
}

TEST_F(GridTreeTest, NodeMovedWithItsPlaceholderStillLoadsUnderIt) {
  categories();
  connectExpansion();
  LoadGridIndex(&grid, db, QStringLiteral("T_Cat"));
  FlexNode b = grid.GetNode(rowOf("B"));
  ASSERT_TRUE(b.Move(flexNMUp));
  EXPECT_EQ(tree(), QStringList({"B@0", "-1@1", "A@0", "-2@1"}));
  ASSERT_TRUE(b.Move(flexNMDown));
  EXPECT_EQ(tree(), QStringList({"A@0", "-2@1", "B@0", "-1@1"}));
  expand("B");
  expand("A");
  EXPECT_EQ(tree(), QStringList({"A@0", "A1@1", "-2@2", "A2@1", "-1@2", "B@0", "i2@1", "i1@1"}));
  FlexNode a2 = grid.GetNode(rowOf("A2"));
  ASSERT_TRUE(a2.Move(flexNMFirst));
  expand("A2");
  EXPECT_EQ(tree(), QStringList({"A@0", "A2@1", "iA2@2", "A1@1", "-2@2", "B@0", "i2@1", "i1@1"}));
}

TEST_F(GridTreeTest, FailedQueriesAreLoggedAndLeaveTheGridUsable) {
  categories();
  LoadGridIndex(&grid, db, QStringLiteral("T_Missing"));
  EXPECT_EQ(grid.Rows(), 1);
  EXPECT_EQ(errorProcs(), QStringList({"LoadGridIndex"}));
  EXPECT_FALSE(grid.property("qxGridTreeLoading").toBool());

  // A node whose row data is not a record ID: logged, nothing added.
  grid.AddItem(QStringLiteral("1\tX"));
  grid.SetIsSubtotal(1, true);
  grid.SetRowData(1, QStringLiteral("abc"));
  LoadGridIndex(&grid, db, QStringLiteral("T_Cat"), grid.GetNode(1));
  EXPECT_EQ(grid.Rows(), 2);
  EXPECT_EQ(errorProcs().size(), 2);
}

// ---- the paged two-level outline ---------------------------------------------------------------

class GridTreeExTest : public GridTreeTest {
 protected:
  GridTreeExTest() {
    exec("Create Table T_Doc (ID INT, ParentID INT, HasChild INT, Code VARCHAR(20), "
         "Name VARCHAR(50), ParentCode VARCHAR(20))");
    shape({"Code", "Name", "ID"});
  }
  void doc(int id, int parent, const QString& code, int hasChild = 0,
           const QString& parentCode = QString()) {
    exec(QStringLiteral("Insert Into T_Doc Values (%1, %2, %3, %4, %5, %6)")
             .arg(id).arg(parent).arg(hasChild)
             .arg(SqlStr(code), SqlStr(code.toLower()), SqlStr(parentCode)));
  }
  void load(const QString& sql, qint32 page = 0, qint32 pageSize = 0, const QVariant& collapse = 0,
            const QString& key = QStringLiteral("ID"),
            const QString& parentKey = QStringLiteral("ParentID")) {
    rs = db->OpenRs(sql);
    ASSERT_TRUE(rs) << db->LastError().toStdString();
    LoadGridIndexEx(collapse, QStringLiteral("T_Doc"), &grid, db, rs.get(), sql, parentKey, key,
                    page, pageSize);
  }
  int rowOfCode(const QString& code) const { return grid.FindRow(code, -1, 1); }
  QStringList codes() const {
    QStringList out;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
      out << grid.TextMatrix(r, 1) + QLatin1Char('@') + QString::number(grid.RowOutlineLevel(r));
    return out;
  }
  RecordsetPtr rs;
};

TEST_F(GridTreeExTest, ChildrenGoDirectlyBelowTheirParent) {
  doc(1, 0, "P");
  doc(2, 1, "C1");
  doc(3, 0, "Q");
  doc(4, 1, "C2");
  doc(5, 99, "Orphan");  // its parent exists nowhere
  load(QStringLiteral("Select * From T_Doc Order By ID"));
  // Each child is moved directly below its parent: C2 lands above C1.
  EXPECT_EQ(codes(), QStringList({"P@0", "C2@1", "C1@1", "Q@0", "Orphan@1"}));
  for (int r = 1; r < grid.Rows(); ++r) {
    EXPECT_TRUE(grid.IsSubtotal(r));
    EXPECT_EQ(grid.RowData(r).toInt(), grid.TextMatrix(r, 3).toInt());
  }
  // Column 0 holds the index each row was added at; the tree is drawn in "Code".
  EXPECT_EQ(grid.TextMatrix(rowOfCode("C2"), 0), QStringLiteral("4"));
  EXPECT_EQ(grid.OutlineCol(), 1);
  EXPECT_TRUE(grid.Cell(flexcpPicture, 1, 1).isValid());
  EXPECT_TRUE(grid.Cell(flexcpPicture, 2, 1).isValid());
  EXPECT_TRUE(grid.Redraw());
  EXPECT_TRUE(errors.empty());
}

TEST_F(GridTreeExTest, ParentOnAnotherPageIsFetchedOnceAndFound) {
  doc(1, 0, "P");
  doc(2, 0, "Q");
  doc(3, 1, "C1");
  doc(4, 2, "D1");
  doc(5, 1, "C2");
  // Page 2 of size 2 holds C1 and D1; their parents are on page 1.
  load(QStringLiteral("Select * From T_Doc Order By ID"), 2, 2);
  EXPECT_EQ(codes(), QStringList({"P@0", "C1@1", "Q@0", "D1@1"}));
  // The fetched copy: numbered from the first data row, ID as row data, a node.
  EXPECT_EQ(grid.TextMatrix(1, 0), QStringLiteral("1"));
  EXPECT_EQ(grid.RowData(1).toInt(), 1);
  EXPECT_EQ(grid.TextMatrix(1, 3), QStringLiteral("1"));

  // A list ordered so that both children of P come before it on one page.
  grid.SetRows(1);
  load(QStringLiteral("Select * From T_Doc Where ID<>2 And ID<>4 Order By ID Desc"));
  // C2 fetches P (not moved); C1 finds P and goes directly below it; P is not added twice.
  EXPECT_EQ(codes(), QStringList({"P@0", "C1@1", "C2@1"}));
}

TEST_F(GridTreeExTest, PagingReadsOnePageFromItsFirstRecord) {
  for (int i = 1; i <= 8; ++i) doc(i, 0, QStringLiteral("R%1").arg(i));
  const QString sql = QStringLiteral("Select * From T_Doc Order By ID");
  struct Case {
    qint32 page, size;
    QStringList want;
  } cases[] = {
      {2, 3, {"R4@0", "R5@0", "R6@0"}},
      {3, 3, {"R7@0", "R8@0"}},
      {0, 0, {"R1@0", "R2@0", "R3@0", "R4@0", "R5@0", "R6@0", "R7@0", "R8@0"}},
      {5, 1, {"R5@0"}},
      {0, 3, {"R1@0", "R2@0", "R3@0"}},  // no page number: the first page
      {4, 3, {}},
  };
  for (const Case& c : cases) {
    grid.AddItem(QStringLiteral("stale"));  // every load starts from an empty grid
    load(sql, c.page, c.size);
    EXPECT_EQ(codes(), c.want) << "page " << c.page << " size " << c.size;
  }
}

TEST_F(GridTreeExTest, HasChildLoadsChildrenWithTheListSqlNarrowed) {
  doc(1, 0, "P", 1);
  doc(2, 0, "Q");
  doc(3, 1, "C1");
  doc(4, 1, "C2");
  doc(5, 1, "Hidden");
  // The list shows top-level rows only; the child query reuses its text with its literal.
  const QString sql = QStringLiteral(
      "Select * From T_Doc Where ParentID=0 Or Code<>'Hidden' And Code<>'P' Order By ID");
  const QString copy = sql;
  rs = db->OpenRs(QStringLiteral("Select * From T_Doc Where ParentID=0 Order By ID"));
  ASSERT_TRUE(rs);
  LoadGridIndexEx(0, QStringLiteral("T_Doc"), &grid, db, rs.get(), sql, QStringLiteral("ParentID"),
                  QStringLiteral("ID"), 0, 0);
  EXPECT_EQ(sql, copy);
  EXPECT_EQ(codes(), QStringList({"P@0", "C1@1", "C2@1", "Q@0"}));
  // Children come from the row loader: node rows at level 1, no row data of their own.
  const int c1 = rowOfCode("C1");
  EXPECT_TRUE(grid.IsSubtotal(c1));
  EXPECT_FALSE(grid.RowData(c1).isValid());
  EXPECT_TRUE(errors.empty());
}

TEST_F(GridTreeExTest, TextKeysGoIntoTheChildQueryQuoted) {
  doc(1, 0, "O'Neil", 1);
  doc(2, 0, "X");
  doc(3, 0, "Kid", 0, "O'Neil");
  doc(4, 0, "Other", 0, "X");
  rs = db->OpenRs(QStringLiteral("Select * From T_Doc Where ParentCode='' Order By ID"));
  ASSERT_TRUE(rs);
  LoadGridIndexEx(0, QStringLiteral("T_Doc"), &grid, db, rs.get(),
                  QStringLiteral("Select * From T_Doc"), QStringLiteral("ParentCode"),
                  QStringLiteral("Code"), 0, 0);
  EXPECT_EQ(codes(), QStringList({"O'Neil@0", "Kid@1", "X@0"}));
  EXPECT_TRUE(errors.empty());
}

TEST_F(GridTreeExTest, CollapseFlagAndExpandCollapseAffectTopLevelOnly) {
  doc(1, 0, "P");
  doc(2, 1, "C1");
  doc(3, 2, "G");  // shown at level 1 under C1, which is a node of its own
  doc(4, 0, "Q");
  load(QStringLiteral("Select * From T_Doc Order By ID"), 0, 0, QStringLiteral("1"));
  ASSERT_EQ(codes(), QStringList({"P@0", "C1@1", "G@1", "Q@0"}));
  const int p = rowOfCode("P"), c1 = rowOfCode("C1");
  EXPECT_EQ(grid.IsCollapsed(p), flexOutlineCollapsed);
  EXPECT_EQ(grid.IsCollapsed(rowOfCode("Q")), flexOutlineCollapsed);
  EXPECT_EQ(grid.IsCollapsed(c1), flexOutlineExpanded);
  EXPECT_TRUE(grid.RowHidden(c1));

  grid.SetIsCollapsed(c1, flexOutlineCollapsed);
  GridExpandCollapsedGrid(0, &grid);
  EXPECT_EQ(grid.IsCollapsed(p), flexOutlineExpanded);
  EXPECT_EQ(grid.IsCollapsed(c1), flexOutlineCollapsed);
  EXPECT_FALSE(grid.RowHidden(c1));
  GridExpandCollapsedGrid(1, &grid);
  EXPECT_EQ(grid.IsCollapsed(p), flexOutlineCollapsed);
  EXPECT_TRUE(grid.Redraw());
}

TEST_F(GridTreeExTest, EmptyOrMissingRecordsetLeavesAnEmptyDrawnGrid) {
  grid.AddItem(QStringLiteral("stale"));
  load(QStringLiteral("Select * From T_Doc"));
  EXPECT_EQ(grid.Rows(), 1);
  EXPECT_TRUE(grid.Redraw());
  EXPECT_TRUE(errors.empty());

  grid.AddItem(QStringLiteral("stale"));
  LoadGridIndexBySQL(QStringLiteral("T_Doc"), &grid, db, QStringLiteral("Select * From T_Nothing"),
                     QStringLiteral("Select * From T_Doc"), QStringLiteral("ParentID"),
                     QStringLiteral("ID"));
  EXPECT_EQ(grid.Rows(), 1);
  EXPECT_EQ(errorProcs(), QStringList({"LoadGridIndexBySQL"}));
}

TEST_F(GridTreeExTest, BySqlThenDropTopNodesWithoutChildren) {
  doc(1, 0, "Hall", 1);
  doc(2, 0, "Empty");
  doc(3, 1, "T1");
  doc(4, 1, "T2");
  doc(5, 0, "Last");
  LoadGridIndexBySQL(QStringLiteral("T_Doc"), &grid, db,
                     QStringLiteral("Select * From T_Doc Where ParentID=0 Order By ID"),
                     QStringLiteral("Select * From T_Doc"), QStringLiteral("ParentID"),
                     QStringLiteral("ID"));
  ASSERT_EQ(codes(), QStringList({"Hall@0", "T1@1", "T2@1", "Empty@0", "Last@0"}));
  EXPECT_EQ(grid.IsCollapsed(1), flexOutlineExpanded);
  GridDelNoChild(&grid);
  EXPECT_EQ(codes(), QStringList({"Hall@0", "T1@1", "T2@1"}));
  for (int r = 1; r < grid.Rows(); ++r) EXPECT_EQ(grid.TextMatrix(r, 0), QString::number(r));

  // A top-level row that is no node stops the removal; it is logged.
  grid.AddItem(QStringLiteral("x\tplain"));
  grid.AddItem(QStringLiteral("x\tAlone"));
  grid.SetIsSubtotal(grid.Rows() - 1, true);
  GridDelNoChild(&grid);
  EXPECT_EQ(codes(), QStringList({"Hall@0", "T1@1", "T2@1", "plain@0"}));
  EXPECT_EQ(errorProcs(), QStringList({"GridDelNoChild"}));
}

TEST_F(GridTreeExTest, TimersDuringTheLoadCannotStartASecondLoadOnTheGrid) {
  doc(1, 0, "P", 1);
  doc(2, 1, "C1");
  doc(3, 0, "Q");
  bool timerRan = false;
  RecordsetPtr other = db->OpenRs(QStringLiteral("Select * From T_Doc Where ID=3"));
  ASSERT_TRUE(other);
  QTimer::singleShot(0, &grid, [&] {
    timerRan = true;
    LoadGridIndexEx(0, QStringLiteral("T_Doc"), &grid, db, other.get(),
                    QStringLiteral("Select * From T_Doc"), QStringLiteral("ParentID"),
                    QStringLiteral("ID"), 0, 0);
  });
  rs = db->OpenRs(QStringLiteral("Select * From T_Doc Where ParentID=0 Order By ID"));
  ASSERT_TRUE(rs);
  LoadGridIndexEx(0, QStringLiteral("T_Doc"), &grid, db, rs.get(),
                  QStringLiteral("Select * From T_Doc"), QStringLiteral("ParentID"),
                  QStringLiteral("ID"), 0, 0);
  EXPECT_TRUE(timerRan);  // it ran between records, after P's children
  EXPECT_EQ(codes(), QStringList({"P@0", "C1@1", "Q@0"}));
  EXPECT_FALSE(grid.property("qxGridTreeLoading").toBool());
  // Once the load is over the grid loads again.
  LoadGridIndexEx(0, QStringLiteral("T_Doc"), &grid, db, other.get(),
                  QStringLiteral("Select * From T_Doc"), QStringLiteral("ParentID"),
                  QStringLiteral("ID"), 0, 0);
  EXPECT_EQ(codes(), QStringList({"Q@0"}));
}

// ---- the child query ----------------------------------------------------------------------------

TEST(GridTreeChildSql, ConditionGoesIntoTheStatementsOwnWhereBeforeItsOrder) {
  struct Case {
    const char* sql;
    const char* key;
    const char* want;
  } cases[] = {
      {"Select * From HTB Where 1=1 Order By HTB.ID desc", "7",
       "Select * From HTB Where 1=1  And ParentID = 7  Order By HTB.ID desc"},
      {"Select * From YL_Hotel", "7", "Select * From YL_Hotel Where ParentID = 7 "},
      // literals keep their case; words inside them are no keywords
      {"Select * From T Where Name='Order By X' And Note='WHERE'", "7",
       "Select * From T Where Name='Order By X' And Note='WHERE' And ParentID = 7 "},
      // "where" inside a name is no WHERE; keywords in any case and spacing
      {"Select * From Nowhere_T order  BY ID", "7",
       "Select * From Nowhere_T  Where ParentID = 7  order  BY ID"},
      // only the statement's own clauses count, not a subquery's
      {"Select * From (Select * From U Where X=1 Order By X) T", "7",
       "Select * From (Select * From U Where X=1 Order By X) T Where ParentID = 7 "},
      {"Select * From T Where ID In (Select ID From U Order By ID) ORDER BY Code", "7",
       "Select * From T Where ID In (Select ID From U Order By ID)  And ParentID = 7  "
       "ORDER BY Code"},
      // an Or condition is bracketed so that the key narrows all of it
      {"Select * From T Where A=1 Or B=2 Order By ID", "7",
       "Select * From T Where (A=1 Or B=2)  And ParentID = 7  Order By ID"},
      {"Select * From T;", "'a''b'", "Select * From T Where ParentID = 'a''b' "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BuildTreeChildSql(QString::fromUtf8(c.sql), QStringLiteral("ParentID"),
                                QString::fromUtf8(c.key)),
              QString::fromUtf8(c.want))
        << c.sql;
}

}  // namespace
