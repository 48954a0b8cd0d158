#include "system/mdlConnect.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <memory>

#include "system/dlgInputDB.h"
#include "common/ErrorTrap.h"
#include "common/Paths.h"
#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/ui/ModalSeam.h"
#include "system/MainLink.h"
#include "system/ProgressScope.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/clsIniFile.h"
#include "system/mdlBackup.h"
#include "system/mdlFile.h"

namespace {

const QString kConnectSource = QStringLiteral("mdlSystem");

mdlSystem::LoginDBDialogFn& RegisteredLoginDBDialog() {
  static mdlSystem::LoginDBDialogFn dialog;
  return dialog;
}

mdlSystem::WzdFileDialogFn& RegisteredWzdFileDialog() {
  static mdlSystem::WzdFileDialogFn dialog;
  return dialog;
}

// Hides the progress display and gives the normal mouse pointer back.
void ConnectFinishUi() {
  frmMain::SetProgressOff(QString());
  while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

DataLink& ManagerLink() {
  if (!gSys.DBMng) gSys.DBMng = std::make_shared<DataLink>();
  return *gSys.DBMng;
}

// The run-time error trap of ShowWzdFile and ConnectDBMng: the description is shown (warning)
// and written to the error log; the program's end passes through.
template <class F>
bool RunConnectStep(const QString& procedure, F&& body) {
  bool result = false;
  CaughtError err;
  if (TryRun([&] { result = std::forward<F>(body)(); }, &err)) return result;
  MsgBox(err.description, vbExclamation);
  LogTrappedError(kConnectSource, procedure, QString(), err.number, err.description);
  ConnectFinishUi();
  return false;
}

// Steps 4 and 5: the manager connection is checked, then the data-file manager window chooses
// the data file and logs the user in.
bool OpenThroughManagerWindow() {
  DataLink& mng = ManagerLink();
  if (!mng.Open()) {
    MsgBox(QStringLiteral("数据库可能处于装载状态中,请先删除") + mng.DBName +
               QStringLiteral("再重新创建项目库！") + QStringLiteral("\n") + mng.LastError(),
           vbExclamation);
    EndProgram(0);
  }
  const mdlSystem::WzdFileDialogFn& window = RegisteredWzdFileDialog();
  if (!window) {
    // Nothing else can choose the data file: say so rather than end without a word.
    MsgBox(QStringLiteral("帐套管理窗口不可用，无法选择要打开的帐套，程序将退出！") +
               QStringLiteral("\n\n") +
               QStringLiteral("如需以单机版运行，请将 SysInfo.ini 中 [DBSet] 的 DBType 设为 0。"),
           vbCritical);
    EndProgram(0);
  }
  if (window() == 2) return frmMain::OpenFile(0);
  EndProgram(0);
}

// Step 3: the stand-alone manager file.
bool ConnectStandAlone(bool bShowDialog) {
  const QString work = mdlSystem::DBMngWorkFile();
  if (!QFileInfo::exists(work)) {
    // The working copy is made once; afterwards it holds the user's own list of data files
    // (never replaced: a copy started at the same moment may have made it and opened it).
    mdlFile::CopyNewFile(mdlSystem::DBMngShippedFile(), work);
  }
  if (!QFileInfo::exists(work)) {
    MsgBox(work + QStringLiteral(" 文件丢失，请修复或重新安装！"), vbCritical);
    return false;
  }
  QFile::setPermissions(
      work, QFile::permissions(work) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  DataLink& mng = ManagerLink();
  mng.DBType = 0;
  mng.DBSource = work;
  const bool opened = mng.Open();

  if (!bShowDialog) {
    // The default data file does not need the manager, so the start goes on; but a manager
    // file that cannot be read is said at once rather than when the list is next needed.
    if (!opened) {
      LogTrappedError(kConnectSource, QStringLiteral("ShowWzdFile"), work, 0, mng.LastError());
      MsgBox(QStringLiteral("打开系统文件失败,请确认是否安装好！") + QStringLiteral("\n") +
                 mng.LastError(),
             vbExclamation);
    }
    return frmMain::OpenFile(0);
  }
  if (!mng.Open()) {
    MsgBox(QStringLiteral("打开系统文件失败,请确认是否安装好！"), vbExclamation);
    EndProgram(0);
  }
  return OpenThroughManagerWindow();
}

// Step 2.5: the manager database is missing on the server and is created from the creation
// file. False when the user cancels the name; ends the program where the user gives up.
bool CreateServerManagerDB(QString creationFile) {
  DataLink& mng = ManagerLink();
  if (MsgBox(QStringLiteral("已经连接上远程PostgreSQL服务器，但是未创建项目库,单击确定创建项目库!"),
             vbOKCancel | vbQuestion) != vbOK)
    EndProgram(0);
  if (!QFileInfo::exists(creationFile))
    creationFile = mdlFile::ShowOpenDialog(QString(), QStringLiteral("mdf"));
  if (creationFile.isEmpty() || !QFileInfo::exists(creationFile)) EndProgram(0);

  dlgInputDB input(frmMain::Widget());
  input.Init(QStringLiteral("创建项目库"), gSys.DBProj, QString());
  ShowModal(&input);
  if (input.Modal != 1) return false;
  const QString code = input.mstrCode;
  mng.DBName = code;
  // Start-up reads the manager database's name from "SysInfo.ini" [DBSet], so that is where
  // the new name is kept.
  gSys.DBProj = code;
  if (gSysIni) gSysIni->WriteString(QStringLiteral("DBSet"), QStringLiteral("DBProj"), code);
  const QString failure = mdlSystem::DBRestoreDatabase(creationFile, code, QString(), 1, true);
  if (failure.isEmpty()) {
    MsgBox(QStringLiteral("已经成功创建项目库！"), vbInformation);
  } else {
    MsgBox(QStringLiteral("创建项目库出现错误，请联系系统管理员！") + failure, vbExclamation);
    EndProgram(0);
  }
  return true;
}

bool ShowWzdFileBody(bool bShowDialog) {
  ProgressScope progress(QStringLiteral("正在连接数据库，请稍候..."));
  DataLink& mng = ManagerLink();
  if (gSys.DBType != 1) return ConnectStandAlone(bShowDialog);

  // The server (PostgreSQL) makes the manager database from the program's script.
  const QString creationFile = SysDataFile(QStringLiteral("pg/dbmng.sql"));
  if (gSys.RunInfo == 1) gSys.DBProj = QStringLiteral("qx_dbmng");
  mng.DBType = 1;
  progress.Restart(QStringLiteral("正在连接远程数据库，请稍后！"), 0);
  if (gSys.ShowDebug == 1)
    mdlFile::WriteErrorLog(kConnectSource, QStringLiteral("ShowWzdFile"), QString(),
                           QStringLiteral("开始连接 ConnectDBMng"));
  bool connected = mdlSystem::ConnectDBMng(false);
  if (!connected) {
    mng.DBName = gSys.DBProj;
    connected = mdlSystem::ConnectDBMng(true);
  }
  if (!connected) {
    MsgBox(QStringLiteral("连接服务器错误，请确定PostgreSQL服务器是否开启以及网络连接是否正确!") +
               QStringLiteral("\n\n") + QStringLiteral("错误信息：") + mng.LastError(),
           vbExclamation);
    const int answer = MsgBox(
        QStringLiteral(
            "系统可以自动切换到单机版模式下运行,您是否愿意将本次运行自动切换到单机版模式下运行? ") +
            QStringLiteral("\n\n") +
            QStringLiteral("如果您想永久转化为单机版模式，可以在【工具】-【系统选项】-"
                           "【版本设置】里面重新设置成为单机版！") +
            QStringLiteral("\n\n") + QStringLiteral("单击是自动转为单机版，单击否将退出程序"),
        vbYesNo | vbQuestion);
    if (answer != vbYes) EndProgram(0);
    // For this run only: "SysInfo.ini" keeps the server mode.
    gSys.DBType = 0;
    return ConnectStandAlone(bShowDialog);
  }

  mng.DBName = gSys.DBProj;
  if (!mng.IsExistDB(gSys.DBProj)) {
    if (!CreateServerManagerDB(creationFile)) return false;
  }
  mng.Open();
  return OpenThroughManagerWindow();
}

}  // namespace

namespace mdlSystem {

void SetLoginDBDialog(LoginDBDialogFn dialog) { RegisteredLoginDBDialog() = std::move(dialog); }
void SetWzdFileDialog(WzdFileDialogFn dialog) { RegisteredWzdFileDialog() = std::move(dialog); }

QString DBMngShippedFile() { return SysDataFile(QStringLiteral("dbmng.sys")); }

QString DBMngWorkFile() {
  if (gSys.RunInfo == 1) return SysDataFile(QStringLiteral("dbmngtest.sys"));
  return PathJoin({gSet.DftPathWork, QStringLiteral("Data"), QStringLiteral("dbmng.sys")});
}

QString DataFilePath(const QString& dbSource) {
  if (dbSource.isEmpty() || dbSource.contains(QLatin1Char('/')) ||
      dbSource.contains(QLatin1Char('\\')))
    return dbSource;
  if (gSys.RunInfo == 1) return SysDataFile(dbSource);
  return PathJoin(gSet.DftPathWork, dbSource);
}

bool ShowWzdFile(bool bShowDialog) {
  const bool result =
      RunConnectStep(QStringLiteral("ShowWzdFile"), [&] { return ShowWzdFileBody(bShowDialog); });
  ConnectFinishUi();
  return result;
}

bool ConnectDBMng(bool bShowDialog) {
  const bool result = RunConnectStep(QStringLiteral("ConnectDBMng"), [&] {
    DataLink& mng = ManagerLink();
    if (gSys.FirstRun == 1)
      MsgBox(QStringLiteral("系统检测到这是第一次运行本程序，需要完成一些基本的设置！"),
             vbInformation);
    if (bShowDialog || gSys.FirstRun == 1) {
      const LoginDBDialogFn& dialog = RegisteredLoginDBDialog();
      const LoginDBAnswer answer = dialog ? dialog(mng) : LoginDBAnswer{};
      if (answer.Modal != 1) return false;
      mng.DBSource = vb::Trim(answer.txtServer);
      mng.DBUser = vb::Trim(answer.txtUserName);
      mng.DBPwd = vb::Trim(answer.txtPwd);
      mng.DBName = QStringLiteral("master");
      gSys.DBPwd = mng.DBPwd;
      gSys.DBUser = mng.DBUser;
      gSys.DBSource = mng.DBSource;
    } else {
      mng.DBSource = gSys.DBSource;
      mng.DBUser = gSys.DBUser;
      mng.DBPwd = gSys.DBPwd;
    }
    return mng.Open();
  });
  ConnectFinishUi();
  return result;
}

std::shared_ptr<DataLink> DataFileLink(const QString& dbSource) {
  auto link = std::make_shared<DataLink>();
  link->DBType = gSys.DBType;
  link->DBSource = gSys.DBType == 0 ? DataFilePath(dbSource) : dbSource;
  link->DBName = gSys.DBName;
  link->DBUser = gSys.DBUser;
  link->DBPwd = link->DBType != 0 ? gSys.DBPwd : QString::fromLatin1(kDataFilePwd);
  return link;
}

bool DBAdoConnect(SysContext& sys, int reserved, const std::shared_ptr<DataLink>& openedAhead) {
  Q_UNUSED(reserved);
  bool connected = false;
  ErrorTrap(kConnectSource, QStringLiteral("DBAdoConnect"), [&] {
    auto link = DataFileLink(gSys.DBSource);
    if (openedAhead && openedAhead->IsOpenAs(*link)) {
      sys.DB = openedAhead;
      connected = true;
      return;
    }
    sys.DB = link;
    connected = link->Open();
    if (!connected && link->DBType == 0) {
      MsgBox(QStringLiteral("连接失败！") + link->LastError());
      link->Close();
      sys.DB.reset();
    }
  });
  return connected;
}

void TestServerConnection(const QString& strServer, const QString& strUser, const QString& strPwd,
                          const QString& strDBName, const QString& strSuccess) {
  // A connection of its own, apart from every one in use.
  auto link = std::make_unique<DataLink>();
  link->DBType = 1;
  link->DBPwd = strPwd;
  link->DBUser = vb::Trim(strUser);
  link->DBSource = strServer;
  link->DBName = QStringLiteral("master");
  bool opened = false;
  ResumeNext([&] { opened = link->Open(); });
  if (!opened) {
    ResumeNext([&] {
      MsgBox(QStringLiteral("连接服务器错误，请确定PostgreSQL服务器是否开启以及网络连接是否正确!错误信息：") +
                 link->LastError(),
             vbExclamation);
    });
  } else {
    ResumeNext([&] {
      if (link->IsExistDB(vb::Trim(strDBName)))
        MsgBox(strSuccess, vbInformation);
      else
        MsgBox(QStringLiteral("连接服务器成功，但是数据库") + strDBName +
                   QStringLiteral("并不存在，建议先创建数据库！"),
               vbInformation);
    });
  }
  ResumeNext([&] { link->Close(); });
}

}  // namespace mdlSystem
