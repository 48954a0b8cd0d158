/*
 * Checks how the group tree is read and used: drawing IDs, loading levels, walking to ancestors,
 * ticking groups and storing ticks as a user's rights. The loaders either read a level when it is
 * asked for, leaving a placeholder under nodes with children, or read the whole tree at once.
 * Searching by ID relies on the first way and fills in the levels it needs. The rights test turns
 * ticked nodes into a list of IDs in Sys_Permission and back.
 */
#include "trees_index/IndexFixture.h"

using namespace mdlIndex;

TEST_F(IndexTest, NewIdsAndCounters) {
  // On an empty table the first new ID is 1, while the largest and smallest both read as 0.
  EXPECT_EQ(GetNewID(db(), QStringLiteral("RS_EmpGroup")), 1);
  EXPECT_EQ(GetMaxID(db(), QStringLiteral("RS_EmpGroup")), 0);
  EXPECT_EQ(GetMinID(db(), QStringLiteral("RS_EmpGroup")), 0);
  // The IDs leave a gap from 3 to 6 that is not filled: the next one is 8, past the largest.
  for (int id : {1, 2, 7}) group(id, 0, QStringLiteral("g%1").arg(id));
  EXPECT_EQ(GetNewID(db(), QStringLiteral("RS_EmpGroup")), 8);
  EXPECT_EQ(GetNewID(db(), QStringLiteral("RS_EmpGroup"), QStringLiteral("ID")), 8);
  // A block starts past the table's largest and past the caller's own rows not stored yet.
  EXPECT_EQ(GetNewIDs(db(), QStringLiteral("RS_EmpGroup"), 3), 8);
  // The caller's own 20 exceeds the table's 7, so the block of three begins at 21. The return
  // value is the first ID of the block.
  EXPECT_EQ(GetNewIDs(db(), QStringLiteral("RS_EmpGroup"), 3, 20), 21);
  // Drawing IDs stores no rows, so the largest is still 7.
  EXPECT_EQ(GetMaxID(db(), QStringLiteral("RS_EmpGroup")), 7);
  EXPECT_EQ(GetMinID(db(), QStringLiteral("RS_EmpGroup")), 1);
  EXPECT_TRUE(IsExistID(QStringLiteral("RS_EmpGroup"), 7));
  EXPECT_FALSE(IsExistID(QStringLiteral("RS_EmpGroup"), 3));
  // A table that cannot be read must not hand out ID 1 again: the insert would collide.
  EXPECT_THROW(GetNewID(db(), QStringLiteral("NoSuchTable")), VbError);
  // Unlike GetNewID, these two answer a failed read with a default instead of an error.
  EXPECT_EQ(GetMaxID(db(), QStringLiteral("NoSuchTable")), 0);
  EXPECT_EQ(GetNewMonthNo(db(), QStringLiteral("NoSuchTable")), 1);

  RecordsetPtr rs = db().OpenRs(QStringLiteral("Select GroupID From RS_Employee"));
  // Field names match without regard to case but as a whole, so "Group" does not match GroupID. A
  // null recordset counts as having no such field.
  EXPECT_TRUE(IsExistRsField(rs.get(), QStringLiteral("GROUPID")));
  EXPECT_FALSE(IsExistRsField(rs.get(), QStringLiteral("Group")));
  EXPECT_FALSE(IsExistRsField(nullptr, QStringLiteral("GroupID")));
}

TEST_F(IndexTest, LoadIndexReadsOneLevelAtATime) {
  standardTree();
  LoadIndex(&tree, db(), nullptr, 0);
  // The second key is the placeholder below node 1, with its carriage return shown as ^ by keys().
  // It marks that children exist in the table but have not been read.
  EXPECT_EQ(keys(), (QStringList{"1K", "1K^T"}));
  EXPECT_EQ(NodeTagNum(node("1K")), 1);

  LoadIndex(&tree, db(), node("1K"), 0);
  // Reading the level replaces the placeholder of node 1. Sales gets one of its own, Office has no
  // children and gets none.
  EXPECT_EQ(keys(), (QStringList{"1K", "5K", "5K^T", "6K"}));
  // LoadIndex stores the depth as the tag: 1 at the top, 2 below it.
  EXPECT_EQ(NodeTagNum(node("5K")), 2);
  EXPECT_TRUE(node("1K")->isExpanded());
  LoadIndex(&tree, db(), node("1K"), 0);  // read already: nothing changes
  EXPECT_EQ(keys().size(), 4);

  // The extra condition applies to the level; the child test still sees every child.
  LoadIndex(&tree, db(), node("5K"), 0, false, QString(), QStringLiteral(" And ID<>8 "));
  // Group 8 is kept out by the condition, and 7 has a placeholder because 11 and 12 lie below it.
  EXPECT_EQ(keys(), (QStringList{"1K", "5K", "7K", "7K^T", "6K"}));
  bool showCode = true;
  QString where = QStringLiteral("  ID In (11,0) ");
  LoadIndex(&tree, db(), node("7K"), 0, showCode, QString(), where);
  // The condition is passed by reference and comes back without its outer spaces. It works with or
  // without a leading And.
  EXPECT_EQ(where, QStringLiteral("ID In (11,0)"));
  EXPECT_EQ(node("11K")->text(0), QStringLiteral("C11|E1"));
  EXPECT_EQ(node("12K"), nullptr);

  // Children come before their parent and the list ends with the node itself. It is built from the
  // nodes in the tree, so 8 and 12, filtered out above, are missing.
  EXPECT_EQ(GetNodeChildIndexS(node("5K")), QStringLiteral("11,7,5"));
  EXPECT_TRUE(errors.empty());
}

TEST_F(IndexTest, LoadIndexOpenedReadsTheTopAndTheLevelBelowAtOnce) {
  standardTree();
  // As LoadIndex of the top and then of its node: placeholders where groups lie below, depths,
  // the top expanded; the row asked for besides is found at any depth and waits for its level.
  bool found = false;
  LoadIndexOpened(&tree, db(), false, QString(), 12, &found);
  EXPECT_EQ(keys(), (QStringList{"1K", "5K", "5K^T", "6K"}));
  EXPECT_EQ(NodeTagNum(node("1K")), 1);
  EXPECT_EQ(NodeTagNum(node("5K")), 2);
  EXPECT_TRUE(node("1K")->isExpanded());
  // Group 12 lies two levels below what was loaded, so the flag reports its row in the table and
  // not a node.
  EXPECT_TRUE(found);
  LoadIndex(&tree, db(), node("1K"), 0);  // read already: nothing changes
  EXPECT_EQ(keys().size(), 4);

  // The condition applies to both levels and to the row asked for.
  struct Case {
    const char* where;
    qint64 also;
    QStringList keys;
    bool found;
  } cases[] = {
      {"ID In (1,6,0)", 5, {"1K", "6K"}, false},
      {"And ID<>6", 99, {"1K", "5K", "5K^T"}, false},
      {"ID<>12", 12, {"1K", "5K", "5K^T", "6K"}, false},
  };
  // The flag is still true from the first load, so a false here must have been written by the
  // call. Group 5 is outside the first list, 99 does not exist, and 12 is excluded by its own
  // condition.
  for (const Case& c : cases) {
    tree.clear();
    LoadIndexOpened(&tree, db(), false, QString::fromLatin1(c.where), c.also, &found);
    EXPECT_EQ(keys(), c.keys) << c.where;
    EXPECT_EQ(found, c.found) << c.where;
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(IndexTest, LoadIndexAllAndCheckedLists) {
  standardTree();
  LoadIndexAll(&tree, db(), nullptr, 0, true);
  EXPECT_EQ(keys(), (QStringList{"1K", "5K", "7K", "11K", "12K", "8K", "6K"}));
  EXPECT_EQ(node("1K")->text(0), QStringLiteral("C1所有"));  // codes on the first level only
  EXPECT_EQ(node("5K")->text(0), QStringLiteral("Sales"));
  // A tree item has no check box until a check state is set, so each one gets the state before the
  // lists are tested.
  for (QTreeWidgetItem* nd : AllNodes(&tree)) nd->setCheckState(0, Qt::Unchecked);

  EXPECT_EQ(GetSelectNodeIndex(&tree), QString());
  SetSelectNodeIndex(&tree, QStringLiteral("5,12"));
  EXPECT_EQ(GetSelectNodeIndex(&tree), QStringLiteral("5,12"));
  SelectTree(&tree, QStringLiteral("UNSEL"));
  // UNSEL inverts the ticks: of the seven nodes, 5 and 12 were ticked, so the other five remain,
  // listed in tree order.
  EXPECT_EQ(GetSelectNodeIndex(&tree), QStringLiteral("1,7,11,8,6"));
  SelectTree(&tree, QStringLiteral("SelAll"));
  // Six commas mean seven IDs, the whole tree.
  EXPECT_EQ(GetSelectNodeIndex(&tree).count(QLatin1Char(',')), 6);
  // An unknown command leaves the ticks as they are.
  SelectTree(&tree, QStringLiteral("other"));
  EXPECT_EQ(GetSelectNodeIndex(&tree).count(QLatin1Char(',')), 6);
}

TEST_F(IndexTest, AncestorsAndFindNodeByDB) {
  standardTree();
  // The list starts with the nearest parent and leaves out the group itself: 12 has parent 7, then
  // 5, then 1.
  EXPECT_EQ(GetParentIDList(db(), 12, QStringLiteral("RS_EmpGroup")), QStringLiteral("7,5,1"));
  EXPECT_EQ(GetParentIDList(db(), 1, QStringLiteral("RS_EmpGroup")), QString());
  EXPECT_EQ(GetParentName(db(), 12, QStringLiteral("RS_EmpGroup")), QStringLiteral("East"));
  EXPECT_EQ(GetParentName(db(), 1, QStringLiteral("RS_EmpGroup")), QString());
  QString name = QStringLiteral("kept");
  // For an ID without a row the result is 0 and the caller's name is left untouched.
  EXPECT_EQ(GetParentID(db(), 99, QStringLiteral("RS_EmpGroup"), name), 0);
  EXPECT_EQ(name, QStringLiteral("kept"));

  LoadIndex(&tree, db(), nullptr, 0);
  // Just the top was loaded, so the search has to read the levels 1, 5 and 7 before node 12
  // exists. It also selects the node it returns.
  QTreeWidgetItem* found = FindNodeByDB(db(), &tree, 12);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(NodeKey(found), QStringLiteral("12K"));
  EXPECT_EQ(tree.currentItem(), found);

  // A chain that loops back ends instead of walking on forever.
  exec(QStringLiteral("Update RS_EmpGroup Set ParentID=12 Where ID=1"));
  // Group 1 now has 12 as its parent, so the walk goes 7, 5, 1 and stops when it comes back to 12.
  EXPECT_EQ(GetParentIDList(db(), 12, QStringLiteral("RS_EmpGroup")), QStringLiteral("7,5,1"));
}

TEST_F(IndexTest, DataGroupRightsRows) {
  gSoftID = 17;
  standardTree();
  LoadIndexAll(&tree, db(), nullptr, 0);
  QTreeWidget users;
  // A node of the user tree is either a group or a user below one; 90 is the group and 42 the
  // user.
  QTreeWidgetItem* userGroup = AddNode(&users, nullptr, QStringLiteral("90K"), QStringLiteral("staff"), 1);
  QTreeWidgetItem* user = AddNode(&users, userGroup, QStringLiteral("42K"), QStringLiteral("li"), 1);
  auto permRows = [&] {
    return rows(QStringLiteral("Select UserID, RoleID, PermString From Sys_Permission Where UserID=42"));
  };

  // First no node is selected, then a user group. Both are refused with different messages, and no
  // row may be written.
  modal.answer(QStringLiteral("请选定要保存的用户！"), vbOK);
  SaveUserGroupPerm(&users, &tree, 100000, 0);
  users.setCurrentItem(userGroup);
  modal.answer(QStringLiteral("请选定要授权的用户"), vbOK);
  SaveUserGroupPerm(&users, &tree, 100000, 0);
  EXPECT_TRUE(permRows().isEmpty());

  users.setCurrentItem(user);
  SelectTree(&tree, QStringLiteral("unselall"));
  SetSelectNodeIndex(&tree, QStringLiteral("5,12"));
  // The success message appears at both saves below, so its answer must be reusable.
  modal.answer(QStringLiteral("已经成功保存！"), vbOK).reusable();
  SaveUserGroupPerm(&users, &tree, 100000, 0);
  // RoleID is the base 100000 plus gSoftID 17. The columns are joined with "|", so the part after
  // the second bar is the stored text "|5|12|".
  EXPECT_EQ(permRows(), QStringList{QStringLiteral("42|100017||5|12|")});

  // Clearing every box must not grant every group ("|" alone restricts nothing).
  SelectTree(&tree, QStringLiteral("unselall"));
  SaveUserGroupPerm(&users, &tree, 100000, 0);
  // With no box ticked the list holds 0, an ID that none of the groups here has, so it grants none
  // of them.
  EXPECT_EQ(permRows(), QStringList{QStringLiteral("42|100017||0|")});

  exec(QStringLiteral("Update Sys_Permission Set PermString='|5|12|' Where UserID=42"));
  // Ticking all nodes first shows that loading also clears the boxes of groups that are not in the
  // stored list.
  SelectTree(&tree, QStringLiteral("selall"));
  LoadUserGroupPerm(&users, &tree, 100000, 0);
  EXPECT_EQ(GetSelectNodeIndex(&tree), QStringLiteral("5,12"));
}
