// The dispatch of commands: the view-right gate, the main window's own actions, forwarding to
// the record window; and the command states.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>

#include "app_main/MainFixture.h"
#include "common/CmdIds.h"
#include "dictionaries/dlgTypeSet.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "system/mdlConnect.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "admin/dlgSysLog.h"

namespace {

// A user refused the administration items; "切换用户" is refused too, so that its exemption
// from the gate shows.
const QStringList kUserZhang = {
    "Insert Into Sys_Users (ID, ParentID, Code, Name, Pwd) Values (7, 1, 'ZS', '张三', '')",
    "Insert Into Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) "
    "Values (111, 1, 11, '1078', '切换用户', 'XXXXXXXXXXXXXXX')",
    // Clearing data: may open the window (operation 1), may not clear (operation 2).
    "Update Sys_Roles Set PermString='AXAAAAAAAAAAAAA' Where Code='1184'"};

}  // namespace

// Logs in as the restricted user 张三 before each test. In PermString the nth letter answers for
// operation n: 'AXAA...' on 1184 allows operation 1 and refuses operation 2, and a row of X
// refuses them all. Tests based on MainWindowTest directly call logIn() without a name instead.
class DispatchTest : public MainWindowTest {
 protected:
  // The order matters: the statements in kUserZhang insert the user that logIn then looks for.
  void SetUp() override {
    prepareDataFile(kUserZhang);
    logIn("张三");
  }
};

TEST_F(DispatchTest, RefusedViewRightShowsTheDenialAndForwardsNothing) {
  // The record window is open before the command, so an empty received list means the gate held
  // the command back. Without a window the list check would have nothing to prove.
  FakeRecordWindow* doc = openRecordWindow();
  ModalDriver modal;
  modal.answer(denialFor("张三"), vbOK);
  main().CmdBarsExecute(1029);
  ASSERT_EQ(modal.shown().size(), 1u);
  EXPECT_EQ(modal.shown()[0].icon, vbExclamation);
  EXPECT_TRUE(doc->received.isEmpty());
}

TEST_F(DispatchTest, ClearingDataAsksTheClearRightFirst) {
  FakeRecordWindow* doc = openRecordWindow();
  ModalDriver modal;
  modal.answer(denialFor("张三"), vbOK);
  // Role 1184 lets this user open the window (first letter A) but not clear (second letter X). The
  // denial therefore comes from the second operation, asked before any window is shown.
  main().CmdBarsExecute(CmdId::ClearData);
  // The denial alone: no clearing window.
  ASSERT_EQ(modal.shown().size(), 1u);
  EXPECT_EQ(modal.shown()[0].icon, vbExclamation);
  EXPECT_TRUE(doc->received.isEmpty());
}

TEST_F(DispatchTest, PasswordCommandChangesTheLoggedInUsersPasswordForTheNextLogin) {
  ModalDriver modal;
  // The function runs while the dialog is up. It finds the fields by object name, and its click on
  // cmdOK sets the result that it hands back.
  modal.answerDialog(QStringLiteral("dlgPwd"), [](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("修改密码张三"));
    d->findChild<QLineEdit*>(QStringLiteral("txtPwdNew"))->setText(QStringLiteral("新密"));
    d->findChild<QLineEdit*>(QStringLiteral("txtPwdCheck"))->setText(QStringLiteral("新密"));
    d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    return d->result();
  });
  modal.answer(QStringLiteral("修改密码成功！"), vbOK);
  main().CmdBarsExecute(CmdId::ChangePassword);
  EXPECT_EQ(modal.shown().size(), 2u);
  // The row count is checked on its own because value(0) of an empty list is an empty string,
  // which would also differ from the new password. Together the two lines say that the user still
  // exists and that Pwd does not hold the plain text.
  EXPECT_EQ(rows("Select Pwd From Sys_Users Where ID=7").size(), 1);
  EXPECT_NE(rows("Select Pwd From Sys_Users Where ID=7").value(0), QStringLiteral("新密"));

  // Switching user: the login dialog takes the new password without a complaint.
  ModalDriver relogin;
  // A fresh driver counts from zero, so one shown dialog means the login alone; a complaint about
  // the password would have been a second one.
  answerLogin(relogin, QStringLiteral("张三"), QStringLiteral("新密"));
  main().CmdBarsExecute(CmdId::SwitchUser);
  EXPECT_EQ(relogin.shown().size(), 1u);
  EXPECT_EQ(gSys.UserName, QStringLiteral("张三"));
}

TEST_F(DispatchTest, RecordCommandsReachTheActiveRecordWindowOnce) {
  // No record window: dropped without a trace.
  main().CmdBarsExecute(1134);
  FakeRecordWindow* doc = openRecordWindow();
  main().CmdBarsExecute(1134);
  main().CmdBarsExecute(65532);  // F3, the search of the record window
  // The exact list also shows that the 1134 sent before the window existed was not kept and
  // delivered later: it appears once, not twice.
  EXPECT_EQ(doc->received, (QList<int>{1134, 65532}));
  // A command that stops in the main window (the statistics, 1077) is not forwarded.
  main().CmdBarsExecute(1077);
  EXPECT_EQ(doc->received.size(), 2);
}

TEST_F(DispatchTest, ForwardingGoesToTheWindowActiveWhenThePickBegan) {
  FakeRecordWindow* doc = openRecordWindow();
  ModalDriver modal;
  // Cancel keeps the program and its window open, yet 57602 is still forwarded. Answering the
  // question in the main window does not use up the command.
  modal.answer("确定要退出系统吗？", vbCancel);
  main().CmdBarsExecute(57602);
  EXPECT_EQ(doc->received, QList<int>{57602});
  EXPECT_EQ(main().ActiveChild(), doc);
}

TEST_F(DispatchTest, LoggingInAgainPassesTheGate) {
  openRecordWindow();
  // Both ids lead to the login dialog. 1078 is the telling one, since its role row refuses this
  // user every operation. The driver is made anew in each turn, so the count of one holds per
  // command.
  for (int id : {1078, 1183}) {
    ModalDriver modal;
    modal.answerDialog("frmLogin", [](QDialog* d) {
      static_cast<frmLogin*>(d)->cmdCancel->click();
      return int(QDialog::Rejected);
    });
    main().CmdBarsExecute(id);
    ASSERT_EQ(modal.shown().size(), 1u) << id;  // the login dialog, no denial
    EXPECT_EQ(gSys.UserName, "张三");
  }
}

TEST_F(DispatchTest, CloseCommandOfThePopUpClosesTheActiveChild) {
  FakeRecordWindow* doc = openRecordWindow();
  // The guard turns null once the window is destroyed. Closing only schedules the deletion, so the
  // DeferredDelete events have to be sent by hand before the guard is checked.
  QPointer<QWidget> guard(doc);
  main().ShowPopupMenu(0);
  ASSERT_TRUE(main().PopupMenu());
  const QList<QAction*> entries = frmMainWindow::Controls(main().PopupMenu());
  ASSERT_EQ(entries.size(), 1);
  EXPECT_EQ(entries[0]->text(), "关闭");
  entries[0]->trigger();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(guard);
  EXPECT_EQ(main().ActiveChild(), nullptr);
  main().PopupMenu()->close();

  // An index without entries of its own still yields a menu object, only an empty one, so
  // PopupMenu() can be used here just as after index 0.
  main().ShowPopupMenu(5);
  EXPECT_TRUE(frmMainWindow::Controls(main().PopupMenu()).isEmpty());
  main().PopupMenu()->close();
}

TEST_F(MainWindowTest, CompactingWithAChildWindowAsksAndKeepsTheFileConnected) {
  logIn();
  FakeRecordWindow* doc = openRecordWindow();
  {
    // Answering No stops the whole command: the child stays open and 1188 is not forwarded either.
    // The block ends this driver before the next one takes over with the answer Yes.
    ModalDriver modal;
    modal.answer("压缩数据库必须关闭当前帐套？单击是关闭", vbNo);
    main().CmdBarsExecute(1188);
    EXPECT_EQ(main().ActiveChild(), doc);
    EXPECT_TRUE(doc->received.isEmpty());
  }
  ModalDriver modal;
  modal.answer("压缩数据库必须关闭当前帐套？单击是关闭", vbYes);
  modal.answer("已经成功压缩数据库了！", vbOK);
  main().CmdBarsExecute(1188);
  EXPECT_EQ(main().ActiveChild(), nullptr);
  // The logged-in user goes on with the same file.
  ASSERT_TRUE(gSys.DB);
  // Compacting needs the file closed, so an open connection to the same DBSource means that the
  // command connected again after its work.
  EXPECT_TRUE(gSys.DB->IsOpen());
  EXPECT_EQ(gSys.DB->DBSource, dataFile());
}

// ---- the data-file upgrade and opening another data file ---------------------------------

namespace {

// The three answers take different paths in the tests below: Yes offers a backup first, No
// upgrades at once, and Cancel leaves the file as it is.
const char* const kUpgradeQuestion =
    "数据库升级可能会导致意外的失败，建议您在升级之前做好数据库备份！\r\r"
    "单击是备份数据库后再升级，单击否则直接升级数据库，取消则退出升级！";

// Where 1=0 matches no row, so the result depends only on whether the column exists: a missing
// IsGroup makes the query fail and OpenRs return null, while an empty recordset counts as present.
bool HasGroupFlag() {
  return gSys.DB->OpenRs("Select IsGroup From Sys_Users Where 1=0", 2, 3, 3, 300) != nullptr;
}

}  // namespace

TEST_F(DispatchTest, UpgradeIsForAdministratorsOnly) {
  FakeRecordWindow* doc = openRecordWindow();
  ModalDriver modal;
  // The refused user gets the denial in place of the upgrade question, and the command stops
  // there. In the administrator's test below, the same command reaches the record window after
  // Yes.
  modal.answer(denialFor("张三"), vbOK);
  main().CmdBarsExecute(CmdId::UpgradeDatabase);
  ASSERT_EQ(modal.shown().size(), 1u);
  EXPECT_EQ(modal.shown()[0].icon, vbExclamation);
  EXPECT_TRUE(doc->received.isEmpty());
}

TEST_F(MainWindowTest, UpgradeAsksOffersABackupAndAddsWhatTheFileLacks) {
  logIn();
  FakeRecordWindow* doc = openRecordWindow();
  // An older data file: the login list has no group flag.
  ASSERT_TRUE(gSys.DB->Execute("Alter Table Sys_Users Drop Column IsGroup"));
  {
    ModalDriver modal;
    modal.answer(kUpgradeQuestion, vbCancel);
    main().CmdBarsExecute(CmdId::UpgradeDatabase);
    ASSERT_EQ(modal.shown().size(), 1u);
    EXPECT_EQ(modal.shown()[0].icon, vbQuestion);
    EXPECT_EQ(modal.shown()[0].buttons, vbYesNoCancel);
    // Cancel must leave the file untouched: the column dropped above is still missing, and nothing
    // was forwarded.
    EXPECT_FALSE(HasGroupFlag());
    EXPECT_TRUE(doc->received.isEmpty());
  }
  {
    // Yes: the backup dialog first, then the upgrade; the command goes on to the record window.
    ModalDriver modal;
    modal.answer(kUpgradeQuestion, vbYes);
    // Leaving the backup dialog without a backup does not call off the upgrade; the success
    // message still follows.
    modal.answerDialog("dlgBackRestore", [](QDialog*) { return int(QDialog::Rejected); });
    modal.answer("数据库升级成功！", vbOK);
    main().CmdBarsExecute(CmdId::UpgradeDatabase);
    EXPECT_TRUE(HasGroupFlag());
    // The two counts agree only if each existing user got 0 in the new column. A row left at Null
    // would not match IsGroup=0 and would make the first count smaller.
    EXPECT_EQ(rows("Select Count(*) From Sys_Users Where IsGroup=0"),
              rows("Select Count(*) From Sys_Users"));
    EXPECT_EQ(doc->received, QList<int>{CmdId::UpgradeDatabase});
  }
  // No: straight to the upgrade, which finds nothing left to do.
  ModalDriver modal;
  modal.answer(kUpgradeQuestion, vbNo);
  modal.answer("数据库已经是最新版本，无需升级！", vbOK);
  main().CmdBarsExecute(CmdId::UpgradeDatabase);
  EXPECT_TRUE(errors.empty());
}

TEST_F(MainWindowTest, OpeningAnotherDataFileClosesTheRecordWindowAndShowsTheManager) {
  logIn();
  FakeRecordWindow* doc = openRecordWindow();
  {
    ModalDriver modal;
    modal.answer("打开新的帐套必须关闭当前帐套？单击是关闭", vbNo);
    main().CmdBarsExecute(CmdId::OpenDataFile);
    EXPECT_EQ(main().ActiveChild(), doc);
    EXPECT_TRUE(doc->received.isEmpty());
  }
  ModalDriver modal;
  modal.answer("打开新的帐套必须关闭当前帐套？单击是关闭", vbYes);
  int shown = 0;
  // Replaces the data-file manager for this test. The function holds a reference to the local
  // counter, so it has to be taken out again before the test returns. EXPECT_THROW catches the
  // exception, which lets the line that does so run.
  mdlSystem::SetWzdFileDialog([&] {
    ++shown;
    return 0;  // closed without a data file: the program ends
  });
  EXPECT_THROW(main().CmdBarsExecute(CmdId::OpenDataFile), ProgramEnd);
  mdlSystem::SetWzdFileDialog({});
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(main().ActiveChild(), nullptr);
}

TEST_F(MainWindowTest, ToolCommandsStartTheirPrograms) {
  const QString tool = install.file("report.sh");
  {
    QFile f(tool);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
  }
  // The inner block has closed the file by now, so the script is written out before it is marked
  // executable. The owner's right is added to the existing permissions.
  QFile::setPermissions(tool, QFile::permissions(tool) | QFileDevice::ExeOwner);
  // An entry is the path, a bar and a caption; only the path reaches the launch. The command id is
  // 1650 plus the index, so 1652 starts entry 2 and 1653 looks at the unset entry 3.
  gSet.ExternExe[2] = tool + "|报表工具";
  logIn();
  // The pages an administrator has set (none is shipped).
  gSys.Url = QStringLiteral("http://intranet.local");
  gSys.UrlAdv = QStringLiteral("http://intranet.local/notice");
  main().CmdBarsExecute(1652);  // configured program 2
  main().CmdBarsExecute(1653);  // none configured: nothing
  main().CmdBarsExecute(1021);  // the home page
  main().CmdBarsExecute(1118);  // the notice page
  ASSERT_EQ(launches.size(), 3u);
  EXPECT_EQ(launches[0].what, tool);
  EXPECT_EQ(launches[1].what, gSys.Url);
  EXPECT_EQ(launches[2].what, gSys.UrlAdv);
}

// ---- command states ---------------------------------------------------------------------

TEST_F(MainWindowTest, StatesFollowTheModeTheSettingsAndTheWindows) {
  QAction* compact = main().FindControl(1188);
  QAction* upgrade = main().FindControl(1193);
  QAction* login = main().FindControl(1078);
  ASSERT_TRUE(compact && upgrade && login);

  struct Case {
    int dbType, showDebug;
    bool compactShown, upgradeShown;
  } cases[] = {{0, 1, true, true}, {1, 1, false, true}, {0, 0, true, false}};
  for (const Case& c : cases) {
    gSys.DBType = c.dbType;
    gSys.ShowDebug = c.showDebug;
    main().CmdBarsUpdate(compact);
    main().CmdBarsUpdate(upgrade);
    EXPECT_EQ(compact->isVisible(), c.compactShown) << c.dbType;
    EXPECT_EQ(upgrade->isVisible(), c.upgradeShown) << c.showDebug;
  }

  // Nobody logs in during this test. The caption changes from 用户登录 to 切换用户 because a record window
  // has been opened.
  main().CmdBarsUpdate(login);
  EXPECT_EQ(login->text(), "用户登录");
  FakeRecordWindow* doc = openRecordWindow();
  main().CmdBarsUpdate(login);
  EXPECT_EQ(login->text(), "切换用户");
  EXPECT_EQ(login->toolTip(), "切换用户");

  // Hidden always: online update, telephone area, IP lookup, calendar.
  for (int id : {1023, 1030}) {
    QAction* control = main().FindControl(id);
    ASSERT_TRUE(control) << id;
    main().CmdBarsUpdate(control);
    EXPECT_FALSE(control->isVisible()) << id;
  }
  // The personnel module keeps its import and export.
  main().CmdBarsUpdate(main().FindControl(1076));
  EXPECT_TRUE(main().FindControl(1076)->isVisible());
  delete doc;
}

TEST_F(MainWindowTest, IconSizeAndStatusBarTicks) {
  logIn();
  QMenu* sizes = main().FindControl(1099)->menu();
  ASSERT_TRUE(sizes);
  for (int id : {1097, 1100, 1103}) {
    main().CmdBarsExecute(id);
    // The ticks are renewed when the menu is about to show, so the signal is sent by hand in place
    // of opening it.
    emit sizes->aboutToShow();
    int ticked = 0;
    // Adds up the ids of the ticked entries. The sum equals id only if that entry alone is ticked:
    // 1097 and 1100 together would give 2197, and none at all 0.
    for (int other : {1097, 1100, 1103}) ticked += main().FindControl(other)->isChecked() ? other : 0;
    EXPECT_EQ(ticked, id);
  }
  EXPECT_EQ(gSet.ShowIconSize, 0);

  QAction* statusBar = main().FindControl(59393);
  main().CmdBarsExecute(59393);
  // isHidden() tells whether the bar itself was hidden; isVisible() would also be false whenever
  // the main window is not on screen.
  EXPECT_TRUE(main().sbStatusBar->isHidden());
  main().CmdBarsUpdate(statusBar);
  EXPECT_FALSE(statusBar->isChecked());
  main().CmdBarsExecute(59393);
  main().CmdBarsUpdate(statusBar);
  EXPECT_TRUE(statusBar->isChecked());
}

TEST_F(MainWindowTest, CommandsOutsideThisBuildAndRecordCommandsAreDisabledUntilUsable) {
  logIn();
  main().UpdateCommandStates();
  QToolBar* bar = main().ToolBarControl();
  // A button that is not found is reported as a failure besides returning false. Otherwise a
  // missing button would pass for a disabled one in the EXPECT_FALSE checks.
  auto enabled = [&](int id) {
    for (QAction* a : frmMainWindow::Controls(bar))
      if (frmMainWindow::CmdIdOf(a) == id) return a->isEnabled();
    ADD_FAILURE() << "no toolbar button " << id;
    return false;
  };
  // Statistics: not in this build; the dictionaries are.
  EXPECT_FALSE(enabled(1077));
  EXPECT_TRUE(enabled(1182));
  // Record commands wait for a record window.
  EXPECT_FALSE(enabled(1134));
  FakeRecordWindow* doc = openRecordWindow();
  EXPECT_TRUE(enabled(1134));
  EXPECT_TRUE(enabled(57664));
  delete doc;
  // The states are worked out afresh here, after the window is gone, so that the button reflects
  // its absence.
  main().UpdateCommandStates();
  EXPECT_FALSE(enabled(1134));
}

TEST_F(MainWindowTest, TheListCommandOpensTheDictionaryEditorBesideTheWindows) {
  logIn();
  // Counts only editors on screen, since a closed one may stay among the top-level widgets until
  // its deferred deletion has run.
  auto editors = [] {
    QList<dlgTypeSet*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<dlgTypeSet*>(w); d && d->isVisible()) out << d;
    return out;
  };
  main().CmdBarsExecute(CmdId::SystemSettings);
  ASSERT_EQ(editors().size(), 1);
  dlgTypeSet* editor = editors().first();
  // The editor is not modal, so CmdBarsExecute returns while it is open and no ModalDriver is
  // needed.
  EXPECT_FALSE(editor->isModal());
  EXPECT_TRUE(editor->ShowsNav());
  EXPECT_EQ(editor->TableName(), "Pub_TypeDetail");
  editor->tbrTop_ButtonClick(QStringLiteral("Exit"));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(editors().isEmpty());
}

// ---- edit commands ----------------------------------------------------------------------

TEST_F(MainWindowTest, EditCommandsWorkOnTheActiveGridCellAndTextBox) {
  logIn();
  FakeRecordWindow* doc = openRecordWindow();
  auto* grid = new FlexGrid(doc);
  grid->SetCols(3);
  grid->SetRows(3);
  // Row 0 and column 0 become headings, which leaves (1, 1) and (2, 2) as ordinary data cells.
  grid->SetFixedRows(1);
  grid->SetFixedCols(1);
  grid->SetEditable(flexEDKbdMouse);
  grid->SetTextMatrix(1, 1, QStringLiteral("甲"));
  grid->SetTextMatrix(2, 2, QStringLiteral("乙"));
  auto* box = new QLineEdit(doc);
  doc->show();

  // The focus decides what the edit commands work on: the grid's current cell here, the text box
  // further down.
  grid->setFocus();
  grid->Select(1, 1);
  main().CmdBarsExecute(57634);  // copy
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("甲"));
  grid->Select(2, 2);
  main().CmdBarsExecute(57637);  // paste, through the grid's own edit
  EXPECT_EQ(grid->TextMatrix(2, 2), QStringLiteral("甲"));
  main().CmdBarsExecute(57635);  // cut
  EXPECT_EQ(grid->TextMatrix(2, 2), QString());
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("甲"));

  // A read-only grid gives its text but takes none.
  grid->SetEditable(flexEDNone);
  grid->Select(1, 1);
  // Cut would empty the cell if the grid were editable; with flexEDNone the text has to stay.
  main().CmdBarsExecute(57635);
  EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("甲"));

  box->setText(QStringLiteral("abc"));
  box->setFocus();
  box->selectAll();
  main().CmdBarsExecute(57635);
  EXPECT_EQ(box->text(), QString());
  // The clipboard changes from the cell's text to abc, so the cut took the focused box and not the
  // grid selected before.
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("abc"));
  // The first paste fills the emptied box and leaves the cursor behind the text, so the second one
  // appends: abc, then abcabc.
  main().CmdBarsExecute(57637);
  main().CmdBarsExecute(57637);
  EXPECT_EQ(box->text(), QStringLiteral("abcabc"));
}

TEST_F(MainWindowTest, TheOperationLogOpensOnceAndComesToTheFront) {
  prepareDataFile({});
  logIn();
  main().CmdBarsExecute(1031);
  main().CmdBarsExecute(1031);
  QList<dlgSysLog*> open;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<dlgSysLog*>(w); d && d->isVisible()) open << d;
  // Two commands, one visible log: the second found the first window and made no other.
  ASSERT_EQ(open.size(), 1);
  open[0]->close();  // deletes itself; the next command makes a new one
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  main().CmdBarsExecute(1031);
  int shown = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<dlgSysLog*>(w); d && d->isVisible()) ++shown;
  EXPECT_EQ(shown, 1);
  // The log is a top-level window of its own and would otherwise stay open after the test, where
  // later searches of the top-level widgets could meet it.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<dlgSysLog*>(w)) d->close();
}
