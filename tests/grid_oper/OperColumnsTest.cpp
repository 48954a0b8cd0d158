/*
 * Checks the operation columns that are put in front of the data columns: pass and fail links,
 * execute and cost links, and the delete and move buttons. Each adding function first makes sure
 * that its columns exist and then paints the rows present at that moment. It therefore has to be
 * called again after rows are added, and doing so must not add the columns twice. Painting also
 * marks the cells as oper, and GetGridJson skips the cells marked this way.
 */
#include <gtest/gtest.h>

#include "GridOperFixture.h"
#include "grid/mdlGridOper.h"

using namespace mdlGridEx;

namespace {

// Text, colour, underline and mark must all fit; the right text alone does not make a cell a link.
bool IsLinkCell(FlexGrid* g, int r, int c, const QString& text) {
  return g->TextMatrix(r, c) == text && g->Cell(flexcpForeColor, r, c).toInt() == 0xFF0000 &&
         g->Cell(flexcpFontUnderline, r, c).toBool() &&
         g->Cell(flexcpData, r, c).toString() == QStringLiteral("oper");
}

}  // namespace

TEST(OperColumns, AuthLinksGoFirstPaintEveryRowAndAreNotAddedTwice) {
  auto g = MakeKeyedGrid({"A", "B"}, 1, {{"a1", "b1"}, {"a2", "b2"}});
  GridAddOperAuthCol(g.get());
  EXPECT_EQ(ColKeys(g.get()), (QStringList{"", "operpass", "opernopass", "A", "B"}));
  EXPECT_EQ(g->TextMatrix(0, 1), QStringLiteral("操作"));
  EXPECT_EQ(g->TextMatrix(0, 2), QStringLiteral("操作"));
  EXPECT_EQ(g->ColWidth(1), 800);
  for (int r = 1; r <= 2; ++r) {
    EXPECT_TRUE(IsLinkCell(g.get(), r, 1, QStringLiteral("通过"))) << r;
    EXPECT_TRUE(IsLinkCell(g.get(), r, 2, QStringLiteral("不通过"))) << r;
    EXPECT_EQ(g->Cell(flexcpData, r, 3).toString(), QString());  // data untouched
  }
  EXPECT_EQ(g->TextMatrix(2, 3), QStringLiteral("a2"));

  // A row added later is painted by the next call; no second set of columns.
  g->SetRows(g->Rows() + 1);
  GridAddOperAuthCol(g.get());
  // Still 5: the row-number column, two links and two data columns.
  EXPECT_EQ(g->Cols(), 5);
  EXPECT_TRUE(IsLinkCell(g.get(), 3, 1, QStringLiteral("通过")));
  EXPECT_TRUE(IsLinkCell(g.get(), 3, 2, QStringLiteral("不通过")));
}

TEST(OperColumns, ExecAndCostColumnsStackInFrontInCallOrder) {
  auto g = MakeKeyedGrid({"Code"}, 2, {{"c1"}});
  // Each call inserts directly behind column 0, so the column added last stands first: cost before
  // execute.
  GridAddOperExecCol(g.get());
  GridAddOperCostCol(g.get());
  EXPECT_EQ(ColKeys(g.get()), (QStringList{"", "opergcjd", "operexec", "Code"}));
  EXPECT_EQ(g->TextMatrix(0, 1), QStringLiteral("成本查看"));
  // The cost caption fills both fixed rows, unlike the execute caption, which leaves the upper one
  // empty.
  EXPECT_EQ(g->TextMatrix(1, 1), QStringLiteral("成本查看"));
  EXPECT_EQ(g->TextMatrix(0, 2), QString());  // "操作" only in the last fixed row
  EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("操作"));
  EXPECT_EQ(g->ColWidth(1), 1800);
  EXPECT_TRUE(IsLinkCell(g.get(), 2, 1, QStringLiteral("成本情况")));
  EXPECT_TRUE(IsLinkCell(g.get(), 2, 2, QStringLiteral("执行")));
  EXPECT_EQ(g->TextMatrix(2, 3), QStringLiteral("c1"));
}

// A list with an "execute" link gets no pass/fail columns, and its data columns must keep
// their data: they are neither overwritten with link texts nor marked as operation cells.
TEST(OperColumns, AuthLinksOnExecGridLeaveDataColumnsAlone) {
  auto g = MakeKeyedGrid({"Code", "Name"}, 1, {{"c1", "n1"}});
  GridAddOperExecCol(g.get());
  GridAddOperAuthCol(g.get());
  EXPECT_EQ(ColKeys(g.get()), (QStringList{"", "operexec", "Code", "Name"}));
  EXPECT_TRUE(IsLinkCell(g.get(), 1, 1, QStringLiteral("执行")));
  EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("c1"));
  EXPECT_EQ(g->TextMatrix(1, 3), QStringLiteral("n1"));
  // Both data members must be present: a data cell marked as an operation cell would be missing
  // from this text.
  EXPECT_EQ(GetGridJson(g.get()), QStringLiteral(R"([{"Code":"c1","Name":"n1"}])"));
}

TEST(OperColumns, MoveButtonsOnEmptyGridThenOnAddedRow) {
  auto g = MakeKeyedGrid({"Item"}, 1);
  GridAddOperMoveCol(g.get());
  EXPECT_EQ(ColKeys(g.get()), (QStringList{"", "delete", "moveup", "movedown", "Item"}));
  EXPECT_EQ(g->Rows(), 1);
  EXPECT_EQ(g->ColWidth(2), 300);

  g->SetRows(2);
  // Existing button columns do not paint a new row by themselves, so its cell stays without a
  // picture until the next call.
  EXPECT_FALSE(g->Cell(flexcpPicture, 1, 1).isValid());
  GridAddOperMoveCol(g.get());
  EXPECT_EQ(g->Cols(), 5);
  for (int c = 1; c <= 3; ++c) {
    EXPECT_TRUE(g->Cell(flexcpPicture, 1, c).isValid()) << c;
    EXPECT_EQ(g->Cell(flexcpData, 1, c).toString(), QStringLiteral("oper")) << c;
  }
  // Column 4 is Item, the first data column, where painting has to stop.
  EXPECT_FALSE(g->Cell(flexcpPicture, 1, 4).isValid());
}
