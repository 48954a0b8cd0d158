/*
 * Small database helpers on top of DataLink: reading the data file's version, making views and
 * per-user temporary tables, checking, counting, summing and emptying, and storing a picture in a
 * field. Some work on the link or context the caller passes, others on the current data file in
 * gSys.DB. Making a temporary table ties several helpers together: the name is built, a leftover
 * of that name is dropped, then the base table's structure is copied. Failures surface
 * differently: that copy raises an error, while the other helpers that return a value answer with
 * 0 or false.
 */
#include "system/mdlDbUtil.h"

#include <QFile>
#include <QFileInfo>

#include "common/ErrorTrap.h"
#include "common/VbErrors.h"
#include "common/Vb.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysGlobals.h"

namespace {

// The numeric value of the first row's field, 0 without a recordset or a row.
qint32 DbUtilFirstNumber(DataLink& db, const QString& sql, const QString& field) {
  RecordsetPtr rs = db.OpenRs(sql);
  if (!rs || rs->Eof()) return 0;
  return static_cast<qint32>(vb::Val(rs->Value(field)));
}

// The text after the table name of a stored "CREATE TABLE name (...)" statement, starting at
// the column list; empty when the statement has another shape.
QString DbUtilCreateBody(const QString& createSql) {
  // For CREATE TABLE "a""b" (id INTEGER) the result is (id INTEGER). Whatever follows the column
  // list stays in the result too, since the text is taken through to its end.
  int i = 0;
  const int n = createSql.size();
  auto skipSpace = [&] {
    while (i < n && createSql[i].isSpace()) ++i;
  };
  // Moves i past w only when it matches, ignoring case. It compares a prefix and doesn't ask for a
  // word end, so callers must be ready to step back.
  auto word = [&](const char* w) {
    skipSpace();
    const QString ww = QString::fromLatin1(w);
    if (createSql.mid(i, ww.size()).compare(ww, Qt::CaseInsensitive) != 0) return false;
    i += ww.size();
    return true;
  };
  if (!word("create") || !word("table")) return {};
  skipSpace();
  // A table called iffy also begins with "if": i moves two characters on, "not" then fails, and i
  // has to return to the start of the name.
  const int save = i;
  if (!(word("if") && word("not") && word("exists"))) i = save;
  skipSpace();
  if (i >= n) return {};
  const QChar open = createSql[i];
  QChar close;
  if (open == QLatin1Char('"') || open == QLatin1Char('`') || open == QLatin1Char('\''))
    close = open;
  else if (open == QLatin1Char('['))
    close = QLatin1Char(']');
  // Inside quotes, spaces and parentheses belong to the name, so only the closing mark ends it. A
  // bracketed name has no doubled form; its first ] closes it.
  if (!close.isNull()) {
    ++i;
    while (i < n) {
      if (createSql[i] == close) {
        if (close != QLatin1Char(']') && i + 1 < n && createSql[i + 1] == close) {
          i += 2;  // a doubled quote inside the name
          continue;
        }
        ++i;
        break;
      }
      ++i;
    }
  } else {
    while (i < n && !createSql[i].isSpace() && createSql[i] != QLatin1Char('(')) ++i;
  }
  skipSpace();
  // Anything but a column list after the name, such as AS SELECT, counts as another shape.
  if (i >= n || createSql[i] != QLatin1Char('(')) return {};
  return createSql.mid(i);
}

}  // namespace

namespace mdlSystem {

// Without a connection, a readable result or a row the version is 0, and that 0 is stored in
// gSys.DBVer as well. Version 15 and up switches UsePermGroup on; 14 and below leave it as it was.
qint32 GetDBVer(SysContext& sys) {
  qint32 ver = 0;
  if (sys.DB)
    ver = DbUtilFirstNumber(
        *sys.DB,
        QStringLiteral("Select * From Sys_DBInfo  Where DBVer=(select Max(DBVer) from Sys_DBInfo)"),
        QStringLiteral("DBVer"));
  gSys.DBVer = ver;
  if (ver > 14) gSys.UsePermGroup = 1;
  return ver;
}

void CreateGroupView(DataLink& db, const QString& sGroupTable, const QString& sMainTable,
                     const QString& sViewName, const QString& sKeyField) {
  // An existing view is kept as it is, so a changed definition here doesn't reach data files that
  // already have the view. The right join keeps main rows whose key matches no group, with
  // GroupCode and GroupName Null.
  if (sViewName.isEmpty() || db.IsExistView(sViewName)) return;
  db.Execute(QStringLiteral(" Create View ") + sViewName + QStringLiteral(" As ") +
                 QStringLiteral("SELECT G.Code As GroupCode, G.Name As GroupName, M.*  FROM ") +
                 sGroupTable + QStringLiteral(" AS G RIGHT JOIN ") + sMainTable +
                 QStringLiteral(" AS M ON G.ID = M.") + sKeyField,
             600);
}

// The user number is padded to three digits, so that users get separate names: table Orders, user
// 7 and suffix _t give Orders007_t.
QString WorkTableName(const QString& sTable, const QString& sSuffix) {
  return sTable + vb::Format(gSys.UserID, QStringLiteral("000")) + sSuffix;
}

// Creates an empty table with the structure of sTable and returns its name; no rows are copied and
// the bool is ignored. The table belongs to the connection in gSys.DB, so it can be used only
// through that link and goes when it closes.
QString CopyTableToTemp(const QString& sTable, bool, const QString& sSuffix) {
  if (!gSys.DB) RaiseError(VbErr::ObjectNotSet, QStringLiteral("no data file is connected"), QStringLiteral("mdlSystem"));
  DataLink& db = *gSys.DB;
  const QString name = WorkTableName(sTable, sSuffix);
  // Both names go into DDL as they are.
  if (!IsPlainSqlName(sTable) || !IsPlainSqlName(name))
    RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("不是有效的表名：") + sTable, QStringLiteral("mdlSystem"));
  // A table left by an earlier call on this connection would make the CREATE below fail.
  if (!DropTempTable(db, name)) RaiseError(AdoError::Failed, db.LastError(), QStringLiteral("mdlSystem"));
  // DDL runs untranslated: the copy is made by each engine's own means, so column types,
  // defaults and case-insensitive text (NOCASE, citext) come from the base table.
  if (db.OnServer()) {
    // LIKE brings columns, their not-null rules and, as asked here, defaults; keys and indexes
    // stay behind.
    if (!db.ExecuteBound(QStringLiteral("CREATE TEMP TABLE %1 (LIKE %2 INCLUDING DEFAULTS)").arg(name, sTable), {}))
      RaiseError(AdoError::Failed, db.LastError(), QStringLiteral("mdlSystem"));
    return name;
  }
  // SQLite table names ignore case, hence lower() on both sides. The type test leaves views out,
  // so naming a view ends in the "no such table" error.
  RecordsetPtr rs = db.OpenRs(
      QStringLiteral("Select sql From sqlite_master Where type='table' And lower(name)=lower(%1)")
          .arg(SqlStr(sTable)));
  if (!rs) RaiseError(AdoError::Failed, db.LastError(), QStringLiteral("mdlSystem"));
  const QString body = rs->Eof() ? QString() : DbUtilCreateBody(rs->Value(0).toString());
  if (body.isEmpty())
    RaiseError(AdoError::Failed, QStringLiteral("no such table: ") + sTable, QStringLiteral("mdlSystem"));
  // Reusing the stored column list also carries over keys and constraints written in it, unlike
  // the server branch. Indexes made by separate statements are not copied.
  if (!db.ExecuteBound(QStringLiteral("CREATE TEMP TABLE \"%1\" ").arg(name) + body, {}))
    RaiseError(AdoError::Failed, db.LastError(), QStringLiteral("mdlSystem"));
  return name;
}

// The temp schema is named explicitly so that a permanent table of the same name can't be dropped
// instead. A missing table counts as success.
bool DropTempTable(DataLink& db, const QString& name) {
  if (!IsPlainSqlName(name)) return false;
  return db.ExecuteBound(QStringLiteral("DROP TABLE IF EXISTS %1.%2")
                             .arg(db.OnServer() ? QStringLiteral("pg_temp") : QStringLiteral("temp"), name),
                         {});
}

// The value is compared as quoted text with its quotes escaped. False can also mean no connection
// or a failed query; both are logged.
bool IsExistRs(const QString& vTable, const QString& sValue, const QString& sField) {
  if (!gSys.DB) {
    LogTrappedError(QStringLiteral("mdlSystem"), QStringLiteral("IsExistRs"), sValue, VbErr::ObjectNotSet,
                    QStringLiteral("no data file is connected"));
    return false;
  }
  RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select * From ") + vTable +
                                    QStringLiteral(" Where ") + sField + QStringLiteral(" ='") +
                                    SqlEsc(sValue) + QLatin1Char('\''));
  if (!rs) {
    LogTrappedError(QStringLiteral("mdlSystem"), QStringLiteral("IsExistRs"), sValue,
                    AdoError::Failed, gSys.DB->LastError());
    return false;
  }
  const bool found = rs->RecordCount() >= 1;
  rs->Close();
  return found;
}

// sFrom is appended as it stands, so it may carry a condition, as in "Orders Where ID>5". A failed
// query gives 0 and is not logged here.
qint32 GetRecordCount(const QString& sFrom) {
  if (!gSys.DB) return 0;
  RecordsetPtr rs = gSys.DB->OpenRs(QStringLiteral("Select Count(*) From ") + sFrom);
  if (!rs) return 0;
  const qint32 count = rs->Eof() ? 0 : static_cast<qint32>(vb::Val(rs->Value(0)));
  rs->Close();
  return count;
}

// Deletes the rows only; the table itself stays.
bool DBAdoDelTable(SysContext& sys, const QString& sTable) {
  if (!sys.DB) {
    LogTrappedError(QStringLiteral("mdlSystem"), QStringLiteral("DBAdoDelTable"), sTable, VbErr::ObjectNotSet,
                    QStringLiteral("no data file is connected"));
    return false;
  }
  const QString sql = (sys.DB->DBType == 0 ? QStringLiteral("Delete * From ")
                                           : QStringLiteral("Delete  From ")) +
                      sTable;
  if (sys.DB->Execute(sql, 600)) return true;
  LogTrappedError(QStringLiteral("mdlSystem"), QStringLiteral("DBAdoDelTable"), sql,
                  AdoError::Failed, sys.DB->LastError());
  return false;
}

bool SavePicToField(Field* field, const QString& sFile) {
  const QFileInfo info(sFile);
  if (!info.isFile() || info.size() == 0) {
    MsgBox(sFile + QStringLiteral(" 无 内 容 或 不 存 在 !"));
    return false;
  }
  bool ok = false;
  ErrorTrap(
      QStringLiteral("mdlSystem"), QStringLiteral("SavePicToField"),
      [&] {
        if (!field) RaiseError(VbErr::ObjectNotSet, QStringLiteral("no field to store the picture in"));
        // The whole file is read first, so that a read error leaves the field as it was.
        QFile file(sFile);
        if (!file.open(QIODevice::ReadOnly))
          RaiseError(VbErr::PathFileAccess, QStringLiteral("cannot read %1: %2").arg(sFile, file.errorString()));
        const QByteArray bytes = file.readAll();
        // readAll reports no error of its own, so a short read shows only by comparing with the
        // size taken beforehand.
        if (bytes.size() != info.size())
          RaiseError(VbErr::PathFileAccess, QStringLiteral("%1 could not be read to its end").arg(sFile));
        constexpr qsizetype kChunk = 1024;
        // The field is cleared first so that the chunks build a new value rather than extend the
        // old one. A file of 2500 bytes goes in as 1024, 1024 and 452.
        if (!field->SetValue(QVariant()))
          RaiseError(AdoError::Failed, QStringLiteral("the field cannot be changed"));
        for (qsizetype at = 0; at < bytes.size(); at += kChunk)
          if (!field->AppendChunk(bytes.mid(at, kChunk)))
            RaiseError(AdoError::Failed, QStringLiteral("the field refused the picture"));
        // Reached only when every chunk was accepted; an error raised earlier leaves ok false.
        ok = true;
      },
      sFile);
  return ok;
}

double GetSumByObjID(DataLink& db, const QString& table, qint64 id, const QString& column,
                     const QString& condition) {
  if (!IsPlainSqlName(table) || !IsPlainSqlName(column)) return 0;
  QString sql = QStringLiteral("Select Sum(") + column + QStringLiteral(") From ") + table +
                QStringLiteral(" Where ObjID=") + QString::number(id);
  // The condition joins the ObjID test with "and", which binds tighter than "or", so a condition
  // containing "or" must bring its own parentheses.
  if (!condition.isEmpty()) sql += QStringLiteral(" and ") + condition;
  RecordsetPtr rs = db.OpenRs(sql);
  return HasRow(rs.get()) ? vb::Val(vb::CStr(rs->Value(0))) : 0;
}

}  // namespace mdlSystem
