// The stock analyses on a known history of stock bills, on both engines: the movement detail of a
// period, stock by month, the stock structure of a year and purchases against sales. Every figure
// is worked out by hand from the bills below.
#include <QDate>
#include <QRegularExpression>

#include "common/Vb.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "reports/mdlRptAnly.h"
#include "reports_anlystock/AnlyStockHistory.h"
#include "support/EngineDataFileTest.h"

using mdlRpt::AnlyArgs;

namespace {

class AnlyStockTest : public EngineDataFileTest {
 protected:
  AnlyStockTest() : EngineDataFileTest(QStringLiteral("qx_anlystock")) {}
  void SetUp() override {
    EngineDataFileTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    gSys.UserID = 3;
    // Stock of 主仓 before March: A01 10 in, 3 out; B'02 4 in (and 6 in the year before).
    AnlyStockBill(1, 31, "2026-01-10", {{"主仓", "A01", 10, 1, 2, 2}, {"主仓", "B'02", 4, 1, 1.5, 1.5}}, 0, "采购收货单");
    AnlyStockBill(2, 41, "2026-02-15", {{"主仓", "A01", 3, -1, 5, 2}}, 0, "销售出库单");
    AnlyStockBill(7, 31, "2025-12-20", {{"主仓", "B'02", 6, 1, 1.5, 1.5}}, 0, "采购收货单");
    // March: A01 5 in on the first day and 4 out; C03 first bought, D04 sold without stock;
    // A01 7 into 分仓, which held nothing before.
    AnlyStockBill(3, 31, "2026-03-01", {{"主仓", "A01", 5, 1, 2, 2}, {"主仓", "C03", 2, 1, 3, 3}}, 0, "采购收货单");
    AnlyStockBill(4, 41, "2026-03-20", {{"主仓", "A01", 4, -1, 5, 2}, {"主仓", "D04", 1, -1, 8, 6}}, 0, "销售出库单");
    AnlyStockBill(8, 31, "2026-03-05", {{"分仓", "A01", 7, 1, 2, 2}}, 0, "采购收货单");
    // Voided, and after the period.
    AnlyStockBill(5, 31, "2026-03-10", {{"主仓", "A01", 100, 1, 2, 2}}, -1, "采购收货单");
    AnlyStockBill(6, 31, "2026-04-02", {{"主仓", "A01", 50, 1, 2, 2}}, 0, "采购收货单");
  }

  static AnlyArgs args(qint32 gridType, RecordsetPtr* rs, FlexGrid* grid) {
    AnlyArgs a;
    a.gridType = gridType;
    a.result = rs;
    a.grid = grid;
    a.beginDate = QStringLiteral("2026-03-01 00:00:00");
    a.endDate = QStringLiteral("2026-03-31 23:59:59");
    a.goodsFields = mdlRpt::GoodsFieldList(false, false);
    a.year = QStringLiteral("2026");
    a.showZJ = 1;
    return a;
  }
  // A grid with a heading row and one column per key; the keys named in `numbers` hold numbers.
  static void keyedGrid(FlexGrid& g, const QStringList& keys, const QStringList& numbers) {
    g.SetCols(int(keys.size()) + 1);
    g.SetRows(1);
    g.SetFixedRows(1);
    g.SetFixedCols(1);
    for (int i = 0; i < keys.size(); ++i) {
      g.SetColKey(i + 1, keys[i]);
      g.SetColDataType(i + 1, numbers.contains(keys[i]) ? flexDTDouble : flexDTString);
    }
  }
  // A figure as a person reads it, to 4 places; a text as it is.
  static QString figure(const QString& t) {
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? QString::number(v, 'f', 4).remove(QRegularExpression("\\.?0+$")) : t;
  }
  // The rows of the grid below its heading as "key|key|..." of the given keys.
  static QStringList gridRows(FlexGrid& g, const QStringList& keys) {
    QStringList out;
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
      QStringList cells;
      for (const QString& k : keys) cells << figure(g.TextMatrix(r, g.ColIndex(k)));
      out << cells.join(QLatin1Char('|'));
    }
    return out;
  }
  // The rows of a query as "column|column|...".
  QStringList queryRows(const QString& sql, const QStringList& columns) {
    RecordsetPtr rs = gSys.DB->OpenRs(sql);
    EXPECT_TRUE(rs) << gSys.DB->LastError().toStdString();
    QStringList out;
    if (!rs) return out;
    for (; !rs->Eof(); rs->MoveNext()) {
      QStringList cells;
      for (const QString& c : columns) {
        const QVariant v = rs->Value(c);
        cells << (v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString("yyyy-MM-dd HH:mm:ss")
                                                     : figure(vb::CStr(v)));
      }
      out << cells.join(QLatin1Char('|'));
    }
    return out;
  }
};

// ---- Stock movement detail ---------------------------------------------------------------------

// Each item opens with its stock before the period (zeros for an item new in the period), lists
// the period's movements signed in bill-date order and closes with its stock at the end; voided
// bills and later ones stay out.
TEST_P(AnlyStockTest, MovementDetailOpensMovesAndCloses) {
  RecordsetPtr rs;
  AnlyArgs a = args(413, &rs, nullptr);
  ASSERT_TRUE(mdlRpt::AnlyCJBMX(a)) << a.message.toStdString();
  ASSERT_FALSE(a.pagedQuery.isEmpty());
  const QStringList cols{"CLCode", "OrderCaption", "BillDate", "Amount", "SumPrice", "Sump"};
  EXPECT_EQ(queryRows(a.pagedQuery, cols),
            (QStringList{"A01|期初|2026-03-01 00:00:00|7|5|14",        "A01|采购收货单|2026-03-01 00:00:00|5|10|10",
                         "A01|采购收货单|2026-03-05 00:00:00|7|14|14", "A01|销售出库单|2026-03-20 00:00:00|-4|20|8",
                         "A01|期末|2026-03-31 23:59:59|15|9|30",       "B'02|期初|2026-03-01 00:00:00|10|15|15",
                         "B'02|期末|2026-03-31 23:59:59|10|15|15",     "C03|期初|2026-03-01 00:00:00|0|0|0",
                         "C03|采购收货单|2026-03-01 00:00:00|2|6|6",   "C03|期末|2026-03-31 23:59:59|2|6|6",
                         "D04|期初|2026-03-01 00:00:00|0|0|0",         "D04|销售出库单|2026-03-20 00:00:00|-1|8|6",
                         "D04|期末|2026-03-31 23:59:59|-1|-8|-6"}));
  // The result recordset the window is handed has the work table's columns.
  ASSERT_TRUE(rs);
  EXPECT_TRUE(rs->HasField(QStringLiteral("CorpName")));

  // Hiding idle items drops the item with no movement in the period.
  a = args(413, &rs, nullptr);
  a.qmShowZero = 1;
  ASSERT_TRUE(mdlRpt::AnlyCJBMX(a)) << a.message.toStdString();
  const QStringList codes = queryRows(a.pagedQuery, {"CLCode"});
  EXPECT_FALSE(codes.contains("B'02"));
  EXPECT_EQ(codes.size(), 11);
}

// Separated by warehouse, a warehouse whose stock begins in the period opens with zeros even when
// another warehouse held the item before.
TEST_P(AnlyStockTest, MovementDetailByWarehouseOpensEachWarehouse) {
  RecordsetPtr rs;
  AnlyArgs a = args(405, &rs, nullptr);
  ASSERT_TRUE(mdlRpt::AnlyCJBMX(a)) << a.message.toStdString();
  QStringList a01;
  for (const QString& r : queryRows(a.pagedQuery, {"CKName", "CLCode", "OrderCaption", "Amount"}))
    if (r.contains("|A01|")) a01 << r;
  EXPECT_EQ(a01, (QStringList{"主仓|A01|期初|7", "主仓|A01|采购收货单|5", "主仓|A01|销售出库单|-4", "主仓|A01|期末|8",
                              "分仓|A01|期初|0", "分仓|A01|采购收货单|7", "分仓|A01|期末|7"}));
}

// The condition limits every part of the detail, whether or not it begins with "and", and its
// values match without regard to case.
TEST_P(AnlyStockTest, MovementDetailFollowsTheCondition) {
  for (const char* cond : {"and clcode='C03'", "CLCode = 'c03'"}) {
    RecordsetPtr rs;
    AnlyArgs a = args(413, &rs, nullptr);
    a.condition = QString::fromUtf8(cond);
    ASSERT_TRUE(mdlRpt::AnlyCJBMX(a)) << a.message.toStdString();
    EXPECT_EQ(queryRows(a.pagedQuery, {"CLCode", "OrderCaption", "Amount"}),
              (QStringList{"C03|期初|0", "C03|采购收货单|2", "C03|期末|2"}))
        << cond;
  }
}

// ---- Stock by month and the stock structure of a year ----------------------------------------

// Each month shows the stock from January of the chosen year to the month's end; an item first
// moved later joins below the others; one item in two units has a row per unit; a total row sums
// the months.
TEST_P(AnlyStockTest, StockByMonthCumulatesTheChosenYear) {
  AnlyStockBill(9, 31, "2026-02-01", {{"主仓", "A01", 1, 1, 24, 24, "箱"}});
  FlexGrid g;
  QStringList keys{"CLCode", "Unit", "ProductArea"}, numbers;
  for (int m = 1; m <= 12; ++m) numbers << QStringLiteral("Amount%1").arg(m) << QStringLiteral("Sum%1").arg(m);
  keyedGrid(g, keys + numbers, numbers);
  RecordsetPtr rs;
  AnlyArgs a = args(72, &rs, &g);
  ASSERT_TRUE(mdlRpt::AnlyCKKCByMonth(a)) << a.message.toStdString();
  EXPECT_EQ(gridRows(g, {"CLCode", "Unit", "ProductArea", "Amount1", "Sum1", "Amount2", "Sum2", "Amount3", "Sum3",
                         "Amount12", "Sum12"}),
            (QStringList{"A01|个||10|20|7|5|15|9|65|109", "B'02|个||4|6|4|6|4|6|4|6",
                         "A01|箱||||1|24|1|24|1|24", "C03|个||||||2|6|2|6", "D04|个||||||-1|-8|-1|-8",
                         "合计：|||14|26|12|35|21|37|71|137"}));
  ASSERT_TRUE(rs);
  EXPECT_EQ(rs->RecordCount(), 5);
}

// The shares are those of the chosen year and add up to 100; a year without movement empties the
// grid; a year box that holds no year is refused.
TEST_P(AnlyStockTest, StockStructureSharesOfTheYear) {
  FlexGrid g;
  const QStringList numbers{"SumAmount", "PerAmount", "SumPrice", "PerPrice"};
  keyedGrid(g, QStringList{"CLCode"} + numbers, numbers);
  RecordsetPtr rs;
  AnlyArgs a = args(71, &rs, &g);
  ASSERT_TRUE(mdlRpt::AnlyCKKCJG(a)) << a.message.toStdString();
  // 2026: A01 65 (money 109), B'02 4 (6), C03 2 (6), D04 -1 (-8): 70 and 113 in all.
  EXPECT_EQ(gridRows(g, QStringList{"CLCode"} + numbers),
            (QStringList{"A01|65|92.8571|109|96.4602", "B'02|4|5.7143|6|5.3097", "C03|2|2.8571|6|5.3097",
                         "D04|-1|-1.4286|-8|-7.0796", "合计：|70|100|113|100"}));

  a.year = QStringLiteral("2020");
  ASSERT_TRUE(mdlRpt::RunGoodsAnalysis(a)) << a.message.toStdString();
  EXPECT_EQ(g.Rows(), g.FixedRows());

  keyedGrid(g, QStringList{"CLCode"} + numbers, numbers);
  g.SetRows(3);
  for (const char* year : {"", "20x6", "2026 or 1=1"}) {
    a.year = QString::fromUtf8(year);
    EXPECT_FALSE(mdlRpt::RunGoodsAnalysis(a)) << year;
    EXPECT_FALSE(a.message.isEmpty());
    EXPECT_EQ(g.Rows(), g.FixedRows());
  }
}

// A statement that fails (here a condition on a column the movements do not have) gives the user
// a message and no result.
TEST_P(AnlyStockTest, AFailedStatementGivesAMessageAndNoResult) {
  RecordsetPtr rs;
  AnlyArgs a = args(413, &rs, nullptr);
  a.condition = QStringLiteral("and NoSuchColumn=1");
  EXPECT_FALSE(mdlRpt::RunGoodsAnalysis(a));
  EXPECT_FALSE(a.message.isEmpty());
  EXPECT_TRUE(a.pagedQuery.isEmpty());
  EXPECT_FALSE(rs);
}

INSTANTIATE_TEST_SUITE_P(Engines, AnlyStockTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

}  // namespace
