// The bill window's reference toolbar: which bills may reference, the partner checks before the
// reference picker opens and what it is given, the lines it inserts, the finder, and the
// toolbar's line and size buttons.
#include <QAction>
#include <QDialog>
#include <QToolBar>

#include "bills/OrderRefs.h"
#include "billwindow/dlgOrder.h"
#include "bills/mdlJxcLines.h"
#include "bills_model/OrderModelFixture.h"
#include "fields/ControlItem.h"
#include "platform/db/SqlQuote.h"

namespace {

// Tests call openWindow first, since the helpers below dereference win. Pressing a reference
// button then runs the window's own code up to the picker, whose arguments land in opened and
// whose user is played by onPick.
class RefsWindowTest : public OrderModelTest {
 protected:
  RefsWindowTest() : OrderModelTest(QStringLiteral("qx_refs")) {}

  // The -1 defaults differ from the valid source type 0, so a picker that was never given its type
  // can be told from one given the default source.
  struct Opened {
    QString vender, customer;
    qint32 kind = 0, relGridType = -1, relType = -1;
    dlgOrder* window = nullptr;
  };

  // The reference picker as the window sees it: it keeps what it was given and, while shown,
  // does what the test's user does in it.
  class StandInPicker : public mdlJxc::IRelOrderPicker {
   public:
    // The object name is what the modal driver set up in SetUp matches to answer this dialog.
    explicit StandInPicker(RefsWindowTest* t) : t_(t) { dlg_.setObjectName(QStringLiteral("dlgRelOrder")); }
    QDialog* Dialog() override { return &dlg_; }
    void Init(const QString& vender, const QString& customer, qint32 kind, qint32 relGridType,
              IRelOrderTarget* w) override {
      // Each Init starts a new record with relType still -1. The cast gives null if the target is
      // not a bill window, which the comparison with win would show.
      t_->opened.push_back({vender, customer, kind, relGridType, -1, dynamic_cast<dlgOrder*>(w)});
    }
    // The type goes into the latest record, so Init has to come first; with opened empty, back()
    // would be undefined.
    void SetRelOrderType(qint32 relType) override { t_->opened.back().relType = relType; }

   private:
    RefsWindowTest* t_;
    QDialog dlg_;
  };

  class StandInFinder : public mdlJxc::IOrderFinder {
   public:
    explicit StandInFinder(RefsWindowTest* t) : t_(t) {
      dlg_ = new QDialog;
      dlg_->setObjectName(QStringLiteral("dlgFindOrder"));
      // Closing the dialog destroys it, so dlg_ must not be used afterwards. The fixture's finder
      // is a QPointer and turns null by itself.
      dlg_->setAttribute(Qt::WA_DeleteOnClose);
      t_->finder = dlg_;
    }
    QDialog* Dialog() override { return dlg_; }
    void InitEx(dlgOrder* w, qint32 kind) override { t_->finderOn = {w, kind}; }

   private:
    RefsWindowTest* t_;
    QDialog* dlg_;
  };

  void SetUp() override {
    OrderModelTest::SetUp();
    if (IsSkipped()) return;
    testdb::InitProgramRegKeys();
    // The factories differ in ownership: the picker is handed over to the caller, while the finder
    // is returned as a plain pointer and stays owned by finders until the fixture goes.
    mdlJxc::RelOrderPickerLinks().NewRelOrderPicker = [this] { return std::make_unique<StandInPicker>(this); };
    mdlJxc::RelOrderPickerLinks().NewOrderFinder = [this]() -> mdlJxc::IOrderFinder* {
      finders.push_back(std::make_unique<StandInFinder>(this));
      return finders.back().get();
    };
    // The driver answers the picker each time it is shown. onPick runs while the dialog is still
    // open, as a user's choice would, and without one the picker is just accepted.
    modal.answerDialog(QStringLiteral("dlgRelOrder"), [this](QDialog*) {
      if (onPick) onPick(win.get());
      return int(QDialog::Accepted);
    }).reusable();
  }
  void TearDown() override {
    // The finder is closed before its possible parent window is destroyed, and the window goes
    // before the database fixture. The links are cleared because their lambdas hold this fixture,
    // which ends with the test.
    if (finder) finder->close();
    win.reset();
    mdlJxc::RelOrderPickerLinks() = {};
    OrderModelTest::TearDown();
  }

  // A second call replaces the window, so references and controls taken from the earlier one are
  // no longer valid. Init sets the bill kind before Form_Load builds on it.
  dlgOrder& openWindow(qint32 kind) {
    win = std::make_unique<dlgOrder>();
    win->Init(nullptr, kind, 0, 0, QString());
    win->Form_Load();
    return *win;
  }
  // The result can be null when the header has no such field, so a test checks it before relying
  // on it.
  ControlItem* field(const char* name) { return win->CtrlItems()->GetItem(QString::fromLatin1(name)); }
  QAction* button(const char* key) { return dlgOrder::FindButton(win->tbrRelOper, QString::fromLatin1(key)); }
  QAction* entry(const char* key) {
    return win->FindMenuItem(win->tbrRelOper, QStringLiteral("relorder"), QString::fromLatin1(key));
  }
  int lineRows() { return win->grdPage()->Rows() - win->grdPage()->FixedRows(); }
  // Rows count from 0 below the header: row 0 is grid row FixedRows().
  QString cell(int row, const char* key) {
    FlexGrid* g = win->grdPage();
    return g->TextMatrix(g->FixedRows() + row, g->ColIndex(QString::fromLatin1(key)));
  }

  // A stored sales order with goods lines "code:amount:executed".
  void storeSalesOrder(const QString& code, const QStringList& lines) {
    // "G1:5:2" is saved as 5 of G1 at price 4, and then 2 are marked as executed. The update picks
    // lines by bill and goods code, so an order should not list the same goods twice.
    clsOrder bill;
    bill.SetOrderType(2);
    bill.Code = code;
    bill.InOutType = -1;
    bill.Customer = QStringLiteral("客户甲");
    QList<clsMtlPtr> goods;
    for (const QString& l : lines) goods << stocktest::Line(l.section(':', 0, 0), l.section(':', 1, 1).toDouble(), 4);
    TransScope t(db());
    ASSERT_TRUE(mdlJxc::AddOrder(bill, [this](const QString& m) { told << m; }));
    qint32 id = 0;
    ASSERT_TRUE(mdlJxc::SaveMtlLines(db(), bill, goods, -1, QString(), id));
    ASSERT_TRUE(t.Commit());
    // The executed amounts are written straight to the table after the commit, since the lines are
    // saved without them.
    for (const QString& l : lines)
      exec(QStringLiteral("Update JXC_OrderCJB Set AmountExec=%1 Where BillCode=%2 And CLCode=%3")
               .arg(l.section(':', 2, 2), SqlStr(code), SqlStr(l.section(':', 0, 0))));
  }

  std::unique_ptr<dlgOrder> win;
  std::vector<Opened> opened;
  std::vector<std::unique_ptr<StandInFinder>> finders;
  QPointer<QDialog> finder;
  std::pair<dlgOrder*, qint32> finderOn{nullptr, 0};
  std::function<void(dlgOrder*)> onPick;
};

// Button, menu entry and direct call each give the message, hence three. A type already chosen, 2
// here, does not get past the check of the bill's kind.
TEST_P(RefsWindowTest, AKindWithoutSourcesIsToldSoForEveryReference) {
  openWindow(3);
  EXPECT_FALSE(win->IsExistRelOrder());
  modal.answer(QStringLiteral("该类型单据无相关单据信息"), vbOK).reusable();
  button("relorder")->trigger();
  entry("relcgjh")->trigger();
  qint32 type = 2;
  win->ProcRelOrder(type);
  EXPECT_EQ(modal.shown().size(), 3u);
  EXPECT_EQ(modal.shown()[0].icon, vbExclamation);
  EXPECT_TRUE(opened.empty());
}

// The vendor is demanded only for the default source. The refusal comes before the picker gets its
// Init, so opened stays empty and the focus moves to the empty field.
TEST_P(RefsWindowTest, AReceiptNeedsItsVendorUnlessThePlanIsChosen) {
  openWindow(31);
  win->show();
  ASSERT_NE(field("Vender"), nullptr);
  EXPECT_EQ(button("relorder")->text(), QStringLiteral("引用采购订单"));
  EXPECT_TRUE(entry("relcgjh")->isVisible());
  EXPECT_FALSE(entry("relxsdd")->isVisible());
  // The finder's related-bills list takes lines from earlier receipts.
  EXPECT_TRUE(entry("preorder")->isVisible());
  EXPECT_FALSE(button("sizecols")->isVisible());

  modal.answer(QStringLiteral("请选择供应商！"), vbOK);
  button("relorder")->trigger();
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(win->focusWidget(), field("Vender")->mCtrl.data());

  // The purchase plans need no vendor.
  entry("relcgjh")->trigger();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].relType, 4);
  EXPECT_EQ(opened[0].vender, QString());
  EXPECT_EQ(opened[0].kind, 31);
  EXPECT_EQ(opened[0].window, win.get());

  field("Vender")->SetText(QStringLiteral("供应商甲"));
  button("relorder")->trigger();
  ASSERT_EQ(opened.size(), 2u);
  // 0 is passed on unchanged: neither the caption "引用采购订单" nor a header field gives this bill
  // another source.
  EXPECT_EQ(opened[1].relType, 0);
  EXPECT_EQ(opened[1].vender, QStringLiteral("供应商甲"));
  EXPECT_EQ(opened[1].relGridType, win->Model().mlRelGridType);
}

// The reference button's caption names the source of the button itself; a source chosen from
// its menu stays the one chosen.
TEST_P(RefsWindowTest, TheCaptionDoesNotOverrideAChosenSource) {
  // The caption set here stands for source 9 and the menu entry for 2. The menu is used first, so
  // the second record also shows that its choice is not carried over to the button.
  openWindow(1);
  ASSERT_TRUE(entry("relxsdd")->isVisible());
  button("relorder")->setText(QStringLiteral("引用采购申请单"));
  entry("relxsdd")->trigger();
  button("relorder")->trigger();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].relType, 2);
  EXPECT_EQ(opened[1].relType, 9);
  // The caller's variable takes the type the picker got.
  qint32 type = 0;
  // The argument is taken by reference: 0 goes in, the caption decides, and 9 comes back.
  win->ProcRelOrder(type);
  EXPECT_EQ(type, 9);
}

// Open amounts are ordered less executed: G1 5-2=3, G2 3-3=0 and so left out, G3 4-0=4. At price 4
// the total is (3+4)*4=28.
TEST_P(RefsWindowTest, ThePickerInsertsTheOpenLinesOfTheChosenOrder) {
  storeSalesOrder(QStringLiteral("XS1"), {"G1:5:2", "G2:3:3", "G3:4:0"});
  openWindow(41);
  field("Customer")->SetText(QStringLiteral("客户甲"));
  // Filling in the customer is not the change under test, so the flag is cleared to show that the
  // insertion itself sets it.
  win->Model().mbChanged = false;
  // The list has one header row and one selected order. The columns are found by their keys, so
  // Code and OrderType must be set as keys and not only as cells. onPick stays set, so the second
  // press offers the same order again.
  onPick = [](dlgOrder* w) {
    FlexGrid list;
    list.SetCols(3);
    list.SetFixedRows(1);
    list.SetRows(2);
    list.SetColKey(1, QStringLiteral("Code"));
    list.SetColKey(2, QStringLiteral("OrderType"));
    list.SetTextMatrix(1, 1, QStringLiteral("XS1"));
    list.SetTextMatrix(1, 2, QStringLiteral("2"));
    list.SetIsSelected(1, true);
    w->InsertRelOrderInfo(&list);
  };
  button("relorder")->trigger();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].customer, QStringLiteral("客户甲"));
  // The executed line is not offered; the others come with what is still open.
  ASSERT_EQ(lineRows(), 2);
  EXPECT_EQ(cell(0, "CLCode"), "G1");
  EXPECT_EQ(cell(0, "Amount"), "3");
  EXPECT_EQ(cell(1, "CLCode"), "G3");
  EXPECT_EQ(cell(1, "Amount"), "4");
  // Each inserted line keeps the code and kind of the order it came from.
  const clsMtlPtr first = mdlMtl::MtlOfRowData(win->grdPage()->RowData(1));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->RelBillCode, "XS1");
  EXPECT_EQ(first->RelOrderType, 2);
  EXPECT_TRUE(win->Model().mbChanged);
  EXPECT_DOUBLE_EQ(win->Model().mcOrder->TotalPrice, 28);

  // The same order a second time adds nothing.
  modal.answer(QStringLiteral("不能重复引用单据！"), vbOK, ModalDriver::Contains);
  win->Model().mbChanged = false;
  button("relorder")->trigger();
  EXPECT_EQ(lineRows(), 2);
  EXPECT_FALSE(win->Model().mbChanged);
}

TEST_P(RefsWindowTest, TheFinderOpensBesideTheWindow) {
  openWindow(31);
  entry("preorder")->trigger();
  EXPECT_EQ(finderOn.first, win.get());
  EXPECT_EQ(finderOn.second, 31);
  ASSERT_TRUE(finder);
  EXPECT_TRUE(finder->isVisible());
  EXPECT_FALSE(finder->isModal());
  // A modeless bill window does not become the finder's parent; the next test covers the modal
  // case, where it must.
  EXPECT_NE(finder->parentWidget(), win.get());
}

// A bill window opened modal (from a partner's bill page) blocks every window outside its
// family, so the finder it opens must belong to it to take the user's clicks and keys.
TEST_P(RefsWindowTest, TheFinderOfAModalWindowBelongsToIt) {
  openWindow(31);
  // Modality is set before show because Qt does not apply it to a window already visible. show
  // returns at once, unlike exec, so the test can go on pressing buttons.
  win->setModal(true);
  win->show();
  entry("preorder")->trigger();
  ASSERT_TRUE(finder);
  EXPECT_EQ(finder->parentWidget(), win.get());
  // Having a parent does not embed the finder: it stays a window of its own.
  EXPECT_TRUE(finder->isWindow());
  EXPECT_TRUE(finder->isVisible());
  finder->close();
  win->hide();
}

TEST_P(RefsWindowTest, AddTakesTheBillsKindOfLine) {
  for (qint32 kind : {31, 71}) {
    SCOPED_TRACE(kind);
    openWindow(kind);
    // The click handler goes by the action's Key property, so an action made here works like the
    // toolbar's own. The toolbar owns it and deletes it with the window.
    QAction* add = new QAction(QStringLiteral("增加"), win->tbrRelOper);
    add->setProperty("Key", QStringLiteral("Add"));
    win->tbrRelOper_ButtonClick(add);
    ASSERT_EQ(lineRows(), 1);
    const QVariant data = win->grdPage()->RowData(win->grdPage()->FixedRows());
    // Row data holds a fee for kind 71 and goods for kind 31. Checking both types each time rules
    // out a line of the wrong sort.
    EXPECT_EQ(data.canConvert<clsFeePtr>(), kind == 71);
    EXPECT_EQ(data.canConvert<clsMtlPtr>(), kind == 31);
  }
}

TEST_P(RefsWindowTest, SizeColumnsWithoutALineOnlyTurnTheSizesOff) {
  openWindow(31);
  // This is a global and not part of the window, so it is set to 1 first; otherwise the 0 expected
  // below could be left over from before.
  mdlJxc::gGCLInPutType = 1;
  const int cols = win->grdPage()->Cols();
  win->tbrRelOper_ButtonClick(button("sizecols"));
  EXPECT_EQ(mdlJxc::gGCLInPutType, 0);
  EXPECT_EQ(win->grdPage()->Cols(), cols);
}

// "自动生成唯一码" in the window: the batch column shows the numbers; without a bill the command
// only writes its failure to the error log.
TEST_P(RefsWindowTest, BatchNumbersShowInTheLineGrid) {
  openWindow(31);
  exec("Insert Into Pub_CJB (ID, Code, Name, Unit) Values (1, 'G1', '螺丝', '个'), (2, 'G2', '螺母', '个')");
  for (const char* code : {"G1", "G2"}) {
    clsMtlPtr line = stocktest::Line(QString::fromLatin1(code), 1);
    win->Model().InsertMtl(*line);
  }
  ASSERT_EQ(lineRows(), 2);
  win->Model().mbChanged = false;
  win->ProcAutoPiHao();
  EXPECT_EQ(cell(0, "PiHao"), "00000001");
  EXPECT_EQ(cell(1, "PiHao"), "00000002");
  EXPECT_TRUE(win->Model().mbChanged);
  // The log must be empty here so that the single entry counted below can only come from the call
  // without a bill.
  EXPECT_TRUE(errors.empty());

  // AutoPiHao throws when the model has no bill. The window's command catches that, so the call
  // returns normally and the failure is logged under its own name.
  win->Model().mcOrder.reset();
  win->ProcAutoPiHao();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].procedure, "ProcAutoPiHao");
}

// Each test runs once per engine; where the base SetUp skips, the fixture's own setup is left out
// too.
INSTANTIATE_TEST_SUITE_P(Engines, RefsWindowTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
