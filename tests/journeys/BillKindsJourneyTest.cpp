// The further bill kinds of the partners' pages, as an office uses them: a retail sale on a
// customer's page, a member's consumption bill and card payment on the member's pages, a
// production order that makes its requisition stock-out, and a purchase request submitted to
// its approval flow from the vendor's page. Each checks what the clerk reads: the window's
// caption, the partner named in the header, the bill code, the amounts and the source's state.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QTableView>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <functional>

#include "billwindow/dlgOrder.h"
#include "dialogs/dlgInput.h"
#include "fields/ControlItem.h"
#include "fields/ControlItems.h"
#include "input/dlgInputEx.h"
#include <QScreen>

#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/ui/FlexGrid.h"
#include "records/dlgCustomer.h"
#include "records/frmDocument.h"

using namespace journey;

namespace {

const QString kCustomer =
    QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name) Values (1, 1, 'KH0001', '星光商贸')");

// Two warehouses, and 50 screws received into the first.
QStringList warehousesWithScrews() {
  return {
      QStringLiteral("Insert Into JXC_CK (ID, OrderNo, Code, Name) Values (1, 1, '01', '一号仓'), "
                     "(2, 2, '02', '二号仓')"),
      QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, OrderCaption, InOutType, InCK, FlagE, CheckFlag, "
                     "BillDate) Values (1, 'CGSH0001', 31, '采购收货单', 1, '一号仓', 0, 0, '2024-05-01 00:00:00')"),
      QStringLiteral(
          "Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Unit, Amount, IOType, CKName, OrderNo, "
          "Price, SumP, EditFlag) Values (1, 'CGSH0001', 'LS01', '螺丝', '个', 50, 1, '一号仓', 1, 2, 100, 0)"),
      QStringLiteral("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount) Values (1, '一号仓', 'LS01', 50)")};
}

class BillKindsJourney : public JourneyTest {
 protected:
  // Logged in, with the partner (its statement), the goods and the stock in place.
  bool startWithPartnerAndStock(const QString& partner) {
    if (!startAndLogin()) return false;
    QStringList setup{partner, screwAndNutGoods()};
    setup << warehousesWithScrews();
    execFile(dataFile(), setup);
    return true;
  }

  // What the clerk read in a bill window before confirming it.
  struct BillSeen {
    QString caption, code, total;
    QMap<QString, QString> fields;  // header fields by field name
  };

  static QString fieldText(dlgOrder* bill, const char* name) {
    ControlItem* it = bill->CtrlItems() ? bill->CtrlItems()->GetItem(QLatin1String(name)) : nullptr;
    return it ? it->Text() : QString();
  }

  static QStringList tabsOf(frmDocument* w) {
    QStringList tabs;
    for (int i = 0; i < w->TabPropEx->count(); ++i) tabs << w->TabPropEx->tabText(i);
    return tabs;
  }

  // The bill window the page's 增加 opens: the warehouse picked from its list (when the kind has
  // the field), one goods line typed, the header read, and the bill saved with 确定.
  BillSeen addBillFromPage(frmDocument* w, const char* warehouseField, const QString& warehouse,
                           std::initializer_list<std::pair<const char*, const char*>> line,
                           std::initializer_list<const char*> readFields) {
    BillSeen seen;
    modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
      dlgOrder* bill = billWindow(d);
      if (!bill) return 0;
      if (auto* name = find<QLabel>(d, QStringLiteral("lblOrderName"))) seen.caption = name->text();
      if (warehouseField) {
        ControlItem* ck = bill->CtrlItems()->GetItem(QLatin1String(warehouseField));
        EXPECT_TRUE(ck && ck->cmbBox) << warehouseField;
        // The list fills when the field is entered, as a click enters it.
        if (ck && ck->cmbBox) {
          click(ck->cmbBox);
          EXPECT_TRUE(pickComboItem(ck->cmbBox, warehouse));
        }
      }
      FlexGrid* grid = bill->grdPage();
      if (!insertFirstLine(grid)) return 0;
      typeCells(grid, grid->FixedRows(), line);
      for (const char* f : readFields) seen.fields.insert(QLatin1String(f), fieldText(bill, f));
      seen.code = fieldText(bill, "Code");
      seen.total = fieldText(bill, "TotalPrice");
      clickWindowToolButton(d, QStringLiteral("OK"));
      return d->result();
    });
    modal.answer(QStringLiteral("已经成功保存到数据库中!"), vbOK);
    EXPECT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Add")));
    return seen;
  }

  // The stock rows as "warehouse|goods|amount".
  QStringList stock() {
    return fileRows(dataFile(), QStringLiteral("Select CKName, CLCode, Amount From JXC_CKCJB Order By ID"));
  }
};

TEST_F(BillKindsJourney, ARetailSaleOnTheCustomersPageLowersTheStockAndListsWithTheSales) {
  ASSERT_TRUE(startWithPartnerAndStock(kCustomer));
  frmDocument* w = customerBillPage(mainWindow(), QStringLiteral("星光商贸"), QStringLiteral("零售单"));
  ASSERT_TRUE(w);
  const QStringList tabs = tabsOf(w);
  for (const char* kind : {"销售报价单", "零售单", "代销单", "销售单", "生产订单"})
    EXPECT_TRUE(tabs.contains(QString::fromUtf8(kind))) << kind;

  const BillSeen sale =
      addBillFromPage(w, "OutCK", QStringLiteral("一号仓"),
                      {{"商品编码", "LS01"}, {"数量", "3"}, {"原价", "4"}, {"折扣", "1"}}, {"Customer", "OutCK"});
  EXPECT_EQ(sale.caption, QStringLiteral("零售单"));
  EXPECT_EQ(sale.fields.value(QStringLiteral("Customer")), QStringLiteral("星光商贸"));
  EXPECT_EQ(sale.fields.value(QStringLiteral("OutCK")), QStringLiteral("一号仓"));
  EXPECT_TRUE(sale.code.startsWith(QStringLiteral("LSD"))) << sale.code.toStdString();
  EXPECT_EQ(sale.total, QStringLiteral("12"));
  EXPECT_EQ(gridColumn(w->grdProp, QStringLiteral("单据编号")), QStringList{sale.code});
  EXPECT_EQ(gridColumn(w->grdProp, QStringLiteral("金额")), QStringList{QStringLiteral("12")});
  EXPECT_EQ(stock(), QStringList{QStringLiteral("一号仓|LS01|47")}) << stock().join(';').toStdString();

  // The sales page lists the customer's sales, deliveries and retail bills together.
  ASSERT_TRUE(clickTab(w->TabPropEx, QStringLiteral("销售单")));
  EXPECT_EQ(gridColumn(w->grdProp, QStringLiteral("单据编号")), QStringList{sale.code});
  EXPECT_EQ(gridColumn(w->grdProp, QStringLiteral("单据名称")), QStringList{QStringLiteral("零售单")});
  EXPECT_EQ(errorLog(), QString());
}

// The member's consumption bill names the member by card number and name; the card payment
// entered next brings the member's balance and consumption up to date in the members' list.
// The member's discount is not taken: the trading program does not run as the members' module.
TEST_F(BillKindsJourney, AMembersConsumptionBillAndCardPaymentOnTheMembersPages) {
  ASSERT_TRUE(startWithPartnerAndStock(
      QStringLiteral("Insert Into Member (ID, GroupID, Code, Name, YHAgio) Values (1, 1, 'HY0001', '张三', 0.9)")));
  QWidget* pane = findByName(mainWindow(), QStringLiteral("paneDoc"));
  QAbstractButton* line = pane ? buttonByText(pane, QStringLiteral("会员管理")) : nullptr;
  ASSERT_TRUE(line);
  click(line);
  auto* members = qobject_cast<dlgCustomer*>(topLevel(QStringLiteral("dlgCustomer")));
  ASSERT_TRUE(members);
  frmDocument* w = members->Doc();
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  const int row = gridRow(w->grdPage, QStringLiteral("会员姓名"), QStringLiteral("张三"));
  ASSERT_GE(row, 0);
  clickGridCell(w->grdPage, row, gridCol(w->grdPage, QStringLiteral("会员姓名")));
  EXPECT_EQ(tabsOf(w), (QStringList{QStringLiteral("基本信息"), QStringLiteral("会员消费单"),
                                    QStringLiteral("缴费记录"), QStringLiteral("备注")}));

  ASSERT_TRUE(clickTab(w->TabPropEx, QStringLiteral("会员消费单")));
  const BillSeen bill = addBillFromPage(w, "OutCK", QStringLiteral("一号仓"),
                                        {{"商品编码", "LS01"}, {"数量", "2"}, {"原价", "10"}, {"折扣", "1"}},
                                        {"CustomerCode", "Customer", "Agio"});
  EXPECT_EQ(bill.caption, QStringLiteral("会员消费单"));
  EXPECT_EQ(bill.fields.value(QStringLiteral("CustomerCode")), QStringLiteral("HY0001"));
  EXPECT_EQ(bill.fields.value(QStringLiteral("Customer")), QStringLiteral("张三"));
  EXPECT_TRUE(bill.code.startsWith(QStringLiteral("HYXF"))) << bill.code.toStdString();
  EXPECT_EQ(bill.total, QStringLiteral("20"));
  EXPECT_EQ(gridColumn(w->grdProp, QStringLiteral("单据编号")), QStringList{bill.code});
  EXPECT_EQ(stock(), QStringList{QStringLiteral("一号仓|LS01|48")}) << stock().join(';').toStdString();

  ASSERT_TRUE(clickTab(w->TabPropEx, QStringLiteral("缴费记录")));
  modal.answerDialog(QStringLiteral("dlgInputEx"), [](QDialog* d) {
    auto* dlg = static_cast<dlgInputEx*>(d);
    typeInto(dlg->mCtrlItems->GetItem(QStringLiteral("JFValue"))->txtBox, QStringLiteral("500"));
    typeInto(dlg->mCtrlItems->GetItem(QStringLiteral("JF"))->txtBox, QStringLiteral("50"));
    clickToolButton(dlg->tbrTop, QStringLiteral("OK"));
    return d->result();
  });
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Add")));
  EXPECT_EQ(gridColumn(w->grdProp, QStringLiteral("缴费金额")), QStringList{QStringLiteral("500")});
  // The members' list shows the balance the payment brought.
  EXPECT_EQ(gridColumn(w->grdPage, QStringLiteral("累计金额")), QStringList{QStringLiteral("500")});
  EXPECT_EQ(fileRows(dataFile(), QStringLiteral("Select TotalJE, TotalXF, TotalJF From Member Where ID=1")),
            QStringList{QStringLiteral("500|20|50")});
  EXPECT_EQ(errorLog(), QString());
}

// A customer's production order, saved and reopened, makes its requisition stock-out with
// 操作 ▸ 生成领料出库单: the requisition opens naming the order and its warehouse, is completed
// with the department and saved, and the materials leave the warehouse.
TEST_F(BillKindsJourney, AProductionOrderMakesItsRequisitionStockOut) {
  ASSERT_TRUE(startWithPartnerAndStock(kCustomer));
  frmDocument* w = customerBillPage(mainWindow(), QStringLiteral("星光商贸"), QStringLiteral("生产订单"));
  ASSERT_TRUE(w);
  const BillSeen order =
      addBillFromPage(w, "InCK", QStringLiteral("一号仓"),
                      {{"商品编码", "LS01"}, {"数量", "5"}, {"原价", "2"}, {"折扣", "1"}}, {"Customer"});
  EXPECT_EQ(order.caption, QStringLiteral("生产订单"));
  EXPECT_EQ(order.fields.value(QStringLiteral("Customer")), QStringLiteral("星光商贸"));
  ASSERT_TRUE(order.code.startsWith(QStringLiteral("SCDD"))) << order.code.toStdString();
  EXPECT_EQ(gridColumn(w->grdProp, QStringLiteral("单据编号")), QStringList{order.code});

  QString caption, warehouse, source, code;
  QStringList names, amounts;
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    auto* source_bill = qobject_cast<dlgOrder*>(d);
    if (!source_bill) return 0;
    modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* r) {
      dlgOrder* req = billWindow(r);
      if (!req) return 0;
      caption = req->windowTitle();
      warehouse = fieldText(req, "OutCK");
      source = fieldText(req, "OldCode");
      names = gridColumn(req->grdPage(), QStringLiteral("商品名称"));
      amounts = gridColumn(req->grdPage(), QStringLiteral("数量"));
      typeInto(headerField(req, "OutDepartMent"), QStringLiteral("生产部"));
      modal.answer(QStringLiteral("保存或修改单据成功！"), vbOK);
      clickWindowToolButton(r, QStringLiteral("Save"));
      code = fieldText(req, "Code");
      clickWindowToolButton(r, QStringLiteral("Exit"));
      return 0;
    });
    modal.answer(QStringLiteral("已经成功生成领料单，还有领料仓，领料部门，领料人等信息还未完善，请继续完善"), vbOK);
    EXPECT_TRUE(chooseFromButtonMenu(source_bill->tbrTop[0], QStringLiteral("Oper"), QStringLiteral("生成领料出库单")));
    if (source_bill->isVisible()) clickWindowToolButton(source_bill, QStringLiteral("Exit"));
    return 0;
  });
  clickGridCell(w->grdProp, gridRow(w->grdProp, QStringLiteral("单据编号"), order.code),
                gridCol(w->grdProp, QStringLiteral("单据编号")));
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Edit")));

  EXPECT_EQ(caption, QStringLiteral("领料出库单"));
  EXPECT_EQ(warehouse, QStringLiteral("一号仓"));
  EXPECT_EQ(source, order.code);
  EXPECT_EQ(names, QStringList{QStringLiteral("螺丝")});
  EXPECT_EQ(amounts, QStringList{QStringLiteral("5")});
  ASSERT_TRUE(code.startsWith(QStringLiteral("LLCK"))) << code.toStdString();
  EXPECT_EQ(
      fileRows(dataFile(), QStringLiteral("Select OrderCaption, OutDepartMent, OldCode From JXC_IOCK Where Code='") +
                               code + QStringLiteral("'")),
      QStringList{QStringLiteral("领料出库单|生产部|") + order.code});
  EXPECT_EQ(stock(), QStringList{QStringLiteral("一号仓|LS01|45")}) << stock().join(';').toStdString();
  EXPECT_EQ(errorLog(), QString());
}

// A purchase request entered on the vendor's page, saved, reopened and submitted: the flow is
// chosen from the flows of purchase requests, the window closes, and the reopened request shows
// the step taken in its review grid.
TEST_F(BillKindsJourney, APurchaseRequestIsSubmittedToItsApprovalFlow) {
  ASSERT_TRUE(startAndLogin());
  execFile(dataFile(),
           {QStringLiteral("Insert Into Pub_Vender (ID, GroupID, Code, Name) Values (1, 1, 'GYS0001', '华南五金')"),
            screwAndNutGoods()});
  frmDocument* w = openVendorPage(mainWindow(), QStringLiteral("华南五金"), QStringLiteral("采购申请单"));
  ASSERT_TRUE(w);
  const QStringList tabs = tabsOf(w);
  for (const char* kind : {"采购计划单", "物资需求单", "采购申请单"})
    EXPECT_TRUE(tabs.contains(QString::fromUtf8(kind))) << kind;

  QString caption, vender, code;
  QStringList flows;
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    dlgOrder* bill = billWindow(d);
    if (!bill) return 0;
    caption = bill->windowTitle();
    vender = fieldText(bill, "Vender");
    FlexGrid* grid = bill->grdPage();
    if (!insertFirstLine(grid)) return 0;
    typeCells(grid, grid->FixedRows(), {{"商品编码", "LM01"}, {"数量", "100"}, {"原价", "1"}, {"折扣", "1"}});
    code = fieldText(bill, "Code");
    clickWindowToolButton(d, QStringLiteral("OK"));
    return d->result();
  });
  modal.answer(QStringLiteral("已经成功保存到数据库中!"), vbOK);
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Add")));
  EXPECT_EQ(caption, QStringLiteral("采购申请单"));
  EXPECT_EQ(vender, QStringLiteral("华南五金"));
  ASSERT_TRUE(code.startsWith(QStringLiteral("CGSQ"))) << code.toStdString();
  EXPECT_EQ(gridColumn(w->grdProp, QStringLiteral("单据编号")), QStringList{code});

  // Reopened and submitted with 提交: the flow chosen from those of purchase requests.
  const auto reopen = [&](const std::function<void(dlgOrder*)>& work) {
    modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
      if (dlgOrder* bill = billWindow(d)) work(bill);
      if (d->isVisible()) clickWindowToolButton(d, QStringLiteral("Exit"));
      return 0;
    });
    clickGridCell(w->grdProp, gridRow(w->grdProp, QStringLiteral("单据编号"), code),
                  gridCol(w->grdProp, QStringLiteral("单据编号")));
    EXPECT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Edit")));
  };
  bool closed = false;
  reopen([&](dlgOrder* bill) {
    modal.answerDialog(QStringLiteral("dlgInput"), [&flows](QDialog* f) {
      auto* choice = static_cast<dlgInput*>(f);
      for (int i = 0; i < choice->cmbEdit->count(); ++i) flows << choice->cmbEdit->itemText(i);
      pickComboItem(choice->cmbEdit, QStringLiteral("采购申请审批"));
      click(choice->cmdOK);
      return f->result();
    });
    // The toolbar ends with 审核 beyond the window's width: the user widens the window first.
    bill->resize(bill->screen()->availableGeometry().width() - 20, bill->height());
    settle();
    clickWindowToolButton(bill, QStringLiteral("Auth"));
    closed = !bill->isVisible();
  });
  EXPECT_EQ(flows, QStringList{QStringLiteral("采购申请审批")});
  // The submitted request's window has closed itself.
  EXPECT_TRUE(closed);

  // Reopened: the review grid lists the submission under the request's code.
  QStringList steps;
  reopen([&](dlgOrder* bill) { steps = shownRows(bill->grdDetail()); });
  ASSERT_EQ(steps.size(), 1) << steps.join('/').toStdString();
  EXPECT_TRUE(steps[0].startsWith(code + QStringLiteral("|Admin|"))) << steps[0].toStdString();
  EXPECT_EQ(errorLog(), QString());
}

}  // namespace

namespace {

// A purchase plan on the vendor's page: the date a line's goods are needed typed into its
// 需求日期 cell, key by key, into the date editor that a click and F2 open over the cell; the
// saved plan, opened again, reads the date typed.
TEST_F(BillKindsJourney, APurchasePlansNeedDateIsTypedIntoItsLine) {
  ASSERT_TRUE(startAndLogin());
  execFile(dataFile(),
           {QStringLiteral("Insert Into Pub_Vender (ID, GroupID, Code, Name) Values (1, 1, 'GYS0001', '华南五金')"),
            screwAndNutGoods()});
  frmDocument* w = openVendorPage(mainWindow(), QStringLiteral("华南五金"), QStringLiteral("采购计划单"));
  ASSERT_TRUE(w);
  bool editorShown = false, reopened = false, totalsUnderTheirColumns = false;
  QString typed, afterEscape, code;
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    dlgOrder* bill = billWindow(d);
    if (!bill) return 0;
    FlexGrid* grid = bill->grdPage();
    if (!insertFirstLine(grid)) return 0;
    const int row = grid->FixedRows();
    typeCells(grid, row, {{"商品编码", "LS01"}, {"数量", "20"}, {"原价", "2"}});
    const int col = gridCol(grid, QStringLiteral("需求日期"));
    EXPECT_GT(col, 0) << "no column 需求日期";
    if (col <= 0) return 0;
    clickGridCell(grid, row, col);
    pressKey(focused(grid), Qt::Key_F2);
    auto* editor = d->findChild<QDateTimeEdit*>(QStringLiteral("dtPick"));
    // The editor lies over the cell, as the grid shows it.
    const auto overTheCell = [&] {
      if (!editor || !editor->isVisible() || grid->IsEditing()) return false;
      QTableView* view = grid->View();
      const QModelIndex under =
          view->indexAt(view->viewport()->mapFrom(editor->parentWidget(), editor->geometry().center()));
      return under.row() == row && under.column() == col;
    };
    editorShown = overTheCell();
    typeAtFocus(QStringLiteral("2031-03-15"));
    pressAtFocus(Qt::Key_Return);
    typed = grid->TextMatrix(row, col);
    // The lines scrolled sideways to the date: the totals row still shows the quantity's total
    // under the quantity column.
    const int amountCol = gridCol(grid, QStringLiteral("数量"));
    FlexGrid* sum = bill->grdSum();
    const auto shownX = [](FlexGrid* g, int r, int c) {
      QTableView* v = g->View();
      return v->viewport()->mapToGlobal(v->visualRect(v->model()->index(r, c)).topLeft()).x();
    };
    totalsUnderTheirColumns = sum && amountCol > 0 && sum->Rows() > 0 &&
                              shownX(sum, sum->Rows() - 1, amountCol) == shownX(grid, row, amountCol);
    // A click on the cell, now the current one, opens the editor too; Esc leaves the date.
    clickGridCell(grid, row, col);
    reopened = overTheCell();
    pressAtFocus(Qt::Key_Escape);
    afterEscape = grid->TextMatrix(row, col);
    code = fieldText(bill, "Code");
    clickWindowToolButton(d, QStringLiteral("OK"));
    return d->result();
  });
  modal.answer(QStringLiteral("已经成功保存到数据库中!"), vbOK);
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Add")));
  EXPECT_TRUE(editorShown) << "no date editor over 需求日期";
  EXPECT_EQ(typed, QStringLiteral("2031-03-15"));
  EXPECT_TRUE(reopened) << "a click on the date cell opens no date editor";
  EXPECT_TRUE(totalsUnderTheirColumns);
  EXPECT_EQ(afterEscape, QStringLiteral("2031-03-15"));
  ASSERT_FALSE(code.isEmpty());
  EXPECT_EQ(fileValue(QStringLiteral("Select Substr(XQDate || '', 1, 10) From JXC_OrderCJB Where BillCode='%1'").arg(code))
                .toString(),
            QStringLiteral("2031-03-15"));

  // Opened again from the page, the saved plan's line reads the date.
  QString reread;
  modal.answerDialog(QStringLiteral("dlgOrder"), [&](QDialog* d) {
    if (dlgOrder* bill = billWindow(d)) reread = gridColumn(bill->grdPage(), QStringLiteral("需求日期")).value(0);
    clickWindowToolButton(d, QStringLiteral("Exit"));
    return 0;
  });
  clickGridCell(w->grdProp, gridRow(w->grdProp, QStringLiteral("单据编号"), code),
                gridCol(w->grdProp, QStringLiteral("单据编号")));
  ASSERT_TRUE(clickToolButton(w->tbrPropEx, QStringLiteral("Edit")));
  EXPECT_EQ(reread, QStringLiteral("2031-03-15"));
  EXPECT_EQ(errorLog(), QString());
}

}  // namespace
