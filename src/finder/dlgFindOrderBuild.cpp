// The finder's receivables and payables lists (the settlement columns, the receipts and
// payments made from them) and the approval list of a project (decisions, settlement, the
// opinion templates). The rules are in FinderBuild; this file asks the user and shows.
#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QPushButton>

#include "billwindow/BillWidgets.h"
#include "finder/FinderBuild.h"
#include "finder/dlgFindOrder.h"
#include "common/Decimal.h"
#include "common/ErrorTrap.h"
#include "common/Vb.h"
#include "dialogs/dlgInput.h"
#include "dictionaries/dlgTypeSet.h"
#include "grid/mdlGridEx.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "records/BillLink.h"
#include "rights/mdlGroupFilter.h"
#include "rights/mdlRights.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"

void dlgFindOrder::BuildSetUp() {
  // The lambda reads mlngMsgID when the button is pressed. Passing its value at connection time
  // would fix it at 0, since the constructor runs before SetMsgID.
  if (QAction* build = mdlJxc::BillBarButtonByKey(tbrTop, QStringLiteral("Build")))
    connect(build, &QAction::triggered, this, [this] { ProcBuildOrder(mlngMsgID); });
  // Each load of the receivables or payables list recomputes what is unpaid and clears the
  // flags; the settlement columns are what the user types into there.
  connect(this, &dlgFindOrder::RightsListLoaded, this, [this](FlexGrid* grid) {
    // The unpaid amounts are computed before editing is opened. Lists that SettleKindOf does not
    // accept, such as repair, are not made editable here.
    UpdateWSFMoney(grid, mlngMsgID);
    mdlJxc::SettleKind kind;
    if (grid && mdlJxc::SettleKindOf(mlngMsgID, &kind)) grid->SetEditable(flexEDKbdMouse);
  });
  connect(grdPage, &FlexGrid::BeforeEdit, this, &dlgFindOrder::buildBeforeEdit);
  connect(grdPage, &FlexGrid::ValidateEdit, this, &dlgFindOrder::buildValidateEdit);
  connect(cmdAudid, &QPushButton::clicked, this, [this] { cmdAudid_Click(); });
  connect(cmdAuthTemp, &QPushButton::clicked, this, [this] { cmdAuthTemp_Click(); });
}

// The mdlJxc qualifier matters: without it the name would resolve to this method rather than the
// function that does the computing. A null grid is ignored.
void dlgFindOrder::UpdateWSFMoney(FlexGrid* grd, qint32 /*lType*/) {
  if (grd) mdlJxc::UpdateWSFMoney(*grd);
}

void dlgFindOrder::buildBeforeEdit(int /*row*/, int col, bool& cancel) {
  ErrorTrap(QStringLiteral("dlgFindOrder"), QStringLiteral("grdPage_BeforeEdit"), [&] {
    // Any column outside the settlement columns refuses the edit, so opening the grid for editing
    // does not expose the rest of the bill's figures.
    cancel = !mdlJxc::SettleColumnEditable(grdPage->ColKey(col));
  });
}

// ValidateSettleEdit judges the typed text, and its answer is applied here. A message and a
// refusal are independent, so a warning can accompany an accepted amount. An adjusted text is put
// back into the editor only if it differs from what was typed.
void dlgFindOrder::buildValidateEdit(int row, int col, bool& cancel) {
  ErrorTrap(QStringLiteral("dlgFindOrder"), QStringLiteral("grdPage_ValidateEdit"), [&] {
    const mdlJxc::SettleEdit e = mdlJxc::ValidateSettleEdit(*grdPage, row, grdPage->ColKey(col), grdPage->EditText());
    if (!e.message.isEmpty()) MsgBox(e.message, vbExclamation);
    cancel = e.cancel;
    if (!cancel && e.editText != grdPage->EditText()) grdPage->SetEditText(e.editText);
    if (e.refreshTotals) {
      // The totals count the amount being stored, which reaches the cell only after this event.
      if (!cancel) grdPage->SetTextMatrix(row, col, e.editText);
      mdlGridEx::AddGridTotalRow(grdPage, grdSum);
    }
  });
}

// Runs from the amounts in the grid to saved bills: check the list and the add right, group the
// amounts, ask for confirmation, save, then report. Nothing is saved before the user has confirmed
// the total.
void dlgFindOrder::ProcBuildOrder(qint32 lngMsgID) {
  mdlJxc::SettleKind kind;
  if (!mdlJxc::SettleKindOf(lngMsgID, &kind)) {
    // Repair and maintenance lists show bills that no receipt or payment settles.
    MsgBox(QStringLiteral("只有应收管理和应付管理能自动生成收付款单！"), vbExclamation);
    return;
  }
  // The receipts or payments made are bills of their kind: its add right is asked first.
  if (mdlRights::IsNotValidOperMsg(mdlSystem::GetOrderTypeMsgID(kind.orderType), PermOper::Add)) return;
  // The groups are read once, and the total shown and the bills built both come from them, so the
  // user confirms exactly the amounts that are saved.
  const QList<mdlJxc::SettleGroup> groups = mdlJxc::SettleGroupsOfGrid(*grdPage, kind);
  const QString total = Decimal::NumText(mdlJxc::SettleTotal(groups));
  if (MsgBox(QStringLiteral("本次") + kind.word + QStringLiteral("额为:") + total + QStringLiteral("是否确认") + kind.word +
                 QStringLiteral("？"),
             vbOKCancel | vbQuestion) != vbOK)
    return;
  if (groups.isEmpty()) {
    MsgBox(QStringLiteral("请设置需要") + kind.word +
               QStringLiteral("的内容，单击【收付款】列标志进行收付款操作,也可以在【本次收付款金额】直接输入") + kind.word +
               QStringLiteral(" 金额"),
           vbExclamation);
    return;
  }
  const mdlJxc::SettleResult result =
      mdlJxc::BuildSettleOrders(groups, kind, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
  const QString said = mdlJxc::SettleResultText(result, kind);
  // Nothing was saved, so the list is not reloaded and the amounts the user typed stay in place
  // for another try.
  if (result.saved.isEmpty()) {
    MsgBox(said, vbExclamation);
    return;
  }
  // If several bills were saved, only the last one is opened. The window is shown modally before
  // the reload below, so the list also picks up changes made in it.
  if (MsgBox(said + QStringLiteral("\r是否查看生成的") + kind.word + QStringLiteral("单"), vbYesNo | vbQuestion) == vbYes)
    buildOpenBill(result.saved.last(), kind.orderType);
  // The list shows the bills' new paid figures; the flags start cleared again.
  LoadRsOrderToGrid();
}

void dlgFindOrder::buildOpenBill(const QString& code, qint32 orderType) {
  // Existing bill windows are unloaded before a new one is made. The new window is owned by the
  // unique_ptr and destroyed on return, so it has to be shown modally; a modeless one would vanish
  // at once.
  mdlBillLink::UnloadBillWindows();
  std::unique_ptr<IBillWindow> window = mdlBillLink::NewBillWindow();
  if (!window) return;
  OrderRef ref;
  ref.Code = code;
  ref.OrderType = orderType;
  ref.OperType = 3;
  window->Init(&ref, orderType, 0, 0, QString());
  window->SetMsgID(mdlSystem::GetOrderTypeMsgID(orderType));
  if (QDialog* dlg = window->Dialog()) ShowModal(dlg);
}

// Asks for the right and a data row, takes the decision from the input dialog, stores it in the
// database, and then updates the same row on screen.
void dlgFindOrder::ProcAuthRows(FlexGrid* grd) {
  if (!grd || mdlRights::IsNotValidOperMsg(mlngMsgID, 5)) return;
  const int row = grd->Row();
  if (row < grd->FixedRows() || row >= grd->Rows()) {
    MsgBox(QStringLiteral("请选中要审核的内容！"));
    return;
  }
  // A missing column reads as empty text instead of raising an error, so an absent ID column ends
  // up as 0.
  auto cell = [&](const char* key) {
    const int c = grd->ColIndex(QString::fromLatin1(key));
    return c < 0 ? QString() : grd->TextMatrix(row, c);
  };
  const qint32 orderID = qint32(vb::Val(cell("OrderID")));
  const qint32 authID = qint32(vb::Val(cell("ID")));
  const QString table = cell("TableName");
  QString decision;
  // Kept apart from decision so that an empty choice that was accepted differs from a cancelled
  // dialog. It also stays false if an error interrupts the block, and then nothing is recorded.
  bool answered = false;
  ErrorTrap(QStringLiteral("dlgFindOrder"), QStringLiteral("ProcAuthRows"), [&] {
    dlgInput* dlg = dlgInput::Default();
    dlg->Init(16, QString());
    ShowModal(dlg);
    if (dlg->mRet != 1) return;
    decision = dlg->cmbEdit->currentText();
    answered = true;
    dlg->Unload();
  });
  if (!answered) return;
  // One date text serves both the database and the grid, so the two agree even if midnight passes
  // in between.
  const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
  QString why;
  if (!gSys.DB || !mdlJxc::RecordAuthDecision(*gSys.DB, table, orderID, authID, decision, gSys.UserName, today, &why)) {
    MsgBox(why, vbExclamation);
    return;
  }
  // Reached only after the decision was stored. Writing the three cells into the row number taken
  // at the start spares a reload and hits the right row even if the selection has moved.
  auto setCell = [&](const char* key, const QString& text) {
    const int c = grd->ColIndex(QString::fromLatin1(key));
    if (c >= 0) grd->SetTextMatrix(row, c, text);
  };
  setCell("AuthMan", gSys.UserName);
  setCell("AuthDate", today);
  setCell("AuthResult", decision);
}

// Judges the project by the rows shown in the grid, not by a new query. Decisions just written
// there by ProcAuthRows therefore count at once, but the approval list must be the one loaded for
// the chosen project.
void dlgFindOrder::cmdAudid_Click() {
  if (mdlRights::IsNotValidOperMsg(mlngMsgID, 5)) return;
  if (mstrProjName.isEmpty()) {
    MsgBox(QStringLiteral("还未选择项目，请先选择项目！"), vbExclamation);
    return;
  }
  QList<mdlJxc::AuthStep> steps;
  auto cell = [&](int r, const char* key) {
    const int c = grdPage->ColIndex(QString::fromLatin1(key));
    return c < 0 ? QString() : grdPage->TextMatrix(r, c);
  };
  // Heading rows are skipped, and the remaining rows go in as steps in grid order.
  for (int r = grdPage->FixedRows(); r < grdPage->Rows(); ++r)
    steps.append({cell(r, "OrderCaption"), cell(r, "NeedAuth"), cell(r, "AuthResult")});
  QString message;
  const mdlJxc::SettleCheck check = mdlJxc::CheckProjectSettle(steps, mstrGCType, &message);
  if (check != mdlJxc::SettleCheck::Ready) {
    MsgBox(message, vbExclamation);
    return;
  }
  if (MsgBox(QStringLiteral("是否要对项目【") + mstrProjName + QStringLiteral("】进行项目结算,单击是将结算！"), vbYesNo) != vbYes)
    return;
  QString why;
  // Success is silent; a message appears only when the settlement fails. The connection is tested
  // first, so it is never dereferenced when null.
  if (!gSys.DB || !mdlJxc::SettleProject(*gSys.DB, mstrHTCode, &why)) MsgBox(QStringLiteral("项目结算失败：") + why, vbExclamation);
}

void dlgFindOrder::cmdAuthTemp_Click() {
  auto* dlg = new dlgTypeSet(frmMain::Widget());
  // The dialog deletes itself on closing, so dlg must not be used after ShowModal. It gets the raw
  // database pointer, while gSys keeps its own hold on the connection.
  dlg->setAttribute(Qt::WA_DeleteOnClose);
  dlg->Init(QStringLiteral("308K"), gSys.DB.get(), QStringLiteral("Pub_TypeDetail"), false);
  ShowModal(dlg);
}
