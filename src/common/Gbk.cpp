// GBK through glibc's iconv. Conversion goes piecewise: where iconv stops at something it
// cannot convert, a replacement is written and the conversion goes on after it.
#include "common/Gbk.h"

#include <algorithm>
#include <cerrno>

#include "common/Iconv.h"

namespace {

class GbkIconv {
 public:
  GbkIconv(const char* to, const char* from) : cd_(to, from) {}

  // Converts `in`; at each unconvertible spot writes `replacement` and skips skipLength(ptr, left)
  // input bytes.
  template <class Skip>
  QByteArray convert(const QByteArray& in, const QByteArray& replacement, Skip skipLength) {
    QByteArray out;
    if (!cd_.ok()) return out;
    cd_.reset();
    char* src = const_cast<char*>(in.constData());
    size_t srcLeft = size_t(in.size());
    char buf[4096];
    while (srcLeft > 0) {
      char* dst = buf;
      size_t dstLeft = sizeof buf;
      const size_t r = iconv(cd_.get(), &src, &srcLeft, &dst, &dstLeft);
      out.append(buf, qsizetype(dst - buf));
      if (r != size_t(-1)) continue;
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL (cut short at the end): replace and step over the bad input.
      out.append(replacement);
      const size_t skip = std::min(srcLeft, std::max<size_t>(1, skipLength(src, srcLeft)));
      src += skip;
      srcLeft -= skip;
      cd_.reset();
    }
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    iconv(cd_.get(), nullptr, nullptr, &dst, &dstLeft);
    out.append(buf, qsizetype(dst - buf));
    return out;
  }

 private:
  IconvHandle cd_;
};

// Length of the UTF-8 sequence starting at p.
size_t gbkUtf8Length(const char* p, size_t left) {
  const unsigned char c = static_cast<unsigned char>(*p);
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  return std::min(n, left);
}

}  // namespace

QByteArray ToGbk(const QString& text) {
  GbkIconv cv("GBK", "UTF-8");
  return cv.convert(text.toUtf8(), QByteArrayLiteral("?"), gbkUtf8Length);
}

namespace {

QString gbkDecode(const char* code, const QByteArray& bytes) {
  GbkIconv cv("UTF-8", code);
  // A bad lead byte goes alone; its follower may start the next character.
  const QByteArray utf8 = cv.convert(bytes, QByteArrayLiteral("\xEF\xBF\xBD"),
                                     [](const char*, size_t) { return size_t(1); });
  return QString::fromUtf8(utf8);
}

}  // namespace

QString FromGbk(const QByteArray& bytes) { return gbkDecode("GBK", bytes); }

QString FromGb18030(const QByteArray& bytes) { return gbkDecode("GB18030", bytes); }
