/*
 * Turns printable ASCII text into Code 128 symbol values, and those into bar widths or a picture.
 * Symbols checks the text, chooses the code sets and ends with the check value but leaves out the
 * stop, so Encode and DrawCode128 append kStop themselves. Encode gives the widths of bars and
 * spaces in turn, while DrawCode128 expands each symbol through Pattern and paints one pixel
 * column per dark module.
 */
#include "platform/files/Code128.h"

#include <QFont>
#include <QFontMetrics>
#include <QObject>
#include <QPainter>

#include <array>

namespace {

// Bar and space widths of the values 0 to 105 and of the stop.
constexpr std::array<const char*, 107> c128Widths = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

bool c128IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

namespace Code128 {

// Expands the widths to one character per module, bar first: value 0, "212222", gives 11011001100.
// A value outside 0 to kStop gives an empty string.
QString Pattern(int value) {
  QString modules;
  if (value < 0 || value > kStop) return modules;
  bool bar = true;
  for (const char* w = c128Widths[std::size_t(value)]; *w; ++w, bar = !bar)
    modules += QString(*w - '0', bar ? u'1' : u'0');
  return modules;
}

bool Symbols(const QString& text, QVector<int>& values, QString* error) {
  values.clear();
  if (text.isEmpty()) {
    if (error) *error = QObject::tr("条码数据为空。");
    return false;
  }
  // The whole text is checked before anything is appended, so a refused character leaves values
  // empty.
  for (QChar c : text)
    if (c.unicode() < 32 || c.unicode() > 126) {
      if (error) *error = QObject::tr("字符“%1”不能用 Code128 条码表示。").arg(c);
      return false;
    }
  // The run of digits at the end; four or more of them go to code set C.
  int run = 0;
  while (run < text.size() && c128IsDigit(text[text.size() - 1 - run])) ++run;
  int inB = text.size();
  // Set C packs two digits into a symbol, so an odd run leaves its first digit in set B: "AB12345"
  // gives inB 3, then the pairs 23 and 45. Four digits after other text take the switch and two
  // pairs, three symbols instead of four.
  if (run >= 4) inB = text.size() - run + (run % 2);

  int sum = 0;
  int position = 0;
  for (int i = 0; i < inB; ++i) {
    if (values.isEmpty()) {
      values.append(kStartB);
      sum = kStartB;
    }
    const int v = text[i].unicode() - 32;
    values.append(v);
    // The start symbol was added without moving position, so the first symbol after it has weight
    // 1.
    sum += ++position * v;
  }
  if (inB < text.size()) {
    if (values.isEmpty()) {
      values.append(kStartC);
      sum = kStartC;
    } else {
      values.append(kCodeC);
      sum += ++position * kCodeC;
    }
    for (int i = inB; i + 1 < text.size(); i += 2) {
      const int pair = (text[i].unicode() - '0') * 10 + (text[i + 1].unicode() - '0');
      values.append(pair);
      sum += ++position * pair;
    }
  }
  // For "1234" the sum is 105 + 1*12 + 2*34 = 185, and the check value 82.
  values.append(sum % 103);
  return true;
}

bool Encode(const QString& text, QVector<int>& widths, QString* error) {
  widths.clear();
  QVector<int> values;
  if (!Symbols(text, values, error)) return false;
  values.append(kStop);
  for (int v : values)
    for (const char* w = c128Widths[std::size_t(v)]; *w; ++w) widths.append(*w - '0');
  return true;
}

QImage DrawCode128(int height, const QString& text, bool printText, QString* error) {
  QVector<int> values;
  if (!Symbols(text, values, error)) return QImage();
  const int barHeight = 10 * height;
  const int dataSymbols = int(values.size()) - 2;  // neither the start nor the check
  const QFont font;
  const QFontMetrics metrics(font);
  // Start, data and check take 11 modules each and the stop 13. "1234" fills 57 of 80 columns,
  // leaving 12 blank at the left and 11 at the right.
  const int width = 11 * (dataSymbols + 3) + 25;
  const int pictureHeight = printText ? metrics.height() + barHeight + 25 : barHeight + 20;
  QImage image(width, pictureHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setPen(Qt::black);
  values.append(kStop);
  int x = 1;
  for (int v : values) {
    const QString modules = Pattern(v);
    for (QChar m : modules) {
      ++x;
      if (m == u'1') p.drawLine(x + 10, 10, x + 10, 10 + barHeight - 1);
    }
  }
  if (printText) {
    p.setFont(font);
    const int textX = (x + 20) / 2 - metrics.horizontalAdvance(text) / 2;
    p.drawText(textX, barHeight + 15 + metrics.ascent(), text);
  }
  return image;
}

}  // namespace Code128
