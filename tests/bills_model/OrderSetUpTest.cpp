// Opening the bill model on a kind: the kind's row, its tables and page type, the state Init
// leaves, the header panel of the kind's layout and the copy between a panel and a row.
#include "bills_model/OrderModelFixture.h"
#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "fields/ControlTypes.h"

namespace {

// Drives the bill model through its set-up steps and reads the results back from model fields, the
// fake view and stored rows. Most tests start from the fixture's open() or openBill(), which leave
// the model and its view in shared members. One test builds both by hand because it needs values
// in place before Init runs. Reported errors gather in a shared list, so a test that provokes one
// clears the list first and then counts. The page type check stands apart as a plain test, since
// it calls a static function and needs no database.
class OrderSetUpTest : public OrderModelTest {};

// The page type of the kinds, at the edges of each range.
TEST(OrderPropTypeTest, KindsFallOnTheirSide) {
  // The range ends themselves have no page type: 59 gives 1 and 61 gives 2, while 60 gives 0. The
  // same gap lies at 4700 and 5100. Kinds of zero and below count as goods kinds, like 2 or 31.
  const std::vector<std::pair<qint32, qint32>> cases = {
      {-1, 1}, {0, 1}, {2, 1}, {20, 1}, {59, 1}, {60, 0}, {61, 2}, {71, 2}, {81, 2}, {101, 2}, {4699, 2},
      {4700, 0}, {4701, 1}, {5099, 1}, {5100, 0}, {5101, 4}, {9000, 4}};
  for (const auto& [kind, type] : cases) EXPECT_EQ(mdlJxc::OrderModel::GetPropType(kind), type) << kind;
}

// Kinds 31 and 41 share both tables and the grid type but have opposite outType signs, so only the
// kind tells them apart. Kind 4701 has no line table and is still a goods page.
TEST_P(OrderSetUpTest, InitTakesTheKindItsTablesAndPageType) {
  struct Case {
    qint32 kind;
    qint32 gridTypeC;
    const char* caption;
    qint32 outType;
    const char* table;
    const char* lines;
    qint32 propType;
  } cases[] = {
      {2, 120, "销售订单", -1, "JXC_Order", "JXC_OrderCJB", mdlJxc::kPropGoods},
      {31, 121, "采购收货单", 1, "JXC_IOCK", "JXC_IOCKCJB", mdlJxc::kPropGoods},
      {41, 121, "销售出库单", -1, "JXC_IOCK", "JXC_IOCKCJB", mdlJxc::kPropGoods},
      {81, 122, "收款单", 1, "JXC_SFB", "JXC_SFDetail", mdlJxc::kPropFee},
      {101, 37, "付款申请单", -1, "JXC_SQD", "JXC_SQDetail", mdlJxc::kPropFee},
      {4701, 123, "生产计划单", 0, "SC_JHD", "", mdlJxc::kPropGoods},
      {5101, 124, "记账凭证", 0, "CW_Cert", "CW_CertDetail", mdlJxc::kPropVoucher},
  };
  // The kind's own table names are passed over: the kind decides the tables.
  testdb::Exec(*gDbSys, "Update OrderList Set TableName='Other', TableProp='OtherLines', Format='yyyymm' Where ID=31");
  // Each kind opens a model afresh, so what Init leaves is checked without traces of the kind
  // before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    mdlJxc::OrderModel& m = open(c.kind, nullptr, false);
    EXPECT_EQ(m.mlngID, c.kind);
    EXPECT_EQ(m.mlngOrderType, c.kind);
    EXPECT_EQ(m.mlGridTypeC, c.gridTypeC);
    EXPECT_EQ(m.mstrCaption, QString::fromUtf8(c.caption));
    EXPECT_EQ(m.mlngOutType, c.outType);
    EXPECT_EQ(m.mstrTable, QString::fromUtf8(c.table));
    EXPECT_EQ(m.mstrTableProp, QString::fromUtf8(c.lines));
    EXPECT_EQ(m.mlngPropType, c.propType);
    EXPECT_EQ(m.mRet, 2);
    EXPECT_FALSE(m.mbChanged);
    // The changed row of kind 31 is read after all: its Format is honoured, though its table names
    // are not.
    EXPECT_EQ(m.mstrFormat, c.kind == 31 ? "yyyymm" : "yyyymmdd");
    EXPECT_EQ(m.mstrPreCode.isEmpty(), false);
  }
  // The list is checked once for all kinds together, so an error in one of them shows here rather
  // than under its trace.
  EXPECT_TRUE(errors.empty());
}

// Init takes the bill as it is given, even a null one, and derives mlngViewOpen from its OperType:
// 5 sets it, 3 does not.
TEST_P(OrderSetUpTest, InitKeepsTheCallersBillAndMarksAReview) {
  auto bill = std::make_shared<clsOrder>();
  bill->SetOrderType(2);
  bill->OperType = 5;
  // The view is made inside the argument because the model takes it by reference and so needs it
  // to exist first.
  model = std::make_unique<mdlJxc::OrderModel>(*(view = std::make_unique<FakeOrderView>()));
  // A see mode given before Init does not outlast it: mlngSeeMode is 0 afterwards.
  model->SetSeeMode(1);
  model->mRet = 7;
  model->Init(bill, 2, 1, 42, QStringLiteral("会员 张三"));
  EXPECT_EQ(model->mcOrder, bill);  // the caller's object itself
  EXPECT_EQ(model->mlngViewOpen, 1);
  EXPECT_EQ(model->mlngSeeMode, 0);
  EXPECT_EQ(model->mlngModal, 1);
  EXPECT_EQ(model->mlngObjID, 42);
  EXPECT_EQ(model->mstrMsg, "会员 张三");
  // With OperType 3 a fresh calculation would give 0, so the 1 found after the second Init shows
  // that the mark is kept.
  bill->OperType = 3;
  model->Init(bill, 2, 0, 0, QString());
  EXPECT_EQ(model->mlngViewOpen, 1);  // only ever set
  // The first model already carries the mark, so its absence can only be shown on a model that
  // never had it.
  mdlJxc::OrderModel fresh(*view);
  fresh.Init(nullptr, 2, 0, 0, QString());
  EXPECT_EQ(fresh.mlngViewOpen, 0);
  EXPECT_EQ(fresh.mcOrder, nullptr);
}

// InitOrderInfo fills its arguments by reference in a fixed order. Values that were not reached
// keep what the caller put in, which lets the test see where the reading ended.
TEST_P(OrderSetUpTest, KindRowReadingStopsAtABadValueAndTheModuleRuleMovesFlowGrids) {
  mdlJxc::OrderModel& m = open(2, nullptr, false);
  struct Case {
    qint32 module;
    qint32 gridType;
    qint32 expected;
  } cases[] = {{19, 9, 19009}, {20, 5, 20005}, {17, 9, 9}, {19, 7, 7}, {0, 20, 20}};
  // A flow grid becomes module * 1000 + grid for matching pairs only: 19 with 9 gives 19009 and 20
  // with 5 gives 20005, but 17 with 9 stays 9.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.module) + "/" + std::to_string(c.gridType));
    gSoftID = c.module;
    testdb::Exec(*gDbSys, QStringLiteral("Update OrderList Set GridType=%1 Where ID=2").arg(c.gridType));
    qint32 kind = 0, grid = 0, gridC = 0, business = 0, out = 0, rel = 0;
    QString caption, pre, parent, rpt;
    EXPECT_EQ(m.InitOrderInfo(2, kind, grid, gridC, caption, business, out, pre, rel, parent, rpt), "");
    EXPECT_EQ(grid, c.expected);
  }
  // The next call needs module 19, so that the incoming grid 9 turns into 19009 even without a
  // row.
  gSoftID = 19;
  // No row: nothing read, the rule still applies to what came in, one error for the format.
  qint32 kind = -3, grid = 9, gridC = -3, business = -3, out = -3, rel = -3;
  // Neither "keep" nor -3 is a value a kind row holds here, so an argument that was written cannot
  // be mistaken for one left alone.
  QString caption = "keep", pre = "keep", parent = "keep", rpt = "keep";
  errors.clear();
  m.InitOrderInfo(999, kind, grid, gridC, caption, business, out, pre, rel, parent, rpt);
  EXPECT_EQ(grid, 19009);
  EXPECT_EQ(kind, -3);
  EXPECT_EQ(caption, "keep");
  EXPECT_EQ(errors.size(), 1u);
  // A business type that is no number ends the reading there.
  gSoftID = 0;
  // Both columns are emptied, yet one error is expected: the reading ends at BusinessType and
  // never gets to RelGridType. Kind, grid type and caption come before it and are filled; outType
  // comes after it and stays -3.
  testdb::Exec(*gDbSys, "Update OrderList Set BusinessType=NULL, RelGridType=NULL Where ID=2");
  errors.clear();
  // Cleared because the variable still holds 19009 from the call before.
  grid = 0;
  m.InitOrderInfo(2, kind, grid, gridC, caption, business, out, pre, rel, parent, rpt);
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(gridC, 120);
  EXPECT_EQ(caption, "销售订单");
  EXPECT_EQ(business, -3);
  EXPECT_EQ(out, -3);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].procedure, "InitOrderInfo");
  gSoftID = 0;
}

// The last argument gives the direction: true copies the row into the panel, false copies the
// panel into the row. Controls and columns are matched by the control's name.
TEST_P(OrderSetUpTest, SerialOrderExCopiesTextComboAndDateFieldsAndTaggedRemarks) {
  open(31, nullptr, false);
  ControlItems* items = view->NewCtrlItems();
  items->AddCtrl(CtrlTextBox, "Remark", "备注", 1200, 300, 2400, 300);
  items->AddCtrl(CtrlComboBox, "InCK", "仓库", 1200, 600, 2400, 300);
  items->AddCtrl(CtrlCheckBox, "Custom1", "勾选", 1200, 900, 2400, 300);
  // A multi-line field takes the first remark box, tagged with its column.
  items->AddCtrl(CtrlTextBox, "Custom2", "长备注", 1200, 1200, 2400, 600, 1);
  ASSERT_EQ(items->RemarkCount(), 1);
  // The condition matches nothing, which gives a recordset with columns but no current row.
  RecordsetPtr rs = db().OpenRs("Select * From JXC_IOCK Where 1=0");
  ASSERT_TRUE(rs);
  EXPECT_FALSE(mdlJxc::OrderModel::SerialOrderEx(items, rs.get(), true));  // no row
  storeBill(31, "RK1", "张三", "主仓");
  exec("Update JXC_IOCK Set Remark='到货', Custom1='1', Custom2='长备注' Where Code='RK1'");
  rs = db().OpenRs("Select * From JXC_IOCK Where Code='RK1'");
  ASSERT_TRUE(rs);
  // The stored value is 1, so the box must start at a different value for a wrong copy to show.
  items->GetItem("Custom1")->SetValue(0);
  ASSERT_TRUE(mdlJxc::OrderModel::SerialOrderEx(items, rs.get(), true));
  EXPECT_EQ(items->GetItem("Remark")->Text(), "到货");
  EXPECT_EQ(items->GetItem("InCK")->Text(), "主仓");
  EXPECT_EQ(vb::CStr(items->GetItem("Custom1")->Value()), "0");  // a check box takes nothing
  EXPECT_EQ(view->txtRemark(0)->toPlainText(), "长备注");

  items->GetItem("Remark")->SetText("改了");
  view->txtRemark(0)->setPlainText("新长备注");
  // The copy goes into the recordset's current row, and the checks below read it there, not from
  // the table.
  ASSERT_TRUE(mdlJxc::OrderModel::SerialOrderEx(items, rs.get(), false));
  EXPECT_EQ(vb::CStr(rs->Value("Remark")), "改了");
  EXPECT_EQ(vb::CStr(rs->Value("Custom2")), "新长备注");
  // The box says 0 and the row still says 1, so check boxes are passed over in this direction too.
  EXPECT_EQ(vb::CStr(rs->Value("Custom1")), "1");
}

TEST_P(OrderSetUpTest, InputFocusGoesToTheBarCodeBoxOrTheQuantityCell) {
  open(31, nullptr, false);
  addLine("G1", 2);
  // The quantity cell is taken from the grid's current row, so a row has to be chosen first.
  view->grdPage()->SetRow(1);
  view->SetText(mdlJxc::OrderText::BarCode, "6901");
  model->SetInputFocus(7);
  // Mode 7 moves nothing: the counter stays at 0 and the cell at its starting pair of -1.
  EXPECT_EQ(view->barCodeFocus, 0);
  EXPECT_EQ(view->editedCell, std::make_pair(-1, -1));
  model->SetInputFocus(5);
  EXPECT_EQ(view->barCodeFocus, 1);
  // The old code is cleared along with the focus, so the next scan does not run on behind "6901".
  EXPECT_EQ(view->Text(mdlJxc::OrderText::BarCode), "");
  model->SetInputFocus(6);
  EXPECT_EQ(view->editedCell, std::make_pair(1, view->grdPage()->ColIndex("Amount")));
}

TEST_P(OrderSetUpTest, GoodsTotalsComeFromTheLines) {
  open(31, nullptr, false);
  // Opening without a bill leaves none, and the totals need one to be stored in.
  model->mcOrder = std::make_shared<clsOrder>();
  addLine("G1", 2, 3.5);
  addLine("G2", 1, 0.25);
  model->CalcOrderMtlPrice();
  // 2 * 3.5 + 1 * 0.25 = 7.25.
  EXPECT_DOUBLE_EQ(model->mcOrder->TotalPrice, 7.25);
  EXPECT_DOUBLE_EQ(model->mcOrder->TotalSumHK, 7.25);
  EXPECT_EQ(view->totalsShown, 1);
}

TEST_P(OrderSetUpTest, LoadShowsTheStoredBill) {
  storeBill(31, "RK1");
  mdlJxc::OrderModel& m = openBill(31, "RK1");
  EXPECT_EQ(view->Text(mdlJxc::OrderText::Code), "RK1");
  EXPECT_EQ(view->Label(mdlJxc::OrderLabel::Flag).caption, "未审核");
  EXPECT_GT(m.mlngOrderID, 0);
  EXPECT_EQ(view->toolbarUpdates, 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, OrderSetUpTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
