// Stored password scrambling: round trips, the shape of the scrambled text, and damaged texts.
#include <gtest/gtest.h>

#include <QHash>
#include <QSet>

#include "common/Gbk.h"
#include "common/mdlString.h"

using mdlString::DecodePwd;
using mdlString::EncodePwd;

namespace {

bool allAlnumAscii(const QString& s) {
  for (QChar c : s)
    if (c.unicode() > 0x7F || !c.isLetterOrNumber()) return false;
  return true;
}

}  // namespace

TEST(Pwd, RoundTripsAndLength) {
  struct Case {
    const char* pwd;
    int encodedLength;
  };
  const Case cases[] = {
      {"abcde", 10},      {"张三", 8},         {"Pa$$ w0rd'-\"", 24},
      {"管理员123", 18},  {"\x7f~ ", 6},       {"a", 2},
  };
  for (const Case& c : cases) {
    const QString pwd = QString::fromUtf8(c.pwd);
    for (int round = 0; round < 20; ++round) {
      const QString enc = EncodePwd(pwd);
      ASSERT_EQ(enc.size(), c.encodedLength) << c.pwd;
      EXPECT_TRUE(allAlnumAscii(enc)) << enc.toStdString();
      EXPECT_EQ(DecodePwd(enc), pwd) << enc.toStdString();
    }
  }
  EXPECT_EQ(EncodePwd(QString()), QString());
  EXPECT_EQ(DecodePwd(QString()), QString());
}

TEST(Pwd, EveryByteAndKeySurvives) {
  // All 256 byte values cannot be typed, but every GBK lead/trail byte and every ASCII byte is
  // reached by this text; many encodings exercise every key 0..5.
  QString all;
  for (int c = 1; c < 128; ++c) all += QChar(c);
  all += QString::fromUtf8("啊齄丂亐狛");
  QSet<QString> seen;
  for (int i = 0; i < 50; ++i) {
    const QString enc = EncodePwd(all);
    ASSERT_EQ(DecodePwd(enc), all);
    seen.insert(enc);
  }
  EXPECT_GT(seen.size(), 1) << "the scrambled form should vary between calls";
}

TEST(Pwd, OnlyPairsWithinTheByteRangeDecode) {
  // Over all 62 x 62 pairs of table characters: v = 62 * (c div 8) + a must not exceed 255,
  // and the single byte must be GBK text on its own. Each such byte is reachable with each of
  // the 8 values of c mod 8, whatever the order of the table.
  QString table;
  for (char c = 'A'; c <= 'Z'; ++c) table += QLatin1Char(c);
  for (char c = 'a'; c <= 'z'; ++c) table += QLatin1Char(c);
  for (char c = '0'; c <= '9'; ++c) table += QLatin1Char(c);
  int textBytes = 0;
  for (int b = 0; b < 256; ++b)
    if (!FromGbk(QByteArray(1, char(b))).contains(QChar(0xFFFD))) ++textBytes;
  ASSERT_GE(textBytes, 128);  // ASCII at least

  QHash<QString, int> hits;
  int decoded = 0;
  for (QChar a : table)
    for (QChar c : table) {
      const QString plain = DecodePwd(QString(a) + c);
      if (plain.isEmpty()) continue;
      ++decoded;
      ASSERT_EQ(plain.size(), 1);
      ++hits[plain];
    }
  EXPECT_EQ(decoded, 8 * textBytes);
  EXPECT_EQ(hits.size(), textBytes);
  for (auto it = hits.cbegin(); it != hits.cend(); ++it) EXPECT_EQ(it.value(), 8);
}

TEST(Pwd, DamagedTextsDecodeToEmpty) {
  const QString good = EncodePwd(QStringLiteral("secret"));
  const QString cases[] = {
      good.left(4) + QStringLiteral(" ") + good.mid(5),   // a blank
      good.left(2) + QStringLiteral("'") + good.mid(3),   // an apostrophe
      QStringLiteral("-") + good.mid(1),                  // a minus sign
      good + QStringLiteral("\u4e2d\u6587"),              // a pair of non-table characters
      good.left(good.size() - 1),                         // odd length
  };
  for (const QString& s : cases) EXPECT_EQ(DecodePwd(s), QString()) << s.toStdString();
}
