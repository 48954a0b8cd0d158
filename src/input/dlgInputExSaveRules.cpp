// Save-side field rules of the record input dialog.
#include <QTextEdit>

#include "common/ErrorTrap.h"
#include "fields/ControlItem.h"
#include "input/dlgInputEx.h"
#include "input/mdlInputFields.h"

// The context is filled from the dialog at the moment of the call. Once ProcSave has turned a
// repeated save into an edit, the rules therefore see OperType as an edit.
void dlgInputEx::SaveSerialControl(Recordset* rs) {
  mdlInputFields::SaveRuleContext ctx;
  ctx.ObjID = mlngObjID;
  ctx.PID = mlngPID;
  ctx.RelID = mlngRelID;
  ctx.OperType = mlngOperType;
  ctx.GridType = mlngGridType;
  ctx.ShowSelObj = mlngShowSelObj;
  // The owner ID that PickOwner left as text.
  ctx.DetailTag = ControlTag(txtDetail);
  ctx.TableName = mstrTableName;
  ctx.TableGroup = mstrTableGroup;
  ctx.PreCode = mstrPreCode;
  ctx.CodeFormat = mstrCodeFormat;
  ctx.DateField = mstrDateField;
  ctx.GroupID = mlngGroupID;
  ResumeNext([&] { mdlInputFields::SaveSerialControl(rs, mCtrlItems, ctx); });
}
