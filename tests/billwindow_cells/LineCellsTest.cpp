// Which line cells may be edited, the one reading of typed numbers, the fee and voucher cell
// rules, and the dates of the in-grid date pickers and of the bill date.
#include "billwindow_cells/LineCellsFixture.h"

namespace {

using mdlJxc::CellEdit;

// The line pointer carries the state the rule looks at: a saved line, a saved line with MtlType 2,
// a new line, or no line at all.
TEST(LineCellEditability, ByPageTypeKeyAndLine) {
  clsMtl stored;
  stored.IsSaved = true;
  // Copied after IsSaved is set, so this line is saved too and differs from `stored` only in its
  // MtlType.
  clsMtl storedRoom = stored;
  storedRoom.MtlType = 2;
  clsMtl fresh;
  struct Case {
    qint32 prop;
    const char* key;
    const clsMtl* line;
    bool editable;
  };
  // On page type 1 a saved line refuses Price but still takes Agio, Remark, RateType and Amount,
  // and MtlType 2 takes Amount away as well. SumCess, CLName and FZUnit are refused even on a new
  // line. A null line is judged like a new one for Price, and page type 0 accepts a key it cannot
  // know.
  const Case cases[] = {
      {1, "Price", &stored, false},     {1, "Price", &fresh, true},       {1, "Price", nullptr, true},
      {1, "Agio", &stored, true},       {1, "Remark", &stored, true},     {1, "RateType", &stored, true},
      {1, "Amount", &stored, true},     {1, "Amount", &storedRoom, false}, {1, "Amount", &fresh, true},
      {1, "SumP", &fresh, true},        {1, "SumCess", &fresh, false},    {1, "CLName", &fresh, false},
      {1, "FZUnit", &fresh, false},     {1, "PerJS", &stored, false},     {1, "CusText1", &stored, false},
      {3, "Price", nullptr, true},      {3, "HourJF", nullptr, true},     {3, "Amount", nullptr, false},
      {4, "SubName", nullptr, true},    {2, "WSFMoney", nullptr, true},   {0, "Anything", nullptr, true},
  };
  // A null line is also labelled "new" in the failure text, so tell it from `fresh` by the page
  // type and key printed before it.
  for (const Case& c : cases)
    EXPECT_EQ(mdlJxc::IsLineCellEditable(c.prop, QString::fromUtf8(c.key), c.line), c.editable)
        << c.prop << " " << c.key << " " << (c.line == &stored ? "stored" : c.line == &storedRoom ? "room" : "new");
}

TEST(TypedNumbers, LeadingNumberWithThousandsSeparators) {
  // Reading stops at the first character that cannot continue the number: "1.2.3" gives 1.2. A
  // comma counts only after a digit of the whole part, so ",5" gives 0 and "1.5,3" gives 1.5.
  const std::pair<const char*, double> cases[] = {
      {"1,200.50", 1200.5}, {"12.50abc", 12.5}, {"2 箱", 2},      {"abc", 0},      {"", 0},
      {"  -3.5", -3.5},     {"+4", 4},          {"1,234,567", 1234567}, {",5", 0}, {"1.5,3", 1.5},
      {"1.2.3", 1.2},       {"7,", 7},          {"-", 0},
  };
  for (const auto& [text, value] : cases)
    EXPECT_DOUBLE_EQ(mdlJxc::TypedNumber(QString::fromUtf8(text)), value) << text;
  EXPECT_EQ(mdlJxc::TypedNumberText(QStringLiteral("1,200.50")), "1200.5");
  // Text with no number becomes "0", not an empty cell.
  EXPECT_EQ(mdlJxc::TypedNumberText(QStringLiteral("x")), "0");
}

TEST(LineCellDates, ThePickerOpensOnTheCellsDate) {
  // The current day is passed in, which keeps the expected dates independent of the clock.
  const QDate today(2024, 5, 10);
  EXPECT_EQ(mdlJxc::LineCellPickerDate(QStringLiteral("2020-12-17"), today), QDate(2020, 12, 17));
  EXPECT_EQ(mdlJxc::LineCellPickerDate(QStringLiteral("2020-12-17 08:30:00"), today), QDate(2020, 12, 17));
  // 1901-01-01 opens the picker on today itself, while unreadable or empty text opens it on the
  // day before, 2024-05-09.
  EXPECT_EQ(mdlJxc::LineCellPickerDate(QStringLiteral("1901-01-01"), today), today);
  EXPECT_EQ(mdlJxc::LineCellPickerDate(QStringLiteral("明天"), today), QDate(2024, 5, 9));
  EXPECT_EQ(mdlJxc::LineCellPickerDate(QString(), today), QDate(2024, 5, 9));
  EXPECT_EQ(mdlJxc::LineCellDateText(QDate(2021, 3, 4)), "2021-03-04");
}

class FeeVoucherCellsTest : public LineCellsTest {
 protected:
  // Needs openKind first, which sets the column keys and cuts the grid to its header row. The row
  // holds the same object that is returned, so a test sees through it what the rules write to the
  // line.
  clsFeePtr addFee(const QString& relBill, double open) {
    auto fee = std::make_shared<clsFee>();
    fee->RelBillCode = relBill;
    fee->WSFMoney = open;
    FlexGrid* g = view->grdPage();
    const int row = g->Rows();
    g->SetRows(row + 1);
    g->SetTextMatrix(row, g->ColIndex("RelBillCode"), relBill);
    g->SetTextMatrix(row, g->ColIndex("WSFMoney"), QString::number(open));
    g->SetRowData(row, QVariant::fromValue(fee));
    return fee;
  }
};

TEST_P(FeeVoucherCellsTest, AFeeAmountAboveTheOpenAmountIsRefusedInItsCell) {
  openKind(81);
  const clsFeePtr onBill = addFee(QStringLiteral("XS1"), 300);
  const clsFeePtr free = addFee(QString(), 0);
  // The limit is inclusive: exactly 300 of an open 300 passes, and 300.01 below does not.
  EXPECT_EQ(edit(1, "BCSFMoney", QStringLiteral("300")), CellEdit::Applied);
  EXPECT_DOUBLE_EQ(onBill->BCSFMoney, 300);
  // The reply has to be in place before the edit, because the message comes up while the rule is
  // still running.
  modal.answer(QStringLiteral("本次收付金额不能大于未收付的金额"), vbOK);
  EXPECT_EQ(edit(1, "BCSFMoney", QStringLiteral("300.01")), CellEdit::Cancelled);
  EXPECT_DOUBLE_EQ(onBill->BCSFMoney, 300);
  ASSERT_FALSE(modal.shown().empty());
  EXPECT_EQ(modal.shown().back().icon, vbExclamation);
  modal.answer(QStringLiteral("本次收付金额不能大于未收付的金额"), vbOK);
  EXPECT_EQ(edit(1, "BCJHMoney", QStringLiteral("301")), CellEdit::Cancelled);
  // A fee line of no bill takes any amount, typed with separators.
  EXPECT_EQ(edit(2, "BCSFMoney", QStringLiteral("1,200.50")), CellEdit::Applied);
  EXPECT_EQ(cell(2, "BCSFMoney"), "1200.5");
  EXPECT_DOUBLE_EQ(free->BCSFMoney, 1200.5);
  // 300 from the first line plus 1200.5 from the second; the refused 300.01 and 301 left no trace.
  EXPECT_DOUBLE_EQ(model->mcOrder->TotalPrice, 1500.5);
  EXPECT_TRUE(model->mbChanged);
  // The open amount's cell is only a cell: the check keeps the amount as loaded.
  EXPECT_EQ(edit(1, "WSFMoney", QStringLiteral("1000")), CellEdit::Applied);
  EXPECT_DOUBLE_EQ(onBill->WSFMoney, 300);
  EXPECT_EQ(edit(1, "Remark", QStringLiteral(" 首付 ")), CellEdit::Applied);
  // The remark reaches the line with its outer spaces.
  EXPECT_EQ(onBill->Remark, " 首付 ");
}

// "1e400" or "1e5" typed as a fee amount was taken as 1, "NaN" as 0, and saved without a word:
// a text that is not wholly a number or that the column does not keep is refused, and a number
// in any form a person types is read whole.
TEST_P(FeeVoucherCellsTest, AFeeAmountIsReadWholeOrRefusedInItsCell) {
  openKind(81);
  const clsFeePtr fee = addFee(QString(), 0);
  // A known amount goes in first, so the checks after the loop can show that refusals changed
  // neither line, cell nor total.
  EXPECT_EQ(edit(1, "BCSFMoney", QStringLiteral("25")), CellEdit::Applied);
  for (const char* key : {"BCSFMoney", "BCJHMoney"}) {
    // Two refusals are told apart. 1e400 and the twenty-digit number are numbers but out of range;
    // "NaN" and "25元" are not numbers, although TypedNumber would take the leading 25 from the
    // latter.
    for (const auto& [typed, said] : {std::pair{"1e400", "数字[1e400]超出范围，请重新输入！"},
                                      std::pair{"NaN", "[NaN]不是数字，请重新输入！"},
                                      std::pair{"25元", "[25元]不是数字，请重新输入！"},
                                      std::pair{"12345678901234567890", "数字[12345678901234567890]超出范围，请重新输入！"}}) {
      SCOPED_TRACE(std::string(key) + "=" + typed);
      modal.answer(QString::fromUtf8(said), vbOK);
      EXPECT_EQ(edit(1, key, QString::fromUtf8(typed)), CellEdit::Cancelled);
      ASSERT_FALSE(modal.shown().empty());
      EXPECT_EQ(modal.shown().back().icon, vbExclamation);
    }
  }
  EXPECT_DOUBLE_EQ(fee->BCSFMoney, 25);
  EXPECT_DOUBLE_EQ(fee->BCJHMoney, 0);
  EXPECT_EQ(cell(1, "BCSFMoney"), "25");
  EXPECT_DOUBLE_EQ(model->mcOrder->TotalPrice, 25);
  EXPECT_EQ(edit(1, "BCSFMoney", QStringLiteral("1e5")), CellEdit::Applied);
  EXPECT_EQ(cell(1, "BCSFMoney"), "100000");
  // Full-width digits and point are read as a number, and the cell gets the plain form.
  EXPECT_EQ(edit(1, "BCJHMoney", QStringLiteral("１２．５")), CellEdit::Applied);
  EXPECT_EQ(cell(1, "BCJHMoney"), "12.5");
  EXPECT_DOUBLE_EQ(fee->BCSFMoney, 100000);
  EXPECT_DOUBLE_EQ(fee->BCJHMoney, 12.5);
}

TEST_P(FeeVoucherCellsTest, AVoucherLineIsADebitOrACredit) {
  openKind(5101);
  FlexGrid* g = view->grdPage();
  g->SetRows(2);
  // Written straight to the grid, past the rule, so that only the debit edit can be what clears
  // it.
  g->SetTextMatrix(1, g->ColIndex("CreditMoney"), QStringLiteral("100"));
  EXPECT_EQ(edit(1, "DebitMoney", QStringLiteral("50")), CellEdit::Applied);
  EXPECT_EQ(cell(1, "CreditMoney"), "");
  EXPECT_EQ(cell(1, "DebitMoney"), "50");
  // Emptying the debit does not bring the earlier credit of 100 back.
  EXPECT_EQ(edit(1, "DebitMoney", QString()), CellEdit::Applied);
  EXPECT_EQ(cell(1, "CreditMoney"), "");
  EXPECT_EQ(edit(1, "CertMemo", QStringLiteral("付货款")), CellEdit::Applied);
  EXPECT_EQ(cell(1, "CertMemo"), "付货款");
  EXPECT_TRUE(model->mbChanged);
}

TEST_P(FeeVoucherCellsTest, TheListEditorEntryTakesTheChosenName) {
  openKind(81);
  addFee(QString(), 0);
  QString askedFor;
  // The callback hands the chosen name back through its reference, and its result says whether a
  // choice was made.
  calc->editList = [&](const QString& key, QString& name) {
    askedFor = key;
    name = QStringLiteral("现金");
    return true;
  };
  EXPECT_EQ(edit(1, "Remark", QStringLiteral("编辑...")), CellEdit::Applied);
  EXPECT_EQ(askedFor, "Remark");
  EXPECT_EQ(cell(1, "Remark"), "现金");
  calc->editList = [](const QString&, QString&) { return false; };
  // The entry is recognised despite the spaces around it. With no choice made the cell ends up
  // empty, keeping neither the entry's text nor the earlier 现金.
  EXPECT_EQ(edit(1, "Remark", QStringLiteral(" 编辑... ")), CellEdit::Applied);
  EXPECT_EQ(cell(1, "Remark"), "");
}

TEST_P(FeeVoucherCellsTest, ANewBillsDateRenumbersItAStoredOneKeepsItsCode) {
  openKind(31);
  calc->BillDateChanged(QDate(2024, 6, 3));
  EXPECT_EQ(model->mcOrder->BillDate, "2024-06-03");
  EXPECT_TRUE(model->mcOrder->Code.contains(QStringLiteral("20240603"))) << model->mcOrder->Code.toStdString();
  EXPECT_EQ(view->Text(mdlJxc::OrderText::Code), model->mcOrder->Code);
  // A nonzero ID is what makes the bill count as stored.
  model->mcOrder->ID = 7;
  const QString code = model->mcOrder->Code;
  calc->BillDateChanged(QDate(2024, 7, 1));
  EXPECT_EQ(model->mcOrder->Code, code);
  // The date in the order stays as well, so code and date still agree.
  EXPECT_EQ(model->mcOrder->BillDate, "2024-06-03");
}

// Each TEST_P above runs once per engine; the plain TEST cases open no bill and run once.
INSTANTIATE_TEST_SUITE_P(Engines, FeeVoucherCellsTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
