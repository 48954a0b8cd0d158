// The server-dialect-to-PostgreSQL translation of arbitrary text: never crashes, and a text
// that yields no statement is refused with a reason.
#include <cstdlib>

#include "FuzzInput.h"
#include "platform/db/MsSql.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString sql = FuzzText(data, size);
  QString error;
  const QStringList out = MsSql::ToPostgres(sql, &error);
  if (out.isEmpty() && error.isEmpty() && !sql.trimmed().isEmpty()) std::abort();
  QString host;
  int port = 0;
  MsSql::SplitServer(sql.left(64), &host, &port);
  if (port < 1 || port > MsSql::kMaxPort) std::abort();
  return 0;
}
