// Deleting and voiding a bill in the bill model: the refusals, the stock and source bills
// recounted, and a failure rolling the operation back with the window unchanged.
#include "bills_save/OrderSaveFixture.h"
#include "support/TestRights.h"

namespace {

class OrderEndTest : public OrderSaveTest {
 protected:
  // 10 of G1 into W1, then a sale of 3 out of W1, shown in the model; the sale's code.
  QString saleShown() {
    stockIn(QStringLiteral("W1"), QStringLiteral("G1"), 10);
    newBill(41, {}, QStringLiteral("W1"));
    addLine(QStringLiteral("G1"), 3);
    EXPECT_TRUE(model->ProcSaveOrder(false));
    const QString sale = code();
    openBill(41, sale);
    told.clear();
    return sale;
  }
  // A saved return of 2 of G1 into W1 made from the sale; the sale's executed quantities must
  // count it. Its code.
  QString returnOf(const QString& sale, const QStringList& before) {
    newBill(42, QStringLiteral("W1"));
    const clsMtlPtr line = addLine(QStringLiteral("G1"), 2);
    line->RelBillCode = sale;
    line->RelOrderType = 41;
    EXPECT_TRUE(model->ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
    EXPECT_NE(sourceState(sale), before) << "the return counts against the sale";
    return code();
  }
  QStringList sourceState(const QString& sale) {
    return rows("Select AmountExec From JXC_IOCKCJB Where BillCode = " + SqlStr(sale));
  }
  QString deleteQuestion(const QString& bill) { return QStringLiteral("确实要删除单据【编号=") + bill + QStringLiteral("】的单据吗？"); }
  QString voidQuestion(const QString& bill) {
    return QStringLiteral("单据作废后将无法恢复，确实要作废单据【编号=") + bill + QStringLiteral("】的单据吗？");
  }
};

TEST_P(OrderEndTest, DeleteRemovesTheBillAndGivesTheStockBack) {
  const QString sale = saleShown();
  ASSERT_EQ(stock("W1", "G1"), "7");
  modal.answer(deleteQuestion(sale), vbYes);
  model->mbChanged = true;
  model->ProcOrder(4, true);
  EXPECT_EQ(count("Select Count(*) From JXC_IOCK Where Code = " + SqlStr(sale)), 0);
  EXPECT_EQ(count("Select Count(*) From JXC_IOCKCJB Where BillCode = " + SqlStr(sale)), 0);
  EXPECT_EQ(stock("W1", "G1"), "10");
  EXPECT_FALSE(model->mbChanged);
  EXPECT_EQ(view->grdPage()->Rows(), view->grdPage()->FixedRows());
  EXPECT_TRUE(stocktest::StockDrift(db()).isEmpty());
}

TEST_P(OrderEndTest, VoidMarksTheBillAndGivesTheStockBack) {
  const QString sale = saleShown();
  // An audited bill may be voided.
  exec("Update JXC_IOCK Set CheckFlag = 1 Where Code = " + SqlStr(sale));
  modal.answer(voidQuestion(sale), vbYes);
  model->mbChanged = true;
  model->ProcOrder(9, true);
  EXPECT_EQ(text("Select FlagE From JXC_IOCK Where Code = " + SqlStr(sale)), "-1");
  EXPECT_EQ(rows("Select Distinct EditFlag From JXC_IOCKCJB Where BillCode = " + SqlStr(sale)), QStringList{"-1"});
  EXPECT_EQ(stock("W1", "G1"), "10");
  EXPECT_EQ(model->mcOrder->FlagE, -1);
  EXPECT_FALSE(model->mbChanged);
  EXPECT_EQ(view->Label(mdlJxc::OrderLabel::Flag).caption, "作废");
  EXPECT_EQ(view->Label(mdlJxc::OrderLabel::Flag).color, mdlJxc::kOrderRed);
  EXPECT_TRUE(stocktest::StockDrift(db()).isEmpty());
}

// A refused delete or void writes nothing and leaves the window's bill as it was.
TEST_P(OrderEndTest, RefusedDeleteAndVoidChangeNothing) {
  struct Case {
    const char* name;
    qint32 oper;
    std::function<void(const QString& sale)> arrange;
    QString told;  // what the user reads first; empty: only the rights denial
  };
  const std::vector<Case> cases = {
      {"delete audited", 4, [this](const QString& s) { exec("Update JXC_IOCK Set CheckFlag = 1 Where Code = " + SqlStr(s)); },
       QStringLiteral("该单据已被审核，无法修改或删除，请先反审！\r")},
      {"delete executed", 4, [this](const QString& s) { exec("Update JXC_IOCK Set FlagE = 1 Where Code = " + SqlStr(s)); },
       QStringLiteral("该单据已经执行，无法修改或删除，请先反执行！\r")},
      {"delete referenced", 4,
       [this](const QString& s) {
         exec("Insert Into JXC_SFB (ID, Code, OrderType, TotalPrice, FlagE) Values (90, 'SK1', 81, 1, 0)");
         exec("Insert Into JXC_SFDetail (ID, BillCode, RelBillCode, RelOrderType, BCSFMoney) Values (90, 'SK1', " + SqlStr(s) +
              ", 41, 1)");
       },
       QStringLiteral("该单据已被引用，无法修改或删除！\r")},
      {"void referenced", 9,
       [this](const QString& s) {
         exec("Insert Into JXC_SFB (ID, Code, OrderType, TotalPrice, FlagE) Values (90, 'SK1', 81, 1, 0)");
         exec("Insert Into JXC_SFDetail (ID, BillCode, RelBillCode, RelOrderType, BCSFMoney) Values (90, 'SK1', " + SqlStr(s) +
              ", 41, 1)");
       },
       QStringLiteral("该单据已被引用，无法作废！\r")},
      {"delete without the right", 4, [](const QString&) { RefuseOper(1084, 4); }, {}},
      {"void without the delete right", 9, [](const QString&) { RefuseOper(1084, 4); }, {}},
      {"delete answered No", 4, [this](const QString& s) { modal.answer(deleteQuestion(s), vbNo); }, {}},
      {"void answered No", 9, [this](const QString& s) { modal.answer(voidQuestion(s), vbNo); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec("Delete From JXC_IOCK");
    exec("Delete From JXC_IOCKCJB");
    exec("Delete From JXC_CKCJB");
    exec("Delete From JXC_SFB");
    exec("Delete From JXC_SFDetail");
    mdlRights::UserPermDict().clear();
    const QString sale = saleShown();
    model->SetMsgID(1084);
    model->mbChanged = true;
    c.arrange(sale);
    if (QString(c.name).contains(QStringLiteral("right"))) modal.answer(mdlRights::DenialText(), vbOK);
    const QStringList stored = storedBill(sale);
    const clsOrderPtr shown = model->mcOrder;
    const qint32 flagE = shown->FlagE;
    model->ProcOrder(c.oper, true);
    if (!c.told.isEmpty())
      EXPECT_TRUE(!told.isEmpty() && told.front().startsWith(c.told)) << told.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(storedBill(sale), stored);
    EXPECT_EQ(stock("W1", "G1"), "7");
    EXPECT_EQ(model->mcOrder, shown);
    EXPECT_EQ(shown->FlagE, flagE);
    EXPECT_TRUE(model->mbChanged);
    EXPECT_EQ(view->grdPage()->Rows() - view->grdPage()->FixedRows(), 1);
  }
}

TEST_P(OrderEndTest, UnsavedBillCannotBeDeletedOrVoided) {
  newBill(41, {}, QStringLiteral("W1"));
  addLine(QStringLiteral("G1"), 1);
  model->ProcOrder(4, true);
  model->ProcOrder(9, true);
  EXPECT_EQ(told, (QStringList{QStringLiteral("单据还未增加到数据库，无法删除！"), QStringLiteral("单据还未增加到数据库，无法作废！")}));
  EXPECT_EQ(model->mcOrder->FlagE, 0);
}

// A void that fails part-way (here the customer's totals, after the marks were written) is rolled
// back whole: the bill is not marked void, stored or shown.
TEST_P(OrderEndTest, FailedVoidLeavesTheBillAsItWas) {
  const QString sale = saleShown();
  const QStringList stored = storedBill(sale);
  exec(QStringLiteral("Drop Table Pub_Customer"));
  modal.answer(voidQuestion(sale), vbYes);
  model->mbChanged = true;
  model->ProcOrder(9, true);
  EXPECT_EQ(storedBill(sale), stored);
  EXPECT_EQ(stock("W1", "G1"), "7");
  EXPECT_EQ(model->mcOrder->FlagE, 0);
  EXPECT_NE(view->Label(mdlJxc::OrderLabel::Flag).caption, "作废");
  EXPECT_TRUE(model->mbChanged);
  EXPECT_FALSE(told.filter(QStringLiteral("作废失败")).isEmpty()) << told.join(QLatin1Char('|')).toStdString();
}

// Voiding a return gives its source bill back the returned quantity, as deleting it does.
TEST_P(OrderEndTest, VoidingAReturnRecomputesItsSource) {
  const QString sale = saleShown();
  const QStringList before = sourceState(sale);
  for (const bool voiding : {true, false}) {
    SCOPED_TRACE(voiding ? "void" : "delete");
    const QString ret = returnOf(sale, before);
    openBill(42, ret);
    if (voiding) {
      modal.answer(voidQuestion(ret), vbYes);
      model->ProcOrder(9, true);
      EXPECT_EQ(text("Select FlagE From JXC_IOCK Where Code = " + SqlStr(ret)), "-1");
    } else {
      modal.answer(deleteQuestion(ret), vbYes);
      model->ProcOrder(4, true);
      EXPECT_EQ(count("Select Count(*) From JXC_IOCK Where Code = " + SqlStr(ret)), 0);
    }
    EXPECT_EQ(sourceState(sale), before);
    EXPECT_EQ(stock("W1", "G1"), "7");
  }
}

// A line taken off a saved return no longer counts against its source once the return is saved.
TEST_P(OrderEndTest, RemovedLineGivesItsSourceBack) {
  const QString sale = saleShown();
  const QStringList before = sourceState(sale);
  mdlJxc::OrderModel& m = openBill(42, returnOf(sale, before));
  FlexGrid* g = view->grdPage();
  m.mRemovedLines << mdlMtl::MtlOfRowData(g->RowData(1));
  g->RemoveItem(1);
  addLine(QStringLiteral("G2"), 1);
  m.mbChanged = true;
  ASSERT_TRUE(m.ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(sourceState(sale), before);
  EXPECT_EQ(stock("W1", "G1"), "7");
  EXPECT_EQ(stock("W1", "G2"), "1");
}

// A receipt settling the sale: its total comes from its fee lines, the sale counts the money
// received, and deleting the receipt gives it back. A receipt of nothing is refused.
TEST_P(OrderEndTest, ReceiptSettlesTheSaleUntilDeleted) {
  const QString sale = saleShown();
  const QString received = "Select YSFMoney From JXC_IOCK Where Code = " + SqlStr(sale);
  const QString before = text(received);
  mdlJxc::OrderModel& m = newBill(81);
  ASSERT_EQ(m.mlngPropType, mdlJxc::kPropFee);
  FlexGrid* g = view->grdPage();
  auto fee = std::make_shared<clsFee>();
  fee->RelBillCode = sale;
  fee->RelOrderType = 41;
  g->SetRows(g->FixedRows() + 1);
  g->SetTextMatrix(1, g->ColIndex(QStringLiteral("RelBillCode")), sale);
  g->SetTextMatrix(1, g->ColIndex(QStringLiteral("BCSFMoney")), QStringLiteral("0"));
  g->SetRowData(1, QVariant::fromValue(fee));
  EXPECT_FALSE(m.ProcSaveOrder(false));
  EXPECT_EQ(told.back(), QStringLiteral("收款金额不能为零！"));

  fee->BCSFMoney = 2.5;
  g->SetTextMatrix(1, g->ColIndex(QStringLiteral("BCSFMoney")), QStringLiteral("2.5"));
  ASSERT_TRUE(m.ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
  const QString receipt = code();
  EXPECT_EQ(rows("Select TotalPrice From JXC_SFB Where Code = " + SqlStr(receipt)), QStringList{"2.5"});
  EXPECT_EQ(rows("Select RelBillCode, BCSFMoney From JXC_SFDetail Where BillCode = " + SqlStr(receipt)),
            QStringList{sale + "|2.5"});
  EXPECT_NE(text(received), before);

  openBill(81, receipt);
  modal.answer(deleteQuestion(receipt), vbYes);
  model->ProcOrder(4, true);
  EXPECT_EQ(count("Select Count(*) From JXC_SFDetail Where BillCode = " + SqlStr(receipt)), 0);
  EXPECT_EQ(text(received), before);
}

INSTANTIATE_TEST_SUITE_P(Engines, OrderEndTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
