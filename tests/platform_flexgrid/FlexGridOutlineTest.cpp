// Outline rows: levels, collapsing, node relations, adding and moving nodes with their rows.
#include <gtest/gtest.h>

#include <functional>

#include "common/ErrorTrap.h"
#include "platform/ui/FlexGrid.h"

namespace flexoutline {

// row 0 header; nodes by level, "x" a plain row under A2:
//   1 A (0)  2 A1 (1)  3 A1a (2)  4 A2 (1)  5 x (plain)  6 B (0)  7 B1 (1)  8 C (0)
struct TreeGrid {
  FlexGrid g;
  TreeGrid() {
    g.SetCols(3);
    g.SetRows(1);
    g.SetOutlineCol(1);
    g.SetOutlineBar(flexOutlineBarCompleteLeaf);
    // "x" has level 0 but is no node. It belongs to A2 only because it follows it, so its level
    // says nothing about its place in the tree.
    const struct {
      const char* name;
      int level;
      bool node;
    } rows[] = {{"A", 0, true},  {"A1", 1, true}, {"A1a", 2, true}, {"A2", 1, true},
                {"x", 0, false}, {"B", 0, true},  {"B1", 1, true},  {"C", 0, true}};
    for (const auto& r : rows) {
      // The tab skips column 0, so the name lands in column 1, the outline column.
      g.AddItem(QStringLiteral("\t") + QString::fromUtf8(r.name));
      // AddItem without an index appends, so the new row is the last one.
      const int at = g.Rows() - 1;
      g.SetIsSubtotal(at, r.node);
      g.SetRowOutlineLevel(at, r.level);
      // Row data repeats the name, so a test can see whether the data travelled with its row.
      g.SetRowData(at, QString::fromUtf8(r.name));
    }
  }
  // Looked up afresh on each call, since tests insert, move and remove rows and an index taken
  // earlier may then name another row. Names must stay unique in column 1.
  int row(const char* name) const { return g.FindRow(QString::fromUtf8(name), -1, 1, true); }
  QStringList names() const {
    QStringList out;
    for (int r = 1; r < g.Rows(); ++r) out << g.TextMatrix(r, 1);
    return out;
  }
  // Leaves out rows under a collapsed node as well as rows hidden one by one, as RowHidden reports
  // both.
  QStringList visible() const {
    QStringList out;
    for (int r = 1; r < g.Rows(); ++r)
      if (!g.RowHidden(r)) out << g.TextMatrix(r, 1);
    return out;
  }
  QString rel(const char* name, int relation) const {
    const FlexNode n = g.GetNode(row(name)).GetNode(relation);
    // The null check has to come first, because Text on a null node raises an error. "-" lets the
    // tables below state "no such node" as plain text.
    return n.IsNull() ? QStringLiteral("-") : n.Text();
  }
};

TEST(FlexGridOutline, NodeRelations) {
  TreeGrid t;
  // Siblings share a parent, not just a level or a neighbouring row. A2 has no next sibling
  // although B follows further down, and it has no child because the plain row "x" is not a node.
  const struct {
    const char* node;
    int relation;
    const char* want;
  } cases[] = {
      {"A1", flexNTParent, "A"},          {"A1a", flexNTParent, "A1"},      {"A", flexNTParent, "-"},
      {"B1", flexNTParent, "B"},          {"A", flexNTFirstChild, "A1"},    {"A", flexNTLastChild, "A2"},
      {"A2", flexNTFirstChild, "-"},      {"C", flexNTLastChild, "-"},      {"A", flexNTNextSibling, "B"},
      {"A1", flexNTNextSibling, "A2"},    {"A2", flexNTNextSibling, "-"},   {"B", flexNTNextSibling, "C"},
      {"B", flexNTPreviousSibling, "A"},  {"A2", flexNTPreviousSibling, "A1"}, {"A1", flexNTPreviousSibling, "-"},
      {"C", flexNTFirstSibling, "A"},     {"A", flexNTLastSibling, "C"},    {"A1", flexNTLastSibling, "A2"},
      {"A1a", flexNTRoot, "A"},           {"B1", flexNTRoot, "B"},
  };
  for (const auto& c : cases) EXPECT_EQ(t.rel(c.node, c.relation), c.want) << c.node << " relation " << c.relation;

  // Only direct child nodes count: A gives 2 for A1 and A2, leaving out A1a one level deeper and
  // the plain row "x".
  const struct {
    const char* node;
    int children;
  } counts[] = {{"A", 2}, {"A1", 1}, {"A2", 0}, {"B", 1}, {"C", 0}};
  for (const auto& c : counts) EXPECT_EQ(t.g.GetNode(t.row(c.node)).Children(), c.children) << c.node;

  EXPECT_EQ(t.g.GetNodeRow(t.row("A1a"), flexNTParent), t.row("A1"));
  EXPECT_EQ(t.g.GetNode(t.row("A1")).Level(), 1);
  EXPECT_EQ(t.g.GetNode(t.row("B")).Data().toString(), "B");
}

TEST(FlexGridOutline, APlainRowHasNoNodeAndANullNodeRaises91) {
  TreeGrid t;
  const FlexNode none = t.g.GetNode(t.row("x"));
  EXPECT_TRUE(none.IsNull());
  // Asking by row number for a plain row gives -1 instead of raising an error.
  EXPECT_EQ(t.g.GetNodeRow(t.row("x"), flexNTParent), -1);
  FlexNode n = none;
  const std::vector<std::pair<const char*, std::function<void()>>> members = {
      {"Children", [&] { (void)n.Children(); }},
      {"Level", [&] { (void)n.Level(); }},
      {"Expanded", [&] { (void)n.Expanded(); }},
      {"SetExpanded", [&] { n.SetExpanded(false); }},
      {"Data", [&] { (void)n.Data(); }},
      {"Text", [&] { (void)n.Text(); }},
      {"GetNode", [&] { (void)n.GetNode(flexNTParent); }},
      {"AddNode", [&] { (void)n.AddNode(flexNTFirstChild); }},
      {"Move", [&] { (void)n.Move(flexNMUp); }},
      {"RemoveNode", [&] { n.RemoveNode(); }},
  };
  for (const auto& [name, call] : members) {
    // Reset for each member, so that one which raises nothing shows up as 0 instead of passing on
    // the 91 of the member before it.
    int number = 0;
    try {
      call();
    } catch (const VbError& e) {
      number = e.Number;
    }
    EXPECT_EQ(number, 91) << name;
  }
  // The header and the eight rows of the tree.
  EXPECT_EQ(t.g.Rows(), 9) << "nothing changed";
  // no current row: no node
  t.g.SetRow(-1);
  // Without an argument GetNode takes the current row, here -1.
  EXPECT_TRUE(t.g.GetNode().IsNull());
}

TEST(FlexGridOutline, CollapsingHidesTheSubtreeAndExpandingKeepsInnerCollapsedNodes) {
  TreeGrid t;
  t.g.SetIsCollapsed(t.row("A1"), flexOutlineCollapsed);
  EXPECT_EQ(t.visible(), (QStringList{"A", "A1", "A2", "x", "B", "B1", "C"}));
  // Hides everything down to the next node of the same level, which is B. The plain row "x" goes
  // too, since it lies within A's subtree.
  t.g.SetIsCollapsed(t.row("A"), flexOutlineCollapsed);
  EXPECT_EQ(t.visible(), (QStringList{"A", "B", "B1", "C"}));
  EXPECT_EQ(t.g.IsCollapsed(t.row("A")), flexOutlineCollapsed);
  // A1 kept its own collapsed state while A was closed, so A1a is still missing from the list.
  t.g.SetIsCollapsed(t.row("A"), flexOutlineExpanded);
  EXPECT_EQ(t.visible(), (QStringList{"A", "A1", "A2", "x", "B", "B1", "C"}));
  // a row hidden on its own stays hidden when its node opens
  t.g.SetRowHidden(t.row("B1"), true);
  // The row's own hidden flag is separate from the hiding done by its node, so closing and opening
  // B must not clear it.
  t.g.SetIsCollapsed(t.row("B"), flexOutlineCollapsed);
  t.g.SetIsCollapsed(t.row("B"), flexOutlineExpanded);
  EXPECT_TRUE(t.g.RowHidden(t.row("B1")));
}

TEST(FlexGridOutline, OnlyTheUsersToggleFiresAfterCollapse) {
  TreeGrid t;
  std::vector<std::pair<int, int>> events;
  QObject::connect(&t.g, &FlexGrid::AfterCollapse, [&](int row, int state) { events.push_back({row, state}); });
  t.g.SetIsCollapsed(t.row("A"), flexOutlineCollapsed);
  t.g.SetIsCollapsed(t.row("A"), flexOutlineExpanded);
  EXPECT_TRUE(events.empty());
  // Puts the current row inside A's subtree, so that the first toggle hides it.
  t.g.SetRow(t.row("A1a"));
  // The first toggle collapses and the second expands. The current row moves up on the collapse
  // and does not return to A1a afterwards.
  t.g.ToggleCollapsed(t.row("A"));
  t.g.ToggleCollapsed(t.row("A"));
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], std::make_pair(t.row("A"), int(flexOutlineCollapsed)));
  EXPECT_EQ(events[1], std::make_pair(t.row("A"), int(flexOutlineExpanded)));
  // the current row was under the collapsed node: it moved up to the node
  EXPECT_EQ(t.g.Row(), t.row("A"));
}

TEST(FlexGridOutline, AddNodeInEachRelation) {
  const struct {
    const char* anchor;
    int relation;
    QStringList order;
    // A child gets the anchor's level plus one, a sibling the anchor's own level. For A, last
    // child and next sibling put the row in the same place, after "x", and only the level, 1 or 0,
    // tells them apart.
    int level;
  } cases[] = {
      {"A", flexNTFirstChild, {"A", "new", "A1", "A1a", "A2", "x", "B", "B1", "C"}, 1},
      {"A", flexNTLastChild, {"A", "A1", "A1a", "A2", "x", "new", "B", "B1", "C"}, 1},
      {"A", flexNTNextSibling, {"A", "A1", "A1a", "A2", "x", "new", "B", "B1", "C"}, 0},
      {"B", flexNTPreviousSibling, {"A", "A1", "A1a", "A2", "x", "new", "B", "B1", "C"}, 0},
      {"C", flexNTFirstSibling, {"new", "A", "A1", "A1a", "A2", "x", "B", "B1", "C"}, 0},
      {"A1", flexNTLastSibling, {"A", "A1", "A1a", "A2", "x", "new", "B", "B1", "C"}, 1},
      {"C", flexNTLastChild, {"A", "A1", "A1a", "A2", "x", "B", "B1", "C", "new"}, 1},
  };
  for (const auto& c : cases) {
    // A new tree for each case, as every expected order starts from the untouched one.
    TreeGrid t;
    const FlexNode added = t.g.GetNode(t.row(c.anchor)).AddNode(c.relation, "new", 99);
    EXPECT_EQ(t.names(), c.order) << c.anchor << " relation " << c.relation;
    EXPECT_EQ(added.Row(), t.row("new"));
    EXPECT_EQ(added.Level(), c.level);
    EXPECT_TRUE(t.g.IsSubtotal(added.Row()));
    EXPECT_EQ(t.g.RowData(added.Row()).toInt(), 99);
  }
}

TEST(FlexGridOutline, ANodeKeepsItsRowWhileRowsComeAndGo) {
  TreeGrid t;
  // Held across the changes below. The two rows inserted above push B from row 6 to row 8, and the
  // node has to report the new index.
  const FlexNode b = t.g.GetNode(t.row("B"));
  t.g.GetNode(t.row("A")).AddNode(flexNTFirstChild);
  t.g.AddItem("\tfirst", 1);
  EXPECT_EQ(b.Row(), t.row("B"));
  EXPECT_EQ(b.Text(), "B");
  t.g.RemoveItem(t.row("B"));
  // Once its row is gone the node answers -1, not the index of whichever row moved into that
  // place.
  EXPECT_EQ(b.Row(), -1);
}

TEST(FlexGridOutline, MovingANodeTakesItsSubtreeAlong) {
  const struct {
    const char* node;
    int move;
    bool moved;
    // Moves stay among siblings and carry whole subtrees: A2 going up takes "x" along and passes
    // both A1 and A1a. A node already at the end it is sent to returns false and changes nothing,
    // as does the unknown move 7. A2 cannot go down, because B has another parent.
    QStringList order;
  } cases[] = {
      {"A2", flexNMUp, true, {"A", "A2", "x", "A1", "A1a", "B", "B1", "C"}},
      {"A1", flexNMDown, true, {"A", "A2", "x", "A1", "A1a", "B", "B1", "C"}},
      {"B", flexNMUp, true, {"B", "B1", "A", "A1", "A1a", "A2", "x", "C"}},
      {"A", flexNMDown, true, {"B", "B1", "A", "A1", "A1a", "A2", "x", "C"}},
      {"A", flexNMLast, true, {"B", "B1", "C", "A", "A1", "A1a", "A2", "x"}},
      {"C", flexNMFirst, true, {"C", "A", "A1", "A1a", "A2", "x", "B", "B1"}},
      {"A", flexNMUp, false, {"A", "A1", "A1a", "A2", "x", "B", "B1", "C"}},
      {"A2", flexNMDown, false, {"A", "A1", "A1a", "A2", "x", "B", "B1", "C"}},
      {"A", flexNMFirst, false, {"A", "A1", "A1a", "A2", "x", "B", "B1", "C"}},
      {"C", flexNMLast, false, {"A", "A1", "A1a", "A2", "x", "B", "B1", "C"}},
      {"B", 7, false, {"A", "A1", "A1a", "A2", "x", "B", "B1", "C"}},
  };
  for (const auto& c : cases) {
    TreeGrid t;
    FlexNode n = t.g.GetNode(t.row(c.node));
    EXPECT_EQ(n.Move(c.move), c.moved) << c.node << " move " << c.move;
    EXPECT_EQ(t.names(), c.order) << c.node << " move " << c.move;
    // row data went with the rows
    for (int r = 1; r < t.g.Rows(); ++r) EXPECT_EQ(t.g.RowData(r).toString(), t.g.TextMatrix(r, 1));
    // The current row is checked only where a move took place.
    if (c.moved) {
      EXPECT_EQ(t.g.Row(), t.row(c.node)) << "the moved row is the current row";
    }
  }
}

TEST(FlexGridOutline, RemoveNodeTakesTheSubtree) {
  TreeGrid t;
  t.g.GetNode(t.row("A1")).RemoveNode();
  EXPECT_EQ(t.names(), (QStringList{"A", "A2", "x", "B", "B1", "C"}));
  // The plain row "x" goes with A although it is no node, since it lies in A's subtree.
  t.g.GetNode(t.row("A")).RemoveNode();
  EXPECT_EQ(t.names(), (QStringList{"B", "B1", "C"}));
}

TEST(FlexGridOutline, AnEditBelowARemovedNodeIsStoredInItsOwnRow) {
  TreeGrid t;
  t.g.SetEditable(flexEDKbdMouse);
  t.g.Select(t.row("B1"), 1);
  ASSERT_TRUE(t.g.EditCell());
  t.g.SetEditText("B1 new");
  // Takes out rows 1 to 5 while the editor is open, so B1 moves from row 7 to row 2. The edit must
  // follow it, as only four rows remain and row 7 no longer exists.
  t.g.GetNode(t.row("A")).RemoveNode();
  EXPECT_EQ(t.g.EditRow(), t.row("B1"));
  EXPECT_TRUE(t.g.FinishEditing());
  EXPECT_EQ(t.names(), (QStringList{"B", "B1 new", "C"}));
}

}  // namespace flexoutline
