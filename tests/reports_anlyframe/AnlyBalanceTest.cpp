// Stock balance over the shared history (support/AnlyHistoryFixture.h) for January 2024, on
// both engines. Expected figures are worked out by hand from the bills: quantities and money
// are Σ Amount×IOType and Σ SumP×IOType; kind 33 always counts as in and kinds 42 and 52 as out
// (with their signs); transfers (57) count only per warehouse; the voided sale counts nowhere.
#include <algorithm>

#include <QStringList>

#include "lists/mdlDict.h"
#include "platform/db/DataLink.h"
#include "platform/ui/FlexGrid.h"
#include "reports/mdlRptAnly.h"
#include "support/AnlyHistoryFixture.h"
#include "support/AnlyResults.h"
#include "support/EngineDataFileTest.h"
#include "support/GridRows.h"

using namespace mdlRpt;

namespace {

class AnlyBalanceTest : public EngineDataFileTest {
 protected:
  AnlyBalanceTest() : EngineDataFileTest(QStringLiteral("qx_anlybalance")) {}
  void SetUp() override {
    EngineDataFileTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    gSys.UserID = 1;
    anlyhistory::WriteHistory(*gSys.DB);
    mdlSystem::InitSysParms();  // the unit conversions, as the login loads them
  }
  void TearDown() override {
    mdlSystem::UnitTranDict().Clear();
    mdlSystem::MoneyTranDict().Clear();
    EngineDataFileTest::TearDown();
  }

  // Runs the analysis of the grid type over January 2024 (the end date without a time).
  bool run(qint32 gridType, const QString& condition = {}, qint32 hideZero = 0) {
    args = AnlyArgs();
    args.gridType = gridType;
    args.result = &result;
    args.grid = &grid;
    args.beginDate = "2024-01-01 00:00:00";
    args.endDate = "2024-01-31";
    args.condition = condition;
    args.goodsFields = GoodsFieldList(false, false);
    args.showZJ = 1;
    args.qmShowZero = hideZero;
    return RunGoodsAnalysis(args);
  }

  // The result's rows as "a|b|..." of the columns, numbers as plain numbers, sorted.
  QStringList resultRows(const QStringList& columns) const {
    QStringList out = anlytest::ResultRows(result, columns);
    std::sort(out.begin(), out.end());
    return out;
  }

  AnlyArgs args;
  RecordsetPtr result;
  FlexGrid grid;
};

const QStringList kBalanceColumns = {"CLCode",      "Unit",          "QCAmount",  "QCSumPrice", "BQAmountIn",
                                     "BQSumPriceIn", "BQAmountOut", "BQSumPriceOut", "QMAmount", "QMSumPrice"};

TEST_P(AnlyBalanceTest, AllWarehousesTogether) {
  ASSERT_TRUE(run(73)) << args.message.toStdString();
  EXPECT_EQ(resultRows(kBalanceColumns), QStringList({
                                              "A01|个|10|20|0|0|0|0|10|20",     // opening only; the voided sale left out
                                              "B02|包|0|0|5|15|0|0|5|15",       // in only
                                              "C03|瓶|0|0|0|0|4|20|-4|-20",     // out only
                                              "D04|个|20|20|-3|-3|5|10|12|7",   // 33 and 56 in, 41 and 42 out, 57 nowhere
                                              "E05|个|10|20|0|0|3|6|7|14",      // 51 out, 52 lowers the out
                                              "F06|个|0|0|0|0|5|15|-5|-15",
                                              "F06|箱|0|0|2|48|0|0|2|48",
                                          }));
  // Net movement and the custom values follow the same rules.
  EXPECT_EQ(resultRows({"CLCode", "BQAmount", "BQSumPrice", "BQCusValIn1", "QMCusVal1"}).at(1), "B02|5|15|2.5|2.5");
  // The closing quantity of each item is its stored stock.
  for (const QString& code : {"A01", "B02", "C03", "D04", "E05", "F06"}) {
    double closing = 0;
    for (result->MoveFirst(); !result->Eof(); result->MoveNext())
      if (result->Value("CLCode").toString() == code) closing += result->Value("QMAmount").toDouble();
    EXPECT_EQ(closing, num("Select Sum(Amount) From JXC_CKCJB Where CLCode='" + code + "'")) << code.toStdString();
  }
}

TEST_P(AnlyBalanceTest, ByWarehouseTransfersCountInTheirWarehouses) {
  ASSERT_TRUE(run(74)) << args.message.toStdString();
  QStringList columns = kBalanceColumns;
  columns.prepend("CKName");
  EXPECT_EQ(resultRows(columns), QStringList({
                                     "主仓|A01|个|10|20|0|0|0|0|10|20",
                                     "主仓|B02|包|0|0|5|15|0|0|5|15",
                                     "主仓|C03|瓶|0|0|0|0|4|20|-4|-20",
                                     "主仓|D04|个|20|20|-3|-3|8|13|9|4",
                                     "主仓|E05|个|10|20|0|0|3|6|7|14",
                                     "主仓|F06|个|0|0|0|0|5|15|-5|-15",
                                     "主仓|F06|箱|0|0|2|48|0|0|2|48",
                                     "分仓|D04|个|0|0|3|3|0|0|3|3",
                                 }));
  // Each warehouse's closing quantity is its stored stock.
  EXPECT_EQ(rows("Select CKName, CLCode, Amount From JXC_CKCJB Where CLCode='D04' Order By Amount"),
            QStringList({"分仓|D04|3", "主仓|D04|9"}));
}

TEST_P(AnlyBalanceTest, UnitMergeAndGoodsGroups) {
  ASSERT_TRUE(run(76)) << args.message.toStdString();
  EXPECT_EQ(resultRows({"CLCode", "Unit", "SumQCAmount", "SumBQAmountIn", "SumBQAmountOut", "SumQMAmount",
                        "SumBQSumPriceIn", "SumQMSumPrice"}),
            QStringList({"A01|个|10|0|0|10|0|20", "B02|包|0|5|0|5|15|15", "C03|瓶|0|0|4|-4|0|-20",
                         "D04|个|20|-3|5|12|-3|7", "E05|个|10|0|3|7|0|14",
                         "F06|个|0|24|5|19|48|33"}));  // 2 箱 are 24 个; money unconverted

  ASSERT_TRUE(run(420)) << args.message.toStdString();
  EXPECT_EQ(resultRows({"CLCode", "Unit", "GroupName", "CostPrice", "QMAmount"}),
            QStringList({"A01|个|文具|2|10", "B02|包|文具|3|5", "C03|瓶|耗材|5|-4", "D04|个|文具|1|12",
                         "E05|个|耗材|2|7", "F06|个|耗材|2|-5", "F06|箱|耗材|2|2"}));

  ASSERT_TRUE(run(423)) << args.message.toStdString();
  EXPECT_EQ(resultRows({"GroupName", "SumQCAmount", "SumBQAmountIn", "SumBQAmountOut", "SumQMAmount", "SumQMSumPrice"}),
            QStringList({"文具|30|2|5|27|42", "耗材|10|2|12|0|27"}));
}

TEST_P(AnlyBalanceTest, ConditionsAndHiddenZeroClosings) {
  // Lower-cased with the condition, 'A4' and 'B02' still match: text compares without case.
  ASSERT_TRUE(run(73, "XHType='A4' And CLCode='B02'")) << args.message.toStdString();
  EXPECT_EQ(resultRows({"CLCode", "QMAmount"}), QStringList({"B02|5"}));
  ASSERT_TRUE(run(74, "and CKName='分仓'")) << args.message.toStdString();
  EXPECT_EQ(resultRows({"CKName", "CLCode", "QMAmount"}), QStringList({"分仓|D04|3"}));

  // An item sold down to nothing disappears with the option, though its money is not 0.
  exec("INSERT INTO JXC_IOCK (ID, OrderType, Code, BillDate, OutCK, FlagE) VALUES (9901, 41, 'XS-9', '2024-01-30 10:00:00', '主仓', 0)");
  exec("INSERT INTO JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Unit, XHType, CKName, IOType, Amount, SumP, EditFlag) "
       "VALUES (9901, 'XS-9', 'A01', '笔', '个', '', '主仓', -1, 10, 40, 0)");
  ASSERT_TRUE(run(73, {}, 1)) << args.message.toStdString();
  const QStringList codes = resultRows({"CLCode"});
  EXPECT_FALSE(codes.contains("A01"));
  EXPECT_TRUE(codes.contains("B02"));
}

TEST_P(AnlyBalanceTest, AnEndDateWithoutATimeTakesTheWholeDay) {
  // A purchase in the afternoon of the last day counts; one the next morning does not.
  exec("INSERT INTO JXC_IOCK (ID, OrderType, Code, BillDate, InCK, FlagE) VALUES "
       "(9901, 31, 'CG-8', '2024-01-31 15:00:00', '主仓', 0), (9902, 31, 'CG-9', '2024-02-01 08:00:00', '主仓', 0)");
  exec("INSERT INTO JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Unit, XHType, CKName, IOType, Amount, SumP, EditFlag) VALUES "
       "(9901, 'CG-8', 'B02', '纸', '包', 'A4', '主仓', 1, 1, 3, 0), (9902, 'CG-9', 'B02', '纸', '包', 'A4', '主仓', 1, 7, 21, 0)");
  ASSERT_TRUE(run(73, "CLCode='B02'")) << args.message.toStdString();
  EXPECT_EQ(resultRows({"CLCode", "BQAmountIn", "QMAmount"}), QStringList({"B02|6|6"}));
}

TEST_P(AnlyBalanceTest, ALineThatMovesNothingBringsNoItemIn) {
  // A count line with no difference (direction 0) in the period is in no stage: its item, with
  // no other movement, is not listed, whether or not by warehouse.
  exec("INSERT INTO JXC_IOCK (ID, OrderType, Code, BillDate, InCK, FlagE) VALUES (9904, 56, 'PD-4', '2024-01-20 09:00:00', '主仓', 0)");
  exec("INSERT INTO JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Unit, XHType, CKName, IOType, Amount, SumP, EditFlag) "
       "VALUES (9904, 'PD-4', 'G09', '夹', '个', '', '主仓', 0, 3, 9, 0)");
  for (const qint32 gridType : {73, 74}) {
    ASSERT_TRUE(run(gridType)) << args.message.toStdString();
    const QStringList codes = resultRows({"CLCode"});
    EXPECT_FALSE(codes.contains("G09")) << gridType;
    EXPECT_TRUE(codes.contains("B02")) << gridType;
  }
}

TEST_P(AnlyBalanceTest, UnsetGoodsColumnsMatchAsEmpty) {
  // An opening line of C03 without model or batch (Null): its opening and the period's sale
  // are one row, not two.
  exec("INSERT INTO JXC_IOCK (ID, OrderType, Code, BillDate, InCK, FlagE) VALUES (9903, 31, 'CG-7', '2023-12-15 09:00:00', '主仓', 0)");
  exec("INSERT INTO JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Unit, XHType, PiHao, CKName, IOType, Amount, SumP, EditFlag) "
       "VALUES (9903, 'CG-7', 'C03', '墨', '瓶', NULL, NULL, '主仓', 1, 2, 10, 0)");
  ASSERT_TRUE(run(73, "CLCode='C03'")) << args.message.toStdString();
  EXPECT_EQ(resultRows({"CLCode", "XHType", "QCAmount", "BQAmountOut", "QMAmount", "QMSumPrice"}),
            QStringList({"C03||2|4|-2|-10"}));
}

TEST_P(AnlyBalanceTest, TheGridShowsTheResultOrNothing) {
  grid.SetCols(3);
  grid.SetRows(1);
  grid.SetFixedRows(1);
  grid.SetFixedCols(1);
  grid.SetColKey(1, "CLCode");
  grid.SetColKey(2, "QMAmount");
  grid.SetColDataType(2, flexDTDouble);
  ASSERT_TRUE(run(73, "CLCode In ('A01','B02')")) << args.message.toStdString();
  EXPECT_EQ(testgrid::ShownRows(&grid), QStringList({"A01|10", "B02|5", "合计：|15"}));

  // A condition the data file cannot run: a message, no result, no rows.
  EXPECT_FALSE(run(73, "NoSuchColumn=1"));
  EXPECT_FALSE(args.message.isEmpty());
  EXPECT_FALSE(result);
  EXPECT_EQ(grid.Rows(), 1);

  // Nothing matches: the grid is emptied.
  ASSERT_TRUE(run(73, "CLCode='A01'"));
  ASSERT_TRUE(run(73, "CLCode='ZZZ'"));
  EXPECT_EQ(grid.Rows(), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, AnlyBalanceTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
