// The workbook object: addressing, sizes, names and keys, arcs, margins, and what it saves.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/files/WorkbookReader.h"
#include "platform/files/WorkbookWriter.h"
#include "platform/files/clsExcel.h"

namespace {

// Checks a workbook object both in memory and on disk. Each test creates or opens a book first,
// changes it through the object's calls, and then compares what the object reports with fixed
// values. Where saving matters, the book is closed with saving and the file is read again, through
// the platform reader or a second workbook object, so that nothing left in memory can satisfy the
// check. The byte helper serves the test that a book which was only read stays as it was; it gives
// an empty array when the file cannot be opened.
QByteArray XlsBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(clsExcelTest, AddressesSizesAndCells) {
  QTemporaryDir dir;
  clsExcel x;
  ASSERT_TRUE(x.NewExcelBook(dir.filePath(QStringLiteral("a.xlsx"))));
  // Width 1500 twips at 15 a pixel is Excel's width 100; rows of 300 twips are 20 points.
  x.SetColumnWidth(1, QStringLiteral("A"), QStringLiteral("C"), 1500);
  EXPECT_DOUBLE_EQ(x.GetColumnWidth(1, QStringLiteral("B")), 1500);
  // Calls number sheets from 1, but the book's list starts at 0, so sheet 1 is sheets[0]. The
  // widths are keyed by column number: 3 is C, which shows that the end of the range A to C is
  // included.
  EXPECT_DOUBLE_EQ(x.Book()->sheets[0].colWidths.value(3), 100);
  x.SetRowHeight(1, 1, 10, 300);
  EXPECT_DOUBLE_EQ(x.Book()->sheets[0].rowHeights.value(10), 20);
  EXPECT_DOUBLE_EQ(x.GetRowHeight(1, 5), 300);

  x.SetCell(1, QStringLiteral("7"), 2, QStringLiteral("B7 的值"));
  EXPECT_EQ(x.GetCell(1, 7, QStringLiteral("B")), QVariant(QStringLiteral("B7 的值")));
  // Each value spells its own position, row times 10 plus column, so 23 can only come from row 2,
  // column 3, and a swap of the two would show as 32.
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 3; ++c) x.SetCell(1, QString::number(r), c, r * 10 + c);
  // The range is given column first: column 1, row 1 to column 3, row 2. The result is a list of
  // rows, here two rows of three values.
  EXPECT_EQ(x.GetCellValue(1, 1, 1, 3, 2),
            QVariant(QVariantList{QVariantList{11, 12, 13}, QVariantList{21, 22, 23}}));
  // Only A to Z by number; an end column 0 and row 0 are refused.
  EXPECT_FALSE(x.GetCellByColumn(1, 5, 27).isValid());
  EXPECT_FALSE(x.GetCellValue(1, 1, 1, 0, 0).isValid());
  EXPECT_EQ(x.SheetName(9), QString());
  // Starts as true so that the check below proves the call itself cleared it for column 27.
  bool ok = true;
  x.GetCellLeftByColumn(1, 27, 1, &ok);
  EXPECT_FALSE(ok);

  // Alignment 1 justifies when writing a cell and left-aligns through SetCellState.
  x.WriteToCell(QStringLiteral("j"), 1, QStringLiteral("D"), 1);
  x.WriteToCell(QStringLiteral("r"), 1, QStringLiteral("E"), 1, 7);
  // Here the row comes before the column, unlike in GetCellValue: row 2, column 4 is cell D2.
  x.SetCellStateEx(1, 2, 4, 2, 4, 1);
  EXPECT_EQ(x.CellFormat(1, 1, 4).hAlign, -4130);
  EXPECT_EQ(x.CellFormat(1, 1, 5).hAlign, -4152);
  EXPECT_EQ(x.CellFormat(1, 2, 4).hAlign, -4131);
  x.SetCellColorEx(1, 1, 4, 1, 4, 6);
  EXPECT_EQ(x.CellFormat(1, 1, 4).fillIndex, 6);
  // Without the last argument the call sets the defaults, replacing the fill 6 given just before.
  x.SetCellColorEx(1, 1, 4, 1, 4);
  EXPECT_EQ(x.CellFormat(1, 1, 4).fillIndex, -4142);
  EXPECT_EQ(x.CellFormat(1, 1, 4).fontIndex, -4105);
}

TEST(clsExcelTest, KeysAndCellNames) {
  QTemporaryDir dir;
  clsExcel x;
  ASSERT_TRUE(x.NewExcelBook(dir.filePath(QStringLiteral("k.xlsx"))));
  x.WriteToHeadByColumn(QStringLiteral("Salary"), 1, 3);
  // The key was written as "Salary", so finding it as "salary" shows that case does not count.
  EXPECT_EQ(x.GetColumnByKey(1, QStringLiteral("salary")), 3);
  x.WriteToCellByKey(4500, 1, QStringLiteral("Salary"), 2);
  EXPECT_EQ(x.GetCellByKey(1, QStringLiteral("Salary"), 2), QVariant(4500));
  EXPECT_DOUBLE_EQ(x.GetCellLeftByKey(1, QStringLiteral("NoSuchKey"), 1), 0);
  EXPECT_GT(x.GetCellLeftByKey(1, QStringLiteral("Salary"), 1), 0);

  // A cell without a name gives an empty string, not an invalid value.
  EXPECT_EQ(x.GetCellName(1, QStringLiteral("B"), 2), QVariant(QString()));
  x.WriteCellName(QStringLiteral("Total"), 1, QStringLiteral("B"), 2);
  x.SetCell(1, QStringLiteral("2"), 2, 99);
  EXPECT_EQ(x.GetCellName(1, QStringLiteral("B"), 2), QVariant(QStringLiteral("Total")));
  EXPECT_EQ(x.GetCellByName(1, QStringLiteral("Total")), QVariant(99));
  // A name is found with or without the prefix "name".
  EXPECT_EQ(x.GetCellByName(1, QStringLiteral("nameTotal")), QVariant(99));
  EXPECT_FALSE(x.FindCell(QStringLiteral("99")).isValid());

  // Saved, the keys and names are workbook names; the values read back.
  ASSERT_TRUE(x.CloseExcel(true)) << x.LastError().toStdString();
  qxfiles::WorkbookData book;
  QString error;
  ASSERT_TRUE(qxfiles::ReadWorkbook(dir.filePath(QStringLiteral("k.xlsx")), &book, &error));
  // The reader's cells count from 0, so (1, 1) is B2 and (1, 2) is C2. Whole numbers come back as
  // doubles.
  EXPECT_EQ(book.sheets[0].Cell(1, 1), QVariant(99.0));
  EXPECT_EQ(book.sheets[0].Cell(1, 2), QVariant(4500.0));
}

TEST(clsExcelTest, ArcsFollowTheirBoundingRectangle) {
  clsExcel x;
  ASSERT_TRUE(x.NewExcelBook(QStringLiteral("/tmp/unused.xlsx")));
  // Start point, end point, then the expected shape. The rectangle used below is 40 by 60 with its
  // middle at (120, 130). The first arc runs from the top middle to the left middle and so fills a
  // quarter, 20 by 30. The other two swap the same start and end points, and only the flip changes
  // sign.
  const struct {
    double sx, sy, ex, ey;
    double left, top, width, height;
    int adjustIndex;
    double adjust;
    int flip;
  } cases[] = {
      {120, 100, 100, 130, 99, 99, 20, 30, 2, -90, 0},
      {140, 130, 100, 140, 119, 100, 20, 30, 1, 180, -1},
      {100, 140, 140, 130, 119, 100, 20, 30, 1, 180, 1},
  };
  for (const auto& c : cases) {
    const int id = x.AddArc(1, 100, 100, 140, 160, c.sx, c.sy, c.ex, c.ey);
    const ExcelShape* s = x.Shape(1, id);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->type, 25);
    EXPECT_DOUBLE_EQ(s->left, c.left);
    EXPECT_DOUBLE_EQ(s->top, c.top);
    EXPECT_DOUBLE_EQ(s->width, c.width);
    EXPECT_DOUBLE_EQ(s->height, c.height);
    EXPECT_EQ(s->adjustIndex, c.adjustIndex);
    EXPECT_DOUBLE_EQ(s->adjustValue, c.adjust);
    EXPECT_EQ(s->flip, c.flip);
    EXPECT_DOUBLE_EQ(s->weight, 1.2);
  }
  // An id of 0 means that no line was added.
  EXPECT_EQ(x.AddLine(9, 0, 0, 1, 1), 0);  // no such sheet
}

TEST(clsExcelTest, OpeningAMissingFileFailsAndAReadFileIsNeverWritten) {
  QTemporaryDir dir;
  clsExcel x;
  EXPECT_FALSE(x.OpenExcelBook(dir.filePath(QStringLiteral("missing.xlsx"))));
  EXPECT_FALSE(x.IsAttached());
  EXPECT_EQ(x.SheetCount(), 0);
  EXPECT_FALSE(x.ReadPageSetupMarinByFileName(dir.filePath(QStringLiteral("missing.xlsx"))));

  // The user's input file: opened, its sheets listed, closed "with saving": unchanged.
  const QString input = dir.filePath(QStringLiteral("input.xlsx"));
  auto w = qxfiles::NewSheetWriter(qxfiles::SheetFileKind::Xlsx, QStringLiteral("数据"));
  ASSERT_TRUE(w->Open(input));
  w->WriteRow({QStringLiteral("姓名"), 1.0});
  ASSERT_TRUE(w->Commit());
  const QByteArray before = XlsBytes(input);
  // The time is kept besides the bytes because a rewrite with identical content would leave the
  // bytes equal.
  const QDateTime modified = QFileInfo(input).lastModified();
  ASSERT_TRUE(x.OpenExcelBook(input));
  EXPECT_EQ(x.SheetCount(), 1);
  EXPECT_EQ(x.SheetName(1), QStringLiteral("数据"));
  EXPECT_TRUE(x.CloseExcel(true));
  EXPECT_EQ(XlsBytes(input), before);
  EXPECT_EQ(QFileInfo(input).lastModified(), modified);

  // Changed through a member, it is saved, margins included.
  ASSERT_TRUE(x.OpenExcelBook(input));
  x.mTopMargin = 72;
  // The call takes no arguments, so the margin has to be in its field beforehand.
  x.SetPageSetupMarginEx();
  x.SetCell(1, QStringLiteral("2"), 1, QStringLiteral("张三"));
  ASSERT_TRUE(x.CloseExcel(true));
  clsExcel y;
  ASSERT_TRUE(y.ReadPageSetupMarinByFileName(input));
  // Compared with a tolerance, since an xlsx file keeps margins in inches and the value is
  // converted on the way out and back.
  EXPECT_NEAR(y.mTopMargin, 72, 0.01);
  ASSERT_TRUE(y.OpenExcelBook(input));
  EXPECT_EQ(y.GetCell(1, 2, QStringLiteral("A")), QVariant(QStringLiteral("张三")));
}
