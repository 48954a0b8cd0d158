// Stored password scrambling. Each GBK byte b becomes two table characters: the first carries
// (b ^ k) mod 62, the second 8 * ((b ^ k) div 62) + k, with a random key k in 0..5.
#include "common/mdlString.h"

#include "common/Gbk.h"

#include <cmath>
#include <random>

namespace {

// The order is ours; encoding and decoding only have to share it.
constexpr char kPwdTable[63] = "u2RSPbK5eCvZgYE6I841aodyG7Nf3t9AUMxkLFlrW0DHzThiOBwsmjXJpQVnqc";

int pwdTablePos(QChar ch) {
  if (ch.unicode() > 0x7F) return -1;
  for (int i = 0; i < 62; ++i)
    if (kPwdTable[i] == char(ch.unicode())) return i;
  return -1;
}

// A key 0..5: a uniform r in [0, 1) times 5, rounded half to even, so 0 and 5 come half as
// often as the others.
int drawPwdKey() {
  thread_local std::mt19937 gen{std::random_device{}()};
  std::uniform_real_distribution<double> dist(0.0, 1.0);
  return int(std::nearbyint(dist(gen) * 5.0));  // default rounding mode: half to even
}

}  // namespace

namespace mdlString {

QString EncodePwd(const QString& pwd) {
  if (pwd.isEmpty()) return QString();
  const QByteArray bytes = ToGbk(pwd);
  QString out;
  out.reserve(bytes.size() * 2);
  for (char ch : bytes) {
    const int k = drawPwdKey();
    const int v = (static_cast<unsigned char>(ch)) ^ k;
    out += QLatin1Char(kPwdTable[v % 62]);
    out += QLatin1Char(kPwdTable[8 * (v / 62) + k]);
  }
  return out;
}

QString DecodePwd(const QString& text) {
  if (text.isEmpty() || text.size() % 2 != 0) return QString();
  QByteArray bytes;
  bytes.reserve(text.size() / 2);
  for (qsizetype i = 0; i < text.size(); i += 2) {
    const int a = pwdTablePos(text[i]);
    const int c = pwdTablePos(text[i + 1]);
    if (a < 0 || c < 0) return QString();
    const int v = (c / 8) * 62 + a;
    if (v > 255) return QString();
    bytes += char(v ^ (c % 8));
  }
  const QString plain = FromGbk(bytes);
  // Bytes that are no GBK text mean a damaged stored password: no partial result.
  if (plain.contains(QChar(0xFFFD))) return QString();
  return plain;
}

bool IsStorablePwd(const QString& pwd) { return FromGbk(ToGbk(pwd)) == pwd; }

QString UnstorablePwdText() {
  return QStringLiteral("密码中有不能保存的字符（如表情符号或生僻字），请只用字母、数字、符号和常用汉字！");
}

}  // namespace mdlString
