// Template files: everything a template holds survives a save and an open; opening never
// writes the file; damaged files are refused whole with a message naming them; workbooks open
// as templates with their values.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QThread>
#include <sys/stat.h>

#include "platform_reportsheet/SheetFixture.h"

namespace {

using SheetFileTest = SheetTest;

// The result of open is not checked, so a file that cannot be opened reads as empty bytes and
// shows up as a mismatch in the caller's comparison.
QByteArray SftRead(const QString& file) {
  QFile f(file);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

// A sheet using every kind of setting a template keeps.
void SftBuild(ReportSheet& s, const QString& picture) {
  // The size comes first because every address below lies within 6 rows and 4 columns, both
  // counted from 1; SftExpectSame walks the same ranges.
  s.SetRowCount(6);
  s.SetColumnCount(4);
  s.SetCellText(1, 1, QStringLiteral("入库单"));
  // A text that merely starts with '=' must come back as text. It differs from the formula cell
  // set next, which the caller sees as its result and not as what was typed.
  s.SetCellText(1, 4, QStringLiteral("=不是公式"));
  // C3:C5 hold no text here, so the sum is 0, the value the caller expects after opening the file.
  s.SetFormula(6, 3, QStringLiteral("Sum(C3:C5)"));
  s.SetUserValue(1, 1, 1, 1, 1);
  s.SetUserValue(1, 2, 1, 2, 5);
  s.SetUserString(2, 2, 2, 2, QStringLiteral("12,51|20,52"));
  s.SetUserString(3, 1, 3, 1, QStringLiteral("l_name|l_tel"));
  s.SetDataField(3, 2, QStringLiteral("Name"));
  s.Merge(1, 1, 1, 3);
  s.SetColumnWidth(2, 3, 150);
  s.SetRowHeight(1, 1, 40);
  s.SetFont(1, 1, 1, 1, QStringLiteral("Noto Serif CJK SC"), 16);
  s.SetBold(1, 1, 1, 1, true);
  s.SetItalic(2, 1, 2, 1, true);
  s.SetUnderline(2, 2, 2, 2, true);
  s.SetAutoWrap(3, 3, 3, 3, true);
  s.SetHAlign(1, 1, 1, 1, 2);
  s.SetVAlign(2, 1, 2, 4, 3);
  // The range stops at row 5, so the sum in row 6 keeps the plain format and reads "0".
  s.SetNumberFormat(3, 3, 5, 3, SheetNumFormat::Grouped, 2);
  s.SetBorders(2, 1, 5, 4, SheetLine::Dashed, QColor(0x11, 0x22, 0x33), SheetBorder::All);
  s.SetTextColor(4, 1, 4, 1, QColor(200, 0, 0));
  s.SetBackColor(4, 2, 4, 2, QColor(0xee, 0xee, 0xee));
  s.SetFixedHeaderRows(2);
  s.SetRowsPerPage(20);
  s.SetFooterRows(1);
  s.SetPreFooterRows(1);
  SheetPageSetup page;
  page.paper = QPageSize::A5;
  page.orientation = QPageLayout::Landscape;
  page.leftMargin = 30;
  s.SetPageSetup(page);
  // Checked at once: if neither picture loaded, both sheets would lack them and still compare
  // equal.
  EXPECT_TRUE(s.SetCellPicture(5, 1, picture, 2));
  EXPECT_TRUE(s.SetRangePicture(true, picture, 5, 2, 6, 3));
}

// Everything SftBuild set, compared between two sheets.
void SftExpectSame(ReportSheet& a, ReportSheet& b) {
  // The sizes must agree before the loops, which use a's row and column counts to address cells of
  // b. A failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_EQ(a.RowCount(), b.RowCount());
  ASSERT_EQ(a.ColumnCount(), b.ColumnCount());
  for (int r = 1; r <= a.RowCount(); ++r) {
    EXPECT_EQ(a.RowHeight(r), b.RowHeight(r));
    for (int c = 1; c <= a.ColumnCount(); ++c) {
      SCOPED_TRACE(QStringLiteral("cell %1,%2").arg(r).arg(c).toStdString());
      EXPECT_EQ(a.CellRawText(r, c), b.CellRawText(r, c));
      EXPECT_EQ(a.Formula(r, c), b.Formula(r, c));
      EXPECT_EQ(a.UserValue(r, c), b.UserValue(r, c));
      EXPECT_EQ(a.UserString(r, c), b.UserString(r, c));
      EXPECT_EQ(a.DataField(r, c), b.DataField(r, c));
      EXPECT_EQ(a.CellFontName(r, c), b.CellFontName(r, c));
      EXPECT_EQ(a.CellFontSize(r, c), b.CellFontSize(r, c));
      EXPECT_EQ(a.CellBold(r, c), b.CellBold(r, c));
      EXPECT_EQ(a.CellItalic(r, c), b.CellItalic(r, c));
      EXPECT_EQ(a.CellUnderline(r, c), b.CellUnderline(r, c));
      EXPECT_EQ(a.CellAutoWrap(r, c), b.CellAutoWrap(r, c));
      EXPECT_EQ(a.CellHAlign(r, c), b.CellHAlign(r, c));
      EXPECT_EQ(a.CellVAlign(r, c), b.CellVAlign(r, c));
      EXPECT_EQ(a.TextColor(r, c), b.TextColor(r, c));
      EXPECT_EQ(a.BackColor(r, c), b.BackColor(r, c));
      int ka, da, kb, db;
      a.NumberFormat(r, c, &ka, &da);
      b.NumberFormat(r, c, &kb, &db);
      EXPECT_EQ(ka, kb);
      EXPECT_EQ(da, db);
      // The four sides of a cell are compared one by one, since each has its own line style and
      // color.
      for (int side = 0; side < 4; ++side) {
        EXPECT_EQ(a.BorderStyle(r, c, side), b.BorderStyle(r, c, side));
        EXPECT_EQ(a.CellBorderColor(r, c, side), b.CellBorderColor(r, c, side));
      }
      EXPECT_EQ(a.CellPicture(r, c), b.CellPicture(r, c));
    }
  }
  for (int c = 1; c <= a.ColumnCount(); ++c) EXPECT_EQ(a.ColumnWidth(c), b.ColumnWidth(c));
  EXPECT_EQ(a.Merges(), b.Merges());
  EXPECT_EQ(a.FixedHeaderRows(), b.FixedHeaderRows());
  EXPECT_EQ(a.RowsPerPage(), b.RowsPerPage());
  EXPECT_EQ(a.FooterRows(), b.FooterRows());
  EXPECT_EQ(a.PreFooterRows(), b.PreFooterRows());
  EXPECT_EQ(a.PageSetup().paper, b.PageSetup().paper);
  EXPECT_EQ(a.PageSetup().orientation, b.PageSetup().orientation);
  EXPECT_EQ(a.GetPrintLeftMargin(), b.GetPrintLeftMargin());
  // SftBuild sets the left margin but not the top one, so this pair checks that a setting left at
  // its default also survives.
  EXPECT_EQ(a.GetPrintTopMargin(), b.GetPrintTopMargin());
}

TEST_F(SheetFileTest, SaveAndOpenKeepEverythingAndOpeningNeverWritesTheFile) {
  QImage logo(8, 4, QImage::Format_RGB32);
  logo.fill(Qt::red);
  ASSERT_TRUE(logo.save(path("logo.png")));
  SftBuild(sheet, path("logo.png"));
  EXPECT_TRUE(sheet.IsModified());
  ASSERT_TRUE(sheet.SaveTemplate(path("a.tab"))) << sheet.LastError().toStdString();
  // A successful save clears the modified mark and, as the next line checks, makes the saved path
  // the sheet's file name.
  EXPECT_FALSE(sheet.IsModified());
  EXPECT_EQ(sheet.FileName(), path("a.tab"));

  // The pictures travel inside the template: the picture file may go.
  QFile::remove(path("logo.png"));
  // Bytes and time are both taken before the first open: the time also shows a rewrite that puts
  // back the same bytes.
  const QByteArray saved = SftRead(path("a.tab"));
  const QDateTime written = QFileInfo(path("a.tab")).lastModified();
  // The pause lets the clock move on, so that a write during the open or the fill would get a time
  // that can be told from the saved one.
  QThread::msleep(20);
  ReportSheet back;
  ASSERT_TRUE(back.OpenTemplate(path("a.tab"))) << back.LastError().toStdString();
  SftExpectSame(sheet, back);
  EXPECT_FALSE(back.IsModified());
  EXPECT_EQ(back.CellText(6, 3), "0");  // the formula, not its text
  EXPECT_EQ(back.CellText(1, 4), "=不是公式");

  // Edits and a fill change the sheet, never the file it came from.
  back.SetCellText(2, 1, QStringLiteral("改"));
  back.Bind(staff(3));
  back.Fill();
  EXPECT_EQ(SftRead(path("a.tab")), saved);
  EXPECT_EQ(QFileInfo(path("a.tab")).lastModified(), written);

  // Saving an unchanged template again gives the same text (a template diffs cleanly).
  ReportSheet again;
  ASSERT_TRUE(again.OpenTemplate(path("a.tab")));
  ASSERT_TRUE(again.SaveTemplate(path("b.tab")));
  EXPECT_EQ(SftRead(path("b.tab")), saved);
}

// Each case overwrites one file and opens it with the same sheet, which already holds a good
// template. A refusal must therefore leave three things as they were: the file's bytes, the
// sheet's file name and its cells.
TEST_F(SheetFileTest, ADamagedFileIsRefusedWholeWithItsNameAndNothingWritten) {
  open(kStaffListTab, QStringLiteral("good.tab"));
  QByteArray truncated = kStaffListTab;
  truncated.truncate(truncated.size() / 2);
  // The binary case gives its length, 10, because its bytes end in zeros, where a plain C string
  // would stop. "Too many cells" asks for 1,000,000 x 16,000 = 16,000,000,000 cells, more than a
  // 32-bit count can hold. The deep formula has balanced brackets, so it is the nesting that has
  // to be refused, not a syntax error.
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"truncated", truncated},
      {"empty", QByteArray()},
      {"binary", QByteArray("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1\x00\x00", 10)},
      {"another JSON", R"j({"rows": 2, "cols": 2})j"},
      {"a newer version", R"j({"format": "qxsheet", "version": 9, "rows": 2, "cols": 2})j"},
      {"negative size", R"j({"format": "qxsheet", "rows": -1, "cols": 2})j"},
      {"too many cells", R"j({"format": "qxsheet", "rows": 1000000, "cols": 16000})j"},
      {"cell outside", R"j({"format": "qxsheet", "rows": 2, "cols": 2, "cells": [{"r": 3, "c": 1, "text": "x"}]})j"},
      {"merge outside", R"j({"format": "qxsheet", "rows": 2, "cols": 2, "merges": [[1, 1, 1, 9]]})j"},
      {"cells not a list", R"j({"format": "qxsheet", "rows": 2, "cols": 2, "cells": 5})j"},
      {"a formula nested 10,000 deep", R"j({"format": "qxsheet", "rows": 2, "cols": 2, "cells": [{"r": 1, "c": 1, "formula": "=)j" +
                                           QByteArray(10000, '(') + "1" + QByteArray(10000, ')') + "\"}]}"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    // The name is not plain ASCII, so the message must carry the path through unchanged to pass
    // the check below.
    const QString file = path(QStringLiteral("坏报表.tab"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(k.bytes);
    // Closing flushes QFile's buffer; without it the sheet could read a file that is still partly
    // unwritten.
    f.close();
    EXPECT_FALSE(sheet.OpenTemplate(file));
    EXPECT_TRUE(sheet.LastError().contains(file)) << sheet.LastError().toStdString();
    EXPECT_EQ(SftRead(file), k.bytes);
    // The sheet still holds the template opened before.
    EXPECT_EQ(sheet.FileName(), path("good.tab"));
    EXPECT_EQ(sheet.CellText(1, 1), "员工名册");
  }
  EXPECT_FALSE(sheet.OpenTemplate(path("missing.tab")));
  EXPECT_TRUE(sheet.LastError().contains(path("missing.tab")));
  // A failed open must not leave an empty file behind under the missing name.
  EXPECT_FALSE(QFile::exists(path("missing.tab")));
}

// A template whose picture paths name a FIFO (or any file that is not a regular one) opens
// without the pictures: reading a FIFO waits for a writer, and the template never opened.
TEST_F(SheetFileTest, PicturesNamingAFifoAreLeftOutAndTheTemplateOpens) {
  const QString fifo = path(QStringLiteral("pipe.png"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  // PIPE stands in both places that name a picture, a cell's own and one laid over a range; the
  // replace below puts the FIFO's path into both.
  const QByteArray json = R"j({"format": "qxsheet", "rows": 2, "cols": 2,
    "cells": [{"r": 1, "c": 1, "text": "入库单", "picture": "PIPE"}],
    "pictures": [{"file": "PIPE", "r1": 2, "c1": 1, "r2": 2, "c2": 2}]})j";
  // Nothing ever opens the FIFO for writing, so an open that tried to read it would hang the test
  // instead of failing it.
  open(QByteArray(json).replace("PIPE", fifo.toUtf8()));
  EXPECT_EQ(sheet.CellText(1, 1), QStringLiteral("入库单"));
}

TEST_F(SheetFileTest, SnapshotRestoresTheUnfilledTemplate) {
  open(kStaffListTab);
  QVariant buffer;
  // Taken before Bind and Fill, so the buffer holds the template with its field row and not the
  // report.
  sheet.TakeSnapshot(buffer);
  sheet.Bind(staff(4));
  sheet.Fill();
  EXPECT_TRUE(sheet.IsModified());
  // The one field row, row 3, becomes one row per record: 5 - 1 + 4 = 8. The sum moves from row 4
  // to row 7, where it is read after the second fill.
  ASSERT_EQ(sheet.RowCount(), 8);

  ASSERT_TRUE(sheet.RestoreSnapshot(buffer));
  EXPECT_FALSE(sheet.IsModified());
  EXPECT_EQ(sheet.RowCount(), 5);
  EXPECT_EQ(sheet.DataField(3, 1), "Code");
  EXPECT_EQ(sheet.Formula(4, 3), "=Sum(C3:C3)");
  // Filling again from the restored template gives the same report.
  sheet.Fill();
  EXPECT_EQ(sheet.RowCount(), 8);
  EXPECT_EQ(sheet.CellText(7, 3), "4,010.00");

  // An empty variant and one holding something else are both refused, and the filled report keeps
  // its 8 rows.
  EXPECT_FALSE(sheet.RestoreSnapshot(QVariant()));
  EXPECT_FALSE(sheet.RestoreSnapshot(QVariant(QStringLiteral("x"))));
  EXPECT_EQ(sheet.RowCount(), 8);
}

TEST_F(SheetFileTest, AWorkbookOpensAsATemplateWithItsValues) {
  // A report exported to a workbook and opened again gives the texts it showed.
  open(kStaffListTab);
  // Two records make 5 - 1 + 2 = 6 rows: records in rows 3 and 4, the sum in row 5 and the page
  // line in row 6, which are the rows read back below.
  sheet.Bind(staff(2));
  sheet.Fill();
  ASSERT_TRUE(sheet.ExportWorkbook(path("staff.xlsx"))) << sheet.LastError().toStdString();
  ReportSheet book;
  ASSERT_TRUE(book.OpenWorkbook(path("staff.xlsx"), 0)) << book.LastError().toStdString();
  EXPECT_EQ(book.FileName(), path("staff.xlsx"));
  EXPECT_EQ(book.CellText(1, 1), "员工名册");
  EXPECT_EQ(book.CellText(3, 1), "YG0001");
  EXPECT_EQ(book.CellText(4, 2), "员工2");
  EXPECT_EQ(book.CellText(5, 3), "2003");  // the sum, as a number
  EXPECT_EQ(book.CellText(6, 1), "第1页  共1页");

  // A workbook that cannot be opened is named in the error, and the one opened before stays in the
  // sheet.
  EXPECT_FALSE(book.OpenWorkbook(path("none.xls"), 0));
  EXPECT_TRUE(book.LastError().contains(path("none.xls")));
  EXPECT_EQ(book.CellText(1, 1), "员工名册");
}

}  // namespace
