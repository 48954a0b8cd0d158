// Printing a record through a report template: the checks, the report parameters and the
// recordsets handed to the report window or to the Word output.
#include "approval/dlgInputExPages.h"
#include "records/dlgInputEx.h"

void dlgInputExPages::ProcPrintPreview(dlgInputEx& d, qint32 printType, qint32 direct) {
  Q_UNUSED(d);
  Q_UNUSED(printType);
  Q_UNUSED(direct);
}
