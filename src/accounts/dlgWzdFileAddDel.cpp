// Creating, importing and deleting data files from the data-file manager window.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include "system/dlgInputDB.h"
#include "accounts/dlgWzdFile.h"
#include "common/AppInfo.h"
#include "common/ErrorTrap.h"
#include "common/Paths.h"
#include "common/Vb.h"
#include "platform/os/mdlMachine.h"
#include "grid/mdlGridEx.h"
#include "grid/mdlGridRows.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/SqlTok.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/WaitCursor.h"
#include "rights/mdlRights.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "accounts/dlgBackRestore.h"
#include "system/mdlBackup.h"
#include "system/mdlConnect.h"
#include "system/mdlFile.h"
#include "system/mdlSystemLayout.h"

namespace {

const QString kWzdAddDelSource = QStringLiteral("dlgWzdFile");

// Both stand-alone paths build the file name here and store the result as the row's DBSource. Code
// "abc" gives "abc.sys" inside gSet.DftPathWork.
QString WzdDataFilePath(const QString& code) {
  return mdlFile::JoinPath(gSet.DftPathWork, code) + QStringLiteral(".sys");
}

// The server part of a "host[:port]" source.
QString WzdServerHost(const QString& source) {
  // The last colon is the split point: "db1:5432" gives "db1" and plain "db1" comes back
  // unchanged. A colon in first position does not count, so the host part is never cut down to
  // nothing.
  const int colon = source.lastIndexOf(QLatin1Char(':'));
  return colon > 0 ? source.left(colon) : source;
}

// Copies a data file into place through a temporary name beside the target, so that no
// half-copied file ever carries the target's name.
bool WzdCopyIntoPlace(const QString& from, const QString& to) {
  // The work file sits in the target's own folder, so the final step is a rename there and not a
  // second copy.
  const QString work = to + QStringLiteral(".qxnew");
  // QFile::copy refuses to overwrite, so a work file left by an interrupted run would block this
  // copy.
  QFile::remove(work);
  QDir().mkpath(QFileInfo(to).absolutePath());
  if (!QFile::copy(from, work)) return false;
  // QFile::copy carries the source's permissions over. A read-only template would otherwise give a
  // data file that cannot be written.
  QFile::setPermissions(work, QFile::permissions(work) | QFileDevice::WriteOwner);
  // QFile::rename fails when the new name exists, so the target goes first. A file already at the
  // target is therefore lost: callers that must not overwrite have to test for it beforehand.
  QFile::remove(to);
  if (!QFile::rename(work, to)) {
    QFile::remove(work);
    return false;
  }
  return true;
}

}  // namespace

// A code becomes a file name and a server database name: only plain names are taken.
bool dlgWzdFile::AcceptCode(const QString& code) {
  // The refusal message is shown here, so callers simply return on false.
  if (IsPlainSqlName(code)) return true;
  MsgBox(QStringLiteral("帐套代号[") + code +
             QStringLiteral("]只能由字母、数字和下划线组成，且不能以数字开头！"),
         vbExclamation);
  return false;
}

// Looks the code up in DBList only; whether a file or database of that name exists is a separate
// question that callers ask themselves. A query that fails counts as no row.
bool dlgWzdFile::HasListRow(const QString& code) {
  RecordsetPtr rs = gSys.DBMng->OpenRs(QStringLiteral("Select * From DBList Where DBName=") +
                                       SqlStr(code));
  return rs && !rs->Eof();
}

// Builds a code from the program name and a running number. The counter is shared by both stages:
// the first moves it past codes found in DBList, the second goes on from there until no file or
// database has the name. With an empty list and no files, the first stage leaves n at 1 and the
// proposal ends in 1.
QString dlgWzdFile::ProposeCode(const QString& chosenFile) {
  const QString exe = AppInfo::ExeName();
  int n = 0;
  QString code;
  do {
    code = exe + QString::number(n++);
  } while (HasListRow(code));
  if (gSys.DBType != 1) {
    QString path;
    // The file chosen for import does not count as taken. When it already lies in the work folder
    // under a name reached here, the loop stops at it and the import can list it where it is.
    do {
      code = exe + QString::number(n++);
      path = WzdDataFilePath(code);
    } while (QFileInfo::exists(path) && path != chosenFile);
  } else {
    do {
      code = exe + QString::number(n++);
    } while (gSys.DBMng->IsExistDB(code));
  }
  return code;
}

// The server's work (restore, drop) runs only on the server's own machine.
bool dlgWzdFile::IsServerMachine(const QString& serverIP, bool lenientLocal) const {
  // These two addresses are accepted in either mode. gSys.ComputerIP is compared as text, so
  // serverIP has to be in the same form.
  if (serverIP == QLatin1String("127.0.0.1") || serverIP == gSys.ComputerIP) return true;
  // An empty address or "." counts as this machine only when the caller allows it: CreateOnServer
  // passes true, DeleteCurrent passes false, so dropping a database needs an explicit address
  // match.
  return lenientLocal && (serverIP.isEmpty() || serverIP == QLatin1String("."));
}

// Appends the row to the grid and to DBList. False (after saying so) when DBList refused it.
bool dlgWzdFile::AddListRow(const QString& code, const QString& name, const QString& source) {
  // Read once, so the row in DBList and the row in the grid show the same creation time.
  const QDateTime now = QDateTime::currentDateTime();
  const QString sql =
      QStringLiteral("Insert Into DBList (DBName, ChineseName, DBSource, CreateTime, IsDft) Values (") +
      SqlStr(code) + QStringLiteral(", ") + SqlStr(name) + QStringLiteral(", ") + SqlStr(source) +
      QStringLiteral(", ") + SqlStr(vb::FormatDateTimeYMDHMS(now)) + QStringLiteral(", 0)");
  // DBList is written before the grid, so a refused insert leaves the grid untouched. The false
  // result tells the caller to take away the file or database it has just made.
  if (!gSys.DBMng->Execute(sql)) {
    MsgBox(QStringLiteral("帐套") + code + QStringLiteral("未成功增加!错误原因:") +
               gSys.DBMng->LastError(),
           vbExclamation);
    return false;
  }
  const int row = mdlGridEx::NewGridRow(grdPage, true);
  grdPage->SetTextMatrix(row, grdPage->ColIndex("ChineseName"), name);
  grdPage->SetTextMatrix(row, grdPage->ColIndex("DBName"), code);
  grdPage->SetTextMatrix(row, grdPage->ColIndex("DBSource"), source);
  grdPage->SetTextMatrix(row, grdPage->ColIndex("CreateTime"), vb::FormatDateTimeYMDHMS(now));
  return true;
}

// Picks the template by server type, then dispatches: 4 deletes, 2 creates, other values do
// nothing. The template must exist only for creating. The loop at the end pops every override
// cursor still on the stack, including one left by a step that failed inside the trap.
void dlgWzdFile::ProcAddDelFile(int operation, int /*reserved*/) {
  mTemplate = SysDataFile(gSys.DBType == 1 ? QStringLiteral("pg/datafile.sql")
                                           : QStringLiteral("tmpqx.sys"));
  ErrorTrap(kWzdAddDelSource, QStringLiteral("ProcAddDelFile"), [&] {
    if (!gSys.DBMng) return;
    if (operation == 4) {
      DeleteCurrent();
      return;
    }
    if (operation != 2) return;
    if (!QFileInfo::exists(mTemplate)) {
      MsgBox(QStringLiteral("模板文件[") + mTemplate + QStringLiteral("]") +
                 QStringLiteral("不存在!请修复之后再运行！"),
             vbExclamation);
      return;
    }
    if (gSys.DBType == 1) CreateOnServer();
    else CreateStandAlone();
  });
  while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

// Asks for code and name, runs the checks that can refuse, and only then copies the template,
// prepares the new file and lists it. Every return before the copy leaves disk and DBList as they
// were.
void dlgWzdFile::CreateStandAlone() {
  dlgInputDB input;
  input.Init(QStringLiteral("新建") + mListTitle, ProposeCode(), QString());
  ShowModal(&input);
  if (input.Modal != 1) return;
  const QString code = input.mstrCode;
  const QString name = input.mstrName;
  if (code.isEmpty() || !AcceptCode(code)) return;
  const QString path = WzdDataFilePath(code);
  // This test protects an existing data file, because WzdCopyIntoPlace removes whatever it finds
  // at the target.
  if (QFileInfo::exists(path)) {
    MsgBox(QStringLiteral("帐套") + path + QStringLiteral(" 已经存在,请重新输入!"), vbExclamation);
    return;
  }
  // A row left from a file removed by hand would otherwise block the insert after the copy.
  if (HasListRow(code)) {
    MsgBox(QStringLiteral("帐套") + code + QStringLiteral(" 已经存在,请重新输入!"), vbExclamation);
    return;
  }
  if (!WzdCopyIntoPlace(mTemplate, path)) {
    MsgBox(QStringLiteral("帐套") + code + QStringLiteral("未成功增加!错误原因:") + path,
           vbExclamation);
    return;
  }
  // Runs on the finished copy before it is listed, so the row never points to a file that has not
  // been through this step.
  mdlSystem::DBInitMtl(path, QString(), QString());
  if (!AddListRow(code, name, path)) QFile::remove(path);
}

// Restores the template into a new database named after the code, then lists it. A database that
// already exists under that name is not restored over; the user may only add it to the list.
void dlgWzdFile::CreateOnServer() {
  // The port is cut off first, since GetHostIP is asked about a host and not about a "host:port"
  // source.
  const QString serverIP = mdlMachine::GetHostIP(WzdServerHost(gSys.DBSource)).trimmed();
  if (!IsServerMachine(serverIP, true)) {
    MsgBox(QStringLiteral("只能在安装SQL Server的机器上创建帐套，不能在客户端机器创建帐套！") +
               QStringLiteral("\r") + QStringLiteral("服务器IP [") + serverIP +
               QStringLiteral("],本机IP[") + gSys.ComputerIP +
               QStringLiteral("],请到服务器上去执行创建帐套操作！"),
           vbExclamation);
    return;
  }
  DataLink& mng = *gSys.DBMng;
  // Merely a suggestion for the input box. Whatever the user confirms goes through the checks
  // below, including the special name.
  QString proposal = ProposeCode();
  if (gSys.RunInfo == 1 && !mng.IsExistDB(QStringLiteral("qx_tmpdata")))
    proposal = QStringLiteral("qx_tmpdata");
  dlgInputDB input;
  input.Init(QStringLiteral("新建") + mListTitle, proposal, QString());
  ShowModal(&input);
  if (input.Modal != 1) return;
  const QString code = input.mstrCode;
  const QString name = input.mstrName;
  if (code.isEmpty() || !AcceptCode(code)) return;
  if (HasListRow(code)) {
    MsgBox(QStringLiteral("帐套") + code + QStringLiteral(" 已经存在,请重新输入!"), vbExclamation);
    return;
  }
  // Reached only for a code without a DBList row, so the database exists but is not listed. If the
  // insert fails here, the database must stay: it was there before this call.
  if (mng.IsExistDB(code)) {
    if (MsgBox(QStringLiteral("数据库中已经存在帐套[") + code +
                   QStringLiteral("],是否添加到帐套列表！"),
               vbYesNo | vbQuestion) == vbYes)
      AddListRow(code, name, mng.DBSource);
    return;
  }
  QString failure;
  {
    // The inner block ends the wait cursor before a message box opens.
    WaitCursor wait;
    // An empty string means success; otherwise the text is the reason shown to the user.
    failure = mdlSystem::DBRestoreDatabase(mTemplate, code, QString(), 1, false);
  }
  if (!failure.isEmpty()) {
    MsgBox(QStringLiteral("帐套") + code + QStringLiteral("未成功增加!错误原因:") + failure,
           vbInformation);
    return;
  }
  MsgBox(QStringLiteral("帐套") + code + QStringLiteral("增加成功"), vbInformation);
  mdlSystem::DBInitMtl(mng.DBSource, mng.DBUser, code);
  // A database without its row would be lost to the list: take it away again.
  if (!AddListRow(code, name, mng.DBSource))
    mng.Execute(QStringLiteral("Drop Database ") + sqltok::QuoteName(code));
}

// Runs outside ErrorTrap. The stand-alone branch catches errors from its own copy-and-list step.
void dlgWzdFile::ProcImportDB() {
  if (!gSys.DBMng) return;
  if (gSys.DBType == 1) ImportOnServer();
  else ImportStandAlone();
}

// Probes the chosen file first, then copies it into the work folder under a proposed code and
// lists it with an empty ChineseName. The user is not asked for a code or a name.
void dlgWzdFile::ImportStandAlone() {
  const QString chosen = mdlFile::ShowOpenDialog(QString(), QStringLiteral("sys"));
  if (chosen.isEmpty()) return;
  {
    // The file must open as a data file and hold a readable Sys_DBInfo.
    DataLink test;
    // A separate link is used for the probe, so gSys.DB and the open data file are not disturbed.
    // It goes out of scope with this block, before the file is copied.
    test.DBType = 0;
    test.DBSource = chosen;
    test.DBPwd = QString::fromLatin1(mdlSystem::kDataFilePwd);
    test.DBUser = gSys.DBUser;
    // The isFile test comes first, so Open is not tried on a path that is missing or is a folder.
    if (!QFileInfo(chosen).isFile() || !test.Open()) {
      MsgBox(QStringLiteral("数据库 不是一个有效的数据库！请检查后再导入！"), vbExclamation);
      return;
    }
    // Only a failed query refuses the file; a Sys_DBInfo without rows passes.
    RecordsetPtr rs = test.OpenRs(QStringLiteral("Select * From Sys_DBInfo"));
    if (!rs) {
      MsgBox(QStringLiteral("数据库 不是") + QStringLiteral("启序软件") +
                 QStringLiteral("系列的数据库！请检查后再导入！"),
             vbExclamation);
      return;
    }
  }
  CaughtError err;
  // A true result ends the method quietly. That includes the duplicate-row refusal inside, which
  // has shown its own message and returns normally.
  if (TryRun(
          [&] {
            // The absolute form is needed because ProposeCode and the test below compare paths as
            // text.
            const QString chosenPath = QFileInfo(chosen).absoluteFilePath();
            const QString code = ProposeCode(chosenPath);
            const QString path = WzdDataFilePath(code);
            // Checked before the copy, so a refused import leaves no file behind.
            if (HasListRow(code)) {
              MsgBox(QStringLiteral("帐套") + path + QStringLiteral(" 已经存在,请重新输入!"),
                     vbExclamation);
              return;
            }
            // Records whether this call made the file. A chosen file that is listed in place is
            // never removed when the insert fails.
            bool copied = false;
            if (path != chosenPath && !QFileInfo::exists(path)) {
              if (!WzdCopyIntoPlace(chosen, path))
                RaiseError(VbErr::FileNotFound, path, kWzdAddDelSource);
              copied = true;
            }
            if (!AddListRow(code, QString(), path) && copied) QFile::remove(path);
          },
          &err))
    return;
  MsgBox(QStringLiteral("导入数据库失败 失败原因[") + err.description + QStringLiteral("]"),
         vbExclamation);
  LogTrappedError(kWzdAddDelSource, QStringLiteral("ProcImportDB"), QString(), err.number,
                  err.description);
}

// Restores a chosen backup into a new database and lists it under the code and name the user
// enters. Unlike CreateOnServer, a database that already exists is refused and not offered for
// listing.
void dlgWzdFile::ImportOnServer() {
  const QString chosen = mdlFile::ShowOpenDialog(QString(), QStringLiteral("bak"));
  if (chosen.isEmpty()) return;
  DataLink& mng = *gSys.DBMng;
  dlgInputDB input;
  input.Init(QStringLiteral("导入") + mListTitle, ProposeCode(), QString());
  ShowModal(&input);
  if (input.Modal != 1) return;
  const QString code = input.mstrCode;
  const QString name = input.mstrName;
  if (code.isEmpty() || !AcceptCode(code)) return;
  // Both refusals come before the restore, so no database is left without its row.
  if (mng.IsExistDB(code) || HasListRow(code)) {
    MsgBox(QStringLiteral("帐套") + code + QStringLiteral(" 已经存在,请重新输入!"), vbExclamation);
    return;
  }
  QString failure;
  {
    WaitCursor wait;
    failure = mdlSystem::DBRestoreDatabase(chosen, code, QString(), 1, false);
  }
  if (!failure.isEmpty()) {
    MsgBox(QStringLiteral("导入数据库失败 失败原因!"), vbExclamation);
    return;
  }
  if (!AddListRow(code, name, mng.DBSource))
    mng.Execute(QStringLiteral("Drop Database ") + sqltok::QuoteName(code));
}

// Order matters here: refuse the working file, connect to the chosen one, offer a backup, confirm,
// log in, check rights, close the link, and only then delete. The DBList row goes last, so a
// failed deletion can still be shown from the list.
void dlgWzdFile::DeleteCurrent() {
  const int row = grdPage->Row();
  if (row < grdPage->FixedRows()) {
    MsgBox(QStringLiteral("请选定要删除的帐套！"), vbExclamation);
    return;
  }
  DataLink& mng = *gSys.DBMng;
  const QString code = grdPage->TextMatrix(row, grdPage->ColIndex("DBName"));
  const QString source = grdPage->TextMatrix(row, grdPage->ColIndex("DBSource"));
  const bool server = gSys.DBType == 1;
  // The path stored in DBSource is resolved through DataFilePath, and the resolved path is what
  // gets compared, opened and deleted.
  const QString filePath = server ? QString() : mdlSystem::DataFilePath(source);
  // The data file the program was working in when the window opened cannot be deleted.
  const QString key = server ? code.toLower() : QFileInfo(filePath).absoluteFilePath();
  // Both sides have the form described for mWorkingFile: lower-case name on a server, absolute
  // path for a file. An empty mWorkingFile, as at start-up, blocks nothing.
  if (!mWorkingFile.isEmpty() && key == mWorkingFile) {
    MsgBox(QStringLiteral("帐套") + code + QStringLiteral("正在使用中，不能删除！"), vbExclamation);
    return;
  }
  // Points the shared settings at the chosen data file, because DBAdoConnect and the login that
  // follows work from gSys.
  gSys.DBSource = server ? gSys.DBSource : filePath;
  gSys.DBName = code;
  const auto removeRow = [&] {
    return mng.Execute(QStringLiteral("Delete From DBList Where DBName=") + SqlStr(code));
  };

  // Existence is tested before connecting, so a missing file or database goes straight to the
  // branch below.
  const bool stillThere = server ? mng.IsExistDB(code) : QFileInfo::exists(filePath);
  if (!stillThere || !mdlSystem::DBAdoConnect(gSys, 0)) {
    MsgBox(QStringLiteral("连接数据库服务器 ") + gSys.DBSource + QStringLiteral(" 失败,无法删除！"),
           vbExclamation);
    // Failing to connect is not proof that the data is gone. Existence is asked again, and only a
    // row whose data is really missing is removed; an existing file that would not open keeps its
    // row.
    const bool gone = server ? !mng.IsExistDB(code) : !QFileInfo::exists(filePath);
    if (gone && mdlGridEx::GridDelSelRows(grdPage)) removeRow();
    return;
  }
  if (server) {
    const QString serverIP = mdlMachine::GetHostIP(WzdServerHost(gSys.DBSource));
    if (!IsServerMachine(serverIP, false)) {
      MsgBox(QStringLiteral("只能在安装SQL Server的机器上删除帐套，在删除帐套前，请先备份该帐套，"
                            "然后再删除该帐套") +
                 QStringLiteral("\r") + QStringLiteral("服务器IP [") + serverIP +
                 QStringLiteral("],本机IP[") + gSys.ComputerIP +
                 QStringLiteral("],请到服务器上去执行删除帐套操作！"),
             vbExclamation);
      return;
    }
  }
  MsgBox(server ? QStringLiteral("只能在安装SQL Server的机器上删除帐套，在删除帐套前，请先备份该帐套，"
                                 "然后再删除该帐套，点击确定开始备份帐套")
                : QStringLiteral("在删除帐套前，请先备份该帐套，然后再删除该帐套，点击确定开始备份帐套"),
         vbExclamation);
  // The backup is offered before the final question, while the data is still complete.
  mdlSystem::ShowBackRestore(false, 1);
  if (MsgBox(QStringLiteral("删除帐套需要有该帐套管理员权限才可以删除,如果选择是将会弹出登录对话确认框"
                            "确认您是否有删除权限！确信要删除帐套吗？"),
             vbYesNo | vbQuestion) != vbYes)
    return;
  // The login is against the chosen data file, so the rights checked next are those of its own
  // user. LoadUserPermission must follow it to replace the rights of whoever was logged in before.
  if (!LoginToCurrentFile()) return;
  mdlRights::LoadUserPermission();
  // Either right missing is enough to refuse.
  if (mdlRights::IsNotValidOper(1073, 1) || mdlRights::IsNotValidOper(1249, 1)) {
    MsgBox(QStringLiteral("用户") + gSys.UserName +
               QStringLiteral("没有对该操作的权限，需要具有管理员权限的才能删除帐套！") +
               QStringLiteral("\r\r") +
               QStringLiteral("管理员可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！"),
           vbExclamation);
    return;
  }
  // The program's own connection must be closed first: an open data file may resist deletion, and
  // a database cannot be dropped while sessions use it.
  gSys.DB->Close();
  // A false result stops here, with file, database and DBList row still in place.
  if (!mdlGridEx::GridDelSelRows(grdPage)) return;

  if (!server) {
    // The row goes only once the file is gone, so a file that cannot be deleted keeps its row.
    if (QFileInfo::exists(filePath) && !QFile::remove(filePath)) {
      MsgBox(QStringLiteral("文件") + filePath + QStringLiteral("无法删除！"), vbExclamation);
      // The grid row is already gone at this point; reloading brings it back from DBList, where
      // the row still stands.
      LoadDbList();
      return;
    }
    removeRow();
    return;
  }
  WaitCursor wait;
  // PostgreSQL refuses to drop a database with open sessions, so the others are ended first.
  // pg_backend_pid() leaves out the session that runs this statement.
  mng.OpenRs(QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity where datname=") +
             SqlStr(code) + QStringLiteral(" and pid<>pg_backend_pid()"));
  // A database that has vanished in the meantime skips the drop and simply loses its row.
  if (mng.IsExistDB(code) &&
      !mng.Execute(QStringLiteral("Drop Database ") + sqltok::QuoteName(code))) {
    MsgBox(QStringLiteral("数据库") + code + QStringLiteral("无法删除！") + mng.LastError(),
           vbExclamation);
    LoadDbList();
    return;
  }
  removeRow();
}
