#include "reports/mdlRptAnly.h"

namespace mdlRpt {

bool AnlyCKCJB(AnlyArgs& a) {
  a.message = QStringLiteral("未实现");
  return false;
}

}  // namespace mdlRpt
