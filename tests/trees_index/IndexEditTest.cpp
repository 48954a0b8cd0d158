/*
 * Exercises the editing commands of the group tree: adding, deleting, hiding, renaming and moving.
 * Each command starts from the tree's current item, asks through dialogs whose answers are queued
 * beforehand, and changes both the RS_EmpGroup rows and the nodes. The tests therefore select a
 * node first, run the command, and then compare the table with the tree. Refused and failed
 * commands must leave the two in step.
 */
#include "trees_index/IndexFixture.h"

using namespace mdlIndex;

// The last argument of IndexAdd chooses the place: 1 adds below the current node, 0 beside it. The
// new node becomes the current one, which is why East lands under Sales without a selection in
// between.
TEST_F(IndexTest, AddWritesRootRelKeyAndOrder) {
  IndexAdd(&tree, db(), 1);  // empty tree: only the root, no name asked
  EXPECT_EQ(rows(QStringLiteral("Select ID, ParentID, Code, Name From RS_EmpGroup")),
            QStringList{QStringLiteral("1|0||所有")});
  ASSERT_EQ(keys(), QStringList{QStringLiteral("1K")});
  EXPECT_EQ(NodeTagNum(node("1K")), 0);

  answerName(QString(), QStringLiteral("Sales"));
  IndexAdd(&tree, db(), 1);  // nothing selected: under the first node
  answerName(QStringLiteral("S1"), QStringLiteral("East"));
  IndexAdd(&tree, db(), 1);  // under the selected new group
  tree.setCurrentItem(node("2K"));
  answerName(QString(), QStringLiteral("Office"));
  IndexAdd(&tree, db(), 0);  // beside Sales
  // RelKey is the parent's key followed by the group's own ID, and the root adds nothing to it:
  // Sales is ",2", East below it ",2,3", Office ",4". OrderNo counts from 0 within one parent, so
  // East has 0 and Office, after Sales, has 1.
  EXPECT_EQ(rows(QStringLiteral("Select ID, ParentID, Code, Name, RelKey, OrderNo From RS_EmpGroup Where ID>1 Order By ID")),
            (QStringList{"2|1||Sales|,2|0", "3|2|S1|East|,2,3|0", "4|1||Office|,4|1"}));
  EXPECT_EQ(tree.currentItem(), node("4K"));
  EXPECT_EQ(NodeTagNum(node("3K")), 2);

  // Refusals change nothing.
  answerName(QString(), QStringLiteral("East"));
  // Office is selected here while East lies under Sales, so an add also refuses a name that is in
  // use under another parent.
  modal.answer(QStringLiteral("分组[East]已经存在，请重新输入！"), vbOK);
  IndexAdd(&tree, db(), 1);
  tree.setCurrentItem(node("1K"));
  modal.answer(QStringLiteral("该节点为根节点，不能增加同级节点！"), vbOK);
  IndexAdd(&tree, db(), 0);
  EXPECT_EQ(rows(QStringLiteral("Select ID From RS_EmpGroup")).size(), 4);
  EXPECT_EQ(keys().size(), 4);
  EXPECT_TRUE(errors.empty());
}

// A quote inside an SQL text literal must be doubled, or the statement would end at the
// apostrophe; the stored name must still have single ones. The new row gets ID 2, one past the
// root.
TEST_F(IndexTest, NameWithQuoteIsStoredAsTyped) {
  group(1, 0, QStringLiteral("所有"), 1);
  LoadIndex(&tree, db(), nullptr, 0);
  answerName(QString(), QStringLiteral("O'Brien's"));
  IndexAdd(&tree, db(), 1);
  EXPECT_EQ(rows(QStringLiteral("Select Name From RS_EmpGroup Where ID=2")), QStringList{QStringLiteral("O'Brien's")});
}

TEST_F(IndexTest, DeleteMovesRecordsAndKeepsTreeOnFailure) {
  standardTree();
  LoadIndexAll(&tree, db(), nullptr, 0);
  exec(QStringLiteral("Insert Into RS_Employee (ID, GroupID, Name) Values (1, 6, 'a'), (2, 5, 'b')"));
  // LoadIndexAll gives tag 0 at the top, the ID below: Office (6) is deletable.
  tree.setCurrentItem(node("6K"));
  modal.answer(QStringLiteral("确实要删除分组：\r\rOffice吗？删除后该分组所属的信息将会转移到所有分组下！"), vbOK);
  IndexDel(&tree, db(), QStringLiteral("RS_Employee"), true, false);
  EXPECT_EQ(node("6K"), nullptr);
  // Only the record of the deleted group 6 goes to group 0; the one in group 5 keeps its place.
  EXPECT_EQ(rows(QStringLiteral("Select ID, GroupID From RS_Employee Order By ID")), (QStringList{"1|0", "2|5"}));
  EXPECT_TRUE(rows(QStringLiteral("Select ID From RS_EmpGroup Where ID=6")).isEmpty());

  // The member update fails: the group row stays, and so does its node.
  tree.setCurrentItem(node("8K"));
  modal.answer(QStringLiteral("确实要删除分组：\r\rWest吗？删除后该分组所属的信息将会转移到所有分组下！"), vbOK);
  // The missing table makes the member update fail and the error reaches the caller. Removing the
  // group earlier would leave its records pointing to a group that is gone.
  EXPECT_THROW(IndexDel(&tree, db(), QStringLiteral("NoSuchMembers"), true, false), VbError);
  EXPECT_NE(node("8K"), nullptr);
  EXPECT_EQ(rows(QStringLiteral("Select ID From RS_EmpGroup Where ID=8")), QStringList{QStringLiteral("8")});

  tree.setCurrentItem(node("7K"));
  // East still has E1 and E2, so the refusal comes in place of the confirmation question.
  modal.answer(QStringLiteral("不能删除此目录,请先删除该目录的子目录!\r\r"), vbOK);
  IndexDel(&tree, db(), QString(), true, false);
  EXPECT_NE(node("7K"), nullptr);
}

TEST_F(IndexTest, HideSaysGroupOnlyDisappears) {
  standardTree();
  LoadIndexAll(&tree, db(), nullptr, 0);
  tree.setCurrentItem(node("6K"));
  // Just a part of the message is given, so it is matched with Contains instead of as a whole.
  modal.answer(QStringLiteral("隐藏后该分组将不再显示"), vbOK, ModalDriver::Contains);
  IndexHide(&tree, db(), QString(), 1);
  EXPECT_EQ(node("6K"), nullptr);
  // Hiding keeps the row and marks it with IsHide 1; only the node leaves the tree.
  EXPECT_EQ(rows(QStringLiteral("Select IsHide From RS_EmpGroup Where ID=6")), QStringList{QStringLiteral("1")});
}

TEST_F(IndexTest, RenameRefusesSiblingNameAndTouchesOnlyItsRecords) {
  standardTree();
  exec(QStringLiteral("Create Table Members (ID INT, GroupID INT, GroupName VARCHAR(50))"));
  // The second record carries the same group name but belongs to group 99. It must stay as it is,
  // which shows that the records are found by GroupID and not by the old name.
  exec(QStringLiteral("Insert Into Members Values (1, 7, 'East'), (2, 99, 'East')"));
  LoadIndexAll(&tree, db(), nullptr, 0);
  tree.setCurrentItem(node("7K"));
  // West is the sibling of East under Sales, so the name is taken and the node keeps its text.
  answerName(QStringLiteral("X"), QStringLiteral("West"));
  modal.answer(QStringLiteral("分组[West]已经存在，请重新输入！"), vbOK);
  IndexReName(&tree, db(), QStringLiteral("Members"));
  EXPECT_EQ(node("7K")->text(0), QStringLiteral("East"));

  answerName(QStringLiteral("X"), QStringLiteral("North"));
  IndexReName(&tree, db(), QStringLiteral("Members"));
  EXPECT_EQ(node("7K")->text(0), QStringLiteral("North"));
  EXPECT_EQ(rows(QStringLiteral("Select Code, Name From RS_EmpGroup Where ID=7")), QStringList{QStringLiteral("X|North")});
  EXPECT_EQ(rows(QStringLiteral("Select ID, GroupName From Members Order By ID")), (QStringList{"1|North", "2|East"}));

  // The input-box rename keeps the prefix up to the first ".".
  node("8K")->setText(0, QStringLiteral("A01.West"));
  tree.setCurrentItem(node("8K"));
  // The question shows the name without its prefix: from "A01.West" it asks about West, and the
  // answer South is put back behind "A01.".
  modal.answerInput(QStringLiteral("请输入目录 [West] 的新名称："), QStringLiteral("South"));
  IndexReNameEx(&tree, db(), QString());
  EXPECT_EQ(node("8K")->text(0), QStringLiteral("A01.South"));
  EXPECT_TRUE(errors.empty());
}

// IndexMove changes the place among siblings, 0 up and 1 down. IndexMoveTo changes the level, 1
// higher and 0 deeper.
TEST_F(IndexTest, MovesRewriteOrderAndParent) {
  standardTree();
  group(9, 5, QStringLiteral("Mid"), 2);
  LoadIndexAll(&tree, db(), nullptr, 0);
  tree.setCurrentItem(node("8K"));
  IndexMove(&tree, db(), 0);  // West before East
  // The siblings 7, 8, 9 had the orders 0, 1, 2; after the swap they are again numbered from 0
  // without gaps.
  EXPECT_EQ(rows(QStringLiteral("Select ID, OrderNo From RS_EmpGroup Where ParentID=5 Order By OrderNo")),
            (QStringList{"8|0", "7|1", "9|2"}));
  // The keys come in tree order, parents before children, so 11 and 12 directly after 7 show that
  // the sub-groups moved along.
  EXPECT_EQ(keys(), (QStringList{"1K", "5K", "8K", "7K", "11K", "12K", "9K", "6K"}));
  EXPECT_EQ(tree.currentItem(), node("8K"));

  tree.setCurrentItem(node("9K"));
  IndexMove(&tree, db(), 1);  // the last sibling down: nothing
  EXPECT_EQ(keys()[6], QStringLiteral("9K"));

  tree.setCurrentItem(node("7K"));
  IndexMoveTo(&tree, db(), 1);  // one level higher: right after Sales
  EXPECT_EQ(rows(QStringLiteral("Select ParentID From RS_EmpGroup Where ID=7")), QStringList{QStringLiteral("1")});
  // East now stands between Sales and Office on the level below the root, still followed by 11 and
  // 12.
  EXPECT_EQ(keys(), (QStringList{"1K", "5K", "8K", "9K", "7K", "11K", "12K", "6K"}));
  EXPECT_EQ(NodeSelImage(node("11K")), 0);  // sub-groups are rebuilt without selected images

  tree.setCurrentItem(node("7K"));
  // The sibling just before East is Sales, which becomes its parent again.
  IndexMoveTo(&tree, db(), 0);  // one level deeper: last child of Sales
  EXPECT_EQ(rows(QStringLiteral("Select ParentID From RS_EmpGroup Where ID=7")), QStringList{QStringLiteral("5")});
  EXPECT_EQ(node("7K")->parent(), node("5K"));
  EXPECT_TRUE(errors.empty());
}
