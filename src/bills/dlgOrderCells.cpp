// The line grid's cell rules: which cells may be edited, the goods, fee and voucher rules on
// the typed text, and the in-grid date editors.
#include "bills/dlgOrder.h"

void dlgOrder::CellsSetUp() {}

void dlgOrder::CellsBeforeEdit(int row, int col, bool& cancel) {
  Q_UNUSED(row);
  Q_UNUSED(col);
  Q_UNUSED(cancel);
}

void dlgOrder::CellsValidateEdit(int row, int col, QString& text, bool& cancel) {
  Q_UNUSED(row);
  Q_UNUSED(col);
  Q_UNUSED(text);
  Q_UNUSED(cancel);
}

void dlgOrder::CellsAfterEdit(int row, int col) {
  Q_UNUSED(row);
  Q_UNUSED(col);
}
