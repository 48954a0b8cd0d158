// The filled report as it leaves the window: its pages (header rows on every page, the footer
// with page numbers and page subtotals, merges carried into every detail row), the PDF written
// through the window's own button, and the personnel module's shipped staff card and staff
// roll filled from records.
#include <QAction>
#include <QColor>
#include <QImage>
#include <QScopeGuard>
#include <QToolBar>

#include "reports_preview/PreviewFixture.h"

namespace {

// 1 to 99 in Chinese numerals ("四十五"), so that names stay names in a PDF's text.
QString ChineseNumber(int n) {
  static const QString digits = QStringLiteral("零一二三四五六七八九");
  const QString ones = n % 10 ? QString(digits[n % 10]) : QString();
  if (n < 10) return ones;
  return (n / 10 > 1 ? QString(digits[n / 10]) : QString()) + QStringLiteral("十") + ones;
}

class PreviewOutputTest : public PreviewTest {
 protected:
  PreviewOutputTest() {
    exec(*gSys.DB, QStringLiteral("Create Table T_Line (ID INT PRIMARY KEY, Code VARCHAR(20), SumP DOUBLE)"));
    for (int i = 1; i <= 60; ++i)
      exec(*gSys.DB, QStringLiteral("Insert Into T_Line Values (%1, 'L%2', %1)").arg(i).arg(i, 2, 10, QLatin1Char('0')));
  }

  // Clicks the window's export button and answers the save dialog with `file`.
  QString exportPdf(frmPreview& w, const QString& file) {
    modal.answerFile(QString(), file);
    QAction* button = w.tbPreview->findChild<QAction*>(QStringLiteral("ExportPdf"));
    EXPECT_TRUE(button);
    if (button) button->trigger();
    return file;
  }

  // A shipped template copied into the installation's report folder.
  QString shipped(const QString& name) {
    QDir().mkpath(gSet.DftPathRpt);
    const QString to = gSet.DftPathRpt + QLatin1Char('/') + name;
    QFile::remove(to);
    EXPECT_TRUE(QFile::copy(QStringLiteral(QX_BUILD_DATA_DIR "/../Report/") + name, to)) << name.toStdString();
    return to;
  }

  // The report parameters a record's print hands over: the company variables.
  QVariantMap companyParms() {
    QVariantMap parms;
    for (const QString& row : testdb::Rows(*gSys.DB, QStringLiteral("Select Code, Cont From Sys_Info")))
      parms.insert(QStringLiteral("l_") + row.section(QLatin1Char('|'), 0, 0).toLower(), row.section(QLatin1Char('|'), 1));
    return parms;
  }
};

// Sixty lines at twenty to a page: three pages, each headed by the two header rows and closed by
// the footer, which numbers the page and sums that page's amounts.
TEST_F(PreviewOutputTest, PagesRepeatTheHeaderAndCloseWithPageSubtotals) {
  const QString path = tab(QStringLiteral("金额"), 4, 3, [](ReportSheet& s) {
    s.SetCellText(1, 1, QStringLiteral("金额清单"));
    s.Merge(1, 1, 1, 3);
    s.SetCellText(2, 1, QStringLiteral("编号"));
    s.SetCellText(2, 2, QStringLiteral("金额"));
    s.SetDataField(3, 1, QStringLiteral("Code"));
    s.SetDataField(3, 2, QStringLiteral("SumP"));
    s.Merge(3, 3, 2, 3);
    s.SetFormula(4, 1, QStringLiteral("=\"第\"&Page()&\"页  共\"&MaxPage()&\"页\""));
    s.SetFormula(4, 2, QStringLiteral("=FieldPageCount(\"@SumP\",0)"));
    s.SetFixedHeaderRows(2);
    s.SetFooterRows(1);
    s.SetRowsPerPage(20);
  });
  auto w = open(path, nullptr, rs(QStringLiteral("Select * From T_Line Order By ID")));
  ReportSheet* s = w->Sheet();
  ASSERT_EQ(s->RowCount(), 63);
  const QList<SheetPage> pages = s->Pages();
  ASSERT_EQ(pages.size(), 3);
  for (int p = 0; p < 3; ++p) {
    SCOPED_TRACE(p + 1);
    const QList<int>& rows = pages[p].rows;
    ASSERT_EQ(rows.size(), 23);
    EXPECT_EQ(rows.mid(0, 2), (QList<int>{1, 2}));
    EXPECT_EQ(pages[p].firstBodyRow, 3 + 20 * p);
    EXPECT_EQ(pages[p].lastBodyRow, 22 + 20 * p);
    EXPECT_EQ(rows.last(), 63);
  }
  // The band's merge is carried into every detail row; the title keeps its own.
  const QList<QList<int>> merges = s->Merges();
  EXPECT_TRUE(merges.contains(QList<int>{1, 1, 1, 3}));
  for (int r = 3; r <= 62; ++r) EXPECT_TRUE(merges.contains(QList<int>{r, 2, r, 3})) << "row " << r;

  if (!pdftext::Available()) GTEST_SKIP() << "pdftotext is not installed";
  const QString pdf = exportPdf(*w, install.file(QStringLiteral("金额.pdf")));
  ASSERT_EQ(pdftext::PageCount(pdf), 3);
  const int sums[] = {210, 610, 1010};  // 1..20, 21..40, 41..60
  for (int p = 1; p <= 3; ++p) {
    const QString text = pdftext::Compact(pdftext::Read(pdf, p));
    EXPECT_TRUE(text.contains(QStringLiteral("金额清单"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("第%1页共3页").arg(p))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::number(sums[p - 1]))) << text.toStdString();
  }
}

// The PDF and workbook dialogs start in the work folder's output folder, where the program's
// other exports start, not in whatever folder the program was started from.
TEST_F(PreviewOutputTest, ExportDialogsStartInTheOutputFolder) {
  const auto restore = qScopeGuard([saved = gSet.DftPathOutput] { gSet.DftPathOutput = saved; });
  gSet.DftPathOutput = install.file(QStringLiteral("Output"));
  const QString path = tab(QStringLiteral("清单"), 1, 1, [](ReportSheet& s) { s.SetCellText(1, 1, QStringLiteral("清单")); });
  auto w = open(path, nullptr, nullptr);
  for (const char* key : {"ExportPdf", "ExportExcel"}) {
    SCOPED_TRACE(key);
    modal.answerFile(QString(), QString());
    QAction* button = w->tbPreview->findChild<QAction*>(QString::fromLatin1(key));
    ASSERT_TRUE(button);
    button->trigger();
    ASSERT_FALSE(modal.shown().empty());
    const ModalRequest& asked = modal.shown().back();
    EXPECT_EQ(asked.kind, ModalKind::SaveFile);
    EXPECT_EQ(asked.initDir, gSet.DftPathOutput);
  }
}

// The staff card prints one employee: the company's name, the record's fields, its photo and its
// dossier and transfer rows, on one page.
TEST_F(PreviewOutputTest, StaffCardPrintsTheRecordWithItsPhotoAndDossier) {
  const QString photo = install.file(QStringLiteral("photo.png"));
  QImage img(60, 80, QImage::Format_RGB32);
  img.fill(QColor(40, 120, 200));
  ASSERT_TRUE(img.save(photo));
  for (const QString& sql :
       {QStringLiteral("Insert Into RS_EmpGroup (ID, ParentID, OrderNo, Code, Name) Values (950, 0, 9, '950', '研发部')"),
        QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name, DepartMent, HeadShip, Sex, ImgUrl) Values "
                       "(5, 950, 'YG0005', '王小明', '', '工程师', '男', '%1')")
            .arg(photo),
        QStringLiteral("Insert Into RS_DAB (ID, ObjID, Code, Name, DAType) Values (1, 5, 'DA01', '学历证明', '证书'), "
                       "(2, 5, 'DA02', '劳动合同', '合同'), (3, 6, 'DA03', '别人的档案', '合同')"),
        QStringLiteral("Insert Into RS_DDGL (ID, ObjID, OldDepartment, NewDepartment, Reason) Values "
                       "(1, 5, '市场部', '研发部', '岗位调整')")})
    exec(*gSys.DB, sql);
  // The record as the input dialog prints it: with the name of the group it is filed under.
  RecordsetPtr main = rs(QStringLiteral("Select *, (Select RS_EmpGroup.Name From RS_EmpGroup Where "
                                        "RS_EmpGroup.ID=RS_Employee.GroupID) As GroupName From RS_Employee Where ID=5"));
  auto w = open(shipped(QStringLiteral("员工档案卡.tab")), main, main, companyParms());
  ReportSheet* s = w->Sheet();
  EXPECT_EQ(s->CellText(1, 1), QStringLiteral("示范公司"));
  EXPECT_EQ(s->CellText(3, 4), QStringLiteral("王小明"));
  EXPECT_EQ(s->CellText(5, 2), QStringLiteral("研发部"));
  EXPECT_FALSE(s->CellPicture(3, 5).isEmpty());
  EXPECT_EQ(s->CellText(3, 5), QString());
  EXPECT_EQ(column(s, 2, 11, 12), (QStringList{"学历证明", "劳动合同"}));
  EXPECT_EQ(s->CellText(15, 6), QStringLiteral("岗位调整"));
  EXPECT_EQ(s->PageCount(), 1);
  EXPECT_TRUE(errors.empty()) << errors.front().description.toStdString();

  if (!pdftext::Available()) GTEST_SKIP() << "pdftotext is not installed";
  const QString pdf = exportPdf(*w, install.file(QStringLiteral("card.pdf")));
  EXPECT_EQ(pdftext::PageCount(pdf), 1);
  const QString text = pdftext::Compact(pdftext::Read(pdf));
  for (const char* shown : {"示范公司", "员工档案卡", "王小明", "研发部", "学历证明", "劳动合同", "岗位调整"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown;
  EXPECT_FALSE(text.contains(QStringLiteral("别人的档案")));
}

// The staff roll printed from one employee lists the staff of that employee's department,
// page after page under the repeated header, each page numbered.
TEST_F(PreviewOutputTest, StaffRollListsTheDepartmentOverNumberedPages) {
  for (int i = 1; i <= 48; ++i) {
    const bool rd = i <= 45;
    // The department's staff are those filed under the same group.
    exec(*gSys.DB, QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name, DepartMent) Values (%1, %5, '%2', '%3', '%4')")
                       .arg(QString::number(i), QStringLiteral("YG%1").arg(i, 4, 10, QLatin1Char('0')),
                            (rd ? QStringLiteral("研发") : QStringLiteral("财务")) + ChineseNumber(i),
                            rd ? QStringLiteral("研发部") : QStringLiteral("财务部"), rd ? QStringLiteral("1") : QStringLiteral("2")));
  }
  RecordsetPtr main = rs(QStringLiteral("Select * From RS_Employee Where ID=7"));
  auto w = open(shipped(QStringLiteral("员工花名册.tab")), main, main, companyParms());
  ReportSheet* s = w->Sheet();
  EXPECT_EQ(s->CellText(3, 2), QStringLiteral("研发部"));
  EXPECT_EQ(s->CellText(5, 1), QStringLiteral("YG0001"));
  EXPECT_EQ(s->CellText(49, 1), QStringLiteral("YG0045"));
  EXPECT_EQ(s->RowCount(), 50);
  const QList<SheetPage> pages = s->Pages();
  ASSERT_GE(pages.size(), 2);
  for (const SheetPage& p : pages) {
    EXPECT_EQ(p.rows.mid(0, 4), (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(p.rows.last(), 50);
  }

  if (!pdftext::Available()) GTEST_SKIP() << "pdftotext is not installed";
  const QString pdf = exportPdf(*w, install.file(QStringLiteral("roll.pdf")));
  ASSERT_EQ(pdftext::PageCount(pdf), pages.size());
  const QString all = pdftext::Compact(pdftext::Read(pdf));
  EXPECT_TRUE(all.contains(QStringLiteral("研发四十五")));
  EXPECT_FALSE(all.contains(QStringLiteral("财务")));
  const QString last = pdftext::Compact(pdftext::Read(pdf, int(pages.size())));
  EXPECT_TRUE(last.contains(QStringLiteral("第%1页共%1页").arg(pages.size()))) << last.toStdString();
  EXPECT_TRUE(last.contains(QStringLiteral("员工花名册")));
}

}  // namespace
