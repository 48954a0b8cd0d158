// What stays right when a bill changes under a partner or under a second client: partner totals
// follow every operation that changes a partner's bills, a mark writes only its own columns,
// and an edit, delete or void checks the stored bill again inside its transaction.
#include "bills/OrderLineCalc.h"
#include "bills/clsFee.h"
#include "bills/mdlJxcFollow.h"
#include "bills_sync/BillSyncFixture.h"

namespace {

// ---- one client ----

// Moving a receipt to another vendor, deleting a bill whose window shows another vendor, a
// return made as a follow-up and the advance bill of an audited order: every vendor or customer
// whose bills changed holds the totals of its bills.
TEST_P(BillSyncTest, PartnerTotalsFollowEveryOperationOnTheirBills) {
  const QString r = receipt("V1", 10, 10);
  ASSERT_EQ(vendorTotals("V1"), "100|0|100");

  // Moved to V2: V1 no longer counts it.
  openBill(31, r);
  model->mcOrder->CustomerCode = "V2";
  model->mcOrder->Vender = vendorName("V2");
  model->mbChanged = true;
  ASSERT_TRUE(model->ProcSaveOrder(false)) << told.join('|').toStdString();
  EXPECT_EQ(vendorTotals("V1"), "0|0|0");
  EXPECT_EQ(vendorTotals("V2"), "100|0|100");

  // Deleted while the window shows V1 again (not saved): the vendor it is stored under drops it.
  openBill(31, r);
  model->mcOrder->CustomerCode = "V1";
  model->mcOrder->Vender = vendorName("V1");
  modal.answer(QStringLiteral("确实要删除单据【编号=") + r + QStringLiteral("】的单据吗？"), vbYes);
  model->ProcOrder(4, true);
  ASSERT_EQ(count("Select Count(*) From JXC_IOCK Where Code = " + SqlStr(r)), 0);
  EXPECT_EQ(vendorTotals("V2"), "0|0|0");

  // A return generated from a receipt counts against its vendor at once.
  const QString r2 = receipt("V1", 10, 10);
  openBill(31, r2);
  const mdlJxc::FollowResult made =
      mdlJxc::BuildRelOrder(*model->mcOrder, 33, view->grdPage(), QStringLiteral("2024-05-02"), [this](const QString& m) { told << m; });
  ASSERT_TRUE(made.Saved) << told.join('|').toStdString();
  EXPECT_EQ(vendorTotals("V1"), "0|0|0");

  // The advance receipt of an audited sales order counts as the customer's money received.
  clsOrder order;
  order.SetOrderType(2);
  order.Code = QStringLiteral("XSDD1");
  order.BillDate = QStringLiteral("2024-05-01");
  order.CustomerCode = QStringLiteral("C1");
  order.Customer = QStringLiteral("丙客");
  order.YUSFK = 30;
  {
    TransScope t(db());
    ASSERT_TRUE(mdlJxc::AddOrder(order, [this](const QString& m) { told << m; }));
    ASSERT_TRUE(t.Commit());
  }
  openBill(2, order.Code);
  model->ProcAudit(1);
  ASSERT_EQ(count("Select Count(*) From JXC_SFB Where OrderType = 81"), 1) << told.join('|').toStdString();
  EXPECT_EQ(rows("Select TotalJE, TotalYSFMoney, TotalWSFMoney From Pub_Customer Where Code = 'C1'"),
            QStringList{"0|30|-30"});
  EXPECT_TRUE(errors.empty());
}

// A payment of 8.625 typed against a receipt of 10: the row takes it as money (8.62, a half to
// the even neighbour), and the payment's total, the receipt's settled and open amounts and the
// vendor's totals read that one figure.
TEST_P(BillSyncTest, AFeeRowFinerThanCentsIsTakenInAsMoney) {
  const QString r = receipt("V1", 1, 10);
  vendorBill(71, "V1");
  FlexGrid* g = view->grdPage();
  auto fee = std::make_shared<clsFee>();
  fee->RelBillCode = r;
  fee->RelOrderType = 31;
  fee->WSFMoney = 10;
  g->SetRows(g->FixedRows() + 1);
  g->SetTextMatrix(1, g->ColIndex(QStringLiteral("RelBillCode")), r);
  g->SetTextMatrix(1, g->ColIndex(QStringLiteral("WSFMoney")), QStringLiteral("10"));
  g->SetRowData(1, QVariant::fromValue(fee));
  mdlJxc::OrderLineCalc cells(*model);
  const int col = g->ColIndex(QStringLiteral("BCSFMoney"));
  QString typed = QStringLiteral("8.625");
  ASSERT_EQ(cells.ValidateEdit(1, col, typed), mdlJxc::CellEdit::Applied);
  g->SetTextMatrix(1, col, typed);
  EXPECT_EQ(typed, "8.62");
  EXPECT_DOUBLE_EQ(fee->BCSFMoney, 8.62);
  ASSERT_TRUE(model->ProcSaveOrder(false)) << told.join('|').toStdString();
  const QString pay = code();

  EXPECT_EQ(text("Select BCSFMoney From JXC_SFDetail Where BillCode = " + SqlStr(pay)), "8.62");
  EXPECT_EQ(text("Select TotalPrice From JXC_SFB Where Code = " + SqlStr(pay)), "8.62");
  EXPECT_EQ(text("Select YSFMoney From JXC_IOCK Where Code = " + SqlStr(r)), "8.62");
  EXPECT_NEAR(num("Select TotalPrice-YSFMoney-YTMoney-YUSFK From JXC_IOCK Where Code = " + SqlStr(r)), 1.38, 1e-9);
  EXPECT_EQ(vendorTotals("V1"), "10|8.62|1.38");
}

// Audit and un-audit write their marks on the row as stored: a change saved meanwhile, the
// owner the window never loaded and the log row of a header save all stay.
TEST_P(BillSyncTest, AuditWritesOnlyItsMarks) {
  gSet.AutoLog = 1;
  const QString r = receipt("V1", 10, 10);
  exec("Update JXC_IOCK Set ObjID = 7 Where Code = " + SqlStr(r));
  openBill(31, r);
  // A figure other bills keep on this one (settled money) changes meanwhile: the audit keeps it.
  exec("Update JXC_IOCK Set YSFMoney = 3 Where Code = " + SqlStr(r));
  const QString logged = "Select Count(*) From Sys_Log Where Action = '修改操作' And BillCode = " + SqlStr(r);
  const int before = count(logged);

  model->ProcAudit(1);
  EXPECT_EQ(rows("Select CheckFlag, AuthMan, ObjID, YSFMoney, TotalPrice From JXC_IOCK Where Code = " + SqlStr(r)),
            QStringList{"1|张三|7|3|100"});
  EXPECT_TRUE(testdb::Scalar(db(), "Select AuthDate From JXC_IOCK Where Code = " + SqlStr(r)).toDateTime().isValid());
  EXPECT_EQ(count(logged), before + 1);
  EXPECT_EQ(model->mcOrder->CheckFlag, 1);

  model->ProcAudit(0);
  EXPECT_EQ(rows("Select CheckFlag, AuthMan, ObjID, YSFMoney From JXC_IOCK Where Code = " + SqlStr(r)),
            QStringList{"0||7|3"});
  EXPECT_TRUE(testdb::Scalar(db(), "Select AuthDate From JXC_IOCK Where Code = " + SqlStr(r)).isNull());
  EXPECT_EQ(count(logged), before + 2);
  EXPECT_TRUE(errors.empty());
}

// ---- two clients ----

// One client saves its edit of a receipt of V1 and has not committed when the other saves a
// payment to V1: the second waits for the vendor's row and then sums both bills as they are.
TEST_P(BillSyncTest, TwoClientsSavingBillsOfOneVendorKeepItsTotals) {
  const QString r = receipt("V1", 10, 5);
  ASSERT_EQ(vendorTotals("V1"), "50|0|50");
  openBill(31, r);
  setFirstAmount(4);
  std::unique_ptr<QProcess> other;
  {
    TransScope first(db());
    ASSERT_TRUE(first.Active());
    ASSERT_TRUE(model->ProcSaveOrder(false)) << told.join('|').toStdString();
    other = startClient("pay", {});
    QThread::msleep(800);
    EXPECT_EQ(other->state(), QProcess::Running) << "the payment waits for the vendor's row";
    ASSERT_TRUE(first.Commit());
  }
  finish(*other);
  EXPECT_EQ(count("Select Count(*) From JXC_SFB Where OrderType = 71"), 1);
  EXPECT_EQ(vendorTotals("V1"), "20|15|5");
}

// While the delete or void question is on screen, the other client returns goods of the
// receipt or audits it: the answer Yes then finds the bill referenced or audited, refuses
// with the words of the check made before the question and changes nothing.
TEST_P(BillSyncTest, DeleteOrVoidRacingAReturnOrAnAuditIsRefused) {
  struct Case {
    const char* name;
    qint32 oper;
    const char* client;
    QString refusal;
  };
  const std::vector<Case> cases = {
      {"delete racing a return", 4, "return", QStringLiteral("该单据已被引用，无法修改或删除！\r")},
      {"void racing a return", 9, "return", QStringLiteral("该单据已被引用，无法作废！\r")},
      {"delete racing an audit", 4, "audit", QStringLiteral("该单据已被审核，无法修改或删除，请先反审！\r")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* table : {"JXC_IOCK", "JXC_IOCKCJB", "JXC_CKCJB", "JXC_CKCJBPH"}) exec(QStringLiteral("Delete From ") + table);
    const QString r = receipt("V1", 10, 5);
    openBill(31, r);
    told.clear();
    const QString question = c.oper == 4 ? QStringLiteral("确实要删除单据【编号=") + r + QStringLiteral("】的单据吗？")
                                         : QStringLiteral("单据作废后将无法恢复，确实要作废单据【编号=") + r +
                                               QStringLiteral("】的单据吗？");
    modal.on(QStringLiteral("the question, while the other client works"),
             [question](const ModalRequest& q) { return q.text == question; },
             [&](const ModalRequest&) {
               runClient(QString::fromLatin1(c.client), r);
               return ModalAnswer{vbYes, {}, {}, 0};
             });
    model->mbChanged = true;
    model->ProcOrder(c.oper, true);
    ASSERT_FALSE(told.isEmpty());
    EXPECT_TRUE(told.back().startsWith(c.refusal)) << told.back().toStdString();
    EXPECT_EQ(rows("Select FlagE From JXC_IOCK Where Code = " + SqlStr(r)), QStringList{"0"});
    EXPECT_EQ(count("Select Count(*) From JXC_IOCKCJB Where EditFlag = -1"), 0);
    EXPECT_EQ(stock("W1", "G1"), QString::fromLatin1(QByteArray(c.client) == "return" ? "8" : "10"));
    EXPECT_TRUE(model->mbChanged);
    EXPECT_TRUE(stocktest::StockDrift(db()).isEmpty());
  }
}

// The other client has saved a return of the receipt and not committed yet when this client
// saves its edit of the receipt: the edit waits, finds the return and is refused, so the
// returned quantity on the receipt's line stays.
TEST_P(BillSyncTest, AnEditRacingAReturnIsRefusedAndKeepsTheReturnedQuantity) {
  const QString r = receipt("V1", 10, 5);
  openBill(31, r);
  setFirstAmount(12);
  told.clear();
  QTemporaryDir dir;
  const QString go = dir.filePath(QStringLiteral("go"));
  std::unique_ptr<QProcess> other = startClient("return", r, go);
  QFile(go).open(QIODevice::WriteOnly);
  EXPECT_FALSE(model->ProcSaveOrder(false));
  finish(*other);
  ASSERT_FALSE(told.isEmpty());
  EXPECT_TRUE(told.back().startsWith(QStringLiteral("该单据已被引用，无法修改或删除！\r"))) << told.back().toStdString();
  EXPECT_EQ(rows("Select Amount, AmountExec From JXC_IOCKCJB Where BillCode = " + SqlStr(r)), QStringList{"10|2"});
  EXPECT_EQ(stock("W1", "G1"), "8");
  EXPECT_TRUE(model->mbChanged);
  EXPECT_TRUE(stocktest::StockDrift(db()).isEmpty());
}

// This client's window shows the receipt when the other client edits it; the audit asked here
// then is refused and leaves the other client's edit and the owner: the header's total still
// equals its lines.
TEST_P(BillSyncTest, AnAuditAfterAnotherClientsEditIsRefusedAndKeepsTheEdit) {
  const QString r = receipt("V1", 10, 5);
  exec("Update JXC_IOCK Set ObjID = 7 Where Code = " + SqlStr(r));
  openBill(31, r);
  const QString out = runClient("edit", r);
  ASSERT_EQ(rows("Select Sum(SumP) From JXC_IOCKCJB Where BillCode = " + SqlStr(r)), QStringList{"20"}) << out.toStdString();
  // The auditor never saw the other client's version: refused, the window offers it afresh.
  modal.answer(mdlJxc::BillChangedText(r) + QStringLiteral("\r\r是否重新打开该单据？"), vbNo);
  model->ProcAudit(1);
  EXPECT_EQ(rows("Select CheckFlag, ObjID, TotalPrice From JXC_IOCK Where Code = " + SqlStr(r)), QStringList{"0|7|20"});
  EXPECT_EQ(vendorTotals("V1"), "20|0|20");
}

// This client shows a stored receipt and types a number for it that the other client's new
// receipt takes: saved after the other's commit, or while the other still holds its
// transaction, the save is refused naming the number; neither bill changes and no number is
// stored twice.
TEST_P(BillSyncTest, ANumberTypedThatAnotherClientsBillTookIsRefused) {
  for (const bool racing : {false, true}) {
    SCOPED_TRACE(racing ? "the other client commits while this one saves" : "the other client has committed");
    const QString taken = racing ? QStringLiteral("RK-RACE") : QStringLiteral("RK-TAKEN");
    const QString mine = receipt("V1", 10, 5);
    const QStringList before = storedBill(mine);
    openBill(31, mine);
    view->SetText(mdlJxc::OrderText::Code, taken);
    model->mbChanged = true;
    told.clear();
    if (racing) {
      QTemporaryDir dir;
      const QString go = dir.filePath(QStringLiteral("go"));
      std::unique_ptr<QProcess> other = startClient("take", taken, go);
      QFile(go).open(QIODevice::WriteOnly);
      EXPECT_FALSE(model->ProcSaveOrder(false));
      finish(*other);
    } else {
      runClient("take", taken);
      EXPECT_FALSE(model->ProcSaveOrder(false));
    }
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.back(), QStringLiteral("单据编号[") + taken + QStringLiteral("]已被另一张单据使用，不能保存！请换一个编号。"));
    EXPECT_EQ(storedBill(mine), before);
    EXPECT_EQ(rows("Select CustomerCode, TotalPrice From JXC_IOCK Where Code = " + SqlStr(taken)), QStringList{"V2|21"});
    EXPECT_EQ(count("Select Count(*) From (Select Code From JXC_IOCK Group By Code Having Count(*) > 1) d"), 0);
    EXPECT_TRUE(model->mbChanged);
    EXPECT_TRUE(stocktest::StockDrift(db()).isEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, BillSyncTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
