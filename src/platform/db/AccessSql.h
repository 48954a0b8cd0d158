#pragma once
// Access (Jet) dialect on SQLite: statement translation and the Access functions registered
// as SQLite functions.
//
// Translated statements call the registered functions: under their Access names where SQLite
// has no function or keyword of that name (IIf, Nz, DateDiff, Year, CStr, Mid ...), under
// qx_ names where it has (qx_date, qx_now, qx_time, qx_left, qx_right, qx_trim, qx_round,
// qx_format, qx_instr, qx_replace, qx_abs, qx_isnull), and qx_cat / qx_add for Access's "&"
// and its "+" on texts; qx_divisor(x) is x as a real number and an error for 0 (a divisor
// that must divide as decimals and never give Null for 0). A connection that runs translated
// statements must register them.
#include <QString>
#include <QStringList>

struct sqlite3;

namespace AccessSql {

// Translates one Access-dialect statement to SQLite. Usually one statement comes back; a few
// constructs need several (an ALTER TABLE adding several columns), which run in order.
// What the translator does not know passes through unchanged. Text nested deeper than
// sqltok::kMaxNesting gives no statement and the reason in *error.
QStringList ToSqlite(const QString& sql, QString* error = nullptr);

// Registers IIf, Nz, Now, DateDiff ... on a connection. Returns false when SQLite refused one.
bool RegisterFunctions(sqlite3* db);

}  // namespace AccessSql
