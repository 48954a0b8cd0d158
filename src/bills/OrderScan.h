#pragma once
// Goods lines entered by code in the bill window's quick-entry panel, without the window: the
// manual page (goods code, quantity, price), the bar-code box (a scanned code, a pasted list of
// codes with quantities, weighing labels, batch numbers and location labels), pack codes
// scanned into the list of unique codes, and a file of scanned bar codes.
//
// The rules work on the model's grids through OrderModel and its view, so the window, the
// tests and the benchmark drive the same code. Lines go into the line grid only: nothing is
// written to the data file before the bill is saved. Codes reach SQL only through the goods
// lookups, which quote them.
//
// A scanned text that finds no goods item adds no line and is told; a list stops at a quantity
// that is not a number, naming its line, and keeps what came before it.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

#include "grid/clsMtl.h"

class FlexGrid;

namespace mdlJxc {

class OrderModel;

// ---- reading the scanned texts (no data file) ------------------------------------------------

// The separator of a code list by the panel's choice: "Tab键" a Tab, "逗号" a comma; any other
// stored text is looked for as it stands (an empty one: no separator).
QString ScanSeparator(const QString& choice);

struct ScanEntry {
  QString code;
  double amount = 1;
};
struct ScanList {
  QList<ScanEntry> entries;  // the lines before the first bad one
  int badLine = 0;           // 1-based line whose quantity is not a number; 0 when none
  QString badText;           // that quantity as typed
  QString rest;              // the text from the bad line on, for the box to keep
};
// A pasted list: lines end at LF, CR LF or CR; blank lines are no entries. A line is a code,
// or a code, the separator (its first occurrence) and a quantity that must read as a number
// as a whole.
ScanList ParseScanList(const QString& text, const QString& separator);

// A weighing label read by the pattern (one letter per position: W goods code, N quantity in
// hundredths, E money in hundredths; others ignored). Only a code exactly as long as the
// pattern is a label: a goods code typed into the box is never taken for one.
struct WeighLabel {
  QString code;
  double amount = 0;
  double money = 0;
};
bool ParseWeighLabel(const QString& code, const QString& pattern, WeighLabel& out);

// The units one pack code stands for. The stock-in record mode: 8 characters 48, 9 96, 10 or
// 11 12, others 0. The pack-code mode by direction: 8 characters 20 when they start with 9
// (stock-in) or 8 (stock-out), else 48; 10 characters 36 for "11"/"21", 24 for "12"/"22",
// else 12; 12 characters ending "00" 5 (starting with 9) or 12, else 1; others 0.
double PackQtyAnti(const QString& s);
double PackQtyEx(const QString& s, bool stockIn);
// The group of a single-unit 12-character pack code: its first 10 characters and "00"; ""
// for any other code.
QString PackGroupCode(const QString& s);

// The scan log of an import into the folder (made when missing): "yy-MM-dd_hhmmss.txt" of the
// time given, the log and one CR LF, in UTF-8. path receives the file's path; false when it
// could not be written.
bool WriteScanLog(const QString& folder, const QString& log, const QDateTime& when, QString* path);

// ---- the scanning of one bill window ---------------------------------------------------------

class OrderScan {
 public:
  explicit OrderScan(OrderModel& model);
  OrderScan(const OrderScan&) = delete;
  OrderScan& operator=(const OrderScan&) = delete;

  // The goods line the next pack code belongs to (and the template of a bar-code import).
  clsMtlPtr mMtl;
  // The location of the last location label, given to every later batch number.
  QString msPosCode;
  // Called after a pack code was listed (the window refreshes the list's totals row).
  std::function<void()> detailChanged;

  // ---- the bar-code box ----
  // An Enter in the box: by the installation's AnitCodeMode and the kind's bar-code mode,
  // batch numbers, pack codes or a code list. The header totals and the totals row follow
  // every entry. Returns the text the box keeps ("" after a complete entry).
  QString InsertMtlByCode(const QString& text, const QString& sepChoice);
  // One code of a list: q more on the line with that bar code, else a new line of the goods
  // item with that bar code or, for a weighing label, of the goods code it carries. False when
  // no goods item was found (the code is added to `unknown`) or a label was refused (told).
  bool InsertMtlByCodeOne(const QString& code, double q, QStringList* unknown);
  // A batch number (8 characters: the stock line with it, once per bill) or a location label
  // (10 or 11 characters). Returns the text the box keeps.
  QString InsertMtlByPiHao(const QString& text);
  // Pack codes and goods bar codes mixed: by the pack code's stock-in record, or by the line
  // the user is on.
  void InsertMtlByAntiCode(const QString& s);
  void InsertMtlByBarCodeEx(const QString& s);

  // ---- the manual page ----
  struct ManualGoods {
    bool found = false;
    QString code, name, unit, price;
  };
  // The goods item of the code for the manual boxes: its name, unit and price (cost price on
  // stock-in kinds, sale price on the others).
  ManualGoods LookupManual(const QString& code) const;
  // One line from the manual boxes: the goods of the code with the typed quantity and price
  // (an empty price box keeps the goods' price; text that is no number counts 0). False when
  // no goods item has the code.
  bool InsertMtlByInput(const QString& code, const QString& amountText, const QString& priceText,
                        const QString& barCode);

  // ---- a file of scanned bar codes ----
  struct ImportRow {
    int number = 0;  // the row's number in the source
    QString code;
  };
  struct ImportResult {
    bool refused = false;  // no goods chosen where the kind needs one (told)
    int imported = 0;
    QString log;           // one entry per refused code, each ending in CR LF
  };
  // Each code a new line (a copy of the template made from the manual boxes), after the checks
  // against the bill's lines and the code's stock history; `step` receives the index (in rows)
  // of each imported row and the count so far.
  ImportResult ImportBarCodes(const QList<ImportRow>& rows, const QString& goodsCode, const QString& amountText,
                              const QString& priceText, const std::function<void(int index, int imported)>& step = {});

  // The row of the line grid whose cell under the key equals the text; -1 when none.
  static int FindLineRow(FlexGrid* grid, const QString& key, const QString& text);

 private:
  void refreshTotals();
  // q units more on the first line of the goods of mMtl (which becomes that line).
  void addToLineOfMtl(double q);
  // The line whose bar code is b becomes mMtl; without one the goods item with that bar code
  // is added with quantity 0. False when no goods item has it (told).
  bool chooseByBarCode(const QString& b);
  bool listed(const QString& s) const;
  void listPack(const QString& s, double q);
  clsMtlPtr currentLine() const;
  QString customer() const;

  OrderModel& m_;
};

}  // namespace mdlJxc
