// Printing and exporting the bill through its report template.
#include "bills/dlgOrder.h"

void dlgOrder::PrintSetUp() {}

void dlgOrder::ProcPrintPreview(qint32 printType, qint32 direct, qint32 mergeCode, qint32 flag) {
  Q_UNUSED(printType);
  Q_UNUSED(direct);
  Q_UNUSED(mergeCode);
  Q_UNUSED(flag);
  // Bill printing comes with the printing work; the command's save-first step is above.
}
