#pragma once
// The cell rules of the bill's line grid without the window: which cells may be edited, what an
// edited cell means for its goods, fee or voucher line, and the recompute of every goods line
// for one header value. The window's edit hooks call these; tests and the benchmark drive them
// on a model over a grid that is never shown.
//
// A rule works on a copy of the line and hands it back only when it succeeded, so a refused
// edit (a question answered No, a failed price step, an error) leaves the line, its row and the
// totals as they were.
#include <QDate>
#include <QString>
#include <functional>

#include "grid/clsMtl.h"

class FlexGrid;
class clsFee;

namespace mdlJxc {

class OrderModel;

// The number a user typed: its leading number (sign, digits, one decimal point), thousands
// separators between digits skipped, so "1,200.50" is 1200.5 and "2 箱" is 2; 0 when the text
// begins with no number. Every number typed into the bill window is read through this.
double TypedNumber(const QString& text);
// The plain decimal text of TypedNumber (no separators, up to 15 significant digits).
QString TypedNumberText(const QString& text);

// Whether a line-grid cell of column `key` may be edited, by the page type of the bill kind;
// `line` is the goods line of the row (page type 1; null counts as a new line).
bool IsLineCellEditable(qint32 propType, const QString& key, const clsMtl* line);

// The date a line-cell date picker opens on: the cell's date, yesterday when the cell holds no
// date, today for the empty date 1901-01-01.
QDate LineCellPickerDate(const QString& cellText, const QDate& today);
// The text a picked date takes in a line cell.
QString LineCellDateText(const QDate& date);

// What a validated edit did.
enum class CellEdit {
  Unchanged,  // nothing to do: the cell keeps (or gets back) its text, the bill is not changed
  Applied,    // the line, its row and the totals follow the edit; the bill is changed
  Cancelled,  // refused: the editor stays open with the user's text, nothing changed
};

class OrderLineCalc {
 public:
  explicit OrderLineCalc(OrderModel& model);

  // The rule of the cell (row, col) of the line grid for the typed text. editText is what the
  // grid stores into the cell when the edit is not cancelled; the rule may rewrite it (a
  // normalised number, the amount a line sum really came to). Sets the model's mbChanged on
  // Applied.
  CellEdit ValidateEdit(int row, int col, QString& editText);

  // Gives every goods line the value for the column (Cess: the tax rate, Agio: the discount
  // ratio, Amount: a factor of the quantity), rewrites the rows and the header totals. Nothing
  // when the line grid has no such column.
  void CalcMtlRow(const QString& key, double value);

  // The bill date moved: a new bill takes the date and the number of that date (shown in the
  // code box); a stored bill keeps both.
  void BillDateChanged(const QDate& date);

  // The window's parts of the rules; tests replace them. Each may be empty.
  // The goods code list under the cell: true with the picked code in `code`.
  std::function<bool(QString& code, const QString& cellText)> pickCode;
  // The list editor for the "编辑..." entry of column `key`: true with the chosen entry's name.
  std::function<bool(const QString& key, QString& name)> editList;
  // A changed room price, to the venue unit's operation log (the venue window gives it).
  std::function<void(const QString& action)> roomPriceLog;
  // The per-group discount of the header's remark on a line (the discount tools by default).
  std::function<void(clsMtl& line, double agio, const QString& remark)> groupAgio;
  // The stored number of the chosen entry of the column's drop-down list.
  std::function<QString()> comboNumber;

 private:
  CellEdit goodsEdit(FlexGrid* grd, int row, int col, const QString& key, QString& editText,
                     const QString& cellText);
  // The rule of the column on the copy `w`; false to cancel, `failed` when a price step refused.
  CellEdit goodsRule(FlexGrid* grd, int row, const QString& key, clsMtl& w, QString& editText,
                     const QString& cellText, clsMtlPtr& replaced);
  CellEdit feeEdit(FlexGrid* grd, int row, const QString& key, QString& editText);
  CellEdit voucherEdit(FlexGrid* grd, int row, const QString& key, QString& editText);
  void goodsTail(FlexGrid* grd, int row, const clsMtlPtr& line);

  OrderModel& m_;
};

}  // namespace mdlJxc
