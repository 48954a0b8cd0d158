// Pickers in the cells of the page grid, the approval-step grid's cell buttons, the context
// menus of the dialog's grids and the row pictures of the panel's grid fields.
#include "approval/dlgInputExPages.h"
#include "records/dlgInputEx.h"

void dlgInputExPages::PageBeforeMouseDown(dlgInputEx& d, int button, int shift, double x, double y, bool& cancel) {
  Q_UNUSED(d);
  Q_UNUSED(button);
  Q_UNUSED(shift);
  Q_UNUSED(x);
  Q_UNUSED(y);
  Q_UNUSED(cancel);
}
void dlgInputExPages::PageMouseDown(dlgInputEx& d, int button, int shift, double x, double y) {
  Q_UNUSED(d);
  Q_UNUSED(button);
  Q_UNUSED(shift);
  Q_UNUSED(x);
  Q_UNUSED(y);
}
void dlgInputExPages::AuthBeforeEdit(dlgInputEx& d, int row, int col, bool& cancel) {
  Q_UNUSED(d);
  Q_UNUSED(row);
  Q_UNUSED(col);
  Q_UNUSED(cancel);
}
void dlgInputExPages::AuthCellButtonClick(dlgInputEx& d, int row, int col) {
  Q_UNUSED(d);
  Q_UNUSED(row);
  Q_UNUSED(col);
}
void dlgInputExPages::AuthMouseDown(dlgInputEx& d, int button, int shift, double x, double y) {
  Q_UNUSED(d);
  Q_UNUSED(button);
  Q_UNUSED(shift);
  Q_UNUSED(x);
  Q_UNUSED(y);
}
void dlgInputExPages::GridMainBeforeMouseDown(dlgInputEx& d, int index, int button, int shift, double x, double y,
                                              bool& cancel) {
  Q_UNUSED(d);
  Q_UNUSED(index);
  Q_UNUSED(button);
  Q_UNUSED(shift);
  Q_UNUSED(x);
  Q_UNUSED(y);
  Q_UNUSED(cancel);
}
void dlgInputExPages::GridMainMouseDown(dlgInputEx& d, int index, int button, int shift, double x, double y) {
  Q_UNUSED(d);
  Q_UNUSED(index);
  Q_UNUSED(button);
  Q_UNUSED(shift);
  Q_UNUSED(x);
  Q_UNUSED(y);
}
void dlgInputExPages::ShowPopupMenu(dlgInputEx& d, qint32 kind, qint32 index) {
  Q_UNUSED(d);
  Q_UNUSED(kind);
  Q_UNUSED(index);
}
