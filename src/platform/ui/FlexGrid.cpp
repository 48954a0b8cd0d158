// FlexGrid: properties and operations on the model; the views are FlexGridView.cpp.
#include "platform/ui/FlexGrid.h"

#include "common/Twips.h"
#include "common/VbErrors.h"

#include <QGuiApplication>
#include <QIcon>
#include <QMetaObject>
#include <QPalette>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cmath>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/ui/FlexGridModel.h"
#include "platform/ui/FlexGridView.h"

namespace flexgrid_detail {

// A colour as the control keeps it: a 32-bit Windows colour value, whatever integer type the
// caller (or a database field) used.
int NormalizeColor(const QVariant& v) {
  bool ok = false;
  const qlonglong n = v.toLongLong(&ok);
  // Cutting to 32 bits lets an unsigned colour arrive as a positive 64-bit number: 2147483663
  // (0x8000000F) ends as the int -2147483633, which holds the same bits for ToQColor to read.
  if (ok) return static_cast<int>(static_cast<quint32>(n));
  // Reached when the value does not convert to an integer, such as the text "12.6"; the number Val
  // reads from it is rounded.
  return static_cast<int>(static_cast<quint32>(qRound64(vb::Val(v))));
}

// Strings pass through untouched; other types take the VB conversion, so a number compares with
// cell text in the form CStr gives it.
QString VariantText(const QVariant& v) {
  if (v.typeId() == QMetaType::QString) return v.toString();
  return vb::CStr(v);
}

// Without fullMatch, b may stand anywhere inside a: with case ignored, "total" is found in
// "Subtotal". An empty b is then found in every text, while with fullMatch it equals empty text
// only.
bool TextEquals(const QString& a, const QString& b, bool caseSensitive, bool fullMatch) {
  const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
  if (fullMatch) return a.compare(b, cs) == 0;
  return a.contains(b, cs);
}

}  // namespace flexgrid_detail

namespace fgd = flexgrid_detail;

// ---- FlexNode ----------------------------------------------------------------------------

FlexNode::FlexNode(FlexGrid* grid, quint64 id, int row) : grid_(grid), id_(id), hint_(row) {}

// Two handles are the same node when grid and row id agree. hint_ is left out because it only
// remembers where the row was last seen and may differ between copies.
bool FlexNode::operator==(const FlexNode& o) const {
  return grid_.data() == o.grid_.data() && id_ == o.id_;
}

bool FlexNode::IsNull() const { return grid_.isNull() || id_ == 0; }

// A node holds its row's id, not its number, so it keeps its row when others are inserted or
// removed above. rowOfId gets the last known row as a hint, and the row found becomes the next
// hint. A null node, or one whose row is gone, raises the error.
int FlexNode::checkedRow() const {
  if (IsNull()) RaiseError(VbErr::ObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
  const int r = grid_->model_->rowOfId(id_, hint_);
  if (r < 0) RaiseError(VbErr::ObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
  hint_ = r;
  return r;
}

// Unlike checkedRow(), a node whose row has been removed gives a negative row here instead of an
// error, so a caller can test whether the node still exists. A null node raises all the same.
int FlexNode::Row() const {
  if (IsNull()) RaiseError(VbErr::ObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
  const int r = grid_->model_->rowOfId(id_, hint_);
  if (r >= 0) hint_ = r;
  return r;
}

// Every member takes checkedRow() first: on a null node it raises 91 before the grid is touched.
int FlexNode::Level() const {
  const int r = checkedRow();
  return grid_->model_->row(r).level;
}

// Walks from the first child along its next siblings until there is none, so grandchildren are not
// counted.
int FlexNode::Children() const {
  const int r = checkedRow();
  int n = 0;
  for (int c = grid_->relatedNodeRow(r, flexNTFirstChild); c >= 0; c = grid_->relatedNodeRow(c, flexNTNextSibling)) ++n;
  return n;
}

// Every state other than flexOutlineCollapsed answers true, not just flexOutlineExpanded.
bool FlexNode::Expanded() const {
  const int r = checkedRow();
  return grid_->model_->row(r).collapsed != flexOutlineCollapsed;
}

// Goes through SetIsCollapsed, which neither moves the current row out of the closed subtree nor
// emits AfterCollapse, as ToggleCollapsed does.
void FlexNode::SetExpanded(bool expanded) {
  const int r = checkedRow();
  grid_->SetIsCollapsed(r, expanded ? flexOutlineExpanded : flexOutlineCollapsed);
}

// A node's text is the cell of its row in the outline column. In a grid without columns it reads
// as empty, and SetText then does nothing, where TextMatrix alone would raise.
QString FlexNode::Text() const {
  const int r = checkedRow();
  const int c = grid_->OutlineCol();
  return c >= 0 && c < grid_->Cols() ? grid_->TextMatrix(r, c) : QString();
}

void FlexNode::SetText(const QString& text) {
  const int r = checkedRow();
  const int c = grid_->OutlineCol();
  if (c >= 0 && c < grid_->Cols()) grid_->SetTextMatrix(r, c, text);
}

QVariant FlexNode::Data() const {
  const int r = checkedRow();
  return grid_->RowData(r);
}

void FlexNode::SetData(const QVariant& data) {
  const int r = checkedRow();
  grid_->SetRowData(r, data);
}

FlexNode FlexNode::GetNode(int relation) const {
  const int r = checkedRow();
  if (relation < flexNTRoot || relation > flexNTPreviousSibling)
    RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"));
  // A relation with no node behind it gives row -1, which nodeForRow turns into a null node.
  // Callers test IsNull(); the error above is for relation numbers out of range.
  return grid_->nodeForRow(grid_->relatedNodeRow(r, relation));
}

FlexNode FlexNode::AddNode(int relation, const QString& text, const QVariant& data) const {
  const int r = checkedRow();
  // The range starts later than in GetNode: a root or parent can be asked for, but addNodeRow has
  // no insert position for them.
  if (relation < flexNTFirstChild || relation > flexNTPreviousSibling)
    RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"));
  const int at = grid_->addNodeRow(r, relation, text, data);
  return grid_->nodeForRow(at);
}

bool FlexNode::Move(int moveTo) {
  const int r = checkedRow();
  return grid_->moveNode(r, moveTo);
}

// Removes the node with its whole subtree, rows r up to but not including end. The edit is settled
// while the old row numbers still hold. With r 3 and end 7, an edit in row 5 is cancelled and one
// in row 9 goes on as row 5.
void FlexNode::RemoveNode() {
  const int r = checkedRow();
  const int end = grid_->nodeEnd(r);
  FlexGrid* g = grid_.data();
  if (g->editing_ && g->editRow_ >= r && g->editRow_ < end) g->FinishEditing(true);
  // an edit below the subtree goes on in its own row, which moves up
  if (g->editing_ && g->editRow_ >= end) g->editRow_ -= end - r;
  g->model_->removeRows(r, end - r);
  g->clampCurrentAfterShape();
  g->scheduleRefresh();
}

// ---- construction ------------------------------------------------------------------------

FlexGrid::FlexGrid(QWidget* parent) : QWidget(parent), model_(std::make_unique<FlexGridModel>()) {
  model_->setColCount(10);
  model_->setRowCount(50);
  // The model keeps heights in twips while font metrics are in pixels, hence the conversion. The
  // six pixels are room around the text.
  model_->defaultRowHeight = PixelsToTwips(fontMetrics().height() + 6);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The views are made when the grid is first shown: a window's grids on pages the user never
  // opens cost no views. Until then the grid grows in a layout as its view would.
  layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding));
}

// Makes the views once; later calls return at once. It runs when a visible grid first has some
// size (showEvent, resizeEvent) or when View() is asked for.
void FlexGrid::makeViews() {
  if (views_) return;
  views_ = new FlexGridViews(this);
  QTableView* view = views_->main();
  // Item 0 is the spacer the constructor added. takeAt hands over its ownership, so it is deleted
  // here before the view takes its place.
  delete layout()->takeAt(0);
  layout()->addWidget(view);
  // The view takes the grid's own place in the tab order, as if it had been made with the grid.
  const Qt::FocusPolicy own = focusPolicy();
  // setTabOrder passes over widgets that cannot take the focus, so the grid gets a focus policy
  // for the length of that call and then its own back.
  setFocusPolicy(Qt::StrongFocus);
  QWidget::setTabOrder(this, view);
  setFocusPolicy(own);
  // Read before setFocusProxy, because from then on hasFocus() answers for the view. A grid that
  // had the focus hands it on at the end.
  const bool hadFocus = hasFocus();
  setFocusProxy(view);
  // A widget added to the layout of a visible parent would be shown and placed only later. Doing
  // both here gives the view its real size before the caller goes on to refresh it.
  if (isVisible()) {
    view->setGeometry(contentsRect());
    view->show();
  }
  if (hadFocus) view->setFocus();
}

// Before the views exist the grid asks for the size they would ask for, so that making them later
// does not shift the layout around it.
QSize FlexGrid::sizeHint() const {
  return views_ ? QWidget::sizeHint() : FlexGridViews::UnmadeViewHints(this).hint;
}

QSize FlexGrid::minimumSizeHint() const {
  return views_ ? QWidget::minimumSizeHint() : FlexGridViews::UnmadeViewHints(this).minimum;
}

FlexGrid::~FlexGrid() {
  // The views read the model and this grid while they go (a focused view repaints on losing
  // the focus): take them down first, while both are whole.
  delete views_;
  views_ = nullptr;
}

// Asking for the view makes it, even in a grid that was never shown; the const_cast is there
// because making it late changes the grid. From then on the geometry methods ask the views as well
// as the model.
QTableView* FlexGrid::View() const {
  const_cast<FlexGrid*>(this)->makeViews();
  return views_->main();
}

int FlexGrid::TwipsToPixels(int t) { return twips::ToPixels(t); }
int FlexGrid::PixelsToTwips(int pixels) { return twips::FromPixels(pixels); }

// With the top bit set the value names a Windows system colour by its low byte. It is looked up in
// the application's palette at each call, so it follows a palette change. Codes without a case
// give the window colour.
QColor FlexGrid::ToQColor(int vbColor) {
  const quint32 v = static_cast<quint32>(vbColor);
  if (v & 0x80000000u) {
    const QPalette pal = QGuiApplication::palette();
    switch (v & 0xFFu) {
      case 0x05: return pal.color(QPalette::Base);
      case 0x06: return pal.color(QPalette::WindowText);  // window frame
      case 0x08: return pal.color(QPalette::Text);
      case 0x0C: return pal.color(QPalette::Mid);
      case 0x0D: return pal.color(QPalette::Highlight);
      case 0x0E: return pal.color(QPalette::HighlightedText);
      case 0x0F: return pal.color(QPalette::Button);
      case 0x10: return pal.color(QPalette::Dark);
      case 0x11: return pal.color(QPalette::Disabled, QPalette::Text);
      case 0x12: return pal.color(QPalette::ButtonText);
      case 0x14: return pal.color(QPalette::Light);
      case 0x15: return pal.color(QPalette::Shadow);
      case 0x16: return pal.color(QPalette::Midlight);
      case 0x17: return pal.color(QPalette::ToolTipText);
      case 0x18: return pal.color(QPalette::ToolTipBase);
      default: return pal.color(QPalette::Window);
    }
  }
  // Red is in the lowest byte, the reverse of the usual RRGGBB order: 255 is pure red and 16711680
  // (0xFF0000) is pure blue.
  return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// The reverse of ToQColor for plain colours: red 10, green 20, blue 30 gives 10 + 5120 + 1966080 =
// 1971210. Alpha is dropped, and a system colour that went through ToQColor comes back as a plain
// one.
int FlexGrid::FromQColor(const QColor& color) {
  return color.red() + 256 * color.green() + 65536 * color.blue();
}

// ---- checks ------------------------------------------------------------------------------

void FlexGrid::checkRow(int row) const {
  // Row -1, which means no current row, is refused here too; SetRow and SetRowSel accept it and
  // make their own test.
  if (row < 0 || row >= model_->rows()) RaiseError(VbErr::BadIndex, QStringLiteral("Invalid Row value"));
}

void FlexGrid::checkCol(int col) const {
  if (col < 0 || col >= model_->cols()) RaiseError(VbErr::BadIndex, QStringLiteral("Invalid Col value"));
}

void FlexGrid::checkCell(int row, int col) const {
  checkRow(row);
  checkCol(col);
}

// ---- shape -------------------------------------------------------------------------------

int FlexGrid::Rows() const { return model_->rows(); }

// A negative count is taken as 0. An edit in a row about to go is cancelled while that row still
// exists. The current cell is clamped last, because that step reads both the new row count and the
// new fixed count.
void FlexGrid::SetRows(int rows) {
  rows = std::max(0, rows);
  if (editing_ && editRow_ >= rows) FinishEditing(true);
  model_->setRowCount(rows);
  if (model_->fixedRows > rows) model_->fixedRows = rows;
  clampCurrentAfterShape();
  scheduleRefresh();
}

int FlexGrid::Cols() const { return model_->cols(); }

void FlexGrid::SetCols(int cols) {
  cols = std::max(0, cols);
  if (editing_ && editCol_ >= cols) FinishEditing(true);
  model_->setColCount(cols);
  if (model_->fixedCols > cols) model_->fixedCols = cols;
  // The fixed columns are cut first because the frozen ones get what those leave. Going from 2
  // fixed and 3 frozen down to 4 columns leaves 2 fixed and 2 frozen.
  if (model_->fixedCols + model_->frozenCols > cols) model_->frozenCols = std::max(0, cols - model_->fixedCols);
  if (model_->outlineCol >= cols) model_->outlineCol = 0;
  clampCurrentAfterShape();
  scheduleRefresh();
}

int FlexGrid::FixedRows() const { return model_->fixedRows; }

// Asking for more fixed rows than there are rows makes the grid grow instead of failing: 3 fixed
// rows in a grid of one row give three rows, all of them fixed.
void FlexGrid::SetFixedRows(int rows) {
  rows = std::max(0, rows);
  if (rows > model_->rows()) model_->setRowCount(rows);
  model_->fixedRows = rows;
  model_->touchStructure();
  clampCurrentAfterShape();
  scheduleRefresh();
}

int FlexGrid::FixedCols() const { return model_->fixedCols; }

void FlexGrid::SetFixedCols(int cols) {
  cols = std::max(0, cols);
  if (cols > model_->cols()) model_->setColCount(cols);
  model_->fixedCols = cols;
  if (model_->fixedCols + model_->frozenCols > model_->cols())
    model_->frozenCols = std::max(0, model_->cols() - model_->fixedCols);
  model_->touchStructure();
  clampCurrentAfterShape();
  scheduleRefresh();
}

int FlexGrid::FrozenCols() const { return model_->frozenCols; }

// Frozen columns are counted after the fixed ones, and too many are cut rather than refused: with
// 5 columns, 2 of them fixed, asking for 9 freezes 3.
void FlexGrid::SetFrozenCols(int cols) {
  model_->frozenCols = std::clamp(cols, 0, std::max(0, model_->cols() - model_->fixedCols));
  model_->touchStructure();
  scheduleRefresh();
}

// ---- cells -------------------------------------------------------------------------------

QString FlexGrid::TextMatrix(int row, int col) const {
  checkCell(row, col);
  return model_->text(row, col);
}

// A QStringView owns no text. Use it at once and do not keep it across a change to the grid;
// TextMatrix gives a QString that can be kept.
QStringView FlexGrid::TextView(int row, int col) const {
  checkCell(row, col);
  return model_->textView(row, col);
}

void FlexGrid::SetTextMatrix(int row, int col, const QString& text) {
  checkCell(row, col);
  model_->setText(row, col, text);
  scheduleRefresh();
}

// Reads a cell as a number by trying, in this order: empty text, True and False (-1 and 0 as in
// VB), a number once its commas are removed, a date, and last whatever Val makes of it. "1,234.50"
// gives 1234.5.
double FlexGrid::ValueMatrix(int row, int col) const {
  checkCell(row, col);
  const QString t = model_->text(row, col).trimmed();
  if (t.isEmpty()) return 0;
  if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return -1;
  if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return 0;
  QString plain = t;
  plain.remove(QLatin1Char(','));
  // The numeric test comes before the date test because a negative number such as "-5" contains a
  // dash too.
  if (vb::IsNumeric(QVariant(plain))) return vb::Val(plain);
  // Only text with a date or time separator is tried as a date. The result is the OLE day number,
  // in which 1900-01-01 is 2, so dates can be compared and subtracted as numbers.
  if ((t.contains(QLatin1Char('-')) || t.contains(QLatin1Char('/')) || t.contains(QLatin1Char(':'))) &&
      vb::IsDate(QVariant(t)))
    return vb::ToOleDate(vb::CDate(QVariant(t)));
  return vb::Val(plain);
}

QString FlexGrid::Text() const {
  if (row_ < 0 || col_ < 0) return QString();
  return TextMatrix(row_, col_);
}

// With no current cell this raises, because checkCell refuses -1, while reading Text() then gives
// an empty string.
void FlexGrid::SetText(const QString& text) {
  checkCell(row_, col_);
  SetTextMatrix(row_, col_, text);
}

// Reads one setting of a cell. The cell's own attribute wins when its Has bit is set; otherwise
// the column's or the grid's default answers, with separate defaults for fixed cells. Only
// flexcpText reads a range; the other settings look at row1 and col1 alone.
QVariant FlexGrid::Cell(int setting, int row1, int col1, int row2, int col2) const {
  checkCell(row1, col1);
  const FlexGridModel& m = *model_;
  // Either end is enough to ask for a range, and its corners may come in any order. Cells are
  // joined by tabs and rows by a carriage return, with none at the end, which is the form SetClip
  // takes apart again.
  if (setting == flexcpText && (row2 >= 0 || col2 >= 0)) {
    if (row2 < 0) row2 = row1;
    if (col2 < 0) col2 = col1;
    checkCell(row2, col2);
    const int ra = std::min(row1, row2), rb = std::max(row1, row2);
    const int ca = std::min(col1, col2), cb = std::max(col1, col2);
    QString out;
    for (int r = ra; r <= rb; ++r) {
      if (r > ra) out += QLatin1Char('\r');
      for (int c = ca; c <= cb; ++c) {
        if (c > ca) out += QLatin1Char('\t');
        out += m.text(r, c);
      }
    }
    return out;
  }
  // This may be null for a cell with no attributes of its own, so each case below tests the
  // pointer before the Has bit.
  const FlexCellAttr* a = m.attr(row1, col1);
  const bool fixed = m.isFixedCell(row1, col1);
  switch (setting) {
    case flexcpText:
      return m.text(row1, col1);
    case flexcpAlignment:
      if (a && (a->has & FlexCellAttr::HasAlign)) return a->align;
      return fixed ? FixedAlignment(col1) : m.col(col1).align;
    case flexcpPicture:
      return a && (a->has & FlexCellAttr::HasPicture) ? a->picture : QVariant();
    case flexcpPictureAlignment:
      return a && (a->has & FlexCellAttr::HasPictureAlign) ? a->pictureAlign : 0;
    case flexcpChecked:
      // 0 means the cell has no check box, 1 is checked and 2 unchecked. Check boxes belong to
      // boolean columns outside the fixed rows and columns.
      if (fixed || m.col(col1).dataType != flexDTBoolean) return 0;
      return m.isChecked(row1, col1) ? 1 : 2;
    case flexcpBackColor:
      if (a && (a->has & FlexCellAttr::HasBack)) return a->back;
      return fixed ? m.backColorFixed : m.backColor;
    case flexcpForeColor:
      if (a && (a->has & FlexCellAttr::HasFore)) return a->fore;
      return fixed ? m.foreColorFixed : m.foreColor;
    case flexcpFontBold:
      return a && (a->has & FlexCellAttr::HasBold) ? a->bold : false;
    case flexcpFontUnderline:
      return a && (a->has & FlexCellAttr::HasUnderline) ? a->underline : false;
    case flexcpValue:
      return ValueMatrix(row1, col1);
    case flexcpTextDisplay:
      if (!fixed && m.col(col1).dataType == flexDTBoolean) return m.text(row1, col1);
      return m.displayText(row1, col1);
    case flexcpData:
      return a && (a->has & FlexCellAttr::HasData) ? a->data : QVariant();
    case flexcpLeft:
      return ColPos(col1);
    case flexcpTop:
      return RowPos(row1);
    case flexcpWidth:
      return ColWidth(col1);
    case flexcpHeight:
      return RowHeight(row1);
    default:
      RaiseError(VbErr::InvalidPropertyValue, QStringLiteral("Invalid property value"));
  }
}

void FlexGrid::SetCell(int setting, int row, int col, const QVariant& value) {
  SetCell(setting, row, col, row, col, value);
}

// Writes one setting to every cell of the range, whose corners may come in any order. Storing an
// attribute's value is not enough: its Has bit must be set as well, or Cell() goes on answering
// with the default.
void FlexGrid::SetCell(int setting, int row1, int col1, int row2, int col2, const QVariant& value) {
  if (row2 < 0) row2 = row1;
  if (col2 < 0) col2 = col1;
  checkCell(row1, col1);
  checkCell(row2, col2);
  const int ra = std::min(row1, row2), rb = std::max(row1, row2);
  const int ca = std::min(col1, col2), cb = std::max(col1, col2);
  FlexGridModel& m = *model_;
  auto each = [&](auto&& f) {
    for (int r = ra; r <= rb; ++r)
      for (int c = ca; c <= cb; ++c) f(r, c);
  };
  switch (setting) {
    case flexcpText: {
      const QString t = fgd::VariantText(value);
      each([&](int r, int c) { m.setText(r, c, t); });
      break;
    }
    case flexcpAlignment: {
      const int a = value.toInt();
      each([&](int r, int c) {
        FlexCellAttr& at = m.attrFor(r, c);
        at.align = a;
        at.has |= FlexCellAttr::HasAlign;
      });
      break;
    }
    case flexcpPictureAlignment:
      each([&](int r, int c) {
        FlexCellAttr& at = m.attrFor(r, c);
        at.pictureAlign = value.toInt();
        at.has |= FlexCellAttr::HasPictureAlign;
      });
      break;
    case flexcpPicture: {
      // An empty picture takes the attribute away instead of storing an empty value, so the cell
      // counts as having no picture again.
      const bool clear = !value.isValid() || value.isNull();
      each([&](int r, int c) {
        if (clear) {
          m.clearAttr(r, c, FlexCellAttr::HasPicture);
        } else {
          FlexCellAttr& at = m.attrFor(r, c);
          at.picture = value;
          at.has |= FlexCellAttr::HasPicture;
        }
      });
      break;
    }
    case flexcpChecked: {
      const int state = value.toInt();
      // The check state is kept as the cell's text. 0 leaves that text alone, 1 writes True and
      // any other number writes False.
      if (state == 0) break;
      const QString t = state == 1 ? QStringLiteral("True") : QStringLiteral("False");
      each([&](int r, int c) { m.setText(r, c, t); });
      break;
    }
    case flexcpBackColor:
    case flexcpForeColor: {
      // Converted once, before the loop, so every cell of the range gets the same 32-bit value
      // whatever type the caller passed.
      const int color = fgd::NormalizeColor(value);
      const bool back = setting == flexcpBackColor;
      each([&](int r, int c) {
        FlexCellAttr& at = m.attrFor(r, c);
        (back ? at.back : at.fore) = color;
        at.has |= back ? FlexCellAttr::HasBack : FlexCellAttr::HasFore;
      });
      break;
    }
    case flexcpFontBold:
    case flexcpFontUnderline: {
      const bool on = vb::CBool(value);
      const bool bold = setting == flexcpFontBold;
      each([&](int r, int c) {
        FlexCellAttr& at = m.attrFor(r, c);
        (bold ? at.bold : at.underline) = on;
        at.has |= bold ? FlexCellAttr::HasBold : FlexCellAttr::HasUnderline;
      });
      break;
    }
    case flexcpData: {
      // Only an invalid QVariant clears the data. A null that has a type is still valid and is
      // stored, unlike for pictures, where a null clears as well.
      const bool clear = !value.isValid();
      each([&](int r, int c) {
        if (clear) {
          m.clearAttr(r, c, FlexCellAttr::HasData);
        } else {
          FlexCellAttr& at = m.attrFor(r, c);
          at.data = value;
          at.has |= FlexCellAttr::HasData;
        }
      });
      break;
    }
    // These are worked out from the text and the layout, so Cell() can read them but there is
    // nothing to store.
    case flexcpValue:
    case flexcpTextDisplay:
    case flexcpLeft:
    case flexcpTop:
    case flexcpWidth:
    case flexcpHeight:
      RaiseError(VbErr::PropertyReadOnly, QStringLiteral("Property is read-only"));
    default:
      RaiseError(VbErr::InvalidPropertyValue, QStringLiteral("Invalid property value"));
  }
  m.touch();
  scheduleRefresh();
}

QString FlexGrid::Clip() const {
  if (row_ < 0 || col_ < 0 || rowSel_ < 0 || colSel_ < 0) return QString();
  return Cell(flexcpText, row_, col_, rowSel_, colSel_).toString();
}

// Fills the selection from its top left corner. Text beyond the selection is dropped, and selected
// cells the text does not reach keep their content: three lines over two selected rows write two.
// The cells are written directly, so no edit signals are emitted.
void FlexGrid::SetClip(const QString& text) {
  if (row_ < 0 || col_ < 0 || rowSel_ < 0 || colSel_ < 0) return;
  const int ra = std::min(row_, rowSel_), rb = std::max(row_, rowSel_);
  const int ca = std::min(col_, colSel_), cb = std::max(col_, colSel_);
  QString t = text;
  // The three kinds of line end become one. The pair must be replaced first, or its line feed
  // would turn into a second carriage return and add an empty line.
  t.replace(QLatin1String("\r\n"), QLatin1String("\r"));
  t.replace(QLatin1Char('\n'), QLatin1Char('\r'));
  const QStringList lines = t.split(QLatin1Char('\r'));
  for (int i = 0; i < lines.size() && ra + i <= rb; ++i) {
    const QStringList cells = lines.at(i).split(QLatin1Char('\t'));
    for (int j = 0; j < cells.size() && ca + j <= cb; ++j) model_->setText(ra + i, ca + j, cells.at(j));
  }
  scheduleRefresh();
}

// First the range is chosen, then what is cleared in it. Any other value of where means the whole
// grid, fixed cells included. Only cell text and cell attributes go: the shape, the column
// settings and RowData stay. With no current cell, clearing the selection does nothing.
void FlexGrid::Clear(int where, int what) {
  int ra = 0, rb = Rows() - 1, ca = 0, cb = Cols() - 1;
  if (where == flexClearScrollable) {
    ra = FixedRows();
    ca = FixedCols();
  } else if (where == flexClearSelection) {
    if (row_ < 0 || col_ < 0 || rowSel_ < 0 || colSel_ < 0) return;
    ra = std::min(row_, rowSel_);
    rb = std::max(row_, rowSel_);
    ca = std::min(col_, colSel_);
    cb = std::max(col_, colSel_);
  }
  const quint16 formatting = FlexCellAttr::HasBack | FlexCellAttr::HasFore | FlexCellAttr::HasBold |
                             FlexCellAttr::HasUnderline | FlexCellAttr::HasAlign | FlexCellAttr::HasPicture;
  for (int r = ra; r <= rb; ++r) {
    for (int c = ca; c <= cb; ++c) {
      if (what == flexClearEverything || what == flexClearText) model_->setText(r, c, QString());
      if (what == flexClearEverything || what == flexClearFormatting) model_->clearAttr(r, c, formatting);
      if (what == flexClearEverything || what == flexClearData) model_->clearAttr(r, c, FlexCellAttr::HasData);
    }
  }
  model_->touch();
  scheduleRefresh();
}

// ---- bulk --------------------------------------------------------------------------------

void FlexGrid::ReserveRows(int rows) { model_->reserveRows(rows); }

// The rows go into the model in one call with one clamp and one refresh request, where AddItem
// does all of that for each row.
void FlexGrid::AddRows(const QList<QStringList>& rows) {
  model_->appendRows(rows);
  clampCurrentAfterShape();
  scheduleRefresh();
}

// The rows are handed over by move, so the caller must not count on its vector's content
// afterwards.
void FlexGrid::AddPackedRows(std::vector<FlexRowTexts>&& rows) {
  model_->appendRows(std::move(rows));
  clampCurrentAfterShape();
  scheduleRefresh();
}

void FlexGrid::SetRowTexts(int row, const QStringList& texts, int firstCol) {
  checkRow(row);
  checkCol(firstCol);
  model_->setRowTexts(row, texts, firstCol);
  scheduleRefresh();
}

QStringList FlexGrid::RowTexts(int row) const {
  checkRow(row);
  return model_->rowTexts(row);
}

// ---- columns -----------------------------------------------------------------------------

QString FlexGrid::ColKey(int col) const {
  checkCol(col);
  return model_->col(col).key;
}

void FlexGrid::SetColKey(int col, const QString& key) {
  checkCol(col);
  model_->col(col).key = key;
  // This moves the version that ColIndex compares with. Without it a search would go on using the
  // index built from the old keys.
  model_->colKeysChanged();
}

// Grids are searched by key for every cell a line writes: the keys are indexed once per layout.
int FlexGrid::ColIndex(const QString& key) const {
  if (key.isEmpty()) return -1;
  // The index is rebuilt at the first search after the key version has changed, so setting twenty
  // keys in a row costs one rebuild, not twenty.
  if (colIndexVersion_ != model_->colKeysVersion()) {
    colIndex_.clear();
    for (int c = 0; c < model_->cols(); ++c)
      if (const QString& k = model_->col(c).key; !k.isEmpty()) {
        const QString folded = k.toCaseFolded();
        // Keys are compared without regard to case and the leftmost column wins: with "Qty" in
        // column 2 and "QTY" in column 5, both spellings answer 2.
        if (!colIndex_.contains(folded)) colIndex_.insert(folded, c);
      }
    colIndexVersion_ = model_->colKeysVersion();
  }
  return colIndex_.value(key.toCaseFolded(), -1);
}

quint64 FlexGrid::ColKeysVersion() const { return model_->colKeysVersion(); }

// A negative stored width means the column follows the default; 0 is a width of its own. The
// answer is in twips and does not depend on whether the column is hidden.
int FlexGrid::ColWidth(int col) const {
  checkCol(col);
  const int w = model_->col(col).width;
  return w >= 0 ? w : model_->defaultColWidth;
}

// Every negative value is stored as -1, which puts the column back to following the default width,
// later changes of it included.
void FlexGrid::SetColWidth(int col, int twips) {
  checkCol(col);
  model_->col(col).width = twips < 0 ? -1 : twips;
  model_->touchLayout();
  scheduleRefresh();
}

bool FlexGrid::ColHidden(int col) const {
  checkCol(col);
  return model_->col(col).hidden;
}

void FlexGrid::SetColHidden(int col, bool hidden) {
  checkCol(col);
  model_->col(col).hidden = hidden;
  model_->touchLayout();
  scheduleRefresh();
}

int FlexGrid::ColDataType(int col) const {
  checkCol(col);
  return model_->col(col).dataType;
}

void FlexGrid::SetColDataType(int col, int type) {
  checkCol(col);
  model_->col(col).dataType = type;
  model_->touch();
  scheduleRefresh();
}

QString FlexGrid::ColFormat(int col) const {
  checkCol(col);
  return model_->col(col).format;
}

void FlexGrid::SetColFormat(int col, const QString& format) {
  checkCol(col);
  model_->col(col).format = format;
  model_->touch();
  scheduleRefresh();
}

int FlexGrid::ColAlignment(int col) const {
  checkCol(col);
  return model_->col(col).align;
}

void FlexGrid::SetColAlignment(int col, int alignment) {
  checkCol(col);
  model_->col(col).align = alignment;
  model_->touch();
  scheduleRefresh();
}

// A negative fixedAlign means none was set, and the fixed cells then follow the column's own
// alignment.
int FlexGrid::FixedAlignment(int col) const {
  checkCol(col);
  const FlexColRec& c = model_->col(col);
  return c.fixedAlign >= 0 ? c.fixedAlign : c.align;
}

void FlexGrid::SetFixedAlignment(int col, int alignment) {
  checkCol(col);
  model_->col(col).fixedAlign = alignment;
  model_->touch();
  scheduleRefresh();
}

QString FlexGrid::ColComboList(int col) const {
  checkCol(col);
  return model_->col(col).comboList;
}

void FlexGrid::SetColComboList(int col, const QString& list) {
  checkCol(col);
  FlexColRec& c = model_->col(col);
  c.comboList = list;
  // Works on the text just stored, so it must follow the assignment. Editing and the Combo methods
  // read the parsed entries, not the list text.
  c.parseCombo();
  model_->touch();
  scheduleRefresh();
}

QVariant FlexGrid::ColData(int col) const {
  checkCol(col);
  return model_->col(col).data;
}

void FlexGrid::SetColData(int col, const QVariant& data) {
  checkCol(col);
  model_->col(col).data = data;
}

bool FlexGrid::MergeCol(int col) const {
  checkCol(col);
  return model_->col(col).merge;
}

void FlexGrid::SetMergeCol(int col, bool merge) {
  checkCol(col);
  model_->col(col).merge = merge;
  model_->touchLayout();
  scheduleRefresh();
}

void FlexGrid::SetColPosition(int col, int position) {
  checkCol(col);
  checkCol(position);
  if (col == position) return;
  // Cancelled before the move, because afterwards editCol_ could name a different column from the
  // one being edited.
  if (editing_) FinishEditing(true);
  model_->moveCol(col, position);
  scheduleRefresh();
}

int FlexGrid::ColPos(int col) const {
  checkCol(col);
  // Measured from the grid's own edge, not from the cell area: the viewport's offset is added or,
  // while there are no views, the frame they would have.
  return PixelsToTwips(colLeftPx(col) + (views_ ? views_->viewportOffset().x() : FlexGridViews::UnmadeViewHints(this).frame));
}

// ---- rows --------------------------------------------------------------------------------

QVariant FlexGrid::RowData(int row) const {
  checkRow(row);
  return model_->row(row).data;
}

void FlexGrid::SetRowData(int row, const QVariant& data) {
  checkRow(row);
  model_->row(row).data = data;
}

// A row without a height of its own takes the larger of the default and the minimum: default 300
// and minimum 400 give 400. A height of 0 counts as the row's own.
int FlexGrid::RowHeight(int row) const {
  checkRow(row);
  const int h = model_->row(row).height;
  return h >= 0 ? h : std::max(model_->defaultRowHeight, model_->rowHeightMin);
}

void FlexGrid::SetRowHeight(int row, int twips) {
  checkRow(row);
  model_->row(row).height = twips < 0 ? -1 : twips;
  model_->touchLayout();
  scheduleRefresh();
}

int FlexGrid::RowHeightMin() const { return model_->rowHeightMin; }

void FlexGrid::SetRowHeightMin(int twips) {
  model_->rowHeightMin = std::max(0, twips);
  model_->touchLayout();
  scheduleRefresh();
}

bool FlexGrid::RowHidden(int row) const {
  checkRow(row);
  return model_->rowHidden(row);
}

void FlexGrid::SetRowHidden(int row, bool hidden) {
  checkRow(row);
  model_->row(row).hidden = hidden;
  model_->touchLayout();
  scheduleRefresh();
}

bool FlexGrid::MergeRow(int row) const {
  checkRow(row);
  return model_->row(row).mergeRow;
}

void FlexGrid::SetMergeRow(int row, bool merge) {
  checkRow(row);
  model_->row(row).mergeRow = merge;
  model_->touchLayout();
  scheduleRefresh();
}

void FlexGrid::SetRowPosition(int row, int position) {
  checkRow(row);
  checkRow(position);
  if (row == position) return;
  // An edit is known by its row number, which the move could hand to another row, so it is
  // cancelled first.
  if (editing_) FinishEditing(true);
  model_->moveRows(row, 1, position);
  scheduleRefresh();
}

int FlexGrid::RowPos(int row) const {
  checkRow(row);
  return PixelsToTwips(rowTopPx(row) + (views_ ? views_->viewportOffset().y() : FlexGridViews::UnmadeViewHints(this).frame));
}

// A negative index appends, as does an index equal to the row count; anything larger raises. Tabs
// split the text into cells from column 0, fixed columns included, and cells past the last column
// are dropped.
void FlexGrid::AddItem(const QString& text, int index) {
  const int n = model_->rows();
  if (index < 0) index = n;
  if (index > n) RaiseError(VbErr::BadIndex, QStringLiteral("Invalid Row value"));
  model_->insertRows(index, 1);
  if (!text.isEmpty()) {
    const QStringList cells = text.split(QLatin1Char('\t'));
    for (int c = 0; c < cells.size() && c < model_->cols(); ++c) model_->setText(index, c, cells.at(c));
  }
  // A running edit at or below the new row moves down with its own row: editing row 4 while a row
  // goes in at 2 continues as row 5.
  if (editing_ && editRow_ >= index) ++editRow_;
  clampCurrentAfterShape();
  scheduleRefresh();
}

void FlexGrid::RemoveItem(int index) {
  checkRow(index);
  // An edit in the row to be removed is cancelled, since its text has nowhere to go. One further
  // down carries on under a number one lower, because its row moves up.
  if (editing_) {
    if (editRow_ == index)
      FinishEditing(true);
    else if (editRow_ > index)
      --editRow_;
  }
  model_->removeRows(index, 1);
  if (model_->fixedRows > model_->rows()) model_->fixedRows = model_->rows();
  clampCurrentAfterShape();
  scheduleRefresh();
}

// With a column it compares cell text; with col -1 it compares the rows' RowData. A negative
// startRow begins at the first row that is not fixed, and passing the last hit plus one goes on
// from there. -1 means not found.
int FlexGrid::FindRow(const QVariant& item, int startRow, int col, bool caseSensitive, bool fullMatch) const {
  const int n = model_->rows();
  const int start = startRow < 0 ? model_->fixedRows : startRow;
  if (col >= 0) {
    checkCol(col);
    const QString want = fgd::VariantText(item);
    for (int r = start; r < n; ++r)
      if (fgd::TextEquals(model_->text(r, col), want, caseSensitive, fullMatch)) return r;
    return -1;
  }
  // col -1: the rows' RowData
  const bool itemNumeric = vb::IsNumeric(item);
  const double itemNumber = itemNumeric ? vb::CDbl(item) : 0;
  const QString itemText = fgd::VariantText(item);
  for (int r = start; r < n; ++r) {
    const QVariant& d = model_->row(r).data;
    // A row without data does not match, not even when an empty item is looked for.
    if (!d.isValid()) continue;
    // Two numbers are compared by value, so 5 finds "5.00". The continue keeps them from being
    // tried as text too, where a partial match would let 5 find 15.
    if (itemNumeric && vb::IsNumeric(d)) {
      if (vb::CDbl(d) == itemNumber) return r;
      continue;
    }
    if (d.typeId() == QMetaType::QString || item.typeId() == QMetaType::QString) {
      if (fgd::TextEquals(fgd::VariantText(d), itemText, caseSensitive, fullMatch)) return r;
      continue;
    }
    // Left for pairs that are not both numeric and include no string, such as two dates.
    if (d == item) return r;
  }
  return -1;
}

// ---- outline -----------------------------------------------------------------------------

bool FlexGrid::IsSubtotal(int row) const {
  checkRow(row);
  return model_->row(row).subtotal;
}

void FlexGrid::SetIsSubtotal(int row, bool node) {
  checkRow(row);
  model_->row(row).subtotal = node;
  model_->touchLayout();
  scheduleRefresh();
}

int FlexGrid::RowOutlineLevel(int row) const {
  checkRow(row);
  return model_->row(row).level;
}

void FlexGrid::SetRowOutlineLevel(int row, int level) {
  checkRow(row);
  model_->row(row).level = level;
  model_->touchLayout();
  scheduleRefresh();
}

int FlexGrid::IsCollapsed(int row) const {
  checkRow(row);
  return model_->row(row).collapsed;
}

// Only the state changes here. The current row may end up inside the closed subtree and no
// AfterCollapse is emitted; ToggleCollapsed takes care of both.
void FlexGrid::SetIsCollapsed(int row, int state) {
  checkRow(row);
  if (state < flexOutlineExpanded || state > flexOutlineCollapsed)
    RaiseError(VbErr::InvalidPropertyValue, QStringLiteral("Invalid property value"));
  model_->setCollapsed(row, state);
  scheduleRefresh();
}

int FlexGrid::OutlineBar() const { return model_->outlineBar; }

void FlexGrid::SetOutlineBar(int setting) {
  model_->outlineBar = setting;
  model_->touch();
  scheduleRefresh();
}

int FlexGrid::OutlineCol() const { return model_->outlineCol; }

void FlexGrid::SetOutlineCol(int col) {
  checkCol(col);
  model_->outlineCol = col;
  model_->touch();
  scheduleRefresh();
}

FlexNode FlexGrid::nodeForRow(int row) const {
  // Only rows marked as subtotals are nodes. Any other row gives a null node, as does a row out of
  // range, which covers the -1 that relatedNodeRow returns for no relative.
  if (row < 0 || row >= model_->rows() || !model_->row(row).subtotal) return FlexNode();
  return FlexNode(const_cast<FlexGrid*>(this), model_->row(row).id, row);
}

// A negative row means the current one. If there is no current row the answer is a null node, but
// a row past the end raises.
FlexNode FlexGrid::GetNode(int row) const {
  if (row < 0) row = row_;
  if (row < 0) return FlexNode();
  checkRow(row);
  return nodeForRow(row);
}

int FlexGrid::GetNodeRow(int row, int relation) const {
  checkRow(row);
  if (!model_->row(row).subtotal) return -1;
  return relatedNodeRow(row, relation);
}

int FlexGrid::nodeEnd(int row) const { return model_->nodeEnd(row); }

// The row of the node related to node row `row`, -1 when there is none.
int FlexGrid::relatedNodeRow(int row, int relation) const {
  const FlexGridModel& m = *model_;
  const int level = m.row(row).level;
  const int n = m.rows();
  // The next sibling can only stand where this subtree ends. With levels 1, 2, 2, 1 in rows 3 to
  // 6, row 3 finds row 6; row 5 also ends at row 6, but that is level 1, so it has no next
  // sibling.
  auto nextSibling = [&](int r) {
    const int e = m.nodeEnd(r);
    return e < n && m.row(e).level == m.row(r).level ? e : -1;
  };
  // Going up, the first node that is not deeper decides. On the same level it is the sibling; if
  // shallower, this node is the first under it and there is none. Deeper nodes belong to an
  // earlier sibling's subtree and are passed over.
  auto prevSibling = [&](int r) {
    const int lv = m.row(r).level;
    for (int p = r - 1; p >= m.fixedRows; --p) {
      const FlexRowRec& pr = m.row(p);
      if (pr.subtotal && pr.level <= lv) return pr.level == lv ? p : -1;
    }
    return -1;
  };
  switch (relation) {
    // Climbs from parent to parent; a node without a parent is its own root.
    case flexNTRoot: {
      int r = row;
      for (int p = m.nodeParent(r); p >= 0; p = m.nodeParent(r)) r = p;
      return r;
    }
    case flexNTParent:
      return m.nodeParent(row);
    case flexNTFirstChild: {
      const int e = m.nodeEnd(row);
      for (int r = row + 1; r < e; ++r)
        if (m.row(r).subtotal) return r;
      return -1;
    }
    // Keeps the last node on the shallowest level met so far, so grandchildren do not win. Levels
    // 2, 3, 2, 3 under a level 1 node give the third of them. -1 means the subtree holds no other
    // node.
    case flexNTLastChild: {
      const int e = m.nodeEnd(row);
      int last = -1;
      int minLevel = INT_MAX;
      for (int r = row + 1; r < e; ++r) {
        const FlexRowRec& rr = m.row(r);
        if (!rr.subtotal) continue;
        if (rr.level <= minLevel) {
          last = r;
          minLevel = rr.level;
        }
      }
      return last;
    }
    case flexNTNextSibling:
      return nextSibling(row);
    case flexNTPreviousSibling:
      return prevSibling(row);
    // A node with no sibling before it is its own first sibling, and likewise its own last.
    // moveNode relies on this to see that there is nowhere to go.
    case flexNTFirstSibling: {
      int r = row;
      for (int p = prevSibling(r); p >= 0; p = prevSibling(r)) r = p;
      return r;
    }
    case flexNTLastSibling: {
      int r = row;
      for (int s = nextSibling(r); s >= 0; s = nextSibling(r)) r = s;
      return r;
    }
    default:
      (void)level;
      return -1;
  }
}

// Works out the row and level first, then inserts. A last child and a next sibling go to the same
// row, the end of the subtree, and differ only in level: for a level 1 node in row 4 whose subtree
// ends at 7, both land in row 7, as level 2 or level 1.
int FlexGrid::addNodeRow(int row, int relation, const QString& text, const QVariant& data) {
  FlexGridModel& m = *model_;
  const int level = m.row(row).level;
  int at = 0, newLevel = level;
  switch (relation) {
    case flexNTFirstChild:
      at = row + 1;
      newLevel = level + 1;
      break;
    case flexNTLastChild:
      at = m.nodeEnd(row);
      newLevel = level + 1;
      break;
    case flexNTNextSibling:
      at = m.nodeEnd(row);
      break;
    // The new row takes this node's own row number and pushes the node and its subtree down by
    // one.
    case flexNTPreviousSibling:
      at = row;
      break;
    case flexNTFirstSibling:
      at = relatedNodeRow(row, flexNTFirstSibling);
      break;
    case flexNTLastSibling:
      at = m.nodeEnd(relatedNodeRow(row, flexNTLastSibling));
      break;
    default:
      RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"));
  }
  if (editing_ && editRow_ >= at) ++editRow_;
  m.insertRows(at, 1);
  FlexRowRec& nr = m.row(at);
  // This mark is what makes the row a node. Without it nodeForRow would give AddNode's caller a
  // null node.
  nr.subtotal = true;
  nr.level = newLevel;
  nr.data = data;
  if (!text.isEmpty() && m.outlineCol >= 0 && m.outlineCol < m.cols()) m.setText(at, m.outlineCol, text);
  clampCurrentAfterShape();
  scheduleRefresh();
  return at;
}

// Moves the node with its whole subtree among its siblings, leaving its level as it is. False
// means there was nowhere to go or moveTo is unknown, and nothing has changed then.
bool FlexGrid::moveNode(int row, int moveTo) {
  FlexGridModel& m = *model_;
  const int end = m.nodeEnd(row);
  const int size = end - row;
  const quint64 id = m.row(row).id;
  switch (moveTo) {
    case flexNMUp: {
      const int p = relatedNodeRow(row, flexNTPreviousSibling);
      if (p < 0) return false;
      m.moveRows(row, size, p);
      break;
    }
    case flexNMDown: {
      const int s = relatedNodeRow(row, flexNTNextSibling);
      if (s < 0) return false;
      // Moving down is done by lifting the next sibling's block above this one. With the node in
      // rows 2 to 4 and the sibling in 5 to 8, the sibling goes to row 2 and the node ends up at
      // row 6.
      m.moveRows(s, m.nodeEnd(s) - s, row);
      break;
    }
    case flexNMFirst: {
      const int f = relatedNodeRow(row, flexNTFirstSibling);
      if (f == row) return false;
      m.moveRows(row, size, f);
      break;
    }
    case flexNMLast: {
      const int l = relatedNodeRow(row, flexNTLastSibling);
      if (l == row) return false;
      // The target is the row where the block will start once it has been taken out of its old
      // place. For 3 rows and a last sibling ending before row 12 that is 9, so the block fills
      // rows 9 to 11.
      m.moveRows(row, size, m.nodeEnd(l) - size);
      break;
    }
    default:
      return false;
  }
  if (editing_) FinishEditing(true);
  // The row number has changed, so the id taken before the move finds the node again, and it
  // becomes the current row. A BeforeRowColChange handler can refuse that, but the node has moved
  // all the same.
  const int now = m.rowOfId(id, row);
  scheduleRefresh();
  moveCurrent(now, col_, now, col_, false);
  return true;
}

// Switches a node between collapsed and expanded; a state in between counts as open and collapses.
// Rows that are not nodes are ignored without an error or a signal.
void FlexGrid::ToggleCollapsed(int row) {
  checkRow(row);
  if (!model_->row(row).subtotal) return;
  const int state = model_->row(row).collapsed == flexOutlineCollapsed ? flexOutlineExpanded : flexOutlineCollapsed;
  model_->setCollapsed(row, state);
  // a current row that disappears under the node moves up to it
  if (state == flexOutlineCollapsed && row_ > row && row_ < model_->nodeEnd(row)) moveCurrent(row, col_, row, col_, true);
  scheduleRefresh();
  emit AfterCollapse(row, state);
}

// ---- current cell and selection ---------------------------------------------------------

int FlexGrid::Row() const { return row_; }

// Moves the current cell and shrinks the selection to it. -1 is allowed and means no current row.
// The grid does not scroll to the new row; ShowCell does that.
void FlexGrid::SetRow(int row) {
  if (row < -1 || row >= model_->rows()) RaiseError(VbErr::BadIndex, QStringLiteral("Invalid Row value"));
  moveCurrent(row, col_, row, col_, false);
}

int FlexGrid::Col() const { return col_; }

void FlexGrid::SetCol(int col) {
  if (col < -1 || col >= model_->cols()) RaiseError(VbErr::BadIndex, QStringLiteral("Invalid Col value"));
  moveCurrent(row_, col, row_, col, false);
}

int FlexGrid::RowSel() const { return rowSel_; }

// Moves only the far end of the selection. The current cell stays, so the selection signals may be
// emitted but the cell change signals are not.
void FlexGrid::SetRowSel(int row) {
  if (row < -1 || row >= model_->rows()) RaiseError(VbErr::BadIndex, QStringLiteral("Invalid Row value"));
  moveCurrent(row_, col_, row, colSel_, false);
}

int FlexGrid::ColSel() const { return colSel_; }

void FlexGrid::SetColSel(int col) {
  if (col < -1 || col >= model_->cols()) RaiseError(VbErr::BadIndex, QStringLiteral("Invalid Col value"));
  moveCurrent(row_, col_, rowSel_, col, false);
}

// A negative far corner falls back to the near one, which selects a single row, column or cell.
// Both corners are checked before anything moves, so an error leaves the selection as it was.
void FlexGrid::Select(int row, int col, int rowSel, int colSel) {
  if (rowSel < 0) rowSel = row;
  if (colSel < 0) colSel = col;
  checkCell(row, col);
  checkCell(rowSel, colSel);
  moveCurrent(row, col, rowSel, colSel, false);
}

// Changes the current cell and the selection in one step. BeforeRowColChange may refuse while
// nothing is changed yet; then a running edit is stored, still with the old cell current; then the
// fields change; the other signals come last, so their handlers see the new position.
void FlexGrid::moveCurrent(int row, int col, int rowSel, int colSel, bool fromUser) {
  const int oldRow = row_, oldCol = col_, oldRowSel = rowSel_, oldColSel = colSel_;
  const bool cellChanges = row != oldRow || col != oldCol;
  const bool selChanges = rowSel != oldRowSel || colSel != oldColSel;
  if (cellChanges) {
    bool cancel = false;
    emit BeforeRowColChange(oldRow, oldCol, row, col, cancel);
    if (cancel) return;
    if (editing_) FinishEditing(false);
  }
  // a new range replaces rows picked one by one (not in list-box mode, where they are the
  // selection)
  if ((cellChanges || selChanges) && selectionMode_ != flexSelectionListBox && anySelectedFlags_) {
    for (int r = 0; r < model_->rows(); ++r) model_->row(r).selected = false;
    anySelectedFlags_ = false;
  }
  row_ = row;
  col_ = col;
  rowSel_ = rowSel;
  colSel_ = colSel;
  // Tells selectedRowList() that its cached list is out of date.
  ++selGeneration_;
  // Only a move made by the user scrolls the cell into view; a program that sets Row or Col leaves
  // the scroll position alone.
  if (cellChanges && fromUser && row_ >= 0 && col_ >= 0) ShowCell(row_, col_);
  if (views_) views_->repaint();
  if (cellChanges) {
    emit RowColChange();
    // A RowColChange handler may have moved the cell again, so the fields are reported here and
    // not the arguments.
    emit AfterRowColChange(oldRow, oldCol, row_, col_);
  }
  if (cellChanges || selChanges) {
    emit SelChange();
    emit AfterSelChange(oldRowSel, oldColSel, rowSel_, colSel_);
  }
}

// Brings the current cell back into range after rows or columns have come or gone, without any
// change signals. A number still in range is kept even if its content has moved: with row 7
// current, removing row 2 leaves 7 current, now holding what was row 8.
void FlexGrid::clampCurrentAfterShape() {
  const int nRows = model_->rows(), nCols = model_->cols();
  // a current row that is gone becomes the last row; with no data row left, there is none
  const int lastRow = nRows > model_->fixedRows ? nRows - 1 : -1;
  if (row_ >= nRows) row_ = lastRow;
  // The far end follows the current row, also to -1, so no selection is left without a current
  // row.
  if (rowSel_ >= nRows || row_ < 0) rowSel_ = row_;
  if (col_ >= nCols) col_ = nCols - 1;
  if (colSel_ >= nCols) colSel_ = col_;
  ++selGeneration_;
}

const std::vector<int>& FlexGrid::selectedRowList() const {
  // The list is reused until the selection or the row structure changes. Code that changes row_,
  // rowSel_, the mode or a selected flag must raise selGeneration_, or SelectedRows and
  // SelectedRow go on answering from the old list.
  if (selCacheGeneration_ == selGeneration_ && selCacheStructure_ == model_->structureVersion) return selCache_;
  selCache_.clear();
  const int n = model_->rows();
  // In list-box mode only flagged rows count. The range then runs from 0 to -1, which is empty, so
  // the loops below need no case of their own.
  const bool range = selectionMode_ != flexSelectionListBox && row_ >= 0 && rowSel_ >= 0;
  const int ra = range ? std::min(row_, rowSel_) : 0, rb = range ? std::max(row_, rowSel_) : -1;
  // Without flags only the range itself is walked, not the whole grid. Either way the rows come
  // out in ascending order and none twice, even if a flagged row also lies in the range.
  if (!anySelectedFlags_) {
    for (int r = ra; r <= rb && r < n; ++r) selCache_.push_back(r);
  } else {
    for (int r = 0; r < n; ++r)
      if (model_->row(r).selected || (r >= ra && r <= rb)) selCache_.push_back(r);
  }
  selCacheGeneration_ = selGeneration_;
  selCacheStructure_ = model_->structureVersion;
  return selCache_;
}

int FlexGrid::SelectedRows() const { return int(selectedRowList().size()); }

int FlexGrid::SelectedRow(int index) const {
  const auto& list = selectedRowList();
  if (index < 0 || index >= int(list.size())) RaiseError(VbErr::BadIndex, QStringLiteral("Invalid Row value"));
  return list[size_t(index)];
}

bool FlexGrid::IsSelected(int row) const {
  checkRow(row);
  if (model_->row(row).selected) return true;
  if (selectionMode_ == flexSelectionListBox || row_ < 0 || rowSel_ < 0) return false;
  return row >= std::min(row_, rowSel_) && row <= std::max(row_, rowSel_);
}

void FlexGrid::SetIsSelected(int row, bool selected) {
  checkRow(row);
  model_->row(row).selected = selected;
  // Raised here and lowered in moveCurrent once all flags are cleared. Taking one flag away leaves
  // it up, since other rows may still be flagged.
  if (selected) anySelectedFlags_ = true;
  ++selGeneration_;
  if (views_) views_->repaint();
}

int FlexGrid::SelectionMode() const { return selectionMode_; }

void FlexGrid::SetSelectionMode(int mode) {
  selectionMode_ = mode;
  ++selGeneration_;
  if (views_) views_->repaint();
}

bool FlexGrid::AllowSelection() const { return allowSelection_; }
void FlexGrid::SetAllowSelection(bool allow) { allowSelection_ = allow; }
int FlexGrid::MouseRow() const { return mouseRow_; }
int FlexGrid::MouseCol() const { return mouseCol_; }

// ---- editing ----------------------------------------------------------------------------

int FlexGrid::Editable() const { return editable_; }
void FlexGrid::SetEditable(int setting) { editable_ = setting; }

// Fixed cells and a missing current cell answer false, as does an edit refused by a handler.
// Editable() is not asked: that setting does not hold back an edit opened from code.
bool FlexGrid::EditCell() {
  if (row_ < model_->fixedRows || col_ < model_->fixedCols || row_ < 0 || col_ < 0) return false;
  return beginEdit(row_, col_, nullptr, false);
}

bool FlexGrid::IsEditing() const { return editing_; }
QString FlexGrid::EditOpeningKey() const { return openingKey_; }
int FlexGrid::EditRow() const { return editing_ ? editRow_ : -1; }
int FlexGrid::EditCol() const { return editing_ ? editCol_ : -1; }

// Returns true when the cell is being edited, also if it already was. An edit in another cell is
// stored first. BeforeEdit and StartEdit can each refuse, and nothing of the new edit has been set
// up by then.
bool FlexGrid::beginEdit(int row, int col, const QString* initialText, bool fromUser) {
  if (editing_) {
    if (row == editRow_ && col == editCol_) return true;
    FinishEditing(false);
  }
  bool cancel = false;
  emit BeforeEdit(row, col, cancel);
  if (cancel) return false;
  emit StartEdit(row, col, cancel);
  if (cancel) return false;
  // the handlers may have changed the grid under us
  if (row >= model_->rows() || col >= model_->cols()) return false;
  editing_ = true;
  editRow_ = row;
  editCol_ = col;
  const FlexColRec& c = model_->col(col);
  // A check box needs no editor. Its edit text is the opposite of the present state, so finishing
  // the edit straight away, as userToggleCheck does, flips the cell.
  if (c.dataType == flexDTBoolean) {
    editText_ = model_->isChecked(row, col) ? QStringLiteral("False") : QStringLiteral("True");
    return true;
  }
  if (initialText) {
    editText_ = *initialText;
  } else {
    editText_ = model_->text(row, col);
    // A translated list stores a value but shows a text. If "1" stands for "Paid", the cell holds
    // "1" and the edit opens with "Paid"; storedValueForEdit turns it back when the edit ends.
    if (c.comboTranslated) {
      auto it = c.comboByValue.constFind(editText_);
      if (it != c.comboByValue.constEnd()) editText_ = c.combo[size_t(*it)].text;
    }
  }
  // A grid that is not on screen still edits: the text then lives in editText_ alone, and
  // EditText, SetEditText and FinishEditing work on that.
  if (views_ && isVisible()) views_->openEditor(row, col, fromUser);
  return true;
}

// The open editor's text comes first, because the user may have typed since editText_ was last
// written.
QString FlexGrid::EditText() const {
  if (editing_ && views_) {
    QString t;
    if (views_->editorText(t)) return t;
  }
  return editText_;
}

void FlexGrid::SetEditText(const QString& text) {
  editText_ = text;
  if (editing_ && views_) views_->setEditorText(text);
}

// Finds what to store for an edited text. With value "1" shown as "Paid", both "1" and "Paid"
// store "1", because a text that is already a value is kept. Text that is in neither form is
// stored as typed.
QString FlexGrid::storedValueForEdit(int col, const QString& editText) const {
  const FlexColRec& c = model_->col(col);
  if (!c.comboTranslated) return editText;
  if (c.comboByValue.contains(editText)) return editText;
  for (const FlexComboEntry& e : c.combo)
    if (e.text == editText) return e.value;
  return editText;
}

// Ends the edit and returns true only when text was stored. finishing_ stops a second run from
// inside the first, for instance when a ValidateEdit handler moves the current cell and
// moveCurrent calls this again.
bool FlexGrid::FinishEditing(bool cancel) {
  if (!editing_ || finishing_) return false;
  finishing_ = true;
  editText_ = EditText();
  const int r = editRow_, c = editCol_;
  const quint64 rowId = r >= 0 && r < model_->rows() ? model_->row(r).id : 0;
  int at = r;
  bool stored = false;
  if (!cancel) {
    bool vcancel = false;
    emit ValidateEdit(r, c, vcancel);
    // Read a second time because a ValidateEdit handler may have corrected the text with
    // SetEditText.
    editText_ = EditText();
    // the handler may have removed or reloaded rows: the text goes to its own row or nowhere
    at = rowId ? model_->rowOfId(rowId, r) : -1;
    // A refused text is dropped, not kept for another try: the edit ends below in either case.
    if (!vcancel && at >= 0 && c < model_->cols()) {
      model_->setText(at, c, storedValueForEdit(c, editText_));
      stored = true;
    }
  }
  // The edit is over before AfterEdit is emitted, so its handler finds IsEditing() false and may
  // open the next edit.
  editing_ = false;
  editRow_ = editCol_ = -1;
  if (views_) views_->closeEditor();
  finishing_ = false;
  scheduleRefresh();
  if (stored) emit AfterEdit(at, c);
  return stored;
}

void FlexGrid::userToggleCheck(int row, int col) {
  // A full edit round in one call, so a clicked check box brings BeforeEdit, StartEdit,
  // ValidateEdit and AfterEdit just as typed text does, and their handlers can refuse it.
  if (beginEdit(row, col, nullptr, true)) FinishEditing(false);
}

// The Combo methods speak of the column being edited or, with no edit running, of the current one,
// which may be -1.
int FlexGrid::comboCol() const { return editing_ ? editCol_ : col_; }

int FlexGrid::ComboCount() const {
  const int c = comboCol();
  return c >= 0 && c < model_->cols() ? int(model_->col(c).combo.size()) : 0;
}

QString FlexGrid::ComboItem(int index) const {
  const int c = comboCol();
  if (index < 0 || index >= ComboCount()) RaiseError(VbErr::BadIndex, QStringLiteral("Invalid index"));
  return model_->col(c).combo[size_t(index)].text;
}

// A negative index asks for the chosen entry. Where ComboItem raises for an index out of range,
// this gives an invalid QVariant, also when no entry is chosen.
QVariant FlexGrid::ComboData(int index) const {
  if (index < 0) index = ComboIndex();
  if (index < 0 || index >= ComboCount()) return QVariant();
  return model_->col(comboCol()).combo[size_t(index)].value;
}

int FlexGrid::ComboIndex() const {
  const int c = comboCol();
  if (c < 0 || c >= model_->cols()) return -1;
  const FlexColRec& col = model_->col(c);
  // During an edit the entry is found by its shown text, since that is what the editor holds.
  // Otherwise it is found by the value stored in the current row's cell.
  if (editing_) {
    const QString t = EditText();
    for (size_t i = 0; i < col.combo.size(); ++i)
      if (col.combo[i].text == t) return int(i);
    return -1;
  }
  if (row_ < 0) return -1;
  auto it = col.comboByValue.constFind(model_->text(row_, c));
  return it == col.comboByValue.constEnd() ? -1 : *it;
}

void FlexGrid::SetComboIndex(int index) {
  // Choosing an entry means putting its text into the running edit, so without an edit there is
  // nothing to set. The cell itself changes when the edit is finished.
  if (!editing_) return;
  if (index < 0 || index >= ComboCount()) RaiseError(VbErr::BadIndex, QStringLiteral("Invalid index"));
  SetEditText(model_->col(editCol_).combo[size_t(index)].text);
}

void FlexGrid::PressCellButton() {
  const int r = editing_ ? editRow_ : row_;
  const int c = comboCol();
  if (r < 0 || c < 0 || c >= model_->cols() || !model_->col(c).comboButton) return;
  emit CellButtonClick(r, c);
}

// Moves the current cell as the key would, passing over hidden rows and columns. If no visible
// cell lies that way, the position stays. Keys not listed do nothing, nor does a grid without a
// cell outside the fixed ones.
void FlexGrid::SendNavigationKey(int qtKey) {
  const int nRows = model_->rows(), nCols = model_->cols();
  if (nRows <= model_->fixedRows || nCols <= model_->fixedCols) return;
  // A missing or fixed position is first raised to the first data cell and the step is taken from
  // there: with one fixed row and no current row, Down goes from row 1 to row 2.
  int r = std::max(row_, model_->fixedRows), c = std::max(col_, model_->fixedCols);
  auto visibleCol = [&](int cc) { return cc >= model_->fixedCols && cc < nCols && !model_->col(cc).hidden; };
  auto visibleRow = [&](int rr) { return rr >= model_->fixedRows && rr < nRows && !model_->rowHidden(rr); };
  switch (qtKey) {
    case Qt::Key_Home:
      for (int cc = model_->fixedCols; cc < nCols; ++cc)
        if (visibleCol(cc)) { c = cc; break; }
      break;
    case Qt::Key_End:
      for (int cc = nCols - 1; cc >= model_->fixedCols; --cc)
        if (visibleCol(cc)) { c = cc; break; }
      break;
    case Qt::Key_Left:
      for (int cc = c - 1; cc >= model_->fixedCols; --cc)
        if (visibleCol(cc)) { c = cc; break; }
      break;
    case Qt::Key_Right:
      for (int cc = c + 1; cc < nCols; ++cc)
        if (visibleCol(cc)) { c = cc; break; }
      break;
    case Qt::Key_Up:
      for (int rr = r - 1; rr >= model_->fixedRows; --rr)
        if (visibleRow(rr)) { r = rr; break; }
      break;
    case Qt::Key_Down:
      for (int rr = r + 1; rr < nRows; ++rr)
        if (visibleRow(rr)) { r = rr; break; }
      break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
      // A page is the distance between the top and bottom rows in view, so 10 to 19 moves by 9
      // visible rows. At least one row is moved, even if only one fits.
      const int page = std::max(1, BottomRow() - TopRow());
      const int step = qtKey == Qt::Key_PageUp ? -1 : 1;
      int moved = 0;
      for (int rr = r + step; rr >= model_->fixedRows && rr < nRows && moved < page; rr += step)
        if (visibleRow(rr)) {
          r = rr;
          ++moved;
        }
      break;
    }
    default:
      return;
  }
  moveCurrent(r, c, r, c, true);
}

// ---- display -----------------------------------------------------------------------------

bool FlexGrid::Redraw() const { return redraw_; }

// While this is off, changes reach the model but not the views. Switching it on syncs the views at
// once, which catches up on everything changed since.
void FlexGrid::SetRedraw(bool redraw) {
  redraw_ = redraw;
  if (redraw_) refreshView();
}

bool FlexGrid::WordWrap() const { return model_->wordWrap; }

void FlexGrid::SetWordWrap(bool wrap) {
  model_->wordWrap = wrap;
  model_->touchLayout();
  scheduleRefresh();
}

int FlexGrid::MergeCells() const { return model_->mergeCells; }

void FlexGrid::SetMergeCells(int setting) {
  model_->mergeCells = setting;
  model_->touchLayout();
  scheduleRefresh();
}

// The range is a QRect with columns across and rows down. Its right() and bottom() are inclusive,
// so they are the last column and row of the range, not one past it.
bool FlexGrid::GetMergedRange(int row, int col, int& row1, int& col1, int& row2, int& col2) const {
  checkCell(row, col);
  QRect range;
  const bool merged = model_->mergedRange(row, col, range);
  row1 = range.top();
  col1 = range.left();
  row2 = range.bottom();
  col2 = range.right();
  return merged;
}

// Every colour property works alike: it reads one field of the model, and a write stores it, marks
// the model as changed and asks for a refresh. The values are in the form that ToQColor reads.
#define FLEXGRID_COLOR_PROPERTY(Name, member)      \
  int FlexGrid::Name() const { return model_->member; } \
  void FlexGrid::Set##Name(int color) {            \
    model_->member = color;                        \
    model_->touch();                               \
    scheduleRefresh();                             \
  }

FLEXGRID_COLOR_PROPERTY(BackColor, backColor)
FLEXGRID_COLOR_PROPERTY(ForeColor, foreColor)
FLEXGRID_COLOR_PROPERTY(BackColorFixed, backColorFixed)
FLEXGRID_COLOR_PROPERTY(ForeColorFixed, foreColorFixed)
FLEXGRID_COLOR_PROPERTY(BackColorSel, backColorSel)
FLEXGRID_COLOR_PROPERTY(ForeColorSel, foreColorSel)
FLEXGRID_COLOR_PROPERTY(BackColorBkg, backColorBkg)
#undef FLEXGRID_COLOR_PROPERTY

int FlexGrid::AllowUserResizing() const { return allowUserResizing_; }
void FlexGrid::SetAllowUserResizing(int setting) { allowUserResizing_ = setting; }

bool FlexGrid::ExtendLastCol() const { return extendLastCol_; }

void FlexGrid::SetExtendLastCol(bool extend) {
  extendLastCol_ = extend;
  model_->touchLayout();
  scheduleRefresh();
}

int FlexGrid::MousePointer() const { return mousePointer_; }

// Any other value gives back the inherited cursor, yet MousePointer() still returns the number
// that was set.
void FlexGrid::SetMousePointer(int pointer) {
  mousePointer_ = pointer;
  switch (pointer) {
    case flexHourglass: setCursor(Qt::WaitCursor); break;
    case flexHand: setCursor(Qt::PointingHandCursor); break;
    case flexArrow: setCursor(Qt::ArrowCursor); break;
    default: unsetCursor(); break;
  }
}

QString FlexGrid::Tag() const { return tag_; }
void FlexGrid::SetTag(const QString& tag) { tag_ = tag; }

int FlexGrid::ScrollBars() const { return scrollBars_; }

void FlexGrid::SetScrollBars(int setting) {
  scrollBars_ = setting;
  if (views_) views_->applyScrollBars();
}

// ---- view refresh ------------------------------------------------------------------------

void FlexGrid::scheduleRefresh() {
  // A run of changes costs one refresh: the first queues it, and the flag holds off the others
  // until it has run. A grid that is not visible queues nothing, because showEvent refreshes it
  // anyway.
  if (!redraw_ || refreshQueued_ || !isVisible()) return;
  refreshQueued_ = true;
  // The grid is the context object, so Qt drops the queued call if the grid is destroyed before
  // the event loop reaches it.
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Lowered before the refresh, so a change made while it runs can queue another.
        refreshQueued_ = false;
        refreshView();
      },
      Qt::QueuedConnection);
}

void FlexGrid::refreshView() {
  if (!redraw_ || !views_ || !isVisible()) return;
  views_->sync();
}

// A grid shown without room (a collapsed pane) makes its views when it gets some.
void FlexGrid::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!size().isEmpty()) makeViews();
  refreshView();
}

void FlexGrid::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (views_) {
    views_->placeOverlays();
  } else if (isVisible() && !size().isEmpty()) {
    makeViews();
    refreshView();
  }
}

// ---- geometry and scrolling --------------------------------------------------------------
// Computed from the model, so a grid that was never shown answers as one that is; the views
// are laid out with the same numbers.

int FlexGrid::rowHeightPx(int row) const {
  // Height 0 is also how the scrolling code below recognises a hidden row.
  if (model_->rowHidden(row)) return 0;
  const int h = model_->row(row).height;
  return TwipsToPixels(h >= 0 ? h : std::max(model_->defaultRowHeight, model_->rowHeightMin));
}

int FlexGrid::colWidthPx(int col) const {
  const FlexColRec& c = model_->col(col);
  if (c.hidden) return 0;
  return TwipsToPixels(c.width >= 0 ? c.width : model_->defaultColWidth);
}

int FlexGrid::fixedHeightPx() const {
  int h = 0;
  for (int r = 0; r < std::min(model_->fixedRows, model_->rows()); ++r) h += rowHeightPx(r);
  return h;
}

int FlexGrid::frozenWidthPx() const {
  int w = 0;
  // Fixed and frozen columns are added together because neither moves when the grid scrolls
  // sideways. The limit guards against counts that exceed the columns there are.
  for (int c = 0; c < std::min(model_->fixedCols + model_->frozenCols, model_->cols()); ++c) w += colWidthPx(c);
  return w;
}

int FlexGrid::rowTopPx(int row) const {
  const int fixed = model_->fixedRows;
  // Fixed rows do not scroll, so they stack from the top whatever TopRow is.
  if (row < fixed) {
    int y = 0;
    for (int r = 0; r < row; ++r) y += rowHeightPx(r);
    return y;
  }
  if (int shown = 0; views_ && views_->shownEdge(Qt::Vertical, row, shown)) return shown;
  const int top = TopRow();
  int y = fixedHeightPx();
  if (row >= top) {
    for (int r = top; r < row; ++r) y += rowHeightPx(r);
  } else {
    // A row above the view gets a position before the cell area. With 20 pixels of fixed rows,
    // rows 20 high and top row 5, row 3 lies at 20 - 40 = -20.
    for (int r = row; r < top; ++r) y -= rowHeightPx(r);
  }
  return y;
}

int FlexGrid::colLeftPx(int col) const {
  const int frozen = model_->fixedCols + model_->frozenCols;
  if (col < frozen) {
    int x = 0;
    for (int c = 0; c < col; ++c) x += colWidthPx(c);
    return x;
  }
  // The view scrolls by pixels and stops at the end of the columns, short of a left column
  // that would leave room after the last one: a shown column is where the view has it.
  if (int shown = 0; views_ && views_->shownEdge(Qt::Horizontal, col, shown)) return shown;
  const int left = LeftCol();
  int x = frozenWidthPx();
  if (col >= left) {
    for (int c = left; c < col; ++c) x += colWidthPx(c);
  } else {
    for (int c = col; c < left; ++c) x -= colWidthPx(c);
  }
  return x;
}

// The cell area: the view's, or the grid less the frame a view would have.
QSize FlexGrid::cellAreaPx() const {
  if (views_) return views_->viewportSize();
  const int fw = FlexGridViews::UnmadeViewHints(this).frame;
  // A frame takes room on both sides. The result stops at 0, since a collapsed grid can be smaller
  // than its frame.
  return QSize(std::max(0, width() - 2 * fw), std::max(0, height() - 2 * fw));
}

int FlexGrid::availableHeightPx() const { return std::max(0, cellAreaPx().height() - fixedHeightPx()); }

int FlexGrid::availableWidthPx() const { return std::max(0, cellAreaPx().width() - frozenWidthPx()); }

// Adds up heights from the last row until they no longer fit; the row after that one is the
// furthest the grid may scroll. Rows 0 to 9, each 20 high, in 65 pixels: 9, 8 and 7 take 60 and
// row 6 would make 80, so the answer is 7.
int FlexGrid::maxTopRow() const {
  const int fixed = model_->fixedRows, n = model_->rows();
  const int avail = availableHeightPx();
  int acc = 0;
  for (int r = n - 1; r >= fixed; --r) {
    acc += rowHeightPx(r);
    if (acc > avail) {
      // the first row from which the rest fits; never a hidden one
      int t = r + 1;
      while (t < n - 1 && rowHeightPx(t) == 0) ++t;
      // If the last row alone is taller than the area, t is one past the end, and the limit brings
      // it back to that row.
      return std::min(t, n - 1);
    }
  }
  return fixed;
}

int FlexGrid::maxLeftCol() const {
  const int frozen = model_->fixedCols + model_->frozenCols, n = model_->cols();
  const int avail = availableWidthPx();
  int acc = 0;
  for (int c = n - 1; c >= frozen; --c) {
    acc += colWidthPx(c);
    if (acc > avail) {
      int t = c + 1;
      while (t < n - 1 && colWidthPx(t) == 0) ++t;
      return std::min(t, n - 1);
    }
  }
  return frozen;
}

// topRow_ is only the position last asked for and is limited at each reading, since rows may have
// gone since. Without scrollable rows the answer is the fixed count, which can be one past the
// last row; BottomRow allows for that.
int FlexGrid::TopRow() const {
  const int fixed = model_->fixedRows, n = model_->rows();
  if (n <= fixed) return fixed;
  return std::clamp(topRow_, fixed, n - 1);
}

// A row that does not exist raises, but a fixed row, or one too far down to fill the area below
// it, is moved to the nearest allowed position.
void FlexGrid::SetTopRow(int row) {
  checkRow(row);
  const int fixed = model_->fixedRows;
  row = std::max(row, fixed);
  row = std::min(row, std::max(fixed, maxTopRow()));
  setScrollPosition(row, LeftCol());
}

// The last row of which at least a part is in view: it counts if it starts before the area ends.
// With rows 20 high, 50 pixels and top row 3, rows 3, 4 and 5 count, so the answer is 5.
int FlexGrid::BottomRow() const {
  const int n = model_->rows();
  const int top = TopRow();
  if (top >= n) return n - 1;
  const int avail = availableHeightPx();
  int acc = 0, last = top;
  for (int r = top; r < n; ++r) {
    const int h = rowHeightPx(r);
    if (h == 0) continue;
    if (acc >= avail) break;
    last = r;
    acc += h;
  }
  return last;
}

int FlexGrid::LeftCol() const {
  const int frozen = model_->fixedCols + model_->frozenCols, n = model_->cols();
  if (n <= frozen) return frozen;
  return std::clamp(leftCol_, frozen, n - 1);
}

void FlexGrid::SetLeftCol(int col) {
  checkCol(col);
  const int frozen = model_->fixedCols + model_->frozenCols;
  col = std::max(col, frozen);
  col = std::min(col, std::max(frozen, maxLeftCol()));
  setScrollPosition(TopRow(), col);
}

// Scrolls no further than needed. A row above the view becomes the top row; one below is brought
// up until it fits. Fixed and hidden rows and columns cause no scrolling in their direction.
void FlexGrid::ShowCell(int row, int col) {
  checkCell(row, col);
  int top = TopRow(), left = LeftCol();
  if (row >= model_->fixedRows && rowHeightPx(row) > 0) {
    if (row < top) {
      top = row;
    } else {
      const int avail = availableHeightPx();
      int acc = 0;
      // With rows 20 high, 50 pixels, top row 0 and target row 4, the sum is 100. Dropping rows 0,
      // 1 and 2 from the top brings it to 40, which fits, so the new top row is 3.
      for (int r = top; r <= row; ++r) acc += rowHeightPx(r);
      // scroll down until the row's bottom is in view (but never past the row itself)
      while (acc > avail && top < row) {
        acc -= rowHeightPx(top);
        ++top;
      }
    }
  }
  // The same steps for columns. Fixed and frozen ones are left out because scrolling does not move
  // them.
  const int frozen = model_->fixedCols + model_->frozenCols;
  if (col >= frozen && colWidthPx(col) > 0) {
    if (col < left) {
      left = col;
    } else {
      const int avail = availableWidthPx();
      int acc = 0;
      for (int c = left; c <= col; ++c) acc += colWidthPx(c);
      while (acc > avail && left < col) {
        acc -= colWidthPx(left);
        ++left;
      }
    }
  }
  setScrollPosition(top, left);
}

// Compares the limited TopRow() and LeftCol() before and after, not the raw fields, so AfterScroll
// comes only when the position really differs. The views are moved first, so its handlers find
// them in place.
void FlexGrid::setScrollPosition(int topRow, int leftCol) {
  const int oldTop = TopRow(), oldLeft = LeftCol();
  topRow_ = topRow;
  leftCol_ = leftCol;
  if (views_) views_->applyScroll();
  if (TopRow() != oldTop || LeftCol() != oldLeft) emit AfterScroll(oldTop, oldLeft, TopRow(), LeftCol());
}

// Takes over a scroll that has already happened in the view, so applyScroll is not called back.
// The signal follows the same rule as in setScrollPosition.
void FlexGrid::userScrolled(int topRow, int leftCol) {
  const int oldTop = TopRow(), oldLeft = LeftCol();
  topRow_ = topRow;
  leftCol_ = leftCol;
  if (TopRow() != oldTop || LeftCol() != oldLeft) emit AfterScroll(oldTop, oldLeft, TopRow(), LeftCol());
}
