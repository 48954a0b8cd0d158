/*
 * Helpers for record windows, most of them working on the program-wide connection gSys.DB;
 * AddLogInfoEx takes its connection from the caller instead. They build SQL text directly: values
 * pass through SqlStr, while table and column names handed in must pass IsPlainSqlName. Failures
 * are treated in two ways: the grid refill and the picture update run under ResumeNext and stay
 * silent, whereas opening a file or reading a project's equipment raises an error to the caller.
 * The picture and file functions share one rule for building a path from a grid row.
 */
#include "objects/mdlObjectUtil.h"

#include <QDateTime>
#include <QStringList>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "fields/mdlFieldXfer.h"
#include "grid/mdlGridEx.h"
#include "system/mdlShell.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"

namespace mdlDoc {

namespace {

// FilePath/FileName.FileExt of a grid row.
QString ObjUtilRowFilePath(FlexGrid* grid, int row) {
  // A missing column raises an error instead of giving a partial path. With all three present,
  // "a/b", "c" and "pdf" give "a/b/c.pdf".
  auto cell = [&](const char* key) {
    const int col = grid->ColIndex(QString::fromLatin1(key));
    if (col < 0) RaiseError(VbErr::BadIndex, QStringLiteral("Subscript out of range: ") + QString::fromLatin1(key));
    return grid->TextMatrix(row, col);
  };
  return cell("FilePath") + QLatin1Char('/') + cell("FileName") + QLatin1Char('.') + cell("FileExt");
}

}  // namespace

bool AddLogInfoEx(DataLink& db, const QString& billCode, const QString& operation,
                  const QString& action, bool force) {
  if (!force && gSet.AutoLog != 1) return false;
  // Taken once, so that OccurTime, TJYear and TJMonth agree even when the month changes during the
  // call.
  const QDateTime now = QDateTime::currentDateTime();
  // The delimiter of the date literal: a quote for DBType 1, otherwise the "#" of Access SQL.
  const QString q = db.DBType == 1 ? QStringLiteral("'") : QStringLiteral("#");
  // The statistics count logins (FlagL) and other operations (FlagO); a logout is neither.
  const bool login = action == QLatin1String("Login") || action == QStringLiteral("登陆");
  // Needed apart from login because a logout must also keep FlagO at 0: a login writes 1 and 0, a
  // logout 0 and 0, anything else 0 and 1.
  const bool logout = action == QLatin1String("LoginOut") || action == QStringLiteral("退出");
  const QString sql =
      QStringLiteral("Insert Into Sys_Log (BillCode, Operation, Action, LoginUserName, ComputerName, "
                     "ComputerIP, ComputerUser, OccurTime, TJYear, TJMonth, FlagL, FlagO) Values (") +
      SqlStr(billCode) + QStringLiteral(", ") + SqlStr(operation) + QStringLiteral(", ") +
      SqlStr(action) + QStringLiteral(", ") + SqlStr(gSys.UserName) + QStringLiteral(", ") +
      SqlStr(gSys.ComputerName) + QStringLiteral(", ") + SqlStr(gSys.ComputerIP) +
      QStringLiteral(", ") + SqlStr(gSys.ComputerUser) + QStringLiteral(", ") + q +
      vb::FormatDateTimeYMDHMS(now) + q + QStringLiteral(", ") + QString::number(now.date().year()) +
      QStringLiteral(", ") + QString::number(now.date().month()) + QStringLiteral(", ") +
      QString::number(login ? 1 : 0) + QStringLiteral(", ") + QString::number(login || logout ? 0 : 1) +
      QStringLiteral(")");
  return db.Execute(sql, 600);
}

void FindSameRows(const QString& column, FlexGrid* grid, const QString& table) {
  DataLink* db = gSys.DB.get();
  if (!grid || !db || !IsPlainSqlName(column) || !IsPlainSqlName(table)) return;
  // The inner query finds the repeated values, the outer one fetches their full rows: values A, A,
  // B give both A rows and not B.
  const QString sql = QStringLiteral("  select * from ") + table + QStringLiteral("  where ") + column +
                      QStringLiteral(" in ( select ") + column + QStringLiteral("  from ") + table +
                      QStringLiteral(" group by ") + column + QStringLiteral("   having(count(*))>1 )");
  ResumeNext([&] { mdlGridEx::LoadGridBySQL(grid, db, sql, true, 0, true); });
}

// The path comes from the grid's current row, but the record updated is lID, so the caller has to
// pass the ID that belongs to the picture.
void SetImgUrl(qint32 lID, FlexGrid* grid, const QString& table) {
  DataLink* db = gSys.DB.get();
  if (!grid || !db || !IsPlainSqlName(table)) return;
  ResumeNext([&] {
    // Leaves only the lambda, which here ends the whole function.
    if (grid->Row() < grid->FixedRows()) return;
    const QString path = ObjUtilRowFilePath(grid, grid->Row());
    db->Execute(QStringLiteral("Update ") + table + QStringLiteral(" Set ImgUrl=") + SqlStr(path) +
                QStringLiteral(" Where ID=") + QString::number(lID));
  });
}

// Runs without ResumeNext, so an error from a missing column reaches the caller.
void OpenFileUrl(FlexGrid* grid) {
  if (!grid) RaiseError(VbErr::ObjectNotSet, QStringLiteral("Object variable not set"));
  QString url = GetHttpUrl(ObjUtilRowFilePath(grid, grid->Row()));
  mdlSystem::GoWebURL(url);
}

// The address rule of the field panel's pictures, so both find a file at one address: every
// trailing "/" of ServerHTTP goes, and a scheme in any letter case is not doubled.
QString GetHttpUrl(const QString& path) { return fieldxfer::GetHttpUrl(path); }

// A failed query raises an error, so an empty result means that no rows were found for the
// project. An ObjID returned twice is listed twice.
QString GetProjEquipIDs(const QString& projectName) {
  DataLink* db = gSys.DB.get();
  if (!db) RaiseError(VbErr::ObjectNotSet, QStringLiteral("Object variable not set"));
  const QString sql = QStringLiteral("Select * From v_Equip_IODOut Where ProjName=") + SqlStr(projectName);
  RecordsetPtr rs = db->OpenRs(sql);
  if (!rs) RaiseError(VbErr::AdoBadArgument, db->LastError());
  QString list;
  for (; !rs->Eof(); rs->MoveNext())
    list += QLatin1Char(',') + vb::CStr(rs->Value(QStringLiteral("ObjID")));
  // Each ID was added with a comma before it, so ",5,9" becomes "5,9".
  if (list.startsWith(QLatin1Char(','))) list.remove(0, 1);
  return list;
}

QString MergeStrList(const QString& list, const QString& more) {
  QString result = list;
  // An empty "more" splits into one empty text, which counts as contained, so nothing is added.
  // List "12,5" with "5,7" gives "12,5,7".
  for (const QString& item : more.split(QLatin1Char(',')))
    if (!list.contains(item, Qt::CaseSensitive)) result += QLatin1Char(',') + item;
  // An empty list with "3,4" builds ",3,4", which ends as "3,4".
  if (result.startsWith(QLatin1Char(','))) result.remove(0, 1);
  return result;
}

}  // namespace mdlDoc
