// The bar-code box on a model: scanned codes and pasted lists with quantities, weighing labels,
// the stock count, batch numbers with location labels, and the manual page's one line.
#include "billwindow_scan/ScanFixture.h"

namespace {

class ScanEntryTest : public ScanModelTest {};

// Each case on a new sale bill (kind 41: sale prices): the box's text with the separator
// chosen, the lines it makes, what the user is told and what the box keeps.
TEST_P(ScanEntryTest, CodesAndListsMakeTheirLines) {
  struct Case {
    const char* text;
    const char* sep;
    QStringList lines;
    QStringList told;
    const char* kept;
    double total;
  };
  const Case cases[] = {
      {"6901000000017", "Tab键", {"A01:1"}, {}, "", 3},
      {"6901000000017\n6901000000017\n6901000000017", "Tab键", {"A01:3"}, {}, "", 9},
      {"6901000000017\n6901000000024\t2\r\n6901000000017\t5", "Tab键", {"A01:6", "B02:2"}, {}, "", 26},
      // With the comma a Tab is part of the code: no goods has it.
      {"6901000000017\t5", "逗号", {}, {"条码[6901000000017\t5]没有对应的商品！"}, "", 0},
      {"6901000000024,2.5", "逗号", {"B02:2.5"}, {}, "", 10},
      // An Enter on an empty box adds nothing.
      {"", "Tab键", {}, {}, "", 0},
      {"\n \n", "Tab键", {}, {}, "", 0},
      // Unknown codes add no line and are named together after the list.
      {"X1\n6901000000017\nX2", "Tab键", {"A01:1"}, {"条码[X1,X2]没有对应的商品！"}, "", 3},
      // A goods code is no bar code, and only a 13-character code is a label: "0012345" never
      // reaches the goods "12345" that its characters 3 to 7 name.
      {"0012345", "Tab键", {}, {"条码[0012345]没有对应的商品！"}, "", 0},
      {"A01", "Tab键", {}, {"条码[A01]没有对应的商品！"}, "", 0},
      // A weighing label: goods 00123, 2.50 units.
      {"2100123002505", "Tab键", {"00123:2.5"}, {}, "", 25},
      // A bad quantity stops the list at its line; the lines before it stay and count.
      {"6901000000017\t2\n6901000000024\tx\n6901000000017",
       "Tab键",
       {"A01:2"},
       {"第2行的数量[x]不是数字，该行及以后的条码未录入！"},
       "6901000000024\tx\n6901000000017",
       6},
      // A code with a quote is looked up as it is.
      {"69'01", "Tab键", {"Q01:1"}, {}, "", 1},
  };
  for (const Case& c : cases) {
    mdlJxc::OrderScan& s = openScan(41);
    told.clear();
    const QString kept = s.InsertMtlByCode(QString::fromUtf8(c.text), QString::fromUtf8(c.sep));
    EXPECT_EQ(lines(), c.lines) << c.text;
    EXPECT_EQ(told, c.told) << c.text;
    EXPECT_EQ(kept, QString::fromUtf8(c.kept)) << c.text;
    EXPECT_DOUBLE_EQ(model->mcOrder->TotalPrice, c.total) << c.text;
    EXPECT_EQ(model->mbChanged, !c.lines.isEmpty()) << c.text;
  }
  EXPECT_TRUE(errors.empty());
}

// A code scanned again is counted into the line that has it, whatever the letters' case, and
// only into that line: a code that begins like another line's is no match for it.
TEST_P(ScanEntryTest, ACodeScannedAgainCountsIntoItsOwnLine) {
  exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice, BarCode) Values "
                      "(9007, 'C03', '梨', '个', 1, 2, 'AB-12x'), (9008, 'D04', '桃', '个', 1, 5, 'AB-12')"));
  mdlJxc::OrderScan& s = openScan(41);
  s.InsertMtlByCode(QStringLiteral("AB-12x\n6901000000017\nab-12X\nAB-12\nAB-12X"), QStringLiteral("Tab键"));
  EXPECT_EQ(lines(), QStringList({"C03:3", "A01:1", "D04:1"}));
  EXPECT_DOUBLE_EQ(model->mcOrder->TotalPrice, 3 * 2 + 3 + 5);
  EXPECT_TRUE(errors.empty());
}

TEST_P(ScanEntryTest, WeighingLabelsByMoneyNeedAPrice) {
  gParm.StrBarCodeMode = QStringLiteral("FFWWWWWEEEEEC");
  mdlJxc::OrderScan& s = openScan(41);
  // 25.00 of goods at 10: 2.5 units.
  s.InsertMtlByCode(QStringLiteral("2100123025005"), QStringLiteral("Tab键"));
  EXPECT_EQ(lines(), QStringList{"00123:2.5"});
  // The goods of this label has no price: refused, never divided by.
  s.InsertMtlByCode(QStringLiteral("2100777001005"), QStringLiteral("Tab键"));
  EXPECT_EQ(lines(), QStringList{"00123:2.5"});
  EXPECT_EQ(told, QStringList{"称重条码[2100777001005]的商品单价为0，无法计算数量！"});
  EXPECT_TRUE(errors.empty());
}

TEST_P(ScanEntryTest, TheStockCountTakesTheLastCountedQuantity) {
  mdlJxc::OrderScan& s = openScan(56);
  for (int i = 0; i < 3; ++i) s.InsertMtlByCode(QStringLiteral("6901000000017"), QStringLiteral("Tab键"));
  ASSERT_EQ(lines().size(), 1);
  EXPECT_DOUBLE_EQ(line(0)->PDAmount, 1);
}

TEST_P(ScanEntryTest, BatchNumbersTakeTheirStockLineOnceWithTheLocation) {
  gSet.AnitCodeMode = 2;
  stockLine(501, QStringLiteral("RK1"), QStringLiteral("A01"), 4, 1, QString(), QStringLiteral("PH000001"));
  stockLine(502, QStringLiteral("RK1"), QStringLiteral("B02"), 6, 1, QString(), QStringLiteral("PH000002"));
  // A receipt: the lines are priced at the stock lines' cost, 2.
  mdlJxc::OrderScan& s = openScan(31);
  const QString sep = QStringLiteral("Tab键");
  EXPECT_EQ(s.InsertMtlByCode(QStringLiteral("A1-B2-C3-D"), sep), QString());
  EXPECT_EQ(s.InsertMtlByCode(QStringLiteral("PH000001"), sep), QString());
  EXPECT_EQ(s.InsertMtlByCode(QStringLiteral("PH000002"), sep), QString());
  // The same batch again stays in the box and adds nothing; an unknown one adds nothing.
  EXPECT_EQ(s.InsertMtlByCode(QStringLiteral("PH000001"), sep), QStringLiteral("PH000001"));
  EXPECT_EQ(s.InsertMtlByCode(QStringLiteral("PH999999"), sep), QString());
  EXPECT_EQ(lines(), (QStringList{"A01:4", "B02:6"}));
  EXPECT_EQ(line(0)->PosCode, QStringLiteral("A1-B2-C3-D"));
  EXPECT_EQ(line(1)->PosCode, QStringLiteral("A1-B2-C3-D"));
  // The totals follow each batch at once.
  EXPECT_DOUBLE_EQ(model->mcOrder->TotalPrice, (4 + 6) * 2);
  EXPECT_TRUE(errors.empty());
}

// The manual page: the goods' price by direction, and the price box's text on the line.
TEST_P(ScanEntryTest, TheManualLineTakesTheTypedQuantityAndPrice) {
  EXPECT_EQ(openScan(31).LookupManual(QStringLiteral("A01")).price, QStringLiteral("2"));
  const mdlJxc::OrderScan::ManualGoods g = openScan(41).LookupManual(QStringLiteral("A01"));
  EXPECT_TRUE(g.found);
  EXPECT_EQ(g.name, QStringLiteral("苹果"));
  EXPECT_EQ(g.unit, QStringLiteral("个"));
  EXPECT_EQ(g.price, QStringLiteral("3"));
  EXPECT_FALSE(openScan(41).LookupManual(QStringLiteral("ZZ")).found);

  struct Case {
    qint32 kind;
    const char* amount;
    const char* price;
    double quantity, linePrice;
  };
  const Case cases[] = {
      {41, "2", "", 2, 3},  // an empty box keeps the goods' sale price
      {41, "2", "0", 2, 0},  // a typed 0 is a price of 0
      {41, "2", "5.5", 2, 5.5},
      {41, "abc", "5", 0, 5},  // text that is no number counts 0
      {31, "3", "", 3, 2},  // the cost price on a receipt
      {31, "3", "1.5", 3, 1.5},
  };
  for (const Case& c : cases) {
    mdlJxc::OrderScan& s = openScan(c.kind);
    ASSERT_TRUE(s.InsertMtlByInput(QStringLiteral("A01"), QString::fromLatin1(c.amount), QString::fromLatin1(c.price),
                                   QStringLiteral("BC9")))
        << c.kind << c.price;
    ASSERT_EQ(lines().size(), 1);
    EXPECT_DOUBLE_EQ(line(0)->Amount(), c.quantity) << c.kind << " " << c.price;
    EXPECT_DOUBLE_EQ(line(0)->Price(), c.linePrice) << c.kind << " " << c.price;
    EXPECT_EQ(line(0)->BarCode, QStringLiteral("BC9"));
    EXPECT_DOUBLE_EQ(model->mcOrder->TotalPrice, c.quantity * c.linePrice);
  }
  EXPECT_FALSE(openScan(41).InsertMtlByInput(QStringLiteral("ZZ"), QStringLiteral("1"), QStringLiteral("1"), {}));
  EXPECT_TRUE(lines().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, ScanEntryTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
