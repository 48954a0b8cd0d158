#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include "SystemDataFixture.h"
#include "platform/db/DataLink.h"
#include "support/ModalDriver.h"
#include "system/mdlBackup.h"
#include "system/mdlBackupDialog.h"

using namespace mdlSystem;

using BackupTest = SystemDataTest;

TEST(BackupFileNameTest, NameTimeAndExtension) {
  const QDateTime at(QDate(2020, 1, 2), QTime(3, 4, 5));
  struct Case {
    const char* entry;
    const char* name;
  } cases[] = {
      {"/w/Data/X.sys", "X.sys20200102030405.bak"},
      {"C:\\W\\Data\\Acme.sys", "Acme.sys20200102030405.bak"},
      {"Acc2", "Acc220200102030405.bak"},  // a server database
  };
  for (const Case& c : cases) EXPECT_EQ(BackupFileName(QString::fromUtf8(c.entry), at), c.name);
  EXPECT_EQ(BackupFileName("X.sys", QDateTime(QDate(2020, 12, 17), QTime(15, 30, 45))),
            "X.sys20201217153045.bak");
}

TEST_F(BackupTest, BackupAndRestoreOfADataFile) {
  exec("Insert Into Sys_Info (ID, Code, Cont) Values (91, 'Mark', 'before')");
  gSys.DB->Close();
  const QString backup = install.file("b/" + BackupFileName(dataFile));
  ASSERT_TRUE(QDir().mkpath(install.file("b")));
  EXPECT_EQ(BackupDataFile(dataFile, backup), "");
  EXPECT_EQ(readAll(backup), readAll(dataFile));

  ASSERT_TRUE(gSys.DB->Open());
  exec("Update Sys_Info Set Cont='after' Where ID=91");
  gSys.DB->Close();
  EXPECT_EQ(RestoreDataFile(backup, dataFile), "");
  ASSERT_TRUE(gSys.DB->Open());
  EXPECT_EQ(scalar("Select Cont From Sys_Info Where ID=91").toString(), "before");
  // No temporary file is left beside the data file.
  EXPECT_EQ(QDir(install.dataPath()).entryList({"qxrecordsData*"}, QDir::Files),
            QStringList({"qxrecordsData.sys"}));
}

TEST_F(BackupTest, AFailedRestoreLeavesTheDataFileAsItWas) {
  gSys.DB->Close();
  const QByteArray before = readAll(dataFile);
  const QString notData = install.file("junk.bak");
  ASSERT_TRUE(writeAll(notData, QByteArray(4096, 'x')));
  const QString readOnlyDir = install.file("ro");
  ASSERT_TRUE(QDir().mkpath(readOnlyDir));

  struct Case {
    QString backup;
    QString target;
  } cases[] = {
      {install.file("missing.bak"), dataFile},  // no such backup
      {notData, dataFile},                      // not a data file
      {dataFile, dataFile},                     // the data file itself
      {SysDataFile("tmpqx.sys"), ""},           // no target
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.backup.toStdString());
    EXPECT_NE(RestoreDataFile(c.backup, c.target), "");
    EXPECT_EQ(readAll(dataFile), before);
  }
  // A data file with an open transaction's journal beside it is in use.
  ASSERT_TRUE(writeAll(dataFile + "-journal", "j"));
  EXPECT_NE(RestoreDataFile(SysDataFile("tmpqx.sys"), dataFile), "");
  EXPECT_EQ(readAll(dataFile), before);

  EXPECT_NE(BackupDataFile(install.file("missing.sys"), install.file("x.bak")), "");
  EXPECT_NE(BackupDataFile(dataFile, install.file("no/such/folder/x.bak")), "");
  EXPECT_FALSE(QFileInfo::exists(install.file("x.bak")));
}

TEST_F(BackupTest, CompactionReportsSuccessOnlyWhenItWorked) {
  exec("Create Table TBig (T TEXT)");
  for (int i = 0; i < 50; ++i) exec("Insert Into TBig Values ('" + QString(2000, QChar('a' + i % 26)) + "')");
  exec("Drop Table TBig");
  const qint64 before = QFileInfo(dataFile).size();
  {
    ModalDriver modal;
    modal.answer("已经成功压缩数据库了！", vbOK);
    EXPECT_TRUE(CompactDataFile(gSys));
    EXPECT_EQ(modal.shown()[0].icon, vbInformation);
  }
  EXPECT_FALSE(gSys.DB);  // the data file stays closed
  EXPECT_LT(QFileInfo(dataFile).size(), before);

  // A file that cannot be compacted says why, and no success is shown.
  gSys.DB = std::make_shared<DataLink>();
  gSys.DB->DBSource = install.file("gone.sys");
  ModalDriver modal;
  modal.answer("压缩数据库失败！", vbOK, ModalDriver::Contains);
  EXPECT_FALSE(CompactDataFile(gSys));
  ASSERT_EQ(modal.shown().size(), 1u);
  EXPECT_TRUE(modal.shown()[0].text.contains("gone.sys"));
  EXPECT_EQ(modal.shown()[0].icon, vbExclamation);
  EXPECT_FALSE(gSys.DB);
}

TEST_F(BackupTest, ServerBackupStatement) {
  // A data file refuses the server's statement; its error names the statement as built.
  DataLink& db = *gSys.DB;
  const QString result = DBBackupDatabase("/b/it's.bak", "Acc]2", db, false);
  EXPECT_FALSE(result.isEmpty());
  EXPECT_TRUE(result.contains("backup database [Acc]]2]\r\nto disk='/b/it''s.bak'\r\n"
                              "with description='qx-backup at:"))
      << result.toStdString();
  EXPECT_TRUE(result.contains(")'\r\n,init")) << result.toStdString();
  EXPECT_FALSE(DBBackupDatabase("/b/x.bak", "Acc", db, true).contains(",init"));
}

TEST_F(BackupTest, ServerRestoreFailsCleanlyWithoutAServer) {
  gSys.DBSource = "127.0.0.1";
  gSys.DBUser = "sa";
  const QString result = DBRestoreDatabase("/b/x.bak", "Acc2", "", 1, true);
  EXPECT_FALSE(result.isEmpty());
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0].procedure, "DBRestoreDatabase");
}

TEST_F(BackupTest, RestoreWindowOnlyAfterTheUserAgrees) {
  {
    ModalDriver modal;
    modal.answer("恢复必须关掉当前窗口,是否继续恢复？", vbNo);
    ShowBackRestore(true, 1);
    EXPECT_EQ(modal.shown().size(), 1u);
    EXPECT_TRUE(gSys.DB->IsOpen());
  }
  ModalDriver modal;
  modal.answer("恢复必须关掉当前窗口,是否继续恢复？", vbYes);
  bool dbOpenWhileShown = true;
  modal.answerDialog("dlgBackRestore", [&](QDialog* d) {
    dbOpenWhileShown = gSys.DB->IsOpen();
    auto* dlg = static_cast<dlgBackRestore*>(d);
    EXPECT_TRUE(dlg->cmdRestore->isVisibleTo(dlg));
    EXPECT_FALSE(dlg->cmdBackup->isVisibleTo(dlg));
    EXPECT_EQ(dlg->cmbDB->currentText(), dataFile);
    EXPECT_EQ(dlg->txtFileName->text(), "");
    return int(QDialog::Rejected);
  });
  ShowBackRestore(true, 1);
  EXPECT_FALSE(dbOpenWhileShown);
}

TEST_F(BackupTest, BackupWindowCopiesTheDataFileIntoTheBackupFolder) {
  gSet.DftPathBackup = install.file("Backup");
  ASSERT_TRUE(QDir().mkpath(gSet.DftPathBackup));
  dlgBackRestore dlg;
  dlg.Init(gSys.DB, 0);
  EXPECT_EQ(dlg.cmbFilePath->currentText(), gSet.DftPathBackup);
  const QString name = dlg.txtFileName->text();
  EXPECT_TRUE(name.startsWith("qxrecordsData.sys") && name.endsWith(".bak")) << name.toStdString();

  ModalDriver modal;
  modal.answer("数据库" + dataFile + "备份成功！", vbOK);
  dlg.cmdBackup_Click();
  const QString backup = gSet.DftPathBackup + "/" + name;
  EXPECT_EQ(readAll(backup), readAll(dataFile));
  EXPECT_TRUE(gSys.DB->IsOpen());  // the program goes on with its connection

  // An existing file is replaced only when the user says so.
  ASSERT_TRUE(writeAll(backup, "old"));
  modal.answer("文件[" + backup + "] 已经存在，确实要覆盖吗？", vbNo);
  dlg.cmdBackup_Click();
  EXPECT_EQ(readAll(backup), QByteArray("old"));
}

TEST_F(BackupTest, RestoreWindowPutsTheBackupInPlaceAndEndsTheProgram) {
  const QString backup = install.file("copy.bak");
  gSys.DB->Close();
  ASSERT_TRUE(QFile::copy(dataFile, backup));
  ASSERT_TRUE(gSys.DB->Open());
  exec("Insert Into Sys_Info (ID, Code, Cont) Values (92, 'New', 'x')");

  dlgBackRestore dlg;
  dlg.Init(gSys.DB, 1);
  ModalDriver modal;
  modal.answer("请选需要恢复的库！", vbOK);
  dlg.cmdRestore_Click();

  dlg.txtFileName->setText(backup);
  modal.answer("数据库" + dataFile + "恢复成功！请重新启动系统 使恢复的数据生效！", vbOK);
  EXPECT_THROW(dlg.cmdRestore_Click(), ProgramEnd);
  ASSERT_TRUE(gSys.DB->Open());
  EXPECT_EQ(scalar("Select Count(*) From Sys_Info Where ID=92").toInt(), 0);
}
