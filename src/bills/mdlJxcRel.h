#pragma once
// Source bills kept up to date from the bills that reference them. A goods or fee line built
// from an earlier bill carries that bill's code (RelBillCode) and kind (RelOrderType); when the
// later bill is saved, deleted or voided, the earlier bill's executed quantities, settled and
// returned money, production quantities and reference state are recomputed from fresh sums
// over the live lines (voided lines never count). An item's figure goes to the source's lines
// of that item in line order, each up to its own quantity, the last taking any excess: an item
// on two lines is executed only when both are. An order (kinds below 20) made from another bill
// never executes it.
//
// These run inside the caller's transaction and never begin or commit one. Each answers false
// after a database failure: the reason goes to the error log and, for the user, a message to
// `notify` (when none is given, to the notifier of grid/MtlNotifier.h); the caller then rolls
// its operation back.
#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>

class DataLink;
class FlexGrid;
class clsOrder;

namespace mdlJxc {

// Where a rule tells the user why an operation failed (the bill window shows it; tests collect it).
using RelNotify = std::function<void(const QString& message)>;

// A source bill a line names: its code and kind.
struct RelSource {
  QString Code;
  qint32 Kind = 0;
};

// After the bill was deleted or voided: the source bills of every line of its line grid (rows
// from FixedRows on, each holding its clsMtl or clsFee as row data). Kinds 31, 33, 41, 42, 51
// walk goods lines, 71 and 81 fee lines; other kinds change nothing. Each source is recounted
// once, as UpdateRelSources does.
bool UpdateRelOrderInfo(const clsOrder& order, const FlexGrid& grid, const RelNotify& notify = {});

// Recomputes each distinct source of lines of the bill `order` that no longer count as they did
// (the bill deleted or voided, lines removed or re-pointed), the way the save recomputes the
// sources of its lines: goods lines through UpdateRelOrderExec then UpdateRelOrderFlag, so an
// executed quantity is what live lines took less what came back, and a return's recount reaches
// the orders behind the returned bill when THAutoCalcDD is 1; fee lines (kinds above 60) through
// UpdateRelOrderByFee. Sources without a code are skipped.
bool UpdateRelSources(DataLink* db, const clsOrder& order, const QList<RelSource>& sources,
                      const RelNotify& notify = {});

// The reference state FlagF of a source order or stock bill: 0 while a line is open, 1 when
// every line is executed. orderType (the referencing kind) is not used.
bool UpdateRelOrderFlag(const QString& relCode, qint32 relOrderType, qint32 orderType,
                        const RelNotify& notify = {});
// The same on another link than the current data file's (a writer given its own link).
bool UpdateRelOrderFlag(DataLink* db, const QString& relCode, qint32 relOrderType, qint32 orderType,
                        const RelNotify& notify = {});

// The money received or paid against a source stock bill, from the live fee lines of the
// referencing kind that settle it; a receipt (kind 81) with AutoCalcCMtlAmount on also copies
// a non-empty remark into the source's lines.
bool UpdateRelOrderByFee(const QString& relCode, qint32 orderType, qint32 relOrderType,
                         const QString& remark, const RelNotify& notify = {});
bool UpdateRelOrderByFee(DataLink* db, const QString& relCode, qint32 orderType, qint32 relOrderType,
                         const QString& remark, const RelNotify& notify = {});

// The full recomputation of source bill relCode (kind relOrderType) by the referencing kind
// orderType: executed quantities, returned money, requisitioned / used / scrap quantities of
// processing bills, issued quantity of production plans, and after returns (THAutoCalcDD 1) the
// orders behind the returned bill. order is the referencing bill's header; kind 4702 needs it
// (its source code), the others may pass nullptr.
bool UpdateRelOrderExec(const QString& relCode, qint32 orderType, qint32 relOrderType,
                        const clsOrder* order, const RelNotify& notify = {});
bool UpdateRelOrderExec(DataLink* db, const QString& relCode, qint32 orderType, qint32 relOrderType,
                        const clsOrder* order, const RelNotify& notify = {});

}  // namespace mdlJxc
