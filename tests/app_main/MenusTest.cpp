// The menus and the toolbar as set up at load, and the toolbar layout in "SysInfo.ini".
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "app_main/MainFixture.h"
#include "platform/os/IniProfile.h"
#include "system/SysSetting.h"
#include "system/mdlReg.h"

namespace {

// "id caption", a leading "|" for a control that begins a group, a trailing "-" for a hidden
// one.
QStringList Describe(const QWidget* bar) {
  QStringList out;
  for (QAction* a : frmMainWindow::Controls(bar)) {
    QString s = (frmMainWindow::BeginsGroup(a) ? QStringLiteral("|") : QString()) +
                QString::number(frmMainWindow::CmdIdOf(a)) + QLatin1Char(' ') + a->text();
    // This is the action's own flag, so it holds even when the window was never shown.
    if (!a->isVisible()) s += QLatin1Char('-');
    out << s;
  }
  return out;
}

}  // namespace

class MenusTest : public MainWindowTest {
 protected:
  QString sysInfo() const { return install.file("SysInfo.ini"); }
  // Keys count from 1 while the list counts from 0: two lines give ToolBarCount=2, ToolBar1 and
  // ToolBar2.
  void writeToolBar(const QStringList& lines) {
    IniProfile::WriteString(sysInfo(), "ToolBar", "ToolBarCount", QString::number(lines.size()));
    for (int n = 1; n <= lines.size(); ++n)
      IniProfile::WriteString(sysInfo(), "ToolBar", "ToolBar" + QString::number(n), lines[n - 1]);
  }
  QString readToolBar(const QString& key) {
    // The marker tells an absent key from one stored with an empty value.
    return IniProfile::Find(sysInfo(), "ToolBar", key).value_or("<missing>");
  }
};

TEST_F(MenusTest, LoadReplacesTheDesignedToolbarAndAdjustsTheMenus) {
  // Set before the first main(), whose load reads them. Just the entry with a caption after the
  // "|" is expected in the tools menu, as 1651; the one without a "|" and the one with nothing
  // after it add no item.
  gSet.ExternExe[1] = "/usr/bin/galculator|计算工具";
  gSet.ExternExe[2] = "/usr/bin/nocaption";
  gSet.ExternExe[3] = "/usr/bin/empty|";
  EXPECT_EQ(Describe(main().ToolBarControl()),
            (QStringList{"1029 系统选项", "1182 类别维护", "1191 公司资料", "1134 增加",
                         "1135 复制增加", "|1136 修改", "|1137 删除", "1076 导入", "1075 导出",
                         "1077 统计报表", "|1159 重新编码", "57664 关于"}));
  QMenu* tools = main().FindControl(1025)->menu();
  EXPECT_EQ(Describe(tools), (QStringList{"1026 计算器", "|1185 记事本", "1030 万年历-",
                                          "1191 单位资料", "|1156 提醒显示", "1029 系统选项",
                                          "1651 计算工具"}));
  // Only the last two entries are compared, so the rest of this menu can change without failing
  // here.
  QStringList oper = Describe(main().FindControl(1079)->menu());
  EXPECT_EQ(oper.mid(oper.size() - 2), (QStringList{"1092 生成拼音码", "1031 系统日志"}));
  EXPECT_EQ(main().FindControl(1028), nullptr);
  EXPECT_EQ(main().FindControl(57603), nullptr);  // deleted from the toolbar, in no menu
  EXPECT_EQ(main().windowTitle(), AppTitle());
}

TEST_F(MenusTest, UnknownIconSizeKeepsTheSizeAndIsStored) {
  const QSize before = main().ToolBarControl()->iconSize();
  qint32 size = 3;
  main().InitToolBarTherme(size);
  EXPECT_EQ(main().ToolBarControl()->iconSize(), before);
  EXPECT_EQ(gSet.ShowIconSize, 3);
  EXPECT_EQ(mdlReg::GetSettingValue("ShowIconSize", 0).toString(), "3");
}

TEST_F(MenusTest, LayoutIsSavedAtEveryCloseAndRestoredOnlyWhenAsked) {
  main().SaveToolBarLayout();
  EXPECT_EQ(readToolBar("ToolBarCount"), "12");
  // A line holds the id, the begins-group flag, the visible flag and the caption: "1136|1_1{修改"
  // begins a group and is shown, while 1029 with 0_1 begins none.
  EXPECT_EQ(readToolBar("ToolBar1"), "1029|0_1{系统选项");
  EXPECT_EQ(readToolBar("ToolBar4"), "1134|0_1{增加");
  EXPECT_EQ(readToolBar("ToolBar6"), "1136|1_1{修改");

  // The file names two buttons (one hidden by the user) and the unsaved button 9148; a line
  // without a separator part keeps the previous line's value.
  IniProfile::DeleteSection(sysInfo(), "ToolBar");
  // The third line has no separator part, so 57664 takes the 1 of the 9148 line and begins a
  // group.
  writeToolBar({"1136|1_0{修改", "9148|1_1{工作台", "57664_1{关于"});
  gSet.SkinSaveToolBar = 0;
  {
    // The layout is applied while a window loads, so each value of the setting needs a new window;
    // main() was already built.
    frmMainWindow plain;
    EXPECT_EQ(Describe(plain.ToolBarControl()), Describe(main().ToolBarControl()));
  }

  gSet.SkinSaveToolBar = 1;
  frmMainWindow restored;
  // The ten buttons the file does not name keep their designed order; the three it names follow in
  // the file's order.
  EXPECT_EQ(Describe(restored.ToolBarControl()),
            (QStringList{"1029 系统选项", "1182 类别维护", "1191 公司资料", "1134 增加",
                         "1135 复制增加", "|1137 删除", "1076 导入", "1075 导出", "1077 统计报表",
                         "|1159 重新编码", "|1136 修改-", "|9148 工作台", "|57664 关于"}));
  EXPECT_TRUE(frmMainWindow::HiddenByUser(restored.FindControl(1136)));

  restored.SaveToolBarLayout();
  // The count and the key numbers follow the positions on the bar, so 9148 at position 12 is
  // counted but leaves a gap in the keys.
  EXPECT_EQ(readToolBar("ToolBarCount"), "13");
  EXPECT_EQ(readToolBar("ToolBar11"), "1136|1_0{修改");
  EXPECT_EQ(readToolBar("ToolBar12"), "<missing>");  // 9148 is never written
  EXPECT_EQ(readToolBar("ToolBar13"), "57664|1_1{关于");
}

TEST_F(MenusTest, UserHidesAButtonThroughTheBarsContextMenu) {
  // The caller owns the menu createPopupMenu() returns.
  std::unique_ptr<QMenu> menu(main().createPopupMenu());
  QAction* add = nullptr;
  for (QAction* a : menu->actions())
    if (a->text() == "增加") add = a;
  ASSERT_TRUE(add);
  EXPECT_TRUE(add->isChecked());
  // The entry is checked while its button is shown, so triggering it unchecks it and hides the
  // button.
  add->trigger();
  QAction* button = main().FindControl(1134);
  EXPECT_FALSE(button->isVisible());
  EXPECT_TRUE(frmMainWindow::HiddenByUser(button));
  main().SaveToolBarLayout();
  // A hidden button keeps its position, here the fourth, and is stored with a visible flag of 0.
  EXPECT_EQ(readToolBar("ToolBar4"), "1134|0_0{增加");
}
