/*
 * Checks the structure of QR symbols without a reader: capacities, alignment positions, the format
 * and version words, the choice of version and the final picture. Most tests encode a short text
 * through clsQRCode and read single modules back from the QrMatrix; others call its static table
 * functions or feed hand-made cells to CodePicture. Levels run from 1 to 4 for L, M, Q and H in
 * clsQRCode but from 0 to 3 in QrEncoder. Expected numbers are written out rather than taken from
 * the encoder, so an error in its tables cannot confirm itself.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>

#include <vector>

#include "platform/files/CodePicture.h"
#include "platform/files/QrEncoder.h"

namespace {

// A new coder for each symbol keeps one call from influencing the next. A failed encode is
// recorded, but the matrix is still returned and the calling test goes on.
QrMatrix qrsySymbol(const QByteArray& data, int version, int level, int mask) {
  clsQRCode q;
  QrMatrix m;
  EXPECT_TRUE(q.EncodeToMatrix(data, version, level, mask, m));
  return m;
}

// The format word as the first copy (round the top-left finder) holds it, bit 14 first.
int qrsyFormatFirst(const QrMatrix& m) {
  // The path runs along row 8 and then up column 8. It steps over column 6 and row 6, which belong
  // to the timing patterns, and collects 6 + 1 + 1 + 1 + 6 = 15 bits.
  int w = 0;
  for (int c = 0; c <= 5; ++c) w = w << 1 | m.Dark(8, c);
  w = w << 1 | m.Dark(8, 7);
  w = w << 1 | m.Dark(8, 8);
  w = w << 1 | m.Dark(7, 8);
  for (int r = 5; r >= 0; --r) w = w << 1 | m.Dark(r, 8);
  return w;
}

// The second copy is split: 7 bits go up column 8 from the bottom edge and 8 go along row 8 to the
// right edge. The module at row n - 8 of that column is the fixed dark one, so the first loop
// stops before it.
int qrsyFormatSecond(const QrMatrix& m) {
  const int n = m.size;
  int w = 0;
  for (int r = n - 1; r >= n - 7; --r) w = w << 1 | m.Dark(r, 8);
  for (int c = n - 8; c <= n - 1; ++c) w = w << 1 | m.Dark(8, c);
  return w;
}

}  // namespace

TEST(QrSymbolTest, SizesAndCapacities) {
  EXPECT_EQ(clsQRCode::RawCodewords(1), 26);
  EXPECT_EQ(clsQRCode::RawCodewords(40), 3706);
  EXPECT_EQ(clsQRCode::SymbolSize(40), 177);
  struct Row {
    int version;
    int data[4];  // L, M, Q, H
  } rows[] = {{1, {19, 16, 13, 9}}, {5, {108, 86, 62, 46}}, {9, {232, 182, 132, 100}},
              {40, {2956, 2334, 1666, 1276}}};
  for (const Row& r : rows)
    for (int level = 1; level <= 4; ++level)
      EXPECT_EQ(clsQRCode::DataCodewords(r.version, level), r.data[level - 1])
          << "version " << r.version << " level " << level;
  // The mode takes 4 bits and the byte count 16 at these versions. For 40-L, 2956 * 8 - 20 = 23628
  // bits hold 2953 whole bytes; the 4 bits left over are not enough for another.
  EXPECT_EQ(QrEncoder::ByteCapacity(40, 0), 2953);
  EXPECT_EQ(QrEncoder::ByteCapacity(10, 1), 213);
}

// Where the distances cannot all be equal, the first one differs: version 36 goes from 6 to 24 and
// then on in steps of 26. Version 1 has no alignment pattern.
TEST(QrSymbolTest, AlignmentCoordinatesAreTheStandardOnes) {
  struct Row {
    int version;
    std::vector<int> at;
  } rows[] = {{1, {}},
              {2, {6, 18}},
              {6, {6, 34}},
              {7, {6, 22, 38}},
              {14, {6, 26, 46, 66}},
              {21, {6, 28, 50, 72, 94}},
              {32, {6, 34, 60, 86, 112, 138}},
              {36, {6, 24, 50, 76, 102, 128, 154}},
              {40, {6, 30, 58, 86, 114, 142, 170}}};
  for (const Row& r : rows) EXPECT_EQ(clsQRCode::AlignmentCoordinates(r.version), r.at) << r.version;

  // Versions 2 to 6: one pattern, at (n - 7, n - 7).
  for (int v = 2; v <= 6; ++v) {
    const int n = clsQRCode::SymbolSize(v);
    // Each row of the layer has three spare cells and three spare rows follow, so the row stride
    // is n + 3, not n. In the layer 1 is a dark function module, 2 a light one and 0 a cell still
    // free for data.
    std::vector<std::uint8_t> layer(std::size_t((n + 3) * (n + 3)));
    clsQRCode::DrawFunctionPatterns(layer.data(), v);
    auto at = [&](int r, int c) { return layer[std::size_t(r * (n + 3) + c)]; };
    EXPECT_EQ(at(n - 7, n - 7), 1) << v;
    EXPECT_EQ(at(n - 8, n - 7), 2) << v;
    EXPECT_EQ(at(n - 9, n - 7), 1) << v;
    EXPECT_EQ(at(n - 10, n - 7), 0) << "data module above the pattern, version " << v;
    EXPECT_EQ(at(n, n), 0) << "spare rows stay untouched";
  }
}

TEST(QrSymbolTest, FormatAndVersionWords) {
  // The version number fills the upper 6 bits and its BCH remainder the lower 12: 7 << 12 is
  // 0x7000, and the remainder 0xC94 completes the word.
  EXPECT_EQ(7 << 12 | clsQRCode::BchRemainder(7, 0x1F25, 1 << 12, 12), 0x07C94);
  EXPECT_EQ(40 << 12 | clsQRCode::BchRemainder(40, 0x1F25, 1 << 12, 12), 0x28C69);

  // Level bits L 01, M 00, Q 11, H 10, mask 0.
  const int expected[4] = {0x77C4, 0x5412, 0x355F, 0x1689};
  for (int level = 1; level <= 4; ++level) {
    const QrMatrix m = qrsySymbol("QR", 2, level, 0);
    EXPECT_EQ(qrsyFormatFirst(m), expected[level - 1]) << level;
    EXPECT_EQ(qrsyFormatSecond(m), expected[level - 1]) << level;
    EXPECT_TRUE(m.Dark(m.size - 8, 8)) << "the dark module";
  }

  // Version words exist from version 7 on. The two copies are transposes of each other, so the
  // same loop reads both by swapping row and column. Bit 17 sits at row n - 9, column 5 in the
  // lower copy.
  const QrMatrix v7 = qrsySymbol("version seven", 7, 2, 3);
  int lower = 0, upper = 0;
  for (int i = 17; i >= 0; --i) {
    lower = lower << 1 | v7.Dark(v7.size - 11 + i % 3, i / 3);
    upper = upper << 1 | v7.Dark(i / 3, v7.size - 11 + i % 3);
  }
  EXPECT_EQ(lower, 0x07C94);
  EXPECT_EQ(upper, 0x07C94);
  // Removing the XOR pattern leaves level bits 00 and mask 3 above the 10 check bits.
  EXPECT_EQ(qrsyFormatFirst(v7) ^ 0x5412, (3 << 10) | clsQRCode::BchRemainder(3, 0x537, 1 << 10, 10));
}

// A bad mask falls back to 0, a bad level to M and a version above 40 to automatic choice. A
// negative version is refused instead, with an empty matrix and a null picture.
TEST(QrSymbolTest, OutOfRangeArgumentsFallBack) {
  const QrMatrix mask0 = qrsySymbol("FALLBACK", 0, 2, 0);
  EXPECT_EQ(qrsySymbol("FALLBACK", 0, 2, -1).modules, mask0.modules);
  EXPECT_EQ(qrsySymbol("FALLBACK", 0, 2, 8).modules, mask0.modules);
  EXPECT_EQ(qrsySymbol("FALLBACK", 0, 0, 0).modules, mask0.modules);
  EXPECT_EQ(qrsySymbol("FALLBACK", 0, 5, 0).modules, mask0.modules);
  EXPECT_EQ(qrsySymbol("FALLBACK", 41, 2, 0).modules, mask0.modules) << "above 40 is automatic";

  clsQRCode q;
  QrMatrix m;
  EXPECT_FALSE(q.EncodeToMatrix("x", -1, 2, 0, m));
  EXPECT_TRUE(m.IsNull());
  EXPECT_TRUE(q.EncodeToPicture("x", -1, 2, 0).isNull());
}

TEST(QrSymbolTest, VersionChoiceAtTheCapacityEdges) {
  clsQRCode q;
  QrMatrix m;
  // 34 digits fill version 1-M to the bit, the terminator left out; 35 need version 2.
  const QByteArray digits34(34, '7');
  ASSERT_TRUE(q.EncodeToMatrix(digits34, 0, 2, 0, m));
  EXPECT_EQ(m.version, 1);
  ASSERT_TRUE(q.EncodeToMatrix(digits34 + '7', 0, 2, 0, m));
  EXPECT_EQ(m.version, 2);
  EXPECT_FALSE(q.EncodeToMatrix(digits34 + '7', 1, 2, 0, m)) << "a fixed version is not exceeded";
  EXPECT_TRUE(q.EncodeToMatrix(digits34, 1, 2, 0, m));

  // 231 bytes fit no version up to 9 at L, so they are measured again with 16-bit counts.
  ASSERT_TRUE(q.EncodeToMatrix(QByteArray(230, 'x'), 0, 1, 0, m));
  EXPECT_EQ(m.version, 9);
  ASSERT_TRUE(q.EncodeToMatrix(QByteArray(231, 'x'), 0, 1, 0, m));
  EXPECT_EQ(m.version, 10);

  EXPECT_TRUE(q.EncodeToMatrix(QByteArray(2953, 'x'), 0, 1, 0, m));
  EXPECT_EQ(m.version, 40);
  EXPECT_FALSE(q.EncodeToMatrix(QByteArray(2954, 'x'), 0, 1, 0, m));
  // Far beyond any symbol: refused before a stream is written.
  EXPECT_FALSE(q.EncodeToMatrix(QByteArray(40000, 'x'), 40, 1, 0, m));
}

TEST(QrSymbolTest, EmptyDataMakeAVersionOnePicture) {
  clsQRCode q;
  const QImage pic = q.EncodeToPicture(QByteArray(), 0, 2, 0);
  // 21 modules at one pixel each plus a quiet zone of 4 on both sides. Columns 3 and 25 are
  // therefore the light ones right next to the symbol.
  ASSERT_EQ(pic.size(), QSize(29, 29));
  EXPECT_EQ(pic.pixelColor(4, 4), QColor(Qt::black)) << "finder corner after the quiet zone";
  for (int k = 0; k < 29; ++k)
    for (int edge : {0, 3, 25, 28}) {
      EXPECT_EQ(pic.pixelColor(k, edge), QColor(Qt::white)) << k << "," << edge;
      EXPECT_EQ(pic.pixelColor(edge, k), QColor(Qt::white)) << edge << "," << k;
    }
}

TEST(CodePictureTest, MatrixToPictureKeepsRowsAndColours) {
  // 24 cells a side match a version 1 layer with its three spare cells. With 4 blank pixels before
  // and 1 after, the picture is 29 wide, and the spare cells complete the quiet zone.
  std::vector<std::uint8_t> cells(24 * 24, 0);
  cells[0] = 1;           // top-left
  cells[1] = 2;           // grey
  cells[2] = 200;         // any code above 2 is black
  cells[23 * 24 + 5] = 1; // last row
  const QImage pic = CodePicture::MatrixToPicture(cells.data(), 24, 24, 4, 4, 1, 1);
  ASSERT_EQ(pic.size(), QSize(29, 29));
  EXPECT_EQ(pic.pixelColor(4, 4), QColor(Qt::black));
  EXPECT_EQ(pic.pixelColor(5, 4), QColor(128, 128, 128));
  EXPECT_EQ(pic.pixelColor(6, 4), QColor(Qt::black));
  EXPECT_EQ(pic.pixelColor(9, 27), QColor(Qt::black)) << "the first row in memory is the top row";
  EXPECT_EQ(pic.pixelColor(3, 3), QColor(Qt::white));
  EXPECT_EQ(pic.pixelColor(28, 28), QColor(Qt::white));
}
