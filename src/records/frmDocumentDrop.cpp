// Rows of the record window's list dropped on a group of its group tree.
#include "records/frmDocument.h"

void frmDocument::treeGroup_OLEDragOver(QDragMoveEvent* /*event*/) {}
void frmDocument::treeGroup_OLEDragDrop(QDropEvent* /*event*/) {}
