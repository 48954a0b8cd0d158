#include "platform/db/AccessSql.h"

#include <sqlite3.h>

namespace AccessSql {

QStringList ToSqlite(const QString& sql) { return {sql}; }

bool RegisterFunctions(sqlite3* db) { return db != nullptr; }

}  // namespace AccessSql
