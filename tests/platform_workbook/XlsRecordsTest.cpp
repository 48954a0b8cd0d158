// .xls workbooks built record by record (tests/support/XlsBytes.h), read as typed values and as
// the texts the import's preview shows.
#include <gtest/gtest.h>

#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "common/Gbk.h"
#include "platform/files/WorkbookReader.h"
#include "support/LimitedChild.h"
#include "support/XlsBytes.h"

using namespace qxfiles;
using namespace xlsbytes;

namespace {

QString XrtWrite(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  EXPECT_TRUE(WriteFile(path, bytes));
  return path;
}

QString XrtWriteBook(const QTemporaryDir& dir, const QString& name, const Book& book) {
  const QString stream = book.biff == 8 ? QStringLiteral("Workbook") : QStringLiteral("Book");
  return XrtWrite(dir, name, Compound({{stream, book.Stream()}}));
}

// The first sheet's rows as the import hands them on (empty rows left out).
QList<QStringList> XrtPreview(const QString& path, QString* error) {
  QList<QStringList> rows;
  QStringList names;
  if (!ReadSheetRows(
          path, 0, &names,
          [&](int, QStringList&& cells) {
            rows << cells;
            return true;
          },
          error))
    rows << QStringList{QStringLiteral("<failed>")};
  return rows;
}

struct XrtCase {
  const char* name;
  Book book;
  QVariantList firstRow;          // typed values of the first sheet's first row
  QList<QStringList> preview;     // the texts the import shows, row by row
};

}  // namespace

// Each case is a kind of cell the .xls reader once read as another value.
TEST(XlsRecords, CellsReadAsTheSheetShowsThem) {
  QList<XrtCase> cases;
  {
    // Constants pasted as values: errors and truth values keep what they are, not 1 and 0.
    Book b;
    b.sheets << Sheet{QStringLiteral("常量"),
                      BoolErr(0, 0, 0, 0x2A, true) + BoolErr(0, 1, 0, 0x0F, true) + BoolErr(0, 2, 0, 1, false) +
                          BoolErr(0, 3, 0, 0, false) + BoolErr(0, 4, 0, 0x07, true)};
    cases << XrtCase{"constant errors and truth values", b,
                     {QStringLiteral("#N/A"), QStringLiteral("#VALUE!"), true, false, QStringLiteral("#DIV/0!")},
                     {{"#N/A", "#VALUE!", "TRUE", "FALSE", "#DIV/0!"}}};
  }
  {
    // Numbers take their kind from the cell's format record: the built-in East-Asian dates and
    // a code of the workbook's own are dates, a duration stays a number.
    Book b;
    b.globals = Format(b, 164, QStringLiteral("YYYY")) + Format(b, 165, QStringLiteral("[h]:mm")) + Xf(b, 0) +
                Xf(b, 31) + Xf(b, 57) + Xf(b, 164) + Xf(b, 165) + Xf(b, 46) + Xf(b, 22);
    b.sheets << Sheet{QStringLiteral("日期"), Number(0, 0, 0, 37438) + Number(0, 1, 1, 37438) + Number(0, 2, 2, 37438) +
                                                Number(0, 3, 3, 37438) + Number(0, 4, 4, 1.0 / 48) +
                                                Number(0, 5, 5, 1.5) + Number(0, 6, 6, 37438.75)};
    cases << XrtCase{"dates by the cell format",
                     b,
                     {37438.0, QDate(2002, 7, 1), QDate(2002, 7, 1), QDate(2002, 7, 1), 1.0 / 48, 1.5,
                      QDateTime(QDate(2002, 7, 1), QTime(18, 0))},
                     {{"37438", "2002-07-01", "2002-07-01", "2002-07-01", "0.0208333333333333", "1.5",
                       "2002-07-01 18:00:00"}}};
  }
  {
    // Excel 5.0/95: texts 8-bit in the file's code page, formula results kept with the formulas,
    // and a row of formulas only is a row.
    Book b;
    b.biff = 5;
    b.globals = Rec(0x0042, U16(936));
    b.sheets << Sheet{QStringLiteral("人员"),
                      Label5(0, 0, 0, ToGbk(QStringLiteral("张三"))) + FormulaNumber(0, 1, 0, 26) +
                          FormulaText5(0, 2, 0, ToGbk(QStringLiteral("技术部"))) + FormulaOther(0, 3, 0, 1, 1) +
                          FormulaOther(0, 4, 0, 2, 0x07) + FormulaNumber(1, 1, 0, 27),
                      ToGbk(QStringLiteral("人员"))};
    cases << XrtCase{"excel 95 in a Chinese code page",
                     b,
                     {QStringLiteral("张三"), 26.0, QStringLiteral("技术部"), true, QStringLiteral("#DIV/0!")},
                     {{"张三", "26", "技术部", "TRUE", "#DIV/0!"}, {"", "27"}}};
  }
  {
    Book b;
    b.biff = 5;
    b.globals = Rec(0x0042, U16(1252));
    b.sheets << Sheet{QStringLiteral("Tr\u00e4ger"), Label5(0, 0, 0, QByteArray("Tr\xe4gerorganisationen \x80")),
                      QByteArray("Tr\xe4ger")};
    cases << XrtCase{"excel 95 in a Western code page", b, {QStringLiteral("Tr\u00e4gerorganisationen \u20ac")},
                     {{"Tr\u00e4gerorganisationen \u20ac"}}};
  }
  {
    // Excel 97-2003 as other programs write it: shared texts running on into a CONTINUE
    // record (whose characters change width there), texts in LABEL records, runs of numbers,
    // and a chart inside the sheet between the rows.
    Book b;
    b.globals = Rec(0x00FC, U32(2) + U32(2) + Text16(QStringLiteral("编号")) + U16(5) + U8(0) + QByteArray("ab")) +
                Rec(0x003C, U8(1) + QByteArray("\x2d\x4e\x87\x65\x57\x5b", 6));
    const QByteArray mulrk = Rec(0x00BD, U16(1) + U16(1) + U16(0) + U32(quint32(12) << 2 | 2) + U16(0) +
                                             U32(quint32(1250) << 2 | 3) + U16(2));
    b.sheets << Sheet{QStringLiteral("清单"),
                      LabelSst(0, 0, 0, 0) + LabelSst(0, 1, 0, 1) + Label(0, 2, 0, QStringLiteral("备注")) +
                          b.Bof(0x0020) + Number(7, 7, 0, 99) + Rec(0x000A, {}) +
                          Label(1, 0, 0, QStringLiteral("A1")) + mulrk};
    cases << XrtCase{"shared texts, labels, runs of numbers and a chart",
                     b,
                     {QStringLiteral("编号"), QStringLiteral("ab中文字"), QStringLiteral("备注")},
                     {{"编号", "ab中文字", "备注"}, {"A1", "12", "12.5"}}};
  }
  {
    // The East-Asian built-in formats that are times in a Chinese workbook and dates in a
    // Japanese one: a value with a whole day keeps its date (and its time of day), a value
    // under a day is the time of day.
    Book b;
    b.globals = Xf(b, 56) + Xf(b, 55) + Xf(b, 32) + Xf(b, 35) + Xf(b, 34);
    b.sheets << Sheet{QStringLiteral("作業リスト"), Number(0, 0, 0, 37438) + Number(0, 1, 1, 37438.5) +
                                                    Number(0, 2, 2, 0.5) + Number(0, 3, 3, 1.0 / 48) +
                                                    Number(0, 4, 4, 37438)};
    cases << XrtCase{"east-asian formats by the value",
                     b,
                     {QDate(2002, 7, 1), QDateTime(QDate(2002, 7, 1), QTime(12, 0)), QTime(12, 0), QTime(0, 30),
                      QDate(2002, 7, 1)},
                     {{"2002-07-01", "2002-07-01 12:00:00", "12:00:00", "00:30:00", "2002-07-01"}}};
  }
  {
    // A time of day shows as the time, whatever day the number counts: a built-in time, codes
    // of the workbook's own with hours and no date, minutes and seconds; a date with its time
    // stays both.
    Book b;
    b.globals = Format(b, 164, QStringLiteral("hh:mm")) + Format(b, 165, QStringLiteral("yyyy-mm-dd hh:mm")) +
                Format(b, 166, QStringLiteral("h:mm:ss AM/PM")) + Xf(b, 21) + Xf(b, 164) + Xf(b, 165) + Xf(b, 45) +
                Xf(b, 166);
    b.sheets << Sheet{QStringLiteral("时间"), Number(0, 0, 0, 0.2736111111111111) + Number(0, 1, 1, 45000.75) +
                                                Number(0, 2, 2, 45000.75) + Number(0, 3, 3, 1.0 / 48) +
                                                Number(0, 4, 4, 0.5)};
    cases << XrtCase{"times of day",
                     b,
                     {QTime(6, 34), QTime(18, 0), QDateTime(QDate(2023, 3, 15), QTime(18, 0)), QTime(0, 30), QTime(12, 0)},
                     {{"06:34:00", "18:00:00", "2023-03-15 18:00:00", "00:30:00", "12:00:00"}}};
  }
  QTemporaryDir dir;
  for (const XrtCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = XrtWriteBook(dir, QString::fromLatin1(c.name) + QStringLiteral(".xls"), c.book);
    WorkbookData book;
    QString error;
    ASSERT_TRUE(ReadWorkbook(path, &book, &error)) << error.toStdString();
    ASSERT_FALSE(book.sheets.isEmpty());
    EXPECT_EQ(book.sheets[0].rows.value(0), c.firstRow);
    EXPECT_EQ(XrtPreview(path, &error), c.preview) << error.toStdString();
  }
}

// Files the .xls reader cannot read say why, the same through the workbook reader and the
// import's reader.
TEST(XlsRecords, UnreadableFilesSayWhy) {
  Book locked;
  locked.globals = Rec(0x002F, U16(1) + U16(1) + U16(1) + QByteArray(48, '\x5A'));
  locked.sheets << Sheet{QStringLiteral("S"), Number(0, 0, 0, 1)};
  Book damaged;
  damaged.sheets << Sheet{QStringLiteral("坏表"), Number(0, 0, 0, 1)};
  QByteArray damagedStream = damaged.Stream();
  damagedStream.replace(damagedStream.lastIndexOf(QByteArray("\x09\x08", 2)), 2, QByteArray("\x01\x02", 2));
  // Sheets that all point at one sheet: read again and again, the stream would cost its size
  // times the sheets.
  Book same;
  QByteArray cells;
  for (int r = 0; r < 50; ++r) cells += Number(r, 0, 0, r);
  const int copies = 200;
  const qsizetype sheetAt = same.Bof(0x0005).size() + copies * (4 + 6 + Text8(QStringLiteral("S000")).size()) + 4;
  QByteArray sameStream = same.Bof(0x0005);
  for (int i = 0; i < copies; ++i)
    sameStream += Rec(0x0085, U32(quint32(sheetAt)) + U8(0) + U8(0) +
                                  Text8(QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0'))));
  sameStream += Rec(0x000A, {}) + same.Bof(0x0010) + cells + Rec(0x000A, {});
  const QString password = QStringLiteral("文件设有打开密码");
  const QString saveAgain = QStringLiteral("当前导入Excel文件不是预期格式，请用Excel程序打开文件，重新保存一下再导入");
  const struct {
    const char* name;
    QByteArray bytes;
    QString says;
  } cases[] = {
      {"password.xls", Compound({{QStringLiteral("Workbook"), locked.Stream()}}), password},
      {"password.xlsx",
       Compound({{QStringLiteral("EncryptionInfo"), QByteArray(64, '\1')},
                 {QStringLiteral("EncryptedPackage"), QByteArray(64, '\2')}}),
       password},
      {"excel3.xls", Rec(0x0209, U16(0) + U16(0x0010) + U16(0)) + Rec(0x0203, Cell(0, 0, 0) + F64(1)) + Rec(0x000A, {}),
       saveAgain},
      {"excel4.xls", Rec(0x0409, U16(0) + U16(0x0010) + U16(0)) + Rec(0x000A, {}), saveAgain},
      {"no-workbook.xls", Compound({{QStringLiteral("WordDocument"), QByteArray(64, '\0')}}),
       QStringLiteral("不是有效的 Excel 文件（.xls）")},
      {"damaged-sheet.xls", Compound({{QStringLiteral("Workbook"), damagedStream}}), QStringLiteral("无法读完工作表“坏表”")},
      // Every workbook has a sheet: one whose records name none is damaged, not empty.
      {"no-sheets.xls", Compound({{QStringLiteral("Workbook"), Book().Stream()}}),
       QStringLiteral("文件已损坏，不是完整的 Excel 文件（.xls），不能读取")},
      {"looping-sector-table.xls", LoopingSectorTable(), QStringLiteral("文件已损坏，不是完整的 Excel 文件（.xls），不能读取")},
  };
  QTemporaryDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = XrtWrite(dir, QString::fromLatin1(c.name), c.bytes);
    WorkbookData book;
    QString error;
    EXPECT_FALSE(ReadWorkbook(path, &book, &error));
    EXPECT_TRUE(error.contains(c.says)) << error.toStdString();
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    error.clear();
    QStringList names;
    EXPECT_FALSE(ReadSheetRows(path, -1, &names, [](int, QStringList&&) { return true; }, &error) &&
                 ReadSheetRows(path, 0, &names, [](int, QStringList&&) { return true; }, &error));
    EXPECT_TRUE(error.contains(c.says)) << error.toStdString();
  }
  // The whole book is refused; the import, reading one sheet, reads it once.
  const QString path =
      XrtWrite(dir, QStringLiteral("one-sheet-many-times.xls"), Compound({{QStringLiteral("Workbook"), sameStream}}));
  WorkbookData book;
  QString error;
  EXPECT_FALSE(ReadWorkbook(path, &book, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("文件已损坏"))) << error.toStdString();
  int rows = 0;
  QStringList names;
  EXPECT_TRUE(ReadSheetRows(path, 7, &names, [&](int, QStringList&&) { return ++rows, true; }, &error));
  EXPECT_EQ(rows, 50);
  EXPECT_EQ(names.size(), copies);
}

// A crafted file whose sector table's extension names itself as the next sector: before, each
// pass added the table's 127 entries again until memory ran out. Refused as damaged at once.
TEST(XlsRecords, ASectorTableThatNamesItselfIsRefusedAtOnce) {
  QTemporaryDir dir;
  const QString path = XrtWrite(dir, QStringLiteral("looping-sector-table.xls"), LoopingSectorTable());
  const auto refusedPromptly = [&] {
    QElapsedTimer timer;
    timer.start();
    WorkbookData book;
    QString error, rowsError;
    QStringList names;
    const bool read = ReadWorkbook(path, &book, &error);
    const bool rows = ReadSheetRows(path, 0, &names, [](int, QStringList&&) { return true; }, &rowsError);
    return !read && !rows && error.contains(QStringLiteral("文件已损坏")) &&
           rowsError.contains(QStringLiteral("文件已损坏")) && timer.elapsed() < 1000;
  };
#if defined(__SANITIZE_ADDRESS__)
  EXPECT_TRUE(refusedPromptly());
#else
  // In a child that may grow by 64 MB only.
  EXPECT_TRUE(RunInLimitedChild(qint64(64) << 20, refusedPromptly));
#endif
  // The fuzz driver starts from this file too.
  QFile seed(QStringLiteral(QX_TEST_SOURCE_DIR "/fuzz/seeds/fuzz_workbook/looping-sector-table.xls"));
  ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
  EXPECT_EQ(seed.readAll(), LoopingSectorTable());

  // Table sectors named twice or past the file's end are passed over: the workbook reads.
  Book b;
  b.sheets << Sheet{QStringLiteral("S"), Number(0, 0, 0, 7)};
  QByteArray bytes = Compound({{QStringLiteral("Workbook"), b.Stream()}});
  for (int i = 1; i < 109; ++i) bytes.replace(0x4C + 4 * i, 4, U32(i % 2 ? 0 : 0x00FFFFF0u + quint32(i)));
  const QString repeated = XrtWrite(dir, QStringLiteral("repeated-table-sectors.xls"), bytes);
  QString error;
  EXPECT_EQ(XrtPreview(repeated, &error), (QList<QStringList>{{"7"}})) << error.toStdString();
}

// A file cut short (a broken download, a full disk): the part of its last sector that is there
// is read; a sheet whose records stop before its EOF is named as damaged, never shown in part.
TEST(XlsRecords, AFileCutShortReadsWhatItHoldsAndRefusesASheetItCannotFinish) {
  Book b;
  QByteArray first, second;
  for (int r = 0; r < 4; ++r) first += Label(r, 0, 0, QStringLiteral("名称%1").arg(r)) + Number(r, 1, 0, r);
  for (int r = 0; r < 300; ++r) second += Number(r, 0, 0, r);
  b.sheets << Sheet{QStringLiteral("一"), first} << Sheet{QStringLiteral("二"), second};
  // A record the reader passes over, of the length that ends the stream (the second sheet's
  // EOF last) 100 bytes into its last sector, the last sector of the file.
  const qsizetype length = b.Stream().size() + 4;
  b.sheets[1].cells += Rec(0x0225, QByteArray(int((100 - length % 512 + 512) % 512), '\0'));
  const QByteArray stream = b.Stream();
  ASSERT_GT(stream.size(), 4096);
  ASSERT_EQ(stream.size() % 512, 100);
  const QByteArray whole = Compound({{QStringLiteral("Workbook"), stream}});
  QTemporaryDir dir;
  const auto rowsOf = [](const QString& path, int sheet, QString* error) {
    QList<QStringList> rows;
    if (!ReadSheetRows(path, sheet, nullptr, [&](int, QStringList&& cells) { return rows << cells, true; }, error))
      rows << QStringList{QStringLiteral("<failed>")};
    return rows;
  };
  {
    // 29 bytes short: only padding is lost, every sheet reads whole.
    const QString path = XrtWrite(dir, QStringLiteral("short.xls"), whole.chopped(29));
    QString error;
    const QList<QStringList> rows = rowsOf(path, 1, &error);
    ASSERT_EQ(rows.size(), 300) << error.toStdString();
    EXPECT_EQ(rows.last(), QStringList{"299"});
    WorkbookData book;
    ASSERT_TRUE(ReadWorkbook(path, &book, &error)) << error.toStdString();
    EXPECT_EQ(book.sheets.value(1).rows.size(), 300);
  }
  {
    // The last two bytes of the second sheet's EOF lost: that sheet is damaged; the first,
    // whole, still reads.
    const QString path = XrtWrite(dir, QStringLiteral("cut.xls"), whole.chopped(512 - 98));
    QString error;
    EXPECT_EQ(rowsOf(path, 1, &error), QList<QStringList>{{"<failed>"}});
    EXPECT_EQ(error, QStringLiteral("文件已损坏，无法读完工作表“二”：") + path);
    WorkbookData book;
    EXPECT_FALSE(ReadWorkbook(path, &book, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("无法读完工作表“二”"))) << error.toStdString();
    EXPECT_TRUE(book.sheets.isEmpty());
    EXPECT_EQ(rowsOf(path, 0, &error).size(), 4) << error.toStdString();
  }
}

TEST(XlsRecords, SheetsAreTheWorksheetsInTheirOrder) {
  Book b;
  b.sheets << Sheet{QStringLiteral("一月"), Number(0, 0, 0, 1)} << Sheet{QStringLiteral("图表"), {}, {}, 2}
           << Sheet{QStringLiteral("二月"), Number(2, 1, 0, 2)};
  QTemporaryDir dir;
  const QString path = XrtWriteBook(dir, QStringLiteral("sheets.xls"), b);
  WorkbookData book;
  QString error;
  ASSERT_TRUE(ReadWorkbook(path, &book, &error)) << error.toStdString();
  EXPECT_EQ(book.SheetNames(), (QStringList{"一月", "二月"}));
  EXPECT_EQ(SheetTexts(book.sheets.value(1)), (QList<QStringList>{{}, {}, {"", "2"}}));
  QStringList names;
  QList<int> rows;
  ASSERT_TRUE(ReadSheetRows(path, 1, &names, [&](int row, QStringList&&) { return rows << row, true; }, &error));
  EXPECT_EQ(names, (QStringList{"一月", "二月"}));
  EXPECT_EQ(rows, QList<int>{2});
}

// The one rule both readers (.xls and .xlsx) take a cell's kind from.
TEST(XlsRecords, NumberFormatsShowDatesTimesOrNumbers) {
  constexpr NumberShown D = NumberShown::Date, T = NumberShown::Time, N = NumberShown::Number,
                        TD = NumberShown::TimeOrDate;
  const struct {
    int id;
    const char* code;
    NumberShown shown;
  } cases[] = {
      {14, "", D},      {22, "", D},           {31, "", D},          {57, "", D},
      {18, "", T},      {21, "", T},           {45, "", T},          {32, "", TD},        {35, "", TD},
      {55, "", TD},     {56, "", TD},          {36, "", D},
      {0, "", N},       {46, "[h]:mm:ss", N},  {4, "#,##0.00", N},   {164, "YYYY", D},
      {164, "yyyy\"年\"m\"月\"d\"日\"", D},            {164, "[$-409]d-mmm-yy;@", D},
      {164, "mmm", D},  {164, "yyyy-mm-dd hh:mm:ss", D},             {164, "h:mm AM/PM", T},
      {164, "hh:mm", T},                      {164, "mm:ss.0", T},  {164, "h\"时\"mm\"分\"", T},
      {164, "[h]:mm", N},                     {164, "[mm]:ss", N},  {164, "[ss].00", N},
      {164, "0.00 \"days\"", N},              {164, "#,##0_);[Red](#,##0)", N},
      {164, "0\\h", N},                       {164, "General", N},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(NumberFormatShows(c.id, QString::fromUtf8(c.code)), c.shown) << c.id;
    EXPECT_EQ(IsDateNumberFormat(c.id, QString::fromUtf8(c.code)), c.shown != N) << c.id;
  }
}
