// A trading office's day as a clerk works it: warehouses made in 类别维护 and offered by the
// bills, a transfer and a stock-taking from the 操作 menu, the stock options reached through
// 系统选项, the navigation pane's modules opened without losing the analyses, and the staff
// module that the bills' 业务员 picker opens.
#include <QAction>
#include <QDate>
#include <QDateTimeEdit>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include "admin/dlgSysSet.h"
#include "billwindow/dlgOrder.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "dictionaries/dlgTypeSet.h"
#include "goods/frmGoods.h"
#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "records/dlgCustomer.h"
#include "records/frmDocument.h"
#include "records/paneDoc.h"
#include "reports/frmReport.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"
#include "system/mdlParm.h"

using namespace journey;

namespace {

// 螺丝 and 螺母 in stock in 一号仓, 50 each, from a saved receipt.
QStringList stockInFirstWarehouse() {
  return {QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, OrderCaption, InOutType, InCK, FlagE, CheckFlag, "
                         "BillDate) Values (1, 'CGSH0001', 31, '采购收货单', 1, '一号仓', 0, 0, '2024-05-01 00:00:00')"),
          QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Unit, Amount, IOType, CKName, "
                         "OrderNo, Price, SumP, EditFlag) Values (1, 'CGSH0001', 'LS01', '螺丝', '个', 50, 1, '一号仓', "
                         "1, 2, 100, 0), (2, 'CGSH0001', 'LM01', '螺母', '个', 50, 1, '一号仓', 2, 1, 50, 0)"),
          QStringLiteral("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount) Values (1, '一号仓', 'LS01', 50), "
                         "(2, '一号仓', 'LM01', 50)")};
}

class TradingOfficeJourney : public JourneyTest {
 protected:
  // A click on the navigation pane's item of the caption.
  static bool clickShortcut(paneDoc* pane, const QString& caption) {
    for (QToolButton* b : pane->findChildren<QToolButton*>())
      if (b->isVisible() && b->text() == caption) {
        click(b);
        return true;
      }
    ADD_FAILURE() << "the pane shows no item " << caption.toStdString();
    return false;
  }
  // The bill list a 操作 entry opens: its window, with every bill of the kind listed.
  dlgCustomer* openBillList(const QString& entry) { return journey::openBillList(mainWindow(), entry); }
  // In the open bill list: 查询, a click on the bill's row and 删除, the question answered.
  void deleteFromList(dlgCustomer* list, const QString& bill, const QString& question) {
    frmDocument* doc = list->Doc();
    ASSERT_TRUE(clickToolButton(doc->tbrTop[2], QStringLiteral("查询")));
    const int row = gridRow(doc->grdPage, QStringLiteral("单据编号"), bill);
    ASSERT_GE(row, doc->grdPage->FixedRows()) << shownRows(doc->grdPage).join(QLatin1Char('\n')).toStdString();
    clickGridCell(doc->grdPage, row, gridCol(doc->grdPage, QStringLiteral("单据编号")));
    modal.answer(question, vbYes);
    ASSERT_TRUE(clickToolButton(doc->tbrTop[1], QStringLiteral("删除")));
  }
  // The 作废 cell of the bill's row in its list, as the list shows it.
  static QString shownVoidCell(dlgCustomer* list, const QString& bill) {
    FlexGrid* grid = list->Doc()->grdPage;
    const int row = gridRow(grid, QStringLiteral("单据编号"), bill);
    const int col = gridCol(grid, QStringLiteral("作废"));
    if (row < grid->FixedRows() || col < 0) return QStringLiteral("<not listed>");
    return grid->View()->model()->index(row, col).data().toString();
  }
  // 操作 → 商品管理, 所有, the goods' row and its 库存信息 tab: the rows the tab shows.
  QStringList goodsWindowStock(const QString& name) {
    if (!chooseMenu(mainWindow(), {QStringLiteral("操作"), QStringLiteral("商品管理")})) return {};
    auto* goods = qobject_cast<frmGoods*>(topLevel(QStringLiteral("frmGoods")));
    if (!goods || !clickTreeItem(goods->treeGroup, QStringLiteral("所有"))) return {};
    const int row = gridRow(goods->grdPage, QStringLiteral("名称"), name);
    if (row < goods->grdPage->FixedRows()) return {};
    clickGridCell(goods->grdPage, row, gridCol(goods->grdPage, QStringLiteral("名称")));
    if (!clickTab(goods->TabProp->tabBar(), QStringLiteral("库存信息"))) return {};
    const QStringList rows = shownRows(goods->grdProp[0]);
    goods->close();
    return rows;
  }
  // True when one of the stock rows names the warehouse and shows the quantity.
  static bool holds(const QStringList& rows, const QString& warehouse, const QString& quantity) {
    for (const QString& r : rows)
      if (r.split(QLatin1Char('|')).contains(warehouse) && r.split(QLatin1Char('|')).contains(quantity)) return true;
    return false;
  }
  // 统计报表 → 进销存分析 → 商品库存余额表 for the warehouse typed into its box, 查询: the
  // goods' 期末数量.
  QString balanceOf(const QString& warehouse, const QString& code) {
    frmReport* stats = openStatsEntry(mainWindow(), QStringLiteral("进销存分析"), QStringLiteral("商品库存余额表"));
    if (!stats || !stats->mCtrlItems) return QStringLiteral("no report");
    ControlItem* box = stats->mCtrlItems->GetItem(QStringLiteral("CKName"));
    if (!box || !box->cmbBox) return QStringLiteral("no warehouse box");
    typeInto(box->cmbBox, warehouse);
    if (!clickToolButton(stats->tbrTop, QStringLiteral("查询"))) return QStringLiteral("no 查询");
    const int row = gridRow(stats->grdPage, QStringLiteral("商品编号"), code);
    const QString shown = row < 0 ? QStringLiteral("no row") : stats->grdPage->TextMatrix(row, gridCol(stats->grdPage, QStringLiteral("期末数量")));
    stats->close();
    return shown;
  }
  // Ticks or clears 系统选项 → 进销存 → 单据不允许删除，自动作废 and closes the options with 确定.
  void voidInsteadOfDelete(bool on) {
    ASSERT_TRUE(chooseMenu(mainWindow(), {QStringLiteral("工具"), QStringLiteral("系统选项")}));
    auto* options = qobject_cast<dlgSysSet*>(topLevel(QStringLiteral("dlgSysSet")));
    ASSERT_TRUE(options);
    ASSERT_TRUE(clickTreeItem(options->treeNavigate, QStringLiteral("进销存")));
    QCheckBox* voidInstead = find<QCheckBox>(options, QStringLiteral("chkDelState"));
    ASSERT_TRUE(voidInstead);
    if (voidInstead->isChecked() != on) click(voidInstead);
    click(options->cmdOK);
    EXPECT_EQ(gParm.DelState, on ? 1 : 0);
  }
  // In the open list of transfers: 增加, 一号仓 to 二号仓, the goods typed by code with the
  // quantity, 确定.
  void saveTransfer(dlgCustomer* transfers, const char* code, const char* quantity) {
    modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
      dlgOrder* bill = billWindow(d);
      if (!bill) return 0;
      chooseWarehouse(headerField(bill, "OutCK"), QStringLiteral("一号仓"));
      chooseWarehouse(headerField(bill, "InCK"), QStringLiteral("二号仓"));
      FlexGrid* grid = bill->grdPage();
      if (!insertFirstLine(grid)) return 0;
      typeCells(grid, grid->FixedRows(), {{"商品编码", code}, {"数量", quantity}});
      clickWindowToolButton(d, QStringLiteral("OK"));
      return d->result();
    });
    modal.answer(QStringLiteral("已经成功保存到数据库中!"), vbOK);
    ASSERT_TRUE(clickToolButton(transfers->Doc()->tbrTop[1], QStringLiteral("增加")));
  }
  // Logged in, on a data file with the screws and nuts in stock in 一号仓 and both warehouses.
  bool startWithStock() {
    if (!startAndLogin()) return false;
    QStringList setup{screwAndNutGoods(), warehouses()};
    setup << stockInFirstWarehouse();
    execFile(dataFile(), setup);
    return true;
  }
  // Stock of the goods in the warehouse, as the data file holds it.
  double stock(const char* warehouse, const char* code) { return storedStock(dataFile(), warehouse, code); }
  // As startWithStock, with 明达商行's delivery XSCK0009 of two screws at 3.00 out of 一号仓,
  // received in full.
  bool startWithSettledDelivery() {
    if (!startWithStock()) return false;
    execFile(dataFile(),
             {QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name) Values (1, 1, 'KH0001', '明达商行')"),
              QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, ObjID, Code, OrderCaption, Customer, CustomerCode, "
                             "OutCK, InOutType, FlagE, CheckFlag, TotalPrice, YSFMoney, YTMoney, YUSFK, BillMan, "
                             "BillDate) Values (2, 41, 1, 'XSCK0009', '销售出库单', '明达商行', 'KH0001', '一号仓', -1, "
                             "0, 0, 6, 6, 0, 0, 'Admin', '2024-05-02 00:00:00')"),
              QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Unit, Amount, IOType, CKName, "
                             "OrderNo, Price, CJPrice, OriginPrice, Agio, SumP, EditFlag) Values (3, 'XSCK0009', "
                             "'LS01', '螺丝', '个', 2, -1, '一号仓', 1, 3, 3, 3, 1, 6, 0)"),
              QStringLiteral("Update JXC_CKCJB Set Amount=48 Where CLCode='LS01'")});
    return true;
  }
  // The customer's 销售出库单 page with the delivery's row clicked; null after a test failure.
  frmDocument* deliveryClicked(const QString& delivery) {
    frmDocument* w = customerBillPage(mainWindow(), QStringLiteral("明达商行"), QStringLiteral("销售出库单"));
    if (!w) return nullptr;
    const int row = gridRow(w->grdProp, QStringLiteral("单据编号"), delivery);
    if (row < w->grdProp->FixedRows()) {
      ADD_FAILURE() << "not listed: " << shownRows(w->grdProp).join(QLatin1Char('\n')).toStdString();
      return nullptr;
    }
    clickGridCell(w->grdProp, row, gridCol(w->grdProp, QStringLiteral("单据编号")));
    return w;
  }
  // The text of a header field of the bill window.
  static QString fieldText(dlgOrder* bill, const char* name) {
    ControlItem* it = bill->CtrlItems() ? bill->CtrlItems()->GetItem(QLatin1String(name)) : nullptr;
    return it ? it->Text() : QString();
  }
  // A new count of 一号仓 filled by 自动盘点 (its question answered yes): the line grid, and
  // whether the command was there to choose.
  FlexGrid* autoCounted(QDialog* d, dlgOrder* bill, bool* chosen) {
    FlexGrid* grid = startStockTaking(bill, QStringLiteral("一号仓"));
    if (!grid) return nullptr;
    modal.answer(QStringLiteral("自动盘点将用账面库存替换现有的明细，是否继续？"), vbYes);
    *chosen = chooseFromCellMenu(d, grid, grid->FixedRows(), gridCol(grid, QStringLiteral("商品编码")),
                                 QStringLiteral("自动盘点"));
    return grid;
  }
};

// 类别维护 → 仓库: two warehouses typed into the list; the transfer bill from 操作 offers them in
// its pick-only warehouse fields, moves the stock from one to the other, and the goods window's
// stock tab shows each warehouse's quantity.
TEST_F(TradingOfficeJourney, WarehousesMadeInTheDictionaryCarryATransfer) {
  ASSERT_TRUE(startAndLogin());
  execFile(dataFile(), {screwAndNutGoods()});
  ASSERT_TRUE(clickWindowToolButton(mainWindow(), QStringLiteral("类别维护")));
  auto* editor = qobject_cast<dlgTypeSet*>(topLevel(QStringLiteral("dlgTypeSet")));
  ASSERT_TRUE(editor);
  ASSERT_TRUE(clickTreeItem(editor->treeNavigate, QStringLiteral("仓库")));
  FlexGrid* entries = editor->findChild<FlexGrid*>(QStringLiteral("grdPage"));
  ASSERT_TRUE(entries);
  for (const char* name : {"一号仓", "二号仓"}) {
    ASSERT_TRUE(clickToolButton(editor->tbrTop, QStringLiteral("增加")));
    const int nameCol = entries->ColIndex(QStringLiteral("Name"));
    ASSERT_GT(nameCol, 0);
    clickGridCell(entries, entries->Rows() - 1, nameCol);
    pressKey(focused(entries), Qt::Key_F2);
    typeInto(focused(entries), QString::fromUtf8(name), true);
  }
  EXPECT_EQ(gridColumn(entries, QStringLiteral("名称")), (QStringList{QStringLiteral("一号仓"), QStringLiteral("二号仓")}));
  EXPECT_EQ(fileValue("Select Count(*) From JXC_CK Where Name In ('一号仓', '二号仓')").toInt(), 2);
  ASSERT_TRUE(clickToolButton(editor->tbrTop, QStringLiteral("退出")));
  execFile(dataFile(), stockInFirstWarehouse());

  // 操作 → 调拨单: 4 screws from 一号仓 to 二号仓.
  dlgCustomer* transfers = openBillList(QStringLiteral("调拨单"));
  ASSERT_TRUE(transfers);
  QStringList offered;
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    dlgOrder* bill = billWindow(d);
    if (!bill) return 0;
    if (auto* out = qobject_cast<QComboBox*>(headerField(bill, "OutCK"))) {
      click(out->lineEdit() ? static_cast<QWidget*>(out->lineEdit()) : out);
      for (int i = 0; i < out->count(); ++i) offered << out->itemText(i);
    }
    chooseWarehouse(headerField(bill, "OutCK"), QStringLiteral("一号仓"));
    chooseWarehouse(headerField(bill, "InCK"), QStringLiteral("二号仓"));
    FlexGrid* grid = bill->grdPage();
    if (!insertFirstLine(grid)) return 0;
    typeCells(grid, grid->FixedRows(), {{"商品编码", "LS01"}, {"数量", "4"}});
    clickWindowToolButton(d, QStringLiteral("OK"));
    return d->result();
  });
  modal.answer(QStringLiteral("已经成功保存到数据库中!"), vbOK);
  ASSERT_TRUE(clickToolButton(transfers->Doc()->tbrTop[1], QStringLiteral("增加")));
  EXPECT_EQ(offered, (QStringList{QStringLiteral("一号仓"), QStringLiteral("二号仓")}));
  EXPECT_DOUBLE_EQ(stock("一号仓", "LS01"), 46);
  EXPECT_DOUBLE_EQ(stock("二号仓", "LS01"), 4);

  // 商品管理: the screws' stock tab, one row a warehouse.
  ASSERT_TRUE(chooseMenu(mainWindow(), {QStringLiteral("操作"), QStringLiteral("商品管理")}));
  auto* goods = qobject_cast<frmGoods*>(topLevel(QStringLiteral("frmGoods")));
  ASSERT_TRUE(goods);
  ASSERT_TRUE(clickTreeItem(goods->treeGroup, QStringLiteral("所有")));
  const int row = gridRow(goods->grdPage, QStringLiteral("名称"), QStringLiteral("螺丝"));
  ASSERT_GE(row, goods->grdPage->FixedRows()) << shownRows(goods->grdPage).join(QLatin1Char('\n')).toStdString();
  clickGridCell(goods->grdPage, row, gridCol(goods->grdPage, QStringLiteral("名称")));
  ASSERT_TRUE(clickTab(goods->TabProp->tabBar(), goods->TabProp->tabText(0)));
  const QStringList rows = shownRows(goods->grdProp[0]);
  EXPECT_TRUE(rows.join(QLatin1Char('\n')).contains(QStringLiteral("一号仓"))) << rows.join(QLatin1Char('\n')).toStdString();
  bool first = false, second = false;
  for (const QString& r : rows) {
    if (r.contains(QStringLiteral("一号仓")) && r.split(QLatin1Char('|')).contains(QStringLiteral("46"))) first = true;
    if (r.contains(QStringLiteral("二号仓")) && r.split(QLatin1Char('|')).contains(QStringLiteral("4"))) second = true;
  }
  EXPECT_TRUE(first && second) << rows.join(QLatin1Char('\n')).toStdString();
}

// 操作 → 盘点单 on 一号仓: 自动盘点 lists the book stock, the counted quantity is typed over it,
// and the saved bill makes the stock the counted quantities.
TEST_F(TradingOfficeJourney, AStockTakingMakesTheStockTheCountedQuantities) {
  ASSERT_TRUE(startWithStock());
  dlgCustomer* counts = openBillList(QStringLiteral("盘点单"));
  ASSERT_TRUE(counts);
  QStringList listed, book, differences;
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    dlgOrder* bill = billWindow(d);
    if (!bill) return 0;
    bool chosen = false;
    FlexGrid* grid = autoCounted(d, bill, &chosen);
    if (!grid) return 0;
    EXPECT_TRUE(chosen);
    listed = gridColumn(grid, QStringLiteral("商品编码"));
    const int screws = gridRow(grid, QStringLiteral("商品编码"), QStringLiteral("LS01"));
    if (screws < 0) return 0;
    book = gridColumn(grid, QStringLiteral("账面数量"));
    typeCells(grid, screws, {{"盘点数量", "47"}});
    differences = gridColumn(grid, QStringLiteral("盈亏数量"));
    clickWindowToolButton(d, QStringLiteral("OK"));
    return d->result();
  });
  modal.answer(QStringLiteral("已经成功保存到数据库中!"), vbOK);
  ASSERT_TRUE(clickToolButton(counts->Doc()->tbrTop[1], QStringLiteral("增加")));
  listed.sort();
  EXPECT_EQ(listed, (QStringList{QStringLiteral("LM01"), QStringLiteral("LS01")}));
  EXPECT_EQ(book, (QStringList{QStringLiteral("50"), QStringLiteral("50")}));
  EXPECT_TRUE(differences.contains(QStringLiteral("-3"))) << differences.join(QLatin1Char(',')).toStdString();
  EXPECT_DOUBLE_EQ(stock("一号仓", "LS01"), 47);
  EXPECT_DOUBLE_EQ(stock("一号仓", "LM01"), 50);
  EXPECT_EQ(fileValue("Select Count(*) From JXC_IOCK Where OrderType=56").toInt(), 1);
}

// 删除 in the lists of 操作 → 盘点单 and 调拨单 deletes the whole bill: its lines go and the stock
// they moved comes back, so the goods window's 库存信息 and 商品库存余额表 read the stock as it
// was before the bill.
TEST_F(TradingOfficeJourney, ABillDeletedFromItsListTakesItsStockWithIt) {
  ASSERT_TRUE(startWithStock());

  // A count of 47 screws over a book stock of 50, deleted.
  dlgCustomer* counts = openBillList(QStringLiteral("盘点单"));
  ASSERT_TRUE(counts);
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    dlgOrder* bill = billWindow(d);
    if (!bill) return 0;
    bool chosen = false;
    FlexGrid* grid = autoCounted(d, bill, &chosen);
    if (!grid) return 0;
    const int screws = gridRow(grid, QStringLiteral("商品编码"), QStringLiteral("LS01"));
    if (screws < 0) return 0;
    typeCells(grid, screws, {{"盘点数量", "47"}});
    clickWindowToolButton(d, QStringLiteral("OK"));
    return d->result();
  });
  modal.answer(QStringLiteral("已经成功保存到数据库中!"), vbOK);
  ASSERT_TRUE(clickToolButton(counts->Doc()->tbrTop[1], QStringLiteral("增加")));
  ASSERT_DOUBLE_EQ(stock("一号仓", "LS01"), 47);
  const QString count = fileValue("Select Code From JXC_IOCK Where OrderType=56").toString();
  deleteFromList(counts, count, QStringLiteral("确实要删除单据【编号=") + count + QStringLiteral("】的单据吗？"));
  EXPECT_LT(gridRow(counts->Doc()->grdPage, QStringLiteral("单据编号"), count), 0) << "the bill leaves its list";
  EXPECT_EQ(fileValue("Select Count(*) From JXC_IOCKCJB Where BillCode='" + count + "'").toInt(), 0);
  QStringList shown = goodsWindowStock(QStringLiteral("螺丝"));
  EXPECT_TRUE(holds(shown, QStringLiteral("一号仓"), QStringLiteral("50"))) << shown.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(balanceOf(QStringLiteral("一号仓"), QStringLiteral("LS01")), QStringLiteral("50"));

  // 4 screws moved to 二号仓, deleted.
  dlgCustomer* transfers = openBillList(QStringLiteral("调拨单"));
  ASSERT_TRUE(transfers);
  saveTransfer(transfers, "LS01", "4");
  ASSERT_DOUBLE_EQ(stock("二号仓", "LS01"), 4);
  const QString transfer = fileValue("Select Code From JXC_IOCK Where OrderType=57").toString();
  deleteFromList(transfers, transfer, QStringLiteral("确实要删除单据【编号=") + transfer + QStringLiteral("】的单据吗？"));
  EXPECT_LT(gridRow(transfers->Doc()->grdPage, QStringLiteral("单据编号"), transfer), 0);
  EXPECT_EQ(fileValue("Select Count(*) From JXC_IOCK Where Code='" + transfer + "'").toInt(), 0);
  shown = goodsWindowStock(QStringLiteral("螺丝"));
  EXPECT_TRUE(holds(shown, QStringLiteral("一号仓"), QStringLiteral("50"))) << shown.join(QLatin1Char('\n')).toStdString();
  EXPECT_FALSE(holds(shown, QStringLiteral("二号仓"), QStringLiteral("4"))) << shown.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(balanceOf(QStringLiteral("一号仓"), QStringLiteral("LS01")), QStringLiteral("50"));
}

// A transfer added from 操作 → 调拨单 is in the list as soon as it is saved, and again as edited
// there; the list offers no 顶部/向上/向下/底部, as bills keep no order of their own.
TEST_F(TradingOfficeJourney, ATransferSavedFromItsListIsListedAtOnce) {
  ASSERT_TRUE(startWithStock());
  dlgCustomer* transfers = openBillList(QStringLiteral("调拨单"));
  ASSERT_TRUE(transfers);
  FlexGrid* list = transfers->Doc()->grdPage;
  QStringList moves;
  for (const char* key : {"Top", "Up", "Down", "Bottom"})
    if (QAction* a = frmDocument::FindButton(transfers->Doc()->tbrTop[1], QString::fromLatin1(key)); a && a->isVisible())
      moves << a->text();
  EXPECT_EQ(moves, QStringList{});

  saveTransfer(transfers, "LS01", "4");
  const QString transfer = fileValue("Select Code From JXC_IOCK Where OrderType=57").toString();
  const int row = gridRow(list, QStringLiteral("单据编号"), transfer);
  ASSERT_GE(row, list->FixedRows()) << shownRows(list).join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(list->TextMatrix(row, gridCol(list, QStringLiteral("调出仓库"))), QStringLiteral("一号仓"));

  // 修改: the receiving warehouse changed to 三号仓 reads so in the transfer's row.
  execFile(dataFile(), {QStringLiteral("Insert Into JXC_CK (ID, Code, Name) Values (3, '03', '三号仓')")});
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    dlgOrder* bill = billWindow(d);
    if (!bill) return 0;
    chooseWarehouse(headerField(bill, "InCK"), QStringLiteral("三号仓"));
    modal.answer(QStringLiteral("保存或修改单据成功！"), vbOK);
    clickWindowToolButton(d, QStringLiteral("OK"));
    return d->result();
  });
  clickGridCell(list, row, gridCol(list, QStringLiteral("单据编号")));
  ASSERT_TRUE(clickToolButton(transfers->Doc()->tbrTop[1], QStringLiteral("修改")));
  EXPECT_EQ(gridColumn(list, QStringLiteral("仓库")), QStringList{QStringLiteral("三号仓")});
  EXPECT_DOUBLE_EQ(stock("三号仓", "LS01"), 4);
}

// 操作 → 调拨单 listing one transfer, its row clicked, and a second transfer saved: each number
// is listed once, and 删除 on the new row asks about the new transfer and deletes it alone.
TEST_F(TradingOfficeJourney, ATransferSavedOverAClickedRowIsListedUnderItsOwnNumber) {
  ASSERT_TRUE(startWithStock());
  execFile(dataFile(),
           {QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, OrderCaption, InOutType, OutCK, InCK, FlagE, "
                           "CheckFlag, BillMan, BillDate) Values (2, 'DBD0001', 57, '调拨单', 1, '一号仓', '二号仓', 0, 0, "
                           "'Admin', '2024-05-03 00:00:00')"),
            QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Unit, Amount, IOType, CKName, OrderNo, "
                           "Price, SumP, EditFlag) Values (3, 'DBD0001', 'LM01', '螺母', '个', 5, -1, '一号仓', 1, 1, 5, 0), "
                           "(4, 'DBD0001', 'LM01', '螺母', '个', 5, 1, '二号仓', 1, 1, 5, 0)"),
            QStringLiteral("Update JXC_CKCJB Set Amount=45 Where CLCode='LM01'"),
            QStringLiteral("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount) Values (3, '二号仓', 'LM01', 5)")});
  dlgCustomer* transfers = openBillList(QStringLiteral("调拨单"));
  ASSERT_TRUE(transfers);
  FlexGrid* list = transfers->Doc()->grdPage;
  const int codeCol = gridCol(list, QStringLiteral("单据编号"));
  const int firstRow = gridRow(list, QStringLiteral("单据编号"), QStringLiteral("DBD0001"));
  ASSERT_GE(firstRow, list->FixedRows()) << shownRows(list).join(QLatin1Char('\n')).toStdString();
  clickGridCell(list, firstRow, codeCol);

  saveTransfer(transfers, "LS01", "4");
  const QString added = fileValue("Select Code From JXC_IOCK Where OrderType=57 And Code<>'DBD0001'").toString();
  ASSERT_FALSE(added.isEmpty());
  QStringList listed = gridColumn(list, QStringLiteral("单据编号"));
  listed.sort();
  EXPECT_EQ(listed, (QStringList{QStringLiteral("DBD0001"), added}));
  const int addedRow = gridRow(list, QStringLiteral("单据编号"), added);
  ASSERT_GE(addedRow, list->FixedRows()) << shownRows(list).join(QLatin1Char('\n')).toStdString();
  clickGridCell(list, addedRow, codeCol);
  modal.answer(QStringLiteral("确实要删除单据【编号=") + added + QStringLiteral("】的单据吗？"), vbYes);
  ASSERT_TRUE(clickToolButton(transfers->Doc()->tbrTop[1], QStringLiteral("删除")));
  EXPECT_EQ(gridColumn(list, QStringLiteral("单据编号")), QStringList{QStringLiteral("DBD0001")});
  EXPECT_EQ(fileValue("Select Count(*) From JXC_IOCK Where Code='DBD0001'").toInt(), 1);
  EXPECT_DOUBLE_EQ(stock("一号仓", "LS01"), 50);
  EXPECT_DOUBLE_EQ(stock("二号仓", "LM01"), 5);
}

// 计算当前库存 on a count that 自动盘点 filled: ten screws received today raise the book stock
// from 50 to 60, so the counted 47 now differ by -13, and the line's 金额 (-13 × 2.00) and the
// totals row follow, on screen and as saved.
TEST_F(TradingOfficeJourney, CurrentStockRecountsTheMoneyOfACount) {
  ASSERT_TRUE(startWithStock());
  const QString today = QDate::currentDate().toString(Qt::ISODate) + QStringLiteral(" 08:00:00");
  execFile(dataFile(),
           {QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, OrderCaption, InOutType, InCK, FlagE, CheckFlag, "
                           "BillDate) Values (2, 'CGSH0002', 31, '采购收货单', 1, '一号仓', 0, 0, '%1')")
                .arg(today),
            QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Unit, Amount, IOType, CKName, OrderNo, "
                           "Price, SumP, EditFlag) Values (3, 'CGSH0002', 'LS01', '螺丝', '个', 10, 1, '一号仓', 1, 2, 20, 0)"),
            QStringLiteral("Update JXC_CKCJB Set Amount=60 Where CLCode='LS01'")});
  dlgCustomer* counts = openBillList(QStringLiteral("盘点单"));
  ASSERT_TRUE(counts);
  QString line, total;
  bool recounted = false;
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    dlgOrder* bill = billWindow(d);
    if (!bill) return 0;
    bool chosen = false;
    FlexGrid* grid = autoCounted(d, bill, &chosen);
    if (!grid || !chosen) return 0;
    const int screws = gridRow(grid, QStringLiteral("商品编码"), QStringLiteral("LS01"));
    if (screws < 0) return 0;
    typeCells(grid, screws, {{"盘点数量", "47"}});
    recounted = chooseFromCellMenu(d, grid, screws, gridCol(grid, QStringLiteral("商品编码")), QStringLiteral("计算当前库存"));
    QStringList cells;
    for (const char* caption : {"账面数量", "盘点数量", "盈亏数量", "金额"})
      cells << grid->TextMatrix(screws, gridCol(grid, QString::fromUtf8(caption)));
    line = cells.join(QLatin1Char('/'));
    FlexGrid* sum = bill->grdSum();
    if (sum && sum->Rows() > 0) total = sum->TextMatrix(sum->Rows() - 1, gridCol(grid, QStringLiteral("金额")));
    clickWindowToolButton(d, QStringLiteral("OK"));
    return d->result();
  });
  modal.answer(QStringLiteral("已经成功保存到数据库中!"), vbOK);
  ASSERT_TRUE(clickToolButton(counts->Doc()->tbrTop[1], QStringLiteral("增加")));
  EXPECT_TRUE(recounted);
  EXPECT_EQ(line, QStringLiteral("60/47/-13/-26"));
  EXPECT_EQ(total, QStringLiteral("-26"));
  const QString count = fileValue("Select Code From JXC_IOCK Where OrderType=56").toString();
  EXPECT_DOUBLE_EQ(fileValue("Select SumP From JXC_IOCKCJB Where CLCode='LS01' And BillCode='" + count + "'").toDouble(), -26);
  EXPECT_DOUBLE_EQ(fileValue("Select TotalPrice From JXC_IOCK Where Code='" + count + "'").toDouble(), -26);
  EXPECT_DOUBLE_EQ(fileValue("Select Sum(SumP) From JXC_IOCKCJB Where BillCode='" + count + "'").toDouble(), -26);
  EXPECT_DOUBLE_EQ(stock("一号仓", "LS01"), 47);

  // The saved count opened again with 修改: its own difference is no book stock, so 计算当前库存
  // reads the same 60 and the count still differs by -13.
  FlexGrid* list = counts->Doc()->grdPage;
  const int row = gridRow(list, QStringLiteral("单据编号"), count);
  ASSERT_GE(row, list->FixedRows()) << shownRows(list).join(QLatin1Char('\n')).toStdString();
  clickGridCell(list, row, gridCol(list, QStringLiteral("单据编号")));
  QString again;
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    dlgOrder* bill = billWindow(d);
    if (!bill) return 0;
    FlexGrid* grid = bill->grdPage();
    const int screws = gridRow(grid, QStringLiteral("商品编码"), QStringLiteral("LS01"));
    if (screws < 0) return 0;
    chooseFromCellMenu(d, grid, screws, gridCol(grid, QStringLiteral("商品编码")), QStringLiteral("计算当前库存"));
    QStringList cells;
    for (const char* caption : {"账面数量", "盘点数量", "盈亏数量", "金额"})
      cells << grid->TextMatrix(screws, gridCol(grid, QString::fromUtf8(caption)));
    again = cells.join(QLatin1Char('/'));
    modal.answer(QStringLiteral("单据已经改变，是否保存当前单据?"), vbNo);
    clickWindowToolButton(d, QStringLiteral("Exit"));
    return 0;
  });
  ASSERT_TRUE(clickToolButton(counts->Doc()->tbrTop[1], QStringLiteral("修改")));
  EXPECT_EQ(again, QStringLiteral("60/47/-13/-26"));
}

// A new 采购收货单 dated among its fields: yesterday, typed key by key into the 日期 beside
// 单据编号, is the date at the top too, the number carries that day, and the bill is stored
// under it.
TEST_F(TradingOfficeJourney, AReceiptTakesTheDateTypedBesideItsNumber) {
  ASSERT_TRUE(startWithStock());
  execFile(dataFile(), {QStringLiteral("Insert Into Pub_Vender (ID, GroupID, Code, Name) Values (1, 1, 'GYS0001', '恒通五金')")});
  frmDocument* w = openVendorPage(mainWindow(), QStringLiteral("恒通五金"), QStringLiteral("采购收货单"));
  ASSERT_TRUE(w);
  const QDate yesterday = QDate::currentDate().addDays(-1);
  QString inField, atTop, number;
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    dlgOrder* bill = billWindow(d);
    if (!bill) return 0;
    QWidget* date = headerField(bill, "BillDate");
    if (!date) return 0;
    click(date);
    typeAtFocus(yesterday.toString(QStringLiteral("yyyy-MM-dd")));
    pressAtFocus(Qt::Key_Return);
    inField = fieldText(bill, "BillDate");
    if (auto* top = find<QDateTimeEdit>(d, QStringLiteral("dtpDate"))) atTop = top->text();
    number = fieldText(bill, "Code");
    chooseWarehouse(headerField(bill, "InCK"), QStringLiteral("一号仓"));
    FlexGrid* grid = bill->grdPage();
    if (!insertFirstLine(grid)) return 0;
    typeCells(grid, grid->FixedRows(), {{"商品编码", "LS01"}, {"数量", "5"}});
    clickWindowToolButton(d, QStringLiteral("OK"));
    return d->result();
  });
  modal.answer(QStringLiteral("已经成功保存到数据库中!"), vbOK);
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Add")));
  const QString day = yesterday.toString(Qt::ISODate);
  EXPECT_EQ(inField.left(10), day);
  EXPECT_EQ(atTop, day);
  EXPECT_TRUE(number.contains(yesterday.toString(QStringLiteral("yyyyMMdd")))) << number.toStdString();
  const QStringList stored = fileRows(dataFile(), QStringLiteral("Select Code, BillDate From JXC_IOCK Where Vender='恒通五金'"));
  ASSERT_EQ(stored.size(), 1);
  EXPECT_EQ(stored.first().section(QLatin1Char('|'), 0, 0), number);
  EXPECT_EQ(stored.first().section(QLatin1Char('|'), 1).left(10), day);
}

// 修改 of a delivery received in full: 数量 2 → 3 and 确定. While the save's message shows, the
// window's red label reads what is still to be received, the 3 of the third screw.
TEST_F(TradingOfficeJourney, AnEditedDeliveryShowsItsNewOpenAmount) {
  ASSERT_TRUE(startWithSettledDelivery());
  frmDocument* w = deliveryClicked(QStringLiteral("XSCK0009"));
  ASSERT_TRUE(w);
  QString before, after;
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    dlgOrder* bill = billWindow(d);
    auto* label = find<QLabel>(d, QStringLiteral("lblSFK"));
    if (!bill || !label) return 0;
    auto shown = [label] { return label->isVisible() ? label->text() : QStringLiteral("(hidden)"); };
    before = shown();
    FlexGrid* grid = bill->grdPage();
    typeCells(grid, grid->FixedRows(), {{"数量", "3"}});
    modal.on(QStringLiteral("saved"), [](const ModalRequest& r) { return r.text == QStringLiteral("保存或修改单据成功！"); },
             [&after, shown](const ModalRequest&) {
               after = shown();
               return ModalAnswer{vbOK};
             });
    clickWindowToolButton(d, QStringLiteral("OK"));
    return d->result();
  });
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Edit")));
  EXPECT_EQ(before, QStringLiteral("无欠款"));
  EXPECT_EQ(after, QStringLiteral("未收付款：3"));
  EXPECT_DOUBLE_EQ(fileValue("Select TotalPrice From JXC_IOCK Where Code='XSCK0009'").toDouble(), 9);
}

// A stored delivery saved under a number no bill has is a copy: the page keeps the delivery's
// row as it was and lists the copy beside it.
TEST_F(TradingOfficeJourney, ADeliverySavedUnderAFreeNumberIsListedBesideIt) {
  ASSERT_TRUE(startWithSettledDelivery());
  frmDocument* w = deliveryClicked(QStringLiteral("XSCK0009"));
  ASSERT_TRUE(w);
  const int row = gridRow(w->grdProp, QStringLiteral("单据编号"), QStringLiteral("XSCK0009"));
  const QString before = shownRows(w->grdProp).value(row - w->grdProp->FixedRows());
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    dlgOrder* bill = billWindow(d);
    if (!bill) return 0;
    typeInto(headerField(bill, "Code"), QStringLiteral("XSCK0010"));
    clickWindowToolButton(d, QStringLiteral("OK"));
    return d->result();
  });
  modal.answer(QStringLiteral("已经成功保存到数据库中!"), vbOK);
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Edit")));
  QStringList listed = gridColumn(w->grdProp, QStringLiteral("单据编号"));
  listed.sort();
  EXPECT_EQ(listed, (QStringList{QStringLiteral("XSCK0009"), QStringLiteral("XSCK0010")}));
  const int kept = gridRow(w->grdProp, QStringLiteral("单据编号"), QStringLiteral("XSCK0009"));
  ASSERT_GE(kept, w->grdProp->FixedRows());
  EXPECT_EQ(shownRows(w->grdProp).value(kept - w->grdProp->FixedRows()), before);
  EXPECT_EQ(fileValue("Select Count(*) From JXC_IOCK Where Code In ('XSCK0009', 'XSCK0010')").toInt(), 2);
}

// Under 单据不允许删除，自动作废 删除 in the transfers' list voids the transfer: it stays listed,
// and the stock it moved goes back.
TEST_F(TradingOfficeJourney, ATransferDeletedFromItsListIsVoidedWhenBillsAreNotDeleted) {
  ASSERT_TRUE(startWithStock());
  const qint32 delState = gParm.DelState;
  voidInsteadOfDelete(true);

  dlgCustomer* transfers = openBillList(QStringLiteral("调拨单"));
  ASSERT_TRUE(transfers);
  saveTransfer(transfers, "LS01", "4");
  const QString transfer = fileValue("Select Code From JXC_IOCK Where OrderType=57").toString();
  deleteFromList(transfers, transfer,
                 QStringLiteral("单据作废后将无法恢复，确实要作废单据【编号=") + transfer + QStringLiteral("】的单据吗？"));
  gParm.DelState = delState;
  EXPECT_GE(gridRow(transfers->Doc()->grdPage, QStringLiteral("单据编号"), transfer), transfers->Doc()->grdPage->FixedRows())
      << "a voided bill stays listed";
  EXPECT_EQ(fileValue("Select FlagE From JXC_IOCK Where Code='" + transfer + "'").toInt(), -1);
  // The row reads 作废 in words, as soon as it is voided and when the list is queried again.
  EXPECT_EQ(shownVoidCell(transfers, transfer), QStringLiteral("作废"));
  ASSERT_TRUE(clickToolButton(transfers->Doc()->tbrTop[2], QStringLiteral("查询")));
  EXPECT_EQ(shownVoidCell(transfers, transfer), QStringLiteral("作废"));
  const QStringList shown = goodsWindowStock(QStringLiteral("螺丝"));
  EXPECT_TRUE(holds(shown, QStringLiteral("一号仓"), QStringLiteral("50"))) << shown.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(balanceOf(QStringLiteral("一号仓"), QStringLiteral("LS01")), QStringLiteral("50"));
}

// The lists of 操作 → 盘点单 and 调拨单 show a bill's state in words, as a partner's page of
// bills does: a voided bill reads 作废, not -1.
TEST_F(TradingOfficeJourney, TheStockTakingAndTransferListsShowAVoidedBillInWords) {
  ASSERT_TRUE(startAndLogin());
  execFile(dataFile(),
           {QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, OrderCaption, InOutType, InCK, OutCK, FlagE, "
                           "CheckFlag, BillDate) Values "
                           "(1, 'PD0001', 56, '盘点单', 1, '一号仓', '', -1, 0, '2026-12-01 00:00:00'), "
                           "(2, 'PD0002', 56, '盘点单', 1, '一号仓', '', 0, 0, '2026-12-02 00:00:00'), "
                           "(3, 'DB0001', 57, '调拨单', -1, '二号仓', '一号仓', -1, 0, '2026-12-01 00:00:00'), "
                           "(4, 'DB0002', 57, '调拨单', -1, '二号仓', '一号仓', 0, 0, '2026-12-02 00:00:00')")});
  const struct {
    const char* list;
    const char* voided;
    const char* live;
  } lists[] = {{"盘点单", "PD0001", "PD0002"}, {"调拨单", "DB0001", "DB0002"}};
  for (const auto& l : lists) {
    SCOPED_TRACE(l.list);
    dlgCustomer* list = openBillList(QString::fromUtf8(l.list));
    ASSERT_TRUE(list);
    ASSERT_TRUE(clickToolButton(list->Doc()->tbrTop[2], QStringLiteral("查询")));
    EXPECT_EQ(shownVoidCell(list, QString::fromLatin1(l.voided)), QStringLiteral("作废"))
        << shownRows(list->Doc()->grdPage).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(shownVoidCell(list, QString::fromLatin1(l.live)), QStringLiteral("未执行"));
    list->close();
  }
}

// 系统选项 → 进销存: the negative-stock switch is on a page the tree reaches; turned off, a
// delivery over the stock is refused with the rule's text.
TEST_F(TradingOfficeJourney, TheStockOptionsPageRefusesNegativeStock) {
  ASSERT_TRUE(startAndLogin());
  const qint32 allowZero = gParm.AllowZeroKC;
  ASSERT_TRUE(chooseMenu(mainWindow(), {QStringLiteral("工具"), QStringLiteral("系统选项")}));
  auto* options = qobject_cast<dlgSysSet*>(topLevel(QStringLiteral("dlgSysSet")));
  ASSERT_TRUE(options);
  ASSERT_TRUE(clickTreeItem(options->treeNavigate, QStringLiteral("进销存")));
  EXPECT_EQ(options->lblCaption->text(), QStringLiteral("进销存"));
  QCheckBox* allow = find<QCheckBox>(options, QStringLiteral("chkAllowZeroKC"));
  ASSERT_TRUE(allow);
  EXPECT_TRUE(allow->isVisible());
  EXPECT_TRUE(allow->isChecked()) << "negative stock is allowed as shipped";
  if (allow->isChecked()) click(allow);
  EXPECT_FALSE(allow->isChecked());
  ASSERT_TRUE(clickTreeItem(options->treeNavigate, QStringLiteral("常规设置")));
  EXPECT_TRUE(find<QComboBox>(options, QStringLiteral("cmbCK"))->isVisible());
  click(options->cmdOK);
  EXPECT_EQ(gParm.AllowZeroKC, 0);

  execFile(dataFile(), {QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name) Values (1, 1, 'KH0001', '明达商行')"),
                        screwAndNutGoods(), warehouses()});
  frmDocument* w = customerBillPage(mainWindow(), QStringLiteral("明达商行"), QStringLiteral("销售出库单"));
  ASSERT_TRUE(w);
  QString refusal;
  modal.on(QStringLiteral("refusal"), [](const ModalRequest& r) { return r.text.contains(QStringLiteral("负库存")); },
           [&refusal](const ModalRequest& r) {
             refusal = r.text;
             return ModalAnswer{vbOK, {}, {}, 0};
           });
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    dlgOrder* bill = billWindow(d);
    if (!bill) return 0;
    FlexGrid* grid = startDelivery(bill, QStringLiteral("明达商行"), QStringLiteral("一号仓"));
    if (!grid) return 0;
    typeCells(grid, grid->FixedRows(), {{"商品编码", "LS01"}, {"数量", "3"}});
    clickWindowToolButton(d, QStringLiteral("OK"));
    modal.answer(QStringLiteral("单据已经改变，是否保存当前单据?"), vbNo);
    clickWindowToolButton(d, QStringLiteral("Exit"));
    return 0;
  });
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Add")));
  gParm.AllowZeroKC = allowZero;
  EXPECT_TRUE(refusal.contains(QStringLiteral("商品[LS01  螺丝]在仓库 [一号仓]中当前库存为 [ 0],将出现负库存-3小于零!")))
      << refusal.toStdString();
  EXPECT_EQ(fileValue("Select Count(*) From JXC_IOCK Where OrderType=41").toInt(), 0);
}

// 系统选项 → 进销存 → 单据不允许删除，自动作废: a delivery deleted from the customer's page is voided
// instead, stays listed as void, and its goods go back into stock.
TEST_F(TradingOfficeJourney, ABillDeletedFromItsPageIsVoidedWhenBillsAreNotDeleted) {
  ASSERT_TRUE(startAndLogin());
  const qint32 delState = gParm.DelState;
  QStringList setup{screwAndNutGoods(), warehouses(),
                    QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name) Values (1, 1, 'KH0001', '明达商行')"),
                    QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, ObjID, Code, OrderCaption, Customer, CustomerCode, "
                                   "OutCK, InOutType, FlagE, CheckFlag, TotalPrice, BillMan, BillDate) Values (2, 41, 1, "
                                   "'XSCK0009', '销售出库单', '明达商行', 'KH0001', '一号仓', -1, 0, 0, 15, 'Admin', "
                                   "'2024-05-02 00:00:00')"),
                    QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Unit, Amount, IOType, CKName, "
                                   "OrderNo, Price, SumP, EditFlag) Values (3, 'XSCK0009', 'LS01', '螺丝', '个', 5, -1, "
                                   "'一号仓', 1, 3, 15, 0)")};
  setup << stockInFirstWarehouse();
  setup << QStringLiteral("Update JXC_CKCJB Set Amount=45 Where CLCode='LS01'");
  execFile(dataFile(), setup);

  voidInsteadOfDelete(true);

  frmDocument* w = customerBillPage(mainWindow(), QStringLiteral("明达商行"), QStringLiteral("销售出库单"));
  ASSERT_TRUE(w);
  const int row = gridRow(w->grdProp, QStringLiteral("单据编号"), QStringLiteral("XSCK0009"));
  ASSERT_GE(row, w->grdProp->FixedRows());
  modal.answer(QStringLiteral("单据作废后将无法恢复，确实要作废单据【编号=XSCK0009】的单据吗？"), vbYes);
  clickGridCell(w->grdProp, row, gridCol(w->grdProp, QStringLiteral("单据编号")));
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Delete")));
  gParm.DelState = delState;
  EXPECT_EQ(fileValue("Select FlagE From JXC_IOCK Where Code='XSCK0009'").toInt(), -1);
  EXPECT_DOUBLE_EQ(stock("一号仓", "LS01"), 50);
}

// 导航 → 合同管理 leaves the analyses the program's own: 统计报表 → 商品库存余额表 → 查询 still
// lists the stock for Admin. 导航 → 人事管理 opens the staff list.
TEST_F(TradingOfficeJourney, TheNavigationPaneKeepsTheAnalysesAndOpensTheStaffModule) {
  ASSERT_TRUE(startWithStock());
  auto* pane = mainWindow()->findChild<paneDoc*>();
  ASSERT_TRUE(pane);
  ASSERT_TRUE(clickShortcut(pane, QStringLiteral("合同管理")));
  EXPECT_EQ(gSoftID, 17);

  frmReport* stats = openStatsEntry(mainWindow(), QStringLiteral("进销存分析"), QStringLiteral("商品库存余额表"));
  ASSERT_TRUE(stats);
  ASSERT_TRUE(clickToolButton(stats->tbrTop, QStringLiteral("查询")));
  EXPECT_FALSE(messages().join(QLatin1Char('\n')).contains(QStringLiteral("没有对该报表查询的权限")))
      << messages().join(QLatin1Char('\n')).toStdString();
  const QString shown = shownRows(stats->grdPage).join(QLatin1Char('\n'));
  EXPECT_TRUE(shown.contains(QStringLiteral("螺丝"))) << shown.toStdString();

  // 人事管理: the staff list of module 7, no refusal.
  ASSERT_TRUE(clickShortcut(pane, QStringLiteral("人事管理")));
  EXPECT_FALSE(messages().join(QLatin1Char('\n')).contains(QStringLiteral("尚未配置")));
  bool staffList = false;
  for (frmDocument* doc : mainWindow()->findChildren<frmDocument*>())
    if (doc->isVisible() && doc->SoftID() == 7) staffList = true;
  EXPECT_TRUE(staffList);
  EXPECT_EQ(gSoftID, 17);
}

// A bill's 业务员 "…" opens the staff list (module 7) as a picker; a double click on a staff
// member fills the field.
TEST_F(TradingOfficeJourney, ABillsSalesmanIsPickedFromTheStaffList) {
  ASSERT_TRUE(startAndLogin());
  execFile(dataFile(), {QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name) Values (1, 1, 'KH0001', '明达商行')"),
                        QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name) Values (1, 1, 'YG0001', '张三'), "
                                       "(2, 1, 'YG0002', '李四')")});
  frmDocument* w = customerBillPage(mainWindow(), QStringLiteral("明达商行"), QStringLiteral("销售出库单"));
  ASSERT_TRUE(w);
  QString pickerTitle, picked;
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    dlgOrder* bill = billWindow(d);
    if (!bill) return 0;
    modal.answerDialog(QStringLiteral("dlgCustomer"), [&](QDialog* p) {
      auto* picker = static_cast<dlgCustomer*>(p);
      pickerTitle = picker->windowTitle();
      frmDocument* list = picker->Doc();
      clickTreeItem(list->treeGroup, QStringLiteral("所有"));
      const int row = gridRow(list->grdPage, QStringLiteral("姓名"), QStringLiteral("李四"));
      EXPECT_GE(row, list->grdPage->FixedRows()) << shownRows(list->grdPage).join(QLatin1Char('\n')).toStdString();
      if (row >= list->grdPage->FixedRows())
        doubleClickGridCell(list->grdPage, row, gridCol(list->grdPage, QStringLiteral("姓名")));
      return p->result();
    });
    QPushButton* button = nullptr;
    for (ControlItem* it : bill->CtrlItems()->Items())
      if (it->ControlType == CtrlCommandButton && it->FieldName == QLatin1String("EmpMan") && it->cmdButton &&
          it->cmdButton->text() == QLatin1String("..."))
        button = it->cmdButton;
    EXPECT_TRUE(button);
    if (button) click(button);
    if (ControlItem* field = bill->CtrlItems()->GetItem(QStringLiteral("EmpMan"))) picked = field->Text();
    modal.answer(QStringLiteral("单据已经改变，是否保存当前单据?"), vbNo);
    clickWindowToolButton(d, QStringLiteral("Exit"));
    return 0;
  });
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Add")));
  EXPECT_FALSE(messages().join(QLatin1Char('\n')).contains(QStringLiteral("没有定义")));
  EXPECT_EQ(pickerTitle, QStringLiteral("人事管理"));
  EXPECT_EQ(picked, QStringLiteral("李四"));
}

// The goods window's 增加仓库 acts on the goods item the list shows: with a group chosen that
// lists no goods, it refuses instead of adding the warehouse to the item chosen before.
TEST_F(TradingOfficeJourney, AWarehouseIsAddedOnlyToTheGoodsItemTheListShows) {
  ASSERT_TRUE(startAndLogin());
  execFile(dataFile(), {QStringLiteral("Insert Into Pub_CJGroup (ID, ParentID, OrderNo, Code, Name, RelKey, IsHide) "
                                       "Values (2, 1, 2, '02', '空组', '', 0)"),
                        QStringLiteral("Insert Into Pub_CJB (ID, GroupID, Code, Name, Unit, CostPrice, SalePrice) Values "
                                       "(9001, 1, 'LS01', '螺丝', '个', 2, 3)"),
                        warehouses()});
  ASSERT_TRUE(chooseMenu(mainWindow(), {QStringLiteral("操作"), QStringLiteral("商品管理")}));
  auto* goods = qobject_cast<frmGoods*>(topLevel(QStringLiteral("frmGoods")));
  ASSERT_TRUE(goods);
  ASSERT_TRUE(clickTreeItem(goods->treeGroup, QStringLiteral("所有")));
  const int row = gridRow(goods->grdPage, QStringLiteral("名称"), QStringLiteral("螺丝"));
  ASSERT_GE(row, goods->grdPage->FixedRows());
  clickGridCell(goods->grdPage, row, gridCol(goods->grdPage, QStringLiteral("名称")));
  ASSERT_TRUE(clickTab(goods->TabProp->tabBar(), goods->TabProp->tabText(0)));
  // Another group, which lists no goods.
  QTreeWidgetItem* empty = nullptr;
  for (QTreeWidgetItem* it : goods->treeGroup->findItems(QStringLiteral("空组"), Qt::MatchEndsWith | Qt::MatchRecursive))
    empty = it;
  if (!empty) expandTreeItem(goods->treeGroup, goods->treeGroup->topLevelItem(0)->text(0));
  for (QTreeWidgetItem* it : goods->treeGroup->findItems(QStringLiteral("空组"), Qt::MatchEndsWith | Qt::MatchRecursive))
    empty = it;
  ASSERT_TRUE(empty);
  ASSERT_TRUE(clickTreeItem(goods->treeGroup, empty->text(0)));
  EXPECT_EQ(goods->grdPage->Rows(), goods->grdPage->FixedRows());
  modal.answer(QStringLiteral("表格上方还未选择货品！"), vbOK);
  ASSERT_TRUE(clickToolButton(goods->tbrProp[1], QStringLiteral("AddKC")));
  EXPECT_EQ(fileValue("Select Count(*) From JXC_CKCJB").toInt(), 0);
}

// 操作 → 供应商管理 opens the vendors with their pages (the bill pages are the way to the purchase
// bills), and the vendor form's labels are as wide as their captions.
TEST_F(TradingOfficeJourney, TheVendorsOpenWithTheirPagesAndAReadableForm) {
  ASSERT_TRUE(startAndLogin());
  ASSERT_TRUE(chooseMenu(mainWindow(), {QStringLiteral("操作"), QStringLiteral("供应商管理")}));
  auto* vendors = qobject_cast<dlgCustomer*>(topLevel(QStringLiteral("dlgCustomer")));
  ASSERT_TRUE(vendors);
  EXPECT_TRUE(vendors->Doc()->TabPropEx->isVisible());
  QStringList cut;
  modal.answerDialog(QStringLiteral("dlgInputEx"), [&](QDialog* d) {
    for (QLabel* l : d->findChildren<QLabel*>())
      if (l->isVisible() && l->text().startsWith(QStringLiteral("供应商名称")) &&
          l->fontMetrics().horizontalAdvance(l->text()) > l->contentsRect().width())
        cut << l->text();
    return int(QDialog::Rejected);
  });
  ASSERT_TRUE(clickToolButton(vendors->Doc()->tbrTop[1], QStringLiteral("增加")));
  EXPECT_EQ(cut, QStringList{});
}

}  // namespace
