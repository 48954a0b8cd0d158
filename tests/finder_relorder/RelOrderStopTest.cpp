// The bill window walking the bills picked in the reference picker: a bill referenced already is
// refused and the walk goes on; a bill that cannot be taken stops it, saying which and how many
// went before, and the bills after it stay out.
#include "bills_lines/LinesFixture.h"

namespace {

class RelOrderStopTest : public OrderLinesTest {
 protected:
  void SetUp() override {
    OrderLinesTest::SetUp();
    if (IsSkipped()) return;
    exec(QStringLiteral("Insert Into JXC_Order (ID, Code, OrderType, BillDate, FlagE) Values "
                        "(1, 'XSDD1', 2, '2024-05-01 00:00:00', 0), (3, 'XSDD3', 2, '2024-05-03 00:00:00', 0)"));
    exec(QStringLiteral("Insert Into JXC_OrderCJB (ID, BillCode, OrderNo, CLCode, CLName, Unit, Amount, AmountExec, "
                        "Price, EditFlag) Values (11, 'XSDD1', 1, 'G1', '螺丝', '个', 10, 4, 10, 0), "
                        "(31, 'XSDD3', 1, 'G2', '螺母', '个', 1, 0, 20, 0)"));
  }
};

TEST_P(RelOrderStopTest, ABillThatCannotBeTakenStopsTheWalkAndSaysWhere) {
  // The lines of payment applications cannot be read: such a bill cannot be taken.
  exec(QStringLiteral("Drop View v_JXC_SQDetail"));
  exec(QStringLiteral("Drop Table JXC_SQDetail"));
  openGoods(41);
  ASSERT_TRUE(model->InsertMtlByRelOrder(QStringLiteral("XSDD1"), 2));
  // XSDD1 again is refused and passed; the application FKSQ1 stops the walk.
  EXPECT_FALSE(model->InsertRelOrderInfo(
      sourceList({{QStringLiteral("XSDD1"), 2}, {QStringLiteral("FKSQ1"), 101}, {QStringLiteral("XSDD3"), 2}})));
  EXPECT_EQ(told, (QStringList{QStringLiteral("不能重复引用单据！"),
                               QStringLiteral("单据FKSQ1未能引用，已引用1项，其余的没有引用！")}));
  EXPECT_EQ(lineCount(), 1);
  // Without the bad bill the walk takes every bill.
  told.clear();
  EXPECT_TRUE(model->InsertRelOrderInfo(sourceList({{QStringLiteral("XSDD1"), 2}, {QStringLiteral("XSDD3"), 2}})));
  EXPECT_EQ(told, QStringList{QStringLiteral("不能重复引用单据！")});
  EXPECT_EQ(lineCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, RelOrderStopTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
