// Receivable and payable ageing, contract plans by period and by month.
#include "reports/mdlRptAnly.h"

namespace mdlRpt {

AnlyProc AgeingAnalysisFor(qint32 gridType) {
  Q_UNUSED(gridType);
  return nullptr;
}

}  // namespace mdlRpt
