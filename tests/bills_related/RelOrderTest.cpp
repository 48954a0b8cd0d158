// Source bills recomputed from the bills that reference them, on both engines: executed
// quantities, reference state, settled and returned money, production quantities; voided lines
// never count, and a database failure fails the operation instead of ending the program.
#include <gtest/gtest.h>

#include <QDate>
#include <memory>

#include "bills/clsFee.h"
#include "bills/mdlJxcRel.h"
#include "grid/clsMtl.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"
#include "bills_related/BillsRelatedFixture.h"

namespace {

using mdlJxc::UpdateRelOrderByFee;
using mdlJxc::UpdateRelOrderExec;
using mdlJxc::UpdateRelOrderFlag;
using mdlJxc::UpdateRelOrderInfo;

// Builds a goods line holding only what the walk in UpdateRelOrderInfo needs to find a source: the
// goods, the source's code and the source's kind. Quantities are left out because the expected
// figures come from the stored rows, not from the grid.
clsMtl RoLine(const QString& goods, const QString& rel, int relKind) {
  clsMtl m;
  m.Code = goods;
  m.RelBillCode = rel;
  m.RelOrderType = relKind;
  return m;
}

// Each test writes header and line rows straight into the tables, calls one of the update
// functions and reads the source's columns back, so the expected figures depend on the stored rows
// and not on a bill window.
class RelOrderTest : public BillsRelatedTest {
 protected:
  // Purchase order PO1 (G1 10, G2 5); receipt RK1 takes G1 6 and G2 5 of it; receipt RK9 took
  // G1 4 and was voided.
  void purchaseFixture() {
    header("JXC_Order", 1, 1, "PO1");
    line("JXC_OrderCJB", 1, {"PO1", "G1", 10});
    line("JXC_OrderCJB", 2, {"PO1", "G2", 5});
    header("JXC_IOCK", 11, 31, "RK1");
    header("JXC_IOCK", 19, 31, "RK9", "FlagE", "-1");
    line("JXC_IOCKCJB", 11, {"RK1", "G1", 6, 1, "PO1", 1});
    line("JXC_IOCKCJB", 12, {"RK1", "G2", 5, 1, "PO1", 1});
    line("JXC_IOCKCJB", 19, {"RK9", "G1", 4, 1, "PO1", 1, -1});
  }
  // Finds the line by bill and goods, so the bill must hold these goods on a single line. The
  // codes go into the SQL text unescaped, so pass plain ones only.
  double executed(const QString& table, const QString& bill, const QString& goods) {
    return num(QStringLiteral("Select AmountExec From %1 Where BillCode='%2' And CLCode='%3'").arg(table, bill, goods));
  }
  int flagF(const QString& table, const QString& code) {
    return int(num(QStringLiteral("Select FlagF From %1 Where Code='%2'").arg(table, code)));
  }
};

TEST_P(RelOrderTest, ExecutedQuantityAndReferenceStateOfAnOrder) {
  purchaseFixture();
  // Mind the argument order: UpdateRelOrderExec takes the referencing kind (31) before the source
  // kind (1), while UpdateRelOrderFlag below takes the source kind first.
  ASSERT_TRUE(UpdateRelOrderExec("PO1", 31, 1, nullptr, notify));
  EXPECT_EQ(executed("JXC_OrderCJB", "PO1", "G1"), 6);  // the voided receipt does not count
  EXPECT_EQ(executed("JXC_OrderCJB", "PO1", "G2"), 5);
  ASSERT_TRUE(UpdateRelOrderFlag("PO1", 1, 31, notify));
  // G2 is complete at 5 of 5, but G1 stands at 6 of 10, and one open line is enough to keep the
  // state at 0.
  EXPECT_EQ(flagF("JXC_Order", "PO1"), 0);  // G1 still open

  // A second G1 line on the same receipt: 6 + 4 = 10 fills the order line. The quantity is summed
  // afresh on each call, so calling again does not add the first 6 twice.
  line("JXC_IOCKCJB", 13, {"RK1", "G1", 4, 1, "PO1", 1});
  ASSERT_TRUE(UpdateRelOrderExec("PO1", 31, 1, nullptr, notify));
  ASSERT_TRUE(UpdateRelOrderFlag("PO1", 1, 31, notify));
  EXPECT_EQ(executed("JXC_OrderCJB", "PO1", "G1"), 10);
  EXPECT_EQ(flagF("JXC_Order", "PO1"), 1);

  // A delivery goes out (direction -1): the sales order line counts it as executed.
  header("JXC_Order", 2, 2, "SO1");
  line("JXC_OrderCJB", 3, {"SO1", "G1", 8});
  header("JXC_IOCK", 21, 41, "CK1");
  line("JXC_IOCKCJB", 21, {"CK1", "G1", 3, -1, "SO1", 2});
  // The delivery line stores a positive 3 with its direction in IOType, and the order must end at
  // 3, not -3.
  ASSERT_TRUE(UpdateRelOrderExec("SO1", 41, 2, nullptr, notify));
  EXPECT_EQ(executed("JXC_OrderCJB", "SO1", "G1"), 3);

  // Sources of kind 4 and 7 keep their figures.
  header("JXC_Order", 4, 4, "XX4", "FlagF", "5");
  // The preset 7 differs from the 3 that a recomputation from the delivery line below would give,
  // and the preset state 5 is neither 0 nor 1, so a write to either would show.
  line("JXC_OrderCJB", 4, {"XX4", "G1", 8, 1, {}, 0, 0, 7});
  line("JXC_IOCKCJB", 22, {"CK1", "G1", 3, -1, "XX4", 4});
  ASSERT_TRUE(UpdateRelOrderExec("XX4", 41, 4, nullptr, notify));
  ASSERT_TRUE(UpdateRelOrderFlag("XX4", 4, 41, notify));
  EXPECT_EQ(executed("JXC_OrderCJB", "XX4", "G1"), 7);
  EXPECT_EQ(flagF("JXC_Order", "XX4"), 5);

  // A code of quotes and length is a code like any other: it names no bill here.
  const QString odd = QStringLiteral("PO1' Or '1'='1") + QString(10000, QLatin1Char('x'));
  // A source code that matches no row counts as success: both calls return true and tell nothing.
  // PO1, whose code begins this text, must keep its state and quantity.
  ASSERT_TRUE(UpdateRelOrderFlag(odd, 1, 31, notify));
  ASSERT_TRUE(UpdateRelOrderExec(odd, 31, 1, nullptr, notify));
  EXPECT_EQ(flagF("JXC_Order", "PO1"), 1);
  EXPECT_EQ(executed("JXC_OrderCJB", "PO1", "G1"), 10);
  EXPECT_TRUE(told.isEmpty());
  EXPECT_TRUE(errors.empty());
}

TEST_P(RelOrderTest, OrderLinesExecuteWhatWasReceivedLessWhatCameBackAndCarryTheDeliveryDate) {
  purchaseFixture();
  // AmountExec on a receipt line holds what was returned of it, so the order is credited with 6 -
  // 2 = 4. Counting the voided receipt as well would give 8.
  exec("Update JXC_IOCKCJB Set AmountExec=2 Where ID=11");  // 2 of the 6 returned
  ASSERT_TRUE(UpdateRelOrderExec("PO1", 31, 1, nullptr, notify));
  // The voided receipt's 4 never count, whatever the structure version.
  EXPECT_EQ(executed("JXC_OrderCJB", "PO1", "G1"), 4);
  EXPECT_EQ(executed("JXC_OrderCJB", "PO1", "G2"), 5);
  const QString today = QDate::currentDate().toString(Qt::ISODate);
  // Only the start is compared, so a time of day after the date does not matter.
  EXPECT_TRUE(text("Select SJJHDate From JXC_OrderCJB Where ID=1").startsWith(today));

  // Nothing delivered any more: no delivery date either.
  exec("Delete From JXC_IOCKCJB Where ID=12");
  // With its only receipt line gone, G2 has nothing left to sum. The update must still reach that
  // order line and write 0 and an empty date, or the old figures would stay.
  ASSERT_TRUE(UpdateRelOrderExec("PO1", 31, 1, nullptr, notify));
  EXPECT_EQ(executed("JXC_OrderCJB", "PO1", "G2"), 0);
  EXPECT_EQ(text("Select SJJHDate From JXC_OrderCJB Where ID=2"), QString());
  EXPECT_TRUE(told.isEmpty());
}

TEST_P(RelOrderTest, AReturnRestatesTheReceiptAndWithTheOptionTheOrdersBehindIt) {
  purchaseFixture();
  header("JXC_IOCK", 31, 33, "TH1");
  header("JXC_IOCK", 39, 33, "TH9", "FlagE", "-1");
  // The last value is the line's SumP, 20.5, which becomes the receipt's returned money. The
  // voided return below carries 10, so counting it would show as 30.5.
  line("JXC_IOCKCJB", 31, {"TH1", "G1", 2, -1, "RK1", 31, 0, 0, 20.5});
  line("JXC_IOCKCJB", 39, {"TH9", "G1", 1, -1, "RK1", 31, -1, 0, 10});
  const clsOrder th1 = order(33, "TH1");

  ASSERT_TRUE(UpdateRelOrderExec("RK1", 33, 31, &th1, notify));
  EXPECT_EQ(num("Select YTMoney From JXC_IOCK Where Code='RK1'"), 20.5);
  EXPECT_EQ(executed("JXC_IOCKCJB", "RK1", "G1"), 2);  // the voided return's 1 does not count
  EXPECT_EQ(executed("JXC_IOCKCJB", "RK1", "G2"), 0);
  EXPECT_EQ(executed("JXC_OrderCJB", "PO1", "G1"), 0);  // THAutoCalcDD 0: the order stays

  gParm.THAutoCalcDD = 1;
  // Preset to 1 so that the 0 expected below proves the state was rewritten: with 2 of the 6
  // returned, G1 is at 4 of 10 and the order is open again.
  exec("Update JXC_Order Set FlagF=1 Where Code='PO1'");
  ASSERT_TRUE(UpdateRelOrderExec("RK1", 33, 31, &th1, notify));
  // One call on the receipt now reaches two levels: first the receipt line's returned 2, then the
  // order's 6 - 2 = 4. The order step depends on the receipt's new AmountExec, so the sequence
  // matters.
  EXPECT_EQ(executed("JXC_OrderCJB", "PO1", "G1"), 4);
  EXPECT_EQ(executed("JXC_OrderCJB", "PO1", "G2"), 5);
  EXPECT_EQ(flagF("JXC_Order", "PO1"), 0);
  EXPECT_TRUE(told.isEmpty());
  EXPECT_TRUE(errors.empty());
}

TEST_P(RelOrderTest, FeeLinesSettleStockBillsAndAnEmptyRemarkLeavesUsersRemarks) {
  header("JXC_IOCK", 21, 41, "CK1");
  line("JXC_IOCKCJB", 21, {"CK1", "G1", 3, -1});
  exec("Update JXC_IOCKCJB Set Remark='用户备注', Memos='备忘' Where ID=21");
  header("JXC_Order", 2, 2, "SO1");
  // Three fee lines point at CK1, but the 100 has EditFlag -1, which leaves 30.25 + 20.5 = 50.75.
  // The fourth points at an order and serves the check that orders get no received money.
  exec("Insert Into JXC_SFDetail (ID, BillCode, RelBillCode, RelOrderType, BCSFMoney, EditFlag) Values "
       "(1, 'SK1', 'CK1', 41, 30.25, 0), (2, 'SK2', 'CK1', 41, 20.5, 0), (3, 'SK9', 'CK1', 41, 100, -1), "
       "(4, 'SK1', 'SO1', 2, 50, 0)");
  gSet.AutoCalcCMtlAmount = 1;

  ASSERT_TRUE(UpdateRelOrderByFee("CK1", 81, 41, QString(), notify));
  EXPECT_EQ(num("Select YSFMoney From JXC_IOCK Where Code='CK1'"), 50.75);
  EXPECT_EQ(rows("Select Remark, Memos From JXC_IOCKCJB Where ID=21"), QStringList{"用户备注|备忘"});
  // An order is no stock bill: its received money is not written here.
  ASSERT_TRUE(UpdateRelOrderByFee("SO1", 81, 2, QString(), notify));
  EXPECT_EQ(num("Select YSFMoney From JXC_Order Where Code='SO1'"), 0);

  // A remark coming from kind 71 leaves the delivery's line alone, even though it is not empty.
  // From kind 81, below, the text replaces both Remark and Memos, and its apostrophe must come
  // back unchanged.
  ASSERT_TRUE(UpdateRelOrderByFee("CK1", 71, 41, QStringLiteral("付款"), notify));
  EXPECT_EQ(rows("Select Remark, Memos From JXC_IOCKCJB Where ID=21"), QStringList{"用户备注|备忘"});
  ASSERT_TRUE(UpdateRelOrderByFee("CK1", 81, 41, QStringLiteral("O'Neil 收讫"), notify));
  EXPECT_EQ(rows("Select Remark, Memos From JXC_IOCKCJB Where ID=21"), QStringList{"O'Neil 收讫|O'Neil 收讫"});
  EXPECT_TRUE(told.isEmpty());
}

TEST_P(RelOrderTest, ADatabaseFailureIsToldAndRollsTheOperationBack) {
  purchaseFixture();
  header("JXC_IOCK", 21, 41, "CK1");
  exec("Insert Into JXC_SFDetail (ID, BillCode, RelBillCode, RelOrderType, BCSFMoney) Values (1, 'SK1', 'CK1', 41, 30)");
  // Takes away the column that the settled money is written to, so the fee update fails while the
  // order update before it still works. This is done outside the transaction, so the rollback does
  // not restore it.
  exec("Alter Table JXC_IOCK Rename Column YSFMoney To YSFMoneyOld");
  {
    TransScope t(*gSys.DB);
    ASSERT_TRUE(t.Active());
    ASSERT_TRUE(UpdateRelOrderExec("PO1", 31, 1, nullptr, notify));
    // The failure comes back as false, and the scope then closes without Commit.
    EXPECT_FALSE(UpdateRelOrderByFee("CK1", 81, 41, QString(), notify));
  }  // the operation rolls back (an ended program would throw ProgramEnd here)
  ASSERT_EQ(told.size(), 1);
  EXPECT_TRUE(told[0].startsWith(QStringLiteral("源单[CK1]没有更新：系统检测到您使用的是旧版本数据库"))) << told[0].toStdString();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].procedure, "UpdateRelOrderByFee");
  EXPECT_EQ(errors[0].context, "cOrder");
  // The first update had succeeded inside the same transaction; its 6 must be gone again, leaving
  // 0.
  EXPECT_EQ(executed("JXC_OrderCJB", "PO1", "G1"), 0);
}

TEST_P(RelOrderTest, AcceptanceLinesAddUpAndALineWithoutBillOfMaterialsStopsNothing) {
  exec("Insert Into Pub_CJB (ID, Code, Name) Values (1, 'P1', '成品一'), (2, 'P2', '成品二'), (3, 'P3', '成品三'), "
       "(4, 'C1', '零件一'), (5, 'C2', '零件二')");
  // One P1 takes 2 C1 and 1 C2, one P3 takes 3 C1, and P2 has no entry here on purpose.
  exec("Insert Into SC_BOM (ID, ParentCode, Code, Amount) Values (1, 'P1', 'C1', 2), (2, 'P1', 'C2', 1), "
       "(3, 'P3', 'C1', 3)");
  header("SC_JGD", 1, 4702, "JG1");
  for (auto [id, goods] : {std::pair{1, "C1"}, std::pair{2, "C2"}})
    exec(QStringLiteral("Insert Into SC_JGDetail (ID, BillCode, CLCode) Values (%1, 'JG1', '%2')").arg(id).arg(goods));
  // YS1 accepts P1 8 (scrap 1) and P2 3 (no bill of materials), then P3 4; YS9 was voided.
  const char* acceptance[][5] = {{"1", "YS1", "P1", "8", "1"}, {"2", "YS1", "P2", "3", "0"},
                                 {"3", "YS1", "P3", "4", "0"}, {"4", "YS9", "P1", "50", "5"}};
  for (auto& a : acceptance)
    exec(QStringLiteral("Insert Into SC_YSDetail (ID, BillCode, RelBillCode, CLCode, YSAmount, FPAmount, EditFlag) "
                        "Values (%1, '%2', 'JG1', '%3', %4, %5, %6)")
             .arg(a[0], a[1], a[2], a[3], a[4])
             .arg(QString::fromLatin1(a[1]) == "YS9" ? -1 : 0));
  const clsOrder ys1 = order(4704, "YS1");
  // Accepted products are summed onto the processing bill's header, and its material lines are
  // worked out from them through SC_BOM.
  ASSERT_TRUE(UpdateRelOrderExec("JG1", 4704, 4702, &ys1, notify));
  // 8 + 3 + 4 = 15 accepted: P2 counts on the header although it has no bill of materials. The
  // scrap is P1's 1.
  EXPECT_EQ(rows("Select SYAmount, FPAmount From SC_JGD Where Code='JG1'"), QStringList{"15|1"});
  // C1: 2 x (8 + 1) from P1 and 3 x 4 from P3; C2: 1 x (8 + 1).
  EXPECT_EQ(rows("Select CLCode, SYAmount, FPAmount From SC_JGDetail Order By CLCode"),
            (QStringList{"C1|30|2", "C2|9|1"}));

  // YS1 deleted: what other acceptance bills hold stays, the rest falls to 0.
  exec("Delete From SC_YSDetail Where BillCode='YS1'");
  // Only the voided YS9 still refers to JG1, and its 50 and 5 do not count. Header and material
  // lines must be written down to 0 rather than skipped for want of rows.
  ASSERT_TRUE(UpdateRelOrderExec("JG1", 4704, 4702, &ys1, notify));
  EXPECT_EQ(rows("Select CLCode, SYAmount, FPAmount From SC_JGDetail Order By CLCode"),
            (QStringList{"C1|0|0", "C2|0|0"}));
  EXPECT_EQ(rows("Select SYAmount, FPAmount From SC_JGD Where Code='JG1'"), QStringList{"0|0"});
  EXPECT_TRUE(told.isEmpty());
}

TEST_P(RelOrderTest, RequisitionsAndProcessingBillsFeedTheirSources) {
  header("SC_JHD", 1, 4701, "JH1");
  header("SC_JGD", 1, 4702, "JG1", "RelBillCode, JGAmount", "'JH1', 40");
  header("SC_JGD", 2, 4702, "JG2", "RelBillCode, JGAmount", "'JH1', 2.5");
  header("SC_JGD", 9, 4702, "JG9", "RelBillCode, JGAmount, FlagE", "'JH1', 100, -1");
  const clsOrder jg1 = order(4702, "JG1", "JH1");
  // 40 + 2.5 = 42.5; JG9's 100 is left out because its header has FlagE -1.
  ASSERT_TRUE(UpdateRelOrderExec("JH1", 4702, 4701, &jg1, notify));
  EXPECT_EQ(num("Select YXDAmount From SC_JHD Where Code='JH1'"), 42.5);

  exec("Insert Into SC_JGDetail (ID, BillCode, CLCode) Values (1, 'JG1', 'C1'), (2, 'JG1', 'C2')");
  header("JXC_IOCK", 51, 51, "LL1");
  header("JXC_IOCK", 52, 51, "LL2");
  line("JXC_IOCKCJB", 51, {"LL1", "C1", 6, -1, "JG1", 4702});
  line("JXC_IOCKCJB", 52, {"LL2", "C1", 1.5, -1, "JG1", 4702});
  line("JXC_IOCKCJB", 53, {"LL2", "C2", 9, -1, "JG1", 4702, -1});
  // C1 is drawn by two requisitions, 6 + 1.5 = 7.5. The only C2 line is voided, so C2 gets 0 and
  // not 9.
  ASSERT_TRUE(UpdateRelOrderExec("JG1", 51, 4702, nullptr, notify));
  EXPECT_EQ(rows("Select CLCode, LYAmount From SC_JGDetail Order By CLCode"), (QStringList{"C1|7.5", "C2|0"}));

  // A requisition from a kind-6 order executes its lines; from other kinds it changes nothing.
  header("JXC_Order", 6, 6, "SL6");
  line("JXC_OrderCJB", 6, {"SL6", "C1", 10, 1, {}, 0, 0, 9});
  line("JXC_IOCKCJB", 54, {"LL2", "C1", 4, -1, "SL6", 6});
  // Same source code, different source kind: 3 leaves the preset 9 alone, while 6 replaces it with
  // the 4 of the line above.
  ASSERT_TRUE(UpdateRelOrderExec("SL6", 51, 3, nullptr, notify));
  EXPECT_EQ(num("Select AmountExec From JXC_OrderCJB Where ID=6"), 9);
  ASSERT_TRUE(UpdateRelOrderExec("SL6", 51, 6, nullptr, notify));
  EXPECT_EQ(num("Select AmountExec From JXC_OrderCJB Where ID=6"), 4);
  EXPECT_TRUE(told.isEmpty());
}

TEST_P(RelOrderTest, ADeletedBillsLinesRestateTheirSourcesAndAFailingRowFailsTheWalk) {
  purchaseFixture();
  // Puts the order in the state of being fully executed, so that the zeros expected after the walk
  // can only come from a recomputation.
  exec("Update JXC_OrderCJB Set AmountExec=Amount");
  exec("Update JXC_Order Set FlagF=1");
  exec("Delete From JXC_IOCKCJB Where BillCode='RK1'");  // RK1 deleted
  FlexGrid grid;
  grid.SetCols(2);
  grid.SetRows(4);
  grid.SetFixedRows(1);
  grid.SetRowData(1, QVariant::fromValue(std::make_shared<clsMtl>(RoLine("G1", "PO1", 1))));
  // A line without a source, placed between two that have one: the walk must pass over it and
  // still succeed.
  grid.SetRowData(2, QVariant::fromValue(std::make_shared<clsMtl>(RoLine("G3", QString(), 0))));
  grid.SetRowData(3, QVariant::fromValue(std::make_shared<clsMtl>(RoLine("G2", "PO1", 1))));
  // The deleted bill's rows are no longer in the database, so the grid's row objects are what
  // tells the walk which sources to restate. RK9's voided 4 does not count, which leaves 0 for G1.
  ASSERT_TRUE(UpdateRelOrderInfo(order(31, "RK1"), grid, notify));
  EXPECT_EQ(executed("JXC_OrderCJB", "PO1", "G1"), 0);
  EXPECT_EQ(executed("JXC_OrderCJB", "PO1", "G2"), 0);
  EXPECT_EQ(flagF("JXC_Order", "PO1"), 0);

  // A receipt's fee lines settle deliveries.
  header("JXC_IOCK", 21, 41, "CK1", "YSFMoney", "80");
  FlexGrid fees;
  fees.SetCols(2);
  fees.SetRows(2);
  fees.SetFixedRows(1);
  auto fee = std::make_shared<clsFee>();
  fee->RelBillCode = "CK1";
  fee->RelOrderType = 41;
  fees.SetRowData(1, QVariant::fromValue(fee));
  // For kind 81 the rows hold clsFee objects instead of goods lines. No stored fee line refers to
  // CK1, so its preset 80 falls to 0.
  ASSERT_TRUE(UpdateRelOrderInfo(order(81, "SK1"), fees, notify));
  EXPECT_EQ(num("Select YSFMoney From JXC_IOCK Where Code='CK1'"), 0);

  // A source whose reference state cannot be written fails the whole walk, and says which.
  header("JXC_IOCK", 12, 31, "RK2");
  // Replaces the line without a source by one that refers to a receipt, whose state is kept in the
  // table altered next. The rows for PO1 use JXC_Order, which keeps its column.
  grid.SetRowData(2, QVariant::fromValue(std::make_shared<clsMtl>(RoLine("G1", "RK2", 31))));
  exec("Alter Table JXC_IOCK Rename Column FlagF To FlagFOld");
  EXPECT_FALSE(UpdateRelOrderInfo(order(33, "TH1"), grid, notify));
  ASSERT_EQ(told.size(), 1);
  EXPECT_TRUE(told[0].startsWith(QStringLiteral("源单[RK2]没有更新："))) << told[0].toStdString();
  ASSERT_EQ(errors.size(), 1u);
  // The failed state update is recorded under the walk's own name, unlike the fee failure in the
  // rollback test, which carries UpdateRelOrderByFee.
  EXPECT_EQ(errors[0].procedure, "UpdateRelOrderInfo");
}

TEST_P(RelOrderTest, AWriterOnItsOwnLinkUpdatesTheSourceInItsOwnTransaction) {
  purchaseFixture();
  std::shared_ptr<DataLink> other = file.secondLink();
  ASSERT_TRUE(other);
  {
    TransScope t(*other);
    ASSERT_TRUE(t.Active());
    // This overload takes the link to work on. The update has to run on the link that holds the
    // transaction, or it would take effect before that link commits.
    ASSERT_TRUE(UpdateRelOrderExec(other.get(), "PO1", 31, 1, nullptr, notify));
    ASSERT_TRUE(UpdateRelOrderFlag(other.get(), "PO1", 1, 31, notify));
    // Read through the fixture's own connection, which must still see the old 0; the 6 appears
    // there only after the commit.
    EXPECT_EQ(executed("JXC_OrderCJB", "PO1", "G1"), 0);  // not committed yet
    ASSERT_TRUE(t.Commit());
  }
  EXPECT_EQ(executed("JXC_OrderCJB", "PO1", "G1"), 6);
  EXPECT_EQ(executed("JXC_OrderCJB", "PO1", "G2"), 5);
  EXPECT_TRUE(told.isEmpty());
}

// Runs each test once per engine, so the update functions must give the same figures on both.
INSTANTIATE_TEST_SUITE_P(Engines, RelOrderTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
