// Money per currency and service due dates as a clerk reads them: 统计报表 → 进销存分析 →
// 供应商币种汇总表 over March, a vendor's 美元 purchase read in 人民币 under its title, also with
// the currency typed as a condition; then
// 售后服务 → 一类保养到期提醒 with today fixed, printed to a PDF file, and the list empty once the
// items were serviced.
#include <QFileInfo>
#include <QLineEdit>
#include <QTreeWidget>

#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "lists/mdlDateRange.h"
#include "platform/ui/FlexGrid.h"
#include "reports/frmPreview.h"
#include "reports/frmReport.h"
#include "support/PdfText.h"

using namespace journey;

namespace {

// Checks two analyses against fixed dates: purchases summed in the base currency, and maintenance
// items falling due. The first test joins several purchase() bills with an exchange rate, then
// restarts the program before it queries. The second depends on the current day, so this function
// stands in for the clock and holds it at 20 June 2024, 10:00, until TearDown withdraws it. Both
// tests write straight to the data file and read the result from the grid by column title.
QDateTime AnalysisMoneyToday() { return QDateTime(QDate(2024, 6, 20), QTime(10, 0, 0)); }

class AnalysisMoneyJourney : public JourneyTest {
 protected:
  // Runs even when an ASSERT ends a test early, so the fixed day cannot leak into later tests of
  // the same process.
  void TearDown() override {
    mdlSystem::SetDateRangeClock(nullptr);
    JourneyTest::TearDown();
  }

  // A purchase of one line from the vendor in the currency: before tax, 10% tax, with tax.
  static QStringList purchase(int id, const char* date, const char* code, const char* vendor, const char* money,
                              int amount, int price) {
    // The code made from the id joins the header (Code) to its line (BillCode), so each call needs
    // an id of its own.
    const QString bill = QStringLiteral("CG%1").arg(id);
    // Amount before tax. For 4 at 5 it is 20, so the tax is 2 and the sum with tax 22. Dividing by
    // 10.0 rather than 10 keeps the fraction: 9 at 9 gives 81 and a tax of 8.1.
    const int hk = amount * price;
    // Each arg() fills the lowest placeholder still open, so the order of the calls must follow
    // the numbering. In the line's insert %4 occurs twice, and the one price goes into both
    // CJPrice and CostPrice.
    return {QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, Code, BillDate, CustomerCode, Vender, MoneyType, FlagE) "
                           "Values (%1, 31, '%2', '%3', '%4', '%5', '%6', 0)")
                .arg(id)
                .arg(bill, QLatin1String(date), QLatin1String(code), QString::fromUtf8(vendor), QString::fromUtf8(money)),
            QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CKName, CLCode, CLName, Unit, Amount, IOType, CJPrice, "
                           "CostPrice, Cess, SumCess, SumP, MoneyType, EditFlag) Values (%1, '%2', '一号仓', 'LS01', "
                           "'螺丝', '个', %3, 1, %4, %4, 10, %5, %6, '%7', 0)")
                .arg(id)
                .arg(bill)
                .arg(amount)
                .arg(price)
                .arg(hk / 10.0)
                .arg(hk * 1.1)
                .arg(QString::fromUtf8(money))};
  }
};

TEST_F(AnalysisMoneyJourney, AVendorsMoneyInEveryCurrencyIsReadInTheBaseCurrency) {
  ASSERT_TRUE(startAndLogin());
  // The currency list the program reads at login: 1 美元 = 7 人民币.
  execFile(dataFile(), QStringList{QStringLiteral("Insert Into Sys_MoneyTran (Name, BaseUnit, XS, OrderNo) "
                                                  "Values ('美元', '人民币', 7, 1)")} +
                           purchase(1, "2024-03-05 10:00:00", "V01", "华南五金", "人民币", 10, 2) +  // 22
                           purchase(2, "2024-03-12 10:00:00", "V01", "华南五金", "美元", 4, 5) +     // 22 ×7 = 154
                           purchase(3, "2024-03-20 10:00:00", "V02", "东方商行", "人民币", 5, 2) +   // 11
                           purchase(4, "2024-04-02 10:00:00", "V02", "东方商行", "人民币", 9, 9));   // April
  // The rate was inserted after the first login, so a second login is needed for the program to
  // pick it up; without it the 美元 bill could not be converted at 7.
  closeProgram();
  ASSERT_TRUE(startAndLogin());

  frmReport* stats = openStatsEntry(mainWindow(), QStringLiteral("进销存分析"), QStringLiteral("供应商币种汇总表"));
  ASSERT_NE(stats, nullptr);
  typeDateTime(stats->dtpStart[0], QDateTime(QDate(2024, 3, 1), QTime(0, 0, 0)));
  // Ends with the last second of March, which keeps bill 4 of 2 April out of the sums.
  typeDateTime(stats->dtpEnd[0], QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59)));
  ASSERT_TRUE(clickToolButton(stats->tbrTop, QStringLiteral("查询")));

  FlexGrid* g = stats->grdPage;
  // The two bills of 华南五金 fall into one row although their currencies differ; the last row, with
  // no vendor name, is the total.
  EXPECT_EQ(gridColumn(g, QStringLiteral("供应商")),
            (QStringList{QStringLiteral("华南五金"), QStringLiteral("东方商行"), QString()}))
      << shownRows(g).join('\n').toStdString();
  const int south = gridRow(g, QStringLiteral("供应商"), QStringLiteral("华南五金"));
  ASSERT_GE(south, 0);
  EXPECT_EQ(g->TextMatrix(south, gridCol(g, QStringLiteral("币种"))), QStringLiteral("人民币"));
  // 22 in 人民币 plus 22 × 7 = 154 from the 美元 bill.
  EXPECT_EQ(g->TextMatrix(south, gridCol(g, QStringLiteral("价税合计"))), QStringLiteral("176"));
  // The tax is converted as well: 2 + 2 × 7 = 16.
  EXPECT_EQ(g->TextMatrix(south, gridCol(g, QStringLiteral("税额"))), QStringLiteral("16"));
  // 176 plus the 11 of 东方商行.
  EXPECT_EQ(gridColumn(g, QStringLiteral("价税合计")).last(), QStringLiteral("187"));

  // The currency as a condition picks the bills made in it; their money still reads in 人民币.
  ASSERT_TRUE(stats->mCtrlItems);
  ControlItem* money = stats->mCtrlItems->GetItem(QStringLiteral("MoneyType"));
  // The condition may be shown as a text box or as a combo box; the test accepts either and types
  // into the one that exists.
  ASSERT_TRUE(money && (money->txtBox || money->cmbBox));
  if (money->txtBox)
    typeInto(money->txtBox, QStringLiteral("美元"));
  else
    typeInto(money->cmbBox, QStringLiteral("美元"));
  ASSERT_TRUE(clickToolButton(stats->tbrTop, QStringLiteral("查询")));
  // One vendor and the total: 东方商行 has no 美元 bill and drops out.
  EXPECT_EQ(shownRows(g).size(), 2) << shownRows(g).join('\n').toStdString();
  EXPECT_EQ(g->TextMatrix(gridRow(g, QStringLiteral("供应商"), QStringLiteral("华南五金")),
                          gridCol(g, QStringLiteral("价税合计"))),
            QStringLiteral("154"));
  EXPECT_EQ(gridColumn(g, QStringLiteral("币种")).first(), QStringLiteral("人民币"));
  EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

TEST_F(AnalysisMoneyJourney, ServiceDueItemsAreListedUntilTheyAreServiced) {
  // Set before the program starts, so the session does not begin with the real date.
  mdlSystem::SetDateRangeClock(&AnalysisMoneyToday);
  ASSERT_TRUE(installShippedReports());
  ASSERT_TRUE(startAndLogin());
  // Installed 2023-01-10 and never serviced (every 6 months: due 2023-07-10), serviced
  // 2024-01-20 (due 2024-07-20, within the 30 reminder days), serviced 2024-03-01 (due 2024-09-01).
  execFile(dataFile(), {QStringLiteral("Insert Into Crm_SaleSvc (ID, Code, Name, AZDate, BYDate1, BYPeriod1) Values "
                                       "(1, 'S01', '空压机', '2023-01-10 00:00:00', Null, 6), "
                                       "(2, 'S02', '冷干机', '2023-06-01 00:00:00', '2024-01-20 00:00:00', 6), "
                                       "(3, 'S03', '储气罐', '2023-06-01 00:00:00', '2024-03-01 00:00:00', 6)")});

  frmReport* stats = openStatsEntry(mainWindow(), QStringLiteral("售后服务"), QStringLiteral("一类保养到期提醒"));
  ASSERT_NE(stats, nullptr);
  // No period is typed for this list; what is due follows from the fixed day alone.
  ASSERT_TRUE(clickToolButton(stats->tbrTop, QStringLiteral("查询")));
  FlexGrid* g = stats->grdPage;
  // S02 is due exactly 30 days after 20 June, so this also checks that the last reminder day
  // counts. S03, due 73 days ahead, is left out, while S01 stays listed although it is long
  // overdue.
  EXPECT_EQ(gridColumn(g, QStringLiteral("编号")), (QStringList{QStringLiteral("S01"), QStringLiteral("S02"), QStringLiteral("合计：")}))
      << shownRows(g).join('\n').toStdString();
  const int never = gridRow(g, QStringLiteral("编号"), QStringLiteral("S01"));
  ASSERT_GE(never, 0);
  // With BYDate1 null the count starts from the installation date: 2023-01-10 plus 6 months. The
  // same date then appears as the last service.
  EXPECT_EQ(g->TextMatrix(never, gridCol(g, QStringLiteral("到期日期"))), QStringLiteral("2023-07-10"));
  EXPECT_EQ(g->TextMatrix(never, gridCol(g, QStringLiteral("上次保养日期"))), QStringLiteral("2023-01-10"));

  // The list prints through its group's report.
  const QString pdf = install.file(QStringLiteral("due.pdf"));
  // Registered before 打印 is clicked, because the handler runs while that click is still in
  // progress. Inside it the file answer is queued before 导出PDF asks for a path, and 关闭 ends the
  // preview so that the click can return.
  modal.answerDialog(QStringLiteral("frmPreview"), [&](QDialog* d) {
    auto* preview = qobject_cast<frmPreview*>(d);
    // The cast makes both returns of the lambda an int, which its deduced return type requires.
    if (!preview) return int(QDialog::Rejected);
    modal.answerFile(QString(), pdf);
    clickToolButton(preview->tbPreview, QStringLiteral("导出PDF"));
    clickToolButton(preview->tbPreview, QStringLiteral("关闭"));
    return preview->result();
  });
  ASSERT_TRUE(clickToolButton(stats->tbrTop, QStringLiteral("打印")));
  ASSERT_TRUE(QFileInfo::exists(pdf));
  // A plain condition instead of a skip, since the steps after it must run without pdftotext too.
  if (pdftext::Available()) {
    const QString text = pdftext::Read(pdf);
    for (const QString& found : {QStringLiteral("S01"), QStringLiteral("空压机"), QStringLiteral("到期日期"),
                                 QStringLiteral("2023-07-10"), QStringLiteral("S02")})
      EXPECT_TRUE(text.contains(found)) << found.toStdString() << " in " << text.toStdString();
  }

  // Both serviced today: nothing is due, and the list shows none of the earlier rows.
  execFile(dataFile(), {QStringLiteral("Update Crm_SaleSvc Set BYDate1='2024-06-20 00:00:00' Where ID In (1, 2)")});
  // The rows were changed behind the window, so only a new query shows it. Six months from 20 June
  // is 20 December, far beyond the reminder days.
  ASSERT_TRUE(clickToolButton(stats->tbrTop, QStringLiteral("查询")));
  // With nothing due, the total row is gone as well.
  EXPECT_TRUE(shownRows(g).isEmpty()) << shownRows(g).join('\n').toStdString();
  EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

}  // namespace
