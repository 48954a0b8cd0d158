// The goods picker: handing chosen goods lines to the caller, and the goods window's own
// receiving end for the components of a bill of materials.
#include <QTabWidget>

#include "common/ErrorTrap.h"
#include "goods/IGoodsReceiver.h"
#include "goods/frmGoods.h"
#include "goods/mdlMtl.h"
#include "grid/mdlGridEx.h"
#include "input/dlgInputEx.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "records/dlgCustomer.h"
#include "records/frmDocument.h"
#include "reports/frmReport.h"
#include "system/MainLink.h"

namespace {

// VB's "object doesn't support this property or method": a caller without the operation.
constexpr int kNoSuchMethod = 438;

// Never returns, so the value-returning base methods further down can end in this call without a
// return statement.
[[noreturn]] void PickMissing(const char* method) {
  RaiseError(kNoSuchMethod, QStringLiteral("对象不支持该属性或方法: ") + QLatin1String(method));
}

// The record input dialog: single goods fields and its goods rows page.
class InputDialogReceiver : public IGoodsReceiver {
 public:
  explicit InputDialogReceiver(dlgInputEx* d) : d_(d) {}
  void SetMtl(const clsMtlPtr& mtl) override {
    // The dialog takes the goods line by reference, so a null pointer is dropped here instead of
    // being dereferenced.
    if (mtl) d_->SetMtl(*mtl);
  }
  void InsertMtl(const clsMtlPtr& mtl) override { d_->InsertMtl(mtl, true); }
  FlexGrid* GoodsLineGrid() override { return d_->grdPage; }
  QString ReceiverName() const override { return QStringLiteral("dlgInputEx"); }

 private:
  dlgInputEx* d_;
};

// The record window: a picked goods line becomes a row of the current record's page.
class RecordWindowReceiver : public IGoodsReceiver {
 public:
  explicit RecordWindowReceiver(frmDocument* w) : w_(w) {}
  void InsertMtl(const clsMtlPtr& mtl) override { w_->InsertMtl(mtl.get()); }
  QString ReceiverName() const override { return QStringLiteral("frmDocument"); }

 private:
  frmDocument* w_;
};

// The statistics window: a picked goods line fills its goods conditions.
class ReportReceiver : public IGoodsReceiver {
 public:
  explicit ReportReceiver(frmReport* w) : w_(w) {}
  void SetMtl(const clsMtlPtr& mtl) override {
    if (mtl) w_->SetMtl(*mtl);
  }
  QString ReceiverName() const override { return QStringLiteral("frmReport"); }

 private:
  frmReport* w_;
};

}  // namespace

// These base versions refuse: an adapter overrides just the operations its window has, and a call
// to one it leaves out raises error 438 with the operation's name.
void IGoodsReceiver::SetMtl(const clsMtlPtr&) { PickMissing("SetMtl"); }
void IGoodsReceiver::InsertMtl(const clsMtlPtr&) { PickMissing("InsertMtl"); }
bool IGoodsReceiver::InsertMtlBom(const clsMtlPtr&) { PickMissing("InsertMtlBom"); }
void IGoodsReceiver::ReplaceMtl(const clsMtlPtr&) { PickMissing("ReplaceMtl"); }
FlexGrid* IGoodsReceiver::GoodsLineGrid() { PickMissing("grdPage"); }

// A caller that implements the interface itself is tried first and gets a deleter that does
// nothing, because the window is not owned by the pointer. The adapters are owned, but hold a bare
// window pointer, so the result must not outlive the caller. A null or unknown caller gives an
// empty pointer, which the callers below turn into an error.
std::shared_ptr<IGoodsReceiver> GoodsReceiverFor(QWidget* caller) {
  if (!caller) return {};
  if (auto* own = dynamic_cast<IGoodsReceiver*>(caller)) return std::shared_ptr<IGoodsReceiver>(own, [](IGoodsReceiver*) {});
  if (auto* d = qobject_cast<dlgInputEx*>(caller)) return std::make_shared<InputDialogReceiver>(d);
  if (auto* w = qobject_cast<frmDocument*>(caller)) return std::make_shared<RecordWindowReceiver>(w);
  if (auto* r = qobject_cast<frmReport*>(caller)) return std::make_shared<ReportReceiver>(r);
  // This dialog is served through the document it holds; without one the lookup falls through to
  // the empty result.
  if (auto* p = qobject_cast<dlgCustomer*>(caller))
    if (p->Doc()) return std::make_shared<RecordWindowReceiver>(p->Doc());
  return {};
}

FlexGrid* frmGoods::GoodsLineGrid() { return grdProp[2]; }

void frmGoods::ProcInsertMtl() {
  ErrorTrap(QStringLiteral("frmGoods"), QStringLiteral("ProcInsertMtl"), [&] {
    std::shared_ptr<IGoodsReceiver> to = GoodsReceiverFor(mfrmParent);
    if (!to) PickMissing("InsertMtl");
    // The receiver's name picks the route. InsertMtl of the goods window stores a new goods item
    // in the table, so a goods window as caller must get InsertMtlBom, which adds a component row
    // to its grid.
    const bool bom = to->ReceiverName() == QLatin1String("frmGoods");
    for (int i = 0; i < grdPage->SelectedRows(); ++i) {
      clsMtlPtr mtl = rowMtl(grdPage, grdPage->SelectedRow(i), true);
      if (bom)
        to->InsertMtlBom(mtl);
      else
        to->InsertMtl(mtl);
    }
    mdlGridEx::NumberGridRows(to->GoodsLineGrid());
  });
}

void frmGoods::ProcReplaceMtl() {
  ErrorTrap(QStringLiteral("frmGoods"), QStringLiteral("ProcReplaceMtl"), [&] {
    std::shared_ptr<IGoodsReceiver> to = GoodsReceiverFor(mfrmParent);
    if (!to) PickMissing("ReplaceMtl");
    // The receiver is resolved first, so a missing one is an error even with nothing selected.
    // With several rows selected, the first alone is used.
    if (grdPage->SelectedRows() < 1) return;
    clsMtlPtr mtl = mdlMtl::MtlOfRowData(grdPage->RowData(grdPage->SelectedRow(0)));
    if (!mtl) RaiseError(VbErr::ObjectNotSet, QStringLiteral("row holds no goods line"));
    to->ReplaceMtl(mtl);
  });
}

bool frmGoods::InsertMtlBom(const clsMtlPtr& cMtl) {
  bool result = false;
  ErrorTrap(QStringLiteral("frmGoods"), QStringLiteral("InsertMtlBom"), [&] {
    if (!cMtl) return;
    FlexGrid* g = grdProp[2];
    const int c = g->ColIndex(QStringLiteral("Code"));
    // A result below the fixed rows counts as not found: with 1 fixed row, 3 refuses the component
    // and -1 lets it through. Without a Code column the duplicate check is skipped.
    if (c > 0 && g->FindRow(cMtl->Code, g->FixedRows(), c, false) >= g->FixedRows()) {
      MsgBox(QStringLiteral("编码【") + cMtl->Code + QStringLiteral("】 已经存在！请重新选择!"), vbExclamation);
      return;
    }
    // An item cannot be its own component. Case is ignored, so "ab1" is refused under "AB1".
    if (mcMtl && mcMtl->Code.compare(cMtl->Code, Qt::CaseInsensitive) == 0) {
      MsgBox(QStringLiteral("编码【") + cMtl->Code + QStringLiteral("】 跟主编码相同，请重新选择!"), vbExclamation);
      return;
    }
    // The component is a line of its own: the picker keeps its object for its list row.
    clsMtlPtr line = cMtl->Clone();
    line->SetAmount(1);
    // InsertMtlResult sets this mark once its row is stored; this line has only been placed in the
    // grid.
    line->IsSaved = false;
    const int row = mdlGridEx::NewGridRow(g, true);
    mdlMtl::UpdateMtlToGrid(g, line, row, true);
    result = mdlMtl::UpdateMtlToGrid(g, line, row, false);
  });
  return result;
}

void frmGoods::ProcSelMtl(FlexGrid* grid) {
  clsMtlPtr line;
  // The line stays null when the current row is a fixed one or out of range.
  if (grid && grid->Row() >= grid->FixedRows() && grid->Row() < grid->Rows()) line = rowMtl(grid, grid->Row(), true);
  auto* picker = new frmGoods(frmMain::Widget());
  // show() returns at once and the picker outlives this call, so it lives on the heap and deletes
  // itself when closed.
  picker->setAttribute(Qt::WA_DeleteOnClose);
  picker->Init(1, this, line);
  picker->setModal(false);
  picker->show();
}
