// The record window's list: the start of the window (Form_Load) and the one list query
// (LoadMainRSToGrid), opened as a paged recordset of which one page is in the grid.
#include "records/frmDocument.h"

void frmDocument::Form_Load() { mbLoaded = true; }
bool frmDocument::LoadMainRSToGrid(const QString& /*strCont*/, qint32 /*lTop*/) { return false; }
QString frmDocument::BuildListSql(const QString& /*strCont*/, qint32 /*lTop*/) { return QString(); }
bool frmDocument::ShowListPage(qint32 /*lPage*/) { return false; }
void frmDocument::fillListTotals() {}
void frmDocument::maskCryptColumns() {}
QString frmDocument::listRightsFilter() { return QString(); }
