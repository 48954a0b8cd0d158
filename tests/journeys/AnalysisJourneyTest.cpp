// The stock balance as a clerk reaches it: two receipts saved through the bill window from the
// vendor's page, then 统计报表 → 进销存分析 → 商品库存余额表, the warehouse and the dates typed
// into the window's condition and date boxes, 查询, the figures of those receipts read by their
// column titles, and 打印 to a PDF file through the report window.
#include <QDate>
#include <QDateTimeEdit>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include "billwindow/dlgOrder.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"
#include "reports/frmReport.h"
#include "support/PdfText.h"
#include "system/SysSetting.h"

using namespace journey;

namespace {

class AnalysisJourney : public JourneyTest {
 protected:
  struct Line {
    const char* code;
    const char* amount;
    const char* price;
  };
  // A receipt into 一号仓 from the vendor's receipt page, its lines typed into the line grid.
  void saveReceipt(frmDocument* w, std::initializer_list<Line> lines) {
    modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
      dlgOrder* bill = billWindow(d);
      if (!bill) return 0;
      if (QWidget* vender = headerField(bill, "Vender")) typeInto(vender, QStringLiteral("华南五金"));
      if (QWidget* ck = headerField(bill, "InCK")) chooseWarehouse(ck, QStringLiteral("一号仓"));
      FlexGrid* grid = bill->grdPage();
      if (!insertFirstLine(grid)) return 0;
      int row = grid->FixedRows();
      for (const Line& l : lines) {
        if (row > grid->FixedRows()) {
          clickGridCell(grid, row - 1, gridCol(grid, QStringLiteral("商品编码")));
          pressKey(focused(grid), Qt::Key_Down);
        }
        typeCells(grid, row, {{"商品编码", l.code}, {"数量", l.amount}, {"原价", l.price}, {"折扣", "1"}});
        ++row;
      }
      clickWindowToolButton(d, QStringLiteral("OK"));
      return d->result();
    });
    modal.answer(QStringLiteral("已经成功保存到数据库中!"), vbOK);
    ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Add")));
  }
};

TEST_F(AnalysisJourney, StockBalanceOfTheSavedReceiptsIsShownAndPrinted) {
  ASSERT_TRUE(installShippedReports());
  ASSERT_TRUE(startAndLogin());
  execFile(dataFile(), {QStringLiteral("Insert Into Pub_Vender (ID, GroupID, Code, Name) Values (1, 1, 'GYS0001', '华南五金')"),
                        screwAndNutGoods(), warehouses()});
  const qint32 keyDownAppend = gSet.KeyDownAppend;
  gSet.KeyDownAppend = 1;
  frmDocument* w = openVendorPage(mainWindow(), QStringLiteral("华南五金"), QStringLiteral("采购收货单"));
  ASSERT_TRUE(w);
  saveReceipt(w, {{"LS01", "10", "2"}, {"LM01", "20", "1"}});
  saveReceipt(w, {{"LS01", "5", "3"}});
  gSet.KeyDownAppend = keyDownAppend;
  ASSERT_EQ(fileValue(QStringLiteral("Select Count(*) From JXC_IOCK Where OrderType=31")).toInt(), 2);

  ASSERT_TRUE(clickWindowToolButton(mainWindow(), QStringLiteral("统计报表")));
  auto* stats = qobject_cast<frmReport*>(topLevel(QStringLiteral("frmReport")));
  ASSERT_NE(stats, nullptr);
  ASSERT_TRUE(clickTreeItem(stats->treeGroup, QStringLiteral("进销存分析")));
  ASSERT_TRUE(clickTreeItem(stats->treeGroup, QStringLiteral("商品库存余额表")));

  // The period around today, typed into the pickers as a user does who tabs into one: its
  // first part is selected and each full part moves on to the next.
  const QDate today = QDate::currentDate();
  auto typeDate = [](QDateTimeEdit* edit, const QDateTime& at) {
    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(edit, at.toString(QStringLiteral("yyyyMMddHHmmss")));
    settle();
  };
  typeDate(stats->dtpStart[0], QDateTime(today.addDays(-1), QTime(0, 0, 0)));
  typeDate(stats->dtpEnd[0], QDateTime(today.addDays(1), QTime(23, 59, 59)));
  EXPECT_EQ(stats->dtpStart[0]->dateTime(), QDateTime(today.addDays(-1), QTime(0, 0, 0)));
  EXPECT_EQ(stats->dtpEnd[0]->dateTime(), QDateTime(today.addDays(1), QTime(23, 59, 59)));
  ASSERT_TRUE(stats->mCtrlItems);
  ControlItem* warehouse = stats->mCtrlItems->GetItem(QStringLiteral("CKName"));
  ASSERT_TRUE(warehouse && warehouse->cmbBox);
  typeInto(warehouse->cmbBox, QStringLiteral("一号仓"));
  ASSERT_TRUE(clickToolButton(stats->tbrTop, QStringLiteral("查询")));

  FlexGrid* g = stats->grdPage;
  EXPECT_EQ(gridColumn(g, QStringLiteral("商品编号")),
            (QStringList{QStringLiteral("LM01"), QStringLiteral("LS01"), QStringLiteral("合计：")}));
  EXPECT_EQ(gridColumn(g, QStringLiteral("商品名称")), (QStringList{QStringLiteral("螺母"), QStringLiteral("螺丝"), QString()}));
  EXPECT_EQ(gridColumn(g, QStringLiteral("期初数量")), (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}));
  EXPECT_EQ(gridColumn(g, QStringLiteral("本期入库数量")),
            (QStringList{QStringLiteral("20"), QStringLiteral("15"), QStringLiteral("35")}));
  EXPECT_EQ(gridColumn(g, QStringLiteral("本期入库金额")),
            (QStringList{QStringLiteral("20"), QStringLiteral("35"), QStringLiteral("55")}));
  EXPECT_EQ(gridColumn(g, QStringLiteral("期末数量")),
            (QStringList{QStringLiteral("20"), QStringLiteral("15"), QStringLiteral("35")}));

  // Another warehouse has none of it.
  typeInto(warehouse->cmbBox, QStringLiteral("二号仓"));
  ASSERT_TRUE(clickToolButton(stats->tbrTop, QStringLiteral("查询")));
  EXPECT_TRUE(journey::shownRows(g).isEmpty()) << journey::shownRows(g).join(',').toStdString();
  typeInto(warehouse->cmbBox, QStringLiteral("一号仓"));
  ASSERT_TRUE(clickToolButton(stats->tbrTop, QStringLiteral("查询")));

  const QString pdf = install.file(QStringLiteral("balance.pdf"));
  ASSERT_TRUE(printStatsToPdf(modal, stats, pdf));
  EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
  if (!pdftext::Available()) GTEST_SKIP() << "pdftotext is not installed";
  const QString text = pdftext::Read(pdf);
  for (const QString& found : {QStringLiteral("LS01"), QStringLiteral("螺丝"), QStringLiteral("LM01"), QStringLiteral("螺母"),
                               QStringLiteral("本期入库数量"), QStringLiteral("35"), QStringLiteral("55")})
    EXPECT_TRUE(text.contains(found)) << found.toStdString() << " in " << text.toStdString();
}

}  // namespace
