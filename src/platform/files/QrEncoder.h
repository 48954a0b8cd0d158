#pragma once
// QR code symbols of model 2, versions 1 to 40, error-correction levels L, M, Q and H, written
// here without outside libraries: the data bit stream with an optimal split into numeric,
// alphanumeric, byte (and, for Shift JIS bytes only, kanji) segments, Reed-Solomon blocks over
// GF(256), the module matrix with its function patterns, the data mask and the format and
// version words.
//
// Text is turned into bytes by its encoding and written in byte segments; text that is not
// plain ASCII carries the ECI designator of its encoding, so that a reader gets the text back
// and does not guess the code page. Kanji segments are written only when the caller declares
// the bytes to be Shift JIS: judged by byte values alone, Chinese GBK or UTF-8 text would
// become wrong kanji.
//
//   QrMatrix m;
//   QString error;
//   if (QrEncoder::Encode(text, "UTF-8", 1 /*M*/, 0 /*automatic*/, m, &error))
//     image = CodePicture::QrImage(m, 4, 4);
#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

#include "platform/files/ReedSolomon.h"

// A finished symbol: size x size modules, row by row from the top, 1 dark and 0 light.
struct QrMatrix {
  int version = 0;
  int level = 0;  // 1 L, 2 M, 3 Q, 4 H
  int mask = 0;
  int size = 0;
  std::vector<std::uint8_t> modules;

  bool IsNull() const { return size == 0; }
  bool Dark(int row, int col) const { return modules[std::size_t(row * size + col)] != 0; }
};

// The symbol builder. Versions, levels and masks are numbered as the code dialog passes them:
// version 0 (or above 40) automatic, 1 to 40 fixed; level 1 L, 2 M, 3 Q, 4 H (others M);
// mask 0 to 7 (others 0; the mask is not chosen by evaluation).
class clsQRCode {
 public:
  clsQRCode();

  // Kanji segments for byte pairs in the Shift JIS kanji ranges; off unless the bytes are
  // known to be Shift JIS.
  void SetKanji(bool on) { mKanji = on; }
  // The ECI designator written before the data (26 UTF-8, 29 GB 2312/GBK ...); -1 for none.
  void SetEci(int designator) { mEci = designator; }

  static int RawDataModules(int version);
  static int RawCodewords(int version);
  static int SymbolSize(int version) { return 4 * version + 17; }
  static int AlignmentCount(int version) { return version >= 2 ? version / 7 + 2 : 1; }
  static int AlignmentPatterns(int version);
  // Data codewords of a version at a level (1 to 4).
  static int DataCodewords(int version, int level);
  static int BlockCount(int version, int level);
  static int CheckCount(int version, int level);
  // Centre coordinates of the alignment patterns along one axis, 6 first.
  static std::vector<int> AlignmentCoordinates(int version);

  // 1 digit, 2 other alphanumeric character, 0 anything else.
  static int CharClass(std::uint8_t c);
  static int AlnumValue(std::uint8_t c);
  static bool IsKanjiPair(std::uint8_t lead, std::uint8_t trail);

  // The data bit stream of the bytes for a version's class of count widths (1-9, 10-26,
  // 27-40), terminator included: its length in bits, and with countOnly false the bits, one
  // byte per bit, written into `bits` from index 0 (room for the returned length needed).
  int EncodeData(std::uint8_t* bits, const std::uint8_t* data, int length, int version,
                 bool countOnly) const;

  // The symbol of the bytes; false when they fit no version (or not the fixed one) or the
  // version is negative.
  bool EncodeToMatrix(const QByteArray& data, int version, int level, int mask, QrMatrix& out);
  // The symbol as a picture, one pixel per module, with a 4-module quiet zone; a null image
  // when the bytes do not fit.
  QImage EncodeToPicture(const QByteArray& data, int version, int level, int mask);

  // value * x^steps modulo the polynomial whose top bit is `top`.
  static int BchRemainder(int value, int polynomial, int top, int steps);
  // Inverts the data layer (size x size) where the mask's condition holds; the mask used.
  static int ApplyMask(std::uint8_t* layer, int size, int mask);
  // The function patterns into a layer of (n + 3) x (n + 3) bytes: 1 dark function module,
  // 2 light function module, 0 data module. Nothing outside versions 1 to 40.
  static void DrawFunctionPatterns(std::uint8_t* layer, int version);

 private:
  // The cheapest split into segments (kept for writeStream), and the stream's length in bits.
  int planStream(const std::uint8_t* data, int length, int version) const;
  // Writes the stream of the last plan; its length in bits.
  int writeStream(std::uint8_t* bits, const std::uint8_t* data, int length, int version) const;
  int chooseVersion(const std::uint8_t* data, int length, int level) const;

  struct PlanCell {
    int prev;
    int cost;
    int count;
  };

  bool mKanji = false;
  int mEci = -1;
  // Work space kept from one symbol to the next.
  mutable std::vector<PlanCell> mPlan;
  mutable std::vector<std::uint8_t> mModes;
  mutable int mPlanLast = 0;
  std::vector<std::uint8_t> mBits, mWords, mCheckWords, mStream, mFn, mLayer;
  std::vector<int> mBlockStart;
};

// The calls the rest of the program makes. level: 0 L, 1 M, 2 Q, 3 H. minVersion: 0 for the
// smallest version that holds the data, 1 to 40 for the smallest version to consider (a
// larger one is taken when the data need it). The error text is one the user can read.
namespace QrEncoder {

// Bytes as they are, in byte, numeric and alphanumeric segments, without an ECI designator.
bool Encode(const QByteArray& bytes, int level, int minVersion, QrMatrix& out, QString* error);

// Text in the encoding "UTF-8" or "ANSI" (the Chinese code page GBK): byte segments with the
// designator 26 (UTF-8) or 29 (GBK) when the text is not plain ASCII. Empty text, text the
// encoding cannot hold, and text that fits no version are refused.
bool Encode(const QString& text, const QString& encoding, int level, int minVersion,
            QrMatrix& out, QString* error);

// The bytes of the text in "UTF-8" or "ANSI" (GBK); false when a character has no code there.
bool TextBytes(const QString& text, const QString& encoding, QByteArray& bytes);

// The largest number of bytes of one byte segment that fit a version (1 to 40) at a level
// (0 to 3), without a designator.
int ByteCapacity(int version, int level);

}  // namespace QrEncoder
