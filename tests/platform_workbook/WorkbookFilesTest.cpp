// Workbooks and CSV files written and read back: by our readers and by LibreOffice, with the
// values a user sees (numbers as numbers, dates as dates), and what a failed write leaves.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>
#include "platform/files/XlsxLib.h"

#include "common/Gbk.h"
#include "platform/files/WorkbookReader.h"
#include "platform/files/WorkbookWriter.h"
#include "support/FileSizeLimit.h"
#include "support/OfficeConvert.h"

using namespace qxfiles;

namespace {

// One row of every kind of value, and the texts a user sees for it.
const QVariantList kWbfHeader = {QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("工资"),
                                 QStringLiteral("入职"), QStringLiteral("打卡"), QStringLiteral("备注")};
QList<QVariantList> WbfRows() {
  return {
      {QStringLiteral("YG0001"), QStringLiteral("张三"), 4500.0, QDate(2024, 3, 5),
       QDateTime(QDate(2024, 3, 5), QTime(8, 30, 0)), QStringLiteral("=1+2")},
      {QStringLiteral("YG0002"), QStringLiteral("李四, \"小李\""), -12.25, QDate(1999, 12, 31), QVariant(),
       QStringLiteral("两行\n文字")},
      {QStringLiteral("007"), QString(), 3, QDate(2000, 2, 29), QVariant(), QStringLiteral("@home😀")},
  };
}
const QList<QStringList> kWbfSeen = {
    {"编号", "姓名", "工资", "入职", "打卡", "备注"},
    {"YG0001", "张三", "4500", "2024-03-05", "2024-03-05 08:30:00", "=1+2"},
    {"YG0002", "李四, \"小李\"", "-12.25", "1999-12-31", "", "两行\n文字"},
    {"007", "", "3", "2000-02-29", "", "@home😀"},
};

QString WbfWrite(SheetFileKind kind, const QString& path) {
  auto w = NewSheetWriter(kind, QStringLiteral("人员"));
  EXPECT_TRUE(w->Open(path)) << w->LastError().toStdString();
  w->WriteRow(kWbfHeader);
  for (const QVariantList& r : WbfRows()) w->WriteRow(r);
  EXPECT_TRUE(w->Commit()) << w->LastError().toStdString();
  return path;
}

// Rows padded to one width, so that a reader that leaves out trailing empty cells compares.
QList<QStringList> WbfPadded(QList<QStringList> rows, int width) {
  for (QStringList& r : rows)
    while (r.size() < width) r << QString();
  return rows;
}

QList<QStringList> WbfSeenStrings() {
  QList<QStringList> out;
  for (const QStringList& r : kWbfSeen) {
    QStringList row;
    for (const QString& s : r) row << s;
    out << row;
  }
  return out;
}

}  // namespace

TEST(WorkbookFiles, XlsxReadsBackAsWrittenByOurReaderAndByLibreOffice) {
  QTemporaryDir dir;
  const QString path = WbfWrite(SheetFileKind::Xlsx, dir.filePath(QStringLiteral("人员 名单.xlsx")));
  WorkbookData book;
  QString error;
  ASSERT_TRUE(ReadWorkbook(path, &book, &error)) << error.toStdString();
  ASSERT_EQ(book.SheetNames(), QStringList{QStringLiteral("人员")});
  const SheetData& sheet = book.sheets[0];
  EXPECT_EQ(WbfPadded(SheetTexts(sheet), 6), WbfSeenStrings());
  // The values keep their kinds: a number, a date, a date with its time.
  EXPECT_EQ(sheet.Cell(1, 2).typeId(), QMetaType::Double);
  EXPECT_EQ(sheet.Cell(1, 3), QVariant(QDate(2024, 3, 5)));
  EXPECT_EQ(sheet.Cell(1, 4), QVariant(QDateTime(QDate(2024, 3, 5), QTime(8, 30))));
  // No temporary file stays beside it.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

  QX_REQUIRE_OFFICE();
  const QList<QStringList> seen = office::SheetAsOfficeSees(path, dir.path());
  EXPECT_EQ(WbfPadded(seen, 6), WbfSeenStrings());
}

// Spreadsheets count days from 1900-01-01: an earlier date has no serial (a negative one shows
// as ####, serial 0 as the day before 1900-01-01). Every date comes back as written through our
// .xlsx and CSV, and LibreOffice shows the .xlsx so too. (January and February 1900 are left
// out: LibreOffice shows their serials a day earlier than the spreadsheets that count a
// 1900-02-29, whose serials the .xlsx holds.)
TEST(WorkbookFiles, DatesBefore1900ComeBackAsWritten) {
  const QVariantList dates = {QDate(1000, 1, 1),
                              QDate(1850, 6, 15),
                              QDateTime(QDate(1601, 7, 4), QTime(23, 59, 59)),
                              QDateTime(QDate(1899, 12, 30), QTime(6, 34)),
                              QDate(1899, 12, 31),
                              QDate(1900, 3, 1),
                              QDateTime(QDate(2024, 3, 5), QTime(8, 30))};
  QList<QStringList> written = {{"日期"}};
  for (const QVariant& d : dates) written << QStringList{CellText(d)};
  EXPECT_EQ(written[2], QStringList{"1850-06-15"});
  QTemporaryDir dir;
  for (const SheetFileKind kind : {SheetFileKind::Xlsx, SheetFileKind::Csv}) {
    const QString path = dir.filePath(kind == SheetFileKind::Xlsx ? QStringLiteral("dates.xlsx") : QStringLiteral("dates.csv"));
    SCOPED_TRACE(path.toStdString());
    auto w = NewSheetWriter(kind);
    ASSERT_TRUE(w->Open(path));
    w->WriteRow({QStringLiteral("日期")});
    for (const QVariant& d : dates) w->WriteRow({d});
    ASSERT_TRUE(w->Commit()) << w->LastError().toStdString();
    WorkbookData book;
    QString error;
    ASSERT_TRUE(ReadWorkbook(path, &book, &error)) << error.toStdString();
    EXPECT_EQ(SheetTexts(book.sheets.value(0)), written);
    QList<QStringList> rows;
    ASSERT_TRUE(ReadSheetRows(path, 0, nullptr, [&](int, QStringList&& cells) { return rows << cells, true; }, &error))
        << error.toStdString();
    EXPECT_EQ(rows, written);
  }
  QX_REQUIRE_OFFICE();
  EXPECT_EQ(office::SheetAsOfficeSees(dir.filePath(QStringLiteral("dates.xlsx")), dir.path()), written);
}

TEST(WorkbookFiles, CsvIsUtf8WithBomQuotedAndNeverAFormula) {
  QTemporaryDir dir;
  const QString path = WbfWrite(SheetFileKind::Csv, dir.filePath(QStringLiteral("人员.csv")));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
  const QString text = QString::fromUtf8(bytes.mid(3));
  // Text that a spreadsheet would run is kept as text; a negative number stays a number.
  EXPECT_TRUE(text.contains(QStringLiteral("\"'=1+2\"") ) || text.contains(QStringLiteral(",'=1+2\r\n")));
  EXPECT_TRUE(text.contains(QStringLiteral(",-12.25,")));
  EXPECT_TRUE(text.contains(QStringLiteral(",'@home😀\r\n")));

  // Our reader takes off exactly what the export put on: the texts come back as written.
  WorkbookData book;
  QString error;
  ASSERT_TRUE(ReadWorkbook(path, &book, &error)) << error.toStdString();
  EXPECT_EQ(WbfPadded(SheetTexts(book.sheets[0]), 6), WbfSeenStrings());
}

// The streamed CSV writer encodes each value into its buffer by hand; its bytes are those of
// CsvValue, the one description of a CSV field, for every kind of value a list hands it.
TEST(WorkbookFiles, CsvRowsAreTheBytesOfCsvValue) {
  QTemporaryDir dir;
  const QVariantList values = {
      0, -7, 2147483647, qlonglong(-9007199254740993LL), uint(4000000000U), qulonglong(18446744073709551615ULL),
      QDate(2024, 3, 5), QDate(999, 1, 2), QDate(9999, 12, 31),
      QDateTime(QDate(1990, 7, 29), QTime(0, 0)), QDateTime(QDate(2021, 11, 25), QTime(8, 5, 9)),
      QDateTime(QDate(2021, 11, 25), QTime(23, 59, 59, 999)),
      QStringLiteral("0001"), QStringLiteral("420106199007296389"), QStringLiteral("15877141031"),
      QStringLiteral("0520-79085260"), QStringLiteral("00"), QStringLiteral("0"), QStringLiteral("1234567890123456"),
      QStringLiteral("=1+2"), QStringLiteral("'x"), QStringLiteral("-3"), QStringLiteral("a,\"b\""),
      QStringLiteral("两行\r\n文字"), QStringLiteral("张三😀"), QString(), QVariant(), 4500.5, true,
      // Number-like texts with blanks, thousands, parentheses and a currency sign; a lone
      // surrogate; a text longer than the writer's buffer, with a quote, between short rows.
      QStringLiteral(" 12 "), QStringLiteral("1,000"), QStringLiteral("(5)"), QStringLiteral("¥12"),
      QStringLiteral("2024-03-05 10:00"), QString(QChar(0xD800)) + QStringLiteral("x"),
      QString(70000, u'长') + QStringLiteral("\"尾"), QStringLiteral("after"),
  };
  const QString path = dir.filePath(QStringLiteral("values.csv"));
  auto w = NewSheetWriter(SheetFileKind::Csv);
  ASSERT_TRUE(w->Open(path));
  QByteArray expected = "\xEF\xBB\xBF";
  for (const QVariant& v : values) {
    ASSERT_TRUE(w->WriteRow({v, v}));
    const QByteArray field = CsvValue(v).toUtf8();
    expected += field + ',' + field + "\r\n";
  }
  ASSERT_TRUE(w->Commit()) << w->LastError().toStdString();
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QList<QByteArray> got = f.readAll().split('\n'), want = expected.split('\n');
  ASSERT_EQ(got.size(), want.size());
  for (int i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i;
}

TEST(WorkbookFiles, CsvOfTheChineseCodePageIsRead) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("gbk.csv"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(ToGbk(QStringLiteral("编号,姓名\r\nYG1,\"王,五\"\r\nYG2,赵六\r\n")));
  f.close();
  WorkbookData book;
  QString error;
  ASSERT_TRUE(ReadWorkbook(path, &book, &error)) << error.toStdString();
  const QList<QStringList> expected = {{"编号", "姓名"}, {"YG1", "王,五"}, {"YG2", "赵六"}};
  EXPECT_EQ(SheetTexts(book.sheets[0]), expected);
}

TEST(WorkbookFiles, DamagedOrMissingFilesAreRefused) {
  QTemporaryDir dir;
  const QString good = WbfWrite(SheetFileKind::Xlsx, dir.filePath(QStringLiteral("good.xlsx")));
  QFile g(good);
  ASSERT_TRUE(g.open(QIODevice::ReadOnly));
  const QByteArray bytes = g.readAll();
  g.close();
  const struct {
    const char* name;
    QByteArray content;
  } cases[] = {
      {"truncated.xlsx", bytes.left(bytes.size() / 2)},
      {"zipheader.xlsx", QByteArray("PK\x03\x04") + QByteArray(200, 'x')},
      {"ole.xls", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, '\0')},
      {"text.xlsx", QByteArray("not a workbook")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.content);
    f.close();
    WorkbookData book;
    QString error;
    EXPECT_FALSE(ReadWorkbook(path, &book, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(book.sheets.isEmpty());
  }
  WorkbookData book;
  QString error;
  EXPECT_FALSE(ReadWorkbook(dir.filePath(QStringLiteral("missing.xlsx")), &book, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("missing.xlsx")));
}

TEST(WorkbookFiles, XlsWithSeveralSheetsIsRead) {
  QX_REQUIRE_OFFICE();
  QTemporaryDir dir;
  // The fixture: an .xlsx of three sheets, turned into .xls by LibreOffice.
  const XlsxLib* X = XlsxLib::Get();
  ASSERT_TRUE(X) << XlsxLib::Error().toStdString();
  const QByteArray src = QFile::encodeName(dir.filePath(QStringLiteral("sheets.xlsx")));
  lxw_workbook* wb = X->workbook_new(src.constData());
  lxw_format* date = X->workbook_add_format(wb);
  X->format_set_num_format(date, "yyyy-mm-dd");
  lxw_worksheet* a = X->workbook_add_worksheet(wb, "人员");
  X->worksheet_write_string(a, 0, 0, "姓名", nullptr);
  X->worksheet_write_string(a, 0, 1, "年龄", nullptr);
  X->worksheet_write_string(a, 1, 0, "张三", nullptr);
  X->worksheet_write_number(a, 1, 1, 30, nullptr);
  lxw_worksheet* b = X->workbook_add_worksheet(wb, "工资");
  X->worksheet_write_number(b, 0, 0, 1234.5, nullptr);
  lxw_datetime dt = {2024, 3, 5, 0, 0, 0};
  X->worksheet_write_datetime(b, 0, 1, &dt, date);
  X->workbook_add_worksheet(wb, "空表");
  ASSERT_EQ(X->workbook_close(wb), LXW_NO_ERROR);
  QString error;
  const QString xls = office::Convert(QFile::decodeName(src), dir.path(), QStringLiteral("xls"), &error);
  ASSERT_FALSE(xls.isEmpty()) << error.toStdString();

  WorkbookData book;
  ASSERT_TRUE(ReadWorkbook(xls, &book, &error)) << error.toStdString();
  EXPECT_EQ(book.SheetNames(), (QStringList{"人员", "工资", "空表"}));
  EXPECT_EQ(SheetTexts(book.sheets[0]), (QList<QStringList>{{"姓名", "年龄"}, {"张三", "30"}}));
  EXPECT_EQ(SheetTexts(book.sheets[1]), (QList<QStringList>{{"1234.5", "2024-03-05"}}));
  EXPECT_TRUE(book.sheets[2].rows.isEmpty());
}

TEST(WorkbookFiles, AFailedWriteLeavesTheTargetAsItWas) {
  QTemporaryDir dir;
  const QString target = dir.filePath(QStringLiteral("名单.xlsx"));
  QFile old(target);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("the user's old file");
  old.close();
  for (const SheetFileKind kind : {SheetFileKind::Xlsx, SheetFileKind::Csv}) {
    SCOPED_TRACE(kind == SheetFileKind::Xlsx ? "xlsx" : "csv");
    const QString path = kind == SheetFileKind::Xlsx ? target : dir.filePath(QStringLiteral("名单.csv"));
    if (kind == SheetFileKind::Csv) QFile::copy(target, path);
    {
      FileSizeLimit full(4096);
      ASSERT_TRUE(full.Active());
      auto w = NewSheetWriter(kind);
      bool ok = w->Open(path);
      for (int i = 0; ok && i < 20000; ++i)
        ok = w->WriteRow({QStringLiteral("第%1行的一段较长的文字").arg(i), double(i), QDate(2024, 1, 1)});
      if (ok) ok = w->Commit();
      EXPECT_FALSE(ok);
      EXPECT_TRUE(w->LastError().contains(QStringLiteral("无法写入"))) << w->LastError().toStdString();
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("the user's old file"));
  }
  // Nothing but the two old files remains: no temporary files.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

  // A folder that is not there: refused at once, nothing made.
  auto w = NewSheetWriter(SheetFileKind::Xlsx);
  EXPECT_FALSE(w->Open(dir.filePath(QStringLiteral("nofolder/x.xlsx"))));
  EXPECT_TRUE(w->LastError().contains(QStringLiteral("文件夹不存在")));
}

// A finished export is readable by whoever may read a new file of the folder, and a file it
// replaces keeps its own mode; the temporary file's owner-only mode never reaches the target.
TEST(WorkbookFiles, TheWrittenFileHasTheModeOfAnOrdinaryFile) {
  QTemporaryDir dir;
  const mode_t mask = ::umask(022);
  for (const SheetFileKind kind : {SheetFileKind::Xlsx, SheetFileKind::Csv}) {
    SCOPED_TRACE(kind == SheetFileKind::Xlsx ? "xlsx" : "csv");
    const QString suffix = kind == SheetFileKind::Xlsx ? QStringLiteral(".xlsx") : QStringLiteral(".csv");
    const QString fresh = WbfWrite(kind, dir.filePath(QStringLiteral("新") + suffix));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(fresh).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);

    const QString kept = dir.filePath(QStringLiteral("旧") + suffix);
    WbfWrite(kind, kept);
    ASSERT_EQ(::chmod(QFile::encodeName(kept).constData(), 0640), 0);
    WbfWrite(kind, kept);
    ASSERT_EQ(::stat(QFile::encodeName(kept).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
  }
  ::umask(mask);
}
