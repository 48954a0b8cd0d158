// The approval page of the input dialog: the flow, its steps and history, the step to sign and
// the decision.
#include "approval/dlgInputExPages.h"
#include "approval/mdlAuthFlow.h"
#include "records/dlgInputEx.h"

void dlgInputExPages::LoadAuthInfo(dlgInputEx& d) { Q_UNUSED(d); }
void dlgInputExPages::LoadAuthStep(dlgInputEx& d, FlexGrid* grid) {
  Q_UNUSED(d);
  Q_UNUSED(grid);
}
void dlgInputExPages::SaveAuthInfo(dlgInputEx& d) { Q_UNUSED(d); }
qint32 dlgInputExPages::GetUserFlowID(const QString& userName, qint32 gridType) {
  return mdlDoc::GetUserFlowID(userName, gridType);
}
bool dlgInputExPages::IsValidSubmitMain(dlgInputEx& d) {
  Q_UNUSED(d);
  return true;
}
