// Switching between modules with the navigation pane: a module whose record window is open
// already comes to the front when its line is clicked again, and the main toolbar's 增加 then
// adds a record of that module.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QTreeWidget>

#include "input/dlgInputEx.h"
#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "records/frmDocument.h"

using namespace journey;

namespace {

class ModuleSwitchJourney : public JourneyTest {
 protected:
  bool clickModule(const QString& caption) { return clickModuleLine(mainWindow(), caption); }
  // The record window in front among the main window's child windows.
  frmDocument* inFront() const {
    auto* area = mainWindow()->findChild<QMdiArea*>();
    QMdiSubWindow* sub = area ? area->activeSubWindow() : nullptr;
    return sub ? qobject_cast<frmDocument*>(sub->widget()) : nullptr;
  }
  static QString titleOf(const frmDocument* doc) { return doc ? doc->windowTitle() : QStringLiteral("<none>"); }
};

TEST_F(ModuleSwitchJourney, AModuleClickedAgainComesToTheFrontAndTakesTheNextAdd) {
  ASSERT_TRUE(startAndLogin());
  ASSERT_TRUE(clickModule(QStringLiteral("合同管理")));
  frmDocument* contracts = inFront();
  ASSERT_TRUE(contracts);
  ASSERT_EQ(contracts->SoftID(), 4) << titleOf(contracts).toStdString();
  // Its approval list through 等待办理: another window in front.
  ASSERT_TRUE(clickTreeItem(contracts->treeNavigate, QStringLiteral("等待办理")));
  EXPECT_NE(inFront(), contracts);
  // 人事管理: the staff list of module 7 opens in front.
  ASSERT_TRUE(clickModule(QStringLiteral("人事管理")));
  frmDocument* staff = inFront();
  ASSERT_TRUE(staff);
  EXPECT_EQ(staff->SoftID(), 7) << titleOf(staff).toStdString();

  // 合同管理 again: the contracts' window is in front, the staff list behind it.
  ASSERT_TRUE(clickModule(QStringLiteral("合同管理")));
  EXPECT_EQ(inFront(), contracts) << titleOf(inFront()).toStdString();
  QString addedTo;
  modal.answerDialog(QStringLiteral("dlgInputEx"), [&addedTo](QDialog* d) {
    auto* dlg = static_cast<dlgInputEx*>(d);
    addedTo = dlg->mstrTableName;
    clickToolButton(dlg->tbrTop, QStringLiteral("取消"));
    return d->result();
  });
  auto* bar = find<QToolBar>(mainWindow(), QStringLiteral("tbrStandard"));
  ASSERT_TRUE(bar);
  ASSERT_TRUE(clickToolButton(bar, QStringLiteral("增加")));
  EXPECT_EQ(addedTo, QStringLiteral("HTB"));

  // And back: 人事管理 brings the staff list it opened before, no second one.
  ASSERT_TRUE(clickModule(QStringLiteral("人事管理")));
  EXPECT_EQ(inFront(), staff) << titleOf(inFront()).toStdString();
  int staffLists = 0;
  for (frmDocument* doc : mainWindow()->findChildren<frmDocument*>())
    if (doc->SoftID() == 7) ++staffLists;
  EXPECT_EQ(staffLists, 1);
  EXPECT_EQ(errorLog(), QString());
}

}  // namespace
