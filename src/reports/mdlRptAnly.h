#pragma once
// The business analyses of the goods module: stock, purchases and sales, banks, receivables.
// The statistics window runs one when an entry of kind 1 is run: the entry's grid type picks
// the analysis (RunGoodsAnalysis). Each analysis computes in SQL over the movements into TEMP
// work tables of the connection, so two users never share one, opens its result into the
// window's result recordset and fills the window's result grid.
//
// The frame (inputs, work tables, condition joining, statements run and checked, unit merge,
// progress) is mdlRptAnly.cpp; the analyses are in files by concern.
#include <QDate>
#include <QString>
#include <QList>
#include <QStringList>
#include <QVariantMap>
#include <QtGlobal>
#include <functional>
#include <memory>

#include "platform/db/Recordset.h"

class FlexGrid;
class clsMtl;
class DataLink;

namespace mdlRpt {

// What the statistics window hands to an analysis. Each analysis reads the members it takes.
struct AnlyArgs {
  qint32 gridType = 0;          // the entry's grid type (picks the analysis and its constants)
  RecordsetPtr* result = nullptr;  // in/out: the window's result recordset
  FlexGrid* grid = nullptr;     // the window's result grid (grdPage)
  QString beginDate, endDate;   // "yyyy-MM-dd HH:mm:ss" (an end date without a time ends at 23:59:59)
  QString condition;            // the panel condition (may be empty)
  QString datedCondition;       // the range on the entry's DateCode followed by the panel condition
  QString goodsFields;          // the goods field list (GoodsFieldList)
  qint32 showXJ = 0, showZJ = 0;  // sub-total and total flags
  qint32 showSizeColor = 0, showPiHao = 0, qmShowZero = 0, unitMerge = 0;
  qint32 showZero = 0;          // 1: the movement detail leaves out items that did not move
  qint32 direction = 1;         // 1 purchase or customer, -1 sale or vendor (fixed by the grid type)
  QString year;                 // the year box of the current date mode
  qint32 period = 0;            // the period list's item data (month 1-12 or quarter 1-4), 0: none
  bool periodIsQuarter = false;
  QVariantMap* extra = nullptr; // named figures for the print (hotel analyses), may be null
  // The text of the final query, for the analyses that hand it to the window to page instead
  // of loading the grid themselves (stock movement detail).
  QString pagedQuery;
  // What went wrong, for the user; empty when the analysis ran.
  QString message;
  // The contract plans: the project chosen in the condition panel (its XMName field).
  QString projectName;
  // The entry's own statement completed with the period and the panel conditions (the money-
  // type summary reads its rows), the user's date of today and the entry's reminder days
  // (service due dates).
  QString entrySql;
  QDate today;
  qint32 tipDays = 30;
};

// "CLCode,Unit,CLName,XHType " (with colour and size: "CLCode,Unit,CLName,XHType,Color,SizeEx "),
// and ",PiHao" appended when grouping by batch.
QString GoodsFieldList(bool sizeColor, bool piHao);

// True when the grid type is one of the goods analyses this module runs.
bool IsGoodsAnalysis(qint32 gridType);
// Runs the analysis the grid type picks. False when it failed: args.message says why, the
// result is empty and the grid shows no rows.
bool RunGoodsAnalysis(AnlyArgs& args);

// ---- The frame shared by the analyses (mdlRptAnly.cpp) ------------------------------------

// The condition joined after a WHERE clause's date range: empty stays empty; trimmed (and
// lower-cased when asked); "  " in front when it begins with "and" (any case), else " and ".
QString JoinCondition(const QString& condition, bool lowerCase = false);

// Receives the text of every statement AnlyRun runs (before the engine's translation): the
// speed benchmark runs the same statements bare. None by default.
void SetAnlyStatementObserver(std::function<void(const QString&)> observer);

// One run of an analysis: shows the progress caption (when not empty) and hides it at the end,
// names the procedure in the error log, and keeps the first failure for the user.
class AnlyRun {
 public:
  AnlyRun(AnlyArgs& args, const QString& procName, const QString& progressCaption);
  ~AnlyRun();
  AnlyRun(const AnlyRun&) = delete;
  AnlyRun& operator=(const AnlyRun&) = delete;

  DataLink& db() const;
  qint32 dbType() const;  // 0 stand-alone file (SQLite), 1 server (PostgreSQL)
  // An empty TEMP work table of this connection made like the base table (defaults and
  // case-insensitive text kept) under the per-user name (base, user ID as "000", suffix).
  // Empty text on failure (the failure is recorded).
  QString WorkTable(const QString& baseTable, const QString& suffix = {});
  // Runs a statement; on failure logs it with the SQL, records the message, returns false.
  bool Exec(const QString& sql);
  // Opens a result; null on failure (recorded).
  RecordsetPtr Open(const QString& sql);
  // Records a failure of the analysis' own (the first one is kept for the user).
  bool Fail(const QString& message);
  bool failed() const;
  // The usual end: opens sql into the window's result recordset and loads the grid with
  // LoadGridByRsSum (sub-totals and total as the flags given); an empty result empties the grid.
  // The sub-total and total rows' cells of the money columns named are rounded as Money does.
  bool Finish(const QString& sql, bool subTotal, bool total, const QStringList& moneyColumns = {});

  // Money worked out from the bills' money by sums and differences, as an expression of the
  // connection's dialect that rounds `expr` to the places the bills keep money (MoneyLen, the
  // cent when none is set), on its decimal value and a half to the even neighbour, the same on
  // both engines. Sums of doubles are not exact: an opening balance of 0 worked out as a
  // difference of such sums comes out as -1.4210854715202e-14, which would be shown, totalled
  // and exported as it is.
  QString Money(const QString& expr) const;
  // The money columns of a work table rounded so, in one statement.
  bool RoundMoney(const QString& table, const QStringList& columns);

 private:
  AnlyArgs& args_;
  QString proc_;
  bool progress_ = false;
};

// The unit merge of the goods analyses: every quantity column of the work table's rows is
// turned into the base unit of its Unit, and rows of one item are summed into one.
bool MergeUnits(AnlyRun& run, const QString& workTable, const QString& groupFields,
                const QStringList& quantityColumns, const QStringList& otherSumColumns);

// ---- The analyses (one per procedure; each returns false with args.message on failure) -----
bool AnlyCKCJB(AnlyArgs& a);             // stock balance (73-76, 183-186, 420, 423)
// One goods line of a stock-taking bill with its book quantity: the counted quantity is preset
// to the book quantity, the difference is 0, the prices are the goods' cost price.
struct StockCountLine {
  std::shared_ptr<clsMtl> line;
  double bookAmount = 0;
};
// The book stock of the warehouse before the day, one line per item, unit, colour and size.
// False with *message when it could not be computed (no lines then).
bool AnlyPDCKCJB(const QString& warehouse, const QDate& day, QList<StockCountLine>* lines, QString* message);
bool PurchaseSaleStock(AnlyArgs& a);     // 65, 175
bool AnlyCJBMX(AnlyArgs& a);             // 405, 413, 415: sets a.pagedQuery
bool AnlyCKKCByMonth(AnlyArgs& a);       // 72, 182
bool AnlyCKKCJG(AnlyArgs& a);            // 71, 181
bool AnlyBankIO(AnlyArgs& a);            // 505
bool AnlyIOPrice(AnlyArgs& a);           // 51, 161 purchase / 61, 171 sale
bool ReceivablesByPeriod(AnlyArgs& a);   // 83 customer / 84 vendor
bool AnlyIOAmountByMonth(AnlyArgs& a);   // 52, 162 / 62, 172
bool AnlyIOAmountByPeriod(AnlyArgs& a);  // 53, 163 / 63, 173, 519
bool AnlySalesByMonthInYear(AnlyArgs& a);  // 64, 174


// ---- Venue, money-type, service, ageing and contract-plan analyses --------------------------
// Each concern answers the procedure of a grid type it runs, null for any other; the dispatch
// (IsGoodsAnalysis, RunGoodsAnalysis) asks them after the goods analyses.
using AnlyProc = bool (*)(AnlyArgs&);
AnlyProc HotelAnalysisFor(qint32 gridType);   // hotel analyses, ranking, stays (mdlRptAnlyHotel.cpp)
AnlyProc MoneyAnalysisFor(qint32 gridType);   // money types, service due dates (mdlRptAnlyMoney.cpp)
AnlyProc AgeingAnalysisFor(qint32 gridType);  // ageing, contract plans (mdlRptAnlyAge.cpp)
// The first of the three that runs the grid type; null when none does.
AnlyProc MoreAnalysisFor(qint32 gridType);

// ---- Money types and service due dates (mdlRptAnlyMoney.cpp) ---------------------------------
// Vendors' (210, direction 1) or customers' (313) sums of the entry's statement, per partner,
// turned into the base currency of each row's currency and summed per partner and currency.
bool MoneyTypeSummary(AnlyArgs& a);
// The sold items whose next service of one kind (2073 the first, 2074 the second) falls due by
// today plus the reminder days; missing or too early service dates of that kind are first set
// to the installation date.
bool AnlyCrmWX(AnlyArgs& a);

}  // namespace mdlRpt
