#pragma once
// Receivable and payable ageing, contract plans by period and by month (mdlRptAnlyAge.cpp);
// the statistics window reaches them through AgeingAnalysisFor.
#include "reports/mdlRptAnly.h"

namespace mdlRpt {

// 81 (191) customers, 82 (192) vendors: the open amount of every stock-out (stock-in) bill as
// of today, per partner, in the age buckets Days1 .. Days9 of its days past due. The window's
// range is not used.
bool AnlySFB(AnlyArgs& a);
// 4172, 4173: the part of each contract's term inside the range, its days and money, and the
// money accrued from the contract's start, written into the contract rows and listed.
bool AnlyHTSFByPeriod(AnlyArgs& a);
// 4140 .. 4146: the plans of the contracts (per contract or per project grouping) by month of
// a range within one year, by ten days of its first month, with what was received or paid and
// the area prices of the projects.
bool AnlyHTSFByMonth(AnlyArgs& a);

// The bucket (1 .. 9) of an age in days past due. An age on the border of two buckets goes to
// the younger one.
int AgeBucket(qint64 age);

}  // namespace mdlRpt
