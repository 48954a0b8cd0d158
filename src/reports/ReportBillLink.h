#pragma once
// What the statistics window asks of the bill rules, which sit above it: recomputing the
// executed quantities of the bills a result lists, and a requisition from a goods-usage
// result. The bill part installs both at start-up; without them the commands say so.
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

class FlexGrid;

namespace mdlRpt {

struct ReportBillLinks {
  // Source bills codes (kind relOrderType) recomputed from the bills of kind orderType; false
  // when it failed (the user was told).
  std::function<bool(const QStringList& codes, qint32 orderType, qint32 relOrderType)> ReCalcAmountExec;
  // A requisition bill from the rows of the goods-usage grid.
  std::function<void(FlexGrid* grid)> BuildOrderFromMtlUse;
};

ReportBillLinks& ReportBills();

}  // namespace mdlRpt
