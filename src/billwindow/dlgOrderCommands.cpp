// The bill window's main commands (the tbrTop buttons), the confirm step that hands the bill
// back to its owner, the command state by how the window was opened, and the follow-up
// operations menu of the "Oper" button.
#include <QAction>
#include <QMenu>
#include <QToolBar>

#include "billwindow/dlgOrder.h"
#include "billwindow/BillWidgets.h"
#include "bills/mdlJxcFollow.h"
#include "common/ErrorTrap.h"
#include "common/VbErrors.h"
#include "design/dlgDBStyle.h"
#include "dictionaries/dlgTypeSet.h"
#include "bills/mdlJxcTables.h"
#include "platform/ui/ModalSeam.h"
#include "rights/mdlRights.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"
#include "system/mdlParm.h"

namespace mdlJxc {

qint32 gGCLInPutType = 1;

// Adds one menu entry for each table row whose kind equals orderType, so table order is menu
// order. Type 6, for instance, gets buildcklld and then buildscddtocgdd. A key such as FinishWork
// may repeat under different kinds, because one call uses a single kind. Within one kind it must
// be unique, since AddOperMenu raises an error on a key the menu already holds.
void InitOperMenu(IOrderView& view, qint32 orderType) {
  struct Item {
    qint32 kind;
    const char* key;
    const char* caption;
  };
  static const Item items[] = {
      {1, "buildcgrkd", "生成采购收货单"},   {2, "buildxsckd", "生成销售出库单"},  {6, "buildcklld", "生成领料出库单"},
      {6, "buildscddtocgdd", "生成采购订单"}, {31, "buildcgthd", "生成采购退货单"}, {41, "buildxsthd", "生成销售退货单"},
      {53, "SelYSD", "选择验收单"},          {4701, "FinishWork", "完工处理"},     {4701, "UnFinishWork", "反完工处理"},
      {4702, "SelJHD", "选择计划单"},        {4702, "BuildLLD", "生产领料单"},     {4702, "BuildTLD", "生成退料单"},
      {4702, "BuildYSD", "生成验收单"},      {4702, "FinishWork", "完工处理"},     {4702, "UnFinishWork", "反完工处理"},
      {4702, "CheckBom", "检查加工单"},      {4703, "SelYSD", "选择验收单"},       {4704, "SelJGD", "选择加工单"},
      {4704, "CheckBom", "检查验收单"}};
  // Only type 4701 starts from an emptied menu; for the other types the entries are added to
  // whatever the menu already holds.
  if (orderType == 4701) view.ClearOperMenu();
  bool any = false;
  for (const Item& it : items) {
    if (it.kind != orderType) continue;
    any = true;
    view.AddOperMenu(QString::fromLatin1(it.key), QString::fromUtf8(it.caption));
  }
  if (!any) {
    // The state is read, changed and written back so that the button's caption and enabled flag
    // survive the hiding.
    OrderButtonState s = view.Button(OrderToolbar::Top, QStringLiteral("Oper"));
    s.visible = false;
    view.SetButton(OrderToolbar::Top, QStringLiteral("Oper"), s);
  }
}

// Sets the button's visibility from the type range alone, 4701 to 4704 inclusive, replacing what
// InitOperMenu left. The enabling below applies to 4702 only.
void UpdateOperMenuState(IOrderView& view, qint32 orderType, qint32 flagFinish) {
  OrderButtonState s = view.Button(OrderToolbar::Top, QStringLiteral("Oper"));
  s.visible = orderType >= 4701 && orderType <= 4704;
  view.SetButton(OrderToolbar::Top, QStringLiteral("Oper"), s);
  if (orderType != 4702) return;
  // The finish flag splits the entries into two opposite sets: with flagFinish 1 these four are
  // disabled and UnFinishWork is enabled, with any other value the reverse. SelJHD and CheckBom
  // are not touched.
  for (const char* key : {"BuildLLD", "BuildTLD", "BuildYSD", "FinishWork"})
    view.SetOperMenuEnabled(QString::fromLatin1(key), flagFinish != 1);
  view.SetOperMenuEnabled(QStringLiteral("UnFinishWork"), flagFinish == 1);
}

// Works only on its arguments: st arrives holding the present state of the buttons, the rules
// overwrite parts of it in turn, and the result goes back to the caller to apply. The rules
// overlap, so their order matters and the last one to touch a field wins. With modal 1 and seeMode
// 1, OK is first made visible and then hidden.
OrderCommandState ComputeCommandState(const OrderCommandInputs& in, OrderCommandState st) {
  // The member pointer lets one helper write either the visible or the enabled flag. Indexing the
  // map creates an entry for a key the bar does not have; UpdateToolbarState skips those when it
  // applies the result.
  auto set = [&](std::initializer_list<const char*> keys, bool OrderButtonState::*field, bool value) {
    for (const char* k : keys) st.top[QString::fromLatin1(k)].*field = value;
  };
  using B = OrderButtonState;
  set({"Oper", "Delete", "Edit", "Excel", "PrintPreview"}, &B::enabled, in.billPresent);
  set({"Audit", "First", "Pre", "Next", "Last", "sep1", "sep2", "Save"}, &B::visible, in.billPresent);
  set({"Save", "Add", "Delete", "Audit", "Oper", "First", "Pre", "Next", "Last", "sep1", "sep2"}, &B::visible,
      in.modal != 1);
  set({"OK"}, &B::visible, in.modal == 1);
  if (in.seeMode == 1)
    set({"OK", "Save", "Add", "Delete", "First", "Pre", "Next", "Last", "sep1", "sep2"}, &B::visible, false);
  // This caption is more than a label: tbrTop_ButtonClick compares the button's text with it to
  // choose between operations 9 and 4. Change both places together.
  if (in.delState == 1) st.top[QStringLiteral("Delete")].caption = QStringLiteral("作废");
  set({"Audit", "Oper"}, &B::visible, !in.hotel);
  set({"Card"}, &B::visible, false);
  // The related-bills list of the finder lists goods lines of stock bills and orders.
  st.preOrderVisible = in.relatedLines && !in.hotel;
  // A visible JZ button overrides the modal rule: with modal 1 the second bar is hidden here, then
  // shown again by the next line if jzVisible is set.
  st.top1Visible = in.modal != 1;
  if (in.jzVisible) st.top1Visible = true;
  st.printWordVisible = false;
  return st;
}

}  // namespace mdlJxc

namespace {

const QString kCmdSource = QStringLiteral("dlgOrder");

// The command key lives in the action's "Key" property. A null action or one without the property
// gives an empty string, which matches no command.
QString ordKeyOf(const QAction* a) { return a ? a->property("Key").toString() : QString(); }

}  // namespace

QAction* dlgOrder::FindButton(QToolBar* bar, const QString& key) { return mdlJxc::BillBarButtonByKey(bar, key); }

QAction* dlgOrder::FindMenuItem(QToolBar* bar, const QString& buttonKey, const QString& itemKey) const {
  return mdlJxc::BillBarMenuItem(bar, buttonKey, itemKey);
}

// ---- IOrderView: the "Oper" menu --------------------------------------------------------------

void dlgOrder::ClearOperMenu() {
  QAction* oper = FindButton(tbrTop[0], QStringLiteral("Oper"));
  // Clearing also deletes the entries the menu owns, so no pointer to an old entry may be kept
  // across this call.
  if (oper && oper->menu()) oper->menu()->clear();
}

void dlgOrder::AddOperMenu(const QString& key, const QString& caption) {
  QAction* oper = FindButton(tbrTop[0], QStringLiteral("Oper"));
  if (!oper || !oper->menu()) return;
  // Keys must stay unique because entries are looked up and dispatched by key; a second one with
  // the same key could not be told apart.
  for (QAction* a : oper->menu()->actions())
    if (ordKeyOf(a) == key) RaiseError(35602, QStringLiteral("Key is not unique in collection: ") + key);
  QAction* item = oper->menu()->addAction(caption);
  item->setObjectName(key);
  // ordKeyOf reads this property, so a click on the entry and the duplicate check above both
  // depend on it.
  item->setProperty("Key", key);
}

void dlgOrder::SetOperMenuEnabled(const QString& key, bool enabled) {
  // A key that is not in the menu is ignored, so the state can be updated whether or not the
  // entries have been added.
  if (QAction* item = FindMenuItem(tbrTop[0], QStringLiteral("Oper"), key)) item->setEnabled(enabled);
}

QStringList dlgOrder::OperMenuKeys() const {
  QStringList keys;
  QAction* oper = FindButton(tbrTop[0], QStringLiteral("Oper"));
  if (oper && oper->menu())
    for (QAction* a : oper->menu()->actions()) keys << ordKeyOf(a);
  return keys;
}

// ---- Command state ------------------------------------------------------------------------------

void dlgOrder::UpdateToolbarState() {
  // Collects the inputs from the model and the bars, lets ComputeCommandState decide, then writes
  // the result to the buttons. No visibility rule for the top bar belongs here.
  mdlJxc::OrderModel& m = *model_;
  mdlJxc::OrderCommandInputs in;
  in.billPresent = m.mcOrder != nullptr;
  in.modal = m.mlngModal;
  in.seeMode = m.mlngSeeMode;
  in.hotel = m.mbHotelMode;
  in.delState = gParm.DelState;
  QAction* jz = FindButton(tbrTop[1], QStringLiteral("JZ"));
  // This is the action's own flag, which hiding the bar does not change, so a bar hidden by an
  // earlier call does not make JZ count as hidden.
  in.jzVisible = jz && jz->isVisible();
  const QString table = mdlJxc::GetOrderTable(m.mlngOrderType);
  in.relatedLines = table == QLatin1String("JXC_IOCK") || table == QLatin1String("JXC_Order");
  mdlJxc::OrderCommandState current;
  // Seeding with the present state means that a button no rule mentions is written back unchanged.
  for (QAction* a : tbrTop[0]->actions()) current.top[ordKeyOf(a)] = {a->isVisible(), a->isEnabled(), a->text()};
  const mdlJxc::OrderCommandState st = mdlJxc::ComputeCommandState(in, current);
  for (const auto& [key, state] : st.top) {
    QAction* a = FindButton(tbrTop[0], key);
    if (!a) continue;
    a->setVisible(state.visible);
    a->setEnabled(state.enabled);
    a->setText(state.caption);
  }
  tbrTop[1]->setVisible(st.top1Visible);
  if (QAction* w = FindMenuItem(tbrTop[2], QStringLiteral("PrintPreview"), QStringLiteral("PrintWord")))
    w->setVisible(st.printWordVisible);
  if (QAction* p = FindMenuItem(tbrRelOper, QStringLiteral("relorder"), QStringLiteral("preorder")))
    p->setVisible(st.preOrderVisible);
}

// ---- Commands -----------------------------------------------------------------------------------

void dlgOrder::tbrTop_ButtonClick(int index, QAction* button) {
  Q_UNUSED(index);
  if (!button) return;
  mdlJxc::OrderModel& m = *model_;
  const QString key = ordKeyOf(button);
  // The button stays disabled while its command runs, so a second click cannot start it again.
  const bool wasEnabled = button->isEnabled();
  button->setEnabled(false);
  // The command may destroy the button, for example along with its window; the guarded pointer
  // then turns null and the last line leaves it alone.
  const QPointer<QAction> guard(button);
  // A return inside a branch leaves only this lambda, so the re-enabling after it still runs when
  // a command is abandoned halfway.
  ErrorTrap(kCmdSource, QStringLiteral("tbrTop_ButtonClick"), [&] {
    if (key == QLatin1String("Add")) {
      m.ProcOrder(2, true);
    } else if (key == QLatin1String("Edit")) {
      m.ProcOrder(3, true);
    } else if (key == QLatin1String("Delete")) {
      // The caption, set by ComputeCommandState, decides the operation: 9 when it reads 作废,
      // otherwise 4.
      m.ProcOrder(button->text() == QStringLiteral("作废") ? 9 : 4, true);
    } else if (key == QLatin1String("First")) {
      m.FindOrder(0);
    } else if (key == QLatin1String("Pre")) {
      m.FindOrder(1);
    } else if (key == QLatin1String("Next")) {
      m.FindOrder(2);
    } else if (key == QLatin1String("Last")) {
      m.FindOrder(3);
    } else if (key == QLatin1String("Save")) {
      // The result becomes 1 only after a successful save; SaveAdd below leaves mRet as it is.
      if (m.ProcSaveOrder(false)) m.mRet = 1;
    } else if (key == QLatin1String("SaveAdd")) {
      m.ProcSaveOrder(true);
    } else if (key == QLatin1String("OK")) {
      RefreshOwnerList();
    } else if (key == QLatin1String("JZ")) {
      // Must be set before the call, which saves the bill and closes the window.
      m.mlngRelOper = 1;
      RefreshOwnerList();
    } else if (key == QLatin1String("PrintPreview")) {
      const bool unaudited = m.mcOrder && m.mcOrder->CheckFlag == 0;
      // Saves pending changes without asking, and a failed save cancels the preview. A changed
      // bill with CheckFlag 1 is saved first in hotel mode only; otherwise it goes to the preview
      // with its changes unsaved.
      if ((unaudited && m.mbChanged) || (m.mbChanged && m.mbHotelMode))
        if (!m.ProcSaveOrder(false)) return;
      mlPrintDirect = chkPriintDirect->isChecked() ? 1 : 0;
      mlPrintMergeCode = chkMergeCode->isChecked() ? 1 : 0;
      ProcPrintPreview(0, mlPrintDirect, mlPrintMergeCode, 0);
    } else if (key == QLatin1String("Export") || key == QLatin1String("Excel")) {
      const bool unaudited = m.mcOrder && m.mcOrder->CheckFlag == 0;
      // Unlike the preview, this asks before saving and takes no account of hotel mode. Declining,
      // or a failed save, ends the command with nothing exported.
      if (unaudited && m.mbChanged) {
        if (MsgBox(QStringLiteral("单据已经改变，需先保存修改才能打印，是否保存当前单据?"), vbYesNo | vbQuestion) != vbYes)
          return;
        if (!m.ProcSaveOrder(false)) return;
      }
      ProcPrintPreview(2, 0, 0, 0);
    } else if (key == QLatin1String("Audit")) {
      // The direction comes from the button's text: 1 while it equals gAuditWord.Audit, 0 for any
      // other caption.
      m.ProcAudit(button->text() == gAuditWord.Audit ? 1 : 0);
    } else if (key == QLatin1String("Auth")) {
      // The approval step refreshes the list the bill was opened from.
      if (!m.mfrmParent) m.SetParentForm(ownerWindow());
      m.SaveAuthInfo();
    } else if (key == QLatin1String("Oper")) {
      // The button itself only opens its menu: executing and reversing are menu entries, so a
      // click on the caption changes nothing.
    } else if (key == QLatin1String("Set")) {
      // All three checks must pass; failing a single one shows the message and stops.
      if (mdlRights::IsNotValidOper(1246, 1) || mdlRights::IsNotValidOper(1249, 1) ||
          mdlRights::IsNotValidOper(1073, 1)) {
        MsgBox(QStringLiteral("用户") + gSys.UserName +
                   QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限！\r\r您也可以 单击 【文件】再选择【用户设置】"
                                  "或者【操作员管理】进行操作授权！"),
               vbExclamation);
        return;
      }
      // Shown without blocking, so it is created on the heap and deletes itself on closing. Its
      // parent is the main window, so it can outlive this bill window.
      auto* dlg = new dlgTypeSet(frmMain::Widget());
      dlg->setAttribute(Qt::WA_DeleteOnClose);
      dlg->Init(QString(), gSys.DB.get(), QStringLiteral("Pub_TypeDetail"), true);
      dlg->show();
    } else if (key == QLatin1String("Design")) {
      dlgDBStyle designer(this);
      if (m.mbHotelMode)
        designer.Init(m.mlngOrderType, gSoftID, QStringLiteral("OrderDftRpt"));
      else
        designer.Init(m.mlngID, m.mlngBusinessType, QStringLiteral("OrderDftRpt"));
      ShowModal(&designer);
      if (designer.mRet == 1) {
        // Runs only when the designer reports 1. The model is initialised again with its own
        // current values, the table names are filled in if that left them empty, and only then are
        // the controls rebuilt and loaded.
        m.InitOrderInfo(m.mlngID, m.mlngOrderType, m.mlGridType, m.mlGridTypeC, m.mstrCaption, m.mlngBusinessType,
                        m.mlngOutType, m.mstrPreCode, m.mlRelGridType, m.mstrParentPath, m.mstrRptFileName);
        if (m.mstrTable.isEmpty()) m.mstrTable = mdlJxc::GetOrderTable(m.mlngOrderType);
        if (m.mstrTableProp.isEmpty()) m.mstrTableProp = mdlJxc::GetOrderDetailTable(m.mlngOrderType);
        m.InitDynamicControl();
        m.LoadControls();
      }
    } else if (key == QLatin1String("Exit")) {
      close();
    }
  });
  // A button that was already disabled on entry is not enabled here.
  if (guard && wasEnabled) guard->setEnabled(true);
}

void dlgOrder::tbrTop_ButtonMenuClick(QAction* item) {
  if (item) MenusButtonMenuClick(ordKeyOf(item));
}

// Looks for the owner in three places, nearest first: the parent already set on the model, the
// chain of parent widgets, then everything inside the parent's top window. The result can be null,
// and RefreshOwnerList then skips the list update.
IBillOwner* dlgOrder::ownerWindow() const {
  if (model_->mfrmParent) return model_->mfrmParent;
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* owner = dynamic_cast<IBillOwner*>(w)) return owner;
  // A record window opens the bill over its own top window, which holds the record window as
  // a child: the one list inside that window is the one the bill came from.
  QWidget* top = parentWidget() ? parentWidget()->window() : nullptr;
  if (!top) return nullptr;
  IBillOwner* found = nullptr;
  for (QWidget* w : top->findChildren<QWidget*>()) {
    // The search can come across this window and its own child widgets, and none of those can be
    // the list it was opened from.
    if (w == this || isAncestorOf(w)) continue;
    if (auto* owner = dynamic_cast<IBillOwner*>(w)) {
      if (found && found != owner) return nullptr;  // more than one: none is sure to be the one
      found = owner;
    }
  }
  return found;
}

void dlgOrder::RefreshOwnerList() {
  mdlJxc::OrderModel& m = *model_;
  if (m.mbHotelMode) {
    // In hotel mode the venue unit takes over the whole step, so the saving and closing below are
    // not reached.
    if (venue_) venue_->RefreshOwnerList();
    return;
  }
  // The save turns a new bill into a stored one: the owner's list needs to know it was added.
  // So does a stored bill saved under a free number, a copy beside the bill it was opened as.
  const qint32 operType = m.mlngOperType;
  // A failed save leaves the window open with mRet unchanged, so the user can correct the bill and
  // try again.
  if (!m.ProcSaveOrder(false)) return;
  if (IBillOwner* owner = ownerWindow(); owner && m.mcOrder) {
    // A bill stored as a copy is reported as an addition whatever it was opened as: opened with
    // type 3 and mbSaveAdded set, the owner receives 2.
    const qint32 mode = m.mbSaveAdded ? 2 : operType;
    OrderRef ref;
    ref.Code = m.mcOrder->Code;
    ref.OrderType = m.mcOrder->OrderType();
    ref.OperType = mode;
    ErrorTrap(kCmdSource, QStringLiteral("RefreshOwnerList"), [&] { owner->LoadOrderToGridByRow(ref, mode); });
  }
  // Set before done(), because a modal caller resumes after that and reads the outcome.
  m.mRet = 1;
  // Hidden, not closed: a modal caller continues and reads the outcome, then unloads it
  // without a close, so what a close keeps is kept here.
  ErrorTrap(kCmdSource, QStringLiteral("RefreshOwnerList"), [&] { saveWindowState(); });
  done(QDialog::Accepted);
}

// The pop-up bar and the keys raise the same commands as the context menus.
void dlgOrder::runCommand(int cmdId) { CmdBarsExecute(cmdId); }
