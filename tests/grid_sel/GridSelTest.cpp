// Selection, sums, key clearing and the two row copies on small grids.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSet>
#include <QStringList>
#include <vector>

#include "common/ErrorTrap.h"
#include "grid/clsMtl.h"
#include "grid/mdlGridSel.h"
#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "support/TempInstall.h"
#include "system/SysGlobals.h"

using namespace mdlGridEx;

namespace {

// A grid with one fixed row and column and the keyed columns given.
void GridSelShape(FlexGrid& grid, const QStringList& keys) {
  // One row is left, the fixed header, so a call on a filled grid also drops its data rows. Column
  // 0 is fixed, which is why key c goes to column c + 1: with Code and Name there are three
  // columns and Name is column 2.
  grid.SetRows(1);
  grid.SetCols(keys.size() + 1);
  for (int c = 0; c < keys.size(); ++c) grid.SetColKey(c + 1, keys[c]);
}

// The leading tab leaves the fixed column 0 empty, so the first cell lands in column 1. The new
// row is the last one, and its index is returned for later calls. A level of -1 leaves the outline
// level untouched, which differs from setting level 0.
int GridSelAdd(FlexGrid& grid, const QStringList& cells, int level = -1, bool node = false) {
  grid.AddItem(QLatin1Char('\t') + cells.join(QLatin1Char('\t')));
  const int row = grid.Rows() - 1;
  if (node) grid.SetIsSubtotal(row, true);
  if (level >= 0) grid.SetRowOutlineLevel(row, level);
  return row;
}

QList<int> GridSelRowsOf(const FlexGrid& grid) {
  QList<int> rows;
  for (int i = 0; i < grid.SelectedRows(); ++i) rows << grid.SelectedRow(i);
  return rows;
}

// Reads from the first non-fixed row down, hidden rows included, so an expected list must name
// hidden rows too.
QStringList GridSelColumn(const FlexGrid& grid, const QString& key) {
  QStringList out;
  const int col = grid.ColIndex(key);
  for (int r = grid.FixedRows(); r < grid.Rows(); ++r) out << grid.TextMatrix(r, col);
  return out;
}

TEST(GridSelSelectAll, SelectsDataRowsOnlyAndOnlyWhereAllowed) {
  FlexGrid onlyFixed;
  GridSelShape(onlyFixed, {"Code"});
  GridSelectAll(&onlyFixed);
  EXPECT_EQ(onlyFixed.SelectedRows(), 0) << "a grid of fixed rows has nothing to select";

  FlexGrid list;
  GridSelShape(list, {"Code", "Name"});
  list.SetSelectionMode(flexSelectionListBox);
  for (const char* code : {"a", "b", "c"}) GridSelAdd(list, {QString::fromLatin1(code), "x"});
  GridSelectAll(&list);
  EXPECT_EQ(GridSelRowsOf(list), QList<int>({1, 2, 3})) << "a list-box grid selects by its row flags";

  FlexGrid locked;
  GridSelShape(locked, {"Code"});
  GridSelAdd(locked, {"a"});
  GridSelAdd(locked, {"b"});
  locked.SetSelectionMode(flexSelectionListBox);
  // The mode is the one that worked for the grid above, so the empty selection can only come from
  // the switched-off permission.
  locked.SetAllowSelection(false);
  GridSelectAll(&locked);
  EXPECT_EQ(locked.SelectedRows(), 0);

  QLineEdit edit(QStringLiteral("某些文字"));
  // Nothing is selected at this point, so the selected text checked below must come from the call,
  // which takes a line edit as well as a grid.
  edit.setCursorPosition(0);
  GridSelectAll(&edit);
  EXPECT_EQ(edit.selectedText(), QStringLiteral("某些文字"));
}

// A: A1 (A1a), A2; B: B1. Rows 1..6.
class GridSelOutline : public ::testing::Test {
 protected:
  GridSelOutline() {
    GridSelShape(grid, {"Code"});
    grid.SetOutlineCol(1);
    // The levels of rows 1 to 6 are 0, 1, 2, 1, 0, 1. The descendants of a node are the rows after
    // it up to the next row at its own level or higher: for A that is rows 2 to 4, ended by B in
    // row 5.
    GridSelAdd(grid, {"A"}, 0, true);
    GridSelAdd(grid, {"A1"}, 1, true);
    GridSelAdd(grid, {"A1a"}, 2, true);
    GridSelAdd(grid, {"A2"}, 1, true);
    GridSelAdd(grid, {"B"}, 0, true);
    GridSelAdd(grid, {"B1"}, 1, true);
    grid.SetSelectionMode(flexSelectionListBox);
  }
  FlexGrid grid;
};

TEST_F(GridSelOutline, ChildRowsFollowTheirSelectedNodeAtEveryDepth) {
  grid.SetIsSelected(1, true);
  GridSelChildRows(&grid, true);
  EXPECT_EQ(GridSelRowsOf(grid), QList<int>({1, 2, 3, 4})) << "B and B1 stay out";

  // Starts from rows 1 to 4 selected. Clearing the flag below row 1 reaches A1a two levels down as
  // well as A1 and A2.
  GridSelNodeChildren(&grid, 1, false);
  EXPECT_EQ(GridSelRowsOf(grid), QList<int>({1})) << "every descendant takes the flag, the node keeps its own";

  // Row 3 has level 2 and row 4 has level 1, so the range below row 3 is empty. Row 4 would show
  // up in the selection if the walk did not check the level first.
  GridSelNodeChildren(&grid, 3, true);  // a node without children
  EXPECT_EQ(GridSelRowsOf(grid), QList<int>({1}));
}

TEST(GridSelCheckColumn, CommandsTickClearAndTurnRoundTheColumn) {
  const QString no = QStringLiteral("False");
  struct Case {
    const char* cmd;
    QStringList before, after;
  };
  // SelAll sets each cell and unselall clears each cell, while UnSel inverts: True, False becomes
  // False, True. An unknown command leaves the column alone.
  const Case cases[] = {
      {"SelAll", {"False", "True"}, {"True", "True"}},
      {"unselall", {"True", "False"}, {"False", "False"}},
      {"UnSel", {"True", "False"}, {"False", "True"}},
      {"other", {"True", "False"}, {"True", "False"}},
  };
  for (const Case& c : cases) {
    FlexGrid grid;
    GridSelShape(grid, {"Name", "Sel"});
    for (const QString& v : c.before) GridSelAdd(grid, {"n", v});
    SelectGridByCol(&grid, QString::fromLatin1(c.cmd), QStringLiteral("Sel"));
    EXPECT_EQ(GridSelColumn(grid, "Sel"), c.after) << c.cmd;
  }

  // A cell that holds no Boolean ends the walk with a logged error; rows before it are turned.
  std::vector<ErrorRecord> errors;
  ErrorRecorder recorder(errors);
  FlexGrid grid;
  GridSelShape(grid, {"Sel"});
  for (const char* v : {"True", "maybe", "False"}) GridSelAdd(grid, {QString::fromLatin1(v)});
  // Row 1 turns from True to False, then "maybe" stops the walk. Row 3 keeps its False; had the
  // walk gone on, it would have become True. The lower-case command also shows that case does not
  // matter here.
  SelectGridByCol(&grid, QStringLiteral("unsel"), QStringLiteral("Sel"));
  EXPECT_EQ(GridSelColumn(grid, "Sel"), QStringList({no, "maybe", no}));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].procedure, "SelectGridByCol");
}

TEST(GridSelSums, SubtotalRowsCountOnlyInTheSumOfAllAndHiddenRowsCountInBoth) {
  FlexGrid grid;
  GridSelShape(grid, {"Code", "Money"});
  GridSelAdd(grid, {"g", "100"}, 0, true);  // a subtotal row
  GridSelAdd(grid, {"a", "1,200.50"}, 1);
  const int hidden = GridSelAdd(grid, {"b", "3元"}, 1);
  grid.SetRowHidden(hidden, true);
  GridSelAdd(grid, {"c", "abc"}, 1);
  GridSelAdd(grid, {"d", "-0.5"}, 1);
  // Text is read as a number as far as it goes: 1,200.50 gives 1200.5, the hidden 3元 gives 3, abc
  // gives 0 and -0.5 is subtracted, together 1203. The sum of all adds the subtotal row's 100. A
  // key that is no column gives 0.
  EXPECT_DOUBLE_EQ(GetGridColSum(&grid, "Money"), 1203.0);
  EXPECT_DOUBLE_EQ(GetGridColSumAll(&grid, "Money"), 1303.0);
  EXPECT_DOUBLE_EQ(GetGridColSum(&grid, "Missing"), 0);
  EXPECT_DOUBLE_EQ(GetGridColSumAll(&grid, "Missing"), 0);
}

TEST(GridSelKeyClear, BackspaceAlwaysAndDeleteOnlyWithoutModifiersClearTheCell) {
  struct Case {
    int key, shift;
    bool clears;
  };
  // Key 8 is Backspace and 46 is Delete; 65 stands for any other key. Delete is tried with each of
  // the modifier bits 1, 2 and 4, and one of them is enough to stop the clearing.
  const Case cases[] = {{8, 0, true}, {8, 1, true}, {46, 0, true}, {46, 1, false},
                        {46, 2, false}, {46, 4, false}, {65, 0, false}};
  for (const Case& c : cases) {
    FlexGrid grid;
    GridSelShape(grid, {"Name"});
    GridSelAdd(grid, {"old"});
    grid.SetEditable(flexEDKbdMouse);
    grid.Select(1, 1);
    GridKeyPressClear(&grid, c.key, c.shift);
    // A cell still being edited has not taken its new text yet, so the edit is finished before the
    // cell is compared.
    if (grid.IsEditing()) grid.FinishEditing();
    EXPECT_EQ(grid.TextMatrix(1, 1), c.clears ? QString() : QStringLiteral("old"))
        << "key " << c.key << " shift " << c.shift;
  }
  QLineEdit notAGrid(QStringLiteral("keep"));
  GridKeyPressClear(&notAGrid, 8, 0);
  EXPECT_EQ(notAGrid.text(), "keep");
}

// The import copy against a goods master of two codes (A, B); the lines already hold B.
class GridSelCopy : public ::testing::Test {
 protected:
  GridSelCopy() {
    // GridCopyGoods() hands out one shared set of links by reference. The copy is taken before the
    // links are replaced, and the destructor puts it back so that later tests do not run on these
    // lambdas.
    saved = GridCopyGoods();
    GridCopyGoods().IsExistMtlCode = [](const QString& code) {
      return code == QLatin1String("A") || code == QLatin1String("B");
    };
    // A new line object is made on each call, so two rows with the same code never share one.
    GridCopyGoods().GetMtlByCode = [](const QString& code) {
      auto line = std::make_shared<clsMtl>();
      line->Code = code;
      line->name = QStringLiteral("name of ") + code;
      return line;
    };
    GridCopyGoods().UpdateMtlToGrid = [](FlexGrid* g, const clsMtlPtr& m, qint32 row) {
      g->SetTextMatrix(row, g->ColIndex("Code"), m->Code);
      g->SetTextMatrix(row, g->ColIndex("Name"), m->name);
      g->SetTextMatrix(row, g->ColIndex("Amount"), QString::number(m->Amount()));
    };
    GridCopyGoods().UpdateGridRowToMtl = [](FlexGrid* g, qint32 row, clsMtl* m) {
      m->Code = g->TextMatrix(row, g->ColIndex("Code"));
    };
    // The code column is called CLCode in the source and Code in the target. Name, Amount and
    // Remark exist under the same key in both, Price and Other only in the source.
    GridSelShape(src, {"CLCode", "Name", "Amount", "Price", "Remark", "Other"});
    GridSelShape(dst, {"ID", "Code", "Name", "Amount", "Remark"});
    GridSelAdd(dst, {"7", "B", "name of B", "1", ""});
    src.SetSelectionMode(flexSelectionListBox);
  }
  ~GridSelCopy() override { GridCopyGoods() = saved; }

  // Each string is one source row, its cells split at the bar in column order, and it is selected
  // as soon as it is added.
  void pick(const QStringList& rows) {
    for (const QString& r : rows) {
      const QStringList cells = r.split(QLatin1Char('|'));
      src.SetIsSelected(GridSelAdd(src, cells), true);
    }
  }
  clsMtlPtr lineOf(int row) { return mdlMtl::MtlOfRowData(dst.RowData(row)); }

  GridCopyGoodsLinks saved;
  FlexGrid src, dst;
  ModalDriver modal;
};

TEST_F(GridSelCopy, MissingAndDuplicateCodesAreRefusedAndNamedInTheMessage) {
  pick({" A\r\n|x|5|2.5|first||", "Z|x|1|1|||", "B|x|1|1|||"});
  // The answer is queued before the call because the copy shows its message before it returns. Row
  // 1 is imported once the blank and line break around A are dropped, Z is not in the master, and
  // B is already in the target.
  modal.answer(QStringLiteral("成功导入1条记录!\r以下编码 Z 在系统中的基本商品资料不存在，无法导入!\r"
                              "以下编码 B 已经存在，不能重复导入!"),
               vbOK);
  GridCopySrcToDst(&src, &dst, true, QString(), 0, 0, true);
  EXPECT_EQ(GridSelColumn(dst, "Code"), QStringList({"B", "A"}));
  EXPECT_EQ(dst.TextMatrix(2, dst.ColIndex("Amount")), "5") << "the import row's quantity";
  ASSERT_TRUE(lineOf(2));
  EXPECT_EQ(lineOf(2)->Remark, "first");
  EXPECT_FALSE(src.IsSelected(2)) << "the row with the missing code is unselected";
  EXPECT_EQ(src.Cell(flexcpBackColor, 2, src.Col()).toInt(), 255);

  // Without the duplicate check the code already on the lines comes in again.
  src.SetRows(1);
  pick({"B|x|1|1|||"});
  modal.answer(QStringLiteral("成功导入1条记录!"), vbOK);
  GridCopySrcToDst(&src, &dst, true, QString(), 0, 0, false);
  EXPECT_EQ(GridSelColumn(dst, "Code"), QStringList({"B", "A", "B"}));
}

TEST_F(GridSelCopy, CopiedRowsTakeTemporaryIdsBelowTheTablesSmallest) {
  TempInstall install;
  ResetSysGlobals();
  testdb::OpenDataDb(install);
  testdb::Exec(*gSys.DB, "Create Table T_SelLine (ID INT)");
  struct Case {
    const char* ids;  // rows of the ID table
    const char* table;
    QStringList expected;
  };
  // Without a table both rows get -1. With 5 and 9 stored the numbering starts at -1 and goes
  // down. With -3 as the smallest it starts one below, at -4, so new rows do not collide with
  // temporary rows already stored.
  const Case cases[] = {
      {"", "", {"-1", "-1"}},
      {"5,9", "T_SelLine", {"-1", "-2"}},
      {"4,-3", "T_SelLine", {"-4", "-5"}},
  };
  for (const Case& c : cases) {
    testdb::Exec(*gSys.DB, "Delete From T_SelLine");
    for (const QString& id : QString::fromLatin1(c.ids).split(QLatin1Char(','), Qt::SkipEmptyParts))
      testdb::Exec(*gSys.DB, QStringLiteral("Insert Into T_SelLine (ID) Values (%1)").arg(id));
    src.SetRows(1);
    // This also drops the B line the fixture put in, so the target columns hold just the two
    // copied rows.
    dst.SetRows(1);
    pick({"A|n1|1|1|r1|o", "B|n2|2|1|r2|o"});
    modal.answer(QStringLiteral("成功导入2条记录!"), vbOK);
    GridCopySrcToDst(&src, &dst, false, QString::fromLatin1(c.table), 42, 0, false);
    EXPECT_EQ(GridSelColumn(dst, "ID"), c.expected) << c.ids;
    EXPECT_EQ(GridSelColumn(dst, "Remark"), QStringList({"r1", "r2"})) << "copied by key";
    ASSERT_TRUE(lineOf(1));
    // The 42 passed as owner reaches the line only when a table is named; in the first case it
    // stays 0.
    EXPECT_EQ(lineOf(1)->ObjID, *c.table ? 42 : 0);
    EXPECT_EQ(QString::number(lineOf(2)->ID), c.expected[1]);
  }
  ResetSysGlobals();
}

// An outline list: group G (level 0) with leaves c1 and c2 (level 1), and a top row t.
class GridSelMove : public ::testing::Test {
 protected:
  // G is a subtotal row at level 0 and t a plain row at level 0, so each fails for a different
  // reason when only leaves may move.
  GridSelMove() {
    GridSelShape(src, {"Code", "Name"});
    GridSelAdd(src, {"G", "group"}, 0, true);
    GridSelAdd(src, {"c1", "one"}, 1);
    GridSelAdd(src, {"c2", "two"}, 1);
    GridSelAdd(src, {"t", "top"}, 0);
    src.SetSelectionMode(flexSelectionListBox);
    GridSelShape(dst, {"Code", "Name", "Amount"});
  }
  void selectAll() {
    for (int r = 1; r < src.Rows(); ++r) src.SetIsSelected(r, !src.RowHidden(r));
  }
  FlexGrid src, dst;
};

TEST_F(GridSelMove, OnlyLeavesBelowTheTopMoveAndAMovedCodeIsOnlyShownAgain) {
  selectAll();
  // The selection is walked from the bottom, so c2 from row 3 is appended before c1 from row 2.
  // The source rows are only hidden, which keeps the row number stored with each copy valid.
  GridSelSrcToDst(&src, &dst, false, false);
  EXPECT_EQ(GridSelColumn(dst, "Code"), QStringList({"c2", "c1"})) << "last selected first";
  EXPECT_EQ(dst.Cell(flexcpData, 1, 1).toInt(), 3) << "the source row is kept";
  EXPECT_EQ(GridSelColumn(dst, "Name"), QStringList({"two", "one"}));
  EXPECT_TRUE(src.RowHidden(2));
  EXPECT_TRUE(src.RowHidden(3));
  EXPECT_FALSE(src.RowHidden(1)) << "the group row does not qualify";
  EXPECT_FALSE(src.RowHidden(4)) << "nor does a top-level row";

  // Target row 2 is c1. Hiding it there and showing it in the source sets up a line that was moved
  // back; moving it again must find the code and unhide that row.
  dst.SetRowHidden(2, true);
  src.SetRowHidden(2, false);
  for (int r = 1; r < src.Rows(); ++r) src.SetIsSelected(r, r == 2);
  GridSelSrcToDst(&src, &dst, false, false);
  EXPECT_EQ(dst.Rows(), 3) << "no second copy";
  EXPECT_FALSE(dst.RowHidden(2));
}

TEST_F(GridSelMove, AllRowsAndRemoveTakeEverySelectedRowOut) {
  selectAll();
  // With both flags set, the group and the top row go too. Working upwards matters here, since
  // deleting a row shifts only the rows below it and the selected rows still to come keep their
  // numbers.
  GridSelSrcToDst(&src, &dst, true, true);
  EXPECT_EQ(GridSelColumn(dst, "Code"), QStringList({"t", "c2", "c1", "G"}));
  EXPECT_EQ(src.Rows(), 1);
}

}  // namespace
