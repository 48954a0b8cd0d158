// Money-type summaries and service due dates on both engines. The figures a test expects are
// worked out by hand from the bills and the sold items written here.
#include <QStringList>

#include "lists/mdlDict.h"
#include "platform/db/DataLink.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/FlexGrid.h"
#include "reports/mdlAnlySql.h"
#include "reports/mdlRptAnly.h"
#include "support/AnlyResults.h"
#include "support/EngineDataFileTest.h"
#include "support/GridRows.h"

using namespace mdlRpt;

namespace {

// The entries' own statements (as the configuration ships them) completed for March 2024 as
// the statistics window completes them.
const char* const kMoneyVendorSql =
    "Select CorpCode, Vender, MoneyType, Sum(SumCostReal) As SumAmount, Sum(SumHKReal) As SumHK, "
    "Sum(SumCessReal) As SumCessP, Sum(SumPReal) As SumPrice From v_cjMoneyType Where OrderType In (31, 33) "
    "Group By CorpCode, Vender, MoneyType";
const char* const kMoneyCustomerSql =
    "Select CorpCode, Customer, MoneyType, Sum(SumCostReal) As SumAmount, Sum(SumHKReal) As SumHK, "
    "Sum(SumCessReal) As SumCessP, Sum(SumPReal) As SumPrice From v_cjMoneyType Where OrderType In (41, 42, 44, 45, "
    "46, 48) Group By CorpCode, Customer, MoneyType";
const char* const kMoneyMarch = "BillDate >= #2024-03-01 00:00:00# And BillDate <= #2024-03-31 23:59:59#";

class AnlyMoneyTest : public EngineDataFileTest {
 protected:
  AnlyMoneyTest() : EngineDataFileTest(QStringLiteral("qx_anlymoney")) {}
  void SetUp() override {
    EngineDataFileTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    gSys.UserID = 1;
  }
  void TearDown() override {
    mdlSystem::MoneyTranDict().Clear();
    mdlSystem::UnitTranDict().Clear();
    EngineDataFileTest::TearDown();
  }

  // Runs the grid type with the settings in args (entrySql, today, tipDays) kept.
  bool run(qint32 gridType) {
    args.gridType = gridType;
    args.result = &result;
    args.grid = &grid;
    return RunGoodsAnalysis(args);
  }

  QStringList resultRows(const QStringList& columns) const { return anlytest::ResultRows(result, columns); }

  AnlyArgs args;
  RecordsetPtr result;
  FlexGrid grid;
};

// ---- money-type summary ---------------------------------------------------------------------

class AnlyMoneyTypeTest : public AnlyMoneyTest {
 protected:
  void SetUp() override {
    AnlyMoneyTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // 1 美元 = 7 人民币, 1 港币 = 0.5 人民币; 日元 has no entry and stays itself.
    exec("INSERT INTO Sys_MoneyTran (Name, BaseUnit, XS, OrderNo) VALUES ('美元', '人民币', 7, 1)");
    exec("INSERT INTO Sys_MoneyTran (Name, BaseUnit, XS, OrderNo) VALUES ('港币', '人民币', 0.5, 2)");
    mdlSystem::InitSysParms();  // the currencies, as the login loads them

    // Lines with a tax of 10%: cost = CJPrice×Amount, before tax the same, with tax ×1.1.
    struct Bill {
      const char* code;
      int kind;
      const char* date;
      const char* corp;
      const char* name;
      const char* headerMoney;
      const char* lineMoney;  // "" : the line takes its bill's
      int ioType;
      double amount, price;
      int flagE = 0;
    } bills[] = {
        {"CG1", 31, "2024-03-02 09:00:00", "V01", "甲供应商", "人民币", "人民币", 1, 10, 2},   // 20 2 22
        {"CG2", 31, "2024-03-05 09:00:00", "V01", "甲供应商", "美元", "", 1, 4, 5},            // 20 2 22 ×7
        {"CG3", 31, "2024-03-08 09:00:00", "V01", "甲供应商", "人民币", "港币", 1, 10, 4},     // 40 4 44 ×0.5
        {"CT1", 33, "2024-03-09 09:00:00", "V01", "甲供应商", "人民币", "人民币", -1, 5, 2},   // -10 -1 -11
        {"CG4", 31, "2024-03-10 09:00:00", "V02", "King's 贸易", "日元", "日元", 1, 100, 3},      // 300 30 330
        {"CG5", 31, "2024-02-28 09:00:00", "V02", "King's 贸易", "人民币", "人民币", 1, 1, 1},    // before March
        {"CG6", 31, "2024-03-12 09:00:00", "V02", "King's 贸易", "人民币", "人民币", 1, 1, 1, -1},  // voided
        {"XS1", 41, "2024-03-03 09:00:00", "C01", "丙客户", "港币", "港币", -1, 4, 10},         // 40 4 44 ×0.5
        {"XT1", 42, "2024-03-04 09:00:00", "C01", "丙客户", "人民币", "人民币", 1, 1, 10},     // -10 -1 -11
    };
    int id = 100;
    for (const Bill& b : bills) {
      ++id;
      const bool sale = b.kind >= 41;
      exec(QStringLiteral("INSERT INTO JXC_IOCK (ID, OrderType, Code, BillDate, CustomerCode, Customer, Vender, "
                          "MoneyType, FlagE) VALUES (%1, %2, '%3', '%4', '%5', %6, %7, '%8', %9)")
               .arg(id).arg(b.kind)
               .arg(QString::fromUtf8(b.code), QString::fromUtf8(b.date), QString::fromUtf8(b.corp),
                    SqlStr(sale ? QString::fromUtf8(b.name) : QString()),
                    SqlStr(sale ? QString() : QString::fromUtf8(b.name)),
                    QString::fromUtf8(b.headerMoney))
               .arg(b.flagE));
      const double hk = b.amount * b.price;
      exec(QStringLiteral("INSERT INTO JXC_IOCKCJB (ID, BillCode, CLCode, Amount, IOType, CJPrice, CostPrice, Cess, "
                          "SumCess, SumP, MoneyType, EditFlag) VALUES (%1, '%2', 'G1', %3, %4, %5, %5, 10, %6, %7, "
                          "'%8', 0)")
               .arg(id).arg(QString::fromUtf8(b.code)).arg(b.amount).arg(b.ioType).arg(b.price)
               .arg(hk / 10).arg(hk * 1.1).arg(QString::fromUtf8(b.lineMoney)));
    }
    anlytest::KeyedGrid(grid, {"CorpCode", "MoneyType", "Vender", "Customer", "SumPriceEx"}, {"SumPriceEx"});
  }

  QString entry(const char* sql, const QString& condition = {}) const {
    const QString c = QString::fromLatin1(kMoneyMarch) + condition;
    return mdlAnlySql::ForEngine(mdlAnlySql::Splice(QString::fromUtf8(sql), c, QString()), gSys.DB->DBType);
  }

  const QStringList columns = {"CorpCode", "MoneyType", "SumAmountEx", "SumHKEx", "SumCessPEx", "SumPriceEx"};
};

TEST_P(AnlyMoneyTypeTest, EachPartnersMoneyIsSummedInItsBaseCurrency) {
  // 甲供应商: 人民币 20/20/2/22, 美元 20/20/2/22 ×7 = 140/140/14/154, 港币 40/40/4/44 ×0.5 =
  // 20/20/2/22, the return -10/-10/-1/-11: one 人民币 row of 170/170/17/187. 日元 has no entry;
  // the name with a quote reaches the work table as it is.
  args.entrySql = entry(kMoneyVendorSql);
  ASSERT_TRUE(run(210)) << args.message.toStdString();
  EXPECT_EQ(resultRows(columns + QStringList{"Vender"}),
            QStringList({"V01|人民币|170|170|17|187|甲供应商", "V02|日元|300|300|30|330|King's 贸易"}));
  EXPECT_EQ(testgrid::ShownRows(&grid),
            QStringList({"V01|人民币|甲供应商||187", "V02|日元|King's 贸易||330", "合计：||||517"}));
  // The work table holds the entry's rows converted, one per partner and currency of the bills.
  EXPECT_EQ(num("Select Count(*) From Anly_IO_MoneyType001"), 4);

  // 丙客户: 港币 40/40/4/44 ×0.5 = 20/20/2/22 and the 人民币 return -10/-10/-1/-11.
  args.entrySql = entry(kMoneyCustomerSql);
  ASSERT_TRUE(run(313)) << args.message.toStdString();
  EXPECT_EQ(resultRows(columns + QStringList{"Customer"}), QStringList({"C01|人民币|10|10|1|11|丙客户"}));
}

TEST_P(AnlyMoneyTypeTest, NoRowsOrAFailingStatementLeaveTheGridEmpty) {
  args.entrySql = entry(kMoneyVendorSql);
  ASSERT_TRUE(run(210));
  ASSERT_GT(grid.Rows(), 1);

  // A condition no row meets: no rows, an empty work table, no rows in the grid, no message.
  args.entrySql = entry(kMoneyVendorSql, " And MoneyType='欧元'");
  EXPECT_TRUE(run(210)) << args.message.toStdString();
  EXPECT_TRUE(args.message.isEmpty());
  ASSERT_TRUE(result);
  EXPECT_EQ(result->RecordCount(), 0);
  EXPECT_EQ(grid.Rows(), grid.FixedRows());
  EXPECT_EQ(num("Select Count(*) From Anly_IO_MoneyType001"), 0);

  // An entry without a statement, or with one that fails, says so and shows nothing.
  args.entrySql = entry(kMoneyCustomerSql);
  ASSERT_TRUE(run(313));
  ASSERT_GT(grid.Rows(), 1);
  for (const QString& sql : {QString(), QStringLiteral("Select * From v_NoSuchView")}) {
    args.entrySql = sql;
    EXPECT_FALSE(run(210)) << sql.toStdString();
    EXPECT_FALSE(args.message.isEmpty());
    EXPECT_FALSE(result);
    EXPECT_EQ(grid.Rows(), grid.FixedRows());
  }
}

// ---- service due dates -------------------------------------------------------------------------

class AnlyServiceDueTest : public AnlyMoneyTest {
 protected:
  void SetUp() override {
    AnlyMoneyTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    struct Item {
      int id;
      const char* code;
      const char* az;
      const char* by1;  // nullptr: never serviced
      int p1;
      const char* by2;
      int p2;
    } items[] = {
        {1, "S01", "2023-01-10", nullptr, 6, nullptr, 0},        // from its installation: 2023-07-10
        {2, "S02", "2024-01-15", "2024-01-20", 6, nullptr, 0},   // 2024-07-20
        {3, "S03", "2024-01-15", "2024-01-21", 6, nullptr, 0},   // 2024-07-21
        {4, "S04", "2024-03-01", "2023-12-01", 3, nullptr, 0},   // before installation: 2024-06-01
        {5, "S05", "2023-08-31", "2024-01-31", 1, nullptr, 0},   // a month on: 2024-02-29
        {6, "S06", "2023-01-01", "2023-01-01", 0, nullptr, 0},   // no service of this kind
        {7, "S07", "2023-05-05", "2024-06-01", 12, nullptr, 12},  // second kind: 2024-05-05
    };
    auto date = [](const char* d) { return d ? QStringLiteral("'%1 00:00:00'").arg(QLatin1String(d)) : QStringLiteral("NULL"); };
    for (const Item& i : items)
      exec(QStringLiteral("INSERT INTO Crm_SaleSvc (ID, Code, Name, AZDate, BYDate1, BYPeriod1, BYDate2, BYPeriod2) "
                          "VALUES (%1, '%2', '设备', %3, %4, %5, %6, %7)")
               .arg(i.id).arg(QLatin1String(i.code)).arg(date(i.az), date(i.by1)).arg(i.p1).arg(date(i.by2)).arg(i.p2));
    anlytest::KeyedGrid(grid, {"Code", "DQDate"}, {});
    args.today = QDate(2024, 6, 20);
    args.tipDays = 30;  // up to 2024-07-20
  }
};

TEST_P(AnlyServiceDueTest, ItemsDueWithinTheReminderDaysAreListedOverdueOnesToo) {
  ASSERT_TRUE(run(2073)) << args.message.toStdString();
  EXPECT_EQ(resultRows({"Code", "DQDate"}),
            QStringList({"S01|2023-07-10", "S05|2024-02-29", "S04|2024-06-01", "S02|2024-07-20"}));
  EXPECT_EQ(testgrid::ShownRows(&grid).size(), 5);  // and the total row
  // The first kind's missing and too early dates now count from the installation, for good;
  // the second kind is left as it was.
  EXPECT_EQ(text("Select BYDate1 From Crm_SaleSvc Where ID=1").left(10), "2023-01-10");
  EXPECT_EQ(text("Select BYDate1 From Crm_SaleSvc Where ID=4").left(10), "2024-03-01");
  EXPECT_EQ(num("Select Count(*) From Crm_SaleSvc Where BYDate2 Is Null"), 7);

  // The second kind: only the item with an interval of that kind.
  ASSERT_TRUE(run(2074)) << args.message.toStdString();
  EXPECT_EQ(resultRows({"Code", "DQDate"}), QStringList({"S07|2024-05-05"}));
  EXPECT_EQ(num("Select Count(*) From Crm_SaleSvc Where BYDate2 Is Null"), 0);
  EXPECT_EQ(text("Select BYDate2 From Crm_SaleSvc Where ID=7").left(10), "2023-05-05");

  // The reminder days move the limit: the limit day itself is in.
  struct Case {
    int days;
    QStringList codes;
  } cases[] = {{0, {"S01", "S05", "S04"}}, {29, {"S01", "S05", "S04"}}, {31, {"S01", "S05", "S04", "S02", "S03"}}};
  for (const Case& c : cases) {
    args.tipDays = c.days;
    ASSERT_TRUE(run(2073)) << args.message.toStdString();
    EXPECT_EQ(resultRows({"Code"}), c.codes) << c.days;
  }
}

TEST_P(AnlyServiceDueTest, NothingDueEmptiesTheGrid) {
  ASSERT_TRUE(run(2073));
  ASSERT_GT(grid.Rows(), grid.FixedRows());
  args.today = QDate(2022, 12, 1);  // before the first due date (2023-07-10)
  EXPECT_TRUE(run(2073)) << args.message.toStdString();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->RecordCount(), 0);
  EXPECT_EQ(grid.Rows(), grid.FixedRows());
}

TEST_P(AnlyServiceDueTest, TheGridTypesWithoutAnAnalysisChangeNothing) {
  ASSERT_TRUE(run(2073));
  const QStringList shown = testgrid::ShownRows(&grid);
  exec("UPDATE Crm_SaleSvc SET BYDate1 = NULL WHERE ID = 1");
  for (qint32 t : {5026, 5029, 5035, 5074}) {
    EXPECT_TRUE(IsGoodsAnalysis(t)) << t;
    EXPECT_TRUE(run(t)) << t;
    EXPECT_TRUE(args.message.isEmpty()) << t;
    EXPECT_EQ(testgrid::ShownRows(&grid), shown) << t;
  }
  EXPECT_EQ(num("Select Count(*) From Crm_SaleSvc Where BYDate1 Is Null"), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, AnlyMoneyTypeTest, ::testing::Values(Engine::File, Engine::Server), EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, AnlyServiceDueTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
