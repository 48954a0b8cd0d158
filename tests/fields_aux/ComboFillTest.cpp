// Combo boxes filled from tables and queries, the remembered entry, and the department tree
// drop-down of a field panel.
#include <QComboBox>
#include <QWidget>

#include "AuxFixture.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "lists/mdlComboFill.h"
#include "fields/mdlFieldEvents.h"
#include "trees/mdlIndex.h"

namespace {

// Fills combo boxes and tree drop-downs from tables in the test data file and checks texts, item
// data, selection and logged errors. The base fixture opens the databases first, so the
// constructor here can create T_Fill and a box whose window and box names form the default key for
// the remembered index. The list tests read T_Fill through LoadComboListByTable or
// LoadComboListBySql, while the tree tests replace the rows of Sys_UGroup and walk it by parent. A
// fill appends to what the box holds, so a test that needs a fresh list clears the box itself.
class ComboFillTest : public FieldsAuxTest {
 protected:
  ComboFillTest() {
    frm.setObjectName(QStringLiteral("frmPick"));
    cmb = new QComboBox(&frm);
    cmb->setObjectName(QStringLiteral("cmbList"));
    exec(*gSys.DB, QStringLiteral("Create Table T_Fill (ID INT, Code VARCHAR(20), Name VARCHAR(50), OrderNo INT)"));
    // Inserted out of OrderNo sequence and with IDs unlike any position, so a list in insertion
    // order or with indexes as item data would be noticed. ID 9 has a NULL name.
    exec(*gSys.DB, QStringLiteral("Insert Into T_Fill Values (7, 'c', '丙', 3), (3, 'a', '甲', 1), "
                                  "(5, 'b', '乙', 2), (9, 'd', NULL, 4), (11, 'e', '戊', 5)"));
  }

  QWidget frm;
  QComboBox* cmb = nullptr;
};

TEST_F(ComboFillTest, TableRowsAreAppendedInOrderWithTheirIdsAsItemData) {
  cmb->addItem(QStringLiteral("已有"), 99);
  mdlControl::LoadComboListByTable(cmb, gSys.DB.get(), QStringLiteral("T_Fill"), QStringLiteral("Name"));
  // The NULL name becomes an empty entry instead of being skipped, which keeps ID 9 lined up with
  // index 4 of the item data.
  EXPECT_EQ(itemsOf(cmb), (QStringList{QStringLiteral("已有"), QStringLiteral("甲"), QStringLiteral("乙"),
                                       QStringLiteral("丙"), QString(), QStringLiteral("戊")}));
  EXPECT_EQ(dataOf(cmb), (QList<int>{99, 3, 5, 7, 9, 11}));

  // Not cleared first: a second fill lists every row again.
  mdlControl::LoadComboListBySql(cmb, gSys.DB.get(), QStringLiteral("Select * From T_Fill Order By OrderNo"),
                                 QStringLiteral("Code"));
  // One entry of its own plus two fills of five rows gives 11. Index 6 is the first row of the
  // second fill, the one with OrderNo 1.
  EXPECT_EQ(cmb->count(), 11);
  EXPECT_EQ(cmb->itemText(6), QStringLiteral("a"));

  // The text column may be given by its ordinal; rows without an ID get item data 0.
  QComboBox byOrdinal;
  // Ordinals count from 0, so 1 picks Name from "Code, Name"; 0 would have shown the codes.
  mdlControl::LoadComboListBySql(&byOrdinal, gSys.DB.get(),
                                 QStringLiteral("Select Code, Name From T_Fill Order By OrderNo"), 1);
  EXPECT_EQ(byOrdinal.itemText(0), QStringLiteral("甲"));
  EXPECT_EQ(dataOf(&byOrdinal), (QList<int>{0, 0, 0, 0, 0}));
  EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

TEST_F(ComboFillTest, RememberedIndexIsSelectedWithinTheList) {
  // Five rows give indexes 0 to 4: a remembered 7 is cut down to 4 and a remembered -2 is raised
  // to 0.
  const struct {
    int remembered;
    int selected;
  } cases[] = {{2, 2}, {7, 4}, {-2, 0}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.remembered);
    // Without this the second pass would hold ten entries, and 7 would be a valid index instead of
    // one past the end.
    cmb->clear();
    mdlReg::SaveSettingValue(QStringLiteral("frmPickcmbList"), c.remembered);
    // Passed in empty, which makes the fill build the default key and write it back here.
    QString key;
    mdlControl::LoadComboListBySql(cmb, gSys.DB.get(), QStringLiteral("Select * From T_Fill Order By OrderNo"),
                                   QStringLiteral("Name"), key, true);
    EXPECT_EQ(cmb->currentIndex(), c.selected);
    // The default key (window name + box name) is handed back to the caller.
    EXPECT_EQ(key, QStringLiteral("frmPickcmbList"));
  }

  // A key of the caller's own.
  cmb->clear();
  mdlReg::SaveSettingValue(QStringLiteral("MyKey"), 3);
  mdlControl::LoadComboListByTable(cmb, gSys.DB.get(), QStringLiteral("T_Fill"), QStringLiteral("Name"),
                                   QStringLiteral("MyKey"), true);
  EXPECT_EQ(cmb->currentIndex(), 3);
}

TEST_F(ComboFillTest, EmptyOrFailingQueriesLeaveTheBoxAsItWas) {
  cmb->addItem(QStringLiteral("旧"), 1);
  cmb->addItem(QStringLiteral("旧二"), 2);
  cmb->setCurrentIndex(0);
  // Remembered 1 differs from the current index 0, so a fill that applied it without having read
  // any rows would move the selection.
  mdlReg::SaveSettingValue(QStringLiteral("frmPickcmbList"), 1);

  mdlControl::LoadComboListBySql(cmb, gSys.DB.get(), QStringLiteral("Select * From T_Fill Where ID < 0"),
                                 QStringLiteral("Name"), QString(), true);
  EXPECT_EQ(cmb->count(), 2);
  EXPECT_EQ(cmb->currentIndex(), 0);
  // No rows is not an error. This is checked before the failing query below, which does write to
  // the log.
  EXPECT_TRUE(errorLog().isEmpty());

  // The engine's error does not reach the caller: it is logged with the procedure, the text column
  // and the SQL.
  mdlControl::LoadComboListBySql(cmb, gSys.DB.get(), QStringLiteral("Select * From T_Missing"),
                                 QStringLiteral("Name"), QString(), true);
  EXPECT_EQ(itemsOf(cmb), (QStringList{QStringLiteral("旧"), QStringLiteral("旧二")}));
  EXPECT_TRUE(errorLog().contains(QStringLiteral("mdlControlLoadComboListBySql(Name|Select * From T_Missing)")))
      << errorLog().toStdString();

  // A table without OrderNo, and a table name that is not a name.
  exec(*gSys.DB, QStringLiteral("Create Table T_NoOrder (ID INT, Name VARCHAR(50))"));
  exec(*gSys.DB, QStringLiteral("Insert Into T_NoOrder Values (1, 'x')"));
  // Filling by table name sorts by OrderNo, so a table lacking that column fails as a whole and
  // its one row is not listed.
  mdlControl::LoadComboListByTable(cmb, gSys.DB.get(), QStringLiteral("T_NoOrder"), QStringLiteral("Name"));
  mdlControl::LoadComboListByTable(cmb, gSys.DB.get(), QStringLiteral("T_Fill; Drop Table T_Fill"),
                                   QStringLiteral("Name"));
  EXPECT_EQ(cmb->count(), 2);
  EXPECT_TRUE(errorLog().contains(QStringLiteral("Select * From T_NoOrder Order By OrderNo")));
  // All five rows are still there, so the second statement inside the table name was not run.
  EXPECT_EQ(rows(*gSys.DB, QStringLiteral("Select ID From T_Fill")).size(), 5);
}

TEST_F(ComboFillTest, DepartmentTreeLoadsOnceKeyedAndIndented) {
  exec(*gSys.DB, QStringLiteral("Delete From Sys_UGroup"));
  // Under group 1 the OrderNo sequence is the reverse of the ID sequence, so 3 has to come before
  // 2. Group 4 is a second root.
  exec(*gSys.DB, QStringLiteral("Insert Into Sys_UGroup (ID, ParentID, OrderNo, Name) Values "
                                "(1, 0, 1, '总部'), (2, 1, 2, '人事部'), (3, 1, 1, '财务部'), "
                                "(4, 0, 2, '分公司'), (5, 3, 1, '出纳组')"));
  ImageCombo tree(&frm);
  ControlItem item;
  item.ControlType = CtrlImageCombo;
  item.cmbTree = &tree;
  item.FieldName = QStringLiteral("NewDepartment");

  mdlControl::LoadCmbTreeList(&item);
  ASSERT_EQ(tree.ItemCount(), 5);
  QStringList shown;
  for (int i = 1; i <= tree.ItemCount(); ++i)
    shown << tree.ItemKey(i) + QLatin1Char(':') + tree.ItemText(i) + QLatin1Char(':') +
                 QString::number(tree.ItemIndentation(i));
  // The walk goes depth first: 1, its child 3, then 5 below that, back to 2, and last the root 4.
  // Keys are the ID followed by K, and the indentation is the depth counted from 0.
  EXPECT_EQ(shown, (QStringList{QStringLiteral("1K:总部:0"), QStringLiteral("3K:财务部:1"),
                                QStringLiteral("5K:出纳组:2"), QStringLiteral("2K:人事部:1"),
                                QStringLiteral("4K:分公司:0")}));
  EXPECT_TRUE(item.IsLoadList);
  EXPECT_EQ(ControlTag(&tree), QStringLiteral("sys_ugroup"));

  // Loaded once.
  mdlControl::LoadCmbTreeList(&item);
  // A second load that appended would give 10.
  EXPECT_EQ(tree.ItemCount(), 5);

  // Other fields load nothing.
  ImageCombo other(&frm);
  ControlItem groupItem;
  groupItem.ControlType = CtrlImageCombo;
  groupItem.cmbTree = &other;
  // The field name decides whether the department tree is loaded; the control type is the same as
  // above.
  groupItem.FieldName = QStringLiteral("groupid");
  mdlControl::LoadCmbTreeList(&groupItem);
  EXPECT_EQ(other.ItemCount(), 0);
  EXPECT_FALSE(groupItem.IsLoadList);
}

TEST_F(ComboFillTest, DepartmentTreeSurvivesARowThatIsItsOwnParent) {
  // A stray root row (ID 0 under parent 0) would lead the tree back to the root forever.
  exec(*gSys.DB, QStringLiteral("Delete From Sys_UGroup"));
  exec(*gSys.DB, QStringLiteral("Insert Into Sys_UGroup (ID, ParentID, OrderNo, Name) Values "
                                "(0, 0, 0, '所有'), (1, 0, 1, '总部'), (2, 1, 1, '甲')"));
  ImageCombo tree(&frm);
  ControlItem item;
  item.ControlType = CtrlImageCombo;
  item.cmbTree = &tree;
  item.FieldName = QStringLiteral("department");
  mdlControl::LoadCmbTreeList(&item);
  QStringList shown;
  for (int i = 1; i <= tree.ItemCount(); ++i) shown << tree.ItemKey(i) + QLatin1Char(':') + tree.ItemText(i);
  // The stray row is listed once itself, and the groups 1 and 2 still appear once each.
  EXPECT_EQ(shown, (QStringList{QStringLiteral("0K:所有"), QStringLiteral("1K:总部"), QStringLiteral("2K:甲")}));
}

TEST_F(ComboFillTest, GroupTreeConditionAndCodesApplyToTheFirstLevelOnly) {
  exec(*gSys.DB, QStringLiteral("Delete From Sys_UGroup"));
  exec(*gSys.DB, QStringLiteral("Insert Into Sys_UGroup (ID, ParentID, OrderNo, Code, Name) Values "
                                "(1, 0, 1, '01', '总部'), (2, 1, 1, '0101', '甲'), (4, 0, 2, '02', '分公司'), "
                                "(6, 4, 1, '0201', '乙')"));
  ImageCombo tree(&frm);
  // The table to read is taken from the box's tag, so the tag must be set before the load.
  SetControlTag(&tree, QStringLiteral("Sys_UGroup"));
  mdlIndex::LoadIndexAllEx(&tree, *gSys.DB, 1, 0, QStringLiteral("Code <> '01'"), true);
  QStringList shown;
  for (int i = 1; i <= tree.ItemCount(); ++i)
    shown << tree.ItemKey(i) + QLatin1Char(':') + tree.ItemText(i) + QLatin1Char(':') +
                 QString::number(tree.ItemIndentation(i));
  // The condition drops group 1, and its child 2 goes with it because the walk never reaches it.
  // The code is put before the name for group 4 but not for its child 6.
  EXPECT_EQ(shown, (QStringList{QStringLiteral("4K:02分公司:0"), QStringLiteral("6K:乙:1")}));

  // A table that cannot be read raises the engine's error; the entries read so far stay.
  SetControlTag(&tree, QStringLiteral("No_Such_Group"));
  // Unlike the list fills above, this one lets the error through, so a caller has to be ready for
  // a VbError.
  EXPECT_THROW(mdlIndex::LoadIndexAllEx(&tree, *gSys.DB, 1, 0), VbError);
  EXPECT_EQ(tree.ItemCount(), 2);
}

}  // namespace
