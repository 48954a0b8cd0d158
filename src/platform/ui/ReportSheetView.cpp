/*
 * Shows a ReportSheet in a scrolling viewport and turns mouse and key input into moves, selections
 * and in-place edits. The sheet owns the cells, the current cell and the selection; the view keeps
 * only the cell being edited, the anchor a selection grows from and a pending refresh mark. Input
 * handlers find a cell and pass it to MoveTo, which updates the sheet and scrolls, while the
 * sheet's signals bring repaints. An edit runs from EditCurrent through one reused line editor to
 * Commit, which writes to the sheet. Rows and columns count from 1.
 */
#include "platform/ui/ReportSheetView.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "platform/ui/ReportSheet.h"

namespace {

// There is no zero digit, hence the n - 1 in both places: 28 gives B, then n = 27 / 26 = 1 gives
// A, so the result is AB. Zero or less gives an empty string.
QString rsvColumnLetters(int col) {
  QString s;
  for (int n = col; n > 0; n = (n - 1) / 26) s.prepend(QChar(u'A' + (n - 1) % 26));
  return s;
}

}  // namespace

ReportSheetView::ReportSheetView(ReportSheet* sheet, QWidget* parent)
    : QAbstractScrollArea(parent), sheet_(sheet) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setBackgroundRole(QPalette::Base);
  // As a child of the viewport the editor shares its coordinates, so CellRect can be used for its
  // geometry directly.
  editor_ = new QLineEdit(viewport());
  editor_->setObjectName(QStringLiteral("txtSheetCell"));
  editor_->hide();
  editor_->installEventFilter(this);
  // A fill or a loop over many cells changes the sheet many times in a row: the view catches up
  // once, when the loop is done.
  connect(sheet_, &ReportSheet::Changed, this, [this] {
    if (refreshPending_) return;
    // The mark is cleared before the refresh work starts, so a change after that queues a new one.
    // With `this` as context, the queued call is dropped if the view is destroyed first.
    refreshPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          refreshPending_ = false;
          UpdateScrollBars();
          viewport()->update();
        },
        Qt::QueuedConnection);
  });
  connect(sheet_, &ReportSheet::CurrentCellChanged, viewport(), qOverload<>(&QWidget::update));
  UpdateScrollBars();
}

// Adds up the heights of the rows above, so the cost grows with the row number. Passing RowCount()
// + 1 gives the height of the whole sheet.
int ReportSheetView::RowTop(int row) const {
  int y = 0;
  for (int r = 1; r < row; ++r) y += sheet_->RowHeight(r);
  return y;
}

int ReportSheetView::ColLeft(int col) const {
  int x = 0;
  for (int c = 1; c < col; ++c) x += sheet_->ColumnWidth(c);
  return x;
}

// Sheet pixels become viewport pixels by adding the fixed header and taking off the scroll
// position. With rows 20 high and a scroll of 30, row 3 starts at 20 + 40 - 30 = 30.
QRect ReportSheetView::CellRect(int row, int col) const {
  return QRect(kGutterWidth + ColLeft(col) - horizontalScrollBar()->value(),
               kHeaderHeight + RowTop(row) - verticalScrollBar()->value(), sheet_->ColumnWidth(col),
               sheet_->RowHeight(row));
}

bool ReportSheetView::CellAt(const QPoint& pos, int* row, int* col) const {
  const int x = pos.x() - kGutterWidth + horizontalScrollBar()->value();
  const int y = pos.y() - kHeaderHeight + verticalScrollBar()->value();
  // The headers do not scroll, so they are tested in viewport coordinates; in a scrolled view a
  // point on them would otherwise match a cell hidden beneath. On false, row and col are not
  // written.
  if (pos.x() < kGutterWidth || pos.y() < kHeaderHeight) return false;
  int r = 1, c = 1;
  for (int top = 0; r <= sheet_->RowCount(); ++r) {
    top += sheet_->RowHeight(r);
    // By now top is the lower edge of row r. A point below the last row ends the loop with r =
    // RowCount() + 1, which is refused further down.
    if (y < top) break;
  }
  for (int left = 0; c <= sheet_->ColumnCount(); ++c) {
    left += sheet_->ColumnWidth(c);
    if (x < left) break;
  }
  if (r > sheet_->RowCount() || c > sheet_->ColumnCount()) return false;
  *row = r;
  *col = c;
  return true;
}

void ReportSheetView::UpdateScrollBars() {
  const int width = ColLeft(sheet_->ColumnCount() + 1), height = RowTop(sheet_->RowCount() + 1);
  // The range is what the sheet and its header need beyond the viewport, and zero when everything
  // fits.
  horizontalScrollBar()->setRange(0, std::max(0, width + kGutterWidth - viewport()->width()));
  horizontalScrollBar()->setPageStep(viewport()->width());
  verticalScrollBar()->setRange(0, std::max(0, height + kHeaderHeight - viewport()->height()));
  verticalScrollBar()->setPageStep(viewport()->height());
  verticalScrollBar()->setSingleStep(24);
}

void ReportSheetView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

void ReportSheetView::scrollContentsBy(int, int) {
  // An open editor is a widget of its own and must be moved along with its cell. The whole
  // viewport is then repainted, because the headers stay in place while the cells move.
  if (editor_->isVisible()) editor_->setGeometry(CellRect(editRow_, editCol_));
  viewport()->update();
}

void ReportSheetView::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  const int sx = horizontalScrollBar()->value(), sy = verticalScrollBar()->value();
  const int rows = sheet_->RowCount(), cols = sheet_->ColumnCount();
  // The visible rows and columns.
  int r1 = 1, top = 0;
  while (r1 < rows && top + sheet_->RowHeight(r1) <= sy) top += sheet_->RowHeight(r1++);
  // The loop stops one row past the last one needed, so one is taken off below. With rows 20 high,
  // a scroll of 50 and a viewport 60 high, it starts at row 3 with top = 40 and ends with r2 = 6.
  int r2 = r1, bottom = top;
  while (r2 <= rows && bottom < sy + viewport()->height()) bottom += sheet_->RowHeight(r2++);
  r2 = std::min(r2 - 1, rows);
  int c1 = 1, left = 0;
  while (c1 < cols && left + sheet_->ColumnWidth(c1) <= sx) left += sheet_->ColumnWidth(c1++);
  int c2 = c1, right = left;
  while (c2 <= cols && right < sx + viewport()->width()) right += sheet_->ColumnWidth(c2++);
  c2 = std::min(c2 - 1, cols);

  if (rows > 0 && cols > 0) {
    p.save();
    p.setClipRect(QRect(kGutterWidth, kHeaderHeight, viewport()->width(), viewport()->height()));
    // The origin is the corner of cell r1, c1, which lies under the headers when that cell is
    // partly scrolled off. The clip keeps it from showing there.
    sheet_->PaintCells(&p, r1, c1, r2, c2, QPointF(kGutterWidth + left - sx, kHeaderHeight + top - sy));
    // The selection, tinted, and the current cell framed.
    int s1, t1, s2, t2;
    sheet_->Selection(&s1, &t1, &s2, &t2);
    const QRect sel = CellRect(s1, t1).united(CellRect(s2, t2));
    p.fillRect(sel, QColor(51, 153, 255, 40));
    p.setPen(QPen(QColor(51, 102, 204), 2));
    // The pen is two pixels wide, so the frame is drawn one pixel in to stay within the cell.
    p.drawRect(CellRect(sheet_->CurrentRow(), sheet_->CurrentCol()).adjusted(1, 1, -1, -1));
    p.restore();
  }
  // Column letters and row numbers.
  p.fillRect(QRect(0, 0, viewport()->width(), kHeaderHeight), palette().button());
  p.fillRect(QRect(0, 0, kGutterWidth, viewport()->height()), palette().button());
  p.setPen(palette().buttonText().color());
  for (int c = c1, x = kGutterWidth + left - sx; c <= c2; x += sheet_->ColumnWidth(c++)) {
    const QRect cell(x, 0, sheet_->ColumnWidth(c), kHeaderHeight);
    p.drawText(cell, Qt::AlignCenter, rsvColumnLetters(c));
    p.drawLine(cell.topRight(), cell.bottomRight());
  }
  for (int r = r1, y = kHeaderHeight + top - sy; r <= r2; y += sheet_->RowHeight(r++)) {
    const QRect cell(0, y, kGutterWidth, sheet_->RowHeight(r));
    p.drawText(cell, Qt::AlignCenter, QString::number(r));
    p.drawLine(cell.bottomLeft(), cell.bottomRight());
  }
}

void ReportSheetView::MoveTo(int row, int col, bool extend) {
  // Callers may pass a row or column one step outside the sheet; it stops at the edge. An empty
  // sheet yields 1.
  row = std::clamp(row, 1, std::max(1, sheet_->RowCount()));
  col = std::clamp(col, 1, std::max(1, sheet_->ColumnCount()));
  if (extend) {
    // The anchor stays put while extending, so repeated calls stretch or shrink the selection
    // around the same starting cell.
    sheet_->SetSelection(anchorRow_, anchorCol_, row, col);
  } else {
    anchorRow_ = row;
    anchorCol_ = col;
    sheet_->SetCurrentCell(row, col);
  }
  // Keep the cell in view.
  const QRect cell = CellRect(row, col);
  // Scrolls just far enough to bring the cell out from under the headers or in from the far edge.
  if (cell.top() < kHeaderHeight) verticalScrollBar()->setValue(verticalScrollBar()->value() - (kHeaderHeight - cell.top()));
  if (cell.bottom() > viewport()->height()) verticalScrollBar()->setValue(verticalScrollBar()->value() + cell.bottom() - viewport()->height());
  if (cell.left() < kGutterWidth) horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (kGutterWidth - cell.left()));
  if (cell.right() > viewport()->width()) horizontalScrollBar()->setValue(horizontalScrollBar()->value() + cell.right() - viewport()->width());
  viewport()->update();
}

void ReportSheetView::mousePressEvent(QMouseEvent* event) {
  // The pending edit is stored before the click moves the current cell.
  if (editor_->isVisible()) Commit();
  int row, col;
  if (!CellAt(event->position().toPoint(), &row, &col)) return;
  const bool extend = (event->modifiers() & Qt::ShiftModifier) && event->button() == Qt::LeftButton;
  if (event->button() == Qt::RightButton) {
    int s1, t1, s2, t2;
    sheet_->Selection(&s1, &t1, &s2, &t2);
    if (row >= s1 && row <= s2 && col >= t1 && col <= t2) return;  // keep the selection for the menu
  }
  MoveTo(row, col, extend);
}

void ReportSheetView::mouseMoveEvent(QMouseEvent* event) {
  int row, col;
  // The press has already set the anchor through MoveTo, so dragging only extends from it.
  // Positions outside the cells are ignored.
  if ((event->buttons() & Qt::LeftButton) && CellAt(event->position().toPoint(), &row, &col)) MoveTo(row, col, true);
}

void ReportSheetView::mouseDoubleClickEvent(QMouseEvent* event) {
  int row, col;
  // The first press of the double click has already made this cell current, so EditCurrent needs
  // no position.
  if (CellAt(event->position().toPoint(), &row, &col)) EditCurrent();
}

void ReportSheetView::EditCurrent(const QString& text) {
  if (!sheet_->DesignMode()) return;
  // The edited cell is remembered separately, so Commit writes to it even if the current cell has
  // changed by then.
  editRow_ = sheet_->CurrentRow();
  editCol_ = sheet_->CurrentCol();
  editor_->setText(text.isEmpty() ? sheet_->CellRawText(editRow_, editCol_) : text);
  editor_->setGeometry(CellRect(editRow_, editCol_));
  editor_->show();
  editor_->setFocus();
}

bool ReportSheetView::eventFilter(QObject* watched, QEvent* event) {
  // Enter stores the edit and moves down, Escape drops it; neither reaches the view, which
  // would open the editor again.
  if (watched == editor_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Commit();
      // On the last row MoveTo clamps the step down, so the current cell stays there.
      MoveTo(editRow_ + 1, editCol_, false);
      setFocus();
      return true;
    }
    if (key == Qt::Key_Escape) {
      // Hiding the editor without Commit drops the text, since a later Commit returns at once for
      // a hidden editor.
      editor_->hide();
      setFocus();
      return true;
    }
  }
  return QAbstractScrollArea::eventFilter(watched, event);
}

void ReportSheetView::Commit() {
  if (!editor_->isVisible()) return;
  editor_->hide();
  const QString text = editor_->text();
  // Unchanged text is not written back, so opening and leaving a cell does not touch the sheet.
  if (text == sheet_->CellRawText(editRow_, editCol_)) return;
  if (text.startsWith(u'='))
    sheet_->SetFormula(editRow_, editCol_, text);
  else
    sheet_->SetCellText(editRow_, editCol_, text);
}

void ReportSheetView::keyPressEvent(QKeyEvent* event) {
  const int row = sheet_->CurrentRow(), col = sheet_->CurrentCol();
  const bool extend = event->modifiers() & Qt::ShiftModifier;
  switch (event->key()) {
    case Qt::Key_Up: MoveTo(row - 1, col, extend); return;
    case Qt::Key_Down: MoveTo(row + 1, col, extend); return;
    case Qt::Key_Left: MoveTo(row, col - 1, extend); return;
    case Qt::Key_Right:
    case Qt::Key_Tab: MoveTo(row, col + 1, extend); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2: EditCurrent(); return;
    // The key is consumed outside design mode too, but then clears nothing.
    case Qt::Key_Delete:
      if (sheet_->DesignMode()) {
        int s1, t1, s2, t2;
        sheet_->Selection(&s1, &t1, &s2, &t2);
        sheet_->ClearCells(s1, t1, s2, t2);
      }
      return;
    default: break;
  }
  // A printable character opens the editor holding just that character, so typing replaces the old
  // text. Control combinations go on to the base class.
  if (!event->text().isEmpty() && event->text().at(0).isPrint() && !(event->modifiers() & Qt::ControlModifier)) {
    EditCurrent(event->text());
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

void ReportSheetView::contextMenuEvent(QContextMenuEvent* event) {
  const QList<SheetPopupItem> items = sheet_->PopupItems();
  if (items.isEmpty()) return;
  QMenu menu(this);
  for (const SheetPopupItem& item : items) {
    // Type 3 is a separator and carries no command; type 2 is an item that can be ticked.
    if (item.type == 3) {
      menu.addSeparator();
      continue;
    }
    QAction* a = menu.addAction(item.caption);
    a->setCheckable(item.type == 2);
    a->setChecked(item.tick);
    // The command is copied into the lambda, because the loop's item is gone by the time an action
    // is chosen.
    connect(a, &QAction::triggered, this, [this, command = item.command] { emit PopupCommand(command); });
  }
  menu.exec(event->globalPos());
}
