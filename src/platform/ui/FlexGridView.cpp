/*
 * Draws a grid control and handles its mouse, keys and cell editors through Qt table views. One
 * main view shows the whole grid; once it is scrolled, up to three overlays cover its top, left
 * and corner so that fixed rows and frozen columns stay in place. The views pass their events to
 * one shared coordinator, which calls the grid or emits its signals, while a shared delegate
 * paints cells and makes editors from the same model records. Layout goes one way: sync publishes
 * model changes, sets sizes and spans, places the overlays and then scrolls. Flags such as
 * syncing_ and applyingScroll_ keep Qt's answering signals from being taken for user actions.
 */
#include "platform/ui/FlexGridView.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <algorithm>

#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FlexGridModel.h"
#include "platform/ui/VbKeys.h"

namespace flexgridview_detail {

// Pixels per outline level. The 9-pixel button has to stay narrower than this step, because the
// text of a node starts one step after the place where its button starts.
constexpr int kOutlineIndentPx = 14;
constexpr int kOutlineBoxPx = 9;
constexpr int kResizeGripPx = 3;

// A code outside the nine named ones falls to the general rule, which looks at the text itself:
// "12" goes right, "abc" and an empty text go left, all centred vertically.
Qt::Alignment QtAlignment(int code, const QString& text) {
  switch (code) {
    case flexAlignLeftTop: return Qt::AlignLeft | Qt::AlignTop;
    case flexAlignLeftCenter: return Qt::AlignLeft | Qt::AlignVCenter;
    case flexAlignLeftBottom: return Qt::AlignLeft | Qt::AlignBottom;
    case flexAlignCenterTop: return Qt::AlignHCenter | Qt::AlignTop;
    case flexAlignCenterCenter: return Qt::AlignCenter;
    case flexAlignCenterBottom: return Qt::AlignHCenter | Qt::AlignBottom;
    case flexAlignRightTop: return Qt::AlignRight | Qt::AlignTop;
    case flexAlignRightCenter: return Qt::AlignRight | Qt::AlignVCenter;
    case flexAlignRightBottom: return Qt::AlignRight | Qt::AlignBottom;
    default:  // general: numbers right, texts left
      return (!text.isEmpty() && vb::IsNumeric(QVariant(text)) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
  }
}

// Shrinks a picture that is higher than size and keeps its proportions; a smaller pixmap or image
// is never enlarged. A value of another type gives a null pixmap, which paint takes as no picture.
QPixmap PixmapOf(const QVariant& v, int size) {
  switch (v.typeId()) {
    case QMetaType::QPixmap: {
      const QPixmap p = v.value<QPixmap>();
      return p.height() > size ? p.scaledToHeight(size, Qt::SmoothTransformation) : p;
    }
    case QMetaType::QImage: {
      const QImage i = v.value<QImage>();
      return QPixmap::fromImage(i.height() > size ? i.scaledToHeight(size, Qt::SmoothTransformation) : i);
    }
    case QMetaType::QIcon:
      return v.value<QIcon>().pixmap(size, size);
    default:
      return QPixmap();
  }
}

// The editor of a "..." column: a text box with the cell button beside it.
class FlexGridButtonEditor : public QWidget {
 public:
  explicit FlexGridButtonEditor(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    edit = new QLineEdit(this);
    edit->setFrame(false);
    button = new QToolButton(this);
    button->setText(QStringLiteral("..."));
    // The button must not take the focus: a click on it would otherwise take the focus from the
    // text box in the middle of an edit.
    button->setFocusPolicy(Qt::NoFocus);
    button->setObjectName(QStringLiteral("flexGridCellButton"));
    layout->addWidget(edit, 1);
    layout->addWidget(button);
    // Whoever calls setFocus on the editor, as openEditor does, thereby puts the cursor in the
    // text box.
    setFocusProxy(edit);
  }
  QLineEdit* edit;
  QToolButton* button;
};

// A drop-down editor that tells the grid when its list opens.
class FlexGridComboEditor : public QComboBox {
 public:
  FlexGridComboEditor(FlexGrid* grid, QWidget* parent) : QComboBox(parent), grid_(grid) {}
  void showPopup() override {
    // Emitted before the base call, so a handler runs while the list is still closed.
    if (grid_) emit grid_->ComboDropDown();
    QComboBox::showPopup();
  }

 private:
  QPointer<FlexGrid> grid_;
};

}  // namespace flexgridview_detail

namespace fgvd = flexgridview_detail;

// ---- the part model ------------------------------------------------------------------------

FlexGridPartModel::FlexGridPartModel(FlexGridModel* source, QObject* parent)
    : QAbstractTableModel(parent), source_(source) {
  // The source's reset is passed on in its two halves, so that views on the part drop their
  // indexes before the source changes and ask for the new counts after it.
  connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
    inSourceReset_ = true;
    beginResetModel();
  });
  connect(source, &QAbstractItemModel::modelReset, this, [this] {
    endResetModel();
    inSourceReset_ = false;
  });
  // A change anywhere in the source is reported as a change of the whole part, because the
  // source's range may lie partly outside the limits. An empty part reports nothing, as it has no
  // valid corner cells.
  connect(source, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex&, const QModelIndex&) {
    const int r = rowCount(), c = columnCount();
    if (r > 0 && c > 0) emit dataChanged(index(0, 0), index(r - 1, c - 1));
  });
}

// A negative limit means no limit. Equal limits return early, which spares the attached view a
// needless reset on every sync.
void FlexGridPartModel::setLimits(int rowLimit, int colLimit) {
  if (rowLimit == rowLimit_ && colLimit == colLimit_) return;
  beginResetModel();
  rowLimit_ = rowLimit;
  colLimit_ = colLimit;
  endResetModel();
}

int FlexGridPartModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  const int n = source_->rowCount();
  // The limit only cuts the count down: with 50 source rows a limit of 2 gives 2, a limit of 80 or
  // of -1 gives 50.
  return rowLimit_ < 0 ? n : std::min(n, rowLimit_);
}

int FlexGridPartModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  const int n = source_->columnCount();
  return colLimit_ < 0 ? n : std::min(n, colLimit_);
}

QVariant FlexGridPartModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return QVariant();
  // A part starts at the source's cell 0,0, so row and column carry over unchanged. The same
  // numbers therefore name the same cell in each of the views.
  return source_->data(source_->index(index.row(), index.column()), role);
}

Qt::ItemFlags FlexGridPartModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return source_->flags(source_->index(index.row(), index.column()));
}

// ---- a view ------------------------------------------------------------------------------

FlexGridView::FlexGridView(FlexGridViews* views, Part part, QWidget* parent)
    : QTableView(parent), views_(views), part_(part) {
  setObjectName(part == Main ? QStringLiteral("flexGridView") : QStringLiteral("flexGridOverlay"));
  // The headers are hidden but still hold the sizes, positions and hidden state of the rows and
  // columns, which the layout and scroll code reads back from them.
  horizontalHeader()->hide();
  verticalHeader()->hide();
  // A minimum of 0 lets a row or column be made as small as the grid asks, down to nothing.
  horizontalHeader()->setMinimumSectionSize(0);
  verticalHeader()->setMinimumSectionSize(0);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Qt's own selecting and edit triggers are off: the grid keeps the selection and opens editors
  // itself through openEditor.
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(false);
  // Scroll bar values must be pixels: applyScroll and shownEdge add and subtract them with section
  // positions.
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setMouseTracking(true);
  if (part != Main) {
    setFrameShape(QFrame::NoFrame);
    // An overlay never takes the focus, so the main view's focus alone tells whether the grid has
    // it. Its hidden scroll bars are still used, to move its contents along with the main view.
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
}

void FlexGridView::dropEditor(QWidget* editor) {
  // Tells closeEditor that the grid itself is closing this widget. Without the flag the call would
  // go round to editorClosedByView and try to end the edit again.
  dropping_ = true;
  QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
  dropping_ = false;
}

void FlexGridView::mousePressEvent(QMouseEvent* event) {
  // The base handler is not called here or in the other mouse and key handlers, so none of Qt's
  // own click or key behaviour runs beside the grid's.
  ErrorTrap(QStringLiteral("FlexGrid"), QStringLiteral("MouseDown"), [&] { views_->mousePress(this, event); });
}

void FlexGridView::mouseMoveEvent(QMouseEvent* event) {
  ErrorTrap(QStringLiteral("FlexGrid"), QStringLiteral("MouseMove"), [&] { views_->mouseMove(this, event); });
}

void FlexGridView::mouseReleaseEvent(QMouseEvent* event) {
  ErrorTrap(QStringLiteral("FlexGrid"), QStringLiteral("MouseUp"), [&] { views_->mouseRelease(this, event); });
}

void FlexGridView::mouseDoubleClickEvent(QMouseEvent* event) {
  ErrorTrap(QStringLiteral("FlexGrid"), QStringLiteral("DblClick"), [&] { views_->mouseDoubleClick(this, event); });
}

void FlexGridView::keyPressEvent(QKeyEvent* event) {
  ErrorTrap(QStringLiteral("FlexGrid"), QStringLiteral("KeyDown"), [&] { views_->keyPress(event); });
}

void FlexGridView::keyReleaseEvent(QKeyEvent* event) {
  ErrorTrap(QStringLiteral("FlexGrid"), QStringLiteral("KeyUp"), [&] { views_->keyRelease(event); });
}

void FlexGridView::wheelEvent(QWheelEvent* event) {
  if (part_ == Main) {
    QTableView::wheelEvent(event);
    return;
  }
  // the overlays do not scroll by themselves
  QCoreApplication::sendEvent(views_->main()->viewport(), event);
}

void FlexGridView::scrollTo(const QModelIndex&, ScrollHint) {
  // The grid scrolls itself (ShowCell): Qt's idea of "visible" does not know the overlays.
}

void FlexGridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  if (dropping_) {
    QTableView::closeEditor(editor, hint);
    return;
  }
  // Qt closes an editor that lost the focus: that ends the grid's edit as a commit.
  views_->editorClosedByView(this, editor, hint);
}

void FlexGridView::commitData(QWidget*) {
  // The grid stores the edit itself (FinishEditing), after ValidateEdit.
}

void FlexGridView::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  // The dotted frame of the current cell is painted only while the main view has the focus, so
  // gaining or losing it needs a repaint.
  views_->repaint();
}

bool FlexGridView::viewportEvent(QEvent* event) {
  // Qt handles the event first, so that the overlays are placed against a view that has already
  // taken in its new size.
  const bool result = QTableView::viewportEvent(event);
  // scroll bars coming and going change the cell area: the overlays follow it
  if (part_ == Main && event->type() == QEvent::Resize) views_->placeOverlays();
  return result;
}

void FlexGridView::focusOutEvent(QFocusEvent* event) {
  QTableView::focusOutEvent(event);
  views_->repaint();
}

// ---- the delegate --------------------------------------------------------------------------

FlexGridDelegate::FlexGridDelegate(FlexGridViews* views) : QStyledItemDelegate(views->main()), views_(views) {}

// Paints in layers: background, header edge, outline button, picture, then check box or text, and
// the focus frame last. The outline and the picture each narrow the content rectangle, and the
// text gets what is left.
void FlexGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  FlexGrid* g = views_->grid();
  const FlexGridModel& m = *views_->model();
  const int r = index.row(), c = index.column();
  // The index comes from the view's last layout, while the records may have shrunk since. Such a
  // cell is left unpainted until the next sync.
  if (r >= m.rows() || c >= m.cols()) return;
  const QRect rect = option.rect;
  const bool fixed = m.isFixedCell(r, c);
  const FlexCellAttr* a = m.attr(r, c);
  const bool selected = !fixed && views_->cellHighlighted(r, c);

  // A colour set on the cell itself wins over the default for fixed or ordinary cells, and the
  // selection colours win over both. Fixed cells are never shown as selected.
  int back = a && (a->has & FlexCellAttr::HasBack) ? a->back : (fixed ? m.backColorFixed : m.backColor);
  int fore = a && (a->has & FlexCellAttr::HasFore) ? a->fore : (fixed ? m.foreColorFixed : m.foreColor);
  if (selected) {
    back = m.backColorSel;
    fore = m.foreColorSel;
  }
  painter->save();
  painter->fillRect(rect, FlexGrid::ToQColor(back));
  if (fixed) {
    // a raised edge, as header cells have
    painter->setPen(option.palette.color(QPalette::Light));
    painter->drawLine(rect.topLeft(), rect.topRight());
    painter->drawLine(rect.topLeft(), rect.bottomLeft());
  }

  QRect content = rect.adjusted(2, 0, -2, 0);
  // outline: indentation and the button of a node with rows under it
  if (!fixed && c == m.outlineCol && m.outlineBar != flexOutlineBarNone) {
    const QRect box = views_->outlineButtonRect(r, rect);
    const int indent = views_->outlineIndent(r);
    if (!box.isEmpty()) {
      painter->setPen(option.palette.color(QPalette::Dark));
      painter->setBrush(option.palette.color(QPalette::Base));
      painter->drawRect(box);
      const int cy = box.center().y(), cx = box.center().x();
      painter->setPen(option.palette.color(QPalette::Text));
      painter->drawLine(box.left() + 2, cy, box.right() - 2, cy);
      // The upright stroke turns the minus into a plus, for a collapsed node only.
      if (m.row(r).collapsed == flexOutlineCollapsed) painter->drawLine(cx, box.top() + 2, cx, box.bottom() - 2);
    }
    // Rows without a button are indented too. At level 2 the indent is 2 * 14 + 14 = 42, so the
    // text starts 44 pixels from the cell's left edge, and a button at that level covers pixels 30
    // to 38.
    content.setLeft(content.left() + indent);
  }

  // picture
  if (a && (a->has & FlexCellAttr::HasPicture)) {
    // A picture is at most 16 pixels high and leaves two pixels of the row free: a 12-pixel row
    // gives 10. The lower bound of 1 keeps the size positive in very low rows.
    const QPixmap pix = fgvd::PixmapOf(a->picture, std::max(1, std::min(rect.height() - 2, 16)));
    // An alignment outside 6 to 8, or none set, puts the picture at the left, before the text.
    const bool right = (a->has & FlexCellAttr::HasPictureAlign) && a->pictureAlign >= 6 && a->pictureAlign <= 8;
    if (!pix.isNull() && right) {
      // A button at the cell's right edge (a chooser): the text keeps the room left of it.
      const QPoint at(content.right() - pix.width() + 1, rect.top() + (rect.height() - pix.height()) / 2);
      painter->drawPixmap(at, pix);
      // With the content ending at pixel 97 and a picture 16 wide, the picture covers 82 to 97 and
      // the text now ends at 79, which leaves two pixels between them.
      content.setRight(content.right() - pix.width() - 2);
    } else if (!pix.isNull()) {
      const QPoint at(content.left(), rect.top() + (rect.height() - pix.height()) / 2);
      painter->drawPixmap(at, pix);
      content.setLeft(content.left() + pix.width() + 2);
    }
  }

  // A Boolean column shows only the box and no text. The box is 13 pixels square in the middle of
  // the cell, and mousePress looks for clicks around that same centre.
  if (!fixed && m.col(c).dataType == flexDTBoolean) {
    QStyleOptionButton box;
    const int s = 13;
    box.rect = QRect(rect.center().x() - s / 2, rect.center().y() - s / 2, s, s);
    box.state = QStyle::State_Enabled | (m.isChecked(r, c) ? QStyle::State_On : QStyle::State_Off);
    const QWidget* w = option.widget;
    (w ? w->style() : QApplication::style())->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, w);
  } else {
    QString text = m.displayText(r, c);
    if (!text.isEmpty()) {
      // The pair goes first: replacing single carriage returns before it would turn each "\r\n"
      // into two line breaks.
      text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
      text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
      int code = a && (a->has & FlexCellAttr::HasAlign) ? a->align : m.col(c).align;
      // The cell's own alignment comes first, then the fixed alignment for cells in the fixed
      // rows, then the column's. Row headers below the fixed rows thus follow their column.
      if (fixed && !(a && (a->has & FlexCellAttr::HasAlign)) && r < m.fixedRows) code = g->FixedAlignment(c);
      QFont font = option.font;
      if (a && (a->has & FlexCellAttr::HasBold)) font.setBold(a->bold);
      if (a && (a->has & FlexCellAttr::HasUnderline)) font.setUnderline(a->underline);
      painter->setFont(font);
      painter->setPen(FlexGrid::ToQColor(fore));
      int flags = int(fgvd::QtAlignment(code, text));
      const bool multiLine = text.contains(QLatin1Char('\n'));
      // A text is cut off with an ellipsis only when it is a single line and wrapping is off. Text
      // with line breaks is drawn as it is, since eliding works on one line.
      if (m.wordWrap) {
        flags |= Qt::TextWordWrap;
      } else if (!multiLine) {
        text = QFontMetrics(font).elidedText(text, Qt::ElideRight, content.width());
      }
      painter->drawText(content, flags, text);
    }
  }

  // the current cell
  if (r == g->Row() && c == g->Col() && !fixed && !g->IsEditing() && views_->main()->hasFocus()) {
    painter->setPen(QPen(option.palette.color(QPalette::Text), 1, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    // The outline drawn by a one-pixel pen reaches one pixel past the rectangle's right and
    // bottom. Taking off 2 there and 1 at the left and top puts the frame one pixel inside the
    // cell on all sides.
    painter->drawRect(rect.adjusted(1, 1, -2, -2));
  }
  painter->restore();
}

// Called by Qt from view->edit in openEditor. The cell button takes precedence over a list, and a
// plain text box is the fallback. The starting text is the grid's edit text, which may differ from
// the cell's, for example after a typed first key or a reopening.
QWidget* FlexGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
  FlexGrid* g = views_->grid();
  const FlexGridModel& m = *views_->model();
  const int c = index.column();
  const FlexColRec& col = m.col(c);
  const QString text = g->EditText();
  QWidget* editor = nullptr;
  if (col.comboButton) {
    auto* e = new fgvd::FlexGridButtonEditor(parent);
    e->edit->setText(text);
    // Qt installs the delegate as event filter on the editor widget only, but here the keys and
    // focus changes arrive at the text box inside it. The cast is needed because createEditor is
    // const.
    e->edit->installEventFilter(const_cast<FlexGridDelegate*>(this));
    QObject::connect(e->button, &QToolButton::clicked, g, [g] { g->PressCellButton(); });
    editor = e;
  } else if (!col.combo.empty()) {
    auto* e = new fgvd::FlexGridComboEditor(g, parent);
    e->setEditable(col.comboEditable);
    e->setInsertPolicy(QComboBox::NoInsert);  // typed text is the cell's, not a new entry
    for (const FlexComboEntry& entry : col.combo) e->addItem(entry.text, entry.value);
    if (col.comboEditable) {
      e->setEditText(text);
    } else {
      // A text that is not in the list gives index -1, so the box shows no entry; editorText
      // reports that case as no text.
      e->setCurrentIndex(e->findText(text));
    }
    const int row = index.row();
    // Runs when the user picks an entry, even the one already chosen. A handler of ComboCloseUp
    // can set finish to false to keep the editor open, and it may have ended the edit itself,
    // hence the second test.
    QObject::connect(e, &QComboBox::activated, g, [g, row, c](int) {
      bool finish = true;
      emit g->ComboCloseUp(row, c, finish);
      if (finish && g->IsEditing()) g->FinishEditing(false);
    });
    editor = e;
  } else {
    auto* e = new QLineEdit(parent);
    e->setFrame(false);
    e->setText(text);
    editor = e;
  }
  editor->setObjectName(QStringLiteral("flexGridEditor"));
  // The cell is still painted under the editor and would otherwise show through.
  editor->setAutoFillBackground(true);
  // This is how openEditor learns that an editor was made, and how later events are recognised as
  // belonging to it.
  views_->editor_ = editor;
  return editor;
}

void FlexGridDelegate::setEditorData(QWidget*, const QModelIndex&) const {
  // the editor starts with the grid's edit text, set when it was made
}

void FlexGridDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const {
  // the grid stores the edit (FinishEditing)
}

void FlexGridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                            const QModelIndex&) const {
  editor->setGeometry(option.rect);
}

// The grid sees each key before Qt's delegate does. A key that editorKey has handled stops here,
// so the delegate's own commit and close on Enter, Tab or Escape does not run as well.
bool FlexGridDelegate::eventFilter(QObject* object, QEvent* event) {
  auto* w = qobject_cast<QWidget*>(object);
  if (event->type() == QEvent::KeyPress && w) {
    bool handled = false;
    ErrorTrap(QStringLiteral("FlexGrid"), QStringLiteral("KeyPressEdit"),
              [&] { handled = views_->editorKey(w, static_cast<QKeyEvent*>(event)); });
    if (handled) return true;
  }
  if (event->type() == QEvent::FocusOut && w && views_->editor_ && w != views_->editor_.data()) {
    // the text box inside a cell-button editor: focus moving within the editor is no exit
    QWidget* f = QApplication::focusWidget();
    for (; f; f = f->parentWidget())
      if (f == views_->editor_.data()) return false;
    // The base class must be given the whole editor, not the text box: it asks the view to close
    // the widget it is handed, and the view knows only the outer one.
    return QStyledItemDelegate::eventFilter(views_->editor_.data(), event);
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

// ---- the views -------------------------------------------------------------------------------

FlexGridViews::FlexGridViews(FlexGrid* grid) : grid_(grid) {
  FlexGridModel* m = grid->model_.get();
  main_ = new FlexGridView(this, FlexGridView::Main, grid);
  main_->setModel(m);
  // The delegate takes the main view as its parent, so that view must exist by now.
  delegate_ = new FlexGridDelegate(this);
  main_->setItemDelegate(delegate_);
  QObject::connect(main_->verticalScrollBar(), &QScrollBar::valueChanged, main_, [this](int) { verticalScrolled(); });
  QObject::connect(main_->horizontalScrollBar(), &QScrollBar::valueChanged, main_, [this](int) { horizontalScrolled(); });
  // Qt cuts a scroll value off at the current range. When the range changes later, the wanted top
  // row is applied again; during a sync this is left out, as sync scrolls at its end.
  QObject::connect(main_->verticalScrollBar(), &QScrollBar::rangeChanged, main_, [this](int, int) {
    if (!syncing_) applyScroll();
  });
  QObject::connect(main_->horizontalScrollBar(), &QScrollBar::rangeChanged, main_, [this](int, int) {
    if (!syncing_) applyScroll();
  });
}

// Gives the frame width and size hints a table view would have, without making one for the grid. A
// probe view is measured once per change of style and the result kept; the returned reference
// points to that one shared record, so a call with another style overwrites it.
const FlexGridViews::ViewHints& FlexGridViews::UnmadeViewHints(const QWidget* grid) {
  struct Measured {
    const QStyle* style = nullptr;
    ViewHints hints;
  };
  static Measured measured;
  const QStyle* style = grid->style();
  if (measured.style != style) {
    QTableView probe;
    // The probe already has the application's style, so only a grid with a different one needs it
    // set.
    if (style != QApplication::style()) probe.setStyle(const_cast<QStyle*>(style));
    measured.hints = ViewHints{probe.frameWidth(), probe.sizeHint(), probe.minimumSizeHint()};
    measured.style = style;
  }
  return measured.hints;
}

// The fixed rows and frozen columns are views laid over the main one, needed once the cells
// scroll under them. Until the grid is first scrolled the main view shows them in their places
// itself, so they are made then: a list opened and read from its top costs one view.
bool FlexGridViews::scrolledAway() const {
  return main_->verticalScrollBar()->value() > 0 || main_->horizontalScrollBar()->value() > 0;
}

void FlexGridViews::makeOverlays() {
  // The pointer top_ stands for all three overlays: they are made together or not at all. They
  // start hidden and without limits, so limitOverlays, layOutOverlays and placeOverlays have to
  // follow.
  if (top_) return;
  FlexGridModel* m = grid_->model_.get();
  topModel_ = new FlexGridPartModel(m, main_);
  leftModel_ = new FlexGridPartModel(m, main_);
  cornerModel_ = new FlexGridPartModel(m, main_);
  top_ = new FlexGridView(this, FlexGridView::Top, main_);
  left_ = new FlexGridView(this, FlexGridView::Left, main_);
  corner_ = new FlexGridView(this, FlexGridView::Corner, main_);
  top_->setModel(topModel_);
  left_->setModel(leftModel_);
  corner_->setModel(cornerModel_);
  for (FlexGridView* v : {top_, left_, corner_}) {
    v->setItemDelegate(delegate_);
    v->hide();
    // Polished now, so that a style sheet's colours do not replace the grid's, set after this.
    v->ensurePolished();
  }
  // an overlay whose range changes after the main view scrolled must catch up with it
  QObject::connect(top_->horizontalScrollBar(), &QScrollBar::rangeChanged, main_, [this](int, int) {
    top_->horizontalScrollBar()->setValue(main_->horizontalScrollBar()->value());
  });
  QObject::connect(left_->verticalScrollBar(), &QScrollBar::rangeChanged, main_, [this](int, int) {
    left_->verticalScrollBar()->setValue(main_->verticalScrollBar()->value());
  });
}

// Loops over the views go through here, so that they work both before and after the overlays
// exist. The main view always comes first.
std::vector<FlexGridView*> FlexGridViews::views() const {
  if (!top_) return {main_};
  return {main_, top_, left_, corner_};
}

FlexGridViews::~FlexGridViews() {
  // The view widgets go here, before this object and the grid's model do. Left to the grid
  // widget's own teardown they would outlive both: a view holding the focus then gets its
  // focus-out from ~QWidget and repaints through freed memory.
  for (FlexGridView* v : views()) v->setModel(nullptr);
  delete main_;  // the overlays, part models and delegate are its children
}

FlexGridModel* FlexGridViews::model() const { return grid_->model_.get(); }

// Before the first sync, or while the grid is hidden, the viewport's own size says nothing yet. It
// is then worked out from the grid: 300 wide with a frame of 1 gives 298, scroll bars not counted.
QSize FlexGridViews::viewportSize() const {
  if (grid_->isVisible() && synced_) return main_->viewport()->size();
  const int fw = main_->frameWidth();
  return QSize(std::max(0, grid_->width() - 2 * fw), std::max(0, grid_->height() - 2 * fw));
}

QPoint FlexGridViews::viewportOffset() const {
  if (grid_->isVisible() && synced_) return main_->viewport()->mapTo(grid_, QPoint(0, 0));
  const int fw = main_->frameWidth();
  return QPoint(fw, fw);
}

// Gives the pixel where a row or column starts in the main viewport: a section at 250 with the bar
// at 100 gives 150. It returns false and leaves px alone whenever the header may be out of date,
// so the caller must then find the edge in another way.
bool FlexGridViews::shownEdge(Qt::Orientation along, int index, int& px) const {
  if (!grid_->isVisible() || !synced_ || syncing_ || model()->structureDirty() || model()->layoutDirty) return false;
  const bool cols = along == Qt::Horizontal;
  const QHeaderView* h = cols ? main_->horizontalHeader() : main_->verticalHeader();
  if (index < 0 || index >= h->count() || h->isSectionHidden(index)) return false;
  px = h->sectionPosition(index) - (cols ? main_->horizontalScrollBar() : main_->verticalScrollBar())->value();
  return true;
}

// Compares the model with what was last set on this view, kept in applied, and touches only the
// differences. The caller must pass wasReset after a model reset, because the header has then
// forgotten sizes and hidden rows and the record no longer matches it.
void FlexGridViews::applyLayout(FlexGridView* view, Applied& applied, int rows, int cols, bool wasReset) {
  FlexGridModel& m = *model();
  const int defPx = FlexGrid::TwipsToPixels(std::max(m.defaultRowHeight, m.rowHeightMin));
  QHeaderView* vh = view->verticalHeader();
  // A new default height alone keeps the record of hidden rows, since the header keeps them
  // hidden. A reset or another row count starts that record afresh too.
  if (wasReset || applied.defaultPx != defPx || int(applied.rowPx.size()) != rows) {
    if (vh->defaultSectionSize() != defPx) vh->setDefaultSectionSize(defPx);
    // setDefaultSectionSize resized every shown row; a reset showed them all
    applied.rowPx.assign(size_t(rows), defPx);
    if (wasReset || int(applied.rowHidden.size()) != rows) applied.rowHidden.assign(size_t(rows), 0);
    applied.defaultPx = defPx;
  }
  // With updates on, every hidden or resized row makes the header recompute all section
  // positions: off while rows change, a collapse of 100,000 rows stays linear.
  const bool headerUpdates = vh->updatesEnabled();
  vh->setUpdatesEnabled(false);
  for (int r = 0; r < rows; ++r) {
    const FlexRowRec& rec = m.row(r);
    const char hidden = m.rowHidden(r) ? 1 : 0;
    if (hidden != applied.rowHidden[size_t(r)]) {
      view->setRowHidden(r, hidden != 0);
      applied.rowHidden[size_t(r)] = hidden;
    }
    // The height of a hidden row is not set. Its old value stays in the record and is compared
    // again once the row is shown.
    if (!hidden) {
      // A negative height means that the row has none of its own and takes the default.
      const int px = rec.height >= 0 ? FlexGrid::TwipsToPixels(rec.height) : defPx;
      if (px != applied.rowPx[size_t(r)]) {
        view->setRowHeight(r, px);
        applied.rowPx[size_t(r)] = px;
      }
    }
  }
  vh->setUpdatesEnabled(headerUpdates);
  // The same for columns: only what changed is set, with the header's updates off, so that a
  // sheet of 100,000 columns is laid out in linear time.
  QHeaderView* hh = view->horizontalHeader();
  const bool columnUpdates = hh->updatesEnabled();
  hh->setUpdatesEnabled(false);
  for (int c = 0; c < cols; ++c) {
    const FlexColRec& col = m.col(c);
    if (col.hidden) {
      if (!hh->isSectionHidden(c)) view->setColumnHidden(c, true);
      continue;
    }
    // The column must be shown before its width is compared, because a hidden section reports a
    // size of 0.
    if (hh->isSectionHidden(c)) view->setColumnHidden(c, false);
    const int px = FlexGrid::TwipsToPixels(col.width >= 0 ? col.width : m.defaultColWidth);
    if (hh->sectionSize(c) != px) view->setColumnWidth(c, px);
  }
  hh->setUpdatesEnabled(columnUpdates);
  view->setWordWrap(m.wordWrap);
}

void FlexGridViews::applySpans(FlexGridView* view, Applied& applied, int rows, int cols) {
  const std::vector<QRect>& ranges = model()->mergedRanges();
  // A list without merged cells passes here on every page: a view given none keeps none.
  if (applied.spans == 0 && ranges.empty()) return;
  view->clearSpans();
  applied.spans = 0;
  for (const QRect& span : ranges) {
    // Ranges are rectangles with columns as x and rows as y. One that does not fit wholly into the
    // view is left out: an overlay of 2 rows skips a range over rows 1 to 3, as its bottom 3 is
    // not below 2.
    if (span.bottom() >= rows || span.right() >= cols) continue;
    view->setSpan(span.top(), span.left(), span.height(), span.width());
    // The count tells the next pass whether there is something to clear when the model has no
    // merged cells any more.
    ++applied.spans;
  }
}

// Brings the views up to date with the model. The order matters: limits and default height go in
// before publish, sizes and spans after it, the overlays are placed once the sizes are known, and
// scrolling comes last because it needs final section positions. A nested call returns at once.
void FlexGridViews::sync() {
  if (syncing_) return;
  // Overlays made in this pass have nothing set on them yet, so fresh forces a full layout even if
  // the model has not changed.
  const bool fresh = !top_ && scrolledAway() && !grid_->size().isEmpty();
  if (fresh) makeOverlays();
  syncing_ = true;
  inSync_ = true;
  FlexGridModel& m = *model();
  const bool structural = m.structureDirty();
  const bool layout = structural || m.layoutDirty || !synced_ || fresh;
  const bool data = m.dataDirty();

  // an open editor does not survive a reset: note it and open it again after
  const bool reopen = structural && grid_->editing_ && editor_;
  if (reopen) {
    QString t;
    // What was typed so far is kept in the grid, and createEditor reads it back when the editor is
    // opened again at the end.
    if (editorText(t)) grid_->editText_ = t;
    closeEditor();
  }

  const int defPx = FlexGrid::TwipsToPixels(std::max(m.defaultRowHeight, m.rowHeightMin));
  // Set before publish, so that the rows made by the reset start at the default height and
  // applyLayout has to resize only the exceptions.
  if (structural || fresh)
    for (FlexGridView* v : views())
      if (v->verticalHeader()->defaultSectionSize() != defPx) v->verticalHeader()->setDefaultSectionSize(defPx);
  limitOverlays();
  // The views learn of the model's changes here, and only from here on do their headers have
  // sections for the new rows and columns.
  m.publish();

  const int rows = m.rows(), cols = m.cols();
  const bool reset = structural || !synced_;
  if (layout) {
    applyLayout(main_, mainApplied_, rows, cols, reset);
    main_->horizontalHeader()->setStretchLastSection(grid_->extendLastCol_);
    applyBackground(main_, mainApplied_);
  }
  if (layout || data) applySpans(main_, mainApplied_, rows, cols);
  layOutOverlays(layout, reset || fresh, layout || data);
  if (layout) m.layoutDirty = false;
  // placeOverlays and applyScroll do nothing before this is set.
  synced_ = true;
  applyScrollBars();
  for (FlexGridView* v : views()) v->layoutNow();
  placeOverlays();
  // applyScroll returns while syncing_ is on, so that flag goes off first. inSync_ stays on over
  // the call, which holds back overlaysOnScroll until the scroll position has settled.
  syncing_ = false;
  applyScroll();
  inSync_ = false;
  overlaysOnScroll();  // scrolled by this pass
  repaint();
  // The edit may have ended during the pass, so the state is asked again.
  if (reopen && grid_->editing_) openEditor(grid_->editRow_, grid_->editCol_, false);
}

// Makes the overlays on the first scroll away from the top left corner and does nothing once they
// exist. When nothing else is pending, the main view's layout is left alone and only the overlays
// are laid out.
void FlexGridViews::overlaysOnScroll() {
  if (top_ || inSync_ || syncing_ || !synced_ || !scrolledAway() || grid_->size().isEmpty()) return;
  FlexGridModel& m = *model();
  // Changes not laid out yet: a whole pass lays them out and makes the overlays.
  if (m.structureDirty() || m.layoutDirty || m.dataDirty()) {
    sync();
    return;
  }
  makeOverlays();
  limitOverlays();
  layOutOverlays(true, true, true);
  for (FlexGridView* v : {top_, left_, corner_}) v->layoutNow();
  placeOverlays();
}

void FlexGridViews::limitOverlays() {
  if (!top_) return;
  // With 1 fixed row, 1 fixed column and 2 frozen ones, the top part has 1 row and all columns,
  // the left part all rows and 3 columns, the corner 1 row and 3 columns. The minimum covers a
  // grid with fewer rows or columns than that.
  const FlexGridModel& m = *model();
  const int F = std::min(m.fixedRows, m.rows());
  const int Z = std::min(m.fixedCols + m.frozenCols, m.cols());
  topModel_->setLimits(F, -1);
  leftModel_->setLimits(-1, Z);
  cornerModel_->setLimits(F, Z);
}

void FlexGridViews::layOutOverlays(bool layout, bool reset, bool spans) {
  if (!top_) return;
  const FlexGridModel& m = *model();
  const int F = std::min(m.fixedRows, m.rows());
  const int Z = std::min(m.fixedCols + m.frozenCols, m.cols());
  const int rows = m.rows(), cols = m.cols();
  const struct {
    FlexGridView* view;
    Applied& applied;
    int rows, cols;
  } parts[] = {{top_, topApplied_, F, cols}, {left_, leftApplied_, rows, Z}, {corner_, cornerApplied_, F, Z}};
  for (const auto& p : parts) {
    if (layout) {
      applyLayout(p.view, p.applied, p.rows, p.cols, reset);
      applyBackground(p.view, p.applied);
    }
    if (spans) applySpans(p.view, p.applied, p.rows, p.cols);
  }
  // Only the top overlay is stretched, as it shows the main view's columns to the last. The left
  // and corner parts end at the frozen columns, which must keep the main view's widths.
  if (layout) top_->horizontalHeader()->setStretchLastSection(grid_->extendLastCol_);
}

// Both the remembered colour and the palette's present one are compared, since the palette can be
// replaced from elsewhere while the record stays the same.
void FlexGridViews::applyBackground(FlexGridView* view, Applied& applied) {
  const QColor color = FlexGrid::ToQColor(model()->backColorBkg);
  // Setting a palette makes the viewport work out its palette and its children's again: once a
  // page, for the colour it has already.
  if (applied.background == color && view->viewport()->palette().color(QPalette::Base) == color) return;
  QPalette pal = view->viewport()->palette();
  pal.setColor(QPalette::Base, color);
  view->viewport()->setPalette(pal);
  applied.background = color;
}

void FlexGridViews::repaint() {
  for (FlexGridView* v : views())
    if (v->isVisible()) v->viewport()->update();
}

void FlexGridViews::placeOverlays() {
  if (!synced_ || !top_) return;
  // The overlays are children of the main view and lie beside its viewport, so the viewport's
  // geometry within that view gives their place. The heights and widths are cut to it, which keeps
  // them off the scroll bars.
  const QRect vp = main_->viewport()->geometry();
  const int h = std::min(grid_->fixedHeightPx(), vp.height());
  const int w = std::min(grid_->frozenWidthPx(), vp.width());
  top_->setGeometry(vp.x(), vp.y(), vp.width(), h);
  left_->setGeometry(vp.x(), vp.y(), w, vp.height());
  corner_->setGeometry(vp.x(), vp.y(), w, h);
  top_->setVisible(h > 0);
  left_->setVisible(w > 0);
  corner_->setVisible(h > 0 && w > 0);
  // The corner is raised last because it has to cover the place where the top and left overlays
  // cross.
  top_->raise();
  left_->raise();
  corner_->raise();
  // Done after the geometry is set, because the size of an overlay decides how far its scroll bar
  // can go.
  top_->horizontalScrollBar()->setValue(main_->horizontalScrollBar()->value());
  left_->verticalScrollBar()->setValue(main_->verticalScrollBar()->value());
}

void FlexGridViews::applyScrollBars() {
  const int s = grid_->scrollBars_;
  const Qt::ScrollBarPolicy h = (s & flexScrollBarHorizontal) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
  const Qt::ScrollBarPolicy v = (s & flexScrollBarVertical) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
  // Setting a policy lays the view's scroll bars out even when it stays the same; the bars
  // follow the view's new ranges on their own, when its geometry is updated next.
  if (main_->horizontalScrollBarPolicy() != h) main_->setHorizontalScrollBarPolicy(h);
  if (main_->verticalScrollBarPolicy() != v) main_->setVerticalScrollBarPolicy(v);
}

// Turns the grid's top row and left column into scroll values. The grid's numbers are the master
// here; the scroll bars follow them, except when the user scrolls.
void FlexGridViews::applyScroll() {
  if (!synced_ || syncing_ || !grid_->isVisible()) return;
  FlexGridModel& m = *model();
  // Keeps verticalScrolled and horizontalScrolled from reporting these changes back to the grid as
  // scrolling by the user.
  applyingScroll_ = true;
  const int top = grid_->TopRow(), left = grid_->LeftCol();
  if (top < m.rows()) {
    // The top row has to appear just below the fixed rows. With rows of 20 pixels, one of them
    // fixed, and top row 5, the value is 100 - 20 = 80.
    const int y = main_->verticalHeader()->sectionPosition(top) - grid_->fixedHeightPx();
    main_->verticalScrollBar()->setValue(std::max(0, y));
  } else {
    main_->verticalScrollBar()->setValue(0);
  }
  if (left < m.cols()) {
    const int x = main_->horizontalHeader()->sectionPosition(left) - grid_->frozenWidthPx();
    main_->horizontalScrollBar()->setValue(std::max(0, x));
  } else {
    main_->horizontalScrollBar()->setValue(0);
  }
  if (top_) {
    top_->horizontalScrollBar()->setValue(main_->horizontalScrollBar()->value());
    left_->verticalScrollBar()->setValue(main_->verticalScrollBar()->value());
  }
  applyingScroll_ = false;
  overlaysOnScroll();
}

void FlexGridViews::verticalScrolled() {
  // The overlay follows on every change, also those made by applyScroll; only the report to the
  // grid further down is held back then.
  if (left_) left_->verticalScrollBar()->setValue(main_->verticalScrollBar()->value());
  if (applyingScroll_ || syncing_ || !synced_) return;
  // The reverse of applyScroll: with the bar at 80 and a fixed height of 20, this finds the row at
  // content position 100, which is row 5 when rows are 20 high. It is -1 below the last row, and
  // then the grid's top row stays.
  const int r = main_->rowAt(grid_->fixedHeightPx());
  if (r >= 0) grid_->userScrolled(r, grid_->LeftCol());
  overlaysOnScroll();
}

void FlexGridViews::horizontalScrolled() {
  if (top_) top_->horizontalScrollBar()->setValue(main_->horizontalScrollBar()->value());
  if (applyingScroll_ || syncing_ || !synced_) return;
  const int c = main_->columnAt(grid_->frozenWidthPx());
  if (c >= 0) grid_->userScrolled(grid_->TopRow(), c);
  overlaysOnScroll();
}

// ---- editors -----------------------------------------------------------------------------

FlexGridView* FlexGridViews::viewForCell(int row, int col) const {
  const FlexGridModel& m = *model();
  const bool frozenCol = col < m.fixedCols + m.frozenCols;
  const bool fixedRow = row < m.fixedRows;
  // Without overlays the main view shows fixed and frozen cells itself, so their editors open
  // there too.
  if (!top_) return main_;
  if (frozenCol && fixedRow) return corner_;
  if (frozenCol) return left_;
  if (fixedRow) return top_;
  return main_;
}

// Opens the editor over a cell of a visible grid. Pending layout is done first, because the editor
// takes its place from the view's geometry.
void FlexGridViews::openEditor(int row, int col, bool fromUser) {
  if (!grid_->isVisible()) return;
  if (!synced_ || model()->structureDirty() || model()->layoutDirty) sync();
  // Comes before the view is chosen, as scrolling can bring the overlays into being.
  grid_->ShowCell(row, col);
  FlexGridView* view = viewForCell(row, col);
  // An index belongs to one model, and the overlays have models of their own, so it must come from
  // the view that is to open the editor.
  const QModelIndex index = view->model()->index(row, col);
  if (!index.isValid()) return;
  editorView_ = view;
  // An explicit edit call works although the edit triggers are off. Qt calls createEditor from it;
  // if Qt refuses, editor_ stays empty and nothing more is done.
  view->edit(index);
  if (editor_) {
    editor_->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(editor_.data())) {
      // Qt selects the whole text of a line edit when it opens one. Moving to the end without
      // selecting lets the next typed key add to the text and not replace it.
      if (fromUser) e->end(false);
    }
  }
}

void FlexGridViews::closeEditor() {
  QWidget* e = editor_.data();
  FlexGridView* v = editorView_.data();
  // Forgotten before the widget is closed, so that focus events sent during the close find no open
  // editor and do not end the edit a second time.
  editor_.clear();
  editorView_.clear();
  if (e && v) {
    // Asked before the drop, since the focus has moved by the time it is done. A focus held inside
    // the editor, as in its text box, counts too.
    const bool hadFocus = e->hasFocus() || e->isAncestorOf(QApplication::focusWidget());
    v->dropEditor(e);
    if (hadFocus) main_->setFocus();
  }
}

// Returns false and leaves text untouched when there is no editor or it has nothing to say; the
// caller's edit text then stands.
bool FlexGridViews::editorText(QString& text) const {
  QWidget* e = editor_.data();
  if (!e) return false;
  // The button editor does not declare itself to Qt's meta-object system, so it needs dynamic_cast
  // where the Qt widgets use qobject_cast.
  if (auto* b = dynamic_cast<fgvd::FlexGridButtonEditor*>(e)) {
    text = b->edit->text();
    return true;
  }
  if (auto* c = qobject_cast<QComboBox*>(e)) {
    // a list that does not hold the cell's value shows no entry: until one is picked, the
    // edit text is still the cell's (leaving the editor must not blank the cell)
    if (!c->isEditable() && c->currentIndex() < 0) return false;
    text = c->currentText();
    return true;
  }
  if (auto* l = qobject_cast<QLineEdit*>(e)) {
    text = l->text();
    return true;
  }
  return false;
}

void FlexGridViews::setEditorText(const QString& text) {
  QWidget* e = editor_.data();
  if (!e) return;
  if (auto* b = dynamic_cast<fgvd::FlexGridButtonEditor*>(e)) {
    b->edit->setText(text);
  } else if (auto* c = qobject_cast<QComboBox*>(e)) {
    if (c->isEditable())
      c->setEditText(text);
    else
      c->setCurrentIndex(c->findText(text));
  } else if (auto* l = qobject_cast<QLineEdit*>(e)) {
    l->setText(text);
  }
}

// Returns true for a key the grid has used up; false hands it on to the delegate and the editor.
bool FlexGridViews::editorKey(QWidget*, QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      // While the list is open, Enter picks an entry there and must not end the edit.
      if (auto* c = qobject_cast<QComboBox*>(editor_.data()); c && c->view() && c->view()->isVisible()) return false;
      grid_->FinishEditing(false);
      // Enter goes on to the grid, where windows move the cursor (KeyPress 13)
      int key = 13;
      // Sent after FinishEditing, so a handler that moves the cursor does so once the grid has
      // dealt with the edit.
      emit grid_->KeyPress(key);
      return true;
    }
    case Qt::Key_Escape:
      grid_->FinishEditing(true);
      return true;
    case Qt::Key_Tab:
      grid_->FinishEditing(false);
      grid_->SendNavigationKey(Qt::Key_Right);
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
      // In a drop-down the arrow keys step through its entries; in a text box they end the edit
      // and move to the next row.
      if (qobject_cast<QComboBox*>(editor_.data())) return false;
      grid_->FinishEditing(false);
      grid_->SendNavigationKey(event->key());
      return true;
    default:
      return false;
  }
}

void FlexGridViews::editorClosedByView(FlexGridView* view, QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  if (editor && editor == editor_.data()) {
    // the grid's own editor: ending the edit closes it, unless the grid is ending it already
    // (a message box of ValidateEdit took the focus), which closes it when done
    if (grid_->editing_ && !grid_->finishing_)
      ErrorTrap(QStringLiteral("FlexGrid"), QStringLiteral("ValidateEdit"),
                [&] { grid_->FinishEditing(hint == QAbstractItemDelegate::RevertModelCache); });
    return;
  }
  // A widget that is no longer the grid's current editor is just closed, and nothing is stored
  // from it.
  if (editor) view->dropEditor(editor);
}

// ---- painting helpers ---------------------------------------------------------------------

bool FlexGridViews::cellHighlighted(int row, int col) const {
  const FlexGrid& g = *grid_;
  const FlexGridModel& m = *model();
  // In list box mode only the marks on the rows count and the current range is ignored. In the
  // other modes a marked row is highlighted as well as the range.
  if (g.selectionMode_ == flexSelectionListBox) return m.row(row).selected;
  if (m.row(row).selected) return true;
  if (g.row_ < 0 || g.col_ < 0 || g.rowSel_ < 0 || g.colSel_ < 0) return false;
  // The current cell is where the range began and can lie on either side of the other end: row 5
  // with row end 2 covers 2 to 5.
  const int ra = std::min(g.row_, g.rowSel_), rb = std::max(g.row_, g.rowSel_);
  if (row < ra || row > rb) return false;
  if (g.selectionMode_ == flexSelectionByRow) return true;
  const int ca = std::min(g.col_, g.colSel_), cb = std::max(g.col_, g.colSel_);
  if (col < ca || col > cb) return false;
  // the current cell shows a focus frame instead (unless it is part of a larger range)
  return !(row == g.row_ && col == g.col_ && ra == rb && ca == cb);
}

int FlexGridViews::outlineIndent(int row) const {
  const FlexGridModel& m = *model();
  const FlexRowRec& rec = m.row(row);
  // a node leaves room for its button; other rows line up with the text of a node of their level
  return rec.level * fgvd::kOutlineIndentPx + fgvd::kOutlineIndentPx;
}

// An empty rectangle means no button, and both paint and mousePress rely on that. A button needs a
// subtotal row that has rows under it and a cell at least as high as the button.
QRect FlexGridViews::outlineButtonRect(int row, const QRect& cellRect) const {
  const FlexGridModel& m = *model();
  if (m.outlineBar == flexOutlineBarNone || row < m.fixedRows) return QRect();
  const FlexRowRec& rec = m.row(row);
  if (!rec.subtotal || m.nodeEnd(row) <= row + 1) return QRect();
  const int x = cellRect.left() + 2 + rec.level * fgvd::kOutlineIndentPx;
  const int y = cellRect.center().y() - fgvd::kOutlineBoxPx / 2;
  if (cellRect.height() < fgvd::kOutlineBoxPx) return QRect();
  return QRect(x, y, fgvd::kOutlineBoxPx, fgvd::kOutlineBoxPx);
}

// ---- mouse and keys ------------------------------------------------------------------------

void FlexGridViews::cellAt(FlexGridView* view, const QPoint& pos, int& row, int& col) const {
  const QModelIndex index = view->indexAt(pos);
  row = index.isValid() ? index.row() : -1;
  col = index.isValid() ? index.column() : -1;
  // The view may still show rows the records have already lost. Such a place counts as outside the
  // cells, with both numbers -1.
  if (row >= model()->rows() || col >= model()->cols()) row = col = -1;
}

void FlexGridViews::mouseArgs(FlexGridView* view, QMouseEvent* event, int& button, int& shift, double& x,
                              double& y) const {
  // Positions are turned into the grid's own coordinates, so a handler gets the same numbers
  // whichever view was hit.
  const QPoint p = view->viewport()->mapTo(grid_, event->position().toPoint());
  // A move reports all the buttons held down; a press or release reports the one that caused it,
  // which on release is no longer among those held.
  button = vbkeys::VbButton(event->type() == QEvent::MouseMove ? event->buttons() : Qt::MouseButtons(event->button()));
  shift = vbkeys::VbShift(event->modifiers());
  x = FlexGrid::PixelsToTwips(p.x());
  y = FlexGrid::PixelsToTwips(p.y());
}

// Tries the meanings of a left click in turn: resizing an edge, the outline button, a cell, a row
// header. MouseDown is emitted after the grid has acted, so its handlers see the new current cell;
// BeforeMouseDown comes first and can stop everything.
void FlexGridViews::mousePress(FlexGridView* view, QMouseEvent* event) {
  FlexGrid& g = *grid_;
  FlexGridModel& m = *model();
  int button, shift;
  double x, y;
  mouseArgs(view, event, button, shift, x, y);
  int r, c;
  cellAt(view, event->position().toPoint(), r, c);
  // Set before the signal, so that its handlers can ask the grid which cell was hit.
  g.mouseRow_ = r;
  g.mouseCol_ = c;
  bool cancel = false;
  emit g.BeforeMouseDown(button, shift, x, y, cancel);
  if (cancel) return;
  // the handler may have reloaded the grid: a cell that is gone is no cell
  if (r >= m.rows() || c >= m.cols()) r = c = -1;
  // The main view takes the focus whichever view was clicked. An open editor thereby loses it, and
  // its edit is ended before the current cell changes.
  main_->setFocus();
  pressRow_ = r;
  pressCol_ = c;
  // Has to be noted before moveCurrent runs: the first click on a cell only makes it current, a
  // further one edits it.
  pressWasCurrent_ = r == g.row_ && c == g.col_;
  const QPoint pos = event->position().toPoint();

  if (event->button() == Qt::LeftButton && r >= 0 && c >= 0) {
    const QRect cell = view->visualRect(view->model()->index(r, c));
    // resizing a column at the right edge of a header cell, a row at the bottom of a row header
    if ((g.allowUserResizing_ & flexResizeColumns) && r < m.fixedRows) {
      // The edge between two columns resizes the left one from both sides. If column 3 covers
      // pixels 200 to 279, a press at 277 takes column 3 and a press at 202 takes column 2.
      int edgeCol = -1;
      if (std::abs(pos.x() - cell.right()) <= fgvd::kResizeGripPx) edgeCol = c;
      else if (std::abs(pos.x() - cell.left()) <= fgvd::kResizeGripPx && c > 0) edgeCol = c - 1;
      if (edgeCol >= 0) {
        bool refuse = false;
        emit g.BeforeUserResize(-1, edgeCol, refuse);
        if (!refuse) {
          resizeCol_ = edgeCol;
          resizeStart_ = pos.x();
          resizeStartSize_ = g.colWidthPx(edgeCol);
          emit g.MouseDown(button, shift, x, y);
          return;
        }
      }
    }
    if ((g.allowUserResizing_ & flexResizeRows) && c < m.fixedCols && std::abs(pos.y() - cell.bottom()) <= fgvd::kResizeGripPx) {
      bool refuse = false;
      emit g.BeforeUserResize(r, -1, refuse);
      if (!refuse) {
        resizeRow_ = r;
        resizeStart_ = pos.y();
        resizeStartSize_ = g.rowHeightPx(r);
        emit g.MouseDown(button, shift, x, y);
        return;
      }
    }
    const QRect box = outlineButtonRect(r, cell);
    // The 9-pixel button reacts in an area of 13 by 13, two pixels more on each side.
    if (!box.isEmpty() && c == m.outlineCol && box.adjusted(-2, -2, 2, 2).contains(pos)) {
      g.ToggleCollapsed(r);
    } else if (r >= m.fixedRows && c >= m.fixedCols) {
      if (g.selectionMode_ == flexSelectionListBox) {
        // Bit 2 of the shift value is Ctrl: it switches the mark of one row and keeps the others.
        // A click without it clears all marks first.
        if (shift & 2) {
          g.SetIsSelected(r, !m.row(r).selected);
        } else {
          for (int i = 0; i < m.rows(); ++i) m.row(i).selected = false;
          g.SetIsSelected(r, true);
        }
        g.moveCurrent(r, c, r, c, true);
      } else if ((shift & 1) && g.allowSelection_ && g.row_ >= 0) {
        // With Shift the current cell stays as the start of the range and only the other end moves
        // to the clicked cell.
        g.moveCurrent(g.row_, g.col_, r, c, true);
      } else {
        g.moveCurrent(r, c, r, c, true);
      }
      dragSelecting_ = g.allowSelection_ && g.selectionMode_ != flexSelectionListBox;
      // Editing follows only if the clicked cell really is current now, after moveCurrent and the
      // handlers it may have run.
      if (g.editable_ == flexEDKbdMouse && g.row_ == r && g.col_ == c) {
        if (m.col(c).dataType == flexDTBoolean) {
          // A 17-pixel square around the centre, two pixels more on each side than the painted
          // 13-pixel box. A click elsewhere in the cell only selects it.
          const QRect check(cell.center().x() - 8, cell.center().y() - 8, 17, 17);
          if (check.contains(pos)) g.userToggleCheck(r, c);
        } else if (pressWasCurrent_) {
          g.beginEdit(r, c, nullptr, true);
        }
      }
    } else if (r >= m.fixedRows && c < m.fixedCols && m.cols() > m.fixedCols) {
      // a row header selects the row
      g.moveCurrent(r, m.fixedCols, r, m.cols() - 1, true);
    }
  }
  emit g.MouseDown(button, shift, x, y);
}

void FlexGridViews::mouseMove(FlexGridView* view, QMouseEvent* event) {
  FlexGrid& g = *grid_;
  const FlexGridModel& m = *model();
  int button, shift;
  double x, y;
  mouseArgs(view, event, button, shift, x, y);
  int r, c;
  const QPoint pos = event->position().toPoint();
  cellAt(view, pos, r, c);
  g.mouseRow_ = r;
  g.mouseCol_ = c;
  if (resizeCol_ >= 0) {
    // Counted from the press and not from the last move, so that rounding does not add up: a
    // column of 80 pressed at 200 and dragged to 170 becomes 50. The size stops at 0.
    const int px = std::max(0, resizeStartSize_ + pos.x() - resizeStart_);
    g.SetColWidth(resizeCol_, FlexGrid::PixelsToTwips(px));
    g.refreshView();
  } else if (resizeRow_ >= 0) {
    const int px = std::max(0, resizeStartSize_ + pos.y() - resizeStart_);
    g.SetRowHeight(resizeRow_, FlexGrid::PixelsToTwips(px));
    g.refreshView();
  } else if (dragSelecting_ && (event->buttons() & Qt::LeftButton) && r >= m.fixedRows && c >= m.fixedCols) {
    // The range grows from the current cell, which stays. Fixed cells are passed over, so dragging
    // onto a header keeps the last range.
    g.moveCurrent(g.row_, g.col_, r, c, false);
  } else if (r >= 0 && c >= 0) {
    // the resize cursor over the edges the user may drag
    const QRect cell = view->visualRect(view->model()->index(r, c));
    // These tests repeat those in mousePress and have to change together with them, or the cursor
    // would promise a resize that the press does not start.
    const bool colEdge = (g.allowUserResizing_ & flexResizeColumns) && r < m.fixedRows &&
                         (std::abs(pos.x() - cell.right()) <= fgvd::kResizeGripPx ||
                          (std::abs(pos.x() - cell.left()) <= fgvd::kResizeGripPx && c > 0));
    const bool rowEdge = (g.allowUserResizing_ & flexResizeRows) && c < m.fixedCols &&
                         std::abs(pos.y() - cell.bottom()) <= fgvd::kResizeGripPx;
    if (colEdge)
      view->viewport()->setCursor(Qt::SplitHCursor);
    else if (rowEdge)
      view->viewport()->setCursor(Qt::SplitVCursor);
    else
      view->viewport()->unsetCursor();
  }
  emit g.MouseMove(button, shift, x, y);
}

void FlexGridViews::mouseRelease(FlexGridView* view, QMouseEvent* event) {
  FlexGrid& g = *grid_;
  int button, shift;
  double x, y;
  mouseArgs(view, event, button, shift, x, y);
  int r, c;
  cellAt(view, event->position().toPoint(), r, c);
  dragSelecting_ = false;
  if (resizeCol_ >= 0) {
    const int col = resizeCol_;
    // Cleared before the signal, so that a handler which shows a window or causes mouse moves does
    // not go on resizing.
    resizeCol_ = -1;
    emit g.AfterUserResize(-1, col);
  } else if (resizeRow_ >= 0) {
    const int row = resizeRow_;
    resizeRow_ = -1;
    emit g.AfterUserResize(row, -1);
  }
  emit g.MouseUp(button, shift, x, y);
  // A click needs press and release on the same cell. Both outside the cells also match, as -1
  // equals -1.
  if (r == pressRow_ && c == pressCol_) emit g.Click();
}

void FlexGridViews::mouseDoubleClick(FlexGridView* view, QMouseEvent* event) {
  FlexGrid& g = *grid_;
  const FlexGridModel& m = *model();
  int r, c;
  cellAt(view, event->position().toPoint(), r, c);
  g.mouseRow_ = r;
  g.mouseCol_ = c;
  // Qt sends this event in place of the second press, so mousePress does not run for it. The
  // signal goes first because a handler may move the cursor or start an edit, which the tests
  // after it take into account.
  emit g.DblClick();
  if (event->button() == Qt::LeftButton && g.editable_ == flexEDKbdMouse && r >= m.fixedRows && c >= m.fixedCols &&
      r == g.row_ && c == g.col_ && m.col(c).dataType != flexDTBoolean && !g.editing_)
    g.beginEdit(r, c, nullptr, true);
}

void FlexGridViews::keyPress(QKeyEvent* event) {
  FlexGrid& g = *grid_;
  const FlexGridModel& m = *model();
  int keyCode = vbkeys::VbKeyCode(event->key());
  const int shift = vbkeys::VbShift(event->modifiers());
  if (keyCode != 0) {
    emit g.KeyDown(keyCode, shift);
    // A handler swallows the key by setting its code to 0. Keys that have no code skip the signal
    // and go straight on.
    if (keyCode == 0) return;
  }
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      g.SendNavigationKey(event->key());
      return;
    case Qt::Key_Tab:
      g.SendNavigationKey(Qt::Key_Right);
      return;
    case Qt::Key_Backtab:
      g.SendNavigationKey(Qt::Key_Left);
      return;
    case Qt::Key_F2:
      if (g.editable_ != flexEDNone && g.row_ >= m.fixedRows && g.col_ >= m.fixedCols)
        g.beginEdit(g.row_, g.col_, nullptr, true);
      return;
    default:
      break;
  }
  const QString text = event->text();
  if (text.isEmpty()) return;
  // Passed to KeyPress as a variable, so a handler can change the character or set it to 0 to drop
  // it.
  int keyAscii = text.at(0).unicode();
  emit g.KeyPress(keyAscii);
  if (keyAscii == 0 || g.editable_ == flexEDNone) return;
  if (g.row_ < m.fixedRows || g.col_ < m.fixedCols || g.row_ < 0 || g.col_ < 0) return;
  if (m.col(g.col_).dataType == flexDTBoolean) {
    if (keyAscii == ' ') g.userToggleCheck(g.row_, g.col_);
    return;
  }
  // Characters below 32, such as the one for Backspace, are reported through KeyPress but do not
  // open an editor.
  if (keyAscii >= 32) {
    // Built from the code as the handlers left it: if one changes 97 to 65, typing "a" starts the
    // edit with "A".
    const QString initial = QString(QChar(keyAscii));
    QWidget* focusBefore = g.focusWidget();
    g.openingKey_ = initial;
    bool opened = false;
    {
      // The opening key is kept only while beginEdit runs; the guard clears it even if that call
      // is left by an exception.
      const auto cleared = qScopeGuard([&g] { g.openingKey_.clear(); });
      opened = g.beginEdit(g.row_, g.col_, &initial, true);
    }
    if (!opened) handOpeningKey(focusBefore, event, initial);
  }
}

void FlexGridViews::handOpeningKey(QWidget* focusBefore, const QKeyEvent* event, const QString& text) {
  // A handler that cancelled the edit and laid its own editor over the cell (a date editor) has
  // given that editor the focus: the key that opened it is the first of what is typed into it.
  // A refused edit leaves the focus where it was, and the key goes nowhere.
  QWidget* to = grid_->focusWidget();
  if (!to || to == focusBefore || !to->isVisible() || !grid_->isAncestorOf(to)) return;
  // Focus inside one of the grid's own views is no foreign editor. The overlays may not exist yet,
  // hence the test for null.
  for (const FlexGridView* v : {main_, top_, left_, corner_})
    if (v && (to == v || v->isAncestorOf(to))) return;
  // The new event carries the text after KeyPress handlers have changed it, not the text of the
  // original event.
  QKeyEvent key(QEvent::KeyPress, event->key(), event->modifiers(), text, event->isAutoRepeat());
  QCoreApplication::sendEvent(to, &key);
}

void FlexGridViews::keyRelease(QKeyEvent* event) {
  int keyCode = vbkeys::VbKeyCode(event->key());
  if (keyCode != 0) emit grid_->KeyUp(keyCode, vbkeys::VbShift(event->modifiers()));
}
