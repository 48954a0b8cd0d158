// The bill's totals on screen and the totals row, fee and voucher lines with their pickers,
// the discount tools and the detail grid under the lines.
#include "billwindow/dlgOrder.h"

#include <QDialog>

#include "bills/OrderModel.h"
#include "bills/OrderTotals.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "common/VbErrors.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "system/SysGlobals.h"
#include "system/mdlObjectPick.h"

namespace {

const QString kToolsSource = QStringLiteral("dlgOrder");

// A sum grid under its grid: sideways scrolling of the sum grid moves the grid with it, and the
// grid scrolled sideways (by its own bar, or to show a cell right of the view) takes the sum
// grid along, so that the totals stay under their columns.
void followScroll(FlexGrid* sum, FlexGrid* grid) {
  QObject::connect(sum, &FlexGrid::AfterScroll, grid, [sum, grid](int, int, int, int) {
    if (grid->LeftCol() != sum->LeftCol()) grid->SetLeftCol(sum->LeftCol());
  });
  QObject::connect(grid, &FlexGrid::AfterScroll, sum, [sum, grid](int, int, int, int) {
    if (sum->LeftCol() != grid->LeftCol()) sum->SetLeftCol(grid->LeftCol());
  });
}

}  // namespace

void dlgOrder::ToolsSetUp() {
  followScroll(grdSum_, grdPage_);
  if (grdDetailSum) followScroll(grdDetailSum, grdDetail_);
  // Closing a cell's drop-down list commits the choice at once.
  connect(grdPage_, &FlexGrid::ComboCloseUp, this, [](int, int, bool& finishEdit) { finishEdit = true; });
  if (grdDetail_ && grdDetailSum) {
    connect(grdDetail_, &FlexGrid::AfterUserResize, this, [this](int, int col) {
      if (col > 0 && col < grdDetailSum->Cols()) grdDetailSum->SetColWidth(col, grdDetail_->ColWidth(col));
    });
  }
  // A code row's quantity counts as the number typed; its goods line takes the codes' sum.
  connect(grdDetail_, &FlexGrid::ValidateEdit, this, [this](int row, int col, bool&) {
    if (grdDetail_->ColKey(col) != u"Amount") return;
    grdDetail_->SetTextMatrix(row, col, vb::CStr(QVariant(mdlJxc::TypedNumber(grdDetail_->EditText()))));
    const int code = grdDetail_->ColIndex(QStringLiteral("CLCode"));
    if (code >= 0) model_->UpdateMtlAmountByDetail(grdDetail_->TextMatrix(row, code));
  });
}

// The model writes the header fields and the totals row itself.
void dlgOrder::ShowOrderTotals() {}

void dlgOrder::ToolsCellButtonClick(int row, int col) {
  if (model_->mstrTable.isEmpty()) return;
  ErrorTrap(kToolsSource, QStringLiteral("grdPage_ValidateEdit"), [&] {
    const QString key = grdPage_->ColKey(col).toLower();
    const bool subject = key == u"subcode" || key == u"subname";
    if (!subject && key != u"certmemo") return;
    std::unique_ptr<IDictPicker> picker = mdlDoc::NewDictPicker();
    if (!picker) return;
    if (subject) {
      picker->Init(QStringLiteral("191K"), gSys.DB.get(), QStringLiteral("CW_SubjectNew"), false);
      picker->SetGridShowTree(1);
    } else {
      picker->Init(QStringLiteral("193K"), gSys.DB.get(), QStringLiteral("Pub_TypeDetail"), false);
    }
    picker->SetParentInfo(this, nullptr);
    ShowModal(picker->Dialog());
    if (picker->ModalResult() != 1) return;
    if (subject) {
      // "code|name": the name keeps any further bars.
      QString node;
      if (!picker->SelectedTreeText(&node)) return;
      const int bar = node.indexOf(u'|');
      if (bar < 0) RaiseError(VbErr::InvalidProcedureCall, QStringLiteral("no subject in ") + node);
      grdPage_->SetTextMatrix(row, grdPage_->ColIndex(QStringLiteral("SubCode")), node.left(bar));
      grdPage_->SetTextMatrix(row, grdPage_->ColIndex(QStringLiteral("SubName")), node.mid(bar + 1));
    } else {
      grdPage_->SetTextMatrix(row, grdPage_->ColIndex(QStringLiteral("CertMemo")), picker->CurrentName());
    }
  });
}
