#pragma once
// The shared field handlers every host of a field panel forwards to: the lists of combo
// boxes loaded on a field's first focus, and the lookups a user runs by pressing Enter in an
// employee, vendor or equipment-type field (with the total price of a net amount and tax rate).
// Beside them: the click handler (mdlFieldClick.h), the fill-ins from picked rows
// (mdlFieldPick.h) and the panel checks (mdlFieldCheck.h).
#include <QString>
#include <QtGlobal>
#include <memory>

// fieldxfer::GetStdFieldName, the lookup key of a field code, lives with the lookup lists.
#include "lists/mdlCmbList.h"

class ControlItem;
class ControlItems;
class QComboBox;
class QWidget;
class Recordset;

namespace fieldxfer {


// Moves the focus from w to the next control in the tab order, as the Tab key would.
void SendTab(QWidget* w);

}  // namespace fieldxfer

namespace mdlControl {

// Fills a tree drop-down field of a panel once: for a department field (any code whose
// standard key is "department") the group tree of sys_ugroup from the current data file,
// keyed "<ID>K", shown by Name and indented by depth; then the item's list counts as loaded.
// Any other field, an item that is not a tree drop-down, or one already loaded: nothing.
// Errors go to the caller.
void LoadCmbTreeList(ControlItem* item);

// GotFocus of a field: fills a combo box's list once (by the field's standard key) and gives
// it back the text it showed; a tree drop-down gets its tree; the member card type ("yhtype")
// is refilled on every focus from the chosen card kind. lParm is the list variant handed to
// the lookup lists of other fields (0 for none).
void CtrlItems_GotFocus(ControlItems* ctrls, ControlItem* item, qint32& lParm);

// KeyPress of a field: on Enter (13) in an employee ("empman"), vendor ("vender", "skcorp",
// "factory") or equipment-type ("equiptype") field, looks the typed text up and offers the
// table's code list when no record matches exactly. When the text then names no record by its
// code (a vendor accepted by name), the focus moves on to the next field; a vendor's bank data
// goes to the fields "SKCode", "SKBankName" and "CusText1". On Enter in
// "SumNoTax" or "Cess" it sets "TotalPrice". The key code is not changed.
void CtrlItems_KeyPress(ControlItems* ctrls, ControlItem* item, int& KeyAscii);

// The member discount kinds of the card type chosen in "memcardtype" into cmb (the list of
// "yhtype"): none and disabled for a discount card ("折扣卡", the passwords "pwd"/"pwdex"
// disabled too), the non-count kinds for a stored-value card ("储值卡"), the count kinds for a
// count card ("计次卡"), the remembered entry chosen again; any other card type: nothing.
void LoadCardTypeList(ControlItems* ctrls, QComboBox* cmb);

// Copies the bank columns of the vendor on the recordset's current row into the panel's bank
// fields, for the field keys "vender" and "skcorp". Always false.
bool FillVenderBank(const QString& strKey, ControlItems* ctrls, Recordset* rs);

// 1 when a search field of that code gets a "..." lookup button, else 0 (case ignored).
qint32 HasLookupButton(const QString& fieldCode);

}  // namespace mdlControl
