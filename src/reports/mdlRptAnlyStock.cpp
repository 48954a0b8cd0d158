#include "reports/mdlRptAnly.h"

namespace mdlRpt {

bool PurchaseSaleStock(AnlyArgs& a) {
  a.message = QStringLiteral("未实现");
  return false;
}

bool AnlyCJBMX(AnlyArgs& a) {
  a.message = QStringLiteral("未实现");
  return false;
}

bool AnlyCKKCByMonth(AnlyArgs& a) {
  a.message = QStringLiteral("未实现");
  return false;
}

bool AnlyCKKCJG(AnlyArgs& a) {
  a.message = QStringLiteral("未实现");
  return false;
}

bool AnlyPDCKCJB(DataLink&, qint32, const QString&, const QString&, FlexGrid*, QString* message) {
  if (message) *message = QStringLiteral("未实现");
  return false;
}

}  // namespace mdlRpt
