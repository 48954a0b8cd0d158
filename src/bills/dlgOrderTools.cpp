// The bill's totals on screen and the totals row, fee and voucher lines with their pickers,
// the discount tools and the detail grid under the lines.
#include "bills/dlgOrder.h"

void dlgOrder::ToolsSetUp() {}

void dlgOrder::ShowOrderTotals() {}

void dlgOrder::ToolsCellButtonClick(int row, int col) {
  Q_UNUSED(row);
  Q_UNUSED(col);
}
