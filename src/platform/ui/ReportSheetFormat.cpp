// ReportSheet: cell formats, the current cell and the selection, page settings, the pop-up
// menu.
#include <QColor>
#include <algorithm>

#include "platform/ui/ReportSheet.h"
#include "platform/ui/ReportSheetImpl.h"

using namespace rsheet;

// ---- formats -----------------------------------------------------------------------------------

void ReportSheet::SetNumberFormat(int row1, int col1, int row2, int col2, int kind, int decimals) {
  d->ChangeStyle(row1, col1, row2, col2, [&](Style& s) {
    // Kind 0 in a style stands for General, whatever value the constant has. NumberFormat turns it
    // back, and Shown leaves a cell's text unformatted when it finds 0.
    s.numKind = qint8(kind == SheetNumFormat::General ? 0 : kind);
    s.numDecimals = qint8(std::clamp(decimals, 0, 15));
  });
  emit Changed();
}

void ReportSheet::NumberFormat(int row, int col, int* kind, int* decimals) const {
  const Style& s = d->StyleOf(row, col);
  // Either pointer may be null when the caller wants only the other value.
  if (kind) *kind = s.numKind == 0 ? SheetNumFormat::General : s.numKind;
  if (decimals) *decimals = s.numDecimals;
}

void ReportSheet::SetAlignment(int row1, int col1, int row2, int col2, int align) {
  SetHAlign(row1, col1, row2, col2, align);
}

void ReportSheet::SetBorders(int row1, int col1, int row2, int col2, int lineStyle,
                             const QColor& color, int kind) {
  // When Clamp refuses the range, nothing is changed and Changed is not emitted.
  if (!d->Clamp(row1, col1, row2, col2)) return;
  // An invalid colour draws black. The -2 from ClearBorders is clamped to 0 here, but that edge
  // goes unused because `clear` selects `none` instead.
  const Edge edge{qint8(std::clamp(lineStyle, 0, 6)), (color.isValid() ? color : QColor(Qt::black)).rgba()};
  const Edge none;
  // For each cell, which of its four edges (top, left, bottom, right) the kind draws.
  auto edgesOf = [&](int r, int col, bool draw[4]) {
    // The kinds are decided by where the cell stands in the range. With Inner over rows 2 to 4,
    // row 2 draws its bottom edge, row 3 both top and bottom, row 4 its top, so an inside line is
    // set on both cells that share it. A one-cell range is on all four sides at once: Outer draws
    // every edge of it and Inner none.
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
      // Outer on a 3 by 3 range skips the middle cell here, and an unknown kind skips every cell,
      // so their styles are not touched.
      if (!(draw[0] || draw[1] || draw[2] || draw[3])) continue;
      // Styles are changed cell by cell because the edges differ within the range. Edges that are
      // not drawn keep what they had, so several calls can build up a frame.
      d->ChangeStyle(r, col, r, col, [&](Style& s) {
        for (int i = 0; i < 4; ++i)
          if (draw[i]) s.edges[i] = clear ? none : edge;
      });
    }
  // Emitted once after the loop, not for each cell.
  emit Changed();
}

void ReportSheet::ClearBorders(int row1, int col1, int row2, int col2, int kind) {
  SetBorders(row1, col1, row2, col2, -2, QColor(), kind);
}

int ReportSheet::BorderStyle(int row, int col, int side) const {
  // Sides are numbered as in SetBorders: 0 top, 1 left, 2 bottom, 3 right. A bad side or a cell
  // outside the sheet gives -1.
  if (side < 0 || side > 3 || !d->Valid(row, col)) return -1;
  return d->StyleOf(row, col).edges[side].style;
}

QColor ReportSheet::CellBorderColor(int row, int col, int side) const {
  if (side < 0 || side > 3 || !d->Valid(row, col)) return QColor(Qt::black);
  const Edge& e = d->StyleOf(row, col).edges[side];
  // A negative style means the edge has no line, so its stored colour is not used.
  return e.style < 0 ? QColor(Qt::black) : QColor::fromRgba(e.color);
}

void ReportSheet::SetTextColor(int row1, int col1, int row2, int col2, const QColor& color) {
  d->ChangeStyle(row1, col1, row2, col2, [&](Style& s) { s.color = color.rgba(); });
  emit Changed();
}

void ReportSheet::SetBackColor(int row1, int col1, int row2, int col2, const QColor& color) {
  // 0 stands for no fill, and BackColor gives it back as an invalid QColor. Fully transparent
  // black has the same value and so also reads back as no fill.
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
    // An empty name or a size of 0 or less leaves that property alone, which lets SetSelFontName
    // and SetSelFontSize each change one without the other. The default font is stored as an empty
    // name, and CellFontName puts the real name back.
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
  // Values outside 0 to 3 are pulled to the nearest end rather than refused.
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
  // Compared before the fields are overwritten. The selection shrinks to the one cell even when
  // the current cell stays the same; only the signal depends on the change.
  const bool changed = row != d->curRow || col != d->curCol;
  d->curRow = row;
  d->curCol = col;
  d->selR1 = d->selR2 = row;
  d->selC1 = d->selC2 = col;
  // Emitted last, so a slot that asks for the current cell or the selection already sees the new
  // one.
  if (changed) emit CurrentCellChanged(row, col);
}

void ReportSheet::Selection(int* row1, int* col1, int* row2, int* col2) const {
  if (row1) *row1 = d->selR1;
  if (col1) *col1 = d->selC1;
  if (row2) *row2 = d->selR2;
  if (col2) *col2 = d->selC2;
}

void ReportSheet::SetSelection(int row1, int col1, int row2, int col2) {
  // The corners may come in any order: (5, 3, 2, 1) selects rows 2 to 5 and columns 1 to 3, and
  // the current cell becomes row 2, column 1. CurrentCellChanged is not emitted from here.
  d->selR1 = std::min(row1, row2);
  d->selR2 = std::max(row1, row2);
  d->selC1 = std::min(col1, col2);
  d->selC2 = std::max(col1, col2);
  d->curRow = d->selR1;
  d->curCol = d->selC1;
}

// The Sel getters read the current cell alone, while the setters write the whole selection. With
// mixed formats selected, the getter therefore reports just the current cell's.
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
  // Merge takes both rows and then both columns; Unmerge takes the corners as row, column, row,
  // column.
  if (merge)
    Merge(d->selR1, d->selR2, d->selC1, d->selC2);
  else
    Unmerge(d->selR1, d->selC1, d->selR2, d->selC2);
}

void ReportSheet::ApplyRangeFunction(int row1, int col1, int row2, int col2, int kind) {
  // Kind 3, the sum, is the one kind handled; for others the sheet stays as it is.
  if (kind != 3 || !d->Clamp(row1, col1, row2, col2)) return;
  // The sum of each column goes under the range, growing the sheet when the range ends on its
  // last row.
  if (row2 == RowCount()) SetRowCount(row2 + 1);
  for (int col = col1; col <= col2; ++col) {
    const QString letters = [&] {
      QString s;
      // Column letters have no zero digit, hence the n - 1. For column 28, 27 % 26 = 1 gives B,
      // then 27 / 26 = 1 gives A in front: "AB". Column 26 gives Z and stops, as 25 / 26 is 0.
      for (int n = col; n > 0; n = (n - 1) / 26) s.prepend(QChar(u'A' + (n - 1) % 26));
      return s;
    }();
    // For column 2 and rows 2 to 5 this puts "=Sum(B2:B5)" into B6.
    SetFormula(row2 + 1, col, QStringLiteral("=Sum(%1%2:%1%3)").arg(letters).arg(row1).arg(row2));
  }
}

void ReportSheet::Redraw() { emit Changed(); }

// ---- pagination settings -----------------------------------------------------------------------

int ReportSheet::FixedHeaderRows() const { return d->c.fixedHeaderRows; }

bool ReportSheet::SetFixedHeaderRows(int n) {
  // A header may cover the whole sheet, but not more. A refusal leaves the old setting in place
  // and emits nothing.
  if (n < 0 || n > RowCount()) return false;
  // Rows under a page's header start a new page part: a merge may not cross that line.
  if (n > 0)
    for (const rsheet::Merge& m : d->c.merges)
      if (m.r1 <= n && m.r2 > n) return false;
  // No merge crosses the line here: with rows 2 to 4 merged, 3 was refused above, while 1 and 4
  // pass.
  d->c.fixedHeaderRows = n;
  d->modified = true;
  emit Changed();
  return true;
}

qint16 ReportSheet::RowsPerPage() const { return d->c.rowsPerPage; }
void ReportSheet::SetRowsPerPage(qint16 rows) {
  // A negative count is stored as 0. Unlike SetFixedHeaderRows, this setter and the two footer
  // ones do not emit Changed; Redraw does so on request.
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
      // The first item with exactly this caption goes, case included; later ones with the same
      // caption stay. Returning at once also means the loop never runs on over the shortened list.
      d->popup.removeAt(i);
      return;
    }
}

QList<SheetPopupItem> ReportSheet::PopupItems() const { return d->popup; }
