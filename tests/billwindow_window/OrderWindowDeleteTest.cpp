// The bill window's delete without showing it, as a partner's bill page uses it: the window's
// question, header and lines removed together and the stock given back; nothing deleted when
// the user says no or the bill is not stored (and the user is told so).
#include "bills_stock/StockFixture.h"
#include "billwindow_window/OrderWindowFixture.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/ModalSeam.h"
#include "system/mdlParm.h"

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
  bool deleteBill(const QString& code, qint32 kind = 31) {
    win = std::make_unique<dlgOrder>();
    OrderRef ref;
    ref.Code = code;
    ref.OrderType = kind;
    ref.OperType = 3;
    win->Init(&ref, kind, 1, 0, QString());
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

// Where bills are voided instead of deleted (单据不允许删除，自动作废): a receipt that settled a sale,
// voided, no longer holds the sale, which can then be voided in turn.
TEST_P(OrderWindowDeleteTest, ASaleSettledByAVoidedReceiptCanBeVoided) {
  receipt(QStringLiteral("RK1"), 5);
  clsOrder sale = stocktest::Bill(41, QStringLiteral("XS1"), QString(), QStringLiteral("W1"), -1);
  ASSERT_TRUE(stocktest::Save(db(), sale, {stocktest::Line(QStringLiteral("G1"), 2)}));
  exec(QStringLiteral("Insert Into JXC_SFB (ID, OrderType, Code, OrderCaption, TotalPrice, FlagE) Values "
                      "(1, 81, 'SKD1', '收款单', 2.5, 0)"));
  exec(QStringLiteral("Insert Into JXC_SFDetail (ID, BillCode, RelBillCode, RelOrderType, BCSFMoney, EditFlag) Values "
                      "(1, 'SKD1', 'XS1', 41, 2.5, 0)"));
  const qint32 delState = gParm.DelState;
  gParm.DelState = 1;
  auto voidQuestion = [](const QString& code) {
    return QStringLiteral("单据作废后将无法恢复，确实要作废单据【编号=") + code + QStringLiteral("】的单据吗？");
  };
  modal.answer(voidQuestion(QStringLiteral("SKD1")), vbYes);
  const bool receiptVoided = deleteBill(QStringLiteral("SKD1"), 81);
  modal.answer(voidQuestion(QStringLiteral("XS1")), vbYes);
  const bool saleVoided = deleteBill(QStringLiteral("XS1"), 41);
  gParm.DelState = delState;
  EXPECT_TRUE(receiptVoided);
  EXPECT_TRUE(saleVoided) << told.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(num("Select FlagE From JXC_IOCK Where Code = 'XS1'"), -1);
  EXPECT_EQ(stock(), QStringLiteral("5"));
  EXPECT_TRUE(told.isEmpty()) << told.join(QLatin1Char('|')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, OrderWindowDeleteTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
