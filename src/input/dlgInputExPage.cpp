// Page totals and page rows of the record input dialog from picked records.
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "input/dlgInputEx.h"
#include "input/mdlInputPage.h"

namespace {

// The context is built anew for each call from the dialog's current grid, controls and types.
// CalcRow captures the dialog by reference, so the context must not outlive it.
mdlInputPage::PageContext InputPageOf(dlgInputEx& d) {
  mdlInputPage::PageContext ctx{d.grdPage, d.mCtrlItems, d.mlngGridType, d.mlngGridTypeC, d.mstrTableRel, {}};
  ctx.CalcRow = [&d](FlexGrid* grid, int row) { d.CalcEquipAmount(grid, row); };
  return ctx;
}

}  // namespace

void dlgInputEx::CalcPageTotals() { mdlInputPage::CalcPageTotals(InputPageOf(*this)); }

void dlgInputEx::AddPageRowByID(const QString& key, const QString& sText, qint32 lID) {
  Q_UNUSED(sText);
  ResumeNext([&] { mdlInputPage::AddPageRowByID(InputPageOf(*this), key, lID); });
}

void dlgInputEx::InsertSBFromRs(Recordset* rs, QVariant& amount) {
  double moved = vb::Val(vb::CStr(amount));
  ResumeNext([&] {
    // A false result leaves the caller's amount exactly as it was, type included; only a true one
    // replaces it with the number.
    if (mdlInputPage::InsertSBFromRs(InputPageOf(*this), rs, moved)) amount = moved;
  });
}
