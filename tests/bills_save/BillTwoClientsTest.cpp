// Two clients on one data file (a second connection to the file, or a second session of the
// server) editing the same stored bill: the one who saves last, having read the bill before the
// other's save, is refused and nothing of his is written; the other's change stays, and stock
// and settled money stay equal to their recount.
#include "bills/clsFee.h"
#include "bills/mdlJxcRel.h"
#include "bills_save/OrderSaveFixture.h"
#include "platform/db/DataLink.h"

namespace {

class BillTwoClientsTest : public OrderSaveTest {
 protected:
  // A client of its own: its connection is the program's while it works, its window apart
  // from the fixture's.
  struct Client {
    std::shared_ptr<DataLink> link;
    std::unique_ptr<FakeOrderView> view;
    std::unique_ptr<mdlJxc::OrderModel> model;
  };

  // Client B works on his own connection, in a window of his own; the fixture's window (client
  // A's) is left as it was.
  void asOtherClient(const std::function<void()>& work) {
    Client b{file.secondLink(), nullptr, nullptr};
    ASSERT_TRUE(b.link);
    std::swap(b.view, view);
    std::swap(b.model, model);
    const std::shared_ptr<DataLink> mine = std::exchange(gSys.DB, b.link);
    work();
    gSys.DB = mine;
    std::swap(b.view, view);
    std::swap(b.model, model);
  }

  // Client B opens the stored bill, `edit` changes his window, and he saves.
  void otherClientSaves(qint32 kind, const QString& bill, const std::function<void(mdlJxc::OrderModel&)>& edit) {
    asOtherClient([&] {
      mdlJxc::OrderModel& m = openBill(kind, bill);
      edit(m);
      m.mbChanged = true;
      told.clear();
      EXPECT_TRUE(m.ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
    });
  }

  // A saves the bill he has open with a remark of his: it goes through.
  void expectSaved(mdlJxc::OrderModel& a) {
    a.mcOrder->Remark = QStringLiteral("A的备注");
    a.mbChanged = true;
    told.clear();
    EXPECT_TRUE(a.ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
  }

  static void setAmount(FlexGrid* g, int row, double amount) {
    g->SetTextMatrix(row, g->ColIndex(QStringLiteral("Amount")), QString::number(amount));
    mdlMtl::MtlOfRowData(g->RowData(row))->SetAmount(amount);
  }

  // A's save is refused as overtaken, and leaves his edits in his window.
  void expectRefused(mdlJxc::OrderModel& a, const QString& bill) {
    a.mbChanged = true;
    told.clear();
    EXPECT_FALSE(a.ProcSaveOrder(false));
    EXPECT_EQ(told, QStringList{mdlJxc::BillChangedText(bill)});
    EXPECT_TRUE(a.mbChanged);
  }

  QString header(const QString& bill, const QString& columns) {
    return rows("Select " + columns + " From JXC_IOCK Where Code = " + SqlStr(bill)).join(QLatin1Char('/'));
  }
};

// The receipt's line (B) against its remark (A), its remark (B) against a line (A): A is
// refused, B's change stays, stock follows B's bill.
TEST_P(BillTwoClientsTest, AnEditOfABillAnotherUserSavedMeanwhileIsRefused) {
  struct Case {
    const char* name;
    std::function<void(mdlJxc::OrderModel&)> byB;
    std::function<void(mdlJxc::OrderModel&)> byA;
    QString remark, amount, stock;
  };
  const Case cases[] = {
      {"B a quantity, A the remark",
       [](mdlJxc::OrderModel& m) { setAmount(m.View().grdPage(), 1, 4); },
       [](mdlJxc::OrderModel& m) { m.mcOrder->Remark = QStringLiteral("A的备注"); }, "", "4", "4"},
      {"B the remark, A a quantity",
       [](mdlJxc::OrderModel& m) { m.mcOrder->Remark = QStringLiteral("B的备注"); },
       [](mdlJxc::OrderModel& m) { setAmount(m.View().grdPage(), 1, 7); }, "B的备注", "10", "10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString bill = stockIn(QStringLiteral("W1"), QStringLiteral("G1"), 10);
    mdlJxc::OrderModel& a = openBill(31, bill);
    otherClientSaves(31, bill, c.byB);
    c.byA(a);
    expectRefused(a, bill);
    EXPECT_EQ(header(bill, "Remark"), c.remark);
    EXPECT_EQ(text("Select Amount From JXC_IOCKCJB Where BillCode = " + SqlStr(bill)), c.amount);
    EXPECT_EQ(stock("W1", "G1"), c.stock);
    EXPECT_EQ(stocktest::StockDrift(db()), QStringList());
    exec("Delete From JXC_IOCKCJB");
    exec("Delete From JXC_IOCK");
    exec("Delete From JXC_CKCJB");
  }
}

// A receipt's fee row changed by B (6 to 3) while A edits his copy of it: A is refused, the
// sale stays settled by B's 3, as the live fee rows give.
TEST_P(BillTwoClientsTest, AFeeRowAnotherUserChangedIsNotPutBack) {
  gParm.AllowZeroKC = 1;
  newBill(41, {}, QStringLiteral("W1"));
  addLine(QStringLiteral("G1"), 1, 10);
  ASSERT_TRUE(model->ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
  const QString sale = code();
  auto feeRow = [](mdlJxc::OrderModel& m, const QString& source, const QString& money) {
    FlexGrid* g = m.View().grdPage();
    if (g->Rows() < 2) g->SetRows(2);
    auto fee = std::make_shared<clsFee>();
    fee->RelBillCode = source;
    fee->RelOrderType = source.isEmpty() ? 0 : 41;
    fee->BCSFMoney = money.toDouble();
    g->SetTextMatrix(1, g->ColIndex(QStringLiteral("RelBillCode")), source);
    g->SetTextMatrix(1, g->ColIndex(QStringLiteral("BCSFMoney")), money);
    g->SetRowData(1, QVariant::fromValue(fee));
  };
  newBill(81);
  feeRow(*model, sale, QStringLiteral("6"));
  ASSERT_TRUE(model->ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
  const QString receipt = code();

  mdlJxc::OrderModel& a = openBill(81, receipt);
  otherClientSaves(81, receipt, [&](mdlJxc::OrderModel& m) { feeRow(m, sale, QStringLiteral("3")); });
  a.mcOrder->Remark = QStringLiteral("A的备注");
  expectRefused(a, receipt);
  EXPECT_EQ(text("Select BCSFMoney From JXC_SFDetail Where BillCode = " + SqlStr(receipt)), "3");
  EXPECT_EQ(text("Select TotalPrice From JXC_SFB Where Code = " + SqlStr(receipt)), "3");
  EXPECT_EQ(header(sale, "YSFMoney"), "3");
  EXPECT_EQ(num("Select Sum(BCSFMoney) From JXC_SFDetail Where RelBillCode = " + SqlStr(sale)), 3);
}

// What other bills keep on a bill (its settled money here) changing meanwhile refuses nothing:
// the edit goes through and leaves that figure as stored. A save after one's own save compares
// with what it wrote, and a bill read after B's save is saved normally.
TEST_P(BillTwoClientsTest, FiguresOtherBillsKeepAndOnesOwnSavesRefuseNothing) {
  const QString bill = stockIn(QStringLiteral("W1"), QStringLiteral("G1"), 10);
  mdlJxc::OrderModel& a = openBill(31, bill);
  {
    std::shared_ptr<DataLink> b = file.secondLink();
    ASSERT_TRUE(b);
    testdb::Exec(*b, "Update JXC_IOCK Set YSFMoney = 2, YTMoney = 1 Where Code = " + SqlStr(bill));
    testdb::Exec(*b, "Update JXC_IOCKCJB Set AmountExec = 3 Where BillCode = " + SqlStr(bill));
  }
  a.mcOrder->Remark = QStringLiteral("第一次");
  a.mbChanged = true;
  ASSERT_TRUE(a.ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(header(bill, "Remark, YSFMoney, YTMoney"), "第一次|2|1");
  setAmount(view->grdPage(), 1, 6);
  a.mbChanged = true;
  ASSERT_TRUE(a.ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(stock("W1", "G1"), "6");

  otherClientSaves(31, bill, [](mdlJxc::OrderModel& m) { m.mcOrder->Remark = QStringLiteral("B的备注"); });
  mdlJxc::OrderModel& again = openBill(31, bill);
  setAmount(view->grdPage(), 1, 5);
  again.mbChanged = true;
  ASSERT_TRUE(again.ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(header(bill, "Remark"), "B的备注");
  EXPECT_EQ(stock("W1", "G1"), "5");
  EXPECT_EQ(stocktest::StockDrift(db()), QStringList());
}

// Figures other bills write on a bill A has open: a processing bill's accepted and scrapped
// quantities (an acceptance bill against it), a plan's quantity put into processing (a processing
// bill made from it), an order line's delivery date (the receipt against it voided). They are no
// edit of the bill: A's save goes through and leaves them as the other bills wrote them.
TEST_P(BillTwoClientsTest, FiguresOtherBillsWriteOnProductionBillsAndOrdersRefuseNothing) {
  const mdlJxc::RelNotify quiet;
  {
    SCOPED_TRACE("a processing bill after an acceptance");
    newBill(4702);
    addLine(QStringLiteral("G1"), 2);
    ASSERT_TRUE(model->ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
    const QString bill = code();
    mdlJxc::OrderModel& a = openBill(4702, bill);
    asOtherClient([&] {
      exec("Insert Into SC_YSD (ID, OrderType, Code, RelBillCode, FlagE) Values (1, 4704, 'YS1', " + SqlStr(bill) + ", 0)");
      exec("Insert Into SC_YSDetail (ID, BillCode, CLCode, YSAmount, FPAmount, RelBillCode, RelOrderType, EditFlag) "
           "Values (1, 'YS1', 'P1', 5, 1, " + SqlStr(bill) + ", 4702, 0)");
      EXPECT_TRUE(mdlJxc::UpdateRelOrderExec(gSys.DB.get(), bill, 4704, 4702, nullptr, quiet));
    });
    ASSERT_EQ(rows("Select SYAmount, FPAmount From SC_JGD Where Code = " + SqlStr(bill)), QStringList{"5|1"});
    expectSaved(a);
    EXPECT_EQ(rows("Select Remark, SYAmount, FPAmount From SC_JGD Where Code = " + SqlStr(bill)), QStringList{"A的备注|5|1"});
  }
  {
    SCOPED_TRACE("a plan after a processing bill");
    newBill(4701);
    addLine(QStringLiteral("P1"), 9);
    ASSERT_TRUE(model->ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
    const QString plan = code();
    mdlJxc::OrderModel& a = openBill(4701, plan);
    asOtherClient([&] {
      exec("Insert Into SC_JGD (ID, OrderType, Code, RelBillCode, JGAmount, FlagE) Values (90, 4702, 'JG9', " +
           SqlStr(plan) + ", 7, 0)");
      clsOrder made;
      made.SetOrderType(4702);
      made.Code = QStringLiteral("JG9");
      made.RelBillCode = plan;
      EXPECT_TRUE(mdlJxc::UpdateRelOrderExec(gSys.DB.get(), plan, 4702, 4701, &made, quiet));
    });
    ASSERT_EQ(text("Select YXDAmount From SC_JHD Where Code = " + SqlStr(plan)), "7");
    // A plan keeps no lines: the one line the save asks for is typed again.
    addLine(QStringLiteral("P1"), 9);
    expectSaved(a);
    EXPECT_EQ(rows("Select Remark, YXDAmount From SC_JHD Where Code = " + SqlStr(plan)), QStringList{"A的备注|7"});
  }
  {
    SCOPED_TRACE("an order after its receipt is voided");
    newBill(1);
    addLine(QStringLiteral("G1"), 10);
    ASSERT_TRUE(model->ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
    const QString order = code();
    newBill(31, QStringLiteral("W1"));
    clsMtlPtr line = addLine(QStringLiteral("G1"), 4);
    line->RelBillCode = order;
    line->RelOrderType = 1;
    ASSERT_TRUE(model->ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
    const QString receipt = code();
    const QString sjjh = "Select SJJHDate From JXC_OrderCJB Where BillCode = " + SqlStr(order);
    ASSERT_FALSE(text(sjjh).isEmpty());
    mdlJxc::OrderModel& a = openBill(1, order);
    asOtherClient([&] {
      mdlJxc::OrderModel& b = openBill(31, receipt);
      modal.answer(QStringLiteral("单据作废后将无法恢复，确实要作废单据【编号=") + receipt + QStringLiteral("】的单据吗？"), vbYes);
      b.ProcVoidOrder();
    });
    ASSERT_EQ(text(sjjh), QString());
    expectSaved(a);
    EXPECT_EQ(text("Select Remark From JXC_Order Where Code = " + SqlStr(order)), "A的备注");
    EXPECT_EQ(text(sjjh), QString());
  }
}

// Accepted and scrapped quantities an acceptance writes on a processing bill's component lines
// while A has the bill open stay with their goods through A's save, as the acceptance keeps
// them per goods item of the bill: a line of other goods A adds takes none, although on a data
// file it draws the ID of the line A removed when those were the table's last; a line written
// under a new ID (A added one above it), a line removed and entered again and a line given
// another goods item take the figures of the goods they hold. Two lines of one goods item each
// hold that item's figures, as the acceptance writes them, not their sum.
TEST_P(BillTwoClientsTest, FiguresOtherBillsKeepOnLinesStayWithTheirOwnLine) {
  exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice) Values (4, 'G3', '垫片', '个', 0, 0)"));
  struct Case {
    const char* name;
    std::function<void(FlexGrid*)> byA;
    QStringList lines;  // CLCode|SYAmount|FPAmount in line order
  };
  const Case cases[] = {
      {"G2 removed, G3 added below",
       [this](FlexGrid* g) {
         g->RemoveItem(2);
         addLine(QStringLiteral("G3"), 1);
       },
       {"G1|2|0", "G3|0|0"}},
      {"G3 added above G1",
       [](FlexGrid* g) {
         g->AddItem(QString(), 1);
         mdlMtl::UpdateMtlToGrid(g, stocktest::Line(QStringLiteral("G3"), 1, 1), 1, true);
       },
       {"G3|0|0", "G1|2|0", "G2|4|1"}},
      {"G2 removed and entered again",
       [this](FlexGrid* g) {
         g->RemoveItem(2);
         addLine(QStringLiteral("G2"), 3);
       },
       {"G1|2|0", "G2|4|1"}},
      {"G1's line replaced by G3, G2's by G2 through the goods picker",
       [this](FlexGrid* g) {
         for (const auto& [row, goods] : {std::pair{1, "G3"}, std::pair{2, "G2"}}) {
           g->SetRow(row);
           model->ReplaceMtl(*stocktest::Line(QString::fromLatin1(goods), 1, 1));
         }
       },
       {"G3|0|0", "G2|4|1"}},
      {"G1's and G2's lines given each other's goods",
       [](FlexGrid* g) {
         for (const auto& [row, goods] : {std::pair{1, "G2"}, std::pair{2, "G1"}}) {
           clsMtlPtr line = mdlMtl::MtlOfRowData(g->RowData(row));
           line->Code = QString::fromLatin1(goods);
           g->SetTextMatrix(row, g->ColIndex(QStringLiteral("Code")), line->Code);
         }
       },
       {"G2|4|1", "G1|2|0"}},
      {"G2 entered on a second line",
       [this](FlexGrid*) { addLine(QStringLiteral("G2"), 1); },
       {"G1|2|0", "G2|4|1", "G2|4|1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    newBill(4702);
    addLine(QStringLiteral("G1"), 2);
    addLine(QStringLiteral("G2"), 3);
    ASSERT_TRUE(model->ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
    const QString bill = code();
    mdlJxc::OrderModel& a = openBill(4702, bill);
    asOtherClient([&] {
      exec("Update SC_JGDetail Set SYAmount = 2, FPAmount = 0 Where CLCode = 'G1' And BillCode = " + SqlStr(bill));
      exec("Update SC_JGDetail Set SYAmount = 4, FPAmount = 1 Where CLCode = 'G2' And BillCode = " + SqlStr(bill));
    });
    c.byA(view->grdPage());
    a.mbChanged = true;
    told.clear();
    ASSERT_TRUE(a.ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(told, QStringList{QStringLiteral("保存或修改单据成功！")});
    EXPECT_EQ(rows("Select CLCode, SYAmount, FPAmount From SC_JGDetail Where BillCode = " + SqlStr(bill) + " Order By OrderNo"),
              c.lines);
    exec("Delete From SC_JGDetail");
    exec("Delete From SC_JGD");
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, BillTwoClientsTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
