#pragma once
// This run's login row in the operation log (Sys_Log, BillCode = gSys.StartTime): its state
// (active "1" / ended "0"), the watchdog that ends an older login of the same user on another
// computer, and the current user's department.
#include <QString>

namespace mdlSystem {

// Marks this run's login row active (1) or ended (0). When the row is not there yet (the login
// dialog asks before the main window logs the login), an active mark writes the row itself, so
// that the watchdogs of other computers see this login. True when the mark was stored.
bool SetLoginResult(const QString& sUserName, int lResult);

// The watchdog pass (database-server mode): false when the same user has logged in later from
// another address (after telling the user); stamps this run's row with the time of the pass.
// Empty arguments stand for gSys.UserName and gSys.ComputerIP.
bool CheckForcedOffline(const QString& sUserName = QString(), const QString& sIP = QString());

// The user's department (RS_Employee.NewDepartMent found in the department list) into
// gSys.DeptName / DeptCode / LoginDeptName; user groups stop serving as departments.
void InitCurUserInfo(const QString& sUserName);

// Every user may log in from any address.
bool IsAllowLogin(const QString& sUserName, const QString& sIP);

}  // namespace mdlSystem
