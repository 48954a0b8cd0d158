/*
 * Keeps one set of links for the whole program, created empty on the first call.
 */
#include "reports/ReportBillLink.h"

namespace mdlRpt {

ReportBillLinks& ReportBills() {
  static ReportBillLinks links;
  return links;
}

}  // namespace mdlRpt
