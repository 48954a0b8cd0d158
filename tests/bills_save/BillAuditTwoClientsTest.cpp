// Two clients on one data file (a second connection to the file, or a second session of the
// server): an audit, or its reversal, pressed in a window that read the bill before another
// user changed and saved it is refused as the save would be, nothing is audited, and the window
// offers the bill afresh; reopened, the bill shows the other user's change and is audited.
#include "bills_save/OrderSaveFixture.h"
#include "platform/db/DataLink.h"

namespace {

class BillAuditTwoClientsTest : public OrderSaveTest {
 protected:
  // Client B works the stored bill in a window of his own on his own connection; client A's
  // window (the fixture's) stays as it was.
  void asOtherClient(qint32 kind, const QString& bill, const std::function<void(mdlJxc::OrderModel&)>& work) {
    std::shared_ptr<DataLink> link = file.secondLink();
    ASSERT_TRUE(link);
    std::unique_ptr<FakeOrderView> hisView;
    std::unique_ptr<mdlJxc::OrderModel> hisModel;
    std::swap(hisView, view);
    std::swap(hisModel, model);
    const std::shared_ptr<DataLink> mine = std::exchange(gSys.DB, link);
    work(openBill(kind, bill));
    gSys.DB = mine;
    std::swap(hisView, view);
    std::swap(hisModel, model);
  }

  // B's line quantity changed and saved.
  void otherSavesAmount(const QString& bill, double amount) {
    asOtherClient(31, bill, [&](mdlJxc::OrderModel& m) {
      FlexGrid* g = m.View().grdPage();
      g->SetTextMatrix(1, g->ColIndex(QStringLiteral("Amount")), QString::number(amount));
      mdlMtl::MtlOfRowData(g->RowData(1))->SetAmount(amount);
      m.mbChanged = true;
      EXPECT_TRUE(m.ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
    });
  }

  QString marks(const QString& bill) {
    return rows("Select CheckFlag, AuthMan From JXC_IOCK Where Code = " + SqlStr(bill)).join(QLatin1Char('/'));
  }
  QString amount(const QString& bill) { return text("Select Amount From JXC_IOCKCJB Where BillCode = " + SqlStr(bill)); }
  static QString question(const QString& bill) {
    return mdlJxc::BillChangedText(bill) + QStringLiteral("\r\r是否重新打开该单据？");
  }
  QString shownAmount(mdlJxc::OrderModel& m) {
    FlexGrid* g = m.View().grdPage();
    return g->TextMatrix(1, g->ColIndex(QStringLiteral("Amount")));
  }
};

// 审核 after B changed the quantity: refused with the save's text, nothing audited, the window
// offers the bill again. Declined, nothing changes; accepted, the window shows B's quantity,
// and the audit of what it now shows goes through.
TEST_P(BillAuditTwoClientsTest, AnAuditOfABillChangedSinceItWasReadIsRefusedAndOffersItAgain) {
  const QString bill = stockIn(QStringLiteral("W1"), QStringLiteral("G1"), 10);
  mdlJxc::OrderModel& a = openBill(31, bill);
  otherSavesAmount(bill, 4);

  modal.answer(question(bill), vbNo);
  told.clear();
  a.ProcAudit(1);
  EXPECT_EQ(told, QStringList());
  EXPECT_EQ(marks(bill), QStringLiteral("0|"));
  EXPECT_EQ(a.mcOrder->CheckFlag, 0);
  EXPECT_EQ(shownAmount(a), QStringLiteral("10"));

  modal.answer(question(bill), vbYes);
  a.ProcAudit(1);
  EXPECT_EQ(marks(bill), QStringLiteral("0|"));
  EXPECT_EQ(shownAmount(a), QStringLiteral("4"));
  EXPECT_FALSE(a.mbChanged);

  told.clear();
  a.ProcAudit(1);
  EXPECT_EQ(told, QStringList{QStringLiteral("单据审核成功！")});
  EXPECT_EQ(marks(bill), QStringLiteral("1|张三"));
  EXPECT_EQ(amount(bill), QStringLiteral("4"));
  EXPECT_EQ(stock("W1", "G1"), QStringLiteral("4"));
  modal.expectAllUsed();
}

// 反审核 of a bill B un-audited, changed and audited again meanwhile: refused, the bill stays
// audited with B's quantity. Another user's marks alone refuse nothing.
TEST_P(BillAuditTwoClientsTest, AReversalOfABillChangedSinceIsRefusedAndMarksAloneRefuseNothing) {
  const QString bill = stockIn(QStringLiteral("W1"), QStringLiteral("G1"), 10);
  mdlJxc::OrderModel& a = openBill(31, bill);
  ASSERT_FALSE(a.mcOrder->CheckFlag);
  a.ProcAudit(1);
  ASSERT_EQ(marks(bill), QStringLiteral("1|张三"));
  asOtherClient(31, bill, [&](mdlJxc::OrderModel& m) {
    m.ProcAudit(0);
    FlexGrid* g = m.View().grdPage();
    g->SetTextMatrix(1, g->ColIndex(QStringLiteral("Amount")), QStringLiteral("6"));
    mdlMtl::MtlOfRowData(g->RowData(1))->SetAmount(6);
    m.mbChanged = true;
    EXPECT_TRUE(m.ProcSaveOrder(false)) << told.join(QLatin1Char('|')).toStdString();
    m.ProcAudit(1);
  });
  ASSERT_EQ(marks(bill), QStringLiteral("1|张三"));
  ASSERT_EQ(amount(bill), QStringLiteral("6"));

  modal.answer(question(bill), vbNo);
  told.clear();
  a.ProcAudit(0);
  EXPECT_EQ(told, QStringList());
  EXPECT_EQ(marks(bill), QStringLiteral("1|张三"));
  EXPECT_EQ(a.mcOrder->CheckFlag, 1);

  // Another user's reversal changes no column of the bill's own: a window that read the bill
  // before reverses it too.
  mdlJxc::OrderModel& again = openBill(31, bill);
  asOtherClient(31, bill, [](mdlJxc::OrderModel& m) { m.ProcAudit(0); });
  told.clear();
  again.ProcAudit(0);
  EXPECT_EQ(told, QStringList{QStringLiteral("单据反审核成功！")});
  EXPECT_EQ(marks(bill), QStringLiteral("0|"));
  modal.expectAllUsed();
}

INSTANTIATE_TEST_SUITE_P(Engines, BillAuditTwoClientsTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
