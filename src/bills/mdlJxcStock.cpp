// Stock postings of bill lines and the moving weighted-average cost price, inside the caller's
// transaction.
#include "bills/mdlJxcStock.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <utility>

#include "bills/clsOrder.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "goods/mdlMtl.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "system/SysGlobals.h"
#include "system/mdlParm.h"

namespace mdlJxc {

namespace {

const QString kStockPostSource = QStringLiteral("mdlJXC");

bool stockCostKind(qint32 kind) { return kind == 31 || kind == 33 || kind == 36 || kind == 53; }

// Every line with each warehouse it posts.
QList<QPair<QString, clsMtl*>> stockPostings(const clsOrder& cOrder, const QList<clsMtl*>& lines) {
  QList<QPair<QString, clsMtl*>> pairs;
  pairs.reserve(lines.size());
  for (clsMtl* line : lines) {
    if (!line) continue;
    for (const QString& ck : StockWarehouses(cOrder, *line)) pairs.append({ck, line});
  }
  return pairs;
}

bool stockPostLines(DataLink& db, const clsOrder& cOrder, const QList<clsMtl*>& lines, bool locked = false,
                    mdlMtl::StockFigures* figures = nullptr) {
  const QList<QPair<QString, clsMtl*>> pairs = stockPostings(cOrder, lines);
  if ((!locked && !mdlMtl::LockStock(db, pairs)) || !mdlMtl::RecountStock(db, pairs, figures)) return false;
  if (!stockCostKind(cOrder.OrderType())) return true;
  return CalcMtlCostPrices(db, cOrder, lines);
}

// Warehouse and goods (and batch) as the recount tells them apart: without case, the warehouse
// trimmed.
QString stockPairKey(const QString& ck, const clsMtl& line) {
  return (vb::Trim(ck) + QChar(0x1F) + line.Code).toLower();
}

QString stockBatchKey(const QString& ck, const clsMtl& line) {
  return stockPairKey(ck, line) + QChar(0x1F) + line.PiHao.toLower();
}

// The new cost of each item written to the goods and to this bill's lines, on a data file, which
// answers each statement at once: one prepared update per item and table.
void stockWriteCosts(DataLink& db, const QString& billCode, const QList<std::pair<QString, double>>& costs) {
  for (const auto& [code, cost] : costs)
    if (!db.ExecuteBound(QStringLiteral("Update Pub_CJB Set CostPrice = ? Where Code = ?"), {cost, code}) ||
        !db.ExecuteBound(QStringLiteral("Update JXC_IOCKCJB Set CostPrice = ? Where BillCode = ? And CLCode = ? And EditFlag > -1"),
                         {cost, billCode, code}))
      RaiseError(VbErr::AdoFailed, db.LastError());
}

// The same on a server, which waits a round trip for each statement and would compare every
// goods row with every item of a long Case: the goods rows of the items are first locked in
// the order of their codes (LockGoodsRows; nothing again when the operation's StockHold holds
// them), so that two bills of the same goods never wait for each other in a circle; then one
// statement averages each item's movements and writes the cost of the items that have stock
// left to spread it over, to the goods and to this bill's lines (earlier lines keep the cost of
// their day). The server divides the same sums the client would, so the cost is the same
// double. `movements` is the grouped read of the items' movements ("From ... Group By CLCode").
void stockWriteCostsOnServer(DataLink& db, const QString& billCode, const QStringList& codes, const QString& movements) {
  if (!mdlMtl::LockGoodsRows(db, codes)) RaiseError(VbErr::AdoFailed, QStringLiteral("the goods could not be locked"));
  // A missing amount counts as 0, as the client reads it; an item without stock left keeps its cost.
  if (!db.ExecuteBound(QStringLiteral("With C As (Select CLCode, Coalesce(Sum(SumP*IOType), 0) / NullIf(Sum(Amount*IOType), 0) As Cost ") +
                           movements +
                           QStringLiteral(" Having Sum(Amount*IOType) > 0), G As (Update Pub_CJB Set CostPrice = C.Cost From C "
                                          "Where Pub_CJB.Code = C.CLCode) Update JXC_IOCKCJB Set CostPrice = C.Cost From C "
                                          "Where JXC_IOCKCJB.BillCode = ? And JXC_IOCKCJB.CLCode = C.CLCode And "
                                          "JXC_IOCKCJB.EditFlag > -1"),
                       {billCode}))
    RaiseError(VbErr::AdoFailed, db.LastError());
}

}  // namespace

QStringList StockWarehouses(const clsOrder& cOrder, const clsMtl& mtl) {
  QStringList list;
  auto add = [&](const QString& ck, bool evenEmpty) {
    const QString name = vb::Trim(ck);
    if (name.isEmpty() && !evenEmpty) return;
    for (const QString& known : std::as_const(list))
      if (known.compare(name, Qt::CaseInsensitive) == 0) return;
    list << name;
  };
  switch (cOrder.OrderType()) {
    case 31: case 35: case 36: case 42: case 52: case 53: case 56:
      add(cOrder.InCK, true);
      break;
    case 33: case 41: case 43: case 44: case 46: case 51:
      add(cOrder.OutCK, true);
      break;
    case 57:
      add(cOrder.InCK, true);
      add(cOrder.OutCK, true);
      break;
    case 58:
      add(cOrder.ZZCXType != 0 ? cOrder.OutCK : cOrder.InCK, true);
      break;
    default:  // 55 and the kinds no table names: the warehouses the bill has
      add(cOrder.InCK, false);
      add(cOrder.OutCK, false);
      break;
  }
  // The warehouse the line's movement is stored under.
  add(mtl.CKName, false);
  return list;
}

bool UpdateStockByLine(const clsOrder& cOrder, clsMtl& mtl) { return UpdateStockByLine(*gSys.DB, cOrder, mtl); }

bool UpdateStockByLine(DataLink& db, const clsOrder& cOrder, clsMtl& mtl) { return stockPostLines(db, cOrder, {&mtl}); }

bool UpdateStockByLines(const clsOrder& cOrder, FlexGrid* grid) {
  if (!grid) return true;
  QList<clsMtlPtr> held;
  QList<clsMtl*> lines;
  for (int row = grid->FixedRows(); row < grid->Rows(); ++row) {
    const clsMtlPtr line = mdlMtl::MtlOfRowData(grid->RowData(row));
    if (!line) {
      mdlMtl::LogMtlError(kStockPostSource, QStringLiteral("UpdateStockByLines"), QStringLiteral("cMtl"),
                          QStringLiteral("row %1 holds no goods line").arg(row));
      return false;
    }
    held << line;
    lines << line.get();
  }
  return UpdateStockByLines(*gSys.DB, cOrder, lines);
}

bool UpdateStockByLines(DataLink& db, const clsOrder& cOrder, const QList<clsMtl*>& lines) {
  return stockPostLines(db, cOrder, lines);
}

bool UpdateStockByLockedLines(DataLink& db, const clsOrder& cOrder, const QList<clsMtl*>& lines,
                              mdlMtl::StockFigures* figures) {
  return stockPostLines(db, cOrder, lines, true, figures);
}

bool UpdateStockByOldLines(DataLink& db, const clsOrder& cOrder, const QList<clsMtl*>& written,
                           const clsOrder& oldHeader, const QList<clsMtl*>& old) {
  // What the writer posted: no movement changed since, so a second recount of these would
  // write the same figures, and a second cost the same price.
  QSet<QString> posted, costed;
  const bool writerCosted = stockCostKind(cOrder.OrderType()) &&
                            cOrder.Code.compare(oldHeader.Code, Qt::CaseInsensitive) == 0;
  for (clsMtl* line : written) {
    if (!line) continue;
    for (const QString& ck : StockWarehouses(cOrder, *line)) {
      posted.insert(stockPairKey(ck, *line));
      if (!vb::Trim(line->PiHao).isEmpty()) posted.insert(stockBatchKey(ck, *line));
    }
    if (writerCosted) costed.insert(line->Code.toLower());
  }
  QList<clsMtl*> recount, cost;
  for (clsMtl* line : old) {
    if (!line) continue;
    bool current = true;
    for (const QString& ck : StockWarehouses(oldHeader, *line))
      if (!posted.contains(stockPairKey(ck, *line)) ||
          (!vb::Trim(line->PiHao).isEmpty() && !posted.contains(stockBatchKey(ck, *line))))
        current = false;
    if (!current) recount << line;
    if (!costed.contains(line->Code.toLower())) cost << line;
  }
  const QList<QPair<QString, clsMtl*>> pairs = stockPostings(oldHeader, recount);
  if (!mdlMtl::LockStock(db, pairs) || !mdlMtl::RecountStock(db, pairs)) return false;
  if (!stockCostKind(oldHeader.OrderType()) || cost.isEmpty()) return true;
  return CalcMtlCostPrices(db, oldHeader, cost);
}

bool HoldBillStock(mdlMtl::StockHold& hold, const clsOrder& cOrder, const QList<clsMtl*>& lines,
                   const clsOrder& oldHeader, const QList<clsMtl*>& old) {
  return HoldBillsStock(hold, {{&cOrder, lines}, {&oldHeader, old}});
}

bool HoldBillsStock(mdlMtl::StockHold& hold, const QList<BillLines>& bills) {
  QList<QPair<QString, clsMtl*>> pairs;
  // The goods rows of the kinds that recount cost, for every bill's lines alike.
  QStringList goods;
  for (const auto& [header, lines] : bills) {
    if (!header) continue;
    pairs += stockPostings(*header, lines);
    if (gParm.GoodsPriceCalcType == 0 || !stockCostKind(header->OrderType())) continue;
    for (clsMtl* line : lines)
      if (line) goods << line->Code;
  }
  return hold.Lock(pairs, goods);
}

bool CalcMtlCostPrice(const clsOrder& cOrder, const clsMtl& mtl) {
  clsMtl copy = mtl;
  return CalcMtlCostPrices(*gSys.DB, cOrder, {&copy});
}

bool CalcMtlCostPrices(DataLink& db, const clsOrder& cOrder, const QList<clsMtl*>& lines) {
  if (gParm.GoodsPriceCalcType == 0) return true;
  // The items of the lines, each once. Their cost is the average over the movements as they
  // now stand: the caller posts after its lines were written, deleted or voided, so this bill
  // counts exactly as it is stored (never twice, and not after it was removed).
  QStringList order;
  QSet<QString> seen;
  for (clsMtl* line : lines) {
    if (!line || line->Code.isEmpty()) continue;
    const QString key = line->Code.toLower();
    if (seen.contains(key)) continue;
    seen.insert(key);
    order << line->Code;
  }
  if (order.isEmpty()) return true;
  // The goods rows are written in the order of their codes, as every client writes them: two
  // bills of the same goods in another order then never wait for each other in a circle.
  std::sort(order.begin(), order.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  return ErrorTrap(kStockPostSource, QStringLiteral("CalcMtlCostPrice"), [&] {
    QStringList codes;
    for (const QString& code : std::as_const(order)) codes << SqlStr(code);
    const QString movements = QStringLiteral("From v_cjio Where OrderType In (31,33,35,36,53) And CLCode In (") +
                              codes.join(QLatin1Char(',')) + QStringLiteral(") Group By CLCode");
    if (db.OnServer()) {
      stockWriteCostsOnServer(db, cOrder.Code, order, movements);
      return;
    }
    RecordsetPtr rs = db.OpenRs(QStringLiteral("Select CLCode, Sum(Amount*IOType) as SumAmount, Sum(SumP*IOType) as SumPrice ") +
                                movements);
    if (!rs) RaiseError(VbErr::AdoFailed, db.LastError());
    QHash<QString, std::pair<double, double>> totals;  // lower-case code -> (quantity, amount)
    for (; !rs->Eof(); rs->MoveNext()) {
      auto& t = totals[rs->Value(0).toString().toLower()];
      t.first += vb::Val(rs->Value(1));
      t.second += vb::Val(rs->Value(2));
    }
    rs.reset();
    QList<std::pair<QString, double>> costs;
    for (const QString& code : std::as_const(order)) {
      const auto [total, amount] = totals.value(code.toLower());
      // Nothing left to spread a value over: the cost stays what it was rather than 0.
      if (!(total > 0)) continue;
      costs.append({code, amount / total});
    }
    // Only this bill's lines take the new cost: earlier lines keep the cost of their day.
    stockWriteCosts(db, cOrder.Code, costs);
  }, QStringLiteral("cOrder"));
}

}  // namespace mdlJxc
