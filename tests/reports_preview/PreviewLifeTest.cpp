// The report window's life cycle: which files it opens and how it says so when it cannot, that
// it never writes the template it opened, the export that runs without showing the window, the
// design view of the unfilled template, and its registration with the callers.
#include <QCheckBox>
#include <QDateTime>
#include <QTabBar>

#include "platform/os/Shell.h"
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
  EXPECT_TRUE(QFileInfo(out).size() > 0);
  EXPECT_EQ(opened.size(), 1);
  EXPECT_TRUE(opened.value(0).contains(QStringLiteral("名单.xlsx"))) << opened.value(0).toStdString();
  Shell::SetLauncherForTests({});
  QCoreApplication::processEvents();
  EXPECT_EQ(w->result(), int(QDialog::Accepted));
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
