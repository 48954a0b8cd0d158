#include "common/mdlString.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "common/Gbk.h"

namespace {

// First GBK code of each initial's range among the GB2312 level-1 characters (sorted by
// pinyin); a code belongs to the last range that starts at or below it.
struct PinyinRange {
  quint16 from;
  char letter;
};
constexpr PinyinRange kPinyinRanges[] = {
    {0xB0A1, 'A'}, {0xB0C5, 'B'}, {0xB2C1, 'C'}, {0xB4EE, 'D'}, {0xB6EA, 'E'}, {0xB7A2, 'F'},
    {0xB8C1, 'G'}, {0xB9FE, 'H'}, {0xBBF7, 'J'}, {0xBFA6, 'K'}, {0xC0AC, 'L'}, {0xC2E8, 'M'},
    {0xC4C3, 'N'}, {0xC5B6, 'O'}, {0xC5BE, 'P'}, {0xC6DA, 'Q'}, {0xC8BB, 'R'}, {0xC8F6, 'S'},
    {0xCBFA, 'T'}, {0xCDDA, 'W'}, {0xCEF4, 'X'}, {0xD1B9, 'Y'}, {0xD4D1, 'Z'},
};

QChar pinyinInitialOf(quint16 code) {
  QChar letter = u'*';
  for (const PinyinRange& r : kPinyinRanges) {
    if (code < r.from) break;
    letter = QLatin1Char(r.letter);
  }
  return letter;
}

// Adds one to a run of decimal digits, keeping its width ("009" -> "010", "99" -> "100").
QString codeIncrementDigits(QString digits) {
  for (qsizetype i = digits.size() - 1; i >= 0; --i) {
    if (digits[i] != u'9') {
      digits[i] = QChar(digits[i].unicode() + 1);
      return digits;
    }
    digits[i] = u'0';
  }
  return QStringLiteral("1") + digits;
}

bool codeIsAsciiDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

// A power of ten beyond this overflows the platform's number reading; the number part then
// reads as nothing.
constexpr int kCodeMaxExponent = 308;

// The number at the start of `text` (which starts with a digit) as VB's numeric prefix
// reading takes it, written as whole decimal digits after adding one: digits with blanks
// between them skipped, then "E" or "D" and a signed power of ten; the rest is ignored.
// Worked on the digits themselves, so long codes keep every digit. A fraction left by a
// negative power rounds half away from zero, as the platform's formatting does.
QString codeNextFromPrefix(const QString& text) {
  QString mantissa;
  qsizetype i = 0;
  const auto skipBlanks = [&] {
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  };
  for (skipBlanks(); i < text.size() && codeIsAsciiDigit(text[i]); skipBlanks()) mantissa += text[i++];
  long exponent = 0;
  if (i < text.size() && QStringLiteral("EeDd").contains(text[i])) {
    qsizetype j = i + 1;
    bool negative = false;
    if (j < text.size() && (text[j] == u'+' || text[j] == u'-')) negative = text[j++] == u'-';
    if (j < text.size() && codeIsAsciiDigit(text[j])) {
      for (; j < text.size() && codeIsAsciiDigit(text[j]) && exponent <= kCodeMaxExponent * 2; ++j)
        exponent = exponent * 10 + (text[j].unicode() - u'0');
      if (negative) exponent = -exponent;
    }
  }
  while (mantissa.size() > 1 && mantissa[0] == u'0') mantissa.remove(0, 1);
  if (exponent > 0 && mantissa != QLatin1String("0")) {
    if (mantissa.size() + exponent > kCodeMaxExponent + 1) return QStringLiteral("1");
    mantissa += QString(exponent, u'0');
  }
  bool roundUp = false;
  if (exponent < 0) {
    const qsizetype cut = std::min<qsizetype>(-exponent, mantissa.size() + 1);
    const QString padded = QString(cut, u'0') + mantissa;
    const QString whole = padded.left(padded.size() - cut);
    roundUp = padded[padded.size() - cut] >= u'5';
    mantissa = whole.isEmpty() ? QStringLiteral("0") : whole;
  }
  QString next = codeIncrementDigits(mantissa);
  if (roundUp) next = codeIncrementDigits(next);
  while (next.size() > 1 && next[0] == u'0') next.remove(0, 1);
  return next;
}

// The amount as "[-]digits.cc": the shortest decimal form of the double, rounded half away
// from zero to whole cents (so 2.675 gives 2.68, as a user reads the amount).
QString moneyCentsText(double amount) {
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, amount, std::chars_format::fixed);
  QString s = QString::fromLatin1(buf, r.ptr - buf);
  bool neg = s.startsWith(u'-');
  if (neg) s.remove(0, 1);
  QString intPart = s.section(u'.', 0, 0);
  QString frac = s.section(u'.', 1, 1);
  const bool roundUp = frac.size() > 2 && frac[2] >= u'5';
  frac = (frac + QStringLiteral("00")).left(2);
  QString digits = intPart + frac;
  if (roundUp) digits = codeIncrementDigits(digits);
  digits = digits.rightJustified(3, u'0');
  // Drop leading zeros of the integer part, keeping one.
  qsizetype lead = 0;
  while (lead < digits.size() - 3 && digits[lead] == u'0') ++lead;
  digits.remove(0, lead);
  if (neg && digits != QLatin1String("000")) digits.prepend(u'-');
  digits.insert(digits.size() - 2, u'.');
  return digits;
}

}  // namespace

namespace mdlString {

QString GetPinyinInitials(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar ch : text) {
    const char16_t u = ch.unicode();
    if (u < 0x80) {
      out += (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') ? ch : QChar(u'*');
      continue;
    }
    if (ch.isSurrogate()) {  // no GBK code: counts as "?"
      out += u'*';
      continue;
    }
    const QByteArray gbk = ToGbk(QString(ch));
    if (gbk.size() == 2 && static_cast<unsigned char>(gbk[0]) >= 0x81) {
      const quint16 code = quint16((static_cast<unsigned char>(gbk[0]) << 8) |
                                   static_cast<unsigned char>(gbk[1]));
      out += pinyinInitialOf(code);
    } else {
      out += u'*';
    }
  }
  return out;
}

QString RemoveLineBreaks(const QString& text) {
  QString out = text;
  out.remove(u'\n');
  out.remove(u'\r');
  return out;
}

QString MoneyToChinese(double amount) {
  static const QString units = QStringLiteral("仟佰拾万仟佰拾亿仟佰拾万仟佰拾元");
  static const QString numerals = QStringLiteral("玖捌柒陆伍肆叁贰壹");
  auto numeral = [](int d) { return numerals[10 - d - 1]; };

  if (!std::isfinite(amount)) return QString();
  QString text = moneyCentsText(amount);
  if (text == QLatin1String("0.00")) return QStringLiteral("零元整");
  bool negative = false;
  if (text.startsWith(u'-')) {
    negative = true;
    text.remove(0, 1);
  }
  const QString intPart = text.left(text.size() - 3);
  const QString frac = text.right(2);

  QString result;
  if (frac != QLatin1String("00")) {
    const int tenths = frac[0].unicode() - u'0';
    const int cents = frac[1].unicode() - u'0';
    if (cents != 0) result = QString(numeral(cents)) + u'分' + result;
    if (tenths != 0) result = QString(numeral(tenths)) + u'角' + result;
  }

  if (intPart != QLatin1String("0")) {
    result.prepend(u'元');
    const qsizetype len = intPart.size();
    for (qsizetype j = 0; j < len; ++j) {
      const int d = intPart[len - 1 - j].unicode() - u'0';
      if (j == 4 || j == 12) {
        // A group of ten-thousands that is all zeros gets no mark: 100000000 is 壹亿元整,
        // not 壹亿万元整.
        bool groupHasDigit = false;
        for (qsizetype k = j; k < j + 4 && k < len; ++k)
          groupHasDigit = groupHasDigit || intPart[len - 1 - k] != u'0';
        if (groupHasDigit) result.prepend(u'万');
      } else if (j == 8) {
        result.prepend(u'亿');
      }
      if (d == 0) {
        const QChar first = result.isEmpty() ? QChar() : result[0];
        if (first != u'元' && first != u'万' && first != u'亿' && first != u'零')
          result.prepend(u'零');
        continue;
      }
      if (j >= 16) return QString();
      if (j != 0 && j != 4 && j != 8 && j != 12) result.prepend(units[16 - j - 1]);
      result.prepend(numeral(d));
    }
  }

  if (!result.trimmed().endsWith(u'分')) result += u'整';
  if (negative) result.prepend(u'负');
  return result;
}

QString NextCodeNumber(const QString& code) {
  // The number part runs from the first digit to the end, letters after the digits included:
  // its length is the width of the result, and what follows the number is not kept.
  qsizetype start = 0;
  while (start < code.size() && !codeIsAsciiDigit(code[start])) ++start;
  if (start >= code.size()) return QStringLiteral("1");
  const QString numberPart = code.mid(start);
  return code.left(start) + codeNextFromPrefix(numberPart).rightJustified(numberPart.size(), u'0');
}

QString UrlEncodeUtf8(const QString& text) {
  QString out;
  out.reserve(text.size());
  auto putByte = [&out](uint b) {
    out += u'%';
    out += QStringLiteral("%1").arg(b & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const uint c = text[i].unicode();
    if (c <= 127) {
      out += text[i];
    } else if (c < 2048) {
      putByte((c / 64) | 0xC0);
      putByte((c & 0x3F) | 0x80);
    } else if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      // A character beyond the Basic Multilingual Plane: its four UTF-8 bytes.
      const uint cp = QChar::surrogateToUcs4(text[i], text[i + 1]);
      ++i;
      putByte((cp >> 18) | 0xF0);
      putByte(((cp >> 12) & 0x3F) | 0x80);
      putByte(((cp >> 6) & 0x3F) | 0x80);
      putByte((cp & 0x3F) | 0x80);
    } else {
      putByte((c / 4096) | 0xE0);
      putByte(((c / 64) & 0x3F) | 0x80);
      putByte((c & 0x3F) | 0x80);
    }
  }
  return out;
}

}  // namespace mdlString
