#pragma once
// The design area of the report window: the template's cells laid out as a spreadsheet, where
// the user selects cells and ranges and types texts and formulas. The view holds nothing of its
// own: it shows the report sheet (texts as written, formulas with their "=", fonts, alignment,
// colours, merges, sizes) and hands every selection and edit to it at once; the sheet tells
// the window about the current cell (ReportSheet::CurrentCellChanged).
#include <QRect>
#include <QTableView>
#include <memory>

class ReportSheet;
class PdvModel;

class frmPreviewDesignView : public QTableView {
  Q_OBJECT

 public:
  explicit frmPreviewDesignView(QWidget* parent = nullptr);
  ~frmPreviewDesignView() override;

  void SetSheet(ReportSheet* sheet);
  ReportSheet* Sheet() const { return sheet_; }
  // Brings the view in line with the sheet now; otherwise it follows at the next turn of the
  // event loop after the sheet changed.
  void Refresh();
  // The rectangle of a cell (from 1) in the viewport, scrolled into view first.
  QRect CellRect(int row, int col);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void scheduleRefresh();
  void onCurrentChanged(const QModelIndex& current);
  void onSelectionChanged();
  // Selects in the view what the sheet has as its current cell and selection.
  void showSheetSelection();

  ReportSheet* sheet_ = nullptr;
  std::unique_ptr<PdvModel> model_;
  bool refreshPending_ = false;
  bool stale_ = false;  // the sheet changed while the view was hidden
  bool syncing_ = false;
  int shownRows_ = -1;
  int shownCols_ = -1;
};
