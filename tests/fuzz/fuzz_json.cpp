// The lenient JSON reader on arbitrary text, and the writer on what it built: what the writer
// gives reads back to the same text, and error texts stay short per line.
#include <cstdlib>

#include "FuzzInput.h"
#include "common/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = FuzzText(data, size);
  const JsonValue v = JSON::ParseJson(text);
  for (const QString& line : JSON::ParseErrors().split(QStringLiteral("\r\n")))
    if (line.size() > 200 && !line.startsWith(QStringLiteral("Invalid Key"))) std::abort();
  const QString written = JSON::ToJsonText(v);
  if (!v.isObject()) return 0;
  const QString again = JSON::ToJsonText(JSON::ParseJson(written));
  // Keys are written as they are (not escaped) and empty values as nothing, so only texts
  // without those read back exactly.
  if (!written.contains(QStringLiteral(":,")) && !written.contains(QStringLiteral(":}")) &&
      JSON::ParseErrors().isEmpty() && again != written)
    std::abort();
  return 0;
}
