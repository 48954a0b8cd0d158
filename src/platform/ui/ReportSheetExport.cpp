// ReportSheet: the filled sheet as an .xlsx workbook, through libxlsxwriter loaded at run time.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <deque>
#include <vector>

#include "platform/files/WorkbookWriter.h"
#include "platform/files/XlsxLib.h"
#include "platform/ui/ReportSheet.h"
#include "platform/ui/ReportSheetImpl.h"

using namespace rsheet;

namespace {

// Maps a sheet line style to the workbook's border constant. A style not listed falls to a thin
// line, so an edge that has a line is never dropped. rsxFormat calls this only for styles of 0 or
// more, as a negative style means no line.
uint8_t rsxBorder(int style) {
  switch (style) {
    case SheetLine::Medium: return LXW_BORDER_MEDIUM;
    case SheetLine::Thick: return LXW_BORDER_THICK;
    case SheetLine::Dotted: return LXW_BORDER_DOTTED;
    case SheetLine::Dashed: return LXW_BORDER_DASHED;
    case SheetLine::DashDot: return LXW_BORDER_DASH_DOT;
    case SheetLine::DashDotDot: return LXW_BORDER_DASH_DOT_DOT;
    default: return LXW_BORDER_THIN;
  }
}

// Gives the paper number that a workbook stores. 0 means the size has no match here, and
// ExportWorkbook then sets no paper at all.
uint8_t rsxPaper(QPageSize::PageSizeId id) {
  switch (id) {
    case QPageSize::Letter: return 1;
    case QPageSize::Legal: return 5;
    case QPageSize::A3: return 8;
    case QPageSize::A4: return 9;
    case QPageSize::A5: return 11;
    case QPageSize::B4: return 12;
    case QPageSize::B5: return 13;
    default: return 0;
  }
}

// Builds the workbook's format string: Number with 2 decimals gives "0.00", Percent with 1 gives
// "0.0%", Grouped with 0 gives "#,##0". Other kinds give an empty result, and rsxFormat then sets
// no number format.
QByteArray rsxNumFormat(int kind, int decimals) {
  const QByteArray dec = decimals > 0 ? "." + QByteArray(decimals, '0') : QByteArray();
  switch (kind) {
    case SheetNumFormat::Number: return "0" + dec;
    case SheetNumFormat::Percent: return "0" + dec + "%";
    case SheetNumFormat::Grouped: return "#,##0" + dec;
    default: return QByteArray();
  }
}

// Adds a new format to the workbook on each call. The workbook owns it, so callers don't free it
// and must not use it once the workbook is closed or freed.
lxw_format* rsxFormat(const XlsxLib& x, lxw_workbook* wb, const Style& s) {
  lxw_format* f = x.workbook_add_format(wb);
  x.format_set_font_name(f, (s.font.isEmpty() ? DefaultFontName() : s.font).toUtf8().constData());
  x.format_set_font_size(f, s.size);
  if (s.bold) x.format_set_bold(f);
  if (s.italic) x.format_set_italic(f);
  if (s.underline) x.format_set_underline(f, LXW_UNDERLINE_SINGLE);
  if (s.wrap) x.format_set_text_wrap(f);
  // hAlign 0 matches none of these and keeps the general alignment, where numbers go right and
  // texts go left.
  if (s.hAlign == 1) x.format_set_align(f, LXW_ALIGN_LEFT);
  if (s.hAlign == 2) x.format_set_align(f, LXW_ALIGN_CENTER);
  if (s.hAlign == 3) x.format_set_align(f, LXW_ALIGN_RIGHT);
  // Set in every case, because a workbook aligns to the bottom by default while values other than
  // 1 and 3 mean the centre here.
  x.format_set_align(f, s.vAlign == 1   ? LXW_ALIGN_VERTICAL_TOP
                        : s.vAlign == 3 ? LXW_ALIGN_VERTICAL_BOTTOM
                                        : LXW_ALIGN_VERTICAL_CENTER);
  const QByteArray num = rsxNumFormat(s.numKind, s.numDecimals);
  if (!num.isEmpty()) x.format_set_num_format(f, num.constData());
  if ((s.color & 0xffffff) != 0) x.format_set_font_color(f, s.color & 0xffffff);
  if (s.back != 0) {
    x.format_set_pattern(f, LXW_PATTERN_SOLID);
    x.format_set_bg_color(f, s.back & 0xffffff);
  }
  // Both setter tables follow the order of Style::edges: top, left, bottom, right. Changing one
  // order alone would draw lines on the wrong side.
  void (*const set[4])(lxw_format*, uint8_t) = {x.format_set_top, x.format_set_left, x.format_set_bottom,
                                                x.format_set_right};
  void (*const color[4])(lxw_format*, lxw_color_t) = {x.format_set_top_color, x.format_set_left_color,
                                                      x.format_set_bottom_color, x.format_set_right_color};
  for (int i = 0; i < 4; ++i)
    if (s.edges[i].style >= 0) {
      set[i](f, rsxBorder(s.edges[i].style));
      color[i](f, s.edges[i].color & 0xffffff);
    }
  return f;
}

// How a picture fills its box, as the sheet draws it.
enum class RsxFit { Stretch, NaturalSize, KeepAspect };

// A picture over a box of the sheet (w x h pixels from the top left of cell row, col):
// stretched over the box; at its own size when it fits (else scaled down); or scaled to the box
// keeping its proportions. Centred unless stretched. The PNG bytes are kept in `keep`
// until the workbook is closed.
bool rsxInsertPicture(const XlsxLib& x, lxw_worksheet* ws, int row, int col, const QImage& image, double w, double h,
                      RsxFit fit, std::deque<QByteArray>& keep) {
  // Nothing to draw counts as success, so a picture over a column of zero width doesn't fail the
  // export.
  if (image.isNull() || w <= 0 || h <= 0) return true;
  QImage im = image;
  // 96 dots per inch: the workbook's pixels are the sheet's.
  im.setDotsPerMeterX(3780);
  // 96 dots per inch is 96 / 0.0254 = 3779.5 dots per metre, rounded up. The PNG carries this
  // value, and the library sizes the picture by it.
  im.setDotsPerMeterY(3780);
  // Adding to the end of a deque doesn't move its elements, so this reference and the earlier
  // pictures stay valid as more are added.
  QByteArray& png = keep.emplace_back();
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!im.save(&buffer, "PNG")) return false;
  lxw_image_options o{};
  // An image of 50 x 20 in a box of 100 x 100 gives sx = 2 and sy = 5. Stretch uses both,
  // KeepAspect takes 2 for both, and NaturalSize takes 1.
  double sx = w / im.width(), sy = h / im.height();
  if (fit == RsxFit::NaturalSize) sx = sy = std::min({sx, sy, 1.0});
  if (fit == RsxFit::KeepAspect) sx = sy = std::min(sx, sy);
  o.x_scale = sx;
  o.y_scale = sy;
  // Half of the space left over goes before the picture. The 50 x 20 image at scale 2 is 100 x 40,
  // so x_offset is 0 and y_offset is 30. Stretch fills the box, and max keeps a rounding error
  // from going below zero.
  o.x_offset = int32_t(std::max(0.0, (w - im.width() * sx) / 2));
  o.y_offset = int32_t(std::max(0.0, (h - im.height() * sy) / 2));
  o.description = const_cast<char*>("");
  return x.worksheet_insert_image_buffer_opt(ws, lxw_row_t(row - 1), lxw_col_t(col - 1),
                                             reinterpret_cast<const unsigned char*>(png.constData()), size_t(png.size()),
                                             &o) == LXW_NO_ERROR;
}

}  // namespace

// Builds the whole workbook under a temporary path and puts it in place of the target only as the
// last step. Each failure before that returns false with the reason in lastError.
bool ReportSheet::ExportWorkbook(const QString& file) {
  const XlsxLib* x = XlsxLib::Get();
  if (!x) {
    d->lastError = XlsxLib::Error();
    return false;
  }
  qxfiles::TempBeside tmp(file);
  if (!tmp.Ok()) {
    d->lastError = tmp.Error();
    return false;
  }
  const Content& c = d->c;
  lxw_workbook* wb = x->workbook_new(QFile::encodeName(tmp.Path()).constData());
  if (!wb) {
    d->lastError = QStringLiteral("文件%1无法写入").arg(file);
    return false;
  }
  lxw_worksheet* ws = x->workbook_add_worksheet(wb, nullptr);
  // One slot for each sheet style, filled by formatOf on first use. Cells that share a style share
  // one workbook format, and styles that no cell uses add none.
  std::vector<lxw_format*> formats(c.styles.size(), nullptr);
  auto formatOf = [&](quint16 style) {
    if (!formats[style]) formats[style] = rsxFormat(*x, wb, c.styles[style]);
    return formats[style];
  };
  // A column of 75 pixels becomes (75 - 5) / 7 = 10 characters, and one of 5 pixels or less
  // becomes 0.
  for (int col = 1; col <= c.ColCount(); ++col) {
    // Spreadsheet widths count characters of the default font: about 7 pixels and 5 of margin.
    const double chars = std::max(0.0, (c.colWidths[size_t(col - 1)] - 5) / 7.0);
    x->worksheet_set_column(ws, lxw_col_t(col - 1), lxw_col_t(col - 1), chars, nullptr);
  }
  const SheetPageSetup& ps = c.page;
  if (ps.orientation == QPageLayout::Landscape) x->worksheet_set_landscape(ws);
  if (const uint8_t paper = rsxPaper(ps.paper)) x->worksheet_set_paper(ws, paper);
  // Margins are held in points and the library takes inches, so 36 becomes 0.5.
  x->worksheet_set_margins(ws, ps.leftMargin / 72, ps.rightMargin / 72, ps.topMargin / 72, ps.bottomMargin / 72);

  // The first cell of each merge, by position, and the cells the merges cover.
  QHash<qint64, const rsheet::Merge*> mergeHeads;
  QSet<qint64> covered;
  for (const rsheet::Merge& m : c.merges) {
    // The key packs the row above the lowest 20 bits, which hold the column. The stored pointer
    // refers into c.merges, which must not change while the map is in use.
    mergeHeads.insert(qint64(m.r1) << 20 | m.c1, &m);
    for (int r = m.r1; r <= m.r2; ++r)
      for (int col = m.c1; col <= m.c2; ++col)
        if (r != m.r1 || col != m.c1) covered.insert(qint64(r) << 20 | col);
  }
  auto write = [&](int r, int col, lxw_format* f) {
    const Cell& cell = c.rows[size_t(r - 1)].cells[size_t(col - 1)];
    // An empty cell is written only if it has a style, since its borders and fill would otherwise
    // be lost.
    if (cell.text.isEmpty()) {
      if (cell.style != 0) x->worksheet_write_blank(ws, lxw_row_t(r - 1), lxw_col_t(col - 1), f);
      return;
    }
    // The raw text is what gets tested and stored as a number, leaving the display to the cell's
    // format. A typed "007" with no number format isn't tested and is written as text.
    const QString raw = d->ShownRaw(cell, r, col, nullptr);
    double n;
    // Numbers stay numbers where the sheet formats or computes them; other texts (codes with
    // leading zeros) stay texts.
    if ((cell.formula || c.styles[cell.style].numKind != 0) && ReadNumber(raw, &n))
      x->worksheet_write_number(ws, lxw_row_t(r - 1), lxw_col_t(col - 1), n, f);
    else
      x->worksheet_write_string(ws, lxw_row_t(r - 1), lxw_col_t(col - 1), d->Shown(r, col, nullptr).toUtf8().constData(), f);
  };
  // Lives until the function returns, so it spans every Shown and ShownRaw call made through
  // write.
  const Impl::PassScope pass(*d, nullptr);
  for (int r = 1; r <= c.RowCount(); ++r) {
    const Row& row = c.rows[size_t(r - 1)];
    // Turns pixels at 96 per inch into points at 72 per inch: 20 pixels become 15 points.
    if (row.height != kDefaultRowHeight)
      x->worksheet_set_row_opt(ws, lxw_row_t(r - 1), row.height * 0.75, nullptr, nullptr);
    for (int col = 1; col <= c.ColCount(); ++col) {
      lxw_format* f = row.cells[size_t(col - 1)].style != 0 ? formatOf(row.cells[size_t(col - 1)].style) : nullptr;
      // Without merges both lookups are skipped for each cell, as `covered` is empty too.
      if (!mergeHeads.isEmpty()) {
        if (const rsheet::Merge* m = mergeHeads.value(qint64(r) << 20 | col, nullptr)) {
          // The merge comes first because it puts an empty text in its first cell. write then
          // replaces that with the real content; in the other order the content would be lost.
          x->worksheet_merge_range(ws, lxw_row_t(m->r1 - 1), lxw_col_t(m->c1 - 1), lxw_row_t(m->r2 - 1),
                                   lxw_col_t(m->c2 - 1), "", f);
          write(r, col, f);
          continue;
        }
        if (covered.contains(qint64(r) << 20 | col)) continue;
      }
      write(r, col, f);
    }
  }
  // Pictures: a cell's (a photo, a bar or QR code) over its cell or merge, a range picture
  // fitted into its range.
  auto width = [&](int c1, int c2) {
    // Both ends count, so columns 2 to 4 add up three widths.
    double w = 0;
    for (int col = c1; col <= c2; ++col) w += c.colWidths[size_t(col - 1)];
    return w;
  };
  auto height = [&](int r1, int r2) {
    double h = 0;
    for (int r = r1; r <= r2; ++r) h += c.rows[size_t(r - 1)].height;
    return h;
  };
  // Declared outside the loops so the PNG bytes outlive workbook_close below.
  std::deque<QByteArray> pngs;
  bool picturesOk = true;
  for (int r = 1; r <= c.RowCount(); ++r)
    for (int col = 1; col <= c.ColCount(); ++col) {
      const Cell& cell = c.rows[size_t(r - 1)].cells[size_t(col - 1)];
      // A cell hidden under a merge doesn't show its picture; only the merge's first cell does.
      if (!cell.extra || cell.extra->image.isNull() || covered.contains(qint64(r) << 20 | col)) continue;
      const rsheet::Merge* m = mergeHeads.value(qint64(r) << 20 | col, nullptr);
      const double w = m ? width(m->c1, m->c2) : width(col, col), h = m ? height(m->r1, m->r2) : height(r, r);
      // A failure is remembered and the loop goes on; the export is given up once, after all the
      // pictures.
      picturesOk &= rsxInsertPicture(*x, ws, r, col, cell.extra->image, w, h,
                                   cell.extra->pictureMode == 1 ? RsxFit::NaturalSize : RsxFit::Stretch, pngs);
    }
  for (const RangePicture& pic : c.pictures) {
    // width and height index the columns and rows directly, so a range reaching past the sheet
    // must be skipped before they are called.
    if (pic.r2 > c.RowCount() || pic.c2 > c.ColCount()) continue;
    picturesOk &= rsxInsertPicture(*x, ws, pic.r1, pic.c1, pic.image, width(pic.c1, pic.c2), height(pic.r1, pic.r2),
                                   RsxFit::KeepAspect, pngs);
  }
  if (!picturesOk) {
    // The workbook is freed without being closed, so it is never written out.
    x->lxw_workbook_free(wb);
    d->lastError = QStringLiteral("文件%1无法写入：图片无法写入").arg(file);
    return false;
  }
  // Closing writes the file and frees the workbook even when it fails. `wb`, `ws` and the formats
  // must not be used after this, and lxw_workbook_free must not follow.
  const lxw_error err = x->workbook_close(wb);
  if (err != LXW_NO_ERROR) {
    d->lastError = QStringLiteral("文件%1无法写入：%2").arg(file, QString::fromUtf8(x->lxw_strerror(err)));
    return false;
  }
  // The file is complete only after a successful close, so the target can't be replaced any
  // earlier.
  if (!tmp.Replace()) {
    d->lastError = tmp.Error();
    return false;
  }
  return true;
}
