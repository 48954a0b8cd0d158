// The line-page writers of the save by bill kind: the transfer written twice, the assembly's
// product row, the requisition made from a receipt, voucher lines kept over a reload, and the
// kinds without a line table.
#include "bills_save/OrderSaveFixture.h"

namespace {

class OrderPagesTest : public OrderSaveTest {};

TEST_P(OrderPagesTest, TransferWritesEachLineOutAndIn) {
  stockIn(QStringLiteral("W1"), QStringLiteral("G1"), 5);
  mdlJxc::OrderModel& m = newBill(57, QStringLiteral("W2"), QStringLiteral("W1"));
  addLine(QStringLiteral("G1"), 2);
  ASSERT_TRUE(m.ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
  const QString bill = code();
  EXPECT_EQ(rows("Select CLCode, Amount, IOType, CKName From JXC_IOCKCJB Where BillCode = " + SqlStr(bill) +
                 " Order By IOType"),
            (QStringList{"G1|2|-1|W1", "G1|2|1|W2"}));
  EXPECT_EQ(count("Select Count(Distinct ID) From JXC_IOCKCJB Where BillCode = " + SqlStr(bill)), 2);
  EXPECT_EQ(stock("W1", "G1"), "3");
  EXPECT_EQ(stock("W2", "G1"), "2");

  // Shown again: the issuing lines only; saved again: the same rows and stock.
  const QStringList stored = storedBill(bill);
  mdlJxc::OrderModel& again = openBill(57, bill);
  ASSERT_EQ(view->grdPage()->Rows() - view->grdPage()->FixedRows(), 1);
  again.mbChanged = true;
  ASSERT_TRUE(again.ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
  // The receiving line is written afresh: on a file under the ID it had (the largest plus 1
  // again), on the server under a new one (the server hands no ID out twice).
  const QStringList resaved = storedBill(bill);
  ASSERT_EQ(resaved.size(), 3);
  EXPECT_EQ(resaved.mid(0, 2), stored.mid(0, 2));
  EXPECT_EQ(resaved[2].section(QLatin1Char('|'), 1), stored[2].section(QLatin1Char('|'), 1));
  if (!db().OnServer()) EXPECT_EQ(resaved, stored);
  EXPECT_EQ(stock("W1", "G1"), "3");
  EXPECT_EQ(stock("W2", "G1"), "2");
  EXPECT_TRUE(stocktest::StockDrift(db()).isEmpty());
}

// Assembly (ZZCXType 0): the components leave the warehouse and the product, named in the header
// fields, comes in; disassembly the other way round. The product row is shown in the header
// fields again, not in the line grid.
TEST_P(OrderPagesTest, AssemblyWritesItsProductRow) {
  stockIn(QStringLiteral("W1"), QStringLiteral("G1"), 5);
  stockIn(QStringLiteral("W1"), QStringLiteral("G2"), 5);
  for (const qint32 zzcx : {0, 1}) {
    SCOPED_TRACE(zzcx);
    mdlJxc::OrderModel& m = newBill(58, QStringLiteral("W1"));
    m.mcOrder->ZZCXType = zzcx;
    addField(QStringLiteral("CLCode"), QStringLiteral("P1"));
    addField(QStringLiteral("Amount"), QStringLiteral("1"));
    addField(QStringLiteral("Price"), QStringLiteral("12.5"));
    addLine(QStringLiteral("G1"), 2);
    addLine(QStringLiteral("G2"), 1);
    ASSERT_TRUE(m.ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
    const QString bill = code();
    const QString in = zzcx == 0 ? "1" : "-1", out = zzcx == 0 ? "-1" : "1";
    EXPECT_EQ(rows("Select CLCode, Amount, IOType, CKName, IsZZCX From JXC_IOCKCJB Where BillCode = " + SqlStr(bill) +
                   " Order By IsZZCX Desc, CLCode"),
              (QStringList{"P1|1|" + in + "|W1|1", "G1|2|" + out + "|W1|0", "G2|1|" + out + "|W1|0"}));
    EXPECT_EQ(m.mcHeadMtl ? m.mcHeadMtl->Code : QString(), "P1");

    mdlJxc::OrderModel& shown = openBill(58, bill, false);
    shown.OnLoad();
    EXPECT_EQ(view->grdPage()->Rows() - view->grdPage()->FixedRows(), 2);
    ASSERT_TRUE(shown.mcHeadMtl);
    EXPECT_EQ(shown.mcHeadMtl->Code, "P1");
    EXPECT_EQ(shown.mcHeadMtl->Amount(), 1);
  }
  EXPECT_EQ(stock("W1", "P1"), "0");
  EXPECT_EQ(stock("W1", "G1"), "5");
  EXPECT_EQ(stock("W1", "G2"), "5");
  EXPECT_TRUE(stocktest::StockDrift(db()).isEmpty());
}

// With AutoBuildLLD on, a receipt with a receiving department makes a requisition of the same
// lines in the same save; without a department it makes none.
TEST_P(OrderPagesTest, ReceiptWithDepartmentMakesARequisition) {
  gParm.AutoBuildLLD = 1;
  for (const QString& dept : {QString(), QStringLiteral("车间")}) {
    SCOPED_TRACE(dept.toStdString());
    mdlJxc::OrderModel& m = newBill(31, QStringLiteral("W1"));
    m.mcOrder->InDepartMent = dept;
    addLine(QStringLiteral("G1"), 4);
    ASSERT_TRUE(m.ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
    const QStringList made =
        rows("Select H.OutCK, L.CLCode, L.Amount, L.RelBillCode From JXC_IOCK H Inner Join JXC_IOCKCJB L On L.BillCode = "
             "H.Code Where H.OrderType = 51 And H.OldCode = " +
             SqlStr(code()));
    if (dept.isEmpty())
      EXPECT_TRUE(made.isEmpty());
    else
      EXPECT_EQ(made, QStringList{"W1|G1|4|" + code()});
  }
  EXPECT_EQ(stock("W1", "G1"), "4");
  EXPECT_TRUE(stocktest::StockDrift(db()).isEmpty());
}

class OrderVoucherTest : public OrderSaveTest {
 protected:
  // The model on a voucher (new, or the stored one), with a voucher line grid.
  mdlJxc::OrderModel& voucher(const QString& code = {}) {
    mdlJxc::OrderModel& m = code.isEmpty() ? open(5101, nullptr, false) : openBill(5101, code, false);
    FlexGrid* g = view->grdPage();
    const QStringList keys{"", "SubCode", "SubName", "DebitMoney", "CreditMoney"};
    g->SetCols(int(keys.size()));
    for (int c = 0; c < keys.size(); ++c) g->SetColKey(c, keys[c]);
    m.OnLoad();
    return m;
  }
  void entry(const QString& sub, const QString& debit, const QString& credit) {
    FlexGrid* g = view->grdPage();
    const int r = g->Rows();
    g->SetRows(r + 1);
    g->SetRowTexts(r, {QString::number(r), sub, QStringLiteral("科目") + sub, debit, credit});
  }
};

// A stored voucher shows its lines again, so saving it again keeps them.
TEST_P(OrderVoucherTest, StoredVoucherKeepsItsLinesOverAReload) {
  mdlJxc::OrderModel& m = voucher();
  entry(QStringLiteral("1001"), QStringLiteral("0.1"), QStringLiteral("0"));
  entry(QStringLiteral("1002"), QStringLiteral("0.2"), QStringLiteral("0"));
  entry(QStringLiteral("2001"), QStringLiteral("0"), QStringLiteral("0.3"));
  ASSERT_TRUE(m.ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
  const QString bill = code();
  const QString lines = "Select SubCode, SubName, DebitMoney, CreditMoney From CW_CertDetail Where BillCode = " + SqlStr(bill) +
                        " Order By ID";
  const QStringList stored = rows(lines);
  ASSERT_EQ(stored.size(), 3);

  mdlJxc::OrderModel& again = voucher(bill);
  EXPECT_EQ(again.mlngPropType, mdlJxc::kPropVoucher);
  FlexGrid* g = view->grdPage();
  ASSERT_EQ(g->Rows() - g->FixedRows(), 3);
  EXPECT_EQ(g->RowTexts(g->FixedRows()).mid(1), (QStringList{"1001", "科目1001", "0.1", "0"}));
  again.mbChanged = true;
  ASSERT_TRUE(again.ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(rows(lines), stored);
}

TEST_P(OrderVoucherTest, UnbalancedVoucherIsRefused) {
  mdlJxc::OrderModel& m = voucher();
  entry(QStringLiteral("1001"), QStringLiteral("100"), QStringLiteral("0"));
  entry(QStringLiteral("2001"), QStringLiteral("0"), QStringLiteral("99.99"));
  EXPECT_FALSE(m.ProcSaveOrder(false));
  EXPECT_EQ(told.back(), QStringLiteral("借贷不平衡，请重新输入借方或者贷方金额！"));
  EXPECT_EQ(count("Select Count(*) From CW_Cert"), 0);
}

// The header figures some kinds keep from their lines: an order of kind 7 is "已分" once every
// line carries a CusText5; a retail bill (44) counts as paid in full. Kind 54 sets each goods
// item's sale price to its line's new price.
TEST_P(OrderPagesTest, KindsThatMarkTheHeaderOrTheGoods) {
  for (const qint32 kind : {7, 54})
    testdb::Exec(*gDbSys, QStringLiteral("Insert Into OrderList (ID, OrderType, Name, Caption, GridType, ChildGridType, "
                                         "BusinessType, InOutType, RelGridType, SoftID, PreCode, Format) Values (%1, %1, "
                                         "'K%1', 'K%1', 0, 121, 1, 1, 0, 0, 'K%1-', 'yyyymmdd')")
                              .arg(kind));
  mdlJxc::OrderModel& order = newBill(7);
  const clsMtlPtr a = addLine(QStringLiteral("G1"), 1);
  const clsMtlPtr b = addLine(QStringLiteral("G2"), 1);
  a->CusText5 = QStringLiteral("甲");
  ASSERT_TRUE(order.ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
  const QString ddState = "Select DDState From JXC_Order Where Code = " + SqlStr(code());
  EXPECT_EQ(text(ddState), "");
  b->CusText5 = QStringLiteral("乙");
  order.mbChanged = true;
  ASSERT_TRUE(order.ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(text(ddState), "已分");

  stockIn(QStringLiteral("W1"), QStringLiteral("G1"), 5);
  mdlJxc::OrderModel& retail = newBill(44, {}, QStringLiteral("W1"));
  addLine(QStringLiteral("G1"), 2, 3.5);
  ASSERT_TRUE(retail.ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(rows("Select TotalPrice, YSFMoney From JXC_IOCK Where Code = " + SqlStr(code())), QStringList{"7|7"});

  mdlJxc::OrderModel& prices = open(54, nullptr, false);
  FlexGrid* g = view->grdPage();
  const QStringList keys{"", "CLCode", "CLName", "Amount", "PriceNew", "NoSuchColumn"};
  g->SetCols(int(keys.size()));
  for (int c = 0; c < keys.size(); ++c) g->SetColKey(c, keys[c]);
  prices.OnLoad();
  prices.mcOrder->InCK = QStringLiteral("W1");
  const clsMtlPtr line = addLine(QStringLiteral("G2"), 1);
  line->PriceNew = 9.9;
  g->SetTextMatrix(1, 4, QStringLiteral("9.9"));
  g->SetTextMatrix(1, 5, QStringLiteral("x"));
  ASSERT_TRUE(prices.ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(rows("Select CLCode, CKName From JXC_IOCKCJB Where BillCode = " + SqlStr(code())), QStringList{"G2|W1"});
  EXPECT_EQ(text("Select SalePrice From Pub_CJB Where Code = 'G2'"), "9.9");
}

// A kind without a line table writes no lines and runs no statement on an empty table name.
TEST_P(OrderPagesTest, KindWithoutLineTableWritesNoLines) {
  for (const qint32 kind : {20, 60, 4701}) {
    SCOPED_TRACE(kind);
    mdlJxc::OrderModel& m = open(31);
    m.mlngOrderType = kind;
    m.mstrTable = mdlJxc::GetOrderTable(kind);
    m.mstrTableProp = mdlJxc::GetOrderDetailTable(kind);
    m.mlGridTypeC = 121;
    addLine(QStringLiteral("G1"), 1);
    clsOrder bill;
    bill.SetOrderType(kind);
    bill.Code = QStringLiteral("K1");
    errors.clear();
    EXPECT_TRUE(m.SaveProp(bill, view->grdPage()));
    EXPECT_TRUE(errors.empty()) << errors.front().description.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, OrderPagesTest, ::testing::Values(Engine::File, Engine::Server), EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, OrderVoucherTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
