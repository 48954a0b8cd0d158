// The Word output of a record: its fields into their placeholders, detail sections grown by
// their rows with totals, the design errors it names, the output file and its questions, and
// the filled document as LibreOffice reads it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include "common/mdlString.h"
#include "platform/db/DataLink.h"
#include "platform/files/DocxFill.h"
#include "platform/os/Shell.h"
#include "reports/mdlWordOut.h"
#include "reports_word/WordDocs.h"
#include "support/EngineDb.h"
#include "support/InstallDbs.h"
#include "support/ModalDriver.h"
#include "support/OfficeConvert.h"
#include "support/TempInstall.h"
#include "system/MainLink.h"
#include "system/SysGlobals.h"
#include "system/SysSetting.h"

using qxfiles::DocxDocument;
using namespace worddocs;

namespace {

// The main window's progress display as the output drives it.
class WordProgressWindow : public IMainWindow {
 public:
  // Opening from the main window is declined; the tests using this window look only at what the
  // output reports to the progress display.
  bool OpenFile(int) override { return false; }
  // The caption is stored behind "on:" in the same list as "off", so one comparison of events
  // proves the caption, the order and that nothing was switched on twice.
  void SetProgressOn(const QString& caption) override { events << QStringLiteral("on:") + caption; }
  // Values go into a list of their own, so their order and the last one can be checked without the
  // on and off events between them.
  void SetProgressValue(int value) override { values << value; }
  void SetProgressStep(int) override {}
  void SetProgressOff(const QString&) override { events << QStringLiteral("off"); }
  QWidget* Widget() override { return nullptr; }
  QStringList events;
  QList<int> values;
};

// The path climbs out of the build's data directory to the report templates, so the tests fill the
// real form instead of a copy written here.
QString ShippedStaffForm() {
  return QDir(QStringLiteral(QX_BUILD_DATA_DIR)).filePath(QStringLiteral("../Report/Word/员工登记表.docx"));
}

}  // namespace

// Runs each test against the engine given as its parameter, on a fresh data file with two
// employees: 7 has three attendance rows and one transfer, 8 has no detail rows at all.
class WordOutTest : public ::testing::TestWithParam<Engine> {
 protected:
  // The order matters: the globals are cleared first, then the system database and the data file
  // are opened, and only then can exec() run, because it goes through gSys.DB.
  void SetUp() override {
    ResetSysGlobals();
    testdb::OpenSysDb(install);
    QX_OPEN_ENGINE_DATA_FILE(file, GetParam(), QStringLiteral("qx_word"));
    // The birthday carries a midnight time that the filled document must not show, and HSTxDays is
    // 0 so that the money form and the plain form of a zero can both be checked.
    exec(QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name, Sex, Birthday, HSTxDays, DepartMent) "
                        "Values (7, 1, 'YG0007', '张三', '男', '1990-05-06 00:00:00', 0, '财务部')"));
    exec(QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name) Values (8, 1, 'YG0008', '李四')"));
    // These rows give the totals expected below: JBDays 1.5 + 2 + 0.25 = 3.75 and TXDays 1 + 0 + 0
    // = 1.
    for (const char* row : {"(1, 7, '2024-01-02 00:00:00', '加班', 1.5, 1)", "(2, 7, '2024-01-09 00:00:00', '加班', 2, 0)",
                            "(3, 7, '2024-02-01 00:00:00', '调休', 0.25, 0)"})
      exec(QStringLiteral("Insert Into RS_KQB (ID, ObjID, TXDate, KQType, JBDays, TXDays) Values ") + QLatin1String(row));
    exec(QStringLiteral("Insert Into RS_DDGL (ID, ObjID, DDDate, OldDepartment, NewDepartment, Reason) "
                        "Values (1, 7, '2023-03-01 00:00:00', '人事部', '财务部', '调往财务部')"));
    // Both folders lie in the test's temporary directory and are only named here, not created; a
    // test that needs a file in the output folder beforehand has to make the folder itself.
    gSet.DftPathRpt = QDir(dir.path()).filePath(QStringLiteral("Report"));
    gSet.DftPathOutput = QDir(dir.path()).filePath(QStringLiteral("Output"));
  }
  // WordPrintTest registers its own progress member and a launcher that captures the fixture, so
  // both are taken out here, before the fixture is destroyed and they would dangle.
  void TearDown() override {
    SetMainWindow(nullptr);
    Shell::SetLauncherForTests({});
    ResetSysGlobals();
  }
  void exec(const QString& sql) { testdb::Exec(*gSys.DB, sql); }
  // A failed query is recorded with its SQL and the database's message, but the empty pointer is
  // still returned; a test that dereferences the result has to assert it first.
  RecordsetPtr open(const QString& sql) {
    RecordsetPtr rs = gSys.DB->OpenRs(sql);
    EXPECT_TRUE(rs) << sql.toStdString() << ": " << gSys.DB->LastError().toStdString();
    return rs;
  }
  RecordsetPtr staff(int id) { return open(QStringLiteral("Select * From RS_Employee Where ID=%1").arg(id)); }
  QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
  // An ASSERT in here ends only this helper, not the calling test, which goes on with whatever the
  // document then holds.
  void load(DocxDocument& doc, const QString& body) {
    ASSERT_TRUE(WriteDocx(path(QStringLiteral("t.docx")), body));
    QString error;
    ASSERT_TRUE(doc.Load(path(QStringLiteral("t.docx")), &error)) << error.toStdString();
  }
  // BodyText puts each paragraph and each table row on a line of its own, with tabs between cells,
  // so a whole table can be compared as a list of strings.
  QStringList lines(const DocxDocument& doc) { return doc.BodyText().split(QLatin1Char('\n')); }

  TempInstall install;
  EngineDataFile file;
  QTemporaryDir dir;
  ModalDriver modal;
};

TEST_P(WordOutTest, FieldsFillTheirPlaceholdersButTheFirstAndMoneyOnlyForMoneyFields) {
  DocxDocument doc;
  // [Name] is cut in two so that it spans a plain and a bold run, and [code] differs in case from
  // the field. Remark and Age are not set by SetUp: one is expected as empty text, the other as 0.
  load(doc, Para({QStringLiteral("[ID]|[code]|[Na"), QStringLiteral("me]|[Birthday]|[Remark]|[Age]")}) +
                Para({QStringLiteral("{HSTxDays}|{Name}|[HSTxDays]")}));
  RecordsetPtr rs = staff(7);
  ASSERT_TRUE(rs);
  QList<double> shares;
  mdlRpt::FillWordFields(doc, *rs, [&](double s) { shares << s; });
  // [ID] stays because the first field is skipped. Braces ask for the amount in Chinese, which
  // HSTxDays gets, while {Name} is left standing because Name is not a money field.
  EXPECT_EQ(lines(doc), (QStringList{QStringLiteral("[ID]|YG0007|张三|1990-05-06||0"),
                                     mdlString::MoneyToChinese(0) + QStringLiteral("|{Name}|0")}));
  // Asserted rather than expected, because last() must not be called on an empty list.
  ASSERT_FALSE(shares.isEmpty());
  // The share counts the fields before the current one, so it ends one step short of 1: with 10
  // fields the last report would be 0.9.
  EXPECT_DOUBLE_EQ(shares.last(), double(rs->FieldCount() - 1) / rs->FieldCount());
}

TEST_P(WordOutTest, SectionsGrowByTheirRowsAndTotalTheirColumns) {
  // Section one is served by the caller's rows (its number is not read), section two by its
  // own table definition (7104, the attendance rows), a spare row before its totals.
  DocxDocument doc;
  // In a section's template row the first cell holds the [PS] marker and the others name the
  // fields of their columns. In the [PTotal] row, "Sum" marks the columns to add up.
  load(doc, Table({{QStringLiteral("序号"), QStringLiteral("日期"), QStringLiteral("原部门"), QStringLiteral("新部门")},
                   {QStringLiteral("[PS]0"), QStringLiteral("DDDate"), QStringLiteral("OldDepartment"),
                    QStringLiteral("NewDepartment")},
                   {QStringLiteral("序号"), QStringLiteral("日期"), QStringLiteral("加班"), QStringLiteral("调休")},
                   {QStringLiteral("[PS]7104"), QStringLiteral("TXDate"), QStringLiteral("JBDays"), QStringLiteral("TXDays")},
                   {QString(), QString(), QString(), QString()},
                   {QStringLiteral("[PTotal]"), QString(), QStringLiteral("Sum"), QStringLiteral("Sum")},
                   {QStringLiteral("备注"), QString(), QString(), QString()}}));
  // The transfer rows passed here go to the first section, although its marker says 0; the second
  // section finds its rows through the record ID 7.
  mdlRpt::FillWordDetails(doc, 7, open(QStringLiteral("Select * From RS_DDGL Where ObjID=7")));
  // Seven template rows become eight: three attendance rows take the place of the template row and
  // the spare one, so no blank row is left before the totals. Numbering starts again at 1 in each
  // section.
  EXPECT_EQ(lines(doc), (QStringList{QStringLiteral("序号\t日期\t原部门\t新部门"),
                                     QStringLiteral("1\t2023-03-01\t人事部\t财务部"),
                                     QStringLiteral("序号\t日期\t加班\t调休"),
                                     // doubles show two places
                                     QStringLiteral("1\t2024-01-02\t1.50\t1.00"),
                                     QStringLiteral("2\t2024-01-09\t2.00\t0.00"),
                                     QStringLiteral("3\t2024-02-01\t0.25\t0.00"),
                                     QStringLiteral("合计：\t\t3.75\t1.00"),
                                     QStringLiteral("备注\t\t\t")}));
  EXPECT_TRUE(modal.shown().empty());
}

TEST_P(WordOutTest, ARecordWithoutDetailRowsEmptiesItsTemplateRow) {
  DocxDocument doc;
  load(doc, Table({{QStringLiteral("[PS]7104"), QStringLiteral("TXDate"), QStringLiteral("JBDays")},
                   {QStringLiteral("[PTotal]"), QString(), QStringLiteral("Sum")}}));
  // Employee 8 has no attendance rows and the caller passes none. The template row stays in the
  // table with its cells emptied, so no marker or field name is left, and the sum is written as
  // 0.00.
  mdlRpt::FillWordDetails(doc, 8, nullptr);
  EXPECT_EQ(lines(doc), (QStringList{QStringLiteral("\t\t"), QStringLiteral("合计：\t\t0.00")}));
}

TEST_P(WordOutTest, DesignErrorsAreNamedOncePerSection) {
  // The answers have to be registered before the call, since the dialogs come up while
  // FillWordDetails is running.
  modal.answer(QStringLiteral("报表设计错误重点查看 [PS]999部分设置！"), vbOK);
  modal.answer(QStringLiteral("字段NoSuchField不存在，请重新设置一下Word模版"), vbOK);
  DocxDocument doc;
  load(doc, Table({{QStringLiteral("[PS]999"), QStringLiteral("Code")},
                   {QStringLiteral("[PS]7104"), QStringLiteral("NoSuchField")},
                   {QStringLiteral("[PTotal]"), QStringLiteral("Sum")}}));
  // Without rows from the caller, the first section depends on its own number too, and 999 leads
  // to the first message.
  mdlRpt::FillWordDetails(doc, 7, nullptr);
  // Two messages in all: the missing field is met in a section of three rows but is reported once,
  // not once per row.
  ASSERT_EQ(modal.shown().size(), 2u);
  EXPECT_EQ(modal.shown()[0].icon, vbExclamation);
  // The missing field's rows still get their numbers, and its sum stays 0.
  EXPECT_EQ(lines(doc), (QStringList{QStringLiteral("\t"), QStringLiteral("1\t"), QStringLiteral("2\t"),
                                     QStringLiteral("3\t"), QStringLiteral("合计：\t0.00")}));
}

INSTANTIATE_TEST_SUITE_P(Engines, WordOutTest, ::testing::Values(Engine::File, Engine::Server), EngineName);

TEST(WordOutPathTest, TheRecordCodeIsMadeSafeAsAFileName) {
  struct Case {
    QString code, templ, expected;
  } cases[] = {
      {QStringLiteral("YG0001"), QStringLiteral("/t/员工登记表.docx"), QStringLiteral("/out/YG0001_员工登记表.docx")},
      {QString(), QStringLiteral("/t/a.txt"), QStringLiteral("/out/_a.txt")},
      {QStringLiteral("../../etc/x"), QStringLiteral("/t/a.docx"), QStringLiteral("/out/.._.._etc_x_a.docx")},
      {QStringLiteral("A:B*C?\"<>|\\D"), QStringLiteral("C:\\t\\b.rtf"), QStringLiteral("/out/A_B_C______D_b.rtf")},
      {QStringLiteral(" X1 "), QStringLiteral("/t/old.DOC"), QStringLiteral("/out/X1_old.docx")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(mdlRpt::WordOutputPath(QStringLiteral("/out"), c.code, c.templ), c.expected) << c.code.toStdString();
}

// The whole output through its dialogs, on the stand-alone data file.
class WordPrintTest : public WordOutTest {
 protected:
  void SetUp() override {
    WordOutTest::SetUp();
    // A fatal failure or a skip in the base SetUp returns only from that function, so it has to be
    // checked here before going on.
    if (HasFatalFailure() || IsSkipped()) return;
    SetMainWindow(&progress);
    // Records what would be opened and reports success, so no file manager starts during the
    // tests.
    Shell::SetLauncherForTests([this](const QString& what, const QStringList&) {
      opened << what;
      return true;
    });
  }
  // Picks the template in the open dialog and answers the closing question.
  void print(const QString& templ, int openFolder = vbNo) {
    // Both answers are registered before PrintWord runs. The closing question is matched by its
    // beginning because the output path follows in the same message.
    modal.answerFile(QString(), templ);
    modal.answer(QStringLiteral("已经成功生成新报表Word文档"), openFolder, ModalDriver::Contains);
    mdlRpt::PrintWord(staff(7), nullptr);
  }
  QString output(const QString& name) const { return QDir(gSet.DftPathOutput).filePath(name); }

  WordProgressWindow progress;
  QStringList opened;
};

TEST_P(WordPrintTest, TheShippedFormIsFilledIntoTheOutputFolder) {
  ASSERT_TRUE(QFileInfo::exists(ShippedStaffForm()));
  print(ShippedStaffForm(), vbYes);
  const QString out = output(QStringLiteral("YG0007_员工登记表.docx"));
  ASSERT_TRUE(QFileInfo::exists(out));
  // The closing question names the full path of the file just written.
  EXPECT_EQ(modal.shown().back().text,
            QStringLiteral("已经成功生成新报表Word文档") + out + QStringLiteral(",是否现在打开文档的文件夹？"));
  // Answering Yes opens the folder, passed as a file URL, and not the document itself.
  EXPECT_EQ(opened, QStringList{QUrl::fromLocalFile(QFileInfo(out).absolutePath()).toString()});
  // The dialog started where the shipped templates are.
  EXPECT_EQ(modal.shown().front().initDir, QDir(gSet.DftPathRpt).filePath(QStringLiteral("Word")));

  DocxDocument doc;
  QString error;
  ASSERT_TRUE(doc.Load(out, &error)) << error.toStdString();
  const QString text = doc.BodyText();
  // One sample from each kind of filling: a placeholder within text, fields in table cells, a row
  // from each detail section, and the totals.
  for (const QString& seen : {QStringLiteral("编号：YG0007"), QStringLiteral("姓名\t张三\t性别\t男"),
                              QStringLiteral("1\t2023-03-01\t人事部\t财务部"), QStringLiteral("3\t2024-02-01\t0.25\t0.00"),
                              QStringLiteral("合计：\t\t3.75\t1.00")})
    EXPECT_TRUE(text.contains(seen)) << seen.toStdString() << "\n" << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("[PS]")));
  EXPECT_FALSE(text.contains(QStringLiteral("[Name]")));

  // The display went on with its caption, only forward, and off at the end.
  EXPECT_EQ(progress.events, (QStringList{QStringLiteral("on:正在导出Word报表，请耐心等待"), QStringLiteral("off")}));
  ASSERT_FALSE(progress.values.isEmpty());
  EXPECT_EQ(progress.values.back(), 100);
  // Equal neighbours pass, so a value may be reported twice; only a step back fails, and then the
  // message lists all the values.
  EXPECT_TRUE(std::is_sorted(progress.values.begin(), progress.values.end()))
      << QStringList([&] {
           QStringList s;
           for (int v : progress.values) s << QString::number(v);
           return s;
         }()).join(QLatin1Char(',')).toStdString();
}

TEST_P(WordPrintTest, AnExistingOutputIsReplacedOnlyWhenTheUserSaysSo) {
  const QString out = output(QStringLiteral("YG0007_员工登记表.docx"));
  // The folder does not exist yet, and opening the file for writing would not create it.
  QDir().mkpath(gSet.DftPathOutput);
  QFile f(out);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // This content is no Word document, so the successful load at the end proves that the file was
  // really replaced.
  f.write("kept");
  f.close();
  const QString question = QStringLiteral("文件[") + out + QStringLiteral("]已经存在，是否覆盖它？");

  modal.answerFile(QString(), ShippedStaffForm());
  modal.answer(question, vbNo);
  mdlRpt::PrintWord(staff(7), nullptr);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("kept"));
  f.close();
  // The question comes before the progress display is switched on, so declining leaves no events
  // at all.
  EXPECT_TRUE(progress.events.isEmpty());

  modal.answer(question, vbYes);
  print(ShippedStaffForm());
  DocxDocument doc;
  QString error;
  EXPECT_TRUE(doc.Load(out, &error)) << error.toStdString();
}

TEST_P(WordPrintTest, CancellingTheTemplateEndsQuietly) {
  // An empty file name stands for the cancelled dialog.
  modal.answerFile(QString(), QString());
  mdlRpt::PrintWord(staff(7), nullptr);
  EXPECT_EQ(modal.shown().size(), 1u);
  // The output folder may be missing or empty; only a file in it would be wrong.
  EXPECT_FALSE(QDir(gSet.DftPathOutput).exists() && !QDir(gSet.DftPathOutput).isEmpty());
}

TEST_P(WordPrintTest, TextTemplatesAreFilledAsText) {
  struct Case {
    const char* name;
    QByteArray in, out;
  } cases[] = {
      {"卡片.txt", QStringLiteral("[Code] [name] {HSTxDays}").toUtf8(),
       (QStringLiteral("YG0007 张三 ") + mdlString::MoneyToChinese(0)).toUtf8()},
      {"卡片.rtf", QByteArray("{\\rtf1\\ansi [Name]\\par [Code]}"), QByteArray("{\\rtf1\\ansi \\u24352?\\u19977?\\par YG0007}")},
  };
  for (const Case& c : cases) {
    const QString templ = path(QString::fromUtf8(c.name));
    QFile f(templ);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.in);
    f.close();
    print(templ);
    QFile out(output(QStringLiteral("YG0007_") + QString::fromUtf8(c.name)));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly)) << c.name;
    // Compared as bytes, so a change of encoding or line ends would show as well.
    EXPECT_EQ(out.readAll(), c.out) << c.name;
  }
}

TEST_P(WordPrintTest, AnUnreadableTemplateIsReportedAndLogged) {
  const QString templ = path(QStringLiteral("坏.docx"));
  QFile f(templ);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a zip");
  f.close();
  modal.answerFile(QString(), templ);
  modal.answer(QStringLiteral("75:"), vbOK, ModalDriver::Contains);
  // The recorder is set up before the call so that it catches the one error PrintWord logs next to
  // the message shown to the user.
  std::vector<ErrorRecord> errors;
  ErrorRecorder recorder(errors);
  mdlRpt::PrintWord(staff(7), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].source, QStringLiteral("mdlRpt"));
  EXPECT_EQ(errors[0].procedure, QStringLiteral("PrintWord"));
  // The display was already on when loading failed and must be switched off again. value(1) gives
  // an empty string if there is no second event, so the check fails instead of crashing.
  EXPECT_EQ(progress.events.value(1), QStringLiteral("off"));
  EXPECT_FALSE(QFileInfo::exists(output(QStringLiteral("YG0007_坏.docx"))));
}

// Without LibreOffice a ".doc" template cannot be read: the user is told so and nothing is
// written.
TEST_P(WordPrintTest, ADocTemplateWithoutLibreOfficeIsRefused) {
  const QString templ = path(QStringLiteral("旧表.doc"));
  QFile f(templ);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("\xD0\xCF\x11\xE0 an old Word file");
  f.close();
  const QByteArray oldPath = qgetenv("PATH");
  // With PATH pointing to a folder that does not exist, no LibreOffice is found even on a machine
  // that has it.
  qputenv("PATH", QFile::encodeName(path(QStringLiteral("no-programs-here"))));
  modal.answerFile(QString(), templ);
  modal.answer(QStringLiteral("没有安装LibreOffice，不能使用Word 97-2003格式(.doc)的模版，请把模版另存为.docx格式后再选用！"),
               vbOK);
  mdlRpt::PrintWord(staff(7), nullptr);
  // Restored right after the call, before any check, so that the later tests in this process find
  // their programs again.
  qputenv("PATH", oldPath);
  EXPECT_EQ(modal.shown().back().icon, vbExclamation);
  // The output of a .doc template would carry the .docx extension, so that is the name to look
  // for.
  EXPECT_FALSE(QFileInfo::exists(output(QStringLiteral("YG0007_旧表.docx"))));
  EXPECT_EQ(progress.events.value(1), QStringLiteral("off"));
}

// LibreOffice reads the filled form and sees the values; a ".doc" template is converted by it
// before it is filled.
TEST_P(WordPrintTest, LibreOfficeReadsTheFilledFormAndConvertsDocTemplates) {
  QX_REQUIRE_OFFICE();
  QString error;
  const QString doc = office::Convert(ShippedStaffForm(), dir.path(), QStringLiteral("doc"), &error);
  ASSERT_FALSE(doc.isEmpty()) << error.toStdString();
  // Drops the recording launcher from SetUp, which would only claim that the converter had run.
  // Since print() answers No by default, no folder is opened for real.
  Shell::SetLauncherForTests({});  // the converter runs for real
  print(doc);
  const QString out = output(QStringLiteral("YG0007_员工登记表.docx"));
  ASSERT_TRUE(QFileInfo::exists(out));
  const QString textDir = path(QStringLiteral("text"));
  QDir().mkpath(textDir);
  // The filter asks for UTF-8 explicitly, which the decoding below relies on. The text goes into
  // its own folder, apart from the converted template.
  const QString txt = office::Convert(out, textDir, QStringLiteral("txt:Text (encoded):UTF8"), &error);
  ASSERT_FALSE(txt.isEmpty()) << error.toStdString();
  QFile f(txt);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(f.readAll());
  for (const QString& seen : {QStringLiteral("YG0007"), QStringLiteral("张三"), QStringLiteral("财务部"),
                              QStringLiteral("2024-02-01"), QStringLiteral("合计："), QStringLiteral("3.75")})
    EXPECT_TRUE(text.contains(seen)) << seen.toStdString() << "\n" << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("[PS]")));
}

// The dialogs and files are tested on the file engine only; the filling itself runs on both
// engines in WordOutTest.
INSTANTIATE_TEST_SUITE_P(File, WordPrintTest, ::testing::Values(Engine::File), EngineName);
