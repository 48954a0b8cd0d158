// The main window's frame: progress display, status bar, window lookups and closing.
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QProgressBar>
#include <QStackedWidget>

#include "app_main/MainFixture.h"
#include "platform/os/IniProfile.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysGlobals.h"
#include "system/mdlSystem.h"

TEST_F(MainWindowTest, ProgressDisplayCapsAtAHundredAndIgnoresNegatives) {
  frmMainWindow& m = main();
  EXPECT_FALSE(m.IsProgressShown());
  m.SetProgressOn("正在导入");
  EXPECT_TRUE(m.IsProgressShown());
  EXPECT_EQ(m.PanelText(1), "正在导入");
  EXPECT_EQ(m.GetProgressValue(), 0);

  // Each row is run from its own starting value. A step adds to it and is capped, so 95 plus 10
  // gives 100 and 80 plus 10 gives 90; a negative value leaves the 40 as it was.
  struct Step {
    bool isStep;
    int arg, from, expected;
  } steps[] = {{false, 150, 0, 100}, {false, 99, 0, 99},  {false, -5, 40, 40},
               {true, 10, 95, 100},  {true, 10, 80, 90},  {true, 250, 0, 100}};
  for (const Step& s : steps) {
    m.SetProgressValue(s.from);
    if (s.isStep) m.SetProgressStep(s.arg);
    else m.SetProgressValue(s.arg);
    EXPECT_EQ(m.GetProgressValue(), s.expected) << (s.isStep ? "step " : "value ") << s.arg;
  }
  // A caption set while the display is running does not replace the one given to SetProgressOn.
  // SetProgressOff clears the pane whatever text it is passed.
  m.SetProgressCaption("另一个标题");
  EXPECT_EQ(m.PanelText(1), "正在导入");
  m.SetProgressOff("任意");
  EXPECT_FALSE(m.IsProgressShown());
  EXPECT_EQ(m.PanelText(1), "");
}

TEST_F(MainWindowTest, SupportLineIsSizedToItsText) {
  // The contacts are set before the window is first asked for, and each later case builds a new
  // frmMainWindow to show its changed contacts. The empty QQ leaves out its label as well.
  gSys.Mobile = "13900000000";
  gSys.QQ = "";
  frmMainWindow& m = main();
  const QString text = "技术支持电话：13900000000";
  EXPECT_EQ(m.PanelText(2), text);
  // 150 twips (10 pixels) a character.
  EXPECT_EQ(m.Panel(2)->parentWidget()->width(), 10 * text.size());

  gSys.QQ = "12345";
  frmMainWindow withQQ;
  EXPECT_EQ(withQQ.PanelText(2), "技术支持电话：13900000000 QQ:12345");

  // As shipped, no contact is set: the line stays empty rather than naming a made-up number.
  gSys.Mobile = mdlSystem::kDftMobile;
  gSys.QQ = mdlSystem::kDftQQ;
  frmMainWindow shipped;
  EXPECT_EQ(shipped.PanelText(2), "");
}

TEST_F(MainWindowTest, RecordWindowLookups) {
  FakeRecordWindow* personnel = openRecordWindow(17, 10017, 0);
  FakeRecordWindow* approval = openRecordWindow(5, 10025, 2);
  EXPECT_EQ(main().GetActiveDoc(), approval);
  EXPECT_EQ(main().GetActiveDocEx(17, 0, 0), personnel);
  EXPECT_EQ(main().GetActiveDocEx(99, 0, 0), nullptr);
  // By rights item and approval state; 1550 with a grid type asks for that grid's item.
  EXPECT_EQ(main().GetActiveDocEx(99, 10025, 2), approval);
  // The grid type is added to 10000, so "25" asks for item 10025, which the approval window has
  // with state 2. State 1 fails on the state, and type "0" finds no window.
  EXPECT_EQ(main().GetActiveDocEx(99, 1550, 2, QVariant("25")), approval);
  EXPECT_EQ(main().GetActiveDocEx(99, 1550, 1, QVariant("25")), nullptr);
  EXPECT_EQ(main().GetActiveDocEx(99, 1550, 2, QVariant("0")), nullptr);

  // Both record windows are open and the approval window is the active one, yet the search by name
  // returns the one opened first. The name is compared with regard to case.
  EXPECT_EQ(main().GetActiveFormByName("frmDocument"), personnel);
  EXPECT_EQ(main().GetActiveFormByName("frmdocument"), nullptr);

  // A window that is not a record window is no record window to GetActiveDoc.
  auto* other = new QWidget;
  other->setObjectName("frmReport");
  main().AddChildWindow(other);
  // Two record windows are still open, but the active child is another kind of window. The lookup
  // returns null and does not fall back to one of them.
  EXPECT_EQ(main().GetActiveDoc(), nullptr);
}

TEST_F(MainWindowTest, UnloadDlgClosesOnlyTheBillWindow) {
  auto* report = new QDialog(&main());
  report->setObjectName("frmReport");
  report->show();
  auto* bill = new QDialog(&main());
  bill->setObjectName("dlgOrder");
  bill->show();
  // The guards show which dialogs are really destroyed. Deletion is deferred, so they are read
  // only after the DeferredDelete events have been sent.
  QPointer<QDialog> reportGuard(report), billGuard(bill);

  main().UnloadDlg("frmReport");
  main().UnloadDlg("dlgOrder");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(reportGuard && reportGuard->isVisible());
  EXPECT_FALSE(billGuard);

  // UnloadAllFroms spares the main window and the tree pane.
  auto* tree = new QDialog(&main());
  tree->setObjectName("paneTree");
  QPointer<QDialog> treeGuard(tree);
  openRecordWindow();
  // The report that UnloadDlg left alone goes now, together with the record window. The tree
  // dialog is spared by its object name, paneTree.
  EXPECT_FALSE(main().UnloadAllFroms().isValid());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(reportGuard);
  EXPECT_TRUE(treeGuard);
  EXPECT_TRUE(main().MdiArea()->subWindowList().isEmpty());
}

TEST_F(MainWindowTest, ClosingAsksAndOnOkLogsOutAndSavesTheLayout) {
  logIn();
  openRecordWindow();
  {
    ModalDriver modal;
    modal.answer("确定要退出系统吗？", vbCancel);
    // On Cancel the close is refused before anything is undone: no logout row is written and the
    // record window stays.
    EXPECT_FALSE(main().close());
    EXPECT_EQ(modal.shown()[0].icon, vbQuestion);
    EXPECT_EQ(modal.shown()[0].buttons, vbOKCancel);
  }
  EXPECT_EQ(rows("Select Action From Sys_Log Order By ID"), QStringList{"Login"});
  EXPECT_EQ(main().MdiArea()->subWindowList().size(), 1);

  ModalDriver modal;
  modal.answer("确定要退出系统吗？", vbOK);
  EXPECT_TRUE(main().close());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Each row is joined with bars, and a database Null reads <null>. The login row keeps its own
  // result and flags; logging out adds a second row with both flags 0.
  EXPECT_EQ(rows("Select Action, BillCode, Operation, LoginUserName, Resultion, FlagL, FlagO "
                 "From Sys_Log Order By ID"),
            (QStringList{"Login|" + gSys.StartTime + "|登陆|Admin|0|1|1",
                         "退出|LoginOut|退出登陆|Admin|<null>|0|0"}));
  EXPECT_TRUE(main().MdiArea()->subWindowList().isEmpty());
  // A missing key becomes an empty string, so an unsaved layout fails the comparison.
  EXPECT_EQ(IniProfile::Find(install.file("SysInfo.ini"), "ToolBar", "ToolBarCount").value_or(""),
            "12");
  // The window position is kept in the gDbSys database, apart from the toolbar layout in the ini
  // file, and closing leaves one row for frmMain.
  RecordsetPtr pos = gDbSys->OpenRs("Select * From RegPostion Where Name='frmMain'");
  ASSERT_TRUE(pos);
  EXPECT_EQ(pos->RecordCount(), 1);
}
