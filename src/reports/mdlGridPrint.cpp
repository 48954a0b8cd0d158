/*
 * Carries a grid or a picture into a report sheet. For a grid, GpCopy fits the sheet's columns to
 * the visible grid columns, writes the header block, makes room for the data, fills it in and
 * finally merges the header and draws the borders. Each step relies on the row and column counts
 * set by the one before. Errors raised during the copy are caught in ImportGridToSheet, which logs
 * them and tells the user.
 */
#include "reports/mdlGridPrint.h"

#include <QColor>
#include <QFile>
#include <QVector>
#include <algorithm>

#include "common/AppInfo.h"
#include "common/ErrorTrap.h"
#include "common/Twips.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/ReportSheet.h"
#include "system/ProgressScope.h"
#include "system/mdlFile.h"

namespace mdlGridPrint {

namespace {

const QString kGpSource = QStringLiteral("ExcelRpt");

// Merges equal captions of the header block: a column whose first and last header texts agree
// runs down; neighbouring columns of equal first-row captions run across.
void GpMergeHeader(ReportSheet& sheet, int h, int d, int cols) {
  // Columns outside the table read as blank, so the comparisons with a left or right neighbour
  // need no special case at the edges.
  auto text = [&](int row, int col) {
    if (col < 1 || col > cols) return QString();
    return sheet.CellText(row, col);
  };
  int runStart = 0, runEnd = 0;
  for (int k = 1; k <= cols; ++k) {
    if (d - 1 > h && text(h, k) == text(d - 1, k)) sheet.Merge(h, d - 1, k, k);
    const QString t = text(h, k);
    // A blank caption joins nothing: empty header cells are not one heading.
    if (t.isEmpty()) continue;
    // With captions A, A, B the run starts at column 1, where the left neighbour differs, and ends
    // at column 2, where the right one differs; columns 1 and 2 are merged.
    if (k < cols && t == text(h, k + 1) && t != text(h, k - 1)) runStart = k;
    if (k > 1 && t == text(h, k - 1) && t != text(h, k + 1)) runEnd = k;
    if (runStart > 0 && runStart < runEnd) {
      sheet.Merge(h, h, runStart, runEnd);
      runStart = 0;
    }
  }
}

// Rows for the data under the header: template rows from d on move down by n.
void GpMakeDataRows(ReportSheet& sheet, int d, int n, int cols) {
  if (n <= 0) return;
  // A template that ends with its header has nothing to push down, so the sheet is simply
  // lengthened: d = 5 and n = 10 give 14 rows.
  if (sheet.RowCount() < d) {
    sheet.SetRowCount(d - 1 + n);
    return;
  }
  for (int i = 0; i < n; ++i) sheet.InsertCellRow(d, 1, d, std::max(1, cols - 1), true);
}

// The sheet takes the grid's column count; a title or footer merged across the template's
// whole width stays across the whole width.
void GpSetColumns(ReportSheet& sheet, int cols) {
  const int oldCols = sheet.ColumnCount();
  // Collected before the column count changes, while the old width can still be recognized. An
  // entry holds first row, first column, last row, last column, whereas Merge takes both rows
  // first.
  QList<QList<int>> spanning;
  if (oldCols > 1)
    for (const QList<int>& m : sheet.Merges())
      if (m.size() == 4 && m[1] == 1 && m[3] == oldCols && m[0] == m[2]) spanning << m;
  sheet.SetColumnCount(cols);
  if (cols > 1)
    for (const QList<int>& m : spanning) sheet.Merge(m[0], m[2], 1, cols);
}

void GpCopy(ReportSheet& sheet, FlexGrid& grid, QVariantMap& parms, const QString& title) {
  ProgressScope progress(QStringLiteral("开始从网格导入数据"), grid.Rows());
  if (grid.Rows() <= 0) return;
  // The title replaces one a caller put in already.
  if (!title.isEmpty()) parms.insert(QStringLiteral("rpttitle"), title);

  QVector<int> columns;  // the grid's visible columns, in order
  for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
    if (!grid.ColHidden(c)) columns << c;
  const int cols = int(columns.size());
  if (cols > 0) GpSetColumns(sheet, cols);
  for (int i = 0; i < cols; ++i)
    sheet.SetColumnWidth(i + 1, i + 1, twips::ToPixels(grid.ColWidth(columns[i])), 1);

  // Grid row r lands in sheet row r + h. With h = 3 and two fixed rows the header fills rows 3 and
  // 4, and d = 5 is the first data row.
  const int h = FirstHeaderRow(sheet);
  const int fixedRows = grid.FixedRows();
  const int d = h + fixedRows;
  if (sheet.RowCount() < d - 1) sheet.SetRowCount(d - 1);
  for (int r = 0; r < fixedRows; ++r)
    for (int i = 0; i < cols; ++i)
      sheet.SetCellText(r + h, i + 1, MergeText(grid.Cell(flexcpText, r, columns[i]).toString()));

  const int dataRows = grid.Rows() - fixedRows;
  GpMakeDataRows(sheet, d, dataRows, cols);
  QVector<NumFormat> formats;
  for (int c : columns) formats << ColumnNumFormat(grid.ColDataType(c), grid.ColFormat(c));
  for (int r = fixedRows; r < grid.Rows(); ++r) {
    for (int i = 0; i < cols; ++i) {
      sheet.SetCellText(r + h, i + 1, grid.TextMatrix(r, columns[i]));
      sheet.SetNumberFormat(r + h, i + 1, r + h, i + 1, formats[i].kind, formats[i].decimals);
    }
    progress.SetPos(r + 1);
  }
  if (cols == 0) return;

  if (fixedRows > 0) {
    GpMergeHeader(sheet, h, d, cols);
    sheet.SetAlignment(h, 1, d - 1, cols, 2);
  }
  // The copied table is framed: thin lines inside, a medium line around it.
  const int last = d - 1 + std::max(dataRows, 0);
  // False only when the grid gave neither header nor data rows.
  if (last >= h) {
    sheet.SetBorders(h, 1, last, cols, SheetLine::Thin, QColor(Qt::black), SheetBorder::All);
    // Drawn after the thin lines, so that the medium line replaces them on the outer edge.
    sheet.SetBorders(h, 1, last, cols, SheetLine::Medium, QColor(Qt::black), SheetBorder::Outer);
  }
}

}  // namespace

// Rows 1 and 2 stay free above the table: a stored value of 0 gives 3, a value of 5 gives 5.
int FirstHeaderRow(const ReportSheet& sheet) { return std::max(3, int(sheet.UserValue(2, 1))); }

NumFormat ColumnNumFormat(int dataType, const QString& format) {
  // Formats apply to whole and floating-point number columns only. A number column whose format is
  // not listed below exactly as written gets no decimals.
  if (dataType != flexDTLong && dataType != flexDTDouble) return {SheetNumFormat::General, 0};
  struct Row {
    const char* a;
    const char* b;
    NumFormat f;
  };
  static const Row table[] = {
      {"0,000.00", "#,###.##", {SheetNumFormat::Grouped, 2}}, {"0.0", "#.#", {SheetNumFormat::Number, 1}},
      {"0.00", "#.##", {SheetNumFormat::Number, 2}},          {"100%", "#%", {SheetNumFormat::Percent, 0}},
      {"100.00%", "#.##%", {SheetNumFormat::Percent, 2}},     {"0.000", "#.###", {SheetNumFormat::Number, 3}},
  };
  for (const Row& row : table)
    if (format == QLatin1String(row.a) || format == QLatin1String(row.b)) return row.f;
  return {SheetNumFormat::Number, 0};
}

QString MergeText(const QString& sText) {
  // "A\rA" becomes "A", while "A\rB" stays as it is. Only the first carriage return splits the
  // text, so three equal lines are left unchanged.
  const int cr = sText.indexOf(QLatin1Char('\r'));
  if (cr < 0) return sText;
  const QString before = sText.left(cr);
  return before == sText.mid(cr + 1) ? before : sText;
}

// A missing grid counts as success with nothing to copy. After false the sheet may be partly
// filled, because the copy is not undone.
bool ImportGridToSheet(ReportSheet& sheet, FlexGrid* grid, QVariantMap& parms, const QString& title) {
  if (!grid) return true;
  CaughtError err;
  if (TryRun([&] { GpCopy(sheet, *grid, parms, title); }, &err)) return true;
  LogTrappedError(kGpSource, QStringLiteral("BuildRptData"), QString(), err.number, err.description);
  MsgBox(QStringLiteral("从表格复制数据到报表时出错，报表没有输出：") + err.description, vbExclamation);
  return false;
}

// One fixed name in the program's folder, so each new picture replaces the one before.
QString PictureFile() { return mdlFile::JoinPath(AppInfo::Path(), QStringLiteral("tm!!!~~~~p.jpg")); }

bool LayPicture(ReportSheet& sheet, const QImage& picture) {
  const QString file = PictureFile();
  if (QFile::exists(file)) QFile::remove(file);
  // The sheet is changed only once the picture is on disk. A null picture returns false with the
  // sheet untouched, though the earlier file is already gone.
  if (picture.isNull() || !picture.save(file, "JPG", 95)) return false;
  sheet.SetCellText(1, 1, QString());
  sheet.SetRowCount(25);
  sheet.SetColumnCount(2);
  return sheet.SetRangePicture(true, file, 2, 2, 2, 2);
}

}  // namespace mdlGridPrint
