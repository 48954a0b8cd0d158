// Filling templates from recordsets: the detail band repeated per record, rows under it moved,
// sums grown with it, padding to a multiple of the minimum rows, main fields, and the caller's
// recordset left as it was.
#include <gtest/gtest.h>

#include <limits>

#include "platform_reportsheet/SheetFixture.h"

namespace {

using SheetFillTest = SheetTest;

TEST_F(SheetFillTest, BandRepeatsPerRecordAndRowsUnderItMove) {
  open(kStaffListTab);
  sheet.Bind(staff(3));
  sheet.Fill();

  ASSERT_EQ(sheet.RowCount(), 7);
  EXPECT_EQ(rowTexts(1), QStringList({"员工名册", "", ""}));
  EXPECT_EQ(rowTexts(3), QStringList({"YG0001", "员工1", "1,001.00"}));
  EXPECT_EQ(rowTexts(4), QStringList({"YG0002", "员工2", "1,002.00"}));
  EXPECT_EQ(rowTexts(5), QStringList({"YG0003", "员工3", "1,003.00"}));
  // The totals row moved under the last record and its sum covers every record.
  EXPECT_EQ(sheet.CellText(6, 1), "合计");
  EXPECT_EQ(sheet.Formula(6, 3), "=Sum(C3:C5)");
  EXPECT_EQ(sheet.CellText(6, 3), "3,006.00");
  EXPECT_EQ(sheet.CellText(7, 1), "第1页  共1页");
  // Each copy keeps the band's look and data field; the title merge stays.
  for (int r = 3; r <= 5; ++r) {
    EXPECT_EQ(sheet.BorderStyle(r, 1, 0), SheetLine::Thin) << r;
    EXPECT_EQ(sheet.DataField(r, 2), "NAME") << r;
  }
  EXPECT_EQ(sheet.Merges(), QList<QList<int>>({{1, 1, 1, 3}}));
}

TEST_F(SheetFillTest, PaddingFillsToAMultipleOfTheMinimumRowsWithoutTouchingTheRecordset) {
  struct Case {
    int records, minRows, copies;
  };
  // A minimum past the bound (a mistyped number kept in a template) pads to the bound only.
  const Case cases[] = {{12, 5, 15}, {10, 5, 10}, {3, 0, 3}, {1, 1, 1}, {4, 10, 10}, {0, 5, 0},
                        {1, std::numeric_limits<int>::max(), ReportSheet::kMaxMinRows}};
  for (const Case& k : cases) {
    SCOPED_TRACE(QStringLiteral("%1 records, minimum %2").arg(k.records).arg(k.minRows).toStdString());
    open(kStaffListTab);
    RecordsetPtr detail = staff(k.records);
    if (k.records > 1) detail->Move(1);  // the caller's cursor on the second record
    const long before = detail->AbsolutePosition();
    sheet.SetMinRows(k.minRows);
    sheet.Bind(detail);
    sheet.Fill();

    EXPECT_EQ(sheet.RowCount(), 5 - 1 + k.copies);
    EXPECT_EQ(detail->RecordCount(), k.records);
    EXPECT_EQ(detail->AbsolutePosition(), before);
    if (k.copies > k.records) {
      // Padding rows: empty data cells in the band's look; the totals row after them.
      const int firstPad = 3 + k.records;
      EXPECT_EQ(rowTexts(firstPad), QStringList({"", "", ""}));
      EXPECT_EQ(sheet.BorderStyle(firstPad, 1, 2), SheetLine::Thin);
    }
    EXPECT_EQ(sheet.CellText(3 + k.copies, 1), "合计");
    const double total = k.records * 1000.0 + k.records * (k.records + 1) / 2.0;
    EXPECT_EQ(sheet.CellText(3 + k.copies, 3), k.copies == 0 ? "0.00" : QLocale(QLocale::English).toString(total, 'f', 2));
  }
}

TEST_F(SheetFillTest, MainFieldsPrintTheMainRecordAndMissingFieldsPrintEmpty) {
  open(R"j({"format": "qxsheet", "rows": 3, "cols": 2, "cells": [
    {"r": 1, "c": 1, "field": "main.Code"}, {"r": 1, "c": 2, "field": "Main.Title"},
    {"r": 2, "c": 1, "field": "Item"}, {"r": 2, "c": 2, "field": "NoSuchField", "text": "x"},
    {"r": 3, "c": 1, "field": "main.NoSuchField", "text": "y"}]})j");
  RecordsetPtr main = rs(QStringLiteral("Select 'D001' As Code, '入库单' As Title Union All Select 'D002', '出库单'"));
  main->MoveNext();  // the current record is the one printed
  sheet.BindMainDetail(main, rs(QStringLiteral("Select '螺丝' As Item Union All Select '螺母'")));
  sheet.Fill();

  ASSERT_EQ(sheet.RowCount(), 4);
  EXPECT_EQ(rowTexts(1), QStringList({"D002", "出库单"}));
  EXPECT_EQ(rowTexts(2), QStringList({"螺丝", ""}));
  EXPECT_EQ(rowTexts(3), QStringList({"螺母", ""}));
  EXPECT_EQ(rowTexts(4), QStringList({"", ""}));
  EXPECT_EQ(main->AbsolutePosition(), 2);
}

TEST_F(SheetFillTest, ABandOfSeveralRowsRepeatsWithItsMergesAndOwnFormulas) {
  // Two rows per record: name over two columns, then salary and its double.
  open(R"j({"format": "qxsheet", "rows": 4, "cols": 2, "merges": [[2, 1, 2, 2]], "cells": [
    {"r": 1, "c": 1, "text": "名单"},
    {"r": 2, "c": 1, "field": "Name"},
    {"r": 3, "c": 1, "field": "Salary"}, {"r": 3, "c": 2, "formula": "=A3*2"},
    {"r": 4, "c": 1, "formula": "=Sum(A2:A3)"}]})j");
  sheet.Bind(staff(3));
  sheet.Fill();

  ASSERT_EQ(sheet.RowCount(), 8);
  EXPECT_EQ(sheet.Merges(), QList<QList<int>>({{2, 1, 2, 2}, {4, 1, 4, 2}, {6, 1, 6, 2}}));
  EXPECT_EQ(rowTexts(4), QStringList({"员工2", ""}));
  EXPECT_EQ(rowTexts(7), QStringList({"1003", "2006"}));
  EXPECT_EQ(sheet.Formula(7, 2), "=A7*2");
  EXPECT_EQ(sheet.Formula(8, 1), "=Sum(A2:A7)");
  EXPECT_EQ(sheet.CellText(8, 1), "3006");
}

TEST_F(SheetFillTest, AnEmptyDetailRemovesTheBandAndATemplateWithoutFieldsStaysAsItIs) {
  open(kStaffListTab);
  sheet.Bind(staff(0));
  sheet.Fill();
  ASSERT_EQ(sheet.RowCount(), 4);
  EXPECT_EQ(rowTexts(3), QStringList({"合计", "", "0.00"}));

  open(R"j({"format": "qxsheet", "rows": 2, "cols": 1, "cells": [{"r": 2, "c": 1, "text": "签字"}]})j");
  sheet.Bind(staff(5));
  sheet.Fill();
  EXPECT_EQ(sheet.RowCount(), 2);
  EXPECT_EQ(sheet.CellText(2, 1), "签字");
}

}  // namespace
