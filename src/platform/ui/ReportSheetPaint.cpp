// ReportSheet: pagination, drawing with QPainter, printing and PDF.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <climits>

#include "platform/files/WorkbookWriter.h"
#include "platform/ui/PdfTextMap.h"
#include "platform/ui/ReportSheet.h"
#include "platform/ui/ReportSheetImpl.h"

using namespace rsheet;

namespace {

// The paper in sheet pixels, turned as the page set-up says.
QSizeF rspPaperPx(const SheetPageSetup& p) {
  QSizeF pt = QPageSize(p.paper).size(QPageSize::Point);
  if (p.orientation == QPageLayout::Landscape) pt.transpose();
  return pt * kPxPerPt;
}

// The printable part of the paper in sheet pixels (paper less the margins).
QRectF rspContentPx(const SheetPageSetup& p) {
  const QSizeF paper = rspPaperPx(p);
  const double l = p.leftMargin * kPxPerPt, r = p.rightMargin * kPxPerPt;
  const double t = p.topMargin * kPxPerPt, b = p.bottomMargin * kPxPerPt;
  return QRectF(l, t, std::max(paper.width() - l - r, 36.0), std::max(paper.height() - t - b, 36.0));
}

Qt::PenStyle rspPenStyle(int style) {
  switch (style) {
    case SheetLine::Dotted: return Qt::DotLine;
    case SheetLine::Dashed: return Qt::DashLine;
    case SheetLine::DashDot: return Qt::DashDotLine;
    case SheetLine::DashDotDot: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
  }
}

double rspPenWidth(int style) { return style == SheetLine::Medium ? 2 : style == SheetLine::Thick ? 3 : 1; }

}  // namespace

double ReportSheet::Impl::FitScale() const {
  double width = 0;
  for (int w : c.colWidths) width += w;
  const double avail = rspContentPx(c.page).width();
  return width > avail && width > 0 ? avail / width : 1.0;
}

QList<SheetPage> ReportSheet::Impl::Paginate() const {
  QList<SheetPage> pages;
  const int rowCount = c.RowCount();
  if (rowCount == 0) return pages;
  const int fixed = std::clamp(c.fixedHeaderRows, 0, rowCount);
  const int foot = std::clamp<int>(c.footerRows, 0, rowCount - fixed);
  const int pre = std::clamp<int>(c.preFooterRows, 0, rowCount - fixed - foot);
  const int bodyFirst = fixed + 1, bodyLast = rowCount - foot - pre;
  auto height = [&](int r1, int r2) {
    double h = 0;
    for (int r = r1; r <= r2; ++r) h += c.rows[size_t(r - 1)].height;
    return h;
  };
  QList<int> head, close;
  for (int r = 1; r <= fixed; ++r) head << r;
  for (int r = bodyLast + 1; r <= rowCount; ++r) close << r;
  if (bodyFirst > bodyLast) {
    pages.append({head + close, 0, -1});
    return pages;
  }

  // Rows before which no page may break: the later rows of a band copy, rows inside a merge.
  std::vector<char> keep(size_t(rowCount + 2), 0);
  for (int r = 1; r <= rowCount; ++r) keep[size_t(r)] = c.rows[size_t(r - 1)].keepWithPrev;
  for (const rsheet::Merge& m : c.merges)
    for (int r = m.r1 + 1; r <= std::min(m.r2, rowCount); ++r) keep[size_t(r)] = 1;

  const double avail = rspContentPx(c.page).height() / FitScale() - height(1, fixed) - height(bodyLast + 1, rowCount);
  const int perPage = c.rowsPerPage > 0 ? c.rowsPerPage : INT_MAX;
  int start = bodyFirst;
  while (start <= bodyLast) {
    double used = c.rows[size_t(start - 1)].height;  // a page holds at least one body row
    int next = start + 1;
    while (next <= bodyLast && next - start < perPage && used + c.rows[size_t(next - 1)].height <= avail) {
      used += c.rows[size_t(next - 1)].height;
      ++next;
    }
    if (next <= bodyLast && keep[size_t(next)]) {
      int back = next;
      while (back > start + 1 && keep[size_t(back)]) --back;
      if (back > start + 1 || !keep[size_t(back)]) next = back;
    }
    SheetPage page{head, start, next - 1};
    for (int r = start; r < next; ++r) page.rows << r;
    page.rows += close;
    pages.append(page);
    start = next;
  }
  return pages;
}

// ---- drawing -----------------------------------------------------------------------------------

namespace {

// What the drawing of one sheet needs over and over: fonts by style, column edges, merges by
// their first row.
struct RspPaintCache {
  std::vector<double> colX;  // left edge of each column, and the right edge of the last
  QHash<quint16, QFont> fonts;
  std::vector<const rsheet::Merge*> merges;  // by first row
  int tallestMerge = 0;

  explicit RspPaintCache(const Content& c) {
    colX.resize(size_t(c.ColCount() + 1));
    double x = 0;
    for (int i = 0; i < c.ColCount(); ++i) {
      colX[size_t(i)] = x;
      x += c.colWidths[size_t(i)];
    }
    colX[size_t(c.ColCount())] = x;
    for (const rsheet::Merge& m : c.merges) {
      merges.push_back(&m);
      tallestMerge = std::max(tallestMerge, m.r2 - m.r1);
    }
    std::sort(merges.begin(), merges.end(), [](auto a, auto b) { return a->r1 < b->r1; });
  }

  const QFont& Font(const Content& c, quint16 index) {
    auto it = fonts.find(index);
    if (it != fonts.end()) return it.value();
    const Style& s = c.styles[index];
    QFont f;
    QStringList families;
    if (!s.font.isEmpty()) families << s.font;
    families << DefaultFontName() << QStringLiteral("Noto Serif CJK SC");
    f.setFamilies(families);
    // Pixel sizes scale with the painter: the page is drawn in sheet pixels.
    f.setPixelSize(std::max(1, qRound(s.size * kPxPerPt)));
    f.setBold(s.bold);
    f.setItalic(s.italic);
    f.setUnderline(s.underline);
    // Shaped runs (a code like "YG0001") reach the PDF as glyphs it cannot map back to their
    // characters, so a reader's search and copy lose them; report texts need no shaping.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return fonts.insert(index, f).value();
  }

  // The merges that touch rows r1..r2.
  template <typename F>
  void MergesIn(int r1, int r2, F each) const {
    auto it = std::lower_bound(merges.begin(), merges.end(), r1 - tallestMerge,
                               [](const rsheet::Merge* m, int r) { return m->r1 < r; });
    for (; it != merges.end() && (*it)->r1 <= r2; ++it)
      if ((*it)->r2 >= r1) each(**it);
  }
};

struct RspPainter {
  const ReportSheet::Impl& d;
  RspPaintCache& cache;
  QPainter& p;
  const ReportSheet::Impl::PageContext* page;
  bool grid = false;  // a design view's light cell lines

  // Draws `rows` (sheet rows, in order) one under the other from y = 0, columns c1..c2 from
  // x = 0.
  void Rows(const QList<int>& rows, int c1, int c2) {
    const Content& c = d.c;
    if (rows.isEmpty() || c1 > c2) return;
    QHash<int, double> rowY;  // row -> top
    double y = 0;
    for (int r : rows) {
      rowY.insert(r, y);
      y += c.rows[size_t(r - 1)].height;
    }
    const double x0 = cache.colX[size_t(c1 - 1)];
    auto colRect = [&](int ca, int cb) {
      return std::pair(cache.colX[size_t(ca - 1)] - x0, cache.colX[size_t(cb)] - x0);
    };
    // The area a merge shows on this page: from its first to its last row present.
    auto mergeRect = [&](const rsheet::Merge& m, bool* headHere) {
      double top = -1, bottom = -1;
      for (int r = m.r1; r <= m.r2; ++r) {
        auto it = rowY.constFind(r);
        if (it == rowY.constEnd()) continue;
        if (top < 0) top = it.value();
        bottom = it.value() + c.rows[size_t(r - 1)].height;
      }
      *headHere = rowY.contains(m.r1);
      const auto [l, rr] = colRect(std::max(m.c1, 1), std::min(m.c2, c.ColCount()));
      return QRectF(l, top, rr - l, bottom - top);
    };

    // Cells covered by a merge are drawn with it.
    QHash<qint64, const rsheet::Merge*> covered;
    const auto [minRow, maxRow] = std::minmax_element(rows.begin(), rows.end());
    cache.MergesIn(*minRow, *maxRow, [&](const rsheet::Merge& m) {
      if (m.c2 < c1 || m.c1 > c2) return;
      for (int r = m.r1; r <= m.r2; ++r)
        if (rowY.contains(r))
          for (int col = m.c1; col <= m.c2; ++col) covered.insert(qint64(r) << 20 | col, &m);
    });

    // Every cell or merge to draw, once: backgrounds first, then contents, so that a text running
    // over its empty neighbours is not painted over by their backgrounds.
    struct Item {
      int r, col;
      QRectF rect;
      bool content;
      bool merged;
    };
    std::vector<Item> items;
    for (int r : rows) {
      const double top = rowY.value(r), h = c.rows[size_t(r - 1)].height;
      for (int col = c1; col <= c2; ++col) {
        const rsheet::Merge* m = covered.value(qint64(r) << 20 | col, nullptr);
        if (m) {
          // Drawn once, at the first of its cells on the page.
          const int firstRow = [&] {
            for (int rr = m->r1; rr <= m->r2; ++rr)
              if (rowY.contains(rr)) return rr;
            return m->r1;
          }();
          if (r != firstRow || col != std::max(m->c1, c1)) continue;
          bool headHere = false;
          const QRectF rect = mergeRect(*m, &headHere);
          items.push_back({m->r1, m->c1, rect, headHere, true});
          continue;
        }
        const auto [l, rr] = colRect(col, col);
        items.push_back({r, col, QRectF(l, top, rr - l, h), true, false});
      }
    }
    for (const Item& it : items) {
      const QRgb back = c.styles[c.rows[size_t(it.r - 1)].cells[size_t(it.col - 1)].style].back;
      if (back != 0) p.fillRect(it.rect, QColor::fromRgba(back));
    }
    auto empty = [&](int r, int col) {
      const rsheet::Cell& cell = c.rows[size_t(r - 1)].cells[size_t(col - 1)];
      return cell.text.isEmpty() && !(cell.extra && !cell.extra->image.isNull()) &&
             !covered.contains(qint64(r) << 20 | col);
    };
    for (const Item& it : items) {
      if (!it.content) continue;
      double left = 0, right = 0;
      if (!it.merged) {
        for (int col = it.col + 1; col <= c2 && empty(it.r, col); ++col) right += c.colWidths[size_t(col - 1)];
        for (int col = it.col - 1; col >= c1 && empty(it.r, col); --col) left += c.colWidths[size_t(col - 1)];
      }
      DrawContent(it.r, it.col, it.rect, left, right);
    }
    for (const RangePicture& pic : c.pictures) {
      bool headHere = false;
      rsheet::Merge block{pic.r1, pic.c1, pic.r2, pic.c2};
      if (pic.c2 < c1 || pic.c1 > c2) continue;
      const QRectF rect = mergeRect(block, &headHere);
      if (rect.height() > 0 && !pic.image.isNull()) {
        const QSizeF fit = QSizeF(pic.image.size()).scaled(rect.size(), Qt::KeepAspectRatio);
        p.drawImage(QRectF(rect.center() - QPointF(fit.width() / 2, fit.height() / 2), fit), pic.image);
      }
    }
    // Borders last, over the cells' backgrounds.
    for (int r : rows) {
      const double top = rowY.value(r), h = c.rows[size_t(r - 1)].height;
      for (int col = c1; col <= c2; ++col) {
        const rsheet::Merge* m = covered.value(qint64(r) << 20 | col, nullptr);
        const Style& s = c.styles[c.rows[size_t(r - 1)].cells[size_t(col - 1)].style];
        const auto [l, rr] = colRect(col, col);
        const QRectF cell(l, top, rr - l, h);
        if (grid) {
          p.setPen(QPen(QColor(0xd8, 0xd8, 0xd8), 0));
          if (!m || col == m->c2) p.drawLine(cell.topRight(), cell.bottomRight());
          if (!m || r == m->r2) p.drawLine(cell.bottomLeft(), cell.bottomRight());
        }
        for (int side = 0; side < 4; ++side) {
          const Edge& e = s.edges[side];
          if (e.style < 0) continue;
          if (m && ((side == 0 && r != m->r1) || (side == 2 && r != m->r2) || (side == 1 && col != m->c1) ||
                    (side == 3 && col != m->c2)))
            continue;
          p.setPen(QPen(QColor::fromRgba(e.color), rspPenWidth(e.style), rspPenStyle(e.style), Qt::SquareCap));
          switch (side) {
            case 0: p.drawLine(cell.topLeft(), cell.topRight()); break;
            case 1: p.drawLine(cell.topLeft(), cell.bottomLeft()); break;
            case 2: p.drawLine(cell.bottomLeft(), cell.bottomRight()); break;
            default: p.drawLine(cell.topRight(), cell.bottomRight()); break;
          }
        }
      }
    }
  }

  // A cell's picture and text. An unwrapped text may run over the empty cells beside it (`left`
  // and `right` wide), as in a spreadsheet: rightwards when it is aligned left, leftwards when
  // right, both ways when centred.
  void DrawContent(int r, int col, const QRectF& rect, double left, double right) {
    const rsheet::Cell& cell = d.c.rows[size_t(r - 1)].cells[size_t(col - 1)];
    const Style& s = d.c.styles[cell.style];
    if (cell.extra && !cell.extra->image.isNull()) {
      const QImage& image = cell.extra->image;
      if (cell.extra->pictureMode == 1) {
        p.save();
        p.setClipRect(rect);
        p.drawImage(QPointF(rect.center().x() - image.width() / 2.0, rect.center().y() - image.height() / 2.0),
                    image);
        p.restore();
      } else {
        p.drawImage(rect, image);
      }
    }
    if (cell.text.isEmpty()) return;
    const QString text = d.Shown(r, col, page);
    if (text.isEmpty()) return;
    int flags = 0;
    switch (s.hAlign) {
      case 1: flags |= Qt::AlignLeft; break;
      case 2: flags |= Qt::AlignHCenter; break;
      case 3: flags |= Qt::AlignRight; break;
      default: flags |= ReadNumber(text, nullptr) ? Qt::AlignRight : Qt::AlignLeft; break;
    }
    switch (s.vAlign) {
      case 1: flags |= Qt::AlignTop; break;
      case 3: flags |= Qt::AlignBottom; break;
      default: flags |= Qt::AlignVCenter; break;
    }
    QRectF box = rect;
    if (s.wrap) {
      flags |= Qt::TextWordWrap;
    } else if (flags & Qt::AlignLeft) {
      box.setRight(rect.right() + right);
    } else if (flags & Qt::AlignRight) {
      box.setLeft(rect.left() - left);
    } else {
      const double both = std::min(left, right);
      box.adjust(-both, 0, both, 0);
    }
    p.setFont(cache.Font(d.c, cell.style));
    p.setPen(QColor::fromRgba(s.color));
    p.drawText(box.adjusted(2, 1, -2, -1), flags, text);
  }
};

}  // namespace

int ReportSheet::PageCount() { return int(d->Paginate().size()); }

QList<SheetPage> ReportSheet::Pages() { return d->Paginate(); }

QString ReportSheet::PageCellText(int page, int row, int col) {
  if (!d->Valid(row, col)) return QString();
  const QList<SheetPage> pages = d->Paginate();
  if (page < 1 || page > pages.size()) return d->Shown(row, col, nullptr);
  const SheetPage& sp = pages[page - 1];
  const Impl::PageContext pc{page, int(pages.size()), sp.firstBodyRow, sp.lastBodyRow};
  return d->Shown(row, col, &pc);
}

namespace {

// Draws one page of `pages` into `target` on a painter: the paper scaled to the target's width.
void rspPaintPage(const ReportSheet::Impl& d, RspPaintCache& cache, QPainter* painter,
                  const QList<SheetPage>& pages, int page, const QRectF& target) {
  if (page < 1 || page > pages.size()) return;
  const SheetPage& sp = pages[page - 1];
  const QSizeF paper = rspPaperPx(d.c.page);
  const QRectF content = rspContentPx(d.c.page);
  const double toTarget = std::min(target.width() / paper.width(), target.height() / paper.height());
  const double fit = d.FitScale();
  ReportSheet::Impl::PageContext pc{page, int(pages.size()), sp.firstBodyRow, sp.lastBodyRow};
  const ReportSheet::Impl::PassScope pass(d, &pc);
  painter->save();
  painter->translate(target.topLeft());
  painter->scale(toTarget, toTarget);
  painter->translate(content.topLeft());
  painter->scale(fit, fit);
  painter->setRenderHint(QPainter::Antialiasing, false);
  RspPainter rp{d, cache, *painter, &pc};
  rp.Rows(sp.rows, 1, d.c.ColCount());
  painter->restore();
}

}  // namespace

void ReportSheet::PaintPage(QPainter* painter, int page, const QRectF& target) {
  if (!painter) return;
  RspPaintCache cache(d->c);
  rspPaintPage(*d, cache, painter, d->Paginate(), page, target);
}

void ReportSheet::PaintCells(QPainter* painter, int row1, int col1, int row2, int col2,
                             const QPointF& origin) {
  if (!painter || !d->Clamp(row1, col1, row2, col2)) return;
  RspPaintCache cache(d->c);
  QList<int> rows;
  for (int r = row1; r <= row2; ++r) rows << r;
  painter->save();
  painter->translate(origin);
  const Impl::PassScope pass(*d, nullptr);
  RspPainter rp{*d, cache, *painter, nullptr, d->designMode};
  rp.Rows(rows, col1, col2);
  painter->restore();
}

bool ReportSheet::Print(QPagedPaintDevice* device) {
  if (!device) return false;
  const SheetPageSetup& ps = d->c.page;
  if (auto* printer = dynamic_cast<QPrinter*>(device)) printer->setFullPage(true);
  device->setPageLayout(QPageLayout(QPageSize(ps.paper), ps.orientation, QMarginsF(0, 0, 0, 0)));
  const Impl::PagesScope kept(*d);
  const QList<SheetPage> pages = d->Paginate();
  QPainter painter;
  if (!painter.begin(device)) {
    d->lastError = QStringLiteral("无法开始打印");
    return false;
  }
  RspPaintCache cache(d->c);
  const QRectF target(0, 0, device->width(), device->height());
  for (int i = 1; i <= pages.size(); ++i) {
    if (i > 1 && !device->newPage()) {
      d->lastError = QStringLiteral("打印第%1页时出错").arg(i);
      painter.end();
      return false;
    }
    rspPaintPage(*d, cache, &painter, pages, i, target);
  }
  return painter.end();
}

bool ReportSheet::Print() {
  const QString name = d->printerName.isEmpty() ? QPrinterInfo::defaultPrinterName() : d->printerName;
  if (name.isEmpty()) {
    d->lastError = QStringLiteral("没有可用的打印机");
    return false;
  }
  QPrinter printer(QPrinter::HighResolution);
  printer.setPrinterName(name);
  if (!printer.isValid()) {
    d->lastError = QStringLiteral("打印机%1不可用").arg(name);
    return false;
  }
  return Print(&printer);
}

namespace {

// The written PDF gives back the characters drawn: glyphs its fonts share between an ideograph
// and a radical are renamed to the ideograph (see PdfTextMap.h), in an update appended to the
// file.
bool rspMendPdfText(const Content& c, const QString& pdf) {
  RspPaintCache cache(c);
  QList<QFont> fonts;
  for (size_t i = 0; i < c.styles.size(); ++i) fonts << cache.Font(c, quint16(i));
  const pdftextmap::SharedGlyphs shared(fonts);
  QByteArray update;
  {
    // The file is mapped, not read: a long report's PDF is not held in memory a second time.
    QFile f(pdf);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const qint64 size = f.size();
    uchar* bytes = size > 0 ? f.map(0, size) : nullptr;
    const QByteArray written = bytes ? QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), size) : f.readAll();
    update = pdftextmap::RenamePdfUpdate(written, [&shared](char32_t mapped) { return shared.Printed(mapped); });
  }
  if (update.isEmpty()) return true;
  QFile f(pdf);
  if (!f.open(QIODevice::Append)) return false;
  return f.write(update) == update.size() && f.flush();
}

}  // namespace

bool ReportSheet::ExportPdf(const QString& file) {
  // Written beside the target under a temporary name, then renamed: a failed run leaves any
  // earlier file as it was.
  qxfiles::TempBeside tmp(file);
  if (!tmp.Ok()) {
    d->lastError = tmp.Error();
    return false;
  }
  bool ok = false;
  {
    QPdfWriter writer(tmp.Path());
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("qxrecords"));
    writer.setTitle(QFileInfo(file).completeBaseName());
    ok = Print(&writer);
  }
  if (!ok) return false;
  if (!rspMendPdfText(d->c, tmp.Path())) {
    d->lastError = QStringLiteral("文件%1无法写入").arg(file);
    return false;
  }
  if (!tmp.Replace()) {
    d->lastError = tmp.Error();
    return false;
  }
  return true;
}
