// The staff window's group tree and group clicks on both engines, against what the table holds
// at the moment of each step: the tree as it opens (levels in their order, a group with groups
// below it offered to open, whether the user may see them or not), groups another user adds
// after the window opened, the rights changed after it opened, and the groups a click lists.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTreeWidget>
#include <algorithm>
#include <memory>

#include "common/ErrorTrap.h"
#include "grid/GridDispCache.h"
#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"
#include "rights/mdlRights.h"
#include "support/EngineDb.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "system/SysGlobals.h"
#include "system/mdlReg.h"
#include "trees/mdlIndex.h"
#include "trees/mdlIndexNodes.h"

namespace {

class DocTreeEngineTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    ResetSysGlobals();
    mdlReg::ResetRegState();
    mdlGridEx::ResetGridDispCache();
    mdlRights::ResetRights();
    testdb::InitProgramRegKeys();
    testdb::OpenSysDb(install);
    QX_OPEN_ENGINE_DATA_FILE(file, GetParam(), QStringLiteral("qx_doctree"));
    gSoftID = 17;
    gSys.CfgVer = 7;
    gSys.UserID = 1;
    gSys.PermUserID = 1;
    gSys.UserName = QStringLiteral("Admin");
    exec(QStringLiteral("Delete From RS_EmpGroup"));
    exec(QStringLiteral("Delete From RS_Employee"));
    exec(QStringLiteral("Delete From Sys_Permission Where RoleID=170017"));
    // 1 所有 / 6 Office, 5 Sales (8 West, 7 East (12 E2, 11 E1 (13 Deep))); the order numbers run
    // against the IDs on every level. 30 and 31 are each other's parent, 14 its own.
    exec(QStringLiteral(
        "Insert Into RS_EmpGroup (ID, ParentID, Code, Name, OrderNo) Values "
        "(1, 0, 'G1', '所有', 1), (5, 1, 'G5', 'Sales', 2), (6, 1, 'G6', 'Office', 1), "
        "(7, 5, 'G7', 'East', 2), (8, 5, 'G8', 'West', 1), (11, 7, 'G11', 'E1', 2), "
        "(12, 7, 'G12', 'E2', 1), (13, 11, 'G13', 'Deep', 1), (14, 14, 'G14', 'Self', 1), "
        "(30, 31, 'G30', 'LoopA', 1), (31, 30, 'G31', 'LoopB', 1)"));
    // One record in each group, its ID ten times the group's.
    for (int g : {5, 6, 7, 8, 11, 12, 13}) staff(g * 10, g);
  }
  void TearDown() override {
    doc.reset();
    mdlRights::ResetRights();
    mdlGridEx::ResetGridDispCache();
    mdlReg::ResetRegState();
    ResetSysGlobals();
  }

  void exec(const QString& sql) { testdb::Exec(*gSys.DB, sql); }
  void staff(int id, int group) {
    exec(QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name) Values (%1, %2, 'E%1', 'Staff %1')")
             .arg(id)
             .arg(group));
  }
  void openWindow() {
    doc = std::make_unique<frmDocument>();
    doc->SetSoftID(17);
    doc->Init(17, nullptr);
    doc->show();
    QApplication::processEvents();
  }
  QTreeWidgetItem* node(int id) { return mdlIndex::NodeByKey(doc->treeGroup, QStringLiteral("%1K").arg(id)); }
  // Clicks the group and gives the list's record IDs in ascending order.
  QStringList click(int id) {
    QTreeWidgetItem* n = node(id);
    EXPECT_TRUE(n) << id;
    if (!n) return {};
    doc->treeGroup_NodeClick(n);
    QStringList ids;
    FlexGrid* g = doc->grdPage;
    const int c = g->ColIndex(QStringLiteral("ID"));
    for (int r = g->FixedRows(); c >= 0 && r < g->Rows(); ++r) ids << g->TextMatrix(r, c);
    std::sort(ids.begin(), ids.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    return ids;
  }
  // The tree in order: each node's key, text and depth tag, indented by its depth; a node that
  // still waits for its level shows "+" (its placeholder is not listed).
  QStringList dump() {
    QStringList out;
    for (QTreeWidgetItem* nd : mdlIndex::AllNodes(doc->treeGroup)) {
      const QString key = mdlIndex::NodeKey(nd);
      if (nd->parent() && key == mdlIndex::GetTempNodeKey(mdlIndex::NodeKey(nd->parent()))) continue;
      bool waiting = false;
      for (int i = 0; i < nd->childCount(); ++i)
        waiting = waiting || mdlIndex::NodeKey(nd->child(i)) == mdlIndex::GetTempNodeKey(key);
      int depth = 0;
      for (QTreeWidgetItem* p = nd->parent(); p; p = p->parent()) ++depth;
      out << QString(depth * 2, QLatin1Char(' ')) + key + QLatin1Char(' ') + nd->text(0) + QLatin1Char(' ') +
                 mdlIndex::NodeTag(nd).toString() + (waiting ? QStringLiteral(" +") : QString());
    }
    return out;
  }

  TempInstall install;
  EngineDataFile file;
  ModalDriver modal;
  std::vector<ErrorRecord> errors;
  ErrorRecorder recorder{errors};
  std::unique_ptr<frmDocument> doc;
};

TEST_P(DocTreeEngineTest, TheTreeOpensWithItsFirstLevelsInOrderAndTheDeeperOnesWaiting) {
  openWindow();
  EXPECT_EQ(dump(), QStringList({"1K 所有 1", "  6K Office 2", "  5K Sales 2 +"}));
  node(5)->setExpanded(true);
  node(7)->setExpanded(true);
  node(11)->setExpanded(true);
  EXPECT_EQ(dump(), QStringList({"1K 所有 1", "  6K Office 2", "  5K Sales 2", "    8K West 3", "    7K East 3",
                                 "      12K E2 4", "      11K E1 4", "        13K Deep 5"}));

  // A user who may see Sales but none of its groups is still offered to open it (it then
  // shows nothing), as before: whether a group has groups below it ignores the rights.
  doc.reset();
  exec(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (1, 170017, '|1|5|')"));
  openWindow();
  EXPECT_EQ(dump(), QStringList({"1K 所有 1", "  5K Sales 2 +"}));
  node(5)->setExpanded(true);
  EXPECT_EQ(dump(), QStringList({"1K 所有 1", "  5K Sales 2"}));
  EXPECT_TRUE(errors.empty());
}

TEST_P(DocTreeEngineTest, GroupsAnotherUserAddsAfterTheWindowOpenedShowWhenTheirParentIsOpened) {
  openWindow();
  std::shared_ptr<DataLink> other = file.secondLink();
  ASSERT_TRUE(other);
  // Under a group not opened yet, and under one of its groups that had none below it.
  testdb::Exec(*other, QStringLiteral("Insert Into RS_EmpGroup (ID, ParentID, Code, Name, OrderNo) Values "
                                      "(20, 5, 'G20', 'North', 0), (21, 8, 'G21', 'W1', 1)"));
  node(5)->setExpanded(true);
  ASSERT_TRUE(node(20));
  EXPECT_EQ(node(5)->child(0), node(20));
  node(8)->setExpanded(true);
  ASSERT_TRUE(node(21));
  EXPECT_EQ(node(21)->parent(), node(8));
  EXPECT_TRUE(errors.empty());
}

TEST_P(DocTreeEngineTest, AClickListsTheGroupAndEveryGroupBelowItAsTheTableHoldsThemNow) {
  openWindow();
  // 11 and 13 lie below levels never opened.
  EXPECT_EQ(click(5), QStringList({"50", "70", "80", "110", "120", "130"}));
  EXPECT_EQ(doc->mstrNodeIndexs, QStringLiteral("5,7,8,11,12,13"));
  EXPECT_EQ(click(6), QStringList({"60"}));

  // Another user files a group deep under Sales, with a record: the next click on Sales has it.
  std::shared_ptr<DataLink> other = file.secondLink();
  ASSERT_TRUE(other);
  testdb::Exec(*other, QStringLiteral("Insert Into RS_EmpGroup (ID, ParentID, Code, Name, OrderNo) Values "
                                      "(40, 13, 'G40', 'Deeper', 1)"));
  testdb::Exec(*other, QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name) Values (400, 40, 'E400', 'New')"));
  EXPECT_EQ(click(5), QStringList({"50", "70", "80", "110", "120", "130", "400"}));
  EXPECT_TRUE(errors.empty());
}

TEST_P(DocTreeEngineTest, GroupsBelowEndWhereTheParentsLoop) {
  struct Case {
    qint64 id;
    QStringList ids;
  };
  const Case cases[] = {
      {5, {"5", "7", "8", "11", "12", "13"}},
      {13, {"13"}},
      {14, {"14"}},          // its own parent
      {30, {"30", "31"}},    // parents of each other
      {99, {"99"}},          // no such group
  };
  for (const Case& c : cases) EXPECT_EQ(mdlIndex::GroupAndBelow(*gSys.DB, QStringLiteral("RS_EmpGroup"), c.id), c.ids) << c.id;
}

TEST_P(DocTreeEngineTest, RightsChangedAfterTheWindowOpenedCountAtTheNextClick) {
  openWindow();
  EXPECT_EQ(click(5), QStringList({"50", "70", "80", "110", "120", "130"}));
  // The administrator narrows the user to Office and Sales' East branch.
  std::shared_ptr<DataLink> other = file.secondLink();
  ASSERT_TRUE(other);
  testdb::Exec(*other, QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (1, 170017, '|1|6|7|')"));
  EXPECT_EQ(click(6), QStringList({"60"}));
  EXPECT_EQ(click(5), QStringList({"70"}));
  // And lifts it again.
  testdb::Exec(*other, QStringLiteral("Delete From Sys_Permission Where UserID=1 And RoleID=170017"));
  EXPECT_EQ(click(6), QStringList({"60"}));
  EXPECT_EQ(click(5), QStringList({"50", "70", "80", "110", "120", "130"}));
  EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, DocTreeEngineTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
