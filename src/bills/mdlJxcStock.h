#pragma once
// Stock postings of bill lines and the moving weighted-average cost price.
//
// Stored stock (JXC_CKCJB, JXC_CKCJBPH) is a cache of the movements of the live lines: every
// posting recounts, from all movements, the stock of each warehouse the bill kind posts, for
// every kind (not only the kinds that once recounted), under the stock locks of
// mdlMtl::LockStock. Cost prices are computed from the movements of the cost-bearing kinds
// (31, 33, 35, 36, 53) when GoodsPriceCalcType is not 0.
//
// These run inside the caller's transaction and never begin or commit one. Each answers false
// after a database failure (logged; the caller rolls its operation back).
#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>

#include "goods/mdlMtl.h"
#include "grid/clsMtl.h"

class DataLink;
class FlexGrid;
class clsOrder;

namespace mdlJxc {

// The warehouses a line of the bill posts, in the order they are recounted: the kind's
// warehouses (InCK or OutCK; 55 and unknown kinds the non-empty of both; 57 both; 58 OutCK when
// ZZCXType is not 0, else InCK), and the line's own warehouse (CKName) when it is another one, so
// that the warehouse its movement was stored under never keeps a stale figure.
QStringList StockWarehouses(const clsOrder& cOrder, const clsMtl& mtl);

// Posts one goods line: recounts the warehouses it posts and, for kinds 31, 33, 36 and 53,
// recomputes the item's cost price.
bool UpdateStockByLine(const clsOrder& cOrder, clsMtl& mtl);
bool UpdateStockByLine(DataLink& db, const clsOrder& cOrder, clsMtl& mtl);

// Posts every goods line of the line grid (rows from FixedRows on, each holding its line), as
// after a bill was deleted or voided: one lock and one recount for all, and the cost of each item
// once, its lines counted together.
bool UpdateStockByLines(const clsOrder& cOrder, FlexGrid* grid);
// The same for lines given.
bool UpdateStockByLines(DataLink& db, const clsOrder& cOrder, const QList<clsMtl*>& lines);
// The same for lines whose stock the caller's transaction has locked already (the line writer,
// which locks before it writes). With `figures`, the stock rows as the recount left them, for
// the writer's stock check.
bool UpdateStockByLockedLines(DataLink& db, const clsOrder& cOrder, const QList<clsMtl*>& lines,
                              mdlMtl::StockFigures* figures = nullptr);
// Posts the lines a bill held before a save (under the header as it was stored), after the line
// writer wrote and posted the bill's new lines (`written`, under cOrder): the warehouses, goods
// and batches the new lines posted are current already, and the cost of the goods they carried
// too; only the rest is recounted and costed.
bool UpdateStockByOldLines(DataLink& db, const clsOrder& cOrder, const QList<clsMtl*>& written,
                           const clsOrder& oldHeader, const QList<clsMtl*>& old);
// Locks, into the operation's hold, the stock rows every line of the operation posts: the lines
// it writes (under cOrder) and those the bill held before (under oldHeader), and for the kinds
// that cost their goods the goods rows of both, all before the operation's first write. The
// posting calls above then lock nothing again. True at once on a file database.
bool HoldBillStock(mdlMtl::StockHold& hold, const clsOrder& cOrder, const QList<clsMtl*>& lines,
                   const clsOrder& oldHeader, const QList<clsMtl*>& old);
// The same for the lines of several bills at once (each under its own header): an operation
// that writes one bill and removes others holds the rows of all of them in one step.
using BillLines = QPair<const clsOrder*, QList<clsMtl*>>;
bool HoldBillsStock(mdlMtl::StockHold& hold, const QList<BillLines>& bills);

// The moving weighted-average cost of the line's goods item from the other bills' movements
// and this line (quantity and amount with the header's InOutType), into Pub_CJB.CostPrice and
// the CostPrice of this bill's lines of the item. A total quantity of 0 or less keeps the cost as
// it was. Nothing when GoodsPriceCalcType is 0.
bool CalcMtlCostPrice(const clsOrder& cOrder, const clsMtl& mtl);
// The same for the lines of one bill: lines of one item count together.
bool CalcMtlCostPrices(DataLink& db, const clsOrder& cOrder, const QList<clsMtl*>& lines);

}  // namespace mdlJxc
