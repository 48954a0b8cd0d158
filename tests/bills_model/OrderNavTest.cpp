// Moving the bill model among the bills of its kind: the ends, bills of another kind in the same
// table, a new bill, the own-bill and warehouse limits (with names that carry quotes), and the
// question before leaving a changed bill, whose refused save keeps the bill and its edits.
#include "bills_model/OrderModelFixture.h"
#include "rights/mdlGroupFilter.h"
#include "support/TestRights.h"
#include "system/mdlParm.h"

namespace {

// The receipts' rights item: the window asks the item of the kind it shows.
constexpr qint32 kNavMsgID = 1381;

class OrderNavTest : public OrderModelTest {
 protected:
  OrderNavTest() : OrderModelTest(QStringLiteral("qx_model_nav")) {}
  void SetUp() override {
    OrderModelTest::SetUp();
    if (IsSkipped()) return;
    mdlRights::UserPermDict().clear();
    // Stored in this order, so their IDs rise: a return (33) shares the table between them.
    storeBill(31, "RK1", "张三", "主仓");
    storeBill(33, "TH1", "张三", QString(), "主仓");
    storeBill(31, "RK2", "O'Brien", "O'Neil仓");
    storeBill(31, "RK3", "张三", QString(), "主仓");
    storeBill(31, "RK4", "李四", "副仓");
  }
  void TearDown() override {
    mdlSystem::gUserCKList().clear();
    mdlRights::UserPermDict().clear();
    OrderModelTest::TearDown();
  }
  QString shown() const { return model->mcOrder ? model->mcOrder->Code : QStringLiteral("<none>"); }
  // Moves from the bill `from` ("" a new unsaved bill, "-" none at all) in direction `dir`.
  QString move(const QString& from, qint32 dir) {
    if (from == QLatin1String("-")) {
      open(31, nullptr, false);
    } else if (from.isEmpty()) {
      auto bill = std::make_shared<clsOrder>();
      bill->SetOrderType(31);
      bill->Code = QStringLiteral("NEW1");
      open(31, bill, false);
    } else {
      openBill(31, from);
    }
    model->SetMsgID(kNavMsgID);
    told.clear();
    model->FindOrder(dir);
    return shown();
  }
};

TEST_P(OrderNavTest, MovesInTheOrderOfTheKeysWithinTheKind) {
  struct Case {
    const char* from;
    qint32 dir;
    const char* to;
    const char* told;
  } cases[] = {
      {"RK2", 0, "RK1", ""},
      {"RK2", 1, "RK1", ""},
      {"RK3", 1, "RK2", ""},  // the return between them is another kind
      {"RK1", 1, "RK1", "已经是最前项了"},
      {"RK2", 2, "RK3", ""},
      {"RK4", 2, "RK4", "已经是最后项了"},
      {"RK2", 3, "RK4", ""},
      {"", 2, "NEW1", ""},  // a new bill has no place: next does nothing
      {"", 1, "RK4", ""},   // previous from a new bill is the last
      {"-", 2, "RK1", ""},  // without a bill, next is the first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " dir " + std::to_string(c.dir));
    EXPECT_EQ(move(QString::fromUtf8(c.from), c.dir), QString::fromUtf8(c.to));
    EXPECT_EQ(told.join("|"), QString::fromUtf8(c.told));
  }
}

TEST_P(OrderNavTest, AFoundBillIsShownForEditing) {
  openBill(31, "RK1");
  model->mbChanged = false;
  model->FindOrder(2);
  EXPECT_EQ(shown(), "RK2");
  EXPECT_EQ(model->mlngOperType, 3);
  EXPECT_FALSE(model->mbChanged);
  EXPECT_EQ(model->mcOrder->BillMan, "O'Brien");
  EXPECT_EQ(view->Text(mdlJxc::OrderText::Code), "RK2");
  EXPECT_EQ(model->mlngOrderID, model->mcOrder->ID);
}

TEST_P(OrderNavTest, AKindWithoutBillsHasNoFirstOrLast) {
  for (qint32 dir : {0, 3}) {
    open(41, nullptr, false);
    model->FindOrder(dir);
    EXPECT_EQ(shown(), "<none>");
    EXPECT_EQ(told.join("|"), "数据库中不存在记录！");
    told.clear();
  }
}

TEST_P(OrderNavTest, OwnBillLimitAppliesToUsersWithoutTheAuditRight) {
  gParm.OnlySeeMe = 1;
  // With the audit right every bill is reached.
  EXPECT_EQ(move("RK1", 2), "RK2");
  RefuseOper(kNavMsgID, 5);
  EXPECT_EQ(move("RK1", 2), "RK3");
  EXPECT_EQ(move("RK3", 2), "RK3");
  EXPECT_EQ(told.join("|"), "已经是最后项了");
  EXPECT_EQ(move("RK3", 3), "RK3");
  // A user name with a quote is a name, not SQL.
  gSys.UserName = QStringLiteral("O'Brien");
  EXPECT_EQ(move("RK4", 0), "RK2");
  EXPECT_EQ(move("RK2", 1), "RK2");
  EXPECT_EQ(told.join("|"), "已经是最前项了");
}

TEST_P(OrderNavTest, WarehouseLimitOnStockBillsTakesThePlaceOfTheOwnBillLimit) {
  gParm.OnlySeeMe = 1;
  RefuseOper(kNavMsgID, 5);
  mdlSystem::gUserCKList() = QStringLiteral("'O''Neil仓', '副仓'");
  EXPECT_EQ(move("RK1", 2), "RK2");  // O'Brien's bill: the own-bill limit does not apply
  EXPECT_EQ(move("RK2", 2), "RK4");  // RK3 only leaves 主仓
  EXPECT_EQ(move("RK4", 0), "RK2");
  EXPECT_EQ(move("RK2", 1), "RK2");
  EXPECT_EQ(told.join("|"), "已经是最前项了");
}

TEST_P(OrderNavTest, AWarehouseListThatIsNoListOfNamesReachesNothing) {
  mdlSystem::gUserCKList() = QStringLiteral("'主仓') Or 1=1 Or InCK In ('x'");
  EXPECT_EQ(move("RK1", 2), "RK1");
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.back().procedure, "FindOrder");
}

TEST_P(OrderNavTest, AChangedBillAsksFirstAndARefusedSaveStaysWithItsEdits) {
  openBill(31, "RK2");
  model->SetMsgID(kNavMsgID);
  // A line without quantity: the save refuses it.
  addLine("G1", 0, 2);
  model->mcOrder->Remark = QStringLiteral("改过");
  model->mbChanged = true;
  modal.answer(QStringLiteral("单据已经改变，是否保存新单据?"), vbYes);
  model->FindOrder(2);
  EXPECT_EQ(shown(), "RK2");
  EXPECT_EQ(model->mcOrder->Remark, "改过");
  EXPECT_TRUE(model->mbChanged);
  EXPECT_EQ(view->grdPage()->Rows(), 2);

  // No: the edits are dropped and the move goes on.
  modal.answer(QStringLiteral("单据已经改变，是否保存新单据?"), vbNo);
  model->FindOrder(2);
  EXPECT_EQ(shown(), "RK3");
  EXPECT_FALSE(model->mbChanged);
  EXPECT_EQ(text("Select Remark From JXC_IOCK Where Code='RK2'"), "");
}

TEST_P(OrderNavTest, AnAuditedBillIsLeftWithoutAQuestion) {
  exec("Update JXC_IOCK Set CheckFlag=1 Where Code='RK2'");
  openBill(31, "RK2");
  model->mbChanged = true;
  model->FindOrder(2);  // no answer given: a question would fail the test
  EXPECT_EQ(shown(), "RK3");
}

INSTANTIATE_TEST_SUITE_P(Engines, OrderNavTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
