// The stock analyses on the shared history of stock bills (January 2024, opening in December
// 2023), on both engines: the movement detail of a period, stock by month, the stock structure of
// a year and purchases against sales. Every figure is worked out by hand from those bills and the
// few a test adds.
#include <QDate>
#include <QRegularExpression>

#include "common/Vb.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "reports/mdlRptAnly.h"
#include "support/AnlyHistoryFixture.h"
#include "support/AnlyResults.h"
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
    anlyhistory::WriteHistory(*gSys.DB);
  }
  // A bill of one line added to the history.
  void addBill(const char* code, int kind, const char* date, anlyhistory::Line line) {
    anlyhistory::Bill b{code, kind, date, line.ck, "", "", "", 0, {line}};
    anlyhistory::WriteBill(*gSys.DB, b, ++headerID_, &lineID_);
  }
  static AnlyArgs args(qint32 gridType, RecordsetPtr* rs, FlexGrid* grid) {
    AnlyArgs a;
    a.gridType = gridType;
    a.result = rs;
    a.grid = grid;
    a.beginDate = QStringLiteral("2024-01-01 00:00:00");
    a.endDate = QStringLiteral("2024-01-31 23:59:59");
    a.goodsFields = mdlRpt::GoodsFieldList(false, false);
    a.year = QStringLiteral("2024");
    a.showZJ = 1;
    return a;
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

 private:
  int headerID_ = 9500, lineID_ = 9500;
};

// ---- Stock movement detail ---------------------------------------------------------------------

// Each item and unit opens with its stock before the period (zeros for one new in the period),
// lists the period's movements signed in bill-date order and closes with its stock at the end;
// the voided sale of A01 stays out. The money columns: SumPrice the line amounts, Sump at cost.
TEST_P(AnlyStockTest, MovementDetailOpensMovesAndCloses) {
  RecordsetPtr rs;
  AnlyArgs a = args(413, &rs, nullptr);
  ASSERT_TRUE(mdlRpt::AnlyCJBMX(a)) << a.message.toStdString();
  ASSERT_FALSE(a.pagedQuery.isEmpty());
  const QStringList cols{"CLCode", "Unit", "OrderCaption", "BillDate", "Amount", "SumPrice", "Sump"};
  const QStringList all = queryRows(a.pagedQuery, cols);
  QStringList others;
  for (const QString& r : all)
    if (!r.startsWith("D04")) others << r;
  EXPECT_EQ(others, (QStringList{"A01|个|期初|2024-01-01 00:00:00|10|20|20",
                                 "A01|个|期末|2024-01-31 23:59:59|10|20|20",
                                 "B02|包|期初|2024-01-01 00:00:00|0|0|0",
                                 "B02|包|单据31|2024-01-05 10:00:00|5|15|15",
                                 "B02|包|期末|2024-01-31 23:59:59|5|15|15",
                                 "C03|瓶|期初|2024-01-01 00:00:00|0|0|0",
                                 "C03|瓶|单据41|2024-01-10 11:00:00|-4|20|20",
                                 "C03|瓶|期末|2024-01-31 23:59:59|-4|-20|-20",
                                 "E05|个|期初|2024-01-01 00:00:00|10|20|20",
                                 "E05|个|单据51|2024-01-21 11:00:00|-5|10|10",
                                 "E05|个|单据52|2024-01-22 11:00:00|2|4|4",
                                 "E05|个|期末|2024-01-31 23:59:59|7|14|14",
                                 "F06|个|期初|2024-01-01 00:00:00|0|0|0",
                                 "F06|个|单据41|2024-01-16 11:00:00|-5|15|15",
                                 "F06|个|期末|2024-01-31 23:59:59|-5|-15|-15",
                                 "F06|箱|期初|2024-01-01 00:00:00|0|0|0",
                                 "F06|箱|单据31|2024-01-06 10:00:00|2|48|48",
                                 "F06|箱|期末|2024-01-31 23:59:59|2|48|48"}));
  // D04: the two lines of the transfer share a date and a kind, so they come in either order.
  QStringList d04 = all.filter(QRegularExpression("^D04"));
  ASSERT_EQ(d04.size(), 8);
  EXPECT_EQ(d04.first(), "D04|个|期初|2024-01-01 00:00:00|20|20|20");
  EXPECT_EQ(d04.last(), "D04|个|期末|2024-01-31 23:59:59|12|7|7");
  EXPECT_EQ(d04.mid(1, 3), (QStringList{"D04|个|单据41|2024-01-10 11:00:00|-6|12|12",
                                        "D04|个|单据42|2024-01-11 11:00:00|1|2|2",
                                        "D04|个|单据33|2024-01-12 11:00:00|-2|2|2"}));
  QStringList transfer = d04.mid(4, 2);
  transfer.sort();
  EXPECT_EQ(transfer, (QStringList{"D04|个|单据57|2024-01-15 11:00:00|-3|3|3", "D04|个|单据57|2024-01-15 11:00:00|3|3|3"}));
  EXPECT_EQ(d04.at(6), "D04|个|单据56|2024-01-20 11:00:00|-1|-1|-1");
  // The result recordset handed to the window has the work table's columns.
  ASSERT_TRUE(rs);
  EXPECT_TRUE(rs->HasField(QStringLiteral("CorpName")));

  // Hiding idle items drops A01 and H'08, which did not move in the period.
  addBill("Q-1", 31, "2023-12-01 09:00:00", {"H'08", "钉", "个", "", "主仓", 1, 2, 1, 2});
  a = args(413, &rs, nullptr);
  a.showZero = 1;
  ASSERT_TRUE(mdlRpt::AnlyCJBMX(a)) << a.message.toStdString();
  const QStringList codes = queryRows(a.pagedQuery, {"CLCode"});
  EXPECT_FALSE(codes.contains("A01"));
  EXPECT_FALSE(codes.contains("H'08"));
  EXPECT_EQ(codes.size(), all.size() - 2);
}

// A movement line names its partner (the customer of a sale, the vendor of a purchase) on both
// engines; a transfer has none. The data file once added the two names as numbers into "0".
TEST_P(AnlyStockTest, MovementLinesNameTheirPartner) {
  RecordsetPtr rs;
  AnlyArgs a = args(413, &rs, nullptr);
  ASSERT_TRUE(mdlRpt::AnlyCJBMX(a)) << a.message.toStdString();
  QStringList lines = queryRows(QStringLiteral("Select Distinct BillCode, CorpName From (%1) x Where BillCode In "
                                               "('CG-2', 'XS-1', 'XT-1', 'CT-1', 'DB-1')")
                                    .arg(a.pagedQuery.section(QStringLiteral(" Order By "), 0, 0)),
                                {"BillCode", "CorpName"});
  lines.sort();
  EXPECT_EQ(lines, (QStringList{"CG-2|甲供应商", "CT-1|甲供应商", "DB-1|", "XS-1|丙客户", "XT-1|丙客户"}));
}

// Separated by warehouse, 分仓, whose stock of D04 begins with the transfer, opens with zeros
// although 主仓 held D04 before.
TEST_P(AnlyStockTest, MovementDetailByWarehouseOpensEachWarehouse) {
  RecordsetPtr rs;
  AnlyArgs a = args(405, &rs, nullptr);
  ASSERT_TRUE(mdlRpt::AnlyCJBMX(a)) << a.message.toStdString();
  const QStringList d04 =
      queryRows(a.pagedQuery, {"CKName", "CLCode", "OrderCaption", "Amount"}).filter(QRegularExpression("\\|D04\\|"));
  EXPECT_EQ(d04, (QStringList{"主仓|D04|期初|20", "主仓|D04|单据41|-6", "主仓|D04|单据42|1", "主仓|D04|单据33|-2",
                              "主仓|D04|单据57|-3", "主仓|D04|单据56|-1", "主仓|D04|期末|9", "分仓|D04|期初|0",
                              "分仓|D04|单据57|3", "分仓|D04|期末|3"}));
}

// The condition limits every part of the detail, whether or not it begins with "and", and its
// values match without regard to case. A warehouse chosen while the detail is not separated by
// warehouse keeps its opening and closing lines.
TEST_P(AnlyStockTest, MovementDetailFollowsTheCondition) {
  struct Case {
    const char* cond;
    QStringList rows;
  } cases[] = {
      {"and clcode='E05'", {"E05|期初|10", "E05|单据51|-5", "E05|单据52|2", "E05|期末|7"}},
      {"CLCode = 'e05'", {"E05|期初|10", "E05|单据51|-5", "E05|单据52|2", "E05|期末|7"}},
      {"and CKName='分仓'", {"D04|期初|0", "D04|单据57|3", "D04|期末|3"}},
  };
  for (const Case& c : cases) {
    RecordsetPtr rs;
    AnlyArgs a = args(413, &rs, nullptr);
    a.condition = QString::fromUtf8(c.cond);
    ASSERT_TRUE(mdlRpt::AnlyCJBMX(a)) << a.message.toStdString();
    EXPECT_EQ(queryRows(a.pagedQuery, {"CLCode", "OrderCaption", "Amount"}), c.rows) << c.cond;
  }
}

// ---- Stock by month and the stock structure of a year ----------------------------------------

// Each month shows the stock moved from January of the chosen year to the month's end (A01 moved
// only in 2023 and is not listed); an item first moved later joins below the others; F06 in two
// units has a row per unit; a total row sums the months.
TEST_P(AnlyStockTest, StockByMonthCumulatesTheChosenYear) {
  addBill("M-1", 31, "2024-03-05 09:00:00", {"B02", "纸", "包", "A4", "主仓", 1, 1, 3, 3});
  addBill("M-2", 31, "2024-03-06 09:00:00", {"G07", "绳", "个", "", "主仓", 1, 2, 1, 2});
  FlexGrid g;
  QStringList keys{"CLCode", "Unit", "ProductArea"}, numbers;
  for (int m = 1; m <= 12; ++m) numbers << QStringLiteral("Amount%1").arg(m) << QStringLiteral("Sum%1").arg(m);
  anlytest::KeyedGrid(g, keys + numbers, numbers);
  RecordsetPtr rs;
  AnlyArgs a = args(72, &rs, &g);
  ASSERT_TRUE(mdlRpt::AnlyCKKCByMonth(a)) << a.message.toStdString();
  EXPECT_EQ(gridRows(g, {"CLCode", "Unit", "ProductArea", "Amount1", "Sum1", "Amount2", "Sum2", "Amount3", "Sum3",
                         "Amount12", "Sum12"}),
            (QStringList{"B02|包||5|15|5|15|6|18|6|18", "C03|瓶||-4|-20|-4|-20|-4|-20|-4|-20",
                         "D04|个||-8|-13|-8|-13|-8|-13|-8|-13", "E05|个||-3|-6|-3|-6|-3|-6|-3|-6",
                         "F06|个||-5|-15|-5|-15|-5|-15|-5|-15", "F06|箱||2|48|2|48|2|48|2|48",
                         "G07|个||||||2|2|2|2", "合计：|||-13|9|-13|9|-10|14|-10|14"}));
  ASSERT_TRUE(rs);
  EXPECT_EQ(rs->RecordCount(), 7);
}

// The shares are those of the chosen year and add up to 100 (the opening of December 2023 is not
// in them); a year without movement empties the grid; a year box that holds no year is refused.
TEST_P(AnlyStockTest, StockStructureSharesOfTheYear) {
  FlexGrid g;
  const QStringList numbers{"SumAmount", "PerAmount", "SumPrice", "PerPrice"};
  const QStringList cols = QStringList{"CLCode", "Unit"} + numbers;
  anlytest::KeyedGrid(g, cols, numbers);
  RecordsetPtr rs;
  AnlyArgs a = args(71, &rs, &g);
  ASSERT_TRUE(mdlRpt::AnlyCKKCJG(a)) << a.message.toStdString();
  // 2024 moved -13 in all, for 9 of money.
  EXPECT_EQ(gridRows(g, cols),
            (QStringList{"B02|包|5|-38.4615|15|166.6667", "C03|瓶|-4|30.7692|-20|-222.2222",
                         "D04|个|-8|61.5385|-13|-144.4444", "E05|个|-3|23.0769|-6|-66.6667",
                         "F06|个|-5|38.4615|-15|-166.6667", "F06|箱|2|-15.3846|48|533.3333",
                         "合计：||-13|100|9|100"}));

  a.year = QStringLiteral("2020");
  ASSERT_TRUE(mdlRpt::RunGoodsAnalysis(a)) << a.message.toStdString();
  EXPECT_EQ(g.Rows(), g.FixedRows());

  for (const char* year : {"", "20x4", "2024 or 1=1"}) {
    anlytest::KeyedGrid(g, cols, numbers);
    g.SetRows(3);
    a.year = QString::fromUtf8(year);
    EXPECT_FALSE(mdlRpt::RunGoodsAnalysis(a)) << year;
    EXPECT_FALSE(a.message.isEmpty());
    EXPECT_EQ(g.Rows(), g.FixedRows());
  }
}

// ---- Purchases against sales ------------------------------------------------------------------

// Per item: bought (31, 33) at cost and sold (41, 42 ...) at price in the period, the first day
// included, sales net of returns as absolute figures, the differences, and the ratios where both
// sides are not 0. A model sold but never bought has a row of its own. The panel condition limits
// both sides.
TEST_P(AnlyStockTest, PurchasesAgainstSalesOfThePeriod) {
  addBill("P-1", 31, "2024-01-01 00:00:00", {"E05", "胶", "个", "", "主仓", 1, 1, 2, 2});
  addBill("P-2", 41, "2024-01-26 09:00:00", {"B02", "纸", "包", "A5", "主仓", -1, 1, 4, 4});
  addBill("P-3", 31, "2024-01-26 09:00:00", {"H'08", "钉", "个", "", "主仓", 1, 1, 1, 1});
  addBill("P-4", 41, "2024-01-27 09:00:00", {"H'08", "钉", "个", "", "主仓", -1, 2, 1, 2});
  const QStringList cols{"CLCode",   "XHType",     "QCAmount",  "QCSumPrice", "QMAmount", "QMSumPrice",
                         "BQAmount", "BQSumPrice", "BQCusVal1", "BQCusVal2"};
  FlexGrid g;
  anlytest::KeyedGrid(g, cols, cols.mid(2));
  RecordsetPtr rs;
  AnlyArgs a = args(65, &rs, &g);
  ASSERT_TRUE(mdlRpt::PurchaseSaleStock(a)) << a.message.toStdString();
  // D04: the purchase return -2 at cost 1; sold 6 less 1 returned at 2.
  EXPECT_EQ(gridRows(g, cols), (QStringList{"B02|A4|5|15|0|0|-5|-15|0|0", "B02|A5|0|0|1|4|1|4|0|0",
                                            "C03||0|0|4|20|4|20|0|0", "D04||-2|-2|5|10|7|12|-2.5|1.2",
                                            "E05||1|2|0|0|-1|-2|0|0", "F06||0|0|5|15|5|15|0|0",
                                            "F06||2|48|0|0|-2|-48|0|0", "H'08||1|1|2|2|1|1|2|0.5",
                                            "合计：||7|64|17|51|10|-13||"}));

  a = args(65, &rs, &g);
  a.condition = QStringLiteral("and CLCode='d04'");
  ASSERT_TRUE(mdlRpt::PurchaseSaleStock(a)) << a.message.toStdString();
  EXPECT_EQ(gridRows(g, cols), (QStringList{"D04||-2|-2|5|10|7|12|-2.5|1.2", "合计：||-2|-2|5|10|7|12||"}));
}

// Sales are the bills' stored line amounts, rounded as the bills rounded them: three at 12.257
// are 36.77 on the bill, not 36.771, so the analysis and the bill agree to the cent.
TEST_P(AnlyStockTest, SalesAreTheStoredLineAmounts) {
  addBill("R-1", 41, "2024-01-26 09:00:00", {"H'08", "钉", "个", "", "主仓", -1, 3, 12.257, 36.77});
  addBill("R-2", 41, "2024-01-27 09:00:00", {"H'08", "钉", "个", "", "主仓", -1, 2, 5.995, 11.99});
  const QStringList cols{"CLCode", "QMAmount", "QMSumPrice"};
  FlexGrid g;
  anlytest::KeyedGrid(g, cols, cols.mid(1));
  RecordsetPtr rs;
  AnlyArgs a = args(65, &rs, &g);
  a.condition = QStringLiteral("and CLCode='H''08'");
  ASSERT_TRUE(mdlRpt::PurchaseSaleStock(a)) << a.message.toStdString();
  EXPECT_EQ(gridRows(g, cols), (QStringList{"H'08|5|48.76", "合计：|5|48.76"}));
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
