// Clerks saving at the same time on one server: two edits of two different receipts never wait
// for each other in a circle, and an operation the server gives up in a deadlock (forced here by
// a trigger that reports one, in another language than English) runs again whole; when the
// server gives it up every time, the user reads that another user is saving, nothing is written
// and the window keeps the bill.
#include <sqlite3.h>

#include <QFile>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "bills/clsFee.h"
#include "bills_save/TwoClerksFixture.h"
#include "common/ErrorTrap.h"
#include "platform/db/DataLink.h"
#include "lists/mdlCode.h"
#include "system/mdlNewID.h"
#include "system/mdlWriteFault.h"

namespace {

const QString kBusy = QStringLiteral("其他用户正在保存数据，本次没有写入任何内容，请稍后再试。");

// How often the server gives an operation up, and whether the operation is then done.
struct ConflictCase {
  const char* name;
  int conflicts;
  bool done;
};
const ConflictCase kConflictCases[] = {{"once", 1, true}, {"every time", 100, false}};

class BillConflictTest : public TwoClerksTest {
 protected:
  void TearDown() override {
    if (!IsSkipped() && gSys.DB) {
      // The forced conflicts go with the test's data file; nothing else keeps them.
      untranslated("Drop Trigger If Exists qx_test_conflict On JXC_IOCK");
    }
    TwoClerksTest::TearDown();
  }

  // From now on, the first `times` writes (`event`: UPDATE or INSERT) of JXC_IOCK rows are given
  // up as deadlocks, reported in German.
  void forceConflicts(const char* event, int times) {
    untranslated("Drop Sequence If Exists qx_test_conflicts");
    untranslated("Create Sequence qx_test_conflicts");
    untranslated(QStringLiteral("Create Or Replace Function qx_test_conflict() Returns trigger Language plpgsql As $$ "
                                "Begin If nextval('qx_test_conflicts') <= %1 Then "
                                "Raise Exception 'Verklemmung entdeckt' Using Errcode = '40P01'; End If; "
                                "Return New; End $$")
                     .arg(times));
    untranslated("Drop Trigger If Exists qx_test_conflict On JXC_IOCK");
    untranslated(QStringLiteral("Create Trigger qx_test_conflict Before %1 On JXC_IOCK For Each Row "
                                "Execute Function qx_test_conflict()")
                     .arg(QString::fromLatin1(event)));
  }
  int conflictsRaised() { return count("Select Case When is_called Then last_value Else 0 End From qx_test_conflicts"); }

  // The receipt's only fee row settles `sale` with `money`.
  static void feeRow(mdlJxc::OrderModel& m, const QString& sale, double money) {
    FlexGrid* g = m.View().grdPage();
    if (g->Rows() < 2) g->SetRows(2);
    auto fee = std::make_shared<clsFee>();
    fee->RelBillCode = sale;
    fee->RelOrderType = 41;
    fee->BCSFMoney = money;
    g->SetTextMatrix(1, g->ColIndex(QStringLiteral("RelBillCode")), sale);
    g->SetTextMatrix(1, g->ColIndex(QStringLiteral("BCSFMoney")), QString::number(money));
    g->SetRowData(1, QVariant::fromValue(fee));
  }
  QString sale(double amount) {
    newBill(41, {}, QStringLiteral("W1"));
    addLine(QStringLiteral("G1"), 1, amount);
    EXPECT_TRUE(model->ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
    return code();
  }
  QString receipt(const QString& of, double money) {
    newBill(81);
    feeRow(*model, of, money);
    EXPECT_TRUE(model->ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
    return code();
  }
  QString settled(const QString& bill) { return text("Select YSFMoney From JXC_IOCK Where Code = " + SqlStr(bill)); }
  // The user voids the open receipt r and confirms.
  void voidReceipt(mdlJxc::OrderModel& m, const QString& r) {
    modal.answer(QStringLiteral("单据作废后将无法恢复，确实要作废单据【编号=") + r + QStringLiteral("】的单据吗？"), vbYes);
    told.clear();
    m.ProcOrder(9, true);
  }
  // Receipt r, settling 6 of sale s, is stored as before its void was tried.
  void expectNotVoided(const QString& s, const QString& r) {
    EXPECT_NE(text("Select FlagE From JXC_SFB Where Code = " + SqlStr(r)), "-1");
    EXPECT_EQ(settled(s), "6");
    EXPECT_EQ(fees(r), s + "|6");
  }
  QString fees(const QString& receipt) {
    return rows("Select RelBillCode, BCSFMoney From JXC_SFDetail Where BillCode = " + SqlStr(receipt)).join(QLatin1Char('/'));
  }
};

// Clerk B, on his own connection, has deleted his receipt's fee rows and not yet written the
// new one while clerk A saves his edit of another receipt; then B takes his new row's ID and
// writes it. Neither waits for the other in a circle (B's server gives up quickly: had the two
// met in one, B's half would fail), and both receipts are stored as their clerks saved them.
TEST_P(BillConflictTest, TwoClerksEditingTwoReceiptsBothSave) {
  gParm.AllowZeroKC = 1;
  const QString s1 = sale(10), s2 = sale(10);
  const QString r1 = receipt(s1, 6), r2 = receipt(s2, 5);
  mdlJxc::OrderModel& a = openBill(81, r1);
  feeRow(a, s1, 4);
  a.mbChanged = true;

  std::shared_ptr<DataLink> b = file.secondLink();
  ASSERT_TRUE(b);
  std::atomic<bool> deleted{false};
  bool bSaved = false;
  QString bError;
  std::thread clerkB([&] {
    CaughtError err;
    bSaved = TryRun([&] {
      auto run = [&](const QString& sql) {
        if (!b->Execute(sql)) RaiseError(AdoError::Failed, b->LastError());
      };
      if (!b->BeginTrans()) RaiseError(AdoError::Failed, b->LastError());
      if (!b->ExecuteBound(QStringLiteral("Set Local deadlock_timeout = 100"), {})) RaiseError(AdoError::Failed, b->LastError());
      run("Delete From JXC_SFDetail Where BillCode = " + SqlStr(r2));
      deleted = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(600));
      const qint32 id = mdlIndex::GetNewID(*b, QStringLiteral("JXC_SFDetail"));
      run(QStringLiteral("Insert Into JXC_SFDetail (ID, BillCode, RelBillCode, RelOrderType, BCSFMoney, EditFlag) "
                         "Values (%1, ")
              .arg(id) +
          SqlStr(r2) + ", " + SqlStr(s2) + ", 41, 3, 0)");
      run("Update JXC_IOCK Set YSFMoney = 3 Where Code = " + SqlStr(s2));
      if (!b->CommitTrans()) RaiseError(AdoError::Failed, b->LastError());
    }, &err);
    if (!bSaved) {
      bError = err.description;
      b->RollbackTrans();
    }
  });
  while (!deleted) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  told.clear();
  const bool aSaved = a.ProcSaveOrder(false);
  clerkB.join();
  EXPECT_TRUE(aSaved) << told.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(bSaved) << bError.toStdString();
  EXPECT_EQ(fees(r1), s1 + "|4");
  EXPECT_EQ(settled(s1), "4");
  EXPECT_EQ(fees(r2), s2 + "|3");
  EXPECT_EQ(settled(s2), "3");
}

// A receipt's void whose update of the sale it settled the server gives up: once, and the void
// runs again and is done; every time, and the user reads that another user is saving (not that
// the database is old), nothing is voided and the window still shows the bill.
TEST_P(BillConflictTest, AVoidGivenUpInADeadlockRunsAgainOrTellsAnotherUserIsSaving) {
  for (const ConflictCase& c : kConflictCases) {
    SCOPED_TRACE(c.name);
    gParm.AllowZeroKC = 1;
    const QString s = sale(10);
    const QString r = receipt(s, 6);
    mdlJxc::OrderModel& m = openBill(81, r);
    forceConflicts("Update", c.conflicts);
    voidReceipt(m, r);
    if (c.done) {
      EXPECT_EQ(conflictsRaised(), 2) << "the second try went through";
      EXPECT_TRUE(told.isEmpty()) << told.join(QLatin1Char('|')).toStdString();
      EXPECT_EQ(text("Select FlagE From JXC_SFB Where Code = " + SqlStr(r)), "-1");
      EXPECT_EQ(settled(s), "0");
      EXPECT_EQ(m.mcOrder->FlagE, -1);
    } else {
      EXPECT_EQ(conflictsRaised(), mdlJxc::kConflictTries);
      EXPECT_EQ(told, QStringList{QStringLiteral("作废失败：") + kBusy});
      expectNotVoided(s, r);
      EXPECT_NE(m.mcOrder->FlagE, -1);
    }
    untranslated("Drop Trigger qx_test_conflict On JXC_IOCK");
  }
}

// A receipt's void whose update of the sale's settled money the server refuses for a cause that
// is neither another client nor a column the table lacks (a check, a rule in the user's words):
// the user reads that cause, not that the database is old and wants an upgrade, and nothing is
// voided.
TEST_P(BillConflictTest, AVoidWhoseSaleUpdateIsRefusedSaysWhyNotThatTheDatabaseIsOld) {
  const struct {
    const char* name;
    const char* state;
    const char* words;
    QString reason;
  } cases[] = {
      {"a check", "23514", "Neue Zeile verletzt Check-Constraint",
       mdlSystem::WriteFaultText(mdlSystem::WriteFault::Refused)},
      {"a rule's words", "P0001", "应收款已锁定", QStringLiteral("应收款已锁定")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gParm.AllowZeroKC = 1;
    const QString s = sale(10);
    const QString r = receipt(s, 6);
    mdlJxc::OrderModel& m = openBill(81, r);
    untranslated(QStringLiteral("Create Or Replace Function qx_test_refuse() Returns trigger Language plpgsql As $$ "
                                "Begin Raise Exception '%1' Using Errcode = '%2'; End $$")
                     .arg(QString::fromUtf8(c.words), QString::fromLatin1(c.state)));
    untranslated("Create Trigger qx_test_refuse Before Update Of YSFMoney On JXC_IOCK For Each Row "
                 "Execute Function qx_test_refuse()");
    voidReceipt(m, r);
    untranslated("Drop Trigger qx_test_refuse On JXC_IOCK");
    EXPECT_EQ(told, QStringList{QStringLiteral("作废失败：源单[") + s + QStringLiteral("]没有更新：") + c.reason});
    expectNotVoided(s, r);
  }
}

// A follow-up (a sale made from a sales order) whose header the server gives up: once, and the
// sale is made; every time, and the user reads that another user is saving, with no sale made.
TEST_P(BillConflictTest, AFollowUpGivenUpInADeadlockRunsAgainOrTellsAnotherUserIsSaving) {
  for (const ConflictCase& c : kConflictCases) {
    SCOPED_TRACE(c.name);
    gParm.AllowZeroKC = 1;
    modal.answerDialog(QStringLiteral("dlgOrder"), [](QDialog*) { return int(QDialog::Rejected); }).reusable();
    const QString order = salesOrder(QStringLiteral("G1"), 3, 5);
    const int sales = count("Select Count(*) From JXC_IOCK Where OrderType = 41");
    forceConflicts("Insert", c.conflicts);
    told.clear();
    const mdlJxc::FollowResult made = followUp(order, 2, 41);
    ASSERT_TRUE(made.Order);
    EXPECT_EQ(made.Saved, c.done);
    if (c.done) {
      EXPECT_EQ(conflictsRaised(), 2);
      EXPECT_EQ(count("Select Count(*) From JXC_IOCK Where OrderType = 41"), sales + 1);
      EXPECT_EQ(count("Select Count(*) From JXC_IOCKCJB Where BillCode = " + SqlStr(made.Order->Code)), 1);
      EXPECT_EQ(num("Select Sum(AmountExec) From JXC_OrderCJB Where BillCode = " + SqlStr(order)), 3);
    } else {
      EXPECT_EQ(conflictsRaised(), mdlJxc::kConflictTries);
      ASSERT_EQ(told.size(), 1);
      EXPECT_TRUE(told[0].contains(kBusy)) << told[0].toStdString();
      EXPECT_EQ(count("Select Count(*) From JXC_IOCK Where OrderType = 41"), sales);
      EXPECT_EQ(num("Select Sum(AmountExec) From JXC_OrderCJB Where BillCode = " + SqlStr(order)), 0);
    }
    EXPECT_EQ(stocktest::StockDrift(db()), QStringList());
    untranslated("Drop Trigger qx_test_conflict On JXC_IOCK");
  }
}

// An edit of a sale made from a sales order holds the sale, then the order; another clerk holding
// the order asks for the sale. The edit's try is given up while it holds its source bills: it runs
// again whole and is saved, and the try given up leaves nothing in the error log (it was no fault
// of the bill, and a "deleted" or "changed" told after it would blame the bill).
TEST_P(BillConflictTest, AnEditGivenUpWhileHoldingItsSourcesRunsAgain) {
  gParm.AllowZeroKC = 1;
  const QString order = salesOrder(QStringLiteral("G1"), 3, 5);
  newBill(41, {}, QStringLiteral("W1"));
  const clsMtlPtr line = addLine(QStringLiteral("G1"), 2, 5);
  line->RelBillCode = order;
  line->RelOrderType = 2;
  ASSERT_TRUE(model->ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
  const QString sale = code();

  mdlJxc::OrderModel& m = openBill(41, sale);
  m.mcOrder->Remark = QStringLiteral("改过");
  m.mbChanged = true;
  told.clear();
  errors.clear();
  const int before = deadlocks();
  EXPECT_TRUE(meetInADeadlock(rowLock("JXC_IOCK", sale), rowLock("JXC_Order", order), [&] { return m.ProcSaveOrder(false); }))
      << told.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(deadlocks(), before + 1) << "the two met in a deadlock";
  EXPECT_EQ(told, QStringList{QStringLiteral("保存或修改单据成功！")});
  EXPECT_TRUE(errors.empty()) << errors.front().procedure.toStdString() << ": " << errors.front().description.toStdString();
  EXPECT_EQ(text("Select Remark From JXC_IOCK Where Code = " + SqlStr(sale)), "改过");
  EXPECT_EQ(num("Select Sum(AmountExec) From JXC_OrderCJB Where BillCode = " + SqlStr(order)), 2);
}

// A new receipt holds the sale it settles, then the customer; another clerk holding the customer
// asks for the sale. The receipt's try is given up while it holds the partner: it runs again
// whole and is saved, with nothing in the error log.
TEST_P(BillConflictTest, AReceiptGivenUpWhileHoldingItsPartnerRunsAgain) {
  gParm.AllowZeroKC = 1;
  exec(QStringLiteral("Insert Into Pub_Customer (ID, Code, Name) Values (1, 'C1', '客户甲')"));
  newBill(41, {}, QStringLiteral("W1"));
  model->mcOrder->CustomerCode = QStringLiteral("C1");
  model->mcOrder->Customer = QStringLiteral("客户甲");
  addLine(QStringLiteral("G1"), 1, 10);
  ASSERT_TRUE(model->ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
  const QString s = code();

  mdlJxc::OrderModel& m = newBill(81);
  m.mcOrder->CustomerCode = QStringLiteral("C1");
  m.mcOrder->Customer = QStringLiteral("客户甲");
  feeRow(m, s, 6);
  told.clear();
  errors.clear();
  const int before = deadlocks();
  EXPECT_TRUE(meetInADeadlock(rowLock("JXC_IOCK", s), "Select Name From Pub_Customer Where Code = 'C1' For Update",
                              [&] { return m.ProcSaveOrder(false); }))
      << told.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(deadlocks(), before + 1) << "the two met in a deadlock";
  EXPECT_EQ(told, QStringList{QStringLiteral("已经成功保存到数据库中!")});
  EXPECT_TRUE(errors.empty()) << errors.front().procedure.toStdString() << ": " << errors.front().description.toStdString();
  EXPECT_EQ(fees(code()), s + "|6");
  EXPECT_EQ(settled(s), "6");
}

// A follow-up replaces the sales made earlier from its order. While it waits for the order, clerk
// B (holding the order) makes a sale of the order's, and clerk C, an edit of that sale, holds the
// sale and then asks for the order. The follow-up, finding the sale only once it holds the order,
// does not take it then (C holds it and waits for the order: a circle); it starts again and holds
// the sale before the order, as every client does. No deadlock, and the sale is replaced.
TEST_P(BillConflictTest, AFollowUpFindingAnEarlierSaleOnlyOnceItHoldsTheOrderStartsAgain) {
  gParm.AllowZeroKC = 1;
  modal.answerDialog(QStringLiteral("dlgOrder"), [](QDialog*) { return int(QDialog::Rejected); }).reusable();
  const QString order = salesOrder(QStringLiteral("G1"), 3, 5);
  const QString earlier = QStringLiteral("XSCK-B1");
  exec("Insert Into JXC_IOCK (ID, Code, OrderType, InOutType, FlagE, CheckFlag, OldCode) Values (9001, " + SqlStr(earlier) +
       ", 41, -1, 0, 0, '')");

  std::shared_ptr<DataLink> b = file.secondLink(), c = file.secondLink();
  ASSERT_TRUE(b && c);
  auto waiting = [](DataLink& link) {
    RecordsetPtr rs = link.OpenRs(QStringLiteral("Select Count(*) From pg_stat_activity Where wait_event_type = 'Lock' "
                                                 "And datname = current_database()"));
    return rs && !rs->Eof() ? rs->Value(0).toInt() : -1;
  };
  auto until = [](const std::function<bool()>& done) {
    for (int polls = 0; polls < 500 && !done(); ++polls) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  };
  std::atomic<bool> held{false}, cStarts{false}, ended{false};
  bool bDone = false, cDone = false;
  std::thread clerkB([&] {
    bDone = b->BeginTrans() && b->ExecuteBound(rowLock("JXC_Order", order), {}) &&
            b->ExecuteBound("Update JXC_IOCK Set OldCode = " + SqlStr(order) + " Where Code = " + SqlStr(earlier), {});
    held = true;
    until([&] { return waiting(*b) >= 1; });  // the follow-up, for the order
    cStarts = true;
    until([&] { return waiting(*b) >= 2; });  // and C, for the sale
    bDone = bDone && b->CommitTrans();
    if (!bDone) b->RollbackTrans();
    ended = true;
  });
  std::thread clerkC([&] {
    until([&] { return cStarts.load(); });
    cDone = c->BeginTrans() && c->ExecuteBound(QStringLiteral("Set Local deadlock_timeout = 20000"), {}) &&
            c->ExecuteBound(rowLock("JXC_IOCK", earlier), {}) && c->ExecuteBound(rowLock("JXC_Order", order), {}) &&
            c->CommitTrans();
    if (!cDone) c->RollbackTrans();
  });
  until([&] { return held || ended; });
  untranslated("Set deadlock_timeout = 300");
  const int before = deadlocks();
  told.clear();
  errors.clear();
  const mdlJxc::FollowResult made = followUp(order, 2, 41);
  clerkB.join();
  clerkC.join();
  untranslated("Reset deadlock_timeout");
  EXPECT_TRUE(bDone && cDone) << b->LastError().toStdString() << c->LastError().toStdString();
  EXPECT_EQ(deadlocks(), before);
  ASSERT_TRUE(made.Order);
  EXPECT_TRUE(made.Saved) << told.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(errors.empty()) << errors.front().procedure.toStdString() << ": " << errors.front().description.toStdString();
  EXPECT_EQ(count("Select Count(*) From JXC_IOCK Where Code = " + SqlStr(earlier)), 0);
  EXPECT_EQ(rows("Select Code From JXC_IOCK Where OrderType = 41 And OldCode = " + SqlStr(order)), QStringList{made.Order->Code});
  EXPECT_EQ(num("Select Sum(AmountExec) From JXC_OrderCJB Where BillCode = " + SqlStr(order)), 3);
}

INSTANTIATE_TEST_SUITE_P(Engines, BillConflictTest, ::testing::Values(Engine::Server), EngineName);

class FollowNumberTest : public OrderSaveTest {};

// Two copies of the program on one data file: while the first makes a sale from a sales order,
// the second stores a sale under the very number the first has taken for it, before the first
// can write. The follow-up takes a fresh number and is made; the other copy's sale stays.
TEST_P(FollowNumberTest, AFollowUpWhoseNumberAnotherCopyTookTakesAFreshOne) {
  gParm.AllowZeroKC = 1;
  modal.answerDialog(QStringLiteral("dlgOrder"), [](QDialog*) { return int(QDialog::Rejected); }).reusable();
  const QString order = salesOrder(QStringLiteral("G1"), 3, 5);
  // The number the follow-up will be given (the numbering holds nothing back on a data file).
  qint32 childGrid = 0, softId = 0, inOut = 0, relGrid = 0;
  QString caption, preCode, format, parentPath, rptFile, date = QStringLiteral("2024-06-01");
  mdlJxc::InitOrderInfo(41, childGrid, caption, softId, inOut, preCode, format, relGrid, parentPath, rptFile);
  const QString taken = mdlSystem::GetOrderCodeWithDept(41, preCode, format, date);
  ASSERT_FALSE(taken.isEmpty());

  // The other copy writes its sale and commits only once the follow-up waits for the file.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(db().DBSource).constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const QByteArray insert = QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, InOutType, FlagE, CheckFlag) "
                                           "Values (9001, '%1', 41, -1, 0, 0)")
                                .arg(taken)
                                .toUtf8();
  ASSERT_EQ(sqlite3_exec(other, insert.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);
  std::thread commit([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  });
  told.clear();
  const mdlJxc::FollowResult made = followUp(order, 2, 41);
  commit.join();
  sqlite3_close(other);
  ASSERT_TRUE(made.Order);
  EXPECT_TRUE(made.Saved) << told.join(QLatin1Char('|')).toStdString();
  EXPECT_NE(made.Order->Code, taken);
  EXPECT_EQ(count("Select Count(*) From JXC_IOCK Where Code = " + SqlStr(made.Order->Code)), 1);
  EXPECT_EQ(count("Select Count(*) From JXC_IOCKCJB Where BillCode = " + SqlStr(made.Order->Code)), 1);
  EXPECT_EQ(text("Select ID From JXC_IOCK Where Code = " + SqlStr(taken)), "9001");
  EXPECT_EQ(num("Select Sum(AmountExec) From JXC_OrderCJB Where BillCode = " + SqlStr(order)), 3);
}

// Two copies on one data file: the first opens a new sale, numbered with the next free number,
// and the second stores its own sale under that very number at the same moment (its lines before
// the first one's window reads the number's lines, its header after). The new sale starts without
// the other copy's lines, is saved under a fresh number with its own line only, and the other
// copy's sale keeps its line.
TEST_P(FollowNumberTest, ANewBillNumberedAsAnotherCopysBillShowsNoneOfItsLines) {
  gParm.AllowZeroKC = 1;
  qint32 childGrid = 0, softId = 0, inOut = 0, relGrid = 0;
  QString caption, preCode, format, parentPath, rptFile, noDate;
  mdlJxc::InitOrderInfo(41, childGrid, caption, softId, inOut, preCode, format, relGrid, parentPath, rptFile);
  const QString taken = mdlSystem::GetOrderCodeWithDept(41, preCode, format, noDate);
  ASSERT_FALSE(taken.isEmpty());
  std::shared_ptr<DataLink> other = file.secondLink();
  ASSERT_TRUE(other);
  auto write = [&](const QString& sql) { ASSERT_TRUE(other->Execute(sql)) << other->LastError().toStdString(); };
  write("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, OrderNo, Amount, IOType, CKName, EditFlag) Values (7001, " +
        SqlStr(taken) + ", 'G2', '螺母', 1, 4, -1, 'W1', 0)");

  mdlJxc::OrderModel& m = newBill(41, {}, QStringLiteral("W1"));
  ASSERT_EQ(code(), taken) << "the new sale is numbered as the other copy's";
  EXPECT_EQ(m.View().grdPage()->Rows(), m.View().grdPage()->FixedRows());
  write("Insert Into JXC_IOCK (ID, Code, OrderType, InOutType, OutCK, FlagE, CheckFlag) Values (9001, " + SqlStr(taken) +
        ", 41, -1, 'W1', 0, 0)");
  addLine(QStringLiteral("G1"), 1, 5);
  told.clear();
  ASSERT_TRUE(m.ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
  EXPECT_NE(code(), taken);
  EXPECT_EQ(rows("Select CLCode, Amount From JXC_IOCKCJB Where BillCode = " + SqlStr(code())), QStringList{"G1|1"});
  EXPECT_EQ(rows("Select ID, CLCode From JXC_IOCKCJB Where BillCode = " + SqlStr(taken)), QStringList{"7001|G2"});
}

INSTANTIATE_TEST_SUITE_P(Engines, FollowNumberTest, ::testing::Values(Engine::File), EngineName);

}  // namespace
