// The money and trade analyses on both engines, over small histories whose figures are worked
// out by hand below: bank balances, price ranges, receivables and payables, purchases and sales
// by month and against the period before, sales and gain by month.
#include <functional>

#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "reports_anlytrade/AnlyTradeFixture.h"

using mdlRpt::AnlyArgs;

class AnlyTradeTest : public AnlyTradeFixture {
 protected:
  AnlyTradeTest() : AnlyTradeFixture(QStringLiteral("qx_anlytrade")) {}

  void SetUp() override {
    AnlyTradeFixture::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    exec(QStringLiteral("Delete From Pub_Bank"));
  }

  // A stock bill of a kind: the partner is the customer of sales kinds (4x), the vendor of the
  // others.
  void bill(const QString& code, int kind, const QString& date, const QString& partner, double total = 0,
            int flagE = 0) {
    const bool sale = kind >= 40 && kind < 50;
    exec(QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, Code, BillDate, Customer, Vender, TotalPrice, FlagE) "
                        "Values (%1, %2, '%3', '%4', %5, %6, %7, %8)")
             .arg(++billId_)
             .arg(kind)
             .arg(code, date, SqlStr(sale ? partner : QString()), SqlStr(sale ? QString() : partner))
             .arg(total)
             .arg(flagE));
  }
  struct Line {
    const char* code;
    const char* unit;
    double amount;
    int ioType;
    double price;
    double sumP;
    double cost = 0, cj = 0, cess = 0;
  };
  void line(const QString& billCode, const Line& l) {
    exec(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CKName, CLCode, CLName, Unit, XHType, Amount, IOType, "
                        "Price, SumP, CostPrice, CJPrice, SumCess) Values (%1, '%2', '仓库', '%3', '%4', '%5', '', "
                        "%6, %7, %8, %9, %10, %11, %12)")
             .arg(++lineId_)
             .arg(billCode, QLatin1String(l.code), QStringLiteral("商品") + QLatin1String(l.code), QLatin1String(l.unit))
             .arg(l.amount)
             .arg(l.ioType)
             .arg(l.price)
             .arg(l.sumP)
             .arg(l.cost)
             .arg(l.cj)
             .arg(l.cess));
  }
  // A bill of one goods line.
  void moved(const QString& code, int kind, const QString& date, const QString& partner, const Line& l) {
    bill(code, kind, date, partner);
    line(code, l);
  }
  // A receipt (81, into InAccount) or payment (71, from OutAccount).
  void money(const QString& code, int kind, const QString& date, const QString& partner, const QString& account,
             double total, int flagE = 0) {
    const bool receipt = kind == 81;
    exec(QStringLiteral("Insert Into JXC_SFB (ID, OrderType, Code, BillDate, Customer, Vender, InAccount, OutAccount, "
                        "TotalPrice, FlagE) Values (%1, %2, '%3', '%4', %5, %6, %7, %8, %9, %10)")
             .arg(++billId_)
             .arg(kind)
             .arg(code, date, SqlStr(receipt ? partner : QString()), SqlStr(receipt ? QString() : partner),
                  SqlStr(receipt ? account : QString()), SqlStr(receipt ? QString() : account))
             .arg(total)
             .arg(flagE));
  }

  // An analysis run over February 2024 into a grid of the keys, and the rows it shows: the data
  // rows sorted (partners' names sort by each engine's collation), the total last.
  struct MoneyCase {
    const char* name;
    std::function<bool(AnlyArgs&)> run;
    QStringList keys, money;
    QStringList rows;
  };
  void expectRows(const MoneyCase& c) {
    SCOPED_TRACE(c.name);
    makeGrid(c.keys, c.money);
    AnlyArgs a = args(grid_.get());
    a.beginDate = QStringLiteral("2024-02-01 00:00:00");
    a.endDate = QStringLiteral("2024-02-29 23:59:59");
    ASSERT_TRUE(c.run(a)) << a.message.toStdString();
    EXPECT_EQ(sortedRows(), c.rows);
  }

 private:
  int billId_ = 0, lineId_ = 0;
};

// ---- bank balances -------------------------------------------------------------------------

TEST_P(AnlyTradeTest, BankBalancesPerAccountInTheAccountsOrder) {
  exec(QStringLiteral("Insert Into Pub_Bank (ID, OrderNo, Code, Name, BankAccount) Values (1, 2, '01', '现金', '')"));
  exec(QStringLiteral("Insert Into Pub_Bank (ID, OrderNo, Code, Name, BankAccount) Values (2, 1, '02', 'O''Neil基本户', '6222')"));
  exec(QStringLiteral("Insert Into Pub_Bank (ID, OrderNo, Code, Name, BankAccount) Values (3, 3, '03', '备用金', '')"));
  money("R1", 81, "2024-01-10 09:00:00", "甲", "现金", 100);
  money("P1", 71, "2024-01-20 09:00:00", "乙", "现金", 30);
  money("R2", 81, "2024-02-05 09:00:00", "甲", "现金", 50);
  money("P2", 71, "2024-02-29 23:00:00", "乙", "现金", 20);  // the last day's evening is in the period
  money("R3", 81, "2024-03-01 00:00:00", "甲", "现金", 1000);
  money("R4", 81, "2024-02-10 09:00:00", "甲", "O'Neil基本户", 200);
  money("R5", 81, "2024-01-05 09:00:00", "甲", "O'Neil基本户", 70);
  money("R6", 81, "2024-02-10 09:00:00", "甲", "未登记账户", 999);  // no such account: left out
  money("R7", 81, "2024-02-11 09:00:00", "甲", "现金", 500, -1);    // voided
  FlexGrid* g = makeGrid({"AccountName", "BankAccount", "QCMoney", "BQMoneyIn", "BQMoneyOut", "QMMoney"},
                         {"QCMoney", "BQMoneyIn", "BQMoneyOut", "QMMoney"});
  AnlyArgs a = args(g);
  a.gridType = 505;
  a.beginDate = QStringLiteral("2024-02-01 00:00:00");
  a.endDate = QStringLiteral("2024-02-29 23:59:59");
  ASSERT_TRUE(mdlRpt::AnlyBankIO(a)) << a.message.toStdString();
  // opening = before the period, closing = opening + in - out.
  EXPECT_EQ(shown(), QStringList({"O'Neil基本户|6222|70|200|0|270", "现金||70|50|20|100", "备用金||0|0|0|0",
                                  "合计：||140|250|20|370"}));
}

// ---- price range -------------------------------------------------------------------------

TEST_P(AnlyTradeTest, PriceRangeNamesThePartnersOfTheHighestAndLowestPrice) {
  moved("P1", 31, "2024-02-01 10:00:00", "甲", {"A", "pc", 2, 1, 10, 20});
  moved("P2", 31, "2024-02-05 10:00:00", "乙", {"A", "pc", 1, 1, 12, 12});
  moved("P3", 31, "2024-02-07 10:00:00", "甲", {"A", "pc", 1, 1, 8, 8});
  moved("P4", 31, "2024-02-08 10:00:00", "丙", {"B", "pc", 3, 1, 5, 15});
  moved("P5", 31, "2024-03-10 10:00:00", "丁", {"A", "pc", 1, 1, 100, 100});  // after the period
  moved("P6", 33, "2024-02-09 10:00:00", "丁", {"A", "pc", 1, -1, 1, 1});     // a return is no purchase
  moved("S1", 41, "2024-02-03 10:00:00", "张", {"A", "pc", 1, -1, 20, 20});
  moved("S2", 41, "2024-02-04 10:00:00", "李", {"A", "pc", 1, -1, 18, 18});
  const QStringList keys = {"CLCode", "CLName", "maxprice", "minprice", "avgprice",
                            "MaxVender", "MinVender", "MaxCustomer", "MinCustomer"};
  FlexGrid* g = makeGrid(keys, {"maxprice", "minprice", "avgprice"});
  AnlyArgs a = args(g);
  a.beginDate = QStringLiteral("2024-02-01 00:00:00");
  a.endDate = QStringLiteral("2024-02-29 23:59:59");
  for (int run = 0; run < 2; ++run) {  // a second run finds no view of the first in its way
    a.direction = 1;
    ASSERT_TRUE(mdlRpt::AnlyIOPrice(a)) << a.message.toStdString();
    EXPECT_EQ(shown(), QStringList({"A|商品A|12|8|10|乙|甲||", "B|商品B|5|5|5|丙|丙||"})) << run;
  }
  a.direction = -1;
  ASSERT_TRUE(mdlRpt::AnlyIOPrice(a)) << a.message.toStdString();
  EXPECT_EQ(shown(), QStringList({"A|商品A|20|18|19|||张|李"}));
  // The views were the connection's own and are gone.
  for (const char* view : {"t_cjP001", "t_cjIO001", "t_cjSum001"}) {
    EXPECT_FALSE(gSys.DB->IsExistView(QLatin1String(view))) << view;
    EXPECT_FALSE(file.secondLink()->IsExistView(QLatin1String(view))) << view;
  }
  // No line in the period: the grid is emptied rather than left showing the last run.
  a.beginDate = QStringLiteral("2020-01-01 00:00:00");
  a.endDate = QStringLiteral("2020-01-31 23:59:59");
  ASSERT_TRUE(mdlRpt::AnlyIOPrice(a)) << a.message.toStdString();
  EXPECT_EQ(shown(), QStringList());
}

// ---- receivables and payables ------------------------------------------------------------

TEST_P(AnlyTradeTest, ReceivablesKeepTheSignsOfMoneyGivenBack) {
  bill("S1", 41, "2024-01-10 10:00:00", "老客户", 500);
  money("R1", 81, "2024-01-20 10:00:00", "老客户", "现金", 200);
  bill("S2", 41, "2024-03-05 10:00:00", "老客户", 999);  // after the period
  bill("S3", 41, "2024-01-15 10:00:00", "O'Hara商行", 100);
  bill("S4", 41, "2024-02-10 10:00:00", "O'Hara商行", 300);
  money("R2", 81, "2024-02-12 10:00:00", "O'Hara商行", "现金", -50);  // money given back
  bill("S5", 41, "2024-02-10 10:00:00", "", 70);                       // no partner: no row
  bill("S6", 41, "2024-02-11 10:00:00", "老客户", 400, -1);            // voided
  bill("P1", 31, "2024-02-03 10:00:00", "供应商甲", 800);
  money("F1", 71, "2024-02-04 10:00:00", "供应商甲", "现金", 300);
  FlexGrid* g = makeGrid({"Customer", "Vender", "QCMoney", "BQMoney", "BQSFMoney", "QMMoney"},
                         {"QCMoney", "BQMoney", "BQSFMoney", "QMMoney"});
  AnlyArgs a = args(g);
  a.beginDate = QStringLiteral("2024-02-01 00:00:00");
  a.endDate = QStringLiteral("2024-02-29 23:59:59");
  a.direction = 1;
  ASSERT_TRUE(mdlRpt::ReceivablesByPeriod(a)) << a.message.toStdString();
  // O'Hara: closing 100+300-(-50) = 450; opening 450-300+(-50) = 100, the sale before the period.
  EXPECT_EQ(shown(), QStringList({"O'Hara商行||100|300|-50|450", "老客户||300|0|0|300", "合计：||400|300|-50|750"}));

  // The condition (with or without a leading "and", matched without case) picks the rows.
  for (const char* condition : {"and Customer='o''hara商行'", "Customer='O''HARA商行'"}) {
    a.condition = QString::fromUtf8(condition);
    ASSERT_TRUE(mdlRpt::ReceivablesByPeriod(a)) << a.message.toStdString();
    EXPECT_EQ(shown(), QStringList({"O'Hara商行||100|300|-50|450", "合计：||100|300|-50|450"})) << condition;
  }

  a.condition.clear();
  a.direction = -1;
  ASSERT_TRUE(mdlRpt::ReceivablesByPeriod(a)) << a.message.toStdString();
  EXPECT_EQ(shown(), QStringList({"|供应商甲|0|800|300|500", "合计：||0|800|300|500"}));
}

// A partner renamed since keeps his code: his bills and receipts under the former name count
// under the name he has now, in one row; a bill without a code keeps the name it carries.
TEST_P(AnlyTradeTest, ARenamedPartnersBillsCountUnderHisPresentName) {
  exec(QStringLiteral("Insert Into Pub_Customer (ID, Code, Name) Values (1, 'K1', '新名')"));
  exec(QStringLiteral("Insert Into Pub_Vender (ID, Code, Name) Values (1, 'G1', '新供')"));
  bill("S1", 41, "2024-01-10 10:00:00", "旧名", 500);
  money("R1", 81, "2024-02-20 10:00:00", "旧名", "现金", 200);
  bill("S2", 41, "2024-02-10 10:00:00", "新名", 300);
  bill("S3", 41, "2024-02-11 10:00:00", "旧名", 70);  // no code: the name it carries
  bill("P1", 31, "2024-02-03 10:00:00", "旧供", 800);
  exec(QStringLiteral("Update JXC_IOCK Set CustomerCode='K1' Where Code In ('S1', 'S2')"));
  exec(QStringLiteral("Update JXC_SFB Set CustomerCode='K1' Where Code='R1'"));
  exec(QStringLiteral("Update JXC_IOCK Set CustomerCode='G1' Where Code='P1'"));
  FlexGrid* g = makeGrid({"Customer", "Vender", "QCMoney", "BQMoney", "BQSFMoney", "QMMoney"},
                         {"QCMoney", "BQMoney", "BQSFMoney", "QMMoney"});
  AnlyArgs a = args(g);
  a.beginDate = QStringLiteral("2024-02-01 00:00:00");
  a.endDate = QStringLiteral("2024-02-29 23:59:59");
  a.direction = 1;
  ASSERT_TRUE(mdlRpt::ReceivablesByPeriod(a)) << a.message.toStdString();
  QStringList rows = shown();
  rows.sort();
  EXPECT_EQ(rows, QStringList({"合计：||500|370|200|670", "新名||500|300|200|600", "旧名||0|70|0|70"}));
  a.direction = -1;
  ASSERT_TRUE(mdlRpt::ReceivablesByPeriod(a)) << a.message.toStdString();
  EXPECT_EQ(shown(), QStringList({"|新供|0|800|0|800", "合计：||0|800|0|800"}));
}

// A retail sale (44) is paid at the counter as it is saved: it raises what the customer bought
// in the period and settles it at once, so it leaves nothing owed. Only its unpaid rest is owed.
TEST_P(AnlyTradeTest, ARetailSalePaidAtTheCounterIsNotOwed) {
  bill("L1", 44, "2024-02-05 10:00:00", "戊客户", 50);
  bill("L2", 44, "2024-02-06 10:00:00", "己客户", 80);
  exec(QStringLiteral("Update JXC_IOCK Set YSFMoney=TotalPrice Where Code='L1'"));
  exec(QStringLiteral("Update JXC_IOCK Set YSFMoney=30 Where Code='L2'"));
  FlexGrid* g = makeGrid({"Customer", "Vender", "QCMoney", "BQMoney", "BQSFMoney", "QMMoney"},
                         {"QCMoney", "BQMoney", "BQSFMoney", "QMMoney"});
  AnlyArgs a = args(g);
  a.beginDate = QStringLiteral("2024-02-01 00:00:00");
  a.endDate = QStringLiteral("2024-02-29 23:59:59");
  a.direction = 1;
  ASSERT_TRUE(mdlRpt::ReceivablesByPeriod(a)) << a.message.toStdString();
  EXPECT_EQ(shown(), QStringList({"己客户||0|80|30|50", "戊客户||0|50|50|0", "合计：||0|130|80|50"}));
}

// ---- purchases and sales by month --------------------------------------------------------

TEST_P(AnlyTradeTest, ByMonthGivesOneRowPerItemAndTheRowTotalsOfAllItsUnits) {
  moved("S1", 41, "2024-01-05 10:00:00", "张", {"A", "pc", 3, -1, 10, 30});
  moved("S2", 41, "2024-01-25 10:00:00", "张", {"A", "pc", 2, -1, 10, 20});
  moved("S3", 41, "2024-03-02 10:00:00", "张", {"A", "box", 1, -1, 100, 100});
  moved("S4", 42, "2024-03-09 10:00:00", "张", {"A", "pc", 1, 1, 10, 10});  // a sale returned
  moved("S5", 41, "2024-02-14 10:00:00", "李", {"B", "pc", 4, -1, 2, 8});
  moved("S6", 41, "2023-12-30 10:00:00", "李", {"A", "pc", 9, -1, 10, 90});  // another year
  moved("P1", 31, "2024-02-01 10:00:00", "甲", {"A", "pc", 6, 1, 7, 42});
  const QStringList keys = {"CLCode", "CLName", "Unit", "Amount1", "Amount2", "Amount3",
                            "Sum1", "Sum2", "Sum3", "Amount", "TotalPrice"};
  FlexGrid* g = makeGrid(keys, keys.mid(3));
  AnlyArgs a = args(g);
  a.direction = -1;
  a.year = QStringLiteral("2024");
  ASSERT_TRUE(mdlRpt::AnlyIOAmountByMonth(a)) << a.message.toStdString();
  // A's March cell shows the last of its groups (pc: the return, -1 and -10); its totals count
  // every group: 1 box + 5 - 1 pieces, 100 + 50 - 10.
  EXPECT_EQ(shown(), QStringList({"A|商品A|box|5||-1|50||-10|5|140", "B|商品B|pc||4|||8||4|8",
                                  "合计：|||5|4|-1|50|8|-10|9|148"}));
  EXPECT_EQ(result ? result->RecordCount() : -1, 4);

  a.direction = 1;  // purchases count the goods in positive
  ASSERT_TRUE(mdlRpt::AnlyIOAmountByMonth(a)) << a.message.toStdString();
  EXPECT_EQ(shown(), QStringList({"A|商品A|pc||6|||42||6|42", "合计：|||0|6|0|0|42|0|6|42"}));

  // A year without lines empties the grid and the result.
  a.year = QStringLiteral("2022");
  ASSERT_TRUE(mdlRpt::AnlyIOAmountByMonth(a)) << a.message.toStdString();
  EXPECT_EQ(shown(), QStringList());
  EXPECT_EQ(result ? result->RecordCount() : -1, 0);

  // The year box's text enters no statement unless it is a year.
  a.year = QStringLiteral("2024 Or 1=1");
  EXPECT_FALSE(mdlRpt::AnlyIOAmountByMonth(a));
  EXPECT_FALSE(a.message.isEmpty());
}

// Quantities and money with fractions show their digits as stored, in the month cells and in
// the row's totals, whole totals without a decimal point.
TEST_P(AnlyTradeTest, ByMonthShowsFractionsOfQuantityAndMoneyAsTheyAre) {
  moved("S1", 41, "2024-01-05 10:00:00", "张", {"A", "pc", 1.5, -1, 5, 7.25});
  moved("S2", 41, "2024-01-20 10:00:00", "张", {"A", "pc", 2.5, -1, 5, 12.5});
  moved("S3", 41, "2024-02-03 10:00:00", "张", {"A", "pc", 0.25, -1, 0.4, 0.1});
  moved("S4", 41, "2024-02-09 10:00:00", "李", {"B", "pc", 3, -1, 12.5, 37.5});
  const QStringList keys = {"CLCode", "Amount1", "Amount2", "Sum1", "Sum2", "Amount", "TotalPrice"};
  FlexGrid* g = makeGrid(keys, keys.mid(1));
  AnlyArgs a = args(g);
  a.direction = -1;
  a.year = QStringLiteral("2024");
  ASSERT_TRUE(mdlRpt::AnlyIOAmountByMonth(a)) << a.message.toStdString();
  const QStringList rows = shown();
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows.mid(0, 2), QStringList({"A|4|0.25|19.75|0.1|4.25|19.85", "B||3||37.5|3|37.5"}));
}

// ---- against the previous period ---------------------------------------------------------

TEST_P(AnlyTradeTest, PeriodComparisonMatchesWholeGoodsGroupsAndEndsBeforeTheNextPeriod) {
  moved("S0", 41, "2023-12-20 10:00:00", "张", {"A", "pc", 5, -1, 10, 50});
  moved("S1", 41, "2024-01-20 10:00:00", "张", {"A", "pc", 1, -1, 10, 10});
  moved("S2", 41, "2024-02-10 10:00:00", "张", {"A", "pc", 3, -1, 10, 20});
  moved("S3", 41, "2024-03-10 10:00:00", "张", {"A", "pc", 4, -1, 10, 33});
  moved("S4", 41, "2024-03-31 23:30:00", "张", {"A", "box", 1, -1, 50, 50});  // only in March, another unit
  moved("S5", 41, "2024-04-01 00:00:00", "张", {"A", "pc", 10, -1, 10, 100});  // the next month's first day
  moved("S6", 41, "2024-02-20 10:00:00", "李", {"B", "pc", 4, -1, 10, 40});    // only in February
  const QStringList keys = {"CLCode", "Unit", "PreAmount", "PreSumPrice", "SumAmount", "SumPrice",
                            "IncAmount", "IncSumPrice", "PerAmount", "PerSumPrice"};
  FlexGrid* g = makeGrid(keys, keys.mid(2));
  AnlyArgs a = args(g);
  a.direction = -1;
  a.year = QStringLiteral("2024");
  struct Case {
    int period;
    bool quarter;
    QStringList rows;
  } cases[] = {
      // March against February.
      {3, false, {"A|box|0|0|1|50|1|50|100|100", "A|pc|3|20|4|33|1|13|33.3333333333333|65",
                  "B|pc|4|40|0|0|-4|-40|-100|-100", "合计：||7|60|5|83|-2|23|-28.5714285714286|38.3333333333333"}},
      // January against the December before.
      {1, false, {"A|pc|5|50|1|10|-4|-40|-80|-80", "合计：||5|50|1|10|-4|-40|-80|-80"}},
      // The first quarter against the last one of the year before.
      {1, true, {"A|box|0|0|1|50|1|50|100|100", "A|pc|5|50|8|63|3|13|60|26",
                 "B|pc|0|0|4|40|4|40|100|100", "合计：||5|50|13|153|8|103|160|206"}},
  };
  for (const Case& c : cases) {
    a.period = c.period;
    a.periodIsQuarter = c.quarter;
    ASSERT_TRUE(mdlRpt::AnlyIOAmountByPeriod(a)) << a.message.toStdString();
    EXPECT_EQ(shown(), c.rows) << c.period << c.quarter;
  }

  a.period = 0;
  EXPECT_FALSE(mdlRpt::AnlyIOAmountByPeriod(a));
  EXPECT_EQ(a.message, QStringLiteral("请选择时期"));
}

// ---- sales, cost and gain by month -------------------------------------------------------

TEST_P(AnlyTradeTest, GainByMonthComparesWithTheMonthBeforeWhateverItsSign) {
  moved("S1", 41, "2024-01-10 10:00:00", "张", {"A", "pc", 2, -1, 50, 100, 30, 50, 10});
  moved("S2", 41, "2024-02-10 10:00:00", "张", {"A", "pc", 1, -1, 20, 20, 50, 20, 2});
  moved("S3", 41, "2024-03-10 10:00:00", "张", {"A", "pc", 1, -1, 100, 100, 40, 100, 0});
  moved("S4", 41, "2023-06-10 10:00:00", "张", {"A", "pc", 1, -1, 999, 999, 1, 999, 0});  // another year
  const QStringList keys = {"Month", "SumCJPrice", "SumPrice", "SumCostPrice", "SumCessP",
                            "SumGain", "IncSumGain", "PerSumGain"};
  FlexGrid* g = makeGrid(keys, keys);
  AnlyArgs a = args(g);
  a.direction = -1;
  a.year = QStringLiteral("2024");
  ASSERT_TRUE(mdlRpt::AnlySalesByMonthInYear(a)) << a.message.toStdString();
  // Gains 40, -30, 60, then none: February falls by 70 (-175 %), March gains 90 on a loss of
  // 30 (-300 %), April loses the 60 (-100 %), May compares with nothing (0 %).
  QStringList months = {"1|100|100|60|10|40|0|0",     "2|20|20|50|2|-30|-70|-175",
                        "3|100|100|40|0|60|90|-300",  "4|0|0|0|0|0|-60|-100"};
  for (int m = 5; m <= 12; ++m) months << QStringLiteral("%1|0|0|0|0|0|0|0").arg(m);
  EXPECT_EQ(shown(), months);

  a.year = QStringLiteral("2020");
  ASSERT_TRUE(mdlRpt::AnlySalesByMonthInYear(a)) << a.message.toStdString();
  EXPECT_EQ(shown(), QStringList());
}

// ---- money worked out from sums ----------------------------------------------------------

// Money that adds up to 0, or to a whole number of cents, as money does but not as doubles do
// (0.1 + 0.2 - 0.3 is 5.55e-17 in doubles): every analysis shows it, totals it and so exports it
// rounded to the cent, with no residue of the doubles' sums in a row or in the total.
TEST_P(AnlyTradeTest, MoneyWorkedOutFromSumsShowsNoResidue) {
  exec(QStringLiteral("Insert Into Pub_Bank (ID, OrderNo, Code, Name, BankAccount) Values (1, 1, '01', '现金', '')"));
  // Before February: goods B bought at 0.1 and 0.2 and sold at 0.3 (in December, out of the
  // months compared); goods C bought at 0.1 and 0.2 in January.
  moved("PB1", 31, "2023-12-01 10:00:00", "", {"B", "pc", 1, 1, 0.1, 0.1});
  moved("PB2", 31, "2023-12-02 10:00:00", "", {"B", "pc", 1, 1, 0.2, 0.2});
  moved("SB1", 41, "2023-12-03 10:00:00", "", {"B", "pc", 2, -1, 0.15, 0.3});
  moved("PC1", 31, "2024-01-10 10:00:00", "", {"C", "pc", 1, 1, 0.1, 0.1});
  moved("PC2", 31, "2024-01-11 10:00:00", "", {"C", "pc", 1, 1, 0.2, 0.2});
  // February: 0.1 and 0.2 received from 丙, 0.3 paid to 乙; deliveries of 10.1 and 20.2 to 甲,
  // who pays 30.3; a voided copy and a voided receipt count nowhere; C bought again at 0.3.
  money("R1", 81, "2024-02-01 08:00:00", "丙", "现金", 0.1);
  money("R2", 81, "2024-02-01 09:00:00", "丙", "现金", 0.2);
  money("F1", 71, "2024-02-01 10:00:00", "乙", "现金", 0.3);
  bill("S1", 41, "2024-02-03 10:00:00", "甲", 10.1);
  bill("S2", 41, "2024-02-04 10:00:00", "甲", 20.2);
  bill("S3", 41, "2024-02-04 11:00:00", "甲", 20.2, -1);
  money("R3", 81, "2024-02-05 10:00:00", "甲", "现金", 30.3);
  money("R4", 81, "2024-02-06 10:00:00", "甲", "现金", 30.3, -1);
  moved("PC3", 31, "2024-02-10 10:00:00", "", {"C", "pc", 1, 1, 0.3, 0.3});

  const MoneyCase cases[] = {
      {"receivables",
       [](AnlyArgs& a) { return a.direction = 1, mdlRpt::ReceivablesByPeriod(a); },
       {"Customer", "QCMoney", "BQMoney", "BQSFMoney", "QMMoney"},
       {"QCMoney", "BQMoney", "BQSFMoney", "QMMoney"},
       {"丙|0|0|0.3|-0.3", "甲|0|30.3|30.3|0", "合计：|0|30.3|30.6|-0.3"}},
      {"bank balances",
       mdlRpt::AnlyBankIO,
       {"AccountName", "QCMoney", "BQMoneyIn", "BQMoneyOut", "QMMoney"},
       {"QCMoney", "BQMoneyIn", "BQMoneyOut", "QMMoney"},
       {"现金|0|30.6|0.3|30.3", "合计：|0|30.6|0.3|30.3"}},
      {"stock balance",
       [](AnlyArgs& a) { return a.gridType = 73, mdlRpt::AnlyCKCJB(a); },
       {"CLCode", "QCAmount", "QCSumPrice", "BQSumPriceIn", "BQSumPriceOut", "BQSumPrice", "QMSumPrice"},
       {"QCAmount", "QCSumPrice", "BQSumPriceIn", "BQSumPriceOut", "BQSumPrice", "QMSumPrice"},
       {"B|0|0|0|0|0|0", "C|2|0.3|0.3|0|0.3|0.6", "合计：|2|0.3|0.3|0|0.3|0.6"}},
      {"purchases against the month before",
       [](AnlyArgs& a) { return a.direction = 1, a.year = QStringLiteral("2024"), a.period = 2,
                                mdlRpt::AnlyIOAmountByPeriod(a); },
       {"CLCode", "PreSumPrice", "SumPrice", "IncSumPrice", "PerSumPrice"},
       {"PreSumPrice", "SumPrice", "IncSumPrice", "PerSumPrice"},
       {"C|0.3|0.3|0|0", "合计：|0.3|0.3|0|0"}},
  };
  for (const MoneyCase& c : cases) expectRows(c);
}

// Rows that are each rounded to the cent still add up, as doubles, to a residue: 1234.1 owed by
// one customer and 1233.8 paid unbilled by another close at 0.3 together, which the doubles' sum
// makes 0.299999999999955. The total (and a sub-total) shows the cents a person adds up.
TEST_P(AnlyTradeTest, TotalsOfRoundedRowsShowTheCentsTheyAddUpTo) {
  bill("S1", 41, "2024-02-03 10:00:00", "甲", 1234.1);
  money("R1", 81, "2024-02-05 10:00:00", "乙", "现金", 1233.8);
  moved("PA", 31, "2024-02-03 10:00:00", "", {"A", "pc", 1, 1, 1234.1, 1234.1});
  moved("SB", 41, "2024-02-04 10:00:00", "", {"B", "pc", 1, -1, 1233.8, 1233.8});

  const MoneyCase cases[] = {
      {"receivables: the total",
       [](AnlyArgs& a) { return a.direction = 1, mdlRpt::ReceivablesByPeriod(a); },
       {"Customer", "QCMoney", "BQMoney", "BQSFMoney", "QMMoney"},
       {"QCMoney", "BQMoney", "BQSFMoney", "QMMoney"},
       {"乙|0|0|1233.8|-1233.8", "甲|0|1234.1|0|1234.1", "合计：|0|1234.1|1233.8|0.3"}},
      {"stock balance by warehouse: the sub-total and the total",
       [](AnlyArgs& a) { return a.gridType = 74, a.showXJ = 1, mdlRpt::AnlyCKCJB(a); },
       {"CKName", "CLCode", "BQSumPriceIn", "BQSumPriceOut", "QMSumPrice"},
       {"BQSumPriceIn", "BQSumPriceOut", "QMSumPrice"},
       {"仓库|A|1234.1|0|1234.1", "仓库|B|0|1233.8|-1233.8", "小计：||1234.1|1233.8|0.3", "合计：||1234.1|1233.8|0.3"}},
  };
  for (const MoneyCase& c : cases) expectRows(c);
}

// ---- failures -----------------------------------------------------------------------------

TEST_P(AnlyTradeTest, AFailedStatementIsSaidAndShowsNoFigures) {
  moved("S1", 41, "2024-03-02 10:00:00", "张", {"A", "pc", 2, -1, 10, 20});
  const QStringList keys = {"CLCode", "Amount3", "Sum3", "Amount", "TotalPrice"};
  FlexGrid* g = makeGrid(keys, keys.mid(1));
  AnlyArgs a = args(g);
  a.gridType = 62;
  a.year = QStringLiteral("2024");
  ASSERT_TRUE(mdlRpt::RunGoodsAnalysis(a)) << a.message.toStdString();
  ASSERT_EQ(shown(), QStringList({"A|2|20|2|20", "合计：|2|20|2|20"}));

  // The sales view is gone: the user is told why, and neither the grid nor the result keeps
  // the figures of the run before.
  exec(QStringLiteral("Drop View v_cjSale"));
  for (int gridType : {62, 63, 64, 61}) {
    a.gridType = gridType;
    a.period = 3;
    a.beginDate = QStringLiteral("2024-01-01 00:00:00");
    a.endDate = QStringLiteral("2024-12-31 23:59:59");
    EXPECT_FALSE(mdlRpt::RunGoodsAnalysis(a)) << gridType;
    EXPECT_TRUE(a.message.startsWith(QStringLiteral("统计失败"))) << gridType << a.message.toStdString();
    EXPECT_EQ(shown(), QStringList()) << gridType;
    EXPECT_EQ(result, nullptr) << gridType;
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, AnlyTradeTest, ::testing::Values(Engine::File, Engine::Server), EngineName);
