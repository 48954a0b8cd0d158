#pragma once
// The views of a FlexGrid: one QTableView over all cells, and three overlays on top of it for
// the parts that stay in place while it scrolls (the fixed rows, the fixed and frozen columns,
// and their corner). All four share the grid's model (the overlays through a window on it), so
// merged header cells are plain spans. The views hold no state of their own: FlexGridViews
// lays them out from the model, paints cells with FlexGridDelegate, and turns their mouse and
// key events into the grid's.
#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <vector>

class FlexGrid;
class FlexGridModel;
class FlexGridViews;

// Rows [0, rowLimit) and columns [0, colLimit) of the grid's model (-1: all of them).
class FlexGridPartModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  FlexGridPartModel(FlexGridModel* source, QObject* parent);
  void setLimits(int rowLimit, int colLimit);
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  FlexGridModel* source_;
  int rowLimit_ = -1;
  int colLimit_ = -1;
  bool inSourceReset_ = false;
};

class FlexGridView : public QTableView {
  Q_OBJECT
 public:
  enum Part { Main, Top, Left, Corner };
  FlexGridView(FlexGridViews* views, Part part, QWidget* parent);
  Part part() const { return part_; }
  // Closes an editor without asking the grid (the grid asked).
  void dropEditor(QWidget* editor);
  // Scroll ranges and header geometry now, not at Qt's next delayed layout.
  void layoutNow() { updateGeometries(); }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void commitData(QWidget* editor) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  FlexGridViews* views_;
  Part part_;
  bool dropping_ = false;
};

class FlexGridDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit FlexGridDelegate(FlexGridViews* views);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  FlexGridViews* views_;
};

class FlexGridViews {
 public:
  explicit FlexGridViews(FlexGrid* grid);
  ~FlexGridViews();

  // What a grid's main view measures before it is made (its frame width and size hints): the
  // same for every grid of one style, measured once on a view made for it.
  struct ViewHints {
    int frame = 0;
    QSize hint, minimum;
  };
  static const ViewHints& UnmadeViewHints(const QWidget* grid);

  FlexGridView* main() const { return main_; }
  FlexGrid* grid() const { return grid_; }
  FlexGridModel* model() const;

  // Brings the views up to date with the model: one reset for a changed shape, layout of row
  // heights, hidden rows and columns and merged spans, overlays and scroll position.
  void sync();
  void repaint();
  void placeOverlays();
  void applyScroll();
  void applyScrollBars();
  QSize viewportSize() const;   // the cell area, in pixels
  QPoint viewportOffset() const;  // its top-left corner in the grid
  // Where the shown, laid-out view has the left edge of the column (Qt::Horizontal) or the top
  // edge of the row in the cell area; false when it cannot tell (not shown, not laid out, hidden).
  bool shownEdge(Qt::Orientation along, int index, int& px) const;

  // the editor of the grid's edit
  void openEditor(int row, int col, bool fromUser);
  void closeEditor();
  bool editorText(QString& text) const;
  void setEditorText(const QString& text);

  // events of the views
  void mousePress(FlexGridView* view, QMouseEvent* event);
  void mouseMove(FlexGridView* view, QMouseEvent* event);
  void mouseRelease(FlexGridView* view, QMouseEvent* event);
  void mouseDoubleClick(FlexGridView* view, QMouseEvent* event);
  void keyPress(QKeyEvent* event);
  void keyRelease(QKeyEvent* event);
  // The typed key that opened an edit a handler cancelled, handed to the editor it laid over
  // the cell and focused instead (none when the focus did not move there).
  void handOpeningKey(QWidget* focusBefore, const QKeyEvent* event, const QString& text);
  bool editorKey(QWidget* editor, QKeyEvent* event);
  void editorClosedByView(FlexGridView* view, QWidget* editor, QAbstractItemDelegate::EndEditHint hint);
  void verticalScrolled();
  void horizontalScrolled();

  // painting helpers for the delegate
  bool cellHighlighted(int row, int col) const;
  QRect outlineButtonRect(int row, const QRect& cellRect) const;  // empty when none
  int outlineIndent(int row) const;

  QPointer<QWidget> editor_;
  QPointer<FlexGridView> editorView_;

 private:
  struct Applied {
    std::vector<int> rowPx;
    std::vector<char> rowHidden;
    int defaultPx = -1;
    int spans = -1;             // merged cells the view was given last; -1 not known
    QColor background;          // the background it was given last
  };
  void applyLayout(FlexGridView* view, Applied& applied, int rows, int cols, bool wasReset);
  void applySpans(FlexGridView* view, Applied& applied, int rows, int cols);
  // The grid's background under the cells.
  void applyBackground(FlexGridView* view, Applied& applied);
  // The overlays (when made): the part of the model each shows, then their share of a layout
  // pass, as the main view's: row and column sizes and background (`reset`: after a reset of
  // theirs) with `layout`, merged cells with `spans`.
  void limitOverlays();
  void layOutOverlays(bool layout, bool reset, bool spans);
  FlexGridView* viewForCell(int row, int col) const;
  void cellAt(FlexGridView* view, const QPoint& pos, int& row, int& col) const;
  void mouseArgs(FlexGridView* view, QMouseEvent* event, int& button, int& shift, double& x, double& y) const;

  FlexGrid* grid_;
  FlexGridView* main_;
  bool scrolledAway() const;
  void makeOverlays();
  void overlaysOnScroll();  // made and laid out at the first scroll
  std::vector<FlexGridView*> views() const;  // the main view and the overlays made so far

  FlexGridView* top_ = nullptr;
  FlexGridView* left_ = nullptr;
  FlexGridView* corner_ = nullptr;
  FlexGridPartModel* topModel_ = nullptr;
  FlexGridPartModel* leftModel_ = nullptr;
  FlexGridPartModel* cornerModel_ = nullptr;
  FlexGridDelegate* delegate_;
  Applied mainApplied_, topApplied_, leftApplied_, cornerApplied_;
  bool syncing_ = false;
  bool inSync_ = false;  // from the start of a pass to the end of its scroll
  bool applyingScroll_ = false;
  bool synced_ = false;
  // mouse state
  int pressRow_ = -1, pressCol_ = -1;
  bool pressWasCurrent_ = false;
  bool dragSelecting_ = false;
  int resizeCol_ = -1, resizeRow_ = -1, resizeStart_ = 0, resizeStartSize_ = 0;
};
