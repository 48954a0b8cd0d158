#pragma once
// Follow-up bills: a new bill made from a stored one (a receipt or delivery from an order, an
// order from an order, a return or a requisition from a stock bill, a purchase order from a
// production order), a requisition from a goods-usage statistic, and the reference kind a line
// takes from a typed source bill.
//
// A follow-up is made in one transaction (a savepoint inside the caller's): the earlier bills it
// replaces are deleted with their stock and sources recounted, the new header and lines are
// saved, its stock posted and the source bill's executed quantities recomputed; a failure rolls
// all of it back. The new bill's lines are copies: the lines of the source window are never
// changed. Once committed, the new bill opens in the bill window (mdlBillLink) when one is
// installed; a bill that could not be saved opens unsaved, for the user to complete.
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

#include "bills/clsOrder.h"

class FlexGrid;

namespace mdlJxc {

// Where the follow-up tells the user what happened; empty: the goods notifier
// (grid/MtlNotifier.h), a message box unless a collector is installed.
using FollowNotify = std::function<void(const QString& message)>;

struct FollowResult {
  // The new bill's header; null when the pair of kinds makes nothing or the generation was
  // refused before anything was saved.
  clsOrderPtr Order;
  // Header and lines were committed.
  bool Saved = false;
  // A bill window was opened on it.
  bool Opened = false;
};

// Makes a bill of kind target from `source` (its stored header) and the goods lines of `grid`
// (rows from FixedRows on; a row's clsMtl, else its cells), numbered with the date text
// billDate. Source and target kinds: 1, 2 -> 31, 41 (a stock bill; earlier stock bills of the
// target kind made from the source are replaced), 1, 2 -> 1, 6, 10 (an order), 6, 31, 41, 53,
// 6003 -> 33, 42 (a return; earlier returns of that kind replaced), -> 51 (a requisition; none
// for a source whose lines are all referenced), 6, 31, 41, 53, 6003 -> 1 (a purchase order).
// Other pairs do nothing. An earlier bill that later bills refer to is not replaced: the
// generation is refused; so is one from a source no longer stored (another client deleted it)
// and one without goods lines to copy, with nothing written. The user's add right of the target
// kind (and its delete right when earlier bills are to be replaced) is asked first; refused, the
// rights message is told and nothing is written or opened. overModal: asked from a modal
// window, over which the new bill opens modal (a modeless window would take no input until that
// one closed).
FollowResult BuildRelOrder(const clsOrder& source, qint32 target, FlexGrid* grid, const QString& billDate,
                           const FollowNotify& notify = {}, bool overModal = false);

// A requisition stock-out (kind 51) from the rows of a goods-usage statistic (columns of goods
// lines, "SumAmount" the quantity, "AvgPrice" the cost price), opened in the bill window for
// the requisition entry 2451, asking the rights of kind 51. The user's add right of kind 51 is
// asked first. A row whose quantity or price is not a number refuses the whole requisition
// before anything is saved. The statistic's grid is not changed.
FollowResult BuildOrderFromMtlUse(const QString& unused, FlexGrid* grid, const FollowNotify& notify = {});

// The reference kind of a line whose source bill is of kind orderType: 1 -> 5; 4, 7, 51,
// 2451 -> 7; any other 0.
qint32 GetRelOrderTypeByType(qint32 orderType);

// Recomputes, in one transaction, the executed quantities and reference state of the source
// bills named by codes (of kind relOrderType) from the bills of kind orderType that reference
// them. False (rolled back, the user told) when one failed.
bool ReCalcAmountExec(const QStringList& codes, qint32 orderType, qint32 relOrderType,
                      const FollowNotify& notify = {});

// Lets the statistics window recompute executed quantities and make requisitions, and the
// record input dialog make a requisition from a repair record.
void InstallFollowLinks();

}  // namespace mdlJxc
