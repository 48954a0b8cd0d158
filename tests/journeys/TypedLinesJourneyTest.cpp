// Bills as a clerk types them: a goods code typed into a line is priced as a picked one, a
// stock-taking line typed by code counts against the book stock, and a new bill's warehouse is
// the user's default one.
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <functional>

#include "admin/dlgSysSet.h"
#include "billwindow/dlgOrder.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "goods/frmGoods.h"
#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "records/dlgCustomer.h"
#include "records/frmDocument.h"
#include "system/SysSetting.h"

using namespace journey;

namespace {

// Entered in the goods window, which stores no discount: the row's Agio is the column's 0.
QString shampooGoods() {
  return QStringLiteral("Insert Into Pub_CJB (ID, GroupID, Code, Name, Unit, CostPrice, SalePrice) Values "
                        "(9101, 1, 'SP002', '洗发水', '瓶', 4.8, 4.8)");
}

// 70 bottles on the books of 一号仓, from a stored receipt.
QStringList bottlesInFirstWarehouse() {
  return {QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, OrderCaption, InOutType, InCK, FlagE, CheckFlag, "
                         "BillDate) Values (1, 'CGSH0001', 31, '采购收货单', 1, '一号仓', 0, 0, '2024-05-01 00:00:00')"),
          QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Unit, Amount, IOType, CKName, OrderNo, "
                         "Price, SumP, EditFlag) Values (1, 'CGSH0001', 'SP002', '洗发水', '瓶', 70, 1, '一号仓', 1, 4.8, "
                         "336, 0)"),
          QStringLiteral("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount) Values (1, '一号仓', 'SP002', 70)")};
}

QStringList partners() {
  return {QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name) Values (1, 1, 'KH0001', '明达商行')"),
          QStringLiteral("Insert Into Pub_Vender (ID, GroupID, Code, Name) Values (1, 1, 'GYS0001', '华南五金')")};
}

class TypedLinesJourney : public JourneyTest {
 protected:
  // 增加 where a clerk makes the bill: the customer's or the vendor's page, or the 操作 list. The
  // window it was clicked in (closed by the caller), null when a step failed.
  QWidget* addBill(const QString& caption) {
    frmDocument* page = nullptr;
    if (caption == QStringLiteral("销售出库单"))
      page = customerBillPage(mainWindow(), QStringLiteral("明达商行"), caption);
    else if (caption == QStringLiteral("采购收货单"))
      page = openVendorPage(mainWindow(), QStringLiteral("华南五金"), caption);
    if (page) return clickToolButton(page->tbrPropEx, QStringLiteral("Add")) ? page->window() : nullptr;
    dlgCustomer* list = openBillList(mainWindow(), caption);
    if (!list) return nullptr;
    return clickToolButton(list->Doc()->tbrTop[1], QStringLiteral("增加")) ? list : nullptr;
  }
  // Logged in, on a data file with the bottles in stock, the warehouses and the partners.
  bool startWithBottles() {
    if (!startAndLogin()) return false;
    QStringList setup{shampooGoods(), warehouses()};
    setup << bottlesInFirstWarehouse() << partners();
    execFile(dataFile(), setup);
    return true;
  }
  // 确定 on the bill, its save message answered; the dialog's result.
  int confirmBill(QDialog* d) {
    modal.answer(QStringLiteral("已经成功保存到数据库中!"), vbOK);
    clickWindowToolButton(d, QStringLiteral("OK"));
    return d->result();
  }
  double stock(const char* warehouse, const char* code) { return storedStock(dataFile(), warehouse, code); }
  // A stock-taking of 一号仓 made from 操作 → 盘点单: its first line typed by `typing`, then 确定.
  void countBottles(const std::function<void(dlgOrder* bill, FlexGrid* grid, int row)>& typing) {
    modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
      dlgOrder* bill = billWindow(d);
      FlexGrid* grid = bill ? startStockTaking(bill, QStringLiteral("一号仓")) : nullptr;
      if (!grid) return 0;
      typing(bill, grid, grid->FixedRows());
      return confirmBill(d);
    });
    QWidget* from = addBill(QStringLiteral("盘点单"));
    ASSERT_TRUE(from);
    from->close();
  }
};

// Two bottles at 4.80 typed by code: the line reads 9.60 and so does the stored bill, on the
// kinds that sell, buy and move goods.
TEST_F(TypedLinesJourney, ACodeTypedIntoALineIsPricedAsAPickedOne) {
  ASSERT_TRUE(startWithBottles());
  const struct {
    const char* caption;
    qint32 kind;
    std::initializer_list<std::pair<const char*, const char*>> warehouses;
  } kinds[] = {{"销售出库单", 41, {{"OutCK", "一号仓"}}},
               {"采购收货单", 31, {{"InCK", "一号仓"}}},
               {"调拨单", 57, {{"OutCK", "一号仓"}, {"InCK", "二号仓"}}}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.caption);
    QString code, sum, total;
    modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
      dlgOrder* bill = billWindow(d);
      if (!bill) return 0;
      for (const auto& [field, warehouse] : k.warehouses)
        chooseWarehouse(headerField(bill, field), QString::fromUtf8(warehouse));
      FlexGrid* grid = bill->grdPage();
      if (!insertFirstLine(grid)) return 0;
      typeCells(grid, grid->FixedRows(), {{"商品编码", "SP002"}, {"数量", "2"}});
      // As the grid shows it, in the column's money format.
      sum = grid->View()->model()->index(grid->FixedRows(), gridCol(grid, QStringLiteral("金额"))).data().toString();
      if (ControlItem* t = bill->CtrlItems()->GetItem(QStringLiteral("TotalPrice"))) total = t->Text();
      code = bill->txtCode->text();
      return confirmBill(d);
    });
    QWidget* from = addBill(QString::fromUtf8(k.caption));
    ASSERT_TRUE(from);
    from->close();
    EXPECT_EQ(sum, QStringLiteral("9.60"));
    if (!total.isNull()) EXPECT_DOUBLE_EQ(total.toDouble(), 9.6);
    ASSERT_FALSE(code.isEmpty());
    EXPECT_DOUBLE_EQ(fileValue(QStringLiteral("Select TotalPrice From JXC_IOCK Where Code='%1' And OrderType=%2")
                                   .arg(code)
                                   .arg(k.kind))
                         .toDouble(),
                     9.6);
    EXPECT_DOUBLE_EQ(fileValue(QStringLiteral("Select Max(SumP) From JXC_IOCKCJB Where BillCode='%1'").arg(code)).toDouble(),
                     9.6);
  }
}

// 增加 above the lines, then the goods code typed key by key, Enter, the quantity, Enter, with no
// click on the code cell (the last Enter leaves an empty line below); then, from the first
// line's quantity, Insert and the next line the same way: both lines are saved as typed.
TEST_F(TypedLinesJourney, ACodeTypedRightAfterAddingALineGoesIntoTheNewLine) {
  ASSERT_TRUE(startWithBottles());
  execFile(dataFile(), {screwAndNutGoods()});
  QString code;
  QStringList shown;
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    dlgOrder* bill = billWindow(d);
    if (!bill) return 0;
    chooseWarehouse(headerField(bill, "InCK"), QStringLiteral("一号仓"));
    FlexGrid* grid = bill->grdPage();
    if (!clickToolButton(bill->tbrProp, QStringLiteral("增加"))) return 0;
    for (const char* typed : {"SP002", "3"}) {
      typeAtFocus(QString::fromLatin1(typed));
      pressAtFocus(Qt::Key_Return);
    }
    clickGridCell(grid, grid->FixedRows(), gridCol(grid, QStringLiteral("数量")));
    pressAtFocus(Qt::Key_Insert);
    for (const char* typed : {"LS01", "5"}) {
      typeAtFocus(QString::fromLatin1(typed));
      pressAtFocus(Qt::Key_Return);
    }
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
      shown << grid->TextMatrix(r, gridCol(grid, QStringLiteral("商品编码"))) + QLatin1Char('|') +
                   grid->TextMatrix(r, gridCol(grid, QStringLiteral("数量")));
    code = bill->txtCode->text();
    return confirmBill(d);
  });
  QWidget* from = addBill(QStringLiteral("采购收货单"));
  ASSERT_TRUE(from);
  from->close();
  EXPECT_EQ(shown, (QStringList{QStringLiteral("SP002|3"), QStringLiteral("LS01|5"), QStringLiteral("|")}));
  ASSERT_FALSE(code.isEmpty());
  EXPECT_EQ(fileRows(dataFile(), QStringLiteral("Select CLCode, Amount From JXC_IOCKCJB Where BillCode='%1' Order By OrderNo")
                                     .arg(code)),
            (QStringList{QStringLiteral("SP002|3"), QStringLiteral("LS01|5")}));
  EXPECT_DOUBLE_EQ(stock("一号仓", "LS01"), 5);
}

// 70 bottles on the books of 一号仓; the count typed by code reads them, 68 counted is 2 short,
// and the saved count leaves 68 in stock.
TEST_F(TypedLinesJourney, AStockTakingLineTypedByCodeCountsAgainstTheBooks) {
  ASSERT_TRUE(startWithBottles());
  QString book, counted, difference;
  countBottles([&](dlgOrder*, FlexGrid* grid, int row) {
    typeCells(grid, row, {{"商品编码", "SP002"}});
    book = grid->TextMatrix(row, gridCol(grid, QStringLiteral("账面数量")));
    counted = grid->TextMatrix(row, gridCol(grid, QStringLiteral("盘点数量")));
    typeCells(grid, row, {{"盘点数量", "68"}});
    difference = grid->TextMatrix(row, gridCol(grid, QStringLiteral("盈亏数量")));
  });
  EXPECT_EQ(book, QStringLiteral("70"));
  // Until a count is typed the line counts what the books hold.
  EXPECT_EQ(counted, QStringLiteral("70"));
  EXPECT_EQ(difference, QStringLiteral("-2"));
  EXPECT_EQ(fileValue("Select Count(*) From JXC_IOCK Where OrderType=56").toInt(), 1);
  EXPECT_DOUBLE_EQ(stock("一号仓", "SP002"), 68);
}

// The count typed as on any other bill, code, Enter, number, Enter: the number lands in
// 盈亏数量, and 盘点数量 follows it, so the line, the saved stock and the bill read again agree.
TEST_F(TypedLinesJourney, AStockTakingDifferenceTypedAfterTheCodeMovesTheCount) {
  ASSERT_TRUE(startWithBottles());
  QString landed, counted, code;
  countBottles([&](dlgOrder* bill, FlexGrid* grid, int row) {
    clickGridCell(grid, row, gridCol(grid, QStringLiteral("商品编码")));
    pressKey(focused(grid), Qt::Key_F2);
    typeInto(focused(grid), QStringLiteral("SP002"));
    pressEnter(grid);
    landed = grid->TextMatrix(0, grid->Col());
    typeInto(focused(grid), QStringLiteral("-3"));
    pressEnter(grid);
    counted = grid->TextMatrix(row, gridCol(grid, QStringLiteral("盘点数量")));
    if (ControlItem* number = bill->CtrlItems()->GetItem(QStringLiteral("Code"))) code = number->Text();
  });
  EXPECT_EQ(landed, QStringLiteral("盈亏数量"));
  EXPECT_EQ(counted, QStringLiteral("67"));
  EXPECT_DOUBLE_EQ(stock("一号仓", "SP002"), 67);

  // The saved count opened again from its list reads the same three figures.
  dlgCustomer* counts = openBillList(mainWindow(), QStringLiteral("盘点单"));
  ASSERT_TRUE(counts);
  frmDocument* doc = counts->Doc();
  const int listed = gridRow(doc->grdPage, QStringLiteral("单据编号"), code);
  ASSERT_GE(listed, doc->grdPage->FixedRows()) << shownRows(doc->grdPage).join(QLatin1Char('\n')).toStdString();
  QStringList figures;
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    dlgOrder* bill = billWindow(d);
    if (!bill) return 0;
    FlexGrid* grid = bill->grdPage();
    for (const char* caption : {"账面数量", "盘点数量", "盈亏数量"})
      figures << grid->TextMatrix(grid->FixedRows(), gridCol(grid, QString::fromUtf8(caption)));
    clickWindowToolButton(d, QStringLiteral("Exit"));
    return 0;
  });
  clickGridCell(doc->grdPage, listed, gridCol(doc->grdPage, QStringLiteral("单据编号")));
  ASSERT_TRUE(clickToolButton(doc->tbrTop[1], QStringLiteral("修改")));
  EXPECT_EQ(figures, (QStringList{QStringLiteral("70"), QStringLiteral("67"), QStringLiteral("-3")}));
}

// 系统选项 → 常规设置 → 默认仓库 一号仓: a new delivery shows it as its 出货仓库 and saves with it,
// nothing picked.
TEST_F(TypedLinesJourney, ANewBillTakesTheDefaultWarehouse) {
  ASSERT_TRUE(startWithBottles());
  const QString dftCK = gSet.DftCK;
  ASSERT_TRUE(chooseMenu(mainWindow(), {QStringLiteral("工具"), QStringLiteral("系统选项")}));
  auto* options = qobject_cast<dlgSysSet*>(topLevel(QStringLiteral("dlgSysSet")));
  ASSERT_TRUE(options);
  ASSERT_TRUE(clickTreeItem(options->treeNavigate, QStringLiteral("常规设置")));
  auto* cmbCK = find<QComboBox>(options, QStringLiteral("cmbCK"));
  ASSERT_TRUE(cmbCK);
  chooseWarehouse(cmbCK, QStringLiteral("一号仓"));
  click(options->cmdOK);
  EXPECT_EQ(gSet.DftCK, QStringLiteral("一号仓"));

  QString shown, code;
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    dlgOrder* bill = billWindow(d);
    if (!bill) return 0;
    if (ControlItem* out = bill->CtrlItems()->GetItem(QStringLiteral("OutCK"))) shown = out->Text();
    if (QWidget* field = headerField(bill, "Customer")) typeInto(field, QStringLiteral("明达商行"));
    FlexGrid* grid = bill->grdPage();
    if (!insertFirstLine(grid)) return 0;
    typeCells(grid, grid->FixedRows(), {{"商品编码", "SP002"}, {"数量", "2"}});
    code = bill->txtCode->text();
    return confirmBill(d);
  });
  QWidget* from = addBill(QStringLiteral("销售出库单"));
  gSet.DftCK = dftCK;
  ASSERT_TRUE(from);
  EXPECT_EQ(shown, QStringLiteral("一号仓"));
  EXPECT_EQ(fileValue(QStringLiteral("Select OutCK From JXC_IOCK Where Code='%1'").arg(code)).toString(),
            QStringLiteral("一号仓"));
  EXPECT_DOUBLE_EQ(stock("一号仓", "SP002"), 68);
}

// A delivery's line typed as a clerk may type its numbers: 1e5 is a hundred thousand, a
// full-width １２ is 12, and NaN or a number longer than the line keeps is refused by name, the
// cell as it was. The stored line, the stock and the goods window's 当前库存 read what was typed.
TEST_F(TypedLinesJourney, NumbersTypedIntoALineAreStoredAsTypedOrRefused) {
  ASSERT_TRUE(startAndLogin());
  QStringList setup{shampooGoods(), warehouses()};
  setup << QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, OrderCaption, InOutType, InCK, FlagE, CheckFlag, "
                          "BillDate) Values (1, 'CGSH0001', 31, '采购收货单', 1, '一号仓', 0, 0, '2024-05-01 00:00:00')")
        << QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Unit, Amount, IOType, CKName, OrderNo, "
                          "Price, SumP, EditFlag) Values (1, 'CGSH0001', 'SP002', '洗发水', '瓶', 150000, 1, '一号仓', 1, "
                          "4.8, 720000, 0)")
        << QStringLiteral("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount) Values (1, '一号仓', 'SP002', 150000)")
        << partners();
  execFile(dataFile(), setup);

  const QString notANumber = QStringLiteral("[NaN]不是数字，请重新输入！");
  const QString tooLong = QStringLiteral("数字[12345678901234567890]超出范围，请重新输入！");
  QString quantity, priceAfterNaN, price, quantityAfterLong, code;
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    dlgOrder* bill = billWindow(d);
    if (!bill) return 0;
    chooseWarehouse(headerField(bill, "OutCK"), QStringLiteral("一号仓"));
    FlexGrid* grid = bill->grdPage();
    if (!insertFirstLine(grid)) return 0;
    const int row = grid->FixedRows();
    const auto shown = [&](const char* caption) { return grid->TextMatrix(row, gridCol(grid, QString::fromUtf8(caption))); };
    typeCells(grid, row, {{"商品编码", "SP002"}, {"数量", "1e5"}});
    quantity = shown("数量");
    modal.answer(notANumber, vbOK);
    typeCells(grid, row, {{"原价", "NaN"}});
    priceAfterNaN = shown("原价");
    typeCells(grid, row, {{"原价", "１２"}});
    price = shown("原价");
    modal.answer(tooLong, vbOK);
    typeCells(grid, row, {{"数量", "12345678901234567890"}});
    quantityAfterLong = shown("数量");
    code = bill->txtCode->text();
    return confirmBill(d);
  });
  QWidget* from = addBill(QStringLiteral("销售出库单"));
  ASSERT_TRUE(from);
  from->close();
  modal.expectAllUsed();
  EXPECT_EQ(quantity, QStringLiteral("100000"));
  EXPECT_EQ(priceAfterNaN, QStringLiteral("4.8"));
  EXPECT_EQ(price, QStringLiteral("12"));
  EXPECT_EQ(quantityAfterLong, QStringLiteral("100000"));
  ASSERT_FALSE(code.isEmpty());
  const QString line = QStringLiteral("Select %1 From JXC_IOCKCJB Where BillCode='%2'");
  EXPECT_EQ(fileValue(line.arg(QStringLiteral("Amount"), code)).toDouble(), 100000);
  EXPECT_EQ(fileValue(line.arg(QStringLiteral("OriginPrice"), code)).toDouble(), 12);
  EXPECT_EQ(fileValue(line.arg(QStringLiteral("SumP"), code)).toDouble(), 1200000);
  EXPECT_EQ(fileValue(QStringLiteral("Select TotalPrice From JXC_IOCK Where Code='%1'").arg(code)).toDouble(), 1200000);
  EXPECT_DOUBLE_EQ(stock("一号仓", "SP002"), 50000);

  // The goods window's stock tab reads the stock the delivery left.
  ASSERT_TRUE(chooseMenu(mainWindow(), {QStringLiteral("操作"), QStringLiteral("商品管理")}));
  auto* goods = qobject_cast<frmGoods*>(topLevel(QStringLiteral("frmGoods")));
  ASSERT_TRUE(goods);
  ASSERT_TRUE(clickTreeItem(goods->treeGroup, QStringLiteral("所有")));
  const int row = gridRow(goods->grdPage, QStringLiteral("名称"), QStringLiteral("洗发水"));
  ASSERT_GE(row, goods->grdPage->FixedRows());
  clickGridCell(goods->grdPage, row, gridCol(goods->grdPage, QStringLiteral("名称")));
  ASSERT_TRUE(clickTab(goods->TabProp->tabBar(), QStringLiteral("库存信息")));
  FlexGrid* kc = goods->grdProp[0];
  const int at = gridRow(kc, QStringLiteral("仓库"), QStringLiteral("一号仓"));
  ASSERT_GE(at, kc->FixedRows()) << shownRows(kc).join('\n').toStdString();
  EXPECT_EQ(kc->TextMatrix(at, gridCol(kc, QStringLiteral("当前库存"))), QStringLiteral("50000"));
}

}  // namespace
