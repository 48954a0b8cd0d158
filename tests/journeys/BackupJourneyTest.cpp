// The data file backed up, a record changed, the backup restored: the record reads as before.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "accounts/dlgBackRestore.h"
#include "common/ErrorTrap.h"
#include "journeys/Journey.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmDocument.h"

using namespace journey;

namespace {

class BackupJourney : public JourneyTest {};

// The value is followed through three states: 张三 when the backup is taken, 李四 after the rename,
// and 张三 again after the restore, checked first in the closed data file and then in the restarted
// program.
TEST_F(BackupJourney, RestoredBackupBringsBackTheOldValue) {
  ASSERT_TRUE(startAndLogin());
  frmDocument* w = recordWindow();
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  addStaff(QStringLiteral("YG0001"), QStringLiteral("张三"));

  // Replies are queued before the clicks that raise the messages. The two success texts match with
  // Contains because the program puts the database's name in front of them.
  modal.answer(QStringLiteral("备份成功！"), vbOK, ModalDriver::Contains);
  modal.answer(QStringLiteral("恢复必须关掉当前窗口,是否继续恢复？"), vbYes);
  modal.answer(QStringLiteral("恢复成功！请重新启动系统 使恢复的数据生效！"), vbOK, ModalDriver::Contains);
  ASSERT_TRUE(chooseMenu(mainWindow(), {QStringLiteral("文件"), QStringLiteral("备份数据")}));
  auto* backup = qobject_cast<dlgBackRestore*>(topLevel(QStringLiteral("dlgBackRestore")));
  ASSERT_TRUE(backup);
  // Read before the backup runs, from the folder and name the window proposes; the restore below
  // picks this same path.
  const QString backupFile = backup->cmbFilePath->currentText() + QLatin1Char('/') + backup->txtFileName->text();
  click(backup->cmdBackup);
  EXPECT_EQ(messages().last(), QStringLiteral("数据库") + dataFile() + QStringLiteral("备份成功！"));
  ASSERT_TRUE(QFile::exists(backupFile)) << backupFile.toStdString();
  click(backup->cmdClose);

  // Changed after the backup.
  renameStaff(1, QStringLiteral("李四"));
  // Proves the rename reached the data file, so a later 张三 can only come from the backup.
  ASSERT_EQ(fileValue("Select Name From RS_Employee Where Code='YG0001'").toString(), QStringLiteral("李四"));

  // Restored: the program asks to close the record window first.
  ASSERT_TRUE(chooseMenu(mainWindow(), {QStringLiteral("文件"), QStringLiteral("恢复数据")}));
  auto* restore = qobject_cast<dlgBackRestore*>(topLevel(QStringLiteral("dlgBackRestore")));
  ASSERT_TRUE(restore);
  ASSERT_EQ(messages().last(), QStringLiteral("恢复必须关掉当前窗口,是否继续恢复？"));
  // The record window is gone by now, so w must not be used until it is fetched again after the
  // restart.
  EXPECT_FALSE(recordWindow());
  modal.answerFile(QString(), backupFile);
  click(restore->cmbBrow);
  // Here the field holds the full path, while in the backup window it held only the name.
  EXPECT_EQ(restore->txtFileName->text(), backupFile);
  // Restored, the program says so and ends; the user starts it again.
  EXPECT_THROW(click(restore->cmdRestore), ProgramEnd);
  EXPECT_EQ(messages().last(), QStringLiteral("数据库") + restore->cmbDB->currentText() +
                                   QStringLiteral("恢复成功！请重新启动系统 使恢复的数据生效！"));
  // Taken before the program closes, since the next check reads the file directly.
  const QString file = dataFile();
  closeProgram();
  EXPECT_EQ(journey::fileValue(file, "Select Name From RS_Employee Where Code='YG0001'").toString(), QStringLiteral("张三"));

  ASSERT_TRUE(startAndLogin());
  w = recordWindow();
  ASSERT_TRUE(clickTreeItem(w->treeGroup, QStringLiteral("所有")));
  EXPECT_EQ(listedNames(), QStringList{QStringLiteral("张三")});
}

}  // namespace
