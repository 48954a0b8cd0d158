// The goods line's price chain, auxiliary units, sums and refusals, without a database.
#include <gtest/gtest.h>

#include "common/Decimal.h"
#include "grid/clsMtl.h"
#include "platform/ui/ModalSeam.h"
#include "support/ModalDriver.h"
#include "system/SysGlobals.h"
#include "system/mdlParm.h"

namespace {

// Checks what a goods line computes from its own members: deal price, list price and ratio, unit
// price with tax, line sums, auxiliary quantities and stock warnings. Each test builds clsMtl
// objects, sets inputs through setters or plain members and compares the derived values; the order
// of the setters matters, since some of them recompute others. Refused calculations show a
// message, so its answer is queued on the modal driver first. Sums round to gParm.MoneyLen places,
// a global that is set to 2 before each fixture test and reset after it.
class MtlArithmeticTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetParmGlobals();
    gParm.MoneyLen = 2;
  }
  void TearDown() override { ResetParmGlobals(); }
  ModalDriver modal;
};

TEST(DecimalTest, RoundsTheDecimalValueHalfToEven) {
  struct Case {
    double value;
    int places;
    double rounded;
  } cases[] = {
      {0.125, 2, 0.12},
      {0.375, 2, 0.38},
      {2.5, 0, 2},
      {3.5, 0, 4},
      {-2.5, 0, -2},
      {-3.5, 0, -4},
      {-0.125, 2, -0.12},
      {1.005, 2, 1.0},       // the double lies below 1.005; the decimal value is the half
      {1.015, 2, 1.02},      // and this one above 1.015
      {3 * 0.335, 2, 1.0},   // 1.0050000000000001 as a double
      {2.675, 2, 2.68},
      {4.445, 2, 4.44},
      {1234567.125, 2, 1234567.12},
      {0.005, 2, 0},
      {0.0051, 2, 0.01},
      {0.1 + 0.2, 2, 0.3},
      {1.23455, 4, 1.2346},
      {1.23465, 4, 1.2346},
      {12.3456, 4, 12.3456},
      {0, 2, 0},
      // Far from 1: powers of ten at the edge of the exact ones (1e22) and beyond it.
      {1.25e-21, 22, 1.2e-21},
      {-2.5e-25, 25, -2e-25},
      {1.5e40, 2, 1.5e40},
      {987654321098765e8, 0, 987654321098765e8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Compared exactly, not within a tolerance: the result has to be the very double that the
    // expected decimal literal gives.
    EXPECT_EQ(Decimal::Round(c.value, c.places), c.rounded);
  }
  EXPECT_EQ(Decimal::MinorUnits(1.005, 2), 100);
  // 37.875 lies halfway, and the 7 before the half is odd, so it goes to 37.88; the sign does not
  // change that.
  EXPECT_EQ(Decimal::MinorUnits(-37.875, 2), -3788);
  EXPECT_EQ(Decimal::RoundedText(2.50, 2), QStringLiteral("2.5"));
  EXPECT_EQ(Decimal::NumText(0.1 + 0.2), QStringLiteral("0.3"));
}

TEST_F(MtlArithmeticTest, ANewLineHasItsDefaults) {
  clsMtl l;
  EXPECT_EQ(l.Agio(), 1);
  EXPECT_EQ(l.AgioFlag, 1);
  EXPECT_EQ(l.CJPrice(), 0);
  EXPECT_EQ(l.Price(), 0);
  EXPECT_EQ(l.SumP(), 0);
  EXPECT_FALSE(l.XFDate.isEmpty());
  EXPECT_FALSE(l.XQDate.isEmpty());
}

TEST_F(MtlArithmeticTest, PriceChainKeepsDealPriceListPriceAndRatioTogether) {
  clsMtl l;
  // The ratio of a new line is 1, so a list price of 10 also becomes the deal price until
  // SetAgio(0.8) makes it 8.
  l.SetOriginPrice(10);
  l.SetAgio(0.8);
  EXPECT_DOUBLE_EQ(l.CJPrice(), 8);
  // With a list price present, an entered deal price moves the ratio: 6 / 10 = 0.6.
  l.SetCJPrice(6);
  EXPECT_DOUBLE_EQ(l.Agio(), 0.6);
  EXPECT_DOUBLE_EQ(l.OriginPrice(), 10);

  // Without a list price the ratio stays and the list price is derived: 8 / 0.5 = 16. A deal price
  // of 0 takes the list price to 0 and still keeps the ratio.
  clsMtl noList;
  noList.SetAgio(0.5);
  noList.SetCJPrice(8);
  EXPECT_DOUBLE_EQ(noList.OriginPrice(), 16);
  noList.SetCJPrice(0);
  EXPECT_EQ(noList.OriginPrice(), 0);
  EXPECT_DOUBLE_EQ(noList.Agio(), 0.5);

  // A ratio of 0 leaves the deal price at 10, yet the line's sum is 0.
  clsMtl zeroRatio;
  zeroRatio.SetOriginPrice(10);
  zeroRatio.SetAgio(0);
  zeroRatio.SetAmount(3);
  zeroRatio.CusVal1 = 1;
  zeroRatio.CusVal3 = 2;
  EXPECT_EQ(zeroRatio.CJPrice(), 10);
  EXPECT_EQ(zeroRatio.SumP(), 0);
  EXPECT_EQ(zeroRatio.SumPEx(), 3);
}

TEST_F(MtlArithmeticTest, UnitPriceCarriesTaxAndTheExtraAmount) {
  clsMtl l;
  l.SetCJPrice(100);
  l.Cess = 13;
  l.SetAmount(2);
  l.YSFY = 10;
  // Tax applies to the deal price, and the extra amount is spread over the quantity: 100 x 1.13 +
  // 10 / 2 = 118. UpdatePrice goes the other way: (118 - 5) / 1.13 = 100.
  EXPECT_DOUBLE_EQ(l.Price(), 118);
  l.UpdatePrice(118);
  EXPECT_DOUBLE_EQ(l.CJPrice(), 100);
  // With quantity 0 there is nothing to spread the extra amount over, so it drops out in both
  // directions.
  l.SetAmount(0);
  EXPECT_DOUBLE_EQ(l.Price(), 113);
  l.UpdatePrice(118);
  EXPECT_DOUBLE_EQ(l.CJPrice(), 118 / 1.13);

  // The setter only derives the deal price when there is none.
  clsMtl five;
  five.SetCJPrice(5);
  five.Cess = 10;
  // The 99 is ignored because a deal price exists; the unit price stays 5 x 1.1 = 5.5.
  five.SetPrice(99);
  EXPECT_DOUBLE_EQ(five.Price(), 5.5);
}

TEST_F(MtlArithmeticTest, LineAmountFromAnEnteredSumIncludesTheExtraAmountOnce) {
  // 4 x 25 = 100 with 10 of extra amount inside: the line amount is the sum entered.
  clsMtl l;
  l.SetAmount(4);
  l.YSFY = 10;
  ASSERT_TRUE(l.UpdateSumP(100));
  // The entered sum gives 100 / 4 = 25 per unit, and the extra amount's share of 10 / 4 = 2.5 is
  // taken off.
  EXPECT_DOUBLE_EQ(l.CJPrice(), 22.5);
  EXPECT_DOUBLE_EQ(l.Price(), 25);
  EXPECT_EQ(l.SumP(), 100);

  clsMtl plain;
  plain.SetAmount(4);
  ASSERT_TRUE(plain.UpdateSumP(100));
  EXPECT_DOUBLE_EQ(plain.Price(), 25);

  modal.answer(QStringLiteral("请先输入数量，这样才能自动反算单价"), vbOK);
  clsMtl none;
  none.SetCJPrice(3);
  // Without a quantity the sum cannot be divided, so the call returns false and the deal price
  // stays 3.
  EXPECT_FALSE(none.UpdateSumP(100));
  EXPECT_EQ(none.CJPrice(), 3);
}

TEST_F(MtlArithmeticTest, SumsAreRoundedHalfToEvenAtMoneyPlaces) {
  struct Case {
    int moneyLen;
    double cjPrice, cess, amount;
    double sumP;
  } cases[] = {
      {0, 2.5, 0, 1, 2},
      {0, 3.5, 0, 1, 4},
      {2, 0.125, 0, 1, 0.12},
      {2, 0.335, 0, 3, 1.0},     // 1.005
      {2, 1.15, 13, 3, 3.9},     // 3.8985
      {2, 0.05, 0, 0.1, 0},      // 0.005
      {2, 0.15, 0, 0.1, 0.02},   // 0.015
      {2, -1.005, 0, 1, -1.0},   // a credit rounds like its debit
      {2, 2.5, 0, -1, -2.5},     // nothing to cut
      {0, -2.5, 0, 1, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cjPrice);
    // Set before SumP is called, since the places come from the global and not from the line.
    gParm.MoneyLen = c.moneyLen;
    clsMtl l;
    l.SetCJPrice(c.cjPrice);
    l.Cess = c.cess;
    l.SetAmount(c.amount);
    EXPECT_EQ(l.SumP(), c.sumP);
  }
  clsMtl l;
  EXPECT_EQ(l.SumLRRate(), 0);
}

TEST_F(MtlArithmeticTest, AuxiliaryUnitsSplitAndJoin) {
  struct Case {
    const char* fzUnit;
    double amount;
    double u2, u1, ub;
  } cases[] = {
      {"箱=12=144", 300, 2, 1, 0},
      {"箱=12=144", 288, 2, 0, 0},
      {"箱=12=144", 7, 0, 0, 7},
      {"箱=12=144", 0, 0, 0, 0},
      {"箱=12", 30, -1, 2, 6},  // no second unit: UAmount2 untouched (-1 marks it)
      {"箱=0=0", 30.4, -1, -1, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    clsMtl l;
    // The -1 marks go in before the factors and the quantity, so that a part CalcFJAmount does not
    // write can be told from one it sets to 0.
    l.SetUAmount1(-1);
    l.SetUAmount2(-1);
    l.SetFZUnit(QString::fromUtf8(c.fzUnit));
    l.SetAmount(c.amount);
    // The larger factor is taken out first: 300 = 2 x 144 + 1 x 12 + 0. Factors of 0 are skipped,
    // and the base part is then the whole quantity, 30.4 giving 30.
    ASSERT_TRUE(l.CalcFJAmount());
    EXPECT_EQ(l.UAmount2(), c.u2);
    EXPECT_EQ(l.UAmount1(), c.u1);
    EXPECT_EQ(l.UBAmount(), c.ub);
  }
  clsMtl l;
  l.SetFZUnit(QStringLiteral("x=12=144"));
  // An empty text does not clear the factors already set.
  l.SetFZUnit(QString());
  EXPECT_EQ(l.FZUnit(), QStringLiteral("x=12=144"));
  l.SetUAmount1(1);
  l.SetUBAmount(5);
  EXPECT_EQ(l.Amount(), 0);  // the parts alone do not join
  // Setting the second unit's part is what joins all three into the quantity.
  l.SetUAmount2(3);
  EXPECT_EQ(l.Amount(), 3 * 144 + 12 + 5);
  // A unit's price is the deal price times its factor, 2 x 12 = 24; setting one divides back, 36 /
  // 12 = 3 and 288 / 144 = 2.
  l.SetCJPrice(2);
  EXPECT_EQ(l.UPrice1(), 24);
  l.SetUPrice1(36);
  EXPECT_EQ(l.CJPrice(), 3);
  l.SetUPrice2(288);
  EXPECT_EQ(l.CJPrice(), 2);
}

TEST_F(MtlArithmeticTest, ArithmeticThatCannotBeDoneIsRefusedAndChangesNothing) {
  // A factor whose whole value is 0 would divide by zero.
  modal.answer(QStringLiteral("辅助单位换算系数取整后为0"), vbOK, ModalDriver::Contains);
  clsMtl small;
  small.Code = QStringLiteral("A01");
  small.SetFZUnit(QStringLiteral("x=0.4"));
  small.SetAmount(10);
  // The 7 is a mark: it must survive the refused split.
  small.SetUBAmount(7);
  EXPECT_FALSE(small.CalcFJAmount());
  EXPECT_EQ(small.UBAmount(), 7);

  // A quantity beyond 32 bits.
  modal.answer(QStringLiteral("超出整数范围"), vbOK, ModalDriver::Contains);
  clsMtl big;
  big.SetFZUnit(QStringLiteral("x=12"));
  big.SetAmount(3e10);
  EXPECT_FALSE(big.CalcFJAmount());
  EXPECT_EQ(big.UAmount1(), 0);

  // The smallest whole quantity split by a factor of -1 divides without overflow.
  for (const char* fz : {"x=-1", "x=2=-1"}) {
    clsMtl least;
    least.SetFZUnit(QString::fromLatin1(fz));
    // In 32 bits, -2147483648 / -1 has no representable result.
    least.SetAmount(-2147483648.0);
    EXPECT_TRUE(least.CalcFJAmount()) << fz;
    EXPECT_EQ(least.UBAmount(), 0) << fz;
  }

  // A tax rate of -100 leaves no price before tax.
  modal.answer(QStringLiteral("税率为-100%"), vbOK, ModalDriver::Contains).reusable();
  clsMtl taxed;
  taxed.Cess = -100;
  taxed.SetCJPrice(4);
  EXPECT_FALSE(taxed.UpdatePrice(10));
  EXPECT_EQ(taxed.CJPrice(), 4);
  // This line has no deal price, so SetPrice does try to derive one and meets the same divisor, 1
  // - 100 / 100 = 0.
  clsMtl taxedNew;
  taxedNew.Cess = -100;
  EXPECT_FALSE(taxedNew.SetPrice(10));
  EXPECT_EQ(taxedNew.CJPrice(), 0);
}

TEST_F(MtlArithmeticTest, StockWarningSetsAndClearsItsFlag) {
  clsMtl l;
  l.Code = QStringLiteral("A01");
  l.UpAmount = 100;
  l.CurCkSumAmount = 120;
  EXPECT_EQ(l.GetWarnMsg(QStringLiteral("主仓")), QStringLiteral("商品[A01]在仓库 [主仓]中上限是100新库存将超过20"));
  EXPECT_EQ(l.KCFlag, 1);
  l.CurCkSumAmount = 100;  // at the limit: no warning, and no stale flag either
  EXPECT_EQ(l.GetWarnMsg(QStringLiteral("主仓")), QString());
  EXPECT_EQ(l.KCFlag, 0);
  l.DownAmount = 10;
  // Below the lower limit the message names the new stock itself, while above the upper limit it
  // names the excess, 120 - 100 = 20.
  l.CurCkSumAmount = 2.5;
  EXPECT_EQ(l.GetWarnMsg(QStringLiteral("主仓")), QStringLiteral("商品[A01]在仓库 [主仓]中下限是10新库存量2.5"));
  EXPECT_EQ(l.KCFlag, -1);
}

TEST_F(MtlArithmeticTest, PiecesCellTextAndClone) {
  clsMtl l;
  l.SetAmount(6);
  EXPECT_EQ(l.PerJS(), 6);
  EXPECT_EQ(l.JS, 1);
  // For MtlType 7 a JS of 0 stays 0 and the result is 0, where the ordinary line above ends with
  // JS 1 and 6 / 1.
  l.MtlType = 7;
  l.JS = 0;
  EXPECT_EQ(l.PerJS(), 0);
  EXPECT_EQ(l.JS, 0);

  l.Code = QStringLiteral("A01");
  l.name = QStringLiteral("螺丝");
  l.SalePrice = 2.5;
  EXPECT_EQ(l.GetCellText(), QStringLiteral("A01\r\n螺丝\r\n价格:2.5"));

  // A copy keeps what the bill window needs, prices included, and shares nothing.
  l.SetFZUnit(QStringLiteral("箱=12"));
  l.SetOriginPrice(10);
  l.SetAgio(0.9);
  l.YSFY = 3;
  l.JF = 2;
  l.GroupID = 4;
  l.sName = QStringLiteral("LS");
  l.RelOrderType = 41;
  l.RelBillDate = QStringLiteral("2024-01-05");
  l.CKName = QStringLiteral("主仓");
  l.ExpDate = QStringLiteral("2025-01-01");
  l.AmountExec = 2;
  l.SetUBAmount(5);
  // Set only so that the copy's empty pointer proves it was not carried over.
  l.mColPiHao = std::make_shared<int>(1);
  const clsMtlPtr c = l.Clone();
  EXPECT_EQ(c->Amount(), 6);
  EXPECT_DOUBLE_EQ(c->CJPrice(), 9);
  EXPECT_DOUBLE_EQ(c->OriginPrice(), 10);
  EXPECT_EQ(c->YSFY, 3);
  EXPECT_EQ(c->JF, 2);
  EXPECT_EQ(c->GroupID, 4);
  EXPECT_EQ(c->sName, QStringLiteral("LS"));
  EXPECT_EQ(c->RelOrderType, 41);
  EXPECT_EQ(c->RelBillDate, QStringLiteral("2024-01-05"));
  EXPECT_EQ(c->CKName, QStringLiteral("主仓"));
  EXPECT_EQ(c->ExpDate, QStringLiteral("2025-01-01"));
  EXPECT_EQ(c->AmountExec, 2);
  EXPECT_EQ(c->UBAmount(), 5);
  EXPECT_EQ(c->FZUnit(), QStringLiteral("箱=12"));
  EXPECT_FALSE(c->mColPiHao);
  // Both come to 9 + 3 / 6 = 9.5, which holds only if deal price, extra amount and quantity were
  // all copied.
  EXPECT_DOUBLE_EQ(c->Price(), l.Price());
}

}  // namespace
