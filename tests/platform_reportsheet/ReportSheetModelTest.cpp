// The sheet's editing operations as the report window uses them: rows inserted like a
// template row, a cell row inserted under a header, merges, borders by kind, number formats,
// formulas, fixed header rows and the selection's properties.
#include <gtest/gtest.h>

#include <vector>

#include "platform_reportsheet/SheetFixture.h"

namespace {

using SheetModelTest = SheetTest;

TEST_F(SheetModelTest, InsertRowsCopiesTheTemplateRowAndMovesWhatIsBelow) {
  // A child-row list at row 2 with a merge, a user value and a total under it.
  open(R"j({"format": "qxsheet", "rows": 4, "cols": 3, "merges": [[2, 2, 2, 3], [4, 1, 4, 2]],
    "rowHeights": {"2": 30},
    "cells": [{"r": 2, "c": 1, "text": "Code", "userValue": 7, "bold": true, "formula": "=A1"},
              {"r": 3, "c": 1, "text": "5"},
              {"r": 4, "c": 3, "formula": "=Sum(A2:A3)"}]})j");
  sheet.InsertRows(2, 2, 2, 2);

  ASSERT_EQ(sheet.RowCount(), 6);
  for (int r = 3; r <= 4; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(sheet.CellRawText(r, 1), "");  // texts and formulas are not copied
    EXPECT_EQ(sheet.UserValue(r, 1), 7);
    EXPECT_TRUE(sheet.CellBold(r, 1));
    EXPECT_EQ(sheet.RowHeight(r), 30);
  }
  EXPECT_EQ(sheet.CellText(5, 1), "5");
  EXPECT_EQ(sheet.Merges(), QList<QList<int>>({{2, 2, 2, 3}, {6, 1, 6, 2}, {3, 2, 3, 3}, {4, 2, 4, 3}}));
  EXPECT_EQ(sheet.Formula(6, 3), "=Sum(A2:A5)");
  EXPECT_EQ(sheet.Formula(2, 1), "=A1");

  // Inserted before a row (a grid's data rows under its header): a range ending above does not
  // grow, one reaching below does.
  open(R"j({"format": "qxsheet", "rows": 3, "cols": 1, "cells": [
    {"r": 1, "c": 1, "text": "头", "hAlign": 2}, {"r": 2, "c": 1, "text": "合计", "hAlign": 3},
    {"r": 3, "c": 1, "formula": "=Sum(A1:A1)&\"/\"&Sum(A1:A2)"}]})j");
  sheet.InsertCellRow(2, 1, 2, 1, true);
  sheet.InsertCellRow(2, 1, 2, 1, true);
  EXPECT_EQ(sheet.CellText(4, 1), "合计");
  EXPECT_EQ(sheet.CellHAlign(2, 1), 3);
  EXPECT_EQ(sheet.Formula(5, 1), "=Sum(A1:A1)&\"/\"&Sum(A1:A4)");
}

TEST_F(SheetModelTest, FormulasEvaluate) {
  sheet.SetRowCount(6);
  sheet.SetColumnCount(3);
  sheet.SetCellText(1, 1, "10");
  sheet.SetCellText(2, 1, "2.5");
  sheet.SetCellText(3, 1, "abc");
  sheet.SetCellText(4, 1, "1,000");
  const struct {
    const char* formula;
    const char* shown;
  } cases[] = {
      {"=Sum(A1:A4)", "1012.5"},
      {"=A1*2+A2/5-1", "19.5"},
      {"=-(A1-12)*3", "6"},
      {"=\"第\"&A1&\"页\"", "第10页"},
      {"=\"a\"\"b\"", "a\"b"},
      {"=Sum(A1,A2,100)", "112.5"},
      {"=A3+1", "#VALUE!"},
      {"=A1/0", "#DIV/0!"},
      {"=Nope(1)", "#NAME?"},
      {"=Sum(A1:A4", "#NAME?"},
      {"=B6", "#REF!"},  // B6 refers to this cell itself
      {"=Sum(A1:A0)", "1012.5"},  // row 0: down to the row above the formula (B6)
      {"=Page()&\"/\"&MaxPage()", "1/1"},
      {"=c1", ""},
  };
  sheet.SetCellText(1, 3, QString());
  for (const auto& k : cases) {
    sheet.SetFormula(6, 2, QString::fromUtf8(k.formula));
    EXPECT_EQ(sheet.CellText(6, 2), QString::fromUtf8(k.shown)) << k.formula;
  }
  sheet.SetFormula(6, 2, QString());
  EXPECT_EQ(sheet.CellRawText(6, 2), "");
}

// References are followed as far as they lead: a running total thousands of rows long, cells
// that each sum the next three (every cell evaluated once, not once per path), and nesting
// bounded instead of running the stack out. Only a cell that leads back to itself is "#REF!".
TEST_F(SheetModelTest, ReferenceChainsOfAnyLengthEvaluateAndOnlyCyclesAreRefused) {
  const int n = 5000;
  sheet.SetRowCount(n);
  sheet.SetColumnCount(3);
  for (int r = 1; r <= n; ++r) {
    sheet.SetCellText(r, 1, QStringLiteral("1"));
    sheet.SetFormula(r, 2, r == 1 ? QStringLiteral("=A1") : QStringLiteral("=B%1+A%2").arg(r - 1).arg(r));
  }
  EXPECT_EQ(sheet.CellText(34, 2), "34");
  EXPECT_EQ(sheet.CellText(n, 2), QString::number(n));

  const int fan = 40;
  std::vector<double> expected(fan + 4, 0);
  for (int r = fan; r >= 1; --r) {
    sheet.SetFormula(r, 3, QStringLiteral("=Sum(C%1:C%2)+1").arg(r + 1).arg(r + 3));
    expected[size_t(r)] = expected[size_t(r + 1)] + expected[size_t(r + 2)] + expected[size_t(r + 3)] + 1;
  }
  bool number = false;
  EXPECT_DOUBLE_EQ(sheet.CellText(1, 3).toDouble(&number), expected[1]) << sheet.CellText(1, 3).toStdString();
  EXPECT_TRUE(number);

  // The chain's first cell refers to its last: every cell of the cycle is "#REF!".
  sheet.SetFormula(1, 1, QStringLiteral("=B%1").arg(n));
  EXPECT_EQ(sheet.CellText(1, 1), "#REF!");
  EXPECT_EQ(sheet.CellText(n, 2), "#REF!");
  EXPECT_EQ(sheet.CellText(2, 1), "1");

  const struct {
    QString formula;
    const char* shown;
  } nesting[] = {
      {QStringLiteral("=") + QString(20, u'(') + QStringLiteral("2") + QString(20, u')') + QStringLiteral("*3"), "6"},
      {QStringLiteral("=--5"), "5"},
      {QStringLiteral("=") + QString(10000, u'(') + QStringLiteral("1") + QString(10000, u')'), "#VALUE!"},
      {QStringLiteral("=") + QString(300000, u'-') + QStringLiteral("1"), "#VALUE!"},
  };
  for (const auto& k : nesting) {
    sheet.SetFormula(1, 3, k.formula);
    EXPECT_EQ(sheet.CellText(1, 3), QString::fromUtf8(k.shown)) << k.formula.left(30).toStdString();
  }
}

TEST_F(SheetModelTest, NumberFormatsShowNumbersAndLeaveTextsAlone) {
  sheet.SetRowCount(1);
  sheet.SetColumnCount(1);
  const struct {
    int kind, decimals;
    const char* text;
    const char* shown;
  } cases[] = {
      {SheetNumFormat::Number, 2, "1234.5", "1234.50"},  {SheetNumFormat::Number, 0, "2.5", "3"},
      {SheetNumFormat::Grouped, 2, "1234567.891", "1,234,567.89"},
      {SheetNumFormat::Percent, 1, "0.125", "12.5%"},   {SheetNumFormat::General, 0, "1234.50", "1234.50"},
      {SheetNumFormat::Grouped, 2, "张三", "张三"},      {SheetNumFormat::Number, 1, "", ""},
  };
  for (const auto& k : cases) {
    sheet.SetCellText(1, 1, QString::fromUtf8(k.text));
    sheet.SetNumberFormat(1, 1, 1, 1, k.kind, k.decimals);
    EXPECT_EQ(sheet.CellText(1, 1), QString::fromUtf8(k.shown)) << k.kind << " " << k.text;
  }
}

TEST_F(SheetModelTest, BorderKindsDrawTheirLinesOfTheRange) {
  // For a 3×3 range: the edges (top, left, bottom, right) each kind gives the centre cell and
  // the top left cell.
  const struct {
    int kind;
    QList<int> centre, corner;
  } cases[] = {
      {SheetBorder::All, {1, 1, 1, 1}, {1, 1, 1, 1}},       {SheetBorder::Outer, {0, 0, 0, 0}, {1, 1, 0, 0}},
      {SheetBorder::Top, {0, 0, 0, 0}, {1, 0, 0, 0}},       {SheetBorder::Bottom, {0, 0, 0, 0}, {0, 0, 0, 0}},
      {SheetBorder::Left, {0, 0, 0, 0}, {0, 1, 0, 0}},      {SheetBorder::Right, {0, 0, 0, 0}, {0, 0, 0, 0}},
      {SheetBorder::TopBottom, {0, 0, 0, 0}, {1, 0, 0, 0}}, {SheetBorder::LeftRight, {0, 0, 0, 0}, {0, 1, 0, 0}},
      {SheetBorder::Inner, {1, 1, 1, 1}, {0, 0, 1, 1}},     {SheetBorder::InnerHorizontal, {1, 0, 1, 0}, {0, 0, 1, 0}},
      {SheetBorder::InnerVertical, {0, 1, 0, 1}, {0, 0, 0, 1}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.kind);
    sheet.SetRowCount(0);
    sheet.SetRowCount(3);
    sheet.SetColumnCount(3);
    sheet.SetBorders(1, 1, 3, 3, SheetLine::Thick, Qt::blue, k.kind);
    for (int side = 0; side < 4; ++side) {
      EXPECT_EQ(sheet.BorderStyle(2, 2, side) >= 0, k.centre[side] == 1) << "centre " << side;
      EXPECT_EQ(sheet.BorderStyle(1, 1, side) >= 0, k.corner[side] == 1) << "corner " << side;
    }
  }
  sheet.SetBorders(1, 1, 3, 3, SheetLine::Thin, Qt::red, SheetBorder::All);
  EXPECT_EQ(sheet.CellBorderColor(3, 3, 2), QColor(Qt::red));
  sheet.ClearBorders(1, 1, 3, 3, SheetBorder::Outer);
  EXPECT_EQ(sheet.BorderStyle(1, 1, 0), -1);
  EXPECT_EQ(sheet.BorderStyle(1, 1, 2), SheetLine::Thin);
  EXPECT_EQ(sheet.BorderStyle(2, 2, 0), SheetLine::Thin);
}

TEST_F(SheetModelTest, MergesFixedHeaderRowsAndTheSelection) {
  sheet.SetRowCount(5);
  sheet.SetColumnCount(4);
  EXPECT_FALSE(sheet.Merge(2, 2, 2, 2));  // one cell
  EXPECT_FALSE(sheet.Merge(1, 9, 1, 1));  // outside
  ASSERT_TRUE(sheet.Merge(2, 3, 1, 2));
  ASSERT_TRUE(sheet.Merge(3, 4, 2, 3));  // overlaps: replaces the first
  EXPECT_EQ(sheet.Merges(), QList<QList<int>>({{3, 2, 4, 3}}));
  int r1, c1, r2, c2;
  ASSERT_TRUE(sheet.MergedRange(4, 3, &r1, &c1, &r2, &c2));
  EXPECT_EQ(QList<int>({r1, c1, r2, c2}), QList<int>({3, 2, 4, 3}));

  // Header rows may not cut a merge.
  EXPECT_FALSE(sheet.SetFixedHeaderRows(3));
  EXPECT_EQ(sheet.FixedHeaderRows(), 0);
  EXPECT_TRUE(sheet.SetFixedHeaderRows(2));
  EXPECT_TRUE(sheet.SetFixedHeaderRows(0));

  // The selection's properties are read from its first cell and written to all of it.
  QList<QList<int>> moved;
  QObject::connect(&sheet, &ReportSheet::CurrentCellChanged, [&](int r, int c) { moved.append({r, c}); });
  sheet.SetCurrentCell(1, 1);
  sheet.SetCurrentCell(2, 3);
  EXPECT_EQ(moved, QList<QList<int>>({{2, 3}}));
  sheet.SetSelection(1, 1, 2, 2);
  sheet.SetSelBold(true);
  sheet.SetSelFontSize(14);
  sheet.SetSelHAlign(3);
  EXPECT_TRUE(sheet.CellBold(2, 2));
  EXPECT_FALSE(sheet.CellBold(3, 3));
  EXPECT_EQ(sheet.CellFontSize(2, 1), 14);
  EXPECT_TRUE(sheet.SelBold());
  EXPECT_EQ(sheet.SelHAlign(), 3);
  sheet.MergeSelection(true);
  EXPECT_TRUE(sheet.MergedRange(1, 1, nullptr, nullptr, nullptr, nullptr));
  sheet.MergeSelection(false);
  EXPECT_FALSE(sheet.MergedRange(1, 1, nullptr, nullptr, nullptr, nullptr));

  // The sum of a selection goes under it.
  sheet.SetCellText(4, 4, "3");
  sheet.SetCellText(5, 4, "4");
  sheet.ApplyRangeFunction(4, 4, 5, 4, 3);
  EXPECT_EQ(sheet.RowCount(), 6);
  EXPECT_EQ(sheet.CellText(6, 4), "7");
}

TEST_F(SheetModelTest, DeletingRowsAndColumnsMovesFormulasAndMerges) {
  open(R"j({"format": "qxsheet", "rows": 5, "cols": 3, "merges": [[1, 1, 2, 2], [4, 1, 5, 1]],
    "cells": [{"r": 3, "c": 1, "text": "4"}, {"r": 5, "c": 3, "formula": "=A3+Sum(A2:A4)"},
              {"r": 5, "c": 2, "formula": "=A2"}]})j");
  sheet.DeleteRows(2, 2);
  EXPECT_EQ(sheet.RowCount(), 4);
  EXPECT_EQ(sheet.Formula(4, 3), "=A2+Sum(A2:A3)");
  EXPECT_EQ(sheet.Formula(4, 2), "=#REF!");
  EXPECT_EQ(sheet.CellText(4, 2), "#REF!");
  EXPECT_EQ(sheet.Merges(), QList<QList<int>>({{1, 1, 1, 2}, {3, 1, 4, 1}}));
  sheet.DeleteColumns(2, 2);
  EXPECT_EQ(sheet.ColumnCount(), 2);
  EXPECT_EQ(sheet.Merges(), QList<QList<int>>({{3, 1, 4, 1}}));
}

}  // namespace
