// The main window's command bars: the menu bar and the toolbar as designed, their set-up at
// load, the toolbar layout kept in "SysInfo.ini" [ToolBar], and the window's pop-up menu.
//
// A control is a QAction carrying its command ID (property "CmdID"), whether it begins a
// group ("BeginGroup": a separator is drawn before it) and whether the user hid it
// ("UserHidden"). Separators are made from the group flags, so deleting or appending controls
// never leaves a separator behind.
#include <QCursor>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "app/dlgToolBarCustom.h"
#include "app/frmMain.h"
#include "system/mdlShell.h"
#include "common/CmdIds.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/clsIniFile.h"
#include "system/mdlReg.h"

namespace {

// Keeps the state of each command control in dynamic properties on the QAction itself, so the bars
// are the one record of what they hold and no parallel list can drift from them. buildMenus and
// buildToolBar make the controls, InitMenuTheme and InitToolBarTherme then delete, rename and
// append some, and LoadToolBarLayout puts the user's saved arrangement over the result. Code that
// adds or removes controls ends with relayoutBar, which derives the separators anew. A click runs
// CmdBarsExecute; a menu about to open runs CmdBarsUpdate on each of its controls.
const char* const kPropCmdId = "CmdID";
const char* const kPropBeginGroup = "BeginGroup";
const char* const kPropUserHidden = "UserHidden";
// Set on a separator and points to the control it stands before, so that updateMenu can show or
// hide the two together.
const char* const kPropSeparatorFor = "SeparatorFor";
// Marks the entries, separator included, that fillWindowList made, so that its next run removes
// those and leaves the designed commands alone.
const char* const kPropWindowListItem = "WindowListItem";

struct MenuItemDef {
  int id;
  // UTF-8 text, read with QString::fromUtf8; reading it as Latin-1 would garble the Chinese
  // captions.
  const char* caption;
  bool beginGroup;
  // Null where the command has no shortcut. The menu builder reads it; the toolbar loops ignore
  // it.
  const char* shortcut;
};

// The shared picture of a toolbar command (the key the toolbar pictures are found by).
QString MenusPictureKey(int cmdId) {
  switch (cmdId) {
    case CmdId::SystemOptions: return QStringLiteral("option");
    case CmdId::SystemSettings: return QStringLiteral("group");
    case CmdId::CompanyInfo: return QStringLiteral("set");
    case CmdId::Add: return QStringLiteral("add");
    case CmdId::AddSimilar: return QStringLiteral("copyadd");
    case CmdId::Edit: return QStringLiteral("edit");
    case CmdId::Delete: return QStringLiteral("delete");
    case CmdId::ImportData: return QStringLiteral("import");
    case CmdId::ExportData: return QStringLiteral("export");
    case CmdId::Statistics: return QStringLiteral("preview");
    case CmdId::Renumber: return QStringLiteral("refresh");
    case CmdId::MoveUp: return QStringLiteral("up");
    case CmdId::MoveDown: return QStringLiteral("down");
    case CmdId::Save: return QStringLiteral("save");
    // A command without a shared picture gets an empty key, not an error.
    default: return QString();
  }
}

}  // namespace

// ---- controls -----------------------------------------------------------------------------

int frmMainWindow::CmdIdOf(const QAction* control) {
  // 0 stands for "no command": a null action and an action without the property both give it.
  // LoadToolBarLayout relies on the same meaning when it skips a line whose ID is 0.
  return control ? control->property(kPropCmdId).toInt() : 0;
}

bool frmMainWindow::BeginsGroup(const QAction* control) {
  return control && control->property(kPropBeginGroup).toBool();
}

bool frmMainWindow::HiddenByUser(const QAction* control) {
  return control && control->property(kPropUserHidden).toBool();
}

// The bar's commands in display order, hidden ones included. Separators and actions without a
// command ID, such as the entries of the window list, are left out. The list is a copy, so callers
// may delete controls while they walk through it; a null bar gives an empty list.
QList<QAction*> frmMainWindow::Controls(const QWidget* bar) {
  QList<QAction*> controls;
  if (!bar) return controls;
  for (QAction* a : bar->actions()) {
    if (!a->isSeparator() && a->property(kPropCmdId).isValid()) controls << a;
  }
  return controls;
}

QAction* frmMainWindow::newControl(int cmdId, const QString& caption, bool beginGroup) {
  // The window is the parent, not the bar: taking the control off a bar does not free it, which is
  // why MenusDeleteControl also deletes it. Each call makes a separate action, so a command that
  // stands in a menu and on the toolbar has two, with their own captions and visibility.
  auto* control = new QAction(caption, this);
  control->setObjectName(QStringLiteral("cmd%1").arg(cmdId));
  control->setProperty(kPropCmdId, cmdId);
  control->setProperty(kPropBeginGroup, beginGroup);
  control->setProperty(kPropUserHidden, false);
  control->setProperty("Key", MenusPictureKey(cmdId));
  connect(control, &QAction::triggered, this, [this, control] { CmdBarsExecute(control); });
  return control;
}

QMenu* frmMainWindow::newSubMenu(QWidget* bar, int cmdId, const QString& caption,
                                 bool beginGroup) {
  auto* menu = new QMenu(caption, this);
  // The submenu's own action carries the same properties as a plain command, so Controls,
  // relayoutBar and the searches treat it like any other control. Its triggered signal is not
  // connected, since choosing it just opens the menu.
  QAction* control = menu->menuAction();
  control->setProperty(kPropCmdId, cmdId);
  control->setProperty(kPropBeginGroup, beginGroup);
  control->setProperty(kPropUserHidden, false);
  // This connection is made before a caller can add its own, and Qt calls slots in the order of
  // connection: for the window menu the states are updated first and fillWindowList runs after.
  connect(menu, &QMenu::aboutToShow, this, [this, menu] { updateMenu(menu); });
  if (bar) bar->addAction(control);
  return menu;
}

namespace {

// Looks through the whole level before going into any submenu, so a direct entry wins over a
// nested one with the same ID. An action without a submenu passes null down, which ends the
// recursion. Where several controls share an ID the first is returned: CmdId::MenuOnly finds the
// file menu, so a menu that must be found by ID needs one of its own.
QAction* MenusFindIn(const QWidget* bar, int cmdId) {
  if (!bar) return nullptr;
  for (QAction* a : frmMainWindow::Controls(bar)) {
    if (frmMainWindow::CmdIdOf(a) == cmdId) return a;
  }
  for (QAction* a : frmMainWindow::Controls(bar)) {
    if (QAction* found = MenusFindIn(a->menu(), cmdId)) return found;
  }
  return nullptr;
}

QMenu* MenusFindSubMenu(const QWidget* bar, int cmdId) {
  QAction* control = MenusFindIn(bar, cmdId);
  return control ? control->menu() : nullptr;
}

// Removes the first control with this ID on the bar itself and does not look into submenus. Its
// separator stays behind, still pointing to the deleted control, so the caller must run
// relayoutBar before control returns to the event loop.
void MenusDeleteControl(QWidget* bar, int cmdId) {
  for (QAction* a : frmMainWindow::Controls(bar)) {
    if (frmMainWindow::CmdIdOf(a) == cmdId) {
      bar->removeAction(a);
      // Deferred, so the pointer stays valid until the event loop runs again, even if the
      // control's own signal is being handled.
      a->deleteLater();
      return;
    }
  }
}

}  // namespace

QAction* frmMainWindow::FindControl(int cmdId) const {
  // Until the window is completed every search answers null. The check also comes before
  // menuBar(), which in Qt creates an empty menu bar where there is none.
  if (!windowCompleted_) return nullptr;
  // The menus come first: for a command that is in a menu and on the toolbar, such as MoveUp, this
  // returns the menu's action and not the button.
  if (QAction* found = MenusFindIn(menuBar(), cmdId)) return found;
  return MenusFindIn(tbrStandard_, cmdId);
}

// Throws away every separator and makes new ones from the group flags, so it can be run any number
// of times without doubling them. It must follow each change to the controls of a bar.
void frmMainWindow::relayoutBar(QWidget* bar) {
  if (!bar) return;
  // actions() returns a copy, so removing entries inside the loop does not disturb it.
  for (QAction* a : bar->actions()) {
    if (a->isSeparator()) {
      bar->removeAction(a);
      a->deleteLater();
    }
  }
  const QList<QAction*> controls = Controls(bar);
  // Starts at the second control, so a group flag on the first one draws nothing and no separator
  // opens the bar. With A, B (flag), C, D (flag) the result is A | B C | D.
  for (qsizetype i = 1; i < controls.size(); ++i) {
    if (!BeginsGroup(controls[i])) continue;
    auto* separator = new QAction(bar);
    separator->setSeparator(true);
    separator->setProperty(kPropSeparatorFor, QVariant::fromValue<QObject*>(controls[i]));
    // A hidden control gets a hidden separator, so that no stray line shows where the control
    // would stand.
    separator->setVisible(controls[i]->isVisible());
    bar->insertAction(controls[i], separator);
  }
}

// ---- the bars as designed -----------------------------------------------------------------

void frmMainWindow::buildMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("CmdBars"));
  // Appends the items and rebuilds the menu's separators. It may be called several times for one
  // menu, as for the view menu, where a submenu has to stand between two runs of items.
  auto addItems = [this](QMenu* menu, std::initializer_list<MenuItemDef> items) {
    for (const MenuItemDef& item : items) {
      QAction* control = newControl(item.id, QString::fromUtf8(item.caption), item.beginGroup);
      if (item.shortcut) control->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
      menu->addAction(control);
    }
    relayoutBar(menu);
  };

  QMenu* file = newSubMenu(bar, CmdId::MenuOnly, QStringLiteral("文件(&F)"));
  file->setObjectName(QStringLiteral("mnuFile"));
  addItems(file, {{CmdId::SwitchUser, "切换用户", false, nullptr},
                  {CmdId::UserSettings, "用户设置", false, nullptr},
                  {CmdId::ChangePassword, "密码修改", false, nullptr},
                  {CmdId::ImportData, "导入数据", true, nullptr},
                  {CmdId::ExportData, "导出数据", false, nullptr},
                  {CmdId::BackupData, "备份数据", true, nullptr},
                  {CmdId::RestoreData, "恢复数据", false, nullptr},
                  {CmdId::CompactData, "压缩数据", true, nullptr},
                  {CmdId::UpgradeDatabase, "数据库升级", false, nullptr},
                  {CmdId::ClearData, "清空数据", true, nullptr},
                  {CmdId::Exit, "退出(&C)", true, nullptr}});

  QMenu* edit = newSubMenu(bar, CmdId::MenuOnly, QStringLiteral("编辑(&E)"));
  edit->setObjectName(QStringLiteral("mnuEdit"));
  addItems(edit, {{CmdId::Cut, "剪切", false, "Ctrl+X"},
                  {CmdId::Copy, "复制(&C)", false, "Ctrl+C"},
                  {CmdId::Paste, "粘贴(P)", false, "Ctrl+V"},
                  {CmdId::SelectAll, "全选", false, "Ctrl+A"}});
  // Added after the last relayoutBar of the edit menu. That is enough because this submenu begins
  // no group; one that did would need another pass.
  QMenu* bookmarks = newSubMenu(edit, CmdId::BookmarksMenu, QStringLiteral("书签"));
  addItems(bookmarks, {{CmdId::SetBookmark, "设置书签", false, nullptr},
                       {CmdId::PreviousBookmark, "上一书签", false, nullptr},
                       {CmdId::NextBookmark, "下一书签", false, nullptr},
                       {CmdId::ClearBookmarks, "清除所有书签", false, nullptr}});

  QMenu* view = newSubMenu(bar, CmdId::MenuOnly, QStringLiteral("视图(&V)"));
  view->setObjectName(QStringLiteral("mnuView"));
  QMenu* toolbars = newSubMenu(view, CmdId::MenuOnly, QStringLiteral("工具条"));
  // The platform's list of toolbars, filled each time the menu opens.
  connect(toolbars, &QMenu::aboutToShow, this, [this, toolbars] { fillToolbarList(toolbars); });
  addItems(view, {{CmdId::StatusBar, "状态条", false, nullptr},
                  {CmdId::ShowHideColumns, "显示隐藏列", true, nullptr},
                  {CmdId::ShowHideProperties, "显示隐藏属性", false, nullptr}});
  // Begins a group, but newSubMenu draws no separator; the addItems call for the view menu below
  // does.
  QMenu* iconSizes = newSubMenu(view, CmdId::ToolbarIconsMenu, QStringLiteral("工具条图标"), true);
  addItems(iconSizes, {{CmdId::LargeIcons, "显示大图标", false, nullptr},
                       {CmdId::MediumIcons, "显示中等图标", false, nullptr},
                       {CmdId::SmallIcons, "显示小图标", false, nullptr}});
  addItems(view, {{CmdId::InterfaceScheme, "界面方案", false, nullptr}});

  QMenu* oper = newSubMenu(bar, CmdId::OperationsMenu, QStringLiteral("操作"));
  oper->setObjectName(QStringLiteral("mnuOper"));
  addItems(oper, {{CmdId::AddGroup, "增加分组", false, nullptr},
                  {CmdId::AddSubGroup, "增加子分组", false, nullptr},
                  {CmdId::DeleteGroup, "删除分组", false, nullptr},
                  {CmdId::RenameGroup, "重命名分组", false, nullptr},
                  {CmdId::MoveUp, "分组上移", true, nullptr},
                  {CmdId::MoveDown, "分组下移", false, nullptr},
                  // The salary account sets and their columns (list 261 of the grouped item
                  // editor): configuration of the salary module, kept beside the group commands.
                  {CmdId::HandTagManagement, "工资帐套设置", true, nullptr},
                  // The goods master data (goods, groups, prices, bills of materials).
                  {CmdId::GoodsManagement, "商品管理", true, nullptr},
                  // The vendors' list, whose bill pages open the purchase bills; the command
                  // opens the partner window of the module its caption names.
                  {CmdId::MemberManagement, "供应商管理", false, nullptr},
                  // The stock bills no partner owns: stock-taking and transfers between
                  // warehouses, each in the list of its kind.
                  {CmdId::StockTakingBills, "盘点单", true, nullptr},
                  {CmdId::TransferBills, "调拨单", false, nullptr}});

  QMenu* tools = newSubMenu(bar, CmdId::ToolsMenu, QStringLiteral("工具(&T)"));
  tools->setObjectName(QStringLiteral("mnuTools"));
  addItems(tools, {{CmdId::Calculator, "计算器", false, nullptr},
                   {CmdId::Notepad, "记事本", true, nullptr},
                   {CmdId::IdCardCheck, "身份证验证", false, nullptr},
                   {CmdId::PhoneAreaLookup, "电话号码归属地", false, nullptr},
                   {CmdId::PostcodeLookup, "邮编查询", false, nullptr},
                   {CmdId::PerpetualCalendar, "万年历", false, nullptr},
                   {CmdId::IpAddressLookup, "IP地址查询", false, nullptr},
                   {CmdId::CompanyInfo, "公司信息", false, nullptr},
                   {CmdId::ShowReminders, "提醒显示", true, nullptr},
                   {CmdId::SystemOptions, "系统选项", false, nullptr}});

  // The command IDs here are fixed; the open windows are appended behind them without a command
  // ID, which keeps them out of Controls and so out of CmdBarsUpdate.
  QMenu* window = newSubMenu(bar, CmdId::MenuOnly, QStringLiteral("窗口(&W)"));
  window->setObjectName(QStringLiteral("mnuWindow"));
  addItems(window, {{CmdId::Cascade, "层叠(&C)", false, nullptr},
                    {CmdId::Tile, "平铺", false, nullptr},
                    {CmdId::ArrangeIcons, "排列图标", false, nullptr}});
  // The platform's list of open child windows (35000), filled each time the menu opens.
  connect(window, &QMenu::aboutToShow, this, [this, window] { fillWindowList(window); });

  QMenu* help = newSubMenu(bar, CmdId::MenuOnly, QStringLiteral("帮助(&H)"));
  help->setObjectName(QStringLiteral("mnuHelp"));
  addItems(help, {{CmdId::HelpManual, "帮助手册", false, nullptr},
                  {CmdId::EmailUs, "给我Email", false, nullptr},
                  {CmdId::HomePage, "访问主页", false, nullptr},
                  {CmdId::OnlineUpdate, "在线更新", false, nullptr},
                  {CmdId::ViewAnnouncement, "查看公告", false, nullptr},
                  {CmdId::About, "关于", false, nullptr}});
}

void frmMainWindow::buildToolBar() {
  tbrStandard_ = new QToolBar(QStringLiteral("标准"), this);
  tbrStandard_->setObjectName(QStringLiteral("tbrStandard"));
  tbrStandard_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  addToolBar(Qt::TopToolBarArea, tbrStandard_);
  // No shortcuts here: the edit menu's actions already hold Ctrl+X, Ctrl+C and Ctrl+V, and Qt
  // treats a shortcut held by two enabled actions of one window as ambiguous and triggers neither.
  const MenuItemDef buttons[] = {
      {CmdId::Cut, "剪切", false, nullptr},
      {CmdId::Copy, "复制", false, nullptr},
      {CmdId::Paste, "粘贴", false, nullptr},
      {CmdId::Save, "保存(&S)", true, nullptr},
      {CmdId::MoveUp, "上移", true, nullptr},
      {CmdId::MoveDown, "下移", false, nullptr},
      {CmdId::SetBookmark, "设置书签", true, nullptr},
      {CmdId::PreviousBookmark, "上一书签", false, nullptr},
      {CmdId::NextBookmark, "下一书签", false, nullptr},
      {CmdId::ClearBookmarks, "清除所有书签", false, nullptr},
      {CmdId::ExportToExcel, "导出到Excel", true, nullptr},
      {CmdId::Statistics, "统计查询", false, nullptr},
      {CmdId::SystemOptions, "系统选项", false, nullptr},
      {CmdId::HomePage, "访问主页", false, nullptr},
      {CmdId::About, "关于", false, nullptr}};
  for (const MenuItemDef& b : buttons)
    tbrStandard_->addAction(newControl(b.id, QString::fromUtf8(b.caption), b.beginGroup));
  relayoutBar(tbrStandard_);
}

void frmMainWindow::fillToolbarList(QMenu* menu) {
  // clear() deletes just the actions the menu owns. The toggle actions belong to their toolbars,
  // so they survive and can be added again.
  menu->clear();
  // findChildren searches at every depth, so toolbars nested in child widgets of the window are
  // listed as well.
  for (QToolBar* bar : findChildren<QToolBar*>()) menu->addAction(bar->toggleViewAction());
}

void frmMainWindow::fillWindowList(QMenu* menu) {
  // The entries of the last opening go first, before the check for an empty list, so that closing
  // the last window also takes its entry and the separator away.
  for (QAction* a : menu->actions()) {
    if (a->property(kPropWindowListItem).toBool()) {
      menu->removeAction(a);
      a->deleteLater();
    }
  }
  // In order of creation, so that switching between windows does not renumber them.
  const QList<QMdiSubWindow*> windows = mdiClient_->subWindowList(QMdiArea::CreationOrder);
  if (windows.isEmpty()) return;
  QAction* separator = menu->addSeparator();
  separator->setProperty(kPropWindowListItem, true);
  int n = 0;
  for (QMdiSubWindow* sub : windows) {
    ++n;
    // The number is the access key: the first window, titled Orders, becomes "&1 Orders" and is
    // chosen with 1.
    auto* item = new QAction(QStringLiteral("&%1 %2").arg(n).arg(sub->windowTitle()), menu);
    item->setProperty(kPropWindowListItem, true);
    item->setCheckable(true);
    item->setChecked(sub == mdiClient_->activeSubWindow());
    // A guarded pointer, because the entry outlives this call and its window may be closed before
    // the entry is chosen; it is then null and the click does nothing.
    QPointer<QMdiSubWindow> target(sub);
    connect(item, &QAction::triggered, this, [this, target] {
      if (target) mdiClient_->setActiveSubWindow(target);
    });
    menu->addAction(item);
  }
}

void frmMainWindow::updateMenu(QMenu* menu) {
  // The controls are updated before the separators, because an update may change a control's
  // visibility, which the second loop copies. Each update has its own ResumeNext, so that one
  // failing command does not keep the rest from being updated.
  for (QAction* control : Controls(menu)) ResumeNext([&] { CmdBarsUpdate(control); });
  for (QAction* a : menu->actions()) {
    // Null for separators that relayoutBar did not make, such as the one before the window list;
    // those keep their visibility.
    auto* owner = qobject_cast<QAction*>(a->property(kPropSeparatorFor).value<QObject*>());
    if (a->isSeparator() && owner) a->setVisible(owner->isVisible());
  }
}

// ---- set-up at load -----------------------------------------------------------------------

void frmMainWindow::InitMenuTheme() {
  QMenu* oper = MenusFindSubMenu(menuBar(), CmdId::OperationsMenu);
  QMenu* tools = MenusFindSubMenu(menuBar(), CmdId::ToolsMenu);
  if (!oper) return;
  ResumeNext([&] {
    // Leaves the lambda and not the method, so the operations menu below still gets its commands
    // when there is no tools menu.
    if (!tools) return;
    for (int id : {CmdId::IpAddressLookup, CmdId::PhoneAreaLookup, CmdId::PostcodeLookup, CmdId::IdCardCheck}) MenusDeleteControl(tools, id);
    // Changes the menu's action; the toolbar's CompanyInfo button is another action and keeps its
    // own caption.
    if (QAction* company = MenusFindIn(tools, CmdId::CompanyInfo)) company->setText(QStringLiteral("单位资料"));
    // The configured external programs: "program|caption".
    for (int n = 1; n <= 5; ++n) {
      // The slots are numbered from 1 to 5, and the slot number goes into the command ID:
      // "calc.exe|Calc" in slot 2 becomes the command ExternalProgramBase + 2 with the caption
      // "Calc". An empty slot, or one without a caption, is passed over and the later slots keep
      // their numbers.
      const QString entry = gSet.ExternExe[static_cast<size_t>(n)];
      if (entry.isEmpty()) continue;
      const QStringList pieces = vb::Split(entry, QStringLiteral("|"));
      if (pieces.size() > 1 && !pieces[1].isEmpty()) tools->addAction(newControl(CmdId::ExternalProgramBase + n, pieces[1]));
    }
    relayoutBar(tools);
  });
  ResumeNext([&] {
    oper->addAction(newControl(CmdId::PinyinCodes, QStringLiteral("生成拼音码")));
    oper->addAction(newControl(CmdId::SystemLog, QStringLiteral("系统日志")));
    relayoutBar(oper);
  });
}

// Turns the designed toolbar into the working one. The order matters: the standard buttons first,
// then the saved layout over them, then display settings and pictures for the buttons that are
// finally there, and the separators last.
void frmMainWindow::InitToolBarTherme(qint32& lShowIconSize) {
  QToolBar* bar = tbrStandard_;
  gSet.ShowIconSize = lShowIconSize;
  ResumeNext([&] {
    // 0, 1 and 2 give 16, 24 and 32 pixels. Another value leaves the bar's icon size as it is, but
    // is still kept in gSet and saved below.
    switch (lShowIconSize) {
      case 0: bar->setIconSize(QSize(16, 16)); break;
      case 1: bar->setIconSize(QSize(24, 24)); break;
      case 2: bar->setIconSize(QSize(32, 32)); break;
      default: break;
    }
  });
  ResumeNext([&] {
    // Of the fifteen designed buttons this leaves just SystemOptions. Statistics and About are
    // taken off too, because they come back below at another place, Statistics with another
    // caption.
    for (int id : {CmdId::Copy, CmdId::Cut, CmdId::Paste, CmdId::Save, CmdId::HomePage, CmdId::ExportToExcel, CmdId::MoveUp, CmdId::MoveDown, CmdId::PreviousBookmark, CmdId::ClearBookmarks, CmdId::Statistics, CmdId::SetBookmark,
                   CmdId::NextBookmark, CmdId::About})
      MenusDeleteControl(bar, id);
  });
  ResumeNext([&] {
    // Appended after SystemOptions, which makes twelve buttons. The three group flags give
    // separators before Edit, Delete and Renumber, unless a saved layout changes them.
    const MenuItemDef buttons[] = {
        {CmdId::SystemSettings, "类别维护", false, nullptr},
        {CmdId::CompanyInfo, "公司资料", false, nullptr},
        {CmdId::Add, "增加", false, nullptr},
        {CmdId::AddSimilar, "复制增加", false, nullptr},
        {CmdId::Edit, "修改", true, nullptr},
        {CmdId::Delete, "删除", true, nullptr},
        {CmdId::ImportData, "导入", false, nullptr},
        {CmdId::ExportData, "导出", false, nullptr},
        {CmdId::Statistics, "统计报表", false, nullptr},
        {CmdId::Renumber, "重新编码", true, nullptr},
        {CmdId::About, "关于", false, nullptr}};
    for (const MenuItemDef& b : buttons)
      bar->addAction(newControl(b.id, QString::fromUtf8(b.caption), b.beginGroup));
  });
  // Has to come before the pictures are set: loading a layout replaces buttons with newly made
  // ones, which have a picture key but no picture yet.
  if (gSet.SkinSaveToolBar == 1) ResumeNext([&] { LoadToolBarLayout(); });
  ResumeNext([&] { mdlSystem::ApplyToolBarDisplaySettings(bar); });
  ResumeNext([&] { mdlSystem::InitToolBarIcons(bar); });
  ResumeNext([&] {
    mdlReg::SaveSettingValue(QStringLiteral("ShowIconSize"), gSet.ShowIconSize);
  });
  // Needed even when no layout was loaded, since buttons were deleted and appended above.
  ResumeNext([&] { relayoutBar(bar); });
}

// ---- the toolbar layout in "SysInfo.ini" [ToolBar] ----------------------------------------

void frmMainWindow::SaveToolBarLayout() {
  // A window closed before its bars were made has no layout of its own to keep.
  if (!gSysIni || !tbrStandard_) return;
  const QString section = QStringLiteral("ToolBar");
  const QList<QAction*> controls = Controls(tbrStandard_);
  ResumeNext([&] {
    // Counts every control on the bar, including one whose line is skipped below, because
    // LoadToolBarLayout uses it as the highest line number to read.
    gSysIni->WriteString(section, QStringLiteral("ToolBarCount"), QString::number(controls.size()));
  });
  for (qsizetype n = 1; n <= controls.size(); ++n) {
    ResumeNext([&] {
      QAction* control = controls[n - 1];
      const int id = CmdIdOf(control);
      // The position is passed over and not given to the next control, so line n always belongs to
      // the n-th control of the bar.
      if (id == CmdId::NotSavedInLayout) return;
      // The form is id|group_shown{caption. A visible button with the ID 12 that begins a group
      // and is called Add gives "12|1_1{Add". The caption comes last because it is free text: the
      // reader takes the first of each marker, so the same characters inside a caption do no harm.
      const QString value = QString::number(id) + QLatin1Char('|') +
                            (BeginsGroup(control) ? QLatin1Char('1') : QLatin1Char('0')) +
                            QLatin1Char('_') +
                            (control->isVisible() ? QLatin1Char('1') : QLatin1Char('0')) +
                            QLatin1Char('{') + control->text();
      gSysIni->WriteString(section, QStringLiteral("ToolBar") + QString::number(n), value);
    });
  }
}

// Reads the lines SaveToolBarLayout wrote and makes the buttons they name anew. A count of 0
// leaves the standard buttons as they are.
void frmMainWindow::LoadToolBarLayout() {
  if (!gSysIni) return;
  const QString section = QStringLiteral("ToolBar");
  qint32 count = 0;
  ResumeNext([&] {
    count = vb::CLng(QVariant(vb::Val(gSysIni->ReadString(section, QStringLiteral("ToolBarCount")))));
  });
  // A part whose marker is missing keeps the previous line's value.
  QString separator, shown, caption;
  for (qint32 n = 1; n <= count; ++n) {
    ResumeNext([&] {
      const QString value = gSysIni->ReadString(section, QStringLiteral("ToolBar") + QString::number(n));
      qint32 id = 0;
      // Val reads the digits at the front and stops at the marker, so "12|1_1{Add" gives 12. If
      // the conversion fails, id stays 0 and the line makes no button.
      ResumeNext([&] { id = vb::CLng(QVariant(vb::Val(value))); });
      const qsizetype bar = value.indexOf(QLatin1Char('|'));
      if (bar >= 0) separator = value.mid(bar + 1, 1);
      const qsizetype underscore = value.indexOf(QLatin1Char('_'));
      if (underscore >= 0) shown = value.mid(underscore + 1, 1);
      const qsizetype brace = value.indexOf(QLatin1Char('{'));
      if (brace >= 0) caption = value.mid(brace + 1);
      // Checked after the other parts were read, so even a line that is skipped hands its values
      // on to the next one.
      if (id == 0) return;
      // Each named button is taken off and put at the end, which produces the saved order; buttons
      // the file does not name end up in front. A bar A, B, C with the lines C, A becomes B, C, A.
      // If an ID is named twice, the later line wins.
      MenusDeleteControl(tbrStandard_, id);
      QAction* control = newControl(id, caption, separator == QLatin1String("1"));
      tbrStandard_->addAction(control);
      control->setVisible(true);
      // Hidden only on an explicit "0"; any other value, also an empty one, leaves the button
      // visible. The property is set along with the visibility because createPopupMenu takes its
      // check mark from it.
      if (shown == QLatin1String("0")) {
        control->setProperty(kPropUserHidden, true);
        control->setVisible(false);
      }
    });
  }
  relayoutBar(tbrStandard_);
}

// ---- customisation ------------------------------------------------------------------------

QMenu* frmMainWindow::createPopupMenu() {
  QMenu* menu = QMainWindow::createPopupMenu();
  // Qt returns null when the window has no toolbar or dock widget to list; the entries below still
  // need a menu.
  if (!menu) menu = new QMenu(this);
  menu->addSeparator();
  // Hidden buttons are listed as well, unchecked, since this is where the user brings them back.
  for (QAction* control : Controls(tbrStandard_)) {
    QAction* item = menu->addAction(control->text());
    item->setCheckable(true);
    // Set before toggled is connected, so that filling the menu does not run the handler and
    // change the button.
    item->setChecked(!HiddenByUser(control));
    QPointer<QAction> target(control);
    connect(item, &QAction::toggled, this, [this, target](bool shown) {
      if (!target) return;
      target->setProperty(kPropUserHidden, !shown);
      target->setVisible(shown);
      UpdateCommandStates();
    });
  }
  // The command library: entries added to the bar and buttons taken off it.
  menu->addSeparator();
  QAction* customise = menu->addAction(QStringLiteral("自定义工具条..."));
  // Queued: the menu deletes itself on closing, under the action's own signal.
  connect(customise, &QAction::triggered, this,
          [this] { QMetaObject::invokeMethod(this, [this] { CustomiseToolBar(); }, Qt::QueuedConnection); });
  return menu;
}

void frmMainWindow::CustomiseToolBar() {
  ErrorTrap(QStringLiteral("frmMain"), QStringLiteral("CustomiseToolBar"), [&] {
    QList<int> onBar;
    // Includes the buttons the user hid, so the dialog is told of them as being on the bar too.
    for (QAction* control : Controls(tbrStandard_)) onBar << CmdIdOf(control);
    dlgToolBarCustom dlg(this);
    dlg.Init(onBar);
    ShowModal(&dlg);
    // Any other result leaves the bar untouched, because nothing is changed before this point.
    if (dlg.mRet != 1) return;
    // Removing comes before adding: an ID in both lists ends as one new button at the end of the
    // bar.
    for (int id : dlg.Removed()) MenusDeleteControl(tbrStandard_, id);
    // Added buttons stand at the end of the bar, as a restored layout puts the buttons it names.
    for (const dlgToolBarCustom::Entry& entry : dlg.Added()) tbrStandard_->addAction(newControl(entry.id, entry.caption));
    // The added buttons are new and have no picture until this runs. The changed bar is not
    // written to the ini file here; SaveToolBarLayout does that.
    mdlSystem::InitToolBarIcons(tbrStandard_);
    relayoutBar(tbrStandard_);
    UpdateCommandStates();
  });
}

// ---- the pop-up menu ----------------------------------------------------------------------

void frmMainWindow::ShowPopupMenu(int iType) {
  ErrorTrap(QStringLiteral("frmMain"), QStringLiteral("ShowPopupMenu"), [&] {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("Popup"));
    // popup() returns at once, while the menu is still open, so the menu lives on the heap and
    // deletes itself on closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (iType == 0) menu->addAction(newControl(CmdId::CloseWindow, QStringLiteral("关闭")));
    popup_ = menu;
    menu->popup(QCursor::pos());
  });
}
