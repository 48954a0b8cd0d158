/*
 * Turns text into a Code 39 picture by looking up each character's position in the alphabet and
 * using that position as the index into the pattern table. Drawing upper-cases the text, sizes the
 * picture, refuses unencodable characters, then adds the optional label and check character and
 * paints the bars from left to right. The table and the alphabet must keep the same order, and no
 * state is kept between calls.
 */
#include "platform/files/Code39.h"

#include <QFont>
#include <QFontMetrics>
#include <QObject>
#include <QPainter>

#include <algorithm>
#include <cstring>

namespace {

// Patterns in the order of Code39::kAlphabet.
constexpr const char* c39Patterns[44] = {
    "000110100", "100100001", "001100001", "101100000", "000110001", "100110000", "001110000",
    "000100101", "100100100", "001100100", "100001001", "001001001", "101001000", "000011001",
    "100011000", "001011000", "000001101", "100001100", "001001100", "000011100", "100000011",
    "001000011", "101000010", "000010011", "100010010", "001010010", "000000111", "100000110",
    "001000110", "000010110", "110000001", "011000001", "111000000", "010010001", "110010000",
    "011010000", "010000101", "110000100", "011000100", "010101000", "010100010", "010001010",
    "000101010", "010010100"};

}  // namespace

namespace Code39 {

int Value(QChar c) {
  // Zero has to be refused here: strchr would match the alphabet's terminator and give 44, one
  // past the last pattern.
  if (c.unicode() > 127 || c.unicode() == 0) return -1;
  const char* at = std::strchr(kAlphabet, char(c.unicode()));
  return at ? int(at - kAlphabet) : -1;
}

QString Pattern(QChar c) {
  const int v = Value(c);
  return v < 0 ? QString() : QString::fromLatin1(c39Patterns[v]);
}

QString WithCheck(const QString& text) {
  const QString upper = text.toUpper();
  int sum = 0;
  // Characters without a value count as 0. For "CODE" the sum is 12 + 24 + 13 + 14 = 63, and 63
  // mod 43 = 20 appends "K".
  for (QChar c : upper) sum += std::max(0, Value(c));
  return upper + QChar(kAlphabet[sum % 43]);
}

QImage Draw(const QString& text, const Options& options, bool* valid, QString* error) {
  const int lineHeight = options.lineHeight == 0 ? 50 : options.lineHeight;
  const QString upper = text.toUpper();
  const int space = options.printOpt ? 1 : 0;
  const QFont font;
  const QFontMetrics metrics(font);
  // The width the box is given for the text, widened where the bars need more, so that a
  // saved picture always holds the whole symbol and its quiet zone.
  const int chars = int(upper.size()) + 2 + (options.addCheck ? 1 : 0);
  // A character has three wide and six narrow elements, 15 pixels, plus a gap of 1; printOpt
  // widens its four spaces and the gap, hence 5 more. One character with its two "*" needs 20 + 48
  // + 20 = 88 pixels.
  const int barsWidth = 20 + chars * (16 + 5 * space) + 20;
  const int width = std::max((300 * int(text.size()) + 700) / 15, barsWidth);
  const int height = lineHeight + 12 + metrics.height();
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  if (valid) *valid = false;
  if (upper.isEmpty()) {
    if (error) *error = QObject::tr("条码数据为空。");
    return image;
  }
  QPainter p(&image);
  p.setPen(Qt::black);
  p.setFont(font);
  // The box's print position: each print starts a new line below the last.
  QPoint print(0, 0);
  auto printText = [&](const QString& s) {
    p.drawText(print.x(), print.y() + metrics.ascent(), s);
    print = QPoint(0, print.y() + metrics.height());
  };

  // The whole text is checked before any bar is drawn, so the pattern lookup below never gets -1.
  for (QChar c : upper)
    if (Value(c) < 0) {
      printText(QString(c) + QStringLiteral(" 字符无效"));
      if (error) *error = QObject::tr("字符“%1”不能用 Code39 条码表示。").arg(c);
      return image;
    }
  QString data = upper;
  if (options.addLabel) {
    print = QPoint(35 + int(upper.size()) * (options.printOpt ? 7 : 5), lineHeight);
    printText(upper);
  }
  if (options.addCheck) {
    data = WithCheck(upper);
    printText(QStringLiteral("_") + data.back());
  }
  data = u'*' + data + u'*';

  const int bottom = options.addLabel ? lineHeight : lineHeight + 8;
  int x = 20;
  for (QChar c : data) {
    const char* pattern = c39Patterns[Value(c)];
    for (int e = 0; e < 9; ++e) {
      const int w = pattern[e] == '1' ? 3 : 1;
      // Even elements are bars and odd ones spaces; only the spaces grow with printOpt.
      if (e % 2 == 0) {
        for (int k = 0; k < w; ++k, ++x) p.drawLine(x, 1, x, bottom - 1);
      } else {
        x += w + space;
      }
    }
    x += 1 + space;
  }
  if (valid) *valid = true;
  return image;
}

}  // namespace Code39
