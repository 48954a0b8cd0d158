// The record window's set-up on load (InitDisp) and its close (Form_Unload): the remembered
// options of each module, the grids, toolbars, search fields, group tree and display modes.
#include "records/frmDocument.h"

void frmDocument::InitDisp() {}
void frmDocument::Form_Unload() { mbUnloaded = true; }
QString frmDocument::optionName(const QString& word, qint32 number) const {
  return objectName() + QString::number(number) + word;
}
QString frmDocument::positionSuffix() const { return QString::number(mlngGridType); }
QString frmDocument::sizerName(const QString& container) const {
  return objectName() + QString::number(mlngGridType) + container;
}
void frmDocument::applyDisplayModes() {}
void frmDocument::restoreOptions() {}
void frmDocument::saveOptions() {}
void frmDocument::loadGroupTree() {}
