// ReportSheet: the template file (JSON) and workbooks opened as templates.
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include "platform/files/WorkbookReader.h"
#include "platform/ui/ReportSheet.h"
#include "platform/ui/ReportSheetImpl.h"

using namespace rsheet;

namespace {

// The row and column limits are those of an .xlsx sheet. Both OpenTemplate and OpenWorkbook keep
// to them.
constexpr int kRstMaxRows = 1 << 20;
constexpr int kRstMaxCols = 16384;
// A separate limit on the product, since a sheet at both limits would have 2^34 cells. That
// overflows an int, so the product is computed as qint64.
constexpr qint64 kRstMaxCells = 4'000'000;
// In the order of Style::edges. The same index is used for writing and reading, so the names and
// the edges must stay in step.
const char* const kRstSides[4] = {"top", "left", "bottom", "right"};

// Gives "#rrggbb", so 0xff336699 becomes "#336699". Alpha is not stored, and the colour reads back
// as opaque.
QString rstColorText(QRgb rgb) { return QColor::fromRgba(rgb).name(QColor::HexRgb); }

// Base64 lets the PNG bytes sit in a JSON string; rstImageFrom is the reverse.
QString rstImageText(const QImage& image) {
  QByteArray png;
  QBuffer buf(&png);
  buf.open(QIODevice::WriteOnly);
  image.save(&buf, "PNG");
  return QString::fromLatin1(png.toBase64());
}

// A missing value, one that isn't a string and bytes that aren't a PNG all give a null image.
// Callers take that as no picture, so a damaged image doesn't stop the template from opening.
QImage rstImageFrom(const QJsonValue& v) {
  if (!v.isString()) return QImage();
  QImage image;
  image.loadFromData(QByteArray::fromBase64(v.toString().toLatin1()), "PNG");
  return image;
}

// A picture a template names by its path. Only a regular file is read: opening a FIFO or a
// device waits for a writer that may never come, and the template would never open.
QImage rstImageFile(const QString& path) {
  QImage image;
  if (QFileInfo(path).isFile()) image.load(path);
  return image;
}

// Writes only what differs from a default cell, and an empty object means nothing does. CellFrom
// fills the gaps with its own defaults, so a default changed on one side must be changed on the
// other.
QJsonObject rstCellJson(const Content& c, int r, int col) {
  const Cell& cell = c.rows[size_t(r - 1)].cells[size_t(col - 1)];
  const Style& s = c.styles[cell.style];
  static const Style plain;
  const bool styled = !(s == plain);
  // Style is compared as well as content, so an empty cell with only a border or a fill is still
  // saved.
  if (cell.text.isEmpty() && cell.userValue == 0 && !cell.extra && !styled) return {};
  QJsonObject o{{"r", r}, {"c", col}};
  // The key tells a formula from a plain text, so a cell has one or the other.
  if (!cell.text.isEmpty()) o.insert(cell.formula ? "formula" : "text", cell.text);
  if (cell.userValue != 0) o.insert("userValue", cell.userValue);
  if (cell.extra) {
    const CellExtra& e = *cell.extra;
    if (!e.userString.isEmpty()) o.insert("userString", e.userString);
    if (!e.field.isEmpty()) o.insert("field", e.field);
    if (!e.picture.isEmpty()) o.insert("picture", e.picture);
    if (e.pictureMode != 0) o.insert("pictureMode", e.pictureMode);
    // The pixels are stored beside the path, so the picture still shows where the named file
    // doesn't exist.
    if (!e.image.isNull()) o.insert("image", rstImageText(e.image));
  }
  if (!s.font.isEmpty()) o.insert("font", s.font);
  // A missing size reads back as kDefaultFontSize, so that must equal the size of a default Style.
  if (s.size != plain.size) o.insert("size", s.size);
  if (s.bold) o.insert("bold", true);
  if (s.italic) o.insert("italic", true);
  if (s.underline) o.insert("underline", true);
  if (s.wrap) o.insert("wrap", true);
  if (s.hAlign) o.insert("hAlign", s.hAlign);
  if (s.vAlign) o.insert("vAlign", s.vAlign);
  // Kind and decimals go as a pair. With kind 0 the decimals are not saved.
  if (s.numKind) o.insert("numFormat", QJsonArray{s.numKind, s.numDecimals});
  if (s.color != plain.color) o.insert("color", rstColorText(s.color));
  if (s.back != 0) o.insert("back", rstColorText(s.back));
  // Each side that has a line is stored as its style and colour. A side left out keeps the edge of
  // a default Style when read.
  QJsonObject borders;
  for (int i = 0; i < 4; ++i)
    if (s.edges[i].style >= 0)
      borders.insert(kRstSides[i], QJsonArray{s.edges[i].style, rstColorText(s.edges[i].color)});
  if (!borders.isEmpty()) o.insert("borders", borders);
  return o;
}

// Builds the document that RstReader reads. Counts, sizes, merges and pictures at their defaults
// are left out, while the page and the cells are always written.
QByteArray rstTemplateJson(const Content& c) {
  QJsonObject doc{{"format", "qxsheet"}, {"version", 1}, {"rows", c.RowCount()},
                  {"cols", c.ColCount()}};
  if (c.fixedHeaderRows) doc.insert("fixedHeaderRows", c.fixedHeaderRows);
  if (c.rowsPerPage) doc.insert("rowsPerPage", c.rowsPerPage);
  if (c.footerRows) doc.insert("footerRows", c.footerRows);
  if (c.preFooterRows) doc.insert("preFooterRows", c.preFooterRows);
  // Only sizes other than the default are kept, keyed by the column or row number as text and
  // counted from 1: {"3": 120} makes the third one 120 pixels.
  QJsonObject widths, heights;
  for (int col = 1; col <= c.ColCount(); ++col)
    if (c.colWidths[size_t(col - 1)] != kDefaultColWidth)
      widths.insert(QString::number(col), c.colWidths[size_t(col - 1)]);
  for (int r = 1; r <= c.RowCount(); ++r)
    if (c.rows[size_t(r - 1)].height != kDefaultRowHeight)
      heights.insert(QString::number(r), c.rows[size_t(r - 1)].height);
  if (!widths.isEmpty()) doc.insert("colWidths", widths);
  if (!heights.isEmpty()) doc.insert("rowHeights", heights);
  const SheetPageSetup& p = c.page;
  // The paper is stored by its Qt key, not by the enum's number. The order of the margins must
  // match the one in RstReader::Page.
  doc.insert("page", QJsonObject{{"paper", QPageSize::key(p.paper)},
                                 {"landscape", p.orientation == QPageLayout::Landscape},
                                 {"margins", QJsonArray{p.headerMargin, p.footerMargin, p.topMargin,
                                                        p.bottomMargin, p.leftMargin, p.rightMargin}}});
  QJsonArray merges;
  for (const rsheet::Merge& m : c.merges) merges.append(QJsonArray{m.r1, m.c1, m.r2, m.c2});
  if (!merges.isEmpty()) doc.insert("merges", merges);
  QJsonArray cells;
  for (int r = 1; r <= c.RowCount(); ++r)
    for (int col = 1; col <= c.ColCount(); ++col) {
      // Cells carry their own position, so default cells can be dropped and the array stays small
      // for a sparse sheet.
      QJsonObject o = rstCellJson(c, r, col);
      if (!o.isEmpty()) cells.append(o);
    }
  doc.insert("cells", cells);
  QJsonArray pictures;
  for (const RangePicture& pic : c.pictures) {
    QJsonObject o{{"file", pic.file}, {"r1", pic.r1}, {"c1", pic.c1}, {"r2", pic.r2}, {"c2", pic.c2}};
    if (!pic.image.isNull()) o.insert("image", rstImageText(pic.image));
    pictures.append(o);
  }
  if (!pictures.isEmpty()) doc.insert("pictures", pictures);
  return QJsonDocument(doc).toJson(QJsonDocument::Indented);
}

// Reads a template document into `c`; false with the reason when it is not one.
class RstReader {
 public:
  // Keeps references, so both objects must outlive the reader. Style 0 must already be in both the
  // content and the index. After a failed Read the content may be half filled and should be thrown
  // away.
  RstReader(Content* c, QHash<Style, quint16>* index) : c_(*c), index_(*index) {}
  QString error;

  // The grid is sized before anything else is read, because the sizes and cells that follow index
  // straight into it. The first invalid part ends the reading with its reason in `error`.
  bool Read(const QJsonObject& doc) {
    if (doc.value("format").toString() != u"qxsheet") return Fail(QStringLiteral("不是报表格式文件"));
    // A document without a version counts as version 1.
    if (doc.value("version").toInt(1) > 1) return Fail(QStringLiteral("格式版本较新，本程序不能读取"));
    // A missing count or one that isn't a number becomes -1 and is refused, while 0 is a valid
    // empty sheet.
    const int rows = doc.value("rows").toInt(-1), cols = doc.value("cols").toInt(-1);
    if (rows < 0 || cols < 0 || rows > kRstMaxRows || cols > kRstMaxCols)
      return Fail(QStringLiteral("行数或列数无效"));
    // A template is a page's worth of cells; sizes beyond this come from a damaged file and
    // would only exhaust the memory.
    if (qint64(rows) * cols > kRstMaxCells) return Fail(QStringLiteral("表格过大"));
    c_.colWidths.assign(size_t(cols), kDefaultColWidth);
    Row blank;
    blank.cells.resize(size_t(cols));
    // Every row gets exactly `cols` cells, so a position within the bounds always has its cell.
    c_.rows.assign(size_t(rows), blank);
    c_.fixedHeaderRows = std::clamp(doc.value("fixedHeaderRows").toInt(), 0, rows);
    // Clamped before the cast, so a larger number becomes 32767 and doesn't wrap to a negative
    // one.
    c_.rowsPerPage = qint16(std::clamp(doc.value("rowsPerPage").toInt(), 0, 32767));
    c_.footerRows = qint16(std::clamp(doc.value("footerRows").toInt(), 0, 32767));
    c_.preFooterRows = qint16(std::clamp(doc.value("preFooterRows").toInt(), 0, 32767));
    if (!Sizes(doc.value("colWidths").toObject(), cols, &c_.colWidths, nullptr)) return false;
    if (!Sizes(doc.value("rowHeights").toObject(), rows, nullptr, &c_.rows)) return false;
    Page(doc.value("page").toObject());
    for (const QJsonValue& v : doc.value("merges").toArray()) {
      const QJsonArray a = v.toArray();
      // Reading past the end of a QJsonArray gives an undefined value, and so 0. A short array can
      // therefore be read first and refused by the size check after it.
      rsheet::Merge m{a.at(0).toInt(), a.at(1).toInt(), a.at(2).toInt(), a.at(3).toInt()};
      if (a.size() != 4 || m.r1 < 1 || m.c1 < 1 || m.r2 < m.r1 || m.c2 < m.c1 || m.r2 > rows || m.c2 > cols)
        return Fail(QStringLiteral("合并单元格超出表格范围"));
      c_.merges.push_back(m);
    }
    // A missing list means a blank sheet, but a list of the wrong type is refused so that it
    // doesn't open as one.
    if (doc.contains("cells") && !doc.value("cells").isArray()) return Fail(QStringLiteral("单元格数据无效"));
    for (const QJsonValue& v : doc.value("cells").toArray())
      if (!CellFrom(v.toObject(), rows, cols)) return false;
    for (const QJsonValue& v : doc.value("pictures").toArray()) {
      const QJsonObject o = v.toObject();
      // An image stored in the template comes before the file it names.
      RangePicture p{o.value("file").toString(), rstImageFrom(o.value("image")), o.value("r1").toInt(),
                     o.value("c1").toInt(), o.value("r2").toInt(), o.value("c2").toInt()};
      if (p.r1 < 1 || p.c1 < 1 || p.r2 < p.r1 || p.c2 < p.c1 || p.r2 > rows || p.c2 > cols)
        return Fail(QStringLiteral("图片位置超出表格范围"));
      // If the file can't be loaded either, the picture keeps its place with a null image, and the
      // export passes over it.
      if (p.image.isNull() && !p.file.isEmpty()) p.image = rstImageFile(p.file);
      c_.pictures.push_back(p);
    }
    return true;
  }

 private:
  // Always returns false, so a check can record its reason and leave in one statement.
  bool Fail(const QString& why) {
    error = why;
    return false;
  }

  // Serves both column widths and row heights: the caller passes one target and null for the
  // other. `count` must be the length of that target.
  bool Sizes(const QJsonObject& o, int count, std::vector<int>* widths, std::vector<Row>* rows) {
    for (auto it = o.begin(); it != o.end(); ++it) {
      bool ok = false;
      const int i = it.key().toInt(&ok);
      // One bad key, such as "0", "abc" or a number past the last row, refuses the whole template.
      if (!ok || i < 1 || i > count || !it.value().isDouble()) return Fail(QStringLiteral("行高或列宽无效"));
      const int px = std::clamp(it.value().toInt(), 0, 10000);
      if (widths) (*widths)[size_t(i - 1)] = px;
      if (rows) (*rows)[size_t(i - 1)].height = px;
    }
    return true;
  }

  // Never fails: an unknown paper name keeps the default paper, and a missing orientation means
  // portrait.
  void Page(const QJsonObject& o) {
    SheetPageSetup& p = c_.page;
    // Compares the key of each known size with the stored name, reversing what rstTemplateJson
    // wrote.
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id)
      if (QPageSize::key(QPageSize::PageSizeId(id)) == o.value("paper").toString()) {
        p.paper = QPageSize::PageSizeId(id);
        break;
      }
    p.orientation = o.value("landscape").toBool() ? QPageLayout::Landscape : QPageLayout::Portrait;
    const QJsonArray m = o.value("margins").toArray();
    // Margins are taken only as a full set of six, since a shorter list wouldn't tell which ones
    // it holds.
    if (m.size() == 6) {
      double* fields[6] = {&p.headerMargin, &p.footerMargin, &p.topMargin,
                          &p.bottomMargin, &p.leftMargin,   &p.rightMargin};
      // An entry that isn't a number keeps the margin's present value, and the others are held
      // between 0 and 1000.
      for (int i = 0; i < 6; ++i) *fields[i] = std::clamp(m.at(i).toDouble(*fields[i]), 0.0, 1000.0);
    }
  }

  // Fills one cell of the grid that Read has sized. The position is checked first because it is
  // then used as an index without further checks.
  bool CellFrom(const QJsonObject& o, int rows, int cols) {
    const int r = o.value("r").toInt(), col = o.value("c").toInt();
    if (r < 1 || col < 1 || r > rows || col > cols) return Fail(QStringLiteral("单元格位置超出表格范围"));
    Cell& cell = c_.rows[size_t(r - 1)].cells[size_t(col - 1)];
    // A formula wins over a text if both are there. An empty formula leaves a plain empty cell.
    if (o.contains("formula")) {
      cell.text = o.value("formula").toString();
      cell.formula = !cell.text.isEmpty();
      // Nesting is checked on opening, and a formula that is too deep refuses the template with
      // its row and column in the message.
      if (cell.formula && FormulaNesting(cell.text) > kMaxFormulaNesting)
        return Fail(QStringLiteral("第%1行第%2列的公式嵌套超过%3层").arg(r).arg(col).arg(kMaxFormulaNesting));
    } else {
      cell.text = o.value("text").toString();
    }
    cell.userValue = o.value("userValue").toInt();
    CellExtra e;
    e.userString = o.value("userString").toString();
    e.field = o.value("field").toString();
    e.picture = o.value("picture").toString();
    e.pictureMode = o.value("pictureMode").toInt();
    e.image = rstImageFrom(o.value("image"));
    // A name with "://" in it is an address and not a path, so nothing is read from disk for it.
    // The name itself is kept.
    if (e.image.isNull() && !e.picture.isEmpty() && !e.picture.contains(u"://")) e.image = rstImageFile(e.picture);
    // Only cells that have such data get the extra object; others keep a null pointer, which
    // readers must test for. It is const because copies of a cell share it.
    if (!e.empty()) cell.extra = std::make_shared<const CellExtra>(std::move(e));
    Style s;
    s.font = o.value("font").toString();
    s.size = std::clamp(o.value("size").toDouble(kDefaultFontSize), 1.0, 400.0);
    s.bold = o.value("bold").toBool();
    s.italic = o.value("italic").toBool();
    s.underline = o.value("underline").toBool();
    s.wrap = o.value("wrap").toBool();
    // Clamped before narrowing to qint8, so a large number can't wrap into another valid
    // alignment.
    s.hAlign = qint8(std::clamp(o.value("hAlign").toInt(), 0, 3));
    s.vAlign = qint8(std::clamp(o.value("vAlign").toInt(), 0, 3));
    const QJsonArray nf = o.value("numFormat").toArray();
    if (nf.size() == 2) {
      const int kind = nf.at(0).toInt();
      // General is tested before the clamp and becomes 0, which means no number format. Any other
      // kind is held between 0 and 8, so 12 becomes 8.
      s.numKind = qint8(kind == SheetNumFormat::General ? 0 : std::clamp(kind, 0, 8));
      s.numDecimals = qint8(std::clamp(nf.at(1).toInt(), 0, 15));
    }
    if (o.contains("color")) s.color = QColor(o.value("color").toString()).rgba();
    // "#000000" reads as opaque black, 0xff000000, which differs from the 0 that means no
    // background.
    if (o.contains("back")) s.back = QColor(o.value("back").toString()).rgba();
    const QJsonObject borders = o.value("borders").toObject();
    for (int i = 0; i < 4; ++i) {
      const QJsonArray b = borders.value(kRstSides[i]).toArray();
      // A side needs both style and colour to count. The clamp starts at 0, so a stored side
      // always is a line, never the negative style that means none.
      if (b.size() == 2) {
        s.edges[i].style = qint8(std::clamp(b.at(0).toInt(), 0, 6));
        s.edges[i].color = QColor(b.at(1).toString()).rgba();
      }
    }
    // Done last, once the style is complete, because the cell keeps only the index of it.
    cell.style = Intern(s);
    return true;
  }

  // Returns the index of an equal style or appends a new one, so equal cells share an entry. The
  // first style that differs from the plain one gets 1, and every later cell formatted alike gets
  // 1 too.
  quint16 Intern(const Style& s) {
    auto it = index_.constFind(s);
    if (it != index_.constEnd()) return it.value();
    // Indexes are 16 bits wide. With 65535 styles in the list, a further new one falls back to
    // style 0 and the cell shows as plain, where the index would otherwise run out of range.
    if (c_.styles.size() >= 0xffff) return 0;
    const quint16 i = quint16(c_.styles.size());
    c_.styles.push_back(s);
    index_.insert(s, i);
    return i;
  }

  Content& c_;
  QHash<Style, quint16>& index_;
};

}  // namespace

// Reads into a fresh content and moves it in only after everything was accepted. A failed opening
// changes nothing but lastError, and the sheet on display stays as it was.
bool ReportSheet::OpenTemplate(const QString& file) {
  QFile f(file);
  if (!f.exists()) {
    d->lastError = QStringLiteral("报表文件%1不存在!").arg(file);
    return false;
  }
  if (!f.open(QIODevice::ReadOnly)) {
    d->lastError = QStringLiteral("报表文件%1无法读取：%2").arg(file, f.errorString());
    return false;
  }
  QJsonParseError perr;
  const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &perr);
  // A valid JSON array has no parse error but isn't a template either, so the message gives a
  // reason of its own for it.
  if (perr.error != QJsonParseError::NoError || !doc.isObject()) {
    d->lastError = QStringLiteral("报表文件%1已损坏或不完整，无法打开（%2）")
                       .arg(file, perr.error != QJsonParseError::NoError ? perr.errorString()
                                                                        : QStringLiteral("不是报表格式文件"));
    return false;
  }
  Content fresh;
  QHash<Style, quint16> index;
  // Registers the plain style as 0, so that Intern finds it for cells without formatting and
  // doesn't add it again.
  index.insert(fresh.styles[0], 0);
  RstReader reader(&fresh, &index);
  if (!reader.Read(doc.object())) {
    d->lastError = QStringLiteral("报表文件%1已损坏或不完整，无法打开（%2）").arg(file, reader.error);
    return false;
  }
  // Content and index move together, as the index numbers refer to this content's style list.
  d->c = std::move(fresh);
  d->styleIndex = std::move(index);
  d->fileName = file;
  d->modified = false;
  d->lastError.clear();
  // The old selection may lie outside the new sheet, so it returns to the first cell. Changed
  // comes last, when the name, the content and the selection all belong to the new file.
  SetSelection(1, 1, 1, 1);
  emit Changed();
  return true;
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed save
// leaves the previous template whole.
bool ReportSheet::SaveTemplate(const QString& file) {
  QSaveFile f(file);
  if (!f.open(QIODevice::WriteOnly)) {
    d->lastError = QStringLiteral("报表文件%1无法写入：%2").arg(file, f.errorString());
    return false;
  }
  // A failed write isn't tested here because QSaveFile remembers it and commit then returns false.
  f.write(rstTemplateJson(d->c));
  if (!f.commit()) {
    d->lastError = QStringLiteral("报表文件%1无法写入：%2").arg(file, f.errorString());
    return false;
  }
  d->fileName = file;
  d->modified = false;
  return true;
}

// Takes only the cell texts and the margins of the first worksheet; the mode is ignored. As in
// OpenTemplate, the present sheet is replaced only once all checks have passed.
bool ReportSheet::OpenWorkbook(const QString& file, int /*mode*/) {
  qxfiles::WorkbookData book;
  QString error;
  if (!qxfiles::ReadWorkbook(file, &book, &error) || book.sheets.isEmpty()) {
    d->lastError = QStringLiteral("报表文件%1无法打开：%2").arg(file, error.isEmpty() ? QStringLiteral("没有工作表") : error);
    return false;
  }
  const qxfiles::SheetData& sheet = book.sheets.first();
  Content fresh;
  // Rows and columns past the limits are cut off, but too many cells in all is an error: 1,000,000
  // rows of 5 columns make 5,000,000 and are refused.
  const int rows = std::min<int>(sheet.rows.size(), kRstMaxRows);
  const int cols = std::min(sheet.ColumnCount(), kRstMaxCols);
  if (qint64(rows) * cols > kRstMaxCells) {
    d->lastError = QStringLiteral("报表文件%1无法打开：表格过大").arg(file);
    return false;
  }
  fresh.colWidths.assign(size_t(cols), kDefaultColWidth);
  Row blank;
  blank.cells.resize(size_t(cols));
  fresh.rows.assign(size_t(rows), blank);
  // A row may hold fewer cells than the widest one, so the loop also stops at the row's own end
  // and the rest stay blank.
  for (int r = 0; r < rows; ++r)
    for (int col = 0; col < cols && col < sheet.rows[r].size(); ++col)
      fresh.rows[size_t(r)].cells[size_t(col)].text = qxfiles::CellText(sheet.rows[r][col]);
  // The margins come in the same order as in a template, and the page keeps its defaults unless
  // all six are there.
  if (sheet.margins.size() == 6) {
    SheetPageSetup& p = fresh.page;
    p.headerMargin = sheet.margins[0];
    p.footerMargin = sheet.margins[1];
    p.topMargin = sheet.margins[2];
    p.bottomMargin = sheet.margins[3];
    p.leftMargin = sheet.margins[4];
    p.rightMargin = sheet.margins[5];
  }
  d->c = std::move(fresh);
  // The old index belongs to the replaced content, so it must be rebuilt before any style is
  // looked up.
  d->RebuildStyleIndex();
  d->fileName = file;
  d->modified = false;
  d->lastError.clear();
  SetSelection(1, 1, 1, 1);
  emit Changed();
  return true;
}
