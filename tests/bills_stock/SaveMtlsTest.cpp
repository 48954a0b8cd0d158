// The goods-line writer from a line grid, the cost price it posts, and input it refuses with a
// message and nothing written.
#include <gtest/gtest.h>

#include <limits>

#include "bills/mdlJxcLines.h"
#include "bills/mdlJxcStock.h"
#include "bills_stock/StockFixture.h"
#include "platform/db/DataLink.h"
#include "platform/db/TransScope.h"
#include "platform/ui/FlexGrid.h"
#include "system/SysGlobals.h"
#include "system/mdlParm.h"

namespace {

using stocktest::Bill;
using stocktest::Line;

// A line grid of one header row: columns ID, Code, Name, Amount (keys), rows of the lines.
struct LinesGrid {
  FlexGrid grid;
  explicit LinesGrid(int rows, bool amountColumn = true) {
    grid.SetCols(5);
    grid.SetFixedCols(1);
    grid.SetFixedRows(1);
    grid.SetRows(rows + 1);
    grid.SetColKey(1, QStringLiteral("ID"));
    grid.SetColKey(2, QStringLiteral("Code"));
    grid.SetColKey(3, QStringLiteral("Name"));
    if (amountColumn) grid.SetColKey(4, QStringLiteral("Amount"));
  }
  void set(int row, const clsMtlPtr& line) { grid.SetRowData(row, QVariant::fromValue(line)); }
  void cells(int row, const QString& id, const QString& code, const QString& name, const QString& amount) {
    grid.SetTextMatrix(row, 1, id);
    grid.SetTextMatrix(row, 2, code);
    grid.SetTextMatrix(row, 3, name);
    grid.SetTextMatrix(row, 4, amount);
  }
};

// Writes the grid's lines in a transaction of their own, committed when the writer agreed.
bool saveGrid(clsOrder& bill, LinesGrid& g, qint32 dir, const QString& ck, qint32& newId) {
  TransScope t(*gSys.DB);
  return mdlJxc::SaveMtls(bill, &g.grid, dir, ck, newId) && t.Commit();
}

clsMtlPtr stored(const QString& code, qint32 id, double amount) {
  clsMtlPtr l = Line(code, amount, 3);
  l->ID = id;
  return l;
}

TEST_P(StockBillTest, LinesKeepTheirIdsUntilANewLineDrawsOneAndEmptyRowsGo) {
  gParm.GoodsPriceCalcType = 0;  // the cost the writer stores, not the average
  exec(QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, InOutType, InCK, FlagE) Values (1, 'R1', 31, 1, '甲仓', 0)"));
  exec(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, Amount, IOType, CKName) Values (40, 'OLD', 'G4', 1, 1, '乙仓')"));
  clsOrder bill = Bill(31, QStringLiteral("R1"), QStringLiteral("甲仓"), QString(), 1);
  LinesGrid g(7);
  g.set(1, stored(QStringLiteral("G1"), 10, 2));
  g.set(2, Line(QStringLiteral("G2"), 5, 4));  // inserted: ID -1
  g.set(3, stored(QStringLiteral("G3"), 11, 1));
  g.set(4, stored(QStringLiteral("G1"), 12, 0));  // no quantity in a grid with an Amount column
  clsMtlPtr nameless = Line(QString(), 1);
  nameless->name.clear();
  g.set(5, nameless);
  g.cells(6, QString(), QStringLiteral("G2"), QStringLiteral("螺母"), QStringLiteral("2"));  // cells only, new
  g.cells(7, QString(), QStringLiteral("G3"), QStringLiteral("垫片"), QStringLiteral("1.5"));
  qint32 newId = 0;
  mdlMtl::MtlMessages messages;
  ASSERT_TRUE(saveGrid(bill, g, 1, QStringLiteral("甲仓"), newId)) << messages.Joined().toStdString();
  EXPECT_EQ(newId, 1);
  EXPECT_EQ(g.grid.Rows(), 6);  // the quantity-0 and the nameless rows are gone
  EXPECT_EQ(rows("Select ID, OrderNo, CLCode, Amount, IOType, CKName, CostPrice, AmountExec From JXC_IOCKCJB "
                 "Where BillCode = 'R1' Order By OrderNo"),
            (QStringList{QStringLiteral("10|1|G1|2|1|甲仓|3|0"), QStringLiteral("41|2|G2|5|1|甲仓|4|0"),
                         QStringLiteral("42|3|G3|1|1|甲仓|3|0"), QStringLiteral("43|4|G2|2|1|甲仓|0|0"),
                         QStringLiteral("44|5|G3|1.5|1|甲仓|0|0")}));
  // The grid's own line objects carry what was stored, the cell rows now hold theirs.
  const clsMtlPtr second = mdlMtl::MtlOfRowData(g.grid.RowData(2));
  EXPECT_EQ(second->ID, 41);
  EXPECT_EQ(second->PreID, -1);
  EXPECT_EQ(mdlMtl::MtlOfRowData(g.grid.RowData(5))->ID, 44);
  EXPECT_EQ(stock(QStringLiteral("甲仓"), QStringLiteral("G2")), QStringLiteral("7"));
  EXPECT_TRUE(messages.Texts().isEmpty());
  EXPECT_TRUE(errors.empty());
}

TEST_P(StockBillTest, LinesTakeTheirIdsDirectionAndCostAsTheKindSays) {
  exec(QStringLiteral("Insert Into JXC_Order (ID, Code, OrderType, FlagE) Values (1, 'O1', 2, 0)"));
  exec(QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, InOutType, InCK, FlagE) Values (1, 'B1', 42, 1, '甲仓', 0)"));
  // An order (kind below 10): direction and warehouse as the lines hold them, no stock.
  clsOrder order = Bill(2, QStringLiteral("O1"), QString(), QString(), 1);
  LinesGrid g(2, false);
  clsMtlPtr kept = stored(QStringLiteral("G1"), 7, 0);  // quantity 0 stays: no Amount column
  kept->IOType = -1;
  kept->CKName = QStringLiteral("乙仓");
  g.set(1, kept);
  g.cells(2, QStringLiteral("30"), QStringLiteral("G2"), QStringLiteral("螺母"), QString());
  qint32 newId = 0;
  ASSERT_TRUE(saveGrid(order, g, 1, QStringLiteral("甲仓"), newId));
  EXPECT_EQ(newId, 0);
  EXPECT_EQ(rows("Select ID, CLCode, IOType, CKName From JXC_OrderCJB Order By ID"),
            (QStringList{QStringLiteral("7|G1|-1|乙仓"), QStringLiteral("30|G2|0|")}));
  EXPECT_EQ(rows("Select Count(*) From JXC_CKCJB"), QStringList{QStringLiteral("0")});
  // Rows of cells without an ID are new lines: each draws its own ID.
  LinesGrid cellsOnly(2);
  cellsOnly.cells(1, QString(), QStringLiteral("G3"), QStringLiteral("垫片"), QStringLiteral("1"));
  cellsOnly.cells(2, QString(), QStringLiteral("G4"), QStringLiteral("弹簧"), QStringLiteral("2"));
  exec(QStringLiteral("Insert Into JXC_Order (ID, Code, OrderType, FlagE) Values (2, 'O2', 2, 0)"));
  clsOrder order2 = Bill(2, QStringLiteral("O2"), QString(), QString(), 1);
  newId = 0;
  ASSERT_TRUE(saveGrid(order2, cellsOnly, 1, QString(), newId));
  EXPECT_EQ(rows("Select ID, CLCode From JXC_OrderCJB Where BillCode = 'O2' Order By ID"),
            (QStringList{QStringLiteral("31|G3"), QStringLiteral("32|G4")}));
  // Kind 42 keeps the lines' cost; ID flag 1 gives every line a new ID.
  clsOrder back = Bill(42, QStringLiteral("B1"), QStringLiteral("甲仓"), QString(), 1);
  LinesGrid g2(1);
  clsMtlPtr returned = stored(QStringLiteral("G1"), 3, 2);
  returned->CostPrice = 0.8;
  g2.set(1, returned);
  newId = 1;
  ASSERT_TRUE(saveGrid(back, g2, 1, QStringLiteral("甲仓"), newId));
  EXPECT_EQ(rows("Select ID, CostPrice From JXC_IOCKCJB Where BillCode = 'B1'"), QStringList{QStringLiteral("1|0.8")});
  EXPECT_TRUE(errors.empty());
}

TEST_P(StockBillTest, EachSourceBillIsBroughtUpToDateOnceFromTheSavedLines) {
  // Two purchase orders; the receipt takes part of each, in two lines from the first.
  exec(QStringLiteral("Insert Into JXC_Order (ID, Code, OrderType, FlagE, FlagF) Values (1, 'PO1', 1, 0, 0), (2, 'PO2', 1, 0, 0)"));
  exec(QStringLiteral("Insert Into JXC_OrderCJB (ID, BillCode, CLCode, Amount, AmountExec) Values "
                      "(1, 'PO1', 'G1', 10, 0), (2, 'PO1', 'G2', 5, 0), (3, 'PO2', 'G3', 2, 0)"));
  auto from = [](const char* code, double amount, const char* source) {
    clsMtlPtr l = Line(QString::fromLatin1(code), amount);
    l->RelBillCode = QString::fromLatin1(source);
    l->RelOrderType = 1;
    return l;
  };
  clsOrder bill = Bill(31, QStringLiteral("RK1"), QStringLiteral("甲仓"), QString(), 1);
  mdlMtl::MtlMessages messages;
  ASSERT_TRUE(stocktest::Save(*gSys.DB, bill, {from("G1", 4, "PO1"), from("G2", 5, "PO1"), from("G3", 2, "PO2")}))
      << messages.Joined().toStdString();
  EXPECT_EQ(rows("Select BillCode, CLCode, AmountExec From JXC_OrderCJB Order By ID"),
            (QStringList{QStringLiteral("PO1|G1|4"), QStringLiteral("PO1|G2|5"), QStringLiteral("PO2|G3|2")}));
  EXPECT_EQ(rows("Select Code, FlagF From JXC_Order Order By ID"),
            (QStringList{QStringLiteral("PO1|0"), QStringLiteral("PO2|1")}));
  // The stored lines themselves execute nothing.
  EXPECT_EQ(rows("Select Sum(AmountExec) From JXC_IOCKCJB"), QStringList{QStringLiteral("0")});
  EXPECT_TRUE(errors.empty());
}

TEST(StockWarehousesTest, EachKindPostsItsWarehousesAndTheLinesOwn) {
  struct Case {
    qint32 kind;
    qint32 zzcx;
    const char* lineCK;
    QStringList expect;
  };
  const QString in = QStringLiteral("入库"), out = QStringLiteral("出库");
  const std::vector<Case> cases = {
      {31, 0, "入库", {in}},       {33, 0, "出库", {out}},       {36, 0, "入库", {in}},
      {41, 0, "出库", {out}},      {42, 0, "入库", {in}},        {56, 0, "入库", {in}},
      {57, 0, "出库", {in, out}},  {58, 0, "入库", {in}},        {58, 1, "入库", {out, in}},
      {55, 0, "", {in, out}},      {59, 0, "别库", {in, out, QStringLiteral("别库")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const clsOrder bill = Bill(c.kind, QStringLiteral("X"), in, out, 1, c.zzcx);
    clsMtl line;
    line.CKName = QString::fromUtf8(c.lineCK);
    EXPECT_EQ(mdlJxc::StockWarehouses(bill, line), c.expect);
  }
  // A kind the table names keeps an empty warehouse: its recount is of the warehouse "".
  const clsOrder noOut = Bill(41, QStringLiteral("X"), in, QString(), -1);
  EXPECT_EQ(mdlJxc::StockWarehouses(noOut, clsMtl()), QStringList{QString()});
}

TEST_P(StockBillTest, AVoidedBillsGridPostsItsLinesAndARowWithoutALineFails) {
  clsOrder in = Bill(31, QStringLiteral("R1"), QStringLiteral("甲仓"), QString(), 1);
  clsOrder out = Bill(41, QStringLiteral("S1"), QString(), QStringLiteral("甲仓"), -1);
  ASSERT_TRUE(stocktest::Save(*gSys.DB, in, {Line(QStringLiteral("G1"), 10), Line(QStringLiteral("G2"), 5)}));
  const QList<clsMtlPtr> sold = {Line(QStringLiteral("G1"), 4), Line(QStringLiteral("G2"), 1)};
  ASSERT_TRUE(stocktest::Save(*gSys.DB, out, sold));
  EXPECT_EQ(stock(QStringLiteral("甲仓"), QStringLiteral("G1")), QStringLiteral("6"));
  // The window voids the sale and posts the lines of its grid.
  exec(QStringLiteral("Update JXC_IOCK Set FlagE = -1 Where Code = 'S1'"));
  LinesGrid g(2);
  g.set(1, sold[0]);
  g.set(2, sold[1]);
  {
    TransScope t(*gSys.DB);
    ASSERT_TRUE(mdlJxc::UpdateStockByLines(out, &g.grid));
    ASSERT_TRUE(t.Commit());
  }
  EXPECT_EQ(stock(QStringLiteral("甲仓"), QStringLiteral("G1")), QStringLiteral("10"));
  EXPECT_EQ(stock(QStringLiteral("甲仓"), QStringLiteral("G2")), QStringLiteral("5"));
  EXPECT_TRUE(errors.empty());
  g.grid.SetRows(4);  // a row that holds no line
  {
    TransScope t(*gSys.DB);
    EXPECT_FALSE(mdlJxc::UpdateStockByLines(out, &g.grid));
  }
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].procedure, "UpdateStockByLines");
}

TEST_P(StockBillTest, CostIsTheWeightedAverageOfTheMovementsAndOldLinesKeepTheirs) {
  gParm.AllowZeroKC = 1;
  auto save = [&](qint32 kind, const char* code, qint32 inOut, QList<clsMtlPtr> lines) {
    clsOrder bill = Bill(kind, QString::fromUtf8(code), QStringLiteral("甲仓"), QStringLiteral("甲仓"), inOut);
    return stocktest::Save(*gSys.DB, bill, lines);
  };
  auto cost = [&] { return rows("Select CostPrice From Pub_CJB Where Code = 'G1'"); };
  // The fixed price method writes no cost.
  gParm.GoodsPriceCalcType = 0;
  ASSERT_TRUE(save(31, "R0", 1, {Line(QStringLiteral("G1"), 1, 9)}));
  EXPECT_EQ(cost(), QStringList{QStringLiteral("0")});
  ASSERT_TRUE(stocktest::Delete(*gSys.DB, QStringLiteral("R0")));
  gParm.GoodsPriceCalcType = 1;
  // First receipt, two lines of the item: both count (10 at 2 and 30 at 4 give 3.5).
  ASSERT_TRUE(save(31, "R1", 1, {Line(QStringLiteral("G1"), 10, 2), Line(QStringLiteral("G1"), 30, 4)}));
  EXPECT_EQ(cost(), QStringList{QStringLiteral("3.5")});
  ASSERT_TRUE(save(31, "R2", 1, {Line(QStringLiteral("G1"), 40, 5.5)}));
  EXPECT_EQ(cost(), QStringList{QStringLiteral("4.5")});
  // The earlier receipt's lines keep the cost of their day; the new one's take the average.
  EXPECT_EQ(rows("Select BillCode, CostPrice From JXC_IOCKCJB Order By BillCode, ID"),
            (QStringList{QStringLiteral("R1|3.5"), QStringLiteral("R1|3.5"), QStringLiteral("R2|4.5")}));
  // A return of everything leaves nothing to average over: the cost stays.
  ASSERT_TRUE(save(33, "T1", -1, {Line(QStringLiteral("G1"), 80, 1)}));
  EXPECT_EQ(cost(), QStringList{QStringLiteral("4.5")});
  // A sale (41) is no cost-bearing kind.
  ASSERT_TRUE(save(41, "S1", -1, {Line(QStringLiteral("G1"), 1, 100)}));
  EXPECT_EQ(cost(), QStringList{QStringLiteral("4.5")});
  EXPECT_TRUE(errors.empty());
}

TEST_P(StockBillTest, AFailureBetweenTheCostUpdatesLeavesNeitherTheGoodsNorTheLines) {
  // The lines' cost update fails after the goods' one went through.
  if (GetParam() == Engine::File) {
    exec(QStringLiteral("Create Trigger no_line_cost Before Update Of CostPrice On JXC_IOCKCJB "
                        "Begin Select Raise(Abort, 'no line cost'); End"));
  } else {
    // Server SQL as it stands: the statements bypass the dialect translation.
    ASSERT_TRUE(gSys.DB->ExecuteBound(QStringLiteral("Create Function no_line_cost() Returns trigger Language plpgsql As "
                                                     "$$ Begin Raise Exception 'no line cost'; End $$"),
                                      {}));
    ASSERT_TRUE(gSys.DB->ExecuteBound(QStringLiteral("Create Trigger no_line_cost Before Update Of CostPrice On JXC_IOCKCJB "
                                                     "For Each Row Execute Function no_line_cost()"),
                                      {}));
  }
  clsOrder bill = Bill(31, QStringLiteral("R1"), QStringLiteral("甲仓"), QString(), 1);
  mdlMtl::MtlMessages messages;
  EXPECT_FALSE(stocktest::Save(*gSys.DB, bill, {Line(QStringLiteral("G1"), 10, 2)}));
  EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("保存商品明细失败，原因已写入错误日志。")});
  EXPECT_EQ(rows("Select CostPrice From Pub_CJB Where Code = 'G1'"), QStringList{QStringLiteral("0")});
  EXPECT_EQ(rows("Select Count(*) From JXC_IOCKCJB"), QStringList{QStringLiteral("0")});
  EXPECT_EQ(rows("Select Count(*) From JXC_CKCJB"), QStringList{QStringLiteral("0")});
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0].procedure, "CalcMtlCostPrice");
}

TEST_P(StockBillTest, StockTakenBelowZeroIsRefusedForTheWholeBillAndNothingStays) {
  clsOrder in = Bill(31, QStringLiteral("R1"), QStringLiteral("甲仓"), QString(), 1);
  ASSERT_TRUE(stocktest::Save(*gSys.DB, in, {Line(QStringLiteral("G1"), 10)}));
  // Each line alone fits the stock of 10; together they take 12.
  clsOrder out = Bill(41, QStringLiteral("S1"), QString(), QStringLiteral("甲仓"), -1);
  {
    mdlMtl::MtlMessages messages;
    EXPECT_FALSE(stocktest::Save(*gSys.DB, out, {Line(QStringLiteral("G1"), 6), Line(QStringLiteral("G1"), 6)}));
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts()[0].startsWith(QStringLiteral("  商品[G1  品G1]在仓库 [甲仓]中当前库存为 [ 10],将出现负库存-2小于零!")))
        << messages.Texts()[0].toStdString();
  }
  EXPECT_EQ(rows("Select Count(*) From JXC_IOCKCJB Where BillCode = 'S1'"), QStringList{QStringLiteral("0")});
  EXPECT_EQ(stock(QStringLiteral("甲仓"), QStringLiteral("G1")), QStringLiteral("10"));
  // Exactly all of it passes; a service item is never refused.
  EXPECT_TRUE(stocktest::Save(*gSys.DB, out, {Line(QStringLiteral("G1"), 4), Line(QStringLiteral("G1"), 6)}));
  clsOrder service = Bill(41, QStringLiteral("S2"), QString(), QStringLiteral("甲仓"), -1);
  clsMtlPtr work = Line(QStringLiteral("G2"), 3);
  work->MtlType = 1;
  EXPECT_TRUE(stocktest::Save(*gSys.DB, service, {work}));
  EXPECT_EQ(stocktest::StockDrift(*gSys.DB), QStringList());
  EXPECT_TRUE(errors.empty());
}

// Codes compare without case: a code typed in another case than the goods master's is known,
// and its stock is the one stored row of the pair, however each bill spelled it.
TEST_P(StockBillTest, AGoodsCodeTypedInAnotherCaseIsTheMastersAndSharesItsStock) {
  mdlMtl::MtlMessages messages;
  clsOrder first = Bill(31, QStringLiteral("R1"), QStringLiteral("甲仓"), QString(), 1);
  ASSERT_TRUE(stocktest::Save(*gSys.DB, first, {Line(QStringLiteral("g1"), 5), Line(QStringLiteral("a'01"), 1)}))
      << messages.Joined().toStdString();
  clsOrder second = Bill(31, QStringLiteral("R2"), QStringLiteral("甲仓"), QString(), 1);
  ASSERT_TRUE(stocktest::Save(*gSys.DB, second, {Line(QStringLiteral("G1"), 2), Line(QStringLiteral("g1"), 1)}))
      << messages.Joined().toStdString();
  EXPECT_EQ(rows("Select Amount From JXC_CKCJB Where CLCode = 'G1'"), QStringList{QStringLiteral("8")});
  EXPECT_EQ(stocktest::StockDrift(*gSys.DB), QStringList());
  EXPECT_TRUE(errors.empty());
}

// On a server every statement waits a round trip: a bill's lines go in multi-row inserts and
// their costs in one statement a table, so a save of 200 lines costs what a save of one does.
// The figures stay each goods item's own, for a code typed in another case too. The goods are
// stocked in the warehouse already (a pair's first stock row is added on its own).
TEST_P(StockBillTest, ASaveOfTwoHundredLinesCostsTheRoundTripsOfASaveOfOne) {
  const QString parts = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) ");
  for (const QString& sql :
       {parts + QStringLiteral("INSERT INTO Pub_CJB (ID, Code, Name, Unit, CostPrice) SELECT 100 + i, 'P' || i, 'Part', 'pc', 0 FROM n"),
        parts + QStringLiteral("INSERT INTO JXC_CKCJB (ID, CKName, CLCode, Amount, GG) SELECT i, '甲仓', 'P' || i, 0, '1' FROM n")})
    ASSERT_TRUE(gSys.DB->ExecuteBound(sql, {})) << gSys.DB->LastError().toStdString();
  auto lines = [](int count, double price) {
    QList<clsMtlPtr> list;
    for (int i = 1; i <= count; ++i) list << Line(QStringLiteral("P%1").arg(i), i % 7 + 1, price);
    return list;
  };
  auto tripsOf = [&](const char* code, const QList<clsMtlPtr>& list) {
    clsOrder bill = Bill(31, QString::fromLatin1(code), QStringLiteral("甲仓"), QString(), 1);
    mdlMtl::MtlMessages messages;
    const quint64 before = gSys.DB->RoundTrips();
    EXPECT_TRUE(stocktest::Save(*gSys.DB, bill, list)) << code << ": " << messages.Joined().toStdString();
    return gSys.DB->RoundTrips() - before;
  };
  tripsOf("W1", lines(1, 2));  // the connection reads each table's columns once
  const quint64 one = tripsOf("R1", lines(1, 2));
  QList<clsMtlPtr> many = lines(200, 4);
  many[6]->Code = QStringLiteral("p7");
  const quint64 twoHundred = tripsOf("R2", many);
  EXPECT_EQ(one, twoHundred);
  if (GetParam() == Engine::Server) EXPECT_GT(one, 0u);
  // P1 came in at 2 twice and at 4 once, two pieces each time; the others only at 4.
  EXPECT_DOUBLE_EQ(rows("Select CostPrice From Pub_CJB Where Code = 'P1'").value(0).toDouble(), 16.0 / 6);
  EXPECT_EQ(rows("Select Count(*) From Pub_CJB Where Code Like 'P%' And CostPrice = 4"), QStringList{QStringLiteral("199")});
  // Every line of the bill takes its item's new cost, the one typed "p7" included.
  EXPECT_EQ(rows("Select Count(*) From JXC_IOCKCJB L Inner Join Pub_CJB P On P.Code = L.CLCode "
                 "Where L.BillCode = 'R2' And L.CostPrice = P.CostPrice"),
            QStringList{QStringLiteral("200")});
  EXPECT_EQ(rows("Select CLCode, Amount, CostPrice From JXC_IOCKCJB Where BillCode = 'R2' And OrderNo = 7"),
            QStringList{QStringLiteral("p7|1|4")});
  // Lines of earlier bills keep the cost of their day; goods the bills do not name keep theirs.
  EXPECT_EQ(rows("Select BillCode, CostPrice From JXC_IOCKCJB Where BillCode <> 'R2' Order By BillCode"),
            (QStringList{QStringLiteral("R1|2"), QStringLiteral("W1|2")}));
  EXPECT_EQ(rows("Select Count(*) From Pub_CJB Where Code Like 'G%' And CostPrice <> 0"), QStringList{QStringLiteral("0")});
  EXPECT_EQ(stocktest::StockDrift(*gSys.DB), QStringList());
  EXPECT_TRUE(errors.empty());
}

TEST_P(StockBillTest, InputThatCannotBeStoredIsRefusedWithAMessageAndNothingWritten) {
  gParm.AllowZeroKC = 1;
  const QString huge(10000, QLatin1Char('x'));
  const QString nul = QStringLiteral("G") + QChar(0) + QStringLiteral("1");
  struct Case {
    const char* why;
    std::function<void(clsMtl&)> spoil;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"NUL in the name", [&](clsMtl& l) { l.name = nul; }, "含有无法保存的字符"},
      {"NUL in the remark", [&](clsMtl& l) { l.Remark = nul; }, "含有无法保存的字符"},
      {"NUL in the code", [&](clsMtl& l) { l.Code = nul; }, "含有无法保存的字符"},
      {"a remark of 10,000 characters", [&](clsMtl& l) { l.Remark = huge; }, "无法保存（text of 10000"},
      {"a name of 10,000 characters", [&](clsMtl& l) { l.name = huge; }, "无法保存（text of 10000"},
      {"a code of 10,000 characters", [&](clsMtl& l) { l.Code = huge; }, "在商品资料中不存在"},
      {"a code the goods master lacks", [&](clsMtl& l) { l.Code = QStringLiteral("G1' Or '1'='1"); }, "在商品资料中不存在"},
      {"a negative quantity", [&](clsMtl& l) { l.SetAmount(-2); }, "的数量[-2]不正确"},
      {"an absurd quantity", [&](clsMtl& l) { l.SetAmount(1e15); }, "的数量[1E+15]不正确"},
      {"no number", [&](clsMtl& l) { l.SetAmount(std::numeric_limits<double>::quiet_NaN()); }, "不正确"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    clsOrder bill = Bill(31, QStringLiteral("R'1"), QStringLiteral("甲仓"), QString(), 1);
    clsMtlPtr bad = Line(QStringLiteral("G2"), 1);
    c.spoil(*bad);
    mdlMtl::MtlMessages messages;
    EXPECT_FALSE(stocktest::Save(*gSys.DB, bill, {Line(QStringLiteral("A'01"), 2), bad}));
    ASSERT_FALSE(messages.Texts().isEmpty());
    EXPECT_TRUE(messages.Texts().back().contains(QString::fromUtf8(c.message))) << messages.Texts().back().toStdString();
    EXPECT_TRUE(messages.Texts().back().startsWith(QStringLiteral("第2行"))) << messages.Texts().back().toStdString();
    EXPECT_EQ(rows("Select Count(*) From JXC_IOCKCJB"), QStringList{QStringLiteral("0")});
    EXPECT_EQ(rows("Select Count(*) From JXC_IOCK"), QStringList{QStringLiteral("0")});
    EXPECT_EQ(rows("Select Count(*) From JXC_CKCJB"), QStringList{QStringLiteral("0")});
  }
  // Quotes are only text: the good line alone is stored as typed.
  clsOrder bill = Bill(31, QStringLiteral("R'1"), QStringLiteral("甲'仓"), QString(), 1);
  clsMtlPtr quoted = Line(QStringLiteral("A'01"), 2);
  quoted->Remark = QStringLiteral("it's \"fine\"; --");
  EXPECT_TRUE(stocktest::Save(*gSys.DB, bill, {quoted}));
  EXPECT_EQ(rows("Select BillCode, CLCode, Remark, CKName From JXC_IOCKCJB"),
            QStringList{QStringLiteral("R'1|A'01|it's \"fine\"; --|甲'仓")});
  EXPECT_EQ(stock(QStringLiteral("甲'仓"), QStringLiteral("A'01")), QStringLiteral("2"));
  EXPECT_TRUE(errors.empty());
}

}  // namespace
