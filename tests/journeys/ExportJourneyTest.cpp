// The staff list exported as a user does it: "导出" on the toolbar, the export wizard filled
// by clicks and keys, and the workbook holding every record of the list, not only the page on
// screen.
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include "exchange/dlgExport.h"
#include "journeys/Journey.h"
#include "platform/files/WorkbookReader.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"

using namespace journey;

namespace {

class ExportJourney : public JourneyTest {};

TEST_F(ExportJourney, TheWholeListGoesToAWorkbook) {
  ASSERT_TRUE(startAndLogin());
  frmDocument* w = recordWindow();
  QStringList inserts;
  for (int i = 1; i <= 23; ++i)
    inserts << QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name, HSTxDays) Values "
                              "(%1, 1, 'YG%2', '员工%1', %1)")
                   .arg(i)
                   .arg(i, 4, 10, QLatin1Char('0'));
  execFile(dataFile(), inserts);
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  typeInto(w->txtPageSize, QStringLiteral("10"), true);
  ASSERT_EQ(listedNames().size(), 10);
  EXPECT_EQ(pageLabel(), QStringLiteral("当前页[1]共[3]页：共[23]条记录"));

  const QString folder = QDir(install.root()).filePath(QStringLiteral("我的 导出"));
  ASSERT_TRUE(QDir().mkpath(folder));
  modal.answerFolder(QString(), folder);
  modal.answerDialog(QStringLiteral("dlgExport"), [&](QDialog* d) {
    auto* dlg = static_cast<dlgExport*>(d);
    // The user picks the folder with the browse button, keeps "Excel文件" and types a name.
    click(dlg->cmbBrowFilePath);
    EXPECT_EQ(dlg->cmbFilePath->currentText(), folder);
    EXPECT_EQ(dlg->lstType->currentItem()->text(), QStringLiteral("Excel文件"));
    typeInto(dlg->txtFileName, QStringLiteral("人员名单"));
    click(dlg->cmdOK);
    return dlg->result();
  });
  modal.answer(QStringLiteral("已成功导出,是否打开相应的文件? 单击是打开相应的文件！"), vbNo);
  ASSERT_TRUE(clickWindowToolButton(mainWindow(), QStringLiteral("导出")));

  const QString path = QDir(folder).filePath(QStringLiteral("人员名单.xlsx"));
  qxfiles::WorkbookData book;
  QString error;
  ASSERT_TRUE(qxfiles::ReadWorkbook(path, &book, &error)) << error.toStdString();
  const qxfiles::SheetData& sheet = book.sheets[0];
  ASSERT_EQ(sheet.rows.size(), 24);  // the header and all 23 records
  const QStringList header = qxfiles::SheetTexts(sheet)[0];
  const int nameCol = int(header.indexOf(QStringLiteral("姓名")));
  ASSERT_GE(nameCol, 0) << header.join(u',').toStdString();
  QStringList names;
  for (int r = 1; r < sheet.rows.size(); ++r) names << qxfiles::CellText(sheet.Cell(r, nameCol));
  QStringList expected;
  for (int i = 1; i <= 23; ++i) expected << QStringLiteral("员工%1").arg(i);
  names.sort();
  expected.sort();
  EXPECT_EQ(names, expected);
  // The header is the list's, column for column.
  QStringList shown;
  for (int c = w->grdPage->FixedCols(); c < w->grdPage->Cols(); ++c)
    if (!w->grdPage->ColHidden(c)) shown << w->grdPage->TextMatrix(w->grdPage->FixedRows() - 1, c);
  EXPECT_EQ(header.mid(0, shown.size()), shown);
  // The window still shows its first page.
  EXPECT_EQ(listedNames().size(), 10);
  EXPECT_EQ(errorLog(), QString());
}

}  // namespace
