// What the readers make of text files in several encodings, of our own CSV export, of crafted
// workbooks (the 1904 date system, references past the last column) and of workbooks built to
// exhaust memory, read in a child process under an address-space limit.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <functional>

#include "common/Gbk.h"
#include "platform/files/WorkbookReader.h"
#include "platform/files/WorkbookWriter.h"
#include "support/LimitedChild.h"
#include "support/OfficeConvert.h"

using namespace qxfiles;

namespace {

// Every row of a file as the import reads it, with the reader's notice.
struct WtlRead {
  bool ok = false;
  QList<QStringList> rows;
  QString error, notice;
};

WtlRead WtlReadRows(const QString& path) {
  WtlRead r;
  QStringList names;
  r.ok = ReadSheetRows(
      path, 0, &names,
      [&](int, QStringList&& cells) {
        r.rows << cells;
        return true;
      },
      &r.error, &r.notice);
  return r;
}

QString WtlWriteBytes(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  return path;
}

QByteArray WtlUtf16(const QString& text, bool littleEndian) {
  QByteArray out = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
  for (const QChar ch : text) {
    const char lo = char(ch.unicode() & 0xFF), hi = char(ch.unicode() >> 8);
    out.append(littleEndian ? lo : hi);
    out.append(littleEndian ? hi : lo);
  }
  return out;
}

// A workbook of the parts given (name, content), stored with deflate; with stringsMb, a part
// of that many megabytes of short shared texts ("ab" each) is added, written piece by piece.
void WtlZip(const QString& path, const QList<QPair<QString, QByteArray>>& parts, int stringsMb = 0) {
  QuaZip zip(path);
  ASSERT_TRUE(zip.open(QuaZip::mdCreate));
  for (const auto& [name, bytes] : parts) {
    QuaZipFile f(&zip);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly, QuaZipNewInfo(name), nullptr, 0, Z_DEFLATED, 1));
    f.write(bytes);
    f.close();
  }
  if (stringsMb > 0) {
    QuaZipFile f(&zip);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly, QuaZipNewInfo(QStringLiteral("xl/sharedStrings.xml")), nullptr, 0,
                       Z_DEFLATED, 1));
    f.write("<sst>");
    QByteArray chunk;
    while (chunk.size() < (1 << 20)) chunk += "<si><t>ab</t></si>";
    for (qint64 written = 0; written < qint64(stringsMb) << 20; written += chunk.size()) f.write(chunk);
    f.write("</sst>");
    f.close();
  }
  zip.close();
}

// The parts of a one-sheet workbook around the sheet's XML (its <sheetData> content), with a
// date style (index 1) and stringsMb megabytes of shared texts.
void WtlBook(const QString& path, const QByteArray& sheetData, const QByteArray& workbookPr = {},
             int stringsMb = 0) {
  QList<QPair<QString, QByteArray>> parts = {
      {"xl/workbook.xml",
       "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
       "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">" +
           workbookPr + "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
      {"xl/styles.xml",
       "<styleSheet><cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs></styleSheet>"},
      {"xl/worksheets/sheet1.xml", "<worksheet><sheetData>" + sheetData + "</sheetData></worksheet>"},
  };
  WtlZip(path, parts, stringsMb);
}

}  // namespace

TEST(WorkbookText, EncodingsAreDecidedByTheMarkThenLineByLineAndNoByteIsDropped) {
  QTemporaryDir dir;
  const QString utf8Rows = QStringLiteral("编码,姓名\n");
  struct Case {
    const char* name;
    QByteArray bytes;
    QList<QStringList> rows;
    QString noticeHas;  // "" for no notice
  } cases[] = {
      // One GBK line in a UTF-8 file: the UTF-8 lines stay as they are, the line is read as
      // GBK and named.
      {"mixed.csv", (utf8Rows + QStringLiteral("A1,张三\n")).toUtf8() + ToGbk(QStringLiteral("A2,李四\n")) +
                        QStringLiteral("A3,王五\n").toUtf8(),
       {{"编码", "姓名"}, {"A1", "张三"}, {"A2", "李四"}, {"A3", "王五"}},
       QStringLiteral("第 3 行按 GBK")},
      {"utf16le.csv", WtlUtf16(utf8Rows + QStringLiteral("A1,张三\r\n"), true), {{"编码", "姓名"}, {"A1", "张三"}}, {}},
      {"utf16be.csv", WtlUtf16(utf8Rows + QStringLiteral("A1,张三\r\n"), false), {{"编码", "姓名"}, {"A1", "张三"}}, {}},
      // A run of bytes no encoding reads in a file without UTF-8 text: the file is in an
      // encoding of its own, and every line may be wrong; it is refused with what to do.
      {"junk.csv", QByteArray(3000, '\xFF') + "\n" + ToGbk(QStringLiteral("A1,张三\nA2,李四\n")), {},
       QStringLiteral("第 1 行有无法识别的字节，其他行的文字也可能不对。请把文件另存为 UTF-8 编码后再导入")},
      {"junk-utf8.csv", (utf8Rows + QStringLiteral("A1,张三\n")).toUtf8() + "A2,\xFF\xFE\x80\n",
       {{"编码", "姓名"}, {"A1", "张三"}, {"A2", QString(3, QChar::ReplacementCharacter)}},
       QStringLiteral("第 3 行有无法识别的字节")},
      // Traditional Chinese (Big5): GB18030 reads its pairs as other characters, and those of
      // its punctuation and common characters ("一，二") as private-use ones; refused the same.
      {"big5.csv", QByteArray("\xB4\xBA\xC2\x49\xBD\x73\xB8\xB9,id\n\xA4\x40\xA1\x41\xA4\x47,2\n"), {},
       QStringLiteral("文件不是 UTF-8 或 GBK 编码，可能是其他编码（如西文 Latin-1）保存的：第 2 行有无法识别的字节")},
      {"big5-line.csv", utf8Rows.toUtf8() + "\xA4\x40\xA1\x41\xA4\x47,2\n",
       {{"编码", "姓名"}, {QStringLiteral("\uFFFD@\uFFFDA\uFFFDG"), "2"}}, QStringLiteral("第 2 行有无法识别的字节")},
      // A file with no UTF-8 text is the Chinese code page, without a word: however short, with
      // a rare character in a name, with the euro sign of code page 936.
      {"gbk.csv", ToGbk(utf8Rows + QStringLiteral("A1,张三\n")), {{"编码", "姓名"}, {"A1", "张三"}}, {}},
      {"gbk-short.csv", ToGbk(QStringLiteral("姓名\n张三\n")), {{"姓名"}, {"张三"}}, {}},
      {"gbk-rows.csv", ToGbk(QStringLiteral("A1,张三\nA2,李四\n")), {{"A1", "张三"}, {"A2", "李四"}}, {}},
      {"gbk-rare.csv", ToGbk(QStringLiteral("编号,姓名\n1,朱镕基\n")), {{"编号", "姓名"}, {"1", "朱镕基"}}, {}},
      {"gbk-euro.csv", ToGbk(QStringLiteral("名称,金额\n欧元")) + "\x80,12\n",
       {{"名称", "金额"}, {QStringLiteral("欧元\u20ac"), "12"}}, {}},
      // Other countries' code pages that GBK reads whole, as other characters: refused, named
      // by the reading that is the likelier text.
      {"big5-short.csv", QByteArray("\xB4\xBA\xC2\x49\xBD\x73\xB8\xB9\n\xB3\xAF\xB0\xB6\n"), {},
       QStringLiteral("文件不是 UTF-8 或 GBK 编码，可能是其他编码（如繁体中文 Big5）保存的，文字无法正确读取。"
                      "请把文件另存为 UTF-8 编码后再导入")},
      {"shift-jis.csv", QByteArray("\x8E\x81\x96\xBC,\x95\x94\x8F\x90\n\x8E\x52\x93\x63\x91\xBE\x98\x59,"
                                   "\x89\x63\x8B\xC6\x95\x94\n"),
       {}, QStringLiteral("可能是其他编码（如日文 Shift-JIS）保存的")},
      {"euc-kr.csv", QByteArray("\xC0\xCC\xB8\xA7,\xBA\xCE\xBC\xAD\n\xB1\xE8\xC3\xB6\xBC\xF6,"
                                "\xBF\xB5\xBE\xF7\xBA\xCE\n"),
       {}, QStringLiteral("可能是其他编码（如韩文 EUC-KR）保存的")},
      {"latin1.csv", QByteArray("name,city\nM\xFCller,K\xF6ln\n"), {}, QStringLiteral("请把文件另存为 UTF-8 编码后再导入")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WtlRead r = WtlReadRows(WtlWriteBytes(dir, QString::fromLatin1(c.name), c.bytes));
    if (c.rows.isEmpty()) {
      EXPECT_FALSE(r.ok);
      EXPECT_TRUE(r.error.contains(c.noticeHas)) << r.error.toStdString();
      continue;
    }
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.rows, c.rows);
    if (c.noticeHas.isEmpty()) EXPECT_EQ(r.notice, QString());
    else EXPECT_TRUE(r.notice.contains(c.noticeHas)) << r.notice.toStdString();
  }
}

TEST(WorkbookText, OurCsvExportReadsBackExactly) {
  QTemporaryDir dir;
  const QStringList texts = {QStringLiteral("+86 138 0000 0000"), QStringLiteral("-3"), QStringLiteral("=1+2"),
                             QStringLiteral("@home"), QStringLiteral("'quoted"), QStringLiteral("''"),
                             QStringLiteral("0001"), QStringLiteral("110101199001051234"), QStringLiteral("0"),
                             QStringLiteral("123"), QStringLiteral("=\"0001\""), QStringLiteral("a,\"b\""),
                             QStringLiteral("00123.50"), QStringLiteral("1e3"), QStringLiteral("1/2"),
                             QStringLiteral(" 12"), QStringLiteral("1,234.5"), QStringLiteral("(12)"),
                             QStringLiteral("\u00A512%"), QStringLiteral("2024-03-05"), QStringLiteral("10:10 PM"),
                             QStringLiteral("=\"1e3\""), QStringLiteral("=\"abc\"")};
  const QString path = dir.filePath(QStringLiteral("round.csv"));
  auto w = NewSheetWriter(SheetFileKind::Csv);
  ASSERT_TRUE(w->Open(path));
  for (const QString& t : texts) w->WriteRow({t});
  ASSERT_TRUE(w->Commit()) << w->LastError().toStdString();
  const WtlRead r = WtlReadRows(path);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  QStringList back;
  for (const QStringList& row : r.rows) back << row.value(0);
  EXPECT_EQ(back, texts);
}

// Texts a spreadsheet would turn into numbers or dates come back as written when LibreOffice
// opens the CSV (with its default options, as a user's spreadsheet opens it); numbers stay
// numbers.
TEST(WorkbookText, NumberLikeTextsOfACsvExportStayAsWrittenInLibreOffice) {
  QX_REQUIRE_OFFICE();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("ids.csv"));
  auto w = NewSheetWriter(SheetFileKind::Csv);
  ASSERT_TRUE(w->Open(path));
  const QVariantList texts = {QStringLiteral("110101199001051234"), QStringLiteral("0001"), QStringLiteral("+86 138"),
                              QStringLiteral("00123.50"), QStringLiteral("1e3"), QStringLiteral("-5"),
                              QStringLiteral("1/2"), QStringLiteral("2024-03-05"), QStringLiteral("12%"),
                              QStringLiteral(" 12")};
  QVariantList titles;
  for (int i = 0; i < texts.size(); ++i) titles << QStringLiteral("列%1").arg(i);
  w->WriteRow(titles);
  w->WriteRow(texts);
  w->WriteRow({-5.0, 1000.0, 123.5, 7});
  ASSERT_TRUE(w->Commit());
  // Saved again as CSV: what its cells show; LibreOffice quotes the texts, not the numbers.
  const QString outDir = dir.filePath(QStringLiteral("out"));
  QDir().mkpath(outDir);
  QString error;
  const QString seen = office::Convert(path, outDir, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"), &error);
  ASSERT_FALSE(seen.isEmpty()) << error.toStdString();
  QFile f(seen);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  const QList<QStringList> rows = ParseCsvText(DecodeTextBytes(bytes));
  ASSERT_GE(rows.size(), 3);
  QStringList expected;
  for (const QVariant& t : texts) expected << t.toString();
  expected[2] = QStringLiteral("'+86 138");  // a text that would run as a formula keeps its guard
  EXPECT_EQ(rows[1], expected);
  EXPECT_TRUE(bytes.split('\n').value(2).startsWith("-5,1000,123.5,7")) << bytes.constData();
}

TEST(WorkbookLimits, DatesFollowTheWorkbooksDateSystem) {
  QTemporaryDir dir;
  const QByteArray cells = "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>0</v></c><c r=\"B1\" s=\"1\"><v>37200</v></c></row>";
  struct Case {
    const char* name;
    QByteArray workbookPr;
    QStringList texts;
  } cases[] = {
      {"1900.xlsx", {}, {"1899-12-30", "2001-11-05"}},
      {"1904.xlsx", "<workbookPr date1904=\"1\"/>", {"1904-01-01", "2005-11-06"}},
      {"1904-true.xlsx", "<workbookPr date1904=\"true\"/>", {"1904-01-01", "2005-11-06"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    WtlBook(path, cells, c.workbookPr);
    WorkbookData book;
    QString error;
    ASSERT_TRUE(ReadWorkbook(path, &book, &error)) << error.toStdString();
    EXPECT_EQ(SheetTexts(book.sheets[0]).value(0), c.texts);
    const WtlRead r = WtlReadRows(path);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.rows.value(0), c.texts);
  }
}

TEST(WorkbookLimits, CellsNoSheetCanHoldAreRefusedNotMoved) {
  QTemporaryDir dir;
  // A reference of 12 letters is no column: before, its number overflowed and the cell landed
  // in some other column. Serials that are no date stay numbers.
  const QString path = dir.filePath(QStringLiteral("far.xlsx"));
  WtlBook(path, "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"AAAAAAAAAAAA1\"><v>2</v></c></row>");
  WorkbookData book;
  QString error;
  EXPECT_FALSE(ReadWorkbook(path, &book, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("超出工作表的范围"))) << error.toStdString();
  EXPECT_FALSE(WtlReadRows(path).ok);

  const QString odd = dir.filePath(QStringLiteral("odd.xlsx"));
  WtlBook(odd, "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>1e300</v></c><c r=\"B1\" s=\"1\"><v>-5</v></c></row>");
  ASSERT_TRUE(ReadWorkbook(odd, &book, &error)) << error.toStdString();
  EXPECT_EQ(SheetTexts(book.sheets[0]).value(0), (QStringList{"1e+300", "-5"}));
}

#if !defined(__SANITIZE_ADDRESS__)
// An address-space limit means nothing under AddressSanitizer, which reserves terabytes.
namespace {

// The import keeps every row it is given (as its preview does), the whole-book reader
// everything: in a child that may grow by 1 GB, the file is read, its last row as the sheet
// has it, or refused with a message naming why.
bool WtlReadOrRefused(const QString& path, int rows, const QStringList& last, const QString& refusal) {
  return RunInLimitedChild(qint64(1) << 30, [&] {
    const WtlRead r = WtlReadRows(path);
    const bool imported = r.ok ? refusal.isEmpty() && r.rows.size() == rows && r.rows.value(rows - 1) == last
                               : !refusal.isEmpty() && r.error.contains(refusal);
    WorkbookData book;
    QString error;
    const bool whole = ReadWorkbook(path, &book, &error) || !error.isEmpty();
    return imported && whole;
  });
}

// 1,000 rows, each a shared text.
QByteArray WtlTextRows() {
  QByteArray rows;
  for (int r = 1; r <= 1000; ++r)
    rows += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r) + "\" t=\"s\"><v>" +
            QByteArray::number(r) + "</v></c></row>";
  return rows;
}

}  // namespace

TEST(WorkbookLimits, ManyShortSharedTextsAreReadWithinOneGigabyte) {
  // 150 MB of short texts in a file of well under a megabyte.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("texts.xlsx"));
  WtlBook(path, WtlTextRows(), {}, 150);
  EXPECT_TRUE(WtlReadOrRefused(path, 1000, {"ab"}, {}));
}

TEST(WorkbookLimits, SharedTextsPastTheCapAreRefusedWithAMessage) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("more-texts.xlsx"));
  WtlBook(path, WtlTextRows(), {}, 950);
  EXPECT_TRUE(WtlReadOrRefused(path, 1000, {}, QStringLiteral("文件太大")));
}

TEST(WorkbookLimits, CellsOutInColumnXfdCostWhatTheyHold) {
  // 5,000 rows with a cell in column A and one in column XFD: the far column comes next to the
  // first, the empty columns between are left out.
  QTemporaryDir dir;
  QByteArray wide;
  for (int r = 1; r <= 5000; ++r)
    wide += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r) + "\"><v>" +
            QByteArray::number(r) + "</v></c><c r=\"XFD" + QByteArray::number(r) + "\"><v>9</v></c></row>";
  const QString path = dir.filePath(QStringLiteral("xfd.xlsx"));
  WtlBook(path, wide);
  EXPECT_TRUE(WtlReadOrRefused(path, 5000, {"5000", "9"}, {}));
}

// Rows are handed on while the sheet is read, before it is known whether its empty columns
// are left out: every row comes out as if that had been known from the start, whether the far
// or gapped row comes first, in the middle or last.
TEST(WorkbookLimits, RowsKeepTheirPlacesWhereverAGapOrAFarCellComes) {
  QTemporaryDir dir;
  // Each row a list of (cell reference, value).
  using Row = QList<QPair<QByteArray, QByteArray>>;
  struct Case {
    const char* name;
    QList<Row> rows;
    QList<QStringList> seen;
  } cases[] = {
      {"far-in-the-middle",
       {{{"A", "1"}, {"B", "2"}}, {{"A", "3"}, {"B", "4"}}, {{"A", "5"}, {"XFD", "6"}}, {{"A", "7"}, {"B", "8"}}},
       {{"1", "2"}, {"3", "4"}, {"5", "", "6"}, {"7", "8"}}},
      {"far-last", {{{"A", "1"}, {"B", "2"}}, {{"A", "3"}, {"XFD", "4"}}}, {{"1", "2"}, {"3", "", "4"}}},
      {"gap-then-far", {{{"A", "1"}, {"C", "2"}}, {{"A", "3"}, {"XFD", "4"}}}, {{"1", "2"}, {"3", "", "4"}}},
      {"column-empty-throughout", {{{"A", "1"}, {"C", "2"}}, {{"A", "3"}, {"C", "4"}}}, {{"1", "", "2"}, {"3", "", "4"}}},
      {"gap-filled-later", {{{"A", "1"}, {"C", "2"}}, {{"B", "3"}}}, {{"1", "", "2"}, {"", "3"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QByteArray xml;
    for (int r = 0; r < c.rows.size(); ++r) {
      const QByteArray n = QByteArray::number(r + 1);
      xml += "<row r=\"" + n + "\">";
      for (const auto& [col, value] : c.rows[r]) xml += "<c r=\"" + col + n + "\"><v>" + value + "</v></c>";
      xml += "</row>";
    }
    const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".xlsx"));
    WtlBook(path, xml);
    QList<int> numbers;
    QList<QStringList> rows;
    QString error;
    ASSERT_TRUE(ReadSheetRows(
        path, 0, nullptr,
        [&](int row, QStringList&& cells) {
          numbers << row;
          rows << cells;
          return true;
        },
        &error))
        << error.toStdString();
    EXPECT_EQ(rows, c.seen);
    QList<int> expected;
    for (int r = 0; r < c.seen.size(); ++r) expected << r;
    EXPECT_EQ(numbers, expected);
  }
}

TEST(WorkbookLimits, OneLongTextReferencedByManyCellsIsHeldOnce) {
  // A 32,000-letter shared text in 5 cells of each of 20,000 rows (a file of about 300 KB):
  // copied per cell it would take 6.4 GB.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("one-text.xlsx"));
  QByteArray rows;
  for (int r = 1; r <= 20000; ++r) {
    rows += "<row r=\"" + QByteArray::number(r) + "\">";
    for (int c = 0; c < 5; ++c) rows += "<c t=\"s\"><v>0</v></c>";
    rows += "</row>";
  }
  WtlBook(path, rows);
  {
    QuaZip zip(path);
    ASSERT_TRUE(zip.open(QuaZip::mdAdd));
    QuaZipFile f(&zip);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly, QuaZipNewInfo(QStringLiteral("xl/sharedStrings.xml")), nullptr, 0,
                       Z_DEFLATED, 1));
    f.write("<sst><si><t>" + QByteArray(32000, 'X') + "</t></si></sst>");
  }
  const QString text(32000, u'X');
  EXPECT_TRUE(WtlReadOrRefused(path, 20000, {text, text, text, text, text}, {}));
}

TEST(WorkbookLimits, ASheetOfScatteredCellsIsRefusedNotPadded) {
  // 16,384 rows, each with a cell in column A and one in a column of its own (about 180 KB):
  // every column is in use, and padded to its last cell each row would be mostly gaps, 134
  // million of them.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("scattered.xlsx"));
  QByteArray rows;
  for (int r = 1; r <= 16384; ++r) {
    const QByteArray n = QByteArray::number(r);
    rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>1</v></c><c r=\"" + ColumnLetters(r).toLatin1() + n +
            "\"><v>2</v></c></row>";
  }
  WtlBook(path, rows);
  // The row reader refuses it by name before handing on more positions than a reader keeping
  // them can hold (the import's preview, which packs them: tested there); the whole-book
  // reader refuses it as too large.
  EXPECT_TRUE(RunInLimitedChild(qint64(1) << 30, [&] {
    QStringList names;
    QString error, whole;
    const bool read = ReadSheetRows(path, 0, &names, [](int, QStringList&&) { return true; }, &error);
    WorkbookData book;
    return !read && error.contains(QStringLiteral("单元格过于分散")) && !ReadWorkbook(path, &book, &whole) &&
           !whole.isEmpty();
  }));
}
#endif

TEST(WorkbookLimits, AnXlsxFormulaWithoutAStoredResultReachesTheImportAsItsFormula) {
  // Files written by scripts often hold formulas with no result: the import must not take
  // them for empty cells. A stored result is what the cell shows.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("formulas.xlsx"));
  WtlBook(path, "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>LS01</t></is></c><c r=\"B1\"><f>1/0</f></c>"
                "<c r=\"C1\"><f>2+2</f><v>4</v></c></row>");
  const WtlRead r = WtlReadRows(path);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(r.rows.value(0), (QStringList{"LS01", "=1/0", "4"}));
}

TEST(WorkbookLimits, XlsFormulaCellsShowTheirResults) {
  // Written by LibreOffice from a workbook of formulas: a number, a text, a truth value, a
  // date, an error; the second file counts its dates from 1904.
  for (const char* name : {"formula.xls", "formula1904.xls"}) {
    SCOPED_TRACE(name);
    const QString path = QStringLiteral(QX_TEST_SOURCE_DIR "/platform_workbook/fixtures/") + QString::fromLatin1(name);
    WorkbookData book;
    QString error;
    ASSERT_TRUE(ReadWorkbook(path, &book, &error)) << error.toStdString();
    ASSERT_EQ(book.sheets.size(), 1);
    EXPECT_EQ(book.sheets[0].name, QStringLiteral("人员"));
    const QStringList seen = {"张三", "26", "YG07", "TRUE", "2005-11-10", "#DIV/0!", "2005-11-10"};
    EXPECT_EQ(SheetTexts(book.sheets[0]).value(1), seen);
    const WtlRead r = WtlReadRows(path);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.rows.value(1), seen);
  }
}

TEST(WorkbookLimits, ADamagedSheetStreamEndsInAMessage) {
  // Bytes of the sheet's compressed data overwritten: inflating it fails part way, and the
  // readers, which read the part as a stream, must stop there instead of waiting for more.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("damaged.xlsx"));
  QByteArray rows;
  for (int r = 1; r <= 2000; ++r)
    rows += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r) + "\"><v>" +
            QByteArray::number(r * 7919 % 10007) + "</v></c></row>";
  WtlBook(path, rows);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  QByteArray bytes = f.readAll();
  const qsizetype sheet = bytes.indexOf("xl/worksheets/sheet1.xml");
  ASSERT_GT(sheet, 0);
  for (qsizetype i = sheet + 200; i < sheet + 260; ++i) bytes[i] = char(0xA5);
  f.seek(0);
  f.write(bytes);
  f.close();
  WorkbookData book;
  QString error;
  EXPECT_FALSE(ReadWorkbook(path, &book, &error));
  EXPECT_FALSE(error.isEmpty());
  const WtlRead r = WtlReadRows(path);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.isEmpty());
}

TEST(WorkbookValues, EveryKindOfCellReadsAsTheSheetShowsIt) {
  // Shared texts (a short one, a long one used twice, a rich one), inline texts with entities,
  // line breaks and kept spaces, numbers as files write them, dates and a date-time, truth
  // values, errors, a formula's stored text, cells without a reference, an empty cell, a
  // missing row, and elements with a namespace prefix.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("values.xlsx"));
  const QByteArray longText = QString(40, QChar(0x4E2D)).toUtf8();
  const QByteArray sheet =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
      "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><x:dimension ref=\"A1:T4\"/>"
      "<x:sheetData><!-- a comment --><x:row r=\"1\" spans=\"1:12\">"
      "<x:c r=\"A1\" t=\"inlineStr\"><x:is><x:t>编号</x:t></x:is></x:c>"
      "<x:c r=\"B1\" t=\"s\"><x:v>0</x:v></x:c><x:c r=\"C1\" t=\"s\"><x:v>1</x:v></x:c>"
      "<x:c r=\"D1\" t=\"s\"><x:v>2</x:v></x:c><x:c r=\"E1\" t=\"s\"><x:v> 1 </x:v></x:c>"
      "<x:c r=\"F1\"/><x:c r=\"G1\" s=\"1\"><x:v>33010</x:v></x:c><x:c r=\"H1\" s=\"1\"><x:v>33010.5</x:v></x:c>"
      "<x:c r=\"I1\" s=\"1\"><x:v>-3</x:v></x:c><x:c r=\"J1\" s=\"1\"><x:v>45000.99999999</x:v></x:c>"
      "<x:c r=\"K1\" t=\"s\"><x:v>1</x:v></x:c><x:c r=\"L1\" t=\"s\"><x:v>9</x:v></x:c></x:row>"
      "<x:row r=\"3\"><x:c r=\"A3\"><x:v>1.5</x:v></x:c><x:c r=\"B3\"><x:v>007</x:v></x:c><x:c r=\"C3\"><x:v>-0</x:v></x:c>"
      "<x:c r=\"D3\"><x:v>1e3</x:v></x:c><x:c r=\"E3\"><x:v>0.1</x:v></x:c><x:c r=\"F3\"><x:v>123456789012345678</x:v></x:c>"
      "<x:c r=\"G3\"><x:v> 42 </x:v></x:c><x:c r=\"H3\"><x:v>3.0</x:v></x:c><x:c r=\"I3\"><x:v>abc</x:v></x:c>"
      "<x:c r=\"J3\"><x:v>-12.25E-2</x:v></x:c><x:c r=\"K3\"><x:v>1e400</x:v></x:c><x:c r=\"L3\"><x:v>+5</x:v></x:c>"
      "<x:c r=\"M3\"><x:v>0.30000000000000004</x:v></x:c><x:c r=\"N3\"><x:v>999999999999999</x:v></x:c>"
      "<x:c r=\"O3\"><x:v>1000000000000000</x:v></x:c></x:row>"
      "<x:row r=\"4\"><x:c t=\"b\"><x:v>1</x:v></x:c><x:c t=\"b\"><x:v>0</x:v></x:c>"
      "<x:c t=\"e\"><x:v>#DIV/0!</x:v></x:c><x:c t=\"str\"><x:f>A1&amp;\"x\"</x:f><x:v>编号x</x:v></x:c>"
      "<x:c t=\"d\"><x:v>2020-01-02T03:04:05</x:v></x:c><x:c t=\"d\"><x:v>2020-01-02</x:v></x:c>"
      "<x:c r=\"H4\" t=\"inlineStr\"><x:is><x:t xml:space=\"preserve\">  a &amp; b &lt;c&gt; &quot;&apos; &#x4E2D;&#20013;  </x:t></x:is></x:c>"
      "<x:c t=\"inlineStr\"><x:is><x:t>line\r\none\rtwo&#13;three</x:t></x:is></x:c>"
      "<x:c t=\"inlineStr\"><x:is><x:r><x:rPr><x:b/></x:rPr><x:t>rich </x:t></x:r><x:r><x:t><![CDATA[<cd>&]]></x:t></x:r>"
      "<x:rPh sb=\"0\" eb=\"1\"><x:t>phon</x:t></x:rPh></x:is></x:c>"
      "<x:c r=\"T4\" s=\"0\" t=\"n\"><x:v>7</x:v></x:c></x:row></x:sheetData>"
      "<x:pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
      "</x:worksheet>";
  const QByteArray strings = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                             "<si><t>短</t></si><si><t>" + longText + "</t></si>"
                             "<si><r><t>ri</t></r><r><rPr><i/></rPr><t xml:space=\"preserve\">ch &amp; </t></r>"
                             "<rPh><t>x</t></rPh></si></sst>";
  WtlZip(path, {{"xl/workbook.xml",
                 "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                 "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
                {"xl/_rels/workbook.xml.rels",
                 "<Relationships><Relationship Id=\"rId1\" Type=\"worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                 "</Relationships>"},
                {"xl/styles.xml",
                 "<styleSheet><cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs></styleSheet>"},
                {"xl/sharedStrings.xml", strings},
                {"xl/worksheets/sheet1.xml", sheet}});
  const QString lng = QString::fromUtf8(longText);
  const QList<QStringList> expected = {
      {"编号", "短", lng, "rich & ", lng, "", "1990-05-17", "1990-05-17 12:00:00", "-3", "2023-03-15 23:59:59", lng, ""},
      {"1.5", "7", "0", "1000", "0.1", "1.23456789012346e+17", "42", "3", "abc", "-0.1225", "1e400", "5",
       "0.3", "999999999999999", "1e+15"},
      {"TRUE", "FALSE", "#DIV/0!", "编号x", "2020-01-02 03:04:05", "2020-01-02", "",
       QString::fromUtf8("  a & b <c> \"' 中中  "), "line\none\ntwo\rthree", "rich <cd>&", "", "", "", "", "", "", "",
       "", "", "7"}};
  const WtlRead r = WtlReadRows(path);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  ASSERT_EQ(r.rows.size(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(r.rows[i], expected[i]) << "row " << i;

  // The whole-book reader gives the same values, the missing row empty, and the margins.
  WorkbookData book;
  QString error;
  ASSERT_TRUE(ReadWorkbook(path, &book, &error)) << error.toStdString();
  const QList<QStringList> texts = SheetTexts(book.sheets.value(0));
  ASSERT_EQ(texts.size(), 4);
  EXPECT_EQ(texts[0], expected[0]);
  EXPECT_TRUE(texts[1].isEmpty());
  EXPECT_EQ(texts[2], expected[1]);
  EXPECT_EQ(texts[3], expected[2]);
  EXPECT_EQ(book.sheets[0].Cell(0, 6).typeId(), QMetaType::QDate);
  EXPECT_EQ(book.sheets[0].Cell(2, 0).typeId(), QMetaType::Double);
  EXPECT_EQ(book.sheets[0].Cell(3, 0).typeId(), QMetaType::Bool);
  EXPECT_EQ(book.sheets[0].margins, (QList<double>{0.3 * 72, 0.3 * 72, 0.75 * 72, 0.75 * 72, 0.7 * 72, 0.7 * 72}));
}

// Cells as other programs write them: a date cell holding a time alone or no ISO date at all,
// numbers in time-of-day styles; chart sheets, which hold no cells, are not listed.
TEST(WorkbookValues, TimesAndOddDateCellsReadAsShownAndChartSheetsAreLeftOut) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("times.xlsx"));
  const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  WtlZip(path,
         {{"xl/workbook.xml",
           "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
           "<sheet name=\"图表\" sheetId=\"2\" r:id=\"rId2\"/><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/>"
           "</sheets></workbook>"},
          {"xl/_rels/workbook.xml.rels",
           "<Relationships><Relationship Id=\"rId1\" Type=\"" + rel + "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
           "<Relationship Id=\"rId2\" Type=\"" + rel + "chartsheet\" Target=\"chartsheets/sheet1.xml\"/>"
           "</Relationships>"},
          {"xl/styles.xml",
           "<styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"h:mm:ss AM/PM\"/></numFmts>"
           "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"20\"/><xf numFmtId=\"164\"/></cellXfs></styleSheet>"},
          {"xl/chartsheets/sheet1.xml", "<chartsheet><drawing r:id=\"rId1\"/></chartsheet>"},
          {"xl/worksheets/sheet1.xml",
           "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"d\"><v>10:10:10</v></c>"
           "<c r=\"B1\" t=\"d\"><v>2020-01-02T03:04:05</v></c><c r=\"C1\" t=\"d\"><v>31/12/2020</v></c>"
           "<c r=\"D1\" s=\"1\"><v>0.2736111111111111</v></c><c r=\"E1\" s=\"2\"><v>45000.5</v></c></row>"
           "<row r=\"2\"><c r=\"A2\" t=\"d\"><v>10:10:10</v></c><c r=\"B2\" t=\"d\"><v>24:00:00</v></c>"
           "<c r=\"C2\" t=\"d\"><v>24:00</v></c><c r=\"D2\" t=\"d\"><v>2020-01-02T24:00:00</v></c></row>"
           "</sheetData></worksheet>"}});
  // The end of a day, 24:00, shows as written (as LibreOffice shows it), not as the midnight
  // that starts the day; with a date it is the next day's start.
  const QList<QStringList> seen = {{"10:10:10", "2020-01-02 03:04:05", "31/12/2020", "06:34:00", "12:00:00"},
                                   {"10:10:10", "24:00:00", "24:00", "2020-01-03"}};
  QStringList names;
  QList<QStringList> rows;
  QString error;
  ASSERT_TRUE(ReadSheetRows(path, 0, &names, [&](int, QStringList&& cells) { return rows << cells, true; }, &error))
      << error.toStdString();
  EXPECT_EQ(names, QStringList{"S"});
  EXPECT_EQ(rows, seen);
  WorkbookData book;
  ASSERT_TRUE(ReadWorkbook(path, &book, &error)) << error.toStdString();
  EXPECT_EQ(book.SheetNames(), QStringList{"S"});
  EXPECT_EQ(SheetTexts(book.sheets.value(0)), seen);
  EXPECT_EQ(book.sheets.value(0).Cell(0, 0), QVariant(QTime(10, 10, 10)));
  EXPECT_EQ(book.sheets.value(0).Cell(0, 3), QVariant(QTime(6, 34)));
}

TEST(WorkbookValues, MalformedSheetsAreRefusedAndUtf16SheetsRead) {
  QTemporaryDir dir;
  const struct {
    const char* name;
    QByteArray sheetData;
  } damaged[] = {
      {"end-tag.xlsx", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></rows>"},
      {"cut.xlsx", "<row r=\"1\"><c r=\"A1\"><v>1</v"},
      {"entity.xlsx", "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&nbsp;</t></is></c></row>"},
      {"nested-value.xlsx", "<row r=\"1\"><c r=\"A1\"><v>1<b/></v></c></row>"},
      {"two-roots.xlsx", "</sheetData></worksheet><worksheet><sheetData>"},
  };
  for (const auto& d : damaged) {
    SCOPED_TRACE(d.name);
    const QString path = dir.filePath(QString::fromLatin1(d.name));
    WtlBook(path, d.sheetData);
    const WtlRead r = WtlReadRows(path);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("工作表已损坏"))) << r.error.toStdString();
    WorkbookData book;
    QString error;
    EXPECT_FALSE(ReadWorkbook(path, &book, &error));
  }

  // A part in UTF-16 with its byte-order mark, and a DOCTYPE whose entity is not taken.
  const auto book = [&](const QString& name, const QByteArray& sheet) {
    const QString path = dir.filePath(name);
    WtlZip(path, {{"xl/workbook.xml", "<workbook><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\" "
                                      "xmlns:r=\"urn:r\"/></sheets></workbook>"},
                  {"xl/_rels/workbook.xml.rels",
                   "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
                  {"xl/worksheets/sheet1.xml", sheet}});
    return WtlReadRows(path);
  };
  const QString utf16 = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><worksheet><sheetData><row r=\"1\">"
                                       "<c r=\"A1\" t=\"inlineStr\"><is><t>编号</t></is></c><c r=\"B1\"><v>2</v></c>"
                                       "</row></sheetData></worksheet>");
  const WtlRead wide = book(QStringLiteral("utf16.xlsx"), WtlUtf16(utf16, true));
  ASSERT_TRUE(wide.ok) << wide.error.toStdString();
  EXPECT_EQ(wide.rows, (QList<QStringList>{{"编号", "2"}}));
  const WtlRead declared = book(QStringLiteral("doctype.xlsx"),
                                "<!DOCTYPE worksheet [<!ENTITY x \"boom\">]><worksheet><sheetData><row r=\"1\">"
                                "<c r=\"A1\" t=\"inlineStr\"><is><t>&x;</t></is></c></row></sheetData></worksheet>");
  EXPECT_FALSE(declared.ok);
}
