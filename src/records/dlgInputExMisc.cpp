// Page date editor, remark paste guard and panel scrolling of the record input dialog.
#include "records/dlgInputEx.h"

void dlgInputEx::dtPick_Change() {}

void dlgInputEx::dtPick_KeyDown(int KeyCode, int Shift) {
  Q_UNUSED(KeyCode);
  Q_UNUSED(Shift);
}

void dlgInputEx::dtPick_LostFocus() {}

// KeyCode comes by reference and is left unchanged, so the caller still holds the key it passed
// in.
void dlgInputEx::txtRemark_KeyDown(int Index, int& KeyCode, int Shift) {
  Q_UNUSED(Index);
  Q_UNUSED(KeyCode);
  Q_UNUSED(Shift);
}

// KeyAscii is a reference too; it keeps the caller's value.
void dlgInputEx::txtRemark_KeyPress(int Index, int& KeyAscii) {
  Q_UNUSED(Index);
  Q_UNUSED(KeyAscii);
}

void dlgInputEx::txtRemark_MouseDown(int Index, int Button, int Shift, int X, int Y) {
  Q_UNUSED(Index);
  Q_UNUSED(Button);
  Q_UNUSED(Shift);
  Q_UNUSED(X);
  Q_UNUSED(Y);
}

void dlgInputEx::mnuEditCopy_Click() {}

void dlgInputEx::VScrollFrame_Change() {}
