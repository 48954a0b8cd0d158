// The record window's navigation tree: lists of values that filter the list.
#include "records/frmDocument.h"

void frmDocument::LoadNavigate() {}
void frmDocument::SetNavIndex() {}
void frmDocument::ProcEquipSplit() {}
void frmDocument::treeNavigate_NodeClick(QTreeWidgetItem* /*node*/) {}
