// What a printed bill and a bill list let a person read: the shipped bill templates filled with
// a bill print its code and date whole and its money with two decimals, and the bill lists
// show a bill code whole in their code column.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <QTableView>

#include "grid/mdlGridEx.h"
#include "platform/db/DataLink.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ReportSheet.h"
#include "support/InstallDbs.h"
#include "support/TempInstall.h"
#include "system/SysGlobals.h"

namespace {

// A long bill code as the codes of a busy day run, and a bill date with its time of day.
const QString kCode = QStringLiteral("XSCK202612130001");
const QString kDate = QStringLiteral("2026-12-13 10:22:33");

class BillTemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QFile f(QDir(dir.path()).filePath(QStringLiteral("data.sys")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));  // an empty file is an empty SQLite database
    f.close();
    db.DBType = 0;
    db.DBSource = f.fileName();
    ASSERT_TRUE(db.Open()) << db.LastError().toStdString();
  }
  RecordsetPtr rs(const QString& sql) {
    RecordsetPtr r = db.OpenRs(sql);
    EXPECT_TRUE(r) << db.LastError().toStdString();
    return r;
  }
  // The width the cell's text has on the page: its merge, or its column and the empty cells to
  // its right that an unwrapped text runs over.
  static int roomOf(const ReportSheet& s, int row, int col) {
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    if (s.MergedRange(row, col, &r1, &c1, &r2, &c2)) {
      int w = 0;
      for (int c = c1; c <= c2; ++c) w += s.ColumnWidth(c);
      return w;
    }
    int w = s.ColumnWidth(col);
    for (int c = col + 1; c <= s.ColumnCount() && s.CellText(row, c).isEmpty() &&
                          !s.MergedRange(row, c, &r1, &c1, &r2, &c2);
         ++c)
      w += s.ColumnWidth(c);
    return w;
  }
  // The text's width in the cell's font as the sheet draws it (points at 96 pixels an inch),
  // with the 2 pixels the sheet keeps on either side.
  static int widthOf(const ReportSheet& s, int row, int col) {
    QFont f;
    QStringList families;
    if (!s.CellFontName(row, col).isEmpty()) families << s.CellFontName(row, col);
    families << QStringLiteral("Noto Sans CJK SC");
    f.setFamilies(families);
    f.setPixelSize(qRound(s.CellFontSize(row, col) * 96.0 / 72.0));
    f.setBold(s.CellBold(row, col));
    return QFontMetrics(f).horizontalAdvance(s.CellText(row, col)) + 4;
  }

  QTemporaryDir dir;
  DataLink db;
};

TEST_F(BillTemplateTest, PrintedBillsShowCodeAndDateWholeAndMoneyWithTwoDecimals) {
  // Each template and the fields that hold the bill's code and date (消费单's Code is the
  // room's, a short one).
  const struct {
    const char* name;
    QStringList whole;
  } templates[] = {{"销售单据", {"main.code", "main.billdate"}},
                   {"采购单据", {"main.code", "main.billdate"}},
                   {"消费单", {"main.billcode"}}};
  RecordsetPtr main = rs(QStringLiteral(
      "Select '%1' As Code, '%1' As BillCode, '%2' As BillDate, '明达商行' As Customer, '远东贸易' As Vender, "
      "'销售出库单' As OrderCaption, 61.56 As TotalPrice, 'Admin' As BillMan")
                             .arg(kCode, kDate));
  RecordsetPtr lines = rs(QStringLiteral(
      "Select 'LS01' As CLCode, '螺丝' As CLName, '个' As Unit, 15 As Amount, 3.24 As Price, 48.6 As SumP, '五金' As "
      "GroupName Union All Select 'LM01', '螺母', '个', 3, 4.32, 12.96, '五金'"));
  ASSERT_TRUE(main && lines);
  for (const auto& t : templates) {
    SCOPED_TRACE(t.name);
    ReportSheet s;
    ASSERT_TRUE(s.OpenTemplate(QStringLiteral(QX_TEST_SOURCE_DIR "/../report/单据/%1.tab").arg(QString::fromUtf8(t.name))))
        << s.LastError().toStdString();
    s.BindMainDetail(main, lines);
    s.Fill();
    QStringList whole, money;
    for (int r = 1; r <= s.RowCount(); ++r)
      for (int c = 1; c <= s.ColumnCount(); ++c) {
        const QString field = s.DataField(r, c).toLower();
        if (t.whole.contains(field)) {
          whole << s.CellText(r, c);
          EXPECT_LE(widthOf(s, r, c), roomOf(s, r, c)) << s.CellText(r, c).toStdString() << " is cut";
        }
        if (field == u"sump" || field == u"main.totalprice" ||
            s.Formula(r, c).startsWith(QLatin1String("=Sum"), Qt::CaseInsensitive))
          money << s.CellText(r, c);
      }
    EXPECT_EQ(whole.size(), t.whole.size());
    EXPECT_TRUE(whole.contains(kCode)) << whole.join('|').toStdString();
    // The lines' amounts and the bill's total (消费单 sums its lines) with two decimals; a
    // unit price prints as it is, as a price of more places would print wrong rounded.
    money.sort();
    EXPECT_EQ(money, (QStringList{"12.96", "48.60", "61.56"}));
  }
}

// The code column of every bill list is wide enough for a whole bill code in the list's font.
TEST(BillListCodeColumn, ShowsABillCodeWhole) {
  TempInstall install;
  testdb::OpenSysDb(install);
  for (int gridType : {131, 132, 141, 142, 143, 204, 208, 319, 322}) {
    SCOPED_TRACE(gridType);
    FlexGrid g;
    mdlGridEx::PrepareGrid(&g, gridType, true, 0);
    const int c = g.ColIndex(QStringLiteral("Code"));
    ASSERT_GT(c, 0);
    const QFontMetrics fm(g.View() ? g.View()->font() : g.font());
    // The code and the cell's margins on either side.
    EXPECT_GE(g.ColWidth(c) / 15, fm.horizontalAdvance(kCode) + 12);
  }
  ResetSysGlobals();
}

}  // namespace
