// The main toolbar of the input dialog: save and print, the approval decision, audit and
// execute, the layout designer; and the commands of its button menus.
#include "approval/dlgInputExPages.h"
#include "records/dlgInputEx.h"

bool dlgInputExPages::tbrTop_ButtonClick(dlgInputEx& d, const QString& key) {
  Q_UNUSED(d);
  Q_UNUSED(key);
  return false;
}
void dlgInputExPages::ButtonMenuClick(dlgInputEx& d, const QString& key) {
  Q_UNUSED(d);
  Q_UNUSED(key);
}
void dlgInputExPages::ProcAudit(dlgInputEx& d, qint32 flag) {
  Q_UNUSED(d);
  Q_UNUSED(flag);
}
void dlgInputExPages::ProcExec(dlgInputEx& d, qint32 flag) {
  Q_UNUSED(d);
  Q_UNUSED(flag);
}
