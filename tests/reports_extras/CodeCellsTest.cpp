// Code cells of a filled report become QR and Code 128 pictures that a reader decodes to the
// records' values; their files stay inside the picture folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <vector>

#include "common/ErrorTrap.h"
#include "platform/db/DataLink.h"
#include "platform/ui/ReportSheet.h"
#include "reports/mdlRptCode.h"
#include "reports_extras/ExtrasTools.h"
#include "support/InstallDbs.h"
#include "support/ZbarDecode.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"

namespace {

// Marks cells of a small sheet as QR or bar code cells, runs CalcRptQRCode over them with a Staff
// record set, and reads back the pictures, the remaining texts, the recorded errors and the
// position of the records. A cell's content comes from its own text or from a pattern such as
// "[Name]-[Code]" filled from a record. The records move on during the pass, so the order of the
// cells decides which record a cell shows. Where the pictures are decoded, the test needs zbar.
class CodeCellsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // The work path is a global that outlives the test, so the old value is kept here for TearDown
    // to put back.
    oldWork = gSet.DftPathWork;
    gSet.DftPathWork = dir.filePath(QStringLiteral("work"));
    QFile file(dir.filePath(QStringLiteral("codes.sys")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    db.DBSource = file.fileName();
    ASSERT_TRUE(db.Open()) << db.LastError().toStdString();
    testdb::Exec(db, QStringLiteral("Create Table Staff (ID INT, Code VARCHAR(20), Name VARCHAR(20))"));
    testdb::Exec(db, QStringLiteral("Insert Into Staff Values (5, 'A001', '张三')"));
    testdb::Exec(db, QStringLiteral("Insert Into Staff Values (17, 'B002', '李四')"));
    testdb::Exec(db, QStringLiteral("Insert Into Staff Values (20, 'C-3', '王五')"));
    // The order by ID fixes the walk through the records as 5, 17, 20, and the expected names and
    // values of the tests rest on it.
    rs = db.OpenRs(QStringLiteral("Select * From Staff Order By ID"));
    ASSERT_TRUE(rs);
    sheet.SetRowCount(8);
    sheet.SetColumnCount(3);
    for (int c = 1; c <= 3; ++c) sheet.SetColumnWidth(c, c, 160);
    for (int r = 1; r <= 8; ++r) sheet.SetRowHeight(r, r, 160);
  }
  void TearDown() override { gSet.DftPathWork = oldWork; }

  // Code cells go from row 3 on: the cells of rows 1 and 2, columns 1 and 2 hold the report's
  // settings. Rows here count from that row.
  static constexpr int kRow0 = 2;
  // With a pattern in userString, an empty text takes the current record and a number looks up the
  // record with that ID. With an empty userString the text itself is encoded. Row 1 here is sheet
  // row 3.
  void qr(int row, int col, const QString& text, const QString& userString) {
    row += kRow0;
    sheet.SetUserValue(row, col, row, col, mdlRpt::kQrCodeCell);
    sheet.SetCellText(row, col, text);
    sheet.SetUserString(row, col, row, col, userString);
  }
  // A bar code cell encodes its own text, so no pattern is set.
  void bar(int row, int col, const QString& text) {
    row += kRow0;
    sheet.SetUserValue(row, col, row, col, mdlRpt::kBarCodeCell);
    sheet.SetCellText(row, col, text);
  }
  QString folder() const { return mdlRpt::CodePictureFolder(); }
  QString picOf(int row, int col) const { return sheet.CellPicture(row + kRow0, col); }
  QString textOf(int row, int col) const { return sheet.CellText(row + kRow0, col); }

  QTemporaryDir dir;
  QString oldWork;
  DataLink db;
  RecordsetPtr rs;
  ReportSheet sheet;
  std::vector<ErrorRecord> errors;
  // Declared after errors because it holds a reference to it: members are built in this order and
  // destroyed in reverse.
  ErrorRecorder recorder{errors};
};

}  // namespace

// The two empty cells in row 1 take records 5 and 17 in turn. The text "17" in row 2 then
// searches, which brings the records back from 20 to 17.
TEST_F(CodeCellsTest, CellsBecomePicturesOfTheirRecordsValues) {
  QX_REQUIRE_ZBAR();
  qr(1, 1, QString(), QStringLiteral("[Code]"));
  qr(1, 2, QString(), QStringLiteral("[code]"));
  qr(2, 1, QStringLiteral("17"), QStringLiteral("[Name]-[Code]"));
  bar(3, 1, QStringLiteral("12345"));
  bar(3, 2, QStringLiteral("AB-12"));
  qr(4, 1, QStringLiteral("ABC"), QString());
  mdlRpt::CalcRptQRCode(sheet, rs.get());
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0].description.toStdString());

  struct Expect {
    int row, col;
    const char* file;
    const char* data;
  };
  // A picture filled from a record is named after the record's ID, a QR picture of plain text
  // after that text, and a bar code after its text with "Bar" in front. Two cells that use record
  // 17 therefore share one file.
  const Expect expected[] = {
      {1, 1, "5.jpg", "A001"},          {1, 2, "17.jpg", "B002"},   {2, 1, "17.jpg", "李四-B002"},
      {3, 1, "Bar12345.jpg", "12345"},  {3, 2, "BarAB-12.jpg", "AB-12"}, {4, 1, "ABC.jpg", "ABC"},
  };
  for (const Expect& e : expected) {
    SCOPED_TRACE(e.file);
    const QString picture = picOf(e.row, e.col);
    EXPECT_EQ(QFileInfo(picture).fileName(), QString::fromUtf8(e.file));
    // The text is cleared once the picture stands in for it, or both would print in the same cell.
    EXPECT_EQ(textOf(e.row, e.col), QString());
  }
  // The pictures as written (17.jpg was written twice; the later one holds the name).
  for (const Expect& e : {expected[0], expected[2], expected[3], expected[4], expected[5]})
    EXPECT_EQ(QString::fromUtf8(zbar::DecodeFile(QDir(folder()).filePath(QString::fromUtf8(e.file)))),
              QString::fromUtf8(e.data))
        << e.file;
  // After the ID search the records go on from 17: the cell in row 4 took the one after it.
  EXPECT_TRUE(rs->Eof());
}

TEST_F(CodeCellsTest, NamesFromCellTextsStayInsideThePictureFolder) {
  bar(1, 1, QStringLiteral("../../x"));
  qr(1, 2, QStringLiteral("../../../evil"), QString());
  qr(2, 1, QStringLiteral("a/b\\c:d"), QString());
  qr(2, 2, QStringLiteral(".."), QString());
  mdlRpt::CalcRptQRCode(sheet, rs.get());
  // Canonical paths have ".." and links resolved, so a picture that climbed out of the folder
  // would differ here even if its path text began with the folder.
  const QString base = QDir(folder()).canonicalPath();
  for (const auto& cell : {std::pair{1, 1}, std::pair{1, 2}, std::pair{2, 1}, std::pair{2, 2}}) {
    const QString picture = picOf(cell.first, cell.second);
    ASSERT_FALSE(picture.isEmpty()) << cell.first << "," << cell.second;
    EXPECT_EQ(QFileInfo(picture).canonicalPath(), base) << picture.toStdString();
  }
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("evil.jpg"))));
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("work/x.jpg"))));
}

TEST(CodeCellNameTest, SafeNamesTable) {
  struct Case {
    QString text, name;
  };
  // Separators, tabs and question marks become underscores, and a name that would start with a dot
  // gets one in front: "..\x" first turns into ".._x" and then into "_.._x". An empty text still
  // has to give a usable file name.
  const Case cases[] = {
      {QStringLiteral("ABC"), QStringLiteral("ABC")},
      {QStringLiteral("张三"), QStringLiteral("张三")},
      {QStringLiteral("a/b"), QStringLiteral("a_b")},
      {QStringLiteral("..\\x"), QStringLiteral("_.._x")},
      {QStringLiteral(".."), QStringLiteral("_..")},
      {QString(), QStringLiteral("_")},
      {QStringLiteral("x\ty?"), QStringLiteral("x_y_")},
  };
  for (const Case& c : cases) EXPECT_EQ(mdlRpt::SafePictureName(c.text), c.name) << c.text.toStdString();
  // Both texts are longer than the limit of 80 and differ only in length, so cutting them off
  // alone would give them the same name and one picture would overwrite the other.
  const QString longName = mdlRpt::SafePictureName(QString(300, QChar('q')));
  EXPECT_LE(longName.size(), 80);
  EXPECT_NE(longName, mdlRpt::SafePictureName(QString(301, QChar('q'))));
}

// The failed search for ID 99 raises an error that is recorded once under the name of the
// procedure. The bar code cell below it needs no record, yet it keeps its text and gets no
// picture, because the whole pass stops at the error.
TEST_F(CodeCellsTest, MissingRecordEndsThePassAndLaterCellsKeepTheirTexts) {
  qr(1, 1, QStringLiteral("99"), QStringLiteral("[Code]"));  // no record 99
  bar(2, 1, QStringLiteral("777"));
  mdlRpt::CalcRptQRCode(sheet, rs.get());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].procedure, QStringLiteral("CalcRptQRCode"));
  EXPECT_EQ(textOf(2, 1), QStringLiteral("777"));
  EXPECT_TRUE(picOf(2, 1).isEmpty());
}

// Without patterns the texts T1 to T3 are encoded as they are. Several cells follow each other so
// that an empty record set is met more than once in the pass without an error.
TEST_F(CodeCellsTest, CellsThatNeedNoRecordDrawWithoutRecords) {
  RecordsetPtr none = db.OpenRs(QStringLiteral("Select * From Staff Where 1=0"));
  for (int c = 1; c <= 3; ++c) qr(1, c, QStringLiteral("T%1").arg(c), QString());
  bar(2, 1, QStringLiteral("555"));
  mdlRpt::CalcRptQRCode(sheet, none.get());
  EXPECT_TRUE(errors.empty());
  for (int c = 1; c <= 3; ++c) EXPECT_FALSE(picOf(1, c).isEmpty()) << c;
  EXPECT_FALSE(picOf(2, 1).isEmpty());
}

TEST_F(CodeCellsTest, FilledReportPdfShowsCodesAReaderDecodes) {
  QX_REQUIRE_ZBAR();
  QX_REQUIRE_TOOL("pdftoppm");
  qr(2, 1, QString(), QStringLiteral("[Name]/[Code]"));
  bar(5, 2, QStringLiteral("20240615"));
  // One page: low rows but the two code rows.
  sheet.SetRowHeight(1, 8, 24);
  // These heights must follow the call that makes all eight rows low, which would otherwise
  // overwrite them. With the offset of 2 they apply to sheet rows 4 and 7, where the two codes
  // stand.
  sheet.SetRowHeight(2 + kRow0, 2 + kRow0, 160);
  sheet.SetColumnWidth(2, 2, 300);
  sheet.SetRowHeight(5 + kRow0, 5 + kRow0, 120);
  mdlRpt::CalcRptQRCode(sheet, rs.get());
  const QString pdf = dir.filePath(QStringLiteral("codes.pdf"));
  ASSERT_TRUE(sheet.ExportPdf(pdf)) << sheet.LastError().toStdString();
  extras::RunTool(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"), QStringLiteral("-f"),
                   QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf, dir.filePath(QStringLiteral("page"))});
  // pdftoppm adds the page number to the given prefix, so the picture is found by a pattern and
  // not by a fixed name.
  QStringList pages = QDir(dir.path()).entryList({QStringLiteral("page*.png")});
  ASSERT_EQ(pages.size(), 1);
  const QString page = dir.filePath(pages[0]);
  // Both codes are on the same page picture, so each call names the kind of code it wants. The QR
  // cell had no text and took the first record, which gives 张三/A001.
  EXPECT_EQ(QString::fromUtf8(zbar::DecodeFile(page, QStringLiteral("qrcode"))), QStringLiteral("张三/A001"));
  EXPECT_EQ(QString::fromUtf8(zbar::DecodeFile(page, QStringLiteral("code128"))), QStringLiteral("20240615"));
}

TEST_F(CodeCellsTest, SettingsCellsAreNeverCodeCells) {
  // A minimum of 5 rows per page and a grid header in row 6 look like code roles.
  sheet.SetUserValue(1, 2, 1, 2, 5);
  sheet.SetUserValue(2, 1, 2, 1, 6);
  sheet.SetCellText(2, 1, QStringLiteral("6"));
  mdlRpt::CalcRptQRCode(sheet, rs.get());
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(sheet.CellPicture(1, 2).isEmpty());
  // A drawn code cell loses its text, so the surviving "6" shows that this cell was passed over.
  EXPECT_EQ(sheet.CellText(2, 1), QStringLiteral("6"));
  EXPECT_FALSE(rs->Eof());
}
