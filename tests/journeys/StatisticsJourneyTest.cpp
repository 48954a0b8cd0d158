// The statistics window as a user opens it: "统计报表" in the main window, the entry
// "按部门统计人数" in its tree, "查询", the rows with their total, and the chart page.
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/ChartView.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"
#include "platform/ui/ReportSheet.h"
#include "reports/frmPreview.h"
#include "reports/frmReport.h"

using namespace journey;

namespace {

class StatisticsJourney : public JourneyTest {};

}  // namespace

TEST_F(StatisticsJourney, StaffByDepartmentShowsRowsAndAChart) {
  ASSERT_TRUE(startAndLogin());
  frmDocument* w = recordWindow();
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  addStaff(QStringLiteral("YG0001"), QStringLiteral("张三"));
  addStaff(QStringLiteral("YG0002"), QStringLiteral("李四"));
  addStaff(QStringLiteral("YG0003"), QStringLiteral("王五"));
  ASSERT_EQ(listedNames().size(), 3);

  ASSERT_TRUE(clickWindowToolButton(mainWindow(), QStringLiteral("统计报表")));
  auto* stats = qobject_cast<frmReport*>(topLevel(QStringLiteral("frmReport")));
  ASSERT_NE(stats, nullptr);
  expectInsideScreen(stats);
  EXPECT_EQ(stats->windowTitle(), QStringLiteral("报表统计"));
  ASSERT_TRUE(clickTreeItem(stats->treeGroup, QStringLiteral("按部门统计人数")));
  ASSERT_TRUE(clickToolButton(stats->tbrTop, QStringLiteral("查询")));
  const QStringList rows = journey::shownRows(stats->grdPage);
  ASSERT_EQ(rows.size(), 2) << rows.join(QLatin1Char(' ')).toStdString();
  EXPECT_TRUE(rows.first().endsWith(QStringLiteral("|3")));
  EXPECT_EQ(rows.last(), QStringLiteral("合计：|3"));

  // The chart page shows one slice holding every employee.
  stats->tabRpt->setCurrentIndex(0);
  settle();
  EXPECT_EQ(stats->msChartRpt->PointCount(), 1);
  EXPECT_EQ(stats->msChartRpt->PercentText(0), QStringLiteral("100.00%"));
  EXPECT_TRUE(stats->msChartRpt->isVisible());

  // A year entry with a year that is none: the user is told, and no rows are shown.
  ASSERT_TRUE(clickTreeItem(stats->treeGroup, QStringLiteral("每月入职人数")));
  typeInto(stats->txtYear[5], QStringLiteral("abc"));
  modal.answer(QStringLiteral("年份[abc]不是有效的年份，请重新输入！"), vbOK);
  ASSERT_TRUE(clickToolButton(stats->tbrTop, QStringLiteral("查询")));
  EXPECT_TRUE(journey::shownRows(stats->grdPage).isEmpty());
  ASSERT_TRUE(clickToolButton(stats->tbrTop, QStringLiteral("退出")));
  EXPECT_EQ(topLevel(QStringLiteral("frmReport")), nullptr);
}

// "打印" on a statistics result shows it in the report window through the entry group's default
// report, a copy of the list grid with its header and total row.
TEST_F(StatisticsJourney, AResultPrintsThroughTheReportWindow) {
  ASSERT_TRUE(installShippedReports());
  ASSERT_TRUE(startAndLogin());
  frmDocument* w = recordWindow();
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  addStaff(QStringLiteral("YG0001"), QStringLiteral("张三"));
  addStaff(QStringLiteral("YG0002"), QStringLiteral("李四"));

  ASSERT_TRUE(clickWindowToolButton(mainWindow(), QStringLiteral("统计报表")));
  auto* stats = qobject_cast<frmReport*>(topLevel(QStringLiteral("frmReport")));
  ASSERT_NE(stats, nullptr);
  ASSERT_TRUE(clickTreeItem(stats->treeGroup, QStringLiteral("按部门统计人数")));
  ASSERT_TRUE(clickToolButton(stats->tbrTop, QStringLiteral("查询")));
  ASSERT_EQ(journey::shownRows(stats->grdPage).size(), 2);

  QStringList sheetTexts;
  bool shown = false;
  modal.answerDialog(QStringLiteral("frmPreview"), [&](QDialog* d) {
    auto* preview = qobject_cast<frmPreview*>(d);
    if (!preview) return int(QDialog::Rejected);
    shown = preview->isVisible();
    const ReportSheet* sheet = preview->Sheet();
    for (int r = 1; r <= sheet->RowCount(); ++r)
      for (int c = 1; c <= sheet->ColumnCount(); ++c)
        if (!sheet->CellText(r, c).isEmpty()) sheetTexts << sheet->CellText(r, c);
    clickToolButton(preview->tbPreview, QStringLiteral("关闭"));
    return preview->result();
  });
  ASSERT_TRUE(clickToolButton(stats->tbrTop, QStringLiteral("打印")));
  EXPECT_TRUE(shown);
  EXPECT_TRUE(sheetTexts.contains(QStringLiteral("合计："))) << sheetTexts.join(QLatin1Char(' ')).toStdString();
  EXPECT_TRUE(sheetTexts.contains(QStringLiteral("2"))) << sheetTexts.join(QLatin1Char(' ')).toStdString();
  EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}
