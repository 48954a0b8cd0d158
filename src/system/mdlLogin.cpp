/*
 * Keeps the login row of the running program in Sys_Log and uses it to notice when the same user
 * has logged in later from another address. SetLoginResult writes the result and, after a
 * successful login, makes the row if there is none; CheckForcedOffline then looks for later rows
 * and stamps its own with the current time. Both find that row through gSys.StartTime, which has
 * to be set beforehand and stay unchanged for the run. InitCurUserInfo stands apart and fills the
 * department fields of gSys. Database failures are trapped here and do not reach the caller as
 * errors.
 */
#include "system/mdlLogin.h"

#include <QDateTime>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysGlobals.h"
#include "system/mdlConnect.h"

namespace {

const QString kLoginSource = QStringLiteral("mdlSystem");

QString LoginFieldText(const QVariant& v) { return v.isNull() ? QString() : vb::CStr(v); }

// The condition that finds this run's login row. The start time alone is shared by every
// computer started in the same second, so the row is also matched by this computer's name
// (when it is known) and by being a login row.
QString ThisLoginWhere() {
  QString where = QStringLiteral(" Where BillCode='") + SqlEsc(gSys.StartTime) +
                  QStringLiteral("' And Action='Login'");
  if (!gSys.ComputerName.isEmpty())
    where +=
        QStringLiteral(" And ComputerName='") + SqlEsc(gSys.ComputerName) + QStringLiteral("'");
  return where;
}

// A date-time literal of the data file's dialect.
QString LoginDateLiteral(DataLink& db, const QDateTime& t) {
  // DBType 1 takes the time in single quotes, other types between # signs as Access does.
  const QString q = db.DBType == 1 ? QStringLiteral("'") : QStringLiteral("#");
  return q + vb::FormatDateTimeYMDHMS(t) + q;
}

// Writes this run's login row, already marked active.
bool InsertActiveLoginRow(DataLink& db, const QString& userName) {
  // Read once, so that OccurTime, TJYear and TJMonth agree even when the month turns during the
  // call.
  const QDateTime now = QDateTime::currentDateTime();
  // Resultion is written as '1' because CheckForcedOffline looks only at rows with that value.
  const QString sql =
      QStringLiteral(
          "Insert Into Sys_Log (BillCode, Operation, Action, LoginUserName, ComputerName, "
          "ComputerIP, ComputerUser, Resultion, OccurTime, TJYear, TJMonth, FlagL, FlagO) "
          "Values (") +
      SqlStr(gSys.StartTime) + QStringLiteral(", ") + SqlStr(QStringLiteral("登陆")) +
      QStringLiteral(", 'Login', ") + SqlStr(userName) + QStringLiteral(", ") +
      SqlStr(gSys.ComputerName) + QStringLiteral(", ") + SqlStr(gSys.ComputerIP) +
      QStringLiteral(", ") + SqlStr(gSys.ComputerUser) + QStringLiteral(", '1', ") +
      LoginDateLiteral(db, now) + QStringLiteral(", ") + QString::number(now.date().year()) +
      QStringLiteral(", ") + QString::number(now.date().month()) + QStringLiteral(", 1, 1)");
  if (db.Execute(sql, 600)) return true;
  LogTrappedError(kLoginSource, QStringLiteral("SetLoginResult"), sql, 0, db.LastError());
  return false;
}

}  // namespace

namespace mdlSystem {

// Updates first and inserts only when no row was there. The result is false without a connection
// or when one of the statements fails.
bool SetLoginResult(const QString& sUserName, int lResult) {
  bool ok = false;
  ErrorTrap(kLoginSource, QStringLiteral("SetLoginResult"), [&] {
    DataLink* db = gSys.DB.get();
    if (!db) return;
    const QString where = ThisLoginWhere();
    const QString sql = QStringLiteral("Update Sys_Log Set  Resultion='") +
                        QString::number(lResult) + QStringLiteral("'") + where;
    // An update that matches no row still succeeds, so ok does not tell whether the row exists;
    // the query below finds that out.
    ok = db->Execute(sql, 600);
    if (!ok) {
      LogTrappedError(kLoginSource, QStringLiteral("SetLoginResult"), sql, 0, db->LastError());
      return;
    }
    // Other results are written to an existing row only and never create one.
    if (lResult != 1) return;
    // At the first login of a run the login row does not exist yet; without a row marked
    // active no other computer could ever see this login.
    RecordsetPtr rs = db->OpenRs(QStringLiteral("Select ID From Sys_Log") + where, 2, 3, 3, 300);
    if (!rs) {
      ok = false;
      return;
    }
    const bool missing = rs->RecordCount() < 1;
    rs->Close();
    if (missing) ok = InsertActiveLoginRow(*db, sUserName.isEmpty() ? gSys.UserName : sUserName);
  });
  return ok;
}

// False means that the user has to go offline; acting on it is left to the caller. A later start
// wins: the earlier run finds the later row, while the later run does not find the earlier one.
bool CheckForcedOffline(const QString& sUserName, const QString& sIP) {
  QString user = sUserName;
  QString ip = sIP;
  // Name and address are replaced together, so a name passed without an IP is not used either.
  if (user.isEmpty() || ip.isEmpty()) {
    user = gSys.UserName;
    ip = gSys.ComputerIP;
  }
  // BillCode is compared with a quoted text, so StartTime needs a form whose text order is its
  // time order.
  const QString sql = QStringLiteral("Select * From Sys_Log Where  LoginUserName='") +
                      SqlEsc(user) + QStringLiteral("' And Resultion='1' ") +
                      QStringLiteral(" And Action='Login'   And BillCode>'") +
                      SqlEsc(gSys.StartTime) + QStringLiteral("'  Order By BillCode");
  RecordsetPtr rs;
  if (gSys.DB) ResumeNext([&] { rs = gSys.DB->OpenRs(sql, 2, 3, 3, 300); });
  // No connection, an error in the query and a null recordset all end up here.
  if (!rs) {
    // The server connection has been lost: connect again; only a failed reconnection is told.
    bool reconnected = false;
    ResumeNext([&] { reconnected = DBAdoConnect(gSys); });
    if (!reconnected)
      MsgBox(QStringLiteral("因为长时间不动，PostgreSQL连接自动断开了,请关闭软件之后再重新打开！"),
             vbExclamation);
    // A lost connection is not a forced logout, so the answer is true whether or not reconnecting
    // worked. The comparison and the time stamp are left out for this call.
    return true;
  }

  // Stays true if reading the row fails, so an error does not put the user offline.
  bool result = true;
  ResumeNext([&] {
    if (rs->RecordCount() < 1) return;
    rs->MoveFirst();
    const QString otherIP = LoginFieldText(rs->Value(QStringLiteral("ComputerIP")));
    // Only the earliest of the later logins is compared. A second start from the same address is
    // let pass.
    if (otherIP != ip) {
      MsgBox(QStringLiteral("系统检测到用户名【") + user + QStringLiteral("】,在IP=[") + otherIP +
                 QStringLiteral("]上登录！您将被迫下线！"),
             vbExclamation);
      result = false;
    }
  });
  // Trapped separately, so the stamp is written even when the check above failed or found another
  // login.
  ResumeNext([&] {
    DataLink& db = *gSys.DB;
    const QString stamp = QStringLiteral("Update Sys_Log Set OccurTime=") +
                          LoginDateLiteral(db, QDateTime::currentDateTime()) + ThisLoginWhere();
    if (!db.Execute(stamp, 600))
      LogTrappedError(kLoginSource, QStringLiteral("CheckForcedOffline"), stamp, 0, db.LastError());
  });
  ResumeNext([&] { rs->Close(); });
  return result;
}

void InitCurUserInfo(const QString& sUserName) {
  // Reset in each call, also when no department is found.
  gSys.UseSysUGruopDept = 0;
  ResumeNext([&] {
    DataLink* db = gSys.DB.get();
    if (!db) return;
    RecordsetPtr emp =
        db->OpenRs(QStringLiteral("Select NewDepartMent From RS_Employee  Where Name='") +
                       SqlEsc(sUserName) + QStringLiteral("'"),
                   2, 3, 3, 300);
    if (!emp || emp->RecordCount() < 1) return;
    emp->MoveFirst();
    const QString dept = LoginFieldText(emp->Value(QStringLiteral("NewDepartMent")));
    emp->Close();
    RecordsetPtr list = db->OpenRs(QStringLiteral("Select * From Pub_TypeDetail  Where Name='") +
                                       SqlEsc(dept) + QStringLiteral("' And ObjID=51"),
                                   2, 3, 3, 300);
    if (!list || list->RecordCount() < 1) return;
    list->MoveFirst();
    // Name and code are set only after both lookups have found a row. A user without an employee
    // row, or with a department missing from the list, leaves the earlier values in place.
    gSys.DeptName = dept;
    gSys.DeptCode = LoginFieldText(list->Value(QStringLiteral("Code")));
    list->Close();
  });
  // Runs after an early return too, and then copies the DeptName that was already there.
  gSys.LoginDeptName = gSys.DeptName;
}

bool IsAllowLogin(const QString& sUserName, const QString& sIP) {
  Q_UNUSED(sUserName);
  Q_UNUSED(sIP);
  return true;
}

}  // namespace mdlSystem
