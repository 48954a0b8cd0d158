#pragma once
// The two combo-box loaders the general input dialog fills its lists with. The field-panel
// module (table lists) and the lookup-list module (lists by field name) are not in the tree
// yet; these are the parts of their loaders the dialog needs, to be replaced by theirs when
// they land.
#include <QString>

class DataLink;
class QComboBox;

namespace inputlists {

// Appends one entry per row of sql (text: the row's textColumn, empty for Null; item data: the
// row's ID as a whole number, 0 when it has none). With restore the remembered index is
// selected afterwards: read under memoryKey, or, when that is empty, under the name of the
// box's window followed by the box's name (a negative index counts as 0, one past the end as
// the last entry). A query without rows changes nothing and selects nothing. A query that
// cannot be run is written to the error log (source "mdlControl") and the box keeps what it
// had. The box is not cleared first.
void LoadComboListBySql(QComboBox* cmb, DataLink* db, const QString& sql,
                        const QString& textColumn, const QString& memoryKey, bool restore);

// Fills the box with the value list of a field name: the user list for "empman", else the
// dictionary list whose Pub_TypeList Code is the field name (entries: Pub_TypeDetail rows, or
// the rows of the list's own table when it names one). bClear empties the box first. Reads
// the current data file (gSys.DB); errors leave the box as far as it got.
void LoadCmbList(QComboBox* cmb, const QString& strField, bool bClear, int lngParm = 0);

}  // namespace inputlists
