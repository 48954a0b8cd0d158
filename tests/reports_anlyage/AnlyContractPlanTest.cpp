// Contract plans by period and by month over a small history of four contracts, two projects
// (one of them with a quote in its name and no saleable area), their plans and receipts. The
// figures expected are counted by hand from the rows below.
#include <QVariant>

#include "reports/mdlRptAnlyAge.h"
#include "reports_anlytrade/AnlyTradeFixture.h"

namespace {

class AnlyContractPlanTest : public AnlyTradeFixture {
 protected:
  AnlyContractPlanTest() : AnlyTradeFixture(QStringLiteral("qx_anlyplan")) {}

  // Contracts (HTB), projects (HT_XMB), plans (HT_SFJH) and receipts (HT_SFB).
  void writeContracts() {
    exec(QStringLiteral(
        "INSERT INTO HTB (ID, Code, Name, XMName, GCLBCode, GCLB, Vender, BillDate, BeginDate, EndDate, Price, TotalPrice, "
        "BZRate, AuthMoney, AuthDiffMoney, SumWSFMoney, SumYSFMoney, SumCont) VALUES "
        "(1, 'HT01', '主体', 'A项目', '01', '土建', '甲公司', '2024-03-05 10:00:00', '2024-01-01 00:00:00', "
        "'2024-12-31 00:00:00', 10, 1000, 0, 900, 100, 600, 400, 800), "
        "(2, 'HT02', '安装', 'A项目', '02', '安装', '乙公司', '2024-04-01 00:00:00', '2024-03-10 00:00:00', "
        "'2024-03-20 00:00:00', 5, 500, 0, 0, 0, 300, 200, 300), "
        "(3, 'HT03', '零星', '', '', '', '丁公司', '2024-03-20 10:00:00', '2024-02-01 00:00:00', "
        "'2024-02-28 00:00:00', 1, 200, 0, 0, 0, 0, 0, 0), "
        "(4, 'HT04', '绿化', 'B''项目', '01', '土建', '丙公司', '2024-02-01 10:00:00', '2024-03-20 00:00:00', "
        "'2024-06-30 00:00:00', 2, 300, 0, 0, 0, 300, 0, 0)"));
    exec(QStringLiteral("INSERT INTO HT_XMB (ID, Name, GCJZMJ, GCJRMJ, GCKGJZMJ, GCKGJRMJ) VALUES "
                        "(1, 'A项目', 120, 100, 100, 80), (2, 'B''项目', 50, 40, 0, 0)"));
    exec(QStringLiteral(
        "INSERT INTO HT_SFJH (ID, ObjID, YSDate, YSMoney) VALUES "
        "(1, 1, '2024-03-14 09:00:00', 100), (2, 1, '2024-03-15 00:00:00', 50), (3, 1, '2024-03-25 09:00:00', 20), "
        "(4, 1, '2024-04-10 09:00:00', 30), (5, 1, '2024-05-20 10:00:00', 10), (6, 1, '2024-05-21 00:00:00', 40), "
        "(7, 2, '2024-03-01 00:00:00', 70), (8, 2, '2024-04-01 00:00:00', 60), (9, 4, '2024-04-15 09:00:00', 45)"));
    exec(QStringLiteral("INSERT INTO HT_SFB (ID, ObjID, SSDate, SSMoney) VALUES "
                        "(1, 1, '2024-03-31 16:00:00', 80), (2, 1, '2024-04-01 00:00:00', 25), "
                        "(3, 2, '2024-03-10 09:00:00', 15)"));
  }
  bool runMonth(qint32 gridType, const QStringList& keys, const QString& project = {}, const QString& condition = {},
                const QString& begin = QStringLiteral("2024-03-15 00:00:00"),
                const QString& end = QStringLiteral("2024-05-20 23:59:59")) {
    mdlRpt::AnlyArgs a = args(makeGrid(keys, {}));
    a.gridType = gridType;
    a.beginDate = begin;
    a.endDate = end;
    a.projectName = project;
    a.condition = condition;
    a.showZJ = 0;
    const bool ok = mdlRpt::RunGoodsAnalysis(a);
    message = a.message;
    return ok;
  }
  // The result row of the key, as "column=value" texts of the columns asked.
  QString resultRow(const QString& keyColumn, const QString& key, const QStringList& columns) {
    if (!result) return QStringLiteral("(no result)");
    for (result->MoveFirst(); !result->Eof(); result->MoveNext()) {
      if (result->Value(keyColumn).toString() != key) continue;
      QStringList parts;
      for (const QString& c : columns) {
        const QVariant v = result->Value(c);
        parts << c + QLatin1Char('=') + (v.isNull() ? QStringLiteral("null") : QString::number(v.toDouble()));
      }
      return parts.join(QLatin1Char(' '));
    }
    return QStringLiteral("(no row)");
  }

  QString message;
};

const QStringList kPlanFigures = {"YSFM1", "YSFM2", "YSFM3", "SumYSFM", "SumWSFMJ", "YSFD1", "YSFD2", "YSFD3",
                                  "CurSFKMoney", "CurQDMoney"};

TEST_P(AnlyContractPlanTest, PeriodClipsEachTermToTheRangeAndKeepsWhatWasReceived) {
  writeContracts();
  mdlRpt::AnlyArgs a = args(makeGrid({"Code", "QJBeginDate", "QJEndDate", "Amount", "CusVal1", "CusVal2", "LJYSFMoney",
                                      "SumYSFMoney"},
                                     {}));
  a.gridType = 4172;
  a.beginDate = QStringLiteral("2024-03-01 00:00:00");
  a.endDate = QStringLiteral("2024-03-31 23:59:59");
  a.condition = QStringLiteral("And XMName='A项目'");
  a.showZJ = 0;
  ASSERT_TRUE(mdlRpt::RunGoodsAnalysis(a)) << a.message.toStdString();
  // HT01 from 01-01 to 12-31 at 10 a day: 03-01 .. 03-31 is 30 days, 300; 90 days since its
  // start (31 + 29 + 30), 900 accrued. HT02 lies inside: 10 days at 5.
  EXPECT_EQ(rows(QStringLiteral("Select Code, Amount, CusVal1, CusVal2, LJYSFMoney, SumYSFMoney From HTB Where ID In (1, 2) "
                                "Order By Code")),
            (QStringList{"HT01|30|300|90|900|400", "HT02|10|50|10|50|200"}));
  // The listing: the condition's contracts by code, each part of a term as the grid shows it.
  EXPECT_EQ(shown(), (QStringList{"HT01|2024-03-01|2024-03-31 23:59:59|30|300|90|900|400",
                                  "HT02|2024-03-10|2024-03-20|10|50|10|50|200"}));
}

TEST_P(AnlyContractPlanTest, PeriodThatFailsLeavesTheContractsAsTheyWere) {
  writeContracts();
  exec(QStringLiteral("Update HTB Set Amount=7, CusVal1=7, LJYSFMoney=7"));
  mdlRpt::AnlyArgs a = args(makeGrid({"Code"}, {}));
  a.gridType = 4172;
  a.beginDate = QStringLiteral("2024-03-01 00:00:00");
  a.endDate = QStringLiteral("2024-03-31 23:59:59");
  a.condition = QStringLiteral("And NoSuchColumn=1");  // the listing fails after the updates
  EXPECT_FALSE(mdlRpt::RunGoodsAnalysis(a));
  EXPECT_FALSE(a.message.isEmpty());
  EXPECT_EQ(rows(QStringLiteral("Select Distinct Amount, CusVal1, LJYSFMoney From HTB")), QStringList{"7|7|7"});
}

TEST_P(AnlyContractPlanTest, MonthPerContractLaysThePlansOutByMonthAndTenDays) {
  writeContracts();
  ASSERT_TRUE(runMonth(4140, {"Code", "YSFM1", "YSFM2", "YSFM3", "YSFM4"})) << message.toStdString();
  // HT01: March from the 15th 50 + 20, April 30, May up to the 20th 10; by ten days of all of
  // March: 11-20 100 + 50, 21-31 20; received in March 80 (04-01 is April's); signed 03-05.
  EXPECT_EQ(resultRow("Code", "HT01", kPlanFigures),
            "YSFM1=70 YSFM2=30 YSFM3=10 SumYSFM=110 SumWSFMJ=490 YSFD1=0 YSFD2=150 YSFD3=20 CurSFKMoney=80 "
            "CurQDMoney=1000");
  // HT02: its March plan lies before the range but in the first ten days; signed on 04-01.
  EXPECT_EQ(resultRow("Code", "HT02", kPlanFigures),
            "YSFM1=0 YSFM2=60 YSFM3=0 SumYSFM=60 SumWSFMJ=240 YSFD1=70 YSFD2=0 YSFD3=0 CurSFKMoney=15 CurQDMoney=0");
  // A contract without a project has its row too.
  EXPECT_EQ(resultRow("Code", "HT03", {"CurQDMoney", "SumYSFM"}), "CurQDMoney=200 SumYSFM=0");
  EXPECT_EQ(resultRow("Code", "HT01", {"SumJDWSF", "SumGD1", "SumGD2", "SumGD3", "SumGD4", "SumGD5"}),
            "SumJDWSF=400 SumGD1=500 SumGD2=100 SumGD3=300 SumGD4=400 SumGD5=490");
  EXPECT_EQ(result->RecordCount(), 4);
  // The month columns carry the range's months; the fourth is not one of them.
  FlexGrid* g = grid_.get();
  EXPECT_EQ(g->TextMatrix(0, g->ColIndex("YSFM1")), QStringLiteral("付款计划\n2024年3月"));
  EXPECT_EQ(g->TextMatrix(0, g->ColIndex("YSFM3")), QStringLiteral("付款计划\n2024年5月"));
  EXPECT_FALSE(g->ColHidden(g->ColIndex("YSFM3")));
  EXPECT_TRUE(g->ColHidden(g->ColIndex("YSFM4")));
  // Again on the same connection: the work table and its view are made anew.
  ASSERT_TRUE(runMonth(4140, {"Code"})) << message.toStdString();
  EXPECT_EQ(result->RecordCount(), 4);
}

TEST_P(AnlyContractPlanTest, MonthByProjectGivesAreaPricesOnlyWhereThereIsASaleableArea) {
  writeContracts();
  ASSERT_TRUE(runMonth(4142, {"XMName", "TotalPrice", "DFPrice", "KSPrice"})) << message.toStdString();
  // A项目: 1000 + 500 over 100 of saleable area, 80 of it counted: 15, 0.8, 15 × 1.2.
  EXPECT_EQ(resultRow("XMName", "A项目", {"OrderNO", "TotalPrice", "SumYSFM", "YSFD1", "YSFD2", "CurSFKMoney", "DFPrice",
                                           "KSDBL", "KSPrice"}),
            "OrderNO=1 TotalPrice=1500 SumYSFM=170 YSFD1=70 YSFD2=150 CurSFKMoney=95 DFPrice=15 KSDBL=0.8 KSPrice=18");
  // The quote in the name reaches the statements safely; no saleable area, no area prices.
  EXPECT_EQ(resultRow("XMName", "B'项目", {"OrderNO", "TotalPrice", "YSFM2", "DFPrice", "KSPrice"}),
            "OrderNO=2 TotalPrice=300 YSFM2=45 DFPrice=0 KSPrice=null");
  // The contract without a project belongs to no project.
  EXPECT_EQ(result->RecordCount(), 2);
}

TEST_P(AnlyContractPlanTest, MonthCategoryPricesAndTheProjectGroupings) {
  writeContracts();
  ASSERT_TRUE(runMonth(4143, {"XMName", "Price1", "Price2"})) << message.toStdString();
  EXPECT_EQ(resultRow("XMName", "A项目", {"Price1", "Price2"}), "Price1=10 Price2=5");
  EXPECT_EQ(resultRow("XMName", "B'项目", {"Price1"}), "Price1=0");

  ASSERT_TRUE(runMonth(4141, {"XMName", "GCLB", "Vender"}, QStringLiteral("A项目"), QStringLiteral("And XMName='A项目'")))
      << message.toStdString();
  EXPECT_EQ(resultRow("NameX", "A项目01土建甲公司", {"OrderNO", "TotalPrice", "SumYSFM", "KSPrice"}),
            "OrderNO=1 TotalPrice=1000 SumYSFM=110 KSPrice=12");
  EXPECT_EQ(resultRow("NameX", "A项目02安装乙公司", {"OrderNO", "TotalPrice", "SumYSFM"}),
            "OrderNO=2 TotalPrice=500 SumYSFM=60");
  EXPECT_EQ(result->RecordCount(), 2);
}

TEST_P(AnlyContractPlanTest, MonthRefusesARangeOverAYearEndAndAGroupingWithoutItsProject) {
  writeContracts();
  struct Case {
    qint32 gridType;
    const char* project;
    const char* begin;
    const char* end;
    const char* message;
  } cases[] = {
      {4140, "", "2024-12-01 00:00:00", "2025-01-31 23:59:59", "统计的起止日期必须在同一年内，请重新选择日期范围！"},
      {4141, "", "2024-03-01 00:00:00", "2024-03-31 23:59:59", "还未选定项目，请先选择项目!"},
      {4145, "", "2024-03-01 00:00:00", "2024-03-31 23:59:59", "还未选定项目，请先选择项目!"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(runMonth(c.gridType, {"XMName"}, QString::fromUtf8(c.project), {}, c.begin, c.end)) << c.gridType;
    EXPECT_EQ(message, QString::fromUtf8(c.message)) << c.gridType;
    EXPECT_EQ(shown(), QStringList{}) << c.gridType;
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, AnlyContractPlanTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
