#pragma once
// The click handler shared by every field panel: what a chosen list entry, a ticked box or a
// pressed lookup button means, the same in every window that hosts a panel. Each host handles
// its own fields first and then passes the click on with its panel and the clicked field.
//
// Combo boxes and buttons are matched by the field's lookup key (fieldxfer::GetStdFieldName of
// the lower-cased code, lower-cased again), check boxes by the lower-cased code itself. A
// choice may fill or filter other fields, switch fields on or off, or open a picker; pickers
// are modal and call the host back while they are open.
//
// The handler keeps no state and never reports to its caller: a list index that does not exist
// (381) or a column a row lacks (3265) skips the step that needed it; any other failure (a
// required target the layout lacks, a failing query) ends the click with one error-log record
// (source "mdlControl", procedure "CtrlItems_Click", the lookup key as context).
#include <QString>
#include <QtGlobal>

class ControlItem;
class ControlItems;

// A host window with a rights item: the group picker of a department button opens the group
// tree under it. The record input dialog is recognised without it.
class IFieldPanelMsgID {
 public:
  virtual ~IFieldPanelMsgID() = default;
  virtual qint32 GetMsgID() const = 0;
};

// The record input dialog as the field handlers reach it: a picked contract becomes the owner
// of the record being entered, and an upload field keeps its file with the record in the
// record's attachment folder.
class IFieldRecordHost : public IFieldPanelMsgID {
 public:
  virtual void SetObjID(qint32 lngObjID) = 0;
  virtual QString GetRelPath() const = 0;
  // The file chosen for an upload field, saved with the record.
  virtual QString& UploadFileName() = 0;
};

namespace mdlControl {

// Item.ControlType 1 combo box, 3 check box and 4 lookup button have rules; any other type
// (text box, date picker, tree drop-down ...) changes nothing.
void CtrlItems_Click(ControlItems* CtrlItems, ControlItem* Item);

}  // namespace mdlControl
