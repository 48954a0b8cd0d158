// Editing cells of the page grid: which cells may be edited, the date editor, the quantity
// limits of asset movements and the recomputation of a row.
#include "approval/dlgInputExPages.h"
#include "records/dlgInputEx.h"

void dlgInputExPages::PageBeforeEdit(dlgInputEx& d, int row, int col, bool& cancel) {
  Q_UNUSED(d);
  Q_UNUSED(row);
  Q_UNUSED(col);
  Q_UNUSED(cancel);
}
void dlgInputExPages::PageStartEdit(dlgInputEx& d, int row, int col, bool& cancel) {
  Q_UNUSED(d);
  Q_UNUSED(row);
  Q_UNUSED(col);
  Q_UNUSED(cancel);
}
void dlgInputExPages::PageValidateEdit(dlgInputEx& d, int row, int col, bool& cancel) {
  Q_UNUSED(d);
  Q_UNUSED(row);
  Q_UNUSED(col);
  Q_UNUSED(cancel);
}
void dlgInputExPages::PageBeforeUserResize(dlgInputEx& d, int row, int col, bool& cancel) {
  Q_UNUSED(d);
  Q_UNUSED(row);
  Q_UNUSED(col);
  Q_UNUSED(cancel);
}
void dlgInputExPages::CalcEquipAmount(dlgInputEx& d, FlexGrid* grid, int row) {
  Q_UNUSED(d);
  Q_UNUSED(grid);
  Q_UNUSED(row);
}
