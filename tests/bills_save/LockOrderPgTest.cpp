// Two clerks saving at once on one server never wait for each other in a circle: a save takes
// every row it needs in the one order before it writes (the stock of the warehouses a bill moves
// from and to together, the goods rows of the items it adds and drops together, the orders behind
// the bill a return returns before the customer's row, a bill before the bills it names). Clerk
// B holds the row the order puts first and, once the save waits for it, asks for the row a save
// in two rounds would have taken before it waited: the server counts no deadlock, and both
// clerks' work is stored.
#include "bills_save/TwoClerksFixture.h"

namespace {

class LockOrderPgTest : public TwoClerksTest {
 protected:
  // The server's row locks of a table's row, as another client's operation takes them.
  static QString stockRow(const QString& ck, const QString& goods) {
    return "Select Amount From JXC_CKCJB Where CKName = " + SqlStr(ck) + " And CLCode = " + SqlStr(goods) + " For Update";
  }
  static QString goodsRow(const QString& goods) {
    return "Select CostPrice From Pub_CJB Where Code = " + SqlStr(goods) + " For Update";
  }

  // The model's save of its bill, meeting clerk B who holds `heldFirst` and then asks for
  // `askedAfter`: saved, with no deadlock counted by the server.
  void savesWithoutADeadlock(mdlJxc::OrderModel& m, const QString& askedAfter, const QString& heldFirst,
                             const QString& saved = QStringLiteral("保存或修改单据成功！")) {
    m.mbChanged = true;
    told.clear();
    errors.clear();
    const int before = deadlocks();
    EXPECT_TRUE(meetInADeadlock(askedAfter, heldFirst, [&] { return m.ProcSaveOrder(false); }))
        << told.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(deadlocks(), before) << "the two met in a deadlock";
    EXPECT_EQ(told, QStringList{saved});
    EXPECT_TRUE(errors.empty()) << errors.front().procedure.toStdString() << ": " << errors.front().description.toStdString();
  }
};

// A receipt moved from W1 to W2 while clerk B moves one from W2 to W1: B holds W1's stock of G1
// and asks for W2's. The move locks both warehouses' stock at once, W1 first, and waits for B
// holding nothing B asks for.
TEST_P(LockOrderPgTest, ReceiptsMovedBetweenTwoWarehousesInOppositeDirections) {
  stockIn(QStringLiteral("W1"), QStringLiteral("G1"), 10);
  stockIn(QStringLiteral("W2"), QStringLiteral("G1"), 10);
  const QString moved = stockIn(QStringLiteral("W1"), QStringLiteral("G1"), 5);
  mdlJxc::OrderModel& m = openBill(31, moved);
  ASSERT_TRUE(m.mcOrder);
  m.mcOrder->InCK = QStringLiteral("W2");
  savesWithoutADeadlock(m, stockRow(QStringLiteral("W2"), QStringLiteral("G1")), stockRow(QStringLiteral("W1"), QStringLiteral("G1")));
  EXPECT_EQ(stock(QStringLiteral("W1"), QStringLiteral("G1")), "10");
  EXPECT_EQ(stock(QStringLiteral("W2"), QStringLiteral("G1")), "15");
  EXPECT_EQ(rows("Select CKName From JXC_IOCKCJB Where BillCode = " + SqlStr(moved)), QStringList{"W2"});
}

// A receipt's item G1 replaced by G2, the cost of both recomputed, while clerk B's receipt holds
// G1's goods row and asks for G2's: the save locks both goods rows at once, G1 first.
TEST_P(LockOrderPgTest, AReceiptThatReplacesAnItemLocksBothItemsAtOnce) {
  gParm.GoodsPriceCalcType = 1;
  const QString r = stockIn(QStringLiteral("W1"), QStringLiteral("G1"), 4, 3);
  mdlJxc::OrderModel& m = openBill(31, r);
  ASSERT_TRUE(m.mcOrder);
  view->grdPage()->SetRows(view->grdPage()->FixedRows());
  addLine(QStringLiteral("G2"), 2, 7);
  savesWithoutADeadlock(m, goodsRow(QStringLiteral("G2")), goodsRow(QStringLiteral("G1")));
  EXPECT_EQ(stock(QStringLiteral("W1"), QStringLiteral("G1")), "0");
  EXPECT_EQ(stock(QStringLiteral("W1"), QStringLiteral("G2")), "2");
  EXPECT_EQ(num("Select CostPrice From Pub_CJB Where Code = 'G2'"), 7);
}

// A return of a delivery made from a sales order, edited: its recount reaches the order. Clerk B,
// delivering from the same order, holds the order and asks for the customer. The return's save
// holds the order with the delivery, before the customer.
TEST_P(LockOrderPgTest, AReturnsEditHoldsTheOrderBehindItsDeliveryBeforeTheCustomer) {
  gParm.AllowZeroKC = 1;
  gParm.THAutoCalcDD = 1;
  exec(QStringLiteral("Insert Into Pub_Customer (ID, Code, Name) Values (1, 'C1', '客户甲')"));
  auto forCustomer = [this](mdlJxc::OrderModel& m) {
    m.mcOrder->CustomerCode = QStringLiteral("C1");
    m.mcOrder->Customer = QStringLiteral("客户甲");
  };
  newBill(2, {}, QStringLiteral("W1"));
  forCustomer(*model);
  addLine(QStringLiteral("G1"), 5, 10);
  ASSERT_TRUE(model->ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
  const QString order = code();
  newBill(41, {}, QStringLiteral("W1"));
  forCustomer(*model);
  clsMtlPtr delivered = addLine(QStringLiteral("G1"), 5, 10);
  delivered->RelBillCode = order;
  delivered->RelOrderType = 2;
  ASSERT_TRUE(model->ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
  const QString delivery = code();
  newBill(42, QStringLiteral("W1"));
  forCustomer(*model);
  clsMtlPtr returned = addLine(QStringLiteral("G1"), 2, 10);
  returned->RelBillCode = delivery;
  returned->RelOrderType = 41;
  ASSERT_TRUE(model->ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
  const QString back = code();
  EXPECT_EQ(num("Select Sum(AmountExec) From JXC_OrderCJB Where BillCode = " + SqlStr(order)), 3);

  mdlJxc::OrderModel& m = openBill(42, back);
  ASSERT_TRUE(m.mcOrder);
  FlexGrid* g = view->grdPage();
  ASSERT_EQ(g->Rows(), g->FixedRows() + 1);
  const clsMtlPtr line = mdlMtl::MtlOfRowData(g->RowData(g->FixedRows()));
  ASSERT_TRUE(line);
  line->SetAmount(1);
  mdlMtl::UpdateMtlToGrid(g, line, g->FixedRows(), true);
  savesWithoutADeadlock(m, "Select Name From Pub_Customer Where Code = 'C1' For Update", rowLock("JXC_Order", order));
  EXPECT_EQ(num("Select Sum(AmountExec) From JXC_OrderCJB Where BillCode = " + SqlStr(order)), 4);
}

// A return made again by the follow-up command from a delivery replaces the one made before.
// Clerk B, editing that earlier return, holds it and then asks for the delivery, as an edit holds
// its own bill before its source. The follow-up holds the earlier return before the delivery too,
// though the delivery's number comes first.
TEST_P(LockOrderPgTest, AFollowUpHoldsTheBillsItReplacesBeforeTheirSource) {
  gParm.AllowZeroKC = 1;
  newBill(41, {}, QStringLiteral("W1"));
  addLine(QStringLiteral("G1"), 5, 10);
  ASSERT_TRUE(model->ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
  // A number before any number the returns take.
  exec("Update JXC_IOCK Set Code = 'AA-1' Where Code = " + SqlStr(code()));
  exec("Update JXC_IOCKCJB Set BillCode = 'AA-1' Where BillCode = " + SqlStr(code()));
  const mdlJxc::FollowResult first = followUp(QStringLiteral("AA-1"), 41, 42);
  ASSERT_TRUE(first.Saved && first.Order) << told.join(QLatin1Char('|')).toStdString() << (first.Order ? " made" : " none")
                                          << (errors.empty() ? std::string() : errors.front().description.toStdString());
  const QString earlier = first.Order->Code;
  ASSERT_LT(QStringLiteral("AA-1"), earlier);
  told.clear();
  errors.clear();
  const int before = deadlocks();
  mdlJxc::FollowResult again;
  EXPECT_TRUE(meetInADeadlock(rowLock("JXC_IOCK", QStringLiteral("AA-1")), rowLock("JXC_IOCK", earlier), [&] {
    again = followUp(QStringLiteral("AA-1"), 41, 42);
    return again.Saved;
  })) << told.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(deadlocks(), before) << "the two met in a deadlock";
  EXPECT_TRUE(errors.empty()) << errors.front().procedure.toStdString() << ": " << errors.front().description.toStdString();
  EXPECT_EQ(count("Select Count(*) From JXC_IOCK Where OrderType = 42 And OldCode = 'AA-1'"), 1);
  EXPECT_EQ(count("Select Count(*) From JXC_IOCK Where Code = " + SqlStr(earlier)), 0);
}

// A requisition made from a processing bill, deleted or voided, while clerk B saves another
// requisition from the same processing bill out of the same warehouse: B's save holds the stock
// of W1's G1 and then writes the processing bill's requisitioned quantities. The delete recounts
// those quantities too, and the processing bill is no bill the source hold holds (its own table):
// were its stock taken only at the recount after, it would hold those lines while it waits for
// the stock. It holds the stock before its first write, and waits holding nothing B asks for.
TEST_P(LockOrderPgTest, ADeleteOrVoidHoldsTheStockBeforeItRecountsItsSources) {
  gParm.AllowZeroKC = 1;
  struct Case {
    const char* name;
    qint32 oper;
    QString question;  // before the bill's number
  } cases[] = {
      {"delete", 4, QStringLiteral("确实要删除单据【编号=")},
      {"void", 9, QStringLiteral("单据作废后将无法恢复，确实要作废单据【编号=")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec(QStringLiteral("Delete From SC_JGDetail"));
    exec(QStringLiteral("Delete From SC_JGD"));
    stockIn(QStringLiteral("W1"), QStringLiteral("G1"), 10);
    newBill(4702);
    addLine(QStringLiteral("G1"), 5);
    ASSERT_TRUE(model->ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
    const QString processing = code();
    newBill(51, {}, QStringLiteral("W1"));
    clsMtlPtr taken = addLine(QStringLiteral("G1"), 2);
    taken->RelBillCode = processing;
    taken->RelOrderType = 4702;
    ASSERT_TRUE(model->ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
    const QString requisition = code();
    const QString requisitioned = "Select LYAmount From SC_JGDetail Where BillCode = " + SqlStr(processing);
    ASSERT_EQ(rows(requisitioned), QStringList{"2"});
    const QString before = stock(QStringLiteral("W1"), QStringLiteral("G1"));

    mdlJxc::OrderModel& m = openBill(51, requisition);
    ASSERT_TRUE(m.mcOrder);
    modal.answer(c.question + requisition + QStringLiteral("】的单据吗？"), vbYes);
    told.clear();
    errors.clear();
    const int deadlocksBefore = deadlocks();
    const QString ended = c.oper == 4 ? "Select Count(*) From JXC_IOCK Where Code = " + SqlStr(requisition)
                                      : "Select Count(*) From JXC_IOCK Where FlagE > -1 And Code = " + SqlStr(requisition);
    EXPECT_TRUE(meetInADeadlock("Select LYAmount From SC_JGDetail Where BillCode = " + SqlStr(processing) + " For Update",
                                stockRow(QStringLiteral("W1"), QStringLiteral("G1")), [&] {
                                  m.ProcOrder(c.oper, true);
                                  return count(ended) == 0;
                                }))
        << told.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(deadlocks(), deadlocksBefore) << "the two met in a deadlock";
    EXPECT_TRUE(errors.empty()) << errors.front().procedure.toStdString() << ": " << errors.front().description.toStdString();
    EXPECT_EQ(rows(requisitioned), QStringList{"0"});
    EXPECT_EQ(vb::Val(stock(QStringLiteral("W1"), QStringLiteral("G1"))), vb::Val(before) + 2);
  }
}

// Deliveries made by the follow-up command from two sales orders, each then given the other
// order's customer; the second delivery made again from its order replaces the earlier one.
// Clerk B holds the earlier delivery's customer and then asks for the order's, as the same
// command from the first order does. The follow-up holds both customers at once, in their one
// order, before it writes: it waits for B holding neither.
TEST_P(LockOrderPgTest, AFollowUpHoldsTheCustomersOfTheBillsItReplacesWithItsOwn) {
  gParm.AllowZeroKC = 1;
  exec(QStringLiteral("Insert Into Pub_Customer (ID, Code, Name) Values (1, 'KH01', '客户甲'), (2, 'KH02', '客户乙')"));
  auto deliveredOrder = [this](const QString& customer, const QString& name) {
    newBill(2, {}, QStringLiteral("W1"));
    model->mcOrder->CustomerCode = customer;
    model->mcOrder->Customer = name;
    addLine(QStringLiteral("G1"), 5, 10);
    EXPECT_TRUE(model->ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
    const QString order = code();
    const mdlJxc::FollowResult made = followUp(order, 2, 41);
    EXPECT_TRUE(made.Saved && made.Order) << told.join(QLatin1Char('|')).toStdString();
    return std::pair{order, made.Order ? made.Order->Code : QString()};
  };
  const auto [o1, d1] = deliveredOrder(QStringLiteral("KH01"), QStringLiteral("客户甲"));
  const auto [o2, d2] = deliveredOrder(QStringLiteral("KH02"), QStringLiteral("客户乙"));
  ASSERT_FALSE(d1.isEmpty() || d2.isEmpty());
  exec("Update JXC_IOCK Set CustomerCode = 'KH02', Customer = '客户乙' Where Code = " + SqlStr(d1));
  exec("Update JXC_IOCK Set CustomerCode = 'KH01', Customer = '客户甲' Where Code = " + SqlStr(d2));
  told.clear();
  errors.clear();
  const int before = deadlocks();
  mdlJxc::FollowResult again;
  EXPECT_TRUE(meetInADeadlock("Select Name From Pub_Customer Where Code = 'KH02' For Update",
                              "Select Name From Pub_Customer Where Code = 'KH01' For Update", [&] {
                                again = followUp(o2, 2, 41);
                                return again.Saved;
                              }))
      << told.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(deadlocks(), before) << "the two met in a deadlock";
  EXPECT_TRUE(errors.empty()) << errors.front().procedure.toStdString() << ": " << errors.front().description.toStdString();
  EXPECT_EQ(count("Select Count(*) From JXC_IOCK Where Code = " + SqlStr(d2)), 0);
  EXPECT_EQ(rows("Select CustomerCode From JXC_IOCK Where OrderType = 41 And OldCode = " + SqlStr(o2)), QStringList{"KH02"});
  EXPECT_EQ(count("Select Count(*) From JXC_IOCK Where Code = " + SqlStr(d1)), 1);
}

// A receipt made by the follow-up command from a purchase order, its item since changed from G1
// to G2, made again: the earlier receipt's stock and cost go (G2), the new one's come (G1). Clerk
// B holds G1's row and then asks for G2's, stock rows in one case and goods rows in the other.
// The follow-up holds the stock, then the goods, of both receipts at once, G1 first.
TEST_P(LockOrderPgTest, AFollowUpHoldsTheStockAndGoodsOfTheBillsItReplacesWithItsOwn) {
  gParm.GoodsPriceCalcType = 1;
  stockIn(QStringLiteral("W1"), QStringLiteral("G1"), 10, 3);
  stockIn(QStringLiteral("W1"), QStringLiteral("G2"), 10, 3);
  const struct {
    const char* rows;
    QString heldFirst, askedAfter;
  } cases[] = {
      {"stock", stockRow(QStringLiteral("W1"), QStringLiteral("G1")), stockRow(QStringLiteral("W1"), QStringLiteral("G2"))},
      {"goods", goodsRow(QStringLiteral("G1")), goodsRow(QStringLiteral("G2"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    newBill(1, QStringLiteral("W1"));
    addLine(QStringLiteral("G1"), 4, 5);
    ASSERT_TRUE(model->ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
    const QString order = code();
    const mdlJxc::FollowResult first = followUp(order, 1, 31);
    ASSERT_TRUE(first.Saved && first.Order) << told.join(QLatin1Char('|')).toStdString();
    const QString earlier = first.Order->Code;
    exec("Update JXC_IOCKCJB Set CLCode = 'G2' Where BillCode = " + SqlStr(earlier));
    told.clear();
    errors.clear();
    const int before = deadlocks();
    mdlJxc::FollowResult again;
    EXPECT_TRUE(meetInADeadlock(c.askedAfter, c.heldFirst, [&] {
      again = followUp(order, 1, 31);
      return again.Saved;
    })) << told.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(deadlocks(), before) << "the two met in a deadlock";
    EXPECT_TRUE(errors.empty()) << errors.front().procedure.toStdString() << ": " << errors.front().description.toStdString();
    EXPECT_EQ(count("Select Count(*) From JXC_IOCK Where Code = " + SqlStr(earlier)), 0);
    EXPECT_EQ(stock(QStringLiteral("W1"), QStringLiteral("G2")), "10");
  }
  // Each case's receipt stands, with the receipts in stock: 10 of G1, and 4 from each case.
  EXPECT_EQ(stock(QStringLiteral("W1"), QStringLiteral("G1")), "18");
}

// While a login may add bills and lines but may not draw from their tables' ID counters, every
// login takes the IDs of those tables as the largest plus one, under the table's ID lock held to
// the end of its transaction. Clerk B holds the ID lock of the headers (then of the lines) and
// asks for the customer's row (then for the stock of the line's goods), which a new delivery's
// save holds before it asks for the header's ID (the lines' IDs): the save takes the ID locks
// of every table it adds rows to first, before any row, and waits for B holding nothing B asks
// for.
TEST_P(LockOrderPgTest, ASaveOfALoginWithoutTheIdCountersTakesItsIdLocksBeforeItsRows) {
  gParm.AllowZeroKC = 1;
  exec(QStringLiteral("Insert Into Pub_Customer (ID, Code, Name) Values (1, 'C1', '客户甲')"));
  stockIn(QStringLiteral("W1"), QStringLiteral("G1"), 10);  // the tables' counters are made
  const PgScratchRole clerk(QStringLiteral("qx_nocounter"), db().DBName);
  ASSERT_TRUE(clerk.error().isEmpty()) << clerk.error().toStdString();
  untranslated("Grant Select, Insert On JXC_IOCK, JXC_IOCKCJB To " + clerk.name());
  auto idLock = [](const char* table) {
    return QStringLiteral("Select pg_advisory_xact_lock(7301, hashtext('%1'))").arg(QLatin1String(table));
  };
  const struct {
    const char* what;
    QString heldByB, askedByB;
  } meetings[] = {
      {"the header's ID after the customer", idLock("jxc_iock"), "Select Name From Pub_Customer Where Code = 'C1' For Update"},
      {"the lines' IDs after the stock", idLock("jxc_iockcjb"), stockRow(QStringLiteral("W1"), QStringLiteral("G1"))},
  };
  for (const auto& meeting : meetings) {
    SCOPED_TRACE(meeting.what);
    mdlJxc::OrderModel& m = newBill(41, {}, QStringLiteral("W1"));
    m.mcOrder->CustomerCode = QStringLiteral("C1");
    m.mcOrder->Customer = QStringLiteral("客户甲");
    addLine(QStringLiteral("G1"), 1, 10);
    savesWithoutADeadlock(m, meeting.askedByB, meeting.heldByB, QStringLiteral("已经成功保存到数据库中!"));
  }
  EXPECT_EQ(count("Select Count(*) From JXC_IOCK Where OrderType = 41"), 2);
  EXPECT_EQ(stock(QStringLiteral("W1"), QStringLiteral("G1")), "8");
}

// The stock tables' IDs under such a login: a stock row is added only where a warehouse and
// goods pair has none yet, so the save takes the stock table's ID lock only then, with the
// stock it stands for and before the goods rows. A receipt into W1 of G1, whose row is stored,
// goes on while clerk B holds that ID lock; one of G2, which W1 has never held, waits for B,
// who then asks for G2's goods row (held for its cost), and neither waits in a circle.
TEST_P(LockOrderPgTest, ALoginWithoutTheIdCountersTakesTheStockIdLockOnlyForAStockRowItAdds) {
  gParm.GoodsPriceCalcType = 1;
  stockIn(QStringLiteral("W1"), QStringLiteral("G1"), 10);
  stockIn(QStringLiteral("W2"), QStringLiteral("G2"), 10);  // the stock table's counter is made
  const PgScratchRole clerk(QStringLiteral("qx_nostockcounter"), db().DBName);
  ASSERT_TRUE(clerk.error().isEmpty()) << clerk.error().toStdString();
  untranslated("Grant Select, Insert On JXC_CKCJB, JXC_CKCJBPH To " + clerk.name());
  const QString stockIdLock = QStringLiteral("Select pg_advisory_xact_lock(7301, hashtext('jxc_ckcjb'))");
  {
    SCOPED_TRACE("G1, stored in W1");
    std::shared_ptr<DataLink> b = file.secondLink();
    ASSERT_TRUE(b && b->BeginTrans() && b->ExecuteBound(stockIdLock, {})) << (b ? b->LastError().toStdString() : "");
    untranslated("Set lock_timeout = '3s'");
    mdlJxc::OrderModel& m = newBill(31, QStringLiteral("W1"));
    addLine(QStringLiteral("G1"), 1, 10);
    m.mbChanged = true;
    told.clear();
    m.ProcSaveOrder(false);
    untranslated("Reset lock_timeout");
    b->RollbackTrans();
    EXPECT_EQ(told, QStringList{QStringLiteral("已经成功保存到数据库中!")});
    EXPECT_EQ(stock(QStringLiteral("W1"), QStringLiteral("G1")), "11");
  }
  {
    SCOPED_TRACE("G2, never in W1");
    mdlJxc::OrderModel& m = newBill(31, QStringLiteral("W1"));
    addLine(QStringLiteral("G2"), 2, 10);
    savesWithoutADeadlock(m, goodsRow(QStringLiteral("G2")), stockIdLock, QStringLiteral("已经成功保存到数据库中!"));
    EXPECT_EQ(stock(QStringLiteral("W1"), QStringLiteral("G2")), "2");
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, LockOrderPgTest, ::testing::Values(Engine::Server), EngineName);

}  // namespace
