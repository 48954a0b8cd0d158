// What a save, delete or void of one bill recomputes on the others: the bill whose number was
// typed, the goods' average cost, the executed quantities of orders behind deliveries and
// returns, and the money a fee row settled.
#include <QDialog>

#include "bills/clsFee.h"
#include "bills/mdlJxcCodes.h"
#include "bills/mdlJxcCheck.h"
#include "common/Decimal.h"
#include "bills_save/OrderSaveFixture.h"

namespace {

class BillRecountTest : public OrderSaveTest {
 protected:
  QString deleteQuestion(const QString& bill) { return QStringLiteral("确实要删除单据【编号=") + bill + QStringLiteral("】的单据吗？"); }
  QString voidQuestion(const QString& bill) {
    return QStringLiteral("单据作废后将无法恢复，确实要作废单据【编号=") + bill + QStringLiteral("】的单据吗？");
  }
  // Deletes (or voids) the stored bill through the model, answering the question.
  void end(qint32 kind, const QString& bill, bool voiding) {
    openBill(kind, bill);
    modal.answer(voiding ? voidQuestion(bill) : deleteQuestion(bill), vbYes);
    model->ProcOrder(voiding ? 9 : 4, true);
    EXPECT_EQ(count("Select Count(*) From " + mdlJxc::GetOrderTable(kind) + " Where FlagE > -1 And Code = " + SqlStr(bill)), 0)
        << told.join(QLatin1Char('|')).toStdString();
  }
  // A saved bill of the kind with one goods line taken from the source bill; its code.
  QString saveFrom(qint32 kind, const QString& ck, const QString& goods, double amount, const QString& source, qint32 sourceKind) {
    newBill(kind, kind == 42 || kind == 31 ? ck : QString(), kind == 41 || kind == 33 ? ck : QString());
    const clsMtlPtr line = addLine(goods, amount);
    line->RelBillCode = source;
    line->RelOrderType = sourceKind;
    EXPECT_TRUE(model->ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
    return code();
  }
  // The executed quantity and the reference state of the order: "AmountExec|FlagF".
  QString orderState(const QString& order) {
    return text("Select AmountExec From JXC_OrderCJB Where BillCode = " + SqlStr(order)) + "|" +
           text("Select FlagF From JXC_Order Where Code = " + SqlStr(order));
  }
  // A fee row settling `source` (kind sourceKind, empty: nothing) for `money`, in the model's grid row.
  void feeRow(int row, const QString& source, qint32 sourceKind, const QString& money) {
    FlexGrid* g = view->grdPage();
    if (g->Rows() <= row) g->SetRows(row + 1);
    auto fee = std::make_shared<clsFee>();
    fee->RelBillCode = source;
    fee->RelOrderType = sourceKind;
    fee->BCSFMoney = money.toDouble();
    g->SetTextMatrix(row, g->ColIndex(QStringLiteral("RelBillCode")), source);
    g->SetTextMatrix(row, g->ColIndex(QStringLiteral("BCSFMoney")), money);
    g->SetRowData(row, QVariant::fromValue(fee));
  }
};

// Receipt B given receipt A's number is refused by name and writes nothing; given a number no
// bill holds, it is stored as a new bill beside B, its lines under new IDs.
TEST_P(BillRecountTest, ABillGivenAnotherBillsNumberNeverOverwritesIt) {
  newBill(31, QStringLiteral("W1"));
  model->mcOrder->Vender = QStringLiteral("供应商甲");
  addLine(QStringLiteral("G1"), 10);
  ASSERT_TRUE(model->ProcSaveOrder(false));
  const QString a = code();
  const QString b = stockIn(QStringLiteral("W2"), QStringLiteral("G2"), 3);
  const QStringList storedA = storedBill(a), storedB = storedBill(b);

  for (const bool fromToolbar : {false, true}) {
    SCOPED_TRACE(fromToolbar ? "edit key" : "save key");
    mdlJxc::OrderModel& m = openBill(31, b);
    FlexGrid* g = view->grdPage();
    m.mRemovedLines << mdlMtl::MtlOfRowData(g->RowData(1));
    g->RemoveItem(1);
    addLine(QStringLiteral("G2"), 3);
    view->SetText(mdlJxc::OrderText::Code, a);
    m.mbChanged = true;
    told.clear();
    if (fromToolbar)
      m.ProcOrder(3, true);
    else
      EXPECT_FALSE(m.ProcSaveOrder(false));
    EXPECT_EQ(told, QStringList{QStringLiteral("单据编号[") + a + QStringLiteral("]已被另一张单据使用，不能保存！请换一个编号。")});
    EXPECT_TRUE(m.mbChanged);
    EXPECT_EQ(storedBill(a), storedA);
    EXPECT_EQ(storedBill(b), storedB);
    EXPECT_EQ(stock("W1", "G1"), "10");
    EXPECT_EQ(stock("W2", "G2"), "3");
  }

  // A number no bill holds: a new bill, B kept as stored.
  view->SetText(mdlJxc::OrderText::Code, QStringLiteral("RK-NEW"));
  ASSERT_TRUE(model->ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(code(), "RK-NEW");
  EXPECT_EQ(storedBill(a), storedA);
  EXPECT_EQ(storedBill(b), storedB);
  EXPECT_EQ(count("Select Count(*) From JXC_IOCKCJB Where BillCode = 'RK-NEW'"), 1);
  EXPECT_EQ(count("Select Count(Distinct ID) From JXC_IOCKCJB"), count("Select Count(*) From JXC_IOCKCJB"));
  EXPECT_EQ(stock("W2", "G2"), "6");
  EXPECT_TRUE(stocktest::StockDrift(db()).isEmpty());
}

// Weighted-average cost after a receipt is saved again, deleted or voided: the average over the
// movements that remain, each counted once.
TEST_P(BillRecountTest, AverageCostFollowsTheRemainingReceipts) {
  gParm.GoodsPriceCalcType = 1;
  const QString cost = "Select CostPrice From Pub_CJB Where Code = 'G1'";
  struct Case {
    const char* what;
    double expected;
  };
  for (const Case& c : {Case{"resave", 17.5}, Case{"delete", 10}, Case{"void", 10}}) {
    SCOPED_TRACE(c.what);
    exec("Delete From JXC_IOCKCJB");
    exec("Delete From JXC_IOCK");
    exec("Delete From JXC_CKCJB");
    stockIn(QStringLiteral("W1"), QStringLiteral("G1"), 10, 10);
    const QString r2 = stockIn(QStringLiteral("W1"), QStringLiteral("G1"), 10, 20);
    ASSERT_DOUBLE_EQ(num(cost), 15);
    if (qstrcmp(c.what, "resave") == 0) {
      mdlJxc::OrderModel& m = openBill(31, r2);
      FlexGrid* g = view->grdPage();
      m.mRemovedLines << mdlMtl::MtlOfRowData(g->RowData(1));
      g->RemoveItem(1);
      addLine(QStringLiteral("G1"), 30, 20);
      m.mbChanged = true;
      ASSERT_TRUE(m.ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
      EXPECT_DOUBLE_EQ(num("Select CostPrice From JXC_IOCKCJB Where BillCode = " + SqlStr(r2)), c.expected);
    } else {
      end(31, r2, qstrcmp(c.what, "void") == 0);
    }
    EXPECT_DOUBLE_EQ(num(cost), c.expected);
  }
}

// Order 10, delivery D1 10, a return of 4 of D1, delivery D2 4: ending a delivery or the return
// leaves the order at what live deliveries took less what came back (THAutoCalcDD 1).
TEST_P(BillRecountTest, AnOrdersExecutedQuantityAfterADeliveryOrReturnEnds) {
  gParm.THAutoCalcDD = 1;
  gParm.AllowZeroKC = 1;
  struct Case {
    const char* what;
    bool withD2;
    const char* ends;  // "D2" or "return"
    bool voiding;
    const char* order;  // AmountExec|FlagF afterwards
  };
  const std::vector<Case> cases = {
      {"delete D2", true, "D2", false, "6|0"},
      {"void D2", true, "D2", true, "6|0"},
      {"delete the return", false, "return", false, "10|1"},
      {"void the return", false, "return", true, "10|1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    newBill(2);
    addLine(QStringLiteral("G1"), 10);
    ASSERT_TRUE(model->ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
    const QString order = code();
    const QString d1 = saveFrom(41, QStringLiteral("W1"), QStringLiteral("G1"), 10, order, 2);
    ASSERT_EQ(orderState(order), "10|1");
    const QString ret = saveFrom(42, QStringLiteral("W1"), QStringLiteral("G1"), 4, d1, 41);
    ASSERT_EQ(orderState(order), "6|0");
    QString d2;
    if (c.withD2) {
      d2 = saveFrom(41, QStringLiteral("W1"), QStringLiteral("G1"), 4, order, 2);
      ASSERT_EQ(orderState(order), "10|1");
    }
    if (qstrcmp(c.ends, "D2") == 0)
      end(41, d2, c.voiding);
    else
      end(42, ret, c.voiding);
    EXPECT_EQ(orderState(order), c.order);
    EXPECT_EQ(text("Select AmountExec From JXC_IOCKCJB Where BillCode = " + SqlStr(d1)), c.withD2 ? "4" : "0");
  }
}

// A fee row that settled a sale, taken out or pointed at another sale: the first sale is
// unpaid again, the second paid.
TEST_P(BillRecountTest, AFeeRowTakenOffGivesTheSettledMoneyBack) {
  gParm.AllowZeroKC = 1;
  const QString s1 = saveFrom(41, QStringLiteral("W1"), QStringLiteral("G1"), 1, {}, 0);
  const QString s2 = saveFrom(41, QStringLiteral("W1"), QStringLiteral("G1"), 1, {}, 0);
  auto paid = [&](const QString& sale) { return text("Select YSFMoney From JXC_IOCK Where Code = " + SqlStr(sale)); };
  newBill(81);
  feeRow(1, s1, 41, QStringLiteral("2.5"));
  ASSERT_TRUE(model->ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
  const QString receipt = code();
  ASSERT_EQ(paid(s1), "2.5");

  // Re-pointed to the second sale.
  openBill(81, receipt);
  feeRow(1, s2, 41, QStringLiteral("2.5"));
  model->mbChanged = true;
  ASSERT_TRUE(model->ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(paid(s1), "0");
  EXPECT_EQ(paid(s2), "2.5");

  // Replaced by a row that settles nothing.
  openBill(81, receipt);
  feeRow(1, {}, 0, QStringLiteral("2.5"));
  model->mbChanged = true;
  ASSERT_TRUE(model->ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(paid(s1), "0");
  EXPECT_EQ(paid(s2), "0");
}

// A delivery typed with the number of a stored receipt (another kind in the same table) while
// negative stock is refused: it is refused for the number, not for a stock figure that leaves
// the receipt's lines out, and nothing changes.
TEST_P(BillRecountTest, ABillGivenAnotherKindsNumberIsRefusedForTheNumber) {
  const QString receipt = stockIn(QStringLiteral("W1"), QStringLiteral("G1"), 100);
  newBill(41, {}, QStringLiteral("W1"));
  addLine(QStringLiteral("G1"), 5);
  ASSERT_TRUE(model->ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
  const QString delivery = code();
  ASSERT_EQ(stock("W1", "G1"), "95");

  mdlJxc::OrderModel& m = openBill(41, delivery);
  view->SetText(mdlJxc::OrderText::Code, receipt);
  m.mbChanged = true;
  told.clear();
  EXPECT_FALSE(m.ProcSaveOrder(false));
  EXPECT_EQ(told, QStringList{QStringLiteral("单据编号[") + receipt + QStringLiteral("]已被另一张单据使用，不能保存！请换一个编号。")});
  EXPECT_EQ(stock("W1", "G1"), "95");
  EXPECT_EQ(count("Select Count(*) From JXC_IOCK Where Code = " + SqlStr(delivery)), 1);
}

// A deleted receipt's scanned codes go with it: on the stand-alone file the next receipt is
// given the same number, and it shows none of them. A sales order typed with the receipt's
// number (orders keep numbers of their own table) is deleted without them.
TEST_P(BillRecountTest, ADeletedBillsScannedCodesGoWithIt) {
  const QString r = stockIn(QStringLiteral("W1"), QStringLiteral("G1"), 2);
  const QStringList keys = {"BillCode", "CLCode", "BarCode", "AntiCode", "Amount"};
  auto codeGrid = [&keys](FlexGrid& g) {
    g.SetCols(int(keys.size()));
    g.SetFixedRows(1);
    g.SetFixedCols(0);
    g.SetRows(1);
    for (int c = 0; c < keys.size(); ++c) g.SetColKey(c, keys[c]);
  };
  FlexGrid scanned;
  codeGrid(scanned);
  scanned.SetRows(3);
  for (int row = 1; row <= 2; ++row)
    for (int c = 1; c < keys.size(); ++c)
      scanned.SetTextMatrix(row, c, c == 4 ? QStringLiteral("1") : QStringLiteral("X%1").arg(row));
  clsOrder bill;
  bill.SetOrderType(31);
  bill.Code = r;
  ASSERT_TRUE(mdlJxc::SaveDetail(&scanned, bill));
  const QString codes = "Select Count(*) From JXC_IOCKCJBAnti Where BillCode = ";
  ASSERT_EQ(count(codes + SqlStr(r)), 2);

  newBill(2);
  addLine(QStringLiteral("G1"), 1);
  view->SetText(mdlJxc::OrderText::Code, r);
  ASSERT_TRUE(model->ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
  ASSERT_EQ(code(), r);
  end(2, r, false);
  EXPECT_EQ(count(codes + SqlStr(r)), 2);

  end(31, r, false);
  EXPECT_EQ(count(codes + SqlStr(r)), 0);
  const QString next = stockIn(QStringLiteral("W1"), QStringLiteral("G1"), 1);
  if (!db().OnServer()) EXPECT_EQ(next, r);
  FlexGrid shown;
  codeGrid(shown);
  bill.Code = next;
  ASSERT_TRUE(mdlJxc::LoadDetail(&shown, bill));
  EXPECT_EQ(shown.Rows(), shown.FixedRows());
}

// A source with one goods item on two lines (G1 5, then G1 3): what later bills take fills its
// lines in line order, each up to its quantity. After 4 the source is open and the next bill is
// offered the 1 and the 3 left; once those are taken too the source is complete.
TEST_P(BillRecountTest, AnItemOnTwoLinesOfTheSourceFillsThemInOrder) {
  gParm.AllowZeroKC = 1;
  const struct {
    const char* what;
    qint32 source;
    qint32 taker;
  } cases[] = {{"deliveries against a sales order", 2, 41}, {"returns against a receipt", 31, 33}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    newBill(c.source, c.source == 31 ? QStringLiteral("W1") : QString());
    addLine(QStringLiteral("G1"), 5);
    addLine(QStringLiteral("G1"), 3);
    ASSERT_TRUE(model->ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
    const QString source = code();
    // The source's lines' executed quantities in line order, and its reference state.
    auto state = [&] {
      return rows("Select AmountExec From " + mdlJxc::GetOrderDetailTable(c.source) + " Where BillCode = " +
                  SqlStr(source) + " Order By OrderNo, ID")
                 .join(QLatin1Char('/')) +
             "|" + text("Select FlagF From " + mdlJxc::GetOrderTable(c.source) + " Where Code = " + SqlStr(source));
    };
    saveFrom(c.taker, QStringLiteral("W1"), QStringLiteral("G1"), 4, source, c.source);
    EXPECT_EQ(state(), "4/0|0");

    newBill(c.taker, QString(), QStringLiteral("W1"));
    ASSERT_TRUE(model->InsertMtlByRelOrder(source, c.source, QString(), 0)) << told.join(QLatin1Char('|')).toStdString();
    QStringList offered;
    FlexGrid* g = view->grdPage();
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
      if (const clsMtlPtr l = mdlMtl::MtlOfRowData(g->RowData(r))) offered << Decimal::NumText(l->Amount());
    EXPECT_EQ(offered, (QStringList{"1", "3"}));
    ASSERT_TRUE(model->ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(state(), "5/3|1");
  }
}

// A receipt that settled a sale, then voided: it holds the sale no longer, so the sale can be
// edited and then deleted or voided.
TEST_P(BillRecountTest, AVoidedReceiptNoLongerHoldsTheSaleItSettled) {
  gParm.AllowZeroKC = 1;
  for (const bool voiding : {false, true}) {
    SCOPED_TRACE(voiding ? "the sale voided" : "the sale deleted");
    const QString sale = saveFrom(41, QStringLiteral("W1"), QStringLiteral("G1"), 1, {}, 0);
    newBill(81);
    feeRow(1, sale, 41, QStringLiteral("2.5"));
    ASSERT_TRUE(model->ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
    const QString receipt = code();
    clsOrder held = stocktest::Bill(41, sale, QString(), QStringLiteral("W1"), -1);
    QString sMsg;
    ASSERT_TRUE(mdlJxc::IsHasYY(held, sMsg)) << "a live receipt holds the sale";
    end(81, receipt, true);

    EXPECT_FALSE(mdlJxc::IsHasYY(held, sMsg)) << sMsg.toStdString();
    openBill(41, sale);
    const clsMtlPtr line = mdlMtl::MtlOfRowData(view->grdPage()->RowData(view->grdPage()->FixedRows()));
    ASSERT_TRUE(line);
    line->SetAmount(2);
    model->mbChanged = true;
    EXPECT_TRUE(model->ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(text("Select Amount From JXC_IOCKCJB Where BillCode = " + SqlStr(sale)), "2");
    told.clear();
    end(41, sale, voiding);
    EXPECT_FALSE(told.join(QLatin1Char('|')).contains(QStringLiteral("该单据已被引用"))) << told.join(QLatin1Char('|')).toStdString();
  }
}

// Orders made from orders (a production order from a sales order, a purchase order from that
// production order) take nothing from their sources, when made or at any save after: the sales
// order stays open for the next delivery, the production order for its requisition.
TEST_P(BillRecountTest, AnOrderMadeFromAnOrderNeverExecutesIt) {
  gParm.AllowZeroKC = 1;
  // The windows the follow-ups open to be completed are closed unchanged.
  modal.answerDialog(QStringLiteral("dlgOrder"), [](QDialog*) { return int(QDialog::Rejected); }).reusable();
  newBill(2);
  addLine(QStringLiteral("G1"), 10);
  ASSERT_TRUE(model->ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
  const QString sales = code();
  auto follow = [&](const QString& source, qint32 kind, qint32 target) {
    const mdlJxc::FollowResult made = followUp(source, kind, target);
    EXPECT_TRUE(made.Saved) << told.join(QLatin1Char('|')).toStdString();
    return made.Order ? made.Order->Code : QString();
  };
  // The stored order opened and saved again, as its message asks.
  auto saveAgain = [&](qint32 kind, const QString& bill) {
    openBill(kind, bill);
    model->mbChanged = true;
    EXPECT_TRUE(model->ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
  };

  const QString production = follow(sales, 2, 6);
  ASSERT_FALSE(production.isEmpty());
  EXPECT_EQ(orderState(sales), "0|0");
  saveAgain(6, production);
  saveAgain(6, production);
  EXPECT_EQ(orderState(sales), "0|0");
  newBill(41, QString(), QStringLiteral("W1"));
  ASSERT_TRUE(model->InsertMtlByRelOrder(sales, 2, QString(), 0));
  ASSERT_GT(view->grdPage()->Rows(), view->grdPage()->FixedRows());
  EXPECT_EQ(mdlMtl::MtlOfRowData(view->grdPage()->RowData(view->grdPage()->FixedRows()))->Amount(), 10)
      << "the next delivery is offered the whole order";

  const QString purchase = follow(production, 6, 1);
  ASSERT_FALSE(purchase.isEmpty());
  saveAgain(1, purchase);
  EXPECT_EQ(orderState(production), "0|0");
  told.clear();
  EXPECT_FALSE(follow(production, 6, 51).isEmpty()) << "the production order can still be requisitioned";
  EXPECT_FALSE(told.contains(QStringLiteral("已经引用完毕，不能再生成领料出库单！")));
}

INSTANTIATE_TEST_SUITE_P(Engines, BillRecountTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
