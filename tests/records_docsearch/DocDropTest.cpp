// Rows dropped on a group move in the database, all of them or none, and only with the rights.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

#include "DocWindowFixture.h"
#include "support/ModalDriver.h"
#include "support/TestRights.h"

namespace {

// Records 1, 2 and 3 start in group 2. A result such as 12,2,12 therefore means that the first and
// third moved to group 12 and the second stayed.
class DocDropTest : public DocWindowTest {
 protected:
  DocDropTest() {
    showRows({1, 2, 3});
    groupTree();
  }
  // Puts in place what a real drag leaves behind: the marked node as the target and the grid as
  // the source. The handler gets no event here, so it has to work from these two. A null key
  // stands for a drop with no node marked.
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
  // ... and the list shows that group.
  EXPECT_EQ(listed(), (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
}

TEST_F(DocDropTest, NothingMovesWithoutATargetOrFromAnotherSource) {
  selectRows({1, 2});
  dropOn(nullptr);
  EXPECT_EQ(groupsOf("1,2,3"), QStringLiteral("2,2,2"));
  // A group dragged inside the tree writes nothing here.
  mdlIndex::SetDropHighlight(doc->treeGroup, mdlIndex::NodeByKey(doc->treeGroup, QStringLiteral("12K")));
  // The target is valid this time, so the source alone has to stop the move.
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
  // The tree was filled before these rights are stored, so 12K is still there to drop on although
  // the rights name only groups 3 and 15.
  testdb::Exec(*gSys.DB, QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (%1, 170017, "
                                        "'|3|15|')")
                             .arg(gSys.PermUserID));
  ModalDriver modal;
  modal.answer(QStringLiteral("没有分组[销售部]的权限"), vbOK, ModalDriver::Contains);
  selectRows({1});
  dropOn("12K");
  EXPECT_EQ(groupsOf("1"), QStringLiteral("2"));
  // The drop reloaded the list for the group it was made on: the rows again as before.
  showRows({1, 2, 3});
  selectRows({1});
  doc->treeGroup->setCurrentItem(mdlIndex::NodeByKey(doc->treeGroup, QStringLiteral("2K")));
  dropOn("15K");
  EXPECT_EQ(groupsOf("1"), QStringLiteral("15"));
}

TEST_F(DocDropTest, AFailingRowLeavesEveryRowWhereItWas) {
  // In SQLite, Raise(Abort) undoes only the statement that failed. If the rows are written one by
  // one, 1 and 2 would stay in group 12 unless the whole move is rolled back.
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

TEST_F(DocDropTest, RowsDraggedOverTheTreeLandOnTheNodeUnderThePointer) {
  doc->resize(900, 600);
  doc->show();
  QApplication::processEvents();
  groupTree();
  // An item below a closed parent has an empty rectangle, so 15K must be opened to view before its
  // centre can serve as the pointer position.
  doc->treeGroup->expandAll();
  QApplication::processEvents();
  selectRows({2});
  doc->grdPage->SetRow(2);
  doc->grdPage_OLEStartDrag();
  QMimeData mime;
  // The format name alone marks the drag as rows of the list. The data is empty, so the rows to
  // move have to come from the grid.
  mime.setData(QStringLiteral("application/x-qxrecords-rows"), QByteArray());
  QWidget* viewport = doc->treeGroup->viewport();
  const QPoint over = doc->treeGroup->visualItemRect(mdlIndex::NodeByKey(doc->treeGroup, QStringLiteral("15K"))).center();
  // Item views receive drags through their viewport, and visualItemRect gives viewport
  // coordinates, so the events are sent there in Qt's order of enter, move and drop. The move
  // marks the node that the drop then uses.
  QDragEnterEvent enter(over, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &enter);
  QDragMoveEvent move(over, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
  EXPECT_TRUE(move.isAccepted());
  EXPECT_EQ(mdlIndex::NodeKey(mdlIndex::DropHighlight(doc->treeGroup)), QStringLiteral("15K"));
  QDropEvent drop(QPointF(over), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &drop);
  EXPECT_EQ(groupsOf("1,2,3"), QStringLiteral("2,15,2"));
  // The selected group itself takes no drop.
  const QPoint self = doc->treeGroup->visualItemRect(doc->treeGroup->currentItem()).center();
  // The drop ended the first drag, so a new one is started. The current item is now 15K, the
  // target just used.
  doc->grdPage_OLEStartDrag();
  QDragMoveEvent moveSelf(self, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &moveSelf);
  EXPECT_FALSE(moveSelf.isAccepted());
  EXPECT_EQ(mdlIndex::DropHighlight(doc->treeGroup), nullptr);
}

}  // namespace
