#pragma once
// Form font sizes: the middle or large window font chosen in the options (gSet.SysFontSize)
// written into the controls of a window as it is loaded.
#include <QString>

class QObject;

namespace mdlReg {

// The point size of an option value: "MiddleSize" 11, "LargeSize" 13, anything else 0 (the
// designed sizes stay). The value is matched with its exact case.
int CtrlFontSize(const QString& strOption);

// Sets the chosen size on a window's labels, check boxes, option buttons, command buttons,
// frames and combo boxes, and on its grids, tree views, list views, tab containers and command
// bars; text boxes, toolbars and the window's own font are left as designed. Handed a single
// control, it sets that control by the same table.
void LoadCtrlFont(QObject* obj);

}  // namespace mdlReg
