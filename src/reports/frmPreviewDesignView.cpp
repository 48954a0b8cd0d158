/*
 * Shows a ReportSheet as an editable table and keeps the two in step in both directions. The model
 * holds no cells of its own: it reads them from the sheet and writes typed text back. A change in
 * the sheet queues a refresh, or defers it while the view is hidden, and Refresh then renews
 * cells, merges and sizes and takes over the sheet's selection. The user's own choice of cells
 * travels the other way, into the sheet. syncing_ marks the time when the view follows the sheet,
 * so that its selection signals are not sent back.
 */
#include "reports/frmPreviewDesignView.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QFont>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>

#include "platform/files/WorkbookReader.h"
#include "platform/ui/ReportSheet.h"

// The sheet as a table model: rows and columns from 0 here, from 1 in the sheet.
class PdvModel : public QAbstractTableModel {
 public:
  // Not owned. SetSheet fills it in, and while it is null the table has no rows or columns.
  ReportSheet* sheet = nullptr;

  // A valid parent is a cell, and cells have no children in a table, so only the root reports a
  // count.
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() || !sheet ? 0 : sheet->RowCount();
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() || !sheet ? 0 : sheet->ColumnCount();
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!sheet || !index.isValid()) return {};
    const int r = index.row() + 1, c = index.column() + 1;
    switch (role) {
      case Qt::DisplayRole: {
        // A cell that prints a field and says nothing itself shows the field it prints.
        const QString text = sheet->CellRawText(r, c);
        if (!text.isEmpty()) return text;
        const QString field = sheet->DataField(r, c);
        return field.isEmpty() ? QString() : QLatin1Char('<') + field + QLatin1Char('>');
      }
      // The editor gets the raw text without the "<field>" shown in its place, so opening such a
      // cell and leaving it cannot store the angle brackets as text.
      case Qt::EditRole: return sheet->CellRawText(r, c);
      case Qt::FontRole: {
        QFont f;
        const QString name = sheet->CellFontName(r, c);
        // An empty name or a size of 0 leaves the default font's value; Qt does not accept point
        // sizes of 0 or less.
        if (!name.isEmpty()) f.setFamily(name);
        const double size = sheet->CellFontSize(r, c);
        if (size > 0) f.setPointSizeF(size);
        f.setBold(sheet->CellBold(r, c));
        f.setItalic(sheet->CellItalic(r, c));
        f.setUnderline(sheet->CellUnderline(r, c));
        return f;
      }
      case Qt::TextAlignmentRole: {
        Qt::Alignment a;
        // Horizontally 2 is centre, 3 right and everything else left; vertically 1 is top, 3
        // bottom and everything else centre.
        switch (sheet->CellHAlign(r, c)) {
          case 2: a |= Qt::AlignHCenter; break;
          case 3: a |= Qt::AlignRight; break;
          default: a |= Qt::AlignLeft; break;
        }
        switch (sheet->CellVAlign(r, c)) {
          case 1: a |= Qt::AlignTop; break;
          case 3: a |= Qt::AlignBottom; break;
          default: a |= Qt::AlignVCenter; break;
        }
        return int(a);
      }
      case Qt::BackgroundRole: {
        const QColor back = sheet->BackColor(r, c);
        // An empty variant leaves the colour to the view's palette.
        return back.isValid() ? QVariant(QBrush(back)) : QVariant();
      }
      case Qt::ForegroundRole: {
        if (sheet->CellRawText(r, c).isEmpty() && !sheet->DataField(r, c).isEmpty()) return QBrush(Qt::darkGray);
        const QColor fore = sheet->TextColor(r, c);
        return fore.isValid() ? QVariant(QBrush(fore)) : QVariant();
      }
      default: return {};
    }
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole) return {};
    return orientation == Qt::Horizontal ? qxfiles::ColumnLetters(section + 1) : QString::number(section + 1);
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
  }

  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (!sheet || !index.isValid() || role != Qt::EditRole) return false;
    const QString text = value.toString();
    // What is typed with a leading "=" is a formula, as in any spreadsheet.
    if (text.startsWith(QLatin1Char('='))) sheet->SetFormula(index.row() + 1, index.column() + 1, text);
    else sheet->SetCellText(index.row() + 1, index.column() + 1, text);
    // Repaints this cell at once, without waiting for a queued refresh.
    emit dataChanged(index, index);
    return true;
  }

  // Makes the view ask for the row and column counts again, at the price of its current cell and
  // selection. changedAll keeps those, but is right only while the counts stay the same.
  void resetAll() {
    beginResetModel();
    endResetModel();
  }
  void changedAll() {
    // An empty table has no first or last cell to name, so the signal is left out.
    if (rowCount() > 0 && columnCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    emit headerDataChanged(Qt::Horizontal, 0, qMax(0, columnCount() - 1));
  }
};

// setModel does not take ownership, so model_ keeps the model alive. It also creates the selection
// model, which is why the two selection connections can only come after it.
frmPreviewDesignView::frmPreviewDesignView(QWidget* parent) : QTableView(parent), model_(std::make_unique<PdvModel>()) {
  setObjectName(QStringLiteral("grdDesign"));
  setModel(model_.get());
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setWordWrap(true);
  // Qt raises a narrower section to the minimum size, so a low one is needed for thin rows and
  // columns to keep their size from the sheet.
  horizontalHeader()->setMinimumSectionSize(4);
  verticalHeader()->setMinimumSectionSize(4);
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { onCurrentChanged(current); });
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { onSelectionChanged(); });
}

// Defined here because the unique_ptr needs the complete PdvModel to delete it, and that type is
// known only in this file.
frmPreviewDesignView::~frmPreviewDesignView() = default;

void frmPreviewDesignView::SetSheet(ReportSheet* sheet) {
  // Without this a former sheet would go on driving the view, and the same sheet set twice would
  // be connected twice.
  if (sheet_) disconnect(sheet_, nullptr, this, nullptr);
  sheet_ = sheet;
  model_->sheet = sheet;
  // No sheet has -1 rows, so the Refresh below is bound to reset the model.
  shownRows_ = shownCols_ = -1;
  if (sheet_) {
    connect(sheet_, &ReportSheet::Changed, this, [this] { scheduleRefresh(); });
    // A current cell set by a command or by the window is shown as the user's own choice.
    connect(sheet_, &ReportSheet::CurrentCellChanged, this, [this] {
      if (!syncing_) showSheetSelection();
    });
  }
  Refresh();
}

void frmPreviewDesignView::scheduleRefresh() {
  // A filled report of many thousand rows is not laid out for a design area nobody sees; it
  // catches up when shown.
  if (!isVisible()) {
    stale_ = true;
    return;
  }
  // A run of changes shares one refresh: after the first, the others return here until the event
  // loop reaches the timer.
  if (refreshPending_) return;
  refreshPending_ = true;
  QTimer::singleShot(0, this, [this] {
    // A direct call to Refresh in the meantime has cleared the flag and done the work already.
    if (refreshPending_) Refresh();
  });
}

void frmPreviewDesignView::showEvent(QShowEvent* event) {
  QTableView::showEvent(event);
  if (stale_) Refresh();
}

void frmPreviewDesignView::Refresh() {
  refreshPending_ = false;
  stale_ = false;
  // Resetting the model disturbs the current cell and selection; with the flag set, the handlers
  // do not write that into the sheet.
  syncing_ = true;
  const int rows = sheet_ ? sheet_->RowCount() : 0;
  const int cols = sheet_ ? sheet_->ColumnCount() : 0;
  if (rows != shownRows_ || cols != shownCols_) {
    model_->resetAll();
    shownRows_ = rows;
    shownCols_ = cols;
  } else {
    model_->changedAll();
  }
  // Old spans go first, since a merge that was undone in the sheet is simply absent from the list
  // below.
  clearSpans();
  if (sheet_) {
    // A merge is top, left, bottom, right, counted from 1, while setSpan wants a start from 0 and
    // sizes: {2, 1, 3, 4} becomes row 1, column 0, 2 rows, 4 columns.
    for (const QList<int>& m : sheet_->Merges())
      if (m.size() == 4) setSpan(m[0] - 1, m[1] - 1, m[2] - m[0] + 1, m[3] - m[1] + 1);
    for (int c = 1; c <= cols; ++c) setColumnWidth(c - 1, sheet_->ColumnWidth(c));
    for (int r = 1; r <= rows; ++r) setRowHeight(r - 1, sheet_->RowHeight(r));
  }
  syncing_ = false;
  showSheetSelection();
}

void frmPreviewDesignView::showSheetSelection() {
  if (!sheet_) return;
  syncing_ = true;
  int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
  sheet_->Selection(&r1, &c1, &r2, &c2);
  const int rows = model_->rowCount(), cols = model_->columnCount();
  const int cr = sheet_->CurrentRow(), cc = sheet_->CurrentCol();
  if (cr >= 1 && cc >= 1 && cr <= rows && cc <= cols) {
    // NoUpdate moves the current cell alone; the selection is set in one step below.
    selectionModel()->setCurrentIndex(model_->index(cr - 1, cc - 1), QItemSelectionModel::NoUpdate);
    // A range that is reversed or reaches outside the table is replaced by the current cell.
    if (r1 < 1 || c1 < 1 || r2 > rows || c2 > cols || r2 < r1 || c2 < c1) r1 = r2 = cr, c1 = c2 = cc;
    selectionModel()->select(QItemSelection(model_->index(r1 - 1, c1 - 1), model_->index(r2 - 1, c2 - 1)),
                             QItemSelectionModel::ClearAndSelect);
  }
  syncing_ = false;
}

// Takes a sheet position counted from 1 and answers in viewport coordinates. These depend on the
// scroll position, so the cell is scrolled into view before it is measured.
QRect frmPreviewDesignView::CellRect(int row, int col) {
  const QModelIndex index = model_->index(row - 1, col - 1);
  scrollTo(index);
  return visualRect(index);
}

void frmPreviewDesignView::onCurrentChanged(const QModelIndex& current) {
  if (syncing_ || !sheet_ || !current.isValid()) return;
  sheet_->SetCurrentCell(current.row() + 1, current.column() + 1);
}

// Passes on the rectangle around the picked cells: rows 2 to 4 in columns 2 and 3 give
// SetSelection(2, 2, 4, 3).
void frmPreviewDesignView::onSelectionChanged() {
  if (syncing_ || !sheet_) return;
  const QModelIndexList picked = selectionModel()->selectedIndexes();
  if (picked.size() < 2) return;  // one cell: the current cell is the selection
  int r1 = INT_MAX, c1 = INT_MAX, r2 = 0, c2 = 0;
  for (const QModelIndex& i : picked) {
    r1 = std::min(r1, i.row() + 1);
    c1 = std::min(c1, i.column() + 1);
    r2 = std::max(r2, i.row() + 1);
    c2 = std::max(c2, i.column() + 1);
  }
  sheet_->SetSelection(r1, c1, r2, c2);
}
