// ReportSheet: formulas (references moved with rows, evaluation) and the numbers cells show.
#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <utility>
#include <vector>

#include "common/Vb.h"
#include "platform/ui/ReportSheet.h"
#include "platform/ui/ReportSheetImpl.h"

using namespace rsheet;

namespace {

// Plain ASCII letters, because ColumnOf computes column numbers from their distance to A.
bool rsfIsLetter(QChar ch) { return (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z'); }
bool rsfIsDigit(QChar ch) { return ch >= u'0' && ch <= u'9'; }
bool rsfIsWord(QChar ch) { return rsfIsLetter(ch) || rsfIsDigit(ch) || ch == u'_' || ch == u'.'; }

// A cell reference as written: "$C$5" keeps its dollars.
struct RsfRef {
  QString colPart;  // "$C" or "C"
  bool rowAbs = false;
  int row = 0;
  qsizetype begin = 0, end = 0;  // its place in the text
};

// Reads a reference at i (letters then digits, each optionally after "$"); false when the text
// there is no reference (a function name, a longer word).
bool rsfReadRef(const QString& s, qsizetype i, RsfRef* ref) {
  // A reference may not start inside a word or after a dollar: in "AB12" the scan must not find
  // "B12".
  if (i > 0 && (rsfIsWord(s[i - 1]) || s[i - 1] == u'$')) return false;
  qsizetype j = i;
  if (j < s.size() && s[j] == u'$') ++j;
  const qsizetype letters = j;
  while (j < s.size() && rsfIsLetter(s[j])) ++j;
  // One to three letters are accepted as a column.
  if (j == letters || j - letters > 3) return false;
  const QString colPart = s.mid(i, j - i);
  bool rowAbs = false;
  if (j < s.size() && s[j] == u'$') {
    rowAbs = true;
    ++j;
  }
  const qsizetype digits = j;
  while (j < s.size() && rsfIsDigit(s[j])) ++j;
  // At most seven digits, so the row fits an int in the conversion below.
  if (j == digits || j - digits > 7) return false;
  // "LOG10(" looks like column LOG, row 10, until the bracket shows it is a function call. "A1B"
  // is turned down as a longer word.
  if (j < s.size() && (rsfIsWord(s[j]) || s[j] == u'(')) return false;
  // `ref` is written only on success, so a failed read leaves the caller's value as it was.
  ref->colPart = colPart;
  ref->rowAbs = rowAbs;
  ref->row = s.mid(digits, j - digits).toInt();
  ref->begin = i;
  ref->end = j;
  return true;
}

QString rsfWrite(const RsfRef& ref, int row) {
  return ref.colPart + (ref.rowAbs ? QStringLiteral("$") : QString()) + QString::number(row);
}

// Calls `single` for each lone reference and `range` for each "A:B" pair and puts back what
// they give; string literals are left alone.
template <typename Single, typename Range>
QString rsfRewrite(const QString& f, Single single, Range range) {
  QString out;
  out.reserve(f.size() + 8);
  qsizetype i = 0;
  while (i < f.size()) {
    const QChar ch = f[i];
    if (ch == u'"') {
      qsizetype j = i + 1;
      // A doubled quote inside the literal stands for one quote and does not end it, so both are
      // stepped over together.
      while (j < f.size()) {
        if (f[j] == u'"') {
          if (j + 1 < f.size() && f[j + 1] == u'"') {
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      // If the closing quote is absent, j is the text's length: mid copies what there is and the
      // outer loop ends.
      out += f.mid(i, j + 1 - i);
      i = j + 1;
      continue;
    }
    RsfRef a;
    if ((rsfIsLetter(ch) || ch == u'$') && rsfReadRef(f, i, &a)) {
      RsfRef b;
      // When no reference follows the colon, the first one is treated as a lone reference and the
      // colon is copied on the next turn.
      if (a.end < f.size() && f[a.end] == u':' && rsfReadRef(f, a.end + 1, &b)) {
        out += range(a, b);
        i = b.end;
      } else {
        out += single(a);
        i = a.end;
      }
      continue;
    }
    // Words that are no reference, such as Sum or a number, are copied whole.
    if (rsfIsWord(ch)) {
      qsizetype j = i;
      while (j < f.size() && rsfIsWord(f[j])) ++j;
      out += f.mid(i, j - i);
      i = j;
      continue;
    }
    out += ch;
    ++i;
  }
  return out;
}

}  // namespace

namespace rsheet {

QString ShiftFormulaRows(const QString& formula, const RowShift& shift) {
  if (shift.count == 0) return formula;
  const QString bad = QStringLiteral("#REF!");
  if (shift.count > 0) {
    // Rows are being inserted under row `after`. With after = 5 and count = 2, row 6 becomes 8 and
    // row 5 stays. Dollar signs do not hold a reference back, since the cell itself has moved.
    auto move = [&](int r) { return r > shift.after ? r + shift.count : r; };
    return rsfRewrite(
        formula, [&](const RsfRef& a) { return rsfWrite(a, move(a.row)); },
        [&](const RsfRef& a, const RsfRef& b) {
          int r2 = move(b.row);
          // With growEnd, rows inserted right under a range join it: after = 5 and count = 2 turn
          // A1:A5 into A1:A7. An end row of 0 is the open form that Args resolves and is not
          // grown.
          if (shift.growEnd && b.row == shift.after && a.row <= shift.after && b.row > 0)
            r2 += shift.count;
          return rsfWrite(a, move(a.row)) + u':' + rsfWrite(b, r2);
        });
  }
  // A negative count removes rows: after = 4 and count = -2 give first = 5 and last = 6, and old
  // row 7 becomes 5.
  const int first = shift.after + 1, last = shift.after - shift.count;
  auto gone = [&](int r) { return r >= first && r <= last; };
  auto move = [&](int r) { return r > last ? r + shift.count : r; };
  return rsfRewrite(
      formula, [&](const RsfRef& a) { return gone(a.row) ? bad : rsfWrite(a, move(a.row)); },
      [&](const RsfRef& a, const RsfRef& b) {
        // An end row of 0 is not a real row and is written back unchanged; only the start moves.
        if (b.row == 0) return rsfWrite(a, gone(a.row) ? first : move(a.row)) + u':' + rsfWrite(b, 0);
        // A range shrinks to the rows that remain. With rows 5 and 6 removed, A3:A6 becomes A3:A4
        // and A5:A9 becomes A5:A7, while A5:A6 would come to 5 and 4, so it turns into #REF!.
        const int r1 = gone(a.row) ? first : move(a.row);
        const int r2 = gone(b.row) ? first - 1 : move(b.row);
        if (r2 < r1) return bad;
        return rsfWrite(a, r1) + u':' + rsfWrite(b, r2);
      });
}

QString OffsetFormulaRows(const QString& formula, int band1, int band2, int offset) {
  if (offset == 0) return formula;
  // Each end of a range is moved by itself, if it lies in the band. With band 3 to 4 and offset 2,
  // A3:A4 becomes A5:A6, and A1:A4 becomes A1:A6.
  auto move = [&](int r) { return r >= band1 && r <= band2 ? r + offset : r; };
  return rsfRewrite(
      formula, [&](const RsfRef& a) { return rsfWrite(a, move(a.row)); },
      [&](const RsfRef& a, const RsfRef& b) {
        return rsfWrite(a, move(a.row)) + u':' + rsfWrite(b, move(b.row));
      });
}

QString MapFormulaRows(const QString& formula, const std::function<int(int)>& single,
                       const std::function<bool(int&, int&)>& range) {
  const QString bad = QStringLiteral("#REF!");
  return rsfRewrite(
      formula,
      [&](const RsfRef& a) {
        const int r = single(a.row);
        // A callback reports a vanished row with any number under 1; Fill uses -1 for this.
        return r < 1 ? bad : rsfWrite(a, r);
      },
      [&](const RsfRef& a, const RsfRef& b) {
        int r1 = a.row, r2 = b.row;
        // The callback changes both rows in place, or returns false to have the whole range
        // replaced by #REF!.
        if (!range(r1, r2)) return bad;
        return rsfWrite(a, r1) + u':' + rsfWrite(b, r2);
      });
}

QString GeneralNumber(double v) { return vb::CStr(QVariant(v)); }

QString FormatNumber(double v, int kind, int decimals) {
  decimals = std::clamp(decimals, 0, 15);
  // A fixed locale keeps the comma and the point the same on every system, which is the form
  // ReadNumber can read back.
  static const QLocale grouped(QLocale::English, QLocale::UnitedStates);
  switch (kind) {
    case SheetNumFormat::Number:
      return QString::number(v, 'f', decimals);
    case SheetNumFormat::Percent:
      return QString::number(v * 100, 'f', decimals) + u'%';
    case SheetNumFormat::Grouped:
      return grouped.toString(v, 'f', decimals);
    default:
      return GeneralNumber(v);
  }
}

bool ReadNumber(const QString& text, double* v) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return false;
  bool ok = false;
  double n = t.toDouble(&ok);
  if (!ok && t.contains(u',')) {
    static const QRegularExpression groupedNumber(QStringLiteral("^[-+]?\\d{1,3}(,\\d{3})+(\\.\\d+)?$"));
    if (groupedNumber.match(t).hasMatch()) n = QString(t).remove(u',').toDouble(&ok);
  }
  if (!ok || !std::isfinite(n)) return false;
  if (v) *v = n;
  return true;
}

int FormulaNesting(const QString& formula) {
  int deepest = 1, parens = 0, signs = 0;
  bool inText = false;
  for (const QChar ch : formula) {
    if (inText) {
      if (ch == u'"') inText = false;  // a doubled quote leaves and enters again
      continue;
    }
    if (ch.isSpace()) continue;
    if (ch == u'-' || ch == u'+') {
      // Each sign in an unbroken run adds a level, so "--A1" gives 3, as "((A1))" does. The sign
      // between two operands is counted the same way, so "A1-B1" gives 2.
      deepest = std::max(deepest, 1 + parens + ++signs);
      continue;
    }
    signs = 0;
    if (ch == u'"') inText = true;
    else if (ch == u'(') deepest = std::max(deepest, 1 + ++parens);
    else if (ch == u')' && parens > 0) --parens;
  }
  return deepest;
}

}  // namespace rsheet

// ---- evaluation --------------------------------------------------------------------------------

namespace {

// Holds a number, a text or an error. An error takes precedence in Text, while Number does not
// look at it, so callers test `error` before they compute.
struct RsfValue {
  bool num = false;
  double n = 0;
  QString s;
  QString error;  // "#NAME?", "#REF!", "#VALUE!", "#DIV/0!"
  static RsfValue Num(double v) { return {true, v, {}, {}}; }
  static RsfValue Str(const QString& v) { return {false, 0, v, {}}; }
  static RsfValue Err(const QString& e) { return {false, 0, {}, e}; }
  QString Text() const {
    if (!error.isEmpty()) return error;
    return num ? GeneralNumber(n) : s;
  }
  bool Number(double* out) const {
    if (num) {
      *out = n;
      return true;
    }
    // Empty text counts as 0, so blank cells can take part in arithmetic.
    if (s.isEmpty()) {
      *out = 0;
      return true;
    }
    return ReadNumber(s, out);
  }
};

// A formula cell's result within the current pass, evaluated at most once; `depth` counts the
// cells above it in this descent. Past kRsfChainStep the cell is left for the pass to evaluate
// first (see FormulaResult) and this descent is abandoned.
constexpr int kRsfChainStep = 32;
QString rsfResolve(const ReportSheet::Impl& d, int r, int col, const ReportSheet::Impl::PageContext* page, int depth);

// A recursive-descent evaluator over the formula's text:
//   concat := sum ("&" sum)* ; sum := term (("+"|"-") term)* ; term := unary (("*"|"/") unary)*
//   unary := "-" unary | primary ; primary := number | "text" | ref | name "(" args ")" | "(" concat ")"
class RsfParser {
 public:
  RsfParser(const ReportSheet::Impl& sheet, const QString& text, int row, int col,
            const ReportSheet::Impl::PageContext* page, int depth)
      : sheet_(sheet), s_(text), row_(row), col_(col), page_(page), depth_(depth) {}

  RsfValue Run() {
    RsfValue v = Concat();
    // Tested first because the error raised at the depth limit may have been replaced on the way
    // up, for instance by the #NAME? of a bracket left unclosed.
    if (tooDeep_) return RsfValue::Err(QStringLiteral("#VALUE!"));
    Blanks();
    // Text left over after a complete expression, as in "A1 B1", makes the formula invalid.
    if (v.error.isEmpty() && i_ < s_.size()) return RsfValue::Err(QStringLiteral("#NAME?"));
    return v;
  }

 private:
  void Blanks() {
    while (i_ < s_.size() && s_[i_].isSpace()) ++i_;
  }
  bool Eat(QChar ch) {
    Blanks();
    if (i_ < s_.size() && s_[i_] == ch) {
      ++i_;
      return true;
    }
    return false;
  }

  RsfValue Concat() {
    RsfValue v = Sum();
    while (v.error.isEmpty() && Eat(u'&')) {
      const RsfValue w = Sum();
      if (!w.error.isEmpty()) return w;
      // Joining binds loosest and gives text: "1"&1+2 adds first and yields "13".
      v = RsfValue::Str(v.Text() + w.Text());
    }
    return v;
  }

  RsfValue Sum() {
    RsfValue v = Term();
    for (;;) {
      if (!v.error.isEmpty()) return v;
      Blanks();
      if (i_ >= s_.size() || (s_[i_] != u'+' && s_[i_] != u'-')) return v;
      const QChar op = s_[i_++];
      const RsfValue w = Term();
      if (!w.error.isEmpty()) return w;
      double a, b;
      if (!v.Number(&a) || !w.Number(&b)) return RsfValue::Err(QStringLiteral("#VALUE!"));
      // The result becomes the left operand of the next turn, so 10-4-3 is worked out as (10-4)-3
      // = 3.
      v = RsfValue::Num(op == u'+' ? a + b : a - b);
    }
  }

  RsfValue Term() {
    RsfValue v = Unary();
    for (;;) {
      if (!v.error.isEmpty()) return v;
      Blanks();
      if (i_ >= s_.size() || (s_[i_] != u'*' && s_[i_] != u'/')) return v;
      const QChar op = s_[i_++];
      const RsfValue w = Unary();
      if (!w.error.isEmpty()) return w;
      double a, b;
      if (!v.Number(&a) || !w.Number(&b)) return RsfValue::Err(QStringLiteral("#VALUE!"));
      // The test comes after the conversion, so dividing by an empty cell also ends here.
      if (op == u'/' && b == 0) return RsfValue::Err(QStringLiteral("#DIV/0!"));
      v = RsfValue::Num(op == u'*' ? a * b : a / b);
    }
  }

  RsfValue Unary() {
    // Every "(" and every sign descends through here: the descent is bounded, not the stack.
    if (nest_ >= kMaxFormulaNesting) {
      tooDeep_ = true;
      return RsfValue::Err(QStringLiteral("#VALUE!"));
    }
    ++nest_;
    // The count is taken back after the descent, so it measures depth and not the number of
    // operands: a long flat sum stays at a low level.
    RsfValue v = UnaryLevel();
    --nest_;
    return v;
  }

  RsfValue UnaryLevel() {
    if (Eat(u'-')) {
      const RsfValue v = Unary();
      double a;
      if (!v.error.isEmpty()) return v;
      if (!v.Number(&a)) return RsfValue::Err(QStringLiteral("#VALUE!"));
      return RsfValue::Num(-a);
    }
    // A plus sign passes its operand on without converting it, so text stays text, whereas a minus
    // turns non-numeric text into #VALUE!.
    if (Eat(u'+')) return Unary();
    return Primary();
  }

  RsfValue Primary() {
    Blanks();
    if (i_ >= s_.size()) return RsfValue::Err(QStringLiteral("#VALUE!"));
    const QChar ch = s_[i_];
    if (ch == u'(') {
      ++i_;
      RsfValue v = Concat();
      if (!Eat(u')')) return RsfValue::Err(QStringLiteral("#NAME?"));
      return v;
    }
    if (ch == u'"') return Literal();
    // ShiftFormulaRows and MapFormulaRows write this marker into the formula text, and here it
    // becomes an error value.
    if (s_.mid(i_, 5) == u"#REF!") {  // a reference to rows since removed
      i_ += 5;
      return RsfValue::Err(QStringLiteral("#REF!"));
    }
    if (rsfIsDigit(ch) || ch == u'.') {
      // Digits and points are collected greedily, so "1.2.3" is read whole and fails as one
      // number.
      const qsizetype start = i_;
      while (i_ < s_.size() && (rsfIsDigit(s_[i_]) || s_[i_] == u'.')) ++i_;
      bool ok = false;
      const double n = s_.mid(start, i_ - start).toDouble(&ok);
      return ok ? RsfValue::Num(n) : RsfValue::Err(QStringLiteral("#VALUE!"));
    }
    RsfRef a;
    if (rsfReadRef(s_, i_, &a)) {
      i_ = a.end;
      RsfRef b;
      if (i_ < s_.size() && s_[i_] == u':' && rsfReadRef(s_, i_ + 1, &b)) {
        i_ = b.end;
        return RsfValue::Err(QStringLiteral("#VALUE!"));  // a range outside Sum
      }
      return CellValue(ColumnOf(a), a.row);
    }
    if (rsfIsLetter(ch)) {
      const qsizetype start = i_;
      while (i_ < s_.size() && rsfIsWord(s_[i_])) ++i_;
      const QString name = s_.mid(start, i_ - start).toUpper();
      if (!Eat(u'(')) return RsfValue::Err(QStringLiteral("#NAME?"));
      return Function(name);
    }
    return RsfValue::Err(QStringLiteral("#NAME?"));
  }

  RsfValue Literal() {
    QString text;
    ++i_;
    while (i_ < s_.size()) {
      if (s_[i_] == u'"') {
        if (i_ + 1 < s_.size() && s_[i_ + 1] == u'"') {
          // A doubled quote adds a single one: "a""b" reads as a"b.
          text += u'"';
          i_ += 2;
          continue;
        }
        ++i_;
        return RsfValue::Str(text);
      }
      text += s_[i_++];
    }
    return RsfValue::Err(QStringLiteral("#VALUE!"));
  }

  static int ColumnOf(const RsfRef& ref) {
    int n = 0;
    // Dollar signs are skipped. "$AB" gives 1, then 1 * 26 + 2 = 28.
    for (QChar ch : ref.colPart)
      if (rsfIsLetter(ch)) n = n * 26 + (ch.toUpper().unicode() - u'A' + 1);
    return n;
  }

  RsfValue CellValue(int col, int row) {
    // A cell outside the sheet reads as empty text and so counts as 0 in arithmetic.
    if (!sheet_.Valid(row, col)) return RsfValue::Str(QString());
    const Cell& cell = *sheet_.At(row, col);
    const QString text = cell.formula ? rsfResolve(sheet_, row, col, page_, depth_ + 1) : cell.text;
    double n;
    // Results come back as text and are sorted again here: numeric text becomes a number, and a
    // leading "#" marks an error, which is how errors travel from cell to cell. This holds for
    // typed text as well.
    if (ReadNumber(text, &n)) return RsfValue::Num(n);
    if (text.startsWith(u'#')) return RsfValue::Err(text);
    return RsfValue::Str(text);
  }

  // Reads the arguments up to ")": ranges and references for Sum, values for the rest.
  bool Args(QList<RsfValue>* values, QList<QList<int>>* ranges) {
    Blanks();
    if (Eat(u')')) return true;
    for (;;) {
      Blanks();
      RsfRef a, b;
      // `ranges` is null for every function but Sum; there a range falls through to Concat and
      // ends in #VALUE!. A lone reference takes that way too, even in Sum.
      if (ranges && rsfReadRef(s_, i_, &a) && a.end < s_.size() && s_[a.end] == u':' &&
          rsfReadRef(s_, a.end + 1, &b)) {
        i_ = b.end;
        // In a formula on row 9, "C5:C0" therefore covers rows 5 to 8.
        int r2 = b.row == 0 ? row_ - 1 : b.row;  // "C5:C0" ends above the formula's cell
        ranges->append({a.row, ColumnOf(a), r2, ColumnOf(b)});
      } else {
        values->append(Concat());
        // The failed value stays in the list, so Function can return its error instead of a
        // general #NAME?.
        if (!values->last().error.isEmpty()) return false;
      }
      if (Eat(u')')) return true;
      if (!Eat(u',')) return false;
    }
  }

  RsfValue Function(const QString& name) {
    QList<RsfValue> args;
    QList<QList<int>> ranges;
    const bool sum = name == u"SUM";
    if (!Args(&args, sum ? &ranges : nullptr)) {
      for (const RsfValue& v : args)
        if (!v.error.isEmpty()) return v;
      return RsfValue::Err(QStringLiteral("#NAME?"));
    }
    if (sum) {
      double total = 0;
      for (const RsfValue& v : args) {
        double n;
        // An argument that is text and no number is left out of the sum.
        if (v.Number(&n)) total += n;
      }
      for (const QList<int>& r : ranges) {
        // "C5:C0" in a formula on row 5 also comes to rows 5 to 4 and adds nothing.
        if (r[2] == r[0] - 1) continue;  // an empty range: its rows were all removed
        // The corners may be in any order, and the range is cut to the sheet before cells are
        // read.
        const int r1 = std::max(std::min(r[0], r[2]), 1), r2 = std::min(std::max(r[0], r[2]), sheet_.c.RowCount());
        const int c1 = std::max(std::min(r[1], r[3]), 1), c2 = std::min(std::max(r[1], r[3]), sheet_.c.ColCount());
        for (int rr = r1; rr <= r2; ++rr)
          for (int cc = c1; cc <= c2; ++cc) {
            // A total that lies inside its own range leaves itself out; otherwise it would run
            // into its own cycle.
            if (rr == row_ && cc == col_) continue;
            const RsfValue v = CellValue(cc, rr);
            if (!v.error.isEmpty()) return v;
            if (v.num) total += v.n;
          }
      }
      return RsfValue::Num(total);
    }
    if (name == u"PAGE") return RsfValue::Num(Page().page);
    if (name == u"MAXPAGE") return RsfValue::Num(Page().maxPage);
    // Uses the time that Fill stored, not the clock, so cells evaluated at different moments show
    // the same time.
    if (name == u"NOW") return RsfValue::Str(sheet_.fillTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    if (name == u"FIELDPAGECOUNT") {
      QString field = args.isEmpty() ? QString() : args[0].Text();
      // The name may be given with or without a leading "@".
      if (field.startsWith(u'@')) field.remove(0, 1);
      const ReportSheet::Impl::PageContext pc = Page();
      double total = 0;
      for (int rr = std::max(pc.bodyFirst, 1); rr <= std::min(pc.bodyLast, sheet_.c.RowCount()); ++rr)
        for (int cc = 1; cc <= sheet_.c.ColCount(); ++cc) {
          const Cell& cell = *sheet_.At(rr, cc);
          // Sums the numeric cells of this page's body rows that are bound to the named field,
          // without regard to case. An empty name matches nothing, or it would pick up every
          // unbound cell.
          if (cell.Field().compare(field, Qt::CaseInsensitive) != 0 || field.isEmpty()) continue;
          const RsfValue v = CellValue(cc, rr);
          if (v.num) total += v.n;
        }
      return RsfValue::Num(total);
    }
    return RsfValue::Err(QStringLiteral("#NAME?"));
  }

  ReportSheet::Impl::PageContext Page() {
    // Marked for every use of page data, so that rsfResolve keeps the result out of the store
    // shared between pages.
    if (sheet_.pass) sheet_.pass->pageBound = true;
    if (page_) return *page_;
    // Without a page the sheet is seen as page one. It is paginated at most once per parser, and
    // maxPage is at least 1.
    if (!pageOne_) {
      pageOne_ = true;
      const QList<SheetPage> pages = sheet_.Paginate();
      one_.maxPage = std::max<int>(pages.size(), 1);
      if (!pages.isEmpty()) {
        one_.bodyFirst = pages[0].firstBodyRow;
        one_.bodyLast = pages[0].lastBodyRow;
      }
    }
    return one_;
  }

  const ReportSheet::Impl& sheet_;
  const QString& s_;
  qsizetype i_ = 0;
  int row_, col_;
  const ReportSheet::Impl::PageContext* page_;
  int depth_;
  int nest_ = 0;
  bool tooDeep_ = false;
  bool pageOne_ = false;
  ReportSheet::Impl::PageContext one_;
};

}  // namespace

namespace {

// The row fills the upper 32 bits and the column the lower; FormulaResult splits the key the same
// way. Keys of real cells are never negative, which leaves -1 free to mean that nothing is
// deferred.
qint64 rsfKey(int r, int col) { return qint64(r) << 32 | quint32(col); }

bool rsfSamePage(const ReportSheet::Impl::EvalPass& p, const ReportSheet::Impl::PageContext* page) {
  // All four page values must agree, because the page functions build their results on them.
  if (!page) return !p.hasPage;
  return p.hasPage && p.page.page == page->page && p.page.maxPage == page->maxPage &&
         p.page.bodyFirst == page->bodyFirst && p.page.bodyLast == page->bodyLast;
}

QString rsfResolve(const ReportSheet::Impl& d, int r, int col, const ReportSheet::Impl::PageContext* page, int depth) {
  // A pass must be in place already; FormulaResult sets one up through PassScope.
  ReportSheet::Impl::EvalPass& p = *d.pass;
  const QString abandoned = QStringLiteral("#REF!");
  if (p.deferred >= 0) return abandoned;
  const qint64 key = rsfKey(r, col);
  if (auto it = p.done.constFind(key); it != p.done.constEnd()) {
    // A cell that reads a page-bound result becomes page-bound itself, even though nothing is
    // evaluated again.
    if (p.pageBoundDone.contains(key)) p.pageBound = true;
    return it.value();
  }
  if (p.lasting)
    if (auto it = p.lasting->constFind(key); it != p.lasting->constEnd()) return it.value();
  if (p.busy.contains(key)) {
    p.pageBound = true;  // which cell of a cycle is met first depends on where the pass began
    return QStringLiteral("#REF!");  // a cycle
  }
  if (depth > kRsfChainStep) {
    p.deferred = key;
    return abandoned;
  }
  p.busy.insert(key);
  // The flag is cleared to find out whether this cell alone depends on the page, and afterwards
  // joined with the caller's. Without that, one page number would mark unrelated cells evaluated
  // after it.
  const bool outerBound = std::exchange(p.pageBound, false);
  const QString& text = d.At(r, col)->text;
  const QString body = text.startsWith(u'=') ? text.mid(1) : text;  // the parser keeps a reference
  RsfParser parser(d, body, r, col, page, depth);
  const QString result = parser.Run().Text();
  p.busy.remove(key);
  const bool bound = p.pageBound;
  p.pageBound = outerBound || bound;
  // An abandoned result is not stored. Page-bound results stay within this pass; the others may
  // serve later pages too.
  if (p.deferred < 0) {
    p.done.insert(key, result);
    if (bound) p.pageBoundDone.insert(key);
    else if (p.lasting) p.lasting->insert(key, result);
  }
  return result;
}

}  // namespace

ReportSheet::Impl::PassScope::PassScope(const Impl& d, const PageContext* page) : d_(d), outer_(d.pass) {
  // A nested request for the same page joins the running pass and shares its results and busy
  // cells. own_ then stays null, and the destructor leaves the pass alone.
  if (outer_ && rsfSamePage(*outer_, page)) return;
  own_ = std::make_unique<EvalPass>();
  // Only passes for a page use the results kept across pages: a pass without one sees the
  // sheet as page one, and its results are its own.
  if (page) own_->lasting = d.lasting;
  if (page) {
    own_->hasPage = true;
    own_->page = *page;
  }
  d_.pass = own_.get();
}

ReportSheet::Impl::PassScope::~PassScope() {
  if (own_) d_.pass = outer_;
}

QString ReportSheet::Impl::FormulaResult(int r, int col, const PageContext* page) const {
  const PassScope scope(*this, page);
  EvalPass& p = *pass;
  const qint64 key = rsfKey(r, col);
  // A descent that ran too deep names the cell it stopped at; that cell is evaluated first,
  // then the descent is tried again, now ending where the earlier results begin. The cells
  // waiting here stay busy, so a cycle through them is still found.
  std::vector<std::pair<int, int>> waiting{{r, col}};
  // In a chain where each of 100 cells refers to the next, the first descent stops at the 34th
  // cell, the next at the 67th, then at the 100th. That last one is evaluated, and the waiting
  // cells follow in reverse order.
  while (!waiting.empty()) {
    const auto [wr, wc] = waiting.back();
    const qint64 k = rsfKey(wr, wc);
    // Taken out of busy just for its own evaluation, since rsfResolve would otherwise report the
    // cell as a cycle.
    p.busy.remove(k);
    p.deferred = -1;
    rsfResolve(*this, wr, wc, page, 0);
    if (p.deferred >= 0) {
      const qint64 next = p.deferred;
      p.deferred = -1;
      p.busy.insert(k);
      p.busy.insert(next);
      waiting.emplace_back(int(next >> 32), int(next & 0xffffffff));
      continue;
    }
    waiting.pop_back();
  }
  return p.done.value(key);
}

QString ReportSheet::Impl::ShownRaw(const Cell& cell, int r, int col, const PageContext* page) const {
  return cell.formula ? FormulaResult(r, col, page) : cell.text;
}

QString ReportSheet::Impl::Shown(int r, int col, const PageContext* page) const {
  const Cell& cell = *At(r, col);
  const QString raw = ShownRaw(cell, r, col, page);
  const Style& s = c.styles[cell.style];
  double n;
  // Errors and other text fail ReadNumber and are shown as they are, whatever number format the
  // cell has.
  if (s.numKind != 0 && ReadNumber(raw, &n)) return FormatNumber(n, s.numKind, s.numDecimals);
  return raw;
}
