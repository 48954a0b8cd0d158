#include "platform/files/WorkbookReader.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <functional>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include "common/Gbk.h"
#include "platform/files/TextEncoding.h"
#include "platform/files/XlsReader.h"
#include "platform/files/XmlPull.h"

namespace qxfiles {

int SheetData::ColumnCount() const {
  int n = 0;
  for (const QVariantList& r : rows) n = qMax(n, int(r.size()));
  return n;
}

QVariant SheetData::Cell(int row, int col) const {
  if (row < 0 || row >= rows.size() || col < 0 || col >= rows[row].size()) return {};
  return rows[row][col];
}

QStringList WorkbookData::SheetNames() const {
  QStringList names;
  for (const SheetData& s : sheets) names << s.name;
  return names;
}

namespace {

int WbrHexDigit(char16_t ch) {
  if (ch >= u'0' && ch <= u'9') return ch - u'0';
  if (ch >= u'a' && ch <= u'f') return ch - u'a' + 10;
  if (ch >= u'A' && ch <= u'F') return ch - u'A' + 10;
  return -1;
}

}  // namespace

QString XlsxLiteralText(const QString& text) {
  qsizetype at = text.indexOf(QLatin1String("_x"));
  if (at < 0) return text;
  QString out = text;
  for (; at >= 0; at = out.indexOf(QLatin1String("_x"), at + 1)) {
    if (at + 7 > out.size() || out[at + 6] != u'_') continue;
    bool hex = true;
    for (qsizetype i = at + 2; i < at + 6; ++i) hex = hex && WbrHexDigit(out[i].unicode()) >= 0;
    if (!hex) continue;
    out.insert(at + 1, QLatin1String("x005F_"));
    at += 6;
  }
  return out;
}

QString ColumnLetters(int col) {
  QString out;
  while (col > 0) {
    const int rem = (col - 1) % 26;
    out.prepend(QChar(u'A' + rem));
    col = (col - 1) / 26;
  }
  return out;
}

int ColumnNumber(const QString& letters) {
  if (letters.isEmpty() || letters.size() > 3) return 0;
  int n = 0;
  for (QChar ch : letters) {
    const QChar up = ch.toUpper();
    if (up < u'A' || up > u'Z') return 0;
    n = n * 26 + (up.unicode() - u'A' + 1);
  }
  return n;
}

namespace {

// The day of a whole serial. Serials count a 1900-02-29 that never was (serial 60), as the
// first spreadsheets did and every writer since does: serials 1 to 59 are a day later than a
// count from 1899-12-30 gives (1 is 1900-01-01), and 60 is taken as 1900-02-28.
QDate WbrSerialDay(qint64 days) {
  if (days >= 1 && days < 60) return QDate(1899, 12, 31).addDays(days);
  if (days == 60) return QDate(1900, 2, 28);
  return QDate(1899, 12, 30).addDays(days);
}

}  // namespace

QVariant DateFromSerial(double serial) {
  // Spreadsheets show dates from serial 0 to 9999-12-31; anything else (a damaged or crafted
  // cell, NaN, 1e300) stays the number it is.
  if (!(serial >= 0 && serial < 2958466)) return serial;
  const double days = std::floor(serial);
  const QDate date = WbrSerialDay(qint64(days));
  const qint64 ms = qint64(std::llround((serial - days) * 86400000.0));
  if (ms <= 0) return date;
  if (ms >= 86400000) return date.addDays(1);
  return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(ms)));
}

QVariant TimeFromSerial(double serial) {
  if (!(serial >= 0 && serial < 2958466)) return serial;
  const qint64 ms = qint64(std::llround((serial - std::floor(serial)) * 86400000.0));
  return QTime::fromMSecsSinceStartOfDay(int(ms % 86400000));
}

QVariant NumberAsShown(double value, NumberShown shown, bool date1904) {
  switch (shown) {
    case NumberShown::Date: return DateFromSerial(date1904 ? value + 1462 : value);  // 1904-01-01 is serial 1462 of 1900
    case NumberShown::Time: return TimeFromSerial(value);
    // A whole day or more is a date (with its time of day when it has one); a value under a
    // day is the time of day.
    case NumberShown::TimeOrDate:
      if (value >= 1) return DateFromSerial(date1904 ? value + 1462 : value);
      return TimeFromSerial(value);
    case NumberShown::Number: break;
  }
  return value;
}

double SerialFromDate(const QDateTime& when) {
  static const QDate epoch(1899, 12, 30);
  qint64 days = epoch.daysTo(when.date());
  // Written as the readers take them back (see WbrSerialDay): 1900-01-01 is serial 1.
  if (when.date() >= QDate(1900, 1, 1) && when.date() < QDate(1900, 3, 1)) --days;
  return double(days) + when.time().msecsSinceStartOfDay() / 86400000.0;
}

namespace {

// A number as the sheet shows it (see CellText).
QString WbrNumberText(double d) {
  if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(qint64(d));
  return QString::number(d, 'g', 15);
}

}  // namespace

QString CellText(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::UnknownType: return QString();
    case QMetaType::Double:
    case QMetaType::Float: return WbrNumberText(value.toDouble());
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: {
      const QDateTime dt = value.toDateTime();
      if (dt.time().msecsSinceStartOfDay() == 0) return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
      return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::QTime: return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    default: return value.toString();
  }
}

QList<QStringList> SheetTexts(const SheetData& sheet) {
  QList<QStringList> out;
  out.reserve(sheet.rows.size());
  for (const QVariantList& row : sheet.rows) {
    QStringList texts;
    texts.reserve(row.size());
    for (const QVariant& v : row) texts << CellText(v);
    out << texts;
  }
  return out;
}

// ---- .xlsx --------------------------------------------------------------------------------

namespace {

// What a workbook may inflate to, all parts together: a few kilobytes of zip can claim
// gigabytes, and a reader that believes them runs the machine out of memory.
constexpr qint64 kWbrMaxInflated = qint64(1) << 30;

// The inflated size of the current part as the zip states it (minizip never inflates more).
qint64 WbrPartSize(QuaZip& zip) {
  QuaZipFileInfo64 info;
  return zip.getCurrentFileInfo(&info) ? qint64(info.uncompressedSize) : -1;
}

// The parts read whole (the workbook, its relations, the styles) are small in any real file.
constexpr qint64 kWbrMaxSmallPart = qint64(64) << 20;
// The shared texts are kept for the whole read: past this a workbook is refused, since its
// texts alone would take the memory of the machine.
constexpr qint64 kWbrMaxSharedStrings = qint64(256) << 20;
// The whole-book reader keeps every cell slot of its sheets (a row is as long as its last
// filled cell): past this many a workbook is refused.
constexpr qint64 kWbrMaxBookCells = 8000000;
// The row reader hands each row on as long as its last filled cell, and the import's preview
// keeps every position of a row, a gap as 4 bytes of its packed store: past this many
// positions (200 MB there) a sheet is refused. A sheet of the most rows the import takes
// stays under it up to 166 columns wide, however few of them are filled.
constexpr qint64 kWbrMaxRowSlots = 50000000;

bool WbrReadPart(QuaZip& zip, const QString& name, QByteArray* out, qint64 cap = kWbrMaxSmallPart) {
  if (!zip.setCurrentFile(name, QuaZip::csInsensitive)) return false;
  const qint64 size = WbrPartSize(zip);
  if (size < 0 || size > cap) return false;
  QuaZipFile file(&zip);
  if (!file.open(QIODevice::ReadOnly)) return false;
  *out = file.readAll();
  const bool ok = file.getZipError() == UNZ_OK;
  file.close();
  return ok && file.getZipError() == UNZ_OK;
}

}  // namespace

NumberShown NumberFormatShows(int id, const QString& code) {
  // 18-21 and 45, 47 are times of day; 46 is "[h]:mm:ss", a duration. The East-Asian 32-35
  // and 55-56 are what the workbook's country makes them: times of day in a Chinese workbook,
  // dates (a year and month, a month and day) in a Japanese or Korean one.
  if ((id >= 18 && id <= 21) || id == 45 || id == 47) return NumberShown::Time;
  if ((id >= 32 && id <= 35) || id == 55 || id == 56) return NumberShown::TimeOrDate;
  if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58)) return NumberShown::Date;
  if (code.isEmpty()) return NumberShown::Number;
  bool quoted = false, inBracket = false, day = false, month = false, time = false;
  QString bracket;
  for (qsizetype i = 0; i < code.size(); ++i) {
    const QChar ch = code[i];
    if (ch == u'"') quoted = !quoted;
    else if (quoted) continue;
    else if (inBracket) {
      if (ch != u']') {
        bracket += ch.toLower();
        continue;
      }
      inBracket = false;
      // Elapsed hours, minutes or seconds ("[h]:mm", "[mm]:ss") count a duration: a number.
      const QChar unit = bracket.isEmpty() ? QChar() : bracket[0];
      if ((unit == u'h' || unit == u'm' || unit == u's') && bracket.count(unit) == bracket.size())
        return NumberShown::Number;
    } else if (ch == u'[') {
      inBracket = true;
      bracket.clear();
    } else if (ch == u'\\' || ch == u'_' || ch == u'*') {
      ++i;  // an escaped character, a space as wide as one, a fill character: shown, not a part
    } else {
      const QChar c = ch.toLower();
      day = day || c == u'y' || c == u'd';
      month = month || c == u'm';
      time = time || c == u'h' || c == u's';
    }
  }
  // With hours or seconds an "m" is minutes; without them it is the month.
  if (day) return NumberShown::Date;
  if (time) return NumberShown::Time;
  return month ? NumberShown::Date : NumberShown::Number;
}

bool IsDateNumberFormat(int id, const QString& code) { return NumberFormatShows(id, code) != NumberShown::Number; }

namespace {

// What each cell style shows its number as.
QList<NumberShown> WbrStylesShown(const QByteArray& styles) {
  QHash<int, QString> codes;
  QList<NumberShown> shown;
  QXmlStreamReader xml(styles);
  bool inXfs = false;
  while (!xml.atEnd() && !xml.hasError()) {
    xml.readNext();
    if (xml.isStartElement()) {
      if (xml.name() == QLatin1String("numFmt")) {
        codes.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                     xml.attributes().value(QLatin1String("formatCode")).toString());
      } else if (xml.name() == QLatin1String("cellXfs")) {
        inXfs = true;
      } else if (inXfs && xml.name() == QLatin1String("xf")) {
        const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
        shown << NumberFormatShows(id, codes.value(id));
      }
    } else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs")) {
      inXfs = false;
    }
  }
  return shown;
}

// "B12" to a 0-based column (row part ignored); -1 when there are no letters.
int WbrRefColumn(QStringView ref) {
  int n = 0, i = 0;
  // Three letters reach past the last column (XFD); a longer run is no column of a sheet and
  // gives one past the limit, so that the cell is refused.
  for (; i < ref.size() && ref[i].isLetter(); ++i) {
    if (i == 3) return 16384;
    n = n * 26 + (ref[i].toUpper().unicode() - u'A' + 1);
  }
  return i == 0 ? -1 : n - 1;
}

int WbrRefRow(QStringView ref) {
  int i = 0;
  while (i < ref.size() && ref[i].isLetter()) ++i;
  bool ok = false;
  const int r = ref.mid(i).toInt(&ok);
  return ok ? r - 1 : -1;
}

// A sheet's largest row number (the format's limit); a row past it is a damaged file, and a
// reader that took it would make room for every row before it.
constexpr int kWbrMaxRows = 1048576;
constexpr int kWbrMaxCols = 16384;

// The shared texts of a workbook in one UTF-8 block with the end of each: a workbook of many
// short texts costs about what its texts are, not an object per text.
class WbrStrings {
 public:
  void Reserve(qint64 bytes) { chars_.reserve(qsizetype(bytes)); }
  void Add(std::string_view utf8) {
    chars_.append(utf8.data(), qsizetype(utf8.size()));
    ends_.push_back(chars_.size());
  }
  int Size() const { return int(ends_.size()); }
  // A text that is not short is made once and shared by every cell that refers to it: a long
  // text referenced by many cells costs its length once, not once per cell.
  QString At(int i) const {
    if (i < 0 || i >= Size()) return QString();
    const std::string_view bytes = Bytes(i);
    const qsizetype from = bytes.data() - chars_.constData();
    const qsizetype length = qsizetype(bytes.size());
    if (length < kShareFrom) return QString::fromUtf8(chars_.constData() + from, length);
    auto it = made_.constFind(i);
    if (it == made_.constEnd()) it = made_.insert(i, QString::fromUtf8(chars_.constData() + from, length));
    return it.value();
  }
  // The UTF-8 bytes of text i (0 <= i < Size()).
  std::string_view Bytes(int i) const {
    const qsizetype from = i == 0 ? 0 : ends_[size_t(i - 1)];
    return std::string_view(chars_.constData() + from, size_t(ends_[size_t(i)] - from));
  }
  static bool Short(std::string_view bytes) { return qsizetype(bytes.size()) < kShareFrom; }

 private:
  static constexpr qsizetype kShareFrom = 32;  // bytes: shorter texts cost about what a reference does
  QByteArray chars_;
  std::vector<qsizetype> ends_;
  mutable QHash<int, QString> made_;
};

// What every sheet of a workbook needs: its shared texts, which styles show dates, its date
// system, and its sheets' names and parts, in the workbook's order.
struct WbrBook {
  WbrStrings strings;
  QList<NumberShown> styles;  // what each cell style shows its number as
  bool date1904 = false;  // serials count from 1904-01-01 (older Mac workbooks)
  QList<QPair<QString, QString>> sheets;  // name, part path in the zip
  NumberShown Shown(int style) const { return style >= 0 && style < styles.size() ? styles[style] : NumberShown::Number; }
};

// One cell of a sheet as its part holds it: where it is, its type and style, and the texts of
// its value and formula (UTF-8, entities resolved). Turned into a value or a text only by the
// reader that wants it.
struct WbrCell {
  enum Type { Number, Shared, Text, Bool, Date };
  int row = 0, col = 0;
  Type type = Number;
  int style = 0;
  bool hasValue = false, hasFormula = false;
  std::string raw, formula;
};

// Digits only (no sign, no space): the whole-number value, else -1.
qint64 WbrDigits(std::string_view s) {
  if (s.empty() || s.size() > 15) return -1;
  qint64 n = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

// An attribute's number as QString::toInt reads it (0 when it is none).
int WbrIntAttr(std::string_view s) {
  const qint64 n = WbrDigits(s);
  if (n >= 0 && n <= INT_MAX) return int(n);
  return s.empty() ? 0 : QString::fromUtf8(s.data(), qsizetype(s.size())).toInt();
}

// A cell reference's 0-based row and column ("B12": 11, 1); column -1 without letters, row -1
// without a number.
void WbrRef(std::string_view ref, int* row, int* col) {
  size_t i = 0;
  int n = 0;
  for (; i < ref.size(); ++i) {
    const char c = ref[i];
    const char up = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    if (up < 'A' || up > 'Z') break;
    // Three letters reach past the last column (XFD); a longer run is no column of a sheet and
    // gives one past the limit, so that the cell is refused.
    if (i < 3) n = n * 26 + (up - 'A' + 1);
  }
  const std::string_view digits = ref.substr(i);
  const qint64 r = WbrDigits(digits);
  const bool plain = (i == ref.size() || uchar(ref[i]) < 0x80) && (digits.empty() || (r >= 0 && r <= INT_MAX));
  if (!plain) {  // letters beyond ASCII, a sign, spaces: as QString reads them
    const QString text = QString::fromUtf8(ref.data(), qsizetype(ref.size()));
    *col = WbrRefColumn(text);
    *row = WbrRefRow(text);
    return;
  }
  *col = i == 0 ? -1 : i > 3 ? 16384 : n - 1;
  *row = digits.empty() ? -1 : int(r) - 1;
}

// The number of a cell's text as QString::toDouble reads it; the plain forms a file writes
// ("12", "-0.5", "1.5E-3") without making a QString.
bool WbrNumber(std::string_view raw, double* value) {
  const char* p = raw.data();
  const char* end = p + raw.size();
  size_t i = 0;
  if (i < raw.size() && raw[i] == '-') ++i;
  const size_t digits = i;
  while (i < raw.size() && raw[i] >= '0' && raw[i] <= '9') ++i;
  bool plain = i > digits;
  if (plain && i < raw.size() && raw[i] == '.') {
    const size_t frac = ++i;
    while (i < raw.size() && raw[i] >= '0' && raw[i] <= '9') ++i;
    plain = i > frac;
  }
  if (plain && i < raw.size() && (raw[i] == 'e' || raw[i] == 'E')) {
    ++i;
    if (i < raw.size() && (raw[i] == '+' || raw[i] == '-')) ++i;
    const size_t exp = i;
    while (i < raw.size() && raw[i] >= '0' && raw[i] <= '9') ++i;
    plain = i > exp;
  }
  if (plain && i == raw.size()) {
    const auto [at, ec] = std::from_chars(p, end, *value);
    if (ec == std::errc() && at == end && std::isfinite(*value)) return true;
  }
  bool ok = false;
  *value = QString::fromUtf8(p, qsizetype(raw.size())).toDouble(&ok);
  return ok;
}

// The UTF-16 code unit of an escape "_xHHHH_" at `at`, else -1.
int WbrEscapeAt(std::string_view s, size_t at) {
  if (at + 7 > s.size() || s[at] != '_' || s[at + 1] != 'x' || s[at + 6] != '_') return -1;
  int unit = 0;
  for (size_t i = at + 2; i < at + 6; ++i) {
    const int d = WbrHexDigit(char16_t(uchar(s[i])));
    if (d < 0) return -1;
    unit = unit << 4 | d;
  }
  return unit;
}

// A workbook's texts carry what XML cannot hold (control characters, a carriage return) as
// "_xHHHH_", the UTF-16 code unit in hex; "_x005F_" is the escape of "_" itself, written before a
// text's own "_xHHHH_". Decoded in place; a text without "_x" is left untouched.
void WbrUnescape(std::string* text) {
  const std::string_view s = *text;
  size_t at = s.find("_x");
  if (at == std::string_view::npos) return;
  std::string out;
  out.reserve(s.size());
  size_t from = 0;
  for (; at != std::string_view::npos; at = s.find("_x", at)) {
    const int unit = WbrEscapeAt(s, at);
    if (unit < 0) {
      ++at;
      continue;
    }
    out.append(s.substr(from, at - from));
    size_t next = at + 7;
    // A character past U+FFFF comes as two escapes, a surrogate pair; a lone half becomes U+FFFD.
    char16_t units[2] = {char16_t(unit), 0};
    qsizetype count = 1;
    const int low = WbrEscapeAt(s, next);
    if (QChar::isHighSurrogate(units[0]) && QChar::isLowSurrogate(char32_t(qMax(low, 0)))) {
      units[1] = char16_t(low);
      count = 2;
      next += 7;
    }
    const QByteArray utf8 = QStringView(units, count).toUtf8();
    out.append(utf8.constData(), size_t(utf8.size()));
    from = at = next;
  }
  out.append(s.substr(from));
  text->swap(out);
}

bool WbrBlank(std::string_view s) {
  for (const char ch : s)
    if (ch != ' ' && ch != '\t' && ch != '\r' && ch != '\n') return false;
  return true;
}

QString WbrUtf8(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Streams the cells of a sheet part to `cell` and its page margins to *margins. A formula the
// file holds no result for is left out, or with `formulaText` given as its formula ("=1/0"), so
// that a reader of texts refuses it as it refuses any formula text rather than taking it for
// an empty cell. False with *error for a damaged part or a cell outside the sheet's limits.
bool WbrStreamSheet(XmlPull& xml, QList<double>* margins, bool formulaText,
                    const std::function<bool(const WbrCell&)>& cell, QString* error) {
  int rowIndex = -1;
  int nextCol = 0;
  WbrCell c;
  std::string scratch;
  std::string_view v;
  for (;;) {
    const XmlPull::Token token = xml.Next();
    if (token == XmlPull::EndDocument || token == XmlPull::Invalid) break;
    if (token != XmlPull::StartElement) continue;
    if (xml.NameIs("pageMargins")) {
      margins->clear();
      for (const char* key : {"header", "footer", "top", "bottom", "left", "right"})
        *margins << (xml.Attr(key, &v, &scratch) ? WbrUtf8(v).toDouble() : 0.0) * 72.0;
      continue;
    }
    if (xml.NameIs("row")) {
      const int r = xml.Attr("r", &v, &scratch) ? WbrIntAttr(v) : 0;
      rowIndex = r > 0 ? r - 1 : rowIndex + 1;
      nextCol = 0;
      if (rowIndex >= kWbrMaxRows) break;
      continue;
    }
    if (!xml.NameIs("c")) continue;
    int col = -1;
    if (xml.Attr("r", &v, &scratch) && !v.empty()) {
      int refRow = -1;
      WbrRef(v, &refRow, &col);
      if (refRow >= 0) {
        if (refRow != rowIndex) nextCol = 0;
        rowIndex = refRow;
      }
    }
    c.type = WbrCell::Number;
    if (xml.Attr("t", &v, &scratch)) {
      if (v == "s") c.type = WbrCell::Shared;
      else if (v == "str" || v == "inlineStr" || v == "e") c.type = WbrCell::Text;
      else if (v == "b") c.type = WbrCell::Bool;
      else if (v == "d") c.type = WbrCell::Date;
    }
    c.style = xml.Attr("s", &v, &scratch) ? WbrIntAttr(v) : 0;
    if (rowIndex < 0) rowIndex = 0;
    if (col < 0) col = nextCol;
    nextCol = col + 1;
    if (rowIndex >= kWbrMaxRows || col >= kWbrMaxCols) break;
    c.row = rowIndex;
    c.col = col;
    c.hasValue = c.hasFormula = false;
    bool ok = true;
    for (bool inCell = true; inCell && ok;) {
      switch (xml.Next()) {
        case XmlPull::EndElement: inCell = false; break;
        case XmlPull::Characters: break;
        case XmlPull::StartElement:
          if (xml.NameIs("v")) {
            c.raw.clear();
            ok = xml.ReadElementText(&c.raw, false);
            c.hasValue = true;
          } else if (xml.NameIs("is")) {
            c.raw.clear();
            ok = xml.ReadRichText(&c.raw);
            c.hasValue = true;
          } else if (formulaText && xml.NameIs("f")) {
            c.formula.clear();
            ok = xml.ReadElementText(&c.formula, false);  // the cached value <v>, when there is one, is what the sheet shows
            c.hasFormula = true;
          } else {
            ok = xml.SkipElement();
          }
          break;
        default: ok = false;
      }
    }
    if (!ok) break;
    // A shared-text cell without an index (<v/>) is empty, not the workbook's first text.
    if (c.type == WbrCell::Shared && c.hasValue && WbrBlank(c.raw)) c.hasValue = false;
    if (c.type == WbrCell::Text && c.hasValue) WbrUnescape(&c.raw);
    if (!c.hasValue && !c.hasFormula) continue;
    if (!cell(c)) return true;
  }
  if (rowIndex >= kWbrMaxRows || nextCol > kWbrMaxCols) {
    *error = QStringLiteral("工作表已损坏：行号或列号超出工作表的范围（最多 %1 行、%2 列）").arg(kWbrMaxRows).arg(kWbrMaxCols);
    return false;
  }
  if (xml.HasError()) {
    *error = QStringLiteral("工作表已损坏：%1").arg(xml.Error());
    return false;
  }
  return true;
}

// A cell's value: the number, date, text or truth value it holds.
QVariant WbrCellValue(const WbrBook& book, const WbrCell& c) {
  if (!c.hasValue) return QString(u'=' + WbrUtf8(c.formula));
  switch (c.type) {
    case WbrCell::Shared: {
      const qint64 i = WbrDigits(c.raw);
      return book.strings.At(i >= 0 && i <= INT_MAX ? int(i) : WbrUtf8(c.raw).toInt());
    }
    case WbrCell::Text: return WbrUtf8(c.raw);
    case WbrCell::Bool: return WbrUtf8(c.raw).trimmed() == QLatin1String("1");
    case WbrCell::Date: {
      // An ISO date, date-time or time of day ("10:10:10"); anything else is shown as written.
      const QString text = WbrUtf8(c.raw).trimmed();
      if (!text.contains(u'-')) {
        const QTime time = QTime::fromString(text, Qt::ISODateWithMs);
        // 24:00, the end of the day, is no time of day a QTime holds: it would read as the
        // 00:00 that starts the day. It is shown as written, as spreadsheets show it.
        if (time.isValid() && text.startsWith(QLatin1String("24"))) return text;
        return time.isValid() ? QVariant(time) : QVariant(text);
      }
      const QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
      if (!dt.isValid()) return text;
      return dt.time().msecsSinceStartOfDay() == 0 ? QVariant(dt.date()) : QVariant(dt);
    }
    case WbrCell::Number: break;
  }
  double d = 0;
  if (!WbrNumber(c.raw, &d)) return WbrUtf8(c.raw);
  return NumberAsShown(d, book.Shown(c.style), book.date1904);
}

// Makes the texts of a sheet's cells for a reader that keeps them (the import's preview): each
// text takes only the room it needs (a text made straight from UTF-8 would keep room for a
// byte per character, three times what a Chinese text needs), and a short text that a recent
// row of the same column held already is shared with it (a column of a few repeated values,
// as most columns of a list are, costs one copy of each).
class WbrTextMaker {
 public:
  QString Utf8(int col, std::string_view bytes) {
    scratch_.resize(bytes.size() + 1);
    const QChar* end = decoder_.appendToBuffer(scratch_.data(), QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    return Text(col, QStringView(scratch_.data(), end - scratch_.data()));
  }
  QString Text(int col, QStringView text) {
    if (text.size() > kMostShared) return text.toString();
    if (size_t(col) >= recent_.size()) recent_.resize(size_t(col) + 1);
    Recent& r = recent_[size_t(col)];
    for (const QString& t : r.texts)
      if (t.size() == text.size() && QStringView(t) == text && !t.isNull()) return t;
    QString made = text.toString();
    r.texts[r.next] = made;
    r.next = (r.next + 1) % kRecent;
    return made;
  }

 private:
  static constexpr qsizetype kMostShared = 64;
  static constexpr int kRecent = 4;
  struct Recent {
    std::array<QString, kRecent> texts;
    int next = 0;
  };
  QStringDecoder decoder_{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
  std::vector<QChar> scratch_;
  std::vector<Recent> recent_;
};

// "yyyy-MM-dd" of a date of four-digit years.
QString WbrDateText(WbrTextMaker& make, int col, const QDate& date) {
  int y = 0, m = 0, d = 0;
  date.getDate(&y, &m, &d);
  const char16_t text[] = {char16_t(u'0' + y / 1000), char16_t(u'0' + y / 100 % 10), char16_t(u'0' + y / 10 % 10),
                           char16_t(u'0' + y % 10),   u'-',
                           char16_t(u'0' + m / 10),   char16_t(u'0' + m % 10),       u'-',
                           char16_t(u'0' + d / 10),   char16_t(u'0' + d % 10)};
  return make.Text(col, QStringView(text, 10));
}

// A cell as CellText shows its value, made without the value where that is plain: the texts
// themselves, whole numbers as written, whole-day dates. Everything else goes through the
// value. `col` is the column the text goes to.
QString WbrCellText(const WbrBook& book, const WbrCell& c, int col, WbrTextMaker& make) {
  if (!c.hasValue) return QString(u'=' + WbrUtf8(c.formula));
  if (c.type == WbrCell::Text) return make.Utf8(col, c.raw);
  if (c.type == WbrCell::Shared) {
    const qint64 i = WbrDigits(c.raw);
    if (i >= 0 && i < book.strings.Size())
      return WbrStrings::Short(book.strings.Bytes(int(i))) ? make.Utf8(col, book.strings.Bytes(int(i)))
                                                           : book.strings.At(int(i));
  }
  if (c.type != WbrCell::Number) return CellText(WbrCellValue(book, c));
  const NumberShown shown = book.Shown(c.style);
  const bool date = shown != NumberShown::Number;
  // A whole number as a file writes it ("0", "-12", no leading zero, at most 15 digits) is its text.
  const std::string_view raw = c.raw;
  const std::string_view digits = raw.substr(!raw.empty() && raw[0] == '-' ? 1 : 0);
  if (!date && WbrDigits(digits) >= 0 && (digits.size() == 1 || digits[0] != '0') && raw != "-0")
    return make.Utf8(col, raw);
  double d = 0;
  if (!WbrNumber(raw, &d)) return make.Utf8(col, raw);
  if (!date) return WbrNumberText(d);
  const double serial = book.date1904 ? d + 1462 : d;
  if (shown == NumberShown::Date && serial >= 0 && serial < 2958466 && serial == std::floor(serial))
    return WbrDateText(make, col, WbrSerialDay(qint64(serial)));
  return CellText(NumberAsShown(d, shown, book.date1904));
}

QString WbrNotXlsx(const QString& path) { return QStringLiteral("不是有效的 Excel 文件（.xlsx）：%1").arg(path); }

QString WbrDamaged(const QString& path) {
  return QStringLiteral("文件已损坏，不是完整的 Excel 文件（.xlsx），不能读取：%1").arg(path);
}

// Whether the file begins as a zip does (its first part's header).
bool WbrStartsAsZip(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) && f.read(4) == QByteArrayLiteral("PK\x03\x04");
}

// Whether a workbook counts its dates from 1904 (<workbookPr date1904="1"/>).
bool WbrDate1904(const QByteArray& workbook) {
  QXmlStreamReader xml(workbook);
  while (!xml.atEnd() && !xml.hasError()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == QLatin1String("workbookPr")) {
      const QStringView v = xml.attributes().value(QLatin1String("date1904"));
      return v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    if (xml.isStartElement() && xml.name() == QLatin1String("sheets")) break;
  }
  return false;
}

// The shared texts, streamed from their part. False with *error when the part is damaged or
// past the cap.
bool WbrReadStrings(QuaZip& zip, const QString& path, WbrStrings* strings, QString* error) {
  if (!zip.setCurrentFile(QStringLiteral("xl/sharedStrings.xml"), QuaZip::csInsensitive)) return true;
  const qint64 size = WbrPartSize(zip);
  if (size < 0 || size > kWbrMaxSharedStrings) {
    *error = QStringLiteral("工作簿中的文字超过 %1 MB，文件太大，不能读取：%2").arg(kWbrMaxSharedStrings >> 20).arg(path);
    return false;
  }
  strings->Reserve(size);
  QuaZipFile file(&zip);
  if (!file.open(QIODevice::ReadOnly)) {
    *error = WbrNotXlsx(path);
    return false;
  }
  XmlPull xml(&file);
  std::string text;
  for (XmlPull::Token t = xml.Next(); t != XmlPull::EndDocument && t != XmlPull::Invalid; t = xml.Next()) {
    if (t != XmlPull::StartElement || !xml.NameIs("si")) continue;
    text.clear();
    if (!xml.ReadRichText(&text)) break;
    WbrUnescape(&text);
    strings->Add(text);
  }
  const bool ok = !xml.HasError() && file.getZipError() == UNZ_OK;
  file.close();
  if (!ok || file.getZipError() != UNZ_OK) {
    *error = WbrNotXlsx(path);
    return false;
  }
  return true;
}

// False with *error for a file that is no workbook, a damaged one, or one that would inflate
// past the limit.
bool WbrOpenBook(QuaZip& zip, const QString& path, WbrBook* b, QString* error) {
  if (!zip.open(QuaZip::mdUnzip)) {
    // A zip whose list of parts, written at its end, cannot be read was cut short (a copy or
    // a download that stopped) or damaged.
    *error = WbrStartsAsZip(path) ? WbrDamaged(path) : WbrNotXlsx(path);
    return false;
  }
  qint64 inflated = 0;
  for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
    const qint64 size = WbrPartSize(zip);
    inflated += qMax<qint64>(size, 0);
    if (size < 0 || inflated > kWbrMaxInflated) {
      *error = QStringLiteral("文件解压后超过 1 GB，不是正常的 Excel 文件，不能读取：%1").arg(path);
      return false;
    }
  }
  QByteArray workbook, rels, styles;
  if (!WbrReadPart(zip, QStringLiteral("xl/workbook.xml"), &workbook) ||
      !WbrReadPart(zip, QStringLiteral("xl/_rels/workbook.xml.rels"), &rels)) {
    *error = WbrNotXlsx(path);
    return false;
  }
  if (!WbrReadStrings(zip, path, &b->strings, error)) return false;
  WbrReadPart(zip, QStringLiteral("xl/styles.xml"), &styles);
  b->date1904 = WbrDate1904(workbook);

  QHash<QString, QString> targets;
  QSet<QString> charts;  // chart sheets: a chart, no cells; the sheets listed are those with cells
  {
    QXmlStreamReader xml(rels);
    while (!xml.atEnd() && !xml.hasError()) {
      xml.readNext();
      if (xml.isStartElement() && xml.name() == QLatin1String("Relationship")) {
        const QString id = xml.attributes().value(QLatin1String("Id")).toString();
        targets.insert(id, xml.attributes().value(QLatin1String("Target")).toString());
        if (xml.attributes().value(QLatin1String("Type")).endsWith(QLatin1String("/chartsheet"))) charts.insert(id);
      }
    }
  }
  b->styles = WbrStylesShown(styles);

  bool named = false;  // a sheet of any kind
  QXmlStreamReader xml(workbook);
  while (!xml.atEnd() && !xml.hasError()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == QLatin1String("sheet")) {
      QString rid;
      for (const QXmlStreamAttribute& a : xml.attributes())
        if (a.name() == QLatin1String("id")) rid = a.value().toString();
      named = true;
      if (charts.contains(rid)) continue;
      QString part = targets.value(rid);
      if (part.startsWith(QLatin1Char('/'))) part = part.mid(1);
      else part = QStringLiteral("xl/") + part;
      b->sheets << qMakePair(xml.attributes().value(QLatin1String("name")).toString(), part);
    }
  }
  if (xml.hasError() || !named) {
    *error = WbrNotXlsx(path);
    return false;
  }
  return true;
}

QString WbrMissingSheet(const QString& name, const QString& path) {
  return QStringLiteral("不是有效的 Excel 文件（.xlsx），缺少工作表“%1”：%2").arg(name, path);
}

// Streams one sheet part of an open workbook from the zip (the part is never held whole).
// False with *error for a missing or damaged part.
bool WbrStreamPart(QuaZip& zip, const QString& path, const WbrBook& b, int index, QList<double>* margins,
                   bool formulaText, const std::function<bool(const WbrCell&)>& cell, QString* error) {
  const auto& [name, part] = b.sheets[index];
  if (!zip.setCurrentFile(part, QuaZip::csInsensitive)) {
    *error = WbrMissingSheet(name, path);
    return false;
  }
  QuaZipFile file(&zip);
  if (!file.open(QIODevice::ReadOnly)) {
    *error = WbrMissingSheet(name, path);
    return false;
  }
  XmlPull xml(&file);
  const bool ok = WbrStreamSheet(xml, margins, formulaText, cell, error);
  const bool zipOk = file.getZipError() == UNZ_OK;
  file.close();
  if (!ok) return false;
  if (!zipOk || file.getZipError() != UNZ_OK) {
    *error = QStringLiteral("文件已损坏，无法读完工作表“%1”：%2").arg(name, path);
    return false;
  }
  return true;
}

}  // namespace

bool ReadXlsx(const QString& path, WorkbookData* book, QString* error) {
  QString dummy;
  if (!error) error = &dummy;
  book->sheets.clear();
  QuaZip zip(path);
  WbrBook b;
  if (!WbrOpenBook(zip, path, &b, error)) return false;
  qint64 cellSlots = 0;
  for (int i = 0; i < b.sheets.size(); ++i) {
    SheetData sheet;
    sheet.name = b.sheets[i].first;
    bool tooBig = false;
    const bool ok = WbrStreamPart(zip, path, b, i, &sheet.margins, false,
                                  [&](const WbrCell& cell) {
                                    const int r = cell.row, c = cell.col;
                                    // Every row up to this one and every cell before it in its
                                    // row take a slot: counted before they are made.
                                    qint64 grow = qMax<qint64>(0, r + 1 - sheet.rows.size());
                                    if (r < sheet.rows.size()) grow += qMax<qint64>(0, c + 1 - sheet.rows[r].size());
                                    else grow += c + 1;
                                    cellSlots += grow;
                                    if (cellSlots > kWbrMaxBookCells) {
                                      tooBig = true;
                                      return false;
                                    }
                                    while (sheet.rows.size() <= r) sheet.rows << QVariantList();
                                    QVariantList& row = sheet.rows[r];
                                    while (row.size() <= c) row << QVariant();
                                    row[c] = WbrCellValue(b, cell);
                                    return true;
                                  },
                                  error);
    if (!ok || tooBig) {
      if (tooBig)
        *error = QStringLiteral("工作簿太大：单元格（连同其间的空单元格）超过 %1 个，不能读取：%2")
                     .arg(kWbrMaxBookCells)
                     .arg(path);
      book->sheets.clear();
      return false;
    }
    book->sheets << sheet;
  }
  return true;
}

namespace {

// One sheet of an .xlsx streamed from the zip, each row handed on as texts as soon as its
// cells are read. When the sheet's filled columns are few among many (cells far out to the
// right, column XFD), the empty columns are left out of every row, so that a row costs what it
// holds rather than its width; which columns are empty is known only at the sheet's end.
// A row is handed on at once while each of its cells has every column before it in use (as a
// title row makes them): such a row reads the same whether or not empty columns are left out
// later. At the first row that is not so, the rest of the sheet is only looked at for the
// columns in use, and then read again from that row on, each column in its place.
bool WbrSheetRows(const QString& path, int index, QStringList* names, const SheetRowSink& sink, QString* error) {
  QuaZip zip(path);
  WbrBook b;
  if (!WbrOpenBook(zip, path, &b, error)) return false;
  for (const auto& sheet : b.sheets) *names << sheet.first;
  if (index < 0 || index >= b.sheets.size()) {
    *error = QStringLiteral("工作表不存在：第 %1 个").arg(index + 1);
    return false;
  }
  QList<double> margins;
  std::vector<bool> used(size_t(kWbrMaxCols), false);
  int width = 0, count = 0, dense = 0;  // dense: the first column not in use
  qint64 filled = 0;
  const auto note = [&](int c) {
    if (!used[size_t(c)]) {
      used[size_t(c)] = true;
      ++count;
      while (dense < kWbrMaxCols && used[size_t(dense)]) ++dense;
    }
    width = qMax(width, c + 1);
    ++filled;
  };
  // Rows are handed on as long as their last cell. When filled columns lie scattered over the
  // rows (each row's cell in a column of its own), every column is in use yet each row is
  // mostly gaps: the positions handed on are bounded by what a reader keeping them can hold.
  const qint64 maxSlots = kWbrMaxRowSlots;
  qint64 padded = 0;
  bool tooSparse = false, stopped = false;
  // Each column's place; empty while every column stays where the sheet has it.
  std::vector<int> place;
  int current = -1, rowLast = -1;
  qint64 handedCells = 0, rowCells = 0;  // cells in the rows handed on, in the row being read
  QStringList cells;
  WbrTextMaker make;
  const auto flush = [&] {
    const qsizetype width = cells.size();
    if (current >= 0 && !cells.isEmpty() && !stopped && !sink(current, std::move(cells))) stopped = true;
    handedCells += rowCells;
    rowCells = 0;
    rowLast = -1;
    // Rows of a sheet are mostly alike: the next one gets this room, and one more column for a
    // reader that adds its own (the import's preview puts the row's number first).
    cells = QStringList();
    cells.reserve(width + 1);
  };
  // One cell into the row being read; false when the sheet is too scattered.
  const auto add = [&](const WbrCell& cell) {
    int c = cell.col;
    if (!place.empty()) c = c < int(place.size()) ? place[size_t(c)] : int(place.size());
    padded += qMax<qint64>(0, c + 1 - cells.size());
    if (padded > maxSlots) return false;
    while (cells.size() < c) cells << QString();
    if (cells.size() == c) cells << WbrCellText(b, cell, c, make);
    else cells[c] = WbrCellText(b, cell, c, make);
    rowLast = qMax(rowLast, c);
    ++rowCells;
    return true;
  };
  bool placing = false;  // a row came that the left-out columns may move: only counting now
  const auto fits = [&] { return rowLast < dense; };
  bool ok = WbrStreamPart(zip, path, b, index, &margins, true,
                          [&](const WbrCell& cell) {
                            note(cell.col);
                            if (placing || tooSparse) return true;  // the columns in use counted to the end
                            if (cell.row != current) {
                              if (!fits()) {
                                placing = true;
                                return true;
                              }
                              flush();
                              if (stopped) return false;
                              current = cell.row;
                            }
                            if (!add(cell)) tooSparse = true;
                            return true;
                          },
                          error);
  if (!ok) return false;
  if (!placing && !tooSparse && !stopped) {
    if (fits()) {
      flush();
      if (stopped) *error = QString();
      return !stopped;
    }
    placing = true;
  }
  if (placing && !tooSparse && !stopped) {
    // Column positions stay as the sheet has them unless the gaps would cost far more than the
    // cells: then each column moves to its place among the columns in use.
    if (width > 2 * count + 64) {
      place.resize(size_t(width));
      for (int c = 0, n = 0; c < width; ++c) place[size_t(c)] = used[size_t(c)] ? n++ : n;
    }
    // The row not handed on is read again, with the rows after it.
    current = -1;
    cells = QStringList();
    rowCells = 0;
    rowLast = -1;
    qint64 skip = handedCells;
    ok = WbrStreamPart(zip, path, b, index, &margins, true,
                       [&](const WbrCell& cell) {
                         if (skip > 0) {
                           --skip;
                           return true;
                         }
                         if (cell.row != current) {
                           flush();
                           if (stopped) return false;
                           current = cell.row;
                         }
                         if (add(cell)) return true;
                         tooSparse = true;
                         return false;
                       },
                       error);
    if (!ok) return false;
    if (!tooSparse) flush();
  }
  if (tooSparse) {
    *error = QStringLiteral("工作表的单元格过于分散：%1 个有内容的单元格按行列排开要占 %2 个以上的位置，不能读取：%3")
                 .arg(filled)
                 .arg(maxSlots)
                 .arg(path);
    return false;
  }
  if (stopped) {
    *error = QString();
    return false;
  }
  return true;
}

}  // namespace

// ---- .xls ---------------------------------------------------------------------------------

bool ReadXls(const QString& path, WorkbookData* book, QString* error) {
  return ReadXlsBook(path, kXlsAllSheets, book, error);
}

// ---- .csv ---------------------------------------------------------------------------------

namespace {

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF); *multi tells whether they hold anything beyond ASCII.
bool WbrIsUtf8(const uchar* p, qsizetype n, bool* multi) {
  *multi = false;
  qsizetype i = 0;
  while (i < n) {
    const uchar c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    *multi = true;
    int len;
    char32_t cp;
    if (c >= 0xC2 && c <= 0xDF) len = 2, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF) len = 3, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4) len = 4, cp = c & 0x07;
    else return false;
    if (i + len > n) return false;
    for (int k = 1; k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
      cp = cp << 6 | (p[i + k] & 0x3F);
    }
    if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp < 0xE000))) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
      return false;
    i += len;
  }
  return true;
}

// GB18030 gives characters of the private-use area for byte pairs GBK leaves to its users,
// where the pairs of another Chinese code page (Big5) mostly fall: text in GBK holds none.
bool WbrPrivateUse(QChar ch) { return ch.unicode() >= 0xE000 && ch.unicode() <= 0xF8FF; }

bool WbrHasPrivateUse(const QString& text) {
  for (const QChar ch : text)
    if (WbrPrivateUse(ch)) return true;
  return false;
}

// "第 3、7 行", the first ten named and the rest counted.
QString WbrLineNames(const QList<int>& lines) {
  QStringList shown;
  for (int i = 0; i < lines.size() && i < 10; ++i) shown << QString::number(lines[i]);
  QString text = QStringLiteral("第 %1 行").arg(shown.join(QStringLiteral("、")));
  if (lines.size() > 10) text += QStringLiteral("等 %1 行").arg(lines.size());
  return text;
}

// The 1-based lines of a decoded text that hold the replacement character (or, with
// `privateUse`, a character of the private-use area).
QList<int> WbrReplacedLines(const QString& text, bool privateUse = false) {
  QList<int> lines;
  int line = 1;
  for (const QChar ch : text) {
    if (ch == u'\n') ++line;
    else if ((ch == QChar::ReplacementCharacter || (privateUse && WbrPrivateUse(ch))) &&
             (lines.isEmpty() || lines.last() != line))
      lines << line;
  }
  return lines;
}

QString WbrReplacedNotice(const QList<int>& lines) {
  return lines.isEmpty() ? QString()
                         : QStringLiteral("%1有无法识别的字节，已显示为“\uFFFD”，请核对这些行的文字。").arg(WbrLineNames(lines));
}

// What walking GBK bytes character by character finds: where code page 936 (GBK as offices'
// Windows programs write it) puts its euro sign, a lone 0x80 that GB18030 leaves unread, and
// how many of the double-byte characters lie outside GB2312, the simplified characters and
// symbols that Chinese text is written in almost wholly (names with a rare character aside).
struct WbrGbkScan {
  QList<qsizetype> euros;  // the offsets of the euro signs
  qsizetype pairs = 0, rare = 0;
};

WbrGbkScan WbrScanGbk(const QByteArray& bytes) {
  WbrGbkScan scan;
  const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
  const qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n;) {
    const uchar c = p[i];
    if (c < 0x80 || c == 0xFF) {
      ++i;
    } else if (c == 0x80) {
      scan.euros << i++;
    } else if (i + 1 < n && p[i + 1] >= 0x30 && p[i + 1] <= 0x39) {
      ++scan.pairs, ++scan.rare;  // GB18030's four bytes: beyond GBK
      i += 4;
    } else {
      ++scan.pairs;
      if (c > 0xF7 || c < 0xA1 || i + 1 >= n || p[i + 1] < 0xA1) ++scan.rare;
      i += 2;
    }
  }
  return scan;
}

// GB18030 bytes to text, with code page 936's euro sign (0x80) read as that sign.
QString WbrFromGbk(const QByteArray& bytes, const WbrGbkScan& scan) {
  if (scan.euros.isEmpty()) return FromGb18030(bytes);
  QString text;
  qsizetype from = 0;
  for (const qsizetype at : scan.euros) {
    text += FromGb18030(bytes.mid(from, at - from));
    text += QChar(0x20AC);
    from = at + 1;
  }
  return text + FromGb18030(bytes.mid(from));
}

QString WbrFromGbk(const QByteArray& bytes) { return WbrFromGbk(bytes, WbrScanGbk(bytes)); }

// The first 64 KB of a file, ended at a line's end (no character is cut), tell its encoding as
// well as the whole would.
QByteArray WbrSample(const QByteArray& body) {
  constexpr qsizetype kSample = qsizetype(64) << 10;
  if (body.size() <= kSample) return body;
  const qsizetype end = body.lastIndexOf('\n', kSample);
  return body.left(end > 0 ? end + 1 : kSample);
}

// GBK's reading of bytes that are valid UTF-8, when it is the likelier one: common Chinese
// characters whose GBK bytes happen to be UTF-8 (郑伟 reads "֣ΰ" in UTF-8, 卢 "¬"); a null
// string where the text is UTF-8.
QString WbrGbkNotUtf8(const QByteArray& bytes) {
  const QByteArray sample = WbrSample(bytes);
  // Strictly first: it is quick, and only a euro sign (a lone 0x80) or a fault stops it.
  QString gbk;
  if (!DecodeStrictly("GB18030", sample, &gbk)) gbk = WbrFromGbk(sample);
  if (gbk.contains(QChar::ReplacementCharacter) || WbrHasPrivateUse(gbk) ||
      !GbkLikelierThanUtf8(gbk, QString::fromUtf8(sample)))
    return {};
  if (sample.size() == bytes.size()) return gbk;
  const QString whole = WbrFromGbk(bytes);
  return whole.contains(QChar::ReplacementCharacter) || WbrHasPrivateUse(whole) ? QString() : whole;
}

// The encoding other than GBK that a file reading whole as GBK (`gbk`) is in; empty when it is GBK.
QString WbrOtherEncoding(const QByteArray& body, const QString& gbk) {
  const QByteArray sample = WbrSample(body);
  return LikelierEncoding(sample, sample.size() == body.size() ? gbk : WbrFromGbk(sample));
}

QString WbrDecodeUtf16(const QByteArray& body, QStringDecoder::Encoding encoding, QString* notice) {
  QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
  QString text = decoder.decode(body);
  if (body.size() % 2 != 0) text += QChar::ReplacementCharacter;  // an odd byte at the end
  if (notice) *notice = WbrReplacedNotice(WbrReplacedLines(text));
  return text;
}

}  // namespace

QString DecodeTextBytes(const QByteArray& bytes, QString* notice, bool* foreign) {
  if (notice) notice->clear();
  if (foreign) *foreign = false;
  if (bytes.startsWith("\xFF\xFE")) return WbrDecodeUtf16(bytes.mid(2), QStringDecoder::Utf16LE, notice);
  if (bytes.startsWith("\xFE\xFF")) return WbrDecodeUtf16(bytes.mid(2), QStringDecoder::Utf16BE, notice);
  const bool bom = bytes.startsWith("\xEF\xBB\xBF");
  const QByteArray body = bom ? bytes.mid(3) : bytes;
  const auto* data = reinterpret_cast<const uchar*>(body.constData());
  bool multi = false;
  // The encoding is decided for the whole file: a file valid as UTF-8 is UTF-8 unless it reads
  // better as GBK (short GBK text is valid UTF-8 by chance: "卢" is "¬").
  if (WbrIsUtf8(data, body.size(), &multi)) {
    if (bom || !multi) return QString::fromUtf8(body);
    const QString gbk = WbrGbkNotUtf8(body);
    return gbk.isNull() ? QString::fromUtf8(body) : gbk;
  }

  // A file that says it is UTF-8, or whose lines are mostly UTF-8 text, stays UTF-8, and only its
  // other lines (a GBK line pasted in) are read otherwise, each named. Any other file is GBK
  // throughout: a line of GBK that happens to be valid UTF-8 is not read as UTF-8.
  struct Line {
    qsizetype from, to;
    bool utf8;
  };
  QList<Line> lines;
  int utf8Lines = 0, otherLines = 0;
  for (qsizetype from = 0; from < body.size();) {
    qsizetype to = body.indexOf('\n', from);
    to = to < 0 ? body.size() : to + 1;
    bool lineMulti = false;
    bool utf8 = WbrIsUtf8(data + from, to - from, &lineMulti);
    if (lineMulti && utf8) utf8 = bom || WbrGbkNotUtf8(body.mid(from, to - from)).isNull();
    if (lineMulti || !utf8) ++(utf8 ? utf8Lines : otherLines);
    lines << Line{from, to, utf8};
    from = to;
  }
  if (!bom && utf8Lines < otherLines) {
    const WbrGbkScan scan = WbrScanGbk(body);
    const QString text = WbrFromGbk(body, scan);
    const QList<int> replaced = WbrReplacedLines(text, true);
    // Bytes that GBK cannot read either: the file is in some other encoding (a Latin-1 "ä" reads
    // as a Chinese character where the byte after it happens to fit, and fails where it does
    // not; Big5 reads as other characters throughout and as private-use ones here and there),
    // so every line may be wrong, not only the lines named.
    if (!replaced.isEmpty()) {
      if (foreign) *foreign = true;
      if (notice)
        *notice = QStringLiteral("文件不是 UTF-8 或 GBK 编码，可能是其他编码（如西文 Latin-1）保存的：%1有无法识别的字节，"
                                 "其他行的文字也可能不对。请把文件另存为 UTF-8 编码后再导入。")
                      .arg(WbrLineNames(replaced));
    } else if (const QString other = WbrOtherEncoding(body, text); !other.isEmpty()) {
      // GBK reads every byte, but as characters the file does not hold.
      if (foreign) *foreign = true;
      if (notice)
        *notice = QStringLiteral("文件不是 UTF-8 或 GBK 编码，可能是其他编码（如%1）保存的，文字无法正确读取。"
                                 "请把文件另存为 UTF-8 编码后再导入。")
                      .arg(other);
    }
    return text;
  }
  QString text;
  text.reserve(body.size());
  QList<int> asGb, replaced;
  for (int i = 0; i < lines.size(); ++i) {
    const QByteArray piece = body.mid(lines[i].from, lines[i].to - lines[i].from);
    if (lines[i].utf8) {
      text += QString::fromUtf8(piece);
      continue;
    }
    const QString gb = WbrFromGbk(piece);
    if (!gb.contains(QChar::ReplacementCharacter) && !WbrHasPrivateUse(gb)) {
      text += gb;
      asGb << i + 1;
    } else {
      text += QString::fromUtf8(piece);  // each byte that is no UTF-8 shows as U+FFFD
      replaced << i + 1;
    }
  }
  if (notice) {
    QStringList parts;
    if (!asGb.isEmpty())
      parts << QStringLiteral("文件不全是 UTF-8 编码：%1按 GBK（GB18030）编码读取，请核对这些行的文字。").arg(WbrLineNames(asGb));
    if (!replaced.isEmpty()) parts << WbrReplacedNotice(replaced);
    *notice = parts.join(u'\n');
  }
  return text;
}

namespace {

bool WbrDigit(QChar ch) { return ch >= u'0' && ch <= u'9'; }

// A number as spreadsheets read one: a sign, digits with thousands commas, a point, an
// exponent, a currency sign before or after, a percent sign after, or in parentheses (a
// negative amount).
bool WbrNumberLike(QStringView t) {
  if (t.size() >= 2 && t.front() == u'(' && t.back() == u')') t = t.sliced(1, t.size() - 2);
  const auto currency = [](QChar ch) {
    return ch == u'$' || ch == u'\u00A5' || ch == u'\uFFE5' || ch == u'\u20AC' || ch == u'\u00A3';
  };
  if (!t.isEmpty() && (t.front() == u'+' || t.front() == u'-')) t = t.sliced(1);
  if (!t.isEmpty() && currency(t.front())) t = t.sliced(1);
  if (!t.isEmpty() && (t.front() == u'+' || t.front() == u'-')) t = t.sliced(1);
  if (!t.isEmpty() && (currency(t.back()) || t.back() == u'%')) t.chop(1);
  qsizetype i = 0, digits = 0;
  for (; i < t.size() && (WbrDigit(t[i]) || (t[i] == u',' && digits > 0)); ++i) digits += WbrDigit(t[i]);
  if (i < t.size() && t[i] == u'.')
    for (++i; i < t.size() && WbrDigit(t[i]); ++i) ++digits;
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
    if (++i < t.size() && (t[i] == u'+' || t[i] == u'-')) ++i;
    const qsizetype from = i;
    while (i < t.size() && WbrDigit(t[i])) ++i;
    if (i == from) return false;
  }
  return i == t.size();
}

// A date, a time or a fraction as spreadsheets read one: runs of at most four digits joined by
// "-", "/", ".", ":" or a space ("2024-03-05", "1/2", "10:10:10", "1 1/2"), an "AM" or "PM"
// after it.
bool WbrDateLike(QStringView t) {
  if (t.endsWith(QLatin1String("am"), Qt::CaseInsensitive) || t.endsWith(QLatin1String("pm"), Qt::CaseInsensitive))
    t = t.chopped(2).trimmed();
  if (t.isEmpty() || !WbrDigit(t.front()) || !WbrDigit(t.back())) return false;
  int runs = 0, run = 0;
  bool joined = false;
  for (const QChar ch : t) {
    if (WbrDigit(ch)) {
      if (run++ == 0) ++runs;
      if (run > 4) return false;
    } else if (ch == u'-' || ch == u'/' || ch == u'.' || ch == u':' || ch == u' ') {
      if (run == 0) return false;
      joined = joined || ch != u' ';
      run = 0;
    } else {
      return false;
    }
  }
  return joined && runs >= 2;
}

}  // namespace

bool IsCsvNumberText(const QString& text) {
  if (text.isEmpty() || text.size() > 64) return false;
  const QChar first = text.front();
  if (first >= u'A' && first != u'\u00A5' && first != u'\uFFE5' && first != u'\u20AC' && first != u'\u00A3')
    return false;  // most texts: a letter, a Chinese character
  // A whole number as a spreadsheet shows it comes back as written.
  bool digits = text.size() <= 15 && (first != u'0' || text.size() == 1);
  for (qsizetype i = 0; digits && i < text.size(); ++i) digits = WbrDigit(text[i]);
  if (digits) return false;
  const QStringView t = QStringView(text).trimmed();
  return WbrNumberLike(t) || WbrDateLike(t);
}

QString CsvFieldText(const QString& field) {
  if (field.size() >= 2 && field.front() == u'\'') {
    const QChar next = field[1];
    if (next == u'=' || next == u'+' || next == u'-' || next == u'@' || next == u'\'') return field.mid(1);
    return field;
  }
  if (field.size() >= 4 && field.startsWith(QLatin1String("=\"")) && field.back() == u'"') {
    const QString inner = field.mid(2, field.size() - 3);
    if (IsCsvNumberText(inner)) return inner;
  }
  return field;
}

// Whether the title line (the first with more than blanks) separates its columns by tabs: it
// holds more tabs than commas outside quotes (a title "地址,城市" among tab-separated ones). A
// field opens its quotes after either separator, so that a quoted title with a comma in a
// tab-separated line counts as one field; commas in the rows below (an address "北京,朝阳") say
// nothing about the separator.
namespace {

bool CsvTitleIsTabSeparated(const QString& text) {
  bool quoted = false, atFieldStart = true, content = false;
  int tabs = 0, commas = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar ch = text[i];
    if (quoted) {
      if (ch == u'"') {
        if (i + 1 < n && text[i + 1] == u'"') ++i;  // a quote within the field
        else quoted = false;
      }
      continue;
    }
    if (ch == u'\r' || ch == u'\n') {
      if (content) break;
      tabs = commas = 0;
      atFieldStart = true;
      continue;
    }
    if (ch == u'"' && atFieldStart) {
      quoted = true;
      content = true;
      atFieldStart = false;
      continue;
    }
    if (ch == u'\t') ++tabs;
    else if (ch == u',') ++commas;
    else if (!ch.isSpace()) content = true;
    atFieldStart = ch == u'\t' || ch == u',';
  }
  return content && tabs > commas;
}

}  // namespace

QList<QStringList> ParseCsvText(const QString& text) {
  QList<QStringList> rows;
  ParseCsvChecked(text, &rows, nullptr);
  return rows;
}

bool ParseCsvChecked(const QString& text, QList<QStringList>* rows, int* openLine) {
  rows->clear();
  QStringList row;
  QString field;
  bool quoted = false, fieldStarted = false;
  int line = 1, quoteLine = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar ch = text[i];
    if (quoted) {
      if (ch == u'"') {
        if (i + 1 < n && text[i + 1] == u'"') {
          field += u'"';
          ++i;
        } else {
          quoted = false;
        }
      } else {
        if (ch == u'\n') ++line;
        field += ch;
      }
      continue;
    }
    if (ch == u'"' && field.isEmpty()) {
      quoted = true;
      quoteLine = line;
      fieldStarted = true;
    } else if (ch == u',') {
      row << field;
      field.clear();
      fieldStarted = true;
    } else if (ch == u'\r' || ch == u'\n') {
      if (ch == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
      ++line;
      row << field;
      *rows << row;
      row.clear();
      field.clear();
      fieldStarted = false;
    } else {
      field += ch;
      fieldStarted = true;
    }
  }
  if (fieldStarted || !field.isEmpty() || !row.isEmpty()) {
    row << field;
    *rows << row;
  }
  if (openLine) *openLine = quoted ? quoteLine : 0;
  return !quoted;
}

bool ReadCsv(const QString& path, WorkbookData* book, QString* error) {
  QString dummy;
  if (!error) error = &dummy;
  book->sheets.clear();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    *error = QStringLiteral("无法打开文件：%1（%2）").arg(path, file.errorString());
    return false;
  }
  SheetData sheet;
  sheet.name = QFileInfo(path).completeBaseName();
  for (const QStringList& texts : ParseCsvText(DecodeTextBytes(file.readAll()))) {
    QVariantList row;
    row.reserve(texts.size());
    for (const QString& t : texts) row << (t.isEmpty() ? QVariant() : QVariant(CsvFieldText(t)));
    sheet.rows << row;
  }
  book->sheets << sheet;
  return true;
}

namespace {

constexpr char kWbrOleMagic[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

}  // namespace

bool ReadWorkbook(const QString& path, WorkbookData* book, QString* error) {
  QString dummy;
  if (!error) error = &dummy;
  book->sheets.clear();
  QFile file(path);
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
    *error = QStringLiteral("文件不存在或无法读取：%1").arg(path);
    return false;
  }
  const QByteArray head = file.read(8);
  file.close();
  if (head.startsWith("PK\x03\x04")) return ReadXlsx(path, book, error);
  // A compound file is an .xls (or an .xlsx locked by a password, which the .xls reader names).
  if (head.startsWith(kWbrOleMagic) || IsOldExcelStream(head)) return ReadXls(path, book, error);
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("csv") || suffix == QLatin1String("txt")) return ReadCsv(path, book, error);
  *error = QStringLiteral("不是有效的 Excel 文件：%1").arg(path);
  return false;
}

bool ReadSheetRows(const QString& path, int sheet, QStringList* sheetNames, const SheetRowSink& sink,
                   QString* error, QString* notice) {
  QString dummy;
  if (!error) error = &dummy;
  if (notice) notice->clear();
  QStringList names;
  if (!sheetNames) sheetNames = &names;
  sheetNames->clear();
  QFile file(path);
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
    *error = QStringLiteral("文件不存在或无法读取：%1").arg(path);
    return false;
  }
  const QByteArray head = file.read(8);
  file.close();
  if (head.startsWith("PK\x03\x04")) {
    if (sheet >= 0) return WbrSheetRows(path, sheet, sheetNames, sink, error);
    QuaZip zip(path);
    WbrBook b;
    if (!WbrOpenBook(zip, path, &b, error)) return false;
    for (const auto& s : b.sheets) *sheetNames << s.first;
    return true;
  }
  WorkbookData book;
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (head.startsWith(kWbrOleMagic) || IsOldExcelStream(head)) {
    // Only the sheet asked for is read; a listing reads none.
    if (!ReadXlsBook(path, sheet < 0 ? kXlsNoRows : sheet, &book, error)) return false;
  } else if (suffix == QLatin1String("csv") || suffix == QLatin1String("txt") || suffix == QLatin1String("tsv")) {
    if (!file.open(QIODevice::ReadOnly)) {
      *error = QStringLiteral("无法打开文件：%1（%2）").arg(path, file.errorString());
      return false;
    }
    QList<QStringList> rows;
    int openLine = 0;
    bool foreign = false;
    QString decoded;
    const QString text = DecodeTextBytes(file.readAll(), &decoded, &foreign);
    if (foreign) {
      *error = decoded.chopped(1) + QStringLiteral("：") + path;  // the path after the advice
      return false;
    }
    if (notice) *notice = decoded;
    // Text saved as "tab-separated" (a spreadsheet's "Unicode text") would arrive as one column
    // holding the tabs.
    if (CsvTitleIsTabSeparated(text)) {
      *error = QStringLiteral("文件不是逗号分隔的 CSV 文件（各列以制表符分隔），请另存为“CSV（逗号分隔）”格式后再导入：%1").arg(path);
      return false;
    }
    if (!ParseCsvChecked(text, &rows, &openLine)) {
      *error = QStringLiteral("CSV 文件第 %1 行的引号没有结束，文件不完整或格式有误：%2").arg(openLine).arg(path);
      return false;
    }
    *sheetNames << QFileInfo(path).completeBaseName();
    if (sheet < 0) return true;
    if (sheet != 0) {
      *error = QStringLiteral("工作表不存在：第 %1 个").arg(sheet + 1);
      return false;
    }
    for (int r = 0; r < rows.size(); ++r) {
      bool blank = true;
      for (const QString& t : rows[r]) blank = blank && t.isEmpty();
      if (blank) continue;
      for (QString& t : rows[r]) t = CsvFieldText(t);
      if (!sink(r, std::move(rows[r]))) {
        *error = QString();
        return false;
      }
    }
    return true;
  } else {
    *error = QStringLiteral("不是有效的 Excel 文件：%1").arg(path);
    return false;
  }
  *sheetNames = book.SheetNames();
  if (sheet < 0) return true;
  if (sheet >= book.sheets.size()) {
    *error = QStringLiteral("工作表不存在：第 %1 个").arg(sheet + 1);
    return false;
  }
  const SheetData& data = book.sheets[sheet];
  for (int r = 0; r < data.rows.size(); ++r) {
    if (data.rows[r].isEmpty()) continue;
    QStringList texts;
    for (const QVariant& v : data.rows[r]) texts << CellText(v);
    if (!sink(r, std::move(texts))) {
      *error = QString();
      return false;
    }
  }
  return true;
}

}  // namespace qxfiles
