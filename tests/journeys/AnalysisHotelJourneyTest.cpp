// The venue analyses as a front-desk manager reads them: 统计报表 → 酒店分析 → 客源开房分析, the
// day typed into the pickers key by key, 查询, a guest source's takings read under their column
// title, 打印 to a PDF whose figures line shows the rooms; then the ranking of payment modes.
#include <QDateTime>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QRegularExpression>

#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "reports/frmReport.h"
#include "support/PdfText.h"

using namespace journey;

namespace {

// Seeds a small fixed set of rooms, stays and payments into the data file and carries it through
// two analyses of one report window. history() supplies the SQL and typePeriod() the single day
// that both queries use. The grid pointer is taken once, so the second analysis is read from the
// same grid after its own query. Each analysis is exported to its own PDF, and the PDF texts are
// compared last because that part is skipped where pdftotext is absent.
class AnalysisHotelJourney : public JourneyTest {
 protected:
  // Three rooms (one under repair), two stays ended on 3 May 2024 and their payments.
  static QStringList history() {
    // The deletes run first, so the fixed IDs cannot collide with rows already there and the room
    // count is exactly three. BillCode ties each payment to its stay. ZD2 carries 650 in
    // TotalSumHK against 600 in TotalPrice, which gives the ranking a discount to show.
    return {QStringLiteral("Delete From Hotel"), QStringLiteral("Delete From Hotel_BKKD"),
            QStringLiteral("Delete From Hotel_SFB"),
            QStringLiteral("Insert Into Hotel (ID, Code, Name, GroupName, State) Values (1, '101', '101', '标准间', 0), "
                           "(2, '102', '102', '标准间', 4), (3, '201', '201', '豪华间', 0)"),
            QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code, GroupName, CusSource, RZState, BillDate, EndDate, "
                           "YDLKDate, TotalPrice, IsHotel, CusType, Sex, CusCount, CusArea) Values "
                           "(1, 'ZD1', '101', '标准间', '散客', '已经离店', '2024-05-01 14:00:00', '2024-05-03 12:00:00', "
                           "'2024-05-03 12:00:00', 400, 1, '散客', '男', 1, '国内'), "
                           "(2, 'ZD2', '201', '豪华间', '协议单位', '已经离店', '2024-05-02 15:00:00', "
                           "'2024-05-03 11:00:00', '2024-05-03 12:00:00', 600, 1, '团体客户', '女', 2, '香港')"),
            QStringLiteral("Insert Into Hotel_SFB (ID, BillCode, SKMode, TotalSumHK, TotalPrice, JSState, BillDate) Values "
                           "(1, 'ZD1', '现金', 400, 400, '已结账', '2024-05-03 12:00:00'), "
                           "(2, 'ZD2', '信用卡', 650, 600, '已结账', '2024-05-03 11:00:00')")};
  }
  // The stays began on 1 and 2 May, outside this day; only their end and payment times, 11:00 and
  // 12:00 on 3 May, fall inside it.
  void typePeriod(frmReport* stats) {
    typeDateTime(stats->dtpStart[0], QDateTime(QDate(2024, 5, 3), QTime(0, 0, 0)));
    typeDateTime(stats->dtpEnd[0], QDateTime(QDate(2024, 5, 3), QTime(23, 59, 59)));
  }
};

TEST_F(AnalysisHotelJourney, TakingsBySourceAndPaymentModeWithTheRoomFiguresInThePrint) {
  ASSERT_TRUE(installShippedReports());
  ASSERT_TRUE(startAndLogin());
  execFile(dataFile(), history());

  frmReport* stats = openStatsEntry(mainWindow(), QStringLiteral("酒店分析"), QStringLiteral("客源开房分析"));
  ASSERT_NE(stats, nullptr);
  typePeriod(stats);
  // Confirms that the typed keys reached the picker, so a wrong figure further down is not a
  // matter of the period.
  EXPECT_EQ(stats->dtpStart[0]->dateTime(), QDateTime(QDate(2024, 5, 3), QTime(0, 0, 0)));
  ASSERT_TRUE(clickToolButton(stats->tbrTop, QStringLiteral("查询")));

  FlexGrid* g = stats->grdPage;
  const int walkIns = gridRow(g, QStringLiteral("名称"), QStringLiteral("散客"));
  // A missing row comes back as a negative index, so the test stops here before using it to read
  // cells.
  ASSERT_GE(walkIns, 0) << shownRows(g).join(QLatin1Char(',')).toStdString();
  EXPECT_EQ(g->TextMatrix(walkIns, gridCol(g, QStringLiteral("本期实际收入"))), QStringLiteral("400"));
  EXPECT_EQ(g->TextMatrix(walkIns, gridCol(g, QStringLiteral("本期售房数"))), QStringLiteral("1"));
  const int total = gridRow(g, QStringLiteral("名称"), QStringLiteral("合计"));
  ASSERT_GE(total, 0);
  // 400 of ZD1 plus 600 of ZD2; the 650 before discount does not count as takings.
  EXPECT_EQ(g->TextMatrix(total, gridCol(g, QStringLiteral("本期实际收入"))), QStringLiteral("1000"));

  const QString pdf = install.file(QStringLiteral("hotel.pdf"));
  // Prepared before the click, because the preview opens while the click on 打印 is still being
  // handled.
  exportNextPreviewToPdf(modal, pdf);
  ASSERT_TRUE(clickToolButton(stats->tbrTop, QStringLiteral("打印")));
  ASSERT_TRUE(QFileInfo::exists(pdf));

  // The ranking of payment modes of the same day.
  ASSERT_TRUE(clickTreeItem(stats->treeGroup, QStringLiteral("消费项目与付款方式排行")));
  // Typed again after the entry changes, so the second query does not depend on what the pickers
  // hold after the switch.
  typePeriod(stats);
  ASSERT_TRUE(clickToolButton(stats->tbrTop, QStringLiteral("查询")));
  // Comparing the whole column also fixes the order: 信用卡 with 600 stands before 现金 with 400, and
  // the total comes last.
  EXPECT_EQ(gridColumn(g, QStringLiteral("付款方式")),
            (QStringList{QStringLiteral("信用卡"), QStringLiteral("现金"), QStringLiteral("合计")}));
  EXPECT_EQ(gridColumn(g, QStringLiteral("实收金额")),
            (QStringList{QStringLiteral("600"), QStringLiteral("400"), QStringLiteral("1000")}));
  // 650 - 600 = 50 for 信用卡 and 400 - 400 = 0 for 现金.
  EXPECT_EQ(gridColumn(g, QStringLiteral("优惠金额")),
            (QStringList{QStringLiteral("50"), QStringLiteral("0"), QStringLiteral("50")}));
  // Its print has no room figures: they belong to the run that made them.
  const QString ranking = install.file(QStringLiteral("ranking.pdf"));
  // A second file name keeps the first PDF intact for the text checks at the end.
  exportNextPreviewToPdf(modal, ranking);
  ASSERT_TRUE(clickToolButton(stats->tbrTop, QStringLiteral("打印")));
  ASSERT_TRUE(QFileInfo::exists(ranking));
  EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();

  // The skip leaves the test at once, so every check that does not need the PDF text stands above
  // it.
  if (!pdftext::Available()) GTEST_SKIP() << "pdftotext is not installed";
  const QString other = pdftext::Read(ranking);
  EXPECT_TRUE(other.contains(QStringLiteral("信用卡"))) << other.toStdString();
  // The pattern allows any white space between title and number, since text extraction may put
  // some there.
  EXPECT_FALSE(other.contains(QRegularExpression(QStringLiteral("总房数：\\s*3")))) << other.toStdString();
  const QString text = pdftext::Read(pdf);
  for (const QString& found : {QStringLiteral("客源开房分析"), QStringLiteral("散客"), QStringLiteral("协议单位"),
                               QStringLiteral("本期实际收入"), QStringLiteral("1000"), QStringLiteral("33.33")})
    EXPECT_TRUE(text.contains(found)) << found.toStdString() << " in " << text.toStdString();
  // Three rooms, two of them free, one under repair.
  for (const char* figure : {"总房数：\\s*3", "空房：\\s*2", "维修房：\\s*1"})
    EXPECT_TRUE(text.contains(QRegularExpression(QString::fromUtf8(figure)))) << figure << " in " << text.toStdString();
}

}  // namespace
