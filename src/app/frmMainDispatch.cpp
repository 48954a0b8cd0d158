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
#include "app/mdlUpgrade.h"
#include "accounts/dlgDBClear.h"
#include "system/RemindLink.h"
#include "system/mdlShell.h"
#include "common/CmdIds.h"
#include "common/ErrorTrap.h"
#include "fields/mdlFormUtil.h"
#include "goods/frmGoods.h"
#include "grid/mdlGridSel.h"
#include "dictionaries/dlgTypeSet.h"
#include "dictionaries/dlgTypeSetEx.h"
#include "platform/os/Shell.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "records/dlgCustomer.h"
#include "records/frmDocument.h"
#include "system/frmDocumentCmdHooks.h"
#include "records/frmDocumentCmdTable.h"
#include "rights/mdlGroupFilter.h"
#include "rights/mdlRights.h"
#include "admin/dlgPerm.h"
#include "rights/dlgPwd.h"
#include "system/SysGlobals.h"
#include "accounts/dlgBackRestore.h"
#include "system/mdlBackup.h"
#include "admin/dlgSysSet.h"
#include "admin/dlgSysInfo.h"
#include "admin/dlgSysLog.h"
#include "system/mdlConnect.h"

namespace {

// "用户设置" of the rights window in permission-group mode: the users listed by permission group
// (definition row 534, captioned "用户设置"), in a partner window shown modally over the rights
// window.
void ShowUserList(QWidget* owner) {
  dlgCustomer list(owner);
  list.InitEx(534, QStringLiteral("DBTblList"), nullptr);
  list.SetShowProp(false);
  list.SetShowNav(true);
  ShowModal(&list);
}

const QString kDispatchSource = QStringLiteral("frmMain");

// The partner list a menu item names: customers, members or vendors, under the item's caption,
// guarded by the item's rights.
void DispatchOpenPartners(const QString& caption) {
  qint32 module = 2;
  if (caption == QStringLiteral("会员管理")) module = 3;
  if (caption == QStringLiteral("乙方单位") || caption == QStringLiteral("供应商管理") ||
      caption == QStringLiteral("建设单位"))
    module = 1;
  // The vendors open with their pages: their bill pages are the only way to the purchase
  // bills, so a vendor list without them would leave stock no way to rise.
  dlgCustomer::OpenModule(module, caption, CmdId::MemberManagement, module == 1);
}

// The bills of a kind no partner owns (stock-taking, transfers), listed in a partner window set
// up from the kind's OrderList row, under the rights item of the kind: its bills open in the
// bill window from the list's 增加 and 修改.
void DispatchOpenBillList(QWidget* owner, qint32 orderType, const QString& caption) {
  const qint32 rightsItem = mdlSystem::GetOrderTypeMsgID(orderType);
  if (mdlRights::IsNotValidOperMsg(rightsItem, 1)) return;
  auto* dlg = new dlgCustomer(owner);
  dlg->setAttribute(Qt::WA_DeleteOnClose);
  dlg->setWindowFlags(dlg->windowFlags() | Qt::Window);
  dlg->Doc()->SetMsgID(rightsItem);
  dlg->InitEx(orderType, QStringLiteral("OrderList"), nullptr);
  if (!dlg->Doc()->IsDefined()) {
    delete dlg;
    return;
  }
  dlg->SetShowProp(false);
  dlg->SetShowNav(false);
  dlg->SetSqlCont(QStringLiteral("OrderType=") + QString::number(orderType));
  dlg->SetParm(caption);
  dlg->setModal(false);
  dlg->show();
}

// Commands whose window or work belongs to a part of the system this build does not have
// (statistics, partner and goods windows, asset records). Their controls are shown disabled.
// Statistics is installed by its own part when built in (DocServices).
const QSet<int>& DispatchNotInThisBuild() {
  using namespace CmdId;
  static const QSet<int> ids = {
      PersonnelPartners, Statistics,
      ShowReminders,     PartnerTableNav,
      StaffManagement,   TechnicianManagement,
      RepairPlan,        OverhaulPlan,       EquipmentInOut,
      EquipmentTest,     RepairManagement,  PartnerTableModal,
      TypeListSettings,  PartnerTableLoadAll, EquipmentRepairReport, MyRepairs,
      MaintenancePlan,   InspectionPlan};
  return ids;
}

// Commands the main window acts on itself; every other ID is the record window's.
const QSet<int>& DispatchOwnActions() {
  using namespace CmdId;
  static const QSet<int> ids = {
      CloseWindow,       EmailUs,           HomePage,           HelpManual,
      Calculator,        PhoneAreaLookup,   IpAddressLookup,    SystemOptions,
      PerpetualCalendar, SystemLog,         PersonnelPartners,  SelectAll,
      UserSettings,      ChangePassword,    Statistics,         SwitchUser,
      InterfaceScheme,   LargeIcons,        MediumIcons,        SmallIcons,
      PostcodeLookup,    ViewAnnouncement,  ShowReminders,      IdCardCheck,
      PartnerTableNav,   GoodsManagement,   SystemSettings,     ShiftLogin,
      ClearData,         Notepad,           BackupData,         RestoreData,
      CompactData,       MemberManagement,  CompanyInfo,        StaffManagement,
      UpgradeDatabase,   ShowAnnouncementPage, TechnicianManagement, HandTagManagement,
      RepairPlan,        OverhaulPlan,      EquipmentInOut,     EquipmentTest,
      RepairManagement,  ContractManagement, CustomerManagement, ContainerChart,
      PartnerTableModal, OpenRunningModule, TypeListSettings,   ExternalProgram1,
      ExternalProgram2,  ExternalProgram3,  ExternalProgram4,   ExternalProgram5,
      PartnerTableLoadAll, EquipmentRepairReport, MyRepairs,    MaintenancePlan,
      InspectionPlan,    ShowWorkbench,     OpenDataFile,       Exit,
      StockTakingBills,  TransferBills,
      Copy,              Cut,               Paste,              ArrangeIcons,
      Cascade,           Tile,              About,              ExitApp,
      StatusBar};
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

// The focus may sit in a grid's editor or viewport: the grid is the control selected.
void DispatchGridSelectAll(QWidget* control) {
  FlexGrid* grid = DispatchGridOf(control);
  mdlGridEx::GridSelectAll(grid ? grid : control);
}

}  // namespace

bool frmMainWindow::IsCommandAvailable(int cmdId) const {
  // The statistics window is installed by its own part of the system when it is built in.
  if (cmdId == CmdId::Statistics) return DocCmd::IsAvailable(cmdId);
  if (cmdId == CmdId::ShowReminders) return bool(RemindServices().OpenRemindWindow);
  if (cmdId == CmdId::RepairPlan || cmdId == CmdId::OverhaulPlan) return bool(RemindServices().OpenPlans);
  if (DispatchNotInThisBuild().contains(cmdId)) return false;
  if (!DispatchOwnActions().contains(cmdId)) {
    // The record window's commands: there must be one, and it must be able to run the command.
    QWidget* doc = GetActiveDoc();
    if (!doc) return false;
    auto* recordWindow = dynamic_cast<frmDocument*>(doc);
    return !recordWindow || recordWindow->IsCmdAvailable(cmdId);
  }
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
  if (id != CmdId::SwitchUser && id != CmdId::ShiftLogin) {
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
      case CmdId::Statistics:
        if (DocServices().ShowReport) DocServices().ShowReport(-1, true);
        return false;
      case CmdId::ShowReminders:
        if (RemindServices().OpenRemindWindow) RemindServices().OpenRemindWindow();
        return false;
      case CmdId::RepairPlan:
      case CmdId::OverhaulPlan:
        if (RemindServices().OpenPlans)
          RemindServices().OpenPlans(id == CmdId::RepairPlan ? QStringLiteral("Equip_WXJH") : QStringLiteral("Equip_JYJH"));
        return false;
      case CmdId::StaffManagement: case CmdId::TechnicianManagement:
        return false;
      default:
        return true;
    }
  }
  switch (id) {
    case CmdId::ChangePassword: {
      dlgPwd dlg(this);
      dlg.Init(gSys.DB, gSys.UserName, 0);
      ShowModal(&dlg);
      return true;
    }
    case CmdId::SystemSettings:
      // The lookup lists, maintained beside the open windows.
      if (mdlRights::IsNotValidOperMsg(1246, 1)) return false;
      dlgTypeSet::ShowMaintenance(this);
      return true;
    case CmdId::CloseWindow:
      if (QMdiSubWindow* sub = mdiClient_->activeSubWindow()) sub->close();
      return false;
    case CmdId::EmailUs: {
      QString url = gSys.Email;
      mdlSystem::GoWebURL(url);
      return true;
    }
    case CmdId::HomePage: {
      QString url = gSys.Url;
      mdlSystem::GoWebURL(url);
      return true;
    }
    case CmdId::ShowAnnouncementPage: {
      QString url = gSys.UrlAdv;
      mdlSystem::GoWebURL(url);
      return true;
    }
    case CmdId::HelpManual:
      mdlSystem::ShowHelpFile(this);
      return true;
    case CmdId::Calculator:
      mdlSystem::RunCalc();
      return true;
    case CmdId::Notepad:
      mdlSystem::RunNotepad();
      return true;
    case CmdId::PhoneAreaLookup: case CmdId::IpAddressLookup: case CmdId::PerpetualCalendar:
    case CmdId::PostcodeLookup: case CmdId::IdCardCheck:
      mdlSystem::RunZoZado(id);
      return true;
    case CmdId::SelectAll:
      DispatchGridSelectAll(DispatchActiveControl(ActiveChild()));
      return true;
    case CmdId::SwitchUser: case CmdId::ShiftLogin:
      logInAgain();
      return true;
    case CmdId::SystemOptions:
      dlgSysSet::ShowSysSet(this);
      return true;
    case CmdId::SystemLog: {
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
      // The record window's own log command would open a second viewer.
      return false;
    }
    case CmdId::CompanyInfo: {
      dlgSysInfo dlg(this);
      dlg.Init(0);
      ShowModal(&dlg);
      return true;
    }
    case CmdId::InterfaceScheme:
      frmOption::ShowOption(this);
      return true;
    case CmdId::LargeIcons:
      mdlSystem::SetIconSize(tbrStandard_, 2);
      return true;
    case CmdId::MediumIcons:
      mdlSystem::SetIconSize(tbrStandard_, 1);
      return true;
    case CmdId::SmallIcons:
      mdlSystem::SetIconSize(tbrStandard_, 0);
      return true;
    case CmdId::ViewAnnouncement:
      Shell::ShellOpen(gSys.UrlAdv);
      return true;
    case CmdId::ClearData:
      // Clearing deletes: the item's operation 2 besides the view right the gate asked.
      if (!mdlRights::IsNotValidOperMsg(CmdId::ClearData, 2)) mdlAccounts::ShowDBClear(this);
      return false;
    case CmdId::BackupData:
      mdlSystem::ShowBackRestore(false, 0);
      return false;
    case CmdId::RestoreData:
      mdlSystem::ShowBackRestore(true, 0);
      return false;
    case CmdId::CompactData: {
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
    case CmdId::UserSettings:
      if (!dlgPerm::Default()->UserSetDialog)
        dlgPerm::Default()->UserSetDialog = [] { ShowUserList(dlgPerm::Default()); };
      mdlPerm::ShowPermWindow(this);
      return false;
    case CmdId::UpgradeDatabase:
      return upgradeDatabase();
    case CmdId::OpenDataFile:
      openDataFile();
      return false;
    case CmdId::HandTagManagement: {
      // The grouped item editor of list 261 (the salary account sets in this build).
      dlgTypeSetEx dlg(this);
      dlg.Init(261, nullptr, 0);
      ShowModal(&dlg);
      return true;
    }
    case CmdId::ContractManagement:
      OpenFile(4);
      return true;
    case CmdId::GoodsManagement:
      // The goods window, modeless beside the record windows.
      frmGoods::OpenMaster();
      return true;
    case CmdId::CustomerManagement: {
      // A new partner window each time; the contracting-party caption names it.
      const QString caption = control ? control->text() : QString();
      dlgCustomer::OpenModule(2, caption == QStringLiteral("签约单位") ? caption : QString(), 0, true, false);
      return true;
    }
    case CmdId::MemberManagement:
      DispatchOpenPartners(control ? control->text() : QString());
      return false;
    case CmdId::StockTakingBills:
      DispatchOpenBillList(this, 56, control ? control->text() : QStringLiteral("盘点单"));
      return false;
    case CmdId::TransferBills:
      DispatchOpenBillList(this, 57, control ? control->text() : QStringLiteral("调拨单"));
      return false;
    case CmdId::ContainerChart:
      OpenFile(79);
      return true;
    case CmdId::OpenRunningModule:
      OpenFile(gSoftID);
      return true;
    case CmdId::ExternalProgram1: case CmdId::ExternalProgram2: case CmdId::ExternalProgram3:
    case CmdId::ExternalProgram4: case CmdId::ExternalProgram5:
      mdlSystem::RunExternExe(id);
      return true;
    case CmdId::ShowWorkbench: {
      const QString caption = control ? control->text() : QString();
      ShowHideWork(caption);
      if (control) {
        control->setText(caption == QStringLiteral("显示工作台") ? QStringLiteral("隐藏工作台")
                                                            : QStringLiteral("显示工作台"));
      }
      return true;
    }
    case CmdId::Exit: case CmdId::ExitApp:
      close();
      return true;
    case CmdId::Copy:
      DispatchEditCommand(DispatchActiveControl(ActiveChild()), 1);
      return true;
    case CmdId::Cut:
      DispatchEditCommand(DispatchActiveControl(ActiveChild()), 0);
      return true;
    case CmdId::Paste:
      DispatchEditCommand(DispatchActiveControl(ActiveChild()), 2);
      return true;
    case CmdId::ArrangeIcons:
      arrangeChildren(2);
      return true;
    case CmdId::Cascade:
      arrangeChildren(0);
      return true;
    case CmdId::Tile:
      arrangeChildren(1);
      return true;
    case CmdId::About: {
      frmAbout about(this);
      ShowModal(&about);
      return true;
    }
    case CmdId::StatusBar:
      sbStatusBar->setVisible(sbStatusBar->isHidden());
      return true;
    default:
      return true;
  }
}

// The data-file upgrade: administrators only, with a backup offered first. False when the
// command stops here.
bool frmMainWindow::upgradeDatabase() {
  if (!mdlRights::AdminCheck()) {
    MsgBox(mdlRights::DenialText(), vbExclamation);
    return false;
  }
  const int answer = MsgBox(
      QStringLiteral("数据库升级可能会导致意外的失败，建议您在升级之前做好数据库备份！") +
          QStringLiteral("\r\r") +
          QStringLiteral("单击是备份数据库后再升级，单击否则直接升级数据库，取消则退出升级！"),
      vbYesNoCancel | vbQuestion);
  if (answer == vbCancel) return false;
  if (answer == vbYes) mdlSystem::ShowBackRestore(false, 1);
  mdlUpgrade::UpgradeDataFile(gSys.DB.get(), true);
  return true;
}

// Opening another data file closes the record window first, then the data-file manager
// chooses, connects and logs in.
void frmMainWindow::openDataFile() {
  if (QWidget* doc = GetActiveDoc()) {
    if (MsgBox(QStringLiteral("打开新的帐套必须关闭当前帐套？单击是关闭"), vbYesNo) != vbYes)
      return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(doc->parentWidget())) sub->close();
    else doc->close();
  }
  mdlSystem::ShowWzdFile(true);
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
