/*
 * Runs a log list: the filter boxes become one query, the query fills a grid, and the toolbar and
 * context menu act on that grid. The first show restores the stored row limit, sets a default date
 * range and reads the list; a real hide saves limit and position and lets the next show load
 * again. Init must come before the first show, because loading prepares the grid with the grid
 * type it sets. Both ways to delete ask for administrator rights first.
 */
#include "admin/dlgSysLog.h"

#include "grid/mdlGridCsv.h"

#include <QComboBox>
#include <QCursor>
#include <QDateTimeEdit>
#include <QFile>
#include <QHideEvent>
#include <QMenu>
#include <QShowEvent>
#include <cmath>

#include "system/mdlShell.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "grid/dlgGridSet.h"
#include "grid/mdlGridEx.h"
#include "grid/mdlGridRows.h"
#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "rights/mdlRights.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"
#include "system/mdlReg.h"

namespace {

const QString kSysLogSource = QStringLiteral("dlgSysLog");
const QString kSysLogRsCountOption = QStringLiteral("SysLogRsCount");
constexpr qint32 kSysLogDefaultRsCount = 500;

// Puts the user's name before the reason and adds the hint where rights are granted, so "what" has
// to read on from the name.
QString SysLogAdminText(const QString& what) {
  return QStringLiteral("用户") + gSys.UserName + what + QStringLiteral("\r\r") +
         QStringLiteral("您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");
}

}  // namespace

// ---- the window ---------------------------------------------------------------------------

dlgSysLog::dlgSysLog(QWidget* parent) : QDialog(parent) {
  BuildControls();
  connect(grdPage, &FlexGrid::MouseDown, this, &dlgSysLog::grdPage_MouseDown);
}

dlgSysLog::~dlgSysLog() {
  // Destroyed without being closed (the main window going away): the column settings must
  // not outlive the grid they edit.
  for (const QPointer<QDialog>& dlg : mGridSets) delete dlg.data();
}

// Only stores its values: Form_Load hands the grid type to PrepareGrid, and DeleteRows needs the
// table name.
void dlgSysLog::Init(qint32 lGridType) {
  mlngGridType = lGridType;
  mstrTableName = QStringLiteral("Sys_Log");
}

QString dlgSysLog::BuildLogQuery(qint32 dbType, qint32 n, const QDateTime& start,
                                 const QDateTime& end) {
  // ISO text whatever the locale: SQLite keeps dates as this text, and both engines read it.
  const QString q = dbType == 1 ? QStringLiteral("'") : QStringLiteral("#");
  // With dbType 1 and n = 500 this gives "Select Top 500 * From Sys_Log", the time range in quotes
  // and the newest first. The start is exclusive and the end inclusive.
  return QStringLiteral("Select Top ") + QString::number(n) + QStringLiteral(" * From Sys_Log") +
         QStringLiteral(" Where ") + QStringLiteral(" OccurTime> ") + q +
         vb::FormatDateTimeYMDHMS(start) + q + QStringLiteral(" And OccurTime<=") + q +
         vb::FormatDateTimeYMDHMS(end) + q + QStringLiteral("  Order By OccurTime Desc");
}

// Goes through a double, so "1e3" gives 1000 and "1.6" gives 2. "0.4" rounds to 0 and is refused.
// On refusal *n keeps its old value, and n may be null when only the test matters.
bool dlgSysLog::ParseRowLimit(const QString& text, qint32* n) {
  const QString t = vb::Trim(text);
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return false;
  const double rounded = std::nearbyint(v);
  // Checked before the cast, since converting a double outside the qint32 range is undefined.
  if (rounded < 1 || rounded > 2147483647.0) return false;
  if (n) *n = qint32(rounded);
  return true;
}

void dlgSysLog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Shown again while open (the command brings it to the front): no reload.
  if (!event->spontaneous() && !mbLoaded) {
    // Set before loading, so that another show event during the load (LoadList may open a message
    // box) does not start a second one.
    mbLoaded = true;
    Form_Load();
  }
}

void dlgSysLog::hideEvent(QHideEvent* event) {
  // Closed, by the close box, Exit or Escape (a minimised window is hidden spontaneously).
  if (!event->spontaneous() && mbLoaded) {
    Form_Unload();
    mbLoaded = false;
  }
  QDialog::hideEvent(event);
}

// The boxes and the grid are prepared first because LoadList, the last step, reads the one and
// fills the other. Icons and window position are not essential: an error there does not stop the
// list from loading.
void dlgSysLog::Form_Load() {
  ErrorTrap(kSysLogSource, QStringLiteral("Form_Load"), [&] {
    qint32 n = kSysLogDefaultRsCount;
    const QString stored = vb::CStr(mdlReg::GetSettingValue(kSysLogRsCountOption, kSysLogDefaultRsCount));
    if (!ParseRowLimit(stored, &n)) n = kSysLogDefaultRsCount;
    cmbRsCount->setEditText(QString::number(n));
    const QDate today = QDate::currentDate();
    // The last second of today, so that today's entries fall inside the inclusive end; the start
    // is midnight 30 days earlier.
    dtpEnd->setDateTime(QDateTime(today, QTime(23, 59, 59)));
    dtpStart->setDateTime(QDateTime(today.addDays(-30), QTime(0, 0, 0)));
    ResumeNext([&] { mdlSystem::InitToolBarIcons(tbrTop); });
    mdlGridEx::PrepareGrid(grdPage, mlngGridType, true, 0);
    ResumeNext([&] { mdlReg::RestoreFormPosition(this, false); });
    LoadList();
  });
}

void dlgSysLog::Form_Unload() {
  // An entry is null when its dialog was already closed, since these dialogs delete themselves on
  // closing.
  for (const QPointer<QDialog>& dlg : mGridSets)
    if (dlg) dlg->close();
  mGridSets.clear();
  ResumeNext([&] { mdlReg::SaveFormPosition(this); });
  qint32 n = 0;
  // Text that is no valid limit is not stored; the last good limit stays for the next opening.
  if (ParseRowLimit(cmbRsCount->currentText(), &n))
    ResumeNext([&] { mdlReg::SaveSettingValue(kSysLogRsCountOption, n); });
}

bool dlgSysLog::LoadList() {
  qint32 n = 0;
  if (!ParseRowLimit(cmbRsCount->currentText(), &n)) {
    MsgBox(QStringLiteral("显示条数必须是大于0的整数！"), vbExclamation);
    return false;
  }
  if (!gSys.DB) return false;
  const QString sql = BuildLogQuery(gSys.DB->DBType, n, dtpStart->dateTime(), dtpEnd->dateTime());
  if (!mdlGridEx::LoadGridBySQL(grdPage, gSys.DB.get(), sql)) {
    // An empty list would pass for "nothing logged in this range".
    MsgBox(QStringLiteral("系统日志读取失败！") + QStringLiteral("\r") + gSys.DB->LastError(), vbExclamation);
    return false;
  }
  return true;
}

// Returns true when the command must stop, with the user already told. Both rights items have to
// be granted: failing either one refuses.
bool dlgSysLog::ToolbarAdminRefused(bool forExport) {
  if (!mdlRights::IsNotValidOper(1249, 1) && !mdlRights::IsNotValidOper(1073, 4)) return false;
  MsgBox(SysLogAdminText(forExport
                             ? QStringLiteral("没有对该操作的权限，需要具备管理员权限，才能导出日志，请联系管理员为您开通权限！")
                             : QStringLiteral("没有对该操作的权限，需要具备管理员权限才能删除日志，请联系管理员为您开通权限！")),
         vbExclamation);
  return true;
}

// The same rule for the menu's delete command, but item 1073 is asked with 1 here and with 4 for
// the toolbar.
bool dlgSysLog::MenuDeleteRefused() {
  if (!mdlRights::IsNotValidOper(1073, 1) && !mdlRights::IsNotValidOper(1249, 1)) return false;
  MsgBox(SysLogAdminText(
             QStringLiteral("没有对该操作的权限，需要具备管理员权限才能删除日志，请联系管理员为您开通权限！")),
         vbExclamation);
  return true;
}

void dlgSysLog::DeleteRows() {
  if (!gSys.DB) return;
  // Asks for no rights itself; the callers test them before they come here.
  mdlGridEx::GridDelFromDB(grdPage, gSys.DB.get(), mstrTableName);
}

void dlgSysLog::ExportRows() { sysdlgexport::ExportGridCsv(grdPage, windowTitle()); }

void dlgSysLog::tbrTop_ButtonClick(const QString& strKey) {
  ErrorTrap(kSysLogSource, QStringLiteral("tbrTop_ButtonClick"), [&] {
    const QString key = strKey.toLower();
    if (key == QLatin1String("refresh")) {
      LoadList();
    } else if (key == QLatin1String("delete")) {
      if (!ToolbarAdminRefused(false)) DeleteRows();
    } else if (key == QLatin1String("excel") || key == QLatin1String("export")) {
      if (!ToolbarAdminRefused(true)) ExportRows();
    } else if (key == QLatin1String("exit")) {
      close();
    }
  }, strKey);
}

void dlgSysLog::CmdBars_Execute(int id) {
  ErrorTrap(kSysLogSource, QStringLiteral("CmdBars_Execute"), [&] {
    switch (id) {
      case 1:
        if (!MenuDeleteRefused()) DeleteRows();
        break;
      case 2:
        ExportRows();
        break;
      case 3: {
        // The main window owns the settings dialog; this window stands in when there is none.
        QWidget* owner = frmMain::Widget() ? frmMain::Widget() : this;
        auto* dlg = new dlgGridSet(owner);
        // Drops the pointers of dialogs closed since the last call, so the list does not grow with
        // dead entries.
        mGridSets.removeAll(nullptr);
        mGridSets << dlg;
        dlg->setAttribute(Qt::WA_DeleteOnClose);
        dlg->Init(grdPage, mlngGridType, 0, nullptr);
        dlg->show();
        break;
      }
      default:
        break;
    }
  }, QString::number(id));
}

void dlgSysLog::grdPage_MouseDown(int button, int /*shift*/, double /*x*/, double /*y*/) {
  // Button 2 is the right button. popup returns at once, and the choice arrives later in
  // CmdBars_Execute.
  if (button == 2) CmdBars->popup(QCursor::pos());
}
