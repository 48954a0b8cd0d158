// Lines taken over from source bills: the open quantities of a source bill's goods lines with
// back references and new negative IDs, the unpaid amount of a bill as a fee line, the lines of
// requisitions as fee lines, and the fee page's add and delete commands.
#include "common/Decimal.h"
#include "system/SysSetting.h"
#include "bills_lines/LinesFixture.h"

namespace {

class SourceLinesTest : public OrderLinesTest {
 protected:
  void SetUp() override {
    OrderLinesTest::SetUp();
    if (IsSkipped()) return;
    // The sales order XSDD1: G1 10 of which 4 delivered, G2 5 open, G1 2 delivered in full.
    exec(QStringLiteral("Insert Into JXC_Order (ID, Code, OrderType, BillDate, FlagE) Values "
                        "(1, 'XSDD1', 2, '2024-05-01 00:00:00', 0), (2, 'XSDD2', 2, '2024-05-02 00:00:00', 0), "
                        "(3, 'XS''3', 2, '2024-05-03 00:00:00', 0)"));
    exec(QStringLiteral(
        "Insert Into JXC_OrderCJB (ID, BillCode, OrderNo, CLCode, CLName, Unit, Amount, AmountExec, OriginPrice, CJPrice, "
        "Agio, Price, EditFlag) Values "
        "(11, 'XSDD1', 1, 'G1', '螺丝', '个', 10, 4, 10, 10, 1, 10, 0), "
        "(12, 'XSDD1', 2, 'G2', '螺母', '个', 5, 0, 20, 20, 1, 20, 0), "
        "(13, 'XSDD1', 3, 'G1', '螺丝', '个', 2, 2, 10, 10, 1, 10, 0), "
        "(21, 'XSDD2', 1, 'G1', '螺丝', '个', 3, 3, 10, 10, 1, 10, 0), "
        "(31, 'XS''3', 1, 'G2', '螺母', '个', 1, 0, 20, 20, 1, 20, 0)"));
    // The own line table already holds a line numbered below zero.
    exec(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, Amount, EditFlag) Values "
                        "(-3, 'OLD', 'G1', 1, 0), (7, 'OLD', 'G2', 1, 0)"));
  }

  QString lineText(int line) {
    const clsMtlPtr l = lineAt(line);
    if (!l) return QStringLiteral("<none>");
    return QStringLiteral("%1 %2 open %3 %4/%5 id %6")
        .arg(l->Code, Decimal::NumText(l->Amount()), Decimal::NumText(l->UnAmountExec), l->RelBillCode)
        .arg(l->RelOrderType)
        .arg(l->ID);
  }
};

TEST_P(SourceLinesTest, AGoodsBillTakesTheOpenQuantitiesWithBackReferences) {
  openGoods(41);
  ASSERT_TRUE(model->mcOrder || (model->mcOrder = std::make_shared<clsOrder>()));
  EXPECT_TRUE(model->InsertMtlByRelOrder(QStringLiteral("XSDD1"), 2));
  ASSERT_EQ(lineCount(), 2);
  // New IDs below every ID of the own line table.
  EXPECT_EQ(lineText(1), "G1 6 open 6 XSDD1/2 id -4");
  EXPECT_EQ(lineText(2), "G2 5 open 5 XSDD1/2 id -5");
  EXPECT_EQ(cell(1, "Amount"), "6");
  EXPECT_EQ(cell(1, "ID"), "-4");
  EXPECT_EQ(cell(1, "RelBillCode"), "XSDD1");
  EXPECT_TRUE(model->mcOrder->HasRelOrder);
  EXPECT_DOUBLE_EQ(model->mcOrder->TotalPrice, 160);

  // The same source again is refused and adds nothing.
  EXPECT_FALSE(model->InsertMtlByRelOrder(QStringLiteral("XSDD1"), 2));
  EXPECT_EQ(told, QStringList{"不能重复引用单据！"});
  EXPECT_EQ(lineCount(), 2);
  EXPECT_TRUE(errors.empty()) << errors.front().description.toStdString();
}

// Saved, the lines book their quantities on the source; deleted and saved again, they no longer count.
TEST_P(SourceLinesTest, TheSavedLinesCountOnTheSourceUntilTheyAreDeleted) {
  gSet.AutoCKTip = 1;
  clsOrder rk = stocktest::Bill(31, QStringLiteral("RK0"), QStringLiteral("主仓"), QString(), 1);
  ASSERT_TRUE(stocktest::Save(db(), rk, {stocktest::Line("G1", 20), stocktest::Line("G2", 20)}));
  const QString executed =
      QStringLiteral("Select ID, AmountExec From JXC_OrderCJB Where BillCode = 'XSDD1' And ID < 13 Order By ID");
  openGoods(41);
  ASSERT_TRUE(model->mcOrder);
  model->mcOrder->OutCK = QStringLiteral("主仓");
  ASSERT_TRUE(model->InsertMtlByRelOrder(QStringLiteral("XSDD1"), 2));
  ASSERT_TRUE(model->ProcSaveOrder(false)) << told.join('|').toStdString();
  const QString code = model->mcOrder->Code;
  EXPECT_EQ(rows("Select CLCode, Amount, RelBillCode, RelOrderType From JXC_IOCKCJB Where BillCode = '" + code +
                 "' Order By OrderNo"),
            (QStringList{"G1|6|XSDD1|2", "G2|5|XSDD1|2"}));
  EXPECT_EQ(rows(executed), (QStringList{"11|6", "12|5"}));
  // A second bill finds what the first left open: G1's 6 delivered fill its first line up to 6
  // of 10, and its second line (2) is open again.
  openGoods(41);
  EXPECT_TRUE(model->InsertMtlByRelOrder(QStringLiteral("XSDD1"), 2));
  ASSERT_EQ(lineCount(), 2);
  EXPECT_EQ(lineText(1).left(13), "G1 4 open 4 X");
  EXPECT_EQ(lineText(2).left(13), "G1 2 open 2 X");

  openGoods(41, code);
  ASSERT_EQ(lineCount(), 2);
  select({2});
  modal.answer(QStringLiteral("删除下列行"), vbYes, ModalDriver::Contains);
  model->ProcAddDelMtl(4);
  EXPECT_EQ(rows(executed), (QStringList{"11|6", "12|5"}));
  model->mbChanged = true;
  ASSERT_TRUE(model->ProcSaveOrder(false)) << told.join('|').toStdString();
  EXPECT_EQ(rows(executed), (QStringList{"11|6", "12|0"}));
}

// A processing bill's line kept its row's ID, another table's, which met a line of the own
// table (ID 7) when the bill was saved; it is numbered as a new line like the others.
TEST_P(SourceLinesTest, ALineOfAProductionBillIsANewLineToo) {
  exec(QStringLiteral("Insert Into SC_JGDetail (ID, BillCode, OrderNo, CLCode, CLName, Unit, Amount, AmountExec, EditFlag) "
                      "Values (7, 'JG1', 1, 'G1', '螺丝', '个', 4, 1, 0)"));
  openGoods(31);
  EXPECT_TRUE(model->InsertMtlByRelOrder(QStringLiteral("JG1"), 4702));
  ASSERT_EQ(lineCount(), 1);
  EXPECT_EQ(lineText(1), "G1 3 open 0 JG1/0 id -4");
  clsOrder rk = stocktest::Bill(31, QStringLiteral("RK9"), QStringLiteral("主仓"), QString(), 1);
  mdlMtl::MtlMessages messages;
  EXPECT_TRUE(stocktest::Save(db(), rk, {lineAt(1)})) << messages.Joined().toStdString();
  EXPECT_EQ(rows("Select CLCode, Amount From JXC_IOCKCJB Where BillCode = 'RK9'"), QStringList{"G1|3"});
}

TEST_P(SourceLinesTest, LinesAskedForOneByOne) {
  openGoods(41);
  EXPECT_TRUE(model->InsertMtlByRelOrder(QStringLiteral("XSDD1"), 2, QStringLiteral("G1"), 11));
  ASSERT_EQ(lineCount(), 1);
  EXPECT_EQ(lineText(1), "G1 6 open 6 XSDD1/2 id -4");
  EXPECT_FALSE(model->InsertMtlByRelOrder(QStringLiteral("XSDD1"), 2, QStringLiteral("G1"), 11));
  EXPECT_EQ(told, QStringList{"不能重复引用商品资料！"});
  // Another goods item of the same source bill is welcome.
  EXPECT_TRUE(model->InsertMtlByRelOrder(QStringLiteral("XSDD1"), 2, QStringLiteral("G2"), 12));
  EXPECT_EQ(lineCount(), 2);
  EXPECT_EQ(lineText(2), "G2 5 open 5 XSDD1/2 id -4");
  // A line taken over in full is not open.
  EXPECT_TRUE(model->InsertMtlByRelOrder(QStringLiteral("XSDD1"), 2, QStringLiteral("G3"), 13));
  EXPECT_EQ(lineCount(), 2);
}

TEST_P(SourceLinesTest, AFullyExecutedSourceAddsNothingButCountsAsReferenced) {
  openGoods(41);
  if (!model->mcOrder) model->mcOrder = std::make_shared<clsOrder>();
  EXPECT_TRUE(model->InsertMtlByRelOrder(QStringLiteral("XSDD2"), 2));
  EXPECT_EQ(lineCount(), 0);
  EXPECT_TRUE(model->mcOrder->HasRelOrder);
  EXPECT_TRUE(told.isEmpty());
}

TEST_P(SourceLinesTest, SeveralSourceBillsOneRefusedTheOthersTaken) {
  openGoods(41);
  EXPECT_TRUE(model->InsertMtlByRelOrder(QStringLiteral("XSDD1"), 2));
  // A bill number holding a quote is a text like any other.
  sourceList({{QStringLiteral("XSDD1"), 2}, {QStringLiteral("XS'3"), 2}});
  EXPECT_TRUE(model->InsertRelOrderInfo(view->grdLeft()));
  EXPECT_EQ(told, QStringList{"不能重复引用单据！"});
  ASSERT_EQ(lineCount(), 3);
  EXPECT_EQ(lineText(3), "G2 1 open 1 XS'3/2 id -4");
  EXPECT_TRUE(errors.empty()) << errors.front().description.toStdString();
}

TEST_P(SourceLinesTest, AFeeLineCarriesTheUnpaidAmountOfTheSourceBill) {
  exec(QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, BillDate, TotalPrice, YUSFK, YSFMoney, YTMoney, Remark, "
                      "FlagE) Values (1, 'XSCK1', 41, '2024-05-06 00:00:00', 1000, 100, 300, 50, '月结', 0)"));
  openFee(81);
  if (!model->mcOrder) model->mcOrder = std::make_shared<clsOrder>();
  sourceList({{QStringLiteral("XSCK1"), 41}});
  EXPECT_TRUE(model->InsertRelOrderInfo(view->grdLeft()));
  ASSERT_EQ(lineCount(), 1);
  EXPECT_EQ(cell(1, "RelBillCode"), "XSCK1");
  EXPECT_EQ(cell(1, "RelBillDate"), "2024-05-06");
  EXPECT_EQ(cell(1, "RelTotalPrice"), "1000");
  EXPECT_EQ(cell(1, "YSFMoney"), "400");  // advance and paid
  EXPECT_EQ(cell(1, "YTMoney"), "50");
  EXPECT_EQ(cell(1, "WSFMoney"), "550");
  EXPECT_EQ(cell(1, "BCSFMoney"), "");
  EXPECT_EQ(cell(1, "Remark"), "月结");
  const clsFeePtr fee = feeAt(1);
  ASSERT_TRUE(fee);
  EXPECT_EQ(fee->RelOrderType, 41);
  EXPECT_EQ(fee->RelBillCode, "XSCK1");
  EXPECT_DOUBLE_EQ(fee->WSFMoney, 550);
  EXPECT_DOUBLE_EQ(model->mcOrder->TotalPrice, 0);
  // Fee-grid columns the bill lacks stay empty; that is no error.
  EXPECT_TRUE(errors.empty()) << errors.front().description.toStdString();
  EXPECT_EQ(cell(1, "FeeType"), "");

  EXPECT_FALSE(model->InsertFeeByRelOrder(QStringLiteral("XSCK1"), 41));
  EXPECT_EQ(told, QStringList{"不能重复引用单据！"});
  EXPECT_EQ(lineCount(), 1);
}

TEST_P(SourceLinesTest, ARequisitionBringsEveryRequisitionLineOfTheBillsItLists) {
  // FKSQ1 asks to pay CGSH1 and CGSH2; FKSQ2 asks to pay CGSH1 as well.
  exec(QStringLiteral("Insert Into JXC_SQD (ID, Code, OrderType, FlagE) Values (1, 'FKSQ1', 101, 0), "
                      "(2, 'FKSQ2', 101, 0)"));
  exec(QStringLiteral(
      "Insert Into JXC_SQDetail (ID, BillCode, OrderNo, RelBillCode, RelOrderType, RelTotalPrice, YSFMoney, WSFMoney, "
      "BCSFMoney, Remark, EditFlag) Values "
      "(1, 'FKSQ1', 1, 'CGSH1', 31, 500, 100, 400, 300, '一', 0), "
      "(2, 'FKSQ1', 2, 'CGSH2', 31, 80, 0, 80, 80, '二', 0), "
      "(3, 'FKSQ2', 1, 'CGSH1', 31, 500, 100, 400, 100, '三', 0)"));
  openFee(71);
  sourceList({{QStringLiteral("FKSQ1"), 101}});
  EXPECT_TRUE(model->InsertRelOrderInfo(view->grdLeft()));
  ASSERT_EQ(lineCount(), 3);
  QStringList got;
  for (int i = 1; i <= 3; ++i)
    got << cell(i, "RelBillCode") + "/" + cell(i, "WSFMoney") + "/" + cell(i, "BCSFMoney") + "/" + cell(i, "Remark");
  got.sort();
  EXPECT_EQ(got, (QStringList{"CGSH1/400//一", "CGSH1/400//三", "CGSH2/80//二"}));
  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE(feeAt(i));
    EXPECT_EQ(feeAt(i)->RelOrderType, 31);
  }
  // FKSQ2 lists CGSH1, which the grid already refers to.
  sourceList({{QStringLiteral("FKSQ2"), 101}});
  EXPECT_TRUE(model->InsertRelOrderInfo(view->grdLeft()));
  EXPECT_EQ(told, QStringList{"不能重复引用单据！"});
  EXPECT_EQ(lineCount(), 3);
}

TEST_P(SourceLinesTest, FeeLinesAreAddedAndDeletedInTheGridOnly) {
  openFee(81);
  if (!model->mcOrder) model->mcOrder = std::make_shared<clsOrder>();
  model->ProcAddDelFee(2);
  model->ProcAddDelFee(2);
  ASSERT_EQ(lineCount(), 2);
  ASSERT_TRUE(feeAt(1));
  ASSERT_TRUE(feeAt(2));
  // The totals add the amount cells, as the user typed them.
  feeAt(1)->BCSFMoney = 30;
  feeAt(2)->BCSFMoney = 12;
  page()->SetTextMatrix(page()->FixedRows(), page()->ColIndex(QStringLiteral("BCSFMoney")), QStringLiteral("30"));
  page()->SetTextMatrix(page()->FixedRows() + 1, page()->ColIndex(QStringLiteral("BCSFMoney")), QStringLiteral("12"));
  page()->SetTextMatrix(page()->FixedRows(), 0, QStringLiteral("x"));

  // Refused confirmation: nothing removed, yet the totals and the numbers are refreshed.
  select({2});
  modal.answer(QStringLiteral("删除下列行"), vbNo, ModalDriver::Contains);
  model->ProcAddDelFee(4);
  EXPECT_EQ(lineCount(), 2);
  EXPECT_DOUBLE_EQ(model->mcOrder->TotalPrice, 42);
  EXPECT_EQ(page()->TextMatrix(page()->FixedRows(), 0), "1");

  select({2});
  modal.answer(QStringLiteral("删除下列行"), vbYes, ModalDriver::Contains);
  model->ProcAddDelFee(4);
  EXPECT_EQ(lineCount(), 1);
  EXPECT_DOUBLE_EQ(model->mcOrder->TotalPrice, 30);

  // An audited bill: the audit warning, no rights question.
  model->mcOrder->CheckFlag = 1;
  model->ProcAddDelFee(2);
  EXPECT_EQ(told, QStringList{"已经审核或者执行的单据,不能再做增加删除操作!"});
  EXPECT_EQ(lineCount(), 1);
  EXPECT_EQ(shown().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Engines, SourceLinesTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
