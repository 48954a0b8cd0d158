// Deleting a group from a tree that shows only some groups, on both engines: a group whose
// sub-groups the tree leaves out is refused like one whose sub-groups show.
#include <gtest/gtest.h>

#include <QTreeWidget>
#include <vector>

#include "common/ErrorTrap.h"
#include "platform/ui/ControlTag.h"
#include "trees/mdlIndex.h"
#include "trees/mdlIndexNodes.h"
#include "rights/mdlRights.h"
#include "support/EngineDb.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "system/SysGlobals.h"

namespace {

class IndexDelEngineTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    ResetSysGlobals();
    mdlRights::ResetRights();
    QX_OPEN_ENGINE_DATA_FILE(file, GetParam(), QStringLiteral("qx_index_del"));
    exec("Delete From RS_EmpGroup");
    // 1 所有 / 5 Sales (7 East, hidden from this user) / 6 Office (8 West, hidden by IsHide)
    exec("Insert Into RS_EmpGroup (ID, ParentID, Code, Name, OrderNo, IsHide) Values "
         "(1, 0, 'C1', '所有', 1, 0), (5, 1, 'C5', 'Sales', 0, 0), (6, 1, 'C6', 'Office', 1, 0), "
         "(7, 5, 'C7', 'East', 0, 0), (8, 6, 'C8', 'West', 0, 1), (9, 1, 'C9', 'Empty', 2, 0)");
    exec("Insert Into RS_Employee (ID, GroupID, Name) Values (1, 9, 'a')");
    SetControlTag(&tree, QStringLiteral("RS_EmpGroup"));
  }
  void TearDown() override {
    mdlRights::ResetRights();
    ResetSysGlobals();
  }
  void exec(const char* sql) { testdb::Exec(*gSys.DB, QString::fromUtf8(sql)); }

  EngineDataFile file;
  QTreeWidget tree;
  std::vector<ErrorRecord> errors;
  ErrorRecorder recorder{errors};
};

TEST_P(IndexDelEngineTest, SubGroupsTheTreeLeavesOutKeepTheirParent) {
  // The tree as a user who may see groups 1, 5, 6 and 9 gets it.
  QTreeWidgetItem* root = mdlIndex::AddNode(&tree, nullptr, QStringLiteral("1K"), QStringLiteral("所有"), 1);
  mdlIndex::SetNodeTag(root, 0);
  for (auto [id, name] : {std::pair{5, "Sales"}, std::pair{6, "Office"}, std::pair{9, "Empty"}})
    mdlIndex::SetNodeTag(
        mdlIndex::AddNode(&tree, root, QStringLiteral("%1K").arg(id), QString::fromLatin1(name), 1), id);
  ModalDriver modal;
  for (const char* key : {"5K", "6K"}) {
    QTreeWidgetItem* nd = mdlIndex::NodeByKey(&tree, QString::fromLatin1(key));
    ASSERT_NE(nd, nullptr) << key;
    ASSERT_EQ(nd->childCount(), 0) << key;
    tree.setCurrentItem(nd);
    modal.answer(QStringLiteral("不能删除此目录,请先删除该目录的子目录!\r\r"), vbOK);
    mdlIndex::IndexDel(&tree, *gSys.DB, QStringLiteral("RS_Employee"), true, false);
    EXPECT_NE(mdlIndex::NodeByKey(&tree, QString::fromLatin1(key)), nullptr) << key;
  }
  EXPECT_EQ(testdb::Column(*gSys.DB, "Select ID From RS_EmpGroup Order By ID"),
            (QStringList{"1", "5", "6", "7", "8", "9"}));
  // A group without sub-groups still goes, its records to the top.
  tree.setCurrentItem(mdlIndex::NodeByKey(&tree, QStringLiteral("9K")));
  modal.answer(QStringLiteral("确实要删除分组：\r\rEmpty吗？删除后该分组所属的信息将会转移到所有分组下！"), vbOK);
  mdlIndex::IndexDel(&tree, *gSys.DB, QStringLiteral("RS_Employee"), true, false);
  EXPECT_EQ(mdlIndex::NodeByKey(&tree, QStringLiteral("9K")), nullptr);
  EXPECT_EQ(testdb::Rows(*gSys.DB, "Select GroupID From RS_Employee"), QStringList{"0"});
  EXPECT_EQ(testdb::Scalar(*gSys.DB, "Select Count(*) From RS_EmpGroup Where ID=9").toInt(), 0);
  EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, IndexDelEngineTest, ::testing::Values(Engine::File, Engine::Server),
                         EngineName);

}  // namespace
