// Input no bill may store, refused at the save with a message naming the line or the field, and
// nothing written: a price that is no number, a NUL in the bill's number or in the customer's
// name, goods the goods master does not know.
#include <cmath>
#include <limits>

#include "bills_save/OrderSaveFixture.h"

namespace {

class OrderBadInputTest : public OrderSaveTest {};

TEST_P(OrderBadInputTest, EachIsRefusedNamingItsLineOrFieldAndNothingIsWritten) {
  const QString nul = QString(QChar(0));
  struct Case {
    const char* what;
    qint32 kind;
    qint32 allowZero;  // 0: no delivery may take the stock below zero
    std::function<void(mdlJxc::OrderModel&)> enter;
    QString told;
  } cases[] = {
      {"a price that is no number", 31, 0,
       [&](mdlJxc::OrderModel&) { addLine(QStringLiteral("G1"), 2, std::numeric_limits<double>::quiet_NaN()); },
       QStringLiteral("第1行商品[G1]的[OriginPrice]不是有效的数字，无法保存！")},
      {"a NUL in the bill's number", 41, 1,
       [&](mdlJxc::OrderModel&) {
         view->SetText(mdlJxc::OrderText::Code, QStringLiteral("XSCK") + nul + QStringLiteral("1"));
         addLine(QStringLiteral("G1"), 1, 3);
       },
       QStringLiteral("单据编号含有无效字符，请重新输入!")},
      {"a NUL in the customer's name", 41, 1,
       [&](mdlJxc::OrderModel& m) {
         m.mcOrder->Customer = QStringLiteral("明达") + nul + QStringLiteral("商行");
         addLine(QStringLiteral("G1"), 1, 3);
       },
       QStringLiteral("客户名称含有无效字符，请重新输入!")},
      {"goods the goods master does not know", 41, 0,
       [&](mdlJxc::OrderModel&) { addLine(QStringLiteral("ZZ9"), 1, 3); },
       QStringLiteral("第1行的商品编码[ZZ9]在商品资料中不存在，无法保存！")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    told.clear();
    gParm.AllowZeroKC = c.allowZero;
    mdlJxc::OrderModel& m = newBill(c.kind, QStringLiteral("W1"), QStringLiteral("W1"));
    c.enter(m);
    EXPECT_FALSE(m.ProcSaveOrder(false));
    // Told once, naming the field or the line (the save may say first that it failed).
    ASSERT_EQ(told.size(), 1) << told.join('|').toStdString();
    EXPECT_TRUE(told[0].endsWith(c.told)) << told[0].toStdString();
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From JXC_IOCK")), 0);
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From JXC_IOCKCJB")), 0);
    EXPECT_EQ(count(QStringLiteral("Select Count(*) From JXC_CKCJB Where Amount <> 0")), 0);
    EXPECT_TRUE(m.mbChanged);
  }
  EXPECT_EQ(rows(QStringLiteral("Select CostPrice From Pub_CJB Where Code='G1'")), QStringList{"0"});
}

INSTANTIATE_TEST_SUITE_P(Engines, OrderBadInputTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
