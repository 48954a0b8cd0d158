// Money-type summary, service due dates and the empty analyses.
#include "reports/mdlRptAnly.h"

namespace mdlRpt {

AnlyProc MoneyAnalysisFor(qint32 gridType) {
  Q_UNUSED(gridType);
  return nullptr;
}

}  // namespace mdlRpt
