#pragma once
// Small database helpers shared by many windows: the version of the data file, the group view
// of a table, per-user work tables, existence and count queries, emptying a table, and a
// picture file stored in a record field.
#include <QString>

class DataLink;
class Field;
struct SysContext;

namespace mdlSystem {

// The data file's structure version: the highest Sys_DBInfo.DBVer of sys.DB (0 when there is
// none). Stored in gSys.DBVer; above 14 rights come from permission groups
// (gSys.UsePermGroup = 1).
qint32 GetDBVer(SysContext& sys);
// The configuration file's versions (GetCfgSysVer, GetCfgVer) are read by
// system/mdlSystemVersion.h.

// Creates the view sViewName listing every row of sMainTable once with its group's Code and
// Name (GroupCode, GroupName) from sGroupTable joined on sKeyField. Nothing happens when the
// name is empty or the view exists; errors are passed over.
void CreateGroupView(DataLink& db, const QString& sGroupTable, const QString& sMainTable,
                     const QString& sViewName, const QString& sKeyField);

// The work table's name for the current user: sTable, gSys.UserID in at least three digits,
// sSuffix ("T007" for user 7, table "T", no suffix).
QString WorkTableName(const QString& sTable, const QString& sSuffix);
// An empty work table of this connection under the work table's name, made afresh like
// sTable: a TEMP table, so it is private to the connection and goes with it; column types,
// defaults and case-insensitive text are those of sTable. Every work table is such a copy, so
// bCopy no longer changes anything (kept for the callers). A failure raises VbError.
QString CopyTableToTemp(const QString& sTable, bool bCopy, const QString& sSuffix = {});
// Drops the connection's TEMP table `name` when there is one (never a table of the file).
bool DropTempTable(DataLink& db, const QString& name);

// True when gSys.DB's table vTable has a row whose text field sField equals sValue.
bool IsExistRs(const QString& vTable, const QString& sValue, const QString& sField);
// "Select Count(*) From " + sFrom (a table name, optionally followed by a condition) on gSys.DB;
// 0 when the query fails.
qint32 GetRecordCount(const QString& sFrom);

// Deletes every row of sTable in sys.DB ("Delete * From" on a data file, "Delete  From" on a
// server). False (logged) when it failed.
bool DBAdoDelTable(SysContext& sys, const QString& sTable);

// Puts the bytes of sFile into the binary field (the caller saves the record). An empty or
// missing file shows sFile + " 无 内 容 或 不 存 在 !" and leaves the field as it was. True only
// when the field received the file.
bool SavePicToField(Field* field, const QString& sFile);

// "Select Sum(<column>) From <table> Where ObjID=<id>" (and the condition); 0 when none.
double GetSumByObjID(DataLink& db, const QString& table, qint64 id, const QString& column,
                     const QString& condition = {});

}  // namespace mdlSystem
