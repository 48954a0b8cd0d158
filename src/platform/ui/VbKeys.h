#pragma once
// VB's keyboard codes for Qt key events: the KeyCode and Shift arguments of KeyDown/KeyUp.

#include <Qt>

namespace vbkeys {

// VB key code of a Qt key: letters as capitals 65-90, digits 48-57, F1 112 ..., the
// navigation and editing keys (vbKeyReturn 13, vbKeyLeft 37 ...), the punctuation keys by
// their Windows codes (186 ";" ...); a shifted symbol gives the code of the key it is typed
// on ("(" is 57, the "9" key). 0 for keys VB has no code for.
int VbKeyCode(int qtKey);

// VB's Shift argument: 1 Shift, 2 Ctrl, 4 Alt.
int VbShift(Qt::KeyboardModifiers m);

// VB's Button argument of the mouse events: 1 left, 2 right, 4 middle.
int VbButton(Qt::MouseButtons b);

}  // namespace vbkeys
