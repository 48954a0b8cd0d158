#pragma once
// An open converter of glibc's iconv between two encodings, closed with its owner. The
// conversions themselves stay with their callers: some replace what they cannot convert and go
// on, others stop at the first fault.
#include <iconv.h>

class IconvHandle {
 public:
  IconvHandle(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~IconvHandle() {
    if (ok()) iconv_close(cd_);
  }
  IconvHandle(const IconvHandle&) = delete;
  IconvHandle& operator=(const IconvHandle&) = delete;
  // False when iconv knows one of the two encodings not.
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }
  // Back to the initial state, before a new input or after a fault.
  void reset() const { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

 private:
  iconv_t cd_;
};
