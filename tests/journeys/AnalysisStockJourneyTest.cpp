// The stock movement detail as a clerk reaches it: 统计报表 → 进销存分析 → 商品库存明细账, the
// period typed into the date boxes, 查询, and each item's opening, movements and closing read by
// the column titles.
#include <QDate>
#include <QDateTimeEdit>

#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "reports/frmReport.h"

using namespace journey;

namespace {

class AnalysisStockJourney : public JourneyTest {};

TEST_F(AnalysisStockJourney, MovementDetailListsOpeningMovementsAndClosing) {
  ASSERT_TRUE(startAndLogin());
  // Ten screws received before the period, four of them sold in it, and a voided sale.
  const QDate today = QDate::currentDate();
  const QString before = today.addDays(-10).toString(Qt::ISODate) + QStringLiteral(" 09:00:00");
  const QString in = today.toString(Qt::ISODate) + QStringLiteral(" 09:00:00");
  execFile(dataFile(),
           {QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, Code, OrderCaption, BillDate, FlagE) Values "
                           "(9001, 31, 'RK-1', '采购收货单', '%1', 0), (9002, 41, 'CK-1', '销售出库单', '%2', 0), "
                           "(9003, 41, 'CK-2', '销售出库单', '%2', -1)")
                .arg(before, in),
            QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CKName, CLCode, CLName, Unit, XHType, Amount, IOType, "
                           "Price, CostPrice, SumP, EditFlag) Values "
                           "(9001, 'RK-1', '一号仓', 'LS01', '螺丝', '个', '', 10, 1, 2, 2, 20, 0), "
                           "(9002, 'CK-1', '一号仓', 'LS01', '螺丝', '个', '', 4, -1, 3, 2, 12, 0), "
                           "(9003, 'CK-2', '一号仓', 'LS01', '螺丝', '个', '', 5, -1, 3, 2, 15, 0)")});

  frmReport* stats = openStatsEntry(mainWindow(), QStringLiteral("进销存分析"), QStringLiteral("商品库存明细账"));
  ASSERT_NE(stats, nullptr);
  typeDateTime(stats->dtpStart[0], QDateTime(today.addDays(-1), QTime(0, 0, 0)));
  typeDateTime(stats->dtpEnd[0], QDateTime(today.addDays(1), QTime(23, 59, 59)));
  ASSERT_TRUE(clickToolButton(stats->tbrTop, QStringLiteral("查询")));

  FlexGrid* g = stats->grdPage;
  const QStringList captions = gridColumn(g, QStringLiteral("摘要"));
  const QStringList amounts = gridColumn(g, QStringLiteral("数量"));
  ASSERT_GE(captions.size(), 3) << shownRows(g).join('\n').toStdString();
  EXPECT_EQ(captions.mid(0, 3), (QStringList{QStringLiteral("期初"), QStringLiteral("销售出库单"), QStringLiteral("期末")}));
  EXPECT_EQ(amounts.mid(0, 3), (QStringList{QStringLiteral("10"), QStringLiteral("-4"), QStringLiteral("6")}));
  EXPECT_EQ(gridColumn(g, QStringLiteral("商品编号")).mid(0, 3),
            (QStringList{QStringLiteral("LS01"), QStringLiteral("LS01"), QStringLiteral("LS01")}));
  EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

}  // namespace
