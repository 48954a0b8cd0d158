// Text helpers: pinyin initials by GBK code range, amounts in capital numerals, next codes,
// URL encoding and line-break removal.
#include <gtest/gtest.h>

#include "common/Gbk.h"
#include "common/mdlString.h"

using namespace mdlString;

TEST(TextHelpers, PinyinInitials) {
  struct Case {
    const char* text;
    const char* initials;
  };
  const Case cases[] = {
      {"", ""},
      {"张三abc1", "ZSabc*"},
      {"中国 人民", "ZG*RM"},
      {"啊芭擦搭蛾发噶哈击喀垃妈拿哦啪期然撒塌挖昔压匝", "ABCDEFGHJKLMNOPQRSTWXYZ"},
      {"座亍齄", "ZZZ"},               // last level-1 character, and level-2 ones: all Z
      {"Ａ１，。丂", "*****"},         // full-width forms, Chinese punctuation, below 0xB0A1
      {"\t\r\n-_", "*****"},
      {"a😀b", "a**b"},                // a character outside GBK: one "*" per UTF-16 unit
      {"é€", "**"},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    const QString out = GetPinyinInitials(text);
    EXPECT_EQ(out, QString::fromUtf8(c.initials)) << c.text;
    EXPECT_EQ(out.size(), text.size()) << c.text;
  }

  // Each range begins exactly at its code: the code before it still has the previous letter.
  struct Boundary {
    quint16 code;
    char letter;
    char before;
  };
  const Boundary bounds[] = {
      {0xB0A1, 'A', '*'}, {0xB0C5, 'B', 'A'}, {0xB2C1, 'C', 'B'}, {0xB4EE, 'D', 'C'},
      {0xB6EA, 'E', 'D'}, {0xB7A2, 'F', 'E'}, {0xB8C1, 'G', 'F'}, {0xB9FE, 'H', 'G'},
      {0xBBF7, 'J', 'H'}, {0xBFA6, 'K', 'J'}, {0xC0AC, 'L', 'K'}, {0xC2E8, 'M', 'L'},
      {0xC4C3, 'N', 'M'}, {0xC5B6, 'O', 'N'}, {0xC5BE, 'P', 'O'}, {0xC6DA, 'Q', 'P'},
      {0xC8BB, 'R', 'Q'}, {0xC8F6, 'S', 'R'}, {0xCBFA, 'T', 'S'}, {0xCDDA, 'W', 'T'},
      {0xCEF4, 'X', 'W'}, {0xD1B9, 'Y', 'X'}, {0xD4D1, 'Z', 'Y'},
  };
  auto charOf = [](int code) {
    QByteArray b;
    b += char(code >> 8);
    b += char(code & 0xFF);
    return FromGbk(b);
  };
  for (const Boundary& b : bounds) {
    EXPECT_EQ(GetPinyinInitials(charOf(b.code)), QString(QLatin1Char(b.letter))) << std::hex << b.code;
    EXPECT_EQ(GetPinyinInitials(charOf(b.code - 1)), QString(QLatin1Char(b.before)))
        << std::hex << b.code - 1;
  }
}

TEST(TextHelpers, MoneyToChinese) {
  struct Case {
    double amount;
    const char* text;
  };
  const Case cases[] = {
      {0, "零元整"},
      {0.001, "零元整"},
      {-0.004, "零元整"},
      {0.05, "伍分"},
      {0.5, "伍角整"},
      {0.55, "伍角伍分"},
      {20, "贰拾元整"},
      {10.05, "壹拾元伍分"},
      {1001, "壹仟零壹元整"},
      {1000100, "壹佰万零壹佰元整"},
      {-5, "负伍元整"},
      {-1234.5, "负壹仟贰佰叁拾肆元伍角整"},
      {1234567.89, "壹佰贰拾叁万肆仟伍佰陆拾柒元捌角玖分"},
      {2.675, "贰元陆角捌分"},  // rounded on the amount as written, not its binary value
      {0.995, "壹元整"},
      // a hundred million and more
      {100010000, "壹亿零壹万元整"},
      {100000000, "壹亿元整"},
      {100000005, "壹亿零伍元整"},
      {120000000.5, "壹亿贰仟万元伍角整"},
      {100000000.01, "壹亿元壹分"},
      {1e12, "壹万亿元整"},
      {1000000010000, "壹万亿零壹万元整"},
      {9999999999999998.0,
       "玖仟玖佰玖拾玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾捌元整"},
      {1e16, ""},
      {-1e17, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MoneyToChinese(c.amount), QString::fromUtf8(c.text)) << std::fixed << c.amount;
}

TEST(TextHelpers, NextCodeNumber) {
  struct Case {
    const char* code;
    const char* next;
  };
  const Case cases[] = {
      {"AB001", "AB002"},
      {"A99", "A100"},
      {"009", "010"},
      {"999", "1000"},
      {"BM12X", "BM013"},          // what follows the number goes; its width stays
      {"X-9-Y7", "X-0010"},
      {"A1 2B", "A0013"},          // blanks between digits are skipped
      {"12E3", "12001"},           // a power of ten, as the numeric prefix reading takes it
      {"7D2x", "0701"},
      {"25E-1", "00004"},          // 2.5 + 1 rounds half away from zero
      {"99999999999999999999", "100000000000000000000"},
      {"12345678901234567891", "12345678901234567892"},  // every digit kept
      {"", "1"},
      {"ABC", "1"},
      {"A１", "1"},                 // full-width digits are not digits here
  };
  for (const Case& c : cases)
    EXPECT_EQ(NextCodeNumber(QString::fromUtf8(c.code)), QString::fromUtf8(c.next)) << c.code;
}

TEST(TextHelpers, UrlEncodeAndLineBreaks) {
  struct Case {
    QString text;
    const char* encoded;
  };
  const Case cases[] = {
      {QStringLiteral("a b%&?#+/"), "a b%&?#+/"},
      {QStringLiteral("中"), "%E4%B8%AD"},
      {QStringLiteral("é"), "%C3%A9"},
      {QString(QChar(0x7FF)), "%DF%BF"},
      {QString(QChar(0x800)), "%E0%A0%80"},
      {QStringLiteral("http://h/图片/a.jpg"), "http://h/%E5%9B%BE%E7%89%87/a.jpg"},
      {QStringLiteral("😀"), "%F0%9F%98%80"},
      {QString(QChar(0xD800)), "%ED%A0%80"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UrlEncodeUtf8(c.text), QString::fromLatin1(c.encoded)) << c.text.toStdString();

  EXPECT_EQ(RemoveLineBreaks(QStringLiteral("\r\n\n\r")), QString());
  EXPECT_EQ(RemoveLineBreaks(QStringLiteral("C:\\a\r\nb.jpg\t ")), QStringLiteral("C:\\ab.jpg\t "));
}
