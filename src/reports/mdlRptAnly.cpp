/*
 * Picks the analysis for a grid type, runs it and gives the analyses a common frame for their SQL.
 * RunGoodsAnalysis clears the outputs, maps the grid type to a procedure and cleans up if that
 * fails. Within a procedure an AnlyRun makes work tables, runs statements and loads the result
 * into the grid. Its failure state is the message text in the shared arguments: once that is set,
 * the run's later statements are skipped, so callers can chain steps and check at the end.
 */
#include "reports/mdlRptAnly.h"

#include <QSet>

#include "common/Decimal.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "lists/mdlDict.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "grid/mdlGridEx.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"
#include "system/mdlDbUtil.h"
#include "system/mdlFile.h"
#include "system/mdlParm.h"

namespace mdlRpt {

namespace {

const QString kAnlySource = QStringLiteral("mdlRpt");

// One observer for the whole program; setting an empty function turns it off, since Exec and Open
// test it before calling.
std::function<void(const QString&)>& AnlyObserver() {
  static std::function<void(const QString&)> observer;
  return observer;
}

// The grid keeps its headings and shows no rows.
void AnlyEmptyGrid(FlexGrid* grid) {
  if (grid) grid->SetRows(grid->FixedRows());
}

}  // namespace

QString GoodsFieldList(bool sizeColor, bool piHao) {
  QString f = sizeColor ? QStringLiteral("CLCode,Unit,CLName,XHType,Color,SizeEx ")
                        : QStringLiteral("CLCode,Unit,CLName,XHType ");
  // The batch column follows the trailing space, giving "XHType ,PiHao"; code that splits the list
  // must trim the names, as MergeUnits does.
  if (piHao) f += QStringLiteral(",PiHao");
  return f;
}

// Example: "and Unit='a'" becomes "  and Unit='a'", while "Android=1" becomes " and Android=1"
// because a letter follows its first three characters. Lower-casing covers the whole text, quoted
// values included.
QString JoinCondition(const QString& condition, bool lowerCase) {
  QString c = condition.trimmed();
  if (c.isEmpty()) return {};
  if (lowerCase) c = c.toLower();
  // "and" as a word of its own: a condition on a column such as "Android" is not one.
  const bool leadingAnd = c.left(3).compare(QLatin1String("and"), Qt::CaseInsensitive) == 0 &&
                          (c.size() == 3 || !(c[3].isLetterOrNumber() || c[3] == QLatin1Char('_')));
  return (leadingAnd ? QStringLiteral("  ") : QStringLiteral(" and ")) + c;
}

void SetAnlyStatementObserver(std::function<void(const QString&)> observer) { AnlyObserver() = std::move(observer); }

// ---- AnlyRun ---------------------------------------------------------------------------------

AnlyRun::AnlyRun(AnlyArgs& args, const QString& procName, const QString& progressCaption)
    : args_(args), proc_(procName) {
  // The message doubles as the failure flag, so text left from an earlier run would stop this one
  // before its first statement.
  args_.message.clear();
  if (!progressCaption.isEmpty()) {
    frmMain::SetProgressOn(progressCaption);
    progress_ = true;
  }
  // Recorded as a failure, which keeps WorkTable, Exec and Open from reaching db() without a
  // connection.
  if (!gSys.DB) Fail(QStringLiteral("没有打开数据文件"));
}

// Hides the progress display when this run turned it on, so the object has to live as long as the
// analysis works.
AnlyRun::~AnlyRun() {
  if (progress_) frmMain::SetProgressOff(QString());
}

// Dereferences the connection without a test; call it after failed() has answered false.
DataLink& AnlyRun::db() const { return *gSys.DB; }

qint32 AnlyRun::dbType() const { return gSys.DB && gSys.DB->OnServer() ? 1 : 0; }

bool AnlyRun::failed() const { return !args_.message.isEmpty(); }

// Logs each failure but keeps the first message, as later ones are often its consequences. An
// empty message is replaced by a general text, because failed() would otherwise stay false. The
// result is false so that a caller can write "return run.Fail(...)".
bool AnlyRun::Fail(const QString& message) {
  mdlFile::WriteErrorLog(kAnlySource, proc_, QString(), message);
  if (args_.message.isEmpty()) args_.message = message.isEmpty() ? QStringLiteral("统计失败") : message;
  return false;
}

QString AnlyRun::WorkTable(const QString& baseTable, const QString& suffix) {
  if (failed()) return {};
  QString name;
  CaughtError err;
  // CopyTableToTemp reports trouble by raising an error; it is caught here and turned into a
  // recorded failure with an empty name.
  if (TryRun([&] { name = mdlSystem::CopyTableToTemp(baseTable, true, suffix); }, &err)) return name;
  Fail(QStringLiteral("不能建立统计用的工作表 %1：%2").arg(baseTable, err.description));
  return {};
}

bool AnlyRun::Exec(const QString& sql) {
  // After a failure nothing more runs: the result would be built on missing figures.
  if (failed()) return false;
  // Called before the statement runs, so the observer also receives statements that then fail.
  if (AnlyObserver()) AnlyObserver()(sql);
  if (db().Execute(sql, 600)) return true;
  const QString error = db().LastError();
  mdlFile::WriteErrorLog(kAnlySource, proc_, sql, error);
  if (args_.message.isEmpty()) args_.message = QStringLiteral("统计失败：") + error;
  return false;
}

RecordsetPtr AnlyRun::Open(const QString& sql) {
  if (failed()) return nullptr;
  if (AnlyObserver()) AnlyObserver()(sql);
  // The recordset can be empty without being a failure; null alone means that the statement could
  // not be opened.
  RecordsetPtr rs = db().OpenRs(sql, 2, 3, 3, 300);
  if (rs) return rs;
  const QString error = db().LastError();
  mdlFile::WriteErrorLog(kAnlySource, proc_, sql, error);
  if (args_.message.isEmpty()) args_.message = QStringLiteral("统计失败：") + error;
  return nullptr;
}

namespace {
// Zero or a negative setting counts as not set and gives 2 places. Money and Finish both take the
// places from here, so SQL figures and grid totals are rounded alike.
int AnlyMoneyPlaces() { return gParm.MoneyLen > 0 ? gParm.MoneyLen : 2; }
}  // namespace

QString AnlyRun::Money(const QString& expr) const {
  const QString places = QString::number(AnlyMoneyPlaces());
  if (dbType() != 1) return QStringLiteral("Round((") + expr + QStringLiteral("), ") + places + QLatin1Char(')');
  // The server turns a double into a decimal by its 15 significant digits (kept here to 15
  // places: a decimal without them would be a whole number); its own round takes a half away
  // from zero, so a half whose whole part is even stays there.
  const QString scale = QStringLiteral("1") + QString(AnlyMoneyPlaces(), QLatin1Char('0'));
  // The value is scaled so that the last kept place becomes the units digit. With 2 places 0.125
  // becomes 12.5, its whole part 12 is even, so it stays 12 and gives 0.12; 0.135 becomes 13.5, 13
  // is odd, so round gives 14 and the result is 0.14. The expression is repeated five times in the
  // text, so it must give the same value each time.
  const QString v = QStringLiteral("(CAST((") + expr + QStringLiteral(") AS numeric(38,15))*") + scale + QLatin1Char(')');
  // The figure goes back as a double, the type the columns and the file engine's figures have.
  return QStringLiteral("CAST((CASE WHEN abs(") + v + QStringLiteral("-trunc(") + v +
         QStringLiteral("))=0.5 And mod(trunc(") + v + QStringLiteral("),2)=0 THEN trunc(") + v +
         QStringLiteral(") ELSE round(") + v + QStringLiteral(") END/") + scale + QStringLiteral(") AS float)");
}

// The list must name at least one column, or the Set clause would be empty. There is no Where, so
// the whole table is rounded.
bool AnlyRun::RoundMoney(const QString& table, const QStringList& columns) {
  QStringList sets;
  for (const QString& c : columns) sets << c + QLatin1Char('=') + Money(c);
  return Exec(QStringLiteral("Update ") + table + QStringLiteral(" Set ") + sets.join(QLatin1Char(',')));
}

bool AnlyRun::Finish(const QString& sql, bool subTotal, bool total, const QStringList& moneyColumns) {
  RecordsetPtr rs = Open(sql);
  // Handed over even when null, so that the window does not keep the recordset of an earlier run.
  if (args_.result) *args_.result = rs;
  if (!rs) {
    AnlyEmptyGrid(args_.grid);
    return false;
  }
  // Without a grid the opened recordset is the whole result.
  if (!args_.grid) return true;
  if (rs->RecordCount() == 0) {
    AnlyEmptyGrid(args_.grid);
    return true;
  }
  mdlGridEx::LoadGridByRsSum(args_.grid, rs.get(), subTotal, total, true, 0, 0, 0);
  // The sums of rounded money are sums of doubles again: rounded once more.
  FlexGrid* g = args_.grid;
  QList<int> cols;
  // Names the grid does not have are left out, and so is column 0.
  for (const QString& key : moneyColumns)
    if (const int c = g->ColIndex(key); c > 0) cols << c;
  if (cols.isEmpty() || (!subTotal && !total)) return true;
  const int last = g->Rows() - 1;
  for (int r = g->FixedRows(); r <= last; ++r) {
    // Rows with row data 1 are rounded, and the last row as well when a total was asked for; the
    // other rows keep the figures the query gave.
    if (g->RowData(r).toInt() != 1 && !(total && r == last)) continue;
    for (const int c : cols) {
      const QString text = g->TextMatrix(r, c);
      if (!text.isEmpty()) g->SetTextMatrix(r, c, Decimal::RoundedText(vb::Val(text), AnlyMoneyPlaces()));
    }
  }
  return true;
}

// ---- unit merge -------------------------------------------------------------------------------

bool MergeUnits(AnlyRun& run, const QString& workTable, const QString& groupFields,
                const QStringList& quantityColumns, const QStringList& otherSumColumns) {
  // Works in two stages: an UPDATE turns quantities into base units, then the rows are grouped
  // through a second table and written back. With a factor of 12, a row of 3 boxes becomes 36
  // pieces and joins a row of 4 pieces of the same item as 40. Columns named in none of the three
  // lists are not carried over, so Unit belongs in groupFields.
  if (run.failed()) return false;
  QStringList groups;
  for (const QString& f : groupFields.split(QLatin1Char(','))) {
    if (!f.trimmed().isEmpty()) groups << f.trimmed();
  }
  // Field and table names cannot be bound as parameters and go into the SQL text, so they are
  // checked first. The unit values are bound.
  QStringList names = groups + quantityColumns + otherSumColumns;
  names << workTable;
  for (const QString& n : names)
    if (!IsPlainSqlName(n)) return run.Fail(QStringLiteral("不是有效的字段名：") + n);

  // The factor and base unit of each unit the rows hold.
  RecordsetPtr units = run.Open(QStringLiteral("Select Distinct Unit From ") + workTable);
  if (!units) return false;
  QStringList whenFactor, whenBase, inList;
  QVariantList factorArgs, baseArgs, inArgs;
  const OrderedDict<clsUnit>& dict = mdlSystem::UnitTranDict();
  for (; !units->Eof(); units->MoveNext()) {
    const QVariant v = units->Value(0);
    if (v.isNull()) continue;
    const QString unit = v.toString();
    // The conversion entries are keyed by the unit name followed by "K".
    const clsUnit* u = dict.Find(unit + QStringLiteral("K"));
    if (!u || u->dXS == 1) continue;  // its own base: nothing to convert
    whenFactor << QStringLiteral("WHEN ? THEN ?");
    factorArgs << unit << u->dXS;
    whenBase << QStringLiteral("WHEN ? THEN ?");
    baseArgs << unit << u->BaseUnit;
    inList << QStringLiteral("?");
    inArgs << unit;
  }

  // With nothing to convert the UPDATE is skipped, but the grouping below still runs.
  if (!inList.isEmpty()) {
    // One statement: every row is converted once, from the values it had before, even when a
    // base unit has a conversion entry of its own.
    const QString factor = QStringLiteral("(CASE Unit %1 ELSE 1 END)").arg(whenFactor.join(QLatin1Char(' ')));
    QStringList sets;
    QVariantList args;
    // The factor's placeholders appear once per quantity column, so its arguments are repeated as
    // often. The order must follow the text: factors, base units, then the IN list. Two quantity
    // columns and one unit give 4 + 2 + 1 = 7 arguments.
    for (const QString& q : quantityColumns) {
      sets << QStringLiteral("%1 = %1 * %2").arg(q, factor);
      args << factorArgs;
    }
    sets << QStringLiteral("Unit = (CASE Unit %1 ELSE Unit END)").arg(whenBase.join(QLatin1Char(' ')));
    args << baseArgs << inArgs;
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE Unit IN (%3)")
                            .arg(workTable, sets.join(QStringLiteral(", ")), inList.join(QLatin1Char(',')));
    if (!run.db().ExecuteBound(sql, args)) return run.Fail(QStringLiteral("统计失败：") + run.db().LastError());
  }

  // Rows of one item, now in one unit, summed into one row.
  const QString stage = workTable + QStringLiteral("_m");
  QStringList sums;
  for (const QString& c : quantityColumns + otherSumColumns) sums << QStringLiteral("SUM(%1) AS %1").arg(c);
  const QString g = groups.join(QLatin1Char(','));
  const QStringList cols = groups + quantityColumns + otherSumColumns;
  // The groups are summed into the stage table before the work table is emptied, so the order of
  // the steps matters. They run through ExecuteBound rather than Exec, so the statement observer
  // does not receive them.
  const QStringList steps = {
      QStringLiteral("CREATE TEMP TABLE %1 AS SELECT %2, %3 FROM %4 GROUP BY %2")
          .arg(stage, g, sums.join(QStringLiteral(", ")), workTable),
      QStringLiteral("DELETE FROM %1").arg(workTable),
      QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(workTable, cols.join(QLatin1Char(',')), stage),
  };
  // A stage table left on this connection from an earlier run would make the CREATE fail.
  if (!mdlSystem::DropTempTable(run.db(), stage)) return run.Fail(QStringLiteral("统计失败：") + run.db().LastError());
  for (const QString& s : steps) {
    if (!run.db().ExecuteBound(s, {})) {
      // The error text is taken before the drop, which uses the same connection and could replace
      // it.
      const QString error = run.db().LastError();
      mdlSystem::DropTempTable(run.db(), stage);
      return run.Fail(QStringLiteral("统计失败：") + error);
    }
  }
  mdlSystem::DropTempTable(run.db(), stage);
  return true;
}

// ---- dispatch ---------------------------------------------------------------------------------

namespace {

// Grid types that run the same procedure in the same direction share a kind. None does not mean
// unknown: MoreAnalysisFor is still to be asked.
enum class AnlyKind {
  None, Balance, PurchaseSaleStock, Detail, ByMonthStock, Structure, Bank, PricePurchase, PriceSale,
  ReceivablesCustomer, ReceivablesVendor, MonthPurchase, MonthSale, PeriodPurchase, PeriodSale, SalesInYear
};

AnlyKind AnlyKindOf(qint32 gridType) {
  switch (gridType) {
    case 73: case 74: case 75: case 76: case 183: case 184: case 185: case 186: case 420: case 423:
      return AnlyKind::Balance;
    case 65: case 175: return AnlyKind::PurchaseSaleStock;
    case 405: case 413: case 415: return AnlyKind::Detail;
    case 71: case 181: return AnlyKind::Structure;
    case 72: case 182: return AnlyKind::ByMonthStock;
    case 505: return AnlyKind::Bank;
    case 51: case 161: return AnlyKind::PricePurchase;
    case 61: case 171: return AnlyKind::PriceSale;
    case 83: return AnlyKind::ReceivablesCustomer;
    case 84: return AnlyKind::ReceivablesVendor;
    case 52: case 162: return AnlyKind::MonthPurchase;
    case 62: case 172: return AnlyKind::MonthSale;
    case 53: case 163: return AnlyKind::PeriodPurchase;
    case 63: case 173: case 519: return AnlyKind::PeriodSale;
    case 64: case 174: return AnlyKind::SalesInYear;
    default: return AnlyKind::None;
  }
}

}  // namespace

// The order decides if two groups answered the same grid type: the first one wins.
AnlyProc MoreAnalysisFor(qint32 gridType) {
  if (AnlyProc p = HotelAnalysisFor(gridType)) return p;
  if (AnlyProc p = MoneyAnalysisFor(gridType)) return p;
  return AgeingAnalysisFor(gridType);
}

// Asks the same two sources as RunGoodsAnalysis, so a grid type accepted here also finds a
// procedure there.
bool IsGoodsAnalysis(qint32 gridType) {
  return AnlyKindOf(gridType) != AnlyKind::None || MoreAnalysisFor(gridType) != nullptr;
}

bool RunGoodsAnalysis(AnlyArgs& a) {
  // Outputs of an earlier run are cleared before the dispatch, so a failing analysis cannot leave
  // them looking like its own.
  a.message.clear();
  a.pagedQuery.clear();
  if (a.result) a.result->reset();
  bool ok = false;
  switch (AnlyKindOf(a.gridType)) {
    case AnlyKind::None:
      if (AnlyProc more = MoreAnalysisFor(a.gridType))
        ok = more(a);
      else
        a.message = QStringLiteral("不是进销存分析项目：%1").arg(a.gridType);
      break;
    case AnlyKind::Balance: ok = AnlyCKCJB(a); break;
    case AnlyKind::PurchaseSaleStock: ok = PurchaseSaleStock(a); break;
    case AnlyKind::Detail: ok = AnlyCJBMX(a); break;
    case AnlyKind::Structure: ok = AnlyCKKCJG(a); break;
    case AnlyKind::ByMonthStock: ok = AnlyCKKCByMonth(a); break;
    case AnlyKind::Bank: ok = AnlyBankIO(a); break;
    // One procedure serves both sides, so the direction is set here from the kind and overrides
    // what the caller passed.
    case AnlyKind::PricePurchase: a.direction = 1; ok = AnlyIOPrice(a); break;
    case AnlyKind::PriceSale: a.direction = -1; ok = AnlyIOPrice(a); break;
    case AnlyKind::ReceivablesCustomer: a.direction = 1; ok = ReceivablesByPeriod(a); break;
    case AnlyKind::ReceivablesVendor: a.direction = -1; ok = ReceivablesByPeriod(a); break;
    case AnlyKind::MonthPurchase: a.direction = 1; ok = AnlyIOAmountByMonth(a); break;
    case AnlyKind::MonthSale: a.direction = -1; ok = AnlyIOAmountByMonth(a); break;
    case AnlyKind::PeriodPurchase: a.direction = 1; ok = AnlyIOAmountByPeriod(a); break;
    case AnlyKind::PeriodSale: a.direction = -1; ok = AnlyIOAmountByPeriod(a); break;
    case AnlyKind::SalesInYear: ok = AnlySalesByMonthInYear(a); break;
  }
  // A failed analysis may have opened a recordset or set a paged query already; both are dropped
  // and the grid is emptied, so that partial figures are not shown. The message is filled in when
  // the procedure gave none.
  if (!ok) {
    if (a.message.isEmpty()) a.message = QStringLiteral("统计失败");
    if (a.result) a.result->reset();
    a.pagedQuery.clear();
    AnlyEmptyGrid(a.grid);
  }
  return ok;
}

}  // namespace mdlRpt
