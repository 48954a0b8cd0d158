// The report window's life cycle: which files it opens and how it says so when it cannot, that
// it never writes the template it opened, the export that runs without showing the window, the
// design view of the unfilled template, and its registration with the callers.
#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QPrinterInfo>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>

#include "platform/files/WorkbookReader.h"
#include "platform/os/Shell.h"
#include "platform/os/clsPrint.h"
#include "system/ReportLink.h"
#include "reports_preview/PreviewFixture.h"

namespace {

class PreviewLifeTest : public PreviewTest {
 protected:
  PreviewLifeTest() {
    exec(*gSys.DB, QStringLiteral("Create Table T_Staff (ID INT PRIMARY KEY, Code VARCHAR(20), Name VARCHAR(50))"));
    exec(*gSys.DB, QStringLiteral("Insert Into T_Staff Values (1, 'YG01', '张三'), (2, 'YG02', '李四')"));
  }

  // A plain list of the staff: row 3 the band, a parameter cell in row 1.
  QString staffList() {
    return tab(QStringLiteral("名单"), 4, 2, [](ReportSheet& s) {
      s.SetUserString(1, 1, 1, 1, QStringLiteral("l_corpname"));
      s.SetCellText(2, 1, QStringLiteral("编号"));
      s.SetDataField(3, 1, QStringLiteral("Code"));
      s.SetDataField(3, 2, QStringLiteral("Name"));
      s.SetCellText(4, 1, QStringLiteral("制表"));
    });
  }

  static QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

// Opening, filling, switching to design and back, and closing never write the template file.
TEST_F(PreviewLifeTest, TheTemplateFileIsOnlyRead) {
  const QString path = staffList();
  const QByteArray before = bytesOf(path);
  const QDateTime stamp = QFileInfo(path).lastModified();
  {
    auto w = open(path, nullptr, rs(QStringLiteral("Select * From T_Staff Order By ID")),
                  {{"l_corpname", QStringLiteral("示范公司")}});
    EXPECT_EQ(column(w->Sheet(), 1, 1, 5), (QStringList{"示范公司", "编号", "YG01", "YG02", "制表"}));
    w->tabRpt->setCurrentIndex(1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("报表设计"));
    // Design shows the unfilled template.
    EXPECT_EQ(w->Sheet()->RowCount(), 4);
    EXPECT_EQ(w->Sheet()->DataField(3, 1), QStringLiteral("Code"));
    EXPECT_TRUE(w->Sheet()->DesignMode());
    w->tabRpt->setCurrentIndex(0);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("报表预览"));
    EXPECT_EQ(w->Sheet()->CellText(4, 1), QStringLiteral("YG02"));
    static_cast<QDialog*>(w.get())->done(QDialog::Accepted);
  }
  EXPECT_EQ(bytesOf(path), before);
  EXPECT_EQ(QFileInfo(path).lastModified(), stamp);
}

// Files the window cannot use: each is said to the user (a damaged template by its name and the
// reason), nothing is filled, and no file is written.
TEST_F(PreviewLifeTest, UnusableTemplatesAreNamedToTheUser) {
  QDir().mkpath(gSet.DftPathRpt);
  const QString truncated = gSet.DftPathRpt + QStringLiteral("/坏表.tab");
  const QByteArray whole = bytesOf(staffList());
  {
    QFile f(truncated);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(whole.left(whole.size() / 2));
  }
  const QString missing = gSet.DftPathRpt + QStringLiteral("/没有.tab");
  modal.on(QStringLiteral("damaged"),
           [&](const ModalRequest& r) { return r.kind == ModalKind::MsgBox && r.text.startsWith("打开报表文件出错!"); },
           [&](const ModalRequest& r) {
             EXPECT_TRUE(r.text.contains(truncated)) << r.text.toStdString();
             EXPECT_EQ(r.icon, vbExclamation);
             return ModalAnswer{vbOK, {}, {}, 0};
           });
  modal.answer(QStringLiteral("报表文件") + missing + QStringLiteral("不存在!\r请拷贝相应的文件拷贝到报表格式目录下"), vbOK);

  auto damaged = open(truncated, nullptr, rs(QStringLiteral("Select * From T_Staff")));
  EXPECT_EQ(damaged->Sheet()->CellText(3, 1), QString());
  EXPECT_EQ(bytesOf(truncated), whole.left(whole.size() / 2));
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.back().procedure, QStringLiteral("OpenRptFile"));

  auto absent = open(missing, nullptr, rs(QStringLiteral("Select * From T_Staff")));
  EXPECT_FALSE(QFileInfo::exists(missing));
  // No template at all: an empty window, nothing said.
  auto none = open(QString(), nullptr, nullptr);
  EXPECT_TRUE(none->isVisible());
  EXPECT_EQ(modal.shown().size(), 2u);
  modal.expectAllUsed();
}

// An export fills the template into a workbook without ever showing the window, asks whether
// to open it, and the window goes.
TEST_F(PreviewLifeTest, ExportWritesTheWorkbookWithoutShowingTheWindow) {
  const QString out = install.file(QStringLiteral("名单.xlsx"));
  QStringList opened;
  Shell::SetLauncherForTests([&](const QString& what, const QStringList& args) {
    opened << what + args.join(QLatin1Char(' '));
    return true;
  });
  modal.answer(QStringLiteral("已成功导出,是否打开相应的文件? 单击是打开相应的文件！"), vbYes);
  auto w = open(staffList(), nullptr, rs(QStringLiteral("Select * From T_Staff Order By ID")), {},
                [&](frmPreview& p) { p.SetExportExcel(1, out); });
  EXPECT_FALSE(w->isVisible());
  qxfiles::WorkbookData book;
  QString error;
  ASSERT_TRUE(qxfiles::ReadWorkbook(out, &book, &error)) << error.toStdString();
  const QList<QStringList> rows = qxfiles::SheetTexts(book.sheets.value(0));
  ASSERT_GE(rows.size(), 5);
  EXPECT_EQ(rows[2].mid(0, 2), (QStringList{"YG01", "张三"}));
  EXPECT_EQ(rows[3].mid(0, 2), (QStringList{"YG02", "李四"}));
  EXPECT_EQ(rows[4].value(0), QStringLiteral("制表"));
  EXPECT_EQ(opened.size(), 1);
  EXPECT_TRUE(opened.value(0).contains(QStringLiteral("名单.xlsx"))) << opened.value(0).toStdString();
  Shell::SetLauncherForTests({});
  QCoreApplication::processEvents();
  EXPECT_EQ(w->result(), int(QDialog::Accepted));
}

// An export that cannot write its file says so, naming the file, instead of going silently.
TEST_F(PreviewLifeTest, AFailedExportIsNamed) {
  const QString out = install.file(QStringLiteral("没有的文件夹/名单.xlsx"));
  modal.on(QStringLiteral("export failed"),
           [&](const ModalRequest& r) { return r.kind == ModalKind::MsgBox && r.text.startsWith(QStringLiteral("导出文件") + out + QStringLiteral("失败！")); },
           [](const ModalRequest&) { return ModalAnswer{vbOK, {}, {}, 0}; });
  auto w = open(staffList(), nullptr, rs(QStringLiteral("Select * From T_Staff")), {},
                [&](frmPreview& p) { p.SetExportExcel(1, out); });
  EXPECT_FALSE(QFileInfo::exists(out));
  // The window stays with the filled report.
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->Sheet()->CellText(3, 1), QStringLiteral("YG01"));
  modal.expectAllUsed();
}

// The extension chooses the loader, in any case: a template, a workbook (values only), and
// nothing at all for any other file.
TEST_F(PreviewLifeTest, TheExtensionChoosesTheLoader) {
  const QString tabFile = staffList();
  const QString upperTab = gSet.DftPathRpt + QStringLiteral("/名单大写.TAB");
  ASSERT_TRUE(QFile::copy(tabFile, upperTab));
  const QString book = gSet.DftPathRpt + QStringLiteral("/名单.XLSX");
  {
    ReportSheet s;
    s.SetRowCount(2);
    s.SetColumnCount(2);
    s.SetCellText(1, 1, QStringLiteral("来自工作簿"));
    s.SetCellText(2, 2, QStringLiteral("B2"));
    ASSERT_TRUE(s.ExportWorkbook(book)) << s.LastError().toStdString();
  }
  const QString text = gSet.DftPathRpt + QStringLiteral("/名单.txt");
  ASSERT_TRUE(QFile::copy(tabFile, text));
  const struct {
    QString file;
    const char* a1;
    const char* a3;
  } cases[] = {{upperTab, "", "YG01"}, {book, "来自工作簿", ""}, {text, "", ""}};
  for (const auto& c : cases) {
    auto w = open(c.file, nullptr, rs(QStringLiteral("Select * From T_Staff Order By ID")));
    EXPECT_EQ(w->Sheet()->CellText(1, 1), QString::fromUtf8(c.a1)) << c.file.toStdString();
    EXPECT_EQ(w->Sheet()->CellText(3, 1), QString::fromUtf8(c.a3)) << c.file.toStdString();
  }
  EXPECT_TRUE(errors.empty());
}

// Shown modally as the program shows it (exec): an export never shows the window and still
// ends the modal loop by itself once 是 is answered.
TEST_F(PreviewLifeTest, AnExportShownModallyEndsItsOwnLoop) {
  const QString out = install.file(QStringLiteral("名单.xlsx"));
  Shell::SetLauncherForTests([](const QString&, const QStringList&) { return true; });
  modal.answer(QStringLiteral("已成功导出,是否打开相应的文件? 单击是打开相应的文件！"), vbYes);
  frmPreview w;
  w.Init(0, staffList(), QString(), nullptr, rs(QStringLiteral("Select * From T_Staff")));
  w.SetExportExcel(1, out);
  w.SetParms({}, QString(), nullptr);
  bool rescued = false;
  QTimer::singleShot(5000, &w, [&] {
    rescued = true;
    w.reject();
  });
  EXPECT_EQ(w.exec(), int(QDialog::Accepted));
  EXPECT_FALSE(rescued);
  EXPECT_TRUE(QFileInfo::exists(out));
  Shell::SetLauncherForTests({});
}

// 否 after an export keeps the window: it shows the filled report until the user closes it.
TEST_F(PreviewLifeTest, AnsweringNoAfterAnExportKeepsTheFilledReport) {
  const QString out = install.file(QStringLiteral("名单.xlsx"));
  modal.answer(QStringLiteral("已成功导出,是否打开相应的文件? 单击是打开相应的文件！"), vbNo);
  frmPreview w;
  w.Init(0, staffList(), QString(), nullptr, rs(QStringLiteral("Select * From T_Staff Order By ID")));
  w.SetExportExcel(1, out);
  w.SetParms({}, QString(), nullptr);
  bool shown = false;
  QStringList filled;
  QTimer::singleShot(0, &w, [&] {
    shown = w.isVisible();
    filled = column(w.Sheet(), 1, 3, 4);
    w.reject();
  });
  EXPECT_EQ(w.exec(), int(QDialog::Rejected));
  EXPECT_TRUE(shown);
  EXPECT_EQ(filled, (QStringList{"YG01", "YG02"}));
  EXPECT_EQ(w.windowTitle(), QStringLiteral("报表预览"));
  EXPECT_TRUE(QFileInfo::exists(out));
}

// A direct print on a computer without a printer says so and leaves the report on the screen,
// instead of vanishing as if it had printed.
TEST_F(PreviewLifeTest, DirectPrintWithoutAPrinterSaysSoAndStays) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this computer has a printer";
  modal.answer(QStringLiteral("没有可用的打印机，报表未能打印！"), vbOK);
  auto w = open(staffList(), nullptr, rs(QStringLiteral("Select * From T_Staff Order By ID")), {},
                [](frmPreview& p) { p.SetDirectToPrint(1); });
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->Sheet()->CellText(3, 1), QStringLiteral("YG01"));
  // The print button says there is no printer and points to the PDF.
  modal.answer(clsPrint::NoPrinterText(), vbOK);
  w->tbPreview->findChild<QAction*>(QStringLiteral("Print"))->trigger();
}

// Leaving the design tab after a cell was chosen and the template changed asks whether to save:
// No puts the template back as opened; Yes writes it to the template file.
TEST_F(PreviewLifeTest, LeavingAChangedDesignAsksToSave) {
  const QString path = staffList();
  auto w = open(path, nullptr, rs(QStringLiteral("Select * From T_Staff Order By ID")));
  const struct {
    int answer;
    const char* kept;
  } cases[] = {{vbNo, "编号"}, {vbYes, "工号"}};
  for (const auto& c : cases) {
    w->tabRpt->setCurrentIndex(1);
    w->Sheet()->SetCurrentCell(2, 1);
    w->Sheet()->SetCellText(2, 1, QStringLiteral("工号"));
    modal.answer(QStringLiteral("报表已经修改,是否保存更改?"), c.answer);
    if (c.answer == vbYes) modal.answer(QStringLiteral("保存文件【") + path + QStringLiteral("】成功！"), vbOK);
    w->tabRpt->setCurrentIndex(0);
    EXPECT_EQ(w->Sheet()->CellText(2, 1), QString::fromUtf8(c.kept));
    EXPECT_EQ(w->Sheet()->CellText(3, 1), QStringLiteral("YG01"));
    ReportSheet onDisk;
    ASSERT_TRUE(onDisk.OpenTemplate(path));
    EXPECT_EQ(onDisk.CellText(2, 1), QString::fromUtf8(c.kept));
  }
  modal.expectAllUsed();
}

// The main/detail box shows the report kind when the template opens, without asking; a click
// by the user warns and then sets the kind.
TEST_F(PreviewLifeTest, MainDetailBoxFollowsTheKindAndAClickSetsIt) {
  auto w = open(staffList(), nullptr, rs(QStringLiteral("Select * From T_Staff")));
  EXPECT_FALSE(w->chkMainSub->isChecked());
  modal.answer(QStringLiteral("对于一般的打印单个出库单，入库单等应设置为主从报表，就是一条主表记录和一个从表记录，切勿随意更改！"),
               vbOK);
  w->chkMainSub->click();
  EXPECT_EQ(w->Sheet()->UserValue(1, 1), 1);
}

// The callers reach this window through the report link once it is installed.
TEST_F(PreviewLifeTest, InstalledAsTheReportWindow) {
  mdlRpt::InstallReportWindow();
  std::unique_ptr<IReportWindow> w = mdlReport::NewReportWindow();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->Dialog()->objectName(), QStringLiteral("frmPreview"));
  EXPECT_TRUE(dynamic_cast<frmPreview*>(w.get()));
  mdlReport::SetReportWindowFactory({});
}

}  // namespace
