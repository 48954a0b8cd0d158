#pragma once
// Fill-ins of a field panel from a picked project, contract, seal or department, so the user
// types no codes or copied values by hand. Fields are found without regard to case; a field the
// panel lacks is skipped, and a column the picked row lacks leaves its field as it was.
#include <QString>
#include <QtGlobal>

class ControlItems;
class Recordset;

namespace mdlControl {

// The project fields from a row of HT_XMB: xmname (its Tag the row's ID), HTCust1-5 and
// XMVal1-5. An id of 1 or more selects the row by ID, else by name; on success id becomes the
// row's ID. No row (or a failing query): nothing changes.
void UpdateCtrlByXMB(ControlItems* ctrls, const QString& name, qint32& id);
// The same fields from a row of HT_XMB the caller has read already.
void FillCtrlsFromXMB(ControlItems* ctrls, Recordset* project);

// The contract fields from a row of a contract table (HTB, HT_SB ...): htcode (Code),
// projname (Name), Custom1-3, and for HT_SB (any case) the prices BQPrice, CQPrice1, CQPrice2.
// The row is chosen as in UpdateCtrlByXMB. Inside the record input dialog the contract becomes
// the owner of the record being entered (its SetObjID).
void UpdateCtrlByContract(const QString& table, ControlItems* ctrls, const QString& name, qint32& id);

// The code partner of a picked entry, by the field name: "yzname" a seal of HT_YZB fills
// yzcode, but only a seal in state "正常" that no project holds (the user is told why
// otherwise); "department" an entry of Pub_TypeDetail fills deptcode. True when the pick is
// accepted (any other field name: always). A failure is logged and refuses the pick.
bool UpdateCtrlCodeByName(ControlItems* ctrls, const QString& fieldName, qint32 id);

}  // namespace mdlControl
