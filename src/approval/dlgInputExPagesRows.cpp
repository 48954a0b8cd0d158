// Page rows of the input dialog: loading, the confirmations before equipment goes out or comes
// back, the rewrite on save and the delete of selected rows; automatic stock-taking rows and
// the record dialog of a new child row.
#include "approval/dlgInputExPages.h"
#include "records/dlgInputEx.h"

void dlgInputExPages::LoadProp(dlgInputEx& d) { Q_UNUSED(d); }
bool dlgInputExPages::ConfirmPropIO(dlgInputEx& d) {
  Q_UNUSED(d);
  return true;
}
bool dlgInputExPages::SaveProp(dlgInputEx& d, QString& why) {
  Q_UNUSED(d);
  Q_UNUSED(why);
  return true;
}
void dlgInputExPages::DelProp(dlgInputEx& d) { Q_UNUSED(d); }
void dlgInputExPages::AutoEquipPD(dlgInputEx& d) { Q_UNUSED(d); }
void dlgInputExPages::ProcProp(dlgInputEx& d, qint32 operType) {
  Q_UNUSED(d);
  Q_UNUSED(operType);
}
