#include "reports/mdlRptAnly.h"

namespace mdlRpt {

bool AnlyBankIO(AnlyArgs& a) {
  a.message = QStringLiteral("未实现");
  return false;
}

bool AnlyIOPrice(AnlyArgs& a) {
  a.message = QStringLiteral("未实现");
  return false;
}

bool ReceivablesByPeriod(AnlyArgs& a) {
  a.message = QStringLiteral("未实现");
  return false;
}

bool AnlyIOAmountByMonth(AnlyArgs& a) {
  a.message = QStringLiteral("未实现");
  return false;
}

bool AnlyIOAmountByPeriod(AnlyArgs& a) {
  a.message = QStringLiteral("未实现");
  return false;
}

bool AnlySalesByMonthInYear(AnlyArgs& a) {
  a.message = QStringLiteral("未实现");
  return false;
}

}  // namespace mdlRpt
