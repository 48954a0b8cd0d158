// The checks before a stored bill is changed: who refers to it, and whether later stock bills
// will have their cost prices recomputed.
#include "bills/mdlJxcCheck.h"

#include "bills_follow/FollowFixture.h"
#include "bills_stock/StockFixture.h"
#include "system/mdlParm.h"

namespace {

using mdlJxc::Stored;

struct RefCase {
  const char* name;
  QString code;
  qint32 kind;
  Stored found;
  QString msg;
};

}  // namespace

// A receipt settled by a payment is named by the payment alone; a bill taken by a stock bill
// names it with the advice; a payment line counts only against receipts and deliveries.
TEST_P(FollowTest, ABillReferencedByALaterBillMayNotBeChanged) {
  clsOrder used = stocktest::Bill(51, QStringLiteral("LL1"), QString(), QStringLiteral("主仓"), -1);
  used.OrderCaption = QStringLiteral("领料出库单");
  clsMtlPtr line = stocktest::Line(QStringLiteral("G1"), 1);
  line->RelBillCode = QStringLiteral("LL0");
  line->RelOrderType = 51;
  saveBill(used, {line}, -1, QStringLiteral("主仓"));
  exec(QStringLiteral("Insert Into JXC_SFB (ID, OrderType, Code, OrderCaption) Values (1, 71, 'FK1', '付款单')"));
  exec(QStringLiteral("Insert Into JXC_SFDetail (ID, BillCode, RelBillCode) Values (1, 'FK1', 'RK0'), (2, 'FK1', 'LL2')"));
  const QString advice = QStringLiteral("\r请先删除引用该单据的单据号，然后再试着修改或者删除本单据！");
  const RefCase cases[] = {
      {"settled receipt", QStringLiteral("RK0"), 31, Stored::Yes, QStringLiteral("付款单:FK1")},
      {"taken by a stock bill", QStringLiteral("LL0"), 51, Stored::Yes, QStringLiteral("领料出库单:LL1") + advice},
      {"a payment line against a requisition", QStringLiteral("LL2"), 51, Stored::No, QString()},
      {"nobody's source", QStringLiteral("LL1"), 51, Stored::No, QString()},
  };
  for (const RefCase& c : cases) {
    SCOPED_TRACE(c.name);
    clsOrder bill = stocktest::Bill(c.kind, c.code, QString(), QString(), 1);
    QString sMsg = QStringLiteral("old");
    EXPECT_EQ(mdlJxc::IsHasYYEx(bill, sMsg), c.found);
    EXPECT_EQ(sMsg, c.msg);
    QStringList told;
    EXPECT_EQ(mdlJxc::CheckOrderNotReferenced(bill, false, [&](const QString& m) { told << m; }), c.found == Stored::No);
    EXPECT_EQ(told, c.found == Stored::No ? QStringList{}
                                          : QStringList{QStringLiteral("该单据已被引用，无法修改或删除！\r") + c.msg});
  }
  QStringList told;
  EXPECT_FALSE(mdlJxc::CheckOrderNotReferenced(stocktest::Bill(31, QStringLiteral("RK0"), QString(), QString(), 1), true,
                                               [&](const QString& m) { told << m; }));
  EXPECT_EQ(told, QStringList{QStringLiteral("该单据已被引用，无法作废！\r付款单:FK1")});
  EXPECT_TRUE(errors.empty());
}

// A check that cannot be made refuses the operation: the bill might be referenced.
TEST_P(FollowTest, AReferenceCheckThatFailsRefusesTheOperation) {
  exec(QStringLiteral("Drop View v_cjio"));
  const clsOrder bill = stocktest::Bill(51, QStringLiteral("LL0"), QString(), QString(), -1);
  QString sMsg;
  EXPECT_EQ(mdlJxc::IsHasYYEx(bill, sMsg), Stored::Failed);
  EXPECT_TRUE(sMsg.startsWith(QStringLiteral("无法检查该单据是否已被引用："))) << sMsg.toStdString();
  EXPECT_TRUE(mdlJxc::IsHasYY(bill, sMsg));
  QStringList told;
  EXPECT_FALSE(mdlJxc::CheckOrderNotReferenced(bill, false, [&](const QString& m) { told << m; }));
  EXPECT_FALSE(mdlJxc::CheckOrderNotReferenced(bill, true, [&](const QString& m) { told << m; }));
  ASSERT_EQ(told.size(), 2);
  EXPECT_TRUE(told[0].startsWith(QStringLiteral("无法修改或删除：无法检查"))) << told[0].toStdString();
  EXPECT_TRUE(told[1].startsWith(QStringLiteral("无法作废：无法检查"))) << told[1].toStdString();
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0].procedure, QStringLiteral("IsHasYY"));
}

// Later stock bills are named only for a stock-in bill under an averaged cost.
TEST_P(FollowTest, LaterStockBillsAreNamedUnderAnAveragedCost) {
  clsOrder later = stocktest::Bill(51, QStringLiteral("LL1"), QString(), QStringLiteral("主仓"), -1);
  later.OrderCaption = QStringLiteral("领料出库单");
  saveBill(later, {stocktest::Line(QStringLiteral("G1"), 1)}, -1, QStringLiteral("主仓"));
  clsOrder first = stored(31, QStringLiteral("RK0"));
  const clsOrder last = stored(51, QStringLiteral("LL1"));
  clsOrder lastIn = last;
  lastIn.InOutType = 1;
  clsOrder order = first;
  order.SetOrderType(1);
  QString sMsg;
  gParm.GoodsPriceCalcType = 0;
  EXPECT_FALSE(mdlJxc::IsHasNextOrder(first, sMsg));
  gParm.GoodsPriceCalcType = 1;
  EXPECT_TRUE(mdlJxc::IsHasNextOrder(first, sMsg));
  EXPECT_EQ(sMsg, QStringLiteral("领料出库单:LL1\r采用加权平均价计算方法，后面有相关的出入库单号，将会重新计算成本价！"));
  EXPECT_FALSE(mdlJxc::IsHasNextOrder(last, sMsg));
  EXPECT_EQ(sMsg, QString());
  EXPECT_FALSE(mdlJxc::IsHasNextOrder(lastIn, sMsg));
  EXPECT_FALSE(mdlJxc::IsHasNextOrder(order, sMsg));
}
