// Opening a data file and the user's login: the main window's OpenFile, the login rows of the
// operation log, and logging in again.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <functional>
#include <future>

#include "app/frmAbout.h"
#include "app/frmLogin.h"
#include "app/frmMain.h"
#include "app/mdlUpgrade.h"
#include "common/AppInfo.h"
#include "common/ErrorTrap.h"
#include "common/Paths.h"
#include "bills/mdlJxc.h"
#include "common/Vb.h"
#include "grid/mdlColor.h"
#include "grid/mdlGridEx.h"
#include "lists/mdlAutoCalc.h"
#include "lists/mdlCmbList.h"
#include "lists/mdlDict.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/ModalSeam.h"
#include "records/frmDocument.h"
#include "rights/mdlRights.h"
#include "system/SoftParm.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlConnect.h"
#include "system/mdlDbUtil.h"
#include "system/mdlFile.h"
#include "system/mdlLogin.h"
#include "system/mdlParm.h"
#include "system/mdlSystemLayout.h"

namespace {

// Modules that open no record window.
bool OpenFileHasNoRecordWindow(qint32 softId) {
  switch (softId) {
    case 21: case 22: case 23: case 24: case 26: case 27: case 28: case 29: case 32:
    case 94: case 95: case 98: case 99: case 104:
      return true;
    default:
      return false;
  }
}

// The stand-alone data file of this installation: the executable's name and "Data.sys" in the
// work folder, or, when the program runs from a sub-folder (RunInfo 1), in the data folder
// beside the template, so that the template itself is never written to.
QString OpenFileDefaultDataFile() {
  const QString name = AppInfo::ExeName() + QStringLiteral("Data.sys");
  if (gSys.RunInfo == 1) return SysDataFile(name);
  return PathJoin(gSet.DftPathWork, name);
}

// The default data file being made (where missing) and opened ahead on a worker thread; no
// link where that failed.
std::future<std::shared_ptr<DataLink>>& dataFileOpenedAhead() {
  static std::future<std::shared_ptr<DataLink>> opened;
  return opened;
}

std::shared_ptr<DataLink> waitForDataFileOpenedAhead() {
  return dataFileOpenedAhead().valid() ? dataFileOpenedAhead().get() : nullptr;
}

QString OpenFileDateLiteral(const QDateTime& t) {
  const QString q = gSys.DBType == 1 ? QStringLiteral("'") : QStringLiteral("#");
  return q + vb::FormatDateTimeYMDHMS(t) + q;
}

QString OpenFileNumber(bool flag) { return flag ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

bool frmMainWindow::OpenFile(int lngSoftID) {
  // 1.
  if (lngSoftID == 0) lngSoftID = gSoftID;
  // 2. One record window per module when the program runs from a sub-folder.
  if (gSys.RunInfo == 1) {
    if (QWidget* doc = GetActiveDocEx(lngSoftID, 0, 0)) {
      bringToFront(doc);
      return false;
    }
  }
  // 3. Stand-alone: the data file and the first login.
  // The first open after a login finds that login's row written by the login dialog.
  const bool firstOpen = !loggedIn_;
  if (gSys.DBType == 0) {
    if (!loggedIn_) {
      if (!connectStandAlone()) return false;
      askLogin(true);
      loggedIn_ = true;
    } else if (!gSys.DB || !gSys.DB->IsOpen()) {
      // The file was closed meanwhile (compaction, restore): the same user goes on with it.
      if (!mdlSystem::DBAdoConnect(gSys, 0)) return false;
    }
  } else if (!gSys.DB || !gSys.DB->IsOpen()) {
    // The data-file manager connects the server database before it calls here.
    return false;
  }
  // 4. What the login needs.
  loadLoginCaches();
  if (!checkStructureAtLogin()) return false;
  // 5.
  loggedIn_ = true;
  // 6 to 8. Status bar and caption.
  writeDataSourcePanels();
  setWindowTitle(AppTitle() + gSys.DBCaption);
  panels_[4]->setText(QStringLiteral("当前用户：") + gSys.UserName);
  // 9 to 11. Modules without a record window go straight on; a module number that is still 0
  // (no module set at start-up) cannot go on. Otherwise the module's record window is opened;
  // one open already comes to the front as it is, since the commands of the main window's bars
  // go to the window in front: the module asked for is the one the next 增加 works on.
  if (!OpenFileHasNoRecordWindow(lngSoftID)) {
    if (lngSoftID == 0) EndProgram(0);
    if (QWidget* open = GetActiveDocEx(lngSoftID, 0, 0)) {
      bringToFront(open);
    } else {
      auto* doc = new frmDocument;
      doc->SetSoftID(lngSoftID);
      doc->Init(lngSoftID, nullptr);
      AddChildWindow(doc);
    }
  }
  // 12.
  ResumeNext([this, firstOpen] { writeLoginRow(firstOpen); });
  if (!timUpdate->isActive()) timUpdate->start();
  UpdateCommandStates();
  return true;
}

void frmMainWindow::bringToFront(QWidget* doc) {
  if (qobject_cast<QMdiSubWindow*>(doc->parentWidget())) {
    ShowChildWindow(doc);
  } else {
    doc->raise();
    doc->activateWindow();
  }
}

void frmMainWindow::OpenDefaultDataFileAhead() {
  if (gSys.DBType != 0 || dataFileOpenedAhead().valid()) return;
  const QString file = OpenFileDefaultDataFile();
  const bool make = !QFileInfo::exists(file);
  const QString templ = SysDataFile(QStringLiteral("tmpqx.sys"));
  // Made here, on the thread that reads the settings, and only opened on the worker.
  std::shared_ptr<DataLink> link = mdlSystem::DataFileLink(file);
  // Reports nothing: where it fails, connectStandAlone makes or opens the file itself and says
  // why.
  auto work = [file, templ, make, link]() -> std::shared_ptr<DataLink> {
    // Set up under a part name of its own before it takes its name: a start cut short leaves
    // no file that was not set up, and where a copy started at the same moment made the file
    // first, this one opens that.
    if (make && !mdlFile::CopyNewFile(templ, file, [](const QString& part) {
          QString error;
          return mdlSystem::InitMtlFile(part, &error);
        }))
      return nullptr;
    if (!link->Open()) return nullptr;
    return link;
  };
  dataFileOpenedAhead() = std::async(std::launch::async, std::move(work));
}

bool frmMainWindow::connectStandAlone() {
  gSys.DBPwd.clear();
  gSys.DBSource = OpenFileDefaultDataFile();
  const std::shared_ptr<DataLink> openedAhead = waitForDataFileOpenedAhead();
  if (!QFileInfo::exists(gSys.DBSource)) {
    // A first start: the data file is made from the template. (Setting it up before it takes
    // its name reads the file's schema once more than opening it alone would; a start cut
    // short between the name and the set-up would leave a file never set up.)
    const QString templ = SysDataFile(QStringLiteral("tmpqx.sys"));
    QString error;
    const bool made = mdlFile::CopyNewFile(
        templ, gSys.DBSource,
        [](const QString& part) {
          // A set-up that fails is reported by it; the file is still the template's copy.
          mdlSystem::DBInitMtl(part, QStringLiteral("postgres"), QString());
          return true;
        },
        &error);
    if (!made) {
      // Nothing to connect to: the user is told why, once, and no connection is tried.
      LogTrappedError(QStringLiteral("frmMain"), QStringLiteral("OpenFile"), templ, 0,
                      QStringLiteral("template not copied to ") + gSys.DBSource + QStringLiteral(": ") + error);
      MsgBox(QStringLiteral("创建数据文件失败！") + QStringLiteral("\n") + error, vbExclamation);
      return false;
    }
  }
  // A connection that fails is told by DBAdoConnect; the program then stays without a data
  // file and without a user (the login command tries again).
  return mdlSystem::DBAdoConnect(gSys, 0, openedAhead);
}

// The login dialog over the main window; with its confirmation the user becomes the current
// one. A first connection cannot go on without a user: cancelling it ends the program.
bool frmMainWindow::askLogin(bool endWhenCancelled) {
  frmLogin dlg(this);
  ShowModal(&dlg);
  // The window's navigation pane, menus and toolbar, when the start-up left them for after
  // the login.
  CompleteWindow();
  if (dlg.Modal != 1) {
    if (endWhenCancelled) EndProgram(0);
    return false;
  }
  gSys.UserName = dlg.mstrUserName;
  gSys.UserPwd = dlg.mstrUserPwd;
  gSys.UserID = vb::CLng(QVariant(vb::Val(dlg.mlngLoginID)));
  return true;
}

// A data file (or configuration file) made by an earlier build is offered the upgrade before
// any window opens: an administrator is asked as command 1193 asks, with its backup; any other
// user is told that the structure is old and goes on with the file as it is. A file of a later
// build than this program is not opened.
bool frmMainWindow::checkStructureAtLogin() {
  const mdlUpgrade::State state = mdlUpgrade::CompareAtLogin();
  if (state == mdlUpgrade::State::Newer) {
    MsgBox(QStringLiteral("数据库的版本比本程序新，请使用新版本的程序打开！"), vbExclamation);
    if (gSys.DB) gSys.DB->Close();
    loggedIn_ = false;
    return false;
  }
  if (state != mdlUpgrade::State::Older) return true;
  if (!mdlRights::AdminCheck()) {
    MsgBox(QStringLiteral("检测到数据库结构过旧，可能需要升级,请联系开发商升级数据库！"), vbExclamation);
    return true;
  }
  // What the login read from the older file is read again from the upgraded one.
  if (upgradeDatabase()) loadLoginCaches();
  return true;
}

void frmMainWindow::loadLoginCaches() {
  // Drop-down lists read from the file opened before must not show in this one.
  ResumeNext([] { mdlGridEx::ResetGridComboLists(); });
  // The data file's version, its lookup lists, unit conversions, currencies and parameters.
  ResumeNext([] { mdlSystem::InitSysComboList(gSys.DB.get()); });
  // The user's rights.
  ResumeNext([] { mdlRights::LoadUserPermission(0); });
  // The colour and size groups of the goods.
  ResumeNext([] {
    mdlJxc::InitColorSizeDic(QStringLiteral("Color"), mdlJxc::ColorGroupDict(), mdlJxc::ColorGroupList());
  });
  ResumeNext([] { mdlJxc::InitColorSizeDic(QStringLiteral("Size"), SizeGroupDict, mdlJxc::SizeGroupList()); });
  // The grids' state colours: the settings dialog shows and writes back these values, so they
  // must be the data file's before it can open.
  ResumeNext([] { mdlColor::InitGridColorDispFromDB(); });
  // The member discount types.
  ResumeNext([] { mdlSystem::InitYHType(); });
  // The user's group and department.
  ResumeNext([] { mdlSystem::InitCurUserInfo(gSys.UserName); });
  // Staff ages and years of service, at most once a day per data file.
  ResumeNext([] { mdlSystem::ProcAutoCalc(QStringLiteral("RS_Employee"), false); });
}

void frmMainWindow::writeDataSourcePanels() {
  DataLink* db = gSys.DB.get();
  if (!db) return;
  if (db->DBType == 0) {
    panels_[2]->setText(QStringLiteral("单机版"));
    panels_[3]->setText(db->DBSource);
  } else {
    panels_[2]->setText(QStringLiteral("网络版"));
    panels_[3]->setText(QStringLiteral("数据库服务器:") + db->DBSource + QStringLiteral("数据库:") +
                        db->DBName);
  }
}

// ---- the operation log ----------------------------------------------------------------------

bool frmMainWindow::writeOperationLogRow(const QString& billCode, const QString& operation,
                                         const QString& action, bool force) {
  if (!force && gSet.AutoLog != 1) return false;
  DataLink* db = gSys.DB.get();
  if (!db) return false;
  const QDateTime now = QDateTime::currentDateTime();
  const bool isLogin = action == QLatin1String("Login") || action == QStringLiteral("登陆");
  const bool isLogout = action == QLatin1String("LoginOut") || action == QStringLiteral("退出");
  QString columns = QStringLiteral(
      "BillCode, Operation, Action, LoginUserName, ComputerName, ComputerIP, ComputerUser, "
      "OccurTime, TJYear, TJMonth, FlagL, FlagO");
  QString values = SqlStr(billCode) + QStringLiteral(", ") + SqlStr(operation) +
                   QStringLiteral(", ") + SqlStr(action) + QStringLiteral(", ") +
                   SqlStr(gSys.UserName) + QStringLiteral(", ") + SqlStr(gSys.ComputerName) +
                   QStringLiteral(", ") + SqlStr(gSys.ComputerIP) + QStringLiteral(", ") +
                   SqlStr(gSys.ComputerUser) + QStringLiteral(", ") + OpenFileDateLiteral(now) +
                   QStringLiteral(", ") + QString::number(now.date().year()) +
                   QStringLiteral(", ") + QString::number(now.date().month()) +
                   QStringLiteral(", ") + OpenFileNumber(isLogin) + QStringLiteral(", ") +
                   OpenFileNumber(!isLogout);
  // A login row is an active login until this run ends it, so that other computers' watchdogs
  // see it.
  if (isLogin) {
    columns += QStringLiteral(", Resultion");
    values += QStringLiteral(", '1'");
  }
  const QString sql = QStringLiteral("Insert Into Sys_Log (") + columns +
                      QStringLiteral(") Values (") + values + QStringLiteral(")");
  if (db->Execute(sql, 600)) return true;
  LogTrappedError(QStringLiteral("frmMain"), QStringLiteral("AddLogInfoEx"), sql, 0,
                  db->LastError());
  return false;
}

// A login row of the current user for this run. At the first open after a login the row is
// usually there already (the login dialog writes it, marked active), and that login is one
// row; every later open writes one more.
void frmMainWindow::writeLoginRow(bool firstOpen) {
  if (gSet.AutoLog != 1) return;
  if (!firstOpen) {
    writeOperationLogRow(gSys.StartTime, QStringLiteral("登陆"), QStringLiteral("Login"), false);
    return;
  }
  DataLink* db = gSys.DB.get();
  if (!db) return;
  const QString sql = QStringLiteral("Select ID From Sys_Log Where BillCode='") +
                      SqlEsc(gSys.StartTime) +
                      QStringLiteral("' And Action='Login' And ComputerName='") +
                      SqlEsc(gSys.ComputerName) + QStringLiteral("' And LoginUserName='") +
                      SqlEsc(gSys.UserName) + QStringLiteral("'");
  RecordsetPtr rs = db->OpenRs(sql, 2, 3, 3, 300);
  if (rs && rs->RecordCount() > 0) return;
  writeOperationLogRow(gSys.StartTime, QStringLiteral("登陆"), QStringLiteral("Login"), false);
}

// ---- logging in again ---------------------------------------------------------------------

void frmMainWindow::logInAgain() {
  if (!ActiveChild()) {
    if (gSys.DBType == 0) {
      // Stand-alone: the data file is connected again and the login dialog asks.
      loggedIn_ = false;
      OpenFile(0);
      return;
    }
    // Server mode: the connection stays; the login dialog asks before anything changes.
    if (!gSys.DB || !askLogin(false)) return;
    OpenFile(0);
    return;
  }
  frmLogin dlg(this);
  ShowModal(&dlg);
  if (dlg.Modal != 1) return;
  mdlSystem::SetLoginResult(gSys.UserName, 0);
  gSys.UserName = dlg.mstrUserName;
  gSys.UserPwd = dlg.mstrUserPwd;
  gSys.UserID = vb::CLng(QVariant(vb::Val(dlg.mlngLoginID)));
  ResumeNext([] { mdlRights::LoadUserPermission(0); });
  ResumeNext([] {
    mdlRights::InitUserRptPerm(mdlRights::GetGroupPermMsgID(gSoft.TableGroup), gSys.UserID);
  });
  panels_[4]->setText(QStringLiteral("当前用户：") + gSys.UserName);
}
