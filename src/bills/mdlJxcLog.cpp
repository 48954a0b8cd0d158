/*
 * Writes operation-log rows through LogRow, which both public functions call with their own
 * procedure name, so that a trapped failure is logged under that name and handed back as false.
 */
#include "bills/mdlJxcLog.h"

#include "common/ErrorTrap.h"
#include "common/VbErrors.h"
#include "objects/mdlObjectUtil.h"
#include "platform/db/DataLink.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"

namespace mdlJxc {

namespace {

bool LogRow(const QString& proc, const QString& code, const QString& operation, const QString& action) {
  // Tested before the data link, so with the option off a run without a data file still answers
  // true and writes nothing to the error log.
  if (gSet.AutoLog != 1) return true;
  if (!gSys.DB) {
    LogTrappedError(QStringLiteral("mdlJXC"), proc, code, VbErr::ObjectNotSet, QStringLiteral("没有打开数据文件"));
    return false;
  }
  if (mdlDoc::AddLogInfoEx(*gSys.DB, code, operation, action, false)) return true;
  LogTrappedError(QStringLiteral("mdlJXC"), proc, code, VbErr::AdoFailed, gSys.DB->LastError());
  return false;
}

}  // namespace

bool AddLogInfoOf(const QString& code, const QString& orderCaption, const QString& action) {
  return LogRow(QStringLiteral("AddLogInfo"), code, orderCaption, action);
}

bool AddLoginLog(const QString& /*userName*/) {
  return LogRow(QStringLiteral("AddLoginLog"), gSys.StartTime, QStringLiteral("登陆"), QStringLiteral("Login"));
}

}  // namespace mdlJxc
