#include "platform/files/QrEncoder.h"

#include <QObject>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "common/Gbk.h"
#include "platform/files/CodePicture.h"

// Helpers carry the prefix "qr" because unity builds put several files into one unit.
namespace {

// Error-correction blocks and check codewords per block, by level (L, M, Q, H) and version.
constexpr std::uint8_t qrBlocks[4][41] = {
    {0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 4, 4, 4, 4, 4, 6, 6, 6, 6, 7, 8,
     8, 9, 9, 10, 12, 12, 12, 13, 14, 15, 16, 17, 18, 19, 19, 20, 21, 22, 24, 25},
    {0, 1, 1, 1, 2, 2, 4, 4, 4, 5, 5, 5, 8, 9, 9, 10, 10, 11, 13, 14, 16,
     17, 17, 18, 20, 21, 23, 25, 26, 28, 29, 31, 33, 35, 37, 38, 40, 43, 45, 47, 49},
    {0, 1, 1, 2, 2, 4, 4, 6, 6, 8, 8, 8, 10, 12, 16, 12, 17, 16, 18, 21, 20,
     23, 23, 25, 27, 29, 34, 34, 35, 38, 40, 43, 45, 48, 51, 53, 56, 59, 62, 65, 68},
    {0, 1, 1, 2, 4, 4, 4, 5, 6, 8, 8, 11, 11, 16, 16, 18, 16, 19, 21, 25, 25,
     25, 34, 30, 32, 35, 37, 40, 42, 45, 48, 51, 54, 57, 60, 63, 66, 70, 74, 77, 81}};
constexpr std::uint8_t qrChecks[4][41] = {
    {0, 7, 10, 15, 20, 26, 18, 20, 24, 30, 18, 20, 24, 26, 30, 22, 24, 28, 30, 28, 28,
     28, 28, 30, 30, 26, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {0, 10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22, 24, 24, 28, 28, 26, 26, 26,
     26, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28},
    {0, 13, 22, 18, 26, 18, 24, 18, 22, 20, 24, 28, 26, 24, 20, 30, 24, 28, 28, 26, 30,
     28, 30, 30, 30, 30, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {0, 17, 28, 22, 16, 22, 28, 26, 26, 24, 28, 24, 28, 22, 24, 24, 30, 28, 28, 26, 28,
     30, 24, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30}};

// Distance between neighbouring alignment coordinates; 255 where there is only one.
constexpr std::array<int, 41> qrAlignmentSteps() {
  std::array<int, 41> s{};
  for (int v = 1; v <= 40; ++v) {
    if (v <= 6) s[std::size_t(v)] = 255;
    else if (v <= 13) s[std::size_t(v)] = 2 * v + 2;
    else if (v <= 20) s[std::size_t(v)] = (2 * v + 4) / 3 * 2;
    else if (v <= 27) s[std::size_t(v)] = (v + 2) / 2 * 2;
    else if (v <= 34) s[std::size_t(v)] = v / 3 * 2 + 6;
    else s[std::size_t(v)] = v / 3 * 2 + 2;
  }
  return s;
}
constexpr std::array<int, 41> qrStep = qrAlignmentSteps();

enum QrMode { qrByte = 0, qrNumeric = 1, qrAlnum = 2, qrKanji = 3 };
constexpr int qrIndicator[4] = {0b0100, 0b0001, 0b0010, 0b1000};
constexpr int qrInadmissible = 0x70000000;

// Class of count widths: 0 for versions 1-9, 1 for 10-26, 2 for 27-40.
int qrClass(int version) { return version < 10 ? 0 : version < 27 ? 1 : 2; }

constexpr int qrCountBits[3][4] = {{8, 10, 9, 8}, {16, 12, 11, 10}, {16, 14, 13, 12}};

int qrLimit(int cls, int mode) { return (1 << qrCountBits[cls][mode]) - 1; }

// Bits of a character that opens a segment of the mode.
int qrStartCost(int cls, int mode) {
  const int c = 2 * (cls + 1);
  switch (mode) {
    case qrByte: return 4 + qrCountBits[cls][qrByte] + 8;
    case qrNumeric: return c + 16;
    case qrAlnum: return c + 17;
    default: return c + 23;
  }
}

// Bits of a character that continues a segment holding `count` characters.
int qrContinueCost(int mode, int count) {
  switch (mode) {
    case qrByte: return 8;
    case qrNumeric: return count % 3 == 0 ? 4 : 3;
    case qrAlnum: return count % 2 == 0 ? 6 : 5;
    default: return 13;
  }
}

// Bits of the ECI header: mode 0111 and the designator in one, two or three bytes.
int qrEciBits(int eci) {
  if (eci < 0) return 0;
  return 4 + (eci < 128 ? 8 : eci < 16384 ? 16 : 24);
}

struct QrBitWriter {
  std::uint8_t* bits;
  int pos = 0;
  void put(int value, int count) {
    for (int i = count - 1; i >= 0; --i) bits[pos++] = std::uint8_t((value >> i) & 1);
  }
};

}  // namespace

namespace {

// GF(256) with the polynomial 0x11D, as tables of bytes, and the generator polynomial of each
// count of check codewords (1 to 30) with the roots a^0 .. a^(n-1): the Reed-Solomon check
// codewords of a block as the remainder of a shift register.
struct QrGf {
  std::uint8_t exp[512];
  std::uint8_t log[256];
  std::uint8_t gen[31][31];  // gen[n][0..n-1]: the coefficients below x^n, highest first

  QrGf() {
    int x = 1;
    for (int i = 0; i < 255; ++i) {
      exp[i] = std::uint8_t(x);
      log[x] = std::uint8_t(i);
      x <<= 1;
      if (x & 0x100) x ^= 0x11D;
    }
    for (int i = 255; i < 512; ++i) exp[i] = exp[i - 255];
    log[0] = 0;
    for (int n = 1; n <= 30; ++n) {
      // (x - a^0)(x - a^1)...(x - a^(n-1)), coefficients lowest first while building.
      std::uint8_t poly[31] = {1};
      int degree = 0;
      for (int r = 0; r < n; ++r) {
        std::uint8_t next[31] = {};
        for (int k = 0; k <= degree; ++k) {
          next[k + 1] ^= poly[k];
          next[k] ^= mul(poly[k], exp[r]);
        }
        ++degree;
        std::copy(next, next + 31, poly);
      }
      for (int k = 0; k < n; ++k) gen[n][k] = poly[n - 1 - k];
    }
  }
  std::uint8_t mul(int a, int b) const { return a == 0 || b == 0 ? 0 : exp[log[a] + log[b]]; }

  // The check codewords of a block, first one first.
  void checks(const std::uint8_t* data, int length, int n, std::uint8_t* out) const {
    std::fill(out, out + n, std::uint8_t(0));
    const std::uint8_t* g = gen[n];
    for (int i = 0; i < length; ++i) {
      const std::uint8_t factor = std::uint8_t(data[i] ^ out[0]);
      std::copy(out + 1, out + n, out);
      out[n - 1] = 0;
      if (factor == 0) continue;
      const int lf = log[factor];
      for (int k = 0; k < n; ++k)
        if (g[k]) out[k] ^= exp[lf + log[g[k]]];
    }
  }
};

const QrGf& qrGf() {
  static const QrGf gf;
  return gf;
}

// Inverts the modules of a layer where the mask's condition holds, one loop per mask.
template <class Cond>
void qrMaskWith(std::uint8_t* layer, int size, Cond cond) {
  for (int r = 0; r < size; ++r) {
    std::uint8_t* row = layer + std::size_t(r) * std::size_t(size);
    for (int c = 0; c < size; ++c)
      if (cond(r, c)) row[c] ^= 1;
  }
}

}  // namespace

// ---- tables and sizes -----------------------------------------------------------------------

clsQRCode::clsQRCode() = default;

int clsQRCode::RawDataModules(int v) {
  int result = (16 * v + 128) * v + 64;
  if (v >= 2) {
    const int a = v / 7 + 2;
    result -= (25 * a - 10) * a - 55;
    if (v >= 7) result -= 36;
  }
  return result;
}

int clsQRCode::RawCodewords(int version) { return RawDataModules(version) / 8; }

int clsQRCode::AlignmentPatterns(int version) {
  const int count = AlignmentCount(version);
  return count > 1 ? count * count - 3 : 0;
}

int clsQRCode::BlockCount(int version, int level) { return qrBlocks[level - 1][version]; }
int clsQRCode::CheckCount(int version, int level) { return qrChecks[level - 1][version]; }

int clsQRCode::DataCodewords(int version, int level) {
  return RawCodewords(version) - BlockCount(version, level) * CheckCount(version, level);
}

std::vector<int> clsQRCode::AlignmentCoordinates(int version) {
  std::vector<int> p;
  if (version < 2 || version > 40) return p;
  const int n = SymbolSize(version);
  const int s = qrStep[std::size_t(version)];
  p.push_back(6);
  std::vector<int> high;
  for (int x = n - 7; x >= 18 || high.empty(); x -= s) high.push_back(x);
  p.insert(p.end(), high.rbegin(), high.rend());
  return p;
}

// ---- bytes ----------------------------------------------------------------------------------

int clsQRCode::CharClass(std::uint8_t c) {
  if (c >= '0' && c <= '9') return 1;
  if ((c >= 'A' && c <= 'Z') || c == ' ' || c == '$' || c == '%' || c == '*' || c == '+' ||
      c == '-' || c == '.' || c == '/' || c == ':')
    return 2;
  return 0;
}

int clsQRCode::AlnumValue(std::uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  switch (c) {
    case ' ': return 36;
    case '$': return 37;
    case '%': return 38;
    case '*': return 39;
    case '+': return 40;
    case '-': return 41;
    case '.': return 42;
    case '/': return 43;
    case ':': return 44;
    default: return 0;
  }
}

bool clsQRCode::IsKanjiPair(std::uint8_t lead, std::uint8_t trail) {
  if (trail < 0x40) return false;
  return (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEA) ||
         (lead == 0xEB && trail <= 0xBF);
}

// ---- the data bit stream --------------------------------------------------------------------

int clsQRCode::planStream(const std::uint8_t* data, int length, int version) const {
  const int header = qrEciBits(mEci);
  if (length <= 0) return header + 4;
  const int cls = qrClass(version);

  // Cheapest stream up to each position ending in each mode, with the mode before it and the
  // length of the segment so far (kanji characters counted once).
  if (mPlan.size() < std::size_t(length) * 4) mPlan.resize(std::size_t(length) * 4);
  PlanCell* cells = mPlan.data();
  auto cell = [&](int t, int m) -> PlanCell& { return cells[std::size_t(t) * 4 + std::size_t(m)]; };

  for (int t = 0; t < length; ++t) {
    const int cc = CharClass(data[t]);
    for (int m = 0; m < 4; ++m) {
      PlanCell& here = cell(t, m);
      bool admissible = m == qrByte || (m == qrNumeric && cc == 1) || (m == qrAlnum && cc != 0) ||
                        (m == qrKanji && mKanji && t >= 1 && IsKanjiPair(data[t - 1], data[t]));
      if (!admissible) {
        here = {-1, qrInadmissible, 0};
        continue;
      }
      const int p = m == qrKanji ? t - 2 : t - 1;
      if (p < 0) {
        here = {-1, qrStartCost(cls, m), 1};
        continue;
      }
      PlanCell best{-1, qrInadmissible, 0};
      for (int pm = 0; pm < 4; ++pm) {
        const PlanCell& before = cell(p, pm);
        if (before.cost >= qrInadmissible) continue;
        const bool goOn = pm == m && before.count < qrLimit(cls, m);
        const int cost =
            before.cost + (goOn ? qrContinueCost(m, before.count) : qrStartCost(cls, m));
        if (cost < best.cost) best = {pm, cost, goOn ? before.count + 1 : 1};
      }
      here = best;
    }
  }

  int mode = 0;
  for (int m = 1; m < 4; ++m)
    if (cell(length - 1, m).cost < cell(length - 1, mode).cost) mode = m;
  mPlanLast = mode;
  return header + cell(length - 1, mode).cost + 4;
}

int clsQRCode::writeStream(std::uint8_t* bits, const std::uint8_t* data, int length, int version) const {
  QrBitWriter w{bits};
  if (mEci >= 0) {
    w.put(0b0111, 4);
    if (mEci < 128) w.put(mEci, 8);
    else if (mEci < 16384) w.put(0b10 << 14 | mEci, 16);
    else w.put(0b110 << 21 | mEci, 24);
  }
  if (length <= 0) {
    w.put(0, 4);
    return w.pos;
  }
  const int cls = qrClass(version);
  if (mModes.size() < std::size_t(length)) mModes.resize(std::size_t(length));
  std::uint8_t* modes = mModes.data();
  for (int t = length - 1, mode = mPlanLast; t >= 0;) {
    const int prev = mPlan[std::size_t(t) * 4 + std::size_t(mode)].prev;
    modes[t] = std::uint8_t(mode);
    if (mode == qrKanji) {
      modes[t - 1] = qrKanji;
      t -= 2;
    } else {
      t -= 1;
    }
    mode = prev;
  }

  for (int start = 0; start < length;) {
    const int m = modes[start];
    const int limit = m == qrKanji ? 2 * qrLimit(cls, m) : qrLimit(cls, m);
    int end = start;
    while (end < length && modes[end] == m && end - start < limit) ++end;
    const int n = end - start;
    const std::uint8_t* d = data + start;
    w.put(qrIndicator[m], 4);
    switch (m) {
      case qrNumeric:
        w.put(n, qrCountBits[cls][m]);
        for (int i = 0; i < n; i += 3) {
          const int g = std::min(3, n - i);
          int value = 0;
          for (int k = 0; k < g; ++k) value = value * 10 + (d[i + k] & 0x0F);
          w.put(value, g == 3 ? 10 : g == 2 ? 7 : 4);
        }
        break;
      case qrAlnum:
        w.put(n, qrCountBits[cls][m]);
        for (int i = 0; i < n; i += 2) {
          if (i + 1 < n) w.put(45 * AlnumValue(d[i]) + AlnumValue(d[i + 1]), 11);
          else w.put(AlnumValue(d[i]), 6);
        }
        break;
      case qrKanji:
        w.put(n / 2, qrCountBits[cls][m]);
        for (int i = 0; i + 1 < n; i += 2) {
          const int lead = d[i], trail = d[i + 1];
          const int base = lead <= 0x9F ? lead - 0x81 : lead - 0xC1;
          w.put(base * 0xC0 + (trail - 0x40), 13);
        }
        break;
      default:
        w.put(n, qrCountBits[cls][m]);
        for (int i = 0; i < n; ++i) w.put(d[i], 8);
        break;
    }
    start = end;
  }
  w.put(0, 4);
  return w.pos;
}

int clsQRCode::EncodeData(std::uint8_t* bits, const std::uint8_t* data, int length, int version,
                          bool countOnly) const {
  const int total = planStream(data, length, version);
  if (countOnly) return total;
  return writeStream(bits, data, length, version);
}

// ---- the symbol -----------------------------------------------------------------------------

int clsQRCode::chooseVersion(const std::uint8_t* data, int length, int level) const {
  constexpr int first[3] = {1, 10, 27};
  constexpr int last[3] = {9, 26, 40};
  for (int r = 0; r < 3; ++r) {
    const int bits = EncodeData(nullptr, data, length, first[r], true);
    for (int v = first[r]; v <= last[r]; ++v)
      if (DataCodewords(v, level) * 8 >= bits - 4) return v;
  }
  return 0;
}

int clsQRCode::BchRemainder(int value, int polynomial, int top, int steps) {
  for (int i = 0; i < steps; ++i) {
    value <<= 1;
    if (value & top) value = (value ^ polynomial) & (top - 1);
  }
  return value;
}

int clsQRCode::ApplyMask(std::uint8_t* layer, int size, int mask) {
  if (mask < 0 || mask > 7) mask = 0;
  switch (mask) {
    case 0: qrMaskWith(layer, size, [](int r, int c) { return (r + c) % 2 == 0; }); break;
    case 1: qrMaskWith(layer, size, [](int r, int) { return r % 2 == 0; }); break;
    case 2: qrMaskWith(layer, size, [](int, int c) { return c % 3 == 0; }); break;
    case 3: qrMaskWith(layer, size, [](int r, int c) { return (r + c) % 3 == 0; }); break;
    case 4: qrMaskWith(layer, size, [](int r, int c) { return (r / 2 + c / 3) % 2 == 0; }); break;
    case 5: qrMaskWith(layer, size, [](int r, int c) { return (r * c) % 2 + (r * c) % 3 == 0; }); break;
    case 6: qrMaskWith(layer, size, [](int r, int c) { return ((r * c) % 2 + (r * c) % 3) % 2 == 0; }); break;
    default: qrMaskWith(layer, size, [](int r, int c) { return ((r + c) % 2 + (r * c) % 3) % 2 == 0; }); break;
  }
  return mask;
}

void clsQRCode::DrawFunctionPatterns(std::uint8_t* layer, int version) {
  if (version < 1 || version > 40) return;
  const int n = SymbolSize(version);
  const int w = n + 3;
  auto set = [&](int r, int c, bool dark) { layer[std::size_t(r) * std::size_t(w) + std::size_t(c)] = dark ? 1 : 2; };

  // Finders with their separators at three corners.
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      const bool light = r == 7 || c == 7 || ((r == 1 || r == 5) && c >= 1 && c <= 5) ||
                         ((c == 1 || c == 5) && r >= 1 && r <= 5);
      set(r, c, !light);
      set(r, n - 1 - c, !light);
      set(n - 1 - r, c, !light);
    }
  // Format areas, reserved light, and the dark module.
  for (int k = 0; k < 8; ++k) {
    set(8, k, false);
    set(8, n - 1 - k, false);
    set(k, 8, false);
    set(n - 1 - k, 8, false);
  }
  set(8, 8, false);
  set(n - 8, 8, true);
  // Version areas.
  if (version >= 7)
    for (int i = 0; i < 3; ++i)
      for (int k = 0; k < 7; ++k) {
        set(n - 11 + i, k, false);
        set(k, n - 11 + i, false);
      }
  // Timing patterns.
  for (int k = 8; k <= n - 9; ++k) {
    set(6, k, k % 2 == 0);
    set(k, 6, k % 2 == 0);
  }
  // Alignment patterns, except where they would cover a finder.
  const std::vector<int> p = AlignmentCoordinates(version);
  for (int r : p)
    for (int c : p) {
      if ((r == 6 && c == 6) || (r == 6 && c == n - 7) || (r == n - 7 && c == 6)) continue;
      for (int dr = -2; dr <= 2; ++dr)
        for (int dc = -2; dc <= 2; ++dc)
          set(r + dr, c + dc, std::max(std::abs(dr), std::abs(dc)) != 1);
    }
}

bool clsQRCode::EncodeToMatrix(const QByteArray& bytes, int version, int level, int mask,
                               QrMatrix& out) {
  out.size = 0;
  out.version = out.level = out.mask = 0;
  out.modules.clear();
  if (version < 0) return false;
  if (level < 1 || level > 4) level = 2;
  if (mask < 0 || mask > 7) mask = 0;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
  const int length = int(bytes.size());

  if (version == 0 || version > 40) version = chooseVersion(data, length, level);
  if (version == 0) return false;
  const int dataWords = DataCodewords(version, level);
  // Measured first, so that a long input for a fixed version is refused before it is written.
  const int needed = planStream(data, length, version);
  if (dataWords * 8 < needed - 4) return false;

  // Data bit stream, completed to exactly the data codewords. The buffers are the coder's and
  // kept from one symbol to the next: a report of many codes allocates them once.
  mBits.assign(std::size_t(std::max(needed, dataWords * 8)), 0);
  int b = writeStream(mBits.data(), data, length, version);
  const int capacity = dataWords * 8;
  if (b < capacity) {
    while (b % 8 != 0) mBits[std::size_t(b++)] = 0;
    for (int pad = 0; b < capacity; pad ^= 1) {
      QrBitWriter w{mBits.data(), b};
      w.put(pad == 0 ? 0xEC : 0x11, 8);
      b = w.pos;
    }
  }
  mWords.resize(std::size_t(dataWords));
  for (int i = 0; i < dataWords; ++i) {
    int v = 0;
    const std::uint8_t* bit = mBits.data() + std::size_t(i) * 8;
    for (int k = 0; k < 8; ++k) v = v << 1 | bit[k];
    mWords[std::size_t(i)] = std::uint8_t(v);
  }

  // Reed-Solomon blocks: the short ones first, each one codeword shorter.
  const int blocks = BlockCount(version, level);
  const int checks = CheckCount(version, level);
  const int longLen = (dataWords + blocks - 1) / blocks;
  const int shortBlocks = dataWords % blocks > 0 ? blocks - dataWords % blocks : 0;
  mCheckWords.resize(std::size_t(blocks * checks));
  mBlockStart.resize(std::size_t(blocks));
  const QrGf& gf = qrGf();
  for (int k = 0, at = 0; k < blocks; ++k) {
    const int len = k < shortBlocks ? longLen - 1 : longLen;
    mBlockStart[std::size_t(k)] = at;
    gf.checks(mWords.data() + at, len, checks, mCheckWords.data() + std::size_t(k * checks));
    at += len;
  }

  // Interleaving, one byte per bit.
  const int raw = RawCodewords(version);
  mStream.resize(std::size_t(raw) * 8);
  QrBitWriter cw{mStream.data()};
  for (int i = 0; i < longLen; ++i)
    for (int k = 0; k < blocks; ++k) {
      const int len = k < shortBlocks ? longLen - 1 : longLen;
      if (i < len) cw.put(mWords[std::size_t(mBlockStart[std::size_t(k)] + i)], 8);
    }
  for (int m = 0; m < checks; ++m)
    for (int k = 0; k < blocks; ++k) cw.put(mCheckWords[std::size_t(k * checks + m)], 8);

  // Function patterns, then the codeword bits in the two-column zigzag.
  const int n = SymbolSize(version);
  const int w = n + 3;
  mFn.assign(std::size_t(w) * std::size_t(w), 0);
  mLayer.assign(std::size_t(n) * std::size_t(n), 0);
  std::uint8_t* fn = mFn.data();
  std::uint8_t* dataLayer = mLayer.data();
  DrawFunctionPatterns(fn, version);
  int next = 0;
  const int total = cw.pos;
  bool upward = true;
  for (int right = n - 1; right >= 1; right -= 2) {
    if (right == 6) right = 5;
    for (int step = 0; step < n; ++step) {
      const int r = upward ? n - 1 - step : step;
      for (int c = right; c >= right - 1; --c) {
        if (fn[std::size_t(r) * std::size_t(w) + std::size_t(c)] != 0) continue;
        if (next < total) dataLayer[std::size_t(r) * std::size_t(n) + std::size_t(c)] = mStream[std::size_t(next++)];
      }
    }
    upward = !upward;
  }

  mask = ApplyMask(dataLayer, n, mask);
  out.modules.resize(std::size_t(n) * std::size_t(n));
  std::uint8_t* modules = out.modules.data();
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      const std::uint8_t f = fn[std::size_t(r) * std::size_t(w) + std::size_t(c)];
      modules[std::size_t(r) * std::size_t(n) + std::size_t(c)] =
          (f != 0 ? f : dataLayer[std::size_t(r) * std::size_t(n) + std::size_t(c)]) & 1;
    }
  auto put = [&](int r, int c, int bit) { modules[std::size_t(r) * std::size_t(n) + std::size_t(c)] = std::uint8_t(bit & 1); };

  if (version >= 7) {
    const int word = version << 12 | BchRemainder(version, 0x1F25, 1 << 12, 12);
    for (int i = 0; i < 18; ++i) {
      const int bit = word >> i & 1;
      put(n - 11 + i % 3, i / 3, bit);
      put(i / 3, n - 11 + i % 3, bit);
    }
  }
  const int formatData = (((level - 1) ^ 1) << 3) | mask;
  const int format =
      (formatData << 10 | BchRemainder(formatData, 0x537, 1 << 10, 10)) ^ 0b101010000010010;
  for (int i = 0; i <= 5; ++i) put(8, i, format >> (14 - i));
  put(8, 7, format >> 8);
  put(8, 8, format >> 7);
  put(7, 8, format >> 6);
  for (int i = 0; i <= 5; ++i) put(i, 8, format >> i);
  for (int i = 0; i <= 6; ++i) put(n - 1 - i, 8, format >> (14 - i));
  for (int i = 0; i <= 7; ++i) put(8, n - 8 + i, format >> (7 - i));
  put(n - 8, 8, 1);

  out.version = version;
  out.level = level;
  out.mask = mask;
  out.size = n;
  return true;
}

QImage clsQRCode::EncodeToPicture(const QByteArray& data, int version, int level, int mask) {
  QrMatrix m;
  if (!EncodeToMatrix(data, version, level, mask, m)) return QImage();
  // The layer with its three spare rows and columns, as the picture is drawn from it.
  const int w = m.size + 3;
  std::vector<std::uint8_t> layer(std::size_t(w) * std::size_t(w));
  for (int r = 0; r < m.size; ++r)
    std::copy_n(m.modules.begin() + std::ptrdiff_t(r) * m.size, m.size,
                layer.begin() + std::ptrdiff_t(r) * w);
  return CodePicture::MatrixToPicture(layer.data(), w, w, 4, 4, 1, 1);
}

// ---- the program's calls --------------------------------------------------------------------

namespace QrEncoder {

namespace {

bool qrEncodeWith(clsQRCode& coder, const QByteArray& bytes, int level, int minVersion,
                  QrMatrix& out, QString* error) {
  const int lvl = std::clamp(level, 0, 3) + 1;
  // The smallest version that holds the data; a larger minimum is then sure to hold them too.
  if (coder.EncodeToMatrix(bytes, 0, lvl, 0, out)) {
    if (minVersion > out.version && minVersion <= 40)
      return coder.EncodeToMatrix(bytes, minVersion, lvl, 0, out);
    return true;
  }
  if (error)
    *error = QObject::tr("数据太长，无法生成二维码（%1 字节）。").arg(bytes.size());
  return false;
}

}  // namespace

bool Encode(const QByteArray& bytes, int level, int minVersion, QrMatrix& out, QString* error) {
  clsQRCode coder;
  return qrEncodeWith(coder, bytes, level, minVersion, out, error);
}

bool TextBytes(const QString& text, const QString& encoding, QByteArray& bytes) {
  if (encoding.compare(QStringLiteral("ANSI"), Qt::CaseInsensitive) == 0) {
    bytes = ToGbk(text);
    return FromGbk(bytes) == text;
  }
  bytes = text.toUtf8();
  return true;
}

bool Encode(const QString& text, const QString& encoding, int level, int minVersion,
            QrMatrix& out, QString* error) {
  out = QrMatrix();
  if (text.isEmpty()) {
    if (error) *error = QObject::tr("没有要编码的数据。");
    return false;
  }
  QByteArray bytes;
  if (!TextBytes(text, encoding, bytes)) {
    if (error) *error = QObject::tr("文本中有 %1 编码无法表示的字符。").arg(encoding);
    return false;
  }
  clsQRCode coder;
  const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
  if (!ascii)
    coder.SetEci(encoding.compare(QStringLiteral("ANSI"), Qt::CaseInsensitive) == 0 ? 29 : 26);
  return qrEncodeWith(coder, bytes, level, minVersion, out, error);
}

int ByteCapacity(int version, int level) {
  const int v = std::clamp(version, 1, 40);
  const int bits = clsQRCode::DataCodewords(v, std::clamp(level, 0, 3) + 1) * 8;
  return (bits - 4 - qrCountBits[qrClass(v)][qrByte]) / 8;
}

}  // namespace QrEncoder
