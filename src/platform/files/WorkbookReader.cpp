#include "platform/files/WorkbookReader.h"

#include <freexl.h>
#include <iconv.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <cmath>
#include <functional>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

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

QVariant DateFromSerial(double serial) {
  static const QDate epoch(1899, 12, 30);
  const double days = std::floor(serial);
  const QDate date = epoch.addDays(qint64(days));
  const qint64 ms = qint64(std::llround((serial - days) * 86400000.0));
  if (ms <= 0) return date;
  if (ms >= 86400000) return date.addDays(1);
  return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(ms)));
}

double SerialFromDate(const QDateTime& when) {
  static const QDate epoch(1899, 12, 30);
  return double(epoch.daysTo(when.date())) + when.time().msecsSinceStartOfDay() / 86400000.0;
}

QString CellText(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::UnknownType: return QString();
    case QMetaType::Double:
    case QMetaType::Float: {
      const double d = value.toDouble();
      if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(qint64(d));
      return QString::number(d, 'g', 15);
    }
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: {
      const QDateTime dt = value.toDateTime();
      if (dt.time().msecsSinceStartOfDay() == 0) return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
      return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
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

bool WbrReadPart(QuaZip& zip, const QString& name, QByteArray* out) {
  if (!zip.setCurrentFile(name, QuaZip::csInsensitive)) return false;
  const qint64 size = WbrPartSize(zip);
  if (size < 0 || size > kWbrMaxInflated) return false;
  QuaZipFile file(&zip);
  if (!file.open(QIODevice::ReadOnly)) return false;
  *out = file.readAll();
  const bool ok = file.getZipError() == UNZ_OK;
  file.close();
  return ok && file.getZipError() == UNZ_OK;
}

// The text of an element and its <t> descendants (rich text runs), the reader left on its end.
QString WbrElementText(QXmlStreamReader& xml) {
  QString text;
  int depth = 1;
  while (depth > 0 && !xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      ++depth;
      if (xml.name() == QLatin1String("t")) {
        text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        --depth;
      } else if (xml.name() == QLatin1String("rPh")) {
        xml.skipCurrentElement();  // phonetic hints are not shown in the cell
        --depth;
      }
    } else if (xml.isEndElement()) {
      --depth;
    }
  }
  return text;
}

// Number formats that show a date: the built-in ones and custom codes with date or time
// letters outside quotes and brackets.
bool WbrIsDateFormat(int id, const QString& code) {
  if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
    return true;
  if (code.isEmpty()) return false;
  bool quoted = false;
  int bracket = 0;
  for (QChar ch : code) {
    if (ch == u'"') quoted = !quoted;
    else if (quoted) continue;
    else if (ch == u'[') ++bracket;
    else if (ch == u']') bracket = qMax(0, bracket - 1);
    else if (bracket == 0) {
      const QChar c = ch.toLower();
      if (c == u'y' || c == u'd' || c == u'm' || c == u'h' || c == u's') return true;
    }
  }
  return false;
}

QList<bool> WbrDateStyles(const QByteArray& styles) {
  QHash<int, QString> codes;
  QList<bool> isDate;
  QXmlStreamReader xml(styles);
  bool inXfs = false;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      if (xml.name() == QLatin1String("numFmt")) {
        codes.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                     xml.attributes().value(QLatin1String("formatCode")).toString());
      } else if (xml.name() == QLatin1String("cellXfs")) {
        inXfs = true;
      } else if (inXfs && xml.name() == QLatin1String("xf")) {
        const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
        isDate << WbrIsDateFormat(id, codes.value(id));
      }
    } else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs")) {
      inXfs = false;
    }
  }
  return isDate;
}

// "B12" to a 0-based column (row part ignored); -1 when there are no letters.
int WbrRefColumn(QStringView ref) {
  int n = 0, i = 0;
  for (; i < ref.size() && ref[i].isLetter(); ++i) n = n * 26 + (ref[i].toUpper().unicode() - u'A' + 1);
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

// Streams the cells of a sheet part to `cell` (0-based row and column) and its page margins to
// *margins. False with *error for a damaged part or a cell outside the sheet's limits.
bool WbrStreamSheet(QXmlStreamReader& xml, const QStringList& strings, const QList<bool>& dateStyles,
                    QList<double>* margins, const std::function<bool(int, int, QVariant&&)>& cell,
                    QString* error) {
  int rowIndex = -1;
  int nextCol = 0;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == QLatin1String("pageMargins")) {
      const QXmlStreamAttributes at = xml.attributes();
      margins->clear();
      for (const char* key : {"header", "footer", "top", "bottom", "left", "right"})
        *margins << at.value(QLatin1String(key)).toDouble() * 72.0;
      continue;
    }
    if (xml.name() == QLatin1String("row")) {
      const int r = xml.attributes().value(QLatin1String("r")).toInt();
      rowIndex = r > 0 ? r - 1 : rowIndex + 1;
      nextCol = 0;
      if (rowIndex >= kWbrMaxRows) break;
      continue;
    }
    if (xml.name() != QLatin1String("c")) continue;
    const QXmlStreamAttributes at = xml.attributes();
    const QStringView ref = at.value(QLatin1String("r"));
    const QStringView type = at.value(QLatin1String("t"));
    const int style = at.value(QLatin1String("s")).toInt();
    int col = ref.isEmpty() ? -1 : WbrRefColumn(ref);
    if (!ref.isEmpty() && WbrRefRow(ref) >= 0) {
      if (WbrRefRow(ref) != rowIndex) nextCol = 0;
      rowIndex = WbrRefRow(ref);
    }
    if (rowIndex < 0) rowIndex = 0;
    if (col < 0) col = nextCol;
    nextCol = col + 1;
    if (rowIndex >= kWbrMaxRows || col >= kWbrMaxCols) break;
    QString raw;
    bool hasValue = false;
    while (!xml.atEnd()) {
      xml.readNext();
      if (xml.isEndElement() && xml.name() == QLatin1String("c")) break;
      if (!xml.isStartElement()) continue;
      if (xml.name() == QLatin1String("v")) {
        raw = xml.readElementText();
        hasValue = true;
      } else if (xml.name() == QLatin1String("is")) {
        raw = WbrElementText(xml);
        hasValue = true;
      } else {
        xml.skipCurrentElement();  // formulas: the cached value <v> is what the sheet shows
      }
    }
    if (!hasValue) continue;
    QVariant value;
    if (type == QLatin1String("s")) {
      const int i = raw.toInt();
      value = i >= 0 && i < strings.size() ? strings[i] : QString();
    } else if (type == QLatin1String("str") || type == QLatin1String("inlineStr") || type == QLatin1String("e")) {
      value = raw;
    } else if (type == QLatin1String("b")) {
      value = raw.trimmed() == QLatin1String("1");
    } else if (type == QLatin1String("d")) {
      const QDateTime dt = QDateTime::fromString(raw, Qt::ISODate);
      value = dt.time().msecsSinceStartOfDay() == 0 ? QVariant(dt.date()) : QVariant(dt);
    } else {
      bool ok = false;
      const double d = raw.toDouble(&ok);
      if (!ok) value = raw;
      else if (style >= 0 && style < dateStyles.size() && dateStyles[style]) value = DateFromSerial(d);
      else value = d;
    }
    if (!cell(rowIndex, col, std::move(value))) return true;
  }
  if (rowIndex >= kWbrMaxRows || nextCol > kWbrMaxCols) {
    *error = QStringLiteral("工作表已损坏：行号或列号超出工作表的范围（最多 %1 行、%2 列）").arg(kWbrMaxRows).arg(kWbrMaxCols);
    return false;
  }
  if (xml.hasError()) {
    *error = QStringLiteral("工作表已损坏：%1").arg(xml.errorString());
    return false;
  }
  return true;
}

bool WbrReadSheet(const QByteArray& part, const QStringList& strings, const QList<bool>& dateStyles,
                  SheetData* sheet, QString* error) {
  QXmlStreamReader xml(part);
  return WbrStreamSheet(xml, strings, dateStyles, &sheet->margins,
                        [&](int r, int c, QVariant&& value) {
                          while (sheet->rows.size() <= r) sheet->rows << QVariantList();
                          QVariantList& row = sheet->rows[r];
                          while (row.size() <= c) row << QVariant();
                          row[c] = std::move(value);
                          return true;
                        },
                        error);
}

}  // namespace

namespace {

// What every sheet of a workbook needs: its shared texts, which styles show dates, and its
// sheets' names and parts, in the workbook's order.
struct WbrBook {
  QStringList strings;
  QList<bool> dateStyles;
  QList<QPair<QString, QString>> sheets;  // name, part path in the zip
};

QString WbrNotXlsx(const QString& path) { return QStringLiteral("不是有效的 Excel 文件（.xlsx）：%1").arg(path); }

// False with *error for a file that is no workbook, a damaged one, or one that would inflate
// past the limit.
bool WbrOpenBook(QuaZip& zip, const QString& path, WbrBook* b, QString* error) {
  if (!zip.open(QuaZip::mdUnzip)) {
    *error = WbrNotXlsx(path);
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
  QByteArray workbook, rels, sharedStrings, styles;
  if (!WbrReadPart(zip, QStringLiteral("xl/workbook.xml"), &workbook) ||
      !WbrReadPart(zip, QStringLiteral("xl/_rels/workbook.xml.rels"), &rels)) {
    *error = WbrNotXlsx(path);
    return false;
  }
  WbrReadPart(zip, QStringLiteral("xl/sharedStrings.xml"), &sharedStrings);
  WbrReadPart(zip, QStringLiteral("xl/styles.xml"), &styles);

  QHash<QString, QString> targets;
  {
    QXmlStreamReader xml(rels);
    while (!xml.atEnd()) {
      xml.readNext();
      if (xml.isStartElement() && xml.name() == QLatin1String("Relationship"))
        targets.insert(xml.attributes().value(QLatin1String("Id")).toString(),
                       xml.attributes().value(QLatin1String("Target")).toString());
    }
  }
  {
    QXmlStreamReader xml(sharedStrings);
    while (!xml.atEnd()) {
      xml.readNext();
      if (xml.isStartElement() && xml.name() == QLatin1String("si")) b->strings << WbrElementText(xml);
    }
    if (xml.hasError() && !sharedStrings.isEmpty()) {
      *error = WbrNotXlsx(path);
      return false;
    }
  }
  b->dateStyles = WbrDateStyles(styles);

  QXmlStreamReader xml(workbook);
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == QLatin1String("sheet")) {
      QString rid;
      for (const QXmlStreamAttribute& a : xml.attributes())
        if (a.name() == QLatin1String("id")) rid = a.value().toString();
      QString part = targets.value(rid);
      if (part.startsWith(QLatin1Char('/'))) part = part.mid(1);
      else part = QStringLiteral("xl/") + part;
      b->sheets << qMakePair(xml.attributes().value(QLatin1String("name")).toString(), part);
    }
  }
  if (xml.hasError() || b->sheets.isEmpty()) {
    *error = WbrNotXlsx(path);
    return false;
  }
  return true;
}

QString WbrMissingSheet(const QString& name, const QString& path) {
  return QStringLiteral("不是有效的 Excel 文件（.xlsx），缺少工作表“%1”：%2").arg(name, path);
}

}  // namespace

bool ReadXlsx(const QString& path, WorkbookData* book, QString* error) {
  QString dummy;
  if (!error) error = &dummy;
  book->sheets.clear();
  QuaZip zip(path);
  WbrBook b;
  if (!WbrOpenBook(zip, path, &b, error)) return false;
  for (const auto& [name, part] : b.sheets) {
    QByteArray bytes;
    if (!WbrReadPart(zip, part, &bytes)) {
      *error = WbrMissingSheet(name, path);
      book->sheets.clear();
      return false;
    }
    SheetData sheet;
    sheet.name = name;
    if (!WbrReadSheet(bytes, b.strings, b.dateStyles, &sheet, error)) {
      book->sheets.clear();
      return false;
    }
    book->sheets << sheet;
  }
  return true;
}

namespace {

// One sheet of an .xlsx streamed from the zip: the part is never held whole, and each row is
// handed on as texts as soon as its cells are read.
bool WbrSheetRows(const QString& path, int index, QStringList* names, const SheetRowSink& sink, QString* error) {
  QuaZip zip(path);
  WbrBook b;
  if (!WbrOpenBook(zip, path, &b, error)) return false;
  for (const auto& sheet : b.sheets) *names << sheet.first;
  if (index < 0 || index >= b.sheets.size()) {
    *error = QStringLiteral("工作表不存在：第 %1 个").arg(index + 1);
    return false;
  }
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
  QXmlStreamReader xml(&file);
  QList<double> margins;
  int current = -1;
  QStringList cells;
  bool stopped = false;
  const auto flush = [&] {
    if (current >= 0 && !cells.isEmpty() && !stopped && !sink(current, std::move(cells))) stopped = true;
    cells = QStringList();
  };
  const bool ok = WbrStreamSheet(xml, b.strings, b.dateStyles, &margins,
                                 [&](int r, int c, QVariant&& value) {
                                   if (r != current) {
                                     flush();
                                     if (stopped) return false;
                                     current = r;
                                   }
                                   while (cells.size() < c) cells << QString();
                                   if (cells.size() == c) cells << CellText(value);
                                   else cells[c] = CellText(value);
                                   return true;
                                 },
                                 error);
  if (ok) flush();
  const bool zipOk = file.getZipError() == UNZ_OK;
  file.close();
  if (!ok) return false;
  if (!zipOk || file.getZipError() != UNZ_OK) {
    *error = QStringLiteral("文件已损坏，无法读完工作表“%1”：%2").arg(name, path);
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
  QString dummy;
  if (!error) error = &dummy;
  book->sheets.clear();
  const void* handle = nullptr;
  const QByteArray local = QFile::encodeName(path);
  if (freexl_open(local.constData(), &handle) != FREEXL_OK) {
    if (handle) freexl_close(handle);
    *error = QStringLiteral("不是有效的 Excel 文件（.xls）：%1").arg(path);
    return false;
  }
  unsigned int count = 0;
  freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count);
  for (unsigned short i = 0; i < count; ++i) {
    SheetData sheet;
    const char* name = nullptr;
    if (freexl_get_worksheet_name(handle, i, &name) == FREEXL_OK && name) sheet.name = QString::fromUtf8(name);
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_select_active_worksheet(handle, i) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK) {
      freexl_close(handle);
      *error = QStringLiteral("不是有效的 Excel 文件（.xls）：%1").arg(path);
      book->sheets.clear();
      return false;
    }
    for (unsigned int r = 0; r < rows; ++r) {
      QVariantList row;
      int last = -1;
      for (unsigned short c = 0; c < cols; ++c) {
        FreeXL_CellValue cell;
        QVariant v;
        if (freexl_get_cell_value(handle, r, c, &cell) == FREEXL_OK) {
          switch (cell.type) {
            case FREEXL_CELL_INT: v = double(cell.value.int_value); break;
            case FREEXL_CELL_DOUBLE: v = cell.value.double_value; break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT: v = QString::fromUtf8(cell.value.text_value); break;
            case FREEXL_CELL_DATE: v = QDate::fromString(QString::fromLatin1(cell.value.text_value), Qt::ISODate); break;
            case FREEXL_CELL_DATETIME: {
              const QDateTime dt = QDateTime::fromString(QString::fromLatin1(cell.value.text_value),
                                                         QStringLiteral("yyyy-MM-dd HH:mm:ss"));
              v = dt.time().msecsSinceStartOfDay() == 0 ? QVariant(dt.date()) : QVariant(dt);
              break;
            }
            case FREEXL_CELL_TIME: v = QString::fromLatin1(cell.value.text_value); break;
            default: break;
          }
        }
        row << v;
        if (v.isValid()) last = c;
      }
      row = row.mid(0, last + 1);
      sheet.rows << row;
    }
    while (!sheet.rows.isEmpty() && sheet.rows.last().isEmpty()) sheet.rows.removeLast();
    book->sheets << sheet;
  }
  freexl_close(handle);
  return true;
}

// ---- .csv ---------------------------------------------------------------------------------

QString DecodeTextBytes(const QByteArray& bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString asUtf8 = utf8.decode(bytes);
  if (!utf8.hasError()) return asUtf8;
  iconv_t cd = iconv_open("UTF-8", "GB18030");
  if (cd == iconv_t(-1)) return asUtf8;
  QByteArray out(bytes.size() * 2 + 4, '\0');
  char* in = const_cast<char*>(bytes.constData());
  size_t inLeft = size_t(bytes.size());
  char* op = out.data();
  size_t outLeft = size_t(out.size());
  while (inLeft > 0) {
    if (iconv(cd, &in, &inLeft, &op, &outLeft) == size_t(-1)) {
      if (errno == E2BIG) break;  // cannot happen with twice the room
      // A byte that is no GB18030: shown as the replacement character, then go on.
      ++in;
      --inLeft;
      if (outLeft >= 3) {
        memcpy(op, "\xEF\xBF\xBD", 3);
        op += 3;
        outLeft -= 3;
      }
    }
  }
  iconv_close(cd);
  out.truncate(int(op - out.data()));
  return QString::fromUtf8(out);
}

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
    for (const QString& t : texts) row << (t.isEmpty() ? QVariant() : QVariant(t));
    sheet.rows << row;
  }
  book->sheets << sheet;
  return true;
}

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
  if (head.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) return ReadXls(path, book, error);
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("csv") || suffix == QLatin1String("txt")) return ReadCsv(path, book, error);
  *error = QStringLiteral("不是有效的 Excel 文件：%1").arg(path);
  return false;
}

bool ReadSheetRows(const QString& path, int sheet, QStringList* sheetNames, const SheetRowSink& sink,
                   QString* error) {
  QString dummy;
  if (!error) error = &dummy;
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
  if (head.startsWith("PK\x03\x04")) return WbrSheetRows(path, sheet, sheetNames, sink, error);
  WorkbookData book;
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (head.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
    if (!ReadXls(path, &book, error)) return false;
  } else if (suffix == QLatin1String("csv") || suffix == QLatin1String("txt")) {
    if (!file.open(QIODevice::ReadOnly)) {
      *error = QStringLiteral("无法打开文件：%1（%2）").arg(path, file.errorString());
      return false;
    }
    QList<QStringList> rows;
    int openLine = 0;
    if (!ParseCsvChecked(DecodeTextBytes(file.readAll()), &rows, &openLine)) {
      *error = QStringLiteral("CSV 文件第 %1 行的引号没有结束，文件不完整或格式有误：%2").arg(openLine).arg(path);
      return false;
    }
    *sheetNames << QFileInfo(path).completeBaseName();
    if (sheet != 0) {
      *error = QStringLiteral("工作表不存在：第 %1 个").arg(sheet + 1);
      return false;
    }
    for (int r = 0; r < rows.size(); ++r) {
      bool blank = true;
      for (const QString& t : rows[r]) blank = blank && t.isEmpty();
      if (blank) continue;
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
  if (sheet < 0 || sheet >= book.sheets.size()) {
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
