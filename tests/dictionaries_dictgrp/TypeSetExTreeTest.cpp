// The group-tree mode, on a list whose items carry a state: a category-shaped group table and
// an item table with a State column, configured as TypeList row 9901.
#include <QTreeWidget>

#include "dictionaries_dictgrp/TypeSetExFixture.h"
#include "platform/ui/ModalSeam.h"
#include "trees/mdlIndexNodes.h"

namespace {

// Seeds a small group tree with items, then drives the type settings window over it and checks the
// window, the stored rows and a saved setting. The constructor creates the two tables in the data
// database and describes them in the system database: TypeList row 9901 names both tables and
// leads through GridType 99011 to the grid's settings and columns. As this happens in a
// constructor, the base class constructor must already have opened both links. The tests open row
// 9901, pick a group node and call the toolbar handlers directly.
class TypeSetExTreeTest : public TypeSetExTest {
 protected:
  TypeSetExTreeTest() {
    DataLink& db = *gSys.DB;
    exec(db, "Create Table TS_Group (ID INT PRIMARY KEY, ParentID INT DEFAULT 0, Code VARCHAR(50), "
             "Name VARCHAR(255), OrderNo INT DEFAULT 0, RelKey VARCHAR(50), IsHide INT DEFAULT 0)");
    // Groups 1 and 2 stand at the top with ParentID 0 and group 3 lies under 1, so 2 is the top
    // group without subgroups.
    exec(db, "Insert Into TS_Group (ID, ParentID, Code, Name, OrderNo) Values "
             "(1, 0, 'A', '一楼', 1), (2, 0, 'B', '二楼', 2), (3, 1, 'A1', '东区', 1)");
    exec(db, "Create Table TS_Item (ID INT PRIMARY KEY, ObjID INT DEFAULT 0, Code VARCHAR(50), "
             "Name VARCHAR(255), OrderNo INT DEFAULT 0, State INT DEFAULT 0)");
    // ObjID ties an item to its group: items 1 and 2 to group 1, item 3 to group 2. Item 2 alone
    // starts with State 1, which the delete check needs.
    exec(db, "Insert Into TS_Item (ID, ObjID, Code, Name, OrderNo, State) Values "
             "(1, 1, '001', '一号', 1, 0), (2, 1, '002', '二号', 2, 1), (3, 2, '003', '三号', 1, 0)");
    DataLink& sys = *gDbSys;
    exec(sys, "Insert Into TypeList (ID, Code, Name, GridType, GridTypeG, GridTypeCmb, TableName, TableGroup) "
              "Values (9901, 'SP', '手牌设置', 99011, 0, 0, 'TS_Item', 'TS_Group')");
    exec(sys, "Insert Into GridList (GridType, TblName, ChineseName, SoftID, FixRows, FrozenCols, WordWrap, "
              "RowHeight, FuncList) Values (99011, 'TS_Item', '手牌', 17, 1, 1, 0, 300, '')");
    // ID is hidden from the user but must still be a grid column, because the test finds the added
    // row by it.
    exec(sys, "Insert Into GridDisp (GridType, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, "
              "IsShow, OrderNo, SqlNo, SQLFlag, SortMode, TotalFunc, EditType, FlagC, FlagE, DBNotExist) Values "
              "(99011, 'ID', 'ID', 'ID', 600, 3, 7, '', -1, 0, 1, 0, 0, '', '', '', 0, 0, 0), "
              "(99011, 'Code', '编号', '编号', 800, 8, 1, '', 0, 0, 2, 0, 0, '', '', '', 0, 0, 0), "
              "(99011, 'Name', '手牌名称', '手牌名称', 1200, 8, 1, '', 0, 0, 3, 0, 0, '', '', '', 0, 0, 0), "
              "(99011, 'State', '状态', '状态', 800, 3, 1, '', 0, 0, 4, 0, 0, '', '', '', 0, 0, 0)");
  }
};

}  // namespace

TEST_F(TypeSetExTreeTest, TreeChoosesTheGroupAndStatesGuardDeletes) {
  auto dlg = open(9901, 1);
  EXPECT_EQ(dlg->mlngPageIndex, 1);
  EXPECT_EQ(dlg->ActivePage(), dlg->grdPage[1]);
  QTreeWidgetItem* first = mdlIndex::NodeByKey(dlg->treeGroup, QStringLiteral("1K"));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->text(0), QStringLiteral("一楼"));
  // Opening the window chooses no group: the ID stays 0 until a node is clicked.
  EXPECT_EQ(dlg->mlngCurTypeID, 0);

  dlg->treeGroup_NodeClick(first);
  FlexGrid* page = dlg->ActivePage();
  EXPECT_EQ(dlg->mlngCurTypeID, 1);
  ASSERT_EQ(page->Rows() - page->FixedRows(), 2);
  // The state shows by its list text and is edited through it.
  EXPECT_EQ(page->Cell(flexcpTextDisplay, 2, page->ColIndex(QStringLiteral("State"))).toString(),
            QStringLiteral("开单"));
  EXPECT_TRUE(edit(page, 1, "State", QStringLiteral("维修")));
  EXPECT_EQ(rows("Select State From TS_Item Where ID=1"), QStringList{"4"});
  // Row 1 goes back to the available state, so that row 2 is the one row that can stop the delete
  // below.
  EXPECT_TRUE(edit(page, 1, "State", QStringLiteral("可供")));

  // One row in use among the selected stops the whole delete, with the header's first two
  // characters in the message.
  selectOnly(page, {1, 2});
  {
    ModalDriver modal;
    modal.answer(QStringLiteral("该手牌已处于占用状态，无法删除！"), vbOK);
    dlg->tbrTop_ButtonClick(QStringLiteral("Delete"));
  }
  // Row 1 was available and is kept all the same: the delete takes the whole selection or nothing.
  EXPECT_EQ(rows("Select Count(*) From TS_Item"), QStringList{"3"});

  // A new item belongs to the chosen group and shows as available.
  dlg->tbrTop_ButtonClick(QStringLiteral("Add"));
  EXPECT_EQ(rows("Select ObjID From TS_Item Where ID=4"), QStringList{"1"});
  const int added = rowOf(page, "ID", QStringLiteral("4"));
  ASSERT_GT(added, 0);
  EXPECT_EQ(cell(page, added, "State"), QStringLiteral("0"));

  // The other floor's items replace these.
  dlg->treeGroup_NodeClick(mdlIndex::NodeByKey(dlg->treeGroup, QStringLiteral("2K")));
  ASSERT_EQ(page->Rows() - page->FixedRows(), 1);
  EXPECT_EQ(cell(page, 1, "Name"), QStringLiteral("三号"));
  EXPECT_TRUE(errors.empty());
}

TEST_F(TypeSetExTreeTest, AGroupWithoutSubgroupsIsDeletedFromTheTree) {
  auto dlg = open(9901, 1);
  QTreeWidgetItem* second = mdlIndex::NodeByKey(dlg->treeGroup, QStringLiteral("2K"));
  ASSERT_TRUE(second);
  dlg->treeGroup->setCurrentItem(second);
  ModalDriver modal;
  modal.answer(QStringLiteral("确实要删除分组："), vbOK, ModalDriver::Contains);
  dlg->tbrGroup_ButtonClick(QStringLiteral("Delete"));
  // Item 3 belongs to group 2 when the button is clicked, so holding items does not keep a group
  // from being deleted.
  EXPECT_EQ(rows("Select ID From TS_Group Order By ID"), (QStringList{"1", "3"}));
  EXPECT_FALSE(mdlIndex::NodeByKey(dlg->treeGroup, QStringLiteral("2K")));
  EXPECT_TRUE(errors.empty());
}

TEST_F(TypeSetExTreeTest, ClosingStoresTheCurrentGroup) {
  auto dlg = open(9901, 1);
  dlg->treeGroup_NodeClick(mdlIndex::NodeByKey(dlg->treeGroup, QStringLiteral("2K")));
  dlg->close();
  // The default of 0 differs from 2, so a setting that was not stored fails the check.
  EXPECT_EQ(mdlReg::GetSettingValue(QStringLiteral("ObjID"), 0).toInt(), 2);
}
