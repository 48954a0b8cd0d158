// The receivable ageing after a receipt, as a bookkeeper reads it: a customer's two deliveries
// (one 45 days old, one 3 days old) are paid in part through a receipt of the customer's page
// (引用, both picked, the amounts typed, 确定); then 统计报表 → 进销存分析 → 应收帐款帐龄分析,
// 查询, and what is still open sits in the age column of each delivery, read under its title
// in the customer's row.
#include <QDate>

#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"
#include "reports/frmReport.h"

using namespace journey;

namespace {

class AnalysisAgeingJourney : public JourneyTest {};

TEST_F(AnalysisAgeingJourney, WhatIsStillOpenAfterAReceiptSitsInTheAgeOfItsDelivery) {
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
  EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

}  // namespace
