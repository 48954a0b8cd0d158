// A clerk making a delivery looks up the customer's earlier deliveries: 引用 ▸ 引用出入库商品 opens
// the finder, 查找 lists their lines, 查看 on a line opens that delivery for reading, 打印所有
// writes the list through the report window to a PDF file, and a double click on a line takes
// it into the new delivery.
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QToolBar>

#include "finder/dlgFindOrder.h"
#include "billwindow/dlgOrder.h"
#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"
#include "reports/frmPreview.h"
#include "support/PdfText.h"

using namespace journey;

namespace {

class BillFinderCmdsJourney : public JourneyTest {
 protected:
  void SetUp() override {
    JourneyTest::SetUp();
    ASSERT_TRUE(installShippedReports());
  }
  // A shown bill window other than `except`.
  static dlgOrder* shownBill(QWidget* except) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* bill = qobject_cast<dlgOrder*>(w); bill && bill != except && bill->isVisible()) return bill;
    return nullptr;
  }
  template <class W>
  static W* shown() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* x = qobject_cast<W*>(w); x && x->isVisible()) return x;
    return nullptr;
  }
};

TEST_F(BillFinderCmdsJourney, EarlierDeliveriesAreLookedUpOpenedPrintedAndTakenOver) {
  ASSERT_TRUE(startAndLogin());
  const QString twoDaysAgo = QDate::currentDate().addDays(-2).toString(QStringLiteral("yyyy-MM-dd")) +
                             QStringLiteral(" 10:00:00");
  execFile(dataFile(),
           {QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name) Values (1, 1, 'KH0001', '明达商行')"),
            QStringLiteral("Insert Into Pub_CJB (ID, GroupID, Code, Name, Unit, CostPrice, SalePrice) Values "
                           "(9001, 1, 'LS01', '螺丝', '个', 2, 3), (9002, 1, 'LM01', '螺母', '个', 1, 2)"),
            QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, Code, BillDate, BillMan, Customer, CustomerCode, "
                           "OutCK, InOutType, FlagE, CheckFlag) Values (1, 41, 'XSCK0001', '%1', 'Admin', '明达商行', "
                           "'KH0001', '一号仓', -1, 0, 1)")
                .arg(twoDaysAgo),
            QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, OrderNo, CLCode, CLName, Unit, CKName, Amount, "
                           "Price, SumP, IOType, EditFlag) Values "
                           "(1, 'XSCK0001', 1, 'LS01', '螺丝', '个', '一号仓', 8, 3, 24, -1, 0), "
                           "(2, 'XSCK0001', 2, 'LM01', '螺母', '个', '一号仓', 5, 2, 10, -1, 0)")});
  frmDocument* w = customerBillPage(mainWindow(), QStringLiteral("明达商行"), QStringLiteral("销售出库单"));
  ASSERT_TRUE(w);

  const QString pdf = install.file(QStringLiteral("list.pdf"));
  QStringList listed, takenOver;
  QString openedCode;
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    dlgOrder* bill = billWindow(d);
    if (!bill) return 0;
    EXPECT_TRUE(chooseFromButtonMenu(bill->tbrRelOper, QStringLiteral("relorder"), QStringLiteral("引用出入库商品")));
    settle();
    auto* finder = shown<dlgFindOrder>();
    if (!finder) {
      ADD_FAILURE() << "the finder did not open";
      return 0;
    }
    EXPECT_TRUE(clickToolButton(finder->tbrTop, QStringLiteral("查找")));
    FlexGrid* list = finder->grdPage;
    listed = gridColumn(list, QStringLiteral("商品名称"));
    const int row = gridRow(list, QStringLiteral("商品名称"), QStringLiteral("螺母"));
    if (row < list->FixedRows()) {
      ADD_FAILURE() << "no line of 螺母 listed";
      return 0;
    }

    // 查看 on the line: its delivery opens for reading and is closed again.
    clickGridCell(list, row, gridCol(list, QStringLiteral("单据编号")));
    EXPECT_TRUE(chooseFromCellMenu(finder, list, row, gridCol(list, QStringLiteral("单据编号")), QStringLiteral("查看")));
    settle();
    if (dlgOrder* seen = shownBill(bill)) {
      openedCode = seen->txtCode->text();
      clickWindowToolButton(seen, QStringLiteral("Exit"));
      settle();
    }

    // 打印所有: the list in the kind's template, written to a PDF file from the report window.
    EXPECT_TRUE(chooseFromButtonMenu(finder->tbrTop, QStringLiteral("PrintPreview"), QStringLiteral("打印所有")));
    settle();
    if (auto* preview = shown<frmPreview>()) {
      modal.answerFile(QString(), pdf);
      clickToolButton(preview->tbPreview, QStringLiteral("导出PDF"));
      clickToolButton(preview->tbPreview, QStringLiteral("关闭"));
      settle();
    } else {
      ADD_FAILURE() << "no report window";
    }

    // A double click on the line takes it into the delivery.
    doubleClickGridCell(list, row, gridCol(list, QStringLiteral("商品名称")));
    settle();
    takenOver = gridColumn(bill->grdPage(), QStringLiteral("商品编码"));
    clickToolButton(finder->tbrTop, QStringLiteral("Exit"));
    // The delivery is left unsaved, whether or not the window asks.
    modal.answer(QStringLiteral("单据已经改变，是否保存当前单据?"), vbNo).reusable();
    clickWindowToolButton(d, QStringLiteral("Exit"));
    return 0;
  });
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Add")));

  EXPECT_TRUE(listed.contains(QStringLiteral("螺丝")) && listed.contains(QStringLiteral("螺母"))) << listed.join('|').toStdString();
  EXPECT_EQ(openedCode, QStringLiteral("XSCK0001"));
  EXPECT_TRUE(takenOver.contains(QStringLiteral("LM01"))) << takenOver.join('|').toStdString();

  ASSERT_TRUE(QFileInfo::exists(pdf));
  if (!pdftext::Available()) GTEST_SKIP() << "pdftotext is not installed";
  const QString text = pdftext::Read(pdf);
  for (const QString& found : {QStringLiteral("LS01"), QStringLiteral("螺丝"), QStringLiteral("LM01"), QStringLiteral("螺母")})
    EXPECT_TRUE(text.contains(found)) << found.toStdString() << " in " << text.toStdString();
  EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

}  // namespace
