/*
 * Keeps a workbook in memory as sheets of cells, formats, sizes, merges and names, lets callers
 * read and edit it by address, and writes it out as .xlsx on closing. Opening or creating fills
 * book_; the editing methods find their sheet by number from 1, turn the address into a rectangle
 * with XlParseAddress(), change the sheet's maps and call touch(). CloseExcel() saves when the
 * book was touched, then drops it. The forms that take a column number or a key work out the
 * column letter and hand over to the form that takes letters. Cell maps use {row, column} from 1,
 * while the names keep their sheet's index from 0.
 */
#include "platform/files/clsExcel.h"

#include "platform/files/XlsxLib.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QObject>
#include <QRegularExpression>
#include <cmath>

#include "platform/files/WorkbookReader.h"
#include "platform/files/WorkbookWriter.h"

namespace {

// Widths and heights pass through the public methods multiplied by this: 150 given to
// SetColumnWidth() is kept as 10 characters and read back as 150.
constexpr double kXlTwipsPerPixel = 15.0;
// Stands in for a column without an entry in colWidths, as the row height below does for
// rowHeights; these maps hold just the sizes that were set.
constexpr double kXlDefaultColWidth = 8.43;  // characters
constexpr double kXlDefaultRowHeight = 15.0;  // points
// The limits of an .xlsx sheet. A rectangle over rows 1 to kXlMaxRow is also how a whole column is
// known again when names are saved.
constexpr int kXlMaxRow = 1048576;
constexpr int kXlMaxCol = 16384;

// An empty sheet of that name.
ExcelSheet NamedSheet(const QString& name) {
  ExcelSheet sheet;
  sheet.name = name;
  return sheet;
}

// An A1 address: "C5", "A1:D20", "C:C", "3:7". False when it is none.
bool XlParseAddress(const QString& text, QRect* rect) {
  // Both parts are optional here so that "C" and "7" can be halves of a range; the checks after
  // the loop decide which combinations stand.
  static const QRegularExpression cellRe(QStringLiteral("^\\$?([A-Za-z]{1,3})?\\$?([0-9]+)?$"));
  const QStringList parts = text.split(QLatin1Char(':'));
  if (parts.isEmpty() || parts.size() > 2) return false;
  int cols[2] = {0, 0}, rows[2] = {0, 0};
  for (int i = 0; i < parts.size(); ++i) {
    // A part left out stays 0, which the checks below read as not given. A row too large for int
    // comes back from toInt() as 0 and is refused by the range test.
    const QRegularExpressionMatch m = cellRe.match(parts[i]);
    if (!m.hasMatch() || parts[i].isEmpty()) return false;
    if (!m.captured(1).isEmpty()) cols[i] = qxfiles::ColumnNumber(m.captured(1));
    if (!m.captured(2).isEmpty()) rows[i] = m.captured(2).toInt();
    if ((!m.captured(1).isEmpty() && (cols[i] < 1 || cols[i] > kXlMaxCol)) ||
        (!m.captured(2).isEmpty() && (rows[i] < 1 || rows[i] > kXlMaxRow)))
      return false;
  }
  if (parts.size() == 1) {
    // A single address needs both parts: "C5" becomes a rectangle of one cell with x = 3 and y =
    // 5, while "C" alone is refused.
    if (cols[0] == 0 || rows[0] == 0) return false;
    *rect = QRect(QPoint(cols[0], rows[0]), QPoint(cols[0], rows[0]));
    return true;
  }
  // Both ends must be of the same kind, so "A1:C" is refused. "C:C" becomes column 3 over rows 1
  // to 1048576, and "3:7" rows 3 to 7 over columns 1 to 16384. The corners are put in order
  // afterwards, so "D20:A1" equals "A1:D20".
  const bool colOnly = rows[0] == 0 && rows[1] == 0 && cols[0] && cols[1];
  const bool rowOnly = cols[0] == 0 && cols[1] == 0 && rows[0] && rows[1];
  const bool cells = cols[0] && cols[1] && rows[0] && rows[1];
  if (!colOnly && !rowOnly && !cells) return false;
  if (colOnly) rows[0] = 1, rows[1] = kXlMaxRow;
  if (rowOnly) cols[0] = 1, cols[1] = kXlMaxCol;
  *rect = QRect(QPoint(qMin(cols[0], cols[1]), qMin(rows[0], rows[1])),
                QPoint(qMax(cols[0], cols[1]), qMax(rows[0], rows[1])));
  return true;
}

// For the default 8.43 characters: 8.43 * 7 + 0.5 is 59.51, cut to 59, plus 5 is 64 pixels, times
// 0.75 is 48 points. A width of 0 must give 0, not the 5 pixels of padding.
double XlColWidthPoints(double chars) {
  // A column of n characters is n * 7 + 5 pixels wide (the default font), 0.75 point a pixel.
  return chars <= 0 ? 0 : (std::trunc(chars * 7 + 0.5) + 5) * 0.75;
}

// Turns the callers' alignment numbers into the codes XlFormatCache::get() knows: 4 is centred, 1
// is left or, with justifyFirst, justified, and other numbers are right. WriteToCell() passes true
// and SetCellState() false, so the same 1 gives justified text in one and left-aligned text in the
// other.
int XlHAlign(qint32 alignment, bool justifyFirst) {
  if (alignment == 1) return justifyFirst ? -4130 : -4131;
  if (alignment == 4) return -4108;
  return -4152;
}

// Excel's 56-colour palette, for the colour indexes the members take.
lxw_color_t XlPalette(int index) {
  static const lxw_color_t palette[56] = {
      0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
      0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
      0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
      0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
      0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
      0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};
  // The index counts from 1: 3 gives palette[2], red. Out of range gives black, though the format
  // cache checks the range before it asks.
  return index >= 1 && index <= 56 ? palette[index - 1] : lxw_color_t(LXW_COLOR_BLACK);
}

}  // namespace

clsExcel::clsExcel() = default;
clsExcel::~clsExcel() = default;

// Knows A to Z. Other numbers give an empty string, which the methods that take column numbers
// treat as no such column, so they read nothing and change nothing there. Wider columns are
// reached through the forms that take letters.
QString clsExcel::ColumnLetter(qint32 n) {
  return n >= 1 && n <= 26 ? QString(QChar(u'A' + n - 1)) : QString();
}

// n counts from 1. The pointer leads into the book's list and must not be kept across adding or
// removing sheets, or across opening or closing a book. Null means no book or no such sheet, and
// callers test for it.
ExcelSheet* clsExcel::sheet(int n) {
  if (!book_ || n < 1 || n > book_->sheets.size()) return nullptr;
  return &book_->sheets[n - 1];
}

const ExcelSheet* clsExcel::sheet(int n) const {
  if (!book_ || n < 1 || n > book_->sheets.size()) return nullptr;
  return &book_->sheets[n - 1];
}

void clsExcel::touch() {
  if (book_) book_->dirty = true;
}

// The order header, footer, top, bottom, left, right is shared with the six margins of a sheet.
// The margin methods copy by position and CloseExcel() picks by index, so a change of order has to
// be made in all of them.
std::array<double*, 6> clsExcel::margins() {
  return {&mHeaderMargin, &mFooterMargin, &mTopMargin, &mBottomMargin, &mLeftMargin, &mRightMargin};
}

// Fills a book of the caller's, not book_, so a file that cannot be read leaves the open workbook
// as it was. It takes over names, values and margins.
bool clsExcel::readInto(const QString& path, ExcelBook* book) {
  qxfiles::WorkbookData data;
  if (!qxfiles::ReadWorkbook(path, &data, &error_)) return false;
  book->path = path;
  for (const qxfiles::SheetData& s : data.sheets) {
    ExcelSheet sheet;
    sheet.name = s.name;
    // The reader's rows and columns count from 0, the cell keys from 1. Empty values get no entry,
    // so a missing key is what an empty cell means throughout.
    for (int r = 0; r < s.rows.size(); ++r)
      for (int c = 0; c < s.rows[r].size(); ++c)
        if (s.rows[r][c].isValid()) sheet.cells.insert({r + 1, c + 1}, s.rows[r][c]);
    if (s.margins.size() == 6)
      for (int i = 0; i < 6; ++i) sheet.margins[size_t(i)] = s.margins[i];
    book->sheets << sheet;
  }
  // A book has at least one sheet from the start, which DeleteSheet() keeps up.
  if (book->sheets.isEmpty()) book->sheets << NamedSheet(QStringLiteral("Sheet1"));
  return true;
}

// Drops the result; a failure shows in error_ and in the book not having changed.
void clsExcel::OpenExcel(const QString& FileName, bool IsVisible) {
  OpenExcelBook(FileName, IsVisible);
}

bool clsExcel::OpenExcelBook(const QString& sFileName, bool IsVisible) {
  error_.clear();
  auto book = std::make_unique<ExcelBook>();
  // The current book is replaced only after the new one was read whole. It is not saved first, so
  // its changes are lost unless CloseExcel(true) came before.
  if (!readInto(sFileName, book.get())) return false;
  book_ = std::move(book);
  visible_ = IsVisible;
  return true;
}

bool clsExcel::NewExcelBook(const QString& sPath, const QString& sSheetName) {
  error_.clear();
  book_ = std::make_unique<ExcelBook>();
  book_->path = sPath;
  book_->sheets << NamedSheet(sSheetName.isEmpty() ? QStringLiteral("Sheet1") : sSheetName);
  // Marked as changed at once, so that a new book is written on closing even when nobody put
  // anything in it. The file itself does not exist before then.
  book_->dirty = true;
  return true;
}

// The writer makes .xlsx, so another suffix is exchanged: "book.xls" loses 3 + 1 characters and
// becomes "book.xlsx", "report" becomes "report.xlsx", and "A.XLSX" stays as it is.
QString clsExcel::SavePath() const {
  if (!book_) return QString();
  const QFileInfo info(book_->path);
  if (info.suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0) return book_->path;
  const QString base = info.suffix().isEmpty() ? book_->path : book_->path.left(book_->path.size() - info.suffix().size() - 1);
  return base + QStringLiteral(".xlsx");
}

void clsExcel::RunMarco(const QString& MarcoName) { Q_UNUSED(MarcoName); }

namespace {

// Gives cells with the same look one shared format of the workbook instead of a new one per cell.
// The formats belong to the workbook, so the cache must not be used after workbook_close().
class XlFormatCache {
 public:
  XlFormatCache(const XlsxLib* x, lxw_workbook* book) : X(x), book_(book) {}
  lxw_format* get(const ExcelCellFormat& f, int numKind) {
    // numKind is part of the key because a date and a text with the same cell format need
    // different number formats: 0 sets none, 1 is a date, 2 a date with time.
    for (const auto& [key, kind, fmt] : cache_)
      if (key == f && kind == numKind) return fmt;
    lxw_format* fmt = X->workbook_add_format(book_);
    switch (f.hAlign) {
      case -4131: X->format_set_align(fmt, LXW_ALIGN_LEFT); break;
      case -4108: X->format_set_align(fmt, LXW_ALIGN_CENTER); break;
      case -4152: X->format_set_align(fmt, LXW_ALIGN_RIGHT); break;
      case -4130: X->format_set_align(fmt, LXW_ALIGN_JUSTIFY); break;
      default: break;
    }
    // Does not undo the horizontal alignment set above: the library sorts the value into the
    // horizontal or the vertical setting by itself.
    if (f.vAlign == -4108) X->format_set_align(fmt, LXW_ALIGN_VERTICAL_CENTER);
    if (f.wrap) X->format_set_text_wrap(fmt);
    // Codes outside 1 to 56, such as the -4142 that clears a colour, leave the cell without a
    // fill.
    if (f.fillIndex >= 1 && f.fillIndex <= 56) {
      X->format_set_pattern(fmt, LXW_PATTERN_SOLID);
      X->format_set_bg_color(fmt, XlPalette(f.fillIndex));
    }
    if (f.fontIndex >= 1 && f.fontIndex <= 56) X->format_set_font_color(fmt, XlPalette(f.fontIndex));
    if (numKind == 1) X->format_set_num_format(fmt, "yyyy-mm-dd");
    if (numKind == 2) X->format_set_num_format(fmt, "yyyy-mm-dd hh:mm:ss");
    cache_.push_back({f, numKind, fmt});
    return fmt;
  }

 private:
  const XlsxLib* X;
  lxw_workbook* book_;
  std::vector<std::tuple<ExcelCellFormat, int, lxw_format*>> cache_;
};

// The library counts rows and columns from 0, the book from 1, so C5 is written at row 4, column
// 2. The type held by the variant decides the kind of cell.
void XlWriteCell(lxw_worksheet* ws, int r, int c, const QVariant& v, XlFormatCache& formats,
                 const ExcelCellFormat& f) {
  const XlsxLib* X = XlsxLib::Get();
  const lxw_row_t row = lxw_row_t(r - 1);
  const lxw_col_t col = lxw_col_t(c - 1);
  switch (v.typeId()) {
    case QMetaType::UnknownType: X->worksheet_write_blank(ws, row, col, formats.get(f, 0)); break;
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
      X->worksheet_write_number(ws, row, col, v.toDouble(), formats.get(f, 0));
      break;
    case QMetaType::Bool: X->worksheet_write_boolean(ws, row, col, v.toBool(), formats.get(f, 0)); break;
    // Excel has no date cells: a date is a serial number that its number format shows as a date,
    // hence kinds 1 and 2 here. With kind 0 the cell would show the bare number.
    case QMetaType::QDate:
      X->worksheet_write_number(ws, row, col, qxfiles::SerialFromDate(QDateTime(v.toDate(), QTime(0, 0))),
                             formats.get(f, 1));
      break;
    case QMetaType::QDateTime:
      X->worksheet_write_number(ws, row, col, qxfiles::SerialFromDate(v.toDateTime()), formats.get(f, 2));
      break;
    // Types not named above end up here as their text.
    default: {
      const QByteArray text = qxfiles::XlsxLiteralText(v.toString()).toUtf8();
      X->worksheet_write_string(ws, row, col, text.constData(), formats.get(f, 0));
    }
  }
}

}  // namespace

bool clsExcel::CloseExcel(bool bSaveBooks) {
  error_.clear();
  // With no book open there is nothing to save, which counts as success.
  if (!book_) return true;
  bool ok = true;
  if (bSaveBooks && book_->dirty) {
    const QString target = SavePath();
    const XlsxLib* X = XlsxLib::Get();
    // The workbook is built in a temporary file beside the target and takes its place only when
    // complete, so a failed write leaves the existing file alone. An empty path means that no
    // temporary file could be had or that the library is missing.
    const QString temp = X ? qxfiles::TempPathBeside(target, &error_) : QString();
    if (!X) error_ = qxfiles::WriteFailureText(target, XlsxLib::Error());
    ok = !temp.isEmpty();
    if (ok) {
      const QByteArray tempName = QFile::encodeName(temp);
      lxw_workbook* wb = X->workbook_new(tempName.constData());
      XlFormatCache formats(X, wb);
      QList<QByteArray> sheetNames;
      for (const ExcelSheet& s : book_->sheets) {
        sheetNames << s.name.toUtf8();
        lxw_worksheet* ws = X->workbook_add_worksheet(wb, sheetNames.last().constData());
        // The library refuses some names, for example one already used in the workbook or one that
        // is too long. With no name given it picks its own, so the cells are still saved.
        if (!ws) ws = X->workbook_add_worksheet(wb, nullptr);
        for (auto it = s.colWidths.cbegin(); it != s.colWidths.cend(); ++it)
          X->worksheet_set_column(ws, lxw_col_t(it.key() - 1), lxw_col_t(it.key() - 1), it.value(), nullptr);
        // Height and hidden state go in with one call per row, and a second call would replace the
        // first, so the rows of both collections are joined. A hidden row without a height of its
        // own gets the library's default height.
        QSet<int> rows(s.hiddenRows);
        for (auto it = s.rowHeights.cbegin(); it != s.rowHeights.cend(); ++it) rows.insert(it.key());
        for (int r : rows) {
          lxw_row_col_options opt{};
          opt.hidden = s.hiddenRows.contains(r);
          X->worksheet_set_row_opt(ws, lxw_row_t(r - 1), s.rowHeights.value(r, LXW_DEF_ROW_HEIGHT), nullptr, &opt);
        }
        // Before the cells, because merging writes an empty text into the top left cell and blanks
        // into the others. The loop below then puts the real value over it; the other way round
        // the value would be lost.
        for (const QRect& m : s.merges)
          X->worksheet_merge_range(ws, lxw_row_t(m.top() - 1), lxw_col_t(m.left() - 1), lxw_row_t(m.bottom() - 1),
                                lxw_col_t(m.right() - 1), "", formats.get(s.formats.value({m.top(), m.left()}), 0));
        QSet<QPair<int, int>> written;
        for (auto it = s.cells.cbegin(); it != s.cells.cend(); ++it) {
          XlWriteCell(ws, it.key().first, it.key().second, it.value(), formats, s.formats.value(it.key()));
          written.insert(it.key());
        }
        // Cells with a format but no value, such as a coloured empty area, exist in the file only
        // when written as blanks. Those already written are passed over, since a blank would
        // replace their value.
        for (auto it = s.formats.cbegin(); it != s.formats.cend(); ++it)
          if (!written.contains(it.key()) && !(it.value() == ExcelCellFormat()))
            X->worksheet_write_blank(ws, lxw_row_t(it.key().first - 1), lxw_col_t(it.key().second - 1),
                                  formats.get(it.value(), 0));
        // The sheet keeps margins in points and the library wants inches, left, right, top,
        // bottom: 36 points become 0.5.
        X->worksheet_set_margins(ws, s.margins[4] / 72.0, s.margins[5] / 72.0, s.margins[2] / 72.0, s.margins[3] / 72.0);
        if (!s.rowBreaks.isEmpty()) {
          QList<int> b = s.rowBreaks.values();
          std::sort(b.begin(), b.end());
          std::vector<lxw_row_t> breaks;
          // The library names a break by the row above it, so a break before row 21 is passed as
          // 20. It reads the list up to a 0.
          for (int r : b) breaks.push_back(lxw_row_t(r - 1));
          breaks.push_back(0);
          X->worksheet_set_h_pagebreaks(ws, breaks.data());
        }
        if (!s.colBreaks.isEmpty()) {
          QList<int> b = s.colBreaks.values();
          std::sort(b.begin(), b.end());
          std::vector<lxw_col_t> breaks;
          for (int c : b) breaks.push_back(lxw_col_t(c - 1));
          breaks.push_back(0);
          X->worksheet_set_v_pagebreaks(ws, breaks.data());
        }
      }
      for (auto it = book_->names.cbegin(); it != book_->names.cend(); ++it) {
        const ExcelSheet* s = sheet(it.value().first + 1);
        if (!s) continue;
        const QRect& r = it.value().second;
        QString ref;
        // A key for a whole column is written as "$D:$D"; a single cell such as C5 as "$C$5:$C$5".
        // With the sheet in front the formula reads ='Sheet1'!$D:$D.
        if (r.top() == 1 && r.bottom() == kXlMaxRow)
          ref = QStringLiteral("$%1:$%2").arg(qxfiles::ColumnLetters(r.left()), qxfiles::ColumnLetters(r.right()));
        else
          ref = QStringLiteral("$%1$%2:$%3$%4")
                    .arg(qxfiles::ColumnLetters(r.left()))
                    .arg(r.top())
                    .arg(qxfiles::ColumnLetters(r.right()))
                    .arg(r.bottom());
        const QByteArray formula = (QStringLiteral("='") + s->name + QStringLiteral("'!") + ref).toUtf8();
        // The map's keys are in lower case for the lookup; nameSpelling gives back the name as it
        // was written.
        X->workbook_define_name(wb, book_->nameSpelling.value(it.key(), it.key()).toUtf8().constData(), formula.constData());
      }
      // This writes the file and frees the workbook with its sheets and formats, also when it
      // fails, so none of those pointers may be used from here on.
      const lxw_error err = X->workbook_close(wb);
      if (err != LXW_NO_ERROR) {
        error_ = qxfiles::WriteFailureText(target, QString::fromUtf8(X->lxw_strerror(err)));
        QFile::remove(temp);
        ok = false;
      } else {
        ok = qxfiles::ReplaceWithTemp(temp, target, &error_);
      }
    }
  }
  // No book is open after this call, whatever the result; a caller that gets false has just the
  // error text left.
  book_.reset();
  return ok;
}

// ---- sheets -------------------------------------------------------------------------------

qint32 clsExcel::SheetCount() const { return book_ ? qint32(book_->sheets.size()) : 0; }

QString clsExcel::SheetName(qint32 sNum) const {
  const ExcelSheet* s = sheet(sNum);
  return s ? s->name : QString();
}

void clsExcel::AddSheet(const QString& sName) {
  if (!book_) return;
  // The new sheet becomes number 1 and the others move up by one. The names hold sheet indexes, so
  // they are moved along; without that they would point at the sheet before theirs.
  book_->sheets.prepend(NamedSheet(sName));
  for (auto& named : book_->names) ++named.first;
  touch();
}

bool clsExcel::DeleteSheet(qint32 sNum) {
  if (!sheet(sNum) || book_->sheets.size() < 2) return false;  // a workbook keeps one sheet
  book_->sheets.removeAt(sNum - 1);
  // Names on the deleted sheet go with it, and those on later sheets move down. After deleting
  // sheet 2 (index 1), a name with index 2 gets index 1.
  for (auto it = book_->names.begin(); it != book_->names.end();) {
    if (it->first == sNum - 1) {
      it = book_->names.erase(it);
      continue;
    }
    if (it->first > sNum - 1) --it->first;
    ++it;
  }
  touch();
  return true;
}

// Adds the sheets of another file behind the existing ones, so no sheet number or name of the open
// book changes. With bReName the file "June.xls" gives "June", "June2", "June3".
void clsExcel::CopySheet(const QString& sFileName, bool bReName) {
  if (!book_) return;
  ExcelBook other;
  if (!readInto(sFileName, &other)) return;
  const QString base = QFileInfo(sFileName).completeBaseName();
  for (int i = 0; i < other.sheets.size(); ++i) {
    ExcelSheet s = other.sheets[i];
    if (bReName) s.name = i == 0 ? base : base + QString::number(i + 1);
    book_->sheets << s;
  }
  touch();
}

// A set holds the breaks, so setting one twice changes nothing. The result is empty whether or not
// the row was accepted.
QVariant clsExcel::SetPageBreakByRow(qint16 SheetNumber, qint32 Row) {
  ExcelSheet* s = sheet(SheetNumber);
  if (s && Row >= 1 && Row <= kXlMaxRow) {
    s->rowBreaks.insert(Row);
    touch();
  }
  return {};
}

QVariant clsExcel::SetPageBreakByCol(qint16 SheetNumber, qint32 Col) {
  ExcelSheet* s = sheet(SheetNumber);
  if (s && Col >= 1 && Col <= kXlMaxCol) {
    s->colBreaks.insert(Col);
    touch();
  }
  return {};
}

// ---- reading ------------------------------------------------------------------------------

QVariant clsExcel::FindCell(const QString& strFind) const {
  Q_UNUSED(strFind);
  return {};
}

// A key is a name kept in book_->names, usually one given to a column by WriteToHead(). Letter
// case does not matter, and the left edge of its rectangle is the column. *col is left alone on
// failure.
bool clsExcel::keyColumn(int sheetNo, const QString& key, int* col) const {
  if (!book_ || !sheet(sheetNo)) return false;
  const auto it = book_->names.constFind(key.toLower());
  if (it == book_->names.cend()) return false;
  *col = it->second.left();
  return true;
}

// The letters and the row are joined and parsed as one address, so "C" and 5 read C5, and a row of
// 0 or below fails the parse and gives an empty value.
QVariant clsExcel::GetCell(qint16 SheetNumber, qint32 Row, const QString& ColKey) const {
  const ExcelSheet* s = sheet(SheetNumber);
  QRect r;
  if (!s || !XlParseAddress(ColKey + QString::number(Row), &r)) return {};
  return s->cells.value({r.top(), r.left()});
}

QVariant clsExcel::GetCellByColumn(qint16 SheetNumber, qint32 Row, qint32 Col) const {
  const QString letter = ColumnLetter(Col);
  return letter.isEmpty() ? QVariant() : GetCell(SheetNumber, Row, letter);
}

QVariant clsExcel::GetCellByKey(qint16 SheetNumber, const QString& key, qint32 Row) const {
  int col = 0;
  if (!keyColumn(SheetNumber, key, &col)) return {};
  return GetCellByColumn(SheetNumber, Row, col);
}

qint16 clsExcel::GetColumnByKey(qint16 SheetNumber, const QString& key) const {
  int col = 0;
  return keyColumn(SheetNumber, key, &col) ? qint16(col) : 0;
}

// Note the order of the last two numbers: the end column comes before the end row, the reverse of
// SetCellText().
QVariant clsExcel::GetCellValue(qint16 SheetNumber, qint32 RowStart, qint32 ColumnStart, qint32 ColumnEnd,
                                qint32 RowEnd) const {
  const ExcelSheet* s = sheet(SheetNumber);
  const QString a = ColumnLetter(ColumnStart), b = ColumnLetter(ColumnEnd);
  QRect r;
  if (!s || a.isEmpty() || b.isEmpty() ||
      !XlParseAddress(QStringLiteral("%1%2:%3%4").arg(a).arg(RowStart).arg(b).arg(RowEnd), &r))
    return {};
  // One cell comes as its bare value, a larger area as a list of rows. B2:C3 gives two lists of
  // two values, with empty variants for empty cells so that the rows keep the same length.
  if (r.width() == 1 && r.height() == 1) return s->cells.value({r.top(), r.left()});
  QVariantList rows;
  for (int row = r.top(); row <= r.bottom(); ++row) {
    QVariantList cells;
    for (int col = r.left(); col <= r.right(); ++col) cells << s->cells.value({row, col});
    // Wrapped in a variant, because appending one list to another would add its values singly and
    // lose the rows.
    rows << QVariant(cells);
  }
  return rows;
}

QVariant clsExcel::GetCellByName(qint16 SheetNumber, const QString& name) const {
  if (!book_ || !sheet(SheetNumber)) return {};
  // WriteCellName() stores cell names with "NAME" in front, so the prefix is added when it is not
  // there: "Total" is looked up as "nametotal".
  const QString n = name.left(4).toUpper() == QLatin1String("NAME") ? name : QStringLiteral("NAME") + name;
  const auto it = book_->names.constFind(n.toLower());
  if (it == book_->names.cend()) return {};
  const ExcelSheet* s = sheet(SheetNumber);
  return s->cells.value({it->second.top(), it->second.left()});
}

QVariant clsExcel::GetHead(qint16 SheetNumber, const QString& Column) const {
  const ExcelSheet* s = sheet(SheetNumber);
  QRect r;
  if (!s || !XlParseAddress(Column + QLatin1Char(':') + Column, &r)) return {};
  QVariantList rows;
  // The list runs from row 1 to the last filled row of the column, found by going through the
  // sheet's cells. Gaps are kept as empty variants, so entry i belongs to row i + 1; an empty
  // column gives an empty list.
  int last = 0;
  for (auto it = s->cells.cbegin(); it != s->cells.cend(); ++it)
    if (it.key().second == r.left()) last = qMax(last, it.key().first);
  for (int row = 1; row <= last; ++row) rows << s->cells.value({row, r.left()});
  return rows;
}

QVariant clsExcel::GetHeadByColumn(qint16 SheetNumber, qint16 ColumnNumber) const {
  const QString letter = ColumnLetter(ColumnNumber);
  return letter.isEmpty() ? QVariant() : GetHead(SheetNumber, letter);
}

// ---- writing ------------------------------------------------------------------------------

void clsExcel::WriteToCell(const QVariant& pValue, qint16 SheetNumber, const QString& Column, qint32 Row,
                           qint32 Alignment, bool IsWordWrap) {
  ExcelSheet* s = sheet(SheetNumber);
  QRect r;
  if (!s || !XlParseAddress(Column + QString::number(Row), &r)) return;
  const QPair<int, int> at{r.top(), r.left()};
  // An empty value removes the cell rather than storing it, yet the format below is still set, so
  // the cell is saved as a formatted blank.
  if (pValue.isValid()) s->cells.insert(at, pValue);
  else s->cells.remove(at);
  // The entry is made when the cell had none. Just the alignments and the wrapping are set, so
  // colours given by SetCellColor() stay.
  ExcelCellFormat& f = s->formats[at];
  f.vAlign = -4108;
  f.hAlign = XlHAlign(Alignment, true);
  f.wrap = IsWordWrap;
  touch();
}

void clsExcel::WriteToCellByColumn(const QVariant& pValue, qint16 SheetNumber, qint16 ColumnNumber, qint32 Row,
                                   qint32 Alignment, bool IsWordWrap) {
  const QString letter = ColumnLetter(ColumnNumber);
  if (!letter.isEmpty()) WriteToCell(pValue, SheetNumber, letter, Row, Alignment, IsWordWrap);
}

void clsExcel::WriteToCellByKey(const QVariant& pValue, qint16 SheetNumber, const QString& key, qint32 Row,
                                qint32 Alignment, bool IsWordWrap) {
  int col = 0;
  if (keyColumn(SheetNumber, key, &col)) WriteToCellByColumn(pValue, SheetNumber, qint16(col), Row, Alignment, IsWordWrap);
}

void clsExcel::WriteCellName(const QVariant& pValue, qint16 SheetNumber, const QString& Column, qint32 Row) {
  QRect r;
  if (!sheet(SheetNumber) || !XlParseAddress(Column + QString::number(Row), &r)) return;
  // The prefix keeps names of cells apart from the column keys of WriteToHead(), and GetCellName()
  // cuts it off again.
  const QString name = QStringLiteral("NAME") + pValue.toString();
  // One name for a cell: a new name replaces the cell's old one.
  for (auto it = book_->names.begin(); it != book_->names.end();) {
    if (it->first == SheetNumber - 1 && it->second == r && it.key().startsWith(QLatin1String("name")))
      it = book_->names.erase(it);
    else
      ++it;
  }
  // Inserting under a key already in use moves that name here from its former cell, as a name
  // stands for one place in the workbook.
  book_->names.insert(name.toLower(), {SheetNumber - 1, r});
  book_->nameSpelling.insert(name.toLower(), name);
  touch();
}

void clsExcel::WriteCellNameByColumn(const QVariant& pValue, qint16 SheetNumber, qint16 ColumnNumber, qint32 Row) {
  const QString letter = ColumnLetter(ColumnNumber);
  if (!letter.isEmpty()) WriteCellName(pValue, SheetNumber, letter, Row);
}

void clsExcel::WriteCellNameByKey(const QVariant& pValue, qint16 SheetNumber, const QString& key, qint32 Row) {
  int col = 0;
  if (keyColumn(SheetNumber, key, &col)) WriteCellNameByColumn(pValue, SheetNumber, qint16(col), Row);
}

QVariant clsExcel::GetCellName(qint16 SheetNumber, const QString& Column, qint32 Row) const {
  QRect r;
  if (!sheet(SheetNumber) || !XlParseAddress(Column + QString::number(Row), &r)) return QString();
  for (auto it = book_->names.cbegin(); it != book_->names.cend(); ++it) {
    // The rectangles must be equal, so the key of a whole column is not taken for the name of a
    // cell in it.
    if (it->first != SheetNumber - 1 || it->second != r) continue;
    const QString name = book_->nameSpelling.value(it.key(), it.key());
    return it.key().startsWith(QLatin1String("name")) ? name.mid(4) : name;
  }
  return QString();
}

QVariant clsExcel::GetCellNameByColumn(qint16 SheetNumber, qint16 ColumnNumber, qint32 Row) const {
  const QString letter = ColumnLetter(ColumnNumber);
  // An empty text and not an empty variant, to match what GetCellName() gives for a cell without a
  // name.
  return letter.isEmpty() ? QVariant(QString()) : GetCellName(SheetNumber, letter, Row);
}

// Writes nothing into the cells: the value becomes a key for the whole column. After "Amount" on
// column D the rectangle is D1:D1048576, and keyColumn() answers 4 for "amount".
void clsExcel::WriteToHead(const QVariant& pValue, qint16 SheetNumber, const QString& Column) {
  QRect r;
  const QString name = pValue.toString();
  if (!sheet(SheetNumber) || name.isEmpty() || !XlParseAddress(Column + QLatin1Char(':') + Column, &r)) return;
  book_->names.insert(name.toLower(), {SheetNumber - 1, r});
  book_->nameSpelling.insert(name.toLower(), name);
  touch();
}

void clsExcel::WriteToHeadByColumn(const QVariant& pValue, qint16 SheetNumber, qint16 ColumnNumber) {
  const QString letter = ColumnLetter(ColumnNumber);
  if (!letter.isEmpty()) WriteToHead(pValue, SheetNumber, letter);
}

// ---- sizes --------------------------------------------------------------------------------

void clsExcel::SetColumnWidth(qint16 SheetNumber, const QString& ColumnStart, const QString& ColumnEnd,
                              double ColumnWidth) {
  ExcelSheet* s = sheet(SheetNumber);
  QRect r;
  if (!s || ColumnWidth < 0 || !XlParseAddress(ColumnStart + QLatin1Char(':') + ColumnEnd, &r)) return;
  // The rectangle has its corners in order, so "D" to "B" sets columns B, C and D.
  for (int c = r.left(); c <= r.right(); ++c) s->colWidths[c] = ColumnWidth / kXlTwipsPerPixel;
  touch();
}

double clsExcel::GetColumnWidth(qint16 SheetNumber, const QString& Column) const {
  const ExcelSheet* s = sheet(SheetNumber);
  QRect r;
  if (!s || !XlParseAddress(Column + QLatin1Char(':') + Column, &r)) return 0;
  // A column whose width was not set answers 8.43 * 15 = 126.45.
  return s->colWidths.value(r.left(), kXlDefaultColWidth) * kXlTwipsPerPixel;
}

void clsExcel::SetColumnWidthByColumn(qint16 SheetNumber, qint16 ColumnStartNumber, qint16 ColumnEndNumber,
                                      double ColumnWidth) {
  const QString a = ColumnLetter(ColumnStartNumber), b = ColumnLetter(ColumnEndNumber);
  if (!a.isEmpty() && !b.isEmpty()) SetColumnWidth(SheetNumber, a, b, ColumnWidth);
}

double clsExcel::GetColumnWidthByColumn(qint16 SheetNumber, qint16 ColumnNumber) const {
  const QString letter = ColumnLetter(ColumnNumber);
  return letter.isEmpty() ? 0 : GetColumnWidth(SheetNumber, letter);
}

void clsExcel::SetColumnWidthByKey(qint16 SheetNumber, const QString& ColumnStartKey, const QString& ColumnEndKey,
                                   double ColumnWidth) {
  int a = 0, b = 0;
  // Both keys must be known before anything changes.
  if (!keyColumn(SheetNumber, ColumnStartKey, &a) || !keyColumn(SheetNumber, ColumnEndKey, &b)) return;
  SetColumnWidthByColumn(SheetNumber, qint16(a), qint16(b), ColumnWidth);
}

double clsExcel::GetColumnWidthByKey(qint16 SheetNumber, const QString& ColumnKey) const {
  int col = 0;
  return keyColumn(SheetNumber, ColumnKey, &col) ? GetColumnWidthByColumn(SheetNumber, qint16(col)) : 0;
}

void clsExcel::SetRowHeight(qint16 SheetNumber, qint16 RowStart, qint16 RowEnd, double RowHeight) {
  ExcelSheet* s = sheet(SheetNumber);
  if (!s || RowStart < 1 || RowEnd < 1 || RowHeight < 0) return;
  // The loop counts in int: with a qint16 counter, an end row of 32767 would wrap round and the
  // loop would not end.
  for (int r = qMin(RowStart, RowEnd); r <= qMax(RowStart, RowEnd); ++r) s->rowHeights[r] = RowHeight / kXlTwipsPerPixel;
  touch();
}

double clsExcel::GetRowHeight(qint16 SheetNumber, qint16 Row) const {
  const ExcelSheet* s = sheet(SheetNumber);
  if (!s || Row < 1) return 0;
  return s->rowHeights.value(Row, kXlDefaultRowHeight) * kXlTwipsPerPixel;
}

// ---- shapes -------------------------------------------------------------------------------

namespace {
// A shape's number is its place in the sheet's list from 1, which leaves 0 free to mean that there
// was no sheet. Shape() takes these numbers.
int XlAddShape(ExcelSheet* s, const ExcelShape& shape) {
  if (!s) return 0;
  s->shapes << shape;
  return int(s->shapes.size());
}
}  // namespace

int clsExcel::AddLine(qint16 SheetNumber, double BeginX, double BeginY, double EndX, double EndY) {
  // Kept as a start and a signed extent, so the direction of the line is not lost: from (10, 20)
  // to (4, 50) gives -6 and 30.
  ExcelShape shape{0, BeginX, BeginY, EndX - BeginX, EndY - BeginY, 1.2};
  const int id = XlAddShape(sheet(SheetNumber), shape);
  if (id) touch();
  return id;
}

int clsExcel::AddLightLine(qint16 SheetNumber, double BeginX, double BeginY, double EndX, double EndY) {
  // Differs from AddLine() in the last value alone, 0.75 in place of 1.2.
  ExcelShape shape{0, BeginX, BeginY, EndX - BeginX, EndY - BeginY, 0.75};
  const int id = XlAddShape(sheet(SheetNumber), shape);
  if (id) touch();
  return id;
}

int clsExcel::AddRectangle(qint16 SheetNumber, double BeginX, double BeginY, double EndX, double EndY) {
  ExcelShape shape{1, BeginX, BeginY, EndX - BeginX, EndY - BeginY, 1.2};
  const int id = XlAddShape(sheet(SheetNumber), shape);
  if (id) touch();
  return id;
}

int clsExcel::AddEllipse(qint16 SheetNumber, double BeginX, double BeginY, double EndX, double EndY) {
  ExcelShape shape{9, BeginX, BeginY, EndX - BeginX, EndY - BeginY, 1.2};
  const int id = XlAddShape(sheet(SheetNumber), shape);
  if (id) touch();
  return id;
}

int clsExcel::AddArc(qint16 SheetNumber, double nLeftRect, double nTopRect, double nRightRect, double nBottomRect,
                     double nXStartArc, double nYStartArc, double nXEndArc, double nYEndArc) {
  // The larger distance between the arc's ends picks the branch below; equal distances go to the
  // vertical one. The shape takes half the width and half the height of the rectangle and starts
  // at its middle, less 1.
  const double dx = std::fabs(nXStartArc - nXEndArc), dy = std::fabs(nYStartArc - nYEndArc);
  const double left = (nLeftRect + nRightRect - 2) / 2;
  const double width = std::fabs(nRightRect - nLeftRect) / 2, height = std::fabs(nBottomRect - nTopRect) / 2;
  ExcelShape shape{25, left, nTopRect, width, height, 1.2};
  if (dy >= dx) {
    shape.top = nTopRect - 1;
    shape.adjustIndex = 2;
    shape.adjustValue = -90;
    // For the rectangle 0, 0, 100, 60 with an arc from (50, 0) to (50, 60), left is 49, width 50
    // and height 30. The start lies above the end, so the shape moves over to the left half, with
    // left at -1 and top at -1.
    if (nYStartArc < nYEndArc) {
      shape.flip = 0;
      shape.left -= width;
    }
  } else {
    shape.adjustIndex = 1;
    shape.adjustValue = 180;
    if (nXStartArc < nXEndArc) shape.flip = 1;
  }
  const int id = XlAddShape(sheet(SheetNumber), shape);
  if (id) touch();
  return id;
}

int clsExcel::AddText(qint16 SheetNumber, double BeginX, double BeginY, const QString& strText) {
  ExcelShape shape{-1, BeginX, BeginY, 25.5, 10.5, 0};
  shape.text = strText;
  const int id = XlAddShape(sheet(SheetNumber), shape);
  if (id) touch();
  return id;
}

const ExcelShape* clsExcel::Shape(qint16 SheetNumber, int shape) const {
  const ExcelSheet* s = sheet(SheetNumber);
  if (!s || shape < 1 || shape > s->shapes.size()) return nullptr;
  // Leads into the sheet's list, so it is good until a shape is added there or the book changes.
  return &s->shapes[shape - 1];
}

// ---- merging, values, formats -------------------------------------------------------------

void clsExcel::MergeCellsEx(qint16 SheetNumber, const QString& ColumnStart, qint32 RowStart, const QString& ColumnEnd,
                            qint32 RowEnd) {
  ExcelSheet* s = sheet(SheetNumber);
  QRect r;
  if (!s || !XlParseAddress(QStringLiteral("%1%2:%3%4").arg(ColumnStart).arg(RowStart).arg(ColumnEnd).arg(RowEnd), &r))
    return;
  // A range of one cell is no merge, and the library would refuse it on saving.
  if (r.width() == 1 && r.height() == 1) return;
  // A merge over an older one takes its place.
  for (int i = int(s->merges.size()) - 1; i >= 0; --i)
    if (s->merges[i].intersects(r)) s->merges.removeAt(i);
  // Merges of one sheet do not overlap at this point, which an .xlsx file requires. The loop above
  // runs from the back so that removing one does not shift those still to be looked at.
  s->merges << r;
  touch();
}

void clsExcel::MergeCells(qint16 SheetNumber, qint32 ColumnStart, qint32 RowStart, qint32 ColumnEnd, qint32 RowEnd) {
  const QString a = ColumnLetter(ColumnStart), b = ColumnLetter(ColumnEnd);
  if (!a.isEmpty() && !b.isEmpty()) MergeCellsEx(SheetNumber, a, RowStart, b, RowEnd);
}

// Here the row is the text and the column the number, the reverse of WriteToCell(). The spaces
// around the row must go before parsing: " 5" and 3 make "C5". The format of the cell is left as
// it is.
void clsExcel::SetCell(qint16 SheetNumber, const QString& Row, qint32 Column, const QVariant& vData) {
  ExcelSheet* s = sheet(SheetNumber);
  const QString letter = ColumnLetter(Column);
  QRect r;
  if (!s || letter.isEmpty() || !XlParseAddress(letter + Row.trimmed(), &r)) return;
  if (vData.isValid()) s->cells.insert({r.top(), r.left()}, vData);
  else s->cells.remove({r.top(), r.left()});
  touch();
}

void clsExcel::SetCellText(qint16 SheetNumber, qint32 RowStart, qint32 ColumnStart, qint32 RowEnd, qint32 ColumnEnd,
                           const QVariant& vData) {
  ExcelSheet* s = sheet(SheetNumber);
  const QString a = ColumnLetter(ColumnStart), b = ColumnLetter(ColumnEnd);
  QRect r;
  if (!s || a.isEmpty() || b.isEmpty() ||
      !XlParseAddress(QStringLiteral("%1%2:%3%4").arg(a).arg(RowStart).arg(b).arg(RowEnd), &r))
    return;
  // The same value goes into each cell of the range; an empty one clears the values and leaves the
  // formats.
  for (int row = r.top(); row <= r.bottom(); ++row)
    for (int col = r.left(); col <= r.right(); ++col) {
      if (vData.isValid()) s->cells.insert({row, col}, vData);
      else s->cells.remove({row, col});
    }
  touch();
}

void clsExcel::SetCellState(qint16 SheetNumber, qint32 RowStart, const QString& ColKeyStart, qint32 RowEnd,
                            const QString& ColKeyEnd, qint32 Alignment, bool IsWordWrap) {
  ExcelSheet* s = sheet(SheetNumber);
  QRect r;
  if (!s || !XlParseAddress(QStringLiteral("%1%2:%3%4").arg(ColKeyStart).arg(RowStart).arg(ColKeyEnd).arg(RowEnd), &r))
    return;
  for (int row = r.top(); row <= r.bottom(); ++row)
    for (int col = r.left(); col <= r.right(); ++col) {
      // Creates formats for empty cells too, so an area can be prepared before it is filled.
      // Values and colours are not touched.
      ExcelCellFormat& f = s->formats[{row, col}];
      f.vAlign = -4108;
      f.hAlign = XlHAlign(Alignment, false);
      f.wrap = IsWordWrap;
    }
  touch();
}

void clsExcel::SetCellStateEx(qint16 SheetNumber, qint32 RowStart, qint32 ColStart, qint32 RowEnd, qint32 ColEnd,
                              qint32 Alignment, bool IsWordWrap) {
  const QString a = ColumnLetter(ColStart), b = ColumnLetter(ColEnd);
  if (!a.isEmpty() && !b.isEmpty()) SetCellState(SheetNumber, RowStart, a, RowEnd, b, Alignment, IsWordWrap);
}

void clsExcel::SetCellColor(qint16 SheetNumber, qint32 RowStart, const QString& ColKeyStart, qint32 RowEnd,
                            const QString& ColKeyEnd, qint32 ColorIndex) {
  ExcelSheet* s = sheet(SheetNumber);
  QRect r;
  if (!s || !XlParseAddress(QStringLiteral("%1%2:%3%4").arg(ColKeyStart).arg(RowStart).arg(ColKeyEnd).arg(RowEnd), &r))
    return;
  for (int row = r.top(); row <= r.bottom(); ++row)
    for (int col = r.left(); col <= r.right(); ++col) {
      const QPair<int, int> at{row, col};
      // Clearing the colours of a cell that has no format leaves it without one.
      if (!s->formats.contains(at) && ColorIndex == -4142) continue;
      ExcelCellFormat& f = s->formats[at];
      f.fillIndex = ColorIndex;
      // Outside 1 to 56, so no font colour is written on saving; a colour the cell had before is
      // thereby dropped.
      f.fontIndex = -4105;
    }
  touch();
}

void clsExcel::SetCellColorEx(qint16 SheetNumber, qint32 RowStart, qint32 ColStart, qint32 RowEnd, qint32 ColEnd,
                              qint32 ColorIndex) {
  const QString a = ColumnLetter(ColStart), b = ColumnLetter(ColEnd);
  if (!a.isEmpty() && !b.isEmpty()) SetCellColor(SheetNumber, RowStart, a, RowEnd, b, ColorIndex);
}

bool clsExcel::IsRowHidden(qint16 SheetNumber, qint32 lRow) const {
  const ExcelSheet* s = sheet(SheetNumber);
  return s && s->hiddenRows.contains(lRow);
}

ExcelCellFormat clsExcel::CellFormat(qint16 SheetNumber, qint32 Row, qint32 Col) const {
  const ExcelSheet* s = sheet(SheetNumber);
  return s ? s->formats.value({Row, Col}) : ExcelCellFormat();
}

// ---- positions ----------------------------------------------------------------------------

double clsExcel::GetCellLeft(qint16 SheetNumber, const QString& Column, qint16 Row, bool* ok) const {
  const ExcelSheet* s = sheet(SheetNumber);
  QRect r;
  const bool good = s && XlParseAddress(Column + QString::number(Row), &r);
  if (ok) *ok = good;
  if (!good) return 0;
  // The sum of the widths of the columns to the left, in points: A starts at 0, and with default
  // widths C starts at 2 * 48 = 96. The row serves just to check the address.
  double x = 0;
  for (int c = 1; c < r.left(); ++c) x += XlColWidthPoints(s->colWidths.value(c, kXlDefaultColWidth));
  return x;
}

double clsExcel::GetCellTop(qint16 SheetNumber, const QString& Column, qint16 Row, bool* ok) const {
  const ExcelSheet* s = sheet(SheetNumber);
  QRect r;
  const bool good = s && XlParseAddress(Column + QString::number(Row), &r);
  if (ok) *ok = good;
  if (!good) return 0;
  double y = 0;
  // Hidden rows take no space. With default heights row 3 starts at 30 points, or at 15 when row 2
  // is hidden.
  for (int row = 1; row < r.top(); ++row)
    if (!s->hiddenRows.contains(row)) y += s->rowHeights.value(row, kXlDefaultRowHeight);
  return y;
}

double clsExcel::GetCellRight(qint16 SheetNumber, const QString& Column, qint16 Row, bool* ok) const {
  const double left = GetCellLeft(SheetNumber, Column, Row, ok);
  if (ok && !*ok) return 0;
  const int col = qxfiles::ColumnNumber(Column);
  return left + XlColWidthPoints(sheet(SheetNumber)->colWidths.value(col, kXlDefaultColWidth));
}

double clsExcel::GetCellBottom(qint16 SheetNumber, const QString& Column, qint16 Row, bool* ok) const {
  // A flag of its own, so that failure is noticed also when the caller passes no ok; the sheet
  // pointer below relies on it.
  bool good = false;
  const double top = GetCellTop(SheetNumber, Column, Row, &good);
  if (ok) *ok = good;
  if (!good) return 0;
  return top + sheet(SheetNumber)->rowHeights.value(Row, kXlDefaultRowHeight);
}

// Makes the column number and key forms of a position method. The number form passes failure on
// through ok; the key form has no such flag and gives 0, which is also the left edge of column A.
#define QX_XL_BY_COLUMN(Name)                                                                   \
  double clsExcel::Name##ByColumn(qint16 SheetNumber, qint16 ColumnNum, qint16 Row, bool* ok) const { \
    const QString letter = ColumnLetter(ColumnNum);                                             \
    if (letter.isEmpty()) {                                                                     \
      if (ok) *ok = false;                                                                      \
      return 0;                                                                                 \
    }                                                                                           \
    return Name(SheetNumber, letter, Row, ok);                                                  \
  }                                                                                             \
  double clsExcel::Name##ByKey(qint16 SheetNumber, const QString& key, qint16 Row) const {     \
    int col = 0;                                                                                \
    if (!keyColumn(SheetNumber, key, &col)) return 0;                                           \
    bool ok = false;                                                                            \
    const double v = Name##ByColumn(SheetNumber, qint16(col), Row, &ok);                        \
    return ok ? v : 0;                                                                          \
  }
QX_XL_BY_COLUMN(GetCellLeft)
QX_XL_BY_COLUMN(GetCellTop)
QX_XL_BY_COLUMN(GetCellRight)
QX_XL_BY_COLUMN(GetCellBottom)
#undef QX_XL_BY_COLUMN

// ---- margins ------------------------------------------------------------------------------

void clsExcel::SetPageSetupMargin(qint32 SheetNumber) {
  ExcelSheet* s = sheet(SheetNumber);
  if (!s) return;
  const auto m = margins();
  // The way from the object's margin members to a sheet; ReadPageSetupMarin() goes the other way.
  // The members are not tied to a sheet, so margins can be read from one and set on another.
  for (size_t i = 0; i < 6; ++i) s->margins[i] = *m[i];
  touch();
}

void clsExcel::SetPageSetupMarginEx() {
  for (int i = 1; i <= SheetCount(); ++i) SetPageSetupMargin(i);
}

bool clsExcel::ReadPageSetupMarin(qint32 SheetNumber) {
  const ExcelSheet* s = sheet(SheetNumber);
  if (!s) return false;
  const auto m = margins();
  for (size_t i = 0; i < 6; ++i) *m[i] = s->margins[i];
  return true;
}

void clsExcel::ReadPageSetupMarinByExcel(const clsExcel& cExcel) {
  mHeaderMargin = cExcel.mHeaderMargin;
  mFooterMargin = cExcel.mFooterMargin;
  mTopMargin = cExcel.mTopMargin;
  mBottomMargin = cExcel.mBottomMargin;
  mLeftMargin = cExcel.mLeftMargin;
  mRightMargin = cExcel.mRightMargin;
}

bool clsExcel::ReadPageSetupMarinByExcelRpt(QObject* ExcelRpt) {
  if (!ExcelRpt) return false;
  // In the order of margins(), since the answers are stored by position.
  static const char* const members[6] = {"GetPrintHeaderMargin", "GetPrintFooterMargin", "GetPrintTopMargin",
                                         "GetPrintBottomMargin", "GetPrintLeftMargin",   "GetPrintRightMargin"};
  const auto m = margins();
  for (size_t i = 0; i < 6; ++i) {
    double value = 0;
    // The methods are looked up by name at run time: they must be known to the meta-object system
    // (slots or Q_INVOKABLE) and return double, or the call fails. The direct connection gives the
    // value back at once.
    if (!QMetaObject::invokeMethod(ExcelRpt, members[i], Qt::DirectConnection, Q_RETURN_ARG(double, value)))
      return false;
    *m[i] = value;
  }
  return true;
}

bool clsExcel::ReadPageSetupMarinByFileName(const QString& sFileName) {
  // A book just for this call, so the open workbook stays as it is. The margins come from the
  // first sheet of the file.
  ExcelBook other;
  if (!readInto(sFileName, &other) || other.sheets.isEmpty()) return false;
  const auto m = margins();
  for (size_t i = 0; i < 6; ++i) *m[i] = other.sheets[0].margins[i];
  return true;
}
