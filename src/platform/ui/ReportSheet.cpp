// ReportSheet: cells, sizes, rows, merges, styles, selection and state.
#include "platform/ui/ReportSheet.h"

#include <QFileInfo>
#include <QImageReader>
#include <algorithm>

#include "platform/os/HttpGet.h"
#include "platform/ui/ReportSheetImpl.h"

using namespace rsheet;

namespace rsheet {

bool Style::operator==(const Style& o) const {
  return font == o.font && size == o.size && bold == o.bold && italic == o.italic &&
         underline == o.underline && wrap == o.wrap && hAlign == o.hAlign && vAlign == o.vAlign &&
         numKind == o.numKind && numDecimals == o.numDecimals && color == o.color &&
         back == o.back && edges[0] == o.edges[0] && edges[1] == o.edges[1] &&
         edges[2] == o.edges[2] && edges[3] == o.edges[3];
}

size_t qHash(const Style& s, size_t seed) {
  size_t h = ::qHash(s.font, seed) ^ ::qHash(s.size) ^ (s.color * 31u) ^ (s.back * 17u);
  h ^= size_t(s.bold) | size_t(s.italic) << 1 | size_t(s.underline) << 2 | size_t(s.wrap) << 3 |
       size_t(quint8(s.hAlign)) << 4 | size_t(quint8(s.vAlign)) << 8 |
       size_t(quint8(s.numKind)) << 12 | size_t(quint8(s.numDecimals)) << 16;
  for (const Edge& e : s.edges) h = h * 131 + size_t(quint8(e.style)) + e.color;
  return h;
}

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
  return c.styles[cell ? cell->style : 0];
}

quint16 ReportSheet::Impl::Intern(const Style& s) {
  auto it = styleIndex.constFind(s);
  if (it != styleIndex.constEnd()) return it.value();
  if (c.styles.size() >= 0xffff) return 0;
  const quint16 index = quint16(c.styles.size());
  c.styles.push_back(s);
  styleIndex.insert(s, index);
  return index;
}

void ReportSheet::Impl::RebuildStyleIndex() {
  styleIndex.clear();
  for (size_t i = 0; i < c.styles.size(); ++i) styleIndex.insert(c.styles[i], quint16(i));
}

bool ReportSheet::Impl::Clamp(int& r1, int& c1, int& r2, int& c2) const {
  if (r1 > r2) std::swap(r1, r2);
  if (c1 > c2) std::swap(c1, c2);
  r1 = std::max(r1, 1);
  c1 = std::max(c1, 1);
  r2 = std::min(r2, c.RowCount());
  c2 = std::min(c2, c.ColCount());
  return r1 <= r2 && c1 <= c2;
}

void ReportSheet::Impl::SetExtra(Cell& cell, const std::function<void(CellExtra&)>& change) {
  CellExtra e = cell.extra ? *cell.extra : CellExtra();
  change(e);
  cell.extra = e.empty() ? nullptr : std::make_shared<const CellExtra>(std::move(e));
  modified = true;
}

const rsheet::Merge* ReportSheet::Impl::MergeAt(int r, int col) const {
  for (const rsheet::Merge& m : c.merges)
    if (m.Contains(r, col)) return &m;
  return nullptr;
}

// ---- life --------------------------------------------------------------------------------------

ReportSheet::ReportSheet(QObject* parent) : QObject(parent), d(std::make_unique<Impl>()) {
  d->RebuildStyleIndex();
}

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
  buffer = QVariant::fromValue(std::make_shared<const Content>(d->c));
}

bool ReportSheet::RestoreSnapshot(const QVariant& buffer) {
  if (!buffer.canConvert<std::shared_ptr<const Content>>()) return false;
  const auto snap = buffer.value<std::shared_ptr<const Content>>();
  if (!snap) return false;
  d->c = *snap;
  d->RebuildStyleIndex();
  d->modified = false;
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
    DeleteRows(rows + 1, c.RowCount());
    return;
  }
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
    reader.setAutoTransform(true);
    image = reader.read();
    if (image.isNull()) {
      d->lastError = QStringLiteral("图片文件%1无法读取：%2").arg(file, reader.errorString());
      return false;
    }
  }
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
  d->c.pictures.push_back({file, image, row1, col1, row2, col2});
  d->modified = true;
  emit Changed();
  return true;
}

QString ReportSheet::CellPicture(int row, int col) const {
  const Cell* cell = d->At(row, col);
  return cell && cell->extra ? cell->extra->picture : QString();
}

// ---- rows and merges ---------------------------------------------------------------------------

namespace {

// Moves every formula's references, the merges and the range pictures for inserted or removed
// rows.
void rsheetShiftRows(Content& c, const RowShift& shift) {
  for (Row& row : c.rows)
    for (Cell& cell : row.cells)
      if (cell.formula) cell.text = ShiftFormulaRows(cell.text, shift);
  auto moveRow = [&](int r) { return r > shift.after ? r + shift.count : r; };
  if (shift.count > 0) {
    for (rsheet::Merge& m : c.merges) {
      m.r1 = moveRow(m.r1);
      m.r2 = moveRow(m.r2);
    }
    for (RangePicture& p : c.pictures) {
      p.r1 = moveRow(p.r1);
      p.r2 = moveRow(p.r2);
    }
    return;
  }
  // Removal of rows after+1 .. after-count.
  const int first = shift.after + 1, last = shift.after - shift.count;
  auto clip = [&](int& r1, int& r2) {
    if (r2 < first) return true;
    if (r1 > last) {
      r1 += shift.count;
      r2 += shift.count;
      return true;
    }
    const int n1 = r1 < first ? r1 : first;
    const int n2 = r2 > last ? r2 + shift.count : first - 1;
    if (n2 < n1) return false;
    r1 = n1;
    r2 = n2;
    return true;
  };
  std::vector<rsheet::Merge> merges;
  for (rsheet::Merge m : c.merges)
    if (clip(m.r1, m.r2) && (m.r1 != m.r2 || m.c1 != m.c2)) merges.push_back(m);
  c.merges = std::move(merges);
  std::vector<RangePicture> pictures;
  for (RangePicture p : c.pictures)
    if (clip(p.r1, p.r2)) pictures.push_back(p);
  c.pictures = std::move(pictures);
}

}  // namespace

void ReportSheet::InsertRows(int row, int count, int likeRow1, int likeRow2, bool copyTexts) {
  InsertRowsLike(row, count, likeRow1, likeRow2, copyTexts, true);
}

void ReportSheet::InsertRowsLike(int row, int count, int likeRow1, int likeRow2, bool copyTexts,
                                 bool growEnd) {
  Content& c = d->c;
  if (count <= 0 || row < 0 || row > c.RowCount()) return;
  if (likeRow1 > likeRow2) std::swap(likeRow1, likeRow2);
  const bool haveLike = c.RowCount() > 0;
  likeRow1 = std::clamp(likeRow1, 1, std::max(c.RowCount(), 1));
  likeRow2 = std::clamp(likeRow2, likeRow1, std::max(c.RowCount(), 1));
  const int h = likeRow2 - likeRow1 + 1;

  std::vector<Row> fresh;
  fresh.reserve(size_t(count));
  for (int i = 0; i < count; ++i) {
    Row r;
    if (haveLike) {
      const Row& src = c.rows[size_t(likeRow1 + i % h - 1)];
      r = src;
      r.keepWithPrev = i % h != 0 || (h == 1 && src.keepWithPrev);
      for (Cell& cell : r.cells) {
        if (!copyTexts) {
          cell.text.clear();
          cell.formula = false;
        }
        if (cell.extra && !cell.extra->picture.isEmpty()) {
          CellExtra e = *cell.extra;
          e.picture.clear();
          e.image = QImage();
          e.pictureMode = 0;
          cell.extra = e.empty() ? nullptr : std::make_shared<const CellExtra>(std::move(e));
        }
      }
    } else {
      r.cells.resize(size_t(c.ColCount()));
    }
    fresh.push_back(std::move(r));
  }
  // The merges inside the pattern rows repeat in the new rows.
  std::vector<rsheet::Merge> copied;
  if (haveLike)
    for (const rsheet::Merge& m : c.merges)
      if (m.r1 >= likeRow1 && m.r2 <= likeRow2)
        for (int start = 0; start + (m.r2 - likeRow1) < count; start += h)
          copied.push_back({row + 1 + start + (m.r1 - likeRow1), m.c1,
                            row + 1 + start + (m.r2 - likeRow1), m.c2});

  c.rows.insert(c.rows.begin() + row, std::make_move_iterator(fresh.begin()),
                std::make_move_iterator(fresh.end()));
  // The copies' formulas were copied in the old numbering: they move with the rest, then the
  // references into their pattern rows move to the copy's own rows.
  rsheetShiftRows(c, {row, count, growEnd});
  if (copyTexts && haveLike) {
    const int like1 = likeRow1 > row ? likeRow1 + count : likeRow1;
    for (int i = 0; i < count; ++i) {
      const int offset = row + 1 + i - (like1 + i % h);
      for (Cell& cell : c.rows[size_t(row + i)].cells)
        if (cell.formula) cell.text = OffsetFormulaRows(cell.text, like1, like1 + h - 1, offset);
    }
  }
  c.merges.insert(c.merges.end(), copied.begin(), copied.end());
  d->modified = true;
  emit Changed();
}

void ReportSheet::InsertCellRow(int row, int /*col1*/, int /*row2*/, int /*col2*/, bool /*shiftDown*/) {
  Content& c = d->c;
  if (row < 1 || row > c.RowCount() + 1) return;
  const int like = std::min(row, c.RowCount());
  // A row inserted before `row`: ranges ending above it do not grow.
  InsertRowsLike(row - 1, 1, like, like, false, false);
}

void ReportSheet::DeleteRows(int row1, int row2) {
  Content& c = d->c;
  if (row1 > row2) std::swap(row1, row2);
  row1 = std::max(row1, 1);
  row2 = std::min(row2, c.RowCount());
  if (row1 > row2) return;
  const int n = row2 - row1 + 1;
  rsheetShiftRows(c, {row1 - 1, -n, true});
  c.rows.erase(c.rows.begin() + (row1 - 1), c.rows.begin() + row2);
  c.fixedHeaderRows = std::min(c.fixedHeaderRows, c.RowCount());
  d->modified = true;
  emit Changed();
}

void ReportSheet::InsertColumns(int col, int count) {
  Content& c = d->c;
  if (count <= 0 || col < 1 || col > c.ColCount() + 1) return;
  c.colWidths.insert(c.colWidths.begin() + (col - 1), size_t(count), kDefaultColWidth);
  for (Row& row : c.rows) row.cells.insert(row.cells.begin() + (col - 1), size_t(count), Cell());
  for (rsheet::Merge& m : c.merges) {
    if (m.c1 >= col) m.c1 += count;
    if (m.c2 >= col) m.c2 += count;
  }
  for (RangePicture& p : c.pictures) {
    if (p.c1 >= col) p.c1 += count;
    if (p.c2 >= col) p.c2 += count;
  }
  d->modified = true;
  emit Changed();
}

void ReportSheet::DeleteColumns(int col1, int col2) {
  Content& c = d->c;
  if (col1 > col2) std::swap(col1, col2);
  col1 = std::max(col1, 1);
  col2 = std::min(col2, c.ColCount());
  if (col1 > col2) return;
  const int n = col2 - col1 + 1;
  c.colWidths.erase(c.colWidths.begin() + (col1 - 1), c.colWidths.begin() + col2);
  for (Row& row : c.rows) row.cells.erase(row.cells.begin() + (col1 - 1), row.cells.begin() + col2);
  auto clip = [&](int& a, int& b) {
    if (b < col1) return true;
    if (a > col2) {
      a -= n;
      b -= n;
      return true;
    }
    const int na = a < col1 ? a : col1;
    const int nb = b > col2 ? b - n : col1 - 1;
    if (nb < na) return false;
    a = na;
    b = nb;
    return true;
  };
  std::vector<rsheet::Merge> merges;
  for (rsheet::Merge m : c.merges)
    if (clip(m.c1, m.c2) && (m.r1 != m.r2 || m.c1 != m.c2)) merges.push_back(m);
  c.merges = std::move(merges);
  std::vector<RangePicture> pictures;
  for (RangePicture p : c.pictures)
    if (clip(p.c1, p.c2)) pictures.push_back(p);
  c.pictures = std::move(pictures);
  d->modified = true;
  emit Changed();
}

void ReportSheet::ClearCells(int row1, int col1, int row2, int col2) {
  if (!d->Clamp(row1, col1, row2, col2)) return;
  for (int r = row1; r <= row2; ++r)
    for (int col = col1; col <= col2; ++col) {
      Cell* cell = d->At(r, col);
      cell->text.clear();
      cell->formula = false;
      if (cell->extra && !cell->extra->picture.isEmpty())
        d->SetExtra(*cell, [](CellExtra& e) {
          e.picture.clear();
          e.image = QImage();
          e.pictureMode = 0;
        });
    }
  d->modified = true;
  emit Changed();
}

bool ReportSheet::Merge(int row1, int row2, int col1, int col2) {
  if (row1 > row2) std::swap(row1, row2);
  if (col1 > col2) std::swap(col1, col2);
  if (!d->Valid(row1, col1) || !d->Valid(row2, col2)) return false;
  if (row1 == row2 && col1 == col2) return false;
  Unmerge(row1, col1, row2, col2);
  d->c.merges.push_back({row1, col1, row2, col2});
  d->modified = true;
  emit Changed();
  return true;
}

void ReportSheet::Unmerge(int row1, int col1, int row2, int col2) {
  auto& merges = d->c.merges;
  const auto end = std::remove_if(merges.begin(), merges.end(), [&](const rsheet::Merge& m) {
    return m.Overlaps(std::min(row1, row2), std::min(col1, col2), std::max(row1, row2),
                      std::max(col1, col2));
  });
  if (end == merges.end()) return;
  merges.erase(end, merges.end());
  d->modified = true;
  emit Changed();
}

bool ReportSheet::MergedRange(int row, int col, int* row1, int* col1, int* row2, int* col2) const {
  const rsheet::Merge* m = d->MergeAt(row, col);
  if (!m) return false;
  if (row1) *row1 = m->r1;
  if (col1) *col1 = m->c1;
  if (row2) *row2 = m->r2;
  if (col2) *col2 = m->c2;
  return true;
}

QList<QList<int>> ReportSheet::Merges() const {
  QList<QList<int>> out;
  for (const rsheet::Merge& m : d->c.merges) out.append({m.r1, m.c1, m.r2, m.c2});
  return out;
}

// ---- formats -----------------------------------------------------------------------------------

void ReportSheet::SetNumberFormat(int row1, int col1, int row2, int col2, int kind, int decimals) {
  d->ChangeStyle(row1, col1, row2, col2, [&](Style& s) {
    s.numKind = qint8(kind == SheetNumFormat::General ? 0 : kind);
    s.numDecimals = qint8(std::clamp(decimals, 0, 15));
  });
  emit Changed();
}

void ReportSheet::NumberFormat(int row, int col, int* kind, int* decimals) const {
  const Style& s = d->StyleOf(row, col);
  if (kind) *kind = s.numKind == 0 ? SheetNumFormat::General : s.numKind;
  if (decimals) *decimals = s.numDecimals;
}

void ReportSheet::SetAlignment(int row1, int col1, int row2, int col2, int align) {
  SetHAlign(row1, col1, row2, col2, align);
}

void ReportSheet::SetBorders(int row1, int col1, int row2, int col2, int lineStyle,
                             const QColor& color, int kind) {
  if (!d->Clamp(row1, col1, row2, col2)) return;
  const Edge edge{qint8(std::clamp(lineStyle, 0, 6)), (color.isValid() ? color : QColor(Qt::black)).rgba()};
  const Edge none;
  // For each cell, which of its four edges (top, left, bottom, right) the kind draws.
  auto edgesOf = [&](int r, int col, bool draw[4]) {
    const bool top = r == row1, bottom = r == row2, left = col == col1, right = col == col2;
    for (int i = 0; i < 4; ++i) draw[i] = false;
    switch (kind) {
      case SheetBorder::All: draw[0] = draw[1] = draw[2] = draw[3] = true; break;
      case SheetBorder::Outer: draw[0] = top; draw[1] = left; draw[2] = bottom; draw[3] = right; break;
      case SheetBorder::Top: draw[0] = top; break;
      case SheetBorder::Bottom: draw[2] = bottom; break;
      case SheetBorder::Left: draw[1] = left; break;
      case SheetBorder::Right: draw[3] = right; break;
      case SheetBorder::TopBottom: draw[0] = top; draw[2] = bottom; break;
      case SheetBorder::LeftRight: draw[1] = left; draw[3] = right; break;
      case SheetBorder::Inner: draw[0] = !top; draw[1] = !left; draw[2] = !bottom; draw[3] = !right; break;
      case SheetBorder::InnerHorizontal: draw[0] = !top; draw[2] = !bottom; break;
      case SheetBorder::InnerVertical: draw[1] = !left; draw[3] = !right; break;
      default: break;
    }
  };
  const bool clear = lineStyle == -2;  // ClearBorders passes -2
  for (int r = row1; r <= row2; ++r)
    for (int col = col1; col <= col2; ++col) {
      bool draw[4];
      edgesOf(r, col, draw);
      if (!(draw[0] || draw[1] || draw[2] || draw[3])) continue;
      d->ChangeStyle(r, col, r, col, [&](Style& s) {
        for (int i = 0; i < 4; ++i)
          if (draw[i]) s.edges[i] = clear ? none : edge;
      });
    }
  emit Changed();
}

void ReportSheet::ClearBorders(int row1, int col1, int row2, int col2, int kind) {
  SetBorders(row1, col1, row2, col2, -2, QColor(), kind);
}

int ReportSheet::BorderStyle(int row, int col, int side) const {
  if (side < 0 || side > 3 || !d->Valid(row, col)) return -1;
  return d->StyleOf(row, col).edges[side].style;
}

QColor ReportSheet::CellBorderColor(int row, int col, int side) const {
  if (side < 0 || side > 3 || !d->Valid(row, col)) return QColor(Qt::black);
  const Edge& e = d->StyleOf(row, col).edges[side];
  return e.style < 0 ? QColor(Qt::black) : QColor::fromRgba(e.color);
}

void ReportSheet::SetTextColor(int row1, int col1, int row2, int col2, const QColor& color) {
  d->ChangeStyle(row1, col1, row2, col2, [&](Style& s) { s.color = color.rgba(); });
  emit Changed();
}

void ReportSheet::SetBackColor(int row1, int col1, int row2, int col2, const QColor& color) {
  d->ChangeStyle(row1, col1, row2, col2, [&](Style& s) { s.back = color.isValid() ? color.rgba() : 0; });
  emit Changed();
}

QColor ReportSheet::TextColor(int row, int col) const { return QColor::fromRgba(d->StyleOf(row, col).color); }

QColor ReportSheet::BackColor(int row, int col) const {
  const QRgb back = d->StyleOf(row, col).back;
  return back == 0 ? QColor() : QColor::fromRgba(back);
}

QString ReportSheet::CellFontName(int row, int col) const {
  const QString& f = d->StyleOf(row, col).font;
  return f.isEmpty() ? DefaultFontName() : f;
}
double ReportSheet::CellFontSize(int row, int col) const { return d->StyleOf(row, col).size; }
bool ReportSheet::CellBold(int row, int col) const { return d->StyleOf(row, col).bold; }
bool ReportSheet::CellItalic(int row, int col) const { return d->StyleOf(row, col).italic; }
bool ReportSheet::CellUnderline(int row, int col) const { return d->StyleOf(row, col).underline; }
bool ReportSheet::CellAutoWrap(int row, int col) const { return d->StyleOf(row, col).wrap; }
int ReportSheet::CellHAlign(int row, int col) const { return d->StyleOf(row, col).hAlign; }
int ReportSheet::CellVAlign(int row, int col) const { return d->StyleOf(row, col).vAlign; }

void ReportSheet::SetFont(int row1, int col1, int row2, int col2, const QString& name, double size) {
  d->ChangeStyle(row1, col1, row2, col2, [&](Style& s) {
    if (!name.isEmpty()) s.font = name == DefaultFontName() ? QString() : name;
    if (size > 0) s.size = size;
  });
  emit Changed();
}
void ReportSheet::SetBold(int row1, int col1, int row2, int col2, bool on) {
  d->ChangeStyle(row1, col1, row2, col2, [&](Style& s) { s.bold = on; });
  emit Changed();
}
void ReportSheet::SetItalic(int row1, int col1, int row2, int col2, bool on) {
  d->ChangeStyle(row1, col1, row2, col2, [&](Style& s) { s.italic = on; });
  emit Changed();
}
void ReportSheet::SetUnderline(int row1, int col1, int row2, int col2, bool on) {
  d->ChangeStyle(row1, col1, row2, col2, [&](Style& s) { s.underline = on; });
  emit Changed();
}
void ReportSheet::SetAutoWrap(int row1, int col1, int row2, int col2, bool on) {
  d->ChangeStyle(row1, col1, row2, col2, [&](Style& s) { s.wrap = on; });
  emit Changed();
}
void ReportSheet::SetHAlign(int row1, int col1, int row2, int col2, int align) {
  d->ChangeStyle(row1, col1, row2, col2, [&](Style& s) { s.hAlign = qint8(std::clamp(align, 0, 3)); });
  emit Changed();
}
void ReportSheet::SetVAlign(int row1, int col1, int row2, int col2, int align) {
  d->ChangeStyle(row1, col1, row2, col2, [&](Style& s) { s.vAlign = qint8(std::clamp(align, 0, 3)); });
  emit Changed();
}

// ---- current cell and selection ----------------------------------------------------------------

int ReportSheet::CurrentRow() const { return d->curRow; }
int ReportSheet::CurrentCol() const { return d->curCol; }

void ReportSheet::SetCurrentCell(int row, int col) {
  const bool changed = row != d->curRow || col != d->curCol;
  d->curRow = row;
  d->curCol = col;
  d->selR1 = d->selR2 = row;
  d->selC1 = d->selC2 = col;
  if (changed) emit CurrentCellChanged(row, col);
}

void ReportSheet::Selection(int* row1, int* col1, int* row2, int* col2) const {
  if (row1) *row1 = d->selR1;
  if (col1) *col1 = d->selC1;
  if (row2) *row2 = d->selR2;
  if (col2) *col2 = d->selC2;
}

void ReportSheet::SetSelection(int row1, int col1, int row2, int col2) {
  d->selR1 = std::min(row1, row2);
  d->selR2 = std::max(row1, row2);
  d->selC1 = std::min(col1, col2);
  d->selC2 = std::max(col1, col2);
  d->curRow = d->selR1;
  d->curCol = d->selC1;
}

bool ReportSheet::SelAutoWrap() const { return CellAutoWrap(d->curRow, d->curCol); }
void ReportSheet::SetSelAutoWrap(bool on) { SetAutoWrap(d->selR1, d->selC1, d->selR2, d->selC2, on); }
bool ReportSheet::SelBold() const { return CellBold(d->curRow, d->curCol); }
void ReportSheet::SetSelBold(bool on) { SetBold(d->selR1, d->selC1, d->selR2, d->selC2, on); }
bool ReportSheet::SelItalic() const { return CellItalic(d->curRow, d->curCol); }
void ReportSheet::SetSelItalic(bool on) { SetItalic(d->selR1, d->selC1, d->selR2, d->selC2, on); }
bool ReportSheet::SelUnderline() const { return CellUnderline(d->curRow, d->curCol); }
void ReportSheet::SetSelUnderline(bool on) { SetUnderline(d->selR1, d->selC1, d->selR2, d->selC2, on); }
int ReportSheet::SelHAlign() const { return CellHAlign(d->curRow, d->curCol); }
void ReportSheet::SetSelHAlign(int align) { SetHAlign(d->selR1, d->selC1, d->selR2, d->selC2, align); }
int ReportSheet::SelVAlign() const { return CellVAlign(d->curRow, d->curCol); }
void ReportSheet::SetSelVAlign(int align) { SetVAlign(d->selR1, d->selC1, d->selR2, d->selC2, align); }
QString ReportSheet::SelFontName() const { return CellFontName(d->curRow, d->curCol); }
void ReportSheet::SetSelFontName(const QString& name) {
  SetFont(d->selR1, d->selC1, d->selR2, d->selC2, name, 0);
}
double ReportSheet::SelFontSize() const { return CellFontSize(d->curRow, d->curCol); }
void ReportSheet::SetSelFontSize(double size) {
  SetFont(d->selR1, d->selC1, d->selR2, d->selC2, QString(), size);
}

void ReportSheet::MergeSelection(bool merge) {
  if (merge)
    Merge(d->selR1, d->selR2, d->selC1, d->selC2);
  else
    Unmerge(d->selR1, d->selC1, d->selR2, d->selC2);
}

void ReportSheet::ApplyRangeFunction(int row1, int col1, int row2, int col2, int kind) {
  if (kind != 3 || !d->Clamp(row1, col1, row2, col2)) return;
  // The sum of each column goes under the range, growing the sheet when the range ends on its
  // last row.
  if (row2 == RowCount()) SetRowCount(row2 + 1);
  for (int col = col1; col <= col2; ++col) {
    const QString letters = [&] {
      QString s;
      for (int n = col; n > 0; n = (n - 1) / 26) s.prepend(QChar(u'A' + (n - 1) % 26));
      return s;
    }();
    SetFormula(row2 + 1, col, QStringLiteral("=Sum(%1%2:%1%3)").arg(letters).arg(row1).arg(row2));
  }
}

void ReportSheet::Redraw() { emit Changed(); }

// ---- pagination settings -----------------------------------------------------------------------

int ReportSheet::FixedHeaderRows() const { return d->c.fixedHeaderRows; }

bool ReportSheet::SetFixedHeaderRows(int n) {
  if (n < 0 || n > RowCount()) return false;
  // Rows under a page's header start a new page part: a merge may not cross that line.
  if (n > 0)
    for (const rsheet::Merge& m : d->c.merges)
      if (m.r1 <= n && m.r2 > n) return false;
  d->c.fixedHeaderRows = n;
  d->modified = true;
  emit Changed();
  return true;
}

qint16 ReportSheet::RowsPerPage() const { return d->c.rowsPerPage; }
void ReportSheet::SetRowsPerPage(qint16 rows) {
  d->c.rowsPerPage = std::max<qint16>(rows, 0);
  d->modified = true;
}
qint16 ReportSheet::FooterRows() const { return d->c.footerRows; }
void ReportSheet::SetFooterRows(qint16 rows) {
  d->c.footerRows = std::max<qint16>(rows, 0);
  d->modified = true;
}
qint16 ReportSheet::PreFooterRows() const { return d->c.preFooterRows; }
void ReportSheet::SetPreFooterRows(qint16 rows) {
  d->c.preFooterRows = std::max<qint16>(rows, 0);
  d->modified = true;
}

// ---- pop-up menu -------------------------------------------------------------------------------

void ReportSheet::AddPopupItem(const QString& caption, const QString& command, int type, bool tick) {
  d->popup.append({caption, command, type, tick});
}

void ReportSheet::RemovePopupItem(const QString& caption) {
  for (qsizetype i = 0; i < d->popup.size(); ++i)
    if (d->popup[i].caption == caption) {
      d->popup.removeAt(i);
      return;
    }
}

QList<SheetPopupItem> ReportSheet::PopupItems() const { return d->popup; }
