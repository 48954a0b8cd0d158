#pragma once
// Access (Jet) dialect on SQLite: statement translation and the Access functions registered
// as SQLite functions.
#include <QString>
#include <QStringList>

struct sqlite3;

namespace AccessSql {

// Translates one Access-dialect statement to SQLite. Usually one statement comes back; a few
// constructs need several (an ALTER TABLE adding several columns), which run in order.
// What the translator does not know passes through unchanged.
QStringList ToSqlite(const QString& sql);

// Registers IIf, Nz, Now, DateDiff ... on a connection. Returns false when SQLite refused one.
bool RegisterFunctions(sqlite3* db);

}  // namespace AccessSql
