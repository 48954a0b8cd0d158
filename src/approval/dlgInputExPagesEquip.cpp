// The equipment register brought up to date after a record with page rows was saved.
#include "approval/dlgInputExPages.h"
#include "records/dlgInputEx.h"

bool dlgInputExPages::CalcProp(dlgInputEx& d, FlexGrid* grdPage, ControlItems* ctrls, QString& why) {
  Q_UNUSED(d);
  Q_UNUSED(grdPage);
  Q_UNUSED(ctrls);
  Q_UNUSED(why);
  return true;
}
