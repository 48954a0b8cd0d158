// Import sources read into the preview: one small file per kind users bring (an .xlsx made by
// our writer, an .xls converted from it, CSV in UTF-8 with and without a byte-order mark and in
// GBK, an exchange .mdb), the damaged files that must end in a message, never a crash or a
// half-filled preview, cells in the forms other programs write them, and files the import
// cannot read refused with what the user can do about them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include "common/Gbk.h"
#include "exchange/mdlImpSource.h"
#include "platform/db/DataLink.h"
#include "platform/files/WorkbookReader.h"
#include "platform/files/WorkbookWriter.h"
#include "platform/files/clsExcel.h"
#include "platform/ui/FlexGrid.h"
#include "support/LimitedChild.h"
#include "support/OfficeConvert.h"
#include "support/XlsBytes.h"

namespace {

const QList<QVariantList> kImpSrcSheet = {
    {QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("出生日期"), QStringLiteral("工龄"), QStringLiteral("住址")},
    {QStringLiteral("YG001"), QStringLiteral("张三"), QDate(1990, 5, 17), 12.0, QStringLiteral("北京市海淀区, 3号楼")},
    {QStringLiteral("YG002"), QStringLiteral("O'Brien"), QDate(1985, 1, 2), 3.5, QStringLiteral("  上海  ")},
};

// The preview's texts: rows 0 to the last, columns 0 to the last.
QList<QStringList> ImpSrcGrid(FlexGrid& g) {
  QList<QStringList> out;
  for (int r = 0; r < g.Rows(); ++r) {
    QStringList row;
    for (int c = 0; c < g.Cols(); ++c) row << g.TextMatrix(r, c);
    out << row;
  }
  return out;
}

class ImportSourceTest : public ::testing::Test {
 protected:
  QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
  QString writeXlsx(const QString& name, const QList<QVariantList>& rows) {
    auto w = qxfiles::NewSheetWriter(qxfiles::SheetFileKind::Xlsx, QStringLiteral("员工"));
    const QString p = path(name);
    EXPECT_TRUE(w->Open(p));
    for (const QVariantList& r : rows) w->WriteRow(r);
    EXPECT_TRUE(w->Commit()) << w->LastError().toStdString();
    return p;
  }
  QString writeBytes(const QString& name, const QByteArray& bytes) {
    QFile f(path(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
  }
  // A workbook whose only sheet is the given sheet XML (rows inside <sheetData>), as other
  // programs write one: with the shared texts given (the <si> elements) and a date style
  // (index 1).
  QString writeRawXlsx(const QString& name, const QByteArray& sheetData, const QByteArray& sharedStrings = {}) {
    const QString p = path(name);
    QuaZip zip(p);
    EXPECT_TRUE(zip.open(QuaZip::mdCreate));
    const auto put = [&](const char* part, const QByteArray& bytes) {
      QuaZipFile f(&zip);
      EXPECT_TRUE(f.open(QIODevice::WriteOnly, QuaZipNewInfo(QString::fromLatin1(part))));
      f.write(bytes);
      f.close();
    };
    put("xl/workbook.xml",
        "<workbook xmlns:r=\"r\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    put("xl/_rels/workbook.xml.rels",
        "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>");
    put("xl/styles.xml", "<styleSheet><cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs></styleSheet>");
    if (!sharedStrings.isEmpty()) put("xl/sharedStrings.xml", "<sst>" + sharedStrings + "</sst>");
    put("xl/worksheets/sheet1.xml", "<worksheet><sheetData>" + sheetData + "</sheetData></worksheet>");
    zip.close();
    return p;
  }

  QTemporaryDir dir;
  FlexGrid grid;
};

// A compound file (the container of .xls files and of password-protected .xlsx files) holding
// the streams given, each 4,096 bytes of one letter.
QByteArray ImpSrcCompoundFile(const QStringList& streams) {
  QList<QPair<QString, QByteArray>> parts;
  for (int s = 0; s < streams.size(); ++s) parts << qMakePair(streams[s], QByteArray(4096, char('a' + s)));
  return xlsbytes::Compound(parts);
}

// Every kind gives the same preview: titles in rows 0 and 1, numbered rows, trimmed texts,
// dates as dates and whole numbers without ".0".
TEST_F(ImportSourceTest, EveryKindFillsTheSameLayout) {
  const QList<QStringList> expected = {
      {"", "编号", "姓名", "出生日期", "工龄", "住址"},
      {"", "编号", "姓名", "出生日期", "工龄", "住址"},
      {"1", "YG001", "张三", "1990-05-17", "12", "北京市海淀区, 3号楼"},
      {"2", "YG002", "O'Brien", "1985-01-02", "3.5", "上海"},
  };
  const QString csvText = QStringLiteral(
      "编号,姓名,出生日期,工龄,住址\r\nYG001,张三,1990-05-17,12,\"北京市海淀区, 3号楼\"\r\n\r\nYG002,O'Brien,1985-01-02,3.5,  上海  \r\n");
  // The exchange file: a data file of ours under an .mdb name.
  const QString mdb = path(QStringLiteral("交换.mdb"));
  {
    DataLink db;
    db.DBSource = mdb;
    QFile(mdb).open(QIODevice::WriteOnly);
    ASSERT_TRUE(db.Open()) << db.LastError().toStdString();
    ASSERT_TRUE(db.Execute(QStringLiteral("Create Table Staff (编号 VARCHAR(20), 姓名 VARCHAR(20), 出生日期 VARCHAR(20), "
                                          "工龄 DOUBLE, 住址 VARCHAR(50))")));
    ASSERT_TRUE(db.Execute(QStringLiteral("Insert Into Staff Values ('YG001', '张三', '1990-05-17', 12, "
                                          "'北京市海淀区, 3号楼'), ('YG002', 'O''Brien', '1985-01-02', 3.5, '  上海  ')")));
  }
  struct Case {
    const char* name;
    QString file;
    int kind;
    const char* second = "2";  // the second row's number: a CSV's empty line keeps its number
  };
  std::vector<Case> cases = {
      {"xlsx", writeXlsx(QStringLiteral("员工.xlsx"), kImpSrcSheet), mdlImp::kSourceExcel},
      {"csv utf-8 with bom", writeBytes(QStringLiteral("bom.csv"), "\xEF\xBB\xBF" + csvText.toUtf8()), mdlImp::kSourceCsv, "3"},
      {"csv utf-8", writeBytes(QStringLiteral("plain.csv"), csvText.toUtf8()), mdlImp::kSourceCsv, "3"},
      {"csv gbk", writeBytes(QStringLiteral("gbk.csv"), ToGbk(csvText)), mdlImp::kSourceCsv, "3"},
      {"exchange mdb", mdb, mdlImp::kSourceAccess},
  };
  if (office::Available()) {
    QString error;
    const QString xls = office::Convert(cases[0].file, dir.path(), QStringLiteral("xls"), &error);
    EXPECT_FALSE(xls.isEmpty()) << error.toStdString();
    if (!xls.isEmpty()) cases.push_back({"xls", xls, mdlImp::kSourceExcel});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QStringList sheets;
    QString error;
    ASSERT_TRUE(mdlImp::ListSheets(c.file, c.kind, &sheets, &error)) << error.toStdString();
    ASSERT_EQ(sheets.size(), 1);
    ASSERT_TRUE(mdlImp::FillPreview(&grid, c.file, c.kind, 0, &error)) << error.toStdString();
    QList<QStringList> want = expected;
    want[3][0] = QString::fromLatin1(c.second);
    EXPECT_EQ(ImpSrcGrid(grid), want);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.FixedCols(), 1);
  }
}

// A quoted CSV field may hold a line break; the row keeps its number in the file.
TEST_F(ImportSourceTest, CsvQuotedLineBreakStaysInItsField) {
  const QString f = writeBytes(QStringLiteral("a.csv"), "Code,Remark\n1,\"two\nlines\"\n2,x\n");
  QString error;
  ASSERT_TRUE(mdlImp::FillPreview(&grid, f, mdlImp::kSourceCsv, 0, &error));
  ASSERT_EQ(grid.Rows(), 4);
  EXPECT_EQ(grid.TextMatrix(2, 2), QStringLiteral("two\nlines"));
  EXPECT_EQ(grid.RowTexts(3), (QStringList{"2", "2", "x"}));
}

// Damaged and hostile files end in a message and an empty preview.
TEST_F(ImportSourceTest, DamagedFilesGiveAMessageAndAnEmptyPreview) {
  const QString good = writeXlsx(QStringLiteral("good.xlsx"), kImpSrcSheet);
  QFile in(good);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  const QByteArray bytes = in.readAll();
  // A zip whose sheet claims to inflate to 2 GB: the stated sizes are patched, the data is not.
  QByteArray bomb = bytes;
  for (const QByteArray& sig : {QByteArray("PK\x03\x04", 4), QByteArray("PK\x01\x02", 4)}) {
    for (qsizetype at = bomb.indexOf(sig); at >= 0; at = bomb.indexOf(sig, at + 4)) {
      const int sizeAt = int(at) + (sig[2] == 3 ? 22 : 24);
      bomb[sizeAt] = 0;
      bomb[sizeAt + 1] = 0;
      bomb[sizeAt + 2] = 0;
      bomb[sizeAt + 3] = char(0x80);
    }
  }
  struct Case {
    const char* name;
    QString file;
    int kind;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"truncated xlsx", writeBytes(QStringLiteral("cut.xlsx"), bytes.left(bytes.size() / 2)), mdlImp::kSourceExcel,
       "文件已损坏，不是完整的 Excel 文件（.xlsx），不能读取："},
      {"zip inflating past 1 GB", writeBytes(QStringLiteral("bomb.xlsx"), bomb), mdlImp::kSourceExcel, "解压后超过 1 GB"},
      {"csv with a stray quote", writeBytes(QStringLiteral("q.csv"), "Code,Name\n1,\"Zhang\n2,Li\n"), mdlImp::kSourceCsv,
       "CSV 文件第 2 行的引号没有结束"},
      {"row past the sheet's last", writeRawXlsx(QStringLiteral("far.xlsx"), "<row r=\"1\"><c t=\"inlineStr\"><is><t>A</t></is></c></row>"
                                                                         "<row r=\"1048577\"><c t=\"inlineStr\"><is><t>x</t></is></c></row>"),
       mdlImp::kSourceExcel, "超出工作表的范围"},
      {"not an access file", writeBytes(QStringLiteral("bad.mdb"), "hello"), mdlImp::kSourceAccess,
       "请使用MS ACCESS 97数据库格式"},
      {"empty sheet", writeBytes(QStringLiteral("empty.csv"), "\n\n"), mdlImp::kSourceCsv, "工作表是空的"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid.SetRows(5);
    grid.SetCols(4);
    QString error;
    EXPECT_FALSE(mdlImp::FillPreview(&grid, c.file, c.kind, 0, &error));
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.message))) << error.toStdString();
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.Cols(), 1);
    // Listing the sheets says the same.
    QStringList sheets;
    QString listed;
    if (!mdlImp::ListSheets(c.file, c.kind, &sheets, &listed)) {
      EXPECT_EQ(listed, error);
    }
  }
}

// The sheet's last row may be filled: a sparse sheet reaching row 1,048,576 reads in a moment.
// A source with more rows than one import takes is refused whole, with a message.
TEST_F(ImportSourceTest, RowLimits) {
  const QString far = writeRawXlsx(QStringLiteral("last.xlsx"),
                                   "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Code</t></is></c></row>"
                                   "<row r=\"1048576\"><c r=\"A1048576\"><v>7</v></c></row>");
  QString error;
  ASSERT_TRUE(mdlImp::FillPreview(&grid, far, mdlImp::kSourceExcel, 0, &error)) << error.toStdString();
  ASSERT_EQ(grid.Rows(), 3);
  EXPECT_EQ(grid.RowTexts(2), (QStringList{"1048575", "7"}));

  QList<QVariantList> rows = {{QStringLiteral("Code")}};
  for (int i = 1; i <= 11; ++i) rows << QVariantList{QStringLiteral("C%1").arg(i)};
  const QString many = writeXlsx(QStringLiteral("many.xlsx"), rows);
  EXPECT_TRUE(mdlImp::FillPreview(&grid, many, mdlImp::kSourceExcel, 0, &error, 11));
  EXPECT_FALSE(mdlImp::FillPreview(&grid, many, mdlImp::kSourceExcel, 0, &error, 10));
  EXPECT_EQ(error, QStringLiteral("数据超过 10 行，一次不能导入这么多行，请把文件分成几个较小的文件再导入！"));
  EXPECT_EQ(grid.Rows(), 2);
}

// The CSV choice offers text files too: a title line separated by tabs (a tab and no comma
// outside quotes) is refused with a message saying so, not shown as garbage columns, whatever
// commas the rows below hold. Tabs in a comma-separated file stay in their fields.
TEST_F(ImportSourceTest, TabSeparatedTextIsRefusedByItsTitleLine) {
  const struct {
    const char* name;
    QByteArray text;
    QStringList firstRow;  // empty: refused
  } cases[] = {
      {"tabs.txt", "编号\t姓名\nYG001\t张三\n", {}},
      {"comma-in-a-field.txt", "编号\t姓名\t地址\nYG001\t张三\t北京,朝阳\n", {}},
      {"quoted-comma-title.txt", "\r\n编号\t\"地址,城市\"\r\nYG001\t北京\r\n", {}},
      {"doubled-quote-title.txt", "\"编号\"\",号\"\t姓名\nYG001\t张三\n", {}},
      {"tab-in-a-row.csv", "编号,备注\nYG001,a\tb\n", {"1", "YG001", "a\tb"}},
      {"tab-in-a-quoted-title.csv", "\"编号\tA\",备注\nYG001,x\n", {"1", "YG001", "x"}},
      {"one-column.csv", "备注\na\tb\n", {"1", "a\tb"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QString error;
    const QString p = writeBytes(QString::fromUtf8(c.name), c.text);
    const bool read = mdlImp::FillPreview(&grid, p, mdlImp::kSourceCsv, 0, &error);
    if (c.firstRow.isEmpty()) {
      EXPECT_FALSE(read);
      EXPECT_EQ(error, QStringLiteral("文件不是逗号分隔的 CSV 文件（各列以制表符分隔），请另存为“CSV（逗号分隔）”格式后再导入：") + p);
      EXPECT_EQ(grid.Rows(), 2);
    } else {
      ASSERT_TRUE(read) << error.toStdString();
      EXPECT_EQ(grid.RowTexts(2), c.firstRow);
    }
  }
}

#if !defined(__SANITIZE_ADDRESS__)
// One 32,000-letter shared text between spaces in 5 cells of 20,000 rows: the preview trims it
// once and shares the result, within 1 GB (trimmed per cell, 6.4 GB).
TEST_F(ImportSourceTest, ALongSharedTextFillsThePreviewOnce) {
  QByteArray rows = "<row r=\"1\"><c t=\"inlineStr\"><is><t>Code</t></is></c></row>";
  for (int r = 2; r <= 20001; ++r) {
    rows += "<row r=\"" + QByteArray::number(r) + "\">";
    for (int c = 0; c < 5; ++c) rows += "<c t=\"s\"><v>0</v></c>";
    rows += "</row>";
  }
  const QString p = writeRawXlsx(QStringLiteral("long.xlsx"), rows);
  {
    QuaZip zip(p);
    ASSERT_TRUE(zip.open(QuaZip::mdAdd));
    QuaZipFile f(&zip);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly, QuaZipNewInfo(QStringLiteral("xl/sharedStrings.xml"))));
    f.write("<sst><si><t xml:space=\"preserve\"> " + QByteArray(32000, 'X') + " </t></si></sst>");
  }
  EXPECT_TRUE(RunInLimitedChild(qint64(1) << 30, [&] {
    QString error;
    return mdlImp::FillPreview(&grid, p, mdlImp::kSourceExcel, 0, &error) && grid.Rows() == 20002 &&
           grid.TextMatrix(20001, 5) == QString(32000, u'X');
  }));
}

// 16,384 rows, each with a cell in column A and one in a column of its own (a file of about
// 180 KB): padded to its last cell each row is mostly gaps, 134 million positions. The preview
// refuses it with a message within 1.2 GB.
TEST_F(ImportSourceTest, AScatteredSheetIsRefusedWithinTheMemoryOfAPreview) {
  QByteArray rows;
  for (int r = 1; r <= 16384; ++r) {
    const QByteArray n = QByteArray::number(r);
    rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>1</v></c><c r=\"" + qxfiles::ColumnLetters(r).toLatin1() + n +
            "\"><v>2</v></c></row>";
  }
  const QString p = writeRawXlsx(QStringLiteral("scattered.xlsx"), rows);
  EXPECT_TRUE(RunInLimitedChild(qint64(1200) << 20, [&] {
    QString error;
    return !mdlImp::FillPreview(&grid, p, mdlImp::kSourceExcel, 0, &error) &&
           error.startsWith(QStringLiteral("工作表的单元格过于分散：")) && grid.Rows() == 2;
  }));
}
#endif

// Cells as other writers leave them: each case is the second row of a sheet titled "T", "U",
// with "x" beside it. The empty shared-text cell took the workbook's first text; escapes stayed
// in the text; serials 1 to 60 came a day early.
TEST_F(ImportSourceTest, XlsxCellsReadAsTheirWritersMeantThem) {
  const QByteArray strings =
      "<si><t>first</t></si>"
      "<si><t xml:space=\"preserve\">line1_x000D_\nline2</t></si>"
      "<si><t>_x005F_x000D_</t></si>"
      "<si><r><t>rich_x0009_</t></r><r><t>text</t></r></si>";
  struct Case {
    const char* name;
    QByteArray cell;  // the <c> of A2
    QVariant value;
    QString shown;
  } cases[] = {
      {"empty shared text", "<c r=\"A2\" t=\"s\"><v/></c>", QVariant(), ""},
      {"shared text with a line break", "<c r=\"A2\" t=\"s\"><v>1</v></c>", QStringLiteral("line1\r\nline2"),
       "line1\r\nline2"},
      {"escaped escape", "<c r=\"A2\" t=\"s\"><v>2</v></c>", QStringLiteral("_x000D_"), "_x000D_"},
      {"escape in a rich text", "<c r=\"A2\" t=\"s\"><v>3</v></c>", QStringLiteral("rich\ttext"), "rich\ttext"},
      {"control character, inline", "<c r=\"A2\" t=\"inlineStr\"><is><t>a_x0001_b</t></is></c>",
       QStringLiteral("a\x01" "b"), "a\x01" "b"},
      {"character past U+FFFF, formula text", "<c r=\"A2\" t=\"str\"><f>B2</f><v>_xD83D__xDE00_ok</v></c>",
       QStringLiteral("\U0001F600ok"), "\U0001F600ok"},
      {"no escape", "<c r=\"A2\" t=\"inlineStr\"><is><t>_x00G1_ _x41_ _x0041</t></is></c>",
       QStringLiteral("_x00G1_ _x41_ _x0041"), "_x00G1_ _x41_ _x0041"},
      {"serial 1", "<c r=\"A2\" s=\"1\"><v>1</v></c>", QDate(1900, 1, 1), "1900-01-01"},
      {"serial 1 and a half", "<c r=\"A2\" s=\"1\"><v>1.5</v></c>", QDateTime(QDate(1900, 1, 1), QTime(12, 0)),
       "1900-01-01 12:00:00"},
      {"serial 59", "<c r=\"A2\" s=\"1\"><v>59</v></c>", QDate(1900, 2, 28), "1900-02-28"},
      {"serial 60, a 1900-02-29 that never was", "<c r=\"A2\" s=\"1\"><v>60</v></c>", QDate(1900, 2, 28), "1900-02-28"},
      {"serial 61", "<c r=\"A2\" s=\"1\"><v>61</v></c>", QDate(1900, 3, 1), "1900-03-01"},
      {"serial 0, a time alone", "<c r=\"A2\" s=\"1\"><v>0.25</v></c>", QDateTime(QDate(1899, 12, 30), QTime(6, 0)),
       "1899-12-30 06:00:00"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString book = writeRawXlsx(QStringLiteral("b%1.xlsx").arg(++n),
                                      "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>T</t></is></c>"
                                      "<c r=\"B1\" t=\"inlineStr\"><is><t>U</t></is></c></row><row r=\"2\">" +
                                          c.cell + "<c r=\"B2\" t=\"inlineStr\"><is><t>x</t></is></c></row>",
                                      strings);
    qxfiles::WorkbookData data;
    QString error;
    ASSERT_TRUE(qxfiles::ReadXlsx(book, &data, &error)) << error.toStdString();
    EXPECT_EQ(data.sheets[0].Cell(1, 0), c.value);
    ASSERT_TRUE(mdlImp::FillPreview(&grid, book, mdlImp::kSourceExcel, 0, &error)) << error.toStdString();
    ASSERT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.RowTexts(2), (QStringList{"1", c.shown, "x"}));
  }
}

// Texts a spreadsheet cannot hold as they are and the dates around Excel's 1900-02-29, through
// each of our writers and back: the typed values of the .xlsx reader and the preview's texts.
TEST_F(ImportSourceTest, AwkwardTextsAndEarlyDatesComeBackFromOurOwnFiles) {
  const QVariantList values = {QStringLiteral("line1\r\nline2"), QStringLiteral("a\nb"), QStringLiteral("bell\x07 and \x01"),
                               QStringLiteral("_x0041_"), QStringLiteral("_x005F_x0041_"), QStringLiteral("a_x000D_b_"),
                               QDate(1900, 1, 1), QDate(1900, 2, 28), QDate(1900, 3, 1),
                               QDateTime(QDate(1900, 1, 1), QTime(6, 30)), QDate(2024, 2, 29)};
  QVariantList titles;
  for (int i = 0; i < values.size(); ++i) titles << QStringLiteral("C%1").arg(i);
  QStringList shown = {QStringLiteral("1")};
  for (const QVariant& v : values) shown << qxfiles::CellText(v);

  const auto write = [&](qxfiles::SheetFileKind kind, const QString& name) {
    auto w = qxfiles::NewSheetWriter(kind, QStringLiteral("S"));
    const QString p = path(name);
    EXPECT_TRUE(w->Open(p));
    w->WriteRow(titles);
    w->WriteRow(values);
    EXPECT_TRUE(w->Commit()) << w->LastError().toStdString();
    return p;
  };
  // The workbook object writes dates as serials of its own.
  const QString byObject = path(QStringLiteral("object.xlsx"));
  {
    clsExcel x;
    ASSERT_TRUE(x.NewExcelBook(byObject));
    for (int c = 0; c < values.size(); ++c) {
      x.SetCell(1, QStringLiteral("1"), c + 1, titles[c]);
      x.SetCell(1, QStringLiteral("2"), c + 1, values[c]);
    }
    ASSERT_TRUE(x.CloseExcel(true));
  }
  const struct {
    const char* name;
    QString file;
    int kind;
  } cases[] = {
      {"xlsx", write(qxfiles::SheetFileKind::Xlsx, QStringLiteral("ours.xlsx")), mdlImp::kSourceExcel},
      {"workbook object", byObject, mdlImp::kSourceExcel},
      {"csv", write(qxfiles::SheetFileKind::Csv, QStringLiteral("ours.csv")), mdlImp::kSourceCsv},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QString error;
    if (c.kind == mdlImp::kSourceExcel) {
      qxfiles::WorkbookData data;
      ASSERT_TRUE(qxfiles::ReadXlsx(c.file, &data, &error)) << error.toStdString();
      ASSERT_EQ(data.sheets[0].rows.size(), 2);
      EXPECT_EQ(data.sheets[0].rows[1], values);
    }
    ASSERT_TRUE(mdlImp::FillPreview(&grid, c.file, c.kind, 0, &error)) << error.toStdString();
    ASSERT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.RowTexts(2), shown);
  }
}

// A row of blank-looking cells above the table (a space in A1) is no title row: the titles are
// the row below, and the rows are numbered from there.
TEST_F(ImportSourceTest, BlankLookingRowsAboveTheTitlesAreSkipped) {
  auto w = qxfiles::NewSheetWriter(qxfiles::SheetFileKind::Xlsx, QStringLiteral("S"));
  const QString book = path(QStringLiteral("space.xlsx"));
  ASSERT_TRUE(w->Open(book));
  w->WriteRow({QStringLiteral(" "), QString(), QStringLiteral("\t")});
  w->WriteRow({QStringLiteral("编号"), QStringLiteral("姓名")});
  w->WriteRow({QStringLiteral("YG001"), QStringLiteral("张三")});
  ASSERT_TRUE(w->Commit());
  const struct {
    const char* name;
    QString file;
    int kind;
  } cases[] = {
      {"xlsx", book, mdlImp::kSourceExcel},
      {"csv", writeBytes(QStringLiteral("space.csv"), " ,  \r\n编号,姓名\r\nYG001,张三\r\n"), mdlImp::kSourceCsv},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QString error;
    ASSERT_TRUE(mdlImp::FillPreview(&grid, c.file, c.kind, 0, &error)) << error.toStdString();
    EXPECT_EQ(ImpSrcGrid(grid), (QList<QStringList>{{"", "编号", "姓名"}, {"", "编号", "姓名"}, {"1", "YG001", "张三"}}));
  }
}

// Files the import cannot read are refused with what the user can do about them, when the
// sheets are listed and when one is read: a workbook with a password (it said "not a valid
// .xls"), a .tsv file (it said "not a valid Excel file"), a tab-separated title line that holds
// a comma (it was read as comma-separated columns), a Latin-1 file (a few lines named, the others
// read wrong without a word).
TEST_F(ImportSourceTest, FilesThatCannotBeReadSayWhatToDo) {
  const QString tabAdvice = QStringLiteral("文件不是逗号分隔的 CSV 文件（各列以制表符分隔），请另存为“CSV（逗号分隔）”格式后再导入：");
  const struct {
    const char* name;
    QString file;
    int kind;
    QString message;  // the path follows it
  } cases[] = {
      {"xlsx with a password",
       writeBytes(QStringLiteral("locked.xlsx"),
                  ImpSrcCompoundFile({QStringLiteral("EncryptionInfo"), QStringLiteral("EncryptedPackage")})),
       mdlImp::kSourceExcel, QStringLiteral("文件设有打开密码，不能读取，请在 Excel 中用密码打开、取消密码并保存后再导入：")},
      {"tsv", writeBytes(QStringLiteral("staff.tsv"), "编号\t姓名\nYG001\t张三\n"), mdlImp::kSourceCsv, tabAdvice},
      {"comma in a tab-separated title", writeBytes(QStringLiteral("staff.txt"), "编号\t姓名\t地址,城市\nYG001\t张三\t北京,朝阳\n"),
       mdlImp::kSourceCsv, tabAdvice},
      {"latin-1", writeBytes(QStringLiteral("latin.csv"), "Name,Ort\nTr\xE4gerorganisationen,J\xFClich\nCaf\xE9,K\xF6ln\n"),
       mdlImp::kSourceCsv,
       QStringLiteral("文件不是 UTF-8 或 GBK 编码，可能是其他编码（如西文 Latin-1）保存的：第 3 行有无法识别的字节，"
                      "其他行的文字也可能不对。请把文件另存为 UTF-8 编码后再导入：")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QStringList sheets;
    QString listed, error;
    EXPECT_FALSE(mdlImp::ListSheets(c.file, c.kind, &sheets, &listed));
    EXPECT_EQ(listed, c.message + c.file);
    EXPECT_FALSE(mdlImp::FillPreview(&grid, c.file, c.kind, 0, &error));
    EXPECT_EQ(error, c.message + c.file);
    EXPECT_EQ(grid.Rows(), 2);
  }
  // A compound file without an encrypted workbook goes on to the .xls reader.
  QString error;
  const QString other = writeBytes(QStringLiteral("other.xls"), ImpSrcCompoundFile({QStringLiteral("Workbook")}));
  EXPECT_FALSE(mdlImp::FillPreview(&grid, other, mdlImp::kSourceExcel, 0, &error));
  EXPECT_FALSE(error.contains(QStringLiteral("密码"))) << error.toStdString();
}

}  // namespace
