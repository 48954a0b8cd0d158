// A member's totals after a venue checkout, on both engines: figures from top-ups, goods bills
// and venue payments, points and grade; names that recompute and names that do not; a failed
// sum keeps the old totals.
#include <gtest/gtest.h>

#include "bills_order/BillOpFixture.h"
#include "venue/mdlHotelMember.h"

namespace {

// Sets up one member with deliberately wrong totals, lets each test add payment rows through the
// helpers, runs SaveMemTotal inside inTrans and compares the member's row as one joined string.
// Top-ups and goods bills point to the member by ID, venue payments by code, so a test has to give
// both consistently.
class VenueMemberTotalsTest : public BillOpTest {
 protected:
  void SetUp() override {
    openDataFile(QStringLiteral("venuemember"));
    // A fatal failure or skip inside openDataFile only leaves that helper, so SetUp has to stop
    // here itself before it writes to a file that may not be open.
    if (HasFatalFailure() || IsSkipped()) return;
    // Stale figures, so that a recomputation shows.
    exec(QStringLiteral("Insert Into Member (ID, Code, Name, TotalJE, TotalJF, TotalXF, TotalXFCZK, MemGrade, YHAgio) "
                        "Values (1, 'M01', '会员甲', 9, 9, 9, 9, '', 1)"));
    exec(QStringLiteral("Insert Into Member (ID, Code, Name) Values (2, 'M02', '会员乙')"));
    // Grades start at 20 and 100 points, so 35 points reach the first and miss the second.
    exec(QStringLiteral("Insert Into Mem_Grade (ID, OrderNo, Name, Data, Agio) Values (1, 1, '银卡', 20, 0.9)"));
    exec(QStringLiteral("Insert Into Mem_Grade (ID, OrderNo, Name, Data, Agio) Values (2, 2, '金卡', 100, 0.8)"));
  }

 public:
  // These helpers are public because the case lambdas call them through a VenueMemberTotalsTest
  // reference. A TEST_P body belongs to a derived class, and C++ gives it no protected access
  // through a base reference.
  void topUp(int id, int member, double value, double points) {
    exec(QStringLiteral("Insert Into Mem_Pay (ID, ObjID, JFValue, JF) Values (%1, %2, %3, %4)")
             .arg(id).arg(member).arg(value).arg(points));
  }
  // Both %1 markers take the id, so each id also gives its own bill code. inOut is -1 for goods
  // going out, which adds to the spending, and 1 for goods coming in.
  void goods(int id, int member, int kind, double total, int inOut, const QString& mode, double points = 0) {
    exec(QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, ObjID, TotalPrice, InOutType, SKMode, TotalJF, "
                        "FlagE, FlagF, ZZCXType, AuthStatus) Values (%1, 'G-%1', %2, %3, %4, %5, '%6', %7, 0, 0, 0, '')")
             .arg(id).arg(kind).arg(member).arg(total).arg(inOut).arg(mode).arg(points));
  }
  // The code goes into the SQL text as it is, so a caller must double any quote in it.
  void venue(int id, const QString& code, double total, const QString& mode) {
    exec(QStringLiteral("Insert Into Hotel_SFB (ID, BillCode, CustomerCode, TotalPrice, SKMode) "
                        "Values (%1, 'JZ-%1', '%2', %3, '%4')")
             .arg(id).arg(code).arg(total).arg(mode));
  }
  // TotalXF|TotalXFCZK|TotalJE|TotalJF|MemGrade|YHAgio of member 1.
  QString totals() {
    // An empty grade shows as two bars in a row. If the member row is gone, value(0) gives an
    // empty string and the comparison fails instead of crashing.
    return rows(QStringLiteral("Select TotalXF, TotalXFCZK, TotalJE, TotalJF, MemGrade, YHAgio From Member Where ID=1"))
        .value(0);
  }
};

TEST_P(VenueMemberTotalsTest, FiguresComeFromTopUpsGoodsBillsAndVenuePayments) {
  const QString card = QStringLiteral("储值卡扣除");
  struct Case {
    const char* name;
    std::function<void(VenueMemberTotalsTest&)> rows;
    const char* expect;
  };
  const Case cases[] = {
      {"no rows at all: every figure 0, the grade as it was", [](VenueMemberTotalsTest&) {}, "0|0|0|0||1"},
      {"paid in 1000, goods 200 (50 by card), venue 300 (100 by card); others' rows do not count",
       [card](VenueMemberTotalsTest& t) {
         // Spending is 150 + 50 + 200 + 100 = 500, the card's share is 50 + 100 = 150, and the
         // balance is 1000 - 150 = 850.
         t.topUp(1, 1, 1000, 0);
         t.goods(1, 1, 41, 150, -1, QStringLiteral("现金"));
         t.goods(2, 1, 41, 50, -1, card);
         t.venue(1, QStringLiteral("M01"), 200, QStringLiteral("现金"));
         t.venue(2, QStringLiteral("M01"), 100, card);
         t.venue(3, QStringLiteral("M02"), 999, card);
         t.goods(3, 2, 41, 999, -1, card);
         t.topUp(2, 2, 999, 999);
       },
       "500|150|850|0||1"},
      {"a bill coming in lowers the spending",
       [](VenueMemberTotalsTest& t) {
         t.goods(1, 1, 41, 200, -1, QStringLiteral("现金"));
         t.goods(2, 1, 42, 40, 1, QStringLiteral("现金"));
       },
       "160|0|0|0||1"},
      {"points: top-ups add, kind 46 adds, kind 47 takes away; the grade follows",
       [](VenueMemberTotalsTest& t) {
         // 10 + 30 - 5 = 35 points. This case stands last because the loop never resets the member
         // row, so a later case would start with this grade and rate.
         t.topUp(1, 1, 0, 10);
         t.goods(1, 1, 46, 0, -1, QStringLiteral("现金"), 30);
         t.goods(2, 1, 47, 0, -1, QStringLiteral("现金"), 5);
       },
       "0|0|0|35|银卡|0.9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec(QStringLiteral("Delete From Mem_Pay"));
    exec(QStringLiteral("Delete From JXC_IOCK"));
    exec(QStringLiteral("Delete From Hotel_SFB"));
    c.rows(*this);
    EXPECT_TRUE(inTrans([&] { return mdlHotel::SaveMemTotal(QStringLiteral("jxc_iock"), QStringLiteral("M01"), notify()); }));
    EXPECT_EQ(totals(), QString::fromUtf8(c.expect));
  }
  EXPECT_EQ(messages, QStringList());
}

TEST_P(VenueMemberTotalsTest, OnlyThePaymentTablesRecomputeAndAnUnknownMemberChangesNothing) {
  venue(1, QStringLiteral("M01"), 300, QStringLiteral("现金"));
  EXPECT_TRUE(inTrans([&] { return mdlHotel::SaveMemTotal(QStringLiteral("hotel_order"), QStringLiteral("M01"), notify()); }));
  EXPECT_EQ(totals(), QStringLiteral("9|9|9|9||1"));
  EXPECT_TRUE(inTrans([&] { return mdlHotel::SaveMemTotal(QStringLiteral("M99"), QStringLiteral("M01"), notify()); }));
  // The table name is right here and only the member is unknown; the call still succeeds, so a
  // checkout would not be rolled back for it.
  EXPECT_TRUE(inTrans([&] { return mdlHotel::SaveMemTotal(QStringLiteral("JXC_IOCK"), QStringLiteral("nobody"), notify()); }));
  EXPECT_EQ(totals(), QStringLiteral("9|9|9|9||1"));
  for (const char* name : {"JXC_IOCK", "Hotel_SFB", "MEM_PAY"}) {
    // Puts the stale figure back, so each name has to prove its own recomputation. The 300 comes
    // from the venue row even when the name is MEM_PAY.
    exec(QStringLiteral("Update Member Set TotalXF=9 Where ID=1"));
    EXPECT_TRUE(inTrans([&] { return mdlHotel::SaveMemTotal(QLatin1String(name), QStringLiteral("M01"), notify()); }));
    EXPECT_EQ(totals(), QStringLiteral("300|0|0|0||1")) << name;
  }
  // A code with a quote is a code like any other.
  exec(QStringLiteral("Update Member Set Code='O''M' Where ID=1"));
  // Doubled for the SQL text here, while SaveMemTotal below gets the plain code. The earlier 300
  // still belongs to M01, so the total is 20 and not 320.
  venue(2, QStringLiteral("O''M"), 20, QStringLiteral("现金"));
  EXPECT_TRUE(inTrans([&] { return mdlHotel::SaveMemTotal(QStringLiteral("hotel_sfb"), QStringLiteral("O'M"), notify()); }));
  EXPECT_EQ(totals(), QStringLiteral("20|0|0|0||1"));
  EXPECT_EQ(messages, QStringList());
}

// A sum that cannot be taken writes no figure: the member keeps its totals, the user is told,
// and the checkout that called it rolls back with its own writes.
TEST_P(VenueMemberTotalsTest, AFailedSumWritesNoTotals) {
  venue(1, QStringLiteral("M01"), 300, QStringLiteral("现金"));
  // Renamed only after the payment is in, since the insert itself needs the column.
  exec(QStringLiteral("Alter Table Hotel_SFB Rename Column TotalPrice To TotalPriceGone"));
  const bool saved = inTrans([&] {
    // This write stands in for the checkout's own work; finding the old name afterwards proves the
    // rollback.
    exec(QStringLiteral("Update Member Set Name='结账中' Where ID=1"));
    return mdlHotel::SaveMemTotal(QStringLiteral("hotel_sfb"), QStringLiteral("M01"), notify());
  });
  EXPECT_FALSE(saved);
  EXPECT_EQ(totals(), QStringLiteral("9|9|9|9||1"));
  EXPECT_EQ(rows(QStringLiteral("Select Name From Member Where ID=1")), QStringList{QStringLiteral("会员甲")});
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains(QStringLiteral("会员"))) << messages[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, VenueMemberTotalsTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
