#pragma once
// The two combo-box loaders the general input dialog fills its lists with. The table-list
// filler is the field panel's (fields/mdlComboFill.h); the lookup-list module (lists by field
// name) is not in the tree yet, and LoadCmbList is the part of its loader the dialog needs.
#include <QString>

class DataLink;
class QComboBox;

namespace inputlists {

// mdlControl::LoadComboListBySql (fields/mdlComboFill.h) under the name the dialogs use.
void LoadComboListBySql(QComboBox* cmb, DataLink* db, const QString& sql,
                        const QString& textColumn, const QString& memoryKey, bool restore);

// Fills the box with the value list of a field name: the user list for "empman", else the
// dictionary list whose Pub_TypeList Code is the field name (entries: Pub_TypeDetail rows, or
// the rows of the list's own table when it names one). bClear empties the box first. Reads
// the current data file (gSys.DB); errors leave the box as far as it got.
void LoadCmbList(QComboBox* cmb, const QString& strField, bool bClear, int lngParm = 0);

}  // namespace inputlists
