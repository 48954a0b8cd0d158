// The bill's totals from its line grid, fee rows read from their cells, the discount tools and
// the quantities that code rows give their goods lines.
#include "bills/OrderTotals.h"
#include "bills_model/OrderModelFixture.h"
#include "common/Vb.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "fields/ControlTypes.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/ModalSeam.h"

namespace {

TEST(OrderTypedNumberTest, ReadsTheLeadingNumberWithThousands) {
  const std::vector<std::pair<const char*, double>> cases = {
      {"1,200.50", 1200.5}, {"12,345,678", 12345678}, {"2kg", 2}, {"abc", 0},   {"", 0},
      {" -3.5", -3.5},      {"1.5.3", 1.5},           {"12,", 12}, {",5", 0},   {"0.25元", 0.25},
      {"1,2", 12},          {"3.5,6", 3.5}};
  for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(mdlJxc::TypedNumber(QString::fromUtf8(text)), value) << text;
}

TEST(OrderAgioListTest, GroupsMatchWholeEntriesClosedBySemicolon) {
  const QString list = QStringLiteral("饮料:0.9;香烟:0.95;");
  struct Case {
    const char* group;
    const char* list;
    double given;
    double agio;
  } cases[] = {
      {"饮料", "饮料:0.9;香烟:0.95;", 1, 0.9},
      {"香烟", "饮料:0.9;香烟:0.95;", 1, 0.95},
      {"烟", "饮料:0.9;香烟:0.95;", 1, 1},      // a part of another group's name is no match
      {"酒", "饮料:0.9;香烟:0.95;", 0.8, 0.8},  // not named: the given ratio
      {"饮料", "", 0.7, 0.7},
      {"", "饮料:0.9;", 1, 1},                   // a line without a group takes no entry
      {"饮料", "会员折扣 饮料:0.9;", 1, 0.9},    // other text around the entries
      {"香烟", "饮料:0.9;香烟:0.95", 1, 1},      // no closing ";": no ratio, never 0
      {"饮料", "饮料:;香烟:0.95;", 1, 1},        // no number: the given ratio
      {"饮料", "饮料;香烟:0.95;", 1, 1},
  };
  for (const Case& c : cases) {
    clsMtl line;
    line.GroupName = QString::fromUtf8(c.group);
    line.SetOriginPrice(10);
    mdlJxc::OrderModel::UpdateMtlAgio(line, c.given, QString::fromUtf8(c.list));
    EXPECT_DOUBLE_EQ(line.Agio(), c.agio) << c.group << " in " << c.list;
    EXPECT_DOUBLE_EQ(line.CJPrice(), 10 * c.agio) << c.group << " in " << c.list;
  }
}

class OrderToolsTest : public OrderModelTest {
 protected:
  OrderToolsTest() : OrderModelTest(QStringLiteral("qx_tools")) {}

  // A model on the kind with a header panel of the given fields and the line grid's columns.
  void openWith(qint32 kind, const QStringList& fields, const QStringList& cols) {
    open(kind, nullptr, false);
    model->mcOrder = std::make_shared<clsOrder>();
    model->mcOrder->SetOrderType(kind);
    ControlItems* items = view->NewCtrlItems();
    int top = 300;
    for (const QString& f : fields) {
      items->AddCtrl(CtrlTextBox, f, f, 1200, top, 2400, 300);
      top += 300;
    }
    for (FlexGrid* g : {view->grdPage(), view->grdSum()}) {
      g->SetCols(int(cols.size()) + 1);
      g->SetFixedCols(1);
      g->SetFixedRows(g == view->grdPage() ? 1 : 0);
      g->SetRows(1);
      for (int c = 0; c < cols.size(); ++c) g->SetColKey(c + 1, cols[c]);
    }
  }
  QString text(const char* key) { return view->CtrlItems()->GetItem(QString::fromLatin1(key))->Text(); }
  void setText(const char* key, const QString& t) { view->CtrlItems()->GetItem(QString::fromLatin1(key))->SetText(t); }
  // A row of cells by key (the row data stays empty, as for rows typed in).
  int addRow(const std::map<QString, QString>& cells) {
    FlexGrid* g = view->grdPage();
    const int row = g->Rows();
    g->SetRows(row + 1);
    for (const auto& [k, v] : cells)
      if (g->ColIndex(k) >= 0) g->SetTextMatrix(row, g->ColIndex(k), v);
    return row;
  }
  QString sumCell(const char* key) { return view->grdSum()->TextMatrix(0, view->grdSum()->ColIndex(QString::fromLatin1(key))); }
};

TEST_P(OrderToolsTest, GoodsTotalsAddTheLineCells) {
  const QStringList fields = {"TotalPrice", "TotalSumHK", "Amount", "Price", "TotalJF"};
  struct Case {
    qint32 kind;
    QStringList cols;
    const char* amount;
    double total, sumHK, jf;
    const char* price;
  } cases[] = {
      // SumHK summed; the header price is the total over the header quantity.
      {31, {"CLCode", "SumHK", "SumP", "SumJF"}, "4", 25.5, 22, 0, "6.375"},
      // No SumHK column, or a SumHK sum of 0: the total stands in.
      {31, {"CLCode", "SumP"}, "", 25.5, 25.5, 0, "25.5"},
      {2, {"CLCode", "SumHK", "SumP"}, "0", 25.5, 25.5, 0, "25.5"},
      // Points only on kind 47.
      {47, {"CLCode", "SumHK", "SumP", "SumJF"}, "", 25.5, 22, 7, "25.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Kind 47 (points) ships no OrderList row: a retail kind stands in for the window.
    openWith(c.kind == 47 ? 46 : c.kind, fields, c.cols);
    model->mlngOrderType = c.kind;
    setText("Amount", QString::fromLatin1(c.amount));
    setText("TotalJF", "99");
    const bool hk = c.sumHK != c.total;
    addRow({{"CLCode", "G1"}, {"SumP", "20.5"}, {"SumHK", hk ? "18" : "0"}, {"SumJF", "3"}});
    addRow({{"CLCode", "G2"}, {"SumP", "5"}, {"SumHK", hk ? "4" : "0"}, {"SumJF", "4"}});
    // A node row of the grid is no line.
    const int node = addRow({{"CLCode", "小计"}, {"SumP", "25.5"}, {"SumHK", "22"}});
    view->grdPage()->SetIsSubtotal(node, true);
    model->CalcOrderMtlPrice();
    EXPECT_DOUBLE_EQ(model->mcOrder->TotalPrice, c.total);
    EXPECT_DOUBLE_EQ(model->mcOrder->TotalSumHK, c.sumHK);
    EXPECT_EQ(text("TotalPrice"), vb::CStr(c.total));
    EXPECT_EQ(text("TotalSumHK"), vb::CStr(c.sumHK));
    EXPECT_EQ(text("Price"), QString::fromLatin1(c.price));
    EXPECT_DOUBLE_EQ(model->mcOrder->TotalJF, c.jf);
    EXPECT_EQ(text("TotalJF"), c.kind == 47 ? "7" : "99");
  }
  EXPECT_TRUE(errors.empty());
}

// Kind 47's lines carry points: the save's totals from the lines keep its amount payable at 0.
TEST_P(OrderToolsTest, APointsBillKeepsItsTotalOf0ThroughTheSaveChecks) {
  // Kind 47 ships no OrderList row: a retail kind stands in for the window.
  openWith(46, {"TotalPrice", "TotalJF"}, {"CLCode", "SumP", "SumJF"});
  model->mlngOrderType = 47;
  view->SetText(mdlJxc::OrderText::Code, QStringLiteral("JF1"));
  addRow({{"CLCode", "G1"}, {"SumP", "20.5"}, {"SumJF", "3"}});
  clsOrder work = *model->mcOrder;
  ASSERT_TRUE(model->CheckOrderBeforeSave(work)) << told.join('|').toStdString();
  EXPECT_DOUBLE_EQ(work.TotalPrice, 0);
  EXPECT_DOUBLE_EQ(work.TotalJF, 3);
}

TEST_P(OrderToolsTest, GoodsTotalsFollowALineAndFillTheSumRow) {
  openWith(31, {"TotalPrice", "TotalSumHK"}, {"CLCode", "Amount", "Price", "Agio", "CJPrice", "OriginPrice", "SumHK", "SumP"});
  FlexGrid* g = view->grdPage();
  for (int c = 1; c < g->Cols(); ++c)
    if (g->ColKey(c) != "CLCode") view->grdSum()->SetColDataType(c, flexDTDouble), g->SetColDataType(c, flexDTDouble);
  clsMtlPtr a = stocktest::Line("G1", 3, 2.5);
  clsMtlPtr b = stocktest::Line("G2", 1, 0.125);
  for (const clsMtlPtr& l : {a, b}) {
    const int row = g->Rows();
    g->SetRows(row + 1);
    mdlMtl::UpdateMtlToGrid(g, l, row, true);
  }
  model->CalcOrderMtlPrice();
  // The cells are rounded to money decimals: the totals are their sum.
  EXPECT_DOUBLE_EQ(model->mcOrder->TotalPrice, 7.5 + 0.12);
  EXPECT_EQ(sumCell("SumP"), "7.62");
  EXPECT_EQ(sumCell("Amount"), "4");
  EXPECT_EQ(sumCell("CLCode"), "合计：");
  EXPECT_EQ(sumCell("Price"), "0");  // price-like columns are not added up
  EXPECT_EQ(sumCell("CJPrice"), "0");
}

TEST_P(OrderToolsTest, WithoutAHeaderPanelTheBillStillTakesItsTotals) {
  open(31, nullptr, false);
  model->mcOrder = std::make_shared<clsOrder>();
  model->mcOrder->TotalPrice = 5;
  addLine("G1", 2, 3.5);
  model->CalcOrderMtlPrice();
  EXPECT_DOUBLE_EQ(model->mcOrder->TotalPrice, 7);
  EXPECT_EQ(view->grdSum()->TextMatrix(0, view->grdSum()->ColIndex("SumP")), "7");
  open(81, nullptr, false);
  model->mcOrder = std::make_shared<clsOrder>();
  model->mcOrder->TotalPrice = 5;
  FlexGrid* g = view->grdPage();
  g->SetRows(2);
  g->SetTextMatrix(1, g->ColIndex("BCSFMoney"), "1,250.5");
  model->CalcOrderFeePrice();
  EXPECT_DOUBLE_EQ(model->mcOrder->TotalPrice, 1250.5);
  EXPECT_DOUBLE_EQ(model->mcOrder->RealSFMoney, 1250.5);
  EXPECT_TRUE(errors.empty());
}

TEST_P(OrderToolsTest, FeeTotalsByTheChangedField) {
  const QStringList fields = {"TotalPrice", "TotalSumHK", "YHMoney", "RealSFMoney"};
  struct Case {
    const char* name;
    double agio;
    const char* totalText;  // the TotalPrice field before
    const char* yhText;     // the YHMoney field before
    double total;           // the record's TotalPrice after
    const char* shownTotal, *shownYH, *shownReal;
    bool logged;
  } cases[] = {
      // Lines changed: the lines' sum, no discount; the field shows what the save stores.
      {"", 0.9, "", "", 100, "100", "0", "90", false},
      {"", 0, "", "", 100, "100", "0", "100", false},
      // The user typed the amount payable.
      {"TotalPrice", 0, "80", "", 80, "80", "20", "80", false},
      {"totalprice", 0.5, "1,000", "", 1000, "1,000", "900", "500", false},
      // An unreadable amount payable: nothing after the gross changes, one error logged.
      {"totalprice", 0, "", "7", 0, "", "7", "old", true},
      {"totalprice", 0, "abc", "7", 0, "abc", "7", "old", true},
      // The user typed the discount amount.
      {"YHMoney", 0, "", "15", 85, "85", "15", "85", false},
      {"yhmoney", 0, "", "abc", 100, "100", "abc", "100", false},
      // The bill's ratio changed.
      {"agio", 0.9, "", "", 90, "90", "10", "81", false},
      {"Agio", 0, "", "", 0, "0", "100", "0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.totalText);
    openWith(81, fields, {"RelBillCode", "WSFMoney", "BCSFMoney"});
    errors.clear();
    model->mcOrder->Agio = c.agio;
    setText("TotalPrice", QString::fromUtf8(c.totalText));
    setText("YHMoney", QString::fromUtf8(c.yhText));
    setText("RealSFMoney", "old");
    addRow({{"RelBillCode", "XS1"}, {"BCSFMoney", "60"}});
    addRow({{"RelBillCode", "XS2"}, {"BCSFMoney", "40"}});
    model->CalcOrderFeePrice(QString::fromLatin1(c.name));
    EXPECT_DOUBLE_EQ(model->mcOrder->TotalSumHK, 100);
    EXPECT_EQ(text("TotalSumHK"), "100");
    EXPECT_DOUBLE_EQ(model->mcOrder->TotalPrice, c.total);
    EXPECT_EQ(text("TotalPrice"), QString::fromUtf8(c.shownTotal));
    EXPECT_EQ(text("YHMoney"), QString::fromUtf8(c.shownYH));
    EXPECT_EQ(text("RealSFMoney"), QString::fromUtf8(c.shownReal));
    if (!c.logged) EXPECT_DOUBLE_EQ(model->mcOrder->RealSFMoney, c.total);
    ASSERT_EQ(errors.size(), c.logged ? 1u : 0u);
    if (c.logged) EXPECT_EQ(errors[0].procedure, "CalcOrderFeePrice");
  }
}

// A receipt whose header carries its discount and the amount received (a layout the designer
// makes): the save stores the payable amount the user set, not the lines' sum, and the amount
// received as the totals set it (the payable amount), in money decimals.
TEST_P(OrderToolsTest, AFeeBillStoresTheHeadersPayableAmountAndTheRoundedAmountReceived) {
  struct Case {
    const char* name;
    const char* changed;  // the field the user pressed Enter in
    const char* typed;
    double agio;
    const char* lines;
    const char* stored;  // TotalPrice|TotalSumHK|RealSFMoney
  } cases[] = {
      {"a discount amount", "YHMoney", "15", 1, "100", "85|100|85"},
      {"a payable amount", "TotalPrice", "90", 1, "100", "90|100|90"},
      {"the bill's ratio", "", "", 0.33, "100.01", "100.01|100.01|100.01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(81);
    ASSERT_TRUE(model->mcOrder);
    ControlItems* items = view->NewCtrlItems();
    int top = 300;
    for (const char* f : {"TotalPrice", "TotalSumHK", "YHMoney", "RealSFMoney"}) {
      items->AddCtrl(CtrlTextBox, QString::fromLatin1(f), QString::fromLatin1(f), 1200, top, 2400, 300);
      top += 300;
    }
    model->mcOrder->Agio = c.agio;
    FlexGrid* g = view->grdPage();
    const int row = addRow({{"BCSFMoney", QString::fromLatin1(c.lines)}});
    auto fee = std::make_shared<clsFee>();
    fee->BCSFMoney = mdlJxc::TypedNumber(QString::fromLatin1(c.lines));
    g->SetRowData(row, QVariant::fromValue(fee));
    model->CalcOrderFeePrice(QString());
    if (*c.changed) {
      setText(c.changed, QString::fromLatin1(c.typed));
      model->CalcOrderFeePrice(QString::fromLatin1(c.changed));
    }
    const QString shown = text("TotalPrice");
    ASSERT_TRUE(model->ProcSaveOrder(false)) << told.join('|').toStdString();
    EXPECT_EQ(rows("Select TotalPrice, TotalSumHK, RealSFMoney From JXC_SFB Where Code = " + SqlStr(model->mcOrder->Code)),
              QStringList{QString::fromLatin1(c.stored)});
    EXPECT_EQ(text("TotalPrice"), shown);
  }
}

TEST_P(OrderToolsTest, FeeRowFromItsCells) {
  openWith(81, {}, {"BillCode", "RelBillCode", "RelBillDate", "RelTotalPrice", "YSFMoney", "YTMoney", "WSFMoney",
                    "BCSFMoney", "Remark", "FeeType", "FeeName", "ID", "Memos", "BCSFMoney"});
  FlexGrid* g = view->grdPage();
  const int row = addRow({{"BillCode", "SK1"}, {"RelBillCode", "XS1"}, {"RelBillDate", "2024-05-01"},
                          {"RelTotalPrice", "1,200.50"}, {"YSFMoney", "200"}, {"YTMoney", "abc"},
                          {"WSFMoney", "1000.5元"}, {"Remark", "备注"}, {"FeeType", "现金"}, {"FeeName", "货款"},
                          {"ID", "77"}, {"Memos", "m"}});
  // The key given twice: the later column wins.
  g->SetTextMatrix(row, 8, "5");
  g->SetTextMatrix(row, 14, "300");
  clsFee fee;
  fee.ID = 3;
  fee.RelOrderType = 41;
  fee.Memos = "kept";
  fee.BCJHMoney = 9;
  mdlJxc::OrderModel::GetFeeFromGridByRow(g, row, fee);
  EXPECT_EQ(fee.BillCode, "SK1");
  EXPECT_EQ(fee.RelBillCode, "XS1");
  EXPECT_EQ(fee.RelBillDate, "2024-05-01");
  EXPECT_DOUBLE_EQ(fee.RelTotalPrice, 1200.5);
  EXPECT_DOUBLE_EQ(fee.YSFMoney, 200);
  EXPECT_DOUBLE_EQ(fee.YTMoney, 0);
  EXPECT_DOUBLE_EQ(fee.WSFMoney, 1000.5);
  EXPECT_DOUBLE_EQ(fee.BCSFMoney, 300);
  EXPECT_EQ(fee.Remark, "备注");
  EXPECT_EQ(fee.FeeType, "现金");
  EXPECT_EQ(fee.FeeName, "货款");
  // Never from the grid.
  EXPECT_EQ(fee.ID, 3);
  EXPECT_EQ(fee.RelOrderType, 41);
  EXPECT_EQ(fee.Memos, "kept");
  EXPECT_DOUBLE_EQ(fee.BCJHMoney, 9);

  // A grid without BCSFMoney keeps the member; a new empty row gives empty texts and zeros.
  openWith(81, {}, {"RelBillCode", "WSFMoney"});
  const int empty = addRow({});
  clsFee fresh;
  fresh.BCSFMoney = 4;
  mdlJxc::OrderModel::GetFeeFromGridByRow(view->grdPage(), empty, fresh);
  EXPECT_DOUBLE_EQ(fresh.BCSFMoney, 4);
  EXPECT_EQ(fresh.RelBillCode, "");
  EXPECT_DOUBLE_EQ(fresh.WSFMoney, 0);
}

TEST_P(OrderToolsTest, BatchDiscountGivesTheSelectedLinesOneRatio) {
  openWith(31, {"TotalPrice", "TotalSumHK"}, {"CLCode", "Amount", "Agio", "CJPrice", "OriginPrice", "SumP"});
  FlexGrid* g = view->grdPage();
  QList<clsMtlPtr> lines;
  for (int i = 0; i < 4; ++i) {
    clsMtlPtr l = stocktest::Line(QStringLiteral("G%1").arg(i), 2, 10);
    l->SetOriginPrice(10);
    const int row = g->Rows();
    g->SetRows(row + 1);
    mdlMtl::UpdateMtlToGrid(g, l, row, true);
    lines << l;
  }
  // Nothing selected: the user is told and nothing asked.
  g->SetSelectionMode(flexSelectionListBox);
  model->ProcBacthEdit("Agio");
  EXPECT_EQ(told, QStringList{"请选择要打折的数据行！"});
  for (int r : {1, 3, 4}) g->SetIsSelected(r, true);

  // 0, letters and a cancelled box change nothing; the two unreadable answers are logged.
  for (const char* answer : {"0", "abc", ""}) {
    modal.answerInput("请输入打折比例！", QString::fromLatin1(answer));
    model->ProcBacthEdit("Agio");
  }
  for (const clsMtlPtr& l : lines) EXPECT_DOUBLE_EQ(l->CJPrice(), 10);
  EXPECT_EQ(errors.size(), 2u);

  modal.answerInput("请输入打折比例！", "0.8");
  model->ProcBacthEdit("Agio");
  EXPECT_DOUBLE_EQ(lines[0]->CJPrice(), 8);
  EXPECT_DOUBLE_EQ(lines[1]->CJPrice(), 10);
  EXPECT_DOUBLE_EQ(lines[2]->Agio(), 0.8);
  EXPECT_DOUBLE_EQ(lines[3]->Agio(), 0.8);
  EXPECT_EQ(g->TextMatrix(1, g->ColIndex("SumP")), "16");
  EXPECT_DOUBLE_EQ(model->mcOrder->TotalPrice, 16 + 20 + 16 + 16);
  EXPECT_EQ(text("TotalPrice"), "68");
}

TEST_P(OrderToolsTest, CodeRowsGiveTheirGoodsLineItsQuantity) {
  openWith(31, {}, {"CLCode", "Amount", "SumP"});
  FlexGrid* g = view->grdPage();
  QList<clsMtlPtr> lines;
  for (const char* code : {"A", "B", "A"}) {
    clsMtlPtr l = stocktest::Line(QString::fromLatin1(code), 1, 2);
    const int row = g->Rows();
    g->SetRows(row + 1);
    mdlMtl::UpdateMtlToGrid(g, l, row, true);
    lines << l;
  }
  FlexGrid* d = view->grdDetail();
  d->SetCols(3);
  d->SetFixedRows(1);
  d->SetFixedCols(1);
  d->SetColKey(1, "CLCode");
  d->SetColKey(2, "Amount");
  d->SetRows(1);
  for (const auto& [code, amount] : std::vector<std::pair<const char*, const char*>>{
           {"A", "1"}, {"A", "1"}, {"A", "2kg"}, {"a", "5"}, {"B", "3"}}) {
    const int r = d->Rows();
    d->SetRows(r + 1);
    d->SetTextMatrix(r, 1, code);
    d->SetTextMatrix(r, 2, amount);
  }
  model->UpdateMtlAmountByDetail("A");
  // Only the first line of the code, the other case does not count.
  EXPECT_DOUBLE_EQ(lines[0]->Amount(), 4);
  EXPECT_EQ(g->TextMatrix(1, g->ColIndex("Amount")), "4");
  EXPECT_EQ(g->TextMatrix(1, g->ColIndex("SumP")), "8");
  EXPECT_DOUBLE_EQ(lines[2]->Amount(), 1);
  EXPECT_DOUBLE_EQ(lines[1]->Amount(), 1);
  d->SetTextMatrix(1, 2, "5");
  model->UpdateMtlAmountByDetail("A");
  EXPECT_DOUBLE_EQ(lines[0]->Amount(), 8);
  // A code no line holds changes no line.
  model->UpdateMtlAmountByDetail("Z");
  EXPECT_DOUBLE_EQ(lines[1]->Amount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, OrderToolsTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
