#pragma once
// The report control: a sheet of cells that report templates are made of, filled with bound
// recordsets, paginated and drawn with QPainter, printed, written to PDF and exported to .xlsx.
// Report windows (preview, design, bill printing) each hold one ReportSheet. It is a model, not a
// widget: the windows show it through QPrintPreviewWidget (Print) and edit it through a view of
// their own; the view tells the sheet the current cell and the selection, and the sheet says
// when they change (CurrentCellChanged).
//
// Cells are addressed by row and column from 1. Each holds a text or a formula (a text that
// begins with "="), an integer user value and a user string kept beside it, a data field, a
// picture, a style (font, alignment, wrap, number format, borders, colours). Rows have heights,
// columns widths, in pixels. Nothing throws: a failed file operation answers false and
// LastError() says why, naming the file.
//
// Template file (".tab"): UTF-8 JSON, indented, one object per non-empty cell, so that a person
// can diff it and a test can write one by hand:
//   { "format": "qxsheet", "version": 1, "rows": 20, "cols": 6,
//     "fixedHeaderRows": 0, "rowsPerPage": 0, "footerRows": 0, "preFooterRows": 0,
//     "colWidths": {"1": 80}, "rowHeights": {"3": 30},
//     "page": {"paper": "A4", "landscape": false, "margins": [header, footer, top, bottom,
//              left, right] in points},
//     "merges": [[r1, c1, r2, c2]],
//     "cells": [ {"r": 1, "c": 1, "text": "..." or "formula": "=Sum(C5:C9)", "userValue": 1,
//                 "userString": "...", "field": "Name", "picture": "file", "pictureMode": 2,
//                 "image": "<PNG in base64: the picture itself, so a template travels whole>",
//                 "font": "Noto Sans CJK SC", "size": 10.5, "bold": true, "italic": true,
//                 "underline": true, "wrap": true, "hAlign": 2, "vAlign": 2,
//                 "numFormat": [kind, decimals], "color": "#rrggbb", "back": "#rrggbb",
//                 "borders": {"top": [style, "#rrggbb"], "left": .., "bottom": .., "right": ..}}],
//     "pictures": [ {"file": "...", "image": "<base64 PNG>", "r1": 2, "c1": 2, "r2": 2, "c2": 2} ] }
// Every key but "format", "rows" and "cols" may be left out. Opening a template reads it only:
// the file is never written back. A file that is not such a document (truncated, damaged, some
// other format) is refused whole; the sheet keeps what it held.
//
// How Fill lays bound data out (the recordsets given to Bind or BindMainDetail):
// - Data fields. A cell's data field names a field of the bound data: "Name" a field of the
//   detail recordset (the one recordset of Bind), "main.Name" a field of the main recordset
//   of BindMainDetail. Names compare without case. A field the recordset lacks prints empty.
// - Main fields print the main recordset's current record (its first when none is current)
//   wherever they stand. The caller's recordsets are read, never moved or changed.
// - Detail band: the rows from the first to the last row that holds a detail data field. The
//   band is written once per detail record, one copy under the other, each copy with the band's
//   texts, styles, heights, user values and strings and merges; its data-field cells get the
//   record's values as text (numbers as VB's CStr gives them, dates "yyyy-MM-dd" or
//   "yyyy-MM-dd HH:mm:ss"). Rows above the band stay above; rows below (totals, signatures)
//   move down under the last copy. No detail record: the band is removed (no empty copy).
// - Padding: with SetMinRows(n) > 0, when the record count leaves a remainder d = count mod n
//   greater than 0, n - d empty copies of the band (texts of data-field cells empty, other
//   texts kept) follow the records, so the detail holds a multiple of n records. The caller's
//   recordset gains nothing.
// - Formulas: "Sum(C5:C9)" ranges that cover band rows grow with the band as a spreadsheet's do
//   when rows are inserted; a range ending in row 0 ("C5:C0") ends at the row above the formula's
//   cell. Formulas are evaluated when a cell is shown (CellText, painting), after the fill.
// - Pages: the first FixedHeaderRows rows head every page; the last FooterRows rows are the
//   footer and the PreFooterRows rows above it (or the last rows when there is no footer) the
//   pre-footer; both close every page, the pre-footer first, the footer under it. The rows
//   between are the body, cut into pages of RowsPerPage rows (0: as many as fit the page's
//   height). A page break never splits a merge of body rows nor a band copy that fits a page.
// - Page formulas, evaluated per page: Page() the page number from 1, MaxPage() the page count,
//   FieldPageCount("@F", 0) the sum of the numbers in the body cells of that page whose data
//   field is F (a page subtotal; written in footer or pre-footer rows), Now() the time of the
//   fill. A formula joins texts with "&", computes with + - * / and parentheses, and reads
//   cells by address ("C5").
//
// Drawing: a sheet wider than the paper's printable width is scaled down to it (and more rows
// then fit a page); a text that is not wrapped runs over the empty cells beside it, as in a
// spreadsheet; grid lines are not printed, only borders.
//
// Cell pictures: mode 1 draws the picture at its own size, centred in the cell (clipped);
// mode 2 stretches it over the cell (over the merge the cell heads). Range pictures lie over a
// block of cells, scaled to it keeping their proportions.
#include <QColor>
#include <QMarginsF>
#include <QObject>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "platform/db/Recordset.h"

class QPagedPaintDevice;
class QPainter;
class QPrinter;

// Kinds of borders (the borders operations): which lines of a range.
namespace SheetBorder {
constexpr int All = 0;
constexpr int Outer = 1;
constexpr int Top = 2;
constexpr int Bottom = 3;
constexpr int Left = 4;
constexpr int Right = 5;
constexpr int TopBottom = 6;
constexpr int LeftRight = 7;
constexpr int Inner = 8;
constexpr int InnerHorizontal = 9;
constexpr int InnerVertical = 10;
}  // namespace SheetBorder

// Line styles of borders: 0 thin, 1 medium, 2 thick, 3 dotted, 4 dashed, 5 dash-dot,
// 6 dash-dot-dot. -1 (none chosen) draws thin lines.
namespace SheetLine {
constexpr int Thin = 0;
constexpr int Medium = 1;
constexpr int Thick = 2;
constexpr int Dotted = 3;
constexpr int Dashed = 4;
constexpr int DashDot = 5;
constexpr int DashDotDot = 6;
}  // namespace SheetLine

// Number formats: kind with decimals. A cell whose text reads as a number is shown formatted.
namespace SheetNumFormat {
constexpr int Number = 1;    // 1234.50
constexpr int Percent = 4;   // 12.50%
constexpr int Grouped = 5;   // 1,234.50
constexpr int General = 8;   // as written
}  // namespace SheetNumFormat

// Horizontal and vertical alignment: 1 left/top, 2 centre, 3 right/bottom; 0 the default
// (texts left, numbers right; vertically centred).

// One entry of the sheet's pop-up menu. type 1 command, 2 check entry, 3 separator.
struct SheetPopupItem {
  QString caption;
  QString command;
  int type = 1;
  bool tick = false;
};

// Paper and margins. Margins are in points (1/72 inch), as workbooks count them.
struct SheetPageSetup {
  QPageSize::PageSizeId paper = QPageSize::A4;
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  double headerMargin = 21.6;
  double footerMargin = 21.6;
  double topMargin = 54;
  double bottomMargin = 54;
  double leftMargin = 50.4;
  double rightMargin = 50.4;
};

// One printed page: the sheet rows it shows, in order (fixed header rows, the body slice, the
// pre-footer and footer rows).
struct SheetPage {
  QList<int> rows;
  int firstBodyRow = 0;  // 0 when the page has no body rows
  int lastBodyRow = -1;
};

class ReportSheet : public QObject {
  Q_OBJECT

 public:
  explicit ReportSheet(QObject* parent = nullptr);
  ~ReportSheet() override;

  // ---- files ------------------------------------------------------------------------------
  // A ".tab" template (the JSON above). True when loaded; false (sheet unchanged, LastError
  // naming the file) for a missing, truncated or damaged file. The file is only read.
  bool OpenTemplate(const QString& file);
  // A ".xls"/".xlsx" workbook's first sheet: its values (texts), as far as the workbook reader
  // gives them. `mode` is kept for the callers that pass 0. True when loaded.
  bool OpenWorkbook(const QString& file, int mode = 0);
  // Writes the sheet as a template (to a temporary name, then renamed). True when written;
  // afterwards IsModified() is false.
  bool SaveTemplate(const QString& file);
  // The filled sheet (as shown: formulas evaluated, numbers formatted) as an .xlsx workbook,
  // with merges, widths, heights, fonts, alignment and borders. True when written.
  bool ExportWorkbook(const QString& file);
  // The filled report as PDF, paginated as printed. True when written.
  bool ExportPdf(const QString& file);
  // The file last opened or saved; empty for a new sheet.
  QString FileName() const;
  QString LastError() const;

  // The data source text (kept for the caller; the sheet runs no query of its own).
  void SetConnection(const QString& connection);
  QString Connection() const;

  // ---- bound data and the fill ------------------------------------------------------------
  // One recordset whose records repeat the detail band (a plain report).
  void Bind(RecordsetPtr rs);
  // A main record and its detail rows.
  void BindMainDetail(RecordsetPtr main, RecordsetPtr detail);
  // Pads the detail to a multiple of n records with empty band copies; 0 or less for none.
  // n is kept within 0..kMaxMinRows: each padded copy is rows of the sheet.
  static constexpr int kMaxMinRows = 32767;
  void SetMinRows(int n);
  int MinRows() const;
  // Lays the bound data out (see above). Without bound data nothing moves; Now() takes its
  // time either way. Fill the unfilled template only: take a snapshot first and restore it
  // before filling again.
  void Fill();

  // ---- output -----------------------------------------------------------------------------
  // Prints the report on the printer (or any paged device: a QPdfWriter); the page size and
  // margins are the sheet's page set-up. For QPrintPreviewWidget::paintRequested. True when
  // every page was drawn.
  bool Print(QPagedPaintDevice* device);
  // Prints on the default printer (the one chosen by SetPrinterName when set); false when there
  // is none.
  bool Print();
  void SetPrinterName(const QString& name);
  QString PrinterName() const;
  // The pages as they print on the page set-up's paper.
  int PageCount();
  QList<SheetPage> Pages();
  // The text a cell shows on page `page` (from 1): page formulas (Page, MaxPage, the page
  // subtotal) as that page prints them.
  QString PageCellText(int page, int row, int col);
  // Draws page `page` (from 1) into `target` (device pixels of the painter), scaled to fit it.
  void PaintPage(QPainter* painter, int page, const QRectF& target);
  // Draws the whole sheet without pagination (a design view's picture), cells from row1/col1
  // to row2/col2, at 1:1 pixels, with their top left at `origin`.
  void PaintCells(QPainter* painter, int row1, int col1, int row2, int col2,
                  const QPointF& origin);
  // Preview mode (the window shows pages); design mode (property 5: True in design).
  void SetPreviewMode(bool on);
  bool PreviewMode() const;
  void SetDesignMode(bool on);
  bool DesignMode() const;
  SheetPageSetup PageSetup() const;
  void SetPageSetup(const SheetPageSetup& setup);
  // The margins in points, as workbooks copy them from the sheet.
  double GetPrintHeaderMargin() const;
  double GetPrintFooterMargin() const;
  double GetPrintTopMargin() const;
  double GetPrintBottomMargin() const;
  double GetPrintLeftMargin() const;
  double GetPrintRightMargin() const;

  // ---- state ------------------------------------------------------------------------------
  // The whole sheet (cells, sizes, merges, page settings, bound data excluded) into `buffer`,
  // and back. Restoring an empty or foreign variant changes nothing and answers false.
  void TakeSnapshot(QVariant& buffer) const;
  bool RestoreSnapshot(const QVariant& buffer);
  // True after an edit since the last open, save or restore.
  bool IsModified() const;
  void SetModified(bool modified);

  // ---- size -------------------------------------------------------------------------------
  int RowCount() const;
  int ColumnCount() const;
  // Growing adds empty rows/columns; shrinking drops them (with their merges).
  void SetRowCount(int rows);
  void SetColumnCount(int cols);
  // Pixels. SetColumnWidth's `unit` is 1 for pixels (the only unit).
  int ColumnWidth(int col) const;
  void SetColumnWidth(int col1, int col2, int pixels, int unit = 1);
  int RowHeight(int row) const;
  void SetRowHeight(int row1, int row2, int pixels);

  // ---- cells ------------------------------------------------------------------------------
  // The text as shown: a formula's result (page formulas as on page 1), a number in its number
  // format; "" outside the sheet.
  QString CellText(int row, int col) const;
  // The text as written (a formula with its "=").
  QString CellRawText(int row, int col) const;
  QString Formula(int row, int col) const;
  // A text is kept as written, also one beginning with "=" (shown as written, not computed).
  void SetCellText(int row, int col, const QString& text);
  // A formula ("=Sum(C5:C9)"; the "=" may be left out); an empty text empties the cell.
  void SetFormula(int row, int col, const QString& formula);
  qint32 UserValue(int row, int col) const;
  void SetUserValue(int row1, int col1, int row2, int col2, qint32 value);
  QString UserString(int row, int col) const;
  void SetUserString(int row1, int col1, int row2, int col2, const QString& text);
  // The data field bound to a cell ("" for none); see the fill.
  QString DataField(int row, int col) const;
  void SetDataField(int row, int col, const QString& field);

  // ---- pictures ---------------------------------------------------------------------------
  // A picture file in a cell; mode 1 own size, 2 stretched. An empty file removes it. The
  // picture is read now; a file that is no picture gives false and leaves the cell as it was.
  bool SetCellPicture(int row, int col, const QString& file, int mode);
  // A picture fetched from an http(s) address into a cell (mode 2). `own` and `keep` are
  // accepted for the callers that pass True, False.
  bool SetCellPictureFromAddress(const QString& address, int row, int col, bool own = true,
                                 bool keep = false);
  // A picture over a block of cells. `inCells` True (the callers' value) keeps it with the
  // cells when rows move.
  bool SetRangePicture(bool inCells, const QString& file, int row1, int col1, int row2, int col2);
  QString CellPicture(int row, int col) const;

  // ---- rows and merges --------------------------------------------------------------------
  // Inserts `count` rows after `row`, each a copy of rows likeRow1..likeRow2 (their styles,
  // heights, user values and strings, data fields, merges; texts left empty unless
  // copyTexts); rows below move down by count. Formula ranges and merges below move with them.
  void InsertRows(int row, int count, int likeRow1, int likeRow2, bool copyTexts = false);
  // Inserts one row before `row`, formatted like `row`; `row` and the rows below move down one.
  // col1/col2 name the cells the new row's texts start empty in (the whole row moves, so
  // merged totals under it stay whole).
  void InsertCellRow(int row, int col1, int row2, int col2, bool shiftDown = true);
  void DeleteRows(int row1, int row2);
  void InsertColumns(int col, int count);
  void DeleteColumns(int col1, int col2);
  // Empties the texts, formulas and pictures of a range (styles stay).
  void ClearCells(int row1, int col1, int row2, int col2);
  // Merges a block; an existing merge that overlaps it is replaced. False when the block is one
  // cell or outside the sheet.
  bool Merge(int row1, int row2, int col1, int col2);
  // Splits every merge that overlaps the block.
  void Unmerge(int row1, int col1, int row2, int col2);
  // The merge a cell lies in (false when none); the top left cell holds its content.
  bool MergedRange(int row, int col, int* row1, int* col1, int* row2, int* col2) const;
  QList<QList<int>> Merges() const;  // each {row1, col1, row2, col2}

  // ---- formats ----------------------------------------------------------------------------
  void SetNumberFormat(int row1, int col1, int row2, int col2, int kind, int decimals);
  void NumberFormat(int row, int col, int* kind, int* decimals) const;
  // align 1 left, 2 centre, 3 right (the callers pass 2).
  void SetAlignment(int row1, int col1, int row2, int col2, int align);
  void SetBorders(int row1, int col1, int row2, int col2, int lineStyle, const QColor& color,
                  int kind);
  void ClearBorders(int row1, int col1, int row2, int col2, int kind);
  // A border edge of a cell: side 0 top, 1 left, 2 bottom, 3 right; style -1 for none.
  int BorderStyle(int row, int col, int side) const;
  // The border colour of a cell's edge (side as above); black when it has none.
  QColor CellBorderColor(int row, int col, int side) const;
  void SetTextColor(int row1, int col1, int row2, int col2, const QColor& color);
  void SetBackColor(int row1, int col1, int row2, int col2, const QColor& color);
  QColor TextColor(int row, int col) const;
  QColor BackColor(int row, int col) const;  // invalid when none

  // Per-cell style, read.
  QString CellFontName(int row, int col) const;
  double CellFontSize(int row, int col) const;
  bool CellBold(int row, int col) const;
  bool CellItalic(int row, int col) const;
  bool CellUnderline(int row, int col) const;
  bool CellAutoWrap(int row, int col) const;
  int CellHAlign(int row, int col) const;
  int CellVAlign(int row, int col) const;
  // Per-range style, written.
  void SetFont(int row1, int col1, int row2, int col2, const QString& name, double size);
  void SetBold(int row1, int col1, int row2, int col2, bool on);
  void SetItalic(int row1, int col1, int row2, int col2, bool on);
  void SetUnderline(int row1, int col1, int row2, int col2, bool on);
  void SetAutoWrap(int row1, int col1, int row2, int col2, bool on);
  void SetHAlign(int row1, int col1, int row2, int col2, int align);
  void SetVAlign(int row1, int col1, int row2, int col2, int align);

  // ---- current cell, selection and its properties -----------------------------------------
  int CurrentRow() const;
  int CurrentCol() const;
  // Emits CurrentCellChanged when the cell changes; the selection becomes that one cell.
  void SetCurrentCell(int row, int col);
  void Selection(int* row1, int* col1, int* row2, int* col2) const;
  // The current cell becomes the selection's first cell (without a CurrentCellChanged).
  void SetSelection(int row1, int col1, int row2, int col2);
  // Read from the current cell, written to the whole selection.
  bool SelAutoWrap() const;
  void SetSelAutoWrap(bool on);
  bool SelBold() const;
  void SetSelBold(bool on);
  bool SelItalic() const;
  void SetSelItalic(bool on);
  bool SelUnderline() const;
  void SetSelUnderline(bool on);
  int SelHAlign() const;
  void SetSelHAlign(int align);
  int SelVAlign() const;
  void SetSelVAlign(int align);
  QString SelFontName() const;
  void SetSelFontName(const QString& name);
  double SelFontSize() const;
  void SetSelFontSize(double size);
  // Merges the selection (true) or splits its merges (false).
  void MergeSelection(bool merge);
  // Writes "=Sum(...)" of a range under it (the range function of kind 3); other kinds do
  // nothing.
  void ApplyRangeFunction(int row1, int col1, int row2, int col2, int kind);
  // Asks the views to repaint.
  void Redraw();

  // ---- pagination settings ----------------------------------------------------------------
  int FixedHeaderRows() const;
  // False (nothing set) when a merge crosses the boundary under the rows, or n is out of range.
  bool SetFixedHeaderRows(int n);
  qint16 RowsPerPage() const;
  void SetRowsPerPage(qint16 rows);
  qint16 FooterRows() const;
  void SetFooterRows(qint16 rows);
  qint16 PreFooterRows() const;
  void SetPreFooterRows(qint16 rows);

  // ---- pop-up menu ------------------------------------------------------------------------
  void AddPopupItem(const QString& caption, const QString& command, int type, bool tick = false);
  void RemovePopupItem(const QString& caption);
  QList<SheetPopupItem> PopupItems() const;

 signals:
  // The current cell changed (by SetCurrentCell).
  void CurrentCellChanged(int row, int col);
  // Cells, sizes or settings changed; views repaint.
  void Changed();

 public:
  // The inside, shared by the sheet's own files (ReportSheetImpl.h); not for callers.
  struct Impl;

 private:
  void InsertRowsLike(int row, int count, int likeRow1, int likeRow2, bool copyTexts, bool growEnd);
  std::unique_ptr<Impl> d;
};
