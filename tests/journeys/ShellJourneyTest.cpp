// The main window around the record window: the navigation pane on the left, readable and
// leading to 客户管理, and a right click in the staff list that shows the list's own menu,
// whose entry then answers the first click.
#include <QAbstractButton>
#include <QApplication>
#include <QDockWidget>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "records/dlgCustomer.h"
#include "records/frmDocument.h"
#include "reports/frmPreview.h"

using namespace journey;

namespace {

class ShellJourney : public JourneyTest {
 protected:
  void SetUp() override {
    JourneyTest::SetUp();
    ASSERT_TRUE(installShippedReports());
  }
  // A click as the windowing system delivers it: to the window under the pointer, which is the
  // open pop-up menu's while one is open; a right click brings the context-menu event with it.
  static void clickThroughWindow(QWidget* w, const QPoint& pos, Qt::MouseButton button) {
    QWidget* top = w->window();
    QTest::mouseClick(top->windowHandle(), button, {}, w->mapTo(top, pos));
    settle();
  }
  // The visible pop-up menus' entries.
  static QStringList shownMenuEntries() {
    QStringList texts;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible())
        for (QAction* a : menu->actions())
          if (!a->isSeparator()) texts << a->text();
    return texts;
  }
};

TEST_F(ShellJourney, NavigationPaneShowsItsModulesReadably) {
  ASSERT_TRUE(startAndLogin());
  auto* dock = find<QDockWidget>(mainWindow(), QStringLiteral("DockPane2"));
  ASSERT_TRUE(dock);
  EXPECT_EQ(dock->windowTitle(), QStringLiteral("导航"));
  QWidget* pane = findByName(dock, QStringLiteral("paneDoc"));
  ASSERT_TRUE(pane);
  // Each module's line is wide enough for its caption, and the lines start at the top: the
  // empty trees under them take no room.
  for (const char* caption : {"客户管理", "会员管理", "人事管理", "工资管理"}) {
    QAbstractButton* line = buttonByText(pane, QString::fromUtf8(caption));
    ASSERT_TRUE(line) << caption;
    EXPECT_TRUE(line->isVisible()) << caption;
    EXPECT_GE(line->width(), line->sizeHint().width()) << caption << " is cut to " << line->width() << " px";
    EXPECT_TRUE(pane->rect().contains(QRect(line->mapTo(pane, QPoint(0, 0)), line->size()))) << caption;
  }
  QAbstractButton* first = buttonByText(pane, QStringLiteral("客户管理"));
  EXPECT_LE(first->mapTo(pane, QPoint(0, 0)).y(), 4) << "space above the module lines";
  for (QTreeWidget* tree : pane->findChildren<QTreeWidget*>())
    EXPECT_FALSE(tree->isVisible()) << "an empty tree takes room in the pane";

  click(first);
  auto* partners = qobject_cast<dlgCustomer*>(topLevel(QStringLiteral("dlgCustomer")));
  ASSERT_TRUE(partners);
  EXPECT_EQ(partners->windowTitle(), QStringLiteral("客户管理"));
}

TEST_F(ShellJourney, RightClickInTheListShowsTheListsMenuOnly) {
  ASSERT_TRUE(startAndLogin());
  frmDocument* w = recordWindow();
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  addStaff(QStringLiteral("YG0001"), QStringLiteral("张三"));
  const GridSpot spot = gridCell(w->grdPage, w->grdPage->FixedRows(), gridCol(w->grdPage, QStringLiteral("姓名")));
  ASSERT_TRUE(spot.widget);
  clickThroughWindow(spot.widget, spot.pos, Qt::RightButton);

  const QStringList entries = shownMenuEntries();
  EXPECT_TRUE(entries.contains(QStringLiteral("打印列表"))) << entries.join(QLatin1Char('|')).toStdString();
  EXPECT_FALSE(entries.contains(QStringLiteral("关闭"))) << "the main window's menu came up over the list's";
  QMenu* menu = w->CommandBars;
  ASSERT_TRUE(menu && menu->isVisible());
  QAction* print = nullptr;
  for (QAction* a : menu->actions())
    if (a->text() == QStringLiteral("打印列表")) print = a;
  ASSERT_TRUE(print);

  // One click on the entry prints the list: the report window opens.
  bool previewed = false;
  modal.answerDialog(QStringLiteral("frmPreview"), [&previewed](QDialog* d) {
    auto* preview = qobject_cast<frmPreview*>(d);
    previewed = preview != nullptr;
    if (preview) clickToolButton(preview->tbPreview, QStringLiteral("关闭"));
    return d->result();
  });
  clickThroughWindow(menu, menu->actionGeometry(print).center(), Qt::LeftButton);
  EXPECT_TRUE(previewed) << "the first click on 打印列表 did nothing";
  EXPECT_TRUE(shownMenuEntries().isEmpty());
}

}  // namespace
