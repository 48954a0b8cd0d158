// Page breaks of a filled report: fixed header rows on every page, rows per page, pre-footer
// and footer rows closing every page with page numbers and page subtotals, and breaks that
// keep a band copy or a merge whole.
#include <gtest/gtest.h>

#include "platform_reportsheet/SheetFixture.h"

namespace {

using SheetPagesTest = SheetTest;

// Title and column captions as header, one band row, a page subtotal (pre-footer) and a page
// number (footer).
const QByteArray kPagedTab = R"j({
  "format": "qxsheet", "rows": 5, "cols": 2,
  "fixedHeaderRows": 2, "rowsPerPage": 4, "footerRows": 1, "preFooterRows": 1,
  "cells": [
    {"r": 1, "c": 1, "text": "工资表"},
    {"r": 2, "c": 1, "text": "姓名"}, {"r": 2, "c": 2, "text": "工资"},
    {"r": 3, "c": 1, "field": "Name"}, {"r": 3, "c": 2, "field": "Salary"},
    {"r": 4, "c": 1, "text": "本页小计"}, {"r": 4, "c": 2, "formula": "=FieldPageCount(\"@Salary\",0)"},
    {"r": 5, "c": 1, "formula": "=\"第\"&Page()&\"页  共\"&MaxPage()&\"页\""}
  ]
})j";

TEST_F(SheetPagesTest, HeaderRowsPerPageAndClosingRowsMakeEachPage) {
  open(kPagedTab);
  sheet.Bind(staff(10));
  sheet.Fill();
  ASSERT_EQ(sheet.RowCount(), 14);  // 2 header, 10 records, pre-footer, footer

  const QList<SheetPage> pages = sheet.Pages();
  ASSERT_EQ(pages.size(), 3);
  EXPECT_EQ(pages[0].rows, QList<int>({1, 2, 3, 4, 5, 6, 13, 14}));
  EXPECT_EQ(pages[1].rows, QList<int>({1, 2, 7, 8, 9, 10, 13, 14}));
  EXPECT_EQ(pages[2].rows, QList<int>({1, 2, 11, 12, 13, 14}));
  // Subtotals of each page's records (1001..1004, 1005..1008, 1009..1010) and page numbers.
  const QStringList subtotals = {"4010", "4026", "2019"};
  for (int p = 1; p <= 3; ++p) {
    EXPECT_EQ(sheet.PageCellText(p, 13, 2), subtotals[p - 1]) << p;
    EXPECT_EQ(sheet.PageCellText(p, 14, 1), QStringLiteral("第%1页  共3页").arg(p)) << p;
  }
}

TEST_F(SheetPagesTest, WithoutRowsPerPageThePaperHeightBreaksThePages) {
  open(kPagedTab);
  sheet.SetRowsPerPage(0);
  sheet.Bind(staff(200));
  sheet.Fill();
  // A4 portrait with the default margins: 1123 - 2 × 72 pixels of height, 24 per row, four
  // of them for header and closing rows.
  const QList<SheetPage> pages = sheet.Pages();
  const int perPage = (1123 - 144) / 24 - 4;
  ASSERT_EQ(pages.size(), (200 + perPage - 1) / perPage);
  EXPECT_EQ(pages[0].lastBodyRow - pages[0].firstBodyRow + 1, perPage);
  int records = 0;
  for (const SheetPage& p : pages) records += p.lastBodyRow - p.firstBodyRow + 1;
  EXPECT_EQ(records, 200);

  SheetPageSetup landscape = sheet.PageSetup();
  landscape.orientation = QPageLayout::Landscape;
  sheet.SetPageSetup(landscape);
  EXPECT_GT(sheet.PageCount(), pages.size());
}

TEST_F(SheetPagesTest, BreaksKeepBandCopiesAndBodyMergesWhole) {
  // Three rows per record and three rows per page: a break after the third row of the page
  // would split nothing; with four rows per page it would split the second record.
  open(R"j({"format": "qxsheet", "rows": 3, "cols": 1, "rowsPerPage": 4, "cells": [
    {"r": 1, "c": 1, "field": "Code"}, {"r": 2, "c": 1, "field": "Name"}, {"r": 3, "c": 1, "field": "Dept"}]})j");
  sheet.Bind(staff(3));
  sheet.Fill();
  QList<SheetPage> pages = sheet.Pages();
  ASSERT_EQ(pages.size(), 3);
  for (const SheetPage& p : pages) EXPECT_EQ(p.rows.size(), 3);

  // A merge over body rows 2 to 4 moves the break before row 2.
  open(R"j({"format": "qxsheet", "rows": 6, "cols": 1, "rowsPerPage": 3, "merges": [[2, 1, 4, 1]]})j");
  pages = sheet.Pages();
  ASSERT_EQ(pages.size(), 3);
  EXPECT_EQ(pages[0].rows, QList<int>({1}));
  EXPECT_EQ(pages[1].rows, QList<int>({2, 3, 4}));
  EXPECT_EQ(pages[2].rows, QList<int>({5, 6}));
  // A block taller than a page breaks where it must.
  open(R"j({"format": "qxsheet", "rows": 6, "cols": 1, "rowsPerPage": 2, "merges": [[1, 1, 6, 1]]})j");
  EXPECT_EQ(sheet.PageCount(), 3);
}

TEST_F(SheetPagesTest, AFooterWithoutBodyIsOnePage) {
  open(R"j({"format": "qxsheet", "rows": 3, "cols": 1, "fixedHeaderRows": 2, "footerRows": 1})j");
  const QList<SheetPage> pages = sheet.Pages();
  ASSERT_EQ(pages.size(), 1);
  EXPECT_EQ(pages[0].rows, QList<int>({1, 2, 3}));
  sheet.SetRowCount(0);
  EXPECT_EQ(sheet.PageCount(), 0);
}

}  // namespace
