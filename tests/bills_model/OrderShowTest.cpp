// Showing a bill in the model's view: the state labels, the audit button and the locks by the
// bill's state and kind, and the lines of each page type loaded into the line grid.
#include "bills_model/OrderModelFixture.h"
#include "common/Vb.h"
#include "support/GridRows.h"

namespace {

// Puts bills with chosen flags or stored lines through the model and reads what the fake view and
// line grid then show. State tests build a bill in memory and hand it to LoadUIFromOrder, while
// line tests store rows and open the bill by its code, so the loading SQL runs on both engines.
// The model's current bill has to be set before the view is filled, since ShowAuditState takes no
// bill of its own. Grid row 0 is the header, so a bill with two lines gives three rows.
class OrderShowTest : public OrderModelTest {
 protected:
  OrderShowTest() : OrderModelTest(QStringLiteral("qx_model_show")) {}
  void SetUp() override {
    OrderModelTest::SetUp();
    // A skip in the base SetUp returns only from that function, so this one has to stop by itself.
    if (IsSkipped()) return;
    // The audit button takes its caption from this global pair: the first word offers the audit,
    // the second offers to undo it.
    gAuditWord = {QStringLiteral("审核"), QStringLiteral("反审")};
  }
  // Folds visibility, caption and colour into one string, so the table below can name a label's
  // whole state. A hidden label reads "<hidden>", which keeps it apart from a visible label with
  // an empty caption.
  QString labelText(mdlJxc::OrderLabel l) const {
    const mdlJxc::OrderLabelState s = view->Label(l);
    if (!s.visible) return QStringLiteral("<hidden>");
    return s.caption + (s.color == mdlJxc::kOrderRed ? QStringLiteral(" (red)") : QString());
  }
};

// The label and the button read CheckFlag differently: with 2 the label says not audited, yet the
// button offers to undo the audit and the grid stays open.
TEST_P(OrderShowTest, LabelsAndLocksFollowTheBillsState) {
  struct Case {
    const char* name;
    qint32 kind;
    // A flagE of 1 adds the executed note, while -1 makes the bill void and replaces the audit
    // text altogether. A flagF of 1 marks the bill as referenced.
    qint32 checkFlag, flagE, flagF;
    const char* authStatus;
    // The open amount is total less paid: 10 - 3.5 = 6.5, shown in red. Equal amounts read as
    // settled, and a void bill shows no amount even with 10 unpaid.
    double total, paid;
    qint32 seeMode;
    const char* flag;
    const char* sfk;
    const char* refLabel;
    const char* auditCaption;
    // Audit, a closed approval flow and view mode each lock the grid on their own; being executed
    // does not.
    bool locked;
  } cases[] = {
      {"new receipt with money open", 31, 0, 0, 0, "", 10, 3.5, 0, "未审核", "未收付款：6.5 (red)", "未引用", "审核", false},
      {"audited sale, settled", 41, 1, 0, 0, "", 10, 10, 0, "已审核", "无欠款", "未引用", "反审", true},
      {"executed order, not audited", 2, 0, 1, 1, "", 0, 0, 0, "未审核[已执行]", "<hidden>", "已被引用", "审核", false},
      {"audited and executed", 2, 1, 1, 0, "", 0, 0, 0, "已审核[已执行]", "<hidden>", "未引用", "反审", true},
      {"void after audit", 31, 1, -1, 0, "", 10, 0, 0, "作废 (red)", "<hidden>", "未引用", "反审", true},
      {"check flag 2", 2, 2, 0, 0, "", 0, 0, 0, "未审核", "<hidden>", "未引用", "反审", false},
      {"request closed in the flow", 9, 0, 0, 0, "办理审结", 0, 0, 0, "未审核", "", "未引用", "审核", true},
      {"member consumption", 46, 0, 0, 0, "", 0, 0, 0, "<hidden>", "<hidden>", "未引用", "审核", false},
      {"view mode", 2, 0, 0, 0, "", 0, 0, 1, "未审核", "<hidden>", "未引用", "审核", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.kind, nullptr, false);
    auto o = std::make_shared<clsOrder>();
    o->SetOrderType(c.kind);
    o->Code = QStringLiteral("B1");
    o->ID = 12;
    o->CheckFlag = c.checkFlag;
    o->FlagE = c.flagE;
    o->FlagF = c.flagF;
    o->AuthStatus = QString::fromUtf8(c.authStatus);
    o->AuthDate = QStringLiteral("2024-05-02");
    o->TotalPrice = c.total;
    o->YSFMoney = c.paid;
    model->mcOrder = o;
    // Set after opening, because Init leaves the see mode at 0.
    model->mlngSeeMode = c.seeMode;
    // False is the expected result for a bill that is shown in full, so it must not be read as a
    // failure.
    EXPECT_FALSE(model->LoadUIFromOrder(o));
    EXPECT_EQ(labelText(mdlJxc::OrderLabel::Flag), QString::fromUtf8(c.flag));
    // The money label of a purchase request is not compared, so the empty text in its row states
    // no expectation.
    if (c.kind != 9) {
      EXPECT_EQ(labelText(mdlJxc::OrderLabel::SFK), QString::fromUtf8(c.sfk));
    }
    EXPECT_EQ(labelText(mdlJxc::OrderLabel::FlagF), QString::fromUtf8(c.refLabel));
    EXPECT_EQ(view->Button(mdlJxc::OrderToolbar::Top, "Audit").caption, QString::fromUtf8(c.auditCaption));
    EXPECT_EQ(view->grdPage()->Editable() == flexEDNone, c.locked);
    // The bill carries an audit date in each case, but it is shown only for a CheckFlag of exactly
    // 1.
    EXPECT_EQ(view->Text(mdlJxc::OrderText::AuthDate), c.checkFlag == 1 ? "2024-05-02" : "");
    EXPECT_EQ(view->Text(mdlJxc::OrderText::Code), "B1");
    EXPECT_EQ(model->mlngOrderID, 12);
    ASSERT_TRUE(model->mcOrderOld);
    // The pointers must differ: a kept copy that was the same object would change along with the
    // bill.
    EXPECT_NE(model->mcOrderOld, o);
  }
}

TEST_P(OrderShowTest, ABillWithoutADateGetsTodayAndAnAuditLeavesTheStateLabel) {
  open(2, nullptr, false);
  auto o = std::make_shared<clsOrder>();
  o->SetOrderType(2);
  model->mcOrder = o;
  model->LoadUIFromOrder(o);
  // The date is written into the bill itself, not only into the view.
  EXPECT_TRUE(o->BillDate.startsWith(QDate::currentDate().toString("yyyy-MM-dd")));
  EXPECT_EQ(view->DateValue(), o->BillDate);
  o->CheckFlag = 1;
  o->FlagE = 1;
  // The flags were changed on the object the model holds, so the label follows without loading the
  // bill again.
  model->ShowAuditState();
  EXPECT_EQ(labelText(mdlJxc::OrderLabel::Flag), "已审核[已执行]");
}

TEST_P(OrderShowTest, StockBillLinesLoadInOrderUnderAQuotedCode) {
  // The stored order is the reverse of OrderNo, so the grid shows G1 first only if the lines are
  // sorted. The line of RK2 shows that other bills are kept out.
  storeBill(31, "RK'1");
  exec("Insert Into JXC_IOCKCJB (ID, BillCode, OrderNo, CLCode, CLName, Amount, Price, CJPrice, IOType, RelOrderType) "
       "Values (1, 'RK''1', 2, 'G2', '螺母', 5, 2, 2, 1, 1), (2, 'RK''1', 1, 'G1', '螺丝', 3, 1.5, 1.5, 1, 1), "
       "(3, 'RK2', 1, 'G9', '别的', 1, 1, 1, 1, 0)");
  openBill(31, "RK'1");
  FlexGrid* g = view->grdPage();
  ASSERT_EQ(g->Rows(), 3);
  EXPECT_EQ(g->TextMatrix(1, g->ColIndex("Code")), "G1");
  EXPECT_EQ(g->TextMatrix(2, g->ColIndex("Code")), "G2");
  EXPECT_EQ(g->TextMatrix(1, 0), "1");
  // Each grid row carries its line object, which holds values such as RelOrderType besides the
  // visible cells.
  const clsMtlPtr line = g->RowData(2).value<clsMtlPtr>();
  ASSERT_TRUE(line);
  EXPECT_EQ(line->BillCode, "RK'1");
  EXPECT_EQ(line->RelOrderType, 1);
  EXPECT_EQ(model->mlngPropType, mdlJxc::kPropGoods);
  // The sum grid uses the line grid's column positions, so the same index finds 5 + 3 = 8.
  EXPECT_EQ(vb::Val(view->grdSum()->TextMatrix(0, g->ColIndex("Amount"))), 8);
  EXPECT_EQ(view->progress, QStringList{"开始加载商品资料"});
  EXPECT_EQ(view->progressEnds, 1);
  EXPECT_TRUE(errors.empty());
}

TEST_P(OrderShowTest, ATransferShowsItsOutgoingLinesAndAnAssemblyLeavesItsProductOut) {
  storeBill(57, "DB1");
  storeBill(58, "ZZ1");
  // A transfer stores its goods twice, with IOType -1 and 1, and one line of the pair is shown.
  // The assembly's product is the line with IsZZCX 1, which leaves the two parts.
  exec("Insert Into JXC_IOCKCJB (ID, BillCode, OrderNo, CLCode, Amount, IOType, IsZZCX) Values "
       "(1, 'DB1', 1, 'G1', 2, -1, 0), (2, 'DB1', 2, 'G1', 2, 1, 0), "
       "(3, 'ZZ1', 1, 'P1', 1, 1, 1), (4, 'ZZ1', 2, 'G1', 2, -1, 0), (5, 'ZZ1', 3, 'G2', 4, -1, 0)");
  openBill(57, "DB1");
  EXPECT_EQ(view->grdPage()->Rows(), 2);
  openBill(58, "ZZ1");
  FlexGrid* g = view->grdPage();
  ASSERT_EQ(g->Rows(), 3);
  EXPECT_EQ(g->TextMatrix(1, g->ColIndex("Code")), "G1");
  EXPECT_EQ(g->TextMatrix(2, g->ColIndex("Code")), "G2");
}

TEST_P(OrderShowTest, FeeLinesLoadByColumnKey) {
  storeBill(81, "SK1");
  exec("Insert Into JXC_SFDetail (ID, BillCode, OrderNo, RelBillCode, RelOrderType, RelTotalPrice, YSFMoney, WSFMoney, "
       "BCSFMoney, Remark) Values (7, 'SK1', 1, 'CK1', 41, 100, 20, 80, 50.5, '首付')");
  openBill(81, "SK1");
  FlexGrid* g = view->grdPage();
  ASSERT_EQ(g->Rows(), 2);
  EXPECT_EQ(g->TextMatrix(1, g->ColIndex("RelBillCode")), "CK1");
  const clsFeePtr fee = g->RowData(1).value<clsFeePtr>();
  ASSERT_TRUE(fee);
  EXPECT_EQ(fee->ID, 7);
  EXPECT_EQ(fee->BillCode, "SK1");
  EXPECT_EQ(fee->RelOrderType, 41);
  EXPECT_DOUBLE_EQ(fee->BCSFMoney, 50.5);
  EXPECT_DOUBLE_EQ(fee->WSFMoney, 80);
  EXPECT_EQ(fee->Remark, "首付");
  EXPECT_EQ(model->mlngPropType, mdlJxc::kPropFee);
  // The total is built from BCSFMoney, here 50.5, and not from the related bill's 100 or the 80
  // still open on it.
  model->CalcOrderFeePrice();
  EXPECT_DOUBLE_EQ(model->mcOrder->TotalPrice, 50.5);
  EXPECT_DOUBLE_EQ(model->mcOrder->RealSFMoney, 50.5);
  EXPECT_DOUBLE_EQ(model->mcOrder->YHMoney(), 0);
}

TEST_P(OrderShowTest, KindsWithoutLinesLeaveTheGridAndVouchersAreVoucherPages) {
  storeBill(4701, "JH1");
  open(4701, nullptr, false);
  addLine("G1", 1);
  clsOrder plan;
  plan.SetOrderType(4701);
  plan.Code = QStringLiteral("JH1");
  model->LoadProp(plan, view->grdPage());
  // Header and the line added by hand: with no line table to read, LoadProp leaves even existing
  // rows in place.
  EXPECT_EQ(view->grdPage()->Rows(), 2);
  EXPECT_TRUE(errors.empty());
  open(5101, nullptr, false);
  // Cleared so that the voucher type found afterwards can only come from LoadProp.
  model->mlngPropType = 0;
  clsOrder cert;
  cert.SetOrderType(5101);
  model->LoadProp(cert, view->grdPage());
  EXPECT_EQ(model->mlngPropType, mdlJxc::kPropVoucher);
}

TEST_P(OrderShowTest, TheLowerGridShowsApprovalStepsForPurchaseRequestsOnly) {
  open(9);
  EXPECT_EQ(model->mlDetailGridType, 92);
  open(31);
  EXPECT_EQ(model->mlDetailGridType, 90);
}

INSTANTIATE_TEST_SUITE_P(Engines, OrderShowTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
