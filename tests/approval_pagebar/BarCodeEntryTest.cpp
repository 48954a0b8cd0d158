// The bar-code box of the input dialog: equipment scanned onto a stock-taking page and counted,
// goods lines scanned onto a goods page, and what the box keeps or gives up.
#include "approval_pagebar/PageBarFixture.h"

TEST_F(PageBarTest, ScannedEquipmentIsAddedOnceAndThenCounted) {
  defineStockTaking();
  openStockTaking([&](dlgInputEx* d) {
    ASSERT_EQ(d->mlngPropType, 6);
    scan(d, QStringLiteral("B1"));
    ASSERT_EQ(dataRows(d), 1);
    EXPECT_EQ(cell(d, 1, QStringLiteral("Code")), QStringLiteral("E1"));
    EXPECT_EQ(cell(d, 1, QStringLiteral("ObjID")), QStringLiteral("1"));
    EXPECT_EQ(d->txtBarCode->text(), QString());

    // Book quantity 5: each line of the table is one more scan of the same row.
    struct Step {
      const char* typed;
      const char* counted;
      const char* diff;
    };
    const Step steps[] = {
        {"B1", "1", "-4"},    // the first scan counted one
        {"B1", "1", "-4"},    // a repeated scan replaces the count, it does not add to it
        {"B1,5", "5", "0"},   // a quantity after the comma
        {"B1,abc", "0", "-5"} // no number after the comma counts nothing
    };
    for (const Step& s : steps) {
      scan(d, QString::fromLatin1(s.typed));
      SCOPED_TRACE(s.typed);
      EXPECT_EQ(dataRows(d), 1);
      EXPECT_EQ(cell(d, 1, QStringLiteral("AmountEx")), QStringLiteral("5"));
      EXPECT_EQ(cell(d, 1, QStringLiteral("PDAmount")), QString::fromLatin1(s.counted));
      EXPECT_EQ(cell(d, 1, QStringLiteral("AmountDiff")), QString::fromLatin1(s.diff));
      EXPECT_EQ(d->txtBarCode->text(), QString());
    }
    d->CancelInput();
  });
  for (const auto& e : errors) ADD_FAILURE() << e.procedure.toStdString() << ": " << e.description.toStdString();
}

TEST_F(PageBarTest, PastedLinesAreEachCountedAndOddCodesAreHarmless) {
  defineStockTaking();
  openStockTaking([&](dlgInputEx* d) {
    // A quote in a bar code is part of the code; a code found nowhere adds nothing and says
    // nothing; blank lines (a trailing line end) count no row.
    scan(d, QStringLiteral("O'B,2\r\nNOWHERE\nB1,3\r\n\n"));
    EXPECT_EQ(column(d, QStringLiteral("Code")), (QStringList{QStringLiteral("E2"), QStringLiteral("E1")}));
    EXPECT_EQ(column(d, QStringLiteral("PDAmount")), (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(column(d, QStringLiteral("AmountDiff")), (QStringList{QStringLiteral("0"), QStringLiteral("-2")}));
    EXPECT_EQ(d->txtBarCode->text(), QString());

    // A row without a bar code is never counted by an empty box.
    setCell(d, 1, QStringLiteral("BarCode"), QString());
    scan(d, QString());
    EXPECT_EQ(column(d, QStringLiteral("PDAmount")), (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(dataRows(d), 2);
    d->CancelInput();
  });
  EXPECT_EQ(boxes(), QStringList());
  EXPECT_TRUE(errors.empty());
}

TEST_F(PageBarTest, ScannedGoodsRaiseTheQuantityOfTheirRow) {
  defineGoodsBill();
  // The catalogue: one pen, found by its bar code or by its goods code.
  QStringList asked;
  PageLinks().GetMtlFromDBByCode = [&](const QString& value, qint32 priceKind, const QString& customer,
                                       const QString& column) {
    asked << QStringLiteral("%1=%2 (%3%4)").arg(column, value).arg(priceKind).arg(customer);
    auto line = std::make_shared<clsMtl>();
    if ((column == QLatin1String("BarCode") && value == QLatin1String("690123")) ||
        (column == QLatin1String("Code") && value == QLatin1String("G1")))
      for (const auto& [k, v] : {std::pair{"Code", "G1"}, {"Name", "钢笔"}, {"BarCode", "690123"}, {"CostPrice", "2.5"}})
        line->SetField(QString::fromLatin1(k), QString::fromUtf8(v));
    return line;
  };
  openBill(RecordOperType::Add, 0, [&](dlgInputEx* d) {
    for (int i = 0; i < 3; ++i) scan(d, QStringLiteral("690123"));
    ASSERT_EQ(dataRows(d), 1);
    EXPECT_EQ(cell(d, 1, QStringLiteral("CLCode")), QStringLiteral("G1"));
    EXPECT_EQ(cell(d, 1, QStringLiteral("Amount")), QStringLiteral("3"));
    EXPECT_EQ(cell(d, 1, QStringLiteral("OriginPrice")), QStringLiteral("2.5"));
    EXPECT_EQ(d->txtBarCode->text(), QString());
    // Only the first scan asked the catalogue, as a sales line without a customer.
    EXPECT_EQ(asked, QStringList{QStringLiteral("BarCode=690123 (2)")});

    // The goods code of a line already on the page finds the line but adds nothing.
    scan(d, QStringLiteral("G1"));
    EXPECT_EQ(dataRows(d), 1);
    EXPECT_EQ(cell(d, 1, QStringLiteral("Amount")), QStringLiteral("3"));

    // A code found neither way stays in the box for the user to correct.
    asked.clear();
    scan(d, QStringLiteral("X9"));
    EXPECT_EQ(asked, (QStringList{QStringLiteral("BarCode=X9 (2)"), QStringLiteral("Code=X9 (2)")}));
    EXPECT_EQ(dataRows(d), 1);
    EXPECT_EQ(d->txtBarCode->text(), QStringLiteral("X9"));
    d->CancelInput();
  });
  EXPECT_EQ(boxes(), QStringList());
  EXPECT_TRUE(errors.empty());
}

TEST_F(PageBarTest, BoxKeepsItsTextWhereNothingCanBeLookedUp) {
  // Goods page without a catalogue in this build, and a page that is neither goods nor
  // equipment: Enter changes nothing.
  for (qint32 propType : {1, 0}) {
    SCOPED_TRACE(propType);
    if (propType == 1) {
      defineGoodsBill();
    } else {
      defineStockTaking();  // the register knows B1
      defineBill(0);
    }
    openBill(RecordOperType::Add, 0, [&](dlgInputEx* d) {
      scan(d, QStringLiteral("B1"));
      EXPECT_EQ(dataRows(d), 0);
      EXPECT_EQ(d->txtBarCode->text(), QStringLiteral("B1"));
      d->CancelInput();
    });
  }
  EXPECT_TRUE(errors.empty());
}
