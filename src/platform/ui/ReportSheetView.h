#pragma once
// The on-screen face of a ReportSheet for design: the cells as they print, with column letters
// and row numbers, the current cell and the selection. A click sets the sheet's current cell
// (its CurrentCellChanged follows), a drag or shift-click the selection, arrows move; typing or a
// double click edits the cell's text in place (a text starting with "=" is stored as a formula).
// The right button opens the sheet's pop-up items; choosing one emits PopupCommand. When the
// sheet is not in design mode nothing is edited.
#include <QAbstractScrollArea>
#include <QPoint>

class QLineEdit;
class ReportSheet;

class ReportSheetView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit ReportSheetView(ReportSheet* sheet, QWidget* parent = nullptr);
  ReportSheet* Sheet() const { return sheet_; }
  // The cell under a point of the viewport; false outside the cells.
  bool CellAt(const QPoint& pos, int* row, int* col) const;
  // Where a cell lies in the viewport (for tests and tools that click it).
  QRect CellRect(int row, int col) const;
  // Starts editing the current cell with `text` (empty: its present text).
  void EditCurrent(const QString& text = QString());

 signals:
  void PopupCommand(const QString& command);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void UpdateScrollBars();
  void Commit();
  void MoveTo(int row, int col, bool extend);
  int RowTop(int row) const;   // in sheet pixels from row 1
  int ColLeft(int col) const;  // in sheet pixels from column 1

  ReportSheet* sheet_;
  QLineEdit* editor_ = nullptr;
  int editRow_ = 0, editCol_ = 0;
  int anchorRow_ = 1, anchorCol_ = 1;
  bool refreshPending_ = false;
  static constexpr int kHeaderHeight = 20;
  static constexpr int kGutterWidth = 40;
};
