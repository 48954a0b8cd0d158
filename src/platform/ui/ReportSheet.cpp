// ReportSheet: cells, sizes, pictures and state; the shared insides (styles kept once).
#include "platform/ui/ReportSheet.h"

#include <QFileInfo>
#include <QImageReader>
#include <algorithm>

#include "platform/os/HttpGet.h"
#include "platform/ui/ReportSheetImpl.h"

using namespace rsheet;

namespace rsheet {

// Intern tells styles apart by this comparison, so a field left out of it would give two different
// styles one shared index.
bool Style::operator==(const Style& o) const {
  return font == o.font && size == o.size && bold == o.bold && italic == o.italic &&
         underline == o.underline && wrap == o.wrap && hAlign == o.hAlign && vAlign == o.vAlign &&
         numKind == o.numKind && numDecimals == o.numDecimals && color == o.color &&
         back == o.back && edges[0] == o.edges[0] && edges[1] == o.edges[1] &&
         edges[2] == o.edges[2] && edges[3] == o.edges[3];
}

// Mixes only fields that operator== compares, so equal styles get equal hashes, which QHash needs
// to find an interned style again.
size_t qHash(const Style& s, size_t seed) {
  size_t h = ::qHash(s.font, seed) ^ ::qHash(s.size) ^ (s.color * 31u) ^ (s.back * 17u);
  // The flags and small codes are packed into one word by shifts. Bold, wrap and hAlign 2, with
  // the rest zero, give 1 | 8 | 32 = 41. The casts to quint8 keep a negative code such as -1 to
  // eight bits (255) instead of setting the high bits.
  h ^= size_t(s.bold) | size_t(s.italic) << 1 | size_t(s.underline) << 2 | size_t(s.wrap) << 3 |
       size_t(quint8(s.hAlign)) << 4 | size_t(quint8(s.vAlign)) << 8 |
       size_t(quint8(s.numKind)) << 12 | size_t(quint8(s.numDecimals)) << 16;
  // Multiplying before each addition makes the order of the edges count, so the same line on the
  // top and on the left hashes differently.
  for (const Edge& e : s.edges) h = h * 131 + size_t(quint8(e.style)) + e.color;
  return h;
}

// Returns a reference, hence the static empty string for a cell without extra. A reference into
// extra lasts only as long as that CellExtra, which SetExtra replaces, so copy the text before
// changing the cell.
const QString& Cell::UserString() const {
  static const QString none;
  return extra ? extra->userString : none;
}

const QString& Cell::Field() const {
  static const QString none;
  return extra ? extra->field : none;
}

}  // namespace rsheet

// ---- Impl helpers ----------------------------------------------------------------------------

const Style& ReportSheet::Impl::StyleOf(int r, int col) const {
  const Cell* cell = At(r, col);
  // Where there is no cell, style 0 answers, so the styles list must hold at least one entry.
  return c.styles[cell ? cell->style : 0];
}

// Gives the index of an equal style already in the list, or appends the style. Cells hold this
// index rather than a Style of their own, so entries must not be moved or altered while cells
// refer to them.
quint16 ReportSheet::Impl::Intern(const Style& s) {
  auto it = styleIndex.constFind(s);
  if (it != styleIndex.constEnd()) return it.value();
  // Indexes are 16 bits wide. Once 65535 styles exist (0 to 65534), a further new one is answered
  // with style 0, while known ones are still found above.
  if (c.styles.size() >= 0xffff) return 0;
  const quint16 index = quint16(c.styles.size());
  c.styles.push_back(s);
  styleIndex.insert(s, index);
  return index;
}

// styleIndex is not part of the content, so this must run whenever c.styles is replaced as a
// whole; otherwise Intern would answer with indexes of the former list.
void ReportSheet::Impl::RebuildStyleIndex() {
  styleIndex.clear();
  for (size_t i = 0; i < c.styles.size(); ++i) styleIndex.insert(c.styles[i], quint16(i));
}

// Orders the corners, then cuts the block to the sheet, changing the caller's variables even when
// the answer is false. With 4 rows, rows 5 to 2 become 2 to 4; rows 7 to 9 become 7 to 4, which is
// empty and gives false.
bool ReportSheet::Impl::Clamp(int& r1, int& c1, int& r2, int& c2) const {
  if (r1 > r2) std::swap(r1, r2);
  if (c1 > c2) std::swap(c1, c2);
  r1 = std::max(r1, 1);
  c1 = std::max(c1, 1);
  r2 = std::min(r2, c.RowCount());
  c2 = std::min(c2, c.ColCount());
  return r1 <= r2 && c1 <= c2;
}

// The CellExtra is shared and const, so the change is made on a copy and the pointer swapped.
// Other cells or snapshots that hold the old one keep their values. Sends no Changed; callers that
// want a repaint emit it themselves.
void ReportSheet::Impl::SetExtra(Cell& cell, const std::function<void(CellExtra&)>& change) {
  CellExtra e = cell.extra ? *cell.extra : CellExtra();
  change(e);
  // An extra with nothing left in it is dropped, so a null pointer is the usual state of a plain
  // cell.
  cell.extra = e.empty() ? nullptr : std::make_shared<const CellExtra>(std::move(e));
  modified = true;
}

// The pointer leads into c.merges and is good only until that list changes.
const rsheet::Merge* ReportSheet::Impl::MergeAt(int r, int col) const {
  for (const rsheet::Merge& m : c.merges)
    if (m.Contains(r, col)) return &m;
  return nullptr;
}

// ---- life --------------------------------------------------------------------------------------

ReportSheet::ReportSheet(QObject* parent) : QObject(parent), d(std::make_unique<Impl>()) {
  // Registers the styles that new content starts with, so that Intern reuses them instead of
  // appending equal ones.
  d->RebuildStyleIndex();
}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
ReportSheet::~ReportSheet() = default;

QString ReportSheet::FileName() const { return d->fileName; }
QString ReportSheet::LastError() const { return d->lastError; }
void ReportSheet::SetConnection(const QString& connection) { d->connection = connection; }
QString ReportSheet::Connection() const { return d->connection; }

void ReportSheet::SetPreviewMode(bool on) { d->previewMode = on; }
bool ReportSheet::PreviewMode() const { return d->previewMode; }
void ReportSheet::SetDesignMode(bool on) {
  d->designMode = on;
  emit Changed();
}
bool ReportSheet::DesignMode() const { return d->designMode; }
SheetPageSetup ReportSheet::PageSetup() const { return d->c.page; }
void ReportSheet::SetPageSetup(const SheetPageSetup& setup) {
  d->c.page = setup;
  d->modified = true;
}
double ReportSheet::GetPrintHeaderMargin() const { return d->c.page.headerMargin; }
double ReportSheet::GetPrintFooterMargin() const { return d->c.page.footerMargin; }
double ReportSheet::GetPrintTopMargin() const { return d->c.page.topMargin; }
double ReportSheet::GetPrintBottomMargin() const { return d->c.page.bottomMargin; }
double ReportSheet::GetPrintLeftMargin() const { return d->c.page.leftMargin; }
double ReportSheet::GetPrintRightMargin() const { return d->c.page.rightMargin; }
void ReportSheet::SetPrinterName(const QString& name) { d->printerName = name; }
QString ReportSheet::PrinterName() const { return d->printerName; }

// ---- state -------------------------------------------------------------------------------------

void ReportSheet::TakeSnapshot(QVariant& buffer) const {
  // Copies the content once into a shared const object; copies of the variant then share it, and
  // later edits of the sheet do not reach it.
  buffer = QVariant::fromValue(std::make_shared<const Content>(d->c));
}

bool ReportSheet::RestoreSnapshot(const QVariant& buffer) {
  // Both checks come before any assignment, so an empty or foreign variant leaves the sheet
  // untouched.
  if (!buffer.canConvert<std::shared_ptr<const Content>>()) return false;
  const auto snap = buffer.value<std::shared_ptr<const Content>>();
  if (!snap) return false;
  d->c = *snap;
  // Must follow the assignment at once, since the index still describes the styles just replaced.
  d->RebuildStyleIndex();
  d->modified = false;
  // The former selection may lie outside the restored sheet, so it goes back to the first cell.
  SetSelection(1, 1, 1, 1);
  emit Changed();
  return true;
}

bool ReportSheet::IsModified() const { return d->modified; }
void ReportSheet::SetModified(bool modified) { d->modified = modified; }

// ---- size --------------------------------------------------------------------------------------

int ReportSheet::RowCount() const { return d->c.RowCount(); }
int ReportSheet::ColumnCount() const { return d->c.ColCount(); }

void ReportSheet::SetRowCount(int rows) {
  rows = std::clamp(rows, 0, 1 << 20);
  Content& c = d->c;
  if (rows < c.RowCount()) {
    // Going from 10 rows to 7 deletes rows 8 to 10.
    DeleteRows(rows + 1, c.RowCount());
    return;
  }
  // New rows are copies of a row that already has a cell for each column, which keeps the grid
  // rectangular.
  Row blank;
  blank.cells.resize(size_t(c.ColCount()));
  c.rows.resize(size_t(rows), blank);
  d->modified = true;
  emit Changed();
}

void ReportSheet::SetColumnCount(int cols) {
  cols = std::clamp(cols, 0, 16384);
  Content& c = d->c;
  if (cols < c.ColCount()) {
    DeleteColumns(cols + 1, c.ColCount());
    return;
  }
  // The widths and the cells of each row must grow together, or a valid column number would index
  // past the end of one of them.
  c.colWidths.resize(size_t(cols), kDefaultColWidth);
  for (Row& row : c.rows) row.cells.resize(size_t(cols));
  d->modified = true;
  emit Changed();
}

int ReportSheet::ColumnWidth(int col) const {
  return col >= 1 && col <= d->c.ColCount() ? d->c.colWidths[size_t(col - 1)] : 0;
}

void ReportSheet::SetColumnWidth(int col1, int col2, int pixels, int /*unit*/) {
  if (col1 > col2) std::swap(col1, col2);
  // Columns outside the sheet are skipped, and a negative width is stored as 0.
  for (int col = std::max(col1, 1); col <= std::min(col2, d->c.ColCount()); ++col)
    d->c.colWidths[size_t(col - 1)] = std::max(pixels, 0);
  d->modified = true;
  emit Changed();
}

int ReportSheet::RowHeight(int row) const {
  return row >= 1 && row <= d->c.RowCount() ? d->c.rows[size_t(row - 1)].height : 0;
}

void ReportSheet::SetRowHeight(int row1, int row2, int pixels) {
  if (row1 > row2) std::swap(row1, row2);
  for (int r = std::max(row1, 1); r <= std::min(row2, d->c.RowCount()); ++r)
    d->c.rows[size_t(r - 1)].height = std::max(pixels, 0);
  d->modified = true;
  emit Changed();
}

// ---- cells -------------------------------------------------------------------------------------

QString ReportSheet::CellText(int row, int col) const {
  if (!d->Valid(row, col)) return QString();
  return d->Shown(row, col, nullptr);
}

QString ReportSheet::CellRawText(int row, int col) const {
  const Cell* cell = d->At(row, col);
  return cell ? cell->text : QString();
}

QString ReportSheet::Formula(int row, int col) const {
  const Cell* cell = d->At(row, col);
  // The formula flag decides, not the first character: a text "=A1" set by SetCellText is no
  // formula and gives an empty answer here.
  return cell && cell->formula ? cell->text : QString();
}

void ReportSheet::SetCellText(int row, int col, const QString& text) {
  Cell* cell = d->At(row, col);
  if (!cell) return;
  cell->text = text;
  cell->formula = false;
  d->modified = true;
  emit Changed();
}

void ReportSheet::SetFormula(int row, int col, const QString& formula) {
  Cell* cell = d->At(row, col);
  if (!cell) return;
  // Trimming comes first, so " =A1 " and "A1" are both stored as "=A1", and a text of blanks only
  // empties the cell.
  const QString f = formula.trimmed();
  if (f.isEmpty()) {
    cell->text.clear();
    cell->formula = false;
  } else {
    cell->text = f.startsWith(u'=') ? f : QStringLiteral("=") + f;
    cell->formula = true;
  }
  d->modified = true;
  emit Changed();
}

qint32 ReportSheet::UserValue(int row, int col) const {
  const Cell* cell = d->At(row, col);
  return cell ? cell->userValue : 0;
}

void ReportSheet::SetUserValue(int row1, int col1, int row2, int col2, qint32 value) {
  // After Clamp succeeds each position lies in the sheet, which is why the result of At is used
  // below without a null check.
  if (!d->Clamp(row1, col1, row2, col2)) return;
  for (int r = row1; r <= row2; ++r)
    for (int col = col1; col <= col2; ++col) d->At(r, col)->userValue = value;
  d->modified = true;
}

QString ReportSheet::UserString(int row, int col) const {
  const Cell* cell = d->At(row, col);
  return cell ? cell->UserString() : QString();
}

void ReportSheet::SetUserString(int row1, int col1, int row2, int col2, const QString& text) {
  if (!d->Clamp(row1, col1, row2, col2)) return;
  for (int r = row1; r <= row2; ++r)
    for (int col = col1; col <= col2; ++col)
      d->SetExtra(*d->At(r, col), [&](CellExtra& e) { e.userString = text; });
}

QString ReportSheet::DataField(int row, int col) const {
  const Cell* cell = d->At(row, col);
  return cell ? cell->Field() : QString();
}

void ReportSheet::SetDataField(int row, int col, const QString& field) {
  Cell* cell = d->At(row, col);
  if (!cell) return;
  d->SetExtra(*cell, [&](CellExtra& e) { e.field = field.trimmed(); });
}

// ---- pictures ----------------------------------------------------------------------------------

bool ReportSheet::SetCellPicture(int row, int col, const QString& file, int mode) {
  Cell* cell = d->At(row, col);
  if (!cell) return false;
  QImage image;
  if (!file.isEmpty()) {
    QImageReader reader(file);
    // Applies the orientation stored in the picture's metadata, so that a rotated photo is read
    // upright.
    reader.setAutoTransform(true);
    image = reader.read();
    if (image.isNull()) {
      d->lastError = QStringLiteral("图片文件%1无法读取：%2").arg(file, reader.errorString());
      return false;
    }
  }
  // Reached only with a decoded picture or an empty file name. The latter stores an empty name, a
  // null image and mode 0, which removes the picture.
  d->SetExtra(*cell, [&](CellExtra& e) {
    e.picture = file;
    e.image = image;
    e.pictureMode = file.isEmpty() ? 0 : mode;
  });
  emit Changed();
  return true;
}

bool ReportSheet::SetCellPictureFromAddress(const QString& address, int row, int col, bool /*own*/,
                                            bool /*keep*/) {
  Cell* cell = d->At(row, col);
  if (!cell || address.isEmpty()) return false;
  const httpget::Result got = httpget::Get(address, 15000, 32 * 1024 * 1024);
  QImage image;
  // The body is decoded only after a successful fetch. When the fetch worked but the data is no
  // picture, the message ends without a reason, as got.error would have none to give.
  if (!got.ok || !image.loadFromData(got.body)) {
    d->lastError = QStringLiteral("图片%1无法读取：%2").arg(address, got.ok ? QString() : got.error);
    return false;
  }
  d->SetExtra(*cell, [&](CellExtra& e) {
    e.picture = address;
    e.image = image;
    e.pictureMode = 2;
  });
  emit Changed();
  return true;
}

bool ReportSheet::SetRangePicture(bool /*inCells*/, const QString& file, int row1, int col1, int row2,
                                  int col2) {
  if (!d->Clamp(row1, col1, row2, col2)) return false;
  QImageReader reader(file);
  reader.setAutoTransform(true);
  const QImage image = reader.read();
  if (image.isNull()) {
    d->lastError = QStringLiteral("图片文件%1无法读取：%2").arg(file, reader.errorString());
    return false;
  }
  // Stores the clamped corners, so a block reaching past the edge is cut to the sheet. The decoded
  // image is kept beside the file name.
  d->c.pictures.push_back({file, image, row1, col1, row2, col2});
  d->modified = true;
  emit Changed();
  return true;
}

QString ReportSheet::CellPicture(int row, int col) const {
  const Cell* cell = d->At(row, col);
  return cell && cell->extra ? cell->extra->picture : QString();
}
