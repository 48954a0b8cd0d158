// Sales by month as a clerk reads them: 统计报表 → 进销存分析 → 销售月报表, the year typed into
// the year box, 查询, and an item's figures of a month read under their column titles.
#include <QLineEdit>
#include <QTreeWidget>

#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "reports/frmReport.h"

using namespace journey;

namespace {

// Checks a year's sales spread over month columns, one row per item. sale() builds the header and
// line inserts of a bill, and the test writes four of them, one voided, straight to the data file.
// The report is then queried for 2024 and again for 2023 in the same window, so the second run
// also shows that the grid is cleared.
class AnalysisTradeJourney : public JourneyTest {
 protected:
  // A sale of one goods line to 华南商行 (voided when flagE is -1).
  static QStringList sale(int id, const char* date, const char* code, const char* name, int amount, int price,
                          int flagE = 0) {
    // Joins the header's Code to the line's BillCode, so ids must not repeat within a test.
    const QString bill = QStringLiteral("XS%1").arg(id);
    // Header total and line sum are the same product, 2 × 3 = 6 for the first sale. Only the
    // header carries flagE; the line of a voided sale looks like any other, so the report has to
    // consult the header to leave it out.
    return {QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, Code, BillDate, Customer, TotalPrice, FlagE) "
                           "Values (%1, 41, '%2', '%3', '华南商行', %4, %5)")
                .arg(id)
                .arg(bill, QLatin1String(date))
                .arg(amount * price)
                .arg(flagE),
            QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CKName, CLCode, CLName, Unit, Amount, IOType, "
                           "Price, SumP, EditFlag) Values (%1, '%2', '一号仓', '%3', '%4', '个', %5, -1, %6, %7, 0)")
                .arg(id)
                .arg(bill, QLatin1String(code), QString::fromUtf8(name))
                .arg(amount)
                .arg(price)
                .arg(amount * price)};
  }
};

TEST_F(AnalysisTradeJourney, AMonthsSalesOfAnItemAreReadUnderTheirTitles) {
  ASSERT_TRUE(startAndLogin());
  execFile(dataFile(), sale(1, "2024-03-05 10:00:00", "LS01", "螺丝", 2, 3) +
                           sale(2, "2024-03-20 15:00:00", "LS01", "螺丝", 3, 3) +
                           sale(3, "2024-01-12 09:00:00", "LM01", "螺母", 4, 2) +
                           sale(4, "2024-03-21 09:00:00", "LS01", "螺丝", 10, 3, -1));  // voided

  ASSERT_TRUE(clickWindowToolButton(mainWindow(), QStringLiteral("统计报表")));
  auto* stats = qobject_cast<frmReport*>(topLevel(QStringLiteral("frmReport")));
  // The cast gives null when the window did not open, and the clicks below need its tree.
  ASSERT_NE(stats, nullptr);
  ASSERT_TRUE(clickTreeItem(stats->treeGroup, QStringLiteral("进销存分析")));
  ASSERT_TRUE(clickTreeItem(stats->treeGroup, QStringLiteral("销售月报表")));
  typeInto(stats->txtYear[5], QStringLiteral("2024"));
  ASSERT_TRUE(clickToolButton(stats->tbrTop, QStringLiteral("查询")));

  FlexGrid* g = stats->grdPage;
  // LM01 was sold only in January and LS01 only in March, yet both have a row for the year.
  EXPECT_EQ(gridColumn(g, QStringLiteral("商品编号")),
            (QStringList{QStringLiteral("LM01"), QStringLiteral("LS01"), QStringLiteral("合计：")}));
  const int screws = gridRow(g, QStringLiteral("商品编号"), QStringLiteral("LS01"));
  ASSERT_GE(screws, 0);
  EXPECT_EQ(g->TextMatrix(screws, gridCol(g, QStringLiteral("商品名称"))), QStringLiteral("螺丝"));
  // 2 + 3 = 5, and 5 × 3 = 15 in money; with the voided sale it would read 15 and 45.
  EXPECT_EQ(g->TextMatrix(screws, gridCol(g, QStringLiteral("3月数量"))), QStringLiteral("5"));
  EXPECT_EQ(g->TextMatrix(screws, gridCol(g, QStringLiteral("3月金额"))), QStringLiteral("15"));
  // A month without sales of the item stays blank instead of showing 0.
  EXPECT_EQ(g->TextMatrix(screws, gridCol(g, QStringLiteral("1月数量"))), QString());
  // 4 × 2 = 8 for LM01, which is also the month's total.
  EXPECT_EQ(gridColumn(g, QStringLiteral("1月金额")), (QStringList{QStringLiteral("8"), QString(), QStringLiteral("8")}));

  // A year without sales shows no rows, not the year before's.
  typeInto(stats->txtYear[5], QStringLiteral("2023"));
  ASSERT_TRUE(clickToolButton(stats->tbrTop, QStringLiteral("查询")));
  // Even the total row must be absent.
  EXPECT_TRUE(shownRows(g).isEmpty()) << shownRows(g).join(QLatin1Char(',')).toStdString();
  EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

}  // namespace
