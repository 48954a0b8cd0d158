// What leaves the sheet: a PDF with the pages and Chinese texts a reader extracts from it, an
// .xlsx workbook with numbers as numbers, and print pages drawn on a printer.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>

#include "platform/files/WorkbookReader.h"
#include "platform_reportsheet/SheetFixture.h"

namespace {

using SheetOutputTest = SheetTest;

// The text pdftotext extracts from one page; empty when it is not installed.
QString SotPageText(const QString& pdf, int page) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                                        QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

int SotPageCount(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdfinfo"), {pdf});
  p.waitForFinished(30000);
  for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
    if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
  return -1;
}

TEST_F(SheetOutputTest, PdfHoldsEveryPageWithItsRecordsSubtotalAndPageNumber) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
      QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
    GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo) are not installed";
  open(R"j({"format": "qxsheet", "rows": 5, "cols": 3, "fixedHeaderRows": 2, "rowsPerPage": 20,
    "footerRows": 1, "preFooterRows": 1, "merges": [[1, 1, 1, 3]], "colWidths": {"2": 140},
    "cells": [
      {"r": 1, "c": 1, "text": "员工工资表", "hAlign": 2, "size": 16},
      {"r": 2, "c": 1, "text": "编号"}, {"r": 2, "c": 2, "text": "姓名"}, {"r": 2, "c": 3, "text": "工资"},
      {"r": 3, "c": 1, "field": "Code", "borders": {"bottom": [0, "#000000"]}},
      {"r": 3, "c": 2, "field": "Name"}, {"r": 3, "c": 3, "field": "Salary"},
      {"r": 4, "c": 2, "text": "本页小计"}, {"r": 4, "c": 3, "formula": "=FieldPageCount(\"@Salary\",0)"},
      {"r": 5, "c": 2, "formula": "=\"第\"&Page()&\"页  共\"&MaxPage()&\"页\""}]})j");
  sheet.Bind(staff(45));
  sheet.Fill();
  const QString pdf = path(QStringLiteral("工资表.pdf"));
  ASSERT_TRUE(sheet.ExportPdf(pdf)) << sheet.LastError().toStdString();

  ASSERT_EQ(SotPageCount(pdf), 3);
  const QString first = SotPageText(pdf, 1), last = SotPageText(pdf, 3);
  EXPECT_TRUE(first.contains(QStringLiteral("员工工资表"))) << first.toStdString();
  EXPECT_TRUE(first.contains(QStringLiteral("员工1 ")) && first.contains(QStringLiteral("员工20")));
  EXPECT_FALSE(first.contains(QStringLiteral("员工21")));
  // 1001 + ... + 1020
  EXPECT_TRUE(first.contains(QStringLiteral("20210"))) << first.toStdString();
  EXPECT_TRUE(first.contains(QStringLiteral("第1页  共3页")) || first.contains(QStringLiteral("第1页 共3页")))
      << first.toStdString();
  // The header repeats; the last page holds records 41 to 45 and their subtotal.
  EXPECT_TRUE(last.contains(QStringLiteral("员工工资表")) && last.contains(QStringLiteral("姓名")));
  EXPECT_TRUE(last.contains(QStringLiteral("YG0045")));
  EXPECT_TRUE(last.contains(QStringLiteral("5215"))) << last.toStdString();
  EXPECT_TRUE(last.contains(QStringLiteral("第3页")));

  // A PDF that cannot be written leaves an error naming it and no file.
  const QString bad = path(QStringLiteral("no/such/folder/x.pdf"));
  EXPECT_FALSE(sheet.ExportPdf(bad));
  EXPECT_TRUE(sheet.LastError().contains(bad));
}

// A reader searching the PDF finds the characters drawn: the CJK fonts share glyphs between
// these ideographs or full-width forms and radicals or other signs that come first in Unicode
// (工 and ⼯ U+2F2F, 户 and ⼾ U+2F3E, ～ and 〜 U+301C), in the regular and the bold face.
TEST_F(SheetOutputTest, PdfTextIsTheTextDrawnWhereGlyphsAreShared) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
    GTEST_SKIP() << "poppler-utils (pdftotext) are not installed";
  open(R"j({"format": "qxsheet", "rows": 2, "cols": 1, "colWidths": {"1": 600}, "cells": [
      {"r": 1, "c": 1, "text": "员工 女 日 生 文 门 入 手 示 身 页 户口 金 艹 ～ ／ 一二三 YG0001"},
      {"r": 2, "c": 1, "text": "员工档案卡 第1页", "bold": true}]})j");
  const QString pdf = path(QStringLiteral("card.pdf"));
  ASSERT_TRUE(sheet.ExportPdf(pdf)) << sheet.LastError().toStdString();
  const QString text = SotPageText(pdf, 1);
  EXPECT_TRUE(text.contains(QStringLiteral("员工 女 日 生 文 门 入 手 示 身 页 户口 金 艹 ～ ／ 一二三 YG0001")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("员工档案卡 第1页"))) << text.toStdString();
  EXPECT_EQ(SotPageCount(pdf), 1);
}

TEST_F(SheetOutputTest, WorkbookExportKeepsTextsNumbersAndCodes) {
  open(R"j({"format": "qxsheet", "rows": 3, "cols": 3, "merges": [[1, 1, 1, 3]], "cells": [
    {"r": 1, "c": 1, "text": "名单"},
    {"r": 2, "c": 1, "field": "Code"}, {"r": 2, "c": 2, "text": "007"},
    {"r": 2, "c": 3, "field": "Salary", "numFormat": [5, 2]},
    {"r": 3, "c": 3, "formula": "=Sum(C2:C2)"}]})j");
  sheet.Bind(staff(2));
  sheet.Fill();
  const QString file = path(QStringLiteral("名单.xlsx"));
  ASSERT_TRUE(sheet.ExportWorkbook(file)) << sheet.LastError().toStdString();

  qxfiles::WorkbookData book;
  QString error;
  ASSERT_TRUE(qxfiles::ReadWorkbook(file, &book, &error)) << error.toStdString();
  const qxfiles::SheetData& s = book.sheets.first();
  EXPECT_EQ(s.Cell(0, 0), QVariant(QStringLiteral("名单")));
  EXPECT_EQ(s.Cell(1, 0), QVariant(QStringLiteral("YG0001")));
  EXPECT_EQ(s.Cell(1, 1), QVariant(QStringLiteral("007")));  // a code stays text
  EXPECT_EQ(s.Cell(2, 2), QVariant(1002.0));                 // a formatted number is a number
  EXPECT_EQ(s.Cell(3, 2), QVariant(2003.0));                 // a sum is its value
}

TEST_F(SheetOutputTest, PagesDrawTheirCellsBordersAndPictures) {
  // A picture cell and a bordered cell drawn on an image: the picture's colour and the border
  // line show where the cells lie.
  QImage red(10, 10, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(path("red.png")));
  sheet.SetRowCount(2);
  sheet.SetColumnCount(2);
  sheet.SetColumnWidth(1, 2, 100);
  sheet.SetRowHeight(1, 2, 50);
  ASSERT_TRUE(sheet.SetCellPicture(1, 1, path("red.png"), 2));
  EXPECT_FALSE(sheet.SetCellPicture(1, 2, path("missing.png"), 2));
  sheet.SetBorders(2, 2, 2, 2, SheetLine::Thick, Qt::blue, SheetBorder::Outer);
  sheet.SetBackColor(2, 1, 2, 1, Qt::green);

  QImage page(200, 100, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter p(&page);
  sheet.SetDesignMode(false);
  sheet.PaintCells(&p, 1, 1, 2, 2, QPointF(0, 0));
  p.end();
  EXPECT_EQ(page.pixelColor(50, 25), QColor(Qt::red));        // stretched over cell (1,1)
  EXPECT_EQ(page.pixelColor(150, 25), QColor(Qt::white));     // the missing picture left it empty
  EXPECT_EQ(page.pixelColor(50, 75), QColor(Qt::green));
  EXPECT_EQ(page.pixelColor(150, 50), QColor(Qt::blue));      // top line of (2,2)
  EXPECT_EQ(page.pixelColor(150, 75), QColor(Qt::white));
}

TEST_F(SheetOutputTest, ALongTextRunsOverEmptyNeighboursOnly) {
  // Row 1: a long text beside an empty cell; row 2: the same beside a cell holding a blank.
  sheet.SetRowCount(2);
  sheet.SetColumnCount(2);
  sheet.SetColumnWidth(1, 2, 60);
  for (int r = 1; r <= 2; ++r) sheet.SetCellText(r, 1, QStringLiteral("WWWWWWWWWWWWWWWWWWWW"));
  sheet.SetCellText(2, 2, QStringLiteral(" "));
  QImage page(120, 48, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter p(&page);
  sheet.SetDesignMode(false);
  sheet.PaintCells(&p, 1, 1, 2, 2, QPointF(0, 0));
  p.end();
  auto inked = [&](int y0) {
    for (int x = 64; x < 120; ++x)
      for (int y = y0; y < y0 + 24; ++y)
        if (qGray(page.pixel(x, y)) < 128) return true;
    return false;
  };
  EXPECT_TRUE(inked(0));
  EXPECT_FALSE(inked(24));
}

}  // namespace
