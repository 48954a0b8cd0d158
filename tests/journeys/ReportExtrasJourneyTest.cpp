// A list printed as a user prints it: the staff list's context menu, "打印列表", the list shown
// in the report window through the list template, written to a PDF; and the printers of the
// printing options, with and without printers on the computer.
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QToolBar>
#include <QTreeWidget>

#include <QTest>

#include "admin/dlgSysSet.h"
#include "journeys/Journey.h"
#include "platform/os/clsPrint.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ReportSheet.h"
#include "records/frmDocument.h"
#include "reports/frmPreview.h"
#include "support/PdfText.h"
#include "system/SysGlobals.h"

using namespace journey;

namespace {

// Runs the report window and the printing options against a made-up set of printers, so the
// results don't depend on the computer running the tests. A test names its printers first, then
// opens the window that asks for them.
class ReportExtrasJourney : public JourneyTest {
 protected:
  void SetUp() override {
    JourneyTest::SetUp();
    ASSERT_TRUE(installShippedReports());
  }
  // The printer source is static and outlives the fixture, so it is reset here, which also happens
  // after a failed assertion.
  void TearDown() override {
    clsPrint::SetSource({});
    JourneyTest::TearDown();
  }
  // The lambdas hold copies because they are called after this method has returned.
  void printers(const QStringList& names, const QString& systemDefault) {
    clsPrint::SetSource({[names] { return names; }, [systemDefault] { return systemDefault; }});
  }

  // Right-clicks the list and clicks the entry of its context menu.
  void listMenu(frmDocument* w, const QString& entryText) {
    // FixedRows() is the index of the first row below the headings, so the list must already hold
    // a record.
    const GridSpot spot = gridCell(w->grdPage, w->grdPage->FixedRows(), gridCol(w->grdPage, QStringLiteral("姓名")));
    QTest::mousePress(spot.widget, Qt::RightButton, {}, spot.pos);
    QTest::mouseRelease(spot.widget, Qt::RightButton, {}, spot.pos);
    settle();
    QMenu* menu = w->CommandBars;
    // A failed assertion leaves only this helper. The calling test goes on and fails on the empty
    // title.
    ASSERT_TRUE(menu && menu->isVisible());
    QAction* entry = nullptr;
    for (QAction* a : menu->actions())
      if (a->text() == entryText) entry = a;
    ASSERT_TRUE(entry) << entryText.toStdString();
    // actionGeometry is in the menu's own coordinates, so the click goes to the menu widget.
    clickAt(menu, menu->actionGeometry(entry).center());
    settle();
  }

};

TEST_F(ReportExtrasJourney, StaffListPrintedThroughTheReportWindowToPdf) {
  printers({}, QString());
  ASSERT_TRUE(startAndLogin());
  frmDocument* w = recordWindow();
  QStringList inserts;
  // The first arg fills both %1 places and the second pads %2 to four digits: 7 gives ID 7, code
  // YG0007 and name 职员7.
  for (int i = 1; i <= 12; ++i)
    inserts << QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name) Values (%1, 1, 'YG%2', '职员%1')")
                   .arg(i)
                   .arg(i, 4, 10, QLatin1Char('0'));
  execFile(dataFile(), inserts);
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  const int nameCol = gridCol(w->grdPage, QStringLiteral("姓名"));
  ASSERT_GE(nameCol, 0);

  const QString pdf = install.file(QStringLiteral("名单.pdf"));
  QString title;
  QStringList header;
  int sheetRows = 0;
  // Set up before the menu click, because the preview is answered while it is open; the captured
  // locals are read after it has closed.
  modal.answerDialog(QStringLiteral("frmPreview"), [&](QDialog* d) {
    auto* preview = qobject_cast<frmPreview*>(d);
    EXPECT_TRUE(preview && preview->isVisible());
    // The cast gives both returns the type int, which the lambda's deduced return type needs.
    if (!preview) return int(QDialog::Rejected);
    const ReportSheet* sheet = preview->Sheet();
    title = sheet->CellText(1, 1);
    // Sheet cells count from 1: the title is in row 1 and the column headings are in row 3.
    for (int c = 1; c <= sheet->ColumnCount(); ++c) header << sheet->CellText(3, c);
    sheetRows = sheet->RowCount();
    // Without a printer on the computer printing says so; the PDF is still written.
    modal.answer(clsPrint::NoPrinterText(), vbOK);
    clickToolButton(preview->tbPreview, QStringLiteral("打印"));
    modal.answerFile(QString(), pdf);
    clickToolButton(preview->tbPreview, QStringLiteral("导出PDF"));
    clickToolButton(preview->tbPreview, QStringLiteral("关闭"));
    return preview->result();
  });
  listMenu(w, QStringLiteral("打印列表"));

  // The window's caption is the list's title.
  EXPECT_FALSE(title.isEmpty());
  // The list's visible columns head the sheet, in the list's order.
  QStringList listed;
  // Fixed and hidden columns are left out, so an extra, missing or reordered heading fails the
  // comparison.
  for (int c = w->grdPage->FixedCols(); c < w->grdPage->Cols(); ++c)
    if (!w->grdPage->ColHidden(c)) listed << w->grdPage->TextMatrix(0, c);
  EXPECT_EQ(header, listed);
  EXPECT_TRUE(header.contains(QStringLiteral("姓名")));
  // Three rows down to the headings and one for each of the 12 employees make at least 15.
  EXPECT_GE(sheetRows, 3 + 12);
  ASSERT_TRUE(QFileInfo::exists(pdf));
  // Without the tool the test ends here as skipped, once the PDF is known to exist.
  if (!pdftext::Available()) GTEST_SKIP() << "pdftotext is not installed";
  const QString text = pdftext::Read(pdf);
  for (int i = 1; i <= 12; ++i) {
    // The lookahead keeps 职员1 from being found in 职员10, 职员11 or 职员12. The padded codes need no
    // such guard.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("职员%1(?!\\d)").arg(i)))) << i;
    EXPECT_TRUE(text.contains(QStringLiteral("YG%1").arg(i, 4, 10, QLatin1Char('0')))) << i;
  }
  EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

TEST_F(ReportExtrasJourney, PrintingOptionsListThePrintersOrSayThereAreNone) {
  ASSERT_TRUE(startAndLogin());
  // The printing options belong to the room and catering modules.
  gSoftID = 21;

  struct Case {
    QStringList names;
    QString systemDefault;
  };
  // The default printer is second in the first case, so moving it to the front of the list would
  // show.
  const Case cases[] = {{{QStringLiteral("前台 LaserJet"), QStringLiteral("后厨 POS58")}, QStringLiteral("后厨 POS58")},
                        {{}, QString()}};
  for (const Case& c : cases) {
    printers(c.names, c.systemDefault);
    ASSERT_TRUE(chooseMenu(mainWindow(), {QStringLiteral("工具"), QStringLiteral("系统选项")}));
    auto* dlg = qobject_cast<dlgSysSet*>(topLevel(QStringLiteral("dlgSysSet")));
    ASSERT_TRUE(dlg);
    ASSERT_TRUE(clickTreeItem(dlg->treeNavigate, QStringLiteral("打印设置")));
    QComboBox* front = dlg->cmbPrint[0];
    ASSERT_TRUE(front->isVisible());
    QStringList items;
    for (int i = 0; i < front->count(); ++i) items << front->itemText(i);
    EXPECT_EQ(items, c.names);
    // The notice must be visible exactly when there are no printers, so the first case also checks
    // that it stays hidden.
    EXPECT_EQ(dlg->lblNoPrinter->isVisible(), c.names.isEmpty());
    if (c.names.isEmpty()) EXPECT_EQ(dlg->lblNoPrinter->text(), clsPrint::NoPrinterText());
    // Closed before the next pass, which looks the dialog up by name and needs the one opened with
    // its own printers.
    dlg->close();
    settle();
  }
}

}  // namespace
