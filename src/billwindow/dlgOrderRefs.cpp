// Reference commands (lines taken from other bills) and automatic batch numbers.
#include <QAction>
#include <QMenu>
#include <QToolBar>

#include "bills/OrderRefs.h"
#include "billwindow/dlgOrder.h"
#include "common/ErrorTrap.h"
#include "grid/mdlGridAuth.h"
#include "grid/mdlGridEx.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/WaitCursor.h"
#include "system/MainLink.h"

namespace {

// Passed with the method name to each ErrorTrap in this file.
const QString kRefsSource = QStringLiteral("dlgOrder");

// The key comes back in lower case, so the literals it is compared with must be lower case too. A
// null action gives an empty key, which matches no command.
QString refsKeyOf(const QAction* a) { return a ? a->property("Key").toString().toLower() : QString(); }

// A picker window over the main window, as the other windows it opens are.
void refsOverMain(QDialog* dlg) {
  // setParent hides a widget, so this has to run before the dialog is shown. Or-ing in Qt::Dialog
  // keeps it a window of its own; as a plain child it would be drawn inside the main window.
  QWidget* main = frmMain::Widget();
  if (main && dlg->parentWidget() != main) dlg->setParent(main, dlg->windowFlags() | Qt::Dialog);
}

}  // namespace

void dlgOrder::RefsSetUp() {
  // The mark lives on the toolbar itself. A second pass would connect everything twice, and each
  // click would then run its command twice.
  if (tbrRelOper->property("RefsConnected").toBool()) return;
  tbrRelOper->setProperty("RefsConnected", true);
  // A drop-down entry reaches the toolbar too while its menu is open: only the buttons are
  // taken from the toolbar, the entries from their menus.
  connect(tbrRelOper, &QToolBar::actionTriggered, this, [this](QAction* a) {
    if (a->parent() == tbrRelOper) tbrRelOper_ButtonClick(a);
  });
  // Only menus already attached to their buttons are connected here, so the toolbar has to be
  // built first.
  for (QAction* button : tbrRelOper->actions())
    if (QMenu* menu = button->menu())
      connect(menu, &QMenu::triggered, this, [this](QAction* item) { tbrRelOper_ButtonMenuClick(item); });
}

bool dlgOrder::IsExistRelOrder() const { return mdlJxc::IsRelOrderKind(model_->mlngOrderType); }

// relType goes in as the kind asked for and comes out as the kind CheckRelOrder settled on, even
// when the check then refuses to open the picker.
void dlgOrder::ProcRelOrder(qint32& relType) {
  mdlJxc::OrderModel& m = *model_;
  ErrorTrap(kRefsSource, QStringLiteral("ProcRelOrder"), [&] {
    if (!IsExistRelOrder()) {
      MsgBox(QStringLiteral("该类型单据无相关单据信息"), vbExclamation);
      return;
    }
    const QAction* rel = FindButton(tbrRelOper, QStringLiteral("relorder"));
    const mdlJxc::RelOrderCheck check =
        mdlJxc::CheckRelOrder(items_.get(), m.mlngOrderType, relType, rel ? rel->text() : QString());
    relType = check.relType;
    if (!check.open) {
      MsgBox(check.refusal, vbExclamation);
      // The focus moves only after the message is closed, to the field the check names, if it
      // names one.
      if (check.field) check.field->SetFocus();
      return;
    }
    const auto& make = mdlJxc::RelOrderPickerLinks().NewRelOrderPicker;
    // The picker is owned by this block and destroyed at its end, so everything done with it has
    // to happen before ShowModal returns. An unset factory ends the command quietly.
    std::unique_ptr<mdlJxc::IRelOrderPicker> picker = make ? make() : nullptr;
    if (!picker || !picker->Dialog()) return;
    picker->Init(check.vender, check.customer, m.mlngOrderType, m.mlRelGridType, static_cast<IRelOrderTarget*>(this));
    picker->SetRelOrderType(check.relType);
    refsOverMain(picker->Dialog());
    ShowModal(picker->Dialog());
  });
}

void dlgOrder::tbrRelOper_ButtonClick(QAction* button) {
  if (!button) return;
  mdlJxc::OrderModel& m = *model_;
  const QString key = refsKeyOf(button);
  ErrorTrap(kRefsSource, QStringLiteral("tbrRelOper_ButtonClick"), [&] {
    if (key == QLatin1String("relorder")) {
      // The button itself names no kind and passes 0; the menu entries pass a specific one.
      qint32 relType = 0;
      ProcRelOrder(relType);
    } else if (key == QLatin1String("auth")) {
      m.ProcAuth(2);
    } else if (key == QLatin1String("sizecols")) {
      // Set before the row is checked, so it stays 0 even when the command stops below.
      mdlJxc::gGCLInPutType = 0;
      const int row = grdPage_->Row();
      // With 1 fixed row and 5 rows in all, rows 1 to 4 pass; a heading row, or no current row,
      // ends the command.
      if (row < grdPage_->FixedRows() || row >= grdPage_->Rows()) return;
      const clsMtlPtr line = mdlMtl::MtlOfRowData(grdPage_->RowData(row));
      if (!line) return;
      mdlGridEx::GridUpdateSizeColList(line->SizeGroupID, grdPage_, false);
      mdlGridEx::GridUpdateSizeColList(line->SizeGroupID, grdSum_, true);
    } else if (key == QLatin1String("add") || key == QLatin1String("delete")) {
      // Adding is passed on as 2 and deleting as 4. Fee lines are tested first, and a bill that
      // takes neither kind of line ignores both buttons.
      const qint32 op = key == QLatin1String("add") ? 2 : 4;
      if (m.TakesFeeLines())
        m.ProcAddDelFee(op);
      else if (m.TakesGoodsLines())
        m.ProcAddDelMtl(op);
    } else if (key == QLatin1String("printnew")) {
      ProcPrintPreview(0, 0, 0, 1);
    } else if (key == QLatin1String("addlike")) {
      // The return of a consumption row belongs to the venue mode.
      if (venue_) venue_->ProcReturnXF();
    }
  });
}

void dlgOrder::tbrRelOper_ButtonMenuClick(QAction* item) {
  if (!item) return;
  const QString key = refsKeyOf(item);
  ErrorTrap(kRefsSource, QStringLiteral("tbrRelOper_ButtonMenuClick"), [&] {
    // -1 means no entry matched. It can't be 0, because 0 is a value ProcRelOrder accepts from the
    // button. For example, "relcgsq" sets 9 and goes on, while an unknown key leaves -1 and
    // nothing opens.
    qint32 relType = -1;
    if (key == QLatin1String("preorder")) {
      const auto& make = mdlJxc::RelOrderPickerLinks().NewOrderFinder;
      mdlJxc::IOrderFinder* finder = make ? make() : nullptr;
      if (!finder || !finder->Dialog()) return;
      finder->InitEx(this, model_->mlngOrderType);
      // A bill window opened modal (from a partner's bill page) blocks every window outside its
      // own family: the finder then belongs to it, or the user could not work in the finder.
      if (isModal()) finder->Dialog()->setParent(this, finder->Dialog()->windowFlags() | Qt::Dialog);
      else refsOverMain(finder->Dialog());
      // show() returns at once, so the finder outlives this call, unlike the modal picker in
      // ProcRelOrder, and is not deleted here. The parent is set first because setParent would
      // hide a visible window.
      finder->Dialog()->show();
      return;
    }
    if (key == QLatin1String("relcgjh")) relType = 4;
    else if (key == QLatin1String("relcgsq")) relType = 9;
    else if (key == QLatin1String("relxsdd")) relType = 2;
    else if (key == QLatin1String("relfksq")) relType = 101;
    if (relType >= 0) ProcRelOrder(relType);
  });
}

// The row count is the only sign of change: 6 rows before and 8 after renumber the grid, refresh
// the totals row and mark the bill changed, while 6 and 6 do nothing. Callers must therefore take
// the count before the model touches the grid.
void dlgOrder::refsLinesChanged(int rowsBefore) {
  if (grdPage_->Rows() == rowsBefore) return;
  mdlGridEx::NumberGridRows(grdPage_);
  mdlGridEx::AddGridTotalRow(grdPage_, grdSum_);
  model_->mbChanged = true;
}

bool dlgOrder::InsertRelOrderInfo(FlexGrid* grdSrc) {
  const int before = grdPage_->Rows();
  const bool done = model_->InsertRelOrderInfo(grdSrc);
  refsLinesChanged(before);
  return done;
}

// True means that lines went in or that the model refused them; false is left for the case where
// neither happened.
bool dlgOrder::InsertMtlByRelOrder(const QString& sCode, qint32 orderType, const QString& sCLCode, qint32 lID) {
  const int before = grdPage_->Rows();
  // Cleared before the call, or a refusal left from an earlier insert would turn this result into
  // true.
  model_->mbRelRefused = false;
  const bool done = model_->InsertMtlByRelOrder(sCode, orderType, sCLCode, lID);
  refsLinesChanged(before);
  return done || model_->mbRelRefused;
}

// Works as InsertMtlByRelOrder does, for fee lines: count, clear the refusal mark, insert,
// refresh, then report a refusal as true.
bool dlgOrder::InsertFeeBySQD(const QString& sCode, qint32 orderType) {
  const int before = grdPage_->Rows();
  model_->mbRelRefused = false;
  const bool done = model_->InsertFeeBySQD(sCode, orderType);
  refsLinesChanged(before);
  return done || model_->mbRelRefused;
}

void dlgOrder::ProcAutoPiHao() {
  // Declared outside the trap, so it lasts until the method returns, even when the numbering
  // fails.
  WaitCursor wait;
  ErrorTrap(kRefsSource, QStringLiteral("ProcAutoPiHao"), [&] { mdlJxc::AutoPiHao(*model_); });
}
