// The goods-line cell rules of the bill window's line grid: what a typed cell means for its line,
// the row and the bill totals; questions answered in the middle of a commit; refused edits that
// leave everything as it was; the recompute of every line for one header value.
#include "bills/mdlJxcTables.h"
#include "billwindow_cells/LineCellsFixture.h"
#include "grid/MtlNotifier.h"

namespace {

using mdlJxc::CellEdit;

class GoodsCellRulesTest : public LineCellsTest {};

TEST_P(GoodsCellRulesTest, NumbersAreReadFromTheWholeTypedTextAndTheTotalsFollow) {
  openKind(31);
  const clsMtlPtr line = addGoods(QStringLiteral("G1"), 1, 10);
  // Full-width digits, a price with thousands separators.
  EXPECT_EQ(edit(1, "Amount", QStringLiteral(" ２ ")), CellEdit::Applied);
  EXPECT_EQ(cell(1, "Amount"), "2");
  EXPECT_EQ(line->Amount(), 2);
  EXPECT_EQ(edit(1, "OriginPrice", QStringLiteral("1,200.50")), CellEdit::Applied);
  EXPECT_EQ(cell(1, "OriginPrice"), "1200.5");
  EXPECT_EQ(cell(1, "SumP"), "2401");
  EXPECT_DOUBLE_EQ(model->mcOrder->TotalPrice, 2401);
  EXPECT_TRUE(model->mbChanged);
  EXPECT_FALSE(line->IsSaved);
  // An exponent is part of the number (it used to be read as its first digits).
  EXPECT_EQ(edit(1, "Amount", QStringLiteral("1e5")), CellEdit::Applied);
  EXPECT_EQ(cell(1, "Amount"), "100000");
  EXPECT_EQ(line->Amount(), 100000);
  EXPECT_EQ(cell(1, "SumP"), "120050000");
  // A sum beyond 15 digits shows in plain digits, which read back as the same sum.
  EXPECT_EQ(edit(1, "OriginPrice", QStringLiteral("-1.2e14")), CellEdit::Applied);
  EXPECT_EQ(cell(1, "SumP"), "-12000000000000000000");
  EXPECT_DOUBLE_EQ(mdlJxc::TypedNumber(cell(1, "SumP")), line->SumP());
  // An emptied cell is 0.
  EXPECT_EQ(edit(1, "Cess", QString()), CellEdit::Applied);
  EXPECT_EQ(cell(1, "Cess"), "0");
}

TEST_P(GoodsCellRulesTest, ThePriceChainByTheEditedColumn) {
  struct Case {
    const char* key;
    const char* typed;
    double amount, origin, agio, cjPrice, sumP;
  };
  // Each case starts from 3 at a list price of 120 and no tax.
  const Case cases[] = {
      {"Agio", "0.5", 3, 120, 0.5, 60, 180},
      {"Agio", "0", 3, 120, 0, 120, 0},  // a ratio of 0 prices at the list price, sums to 0
      {"CJPrice", "90", 3, 120, 0.75, 90, 270},
      {"CJPrice", "0", 3, 0, 1, 0, 0},  // a deal price of 0 clears the list price as well
      {"Price", "100", 3, 120, 100.0 / 120, 100, 300},
      {"SumP", "300", 3, 120, 100.0 / 120, 100, 300},
      {"Amount", "4", 4, 120, 1, 120, 480},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.typed);
    openKind(31);
    const clsMtlPtr line = addGoods(QStringLiteral("G1"), 3, 120);
    EXPECT_EQ(edit(1, c.key, QString::fromUtf8(c.typed)), CellEdit::Applied);
    EXPECT_DOUBLE_EQ(line->Amount(), c.amount);
    EXPECT_DOUBLE_EQ(line->OriginPrice(), c.origin);
    EXPECT_NEAR(line->Agio(), c.agio, 1e-12);
    EXPECT_NEAR(line->CJPrice(), c.cjPrice, 1e-9);
    EXPECT_NEAR(line->SumP(), c.sumP, 1e-9);
    EXPECT_NEAR(model->mcOrder->TotalPrice, c.sumP, 1e-9);
  }
}

TEST_P(GoodsCellRulesTest, AnEditedSumShowsTheAmountTheTotalsUse) {
  openKind(31);
  const clsMtlPtr line = addGoods(QStringLiteral("G1"), 3, 10);
  // 10.005 over 3 pieces comes to a line sum of 10 at two decimals: the cell shows that sum,
  // not the typed figure.
  EXPECT_EQ(edit(1, "SumP", QStringLiteral("10.005")), CellEdit::Applied);
  EXPECT_EQ(cell(1, "SumP"), "10");
  EXPECT_EQ(cell(1, "SumP"), QString::number(line->SumP()));
  // The same sum again, or 0, changes nothing and leaves the bill unchanged.
  model->mbChanged = false;
  EXPECT_EQ(edit(1, "SumP", QStringLiteral("10.00")), CellEdit::Unchanged);
  EXPECT_EQ(edit(1, "SumP", QStringLiteral("0")), CellEdit::Unchanged);
  EXPECT_FALSE(model->mbChanged);
  // ... and the cell shows the line's sum again, so totals added from the cells keep the line.
  EXPECT_EQ(cell(1, "SumP"), "10");
  addGoods(QStringLiteral("G2"), 1, 20);
  EXPECT_EQ(edit(2, "Amount", QStringLiteral("2")), CellEdit::Applied);
  EXPECT_DOUBLE_EQ(model->mcOrder->TotalPrice, 50);
}

TEST_P(GoodsCellRulesTest, ARefusedStepLeavesTheLineTheRowAndTheTotals) {
  QStringList notes;
  mdlMtl::MtlNotifierScope scope([&](const QString& t) { notes << t; });
  openKind(31);
  // A sum on a line without a quantity cannot give a price.
  const clsMtlPtr empty = addGoods(QStringLiteral("G1"), 0, 10);
  EXPECT_EQ(edit(1, "SumP", QStringLiteral("50")), CellEdit::Unchanged);
  EXPECT_EQ(notes, QStringList{QStringLiteral("请先输入数量，这样才能自动反算单价")});
  EXPECT_EQ(cell(1, "SumP"), "0");
  EXPECT_DOUBLE_EQ(empty->OriginPrice(), 10);
  EXPECT_FALSE(model->mbChanged);
  // A unit price with tax cannot be taken back through a tax rate of -100: the quantity,
  // prices, cells and totals stay as they were.
  const clsMtlPtr taxed = addGoods(QStringLiteral("G1"), 2, 10, -100);
  const double total = model->mcOrder->TotalPrice;
  const QString price = cell(2, "Price");
  EXPECT_EQ(edit(2, "Price", QStringLiteral("30")), CellEdit::Unchanged);
  EXPECT_EQ(cell(2, "Price"), price);
  EXPECT_DOUBLE_EQ(taxed->CJPrice(), 10);
  EXPECT_DOUBLE_EQ(model->mcOrder->TotalPrice, total);
  EXPECT_FALSE(model->mbChanged);
  // A quantity that cannot be split into an auxiliary unit whose factor rounds to 0: the
  // quantity stays, though the rule had set it before the split refused.
  const clsMtlPtr packed = addGoods(QStringLiteral("G1"), 2, 10);
  packed->SetFZUnit(QStringLiteral("包=0.4"));
  packed->CalcUnitXS();
  notes.clear();
  const double before = model->mcOrder->TotalPrice;
  EXPECT_EQ(edit(3, "Amount", QStringLiteral("5")), CellEdit::Unchanged);
  EXPECT_EQ(notes.size(), 1);
  EXPECT_DOUBLE_EQ(packed->Amount(), 2);
  EXPECT_EQ(cell(3, "Amount"), "2");
  EXPECT_DOUBLE_EQ(model->mcOrder->TotalPrice, before);
  EXPECT_FALSE(model->mbChanged);
}

// A text that is not wholly a number, or a number the line's column does not keep, is refused
// with a message: not read as its first digits ("1e400" and "12345678901234567890" used to be 1
// and 1.23456789012346) nor as 0 ("NaN"), and the line, the cell and the totals stay.
TEST_P(GoodsCellRulesTest, ATextThatIsNoNumberTheColumnKeepsIsRefusedInItsCell) {
  openKind(31);
  const clsMtlPtr line = addGoods(QStringLiteral("G1"), 2, 10);
  line->UseDate = 30;
  const double total = model->mcOrder->TotalPrice;
  // A number the column does not keep is out of range; a text that is none is no number.
  const struct {
    const char* key;
    const char* typed;
    bool number;
  } cases[] = {
      {"Amount", "1e400", true},    {"OriginPrice", "-1E999", true}, {"Cess", " 2e400 ", true},
      {"SumP", "1e400", true},      {"Amount", "NaN", false},        {"Amount", "2 箱", false},
      {"OriginPrice", "12abc", false}, {"Price", "inf", false},      {"Amount", "12345678901234567890", true},
      {"Cess", "1e15", true},       {"UseDate", "3000000000", true}, {"Agio", "1,2", false}};
  for (const auto& [key, typed, number] : cases) {
    SCOPED_TRACE(std::string(key) + "=" + typed);
    const QString before = cell(1, key);
    const QString shown = QString::fromUtf8(typed).trimmed();
    modal.answer(number ? QStringLiteral("数字[%1]超出范围，请重新输入！").arg(shown)
                        : QStringLiteral("[%1]不是数字，请重新输入！").arg(shown),
                 vbOK);
    EXPECT_EQ(edit(1, key, QString::fromUtf8(typed)), CellEdit::Unchanged);
    EXPECT_EQ(cell(1, key), before);
  }
  EXPECT_DOUBLE_EQ(line->Amount(), 2);
  EXPECT_DOUBLE_EQ(line->OriginPrice(), 10);
  EXPECT_DOUBLE_EQ(line->Cess, 0);
  EXPECT_EQ(line->UseDate, 30);
  EXPECT_DOUBLE_EQ(model->mcOrder->TotalPrice, total);
  EXPECT_FALSE(model->mbChanged);
  // The longest numbers the columns keep still go in.
  EXPECT_EQ(edit(1, "OriginPrice", QStringLiteral("999999999999999")), CellEdit::Applied);
  EXPECT_EQ(cell(1, "OriginPrice"), "999999999999999");
  EXPECT_EQ(edit(1, "UseDate", QStringLiteral("2147483647")), CellEdit::Applied);
  EXPECT_EQ(line->UseDate, 2147483647);
}

TEST_P(GoodsCellRulesTest, AUnitChangeConvertsOrAsksWhenTheUnitsDoNotMatch) {
  openKind(31);
  const clsMtlPtr line = addGoods(QStringLiteral("G1"), 3, 120);
  line->Unit = QStringLiteral("箱");
  view->grdPage()->SetTextMatrix(1, view->grdPage()->ColIndex("Unit"), QStringLiteral("箱"));
  EXPECT_EQ(edit(1, "Unit", QStringLiteral("个")), CellEdit::Applied);
  EXPECT_EQ(line->Unit, "个");
  EXPECT_DOUBLE_EQ(line->Amount(), 36);
  EXPECT_DOUBLE_EQ(line->OriginPrice(), 10);
  EXPECT_DOUBLE_EQ(line->SumP(), 360);

  const QString question = QStringLiteral("不支持单位个 到 千克换算，确信要更改吗？\r\r 您可以到系统设置中设置单位换算规则！");
  modal.answer(question, vbNo);
  EXPECT_EQ(edit(1, "Unit", QStringLiteral("千克")), CellEdit::Cancelled);
  EXPECT_EQ(line->Unit, "个");
  modal.answer(question, vbYes);
  EXPECT_EQ(edit(1, "Unit", QStringLiteral("千克")), CellEdit::Applied);
  EXPECT_EQ(line->Unit, "千克");
  EXPECT_DOUBLE_EQ(line->Amount(), 36);
  EXPECT_DOUBLE_EQ(line->OriginPrice(), 10);
}

TEST_P(GoodsCellRulesTest, AQuantityAboveTheSourcesOpenQuantityIsAskedForOnDeliveriesOnly) {
  const QString over = QStringLiteral("您输入的出库数量[6]已超出该订单的未执行数量[5]您确认保存吗？");
  for (const qint32 kind : {41, 31}) {
    SCOPED_TRACE(kind);
    openKind(kind);
    const clsMtlPtr fromSource = addGoods(QStringLiteral("G1"), 1, 10);
    fromSource->RelBillCode = QStringLiteral("XS1");
    fromSource->UnAmountExec = 5;
    const clsMtlPtr free = addGoods(QStringLiteral("G1"), 1, 10);
    EXPECT_EQ(edit(1, "Amount", QStringLiteral("5")), CellEdit::Applied);
    EXPECT_EQ(edit(2, "Amount", QStringLiteral("9")), CellEdit::Applied);
    if (kind == 41) {
      modal.answer(over, vbNo);
      EXPECT_EQ(edit(1, "Amount", QStringLiteral("6")), CellEdit::Cancelled);
      EXPECT_DOUBLE_EQ(fromSource->Amount(), 5);
      modal.answer(over, vbYes);
    }
    EXPECT_EQ(edit(1, "Amount", QStringLiteral("6")), CellEdit::Applied);
    EXPECT_DOUBLE_EQ(fromSource->Amount(), 6);
  }
}

// A stored delivery line taken from an order, opened again: the order counts the line as
// executed, so the line may carry the order's open quantity and its own.
TEST_P(GoodsCellRulesTest, AReopenedDeliveryLineIsAskedAgainstItsOrdersOpenQuantity) {
  exec(QStringLiteral("Insert Into ") + mdlJxc::GetOrderDetailTable(2) +
       QStringLiteral(" (ID, BillCode, CLCode, Amount, AmountExec) Values (1, 'XS1', 'G1', 10, 4)"));
  storeBill(41, QStringLiteral("CK1"));
  exec(QStringLiteral("Insert Into ") + mdlJxc::GetOrderDetailTable(41) +
       QStringLiteral(" (ID, BillCode, CLCode, Amount, IOType, RelBillCode, RelOrderType, OrderNo) "
                      "Values (1, 'CK1', 'G1', 4, -1, 'XS1', 2, 1)"));
  openKind(41, QStringLiteral("CK1"));
  ASSERT_EQ(cell(1, "CLCode"), "G1");
  EXPECT_EQ(edit(1, "Amount", QStringLiteral("10")), CellEdit::Applied);
  EXPECT_TRUE(modal.shown().empty());
  modal.answer(QStringLiteral("您输入的出库数量[11]已超出该订单的未执行数量[10]您确认保存吗？"), vbNo);
  EXPECT_EQ(edit(1, "Amount", QStringLiteral("11")), CellEdit::Cancelled);
  modal.expectAllUsed();
}

TEST_P(GoodsCellRulesTest, ACostPriceSetsTheListPriceOnIncomingKindsButSalesReturns) {
  for (const auto& [kind, origin] : {std::pair{31, 7.0}, std::pair{42, 10.0}, std::pair{41, 10.0}}) {
    SCOPED_TRACE(kind);
    openKind(kind);
    const clsMtlPtr line = addGoods(QStringLiteral("G1"), 1, 10);
    EXPECT_EQ(edit(1, "CostPrice", QStringLiteral("7")), CellEdit::Applied);
    EXPECT_DOUBLE_EQ(line->CostPrice, 7);
    EXPECT_DOUBLE_EQ(line->OriginPrice(), origin);
  }
}

TEST_P(GoodsCellRulesTest, AGoodsCodeEditTakesTheWholeCode) {
  openKind(31);
  const clsMtlPtr line = addGoods(QStringLiteral("GOODS00001"), 4, 3);
  view->grdPage()->SetTextMatrix(1, view->grdPage()->ColIndex("CLCode"), QStringLiteral("GOODS00001"));
  // The codes share their first nine characters and are still different goods.
  EXPECT_EQ(edit(1, "CLCode", QStringLiteral("GOODS00002")), CellEdit::Applied);
  const clsMtlPtr now = mdlMtl::MtlOfRowData(view->grdPage()->RowData(1));
  ASSERT_TRUE(now);
  EXPECT_EQ(now->Code, "GOODS00002");
  EXPECT_DOUBLE_EQ(now->Amount(), 1);
  EXPECT_EQ(cell(1, "CLCode"), "GOODS00002");
  EXPECT_TRUE(model->mbChanged);

  // An unknown code with nothing picked from the list empties the cell, the bill unchanged.
  model->mbChanged = false;
  EXPECT_EQ(edit(1, "CLCode", QStringLiteral("NOSUCH")), CellEdit::Unchanged);
  EXPECT_EQ(picks, 1);
  EXPECT_EQ(cell(1, "CLCode"), "");
  EXPECT_FALSE(model->mbChanged);
  // A code picked from the list replaces the line.
  pickAnswer = QStringLiteral("G2");
  EXPECT_EQ(edit(1, "CLCode", QStringLiteral("螺")), CellEdit::Applied);
  EXPECT_EQ(mdlMtl::MtlOfRowData(view->grdPage()->RowData(1))->Code, "G2");
  EXPECT_EQ(cell(1, "CLCode"), "G2");
  (void)line;
}

TEST_P(GoodsCellRulesTest, AStocktakeCountSetsTheDifferenceToTheBooks) {
  openKind(31);
  const clsMtlPtr line = addGoods(QStringLiteral("G1"), 0, 10);
  view->grdPage()->SetTextMatrix(1, view->grdPage()->ColIndex("QMAmount"), QStringLiteral("8"));
  EXPECT_EQ(edit(1, "PDAmount", QStringLiteral("11")), CellEdit::Applied);
  EXPECT_DOUBLE_EQ(line->PDAmount, 11);
  EXPECT_DOUBLE_EQ(line->Amount(), 3);
  EXPECT_EQ(cell(1, "Amount"), "3");
}

TEST_P(GoodsCellRulesTest, AStoredLineOpensAfterItsFirstAcceptedEdit) {
  openKind(31);
  const clsMtlPtr line = addGoods(QStringLiteral("G1"), 2, 10);
  line->IsSaved = true;
  EXPECT_FALSE(mdlJxc::IsLineCellEditable(mdlJxc::kPropGoods, "Price", line.get()));
  // The same text again is no edit.
  EXPECT_EQ(edit(1, "Agio", cell(1, "Agio")), CellEdit::Unchanged);
  EXPECT_TRUE(line->IsSaved);
  EXPECT_EQ(edit(1, "Agio", QStringLiteral("0.9")), CellEdit::Applied);
  EXPECT_FALSE(line->IsSaved);
  EXPECT_TRUE(mdlJxc::IsLineCellEditable(mdlJxc::kPropGoods, "Price", line.get()));
}

TEST_P(GoodsCellRulesTest, EditingAStoredBillMarksTheLine) {
  openKind(31);
  model->mlngOperType = 3;
  const clsMtlPtr line = addGoods(QStringLiteral("G1"), 2, 10);
  EXPECT_EQ(edit(1, "Amount", QStringLiteral("3")), CellEdit::Applied);
  EXPECT_EQ(line->EditFlag, 1);
}

TEST_P(GoodsCellRulesTest, CalcMtlRowGivesEveryLineTheValue) {
  openKind(41);
  const clsMtlPtr g1 = addGoods(QStringLiteral("G1"), 2, 10);
  const clsMtlPtr g2 = addGoods(QStringLiteral("G2"), 3, 20);
  g1->IsSaved = g2->IsSaved = true;
  calc->CalcMtlRow(QStringLiteral("Amount"), 2);
  EXPECT_DOUBLE_EQ(g1->Amount(), 4);
  EXPECT_DOUBLE_EQ(g2->Amount(), 6);
  EXPECT_FALSE(g1->IsSaved);
  EXPECT_EQ(cell(2, "Amount"), "6");
  EXPECT_DOUBLE_EQ(model->mcOrder->TotalPrice, 160);
  // G2 allows no discount: it keeps its full price.
  calc->CalcMtlRow(QStringLiteral("Agio"), 0.9);
  EXPECT_DOUBLE_EQ(g1->Agio(), 0.9);
  EXPECT_DOUBLE_EQ(g2->Agio(), 1);
  EXPECT_DOUBLE_EQ(model->mcOrder->TotalPrice, 36 + 120);
  calc->CalcMtlRow(QStringLiteral("Cess"), 13);
  EXPECT_DOUBLE_EQ(g2->Cess, 13);
  // A column the grid lacks: nothing at all.
  g1->IsSaved = true;
  calc->CalcMtlRow(QStringLiteral("JF"), 5);
  EXPECT_TRUE(g1->IsSaved);
  calc->CalcMtlRow(QStringLiteral("Price"), 5);
  EXPECT_FALSE(g1->IsSaved);
  EXPECT_DOUBLE_EQ(g1->Amount(), 4);
}

INSTANTIATE_TEST_SUITE_P(Engines, GoodsCellRulesTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
