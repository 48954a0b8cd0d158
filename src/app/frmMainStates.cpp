// Command states: before a control is drawn its tooltip, visibility, tick mark and caption are
// set from the running module, the data-file mode and a few settings.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include "app/frmMain.h"
#include "app/mdlSkin.h"
#include "common/CmdIds.h"
#include "common/ErrorTrap.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"

namespace {

void StatesTick(QAction* control, bool ticked) {
  control->setCheckable(true);
  control->setChecked(ticked);
}

// Visible when the rule says so and the user has not hidden it.
void StatesShow(QAction* control, bool visible) {
  control->setVisible(visible && !frmMainWindow::HiddenByUser(control));
}

}  // namespace

void frmMainWindow::CmdBarsUpdate(QAction* control) {
  if (!control) return;
  const int id = CmdIdOf(control);
  ResumeNext([&] { control->setToolTip(control->text()); });
  ResumeNext([&] {
    switch (id) {
      case CmdId::OnlineUpdate: case CmdId::PhoneAreaLookup: case CmdId::IpAddressLookup:
      case CmdId::PerpetualCalendar:
        control->setVisible(false);
        break;
      case CmdId::ThemeWinXp: StatesTick(control, mdlSkin::CommandBarsVisualTheme() == 1); break;
      case CmdId::ThemeOffice2003: StatesTick(control, mdlSkin::CommandBarsVisualTheme() == 2); break;
      case CmdId::ThemeOffice2000: StatesTick(control, mdlSkin::CommandBarsVisualTheme() == 0); break;
      case CmdId::ThemeNativeXp: StatesTick(control, mdlSkin::CommandBarsVisualTheme() == 3); break;
      case CmdId::ShowHideGroups: case CmdId::HideColumns: case CmdId::ShowHideColumns:
      case CmdId::ShowHideProperties:
        if (gSoftID == 21 || gSoftID == 22) control->setVisible(false);
        break;
      case CmdId::ExportData: case CmdId::ImportData:
        if (gSoftID == 21 || gSoftID == 22 || gSoftID == 95) control->setVisible(false);
        break;
      case CmdId::SwitchUser: {
        const bool childActive = ActiveChild() != nullptr;
        if (gSoftID == 21 || gSoftID == 22) {
          StatesShow(control, !childActive);
          control->setText(QStringLiteral("用户登录"));
        } else {
          control->setText(childActive ? QStringLiteral("切换用户") : QStringLiteral("用户登录"));
        }
        break;
      }
      case CmdId::LargeIcons: StatesTick(control, gSet.ShowIconSize == 2); break;
      case CmdId::MediumIcons: StatesTick(control, gSet.ShowIconSize == 1); break;
      case CmdId::SmallIcons: StatesTick(control, gSet.ShowIconSize == 0); break;
      case CmdId::CompactData: StatesShow(control, gSys.DBType == 0); break;
      case CmdId::UpgradeDatabase: StatesShow(control, gSys.ShowDebug == 1); break;
      case CmdId::StatusBar: StatesTick(control, !sbStatusBar->isHidden()); break;
      default: break;
    }
  });
  if (id > 0 && !control->menu()) control->setEnabled(IsCommandAvailable(id));
}

void frmMainWindow::UpdateCommandStates() {
  if (!windowCompleted_) return;
  QList<QWidget*> bars{tbrStandard_};
  // The menus are brought up to date again when they open; this keeps key bindings and the
  // toolbar in step with the window state in between.
  QList<QMenu*> pending;
  for (QAction* top : Controls(menuBar()))
    if (top->menu()) pending << top->menu();
  while (!pending.isEmpty()) {
    QMenu* menu = pending.takeFirst();
    bars << menu;
    for (QAction* a : Controls(menu))
      if (a->menu()) pending << a->menu();
  }
  for (QWidget* bar : bars) {
    if (!bar) continue;
    for (QAction* control : Controls(bar)) CmdBarsUpdate(control);
    for (QAction* a : bar->actions()) {
      auto* owner = qobject_cast<QAction*>(a->property("SeparatorFor").value<QObject*>());
      if (a->isSeparator() && owner) a->setVisible(owner->isVisible());
    }
  }
}
