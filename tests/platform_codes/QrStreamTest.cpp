#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <vector>

#include "platform/files/QrEncoder.h"

namespace {

int qrsBits(const QByteArray& data, int version = 1, bool kanji = false, int eci = -1) {
  clsQRCode q;
  q.SetKanji(kanji);
  q.SetEci(eci);
  const auto* d = reinterpret_cast<const std::uint8_t*>(data.constData());
  const int counted = q.EncodeData(nullptr, d, int(data.size()), version, true);
  std::vector<std::uint8_t> bits(std::size_t(counted) + 64, 7);
  const int written = q.EncodeData(bits.data(), d, int(data.size()), version, false);
  EXPECT_EQ(written, counted) << "counting and writing agree";
  for (int i = 0; i < written; ++i) EXPECT_LE(bits[std::size_t(i)], 1);
  EXPECT_EQ(bits[std::size_t(written)], 7) << "nothing written past the stream";
  return counted;
}

QString qrsStream(const QByteArray& data, int version = 1) {
  clsQRCode q;
  std::vector<std::uint8_t> bits(4096);
  const int n = q.EncodeData(bits.data(), reinterpret_cast<const std::uint8_t*>(data.constData()),
                             int(data.size()), version, false);
  QString s;
  for (int i = 0; i < n; ++i) s += QChar(u'0' + bits[std::size_t(i)]);
  return s;
}

}  // namespace

TEST(QrStreamTest, SegmentationGivesTheShortestStream) {
  struct Case {
    QByteArray data;
    int bits;
  } cases[] = {
      {"123", 28},
      {"5", 22},
      {"A", 23},
      {"abc", 40},  // lower case is not alphanumeric
      {"HELLO WORLD", 78},
      {"A1", 28},
      {"1A", 28},
      {"12A", 34},  // one alphanumeric segment, not numeric then alphanumeric
      {"a1234567890", 72},
      {"ab123456", 66},
      {"a111", 48},   // a tie: byte mode, the lower number, wins
      {"a1111", 52},  // byte a, then numeric 1111
      {"0123456789012345ABCD", 107},
      {"", 4},
  };
  for (const Case& c : cases) EXPECT_EQ(qrsBits(c.data), c.bits) << c.data.constData();
}

TEST(QrStreamTest, BitsOfSegmentsAndTerminator) {
  EXPECT_EQ(qrsStream("123"), QStringLiteral("0001" "0000000011" "0001111011" "0000"));
  EXPECT_EQ(qrsStream(""), QStringLiteral("0000"));
  // Byte a (8-bit count) then numeric 1111: a group of three and a last digit in 4 bits.
  EXPECT_EQ(qrsStream("a1111"),
            QStringLiteral("0100" "00000001" "01100001" "0001" "0000000100" "0001101111" "0001" "0000"));
  // Alphanumeric pairs: 45 * A + 1, then a single character in 6 bits.
  EXPECT_EQ(qrsStream("A1B"),
            QStringLiteral("0010" "000000011" "00111000011" "001011" "0000"));
  // From version 10 the byte count takes 16 bits.
  EXPECT_EQ(qrsBits("abc", 10), 48);
  EXPECT_EQ(qrsBits("abc", 27), 48);
  EXPECT_EQ(qrsBits("123", 27), 32);
}

TEST(QrStreamTest, SegmentsSplitAtTheirCountLimit) {
  // 256 bytes outside the alphanumeric set at versions 1-9: 255 and 1 bytes.
  EXPECT_EQ(qrsBits(QByteArray(256, 'x')), 2076);
  // 2048 alphanumeric characters at versions 10-26: 2047 and 1.
  const int one = 4 + 11 + 1023 * 11 + 6;   // 2047 characters
  const int two = 4 + 11 + 6;               // the last one
  EXPECT_EQ(qrsBits(QByteArray(2048, 'A'), 10), one + two + 4);
}

TEST(QrStreamTest, KanjiOnlyForDeclaredShiftJisBytes) {
  const QByteArray sjis("\x93\x5F\x8C\xA0", 4);
  const QByteArray gbk("\x81\x40\x81\x41\x81\x42\x81\x43", 8);
  EXPECT_EQ(qrsBits(sjis, 1, true), 42);
  EXPECT_EQ(qrsBits(gbk, 1, true), 68);
  // Chinese text in GBK or UTF-8 must stay bytes: kanji segments would decode to other text.
  EXPECT_EQ(qrsBits(sjis), 4 + 8 + 32 + 4);
  EXPECT_EQ(qrsBits(gbk), 4 + 8 + 64 + 4);
  EXPECT_EQ(qrsBits(QString::fromUtf8("张三").toUtf8()), 4 + 8 + 48 + 4);
}

TEST(QrStreamTest, EciDesignatorComesFirst) {
  clsQRCode q;
  q.SetEci(26);
  std::vector<std::uint8_t> bits(256);
  const QByteArray data = QString::fromUtf8("张").toUtf8();
  const int n = q.EncodeData(bits.data(), reinterpret_cast<const std::uint8_t*>(data.constData()),
                             int(data.size()), 1, false);
  EXPECT_EQ(n, 12 + 4 + 8 + 24 + 4);
  QString head;
  for (int i = 0; i < 16; ++i) head += QChar(u'0' + bits[std::size_t(i)]);
  EXPECT_EQ(head, QStringLiteral("0111" "00011010" "0100"));
}
