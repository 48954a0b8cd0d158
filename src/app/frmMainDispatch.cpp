// The one dispatch path of the main window's commands: every menu item, toolbar button, pop-up
// entry and key binding arrives here with its command ID, passes the view-right gate, runs the
// main window's own action and is then handed to the record window that was active when the
// pick began.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSet>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>

#include "app/frmAbout.h"
#include "app/frmMain.h"
#include "app/frmOption.h"
#include "dialogs/mdlShell.h"
#include "common/ErrorTrap.h"
#include "fields/mdlFormUtil.h"
#include "platform/os/Shell.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "rights/mdlRights.h"
#include "system/SysGlobals.h"
#include "system/mdlBackup.h"
#include "system/dlgSysSet.h"
#include "system/dlgSysInfo.h"
#include "system/dlgSysLog.h"
#include "system/mdlConnect.h"

namespace {

const QString kDispatchSource = QStringLiteral("frmMain");

// Commands whose window or work belongs to a part of the system this build does not have
// (users and rights window, password change, dictionaries, statistics, account sets,
// partner and goods windows, asset
// records, the data-file upgrade). Their controls are shown disabled.
const QSet<int>& DispatchNotInThisBuild() {
  static const QSet<int> ids = {1043, 1073, 1074, 1077, 1156, 1161, 1175,
                                1182, 1184, 1189, 1192, 1193, 1198, 1199, 1203,
                                1204, 1205, 1207, 1208, 1213, 1219, 1357, 1705, 1802,
                                1807, 1808, 1809, 57601};
  return ids;
}

// Commands the main window acts on itself; every other ID is the record window's.
const QSet<int>& DispatchOwnActions() {
  static const QSet<int> ids = {
      3,     1020,  1021,  1022,  1026,  1027,  1028,  1029,  1030,  1031,  1043,  1064,
      1073,  1074,  1077,  1078,  1093,  1097,  1100,  1103,  1104,  1118,  1156,  1160,
      1161,  1175,  1182,  1183,  1184,  1185,  1186,  1187,  1188,  1189,  1191,  1192,
      1193,  1197,  1198,  1199,  1203,  1204,  1205,  1207,  1208,  1212,  1213,  1214,
      1219,  1302,  1357,  1651,  1652,  1653,  1654,  1655,  1705,  1802,  1807,  1808,
      1809,  1906,  57601, 57602, 57634, 57635, 57637, 57649, 57650, 57651, 57664, 57665,
      59393};
  return ids;
}

// The control that has the focus in the active child window (or the application's focus
// widget when it lies in no other window).
QWidget* DispatchActiveControl(QWidget* child) {
  QWidget* focus = QApplication::focusWidget();
  if (child) {
    if (focus && child->isAncestorOf(focus)) return focus;
    return child->focusWidget();
  }
  return focus;
}

FlexGrid* DispatchGridOf(QWidget* control) {
  for (QWidget* w = control; w; w = w->parentWidget()) {
    if (auto* grid = qobject_cast<FlexGrid*>(w)) return grid;
    if (w->isWindow()) break;
  }
  return nullptr;
}

// Cut (0), copy (1) and paste (2) on the active control: grids (their current cell or open
// editor) and text boxes by the form edit commands, so that a grid's own edit rules apply;
// any other control (combo boxes, spin boxes, date pickers) gets the usual keyboard shortcut.
void DispatchEditCommand(QWidget* control, int what) {
  if (!control) return;
  if (DispatchGridOf(control) || qobject_cast<QLineEdit*>(control) || qobject_cast<QTextEdit*>(control) ||
      qobject_cast<QPlainTextEdit*>(control)) {
    if (what == 0) mdlControl::EditCut(control);
    else if (what == 1) mdlControl::EditCopy(control);
    else mdlControl::EditPaste(control);
    return;
  }
  static const Qt::Key keys[] = {Qt::Key_X, Qt::Key_C, Qt::Key_V};
  QKeyEvent press(QEvent::KeyPress, keys[what], Qt::ControlModifier);
  QApplication::sendEvent(control, &press);
  QKeyEvent release(QEvent::KeyRelease, keys[what], Qt::ControlModifier);
  QApplication::sendEvent(control, &release);
}

// Selects every cell of a grid that allows selection, from the first movable row and column to
// the last.
void DispatchGridSelectAll(QWidget* control) {
  FlexGrid* grid = DispatchGridOf(control);
  if (!grid || !grid->AllowSelection()) return;
  if (grid->Rows() <= grid->FixedRows() || grid->Cols() <= grid->FixedCols()) return;
  grid->Select(grid->FixedRows(), grid->FixedCols(), grid->Rows() - 1, grid->Cols() - 1);
}

}  // namespace

bool frmMainWindow::IsCommandAvailable(int cmdId) const {
  if (DispatchNotInThisBuild().contains(cmdId)) return false;
  if (!DispatchOwnActions().contains(cmdId)) return GetActiveDoc() != nullptr;
  return true;
}

void frmMainWindow::CmdBarsExecute(int cmdId) {
  if (QAction* control = FindControl(cmdId)) {
    CmdBarsExecute(control);
    return;
  }
  QAction control;
  control.setProperty("CmdID", cmdId);
  CmdBarsExecute(&control);
}

void frmMainWindow::CmdBarsExecute(QAction* control) {
  if (!control) return;
  const int id = CmdIdOf(control);
  // 1. The record window that was active when the pick began.
  QPointer<QWidget> doc(GetActiveDoc());
  // 2. The view right of the command (logging in again is open to everybody).
  if (id != 1078 && id != 1183) {
    bool refused = true;
    ErrorTrap(kDispatchSource, QStringLiteral("CmdBarsExecute"),
              [&] { refused = mdlRights::IsNotValidOperMsg(id, 1); });
    if (refused) return;
  }
  // 3. The main window's own action.
  bool forward = true;
  QPointer<QAction> guard(control);
  ErrorTrap(kDispatchSource, QStringLiteral("CmdBarsExecute"),
            [&] { forward = runOwnAction(id, control); }, QString::number(id));
  // 4. The record window's turn.
  if (forward && doc) {
    if (auto* recordWindow = dynamic_cast<IRecordWindow*>(doc.data())) {
      ErrorTrap(kDispatchSource, QStringLiteral("CmdBarsExecute"),
                [&] { recordWindow->WinCmdMsg(id); }, QString::number(id));
    }
  }
  UpdateCommandStates();
}

// The action of one command; false when the command stops here and is not forwarded.
bool frmMainWindow::runOwnAction(int id, QAction* control) {
  if (DispatchNotInThisBuild().contains(id)) {
    // The refusals these commands ask before their windows still hold.
    switch (id) {
      case 1073:
        if (!mdlRights::AdminCheck()) {
          MsgBox(mdlRights::DenialText(), vbExclamation);
          return false;
        }
        return true;
      case 1182:
        return !mdlRights::IsNotValidOperMsg(1246, 1);
      case 1184:
        return !mdlRights::IsNotValidOperMsg(1184, 2);
      case 1077: case 1175: case 1189: case 1192: case 1198: case 57601:
        return false;
      default:
        return true;
    }
  }
  switch (id) {
    case 3:
      if (QMdiSubWindow* sub = mdiClient_->activeSubWindow()) sub->close();
      return false;
    case 1020: {
      QString url = gSys.Email;
      mdlSystem::GoWebURL(url);
      return true;
    }
    case 1021: {
      QString url = gSys.Url;
      mdlSystem::GoWebURL(url);
      return true;
    }
    case 1197: {
      QString url = gSys.UrlAdv;
      mdlSystem::GoWebURL(url);
      return true;
    }
    case 1022:
      mdlSystem::ShowHelpFile(this);
      return true;
    case 1026:
      mdlSystem::RunCalc();
      return true;
    case 1185:
      mdlSystem::RunNotepad();
      return true;
    case 1027: case 1028: case 1030: case 1104: case 1160:
      mdlSystem::RunZoZado(id);
      return true;
    case 1064:
      DispatchGridSelectAll(DispatchActiveControl(ActiveChild()));
      return true;
    case 1078: case 1183:
      logInAgain();
      return true;
    case 1029:
      dlgSysSet::ShowSysSet(this);
      return true;
    case 1031: {
      // One viewer while it is open: the command brings it to the front without reloading.
      static QPointer<dlgSysLog> sysLog;
      if (!sysLog) {
        sysLog = new dlgSysLog(this);
        sysLog->setAttribute(Qt::WA_DeleteOnClose);
        sysLog->Init(110);
      }
      sysLog->show();
      sysLog->raise();
      sysLog->activateWindow();
      return true;
    }
    case 1191: {
      dlgSysInfo dlg(this);
      dlg.Init(0);
      ShowModal(&dlg);
      return true;
    }
    case 1093:
      frmOption::ShowOption(this);
      return true;
    case 1097:
      mdlSystem::SetIconSize(tbrStandard_, 2);
      return true;
    case 1100:
      mdlSystem::SetIconSize(tbrStandard_, 1);
      return true;
    case 1103:
      mdlSystem::SetIconSize(tbrStandard_, 0);
      return true;
    case 1118:
      Shell::ShellOpen(gSys.UrlAdv);
      return true;
    case 1186:
      mdlSystem::ShowBackRestore(false, 0);
      return false;
    case 1187:
      mdlSystem::ShowBackRestore(true, 0);
      return false;
    case 1188: {
      if (QMdiSubWindow* sub = mdiClient_->activeSubWindow()) {
        if (MsgBox(QStringLiteral("压缩数据库必须关闭当前帐套？单击是关闭"), vbYesNo) != vbYes)
          return false;
        sub->close();
      }
      mdlSystem::CompactDataFile(gSys);
      // Compaction leaves the data file closed; the logged-in user goes on working with it.
      if (loggedIn_ && gSys.DBType == 0 && !gSys.DB && mdlSystem::DBAdoConnect(gSys, 0))
        writeDataSourcePanels();
      return false;
    }
    case 1212:
      OpenFile(4);
      return true;
    case 1214:
      OpenFile(79);
      return true;
    case 1302:
      OpenFile(gSoftID);
      return true;
    case 1651: case 1652: case 1653: case 1654: case 1655:
      mdlSystem::RunExternExe(id);
      return true;
    case 1906: {
      const QString caption = control ? control->text() : QString();
      ShowHideWork(caption);
      if (control) {
        control->setText(caption == QStringLiteral("显示工作台") ? QStringLiteral("隐藏工作台")
                                                            : QStringLiteral("显示工作台"));
      }
      return true;
    }
    case 57602: case 57665:
      close();
      return true;
    case 57634:
      DispatchEditCommand(DispatchActiveControl(ActiveChild()), 1);
      return true;
    case 57635:
      DispatchEditCommand(DispatchActiveControl(ActiveChild()), 0);
      return true;
    case 57637:
      DispatchEditCommand(DispatchActiveControl(ActiveChild()), 2);
      return true;
    case 57649:
      arrangeChildren(2);
      return true;
    case 57650:
      arrangeChildren(0);
      return true;
    case 57651:
      arrangeChildren(1);
      return true;
    case 57664: {
      frmAbout about(this);
      ShowModal(&about);
      return true;
    }
    case 59393:
      sbStatusBar->setVisible(sbStatusBar->isHidden());
      return true;
    default:
      return true;
  }
}

// Cascade (0), one above the other across the full width (1), side by side over the full
// height (2).
void frmMainWindow::arrangeChildren(int arrangement) {
  if (arrangement == 0) {
    mdiClient_->cascadeSubWindows();
    return;
  }
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* sub : mdiClient_->subWindowList(QMdiArea::CreationOrder)) {
    if (sub->isVisible() && !sub->isMinimized()) windows << sub;
  }
  if (windows.isEmpty()) return;
  const QRect area = mdiClient_->viewport()->rect();
  const int n = static_cast<int>(windows.size());
  for (int i = 0; i < n; ++i) {
    QMdiSubWindow* sub = windows[i];
    if (sub->isMaximized()) sub->showNormal();
    if (arrangement == 1) {
      const int h = area.height() / n;
      sub->setGeometry(area.left(), area.top() + i * h, area.width(), h);
    } else {
      const int w = area.width() / n;
      sub->setGeometry(area.left() + i * w, area.top(), w, area.height());
    }
  }
}
