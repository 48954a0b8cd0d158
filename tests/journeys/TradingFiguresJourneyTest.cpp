// The figures a trading office reads after a day's work, as a clerk and a bookkeeper meet them:
// a delivery of three lines made on the customer's page and printed to a PDF file, paid in part
// by a receipt; the customer's delivery page, 应收款余额表, 商品购销分析 and 商品库存明细账 then
// read against the bill; the messages of a save and an audit; and a staff card that names the
// department its employee is filed under.
#include <QCheckBox>
#include <QDate>
#include <QDateTimeEdit>
#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QLineEdit>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include "billwindow/dlgOrder.h"
#include "common/Vb.h"
#include "exchange/dlgExport.h"
#include "input/dlgInputEx.h"
#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/files/WorkbookReader.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ModalSeam.h"
#include "records/frmDocument.h"
#include "reports/frmPreview.h"
#include "reports/frmReport.h"
#include "support/PdfText.h"
#include "system/SysSetting.h"

using namespace journey;

namespace {

class TradingFiguresJourney : public JourneyTest {
 protected:
  void SetUp() override {
    JourneyTest::SetUp();
    ASSERT_TRUE(installShippedReports());
  }
  // 明达商行 and four goods received into 一号仓 ten days ago; 扳手 does not move after that.
  void stockedGoods() {
    const QString before = QDate::currentDate().addDays(-10).toString(Qt::ISODate) + QStringLiteral(" 09:00:00");
    execFile(dataFile(),
             {QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name) Values (1, 1, 'KH0001', '明达商行')"),
              QStringLiteral("Insert Into Pub_CJB (ID, GroupID, Code, Name, Unit, CostPrice, SalePrice) Values "
                             "(9001, 1, 'LS01', '螺丝', '个', 2, 3), (9002, 1, 'LM01', '螺母', '个', 1, 2), "
                             "(9003, 1, 'DP01', '垫片', '个', 1, 2), (9004, 1, 'BS01', '扳手', '把', 9, 12)"),
              QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, Code, OrderCaption, BillDate, InCK, InOutType, "
                             "FlagE, CheckFlag) Values (1, 31, 'RK0', '采购收货单', '%1', '一号仓', 1, 0, 1)")
                  .arg(before),
              QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, OrderNo, CLCode, CLName, Unit, XHType, CKName, "
                             "Amount, IOType, Price, CostPrice, SumP, EditFlag, BillDate) Values "
                             "(1, 'RK0', 1, 'LS01', '螺丝', '个', '', '一号仓', 50, 1, 2, 2, 100, 0, '%1'), "
                             "(2, 'RK0', 2, 'LM01', '螺母', '个', '', '一号仓', 50, 1, 1, 1, 50, 0, '%1'), "
                             "(3, 'RK0', 3, 'DP01', '垫片', '个', '', '一号仓', 50, 1, 1, 1, 50, 0, '%1'), "
                             "(4, 'RK0', 4, 'BS01', '扳手', '把', '', '一号仓', 5, 1, 9, 9, 45, 0, '%1')")
                  .arg(before),
              QStringLiteral("Insert Into JXC_CK (ID, OrderNo, Code, Name) Values (1, 1, '01', '一号仓')"),
              QStringLiteral("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount) Values (1, '一号仓', 'LS01', 50), "
                             "(2, '一号仓', 'LM01', 50), (3, '一号仓', 'DP01', 50), (4, '一号仓', 'BS01', 5)")});
  }
  // The statistics entry opened, the period from yesterday to tomorrow typed, 查询 clicked.
  frmReport* runStats(const QString& entry) {
    frmReport* stats = openStatsEntry(mainWindow(), QStringLiteral("进销存分析"), entry);
    if (!stats) return nullptr;
    const QDate today = QDate::currentDate();
    typeDateTime(stats->dtpStart[0], QDateTime(today.addDays(-1), QTime(0, 0, 0)));
    typeDateTime(stats->dtpEnd[0], QDateTime(today.addDays(1), QTime(23, 59, 59)));
    EXPECT_TRUE(clickToolButton(stats->tbrTop, QStringLiteral("查询")));
    return stats;
  }
  // The icon of the first message box that read `text`; -1 when none did.
  // The cell's text as the grid shows it (in the column's format).
  static QString shownText(FlexGrid* g, int row, const QString& caption) {
    const int col = gridCol(g, caption);
    return g->View()->model()->index(row, col).data(Qt::DisplayRole).toString();
  }
  int iconOf(const QString& text) const {
    for (const ModalRequest& r : modal.shown())
      if (r.kind == ModalKind::MsgBox && r.text == text) return r.icon;
    return -1;
  }
};

// Three at 12.257 come to 36.77 on the bill, four at 3.2 to 12.80 and two at 5.995 to 11.99:
// 61.56 in all, of which the receipt pays 30.
TEST_F(TradingFiguresJourney, ADeliveryPrintedPaidInPartAndReadInTheAnalyses) {
  ASSERT_TRUE(startAndLogin());
  stockedGoods();
  const qint32 keyDownAppend = gSet.KeyDownAppend;
  gSet.KeyDownAppend = 1;  // the user's option: the down arrow on the last line adds one
  frmDocument* w = customerBillPage(mainWindow(), QStringLiteral("明达商行"), QStringLiteral("销售出库单"));
  ASSERT_TRUE(w);

  const QString pdf = install.file(QStringLiteral("delivery.pdf"));
  QString code;
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    dlgOrder* bill = billWindow(d);
    if (!bill) return 0;
    FlexGrid* grid = startDelivery(bill, QStringLiteral("明达商行"), QStringLiteral("一号仓"));
    if (!grid) return 0;
    const struct {
      const char* name;
      const char* amount;
      const char* price;
    } lines[] = {{"螺丝", "3", "12.257"}, {"螺母", "4", "3.2"}, {"垫片", "2", "5.995"}};
    for (int i = 0; i < 3; ++i) {
      const int row = grid->FixedRows() + i;
      if (i > 0) pressKey(focused(grid), Qt::Key_Down);
      answerGoodsPopup(modal, QString::fromUtf8(lines[i].name));
      clickCellButton(grid, row, QStringLiteral("商品编码"));
      typeCells(grid, row, {{"数量", lines[i].amount}, {"原价", lines[i].price}});
    }
    // 打印 saves the bill first; the report window writes it to a PDF file.
    modal.answer(QStringLiteral("已经成功保存到数据库中!"), vbOK);
    exportNextPreviewToPdf(modal, pdf);
    clickWindowToolButton(d, QStringLiteral("PrintPreview"));
    code = bill->txtCode->text();
    clickWindowToolButton(d, QStringLiteral("Exit"));
    return 0;
  });
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Add")));
  gSet.KeyDownAppend = keyDownAppend;
  ASSERT_FALSE(code.isEmpty());
  ASSERT_EQ(fileValue(QStringLiteral("Select TotalPrice From JXC_IOCK Where Code='%1'").arg(code)).toDouble(), 61.56);
  EXPECT_EQ(iconOf(QStringLiteral("已经成功保存到数据库中!")), vbInformation);

  // The printed bill: its whole code, its date, the amounts with two decimals and the unit
  // prices as they are.
  ASSERT_TRUE(QFileInfo::exists(pdf));
  if (pdftext::Available()) {
    const QString text = pdftext::Read(pdf);
    for (const QString& found : {code, QDate::currentDate().toString(Qt::ISODate), QStringLiteral("12.257"),
                                 QStringLiteral("5.995"), QStringLiteral("36.77"), QStringLiteral("12.80"), QStringLiteral("11.99"),
                                 QStringLiteral("61.56")})
      EXPECT_TRUE(text.contains(found)) << found.toStdString() << " in " << text.toStdString();
  }

  // 30 paid through a receipt of the customer's page.
  ASSERT_TRUE(clickTab(w->TabPropEx, QStringLiteral("收款单")));
  const ReceiptSeen receipt = addReceipt(modal, w, {{code.toUtf8().constData(), "30"}});
  ASSERT_TRUE(receipt.saved);

  // The delivery page reads what was paid and what is still open.
  ASSERT_TRUE(clickTab(w->TabPropEx, QStringLiteral("销售出库单")));
  const int row = gridRow(w->grdProp, QStringLiteral("单据编号"), code);
  ASSERT_GE(row, 0) << shownRows(w->grdProp).join('\n').toStdString();
  EXPECT_EQ(shownText(w->grdProp, row, QStringLiteral("金额")), QStringLiteral("61.56"));
  EXPECT_EQ(shownText(w->grdProp, row, QStringLiteral("已结金额")), QStringLiteral("30.00"));
  EXPECT_EQ(shownText(w->grdProp, row, QStringLiteral("未结金额")), QStringLiteral("31.56"));
  EXPECT_TRUE(cellShownWhole(w->grdProp, row, gridCol(w->grdProp, QStringLiteral("单据编号"))));

  // 应收款余额表 says the same.
  frmReport* stats = runStats(QStringLiteral("应收款余额表"));
  ASSERT_TRUE(stats);
  FlexGrid* g = stats->grdPage;
  const int owed = gridRow(g, QStringLiteral("客户"), QStringLiteral("明达商行"));
  ASSERT_GE(owed, 0) << shownRows(g).join('\n').toStdString();
  EXPECT_EQ(vb::Val(g->TextMatrix(owed, gridCol(g, QStringLiteral("期末应收")))), 31.56);

  // 商品购销分析: the sales are the bill's line amounts, to the cent.
  stats = runStats(QStringLiteral("商品购销分析"));
  ASSERT_TRUE(stats);
  g = stats->grdPage;
  const QStringList names = gridColumn(g, QStringLiteral("商品名称"));
  const QStringList sales = gridColumn(g, QStringLiteral("销售金额"));
  ASSERT_EQ(names.size(), sales.size());
  auto sold = [&](const QString& name) { return vb::Val(sales.value(names.indexOf(name), QStringLiteral("-1"))); };
  EXPECT_EQ(sold(QStringLiteral("螺丝")), 36.77) << shownRows(g).join('\n').toStdString();
  EXPECT_EQ(sold(QStringLiteral("螺母")), 12.8);
  EXPECT_EQ(sold(QStringLiteral("垫片")), 11.99);
  const int total = gridRow(g, QStringLiteral("商品编号"), QStringLiteral("合计："));
  ASSERT_GE(total, 0) << shownRows(g).join('\n').toStdString();
  EXPECT_EQ(vb::Val(g->TextMatrix(total, gridCol(g, QStringLiteral("销售金额")))), 61.56);

  // 商品库存明细账 on the data file names the customer of each sale line; 扳手 did not move and
  // goes once 本期发生额为0不显示 is ticked.
  stats = runStats(QStringLiteral("商品库存明细账"));
  ASSERT_TRUE(stats);
  g = stats->grdPage;
  const int sale = gridRow(g, QStringLiteral("单据编号"), code);
  ASSERT_GE(sale, 0) << shownRows(g).join('\n').toStdString();
  EXPECT_EQ(g->TextMatrix(sale, gridCol(g, QStringLiteral("往来单位"))), QStringLiteral("明达商行"));
  EXPECT_TRUE(gridColumn(g, QStringLiteral("商品名称")).contains(QStringLiteral("扳手")));
  ASSERT_TRUE(stats->chkShowZero->isVisible());
  click(stats->chkShowZero);
  ASSERT_TRUE(stats->chkShowZero->isChecked());
  ASSERT_TRUE(clickToolButton(stats->tbrTop, QStringLiteral("查询")));
  EXPECT_FALSE(gridColumn(g, QStringLiteral("商品名称")).contains(QStringLiteral("扳手")));
  EXPECT_TRUE(gridColumn(g, QStringLiteral("商品名称")).contains(QStringLiteral("螺丝")));
  EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

// A day of deliveries (10.10 and 20.20), a voided copy of one, the customer's 30.30 paid and a
// voided receipt: nothing was owed before, nothing is owed now. 应收款余额表 shows 0 for both
// and its CSV export writes 0, in the row and in the total, not the residue of adding doubles.
TEST_F(TradingFiguresJourney, ADayPaidInFullOwesNothingInTheAnalysisAndItsExport) {
  ASSERT_TRUE(startAndLogin());
  const QString today = QDate::currentDate().toString(Qt::ISODate);
  execFile(dataFile(),
           {QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name) Values (1, 1, 'KH0001', '明达商行')"),
            QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, Code, BillDate, Customer, CustomerCode, TotalPrice, "
                           "FlagE) Values (1, 41, 'XS1', '%1 09:00:00', '明达商行', 'KH0001', 10.1, 0), "
                           "(2, 41, 'XS2', '%1 10:00:00', '明达商行', 'KH0001', 20.2, 0), "
                           "(3, 41, 'XS3', '%1 10:30:00', '明达商行', 'KH0001', 20.2, -1)")
                .arg(today),
            QStringLiteral("Insert Into JXC_SFB (ID, OrderType, Code, BillDate, Customer, CustomerCode, TotalPrice, "
                           "FlagE) Values (11, 81, 'SK1', '%1 11:00:00', '明达商行', 'KH0001', 30.3, 0), "
                           "(12, 81, 'SK2', '%1 11:30:00', '明达商行', 'KH0001', 30.3, -1)")
                .arg(today)});
  frmReport* stats = runStats(QStringLiteral("应收款余额表"));
  ASSERT_TRUE(stats);
  FlexGrid* g = stats->grdPage;
  const int row = gridRow(g, QStringLiteral("客户"), QStringLiteral("明达商行"));
  ASSERT_GE(row, 0) << shownRows(g).join('\n').toStdString();
  const int total = gridRow(g, QStringLiteral("客户"), QStringLiteral("合计："));
  ASSERT_GE(total, 0) << shownRows(g).join('\n').toStdString();
  for (const int r : {row, total}) {
    EXPECT_EQ(shownText(g, r, QStringLiteral("期初应收")), QStringLiteral("0")) << r;
    EXPECT_EQ(shownText(g, r, QStringLiteral("期末应收")), QStringLiteral("0")) << r;
    EXPECT_EQ(vb::Val(g->TextMatrix(r, gridCol(g, QStringLiteral("本期应收")))), 30.3) << r;
  }

  const QString folder = QDir(install.root()).filePath(QStringLiteral("导出"));
  ASSERT_TRUE(QDir().mkpath(folder));
  modal.answerFolder(QString(), folder);
  modal.answerDialog(QStringLiteral("dlgExport"), [&](QDialog* d) {
    auto* dlg = static_cast<dlgExport*>(d);
    click(dlg->cmbBrowFilePath);
    const QList<QListWidgetItem*> csv = dlg->lstType->findItems(QStringLiteral("导出到 CSV 文件"), Qt::MatchExactly);
    if (csv.isEmpty()) return 0;
    dlg->lstType->setCurrentItem(csv.first());
    typeInto(dlg->txtFileName, QStringLiteral("应收款"));
    click(dlg->cmdOK);
    return dlg->result();
  });
  modal.answer(QStringLiteral("已成功导出,是否打开相应的目录? 单击是打开相应的文件夹目录！"), vbNo);
  ASSERT_TRUE(clickToolButton(stats->tbrTop, QStringLiteral("导出")));
  const QString path = QDir(folder).filePath(QStringLiteral("应收款.csv"));
  QList<QStringList> rows;
  QString error;
  ASSERT_TRUE(qxfiles::ReadSheetRows(path, 0, nullptr, [&](int, QStringList&& cells) { return rows << cells, true; },
                                     &error))
      << error.toStdString();
  ASSERT_GE(rows.size(), 3);
  const int opening = int(rows[0].indexOf(QStringLiteral("期初应收")));
  const int closing = int(rows[0].indexOf(QStringLiteral("期末应收")));
  ASSERT_GE(opening, 0) << rows[0].join(u',').toStdString();
  ASSERT_GE(closing, 0) << rows[0].join(u',').toStdString();
  for (int r = 1; r < rows.size(); ++r) {
    EXPECT_EQ(rows[r].value(opening), QStringLiteral("0")) << rows[r].join(u',').toStdString();
    EXPECT_EQ(rows[r].value(closing), QStringLiteral("0")) << rows[r].join(u',').toStdString();
  }
  EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

// One customer owes 1234.10 for a delivery, another paid 1233.80 with nothing billed yet: the
// two close at 0.30 together, and 应收款余额表's total row reads 0.3, not the doubles' sum.
TEST_F(TradingFiguresJourney, TheReceivablesTotalReadsTheCentsItsRowsAddUpTo) {
  ASSERT_TRUE(startAndLogin());
  const QString today = QDate::currentDate().toString(Qt::ISODate);
  execFile(dataFile(),
           {QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name) Values (1, 1, 'KH0001', '明达商行'), "
                           "(2, 1, 'KH0002', '华通公司')"),
            QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, Code, BillDate, Customer, CustomerCode, TotalPrice, "
                           "FlagE) Values (1, 41, 'XS1', '%1 09:00:00', '明达商行', 'KH0001', 1234.1, 0)")
                .arg(today),
            QStringLiteral("Insert Into JXC_SFB (ID, OrderType, Code, BillDate, Customer, CustomerCode, TotalPrice, "
                           "FlagE) Values (11, 81, 'SK1', '%1 11:00:00', '华通公司', 'KH0002', 1233.8, 0)")
                .arg(today)});
  frmReport* stats = runStats(QStringLiteral("应收款余额表"));
  ASSERT_TRUE(stats);
  FlexGrid* g = stats->grdPage;
  const int total = gridRow(g, QStringLiteral("客户"), QStringLiteral("合计："));
  ASSERT_GE(total, 0) << shownRows(g).join('\n').toStdString();
  EXPECT_EQ(shownText(g, total, QStringLiteral("期末应收")), QStringLiteral("0.3")) << shownRows(g).join('\n').toStdString();
  EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

// A save and an audit that went well say so with the information icon, not a warning.
TEST_F(TradingFiguresJourney, SaveAndAuditSayTheyWentWell) {
  ASSERT_TRUE(startAndLogin());
  stockedGoods();
  frmDocument* w = customerBillPage(mainWindow(), QStringLiteral("明达商行"), QStringLiteral("销售出库单"));
  ASSERT_TRUE(w);
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    dlgOrder* bill = billWindow(d);
    if (!bill) return 0;
    FlexGrid* grid = startDelivery(bill, QStringLiteral("明达商行"), QStringLiteral("一号仓"));
    if (!grid) return 0;
    pickFirstLine(modal, grid, QStringLiteral("螺丝"), {{"数量", "2"}, {"原价", "3"}});
    // 打印 saves the bill; the report window is closed unprinted.
    modal.answer(QStringLiteral("已经成功保存到数据库中!"), vbOK);
    modal.answerDialog(QStringLiteral("frmPreview"), [](QDialog* p) {
      auto* preview = qobject_cast<frmPreview*>(p);
      if (preview) clickToolButton(preview->tbPreview, QStringLiteral("关闭"));
      return p->result();
    });
    clickWindowToolButton(d, QStringLiteral("PrintPreview"));
    modal.answer(QStringLiteral("单据审核成功！"), vbOK);
    clickWindowToolButton(d, QStringLiteral("Audit"));
    clickWindowToolButton(d, QStringLiteral("Exit"));
    return 0;
  });
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Add")));
  EXPECT_EQ(iconOf(QStringLiteral("已经成功保存到数据库中!")), vbInformation);
  EXPECT_EQ(iconOf(QStringLiteral("单据审核成功！")), vbInformation);
}

// The staff card of an employee filed under 销售部 prints 销售部 as the department.
TEST_F(TradingFiguresJourney, StaffCardNamesTheDepartmentOfTheRecord) {
  ASSERT_TRUE(startAndLogin());
  frmDocument* w = recordWindow();
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  makeGroup(QStringLiteral("下级"), QStringLiteral("销售部"));
  addStaff(QStringLiteral("YG0001"), QStringLiteral("王五"));
  const int row = gridRow(w->grdPage, QStringLiteral("姓名"), QStringLiteral("王五"));
  ASSERT_GE(row, 0);
  EXPECT_EQ(w->grdPage->TextMatrix(row, gridCol(w->grdPage, QStringLiteral("部门"))), QStringLiteral("销售部"));
  clickGridCell(w->grdPage, row, gridCol(w->grdPage, QStringLiteral("姓名")));

  const QString pdf = install.file(QStringLiteral("王五.pdf"));
  exportNextPreviewToPdf(modal, pdf);
  modal.answerDialog(QStringLiteral("dlgInputEx"), [&](QDialog* d) {
    auto* dlg = static_cast<dlgInputEx*>(d);
    clickToolButton(dlg->tbrTop, QStringLiteral("打印"));
    clickToolButton(dlg->tbrTop, QStringLiteral("取消"));
    return d->result();
  });
  clickToolButton(w->tbrTop[1], QStringLiteral("修改"));

  ASSERT_TRUE(QFileInfo::exists(pdf));
  if (!pdftext::Available()) GTEST_SKIP() << "pdftotext is not installed";
  const QString text = pdftext::Read(pdf);
  for (const char* found : {"王五", "部门", "销售部"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(found))) << found << " in " << text.toStdString();
  EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

}  // namespace
