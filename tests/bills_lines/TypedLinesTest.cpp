// Goods lines typed by code into the line grid: the goods row's own discount never prices the
// line (rows entered in the goods window store 0), the picker's discount rule does; a
// stock-taking line typed by code counts against the book stock without the bill itself, and a
// difference typed on it moves its count.
#include "bills/OrderLineCalc.h"
#include "bills_lines/LinesFixture.h"
#include "platform/db/SqlQuote.h"
#include "venue/clsHotel.h"

namespace {

using mdlJxc::CellEdit;

class TypedLinesTest : public OrderLinesTest {
 protected:
  void SetUp() override {
    OrderLinesTest::SetUp();
    if (IsSkipped()) return;
    // G3 as the goods window stores it: every price 4.80 and Agio left at the column's 0.
    exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit, SalePrice, Price1, Price2, CostPrice, AgioFlag, Agio) "
                        "Values (4, 'G3', '垫圈', '个', 4.8, 4.8, 4.8, 4.8, 1, 0)"));
  }
  void TearDown() override {
    calc.reset();
    OrderLinesTest::TearDown();
  }
  // The kind opened on a new bill (or the stored one) with one empty line to type into.
  void openTyping(qint32 kind, const QString& code = {}) {
    openGoods(kind, code);
    addEmptyLine();
    calc = std::make_unique<mdlJxc::OrderLineCalc>(*model);
  }
  void addEmptyLine() { page()->SetRows(page()->Rows() + 1); }
  // The cell of the line typed and committed as the grid's edit cycle does it.
  CellEdit type(int line, const QString& key, const QString& typed) {
    const int row = page()->FixedRows() + line - 1;
    QString text = typed;
    const CellEdit r = calc->ValidateEdit(row, page()->ColIndex(key), text);
    if (r != CellEdit::Cancelled) page()->SetTextMatrix(row, page()->ColIndex(key), text);
    return r;
  }
  bool save() {
    const bool ok = model->ProcSaveOrder(false);
    EXPECT_TRUE(ok) << told.join(QLatin1Char('|')).toStdString();
    return ok;
  }
  QString stock(const QString& ck, const QString& code) {
    return text(QStringLiteral("Select Amount From JXC_CKCJB Where CKName = ") + SqlStr(ck) +
                QStringLiteral(" And CLCode = ") + SqlStr(code));
  }
  std::unique_ptr<mdlJxc::OrderLineCalc> calc;
};

TEST_P(TypedLinesTest, ATypedCodeTakesTheDiscountThePickerGives) {
  // The goods rows store Agio 0, as the goods window leaves it. G1 may be discounted, G2 not.
  const struct {
    const char* name;
    qint32 kind;
    const char* code;
    double venueAgio;  // < 0: not in venue mode
    double agio;
    double sum;  // of 2 typed
  } cases[] = {
      {"delivery at the sale price", 41, "G1", -1, 1, 20},
      {"transfer of goods without discount", 57, "G2", -1, 1, 24},
      {"venue unit's discount", 41, "G1", 0.9, 0.9, 18},
      {"venue unit's discount refused by the goods", 41, "G2", 0.9, 1, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    openTyping(c.kind);
    if (c.venueAgio >= 0) {
      model->mbHotelMode = true;
      // A real unit: the line edit recomputes the totals, which the venue writes into it.
      model->mcHotel = std::make_shared<clsHotel>();
      model->mdHotelAgio = c.venueAgio;
    }
    ASSERT_EQ(type(1, "CLCode", QString::fromLatin1(c.code)), CellEdit::Applied);
    ASSERT_EQ(type(1, "Amount", QStringLiteral("2")), CellEdit::Applied);
    const clsMtlPtr line = lineAt(1);
    ASSERT_TRUE(line);
    EXPECT_DOUBLE_EQ(line->Agio(), c.agio);
    EXPECT_DOUBLE_EQ(line->SumP(), c.sum);
    EXPECT_DOUBLE_EQ(model->mcOrder->TotalPrice, c.sum);
    // The same goods from the picker: the same discount.
    model->InsertMtl(picked(QString::fromLatin1(c.code)));
    EXPECT_DOUBLE_EQ(lineAt(2)->Agio(), c.agio);
  }
}

// The typed line's money is what the bill stores: a delivery, a receipt and a transfer of
// 2 x 4.80 are stored at 9.60, not at 0 with two goods moved.
TEST_P(TypedLinesTest, ABillOfTypedLinesIsStoredAtTheLinesMoney) {
  clsOrder rk = stocktest::Bill(31, QStringLiteral("RK0"), QStringLiteral("主仓"), QString(), 1);
  ASSERT_TRUE(stocktest::Save(db(), rk, {stocktest::Line("G3", 10, 4.8)}));
  const struct {
    const char* name;
    qint32 kind;
    const char* inCK;
    const char* outCK;
  } cases[] = {
      {"销售出库单", 41, "", "主仓"},
      {"采购收货单", 31, "主仓", ""},
      {"调拨单", 57, "二仓", "主仓"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    openTyping(c.kind);
    ASSERT_TRUE(model->mcOrder);
    model->mcOrder->InCK = QString::fromUtf8(c.inCK);
    model->mcOrder->OutCK = QString::fromUtf8(c.outCK);
    ASSERT_EQ(type(1, "CLCode", QStringLiteral("G3")), CellEdit::Applied);
    ASSERT_EQ(type(1, "Amount", QStringLiteral("2")), CellEdit::Applied);
    EXPECT_DOUBLE_EQ(lineAt(1)->SumP(), 9.6);
    ASSERT_TRUE(save());
    const QString bill = SqlStr(model->mcOrder->Code);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("Select TotalPrice From ") + mdlJxc::GetOrderTable(c.kind) +
                         QStringLiteral(" Where Code = ") + bill),
                     9.6);
    // Every stored line (a transfer's out and in lines alike) holds the money.
    EXPECT_EQ(rows(QStringLiteral("Select Distinct SumP From JXC_IOCKCJB Where BillCode = ") + bill), QStringList{"9.6"});
  }
}

// Book 70 in 主仓: a typed code reads 70 as 账面数量 and starts the count there; 68 typed is a
// loss of 2, and the saved bill leaves 68 in stock. A stored count (PD1, which had found 3 more
// G1) is left out of the book stock its own lines read.
TEST_P(TypedLinesTest, AStockTakingCodeReadsTheBookStockWithoutTheBillItself) {
  clsOrder rk = stocktest::Bill(31, QStringLiteral("RK0"), QStringLiteral("主仓"), QString(), 1);
  ASSERT_TRUE(stocktest::Save(db(), rk, {stocktest::Line("G1", 70), stocktest::Line("G2", 70)}));
  clsOrder pd = stocktest::Bill(56, QStringLiteral("PD1"), QStringLiteral("主仓"), QString(), 1);
  ASSERT_TRUE(stocktest::Save(db(), pd, {stocktest::Line("G1", 3)}));
  ASSERT_EQ(stock(QStringLiteral("主仓"), QStringLiteral("G1")), "73");

  const struct {
    const char* name;
    const char* bill;  // empty: a new bill
    const char* goods;
  } cases[] = {
      {"a new count", "", "G2"},
      {"the stored count PD1, its line typed again", "PD1", "G1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString goods = QString::fromLatin1(c.goods);
    openGoods(56, QString::fromLatin1(c.bill));
    headerField(QStringLiteral("InCK"))->SetText(QStringLiteral("主仓"));
    calc = std::make_unique<mdlJxc::OrderLineCalc>(*model);
    if (lineCount() > 0) {
      // The clerk deletes the stored line and types the goods again.
      select({1});
      modal.answer(QStringLiteral("删除下列行"), vbYes, ModalDriver::Contains);
      model->ProcAddDelMtl(4);
      ASSERT_EQ(lineCount(), 0);
    }
    addEmptyLine();

    ASSERT_EQ(type(1, "CLCode", goods), CellEdit::Applied);
    EXPECT_DOUBLE_EQ(lineAt(1)->QMAmount, 70);
    EXPECT_EQ(cell(1, "QMAmount"), "70");
    // Nothing counted yet: the count is the book stock and nothing moves.
    EXPECT_EQ(cell(1, "PDAmount"), "70");
    EXPECT_DOUBLE_EQ(lineAt(1)->Amount(), 0);
    ASSERT_EQ(type(1, "PDAmount", QStringLiteral("68")), CellEdit::Applied);
    EXPECT_DOUBLE_EQ(lineAt(1)->Amount(), -2);
    EXPECT_EQ(cell(1, "Amount"), "-2");

    ASSERT_TRUE(save());
    EXPECT_EQ(stock(QStringLiteral("主仓"), goods), "68");
  }
}

// Enter after the code lands on 盈亏数量: a loss of 3 typed there over a book stock of 70 makes
// the count 67, and the saved bill reads back 70 / 67 / -3 (the count left at 70 read back a
// book stock of 73).
TEST_P(TypedLinesTest, ADifferenceTypedOnAStockTakingLineMovesItsCount) {
  clsOrder rk = stocktest::Bill(31, QStringLiteral("RK0"), QStringLiteral("主仓"), QString(), 1);
  ASSERT_TRUE(stocktest::Save(db(), rk, {stocktest::Line("G1", 70)}));
  openTyping(56);
  headerField(QStringLiteral("InCK"))->SetText(QStringLiteral("主仓"));
  ASSERT_EQ(type(1, "CLCode", QStringLiteral("G1")), CellEdit::Applied);
  ASSERT_EQ(type(1, "Amount", QStringLiteral("-3")), CellEdit::Applied);
  EXPECT_DOUBLE_EQ(lineAt(1)->PDAmount, 67);
  EXPECT_EQ(cell(1, "PDAmount"), "67");
  ASSERT_TRUE(save());
  EXPECT_EQ(stock(QStringLiteral("主仓"), QStringLiteral("G1")), "67");

  openGoods(56, model->mcOrder->Code);
  ASSERT_EQ(lineCount(), 1);
  EXPECT_EQ(QStringList({cell(1, "QMAmount"), cell(1, "PDAmount"), cell(1, "Amount")}),
            QStringList({"70", "67", "-3"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, TypedLinesTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
