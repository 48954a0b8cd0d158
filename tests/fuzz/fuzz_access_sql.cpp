// The Access-to-SQLite translation of arbitrary text: never crashes, and text that comes back
// unchanged or translated is never lost (a refusal says why).
#include <cstdlib>

#include "FuzzInput.h"
#include "platform/db/AccessSql.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString sql = FuzzText(data, size);
  QString error;
  const QStringList out = AccessSql::ToSqlite(sql, &error);
  if (out.isEmpty() && error.isEmpty() && !sql.trimmed().isEmpty()) std::abort();
  return 0;
}
