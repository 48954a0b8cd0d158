#pragma once
// The operation log of bills: one Sys_Log row per saved, deleted or voided bill, and the login
// row, through the one writer mdlDoc::AddLogInfoEx (rows are written when the operation-log
// option is on).
#include <QString>

namespace mdlJxc {

// A row for the bill (or venue unit) with this code and kind caption: BillCode = code,
// Operation = caption. True when the row was written or none was due (the option is off);
// false when the insert failed (written to the error log), so that the operation around it
// can be rolled back.
bool AddLogInfoOf(const QString& code, const QString& orderCaption, const QString& action);

// The same for any object that carries Code and OrderCaption (clsOrder, the venue unit).
template <class T>
bool AddLogInfo(const T& object, const QString& action) {
  return AddLogInfoOf(object.Code, object.OrderCaption, action);
}

// The login row of this run: BillCode = gSys.StartTime, Operation "登陆", Action "Login";
// written when the option is on (the row the log-in watchdog reads is written by the log-in
// itself, whatever the option). userName is not used. As AddLogInfoOf for the result.
bool AddLoginLog(const QString& userName);

}  // namespace mdlJxc
