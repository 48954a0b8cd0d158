#pragma once
// What a pick brings into the record input dialog's field panel: the owner record of each kind
// of record, the fields a picked equipment, fund, contract or project fills, the seals that may
// be lent, a picked group or employee. The dialog's picker callbacks choose among these by the
// field that asked for the pick.
#include <QString>
#include <QtGlobal>

class ControlItem;
class ControlItems;
class Recordset;

namespace mdlInputPick {

// The owner table of an owner pick and the grid type its detail text is made with, by the
// dialog's effective grid type (GridTypeG when above 0, else its own).
struct OwnerKind {
  QString table;           // "" when the kind of record has no owner table
  qint32 detailGridType;   // GridTypeG when above 0, else by the range
  bool contract = false;   // a contract-range owner: its contract fields are filled too
};
OwnerKind OwnerOf(qint32 gridType, qint32 gridTypeG);

// The fills below take the picked row the caller has read (nothing without a row).
// The current values of a picked equipment in the fields of a transfer or usage record.
void FillFromEquipment(ControlItems* panel, Recordset* equip);
// The borrowing fields from a picked fund row.
void FillFromFund(ControlItems* panel, Recordset* fund);
// The contract fields (htcode, projname, Custom1-3; the prices of HT_SB) from a row of table.
void FillFromContract(const QString& table, ControlItems* panel, Recordset* contract);

// A seal may be picked when its row exists, its state is "正常" and no project holds it; the
// user is told why otherwise.
bool SealPickAllowed(Recordset* seal, const QString& code);

// A picked group or department into its field: a text box keeps the id in its Tag, a combo
// selects the entry of that id.
void SetGroupPick(ControlItem* item, const QString& text, qint32 id);
// The responsible persons of a group as the list of the BGMan field.
void ReloadBGManList(ControlItems* panel, qint32 groupID);
// A picked employee: the pick field gets the name, the department fields the employee's
// current department (when the name is found).
void FillEmployeePick(ControlItems* panel, ControlItem* target, const QString& name);

}  // namespace mdlInputPick
