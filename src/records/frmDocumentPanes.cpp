// The record window's pane sizes (restored per module from the sizer table) and the state of
// its context-menu commands.
#include "records/frmDocument.h"

void frmDocument::ArrangePanes() {}
void frmDocument::ArrangeLeftPane() {}
void frmDocument::CommandBars_Execute(QAction* /*control*/) {}
void frmDocument::CommandBars_Update(QAction* /*control*/) {}
