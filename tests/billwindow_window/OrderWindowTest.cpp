// The bill window: the command state by how it was opened, the follow-up menu of "Oper", the
// commands of the main toolbar, the close with its save prompt, the code counter and the
// options kept per kind.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolBar>

#include "platform/ui/FlexGrid.h"
#include "system/SysSetting.h"
#include "goods/mdlMtl.h"
#include "billwindow/dlgOrder.h"
#include "dialogs/dlgInput.h"
#include "bills_model/OrderModelFixture.h"
#include "billwindow_window/OrderWindowFixture.h"
#include "common/Vb.h"
#include "system/mdlParm.h"
#include "system/mdlReg.h"

namespace {

using mdlJxc::ComputeCommandState;
using mdlJxc::OrderCommandInputs;
using mdlJxc::OrderCommandState;

// Which of the main buttons show once a bill is present, by how the window was opened.
TEST(OrderCommandStateTest, ButtonsFollowModalViewAndVenue) {
  struct Case {
    qint32 modal, seeMode;
    bool hotel, jz;
    bool edit, auditOper, ok, top1;
  } cases[] = {
      {0, 0, false, false, true, true, false, true},   // not modal, normal
      {0, 2, false, false, true, true, false, true},   // not modal, find mode as normal
      {1, 0, false, false, false, true, true, false},  // modal
      {1, 2, false, false, false, true, true, false},  // modal, find mode
      {0, 1, false, false, false, true, false, true},  // not modal, view mode
      {1, 1, false, false, false, true, false, false}, // modal, view mode: left by Exit only
      {1, 0, true, true, false, false, true, true},    // venue: no audit or execute; checkout keeps tbrTop(1)
      {0, 0, true, false, true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "modal " << c.modal << " see " << c.seeMode << " hotel " << c.hotel);
    OrderCommandInputs in;
    in.billPresent = true;
    in.modal = c.modal;
    in.seeMode = c.seeMode;
    in.hotel = c.hotel;
    in.jzVisible = c.jz;
    const OrderCommandState st = ComputeCommandState(in, {});
    for (const char* k : {"Add", "Delete", "Save", "First", "Pre", "Next", "Last", "sep1", "sep2"})
      EXPECT_EQ(st.top.at(QString::fromLatin1(k)).visible, c.edit) << k;
    EXPECT_EQ(st.top.at("Audit").visible, c.auditOper);
    EXPECT_EQ(st.top.at("Oper").visible, c.auditOper);
    EXPECT_EQ(st.top.at("OK").visible, c.ok);
    EXPECT_EQ(st.top1Visible, c.top1);
    EXPECT_FALSE(st.top.at("Card").visible);
    EXPECT_FALSE(st.preOrderVisible);
    EXPECT_FALSE(st.printWordVisible);
    // Kinds whose earlier bills have goods lines offer the related-bills list, outside the venue.
    in.relatedLines = true;
    EXPECT_EQ(ComputeCommandState(in, {}).preOrderVisible, !c.hotel);
  }
}

TEST(OrderCommandStateTest, NoBillDisablesItsCommandsAndDelStateVoids) {
  OrderCommandInputs in;
  in.delState = 1;
  const OrderCommandState st = ComputeCommandState(in, {});
  for (const char* k : {"Oper", "Delete", "Edit", "Excel", "PrintPreview"})
    EXPECT_FALSE(st.top.at(QString::fromLatin1(k)).enabled) << k;
  // The modal rule comes after the bill rule and decides.
  EXPECT_TRUE(st.top.at("Save").visible);
  EXPECT_EQ(st.top.at("Delete").caption, QStringLiteral("作废"));
  in.delState = 0;
  OrderCommandState before;
  before.top["Delete"].caption = QStringLiteral("删除");
  EXPECT_EQ(ComputeCommandState(in, before).top.at("Delete").caption, QStringLiteral("删除"));
}

TEST(OrderOperMenuTest, EntriesByKindAndFinishFlag) {
  struct Case {
    qint32 kind;
    QStringList keys;
    bool visibleAfterInit;
  } cases[] = {
      {1, {"buildcgrkd"}, true},
      {6, {"buildcklld", "buildscddtocgdd"}, true},
      {33, {}, false},
      {101, {}, false},
      {4702, {"SelJHD", "BuildLLD", "BuildTLD", "BuildYSD", "FinishWork", "UnFinishWork", "CheckBom"}, true},
      {4704, {"SelJGD", "CheckBom"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    FakeOrderView view;
    mdlJxc::InitOperMenu(view, c.kind);
    EXPECT_EQ(view.OperMenuKeys(), c.keys);
    EXPECT_EQ(view.Button(mdlJxc::OrderToolbar::Top, "Oper").visible, c.visibleAfterInit);
    mdlJxc::UpdateOperMenuState(view, c.kind, 0);
    // Shown only for the production kinds; the entries stay.
    EXPECT_EQ(view.Button(mdlJxc::OrderToolbar::Top, "Oper").visible, c.kind >= 4701 && c.kind <= 4704);
    EXPECT_EQ(view.OperMenuKeys(), c.keys);
  }
  FakeOrderView view;
  mdlJxc::InitOperMenu(view, 4701);
  mdlJxc::InitOperMenu(view, 4701);
  EXPECT_EQ(view.OperMenuKeys(), (QStringList{"FinishWork", "UnFinishWork"}));

  FakeOrderView finished;
  mdlJxc::InitOperMenu(finished, 4702);
  mdlJxc::UpdateOperMenuState(finished, 4702, 1);
  for (const char* k : {"BuildLLD", "BuildTLD", "BuildYSD", "FinishWork"}) EXPECT_FALSE(finished.OperMenuEnabled(k)) << k;
  EXPECT_TRUE(finished.OperMenuEnabled("UnFinishWork"));
  EXPECT_TRUE(finished.OperMenuEnabled("SelJHD"));
  mdlJxc::UpdateOperMenuState(finished, 4702, 0);
  EXPECT_TRUE(finished.OperMenuEnabled("FinishWork"));
  EXPECT_FALSE(finished.OperMenuEnabled("UnFinishWork"));
}

class OrderWindowTest : public OrderWindowFixture {
 protected:
  OrderWindowTest() : OrderWindowFixture(QStringLiteral("qx_window")) {}
  QAction* button(const char* key, int bar = 0) { return dlgOrder::FindButton(win->tbrTop[size_t(bar)], key); }
  void click(const char* key, int bar = 0) {
    QAction* a = button(key, bar);
    ASSERT_NE(a, nullptr) << key;
    win->tbrTop_ButtonClick(bar, a);
  }
  qint32 counter(qint32 kind) {
    return vb::CLng(testdb::Scalar(db(), QStringLiteral("Select OrderNumber From TP_OrderCode Where OrderType=") +
                                             QString::number(kind)));
  }
  void setCounter(qint32 kind, qint32 n) {
    testdb::Exec(db(), QStringLiteral("Delete From TP_OrderCode Where OrderType=") + QString::number(kind));
    testdb::Exec(db(), QStringLiteral("Insert Into TP_OrderCode (ID, OrderType, OrderNumber) Values (%1, %1, %2)")
                           .arg(kind)
                           .arg(n));
  }
};

TEST_P(OrderWindowTest, ShowsTheStoredBillWithItsKindAndButtons) {
  storeBill(31, "RK1");
  dlgOrder& w = openWindow(31, "RK1");
  EXPECT_EQ(w.txtCode->text(), "RK1");
  EXPECT_EQ(w.lblOrderName->text(), QStringLiteral("采购收货单"));
  EXPECT_EQ(w.windowTitle(), QStringLiteral("采购收货单"));
  EXPECT_FALSE(w.Model().mbChanged);
  EXPECT_EQ(w.mlGridTypeD, 90);
  EXPECT_TRUE(button("Save")->isVisible());
  EXPECT_FALSE(button("OK")->isVisible());
  EXPECT_FALSE(button("Card")->isVisible());
  // Oper is shown again by the command state, with the kind's follow-up entry.
  EXPECT_TRUE(button("Oper")->isVisible());
  EXPECT_TRUE(w.OperMenuKeys().contains("buildcgthd"));
  EXPECT_TRUE(errors.empty());
}

TEST_P(OrderWindowTest, InsertAddsALineAndTheDownArrowOnlyOnTheLastLineWhenAsked) {
  dlgOrder& w = openWindow(31);
  FlexGrid* grid = w.grdPage();
  const int fixed = grid->FixedRows();
  const qint32 keyDownAppend = gSet.KeyDownAppend;
  gSet.KeyDownAppend = 0;
  w.grdPage_KeyDownEx(grid, 45, 0);  // Insert
  ASSERT_EQ(grid->Rows(), fixed + 1);
  EXPECT_TRUE(mdlMtl::MtlOfRowData(grid->RowData(fixed))) << "the new row holds a goods line";
  grid->SetRow(fixed);
  w.grdPage_KeyDownEx(grid, 40, 0);  // down on the last line, option off
  EXPECT_EQ(grid->Rows(), fixed + 1);
  gSet.KeyDownAppend = 1;
  w.grdPage_KeyDownEx(grid, 40, 0);
  EXPECT_EQ(grid->Rows(), fixed + 2);
  grid->SetRow(fixed);
  w.grdPage_KeyDownEx(grid, 40, 0);  // not the last line: only the cursor moves
  EXPECT_EQ(grid->Rows(), fixed + 2);
  w.grdPage_KeyDownEx(grid, 13, 0);  // any other key adds nothing
  EXPECT_EQ(grid->Rows(), fixed + 2);
  gSet.KeyDownAppend = keyDownAppend;
  EXPECT_TRUE(errors.empty());
}

TEST_P(OrderWindowTest, ModalViewAndFindModes) {
  storeBill(31, "RK1");
  {
    dlgOrder& w = openWindow(31, "RK1", 1);
    EXPECT_TRUE(button("OK")->isVisible());
    EXPECT_FALSE(button("Save")->isVisible());
    EXPECT_FALSE(button("Add")->isVisible());
    EXPECT_TRUE(button("Audit")->isVisible());
    EXPECT_FALSE(w.tbrTop[1]->isVisibleTo(&w));
  }
  {
    dlgOrder& w = openWindow(31, "RK1", 1, 1);
    EXPECT_FALSE(button("OK")->isVisible());
    EXPECT_FALSE(button("Save")->isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("采购收货单[查看模式]"));
  }
  {
    dlgOrder& w = openWindow(31, "RK1", 0, 2);
    EXPECT_TRUE(button("Save")->isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("采购收货单[查找模式]"));
  }
}

TEST_P(OrderWindowTest, DelStateVoidsInsteadOfDeleting) {
  gParm.DelState = 1;
  storeBill(31, "RK1");
  openWindow(31, "RK1");
  EXPECT_EQ(button("Delete")->text(), QStringLiteral("作废"));
  gParm.DelState = 0;
}

// A click on "操作" itself only opens its menu; it used to reverse the execution of the bill.
TEST_P(OrderWindowTest, OperButtonItselfChangesNothing) {
  storeBill(31, "RK1");
  testdb::Exec(db(), "Update JXC_IOCK Set FlagE=1 Where Code='RK1'");
  dlgOrder& w = openWindow(31, "RK1");
  ASSERT_EQ(w.Model().mcOrder->FlagE, 1);
  click("Oper");
  EXPECT_EQ(w.Model().mcOrder->FlagE, 1);
  EXPECT_EQ(vb::CLng(testdb::Scalar(db(), "Select FlagE From JXC_IOCK Where Code='RK1'")), 1);
  EXPECT_TRUE(modal.shown().empty());
  EXPECT_TRUE(told.isEmpty());
  EXPECT_TRUE(button("Oper")->isEnabled());
}

TEST_P(OrderWindowTest, UndoAndCancelDoNothingAndTheButtonComesBack) {
  storeBill(31, "RK1");
  openWindow(31, "RK1");
  click("Cancel");
  EXPECT_TRUE(button("Cancel")->isEnabled());
  EXPECT_TRUE(modal.shown().empty());
}

TEST_P(OrderWindowTest, ClosePromptsOnlyForAChangedBillInNormalMode) {
  storeBill(31, "RK1");
  struct Case {
    qint32 seeMode;
    bool changed;
    int answer;  // 0: no question expected
    bool cancelled;
  } cases[] = {
      {0, false, 0, false},
      {2, true, 0, false},
      {1, true, 0, false},
      {0, true, vbNo, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "see " << c.seeMode << " changed " << c.changed);
    dlgOrder& w = openWindow(31, "RK1", 0, c.seeMode);
    w.Model().mbChanged = c.changed;
    const size_t before = modal.shown().size();
    if (c.answer) modal.answer(QStringLiteral("单据已经改变，是否保存当前单据?"), c.answer);
    EXPECT_EQ(w.Form_Unload(), c.cancelled);
    EXPECT_EQ(modal.shown().size() - before, c.answer ? 1u : 0u);
  }
}

TEST_P(OrderWindowTest, ClosingWithoutAStoredNewBillGivesItsNumberBack) {
  storeBill(31, "RK1");
  setCounter(31, 5);
  // A stored bill keeps its number: closing it gave it back and the next bill took it again.
  openWindow(31, "RK1").Form_Unload();
  EXPECT_EQ(counter(31), 5);
  // A new bill closed unsaved gives its number back.
  dlgOrder& w = openWindow(31);
  ASSERT_EQ(w.Model().mlngOperType, 2);
  const qint32 now = counter(31);
  w.Model().mbChanged = false;
  w.Form_Unload();
  EXPECT_EQ(counter(31), now > 0 ? now - 1 : 0);
}

TEST_P(OrderWindowTest, OptionsAreKeptPerKind) {
  storeBill(31, "RK1");
  dlgOrder& w = openWindow(31, "RK1");
  EXPECT_EQ(w.OptionKey("ShowTMInput"), "dlgOrderShowTMInput31");
  EXPECT_FALSE(w.chkPriintDirect->isChecked());
  EXPECT_TRUE(w.chkShowCode->isChecked());
  w.chkPriintDirect->setChecked(true);
  w.chkShowFZInPut->setChecked(true);
  EXPECT_EQ(w.Model().mlngShowTMInput, 1);
  EXPECT_EQ(w.mlPrintDirect, 1);
  w.Form_Unload();
  EXPECT_EQ(vb::CLng(mdlReg::GetSettingValue("dlgOrderPrintDirect31", 0)), 1);
  EXPECT_EQ(vb::CLng(mdlReg::GetSettingValue("dlgOrderShowTMInput31", 0)), 1);
  EXPECT_EQ(vb::CLng(mdlReg::GetSettingValue("dlgOrderPrintDirect41", 0)), 0);
  dlgOrder& again = openWindow(31, "RK1");
  EXPECT_TRUE(again.chkPriintDirect->isChecked());
  EXPECT_EQ(again.Model().mlngShowTMInput, 1);
  dlgOrder& other = openWindow(41);
  EXPECT_FALSE(other.chkPriintDirect->isChecked());
}

// 确定 saves and hides the window for its caller to drop unclosed: the options are kept as a
// close keeps them.
TEST_P(OrderWindowTest, OkKeepsTheOptionsAsACloseDoes) {
  exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit) Values (1, 'G1', '螺丝', '个')"));
  exec(QStringLiteral("Insert Into Pub_Vender (ID, GroupID, Code, Name) Values (1, 1, 'GYS1', '华南五金')"));
  clsOrder bill = stocktest::Bill(31, QStringLiteral("RK1"), QStringLiteral("W1"), QString(), 1);
  bill.Vender = QStringLiteral("华南五金");
  ASSERT_TRUE(stocktest::Save(db(), bill, {stocktest::Line(QStringLiteral("G1"), 5)}));
  dlgOrder& w = openWindow(31, QStringLiteral("RK1"), 1);
  w.show();
  w.CtrlItems()->GetItem(QStringLiteral("Vender"))->SetText(QStringLiteral("华南五金"));
  w.chkPriintDirect->setChecked(true);
  modal.answer(QStringLiteral("保存或修改单据成功！"), vbOK);
  click("OK");
  EXPECT_EQ(w.Ret(), 1) << told.join('|').toStdString();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(vb::CLng(mdlReg::GetSettingValue("dlgOrderPrintDirect31", 0)), 1);
}

// A double click in the grid under the lines runs the review command on its row: another
// user's opinion is refused with the review's warning.
TEST_P(OrderWindowTest, ADoubleClickUnderTheLinesOpensTheReviewOfItsRow) {
  storeBill(31, "RK1");
  exec(QStringLiteral("Insert Into JXC_OrderAuth (ID, BillCode, AuthMan, AuthCont) Values (1, 'RK1', '李四', '同意')"));
  dlgOrder& w = openWindow(31, "RK1");
  FlexGrid* g = w.grdDetail();
  g->SetRows(1);
  g->SetCols(5);
  g->SetFixedRows(1);
  g->SetFixedCols(1);
  const QStringList keys{"", "ID", "AuthMan", "AuthDate", "AuthCont"};
  for (int c = 0; c < keys.size(); ++c) g->SetColKey(c, keys[c]);
  g->SetRows(2);
  g->SetRowTexts(1, {"1", "李四", "", "同意"}, 1);
  g->SetRow(1);
  modal.answer(QStringLiteral("系统评审只能修改自己的评审意见，不能修改其他人评审意见！"), vbOK);
  emit g->DblClick();
  modal.expectAllUsed();
}

struct FakeOwner : IBillOwner {
  void LoadOrderToGridByRow(const OrderRef& bill, qint32 lMode) override { calls << bill.Code + "/" + QString::number(lMode); }
  QStringList calls;
};

// OK whose save is refused (a bill without lines) leaves the window shown with its bill, the
// outcome unchanged and the owner untold; the button is usable again.
TEST_P(OrderWindowTest, OkWithARefusedSaveKeepsTheWindow) {
  storeBill(31, "RK1");
  FakeOwner owner;
  dlgOrder& w = openWindow(31, "RK1", 1);
  w.SetParentForm(&owner);
  w.show();
  // The shipped receipt asks for its warehouse first: the save is refused there.
  modal.answer(QStringLiteral("请选择仓库！"), vbOK);
  click("OK");
  EXPECT_EQ(w.Ret(), 2);
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(owner.calls.isEmpty());
  EXPECT_TRUE(button("OK")->isEnabled());
  EXPECT_EQ(w.txtCode->text(), "RK1");
  modal.expectAllUsed();
  w.hide();
}

// 打折 chosen from the lines' menu discounts the selected line; the close then asks to save.
TEST_P(OrderWindowTest, ADiscountFromTheLinesMenuIsAskedAboutAtTheClose) {
  exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit) Values (1, 'G1', '螺丝', '个')"));
  clsOrder bill = stocktest::Bill(31, QStringLiteral("RK1"), QStringLiteral("W1"), QString(), 1);
  ASSERT_TRUE(stocktest::Save(db(), bill, {stocktest::Line(QStringLiteral("G1"), 2, 10)}));
  dlgOrder& w = openWindow(31, QStringLiteral("RK1"));
  // The consumption lines' grid, whose menu offers 打折.
  w.Model().mlGridTypeC = 2107;
  w.show();
  QTest::qWaitForWindowExposed(&w);
  FlexGrid* g = w.grdPage();
  const int row = g->FixedRows();
  const int col = g->ColIndex(QStringLiteral("SumP"));
  ASSERT_GE(col, 0);
  // The line chosen, then the grid's right button (a window never laid out has no cell to click).
  g->SetRow(row);
  g->SetIsSelected(row, true);
  emit g->MouseDown(Qt::RightButton, 0, 0, 0);
  QTest::qWait(20);
  QMenu* menu = nullptr;
  for (QMenu* m : w.findChildren<QMenu*>(QStringLiteral("Popup")))
    if (m->isVisible()) menu = m;
  ASSERT_TRUE(menu);
  QAction* discount = nullptr;
  for (QAction* a : menu->actions())
    if (a->text() == QStringLiteral("打折")) discount = a;
  ASSERT_TRUE(discount);
  modal.answerInput(QStringLiteral("请输入打折比例！"), QStringLiteral("0.5"));
  QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(discount).center());
  QTest::qWait(20);
  EXPECT_EQ(g->TextMatrix(row, col), QStringLiteral("10"));
  modal.answer(QStringLiteral("单据已经改变，是否保存当前单据?"), vbNo);
  QAction* exitKey = button("Exit");
  ASSERT_TRUE(exitKey);
  QTest::mouseClick(w.tbrTop[0]->widgetForAction(exitKey), Qt::LeftButton);
  modal.expectAllUsed();
}

// The list a bill was opened from, as a partner's bill page is: the window's owner.
struct OwnerPage : QWidget, IBillOwner {
  void LoadOrderToGridByRow(const OrderRef& bill, qint32 lMode) override { calls << bill.Code + "/" + QString::number(lMode); }
  QStringList calls;
};

// The approval step refreshes the row of the list the bill was opened from.
TEST_P(OrderWindowTest, TheApprovalStepRefreshesTheListTheBillCameFrom) {
  storeBill(31, "RK1");
  OwnerPage page;
  win = std::make_unique<dlgOrder>(&page);
  OrderRef ref;
  ref.Code = QStringLiteral("RK1");
  ref.OrderType = 31;
  ref.OperType = 3;
  win->Init(&ref, 31, 0, 0, QString());
  win->Form_Load();
  exec(QStringLiteral("Delete From OA_FlowStep"));
  exec(QStringLiteral("Delete From OA_FlowList"));
  exec(QStringLiteral("Insert Into OA_FlowList (ID, DBID, Name, UserListPerm, StepS) Values (3, %1, '入库审批', '[所有人]', 1)")
           .arg(win->Model().mlGridType));
  exec(QStringLiteral("Insert Into OA_FlowStep (ID, ObjID, StepNo, Name, AuthManList) Values (1, 3, 1, '初审', '王五')"));
  modal.answerDialog(QStringLiteral("dlgInput"), [](QDialog* d) {
    auto* in = static_cast<dlgInput*>(d);
    in->cmbEdit->setCurrentIndex(in->cmbEdit->findText(QStringLiteral("入库审批")));
    in->cmdOK->click();
    return int(QDialog::Accepted);
  });
  click("Auth");
  EXPECT_EQ(page.calls, QStringList{"RK1/3"}) << told.join('|').toStdString();
  modal.expectAllUsed();
  win.reset();
}

INSTANTIATE_TEST_SUITE_P(Engines, OrderWindowTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
