// Deposits of a stay on both engines: each booking is one row of its receipt, refunds are
// negative rows paid in cash, the stay's booked days grow by the days bought and its deposit
// total is the sum of its rows; a booking that fails leaves nothing of itself.
#include <gtest/gtest.h>

#include "bills_order/BillOpFixture.h"
#include "venue/clsHotel.h"
#include "venue/mdlHotelYJ.h"

namespace {

class DepositsTest : public BillOpTest {
 protected:
  void SetUp() override {
    clsHotel::Clock = [] { return QDateTime(QDate(2026, 12, 13), QTime(10, 30, 0)); };
    openDataFile(QStringLiteral("venuedeposit"));
    if (HasFatalFailure() || IsSkipped()) return;
    exec(QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code, Customer, YZDays, YJMoney) "
                        "Values (1, 'KF-1', '101', 'O''Neil', 1, 0)"));
    exec(QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code, Customer, YZDays, YJMoney) "
                        "Values (2, 'KF-2', '102', '李四', 2, 80)"));
    exec(QStringLiteral("Insert Into Hotel_YJGL (ID, BillCode, RelBillCode, Code, TotalPrice, SKMode) "
                        "Values (1, 'KF-2', 'KF-2', '102', 80, '现金')"));
  }
  void TearDown() override {
    clsHotel::Clock = nullptr;
    BillOpTest::TearDown();
  }
  // The window's unit as the deposit window fills it: its receipt, amount, days and way of payment.
  static clsHotel unit(const QString& receipt, double amount, int days, const QString& mode) {
    clsHotel h;
    h.ID = 1;
    h.Code = QStringLiteral("101");
    h.Customer = QStringLiteral("O'Neil");
    h.BillCode = receipt;
    h.YJMoney = amount;
    h.XZDays = days;
    h.SKMode = mode;
    return h;
  }
  QStringList deposits() {
    return rows(QStringLiteral("Select BillCode, RelBillCode, TotalPrice, SKMode From Hotel_YJGL Where RelBillCode='KF-1' "
                               "Order By ID"));
  }
  QString stay(const QString& code = QStringLiteral("KF-1")) {
    return rows(QStringLiteral("Select YZDays, YJMoney From Hotel_BKKD Where BillCode='") + code + QLatin1Char('\'')).value(0);
  }
};

// One stay's bookings in turn, each with the rows, the stay and the unit's total after it.
TEST_P(DepositsTest, BookingsAddUpToTheStaysDeposit) {
  struct Step {
    const char* what;
    const char* receipt;
    double amount;
    int days;
    const char* mode;
    QStringList rows;
    const char* stay;
    double total;
  };
  const Step steps[] = {
      {"the opening deposit under the stay's own code", "KF-1", 300, 0, "微信支付",
       {QStringLiteral("KF-1|KF-1|300|微信支付")}, "1|300", 300},
      {"the same receipt booked again replaces its row", "KF-1", 300, 0, "微信支付",
       {QStringLiteral("KF-1|KF-1|300|微信支付")}, "1|300", 300},
      {"a further deposit buying two days, with no way of payment", "YJ-1", 200, 2, "",
       {QStringLiteral("KF-1|KF-1|300|微信支付"), QStringLiteral("YJ-1|KF-1|200|现金")}, "3|500", 500},
      {"a refund is a negative row paid in cash", "YJ-2", -100, 0, "银行卡",
       {QStringLiteral("KF-1|KF-1|300|微信支付"), QStringLiteral("YJ-1|KF-1|200|现金"), QStringLiteral("YJ-2|KF-1|-100|现金")},
       "3|400", 400},
      {"cents add up", "YJ-3", 0.1, 0, "现金",
       {QStringLiteral("KF-1|KF-1|300|微信支付"), QStringLiteral("YJ-1|KF-1|200|现金"), QStringLiteral("YJ-2|KF-1|-100|现金"),
        QStringLiteral("YJ-3|KF-1|0.1|现金")},
       "3|400.1", 400.1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    clsHotel h = unit(QString::fromUtf8(s.receipt), s.amount, s.days, QString::fromUtf8(s.mode));
    EXPECT_TRUE(inTrans([&] { return mdlHotel::HotelAddYJ(h, QStringLiteral("KF-1"), notify()); }));
    EXPECT_EQ(deposits(), s.rows);
    EXPECT_EQ(stay(), QString::fromUtf8(s.stay));
    EXPECT_DOUBLE_EQ(h.YJMoney, s.total);
  }
  // The rows carry the unit (a guest name with a quote too) and the time of the booking; the
  // other stay is untouched.
  EXPECT_EQ(rows(QStringLiteral("Select Code, Customer From Hotel_YJGL Where BillCode='YJ-1'")),
            QStringList{QStringLiteral("101|O'Neil")});
  EXPECT_EQ(testdb::Scalar(db(), QStringLiteral("Select BillDate From Hotel_YJGL Where BillCode='YJ-1'")).toDateTime(),
            clsHotel::Now());
  EXPECT_EQ(stay(QStringLiteral("KF-2")), QStringLiteral("2|80"));
  EXPECT_EQ(messages, QStringList());
}

// A booking that fails keeps nothing of itself, even where the caller goes on and commits:
// neither the row, nor the days, nor a total; the unit keeps the amount typed.
TEST_P(DepositsTest, AFailedBookingKeepsNothing) {
  exec(QStringLiteral("Alter Table Hotel_BKKD Rename Column YJMoney To YJMoneyGone"));
  clsHotel h = unit(QStringLiteral("YJ-1"), 200, 2, QStringLiteral("现金"));
  bool booked = true;
  EXPECT_TRUE(inTrans([&] {
    exec(QStringLiteral("Update Hotel_BKKD Set Remark='续押' Where BillCode='KF-2'"));
    booked = mdlHotel::HotelAddYJ(h, QStringLiteral("KF-1"), notify());
    return true;
  }));
  EXPECT_FALSE(booked);
  EXPECT_EQ(deposits(), QStringList());
  EXPECT_EQ(rows(QStringLiteral("Select YZDays, Remark From Hotel_BKKD Order By ID")),
            (QStringList{QStringLiteral("1|"), QStringLiteral("2|续押")}));
  EXPECT_DOUBLE_EQ(h.YJMoney, 200);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith(QStringLiteral("押金没有保存"))) << messages[0].toStdString();

  // In the venue save the failure rolls the whole save back.
  messages.clear();
  EXPECT_FALSE(inTrans([&] {
    exec(QStringLiteral("Update Hotel_BKKD Set Remark='开单' Where BillCode='KF-1'"));
    return mdlHotel::HotelAddYJ(h, QStringLiteral("KF-1"), notify());
  }));
  EXPECT_EQ(rows(QStringLiteral("Select Remark From Hotel_BKKD Where BillCode='KF-1'")), QStringList{QString()});
}

// A refund can give back at most what the stay holds: one cent more is refused and leaves the
// rows as they were; the whole deposit goes back. (A merged group's checkout refunds each stay's
// own deposit, so it never needs more.)
TEST_P(DepositsTest, ARefundAboveTheStaysDepositIsRefused) {
  clsHotel open = unit(QStringLiteral("KF-1"), 300, 0, QStringLiteral("现金"));
  ASSERT_TRUE(inTrans([&] { return mdlHotel::HotelAddYJ(open, QStringLiteral("KF-1"), notify()); }));
  clsHotel tooMuch = unit(QStringLiteral("TY-1"), -300.01, 0, QStringLiteral("现金"));
  EXPECT_FALSE(inTrans([&] { return mdlHotel::HotelAddYJ(tooMuch, QStringLiteral("KF-1"), notify()); }));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], QStringLiteral("退押金金额不能大于已交押金[300]！"));
  EXPECT_EQ(deposits(), QStringList{QStringLiteral("KF-1|KF-1|300|现金")});
  EXPECT_EQ(stay(), QStringLiteral("1|300"));

  clsHotel all = unit(QStringLiteral("TY-1"), -300, 0, QStringLiteral("现金"));
  EXPECT_TRUE(inTrans([&] { return mdlHotel::HotelAddYJ(all, QStringLiteral("KF-1"), notify()); }));
  EXPECT_EQ(stay(), QStringLiteral("1|0"));

}

INSTANTIATE_TEST_SUITE_P(Engines, DepositsTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
