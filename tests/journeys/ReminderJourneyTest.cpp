// Reminders as a user meets them: an employee's birthday falls due, "提醒显示" in the tools menu
// opens the reminder window, the birthday entry carries the mark, a click on it shows the
// employee; the option under the tree is kept for the next start.
#include <QCheckBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "journeys/Journey.h"
#include "platform/ui/FlexGrid.h"
#include "reports/frmReport.h"
#include "trees/mdlIndexNodes.h"

using namespace journey;

namespace {

class ReminderJourney : public JourneyTest {};

QStringList TreeTexts(QTreeWidget* tree) {
  QStringList texts;
  for (QTreeWidgetItem* nd : mdlIndex::AllNodes(tree)) texts << nd->text(0);
  return texts;
}

}  // namespace

TEST_F(ReminderJourney, ADueBirthdayMarksItsEntryAndListsTheEmployee) {
  ASSERT_TRUE(startAndLogin());
  frmDocument* w = recordWindow();
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  addStaff(QStringLiteral("YG0001"), QStringLiteral("张三"));
  addStaff(QStringLiteral("YG0002"), QStringLiteral("李四"));
  const QDate today = QDate::currentDate();
  // 张三's birthday is in three days; 李四's was last week.
  execFile(dataFile(), {QStringLiteral("Update RS_Employee Set Birthday='%1' Where Code='YG0001'")
                            .arg(today.addDays(3).addYears(-30).toString(QStringLiteral("yyyy-MM-dd 00:00:00"))),
                        QStringLiteral("Update RS_Employee Set Birthday='%1' Where Code='YG0002'")
                            .arg(today.addDays(-7).addYears(-25).toString(QStringLiteral("yyyy-MM-dd 00:00:00")))});

  ASSERT_TRUE(chooseMenu(mainWindow(), {QStringLiteral("工具"), QStringLiteral("提醒显示")}));
  auto* remind = qobject_cast<frmReport*>(topLevel(QStringLiteral("frmReport")));
  ASSERT_NE(remind, nullptr);
  EXPECT_EQ(remind->windowTitle(), QStringLiteral("提醒显示"));
  expectInsideScreen(remind);
  const QStringList nodes = TreeTexts(remind->treeGroup);
  EXPECT_TRUE(nodes.contains(QStringLiteral("员工生日提醒[*]"))) << nodes.join(QLatin1Char(',')).toStdString();
  EXPECT_TRUE(nodes.contains(QStringLiteral("合同到期提醒"))) << nodes.join(QLatin1Char(',')).toStdString();
  EXPECT_FALSE(nodes.contains(QStringLiteral("按部门统计人数")));  // only reminder entries

  // A click runs the entry at once.
  ASSERT_TRUE(clickTreeItem(remind->treeGroup, QStringLiteral("员工生日提醒[*]")));
  EXPECT_EQ(gridColumn(remind->grdPage, QStringLiteral("姓名")), QStringList{QStringLiteral("张三")});

  // The option under the tree: reminders at start-up from now on.
  ASSERT_TRUE(remind->chkShowRemind->isVisible());
  click(remind->chkShowRemind);
  ASSERT_TRUE(clickToolButton(remind->tbrTop, QStringLiteral("退出")));
  EXPECT_EQ(topLevel(QStringLiteral("frmReport")), nullptr);
  closeProgram();

  // The next start opens the reminder window on its first timer tick, on the entry last shown.
  ASSERT_TRUE(startAndLogin());
  auto* timer = mainWindow()->findChild<QTimer*>(QStringLiteral("timUpdate"));
  ASSERT_NE(timer, nullptr);
  // Its first tick, brought forward.
  timer->setInterval(5);
  QTest::qWait(60);
  timer->setInterval(60000);
  settle();
  remind = qobject_cast<frmReport*>(topLevel(QStringLiteral("frmReport")));
  ASSERT_NE(remind, nullptr);
  EXPECT_EQ(remind->windowTitle(), QStringLiteral("提醒显示"));
  EXPECT_EQ(gridColumn(remind->grdPage, QStringLiteral("姓名")), QStringList{QStringLiteral("张三")});
}
