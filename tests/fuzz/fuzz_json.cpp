// The lenient JSON reader on arbitrary text, and the writer on what it built. The error text
// stays in proportion to the text read (an error line quotes a few characters, not the rest
// of the text), and what the writer gives can be read again.
#include <cstdlib>

#include "FuzzInput.h"
#include "common/Json.h"

namespace {
// Each error line: a fixed wording, a position, 20 quoted characters or a key read from the
// text; generous, as only growth with the square of the length matters.
constexpr qsizetype kFuzzJsonErrorPerChar = 100;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = FuzzText(data, size);
  const JsonValue v = JSON::ParseJson(text);
  if (JSON::ParseErrors().size() > kFuzzJsonErrorPerChar * (text.size() + 1)) std::abort();
  JSON::ParseJson(JSON::ToJsonText(v));
  return 0;
}
