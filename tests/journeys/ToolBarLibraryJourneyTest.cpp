// The toolbar customised from the command library: 打开 added through the toolbar's own menu
// opens the account-set window, where a second account set is made and opened; with the
// option to keep the toolbar, the button is there again after the program is started anew.
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include "accounts/dlgWzdFile.h"
#include "app/dlgToolBarCustom.h"
#include "app/frmOption.h"
#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "system/dlgInputDB.h"
#include "system/SysGlobals.h"

using namespace journey;

namespace {

class ToolBarLibraryJourney : public JourneyTest {
 protected:
  QToolBar* toolBar() const { return mainWindow()->findChild<QToolBar*>(QStringLiteral("tbrStandard")); }

  // The toolbar's buttons as a person reads them.
  QStringList buttons() const {
    QStringList shown;
    for (QAction* a : toolBar()->actions())
      if (!a->isSeparator() && a->isVisible()) shown << QString(a->text()).remove(QLatin1Char('&'));
    return shown;
  }

  // A right click on the toolbar's first button, then the entry of the menu it opened; false
  // when none.
  bool chooseFromToolBarMenu(const QString& entry) {
    QToolBar* bar = toolBar();
    QWidget* button = bar->widgetForAction(bar->actions().value(0));
    if (!button || !seenOrFail(button, button->rect().center())) return false;
    const QPoint at = button->rect().center();
    QTest::mouseClick(button, Qt::RightButton, Qt::NoModifier, at);
    // The context-menu request the right click makes on a desktop (the offscreen platform
    // leaves it out): the button passes it on to the bar and the main window.
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, button->mapToGlobal(at));
    QApplication::sendEvent(button, &request);
    settle();
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* menu = qobject_cast<QMenu*>(w);
      if (!menu || !menu->isVisible()) continue;
      for (QAction* a : menu->actions()) {
        if (a->text() != entry || !a->isVisible() || !a->isEnabled()) continue;
        clickAt(menu, menu->actionGeometry(a).center());
        settle();
        return true;
      }
    }
    ADD_FAILURE() << "the toolbar's menu has no entry " << entry.toStdString();
    return false;
  }
};

TEST_F(ToolBarLibraryJourney, OpenAddedFromTheLibraryOpensASecondAccountSetAndStaysOnTheBar) {
  ASSERT_TRUE(startAndLogin());
  const QString firstFile = dataFile();

  // 视图 → 界面方案: the toolbar as customised is kept.
  ASSERT_TRUE(chooseMenu(mainWindow(), {QStringLiteral("视图"), QStringLiteral("界面方案")}));
  auto* options = qobject_cast<frmOption*>(topLevel(QStringLiteral("frmOption")));
  ASSERT_TRUE(options);
  if (!options->chkSaveToolBar->isChecked()) click(options->chkSaveToolBar);
  ASSERT_TRUE(options->chkSaveToolBar->isChecked());
  click(options->cmdOK);

  // The toolbar's menu → 自定义工具条...: 文件 → 打开(&O) ticked.
  QStringList groups;
  modal.answerDialog(QStringLiteral("dlgToolBarCustom"), [&](QDialog* d) {
    auto* custom = static_cast<dlgToolBarCustom*>(d);
    for (int i = 0; i < custom->treeLibrary->topLevelItemCount(); ++i) groups << custom->treeLibrary->topLevelItem(i)->text(0);
    EXPECT_TRUE(expandTreeItem(custom->treeLibrary, QStringLiteral("文件")));
    EXPECT_TRUE(clickTreeItem(custom->treeLibrary, QStringLiteral("打开(&O)")));
    pressKey(custom->treeLibrary, Qt::Key_Space);
    click(custom->cmdOK);
    return d->result();
  });
  ASSERT_TRUE(chooseFromToolBarMenu(QStringLiteral("自定义工具条...")));
  EXPECT_EQ(groups.value(0), QStringLiteral("文件"));
  ASSERT_TRUE(buttons().contains(QStringLiteral("打开(O)"))) << buttons().join(',').toStdString();

  // 打开: the record window is closed, the account-set window makes a second set and opens it.
  modal.answer(QStringLiteral("打开新的帐套必须关闭当前帐套？单击是关闭"), vbYes);
  QStringList listed;
  modal.answerDialog(QStringLiteral("dlgWzdFile"), [&](QDialog* d) {
    auto* wzd = static_cast<dlgWzdFile*>(d);
    EXPECT_EQ(wzd->windowTitle().left(2), QStringLiteral("选择"));
    modal.answerDialog(QStringLiteral("dlgInputDB"), [](QDialog* in) {
      auto* input = static_cast<dlgInputDB*>(in);
      typeInto(input->txtCode, QStringLiteral("branch2"));
      typeInto(input->txtName, QStringLiteral("分店帐套"));
      click(input->cmdOK);
      return in->result();
    });
    clickToolButton(wzd->tbrTop, QStringLiteral("增加"));
    listed = gridColumn(wzd->grdPage, QStringLiteral("帐套名称"));
    const int row = gridRow(wzd->grdPage, QStringLiteral("帐套名称"), QStringLiteral("分店帐套"));
    if (row < 0) return int(QDialog::Rejected);
    clickGridCell(wzd->grdPage, row, gridCol(wzd->grdPage, QStringLiteral("帐套名称")));
    answerLogin(modal, QStringLiteral("Admin"));
    clickToolButton(wzd->tbrTop, QStringLiteral("确定"));
    return d->result();
  });
  ASSERT_TRUE(clickToolButton(toolBar(), QStringLiteral("打开(O)")));
  EXPECT_TRUE(listed.contains(QStringLiteral("分店帐套"))) << listed.join(',').toStdString();
  EXPECT_TRUE(dataFile().endsWith(QStringLiteral("branch2.sys"))) << dataFile().toStdString();
  EXPECT_NE(dataFile(), firstFile);
  EXPECT_TRUE(recordWindow());

  // 文件 → 退出, and the program started again: the button is still there.
  modal.answer(QStringLiteral("确定要退出系统吗？"), vbOK);
  ASSERT_TRUE(chooseMenu(mainWindow(), {QStringLiteral("文件"), QStringLiteral("退出")}));
  closeProgram();
  ASSERT_TRUE(startAndLogin());
  EXPECT_TRUE(buttons().contains(QStringLiteral("打开(O)"))) << buttons().join(',').toStdString();
}

}  // namespace
