#pragma once
// The picker cells of the input dialog's page grid: which columns open a picker, and the cell
// button drawn into such a cell while it is clicked.
#include <QPixmap>
#include <QString>

namespace mdlInputPagesPick {

enum class PickerCell { None, UserList, CheckList };

// The picker a page column opens, by its key without regard to case: "userlistsee",
// "authmanlist" and "userlistperm" collect user names, "execcont" holds a check list.
PickerCell PickerCellOf(const QString& key);

// The drawn cell button, raised or pressed. The pressed picture's width is the button's hit
// area at the right edge of the cell.
QPixmap CellButtonPicture(bool pressed);

}  // namespace mdlInputPagesPick
