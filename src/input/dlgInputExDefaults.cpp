// Defaults of a new record in the record input dialog.
#include "input/dlgInputEx.h"
#include "input/mdlInputFields.h"

bool dlgInputEx::PreLoadSerialControl() {
  mdlInputFields::NewRecordContext ctx;
  ctx.GridType = mlngGridType;
  ctx.OperType = mlngOperType;
  ctx.TableName = mstrTableName;
  ctx.TableGroup = mstrTableGroup;
  ctx.AdoRs = mAdoRs.get();
  ctx.Parent = mrsParent.get();
  ctx.ObjID = &mlngObjID;
  ctx.FillNextCodes = [this] { FillNextCodes(); };
  switch (mdlInputFields::PreLoadSerialControl(mCtrlItems, ctx)) {
    case mdlInputFields::PreLoadResult::Go: return true;
    case mdlInputFields::PreLoadResult::Failed: return false;
    case mdlInputFields::PreLoadResult::Refused: break;
  }
  // Nothing is left to approve: the dialog closes once its modal show is running.
  mbCancel = true;
  unloaded_ = true;
  QMetaObject::invokeMethod(this, [this] { done(QDialog::Rejected); }, Qt::QueuedConnection);
  return false;
}
