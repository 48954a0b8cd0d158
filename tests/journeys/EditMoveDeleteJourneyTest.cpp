// A staff record corrected in the input dialog, moved to another department by dragging its
// row onto the department, and deleted.
#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QTreeWidget>

#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"

using namespace journey;

namespace {

class EditMoveDeleteJourney : public JourneyTest {};

TEST_F(EditMoveDeleteJourney, RecordEditedMovedByDragAndDeleted) {
  ASSERT_TRUE(startAndLogin());
  frmDocument* w = recordWindow();
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  makeGroup(QStringLiteral("下级"), QStringLiteral("财务部"));
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  makeGroup(QStringLiteral("下级"), QStringLiteral("人事部"));
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("财务部")));
  addStaff(QStringLiteral("YG0001"), QStringLiteral("张三"));
  ASSERT_EQ(listedNames(), QStringList{QStringLiteral("张三")});
  const int nameCol = gridCol(w->grdPage, QStringLiteral("姓名"));

  // Corrected through "修改".
  EXPECT_EQ(renameStaff(1, QStringLiteral("张三丰")), QStringLiteral("张三"));
  EXPECT_EQ(listedNames(), QStringList{QStringLiteral("张三丰")});
  EXPECT_EQ(fileValue("Select Name From RS_Employee Where Code='YG0001'").toString(), QStringLiteral("张三丰"));

  // Corrected in the list itself: a phone number typed into its cell, a date typed into
  // the date editor laid over its cell.
  const int telCol = gridCol(w->grdPage, QStringLiteral("电话"));
  // A click makes the cell current, F2 opens its editor.
  clickGridCell(w->grdPage, 1, telCol);
  pressKey(focused(w->grdPage), Qt::Key_F2);
  QWidget* editor = focused(w->grdPage);
  ASSERT_TRUE(qobject_cast<QLineEdit*>(editor)) << "no cell editor opened";
  typeInto(editor, QStringLiteral("13800001111"), true);
  EXPECT_EQ(w->grdPage->TextMatrix(1, telCol), QStringLiteral("13800001111"));
  EXPECT_EQ(fileValue("Select Tel From RS_Employee Where Code='YG0001'").toString(), QStringLiteral("13800001111"));

  const int dateCol = gridCol(w->grdPage, QStringLiteral("入职日期"));
  const QDate hired = QDate::fromString(w->grdPage->TextMatrix(1, dateCol).left(10), Qt::ISODate);
  ASSERT_TRUE(hired.isValid()) << w->grdPage->TextMatrix(1, dateCol).toStdString();
  const QDate picked(hired.year(), hired.month() == 3 ? 4 : 3, 4);
  clickGridCell(w->grdPage, 1, dateCol);
  pressKey(focused(w->grdPage), Qt::Key_F2);
  ASSERT_TRUE(w->dtPick->isVisible()) << "no date editor over the cell";
  // The date typed where the keys go (the editor's calendar is open), and Enter.
  typeAtFocus(picked.toString(QStringLiteral("yyyy-MM-dd")));
  pressAtFocus(Qt::Key_Return);
  EXPECT_FALSE(w->dtPick->isVisible());
  EXPECT_EQ(w->grdPage->TextMatrix(1, dateCol).left(10), picked.toString(Qt::ISODate));
  EXPECT_EQ(fileValue("Select RZDate From RS_Employee Where Code='YG0001'").toString().left(10), picked.toString(Qt::ISODate));

  // Chosen, then dragged onto the other department: the list shows that department with the
  // record in it.
  clickGridCell(w->grdPage, 1, nameCol);
  dragGridRowToTreeItem(w->grdPage, 1, nameCol, w->treeGroup, QStringLiteral("人事部"),
                        QStringLiteral("application/x-qxrecords-rows"));
  EXPECT_EQ(w->treeGroup->currentItem(), treeItem(w->treeGroup, QStringLiteral("人事部")));
  EXPECT_EQ(listedNames(), QStringList{QStringLiteral("张三丰")});
  EXPECT_EQ(fileValue("Select GroupID From RS_Employee Where Code='YG0001'").toString(),
            fileValue("Select ID From RS_EmpGroup Where Name='人事部'").toString());
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("财务部")));
  EXPECT_EQ(listedNames(), QStringList());
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("人事部")));

  // Deleted after the question is confirmed.
  clickGridCell(w->grdPage, 1, nameCol);
  modal.answer(QStringLiteral("是否删除下列行？删除后数据将不可恢复："), vbYes, ModalDriver::Contains);
  clickToolButton(w->tbrTop[1], QStringLiteral("删除"));
  EXPECT_EQ(listedNames(), QStringList());
  EXPECT_EQ(pageLabel(), QStringLiteral("当前页[1]共[0]页：共[0]条记录"));
  EXPECT_EQ(fileValue("Select Count(*) From RS_Employee").toInt(), 0);
}

}  // namespace
