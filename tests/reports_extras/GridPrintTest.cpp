// A list grid copied into a grid-print template: columns, header rows, data rows and formats,
// and the printed PDF.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QVariantMap>
#include <vector>

#include "common/ErrorTrap.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ReportSheet.h"
#include "reports/mdlGridPrint.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "support/PdfText.h"

namespace {

// A grid of staff: two header rows ("工资" over "基本"/"奖金"), a hidden ID column.
void GpFillGrid(FlexGrid& g, int dataRows) {
  g.SetCols(5);
  g.SetFixedCols(0);
  g.SetFixedRows(2);
  g.SetRows(2 + dataRows);
  const QStringList top = {"ID", "姓名", "工资", "工资", "比例"};
  const QStringList second = {"ID", "姓名", "基本", "奖金", "比例"};
  for (int c = 0; c < 5; ++c) {
    g.SetTextMatrix(0, c, top[c]);
    g.SetTextMatrix(1, c, second[c]);
    g.SetColWidth(c, 1500 + 150 * c);
  }
  g.SetColHidden(0, true);
  g.SetColDataType(2, flexDTDouble);
  g.SetColFormat(2, QStringLiteral("#,###.##"));
  g.SetColDataType(3, flexDTDouble);
  g.SetColFormat(3, QStringLiteral("0.0"));
  g.SetColDataType(4, flexDTLong);
  g.SetColFormat(4, QStringLiteral("#%"));
  for (int r = 0; r < dataRows; ++r) {
    g.SetTextMatrix(2 + r, 0, QString::number(r + 1));
    g.SetTextMatrix(2 + r, 1, QStringLiteral("员工%1").arg(r + 1));
    g.SetTextMatrix(2 + r, 2, QString::number(1000 + r));
    g.SetTextMatrix(2 + r, 3, QStringLiteral("12.5"));
    g.SetTextMatrix(2 + r, 4, QStringLiteral("0.25"));
  }
}

// A grid-print template: a title cell naming "rpttitle" in row 1 and a totals row at row 5
// right under where the header goes (rows 3 and 4).
void GpTemplate(ReportSheet& s, int firstHeaderRow) {
  s.SetRowCount(6);
  s.SetColumnCount(6);
  s.Merge(1, 1, 1, 6);
  s.Merge(6, 6, 1, 6);
  s.SetUserValue(1, 1, 1, 1, 1000);
  s.SetUserValue(2, 1, 2, 1, firstHeaderRow);
  s.SetCellText(1, 2, QStringLiteral("rpttitle"));
  s.SetCellText(5, 1, QStringLiteral("合计"));
  s.SetCellText(6, 1, QStringLiteral("制表人"));
}

bool GpHasMerge(const ReportSheet& s, int r1, int c1, int r2, int c2) {
  for (const QList<int>& m : s.Merges())
    if (m == QList<int>{r1, c1, r2, c2}) return true;
  return false;
}

class GridPrintTest : public ::testing::Test {
 protected:
  FlexGrid grid;
  ReportSheet sheet;
  QVariantMap parms;
  std::vector<ErrorRecord> errors;
  ErrorRecorder recorder{errors};
};

}  // namespace

TEST_F(GridPrintTest, CopiesVisibleColumnsHeadersAndRowsUnderTheHeader) {
  GpFillGrid(grid, 10);
  GpTemplate(sheet, 0);  // 0 counts as 3
  ASSERT_TRUE(mdlGridPrint::ImportGridToSheet(sheet, &grid, parms, QStringLiteral("人员工资表")));

  EXPECT_EQ(parms.value(QStringLiteral("rpttitle")).toString(), QStringLiteral("人员工资表"));
  // The hidden ID column is left out; the others are packed from column 1 with their widths.
  ASSERT_EQ(sheet.ColumnCount(), 4);
  EXPECT_EQ(sheet.ColumnWidth(1), 110);  // 1650 twips
  EXPECT_EQ(sheet.ColumnWidth(4), 140);
  EXPECT_EQ(sheet.CellText(3, 1), QStringLiteral("姓名"));
  EXPECT_EQ(sheet.CellText(4, 3), QStringLiteral("奖金"));
  // Ten data rows from row 5; the template's totals and signature rows moved down by ten.
  EXPECT_EQ(sheet.CellText(5, 1), QStringLiteral("员工1"));
  EXPECT_EQ(sheet.CellText(14, 1), QStringLiteral("员工10"));
  EXPECT_EQ(sheet.CellText(15, 1), QStringLiteral("合计"));
  EXPECT_EQ(sheet.CellText(16, 1), QStringLiteral("制表人"));
  // The title and the footer that spanned the template still span the table.
  EXPECT_TRUE(GpHasMerge(sheet, 1, 1, 1, 4));
  EXPECT_TRUE(GpHasMerge(sheet, 16, 1, 16, 4));
  // Merged captions: "姓名" down two rows, "工资" across two columns.
  EXPECT_TRUE(GpHasMerge(sheet, 3, 1, 4, 1));
  EXPECT_TRUE(GpHasMerge(sheet, 3, 2, 3, 3));
  EXPECT_EQ(sheet.CellHAlign(4, 2), 2);
  // Number formats by the column's type and format.
  int kind = 0, decimals = 0;
  sheet.NumberFormat(5, 2, &kind, &decimals);
  EXPECT_EQ(kind, SheetNumFormat::Grouped);
  EXPECT_EQ(decimals, 2);
  sheet.NumberFormat(5, 1, &kind, &decimals);
  EXPECT_EQ(kind, SheetNumFormat::General);
  EXPECT_EQ(sheet.CellText(5, 2), QStringLiteral("1,000.00"));
  // The copied table is framed, the rows under it are not.
  EXPECT_GE(sheet.BorderStyle(14, 4, 2), 0);
  EXPECT_EQ(sheet.BorderStyle(16, 1, 2), -1);
  EXPECT_TRUE(errors.empty());
}

TEST(GridPrintFormatTest, ColumnFormatsByTypeAndText) {
  struct Case {
    int type;
    const char* format;
    int kind, decimals;
  };
  const Case cases[] = {
      {flexDTDouble, "0,000.00", 5, 2}, {flexDTLong, "#.#", 1, 1}, {flexDTDouble, "0.00", 1, 2},
      {flexDTDouble, "100%", 4, 0},     {flexDTDouble, "#.##%", 4, 2}, {flexDTDouble, "0.000", 1, 3},
      {flexDTDouble, "yyyy", 1, 0},     {flexDTString, "0.00", 8, 0},  {flexDTCurrency, "0.00", 8, 0},
  };
  for (const Case& c : cases) {
    const mdlGridPrint::NumFormat f = mdlGridPrint::ColumnNumFormat(c.type, QString::fromLatin1(c.format));
    EXPECT_EQ(f.kind, c.kind) << c.type << " " << c.format;
    EXPECT_EQ(f.decimals, c.decimals) << c.type << " " << c.format;
  }
}

TEST(GridPrintFormatTest, MergeTextJoinsTwinCaptionsOnly) {
  EXPECT_EQ(mdlGridPrint::MergeText(QStringLiteral("姓名\r姓名")), QStringLiteral("姓名"));
  EXPECT_EQ(mdlGridPrint::MergeText(QStringLiteral("工资\r基本")), QStringLiteral("工资\r基本"));
  EXPECT_EQ(mdlGridPrint::MergeText(QStringLiteral("姓名")), QStringLiteral("姓名"));
  EXPECT_EQ(mdlGridPrint::MergeText(QStringLiteral("a\ra\ra")), QStringLiteral("a\ra\ra"));
}

TEST_F(GridPrintTest, HeaderStartsAtTheTemplatesRowAndAnExistingTitleIsReplaced) {
  GpFillGrid(grid, 1);
  GpTemplate(sheet, 4);
  sheet.SetRowCount(8);
  parms.insert(QStringLiteral("rpttitle"), QStringLiteral("旧标题"));
  ASSERT_TRUE(mdlGridPrint::ImportGridToSheet(sheet, &grid, parms, QStringLiteral("新标题")));
  EXPECT_EQ(parms.value(QStringLiteral("rpttitle")).toString(), QStringLiteral("新标题"));
  EXPECT_EQ(sheet.CellText(4, 1), QStringLiteral("姓名"));
  EXPECT_EQ(sheet.CellText(6, 1), QStringLiteral("员工1"));
}

TEST_F(GridPrintTest, NoGridOrAnEmptyGridCopiesNothing) {
  GpTemplate(sheet, 3);
  EXPECT_TRUE(mdlGridPrint::ImportGridToSheet(sheet, nullptr, parms, QStringLiteral("t")));
  grid.SetRows(0);
  EXPECT_TRUE(mdlGridPrint::ImportGridToSheet(sheet, &grid, parms, QStringLiteral("t")));
  EXPECT_EQ(sheet.CellText(5, 1), QStringLiteral("合计"));
  EXPECT_TRUE(errors.empty());
}

TEST_F(GridPrintTest, PrintedPdfHoldsTheRows) {
  if (!pdftext::Available()) GTEST_SKIP() << "pdftotext is not installed";
  GpFillGrid(grid, 60);
  GpTemplate(sheet, 3);
  sheet.SetFixedHeaderRows(0);
  ASSERT_TRUE(mdlGridPrint::ImportGridToSheet(sheet, &grid, parms, QString()));
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
  ASSERT_TRUE(sheet.ExportPdf(pdf)) << sheet.LastError().toStdString();
  const QString text = pdftext::Read(pdf);
  for (int r = 1; r <= 60; ++r)
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("员工%1(?!\\d)").arg(r)))) << r;
  EXPECT_TRUE(text.contains(QStringLiteral("1,059.00")));
  EXPECT_TRUE(text.contains(QStringLiteral("合计")));
}
