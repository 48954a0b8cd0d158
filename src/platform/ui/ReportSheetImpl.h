#pragma once
// The inside of ReportSheet, shared by its files (cells and sizes, template file, fill,
// formulas, pagination and painting, export). Not for use outside the sheet.
#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

#include "platform/db/Recordset.h"
#include "platform/ui/ReportSheet.h"

namespace rsheet {

constexpr int kDefaultColWidth = 72;
constexpr int kDefaultRowHeight = 24;
constexpr double kDefaultFontSize = 10.5;
// The sheet's default face; Chinese texts need a CJK face in print and PDF.
inline QString DefaultFontName() { return QStringLiteral("Noto Sans CJK SC"); }
// Sheet pixels are 1/96 inch.
constexpr double kPxPerPt = 96.0 / 72.0;

struct Edge {
  qint8 style = -1;  // -1 none, else SheetLine
  QRgb color = 0xff000000;
  bool operator==(const Edge& o) const { return style == o.style && color == o.color; }
};

// A cell's look. Many cells share one: the sheet keeps each distinct style once and cells
// point at it by index, so a filled sheet of many rows stays small.
struct Style {
  QString font;  // empty: the default face
  double size = kDefaultFontSize;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool wrap = false;
  qint8 hAlign = 0;
  qint8 vAlign = 0;
  qint8 numKind = 0;  // 0 none, else SheetNumFormat
  qint8 numDecimals = 0;
  QRgb color = 0xff000000;
  QRgb back = 0;  // 0: no fill
  Edge edges[4];  // top, left, bottom, right
  bool operator==(const Style& o) const;
};
size_t qHash(const Style& s, size_t seed = 0);

// What few cells carry; shared between copies of a cell (a band's rows) and never changed in
// place.
struct CellExtra {
  QString userString;
  QString field;
  QString picture;  // file
  QImage image;     // the picture, read when it was set
  int pictureMode = 0;
  bool empty() const { return userString.isEmpty() && field.isEmpty() && picture.isEmpty() && image.isNull(); }
};

struct Cell {
  QString text;  // the text, or the formula with its "=" when formula is set
  qint32 userValue = 0;
  quint16 style = 0;
  bool formula = false;
  std::shared_ptr<const CellExtra> extra;
  const QString& UserString() const;
  const QString& Field() const;
};

struct Row {
  std::vector<Cell> cells;  // ColumnCount cells
  int height = kDefaultRowHeight;
  // A page break may not fall between this row and the one above (rows of one band copy).
  bool keepWithPrev = false;
};

struct Merge {
  int r1, c1, r2, c2;
  bool Contains(int r, int c) const { return r >= r1 && r <= r2 && c >= c1 && c <= c2; }
  bool Overlaps(int ar1, int ac1, int ar2, int ac2) const {
    return !(ar2 < r1 || ar1 > r2 || ac2 < c1 || ac1 > c2);
  }
};

struct RangePicture {
  QString file;
  QImage image;
  int r1, c1, r2, c2;
};

// Everything a template holds; what a snapshot copies.
struct Content {
  std::vector<Row> rows;
  std::vector<int> colWidths;
  std::vector<Merge> merges;
  std::vector<RangePicture> pictures;
  std::vector<Style> styles{Style()};  // index 0 is the default
  int fixedHeaderRows = 0;
  qint16 rowsPerPage = 0;
  qint16 footerRows = 0;
  qint16 preFooterRows = 0;
  SheetPageSetup page;
  int ColCount() const { return int(colWidths.size()); }
  int RowCount() const { return int(rows.size()); }
};

}  // namespace rsheet

Q_DECLARE_METATYPE(std::shared_ptr<const rsheet::Content>)

struct ReportSheet::Impl {
  rsheet::Content c;
  QHash<rsheet::Style, quint16> styleIndex;  // c.styles by value
  QString fileName;
  QString lastError;
  QString connection;
  RecordsetPtr main;
  RecordsetPtr detail;
  bool bound = false;
  int minRows = 0;
  QDateTime fillTime = QDateTime::currentDateTime();
  bool previewMode = false;
  bool designMode = true;
  bool modified = false;
  QString printerName;
  int curRow = 1, curCol = 1;
  int selR1 = 1, selC1 = 1, selR2 = 1, selC2 = 1;
  QList<SheetPopupItem> popup;

  // ---- cells and styles (ReportSheet.cpp) ----
  bool Valid(int r, int col) const {
    return r >= 1 && col >= 1 && r <= c.RowCount() && col <= c.ColCount();
  }
  rsheet::Cell* At(int r, int col) { return Valid(r, col) ? &c.rows[r - 1].cells[col - 1] : nullptr; }
  const rsheet::Cell* At(int r, int col) const {
    return Valid(r, col) ? &c.rows[r - 1].cells[col - 1] : nullptr;
  }
  const rsheet::Style& StyleOf(int r, int col) const;
  quint16 Intern(const rsheet::Style& s);
  void RebuildStyleIndex();
  // Clamps a range to the sheet; false when nothing of it lies inside.
  bool Clamp(int& r1, int& c1, int& r2, int& c2) const;
  // Applies `change` to the style of every cell of a range.
  template <typename F>
  void ChangeStyle(int r1, int c1, int r2, int c2, F change) {
    if (!Clamp(r1, c1, r2, c2)) return;
    // Cells sharing a style share the changed one: look each old index up once.
    QHash<quint16, quint16> done;
    for (int r = r1; r <= r2; ++r)
      for (int col = c1; col <= c2; ++col) {
        rsheet::Cell& cell = c.rows[r - 1].cells[col - 1];
        auto it = done.find(cell.style);
        if (it == done.end()) {
          rsheet::Style s = c.styles[cell.style];
          change(s);
          it = done.insert(cell.style, Intern(s));
        }
        cell.style = it.value();
      }
    modified = true;
  }
  void SetExtra(rsheet::Cell& cell, const std::function<void(rsheet::CellExtra&)>& change);
  const rsheet::Merge* MergeAt(int r, int col) const;

  // ---- formulas (ReportSheetFormula.cpp) ----
  struct PageContext {
    int page = 1;
    int maxPage = 1;
    int bodyFirst = 0;  // the page's body rows, for the page subtotal
    int bodyLast = -1;
  };
  // The value a cell shows (formula evaluated, number format applied).
  QString Shown(int r, int col, const PageContext* page) const;
  QString ShownRaw(const rsheet::Cell& cell, int r, int col, const PageContext* page) const;

  // The results of one pass over the sheet (a page painted, a workbook written) for one page
  // context: each formula cell is evaluated once, however many formulas refer to it, and a
  // cell that refers back to itself, directly or through others, is a cycle ("#REF!"). A
  // chain of references (a running total down a thousand rows) is evaluated a bounded number
  // of cells deep at a time, from its far end, so that no chain runs the stack out.
  struct EvalPass {
    bool hasPage = false;
    PageContext page;
    QHash<qint64, QString> done;  // cell key -> result
    QSet<qint64> busy;            // cells being evaluated: meeting one again is a cycle
    qint64 deferred = -1;         // a cell left for later because the chain ran too deep
    // Whether the cell being evaluated read the page (its number, its body rows) or met a
    // cycle, directly or through a cell it refers to; such results hold for this pass only.
    bool pageBound = false;
    QSet<qint64> pageBoundDone;  // the results in `done` that are so
    // Results that hold on every page of a print, kept across its pages (see PagesScope).
    QHash<qint64, QString>* lasting = nullptr;
  };
  // While it lives, formulas evaluated for `page` share one pass (an outer one for the same page
  // is kept).
  class PassScope {
   public:
    PassScope(const Impl& d, const PageContext* page);
    ~PassScope();
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;

   private:
    const Impl& d_;
    EvalPass* outer_;
    std::unique_ptr<EvalPass> own_;
  };
  mutable EvalPass* pass = nullptr;
  // While it lives, the sheet is not changed and its pages are painted one after another:
  // formula results that do not depend on the page are evaluated once for all of them, so
  // that a running total down the sheet is not evaluated again from its top on every page.
  class PagesScope {
   public:
    explicit PagesScope(const Impl& d) : d_(d), outer_(d.lasting) {
      if (!outer_) d_.lasting = &own_;
    }
    ~PagesScope() { d_.lasting = outer_; }
    PagesScope(const PagesScope&) = delete;
    PagesScope& operator=(const PagesScope&) = delete;

   private:
    const Impl& d_;
    QHash<qint64, QString>* outer_;
    QHash<qint64, QString> own_;
  };
  mutable QHash<qint64, QString>* lasting = nullptr;
  // A formula cell's result within the current pass.
  QString FormulaResult(int r, int col, const PageContext* page) const;

  // ---- pagination (ReportSheetPaint.cpp) ----
  QList<SheetPage> Paginate() const;
  double FitScale() const;  // sheet to page width
};

namespace rsheet {

// Row mapping used when rows are inserted or removed: how a reference to a row moves.
struct RowShift {
  // Rows after `after` move down by `count` (negative: rows after+1 .. after-count removed).
  int after = 0;
  int count = 0;
  // A range whose last row is `after` (or lies in the removed rows) grows to take the new rows.
  bool growEnd = true;
};
// Moves the cell references of a formula ("C5", "$C$5", "C5:C9") for inserted rows.
QString ShiftFormulaRows(const QString& formula, const RowShift& shift);
// Rewrites each reference's row: `single` maps a lone reference's row, `range` the two rows of
// "A:B" (row 0 as written: a range ending above its cell); -1 or false write "#REF!".
QString MapFormulaRows(const QString& formula, const std::function<int(int)>& single,
                       const std::function<bool(int&, int&)>& range);
// Moves references for a copy of rows: references to rows band1..band2 move by `offset`.
QString OffsetFormulaRows(const QString& formula, int band1, int band2, int offset);
// A number in a number format.
QString FormatNumber(double v, int kind, int decimals);
// A number as a sheet shows it without format (VB's CStr).
QString GeneralNumber(double v);
// A text that reads wholly as a number.
bool ReadNumber(const QString& text, double* v);
// How deep a formula nests: one level for the formula, one per open "(" and one per sign in a
// run of "-" or "+". The evaluator descends once per level; past kMaxFormulaNesting a formula
// evaluates to "#VALUE!" and a template holding one is refused.
constexpr int kMaxFormulaNesting = 64;
int FormulaNesting(const QString& formula);

}  // namespace rsheet
