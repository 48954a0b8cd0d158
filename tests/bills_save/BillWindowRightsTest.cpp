// A bill window opened without a rights item (as a follow-up, a reference or a list opens it)
// asks the rights of the bill kind it shows, before and after moving to another bill: a user
// who may only view receipts adds, saves, deletes, voids and audits none, and the data file
// keeps its bills.
#include "bills_save/OrderSaveFixture.h"
#include "rights/mdlRights.h"
#include "support/TestRights.h"

namespace {

class BillWindowRightsTest : public OrderSaveTest {};

TEST_P(BillWindowRightsTest, AWindowWithoutAnItemAsksTheRightsOfTheKindItShows) {
  const QString first = stockIn(QStringLiteral("W1"), QStringLiteral("G1"), 10);
  const QString second = stockIn(QStringLiteral("W1"), QStringLiteral("G1"), 5);
  const QStringList before = storedBill(first) + storedBill(second);
  RightsRestorer restore;
  RefuseOpers(1381, {PermOper::Add, PermOper::Edit, PermOper::Delete, PermOper::Audit, PermOper::Execute});
  const QString denial = mdlRights::DenialText();

  mdlJxc::OrderModel& m = openBill(31, first);
  EXPECT_EQ(m.RightsItem(), 1381);
  const auto refusedEverything = [&](const char* where) {
    SCOPED_TRACE(where);
    view->grdPage()->SetTextMatrix(1, view->grdPage()->ColIndex(QStringLiteral("Amount")), QStringLiteral("2"));
    mdlMtl::MtlOfRowData(view->grdPage()->RowData(1))->SetAmount(2);
    m.mbChanged = true;
    modal.answer(denial, vbOK);
    EXPECT_FALSE(m.ProcSaveOrder(false));
    for (qint32 oper : {4, 9, 2}) {
      modal.answer(denial, vbOK);
      m.ProcOrder(oper, false);
    }
    modal.answer(denial, vbOK);
    m.ProcAudit(1);
    modal.answer(denial, vbOK);
    m.ProcExec(1);
    modal.expectAllUsed();
  };
  refusedEverything("the bill opened");
  // 末项: the other receipt, with the same rights.
  m.mbChanged = false;
  m.FindOrder(3);
  ASSERT_EQ(m.mcOrder->Code, second);
  refusedEverything("the bill moved to");
  EXPECT_EQ(storedBill(first) + storedBill(second), before);
  EXPECT_EQ(stock("W1", "G1"), QStringLiteral("15"));
}

// The kind's item counts whatever item the opener named; a kind without one (a venue kind)
// asks the item named.
TEST_P(BillWindowRightsTest, TheKindsItemComesBeforeTheItemNamed) {
  struct Case {
    qint32 kind, named, asked;
  } cases[] = {{41, 0, 1084}, {51, 2451, 1090}, {48, 1084, 1084}, {2102, 1162, 1162}, {6, 0, 0}};
  for (const Case& c : cases) {
    mdlJxc::OrderModel& m = open(c.kind, nullptr, false);
    m.SetMsgID(c.named);
    EXPECT_EQ(m.RightsItem(), c.asked) << c.kind;
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, BillWindowRightsTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
