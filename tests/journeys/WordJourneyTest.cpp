// A staff record printed into the shipped Word form from its input dialog: the arrow of
// "打印", "打印Word", the form picked in the open dialog, and the filled document found in the
// output folder.
#include <QDir>
#include <QFileInfo>
#include <QToolBar>
#include <QUrl>

#include "input/dlgInputEx.h"
#include "journeys/Journey.h"
#include "platform/files/DocxFill.h"
#include "platform/os/Shell.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"
#include "system/SysSetting.h"

using namespace journey;

namespace {

class WordJourney : public JourneyTest {
 protected:
  void TearDown() override {
    Shell::SetLauncherForTests({});
    JourneyTest::TearDown();
  }
};

}  // namespace

TEST_F(WordJourney, PrintWordFillsTheStaffFormForTheRecord) {
  // The installation carries the shipped Word templates.
  const QString shipped = QDir(QStringLiteral(QX_BUILD_DATA_DIR)).filePath(QStringLiteral("../Report/Word"));
  ASSERT_TRUE(TempInstall::copyTree(shipped, install.file(QStringLiteral("Report/Word"))));
  const QString form = install.file(QStringLiteral("Report/Word/员工登记表.docx"));
  ASSERT_TRUE(QFileInfo::exists(form));
  QStringList opened;
  Shell::SetLauncherForTests([&opened](const QString& what, const QStringList&) {
    opened << what;
    return true;
  });

  ASSERT_TRUE(startAndLogin());
  frmDocument* w = recordWindow();
  execFile(dataFile(), {QStringLiteral("Insert Into RS_Employee (ID, GroupID, Code, Name, Sex, DepartMent) "
                                       "Values (1, 1, 'YG0001', '王五', '女', '人事部')"),
                        QStringLiteral("Insert Into RS_DDGL (ID, ObjID, DDDate, OldDepartment, NewDepartment) "
                                       "Values (1, 1, '2023-03-01 00:00:00', '财务部', '人事部')"),
                        QStringLiteral("Insert Into RS_KQB (ID, ObjID, TXDate, JBDays, TXDays) "
                                       "Values (1, 1, '2024-01-02 00:00:00', 1.5, 0)")});
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  clickGridCell(w->grdPage, 1, gridCol(w->grdPage, QStringLiteral("姓名")));

  // The record is printed as it stands: the form is picked in the open dialog, and the folder
  // is opened at the end.
  modal.answerFile(QString(), form);
  modal.answer(QStringLiteral("是否现在打开文档的文件夹？"), vbYes, ModalDriver::Contains);
  modal.answerDialog(QStringLiteral("dlgInputEx"), [&](QDialog* d) {
    auto* dlg = static_cast<dlgInputEx*>(d);
    chooseFromButtonMenu(dlg->tbrTop, QStringLiteral("Print"), QStringLiteral("打印Word"));
    clickToolButton(dlg->tbrTop, QStringLiteral("Cancel"));
    return d->result();
  });
  clickToolButton(w->tbrTop[1], QStringLiteral("修改"));

  const QString out = QDir(gSet.DftPathOutput).filePath(QStringLiteral("YG0001_员工登记表.docx"));
  ASSERT_TRUE(QFileInfo::exists(out)) << out.toStdString() << "\n" << messages().join('\n').toStdString();
  EXPECT_EQ(messages().last(),
            QStringLiteral("已经成功生成新报表Word文档") + out + QStringLiteral(",是否现在打开文档的文件夹？"));
  EXPECT_EQ(opened, QStringList{QUrl::fromLocalFile(QFileInfo(out).absolutePath()).toString()});

  qxfiles::DocxDocument doc;
  QString error;
  ASSERT_TRUE(doc.Load(out, &error)) << error.toStdString();
  const QString text = doc.BodyText();
  for (const QString& seen : {QStringLiteral("编号：YG0001"), QStringLiteral("姓名\t王五\t性别\t女"),
                              QStringLiteral("1\t2023-03-01\t财务部\t人事部"), QStringLiteral("1\t2024-01-02\t1.50\t0.00"),
                              QStringLiteral("合计：\t\t1.50\t0.00")})
    EXPECT_TRUE(text.contains(seen)) << seen.toStdString() << "\n" << text.toStdString();
}
