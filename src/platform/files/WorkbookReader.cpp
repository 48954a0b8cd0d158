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

bool WbrReadPart(QuaZip& zip, const QString& name, QByteArray* out) {
  if (!zip.setCurrentFile(name, QuaZip::csInsensitive)) return false;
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

bool WbrReadSheet(const QByteArray& part, const QStringList& strings, const QList<bool>& dateStyles,
                  SheetData* sheet, QString* error) {
  QXmlStreamReader xml(part);
  int rowIndex = -1;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == QLatin1String("pageMargins")) {
      const QXmlStreamAttributes at = xml.attributes();
      sheet->margins.clear();
      for (const char* key : {"header", "footer", "top", "bottom", "left", "right"})
        sheet->margins << at.value(QLatin1String(key)).toDouble() * 72.0;
      continue;
    }
    if (xml.name() == QLatin1String("row")) {
      const int r = xml.attributes().value(QLatin1String("r")).toInt();
      rowIndex = r > 0 ? r - 1 : rowIndex + 1;
      continue;
    }
    if (xml.name() != QLatin1String("c")) continue;
    const QXmlStreamAttributes at = xml.attributes();
    const QString ref = at.value(QLatin1String("r")).toString();
    const QString type = at.value(QLatin1String("t")).toString();
    const int style = at.value(QLatin1String("s")).toInt();
    int col = ref.isEmpty() ? -1 : WbrRefColumn(ref);
    if (!ref.isEmpty() && WbrRefRow(ref) >= 0) rowIndex = WbrRefRow(ref);
    if (rowIndex < 0) rowIndex = 0;
    while (sheet->rows.size() <= rowIndex) sheet->rows << QVariantList();
    QVariantList& row = sheet->rows[rowIndex];
    if (col < 0) col = int(row.size());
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
    while (row.size() <= col) row << QVariant();
    row[col] = value;
  }
  if (xml.hasError()) {
    *error = QStringLiteral("工作表已损坏：%1").arg(xml.errorString());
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
  if (!zip.open(QuaZip::mdUnzip)) {
    *error = QStringLiteral("不是有效的 Excel 文件（.xlsx）：%1").arg(path);
    return false;
  }
  QByteArray workbook, rels, sharedStrings, styles;
  if (!WbrReadPart(zip, QStringLiteral("xl/workbook.xml"), &workbook) ||
      !WbrReadPart(zip, QStringLiteral("xl/_rels/workbook.xml.rels"), &rels)) {
    *error = QStringLiteral("不是有效的 Excel 文件（.xlsx）：%1").arg(path);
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
  QStringList strings;
  {
    QXmlStreamReader xml(sharedStrings);
    while (!xml.atEnd()) {
      xml.readNext();
      if (xml.isStartElement() && xml.name() == QLatin1String("si")) strings << WbrElementText(xml);
    }
    if (xml.hasError() && !sharedStrings.isEmpty()) {
      *error = QStringLiteral("不是有效的 Excel 文件（.xlsx）：%1").arg(path);
      return false;
    }
  }
  const QList<bool> dateStyles = WbrDateStyles(styles);

  QXmlStreamReader xml(workbook);
  QList<QPair<QString, QString>> sheets;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == QLatin1String("sheet")) {
      QString rid;
      for (const QXmlStreamAttribute& a : xml.attributes())
        if (a.name() == QLatin1String("id")) rid = a.value().toString();
      sheets << qMakePair(xml.attributes().value(QLatin1String("name")).toString(), targets.value(rid));
    }
  }
  if (xml.hasError() || sheets.isEmpty()) {
    *error = QStringLiteral("不是有效的 Excel 文件（.xlsx）：%1").arg(path);
    return false;
  }
  for (const auto& [name, target] : sheets) {
    QString part = target;
    if (part.startsWith(QLatin1Char('/'))) part = part.mid(1);
    else part = QStringLiteral("xl/") + part;
    QByteArray bytes;
    if (!WbrReadPart(zip, part, &bytes)) {
      *error = QStringLiteral("不是有效的 Excel 文件（.xlsx），缺少工作表“%1”：%2").arg(name, path);
      book->sheets.clear();
      return false;
    }
    SheetData sheet;
    sheet.name = name;
    if (!WbrReadSheet(bytes, strings, dateStyles, &sheet, error)) {
      book->sheets.clear();
      return false;
    }
    book->sheets << sheet;
  }
  return true;
}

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
  QStringList row;
  QString field;
  bool quoted = false, fieldStarted = false;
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
        field += ch;
      }
      continue;
    }
    if (ch == u'"' && field.isEmpty()) {
      quoted = true;
      fieldStarted = true;
    } else if (ch == u',') {
      row << field;
      field.clear();
      fieldStarted = true;
    } else if (ch == u'\r' || ch == u'\n') {
      if (ch == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
      row << field;
      rows << row;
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
    rows << row;
  }
  return rows;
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

}  // namespace qxfiles
