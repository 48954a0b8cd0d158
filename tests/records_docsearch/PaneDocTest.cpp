// The navigation pane switches modules through the main window, never on its own start, and
// keeps a module without configuration from ending the program.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "platform/ui/ModalSeam.h"
#include "records/paneDoc.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "support/OwnerWindow.h"
#include "support/TempInstall.h"
#include "system/MainLink.h"
#include "system/SoftParm.h"
#include "system/SysGlobals.h"

namespace {

// The main window as the pane sees it: records which modules it was asked to open.
class PaneDocFakeMain : public TestOwnerWindow {
 public:
  bool OpenFile(int softId) override {
    opened << softId;
    return true;
  }
  QList<int> opened;
};

class PaneDocTest : public TempInstallTest {
 protected:
  void SetUp() override {
    testdb::OpenSysDb(install);
    // Module 7 ships besides the build's own 17; module 5 does not.
    oldSoftId = gSoftID;
    SetMainWindow(&main);
  }
  void TearDown() override {
    SetMainWindow(nullptr);
    gSoftID = oldSoftId;
    mdlSoftParm::ResetSoftParmState();
  }
  QAction* menuEntry(paneDoc& pane, int id) {
    if (!pane.ExpandMenu()) return nullptr;
    for (QAction* a : pane.ExpandMenu()->actions())
      if (a->property("CmdID").toInt() == id) return a;
    return nullptr;
  }

  PaneDocFakeMain main;
  qint32 oldSoftId = 0;
};

TEST_F(PaneDocTest, PickingAModuleOpensItAndTheProgramStaysItsOwnModule) {
  paneDoc pane;
  ShortcutBar* bar = pane.wndShortcutBar;
  ASSERT_EQ(bar->ItemCount(), 7);
  EXPECT_EQ(bar->ItemId(0), 2);
  EXPECT_EQ(bar->ItemCaption(7), QStringLiteral("人事管理"));
  // Built with the second item marked, and nothing opened by that.
  EXPECT_EQ(bar->SelectedId(), 3);
  EXPECT_TRUE(main.opened.isEmpty());

  gSoftID = 17;
  bar->ClickItem(7);
  // The program's module (and with it its report and data-group rights) does not change.
  EXPECT_EQ(gSoftID, 17);
  EXPECT_EQ(main.opened, QList<int>{7});
  EXPECT_EQ(bar->SelectedId(), 7);
}

TEST_F(PaneDocTest, AModuleWithoutConfigurationIsRefusedAndTheRunningOneStays) {
  ModalDriver modal;
  modal.answer(QStringLiteral("模块【资产管理】尚未配置，无法打开！"), vbOK);
  paneDoc pane;
  gSoftID = 17;
  pane.wndShortcutBar->ClickItem(5);
  EXPECT_EQ(gSoftID, 17);
  EXPECT_TRUE(main.opened.isEmpty());
}

TEST_F(PaneDocTest, ExpandMenuChangesTheLinesAndReachesHiddenItems) {
  paneDoc pane;
  ShortcutBar* bar = pane.wndShortcutBar;
  EXPECT_EQ(bar->ExpandedLinesCount(), 9);
  bar->ClickExpandButton();
  ASSERT_NE(menuEntry(pane, 300), nullptr);
  EXPECT_FALSE(menuEntry(pane, 300)->isEnabled());
  EXPECT_TRUE(menuEntry(pane, 301)->isEnabled());
  EXPECT_EQ(menuEntry(pane, 7), nullptr);  // nothing hidden with nine lines

  for (int i = 0; i < 8; ++i) {
    bar->ClickExpandButton();
    menuEntry(pane, 301)->trigger();
  }
  EXPECT_EQ(bar->ExpandedLinesCount(), 1);
  bar->ClickExpandButton();
  EXPECT_TRUE(menuEntry(pane, 300)->isEnabled());
  EXPECT_FALSE(menuEntry(pane, 301)->isEnabled());
  EXPECT_EQ(bar->HiddenItemIds(), (QList<int>{3, 4, 5, 6, 7, 8}));
  // A hidden item chosen from the menu is picked like a line.
  menuEntry(pane, 7)->trigger();
  EXPECT_EQ(bar->SelectedId(), 7);
  EXPECT_EQ(main.opened, QList<int>{7});
  // Closing the menu without a choice changes nothing.
  bar->ClickExpandButton();
  pane.ExpandMenu()->close();
  EXPECT_EQ(bar->ExpandedLinesCount(), 1);
  EXPECT_EQ(bar->SelectedId(), 7);
}

}  // namespace
