// The record window's list grid: editing rules, write-back, double click, keys, drag start.
#include "records/frmDocument.h"

void frmDocument::grdPage_BeforeEdit(int /*row*/, int /*col*/, bool& cancel) { cancel = true; }
void frmDocument::grdPage_AfterEdit(int /*row*/, int /*col*/) {}
void frmDocument::grdPage_ComboCloseUp(int /*row*/, int /*col*/, bool& finishEdit) {
  finishEdit = true;
}
void frmDocument::grdPage_AfterUserResize(int /*row*/, int /*col*/) {}
void frmDocument::grdPage_DblClick() {}
void frmDocument::grdPage_KeyDown(int& /*keyCode*/, int /*shift*/) {}
void frmDocument::grdPage_KeyUp(int& /*keyCode*/, int /*shift*/) {}
void frmDocument::grdPage_OLEStartDrag() {}
