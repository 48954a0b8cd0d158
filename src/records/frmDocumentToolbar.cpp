// The record window's toolbars and their menus: top bands, group bar, page bar, tab bar.
#include "records/frmDocument.h"

void frmDocument::tbrTop_ButtonClick(int /*index*/, QAction* /*button*/) {}
void frmDocument::tbrTop_ButtonMenuClick(int /*index*/, QAction* /*menu*/) {}
void frmDocument::tbrGroup_ButtonClick(QAction* /*button*/) {}
void frmDocument::tbrPage_ButtonClick(QAction* /*button*/) {}
void frmDocument::tbrTab_ButtonClick(QAction* /*button*/) {}
QString frmDocument::GetDetailInfo() { return QString(); }
