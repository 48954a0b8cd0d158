// The receivable ageing after a receipt, as a bookkeeper reads it: a customer's two deliveries
// (one 45 days old, one 3 days old) are paid in part through a receipt of the customer's page
// (引用, both picked, the amounts typed, 确定); then 统计报表 → 进销存分析 → 应收帐款帐龄分析,
// 查询, and what is still open sits in the age column of each delivery, read under its title
// in the customer's row; 打印 gives those rows in a PDF file. And the contract plans of a
// project: 统计报表 → 合同分析 → 项目合同类别分析, the range typed, the project chosen in the
// condition panel, 查询, each category's money and area prices read under their titles.
#include <QDate>
#include <QDateTimeEdit>

#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "records/frmDocument.h"
#include "reports/frmReport.h"
#include "support/PdfText.h"

using namespace journey;

namespace {

class AnalysisAgeingJourney : public JourneyTest {};

TEST_F(AnalysisAgeingJourney, WhatIsStillOpenAfterAReceiptSitsInTheAgeOfItsDelivery) {
  ASSERT_TRUE(installShippedReports());
  ASSERT_TRUE(startAndLogin());
  const QDate today = QDate::currentDate();
  execFile(dataFile(), customersWithDeliveries(today.addDays(-45), today.addDays(-3), today.addDays(-200)));

  frmDocument* page = customerBillPage(mainWindow(), QStringLiteral("星光商贸"), QStringLiteral("收款单"));
  ASSERT_TRUE(page);
  const ReceiptSeen receipt = addReceipt(modal, page, {{"XSCK0001", "60"}, {"XSCK0002", "40"}});
  ASSERT_TRUE(receipt.saved);
  ASSERT_EQ(receipt.feeAmounts, (QStringList{QStringLiteral("60"), QStringLiteral("40")}));

  frmReport* stats = openStatsEntry(mainWindow(), QStringLiteral("进销存分析"), QStringLiteral("应收帐款帐龄分析"));
  ASSERT_TRUE(stats);
  ASSERT_TRUE(clickToolButton(stats->tbrTop, QStringLiteral("查询")));

  FlexGrid* g = stats->grdPage;
  const int row = gridRow(g, QStringLiteral("客户"), QStringLiteral("星光商贸"));
  ASSERT_GE(row, 0) << shownRows(g).join('\n').toStdString();
  // 40 of the older delivery is open; the newer one is settled.
  EXPECT_EQ(g->TextMatrix(row, gridCol(g, QStringLiteral("41-90天"))), QStringLiteral("40"));
  EXPECT_EQ(g->TextMatrix(row, gridCol(g, QStringLiteral("30天以内"))), QStringLiteral("0"));
  EXPECT_EQ(g->TextMatrix(row, gridCol(g, QStringLiteral("91-180天"))), QString());
  const int other = gridRow(g, QStringLiteral("客户"), QStringLiteral("远东贸易"));
  ASSERT_GE(other, 0);
  EXPECT_EQ(g->TextMatrix(other, gridCol(g, QStringLiteral("181-270天"))), QStringLiteral("80"));
  EXPECT_EQ(shownRows(g).size(), 2);

  // What is printed is what the grid shows.
  const QString pdf = install.file(QStringLiteral("ageing.pdf"));
  ASSERT_TRUE(printStatsToPdf(modal, stats, pdf));
  EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
  if (!pdftext::Available()) GTEST_SKIP() << "pdftotext is not installed";
  const QString text = pdftext::Read(pdf);
  for (const QString& found : {QStringLiteral("星光商贸"), QStringLiteral("远东贸易"), QStringLiteral("41-90天"),
                               QStringLiteral("40"), QStringLiteral("80")})
    EXPECT_TRUE(text.contains(found)) << found.toStdString() << " in " << text.toStdString();
}

TEST_F(AnalysisAgeingJourney, AProjectsContractPlansByCategoryNeedTheProjectChosen) {
  ASSERT_TRUE(startAndLogin());
  execFile(dataFile(),
           {QStringLiteral("Insert Into HTB (ID, Code, Name, XMName, GCLBCode, GCLB, Vender, BillDate, TotalPrice, "
                           "SumWSFMoney, SumYSFMoney) Values "
                           "(1, 'HT01', '主体', 'A项目', '01', '土建', '甲公司', '2024-03-05 10:00:00', 1000, 600, 400), "
                           "(2, 'HT02', '安装', 'A项目', '02', '安装', '乙公司', '2024-03-08 10:00:00', 500, 500, 0), "
                           "(3, 'HT03', '绿化', 'B项目', '01', '土建', '丙公司', '2024-03-09 10:00:00', 300, 300, 0)"),
            QStringLiteral("Insert Into HT_XMB (ID, Name, GCJZMJ, GCJRMJ, GCKGJZMJ, GCKGJRMJ) Values "
                           "(1, 'A项目', 120, 100, 100, 80)"),
            QStringLiteral("Insert Into HT_SFJH (ID, ObjID, YSDate, YSMoney) Values (1, 1, '2024-03-15 00:00:00', 50)")});

  frmReport* stats = openStatsEntry(mainWindow(), QStringLiteral("合同分析"), QStringLiteral("项目合同类别分析"));
  ASSERT_TRUE(stats);
  typeDateTime(stats->dtpStart[0], QDateTime(QDate(2024, 3, 1), QTime(0, 0, 0)));
  typeDateTime(stats->dtpEnd[0], QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59)));

  modal.answer(QStringLiteral("还未选定项目，请先选择项目!"), vbOK);
  ASSERT_TRUE(clickToolButton(stats->tbrTop, QStringLiteral("查询")));
  EXPECT_TRUE(messages().contains(QStringLiteral("还未选定项目，请先选择项目!"))) << messages().join('|').toStdString();
  FlexGrid* g = stats->grdPage;
  EXPECT_TRUE(shownRows(g).isEmpty());

  ASSERT_TRUE(stats->mCtrlItems);
  ControlItem* project = stats->mCtrlItems->GetItem(QStringLiteral("XMName"));
  ASSERT_TRUE(project && project->cmbBox);
  typeInto(project->cmbBox, QStringLiteral("A项目"));
  ASSERT_TRUE(clickToolButton(stats->tbrTop, QStringLiteral("查询")));
  const int building = gridRow(g, QStringLiteral("工程类别"), QStringLiteral("土建"));
  ASSERT_GE(building, 0) << shownRows(g).join('\n').toStdString();
  // 1000 over 100 of saleable area, 80 of it counted: 10 a unit, 12 a saleable unit.
  EXPECT_EQ(g->TextMatrix(building, gridCol(g, QStringLiteral("合同金额"))), QStringLiteral("1000"));
  EXPECT_EQ(g->TextMatrix(building, gridCol(g, QStringLiteral("单方造价"))), QStringLiteral("10"));
  EXPECT_EQ(g->TextMatrix(building, gridCol(g, QStringLiteral("可售单价"))), QStringLiteral("12"));
  EXPECT_EQ(g->TextMatrix(building, gridCol(g, QStringLiteral("供应商"))), QStringLiteral("甲公司"));
  // The other category of the project; the other project is not chosen.
  EXPECT_GE(gridRow(g, QStringLiteral("工程类别"), QStringLiteral("安装")), 0);
  EXPECT_EQ(gridRow(g, QStringLiteral("供应商"), QStringLiteral("丙公司")), -1);
  EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

}  // namespace
