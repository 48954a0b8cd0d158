// Picker callbacks of the record input dialog and the saved record's row in the caller's grid.
#include "grid/mdlGridEx.h"
#include "grid/mdlGridRows.h"
#include "platform/ui/FlexGrid.h"
#include "records/dlgInputEx.h"

// The target is the field named in mstrPickField, not key, so that name must be set before the
// picker answers. Without controls, a pick field or a matching item the text is dropped.
void dlgInputEx::SetControlText(const QString& key, const QString& sText, qint32 lID) {
  Q_UNUSED(lID);
  Q_UNUSED(key);
  if (!mCtrlItems || mstrPickField.isEmpty()) return;
  if (ControlItem* item = mCtrlItems->GetItem(mstrPickField)) item->SetText(sText);
}

// Stores a picked group by the same route as SetControlText: only the text reaches the pick field.
void dlgInputEx::SetSelGroup(qint32 lID, const QString& sText, const QString& strTalbe) {
  Q_UNUSED(lID);
  Q_UNUSED(strTalbe);
  if (!mCtrlItems || mstrPickField.isEmpty()) return;
  if (ControlItem* item = mCtrlItems->GetItem(mstrPickField)) item->SetText(sText);
}

QVariant dlgInputEx::UpdateObjectState(const QString& TableName, qint32 lID, RecordsetPtr& rs) {
  Q_UNUSED(TableName);
  Q_UNUSED(lID);
  Q_UNUSED(rs);
  return {};
}

// Returns the row it refreshed, or 0 without a grid. Add and CopyAdd first make a new row; other
// operations rewrite the grid's current row.
qint32 dlgInputEx::RefreshCallerGridRow(qint32 lngOperType, FlexGrid* grid) {
  if (!grid) return 0;
  qint32 row = grid->Row();
  if (lngOperType == RecordOperType::Add || lngOperType == RecordOperType::CopyAdd) {
    row = mdlGridEx::NewGridRow(grid, true);
    FillNextCodes();
  }
  mdlGridEx::RefreshGridRowByRs(grid, mAdoRs.get(), row);
  return row;
}

void dlgInputEx::PrepareNextCodes(qint32 lngOperType) { Q_UNUSED(lngOperType); }
