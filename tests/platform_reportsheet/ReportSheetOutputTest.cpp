// What leaves the sheet: a PDF with the pages and Chinese texts a reader extracts from it, an
// .xlsx workbook with numbers as numbers, and print pages drawn on a printer.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <functional>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <sys/stat.h>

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

// A picture file of one colour.
bool SotSolidPicture(const QString& file, int side, Qt::GlobalColor color) {
  QImage image(side, side, QImage::Format_RGB32);
  image.fill(color);
  return image.save(file);
}

// A sheet of rows x cols cells, each width x height pixels.
void SotCells(ReportSheet& sheet, int rows, int cols, int width, int height) {
  sheet.SetRowCount(rows);
  sheet.SetColumnCount(cols);
  sheet.SetColumnWidth(1, cols, width);
  sheet.SetRowHeight(1, rows, height);
}

mode_t SotMode(const QString& file) {
  struct stat st {};
  return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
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

// A running total down 20,000 rows printed on 667 pages: a result that holds on every page is
// evaluated once for the whole print (each page walked the chain from its top again, 28 s
// here), while one that reads the page, itself or through a cell it refers to, is evaluated
// for each page.
TEST_F(SheetOutputTest, PrintingEvaluatesWhatHoldsOnEveryPageOnce) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
    GTEST_SKIP() << "poppler-utils (pdftotext) are not installed";
  const int n = 20000;
  sheet.SetRowCount(n + 1);
  sheet.SetColumnCount(3);
  sheet.SetFixedHeaderRows(1);
  sheet.SetRowsPerPage(30);
  sheet.SetFormula(1, 3, QStringLiteral("=Page()"));
  sheet.SetFormula(1, 1, QStringLiteral("=\"第\"&C1&\"页\""));
  for (int r = 2; r <= n + 1; ++r) {
    sheet.SetCellText(r, 1, QStringLiteral("1"));
    sheet.SetFormula(r, 2, r == 2 ? QStringLiteral("=A2") : QStringLiteral("=B%1+A%2").arg(r - 1).arg(r));
  }
  const QString pdf = path(QStringLiteral("合计.pdf"));
  ASSERT_TRUE(sheet.ExportPdf(pdf)) << sheet.LastError().toStdString();
  const QString second = SotPageText(pdf, 2), last = SotPageText(pdf, 667);
  EXPECT_TRUE(second.contains(QStringLiteral("第2页")) && second.contains(QStringLiteral("31")) &&
              second.contains(QStringLiteral("60")) && !second.contains(QStringLiteral("61")))
      << second.toStdString();
  EXPECT_TRUE(last.contains(QStringLiteral("第667页")) && last.contains(QStringLiteral("20000")))
      << last.toStdString();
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

// An export replaces an earlier file in one rename: the earlier file's mode stays (a private
// file stays private), nothing is left beside it, and a new file gets the usual mode.
TEST_F(SheetOutputTest, ExportsReplaceAnEarlierFileKeepingItsMode) {
  sheet.SetRowCount(1);
  sheet.SetColumnCount(1);
  sheet.SetCellText(1, 1, QStringLiteral("工资"));
  const mode_t mask = ::umask(022);
  const struct {
    const char* name;
    std::function<bool(const QString&)> write;
    QByteArray magic;
  } kinds[] = {
      {"私有.xlsx", [&](const QString& f) { return sheet.ExportWorkbook(f); }, "PK"},
      {"私有.pdf", [&](const QString& f) { return sheet.ExportPdf(f); }, "%PDF"},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.name);
    const QString file = path(QString::fromUtf8(k.name));
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0600), 0);
    ASSERT_TRUE(k.write(file)) << sheet.LastError().toStdString();
    QFile now(file);
    ASSERT_TRUE(now.open(QIODevice::ReadOnly));
    EXPECT_TRUE(now.readAll().startsWith(k.magic));
    EXPECT_EQ(SotMode(file), 0600);
    const QString fresh = path(QStringLiteral("新") + QString::fromUtf8(k.name));
    ASSERT_TRUE(k.write(fresh)) << sheet.LastError().toStdString();
    EXPECT_EQ(SotMode(fresh), 0644);
  }
  ::umask(mask);
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression("^\\.")).isEmpty());
}

// Pictures go into the workbook where the sheet draws them: a cell's picture over its cell, a
// code picture over its merge, a range picture over its range.
TEST_F(SheetOutputTest, WorkbookExportCarriesThePictures) {
  ASSERT_TRUE(SotSolidPicture(path("red.png"), 10, Qt::red));
  ASSERT_TRUE(SotSolidPicture(path("code.png"), 21, Qt::black));
  SotCells(sheet, 4, 4, 100, 50);
  ASSERT_TRUE(sheet.SetCellPicture(1, 1, path("red.png"), 2));
  sheet.SetSelection(2, 2, 3, 3);
  sheet.MergeSelection(true);
  ASSERT_TRUE(sheet.SetCellPicture(2, 2, path("code.png"), 1));
  ASSERT_TRUE(sheet.SetRangePicture(true, path("red.png"), 4, 1, 4, 4));
  const QString file = path(QStringLiteral("照片.xlsx"));
  ASSERT_TRUE(sheet.ExportWorkbook(file)) << sheet.LastError().toStdString();

  QuaZip zip(file);
  ASSERT_TRUE(zip.open(QuaZip::mdUnzip));
  QStringList media;
  QString drawing;
  for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
    const QString name = zip.getCurrentFileName();
    if (name.startsWith(QStringLiteral("xl/media/"))) media << name;
    if (name == QStringLiteral("xl/drawings/drawing1.xml")) {
      QuaZipFile f(&zip);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      drawing = QString::fromUtf8(f.readAll());
    }
  }
  // One picture file for the two red pictures, one for the code.
  EXPECT_EQ(media.size(), 2) << media.join(u' ').toStdString();
  // Each picture by the cell of its top-left corner (zero-based) and its size in pixels: the
  // photo stretched over A1; the code at its own size, centred in B2:C3 (so starting in B2);
  // the range picture fitted into A4:D4 at 50 x 50, centred (so starting in B4).
  QStringList placed;
  static const QRegularExpression anchor(QStringLiteral(
      "<xdr:from><xdr:col>(\\d+)</xdr:col>.*?<xdr:row>(\\d+)</xdr:row>.*?<a:ext cx=\"(\\d+)\" cy=\"(\\d+)\"/>"));
  for (auto it = anchor.globalMatch(drawing); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    placed << QStringLiteral("%1,%2 %3x%4")
                  .arg(m.captured(2), m.captured(1))
                  .arg(qRound(m.captured(3).toDouble() / 9525))
                  .arg(qRound(m.captured(4).toDouble() / 9525));
  }
  EXPECT_EQ(placed, (QStringList{"0,0 100x50", "1,1 21x21", "3,1 50x50"})) << drawing.toStdString();
}

TEST_F(SheetOutputTest, PagesDrawTheirCellsBordersAndPictures) {
  // A picture cell and a bordered cell drawn on an image: the picture's colour and the border
  // line show where the cells lie.
  ASSERT_TRUE(SotSolidPicture(path("red.png"), 10, Qt::red));
  SotCells(sheet, 2, 2, 100, 50);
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
