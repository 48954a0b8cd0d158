// Filling Word documents without Word: placeholders that Word split into several runs, the
// first table's cells and rows, what a save keeps, what is refused, and text templates.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

#include "common/Gbk.h"
#include "platform/files/DocxFill.h"
#include "reports_word/WordDocs.h"
#include "support/ChildTest.h"

using qxfiles::DocxDocument;
using namespace worddocs;

namespace {

class DocxFillTest : public ::testing::Test {
 protected:
  QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
  // Writes the body as a document and loads it.
  void load(DocxDocument& doc, const QString& body, const QString& header = {},
            const QList<QPair<QString, QByteArray>>& extra = {}) {
    ASSERT_TRUE(WriteDocx(path(QStringLiteral("in.docx")), body, header, extra));
    QString error;
    ASSERT_TRUE(doc.Load(path(QStringLiteral("in.docx")), &error)) << error.toStdString();
  }
  // Saves and loads the document again, as the next reader sees it.
  void reload(DocxDocument& doc, const QString& name = QStringLiteral("out.docx")) {
    QString error;
    ASSERT_TRUE(doc.Save(path(name), &error)) << error.toStdString();
    ASSERT_TRUE(doc.Load(path(name), &error)) << error.toStdString();
  }
  QTemporaryDir dir;
};

}  // namespace

TEST_F(DocxFillTest, PlaceholdersSplitOverRunsAreReplacedWholeWithoutRegardToCase) {
  DocxDocument doc;
  // Word's splits: inside the name, at the brackets, and a format change in the middle.
  load(doc,
       Para({QStringLiteral("编号：[Co"), QStringLiteral("de]"), QStringLiteral(" 姓名：[NAME]")}) +
           Para({QStringLiteral("["), QStringLiteral("name"), QStringLiteral("]/[Na"), QStringLiteral("me]")}) +
           Para({QStringLiteral("[Cod"), QStringLiteral("e"), QStringLiteral("] 与 [Code]")}),
       Para({QStringLiteral("页眉 [c"), QStringLiteral("ode]")}));
  EXPECT_EQ(doc.ReplaceAll(QStringLiteral("[Code]"), QStringLiteral("YG0001")), 4);
  EXPECT_EQ(doc.ReplaceAll(QStringLiteral("[Name]"), QStringLiteral("张三")), 3);
  EXPECT_EQ(doc.ReplaceAll(QStringLiteral("[Sex]"), QStringLiteral("男")), 0);
  reload(doc);
  EXPECT_EQ(doc.BodyText(), QStringLiteral("编号：YG0001 姓名：张三\n张三/张三\nYG0001 与 YG0001"));
  const QString header = QString::fromUtf8(ReadEntry(path(QStringLiteral("out.docx")), QStringLiteral("word/header1.xml")));
  EXPECT_TRUE(header.contains(QStringLiteral("YG0001"))) << header.toStdString();
  EXPECT_FALSE(header.contains(QStringLiteral("ode]")));
  // The runs keep their own look: the bold pieces are still bold.
  const QString xml = QString::fromUtf8(ReadEntry(path(QStringLiteral("out.docx")), QStringLiteral("word/document.xml")));
  EXPECT_EQ(xml.count(QStringLiteral("<w:b/>")), 4);
}

TEST_F(DocxFillTest, AValueHoldingItsOwnPlaceholderIsWrittenOnceAndTheSearchEnds) {
  DocxDocument doc;
  load(doc, Para({QStringLiteral("[Name] und [Na"), QStringLiteral("me]")}));
  EXPECT_EQ(doc.ReplaceAll(QStringLiteral("[Name]"), QStringLiteral("[name]+[Name]")), 2);
  EXPECT_EQ(doc.BodyText(), QStringLiteral("[name]+[Name] und [name]+[Name]"));
}

// 20,000 placeholders in one paragraph, each split over two runs (42 s when the paragraph's
// text was built again for each): each is replaced, the texts between them kept.
TEST_F(DocxFillTest, AParagraphOfManySplitPlaceholdersIsFilledInOnePass) {
  QStringList runs;
  for (int i = 0; i < 20000; ++i) runs << QStringLiteral("%1[Co").arg(i % 10) << QStringLiteral("de]");
  DocxDocument doc;
  load(doc, Para(runs));
  EXPECT_EQ(doc.ReplaceAll(QStringLiteral("[code]"), QStringLiteral("YG")), 20000);
  QString expected;
  for (int i = 0; i < 20000; ++i) expected += QStringLiteral("%1YG").arg(i % 10);
  EXPECT_EQ(doc.BodyText(), expected);
}

TEST_F(DocxFillTest, ASaveKeepsBlanksOtherPartsAndTheirOrder) {
  const QByteArray picture("\x89PNG\r\n\x1a\n\0\0binary", 16);
  DocxDocument doc;
  load(doc,
       QStringLiteral("<w:p><w:r><w:t>a</w:t></w:r><w:r><w:t xml:space=\"preserve\">  </w:t></w:r>"
                      "<w:r><w:t>b &amp; &lt;c&gt;</w:t></w:r></w:p>") +
           Para({QStringLiteral(" [X] ")}),
       QString(), {qMakePair(QStringLiteral("word/media/image1.png"), picture)});
  const QStringList before = EntryNames(path(QStringLiteral("in.docx")));
  doc.ReplaceAll(QStringLiteral("[X]"), QStringLiteral(" x "));
  reload(doc);
  EXPECT_EQ(doc.BodyText(), QStringLiteral("a  b & <c>\n  x  "));
  EXPECT_EQ(EntryNames(path(QStringLiteral("out.docx"))), before);
  EXPECT_EQ(ReadEntry(path(QStringLiteral("out.docx")), QStringLiteral("word/media/image1.png")), picture);
  // Saving over an existing file replaces it.
  DocxDocument again;
  load(again, Para({QStringLiteral("second")}));
  reload(again);
  EXPECT_EQ(again.BodyText(), QStringLiteral("second"));
}

TEST_F(DocxFillTest, TheFirstTableCellsAndRowCopies) {
  DocxDocument doc;
  load(doc, Para({QStringLiteral("前言")}) +
                Table({{QStringLiteral("序号"), QStringLiteral(" 名|称 "), QStringLiteral("数量")},
                       {QStringLiteral("[PS]12"), QStringLiteral("*Name"), QStringLiteral("Amount")},
                       {QStringLiteral("[PTotal]"), QString(), QStringLiteral("Sum")}}) +
                Table({{QStringLiteral("second table")}}));
  ASSERT_TRUE(doc.HasTable());
  EXPECT_EQ(doc.RowCount(), 3);
  EXPECT_EQ(doc.ColumnCount(), 3);
  EXPECT_EQ(doc.CellText(1, 2), QStringLiteral("名称"));  // runs joined, blanks trimmed
  EXPECT_EQ(doc.CellText(2, 1), QStringLiteral("[PS]12"));
  EXPECT_EQ(doc.CellText(4, 1), QString());
  EXPECT_EQ(doc.CellText(1, 4), QString());
  EXPECT_FALSE(doc.SetCellText(4, 1, QStringLiteral("x")));

  // An emptied cell keeps its look for the text written later, in the row and in its copies.
  ASSERT_TRUE(doc.SetCellText(2, 2, QString()));
  ASSERT_TRUE(doc.InsertRowCopies(2, 2, 2));
  EXPECT_FALSE(doc.InsertRowCopies(9, 2, 1));
  ASSERT_TRUE(doc.SetCellText(3, 2, QStringLiteral("甲")));
  ASSERT_TRUE(doc.SetCellText(1, 2, QStringLiteral("名称 ")));
  reload(doc);
  EXPECT_EQ(doc.RowCount(), 5);
  EXPECT_EQ(doc.BodyText(), QStringLiteral("前言\n序号\t名称 \t数量\n[PS]12\t\tAmount\n[PS]12\t甲\tAmount\n"
                                           "[PS]12\t\tAmount\n[PTotal]\t\tSum\nsecond table"));
  const QString xml = QString::fromUtf8(ReadEntry(path(QStringLiteral("out.docx")), QStringLiteral("word/document.xml")));
  EXPECT_TRUE(xml.contains(QStringLiteral("<w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">甲</w:t></w:r>")))
      << xml.toStdString();
  // "名" plain and "称" bold became one run in the look of the first: plain.
  EXPECT_EQ(xml.count(QStringLiteral("<w:b/>")), 3);
  EXPECT_FALSE(xml.contains(QStringLiteral(">称")));
}

TEST_F(DocxFillTest, WhatIsNotAWordDocumentIsRefused) {
  const QString text = path(QStringLiteral("plain.docx"));
  QFile f(text);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("just text");
  f.close();
  const QString noDocument = path(QStringLiteral("nodoc.docx"));
  ASSERT_TRUE(WriteZip(noDocument, {qMakePair(QStringLiteral("xl/workbook.xml"), QByteArray("<workbook/>"))}));
  const QString broken = path(QStringLiteral("broken.docx"));
  ASSERT_TRUE(WriteZip(broken, {qMakePair(QStringLiteral("word/document.xml"), QByteArray("<w:document><w:body>"))}));
  for (const QString& file : {text, noDocument, broken, path(QStringLiteral("missing.docx"))}) {
    DocxDocument doc;
    QString error;
    EXPECT_FALSE(doc.Load(file, &error)) << file.toStdString();
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(doc.HasTable());
  }
}

// Elements nested deeper than any document are refused at once, naming the file, instead of
// running the stack out when the tree is written, searched or freed; a deep but sane nesting
// is filled and saved.
TEST_F(DocxFillTest, ATemplateNestedTooDeepIsRefusedByName) {
  auto nested = [](int levels) {
    return QString(QStringLiteral("<w:sdt>")).repeated(levels) + Para({QStringLiteral("[Code]")}) +
           QString(QStringLiteral("</w:sdt>")).repeated(levels);
  };
  for (const int levels : {100000, 1000000}) {
    SCOPED_TRACE(levels);
    const QString file = path(QStringLiteral("深.docx"));
    ASSERT_TRUE(WriteZip(file, {qMakePair(QStringLiteral("word/document.xml"), Document(nested(levels)))}));
    DocxDocument doc;
    QString error;
    EXPECT_FALSE(doc.Load(file, &error));
    EXPECT_TRUE(error.contains(file) && error.contains(QStringLiteral("嵌套"))) << error.toStdString();
  }
  DocxDocument doc;
  load(doc, nested(400));
  EXPECT_EQ(doc.ReplaceAll(QStringLiteral("[Code]"), QStringLiteral("YG0001")), 1);
  reload(doc);
  EXPECT_EQ(doc.BodyText(), QStringLiteral("YG0001"));
}

// The child: loads the template named in QX_TEST_DOCX with 1 GB of address space beyond what
// it maps already (under the address sanitizer that includes its shadow) and says what became
// of it.
TEST(DocxChild, DISABLED_LoadsWithinOneGigabyte) {
  QFile statm(QStringLiteral("/proc/self/statm"));
  ASSERT_TRUE(statm.open(QIODevice::ReadOnly));
  const rlim_t mapped = rlim_t(statm.readAll().split(' ').value(0).toLongLong()) * rlim_t(getpagesize());
  const rlimit limit{mapped + (rlim_t(1) << 30), mapped + (rlim_t(1) << 30)};
  ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
  DocxDocument doc;
  QString error;
  const bool read = doc.Load(qEnvironmentVariable("QX_TEST_DOCX"), &error);
  std::printf("%s %s\n", read ? "read" : "refused", error.toUtf8().constData());
  std::fflush(stdout);
}

// A template of 800 KB that inflates to 800 MB: refused with a message naming it, within a
// 1 GB address space.
TEST_F(DocxFillTest, ATemplateInflatingPastTheCapIsRefusedWithinOneGigabyte) {
  const QString file = path(QStringLiteral("炸弹.docx"));
  {
    QuaZip zip(file);
    ASSERT_TRUE(zip.open(QuaZip::mdCreate));
    QuaZipFile doc(&zip);
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly, QuaZipNewInfo(QStringLiteral("word/document.xml"))));
    doc.write(Document(Para({QStringLiteral("[Code]")})));
    doc.close();
    QuaZipFile media(&zip);
    ASSERT_TRUE(media.open(QIODevice::WriteOnly, QuaZipNewInfo(QStringLiteral("word/media/image1.png")), nullptr, 0,
                           8, 9));
    const QByteArray zeros(1 << 20, '\0');
    for (int i = 0; i < 800; ++i) ASSERT_EQ(media.write(zeros), zeros.size());
    media.close();
    zip.close();
  }
  EXPECT_LT(QFileInfo(file).size(), 1 << 20);
  auto child = StartChildTest(QStringLiteral("DocxChild.DISABLED_LoadsWithinOneGigabyte"), [&] {
    QProcessEnvironment env;
    env.insert(QStringLiteral("QX_TEST_DOCX"), file);
    return env;
  }());
  ASSERT_TRUE(child->waitForFinished(120000));
  const QString said = QString::fromUtf8(child->readAll());
  EXPECT_EQ(child->exitStatus(), QProcess::NormalExit) << said.toStdString();
  EXPECT_EQ(child->exitCode(), 0) << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("refused")) && said.contains(file) && said.contains(QStringLiteral("超过")))
      << said.toStdString();
}

TEST(TextTemplateTest, PlaceholdersInTextAndRtf) {
  struct Case {
    QString text, placeholder, value, expected;
    int count;
  } cases[] = {
      {QStringLiteral("[Name]/[NAME]/[name"), QStringLiteral("[Name]"), QStringLiteral("张三"),
       QStringLiteral("张三/张三/[name"), 2},
      {QStringLiteral("[A][A]"), QStringLiteral("[A]"), QStringLiteral("[A][A]"), QStringLiteral("[A][A][A][A]"), 2},
      {QStringLiteral("[A]"), QStringLiteral("[A]"), QString(), QString(), 1},
      {QStringLiteral("none"), QStringLiteral("[A]"), QStringLiteral("x"), QStringLiteral("none"), 0},
  };
  for (Case c : cases) {
    EXPECT_EQ(qxfiles::ReplaceAllText(c.text, c.placeholder, c.value), c.count) << c.expected.toStdString();
    EXPECT_EQ(c.text, c.expected);
  }
  EXPECT_EQ(qxfiles::RtfEscape(QStringLiteral("a{b}\\c 张\r\nd\n")),
            QStringLiteral("a\\{b\\}\\\\c \\u24352?\\line d\\line "));
  // Characters beyond U+7FFF go as RTF's negative numbers.
  EXPECT_EQ(qxfiles::RtfEscape(QStringLiteral("鿿")), QStringLiteral("\\u-24577?"));
}

TEST(TextTemplateTest, TextFilesAreWrittenBackInTheirOwnEncoding) {
  QTemporaryDir dir;
  struct Case {
    const char* name;
    QByteArray bytes;
    bool rtf;
  } cases[] = {
      {"utf8.txt", QStringLiteral("姓名：[Name]").toUtf8(), false},
      {"bom.txt", "\xEF\xBB\xBF" + QStringLiteral("姓名：[Name]").toUtf8(), false},
      {"gbk.txt", ToGbk(QStringLiteral("姓名：[Name]")), false},
      {"a.rtf", QByteArray("{\\rtf1\\ansi \\'d0\\'d5 [Name]}"), true},
  };
  for (const Case& c : cases) {
    const QString file = QDir(dir.path()).filePath(QLatin1String(c.name));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.bytes);
    f.close();
    qxfiles::TextTemplate tpl;
    QString error;
    ASSERT_TRUE(qxfiles::LoadTextTemplate(file, c.rtf, &tpl, &error)) << c.name;
    qxfiles::ReplaceAllText(tpl.text, QStringLiteral("[Name]"),
                            c.rtf ? qxfiles::RtfEscape(QStringLiteral("张三")) : QStringLiteral("张三"));
    ASSERT_TRUE(qxfiles::SaveTextTemplate(file, tpl, &error)) << c.name;
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    f.close();
    QByteArray expected = c.bytes;
    expected.replace(QByteArray("[Name]"), c.rtf ? QByteArray("\\u24352?\\u19977?") : QByteArray());
    if (!c.rtf) {
      const QByteArray name = QByteArray(c.name) == "gbk.txt" ? ToGbk(QStringLiteral("张三")) : QStringLiteral("张三").toUtf8();
      expected = c.bytes;
      expected.replace(QByteArray("[Name]"), name);
    }
    EXPECT_EQ(written, expected) << c.name;
  }
}
