// The staff list exported as a user does it: "导出" on the toolbar, the export wizard filled
// by clicks and keys, and the workbook holding every record of the list, not only the page on
// screen.
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <QTest>

#include "dialogs/dlgInput.h"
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

// A record window's tables to an exchange file ("导出到 Access文件") and back again through the
// arrow of "高级" ▸ "导入数据": the records come in a second time under new numbers, each with
// its transfer row.
TEST_F(ExportJourney, TablesTravelThroughAnExchangeFile) {
  ASSERT_TRUE(startAndLogin());
  frmDocument* w = recordWindow();
  execFile(dataFile(), {QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name) Values (1, 1, 'YG1', '张三')"),
                        QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name) Values (2, 1, 'YG2', '李四')"),
                        QStringLiteral("Insert Into RS_DDGL (ID, ObjID, Reason) Values (1, 2, '调往财务部')")});
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  ASSERT_EQ(listedNames().size(), 2);

  const QString folder = QDir(install.root()).filePath(QStringLiteral("交换"));
  ASSERT_TRUE(QDir().mkpath(folder));
  modal.answerFolder(QString(), folder);
  modal.answerDialog(QStringLiteral("dlgExport"), [&](QDialog* d) {
    auto* dlg = static_cast<dlgExport*>(d);
    click(dlg->cmbBrowFilePath);
    QListWidgetItem* access = dlg->lstType->item(1);
    clickAt(dlg->lstType->viewport(), dlg->lstType->visualItemRect(access).center());
    EXPECT_EQ(dlg->lblNote->toPlainText(), QStringLiteral("导出为 Access 文件格式"));
    typeInto(dlg->txtFileName, QStringLiteral("人员交换"));
    click(dlg->cmdOK);
    return dlg->result();
  });
  modal.answer(QStringLiteral("已成功导出,是否打开相应的目录? 单击是打开相应的文件夹目录！"), vbNo);
  ASSERT_TRUE(clickWindowToolButton(mainWindow(), QStringLiteral("导出")));
  const QString exchange = QDir(folder).filePath(QStringLiteral("人员交换.mdb"));
  ASSERT_TRUE(QFileInfo::exists(exchange));
  EXPECT_EQ(fileRows(exchange, QStringLiteral("Select ID, Name From RS_Employee Order By ID")),
            (QStringList{"1|张三", "2|李四"}));

  // Back in through the arrow of "高级": the menu the arrow opens is answered by a click on its
  // entry once it shows.
  modal.answerFile(QString(), exchange);
  modal.answer(QStringLiteral("导入完成"), vbOK, ModalDriver::Contains);
  QToolBar* bar = w->tbrTop[2];
  QAction* adv = nullptr;
  for (QAction* a : bar->actions())
    if (a->objectName() == QLatin1String("AdvSql")) adv = a;
  ASSERT_TRUE(adv && adv->menu());
  QWidget* button = bar->widgetForAction(adv);
  QTimer::singleShot(200, [&] {
    QMenu* menu = adv->menu();
    for (QAction* item : menu->actions())
      if (item->text() == QStringLiteral("导入数据")) clickAt(menu, menu->actionGeometry(item).center());
  });
  clickAt(button, QPoint(button->width() - 4, button->height() / 2));
  settle();
  EXPECT_EQ(fileRows(dataFile(), QStringLiteral("Select ID, Name From RS_Employee Order By ID")),
            (QStringList{"1|张三", "2|李四", "3|张三", "4|李四"}));
  EXPECT_EQ(fileRows(dataFile(), QStringLiteral("Select e.ID, d.Reason From RS_DDGL d Inner Join RS_Employee e "
                                                "On d.ObjID=e.ID Order By d.ID")),
            (QStringList{"2|调往财务部", "4|调往财务部"}));
  ASSERT_FALSE(messages().isEmpty());
  EXPECT_TRUE(messages().last().contains(QStringLiteral("共复制 3 条记录"))) << messages().last().toStdString();
}

// One column laid out two values to a sheet row: the list's context menu, "导出选定字段", the
// field and the count chosen in the input dialog, the file named in the export wizard.
TEST_F(ExportJourney, OneColumnLaidOutSeveralToARow) {
  ASSERT_TRUE(startAndLogin());
  frmDocument* w = recordWindow();
  QStringList inserts;
  for (int i = 1; i <= 5; ++i)
    inserts << QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name) Values (%1, 1, 'YG%1', '员工%1')").arg(i);
  execFile(dataFile(), inserts);
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  const QStringList names = listedNames();
  ASSERT_EQ(names.size(), 5);

  const QString folder = QDir(install.root()).filePath(QStringLiteral("单列"));
  ASSERT_TRUE(QDir().mkpath(folder));
  modal.answerDialog(QStringLiteral("dlgInput"), [&](QDialog* d) {
    auto* input = static_cast<dlgInput*>(d);
    EXPECT_TRUE(pickComboItem(input->cmbField, QStringLiteral("Name|姓名")));
    typeInto(input->txtEdit, QStringLiteral("2"));
    click(input->cmdOK);
    return input->result();
  });
  modal.answerFolder(QString(), folder);
  modal.answerDialog(QStringLiteral("dlgExport"), [&](QDialog* d) {
    auto* dlg = static_cast<dlgExport*>(d);
    click(dlg->cmbBrowFilePath);
    typeInto(dlg->txtFileName, QStringLiteral("姓名单"));
    click(dlg->cmdOK);
    return dlg->result();
  });
  modal.answer(QStringLiteral("已成功导出,是否打开相应的文件? 单击是打开相应的文件！"), vbNo);

  const GridSpot spot = gridCell(w->grdPage, w->grdPage->FixedRows(), gridCol(w->grdPage, QStringLiteral("姓名")));
  QTest::mousePress(spot.widget, Qt::RightButton, {}, spot.pos);
  QTest::mouseRelease(spot.widget, Qt::RightButton, {}, spot.pos);
  settle();
  QMenu* menu = w->CommandBars;
  ASSERT_TRUE(menu && menu->isVisible());
  QAction* entry = nullptr;
  for (QAction* a : menu->actions())
    if (a->text() == QStringLiteral("导出选定字段")) entry = a;
  ASSERT_TRUE(entry);
  clickAt(menu, menu->actionGeometry(entry).center());
  settle();

  qxfiles::WorkbookData book;
  QString error;
  ASSERT_TRUE(qxfiles::ReadWorkbook(QDir(folder).filePath(QStringLiteral("姓名单.xlsx")), &book, &error))
      << error.toStdString();
  const QList<QStringList> expected = {{names[0], "", names[1]}, {names[2], "", names[3]}, {names[4]}};
  EXPECT_EQ(qxfiles::SheetTexts(book.sheets[0]), expected);
}

}  // namespace
