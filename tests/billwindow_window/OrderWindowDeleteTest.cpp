// The bill window's delete without showing it, as a partner's bill page uses it: the window's
// question, header and lines removed together and the stock given back; nothing deleted when
// the user says no or the bill is not stored (and the user is told so).
#include "bills_stock/StockFixture.h"
#include "billwindow_window/OrderWindowFixture.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/ModalSeam.h"

namespace {

class OrderWindowDeleteTest : public OrderWindowFixture {
 protected:
  OrderWindowDeleteTest() : OrderWindowFixture(QStringLiteral("qx_windel")) {}
  void SetUp() override {
    OrderWindowFixture::SetUp();
    if (IsSkipped()) return;
    exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit) Values (1, 'G1', '螺丝', '个')"));
  }

  // A receipt of the goods into W1, stored with its lines and its stock posted.
  void receipt(const QString& code, double amount) {
    clsOrder bill = stocktest::Bill(31, code, QStringLiteral("W1"), QString(), 1);
    ASSERT_TRUE(stocktest::Save(db(), bill, {stocktest::Line(QStringLiteral("G1"), amount)}));
  }
  // A bill window opened on the receipt as a bill page opens it, never shown.
  bool deleteBill(const QString& code) {
    win = std::make_unique<dlgOrder>();
    OrderRef ref;
    ref.Code = code;
    ref.OrderType = 31;
    ref.OperType = 3;
    win->Init(&ref, 31, 1, 0, QString());
    const bool deleted = win->DeleteBill();
    EXPECT_FALSE(win->isVisible());
    return deleted;
  }
  QString stock() {
    const QStringList r = rows(QStringLiteral("Select Amount From JXC_CKCJB Where CKName='W1' And CLCode='G1'"));
    return r.isEmpty() ? QStringLiteral("0") : r.join(QLatin1Char(','));
  }
  int stored(const QString& code) {
    return int(num("Select Count(*) From JXC_IOCK Where Code = " + SqlStr(code))) +
           int(num("Select Count(*) From JXC_IOCKCJB Where BillCode = " + SqlStr(code)));
  }
  static QString question(const QString& code) {
    return QStringLiteral("确实要删除单据【编号=") + code + QStringLiteral("】的单据吗？");
  }
};

TEST_P(OrderWindowDeleteTest, DeletesHeaderAndLinesAndGivesTheStockBack) {
  receipt(QStringLiteral("RK1"), 5);
  receipt(QStringLiteral("RK2"), 3);
  ASSERT_EQ(stock(), QStringLiteral("8"));
  modal.answer(question(QStringLiteral("RK2")), vbYes);
  EXPECT_TRUE(deleteBill(QStringLiteral("RK2")));
  EXPECT_EQ(stored(QStringLiteral("RK2")), 0);
  EXPECT_EQ(stored(QStringLiteral("RK1")), 2) << "the other receipt stays";
  EXPECT_EQ(stock(), QStringLiteral("5"));
  EXPECT_TRUE(stocktest::StockDrift(db()).isEmpty());
  EXPECT_TRUE(told.isEmpty()) << told.join(QLatin1Char('|')).toStdString();
}

// The last bill of its kind deleted: no other bill comes on screen, so its number, header and
// lines leave the window with it.
TEST_P(OrderWindowDeleteTest, TheLastBillOfItsKindLeavesTheWindowEmpty) {
  receipt(QStringLiteral("RK1"), 5);
  modal.answer(question(QStringLiteral("RK1")), vbYes);
  ASSERT_TRUE(deleteBill(QStringLiteral("RK1")));
  EXPECT_EQ(stored(QStringLiteral("RK1")), 0);
  EXPECT_EQ(win->txtCode->text(), QString());
  ControlItem* ck = win->CtrlItems() ? win->CtrlItems()->GetItem(QStringLiteral("InCK")) : nullptr;
  ASSERT_TRUE(ck);
  EXPECT_EQ(ck->Text(), QString());
  EXPECT_EQ(win->grdPage()->Rows(), win->grdPage()->FixedRows());
}

TEST_P(OrderWindowDeleteTest, NothingGoesWhenTheUserSaysNoOrTheBillIsNotStored) {
  receipt(QStringLiteral("RK1"), 5);
  modal.answer(question(QStringLiteral("RK1")), vbNo);
  EXPECT_FALSE(deleteBill(QStringLiteral("RK1")));
  EXPECT_EQ(stored(QStringLiteral("RK1")), 2);
  EXPECT_EQ(stock(), QStringLiteral("5"));

  // A code no stored bill has (deleted meanwhile from another window): the user is told, and
  // not asked.
  modal.answer(QStringLiteral("单据还未增加到数据库，无法删除！"), vbOK);
  EXPECT_FALSE(deleteBill(QStringLiteral("RK9")));
  EXPECT_EQ(stored(QStringLiteral("RK1")), 2);
  EXPECT_EQ(stock(), QStringLiteral("5"));
}

INSTANTIATE_TEST_SUITE_P(Engines, OrderWindowDeleteTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
