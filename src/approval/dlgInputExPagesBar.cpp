// The page toolbar, the procedures that put rows into the page grid, and the bar-code box.
#include "approval/dlgInputExPages.h"
#include "records/dlgInputEx.h"

bool dlgInputExPages::tbrProp_ButtonClick(dlgInputEx& d, const QString& key) {
  Q_UNUSED(d);
  Q_UNUSED(key);
  return false;
}
void dlgInputExPages::InsertMtl(dlgInputEx& d, const clsMtlPtr& mtl, bool bAddRow) {
  Q_UNUSED(d);
  Q_UNUSED(mtl);
  Q_UNUSED(bAddRow);
}
bool dlgInputExPages::InsertRelOrderInfo(dlgInputEx& d, FlexGrid* grdSrc) {
  Q_UNUSED(d);
  Q_UNUSED(grdSrc);
  return false;
}
RecordsetPtr dlgInputExPages::GetSubRs2(dlgInputEx& d, Recordset* rsMain) {
  Q_UNUSED(d);
  Q_UNUSED(rsMain);
  return nullptr;
}
void dlgInputExPages::ProcSelMtl(dlgInputEx& d) { Q_UNUSED(d); }
void dlgInputExPages::InsertBarCode(dlgInputEx& d) { Q_UNUSED(d); }
void dlgInputExPages::InsertMtlByCode(dlgInputEx& d) { Q_UNUSED(d); }
void dlgInputExPages::InsertSBByBarCode(dlgInputEx& d) { Q_UNUSED(d); }
void dlgInputExPages::InsertSBBarCodeEx(dlgInputEx& d, const QString& barCode, double amount) {
  Q_UNUSED(d);
  Q_UNUSED(barCode);
  Q_UNUSED(amount);
}
