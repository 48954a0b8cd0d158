// Rows dropped on a group move in the database, all of them or none, and only with the rights.
#include <gtest/gtest.h>

#include "DocWindowFixture.h"
#include "support/ModalDriver.h"
#include "support/TestRights.h"

namespace {

class DocDropTest : public DocWindowTest {
 protected:
  DocDropTest() {
    showRows({1, 2, 3});
    groupTree();
  }
  void dropOn(const char* key) {
    mdlIndex::SetDropHighlight(doc->treeGroup, key ? mdlIndex::NodeByKey(doc->treeGroup, QString::fromLatin1(key))
                                                   : nullptr);
    gDragSource = doc->grdPage;
    doc->treeGroup_OLEDragDrop(nullptr);
  }
};

TEST_F(DocDropTest, SelectedRowsMoveToTheGroupDroppedOn) {
  selectRows({1, 3});
  dropOn("12K");
  EXPECT_EQ(groupsOf("1,2,3"), QStringLiteral("12,2,12"));
  // The target becomes the selected group and the drop mark goes.
  EXPECT_EQ(mdlIndex::NodeKey(doc->treeGroup->currentItem()), QStringLiteral("12K"));
  EXPECT_EQ(mdlIndex::DropHighlight(doc->treeGroup), nullptr);
  EXPECT_EQ(gDragSource, nullptr);
}

TEST_F(DocDropTest, NothingMovesWithoutATargetOrFromAnotherSource) {
  selectRows({1, 2});
  dropOn(nullptr);
  EXPECT_EQ(groupsOf("1,2,3"), QStringLiteral("2,2,2"));
  // A group dragged inside the tree writes nothing here.
  mdlIndex::SetDropHighlight(doc->treeGroup, mdlIndex::NodeByKey(doc->treeGroup, QStringLiteral("12K")));
  gDragSource = doc->treeGroup;
  doc->treeGroup_OLEDragDrop(nullptr);
  EXPECT_EQ(groupsOf("1,2,3"), QStringLiteral("2,2,2"));
}

TEST_F(DocDropTest, RefusedWithoutTheEditRight) {
  ModalDriver modal;
  modal.answer(QStringLiteral("没有对该操作的权限"), vbOK, ModalDriver::Contains);
  RefuseOper(1192, PermOper::Edit);
  selectRows({1, 2, 3});
  dropOn("12K");
  EXPECT_EQ(groupsOf("1,2,3"), QStringLiteral("2,2,2"));
}

TEST_F(DocDropTest, OnlyGroupsTheUserMaySeeTakeRows) {
  testdb::Exec(*gSys.DB, QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (%1, 170017, "
                                        "'|3|15|')")
                             .arg(gSys.PermUserID));
  ModalDriver modal;
  modal.answer(QStringLiteral("没有分组[销售部]的权限"), vbOK, ModalDriver::Contains);
  selectRows({1});
  dropOn("12K");
  EXPECT_EQ(groupsOf("1"), QStringLiteral("2"));
  doc->treeGroup->setCurrentItem(mdlIndex::NodeByKey(doc->treeGroup, QStringLiteral("2K")));
  dropOn("15K");
  EXPECT_EQ(groupsOf("1"), QStringLiteral("15"));
}

TEST_F(DocDropTest, AFailingRowLeavesEveryRowWhereItWas) {
  exec("Create Trigger RefuseThree Before Update On RS_Employee When NEW.ID = 3 "
       "Begin Select Raise(Abort, 'row 3 is locked'); End");
  ModalDriver modal;
  modal.answer(QStringLiteral("移动到分组[销售部]失败"), vbOK, ModalDriver::Contains);
  selectRows({1, 2, 3});
  dropOn("12K");
  EXPECT_EQ(groupsOf("1,2,3"), QStringLiteral("2,2,2"));
  ASSERT_EQ(modal.shown().size(), 1u);
  EXPECT_TRUE(modal.shown()[0].text.contains(QStringLiteral("row 3 is locked")));
}

}  // namespace
