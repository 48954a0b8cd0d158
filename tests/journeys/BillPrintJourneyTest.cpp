// A sale delivery as a clerk makes and prints it: the customer's delivery page in 客户管理, 增加,
// goods lines picked from the line grid's pop-up, 打印 (which saves the bill first) through the report window to a PDF file that
// names the bill, the customer and each line, then the audit.
#include <QToolBar>

#include "billwindow/dlgOrder.h"
#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"
#include "reports/frmPreview.h"
#include "support/PdfText.h"
#include "system/SysSetting.h"
#include "system/mdlParm.h"

using namespace journey;

namespace {

class BillPrintJourney : public JourneyTest {
 protected:
  void SetUp() override {
    JourneyTest::SetUp();
    ASSERT_TRUE(installShippedReports());
  }
  double stock(const char* code) {
    return fileValue(QStringLiteral("Select Amount From JXC_CKCJB Where CKName='一号仓' And CLCode='%1'")
                         .arg(QLatin1String(code)))
        .toDouble();
  }
};

TEST_F(BillPrintJourney, ADeliveryIsSavedPrintedToPdfAndAudited) {
  ASSERT_TRUE(startAndLogin());
  // 明达商行 buys; 一号仓 holds 50 screws and 30 nuts from an earlier receipt.
  execFile(dataFile(),
           {QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name) Values (1, 1, 'KH0001', '明达商行')"), warehouses(),
            QStringLiteral("Insert Into Pub_CJB (ID, GroupID, Code, Name, Unit, CostPrice, SalePrice) Values "
                           "(9001, 1, 'LS01', '螺丝', '个', 2, 3), (9002, 1, 'LM01', '螺母', '个', 1, 2)"),
            QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, Code, InCK, InOutType, FlagE, CheckFlag) Values "
                           "(1, 31, 'RK0', '一号仓', 1, 0, 1)"),
            QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, OrderNo, CLCode, CLName, CKName, Amount, IOType, "
                           "EditFlag) Values (1, 'RK0', 1, 'LS01', '螺丝', '一号仓', 50, 1, 0), "
                           "(2, 'RK0', 2, 'LM01', '螺母', '一号仓', 30, 1, 0)"),
            QStringLiteral("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount) Values "
                           "(1, '一号仓', 'LS01', 50), (2, '一号仓', 'LM01', 30)")});
  const qint32 keyDownAppend = gSet.KeyDownAppend;
  gSet.KeyDownAppend = 1;  // the user's option: the down arrow on the last line adds one
  frmDocument* w = customerBillPage(mainWindow(), QStringLiteral("明达商行"), QStringLiteral("销售出库单"));
  ASSERT_TRUE(w);

  const QString pdf = install.file(QStringLiteral("delivery.pdf"));
  QString code, afterAudit;
  double stockSaved = -1;
  bool previewed = false;
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    dlgOrder* bill = billWindow(d);
    if (!bill) return 0;
    FlexGrid* grid = startDelivery(bill, QStringLiteral("明达商行"), QStringLiteral("一号仓"));
    if (!grid) return 0;
    // Each line's goods picked from the pop-up of the goods code's button.
    pickFirstLine(modal, grid, QStringLiteral("螺丝"), {{"数量", "8"}, {"原价", "3"}});
    pressKey(focused(grid), Qt::Key_Down);
    answerGoodsPopup(modal, QStringLiteral("螺母"));
    clickCellButton(grid, grid->FixedRows() + 1, QStringLiteral("商品编码"));
    typeCells(grid, grid->FixedRows() + 1, {{"数量", "5"}, {"原价", "2"}});

    // 打印 saves the changed bill first; the report window shows it, and it goes to a PDF file.
    modal.answer(QStringLiteral("已经成功保存到数据库中!"), vbOK);
    modal.answerDialog(QStringLiteral("frmPreview"), [&](QDialog* p) {
      auto* preview = qobject_cast<frmPreview*>(p);
      if (!preview) return int(QDialog::Rejected);
      previewed = preview->isVisible();
      code = bill->txtCode->text();
      stockSaved = stock("LS01");
      modal.answerFile(QString(), pdf);
      clickToolButton(preview->tbPreview, QStringLiteral("导出PDF"));
      clickToolButton(preview->tbPreview, QStringLiteral("关闭"));
      return preview->result();
    });
    clickWindowToolButton(d, QStringLiteral("PrintPreview"));

    modal.answer(QStringLiteral("单据审核成功！"), vbOK);
    clickWindowToolButton(d, QStringLiteral("Audit"));
    afterAudit = bill->lblFlag->text();
    clickWindowToolButton(d, QStringLiteral("Exit"));
    return 0;
  });
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Add")));
  gSet.KeyDownAppend = keyDownAppend;

  ASSERT_FALSE(code.isEmpty());
  EXPECT_TRUE(previewed);
  EXPECT_DOUBLE_EQ(stockSaved, 42);
  EXPECT_DOUBLE_EQ(stock("LM01"), 25);
  // Printing does not execute the bill unless the data file asks for it.
  EXPECT_EQ(fileValue(QStringLiteral("Select FlagE From JXC_IOCK Where Code='%1'").arg(code)).toInt(), 0);
  EXPECT_EQ(afterAudit, QStringLiteral("已审核"));
  EXPECT_EQ(fileValue(QStringLiteral("Select CheckFlag From JXC_IOCK Where Code='%1'").arg(code)).toInt(), 1);

  ASSERT_TRUE(QFileInfo::exists(pdf));
  if (!pdftext::Available()) GTEST_SKIP() << "pdftotext is not installed";
  const QString text = pdftext::Read(pdf);
  for (const QString& found : {code, QStringLiteral("明达商行"), QStringLiteral("LS01"), QStringLiteral("螺丝"),
                               QStringLiteral("LM01"), QStringLiteral("螺母")})
    EXPECT_TRUE(text.contains(found)) << found.toStdString() << " in " << text.toStdString();
  EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

}  // namespace
