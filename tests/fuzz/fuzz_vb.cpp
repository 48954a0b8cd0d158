// The VB helpers on arbitrary text: a value and, after the first line feed, a format pattern.
#include "FuzzInput.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "common/mdlString.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QString value, pattern;
  FuzzSplit(FuzzText(data, size), &value, &pattern);
  try {
    const double d = vb::Val(value);
    bool ok = false;
    vb::CLng(value, &ok);
    vb::CInt(value, &ok);
    vb::CDbl(value, &ok);
    vb::CBool(value, &ok);
    const QDateTime date = vb::CDate(value, &ok);
    vb::IsNumeric(value);
    vb::IsDate(value);
    vb::Format(value, pattern);
    vb::Format(d, pattern);
    if (ok) vb::Format(date, pattern);
    vb::Mid(value, 1 + int(d) % 50, int(d) % 20);
    vb::InStr(value, pattern);
    vb::Replace(value, pattern.left(3), QStringLiteral("x"));
    vb::Split(value, pattern.left(2));
    mdlString::NextCodeNumber(value);
  } catch (const VbError&) {
    // A raised VB error is a result, not a fault.
  }
  return 0;
}
