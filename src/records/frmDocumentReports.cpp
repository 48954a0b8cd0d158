// The record window's default reports and the per-group layouts.
#include "records/frmDocument.h"

void frmDocument::LoadDftRpt() {}
void frmDocument::SetRptGridType(qint32 /*lMode*/) {}
void frmDocument::ApplyGroupGridType(qint32 /*lGroupID*/) {}
void frmDocument::cmbFile_Click() {}
