// Hotel analyses: takings by item, payment mode and day, rankings, stay detail and year comparison.
#include "reports/mdlRptAnly.h"

namespace mdlRpt {

AnlyProc HotelAnalysisFor(qint32 gridType) {
  Q_UNUSED(gridType);
  return nullptr;
}

}  // namespace mdlRpt
