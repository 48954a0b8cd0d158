// The bill finder as a window: the uses its set-up calls choose (captions, controls, grids),
// the kind list and its report templates, the list query with its totals, the filter panel and
// the options it remembers.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include "billwindow/BillWidgets.h"
#include "finder/dlgFindOrder.h"
#include "bills_model/OrderModelFixture.h"
#include "fields/ControlItem.h"
#include "grid/GridDispCache.h"
#include "platform/ui/FlexGrid.h"
#include "system/mdlReg.h"

namespace {

// Drives the real dlgFindOrder window over a test data file, with every test run once on the file
// engine and once on the server engine. A test usually takes a window from fresh(), makes its
// set-up calls, shows it, then works the widgets and reads the window's fields and grids. One
// window exists for use at a time, held in win, and closing it stores settings that the next
// window reads back. Bills must be stored before LoadRsOrderToGrid runs, since the grids are
// checked right after that call.
class FinderWindowTest : public OrderModelTest {
 protected:
  FinderWindowTest() : OrderModelTest(QStringLiteral("qx_finderw")) {}

  void SetUp() override {
    OrderModelTest::SetUp();
    // A skip raised in the base set-up only leaves that function, so without this check the rest
    // of the set-up would still run.
    if (IsSkipped()) return;
    testdb::InitProgramRegKeys();
    mdlGridEx::ResetGridDispCache();
  }
  // The window goes first, while the base fixture's data is still there for whatever closing does.
  // GoogleTest calls this after a skipped set-up too, when win is still null.
  void TearDown() override {
    if (win) win->close();
    win.reset();
    mdlGridEx::ResetGridDispCache();
    OrderModelTest::TearDown();
  }

  // Closes the previous window before building the next, so the settings it stores at close are
  // there for the new one to read. The old window is destroyed on the assignment: a reference from
  // an earlier call dangles afterwards.
  dlgFindOrder& fresh() {
    if (win) win->close();
    win = std::make_unique<dlgFindOrder>();
    return *win;
  }
  // Events posted by showing are handled here, so that visibility and layout can be read straight
  // after.
  void show() {
    win->show();
    QCoreApplication::processEvents();
  }
  // A key without a button also gives false, so a misspelt key looks the same as a hidden button.
  bool toolVisible(const char* key) {
    QAction* a = mdlJxc::BillBarButtonByKey(win->tbrTop, QString::fromLatin1(key));
    return a && a->isVisible();
  }
  QStringList entries(QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
  }
  // Reads the cells below the fixed rows as text. A negative column index gives an empty list, so
  // a missing column looks like a grid without rows.
  QStringList column(FlexGrid* g, const char* key) {
    QStringList out;
    const int c = g->ColIndex(QString::fromLatin1(key));
    for (int r = g->FixedRows(); c >= 0 && r < g->Rows(); ++r) out << g->TextMatrix(r, c);
    return out;
  }
  // Stores an open delivery (kind 41) with nothing returned or paid ahead, so what is unpaid is
  // total less paid: 100 and 40 leave 60. Customer 甲 gets code C1 and any other name C2. The date
  // must have the full form with seconds. A failed assertion here leaves only this helper; the
  // test goes on.
  void storeDelivery(const QString& code, const QString& date, const QString& customer, double total, double paid) {
    ASSERT_TRUE(db().ExecuteBound(
        QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, BillDate, Customer, CustomerCode, TotalPrice, "
                       "YSFMoney, YTMoney, YUSFK, FlagE, CheckFlag, BillMan) Values (?, ?, 41, ?, ?, ?, ?, ?, 0, 0, 0, 0, "
                       "'张三')"),
        {++lastID_, code, QDateTime::fromString(date, QStringLiteral("yyyy-MM-dd HH:mm:ss")), customer, customer == QStringLiteral("甲") ? QStringLiteral("C1") : QStringLiteral("C2"), total,
         paid}))
        << db().LastError().toStdString();
  }

  std::unique_ptr<dlgFindOrder> win;
  // Raised before use, so the first bill has ID 1. GoogleTest builds a new fixture for each test,
  // so the count starts over.
  int lastID_ = 0;
};

TEST_P(FinderWindowTest, EachSetUpChoosesItsUse) {
  struct Case {
    const char* what;
    std::function<void(dlgFindOrder&)> setUp;
    QString caption;
    qint32 kind, gridType;
    bool kindList, unpaidBox, build, add, projects;
  };
  // SetMsgID comes after Init and refines the use: Init with 2 alone expects kind 41 with the kind
  // list, while 1405 on top of it expects kind 31 without the list.
  const Case cases[] = {
      {"general list", [](dlgFindOrder& w) { w.Init(nullptr, 2); }, "查找订单", 41, 142, true, true, true, true, false},
      {"receivables", [](dlgFindOrder& w) { w.Init(nullptr, 2), w.SetMsgID(1404); }, "应收管理", 41, 142, false, true,
       true, true, false},
      {"payables", [](dlgFindOrder& w) { w.Init(nullptr, 2), w.SetMsgID(1405); }, "应付管理", 31, 142, false, true, true,
       true, false},
      {"repair", [](dlgFindOrder& w) { w.Init(nullptr, 71), w.SetMsgID(1203); }, "维修管理", 71, 143, false, false, true,
       true, false},
      {"maintenance", [](dlgFindOrder& w) { w.Init(nullptr, 2), w.SetMsgID(1204); }, "检修管理", 2, 141, false, false,
       true, true, false},
      {"related bills of a receipt", [](dlgFindOrder& w) { w.InitEx(nullptr, 31); }, "查找订单", 31, 204, false, true,
       false, true, false},
      {"related bills of a delivery", [](dlgFindOrder& w) { w.InitEx(nullptr, 41); }, "查找订单", 41, 319, false, true,
       false, true, false},
      {"approvals", [](dlgFindOrder& w) { w.InitAuth(); }, "查找订单", 4089, 4089, false, false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dlgFindOrder& w = fresh();
    c.setUp(w);
    show();
    EXPECT_EQ(w.windowTitle(), c.caption);
    EXPECT_EQ(w.mlngOrderType, c.kind);
    EXPECT_EQ(w.mlngGridType, c.gridType);
    // isVisibleTo also counts hidden parents, so a control inside a hidden frame is taken as not
    // visible.
    EXPECT_EQ(w.cmbType->isVisibleTo(&w), c.kindList);
    EXPECT_EQ(w.chkShowWSF->isVisibleTo(&w), c.unpaidBox);
    EXPECT_EQ(toolVisible("Build"), c.build);
    EXPECT_EQ(toolVisible("Add"), c.add);
    // The project frame and the ordinary finder parts exclude each other, so one flag decides all
    // four checks.
    EXPECT_EQ(!w.frameHT->isHidden(), c.projects);
    EXPECT_EQ(w.Frame2->isHidden(), c.projects);
    EXPECT_EQ(w.tbrTop->isHidden(), c.projects);
    EXPECT_EQ(w.FrameSql->isHidden(), c.projects);
    EXPECT_TRUE(w.frameLine->isHidden());
    // Where the kind is fixed, the hidden list must still hold exactly that one kind.
    if (!c.kindList && !c.projects) {
      ASSERT_EQ(w.cmbType->count(), 1);
      EXPECT_EQ(w.cmbType->currentData().toInt(), c.kind);
    }
  }
}

TEST_P(FinderWindowTest, TheRelatedBillsListReadsItsLineView) {
  for (qint32 kind : {31, 36, 41, 2}) {
    SCOPED_TRACE(kind);
    dlgFindOrder& w = fresh();
    w.InitEx(nullptr, kind);
    show();
    EXPECT_EQ(w.mstrTable, kind == 31 || kind == 36 ? QStringLiteral("v_cjStock") : QStringLiteral("v_cjSale"));
    w.LoadRsOrderToGrid();
    // Only the start of the statement is compared, which leaves room for further conditions after
    // the kind.
    EXPECT_TRUE(w.mstrSql.startsWith(QStringLiteral("Select * From ") + w.mstrTable + " Where OrderType=" +
                                     QString::number(kind)))
        << w.mstrSql.toStdString();
  }
}

TEST_P(FinderWindowTest, InitTakesTheAttachmentGridOfTheKind) {
  // No show() is needed here: the attachment grid is already set when Init returns.
  for (auto [kind, prop] : {std::pair{9, 516}, std::pair{10, 517}, std::pair{41, 517}}) {
    dlgFindOrder& w = fresh();
    w.Init(nullptr, kind);
    EXPECT_EQ(w.mlngPropGridType, prop) << kind;
    EXPECT_EQ(w.mlngModal, 0);
  }
}

TEST_P(FinderWindowTest, AKindChangeListsOnlyThatKindsTemplates) {
  dlgFindOrder& w = fresh();
  w.Init(nullptr, 41);
  show();
  const int purchase = w.cmbType->findData(31);
  const int sales = w.cmbType->findData(41);
  // findData gives -1 for a kind that is not listed, which must stop the test before it is used as
  // an index.
  ASSERT_GE(purchase, 0);
  ASSERT_GE(sales, 0);
  // The kind number is padded to three characters inside the brackets, hence the blank before 41.
  EXPECT_EQ(w.cmbType->itemText(sales), QStringLiteral("销售出库单[ 41]"));
  w.cmbType->setCurrentIndex(purchase);
  EXPECT_EQ(entries(w.cmbFile), QStringList({"采购单据"}));
  EXPECT_EQ(w.mstrRptFile, QStringLiteral("采购单据"));
  // Opens the panel, so that the kind change further down has something to hide.
  w.cmdSql->click();
  EXPECT_FALSE(w.frameLine->isHidden());
  // The fields' side buttons (a date's "X", a picker's "...") cover no label beside them.
  for (QPushButton* b : w.frameLine->findChildren<QPushButton*>())
    for (QLabel* label : w.frameLine->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
      EXPECT_FALSE(b->geometry().intersects(label->geometry()))
          << b->text().toStdString() << " over " << label->text().toStdString();
  w.cmbType->setCurrentIndex(sales);
  EXPECT_EQ(entries(w.cmbFile), QStringList({"销售单据"}));
  EXPECT_EQ(w.mstrRptFile, QStringLiteral("销售单据"));
  // A kind change hides the panel.
  EXPECT_TRUE(w.frameLine->isHidden());
  EXPECT_EQ(w.cmdSql->text(), QStringLiteral("设置过滤条件"));
}

// A click on 查找 runs the query once (a refusal is said once); 刷新 runs nothing.
TEST_P(FinderWindowTest, TheFindButtonRunsTheQueryOnceAClick) {
  // 9999 is no listed kind, so nothing is selected and each run of the query gives one countable
  // message.
  mdlReg::SaveSettingValue(QStringLiteral("OrderListIndex"), 9999);
  dlgFindOrder& w = fresh();
  w.Init(nullptr, 2);
  show();
  ASSERT_EQ(w.cmbType->currentIndex(), -1);
  // Clicks the toolbar's own button with the mouse instead of triggering the action, so the whole
  // path from click to query is covered.
  const auto clickTool = [&](const char* key) {
    QAction* a = mdlJxc::BillBarButtonByKey(w.tbrTop, QString::fromLatin1(key));
    ASSERT_TRUE(a) << key;
    QWidget* button = w.tbrTop->widgetForAction(a);
    ASSERT_TRUE(button && button->isVisible()) << key;
    QTest::mouseClick(button, Qt::LeftButton);
  };
  // The answer has to be in place before the click, because the message box appears during it.
  modal.answer(QStringLiteral("请选择要查找的订单类型!"), vbOK);
  const size_t before = modal.shown().size();
  clickTool("FindOrder");
  EXPECT_EQ(modal.shown().size() - before, 1u);
  clickTool("Refresh");
  // The count is still measured from before the first click, so 1 means that the refresh added no
  // message.
  EXPECT_EQ(modal.shown().size() - before, 1u);
}

TEST_P(FinderWindowTest, TheKindAndFiltersAreRememberedAtClose) {
  dlgFindOrder& w = fresh();
  w.InitEx(nullptr, 31);
  show();
  w.cmbAutdit->setCurrentIndex(2);
  w.chkShowDel->setChecked(true);
  w.close();
  EXPECT_EQ(w.mlngModal, 0);

  dlgFindOrder& again = fresh();
  again.Init(nullptr, 2);
  show();
  // The remembered 31 wins over the 2 given to Init, yet the grid is the general list's 142 and
  // not the 204 that InitEx chose for 31.
  EXPECT_EQ(again.cmbType->currentData().toInt(), 31);
  EXPECT_EQ(again.mlngGridType, 142);
  EXPECT_EQ(again.cmbAutdit->currentIndex(), 2);
  EXPECT_TRUE(again.chkShowDel->isChecked());

  // A remembered kind that is no longer listed selects nothing, and the query asks for one.
  again.close();
  // Written after the window has closed, as closing stores a kind of its own.
  mdlReg::SaveSettingValue(QStringLiteral("OrderListIndex"), 9999);
  dlgFindOrder& none = fresh();
  none.Init(nullptr, 2);
  show();
  EXPECT_EQ(none.cmbType->currentIndex(), -1);
  modal.answer(QStringLiteral("请选择要查找的订单类型!"), vbOK);
  none.LoadRsOrderToGrid();
  // The refusal comes before any statement is composed.
  EXPECT_TRUE(none.mstrSql.isEmpty());
}

TEST_P(FinderWindowTest, TheReceivablesListFillsItsRowsAndTotals) {
  // The C2 bill is stored before the C1 bill, so the expected order can't come from the order of
  // insertion.
  storeDelivery(QStringLiteral("XS-3"), QDateTime::currentDateTime().toString("yyyy-MM-dd 00:00:00"),
                QStringLiteral("乙"), 30, 0);
  storeDelivery(QStringLiteral("XS-1"), QDateTime::currentDateTime().toString("yyyy-MM-dd 09:00:00"),
                QStringLiteral("甲"), 100, 40);
  // Forty days back lies outside the dates listed by default, so its 7 is missing from the total:
  // 100 + 30 = 130.
  storeDelivery(QStringLiteral("XS-2"), QDateTime::currentDateTime().addDays(-40).toString("yyyy-MM-dd 09:00:00"),
                QStringLiteral("甲"), 7, 0);
  dlgFindOrder& w = fresh();
  w.Init(nullptr, 2);
  w.SetMsgID(1404);
  show();
  int settled = 0;
  // Notes the row count at the moment of the signal; equality with the final count shows that the
  // grid was already filled by then.
  QObject::connect(&w, &dlgFindOrder::RightsListLoaded, &w, [&](FlexGrid* g) { settled = g->Rows(); });
  w.LoadRsOrderToGrid();
  // Ordered by partner code; the bill made at midnight today is listed.
  EXPECT_EQ(column(w.grdPage, "Code"), QStringList({"XS-1", "XS-3"}));
  EXPECT_EQ(settled, w.grdPage->Rows());
  // Each load works out what is still unpaid.
  EXPECT_EQ(column(w.grdPage, "WSFMoney"), QStringList({"60", "30"}));
  const int total = w.grdSum->ColIndex(QStringLiteral("TotalPrice"));
  ASSERT_GT(total, 0);
  EXPECT_EQ(w.grdSum->ValueMatrix(0, total), 130);

  // The general list has no totals of its own.
  dlgFindOrder& g = fresh();
  g.Init(nullptr, 41);
  show();
  g.LoadRsOrderToGrid();
  EXPECT_EQ(column(g.grdPage, "Code").size(), 2);
  EXPECT_FALSE(g.mstrSql.contains(QStringLiteral("Order By")));
}

TEST_P(FinderWindowTest, TheFilterPanelNarrowsTheList) {
  const QString today = QDateTime::currentDateTime().toString("yyyy-MM-dd 10:00:00");
  storeDelivery(QStringLiteral("XS-1"), today, QStringLiteral("甲"), 100, 0);
  storeDelivery(QStringLiteral("XS-2"), today, QStringLiteral("乙"), 50, 0);
  dlgFindOrder& w = fresh();
  w.Init(nullptr, 41);
  show();
  w.cmdSql->click();
  EXPECT_EQ(w.cmdSql->text(), QStringLiteral("隐藏过滤条件"));
  ASSERT_TRUE(w.mCtrlItems);
  ControlItem* customer = w.mCtrlItems->GetItem(QStringLiteral("Customer"));
  ASSERT_NE(customer, nullptr);
  // A partner picker hands its choice back into the field.
  w.mstrCurKey = QStringLiteral("Customer");
  // The field named by mstrCurKey receives the name, not the code C2.
  w.SetControlText(QStringLiteral("C2"), QStringLiteral("乙"), 2);
  EXPECT_EQ(customer->Text(), QStringLiteral("乙"));
  w.LoadRsOrderToGrid();
  EXPECT_EQ(column(w.grdPage, "Code"), QStringList({"XS-2"}));

  // Hidden, the panel counts for nothing; shown again, it is built anew (empty).
  w.cmdSql->click();
  EXPECT_TRUE(w.frameLine->isHidden());
  w.LoadRsOrderToGrid();
  EXPECT_EQ(column(w.grdPage, "Code").size(), 2);
  w.cmdSql->click();
  // The item is fetched again because the earlier pointer belongs to the panel built before.
  EXPECT_EQ(w.mCtrlItems->GetItem(QStringLiteral("Customer"))->Text(), QString());
}

TEST_P(FinderWindowTest, AChosenProjectListsItsApprovalsByTemplate) {
  // The approval templates ship with the approvals' rules; the list needs their four columns.
  if (!db().IsExistTable(QStringLiteral("HT_AUTHTemp")))
    exec(QStringLiteral("Create Table HT_AUTHTemp (ID INT PRIMARY KEY, OrderType INT, OrderCaption VARCHAR(255), "
                        "NeedAuth INT, AuthRequire VARCHAR(255))"));
  exec(QStringLiteral("Insert Into HT_AUTHTemp (ID, OrderType, OrderCaption, NeedAuth, AuthRequire) Values "
                      "(1, 31, '采购收货单', 1, '验收'), (2, 41, '销售出库单', 1, '复核')"));
  exec(QStringLiteral("Insert Into HTB (ID, Code, Name, GCType) Values (7, 'HT-7', 'O''Brien 大楼', '土建')"));
  // The second approval belongs to project 8, so RK-6 must stay out of project 7's list although
  // its kind has a template.
  exec(QStringLiteral("Insert Into HT_Auth (ID, OrderID, ObjID, HTCode, TableName, OrderType, BillCode, AuthMan) "
                      "Values (1, 5, 7, 'HT-7', 'JXC_IOCK', 41, 'XS-5', '李四'), (2, 6, 8, 'HT-8', 'JXC_IOCK', 31, "
                      "'RK-6', '王五')"));
  dlgFindOrder& w = fresh();
  w.InitAuth();
  show();
  // A partner choice only fills its field; the project button's choice loads the project.
  w.mstrCurKey = QStringLiteral("Customer");
  w.SetControlText(QStringLiteral("HT-7"), QStringLiteral("x"), 7);
  // The same ID 7 was handed over, but under a key other than projname it does not choose a
  // project.
  EXPECT_EQ(w.mlngHTID, 0);
  w.mstrCurKey = QStringLiteral("projname");
  w.SetControlText(QStringLiteral("HT-7"), QStringLiteral("O'Brien 大楼"), 7);
  EXPECT_EQ(w.mstrHTCode, QStringLiteral("HT-7"));
  EXPECT_EQ(w.lblCode->text(), QStringLiteral("HT-7"));
  EXPECT_EQ(w.txtCode->text(), QStringLiteral("O'Brien 大楼"));
  EXPECT_EQ(w.lblGCType->text(), QStringLiteral("土建"));
  QStringList byTemplate = column(w.grdPage, "OrderCaption");
  // Sorted because the test does not depend on the order of the templates.
  byTemplate.sort();
  EXPECT_EQ(byTemplate, QStringList({"采购收货单", "销售出库单"}));
  // Only this project's approval joins its template.
  EXPECT_EQ(column(w.grdPage, "BillCode").join(QLatin1Char('|')).remove(QLatin1Char('|')), QStringLiteral("XS-5"));
}

INSTANTIATE_TEST_SUITE_P(Engines, FinderWindowTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
