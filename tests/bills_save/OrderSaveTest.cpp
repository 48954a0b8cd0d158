// Saving a bill in the bill model: the add and the edit-save with their refusals, the number
// taken meanwhile, the round trip of a saved bill, and a failure part-way rolled back.
#include "bills/mdlJxcCheck.h"
#include "bills_save/OrderSaveFixture.h"
#include "support/TestRights.h"

namespace {

class OrderSaveOpsTest : public OrderSaveTest {};

TEST_P(OrderSaveOpsTest, NewBillIsStoredWithLinesStockAndTotals) {
  mdlJxc::OrderModel& m = newBill(31, QStringLiteral("W1"));
  addLine(QStringLiteral("G1"), 2, 5.125);
  addLine(QStringLiteral("G2"), 3, 0.1);
  const clsOrderPtr shown = m.mcOrder;
  ASSERT_TRUE(m.ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();

  EXPECT_TRUE(told.contains(QStringLiteral("已经成功保存到数据库中!")));
  EXPECT_FALSE(m.mbChanged);
  EXPECT_TRUE(m.mbSaved);
  EXPECT_EQ(m.mcOrder, shown) << "the window's bill object stays the caller's";
  EXPECT_GT(m.mcOrder->ID, 0);
  // Totals are the sums of the rounded line sums: 10.25 (5.125 x 2) + 0.3.
  EXPECT_EQ(rows("Select TotalPrice, InOutType, InCK From JXC_IOCK Where Code = " + SqlStr(code())),
            QStringList{"10.55|1|W1"});
  EXPECT_DOUBLE_EQ(m.mcOrder->TotalPrice, 10.55);
  EXPECT_EQ(count("Select Count(*) From JXC_IOCKCJB Where BillCode = " + SqlStr(code())), 2);
  EXPECT_EQ(stock("W1", "G1"), "2");
  EXPECT_EQ(stock("W1", "G2"), "3");
  EXPECT_TRUE(stocktest::StockDrift(db()).isEmpty());

  // "SaveAdd": saved, then a new bill under the next number.
  const QString first = code();
  addLine(QStringLiteral("G1"), 1);
  m.mbChanged = true;
  ASSERT_TRUE(m.ProcSaveOrder(true));
  EXPECT_EQ(stock("W1", "G1"), "3");
  EXPECT_NE(m.mcOrder, shown);
  EXPECT_EQ(m.mcOrder->OperType, 2);
  EXPECT_NE(code(), first);
  EXPECT_EQ(view->Text(mdlJxc::OrderText::Code), code());
  EXPECT_EQ(view->grdPage()->Rows(), view->grdPage()->FixedRows());
}

// Saved, shown again and saved again: header, lines, stock and cents stay as they were; the
// second save of the same model rewrites the bill instead of adding a second one.
TEST_P(OrderSaveOpsTest, SavedBillReloadedAndSavedAgainIsUnchanged) {
  mdlJxc::OrderModel& first = newBill(31, QStringLiteral("W1"));
  first.mcOrder->Vender = QStringLiteral("供应商'甲");
  first.mcOrder->ObjID = 7;
  addLine(QStringLiteral("G1"), 3, 0.1);
  addLine(QStringLiteral("G2"), 1, 2.675);
  ASSERT_TRUE(first.ProcSaveOrder(false));
  const QString bill = code();
  first.mbChanged = true;
  ASSERT_TRUE(first.ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(count("Select Count(*) From JXC_IOCK"), 1);
  const QStringList stored = storedBill(bill);
  const QString g1 = stock("W1", "G1"), g2 = stock("W1", "G2");

  mdlJxc::OrderModel& again = openBill(31, bill);
  ASSERT_EQ(view->grdPage()->Rows() - view->grdPage()->FixedRows(), 2);
  again.mbChanged = true;
  ASSERT_TRUE(again.ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(told.contains(QStringLiteral("保存或修改单据成功！")));
  EXPECT_EQ(storedBill(bill), stored);
  EXPECT_EQ(stock("W1", "G1"), g1);
  EXPECT_EQ(stock("W1", "G2"), g2);
  EXPECT_EQ(rows("Select Vender, ObjID, TotalPrice From JXC_IOCK Where Code = " + SqlStr(bill)),
            QStringList{"供应商'甲|7|2.98"});
}

// A bill opened without an owner keeps the owner it was stored with.
TEST_P(OrderSaveOpsTest, SaveKeepsTheStoredOwner) {
  const QString bill = stockIn(QStringLiteral("W1"), QStringLiteral("G1"), 1);
  exec("Update JXC_IOCK Set ObjID = 42 Where Code = " + SqlStr(bill));
  mdlJxc::OrderModel& m = openBill(31, bill);
  ASSERT_EQ(m.mlngObjID, 0);
  m.mbChanged = true;
  ASSERT_TRUE(m.ProcSaveOrder(false));
  EXPECT_EQ(text("Select ObjID From JXC_IOCK Where Code = " + SqlStr(bill)), "42");
}

// Another client saved a bill under the number this new bill shows: the new bill is added under
// a fresh number, and the other bill is not written over.
TEST_P(OrderSaveOpsTest, NewBillWhoseNumberWasTakenGetsAFreshOne) {
  mdlJxc::OrderModel& m = newBill(31, QStringLiteral("W1"));
  const QString shown = code();
  ASSERT_FALSE(shown.isEmpty());
  addLine(QStringLiteral("G1"), 5);
  storeBill(31, shown, QStringLiteral("李四"), QStringLiteral("W9"));
  ASSERT_TRUE(m.ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();

  EXPECT_NE(code(), shown);
  EXPECT_EQ(view->Text(mdlJxc::OrderText::Code), code());
  EXPECT_EQ(rows("Select BillMan, InCK From JXC_IOCK Where Code = " + SqlStr(shown)), QStringList{"李四|W9"});
  EXPECT_EQ(count("Select Count(*) From JXC_IOCKCJB Where BillCode = " + SqlStr(shown)), 0);
  EXPECT_EQ(count("Select Count(*) From JXC_IOCKCJB Where BillCode = " + SqlStr(code())), 1);
}

// Refusals of the save: nothing stored changes, the window keeps the bill, its changed flag and
// its lines, and the user is told why.
TEST_P(OrderSaveOpsTest, RefusedSaveChangesNothing) {
  struct Case {
    const char* name;
    std::function<void(const QString& bill)> arrange;
    QString told;
  };
  const std::vector<Case> cases = {
      {"audited here", [this](const QString&) { model->mcOrder->CheckFlag = 1; },
       QStringLiteral("单据已经审核过，不能修改!")},
      {"audited by another client",
       [this](const QString& b) { exec("Update JXC_IOCK Set CheckFlag = 1 Where Code = " + SqlStr(b)); },
       QStringLiteral("该单据已被审核，无法修改或删除，请先反审！\r")},
      {"executed",
       [this](const QString& b) { exec("Update JXC_IOCK Set FlagE = 2 Where Code = " + SqlStr(b)); },
       QStringLiteral("该单据已经执行，无法修改或删除，请先点击【操作】-【反执行】！\r")},
      {"referenced",
       [this](const QString& b) {
         exec("Insert Into JXC_IOCK (ID, Code, OrderType, InOutType, OutCK, FlagE) Values (90, 'TH1', 33, -1, 'W1', 0)");
         exec("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, Amount, IOType, CKName, RelBillCode, RelOrderType, "
                "EditFlag) Values (90, 'TH1', 'G1', 1, -1, 'W1', " +
                SqlStr(b) + ", 31, 0)");
       },
       QStringLiteral("该单据已被引用，无法修改或删除！")},
      {"empty number", [this](const QString&) { view->SetText(mdlJxc::OrderText::Code, {}); },
       QStringLiteral("单据号为空无法保存，可能是因为网络不畅通导致！")},
      {"no lines",
       [this](const QString&) { view->grdPage()->SetRows(view->grdPage()->FixedRows()); },
       QStringLiteral("单据没有数据，将无法保存！")},
      {"quantity 0", [this](const QString&) { addLine(QStringLiteral("G2"), 0); },
       QStringLiteral("商品[G2]数量为0,请输入数量或者删除！")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec("Delete From JXC_IOCK");
    exec("Delete From JXC_IOCKCJB");
    exec("Delete From JXC_CKCJB");
    const QString bill = stockIn(QStringLiteral("W1"), QStringLiteral("G1"), 4);
    mdlJxc::OrderModel& m = openBill(31, bill);
    const QStringList stored = storedBill(bill);
    m.mcOrder->InCK = QStringLiteral("W2");
    m.mbChanged = true;
    told.clear();
    c.arrange(bill);
    const clsOrder before = *m.mcOrder;
    const int lines = view->grdPage()->Rows();
    EXPECT_FALSE(m.ProcSaveOrder(false));
    EXPECT_TRUE(std::any_of(told.begin(), told.end(), [&](const QString& s) { return s.startsWith(c.told); }))
        << told.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("保存或修改单据成功！")));
    EXPECT_TRUE(m.mbChanged);
    EXPECT_EQ(m.mcOrder->InCK, "W2");
    EXPECT_EQ(m.mcOrder->Code, before.Code);
    EXPECT_EQ(m.mcOrder->BillMan, before.BillMan);
    EXPECT_EQ(view->grdPage()->Rows(), lines);
    if (QString(c.name) != "audited by another client" && QString(c.name) != "executed")
      EXPECT_EQ(storedBill(bill), stored);
    EXPECT_EQ(stock("W1", "G1"), "4");
    EXPECT_EQ(stock("W2", "G1"), "0");
  }
}

// Taking stock below zero is refused, also when the user turned the stock reminders off
// (AutoCKTip 0); the reminders themselves are then not shown.
TEST_P(OrderSaveOpsTest, NegativeStockIsRefusedWhateverTheReminderOption) {
  stockIn(QStringLiteral("W1"), QStringLiteral("G1"), 2);
  for (int tip : {1, 0}) {
    SCOPED_TRACE(tip);
    gSet.AutoCKTip = tip;
    mdlJxc::OrderModel& m = newBill(41, {}, QStringLiteral("W1"));
    const clsMtlPtr line = addLine(QStringLiteral("G1"), 5);
    told.clear();
    EXPECT_FALSE(m.ProcSaveOrder(false));
    EXPECT_TRUE(m.mbChanged);
    EXPECT_EQ(m.mcOrder->ID, 0);
    EXPECT_EQ(line->ID, -1) << "a line keeps no ID of a rolled-back row";
    EXPECT_FALSE(told.filter(QStringLiteral("G1")).isEmpty()) << told.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count("Select Count(*) From JXC_IOCK Where OrderType = 41"), 0);
    EXPECT_EQ(stock("W1", "G1"), "2");
  }
}

// A line that takes the stock below the warehouse's lower limit is painted and reminded of once,
// unless the reminders are off; the save goes through either way.
TEST_P(OrderSaveOpsTest, LimitRemindersFollowTheOption) {
  stockIn(QStringLiteral("W1"), QStringLiteral("G1"), 10);
  exec("Update JXC_CKCJB Set DownAmount = 8 Where CKName = 'W1' And CLCode = 'G1'");
  for (int tip : {1, 0}) {
    SCOPED_TRACE(tip);
    gSet.AutoCKTip = tip;
    mdlJxc::OrderModel& m = newBill(41, {}, QStringLiteral("W1"));
    addLine(QStringLiteral("G1"), 3);
    told.clear();
    ASSERT_TRUE(m.ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
    const QStringList reminders = told.filter(QStringLiteral("下限是8"));
    EXPECT_EQ(reminders.size(), tip == 1 ? 1 : 0) << told.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(told.last(), QStringLiteral("已经成功保存到数据库中!"));
    EXPECT_EQ(view->grdPage()->Cell(flexcpBackColor, 1, 1).toInt(), 0xB58BFA);
  }
  EXPECT_EQ(stock("W1", "G1"), "4");
}

// A statement failing part-way through the save (the partner totals, after header and lines
// were written) rolls the whole save back: a new bill stays unsaved, an edited one as stored.
TEST_P(OrderSaveOpsTest, FailurePartWayRollsEverythingBack) {
  const QString in = stockIn(QStringLiteral("W1"), QStringLiteral("G1"), 10);
  mdlJxc::OrderModel& out = newBill(41, {}, QStringLiteral("W1"));
  addLine(QStringLiteral("G1"), 3);
  ASSERT_TRUE(out.ProcSaveOrder(false));
  const QString sale = code();
  const QStringList stored = storedBill(sale);
  // The receivables view reads the customers: it goes first, or the server keeps the table.
  exec(QStringLiteral("Drop View v_ysfb"));
  exec(QStringLiteral("Drop Table Pub_Customer"));

  mdlJxc::OrderModel& edit = openBill(41, sale);
  edit.mcOrder->Customer = QStringLiteral("客户乙");
  view->grdPage()->SetTextMatrix(1, view->grdPage()->ColIndex(QStringLiteral("Amount")), QStringLiteral("4"));
  mdlMtl::MtlOfRowData(view->grdPage()->RowData(1))->SetAmount(4);
  edit.mbChanged = true;
  told.clear();
  EXPECT_FALSE(edit.ProcSaveOrder(false));
  EXPECT_TRUE(edit.mbChanged);
  EXPECT_FALSE(told.filter(QStringLiteral("保存失败")).isEmpty()) << told.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(storedBill(sale), stored);
  EXPECT_EQ(stock("W1", "G1"), "7");

  mdlJxc::OrderModel& fresh = newBill(41, {}, QStringLiteral("W1"));
  addLine(QStringLiteral("G1"), 1);
  EXPECT_FALSE(fresh.ProcSaveOrder(false));
  EXPECT_EQ(fresh.mcOrder->ID, 0);
  EXPECT_EQ(fresh.mcOrder->OperType, 2);
  EXPECT_EQ(count("Select Count(*) From JXC_IOCK Where Code = " + SqlStr(code())), 0);
  EXPECT_EQ(count("Select Count(*) From JXC_IOCKCJB Where BillCode = " + SqlStr(code())), 0);
  EXPECT_EQ(stock("W1", "G1"), "7");
  EXPECT_TRUE(stocktest::StockDrift(db()).isEmpty());
  (void)in;
}

// "Add" on a changed bill asks to save it; when that save is refused the edits stay.
TEST_P(OrderSaveOpsTest, AddKeepsTheEditsWhenTheSaveWasRefused) {
  stockIn(QStringLiteral("W1"), QStringLiteral("G1"), 2);
  newBill(41, {}, QStringLiteral("W1"));
  addLine(QStringLiteral("G1"), 1);
  ASSERT_TRUE(model->ProcSaveOrder(false));
  mdlJxc::OrderModel& m = openBill(41, code());
  const clsOrderPtr shown = m.mcOrder;
  // More than there is in stock: the save will be refused.
  mdlMtl::MtlOfRowData(view->grdPage()->RowData(1))->SetAmount(5);
  m.mbChanged = true;
  modal.answer(QStringLiteral("单据已经改变，是否保存当前单据?"), vbYes);
  m.ProcOrder(2, true);
  EXPECT_EQ(m.mcOrder, shown);
  EXPECT_TRUE(m.mbChanged);
  ASSERT_EQ(view->grdPage()->Rows() - view->grdPage()->FixedRows(), 1);
  EXPECT_EQ(mdlMtl::MtlOfRowData(view->grdPage()->RowData(1))->Amount(), 5);

  // Answering No discards the edits and starts a new bill.
  modal.answer(QStringLiteral("单据已经改变，是否保存当前单据?"), vbNo);
  m.ProcOrder(2, true);
  EXPECT_NE(m.mcOrder, shown);
  EXPECT_EQ(m.mcOrder->OperType, 2);
  EXPECT_NE(m.mcOrder->Code, shown->Code);
  EXPECT_FALSE(m.mbChanged);
  EXPECT_EQ(view->grdPage()->Rows(), view->grdPage()->FixedRows());
  EXPECT_EQ(stock("W1", "G1"), "1");
}

// The edit-save from the toolbar ("Edit"): the rights check first, then the checks of the
// window's values.
TEST_P(OrderSaveOpsTest, EditSaveNeedsTheRight) {
  const QString bill = stockIn(QStringLiteral("W1"), QStringLiteral("G1"), 1);
  mdlJxc::OrderModel& m = openBill(31, bill);
  m.SetMsgID(1381);
  RefuseOper(1381, 3);
  modal.answer(mdlRights::DenialText(), vbOK);
  m.mcOrder->InCK = QStringLiteral("W2");
  m.mbChanged = true;
  m.ProcOrder(3, true);
  EXPECT_EQ(text("Select InCK From JXC_IOCK Where Code = " + SqlStr(bill)), "W1");
  EXPECT_TRUE(m.mbChanged);
}

// Every save asks the right of what it writes: 修改 to rewrite a stored bill, 新增 to add one (a
// new bill, or a stored one under a number no bill of the kind holds). Refused, the rights
// message is shown, nothing is written and the window keeps its edits; the other right alone
// stops nothing.
TEST_P(OrderSaveOpsTest, ASaveAsksTheRightOfWhatItWrites) {
  struct Case {
    const char* name;
    bool stored;       // a stored bill shown, else a new one
    const char* code;  // the number typed over the stored bill's (none: its own)
    int refusedOper;
    bool saved;
  };
  const Case cases[] = {
      {"stored bill, edit refused", true, nullptr, 3, false},
      {"stored bill, add refused", true, nullptr, 2, true},
      {"stored bill under a free number, add refused", true, "RK-FREE", 2, false},
      {"stored bill under a free number, edit refused", true, "RK-FREE", 3, true},
      {"new bill, add refused", false, nullptr, 2, false},
      {"new bill, edit refused", false, nullptr, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec("Delete From JXC_IOCK");
    exec("Delete From JXC_IOCKCJB");
    exec("Delete From JXC_CKCJB");
    mdlRights::UserPermDict().clear();
    const QString bill = stockIn(QStringLiteral("W1"), QStringLiteral("G1"), 4);
    const QStringList before = storedBill(bill);
    mdlJxc::OrderModel* m = nullptr;
    if (c.stored) {
      m = &openBill(31, bill);
      m->mcOrder->InCK = QStringLiteral("W2");
      m->mbChanged = true;
      if (c.code) view->SetText(mdlJxc::OrderText::Code, QString::fromUtf8(c.code));
    } else {
      m = &newBill(31, QStringLiteral("W1"));
      addLine(QStringLiteral("G1"), 2);
    }
    m->SetMsgID(1381);
    RefuseOper(1381, c.refusedOper);
    if (!c.saved) modal.answer(mdlRights::DenialText(), vbOK);
    told.clear();
    EXPECT_EQ(m->ProcSaveOrder(false), c.saved) << told.join(QLatin1Char('|')).toStdString();
    modal.expectAllUsed();
    if (c.saved) {
      // A rewrite keeps one bill; an addition makes a second.
      EXPECT_EQ(count("Select Count(*) From JXC_IOCK"), c.stored && !c.code ? 1 : 2);
      continue;
    }
    EXPECT_TRUE(told.isEmpty()) << told.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(m->mbChanged);
    EXPECT_EQ(count("Select Count(*) From JXC_IOCK"), 1);
    EXPECT_EQ(storedBill(bill), before);
    EXPECT_EQ(stock("W1", "G1"), "4");
    if (c.stored) {
      EXPECT_EQ(m->mcOrder->InCK, "W2");
      EXPECT_EQ(view->Text(mdlJxc::OrderText::Code), c.code ? QString::fromUtf8(c.code) : bill);
    }
  }
  mdlRights::UserPermDict().clear();
}

TEST_P(OrderSaveOpsTest, EditSaveFromTheToolbarRewritesTheBill) {
  const QString bill = stockIn(QStringLiteral("W1"), QStringLiteral("G1"), 1);
  mdlJxc::OrderModel& m = openBill(31, bill);
  m.mcOrder->InCK = QStringLiteral("W2");
  m.mbChanged = true;
  m.ProcOrder(3, true);
  EXPECT_EQ(m.mlngOperType, 3);
  EXPECT_FALSE(m.mbChanged);
  EXPECT_EQ(text("Select InCK From JXC_IOCK Where Code = " + SqlStr(bill)), "W2");
  // The warehouse the lines left is recounted as well.
  EXPECT_EQ(stock("W1", "G1"), "0");
  EXPECT_EQ(stock("W2", "G1"), "1");
}

// Lines removed from the grid are gone from the stock once the bill is saved.
TEST_P(OrderSaveOpsTest, RemovedLinesLeaveTheStockOnSave) {
  newBill(31, QStringLiteral("W1"));
  addLine(QStringLiteral("G1"), 2);
  addLine(QStringLiteral("G2"), 3);
  ASSERT_TRUE(model->ProcSaveOrder(false));
  const QString bill = code();
  mdlJxc::OrderModel& m = openBill(31, bill);
  FlexGrid* g = view->grdPage();
  m.mRemovedLines << mdlMtl::MtlOfRowData(g->RowData(2));
  g->RemoveItem(2);
  m.mbChanged = true;
  ASSERT_TRUE(m.ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(m.mRemovedLines.isEmpty());
  EXPECT_EQ(stock("W1", "G1"), "2");
  EXPECT_EQ(stock("W1", "G2"), "0");
  EXPECT_TRUE(stocktest::StockDrift(db()).isEmpty());
}

// The line figures only other bills write (here an order line's delivery date) go back to the
// lines of each goods item as they kept them once the save has written the lines again, whether
// they were read on their own or with the comparison of the bill's rows: a line with a date gets
// its date back, a line without one none.
TEST_P(OrderSaveOpsTest, KeptLineFiguresGoBackToEachLineAsItKeptThem) {
  newBill(1);
  addLine(QStringLiteral("G1"), 10);
  addLine(QStringLiteral("G2"), 5);
  ASSERT_TRUE(model->ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
  const QString order = code();
  exec("Update JXC_OrderCJB Set SJJHDate = '2024-05-06' Where CLCode = 'G1' And BillCode = " + SqlStr(order));
  const QString dates = "Select CLCode, SJJHDate From JXC_OrderCJB Where BillCode = " + SqlStr(order) + " Order By CLCode";
  const QStringList stored = rows(dates);
  ASSERT_EQ(stored.size(), 2);
  ASSERT_NE(stored[0].section(QLatin1Char('|'), 1), stored[1].section(QLatin1Char('|'), 1));

  mdlJxc::KeptLineColumns read;
  ASSERT_TRUE(mdlJxc::ReadKeptLineColumns(db(), 1, order, &read));
  QString shown;
  ASSERT_EQ(mdlJxc::BillOwnRows(db(), 1, order, &shown), mdlJxc::Stored::Yes);
  clsOrder work;
  work.SetOrderType(1);
  work.Code = order;
  std::optional<QList<clsMtlPtr>> lines;
  mdlJxc::KeptLineColumns compared;
  ASSERT_TRUE(mdlJxc::BillRowsUnchanged(db(), work, shown, {}, &lines, nullptr, &compared));
  ASSERT_TRUE(lines.has_value());
  EXPECT_EQ(compared.table, read.table);
  EXPECT_EQ(compared.columns, read.columns);
  EXPECT_EQ(compared.byCode, read.byCode);

  for (const mdlJxc::KeptLineColumns* kept : {&read, &compared}) {
    exec("Update JXC_OrderCJB Set SJJHDate = '2030-01-01' Where BillCode = " + SqlStr(order));
    ASSERT_TRUE(mdlJxc::PutBackKeptLineColumns(db(), *kept));
    EXPECT_EQ(rows(dates), stored);
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, OrderSaveOpsTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
