// Opening the bill model on a kind: the kind's row, its tables and page type, the state Init
// leaves, the header panel of the kind's layout and the copy between a panel and a row.
#include "bills_model/OrderModelFixture.h"

namespace {

class OrderSetUpTest : public OrderModelTest {};

// The page type of the kinds, at the edges of each range.
TEST(OrderPropTypeTest, KindsFallOnTheirSide) {
  const std::vector<std::pair<qint32, qint32>> cases = {
      {-1, 1}, {0, 1}, {2, 1}, {20, 1}, {59, 1}, {60, 0}, {61, 2}, {71, 2}, {81, 2}, {101, 2}, {4699, 2},
      {4700, 0}, {4701, 1}, {5099, 1}, {5100, 0}, {5101, 4}, {9000, 4}};
  for (const auto& [kind, type] : cases) EXPECT_EQ(mdlJxc::OrderModel::GetPropType(kind), type) << kind;
}

TEST_P(OrderSetUpTest, InitReadsTheKind) {
  mdlJxc::OrderModel& m = open(31, nullptr, false);
  EXPECT_EQ(m.mlngOrderType, 31);
  EXPECT_EQ(m.mlGridTypeC, 121);
  EXPECT_EQ(m.mstrCaption, "采购收货单");
  EXPECT_EQ(m.mstrTable, "JXC_IOCK");
  EXPECT_EQ(m.mstrTableProp, "JXC_IOCKCJB");
  EXPECT_EQ(m.mlngPropType, mdlJxc::kPropGoods);
  EXPECT_EQ(m.mRet, 2);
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
