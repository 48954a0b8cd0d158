// A department made in the group tree, a staff record added into it through the input dialog,
// and found in that department's list with its fields in the detail page.
#include <QLabel>
#include <QScreen>
#include <QLineEdit>
#include <QTabBar>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>

#include <sqlite3.h>

#include <QFile>

#include "input/dlgInputEx.h"
#include "journeys/Journey.h"
#include "journeys/JourneySteps.h"
#include "platform/db/SqliteBackend.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"

using namespace journey;

namespace {

class RecordJourney : public JourneyTest {};

// With no place of its own yet, the main window fills the screen's work area: maximised, and
// in its normal place too, which is what a display without a window manager shows.
TEST_F(RecordJourney, MainWindowFillsTheScreenAtTheFirstStart) {
  ASSERT_TRUE(startAndLogin());
  QWidget* main = mainWindow();
  const QRect area = main->screen()->availableGeometry();
  EXPECT_TRUE(main->isMaximized());
  main->showNormal();
  settle();
  EXPECT_EQ(main->frameGeometry().united(area), main->frameGeometry()) << "window " << main->frameGeometry().width()
      << "x" << main->frameGeometry().height() << ", screen " << area.width() << "x" << area.height();
}

TEST_F(RecordJourney, DepartmentMadeAndStaffAddedIntoIt) {
  ASSERT_TRUE(startAndLogin());
  frmDocument* w = recordWindow();

  // "同级" before any group is highlighted says why nothing is added.
  modal.answer(QStringLiteral("请先选择一个分组，再增加同级分组！"), vbOK);
  clickToolButton(w->tbrGroup, QStringLiteral("同级"));
  EXPECT_EQ(messages(), QStringList{QStringLiteral("请先选择一个分组，再增加同级分组！")});
  EXPECT_EQ(fileValue("Select Count(*) From RS_EmpGroup").toInt(), 1);

  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  makeGroup(QStringLiteral("下级"), QStringLiteral("财务部"));
  QTreeWidgetItem* dept = treeItem(w->treeGroup, QStringLiteral("财务部"));
  ASSERT_TRUE(dept);
  EXPECT_EQ(w->treeGroup->currentItem(), dept);
  EXPECT_EQ(fileValue("Select Count(*) From RS_EmpGroup Where Name='财务部'").toInt(), 1);

  addStaff(QStringLiteral("YG0001"), QStringLiteral("张三"));

  // Filed under the highlighted department, and listed with the label counting it.
  const QString deptId = fileValue("Select ID From RS_EmpGroup Where Name='财务部'").toString();
  EXPECT_EQ(fileValue("Select GroupID From RS_Employee Where Code='YG0001'").toString(), deptId);
  EXPECT_EQ(gridColumn(w->grdPage, QStringLiteral("姓名")), QStringList{QStringLiteral("张三")});
  EXPECT_EQ(pageLabel(), QStringLiteral("当前页[1]共[1]页：共[1]条记录"));

  // Away to the top group and back: the department's list holds the record.
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("财务部")));
  ASSERT_EQ(gridColumn(w->grdPage, QStringLiteral("姓名")), QStringList{QStringLiteral("张三")});
  EXPECT_EQ(pageLabel(), QStringLiteral("当前页[1]共[1]页：共[1]条记录"));

  // The record's fields in the detail page under the list.
  clickGridCell(w->grdPage, 1, gridCol(w->grdPage, QStringLiteral("姓名")));
  EXPECT_EQ(w->TabPropEx->tabText(w->TabPropEx->currentIndex()), QStringLiteral("基本信息"));
  auto* code = find<QLineEdit>(w->picPropPanel, QStringLiteral("picPropPanelCode"));
  auto* name = find<QLineEdit>(w->picPropPanel, QStringLiteral("picPropPanelName"));
  ASSERT_TRUE(code && name);
  EXPECT_EQ(code->text(), QStringLiteral("YG0001"));
  EXPECT_EQ(name->text(), QStringLiteral("张三"));
  // Shown whole, not cut to a line by the list above them.
  for (QLineEdit* field : {code, name})
    EXPECT_EQ(field->visibleRegion().boundingRect().size(), field->size()) << field->objectName().toStdString();
}

// Another copy of the program is writing the data file for longer than a save waits: the clerk
// reads that another user is saving, the dialog keeps what was typed, and once the other copy
// is done the same OK stores the record.
TEST_F(RecordJourney, AStaffSaveWhileAnotherCopyWritesSaysSoAndSavesAfterwards) {
  ASSERT_TRUE(startAndLogin());
  frmDocument* w = recordWindow();
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  qxdb::SqliteBackend::SetBusyWaitForTests(300);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(dataFile()).constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const QString busy = QStringLiteral("记录没有保存：其他用户正在保存数据，本次没有写入任何内容，请稍后再试。");
  modal.answer(busy, vbOK);
  QString typedAfterRefusal;
  modal.answerDialog(QStringLiteral("dlgInputEx"), [&](QDialog* d) {
    auto* dlg = static_cast<dlgInputEx*>(d);
    journey::typeInto(dlg->mCtrlItems->GetItem(QStringLiteral("Code"))->txtBox, QStringLiteral("YG0001"));
    journey::typeInto(dlg->mCtrlItems->GetItem(QStringLiteral("Name"))->txtBox, QStringLiteral("张三"));
    journey::chooseEmploymentState(dlg->mCtrlItems);
    journey::clickToolButton(dlg->tbrTop, QStringLiteral("OK"));
    typedAfterRefusal = dlg->mCtrlItems->GetItem(QStringLiteral("Name"))->txtBox->text();
    EXPECT_TRUE(dlg->isVisible());
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    journey::clickToolButton(dlg->tbrTop, QStringLiteral("OK"));
    return d->result();
  });
  journey::clickToolButton(w->tbrTop[1], QStringLiteral("增加"));
  sqlite3_close(other);
  qxdb::SqliteBackend::SetBusyWaitForTests(0);
  EXPECT_EQ(messages(), QStringList{busy});
  EXPECT_EQ(typedAfterRefusal, QStringLiteral("张三"));
  EXPECT_EQ(fileValue("Select Count(*) From RS_Employee Where Code='YG0001' And Name='张三'").toInt(), 1);
  EXPECT_EQ(listedNames(), QStringList{QStringLiteral("张三")});
  // The engine's words and the statement are in the error log for whoever looks into it; that
  // is the one entry the journey expects there.
  const QString log = errorLog();
  EXPECT_TRUE(log.contains(QStringLiteral("database is locked [BEGIN IMMEDIATE]"))) << log.toStdString();
  EXPECT_EQ(log.count(QLatin1Char('\n')), 1) << log.toStdString();
  QFile::remove(install.file(QStringLiteral("Log/ErrorOper.log")));
}

}  // namespace
