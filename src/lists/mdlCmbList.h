#pragma once
// Lookup lists: the registry of fields that have a dictionary list (SysComboListDict), the one
// loader that fills a combo box with the choices of a field by its name (LoadCmbList), and the
// dictionary list behind a field, found or created on demand (GetFieldTypeListID).
#include <QMap>
#include <QString>
#include <QtGlobal>

#include "lists/mdlDict.h"

class DataLink;
class QComboBox;

namespace mdlSystem {

// Registry of the dictionary lists that give a field a drop-down: key = the list's Code in
// lower case; name = its tblName, key = its DataField ("ID" when empty), Func = "null" until
// the grid engine caches the list's entry text there.
QMap<QString, clsCalcParm>& SysComboListDict();

// Rebuilds the registry from Pub_TypeList of db (smaller ID wins for codes that differ only in
// case; lists with NotDropDown set are left out from structure version 13 on), then reloads the
// unit conversions, currencies and data-file parameters. Failing steps are logged and passed.
void InitSysComboList(DataLink* db);

// Fills cmbList with the choices of the field strField (any case): a fixed list, counted
// list, table list or conditional list known by the field's standard name, else the
// dictionary list whose Pub_TypeList Code is the field name. bClear empties the box first.
// lngParm is the caller's context (a grid type, or a bill's in/out type). After a dictionary
// lookup the box's "Tag" property holds the list's ID as text (0 for lists kept in another
// table). Failures leave the box as far as it got.
void LoadCmbList(QComboBox* cmbList, const QString& strField, bool bClear, qint32 lngParm = 0);

// The Code of the dictionary list a field's combo box shows when the field has one: the list
// it is reached under (zzmm shows Visage, tech Tech ...), else the field's own name.
QString DictListCodeOfField(const QString& strField);

// The combo box's tag as LoadCmbList writes it ("" when none was written).
QString CmbTag(const QComboBox* cmb);

// Hands LoadCmbList and the query filler (lists/mdlComboFill.h) to the general input dialog
// (dialogs/dlgInputLists.h), which sits below the lists.
void InstallInputDialogLists();

// The Pub_TypeList ID of the field's dictionary list. A missing list is created, with the
// user's consent, under an ID below every existing one; 0 when there is none and none was made.
// Errors of the query or insert are raised to the caller.
qint32 GetFieldTypeListID(const QString& strField);

}  // namespace mdlSystem

namespace fieldxfer {

// The lookup key of a field code: variants of a field share one key ("reqman" -> "empman",
// "j_corpname" -> "customer", "newdepartment" -> "department" ...), in lower case whatever the
// case of the code; a code of no variant (also "Department" itself) comes back as given, so
// callers that compare with lower-case keys lower-case the result. The one table of the
// program: layouts, search panels, list fillers, focus, key and click handlers all use it.
QString GetStdFieldName(const QString& fieldCode);

// 1 while the customer picker serves the member module: customer lists then read "Member".
extern qint32 gCustomerIsMember;

}  // namespace fieldxfer
